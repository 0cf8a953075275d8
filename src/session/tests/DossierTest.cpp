// Choosing and opening a dossier and a fiscal year against the stand-in with its demo
// data: the chooser driven as a user would, the parameter caches, the table reads and
// the user parameters.
#include "DMForm.h"
#include "DemoUser.h"
#include "Dossier.h"
#include "DossierTables.h"
#include "LoginContract.h"
#include "ParameterRows.h"
#include "QuarnelMethods.h"
#include "Presenter.h"
#include "SessionSettings.h"
#include "StandinServer.h"

#include "DateTime.h"
#include "KSB500Objects.h"
#include "MISC500Objects.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace ClientVar;
using ksb::ui::Presenter;

namespace {

class DossierFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        Presenter::instance().reset();
        Presenter::instance().setScripted(true);
        // The clock is shared by the whole program, so one set by an earlier test is taken away
        // here.
        ksb::session::setClockForTests(nullptr);
        ParFolder = tmp.path() + QStringLiteral("/Par/");
        QDir().mkpath(ParFolder);
        ksb::standin::Options options;
        options.dataFile = tmp.path() + QStringLiteral("/standin.db");
        options.demo = true;
        options.appPort = 0;
        server = std::make_unique<ksb::standin::StandinServer>(options);
        // The handlers go in before start(), so that no call can arrive and find them missing.
        ksb::standin::installLoginContract(*server);
        ksb::standin::registerParameterRowHandlers(*server);
        ksb::standin::installDossierTables(*server);
        server->start();

        // Must come before the login, which stores its session id and password hash in the same
        // globals.
        resetDemoClientState();
        dm = std::make_unique<TDMForm>();
        // Ten minutes, far longer than a test takes, so the poller makes no calls of its own
        // between those under test.
        dm->BGJobs->FirstPauseMs = 600000;
        ASSERT_TRUE(loginDemoUser(*dm->FDSconnection, server->appPort()));
    }
    void TearDown() override
    {
        // The data module goes first, while the server it is connected to still exists.
        dm.reset();
        server.reset();
        Presenter::instance().reset();
    }

    // Works directly on the server's database, so the client notices a change only when it reads
    // the rows again. A failed statement adds a failure, but the test goes on.
    QSqlQuery sql(const QString &statement)
    {
        QSqlQuery q(server->storage().db());
        EXPECT_TRUE(q.exec(statement)) << statement.toStdString();
        return q;
    }

    // Names of the dossier items of the chooser's tree, in tree order.
    static QStringList dossierNames(QTreeWidget *tree)
    {
        QStringList names;
        // Groups sit in the same tree as dossiers, so the item type has to tell them apart.
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->type() == TTVDossier::ItemType)
                names << (*it)->text(0);
        return names;
    }
    // Gives the first item of that name, be it a group or a dossier, and nullptr when there is
    // none.
    static QTreeWidgetItem *itemNamed(QTreeWidget *tree, const QString &name)
    {
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->text(0) == name)
                return *it;
        return nullptr;
    }

    // The chooser: picks the dossier of that name and opens it with F12.
    void answerChooser(const QString &name, QStringList *seen = nullptr)
    {
        // The script runs later, when the chooser is shown. The name is therefore copied, and the
        // list behind seen must still exist at that time.
        Presenter::instance().answer(QStringLiteral("DossierForm"), [name, seen](QDialog &d) {
            auto *tree = d.findChild<QTreeWidget *>(QStringLiteral("TVgroepen"));
            // Noted before F12 is sent, as that key can close the dialog.
            if (seen)
                *seen = dossierNames(tree);
            tree->setCurrentItem(itemNamed(tree, name));
            Presenter::key(d, Qt::Key_F12, QString(), QStringLiteral("TVgroepen"));
        });
    }
    // Queues one answer; a test that expects two password prompts calls this twice, in the order
    // of the prompts.
    void answerPassword(const QString &password)
    {
        Presenter::instance().answer(QStringLiteral("EditParamsForm"), [password](QDialog &d) {
            Presenter::setText(d, QStringLiteral("EDPW"), password);
            Presenter::click(d, QStringLiteral("BTNOk"));
        });
    }
    // Leaves the history as it is, unlike takeHistory(), so texts from earlier steps of the test
    // are included.
    QStringList shownTexts()
    {
        QStringList texts;
        for (const auto &s : Presenter::instance().history())
            texts << s.text;
        return texts;
    }

    // Declared first so that it is destroyed last, after the server whose database file lies in
    // this folder.
    QTemporaryDir tmp;
    std::unique_ptr<ksb::standin::StandinServer> server;
    std::unique_ptr<TDMForm> dm;
};

