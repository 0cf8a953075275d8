// The writes on fiscal years through the proxy: adding with the previous year's tables,
// the date rules, deleting, the check and the closing with the balance carried over, the
// provisional transfer, reopening, and who may do what.
#include "DateTime.h"
#include "DocumentServer.h"
#include "MemTable.h"
#include "TFDJSONDataSets.h"

#include <gtest/gtest.h>
#include <QDate>

using ksb::rtl::dateToDateTime;

namespace {

// Fixture for the fiscal year calls. In the demo, year 1 is the open year, running with the
// current calendar year, and year 2 is the closed one before it. Tests add the following year, act
// on it through the proxy, and read the outcome from the tables.
class FiscalYears : public DocumentServer {
protected:
    // Gives the first column of the first row. The query runs inside the EXPECT, so removing that
    // line would leave nothing to read. A statement without rows fails the test but does not stop
    // it.
    QVariant value(const QString &select)
    {
        QSqlQuery q(server->storage().db());
        EXPECT_TRUE(q.exec(select) && q.next()) << select.toStdString();
        return q.value(0);
    }
    // Changes the level of the user the proxy calls run as; the next call is already judged by it.
    // The tests use 1 for a viewer, 2 for a user and 4 for a system administrator.
    void setLevel(int level)
    {
        sql(QStringLiteral("UPDATE users SET level = %1 WHERE loginname = 'demo'").arg(level));
    }
    // Adds the whole calendar year after the open one, with both marks and transfer mode 0, which
    // copies the previous year's tables. Returns the number the service gave the year, for use as
    // the target of a closing or transfer.
    int addNextYear()
    {
        auto r = proxy().B_BJ_Insert(QString::number(year + 1),
            QStringLiteral("BOEKJAAR %1").arg(year + 1), dateToDateTime(QDate(year + 1, 1, 1)),
            dateToDateTime(QDate(year + 1, 12, 31)), true, true, 0);
        EXPECT_TRUE(r->IsSuccess) << r->ExtMss.toStdString();
        return int(r->DPar1);
    }
    // The opening entry's lines in a year's journal: account -> debit minus credit.
    std::map<QString, double> entry(int bj, const QString &journal)
    {
        QSqlQuery q(server->storage().db());
        q.exec(QStringLiteral(
            "SELECT brs, db - cr FROM doc_lines WHERE dossierid = 1 AND bjnr = %1 AND dagb = '%2'")
                   .arg(bj)
                   .arg(journal));
        std::map<QString, double> lines;
        // Several lines on one account are added together, so the map holds one balance per
        // account; a credit balance is negative. A journal without lines gives an empty map.
        while (q.next())
            lines[q.value(0).toString()] += q.value(1).toDouble();
        return lines;
    }

    // Every date in the tests is derived from this, because the demo's open year moves along with
    // the calendar.
    const int year = QDate::currentDate().year();
};

TEST_F(FiscalYears, AddTakesOverThePreviousYearAndMarksItAsAsked)
{
    const int nr = addNextYear();
    EXPECT_EQ(nr, 3); // after the open year and the demo's closed previous year
    EXPECT_EQ(
        value(QStringLiteral("SELECT COUNT(*) FROM dagboeken WHERE dossierid = 1 AND bjnr = %1")
                  .arg(nr)),
        value(QStringLiteral("SELECT COUNT(*) FROM dagboeken WHERE dossierid = 1 AND bjnr = 1")));
    // The VAT codes are kept per fiscal year too; a year without them could not book VAT, so they
    // must have come along with the journals.
    EXPECT_GT(
        value(
            QStringLiteral("SELECT COUNT(*) FROM bjbtwc WHERE dossierid = 1 AND bjnr = %1").arg(nr))
            .toInt(),
        0);
    // The two marks live in the parameter table ksbpm1, in rows 19 and 4, and both must now hold
    // the new year's number.
    EXPECT_EQ(
        value(QStringLiteral("SELECT getal1 FROM ksbpm1 WHERE dossierid = 1 AND nr = 19")).toInt(),
        nr);
    EXPECT_EQ(
        value(QStringLiteral("SELECT getal2 FROM ksbpm1 WHERE dossierid = 1 AND nr = 4")).toInt(),
        nr);

    // Transfer mode 1 takes nothing over; the marks stay where they are when not asked.
    auto manual = proxy().B_BJ_Insert(QStringLiteral("X"), QStringLiteral("Manueel"),
        dateToDateTime(QDate(year + 2, 1, 1)), dateToDateTime(QDate(year + 2, 6, 30)), false, false,
        1);
    ASSERT_TRUE(manual->IsSuccess);
    // Mode 1 copies no journals, so the count for this year is 0 where the year added first has as
    // many as year 1.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM dagboeken WHERE bjnr = %1")
                        .arg(int(manual->DPar1)))
                  .toInt(),
        0);
    // Still the year added first: the call with both flags false must not move the mark to the
    // newest year.
    EXPECT_EQ(
        value(QStringLiteral("SELECT getal1 FROM ksbpm1 WHERE dossierid = 1 AND nr = 19")).toInt(),
        nr);
}

