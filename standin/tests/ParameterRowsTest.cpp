// Numbered parameter rows with their unchanged markers, and the test mail through the
// loopback mail server, through the bookkeeping proxy against the stand-in in process.
#include "DemoStandin.h"
#include "ParameterRows.h"
#include "Relations.h"
#include "SmtpStandin.h"
#include "StandinServer.h"

#include "MiscFunctions.h"
#include "DosServerMethods.h"
#include "MemTable.h"
#include "ServerMethods.h"
#include "ClientVar.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <functional>

using namespace ksb::datasnap;
using ksb::standin::Options;
using ksb::standin::StandinServer;

namespace {

// Checks how the server stores and reads back numbered parameter rows, and which customer,
// dossier, fiscal year and user a session may reach. Calls go through two client proxies that
// share one connection; results are read through the proxy or directly from the database. The
// server remembers the open dossier and fiscal year for the connection, so many tests first show a
// refusal, then open what is needed and repeat the call. Each test has its own data directory, so
// stored rows do not carry over.
class ParameterRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        server = std::make_unique<StandinServer>(demoOptions(dir));
        // Handlers are registered before the server starts, so that they are in place when the
        // login and the first call arrive.
        ksb::standin::registerParameterRowHandlers(*server);
        // The agenda read joins the relations of the dossier.
        ksb::standin::installRelations(*server);
        server->start();
        ASSERT_TRUE(loginDemoUser(connection, *server));
        // This setting is global and outlives the fixture, which is why TearDown clears it again
        // for whatever test runs next.
        ClientVar::ServerClassName = QStringLiteral("TKSBServerMethods");
    }
    void TearDown() override { ClientVar::ServerClassName.clear(); }

    // Gives a new proxy per call on the same connection. That works because the open dossier and
    // fiscal year belong to the connection's session and not to the proxy object.
    TKSBServerMethodsClient proxy() { return TKSBServerMethodsClient(&connection, false); }

    // The stored row as "oms|par1|par2|getal1|getal2|datum1|datum2".
    QString row(int nr)
    {
        QSqlQuery q(server->storage().db());
        q.prepare(QStringLiteral("SELECT oms, par1, par2, getal1, getal2, datum1, datum2 FROM ksbpm1 WHERE nr = ?"));
        q.addBindValue(nr);
        // A missing row gets its own text, because a stored row with empty fields would still give
        // the separators.
        if (!q.exec() || !q.next())
            return QStringLiteral("<none>");
        QStringList parts;
        for (int i = 0; i < 7; ++i)
            parts << q.value(i).toString();
        return parts.join(QLatin1Char('|'));
    }

    // Members are destroyed in reverse order: the server goes first, then the connection, and the
    // directory holding the data file last. Moving `dir` below the server would remove the
    // directory while the server still exists.
    QTemporaryDir dir;
    TDSConnection connection;
    std::unique_ptr<StandinServer> server;
};

} // namespace

