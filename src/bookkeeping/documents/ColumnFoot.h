#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QTableView;

namespace ksb::documents {

// The totals under a lines grid: each label stands under the amount column it belongs
// to, whatever the widths of the window, the columns and the scroll bar; a unit (the
// currency) may stand left of the first row. A label names its columns in order of
// preference: the first that is shown (wider than a few pixels) is taken.
class ColumnFoot : public QWidget {
public:
    ColumnFoot(QTableView *grid, QWidget *parent);
    // `label` under the first shown of `columns`, on line `row` (0 the first).
    void put(QLabel *label, QList<int> columns, int row);
    void setUnit(QLabel *unit);
    // Places the labels again; the owner calls it when it shows or hides one.
    void place();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Item {
        QLabel *label;
        QList<int> columns;
        int row;
    };
    QTableView *m_grid;
    QList<Item> m_items;
    QLabel *m_unit = nullptr;
};

} // namespace ksb::documents
