// The register window on the demo stand-in, driven as a user would: start-up, filters and
// totals, a batch run through its dialog and the definitive booking of what it booked,
// the own method, out of service, the restricted edit, the deduction report, and a viewer.
#include "AFS2000.h"
#include "AFS2010.h"
#include "AFS2100.h"
#include "AFS3000.h"
#include "AFSMain.h"
#include "AssetsFixture.h"

#include "ClientVar.h"
#include "DateTime.h"
#include "Format.h"
#include "JobInterface.h"
#include "MessageBox.h"
#include "Presenter.h"
#include "QV5Controls.h"

#include <QComboBox>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using ksb::ui::Presenter;

namespace {

class RegisterWindow : public AssetsFixture {
protected:
    std::unique_ptr<TAFSMainForm> open()
    {
        auto w = std::make_unique<TAFSMainForm>(dm.get());
        EXPECT_TRUE(w->Opstarten());
        return w;
    }
    // Puts the register's cursor on the investment with that description.
    void select(TAFSMainForm &w, const QString &oms)
    {
        ASSERT_TRUE(w.CDSh.Locate(QStringLiteral("oms"), oms)) << oms.toStdString();
        w.GRIDh->setCurrentIndex(w.GRIDh->model()->index(w.CDSh.RecNo() - 1, 0));
        ASSERT_EQ(w.LBLomsinv->text(), oms);
    }
    int year = QDate::currentDate().year();
};

TEST_F(RegisterWindow, StartsOnTheActiveInvestmentsWithTheirTotals)
{
    auto w = open();
    EXPECT_TRUE(w->Opgestart);
    EXPECT_TRUE(w->ControleOk);
    EXPECT_EQ(w->CBstatus->currentIndex(), 1);
    EXPECT_EQ(w->CDSh.RecordCount(), 5); // the written-off laptop is not active
    EXPECT_EQ(w->LBLaantalInv->text(), QStringLiteral("5 Investeringen geslecteerd"));
    EXPECT_EQ(w->LBLaantalaan->text(), QStringLiteral("Er zijn 2 nieuwe Investeringen"));
    EXPECT_EQ(w->LBLaantalver->text(), QStringLiteral("Er is één nieuwe verkoop van een Investering"));
    EXPECT_TRUE(w->LBLdla->text().startsWith(QStringLiteral("Afschrijvingen geboekt tot ")));
    EXPECT_FALSE(w->BTNboekenall->isEnabled()); // nothing provisional

    // The own-method table has no lines: nothing written off, "0.00%".
    select(*w, QStringLiteral("Vergadertafel eik"));
    EXPECT_EQ(w->CDSd.RecordCount(), 0);
    EXPECT_EQ(w->LBLaanschafwaarde->text(), QStringLiteral("1,200.00").replace(u',', u' '));
    EXPECT_EQ(w->LBLtotafgeschrevenPerc->text(), QStringLiteral("0.00%"));
    EXPECT_TRUE(w->LBLmethodeduurtijd->text().startsWith(QStringLiteral("Eigen Methode - Einddatum :  ")));
    EXPECT_FALSE(w->GRBrestwaarde->isVisibleTo(w.get()));
    // The van: its lines add up, with its residual value shown and its purchase document.
    select(*w, QStringLiteral("Bestelwagen Ford Transit"));
    const double lines = number(QStringLiteral("SELECT SUM(bedrag) FROM afsd WHERE dossierid = 1 AND volgnr = 1"));
    EXPECT_EQ(w->LBLtotafgeschreven->text(), ksb::rtl::FormatFloat(QStringLiteral("#,##0.00"), lines));
    EXPECT_TRUE(w->GRBrestwaarde->isVisibleTo(w.get()));
    EXPECT_EQ(w->CDSd2.RecordCount(), 1);
    EXPECT_EQ(w->LBLmethodeduurtijd->text(), QStringLiteral("Lineair per maand - 60 Maanden"));
    EXPECT_EQ(w->EDbrs_inv->text(), QStringLiteral("241000"));
    picture(w.get(), QStringLiteral("register"));

    // Filters apply on "Zoek (F5)": all statuses, a search text, a main group.
    w->CBstatus->setCurrentIndex(0);
    click(w->BTNzoek);
    EXPECT_EQ(w->CDSh.RecordCount(), 7); // with the laptop written off and the printer sold
    w->EDsel->setText(QStringLiteral("dak"));
    QTest::keyClick(w->GRIDh, Qt::Key_F5);
    EXPECT_EQ(w->CDSh.RecordCount(), 1);
    w->EDsel->setText(QStringLiteral("%"));
    w->CBniv1->setCurrentIndex(w->SLniv1.indexOf(QStringLiteral("2200")));
    EXPECT_EQ(w->SelNiv2, QStringLiteral("*"));
    EXPECT_EQ(w->CDSh.RecordCount(), 1); // not re-read until asked
    click(w->BTNzoek);
    EXPECT_EQ(w->CDSh.RecordCount(), 1);
    w->CBniv1->setCurrentIndex(w->SLniv1.indexOf(QStringLiteral("2400")));
    click(w->BTNzoek);
    EXPECT_EQ(w->CDSh.RecordCount(), 6);
}

TEST_F(RegisterWindow, BatchRunThroughItsDialogThenBookAll)
{
    auto w = open();
    {
        // The dialog: February of a leap year gives the 29th; a month outside the open
        // year disables Ok.
        TAFS2000Form d(dm.get());
        d.StelIn(QStringLiteral("B"), 0, 0, 0);
        d.SBtotjaar->setValue(2024);
        d.CBtotmaand->setCurrentIndex(1);
        EXPECT_EQ(ksb::rtl::toQDate(d.SelTotDatum), QDate(2024, 2, 29));
        EXPECT_FALSE(d.BTNok->isEnabled());
        EXPECT_TRUE(d.MEMOerr->toPlainText().contains(QStringLiteral("FOUT : Datum valt buiten het boekjaar")));
        d.SBtotjaar->setValue(year);
        d.CBtotmaand->setCurrentIndex(QDate::currentDate().month() - 1);
        EXPECT_TRUE(d.BTNok->isEnabled());
        EXPECT_EQ(d.SelDagb, QStringLiteral("AFSCHR"));
        click(d.BTNcopycomm);
        EXPECT_TRUE(d.MEMOcomm->toPlainText().startsWith(QStringLiteral("Afschrijvingen tot : ")));
    }
    Presenter::instance().answer(QStringLiteral("AFS2000Form"), [this](QDialog &d) {
        auto &f = static_cast<TAFS2000Form &>(d);
        f.SBtotjaar->setValue(year);
        f.CBtotmaand->setCurrentIndex(QDate::currentDate().month() - 1);
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    answerMessage("BTNok"); // done
    answerMessage("BTNok"); // the own-method investment still to book
    click(w->BTNbatch);
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown.at(1).contains(QStringLiteral("Er zijn ook nog 1 Investeringen met \"Eigen Methode\" te boeken !")));
    const int provisional = int(number(QStringLiteral("SELECT COUNT(*) FROM afsd WHERE dossierid = 1 AND status = -1")));
    ASSERT_GT(provisional, 0);
    EXPECT_EQ(w->CurrAantalVoorlopige, provisional);
    EXPECT_TRUE(w->BTNboekenall->text().endsWith(QStringLiteral("(%1x)").arg(provisional)));
    EXPECT_FALSE(w->GRBannuleren->isEnabled());
    EXPECT_FALSE(w->GRBwijzigen->isEnabled());
    // Each line is an entry of the depreciation journal.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM doc_headers h JOIN afsd d ON d.dossierid = h.dossierid AND "
                                    "d.div_dagb = h.dagb AND d.div_volgnr = h.volgnr WHERE h.dossierid = 1 AND "
                                    "h.soortdoc = 'D' AND h.dagb = 'AFSCHR' AND h.status = 1")),
              provisional);

    // "Alle Afschrijvingen Defintief Boeken" books them all.
    Presenter::instance().answer(QStringLiteral("AFS2100Form"), [](QDialog &d) {
        auto &f = static_cast<TAFS2100Form &>(d);
        EXPECT_GT(f.CDSd.RecordCount(), 0);
        answerMessage("BTNja");
        f.BTNboekAll->click();
        EXPECT_EQ(f.CDSd.RecordCount(), 0);
        EXPECT_FALSE(f.BTNboek->isEnabled()); // nothing left to name
        d.reject();
    });
    click(w->BTNboekenall);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM afsd WHERE dossierid = 1 AND status = -1")), 0);
    EXPECT_EQ(w->CurrAantalVoorlopige, 0);
    EXPECT_FALSE(w->BTNboekenall->isEnabled());
}

