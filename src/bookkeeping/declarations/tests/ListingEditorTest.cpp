// The client listing editor against the demo stand-in: last year's customer listing with
// seven lines (a duplicate number, one without points, one failing its check number).
#include "ReturnFixture.h"
#include "Booking.h"
#include "DateTime.h"
#include "VatListings.h"
#include "WriterFixture.h"

#include "KSB3210.h"
#include "KSB3211.h"
#include "KSB3230.h"

#include "ClientVar.h"
#include "DOS500Objects.h"
#include "Pickers.h"
#include "Presenter.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

using ksb::ui::Presenter;

namespace {

// The relations window as the line dialog's lookup sees it: one relation found.
class OnePicker : public ksb::session::RelationPicker {
public:
    OnePicker()
    {
        adr.KLNR = QStringLiteral("000009/000");
        adr.BtwNr = QStringLiteral("BE0412.345.614");
        adr.Naam1 = QStringLiteral("Tuincentrum Groen");
    }
    // Any search counts as one hit whatever is typed, so the "9" given to the line dialog further
    // down also ends at relation 000009/000.
    int ZoekAdres(const QString &, const QString &, int, int) override { return 1; }
    int ZoekAdres2(const QString &, const QString &, int, int) override { return 1; }
    int ShowModal() override { return 1; }
    // Hands out the picker's own record; the pointer is good only as long as the picker itself
    // lives.
    TADR *GetCurrAdr() override { return &adr; }
    TADRKSB *GetCurrKSB() override { return nullptr; }
    TADRContact *GetCurrContact() override { return nullptr; }
    QString CurrentRowValue(const QString &) const override { return {}; }
    TADR adr;
};

// Gives each test a fresh example listing, one booked sale for relation 000009/000 and a picker
// that names that relation. The helpers split the work: open() builds the form, select() moves its
// cursor, and line() reads the database behind the form's back.
class ListingEditor : public ReturnFixture {
protected:
    void SetUp() override
    {
        // The base comes first: the rest of this method already needs its db().
        ReturnFixture::SetUp();
        // The example lines in place of the demo's listing made from its bookings.
        ksb::standin::addListingExamples(db());
        // The listing year's booked sales of the relation the picker names: 9,250.00 at 21 %
        // in the closed year before the demo's open one.
        ksb::standin::BookingDocument sale;
        sale.key = {2, QStringLiteral("V"), QStringLiteral("VERK"), 850};
        sale.doc = QStringLiteral("26000850");
        sale.klnr = QStringLiteral("000009/000");
        sale.bdatum = ksb::rtl::dateToDateTime(QDate(QDate::currentDate().year() - 1, 3, 10));
        // The amounts have to agree: 9250 x 0.21 = 1942.50 tax, and 9250 + 1942.50 = 11192.50 in
        // total. The dialog tests expect the first two as proposals.
        sale.totaal = 11192.5;
        sale.btw = 1942.5;
        sale.vatLines = {ksb::standin::VatBookingLine{QStringLiteral("700000"), QStringLiteral("Verkoop"),
                                                      QStringLiteral("V21"), QStringLiteral("NORMAAL"), 9250, 4, 100}};
        // A failed booking ends SetUp here, and GoogleTest then skips the test body, so no test
        // runs without the turnover it expects.
        ASSERT_EQ(ksb::standin::bookDocument(db(), 1, sale), QString());
        // The factory makes a new picker for each lookup and is kept outside the fixture, which is
        // why TearDown has to take it away again.
        ksb::session::relationPickers().Create = [](QWidget *) { return std::make_unique<OnePicker>(); };
        ClientVar::DossierBTWnrZonder = QStringLiteral("0123456749");
        ClientVar::DossierCountryCode = QStringLiteral("BE");
        ClientVar::DossierEmail = QStringLiteral("info@demo.be");
        ClientVar::DossierTel = QStringLiteral("09 123 45 67");
    }
    void TearDown() override
    {
        ksb::session::relationPickers().Create = nullptr;
        ReturnFixture::TearDown();
    }
    // The status is handed over by the caller, not looked up here, so a test that wants another
    // one must change the btwlh row as well. The form borrows dm; being local to the test body, it
    // is gone before TearDown.
    std::unique_ptr<TKSB3210Form> open(int status = 1)
    {
        auto form = std::make_unique<TKSB3210Form>(dm.get());
        form->OpstartParams(year, QStringLiteral("K"), status, QStringLiteral("Commentaar"), QString());
        return form;
    }
    // Returns the stored line as one string, for example "BE0412.345.614 9250.00 1942.50 J", with
    // the amounts fixed at two decimals so they compare as text. It reads btwld itself, so it
    // proves what was saved and not what the grid shows.
    QString line(const QString &klnr)
    {
        const QStringList l = column(QStringLiteral("SELECT btwnr || ' ' || printf('%.2f', omzet) || ' ' || "
                                                    "printf('%.2f', btw) || ' ' || manmod FROM btwld WHERE klnr = ?"),
                                     {klnr});
        // value(0) gives an empty string when the relation has no line; the delete test relies on
        // that.
        return l.value(0);
    }
    // Puts the grid's cursor on the line of a relation.
    static void select(TKSB3210Form &form, const QString &klnr)
    {
        // Selecting a grid row also moves the dataset, so KLNR is read from the row just selected.
        // On a match the cursor stays there for the key press or button that follows.
        for (int row = 0; row < form.CDSbtwld.RecordCount(); ++row) {
            form.GRID->selectRow(row);
            if (form.CDSbtwld.FieldByName(QStringLiteral("KLNR")).AsString() == klnr)
                return;
        }
        // FAIL only leaves this helper; the calling test goes on with the cursor on the last row
        // tried.
        FAIL() << "no line " << klnr.toStdString();
    }

