#pragma once

#include <QColor>
#include <QStyledItemDelegate>

class QListView;
class QTableView;
class QTreeView;

// The user's grid colour scheme and row height (the client state's Grid... values),
// applied to the client's grids, tree views and lists. Each routine repaints once.

// A grid: banded rows, no editing, no cell borders, whole-row single selection, one row
// per mouse-wheel step, the user's row height, colours for normal, banded, selected and
// title cells, no focus rectangle.
void StyleGrid(QTableView *pGrid);
// A data grid: as StyleGrid but the borders stay as they are; pStretchColumn takes the
// remaining width, -1 for none (every column keeps its own width).
void StyleDataGrid(QTableView *pGrid, int pStretchColumn);
// A tree view: background, text, header and selection colours.
void StyleTreeView(QTreeView *pTree);
// A list of items: background, text and selection colours.
void StyleTableView(QListView *pView);

namespace ksb::ui {

// Paints the cells of a styled grid: banded rows get the band colours, no cell shows a
// focus rectangle.
class GridStyleDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    GridStyleDelegate(const QColor &bandFont, const QColor &bandFill, QObject *parent);
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    QColor m_bandFont;
    QColor m_bandFill;
};

} // namespace ksb::ui
