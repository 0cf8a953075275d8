// The relation list of the stand-in as the relations window asks for it: every field of
// the selection filters, sorts or pages as the window means it, typed values stay values
// (a quote, a pattern with SQL in it), balances come from booked documents only; and the
// reads of one relation with its parts.
#include "DemoStandin.h"
#include "DossierTables.h"
#include "Relations.h"
#include "ShellMethods.h"
#include "StandinServer.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DOS500Objects.h"
#include "MemTable.h"
#include "Record.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QTemporaryDir>

using namespace ksb::datasnap;
using ksb::memtable::TFDMemTable;
using ksb::standin::StandinServer;

namespace {

// Selections are sent to the relation list and the answer is reduced to short keys, so that a case
// can state its expected rows or count in a single line. The table-driven test covers one field at
// a time; the tests after it join pages together, book documents to get balances, and send
// selections that must be refused. The remaining tests read a single relation with its contact and
// parameters, and a relation's contacts. The container of the last list call is kept in the
// fixture, because a test may go on reading the table behind the returned keys.
class StandinRelations : public DemoStandinTest {
protected:
    void install(StandinServer &s) override
    {
        ksb::standin::installShellMethods(s);
        ksb::standin::installDossierTables(s);
        ksb::standin::installRelations(s);
    }

    // Builds a selection with just the kind, the search field and the pattern; what else a test
    // needs it sets itself on top of the record's defaults.
    static std::unique_ptr<TADRSel> selection(const QString &kl, int selop, const QString &sel)
    {
        auto s = makeRecord<TADRSel>();
        s->Kl = kl;
        s->Selop = selop;
        s->Sel = sel;
        return s;
    }
    // "kl klnr" of each row, or the server's reason as the only item.
    QStringList list(TADRSel &s, TFDMemTable **rows = nullptr)
    {
        TKSBServerMethodsClient proxy(&connection, false);
        std::unique_ptr<TResult> result;
        // The container is stored in the member and not in a local variable, so the table handed
        // out through rows outlives this call. The next call replaces it, after which an earlier
        // pointer must no longer be used.
        sets = proxy.D_GetDSAdr2(&s, result);
        // A refusal returns before rows is set, so the caller's pointer keeps its old value.
        if (!result || !result->IsSuccess)
            return {QStringLiteral("refused: ") + (result ? result->ExtMss + u' ' + result->IntMss : QString())};
        QStringList out;
        TFDMemTable *t = sets->GetDataSet(QStringLiteral("DOSADR"));
        for (t->First(); !t->Eof(); t->Next())
            out << t->FieldByName(QStringLiteral("KL")).AsString() + u' ' + t->FieldByName(QStringLiteral("KLNR")).AsString();
        // The loop leaves the table at its end. Going back to the first row lets a caller read the
        // fields of the first relation at once.
        t->First();
        if (rows)
            *rows = t;
        return out;
    }
    // A failed assertion leaves this helper but not the test that called it.
    void run(const QString &sql)
    {
        QSqlQuery q(server->storage().db());
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
    }

