// The openings window against the stand-in: the demo totals per kind and state, a
// workbook checked with errors and warnings and a clean one imported and booked, the
// template written and opened under its installed name, refusals shown, and the
// VAT-listing figures imported in two forms that add up per number and checked.
#include "SettingsFixture.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "DateTime.h"
#include "KSB9220.h"
#include "KSB9220b.h"
#include "KSB9220c.h"
#include "OpeningsTemplate.h"
#include "Presenter.h"
#include "QV5Controls.h"
#include "XlsxReader.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>

#include <xlsxwriter.h>

#include <variant>

using ksb::ui::Presenter;
using namespace ClientVar;

namespace {

// Stands in for the desktop's file opener and records the URLs it is handed. It must be a QObject
// with a slot, because QDesktopServices calls the handler by its name, which is also why the moc
// output is included at the end.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

using Cell = std::variant<std::monostate, QString, double>;

// A workbook with one sheet of rows from row 1; a double in a date column (H, I) is
// written as a date cell.
void writeBook(const QString &path, const QList<QList<Cell>> &rows)
{
    // The workbook owns the sheet and the format, and closing it frees them, so none may be used
    // after the close. File names go in the local encoding, cell texts in UTF-8.
    lxw_workbook *book = workbook_new(path.toLocal8Bit().constData());
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    lxw_format *date = workbook_add_format(book);
    format_set_num_format(date, "d/mm/yyyy");
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) {
            // An empty Cell matches neither branch and writes nothing, so the cell is absent from
            // the sheet, not an empty text.
            const Cell &cell = rows[r][c];
            if (const auto *t = std::get_if<QString>(&cell))
                worksheet_write_string(sheet, r, c, t->toUtf8().constData(), nullptr);
            else if (const auto *d = std::get_if<double>(&cell))
                worksheet_write_number(sheet, r, c, *d, (c == 7 || c == 8) ? date : nullptr);
        }
    // The file is written on closing, so a bad path shows up here. ASSERT leaves this helper, not
    // the test that called it.
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
}


// Dates are day numbers, so kDay + 30 in a row is 14 January 2021.
const double kDay = ksb::rtl::dateToDateTime(QDate(2020, 12, 15));

// One opening row A-Q: a customer's sale of 121 (100 + 21) to the first demo customer.
QList<Cell> saleRow(const QString &naam, const QString &btwnr)
{
    // Index 0 is column A, so tests change a row by position: 2 is the kind (C), 6 the F/C mark
    // (G), 7 the document date (H), 9 the total (J). J must equal M + N, here 121 = 100 + 21.
    return {naam, btwnr, S("V"), S("VERK"), S("250900"), Cell{}, S("F"), kDay, kDay + 30, 121.0, S("EUR"), 1.0, 100.0,
            21.0, S("REF"), Cell{}, S("Opening")};
}

// Adds a known customer and short helpers for reading the totals and the report and for agreeing
// to a question. The import dialogs open from the openings window, so their scripts are queued
// before the button is clicked.
class OpeningsWindow : public SettingsFixture {
protected:
    // The rows find their customer by this number or this name, so both are fixed on one demo
    // address, the customer with the lowest klnr.
    void SetUp() override
    {
        SettingsFixture::SetUp();
        // The first demo customer with a valid Belgian number and a name the rows use.
        sql(S("UPDATE dosadr SET btwnr = 'BE0400000086', naam1 = 'Alfa NV' WHERE dossierid = 1 AND kl = 'K' AND "
              "klnr = (SELECT MIN(klnr) FROM dosadr WHERE dossierid = 1 AND kl = 'K')"));
    }
    QString path(const char *name) { return tmp.filePath(QLatin1String(name)); }
    static QString text(TTMSFNCEdit *e) { return e->text(); }
    static QStringList report(QPlainTextEdit *memo) { return memo->toPlainText().split(QLatin1Char('\n')); }
    // Queues the answer ahead of the click that raises the question; a second answer queued for
    // the same form serves the next box.
    void yes() { Presenter::instance().answer(S("MessageBoxForm"), Presenter::pressButton(S("BTNja"))); }
};