// The text "*X*" and the number -999 mean that the stored field is to be left as it is; other
// values, among them the empty text, 0 and -1, are written.
TEST_F(ParameterRows, MarkersKeepStoredFieldsAndEveryOtherValueIsStored)
{
    // Without an open dossier there is no parameter table to write.
    EXPECT_FALSE(proxy().B_PAR_KSBPM1_UPDATE(19, "", "J", "", 0, 2, 0, 0)->IsSuccess);
    {
        TDOSServerMethodsClient dos(&connection, false);
        std::unique_ptr<TResult> r;
        // Reading is refused just like writing as long as no dossier is open.
        dos.D_Open_aTBL("KSBpm1", "*", "", "", -1, -1, r);
        EXPECT_FALSE(r && r->IsSuccess);
    }
    ASSERT_TRUE(proxy().B_OpenSession(1, QString())->IsSuccess);

    // The steps run in order on the same rows, so each `stored` text includes what earlier steps
    // left. Row 19 goes from J, 0, 2 to J, 7, 2 when the second step sends just getal1, and to N,
    // 7, 0 when the third sends par1 and getal2: the 0 replaces the 2 while the 7 survives.
    const struct {
        const char *step;
        int nr;
        const char *oms, *par1, *par2;
        double getal1, getal2, datum1, datum2;
        const char *stored;
    } steps[] = {
        // A new row: the markers give empty texts and 0.
        {"general parameters, new row", 19, "*X*", "J", "*X*", -999, 2, -999, -999, "|J||0|2|0|0"},
        {"fiscal-year window keeps the other window's fields", 19, "*X*", "*X*", "*X*", 7, -999, -999, -999,
         "|J||7|2|0|0"},
        {"general parameters keep the fiscal year", 19, "*X*", "N", "*X*", -999, 0, -999, -999, "|N||7|0|0|0"},
        {"-1 is stored, not kept", 54, "*X*", "J", "*X*", 3, -1, -999, -999, "|J||3|-1|0|0"},
        {"the empty text replaces", 54, "", "", "*X*", -999, -999, -999, -999, "|||3|-1|0|0"},
        {"dates as day numbers", 27, "030,060,090", "*X*", "*X*", 2, -999, 46023, 46112, "030,060,090|||2|0|46023|46112"},
        {"active-period kind alone", 27, "*X*", "*X*", "*X*", 0, -999, -999, -999, "030,060,090|||0|0|46023|46112"},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.step);
        const auto r = proxy().B_PAR_KSBPM1_UPDATE(s.nr, s.oms, s.par1, s.par2, s.getal1, s.getal2, s.datum1, s.datum2);
        ASSERT_TRUE(r && r->IsSuccess) << r->IntMss.toStdString();
        // Compares the whole row, so a field that changed without being sent is noticed too.
        EXPECT_EQ(row(s.nr), QLatin1String(s.stored));
    }

    // Read back as the dossier's windows read it.
    TDOSServerMethodsClient dos(&connection, false);
    std::unique_ptr<TResult> r;
    // After the steps, row 19 matches because par1 is N and row 54 because getal2 is -1, while row
    // 27 matches neither condition. Descending order puts 54 first. The call also shows that an
    // alias in the field list and a computed filter reach the query.
    auto sets = dos.D_Open_aTBL("KSBpm1", "nr, par1 as vlag, getal2", " nr >= 19 AND (par1 = 'N' or getal2 < 0)",
                                "nr desc", -1, -1, r);
    ASSERT_TRUE(r && r->IsSuccess) << r->IntMss.toStdString();
    auto *tbl = sets->GetDataSet(QStringLiteral("TBL"));
    ASSERT_TRUE(tbl);
    ASSERT_EQ(tbl->RecordCount(), 2);
    tbl->First();
    EXPECT_EQ(tbl->FieldByName(QStringLiteral("nr")).AsInteger(), 54);
    EXPECT_EQ(tbl->FieldByName(QStringLiteral("getal2")).AsFloat(), -1);
    tbl->Next();
    // The value is found under the alias given in the field list, not under its column name.
    EXPECT_EQ(tbl->FieldByName(QStringLiteral("vlag")).AsString(), QStringLiteral("N"));

    // The journals of the demo's first fiscal year, by the per-year table name.
    sets = dos.D_Open_aTBL("BJ0001DAGB", "dagb, soortdoc", "", "dagb", -1, -1, r);
    ASSERT_TRUE(r && r->IsSuccess) << r->IntMss.toStdString();
    EXPECT_GT(sets->GetDataSet(QStringLiteral("TBL"))->RecordCount(), 0);
    // The digits in the table name are the fiscal year number. A year without journals is not an
    // error: the call succeeds with an empty table.
    sets = dos.D_Open_aTBL("BJ0099DAGB", "dagb", "", "", -1, -1, r);
    ASSERT_TRUE(r && r->IsSuccess);
    EXPECT_EQ(sets->GetDataSet(QStringLiteral("TBL"))->RecordCount(), 0);
}

