// The bookkeeping settings of the stand-in through the proxy: the writes it refuses and
// why, the settings only administrators change, and the tokens only they read.
#include "BookkeepingSettings.h"
#include "ClientVar.h"
#include "DemoStandin.h"
#include "DossierTables.h"
#include "ParameterRows.h"
#include "StandinServer.h"

#include "DosServerMethods.h"
#include "KSB500Objects.h"
#include "MemTable.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QTemporaryDir>

#include <functional>

using ksb::standin::StandinServer;

namespace {

// Fixture for the proxy tests below. setLevel() changes the demo user's rights behind the proxy's
// back, and read() fetches cells through a dossier table read, so a test can write as one level
// and look at the outcome as another.
class BookkeepingSettings : public DemoStandinTest {
protected:
    void install(StandinServer &s) override
    {
        // The dossier tables and the bookkeeping settings can each seed the demo parameter rows
        // alone, as the seed tests at the end show. Here both work on one data file, so their
        // values have to agree.
        ksb::standin::registerParameterRowHandlers(s);
        ksb::standin::installDossierTables(s);
        ksb::standin::installBookkeepingSettings(s);
    }

    // Writes straight into the server's own database, past every rights check. The tests go on
    // using the open connection, and the second one even the same proxy, so they count on the
    // server applying the new level to the next call. It returns void because ASSERT_TRUE needs
    // that, and a failure leaves only this helper, not the calling test.
    void setLevel(int level)
    {
        QSqlQuery q(server->storage().db());
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE users SET level = %1 WHERE loginname = 'demo'").arg(level)));
    }
    // The cells of one column read as the dossier's windows read them.
    QStringList read(const QString &fields, const QString &where, const QString &column)
    {
        TDOSServerMethodsClient dos(&connection, false);
        std::unique_ptr<TResult> r;
        // Ordering on nr gives the list a fixed sequence, so row 55 comes before row 56 when a
        // test compares whole lists. The order also applies when nr is not among the requested
        // fields.
        auto sets = dos.D_Open_aTBL(QStringLiteral("KSBpm1"), fields, where, QStringLiteral("nr"), -1, -1, r);
        QStringList cells;
        // A refused read yields a marker cell, so it cannot be mistaken for an empty list (no
        // rows) or for an empty cell (a hidden token).
        if (!r || !r->IsSuccess || !sets)
            return {QStringLiteral("<refused>")};
        auto *t = sets->GetDataSet(QStringLiteral("TBL"));
        for (t->First(); !t->Eof(); t->Next())
            cells << t->FieldByName(column).AsString();
        return cells;
    }
};

// Fills just the three fields the cases need; the others stay as makeRecord leaves them. The
// callers pass kind(...).get() inside the call itself, where the temporary lives until the full
// expression ends, so the record outlasts the proxy call.
std::unique_ptr<TBETpmt> kind(int id, int debtor, const char *method)
{
    auto k = ksb::datasnap::makeRecord<TBETpmt>();
    k->PmtId = id;
    k->DbtrId = debtor;
    k->PmtMtd = QString::fromLatin1(method);
    return k;
}

// All cases run in sequence against one data file, so a stored case changes what later ones meet.
// Account 1 must still exist for "debtor account that exists", and for the WIRE case to fail on
// its code rather than on an unknown account. Its deletion therefore has to stay behind both.
TEST_F(BookkeepingSettings, WritesAreRefusedWithTheirReason)
{
    using Call = std::function<std::unique_ptr<TResult>(TKSBServerMethodsClient &)>;
    // A refused row aims at one rule and keeps its other arguments ordinary, so that the expected
    // text points to that rule. "N12345" has six characters against a limit of five, while NL,
    // GOODS and STANDARD also occur in neighbouring rows. The added box uses "nl" in small
    // letters, which has to be accepted too.
    const struct {
        const char *name;
        Call call;
        const char *reason; // empty: stored
    } cases[] = {
        {"payment method that exists", [](auto &p) { return p.B_PAR_BW_InsertUpdateDelete("I", 2, "Dubbel", true); },
         "Betalingswijze 2 bestaat al."},
        {"payment method changed that does not exist",
         [](auto &p) { return p.B_PAR_BW_InsertUpdateDelete("U", 9, "Geen", true); }, "Betalingswijze 9 bestaat niet."},
        {"payment method deleted", [](auto &p) { return p.B_PAR_BW_InsertUpdateDelete("D", 3, "", true); }, ""},
        {"OSS box of a country outside the EU",
         [](auto &p) { return p.B_OSSpar_IUD("I", "US", "X1", "GOODS", "STANDARD", 5); },
         "US is geen land van de Europese Unie."},
        {"OSS box of six characters", [](auto &p) { return p.B_OSSpar_IUD("I", "NL", "N12345", "GOODS", "STANDARD", 5); },
         "Het rooster moet 1 tot 5 tekens hebben."},
        {"OSS supply type", [](auto &p) { return p.B_OSSpar_IUD("I", "NL", "N1", "GOOD", "STANDARD", 5); },
         "Onbekend OSS Supplytype 'GOOD'."},
        {"OSS rate type", [](auto &p) { return p.B_OSSpar_IUD("I", "NL", "N1", "GOODS", "LOW", 5); },
         "Onbekend OSS VatRateType 'LOW'."},
        {"OSS box added", [](auto &p) { return p.B_OSSpar_IUD("I", "nl", "N1", "SERVICES", "REDUCED", 9); }, ""},
        {"OSS box changed that does not exist",
         [](auto &p) { return p.B_OSSpar_IUD("U", "FR", "F99", "GOODS", "STANDARD", 5); },
         "Rooster F99 van FR bestaat niet."},
        {"OSS scheme out of range", [](auto &p) { return p.B_OSSpar_Save(3, "BE", "", "", ""); },
         "Onbekende OSS regeling."},
        {"reminder level 5", [](auto &p) { return p.B_Rappels_Par_InsertUpate(5, 1, 1, 1, 1, 1, 1, 0, 0, 0); },
         "Rappelniveau 5 bestaat niet."},
        {"reminder cost kind 2", [](auto &p) { return p.B_Rappels_Par_InsertUpate(1, 1, 1, 1, 1, 1, 1, 0, 2, 0); },
         "Onbekende soort kosten."},
        {"debtor account that exists",
         [](auto &p) { return p.B_BET_DBTR_InsertUpdate("I", 1, "BE1", "", "Naam", "", "", "BE", "BIC", "EUR", "BANK"); },
         "Rekening 1 bestaat al."},
        {"debtor account without BIC",
         [](auto &p) { return p.B_BET_DBTR_InsertUpdate("I", 5, "BE1", "", "Naam", "", "", "BE", "", "EUR", "BANK"); },
         "IBAN, BIC en naam zijn verplicht."},
        {"payment kind of an unknown account", [](auto &p) { return p.B_BET_PMT_InsertUpdate("I", kind(5, 7, "TRF").get()); },
         "Rekening 7 bestaat niet."},
        {"payment kind with a code outside the list",
         [](auto &p) { return p.B_BET_PMT_InsertUpdate("I", kind(5, 1, "WIRE").get()); },
         "Betalingsmiddel : onbekende code 'WIRE'."},
        {"an account in use may be deleted", [](auto &p) { return p.B_BET_DBTR_Delete(1); }, ""},
        {"payment kind deleted twice", [](auto &p) { return p.B_BET_PMT_Delete(8); }, "Betalingssoort 8 bestaat niet."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The proxy needs a name of its own because Call takes a non-const reference, which cannot
        // bind to a temporary.
        auto p = proxy();
        const auto r = c.call(p);
        // Guards the dereferences below. A missing result ends the whole test, so the remaining
        // cases do not run.
        ASSERT_TRUE(r);
        // The first character decides what is expected: "" starts with the terminator, so the call
        // must succeed, while "Betalingswijze 2 bestaat al." starts with 'B', so it must fail.
        EXPECT_EQ(r->IsSuccess, *c.reason == 0);
        // Compares the complete text, so rewording a server message means changing it here. For a
        // stored case the message must be empty.
        EXPECT_EQ(r->ExtMss.toStdString(), std::string(c.reason));
    }

    // A viewer writes nothing.
    setLevel(1);
    auto p = proxy();
    // Only this call pins the wording of the rights message; the two after it check just that the
    // write fails.
    EXPECT_EQ(p.B_PAR_UseSilverFin("x")->ExtMss, QStringLiteral("U heeft onvoldoende rechten voor deze actie."));
    EXPECT_FALSE(p.B_PAR_KSBPM1_UPDATE(22, "Kijker", "*X*", "*X*", -999, -999, -999, -999)->IsSuccess);
    EXPECT_FALSE(p.B_OSSpar_Save(0, "BE", "", "", "")->IsSuccess);
}

// The order matters: the token and the folder are stored first, under the level the demo user
// starts with, and only then does the level drop to 2. Without a stored token the empty cells at
// the end would prove nothing.
TEST_F(BookkeepingSettings, AUserKeepsTheAdministratorsSettingsAndNeverReadsTokens)
{
    auto p = proxy();
    ASSERT_TRUE(p.B_PAR_KSBPM1_UPDATE(55, "geheim-token", "*X*", "*X*", -999, -999, -999, -999)->IsSuccess);
    ASSERT_TRUE(p.B_PAR_CODA_UpdateCodaBoxFolder("/codabox")->IsSuccess);
    // Shows that the token can be read before the level drops. Row 56 is read along with it and is
    // still empty. The alias t makes sure hiding cannot depend on the answer's column being called
    // oms.
    EXPECT_EQ(read(QStringLiteral("nr, oms as t"), QStringLiteral("nr >= 55 and nr <= 56"), QStringLiteral("t")),
              (QStringList{QStringLiteral("geheim-token"), QString()}));

    setLevel(2);
    // The limits hold per value, not per row. Row 6 is seeded as CODA, empty, N, 0, so writing
    // those values back passes, while turning N into J is refused. In row 4 getal1 is closed to
    // this user but par1 stays open.
    const struct {
        const char *name;
        int nr;
        const char *oms, *par1, *par2;
        double getal1;
        bool stored;
    } rows[] = {
        {"CODA row written back unchanged", 6, "CODA", "", "N", 0, true},
        {"CODA kind changed", 6, "*X*", "*X*", "J", -999, false},
        {"SODA plan changed", 5, "*X*", "*X*", "PLAN", -999, false},
        {"scanning switched on", 4, "*X*", "*X*", "*X*", 1, false},
        {"document flags of row 4", 4, "*X*", "JJNN", "*X*", -999, true},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        const auto result = p.B_PAR_KSBPM1_UPDATE(r.nr, r.oms, r.par1, r.par2, r.getal1, -999, -999, -999);
        EXPECT_EQ(result->IsSuccess, r.stored) << result->ExtMss.toStdString();
    }
    EXPECT_TRUE(p.B_PAR_CODA_UpdateCodaBoxFolder("/codabox")->IsSuccess) << "the same folder passes";
    EXPECT_EQ(p.B_PAR_CODA_UpdateCodaBoxFolder("/elders")->ExtMss,
              QStringLiteral("Enkel een beheerder kan de CodaBox map wijzigen."));
    // Reads the folder back to show that the refused write of "/elders" left the stored value
    // alone.
    EXPECT_EQ(p.B_PAR_CODA_GetCodaBoxFolder()->Par1, QStringLiteral("/codabox"));

    // The same read that returned the token above. It must still succeed with two rows, now with
    // empty cells; a refusal would give the "<refused>" marker instead.
    EXPECT_EQ(read(QStringLiteral("nr, oms as t"), QStringLiteral("nr >= 55 and nr <= 56"), QStringLiteral("t")),
              (QStringList{QString(), QString()}));
    EXPECT_EQ(read(QStringLiteral("oms"), QStringLiteral("nr = 55"), QStringLiteral("oms")), QStringList{QString()})
        << "without the row number every cell of the column is hidden";
    // With the row number in the field list, an ordinary row keeps its text: hiding goes by row
    // and does not blank the oms column everywhere.
    EXPECT_EQ(read(QStringLiteral("nr, oms"), QStringLiteral("nr = 22"), QStringLiteral("oms")),
              QStringList{QStringLiteral("Demo Boekhouder")});
}

} // namespace

namespace {

// One parameter row of the seeded data file, as "oms|par1|par2|getal1|getal2".
QString parameterRow(StandinServer &server, int dossier, int nr)
{
    // Queries the data file directly, so no table-read rule or token hiding touches the values.
    // NULL and an empty text both come out as an empty cell, whereas a numeric 0 shows as "0".
    QSqlQuery q(server.storage().db());
    q.prepare(QStringLiteral("SELECT oms, par1, par2, getal1, getal2 FROM ksbpm1 WHERE dossierid = ? AND nr = ?"));
    q.addBindValue(dossier);
    q.addBindValue(nr);
    if (!q.exec() || !q.next())
        return QStringLiteral("<missing>");
    QStringList cells;
    // The bound equals the number of columns in the SELECT above; change the two together.
    for (int i = 0; i < 5; ++i)
        cells << q.value(i).toString();
    return cells.join(u'|');
}

} // namespace

// The bookkeeping settings seed every demo parameter row themselves, with the values the
// demo dossiers have always had, without the dossier tables being installed.
TEST(BookkeepingSettingsSeed, TheDemoParameterRowsAreSeededInOnePlace)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Declared after dir and therefore destroyed before it, so the server is gone by the time the
    // temporary directory is removed.
    StandinServer server(demoOptions(dir));
    ksb::standin::registerParameterRowHandlers(server);
    ksb::standin::installBookkeepingSettings(server);

