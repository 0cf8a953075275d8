// The definitions around the relations on the stand-in: booking proposals of a relation
// or of a standard proposal with their checked lines, the centralisation question, label
// sheets and their wizard, and stored extended selections that the relation list applies
// from their parsed terms only.
#include "ApplicationServer.h"
#include "DemoStandin.h"
#include "StandinServer.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DOS500Objects.h"
#include "DosServerMethods.h"
#include "MemTable.h"
#include "Record.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

using namespace ksb::datasnap;
using ksb::standin::StandinServer;

namespace {

// Runs a seeded server inside the test process and talks to it over a loopback connection, as a
// client would. rows() and exec() go straight to the server's database instead, to check what was
// really stored or to prepare a situation.
class StandinRelationDefinitions : public ::testing::Test {
protected:
    // The order matters: the application server is installed before the start, the port is read
    // after it, and loginAs() comes last because it needs both the running server and the
    // connection.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        server = std::make_unique<StandinServer>(seededDemoOptions(dir));
        ksb::standin::installApplicationServer(*server);
        server->start();
        ClientVar::ServerClassName = QStringLiteral("TKSBServerMethods");
        connection.setHostName(QStringLiteral("127.0.0.1"));
        connection.setPort(server->appPort());
        connection.setUserName(QStringLiteral("KSB"));
        loginAs(QStringLiteral("demo"));
    }
    // The class name is global to the process, so it is cleared to keep it from reaching the next
    // test.
    void TearDown() override { ClientVar::ServerClassName.clear(); }

    // A session of `login` in dossier 1 with fiscal year 1 open.
    void loginAs(const QString &login)
    {
        // Makes a new session and points the shared connection at its token. Clients made before
        // hold the same connection, so from here on their calls run under the new login as well.
        ksb::standin::Session s = server->createSession(1000, login, login == QLatin1String("demo"));
        s.dossierId = 1;
        server->saveSessionDossier(s);
        s.fiscalYear = 1;
        server->saveSessionDossier(s);
        connection.setSessionId(s.token);
    }
    TKSBServerMethodsClient ksb() { return TKSBServerMethodsClient(&connection, false); }
    TDOSServerMethodsClient dos() { return TDOSServerMethodsClient(&connection, false); }
    // Gives each record as one string with its cells joined by '|', so a whole result compares
    // with a string list. A NULL looks the same as an empty text here, and a query giving several
    // records needs an ORDER BY to compare reliably.
    QStringList rows(const QString &sql)
    {
        QSqlQuery q(server->storage().db());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        QStringList out;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << q.value(i).toString();
            out << cells.join(u'|');
        }
        return out;
    }
    // A failing ASSERT leaves only this helper. The test is marked as failed but carries on after
    // the call.
    void exec(const QString &sql)
    {
        QSqlQuery q(server->storage().db());
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
    }
    // Writes a line of proposal 1 of a relation: mode "I" inserts, anything else updates. The
    // amount 12.346 has three decimals on purpose of the checks, which expect it back as 12.35.
    std::unique_ptr<TResult> line(const char *mode, const QString &klnr, int lynnr, const QString &bvrst,
                                  const QString &brs, int soort = 3, int btwt = 4)
    {
        auto p = ksb();
        return QLatin1String(mode) == QLatin1String("I")
                   ? p.B_PAR_BvrstKLd_Insert("L", klnr, "F", 1, lynnr, bvrst, brs, 12.346, 50, soort, btwt)
                   : p.B_PAR_BvrstKLd_Update("L", klnr, "F", 1, lynnr, bvrst, brs, 12.346, 50, soort, btwt);
    }
    // Names in the relation list under a stored selection, or under none with -1. The other
    // criteria are left wide, so differences between two calls come from the selection.
    QStringList relationList(int uitgSelectie)
    {
        auto sel = makeRecord<TADRSel>();
        sel->Initialiseren();
        sel->Kl = QStringLiteral("KL");
        sel->Selop = 0;
        sel->Sel = QStringLiteral("%");
        sel->UitgSelectie = uitgSelectie;
        std::unique_ptr<TResult> result;
        auto sets = dos().D_GetDSAdr2(sel.get(), result);
        EXPECT_TRUE(result && result->IsSuccess) << (result ? result->IntMss.toStdString() : "");
        QStringList names;
        const auto *t = sets ? sets->GetDataSet(QStringLiteral("DOSADR")) : nullptr;
        if (!t)
            return names;
        // The dataset is reached through a const pointer, which does not allow moving its cursor,
        // so the rows are copied into a table that can be walked.
        auto copy = std::make_unique<ksb::memtable::TFDMemTable>();
        copy->AppendData(*t);
        for (copy->First(); !copy->Eof(); copy->Next())
            names << copy->FieldByName(QStringLiteral("NAAM1")).AsString();
        return names;
    }

    // Members are destroyed in reverse order: the connection goes first, then the server, and the
    // directory with the server's data last. Declaring the directory later would remove it under a
    // server that still exists.
    QTemporaryDir dir;
    std::unique_ptr<StandinServer> server;
    TDSConnection connection;
};