// The test mail goes through the mail server the settings name and answers what it said;
// a refusal, a server that cannot be reached and a login that would cross in plain fail
// with the reason, and nobody tries another user's settings.
TEST_F(ParameterRows, TestMailIsSentWithTheGivenSettingsAndAnswersWhatTheServerSaid)
{
    ksb::standin::SmtpStandin smtp;
    smtp.start();
    QSqlQuery q(server->storage().db());
    // The comparison yields 1 for server 1 and 0 for the others, so provider 1 uses the address
    // passed in the call and provider 2 the one in its own row.
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE cl_emailservers SET ms_useusersettings = (ms_serverid = 1)")));
    // Fixes the sender and defaults to the logged-in user, so a call shows just what differs. Note
    // that the proxy takes the port before the host.
    const auto send = [&](int provider, const QString &host, int port, const QString &login, const QString &password,
                          const QString &recipient, const QString &user = QStringLiteral("demo")) {
        return proxy().S_CL_Users_SendTestMail(user, provider, port, host, QString(), "demo@example.invalid", login,
                                               password, recipient);
    };

    auto r = send(1, "127.0.0.1", smtp.port(), QString(), QString(), "jan@example.invalid");
    ASSERT_TRUE(r && r->IsSuccess) << r->ExtMss.toStdString() << " " << r->IntMss.toStdString();
    EXPECT_TRUE(r->IntMss.startsWith(QStringLiteral("De mailserver antwoordde: 250"))) << r->IntMss.toStdString();
    auto messages = smtp.messages();
    // Fatal, because the lines below index the first message.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].from, QStringLiteral("demo@example.invalid"));
    EXPECT_EQ(messages[0].to, QStringList{"jan@example.invalid"});
    EXPECT_TRUE(messages[0].data.contains("Subject: Test e-mailbericht\r\n"));

    // A provider with its own server: its address counts, not the one sent.
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE cl_emailservers SET ms_serveraddr = '127.0.0.1', ms_port = %1, "
                                      "ms_tlsversion = '', ms_tls = '' WHERE ms_serverid = 2")
                           .arg(smtp.port())));
    r = send(2, "smtp.example.invalid", 587, QString(), QString(), "piet@example.invalid");
    ASSERT_TRUE(r && r->IsSuccess) << r->ExtMss.toStdString();
    EXPECT_EQ(smtp.messages().size(), 2u);

    // Refused by the server: what it said.
    smtp.refuseRecipient(QStringLiteral("nee@example.invalid"));
    r = send(1, "127.0.0.1", smtp.port(), QString(), QString(), "nee@example.invalid");
    EXPECT_FALSE(r->IsSuccess);
    // The server's own reply code has to reach the caller, not just the fact that sending failed.
    EXPECT_TRUE(r->IntMss.contains(QLatin1String("550"))) << r->IntMss.toStdString();
    // A login without TLS on offer: refused before the password is sent.
    r = send(1, "127.0.0.1", smtp.port(), "demo", "secret-password", "jan@example.invalid");
    EXPECT_FALSE(r->IsSuccess);
    EXPECT_FALSE((r->ExtMss + r->IntMss).contains(QLatin1String("secret"))) << "the password is not told";
    // Still the two messages from before: neither the refused recipient nor the refused login left
    // one behind.
    EXPECT_EQ(smtp.messages().size(), 2u);
    // Nothing listens there any more.
    const int port = smtp.port();
    smtp.stop();
    r = send(1, "127.0.0.1", port, QString(), QString(), "jan@example.invalid");
    EXPECT_FALSE(r->IsSuccess);
    EXPECT_FALSE(r->ExtMss.isEmpty());
    // Another user's settings are not the session's to try.
    r = send(1, "127.0.0.1", port, QString(), QString(), "jan@example.invalid", "other");
    EXPECT_FALSE(r->IsSuccess);
    // The port is still dead here, so the exact text matters: it shows that the call was refused
    // over the user and not over the connection.
    EXPECT_EQ(r->ExtMss, QStringLiteral("Geen toegang tot deze gebruiker."));
}

