// The one booking routine and the demo dossier booked through it: a document is stored
// whole or not at all, its VAT grids follow the code's grids and the sign rules of credit
// notes; and over the demo as seeded, every return, listing, item and ledger balance is
// the sum of what was booked.
#include "Answers.h"
#include "ApplicationServer.h"
#include "Booking.h"
#include "DemoStandin.h"
#include "JobInterface.h"
#include "OpenItems.h"
#include "PeriodicBookings.h"
#include "StandinServer.h"

#include "BASE500Objects.h"
#include "DateTime.h"
#include "KSB500Objects.h"
#include "MiscFunctions.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"

#include <QDate>
#include <QMap>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <tuple>
#include <vector>

using namespace ksb::datasnap;
using ksb::standin::BookingDocument;
using ksb::standin::EntryLine;
using ksb::standin::VatBookingLine;

namespace {

class Booking : public DemoStandinTest {
protected:
    void install(ksb::standin::StandinServer &s) override
    {
        ksb::standin::installApplicationServer(s, 0);

    }

    QSqlDatabase db() { return server->storage().db(); }

    QVariant value(const QString &select, const QVariantList &values = {})
    {
        QSqlQuery q(db());
        q.prepare(select);
        for (const QVariant &v : values)
            q.addBindValue(v);
        EXPECT_TRUE(q.exec()) << select.toStdString();
        return q.next() ? q.value(0) : QVariant();
    }
    // The rows of a query as "a b c" texts.
    QStringList rows(const QString &select, const QVariantList &values = {})
    {
        QSqlQuery q(db());
        q.prepare(select);
        for (const QVariant &v : values)
            q.addBindValue(v);
        EXPECT_TRUE(q.exec()) << select.toStdString();
        QStringList out;
        while (q.next()) {
            QStringList cols;
            for (int i = 0; i < q.record().count(); ++i)
                cols << q.value(i).toString();
            out << cols.join(u' ');
        }
        return out;
    }
    // Submits a job and lets the runner complete it; gives the job's result.
    std::unique_ptr<TResult> runJob(TRPars &pars)
    {
        pars.MSoort = 1;
        auto added = proxy().S_BS_Add(&pars);
        if (!added->IsSuccess)
            return added;
        ksb::standin::runPendingJobs(db());
        return fromJson<TResult>(
            value(QStringLiteral("SELECT resultaat FROM agsm WHERE agsmid = ?"), {added->xGood}).toString().toUtf8());
    }
    // The grids of a document as "rooster amount", sorted.
    QStringList gridsOf(const ksb::standin::DocKey &k)
    {
        return rows(QStringLiteral("SELECT rooster, printf('%.2f', SUM(bbasis)) FROM doc_grids WHERE dossierid = 1 AND "
                                   "bjnr = ? AND soortdoc = ? AND dagb = ? AND volgnr = ? GROUP BY rooster ORDER BY rooster"),
                    {k.bjnr, k.soortdoc, k.dagb, k.volgnr});
    }
    // The sums per grid of the documents booked from `from` to `to` (day numbers).
    QMap<QString, double> bookedGrids(double from, double to)
    {
        QMap<QString, double> out;
        QSqlQuery q(db());
        q.prepare(QStringLiteral("SELECT g.rooster, SUM(g.bbasis) FROM doc_grids g JOIN doc_headers h ON h.dossierid = "
                                 "g.dossierid AND h.bjnr = g.bjnr AND h.soortdoc = g.soortdoc AND h.dagb = g.dagb AND "
                                 "h.volgnr = g.volgnr WHERE g.dossierid = 1 AND h.bdatum >= ? AND h.bdatum < ? + 1 "
                                 "GROUP BY g.rooster"));
        q.addBindValue(from);
        q.addBindValue(to);
        EXPECT_TRUE(q.exec());
        while (q.next())
            if (std::abs(q.value(1).toDouble()) >= 0.005)
                out.insert(q.value(0).toString(), std::round(q.value(1).toDouble() * 100) / 100);
        return out;
    }
    QMap<QString, double> returnGrids(int volgnr)
    {
        QMap<QString, double> out;
        for (const QString &row : rows(QStringLiteral("SELECT rooster, bbasis FROM btwad WHERE dossierid = 1 AND volgnr = ? "
                                                      "AND rooster <> '91' AND ABS(bbasis) >= 0.005"),
                                       {volgnr}))
            out.insert(row.section(u' ', 0, 0), row.section(u' ', 1).toDouble());
        return out;
    }
    static double day(const QDate &d) { return ksb::rtl::dateToDateTime(d); }

    // What the booking routine guarantees over the whole dossier, as rows that break it:
    // every booked document balances in its currency and in the dossier's; an item with
    // nothing left is settled and a settled item has nothing left; the VAT grids of a line
    // carry that line's amount.
    QStringList brokenBookings()
    {
        QStringList broken;
        for (const QString &row : rows(QStringLiteral(
                 "SELECT h.dagb, h.volgnr, printf('%.2f', SUM(l.db - l.cr)), printf('%.2f', SUM(l.dbbasis - l.crbasis)) "
                 "FROM doc_headers h JOIN doc_lines l ON l.dossierid = h.dossierid AND l.bjnr = h.bjnr AND l.soortdoc = "
                 "h.soortdoc AND l.dagb = h.dagb AND l.volgnr = h.volgnr WHERE h.dossierid = 1 AND h.status >= 1 GROUP BY "
                 "h.bjnr, h.soortdoc, h.dagb, h.volgnr HAVING ABS(SUM(l.db - l.cr)) >= 0.005 OR ABS(SUM(l.dbbasis - "
                 "l.crbasis)) >= 0.005")))
            broken << QStringLiteral("unbalanced ") + row;
        const QString items = QStringLiteral(
            "SELECT l.brs, l.kl, l.klnr, l.afpcode, printf('%.2f', SUM(l.dbbasis - l.crbasis)) FROM doc_lines l JOIN "
            "doc_headers h ON h.dossierid = l.dossierid AND h.bjnr = l.bjnr AND h.soortdoc = l.soortdoc AND h.dagb = "
            "l.dagb AND h.volgnr = l.volgnr LEFT JOIN afp_closed c ON c.dossierid = l.dossierid AND c.brs = l.brs AND "
            "c.kl = l.kl AND c.klnr = l.klnr AND c.afpcode = l.afpcode WHERE l.dossierid = 1 AND h.status >= 1 AND l.kl "
            "IN ('K', 'L') AND l.afpcode <> '' AND c.afpcode IS %1 NULL GROUP BY l.brs, l.kl, l.klnr, l.afpcode HAVING "
            "ABS(SUM(l.dbbasis - l.crbasis)) %2 0.005");
        for (const QString &row : rows(items.arg(QStringLiteral("NOT"), QStringLiteral(">="))))
            broken << QStringLiteral("settled yet open ") + row;
        for (const QString &row : rows(items.arg(QString(), QStringLiteral("<"))))
            broken << QStringLiteral("nothing left yet open ") + row;
        for (const QString &row : rows(QStringLiteral(
                 "SELECT g.dagb, g.volgnr, g.lynnr, printf('%.2f', SUM(CASE WHEN g.rooster IN ('54', '55', '56', '57', "
                 "'61', '63') THEN g.bbasis ELSE -g.bbasis END)), printf('%.2f', l.crbasis - l.dbbasis) FROM doc_grids g "
                 "JOIN doc_lines l ON l.dossierid = g.dossierid AND l.bjnr = g.bjnr AND l.soortdoc = g.soortdoc AND "
                 "l.dagb = g.dagb AND l.volgnr = g.volgnr AND l.lynnr = g.lynnr AND l.lynnr2 = g.lynnr2 WHERE "
                 "g.dossierid = 1 AND g.soortdoc IN ('A', 'V') AND g.rooster IN ('54', '55', '56', '57', '59', '61', "
                 "'62', '63', '64') GROUP BY g.bjnr, g.soortdoc, g.dagb, g.volgnr, g.lynnr, g.lynnr2 HAVING "
                 "ABS(SUM(CASE WHEN g.rooster IN ('54', '55', '56', '57', '61', '63') THEN g.bbasis ELSE -g.bbasis END) "
                 "- (l.crbasis - l.dbbasis)) >= 0.005")))
            broken << QStringLiteral("grids ") + row;
        return broken;
    }
    // A recurring plan of the office-rent group, from 1 January of this year (or `start`):
    // `count` month ends, each the entry of debit `amount` on 610000 against credit `credit`
    // on 489000.
    static std::unique_ptr<TPerJP> rentPlan(const QString &oms, int count, double amount, double credit,
                                            const QDate &start = QDate(QDate::currentDate().year(), 1, 1))
    {
        auto plan = std::make_unique<TPerJP>();
        plan->Soort = 1;
        plan->Groep = QStringLiteral("HUURK");
        plan->Oms = oms;
        plan->Aantal = count;
        plan->StartDatum = ksb::rtl::dateToDateTime(start);
        for (const auto &[lynnr, brs, debit, cr] : {std::tuple{10, "610000", amount, 0.0}, std::tuple{20, "489000", 0.0, credit}}) {
            auto l = std::make_unique<TPerJPLijn>();
            l->Lynnr = lynnr;
            l->Brs = QLatin1String(brs);
            l->Oms = oms;
            l->DBDoc = debit;
            l->CRDoc = cr;
            plan->JournaalPost->Add(std::move(l));
        }
        return plan;
    }
    // The journal lines of a document as "account debit credit", in line order.
    QStringList linesOf(int bjnr, const QString &soortdoc, const QString &dagb, int volgnr)
    {
        return rows(QStringLiteral("SELECT brs, printf('%.2f', db), printf('%.2f', cr) FROM doc_lines WHERE dossierid = 1 "
                                   "AND bjnr = ? AND soortdoc = ? AND dagb = ? AND volgnr = ? ORDER BY lynnr, lynnr2"),
                    {bjnr, soortdoc, dagb, volgnr});
    }
    std::unique_ptr<TResult> copyOf(const char *action, const char *soortdoc, const char *dagb, int volgnr,
                                    const QString &doc)
    {
        auto c = makeRecord<TCopyDocPar>();
        c->CopyOrTegenBoeken = QLatin1String(action);
        c->FromBjnr = 1;
        c->FromSoortDoc = QLatin1String(soortdoc);
        c->FromDagb = QLatin1String(dagb);
        c->FromVolgnr = volgnr;
        c->ToBjnr = 1;
        c->ToDagb = QLatin1String(dagb);
        c->ToDoc = doc;
        c->BDatum = day(QDate::currentDate());
        return proxy().B_DOC_CopyOfTegenBoeken(c.get());
    }