TEST_F(StandinRelationDefinitions, ProposalHeadersAreNumberedForTheirOwner)
{
    auto p = ksb();
    // Number -1 asks for the next free one of this owner, returned in DPar1: 1 here, 2 for the
    // second proposal.
    auto r = p.B_PAR_BvrstKLh_InsertUpdateDelete("I", "L", "000003/000", "F", -1, "  Energie  ", "J", "x", "", "");
    ASSERT_TRUE(r->IsSuccess) << r->ExtMss.toStdString();
    EXPECT_EQ(r->DPar1, 1);
    r = p.B_PAR_BvrstKLh_InsertUpdateDelete("I", "L", "000003/000", "F", -1, "Tweede", "N", "J", "", "");
    EXPECT_EQ(r->DPar1, 2);
    // The title is stored without its surrounding blanks, and a flag that is neither J nor N, the
    // "x" above, is stored as N.
    EXPECT_EQ(rows("SELECT volgnr, oms, samen, editd1 FROM bjbvrstklh WHERE klnr = '000003/000' ORDER BY volgnr"),
              (QStringList{"1|Energie|J|N", "2|Tweede|N|J"}));
    // A standard proposal of the year owns lines under its code.
    EXPECT_TRUE(p.B_PAR_BvrstKLh_InsertUpdateDelete("I", "A", "NORMAAL", "F", -1, "Standaard", "N", "N", "", "")->IsSuccess);

    // The last two cases build on the inserts above: the relation now has proposals 1 and 2, so 9
    // is missing and 2 is taken. The others pass -1, so that the number cannot be what gets them
    // refused.
    const struct {
        const char *name, *mode, *kl, *klnr, *fc;
        int volgnr;
    } refused[] = {
        {"an unknown relation", "I", "L", "999999/000", "F", -1},
        {"an unknown standard proposal", "I", "A", "NIETS", "F", -1},
        {"another kind", "I", "X", "000003/000", "F", -1},
        {"neither invoice nor credit note", "I", "L", "000003/000", "Z", -1},
        {"a change of a missing proposal", "U", "L", "000003/000", "F", 9},
        {"a number that exists", "I", "L", "000003/000", "F", 2},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(p.B_PAR_BvrstKLh_InsertUpdateDelete(c.mode, c.kl, c.klnr, c.fc, c.volgnr, "x", "N", "N", "", "")
                         ->IsSuccess);
    }
    // Deleting a proposal takes its lines along; the read gives what is left.
    ASSERT_TRUE(line("I", "000002/000", 30, "", "*1*")->IsSuccess);
    EXPECT_TRUE(p.B_PAR_BvrstKLh_InsertUpdateDelete("D", "L", "000002/000", "F", 1, "", "", "", "", "")->IsSuccess);
    EXPECT_TRUE(rows("SELECT 1 FROM bjbvrstkld WHERE klnr = '000002/000'").isEmpty());
    std::unique_ptr<TResult> result;
    // Two headers remain, so none of the refused inserts left one. The standard proposal is not
    // counted, having another owner.
    auto sets = p.B_PAR_BvrstKLh_Get("L", "000003/000", "F", result);
    ASSERT_TRUE(result->IsSuccess);
    EXPECT_EQ(sets->GetDataSet(QStringLiteral("BVRSTKLH"))->RecordCount(), 2);
}

