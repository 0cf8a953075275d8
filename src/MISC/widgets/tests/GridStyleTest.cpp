#include "GridStyle.h"

#include "ClientVar.h"
#include "MemTable.h"
#include "TableJson.h"
#include "TableModel.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <QWheelEvent>

#include <functional>

using namespace ksb::memtable;

namespace {

class GridStyleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        using namespace ClientVar;
        GridFontColor = 0xFF000000;
        GridFillColor = 0xFFF0F5FB;
        GridBandFontColor = 0xFF202020;
        GridBandFillColor = 0xFFE8ECF2;
        GridSelectedFontColor = 0xFFFFFFFF;
        GridSelectedFillColor = 0xFF69B4FF;
        GridFixedFontColor = 0xFF000000;
        GridFixedFillColor = 0xFFD8E1EA;
        GridRowHeight = 30;
        table.AddField("dagb", FieldType::String, 10);
        table.AddField("oms", FieldType::String, 40);
        table.Open();
        for (int i = 0; i < 60; ++i) {
            table.Append();
            table.FieldByName("dagb").SetAsString(QString("D%1").arg(i));
            table.FieldByName("oms").SetAsString("Dagboek");
            table.Post();
        }
        model = std::make_unique<TableModel>(&table);
        grid.setModel(model.get());
    }
    void TearDown() override { ClientVar::GridRowHeight = 26; }
    TFDMemTable table;
    std::unique_ptr<TableModel> model;
    QTableView grid;
};