    BookingDocument sale(int volgnr, const char *fc, const char *btwc, double bbasis, int btwt, const char *bvrst,
                         double totaal, double btw, const char *klnr = "000004/000")
    {
        BookingDocument d;
        d.key = {1, QStringLiteral("V"), QStringLiteral("VERK"), volgnr};
        d.status = 1;
        d.doc = QStringLiteral("T%1").arg(volgnr);
        d.fc = QLatin1String(fc);
        d.klnr = QLatin1String(klnr);
        d.bdatum = day(QDate(QDate::currentDate().year(), 12, 1));
        d.totaal = totaal;
        d.btw = btw;
        d.vatLines = {VatBookingLine{QStringLiteral("700000"), QStringLiteral("Test"), QLatin1String(btwc),
                                     QLatin1String(bvrst), bbasis, btwt, 100}};
        return d;
    }
};

// Each kind of document gets the grids of its VAT code's side and the VAT of its kind; a
// credit note's grids are positive amounts in its own grids.
TEST_F(Booking, GridsFollowTheCodeAndTheSignRulesOfCreditNotes)
{
    struct Case {
        const char *label;
        BookingDocument doc;
        QStringList grids;
    };
    BookingDocument purchase;
    purchase.key = {1, QStringLiteral("A"), QStringLiteral("AANK"), 900};
    purchase.status = 1;
    purchase.klnr = QStringLiteral("000001/000");
    purchase.bdatum = day(QDate(QDate::currentDate().year(), 12, 1));
    purchase.totaal = 1060;
    purchase.btw = 60;
    purchase.vatLines = {VatBookingLine{QStringLiteral("604000"), QStringLiteral("Test"), QStringLiteral("A81"),
                                        QStringLiteral("NORMAAL"), 1000, 2, 100}};
    BookingDocument purchaseCredit = purchase;
    purchaseCredit.key.volgnr = 901;
    purchaseCredit.fc = QStringLiteral("C");
    purchaseCredit.vatLines.front().bbasis = -1000;
    BookingDocument acquisition = purchase;
    acquisition.key.volgnr = 902;
    acquisition.klnr = QStringLiteral("000009/000");
    acquisition.totaal = 1000;
    acquisition.btw = 0;
    acquisition.vatLines = {VatBookingLine{QStringLiteral("604000"), QStringLiteral("Test"), QStringLiteral("A86"),
                                           QStringLiteral("IC"), 1000, 4, 100}};
    BookingDocument partly = purchase;
    partly.key.volgnr = 903;
    partly.totaal = 1210;
    partly.btw = 210;
    partly.vatLines = {VatBookingLine{QStringLiteral("612000"), QStringLiteral("Test"), QStringLiteral("A82"),
                                      QStringLiteral("NORMAAL"), 1000, 4, 50}};
    const Case cases[] = {
        {"sale at 21 %", sale(900, "F", "V21", 1000, 4, "NORMAAL", 1210, 210), {"03 1000.00", "54 210.00"}},
        {"sale at 12 %", sale(901, "F", "V12", 1000, 3, "NORMAAL", 1120, 120), {"02 1000.00", "54 120.00"}},
        {"sales credit note", sale(902, "C", "V21", -1000, 4, "NORMAAL", 1210, 210), {"49 1000.00", "64 210.00"}},
        {"intra-community supply", sale(903, "F", "V46", 1000, 1, "IC", 1000, 0, "000001/000"), {"46 1000.00"}},
        {"purchase at 6 %", purchase, {"59 60.00", "81 1000.00"}},
        {"purchase credit note", purchaseCredit, {"63 60.00", "85 1000.00"}},
        {"intra-community acquisition", acquisition, {"55 210.00", "59 210.00", "86 1000.00"}},
        {"half deductible", partly, {"59 105.00", "82 1000.00"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ksb::standin::bookDocument(db(), 1, c.doc), QString());
        EXPECT_EQ(gridsOf(c.doc.key), c.grids);
        EXPECT_EQ(value(QStringLiteral("SELECT ROUND(SUM(db - cr), 2) FROM doc_lines WHERE dossierid = 1 AND bjnr = 1 AND "
                                       "soortdoc = ? AND dagb = ? AND volgnr = ?"),
                        {c.doc.key.soortdoc, c.doc.key.dagb, c.doc.key.volgnr})
                      .toDouble(),
                  0.0);
    }
    // The half of the fuel's VAT that is not deductible is part of the cost.
    EXPECT_EQ(value(QStringLiteral("SELECT db FROM doc_lines WHERE dossierid = 1 AND dagb = 'AANK' AND volgnr = 903 AND "
                                   "brs = '612000'"))
                  .toDouble(),
              1105.0);
}

// What does not balance, or has critical findings, or takes a key already used, is
// refused and leaves nothing behind; a statement settles the item it names.
TEST_F(Booking, RefusesWholeAndSettlesWhatItNames)
{
    BookingDocument entry;
    entry.key = {1, QStringLiteral("D"), QStringLiteral("DIV"), 900};
    entry.bdatum = day(QDate::currentDate());
    entry.lines = {EntryLine{QStringLiteral("610000"), {}, {}, QStringLiteral("Huur"), {}, 100, 0},
                   EntryLine{QStringLiteral("492000"), {}, {}, QStringLiteral("Huur"), {}, 0, 90}};
    EXPECT_NE(ksb::standin::bookDocument(db(), 1, entry), QString());
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM doc_headers WHERE dossierid = 1 AND dagb = 'DIV' AND volgnr = 900"))
                  .toInt(),
              0);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM doc_lines WHERE dossierid = 1 AND dagb = 'DIV' AND volgnr = 900"))
                  .toInt(),
              0);
    entry.lines.back().cr = 100;
    EXPECT_EQ(ksb::standin::bookDocument(db(), 1, entry), QString());
    EXPECT_NE(ksb::standin::bookDocument(db(), 1, entry), QString()) << "the key is taken";

    // A sale whose lines do not cover its total is not booked.
    EXPECT_NE(ksb::standin::bookDocument(db(), 1, sale(910, "F", "V21", 900, 4, "NORMAAL", 1210, 210)), QString());
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM doc_d1 WHERE dossierid = 1 AND dagb = 'VERK' AND volgnr = 910"))
                  .toInt(),
              0);

    BookingDocument invoice = sale(911, "F", "V21", 1000, 4, "NORMAAL", 1210, 210);
    invoice.status = 2;
    ASSERT_EQ(ksb::standin::bookDocument(db(), 1, invoice), QString());
    const QString code = value(QStringLiteral("SELECT afpcode FROM doc_lines WHERE dossierid = 1 AND dagb = 'VERK' AND "
                                              "volgnr = 911 AND kl = 'K'"))
                             .toString();
    ASSERT_FALSE(code.isEmpty());
    BookingDocument statement;
    statement.key = {1, QStringLiteral("F"), QStringLiteral("BANK"), 900};
    statement.doc = QStringLiteral("900");
    statement.bdatum = day(QDate::currentDate());
    EntryLine received{{}, QStringLiteral("K"), QStringLiteral("000004/000"), {}, {}, 0, 1210};
    received.afpcode = code;
    received.settles = true;
    statement.lines = {received};
    // Booked definitively, a statement's lines must cover its balances.
    EXPECT_NE(ksb::standin::bookDocument(db(), 1, statement), QString());
    statement.es = 1210;
    ASSERT_EQ(ksb::standin::bookDocument(db(), 1, statement), QString());
    EXPECT_EQ(rows(QStringLiteral("SELECT lynnr, brs, oms, printf('%.2f', db - cr) FROM doc_lines WHERE dossierid = 1 AND "
                                  "dagb = 'BANK' AND volgnr = 900 ORDER BY lynnr")),
              (QStringList{QStringLiteral("1 400000 Apotheek Baert -1210.00"), QStringLiteral("999999 550000 Bank 1210.00")}));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM afp_closed WHERE dossierid = 1 AND afpcode = ?"), {code}).toInt(), 1);
}

// The lines a settlement panel adds to a statement book it provisionally through the
// booking routine: its movement line on the journal's account follows, and a statement
// that cannot balance (its journal has no account) is refused with nothing stored.
TEST_F(Booking, StatementPanelLinesBookTheStatementProvisionally)
{
    ASSERT_TRUE(QSqlQuery(db()).exec(QStringLiteral(
        "INSERT INTO dagboeken (dossierid, bjnr, dagb, soortdoc, oms, brs) VALUES (1, 1, 'BANKX', 'F', 'Zonder rekening', "
        "'')")));
    for (const char *dagb : {"BANK", "BANKX"}) {
        SCOPED_TRACE(dagb);
        BookingDocument statement;
        statement.key = {1, QStringLiteral("F"), QLatin1String(dagb), 950};
        statement.status = 0;
        statement.doc = QStringLiteral("950");
        statement.bdatum = day(QDate::currentDate());
        ASSERT_EQ(ksb::standin::bookDocument(db(), 1, statement), QString());
        ksb::standin::PendingLine rent;
        rent.nr = QStringLiteral("XXX.1");
        rent.brs = QStringLiteral("610000");
        rent.oms = QStringLiteral("Huur");
        rent.dbdoc = 750;
        QString refused;
        server->storage().writeTransaction(
            [&](QSqlDatabase tx) { refused = ksb::standin::addSettlingLines(tx, 1, statement.key, false, {rent}); });
        const QStringList lines = rows(QStringLiteral("SELECT lynnr, brs, printf('%.2f', db - cr) FROM doc_lines WHERE "
                                                      "dossierid = 1 AND dagb = ? AND volgnr = 950 ORDER BY lynnr"),
                                       {QLatin1String(dagb)});
        const QString status = value(QStringLiteral("SELECT status FROM doc_headers WHERE dossierid = 1 AND dagb = ? AND "
                                                    "volgnr = 950"),
                                     {QLatin1String(dagb)})
                                   .toString();
        if (QLatin1String(dagb) == QLatin1String("BANK")) {
            EXPECT_EQ(refused, QString());
            EXPECT_EQ(lines, (QStringList{QStringLiteral("1 610000 750.00"), QStringLiteral("999999 550000 -750.00")}));
            EXPECT_EQ(status, QStringLiteral("1"));
        } else {
            EXPECT_NE(refused, QString());
            EXPECT_EQ(lines, QStringList());
            EXPECT_EQ(status, QStringLiteral("0"));
        }
    }
}

