// The fiscal-years window driven as a user would against the demo stand-in: year 1 is
// the open current calendar year (with new and provisional documents this month), year
// 2 the previous calendar year, closed. Dates are relative to today.
#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DateTime.h"
#include "DemoDossierFixture.h"
#include "EditParams.h"
#include "KSB1000.h"
#include "KSB1010.h"
#include "KSB1011.h"
#include "MemTable.h"
#include "Presenter.h"
#include "QVCalendar.h"
#include "WindowRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using ksb::rtl::dateToDateTime;
using ksb::rtl::toQDate;
using ksb::ui::Presenter;

namespace {

// Drives TKSB1000Form and the dialogs it opens through real button clicks, then compares what the
// widgets show with the rows in the demo database and the client state in ClientVar. Modal dialogs
// are answered by scripts registered with Presenter under the form's name, so a script has to be
// queued before the click that opens its dialog. The texts shown pile up until messages() or
// headlines() reads them, which is why some tests call messages() just to empty the list. Grid
// rows are looked up by the fiscal year number in column 0, because positions shift when years are
// added or removed.
class FiscalYearsWindowTest : public DemoDossierFixture {
protected:
    // The base runs first so that the assignments here have the last word. ParRij4Getal2 holds the
    // number of the scan year; with 1 the grid marks year 1, and the scan tests watch this value
    // move to 3.
    void setClientState() override
    {
        DemoDossierFixture::setClientState();
        ClientVar::BJKode = QString::number(year);
        ClientVar::BJOms = QStringLiteral("Boekjaar %1").arg(year);
        ClientVar::ParRij4Getal2 = 1;
    }
    // A test may have stored lambdas in mainWindowCalls() that capture its local counters by
    // reference. They are dropped here, before the base tears down, so that nothing can call them
    // once those locals are gone.
    void TearDown() override
    {
        ksb::session::mainWindowCalls() = {};
        DemoDossierFixture::TearDown();
    }

