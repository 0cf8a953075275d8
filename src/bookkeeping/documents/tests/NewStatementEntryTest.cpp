// The new statement and new miscellaneous entry dialogs against the stand-in with the demo
// dossier: the proposed number and balances, the date checks, the empty entry, the
// spreadsheet import and the review export import, and the journals browser's add for
// statements and entries.
#include "DemoDossierFixture.h"
#include "KSB0000.h"
#include "KSB0201.h"
#include "KSB0202.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "DateTime.h"
#include "Format.h"
#include "KSB500Objects.h"
#include "Presenter.h"
#include "QV5Controls.h"
#include "QVCalendar.h"

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace ClientVar;
using ksb::ui::Presenter;

namespace {

// Builds a date in the running calendar year, so that the fixed months and days in the tests move
// along with the clock. cwLine writes the same year into the export file, which is why an imported
// "03/15" can be compared with day(3, 15).
TDateTime day(int month, int d)
{
    return ksb::rtl::dateToDateTime(QDate(QDate::currentDate().year(), month, d));
}

// Widens the demo fixture with what both dialogs need: an open active period, a known work date,
// the default currency and its amount format. The helpers read the database back as slash-joined
// text, so a whole document can be compared in one expectation.
class NewDocuments : public DemoDossierFixture {
protected:
    void setClientState() override
    {
        DemoDossierFixture::setClientState();
        // The active period covers the whole book year, so day(3, 10) passes the date check in the
        // tests that are about something else. StatementDateChecks narrows it again for itself.
        AktPerVanDatum = BJVanDatum;
        AktPerTotDatum = BJTotDatum;
        // The work date starts on 1 March while entryDialog passes 10 March. The difference is
        // what lets a test see whether making a document moved the work date or left it alone.
        WerkDatum = StartWerkDatum = day(3, 1);
    }
    void readParameters() override
    {
        DemoDossierFixture::readParameters();
        DefaultMunt = QStringLiteral("EUR");
        DefaultMuntSymbool = QStringLiteral("EUR");
        // Comes after the base call because MakeFormatB takes DefaultDec as it stands at that
        // moment.
        FormatB = MakeFormatB(DefaultDec);
    }
    void TearDown() override
    {
        // The browser test installs a callback that holds a reference to one of its local
        // variables. It is cleared here so that no later test can call into a variable that is
        // gone.
        TDMForm::DocumentWindows().BrowseFinancieelDivers = nullptr;
        DemoDossierFixture::TearDown();
    }

    // Binds the values by position, in the order of the question marks. A failing ASSERT inside a
    // helper returns from the helper alone: the test is marked as failed but runs on after the
    // call.
    void sql(const QString &statement, const QVariantList &values = {})
    {
        QSqlQuery q(db());
        q.prepare(statement);
        for (const QVariant &v : values)
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << statement.toStdString();
    }
    // Gives one "doc/status/comm" text per header, for example "00000004/1/Herklassering"; status
    // 1 is provisional and 2 is booked. The order is by volgnr and not by doc. The demo has three
    // entries in DIV, so index 3 and mid(3) give what a test added.
    QStringList docs(const QString &dagb)
    {
        return column(QStringLiteral("SELECT doc || '/' || status || '/' || comm FROM doc_headers WHERE dossierid = 1 "
                                     "AND bjnr = 1 AND dagb = ? ORDER BY volgnr"),
                      {dagb});
    }
    // Lines carry volgnr but not doc, hence the join to the header. Amounts are printed with two
    // decimals so that the text does not depend on how the database writes a real number. COALESCE
    // is needed because joining NULL to a text makes the whole text NULL, and a line without a
    // comment would lose its account and amounts too.
    QStringList linesOf(const QString &dagb, const QString &doc)
    {
        return column(QStringLiteral("SELECT l.brs || '/' || printf('%.2f', l.db) || '/' || printf('%.2f', l.cr) || '/' || "
                                     "COALESCE(l.comm, '') FROM doc_lines l JOIN doc_headers h ON h.dossierid = l.dossierid "
                                     "AND h.bjnr = l.bjnr AND h.soortdoc = l.soortdoc AND h.dagb = l.dagb AND h.volgnr = "
                                     "l.volgnr WHERE h.dossierid = 1 AND h.dagb = ? AND h.doc = ? ORDER BY l.lynnr2"),
                      {dagb, doc});
    }
    // Splitting an empty text still gives one empty element, so calling last() on the result is
    // valid even when the dialog logged nothing.
    QStringList log(const TKSB0202Form &d) { return d.MEMOerr->toPlainText().split(u'\n'); }