TEST_F(GridStyleTest, GridGetsTheUsersSchemeAndRowHeight)
{
    StyleGrid(&grid);
    EXPECT_EQ(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(grid.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(grid.selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_FALSE(grid.showGrid());
    EXPECT_TRUE(grid.alternatingRowColors());
    EXPECT_EQ(grid.verticalHeader()->defaultSectionSize(), 30);
    EXPECT_EQ(grid.rowHeight(5), 30);
    EXPECT_EQ(grid.palette().color(QPalette::Base), QColor(0xF0, 0xF5, 0xFB));
    EXPECT_EQ(grid.palette().color(QPalette::Highlight), QColor(0x69, 0xB4, 0xFF));
    EXPECT_TRUE(grid.horizontalHeader()->styleSheet().contains("#ffd8e1ea"));

    // Banded rows take the band colours; no cell draws a focus rectangle.
    auto *delegate = qobject_cast<ksb::ui::GridStyleDelegate *>(grid.itemDelegate());
    ASSERT_NE(delegate, nullptr);
    QStyleOptionViewItem even, odd;
    even.state = odd.state = QStyle::State_HasFocus;
    delegate->initStyleOption(&even, model->index(0, 0));
    delegate->initStyleOption(&odd, model->index(1, 0));
    EXPECT_FALSE(even.state & QStyle::State_HasFocus);
    EXPECT_EQ(odd.palette.color(QPalette::Text), QColor(0x20, 0x20, 0x20));
    EXPECT_EQ(odd.backgroundBrush.color(), QColor(0xE8, 0xEC, 0xF2));
    EXPECT_NE(even.backgroundBrush.color(), QColor(0xE8, 0xEC, 0xF2));

    StyleGrid(&grid); // styling again keeps one delegate
    EXPECT_EQ(grid.findChildren<ksb::ui::GridStyleDelegate *>().size(), 1);
    EXPECT_EQ(grid.viewport()->findChildren<QObject *>("ksbOneRowWheel").size(), 1);
}

// Invoice lines: texts that fit and texts too long for their column, amounts.
void fillInvoices(TFDMemTable &table, int rows)
{
    table.AddField("oms", FieldType::String, 80);
    table.AddField("naam", FieldType::String, 40);
    table.AddField("bedrag", FieldType::Float, 0);
    table.Open();
    for (int i = 0; i < rows; ++i) {
        table.Append();
        table.FieldByName("oms").SetAsString(
            i % 3 ? QString("Factuur %1 levering en plaatsing").arg(2024000 + i) : QString("Kort"));
        table.FieldByName("naam").SetAsString(
            i % 4 ? QString("Brouwerij%1HetAnkerMechelen").arg(i) : QString("Smet"));
        table.FieldByName("bedrag").SetAsFloat(i * 12.5 - 100);
        table.Post();
    }
}

QList<TableColumn> invoiceColumns()
{
    return { { "oms", {}, Qt::AlignLeft | Qt::AlignVCenter, {} },
        { "naam", {}, Qt::AlignLeft | Qt::AlignVCenter, {} },
        { "bedrag", {}, Qt::AlignRight | Qt::AlignVCenter, "#,##0.00" } };
}

// The grid delegate as the style paints every cell, for comparing screens.
class StylePaintedDelegate : public ksb::ui::GridStyleDelegate {
public:
    using GridStyleDelegate::GridStyleDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
    }
};

TEST_F(GridStyleTest, CellsLookAsTheStylePaintsThem)
{
    // Texts that fit, texts cut at a word and elided, a word too long for its column,
    // right-aligned numbers, banded and selected rows.
    TFDMemTable wide;
    fillInvoices(wide, 40);
    TableModel wideModel(&wide, invoiceColumns());
    // One line of text per row, and rows lower than a line (the text cut at the cell).
    for (int rowHeight : { 22, 9 }) {
        SCOPED_TRACE(rowHeight);
        ClientVar::GridRowHeight = rowHeight;
        QTableView light, styled;
        for (QTableView *view : { &light, &styled }) {
            view->setModel(&wideModel);
            StyleDataGrid(view, -1);
            view->setColumnWidth(0, 150);
            view->setColumnWidth(1, 90);
            view->resize(400, 300);
            view->selectRow(3);
        }
        styled.setItemDelegate(new StylePaintedDelegate(
            QColor(0x20, 0x20, 0x20), QColor(0xE8, 0xEC, 0xF2), &styled));
        const QImage a = light.grab().toImage();
        const QImage b = styled.grab().toImage();
        EXPECT_TRUE(a == b);
    }

    // Cells in fonts of their own, next to cells in the grid's.
    ClientVar::GridRowHeight = 22;
    QStandardItemModel fonts(6, 2);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 2; ++c)
            fonts.setData(fonts.index(r, c), QString("Tekst %1").arg(r * 2 + c));
    QFont bold, italic;
    bold.setBold(true);
    italic.setItalic(true);
    fonts.setData(fonts.index(1, 0), bold, Qt::FontRole);
    fonts.setData(fonts.index(2, 1), italic, Qt::FontRole);
    QTableView light, styled;
    for (QTableView *view : { &light, &styled }) {
        view->setModel(&fonts);
        StyleDataGrid(view, -1);
        view->resize(300, 200);
    }
    styled.setItemDelegate(
        new StylePaintedDelegate(QColor(0x20, 0x20, 0x20), QColor(0xE8, 0xEC, 0xF2), &styled));
    EXPECT_TRUE(light.grab().toImage() == styled.grab().toImage());
}

// A styled grid looks as the application's style paints the same grid: its lines, the
// band of alternate rows and the selection, wherever the cells and lines reach and
// whatever part of the grid is painted.
TEST_F(GridStyleTest, GridLooksAsTheApplicationStylePaintsIt)
{
    TFDMemTable wide;
    fillInvoices(wide, 200);
    TableModel wideModel(&wide, invoiceColumns());
    TFDMemTable few;
    few.CopyStructure(wide);
    few.Open();
    for (int i = 0; i < 3; ++i) {
        few.Append();
        few.FieldByName("oms").SetAsString("Kort");
        few.Post();
    }
    TableModel fewModel(&few, wideModel.columns());

    struct Case {
        const char *what;
        TableModel *model;
        std::function<void(QTableView &)> set;
    };
    const Case cases[] = {
        { "a screen of cells, one row selected", &wideModel, [](QTableView &) {} },
        { "fewer rows than the screen holds", &fewModel, [](QTableView &) {} },
        { "scrolled down and partly to the right", &wideModel,
            [](QTableView &v) {
                v.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
                v.setColumnWidth(0, 260);
                v.verticalScrollBar()->setValue(120);
                v.horizontalScrollBar()->setValue(37);
            } },
        { "a hidden row and a hidden column", &wideModel,
            [](QTableView &v) {
                v.setRowHidden(4, true);
                v.setColumnHidden(1, true);
            } },
        { "a cell over two rows and two columns", &wideModel, [](QTableView &v) { v.setSpan(4, 0, 2, 2); } },
        { "an alternate colour of the window's own", &wideModel,
            [](QTableView &v) {
                QPalette p = v.palette();
                p.setColor(QPalette::AlternateBase, Qt::yellow);
                v.setPalette(p);
            } },
        { "rows of their own heights", &wideModel,
            [](QTableView &v) {
                v.setRowHeight(1, 40);
                v.setRowHeight(6, 9);
            } },
        { "dotted lines", &wideModel, [](QTableView &v) { v.setGridStyle(Qt::DotLine); } },
        { "no headers", &wideModel,
            [](QTableView &v) {
                v.horizontalHeader()->hide();
                v.verticalHeader()->hide();
            } },
        { "right to left", &wideModel, [](QTableView &v) { v.setLayoutDirection(Qt::RightToLeft); } },
    };
    ClientVar::GridRowHeight = 22;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTableView light, plain;
        for (QTableView *view : { &light, &plain }) {
            view->setModel(c.model);
            StyleDataGrid(view, -1);
            view->resize(400, 300);
            view->selectRow(3);
        }
        ASSERT_NE(light.style(), QApplication::style()); // painted the cheaper way
        plain.setStyle(QApplication::style());
        for (QTableView *view : { &light, &plain })
            c.set(*view);
        EXPECT_TRUE(light.grab().toImage() == plain.grab().toImage());
        // A paint of two parts of the cells only.
        const QRegion parts = QRegion(10, 15, 120, 40) + QRegion(150, 70, 90, 100);
        QImage a(light.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        QImage b(a.size(), a.format());
        a.fill(Qt::magenta);
        b.fill(Qt::magenta);
        light.viewport()->render(&a, {}, parts);
        plain.viewport()->render(&b, {}, parts);
        EXPECT_TRUE(a == b);
    }
}

TEST_F(GridStyleTest, OneRowPerWheelStep)
{
    StyleGrid(&grid);
    grid.resize(300, 200);
    grid.show();
    QScrollBar *bar = grid.verticalScrollBar();
    bar->setValue(10);
    const QPointF at(50, 50);
    QWheelEvent down(at, grid.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid.viewport(), &down);
    EXPECT_EQ(bar->value(), 11);
}

TEST_F(GridStyleTest, DataGridStretchColumn)
{
    StyleDataGrid(&grid, -1);
    EXPECT_FALSE(grid.horizontalHeader()->stretchLastSection());
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ(grid.horizontalHeader()->sectionResizeMode(c), QHeaderView::Interactive);
    EXPECT_TRUE(grid.showGrid()); // borders as they were
    StyleDataGrid(&grid, 1);
    EXPECT_EQ(grid.horizontalHeader()->sectionResizeMode(1), QHeaderView::Stretch);
    EXPECT_EQ(grid.horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
}

// The row numbers take the width the header would measure for them, whatever their
// labels; the header keeps how the window had set it and is put in place once.
TEST_F(GridStyleTest, RowNumbersAsWideAsTheHeaderMeasuresThem)
{
    struct Case {
        const char *what;
        int rows;
        QStringList labels; // none: the row numbers
    };
    const Case cases[] = {
        { "100,000 rows", 100'000, {} },
        { "9 rows", 9, {} },
        { "letters", 3, { "A", "WWW", "i" } },
        { "numbers among words", 4, { "1", "11", "Totaal", "1111" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QStandardItemModel m(c.rows, 1);
        if (!c.labels.isEmpty())
            m.setVerticalHeaderLabels(c.labels);
        QTableView styled;
        styled.setModel(&m);
        StyleDataGrid(&styled, -1);
        QTableView plain;
        plain.setModel(&m);
        plain.verticalHeader()->setStyleSheet(styled.verticalHeader()->styleSheet());
        EXPECT_EQ(styled.verticalHeader()->sizeHint(), plain.verticalHeader()->sizeHint());
        // With more rows the header measures the new numbers.
        m.setRowCount(c.rows * 10);
        EXPECT_EQ(styled.verticalHeader()->sizeHint(), plain.verticalHeader()->sizeHint());
    }

    // The rows of a table, all shown and with the last one (the only one of four digits)
    // hidden.
    TFDMemTable many;
    many.addDataField("dagb", FieldType::String, 10);
    for (int r = 0; r < 1000; ++r)
        many.setRawString(many.appendRawRow(), 0, u"VK1");
    many.endBulkLoad();
    TableModel manyModel(&many);
    for (bool lastHidden : { false, true }) {
        SCOPED_TRACE(lastHidden ? "the last row hidden" : "all rows shown");
        QTableView styled, plain;
        styled.setModel(&manyModel);
        StyleDataGrid(&styled, -1);
        plain.setModel(&manyModel);
        plain.verticalHeader()->setStyleSheet(styled.verticalHeader()->styleSheet());
        styled.setRowHidden(999, lastHidden);
        plain.setRowHidden(999, lastHidden);
        EXPECT_EQ(styled.verticalHeader()->sizeHint(), plain.verticalHeader()->sizeHint());
    }

    grid.verticalHeader()->hide();
    StyleGrid(&grid);
    QHeaderView *rows = grid.verticalHeader();
    EXPECT_TRUE(rows->isHidden());
    EXPECT_TRUE(rows->highlightSections());
    StyleGrid(&grid);
    EXPECT_EQ(grid.verticalHeader(), rows);
}

// The row numbers look as the header's style sheet paints them: plain and selected
// rows, numbers of many digits, rows lower than a line, and labels of the model's own.
TEST_F(GridStyleTest, RowNumbersLookAsTheSheetPaintsThem)
{
    struct Case {
        const char *what;
        int rowHeight;
        int rows;
        int top; // the first row shown
        bool labels; // the model names its rows, in a font of its own
        const char *windowSheet = ""; // the window's own style sheet
    };
    const Case cases[] = {
        { "a screen of rows, one selected", 22, 60, 0, false },
        { "the last of 100,000 rows", 22, 100'000, 99'990, false },
        { "rows lower than a line", 9, 60, 0, false },
        { "labels in their own font", 22, 20, 0, true },
        { "a window's sheet", 22, 60, 0, false, "QHeaderView::section { font: italic; }" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ClientVar::GridRowHeight = c.rowHeight;
        QStandardItemModel m(c.rows, 2);
        if (c.labels) {
            for (int r = 0; r < c.rows; ++r) {
                m.setHeaderData(r, Qt::Vertical, QString("Rij %1").arg(r), Qt::DisplayRole);
                QFont italic;
                italic.setItalic(true);
                m.setHeaderData(r, Qt::Vertical, italic, Qt::FontRole);
            }
        }
        QWidget window;
        window.setStyleSheet(c.windowSheet);
        QTableView light(&window), sheet(&window);
        for (QTableView *view : { &light, &sheet }) {
            view->setModel(&m);
            StyleDataGrid(view, -1);
            view->resize(300, 250);
        }
        auto *plain = new QHeaderView(Qt::Vertical, &sheet);
        plain->setStyleSheet(light.verticalHeader()->styleSheet());
        plain->setSectionsClickable(true); // as the grid's own
        plain->setHighlightSections(true);
        plain->setMinimumSectionSize(1);
        plain->setDefaultSectionSize(c.rowHeight);
        plain->setSectionResizeMode(QHeaderView::Fixed);
        sheet.setVerticalHeader(plain);
        for (QTableView *view : { &light, &sheet }) {
            view->selectRow(c.top + 2);
            view->scrollTo(m.index(c.top, 0), QAbstractItemView::PositionAtTop);
        }
        const QImage a = light.verticalHeader()->grab().toImage();
        const QImage b = sheet.verticalHeader()->grab().toImage();
        ASSERT_EQ(a.size(), b.size());
        EXPECT_TRUE(a == b);
    }
}

// Counts a widget's paints and where the grid's cells stood at each.
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget *watched, QWidget *cells)
        : m_cells(cells)
    {
        watched->installEventFilter(this);
    }
    int paints = 0;
    QList<int> cellsLeft; // the cells' left edge in the grid at each paint

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            cellsLeft.append(m_cells->geometry().left());
        }
        return false;
    }

private:
    QWidget *m_cells;
};

// A new answer read into a shown grid (the table emptied, then filled with more rows
// than before) is painted once, cells and both headers, with the row numbers already
// as wide as the new rows need.
TEST_F(GridStyleTest, NewAnswerIsPaintedOnceInItsNewLayout)
{
    StyleDataGrid(&grid, -1);
    grid.resize(400, 300);
    PaintWatch cells(grid.viewport(), grid.viewport());
    PaintWatch rows(grid.verticalHeader()->viewport(), grid.viewport());
    PaintWatch columns(grid.horizontalHeader()->viewport(), grid.viewport());
    grid.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cells.paints > 0 && rows.paints > 0; }));
    const int oldLeft = grid.viewport()->geometry().left();
    for (PaintWatch *w : { &cells, &rows, &columns }) {
        w->paints = 0;
        w->cellsLeft.clear();
    }

    QByteArray json = R"({"table":[["DAGB",26,0,0,0,10,0,0,true,false,0,false,false]],"DAGB":[)";
    for (int r = 0; r < 2000; ++r)
        json += (r ? ",\"" : "\"") + QByteArray::number(r) + '"';
    json += "]}";
    readTableJson(json, table);
    ASSERT_EQ(model->rowCount(), 2000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return cells.paints > 0; }));
    for (int i = 0; i < 10; ++i) // what else the read set off, without waiting
        QCoreApplication::processEvents();

    const int newLeft = grid.viewport()->geometry().left();
    EXPECT_GT(newLeft, oldLeft); // four digits where there were two
    EXPECT_EQ(cells.paints, 1);
    EXPECT_EQ(rows.paints, 1);
    EXPECT_EQ(columns.paints, 1);
    EXPECT_EQ(cells.cellsLeft, QList<int>({ newLeft }));
}

TEST_F(GridStyleTest, TreeAndListColours)
{
    QTreeView tree;
    QStandardItemModel m;
    tree.setModel(&m);
    StyleTreeView(&tree);
    EXPECT_EQ(tree.palette().color(QPalette::Base), QColor(0xF0, 0xF5, 0xFB));
    EXPECT_EQ(tree.palette().color(QPalette::HighlightedText), QColor(Qt::white));
    EXPECT_TRUE(tree.header()->styleSheet().contains("#ffd8e1ea"));

    QListView list;
    StyleTableView(&list);
    EXPECT_EQ(list.palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_TRUE(list.styleSheet().contains("#ffffffff"));
}

} // namespace
