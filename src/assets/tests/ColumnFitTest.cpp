// The register's lists fit a column to its texts measuring only the cells that can be the
// widest; the width must be the one the table view gives when it measures every cell.
#include "AssetsKit.h"

#include "MemTable.h"
#include "NamedControls.h"

#include <QHeaderView>
#include <QRandomGenerator>
#include <QTableView>
#include <QWidget>

#include <gtest/gtest.h>

using ksb::memtable::FieldType;
using ksb::memtable::TFDMemTable;

namespace {

// Each text one row of a one-column table.
void fill(TFDMemTable &table, const QStringList &texts)
{
    table.AddField("tekst", FieldType::String, 0);
    table.Open();
    for (const QString &t : texts) {
        table.Append();
        table.FieldByName("tekst").SetAsString(t);
        table.Post();
    }
}

// The column width of the register's grid against the view that measures every cell, in
// the grid's font and in a font with kerning pairs and ligatures of its own.
void expectSameWidth(const QStringList &texts)
{
    for (const QFont &font : {QFont(), QFont(QStringLiteral("Serif"), 13, QFont::Bold, true)}) {
        SCOPED_TRACE(font.toString().toStdString());
        TFDMemTable table;
        fill(table, texts);
        QWidget window;
        const QList<ksb::memtable::TableColumn> columns = {{QStringLiteral("tekst"), QStringLiteral("T")}};
        QTableView *fitted = ksb::assets::tableGrid(&window, "GRIDfitted", &table, columns);
        QTableView *every = ksb::ui::listGrid(new QTableView(&window), "GRIDevery", &table, columns);
        for (QTableView *v : {fitted, every}) {
            v->setFont(font);
            v->horizontalHeader()->setStretchLastSection(false);
            v->resizeColumnToContents(0);
        }
        EXPECT_EQ(fitted->columnWidth(0), every->columnWidth(0));
    }
}

TEST(ColumnFit, TheWidthIsTheOneEveryCellMeasuredGives)
{
    const struct {
        const char *name;
        QStringList texts;
    } cases[] = {
        {"dates", {"01/01/2024", "31/12/2024", "11/11/2011", "28/02/2025", "", "07/07/1977"}},
        {"amounts and codes", {"1.234,56", "-12,00", "240001", "2400", "0,01", "999.999.999,99"}},
        {"kerning pairs and ligatures",
         {"AVAVAVAV", "WAWAWAWA", "To.Ty.Yo", "ffiffiffl", "fifififi", "MMMMMMM", "LTAVWY", "iiiiiiiiiiii"}},
        {"spaces inside, before and after", {"1 2", " 12", "12 ", "12      ", "Geleverd in twee delen", "AB"}},
        {"accents, marks and other scripts",
         {"\u00e9t\u00e9", "e\u0301te\u0301", "\u05e9\u05dc\u05d5\u05dd", "\u0645\u0631\u062d\u0628\u0627",
          "\u65e5\u672c", "\U0001F600\U0001F600", "Stra\u00dfe"}},
        {"a line break", {"eerste\ntweede regel", "kort"}},
        {"only empty cells", {"", ""}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        expectSameWidth(c.texts);
    }
    // Many short texts of letters, digits and punctuation, as long lists have them.
    const QString alphabet = QStringLiteral("0123456789/-.,:;'()AVWTYLfiltojrkxyz\u00e9\u00eb\u00e8");
    QRandomGenerator random(81);
    for (int round = 0; round < 20; ++round) {
        QStringList texts;
        for (int i = 0; i < 60; ++i) {
            QString t;
            for (int n = int(random.bounded(1, 12)); n > 0; --n)
                t += alphabet[int(random.bounded(alphabet.size()))];
            texts << t;
        }
        SCOPED_TRACE(texts.join(u'|').toStdString());
        expectSameWidth(texts);
    }
}

} // namespace