    // Runs a dialog modally as the user would, with the script acting once it is up.
    static int run(QDialog &dialog, const std::function<void()> &script)
    {
        // Scripted mode is off while the dialog runs in its own event loop and goes back on before
        // the result is returned, so the rest of the test finds the presenter as it was.
        Presenter::instance().setScripted(false);
        // The timer is set before exec() but fires once the event loop of exec() is running, which
        // is when the dialog is up. With the dialog as context object, the call lapses if the
        // dialog is destroyed first.
        QTimer::singleShot(0, &dialog, [&dialog, script] {
            // Keys go to the focused field of the active window, as they do for a user.
            dialog.activateWindow();
            // EXPECT and not ASSERT: an early return here would skip the closing step below, and
            // exec() would wait for a user who is not there.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            // If the script leaves the dialog open, it is closed with 99. A result of 99 therefore
            // means that no key or button closed the dialog, and 1 is QDialog::Accepted, so the
            // dialog confirmed itself.
            script();
            if (dialog.isVisible())
                dialog.done(99);
        });
        const int result = dialog.exec();
        Presenter::instance().setScripted(true);
        return result;
    }

    // Opens the entry dialog for a journal, dated 10 March in euros, without showing it. Tests
    // either call Boeken() on it directly or hand it to run() when keys, clicks or the dialog
    // result matter.
    std::unique_ptr<TKSB0202Form> entryDialog(const QString &dagb = QStringLiteral("DIV"))
    {
        auto d = std::make_unique<TKSB0202Form>(dm.get());
        d->StelIn(dagb, QString(), QString(), QStringLiteral("EUR"), 2, day(3, 10));
        return d;
    }
};

// ---- new statement ----

TEST_F(NewDocuments, StatementProposesTheNextNumberAndBeginBalance)
{
    // A second bank journal without any document, to show what is proposed when there is no
    // previous statement: number 1 and begin balance 0.00.
    sql(QStringLiteral("INSERT INTO dagboeken (dossierid, bjnr, dagb, soortdoc, oms, brs) VALUES (1, 1, 'BANK2', 'F', "
                       "'Tweede bank', '551000')"));
    // The bank journal's last statement: its number and end balance.
    const QStringList last = column(QStringLiteral("SELECT volgnr || '/' || es FROM doc_headers WHERE dossierid = 1 AND "
                                                   "bjnr = 1 AND dagb = 'BANK' ORDER BY volgnr DESC LIMIT 1"));
    ASSERT_EQ(last.size(), 1);
    // The query joined number and end balance with a slash: section 0 to 0 is the number, and
    // everything from section 1 on is the balance.
    const int lastNumber = last.first().section(u'/', 0, 0).toInt();
    const QString lastEnd = last.first().section(u'/', 1);
    // The value -1 in lastEs marks "leave the database alone", so a case with a real end balance
    // of -1 cannot be written in this table.
    struct Case {
        const char *name, *dagb, *brs;
        double lastEs; // -1: as the demo has it
        int number;
        QString bs;
    } cases[] = {
        {"first statement of a journal", "BANK2", "551000", -1, 1, QStringLiteral("0.00")},
        {"after the last statement", "BANK", "550000", -1, lastNumber + 1,
         ksb::rtl::FormatFloat(QStringLiteral("#,##0.00"), lastEnd.toDouble())},
        {"half a cent rounds up, thousands apart as amounts read", "BANK", "550000", 1234.565, lastNumber + 1,
         QStringLiteral("1 234.57")},
        {"a negative balance", "BANK", "550000", -1234567.5, lastNumber + 1, QStringLiteral("-1 234 567.50")},
    };
    // The order of the cases matters. An UPDATE made for one case stays in the database for the
    // next, so the cases that expect the demo's own balance come before those that overwrite it.
    // With 1234.565 as the last end balance, the next statement must open with "1 234.57".
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.lastEs != -1)
            sql(QStringLiteral("UPDATE doc_headers SET es = ? WHERE dossierid = 1 AND dagb = 'BANK' AND volgnr = ?"),
                {c.lastEs, lastNumber});
        TKSB0201Form d(dm.get());
        d.StelIn(QLatin1String(c.dagb), QString(), QLatin1String(c.brs), QStringLiteral("EUR"), 2, day(3, 10));
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Toevoegen Financieel uittreksel ") + QLatin1String(c.dagb));
        // The dialog proposes the last volgnr of the journal plus one, without leading zeros; the
        // zeros up to eight digits appear in the stored doc.
        EXPECT_EQ(d.EDfin_doc->text(), QString::number(c.number));
        EXPECT_EQ(d.EDfin_bs->text(), c.bs);
        EXPECT_EQ(d.EDfin_es->text(), QStringLiteral("0.00")) << "the end balance is never proposed";
        EXPECT_EQ(d.EDfin_koers->text(), QStringLiteral("1.00000000"));
        EXPECT_FALSE(d.EDfin_koers->isEnabled()) << "the default currency";
        EXPECT_TRUE(d.LBLfin_saldo->text().startsWith(QStringLiteral("(Saldo Grootboekrekening ") + QLatin1String(c.brs)
                                                      + QStringLiteral(" : ")))
            << d.LBLfin_saldo->text().toStdString();
        EXPECT_EQ(d.LBLfin_saldo->toolTip(),
                  QStringLiteral("Saldo over de voorlopig en definitief geboekte documenten van het boekjaar"))
            << "the balance says what it counts";
        EXPECT_TRUE(d.BTNok->isEnabled());
    }
    // Proposing a number and balance must not bring up a message in any of the four cases.
    EXPECT_TRUE(messages().isEmpty());

    // The bank journal in dollars: the day's rate, open to change, and the currency beside
    // both balances; the ledger balance stays in the default currency.
    TKSB0201Form d(dm.get());
    d.StelIn(QStringLiteral("USD"), QString(), QStringLiteral("551000"), QStringLiteral("USD"), 2, day(3, 10));
    EXPECT_EQ(d.EDfin_koers->text(), QStringLiteral("1.08000000"));
    EXPECT_TRUE(d.EDfin_koers->isEnabled());
    EXPECT_EQ(d.LBLfin_mu1->text(), QStringLiteral("USD"));
    EXPECT_EQ(d.LBLfin_mu2->text(), QStringLiteral("USD"));
    EXPECT_EQ(d.EDfin_doc->text(), QStringLiteral("1"));
    EXPECT_TRUE(d.LBLfin_saldo->text().endsWith(QStringLiteral(" EUR)"))) << d.LBLfin_saldo->text().toStdString();
}

