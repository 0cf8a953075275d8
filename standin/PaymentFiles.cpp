#include "PaymentFiles.h"
#include "Answers.h"

#include "Documents.h"
#include "FinancialDocuments.h"
#include "OpenItems.h"
#include "StandinServer.h"
#include "TableRead.h"

#include "BASE500Objects.h"
#include "DateTime.h"
#include "MemTable.h"
#include "TFDJSONDataSets.h"

#include <QDate>
#include <QSqlQuery>

#include <cmath>

namespace ksb::standin {

namespace {

using ksb::memtable::FieldType;

const char *const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS beth (dossierid INTEGER NOT NULL, betnr INTEGER NOT NULL, oms TEXT NOT NULL DEFAULT '', "
    "msgid TEXT NOT NULL DEFAULT '', eigenaar TEXT NOT NULL DEFAULT '', datumo REAL NOT NULL DEFAULT 0, "
    "btchbookg TEXT NOT NULL DEFAULT 'N', status INTEGER NOT NULL DEFAULT 0, xmlversie INTEGER NOT NULL DEFAULT 0, "
    "PRIMARY KEY (dossierid, betnr))",
    "CREATE TABLE IF NOT EXISTS betd1 (dossierid INTEGER NOT NULL, betnr INTEGER NOT NULL, payid INTEGER NOT NULL, "
    "soort INTEGER NOT NULL DEFAULT 0, oms TEXT NOT NULL DEFAULT '', pmtinfid TEXT NOT NULL DEFAULT '', "
    "reqdexctn REAL NOT NULL DEFAULT 0, dbtracct_ccy TEXT NOT NULL DEFAULT 'EUR', PRIMARY KEY (dossierid, betnr, payid))",
    "CREATE TABLE IF NOT EXISTS betd2 (dossierid INTEGER NOT NULL, betnr INTEGER NOT NULL, payid INTEGER NOT NULL, "
    "volgnr INTEGER NOT NULL, kl TEXT NOT NULL DEFAULT 'L', klnr TEXT NOT NULL DEFAULT '', naam1 TEXT NOT NULL "
    "DEFAULT '', amt_instdamt_amt REAL NOT NULL DEFAULT 0, amt_instdamt_ccy TEXT NOT NULL DEFAULT 'EUR', "
    "d2_med TEXT NOT NULL DEFAULT '', endtoendid TEXT NOT NULL DEFAULT '', klafpcode TEXT NOT NULL DEFAULT '', "
    "h_btw REAL NOT NULL DEFAULT 0, h_koers REAL NOT NULL DEFAULT 1, PRIMARY KEY (dossierid, betnr, payid, volgnr))",
};

// B_BET_Get(pSoort, pBetnr, pPayId, pVolgnr, pStatus, pOrder): the payment orders of the
// files (-1: all files, orders, statuses) with the sum of their payments. The amount
// travels as "Unnamed8", the name the statement window reads.
void listPaymentOrders(Call &c)
{
    ksb::datasnap::TFDJSONDataSets sets;
    if (!c.session || c.session->dossierId <= 0) {
        c.setRecord(c.ordinalOf("pResult"), *failure(QStringLiteral("Er is geen dossier geopend.")));
        c.setDataSets(c.resultOrdinal(), sets);
        return;
    }
    const int betnr = c.inInt(1), payid = c.inInt(2), status = c.inInt(4);
    QSqlQuery q = runBound(c.server.storage().db(),
                           QStringLiteral("SELECT d.betnr, d.payid, d.reqdexctn, h.eigenaar, h.oms, d.pmtinfid, "
                                          "COALESCE((SELECT ROUND(SUM(p.amt_instdamt_amt), 2) FROM betd2 p WHERE "
                                          "p.dossierid = d.dossierid AND p.betnr = d.betnr AND p.payid = d.payid), 0) AS "
                                          "Unnamed8, h.status FROM betd1 d JOIN beth h ON h.dossierid = d.dossierid AND "
                                          "h.betnr = d.betnr WHERE d.dossierid = ? AND (? < 0 OR d.betnr = ?) AND "
                                          "(? < 0 OR d.payid = ?) AND (? < 0 OR h.status = ?) ORDER BY "
                                          "CASE WHEN ? = 0 THEN d.reqdexctn ELSE d.betnr END, d.betnr, d.payid"),
                           {c.session->dossierId, betnr, betnr, payid, payid, status, status, c.inInt(5)},
                           "listing the payment orders");
    sets.Add(QStringLiteral("BET"), tableFrom(q, {{"betnr", FieldType::Integer, 0},
                                                  {"payid", FieldType::Integer, 0},
                                                  {"reqdexctn", FieldType::Date, 0},
                                                  {"eigenaar", FieldType::String, 15},
                                                  {"oms", FieldType::String, 80},
                                                  {"pmtinfid", FieldType::String, 35},
                                                  {"Unnamed8", FieldType::Currency, 0},
                                                  {"status", FieldType::Integer, 0}}));
    c.setRecord(c.ordinalOf("pResult"), *okResult());
    c.setDataSets(c.resultOrdinal(), sets);
}

// B_DOC_FD_BoekXML(pBjnr, pSoortDoc, pDagb, pVolgnr, pBetNr, pPayId): the payments of one
// order (pPayId -1: of every order) of a processed file become lines of the statement: the
// beneficiary debited, its item settled when the payment covers it. The file is then
// closed, so it is booked once. xGood counts the payments booked.
void bookPaymentFile(Call &c)
{
    const DocKey k{c.inInt(0), c.inString(1).trimmed(), c.inString(2).trimmed(), c.inInt(3)};
    if (!mayChangeFinancial(c, k))
        return;
    const auto refuse = [&c](const QString &why) { c.setRecord(c.resultOrdinal(), *failure(why)); };
    if (k.soortdoc != QLatin1String("F"))
        return refuse(QStringLiteral("Een betalingsbestand wordt enkel op een uittreksel geboekt."));
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId, betnr = c.inInt(4), payid = c.inInt(5);
    QSqlQuery file = runBound(db, QStringLiteral("SELECT status FROM beth WHERE dossierid = ? AND betnr = ?"),
                              {dossier, betnr}, "reading the payment file");
    if (!file.next())
        return refuse(QStringLiteral("Betalingsbestand %1 bestaat niet.").arg(betnr));
    const int status = file.value(0).toInt();
    file.finish();
    if (status == 0)
        return refuse(QStringLiteral("Betalingsbestand %1 is nog niet verwerkt.").arg(betnr));
    if (status >= 2)
        return refuse(QStringLiteral("Betalingsbestand %1 werd reeds geboekt.").arg(betnr));
    QSqlQuery pay = runBound(db,
                             QStringLiteral("SELECT kl, klnr, amt_instdamt_amt, klafpcode, naam1, d2_med FROM betd2 WHERE "
                                            "dossierid = ? AND betnr = ? AND (? < 0 OR payid = ?) ORDER BY payid, volgnr"),
                             {dossier, betnr, payid, payid}, "reading the payments");
    std::vector<PendingLine> lines;
    while (pay.next()) {
        PendingLine l;
        const QString code = pay.value(3).toString().trimmed();
        l.kl = pay.value(0).toString().trimmed();
        l.klnr = pay.value(1).toString().trimmed();
        l.nr = code.isEmpty() ? QStringLiteral("XXX.%1").arg(int(lines.size()), 4, 10, QLatin1Char('0')) : code;
        l.dbdoc = std::round(pay.value(2).toDouble() * 100) / 100;
        l.oms = pay.value(4).toString().left(40);
        l.comm = pay.value(5).toString();
        lines.push_back(l);
    }
    pay.finish();
    if (lines.empty())
        return refuse(QStringLiteral("Betalingsbestand %1 heeft geen betalingen.").arg(betnr));
    // A payment settles its item in full when it pays the whole open balance.
    for (PendingLine &l : lines)
        if (l.settles()) {
            QSqlQuery b = runBound(db,
                                   QStringLiteral("SELECT COALESCE(ROUND(SUM(dbbasis - crbasis), 2), 0) FROM doc_lines WHERE "
                                                  "dossierid = ? AND kl = ? AND klnr = ? AND afpcode = ?"),
                                   {dossier, l.kl, l.klnr, l.nr}, "reading the item paid");
            l.afpv = b.next() && std::abs(b.value(0).toDouble() + l.dbdoc) < 0.005 ? QStringLiteral("J")
                                                                                    : QStringLiteral("N");
        }
    const int count = int(lines.size());
    const QString refusal = addSettlingLines(db, dossier, k, true, std::move(lines));
    if (!refusal.isEmpty())
        return refuse(refusal);
    runBound(db, QStringLiteral("UPDATE beth SET status = 2 WHERE dossierid = ? AND betnr = ?"), {dossier, betnr},
             "closing the payment file");
    auto r = okResult();
    r->xGood = count;
    c.setRecord(c.resultOrdinal(), *r);
}

// A processed file of three supplier payments: two invoices in full and one payment
// without an invoice.
void seedDemo(QSqlDatabase db)
{
    QSqlQuery any = runBound(db, QStringLiteral("SELECT COUNT(*) FROM beth"), {}, "checking the demo payment files");
    if (!any.next() || any.value(0).toInt() > 0)
        return;
    any.finish();
    const QDate today = QDate::currentDate();
    const double day = ksb::rtl::dateToDateTime(QDate(today.year(), today.month(), std::min(20, today.daysInMonth())));
    db.transaction();
    runBound(db,
             QStringLiteral("INSERT INTO beth (dossierid, betnr, oms, msgid, eigenaar, datumo, status) VALUES (1, 1, "
                            "'Betalingen leveranciers', 'MSG0001', 'demo', ?, 1)"),
             {day}, "demo payment file");
    runBound(db,
             QStringLiteral("INSERT INTO betd1 (dossierid, betnr, payid, soort, oms, pmtinfid, reqdexctn) VALUES (1, 1, 1, 1, "
                            "'Leveranciers', 'PMT-0001', ?)"),
             {day}, "demo payment order");
    runBound(db,
             QStringLiteral("INSERT INTO betd2 (dossierid, betnr, payid, volgnr, kl, klnr, naam1, amt_instdamt_amt, d2_med, "
                            "endtoendid, klafpcode) VALUES "
                            "(1, 1, 1, 1, 'L', '000001/000', 'Bouwmaterialen Peeters', 1210, 'Factuur 00000001', 'E2E-1', "
                            "'AANK/00000001'), "
                            "(1, 1, 1, 2, 'L', '000003/000', 'Kantoor Claes', 580.8, 'Bestelling 2211', 'E2E-2', "
                            "'AANK/00000003'), "
                            "(1, 1, 1, 3, 'L', '000002/000', 'Drukkerij Janssens', 50, 'Voorschot', 'E2E-3', '')"),
             {}, "demo payments");
    db.commit();
}

} // namespace

void installPaymentFiles(StandinServer &server)
{
    QSqlDatabase db = server.storage().db();
    runSchema(db, kSchema, "creating the payment file tables");
    if (server.options().demo)
        seedDemo(db);
    const auto known = [](const char *name, const char *table, QStringList columns) {
        columns.prepend(QStringLiteral("dossierid"));
        return KnownTable{QLatin1String(name), QLatin1String(table), columns, QStringLiteral("dossierid")};
    };
    registerKnownTables({known("BETh", "beth",
                               {"betnr", "oms", "msgid", "eigenaar", "datumo", "btchbookg", "status", "xmlversie"}),
                         known("BETd1", "betd1", {"betnr", "payid", "soort", "oms", "pmtinfid", "reqdexctn", "dbtracct_ccy"}),
                         known("BETd2", "betd2",
                               {"betnr", "payid", "volgnr", "kl", "klnr", "naam1", "amt_instdamt_amt", "amt_instdamt_ccy",
                                "d2_med", "endtoendid", "klafpcode", "h_btw", "h_koers"})});
    server.addHandler(QStringLiteral("B_BET_Get"), listPaymentOrders);
    // Runs whole in one write transaction: the file stays processed until its lines are
    // stored and it is closed.
    server.addHandler(QStringLiteral("B_DOC_FD_BoekXML"), underWriteLock(bookPaymentFile));
}

} // namespace ksb::standin