    // Puts the grid on the fiscal year `nr`.
    void select(TKSB1000Form &w, int nr)
    {
        // Making the row current is what switches the buttons to that year, so the enabled states
        // are read after this call.
        for (int row = 0; row < w.CDSh.RecordCount(); ++row) {
            const QModelIndex index = w.GRIDh->model()->index(row, 0);
            if (index.data().toInt() == nr) {
                w.GRIDh->setCurrentIndex(index);
                return;
            }
        }
        // ADD_FAILURE marks the test as failed but does not stop it: the steps after a failed
        // select still run, on whichever row was current before.
        ADD_FAILURE() << "no fiscal year " << nr;
    }
    QString cellOf(TKSB1000Form &w, int nr, int column)
    {
        for (int row = 0; row < w.CDSh.RecordCount(); ++row)
            if (w.GRIDh->model()->index(row, 0).data().toInt() == nr)
                return w.GRIDh->model()->index(row, column).data().toString();
        return QStringLiteral("<none>");
    }
    // The year after the current one, open and without documents, as number 3.
    void addNextYear()
    {
        // The row goes straight into the table, past the window. A window that is already open
        // does not know it until LeesBoekjaren is called, so tests either call this before
        // building the window or re-read the list afterwards.
        QSqlQuery q(db());
        q.prepare(QStringLiteral("INSERT INTO boekjaren (dossierid, nr, kode, oms, van, tot, afgesloten, soort) "
                                 "VALUES (1, 3, ?, ?, ?, ?, 'N', 500)"));
        // The values are bound by position and must keep the order of the question marks: kode,
        // oms, van, tot. The dates are stored as TDateTime numbers, not as text.
        for (const QVariant &v : QVariantList{QString::number(year + 1), QStringLiteral("Boekjaar %1").arg(year + 1),
                                              dateToDateTime(QDate(year + 1, 1, 1)),
                                              dateToDateTime(QDate(year + 1, 12, 31))})
            q.addBindValue(v);
        // A failing ASSERT leaves only this helper, not the test that called it; the caller
        // carries on without year 3 and fails further down.
        ASSERT_TRUE(q.exec());
    }
    QString yearValue(const char *field, int nr)
    {
        // A column name cannot be a bound parameter, so it is placed in the text while the number
        // is bound. When the year does not exist, value(0) gives an empty QString; the delete test
        // relies on that to see that the year is gone.
        return column(QStringLiteral("SELECT %1 FROM boekjaren WHERE dossierid = 1 AND nr = ?")
                          .arg(QLatin1String(field)),
                      {nr})
            .value(0);
    }
    // The first line of each message shown since the last call (the server's reason follows).
    QStringList headlines()
    {
        QStringList lines;
        // Each text is cut at its first line break: "FOUT : x" followed by a line with the reason
        // becomes "FOUT : x". This keeps the expectations independent of the server's wording.
        for (const QString &text : messages())
            lines << text.section(QLatin1Char('\n'), 0, 0);
        return lines;
    }
    // Queues the answer and returns at once; nothing is pressed until a MessageBoxForm opens. The
    // tests call it again before every question they want answered with yes.
    static void answerYes() { Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja"))); }

    // Set when the fixture is constructed, so it already has its value when the setClientState
    // override uses it.
    const int year = QDate::currentDate().year();
};

TEST_F(FiscalYearsWindowTest, ListsTheNewestFirstWithClosedAndScanMarks)
{
    TKSB1000Form w(dm.get());
    // An ASSERT, because the lines below address rows 0 and 1 directly. Of the columns, 0 is the
    // number, 1 the code, 5 the closed mark and 6 the scan mark, which is an icon and therefore
    // read through DecorationRole.
    ASSERT_EQ(w.CDSh.RecordCount(), 2);
    EXPECT_EQ(w.GRIDh->model()->index(0, 1).data().toString(), QString::number(year));
    EXPECT_EQ(cellOf(w, 1, 5), QStringLiteral("Neen"));
    EXPECT_EQ(cellOf(w, 2, 5), QStringLiteral("Ja"));
    EXPECT_TRUE(w.GRIDh->model()->index(0, 6).data(Qt::DecorationRole).isValid()); // year 1 is scanned
    EXPECT_FALSE(w.GRIDh->model()->index(1, 6).data(Qt::DecorationRole).isValid());
    EXPECT_EQ(w.TABcontrol->currentIndex(), 0);
    EXPECT_FALSE(w.TABcontrol->isTabVisible(4)); // "Admin" is the system administrator's
    EXPECT_TRUE(w.BTNafsluiten->isEnabled());
    EXPECT_EQ(w.BTNafsluiten->text(), QStringLiteral("Afsluiten Boekjaar %1").arg(year));

    // A closed year: no closing, transfer or change of its dates.
    select(w, 2);
    // BTNterugopenen is in this list although the year is closed: reopening also needs the system
    // administrator level, which the user does not have here.
    for (QPushButton *b : {w.BTNafsluiten, w.BTNverlengen, w.BTNverkorten, w.BTNafsluitenTemp, w.BTNscanboekjaar,
                           w.BTNterugopenen})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(w.BTNopenen->isEnabled());

    // A year of another kind is listed under "Alle Boekjaren" only, and offers nothing.
    ASSERT_TRUE(QSqlQuery(db()).exec(QStringLiteral("UPDATE boekjaren SET soort = 499 WHERE dossierid = 1 AND nr = 2")));
    // Switching the list also reads the years again, which brings in the kind changed by the
    // UPDATE above. Index 1 is the full list; index 0 leaves out the year with soort 499, so the
    // count drops from 2 to 1.
    w.CBbj->setCurrentIndex(1);
    ASSERT_EQ(w.CDSh.RecordCount(), 2);
    select(w, 2);
    EXPECT_FALSE(w.BTNopenen->isEnabled());
    EXPECT_FALSE(w.BTNdelete->isEnabled());
    EXPECT_TRUE(w.BTNinsert->isEnabled());
    w.CBbj->setCurrentIndex(0);
    EXPECT_EQ(w.CDSh.RecordCount(), 1);
}

TEST_F(FiscalYearsWindowTest, AddsTheNextYearWithItsMonths)
{
    TKSB1000Form w(dm.get());
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNok")));
    // The script runs inside the click on BTNinsert below, while the dialog is open, so it sees
    // the proposals before the user has touched them. The cast relies on the name: this script is
    // given to KSB1010Form and to no other dialog.
    Presenter::instance().answer(QStringLiteral("KSB1010Form"), [this](QDialog &d) {
        auto &dialog = static_cast<TKSB1010Form &>(d);
        EXPECT_EQ(dialog.EDkode->text(), QString::number(year + 1));
        // The description is proposed in capitals, unlike the "Boekjaar" spelling of the existing
        // years.
        EXPECT_EQ(dialog.EDoms->text(), QStringLiteral("BOEKJAAR %1").arg(year + 1));
        EXPECT_EQ(toQDate(dialog.EDvan->Date()), QDate(year + 1, 1, 1));
        EXPECT_EQ(toQDate(dialog.EDtot->Date()), QDate(year + 1, 12, 31));
        EXPECT_TRUE(dialog.CHmaanden->isChecked());
        EXPECT_FALSE(dialog.CHkwartalen->isChecked());
        EXPECT_TRUE(dialog.RBjaar->isChecked());
        EXPECT_TRUE(dialog.CHBsetdefaultbj->isChecked());
        EXPECT_TRUE(dialog.CHBsetasscan->isChecked());
        QTest::mouseClick(dialog.BTNok, Qt::LeftButton);
    });
    QTest::mouseClick(w.BTNinsert, Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Opgelet : het toevoegen van een boekjaar kan een paar minuten duren.")});

    EXPECT_EQ(yearValue("kode", 3), QString::number(year + 1));
    // Twelve periods, one for each month, because the dialog was confirmed with CHmaanden ticked
    // and CHkwartalen not. Ticked quarters would have to change this number.
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM periodes WHERE dossierid = 1 AND bj = 3")),
              QStringList{QStringLiteral("12")});
    // QString::arg replaces only %1, so for 2031 the pattern is "%% 2031". Both percent signs stay
    // wildcards and match the text before the space, whatever the month is called.
    EXPECT_FALSE(column(QStringLiteral("SELECT nr FROM periodes WHERE dossierid = 1 AND bj = 3 AND oms LIKE ?"),
                        {QStringLiteral("%% %1").arg(year + 1)})
                     .isEmpty());
    EXPECT_NE(column(QStringLiteral("SELECT COUNT(*) FROM bjar WHERE dossierid = 1 AND bjnr = 3")).value(0),
              QStringLiteral("0")); // the accounts carried over
    // Row 19 holds the start-up year in getal1; CHBsetdefaultbj was ticked, so it now points to
    // year 3. It is compared as a number so that the way the database prints it does not matter.
    EXPECT_EQ(column(QStringLiteral("SELECT getal1 FROM ksbpm1 WHERE dossierid = 1 AND nr = 19")).value(0).toDouble(), 3);
    // The scan mark follows the re-read parameter row.
    EXPECT_EQ(ClientVar::ParRij4Getal2, 3);
    EXPECT_EQ(w.GRIDh->model()->index(0, 0).data().toInt(), 3);
    EXPECT_TRUE(w.GRIDh->model()->index(0, 6).data(Qt::DecorationRole).isValid());

    // Cancelled: nothing is added, the list is read again.
    Presenter::instance().answer(QStringLiteral("KSB1010Form"), Presenter::pressButton(QStringLiteral("BTNcancel")));
    QTest::mouseClick(w.BTNinsert, Qt::LeftButton);
    EXPECT_EQ(w.CDSh.RecordCount(), 3);
}

TEST_F(FiscalYearsWindowTest, ANewYearTakesOverTheTemplatesWithTheirLinesAndADeletedOneLeavesNothingBehind)
{
    // The rows of a table of year `bj`.
    const auto count = [this](const char *table, int bj) {
        // The table name has to go into the text, the year is bound. This works for tables that
        // keep the year in bjnr; periodes calls it bj and cannot be counted this way.
        return column(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE dossierid = 1 AND bjnr = ?").arg(QLatin1String(table)),
                      {bj})
            .value(0)
            .toInt();
    };
    // Without template lines in year 1 the comparison below would be 0 against 0 and prove
    // nothing.
    ASSERT_GT(count("bjjdd", 1), 0);
    TKSB1000Form w(dm.get());
    // Queues both answers and accepts the dialog's proposals as they are. It is used twice, and
    // each call needs its own pair of answers.
    const auto add = [&w] {
        Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNok")));
        Presenter::instance().answer(QStringLiteral("KSB1010Form"), Presenter::pressButton(QStringLiteral("BTNok")));
        QTest::mouseClick(w.BTNinsert, Qt::LeftButton);
    };
    add();
    ASSERT_EQ(yearValue("kode", 3), QString::number(year + 1));
    for (const char *table : {"bjjdh", "bjjdd"})
        EXPECT_EQ(count(table, 3), count(table, 1)) << table;

    // Deleted, the year leaves nothing behind for the next one that gets its number: nor
    // the units of its accounts nor the openings brought into it.
    QSqlQuery own(db());
    // These rows are planted so that the deletion has something to clear in bjhoev and ksbopen;
    // otherwise their counts of 0 could simply mean that they were never filled.
    ASSERT_TRUE(own.exec(QStringLiteral("INSERT INTO bjhoev (dossierid, bjnr, brs, hoev) VALUES (1, 3, '612000', 'TON')")));
    ASSERT_TRUE(own.exec(QStringLiteral("INSERT INTO ksbopen (dossierid, bjnr, kl, soort, volgnr, klnr, totaaldoc) "
                                        "VALUES (1, 3, 'K', 'V', 1, '1', 121)")));
    select(w, 3);
    answerYes();
    QTest::mouseClick(w.BTNdelete, Qt::LeftButton);
    ASSERT_EQ(yearValue("kode", 3), QString());
    for (const char *table : {"bjjdh", "bjjdd", "bjhoev", "ksbopen"})
        EXPECT_EQ(count(table, 3), 0) << table;
    // The new year gets number 3 again, so leftovers would now show up as its own. If year 1 had 4
    // template lines and the old 4 had stayed behind, the count below would be 8.
    add();
    ASSERT_EQ(yearValue("kode", 3), QString::number(year + 1));
    EXPECT_EQ(count("bjjdd", 3), count("bjjdd", 1));
    EXPECT_EQ(count("ksbopen", 3), 0);
}

TEST_F(FiscalYearsWindowTest, AddDialogProposalsAndItsOkRule)
{
    // FillFields is tested on its own, without window or database: a memory table with a code, a
    // first day and a last day is enough for the dialog to work out the next year.
    ksb::memtable::TFDMemTable years;
    years.AddField(QStringLiteral("kode"), ksb::memtable::FieldType::String, 4);
    years.AddField(QStringLiteral("van"), ksb::memtable::FieldType::Date);
    years.AddField(QStringLiteral("tot"), ksb::memtable::FieldType::Date);
    years.Open();
    // The table is emptied first, so the row just posted is the sole one and also the current one
    // that FillFields reads.
    const auto row = [&years](const QString &kode, QDate van, QDate tot) {
        years.EmptyDataSet();
        years.Append();
        years.FieldByName(QStringLiteral("kode")).SetAsString(kode);
        years.FieldByName(QStringLiteral("van")).SetAsDateTime(dateToDateTime(van));
        years.FieldByName(QStringLiteral("tot")).SetAsDateTime(dateToDateTime(tot));
        years.Post();
    };

    // A code that is not a number cannot be counted up, so the proposal falls back to 0001. The
    // dates do not depend on it: the end of 31 December 2023 still moves to 31 December 2024.
    row(QStringLiteral("ABC"), QDate(2023, 1, 1), QDate(2023, 12, 31));
    {
        TKSB1010Form dialog;
        dialog.FillFields(years);
        EXPECT_EQ(dialog.EDkode->text(), QStringLiteral("0001"));
        EXPECT_EQ(toQDate(dialog.EDtot->Date()), QDate(2024, 12, 31));
    }

    // A year ending on 29 February has no such day a year on: the user sets the end.
    row(QStringLiteral("2023"), QDate(2023, 3, 1), QDate(2024, 2, 29));
    TKSB1010Form dialog;
    // The date the field has before FillFields, kept to show that a failed calculation leaves the
    // end untouched.
    const TDateTime layout = dialog.EDtot->Date();
    dialog.FillFields(years);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("FOUT : kan nieuwe gegevens voor boekjaar niet berekenen")});
    // What can be worked out is still filled in: code 2023 becomes 2024, and the day after 29
    // February 2024 is 1 March 2024. The end would be 29 February 2025, which does not exist, and
    // no periods are proposed.
    EXPECT_EQ(dialog.EDkode->text(), QStringLiteral("2024"));
    EXPECT_EQ(toQDate(dialog.EDvan->Date()), QDate(2024, 3, 1));
    EXPECT_EQ(dialog.EDtot->Date(), layout);
    EXPECT_FALSE(dialog.CHmaanden->isChecked());
    EXPECT_TRUE(dialog.RBgeen->isChecked());