TEST_F(DossierFixture, ChooserListsBothDemoDossiersAndOpensTheProtectedOneWithItsPassword)
{
    QStringList seen;
    Presenter::instance().answer(QStringLiteral("DossierForm"), [&seen](QDialog &d) {
        auto *tree = d.findChild<QTreeWidget *>(QStringLiteral("TVgroepen"));
        seen = dossierNames(tree);
        tree->setCurrentItem(itemNamed(tree, QStringLiteral("Voorbeeld NV")));
        // The first F12 meets the wrong password and leaves the chooser open; the second one, in
        // the same visit, meets the right password.
        Presenter::key(d, Qt::Key_F12, QString(), QStringLiteral("TVgroepen"));
        EXPECT_TRUE(d.isVisible()) << "a wrong password keeps the chooser open";
        Presenter::key(d, Qt::Key_F12, QString(), QStringLiteral("TVgroepen"));
    });
    // Answers are used in the order in which they were queued, so the wrong password has to come
    // first.
    answerPassword(QStringLiteral("fout"));
    answerPassword(QStringLiteral("demo1234"));

    // When the choice fails, the lambda lists the dialogs shown as name:result:text, which tells
    // at which one the script went astray.
    ASSERT_TRUE(TDossierForm::Choose(nullptr, *dm)) << [] {
        QString h;
        for (const auto &s : Presenter::instance().history())
            h += s.name + QStringLiteral(":") + QString::number(s.result) + QStringLiteral(":") + s.text + QStringLiteral("\n");
        return h.toStdString();
    }();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Demo BV"), QStringLiteral("Voorbeeld NV")}));
    EXPECT_EQ(DossierID, 2);
    EXPECT_EQ(UserParID, 1);
    EXPECT_EQ(DossierPWReq, QStringLiteral("J"));
    EXPECT_EQ(DossierCount, 2);
    // The refusal of the first password is still in the history after the second one succeeded.
    EXPECT_TRUE(shownTexts().join(u'|').contains(QStringLiteral("Kon Dossier niet openen!")));
}

TEST_F(DossierFixture, OwnDossierOpensWithoutPasswordAndTheDossierAndYearLoad)
{
    answerChooser(QStringLiteral("Demo BV"));
    ASSERT_TRUE(TDossierForm::Choose(nullptr, *dm));
    EXPECT_EQ(DossierID, 1);
    // The user's own dossier takes over the login levels, which resetDemoClientState() set to
    // ulAdmin and ulUser.
    EXPECT_EQ(KSBLevel, ulAdmin);
    EXPECT_EQ(COMLevel, ulUser);
    for (const auto &s : Presenter::instance().history())
        EXPECT_NE(s.name, QStringLiteral("EditParamsForm")) << "no password asked";

    // Language rows are read by number: rows just outside 100-109 do not count.
    sql(QStringLiteral("INSERT INTO dospm1 (dossierid, nr, oms) VALUES (1, 99, 'Spaans'), (1, 110, 'Italiaans')"));
    ASSERT_TRUE(dm->OpenKSBDossier()) << shownTexts().join(u'|').toStdString();
    EXPECT_EQ(DossierNaam, QStringLiteral("Demo BV"));
    EXPECT_EQ(DossierBTWnrZonder, QStringLiteral("0123456749"));
    EXPECT_EQ(DossierCountryCode, QStringLiteral("BE"));
    EXPECT_EQ(AdrStandaardGroep, QStringLiteral("KL"));
    EXPECT_EQ(AdrAantal, 50);
    EXPECT_EQ(FormatB, QStringLiteral("#,##0.00"));
    EXPECT_EQ(DefaultMuntSymbool, QStringLiteral("€"));
    EXPECT_EQ(dm->SLtaal, (QStringList{QStringLiteral("Nederlands"), QStringLiteral("Frans"), QStringLiteral("Engels"),
                                       QStringLiteral("Duits")}));
    EXPECT_EQ(dm->SLaans, (QList<int>{1, 2}));
    EXPECT_EQ(dm->SLTags.size(), 2) << "tags are read distinct";
    ASSERT_EQ(dm->DOSFCATList.size(), 2u);
    EXPECT_EQ(dm->DOSFCATList.front()->Oms, QStringLiteral("Contracten"));
    EXPECT_EQ(AantalRecords, 50);
    EXPECT_EQ(MandatarisNaam, QStringLiteral("Demo Boekhouder"));
    EXPECT_DOUBLE_EQ(MaxBTWVerschilDoc, 0.05);
    EXPECT_EQ(Vvd2, 60);
    EXPECT_EQ(dm->CDSbj.RecordCount(), 1);
    EXPECT_EQ(dm->CDSlanden.RecordCount(), 4);
    EXPECT_EQ(dm->GetLand(QStringLiteral("BE")), QStringLiteral("België"));
    // An unknown country code gives an empty text, not the code itself.
    EXPECT_EQ(dm->GetLand(QStringLiteral("XX")), QString());
    EXPECT_EQ(dm->LoadQVResourceString(QStringLiteral("KSB"), 100), QStringLiteral("Boekhouding"));
    EXPECT_EQ(dm->SLUsers, (QStringList{QStringLiteral("demo"), QStringLiteral("kijker")}));
    EXPECT_DOUBLE_EQ(dm->GetUserPar(QStringLiteral("KSB"), 1)->getal1, 1.0);
    EXPECT_TRUE(dm->BGJobs->MyAGSMThread) << "the job poller runs for the open dossier";

    dm->OpenBoekjaar(1);
    EXPECT_EQ(BJnr, 1);
    EXPECT_EQ(BJOms, QStringLiteral("Boekjaar %1").arg(QDate::currentDate().year()));
    EXPECT_EQ(ksb::rtl::toQDate(BJVanDatum), QDate(QDate::currentDate().year(), 1, 1));
    EXPECT_TRUE(BJKanErGeboektWorden);
    EXPECT_EQ(dm->CDSdagb.RecordCount(), 9);
    EXPECT_EQ(dm->CDSbtwc.RecordCount(), 13);
    EXPECT_EQ(dm->CDSbvrst.RecordCount(), 15);
    // A fatal check, since the next line would otherwise read past the end of a vector that is too
    // short.
    ASSERT_GT(BtwTarieven.size(), 4u);
    EXPECT_DOUBLE_EQ(BtwTarieven[4], 21.0);
    EXPECT_EQ(CentRekKlanten[0], QStringLiteral("400000"));
    EXPECT_EQ(CentRekLeveranciers[0], QStringLiteral("440000"));
    EXPECT_EQ(CentRekFinDiv[0], QStringLiteral("550000"));
    EXPECT_EQ(CentRekFinDivOms[0], QStringLiteral("Bank"));

    QString oms;
    dm->GetDagbOms(QStringLiteral("A"), QStringLiteral("AAN"), oms);
    EXPECT_EQ(oms, QStringLiteral("Aankopen"));
    // Code and kind must both match: AAN is found under kind A, so asking for it under kind V
    // gives the question mark.
    dm->GetDagbOms(QStringLiteral("V"), QStringLiteral("AAN"), oms);
    EXPECT_EQ(oms, QStringLiteral("?"));

    const auto known = dm->AFS_LeesBrs(1, QStringLiteral("400000"));
    EXPECT_TRUE(known->IsSuccess);
    EXPECT_EQ(known->Par1, QStringLiteral("(Klanten)"));
    // The quote would end an SQL literal early if it went into the statement as it is. The
    // expected outcome is a plain "not found", with question marks in place of the name.
    const auto unknown = dm->AFS_LeesBrs(1, QStringLiteral("40'0000"));
    EXPECT_FALSE(unknown->IsSuccess);
    EXPECT_EQ(unknown->Par1, QStringLiteral("?????"));

    // The reconnect stops the poller through the data module's hook.
    dm->OnStopJobPoller();
    EXPECT_FALSE(dm->BGJobs->MyAGSMThread);
}

