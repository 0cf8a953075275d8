// The client listing and the IC listing on the stand-in: sorted reads, line writes that
// stop at status 2 while the header still changes, duplicates found by their Belgian
// number and merged, the IC check's counters and stream, number corrections, the
// pre-checks and a viewer who writes nothing.
#include "DemoStandin.h"
#include "DossierTables.h"
#include "Documents.h"
#include "Relations.h"
#include "StandinServer.h"
#include "VatListings.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DateTime.h"
#include "KSB500Objects.h"
#include "MemTable.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace ksb::datasnap;
using ksb::standin::StandinServer;

namespace {

// Each test gets the relations, dossier tables and documents, with the listing examples on top.
// Those examples give last year's client listing seven lines and IC listing 1 six lines, the
// counts from which the tests start.
class VatListings : public DemoStandinTest {
protected:
    void install(StandinServer &s) override
    {
        ksb::standin::installRelations(s);
        ksb::standin::installDossierTables(s);
        ksb::standin::installDocuments(s);
        // The examples go in last, within one write transaction, after the installers have
        // prepared the storage.
        s.storage().writeTransaction([](QSqlDatabase db) { ksb::standin::addListingExamples(db); });
    }

    // Takes complete SQL without bound values, so callers insert their numbers with arg(). No row
    // and a NULL both give an empty string, and a failing statement is reported without ending the
    // test.
    QString scalar(const QString &sql)
    {
        QSqlQuery q(server->storage().db());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        return q.next() ? q.value(0).toString() : QString();
    }
    // The client listing's lines as "klnr btwnr omzet manmod".
    QStringList lines(int sort = 0, bool changedFirst = false, double *turnover = nullptr, bool *nihil = nullptr)
    {
        double t = 0;
        bool farmer = false, n = false;
        std::unique_ptr<TResult> r;
        auto sets = proxy().B_BTWLD_Select(year, QStringLiteral("K"), sort, changedFirst, t, farmer, n, r);
        EXPECT_TRUE(r && r->IsSuccess) << (r ? r->ExtMss.toStdString() : "");
        if (turnover)
            *turnover = t;
        if (nihil)
            *nihil = n;
        QStringList out;
        auto *ds = sets ? sets->GetDataSet(QStringLiteral("BTWLD")) : nullptr;
        // The relation number is cut to its first six characters, so "000001/000" shows as
        // "000001". QString::number keeps six significant digits: 640.004 would appear in full, so
        // a printed 640 proves rounding, but 12345.67 would appear as 12345.7.
        for (ds->First(); ds && !ds->Eof(); ds->Next())
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(ds->FieldByName(QStringLiteral("KLNR")).AsString().left(6),
                            ds->FieldByName(QStringLiteral("BTWNR")).AsString(),
                            QString::number(ds->FieldByName(QStringLiteral("OMZET")).AsFloat()),
                            ds->FieldByName(QStringLiteral("MANMOD")).AsString());
        return out;
    }
    // Reads IC listing 1 only. An empty sel selects all lines; otherwise it is a pattern with % as
    // wildcard, and kind chooses what it is matched against.
    QStringList icLines(int sort, int kind, const QString &sel)
    {
        std::unique_ptr<TResult> r;
        auto sets = proxy().B_ICLD_Select(1, sort, kind, sel, r);
        EXPECT_TRUE(r && r->IsSuccess);
        QStringList out;
        auto *ds = sets ? sets->GetDataSet(QStringLiteral("ICLD")) : nullptr;
        for (ds->First(); ds && !ds->Eof(); ds->Next())
            out << ds->FieldByName(QStringLiteral("BTWNR")).AsString() + u' '
                       + ds->FieldByName(QStringLiteral("ICCODE")).AsString();
        return out;
    }
    void setLevel(int level) { scalar(QStringLiteral("UPDATE users SET level = %1 WHERE loginname = 'demo'").arg(level)); }