    // Equal dates: OK is refused once the description is left.
    dialog.EDtot->SetDate(dialog.EDvan->Date());
    // The check hangs on the focus leaving EDoms, and a field can only take the focus in a visible
    // window. Focus may arrive later, hence the wait before Tab is pressed.
    dialog.show();
    dialog.EDoms->setFocus();
    ASSERT_TRUE(waitFor([&dialog] { return dialog.EDoms->hasFocus(); }));
    QTest::keyClick(dialog.EDoms, Qt::Key_Tab);
    EXPECT_FALSE(dialog.BTNok->isEnabled());
}

TEST_F(FiscalYearsWindowTest, OpeningTheClosedPreviousYearClampsTheWorkDate)
{
    int closedAll = 0, startButton = 0;
    auto &calls = ksb::session::mainWindowCalls();
    // One counter covers both the number of calls and their argument: a call with true adds 1, a
    // call with false adds 100. The expected 1 therefore means exactly one call, with true.
    calls.CloseAllForms = [&closedAll](bool pBoekjaar) { closedAll += pBoekjaar ? 1 : 100; };
    calls.UpdateStartButtonText = [&startButton] { ++startButton; };
    TKSB1000Form w(dm.get());
    // The window is shown first; otherwise the later check that opening a year hides it would pass
    // without anything having happened.
    w.show();
    select(w, 2);
    QTest::mouseClick(w.BTNopenen, Qt::LeftButton);
    EXPECT_EQ(closedAll, 1);
    EXPECT_EQ(startButton, 1);
    EXPECT_EQ(ClientVar::BJnr, 2);
    EXPECT_TRUE(ClientVar::BJAfgesloten);
    // Today lies after the end of the previous year, so the work date is pulled back to that
    // year's last day, while the current period covers the whole year.
    EXPECT_EQ(toQDate(ClientVar::WerkDatum), QDate(year - 1, 12, 31));
    EXPECT_EQ(toQDate(ClientVar::AktPerVanDatum), QDate(year - 1, 1, 1));
    EXPECT_EQ(toQDate(ClientVar::AktPerTotDatum), QDate(year - 1, 12, 31));
    EXPECT_FALSE(w.isVisible());

    // The current year keeps today as the work date.
    w.show();
    select(w, 1);
    QTest::mouseClick(w.BTNopenen, Qt::LeftButton);
    EXPECT_EQ(ClientVar::BJnr, 1);
    EXPECT_EQ(toQDate(ClientVar::WerkDatum), QDate::currentDate());
}

