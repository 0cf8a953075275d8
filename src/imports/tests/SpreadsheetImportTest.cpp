// The spreadsheet import window on workbooks made with libxlsxwriter, driven as a user
// would: the purchase layout read from the start row, cells that are no number or date
// named in the log, a damaged workbook, the steps' buttons, and step 2 making the import
// file on the stand-in.
#include "ImportsFixture.h"

#include "DateTime.h"
#include "HostileWorkbooks.h"
#include "IMP1000.h"
#include "IMP1001.h"
#include "IMP1010.h"
#include "ImportCells.h"
#include "Presenter.h"

#include <QDate>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

#include <xlsxwriter.h>

using ksb::ui::Presenter;

namespace {

// Keeps the one import window a test works on, and makes the workbooks it reads. The libxlsxwriter
// calls count rows and columns from 0, while the window's log and the comments use sheet
// positions: (1, 9) is row 2, column J.
class SpreadsheetImport : public ImportsFixture {
protected:
    void TearDown() override
    {
        // The window was made on the dossier's data module, so it is destroyed before the base
        // class tears down.
        window.reset();
        ImportsFixture::TearDown();
    }
    TIMP1001Form *open(const char *kind = "A")
    {
        // A second call destroys the previous window, and with it the tables and buttons a test
        // may still point to.
        window = std::make_unique<TIMP1001Form>(dm.get(), nullptr);
        window->StelIn(QLatin1String(kind));
        window->show();
        return window.get();
    }
    // A purchase sheet: headings in row 1; row 2 a document with a date cell, the text
    // "12,50" as VAT, an empty due date and ten amount pairs; row 3 a document with the
    // amount as the text 12.50; row 4 empty.
    // A workbook in the test folder whose row 2 starts a document of `dagb` (columns A to
    // F: number, journal, invoice, relation 2 or `klnr`, today's date).
    struct Sheet {
        // The workbook is still open when handed out: the caller adds its cells and then calls
        // workbook_close, which writes the file and frees `wb` and `ws`. Until then there is
        // nothing complete at `path` to read.
        QString path;
        lxw_workbook *wb;
        lxw_worksheet *ws;
    };
    Sheet sheetWithDocument(const char *file, const char *dagb, const char *doc, double klnr)
    {
        Sheet s{dir.filePath(QLatin1String(file)), nullptr, nullptr};
        s.wb = workbook_new(s.path.toLocal8Bit().constData());
        s.ws = workbook_add_worksheet(s.wb, dagb);
        lxw_format *dateFormat = workbook_add_format(s.wb);
        // A workbook stores a date as a plain number; only this number format marks the cell as a
        // date.
        format_set_num_format(dateFormat, "dd/mm/yyyy");
        worksheet_write_string(s.ws, 1, 0, doc, nullptr);
        worksheet_write_string(s.ws, 1, 2, dagb, nullptr);
        worksheet_write_string(s.ws, 1, 3, "F", nullptr);
        worksheet_write_number(s.ws, 1, 4, klnr, nullptr);
        const QDate d = QDate::currentDate();
        lxw_datetime when = {d.year(), d.month(), d.day(), 0, 0, 0};
        worksheet_write_datetime(s.ws, 1, 5, &when, dateFormat);
        return s;
    }
    // Returns the path of a finished file, already closed. The cells are chosen so that the first
    // test can tell a good number, a text that converts and a text that does not from one another.
    QString purchaseWorkbook()
    {
        const auto [path, wb, ws] = sheetWithDocument("aankopen.xlsx", "AANK", "X-100", 2);
        // Only a heading: the window's default start row passes over it, which is why two records
        // are expected and not three.
        worksheet_write_string(ws, 0, 0, "Doc", nullptr);
        worksheet_write_number(ws, 1, 8, 121, nullptr);
        // A decimal comma in a text cell is not accepted as a number, so this one yields 0 and a
        // line in the log.
        worksheet_write_string(ws, 1, 9, "12,50", nullptr);
        worksheet_write_string(ws, 1, 10, "EUR", nullptr);
        worksheet_write_string(ws, 1, 19, "Drukkerij Van Damme", nullptr);
        // Account and amount alternate from column AA. For n = 0 that is 610000 in AA and 1 in AB;
        // for n = 9 it is 610009 in column 44 (AS) and 10 in column 45 (AT), the tenth pair.
        for (int n = 0; n < 10; ++n) {
            worksheet_write_string(ws, 1, 26 + 2 * n, QStringLiteral("61%1").arg(n, 4, 10, QLatin1Char('0')).toUtf8().constData(), nullptr);
            worksheet_write_number(ws, 1, 27 + 2 * n, n + 1, nullptr);
        }
        worksheet_write_string(ws, 2, 0, "X-101", nullptr);
        worksheet_write_string(ws, 2, 2, "AANK", nullptr);
        // With a decimal point the text does convert, to 12.5.
        worksheet_write_string(ws, 2, 8, "12.50", nullptr);
        workbook_close(wb);
        return path;
    }
    std::unique_ptr<TIMP1001Form> window;
};

} // namespace

