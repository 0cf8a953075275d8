// The register's actions on one investment, driven as a user would on the demo stand-in:
// the sale with its price and gain or loss, the cancellation of depreciations, the
// removal, the group change with its sums, and the split.
#include "AFS2200.h"
#include "AFS2210.h"
#include "AFS2300.h"
#include "AFS2400.h"
#include "AFS2500.h"
#include "AFS2600.h"
#include "AFSMain.h"
#include "BMT1000.h"
#include "AssetsFixture.h"

#include "ClientVar.h"
#include "DateTime.h"
#include "MemTable.h"
#include "Presenter.h"
#include "QV5Controls.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using ksb::memtable::FieldType;
using ksb::memtable::TFDMemTable;
using ksb::ui::Presenter;
using ClientVar::AFSAantalNieuweVerkopen;

namespace {

class InvestmentActions : public AssetsFixture {
protected:
    // The base goes first, as the update needs the demo's rows to be there.
    void prepareServer() override
    {
        AssetsFixture::prepareServer();
        // The demo's run stands booked definitively.
        QSqlQuery(db()).exec(QStringLiteral("UPDATE afsd SET status = 0 WHERE dossierid = 1"));
    }
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function with a
    // result does not allow.
    std::unique_ptr<TAFSMainForm> open()
    {
        auto w = std::make_unique<TAFSMainForm>(dm.get());
        EXPECT_TRUE(w->Opstarten());
        return w;
    }
    // Moves the table and the grid to the same investment. The label is compared last, as proof
    // that the register has followed the new row; an action started before that could hit another
    // investment.
    void select(TAFSMainForm &w, const QString &oms)
    {
        ASSERT_TRUE(w.CDSh.Locate(QStringLiteral("oms"), oms)) << oms.toStdString();
        w.GRIDh->setCurrentIndex(w.GRIDh->model()->index(w.CDSh.RecNo() - 1, 0));
        ASSERT_EQ(w.LBLomsinv->text(), oms);
    }
    QString van = QStringLiteral("Bestelwagen Ford Transit");
    // The running year is accepted as the year of a sale and the next one is refused by the
    // server, so the tests do not depend on a fixed date.
    int year = QDate::currentDate().year();
};

TEST_F(InvestmentActions, TheSaleShowsItsGainOrLossAndBooksOnlyAtADeterminedPrice)
{
    // A row with just the three fields filled in here, and only the description has a value. The
    // dialog is given its amounts separately in StelIn.
    TFDMemTable row;
    row.AddField(QStringLiteral("bjnr"), FieldType::Integer);
    row.AddField(QStringLiteral("volgnr"), FieldType::Integer);
    row.AddField(QStringLiteral("oms"), FieldType::String, 80);
    row.Open();
    row.Append();
    row.FieldByName(QStringLiteral("oms")).SetAsString(QStringLiteral("Heftruck"));
    row.Post();
    // Set before the dialog is built, because its month starts from the work date. 12 February
    // 2024 becomes the 29th, the last day of that month in a leap year.
    ClientVar::WerkDatum = ksb::rtl::dateToDateTime(QDate(2024, 2, 12));
    TAFS2200Form d(dm.get());
    d.StelIn(row, 10000, 7500);
    // The work date's month; another month gives its last day.
    EXPECT_EQ(d.CBtotmaand->currentText(), QStringLiteral("Februari"));
    EXPECT_EQ(ksb::rtl::toQDate(d.SelVerkoopDatum), QDate(2024, 2, 29));
    // The months count from 0, so 3 is April.
    d.CBtotmaand->setCurrentIndex(3);
    EXPECT_EQ(ksb::rtl::toQDate(d.SelVerkoopDatum), QDate(2024, 4, 30));
    EXPECT_TRUE(d.MEMOerr->toPlainText().contains(QStringLiteral("FOUT : Datum Verkoop valt buiten het boekjaar")));
    // The net book value is the investment less its depreciations: 10 000 - 7 500 = 2 500.
    EXPECT_EQ(d.LBLnettoBoekwaarde->text(), QStringLiteral("2 500.00"));
    EXPECT_EQ(d.LBLverkoopprijs->text(), QStringLiteral("(nog niet bepaald)"));
    // The missing price heads the list of errors, before the one about the date.
    EXPECT_TRUE(d.MEMOerr->toPlainText().startsWith(QStringLiteral("FOUT : Verkoopprijs nog niet bepaald")));
    EXPECT_FALSE(d.BTNok->isEnabled());

    // A price of 2 000 from the sale-price dialog: a loss of 500.
    Presenter::instance().answer(QStringLiteral("AFS2210Form"), [](QDialog &p) {
        auto &f = static_cast<TAFS2210Form &>(p);
        EXPECT_GT(f.CDStmp.RecordCount(), 0);
        // Typed over whatever the dialog proposes. The dialog is then accepted directly and not
        // through its button.
        f.EDverkoopprijs->setText(QStringLiteral("2000"));
        p.accept();
    });
    d.BTNverkoopprijs->click();
    EXPECT_EQ(d.LBLverkoopprijs->text(), QStringLiteral("2 000.00"));
    // Price less net book value: 2 000 - 2 500 = -500, a loss.
    EXPECT_EQ(d.LBLmeerminwaarde->text(), QStringLiteral("-500.00"));
    EXPECT_EQ(d.LBLmeermint->text(), QStringLiteral("Minwaarde"));
    // The account for the gain or loss is filled in together with the price and is emptied again
    // when the price dialog is cancelled.
    EXPECT_FALSE(d.SelBrsAfpCode.isEmpty());
    // Ok comes on although the sale date is still 30 April 2024: the price decides here, and a
    // date that cannot be booked is refused by the server.
    EXPECT_TRUE(d.BTNok->isEnabled());
    // The book value as price: 0, a gain.
    Presenter::instance().answer(QStringLiteral("AFS2210Form"), [](QDialog &p) {
        static_cast<TAFS2210Form &>(p).EDverkoopprijs->setText(QStringLiteral("2500"));
        p.accept();
    });
    d.BTNverkoopprijs->click();
    // 2 500 - 2 500 = 0, and zero falls on the side of the gain.
    EXPECT_EQ(d.LBLmeerminwaarde->text(), QStringLiteral("0.00"));
    EXPECT_EQ(d.LBLmeermint->text(), QStringLiteral("Meerwaarde"));
    // A cancelled price dialog: not determined again, nothing can be booked.
    Presenter::instance().answer(QStringLiteral("AFS2210Form"), Presenter::cancel());
    // Cancelling does not bring back the 2 500 from before; the price is undetermined again and Ok
    // goes off.
    d.BTNverkoopprijs->click();
    EXPECT_EQ(d.LBLmeerminwaarde->text(), QStringLiteral("(nog niet bepaald)"));
    EXPECT_TRUE(d.SelBrsAfpCode.isEmpty());
    EXPECT_FALSE(d.BTNok->isEnabled());
    // Sets a price of 0 without opening the price dialog, which counts as determined. The whole
    // book value is then the loss: 0 - 2 500.
    d.BTNverkoop0->click();
    EXPECT_EQ(d.LBLverkoopprijs->text(), QStringLiteral("0.00"));
    EXPECT_EQ(d.LBLmeerminwaarde->text(), QStringLiteral("-2 500.00"));
}

TEST_F(InvestmentActions, SellingThroughTheRegisterBooksTheEntryAndTheSaleCanBeUndone)
{
    auto w = open();
    select(*w, van);
    ASSERT_TRUE(w->BTNverkoop->isEnabled());
    // Counted beforehand, since the demo may already have entries in this journal; the sale must
    // add exactly one and the undoing take it away.
    const double entries = column(QStringLiteral("SELECT COUNT(*) FROM doc_headers WHERE dossierid = 1 AND dagb = 'AFSCHR'"))
                               .value(0).toDouble();
    const int salesBefore = ClientVar::AFSAantalNieuweVerkopen;
    Presenter::instance().answer(QStringLiteral("AFS2200Form"), [this](QDialog &d) {
        auto &f = static_cast<TAFS2200Form &>(d);
        EXPECT_EQ(f.LBLtotaalInvestering->text(), QStringLiteral("30 000.00"));
        picture(&d, QStringLiteral("verkoop"));
        EXPECT_EQ(f.SelDagb, QStringLiteral("AFSCHR"));
        // A date the server refuses: the failure is shown and the dialog keeps its input.
        f.SBtotjaar->setValue(year + 1);
        // Accepts the price dialog with the price it proposes; what matters here is only that a
        // price is determined.
        Presenter::instance().answer(QStringLiteral("AFS2210Form"), [](QDialog &p) { p.accept(); });
        Presenter::click(d, QStringLiteral("BTNverkoopprijs"));
        EXPECT_TRUE(f.VerkoopBedragBepaald);
        // For the message with the server's refusal, which appears during the click on Ok.
        answerMessage("BTNok");
        Presenter::click(d, QStringLiteral("BTNok"));
        // The refused dialog stays open, so the year can be put right in it and Ok clicked a
        // second time without determining the price again.
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(messages().size(), 1);
        f.SBtotjaar->setValue(year);
        f.MEMOcomm->setPlainText(QStringLiteral("Verkocht aan garage"));
        picture(&d, QStringLiteral("verkoop-bepaald"));
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    click(w->BTNverkoop);
    // Status 2 marks the investment as sold; undoing the sale brings it back to 0.
    EXPECT_EQ(column(QStringLiteral("SELECT status FROM afsh WHERE dossierid = 1 AND volgnr = 1")),
              QStringList{QStringLiteral("2")});
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM doc_headers WHERE dossierid = 1 AND dagb = 'AFSCHR'")).value(0).toDouble(),
              entries + 1);
    // The sale uses up one of the new sales that were waiting, so the counter goes down by one.
    EXPECT_EQ(AFSAantalNieuweVerkopen, salesBefore - 1);
    EXPECT_FALSE(w->CDSh.Locate(QStringLiteral("oms"), van)); // only active ones are listed

    // Undone from the admin tab: the sales lines wait again.
    w->CBstatus->setCurrentIndex(0);
    // The status chosen above works only once the search is run again. Without it the sold van is
    // not in the list and cannot be selected.
    click(w->BTNzoek);
    select(*w, van);
    EXPECT_TRUE(w->LBLvdoc->text().startsWith(QStringLiteral("D-AFSCHR-")));
    // Two answers in the order of the boxes: "Ja" to the question and then Ok to the message that
    // follows.
    answerMessage("BTNja");
    answerMessage("BTNok");
    click(w->BTNverkoopongedaanmaken);
    EXPECT_EQ(column(QStringLiteral("SELECT status FROM afsh WHERE dossierid = 1 AND volgnr = 1")),
              QStringList{QStringLiteral("0")});
    // Undoing removes the entry from the journal, so the count is back at its starting value.
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM doc_headers WHERE dossierid = 1 AND dagb = 'AFSCHR'")).value(0).toDouble(),
              entries);
}

TEST_F(InvestmentActions, CancellationAndRemovalSendWhatIsChosen)
{
    auto w = open();
    select(*w, van);
    ASSERT_TRUE(w->GRBannuleren->isEnabled());
    // The reset opens on "all" and "delete the lines": it sends 2 and 1.
    Presenter::instance().answer(QStringLiteral("AFS2300Form"), [](QDialog &d) {
        auto &f = static_cast<TAFS2300Form &>(d);
        EXPECT_EQ(f.CBsoortannulatie->currentText(), QStringLiteral("Annulatie van Alle Afschrijvingen"));
        EXPECT_EQ(f.CBDactie->currentText(), QStringLiteral("Afschrijving(en) in detailbestand verwijderen"));
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    click(w->BTNannul3);
    // The lines are gone from the database and, below, from the register's detail table as well,
    // so the register has been read again.
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM afsd WHERE dossierid = 1 AND volgnr = 1")),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(w->CDSd.RecordCount(), 0);

    // The removal asks first: "Nee" sends nothing, "Ja" removes it.
    select(*w, QStringLiteral("Bureaus en kasten"));
    ASSERT_TRUE(w->BTNverwijderinvestering->isEnabled());
    // The question comes up after Ok in the removal dialog, so its answer is queued inside this
    // one, just before that click.
    Presenter::instance().answer(QStringLiteral("AFS2600Form"), [](QDialog &d) {
        answerMessage("BTNnee");
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    click(w->BTNverwijderinvestering);
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM afsh WHERE dossierid = 1 AND oms = 'Bureaus en kasten'")),
              QStringList{QStringLiteral("1")});
    // Selected anew, so that the second attempt starts from the same investment whatever the first
    // one did to the current row.
    select(*w, QStringLiteral("Bureaus en kasten"));
    Presenter::instance().answer(QStringLiteral("AFS2600Form"), [](QDialog &d) {
        answerMessage("BTNja");
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    click(w->BTNverwijderinvestering);
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM afsh WHERE dossierid = 1 AND oms = 'Bureaus en kasten'")),
              QStringList{QStringLiteral("0")});
    // Checked in the register's own table too: a row left there would still offer actions on an
    // investment that no longer exists.
    EXPECT_FALSE(w->CDSh.Locate(QStringLiteral("oms"), QStringLiteral("Bureaus en kasten")));
}

TEST_F(InvestmentActions, TheGroupChangeShowsItsSumsAndTheLaterYearError)
{
    auto w = open();
    select(*w, van);
    // Read from the register before the dialog opens, as the value the dialog must arrive at by
    // itself.
    const double depreciated = w->CurrTotaalAfgeschreven;
    Presenter::instance().answer(QStringLiteral("AFS2500Form"), [depreciated](QDialog &d) {
        auto &f = static_cast<TAFS2500Form &>(d);
        EXPECT_DOUBLE_EQ(f.TotaalInvestering, 30000);
        EXPECT_DOUBLE_EQ(f.TotaalAfgeschreven, depreciated);
        // The van's depreciations all fall in this book year, so the two sums are equal.
        EXPECT_DOUBLE_EQ(f.TotaalAfgeschrevenBoekjaar, depreciated);
        EXPECT_FALSE(f.MEMOcomm->isVisibleTo(&d));
        EXPECT_FALSE(f.SLniv2.contains(QStringLiteral("xxxxxx"))); // sub groups only
        // The main group is chosen first; the position of the sub group is looked up only after
        // that choice.
        f.CBniv1->setCurrentIndex(f.SLniv1.indexOf(QStringLiteral("2400")));
        f.CBniv2->setCurrentIndex(f.SLniv2.indexOf(QStringLiteral("2410")));
        // An empty memo means that the check has found no objection to the new group.
        EXPECT_EQ(f.MEMOerr->toPlainText(), QString());
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    click(w->BTNwijzigenGroep);
    EXPECT_EQ(column(QStringLiteral("SELECT niv2 FROM afsh WHERE dossierid = 1 AND volgnr = 1")), QStringList{QStringLiteral("2410")});
    // The register must show the account that comes with the new group, without the investment
    // being selected again.
    EXPECT_EQ(w->EDbrs_inv->text(), QStringLiteral("240000"));

    // Depreciation booked in a later year: the check says so.
    ASSERT_TRUE(QSqlQuery(db()).exec(QStringLiteral("INSERT INTO afsd (dossierid, bjnr, volgnr, afsvolgnr, bedrag, status, "
                                                    "div_bjnr) VALUES (1, 1, 1, 99, 10, 0, 2)")));
    // Built after the line is inserted. That line belongs to book year 1 but carries 2 in
    // div_bjnr, which makes it a depreciation of a later year.
    TAFS2500Form d(dm.get());
    d.StelIn(1, 1, van);
    EXPECT_TRUE(d.MEMOerr->toPlainText().contains(QStringLiteral("FOUT : Onmogelijk de groep te wijzigen in dit Boekjaar\n"
                                                                 "Er zijn afschrijvingen geboekt na dit boekjaar")));
}

TEST_F(InvestmentActions, TheSplitMustAddUpAtTheDossiersDecimals)
{
    TAFS2400Form d(dm.get());
    d.StelIn(1, 1, QStringLiteral("Server"), 1000, 100);
    EXPECT_EQ(d.EDoms->text(), QStringLiteral("Server (gesplitst)"));
    d.EDbedrag1->setText(QStringLiteral("600.00"));
    d.EDbedrag2->setText(QStringLiteral("399.99"));
    // The difference is the sum of the parts less the amount to split: 600.00 + 399.99 - 1 000 =
    // -0.01. One cent is enough to keep Ok off.
    EXPECT_TRUE(d.MEMOerr->toPlainText().contains(QStringLiteral("Verschil : -0.01")));
    EXPECT_FALSE(d.BTNok->isEnabled());
    d.EDbedrag2->setText(QStringLiteral("400.00"));
    EXPECT_TRUE(d.BTNok->isEnabled());
    d.EDoms->clear(); // the description alone does not run the check
    EXPECT_TRUE(d.BTNok->isEnabled());
    d.EDbedrag2->setText(QStringLiteral("400"));
    // The amount has the same value as before, but changing its text runs the check again, and
    // this time the check meets the empty description.
    EXPECT_FALSE(d.BTNok->isEnabled());

    // With no decimals the parts are rounded before they are added and sent: 18 000.4
    // and 11 999.6 of the van's 30 000 reach the server as 18 000 and 12 000.
    ClientVar::DefaultDec = 0;
    auto w = open();
    select(*w, van);
    Presenter::instance().answer(QStringLiteral("AFS2400Form"), [](QDialog &dd) {
        auto &f = static_cast<TAFS2400Form &>(dd);
        f.EDbedrag1->setText(QStringLiteral("18000.4"));
        f.EDbedrag2->setText(QStringLiteral("11999.6"));
        EXPECT_TRUE(f.BTNok->isEnabled());
        // 18 000.4 goes down and 11 999.6 goes up, each on its own, and together they are again
        // exactly 30 000.
        EXPECT_DOUBLE_EQ(f.CurrBedrag1, 18000);
        EXPECT_DOUBLE_EQ(f.CurrBedrag2, 12000);
        Presenter::click(dd, QStringLiteral("BTNok"));
    });
    click(w->BTNsplitsen);
    // The first part stays on the original investment and the second becomes a new one with a
    // higher number. The pattern finds both, as the new description starts with the same word.
    EXPECT_EQ(column(QStringLiteral("SELECT bedrag FROM afsh WHERE dossierid = 1 AND oms LIKE 'Bestelwagen%' ORDER BY volgnr")),
              (QStringList{QStringLiteral("18000"), QStringLiteral("12000")}));
}

TEST_F(InvestmentActions, AViewerFindsTheActionsDisabled)
{
    // Logged in before the register opens, so that it is built with the viewer's rights.
    loginAs(QStringLiteral("kijker"));
    auto w = open();
    for (QPushButton *b : {w->BTNverkoop, w->BTNwijzigenGroep, w->BTNannul1, w->BTNannul2, w->BTNannul3, w->BTNsplitsen,
                           w->BTNverwijderinvestering})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    // The tab stays visible but cannot be opened, which also puts the undoing of a sale out of
    // reach.
    EXPECT_FALSE(w->TCbottom->isTabEnabled(w->TCbottom->indexOf(w->Tipar)));
}

TEST_F(InvestmentActions, TheDemosInvestmentsAreItemsOfTheBusinessAssetsTable)
{
    TBMT1000Form w(dm.get());
    // Six is the number of items in the demo's data; an investment added there changes it.
    EXPECT_EQ(w.CDSh.RecordCount(), 6);
    ASSERT_TRUE(w.CDSh.Locate(QStringLiteral("OMS"), QStringLiteral("Laptop boekhouding")));
    // A sold investment stays in this list and is marked with "(Ja)", whereas the register shows
    // only the active ones at first.
    EXPECT_EQ(w.CDSh.FieldByName(QStringLiteral("CFverkocht")).AsString(), QStringLiteral("(Ja)"));
    picture(&w, QStringLiteral("bedrijfsmiddelen"));
}

} // namespace