TEST_F(FiscalYearsWindowTest, StartUpAndScanMarks)
{
    TKSB1000Form w(dm.get());
    select(w, 2);
    QTest::mouseClick(w.BTNsetAsDefault, Qt::LeftButton);
    EXPECT_EQ(column(QStringLiteral("SELECT getal1 FROM ksbpm1 WHERE dossierid = 1 AND nr = 19")).value(0).toDouble(), 2);

    addNextYear();
    // Year 3 was inserted behind the window's back; the list has to be read again before it can be
    // selected.
    w.LeesBoekjaren(-1);
    select(w, 3);
    QTest::mouseClick(w.BTNscanboekjaar, Qt::LeftButton);
    EXPECT_EQ(column(QStringLiteral("SELECT getal2 FROM ksbpm1 WHERE dossierid = 1 AND nr = 4")).value(0).toDouble(), 3);
    EXPECT_EQ(ClientVar::ParRij4Getal2, 3);
    // Year 3 now stands on row 0 and year 1 on row 1, so these two lines show that the mark has
    // moved and not merely been added.
    EXPECT_TRUE(w.GRIDh->model()->index(0, 6).data(Qt::DecorationRole).isValid());
    EXPECT_FALSE(w.GRIDh->model()->index(1, 6).data(Qt::DecorationRole).isValid());
    EXPECT_EQ(w.GRIDh->currentIndex().row(), 0); // the row is kept
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(FiscalYearsWindowTest, ShortenAndExtendRefuseTheProposedDate)
{
    TKSB1000Form w(dm.get());
    select(w, 1);
    // Both propose the year's last day; shortening takes an earlier one, extending a later.
    const struct {
        // The order of the cases matters, because the second starts from what the first has saved:
        // shortening moves the end from 31 to 30 December, and 30 December is then what extending
        // proposes.
        QPushButton *button;
        const char *title;
        QDate proposed, chosen, refused;
    } cases[] = {
        {w.BTNverkorten, "Boekjaar verkorten", QDate(year, 12, 31), QDate(year, 12, 30), QDate(year + 1, 1, 5)},
        {w.BTNverlengen, "Boekjaar verlengen", QDate(year, 12, 30), QDate(year + 1, 3, 31), QDate(year, 12, 29)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        const QDate proposed = c.proposed;
        Presenter::instance().answer(QStringLiteral("EditParamsForm"), [&c, proposed](QDialog &d) {
            auto &dialog = static_cast<TEditParamsForm &>(d);
            EXPECT_EQ(dialog.windowTitle(), QLatin1String(c.title));
            auto *date = dialog.findChild<TQVCalendar *>(QStringLiteral("DTnewdate"));
            ASSERT_TRUE(date);
            EXPECT_EQ(toQDate(date->Date()), proposed);
            // The proposed date is refused as well, since it would change nothing; the other one
            // lies on the wrong side of it. OK must be off for both before the chosen date turns
            // it on.
            for (const QDate &day : {proposed, c.refused}) {
                date->SetDate(dateToDateTime(day));
                // The signal is emitted by hand so that the dialog's check runs as it would after
                // a user's edit.
                emit date->OnChange();
                EXPECT_FALSE(dialog.BTNOk->isEnabled()) << day.toString().toStdString();
            }
            date->SetDate(dateToDateTime(c.chosen));
            emit date->OnChange();
            ASSERT_TRUE(dialog.BTNOk->isEnabled());
            QTest::mouseClick(dialog.BTNOk, Qt::LeftButton);
        });
        QTest::mouseClick(c.button, Qt::LeftButton);
        // The end is read back as text and goes through a double to become a date, because the
        // column holds a TDateTime number. The grid shows the same day as dd/MM/yyyy.
        EXPECT_EQ(toQDate(QVariant(yearValue("tot", 1)).toDouble()), c.chosen);
        EXPECT_EQ(cellOf(w, 1, 4), c.chosen.toString(QStringLiteral("dd/MM/yyyy")));
    }
    EXPECT_TRUE(messages().isEmpty());

    // Documents after the new last day: the server refuses, the window says so.
    ASSERT_TRUE(QSqlQuery(db()).exec(
        QStringLiteral("UPDATE boekjaren SET tot = %1 WHERE dossierid = 1 AND nr = 1")
            .arg(dateToDateTime(QDate(year, 12, 31)))));
    // 2 January is earlier than the current end, so the dialog accepts it and the request gets as
    // far as the server, which is where the refusal has to come from.
    Presenter::instance().answer(QStringLiteral("EditParamsForm"), [this](QDialog &d) {
        auto *date = d.findChild<TQVCalendar *>(QStringLiteral("DTnewdate"));
        date->SetDate(dateToDateTime(QDate(year, 1, 2)));
        emit date->OnChange();
        QTest::mouseClick(static_cast<TEditParamsForm &>(d).BTNOk, Qt::LeftButton);
    });
    // The end was put back to 31 December by SQL, so the window must read it again; its list still
    // has 31 March from the extension.
    w.LeesBoekjaren(-1);
    select(w, 1);
    QTest::mouseClick(w.BTNverkorten, Qt::LeftButton);
    EXPECT_EQ(headlines(), QStringList{QStringLiteral("FOUT : Verlengen/verkorten boekjaar niet mogelijk")});
    EXPECT_EQ(toQDate(QVariant(yearValue("tot", 1)).toDouble()), QDate(year, 12, 31));
}

TEST_F(FiscalYearsWindowTest, ClosingChecksFirstThenClosesOnce)
{
    // Closing brings the openings into a following open year, so year 3 must exist before the
    // dialog fills its list of targets.
    addNextYear();
    TKSB1000Form w(dm.get());
    select(w, 1);
    answerYes(); // "Weet U het zeker"
    Presenter::instance().answer(QStringLiteral("KSB1011Form"), [this](QDialog &d) {
        auto &closing = static_cast<TKSB1011Form &>(d);
        EXPECT_EQ(closing.windowTitle(), QStringLiteral("Afsluiten Boekjaar %1 - (Boekjaar %1)").arg(year));
        // Of the three years only year 3 qualifies as target: year 2 is closed and year 1 is the
        // one being closed.
        ASSERT_EQ(closing.CBbjnr->count(), 1);
        EXPECT_EQ(closing.CBbjnr->itemText(0), QStringLiteral("Boekjaar %1").arg(year + 1));
        EXPECT_EQ(toQDate(closing.EDdatum->Date()), QDate(year + 1, 1, 1)); // the target's first day
        EXPECT_TRUE(closing.BTNstap1->isEnabled());
        EXPECT_FALSE(closing.BTNstap2->isEnabled());

        // New and provisional documents: the check fails and shows the server's report.
        QTest::mouseClick(closing.BTNstap1, Qt::LeftButton);
        EXPECT_TRUE(closing.MEMO->toPlainText().contains(QStringLiteral("voorlopig geboekte document")));
        EXPECT_FALSE(closing.BTNstap2->isEnabled());

        // The documents are settled while the dialog stays open, so the same button can be tried
        // again and now frees step 2.
        ASSERT_TRUE(QSqlQuery(db()).exec(QStringLiteral("UPDATE doc_headers SET status = 2 WHERE dossierid = 1 AND bjnr = 1")));
        QTest::mouseClick(closing.BTNstap1, Qt::LeftButton);
        EXPECT_TRUE(closing.BTNstap2->isEnabled());
        closing.CHBoverbrengen->setChecked(false); // a change asks for the check again
        EXPECT_FALSE(closing.BTNstap2->isEnabled());
        closing.CHBoverbrengen->setChecked(true);
        // Putting the tick back is not relied on to restore the earlier result; the check is run
        // once more before closing.
        QTest::mouseClick(closing.BTNstap1, Qt::LeftButton);
        ASSERT_TRUE(closing.BTNstap2->isEnabled());

        QTest::mouseClick(closing.BTNstap2, Qt::LeftButton);
        EXPECT_TRUE(closing.MEMO->toPlainText().contains(QStringLiteral("Boekjaar Succesvol Afgesloten !!")));
        EXPECT_FALSE(closing.BTNstap1->isEnabled());
        EXPECT_FALSE(closing.BTNstap2->isEnabled()); // never closed twice
        // The dialog stays open after a successful closing so that the report can be read; the
        // script has to end it itself.
        closing.reject();
    });
    QTest::mouseClick(w.BTNafsluiten, Qt::LeftButton);
    // With no scripts left, both the question and the dialog really came up. Otherwise the
    // expectations inside the script could have been skipped unnoticed.
    EXPECT_EQ(Presenter::instance().pendingScripts(), 0);
    EXPECT_EQ(yearValue("afgesloten", 1), QStringLiteral("J"));
    EXPECT_TRUE(ClientVar::BJAfgesloten);
    EXPECT_EQ(cellOf(w, 1, 5), QStringLiteral("Ja"));
    // The openings of the new year are booked as documents under the journal *OPEN* in year 3.
    EXPECT_FALSE(column(QStringLiteral("SELECT volgnr FROM doc_headers WHERE dossierid = 1 AND bjnr = 3 AND dagb = '*OPEN*'"))
                     .isEmpty());
}

TEST_F(FiscalYearsWindowTest, ProvisionalTransferIsBookedAndRemoved)
{
    {
        // Without a following open year neither window can start.
        TKSB1011Form closing(dm.get());
        // The demo data has just the open year 1 and the closed year 2, so there is no target to
        // offer and the date falls back to today.
        EXPECT_EQ(closing.CBbjnr->count(), 0);
        EXPECT_EQ(toQDate(closing.EDdatum->Date()), QDate::currentDate());
        EXPECT_FALSE(closing.BTNstap1->isEnabled());
        EXPECT_FALSE(closing.BTNstap2->isEnabled());
        auto *transfer = new TKSB1012Form(dm.get());
        EXPECT_FALSE(transfer->BTNoverdracht->isEnabled());
        delete transfer;
    }
    addNextYear();
    TKSB1000Form w(dm.get());
    select(w, 1);
    QTest::mouseClick(w.BTNafsluitenTemp, Qt::LeftButton);
    // This window is not modal: the click returns with it open as a child of w, so it is fetched
    // with findChild and no script is queued for it.
    auto *transfer = w.findChild<TKSB1012Form *>();
    ASSERT_TRUE(transfer);
    EXPECT_TRUE(transfer->isVisible());
    EXPECT_EQ(toQDate(transfer->EDvandatum->Date()), QDate::currentDate());
    ASSERT_TRUE(transfer->BTNoverdracht->isEnabled());
    transfer->EDvandatum->SetDate(dateToDateTime(QDate(year + 1, 1, 1)));
    ASSERT_TRUE(dm->LoadResourceStrings()); // the question is the server's resource text
    answerYes();
    // Empties the list so that the headlines below contain the question and nothing from the
    // earlier steps.
    messages();
    QTest::mouseClick(transfer->BTNoverdracht, Qt::LeftButton);
    EXPECT_EQ(headlines(), QStringList{QStringLiteral("Bent u zeker ?")}) << "the question answered";
    EXPECT_TRUE(transfer->MEMO->toPlainText().contains(QStringLiteral("Voorlopige Overdracht werd succesvol geboekt !!")));
    const QString temp = QStringLiteral("SELECT COUNT(*) FROM doc_headers WHERE dossierid = 1 AND bjnr = 3 AND dagb = '*TEMP*'");
    EXPECT_EQ(column(temp), QStringList{QStringLiteral("1")});
    transfer->close();

    QTest::mouseClick(w.BTNremoveTijdelijkeOverdracht, Qt::LeftButton);
    EXPECT_EQ(column(temp), QStringList{QStringLiteral("0")});
    // The second removal finds nothing left to remove and must report that. The messages are not
    // read in between, so the list below holds the success first and the failure after it.
    QTest::mouseClick(w.BTNremoveTijdelijkeOverdracht, Qt::LeftButton);
    EXPECT_EQ(headlines(),
              (QStringList{QStringLiteral("Voorlopige Overdracht werd succesvol verwijderd !"),
                                       QStringLiteral("FOUT : Kon de Tijdelijke Overdracht niet verwijderen !")}));
}

TEST_F(FiscalYearsWindowTest, ChangeAndDelete)
{
    addNextYear();
    TKSB1000Form w(dm.get());
    select(w, 3);
    // Cancelling comes first, with a script of its own, to show that the dialog can be left and
    // opened again before a change is saved.
    Presenter::instance().answer(QStringLiteral("KSB1013Form"), Presenter::pressButton(QStringLiteral("BTNcancel")));
    QTest::mouseClick(w.BTNedit, Qt::LeftButton);
    Presenter::instance().answer(QStringLiteral("KSB1013Form"), [this](QDialog &d) {
        auto &dialog = static_cast<TKSB1013Form &>(d);
        EXPECT_EQ(dialog.EDkode->text(), QString::number(year + 1));
        dialog.EDoms->setText(QStringLiteral("Verlengd boekjaar"));
        QTest::mouseClick(dialog.BTNok, Qt::LeftButton);
    });
    QTest::mouseClick(w.BTNedit, Qt::LeftButton);
    EXPECT_EQ(yearValue("oms", 3), QStringLiteral("Verlengd boekjaar"));
    EXPECT_EQ(cellOf(w, 3, 2), QStringLiteral("Verlengd boekjaar"));

    // Answering no must leave all three years in place; the same click answered with yes then
    // brings the count to 2.
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNnee")));
    QTest::mouseClick(w.BTNdelete, Qt::LeftButton);
    EXPECT_EQ(w.CDSh.RecordCount(), 3);
    answerYes();
    QTest::mouseClick(w.BTNdelete, Qt::LeftButton);
    EXPECT_EQ(w.CDSh.RecordCount(), 2);
    // The deleted year was on the top row, so the selection ends up on the row that takes its
    // place.
    EXPECT_EQ(w.GRIDh->currentIndex().row(), 0);
    messages();

    // A year with documents stays.
    select(w, 1);
    answerYes();
    QTest::mouseClick(w.BTNdelete, Qt::LeftButton);
    // Entry 0 is the confirmation question, entry 1 the refusal. value() gives an empty string
    // when there is no second message, so the comparison fails without a crash.
    EXPECT_EQ(headlines().value(1), QStringLiteral("FOUT : Boekjaar kon NIET worden verwijderd !"));
    EXPECT_EQ(w.CDSh.RecordCount(), 2);
}

TEST_F(FiscalYearsWindowTest, ReopeningIsTheSystemAdministrators)
{
    {
        TKSB1000Form w(dm.get());
        select(w, 2);
        EXPECT_FALSE(w.BTNterugopenen->isEnabled());
    }
    // This raises the level in the client alone; the user's row in the database is unchanged. The
    // new window therefore offers the button while the server still refuses.
    ClientVar::KSBLevel = ulSysAdmin;
    TKSB1000Form w(dm.get());
    EXPECT_TRUE(w.TABcontrol->isTabVisible(w.TABcontrol->indexOf(w.TSadmin)));
    select(w, 2);
    ASSERT_TRUE(w.BTNterugopenen->isEnabled());
    // The server still holds the user to administrator rights.
    answerYes();
    QTest::mouseClick(w.BTNterugopenen, Qt::LeftButton);
    EXPECT_EQ(headlines().value(1), QStringLiteral("Kon Boekjaar niet terug Openen."));
    EXPECT_EQ(yearValue("afgesloten", 2), QStringLiteral("J"));

    // Now the server's own record of the user is raised too, and the same click in the same window
    // succeeds.
    ASSERT_TRUE(QSqlQuery(db()).exec(QStringLiteral("UPDATE users SET level = 4 WHERE loginname = 'demo'")));
    answerYes();
    QTest::mouseClick(w.BTNterugopenen, Qt::LeftButton);
    EXPECT_EQ(yearValue("afgesloten", 2), QStringLiteral("N"));
    EXPECT_EQ(cellOf(w, 2, 5), QStringLiteral("Neen"));
}

TEST_F(FiscalYearsWindowTest, AViewerChangesNothing)
{
    // The login comes before the window is built, so that the window starts with this user's
    // rights.
    loginAs(QStringLiteral("kijker"));
    TKSB1000Form w(dm.get());
    select(w, 1);
    EXPECT_TRUE(w.BTNopenen->isEnabled());
    for (QPushButton *b : {w.BTNinsert, w.BTNscanboekjaar, w.BTNsetAsDefault, w.BTNdelete, w.BTNafsluiten,
                           w.BTNverlengen, w.BTNafsluitenTemp})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();

    // Reached anyway, the server refuses every change.
    const QStringList before = column(QStringLiteral("SELECT nr || kode || van || tot || afgesloten FROM boekjaren"));
    // Each row is joined into one string because column() returns a single column; two lists are
    // then enough to compare the tables before and after.
    const QStringList params = column(QStringLiteral("SELECT nr || getal1 || getal2 FROM ksbpm1 WHERE dossierid = 1"));
    // The methods are called directly because the disabled buttons would swallow a click.
    w.AlsScanboekjaar();
    w.AlsOpstartboekjaar();
    answerYes();
    w.BoekjaarVerwijderen();
    w.TijdelijkeOverdrachtVerwijderen();
    // Four calls, each refused with one message, plus the question asked before the deletion: 4 +
    // 1 = 5.
    EXPECT_EQ(messages().size(), 5);
    EXPECT_EQ(column(QStringLiteral("SELECT nr || kode || van || tot || afgesloten FROM boekjaren")), before);
    EXPECT_EQ(column(QStringLiteral("SELECT nr || getal1 || getal2 FROM ksbpm1 WHERE dossierid = 1")), params);
    EXPECT_EQ(ClientVar::ParRij4Getal2, 1);
}

} // namespace
