// Consulting customer and supplier accounts through the proxies, on the demo dossier: the
// history by its selection, manual matching and its refusals, removing a matching, the
// comment of a line, open items with their days past due, the ageing lines and turnover.
#include "ApplicationServer.h"
#include "DemoStandin.h"
#include "StandinServer.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DOS500Objects.h"
#include "DateTime.h"
#include "KSB500Objects.h"
#include "MemTable.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"

#include <QBuffer>
#include <QDate>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ksb::datasnap;
using ksb::memtable::FieldType;
using ksb::memtable::TFDMemTable;

namespace {

const QString kHotel = QStringLiteral("000010/000");

// The helpers write and check rows directly in the server's database, while the calls under test
// go through the proxies. Setup and checks therefore don't depend on the rights of whoever is
// logged in.
class Consultations : public DemoStandinTest {
protected:
    void install(ksb::standin::StandinServer &s) override
    {
        ksb::standin::installApplicationServer(s, 0);
    }

    // Gives the first column of the first row. Without a row the QVariant is invalid, which reads
    // as an empty string or 0; codeOf relies on that for lines that aren't settled. Values bind to
    // the question marks in order.
    QVariant value(const QString &select, const QVariantList &values = {})
    {
        QSqlQuery q(server->storage().db());
        q.prepare(select);
        for (const QVariant &v : values)
            q.addBindValue(v);
        EXPECT_TRUE(q.exec()) << select.toStdString();
        return q.next() ? q.value(0) : QVariant();
    }
    // Dates are numbers of days with the time as fraction, so adding 0.75 means 18:00 that day.
    // Counting from today keeps the days past due the same whenever the tests run.
    double day(int offset) { return ksb::rtl::dateToDateTime(QDate::currentDate().addDays(offset)); }

    // A document of the test journal "TST" with one relation line and its counter line.
    int addDocument(const char *soortdoc, const QString &kl, const QString &klnr, double db, double cr, int status = 2,
                    double vdatum = -1)
    {
        // Static, so a number is handed out once per test run. With the journal fixed to TST, the
        // number alone is enough for the other helpers to find a document again.
        static int volgnr = 0;
        ++volgnr;
        QSqlQuery q(server->storage().db());
        q.prepare(QStringLiteral("INSERT INTO doc_headers (dossierid, bjnr, soortdoc, dagb, volgnr, status, doc, bdatum, "
                                 "fdatum, vdatum, fc) VALUES (1, 1, ?, 'TST', ?, ?, 'T', ?, ?, ?, 'F')"));
        // Document and booking date are five days back. A negative vdatum asks for that same day
        // as due date, which is why -1 can serve as default.
        for (const QVariant &v : QVariantList{QLatin1String(soortdoc), volgnr, status, day(-5), day(-5),
                                               vdatum < 0 ? day(-5) : vdatum})
            q.addBindValue(v);
        EXPECT_TRUE(q.exec());
        const QVariantList lines[] = {{1, "400000", kl, klnr, db, cr}, {2, "550000", "", "", cr, db}};
        for (const auto &l : lines) {
            q.prepare(QStringLiteral("INSERT INTO doc_lines (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, brs, "
                                     "kl, klnr, db, cr, dbbasis, crbasis) VALUES (1, 1, ?, 'TST', ?, ?, 0, ?, ?, ?, ?, ?, ?, ?)"));
            // Ten values for ten question marks: kind and number, the six of the line, then
            // l.mid(4), which repeats debit and credit for dbbasis and crbasis.
            for (const QVariant &v : QVariantList{QLatin1String(soortdoc), volgnr} + l + l.mid(4))
                q.addBindValue(v);
            EXPECT_TRUE(q.exec());
        }
        return volgnr;
    }

