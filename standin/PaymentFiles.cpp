/*
 * Keeps SEPA payment files in three SQLite tables, beth for the file, betd1 for its orders and
 * betd2 for the payments, and answers the server calls that work on them. A file's status steers
 * the calls: at 0 its orders and payments may change, processFile writes the credit-transfer XML
 * and sets 1, reopenFile goes back to 0, and bookPaymentFile puts the payments on a statement and
 * sets 2. Payments that pay a booking line also leave a mark in doc_payorders, which openLines
 * reads to keep an item from being paid twice. installPaymentFiles has to run first, since it
 * creates the tables and registers the handlers.
 */
#include "PaymentFiles.h"
#include "Answers.h"

#include "Documents.h"
#include "FinancialDocuments.h"
#include "OpenItems.h"
#include "StandinServer.h"
#include "SepaCreditTransfer.h"
#include "TableRead.h"

#include "BASE500Objects.h"
#include "DateTime.h"
#include "KSB500Objects.h"
#include "MiscFunctions.h"
#include "SafePath.h"
#include "MemTable.h"
#include "TFDJSONDataSets.h"

#include <QBuffer>
#include <QDate>
#include <QRegularExpression>
#include <QSqlQuery>

#include <cmath>

namespace ksb::standin {

namespace {

using ksb::memtable::FieldType;

// The keys nest: a file is (dossierid, betnr), an order adds payid and a payment adds volgnr, so
// numbering restarts within each parent. There are no foreign keys, so the code itself checks that
// a parent exists and removes children. Dates are REAL day numbers. Because of IF NOT EXISTS an
// existing table keeps its old shape, so a column added here would not reach a database that
// already has the table; ensurePaymentColumns does that for betd2.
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

// What a payment keeps besides the columns above: the transfer as the bank gets it and the
// open item it pays.
const char *const kPaymentColumns[][2] = {
    {"status", "INTEGER NOT NULL DEFAULT 0"},        {"amt_eqvtamt_amt", "REAL NOT NULL DEFAULT 0"},
    {"fininstnid_bic", "TEXT NOT NULL DEFAULT ''"},  {"fininstnid_nm", "TEXT NOT NULL DEFAULT ''"},
    {"cdtr_adrline1", "TEXT NOT NULL DEFAULT ''"},   {"cdtr_adrline2", "TEXT NOT NULL DEFAULT ''"},
    {"cdtr_ctry", "TEXT NOT NULL DEFAULT ''"},       {"cdtracct_id_iban", "TEXT NOT NULL DEFAULT ''"},
    {"soortmed", "INTEGER NOT NULL DEFAULT 1"},      {"klafp", "TEXT NOT NULL DEFAULT 'N'"},
    {"verschil_amt", "REAL NOT NULL DEFAULT 0"},     {"verschil_brs", "TEXT NOT NULL DEFAULT ''"},
    {"doc_bjnr", "INTEGER NOT NULL DEFAULT -999"},   {"doc_soortdoc", "TEXT NOT NULL DEFAULT ''"},
    {"doc_dagb", "TEXT NOT NULL DEFAULT ''"},        {"doc_volgnr", "INTEGER NOT NULL DEFAULT -999"},
    {"doc_lynnr", "INTEGER NOT NULL DEFAULT -999"},  {"doc_lynnr2", "INTEGER NOT NULL DEFAULT -999"},
};

// Brings betd2 up to date by comparing the names SQLite reports with kPaymentColumns and adding
// those that are missing, so a second start changes nothing. It must follow the creation of betd2.
// SQLite accepts a NOT NULL column on an existing table only with a default that is not NULL, so a
// new entry in the list needs one too.
void ensurePaymentColumns(QSqlDatabase db)
{
    QSqlQuery info = runBound(db, QStringLiteral("SELECT name FROM pragma_table_info('betd2')"), {}, "reading columns");
    QStringList have;
    while (info.next())
        have << info.value(0).toString().toLower();
    // Ends the read before the ALTER TABLE statements below change the table it describes.
    info.finish();
    for (const auto &col : kPaymentColumns)
        if (!have.contains(QLatin1String(col[0])))
            runBound(db, QStringLiteral("ALTER TABLE betd2 ADD COLUMN %1 %2").arg(QLatin1String(col[0]), QLatin1String(col[1])),
                     {}, "adding a payment column");
}

// B_BET_Get(pSoort, pBetnr, pPayId, pVolgnr, pStatus, pOrder): the payment orders of the
// files (-1: all files, orders, statuses) with the sum of their payments. The amount
// travels as "Unnamed8", the name the statement window reads.
void listPaymentOrders(Call &c)
{
    ksb::datasnap::TFDJSONDataSets sets;
    if (refuseReadWithoutDossier(c))
        return;
    // Positions 1, 2, 4 and 5 are file, order, status and sort choice. A negative value in the
    // first three lifts that condition in paymentOrderRows; sort choice 0 orders by execution date
    // and another value by file number.
    sets.Add(QStringLiteral("BET"),
             paymentOrderRows(c.server.storage().db(), c.session->dossierId, c.inInt(1), c.inInt(2), c.inInt(4), c.inInt(5)));
    answerDataSets(c, sets);
}

// B_DOC_FD_BoekXML(pBjnr, pSoortDoc, pDagb, pVolgnr, pBetNr, pPayId): the payments of one
// order (pPayId -1: of every order) of a processed file become lines of the statement: the
// beneficiary debited, its item settled when the payment covers it, or when the payment
// settles it in full ("klafp" J) with its difference booked on the difference account.
// The file is then closed, so it is booked once. xGood counts the payments booked.
void bookPaymentFile(Call &c)
{
    // The key of the statement that receives the lines; the payment file itself comes from
    // positions 4 and 5. Lines are gathered in memory first and handed over in one go at the end,
    // so a refusal on the way leaves the file at status 1, ready for another attempt.
    const DocKey k{c.inInt(0), c.inString(1).trimmed(), c.inString(2).trimmed(), c.inInt(3)};
    if (!mayChangeFinancial(c, k))
        return;
    const auto refuse = [&c](const QString &why) { c.setRecord(c.resultOrdinal(), *failure(why)); };
    if (k.soortdoc != QLatin1String("F"))
        return refuse(QStringLiteral("Een betalingsbestand wordt enkel op een uittreksel geboekt."));
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId, betnr = c.inInt(4), payid = c.inInt(5);
    // The status decides whether booking may start: 0 has no processed file yet and 2 has been
    // booked before, so only 1 passes. A missing row gets its own message before the status is
    // read.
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
    // The order number is bound twice, once to test for a negative value and once to compare, so
    // -1 takes the payments of every order. Sorting by order and payment number makes the
    // statement lines follow the order in which the payments were numbered.
    QSqlQuery pay = runBound(db,
                             QStringLiteral("SELECT kl, klnr, amt_instdamt_amt, klafpcode, naam1, d2_med, klafp, verschil_amt, "
                                            "verschil_brs FROM betd2 WHERE dossierid = ? AND betnr = ? AND (? < 0 OR payid = ?) "
                                            "ORDER BY payid, volgnr"),
                             {dossier, betnr, payid, payid}, "reading the payments");
    std::vector<PendingLine> lines;
    // Counts payments and not lines: a payment with a difference gives two lines but adds one
    // here.
    int count = 0;
    // Makes a code for a line that settles no item from the number of lines gathered so far: with
    // 12 lines in the list it gives XXX.0012. It has to be called before the line itself is
    // pushed; as the list has then grown by the next call, codes made in one booking differ from
    // each other.
    const auto free = [&lines] { return QStringLiteral("XXX.%1").arg(int(lines.size()), 4, 10, QLatin1Char('0')); };
    while (pay.next()) {
        ++count;
        PendingLine l;
        const QString code = pay.value(3).toString().trimmed();
        l.kl = pay.value(0).toString().trimmed();
        l.klnr = pay.value(1).toString().trimmed();
        l.nr = code.isEmpty() ? free() : code;
        // Amounts are rounded to whole cents when read, so that the sums and comparisons below do
        // not carry the binary remainder of a REAL column.
        l.dbdoc = std::round(pay.value(2).toDouble() * 100) / 100;
        l.oms = pay.value(4).toString().left(40);
        l.comm = pay.value(5).toString();
        // Settled in full for less (or more) than its open amount: the item takes the
        // difference too, and the difference account the opposite.
        const double difference = std::round(pay.value(7).toDouble() * 100) / 100;
        const QString account = pay.value(8).toString().trimmed();
        const bool full = pay.value(6).toString().trimmed() == QLatin1String("J");
        // Example: 980 paid, difference 20. The item is debited 1000 and marked J, and the
        // difference account is credited 20, so the two lines together still take 980 from the
        // bank. With a difference of -5 the item is debited 975 and the account 5, again 980.
        // Without an account or a difference the payment stays a single line, and its J or N is
        // decided from the open balance further down.
        if (full && l.settles() && difference != 0 && !account.isEmpty()) {
            l.dbdoc = std::round((l.dbdoc + difference) * 100) / 100;
            l.afpv = QStringLiteral("J");
            lines.push_back(l);
            // The counter line carries an account and no relation. Its code is made after the item
            // line was pushed, so it cannot equal a code made for that line.
            PendingLine d;
            d.nr = free();
            d.brs = account;
            (difference > 0 ? d.crdoc : d.dbdoc) = std::abs(difference);
            d.oms = l.oms;
            lines.push_back(d);
            continue;
        }
        lines.push_back(l);
    }
    pay.finish();
    if (lines.empty())
        return refuse(QStringLiteral("Betalingsbestand %1 heeft geen betalingen.").arg(betnr));
    // A payment settles its item in full when it pays the whole open balance.
    for (PendingLine &l : lines)
        if (l.settles() && l.afpv.isEmpty()) {
            // Compares the item's stored balance with the payment. An invoice of 1210 stands at
            // -1210: paying 1210 gives 0 and J, paying 1000 leaves -210 and N. The margin of 0.005
            // absorbs rounding below half a cent. Lines that already got J from a booked
            // difference are passed over, so that choice is kept.
            QSqlQuery b = runBound(db,
                                   QStringLiteral("SELECT COALESCE(ROUND(SUM(dbbasis - crbasis), 2), 0) FROM doc_lines WHERE "
                                                  "dossierid = ? AND kl = ? AND klnr = ? AND afpcode = ?"),
                                   {dossier, l.kl, l.klnr, l.nr}, "reading the item paid");
            l.afpv = b.next() && std::abs(b.value(0).toDouble() + l.dbdoc) < 0.005 ? QStringLiteral("J")
                                                                                    : QStringLiteral("N");
        }
    // Hands the lines over; a text in return is the reason for refusal and an empty one means
    // success. The file may be closed only after this, because status 2 bars a further booking.
    const QString refusal = addSettlingLines(db, dossier, k, true, std::move(lines));
    if (!refusal.isEmpty())
        return refuse(refusal);
    runBound(db, QStringLiteral("UPDATE beth SET status = 2 WHERE dossierid = ? AND betnr = ?"), {dossier, betnr},
             "closing the payment file");
    auto r = okResult();
    r->xGood = count;
    c.setRecord(c.resultOrdinal(), *r);
}

// ---- files, orders and payments ----

QSqlQuery query(Call &c, const QString &sql, const QVariantList &values, const char *what)
{
    return runBound(c.server.storage().db(), sql, values, what);
}

// The status of a file of the session's dossier; -1 when there is none.
int fileStatus(Call &c, int betnr)
{
    // The number -1 cannot be mistaken for a status this code stores (0, 1 or 2), so callers test
    // for a negative value first and then look at the status itself.
    QSqlQuery q = query(c, QStringLiteral("SELECT status FROM beth WHERE dossierid = ? AND betnr = ?"),
                        {c.session->dossierId, betnr}, "reading the payment file");
    return q.next() ? q.value(0).toInt() : -1;
}

// A user's level and a file of status 0: orders and payments change only in a new file.
bool needsOpenFile(Call &c, int betnr)
{
    // Gives the answer for a missing or processed file itself, so a caller only has to return when
    // this is false and must not answer again. Callers use it before their first change.
    if (!needsLevel(c, LevelUser))
        return false;
    const int status = fileStatus(c, betnr);
    // Has to come before the test for a status other than 0, which -1 would also meet; the user
    // would then be told that a missing file was already processed.
    if (status < 0) {
        answerResult(c, failure(QStringLiteral("Betalingsbestand %1 bestaat niet.").arg(betnr)));
        return false;
    }
    if (status != 0) {
        answerResult(c, failure(QStringLiteral("Betalingsbestand %1 is reeds verwerkt: de opdrachten en betalingen kunnen niet "
                                               "meer gewijzigd worden.")
                                    .arg(betnr)));
        return false;
    }
    return true;
}

// Tells whether the order is in the file. Callers that add payments depend on it, since the tables
// have no foreign key that would stop a payment from being stored under an unknown order.
bool orderExists(Call &c, int betnr, int payid)
{
    QSqlQuery q = query(c, QStringLiteral("SELECT 1 FROM betd1 WHERE dossierid = ? AND betnr = ? AND payid = ?"),
                        {c.session->dossierId, betnr, payid}, "reading the payment order");
    return q.next();
}

// The payment kind's debtor account currency; empty when the kind is unknown.
QString kindCurrency(Call &c, int pmtid)
{
    // The left join keeps a kind whose debtor account is missing, and both a missing and an empty
    // currency become EUR. An empty result therefore means one thing only: the kind does not
    // exist. Callers use it as that test.
    QSqlQuery q = query(c,
                        QStringLiteral("SELECT COALESCE(NULLIF(d.ccy, ''), 'EUR') FROM betpmt k LEFT JOIN betdbtr d ON "
                                       "d.dossierid = k.dossierid AND d.dbtrid = k.dbtrid WHERE k.dossierid = ? AND "
                                       "k.pmtid = ?"),
                        {c.session->dossierId, pmtid}, "reading the payment kind");
    return q.next() ? q.value(0).toString() : QString();
}

// The refusal of an order's texts, empty when they may be stored.
QString orderRefusal(const QString &oms, const QString &pmtInfId, double exDatum)
{
    // Returns the first problem found. Texts are measured after trimming because insertOrder and
    // updateOrder store them trimmed: 35 characters with a space on either side still pass. The
    // limit of 35 is that of identifiers in ISO 20022 payment messages.
    if (oms.trimmed().isEmpty())
        return QStringLiteral("Er is geen omschrijving van de betalingsopdracht opgegeven.");
    if (pmtInfId.trimmed().isEmpty())
        return QStringLiteral("Er is geen Payment-Id opgegeven.");
    if (pmtInfId.trimmed().size() > 35)
        return QStringLiteral("De Payment-Id \"%1\" is langer dan 35 tekens.").arg(pmtInfId.trimmed());
    // Dates are day numbers with the time as the fraction, so a value under 1 holds no date. What
    // passes is still at least 1 once the callers cut the time off.
    if (exDatum < 1)
        return QStringLiteral("Er is geen uitvoeringsdatum opgegeven.");
    return {};
}

// Stores an order and checks nothing: the texts must have passed orderRefusal, and the currency
// must come from kindCurrency. The description is cut to 80 characters, the width of the field in
// the list of orders, while the payment id needs no cut as it was checked. Flooring the date drops
// the time, so 45000.75 is kept as 45000.
void insertOrder(Call &c, int betnr, int payid, int pmtid, const QString &oms, const QString &pmtInfId, double exDatum,
                 const QString &ccy)
{
    query(c,
          QStringLiteral("INSERT INTO betd1 (dossierid, betnr, payid, soort, oms, pmtinfid, reqdexctn, dbtracct_ccy) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
          {c.session->dossierId, betnr, payid, pmtid, oms.trimmed().left(80), pmtInfId.trimmed(), std::floor(exDatum), ccy},
          "storing the payment order");
}

// B_BETh_Insert(pPmtId, pXMLVersie, pMsgid, pBtch, pOpdrachtOms, pPmtInfId, pDatumo,
// pExDatum): a new file of the session's user with its first order. DPar1 is its number.
void insertFile(Call &c)
{
    // Runs through all its checks before the first insert, so a refused call stores nothing. The
    // file and its first order are then written together, both with the same description.
    if (!needsLevel(c, LevelUser))
        return;
    const int dossier = c.session->dossierId, pmtid = c.inInt(0), version = c.inInt(1);
    const QString msgid = c.inString(2).trimmed(), oms = c.inString(4), pmtInfId = c.inString(5);
    if (msgid.isEmpty())
        return answerResult(c, failure(QStringLiteral("Er is geen Message-Id opgegeven.")));
    if (msgid.size() > 35)
        return answerResult(c, failure(QStringLiteral("De Message-Id \"%1\" is langer dan 35 tekens.").arg(msgid)));
    // Keeps message ids unique within the dossier. The table has no constraint for this, so the
    // rule rests on this query and on the handler running under the write lock, which stops
    // another write from slipping in before the insert.
    QSqlQuery used = query(c, QStringLiteral("SELECT betnr FROM beth WHERE dossierid = ? AND msgid = ?"), {dossier, msgid},
                           "checking the message id");
    if (used.next())
        return answerResult(c, failure(QStringLiteral("De Message-Id \"%1\" werd reeds gebruikt voor betalingsbestand %2.")
                                           .arg(msgid)
                                           .arg(used.value(0).toInt())));
    used.finish();
    // Only these two values have a meaning later: processFile turns 0 into message version 3 and
    // takes anything else as version 9.
    if (version != 0 && version != 1)
        return answerResult(c, failure(QStringLiteral("Onbekende XML-versie %1.").arg(version)));
    const QString refusal = orderRefusal(oms, pmtInfId, c.inDouble(7));
    if (!refusal.isEmpty())
        return answerResult(c, failure(refusal));
    const QString ccy = kindCurrency(c, pmtid);
    if (ccy.isEmpty())
        return answerResult(c, failure(QStringLiteral("Betalingssoort %1 bestaat niet.").arg(pmtid)));
    // The next number is the highest one plus 1, and 1 in an empty dossier. With files 1, 2 and 3
    // it is 4; once file 3 is deleted, 3 is given out again. That is why deleteFile has to clear
    // everything stored under a number.
    QSqlQuery next = query(c, QStringLiteral("SELECT COALESCE(MAX(betnr), 0) + 1 FROM beth WHERE dossierid = ?"), {dossier},
                           "numbering the payment file");
    const int betnr = next.next() ? next.value(0).toInt() : 1;
    next.finish();
    // Only N, in either case and with or without spaces, turns batch booking off; an empty or
    // other text gives J.
    const QString btch = c.inString(3).trimmed().toUpper() == QLatin1String("N") ? QStringLiteral("N") : QStringLiteral("J");
    // A missing creation date, sent as a value below 1, becomes today. In both cases the time of
    // day is dropped.
    const double datumo = c.inDouble(6) >= 1 ? std::floor(c.inDouble(6)) : std::floor(ksb::rtl::toDateTime(QDateTime::currentDateTime()));
    query(c,
          QStringLiteral("INSERT INTO beth (dossierid, betnr, oms, msgid, eigenaar, datumo, btchbookg, status, xmlversie) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?)"),
          {dossier, betnr, oms.trimmed().left(80), msgid, c.session->login, datumo, btch, version},
          "storing the payment file");
    // The order number can be fixed at 1, because the file was numbered just above and has no
    // orders yet.
    insertOrder(c, betnr, 1, pmtid, oms, pmtInfId, c.inDouble(7), ccy);
    auto r = okResult();
    r->DPar1 = betnr;
    r->xRowsAffected = 1;
    answerResult(c, std::move(r));
}

// B_BETd1_Insert(pBetNr, pPmtId, pOms, pPmtInfId, pExDatum).
void insertOrderCall(Call &c)
{
    // Adds a further order to a file that is still new, with the same checks on texts and payment
    // kind as for the first order in insertFile. The new number goes back in DPar1.
    const int betnr = c.inInt(0), pmtid = c.inInt(1);
    if (!needsOpenFile(c, betnr))
        return;
    const QString refusal = orderRefusal(c.inString(2), c.inString(3), c.inDouble(4));
    if (!refusal.isEmpty())
        return answerResult(c, failure(refusal));
    const QString ccy = kindCurrency(c, pmtid);
    if (ccy.isEmpty())
        return answerResult(c, failure(QStringLiteral("Betalingssoort %1 bestaat niet.").arg(pmtid)));
    // Numbers within the file, starting at 1. The number of a deleted last order is used again,
    // but no old payments can turn up under it, because deleteOrder refuses an order that still
    // holds payments.
    QSqlQuery next = query(c, QStringLiteral("SELECT COALESCE(MAX(payid), 0) + 1 FROM betd1 WHERE dossierid = ? AND betnr = ?"),
                           {c.session->dossierId, betnr}, "numbering the payment order");
    const int payid = next.next() ? next.value(0).toInt() : 1;
    next.finish();
    insertOrder(c, betnr, payid, pmtid, c.inString(2), c.inString(3), c.inDouble(4), ccy);
    auto r = okResult();
    r->DPar1 = payid;
    answerResult(c, std::move(r));
}

// B_BETd1_Update(pBetNr, pPayid, pOms, pPmtInfId, pExDatum).
void updateOrder(Call &c)
{
    // Changes the description, payment id and execution date. The payment kind and the currency
    // taken from it stay as they were when the order was inserted.
    const int betnr = c.inInt(0), payid = c.inInt(1);
    if (!needsOpenFile(c, betnr))
        return;
    // An UPDATE that finds no row is not an error in SQL, so without this test a wrong order
    // number would be answered as a success.
    if (!orderExists(c, betnr, payid))
        return answerResult(c, failure(QStringLiteral("Betalingsopdracht %1 bestaat niet.").arg(payid)));
    const QString refusal = orderRefusal(c.inString(2), c.inString(3), c.inDouble(4));
    if (!refusal.isEmpty())
        return answerResult(c, failure(refusal));
    query(c,
          QStringLiteral("UPDATE betd1 SET oms = ?, pmtinfid = ?, reqdexctn = ? WHERE dossierid = ? AND betnr = ? AND "
                         "payid = ?"),
          {c.inString(2).trimmed().left(80), c.inString(3).trimmed(), std::floor(c.inDouble(4)), c.session->dossierId, betnr,
           payid},
          "changing the payment order");
    answerResult(c, okResult());
}

// B_BETd1_Delete(pBetNr, pPayId): refused while the order holds payments.
void deleteOrder(Call &c)
{
    const int betnr = c.inInt(0), payid = c.inInt(1);
    if (!needsOpenFile(c, betnr))
        return;
    if (!orderExists(c, betnr, payid))
        return answerResult(c, failure(QStringLiteral("Betalingsopdracht %1 bestaat niet.").arg(payid)));
    // Deleting an order does not remove its payments, as nothing in the schema cascades. Without
    // this count they would stay in betd2 under an order that is gone, and their items would stay
    // marked as paid.
    QSqlQuery held = query(c, QStringLiteral("SELECT COUNT(*) FROM betd2 WHERE dossierid = ? AND betnr = ? AND payid = ?"),
                           {c.session->dossierId, betnr, payid}, "counting the payments");
    if (held.next() && held.value(0).toInt() > 0)
        return answerResult(c, failure(QStringLiteral("Er zitten nog betalingen in deze opdracht.")));
    held.finish();
    query(c, QStringLiteral("DELETE FROM betd1 WHERE dossierid = ? AND betnr = ? AND payid = ?"),
          {c.session->dossierId, betnr, payid}, "deleting the payment order");
    answerResult(c, okResult());
}

// B_BETd2_Get(pBetnr, pPayId, pVolgnr, pOrder, pFields): the payments of an order (pVolgnr
// -1: all) with the VAT and rate of the document each pays. pOrder is twice the column
// (name, communication, payment id, amount, currency) plus 1 for ascending.
void listPayments(Call &c)
{
    ksb::datasnap::TFDJSONDataSets sets;
    if (refuseReadWithoutDossier(c))
        return;
    // Positions 0 to 3 are file, order, payment and sort choice. Unlike the list of orders, file
    // and order must be given here; a negative value lifts only the condition on the payment
    // number.
    sets.Add(QStringLiteral("QRY"), paymentRows(c.server.storage().db(), c.session->dossierId, c.inInt(0), c.inInt(1),
                                                c.inInt(2), c.inInt(3)));
    answerDataSets(c, sets);
}

// The booking line a payment pays; bjnr <= 0 when it pays none.
struct PaidLine {
    // The value -999 is also the default of the doc_ columns in betd2, so a payment without an
    // invoice looks the same whether it was stored from here or by an insert that leaves those
    // columns out. Only bjnr decides whether a line is present; the other fields matter once it is
    // above 0.
    int bjnr = -999;
    QString soortdoc, dagb;
    int volgnr = -999, lynnr = -999, lynnr2 = -999;
    bool valid() const { return bjnr > 0; }
};

// Writes a payment and, when it pays a booking line, the mark in doc_payorders that takes the item
// out of the offer. The two belong together: without the mark the item could go into a second
// payment. Nothing is checked here, so callers must first have tested the file, the order and the
// item, and must supply a free number.
void storePayment(Call &c, const TBETd2 &p, const PaidLine &line, int volgnr)
{
    const bool strd = p.SoortMed == 0;
    // One column holds the communication, whichever sort it is, and soortmed tells processFile how
    // to read it back: 0 for structured, 1 for free text. A SoortMed other than 0 is stored as 1.
    const QString med = strd ? p.RmtInf_Strd_CdtrRef : p.RmtInf_Ustrd;
    // The values must stay in the order of the column list in the INSERT below. That list has 30
    // columns and this one 28 values, because the currency EUR and the status 0 are written in the
    // SQL itself. A new column needs a change in the column list, the placeholders and here.
    QVariantList values{c.session->dossierId, p.BetNr, p.PayId, volgnr, p.DOC_Kl.trimmed(), p.DOC_Klnr.trimmed(),
                        p.Cdtr_Nm.trimmed(), std::round(p.Amt_InstAmt_Amt * 100) / 100, med.trimmed(), p.EndtoEndId.trimmed(),
                        p.KLAfpCode.trimmed(), p.Amt_EqvtAmt_Amt, p.FinInstnId_Bic.trimmed(), p.FinInstnId_Nm.trimmed(),
                        p.Cdtr_AdrLine1.trimmed(), p.Cdtr_AdrLine2.trimmed(), p.Cdtr_Ctry.trimmed(),
                        p.CdtrAcct_Id_Iban.trimmed(), strd ? 0 : 1,
                        p.KLAfp.trimmed().isEmpty() ? QStringLiteral("N") : p.KLAfp.trimmed(), p.Verschil_Amt,
                        p.Verschil_Brs.trimmed(), line.bjnr, line.soortdoc, line.dagb, line.volgnr, line.lynnr, line.lynnr2};
    // An empty text is stored as such, never as NULL.
    for (QVariant &v : values)
        if (v.typeId() == QMetaType::QString && v.toString().isNull())
            v = QStringLiteral("");
    // The text columns are NOT NULL, and Qt binds a null QString as NULL, so this insert depends
    // on the loop above having replaced such texts by empty ones.
    query(c,
          QStringLiteral("INSERT INTO betd2 (dossierid, betnr, payid, volgnr, kl, klnr, naam1, amt_instdamt_amt, "
                         "amt_instdamt_ccy, d2_med, endtoendid, klafpcode, status, amt_eqvtamt_amt, fininstnid_bic, "
                         "fininstnid_nm, cdtr_adrline1, cdtr_adrline2, cdtr_ctry, cdtracct_id_iban, soortmed, klafp, "
                         "verschil_amt, verschil_brs, doc_bjnr, doc_soortdoc, doc_dagb, doc_volgnr, doc_lynnr, doc_lynnr2) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'EUR', ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
          values, "storing the payment");
    // The paid item shows as taken into a payment file ("afpstatus" 1 in the list of open
    // items for payment files), with the order's execution date.
    if (line.valid())
        query(c,
              QStringLiteral("INSERT OR REPLACE INTO doc_payorders (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, "
                             "betnr, betdatum) VALUES (?, ?, ?, ?, ?, ?, ?, ?, COALESCE((SELECT reqdexctn FROM betd1 WHERE "
                             "dossierid = ? AND betnr = ? AND payid = ?), 0))"),
              {c.session->dossierId, line.bjnr, line.soortdoc, line.dagb, line.volgnr, line.lynnr, line.lynnr2, p.BetNr,
               c.session->dossierId, p.BetNr, p.PayId},
              "marking the paid item");
}

// Numbers a payment within its order as the highest number plus 1, or 1 for the first. It reads
// the table at each call, so in a bulk payment it has to be asked again after each stored payment:
// three items in an empty order get 1, 2 and 3.
int nextPaymentNumber(Call &c, int betnr, int payid)
{
    QSqlQuery next = query(c,
                           QStringLiteral("SELECT COALESCE(MAX(volgnr), 0) + 1 FROM betd2 WHERE dossierid = ? AND betnr = ? "
                                          "AND payid = ?"),
                           {c.session->dossierId, betnr, payid}, "numbering the payment");
    return next.next() ? next.value(0).toInt() : 1;
}

// An open item offered for payment: its line, relation and document.
struct OpenLine {
    // The six key fields find the line again, and the relation with the payment code finds the
    // balance of its item. The three flags are worked out by openLines and judged in unpayable, so
    // the reasons for skipping an item are kept in one place.
    PaidLine line;
    QString kl, klnr, afpcode, doc, revisie, gm, ref, naam;
    bool locked = false, settled = false, inFile = false;
};

// The marker %1 is filled with the join for closed items, which has to supply the alias x. The
// name, the closing and the paid mark come through left joins, so a line without them still
// appears, with an empty name or a flag of 0. The text ends inside its WHERE clause with a space,
// so that a caller's condition can follow, starting with AND.
const char *const kOpenLineSelect =
    "SELECT l.bjnr, l.soortdoc, l.dagb, l.volgnr, l.lynnr, l.lynnr2, l.kl, l.klnr, l.afpcode, h.doc, h.revisie, h.gm, "
    "h.ref, COALESCE(r.naam1, ''), h.lockstatus, h.accstatus, CASE WHEN x.afpcode IS NULL THEN 0 ELSE 1 END, "
    "CASE WHEN o.betnr IS NULL THEN 0 ELSE 1 END FROM doc_lines l JOIN doc_headers h ON h.dossierid = l.dossierid AND "
    "h.bjnr = l.bjnr AND h.soortdoc = l.soortdoc AND h.dagb = l.dagb AND h.volgnr = l.volgnr %1 LEFT JOIN dosadr r ON "
    "r.dossierid = l.dossierid AND r.kl = l.kl AND r.klnr = l.klnr LEFT JOIN doc_payorders o ON o.dossierid = "
    "l.dossierid AND o.bjnr = l.bjnr AND o.soortdoc = l.soortdoc AND o.dagb = l.dagb AND o.volgnr = l.volgnr AND "
    "o.lynnr = l.lynnr AND o.lynnr2 = l.lynnr2 WHERE l.dossierid = ? AND l.kl IN ('K', 'L') AND l.afpcode <> '' AND "
    "h.status >= 1 ";

// Returns the lines that meet the fixed conditions and the caller's own. The dossier is bound
// first because its placeholder stands in the fixed part, so the values passed in must follow the
// order of the placeholders in the added condition. The result is a finished list, so callers can
// write to doc_payorders while going through it.
std::vector<OpenLine> openLines(Call &c, const QString &where, const QVariantList &values)
{
    QSqlQuery q = query(c, QString::fromLatin1(kOpenLineSelect).arg(QLatin1String(kClosedItemJoin)) + where,
                        QVariantList{c.session->dossierId} + values, "reading the open items");
    std::vector<OpenLine> out;
    while (q.next()) {
        OpenLine o;
        // Columns are read by position, so a change in the order of kOpenLineSelect has to be
        // repeated in the numbers below.
        o.line = {q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toInt(), q.value(4).toInt(),
                  q.value(5).toInt()};
        o.kl = q.value(6).toString();
        o.klnr = q.value(7).toString();
        o.afpcode = q.value(8).toString();
        o.doc = q.value(9).toString().trimmed();
        o.revisie = q.value(10).toString().trimmed();
        o.gm = q.value(11).toString().trimmed();
        o.ref = q.value(12).toString().trimmed();
        o.naam = q.value(13).toString().trimmed();
        // Two separate columns of the document can bar a payment, a lockstatus of 1 or an
        // accstatus of -1. They share one flag since unpayable gives the same reason for both.
        o.locked = q.value(14).toInt() == 1 || q.value(15).toInt() == -1;
        o.settled = q.value(16).toInt() == 1;
        o.inFile = q.value(17).toInt() == 1;
        out.push_back(o);
    }
    return out;
}

// Why an open item may not be paid (locked or rejected, settled, or already in a payment
// file); empty when it may.
QString unpayable(const OpenLine &o)
{
    // Names the relation in the message, or its number when it has no name, so that a user can
    // find the item in a list of skipped ones. A lock is reported before a payment when both
    // apply.
    const QString what = o.naam.isEmpty() ? o.klnr : o.naam;
    if (o.locked)
        return QStringLiteral("%1 - %2: document geblokkeerd of afgekeurd").arg(what, o.doc);
    if (o.settled || o.inFile)
        return QStringLiteral("%1 - %2: reeds betaald of opgenomen in een betalingsbestand").arg(what, o.doc);
    return {};
}

// B_BETd2_Insert(pBETd2): a payment of an order of a new file; the server numbers it.
void insertPayment(Call &c)
{
    // The pointer p looks into the record, so the record has to stay alive until the payment is
    // stored. The cast gives null for a missing record as well as for one of another type, and
    // both end in the same refusal.
    const auto record = c.inRecord(0);
    const auto *p = dynamic_cast<const TBETd2 *>(record.get());
    if (!p) {
        // Without a record there is no file number to check, so only the user's level is tested
        // before the answer is given. When needsLevel returns false no second answer is set.
        if (needsLevel(c, LevelUser))
            answerResult(c, failure(QStringLiteral("Geen betaling ontvangen.")));
        return;
    }
    if (!needsOpenFile(c, p->BetNr))
        return;
    if (!orderExists(c, p->BetNr, p->PayId))
        return answerResult(c, failure(QStringLiteral("Betalingsopdracht %1 bestaat niet.").arg(p->PayId)));
    // An amount under half a cent would be stored as 0.00 after rounding. A negative amount does
    // pass here; processFile is where an amount has to be above zero.
    if (std::abs(p->Amt_InstAmt_Amt) < 0.005)
        return answerResult(c, failure(QStringLiteral("De betaling heeft geen bedrag.")));
    if (p->EndtoEndId.trimmed().size() > 35)
        return answerResult(c, failure(QStringLiteral("De Betalings-ID is langer dan 35 tekens.")));
    // Stays at its -999 defaults when the payment names no document, such as an advance. It is
    // then stored without a paid mark.
    PaidLine line;
    if (p->DOC_Bjnr > 0) {
        line = {p->DOC_Bjnr, p->DOC_SoortDoc.trimmed(), p->DOC_Dagb.trimmed(), p->DOC_Volgnr, p->DOC_lynnr, p->DOC_lynnr2};
        // Existence is asked of doc_lines directly. An empty result from openLines would not prove
        // it, since that query also leaves out lines without a payment code, of another kl than K
        // or L, or of a document with a status below 1.
        QSqlQuery known = query(c,
                                QStringLiteral("SELECT 1 FROM doc_lines WHERE dossierid = ? AND bjnr = ? AND soortdoc = ? "
                                               "AND dagb = ? AND volgnr = ? AND lynnr = ? AND lynnr2 = ?"),
                                {c.session->dossierId, line.bjnr, line.soortdoc, line.dagb, line.volgnr, line.lynnr,
                                 line.lynnr2},
                                "reading the paid line");
        if (!known.next())
            return answerResult(c, failure(QStringLiteral("De betaalde boekingslijn bestaat niet.")));
        known.finish();
        // The item of the line is paid once, and not while locked, rejected or settled.
        const auto items = openLines(c,
                                     QStringLiteral("AND l.bjnr = ? AND l.soortdoc = ? AND l.dagb = ? AND l.volgnr = ? AND "
                                                    "l.lynnr = ? AND l.lynnr2 = ?"),
                                     {line.bjnr, line.soortdoc, line.dagb, line.volgnr, line.lynnr, line.lynnr2});
        if (!items.empty())
            if (const QString why = unpayable(items.front()); !why.isEmpty())
                return answerResult(c, failure(why));
    }
    // The number is taken after the last check and replaces whatever number the record carried;
    // the caller learns it from DPar1.
    const int volgnr = nextPaymentNumber(c, p->BetNr, p->PayId);
    storePayment(c, *p, line, volgnr);
    auto r = okResult();
    r->DPar1 = volgnr;
    answerResult(c, std::move(r));
}

// The paid mark of a line goes when no payment of any file pays it any more.
void unmarkPaidLines(Call &c)
{
    // Looks at the whole dossier and compares all six key fields, so a mark stays as long as one
    // payment in one of its files still refers to the line. The last condition limits the removal
    // to marks whose file is in beth. The payment has to be deleted before this runs, or its own
    // row would keep the mark in place.
    query(c,
          QStringLiteral("DELETE FROM doc_payorders AS o WHERE o.dossierid = ? AND NOT EXISTS (SELECT 1 FROM betd2 p WHERE "
                         "p.dossierid = o.dossierid AND p.doc_bjnr = o.bjnr AND p.doc_soortdoc = o.soortdoc AND p.doc_dagb = "
                         "o.dagb AND p.doc_volgnr = o.volgnr AND p.doc_lynnr = o.lynnr AND p.doc_lynnr2 = o.lynnr2) AND "
                         "EXISTS (SELECT 1 FROM beth h WHERE h.dossierid = o.dossierid AND h.betnr = o.betnr)"),
          {c.session->dossierId}, "removing the paid marks");
}

// B_BETd2_Delete(pBetnr, pPayId, pVolgnr).
void deletePayment(Call &c)
{
    const int betnr = c.inInt(0), payid = c.inInt(1), volgnr = c.inInt(2);
    if (!needsOpenFile(c, betnr))
        return;
    // The DELETE is also the test for existence: when no row was affected the number was wrong,
    // which saves a separate query.
    QSqlQuery q = query(c, QStringLiteral("DELETE FROM betd2 WHERE dossierid = ? AND betnr = ? AND payid = ? AND volgnr = ?"),
                        {c.session->dossierId, betnr, payid, volgnr}, "deleting the payment");
    if (q.numRowsAffected() < 1)
        return answerResult(c, failure(QStringLiteral("Betaling %1 bestaat niet.").arg(volgnr)));
    unmarkPaidLines(c);
    answerResult(c, okResult());
}

// Pays an open item for its open balance in the order; the reason it is skipped, or empty.
QString payItem(Call &c, int betnr, int payid, const OpenLine &o)
{
    // Checks, works out and stores one payment for the bulk calls. It answers nothing to the
    // client; the text it returns goes into the list of skipped items, and an empty text counts as
    // paid. Each return with a reason comes before storePayment, so a skipped item leaves no
    // payment and uses up no number.
    const QString what = o.naam.isEmpty() ? o.klnr : o.naam;
    if (const QString why = unpayable(o); !why.isEmpty())
        return why;
    QSqlDatabase db = c.server.storage().db();
    // The balance is asked for the relation and the payment code, not for the one line, so other
    // bookings on the same code count as well. The amount paid is thus what is still open and not
    // what the invoice first came to.
    const double balance = itemBalance(db, c.session->dossierId, QStringLiteral("l.kl = ? AND l.klnr = ?"), {o.kl, o.klnr},
                                       o.afpcode);
    // What the dossier owes is a credit balance: a supplier's invoice, or a customer's credit
    // note that is refunded. The payment is booked on the statement as a debit.
    const double amount = std::round(-balance * 100) / 100;
    // Example: a balance of -580.80 gives a payment of 580.80. A balance of 25 gives -25 and is
    // skipped, since the relation then owes the dossier, and -0.004 rounds to 0 and is skipped
    // too.
    if (amount < 0.005)
        return QStringLiteral("%1 - %2: geen openstaand bedrag").arg(what, o.doc);
    // The bank details are left joined, so a relation without them is still found and gets the
    // message about the missing IBAN, not the one that the relation does not exist.
    QSqlQuery r = query(c,
                        QStringLiteral("SELECT a.naam1, a.adres, a.pc, a.gem, a.isoland, k.iban, k.bic, k.betderde, "
                                       "k.ibanderde, k.bicderde FROM dosadr a LEFT JOIN dosadrksb k ON k.dossierid = "
                                       "a.dossierid AND k.kl = a.kl AND k.klnr = a.klnr WHERE a.dossierid = ? AND a.kl = ? "
                                       "AND a.klnr = ?"),
                        {c.session->dossierId, o.kl, o.klnr}, "reading the beneficiary");
    if (!r.next())
        return QStringLiteral("%1 - %2: relatie niet gevonden").arg(what, o.doc);
    // With J the payment goes to a third party's account. IBAN and BIC both follow this choice, as
    // a BIC from the other pair would not belong to the account.
    const bool third = r.value(7).toString() == QLatin1String("J");
    const QString iban = (third ? r.value(8) : r.value(5)).toString().trimmed();
    if (iban.isEmpty())
        return QStringLiteral("%1 - %2: geen IBAN-nummer").arg(what, o.doc);
    auto p = std::make_unique<TBETd2>();
    p->BetNr = betnr;
    p->PayId = payid;
    // Builds the id from journal, document and revision: AANK with document 00000001 and no
    // revision gives AANK-00000001. It is cut to 35 characters, the same limit insertPayment sets
    // for an id that is sent in.
    p->EndtoEndId = QStringLiteral("%1-%2%3").arg(o.line.dagb.trimmed(), o.doc, o.revisie).left(35);
    p->Amt_InstAmt_Amt = amount;
    p->Amt_EqvtAmt_Amt = amount;
    p->Cdtr_Nm = r.value(0).toString();
    p->Cdtr_AdrLine1 = r.value(1).toString();
    // Postcode and town share one field with a semicolon between them, as in 1000;Brussel.
    // processFile turns the semicolon into a space for the XML.
    p->Cdtr_AdrLine2 = r.value(2).toString().trimmed() + QLatin1Char(';') + r.value(3).toString().trimmed();
    p->Cdtr_Ctry = r.value(4).toString();
    p->CdtrAcct_Id_Iban = iban;
    p->FinInstnId_Bic = (third ? r.value(9) : r.value(6)).toString().trimmed();
    // A gm on the document is sent as a structured communication, which processFile checks later.
    // Otherwise the reference is sent as free text, and without a reference the end-to-end id
    // takes its place, so the beneficiary has something to recognise the payment by.
    if (!o.gm.isEmpty()) {
        p->SoortMed = 0;
        p->RmtInf_Strd_CdtrRef = o.gm;
    } else {
        p->SoortMed = 1;
        p->RmtInf_Ustrd = o.ref.isEmpty() ? p->EndtoEndId : o.ref;
    }
    // The amount is the whole open balance, so the payment is marked as settling the item in full.
    p->KLAfp = QStringLiteral("J");
    p->KLAfpCode = o.afpcode;
    p->DOC_Kl = o.kl;
    p->DOC_Klnr = o.klnr;
    r.finish();
    // The number is asked for only now, so it follows directly on the payment stored before it in
    // the same run.
    storePayment(c, *p, o.line, nextPaymentNumber(c, betnr, payid));
    return {};
}

// The answer of a bulk payment: success when every item was paid, else the items skipped.
void answerBulk(Call &c, int paid, const QStringList &skipped)
{
    // Both counts are set whichever way it goes, so the client can show how many payments were
    // made even when the answer is a failure. With no items at all the skipped list is empty and
    // the answer is a success with 0 payments.
    auto r = skipped.isEmpty()
                 ? okResult()
                 : failure(QStringLiteral("%1 betaling(en) toegevoegd, %2 post(en) overgeslagen:\r%3")
                               .arg(paid)
                               .arg(skipped.size())
                               .arg(skipped.join(QLatin1Char('\r'))));
    r->xGood = paid;
    r->xWarn = int(skipped.size());
    answerResult(c, std::move(r));
}

// B_BETd2_SnelBetalen(pBetNr, pPayId, pBerDatum, pStream): one payment per selected item
// (rows kl, klnr, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, klafpcode) for its open
// balance; locked, settled or already paid items are skipped and named.
void quickPayment(Call &c)
{
    const int betnr = c.inInt(0), payid = c.inInt(1);
    if (!needsOpenFile(c, betnr))
        return;
    if (!orderExists(c, betnr, payid))
        return answerResult(c, failure(QStringLiteral("Betalingsopdracht %1 bestaat niet.").arg(payid)));
    // QBuffer works on the array it is given and does not own it, so bytes has to live as long as
    // the buffer.
    QByteArray bytes = c.inBytes(3);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    ksb::memtable::TFDMemTable rows;
    // Unreadable data is refused here, before the first payment is stored.
    try {
        rows.LoadFromStream(buffer);
    } catch (const std::exception &e) {
        return answerResult(c, failure(QStringLiteral("De selectie kon niet gelezen worden."), QString::fromUtf8(e.what())));
    }
    int paid = 0;
    QStringList skipped;
    // A row serves only as a key; the item's state, payment code and amount are read from the
    // database. The lookup is done again for each row, so an item selected twice is paid once: the
    // first payment leaves a mark in doc_payorders, the second lookup finds it, and the row ends
    // up in the skipped list.
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const auto lines = openLines(c,
                                     QStringLiteral("AND l.bjnr = ? AND l.soortdoc = ? AND l.dagb = ? AND l.volgnr = ? AND "
                                                    "l.lynnr = ? AND l.lynnr2 = ?"),
                                     {rows.FieldByName(QStringLiteral("bjnr")).AsInteger(),
                                      rows.FieldByName(QStringLiteral("soortdoc")).AsString().trimmed(),
                                      rows.FieldByName(QStringLiteral("dagb")).AsString().trimmed(),
                                      rows.FieldByName(QStringLiteral("volgnr")).AsInteger(),
                                      rows.FieldByName(QStringLiteral("lynnr")).AsInteger(),
                                      rows.FieldByName(QStringLiteral("lynnr2")).AsInteger()});
        // There is no OpenLine to take a name from, so the message uses the journal and number of
        // the row itself.
        if (lines.empty()) {
            skipped << QStringLiteral("%1 %2: geen openstaande post")
                           .arg(rows.FieldByName(QStringLiteral("dagb")).AsString().trimmed())
                           .arg(rows.FieldByName(QStringLiteral("volgnr")).AsInteger());
            continue;
        }
        const QString why = payItem(c, betnr, payid, lines.front());
        if (why.isEmpty())
            ++paid;
        else
            skipped << why;
    }
    answerBulk(c, paid, skipped);
}

// B_BETd2_AlleBetalen(pBetNr, pPayId, pDagen, pBerDatum): every open supplier item due at
// least pDagen days before the date, not locked and not yet paid.
void payAllOverdue(Call &c)
{
    const int betnr = c.inInt(0), payid = c.inInt(1);
    if (!needsOpenFile(c, betnr))
        return;
    if (!orderExists(c, betnr, payid))
        return answerResult(c, failure(QStringLiteral("Betalingsopdracht %1 bestaat niet.").arg(payid)));
    // Example: date 45300.6 and 10 days give 45290, so an item due on 45290 is paid and one due on
    // 45291 is not. A negative number of days counts as 0, so the limit cannot move past the date
    // given.
    const double limit = std::floor(c.inDouble(3)) - std::max(0, c.inInt(2));
    // Closed, locked, rejected and already marked items are kept out by the query, so they are
    // passed over silently and do not appear as skipped. What can still be skipped in the loop are
    // items without an amount to pay, an address or an IBAN. Items without a due date are left out
    // by vdatum > 0.
    const auto lines = openLines(c,
                                 QStringLiteral("AND l.kl = 'L' AND h.soortdoc = 'A' AND h.vdatum > 0 AND h.vdatum <= ? "
                                                "AND x.afpcode IS NULL AND o.betnr IS NULL AND h.lockstatus <> 1 AND "
                                                "h.accstatus <> -1 ORDER BY h.vdatum, l.klnr"),
                                 {limit});
    int paid = 0;
    QStringList skipped;
    for (const OpenLine &o : lines) {
        const QString why = payItem(c, betnr, payid, o);
        if (why.isEmpty())
            ++paid;
        else
            skipped << why;
    }
    answerBulk(c, paid, skipped);
}

// B_BET_GetBankSaldo(pBetnr, pPayId): the balance of the ledger account of the financial
// journal whose IBAN is the order's debtor account; 0 when no journal has it.
void bankBalance(Call &c)
{
    // Stays 0 without a session or an open dossier, so the client gets a number in that case as
    // well.
    double v = 0;
    if (c.session && c.session->dossierId > 0) {
        // The path runs from the order through its payment kind to the debtor account, and by IBAN
        // to the journals and their ledger accounts. IBANs are compared in capitals and without
        // spaces, so be43 0689 equals BE430689. The accounts are used in an IN list, so two
        // journals on the same account do not count its lines twice.
        QSqlQuery q = query(c,
                            QStringLiteral("SELECT COALESCE(ROUND(SUM(l.db - l.cr), 2), 0) FROM doc_lines l WHERE "
                                           "l.dossierid = ? AND l.brs <> '' AND l.brs IN (SELECT g.brs FROM dagboeken g "
                                           "JOIN betd1 o ON o.dossierid = g.dossierid JOIN betpmt k ON k.dossierid = "
                                           "o.dossierid AND k.pmtid = o.soort JOIN betdbtr d ON d.dossierid = k.dossierid "
                                           "AND d.dbtrid = k.dbtrid WHERE g.dossierid = ? AND o.betnr = ? AND o.payid = ? "
                                           "AND g.soortdoc = 'F' AND g.brs <> '' AND replace(upper(g.iban), ' ', '') = "
                                           "replace(upper(d.iban), ' ', ''))"),
                            {c.session->dossierId, c.session->dossierId, c.inInt(0), c.inInt(1)}, "reading the bank balance");
        v = q.next() ? q.value(0).toDouble() : 0;
    }
    c.setDouble(c.resultOrdinal(), v);
}

// B_BETh_TerugOpenen(pBetNr): a processed file becomes new again.
void reopenFile(Call &c)
{
    // Takes a file from status 1 back to 0, after which needsOpenFile lets its orders and payments
    // change again. Payments and paid marks stay as they are, so the items remain taken while the
    // file is open.
    if (!needsLevel(c, LevelUser))
        return;
    const int betnr = c.inInt(0), status = fileStatus(c, betnr);
    if (status < 0)
        return answerResult(c, failure(QStringLiteral("Betalingsbestand %1 bestaat niet.").arg(betnr)));
    // Both other statuses are refused, each with its own reason: 0 is open already, and at 2 the
    // payments stand on a statement.
    if (status != 1)
        return answerResult(c, failure(status == 0 ? QStringLiteral("Betalingsbestand %1 is niet verwerkt.").arg(betnr)
                                                   : QStringLiteral("Betalingsbestand %1 werd reeds geboekt en kan niet terug "
                                                                    "geopend worden.")
                                                         .arg(betnr)));
    query(c, QStringLiteral("UPDATE beth SET status = 0 WHERE dossierid = ? AND betnr = ?"), {c.session->dossierId, betnr},
          "reopening the payment file");
    answerResult(c, okResult());
}

// B_BETh_Delete(pBetNr): the file with its orders and payments.
void deleteFile(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    // Only the existence of the file is tested, so the status plays no part in whether it can be
    // deleted.
    const int betnr = c.inInt(0);
    if (fileStatus(c, betnr) < 0)
        return answerResult(c, failure(QStringLiteral("Betalingsbestand %1 bestaat niet.").arg(betnr)));
    // A table name cannot be bound as a value, so it is put into the text from this fixed list.
    // The rows of a file are spread over three tables without a cascade; what was left behind
    // would turn up again in the next file that gets the same number.
    for (const char *table : {"betd2", "betd1", "beth"})
        query(c, QStringLiteral("DELETE FROM %1 WHERE dossierid = ? AND betnr = ?").arg(QLatin1String(table)),
              {c.session->dossierId, betnr}, "deleting the payment file");
    // Removes the marks by file number. unmarkPaidLines could not do this here, because it only
    // handles marks whose file is still in beth, and that row has just been deleted.
    query(c, QStringLiteral("DELETE FROM doc_payorders WHERE dossierid = ? AND betnr = ?"), {c.session->dossierId, betnr},
          "deleting the paid marks");
    answerResult(c, okResult());
}

// A missing row and a blank value both give an empty text, so processFile can use one test to
// decide on its fallback.
QString parameterText(Call &c, int nr)
{
    QSqlQuery q = query(c, QStringLiteral("SELECT par1 FROM ksbpm1 WHERE dossierid = ? AND nr = ?"), {c.session->dossierId, nr},
                        "reading a parameter row");
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

// B_BETh_Verwerken(pBetNr): the credit-transfer file of a file with payments (status below
// 2) is kept in the user's report archive and the file gets status 1. Par1 is the name.
void processFile(Call &c)
{
    // Builds the message in three steps: the file gives the header, its orders the blocks and
    // their payments the transfers. Problems are collected on the way, and nothing is written
    // until the whole message has passed. A file with status 1 may be processed again, which adds
    // another report; only a booked file is refused.
    if (!needsLevel(c, LevelUser))
        return;
    const int dossier = c.session->dossierId, betnr = c.inInt(0);
    QSqlQuery head = query(c,
                           QStringLiteral("SELECT status, msgid, btchbookg, xmlversie, oms FROM beth WHERE dossierid = ? AND "
                                          "betnr = ?"),
                           {dossier, betnr}, "reading the payment file");
    if (!head.next())
        return answerResult(c, failure(QStringLiteral("Betalingsbestand %1 bestaat niet.").arg(betnr)));
    if (head.value(0).toInt() >= 2)
        return answerResult(c, failure(QStringLiteral("Betalingsbestand %1 werd reeds geboekt en kan niet meer verwerkt worden.")
                                           .arg(betnr)));
    sepa::Message m;
    m.msgId = head.value(1).toString().trimmed();
    const bool batch = head.value(2).toString() != QLatin1String("N");
    // Maps the stored choice to the version of the message: 0 becomes 3, another value 9.
    m.version = head.value(3).toInt() == 0 ? 3 : 9;
    const QString oms = head.value(4).toString().trimmed();
    head.finish();
    // The id has to come through latinText unchanged. It is refused and not adapted, since the id
    // in the XML would otherwise differ from the one stored in beth, on which insertFile checks
    // for repeats.
    if (m.msgId.isEmpty() || m.msgId.size() > 35 || sepa::latinText(m.msgId, 35) != m.msgId)
        return answerResult(c, failure(QStringLiteral("De Message-Id \"%1\" is niet bruikbaar (hoogstens 35 tekens, zonder "
                                                      "bijzondere tekens).")
                                           .arg(m.msgId)));
    // Taken once and used for both the message and the time of the report, so the two agree.
    m.created = QDateTime::currentDateTime();
    // The parameter row comes first; when it is empty the name of the dossier stands in for it.
    m.initiatorName = parameterText(c, 30);
    if (m.initiatorName.isEmpty()) {
        QSqlQuery d = query(c, QStringLiteral("SELECT naam FROM dossiers WHERE dossierid = ?"), {dossier}, "reading the dossier");
        m.initiatorName = d.next() ? d.value(0).toString() : QString();
    }
    m.initiatorId = parameterText(c, 31);
    m.initiatorIssuer = parameterText(c, 32);
    // Collects problems from all orders and payments, so the user can correct them in one go and
    // need not process the file again after each.
    QStringList problems;
    // Kind and debtor account are left joined, so an order whose kind has gone still comes through
    // with empty fields and is reported as having no account. With plain joins its payments would
    // drop out of the file without a word.
    QSqlQuery orders = query(c,
                             QStringLiteral("SELECT o.payid, o.pmtinfid, o.reqdexctn, COALESCE(k.pmtmtd, ''), "
                                            "COALESCE(k.pmttpinf_instrprty, ''), COALESCE(k.pmttpinf_svclvl_cd, ''), "
                                            "COALESCE(k.pmttpinf_ctgypurp, ''), COALESCE(k.chrgbr, ''), COALESCE(d.nm, ''), "
                                            "COALESCE(d.adrline1, ''), COALESCE(d.adrline2, ''), COALESCE(d.ctry, ''), "
                                            "COALESCE(d.iban, ''), COALESCE(d.bic, ''), COALESCE(NULLIF(d.ccy, ''), 'EUR'), "
                                            "o.oms FROM betd1 o LEFT JOIN betpmt k ON k.dossierid = o.dossierid AND k.pmtid = "
                                            "o.soort LEFT JOIN betdbtr d ON d.dossierid = k.dossierid AND d.dbtrid = k.dbtrid "
                                            "WHERE o.dossierid = ? AND o.betnr = ? ORDER BY o.payid"),
                             {dossier, betnr}, "reading the payment orders");
    // Runs parallel to m.blocks: payids[i] is the order of block i. Both are filled in the same
    // turn of the loop, and blocks may be removed only after the payments have been read, or the
    // numbers would point to the wrong block.
    std::vector<int> payids;
    while (orders.next()) {
        sepa::PaymentBlock b;
        payids.push_back(orders.value(0).toInt());
        b.pmtInfId = orders.value(1).toString().trimmed();
        b.executionDate = ksb::rtl::toQDate(orders.value(2).toDouble());
        b.method = orders.value(3).toString();
        b.batchBooking = batch;
        b.instrPriority = orders.value(4).toString();
        b.serviceLevel = orders.value(5).toString();
        b.categoryPurpose = orders.value(6).toString();
        b.chargeBearer = orders.value(7).toString();
        b.debtorName = orders.value(8).toString();
        b.debtorAddress1 = orders.value(9).toString();
        b.debtorAddress2 = orders.value(10).toString();
        b.debtorCountry = orders.value(11).toString();
        b.debtorIban = orders.value(12).toString();
        b.debtorBic = orders.value(13).toString();
        b.debtorCcy = orders.value(14).toString();
        const QString order = orders.value(15).toString().trimmed();
        if (b.debtorIban.trimmed().isEmpty())
            problems << QStringLiteral("Opdracht \"%1\": de betalingssoort heeft geen rekening van de opdrachtgever.").arg(order);
        if (b.pmtInfId.isEmpty() || b.pmtInfId.size() > 35 || sepa::latinText(b.pmtInfId, 35) != b.pmtInfId)
            problems << QStringLiteral("Opdracht \"%1\": de Payment-Id \"%2\" is niet bruikbaar.").arg(order, b.pmtInfId);
        m.blocks.push_back(b);
    }
    orders.finish();
    int count = 0;
    for (std::size_t i = 0; i < m.blocks.size(); ++i) {
        QSqlQuery pay = query(c,
                              QStringLiteral("SELECT endtoendid, amt_instdamt_amt, naam1, cdtr_adrline1, cdtr_adrline2, "
                                             "cdtr_ctry, cdtracct_id_iban, fininstnid_bic, soortmed, d2_med FROM betd2 WHERE "
                                             "dossierid = ? AND betnr = ? AND payid = ? ORDER BY volgnr"),
                              {dossier, betnr, payids[i]}, "reading the payments");
        while (pay.next()) {
            sepa::Transfer t;
            t.endToEndId = pay.value(0).toString();
            t.amount = pay.value(1).toDouble();
            t.creditorName = pay.value(2).toString();
            t.creditorAddress1 = pay.value(3).toString();
            t.creditorAddress2 = pay.value(4).toString().replace(QLatin1Char(';'), QLatin1Char(' '));
            t.creditorCountry = pay.value(5).toString();
            t.creditorIban = pay.value(6).toString();
            t.creditorBic = pay.value(7).toString();
            t.structured = pay.value(8).toInt() == 0;
            t.communication = pay.value(9).toString();
            const QString who = t.creditorName.trimmed();
            // Tests whole cents, so 0.004 rounds to 0 and is refused while 0.01 passes. Negative
            // amounts, which insertPayment lets through, are caught here as well.
            if (std::round(t.amount * 100) < 1)
                problems << QStringLiteral("Betaling aan %1: het bedrag moet groter dan 0 zijn.").arg(who);
            if (!CheckIBAN(t.creditorIban))
                problems << QStringLiteral("Betaling aan %1: ongeldig IBAN-nummer \"%2\".").arg(who, t.creditorIban);
            if (t.structured && !CheckStructuredMessage(t.communication))
                problems << QStringLiteral("Betaling aan %1: ongeldige gestructureerde mededeling \"%2\".")
                                .arg(who, t.communication);
            m.blocks[i].transfers.push_back(t);
            ++count;
        }
    }
    // Comes before the report of problems, so a file without payments gets this one clear reason
    // even when its orders have problems too.
    if (count == 0)
        return answerResult(c, failure(QStringLiteral("Betalingsbestand %1 heeft geen betalingen.").arg(betnr)));
    // An order without payments is left out of the file.
    std::erase_if(m.blocks, [](const sepa::PaymentBlock &b) { return b.transfers.empty(); });
    if (!problems.isEmpty())
        return answerResult(c, failure(QStringLiteral("Het betalingsbestand werd niet aangemaakt:\r") + problems.join(QLatin1Char('\r'))));
    const QByteArray xml = sepa::writeCreditTransfer(m);
    // Login and message id both become part of a path. The id may hold characters that would split
    // or change it, so whatever is not a letter, digit or hyphen becomes an underscore:
    // demo/20250101090000 gives demo_20250101090000.
    const QString fname = QStringLiteral("Rapporten/%1_%2.xml")
                              .arg(ksb::misc::safePathComponent(c.session->login))
                              .arg(sepa::latinText(m.msgId, 35).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9-]")),
                                                                        QStringLiteral("_")));
    // The XML itself is kept in the content column of this row, and fname is the name handed back
    // in Par1.
    query(c,
          QStringLiteral("INSERT INTO rapporten (klantid, dossierid, ts, rnr, rtype, rnaam, gebruiker, status, rsoort, module, "
                         "fname, content) VALUES (?, ?, ?, 9000, 1, ?, ?, 0, 4, 'KSB', ?, ?)"),
          {c.session->klantId, dossier, ksb::rtl::toDateTime(m.created),
           QStringLiteral("SEPA %1 - %2").arg(m.msgId, oms).left(80), c.session->login, fname, xml},
          "keeping the payment file");
    // Set last, once the XML is stored, so a file with status 1 has a report to go with it. From
    // here on needsOpenFile refuses changes to its orders and payments.
    query(c, QStringLiteral("UPDATE beth SET status = 1 WHERE dossierid = ? AND betnr = ?"), {dossier, betnr},
          "marking the payment file processed");
    auto r = okResult();
    r->Par1 = fname;
    r->xGood = count;
    answerResult(c, std::move(r));
}

// A processed file of three supplier payments: two invoices in full and one payment
// without an invoice.
void seedDemo(QSqlDatabase db)
{
    // A single file in any dossier is enough to skip the demo data, so a later start does not add
    // it again or touch files made since. After the last file is deleted, the next start with the
    // demo option fills it in anew.
    QSqlQuery any = runBound(db, QStringLiteral("SELECT COUNT(*) FROM beth"), {}, "checking the demo payment files");
    if (!any.next() || any.value(0).toInt() > 0)
        return;
    any.finish();
    const QDate today = QDate::currentDate();
    // The 20th of the month, or today before then: a file is never made after the day the
    // demo is seeded.
    const double day = ksb::rtl::dateToDateTime(QDate(today.year(), today.month(), std::min(20, today.day())));
    // The inserts are committed together. The test above only looks for rows in beth, so demo data
    // stored halfway would pass for complete at the next start.
    db.transaction();
    runBound(db,
             QStringLiteral("INSERT INTO beth (dossierid, betnr, oms, msgid, eigenaar, datumo, status) VALUES (1, 1, "
                            "'Betalingen leveranciers', 'MSG0001', 'demo', ?, 1)"),
             {day}, "demo payment file");
    runBound(db,
             QStringLiteral("INSERT INTO betd1 (dossierid, betnr, payid, soort, oms, pmtinfid, reqdexctn) VALUES (1, 1, 1, 1, "
                            "'Leveranciers', 'PMT-0001', ?)"),
             {day}, "demo payment order");
    // Suppliers' bank accounts: one paying a third party, one granting 2 % within 14 days.
    const struct {
        // The fields ending in derde hold the third party's account and are read when betderde is
        // J. The last two numbers are the discount percentage and the number of days, so 2 and 14
        // stand for 2 % within 14 days.
        const char *klnr, *iban, *bic, *betderde, *ibanderde, *bicderde;
        double betkt;
        int betdagen;
    } suppliers[] = {
        {"000001/000", "BE97001234567890", "GEBABEBB", "J", "BE43068999999501", "GKCCBEBB", 0, 30},
        {"000003/000", "BE86310123456789", "BBRUBEBB", "N", "", "", 2, 14},
        {"000010/000", "BE48063012345678", "GKCCBEBB", "N", "", "", 0, 30},
        {"000002/000", "BE75063045678951", "GKCCBEBB", "N", "", "", 0, 30},
    };
    // These are updates, so the suppliers' rows in dosadrksb must be there already; for a missing
    // one nothing changes.
    for (const auto &r : suppliers)
        runBound(db,
                 QStringLiteral("UPDATE dosadrksb SET iban = ?, bic = ?, betderde = ?, ibanderde = ?, bicderde = ?, betkt = ?, "
                                "betdagen = ? WHERE dossierid = 1 AND kl = 'L' AND klnr = ?"),
                 {QLatin1String(r.iban), QLatin1String(r.bic), QLatin1String(r.betderde), QLatin1String(r.ibanderde),
                  QLatin1String(r.bicderde), r.betkt, r.betdagen, QLatin1String(r.klnr)},
                 "demo bank accounts");
    // The amounts 1210, 580.80 and 50 make the order total 1840.80 in the list of orders. The
    // third payment has no payment code, so the update that follows gives it klafp N, and on
    // booking it gets a free XXX code. The names here are replaced by those in dosadr in that same
    // update.
    runBound(db,
             QStringLiteral("INSERT INTO betd2 (dossierid, betnr, payid, volgnr, kl, klnr, naam1, amt_instdamt_amt, d2_med, "
                            "endtoendid, klafpcode) VALUES "
                            "(1, 1, 1, 1, 'L', '000001/000', 'Bouwmaterialen Peeters', 1210, 'Factuur 00000001', 'E2E-1', "
                            "'AANK/00000001'), "
                            "(1, 1, 1, 2, 'L', '000003/000', 'Kantoor Claes', 580.8, 'Bestelling 2211', 'E2E-2', "
                            "'AANK/00000003'), "
                            "(1, 1, 1, 3, 'L', '000002/000', 'Drukkerij Janssens', 50, 'Voorschot', 'E2E-3', '')"),
             {}, "demo payments");
    // Each payment goes to the account its supplier is paid on (a third party's when the
    // supplier says so), with the supplier's address, as a payment made in the window.
    runBound(db,
             QStringLiteral("UPDATE betd2 SET cdtracct_id_iban = (SELECT CASE k.betderde WHEN 'J' THEN k.ibanderde ELSE "
                            "k.iban END FROM dosadrksb k WHERE k.dossierid = betd2.dossierid AND k.kl = betd2.kl AND "
                            "k.klnr = betd2.klnr), fininstnid_bic = (SELECT CASE k.betderde WHEN 'J' THEN k.bicderde "
                            "ELSE k.bic END FROM dosadrksb k WHERE k.dossierid = betd2.dossierid AND k.kl = betd2.kl AND "
                            "k.klnr = betd2.klnr), naam1 = (SELECT a.naam1 FROM dosadr a WHERE a.dossierid = "
                            "betd2.dossierid AND a.kl = betd2.kl AND a.klnr = betd2.klnr), cdtr_adrline1 = (SELECT "
                            "a.adres FROM dosadr a WHERE a.dossierid = betd2.dossierid AND a.kl = betd2.kl AND a.klnr = "
                            "betd2.klnr), cdtr_adrline2 = (SELECT trim(a.pc) || ';' || trim(a.gem) FROM dosadr a WHERE "
                            "a.dossierid = betd2.dossierid AND a.kl = betd2.kl AND a.klnr = betd2.klnr), cdtr_ctry = "
                            "(SELECT a.isoland FROM dosadr a WHERE a.dossierid = betd2.dossierid AND a.kl = betd2.kl AND "
                            "a.klnr = betd2.klnr), klafp = CASE WHEN klafpcode <> '' THEN 'J' ELSE 'N' END, "
                            "amt_eqvtamt_amt = amt_instdamt_amt WHERE dossierid = 1 AND betnr = 1"),
             {}, "demo payment accounts");
    // A new file still without orders, and a closed one already booked.
    runBound(db,
             QStringLiteral("INSERT INTO beth (dossierid, betnr, oms, msgid, eigenaar, datumo, btchbookg, status, xmlversie) "
                            "VALUES (1, 2, 'Leveranciers einde maand', 'demo/20250101090000', 'demo', ?, 'J', 0, 1), "
                            "(1, 3, 'Leveranciers vorige maand', 'demo/20241201090000', 'demo', ?, 'J', 2, 0)"),
             {day, day - 30}, "demo payment files");
    // The booked file gets an order but no payments, so it is listed with an amount of 0.
    runBound(db,
             QStringLiteral("INSERT INTO betd1 (dossierid, betnr, payid, soort, oms, pmtinfid, reqdexctn) VALUES "
                            "(1, 3, 1, 1, 'Leveranciers SEPA', 'demo/20241203090000', ?)"),
             {day - 28}, "demo payment order");
    db.commit();
}

} // namespace

// Lists orders for the statement window and the payment screens alike. The amount comes from a
// subquery and not from a join, so an order without payments is still listed, with 0, and one with
// three payments gives one row and not three. Each filter is bound twice: once to test for a
// negative value, once to compare.
std::unique_ptr<ksb::memtable::TFDMemTable> paymentOrderRows(QSqlDatabase db, int dossier, int betnr, int payid, int status,
                                                              int order)
{
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT d.betnr, d.payid, d.reqdexctn, h.eigenaar, h.oms, d.pmtinfid, "
                                          "COALESCE((SELECT ROUND(SUM(p.amt_instdamt_amt), 2) FROM betd2 p WHERE "
                                          "p.dossierid = d.dossierid AND p.betnr = d.betnr AND p.payid = d.payid), 0) AS "
                                          "Unnamed8, h.status FROM betd1 d JOIN beth h ON h.dossierid = d.dossierid AND "
                                          "h.betnr = d.betnr WHERE d.dossierid = ? AND (? < 0 OR d.betnr = ?) AND "
                                          "(? < 0 OR d.payid = ?) AND (? < 0 OR h.status = ?) ORDER BY "
                                          "CASE WHEN ? = 0 THEN d.reqdexctn ELSE d.betnr END, d.betnr, d.payid"),
                           {dossier, betnr, betnr, payid, payid, status, status, order}, "listing the payment orders");
    // The fields are described in the order of the SELECT above, so a column added there needs its
    // entry at the same place here.
    return tableFrom(q, {{"betnr", FieldType::Integer, 0},
                         {"payid", FieldType::Integer, 0},
                         {"reqdexctn", FieldType::Date, 0},
                         {"eigenaar", FieldType::String, 15},
                         {"oms", FieldType::String, 80},
                         {"pmtinfid", FieldType::String, 35},
                         {"Unnamed8", FieldType::Currency, 0},
                         {"status", FieldType::Integer, 0}});
}

