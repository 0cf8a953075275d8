#include "PdfViewer.h"

#include "DesktopPrograms.h"
#include "PlatformCode.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QPdfDocument>
#include <QPdfView>
#include <QVBoxLayout>

TPdfViewerForm::TPdfViewerForm(QWidget *owner)
    : QWidget(owner, Qt::Window)
    , m_document(new QPdfDocument(this))
    , m_view(new QPdfView(this))
{
    setObjectName(QStringLiteral("PdfViewerForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_view->setPageMode(QPdfView::PageMode::MultiPage);
    m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    m_view->setDocument(m_document);
    resize(900, 1000);
}

bool TPdfViewerForm::Open(const QString &pFile)
{
    if (m_document->load(pFile) != QPdfDocument::Error::None || m_document->pageCount() < 1)
        return false;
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
    if (!pdf || DesktopHasProgramFor(pFile))
        return ShellOpen(pFile);
    auto *viewer = new TPdfViewerForm(pOwner);
    if (!viewer->Open(pFile)) {
        delete viewer;
        return false;
    }
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    return true;
}