TEST_F(DossierFixture, ReconnectReloadsTheOpenDossierAndYear)
{
    answerChooser(QStringLiteral("Voorbeeld NV"));
    answerPassword(QStringLiteral("demo1234"));
    ASSERT_TRUE(TDossierForm::Choose(nullptr, *dm));
    ASSERT_TRUE(dm->OpenKSBDossier());
    dm->OpenBoekjaar(1);
    EXPECT_EQ(DossierNaam, QStringLiteral("Voorbeeld NV"));

    // Changed on the server alone, so the new name can reach DossierNaam only through a fresh read
    // after the reconnect.
    sql(QStringLiteral("UPDATE dospm1 SET oms = 'Voorbeeld NV (nieuw)' WHERE dossierid = 2 AND nr = 1"));
    dm->FDSconnection->Close();
    // Asking for a proxy on the closed connection is what brings about the reconnect and the
    // reload. No password answer is queued at this point, so the protected dossier has to come
    // back without a prompt.
    auto proxy = dm->GetKSBServerMethodsClient(false);
    ASSERT_TRUE(proxy) << shownTexts().join(u'|').toStdString();
    EXPECT_EQ(DossierNaam, QStringLiteral("Voorbeeld NV (nieuw)"));
    EXPECT_EQ(BJnr, 1);
    EXPECT_EQ(dm->CDSdagb.RecordCount(), 9);
    EXPECT_TRUE(dm->BGJobs->MyAGSMThread) << "a new poller for the new session";
}

TEST_F(DossierFixture, ReconnectWithoutAnOpenYearReloadsTheDossierAndShowsNothing)
{
    answerChooser(QStringLiteral("Demo BV"));
    ASSERT_TRUE(TDossierForm::Choose(nullptr, *dm));
    ASSERT_TRUE(dm->OpenKSBDossier());
    // -1 stands for "no year open"; the reconnect must leave it so and not try to open a year by
    // that number.
    ASSERT_EQ(BJnr, -1) << "no fiscal year opened";
    // The history already holds the chooser, so the size is compared rather than tested for being
    // empty.
    const auto shownBefore = Presenter::instance().history().size();

    dm->FDSconnection->Close();
    ASSERT_TRUE(dm->GetKSBServerMethodsClient(false));
    EXPECT_EQ(Presenter::instance().history().size(), shownBefore) << shownTexts().join(u'|').toStdString();
    EXPECT_EQ(BJnr, -1);
    EXPECT_TRUE(dm->BGJobs->MyAGSMThread);
}