// Reads the payments of one order and adds VAT and rate from the document each one pays. Sort
// choices 0 to 9 are valid; something outside that range falls back to the name, ascending.
std::unique_ptr<ksb::memtable::TFDMemTable> paymentRows(QSqlDatabase db, int dossier, int betnr, int payid, int volgnr,
                                                         int order)
{
    static const char *const columns[] = {"p.naam1", "p.d2_med", "p.endtoendid", "p.amt_instdamt_amt", "p.amt_instdamt_ccy"};
    // Half of the sort choice is the column and the remainder the direction: 6 gives column 3, the
    // amount, descending, and 7 the same column ascending. The range test keeps the index within
    // the five entries, and only texts from this function reach the ORDER BY. The payment number
    // added to it fixes the order of equal values.
    const int column = order >= 0 && order < 10 ? order / 2 : 0;
    const QString sort = QStringLiteral("%1 %2, p.volgnr")
                             .arg(QLatin1String(columns[column]),
                                  order >= 0 && order < 10 && order % 2 == 0 ? QStringLiteral("DESC") : QStringLiteral("ASC"));
    // The document is left joined on its full key. A payment without one has -999 in doc_bjnr,
    // finds no header and shows its own h_btw and h_koers instead.
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT p.betnr AS BETNR, p.payid AS PAYID, p.volgnr AS VOLGNR, p.naam1, p.d2_med, "
                                          "p.endtoendid AS ENDTOENDID, p.amt_instdamt_amt AS AMT_INSTDAMT_AMT, "
                                          "p.amt_instdamt_ccy AS AMT_INSTDAMT_CCY, COALESCE(h.btw, p.h_btw) AS h_btw, "
                                          "COALESCE(h.koers, p.h_koers) AS h_koers FROM betd2 p LEFT JOIN doc_headers h ON "
                                          "h.dossierid = p.dossierid AND h.bjnr = p.doc_bjnr AND h.soortdoc = p.doc_soortdoc "
                                          "AND h.dagb = p.doc_dagb AND h.volgnr = p.doc_volgnr WHERE p.dossierid = ? AND "
                                          "p.betnr = ? AND p.payid = ? AND (? < 0 OR p.volgnr = ?) ORDER BY %1")
                               .arg(sort),
                           {dossier, betnr, payid, volgnr, volgnr}, "listing the payments");
    return tableFrom(q, {{"BETNR", FieldType::Integer, 0},
                         {"PAYID", FieldType::Integer, 0},
                         {"VOLGNR", FieldType::Integer, 0},
                         {"naam1", FieldType::String, 60},
                         {"d2_med", FieldType::String, 140},
                         {"ENDTOENDID", FieldType::String, 35},
                         {"AMT_INSTDAMT_AMT", FieldType::Currency, 0},
                         {"AMT_INSTDAMT_CCY", FieldType::String, 3},
                         {"h_btw", FieldType::Currency, 0},
                         {"h_koers", FieldType::Float, 0}});
}