TEST_F(OpeningsWindow, ShowsTheTotalsOfEachKindAndState)
{
    // The work date is read when the window is built, so it is set first; a date in 2024 gives the
    // year before, 2023.
    WerkDatum = ksb::rtl::dateToDateTime(QDate(2024, 5, 1));
    TKSB9220Form w(dm.get(), nullptr);
    EXPECT_EQ(w.SBjaar->value(), 2023);
    EXPECT_EQ(w.CurrKL, S("K"));
    // The balance is shown on the larger side: 1210 debit less 121 credit leaves 1089 debit and 0
    // credit.
    const QStringList provisional = {text(w.EDtotdbv), text(w.EDtotcrv), text(w.EDsaldbv), text(w.EDsalcrv)};
    EXPECT_EQ(provisional, QStringList({S("1 210.00"), S("121.00"), S("1 089.00"), S("0.00")}));
    EXPECT_EQ(text(w.EDtotdbd), S("605.00"));
    // Changing the kind recalculates the totals at once. For suppliers the 242 stands on the
    // credit side, so the debit balance stays 0.
    w.CBkl->setCurrentIndex(1);
    EXPECT_EQ(w.CurrKL, S("L"));
    const QStringList suppliers = {text(w.EDtotdbv), text(w.EDsalcrv), text(w.EDtotcrd), text(w.EDsalcrd),
                                   text(w.EDsaldbd)};
    EXPECT_EQ(suppliers, QStringList({S("0.00"), S("0.00"), S("242.00"), S("242.00"), S("0.00")}));
}

TEST_F(OpeningsWindow, ACheckReportsEveryFaultOfARowNewestFirst)
{
    const QString file = path("fouten.xlsx");
    QList<Cell> noTotal = saleRow(S("Alfa NV"), S("BE0400.000.086"));
    noTotal[9] = 121.5; // J is not M + N
    QList<Cell> supplierKind = saleRow(S("Niemand BV"), S("BE0123.456.749"));
    // One row gives two errors, one for its kind and one for the unknown address, but none for the
    // X, as the F/C rule is not applied to an invalid kind.
    supplierKind[2] = S("A"); // no kind of a customer, and then no F/C rule
    supplierKind[6] = S("X");
    QList<Cell> late = saleRow(S("Alfa NV"), S("BE0400.000.086"));
    late[7] = ksb::rtl::dateToDateTime(QDate::currentDate().addYears(1)); // in a year of the system
    // Reading stops at the empty row: the last row has an unknown name, yet no error for it
    // appears in the report.
    writeBook(file, {{S("Naam")}, noTotal, supplierKind, late, {Cell{}}, saleRow(S("Na de lege rij"), S(""))});

    TKSB9220bForm d(dm.get(), nullptr);
    d.StelIn(S("K"));
    EXPECT_FALSE(d.BTNstap1->isEnabled());
    d.EDfname->setText(file);
    ASSERT_TRUE(d.BTNstap1->isEnabled());
    d.BTNstap1->click();
    EXPECT_FALSE(d.BTNstap2->isEnabled());
    // New lines go on top of the memo, so the list below reads backwards in time: rows first, then
    // addresses, then the result. The three errors are the total, the kind and the address.
    const QStringList lines = report(d.MEMOr);
    const QStringList expected = {
        S("Resultaat : Controle Foutief, u kunt dit bestand NIET importeren"),
        S("Aantal Waarschuwingen : 1"),
        S("Aantal Fouten : 3"),
        S("Aantal Waarschuwingen : 1"),
        S("Einde Stap 1 : Controleren Importbestand"),
        S("FOUT : Adres niet gevonden : Niemand BV BE0123.456.749"),
        S("Controle Adressen ... dit kan enige tijd duren...."),
        S("WAARSCHUWING : Documentdatum op lijn 4 valt in een Quarnel5 boekjaar"),
        S("FOUT : Ongeldig documentsoort op lijn 3"),
        S("Verschil  : 0.50"),
        S("Totaal Btw  : 21.00"),
        S("Totaal Excl : 100.00"),
        S("Totaal Incl : 121.50"),
        S("FOUT : Totaal Exclusief + BTW <> Totaal op lijn 2"),
    };
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(lines.mid(0, expected.size()), expected);
    // The oldest lines are at the bottom, with the opening of the workbook last.
    EXPECT_EQ(lines.mid(lines.size() - 2), QStringList({S("Openen Excel-bestand"), S("Excel-bestand succesvol geopend...")}));

    // A damaged workbook stops the check with the reader's own message.
    const QString broken = path("kapot.xlsx");
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The bytes start with a zip signature, as an xlsx file does, but no archive follows, so
    // opening fails in the reader.
    f.write("PK\x03\x04 geen werkmap");
    f.close();
    d.EDfname->setText(broken);
    d.BTNstap1->click();
    const QStringList failed = report(d.MEMOr);
    // Four lines in all show that the memo was cleared of the previous check. The reader's own
    // text, at index 2, is only required not to be blank.
    ASSERT_EQ(failed.size(), 4);
    EXPECT_EQ(failed[1], S("FOUT : bij Openen Microsoft Excel 97/2000"));
    EXPECT_FALSE(failed[2].trimmed().isEmpty());
    EXPECT_EQ(failed[3], S("Controle onderbroken !!!"));
}