// The demo dossier as seeded: documents name their relations, every document balances,
// every settled item comes to 0, and for every quarter of the open year the return made
// by the job holds exactly the sums of the booked documents' grids, which the seeded
// returns hold too.
TEST_F(Booking, DemoReturnsAndLedgerAreTheSumOfTheBookings)
{
    EXPECT_EQ(rows(QStringLiteral("SELECT h.dagb || ' ' || h.volgnr FROM doc_headers h JOIN doc_lines l ON l.dossierid = "
                                  "h.dossierid AND l.bjnr = h.bjnr AND l.soortdoc = h.soortdoc AND l.dagb = h.dagb AND "
                                  "l.volgnr = h.volgnr AND l.kl <> '' JOIN dosadr a ON a.dossierid = l.dossierid AND "
                                  "a.kl = l.kl AND a.klnr = l.klnr WHERE h.dossierid = 1 AND h.soortdoc IN ('A', 'V') "
                                  "AND l.oms <> a.naam1")),
              QStringList());
    EXPECT_EQ(rows(QStringLiteral("SELECT bjnr, dagb, volgnr FROM doc_lines WHERE dossierid = 1 GROUP BY bjnr, soortdoc, "
                                  "dagb, volgnr HAVING ABS(SUM(dbbasis - crbasis)) >= 0.005 OR ABS(SUM(db - cr)) >= 0.005")),
              QStringList());
    EXPECT_EQ(rows(QStringLiteral("SELECT x.afpcode FROM afp_closed x WHERE x.dossierid = 1 AND ABS((SELECT "
                                  "COALESCE(SUM(l.dbbasis - l.crbasis), 0) FROM doc_lines l WHERE l.dossierid = 1 AND "
                                  "l.brs = x.brs AND l.kl = x.kl AND l.klnr = x.klnr AND l.afpcode = x.afpcode)) >= 0.005")),
              QStringList());
    // Every purchase and sales document with lines has the grids of its lines.
    EXPECT_EQ(rows(QStringLiteral("SELECT h.dagb, h.volgnr FROM doc_headers h WHERE h.dossierid = 1 AND h.soortdoc IN "
                                  "('A', 'V') AND EXISTS (SELECT 1 FROM doc_d1 d WHERE d.dossierid = 1 AND d.bjnr = h.bjnr "
                                  "AND d.dagb = h.dagb AND d.volgnr = h.volgnr) AND NOT EXISTS (SELECT 1 FROM doc_grids g "
                                  "WHERE g.dossierid = 1 AND g.bjnr = h.bjnr AND g.dagb = h.dagb AND g.volgnr = h.volgnr)")),
              QStringList());

    const QDate today = QDate::currentDate();
    const int year = today.year();
    for (int q = 1; q <= (today.month() - 1) / 3 + 1; ++q) {
        SCOPED_TRACE(q);
        const QDate from(year, q * 3 - 2, 1), to = from.addMonths(3).addDays(-1);
        QVariant volgnr = value(QStringLiteral("SELECT volgnr FROM btwah WHERE dossierid = 1 AND jaar = ? AND kw = ?"),
                                {year, 30 + q});
        if (!volgnr.isValid()) {
            auto pars = TBTWAangifteNieuw::Create(1, year, 30 + q, 0, 0, false);
            pars->RNr = 3500;
            pars->Status = 0; // every booked document, provisional ones too
            auto r = runJob(*pars);
            ASSERT_TRUE(r->IsSuccess) << r->ExtMss.toStdString();
            volgnr = r->xGood;
        }
        EXPECT_EQ(returnGrids(volgnr.toInt()), bookedGrids(day(from), day(to)));
    }
    const QVariant june = value(QStringLiteral("SELECT volgnr FROM btwah WHERE dossierid = 1 AND jaar = ? AND kw = 6"), {year});
    ASSERT_TRUE(june.isValid());
    EXPECT_EQ(returnGrids(june.toInt()), bookedGrids(day(QDate(year, 6, 1)), day(QDate(year, 6, 30))));
    // The grid detail lists exactly the documents behind a grid.
    std::unique_ptr<TResult> detailResult;
    auto detail = proxy().B_BTWA_DetailsRooster(QStringLiteral("03"), day(QDate(year, 1, 1)), day(QDate(year, 12, 31)),
                                                -999999, 0, 0, detailResult);
    auto *t = detail ? detail->GetDataSet(QStringLiteral("BTWA")) : nullptr;
    ASSERT_TRUE(t);
    double sum = 0;
    for (t->First(); !t->Eof(); t->Next())
        sum += t->FieldByName(QStringLiteral("bbasis")).AsFloat();
    EXPECT_NEAR(sum, bookedGrids(day(QDate(year, 1, 1)), day(QDate(year, 12, 31))).value(QStringLiteral("03")), 0.005);
}

// The client listing of the open year sums each Belgian customer's booked sales once per
// VAT number, never the declarant's own; the revenue lines of the ledger agree with it;
// the IC listing of the previous quarter holds the intra-community supplies less
// their credit note.
TEST_F(Booking, ListingsAreTheSumOfTheBookedSales)
{
    const int year = QDate::currentDate().year();
    // The figures from the ledger: revenue (class 7) and VAT lines (output VAT, and the VAT
    // of credit notes on the recoverable VAT account) of a fiscal year's sales per Belgian
    // customer, booked at least at `status`.
    const auto ledger = [&](int bjnr, int status) {
        return rows(QStringLiteral(
                        "SELECT h.klnr, printf('%.2f', SUM(CASE WHEN l.brs LIKE '7%' THEN l.crbasis - l.dbbasis ELSE 0 "
                        "END)), printf('%.2f', SUM(CASE WHEN l.brs IN ('451000', '411000') THEN l.crbasis - l.dbbasis ELSE "
                        "0 END)) FROM doc_headers h JOIN doc_lines l ON l.dossierid = h.dossierid AND l.bjnr = h.bjnr AND "
                        "l.soortdoc = h.soortdoc AND l.dagb = h.dagb AND l.volgnr = h.volgnr JOIN dosadr a ON "
                        "a.dossierid = h.dossierid AND a.kl = 'K' AND a.klnr = h.klnr WHERE h.dossierid = 1 AND h.bjnr = ? "
                        "AND h.status >= ? AND h.soortdoc = 'V' AND a.btwnr LIKE 'BE%' GROUP BY h.klnr ORDER BY h.klnr"),
                    {bjnr, status})
            .join(u'|')
            .toStdString();
    };
    const auto listed = [&](int jaar) {
        return rows(QStringLiteral("SELECT klnr, printf('%.2f', omzet), printf('%.2f', btw) FROM btwld WHERE dossierid = 1 "
                                   "AND jaar = ? AND kl = 'K' ORDER BY klnr"),
                    {jaar})
            .join(u'|')
            .toStdString();
    };
    // The demo's listing of last year (the closed fiscal year 2) as seeded: its definitive
    // sales.
    EXPECT_FALSE(listed(year - 1).empty());
    EXPECT_EQ(listed(year - 1), ledger(2, 2));

    // A customer that carries the declarant's own number, written otherwise.
    ASSERT_TRUE(QSqlQuery(db()).exec(QStringLiteral("UPDATE dosadr SET btwnr = '0123456749' WHERE dossierid = 1 AND kl = 'K' "
                                                    "AND klnr = '000005/000'")));
    auto pars = TBTWListingNieuw::Create(year, QLatin1Char('K'), false, false, 0, QString(), 1, false);
    pars->RNr = 3520;
    pars->Status = 0;
    auto r = runJob(*pars);
    ASSERT_TRUE(r->IsSuccess) << r->ExtMss.toStdString();
    EXPECT_FALSE(listed(year).empty());
    EXPECT_EQ(listed(year), ledger(1, 0));
    EXPECT_EQ(listed(year).find("000005/000"), std::string::npos) << "the declarant's own number";

    // The check names a line with the declarant's own number, and a number twice in
    // another form, as errors.
    ASSERT_TRUE(QSqlQuery(db()).exec(QStringLiteral(
        "INSERT INTO btwld (dossierid, jaar, kl, klnr, naam, btwnr, omzet, btw, manmod) VALUES (1, %1, 'K', '000005/000', "
        "'Kapsalon Lotte', 'BE0123456749', 100, 21, 'J'), (1, %1, 'K', '000036/000', 'Peeters', 'BE 0400.000.086', 10, 2, "
        "'J'), (1, %1, 'K', '000035/000', 'Sporthal', 'BE0400000086', 10, 2, 'J')").arg(year)));
    auto check = proxy().B_BTWL_Controle(year, QStringLiteral("K"));
    ASSERT_TRUE(check->IsSuccess);
    EXPECT_EQ(check->xErr, 2) << check->Par1.toStdString();
    EXPECT_TRUE(check->Par1.contains(QStringLiteral("Eigen BTW-Nr : BE0123456749")));
    EXPECT_TRUE(check->Par1.contains(QStringLiteral("BE0400000086")));

    // The IC listing of the quarter of the demo's intra-community supply.
    const QDate supplied = ksb::rtl::toQDate(
        value(QStringLiteral("SELECT h.bdatum FROM doc_headers h JOIN doc_grids g ON g.dossierid = h.dossierid AND "
                             "g.bjnr = h.bjnr AND g.dagb = h.dagb AND g.volgnr = h.volgnr WHERE h.dossierid = 1 AND "
                             "h.bjnr = 1 AND g.rooster = '46'"))
            .toDouble());
    ASSERT_TRUE(supplied.isValid());
    const QStringList supplies{QStringLiteral("000001/000 L 2200.00"), QStringLiteral("000012/000 L 1200.00")};
    // As the demo has it (in the first quarter its documents lie after the quarter of its
    // IC listing), and made anew.
    if (QDate::currentDate().month() > 3)
        EXPECT_EQ(rows(QStringLiteral("SELECT d.klnr, d.iccode, printf('%.2f', d.bedrag) FROM icld d JOIN iclh h ON "
                                  "h.dossierid = d.dossierid AND h.volgnr = d.volgnr WHERE d.dossierid = 1 AND h.jaar = ? "
                                  "AND h.kw = ? ORDER BY d.nr"),
                       {year, 30 + (supplied.month() - 1) / 3 + 1}),
                  supplies);
    ASSERT_TRUE(QSqlQuery(db()).exec(QStringLiteral("DELETE FROM iclh WHERE dossierid = 1")));
    ASSERT_TRUE(QSqlQuery(db()).exec(QStringLiteral("DELETE FROM icld WHERE dossierid = 1")));
    auto ic = TICListingNieuw::Create(QStringLiteral("IC"), year, 30 + (supplied.month() - 1) / 3 + 1, 1, false);
    ic->RNr = 3510;
    ic->Status = 0;
    auto made = runJob(*ic);
    ASSERT_TRUE(made->IsSuccess) << made->ExtMss.toStdString() << made->IntMss.toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT klnr, iccode, printf('%.2f', bedrag) FROM icld WHERE dossierid = 1 AND volgnr = ? "
                                  "ORDER BY nr"),
                   {made->xGood}),
              supplies)
        << "the supplies less the goods sent back";
}