TEST_F(FiscalYears, DatesThatOverlapOrLeaveDocumentsOutsideAreRefused)
{
    const double jan1 = dateToDateTime(QDate(year, 1, 1)),
                 dec31 = dateToDateTime(QDate(year, 12, 31));
    // mid cuts the open year in half and next lies three months past its end. Together they give a
    // date inside and a date outside the year for the cases below.
    const double mid = dateToDateTime(QDate(year, 6, 30)),
                 next = dateToDateTime(QDate(year + 1, 3, 31));
    // Puts a document on 15 July, after mid and before the end of the year. Ending the year on 30
    // June therefore leaves a document outside, on whatever day the test runs.
    sql(QStringLiteral(
        "INSERT INTO doc_headers (dossierid, bjnr, soortdoc, dagb, volgnr, status, bdatum) VALUES "
        "(1, 1, 'D', 'DIV', 900, 0, %1)")
            .arg(dateToDateTime(QDate(year, 7, 15))));
    // One row per refused call. The text is a fragment the message must contain, so a call that is
    // refused for another reason than the one named still fails the test.
    const struct {
        const char *name;
        std::function<std::unique_ptr<TResult>(TKSBServerMethodsClient &)> call;
        const char *text;
    } cases[] = {
        { "add over the open year",
            [&](auto &p) { return p.B_BJ_Insert("X", "X", mid, next, false, false, 0); },
            "overlapt" },
        { "add ending before it starts",
            [&](auto &p) { return p.B_BJ_Insert("X", "X", next, next, false, false, 0); },
            "begindatum" },
        { "add without a description",
            [&](auto &p) { return p.B_BJ_Insert("X", " ", next, next + 30, false, false, 0); },
            "omschrijving" },
        { "change leaving documents out",
            [&](auto &p) { return p.B_BJ_Update(1, "X", "X", jan1, mid); }, "documenten" },
        { "shorten before the documents",
            [&](auto &p) { return p.B_BJ_VerkortenVerlengen(1, "K", mid); }, "documenten" },
        { "shorten to a later date",
            [&](auto &p) { return p.B_BJ_VerkortenVerlengen(1, "K", next); }, "binnen" },
        { "extend to an earlier date",
            [&](auto &p) { return p.B_BJ_VerkortenVerlengen(1, "L", mid); }, "na het einde" },
        { "an unknown action", [&](auto &p) { return p.B_BJ_VerkortenVerlengen(1, "X", next); },
            "Onbekende" },
        { "change a closed year",
            [&](auto &p) { return p.B_BJ_Update(2, "X", "X", jan1 - 365, jan1 - 1); },
            "afgesloten" },
        { "delete a year with documents", [&](auto &p) { return p.B_BJ_Delete(1); }, "documenten" },
        { "delete a closed year", [&](auto &p) { return p.B_BJ_Delete(2); }, "afgesloten" },
    };
    for (const auto &tc : cases) {
        // The proxy is kept in a variable because the calls take it by non-const reference, which
        // cannot bind to a temporary.
        TKSBServerMethodsClient p = proxy();
        auto r = tc.call(p);
        EXPECT_FALSE(r->IsSuccess) << tc.name;
        EXPECT_TRUE(r->ExtMss.contains(QLatin1String(tc.text)))
            << tc.name << ": " << r->ExtMss.toStdString();
    }
    // After all the refused calls the end date must still be 31 December: a refusal may not leave
    // half a change behind.
    EXPECT_EQ(value(QStringLiteral("SELECT tot FROM boekjaren WHERE dossierid = 1 AND nr = 1"))
                  .toDouble(),
        dec31);

    // Extending runs into the next year once there is one; extending before it passes.
    const int added = addNextYear();
    EXPECT_FALSE(proxy().B_BJ_VerkortenVerlengen(1, QStringLiteral("L"), next)->IsSuccess);
    // Moves the start of the added year to 1 April, the day after next; dates are day numbers, so
    // adding 1 gives the following day. The same extension to 31 March, refused a moment ago, now
    // fits.
    sql(QStringLiteral("UPDATE boekjaren SET van = %1 WHERE nr = %2").arg(next + 1).arg(added));
    EXPECT_TRUE(proxy().B_BJ_VerkortenVerlengen(1, QStringLiteral("L"), next)->IsSuccess);
    // The added year is open and has no documents, so it may go, and its copied journals must go
    // with it.
    EXPECT_TRUE(proxy().B_BJ_Delete(added)->IsSuccess);
    EXPECT_EQ(
        value(QStringLiteral("SELECT COUNT(*) FROM dagboeken WHERE bjnr = %1").arg(added)).toInt(),
        0);
}

