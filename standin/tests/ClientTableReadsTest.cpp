// The table reads the client sends when it opens a dossier and a fiscal year, reads a
// relation's account, the fixed-asset groups, the archive's default folder and the mail
// texts: each passes the table-read grammar as the client words it, and a condition, an
// order, a field list or a table name with something slipped in is refused or stays one
// literal value.
#include "DemoStandin.h"
#include "BookkeepingSettings.h"
#include "DossierTables.h"
#include "StandinServer.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DosServerMethods.h"
#include "MemTable.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QTemporaryDir>

using namespace ksb::datasnap;
using ksb::standin::StandinServer;

namespace {

// How the client sends a read: a request of D_OpenTabellen, D_Open_aTBL or S_Open_aTBL.
enum class Via { Tabellen, Dossier, System };

// One table-driven case. It is filled by position, so the order of the members must match the
// initialisers below. send() does not look at rows; comparing the count is left to the test.
struct Read {
    const char *name;
    Via via;
    const char *table, *fields, *where, *order;
    int rows; // -1: any number
};

// Fixture that sends one Read over the connection and reports either its row count or the server's
// reason, so the accepting and the refusing test share the same path.
class ClientTableReads : public DemoStandinTest {
protected:
    void install(StandinServer &s) override
    {
        ksb::standin::installDossierTables(s);
        ksb::standin::installBookkeepingSettings(s);
    }

    // Sends the read as the client does; the rows of the answer, or the server's reason.
    bool send(const Read &r, int *rows, QString *reason)
    {
        // On success only *rows is set, on refusal only *reason; the other keeps the value the
        // caller gave it.
        std::unique_ptr<TResult> result;
        std::unique_ptr<TFDJSONDataSets> sets;
        const QString table = QString::fromUtf8(r.table), fields = QString::fromUtf8(r.fields),
                      where = QString::fromUtf8(r.where), order = QString::fromUtf8(r.order);
        // The name under which the answer holds the rows. The single-table calls use "TBL", while
        // D_OpenTabellen answers under the name given in the table definition, here "LIST".
        QString list = QStringLiteral("TBL");
        if (r.via == Via::Tabellen) {
            list = QStringLiteral("LIST");
            TObjectList<TTableDef> defs;
            // The call accepts a list of tables, but one definition is sent at a time, so a
            // refusal or a count belongs to exactly this read.
            defs.Add(std::make_unique<TTableDef>(list, table, fields, where, order, -1, -1));
            TDOSServerMethodsClient proxy(&connection, false);
            sets = proxy.D_OpenTabellen(&defs, result);
        } else if (r.via == Via::Dossier) {
            TKSBServerMethodsClient proxy(&connection, false);
            sets = proxy.D_Open_aTBL(table, fields, where, order, -1, -1, result);
        } else {
            TKSBServerMethodsClient proxy(&connection, false);
            sets = proxy.S_Open_aTBL(table, fields, where, order, -1, -1, result);
        }
        // The two messages are joined by a space, so a result with both empty still gives " ".
        // That is why the refusing test trims the reason before checking it.
        if (!result || !result->IsSuccess) {
            *reason = result ? result->ExtMss + u' ' + result->IntMss : QStringLiteral("no result");
            return false;
        }
        // An answer without the expected list counts as -1 rows. The read is still reported as
        // passed, but a case that expects a number then fails on its count.
        const auto *t = sets ? sets->GetDataSet(list) : nullptr;
        *rows = t ? t->RecordCount() : -1;
        return true;
    }

    // Counts in the data file itself, not through a table read, so the number does not depend on
    // the grammar under test. A failed query gives -1, which no real count can be.
    int dossierRows()
    {
        QSqlQuery q(server->storage().db());
        return q.exec(QStringLiteral("SELECT COUNT(*) FROM dospm1")) && q.next() ? q.value(0).toInt() : -1;
    }
};

} // namespace

