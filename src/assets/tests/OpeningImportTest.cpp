// The opening import of investments and of the business-assets table from workbooks the
// test writes: good rows reach the stand-in; the findings of reading and of the check
// (with sheet rows and sequence numbers) send nothing; a damaged file ends at step 2.
#include "AFS9010.h"
#include "AssetsFixture.h"

#include "ClientVar.h"
#include "HostileWorkbooks.h"

#include <QCheckBox>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include <xlsxwriter.h>

#include <variant>

namespace {

struct DateCell {
    QDate date;
};
using Cell = std::variant<std::monostate, QString, double, DateCell>;

// A workbook of one sheet with these rows from row 1; dates as date cells.
void writeBook(const QString &path, const QList<QList<Cell>> &rows)
{
    lxw_workbook *wb = workbook_new(path.toLocal8Bit().constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
    lxw_format *date = workbook_add_format(wb);
    format_set_num_format(date, "dd/mm/yyyy");
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) {
            const Cell &cell = rows[r][c];
            if (const auto *t = std::get_if<QString>(&cell))
                worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), t->toUtf8().constData(), nullptr);
            else if (const auto *n = std::get_if<double>(&cell))
                worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), *n, nullptr);
            else if (const auto *d = std::get_if<DateCell>(&cell)) {
                lxw_datetime dt = {d->date.year(), d->date.month(), d->date.day(), 0, 0, 0};
                worksheet_write_datetime(ws, lxw_row_t(r), lxw_col_t(c), &dt, date);
            }
        }
    workbook_close(wb);
}

