// The stand-in's chart of accounts as the ledger window and the lookups call it: search
// modes, balances, paging, the writes with their rights and refusals, the units of quantity
// and the centralisation check.
#include "LedgerFixture.h"

#include "BASE500Objects.h"
#include "KSB500Objects.h"
#include "ServerMethods.h"

#include <QDate>
#include <QSqlQuery>

namespace {

// One answer of B_AR_Get. The two lists run in parallel, with saldo[i] belonging to account
// brs[i], in the order the server sent them.
struct Page {
    bool ok = false;
    QStringList brs;
    QList<double> saldo;
};

class StandinLedgerTest : public LedgerFixture {
protected:
    // mode picks what sel is matched against, and sort orders by number (0), description (1), or
    // balance descending (2) or ascending (3). from and to count rows from 1 and include both
    // ends; -1 for both means all rows.
    Page get(const QString &sel, int mode, int sort = 0, bool locked = false, bool wp = false, bool bj = false,
             bool onlySaldo = false, int from = -1, int to = -1)
    {
        auto proxy = dm->GetKSBServerMethodsClient(false);
        std::unique_ptr<TResult> result;
        auto sets = proxy->B_AR_Get(sel, mode, sort, locked, wp, bj, onlySaldo, from, to, result);
        Page p;
        auto *t = sets ? sets->GetDataSet(QStringLiteral("QRY")) : nullptr;
        // An empty page is still ok: the call must succeed and bring its data set, but rows are
        // not required.
        p.ok = result && result->IsSuccess && t;
        if (t)
            for (t->First(); !t->Eof(); t->Next()) {
                p.brs << t->FieldByName(QStringLiteral("brs")).AsString();
                p.saldo << t->FieldByName(QStringLiteral("Saldo")).AsFloat();
            }
        return p;
    }
    std::unique_ptr<TResult> call(const std::function<std::unique_ptr<TResult>(TKSBServerMethodsClient &)> &f)
    {
        // The proxy lives until f has returned; the result belongs to the caller and outlives it.
        auto proxy = dm->GetKSBServerMethodsClient(false);
        return f(*proxy);
    }
    static std::unique_ptr<TAr> account(const QString &brs, const QString &oms)
    {
        auto a = std::make_unique<TAr>();
        // Initialising comes first, as it could otherwise undo the values set below.
        a->Initialiseren();
        a->Brs = brs;
        a->Oms = oms;
        a->Islocked = QStringLiteral("N");
        return a;
    }
};

} // namespace

TEST_F(StandinLedgerTest, SearchModesSortAndPaging)
{
    // The modes in turn: 0 number or text, 1 exact number, 2 description, 3 the extra search key,
    // 4 a range written as from-to. "%CASH%" finds the account described as "Kas", so mode 3 looks
    // at something other than the description.
    const struct {
        const char *name;
        QString sel;
        int mode;
        bool locked;
        QStringList expected;
    } cases[] = {
        {"prefix of number or text", QStringLiteral("70%"), 0, false, {"700000", "705000"}},
        {"exact number", QStringLiteral("570000"), 1, false, {"570000"}},
        {"description, any case", QStringLiteral("%KAS%"), 2, false, {"570000"}},
        {"extra search key", QStringLiteral("%CASH%"), 3, false, {"570000"}},
        {"range leaves the locked account out", QStringLiteral("609000-609999"), 4, false, {"609000"}},
        {"range with locked accounts", QStringLiteral("609000-609999"), 4, true, {"609000", "609900"}},
        {"no match", QStringLiteral("999%"), 0, false, {}},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        const Page p = get(row.sel, row.mode, 0, row.locked);
        ASSERT_TRUE(p.ok);
        EXPECT_EQ(p.brs, row.expected);
    }
    // One page of the whole chart, then the next; all rows with -1.
    const Page all = get(QStringLiteral("%"), 0);
    // A lower bound leaves room for more accounts in the demo chart. The two pages below need at
    // least fifty.
    EXPECT_GE(all.brs.size(), 60);
    // Rows 1 to 25 are mid(0, 25) and rows 26 to 50 are mid(25, 25), so the pages neither overlap
    // nor leave a gap.
    EXPECT_EQ(get(QStringLiteral("%"), 0, 0, false, false, false, false, 1, 25).brs, all.brs.mid(0, 25));
    EXPECT_EQ(get(QStringLiteral("%"), 0, 0, false, false, false, false, 26, 50).brs, all.brs.mid(25, 25));
    EXPECT_EQ(get(QStringLiteral("%"), 2, 1, false, false, false, false, 1, 2).brs,
              (QStringList{"510000", "600000"})); // "Aandelen", "Aankopen ..." by description
}