// The work date is kept inside the year; a date outside the active period cannot be
// confirmed, also when it is typed and the date field is left.
TEST_F(NewDocuments, StatementDateChecks)
{
    // The active period becomes March alone while the book year stays whole, so a date can be
    // inside the year and still be refused.
    AktPerVanDatum = day(3, 1);
    AktPerTotDatum = day(3, 31);
    {
        TKSB0201Form d(dm.get());
        // Two rules act one after the other. Forty days before the year is first pulled to the
        // first day of the year, and that day still lies before 1 March, so the period check
        // refuses it and the button goes off.
        d.StelIn(QStringLiteral("BANK"), QString(), QStringLiteral("550000"), QStringLiteral("EUR"), 2, BJVanDatum - 40);
        EXPECT_EQ(d.EDfin_bdatum->Date(), BJVanDatum) << "clamped to the first day of the year";
        EXPECT_EQ(d.LBLerr->text(), QStringLiteral("FOUT : Datum valt buiten de Aktieve periode !"));
        EXPECT_FALSE(d.BTNok->isEnabled());
        EXPECT_EQ(run(d, [&d] { QTest::keyClick(d.EDfin_bs, Qt::Key_F12); }), 99) << "F12 does nothing";

        TKSB0202Form e(dm.get());
        // The same two rules at the other end, in the other dialog: three days past the year
        // becomes its last day, which lies after 31 March.
        e.StelIn(QStringLiteral("DIV"), QString(), QString(), QStringLiteral("EUR"), 2, BJTotDatum + 3);
        EXPECT_EQ(e.EDbdatum->Date(), BJTotDatum) << "clamped to the last day of the year";
        EXPECT_EQ(e.MEMOerr->toPlainText(), QStringLiteral("FOUT : Datum valt buiten de Aktieve periode !"));
        EXPECT_FALSE(e.BTNboeken->isEnabled());
    }
    TKSB0201Form d(dm.get());
    d.StelIn(QStringLiteral("BANK"), QString(), QStringLiteral("550000"), QStringLiteral("EUR"), 2, day(3, 10));
    ASSERT_TRUE(d.BTNok->isEnabled());
    const QString beginBalance = d.EDfin_bs->text();
    QString errors;
    // Starts as true so that the expectation below fails if the script never gets as far as
    // reading the button.
    bool okAfterLeaving = true;
    const int result = run(d, [&] {
        d.EDfin_bdatum->MonthEdit()->setFocus();
        // The month is selected first so that the typed "05" replaces it. That turns 10 March into
        // 10 May, inside the year but outside the active period.
        d.EDfin_bdatum->MonthEdit()->selectAll();
        QTest::keyClicks(d.EDfin_bdatum->MonthEdit(), QStringLiteral("05"));
        d.EDfin_bs->setFocus(); // leaves the date
        // Error text and button are read right after the focus moves, before F12 is pressed, so
        // they show what leaving the date did and not what the key did.
        errors = d.LBLerr->text();
        okAfterLeaving = d.BTNok->isEnabled();
        QTest::keyClick(d.EDfin_bs, Qt::Key_F12);
    });
    EXPECT_EQ(d.EDfin_bdatum->Date(), day(5, 10));
    EXPECT_EQ(d.EDfin_bs->text(), beginBalance) << "leaving the date reads the rate again, the balance stays as shown";
    EXPECT_EQ(errors, QStringLiteral("FOUT : Datum valt buiten de Aktieve periode !"));
    EXPECT_FALSE(okAfterLeaving);
    EXPECT_EQ(result, 99) << "the date cannot be confirmed";
}