    // Starts from the widest selection for one customer: all four kinds, matched and open lines
    // alike. The callback then narrows it, so a test only states what it changes.
    std::unique_ptr<TFDMemTable> history(const QString &klnr, const std::function<void(THT1Sel &)> &set = {})
    {
        auto sel = makeRecord<THT1Sel>();
        sel->KL = QStringLiteral("K");
        sel->KLNR = klnr;
        sel->SoortDoc = QStringLiteral("AVFD");
        sel->Afp.clear();
        if (set)
            set(*sel);
        std::unique_ptr<TResult> r;
        auto sets = proxy().B_HT1_Get(sel.get(), r);
        // EXPECT and not ASSERT, because the ASSERT macros of GoogleTest return without a value
        // and can't be used in a function that returns one.
        EXPECT_TRUE(r && r->IsSuccess);
        auto *t = sets->GetDataSet(QStringLiteral("QRY"));
        // The rows are copied into a table of the caller's own, since the sets they came in are
        // local to this function.
        auto out = std::make_unique<TFDMemTable>();
        out->CopyDataSet(*t);
        return out;
    }

    // The relation lines of the test documents as the history window streams them.
    std::unique_ptr<TResult> match(const QList<int> &volgnrs, bool afpunten = true)
    {
        // The fields kl and klnr exist but stay unfilled. A row names its line by year, kind,
        // journal, number and line numbers, so the server has to take the relation from the stored
        // lines. An empty list sends a table without rows.
        TFDMemTable t;
        t.AddField(QStringLiteral("kl"), FieldType::String, 1);
        t.AddField(QStringLiteral("klnr"), FieldType::String, 10);
        for (const char *n : {"bjnr"})
            t.AddField(QLatin1String(n), FieldType::Integer, 0);
        t.AddField(QStringLiteral("soortdoc"), FieldType::String, 1);
        t.AddField(QStringLiteral("dagb"), FieldType::String, 6);
        for (const char *n : {"volgnr", "lynnr", "lynnr2"})
            t.AddField(QLatin1String(n), FieldType::Integer, 0);
        t.Open();
        for (int v : volgnrs) {
            t.Append();
            t.FieldByName("bjnr").SetAsInteger(1);
            // Callers only pass numbers, so the kind, which is part of the key, is looked up from
            // the header.
            t.FieldByName("soortdoc").SetAsString(value(QStringLiteral("SELECT soortdoc FROM doc_headers WHERE dagb = "
                                                                       "'TST' AND volgnr = ?"),
                                                        {v})
                                                      .toString());
            t.FieldByName("dagb").SetAsString(QStringLiteral("TST"));
            t.FieldByName("volgnr").SetAsInteger(v);
            t.FieldByName("lynnr").SetAsInteger(1);
            t.FieldByName("lynnr2").SetAsInteger(0);
            t.Post();
        }
        QBuffer stream;
        stream.open(QIODevice::ReadWrite);
        t.SaveToStream(stream, ksb::memtable::TFDStorageFormat::sfXML);
        // Writing leaves the position at the end of the buffer; without going back to the start
        // the server would read nothing.
        stream.seek(0);
        // With afpunten true the lines are settled against each other and must balance. With false
        // they are only joined in one item, which may stay open.
        return proxy().B_ManueelAfpunten(afpunten, &stream);
    }
    // A code on the line is not enough: without a row in afp_closed the result is empty. Lines
    // that are linked but not settled therefore count as open here.
    QString codeOf(int volgnr)
    {
        // The code of the relation line's item, when that item is settled.
        return value(QStringLiteral("SELECT l.afpcode FROM doc_lines l JOIN afp_closed x ON x.dossierid = l.dossierid AND "
                                    "x.brs = l.brs AND x.kl = l.kl AND x.klnr = l.klnr AND x.afpcode = l.afpcode "
                                    "WHERE l.dagb = 'TST' AND l.volgnr = ? AND l.lynnr = 1"),
                     {volgnr})
            .toString();
    }
};

TEST_F(Consultations, TheDemoHistoryHasMatchedPaymentsAndOpenInvoicesInEveryBucket)
{
    const auto all = history(kHotel);
    ASSERT_GT(all->RecordCount(), 20);
    int matched = 0, credit = 0;
    for (all->First(); !all->Eof(); all->Next()) {
        matched += all->FieldByName("klafp").AsString() == QLatin1String("J");
        credit += all->FieldByName("fc").AsString() == QLatin1String("C");
    }
    EXPECT_GT(matched, 0);
    EXPECT_EQ(credit, 1);

    // Open lines by their days past due from today: one not due and one per bucket.
    auto sel = makeRecord<TADRSel>();
    // Selop 2 together with Sel limits the selection to this one relation.
    sel->Selop = 2;
    sel->Sel = kHotel;
    std::unique_ptr<TResult> r;
    auto sets = proxy().B_OV_KL2(sel.get(), QStringLiteral("V"), day(0), 0, 0, 30, 60, 90, 2, 0, r);
    ASSERT_TRUE(r->IsSuccess) << r->ExtMss.toStdString();
    auto *open = sets->GetDataSet(QStringLiteral("QRY"));
    QList<int> days;
    for (open->First(); !open->Eof(); open->Next())
        if (open->FieldByName("fc").AsString() == QLatin1String("F"))
            days << open->FieldByName("aDagenvv").AsInteger();
    // With limits 30, 60 and 90 these fall one in each bucket: 110 above 90, 80 up to 90, 50 up to
    // 60, 20 up to 30, and -10 is due in ten days. The comparison also fixes the order, longest
    // overdue first. The credit note was left out by its fc.
    EXPECT_EQ(days, (QList<int>{110, 80, 50, 20, -10}));

    // A supplier line stands on a payment order.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM doc_payorders")).toInt(), 1);
}

TEST_F(Consultations, TheHistoryHonoursItsSelection)
{
    // One debit and one credit of 100, then a provisional document of 70. All three are dated five
    // days back, which gives the 3 of the date range; the amount search finds 2 because it looks
    // at debit and credit alike.
    const int open1 = addDocument("V", "K", kHotel, 100, 0), open2 = addDocument("F", "K", kHotel, 0, 100);
    addDocument("V", "K", kHotel, 70, 0, 1);
    // Taken after adding the documents, so it includes the provisional one. Matching later on
    // changes no number of lines, and the total stays usable to the end of the test.
    const int total = history(kHotel)->RecordCount();
    // Expected counts follow from the total where they can, so they don't depend on the size of
    // the demo history. A record range includes both ends: 3 to 7 is five lines. An empty kind
    // selects nothing, not everything.
    const struct {
        const char *name;
        std::function<void(THT1Sel &)> set;
        int expected;
    } cases[] = {
        {"provisional left out", [](THT1Sel &s) { s.Status = 2; }, total - 1},
        {"one kind", [](THT1Sel &s) { s.SoortDoc = QStringLiteral("F"); },
         int(value(QStringLiteral("SELECT COUNT(*) FROM doc_lines WHERE klnr = ? AND kl = 'K' AND soortdoc = 'F'"),
                   {kHotel})
                 .toInt())},
        {"no kind", [](THT1Sel &s) { s.SoortDoc.clear(); }, 0},
        {"a record range", [](THT1Sel &s) { s.FromRecords = 3; s.ToRecords = 7; }, 5},
        {"past the end", [&](THT1Sel &s) { s.FromRecords = total + 1; s.ToRecords = total + 10; }, 0},
        {"an amount", [](THT1Sel &s) { s.Bedrag = 100; s.Afwijking = 0; }, 2},
        {"a date range", [&](THT1Sel &s) { s.VanDatum = day(-5); s.TotDatum = day(-5) + 0.75; }, 3},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(history(kHotel, row.set)->RecordCount(), row.expected);
    }
    // Matched lines, and only those of a code.
    ASSERT_TRUE(match({open1, open2})->IsSuccess);
    const auto byCode = history(kHotel, [&](THT1Sel &s) { s.AfpCode = codeOf(open1); });
    EXPECT_EQ(byCode->RecordCount(), 2);
    const int unmatched = history(kHotel, [](THT1Sel &s) { s.Afp = QStringLiteral("N"); })->RecordCount();
    const int matched = history(kHotel, [](THT1Sel &s) { s.Afp = QStringLiteral("J"); })->RecordCount();
    // The two filters must split the history without overlap or gap, so that each line is either
    // matched or open.
    EXPECT_EQ(unmatched + matched, total);
    // Sorted by document number.
    const auto byDoc = history(kHotel, [](THT1Sel &s) { s.Sorted = 3; });
    // Starts as an empty string, which sorts before any document number. Equal neighbours are
    // allowed, because several lines can have the same number.
    QString previous;
    for (byDoc->First(); !byDoc->Eof(); byDoc->Next()) {
        EXPECT_LE(previous, byDoc->FieldByName("doc").AsString());
        previous = byDoc->FieldByName("doc").AsString();
    }
}

TEST_F(Consultations, MatchingStoresOneCodeAndRefusesWhatDoesNotBalance)
{
    const int inv = addDocument("V", "K", kHotel, 121, 0), pay = addDocument("F", "K", kHotel, 0, 121);
    // 120.99 is one cent short of the invoice, which shows that a small difference isn't rounded
    // away. The payment of the other relation does balance, so only the relation can be the reason
    // for its refusal.
    const int small = addDocument("F", "K", kHotel, 0, 120.99), other = addDocument("F", "K", QStringLiteral("000011/000"), 0, 121);
    // Status 1 is provisional. The amount fits, so the refusal must come from the status.
    const int provisional = addDocument("F", "K", kHotel, 0, 121, 1);
    const struct {
        const char *name;
        QList<int> lines;
        const char *text;
    } refused[] = {
        {"debit differs from credit", {inv, small}, "DEBET<>CREDIT"},
        {"two relations", {inv, other}, "dezelfde klant"},
        {"not definitive", {inv, provisional}, "niet definitief"},
        {"nothing", {}, "geen lijnen"},
    };
    for (const auto &row : refused) {
        SCOPED_TRACE(row.name);
        const auto r = match(row.lines);
        EXPECT_FALSE(r->IsSuccess);
        EXPECT_TRUE(r->ExtMss.contains(QLatin1String(row.text))) << r->ExtMss.toStdString();
    }
    // None of the refused attempts may leave a trace on the invoice, or the valid match that
    // follows would meet a line already in use.
    EXPECT_TRUE(codeOf(inv).isEmpty());

    const auto r = match({inv, pay});
    ASSERT_TRUE(r->IsSuccess) << r->ExtMss.toStdString();
    // The prefix check also proves the code isn't empty. Without it the next comparison would hold
    // for two unmatched lines as well.
    EXPECT_TRUE(codeOf(inv).startsWith(QLatin1Char('M')));
    EXPECT_EQ(codeOf(inv), codeOf(pay));
    EXPECT_FALSE(match({inv, small})->IsSuccess) << "a matched line is matched once";

    // Removing the matching from one line removes it from both.
    ASSERT_TRUE(proxy().B_DOC_D2_DeleteAfpunting(1, QStringLiteral("F"), QStringLiteral("TST"), pay, 1, 0, 0,
                                                 QStringLiteral("K"), nullptr)
                    ->IsSuccess);
    EXPECT_TRUE(codeOf(inv).isEmpty());
    // The second call finds no matching left to remove, and that is reported as a failure instead
    // of passing silently.
    EXPECT_FALSE(proxy().B_DOC_D2_DeleteAfpunting(1, QStringLiteral("F"), QStringLiteral("TST"), pay, 1, 0, 0,
                                                  QStringLiteral("K"), nullptr)
                     ->IsSuccess);

    // The journals browser removes the matching of a whole document's relation lines.
    ASSERT_TRUE(match({inv, pay})->IsSuccess);
    ASSERT_FALSE(codeOf(pay).isEmpty());
    // This call takes the document's key without a line number.
    const auto removed = proxy().B_DOC_D2_DeleteAfpuntingKL(1, QStringLiteral("V"), QStringLiteral("TST"), inv);
    ASSERT_TRUE(removed->IsSuccess) << removed->ExtMss.toStdString();
    EXPECT_TRUE(codeOf(inv).isEmpty());
    EXPECT_TRUE(codeOf(pay).isEmpty()) << "the other line of the item is open again too";
}

TEST_F(Consultations, LinkingJoinsOpenLinesInOneItemWithoutSettlingIt)
{
    // The part payment leaves 121 - 100 = 21 open. The pair of 50 is settled beforehand, to have a
    // line that linking must refuse.
    const int inv = addDocument("V", "K", kHotel, 121, 0), part = addDocument("F", "K", kHotel, 0, 100);
    const int paid = addDocument("V", "K", kHotel, 50, 0), pay = addDocument("F", "K", kHotel, 0, 50);
    const int other = addDocument("F", "K", QStringLiteral("000011/000"), 0, 10);
    ASSERT_TRUE(match({paid, pay})->IsSuccess);
    const QString settled = codeOf(pay);
    ASSERT_FALSE(settled.isEmpty());
    // Reads the code from the line itself, without asking for a closed item as codeOf does.
    // Comparing the two tells linked from settled.
    const auto itemOf = [&](int volgnr) {
        return value(QStringLiteral("SELECT afpcode FROM doc_lines WHERE dagb = 'TST' AND volgnr = ? AND lynnr = 1"), {volgnr})
            .toString();
    };

    const struct {
        const char *name;
        QList<int> lines;
        const char *text;
    } refused[] = {
        {"a matched line", {inv, pay}, "al afgepunt"},
        {"two relations", {inv, other}, "dezelfde klant"},
    };
    for (const auto &row : refused) {
        SCOPED_TRACE(row.name);
        const auto r = match(row.lines, false);
        EXPECT_FALSE(r->IsSuccess);
        EXPECT_TRUE(r->ExtMss.contains(QLatin1String(row.text))) << r->ExtMss.toStdString();
    }
    // The refused link of the invoice with pay must not have pulled pay out of its pair or given
    // it another code.
    EXPECT_EQ(codeOf(pay), settled) << "the matched pair keeps its matching";
    EXPECT_EQ(codeOf(paid), settled);

    // An invoice and a part payment: one item, still open for what is left.
    const auto r = match({inv, part}, false);
    ASSERT_TRUE(r->IsSuccess) << r->ExtMss.toStdString();
    // Both lines now have the same code while codeOf stays empty, as no closed item exists for it.
    // The history still finds the pair by that code.
    const QString item = itemOf(inv);
    ASSERT_FALSE(item.isEmpty());
    EXPECT_EQ(itemOf(part), item);
    EXPECT_TRUE(codeOf(inv).isEmpty()) << "linked, not settled";
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT SUM(dbbasis - crbasis) FROM doc_lines WHERE kl = 'K' AND afpcode = ?"),
                           {item})
                         .toDouble(),
                     21);
    EXPECT_EQ(history(kHotel, [&](THT1Sel &s) { s.AfpCode = item; })->RecordCount(), 2);
}