TEST_F(StandinLedgerTest, BalancesCountBookedLinesOfTheYearOrPeriod)
{
    const QDate today = QDate::currentDate();
    // January takes the month after and every other month the one before, which keeps the date in
    // the same calendar year but outside the current month.
    const QDate otherMonth = today.month() == 1 ? today.addMonths(1) : today.addMonths(-1);
    // Balances are debit minus credit: 604000 comes to 100 + 50 = 150 and 700000 to -80.
    book(QStringLiteral("604000"), 100, 0, 2);
    book(QStringLiteral("604000"), 50, 0, 1);               // provisionally booked: counts
    book(QStringLiteral("604000"), 1000, 0, 0);             // a new document is not booked
    book(QStringLiteral("700000"), 0, 80, 2, otherMonth);   // outside the active period
    const struct {
        const char *name;
        bool wp, bj, only;
        int sort;
        QStringList brs;
        QList<double> saldo;
    } cases[] = {
        {"fiscal year, only with a balance", false, true, true, 0, {"604000", "700000"}, {150, -80}},
        {"active period", true, false, true, 0, {"604000"}, {150}},
        {"balance descending", false, true, true, 2, {"604000", "700000"}, {150, -80}},
        {"balance ascending", false, true, true, 3, {"700000", "604000"}, {-80, 150}},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        const Page p = get(QStringLiteral("%"), 0, row.sort, false, row.wp, row.bj, row.only);
        // The whole list is compared, so an account without a balance that slipped through would
        // fail the case.
        EXPECT_EQ(p.brs, row.brs);
        EXPECT_EQ(p.saldo, row.saldo);
    }
    // Without a balance option the column stays 0.
    EXPECT_EQ(get(QStringLiteral("604000"), 1).saldo, QList<double>{0});
}

TEST_F(StandinLedgerTest, BalancesAreInTheDossierCurrency)
{
    // A purchase of 100.00 in a currency at 1.08, and one in euro whose base amounts are kept.
    book(QStringLiteral("604000"), 100, 0, 2);
    // volgnr is still the number of the first document here. The update must run before the next
    // book(), which moves it on.
    QSqlQuery q(db());
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE doc_headers SET munt = 'USD', koers = 1.08 WHERE dossierid = 1 AND volgnr = %1")
                           .arg(volgnr)));
    book(QStringLiteral("604000"), 40, 0, 2);
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE doc_lines SET dbbasis = 40 WHERE dossierid = 1 AND volgnr = %1").arg(volgnr)));
    const Page p = get(QStringLiteral("604000"), 1, 0, false, false, true);
    ASSERT_TRUE(p.ok);
    // The amount is multiplied by the rate, 100 * 1.08 = 108, and the 40 in euro is added as it
    // is.
    EXPECT_EQ(p.saldo, QList<double>{148});
}