// ---- new miscellaneous entry ----

TEST_F(NewDocuments, EmptyEntryAndItsRefusal)
{
    auto d = entryDialog();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Toevoegen Diverse Journaalpost DIV"));
    // The demo's three entries make 4 the next number. The steps below go back to 3 to provoke a
    // clash and then return to 4.
    EXPECT_EQ(d->EDdoc->text(), QStringLiteral("4"));
    EXPECT_EQ(d->BTNboeken->text(), QStringLiteral("Boeken"));
    EXPECT_TRUE(d->TCimport->isHidden());

    // A number the journal already has: refused, and the work date stays.
    d->EDdoc->setText(QStringLiteral("3"));
    // Called directly instead of through run(), so scripted mode stays on while the refusal is
    // shown and its text can be read back.
    d->Boeken();
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Document kon niet worden toegevoegd "))) << shown[0].toStdString();
    EXPECT_EQ(WerkDatum, day(3, 1)) << "nothing was made";
    EXPECT_EQ(docs(QStringLiteral("DIV")).size(), 3);

    d->EDdoc->setText(QStringLiteral("4"));
    d->MEMOcomm->setPlainText(QStringLiteral("Herklassering"));
    // The same dialog goes on after the refusal: with a free number it must book without being
    // opened again, and F12 does the same as the button.
    EXPECT_EQ(run(*d, [&d] { QTest::keyClick(d->EDdoc, Qt::Key_F12); }), 1) << d->MEMOerr->toPlainText().toStdString() << messages().join(u'|').toStdString();
    // value(3) gives an empty text when there is no fourth document, so a missing entry shows up
    // as a failed comparison and not as an index out of range.
    EXPECT_EQ(docs(QStringLiteral("DIV")).value(3), QStringLiteral("00000004/1/Herklassering")) << "empty, provisional: ready for booking";
    EXPECT_TRUE(linesOf(QStringLiteral("DIV"), QStringLiteral("00000004")).isEmpty());
    // These four fields together are the key of the new header, the same columns that linesOf
    // joins on next to the dossier. A caller finds the document through them.
    EXPECT_EQ(d->NewBjnr, 1);
    EXPECT_EQ(d->NewSoortDoc, QStringLiteral("D"));
    EXPECT_EQ(d->NewDagb, QStringLiteral("DIV"));
    EXPECT_EQ(d->NewVolgnr, 4);
    // The work date takes over the document's date once the document exists; after the refusal
    // above it was still 1 March.
    EXPECT_EQ(WerkDatum, day(3, 10));
}

namespace {

// One row of a test sheet. The type inside the QVariant decides the kind of cell: a QString
// becomes a text cell, another valid value a number, and an invalid one leaves the cell empty. An
// empty comm writes no comment cell.
struct SheetRow {
    QVariant brs, db, cr;
    const char *comm;
};

// Writes a workbook with one heading row and the given rows below it, and returns its path. The
// first data row is thus row 2 in the sheet, so a message about "Rij 3" is about the second
// element of the list.
QString writeSheet(const QTemporaryDir &dir, const char *name, const QList<SheetRow> &rows)
{
    const QString path = dir.filePath(QLatin1String(name));
    lxw_workbook *wb = workbook_new(path.toLocal8Bit().constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
    worksheet_write_string(ws, 0, 0, "Rekening", nullptr);
    worksheet_write_string(ws, 0, 1, "Debet", nullptr);
    int r = 1;
    for (const SheetRow &row : rows) {
        int c = 0;
        for (const QVariant &v : {row.brs, row.db, row.cr}) {
            if (v.typeId() == QMetaType::QString)
                worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), v.toString().toUtf8().constData(), nullptr);
            else if (v.isValid())
                worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), v.toDouble(), nullptr);
            // Counts on for empty cells as well; otherwise a credit amount after an empty debit
            // would land in the debit column.
            ++c;
        }
        if (*row.comm)
            worksheet_write_string(ws, lxw_row_t(r), 3, row.comm, nullptr);
        ++r;
    }
    // The library writes the file to disk at this point and frees the workbook, so nothing can
    // read the path earlier and wb and ws are no longer usable after it.
    workbook_close(wb);
    return path;
}

} // namespace

