// The scan pane of the purchase/sales entry window: the document's files beside the
// entry, in a pane behind a splitter or in a window of their own, as the user's
// "_SFT.par" asks (1 the pane, 2 the window, anything else none). The pane's width is
// kept in the user's "_1100.par".
#include "KSB0100.h"
#include "KSB0010.h"
#include "PDFViewerFrame.h"

#include "ClientVar.h"
#include "TextFile.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QSplitter>

using namespace ClientVar;

namespace {

// No separator is put between the parts, so ParFolder has to end in its own: "par/" with user
// "jan" and "_SFT.par" gives "par/jan_SFT.par".
QString userParFile(const char *suffix)
{
    return ParFolder + UserLoginName + QLatin1String(suffix);
}

// The first line of a settings file as a whole number, or `fallback`.
int firstNumber(const QString &path, int fallback)
{
    QStringList lines;
    if (!ksb::rtl::readTextFileLines(path, lines))
        return fallback;
    bool ok = false;
    // An empty file makes value(0) an empty string, which fails toInt just as text does, so both
    // end in the fallback; " 300 " gives 300.
    const int n = lines.value(0).trimmed().toInt(&ok);
    return ok ? n : fallback;
}

} // namespace

// Needs the window's own layout to be filled already, since the embedded form moves what it finds
// there. The other methods rely on the type and pointers set here.
void TKSB0100Form::SetupScanPane()
{
    const int kind = firstNumber(userParFile("_SFT.par"), 0);
    CurrScanFrameType = kind == 1 ? TScanFrameType::stEmbedded
                        : kind == 2 ? TScanFrameType::stSeperated
                                    : TScanFrameType::stNone;
    if (CurrScanFrameType == TScanFrameType::stSeperated) {
        KSB0010 = new TKSB0010Form(m_dm, this);
        CurrPDFFrame = KSB0010->PDFViewerFrame;
        return;
    }
    if (CurrScanFrameType != TScanFrameType::stEmbedded)
        return;
    // The window's panes move into the left side of a splitter; the files take the right.
    auto *root = qobject_cast<QBoxLayout *>(layout());
    // The type stays stEmbedded although no frame was made, which is why the other methods test
    // their pointers as well as the type.
    if (!root)
        return;
    auto *entry = new QWidget(this);
    entry->setObjectName(QStringLiteral("LYentry"));
    auto *entryLayout = new QVBoxLayout(entry);
    entryLayout->setContentsMargins(root->contentsMargins());
    entryLayout->setSpacing(root->spacing());
    while (root->count() > 0) {
        // Read before takeAt, because taking the item out makes index 0 refer to the next one.
        const int stretch = root->stretch(0);
        QLayoutItem *item = root->takeAt(0);
        if (QWidget *w = item->widget()) {
            // takeAt hands over the layout item but not its widget; addWidget wraps the widget in
            // a new item and makes it a child of the entry pane.
            delete item;
            entryLayout->addWidget(w, stretch);
        } else {
            entryLayout->addItem(item);
        }
    }
    // The entry layout has taken over these margins, so leaving them here would count them twice.
    root->setContentsMargins(0, 0, 0, 0);
    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    LYscan = new QWidget(Splitter1);
    LYscan->setObjectName(QStringLiteral("LYscan"));
    auto *scanLayout = new QVBoxLayout(LYscan);
    scanLayout->setContentsMargins(0, 0, 0, 0);
    CurrPDFFrame = new TPDFViewerFrame(m_dm, LYscan);
    scanLayout->addWidget(CurrPDFFrame);
    // The order fixes the indexes used below: 0 is the entry, 1 the files. The entry takes the
    // extra room when the window grows and the scan pane keeps its width.
    Splitter1->addWidget(entry);
    Splitter1->addWidget(LYscan);
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    // A stored width under 50 becomes 50. A window of 1200 with pane 300 gives 900 and 300; one of
    // 600 gives 400 and 300, which the splitter scales to the room it has.
    const int pane = std::max(50, firstNumber(userParFile("_1100.par"), 300));
    Splitter1->setSizes({std::max(width() - pane, 400), pane});
    root->addWidget(Splitter1);
}

void TKSB0100Form::BindScanPane(ksb::memtable::TFDMemTable *pDS)
{
    if (CurrScanFrameType == TScanFrameType::stSeperated && KSB0010) {
        KSB0010->StartDSRBinding(pDS);
        KSB0010->show();
    } else if (CurrScanFrameType == TScanFrameType::stEmbedded && CurrPDFFrame) {
        CurrPDFFrame->StartDSRBinding(pDS);
    }
}

void TKSB0100Form::UnbindScanPane()
{
    if (CurrScanFrameType == TScanFrameType::stSeperated && KSB0010) {
        KSB0010->StopDSRBinding();
        // The window is shown on binding and closed on unbinding; the test skips the close when
        // the user has already closed it.
        if (KSB0010->isVisible())
            KSB0010->close();
    } else if (CurrScanFrameType == TScanFrameType::stEmbedded && CurrPDFFrame) {
        CurrPDFFrame->StopDSRBinding();
    }
}

void TKSB0100Form::SaveScanPaneWidth()
{
    if (CurrScanFrameType == TScanFrameType::stEmbedded && LYscan)
        ksb::rtl::writeTextFileLines(userParFile("_1100.par"), {QString::number(LYscan->width())});
}

bool TKSB0100Form::ScanPaneKey(QKeyEvent *event)
{
    // Without Ctrl nothing is taken, so a plain F12 is left to the caller.
    if (!CurrPDFFrame || !(event->modifiers() & Qt::ControlModifier))
        return false;
    switch (event->key()) {
    case Qt::Key_F11: CurrPDFFrame->PreviousPage(); break;
    case Qt::Key_F12: CurrPDFFrame->NextPage(); break;
    case Qt::Key_Up: CurrPDFFrame->Scroll(0, 100); break;
    case Qt::Key_Down: CurrPDFFrame->Scroll(0, -100); break;
    case Qt::Key_Left: CurrPDFFrame->Scroll(100, 0); break;
    case Qt::Key_Right: CurrPDFFrame->Scroll(-100, 0); break;
    case Qt::Key_End: CurrPDFFrame->ScrollZoom(); break;
    default: return false;
    }
    event->accept();
    return true;
}