TEST_F(OpeningsWindow, ACleanWorkbookIsImportedAsCheckedAndBooked)
{
    const QString file = path("goed.xlsx");
    // Without a VAT number the customer is found by name.
    QList<Cell> byName = saleRow(S("Alfa NV"), S(""));
    byName[2] = S("D"); // a miscellaneous row needs no F/C
    byName[6] = Cell{};
    writeBook(file, {{S("Naam")}, saleRow(S("Alfa NV"), S("BE0400.000.086")), byName});

    TKSB9220Form w(dm.get(), nullptr);
    // Runs while the import dialog is open. The file dialog it opens in turn gets its answer from
    // inside this script, just before the click.
    Presenter::instance().answer(S("KSB9220bForm"), [&](QDialog &dlg) {
        auto &d = static_cast<TKSB9220bForm &>(dlg);
        EXPECT_EQ(d.CurrKL, S("K"));
        Presenter::instance().answer(S("OpenDialog"), Presenter::chooseFile(file));
        d.BRNopenen->click();
        d.BTNstap1->click();
        // ASSERT leaves the lambda alone, not the test, and shows the report to explain why step 2
        // is still disabled.
        ASSERT_TRUE(d.BTNstap2->isEnabled()) << d.MEMOr->toPlainText().toStdString();
        EXPECT_EQ(report(d.MEMOr).first(), S("Resultaat : Controle OK, u kunt dit bestand importeren"));
        // The file changes after the check: step 2 sends the rows that were checked.
        writeBook(file, {{S("Naam")}, saleRow(S("Iemand anders"), S("BE0123.456.749"))});
        d.BTNstap2->click();
        EXPECT_EQ(report(d.MEMOr).first(), S("Resultaat : importeren succesvol"));
        // Again, keeping the earlier ones: every row is sent once more.
        d.RBbehouden->setChecked(true);
        d.BTNstap2->click();
        // Closes the modal dialog, so that the click that opened it returns and the window's
        // totals can be read.
        d.reject();
    });
    w.BTNimporteren->click();
    // Two rows sent twice are four openings of 121, together 484. Both kinds of row count on the
    // debit side.
    EXPECT_EQ(text(w.EDtotdbv), S("484.00")); // the demo's replaced, then two rows twice
    // The count includes the two rows of kind D, so soort in this table is not the kind from
    // column C.
    EXPECT_EQ(column(S("SELECT COUNT(*) FROM ksbopen WHERE kl = 'K' AND soort = 'V' AND naam = 'Alfa NV'")),
              QStringList{S("4")});

    yes();
    w.BTNverwerken1->click();
    // Booking moves the provisional amount to the definitive side. That side shows exactly 484, so
    // the demo's 605 is no longer in it.
    EXPECT_EQ(text(w.EDtotdbv), S("0.00"));
    EXPECT_EQ(text(w.EDtotdbd), S("484.00"));
}