TEST_F(Consultations, MatchingAllOpenLinesNeedsThemToBalance)
{
    const QString architect = QStringLiteral("000011/000");
    // The demo's open lines of the architect do not balance.
    auto r = proxy().B_ManueelAllesAfpunten(QStringLiteral("K"), architect, QStringLiteral("AVFD"), -1, -1);
    EXPECT_FALSE(r->IsSuccess);
    // Within one kind and a date range they do.
    const int inv = addDocument("D", "K", architect, 300, 0), pay = addDocument("D", "K", architect, 0, 300);
    r = proxy().B_ManueelAllesAfpunten(QStringLiteral("K"), architect, QStringLiteral("D"), day(-6), day(-4));
    ASSERT_TRUE(r->IsSuccess) << r->ExtMss.toStdString();
    // Needed next to the comparison below, which two empty codes would also pass.
    EXPECT_FALSE(codeOf(inv).isEmpty());
    EXPECT_EQ(codeOf(inv), codeOf(pay));
}

TEST_F(Consultations, CommentsAndMatchingNeedAUserNotAViewer)
{
    // The pair balances and is definitive, so when the viewer can't match it, the lines themselves
    // give no reason for that.
    const int inv = addDocument("V", "K", kHotel, 50, 0), pay = addDocument("F", "K", kHotel, 0, 50);
    ASSERT_TRUE(proxy().B_DOC_FD2_UpdateComm(1, QStringLiteral("V"), QStringLiteral("TST"), inv, 1, 0, 0,
                                             QStringLiteral("Betaald per kas"))
                    ->IsSuccess);
    EXPECT_EQ(value(QStringLiteral("SELECT comm FROM doc_lines WHERE dagb = 'TST' AND volgnr = ? AND lynnr = 1"), {inv})
                  .toString(),
              QStringLiteral("Betaald per kas"));

    // The viewer of the demo customer.
    const QDate d = QDate::currentDate();
    // The login hash changes daily: it takes in the sum of year, month and day, so 1 March 2026
    // gives 2026 + 3 + 1 = 2030. The inner hash uses the customer number that is also passed to
    // QV_Login.
    const QString pass = MD5Hex(QString::number(d.year() + d.month() + d.day()),
                                MD5Hex(QStringLiteral("1000"), QStringLiteral("demo1234")));
    // From this login and the session opened after it, the proxy calls run as the viewer. The
    // order matters: the comment above was stored before the switch and shows that the same call
    // works for a user.
    ASSERT_TRUE(proxy().QV_Login(1000, QStringLiteral("kijker"), pass)->IsSuccess);
    ASSERT_TRUE(proxy().B_OpenSession(1, QString())->IsSuccess);
    const auto refusedComment = proxy().B_DOC_FD2_UpdateComm(1, QStringLiteral("V"), QStringLiteral("TST"), inv, 1, 0, 0,
                                                             QStringLiteral("x"));
    EXPECT_FALSE(refusedComment->IsSuccess);
    EXPECT_FALSE(match({inv, pay})->IsSuccess);
    EXPECT_FALSE(proxy().B_ManueelAllesAfpunten(QStringLiteral("K"), kHotel, QStringLiteral("AVFD"), -1, -1)->IsSuccess);
    // Checks the stored lines as well as the answers: neither refused call may have settled
    // anything.
    EXPECT_TRUE(codeOf(inv).isEmpty());
    // Reading stays open to the viewer.
    EXPECT_GT(history(kHotel)->RecordCount(), 0);
}

