// New purchases turned into investments, and the sale price from waiting sales lines, on
// the demo stand-in: grouping by code, completing, merging, splitting and booking, with
// the register and the suspense account following.
#include "AFS1000.h"
#include "AFS1010.h"
#include "AFS1020.h"
#include "AFS2210.h"
#include "AssetFields.h"
#include "AssetsFixture.h"

#include "ClientVar.h"
#include "DateTime.h"
#include "EditParams.h"
#include "Presenter.h"
#include "QV5Controls.h"
#include "QVCalendar.h"

#include <QAction>
#include <QStyledItemDelegate>
#include <QApplication>
#include <QStackedWidget>
#include <QTest>
#include <QItemSelectionModel>
#include <QSqlQuery>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

using ksb::ui::Presenter;

namespace {

// Drives the purchase and sale windows through real button clicks and checks what ends up in their
// datasets, in their texts and in the database. Each test builds its window on the fixture's data
// module, so the accounts set in SetUp must be in place first. Dialogs and message boxes open
// inside a click, so their answers are registered beforehand, and answers for a nested dialog are
// registered from within the outer dialog's handler. The purchase tests share two candidates, 8
// 500.00 in three lines and 1 000.00 in one. Reading messages() also empties it, so each check
// sees what came since the previous one.
class NewPurchases : public AssetsFixture {
protected:
    void SetUp() override
    {
        // The base set-up runs first, so that the two accounts assigned after it are the ones the
        // windows find when a test constructs them.
        AssetsFixture::SetUp();
        ClientVar::A_BrsAankoop = QStringLiteral("499100");
        ClientVar::A_BrsVerkoop = QStringLiteral("499200");
    }
    double suspense(const char *brs)
    {
        // The balance is debit minus credit over the lines of one account in file 1. Multiplying
        // by 100, rounding and dividing again brings a floating sum such as 9499.999999 back to
        // 9500, so tests can compare it with a round amount.
        return std::round(number(QStringLiteral("SELECT SUM(db - cr) FROM doc_lines WHERE dossierid = 1 AND brs = '%1'")
                                     .arg(QLatin1String(brs))) * 100) / 100;
    }
    // Puts the window's cursor on the candidate with that description.
    static void select(TAFS1000Form &w, const QString &oms)
    {
        // A description that isn't found fails the test, but the fatal assertion returns from this
        // helper alone; the calling test carries on with its next line.
        ASSERT_TRUE(w.CDStmp.Locate(QStringLiteral("oms"), oms)) << oms.toStdString();
        // RecNo counts from 1 and the grid model's rows from 0, so record 2 is row 1. This relies
        // on the grid showing the records in dataset order.
        w.GRIDh->setCurrentIndex(w.GRIDh->model()->index(w.CDStmp.RecNo() - 1, 0));
    }
    // Completes the current candidate in its dialog with the first groups and their
    // defaults, as a user pressing Ok would.
    void complete(TAFS1000Form &w)
    {
        // Registered before the click below, because the dialog opens during that click and the
        // handler has to be waiting for it. The name has to match the form's type, as the cast
        // inside is unchecked.
        Presenter::instance().answer(QStringLiteral("AFS1010Form"), [](QDialog &d) {
            auto &f = static_cast<TAFS1010Form &>(d);
            // The combo boxes are set by position: SLniv1 and SLniv2 hold the codes in the same
            // order as the entries shown. The main group goes first and the sub group 2420 is then
            // looked up under it. A code missing from the list gives index -1, which leaves the
            // combo without a choice.
            f.CBniv1->setCurrentIndex(f.SLniv1.indexOf(QStringLiteral("2400")));
            f.CBniv2->setCurrentIndex(f.SLniv2.indexOf(QStringLiteral("2420")));
            Presenter::click(d, QStringLiteral("BTNok"));
        });
        click(w.BTNafwerken);
    }
};

TEST_F(NewPurchases, ThreeLinesOfOneCodeAreOneCandidate)
{
    TAFS1000Form w(dm.get());
    ASSERT_EQ(w.CDStmp.RecordCount(), 2);
    // The total covers both candidates: 8 500.00 for the panels and 1 000.00 for the coffee
    // machine.
    EXPECT_EQ(w.EDtotaal->text(), QStringLiteral("9 500.00"));
    select(w, QStringLiteral("Zonnepanelen 20 stuks"));
    EXPECT_EQ(w.CDStmp.FieldByName(QStringLiteral("aantal_d2")).AsInteger(), 3);
    EXPECT_DOUBLE_EQ(w.CDStmp.FieldByName(QStringLiteral("bedrag")).AsFloat(), 8500.0);
    EXPECT_EQ(w.CDStmp.FieldByName(QStringLiteral("CFstatus")).AsString(), QStringLiteral("(nog af te werken)"));
    picture(&w, QStringLiteral("new-purchases"));
    // Its documents are numbered 1, 3 and 4, and each is listed with the purchase date.
    QList<int> numbers;
    // CDStmp2 holds the lines of more than this candidate, so the loop compares the code to pick
    // out its own. The numbers are gathered in dataset order, so the comparison below checks their
    // order as well as their values.
    const QString code = w.CDStmp.FieldByName(QStringLiteral("brsafpcode")).AsString();
    for (w.CDStmp2.First(); !w.CDStmp2.Eof(); w.CDStmp2.Next())
        if (w.CDStmp2.FieldByName(QStringLiteral("brsafpcode")).AsString() == code)
            numbers << w.CDStmp2.FieldByName(QStringLiteral("volgnr")).AsInteger();
    EXPECT_EQ(numbers, (QList<int>{1, 3, 4}));
    const QStringList detail = w.MEMOdetail->toPlainText().split(u'\n');
    EXPECT_EQ(detail.filter(QStringLiteral("Document : AANK-")).size(), 3);
    EXPECT_EQ(detail.filter(QStringLiteral("Datum : ")).size(), 3);
    EXPECT_TRUE(detail.contains(QStringLiteral("Naam : Bouwmaterialen Peeters")) ||
                !detail.filter(QStringLiteral("Naam : ")).isEmpty());
    // A candidate of several lines cannot be split; one of a single line can.
    EXPECT_FALSE(w.BTNuitsplitsen->isEnabled());
    EXPECT_FALSE(w.PM_Uitsplitsen->isEnabled());
    select(w, QStringLiteral("Koffiemachine kantoor"));
    EXPECT_TRUE(w.BTNuitsplitsen->isEnabled());
    // Merging one selected row sends nothing and says nothing.
    w.GRIDh->clearSelection();
    // select() has already put the cursor on the coffee machine, so RecNo still points at its row.
    // The cleared selection makes this the single selected row.
    w.GRIDh->selectRow(w.CDStmp.RecNo() - 1);
    EXPECT_FALSE(w.Samenvoegen());
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(NewPurchases, SplitMergeCompleteAndBook)
{
    TAFS1000Form w(dm.get());
    select(w, QStringLiteral("Koffiemachine kantoor"));
    // 1 000.00 split into 600.00 and 400.00: the second part's proposal is the balance.
    Presenter::instance().answer(QStringLiteral("AFS1020Form"), [](QDialog &d) {
        auto &f = static_cast<TAFS1020Form &>(d);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Investering uitsplitsen"));
        // The handler for the inner dialog is registered from inside the outer one, since it opens
        // when BTNtoevoegen is clicked below.
        Presenter::instance().answer(QStringLiteral("EditParamsForm"), [](QDialog &p) {
            static_cast<TTMSFNCEdit *>(p.findChild<QWidget *>(QStringLiteral("NUMbedrag")))->SetFloatValue(600);
            Presenter::setText(p, QStringLiteral("EDoms"), QStringLiteral("Koffiemachine"));
            Presenter::click(p, QStringLiteral("BTNOk"));
        });
        f.BTNtoevoegen->click();
        // 1 000.00 less the first part of 600.00 leaves 400.00 to divide.
        EXPECT_EQ(f.EDsaldo->text(), QStringLiteral("400.00"));
        EXPECT_FALSE(f.BTNok->isEnabled()); // one part, a balance left
        // No amount is typed here: the part takes the proposed 400.00, which brings the balance to
        // 0.00 and switches Ok on.
        Presenter::instance().answer(QStringLiteral("EditParamsForm"), [](QDialog &p) {
            Presenter::setText(p, QStringLiteral("EDoms"), QStringLiteral("Waterfilter"));
            Presenter::click(p, QStringLiteral("BTNOk"));
        });
        f.BTNtoevoegen->click();
        EXPECT_EQ(f.EDsaldo->text(), QStringLiteral("0.00"));
        EXPECT_TRUE(f.BTNok->isEnabled());
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    // Answers the success message that follows the split. It is queued before the click because
    // the message opens during it.
    answerMessage("BTNok");
    click(w.BTNuitsplitsen);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Uitsplitsing werd succesvol geboekt !")});
    ASSERT_EQ(w.CDStmp.RecordCount(), 3);
    // Splitting moves nothing off the suspense account: the two parts still add up to 1 000.00
    // beside the 8 500.00 of the panels.
    EXPECT_DOUBLE_EQ(suspense("499100"), 9500);

    // The two parts merged again into one candidate of two lines.
    w.GRIDh->clearSelection();
    for (const char *oms : {"Koffiemachine", "Waterfilter"}) {
        ASSERT_TRUE(w.CDStmp.Locate(QStringLiteral("oms"), QLatin1String(oms)));
        // Select with Rows adds each row to the selection, so both parts are selected when the
        // loop ends. Locate is repeated for each part because the row number is derived from the
        // cursor.
        w.GRIDh->selectionModel()->select(w.GRIDh->model()->index(w.CDStmp.RecNo() - 1, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    answerMessage("BTNok");
    click(w.BTNsamenvoegen);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Er werden 2 bedragen succesvol samengevoegd !")});
    ASSERT_EQ(w.CDStmp.RecordCount(), 2);
    // The merged candidate is found by its number of lines, not by a description. Two is unique
    // here, as the panels have three.
    ASSERT_TRUE(w.CDStmp.Locate(QStringLiteral("aantal_d2"), 2));
    EXPECT_DOUBLE_EQ(w.CDStmp.FieldByName(QStringLiteral("bedrag")).AsFloat(), 1000.0);

    // The solar panels completed in their dialog (the group's accounts and method), then
    // booked: the register holds them and the suspense account lets them go.
    select(w, QStringLiteral("Zonnepanelen 20 stuks"));
    complete(w);
    // Status 1 marks a completed candidate. The account 240000 was not typed in; it came with the
    // chosen group.
    EXPECT_EQ(w.CDStmp.FieldByName(QStringLiteral("status")).AsInteger(), 1);
    EXPECT_EQ(w.CDStmp.FieldByName(QStringLiteral("brs_inv")).AsString(), QStringLiteral("240000"));
    // Booking shows two messages in turn, a question answered with yes and then the result. The
    // result is therefore message 1 counting from 0, and value() gives an empty text instead of
    // failing hard if it never came.
    answerMessage("BTNja");
    answerMessage("BTNok");
    click(w.BTNverwerken);
    EXPECT_EQ(messages().value(1), QStringLiteral("Er werden 1 investeringen succesvol verwerkt"));
    EXPECT_EQ(w.CDStmp.RecordCount(), 1);
    // 9 500.00 less the booked 8 500.00 leaves the 1 000.00 of the merged candidate that was not
    // completed.
    EXPECT_DOUBLE_EQ(suspense("499100"), 1000);
    EXPECT_EQ(column(QStringLiteral("SELECT bedrag FROM afsh WHERE dossierid = 1 AND oms = 'Zonnepanelen 20 stuks'")),
              QStringList{QStringLiteral("8500")});
    // The documents are joined to their investment on file, book year and sequence number; the
    // three purchase lines should give three of them.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM afs_docs d JOIN afsh h ON h.dossierid = d.dossierid AND "
                                    "h.bjnr = d.bjnr AND h.volgnr = d.volgnr WHERE h.oms = 'Zonnepanelen 20 stuks'")),
                     3);

    // Closing with a candidate not completed asks; "Nee" keeps the window.
    w.show();
    answerMessage("BTNnee");
    w.reject();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Er zijn nog niet afgewerkte investeringen, programma toch verlaten ?")});
}

TEST_F(NewPurchases, ACompletedCandidateKeepsItsChoicesAndClosingWarnsOfIt)
{
    TAFS1000Form w(dm.get());
    select(w, QStringLiteral("Koffiemachine kantoor"));
    Presenter::instance().answer(QStringLiteral("AFS1010Form"), [](QDialog &d) {
        auto &f = static_cast<TAFS1010Form &>(d);
        f.F->CHBinvaftrek1->setChecked(true);
        f.F->EDinvaftrek1->SetFloatValue(13.5);
        // The date is a number of days, so this moves the purchase date three days back and makes
        // it differ from the proposed one.
        f.EDdatumaank->SetDate(f.EDdatumaank->Date() - 3);
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    click(w.BTNafwerken);
    // Read back from the dataset after Ok and captured by value, so the second opening is compared
    // with what was stored.
    const double purchase = w.CDStmp.FieldByName(QStringLiteral("datumaank")).AsFloat();
    // Opened again, the dialog shows what was stored, and Ok keeps it.
    Presenter::instance().answer(QStringLiteral("AFS1010Form"), [purchase](QDialog &d) {
        auto &f = static_cast<TAFS1010Form &>(d);
        EXPECT_TRUE(f.F->CHBinvaftrek1->isChecked());
        EXPECT_DOUBLE_EQ(f.F->EDinvaftrek1->FloatValue(), 13.5);
        EXPECT_DOUBLE_EQ(f.EDdatumaank->Date(), purchase);
        // A percentage of 0 per year takes the failure path: the message and 60 months.
        f.F->CBmethode->setCurrentIndex(1);
        // Both answers are needed before BTNmaand2 is clicked: that click opens the percentage
        // dialog, and the 0 entered there leads to a message.
        Presenter::instance().answer(QStringLiteral("EditParamsForm"), [](QDialog &p) {
            static_cast<TTMSFNCEdit *>(p.findChild<QWidget *>(QStringLiteral("NUMperc")))->SetFloatValue(0);
            Presenter::click(p, QStringLiteral("BTNOk"));
        });
        answerMessage("BTNok");
        f.F->BTNmaand2->click();
        EXPECT_EQ(f.F->SBmaand_aantalmaanden->value(), 60);
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    click(w.BTNafwerken);
    EXPECT_DOUBLE_EQ(w.CDStmp.FieldByName(QStringLiteral("invaftrek1")).AsFloat(), 13.5);
    EXPECT_EQ(w.CDStmp.FieldByName(QStringLiteral("duurtijd")).AsInteger(), 60);
    // Empties the messages left by the failure path, so that the closing question is the sole one
    // in the comparison below.
    messages();
    // Both candidates completed and not booked: closing still asks.
    select(w, QStringLiteral("Zonnepanelen 20 stuks"));
    complete(w);
    w.show();
    answerMessage("BTNja");
    w.reject();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(messages(),
              QStringList{QStringLiteral("Er zijn nog afgewerkte investeringen die niet geboekt werden, programma toch verlaten ?")});
}

TEST_F(NewPurchases, TheStartDateShowsItsDateAndTakesATypedOne)
{
    TAFS1000Form w(dm.get());
    select(w, QStringLiteral("Koffiemachine kantoor"));
    Presenter::instance().answer(QStringLiteral("AFS1010Form"), [](QDialog &d) {
        auto &f = static_cast<TAFS1010Form &>(d);
        f.CBniv1->setCurrentIndex(f.SLniv1.indexOf(QStringLiteral("2400")));
        f.CBniv2->setCurrentIndex(f.SLniv2.indexOf(QStringLiteral("2420")));
        // The page of the depreciation fields in front.
        TQVCalendar *start = f.F->EDdatumstart;
        // Climbs from the date field to the dialog and, at each stacked widget on the way, brings
        // the page that contains the field to the front. Without this the field could be on a
        // hidden page, where it can't take a click or focus.
        for (QWidget *p = start; p; p = p->parentWidget())
            if (auto *pages = qobject_cast<QStackedWidget *>(p->parentWidget()))
                pages->setCurrentWidget(p);
        ASSERT_TRUE(start->isVisible());
        const QFontMetrics fm(start->DayEdit()->font());
        EXPECT_GE(start->DayEdit()->width(), fm.horizontalAdvance(QStringLiteral("28")));
        EXPECT_GE(start->YearEdit()->width(), fm.horizontalAdvance(QStringLiteral("2026")));
        // Qt gives keyboard focus to a widget in the active window, so the dialog is activated
        // before the click and the focus check.
        QApplication::setActiveWindow(&d);
        QTest::mouseClick(start->DayEdit(), Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), start->DayEdit());
        for (const char c : QByteArray("01032026")) {
            // Each key goes to whichever field has focus at that moment, so the typing follows the
            // focus from day to month to year: 01, 03, then 2026.
            QTest::keyPress(QApplication::focusWidget(), c);
            QTest::keyRelease(QApplication::focusWidget(), c);
        }
        // Tab leaves the year field before the date is read, as a user finishing the entry would.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(ksb::rtl::toQDate(start->Date()), QDate(2026, 3, 1));
        picture(&d, QStringLiteral("new-investment-start-date"));
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    click(w.BTNafwerken);
    EXPECT_EQ(ksb::rtl::toQDate(w.CDStmp.FieldByName(QStringLiteral("datumstart")).AsDateTime()), QDate(2026, 3, 1));
}

TEST_F(NewPurchases, TheSalePriceComesFromTheWaitingSalesLines)
{
    TAFS2210Form w(dm.get());
    ASSERT_EQ(w.CDStmp.RecordCount(), 1);
    EXPECT_EQ(w.CDStmp.FieldByName(QStringLiteral("aantal_d2")).AsInteger(), 2);
    EXPECT_EQ(w.EDverkoopprijs->text(), QStringLiteral("750.00"));
    picture(&w, QStringLiteral("sale-price"));
    // The comments of the two documents are joined by one carriage return, so splitting on it
    // gives two parts.
    EXPECT_EQ(w.CDStmp.FieldByName(QStringLiteral("CFcomm")).AsString().split(u'\r').size(), 2);
    // "Document(en)" shows each document on a line of its own, and the row takes both.
    const QModelIndex documents = w.GRIDh->model()->index(0, 4);
    auto *delegate = qobject_cast<QStyledItemDelegate *>(w.GRIDh->itemDelegateForColumn(4));
    ASSERT_NE(delegate, nullptr);
    // The delegate is asked for its text directly, because the line breaks are its work: it puts a
    // line separator between documents.
    const QString shown = delegate->displayText(documents.data(), QLocale());
    EXPECT_EQ(shown.split(QChar::LineSeparator).size(), 2) << shown.toStdString();
    EXPECT_GE(w.GRIDh->rowHeight(0), 2 * w.GRIDh->fontMetrics().lineSpacing());
    EXPECT_TRUE(w.BTNok->isEnabled());
    EXPECT_FALSE(w.PM_Uitsplitsen->isEnabled());
    EXPECT_TRUE(w.BTNsplitsen->isEnabled());
    // The button still asks for a candidate of one line: nothing is split.
    click(w.BTNsplitsen);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(w.Verkoopprijs(), 750.0);
    EXPECT_FALSE(w.BrsAfpCode().isEmpty());

    // With nothing waiting the price is 0.00 and Ok stays off.
    QSqlQuery q(db());
    // Copies the keys of the sales account's lines into afs_used, which takes them off the waiting
    // list. OR IGNORE passes over keys that are already there.
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT OR IGNORE INTO afs_used SELECT dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2 "
                                      "FROM doc_lines WHERE dossierid = 1 AND brs = '499200'")));
    // The window read its lines when it was built, so it has to read them again to see the change
    // made directly in the database.
    w.LeesVerkopen();
    EXPECT_EQ(w.EDverkoopprijs->text(), QStringLiteral("0.00"));
    EXPECT_FALSE(w.BTNok->isEnabled());
}

} // namespace
