// Settings taken over from another dossier of the same customer against the stand-in:
// journals and a range of accounts copied from the second demo dossier into the open
// year, the account selection as the server takes it (each account six digits), a
// dossier of another customer or the open one refused, and the accounts import opened
// from the window.
#include "SettingsFixture.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "KSB500Objects.h"
#include "KSB9200.h"
#include "Presenter.h"
#include "QV5Controls.h"
#include "ServerMethods.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

using ksb::ui::Presenter;

namespace {


class CopyFromDossier : public SettingsFixture {
protected:
    void prepareServer() override
    {
        SettingsFixture::prepareServer();
        // The source dossier: three accounts, one of them in group 2, and a journal of its own.
        sql(S("DELETE FROM bjar WHERE dossierid = 2"));
        sql(S("INSERT INTO bjar (dossierid, bjnr, brs, oms, groep) VALUES (2, 1, '600100', 'Aankopen grondstoffen', 1), "
              "(2, 1, '612345', 'Kantoorbenodigdheden', 1), (2, 1, '700100', 'Omzet diensten', 2)"));
        sql(S("INSERT INTO dagboeken (dossierid, bjnr, dagb, soortdoc, oms) VALUES (2, 1, 'VERK2', 'V', 'Verkopen export')"));
        // A dossier of another customer.
        sql(S("INSERT INTO customers (klantid, naam) VALUES (2000, 'Andere klant')"));
        sql(S("INSERT INTO dossiers (dossierid, klantid, naam, owner, pwreq, pwhash) VALUES (3, 2000, 'Vreemd BV', "
              "'', 'N', '')"));
        sql(S("INSERT INTO bjar (dossierid, bjnr, brs, oms) VALUES (3, 1, '612999', 'Vreemde rekening')"));
    }
    QStringList accounts(int dossier)
    {
        return column(S("SELECT brs FROM bjar WHERE dossierid = ? AND bjnr = 1 ORDER BY brs"), {dossier});
    }
    // Searches the dossiers and chooses the one of that name.
    static void choose(TKSB9200Form &w, const QString &name)
    {
        w.EDzoek->setText(QString());
        w.BTNzoek->click();
        const int at = w.CBavdossiers->findText(name);
        ASSERT_GE(at, 0) << name.toStdString();
        w.CBavdossiers->setCurrentIndex(at);
    }
    static void yes() { Presenter::instance().answer(S("MessageBoxForm"), Presenter::pressButton(S("BTNja"))); }
};

TEST_F(CopyFromDossier, JournalsAndAnAccountRangeComeOverIntoTheOpenYear)
{
    TKSB9200Form w(dm.get(), nullptr);
    EXPECT_FALSE(w.BTNstart->isEnabled()); // no dossier chosen before a search
    choose(w, S("Demo BV"));
    EXPECT_FALSE(w.BTNstart->isEnabled()); // the open dossier itself
    choose(w, S("Voorbeeld NV"));
    ASSERT_TRUE(w.BTNstart->isEnabled());
    EXPECT_EQ(w.CBavdossiers->findText(S("Vreemd BV")), -1);

    // The last year is offered first: the closed previous one here. The open year is chosen.
    ASSERT_EQ(w.SLbjnr.value(w.CBnaarbj->currentIndex()), 2);
    w.CBnaarbj->setCurrentIndex(w.SLbjnr.indexOf(1));
    const QStringList before = accounts(1);
    w.CHBdagb->setChecked(true);
    w.CHBarvantot->setChecked(true);
    w.EDvan->setText(S("610000"));
    w.EDtot->setText(S("619999"));
    yes();
    w.BTNstart->click();
    EXPECT_EQ(takeMessages().value(1), S("Importeren Gegevens succesvol"));
    EXPECT_EQ(column(S("SELECT oms FROM dagboeken WHERE dossierid = 1 AND bjnr = 1 AND dagb = 'VERK2'")),
              QStringList{S("Verkopen export")});
    QStringList expected = QStringList(before) << S("612345");
    expected.sort();
    EXPECT_EQ(accounts(1), expected);
    EXPECT_EQ(accounts(2).size(), 3); // the source unchanged

    // Again, by group: only the account of group 2 is added, the journal once.
    w.CHBarvantot->setChecked(false);
    w.CHBargroep->setChecked(true);
    ASSERT_GE(w.SLargroepen.indexOf(2), 0);
    w.LBargroepen->item(w.SLargroepen.indexOf(2))->setCheckState(Qt::Checked);
    yes();
    w.BTNstart->click();
    EXPECT_EQ(takeMessages().value(1), S("Importeren Gegevens succesvol"));
    EXPECT_TRUE(accounts(1).contains(S("700100")));
    EXPECT_FALSE(accounts(1).contains(S("600100")));
    EXPECT_EQ(column(S("SELECT COUNT(*) FROM dagboeken WHERE dossierid = 1 AND bjnr = 1 AND dagb = 'VERK2'")),
              QStringList{S("1")});
}

TEST_F(CopyFromDossier, TheAccountSelectionIsSentAsTwoSixDigitAccounts)
{
    TKSB9200Form w(dm.get(), nullptr);
    const struct {
        bool one, range;
        const char *account, *from, *to, *sent;
    } cases[] = {
        {true, false, "1234", "", "", "001234001234"},
        {false, true, "", "1234", "56", "001234000056"}, // joined as typed it could not be split
        {true, true, "400000", "6", "699999", "000006699999"}, // the range wins
        {false, false, "400000", "1", "2", ""},
    };
    for (const auto &c : cases) {
        w.CHBareen->setChecked(c.one);
        w.CHBarvantot->setChecked(c.range);
        w.EDarbrs->setText(S(c.account));
        w.EDvan->setText(S(c.from));
        w.EDtot->setText(S(c.to));
        TKSBCopyData data;
        w.FillCopyData(data);
        EXPECT_EQ(data.Bj_BrsVanTot, S(c.sent)) << c.sent;
    }
    // "Groepen" with nothing ticked sends no group.
    w.CHBargroep->setChecked(true);
    TKSBCopyData data;
    w.FillCopyData(data);
    EXPECT_TRUE(data.Bj_BrsGroepen->Items.empty());
}

TEST_F(CopyFromDossier, TheServerRefusesWhatTheUserMayNotCopy)
{
    auto proxy = dm->GetKSBServerMethodsClient(false);
    const auto send = [&](int from, int year, const QString &range, bool soda = false) {
        TKSBCopyData data;
        data.VanDossier = from;
        data.NaarBjnr = year;
        data.Bj_BrsVanTot = range;
        data.Ksb_Soda = soda;
        data.Bj_Dagb = true;
        return proxy->B_BJ_CopyData(&data);
    };
    const QStringList before = accounts(1);
    const struct {
        int from, year;
        const char *range;
    } refused[] = {
        {3, 1, "000000999999"}, // another customer's dossier
        {1, 1, "000000999999"}, // the open dossier
        {2, 2, "000000999999"}, // a closed fiscal year
        {2, 1, "123456"},       // no pair of six-digit accounts
    };
    for (const auto &r : refused) {
        auto result = send(r.from, r.year, S(r.range));
        ASSERT_TRUE(result);
        EXPECT_FALSE(result->IsSuccess) << r.from << " " << r.year << " " << r.range;
    }
    EXPECT_EQ(accounts(1), before);

    setLevel(2);
    auto soda = send(2, 1, S(""), true);
    EXPECT_FALSE(soda->IsSuccess);
    setLevel(1);
    auto viewer = send(2, 1, S("000000999999"));
    EXPECT_FALSE(viewer->IsSuccess);
    EXPECT_EQ(accounts(1), before);
}

TEST_F(CopyFromDossier, WithTheServerGoneTheImportEndsWithAMessageAndTheWindowKeepsTheChoices)
{
    TKSB9200Form w(dm.get(), nullptr);
    choose(w, S("Voorbeeld NV"));
    ASSERT_TRUE(w.BTNstart->isEnabled());
    w.CHBdagb->setChecked(true);
    takeMessages();

    // The server stops and the connection cannot be opened again: the gate has no proxy.
    server->stop();
    dm->FDSconnection->Close();
    yes();
    w.BTNstart->click();

    const QString shown = takeMessages().join(QLatin1Char('\n'));
    EXPECT_TRUE(shown.contains(S("Geen verbinding met Quarnel Server!"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(S("Verbinding verbroken, Gelieve opnieuw op te starten"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(S("succesvol"))) << shown.toStdString();
    EXPECT_TRUE(w.BTNstart->isEnabled());
    EXPECT_TRUE(w.CHBdagb->isChecked());
    EXPECT_EQ(w.CBavdossiers->currentText(), S("Voorbeeld NV"));
}

TEST_F(CopyFromDossier, BelowAdministratorTheSodaTableAndPeriodicGroupsCannotBeTicked)
{
    setLevel(2);
    TKSB9200Form w(dm.get(), nullptr);
    EXPECT_FALSE(w.CHBsoda->isEnabled());
    EXPECT_FALSE(w.CHBperjp->isEnabled());
    EXPECT_TRUE(w.CHBbw->isEnabled());
}

TEST_F(CopyFromDossier, TheAccountsImportOpensFromTheWindowWhileAYearIsOpen)
{
    {
        TKSB9200Form w(dm.get(), nullptr);
        ASSERT_TRUE(w.BTNimportarexcel->isEnabled());
        Presenter::instance().answer(S("KSB9200bForm"), Presenter::cancel());
        w.BTNimportarexcel->click();
        EXPECT_EQ(Presenter::instance().pendingScripts(), 0);
    }
    ClientVar::BJnr = -1;
    TKSB9200Form w(dm.get(), nullptr);
    EXPECT_FALSE(w.BTNimportarexcel->isEnabled());
}

} // namespace