TEST_F(StandinLedgerTest, WritesKeepTheChartSound)
{
    auto ok = [](const std::unique_ptr<TResult> &r) { return r && r->IsSuccess; };
    // The account is a temporary that lives until the end of the return statement, so the pointer
    // stays valid for the whole call.
    EXPECT_TRUE(ok(call([](auto &p) { return p.B_AR_Insert(account(QStringLiteral("650100"), QStringLiteral("Nieuw")).get()); })));
    // Three refusals follow: a number already in the chart, one with five digits, and one with a
    // letter in it.
    EXPECT_FALSE(ok(call([](auto &p) { return p.B_AR_Insert(account(QStringLiteral("650100"), QStringLiteral("Dubbel")).get()); })));
    EXPECT_FALSE(ok(call([](auto &p) { return p.B_AR_Insert(account(QStringLiteral("65010"), QStringLiteral("Kort")).get()); })));
    EXPECT_FALSE(ok(call([](auto &p) { return p.B_AR_Insert(account(QStringLiteral("65A100"), QStringLiteral("Letter")).get()); })));
    auto changed = account(QStringLiteral("650100"), QStringLiteral("Gewijzigd"));
    changed->BtwCa = QStringLiteral("A81");
    changed->FBManueel = 12.5;
    EXPECT_TRUE(ok(call([&](auto &p) { return p.B_AR_Update(changed.get()); })));
    // The columns are joined with a bar, so one string proves all three changes at once.
    EXPECT_EQ(column(QStringLiteral("SELECT oms || '|' || btwca || '|' || fbmanueel FROM bjar WHERE dossierid = 1 AND "
                                    "brs = '650100'")),
              QStringList{"Gewijzigd|A81|12.5"});
    // Updating an account that is not in the chart is refused and does not create it.
    EXPECT_FALSE(ok(call([](auto &p) { return p.B_AR_Update(account(QStringLiteral("650199"), QStringLiteral("X")).get()); })));

    // The copy gets its own description but inherits the rest: A81 was set on 650100 just above. A
    // number already in use is refused as target.
    EXPECT_TRUE(ok(call([](auto &p) { return p.B_AR_Copy(QStringLiteral("650100"), QStringLiteral("650200"), QStringLiteral("Kopie")); })));
    EXPECT_EQ(column(QStringLiteral("SELECT oms || '|' || btwca FROM bjar WHERE dossierid = 1 AND brs = '650200'")),
              QStringList{"Kopie|A81"});
    EXPECT_FALSE(ok(call([](auto &p) { return p.B_AR_Copy(QStringLiteral("650100"), QStringLiteral("400000"), QStringLiteral("Bezet")); })));

    // Booked and centralisation accounts stay, answered with xErr; a free one goes.
    book(QStringLiteral("650200"), 10, 0);
    for (const char *kept : {"650200", "451000"}) {
        SCOPED_TRACE(kept);
        auto r = call([kept](auto &p) { return p.B_AR_Delete(QLatin1String(kept)); });
        // The call itself succeeds even though nothing is deleted. A caller has to look at xErr to
        // learn that the account was kept, and at ExtMss for the reason.
        ASSERT_TRUE(ok(r));
        EXPECT_EQ(r->xErr, 1);
        EXPECT_FALSE(r->ExtMss.isEmpty());
        EXPECT_EQ(column(QStringLiteral("SELECT brs FROM bjar WHERE dossierid = 1 AND bjnr = 1 AND brs = ?"), {QLatin1String(kept)}).size(), 1);
    }
    auto gone = call([](auto &p) { return p.B_AR_Delete(QStringLiteral("650100")); });
    ASSERT_TRUE(ok(gone));
    EXPECT_LE(gone->xErr, 0);
    EXPECT_TRUE(column(QStringLiteral("SELECT brs FROM bjar WHERE brs = '650100'")).isEmpty());
    // The other dossier's chart is untouched.
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM bjar WHERE dossierid = 2 AND brs = '451000'")), QStringList{"1"});
}