// The expected counts rest on the demo seed: adding, say, a third currency to it means raising the
// 2 here. Cases with -1 only have to be accepted.
TEST_F(ClientTableReads, EveryReadOfTheDossierYearArchiveAndMailPasses)
{
    // The wording is part of the test, so keep its uneven spelling. BJ0001Hoev and BJ0001hoev must
    // both be found, conditions come with and without spaces around the operators, and distinct is
    // written in both cases. An accepted read may also find nothing: row 64 of DOSpm1 gives 0
    // rows. The payment-file range 30 to 35 spans six numbers but finds five rows.
    const Read reads[] = {
        // The dossier parameters, in one request each as the dossier opening sends them.
        {"images", Via::Tabellen, "DOSBMP", "*", "", "volgnr", -1},
        {"dossier rows", Via::Tabellen, "DOSPM1", "*", "", "nr", -1},
        {"relation kinds", Via::Tabellen, "DOSSA", "*", "", "AFK", 2},
        {"salutations", Via::Tabellen, "DOSAANS", "*", "", "NR", 2},
        {"payment terms", Via::Tabellen, "DOSBV", "*", "", "", 2},
        {"currencies", Via::Tabellen, "DOSMU", "*", "", "", 2},
        {"countries", Via::Tabellen, "DOSlanden", "*", "", "isoafk", 4},
        {"languages by row number", Via::Tabellen, "DOSPM1", "*", "nr >= 100 AND nr <= 109", "NR", 4},
        {"file categories", Via::Tabellen, "DOSADRFCAT", "*", "", "volgnr", 2},
        {"tags", Via::Tabellen, "DOSADRTAG", "distinct(tag)", "", "", 2},
        // The bookkeeping parameters.
        {"texts", Via::Tabellen, "KSBTeksten", "*", "", "titel", 1},
        {"bookkeeping rows", Via::Tabellen, "KSBPM1", "*", "", "nr", -1},
        {"groups", Via::Tabellen, "KSBARGROEPEN", "*", "", "groepid", 2},
        {"fiscal years", Via::Tabellen, "KSBBJ", "*", "", "nr", 1},
        {"BW rows", Via::Tabellen, "KSBBW", "*", "", "nr", -1},
        // The tables of fiscal year 1.
        {"journals", Via::Tabellen, "BJ0001dagb", "*", "", "", 9},
        {"VAT codes", Via::Tabellen, "BJ0001btwc", "*", "", "", 13},
        {"VAT rates", Via::Tabellen, "BJ0001btwt", "*", "", "nr", 4},
        {"booking proposals", Via::Tabellen, "BJ0001bvrst", "*", "", "soortdoc,fc,bvrst", 15},
        {"centralisation accounts", Via::Tabellen, "BJ0001pm1", "*", "", "nr", 21},
        // Single reads.
        {"account of a fixed asset", Via::Dossier, "BJ0001ar", "brs,oms", "brs = '400000'", "brs", 1},
        {"units of an account", Via::Dossier, "BJ0001Hoev", "*", "BRS='612000'", "", 2},
        {"units of the year", Via::Dossier, "BJ0001hoev", "DISTINCT(hoev) AS hoev", "", "hoev", 2},
        {"fixed-asset groups", Via::Dossier, "AFSgroepen", "*", "", "niv1,niv2", -1},
        {"default fiscal year", Via::Dossier, "KSBpm1", "getal1", "nr=19", "", 1},
        {"archive's default folder", Via::Dossier, "DOSpm1", "oms", "nr=64", "nr", 0},
        {"mail texts", Via::Dossier, "KSBTEKSTEN", "Titel,Tekst", "", "", 1},
        {"resource strings", Via::System, "cl_resourcestrings", "*", "", "id", -1},
        // The bookkeeping settings windows.
        {"reminder costs", Via::Dossier, "KSBRAPPM", "*", "", "niv", 4},
        {"fiche models", Via::Dossier, "KSB28150H", "*", "islocked='N'", "model", 3},
        {"fiche model of the year", Via::Dossier, "BJ0001PM1", "*", "nr=50", "nr", 1},
        {"centralisation rows", Via::Dossier, "BJ0001pm1", "nr,par1,getal1", "nr>=1 AND nr<=80", "nr", -1},
        {"OSS rows", Via::Dossier, "KSBPM1", "*", "nr in (70,71,72)", "nr", 3},
        {"payment-file rows", Via::Dossier, "KSBpm1", "nr,oms,par1", "nr>=30 and nr<=35", "nr", 5},
        {"debtor accounts", Via::Dossier, "BETDBTR", "*", "", "dbtrid", 2},
        {"debtor accounts of the kind dialog", Via::Dossier, "BETDBTR", "dbtrid,iban,nm", "", "dbtrid", 2},
        {"payment kinds", Via::Dossier, "BETPMT", "*", "", "pmtid", 2},
        {"financial journals", Via::Dossier, "BJ0001dagb", "dagb", "soortdoc='F'", "dagb", 3},
    };
    for (const Read &r : reads) {
        SCOPED_TRACE(r.name);
        int rows = -1;
        QString reason;
        // A refused read ends the test here with the server's reason in the message, so later
        // reads in the list are not tried.
        ASSERT_TRUE(send(r, &rows, &reason)) << qPrintable(reason);
        // Skips the comparison for -1, because the real count of such a read would never equal it.
        if (r.rows >= 0) {
            EXPECT_EQ(rows, r.rows);
        }
    }
}

