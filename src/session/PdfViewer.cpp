/*
 * Opens a report with the desktop's program, or shows a PDF in a window of its own when the
 * desktop has none. OpenReportFile makes that choice, and shows the viewer only after its Open()
 * has succeeded.
 */
#include "PdfViewer.h"

#include "DesktopPrograms.h"
#include "MessageBox.h"
#include "PdfDocument.h"
#include "PlatformCode.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QVBoxLayout>

TPdfViewerForm::TPdfViewerForm(QWidget *owner)
    : QWidget(owner, Qt::Window)
    , m_document(new TPdfDocument(this))
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("PdfViewerForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_layout->setContentsMargins(0, 0, 0, 0);
    resize(900, 1000);
}

bool TPdfViewerForm::Open(const QString &pFile)
{
    const TPdfDocument::Error error = m_document->load(pFile);
    if (error == TPdfDocument::Error::ModuleMissing) {
        MsgError(0, {}, m_document->ModuleError(), parentWidget());
        return false;
    }
    if (error != TPdfDocument::Error::None || m_document->pageCount() < 1)
        return false;
    // The view is made once, after the first successful load, and kept when Open() is called
    // again.
    if (!m_view) {
        m_view = m_document->NewPagesView(this);
        m_layout->addWidget(m_view);
    }
    setWindowTitle(QFileInfo(pFile).fileName());
    return true;
}

void TPdfViewerForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool OpenReportFile(const QString &pFile, QWidget *pOwner)
{
    const bool pdf = QFileInfo(pFile).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0;
    // The suffix is compared without regard to case, so "A.PDF" counts as a PDF; other types go to
    // the desktop even without a known program.
    if (!pdf || DesktopHasProgramFor(pFile))
        return ShellOpen(pFile);
    auto *viewer = new TPdfViewerForm(pOwner);
    if (!viewer->Open(pFile)) {
        // Deleted by hand because WA_DeleteOnClose acts on closing, and this window was never
        // shown.
        delete viewer;
        return false;
    }
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    return true;
}