TEST_F(Consultations, DaysPastDueCountWholeDaysFromTheDueOrDocumentDate)
{
    const QString klnr = QStringLiteral("000020/000");
    // The two documents differ in due date, 30 days ago and 3 days ahead, but share the document
    // date of five days back. The basis V should therefore give 30 and -3, and F 5 and 5.
    const int due30 = addDocument("V", "K", klnr, 10, 0, 2, day(-30));
    addDocument("V", "K", klnr, 20, 0, 2, day(3));
    auto sel = makeRecord<TADRSel>();
    sel->Selop = 2;
    sel->Sel = klnr;
    // The time of day must not count. At 0.9 the raw differences are 30.9 and -2.1; rounding would
    // make them 31 and -2, and cutting off the fraction would still give -2 for the second.
    for (const auto &[basis, at] : {std::pair{"V", 0.9}, std::pair{"F", 0.1}}) {
        SCOPED_TRACE(basis);
        std::unique_ptr<TResult> r;
        auto sets = proxy().B_OV_KL2(sel.get(), QLatin1String(basis), day(0) + at, 0, 0, 30, 60, 90, 2, 0, r);
        ASSERT_TRUE(r->IsSuccess);
        auto *t = sets->GetDataSet(QStringLiteral("QRY"));
        QList<int> days;
        for (t->First(); !t->Eof(); t->Next())
            days << t->FieldByName("aDagenvv").AsInteger();
        EXPECT_EQ(days, *basis == 'V' ? QList<int>({30, -3}) : QList<int>({5, 5}));
    }
    (void)due30;
}