TEST_F(FiscalYears, CheckFailsOnUnbookedDocumentsThenClosingCarriesTheBalanceOver)
{
    const int target = addNextYear();
    const double opening = dateToDateTime(QDate(year + 1, 1, 1));
    // The -1 means that no target year is named. The check still succeeds as a call; what stands
    // in the way of closing is in the counters.
    auto check = proxy().B_BJ_ControleAfsluiten(1, true, -1);
    ASSERT_TRUE(check->IsSuccess);
    EXPECT_GT(check->xErr, 0); // the demo year has new and provisional documents
    EXPECT_EQ(check->xCrErr, 1); // and no target year was named
    EXPECT_TRUE(check->ExtMss.contains(QLatin1String("voorlopig"))) << check->ExtMss.toStdString();
    // Naming the target takes away only the critical finding. The unbooked documents still block
    // the closing, so the caller cannot skip the check.
    EXPECT_FALSE(proxy().B_BJ_Afsluiten(1, true, target, opening)->IsSuccess);

    // Everything booked definitively, the check passes and the closing books the entry.
    sql(QStringLiteral("UPDATE doc_headers SET status = 2 WHERE dossierid = 1 AND bjnr = 1"));
    // Replaces the demo's lines with four known ones so that the result can be worked out: income
    // 1000 on 700000 minus cost 300 on 611000 gives a profit of 700.
    sql(QStringLiteral("DELETE FROM doc_lines WHERE dossierid = 1 AND bjnr = 1"));
    sql(QStringLiteral("INSERT INTO doc_lines (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, "
                       "brs, db, cr) VALUES "
                       "(1, 1, 'F', 'BANK', 1, 1, '550000', 1000, 0), (1, 1, 'F', 'BANK', 1, 2, "
                       "'700000', 0, 1000), "
                       "(1, 1, 'A', 'AANK', 1, 1, '611000', 300, 0), (1, 1, 'A', 'AANK', 1, 2, "
                       "'440000', 0, 300)"));
    check = proxy().B_BJ_ControleAfsluiten(1, true, target);
    EXPECT_EQ(check->xErr + check->xCrErr, 0) << check->ExtMss.toStdString();
    // One day earlier is 31 December of the year being closed. The refusal must also leave that
    // year open, or the next call would fail.
    EXPECT_FALSE(proxy()
                     .B_BJ_Afsluiten(1, true, target, opening - 1)
                     ->IsSuccess); // a date outside the target
    auto closed = proxy().B_BJ_Afsluiten(1, true, target, opening);
    ASSERT_TRUE(closed->IsSuccess) << closed->ExtMss.toStdString();
    // The carried result is reported as a warning, which does not make the closing fail.
    EXPECT_EQ(closed->xWarn, 1); // the year's result of 700 was carried over
    // The balance accounts keep their balances and the profit goes to 140000 as a credit: 1000 -
    // 300 - 700 = 0. Comparing the whole map also proves that 700000 and 611000 were not carried
    // over.
    EXPECT_EQ(entry(target, QStringLiteral("*OPEN*")),
        (std::map<QString, double> { { QStringLiteral("140000"), -700 },
            { QStringLiteral("440000"), -300 }, { QStringLiteral("550000"), 1000 } }));
    EXPECT_EQ(
        value(QStringLiteral("SELECT afgesloten FROM boekjaren WHERE nr = 1 AND dossierid = 1"))
            .toString(),
        QStringLiteral("J"));
    // Never twice, and nothing more is written in the closed year.
    auto again = proxy().B_BJ_Afsluiten(1, true, target, opening);
    EXPECT_FALSE(again->IsSuccess);
    EXPECT_TRUE(again->ExtMss.contains(QLatin1String("reeds afgesloten")));
    // A closed year cannot be the source of a provisional transfer either.
    EXPECT_FALSE(proxy().B_BJ_TijdOverdracht(1, target, opening)->IsSuccess);

    // Reopening: a system administrator's only.
    EXPECT_FALSE(proxy().B_BJ_TerugOpenen(1)->IsSuccess);
    // The refusal before this line was about the level alone: the same call on the same closed
    // year passes at level 4.
    setLevel(4);
    EXPECT_TRUE(proxy().B_BJ_TerugOpenen(1)->IsSuccess);
    EXPECT_FALSE(proxy().B_BJ_TerugOpenen(1)->IsSuccess); // no longer closed
}