    // Last calendar year, the same year in which SetUp dates its sale. Were the two to differ, the
    // proposed turnover would no longer be found.
    const int year = QDate::currentDate().year() - 1;
};

TEST_F(ListingEditor, SelectionNarrowsTheTotalsAndTheCount)
{
    auto form = open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("BTW-Listing Klanten : %1").arg(year));
    EXPECT_EQ(form->CDSbtwld.RecordCount(), 7);
    EXPECT_EQ(form->LBLAantal->text(), QStringLiteral("7 Klanten."));
    // Typed key by key, so the narrowing is seen to work while the user types, without a button or
    // Return.
    QTest::keyClicks(form->EDfilter, QStringLiteral("bakkerij"));
    EXPECT_EQ(form->LBLAantal->text(), QStringLiteral("2 Klanten.")) << "the name matches without regard to case";
    // The totals follow the selection: the two bakeries make 12500 + 1800 = 14300, and the field
    // shows that with a space between the thousands.
    EXPECT_DOUBLE_EQ(form->TotaalOmzet, 12500 + 1800);
    EXPECT_EQ(form->EDomzet->text(), QStringLiteral("14 300.00"));
    form->EDfilter->setText(QStringLiteral("0123"));
    EXPECT_EQ(form->LBLAantal->text(), QStringLiteral("2 Klanten.")) << "or anywhere in the number";
    // A quote pasted unescaped into a quoted search text would end it early. Here it has to find
    // the one name with an apostrophe.
    form->EDfilter->setText(QStringLiteral("'"));
    EXPECT_EQ(form->LBLAantal->text(), QStringLiteral("1 Klanten.")) << "a quote is a character like any other";
}

