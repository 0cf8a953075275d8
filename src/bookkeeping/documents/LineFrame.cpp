#include "LineFrame.h"

#include "BASE500Objects.h"
#include "DMForm.h"
#include "KSB500Objects.h"
#include "MemTable.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"

#include <QKeyEvent>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QStackedWidget>
#include <QTableView>

#include <algorithm>

bool TLineFrame::LeesDeel(TDMForm *dm, TDOCInfo &info, const QString &list, ksb::memtable::TFDMemTable &table)
{
    table.Close();
    auto proxy = dm ? dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return false;
    std::unique_ptr<TResult> result;
    auto sets = proxy->B_DOC_GetD(&info, result);
    auto *rows = result && result->IsSuccess && sets ? sets->GetDataSet(list) : nullptr;
    if (!rows)
        return false;
    table.AppendData(*rows);
    return true;
}

namespace {

// The scrolling pane a frame page shows its line frame in: a window on a small screen
// gives the frame less than its height, and the frame's fields then scroll instead of
// being cut off. Where there is room the pane asks for the frame's whole height.
class FramePane : public QScrollArea {
public:
    explicit FramePane(QWidget *page) : QScrollArea(page)
    {
        setObjectName(QStringLiteral("SCROLLframe"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        auto *inner = new QWidget(this);
        inner->setObjectName(QStringLiteral("PANELframe"));
        auto *layout = new QVBoxLayout(inner);
        layout->setContentsMargins(0, 0, 0, 0);
        setWidget(inner);
        // The pane goes when its frame is taken away, so that the page can show other
        // frames of its host.
        inner->installEventFilter(this);
    }
    QSize sizeHint() const override { return widget()->sizeHint(); }
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The frame shown or laid out anew: the pane asks for its height again.
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        if (watched == widget() && event->type() == QEvent::ChildRemoved)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (!widget()->findChild<TLineFrame *>(QString(), Qt::FindDirectChildrenOnly))
                        hide();
                },
                Qt::QueuedConnection);
        return QScrollArea::eventFilter(watched, event);
    }
};

// Below this the bottom pane does not give way: enough for a frame's title, a few fields
// and its buttons in view, the rest scrolled.
constexpr int kLeastPaneHeight = 200;

} // namespace

void TLineFrame::PlaceOn(QWidget *page, QStackedWidget *bottom)
{
    // The pane height the frame was made for, taken once: in the pane the frame may
    // be laid out lower than that.
    if (m_paneHeight < 0)
        m_paneHeight = PaneHeight();
    auto *pane = page->findChild<FramePane *>(QStringLiteral("SCROLLframe"), Qt::FindDirectChildrenOnly);
    if (!pane) {
        pane = new FramePane(page);
        page->layout()->addWidget(pane);
    }
    setParent(pane->widget());
    pane->widget()->layout()->addWidget(this);
    pane->show();
    pane->updateGeometry(); // the pane asks for this frame's height, not the last one's
    FitPane(bottom, m_paneHeight);
    bottom->setCurrentWidget(page);
    GrowWindowFor(bottom);
}

void TLineFrame::GrowWindowFor(QWidget *bottom)
{
    // A window lower than its frame needs grows as far as the screen lets it (moving up
    // where it would run off the bottom); only what does not fit then scrolls.
    QWidget *window = bottom->window();
    if (!window->isVisible() || window->isMaximized() || window->isFullScreen() || !window->screen())
        return;
    if (QLayout *layout = window->layout())
        layout->activate();
    const QRect area = window->screen()->availableGeometry();
    const int decoration = window->frameGeometry().height() - window->height();
    const int wanted = std::min(window->sizeHint().height(), area.height() - decoration);
    if (window->height() >= wanted)
        return;
    window->resize(window->width(), wanted);
    const int overflow = window->frameGeometry().bottom() - area.bottom();
    if (overflow > 0)
        window->move(window->x(), std::max(area.top(), window->y() - overflow));
}

void TLineFrame::FitPane(QStackedWidget *bottom, int paneHeight)
{
    // The pane has the frame's height where the window has room; on a small screen it
    // gives way and the frame scrolls.
    bottom->setMinimumHeight(std::min(paneHeight, kLeastPaneHeight));
    bottom->setMaximumHeight(paneHeight);
}

QSize TLineFrame::sizeHint() const
{
    // A pane with room gives the frame the height it was made for.
    const QSize hint = QWidget::sizeHint();
    return m_paneHeight < 0 ? hint : QSize(hint.width(), std::max(hint.height(), m_paneHeight));
}

void TLineFrame::Present(const std::function<void()> &stelIn, QWidget *focus)
{
    stelIn();
    show();
    if (focus)
        focus->setFocus();
    else
        setFocus();
}

void TLineFrame::NaarRij(ksb::memtable::TFDMemTable &table, QTableView *grid, int recNo)
{
    if (!table.Active() || table.RecordCount() == 0)
        return;
    if (recNo < 1 || recNo > table.RecordCount())
        recNo = 1;
    table.SetRecNo(recNo);
    grid->setCurrentIndex(grid->model()->index(recNo - 1, 0));
}

bool TLineFrame::OkOfSluiten(QKeyEvent *event, const QWidget *ok, const std::function<void()> &save)
{
    switch (event->key()) {
    case Qt::Key_F12:
        if (!ok || ok->isEnabled())
            save();
        return true;
    case Qt::Key_Escape: FireClose(); return true;
    default: return false;
    }
}