class OpeningImport : public AssetsFixture {
protected:
    QString year = QString::number(QDate::currentDate().year());
    // An investment row: year, sub group, description, amount, method, purchase date.
    QList<Cell> investment(const QString &bjkode, const QString &oms, Cell amount, const QString &method, Cell purchase)
    {
        return {bjkode, QStringLiteral("2410"), oms, QStringLiteral("AANK"), QStringLiteral("A-17"), amount, 0.0, purchase,
                DateCell{QDate(2020, 1, 1)}, method, 5.0, Cell{}, 1200.0, DateCell{QDate(2025, 12, 31)},
                QStringLiteral("AFSCHR"), QString(), 2.0};
    }
    std::unique_ptr<TAFS9010Form> window(const QString &kind, const QString &file, int start)
    {
        auto w = std::make_unique<TAFS9010Form>(dm.get());
        w->StelIn(kind);
        w->EDfile->setText(file);
        w->SEstartrij->setValue(start);
        return w;
    }
    QStringList log(TAFS9010Form &w) { return w.MEMOlog->toPlainText().split(u'\n'); }
    int count(const char *table) { return column(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE dossierid = 1").arg(QLatin1String(table))).value(0).toInt(); }
};

TEST_F(OpeningImport, GoodInvestmentRowsReachTheServerUpToTheFirstEmptyRow)
{
    const QString file = dir.filePath(QStringLiteral("inv.xlsx"));
    writeBook(file, {{QStringLiteral("Boekjaar"), QStringLiteral("Groep")},
                     investment(year, QStringLiteral("Rekken archief"), 6000.0, QStringLiteral("L"), DateCell{QDate(2020, 1, 15)}),
                     investment(year, QStringLiteral("Kluis"), 2400.0, QStringLiteral("N"), QStringLiteral("12/02/2021")),
                     {},
                     investment(year, QStringLiteral("Na de lege rij"), 100.0, QStringLiteral("L"), Cell{})});
    const int before = count("afsh");
    auto w = window(QStringLiteral("INV"), file, 2);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Inlezen Openingen Investeringen"));
    ASSERT_TRUE(w->Inlezen()) << log(*w).join(u'\n').toStdString();
    EXPECT_EQ(log(*w).last(), QStringLiteral("Inlezen Openingen Succesvol !"));
    EXPECT_EQ(w->CDStmp.RecordCount(), 2);
    EXPECT_EQ(count("afsh"), before + 2);
    EXPECT_EQ(column(QStringLiteral("SELECT methode || '/' || duurtijd || '/' || opafschrijven || '/' || datumaank FROM afsh "
                                    "WHERE dossierid = 1 AND oms = 'Rekken archief'")),
              QStringList{QStringLiteral("1/60/J/%1.0").arg(ksb::rtl::dateToDateTime(QDate(2020, 1, 15)))});
    EXPECT_EQ(column(QStringLiteral("SELECT d.bedrag FROM afsd d JOIN afsh h ON h.dossierid = d.dossierid AND h.bjnr = d.bjnr "
                                    "AND h.volgnr = d.volgnr WHERE h.dossierid = 1 AND h.oms = 'Kluis'")),
              QStringList{QStringLiteral("1200")});
    // Again with overwriting: the same two, not four.
    ASSERT_TRUE(w->Inlezen());
    EXPECT_EQ(count("afsh"), before + 2);
    // Without overwriting they come once more.
    w->CBoverschrijven->setChecked(false);
    ASSERT_TRUE(w->Inlezen());
    EXPECT_EQ(count("afsh"), before + 4);
}

TEST_F(OpeningImport, FindingsAreLoggedByRowAndSendNothing)
{
    const int before = count("afsh");
    // The check's findings by sequence number: the sheet starts at row 3, which is read
    // even with an empty year (an empty column A ends the data after it).
    const QString checked = dir.filePath(QStringLiteral("check.xlsx"));
    writeBook(checked, {{QStringLiteral("Openingen")}, {QStringLiteral("Boekjaar")},
                        investment(QString(), QStringLiteral("Geen jaar"), 100.0, QStringLiteral("L"), Cell{}),
                        investment(year, QStringLiteral("Goed"), 100.0, QStringLiteral("L"), Cell{}),
                        investment(year, QStringLiteral("Methode"), 100.0, QStringLiteral("X"), Cell{})});
    auto w = window(QStringLiteral("INV"), checked, 3);
    EXPECT_FALSE(w->Inlezen());
    QStringList lines = log(*w);
    EXPECT_TRUE(lines.contains(QStringLiteral("FOUT : Geen boekjaar ingegeven in kolom A op rij 1")));
    EXPECT_TRUE(lines.contains(QStringLiteral("FOUT : Ongeldig boekjaar ingegeven in kolom A op rij 1")));
    EXPECT_TRUE(lines.contains(QStringLiteral("FOUT : Ongeldige Methode ingegeven in kolom J op rij 3")));
    EXPECT_EQ(lines.last(), QStringLiteral("FOUT : Inlezen Openingen werd niet succesvol uitgevoerd !!!"));

    // Reading's findings by sheet row: text in an amount, a date cell that is no date;
    // date-like text that is a date and an empty date cell are fine.
    const QString read = dir.filePath(QStringLiteral("read.xlsx"));
    writeBook(read, {investment(year, QStringLiteral("Tekst"), QStringLiteral("tien"), QStringLiteral("L"), Cell{}),
                     investment(year, QStringLiteral("Datum"), 100.0, QStringLiteral("L"), QStringLiteral("31/02/2021")),
                     investment(year, QStringLiteral("Tekstdatum"), 100.0, QStringLiteral("L"), QStringLiteral("28/02/2021"))});
    w = window(QStringLiteral("INV"), read, 1);
    EXPECT_FALSE(w->Inlezen());
    lines = log(*w);
    EXPECT_TRUE(lines.contains(QStringLiteral("FOUT bij inlezen van rij 1 : "))) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("FOUT : Ongeldige datum in kolom H op rij 2")));
    EXPECT_EQ(lines.filter(QStringLiteral("rij 3")).size(), 0);
    EXPECT_FALSE(lines.contains(QStringLiteral("Stap 5 : Doorsturen naar Server en verwerken...")));
    EXPECT_EQ(count("afsh"), before);

    // A damaged file ends step 2 with the reader's reason.
    const QString damaged = dir.filePath(QStringLiteral("kapot.xlsx"));
    QFile f(damaged);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("geen werkboek");
    f.close();
    w = window(QStringLiteral("INV"), damaged, 1);
    EXPECT_FALSE(w->Inlezen());
    lines = log(*w);
    const int at = int(lines.indexOf(QStringLiteral("FOUT : Bij openen Excel-bestand : ")));
    ASSERT_GE(at, 0);
    EXPECT_FALSE(lines.value(at + 1).isEmpty());
    EXPECT_FALSE(lines.contains(QStringLiteral("Stap 3 : Bezig met inlezen Excel bestand... ")));
    EXPECT_EQ(count("afsh"), before);
}