// Customer 1000 is the session's own and 999 is not. Asking for another customer is a refusal,
// whereas a pattern that fits nothing is a success without rows.
TEST_F(ParameterRows, DossierListHoldsOnlyTheSessionCustomersDossiers)
{
    TDOSServerMethodsClient dos(&connection, false);
    // "VOOR%" finds "Voorbeeld NV", so the pattern ignores case, and an empty pattern gives the
    // same list as "%". The pattern with a quote must match no name: if it became part of the
    // statement, its OR would bring back both dossiers.
    const struct {
        const char *name;
        int klant;
        const char *pattern;
        bool ok;
        QStringList dossiers;
    } cases[] = {
        {"all", 1000, "%", true, {"Demo BV", "Voorbeeld NV"}},
        {"empty pattern", 1000, "", true, {"Demo BV", "Voorbeeld NV"}},
        {"pattern", 1000, "VOOR%", true, {"Voorbeeld NV"}},
        {"quote in the pattern stays a value", 1000, "%' OR 1=1 --", true, {}},
        {"another customer", 999, "%", false, {}},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<TResult> r;
        auto sets = dos.S_Open_Dossiers(row.klant, row.pattern, "KSB", 1, false, r);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->IsSuccess, row.ok);
        ASSERT_TRUE(sets);
        QStringList names;
        // A refused answer need not contain this table. The list of names then stays empty, which
        // is what the refused case expects.
        if (auto *qry = sets->GetDataSet(QStringLiteral("QRY"))) {
            for (qry->First(); !qry->Eof(); qry->Next())
                names << qry->FieldByName(QStringLiteral("NAAM")).AsString();
            if (row.ok) {
                // The result's counter has to agree with the rows delivered.
                EXPECT_EQ(r->xGood, qry->RecordCount());
            }
        }
        EXPECT_EQ(names, row.dossiers);
    }

    std::unique_ptr<TResult> r;
    auto sets = dos.S_Open_Dossiers(1000, "%", "KSB", 1, false, r);
    auto *qry = sets->GetDataSet(QStringLiteral("QRY"));
    ASSERT_TRUE(qry);
    // The rows come in the order seen above, Demo BV first. It is the owned and default dossier;
    // the second is neither and asks for a password.
    qry->First();
    EXPECT_EQ(qry->FieldByName(QStringLiteral("dossierid")).AsInteger(), 1);
    EXPECT_EQ(qry->FieldByName(QStringLiteral("ISOWNER")).AsString(), QStringLiteral("J"));
    EXPECT_EQ(qry->FieldByName(QStringLiteral("ISDEFAULT")).AsString(), QStringLiteral("J"));
    EXPECT_EQ(qry->FieldByName(QStringLiteral("KSBLEVEL")).AsInteger(), 3);
    qry->Next();
    EXPECT_EQ(qry->FieldByName(QStringLiteral("ISOWNER")).AsString(), QStringLiteral("N"));
    EXPECT_EQ(qry->FieldByName(QStringLiteral("ISDEFAULT")).AsString(), QStringLiteral("N"));
    EXPECT_EQ(qry->FieldByName(QStringLiteral("PWREQ")).AsString(), QStringLiteral("J"));
}

TEST_F(ParameterRows, IdArgumentsAreTheSessionsOwn)
{
    // With dossier 1 open, the cases can tell two rules apart: dossier 2 belongs to the same
    // customer but is not the open one, and 77 belongs to another customer.
    ASSERT_TRUE(proxy().B_OpenSession(1, QString())->IsSuccess);
    TDOSServerMethodsClient dos(&connection, false);
    // The calls in the table capture `r` and `dos` by reference, so both have to be declared
    // before it and outlive the loop that runs them.
    std::unique_ptr<TResult> r;
    // Reading the PEPPOL receiver demands the open dossier itself, so 2 is refused; listing the
    // structures demands just a dossier of the customer, so 2 is answered and 77 refused.
    const struct {
        const char *name;
        std::function<bool()> call; // true when answered, false when refused
        bool answered;
    } cases[] = {
        {"receiver of the open dossier", [&] { dos.S_PEPPOL_ReadReceiverPar(1, r); return r && r->IsSuccess; }, true},
        {"receiver of another dossier", [&] { dos.S_PEPPOL_ReadReceiverPar(2, r); return r && r->IsSuccess; }, false},
        {"exports of the own customer", [&] { dos.D_Exports_Get(1000, 3, "%", r); return r && r->IsSuccess; }, true},
        {"exports of another customer", [&] { dos.D_Exports_Get(999, 3, "%", r); return r && r->IsSuccess; }, false},
        {"structures of a dossier of the customer",
         [&] {
             // Checks for the refusal text and not for success, so a dossier that has no
             // structures would still count as answered.
             std::unique_ptr<QIODevice> s;
             return proxy().B_BALSH_Ext_Lijst(2, s)->ExtMss != QStringLiteral("Geen toegang.");
         },
         true},
        {"structures of a dossier of another customer",
         [&] {
             std::unique_ptr<QIODevice> s;
             return proxy().B_BALSH_Ext_Lijst(77, s)->ExtMss != QStringLiteral("Geen toegang.");
         },
         false},
        {"access to another dossier",
         [&] { return dos.S_Beheer_Wijzigen(5, 2, 1, 1, false)->ExtMss != QStringLiteral("Geen toegang."); }, false},
        {"agenda of a user of the customer",
         [&] { return dos.D_CRM_Select("", "", -1, "kijker", "%", 0, 0, -1, 25) != nullptr; }, true},
        {"agenda of an unknown user",
         [&] {
             // No answer at all and an answer without tables both count as refused.
             auto sets = dos.D_CRM_Select("", "", -1, "nobody", "%", 0, 0, -1, 25);
             return sets && sets->Count() > 0;
         },
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), c.answered);
    }
}