TEST_F(NewDocuments, SpreadsheetImport)
{
    const QString good = writeSheet(dir, "goed.xlsx", {{100000, 250.5, {}, "Kapitaal"}, {604000, {}, 250.5, "Aankoop"}});
    auto d = entryDialog();
    d->CBsoortimport->setCurrentIndex(TKSB0202Form::kExcel);
    EXPECT_EQ(d->BTNboeken->text(), QStringLiteral("Importeren en Boeken"));
    // The answer to the file dialog has to be ready before the click, because the click opens that
    // dialog and waits for it.
    Presenter::instance().answer(QStringLiteral("OpenDialog"), Presenter::chooseFile(good));
    d->BTNexcel_fname->click();
    EXPECT_EQ(d->EDexcel_fname->text(), good);
    EXPECT_EQ(run(*d, [&d] { QTest::mouseClick(d->BTNboeken, Qt::LeftButton); }), 1);
    EXPECT_EQ(linesOf(QStringLiteral("DIV"), QStringLiteral("00000004")),
              (QStringList{"100000/250.50/0.00/Kapitaal", "604000/0.00/250.50/Aankoop"}));

    // Each sheet has something that cannot be read, and the log must name it and close with a
    // count. The accounts 99999 and 800000 are refused while 100000 in the row before them passes.
    // An empty account in the first data row is the exception: it brings the closing count without
    // a message for the row itself.
    struct Case {
        const char *name;
        QString file;
        QStringList log;
    } cases[] = {
        {"accounts out of range",
         writeSheet(dir, "grens.xlsx", {{100000, 1, {}, ""}, {99999, 1, {}, ""}, {800000, {}, 2, ""}}),
         {"FOUT : Entry nummer : Rij 3 : Rekening bestaat niet : 99999",
          "FOUT : Entry nummer : Rij 4 : Rekening bestaat niet : 800000",
          "Er zijn 2 Lijnen die niet konden worden ingelezen !"}},
        {"an account that is no whole number",
         writeSheet(dir, "tekst.xlsx", {{604000, 1, {}, ""}, {QStringLiteral("60400A"), {}, 1, ""}}),
         {"Ongeldig Rekeningnummer op Rij 3 : 60400A", "Er zijn 1 Lijnen die niet konden worden ingelezen !"}},
        {"an amount that is no number",
         writeSheet(dir, "bedrag.xlsx", {{604000, QStringLiteral("tien"), {}, ""}, {100000, {}, 1, ""}}),
         {"Ongeldig DEBET bedrag op Rij 2", "Er zijn 1 Lijnen die niet konden worden ingelezen !"}},
        {"an empty start row", writeSheet(dir, "leeg.xlsx", {{{}, 1, {}, ""}, {604000, 1, {}, ""}}),
         {"Er zijn 1 Lijnen die niet konden worden ingelezen !"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto e = entryDialog();
        e->CBsoortimport->setCurrentIndex(TKSB0202Form::kExcel);
        e->EDexcel_fname->setText(c.file);
        e->Boeken();
        EXPECT_EQ(log(*e).join(u'|').toStdString(), c.log.join(u'|').toStdString());
        // A failed import must leave the dialog usable, so that the user can choose another file.
        EXPECT_TRUE(e->isEnabled());
    }

    // A file that is no workbook says why.
    QFile damaged(dir.filePath(QStringLiteral("kapot.xlsx")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The first four bytes are those of a zip archive, which is what an xlsx file is, and the rest
    // is filler. The file passes for a workbook at its start but cannot be unpacked.
    damaged.write(QByteArray("PK\x03\x04", 4) + QByteArray(200, 'x'));
    damaged.close();
    auto e = entryDialog();
    e->CBsoortimport->setCurrentIndex(TKSB0202Form::kExcel);
    e->EDexcel_fname->setText(damaged.fileName());
    e->Boeken();
    const QString text = e->MEMOerr->toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("FOUT bij Openen Excel : kapot.xlsx is beschadigd of geen Excel-werkmap")))
        << text.toStdString();
    // Three entries from the demo plus the one from the good sheet make four; the refused sheets
    // left no header behind, not even an empty one.
    EXPECT_EQ(docs(QStringLiteral("DIV")).size(), 4) << "only the good sheet made a document";
    EXPECT_TRUE(messages().isEmpty());
}

namespace {

const QByteArray kCasewareHeaders = "Entry\tRef\tAccount\tDescription\tX\tComment\tDate\tAmount\tType\t\r\n"
                                    "\t\t\t\t\t\t\t\t\t\r\n";

// Builds one data line with its fields in the order of the headers; Ref, X and Type stay empty.
// The date is month/day/year. The amount has a decimal comma and a sign instead of two columns:
// "50" ends up as debit 50.00 and "-30" as credit 30.00.
QByteArray cwLine(const char *doc, const char *brs, const char *amount, const char *comm = "Correctie",
                  const QString &date = QStringLiteral("03/15"))
{
    const QByteArray d = (date + u'/' + QString::number(QDate::currentDate().year())).toLatin1();
    return QByteArray(doc) + "\t\t" + brs + "\tRekening " + brs + "\t\t" + comm + "\t" + d + "\t" + amount + "\t\t\r\n";
}

} // namespace

// The file is checked as a whole before anything is made, so one bad line stops all entries. In
// the half-cent case 10.005 against 10 differs by 0.005, which is reported as 0.01 and not rounded
// away. In the last case both sides mean 1234.56, so it is the notation "1.234,56" that is refused
// and not the balance.
TEST_F(NewDocuments, ReviewExportCheckRefusesTheWholeFile)
{
    struct Case {
        const char *name;
        QByteArray body;
        QStringList log; // after the first line
    } cases[] = {
        {"only the headers", {}, {"0 Journaalposten in importbestand", "Importeren niet mogelijk !"}},
        {"half a cent", cwLine("1", "604000", "10,005") + cwLine("1", "100000", "-10"),
         {"FOUT : Entry nummer : 1 : Verschil DB<>CR : 0.01", "1 Journaalposten in importbestand",
          "Importeren niet mogelijk !"}},
        {"an account that does not exist", cwLine("1", "604000", "10") + cwLine("1", "612345", "-10"),
         {"FOUT : Entry nummer : 1 : Rekening bestaat niet : 612345", "1 Journaalposten in importbestand",
          "Importeren niet mogelijk !"}},
        {"a thousands separator", cwLine("1", "604000", "1.234,56") + cwLine("1", "100000", "-1234,56"),
         {"FOUT : Bij Controleren Caseware importbestand", "Ongeldig bedrag op lijn 3 : '1.234,56'"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("cw.txt"));
        QFile f(path);
        // The cases share one path, and Truncate keeps the remains of a longer earlier file from
        // trailing behind a shorter one.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(kCasewareHeaders + c.body);
        f.close();
        auto d = entryDialog();
        d->CBsoortimport->setCurrentIndex(TKSB0202Form::kCaseware);
        d->EDcaseware_fname->setText(path);
        d->Boeken();
        // The first log line contains the path, which is known only at run time, so it is put in
        // front of the expected lines here.
        EXPECT_EQ(log(*d).join(u'|').toStdString(),
                  (QStringList{QStringLiteral("Controle Caseware bestand ") + path} + c.log).join(u'|').toStdString());
    }
    EXPECT_EQ(docs(QStringLiteral("DIV")).size(), 3) << "nothing created";
}

TEST_F(NewDocuments, ReviewExportImport)
{
    // Entry 1234 balanced; 77 with a line on the customers' centralisation account; a blank
    // line ends the data before entry 99.
    const QByteArray body = cwLine("1234", "604000", "100,00", "Voorraad", QStringLiteral("03/15"))
                            + cwLine("1234", "100000", "-100,00", "tegenboeking", QStringLiteral("03/16"))
                            + cwLine("77", "604000", "50", "Klant", QStringLiteral("04/02"))
                            + cwLine("77", "100000", "-30", "", QStringLiteral("04/02"))
                            + cwLine("77", "400000", "-20", "", QStringLiteral("04/02")) + "\r\n"
                            + cwLine("99", "604000", "1") + cwLine("99", "100000", "-1");
    const QString path = dir.filePath(QStringLiteral("cw.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kCasewareHeaders + body);
    f.close();

    // dateChoice 0 gives every document the date in the dialog, and 1 the date from the file; book
    // asks for definite booking. The expected text shows where the header comment comes from: the
    // entry number with a point for thousands, then the comment of the entry's first line, so
    // "1.234 : Voorraad" and not "tegenboeking".
    struct Case {
        const char *name;
        int dateChoice;
        bool book;
        QStringList docs; // the new ones
    } cases[] = {
        {"fixed date, provisional", 0, false, {"00000004/1/1.234 : Voorraad", "00000005/1/77 : Klant"}},
        {"own dates, booked", 1, true, {"00000004/2/1.234 : Voorraad", "00000005/1/77 : Klant"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Takes away what the previous case made, so that each case starts with the demo's three
        // entries and numbers from 4 again.
        sql(QStringLiteral("DELETE FROM doc_lines WHERE dossierid = 1 AND dagb = 'DIV' AND volgnr > 3"));
        sql(QStringLiteral("DELETE FROM doc_headers WHERE dossierid = 1 AND dagb = 'DIV' AND volgnr > 3"));
        auto d = entryDialog();
        d->CBsoortimport->setCurrentIndex(TKSB0202Form::kCaseware);
        d->EDcaseware_fname->setText(path);
        d->CBcaseware_bdatum->setCurrentIndex(c.dateChoice);
        d->CHBcaseware_defboeken->setChecked(c.book);
        EXPECT_EQ(run(*d, [&d] { QTest::mouseClick(d->BTNboeken, Qt::LeftButton); }), 1) << d->MEMOerr->toPlainText().toStdString();
        EXPECT_EQ(docs(QStringLiteral("DIV")).mid(3), c.docs);
        // With the file's own dates the first line of an entry decides: entry 1234 gets 15 March
        // although its second line says 16 March.
        const QStringList dates = c.dateChoice == 0
                                      ? QStringList{QString::number(day(3, 10)), QString::number(day(3, 10))}
                                      : QStringList{QString::number(day(3, 15)), QString::number(day(4, 2))};
        EXPECT_EQ(column(QStringLiteral("SELECT bdatum FROM doc_headers WHERE dossierid = 1 AND dagb = 'DIV' AND volgnr "
                                        "> 3 ORDER BY volgnr")),
                  dates);
        // Entry 77 balances in the file, as 50 - 30 - 20 = 0. Without the line on 400000, debit 50
        // stands against credit 30, which is why this document keeps status 1 even when booking
        // was asked for.
        EXPECT_EQ(linesOf(QStringLiteral("DIV"), QStringLiteral("00000005")),
                  (QStringList{"604000/50.00/0.00/Klant", "100000/0.00/30.00/"}))
            << "the centralisation line stays out";
        EXPECT_EQ(d->NewVolgnr, 5) << "the last document made";
        EXPECT_EQ(d->NewSoortDoc, QStringLiteral("D"));
        if (c.book) {
            EXPECT_TRUE(d->MEMOerr->toPlainText().contains(QStringLiteral("Journaalpost 77 bleef voorlopig")))
                << "unbalanced after leaving out the centralisation line: never booked";
        }
    }
}

// A partly failed import keeps what it made; pressing again makes none of it twice.
TEST_F(NewDocuments, ReviewExportRerunCreatesNothingTwice)
{
    const QString path = dir.filePath(QStringLiteral("cw.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kCasewareHeaders + cwLine("5", "604000", "10", "Eerste") + cwLine("5", "100000", "-10")
            + cwLine("6", "604000", "20", "Tweede") + cwLine("6", "100000", "-20"));
    f.close();
    auto d = entryDialog();
    d->CBsoortimport->setCurrentIndex(TKSB0202Form::kCaseware);
    d->EDcaseware_fname->setText(path);
    d->EDdoc->setText(QStringLiteral("0")); // the second entry then takes number 1, which the journal has
    d->Boeken();
    EXPECT_TRUE(log(*d).contains(QStringLiteral("FOUT : Bij importeren Journaalpost")));
    EXPECT_EQ(log(*d).last(), QStringLiteral("Importeren niet mogelijk !"));
    // mid(3) finds document 00000000 after the demo's entries because the list is sorted by
    // volgnr, which counts on whatever document number was typed.
    EXPECT_EQ(docs(QStringLiteral("DIV")).mid(3), QStringList{QStringLiteral("00000000/1/5 : Eerste")});
    // The field moved from 0 to 1 when the first entry was made and stopped at the number that was
    // refused.
    EXPECT_EQ(d->EDdoc->text(), QStringLiteral("1")) << "the number field runs on";

    // A free number for the second attempt in the same dialog. Entry 5 is skipped and uses up no
    // number, so entry 6 gets 10 itself and not 11.
    d->EDdoc->setText(QStringLiteral("10"));
    EXPECT_EQ(run(*d, [&d] { QTest::mouseClick(d->BTNboeken, Qt::LeftButton); }), 1);
    EXPECT_TRUE(d->MEMOerr->toPlainText().contains(QStringLiteral("Journaalpost 5 werd al geïmporteerd en wordt overgeslagen")));
    EXPECT_EQ(docs(QStringLiteral("DIV")).mid(3),
              (QStringList{QStringLiteral("00000000/1/5 : Eerste"), QStringLiteral("00000010/1/6 : Tweede")}));
}

// ---- the journals browser's add ----

TEST_F(NewDocuments, BrowserAddsAStatementAndAnEntryAndOpensThem)
{
    QStringList opened;
    // Takes the place of the real document window: it makes a plain widget the first time and
    // notes journal and number of the record that the data set is on. That shows whether the
    // browser moved to the new document before opening it.
    TDMForm::DocumentWindows().BrowseFinancieelDivers = [&opened](QWidget *&window, QWidget *owner,
                                                                  ksb::memtable::TFDMemTable &ds, bool,
                                                                  std::function<void()>) {
        if (!window)
            window = new QWidget(owner);
        opened << ds.FieldByName(QStringLiteral("dagb")).AsString() + u'/' + ds.FieldByName(QStringLiteral("doc")).AsString();
    };
    BJKanErGeboektWorden = true; // as after opening the year
    const int next = column(QStringLiteral("SELECT MAX(volgnr) + 1 FROM doc_headers WHERE dossierid = 1 AND bjnr = 1 AND "
                                           "dagb = 'BANK'"))
                         .value(0)
                         .toInt();
    // The stored doc is the number filled up with zeros to eight digits, for example 12 becomes
    // "00000012".
    const QString nextDoc = QStringLiteral("%1").arg(next, 8, 10, QLatin1Char('0'));
    const double lastEnd = column(QStringLiteral("SELECT es FROM doc_headers WHERE dossierid = 1 AND bjnr = 1 AND "
                                                 "dagb = 'BANK' AND volgnr = ?"),
                                  {next - 1})
                               .value(0)
                               .toDouble();
    // Below a thousand the begin balance would be shown without a space, and the check further
    // down that it is read back whole would prove nothing.
    ASSERT_GE(lastEnd, 1000.0) << "the demo's bank balance shows a thousands separator";
    TKSB0000Form form(dm.get());
    form.show();
    form.Opstarten(QStringLiteral("F"));
    ASSERT_EQ(form.SelDagb, QStringLiteral("BANK"));
    // The browser opens the dialog itself, so the script is registered by name before the click.
    // The cast relies on that name belonging to a TKSB0201Form.
    Presenter::instance().answer(QStringLiteral("KSB0201Form"), [](QDialog &dlg) {
        auto &d = static_cast<TKSB0201Form &>(dlg);
        d.EDfin_es->setFocus();
        d.EDfin_es->selectAll();
        QTest::keyClicks(d.EDfin_es, QStringLiteral("321.5"));
        d.MEMOcomm->setPlainText(QStringLiteral("Maart"));
        QTest::keyClick(d.EDfin_es, Qt::Key_F12);
    });
    QPushButton *add = form.command(QStringLiteral("BTNtoevoegen"));
    ASSERT_TRUE(add && add->isEnabled());
    QTest::mouseClick(add, Qt::LeftButton);
    // The number is the one part compared, yet the other columns still count: if bs, es, comm or
    // munt were NULL, the joined text would be NULL and the comparison would fail.
    EXPECT_EQ(column(QStringLiteral("SELECT doc || '/' || bs || '/' || es || '/' || comm || '/' || munt FROM doc_headers "
                                    "WHERE dossierid = 1 AND dagb = 'BANK' AND volgnr = ?"),
                     {next})
                  .value(0)
                  .section(u'/', 0, 0),
              nextDoc);
    EXPECT_EQ(column(QStringLiteral("SELECT es FROM doc_headers WHERE dossierid = 1 AND dagb = 'BANK' AND volgnr = ?"),
                     {next}),
              QStringList{QStringLiteral("321.5")});
    EXPECT_DOUBLE_EQ(column(QStringLiteral("SELECT bs FROM doc_headers WHERE dossierid = 1 AND dagb = 'BANK' AND "
                                           "volgnr = ?"),
                            {next})
                         .value(0)
                         .toDouble(),
                     lastEnd)
        << "the begin balance shown as \"1 234.56\" is read back whole";
    EXPECT_EQ(opened, QStringList{QStringLiteral("BANK/") + nextDoc});

    // The miscellaneous journal: the dialog makes the entry, the browser opens it.
    for (QTreeWidgetItemIterator it(form.TVdagboeken); *it; ++it)
        if ((*it)->text(0).startsWith(QStringLiteral("Diverse")))
            form.TVdagboeken->setCurrentItem(*it);
    // Choosing the tree item must have switched the journal before the button is pressed, since
    // the add works for the selected journal and would otherwise make another bank statement.
    ASSERT_EQ(form.SelDagb, QStringLiteral("DIV"));
    // Books without filling anything in, so the proposed number 4 is used and an empty entry is
    // enough for the browser to open.
    Presenter::instance().answer(QStringLiteral("KSB0202Form"), Presenter::pressButton(QStringLiteral("BTNboeken")));
    QTest::mouseClick(form.command(QStringLiteral("BTNtoevoegen")), Qt::LeftButton);
    EXPECT_EQ(opened.last(), QStringLiteral("DIV/00000004"));
    EXPECT_TRUE(messages().isEmpty());
}

} // namespace