TEST_F(OpeningImport, BusinessAssetRowsAndTheButtonsRules)
{
    const QString file = dir.filePath(QStringLiteral("bmt.xlsx"));
    const auto item = [](const QString &oms, double mvh, const QString &sold, Cell saleDate) -> QList<Cell> {
        return {oms, DateCell{QDate(2022, 3, 1)}, DateCell{QDate(2026, 12, 31)}, QStringLiteral("L"),
                QStringLiteral("000003/000"), QStringLiteral("AANK"), QStringLiteral("22-014"), mvh, mvh * 0.21, mvh * 0.21,
                QStringLiteral("NORMAAL"), sold, saleDate};
    };
    writeBook(file, {item(QStringLiteral("Heftruck"), 20000, QStringLiteral("N"), Cell{}),
                     item(QStringLiteral("Oude pers"), 8000, QStringLiteral("J"), DateCell{QDate(2025, 6, 30)})});
    auto w = window(QStringLiteral("BMT"), file, 1);
    EXPECT_EQ(w->CBoverschrijven->text(), QStringLiteral("Bestaande Bedrijfsmiddelentabel overschrijven"));
    ASSERT_TRUE(w->Inlezen()) << log(*w).join(u'\n').toStdString();
    EXPECT_EQ(column(QStringLiteral("SELECT oms || '/' || a_mvh || '/' || verkocht || '/' || (datumverk > 0) FROM bmt WHERE "
                                    "dossierid = 1 AND oms IN ('Heftruck', 'Oude pers') ORDER BY oms")),
              (QStringList{QStringLiteral("Heftruck/20000.0/N/0"), QStringLiteral("Oude pers/8000.0/J/1")}));
    // Overwriting the investments' opening leaves the items' opening alone: overwriting
    // the items later still replaces them, not adds them again.
    const QString inv = dir.filePath(QStringLiteral("inv.xlsx"));
    writeBook(inv, {investment(year, QStringLiteral("Rekken archief"), 6000.0, QStringLiteral("L"), Cell{})});
    auto investments = window(QStringLiteral("INV"), inv, 1);
    ASSERT_TRUE(investments->CBoverschrijven->isChecked());
    ASSERT_TRUE(investments->Inlezen()) << log(*investments).join(u'\n').toStdString();
    ASSERT_TRUE(w->CBoverschrijven->isChecked());
    ASSERT_TRUE(w->Inlezen()) << log(*w).join(u'\n').toStdString();
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM bmt WHERE dossierid = 1 AND oms = 'Heftruck'")),
              QStringList{QStringLiteral("1")});

    // "Inlezen Openingen" waits for a file, and a viewer never gets it.
    w->EDfile->clear();
    EXPECT_FALSE(w->BTNinlezen->isEnabled());
    w->EDfile->setText(file);
    EXPECT_TRUE(w->BTNinlezen->isEnabled());
    loginAs(QStringLiteral("kijker"));
    auto viewer = window(QStringLiteral("BMT"), file, 1);
    EXPECT_FALSE(viewer->BTNinlezen->isEnabled());
}

} // namespace

// Hostile workbooks (archives that inflate to gigabytes, a sheet of 100 MB or of endless
// rows, a cut archive): each ends step 2 with the reader's reason, for either kind, and
// nothing reaches the server.
TEST_F(OpeningImport, HostileWorkbooksEndStep2AndSendNothing)
{
    const int investments = count("afsh");
    const int businessAssets = count("bmt");
    for (const auto &c : ksb::office::test::hostileWorkbooks(dir.path())) {
        for (const char *kind : {"INV", "BMT"}) {
            SCOPED_TRACE(std::string(c.name) + " " + kind);
            auto w = window(QLatin1String(kind), c.path, 1);
            EXPECT_FALSE(w->Inlezen());
            const QStringList lines = log(*w);
            const int at = int(lines.indexOf(QStringLiteral("FOUT : Bij openen Excel-bestand : ")));
            ASSERT_GE(at, 0) << lines.join(u'\n').toStdString();
            EXPECT_FALSE(lines.value(at + 1).isEmpty());
            if (c.reason)
                EXPECT_TRUE(lines.value(at + 1).contains(QLatin1String(c.reason))) << lines.value(at + 1).toStdString();
            EXPECT_FALSE(lines.contains(QStringLiteral("Stap 5 : Doorsturen naar Server en verwerken...")));
        }
    }
    EXPECT_EQ(count("afsh"), investments);
    EXPECT_EQ(count("bmt"), businessAssets);
}