TEST_F(ParameterRows, JournalsOfAFiscalYearOfTheOpenDossier)
{
    std::unique_ptr<TResult> r;
    auto sets = proxy().B_PARdagb_Get(0, 1, "", "", 0, r);
    EXPECT_FALSE(r && r->IsSuccess); // no dossier open yet
    ASSERT_TRUE(proxy().B_OpenSession(1, QString())->IsSuccess);

    sets = proxy().B_PARdagb_Get(0, 1, "", "", 0, r);
    ASSERT_TRUE(r && r->IsSuccess);
    auto *all = sets->GetDataSet(QStringLiteral("DAGB"));
    ASSERT_TRUE(all);
    // More than one journal is needed here, otherwise narrowing the list to one row further down
    // would prove nothing.
    ASSERT_GT(all->RecordCount(), 1);
    all->First();
    const QString kind = all->FieldByName(QStringLiteral("soortdoc")).AsString();
    const QString journal = all->FieldByName(QStringLiteral("dagb")).AsString();

    // Kind and journal are taken from a row just read, so the test does not depend on the names in
    // the demo; together they must single out that row.
    sets = proxy().B_PARdagb_Get(0, 1, kind, journal, 0, r);
    EXPECT_EQ(sets->GetDataSet(QStringLiteral("DAGB"))->RecordCount(), 1);
    // A fiscal year that has no journals gives success and an empty table, not a refusal.
    sets = proxy().B_PARdagb_Get(0, 99, "", "", 0, r);
    EXPECT_TRUE(r->IsSuccess);
    EXPECT_EQ(sets->GetDataSet(QStringLiteral("DAGB"))->RecordCount(), 0);
}