TEST_F(ListingEditor, LineIsAddedWithAPickedRelationAndProposedAmounts)
{
    auto form = open();
    // The answer is registered before the click, because the dialog is opened and closed within
    // that click.
    Presenter::instance().answer(QStringLiteral("KSB3211Form"), [](QDialog &d) {
        auto &dialog = static_cast<TKSB3211Form &>(d);
        EXPECT_FALSE(dialog.BTNok->isEnabled());
        // The lookup hangs as an action inside the edit field. Triggering it runs the picker,
        // which fills the name and lets the dialog propose the amounts from the booked sale.
        dialog.EDklnr->findChild<QAction *>(QStringLiteral("ACzoek"))->trigger();
        EXPECT_EQ(dialog.LBLnaam->text(), QStringLiteral("Tuincentrum Groen"));
        EXPECT_EQ(dialog.EDomzet->text(), QStringLiteral("9250.00")) << "this year's turnover of the relation";
        EXPECT_EQ(dialog.EDbtw->text(), QStringLiteral("1942.50"));
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    QTest::mouseClick(form->BTNToevoegen, Qt::LeftButton);
    // The proposal is saved unchanged, with J in manmod for a line added by hand.
    EXPECT_EQ(line(QStringLiteral("000009/000")), QStringLiteral("BE0412.345.614 9250.00 1942.50 J"));
    EXPECT_EQ(form->CDSbtwld.RecordCount(), 8);
}

TEST_F(ListingEditor, LineDialogRefusesBadNumbersAndZeroAmounts)
{
    TKSB3211Form dialog(dm.get());
    // A line needs a valid number and at least one amount that is not zero. Accepted are the form
    // with points, with or without the leading zero, and ten bare digits. BE0123456749 is refused
    // for lacking points and BE0123.456.748 for its check digits: 01234567 mod 97 is 48, and 97 -
    // 48 = 49, not 48.
    const struct {
        const char *btwnr, *omzet, *btw;
        bool ok;
    } cases[] = {
        {"BE0123.456.749", "10", "0", true}, {"0123456749", "0", "2", true},     {"BE123.456.749", "1", "0", true},
        {"BE0123456749", "10", "0", false},  {"BE0123.456.748", "10", "0", false}, {"BE0123.456.749", "0", "0", false},
        {"", "10", "0", false},
    };
    for (const auto &c : cases) {
        // Each case overwrites all three fields, so nothing is left from the one before. The
        // button is judged only after the last field is set, as it may change in between.
        dialog.EDbtwnr->setText(QLatin1String(c.btwnr));
        dialog.EDomzet->setText(QLatin1String(c.omzet));
        dialog.EDbtw->setText(QLatin1String(c.btw));
        EXPECT_EQ(dialog.BTNok->isEnabled(), c.ok) << c.btwnr << " " << c.omzet << " " << c.btw;
    }
}

TEST_F(ListingEditor, LineDialogLooksTheNumberUpOnReturnAndKeepsF12ForAValidLine)
{
    TKSB3211Form dialog(dm.get());
    // Starts with a bare "9" as relation, no number and zero amounts, so whatever appears in those
    // fields later came from the lookup.
    dialog.OpstartParams(year, QStringLiteral("K"), QStringLiteral("9"), QString(), 0, 0);
    dialog.show();
    dialog.EDklnr->setFocus();
    // The spy counts the line edit's own signal. Zero shows that the key was caught before the
    // edit could act on it.
    QSignalSpy returned(dialog.EDklnr, &QLineEdit::returnPressed);
    QTest::keyClick(dialog.EDklnr, Qt::Key_Return);
    EXPECT_EQ(dialog.LBLnaam->text(), QStringLiteral("Tuincentrum Groen"));
    EXPECT_EQ(dialog.EDklnr->text(), QStringLiteral("000009/000"));
    EXPECT_EQ(dialog.EDomzet->text(), QStringLiteral("9250.00")) << "the relation's turnover is proposed";
    EXPECT_EQ(returned.count(), 0) << "the lookup takes the Return";
    // focusWidget() gives the dialog's own focus child, so this holds even when the window is not
    // the active one.
    EXPECT_NE(dialog.focusWidget(), dialog.EDklnr) << "and moves on to the next field";
    EXPECT_TRUE(dialog.isVisible());

    // Only the number is removed; the proposed turnover stays, so the missing number alone must
    // hold F12 back.
    dialog.EDbtwnr->clear();
    QTest::keyClick(&dialog, Qt::Key_F12);
    EXPECT_TRUE(dialog.isVisible()) << "F12 does not take a line without a number";
    EXPECT_EQ(dialog.result(), 0);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    // The code 2 is the dialog's own: QDialog's usual rejection is 0, which could not be told from
    // the untouched result checked above.
    EXPECT_EQ(dialog.result(), 2);
}

TEST_F(ListingEditor, ChangeNeedsTheFourteenCharacterFormAndDeleteAsks)
{
    auto form = open();
    select(*form, QStringLiteral("000005/000"));
    // Starts at the wrong value on purpose: if the dialog never opens, the handler never clears it
    // and the check after the key press fails.
    bool shortAllowed = true;
    Presenter::instance().answer(QStringLiteral("EditParamsForm"), [&](QDialog &d) {
        auto *ok = d.findChild<QPushButton *>(QStringLiteral("BTNOk"));
        // Fourteen is the length of the full form with points, as in BE0456.789.034. The stored
        // BE0456789034 has twelve characters, so OK stays off until it is retyped.
        EXPECT_EQ(d.findChild<QLineEdit *>(QStringLiteral("EDbtwnr"))->maxLength(), 14);
        shortAllowed = ok->isEnabled(); // the stored number has no points
        Presenter::setText(d, QStringLiteral("EDbtwnr"), QStringLiteral("BE0456.789.034"));
        Presenter::setText(d, QStringLiteral("NUMomzet"), QStringLiteral("2800"));
        EXPECT_TRUE(ok->isEnabled());
        Presenter::click(d, QStringLiteral("BTNOk"));
    });
    QTest::keyClick(form->GRID, Qt::Key_F2);
    EXPECT_FALSE(shortAllowed);
    // Only number and turnover were changed. The tax stays at 577.50 and is not worked out again,
    // as 21 % of 2800 would be 588.00.
    EXPECT_EQ(line(QStringLiteral("000005/000")), QStringLiteral("BE0456.789.034 2800.00 577.50 J"));
    // Reads the dataset's current record, so it also shows that the cursor is on the changed line
    // after the list was read again.
    EXPECT_EQ(form->CDSbtwld.FieldByName(QStringLiteral("KLNR")).AsString(), QStringLiteral("000005/000"))
        << "changed lines come first";
    EXPECT_EQ(form->GRID->model()->index(0, 4).data().toString(), QStringLiteral("(Ja)"));

    // The edit reordered the lines, so the row is looked up by relation and not by its old
    // position.
    select(*form, QStringLiteral("000007/000"));
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNcancel")));
    QTest::keyClick(form->GRID, Qt::Key_Delete);
    EXPECT_FALSE(line(QStringLiteral("000007/000")).isEmpty()) << "cancelled";
    // Selected anew, so the second attempt does not depend on where the cancelled one left the
    // cursor.
    select(*form, QStringLiteral("000007/000"));
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNok")));
    QTest::keyClick(form->GRID, Qt::Key_Delete);
    EXPECT_TRUE(line(QStringLiteral("000007/000")).isEmpty());
    EXPECT_EQ(form->CDSbtwld.RecordCount(), 6);
}

TEST_F(ListingEditor, AtStatusTwoOnlyTheHeaderIsSaved)
{
    // The row is changed before the form opens, and the same status is passed to open(), so
    // database and form agree.
    exec(QStringLiteral("UPDATE btwlh SET status = 2"));
    auto form = open(2);
    EXPECT_FALSE(form->BTNToevoegen->isEnabled());
    EXPECT_FALSE(form->BTNWijzigen->isEnabled());
    EXPECT_FALSE(form->BTNVerwijderen->isEnabled());
    EXPECT_FALSE(form->MemoComm->isEnabled());
    select(*form, QStringLiteral("000001/000"));
    // The keys reach the grid even though the buttons are disabled, so the key handling needs its
    // own guard on the status.
    QTest::keyClick(form->GRID, Qt::Key_F2);
    QTest::keyClick(form->GRID, Qt::Key_Delete);
    EXPECT_EQ(Presenter::instance().takeHistory().size(), 0) << "no dialog for a frozen line";
    // These header fields can still be saved at status 2, unlike the lines and MemoComm.
    form->CHFarmer->setChecked(true);
    form->EDTurnover->setText(QStringLiteral("12000"));
    form->MemoOpm->setPlainText(QStringLiteral("nagekeken"));
    QTest::mouseClick(form->BTNOpslaan2, Qt::LeftButton);
    EXPECT_EQ(column(QStringLiteral("SELECT farmer || ' ' || printf('%.2f', turnover) || ' ' || opm FROM btwlh")),
              QStringList{QStringLiteral("1 12000.00 nagekeken")});
    // Typed as 12000 and shown as 12000.00: the form has reloaded the header after saving.
    EXPECT_EQ(form->EDTurnover->text(), QStringLiteral("12000.00")) << "read back";
}

TEST_F(ListingEditor, CheckMergesAndCorrectsUntilOk)
{
    auto form = open();
    // Both start at the opposite of what is expected, so a check dialog that never opens fails the
    // test.
    bool okAtStart = true, okAtEnd = false;
    Presenter::instance().answer(QStringLiteral("KSB3230Form"), [&](QDialog &d) {
        auto &check = static_cast<TKSB3230Form &>(d);
        EXPECT_EQ(check.CDSdups.RecordCount(), 2) << "BE0123.456.749 twice";
        EXPECT_EQ(check.CDSverkeerd.RecordCount(), 2) << "no points, and a failing check number";
        okAtStart = check.BTNok->isEnabled();
        // Column 1 holds the customer's name; in both grids it must be wide enough for the longest
        // one.
        for (QTableView *g : {check.GRIDdups, check.GRIDverkeerd})
            for (int r = 0; r < g->model()->rowCount(); ++r) {
                const QString name = g->model()->index(r, 1).data().toString();
                EXPECT_GE(g->columnWidth(1), g->fontMetrics().horizontalAdvance(name)) << "reads whole: "
                                                                                    << name.toStdString();
            }
        // Merging turns the two lines of BE0123.456.749 into one, which empties the list of
        // duplicates but leaves the invalid numbers to be corrected.
        Presenter::click(d, QStringLiteral("BTNsamenvoegen"));
        EXPECT_EQ(check.CDSdups.RecordCount(), 0);
        // Each invalid line corrected to a valid number leaves the list.
        Presenter::instance().answerAlways(QStringLiteral("EditParamsForm"), [&](QDialog &e) {
            // The same handler serves both corrections and does not count on their order: it looks
            // at the number in the dialog to choose the new one.
            const QString now = e.findChild<QLineEdit *>(QStringLiteral("EDbtwnr"))->text();
            Presenter::setText(e, QStringLiteral("EDbtwnr"),
                               now == QLatin1String("BE0456789034") ? QStringLiteral("BE0456.789.034")
                                                                    : QStringLiteral("BE0498.765.486"));
            Presenter::click(e, QStringLiteral("BTNOk"));
        });
        check.GRIDverkeerd->selectRow(0);
        Presenter::click(d, QStringLiteral("BTNwijzigVerkeerd"));
        // The corrected line has left the list, so the remaining one is now at row 0.
        check.GRIDverkeerd->selectRow(0);
        Presenter::click(d, QStringLiteral("BTNwijzigVerkeerd"));
        EXPECT_EQ(check.CDSverkeerd.RecordCount(), 0);
        okAtEnd = check.BTNok->isEnabled();
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    QTest::mouseClick(form->BTNControle, Qt::LeftButton);
    EXPECT_FALSE(okAtStart);
    EXPECT_TRUE(okAtEnd);
    // The merged line carries the sums of both: 13450.00 turnover with 2824.50 tax, which is still
    // 21 %.
    EXPECT_EQ(line(QStringLiteral("000001/000")), QStringLiteral("BE0123.456.749 13450.00 2824.50 J"));
    EXPECT_EQ(form->CDSbtwld.RecordCount(), 6) << "read again after the check";
    // Clears the standing answer for EditParamsForm before the second check. Scripted mode is set
    // after the reset, so that check again runs without a user.
    Presenter::instance().reset();
    Presenter::instance().setScripted(true);

    // Now the listing is clean.
    QTest::mouseClick(form->BTNControle, Qt::LeftButton);
    // One message and no check dialog: with both lists empty there is nothing to show.
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Er zijn geen dubbele of foutieve BTW-Nr's")});
}

TEST_F(ListingEditor, FailedDuplicateReadIsNotReportedAsClean)
{
    auto form = open();
    // Changed after opening, so the form still holds its seven lines while the next read fails.
    form->vJaar = year + 7; // a listing the server does not know
    QTest::mouseClick(form->BTNControle, Qt::LeftButton);
    const QStringList shown = messages();
    // ASSERT, because first() on an empty list is not allowed. Exactly one message also means the
    // "geen dubbele" text did not follow the error.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("FOUT : Dubbele Selecteren")));
}

TEST_F(ListingEditor, ExportStopsWhenTheLinesCannotBeRead)
{
    auto form = open();
    form->vJaar = year + 7; // the stored lines are gone from the server's view
    const QString path = dir.filePath(QStringLiteral("stale.xml"));
    // A file name stands ready, so an export that went on with the lines in memory would really
    // write stale.xml and be caught below.
    Presenter::instance().answer(QStringLiteral("SaveDialog"), Presenter::chooseFile(path));
    EXPECT_TRUE(form->ExportToXML().isEmpty());
    EXPECT_FALSE(QFile::exists(path)) << "no file from stale lines";
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("FOUT : Tijdens laden van BTW-Listing")));
}

TEST_F(ListingEditor, NilListingRefusesLinesAndFile)
{
    // Both changes come before open(), as the form takes the lines and the nil flag from the
    // database when it starts.
    exec(QStringLiteral("DELETE FROM btwld"));
    exec(QStringLiteral("UPDATE btwlh SET nihil = 1"));
    auto form = open();
    EXPECT_TRUE(form->CHNihil->isChecked());
    EXPECT_TRUE(form->CHNihil->isEnabled()) << "no lines and no turnover";
    EXPECT_FALSE(form->BTNToevoegen->isEnabled());
    // Called directly because the button is disabled: the method must refuse by itself too.
    form->VoegLijnToe();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("FOUT : Kan geen lijnen toeovegen aan een NIHIL BTW-Listing")});
    EXPECT_TRUE(form->ExportToXML().isEmpty());
    // Only the second text is expected, since messages() hands over what was shown and starts
    // empty again.
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Van een lege BTW-Listing moet je geen XML opsturen.")});
}