TEST_F(DossierFixture, ParameterRowsAtTheirLimits)
{
    answerChooser(QStringLiteral("Demo BV"));
    ASSERT_TRUE(TDossierForm::Choose(nullptr, *dm));
    // The rows are changed before OpenKSBDossier(), which reads them into the globals; later
    // changes would not show in the checks.
    sql(QStringLiteral("DELETE FROM dosmu WHERE dossierid = 1 AND afk = 'EUR'"));
    sql(QStringLiteral("UPDATE dospm1 SET oms = '0' WHERE dossierid = 1 AND nr = 19"));
    sql(QStringLiteral("UPDATE dospm1 SET oms = 'veel' WHERE dossierid = 1 AND nr = 21"));
    sql(QStringLiteral("UPDATE ksbpm1 SET getal2 = 0 WHERE dossierid = 1 AND nr = 1"));
    // One text carries three numbers of four digits: 0045, 0075 and 0120 become 45, 75 and 120 in
    // Vvd1 to Vvd3. The getal1 of the same row becomes the kind of active period, here 3 for the
    // quarter.
    sql(QStringLiteral("UPDATE ksbpm1 SET oms = '0045 0075 0120', getal1 = 3 WHERE dossierid = 1 AND nr = 27"));
    sql(QStringLiteral("INSERT INTO bjbtwt (dossierid, bjnr, nr, tarief) VALUES (1, 1, 60, 99)"));
    // Set before the dossier opens, because the active period is worked out from it: kind 3 on 30
    // June 2025 gives 1 April to 30 June.
    WerkDatum = ksb::rtl::dateToDateTime(QDate(2025, 6, 30));
    ASSERT_TRUE(dm->OpenKSBDossier());
    EXPECT_EQ(DefaultMuntSymbool, QStringLiteral("EUR")) << "no currency row: the code itself";
    EXPECT_EQ(FormatB, QStringLiteral("#,##0"));
    EXPECT_EQ(AdrAantal, 50) << "no number: the default";
    // The 0 in getal2 is not taken over as a number of records; 25 takes its place.
    EXPECT_EQ(AantalRecords, 25);
    EXPECT_EQ(Vvd1, 45);
    EXPECT_EQ(Vvd2, 75);
    EXPECT_EQ(Vvd3, 120);
    EXPECT_EQ(SoortAktPer, 3);
    EXPECT_EQ(ksb::rtl::toQDate(AktPerVanDatum), QDate(2025, 4, 1));
    EXPECT_EQ(ksb::rtl::toQDate(AktPerTotDatum), QDate(2025, 6, 30));
    dm->OpenBoekjaar(1);
    // The 51 places serve the numbers 0 to 50, so a rate numbered 60 has none, and rate 4 keeps
    // its 21.
    EXPECT_EQ(BtwTarieven.size(), 51u) << "a rate numbered 60 is not stored";
    EXPECT_DOUBLE_EQ(BtwTarieven[4], 21.0);

    // System tables read without a message, a refused one reports false only.
    Presenter::instance().takeHistory();
    ASSERT_TRUE(dm->Open_sTBL(QStringLiteral("cl_emailservers"), QStringLiteral("*"), QString(),
                              QStringLiteral("ms_serverid"), -1, -1));
    EXPECT_EQ(dm->sTBL.RecordCount(), 2);
    EXPECT_FALSE(dm->Open_sTBL(QStringLiteral("geen_tabel"), QStringLiteral("*"), QString(), QString(), -1, -1));
    // Open_sTBL leaves it to the caller to tell the user, whereas Open_aTBL shows a message when
    // the server refuses a read.
    EXPECT_TRUE(Presenter::instance().history().isEmpty());
}

TEST_F(DossierFixture, FiscalYearRefusalsLeaveTheOpenYear)
{
    answerChooser(QStringLiteral("Demo BV"));
    ASSERT_TRUE(TDossierForm::Choose(nullptr, *dm));
    // The kinds lie on both sides of a limit: year 3 with 499 is refused for its kind, year 2 with
    // 500 is not. Both rows go in before the dossier is opened, so the client knows them when the
    // year is asked for.
    sql(QStringLiteral("INSERT INTO boekjaren (dossierid, nr, kode, oms, van, tot, afgesloten, soort) VALUES "
                       "(1, 2, '2099', 'Boekjaar 2099', 0, 0, 'N', 500), (1, 3, 'OUD', 'Oud boekjaar', 0, 0, 'N', 499)"));
    ASSERT_TRUE(dm->OpenKSBDossier());
    dm->OpenBoekjaar(1);
    const QString openOms = BJOms;

    // The year is gone on the server after the dossier was read.
    sql(QStringLiteral("DELETE FROM boekjaren WHERE dossierid = 1 AND nr = 2"));
    // The three ways to be refused: year 2 is known to the client but gone from the server, year 3
    // has the wrong kind, and year 7 was never there.
    const struct {
        int nr;
        QString message;
    } cases[] = {
        {2, QStringLiteral("Boekjaar bestaat niet.")},
        {3, QStringLiteral("FOUT : Het te Openen Boekjaar is GEEN Quarnel5 boekjaar")},
        {7, QStringLiteral("FOUT : Het te Openen Boekjaar bestaat niet meer")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.nr);
        try {
            dm->OpenBoekjaar(c.nr);
            // Reached only when no exception came; the failure is noted and the remaining cases
            // still run.
            ADD_FAILURE() << "opened";
        } catch (const MyException &e) {
            EXPECT_EQ(e.message(), c.message);
        }
        // A refusal has to come before anything of the open year is given up, so its number, name
        // and nine CDSdagb rows are checked after each case.
        EXPECT_EQ(BJnr, 1);
        EXPECT_EQ(BJOms, openOms);
        EXPECT_EQ(dm->CDSdagb.RecordCount(), 9);
    }
}