TEST_F(OpeningsWindow, TheTemplateOpensUnderItsInstalledName)
{
    OpenedUrls spy;
    // The handler holds for the whole process and points at a local object, so it is removed again
    // before spy goes out of scope.
    QDesktopServices::setUrlHandler(S("file"), &spy, "open");
    TKSB9220Form w(dm.get(), nullptr);
    w.BTNingave->click();
    QDesktopServices::unsetUrlHandler(S("file"));
    const QString file = ParFolder + S("KSB_Openingen_XLSProfile.xlsx");
    ASSERT_EQ(spy.urls.size(), 1);
    EXPECT_EQ(spy.urls[0].toLocalFile(), file);
    EXPECT_TRUE(w.ExcelOpen);
    EXPECT_EQ(w.MEMOov->toPlainText(), S("Openen Excel-bestand\nExcel-bestand succesvol geopend..."));
    // Reading the file back shows that it is a real workbook, whose headings J and M agree with
    // the columns the check adds up.
    ksb::office::XlsxReader template_(file);
    EXPECT_EQ(template_.cell(1, S("J")), S("Totaal Incl. BTW"));
    EXPECT_EQ(template_.cell(1, S("M")), S("Totaal Excl. BTW"));
    EXPECT_EQ(template_.cell(1, S("Q")), S("Commentaar"));
}

TEST_F(OpeningsWindow, RefusedChangesAreShownAndACancelledChoiceRemovesNothing)
{
    TKSB9220Form w(dm.get(), nullptr);
    yes();
    // Agreeing to the question is not enough: the choice that follows is cancelled, and the
    // provisional total stays as it was.
    Presenter::instance().answer(S("EditParamsForm"), Presenter::cancel());
    w.CornerButton2->click();
    EXPECT_EQ(text(w.EDtotdbv), S("1 210.00"));

    // Lowered after the window was opened, so the button still works and the refusal comes back as
    // a message.
    setLevel(1);
    takeMessages();
    yes();
    // The second answer in the queue: the first agrees to the question, this one closes the box
    // with the refusal.
    Presenter::instance().answer(S("MessageBoxForm"), [](QDialog &d) { d.done(1); });
    w.CornerButton3->click();
    const QStringList shown = takeMessages();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[1].contains(S("Defintief geboekte openingen konden niet worden verwijderd")));
    EXPECT_TRUE(shown[1].contains(S("onvoldoende rechten")));
    EXPECT_EQ(text(w.EDtotdbd), S("605.00"));
}