TEST_F(FiscalYears, ProvisionalTransferIsBookedReplacedAndRemoved)
{
    const int target = addNextYear();
    const double datum = dateToDateTime(QDate(year + 1, 1, 1));
    EXPECT_FALSE(
        proxy().B_BJ_TijdOverdracht(1, 2, datum)->IsSuccess); // into a closed, earlier year
    EXPECT_FALSE(proxy().B_BJ_TijdOverdrachtDelete(1)->IsSuccess); // nothing to remove yet
    // Runs twice on purpose. The second transfer must replace the first, which the count of one
    // *TEMP* document below confirms. Unlike the closing, it accepts the demo's unbooked
    // documents.
    for (int run = 0; run < 2; ++run) {
        auto r = proxy().B_BJ_TijdOverdracht(1, target, datum);
        ASSERT_TRUE(r->IsSuccess) << r->ExtMss.toStdString();
    }
    EXPECT_EQ(
        value(QStringLiteral("SELECT COUNT(*) FROM doc_headers WHERE bjnr = %1 AND dagb = '*TEMP*'")
                  .arg(target))
            .toInt(),
        1);
    double sum = 0;
    for (const auto &[brs, saldo] : entry(target, QStringLiteral("*TEMP*")))
        sum += saldo;
    // Balances are debit minus credit, so a balanced entry sums to 0. Half a cent is allowed for
    // the rounding of doubles.
    EXPECT_NEAR(sum, 0, 0.005); // the entry balances
    // The removal is given the source year, not the target; the entry disappears from the target's
    // *TEMP* journal.
    EXPECT_TRUE(proxy().B_BJ_TijdOverdrachtDelete(1)->IsSuccess);
    EXPECT_TRUE(entry(target, QStringLiteral("*TEMP*")).empty());
}

TEST_F(FiscalYears, LevelsDecideWhoWrites)
{
    setLevel(1); // a viewer adds nothing
    EXPECT_FALSE(proxy()
                     .B_BJ_Insert(QStringLiteral("X"), QStringLiteral("X"),
                         dateToDateTime(QDate(year + 1, 1, 1)),
                         dateToDateTime(QDate(year + 1, 12, 31)), false, false, 0)
                     ->IsSuccess);
    setLevel(2); // a user adds, but changes nothing else
    const int nr = addNextYear();
    EXPECT_GT(nr, 0);
    // Not even the year this user has just added may be deleted at level 2.
    EXPECT_FALSE(proxy().B_BJ_Delete(nr)->IsSuccess);
    // The check before closing changes nothing here, yet it needs more than level 2 as well.
    EXPECT_FALSE(proxy().B_BJ_ControleAfsluiten(1, false, -1)->IsSuccess);
    // The demo's two years and the one added: the viewer's attempt created nothing and the refused
    // delete removed nothing.
    EXPECT_EQ(
        value(QStringLiteral("SELECT COUNT(*) FROM boekjaren WHERE dossierid = 1")).toInt(), 3);
}

} // namespace