// Every Belgian VAT number of the demo's relations and dossiers passes the check the
// listing's check applies, so that the demo's client listing of the year can be filed.
TEST_F(Booking, DemoBelgianVatNumbersPassTheListingsCheck)
{
    const QStringList numbers = rows(QStringLiteral("SELECT kl || ' ' || klnr || ' ' || btwnr FROM dosadr WHERE "
                                                    "isoland = 'BE' AND btwnr <> '' UNION ALL SELECT 'dossier ' || "
                                                    "dossierid || ' ' || oms FROM dospm1 WHERE nr = 8 AND oms <> ''"));
    ASSERT_GT(numbers.size(), 40);
    for (const QString &n : numbers)
        EXPECT_TRUE(CheckBEVatNumber(n.section(u' ', -1), 0)) << n.toStdString();

    const int year = QDate::currentDate().year();
    auto pars = TBTWListingNieuw::Create(year, QLatin1Char('K'), false, false, 0, QString(), 1, false);
    pars->RNr = 3520;
    pars->Status = 0;
    auto made = runJob(*pars);
    ASSERT_TRUE(made->IsSuccess) << made->ExtMss.toStdString();
    auto check = proxy().B_BTWL_Controle(year, QStringLiteral("K"));
    ASSERT_TRUE(check->IsSuccess);
    EXPECT_EQ(check->xRowsAffected, 0) << "lines whose number fails its check";
    EXPECT_EQ(check->xErr, 0) << check->Par1.toStdString();
}

// The listing's turnover and VAT set by hand on a provisional sale replace what its grids
// come to in its customer's line, in the dossier's currency, when the listing is made.
TEST_F(Booking, TheListingTakesTheAmountsSetByHandOnADocument)
{
    const int year = QDate::currentDate().year();
    const QStringList sale = rows(QStringLiteral(
        "SELECT h.volgnr, h.klnr FROM doc_headers h JOIN dosadr a ON a.dossierid = 1 AND a.kl = 'K' AND a.klnr = h.klnr "
        "WHERE h.dossierid = 1 AND h.bjnr = 1 AND h.dagb = 'VERK' AND h.status = 1 AND h.fc = 'F' AND a.btwnr LIKE 'BE%' "
        "AND EXISTS (SELECT 1 FROM doc_grids g WHERE g.dossierid = 1 AND g.bjnr = 1 AND g.dagb = 'VERK' AND g.volgnr = "
        "h.volgnr AND g.rooster = '03') ORDER BY h.volgnr LIMIT 1"));
    ASSERT_EQ(sale.size(), 1);
    const int volgnr = sale.first().section(u' ', 0, 0).toInt();
    const QString klnr = sale.first().section(u' ', 1);
    const auto listed = [&] {
        ksb::standin::runBound(db(), QStringLiteral("DELETE FROM btwlh WHERE dossierid = 1 AND jaar = ?"), {year}, "test");
        ksb::standin::runBound(db(), QStringLiteral("DELETE FROM btwld WHERE dossierid = 1 AND jaar = ?"), {year}, "test");
        auto pars = TBTWListingNieuw::Create(year, QLatin1Char('K'), false, false, 0, QString(), 1, false);
        pars->RNr = 3520;
        auto r = runJob(*pars);
        EXPECT_TRUE(r->IsSuccess) << r->ExtMss.toStdString();
        return rows(QStringLiteral("SELECT printf('%.2f %.2f', omzet, btw) FROM btwld WHERE dossierid = 1 AND jaar = ? AND "
                                   "kl = 'K' AND klnr = ?"),
                    {year, klnr})
            .value(0);
    };
    const QString before = listed();
    const double omzet = before.section(u' ', 0, 0).toDouble(), btw = before.section(u' ', 1).toDouble();
    const double ownOmzet = value(QStringLiteral("SELECT SUM(bbasis) FROM doc_grids WHERE dossierid = 1 AND bjnr = 1 AND "
                                                 "dagb = 'VERK' AND volgnr = ? AND rooster IN ('00', '01', '02', '03')"),
                                  {volgnr})
                                .toDouble();
    const double ownBtw = value(QStringLiteral("SELECT SUM(bbasis) FROM doc_grids WHERE dossierid = 1 AND bjnr = 1 AND "
                                               "dagb = 'VERK' AND volgnr = ? AND rooster = '54'"),
                                {volgnr})
                              .toDouble();
    auto h = makeRecord<TDOCh>();
    h->Bjnr = 1;
    h->SoortDoc = QStringLiteral("V");
    h->Dagb = QStringLiteral("VERK");
    h->Volgnr = volgnr;
    h->LOmzDoc = 40;
    h->LBtwDoc = 8.4;
    ASSERT_TRUE(proxy().B_DOC_AV_UpdateBTWL(h.get())->IsSuccess);
    EXPECT_EQ(listed(), QStringLiteral("%1 %2")
                                .arg(omzet - ownOmzet + 40, 0, 'f', 2)
                                .arg(btw - ownBtw + 8.4, 0, 'f', 2));
}

// Over the whole demo dossier as seeded, the derived rows agree with the lines they come
// from: every VAT grid on a journal line equals that line (output VAT and VAT to repay
// credit, deductible VAT and VAT to recover debit); every purchase and sales document's
// relation line carries its total; the turnover and VAT per month of the consultations
// and the dashboard's turnover per customer equal the relation and VAT lines of the booked
// documents.
// The demo as seeded today holds no document dated later: a bank reads "booked up to"
// no later than today.
TEST_F(Booking, DemoDocumentsAreNeverDatedAfterTheDayTheyAreSeeded)
{
    const double today = ksb::rtl::dateToDateTime(QDate::currentDate());
    EXPECT_EQ(rows(QStringLiteral("SELECT dagb, volgnr, bdatum FROM doc_headers WHERE dossierid = 1 AND bdatum > ?"),
                   {today}),
              QStringList());
    EXPECT_GT(value(QStringLiteral("SELECT COUNT(*) FROM doc_headers WHERE dossierid = 1 AND dagb = 'BANK'")).toInt(), 0);
    // Nor are its payment files made after that day.
    EXPECT_EQ(rows(QStringLiteral("SELECT betnr, oms, datumo FROM beth WHERE dossierid = 1 AND datumo >= ? + 1"), {today}),
              QStringList());
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM beth WHERE dossierid = 1")).toInt(), 3);
}

TEST_F(Booking, DemoDerivedRowsAgreeWithTheirLines)
{
    // Grid amounts per journal line, signed as the line: grids of VAT owed credit, of VAT
    // deductible debit.
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT g.dagb, g.volgnr, g.lynnr, printf('%.2f', SUM(CASE WHEN g.rooster IN ('54', '55', '56', '57', "
                  "'61', '63') THEN g.bbasis ELSE -g.bbasis END)), printf('%.2f', l.crbasis - l.dbbasis) FROM doc_grids g "
                  "JOIN doc_lines l ON l.dossierid = g.dossierid AND l.bjnr = g.bjnr AND l.soortdoc = g.soortdoc AND "
                  "l.dagb = g.dagb AND l.volgnr = g.volgnr AND l.lynnr = g.lynnr AND l.lynnr2 = g.lynnr2 WHERE "
                  "g.dossierid = 1 AND g.soortdoc IN ('A', 'V') AND g.rooster IN ('54', '55', '56', '57', '59', '61', "
                  "'62', '63', '64') GROUP BY g.bjnr, g.soortdoc, g.dagb, g.volgnr, g.lynnr, g.lynnr2 HAVING "
                  "ABS(SUM(CASE WHEN g.rooster IN ('54', '55', '56', '57', '61', '63') THEN g.bbasis ELSE -g.bbasis END) "
                  "- (l.crbasis - l.dbbasis)) >= 0.005")),
              QStringList());
    // Every booked purchase and sales document with lines has its grids, and its
    // relation line carries its total in the dossier's currency.
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT h.bjnr, h.dagb, h.volgnr, printf('%.2f', h.totaal * h.koers), printf('%.2f', SUM(l.dbbasis - "
                  "l.crbasis)) FROM doc_headers h JOIN doc_lines l ON l.dossierid = h.dossierid AND l.bjnr = h.bjnr AND "
                  "l.soortdoc = h.soortdoc AND l.dagb = h.dagb AND l.volgnr = h.volgnr AND l.kl <> '' WHERE h.dossierid = 1 "
                  "AND h.soortdoc IN ('A', 'V') AND h.status >= 1 GROUP BY h.bjnr, h.soortdoc, h.dagb, h.volgnr HAVING "
                  "ABS(ABS(SUM(l.dbbasis - l.crbasis)) - ROUND(h.totaal * h.koers, 2)) >= 0.015")),
              QStringList());
    EXPECT_GT(value(QStringLiteral("SELECT COUNT(*) FROM doc_headers WHERE dossierid = 1 AND soortdoc IN ('A', 'V') AND "
                                   "status = 2"))
                  .toInt(),
              10);

    // Turnover with VAT and the VAT per month, from the consultation, against the booked
    // customers' relation lines and the sales documents' VAT lines.
    auto everyone = makeRecord<TADRSel>();
    everyone->Kl = QStringLiteral("KL");
    std::unique_ptr<TResult> r;
    auto sets = proxy().B_GetOmzet_Periode(everyone.get(), false, -1, -1, r);
    ASSERT_TRUE(r->IsSuccess) << r->ExtMss.toStdString();
    QStringList consulted;
    auto *q = sets->GetDataSet(QStringLiteral("QRY"));
    for (q->First(); !q->Eof(); q->Next())
        if (q->FieldByName("omzetK").AsFloat() != 0 || q->FieldByName("btwK").AsFloat() != 0)
            consulted << QStringLiteral("%1-%2 %3 %4")
                             .arg(q->FieldByName("jaar").AsInteger())
                             .arg(q->FieldByName("maand").AsInteger(), 2, 10, QLatin1Char('0'))
                             .arg(q->FieldByName("omzetK").AsFloat(), 0, 'f', 2)
                             .arg(q->FieldByName("btwK").AsFloat(), 0, 'f', 2);
    const QStringList booked = rows(QStringLiteral(
        "SELECT strftime('%Y-%m', date(h.bdatum + 2415018.5)) AS m, printf('%.2f', SUM((SELECT COALESCE(SUM(l.dbbasis - "
        "l.crbasis), 0) FROM doc_lines l WHERE l.dossierid = h.dossierid AND l.bjnr = h.bjnr AND l.soortdoc = h.soortdoc "
        "AND l.dagb = h.dagb AND l.volgnr = h.volgnr AND l.kl = 'K'))), printf('%.2f', SUM((SELECT COALESCE(SUM(CASE WHEN "
        "g.rooster IN ('54', '55', '56', '57', '61', '63') THEN g.bbasis ELSE -g.bbasis END), 0) FROM doc_grids g WHERE "
        "g.dossierid = h.dossierid AND g.bjnr = h.bjnr AND g.soortdoc = h.soortdoc AND g.dagb = h.dagb AND g.volgnr = "
        "h.volgnr AND g.rooster IN ('54', '55', '56', '57', '59', '61', '62', '63', '64')))) FROM doc_headers h WHERE "
        "h.dossierid = 1 AND h.soortdoc = 'V' AND h.status = 2 GROUP BY m ORDER BY m"));
    EXPECT_FALSE(booked.isEmpty());
    EXPECT_EQ(consulted.join(u'|').toStdString(), booked.join(u'|').toStdString());

    // The dashboard's customers, all periods, definitively booked: each one's turnover is
    // its relation lines.
    auto par = makeRecord<TKSBDashboardPar>();
    par->KL = QStringLiteral("K");
    par->KL_Van = -1;
    par->KL_Tot = -1;
    par->KL_Top = 100;
    par->DocStatus = 2;
    par->Bjnr = 1;
    std::unique_ptr<TResult> dr;
    auto dash = proxy().B_DASHBOARD_GetKL(par.get(), dr);
    ASSERT_TRUE(dr->IsSuccess) << dr->ExtMss.toStdString();
    QStringList top;
    auto *t = dash->GetDataSet(QStringLiteral("TOP"));
    for (t->First(); !t->Eof(); t->Next())
        top << t->FieldByName("klnr").AsString() + u' ' + QString::number(t->FieldByName("omzet").AsFloat(), 'f', 2);
    top.sort();
    EXPECT_EQ(top.join(u'|').toStdString(),
              rows(QStringLiteral("SELECT l.klnr, printf('%.2f', SUM(l.dbbasis - l.crbasis)) FROM doc_lines l JOIN doc_headers "
                                  "h ON h.dossierid = l.dossierid AND h.bjnr = l.bjnr AND h.soortdoc = l.soortdoc AND "
                                  "h.dagb = l.dagb AND h.volgnr = l.volgnr WHERE l.dossierid = 1 AND l.soortdoc = 'V' AND "
                                  "l.kl = 'K' AND h.status = 2 GROUP BY l.klnr ORDER BY l.klnr"))
                  .join(u'|')
                  .toStdString());
}