TEST_F(DossierFixture, ClosedYearOpensWithoutBooking)
{
    answerChooser(QStringLiteral("Demo BV"));
    ASSERT_TRUE(TDossierForm::Choose(nullptr, *dm));
    sql(QStringLiteral("UPDATE boekjaren SET afgesloten = 'J' WHERE dossierid = 1"));
    ASSERT_TRUE(dm->OpenKSBDossier());
    // A standing answer, so the test does not depend on how many messages the opening shows; each
    // box is closed with result 1.
    Presenter::instance().answerAlways(QStringLiteral("MessageBoxForm"), [](QDialog &d) { d.done(1); });
    dm->OpenBoekjaar(1);
    EXPECT_EQ(BJnr, 1);
    EXPECT_TRUE(BJAfgesloten);
    EXPECT_FALSE(BJKanErGeboektWorden);
    EXPECT_TRUE(shownTexts().join(u'|').contains(QStringLiteral("afgesloten")));
}

TEST_F(DossierFixture, TableReadRefusedByTheServerShowsItsReason)
{
    answerChooser(QStringLiteral("Demo BV"));
    ASSERT_TRUE(TDossierForm::Choose(nullptr, *dm));
    // Drops what the chooser left in the history, so the texts checked below come from the table
    // read. Scripted mode is switched on after the reset, as in SetUp.
    Presenter::instance().reset();
    Presenter::instance().setScripted(true);
    // The demo table has no column of this name, so the server answers the read with a refusal.
    EXPECT_FALSE(dm->Open_aTBL(QStringLiteral("KSBpm1"), QStringLiteral("*"), QStringLiteral("geenkolom = 1"), QString(),
                               -1, -1));
    const QString shown = shownTexts().join(u'|');
    EXPECT_TRUE(shown.contains(QStringLiteral("kon niet gelezen worden"))) << shown.toStdString();
    // The connection itself is fine, so a refused read must not be reported as a lost one.
    EXPECT_FALSE(shown.contains(QStringLiteral("Verbinding verbroken"))) << shown.toStdString();

    // A value with a quote stays one literal of the condition.
    ASSERT_TRUE(dm->Open_aTBL(QStringLiteral("BJ0001ar"), QStringLiteral("brs,oms"),
                              QStringLiteral("oms = ") + QuotedSQL(QStringLiteral("x' OR oms <> 'y")), QString(), -1, -1));
    // With its quotes left single, the condition would read oms = 'x' OR oms <> 'y' and match
    // other rows; as one literal it matches none.
    EXPECT_EQ(dm->aTBL.RecordCount(), 0);
}

TEST_F(DossierFixture, ChooserSearchesWithThePatternAndOpensTheOneDossierItFinds)
{
    // The form is driven directly and never shown, so its widgets and ModalResult() can be checked
    // after each search.
    TDossierForm form(nullptr, *dm);
    form.EDsel->setText(QStringLiteral("zzz"));
    form.Setsql();
    EXPECT_EQ(form.Aantal(), 0);
    // isHidden() tells whether the label itself was hidden; isVisible() would be false in either
    // case, because the form is not shown.
    EXPECT_FALSE(form.LBLGeen->isHidden());
    EXPECT_FALSE(form.KiesDossier());
    EXPECT_EQ(DossierID, -1);

    form.EDsel->setText(QStringLiteral("voor nv"));
    // Queued before Setsql(), because that call opens a single match at once and then needs the
    // password.
    answerPassword(QStringLiteral("demo1234"));
    form.Setsql();
    // The typed text is turned into a pattern: upper case, % for the blank and % at the end. "voor
    // nv" thus becomes VOOR%NV%, which fits VOORBEELD NV.
    EXPECT_EQ(form.EDsel->text(), QStringLiteral("VOOR%NV%"));
    EXPECT_TRUE(form.LBLGeen->isHidden());
    EXPECT_EQ(form.ModalResult(), 1) << "one dossier opens without the list being shown";
    EXPECT_EQ(DefaultDossier, 2);
    EXPECT_EQ(DossierID, 2);
    // Another owner's dossier: the lower bookkeeping level, the higher commercial one.
    EXPECT_EQ(KSBLevel, ulAdmin);
    // The login brings no more than ulUser here, so ulAdmin comes from the role in the dossier.
    EXPECT_EQ(COMLevel, ulAdmin);
}