TEST_F(ListingEditor, ViewerSeesButChangesNothing)
{
    // The login comes before the form is made, so the rights are in place when it sets its
    // buttons.
    loginAs(QStringLiteral("kijker"));
    auto form = open();
    EXPECT_EQ(form->CDSbtwld.RecordCount(), 7);
    for (QPushButton *b : {form->BTNToevoegen, form->BTNWijzigen, form->BTNVerwijderen, form->BTNControle})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    form->MemoOpm->setPlainText(QStringLiteral("x"));
    // Saving is called directly, past any button; the remark must still not reach btwlh.
    form->BewaarGegevens();
    EXPECT_EQ(column(QStringLiteral("SELECT opm FROM btwlh")), QStringList{QString()});
}

// The numbers of the file: normalised, and a listing with a number that cannot be made
// valid writes nothing and names the line.
TEST_F(ListingEditor, ExportNormalisesNumbersAndValidates)
{
    // The file wants ten digits without country code, points or spaces. BE123.456.749 has nine and
    // gets a leading zero, giving 0123456749. A number whose check digits fail gives an empty
    // string, which stops the export.
    const struct {
        const char *stored, *written;
    } forms[] = {{"BE0123.456.749", "0123456749"}, {"BE123.456.749", "0123456749"}, {"BE0123456749", "0123456749"},
                 {"0123456749", "0123456749"},     {"BE 0400 000 086", "0400000086"}, {"BE0123.456.748", ""}};
    for (const auto &f : forms)
        EXPECT_EQ(TKSB3210Form::NormalisedNumber(QLatin1String(f.stored)), QLatin1String(f.written)) << f.stored;

    auto form = open();
    const QString path = dir.filePath(QStringLiteral("out/listing.xml"));
    Presenter::instance().answer(QStringLiteral("SaveDialog"), Presenter::chooseFile(path));
    EXPECT_TRUE(form->ExportToXML().isEmpty());
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1);
    // One message, naming only the line with the failing check number. The number without points
    // is not named, as it can be normalised.
    EXPECT_TRUE(shown.first().contains(QStringLiteral("Bakkerij 't Hoekske : BE0498.765.432")));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(column(QStringLiteral("SELECT status FROM btwlh")), QStringList{"1"});
}