// An item settled in full has nothing left; an item with nothing left is settled. The
// customers' and suppliers' open amounts are the same in the ageing and on the dashboard,
// for the definitive documents and for the provisional ones with them; a document that is
// not booked yet is nobody's open item.
TEST_F(Booking, OpenItemsAreTheUnsettledBalancesInEveryWindow)
{
    const QString items = QStringLiteral(
        "SELECT l.brs, l.kl, l.klnr, l.afpcode, printf('%.2f', SUM(l.dbbasis - l.crbasis)) FROM doc_lines l JOIN "
        "doc_headers h ON h.dossierid = l.dossierid AND h.bjnr = l.bjnr AND h.soortdoc = l.soortdoc AND h.dagb = l.dagb "
        "AND h.volgnr = l.volgnr LEFT JOIN afp_closed c ON c.dossierid = l.dossierid AND c.brs = l.brs AND c.kl = l.kl "
        "AND c.klnr = l.klnr AND c.afpcode = l.afpcode WHERE l.dossierid = 1 AND h.status >= 1 AND l.kl IN ('K', 'L') "
        "AND l.afpcode <> '' AND c.afpcode IS %1 NULL GROUP BY l.brs, l.kl, l.klnr, l.afpcode HAVING "
        "ABS(SUM(l.dbbasis - l.crbasis)) %2 0.005");
    EXPECT_EQ(rows(items.arg(QStringLiteral("NOT"), QStringLiteral(">="))), QStringList());
    EXPECT_EQ(rows(items.arg(QString(), QStringLiteral("<"))), QStringList());
    EXPECT_GT(value(QStringLiteral("SELECT COUNT(*) FROM afp_closed WHERE dossierid = 1")).toInt(), 0);

    for (const int status : {1, 2}) {
        for (const char *kind : {"K", "L"}) {
            SCOPED_TRACE(std::string(kind) + " status " + std::to_string(status));
            auto par = makeRecord<TKSBDashboardPar>();
            par->KL = QLatin1String(kind);
            par->KL_Van = -1;
            par->KL_Tot = -1;
            par->KL_Top = 10;
            par->DocStatus = status;
            par->Bjnr = 1;
            std::unique_ptr<TResult> dr;
            auto dash = proxy().B_DASHBOARD_GetKL(par.get(), dr);
            ASSERT_TRUE(dr->IsSuccess) << dr->ExtMss.toStdString();
            double dashboard = 0;
            auto *saldo = dash->GetDataSet(QStringLiteral("SALDO"));
            for (saldo->First(); !saldo->Eof(); saldo->Next())
                dashboard += saldo->FieldByName("bedrag").AsFloat();

            auto sel = makeRecord<TADRSel>();
            sel->Kl = QLatin1String(kind);
            std::unique_ptr<TResult> r;
            auto sets = proxy().B_OUD_KL_Get(sel.get(), 2958465, status, 0, r);
            ASSERT_TRUE(r->IsSuccess) << r->ExtMss.toStdString();
            double ageing = 0;
            auto *q = sets->GetDataSet(QStringLiteral("QRY"));
            for (q->First(); !q->Eof(); q->Next()) {
                ageing += q->FieldByName("dbbasis").AsFloat() - q->FieldByName("crbasis").AsFloat();
                EXPECT_GE(q->FieldByName("status").AsInteger(), status);
            }
            const double booked =
                value(QStringLiteral("SELECT COALESCE(SUM(l.dbbasis - l.crbasis), 0) FROM doc_lines l JOIN doc_headers h ON "
                                     "h.dossierid = l.dossierid AND h.bjnr = l.bjnr AND h.soortdoc = l.soortdoc AND "
                                     "h.dagb = l.dagb AND h.volgnr = l.volgnr LEFT JOIN afp_closed c ON c.dossierid = "
                                     "l.dossierid AND c.brs = l.brs AND c.kl = l.kl AND c.klnr = l.klnr AND c.afpcode = "
                                     "l.afpcode WHERE l.dossierid = 1 AND l.kl = ? AND h.status >= ? AND c.afpcode IS NULL"),
                      {QLatin1String(kind), status})
                    .toDouble();
            EXPECT_NE(booked, 0);
            EXPECT_NEAR(dashboard, booked, 0.005);
            EXPECT_NEAR(ageing, booked, 0.005);
        }
    }
}

// A document entered line by line is booked definitively through the same routine: its
// journal lines and grids are made again from its booking lines, so a row changed behind
// its back does not stay; a reversal of a sales invoice is a credit note with a credit
// note's grids.
TEST_F(Booking, DefinitiveBookingAndReversalDeriveFromTheBookingLines)
{
    BookingDocument invoice = sale(920, "F", "V21", 1000, 4, "NORMAAL", 1210, 210);
    ASSERT_EQ(ksb::standin::bookDocument(db(), 1, invoice), QString());
    ASSERT_TRUE(QSqlQuery(db()).exec(QStringLiteral("UPDATE doc_grids SET bbasis = 1 WHERE dossierid = 1 AND dagb = 'VERK' "
                                                    "AND volgnr = 920")));
    TDOCSel one;
    one.QRYnr = 3;
    one.Bjnr = 1;
    one.SoortDoc = QStringLiteral("V");
    one.Dagb = QStringLiteral("VERK");
    one.Volgnr = 920;
    std::unique_ptr<TResult> booked;
    server->storage().writeTransaction([&](QSqlDatabase tx) { booked = ksb::standin::bookDocuments(tx, 1, one); });
    ASSERT_TRUE(booked->IsSuccess) << booked->ExtMss.toStdString();
    EXPECT_EQ(gridsOf(invoice.key), (QStringList{QStringLiteral("03 1000.00"), QStringLiteral("54 210.00")}));
    EXPECT_EQ(value(QStringLiteral("SELECT status FROM doc_headers WHERE dossierid = 1 AND dagb = 'VERK' AND volgnr = 920"))
                  .toInt(),
              2);

    auto reverse = makeRecord<TCopyDocPar>();
    reverse->CopyOrTegenBoeken = QStringLiteral("T");
    reverse->FromBjnr = 1;
    reverse->FromSoortDoc = QStringLiteral("V");
    reverse->FromDagb = QStringLiteral("VERK");
    reverse->FromVolgnr = 920;
    reverse->ToBjnr = 1;
    reverse->ToDagb = QStringLiteral("VERK");
    reverse->ToDoc = QStringLiteral("T920C");
    reverse->BDatum = invoice.bdatum;
    auto made = proxy().B_DOC_CopyOfTegenBoeken(reverse.get());
    ASSERT_TRUE(made->IsSuccess) << made->ExtMss.toStdString();
    const ksb::standin::DocKey credit{1, QStringLiteral("V"), QStringLiteral("VERK"), int(made->DPar1)};
    EXPECT_EQ(gridsOf(credit), (QStringList{QStringLiteral("49 1000.00"), QStringLiteral("64 210.00")}));
    EXPECT_EQ(value(QStringLiteral("SELECT fc FROM doc_headers WHERE dossierid = 1 AND dagb = 'VERK' AND volgnr = ?"),
                    {credit.volgnr})
                  .toString(),
              QStringLiteral("C"));
    // The credit note opens an item of its own against the invoice's.
    EXPECT_EQ(rows(QStringLiteral("SELECT printf('%.2f', db - cr) FROM doc_lines WHERE dossierid = 1 AND dagb = 'VERK' AND "
                                  "volgnr = ? AND kl = 'K'"),
                   {credit.volgnr}),
              QStringList{QStringLiteral("-1210.00")});
    one.Volgnr = credit.volgnr;
    server->storage().writeTransaction([&](QSqlDatabase tx) { booked = ksb::standin::bookDocuments(tx, 1, one); });
    EXPECT_TRUE(booked->IsSuccess) << booked->ExtMss.toStdString();
}