TEST_F(StandinLedgerTest, AViewerChangesNothing)
{
    loginAs(QStringLiteral("kijker"));
    EXPECT_TRUE(get(QStringLiteral("%"), 0).ok); // reading is allowed
    // Each entry tries a different write, so the rights check is proved per server method and not
    // just once.
    const std::function<std::unique_ptr<TResult>(TKSBServerMethodsClient &)> writes[] = {
        [](auto &p) { return p.B_AR_Insert(account(QStringLiteral("650100"), QStringLiteral("Nieuw")).get()); },
        [](auto &p) { return p.B_AR_Update(account(QStringLiteral("570000"), QStringLiteral("Weg")).get()); },
        [](auto &p) { return p.B_AR_Copy(QStringLiteral("570000"), QStringLiteral("570100"), QStringLiteral("Kopie")); },
        [](auto &p) { return p.B_AR_Delete(QStringLiteral("570000")); },
        [](auto &p) { return p.B_HOEV_Insert(QStringLiteral("612000"), QStringLiteral("STUK"), QStringLiteral("0")); },
        [](auto &p) { return p.B_HOEV_Delete(QStringLiteral("612000"), QStringLiteral("KM")); },
        [](auto &p) { return p.B_SilverFinSync(); },
    };
    for (const auto &write : writes) {
        auto r = call(write);
        ASSERT_TRUE(r);
        // Refusal for lack of rights comes as a failed result with a message, unlike the kept
        // accounts of B_AR_Delete, which answer with success and xErr 1.
        EXPECT_FALSE(r->IsSuccess);
        EXPECT_EQ(r->ExtMss, QStringLiteral("U heeft onvoldoende rechten voor deze actie."));
    }
    // The account is still called "Kas", so neither the update nor the delete got through.
    EXPECT_EQ(column(QStringLiteral("SELECT oms FROM bjar WHERE dossierid = 1 AND bjnr = 1 AND brs = '570000'")), QStringList{"Kas"});
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM bjhoev WHERE brs = '612000' AND dossierid = 1")), QStringList{"2"});
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM silverfin_syncs")), QStringList{"0"});
}

TEST_F(StandinLedgerTest, AClosedYearsChartStaysAsItWas)
{
    // The year has no documents: it closes without a transfer and stays open in the session.
    auto closed = call([](auto &p) { return p.B_BJ_Afsluiten(1, false, -1, 0); });
    ASSERT_TRUE(closed && closed->IsSuccess);
    // The user here may write, so it is the closed year that has to stop these calls; the message
    // expected below tells the two refusals apart.
    const std::function<std::unique_ptr<TResult>(TKSBServerMethodsClient &)> writes[] = {
        [](auto &p) { return p.B_AR_Insert(account(QStringLiteral("650100"), QStringLiteral("Nieuw")).get()); },
        [](auto &p) { return p.B_AR_Update(account(QStringLiteral("570000"), QStringLiteral("Weg")).get()); },
        [](auto &p) { return p.B_AR_Copy(QStringLiteral("570000"), QStringLiteral("570100"), QStringLiteral("Kopie")); },
        [](auto &p) { return p.B_AR_Delete(QStringLiteral("609000")); },
        [](auto &p) { return p.B_HOEV_Insert(QStringLiteral("612000"), QStringLiteral("STUK"), QStringLiteral("0")); },
        [](auto &p) { return p.B_HOEV_Update(QStringLiteral("612000"), QStringLiteral("KM"), QStringLiteral("#,##0")); },
        [](auto &p) { return p.B_HOEV_Delete(QStringLiteral("612000"), QStringLiteral("KM")); },
    };
    const QString chart = QStringLiteral("SELECT brs || '|' || oms FROM bjar WHERE dossierid = 1 AND bjnr = 1 ORDER BY brs");
    const QString units = QStringLiteral("SELECT hoev || '=' || dformaat FROM bjhoev WHERE dossierid = 1 ORDER BY brs, hoev");
    // Both lists are taken after closing and before the first write, and compared once all writes
    // were tried, so a change by any one of them shows up.
    const QStringList chartBefore = column(chart), unitsBefore = column(units);
    for (const auto &write : writes) {
        auto r = call(write);
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->IsSuccess);
        EXPECT_EQ(r->ExtMss, QStringLiteral("Dit boekjaar is afgesloten, er kan niet meer in gewijzigd worden."));
    }
    EXPECT_EQ(column(chart), chartBefore);
    EXPECT_EQ(column(units), unitsBefore);
}