TEST_F(RegisterWindow, OwnMethodOutOfServiceAndTheRestrictedEdit)
{
    auto w = open();
    // Out of service and back: "J" goes out as "X", "X" comes back as "J".
    select(*w, QStringLiteral("Bureaus en kasten"));
    answerMessage("BTNja");
    answerMessage("BTNok");
    click(w->BTNbuitendienst);
    EXPECT_EQ(column(QStringLiteral("SELECT opafschrijven FROM afsh WHERE dossierid = 1 AND volgnr = 2")),
              QStringList{QStringLiteral("X")});
    EXPECT_EQ(w->LBLmethodeduurtijd->text(), QStringLiteral("Investering buiten dienst"));
    EXPECT_EQ(w->BTNbuitendienst->text(), QStringLiteral("Investering Activeren (terug op afschrijven)"));

    // An investment with lines gets the restricted edit, sent as kind 2; its state "X"
    // stays while its box is left alone.
    Presenter::instance().answer(QStringLiteral("AFS2011Form"), [](QDialog &d) {
        Presenter::setText(d, QStringLiteral("EDoms"), QStringLiteral("Bureaus, kasten & rekken"));
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    click(w->BTNedit);
    EXPECT_EQ(column(QStringLiteral("SELECT oms || '|' || opafschrijven FROM afsh WHERE dossierid = 1 AND volgnr = 2")),
              QStringList{QStringLiteral("Bureaus, kasten & rekken|X")});
    EXPECT_EQ(w->LBLomsinv->text(), QStringLiteral("Bureaus, kasten && rekken"));
    answerMessage("BTNja");
    answerMessage("BTNok");
    click(w->BTNbuitendienst);
    EXPECT_EQ(column(QStringLiteral("SELECT opafschrijven FROM afsh WHERE dossierid = 1 AND volgnr = 2")),
              QStringList{QStringLiteral("J")});
    // Declining the question sends nothing.
    answerMessage("BTNnee");
    click(w->BTNbuitendienst);
    EXPECT_EQ(column(QStringLiteral("SELECT opafschrijven FROM afsh WHERE dossierid = 1 AND volgnr = 2")),
              QStringList{QStringLiteral("J")});
    // The own method books one line of the amount given; it waits provisionally.
    messages();
    select(*w, QStringLiteral("Vergadertafel eik"));
    Presenter::instance().answer(QStringLiteral("AFS2000Form"), [](QDialog &d) {
        auto &f = static_cast<TAFS2000Form &>(d);
        EXPECT_TRUE(f.PANELbedrag->isVisibleTo(&f));
        f.EDbedrag->SetFloatValue(150);
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    answerMessage("BTNok");
    click(w->BTNem);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Boeking Eigen Methode succesvol uitgevoerd")});
    EXPECT_EQ(number(QStringLiteral("SELECT bedrag FROM afsd WHERE dossierid = 1 AND volgnr = 5 AND saantal = 'X'")), 150);

    EXPECT_FALSE(w->GRBwijzigen->isEnabled()); // while it waits nothing is edited
}

TEST_F(RegisterWindow, QuestionsAndSuccessesCarryTheDefaultCaptionNotTheErrorOne)
{
    auto w = open();
    Presenter::instance().takeHistory();
    select(*w, QStringLiteral("Bureaus en kasten"));
    answerMessage("BTNja");
    answerMessage("BTNok");
    click(w->BTNbuitendienst);
    answerMessage("BTNok");
    click(w->CornerButton1);
    QStringList seen;
    for (const auto &shown : Presenter::instance().takeHistory())
        if (shown.name.startsWith(QLatin1String("MessageBoxForm")))
            seen << shown.title + QStringLiteral("|") + shown.text.section(u'\n', 0, 0);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Quarnel 5 |Weet u het zeker ? "),
                                 QStringLiteral("Quarnel 5 |Investering werd succesvol aangepast !"),
                                 QStringLiteral("Quarnel 5 |Controle Investeringen/Afschrijvingen OK")}));
}

TEST_F(RegisterWindow, TheDeductionReportReachesTheArchiveAsAPdf)
{
    auto w = open();
    Presenter::instance().answer(QStringLiteral("AFS3000Form"), [](QDialog &d) {
        auto &f = static_cast<TAFS3000Form &>(d);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Rapport Investeringsaftrek"));
        EXPECT_FALSE(f.CBrtype->isEnabled());
        // A month after the year only informs.
        f.SBtotjaar->setValue(f.SBtotjaar->value() + 1);
        EXPECT_EQ(f.MEMOerr->toPlainText(), QStringLiteral("FOUT : Datum valt buiten het boekjaar"));
        EXPECT_TRUE(f.BTNstart->isEnabled());
        Presenter::click(d, QStringLiteral("BTNstart"));
    });
    w->TCbottom->setCurrentWidget(w->TIrapporten);
    click(w->CornerButton8);
    const QString params = column(QStringLiteral("SELECT params FROM agsm ORDER BY agsmid DESC LIMIT 1")).value(0);
    EXPECT_TRUE(params.contains(QStringLiteral("TAfdrukAFStabelPars"))) << params.toStdString();
    const QJsonObject fields = QJsonDocument::fromJson(params.toUtf8()).object().value(QStringLiteral("fields")).toObject();
    EXPECT_EQ(fields.value(QStringLiteral("RType")).toInt(-1), 0);
    EXPECT_EQ(fields.value(QStringLiteral("SoortAfdruk")).toInt(), 1);
    EXPECT_EQ(fields.value(QStringLiteral("RNr")).toInt(), 9001);
    EXPECT_EQ(ksb::standin::runPendingJobs(db()), 1);
    EXPECT_EQ(column(QStringLiteral("SELECT rnaam || '|' || rtype FROM rapporten WHERE dossierid = 1 AND rnr = 9001")),
              QStringList{QStringLiteral("Investeringsaftrek|0")});
}

TEST_F(RegisterWindow, AViewerLandsOnTheReportsAndTheServerRefusesItsWrites)
{
    loginAs(QStringLiteral("kijker"));
    auto w = open();
    EXPECT_EQ(w->TCbottom->currentWidget(), w->TIrapporten);
    for (QWidget *tab : {w->TIbasis, w->TIextrafuncties, w->Tipar, w->TIadmin})
        EXPECT_FALSE(w->TCbottom->isTabEnabled(w->TCbottom->indexOf(tab)));
    EXPECT_FALSE(w->BTNbatch->isEnabled());
    EXPECT_FALSE(w->BTNedit->isEnabled());
    EXPECT_TRUE(w->BTNafstabel->isEnabled());
    // A viewer's client that still calls is refused by the server.
    auto proxy = dm->RequireKSBServerMethodsClient(false);
    EXPECT_FALSE(proxy->A_BuitenDienstStellen(1, 1, QStringLiteral("X"))->IsSuccess);
}

} // namespace