// Sets everything up at the start, in a fixed order: tables, then the added columns, then the demo
// data, which already fills columns such as cdtracct_id_iban that ensurePaymentColumns adds. The
// handlers come last, when the tables they use are complete.
void installPaymentFiles(StandinServer &server)
{
    QSqlDatabase db = server.storage().db();
    runSchema(db, kSchema, "creating the payment file tables");
    ensurePaymentColumns(db);
    if (server.options().demo)
        seedDemo(db);
    // Puts dossierid in front of the columns and names it again as the last member, so the lists
    // below leave it out.
    const auto known = [](const char *name, const char *table, QStringList columns) {
        columns.prepend(QStringLiteral("dossierid"));
        return KnownTable{QLatin1String(name), QLatin1String(table), columns, QStringLiteral("dossierid")};
    };
    // These lists repeat the columns of kSchema by hand, so a column added there has to be added
    // here too. The ones from kPaymentColumns are not among them.
    registerKnownTables({known("BETh", "beth",
                               {"betnr", "oms", "msgid", "eigenaar", "datumo", "btchbookg", "status", "xmlversie"}),
                         known("BETd1", "betd1", {"betnr", "payid", "soort", "oms", "pmtinfid", "reqdexctn", "dbtracct_ccy"}),
                         known("BETd2", "betd2",
                               {"betnr", "payid", "volgnr", "kl", "klnr", "naam1", "amt_instdamt_amt", "amt_instdamt_ccy",
                                "d2_med", "endtoendid", "klafpcode", "h_btw", "h_koers"})});
    // These three only read, so they are registered without the write lock that the calls below
    // run under.
    server.addHandler(QStringLiteral("B_BET_Get"), listPaymentOrders);
    server.addHandler(QStringLiteral("B_BETd2_Get"), listPayments);
    server.addHandler(QStringLiteral("B_BET_GetBankSaldo"), bankBalance);
    // Each write runs whole in one write transaction: the file's status it checks stays so
    // until its change is stored.
    for (const auto &[name, write] : std::initializer_list<std::pair<const char *, Handler>>{
             {"B_BETh_Insert", insertFile},        {"B_BETd1_Insert", insertOrderCall},
             {"B_BETd1_Update", updateOrder},      {"B_BETd1_Delete", deleteOrder},
             {"B_BETd2_Insert", insertPayment},    {"B_BETd2_Delete", deletePayment},
             {"B_BETd2_SnelBetalen", quickPayment}, {"B_BETd2_AlleBetalen", payAllOverdue},
             {"B_BETh_TerugOpenen", reopenFile},   {"B_BETh_Delete", deleteFile},
             {"B_BETh_Verwerken", processFile}})
        server.addHandler(QLatin1String(name), underWriteLock(write));
    // Runs whole in one write transaction: the file stays processed until its lines are
    // stored and it is closed.
    server.addHandler(QStringLiteral("B_DOC_FD_BoekXML"), underWriteLock(bookPaymentFile));
}

} // namespace ksb::standin