// A VAT grid the bookkeeper changed or removed by hand on a line stays through later
// bookings of the document, definitive too, and is what the VAT return sums; a line whose
// VAT code or amount is changed gets its grids computed again; a definitive document or a
// closed year takes no change of its grids.
TEST_F(Booking, GridsSetByHandStayUntilTheirLineChanges)
{
    auto p = proxy();
    const int year = QDate::currentDate().year();
    const auto purchase = [&](int volgnr) {
        BookingDocument d;
        d.key = {1, QStringLiteral("A"), QStringLiteral("AANK"), volgnr};
        d.status = 1;
        d.doc = QStringLiteral("H%1").arg(volgnr);
        d.klnr = QStringLiteral("000001/000");
        d.bdatum = day(QDate(year, 12, 1));
        d.totaal = 1815;
        d.btw = 315;
        d.vatLines = {VatBookingLine{QStringLiteral("604000"), QStringLiteral("Goederen"), QStringLiteral("A81"),
                                     QStringLiteral("NORMAAL"), 1000, 4, 100},
                      VatBookingLine{QStringLiteral("611000"), QStringLiteral("Onderhoud"), QStringLiteral("A82"),
                                     QStringLiteral("NORMAAL"), 500, 4, 100}};
        EXPECT_EQ(ksb::standin::bookDocument(db(), 1, d), QString());
        return d.key;
    };
    const auto lineOn = [&](const ksb::standin::DocKey &k, const char *brs) {
        return value(QStringLiteral("SELECT lynnr FROM doc_lines WHERE dossierid = 1 AND dagb = 'AANK' AND volgnr = ? AND "
                                    "brs = ?"),
                     {k.volgnr, QLatin1String(brs)})
            .toInt();
    };
    // A booking line changed through the entry window's line pane.
    const auto changeLine = [&](const ksb::standin::DocKey &k, int lynnr, const char *brs, double bbasis,
                                const char *btwc, const char *comm) {
        auto line = makeRecord<TDOCd1>();
        line->Lynnr = lynnr;
        line->Brs = QLatin1String(brs);
        line->BBasis = bbasis;
        line->AftrekP = 100;
        line->BtwC = QLatin1String(btwc);
        line->BtwT = 4;
        line->Bvrst = QStringLiteral("NORMAAL");
        line->Comm = QLatin1String(comm);
        auto i = makeRecord<TDOCInfo>();
        i->StelDocIn(1, QStringLiteral("A"), QStringLiteral("AANK"), k.volgnr);
        std::unique_ptr<TResult> r;
        p.B_DOC_AV_D1_InsertUpdate(QStringLiteral("U"), line.get(), i.get(), r);
        ASSERT_TRUE(r && r->IsSuccess) << (r ? r->ExtMss.toStdString() : std::string());
    };
    // The December return of the definitive documents, made anew.
    const auto december = [&] {
        QSqlQuery(db()).exec(QStringLiteral("DELETE FROM btwad WHERE dossierid = 1 AND volgnr IN (SELECT volgnr FROM "
                                            "btwah WHERE dossierid = 1 AND jaar = %1 AND kw = 12)").arg(year));
        QSqlQuery(db()).exec(QStringLiteral("DELETE FROM btwah WHERE dossierid = 1 AND jaar = %1 AND kw = 12").arg(year));
        auto pars = TBTWAangifteNieuw::Create(1, year, 12, 0, 0, false);
        pars->RNr = 3500;
        pars->Status = 2;
        auto r = runJob(*pars);
        EXPECT_TRUE(r->IsSuccess) << r->ExtMss.toStdString();
        return returnGrids(r->xGood);
    };

    const ksb::standin::DocKey a = purchase(940);
    const int goods = lineOn(a, "604000"), upkeep = lineOn(a, "611000");
    ASSERT_TRUE(p.B_DOC_D3_InsertUpdate("U", 1, "A", "AANK", a.volgnr, goods, 0, "81", 900, 1)->IsSuccess);
    ASSERT_TRUE(p.B_DOC_D3_Delete(1, "A", "AANK", a.volgnr, upkeep, 0, "82")->IsSuccess);
    const QStringList byHand{QStringLiteral("59 315.00"), QStringLiteral("81 900.00")};
    EXPECT_EQ(gridsOf(a), byHand);
    // A remark on a line leaves it what it was.
    changeLine(a, 2, "611000", 500, "A82", "nagekeken");
    EXPECT_EQ(gridsOf(a), byHand);

    const QMap<QString, double> before = december();
    auto pars = makeRecord<TDefBoekenPars>();
    pars->AllOrCurrent = QStringLiteral("C");
    pars->MSoort = 1;
    pars->DOCSel->Bjnr = 1;
    pars->DOCSel->SoortDoc = QStringLiteral("A");
    pars->DOCSel->Dagb = QStringLiteral("AANK");
    pars->DOCSel->Volgnr = a.volgnr;
    auto booked = p.B_DOC_H_DefBoeken(pars.get());
    ASSERT_TRUE(booked->IsSuccess) << booked->ExtMss.toStdString();
    ASSERT_EQ(value(QStringLiteral("SELECT status FROM doc_headers WHERE dossierid = 1 AND dagb = 'AANK' AND volgnr = ?"),
                    {a.volgnr})
                  .toInt(),
              2);
    EXPECT_EQ(gridsOf(a), byHand);
    QMap<QString, double> added = december();
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        added[it.key()] = std::round((added.value(it.key()) - it.value()) * 100) / 100;
    added.removeIf([](auto it) { return std::abs(it.value()) < 0.005; });
    EXPECT_EQ(added, (QMap<QString, double>{{QStringLiteral("59"), 315}, {QStringLiteral("81"), 900}}));
    EXPECT_EQ(brokenBookings(), QStringList());
    // Booked definitively, its grids stay as booked.
    auto late = p.B_DOC_D3_InsertUpdate("U", 1, "A", "AANK", a.volgnr, goods, 0, "81", 1, 1);
    EXPECT_FALSE(late->IsSuccess);
    EXPECT_TRUE(late->ExtMss.contains(QStringLiteral("definitief"))) << late->ExtMss.toStdString();
    EXPECT_FALSE(p.B_DOC_D3_Delete(1, "A", "AANK", a.volgnr, goods, 0, "81")->IsSuccess);
    EXPECT_EQ(gridsOf(a), byHand);

    // A line whose VAT code changes, then one whose amount changes, has its grids again
    // from the code; the other line keeps what was set by hand, a provisional booking too.
    const ksb::standin::DocKey b = purchase(941);
    ASSERT_TRUE(p.B_DOC_D3_InsertUpdate("U", 1, "A", "AANK", b.volgnr, lineOn(b, "604000"), 0, "81", 1, 1)->IsSuccess);
    ASSERT_TRUE(p.B_DOC_D3_InsertUpdate("U", 1, "A", "AANK", b.volgnr, lineOn(b, "611000"), 0, "82", 2, 1)->IsSuccess);
    changeLine(b, 2, "611000", 500, "A81", "");
    EXPECT_EQ(gridsOf(b), (QStringList{QStringLiteral("59 315.00"), QStringLiteral("81 501.00")}));
    ASSERT_EQ(ksb::standin::bookStoredDocument(db(), 1, b, 1), QString());
    EXPECT_EQ(gridsOf(b), (QStringList{QStringLiteral("59 315.00"), QStringLiteral("81 501.00")}));
    changeLine(b, 1, "604000", 700, "A81", "");
    EXPECT_EQ(gridsOf(b), (QStringList{QStringLiteral("59 315.00"), QStringLiteral("81 1200.00")}));

    // In a closed year nothing of it changes.
    ASSERT_TRUE(QSqlQuery(db()).exec(QStringLiteral("UPDATE boekjaren SET afgesloten = 'J' WHERE dossierid = 1 AND nr = 1")));
    auto closed = p.B_DOC_D3_Delete(1, "A", "AANK", b.volgnr, lineOn(b, "604000"), 0, "81");
    EXPECT_FALSE(closed->IsSuccess);
    EXPECT_TRUE(closed->ExtMss.contains(QStringLiteral("afgesloten"))) << closed->ExtMss.toStdString();
    EXPECT_EQ(gridsOf(b), (QStringList{QStringLiteral("59 315.00"), QStringLiteral("81 1200.00")}));
}

// A deleted document takes its booking lines, VAT grids (those set by hand too) and its
// lines' details with it: the next document of its number starts without them.
TEST_F(Booking, ADeletedDocumentLeavesNothingOfItsLinesBehind)
{
    BookingDocument invoice = sale(960, "F", "V21", 1000, 4, "NORMAAL", 1210, 210);
    ASSERT_EQ(ksb::standin::bookDocument(db(), 1, invoice), QString());
    const int lynnr = value(QStringLiteral("SELECT lynnr FROM doc_lines WHERE dossierid = 1 AND dagb = 'VERK' AND volgnr = "
                                           "960 AND brs = '700000'"))
                          .toInt();
    ASSERT_TRUE(proxy().B_DOC_D3_InsertUpdate("U", 1, "V", "VERK", 960, lynnr, 0, "03", 900, 1)->IsSuccess);
    // The line's details as the entry window's frames leave them.
    const QString line = QStringLiteral("1, 1, 'V', 'VERK', 960, %1, 0").arg(lynnr);
    for (const QString &insert :
         {QStringLiteral("INSERT INTO doc_d5 (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, hoev, aantal) VALUES "
                         "(%1, 'KG', 12)"),
          QStringLiteral("INSERT INTO doc_anl (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, volgnr2, plankode, "
                         "arek, cr) VALUES (%1, 1, 'P1', 'A1', 1000)"),
          QStringLiteral("INSERT INTO doc_d4 (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, volgnr2) VALUES "
                         "(%1, 1)"),
          QStringLiteral("INSERT INTO doc_d6 (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, fzone) VALUES (%1, "
                         "'Z1')"),
          QStringLiteral("INSERT INTO doc_icl (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, iclcode) VALUES "
                         "(%1, 'L')")})
        ASSERT_TRUE(QSqlQuery(db()).exec(insert.arg(line))) << insert.toStdString();
    ASSERT_TRUE(proxy().B_DOC_H_Delete(1, QStringLiteral("V"), QStringLiteral("VERK"), 960, true)->IsSuccess);
    for (const char *table : {"doc_headers", "doc_lines", "doc_d1", "doc_grids", "doc_grids_hand", "doc_d5", "doc_anl",
                              "doc_d4", "doc_d6", "doc_icl"})
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE dossierid = 1 AND bjnr = 1 AND soortdoc = 'V' AND "
                                       "dagb = 'VERK' AND volgnr = 960")
                            .arg(QLatin1String(table)))
                      .toInt(),
                  0)
            << table;
}