TEST_F(OpeningsWindow, ListingFiguresInTwoFormsAddUpPerNumber)
{
    const QString file = path("listing.xlsx");
    // These sheets have no heading row; the columns are number, turnover and VAT. The third number
    // has dots, unlike the first two.
    writeBook(file, {{S("0400000086"), 1000.0, 210.0}, {S("0123456749"), 50.0, 10.5}, {S("0400.000.086"), 1.0, 1.0}});

    TKSB9220Form w(dm.get(), nullptr);
    w.LB->setCurrentRow(1);
    // The year chosen here goes with the import: it appears in the dialog's title and in the
    // stored rows.
    w.SBjaar->setValue(2022);
    Presenter::instance().answer(S("KSB9220cForm"), [&](QDialog &dlg) {
        auto &d = static_cast<TKSB9220cForm &>(dlg);
        EXPECT_TRUE(d.windowTitle().endsWith(S(" - Klanten 2022")));
        d.EDfname->setText(file);
        d.CBformaat->setCurrentIndex(3); // the third row is in another form: garbled
        d.BTNstap1->click();
        EXPECT_FALSE(d.BTNstap2->isEnabled());
        EXPECT_TRUE(d.MEMOr->toPlainText().contains(S("FOUT : Ongeldig BTW-nummer op rij 3")));
        // The same three numbers written in one form (the workbook changed since the last check).
        writeBook(file, {{S("BE0400000086"), 1000.0, 210.0}, {S("BE0123456749"), 50.0, 10.5}, {S("BE0400000086"), 1.0, 1.0}});
        // Form 1 is BE with ten digits and no dots. The check reads the rewritten file again,
        // since a failed check leaves nothing to import.
        d.CBformaat->setCurrentIndex(1);
        d.BTNstap1->click();
        ASSERT_TRUE(d.BTNstap2->isEnabled()) << d.MEMOr->toPlainText().toStdString();
        // Three rows give two records: the first and third share a number and become 1001 turnover
        // and 211 VAT.
        EXPECT_EQ(d.CDSi.RecordCount(), 2);
        d.BTNstap2->click();
        EXPECT_TRUE(d.MEMOr->toPlainText().endsWith(S("Resultaat : Importeren succesvol")));
        d.reject();
    });
    w.BTNbtwlimport->click();
    EXPECT_EQ(w.GRIDh->model()->rowCount(), 2);
    // The totals cover both numbers: 1001 + 50 = 1051 and 211 + 10.5 = 221.5.
    EXPECT_EQ(text(w.EDtotomzet), S("1 051.00"));
    EXPECT_EQ(text(w.EDtotbtw), S("221.50"));
    // The number is stored in the dotted form whatever form the file used, so the query must use
    // that form too.
    EXPECT_EQ(column(S("SELECT omzet FROM ksbimpbtwl WHERE jaar = 2022 AND btwnr = 'BE0400.000.086'")),
              QStringList{S("1001")});

    // The check names the number of no customer.
    Presenter::instance().answer(S("EditParamsForm"), [](QDialog &d) {
        auto *memo = d.findChild<QPlainTextEdit *>();
        ASSERT_NE(memo, nullptr);
        // The other number is not reported because SetUp gave it to a customer, there without
        // dots.
        EXPECT_EQ(memo->toPlainText(), S("1 Fout(en)\nBE0123.456.749"));
        d.reject();
    });
    w.BTNbtwlcontrole->click();

    yes();
    w.BTNbtwldelete->click();
    EXPECT_EQ(w.GRIDh->model()->rowCount(), 0);
}

// The second argument is the position in the format box: 0 is BE with dots, 1 BE without dots, 2
// dots without BE, 3 bare digits. Each comes out in form 0.
TEST(OpeningsNumbers, TheFourFormsOfAVatNumber)
{
    EXPECT_EQ(TKSB9220cForm::Normalised(S("BE0400.000.086"), 0), S("BE0400.000.086"));
    EXPECT_EQ(TKSB9220cForm::Normalised(S("BE0400000086"), 1), S("BE0400.000.086"));
    EXPECT_EQ(TKSB9220cForm::Normalised(S("0400.000.086"), 2), S("BE0400.000.086"));
    EXPECT_EQ(TKSB9220cForm::Normalised(S("0400000086"), 3), S("BE0400.000.086"));
    // Digits are cut from the left as four, three and the rest, so nine digits give 4000, 000 and
    // 86. No zero is put back in front.
    EXPECT_EQ(TKSB9220cForm::Normalised(S("400000086"), 3), S("BE4000.000.86")); // its leading zero lost
}

} // namespace

#include "OpeningsWindowTest.moc"
