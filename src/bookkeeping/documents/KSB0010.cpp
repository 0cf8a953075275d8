/*
 * Wraps the file viewer frame in a window of its own and passes the list to follow on to it. The
 * window starts unbound, and closing unbinds it again but does not delete it here, so
 * StartDSRBinding is needed before each new showing.
 */
#include "KSB0010.h"
#include "PDFViewerFrame.h"

#include "DMForm.h"
#include "WindowKit.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

TKSB0010Form::TKSB0010Form(TDMForm *dm, QWidget *owner) : QWidget(owner, Qt::Window), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB0010Form"));
    setWindowTitle(QStringLiteral("Document Viewer"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PDFViewerFrame = new TPDFViewerFrame(dm, this, QStringLiteral("Bestanden"));
    layout->addWidget(PDFViewerFrame);
    resize(989, 739);
    if (m_dm)
        m_dm->LoadPosition(QStringLiteral("KSB0010"), this);
    StopDSRBinding();
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
}

void TKSB0010Form::StartDSRBinding(ksb::memtable::TFDMemTable *pDS)
{
    PDFViewerFrame->StartDSRBinding(pDS);
}

void TKSB0010Form::StopDSRBinding()
{
    if (PDFViewerFrame)
        PDFViewerFrame->StopDSRBinding();
}

void TKSB0010Form::closeEvent(QCloseEvent *event)
{
    // The position is stored while the window is still visible, and not when minimized, so that
    // state does not replace the last normal position.
    if (m_dm && !isMinimized())
        m_dm->SavePosition(QStringLiteral("KSB0010"), this);
    StopDSRBinding();
    hide();
    event->accept();
}

void TKSB0010Form::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyReleaseEvent(event);
}