TEST_F(ListingEditor, ExportWritesAllLinesAndSetsStatusThree)
{
    // Gives the failing line a valid number, or the export would stop: 04987654 mod 97 is 11, and
    // 97 - 11 = 86.
    exec(QStringLiteral("UPDATE btwld SET btwnr = 'BE0498.765.486' WHERE klnr = '000006/000'"));
    auto form = open();
    // Leaves two lines visible; the seven in the file below show that the export does not follow
    // the selection.
    form->EDfilter->setText(QStringLiteral("bakkerij"));
    ClientVar::MapBTWListing = dir.filePath(QStringLiteral("listings"));
    QString proposed;
    Presenter::instance().answer(QStringLiteral("SaveDialog"), [&](QDialog &d) {
        // Kept before another name is chosen, so the proposed name can be checked after the
        // export.
        proposed = static_cast<QFileDialog &>(d).selectedFiles().value(0);
        EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("listings"))).exists()) << "the listings folder is made first";
        // Chosen without an extension, so the .xml in the returned path was added by the export.
        // chooseFile only builds a handler; the (d) at the end runs it on this dialog.
        Presenter::chooseFile(dir.filePath(QStringLiteral("listings/klanten")))(d);
    });
    const QString path = form->ExportToXML();
    // A setting outside the fixture, emptied so that later tests do not inherit this folder.
    ClientVar::MapBTWListing.clear();
    EXPECT_EQ(path, dir.filePath(QStringLiteral("listings/klanten.xml")));
    EXPECT_TRUE(proposed.endsWith(QStringLiteral("/listings/BTW-ListingK_%1 - %2.xml").arg(year).arg(ClientVar::DossierNaam)))
        << proposed.toStdString();
    EXPECT_TRUE(form->EDfilter->text().isEmpty()) << "the selection is cleared: every line counts";
    // Status and full path are stored with the header, and the form's own FStatus has to follow.
    EXPECT_EQ(column(QStringLiteral("SELECT status || ' ' || bestand FROM btwlh")), QStringList{"3 " + path});
    EXPECT_EQ(form->FStatus, 3);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString xml = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(xml.contains(QStringLiteral("ClientsNbr=\"7\""))) << xml.left(600).toStdString();
    // The space after the name keeps longer element names that begin the same way out of the
    // count.
    EXPECT_EQ(xml.count(QStringLiteral("<ns2:Client ")), 7);
    // The line stored as BE0456789034 is written as bare digits, with the country in its own
    // attribute.
    EXPECT_TRUE(xml.contains(QStringLiteral("issuedBy=\"BE\">0456789034<")));
    EXPECT_TRUE(xml.contains(QStringLiteral("SequenceNumber=\"7\"")));
    if (ksb::declarations::test::haveSchemas()) {
        // The earlier readAll left the file at its end; without going back the schema check would
        // get no data.
        f.seek(0);
        EXPECT_EQ(ksb::declarations::test::verdict(f.readAll(), QStringLiteral("intervat/NewLK-in_v0_9.xsd")), QString());
    }
}

} // namespace