    std::unique_ptr<TFDJSONDataSets> sets;
};

TEST_F(StandinRelations, SelectionFieldsFilterAsMeant)
{
    // The function may be empty when the basic selection is enough, and first may be null when the
    // order is of no interest.
    struct Case {
        const char *name;
        const char *kl;
        int selop;
        const char *sel;
        std::function<void(TADRSel &)> more;
        int rows;
        const char *first;
    };
    // The counts support each other: 36 customers and 30 suppliers make 66, as do 1 natural and 65
    // legal persons. Asking for a row per contact gives 68, for the two extra contacts. Overlong
    // input is cut to the field's width: "000003/000ABC" becomes "000003/000" and "NLX" becomes
    // "NL".
    const Case cases[] = {
        {"all kinds", "X", 0, "%", {}, 66, nullptr},
        {"customers and suppliers", "KL", 0, "%", {}, 66, nullptr},
        {"suppliers only", "L", 0, "%", {}, 30, nullptr},
        {"name pattern, any case", "K", 0, "bakkerij%", {}, 3, "K 000006/000"},
        {"name with a quote", "K", 0, "Bakkerij 't%", {}, 1, "K 000006/000"},
        {"pattern with SQL stays a value", "K", 0, "%' OR '1'='1", {}, 0, nullptr},
        {"number, cut to 10 characters", "L", 2, "000003/000ABC", {}, 1, "L 000003/000"},
        {"number shared by both kinds", "KL", 2, "000001/000", {}, 2, nullptr},
        {"country code, 2 characters", "X", 7, "NLX", {}, 6, nullptr},
        {"contact e-mail", "K", 13, "jan@%", [](TADRSel &s) { s.Cp = true; }, 1, "K 000001/000"},
        {"all names include first name", "K", 1, "An", {}, 1, "K 000036/000"},
        {"natural persons", "X", 0, "%", [](TADRSel &s) { s.Soort = 1; }, 1, "K 000036/000"},
        {"legal persons", "X", 0, "%", [](TADRSel &s) { s.Soort = 0; }, 65, nullptr},
        {"locked in the bookkeeping left out", "K", 0, "%", [](TADRSel &s) { s.KSBLocked = false; }, 35, nullptr},
        {"locked in the commercial module left out", "L", 0, "%", [](TADRSel &s) { s.COMLocked = false; }, 29, nullptr},
        {"one row per contact", "X", 0, "%", [](TADRSel &s) { s.Cp = true; }, 68, nullptr},
        {"one tag", "X", 0, "%", [](TADRSel &s) { s.Tag = {QStringLiteral("VIP")}; }, 2, "K 000001/000"},
        {"every tag required", "X", 0, "%", [](TADRSel &s) { s.Tag = {QStringLiteral("vip"), QStringLiteral("bouw")}; },
         1, "K 000001/000"},
        {"tag of a second contact", "X", 0, "%",
         [](TADRSel &s) {
             // The tag is looked for with a row per contact switched on, and the answer then has
             // two rows.
             s.Cp = true;
             s.Tag = {QStringLiteral("bouw")};
         },
         2, nullptr},
        {"first page of 50", "X", 0, "%",
         [](TADRSel &s) {
             // Record numbers start at 1 and both ends are included, so 1 to 50 gives 50 rows.
             s.FromRecord = 1;
             s.ToRecord = 50;
         },
         50, nullptr},
        {"second page holds the rest", "X", 0, "%",
         [](TADRSel &s) {
             // The range may reach past the end: from 51 to 100 just the 16 remaining rows of the
             // 66 come back.
             s.FromRecord = 51;
             s.ToRecord = 100;
         },
         16, nullptr},
        {"sorted by number", "L", 0, "%", [](TADRSel &s) { s.Sorted = 1; }, 30, "L 000001/000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto s = selection(QString::fromUtf8(c.kl), c.selop, QString::fromUtf8(c.sel));
        if (c.more)
            c.more(*s);
        const QStringList rows = list(*s);
        // The first item is read in the message only when the assertion fails, and then the list
        // is known to hold something.
        ASSERT_FALSE(!rows.isEmpty() && rows.first().startsWith(QLatin1String("refused"))) << rows.first().toStdString();
        EXPECT_EQ(rows.size(), c.rows) << rows.join(u',').toStdString();
        if (c.first && !rows.isEmpty()) {
            EXPECT_EQ(rows.first(), QString::fromUtf8(c.first));
        }
    }
}

TEST_F(StandinRelations, PagesFollowEachOtherWithoutOverlap)
{
    auto s = selection(QStringLiteral("X"), 0, QStringLiteral("%"));
    const QStringList all = list(*s);
    QStringList paged;
    // The pages start at 1, 21, 41 and 61; the last one asks for 61 to 80 and gets 6 rows.
    // Comparing the joined pages with the unpaged list shows that no row is lost or repeated and
    // that the order is the same in each request.
    for (int from = 1; from <= 66; from += 20) {
        s->FromRecord = from;
        s->ToRecord = from + 19;
        paged += list(*s);
    }
    EXPECT_EQ(paged, all);
}

TEST_F(StandinRelations, BalanceCountsBookedLinesOnly)
{
    // Two documents have status 2 and one has status 1. The status decides whether their lines
    // count, so these headers belong with the lines inserted next.
    run(QStringLiteral("INSERT INTO doc_headers (dossierid, bjnr, soortdoc, dagb, volgnr, status) VALUES "
                       "(1, 1, 'V', 'VERK', 1, 2), (1, 1, 'V', 'VERK', 2, 1), (1, 1, 'A', 'AANK', 1, 2)"));
    // Customer 2 gets 121 debit on a booked document and 500 on the provisional one, customer 4
    // gets 30.5 credit and supplier 2 gets 242 credit. Debit minus credit over booked lines gives
    // 121, -30.5 and -242.
    run(QStringLiteral("INSERT INTO doc_lines (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, kl, klnr, db, cr) VALUES "
                       "(1, 1, 'V', 'VERK', 1, 1, 'K', '000002/000', 121, 0), "
                       "(1, 1, 'V', 'VERK', 2, 1, 'K', '000002/000', 500, 0), "
                       "(1, 1, 'V', 'VERK', 1, 2, 'K', '000004/000', 0, 30.5), "
                       "(1, 1, 'A', 'AANK', 1, 1, 'L', '000002/000', 0, 242)"));
    auto s = selection(QStringLiteral("K"), 0, QStringLiteral("%"));
    s->Saldo = true;
    s->Sorted = 5; // balance descending
    TFDMemTable *rows = nullptr;
    QStringList found = list(*s, &rows);
    // All 36 customers are listed, also those without a line. They stand at 0, between 121 at the
    // top and -30.5 at the bottom.
    ASSERT_EQ(found.size(), 36);
    EXPECT_EQ(found.first(), QStringLiteral("K 000002/000"));
    EXPECT_DOUBLE_EQ(rows->FieldByName(QStringLiteral("SALDO")).AsFloat(), 121.0) << "the provisional document is left out";
    EXPECT_EQ(found.last(), QStringLiteral("K 000004/000"));

    // Relations with a zero balance now drop out. The three that remain come in descending order,
    // 121, -30.5 and -242, so a supplier's credit counts as negative in the same sort.
    s->EnkelSaldo = true;
    s->Kl = QStringLiteral("KL");
    found = list(*s);
    EXPECT_EQ(found, (QStringList{QStringLiteral("K 000002/000"), QStringLiteral("K 000004/000"),
                                  QStringLiteral("L 000002/000")}));

    // Without bookings every balance is 0.
    auto plain = selection(QStringLiteral("L"), 0, QStringLiteral("Kantoor%"));
    plain->Saldo = true;
    // The table pointer is requested again, because the call before this one replaced the
    // container it pointed into.
    ASSERT_EQ(list(*plain, &rows).size(), 1);
    EXPECT_EQ(rows->FieldByName(QStringLiteral("SALDO")).AsFloat(), 0.0);
}

TEST_F(StandinRelations, RefusesWhatItCannotApply)
{
    auto s = selection(QStringLiteral("K"), 0, QStringLiteral("%"));
    s->UitgSelectie = 1;
    EXPECT_TRUE(list(*s).first().startsWith(QLatin1String("refused: ")));
    // The first unsupported value is taken back before the next is tried, so that the second
    // refusal does not rest on it.
    s->UitgSelectie = -1;
    s->Selop = 24;
    EXPECT_TRUE(list(*s).first().startsWith(QLatin1String("refused: ")));
}

TEST_F(StandinRelations, ReadsOneRelationWithItsParts)
{
    TKSBServerMethodsClient proxy(&connection, false);
    // The third argument picks the contact and the fourth asks for the bookkeeping parameters.
    auto full = proxy.D_ADR_ReadAll(QStringLiteral("K"), QStringLiteral("000001/000"), 1, true, false);
    ASSERT_TRUE(full && full->IsSuccess);
    EXPECT_EQ(full->ADR->Naam1, QStringLiteral("Bakkerij Vermeulen"));
    EXPECT_TRUE(full->ADR->Opm.contains(QLatin1String("***BELL BEGIN***")));
    ASSERT_TRUE(full->ADRContact);
    EXPECT_EQ(full->ADRContact->Naam, QStringLiteral("Jan Vermeulen"));
    EXPECT_TRUE(full->ADRContact->Tags.isEmpty()) << "contact 1 carries no tags";
    auto primary = proxy.D_ADR_ReadAll(QStringLiteral("K"), QStringLiteral("000001/000"), 0, false, false);
    // The tags belong to contact 0, so reading contact 1 of the same customer shows none.
    EXPECT_EQ(primary->ADRContact->Tags, (QStringList{QStringLiteral("bouw"), QStringLiteral("vip")}));
    // The kind of relation decides the class of the parameters: a customer gets TADRKsbK, a
    // supplier TADRKsbL. A cast to the wrong class gives null, so the check covers the choice as
    // well.
    ASSERT_TRUE(dynamic_cast<TADRKsbK *>(full->ADRKsb.get()));
    EXPECT_EQ(full->ADRKsb->Brs1, QStringLiteral("700000"));

    auto supplier = proxy.D_ADR_ReadAll(QStringLiteral("L"), QStringLiteral("000001/000"), 0, true, false);
    ASSERT_TRUE(supplier && supplier->IsSuccess);
    EXPECT_EQ(supplier->ADR->Munt, QStringLiteral("EUR"));
    EXPECT_GT(supplier->ADR->Betvw, 0);
    auto *params = dynamic_cast<TADRKsbL *>(supplier->ADRKsb.get());
    ASSERT_TRUE(params);
    EXPECT_EQ(params->BvrstF, QStringLiteral("HUUR"));
    EXPECT_EQ(params->Btwt, 4);

    auto noParams = proxy.D_ADR_ReadAll(QStringLiteral("L"), QStringLiteral("000001/000"), 0, false, false);
    EXPECT_FALSE(noParams->ADRKsb) << "parameters only when asked";

    auto missing = proxy.D_ADR_ReadAll(QStringLiteral("L"), QStringLiteral("999999/000"), 0, true, false);
    // An unknown number still gives a result object, with IsSuccess false, so callers must look at
    // the flag and not just at the pointer.
    EXPECT_FALSE(missing->IsSuccess);

    auto adr = proxy.D_ADR_Read(QStringLiteral("K"), QStringLiteral("000006/000"));
    EXPECT_EQ(adr->Naam1, QStringLiteral("Bakkerij 't Hoekske"));
    // D_ADR_Read has no success flag to look at here: an unknown number shows as a record with an
    // empty KL. The typed SQL is compared as a number and matches nothing.
    EXPECT_TRUE(proxy.D_ADR_Read(QStringLiteral("K"), QStringLiteral("' OR 1=1 --"))->KL.isEmpty());
}

TEST_F(StandinRelations, ContactsMatchTheBoundPattern)
{
    TKSBServerMethodsClient proxy(&connection, false);
    std::unique_ptr<TResult> result;
    // The percent sign matches both contacts of customer 1. That gives the second call its
    // meaning, as the same relation with SQL in the pattern yields no rows.
    auto contacts = proxy.D_CONTACT_SELECT(QStringLiteral("K"), QStringLiteral("000001/000"), QStringLiteral("%"),
                                           QStringLiteral("NAAM"), result);
    ASSERT_TRUE(result && result->IsSuccess);
    EXPECT_EQ(contacts->GetDataSet(QStringLiteral("CONTACT"))->RecordCount(), 2);
    contacts = proxy.D_CONTACT_SELECT(QStringLiteral("K"), QStringLiteral("000001/000"), QStringLiteral("x' OR '1'='1"),
                                      QStringLiteral("NAAM"), result);
    EXPECT_EQ(contacts->GetDataSet(QStringLiteral("CONTACT"))->RecordCount(), 0);
}

// A list read that receives no selection record names that, beside an empty container.
TEST_F(StandinRelations, AListWithoutASelectionIsRefusedBesideAnEmptyContainer)
{
    // The pointer starts empty, so the assertion after the call proves that the server's answer
    // filled it.
    std::unique_ptr<TResult> result;
    const auto sets = proxy().D_GetDSAdr2(nullptr, result);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->IsSuccess);
    EXPECT_EQ(result->ExtMss, QStringLiteral("Geen selectie ontvangen."));
    // A caller can walk through the container without a null check even after a refusal; it just
    // holds no tables.
    ASSERT_TRUE(sets);
    EXPECT_EQ(sets->Count(), 0);
}

} // namespace
