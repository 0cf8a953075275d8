#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QStaticText>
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
// The grid colours and row height of a user without a style of his own: what the program
// starts with before it reads the user's style, and what window tests show.
void UseDefaultGridStyle();
// A data grid: as StyleGrid but the borders stay as they are; pStretchColumn takes the
// remaining width, -1 for none (every column keeps its own width).
void StyleDataGrid(QTableView *pGrid, int pStretchColumn);
// A tree view: background, text, header and selection colours.
void StyleTreeView(QTreeView *pTree);
// A list of items: background, text and selection colours.
void StyleTableView(QListView *pView);

namespace ksb::ui {

// Paints the cells of a styled grid: banded rows get the band colours, no cell shows a
// focus rectangle. A cell of plain text on one line is painted directly (background
// fills and text laid out once, kept for the next paint) with the same look the style
// gives it; a cell with a check box or an icon, a row high enough for several lines or a
// view under a style sheet is painted by the style.
class GridStyleDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    GridStyleDelegate(const QColor &bandFont, const QColor &bandFill, QObject *parent);
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;

private:
    // A laid-out text: the cell's text, the width it is cut to, how it is cut.
    struct TextKey {
        QString text;
        int width;
        int shape; // elide mode and wrapping
        bool operator==(const TextKey &) const = default;
    };
    friend size_t qHash(const TextKey &key, size_t seed) noexcept;

    // The text shown for a cell's text in a width: the whole text when it fits, else cut
    // as the style cuts it (at the last whole word with wrapping, then elided).
    const QStaticText &shownText(const QStyleOptionViewItem &option, int width) const;
    // The brush the grid style's row panel has painted under a cell with this option, if
    // any (none under another style).
    const QBrush *rowPanel(const QStyleOptionViewItem &option) const;
    // The height of a line of the cell's font, measured once per font.
    int lineHeight(const QStyleOptionViewItem &option) const;

    QColor m_bandFont;
    QBrush m_bandFill;
    // The cell's option while it is painted, kept between cells: building a fresh option
    // for each cell costs more than assigning the next one to this.
    mutable QStyleOptionViewItem m_option;
    // Laid-out texts for the font in m_textFont; a screen's worth and more, cleared when
    // full or when the font changes.
    mutable QHash<TextKey, QStaticText> m_texts;
    mutable QFont m_textFont;
    mutable QFont m_heightFont;
    mutable int m_lineHeight = -1; // none measured yet
    // What the style of the last painted cell says: whether it is a style sheet's, and
    // its text margin.
    mutable const QStyle *m_style = nullptr;
    mutable bool m_styleSheet = false;
    mutable bool m_commonRowPanel = false; // the grid style paints the common row panel
    mutable int m_margin = 0;
};

} // namespace ksb::ui