TEST_F(StandinLedgerTest, UnitsOncePerAccountAndSyncIsRecorded)
{
    auto ok = [](const std::unique_ptr<TResult> &r) { return r && r->IsSuccess; };
    EXPECT_TRUE(ok(call([](auto &p) { return p.B_HOEV_Insert(QStringLiteral("612000"), QStringLiteral("STUK"), QStringLiteral("0")); })));
    // Refused are a unit the account already has, a unit of blanks only, and a unit for an account
    // that is not in the chart.
    EXPECT_FALSE(ok(call([](auto &p) { return p.B_HOEV_Insert(QStringLiteral("612000"), QStringLiteral("STUK"), QStringLiteral("0")); })));
    EXPECT_FALSE(ok(call([](auto &p) { return p.B_HOEV_Insert(QStringLiteral("612000"), QStringLiteral("  "), QStringLiteral("0")); })));
    EXPECT_FALSE(ok(call([](auto &p) { return p.B_HOEV_Insert(QStringLiteral("999999"), QStringLiteral("KG"), QStringLiteral("0")); })));
    EXPECT_TRUE(ok(call([](auto &p) { return p.B_HOEV_Update(QStringLiteral("612000"), QStringLiteral("STUK"), QStringLiteral("#,##0")); })));
    EXPECT_TRUE(ok(call([](auto &p) { return p.B_HOEV_Delete(QStringLiteral("612000"), QStringLiteral("KM")); })));
    // STUK was added and given a new format, KM was removed, and LITER was left alone, which
    // leaves these two.
    EXPECT_EQ(column(QStringLiteral("SELECT hoev || '=' || dformaat FROM bjhoev WHERE dossierid = 1 AND brs = '612000' "
                                    "ORDER BY hoev")),
              (QStringList{"LITER=#,##0.00", "STUK=#,##0"}));
    EXPECT_TRUE(ok(call([](auto &p) { return p.B_SilverFinSync(); })));
    // The sync is recorded under the user who is logged in.
    EXPECT_EQ(column(QStringLiteral("SELECT gebruiker FROM silverfin_syncs WHERE dossierid = 1")), QStringList{"demo"});
}

TEST_F(StandinLedgerTest, CentralisationRowsMustNameAccountsOfTheChart)
{
    // Each use asks the server again, so the same two lambdas serve before and after the chart is
    // damaged.
    auto check = [this] { return call([](auto &p) { return p.B_BJ_CheckCentralisatieRekeningen(1); }); };
    auto open = [this] { return call([](auto &p) { return p.B_BJ_Openen(1); }); };
    ASSERT_TRUE(check() && check()->IsSuccess);
    // A sound chart opens with xErr 0. The damaged ones below give 1, the value to test when
    // opening a year.
    EXPECT_EQ(open()->xErr, 0);
    const struct {
        const char *name, *sql;
    } breaks[] = {
        {"row 71 empty", "UPDATE bjpm1 SET par1 = '' WHERE dossierid = 1 AND bjnr = 1 AND nr = 71"},
        {"row 44 names no account", "UPDATE bjpm1 SET par1 = '123456' WHERE dossierid = 1 AND bjnr = 1 AND nr = 44"},
        {"row 21 missing", "DELETE FROM bjpm1 WHERE dossierid = 1 AND bjnr = 1 AND nr = 21"},
    };
    // The damage adds up, as no row is restored between the rounds.
    for (const auto &b : breaks) {
        SCOPED_TRACE(b.name);
        QSqlQuery q(db());
        ASSERT_TRUE(q.exec(QLatin1String(b.sql)));
        auto r = check();
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->IsSuccess);
        EXPECT_EQ(open()->xErr, 1);
    }
    // By now rows 71, 44 and 21 are all broken. The message names them in numeric order and not in
    // the order they were broken, so "21, 44" stand side by side.
    EXPECT_TRUE(check()->ExtMss.contains(QStringLiteral("21, 44")));
}
