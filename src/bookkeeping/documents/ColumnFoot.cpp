/*
 * Turns header geometry into label positions. The header's resize and geometry signals and the
 * widget's own resize all end in place(), which works out each spot again from the grid; put() and
 * setUnit() only store a label and adopt it as a child. The height comes from the lowest row with
 * a label that isn't hidden.
 */
#include "ColumnFoot.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>

#include <algorithm>

namespace ksb::documents {

ColumnFoot::ColumnFoot(QTableView *grid, QWidget *parent) : QWidget(parent), m_grid(grid)
{
    setProperty("ksbScaleOpaque", true); // places its labels itself, not by the user's scale
    connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { place(); });
    connect(grid->horizontalHeader(), &QHeaderView::geometriesChanged, this, [this] { place(); });
}

void ColumnFoot::put(QLabel *label, QList<int> columns, int row)
{
    label->setParent(this);
    m_items.append({label, std::move(columns), row});
}

void ColumnFoot::setUnit(QLabel *unit)
{
    unit->setParent(this);
    m_unit = unit;
}

void ColumnFoot::place()
{
    const QHeaderView *header = m_grid->horizontalHeader();
    const int lineHeight = fontMetrics().height() + 4;
    int firstLeft = -1;
    for (const Item &item : std::as_const(m_items)) {
        // When none of its columns qualifies, the label keeps its previous geometry.
        const auto shown = std::find_if(item.columns.cbegin(), item.columns.cend(),
            [header](int c) { return !header->isSectionHidden(c) && header->sectionSize(c) > 4; });
        if (shown == item.columns.cend())
            continue;
        // Section positions count from the grid's viewport, so they pass through global
        // coordinates to become this widget's.
        const QPoint at =
            mapFromGlobal(m_grid->viewport()->mapToGlobal(QPoint(header->sectionViewportPosition(*shown), 0)));
        item.label->setGeometry(at.x(), item.row * lineHeight, header->sectionSize(*shown), lineHeight);
        if (item.row == 0 && !item.label->isHidden() && (firstLeft < 0 || at.x() < firstLeft))
            firstLeft = at.x();
    }
    if (m_unit) {
        const int width = m_unit->sizeHint().width();
        // A first label at 120 and a unit 30 wide put the unit at 84; a negative result becomes 0.
        m_unit->setGeometry(std::max(0, firstLeft - width - 6), 0, width, lineHeight);
    }
    updateGeometry();
}

QSize ColumnFoot::sizeHint() const
{
    int rows = 0;
    for (const Item &item : m_items)
        if (!item.label->isHidden())
            rows = std::max(rows, item.row + 1);
    return QSize(0, rows * (fontMetrics().height() + 4));
}

QSize ColumnFoot::minimumSizeHint() const
{
    return sizeHint();
}

void ColumnFoot::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

} // namespace ksb::documents