    // The example listing is that of last year, so year + 5 serves as a year without a listing.
    const int year = QDate::currentDate().year() - 1;
    const QString k = QStringLiteral("K");
};

TEST_F(VatListings, ClientLinesAreSortedAndChangedLinesComeFirst)
{
    const QStringList byNumber = lines(0);
    ASSERT_EQ(byNumber.size(), 7);
    EXPECT_TRUE(byNumber.first().startsWith(QStringLiteral("000001 BE0123.456.749 12500 N")));
    // Sorts 2 and 3 are each other's reverse: 000007 is last in the one and first in the other.
    const QStringList descending = lines(2);
    EXPECT_TRUE(descending.first().startsWith(QStringLiteral("000001"))) << descending.join(u'|').toStdString();
    EXPECT_TRUE(descending.last().startsWith(QStringLiteral("000007")));
    EXPECT_TRUE(lines(3).first().startsWith(QStringLiteral("000007")));

    // Changes the very line that sort 2 puts last, so its move to the top can only come from the
    // changedFirst flag. The change also sets manmod to J, and 640.004 is stored as 640.
    ASSERT_TRUE(proxy().B_BTWLD_Wijzig(year, k, QStringLiteral("000007/000"), QStringLiteral("BE0300.000.016"), 640.004,
                                      134.4)->IsSuccess);
    EXPECT_EQ(lines(2, true).first(), QStringLiteral("000007 BE0300.000.016 640 J")) << "changed first, in cents";
    // Without the flag the changed line gets no precedence and the plain order is back.
    EXPECT_EQ(lines(2, false).first().left(6), QStringLiteral("000001"));
}

TEST_F(VatListings, AddDeleteAndTheFrozenLines)
{
    ASSERT_TRUE(proxy().B_BTWLD_Insert(year, k, QStringLiteral("000009/000"), QStringLiteral("BE0412.345.614"), 99, 20.79)
                    ->IsSuccess);
    EXPECT_FALSE(proxy().B_BTWLD_Insert(year, k, QStringLiteral("000009/000"), QStringLiteral("BE0412.345.614"), 1, 1)
                     ->IsSuccess)
        << "a relation is in a listing once";
    EXPECT_FALSE(proxy().B_BTWLD_Insert(year, k, QStringLiteral("999999/000"), QString(), 1, 1)->IsSuccess)
        << "an unknown relation";
    // Seven example lines plus the one accepted insert; the two refused inserts may not have added
    // anything.
    EXPECT_EQ(lines(0).size(), 8);
    // The insert passes no name, so a filled naam shows that the call looked it up itself.
    EXPECT_FALSE(scalar(QStringLiteral("SELECT naam FROM btwld WHERE klnr = '000009/000'")).isEmpty());
    // This delete also prepares the frozen checks below: with 000009 gone, a later insert of it
    // cannot be refused as a duplicate.
    ASSERT_TRUE(proxy().B_BTWLD_Delete(year, k, QStringLiteral("000009/000"))->IsSuccess);
    EXPECT_FALSE(proxy().B_BTWLD_Delete(year, k, QStringLiteral("000009/000"))->IsSuccess);

    // From status 2 on the lines are frozen, the header is not.
    ASSERT_TRUE(proxy().B_BTWL_Update(year, k, 3, QStringLiteral("/tmp/listing.xml"))->IsSuccess);
    EXPECT_EQ(scalar(QStringLiteral("SELECT bestand FROM btwlh")), QStringLiteral("/tmp/listing.xml"));
    EXPECT_FALSE(proxy().B_BTWLD_Insert(year, k, QStringLiteral("000009/000"), QString(), 1, 1)->IsSuccess);
    EXPECT_FALSE(proxy().B_BTWLD_Wijzig(year, k, QStringLiteral("000001/000"), QString(), 1, 1)->IsSuccess);
    EXPECT_FALSE(proxy().B_BTWLD_Delete(year, k, QStringLiteral("000001/000"))->IsSuccess);
    // The header is changed while the status is 3, at which the three line calls above were
    // refused. It sets turnover 0 and the nihil flag, and the last text goes to opm.
    ASSERT_TRUE(proxy().B_BTWL_UpdateTurnover(year, k, 0, true, true, QStringLiteral("c"), QStringLiteral("o"))->IsSuccess);
    bool nihil = false;
    double turnover = -1;
    lines(0, false, &turnover, &nihil);
    EXPECT_TRUE(nihil);
    EXPECT_EQ(turnover, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT opm FROM btwlh")), QStringLiteral("o"));
    // A year without a listing is refused; the call does not create a header for it.
    EXPECT_FALSE(proxy().B_BTWL_UpdateTurnover(year + 5, k, 0, false, false, QString(), QString())->IsSuccess);
}

TEST_F(VatListings, DuplicatesByTheirBelgianNumberAreMerged)
{
    // 000005 holds the number without points; give 000002 the first one's in that form.
    ASSERT_TRUE(proxy().B_BTWLD_Wijzig(year, k, QStringLiteral("000002/000"), QStringLiteral("BE0123456749"), 8200, 1722)
                    ->IsSuccess);
    std::unique_ptr<TResult> r;
    auto sets = proxy().B_BTWLD_SelectDups(year, k, r);
    ASSERT_TRUE(r && r->IsSuccess);
    // The three are 000001 with points in its number and 000002 and 000005 without. Numbers are
    // compared without regard to the points, or the first would be missing here.
    EXPECT_EQ(sets->GetDataSet(QStringLiteral("BTWLD"))->RecordCount(), 3);
    // The last argument names the line that stays. The other two are folded into it, which gives
    // two affected rows, and the turnovers are added: 12500 + 8200 leaves 950 for 000005 in the
    // total of 21650. The line that stays is marked as changed.
    auto merged = proxy().B_BTWLD_MergeDups(year, k, QStringLiteral("BE0123.456.749"), QStringLiteral("BE0123.456.749"),
                                            QStringLiteral("000001/000"));
    ASSERT_TRUE(merged->IsSuccess) << merged->ExtMss.toStdString();
    EXPECT_EQ(merged->xRowsAffected, 2);
    EXPECT_EQ(lines(0).first(), QStringLiteral("000001 BE0123.456.749 21650 J"));
    // After the merge one line holds the number, so there is nothing left to report as a
    // duplicate.
    sets = proxy().B_BTWLD_SelectDups(year, k, r);
    EXPECT_EQ(sets->GetDataSet(QStringLiteral("BTWLD"))->RecordCount(), 0);
    EXPECT_FALSE(proxy().B_BTWLD_MergeDups(year, k, QStringLiteral("BE0123.456.749"), QString(),
                                           QStringLiteral("000007/000"))
                     ->IsSuccess)
        << "the line to keep must carry the number";

    // A listing that does not exist is a refusal, not an empty success.
    sets = proxy().B_BTWLD_SelectDups(year + 5, k, r);
    EXPECT_FALSE(r->IsSuccess);
}

TEST_F(VatListings, ViewerWritesNothing)
{
    setLevel(1);
    // The calls are wrapped in lambdas so that they run one by one in the loop below, after the
    // level has been lowered, and each failure is reported under its own name.
    const std::vector<std::pair<const char *, std::function<std::unique_ptr<TResult>()>>> writes = {
        {"insert", [&] { return proxy().B_BTWLD_Insert(year, k, QStringLiteral("000009/000"), QString(), 1, 1); }},
        {"change", [&] { return proxy().B_BTWLD_Wijzig(year, k, QStringLiteral("000001/000"), QString(), 1, 1); }},
        {"delete", [&] { return proxy().B_BTWLD_Delete(year, k, QStringLiteral("000001/000")); }},
        {"header", [&] { return proxy().B_BTWL_UpdateTurnover(year, k, 1, false, false, QString(), QString()); }},
        {"status", [&] { return proxy().B_BTWL_Update(year, k, 3, QString()); }},
        {"IC line", [&] { return proxy().B_ICLD_Delete(1, 1); }},
        {"IC comment", [&] { return proxy().B_ICLH_UpdateComment(1, QStringLiteral("x"), QString()); }},
        {"IC number", [&] { return proxy().B_ICLD_UpdateBTWNR(1, 6, QStringLiteral("DE811907980")); }},
        {"relation number", [&] { return proxy().D_ADR_UpdateBTWNr(k, QStringLiteral("000001/000"), QString()); }},
    };
    for (const auto &[name, call] : writes)
        EXPECT_FALSE(call()->IsSuccess) << name;
    EXPECT_EQ(lines(0).size(), 7) << "a viewer still reads";
    // Replies alone do not prove that nothing was written, so the line counts are compared with
    // those of the examples.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM icld")), QStringLiteral("6"));
}

TEST_F(VatListings, IcLinesSortSelectAndKeepTheirRules)
{
    // Sort 1 orders by amount, which puts a negative amount before all sales; sort 0 puts the
    // French number first instead.
    EXPECT_EQ(icLines(1, 1, QString()).first(), QStringLiteral("NL123456789B01 L")) << "amount ascending: the credit";
    EXPECT_EQ(icLines(0, 1, QString()).first(), QStringLiteral("FR40303265045 L"));
    EXPECT_EQ(icLines(1, 1, QStringLiteral("%Dekker%")).size(), 2);
    EXPECT_EQ(icLines(1, 1, QStringLiteral("x' OR 1=1 --")).size(), 0) << "the selection is bound";
    // Kind 0 matches the pattern against something other than kind 1, under which the name pattern
    // above found its two lines.
    EXPECT_EQ(icLines(1, 0, QStringLiteral("%26000311%")).size(), 1);

    // The zeros in kw and jaar mean that a line has no period of its own. A correction with code S
    // may name one: 5 is a month and 32 the second quarter, while 20 is neither and is refused.
    struct Case {
        const char *name, *btwnr, *code;
        double bedrag;
        int kw, jaar;
        bool ok;
    } cases[] = {
        {"foreign sale", "FR40303265045", "L", 10, 0, 0, true},
        {"Belgian number", "BE0123456749", "L", 10, 0, 0, false},
        {"unknown code", "FR40303265045", "X", 10, 0, 0, false},
        {"month correction", "FR40303265045", "S", -10, 5, 2023, true},
        {"quarter correction", "FR40303265045", "S", -10, 32, 2023, true},
        {"bad period", "FR40303265045", "S", -10, 20, 2023, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(proxy().B_ICLD_Insert(1, QString(), QLatin1String(c.btwnr), QLatin1String(c.code), c.bedrag, c.kw,
                                        c.jaar)
                      ->IsSuccess,
                  c.ok)
            << c.name;
    // The six example lines and the three accepted cases end at number 9, so the refused cases did
    // not use up a number or leave a line.
    EXPECT_EQ(scalar(QStringLiteral("SELECT MAX(nr) FROM icld")), QStringLiteral("9"));
    ASSERT_TRUE(proxy().B_ICLD_Update(1, 7, QString(), QStringLiteral("DE811907980"), QStringLiteral("S"), 55, 0, 0)
                    ->IsSuccess);
    EXPECT_EQ(scalar(QStringLiteral("SELECT btwnr || manmod FROM icld WHERE nr = 7")), QStringLiteral("DE811907980J"));
    ASSERT_TRUE(proxy().B_ICLD_Delete(1, 7)->IsSuccess);

    // Status 2 is the first at which lines are frozen, so the delete is tested at the limit
    // itself.
    ASSERT_TRUE(proxy().B_ICLH_Update(1, 2, QStringLiteral("/tmp/ic.xml"))->IsSuccess);
    EXPECT_FALSE(proxy().B_ICLD_Delete(1, 1)->IsSuccess) << "lines frozen from status 2";
    EXPECT_TRUE(proxy().B_ICLH_UpdateComment(1, QStringLiteral("Opmerking"), QStringLiteral("intern"))->IsSuccess)
        << "the header changes at any status";
    EXPECT_EQ(scalar(QStringLiteral("SELECT comment || '/' || opm FROM iclh")), QStringLiteral("Opmerking/intern"));
}

TEST_F(VatListings, IcCheckFindsWrongNumbersAndCorrectionsClearThem)
{
    // Returns the counters and loads the wrong lines into the caller's table. Each load replaces
    // the previous content, which lets the test use one table for all three checks.
    const auto check = [&](ksb::memtable::TFDMemTable &wrong) {
        std::unique_ptr<TResult> r;
        auto stream = proxy().B_ICL_Controle(1, r);
        EXPECT_TRUE(r && r->IsSuccess);
        EXPECT_TRUE(stream);
        if (stream)
            wrong.LoadFromStream(*stream);
        return r;
    };
    ksb::memtable::TFDMemTable wrong;
    auto r = check(wrong);
    EXPECT_EQ(r->xErr, 1);
    EXPECT_EQ(r->xCrErr, 0);
    ASSERT_EQ(wrong.RecordCount(), 1);
    EXPECT_EQ(wrong.FieldByName(QStringLiteral("btwnr")).AsString(), QStringLiteral("DE12345"));
    EXPECT_EQ(wrong.FieldByName(QStringLiteral("nr")).AsInteger(), 6);

    // Two lines with the wrong number, one without code.
    scalar(QStringLiteral("INSERT INTO icld (dossierid, volgnr, nr, naam1, btwnr, iccode, bedrag) VALUES "
                          "(1, 1, 7, 'Schmidt', 'DE12345', 'L', 10), (1, 1, 8, 'Zonder', 'DE811907980', '', 5)"));
    r = check(wrong);
    EXPECT_EQ(r->xErr, 2);
    EXPECT_EQ(r->xRowsAffected, 1);
    EXPECT_TRUE(r->Par1.contains(QStringLiteral("Zonder")));
    EXPECT_FALSE(proxy().B_ICLD_UpdateBTWNR(1, 6, QStringLiteral("BE0123456749"))->IsSuccess);
    ASSERT_TRUE(proxy().B_ICLD_UpdateBTWNR(1, 6, QStringLiteral("DE811907980"))->IsSuccess);
    auto all = proxy().B_ICLD_UpdateAllBTWNR(1, QStringLiteral("DE12345"), QStringLiteral("DE811907981"));
    ASSERT_TRUE(all->IsSuccess);
    EXPECT_EQ(all->xRowsAffected, 1);
    scalar(QStringLiteral("UPDATE icld SET iccode = 'S' WHERE nr = 8"));
    r = check(wrong);
    EXPECT_EQ(r->xErr + r->xCrErr, 0);
    EXPECT_EQ(wrong.RecordCount(), 0);

    // This changes the relation in dosadr, not a line of a listing. An unknown relation is a
    // failure and is not created.
    ASSERT_TRUE(proxy().D_ADR_UpdateBTWNr(k, QStringLiteral("000003/000"), QStringLiteral("DE811907980"))->IsSuccess);
    EXPECT_EQ(scalar(QStringLiteral("SELECT btwnr FROM dosadr WHERE kl = 'K' AND klnr = '000003/000'")),
              QStringLiteral("DE811907980"));
    EXPECT_FALSE(proxy().D_ADR_UpdateBTWNr(k, QStringLiteral("999999/000"), QStringLiteral("X"))->IsSuccess);
}

TEST_F(VatListings, PreChecksCountUnfinishedDocumentsAndTurnoverIsProposed)
{
    // Two provisional sales documents and a booked purchase of last year's March.
    const double march = ksb::rtl::dateToDateTime(QDate(year, 3, 10));
    // Clears the demo's documents first, so that the counts below come only from the rows added
    // here.
    scalar(QStringLiteral("DELETE FROM doc_headers"));
    scalar(QStringLiteral("INSERT INTO doc_headers (dossierid, bjnr, soortdoc, dagb, volgnr, status) VALUES "
                          "(1, 9, 'V', 'VK', 1, 0), (1, 9, 'V', 'VK', 2, 1), (1, 9, 'A', 'AK', 1, 2)"));
    // The headers above have no date, so the checks can place these documents in March only
    // through the dates of their lines.
    scalar(QStringLiteral("INSERT INTO doc_lines (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, datum) VALUES "
                          "(1, 9, 'V', 'VK', 1, 1, %1), (1, 9, 'V', 'VK', 2, 1, %1), (1, 9, 'A', 'AK', 1, 1, %1)")
               .arg(march));
    // The sales documents have status 0 and 1 and both count as unfinished; the purchase has
    // status 2 and does not.
    auto r = proxy().B_BTWL_Check(year, k, 250);
    ASSERT_TRUE(r && r->IsSuccess);
    EXPECT_EQ(r->xVERKerr, 2);
    EXPECT_EQ(r->xAANKerr, 0) << "a booked document is finished";
    EXPECT_FALSE(proxy().B_BTWL_Check(0, k, 250)->IsSuccess);
    // Both bounds are the same day and the documents are still found, while a period that starts
    // one day later finds none.
    auto ic = proxy().B_ICL_Check(march, march);
    EXPECT_EQ(ic->xVERKerr, 2) << "the last day counts whole";
    EXPECT_EQ(proxy().B_ICL_Check(march + 1, march + 30)->xVERKerr, 0);

    // Starts at -1, a value the call is not expected to give, so that a result left unset cannot
    // pass for a real one.
    double btw = -1, omzet = -1;
    // What the customer's booked sales of the year came to, from their VAT grids: an
    // invoice less a credit note.
    scalar(QStringLiteral("INSERT INTO doc_headers (dossierid, bjnr, soortdoc, dagb, volgnr, status, fc, klnr, bdatum) "
                          "VALUES (1, 9, 'V', 'VK', 3, 2, 'F', '000002/000', %1), (1, 9, 'V', 'VK', 4, 2, 'C', "
                          "'000002/000', %1)")
               .arg(march));
    // Grids 03 and 49 hold the bases of invoice and credit note, 54 and 64 their VAT. The customer
    // comes to 2250 − 250 = 2000 in turnover and 472.50 − 52.50 = 420 in VAT.
    scalar(QStringLiteral("INSERT INTO doc_grids (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, rooster, bdoc, bbasis) "
                          "VALUES (1, 9, 'V', 'VK', 3, 2, '03', 2250, 2250), (1, 9, 'V', 'VK', 3, 3, '54', 472.5, 472.5), "
                          "(1, 9, 'V', 'VK', 4, 2, '49', 250, 250), (1, 9, 'V', 'VK', 4, 3, '64', 52.5, 52.5)"));
    ASSERT_TRUE(proxy().B_GetOmzetBtw_Adres(k, QStringLiteral("000002/000"), year, btw, omzet)->IsSuccess);
    EXPECT_EQ(omzet, 2000);
    EXPECT_EQ(btw, 420);
    // Unlike the line calls, an unknown customer is not an error here: the call succeeds and must
    // overwrite the 2000 of the previous one with 0.
    ASSERT_TRUE(proxy().B_GetOmzetBtw_Adres(k, QStringLiteral("nobody"), year, btw, omzet)->IsSuccess);
    EXPECT_EQ(omzet, 0);
}

} // namespace