// Follows step 1 through the buttons: it becomes available once file and description are filled
// in, and a successful run hands over to step 2. The records are then compared cell by cell with
// what purchaseWorkbook wrote.
TEST_F(SpreadsheetImport, Step1ReadsThePurchaseLayoutAndNamesCellsThatAreNoNumber)
{
    auto *w = open("A");
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Importeren Aankoopdocumenten vanuit Excel"));
    EXPECT_FALSE(w->BTNstap1->isEnabled()) << "no file and description yet";
    EXPECT_FALSE(w->BTNstap2->isEnabled());
    w->EDfname->setText(purchaseWorkbook());
    w->EDoms->setText(QStringLiteral("Aankopen uit het kassasysteem"));
    ASSERT_TRUE(w->BTNstap1->isEnabled());
    w->BTNstap1->click();
    EXPECT_TRUE(w->BTNstap2->isEnabled());
    EXPECT_FALSE(w->BTNstap1->isEnabled());
    const auto &t = w->CDSdoca;
    // Stops here on a wrong count, since the checks below read the first and the second record.
    ASSERT_EQ(t.RecordCount(), 2);
    // The table is held as const, but moving through the records is not a const operation.
    const_cast<ksb::memtable::TFDMemTable &>(t).First();
    // Looks the field up again at each call, so after Next() the same lambda reads the second
    // record.
    const auto f = [&t](const char *name) -> const ksb::memtable::TField & { return t.FieldByName(QLatin1String(name)); };
    EXPECT_EQ(f("doc").AsString(), QStringLiteral("X-100"));
    EXPECT_EQ(f("klnr").AsString(), QStringLiteral("2"));
    EXPECT_EQ(f("fdatum").AsFloat(), ksb::rtl::dateToDateTime(QDate::currentDate())) << "a date cell";
    EXPECT_FALSE(f("vdatum").IsNull()) << "an empty date is the zero date, not empty";
    EXPECT_EQ(f("vdatum").AsFloat(), 0);
    EXPECT_EQ(f("btw").AsFloat(), 0) << "12,50 is no number";
    EXPECT_EQ(f("totaal").AsFloat(), 121);
    EXPECT_EQ(f("klnaam").AsString(), QStringLiteral("Drukkerij Van Damme"));
    EXPECT_EQ(f("brs10").AsString(), QStringLiteral("610009")) << "from column AS";
    EXPECT_EQ(f("bedrag10").AsFloat(), 10) << "from column AT";
    // Nothing was written for this field: a text comes back empty here, while the number f28150
    // below is null.
    EXPECT_EQ(f("arek3").AsString(), QString());
    EXPECT_TRUE(f("f28150").IsNull());
    const_cast<ksb::memtable::TFDMemTable &>(t).Next();
    EXPECT_EQ(f("totaal").AsFloat(), 12.5) << "the text 12.50";
    const QStringList log = w->LogLines();
    // The closing message is expected at the top of the log, not at its end.
    EXPECT_EQ(log.value(0), QStringLiteral("Einde Stap 1 : Importeren documenten"));
    EXPECT_TRUE(log.contains(QStringLiteral("Excel-bestand succesvol geopend...")));
    // The message gives the position as the user sees it in the sheet, row 2 and column J, with
    // the field name and the refused text.
    EXPECT_TRUE(log.contains(QStringLiteral("Rij 2, kolom J (btw) : \"12,50\" is geen getal, 0 genomen")))
        << log.join(u'|').toStdString();
    EXPECT_EQ(w->MEMOr->toPlainText(), log.join(QLatin1Char('\n')));
    screenshot(w, "import-spreadsheet-step1");

    // Editing the description asks for step 1 again; the comment does not.
    w->MEMOcomm->setPlainText(QStringLiteral("opmerking"));
    EXPECT_TRUE(w->BTNstap2->isEnabled());
    w->EDoms->setText(QStringLiteral("Aankopen"));
    EXPECT_FALSE(w->BTNstap2->isEnabled());
    EXPECT_TRUE(w->BTNstap1->isEnabled());
}