    for (int dossier : {1, 2}) {
        SCOPED_TRACE(dossier);
        // Reading the format: three empty texts, then getal1 = 0 and getal2 = 50.
        EXPECT_EQ(parameterRow(server, dossier, 1), QStringLiteral("|||0|50"));
        // The AUserKeeps test writes exactly these values back as an unchanged row, so a different
        // seed here would turn that write into a change.
        EXPECT_EQ(parameterRow(server, dossier, 6), QStringLiteral("CODA||N|0|0"));
        EXPECT_EQ(parameterRow(server, dossier, 19), QStringLiteral("|J||1|0"));
        EXPECT_EQ(parameterRow(server, dossier, 21), QStringLiteral("|||0.05|1"));
        EXPECT_EQ(parameterRow(server, dossier, 22), QStringLiteral("Demo Boekhouder|||0|0"));
        EXPECT_EQ(parameterRow(server, dossier, 27), QStringLiteral("0030 0060 0090|||0|0"));
        EXPECT_EQ(parameterRow(server, dossier, 40), QStringLiteral("BTW|||0|0"));
    }
    // Only dossier 1 is a mixed taxable person.
    EXPECT_EQ(parameterRow(server, 1, 15), QStringLiteral("|||1|0"));
    // Both dossiers are checked because a seed that ignored the dossier number would give them the
    // same getal1.
    EXPECT_EQ(parameterRow(server, 2, 15), QStringLiteral("|||0|0"));
}

// A demo file with the dossier tables alone has the same parameter rows.
TEST(BookkeepingSettingsSeed, TheDossierTablesSeedTheSameParameterRows)
{
    // A fresh data file, so that nothing seeded by the settings in the test above can stand in for
    // what the dossier tables seed.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    StandinServer server(demoOptions(dir));
    ksb::standin::registerParameterRowHandlers(server);
    ksb::standin::installDossierTables(server);

    // A sample of rows over both dossiers. Apart from row 24, the expected texts repeat those of
    // the previous test, so a changed seed value has to be adjusted in both.
    EXPECT_EQ(parameterRow(server, 1, 6), QStringLiteral("CODA||N|0|0"));
    EXPECT_EQ(parameterRow(server, 1, 15), QStringLiteral("|||1|0"));
    EXPECT_EQ(parameterRow(server, 2, 15), QStringLiteral("|||0|0"));
    EXPECT_EQ(parameterRow(server, 2, 22), QStringLiteral("Demo Boekhouder|||0|0"));
    EXPECT_EQ(parameterRow(server, 2, 27), QStringLiteral("0030 0060 0090|||0|0"));
    EXPECT_EQ(parameterRow(server, 1, 24), QStringLiteral("Herinnering openstaande facturen|||15|0"));
}