TEST_F(StandinRelationDefinitions, ProposalLinesAreChecked)
{
    // Supplier 2's proposal has lines 10 and 20.
    exec("UPDATE bjbvrst SET isactief = 'N' WHERE bvrst = 'IC'");
    // The cases run in order on the same proposal and accepted lines stay. The refused inserts
    // share number 50, which stays free as long as each is refused, so none of them fails merely
    // because its number is in use.
    const struct {
        const char *name, *mode;
        int lynnr;
        const char *bvrst, *brs;
        int soort, btwt;
        bool ok;
    } cases[] = {
        {"the relation's own account", "I", 30, "", "*1*", 3, 4, true},
        {"an account with an active proposal", "I", 40, "NORMAAL", "611000", 0, 0, true},
        {"a number in use", "I", 10, "", "604000", 3, 4, false},
        {"line 0", "I", 0, "", "604000", 3, 4, false},
        {"an unknown account", "I", 50, "", "999999", 3, 4, false},
        {"no account", "I", 50, "", "", 3, 4, false},
        {"an unknown proposal", "I", 50, "VERKOOP", "604000", 3, 4, false},
        {"an inactive proposal", "I", 50, "IC", "604000", 3, 4, false},
        {"an unknown kind", "I", 50, "", "604000", 5, 4, false},
        {"an unknown VAT rate", "I", 50, "", "604000", 3, 99, false},
        {"a change of line 20", "U", 20, "", "604000", 2, 0, true},
        {"a change of a missing line", "U", 25, "", "604000", 2, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto r = line(c.mode, "000002/000", c.lynnr, QLatin1String(c.bvrst), QLatin1String(c.brs), c.soort, c.btwt);
        EXPECT_EQ(r->IsSuccess, c.ok) << r->ExtMss.toStdString();
    }
    EXPECT_EQ(rows("SELECT lynnr, bvrst, brs, bedrag, soort, btwt FROM bjbvrstkld WHERE klnr = '000002/000' ORDER BY lynnr"),
              (QStringList{"10|NORMAAL|604000|80|0|4", "20||604000|12.35|2|0", "30||*1*|12.35|3|4",
                           "40|NORMAAL|611000|12.35|0|0"}));
    EXPECT_TRUE(ksb().B_PAR_BvrstKLd_Delete("L", "000002/000", "F", 1, 40)->IsSuccess);
    EXPECT_FALSE(ksb().B_PAR_BvrstKLd_Delete("L", "000002/000", "F", 1, 40)->IsSuccess);

    // A viewer changes nothing.
    loginAs(QStringLiteral("kijker"));
    EXPECT_FALSE(line("I", "000002/000", 60, "", "*1*")->IsSuccess);
    EXPECT_FALSE(ksb().B_PAR_BvrstKLh_InsertUpdateDelete("I", "L", "000003/000", "F", -1, "x", "N", "N", "", "")->IsSuccess);
    EXPECT_TRUE(rows("SELECT 1 FROM bjbvrstkld WHERE lynnr = 60").isEmpty());
}

// The flags choose which groups of accounts count as centralisation accounts, and the answer is
// true only when the account belongs to a group that is switched on.
TEST_F(StandinRelationDefinitions, CentralisationAccountsOfTheOpenYear)
{
    auto p = ksb();
    EXPECT_TRUE(p.B_IsCentRekening("400000", true, true, true, true));
    EXPECT_FALSE(p.B_IsCentRekening("400000", false, true, true, true)); // a customers' account
    // The trailing blank must not prevent a match. With just the second flag on, the answer also
    // shows that this flag alone covers the account.
    EXPECT_TRUE(p.B_IsCentRekening("440000 ", false, true, false, false));
    EXPECT_TRUE(p.B_IsCentRekening("451000", false, false, false, true));
    EXPECT_FALSE(p.B_IsCentRekening("604000", true, true, true, true));
    // "*1*" stands for the relation's own account on a proposal line. It is no account number
    // itself, so it is refused even with every flag on.
    EXPECT_FALSE(p.B_IsCentRekening("*1*", true, true, true, true));
}

TEST_F(StandinRelationDefinitions, LabelSheetsAndTheirWizard)
{
    auto d = dos();
    auto r = d.D_DOSAL_H_InsertUpdate("I", "E", -1, "Etiketten 2 x 3", "P", "DejaVu Sans", 9);
    ASSERT_TRUE(r->IsSuccess) << r->ExtMss.toStdString();
    const int sheet = int(r->DPar1);
    EXPECT_EQ(sheet, 3); // after the two demo sheets
    EXPECT_FALSE(d.D_DOSAL_H_InsertUpdate("I", "E", -1, "x", "Q", "Arial", 9)->IsSuccess);
    // Label 7 lies beyond the six the wizard is about to make. It would survive if the wizard
    // merely overwrote equal numbers, so its absence below proves that the old labels are cleared.
    EXPECT_TRUE(d.D_DOSAL_D_InsertUpdate("I", "E", sheet, 7, 1, 1, "", "")->IsSuccess);

    // 2 rows of 3: numbered by row, at margins plus column x length and row x height;
    // the label laid out before is replaced.
    r = d.D_DOSAL_D_WizardEtiket("E", sheet, 2, 3, 7, 3.5, 1, 0.5, 0.25, 0.1);
    ASSERT_TRUE(r->IsSuccess) << r->ExtMss.toStdString();
    // Positions start at 0.5 + 0.1 = 0.6 across and 1 + 0.25 = 1.25 down. Label 6 is in the third
    // column of the second row: 0.6 + 2 x 7 = 14.6 and 1.25 + 3.5 = 4.75. Four different margin
    // values make a mix-up between them visible.
    EXPECT_EQ(rows(QStringLiteral("SELECT lynnr, xpos, ypos FROM dosald WHERE volgnr = %1 ORDER BY lynnr").arg(sheet)),
              (QStringList{"1|0.6|1.25", "2|7.6|1.25", "3|14.6|1.25", "4|0.6|4.75", "5|7.6|4.75", "6|14.6|4.75"}));
    EXPECT_FALSE(d.D_DOSAL_D_WizardEtiket("E", sheet, 0, 3, 7, 3.5, 1, 1, 0, 0)->IsSuccess);
    EXPECT_FALSE(d.D_DOSAL_D_WizardEtiket("E", 99, 2, 3, 7, 3.5, 1, 1, 0, 0)->IsSuccess);
    EXPECT_FALSE(d.D_DOSAL_D_InsertUpdate("I", "E", sheet, 6, 1, 1, "", "")->IsSuccess); // in use
    EXPECT_TRUE(d.D_DOSAL_D_Delete("E", sheet, 6)->IsSuccess);
    // Five labels are still on the sheet at this point, and deleting the sheet has to take them
    // along.
    EXPECT_TRUE(d.D_DOSAL_H_Delete("E", sheet)->IsSuccess);
    EXPECT_TRUE(rows(QStringLiteral("SELECT 1 FROM dosald WHERE volgnr = %1").arg(sheet)).isEmpty());
    // The demo sheets carry labels.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM dosald WHERE volgnr = 1"), QStringList{"24"});

    // Labels need an administrator.
    exec("UPDATE users SET level = 2 WHERE loginname = 'kijker'");
    // At level 2 this user is refused on label sheets, yet can write the proposal line at the end.
    // With the level from the demo data, the same kind of line is refused in
    // ProposalLinesAreChecked.
    loginAs(QStringLiteral("kijker"));
    EXPECT_FALSE(dos().D_DOSAL_D_WizardEtiket("E", 1, 1, 1, 7, 3.5, 1, 1, 0, 0)->IsSuccess);
    EXPECT_FALSE(dos().D_DOSAL_H_Delete("E", 1)->IsSuccess);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM dosald WHERE volgnr = 1"), QStringList{"24"});
    // ... where a user may keep booking proposals.
    EXPECT_TRUE(line("I", "000002/000", 70, "", "*1*")->IsSuccess);
}

TEST_F(StandinRelationDefinitions, SelectionsAreKeptOnlyWhenTheyParseAndApplyBound)
{
    auto d = dos();
    // The size of the unfiltered list is the yardstick: the Gent selection must give fewer
    // relations, but not none, or it would prove nothing.
    const QString all = QString::number(relationList(-1).size());
    // The demo selection: the relations in Gent.
    const QStringList gent = relationList(1);
    ASSERT_FALSE(gent.isEmpty());
    EXPECT_LT(gent.size(), all.toInt());

    // A quote inside a value is part of the value.
    auto r = d.D_ADR_SQL_Insert("Hoekske", "(DOSADR.naam1='Bakkerij ''t Hoekske' OR (DOSCONTACTS.emailadres LIKE "
                                           "'%papierco%' AND DOSADR.pc<>'x'))");
    ASSERT_TRUE(r->IsSuccess) << r->ExtMss.toStdString();
    const int volgnr = int(r->DPar1);
    EXPECT_EQ(relationList(volgnr), (QStringList{"Bakkerij 't Hoekske", "Papier & Co"}));
    // The selection is also stored as separate terms in their order, with the value already
    // unquoted: 't instead of ''t.
    EXPECT_EQ(rows(QStringLiteral("SELECT kind, kolom, op, waarde FROM dossqlterm WHERE volgnr = %1 AND kind = 'CMP' "
                                  "ORDER BY pos")
                       .arg(volgnr)),
              (QStringList{"CMP|DOSADR.naam1|=|Bakkerij 't Hoekske", "CMP|DOSCONTACTS.emailadres|LIKE|%papierco%",
                           "CMP|DOSADR.pc|<>|x"}));

    const QString before = rows("SELECT COUNT(*) FROM dossql").value(0);
    // In turn: an unbalanced text, a literal where a column belongs, a column that is not
    // accepted, a value without quotes, and text after the closing parenthesis.
    for (const char *text : {"x') OR ('1'='1", "(DOSADR.naam1='x') OR ('1'='1')", "(DOSADR.klnr='1')",
                             "(DOSADR.pc=9000)", "(DOSADR.pc='9'); DELETE FROM dosadr"}) {
        SCOPED_TRACE(text);
        r = d.D_ADR_SQL_Insert("Fout", QLatin1String(text));
        EXPECT_FALSE(r->IsSuccess);
        // The prefix shows that the text itself was rejected, and not the call for some other
        // reason.
        EXPECT_TRUE(r->ExtMss.startsWith(QStringLiteral("Ongeldige selectie : "))) << r->ExtMss.toStdString();
    }
    EXPECT_EQ(rows("SELECT COUNT(*) FROM dossql").value(0), before);

    // A stored text is never run: a row whose terms are gone serves nothing.
    exec(QStringLiteral("DELETE FROM dossqlterm WHERE volgnr = %1").arg(volgnr));
    // relationList() expects success, so the request is built by hand here. The selection must be
    // refused rather than ignored, since ignoring it would list every relation.
    auto sel = makeRecord<TADRSel>();
    sel->Initialiseren();
    sel->UitgSelectie = volgnr;
    std::unique_ptr<TResult> result;
    dos().D_GetDSAdr2(sel.get(), result);
    EXPECT_FALSE(result->IsSuccess);

    // The header can still be deleted although its terms are gone. The second delete finds nothing
    // and reports failure.
    EXPECT_TRUE(d.D_ADR_SQL_Delete(volgnr)->IsSuccess);
    EXPECT_FALSE(d.D_ADR_SQL_Delete(volgnr)->IsSuccess);
    loginAs(QStringLiteral("kijker"));
    // The text is well formed and selection 1 exists, so both refusals are due to the user.
    EXPECT_FALSE(dos().D_ADR_SQL_Insert("Gent", "(DOSADR.gem='Gent')")->IsSuccess);
    EXPECT_FALSE(dos().D_ADR_SQL_Delete(1)->IsSuccess);
}

} // namespace
