#include "GridStyle.h"

#include "ClientVar.h"

#include <QHeaderView>
#include <QListView>
#include <QScrollBar>
#include <QTableView>
#include <QTreeView>
#include <QWheelEvent>

namespace {

QColor argb(quint32 c)
{
    return QColor::fromRgba(c);
}

// Scrolls a grid one row per wheel step, whatever the desktop's wheel setting.
class OneRowWheel : public QObject {
public:
    OneRowWheel(QAbstractItemView *view)
        : QObject(view)
        , m_view(view)
    { }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        auto *wheel = static_cast<QWheelEvent *>(event);
        m_rest += wheel->angleDelta().y();
        const int steps = m_rest / 120;
        m_rest -= steps * 120;
        QScrollBar *bar = m_view->verticalScrollBar();
        bar->setValue(bar->value() - steps * bar->singleStep());
        return true;
    }

private:
    QAbstractItemView *m_view; // not owned: the filter lives on its viewport
    int m_rest = 0;
};

// The colours every styled view shares.
void applyPalette(QAbstractItemView *view)
{
    using namespace ClientVar;
    QPalette p = view->palette();
    for (auto group : { QPalette::Active, QPalette::Inactive }) {
        p.setColor(group, QPalette::Base, argb(GridFillColor));
        p.setColor(group, QPalette::Window, argb(GridFillColor));
        p.setColor(group, QPalette::AlternateBase, argb(GridBandFillColor));
        p.setColor(group, QPalette::Text, argb(GridFontColor));
        p.setColor(group, QPalette::WindowText, argb(GridFontColor));
        p.setColor(group, QPalette::Highlight, argb(GridSelectedFillColor));
        p.setColor(group, QPalette::HighlightedText, argb(GridSelectedFontColor));
    }
    view->setPalette(p);
}

QString headerSheet()
{
    using namespace ClientVar;
    return QStringLiteral("QHeaderView::section { background-color: %1; color: %2; border: none;"
                          " border-bottom: 1px solid %1; padding: 0px 4px; }")
        .arg(argb(GridFixedFillColor).name(QColor::HexArgb),
            argb(GridFixedFontColor).name(QColor::HexArgb));
}

void styleTable(QTableView *grid, bool borders)
{
    using namespace ClientVar;
    grid->setUpdatesEnabled(false);
    applyPalette(grid);
    grid->setAlternatingRowColors(true);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    const QString wheelName = QStringLiteral("ksbOneRowWheel");
    if (!grid->viewport()->findChild<QObject *>(wheelName, Qt::FindDirectChildrenOnly)) {
        auto *wheel = new OneRowWheel(grid);
        wheel->setObjectName(wheelName);
        wheel->setParent(grid->viewport());
        grid->viewport()->installEventFilter(wheel);
    }
    if (borders) {
        grid->setShowGrid(false);
        grid->setFrameShape(QFrame::NoFrame);
    }
    QHeaderView *rows = grid->verticalHeader();
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(GridRowHeight);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    grid->horizontalHeader()->setStyleSheet(headerSheet());
    rows->setStyleSheet(headerSheet());
    auto *old = qobject_cast<ksb::ui::GridStyleDelegate *>(grid->itemDelegate());
    grid->setItemDelegate(
        new ksb::ui::GridStyleDelegate(argb(GridBandFontColor), argb(GridBandFillColor), grid));
    delete old;
    grid->setUpdatesEnabled(true);
}

} // namespace

namespace ksb::ui {

GridStyleDelegate::GridStyleDelegate(
    const QColor &bandFont, const QColor &bandFill, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_bandFont(bandFont)
    , m_bandFill(bandFill)
{ }

void GridStyleDelegate::initStyleOption(
    QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->state &= ~QStyle::State_HasFocus;
    if (index.row() % 2 == 1 && !(option->state & QStyle::State_Selected)) {
        option->palette.setColor(QPalette::Text, m_bandFont);
        option->backgroundBrush = m_bandFill;
    }
}

} // namespace ksb::ui

void StyleGrid(QTableView *pGrid)
{
    if (pGrid)
        styleTable(pGrid, true);
}

void StyleDataGrid(QTableView *pGrid, int pStretchColumn)
{
    if (!pGrid)
        return;
    styleTable(pGrid, false);
    QHeaderView *columns = pGrid->horizontalHeader();
    columns->setStretchLastSection(false);
    columns->setSectionResizeMode(QHeaderView::Interactive);
    if (pStretchColumn >= 0)
        columns->setSectionResizeMode(pStretchColumn, QHeaderView::Stretch);
}

void StyleTreeView(QTreeView *pTree)
{
    if (!pTree)
        return;
    pTree->setUpdatesEnabled(false);
    applyPalette(pTree);
    pTree->setFrameShape(QFrame::NoFrame);
    pTree->header()->setStyleSheet(headerSheet());
    pTree->setUpdatesEnabled(true);
}

void StyleTableView(QListView *pView)
{
    if (!pView)
        return;
    using namespace ClientVar;
    pView->setUpdatesEnabled(false);
    applyPalette(pView);
    pView->setFrameShape(QFrame::NoFrame);
    pView->setStyleSheet(QStringLiteral("QListView::item:selected { border: 1px solid %1; }")
                             .arg(argb(GridSelectedFontColor).name(QColor::HexArgb)));
    pView->setUpdatesEnabled(true);
}