TEST_F(ClientTableReads, SomethingSlippedIntoAReadIsRefusedOrStaysOneValue)
{
    // Taken before the first read, so that the comparison at the end shows whether a slipped-in
    // DELETE or DROP on dospm1 was carried out.
    const int before = dossierRows();
    // Most cases take an ordinary read and spoil one part of it. The languages condition "nr >=
    // 100 AND nr <= 109" gets "OR 1=1" behind it, and the order "nr" gets a second statement.
    // Naming dossierid in a condition is refused as well, since it would reach into dossier 2. The
    // trailing 0 is not compared, because a refused read has no rows.
    const Read refused[] = {
        {"condition widened", Via::Tabellen, "DOSPM1", "*", "nr >= 100 AND nr <= 109 OR 1=1", "NR", 0},
        {"second statement", Via::Dossier, "DOSpm1", "oms", "nr=64; DELETE FROM dospm1", "nr", 0},
        {"union", Via::Dossier, "DOSpm1", "oms", "nr=64 UNION SELECT passhash FROM users", "nr", 0},
        {"sub-select", Via::Dossier, "KSBpm1", "getal1", "nr = (SELECT 19)", "", 0},
        {"another dossier", Via::Dossier, "KSBpm1", "getal1", "nr=19 OR dossierid = 2", "", 0},
        {"comment", Via::Dossier, "BJ0001ar", "brs,oms", "brs = '400000' --", "brs", 0},
        {"open literal", Via::Dossier, "BJ0001ar", "brs,oms", "brs = '400000", "brs", 0},
        {"order with a statement", Via::Tabellen, "DOSPM1", "*", "", "nr; DROP TABLE dospm1", 0},
        {"fields with a table", Via::Dossier, "DOSpm1", "oms FROM users --", "nr=64", "nr", 0},
        {"table with a condition", Via::Dossier, "DOSpm1 WHERE 1=1", "oms", "", "", 0},
        {"year table with a statement", Via::Tabellen, "BJ0001dagb; DROP TABLE dagboeken", "*", "", "", 0},
        {"system read of a password", Via::System, "cl_users", "passhash", "", "", 0},
    };
    for (const Read &r : refused) {
        SCOPED_TRACE(r.name);
        int rows = -1;
        QString reason;
        // Not fatal, so one read that slips through does not keep the others from being checked.
        EXPECT_FALSE(send(r, &rows, &reason));
        EXPECT_FALSE(reason.trimmed().isEmpty());
    }
    // A quoted value stays one literal: the account "' OR '1'='1" does not exist.
    int rows = -1;
    QString reason;
    // Inside a quoted value two quotes stand for one, so ''' OR ''1''=''1' is the single text ' OR
    // '1'='1. This read must be accepted, unlike those above. If the inner quotes ended the
    // literal, the condition would hold for every account and rows would come back.
    ASSERT_TRUE(send({"quoted", Via::Dossier, "BJ0001ar", "brs,oms", "brs = ''' OR ''1''=''1'", "brs", 0}, &rows,
                     &reason))
        << qPrintable(reason);
    // Zero rows is the proof that the text was compared as an account number and not run as a
    // condition.
    EXPECT_EQ(rows, 0);
    // Covers the refused reads and the quoted one together, which is why it comes last.
    EXPECT_EQ(dossierRows(), before);
}