// A plan's executions are booked by the server when they fall due, through the booking
// routine: each one a definitive miscellaneous entry of its group's journal holding the
// lines the planning shows, the execution marked with it, once however often and from
// however many callers at once the dossier is opened. What is not part of the plan,
// booked already, in a closed year or not balanced is refused, and nothing of it stays.
TEST_F(Booking, PlannedBookingsAreBookedThroughTheRoutineWithTheirDocument)
{
    const auto planning = [&](int soort, int volgnr) {
        std::unique_ptr<TResult> r;
        auto sets = proxy().B_PERJP_Get(1, soort, volgnr, -1, QString(), QStringLiteral("%"), r);
        EXPECT_TRUE(r->IsSuccess) << r->ExtMss.toStdString();
        QStringList out;
        auto *p = sets->GetDataSet(QStringLiteral("PERJPP"));
        for (p->First(); !p->Eof(); p->Next())
            out << QStringLiteral("%1 %2").arg(p->FieldByName("plannr").AsInteger()).arg(
                       p->FieldByName("b_bjnr").AsInteger() < 0 ? QStringLiteral("-")
                                                                : p->FieldByName("b_dagb").AsString().trimmed() + u'/'
                                                                      + p->FieldByName("b_doc").AsString().trimmed());
        return out;
    };
    // The fixture opened the demo dossier: every execution due by today is booked, none
    // ahead of it; the accrual's counter booking (due on the purchase's day) among them.
    const double today = day(QDate::currentDate());
    const QString dueAndBooked = QStringLiteral("SELECT soort, volgnr, plannr, execdatum < ? + 1, geboekt = 'J' FROM "
                                                "perjpp WHERE dossierid = 1 ORDER BY soort, volgnr, plannr");
    const QStringList executions = rows(dueAndBooked, {today});
    ASSERT_GT(executions.size(), 5);
    for (const QString &row : executions) {
        const QStringList f = row.split(u' ');
        EXPECT_EQ(f.at(3), f.at(4)) << row.toStdString();
    }
    const QStringList accrual = planning(0, 1);
    ASSERT_EQ(accrual.size(), 5);
    EXPECT_TRUE(accrual.at(0).startsWith(QLatin1String("0 DIV/"))) << accrual.at(0).toStdString();
    const QString booked = QStringLiteral(
        "SELECT p.soort, p.volgnr, p.plannr, h.bjnr, h.dagb, h.volgnr, h.status FROM perjpp p JOIN doc_headers h ON "
        "h.dossierid = p.dossierid AND h.bjnr = p.b_bjnr AND h.soortdoc = p.b_soortdoc AND h.dagb = p.b_dagb AND "
        "h.volgnr = p.b_volgnr WHERE p.dossierid = 1 AND p.geboekt = 'J' ORDER BY p.soort, p.volgnr, p.plannr");
    const QStringList bookedAtOpening = rows(booked);
    ASSERT_FALSE(bookedAtOpening.isEmpty());
    ASSERT_TRUE(bookedAtOpening.first().startsWith(QLatin1String("0 1 0 "))) << bookedAtOpening.first().toStdString();
    const int counter = bookedAtOpening.first().section(u' ', 5, 5).toInt();
    EXPECT_EQ(linesOf(1, QStringLiteral("D"), QStringLiteral("DIV"), counter),
              (QStringList{QStringLiteral("490000 1000.00 0.00"), QStringLiteral("604000 0.00 1000.00")}));
    int rents = 0;
    for (const QString &row : bookedAtOpening) {
        const QStringList f = row.split(u' ');
        EXPECT_EQ(f.at(6), QStringLiteral("2")) << row.toStdString();
        if (f.at(0) != QLatin1String("1"))
            continue;
        ++rents;
        // The office rent of a month gone by, with the plan's entry.
        EXPECT_EQ(linesOf(f.at(3).toInt(), QStringLiteral("D"), f.at(4), f.at(5).toInt()),
                  (QStringList{QStringLiteral("610000 900.00 0.00"), QStringLiteral("489000 0.00 900.00")}))
            << row.toStdString();
        // The rent line charged to the plan's analytic account, as the planning shows it.
        EXPECT_EQ(rows(QStringLiteral("SELECT lynnr2, brs, plankode, arek, printf('%.2f', db - cr) FROM doc_anl WHERE "
                                      "dossierid = 1 AND bjnr = ? AND soortdoc = 'D' AND dagb = ? AND volgnr = ?"),
                       {f.at(3).toInt(), f.at(4), f.at(5).toInt()}),
                  QStringList{QStringLiteral("0 610000 KOST 100100 900.00")})
            << row.toStdString();
    }
    EXPECT_EQ(planning(1, 1).filter(QRegularExpression(QStringLiteral("^\\d+ DIV/"))).size(), rents);

    // A new plan of this year's month ends, then the dossier opened by several callers at
    // once: each of its due executions is booked once, the ones booked before not again.
    const auto rent = rentPlan(QStringLiteral("Huur garage"), 12, 150, 150);
    const auto inserted = proxy().B_PERJP_Insert(rent.get());
    ASSERT_TRUE(inserted->IsSuccess) << inserted->ExtMss.toStdString();
    const int garage = int(inserted->DPar1);
    const int garageDue = value(QStringLiteral("SELECT COUNT(*) FROM perjpp WHERE dossierid = 1 AND soort = 1 AND volgnr = ? "
                                               "AND execdatum < ? + 1"),
                                {garage, today})
                              .toInt();
    const int documents = value(QStringLiteral("SELECT COUNT(*) FROM doc_headers WHERE dossierid = 1")).toInt();
    std::vector<std::thread> openers;
    std::atomic<int> opened{0};
    for (int i = 0; i < 4; ++i)
        openers.emplace_back([&] {
            if (TKSBServerMethodsClient(&connection, false).B_OpenSession(1, QString())->IsSuccess)
                ++opened;
        });
    for (std::thread &t : openers)
        t.join();
    EXPECT_EQ(opened, 4);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM doc_headers WHERE dossierid = 1")).toInt(), documents + garageDue);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM perjpp WHERE dossierid = 1 AND soort = 1 AND volgnr = ? AND "
                                   "geboekt = 'J'"),
                    {garage})
                  .toInt(),
              garageDue);
    EXPECT_EQ(rows(booked).mid(0, bookedAtOpening.size()), bookedAtOpening);
    ksb::standin::PlannedRun run;
    server->storage().writeTransaction(
        [&](QSqlDatabase tx) { run = ksb::standin::bookDuePlannedExecutions(tx, 1, today); });
    EXPECT_EQ(run.booked, 0);
    EXPECT_TRUE(run.refused.isEmpty()) << run.refused.join(u'\n').toStdString();

    // Refused, writing nothing: an execution outside the plan, one booked already, a
    // recurring entry that does not balance, and any execution of a closed year.
    const auto uneven = rentPlan(QStringLiteral("Onevenwichtige huur"), 2, 100, 90);
    auto added = proxy().B_PERJP_Insert(uneven.get());
    ASSERT_TRUE(added->IsSuccess) << added->ExtMss.toStdString();
    const int unevenPlan = int(added->DPar1);
    const int before = value(QStringLiteral("SELECT COUNT(*) FROM doc_headers WHERE dossierid = 1")).toInt();
    QStringList refusals;
    server->storage().writeTransaction([&](QSqlDatabase tx) {
        refusals << ksb::standin::bookPlannedExecution(tx, 1, 0, 1, 9) << ksb::standin::bookPlannedExecution(tx, 1, 0, 1, 0)
                 << ksb::standin::bookPlannedExecution(tx, 1, 1, unevenPlan, 1);
        QSqlQuery(tx).exec(QStringLiteral("UPDATE boekjaren SET afgesloten = 'J' WHERE dossierid = 1 AND nr = 1"));
        refusals << ksb::standin::bookPlannedExecution(tx, 1, 0, 1, 1);
    });
    ASSERT_EQ(refusals.size(), 4);
    EXPECT_TRUE(refusals.at(0).contains(QLatin1String("hoort niet bij"))) << refusals.at(0).toStdString();
    EXPECT_TRUE(refusals.at(1).contains(QLatin1String("al geboekt"))) << refusals.at(1).toStdString();
    EXPECT_TRUE(refusals.at(2).contains(QLatin1String("niet in evenwicht"))) << refusals.at(2).toStdString();
    EXPECT_TRUE(refusals.at(3).contains(QLatin1String("afgesloten"))) << refusals.at(3).toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM doc_headers WHERE dossierid = 1")).toInt(), before);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM perjpp WHERE dossierid = 1 AND ((soort = 1 AND volgnr = ?) OR "
                                   "(soort = 0 AND volgnr = 1 AND plannr > 0)) AND geboekt = 'J'"),
                    {unevenPlan})
                  .toInt(),
              0);
    EXPECT_EQ(brokenBookings(), QStringList());
}

// The server's own round of the plans, while it runs: an execution that falls due is booked
// without any call, once.
class BookingOnTimer : public Booking {
protected:
    ksb::standin::Options options() override
    {
        ksb::standin::Options o = Booking::options();
        o.duePlansEverySeconds = 0.05;
        return o;
    }
};