TEST_F(DossierFixture, UserParameterIsStoredAndReadBack)
{
    answerChooser(QStringLiteral("Demo BV"));
    ASSERT_TRUE(TDossierForm::Choose(nullptr, *dm));
    ASSERT_TRUE(dm->LoadUserPar());
    TUserPar *par = dm->GetUserPar(QStringLiteral("KSB"), 7);
    EXPECT_EQ(par, dm->GetUserPar(QStringLiteral("KSB"), 7)) << "the same key gives the same object";
    par->par1 = QStringLiteral("kolommen");
    par->getal2 = 3;
    dm->UpdateUserPar(par);
    // Loaded from the server again, so that the values checked next are the stored ones and not
    // those just set on the object.
    ASSERT_TRUE(dm->LoadUserPar());
    EXPECT_EQ(dm->GetUserPar(QStringLiteral("KSB"), 7)->par1, QStringLiteral("kolommen"));
    EXPECT_DOUBLE_EQ(dm->GetUserPar(QStringLiteral("KSB"), 7)->getal2, 3.0);

    // A refused save is shown with the server's reason; the cached value stays.
    server->addHandler(QStringLiteral("D_UserPars_Update"), [](ksb::standin::Call &c) {
        // This handler takes the place of the server's own method of that name, so the next save
        // is refused.
        auto r = ksb::datasnap::makeRecord<TResult>();
        r->IsSuccess = false;
        r->ExtMss = QStringLiteral("Alleen lezen.");
        c.setRecord(c.resultOrdinal(), *r);
    });
    // Fetched again instead of using par, because the parameters were loaded anew in between.
    TUserPar *again = dm->GetUserPar(QStringLiteral("KSB"), 7);
    again->par1 = QStringLiteral("anders");
    dm->UpdateUserPar(again);
    const QString shown = shownTexts().join(u'|');
    EXPECT_TRUE(shown.contains(QStringLiteral("FOUT : Parameter niet opgeslaan"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Alleen lezen.")));
    // The object is not rolled back: it holds "anders", while the server still has "kolommen".
    EXPECT_EQ(dm->GetUserPar(QStringLiteral("KSB"), 7)->par1, QStringLiteral("anders"));
}

TEST(ActivePeriod, FollowsTheKindOfPeriod)
{
    const auto d = [](int y, int m, int day) { return ksb::rtl::dateToDateTime(QDate(y, m, day)); };
    // Two cases sit on calendar edges. A month back from 31 March 2024 has no 31st to land on and
    // must give 1 to 29 February; a quarter back from February 2024 must cross into October to
    // December 2023.
    const struct {
        const char *name;
        int kind;
        QDate werk, van, tot;
    } cases[] = {
        {"month", 0, {2025, 5, 17}, {2025, 5, 1}, {2025, 5, 31}},
        {"previous month from 31 March", 1, {2024, 3, 31}, {2024, 2, 1}, {2024, 2, 29}},
        {"quarter ending 30 June", 3, {2025, 6, 30}, {2025, 4, 1}, {2025, 6, 30}},
        {"previous quarter across the year", 4, {2024, 2, 15}, {2023, 10, 1}, {2023, 12, 31}},
        {"the row's dates", 2, {2025, 1, 1}, {2025, 3, 1}, {2025, 3, 15}},
        {"unknown kind keeps the period", 9, {2025, 1, 1}, {2020, 1, 1}, {2020, 1, 2}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // These starting values are what an unknown kind has to leave untouched, which is why the
        // last case expects 1 and 2 January 2020.
        TDateTime van = d(2020, 1, 1), tot = d(2020, 1, 2), ref = 0;
        // The fixed dates, 1 and 15 March 2025, stand for those of the parameter row; among these
        // cases they come back for kind 2 alone.
        TDMForm::BerekenActievePeriode(c.kind, ksb::rtl::dateToDateTime(c.werk), d(2025, 3, 1), d(2025, 3, 15), van, tot,
                                       ref);
        EXPECT_EQ(ksb::rtl::toQDate(van), c.van);
        EXPECT_EQ(ksb::rtl::toQDate(tot), c.tot);
    }
}

TEST(QuotedSQL, DoublesEmbeddedQuotes)
{
    EXPECT_EQ(QuotedSQL(QStringLiteral("AK")), QStringLiteral("'AK'"));
    EXPECT_EQ(QuotedSQL(QStringLiteral("O'Brien")), QStringLiteral("'O''Brien'"));
    // An empty text still gives a pair of quotes, so a condition built with it stays complete SQL.
    EXPECT_EQ(QuotedSQL(QString()), QStringLiteral("''"));
}

TEST_F(DossierFixture, EnterOnAGroupOpensNothingAndMovesOn)
{
    TDossierForm form(nullptr, *dm);
    form.ResetSelection();
    // Shown, because the tree has to hold the keyboard focus for the check that Enter moves it
    // elsewhere.
    form.show();
    QTreeWidgetItem *externe = itemNamed(form.TVgroepen, QStringLiteral("Externe dossiers"));
    ASSERT_TRUE(externe);
    form.TVgroepen->setCurrentItem(externe);
    form.TVgroepen->setFocus();
    QTest::keyClick(form.TVgroepen, Qt::Key_Return);
    // 0 means the form was not closed with a choice; an opened dossier gives 1, as in the search
    // test.
    EXPECT_EQ(form.ModalResult(), 0);
    EXPECT_EQ(DossierID, -1);
    EXPECT_NE(form.focusWidget(), form.TVgroepen);

    // F12 on a dossier of another owner asks its password; Cancel opens nothing.
    form.TVgroepen->setCurrentItem(itemNamed(form.TVgroepen, QStringLiteral("Voorbeeld NV")));
    Presenter::instance().answer(QStringLiteral("EditParamsForm"), Presenter::cancel());
    QTest::keyClick(form.TVgroepen, Qt::Key_F12);
    EXPECT_EQ(form.ModalResult(), 0);
    EXPECT_EQ(KSBLevel, ulNone) << "a dossier that did not open leaves the levels";
    // No answer left over proves that the password dialog did appear and was cancelled; a chooser
    // that simply ignored F12 would pass the other checks too.
    EXPECT_EQ(Presenter::instance().pendingScripts(), 0);
}

TEST(DossierRights, OtherOwnersDossierTakesTheLowerBookkeepingAndTheHigherCommercialLevel)
{
    // The login levels are the other half of the comparison: the roles in the cases are weighed
    // against ulAdmin for the bookkeeping and ulUser for the commercial module.
    LoginKSBLevel = ulAdmin;
    LoginCOMLevel = ulUser;
    // In the third case the role ulSysAdmin is held down to the login's ulAdmin, while the missing
    // commercial role is lifted to the login's ulUser. For an own dossier the roles do not count:
    // ulViewer and ulSysAdmin still give ulAdmin and ulUser.
    const struct {
        const char *name;
        bool own;
        TUserLevel ksbRole, comRole, ksb, com;
    } cases[] = {
        {"other owner, viewer and admin", false, ulViewer, ulAdmin, ulViewer, ulAdmin},
        {"other owner, user and viewer", false, ulUser, ulViewer, ulUser, ulUser},
        {"other owner above the login", false, ulSysAdmin, ulNone, ulAdmin, ulUser},
        {"own dossier", true, ulViewer, ulSysAdmin, ulAdmin, ulUser},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TTVDossier item;
        item.IsOwner = c.own;
        item.KSBRole = c.ksbRole;
        item.COMRole = c.comRole;
        TDossierForm::ZetRechten(item);
        EXPECT_EQ(KSBLevel, c.ksb);
        EXPECT_EQ(COMLevel, c.com);
    }
}

TEST_F(DossierFixture, DocumentOfARowOpensInTheWindowOfItsKind)
{
    answerChooser(QStringLiteral("Demo BV"));
    ASSERT_TRUE(TDossierForm::Choose(nullptr, *dm));
    server->addHandler(QStringLiteral("B_DOC_H_Exists"),
                       [](ksb::standin::Call &c) { c.setBool(c.resultOrdinal(), c.inString(1) != QLatin1String("Q")); });
    struct Opened {
        QString window, soortdoc, dagb;
        int volgnr = 0, lynnr = 0, lynnr2 = 0;
        QWidget *owner = nullptr;
    };
    std::vector<Opened> opened;
    // A reference to callbacks shared by the whole program, so the functions set here are the ones
    // dm calls.
    auto &windows = TDMForm::DocumentWindows();
    // Makes a callback that notes its arguments under the name of a window. The name is copied
    // into it, as the callback outlives the call that made it; the list is shared by reference.
    const auto record = [&opened](const QString &window) {
        return [&opened, window](QWidget *owner, ksb::memtable::TFDMemTable &, int, const QString &soortdoc,
                                 const QString &dagb, int volgnr, int lynnr, int lynnr2) {
            opened.push_back({window, soortdoc, dagb, volgnr, lynnr, lynnr2, owner});
        };
    };
    windows.OpenAankoopVerkoop = record(QStringLiteral("aankoop/verkoop"));
    windows.OpenFinancieelDivers = record(QStringLiteral("financieel/divers"));

    ksb::memtable::TFDMemTable rows;
    using FT = ksb::memtable::FieldType;
    rows.AddField(QStringLiteral("bjnr"), FT::Integer);
    rows.AddField(QStringLiteral("soortdoc"), FT::String, 1);
    rows.AddField(QStringLiteral("dagb"), FT::String, 6);
    rows.AddField(QStringLiteral("volgnr"), FT::Integer);
    rows.AddField(QStringLiteral("lynnr"), FT::Integer);
    rows.AddField(QStringLiteral("lynnr2"), FT::Integer);
    rows.Open();
    QWidget parent;
    // V and D must reach different windows. X exists but has no window of its own, so nothing
    // opens and nothing is said; Q does not exist, which the user is told.
    const struct {
        const char *soort;
        const char *window; // empty: nothing opens
        bool warned;
    } cases[] = {{"V", "aankoop/verkoop", false}, {"D", "financieel/divers", false}, {"X", "", false}, {"Q", "", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.soort);
        opened.clear();
        Presenter::instance().takeHistory();
        rows.Append();
        rows.FieldByName(QStringLiteral("bjnr")).SetAsInteger(1);
        rows.FieldByName(QStringLiteral("soortdoc")).SetAsString(QString::fromLatin1(c.soort));
        rows.FieldByName(QStringLiteral("dagb")).SetAsString(QStringLiteral("VERK"));
        rows.FieldByName(QStringLiteral("volgnr")).SetAsInteger(12);
        rows.FieldByName(QStringLiteral("lynnr")).SetAsInteger(3);
        rows.FieldByName(QStringLiteral("lynnr2")).SetAsInteger(1);
        rows.Post();
        // OpenenDoc works from the current row, which after the Post is the one just appended, so
        // rows of earlier cases do no harm.
        dm->OpenenDoc(rows, &parent);
        if (*c.window) {
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0].window, QString::fromLatin1(c.window));
            EXPECT_EQ(opened[0].owner, &parent);
            EXPECT_EQ(opened[0].volgnr, 12);
            EXPECT_EQ(opened[0].lynnr, 3);
            EXPECT_EQ(opened[0].lynnr2, 1);
        } else {
            EXPECT_TRUE(opened.empty());
        }
        EXPECT_EQ(shownTexts().join(u'|').contains(QStringLiteral("dit is geen Quarnel5 Document")), c.warned);
    }
    // The period chooser: nothing chosen gives nothing; a period comes back as dates and title.
    windows.KiesPeriode = [](QWidget *) { return std::unique_ptr<TPeriode>(); };
    // An empty pointer from the callback means that the user chose nothing, and it has to reach
    // the caller as such.
    EXPECT_FALSE(dm->KiesPeriode(&parent));
    windows.KiesPeriode = [](QWidget *) {
        auto p = ksb::datasnap::makeRecord<TPeriode>();
        p->Titel = QStringLiteral("Maart");
        p->BeginDat = 10;
        p->EindDat = 40;
        return p;
    };
    // The chooser's record is carried over into another type: Titel becomes Periode, BeginDat 10
    // becomes VanDatum and EindDat 40 becomes TotDatum.
    const auto chosen = dm->KiesPeriode(&parent);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->Periode, QStringLiteral("Maart"));
    EXPECT_DOUBLE_EQ(chosen->VanDatum, 10);
    EXPECT_DOUBLE_EQ(chosen->TotDatum, 40);
    // The callbacks refer to opened, which ends with this test, so empty ones are put back for the
    // tests that follow.
    windows = TDMForm::TDocumentWindows{};
}

TEST_F(DossierFixture, WindowWithoutStoredPositionOpensAtItsDesignSizeScaled)
{
    UserProfileKey = QStringLiteral("demo_0");
    // The scale is a percentage: 800 by 600 at 125 gives 1000 by 750.
    UserSchaal = 125;
    QWidget window;
    window.resize(800, 600);
    dm->LoadPosition(QStringLiteral("TEST"), &window);
    EXPECT_EQ(window.size(), QSize(1000, 750));

    // Stored at scale 100, opened again at the same scale.
    dm->SavePosition(QStringLiteral("TEST"), &window);
    QWidget again;
    // A size far from the stored one, so that 1000 by 750 can only come from the stored position.
    again.resize(10, 10);
    // The scale is still 125 here, yet the stored size comes back unchanged; scaling it a second
    // time would make the window 1250 wide.
    dm->LoadPosition(QStringLiteral("TEST"), &again);
    EXPECT_EQ(again.size(), QSize(1000, 750));
}

TEST(RelationKey, LayoutsJoinTheNormalisedParts)
{
    TADR adr;
    // The blanks at both ends and the double one inside test the clean-up: the key must hold DE
    // SMET BV.
    adr.Naam1 = QStringLiteral(" De  Smet bv ");
    adr.Adres = QStringLiteral("Kerkstraat 1");
    // Layout 0 joins name and town, 1 takes the name alone, and 2 joins name, address and town. An
    // empty town takes its comma with it, and a layout that is not known, here 5, gives an empty
    // key.
    const struct {
        int layout;
        QString gem, expected;
    } cases[] = {
        {0, QStringLiteral("Gent"), QStringLiteral("DE SMET BV,GENT")},
        {0, QString(), QStringLiteral("DE SMET BV")},
        {1, QStringLiteral("Gent"), QStringLiteral("DE SMET BV")},
        {2, QStringLiteral("Gent"), QStringLiteral("DE SMET BV,KERKSTRAAT 1,GENT")},
        {5, QStringLiteral("Gent"), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.layout);
        adr.GEM = c.gem;
        EXPECT_EQ(TDMForm::KLGegSleutel(adr, c.layout), c.expected);
    }
}

} // namespace