TEST_F(ParameterRows, FiscalYearRowsGoToTheFiscalYearOpenedLast)
{
    ASSERT_TRUE(proxy().B_OpenSession(1, QString())->IsSuccess);
    // An open dossier is not enough: these rows belong to a fiscal year, and without one there is
    // nowhere to write them.
    EXPECT_FALSE(proxy().B_PAR_BJpm1_Update(50, "*X*", "M1", "*X*", -999, -999, -999, -999)); // none open yet
    ASSERT_TRUE(proxy().B_BJ_Openen(1)->IsSuccess);
    EXPECT_TRUE(proxy().B_PAR_BJpm1_Update(50, "*X*", "M1", "*X*", -999, -999, -999, -999));
    // Stores the 2 in getal1 that has to survive the update of the accounts below.
    EXPECT_TRUE(proxy().B_PAR_BJpm1_Update(1, "", "", "", 2, -1, -1, -1));

    // Every account is sent, empty ones included; the code in getal1 of row 1 stays.
    auto cent = makeRecord<TParCent>();
    // The first argument is the row number: account 1 goes to the row that already holds a 2,
    // account 21 to a row that does not exist yet.
    cent->CentList->Add(std::make_unique<TCentRek>(1, QStringLiteral("400000"), QStringLiteral("Klanten")));
    cent->CentList->Add(std::make_unique<TCentRek>(21, QString(), QStringLiteral("Leveranciers")));
    EXPECT_TRUE(proxy().B_PAR_BJpm1_UpdateCent(cent.get())->IsSuccess);

    TDOSServerMethodsClient dos(&connection, false);
    std::unique_ptr<TResult> r;
    auto sets = dos.D_Open_aTBL("BJ0001PM1", "nr, oms, par1, getal1", "", "nr", -1, -1, r);
    ASSERT_TRUE(r && r->IsSuccess) << r->IntMss.toStdString();
    auto *t = sets->GetDataSet(QStringLiteral("TBL"));
    ASSERT_TRUE(t);
    QStringList rows;
    for (t->First(); !t->Eof(); t->Next())
        rows << QStringLiteral("%1 %2 %3 %4")
                    .arg(t->FieldByName(QStringLiteral("nr")).AsString(), t->FieldByName(QStringLiteral("oms")).AsString(),
                         t->FieldByName(QStringLiteral("par1")).AsString(),
                         t->FieldByName(QStringLiteral("getal1")).AsString());
    // Row 1 gained its description and account and kept the 2. Row 21 was made although its
    // account is empty, hence the two blanks before the 0. Row 50 has no description, so two
    // blanks follow its number.
    EXPECT_EQ(rows, (QStringList{"1 Klanten 400000 2", "21 Leveranciers  0", "50  M1 0"}));
    // The dossier's own rows are another table.
    sets = dos.D_Open_aTBL("KSBpm1", "*", "nr = 50", "", -1, -1, r);
    // Row 50 was written to the fiscal year's table, so the dossier's table must not have it.
    EXPECT_EQ(sets->GetDataSet(QStringLiteral("TBL"))->RecordCount(), 0);
}

TEST_F(ParameterRows, AnotherDossierStartsWithoutAFiscalYear)
{
    ASSERT_TRUE(proxy().B_OpenSession(1, QString())->IsSuccess);
    ASSERT_TRUE(proxy().B_BJ_Openen(1)->IsSuccess);
    // Shows that writing works with this dossier and year, so that the refusal at the end can be
    // put down to the change of dossier.
    EXPECT_TRUE(proxy().B_PAR_BJpm1_Update(50, "*X*", "M1", "*X*", -999, -999, -999, -999));
    ASSERT_TRUE(proxy().B_OpenSession(2, MD5Hex(QStringLiteral("1000"), QStringLiteral("demo1234")))->IsSuccess);
    // Opening a dossier drops the fiscal year of the previous one. If the session kept it, M2
    // would be written under a year that was not opened for dossier 2.
    EXPECT_FALSE(proxy().B_PAR_BJpm1_Update(50, "*X*", "M2", "*X*", -999, -999, -999, -999));
}

// Does without the fixture, because the table must exist in its smaller form before the handlers
// are registered.
TEST(ParameterRowTables, ATableMadeWithFewerFieldsAndNoKeyIsCompleted)
{
    QTemporaryDir dir;
    Options o;
    o.dataFile = dir.filePath(QStringLiteral("standin.db"));
    o.appPort = 0;
    StandinServer server(o);
    {
        // The inner block ends this query before registration starts changing the table it worked
        // on.
        QSqlQuery q(server.storage().db());
        // Has neither par2 nor the number and date fields, and no primary key.
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE bjpm1 (dossierid INTEGER NOT NULL, bjnr INTEGER NOT NULL, "
                                          "nr INTEGER NOT NULL, oms TEXT NOT NULL DEFAULT '', par1 TEXT NOT NULL DEFAULT '')")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO bjpm1 VALUES (1, 1, 50, 'Model', 'M0')")));
    }
    // Registration itself brings the table up to date, so it has to cope with a table that already
    // holds rows.
    ksb::standin::registerParameterRowHandlers(server);
    QSqlQuery q(server.storage().db());
    // Naming the added fields makes the query fail if one of them is missing. The old row must
    // still be there with its M0, and its new number reads as 0.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT nr, par1, par2, getal1, datum2 FROM bjpm1")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("M0"));
    EXPECT_EQ(q.value(3).toDouble(), 0.0);
}