// Each base cell holds its own column index, so a value read back tells which column it came from.
// basis44 must be 18 (column S), after basis45 and basis46 at 16 and 17: the columns do not follow
// the order of the codes.
TEST_F(SpreadsheetImport, TheSalesLayoutReadsItsBasesAndAmountPairsFromTheirOwnColumns)
{
    const QString path = dir.filePath(QStringLiteral("verkopen.xlsx"));
    lxw_workbook *wb = workbook_new(path.toLocal8Bit().constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Verkopen");
    worksheet_write_string(ws, 1, 0, "V-1", nullptr);
    for (int c = 12; c <= 22; ++c) // M to W: 00, 01, 02, 03, 45, 46, 44, 47, 48, 49, DIV
        worksheet_write_number(ws, 1, c, c, nullptr);
    // Sales pairs start at AG and AH, so amount n is in column 33 + 2 * (n - 1): 45 for n = 7. In
    // the purchase layout the same column AT holds amount 10.
    worksheet_write_number(ws, 1, 45, 77, nullptr); // AT: amount 7
    // Account n is in column 32 + 2 * (n - 1), which gives 50 for n = 10.
    worksheet_write_string(ws, 1, 50, "700010", nullptr); // AY: account 10
    workbook_close(wb);
    auto *w = open("V");
    w->EDfname->setText(path);
    w->EDoms->setText(QStringLiteral("Verkopen"));
    // Calls the step directly instead of clicking, to get its result as a bool.
    ASSERT_TRUE(w->Stap1());
    const auto &t = w->CDSdocv;
    ASSERT_EQ(t.RecordCount(), 1);
    // Each kind fills its own table; the purchase table must stay empty.
    EXPECT_TRUE(w->CDSdoca.IsEmpty());
    const auto f = [&t](const char *name) { return t.FieldByName(QLatin1String(name)).AsString(); };
    EXPECT_EQ(f("basis00"), QStringLiteral("12"));
    EXPECT_EQ(f("basis45"), QStringLiteral("16"));
    EXPECT_EQ(f("basis46"), QStringLiteral("17"));
    EXPECT_EQ(f("basis44"), QStringLiteral("18"));
    EXPECT_EQ(f("basisDIV"), QStringLiteral("22"));
    EXPECT_EQ(f("bedrag7"), QStringLiteral("77"));
    EXPECT_EQ(f("brs10"), QStringLiteral("700010"));
    EXPECT_FALSE(t.FindField(QStringLiteral("z28150_1"))) << "a purchase field only";

    // Another kind reads nothing and leaves the steps as they were.
    auto *other = open("F");
    // open() has destroyed the first window by now, so `w`, `t` and `f` can no longer be used.
    other->EDfname->setText(path);
    other->EDoms->setText(QStringLiteral("Financieel"));
    EXPECT_FALSE(other->Stap1());
    EXPECT_TRUE(other->LogLines().isEmpty());
    EXPECT_TRUE(other->BTNstap1->isEnabled());
    EXPECT_FALSE(other->BTNstap2->isEnabled());
}

// A failed read must leave the window ready for another try: step 1 stays enabled, step 2 stays
// closed, and the log explains why.
TEST_F(SpreadsheetImport, ADamagedWorkbookGivesTheReadersMessageAndNoStep2)
{
    auto *w = open("A");
    const QString path = dir.filePath(QStringLiteral("kapot.xlsx"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Starts with the signature of a zip archive, the container of an xlsx file, but has no
    // archive behind it. The space after \x04 also ends the hex escape.
    f.write("PK\x03\x04 geen werkboek");
    // Closing flushes the text to disk before the window opens the file.
    f.close();
    w->EDfname->setText(path);
    w->EDoms->setText(QStringLiteral("Kapot"));
    EXPECT_FALSE(w->Stap1());
    const QStringList log = w->LogLines();
    // Guards the at() calls below, which need these lines to exist.
    ASSERT_GE(log.size(), 4);
    EXPECT_EQ(log.at(0), QStringLiteral("Importeren onderbroken !!!"));
    EXPECT_FALSE(log.at(1).isEmpty()) << "the reader's message";
    EXPECT_EQ(log.at(2), QStringLiteral("FOUT : bij Openen Microsoft Excel 97/2000"));
    EXPECT_FALSE(w->BTNstap2->isEnabled());
    EXPECT_TRUE(w->BTNstap1->isEnabled());
}

// Hostile workbooks (archives that inflate to gigabytes, a sheet of 100 MB or of endless
// rows, a cut archive) and a workbook of formulas: each hostile one ends step 1 with the
// reader's reason and no step 2, so no import file is made; formulas read as their stored
// results.
TEST_F(SpreadsheetImport, HostileWorkbooksEndStep1AndMakeNoImportFile)
{
    // Counted beforehand, as the demo dossier may already have import files; only the difference
    // matters.
    const QString files = value(QStringLiteral("SELECT COUNT(*) FROM ksbimp"));
    auto *w = open("A");
    // Set once for all cases: the loop changes only the file name, so the same window has to cope
    // with one failure after another.
    w->EDoms->setText(QStringLiteral("Van buiten"));
    for (const auto &c : ksb::office::test::hostileWorkbooks(dir.path())) {
        SCOPED_TRACE(c.name);
        w->EDfname->setText(c.path);
        EXPECT_FALSE(w->Stap1());
        const QStringList log = w->LogLines();
        ASSERT_GE(log.size(), 3);
        EXPECT_EQ(log.at(0), QStringLiteral("Importeren onderbroken !!!"));
        EXPECT_FALSE(log.at(1).isEmpty());
        // Not every case names a reason; without one, any message that is not empty will do.
        if (c.reason)
            EXPECT_TRUE(log.at(1).contains(QLatin1String(c.reason))) << log.at(1).toStdString();
        EXPECT_FALSE(w->BTNstap2->isEnabled());
    }
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ksbimp")), files);

    const QString path = dir.filePath(QStringLiteral("formules.xlsx"));
    lxw_workbook *wb = workbook_new(path.toLocal8Bit().constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Aankopen");
    // This sheet has no heading row, its document is in row 1, so the start row is set to 1 below.
    worksheet_write_string(ws, 0, 0, "X-200", nullptr);
    worksheet_write_formula_num(ws, 0, 8, "=100*1.21", nullptr, 121);
    // The stored 21 differs on purpose from what NOW() would give: a reader that calculated the
    // formula would return a date number instead.
    worksheet_write_formula_num(ws, 0, 9, "=NOW()", nullptr, 21);
    worksheet_write_formula(ws, 0, 19, "=A1&\"-naam\"", nullptr);
    workbook_close(wb);
    w->EDfname->setText(path);
    w->EDstartrij->setValue(1);
    ASSERT_TRUE(w->Stap1()) << w->LogLines().join(u'\n').toStdString();
    EXPECT_EQ(w->CDSdoca.RecordCount(), 1);
    EXPECT_EQ(w->CDSdoca.FieldByName(QStringLiteral("totaal")).AsFloat(), 121);
    EXPECT_EQ(w->CDSdoca.FieldByName(QStringLiteral("btw")).AsFloat(), 21) << "stored, not calculated";
}

// Tests the cell conversions directly, without a window. Both return 0 for a text they cannot use
// and for an empty cell, so only the flag tells a failure from an empty cell.
TEST_F(SpreadsheetImport, AnOlderWorkbooksDateTextIsADate)
{
    bool converted = false;
    EXPECT_EQ(ksb::office::cellDate(QStringLiteral("2025-03-14"), &converted),
              ksb::rtl::dateToDateTime(QDate(2025, 3, 14)));
    EXPECT_TRUE(converted);
    EXPECT_EQ(ksb::office::cellDate(QStringLiteral("14 maart"), &converted), 0);
    EXPECT_FALSE(converted);
    EXPECT_EQ(ksb::office::cellNumber(QString(), &converted), 0);
    EXPECT_TRUE(converted) << "an empty cell is no failure";
}

// Runs the whole path from the list's button through both steps to the server's tables. The answer
// for the dialog is registered before the click that opens it, because the dialog is handled while
// that click is still running.
TEST_F(SpreadsheetImport, Step2SendsTheTableAndTheListShowsTheNewFile)
{
    auto *listWindow = openList("A");
    Presenter::instance().answer(QStringLiteral("IMP1001Form"), [this](QDialog &d) {
        // The cast is unchecked and relies on the name IMP1001Form belonging to this window class.
        auto &w = static_cast<TIMP1001Form &>(d);
        w.EDfname->setText(purchaseWorkbook());
        w.EDoms->setText(QStringLiteral("Aankopen uit het kassasysteem"));
        w.MEMOcomm->setPlainText(QStringLiteral("regel 1\nregel 2"));
        w.BTNstap1->click();
        // The fixture closes message boxes with result 1; for step 2 the button BTNja is pressed
        // instead, so this must be registered before the click.
        Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
        w.BTNstap2->click();
    });
    listWindow->BTNImpExcell->click();
    // Read without searching: the list has to stand on the new file once the dialog is closed.
    EXPECT_EQ(listWindow->CDSh.FieldByName(QStringLiteral("oms")).AsString(),
              QStringLiteral("Aankopen uit het kassasysteem"));
    EXPECT_EQ(listWindow->CDSh.FieldByName(QStringLiteral("eigenaar")).AsString(), QStringLiteral("demo"));
    const QString impnr = listWindow->CDSh.FieldByName(QStringLiteral("impnr")).AsString();
    // The line break in the comment must survive the trip to the server.
    EXPECT_EQ(value(QStringLiteral("SELECT comm FROM ksbimp WHERE dossierid = 1 AND soortdoc = 'A' AND impnr = ?"), {impnr}),
              QStringLiteral("regel 1\nregel 2"));
    // One row for each document in the workbook, X-100 and X-101.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ksbimpdoc WHERE dossierid = 1 AND soortdoc = 'A' AND impnr = ?"),
                    {impnr}),
              QStringLiteral("2"));
}

// A sales sheet of one invoice with bases at 21, 6 and 0 % on one revenue account: the
// import books each base on its grid, and the review of the file says so.
TEST_F(SpreadsheetImport, SalesBasesAtThreeRatesAreBookedOnTheirGridsAndReviewed)
{
    const auto [path, wb, ws] = sheetWithDocument("verkopen.xlsx", "VERK", "R-300", 3);
    // The amounts add up: bases 30 + 50 + 100 = 180, VAT 0 + 3 + 21 = 24, together 204.
    worksheet_write_number(ws, 1, 8, 204, nullptr);   // I: total
    worksheet_write_number(ws, 1, 9, 24, nullptr);    // J: VAT
    worksheet_write_number(ws, 1, 12, 30, nullptr);   // M: base 00
    worksheet_write_number(ws, 1, 13, 50, nullptr);   // N: base 01
    worksheet_write_number(ws, 1, 15, 100, nullptr);  // P: base 03
    worksheet_write_string(ws, 1, 32, "700000", nullptr); // AG: account 1
    // One amount for the three bases together, so the split over the grids has to come from the
    // bases.
    worksheet_write_number(ws, 1, 33, 180, nullptr);  // AH: its amount
    workbook_close(wb);

    auto *listWindow = openList("V");
    // A structured binding cannot be captured by name in C++17, hence the copy into `file`.
    Presenter::instance().answer(QStringLiteral("IMP1001Form"), [file = path](QDialog &dialog) {
        auto &w = static_cast<TIMP1001Form &>(dialog);
        w.EDfname->setText(file);
        w.EDoms->setText(QStringLiteral("Verkopen aan drie tarieven"));
        w.BTNstap1->click();
        Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
        w.BTNstap2->click();
    });
    listWindow->BTNImpExcell->click();
    // Finds the file by its description, which therefore has to be the text entered in the dialog.
    const QString impnr = value(QStringLiteral("SELECT impnr FROM ksbimp WHERE dossierid = 1 AND soortdoc = 'V' AND oms = "
                                               "'Verkopen aan drie tarieven'"));
    ASSERT_FALSE(impnr.isEmpty());
    // The inner query sums the bookings per grid for the documents of this import file; the outer
    // one joins them into a single text. ROUND returns a real number, so 30 appears as 30.0. The
    // VAT of 24 is expected on grid 54.
    EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(rooster || '=' || bdoc, ' ') FROM (SELECT g.rooster, ROUND(SUM(g.bdoc), "
                                   "2) AS bdoc FROM doc_grids g JOIN ksbimpdoc i ON i.dossierid = g.dossierid AND i.bjnr = "
                                   "g.bjnr AND i.soortdoc = g.soortdoc AND i.dagb = g.dagb AND i.volgnr = g.volgnr WHERE "
                                   "i.dossierid = 1 AND i.soortdoc = 'V' AND i.impnr = ? GROUP BY g.rooster ORDER BY "
                                   "g.rooster)"),
                    {impnr}),
              QStringLiteral("00=30.0 01=50.0 03=100.0 54=24.0"));

    // A local window, so it is gone before TearDown takes the data module away.
    TIMP1010Form review(dm.get(), nullptr);
    ASSERT_TRUE(review.OpenIMP(QStringLiteral("V"), QStringLiteral("Verkopen aan drie tarieven"), impnr.toInt()));
    review.show();
    ASSERT_EQ(review.CDSh.RecordCount(), 1);
    // Column 12 of the only row holds the text that lists each base with its grid and account.
    const QString shown = review.GRIDh->model()->index(0, 12).data().toString();
    for (const char *line : {"Rooster 00: 30.00 (700000)", "Rooster 01: 50.00 (700000)", "Rooster 03: 100.00 (700000)"})
        EXPECT_TRUE(shown.contains(QLatin1String(line))) << shown.toStdString();
    EXPECT_EQ(review.LBLstatus3->text(), QStringLiteral("1/1"));
    screenshot(&review, "import-review-grids");
}