TEST_F(Consultations, AgeingAndTurnoverCoverTheSelection)
{
    auto sel = makeRecord<TADRSel>();
    // Both letters together ask for customers and suppliers in one result, which the set of kinds
    // confirms below.
    sel->Kl = QStringLiteral("KL");
    std::unique_ptr<TResult> r;
    auto sets = proxy().B_OUD_KL_Get(sel.get(), day(0), 2, 0, r);
    ASSERT_TRUE(r->IsSuccess) << r->ExtMss.toStdString();
    auto *t = sets->GetDataSet(QStringLiteral("QRY"));
    QSet<QString> kinds;
    for (t->First(); !t->Eof(); t->Next()) {
        kinds << t->FieldByName("kl").AsString();
        // Ageing is about what is still open, so a line marked J has no place in it.
        EXPECT_NE(t->FieldByName("klafp").AsString(), QStringLiteral("J"));
        EXPECT_FALSE(t->FieldByName("naam1").AsString().isEmpty());
    }
    EXPECT_EQ(kinds, (QSet<QString>{QStringLiteral("K"), QStringLiteral("L")}));

    // Turnover of one customer per month and per year: the same total.
    sel->Kl = QStringLiteral("K");
    sel->Selop = 2;
    sel->Sel = kHotel;
    // Adds up the turnover of all rows and hands back their number through the pointer. It reads
    // sel by reference and so uses the single customer set just above.
    const auto total = [&](bool perYear, int *rows) {
        std::unique_ptr<TResult> res;
        auto s = proxy().B_GetOmzet_Periode(sel.get(), perYear, -1, -1, res);
        EXPECT_TRUE(res->IsSuccess);
        auto *q = s->GetDataSet(QStringLiteral("QRY"));
        *rows = q->RecordCount();
        double sum = 0;
        for (q->First(); !q->Eof(); q->Next()) {
            sum += q->FieldByName("omzetK").AsFloat();
            // Only customers are selected, so the supplier column has to stay zero.
            EXPECT_EQ(q->FieldByName("omzetl").AsFloat(), 0);
            // Rows per year cover no single month, which is shown by month 0.
            if (perYear) {
                EXPECT_EQ(q->FieldByName("maand").AsInteger(), 0);
            }
        }
        return sum;
    };
    int months = 0, years = 0;
    const double perMonth = total(false, &months), perYear = total(true, &years);
    // -1 for both dates sets no limit, so the whole demo history is in. Twelve months or more can
    // touch two calendar years, hence at most two rows per year.
    EXPECT_GE(months, 12);
    EXPECT_LE(years, 2);
    // Sums of floating-point amounts added in a different grouping can differ in the last digits,
    // so they are compared within 0.001.
    EXPECT_NEAR(perMonth, perYear, 0.001);
    // Invoices less the credit note of 121.
    EXPECT_NEAR(perMonth,
                value(QStringLiteral("SELECT SUM(CASE WHEN h.fc = 'C' THEN -h.totaal ELSE h.totaal END) FROM doc_headers h "
                                     "WHERE h.soortdoc = 'V' AND h.klnr = ? AND h.status = 2"),
                      {kHotel})
                    .toDouble(),
                0.001);
}

} // namespace