TEST_F(BookingOnTimer, ADueExecutionIsBookedWhileTheServerRuns)
{
    // A plan of next year's months, then its first execution brought forward to today.
    const auto rent = rentPlan(QStringLiteral("Huur archief"), 2, 75, 75, QDate(QDate::currentDate().year() + 1, 1, 1));
    const auto inserted = proxy().B_PERJP_Insert(rent.get());
    ASSERT_TRUE(inserted->IsSuccess) << inserted->ExtMss.toStdString();
    const int plan = int(inserted->DPar1);
    const double today = day(QDate::currentDate());
    server->storage().writeTransaction([&](QSqlDatabase tx) {
        QSqlQuery q(tx);
        q.prepare(QStringLiteral("UPDATE perjpp SET execdatum = ? WHERE dossierid = 1 AND soort = 1 AND volgnr = ? AND "
                                 "plannr = 1"));
        q.addBindValue(today);
        q.addBindValue(plan);
        ASSERT_TRUE(q.exec());
    });
    const QString state = QStringLiteral("SELECT group_concat(plannr || geboekt, ' ') FROM (SELECT plannr, geboekt FROM "
                                         "perjpp WHERE dossierid = 1 AND soort = 1 AND volgnr = ? ORDER BY plannr)");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (value(state, {plan}).toString() != QLatin1String("1J 2N") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(value(state, {plan}).toString(), QStringLiteral("1J 2N"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM doc_headers WHERE dossierid = 1 AND comm = 'Huur archief'")).toInt(),
              1);
}

// Definitive openings are their relations' open items, booked through the routine: the
// customer's consultation lists each with its total as its balance, the ledger of the
// central account is left as its own opening made it, and removing the definitive
// openings removes their items.
TEST_F(Booking, DefinitiveOpeningsAreTheRelationsOpenItems)
{
    const QString openingItems = QStringLiteral(
        "SELECT l.kl, l.klnr, l.afpcode, printf('%.2f', SUM(l.dbbasis - l.crbasis)) FROM doc_lines l WHERE l.dossierid = 1 "
        "AND l.dagb = '*OPEN*' AND l.volgnr > 1000 AND l.kl <> '' GROUP BY l.kl, l.klnr, l.afpcode ORDER BY l.kl, l.afpcode");
    // The demo's definitive customer and supplier openings.
    const QStringList demo = rows(openingItems);
    ASSERT_EQ(demo.size(), 2);
    EXPECT_TRUE(demo.at(0).startsWith(QLatin1String("K ")) && demo.at(0).endsWith(QLatin1String("VERK/240355 605.00")))
        << demo.at(0).toStdString();
    EXPECT_TRUE(demo.at(1).startsWith(QLatin1String("L ")) && demo.at(1).endsWith(QLatin1String("AANK/240077 -242.00")))
        << demo.at(1).toStdString();
    const auto centralBalance = [&] {
        return value(QStringLiteral("SELECT printf('%.2f', COALESCE(SUM(dbbasis - crbasis), 0)) FROM doc_lines WHERE "
                                    "dossierid = 1 AND brs IN ('400000', '440000')"))
            .toString();
    };
    const QString ledger = centralBalance();

    // Two provisional openings of a customer, one in dollars, booked definitively and added.
    ASSERT_TRUE(proxy().B_BJ_Openen(1)->IsSuccess);
    const QString klnr = value(QStringLiteral("SELECT klnr FROM dosadr WHERE dossierid = 1 AND kl = 'K' ORDER BY klnr "
                                              "LIMIT 1"))
                             .toString();
    const QString naam = value(QStringLiteral("SELECT naam1 FROM dosadr WHERE dossierid = 1 AND kl = 'K' AND klnr = ?"),
                               {klnr})
                             .toString();
    for (const auto &[doc, fc, total, munt, koers] :
         {std::tuple{"250901", "F", 484.0, "EUR", 1.0}, std::tuple{"250902", "C", 100.0, "USD", 0.9}}) {
        TOpenBoeking o;
        o.KL = QStringLiteral("K");
        o.Naam = naam;
        o.SoortDoc = QStringLiteral("V");
        o.Dagb = QStringLiteral("VERK");
        o.Doc = QLatin1String(doc);
        o.FC = QLatin1String(fc);
        o.FDatum = day(QDate(QDate::currentDate().year() - 1, 11, 15));
        o.VDatum = o.FDatum + 30;
        o.TotaalDoc = total;
        o.Munt = QLatin1String(munt);
        o.Koers = koers;
        auto r = proxy().B_OPEN_Insert(&o);
        ASSERT_TRUE(r->IsSuccess) << r->ExtMss.toStdString();
    }
    auto processed = proxy().B_OPEN_Verwerken(QStringLiteral("K"), false);
    ASSERT_TRUE(processed->IsSuccess) << processed->ExtMss.toStdString();
    EXPECT_EQ(rows(openingItems).filter(QStringLiteral("K %1 VERK/2509").arg(klnr)),
              (QStringList{QStringLiteral("K %1 VERK/250901 484.00").arg(klnr),
                           QStringLiteral("K %1 VERK/250902 -90.00").arg(klnr)}));
    EXPECT_EQ(centralBalance(), ledger);
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT h.status, h.munt, date(h.vdatum + 2415018.5) FROM doc_headers h JOIN "
                                  "doc_lines l ON l.dossierid = h.dossierid AND l.bjnr = h.bjnr AND l.soortdoc = h.soortdoc "
                                  "AND l.dagb = h.dagb AND l.volgnr = h.volgnr WHERE h.dossierid = 1 AND l.afpcode = "
                                  "'VERK/250902'")),
              QStringList{QStringLiteral("2 USD %1-12-15").arg(QDate::currentDate().year() - 1)});
    // The ageing of the customer holds them as any open invoice and credit note.
    auto sel = makeRecord<TADRSel>();
    sel->Kl = QStringLiteral("K");
    std::unique_ptr<TResult> r;
    auto sets = proxy().B_OUD_KL_Get(sel.get(), 2958465, 2, 0, r);
    ASSERT_TRUE(r->IsSuccess) << r->ExtMss.toStdString();
    double aged = 0;
    auto *q = sets->GetDataSet(QStringLiteral("QRY"));
    for (q->First(); !q->Eof(); q->Next())
        if (q->FieldByName("klnr").AsString().trimmed() == klnr)
            aged += q->FieldByName("dbbasis").AsFloat() - q->FieldByName("crbasis").AsFloat();
    const double unsettled =
        value(QStringLiteral("SELECT COALESCE(SUM(l.dbbasis - l.crbasis), 0) FROM doc_lines l JOIN doc_headers h ON "
                             "h.dossierid = l.dossierid AND h.bjnr = l.bjnr AND h.soortdoc = l.soortdoc AND h.dagb = l.dagb "
                             "AND h.volgnr = l.volgnr LEFT JOIN afp_closed c ON c.dossierid = l.dossierid AND c.brs = l.brs "
                             "AND c.kl = l.kl AND c.klnr = l.klnr AND c.afpcode = l.afpcode WHERE l.dossierid = 1 AND "
                             "l.kl = 'K' AND l.klnr = ? AND h.status = 2 AND c.afpcode IS NULL"),
              {klnr})
            .toDouble();
    EXPECT_NEAR(aged, unsettled, 0.005);
    EXPECT_EQ(brokenBookings(), QStringList());

    // Removed with their items; the suppliers' stay.
    ASSERT_TRUE(proxy().B_OPEN_DeleteDefinitieve(QStringLiteral("K"))->IsSuccess);
    EXPECT_EQ(rows(openingItems).size(), 1);
    EXPECT_TRUE(rows(openingItems).first().startsWith(QLatin1String("L ")));
    EXPECT_EQ(centralBalance(), ledger);
}

// Copies and reversals are booked provisionally through the routine: a statement's copy
// has its movement line again, a reversal takes every line to the other side and undoes
// what the original settled; a miscellaneous entry's grids set by hand cancel out in its
// reversal. Afterwards every booking still balances and every item is what it says.
TEST_F(Booking, CopiesAndReversalsAreBookedThroughTheRoutine)
{
    const auto sumOf = [&](const char *dagb, int volgnr) {
        return value(QStringLiteral("SELECT printf('%.2f', SUM(db - cr)) || ' ' || COUNT(*) FROM doc_lines WHERE "
                                    "dossierid = 1 AND bjnr = 1 AND dagb = ? AND volgnr = ?"),
                     {QLatin1String(dagb), volgnr})
            .toString();
    };
    const QStringList original = linesOf(1, QStringLiteral("F"), QStringLiteral("BANK"), 1);
    ASSERT_FALSE(original.isEmpty());
    auto copied = copyOf("C", "F", "BANK", 1, QStringLiteral("T00001"));
    ASSERT_TRUE(copied->IsSuccess) << copied->ExtMss.toStdString();
    EXPECT_EQ(linesOf(1, QStringLiteral("F"), QStringLiteral("BANK"), int(copied->DPar1)), original);
    auto reversed = copyOf("T", "F", "BANK", 1, QStringLiteral("T00002"));
    ASSERT_TRUE(reversed->IsSuccess) << reversed->ExtMss.toStdString();
    QStringList other;
    for (const QString &l : original)
        other << QStringLiteral("%1 %2 %3").arg(l.section(u' ', 0, 0), l.section(u' ', 2, 2), l.section(u' ', 1, 1));
    EXPECT_EQ(linesOf(1, QStringLiteral("F"), QStringLiteral("BANK"), int(reversed->DPar1)), other);
    EXPECT_TRUE(sumOf("BANK", int(reversed->DPar1)).startsWith(QLatin1String("0.00 ")));
    EXPECT_EQ(value(QStringLiteral("SELECT status FROM doc_headers WHERE dossierid = 1 AND dagb = 'BANK' AND volgnr = ?"),
                    {int(reversed->DPar1)})
                  .toInt(),
              1);

    // A purchase's copy has the grids its VAT codes give, as the original has.
    const ksb::standin::DocKey purchase{1, QStringLiteral("A"), QStringLiteral("AANK"), 1};
    ASSERT_FALSE(gridsOf(purchase).isEmpty());
    auto copiedPurchase = copyOf("C", "A", "AANK", 1, QStringLiteral("T00004"));
    ASSERT_TRUE(copiedPurchase->IsSuccess) << copiedPurchase->ExtMss.toStdString();
    EXPECT_EQ(gridsOf({1, QStringLiteral("A"), QStringLiteral("AANK"), int(copiedPurchase->DPar1)}), gridsOf(purchase));

    // A miscellaneous entry with a grid on a line: its reversal's grid cancels it.
    QSqlQuery(db()).exec(QStringLiteral("INSERT INTO doc_grids (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, "
                                        "rooster, bdoc, bbasis) VALUES (1, 1, 'D', 'DIV', 2, 1, 0, '82', 240, 240)"));
    auto entry = copyOf("T", "D", "DIV", 2, QStringLiteral("T00003"));
    ASSERT_TRUE(entry->IsSuccess) << entry->ExtMss.toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT printf('%.2f', SUM(bbasis)) FROM doc_grids WHERE dossierid = 1 AND dagb = 'DIV' "
                                   "AND volgnr IN (2, ?) AND rooster = '82'"),
                    {int(entry->DPar1)})
                  .toString(),
              QStringLiteral("0.00"));
    EXPECT_EQ(brokenBookings(), QStringList());
}

} // namespace
