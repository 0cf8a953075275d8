#include "Consultations.h"
#include "Booking.h"
#include "Answers.h"
#include "Documents.h"
#include "FinancialDocuments.h"
#include "OpenItems.h"
#include "Relations.h"

#include "StandinServer.h"

#include "BASE500Objects.h"
#include "DOS500Objects.h"
#include "DateTime.h"
#include "KSB500Objects.h"
#include "MemTable.h"

#include <QBuffer>
#include <QDate>
#include <QMap>
#include <QSqlQuery>

#include <cmath>
#include <iterator>

namespace ksb::standin {

namespace {

using ksb::memtable::FieldType;
using ksb::memtable::TFDMemTable;

const char *const kSchema[] = {
    "CREATE INDEX IF NOT EXISTS doc_lines_afpcode ON doc_lines (dossierid, afpcode)",
    // The payment order (number and payment date) that holds a line.
    "CREATE TABLE IF NOT EXISTS doc_payorders (dossierid INTEGER NOT NULL, bjnr INTEGER NOT NULL, soortdoc TEXT NOT NULL, "
    "dagb TEXT NOT NULL, volgnr INTEGER NOT NULL, lynnr INTEGER NOT NULL, lynnr2 INTEGER NOT NULL, "
    "betnr INTEGER NOT NULL, betdatum REAL NOT NULL, PRIMARY KEY (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2))",
};

QSqlQuery run(QSqlDatabase db, const QString &sql, const QVariantList &values = {})
{
    return runBound(db, sql, values, "consultations");
}

// The joins of a relation line with its header, its settled item (x) and payment order.
QString lineJoins()
{
    return QStringLiteral(
               "FROM doc_lines l JOIN doc_headers h ON h.dossierid = l.dossierid AND h.bjnr = l.bjnr AND "
               "h.soortdoc = l.soortdoc AND h.dagb = l.dagb AND h.volgnr = l.volgnr %1 "
               "LEFT JOIN doc_payorders p ON p.dossierid = l.dossierid AND p.bjnr = l.bjnr AND p.soortdoc = l.soortdoc "
               "AND p.dagb = l.dagb AND p.volgnr = l.volgnr AND p.lynnr = l.lynnr AND p.lynnr2 = l.lynnr2 ")
        .arg(QLatin1String(kClosedItemJoin));
}

// The columns of a relation line as the consultations list them.
QString lineColumns()
{
    return QStringLiteral(
               "l.bjnr, l.soortdoc, l.dagb, l.volgnr, l.lynnr, l.lynnr2, 0 AS volgnr2, 'B' AS soortlyn, l.kl AS kode, "
               "l.klnr, l.brs, l.oms, l.db AS dbdoc, l.cr AS crdoc, %1 AS dbbasis, %2 AS crbasis, l.db - l.cr AS bedrag, "
               "CASE WHEN x.afpcode IS NULL THEN 'N' ELSE 'J' END AS klafp, l.afpcode AS klafpcode, "
               "l.comm, h.doc, h.revisie, h.bdatum, h.fdatum, h.vdatum, h.ldatum, h.fc, h.ref, h.gm, h.munt, h.koers, "
               "h.totaal, h.btw, h.status, h.lockstatus, h.accstatus, h.btwsoort, h.btwop, h.comm AS comm_1, "
               "COALESCE(p.betnr, -1) AS betnr, COALESCE(p.betdatum, 0) AS betdatum ")
        .arg(QLatin1String(kDbBasis), QLatin1String(kCrBasis));
}

const OutColumn kLineOut[] = {
    {"bjnr", FieldType::Integer, 0},      {"soortdoc", FieldType::String, 1},   {"dagb", FieldType::String, 6},
    {"volgnr", FieldType::Integer, 0},    {"lynnr", FieldType::Integer, 0},     {"lynnr2", FieldType::Integer, 0},
    {"volgnr2", FieldType::Integer, 0},   {"soortlyn", FieldType::String, 1},   {"kode", FieldType::String, 1},
    {"klnr", FieldType::String, 10},      {"brs", FieldType::String, 6},        {"oms", FieldType::String, 40},
    {"doc", FieldType::String, 8},        {"revisie", FieldType::String, 1},    {"bdatum", FieldType::Date, 0},
    {"fdatum", FieldType::Date, 0},       {"vdatum", FieldType::Date, 0},       {"ldatum", FieldType::Date, 0},
    {"fc", FieldType::String, 1},         {"ref", FieldType::String, 30},       {"gm", FieldType::String, 20},
    {"dbdoc", FieldType::Currency, 0},    {"crdoc", FieldType::Currency, 0},    {"dbbasis", FieldType::Currency, 0},
    {"crbasis", FieldType::Currency, 0},  {"bedrag", FieldType::Currency, 0},   {"munt", FieldType::String, 3},
    {"koers", FieldType::Float, 0},       {"klafp", FieldType::String, 1},      {"klafpcode", FieldType::String, 35},
    {"comm", FieldType::String, 0},         {"status", FieldType::Integer, 0},    {"lockstatus", FieldType::Integer, 0},
    {"accstatus", FieldType::Integer, 0}, {"betnr", FieldType::Integer, 0},     {"betdatum", FieldType::Date, 0},
    {"totaal", FieldType::Currency, 0},   {"btw", FieldType::Currency, 0},      {"btwsoort", FieldType::String, 1},
    {"btwop", FieldType::Currency, 0},    {"comm_1", FieldType::String, 0},
};

std::unique_ptr<TFDMemTable> linesFrom(QSqlQuery &q, std::initializer_list<OutColumn> extra = {})
{
    std::vector<OutColumn> cols(std::begin(kLineOut), std::end(kLineOut));
    cols.insert(cols.end(), extra.begin(), extra.end());
    return tableFrom(q, cols.data(), int(cols.size()));
}

// The journal kinds of a selection ("AVFD" letters) as a condition on l.soortdoc.
void addKinds(const QString &kinds, QString &where, QVariantList &values)
{
    QStringList marks;
    for (const QChar ch : kinds.trimmed().toUpper())
        if (QStringLiteral("AVFD").contains(ch)) {
            marks << QStringLiteral("?");
            values << QString(ch);
        }
    // No kind checked lists nothing, as no journal of those kinds is asked for.
    where += marks.isEmpty() ? QStringLiteral(" AND 0") : QStringLiteral(" AND l.soortdoc IN (%1)").arg(marks.join(u','));
}

// The relations a selection covers, as a condition on the line's kind and number; false
// after answering the refusal when the selection cannot be run.
void addRelationList(const RelationListSql &list, QString &where, QVariantList &values)
{
    where += QStringLiteral(" AND (l.kl, l.klnr) IN (SELECT kl, klnr FROM (%1))").arg(list.sql);
    values += list.values;
}

bool addRelations(Call &c, const TADRSel &sel, QString &where, QVariantList &values)
{
    const RelationListSql list = selectedRelations(c, sel);
    if (list.sql.isEmpty())
        return false;
    addRelationList(list, where, values);
    return true;
}

// Dates of `column` from `from` up to `to`, whole days, both included. A bound of 0 or
// less is open, or with `zeroIsADay` one below 0 only.
void addDays(QString &where, QVariantList &values, const char *column, double from, double to, bool zeroIsADay = false)
{
    if (zeroIsADay ? from >= 0 : from > 0) {
        where += QStringLiteral(" AND %1 >= ?").arg(QLatin1String(column));
        values << std::floor(from);
    }
    if (zeroIsADay ? to >= 0 : to > 0) {
        where += QStringLiteral(" AND %1 < ?").arg(QLatin1String(column));
        values << std::floor(to) + 1;
    }
}

// ---- the history of one relation ----

// B_HT1_Get: the lines of customers and suppliers with their document, one reader for the
// account consultation, the payment files and the statement panels. "KL" K or L (any
// other: both), "KLNR" one relation, else "KLnaam" a LIKE pattern over the name; the
// document kinds ("AVFD" letters; none: nothing); "Zoek" a LIKE pattern (the client makes
// it) over reference, structured communication, number and comment; an amount within the
// deviation; booking dates (-1 open); "Status" (-1 all, see below);
// matched lines by "Afp" ("N" open, "J" matched, empty all) and "AfpStatus" (0 open, 1
// matched, -1 all); "AfpCode" the lines of one code; the payment method (-1 all). Sorted 0
// booking date, 1 document date, 2 due date, 3 number, 4 settlement code, 5 due date from
// the latest, 6 name, 7 document date from the latest, 8 booking date from the latest.
void historyGet(Call &c)
{
    const auto s = readSelection<THT1Sel>(c);
    if (!s)
        return;
    QSqlQuery q = relationHistoryRows(c.server.storage().db(), c.session->dossierId, *s);
    answerDataSet(c, QStringLiteral("QRY"), linesFrom(q, {{"kl", FieldType::String, 1},
                                                         {"naam1", FieldType::String, 60},
                                                         {"gem", FieldType::String, 40},
                                                         {"afpstatus", FieldType::Integer, 0},
                                                         {"d2_comm", FieldType::String, 0},
                                                         {"betwijze", FieldType::Integer, 0}}));
}

// ---- matching ----

struct LineKey {
    int bjnr = 0;
    QString soortdoc, dagb;
    int volgnr = 0, lynnr = 0, lynnr2 = 0;
};

QVariantList valuesOf(int dossier, const LineKey &k)
{
    return {dossier, k.bjnr, k.soortdoc, k.dagb, k.volgnr, k.lynnr, k.lynnr2};
}

const char *const kLineWhere = "l.dossierid = ? AND l.bjnr = ? AND l.soortdoc = ? AND l.dagb = ? AND l.volgnr = ? "
                               "AND l.lynnr = ? AND l.lynnr2 = ?";

// A new manual matching code of the dossier: "M" and a running number.
QString nextCode(QSqlDatabase db, int dossier)
{
    QSqlQuery q = run(db,
                      QStringLiteral("SELECT COALESCE(MAX(CAST(substr(afpcode, 2) AS INTEGER)), 0) FROM doc_lines "
                                     "WHERE dossierid = ? AND afpcode GLOB 'M[0-9]*'"),
                      {dossier});
    q.next();
    return QStringLiteral("M%1").arg(q.value(0).toLongLong() + 1, 9, 10, QLatin1Char('0'));
}

// The lines join the item of the code, which is settled: they balance.
void storeMatch(QSqlDatabase db, int dossier, const std::vector<LineKey> &keys, const QString &code)
{
    for (const LineKey &k : keys)
        run(db, QStringLiteral("UPDATE doc_lines AS l SET afpcode = ? WHERE %1").arg(QLatin1String(kLineWhere)),
            QVariantList{code} + valuesOf(dossier, k));
    run(db,
        QStringLiteral("INSERT OR IGNORE INTO afp_closed (dossierid, brs, kl, klnr, afpcode) SELECT DISTINCT dossierid, "
                       "brs, kl, klnr, afpcode FROM doc_lines WHERE dossierid = ? AND afpcode = ?"),
        {dossier, code});
}

// The item of the line is open again: all lines of its code lose their matching.
void reopenItemOf(QSqlDatabase db, int dossier, const LineKey &k)
{
    run(db,
        QStringLiteral("DELETE FROM afp_closed AS x WHERE EXISTS (SELECT 1 FROM doc_lines l WHERE %1 AND x.dossierid = "
                       "l.dossierid AND x.brs = l.brs AND x.kl = l.kl AND x.klnr = l.klnr AND x.afpcode = l.afpcode)")
            .arg(QLatin1String(kLineWhere)),
        valuesOf(dossier, k));
}

QString money(double v)
{
    return QString::number(v, 'f', 2);
}

// The lines of the stream, read from the store: all of one relation (`onAccount` false)
// or all on one ledger account and none of a relation (true: a relation's line is matched
// through its relation, so its item code stays), definitively booked, not yet matched and,
// when `balancing`, balancing. Empty when they may be matched, else the reason.
QString matchRefusal(QSqlDatabase db, int dossier, const std::vector<LineKey> &keys, bool onAccount, bool balancing = true)
{
    if (keys.empty())
        return QStringLiteral("Er zijn geen lijnen geselecteerd om af te punten.");
    QString owner;
    double debit = 0, credit = 0;
    for (const LineKey &k : keys) {
        QSqlQuery q = run(db,
                          QStringLiteral("SELECT l.kl, l.klnr, h.status, x.afpcode, %1, %2, l.brs %3 WHERE %4")
                              .arg(QLatin1String(kDbBasis), QLatin1String(kCrBasis), lineJoins(),
                                   QLatin1String(kLineWhere)),
                          valuesOf(dossier, k));
        const QString line = QStringLiteral("Boekingslijn %1 %2 %3 lijn %4").arg(k.soortdoc, k.dagb).arg(k.volgnr).arg(k.lynnr);
        if (!q.next())
            return line + QStringLiteral(" bestaat niet.");
        const bool relation = !q.value(0).toString().isEmpty();
        if (!onAccount && !relation)
            return line + QStringLiteral(" staat niet op een klant of leverancier.");
        if (onAccount && relation)
            return line + QStringLiteral(" staat op een klant of leverancier: punt ze af bij de klant of leverancier.");
        const QString mine = onAccount ? q.value(6).toString() : q.value(0).toString() + u'|' + q.value(1).toString();
        if (owner.isNull())
            owner = mine;
        else if (owner != mine)
            return onAccount ? QStringLiteral("De lijnen horen niet bij dezelfde rekening.")
                             : QStringLiteral("De lijnen horen niet bij dezelfde klant of leverancier.");
        if (q.value(2).toInt() != 2)
            return QStringLiteral("Document %1 %2 %3 is niet definitief geboekt.").arg(k.soortdoc, k.dagb).arg(k.volgnr);
        if (!q.value(3).isNull())
            return line + QStringLiteral(" is al afgepunt (%1).").arg(q.value(3).toString());
        debit += q.value(4).toDouble();
        credit += q.value(5).toDouble();
    }
    if (balancing && std::llround(debit * 100) != std::llround(credit * 100))
        return QStringLiteral("Manueel afpunten niet mogelijk, DEBET<>CREDIT\rTotaal DB : %1\rTotaal CR : %2")
            .arg(money(debit), money(credit));
    return QString();
}

// Links the open lines to each other without settling them: they, and every line that
// shares an item with one of them, become one item under the first code among them (a new
// code when none has one). Returns that code.
QString linkItems(QSqlDatabase db, int dossier, const std::vector<LineKey> &keys)
{
    QString target, owner;
    QVariantList ownerValues;
    QStringList codes;
    for (const LineKey &k : keys) {
        QSqlQuery q = run(db, QStringLiteral("SELECT l.afpcode, l.brs, l.kl, l.klnr FROM doc_lines l WHERE %1")
                                  .arg(QLatin1String(kLineWhere)),
                          valuesOf(dossier, k));
        if (!q.next())
            continue;
        const QString code = q.value(0).toString();
        if (!code.isEmpty() && !codes.contains(code))
            codes << code;
        if (ownerValues.isEmpty()) {
            const bool relation = !q.value(2).toString().isEmpty();
            owner = relation ? QStringLiteral("kl = ? AND klnr = ?") : QStringLiteral("brs = ? AND kl = ''");
            ownerValues = relation ? QVariantList{q.value(2), q.value(3)} : QVariantList{q.value(1)};
        }
    }
    target = codes.isEmpty() ? nextCode(db, dossier) : codes.first();
    for (const QString &code : std::as_const(codes))
        run(db, QStringLiteral("UPDATE doc_lines SET afpcode = ? WHERE dossierid = ? AND %1 AND afpcode = ?").arg(owner),
            QVariantList{target, dossier} + ownerValues + QVariantList{code});
    for (const LineKey &k : keys)
        run(db, QStringLiteral("UPDATE doc_lines AS l SET afpcode = ? WHERE %1").arg(QLatin1String(kLineWhere)),
            QVariantList{target} + valuesOf(dossier, k));
    return target;
}

// B_ManueelAfpunten / B_ManueelAfpuntenBrs (pAfpunten, pStream): the lines of the XML
// table stream get one new matching code (pAfpunten true) or are linked into one open
// item (false); the relation's lines, or (`onAccount`) the lines of one ledger account.
void matchLines(Call &c, bool onAccount)
{
    if (!needsLevel(c, LevelUser))
        return;
    const int dossier = c.session->dossierId;
    QByteArray bytes = c.inBytes(1);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TFDMemTable lines;
    try {
        lines.LoadFromStream(buffer);
    } catch (const std::exception &e) {
        return answerResult(c, failure(QStringLiteral("De lijnen konden niet gelezen worden."), QString::fromUtf8(e.what())));
    }
    std::vector<LineKey> keys;
    for (lines.First(); !lines.Eof(); lines.Next())
        keys.push_back({lines.FieldByName("bjnr").AsInteger(), lines.FieldByName("soortdoc").AsString().trimmed(),
                        lines.FieldByName("dagb").AsString().trimmed(), lines.FieldByName("volgnr").AsInteger(),
                        lines.FieldByName("lynnr").AsInteger(), lines.FieldByName("lynnr2").AsInteger()});
    QSqlDatabase db = c.server.storage().db();
    const bool afpunten = c.inBool(0);
    const QString refusal = matchRefusal(db, dossier, keys, onAccount, afpunten);
    if (!refusal.isEmpty())
        return answerResult(c, failure(refusal));
    const QString code = afpunten ? nextCode(db, dossier) : linkItems(db, dossier, keys);
    if (afpunten)
        storeMatch(db, dossier, keys, code);
    auto r = okResult();
    r->Par1 = code;
    answerResult(c, std::move(r));
}

// An open line as the match-all methods read it.
struct OpenLine {
    LineKey key;
    qint64 cents = 0; // debit minus credit
    QString ref;
};

// The open definitively booked lines of `owner` (a condition with its values) within the
// kinds and the booking dates (0 or less: open).
std::vector<OpenLine> openLinesOf(QSqlDatabase db, const QString &owner, QVariantList values, const QString &kinds,
                                  double van, double tot)
{
    QString where = QStringLiteral("WHERE ") + owner + QStringLiteral(" AND h.status = 2 AND x.afpcode IS NULL");
    addKinds(kinds, where, values);
    addDays(where, values, "h.bdatum", van, tot);
    QSqlQuery q = run(db,
                      QStringLiteral("SELECT l.bjnr, l.soortdoc, l.dagb, l.volgnr, l.lynnr, l.lynnr2, %1, %2, "
                                     "upper(trim(COALESCE(h.ref, ''))) %3 %4")
                          .arg(QLatin1String(kDbBasis), QLatin1String(kCrBasis), lineJoins(), where),
                      values);
    std::vector<OpenLine> lines;
    while (q.next())
        lines.push_back({{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toInt(),
                          q.value(4).toInt(), q.value(5).toInt()},
                         std::llround(q.value(6).toDouble() * 100) - std::llround(q.value(7).toDouble() * 100),
                         q.value(8).toString()});
    return lines;
}

// B_ManueelAllesAfpunten(pKL, pKLNR, pSoortDoc, pVanDatum, pTotDatum): the relation's open
// definitively booked lines within the kinds and dates get one code when they balance.
void matchAllOpen(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    const int dossier = c.session->dossierId;
    QSqlDatabase db = c.server.storage().db();
    const auto lines = openLinesOf(db, QStringLiteral("l.dossierid = ? AND l.kl = ? AND l.klnr = ?"),
                                   {dossier, c.inString(0).trimmed(), c.inString(1).trimmed()}, c.inString(2),
                                   c.inDouble(3), c.inDouble(4));
    std::vector<LineKey> keys;
    qint64 balance = 0;
    for (const OpenLine &l : lines) {
        keys.push_back(l.key);
        balance += l.cents;
    }
    if (keys.empty())
        return answerResult(c, failure(QStringLiteral("Er zijn geen openstaande verrichtingen.")));
    if (balance != 0)
        return answerResult(c, failure(QStringLiteral("De openstaande verrichtingen zijn niet in evenwicht (saldo %1).")
                                           .arg(money(balance / 100.0))));
    const QString code = nextCode(db, dossier);
    storeMatch(db, dossier, keys, code);
    auto r = okResult();
    r->Par1 = code;
    answerResult(c, std::move(r));
}

// B_ManueelAllesAfpuntenBrs(pBrs, pSoortDoc, pVanDatum, pTotDatum): on one ledger account,
// the open definitively booked lines (not of a relation) that share a document reference
// and balance get one code per reference. xGood counts the matchings made.
void matchAllOpenOnAccount(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    const int dossier = c.session->dossierId;
    QSqlDatabase db = c.server.storage().db();
    const auto lines = openLinesOf(db, QStringLiteral("l.dossierid = ? AND l.brs = ? AND l.kl = ''"),
                                   {dossier, c.inString(0).trimmed()}, c.inString(1), c.inDouble(2), c.inDouble(3));
    QMap<QString, std::pair<std::vector<LineKey>, qint64>> byRef;
    for (const OpenLine &l : lines)
        if (!l.ref.isEmpty()) {
            auto &group = byRef[l.ref];
            group.first.push_back(l.key);
            group.second += l.cents;
        }
    int made = 0;
    for (const auto &[keys, balance] : std::as_const(byRef))
        if (keys.size() > 1 && balance == 0) {
            storeMatch(db, dossier, keys, nextCode(db, dossier));
            ++made;
        }
    if (made == 0)
        return answerResult(c, failure(QStringLiteral("Er zijn geen openstaande verrichtingen met dezelfde referentie die "
                                                      "samen in evenwicht zijn.")));
    auto r = okResult();
    r->xGood = made;
    answerResult(c, std::move(r));
}

// B_DOC_D2_DeleteAfpunting(key of a line, pKLofBrs, pTR): the whole matching of the line,
// on the relation account ("K") or on the ledger account ("R").
void removeMatching(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    const QString kind = c.inString(7).trimmed().toUpper();
    if (kind != QLatin1String("K") && kind != QLatin1String("R"))
        return answerResult(c, failure(QStringLiteral("Onbekende soort afpunting: %1.").arg(kind)));
    const int dossier = c.session->dossierId;
    const LineKey k{c.inInt(0), c.inString(1).trimmed(), c.inString(2).trimmed(), c.inInt(3), c.inInt(4), c.inInt(5)};
    QSqlDatabase db = c.server.storage().db();
    QSqlQuery q = run(db,
                      QStringLiteral("SELECT x.afpcode FROM doc_lines l %1 WHERE %2 AND x.afpcode IS NOT NULL")
                          .arg(QLatin1String(kClosedItemJoin), QLatin1String(kLineWhere)),
                      valuesOf(dossier, k));
    if (!q.next())
        return answerResult(c, failure(QStringLiteral("Deze boekingslijn is niet afgepunt.")));
    q.finish();
    reopenItemOf(db, dossier, k);
    answerResult(c, okResult());
}

// B_DOC_FD2_UpdateComm(key of a line, pComm).
void updateComment(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    const int dossier = c.session->dossierId;
    const LineKey k{c.inInt(0), c.inString(1).trimmed(), c.inString(2).trimmed(), c.inInt(3), c.inInt(4), c.inInt(5)};
    QSqlDatabase db = c.server.storage().db();
    QSqlQuery q = run(db, QStringLiteral("UPDATE doc_lines AS l SET comm = ? WHERE %1").arg(QLatin1String(kLineWhere)),
                      QVariantList{c.inString(7).isNull() ? QStringLiteral("") : c.inString(7)} + valuesOf(dossier, k));
    if (q.numRowsAffected() < 1)
        return answerResult(c, failure(QStringLiteral("Boekingslijn bestaat niet.")));
    answerResult(c, okResult());
}

// ---- open lines ----

// The open (unmatched) relation lines of a selection; `extraWhere` with its values added.
QString openLinesWhere(bool definitiveOnly)
{
    return QStringLiteral("WHERE l.dossierid = ? AND l.kl IN ('K', 'L') AND x.afpcode IS NULL%1")
        .arg(definitiveOnly ? QStringLiteral(" AND h.status = 2") : QString());
}

// B_OV_KL2(pSel, pFV, pBerekenDatum, pFVanDatum, pFTotDatum, pVvd1..3, pStatus, pOrder):
// days past due counted from the due date ("V"; the document date without one) or from
// the document date ("F") to the calculation date, both as dates.
void openItems(Call &c)
{
    const auto sel = readSelection<TADRSel>(c);
    if (!sel)
        return;
    const RelationListSql relations = selectedRelations(c, *sel);
    if (relations.sql.isEmpty())
        return;
    OpenLinesSelection s;
    s.date = c.inDouble(2);
    s.fromInvoiceDate = c.inString(1).trimmed().toUpper() == QLatin1String("F");
    s.invoicedFrom = c.inDouble(3);
    s.invoicedTo = c.inDouble(4);
    s.definitiveOnly = c.inInt(8) == 2;
    s.latestFirst = c.inInt(9) == 1;
    QSqlQuery q = openRelationLines(c.server.storage().db(), c.session->dossierId, relations, s);
    answerDataSet(c, QStringLiteral("QRY"), linesFrom(q, {{"klnr_1", FieldType::String, 10},
                                                         {"bjnr_1", FieldType::Integer, 0},
                                                         {"volgnr_1", FieldType::Integer, 0},
                                                         {"soortdoc_1", FieldType::String, 1},
                                                         {"dagb_1", FieldType::String, 6},
                                                         {"isvisible", FieldType::Boolean, 0},
                                                         {"aDagenvv", FieldType::Integer, 0},
                                                         {"aRappels", FieldType::Integer, 0}}));
}

// B_OUD_KL_Get(pAdrSel, pTotDatum, pStatus, pHTSorted): the open lines booked up to the
// calculation date of the relations of a selection, with the relation's name and bank.
void ageingLines(Call &c)
{
    const auto sel = readSelection<TADRSel>(c);
    if (!sel)
        return;
    const RelationListSql relations = selectedRelations(c, *sel);
    if (relations.sql.isEmpty())
        return;
    QSqlQuery q = ageingRelationLines(c.server.storage().db(), c.session->dossierId, relations, c.inDouble(1),
                                      c.inInt(2) == 2, c.inInt(3));
    answerDataSet(c, QStringLiteral("QRY"), linesFrom(q, {{"kl", FieldType::String, 1},
                                                         {"naam1", FieldType::String, 40},
                                                         {"gem", FieldType::String, 30},
                                                         {"iban", FieldType::String, 35},
                                                         {"bic", FieldType::String, 11},
                                                         {"beto", FieldType::String, 1},
                                                         {"betderde", FieldType::String, 1},
                                                         {"ibanderde", FieldType::String, 35},
                                                         {"bicderde", FieldType::String, 11}}));
}

// B_GetOmzet_Periode(pADRSel, pGroup, pFrom, pTo): the booked purchase and sales documents
// of the selection's relations per month (per year with pGroup, month 0), in the dossier
// currency: turnover with VAT included and the VAT, credit notes subtracted.
void turnover(Call &c)
{
    const auto sel = readSelection<TADRSel>(c);
    if (!sel)
        return;
    const RelationListSql relations = selectedRelations(c, *sel);
    if (relations.sql.isEmpty())
        return;
    QSqlQuery q = turnoverRows(c.server.storage().db(), c.session->dossierId, relations, c.inBool(1), c.inDouble(2),
                               c.inDouble(3), true);
    answerDataSet(c, QStringLiteral("QRY"), tableFrom(q, {{"jaar", FieldType::Integer, 0},
                                                         {"maand", FieldType::Integer, 0},
                                                         {"omzetK", FieldType::Currency, 0},
                                                         {"btwK", FieldType::Currency, 0},
                                                         {"omzetl", FieldType::Currency, 0},
                                                         {"btwl", FieldType::Currency, 0}}));
}

// ---- demo data ----

struct DemoSeed {
    QSqlDatabase db;
    QDate today = QDate::currentDate();

    // The demo fiscal year of a date: 1 the current calendar year, 2 the one before.
    int yearOf(const QDate &d) const
    {
        if (d.year() == today.year())
            return 1;
        return d.year() == today.year() - 1 ? 2 : 0;
    }

    int nextVolgnr(int bjnr, const QString &dagb)
    {
        QSqlQuery q = run(db, QStringLiteral("SELECT COALESCE(MAX(volgnr), 0) + 1 FROM doc_headers WHERE dossierid = 1 "
                                             "AND bjnr = ? AND dagb = ?"),
                          {bjnr, dagb});
        q.next();
        return q.value(0).toInt();
    }

    struct Line {
        QString brs, kl, klnr, oms;
        double db, cr;
    };

    // A booked document; returns its key (bjnr 0 when its date lies before the demo years)
    // with the relation's line. A purchase or sales document is booked from its cost or
    // revenue lines at 21 %; a statement's relation line may settle the item `settles`.
    LineKey add(const QString &soortdoc, const QString &dagb, const QDate &bdatum, const QDate &vdatum,
                const QString &fc, const QString &ref, const std::vector<Line> &lines, int status = 2,
                const QString &settles = QString())
    {
        const int bjnr = yearOf(bdatum);
        if (!bjnr)
            return {};
        BookingDocument d;
        d.key = {bjnr, soortdoc, dagb, nextVolgnr(bjnr, dagb)};
        d.status = status;
        d.doc = QStringLiteral("%1").arg(d.key.volgnr, 8, 10, QLatin1Char('0'));
        d.bdatum = rtl::dateToDateTime(bdatum);
        d.vdatum = vdatum.isValid() ? rtl::dateToDateTime(vdatum) : 0.0;
        d.fc = fc;
        d.ref = ref;
        if (soortdoc == QLatin1String("V"))
            d.gm = QStringLiteral("+++%1/%2/%3+++")
                       .arg(100 + d.key.volgnr % 900)
                       .arg(1000 + bjnr * 100 + d.key.volgnr % 100, 4, 10, QLatin1Char('0'))
                       .arg(10000 + d.key.volgnr, 5, 10, QLatin1Char('0'));
        const bool entry = soortdoc == QLatin1String("A") || soortdoc == QLatin1String("V");
        if (soortdoc == QLatin1String("F")) {
            // A statement starts where the bank account stands and ends moved by its lines.
            d.bs = journalAccountBalance(db, 1, bjnr, dagb);
            double movement = 0;
            for (const Line &l : lines)
                if (l.kl.isEmpty() && l.brs == QLatin1String("552000"))
                    movement += l.db - l.cr;
            d.es = std::round((d.bs + movement) * 100) / 100;
        }
        for (const Line &l : lines) {
            if (entry && !l.kl.isEmpty()) {
                d.totaal = l.db + l.cr;
                d.klnr = l.klnr;
            } else if (entry && (l.brs.startsWith(QLatin1String("41")) || l.brs.startsWith(QLatin1String("45")))) {
                d.btw += l.db + l.cr;
            } else if (entry) {
                const bool purchase = soortdoc == QLatin1String("A");
                d.vatLines.push_back({l.brs, l.oms, purchase ? QStringLiteral("A82") : QStringLiteral("V21"),
                                      QStringLiteral("NORMAAL"), purchase ? l.db - l.cr : l.cr - l.db, 4, 100});
            } else if (!l.kl.isEmpty() || l.brs != QLatin1String("552000")) {
                EntryLine e;
                e.kl = l.kl;
                e.klnr = l.klnr;
                e.brs = l.kl.isEmpty() ? l.brs : QString();
                e.oms = l.oms;
                e.db = l.db;
                e.cr = l.cr;
                if (!l.kl.isEmpty() && !settles.isEmpty()) {
                    e.afpcode = settles;
                    e.settles = true;
                }
                d.lines.push_back(e);
            }
        }
        const QString refused = bookDocument(db, 1, d);
        if (!refused.isEmpty())
            throw std::runtime_error(QStringLiteral("demo document %1 %2: %3").arg(dagb).arg(d.key.volgnr).arg(refused)
                                         .toStdString());
        return LineKey{bjnr, soortdoc, dagb, d.key.volgnr, 1, 0};
    }

    LineKey sale(const QString &klnr, const QString &naam, const QDate &d, int dueDays, double netto,
                 const QString &fc = QStringLiteral("F"), int status = 2)
    {
        const double btw = std::round(netto * 21) / 100, total = netto + btw;
        const bool credit = fc == QLatin1String("C");
        return add(QStringLiteral("V"), QStringLiteral("VERK"), d, dueDays < 0 ? QDate() : d.addDays(dueDays), fc,
                   QStringLiteral("Factuur %1").arg(d.toString(QStringLiteral("MM/yyyy"))),
                   {{QStringLiteral("400000"), QStringLiteral("K"), klnr, naam, credit ? 0 : total, credit ? total : 0},
                    {QStringLiteral("700000"), {}, {}, QStringLiteral("Verkoop diensten"), credit ? netto : 0, credit ? 0 : netto},
                    {QStringLiteral("451000"), {}, {}, QStringLiteral("Te betalen btw"), credit ? btw : 0, credit ? 0 : btw}},
                   status);
    }

    LineKey purchase(const QString &klnr, const QString &naam, const QDate &d, int dueDays, double netto)
    {
        const double btw = std::round(netto * 21) / 100;
        return add(QStringLiteral("A"), QStringLiteral("AANK"), d, d.addDays(dueDays), QStringLiteral("F"),
                   QStringLiteral("Inkoop %1").arg(d.toString(QStringLiteral("MM/yyyy"))),
                   {{QStringLiteral("440000"), QStringLiteral("L"), klnr, naam, 0, netto + btw},
                    {QStringLiteral("613000"), {}, {}, QStringLiteral("Transportkosten"), netto, 0},
                    {QStringLiteral("411000"), {}, {}, QStringLiteral("Terug te vorderen btw"), btw, 0}});
    }

    // A payment on the demo's consultation bank journal matched with the invoice line.
    void payment(const LineKey &invoice, const QString &kl, const QString &klnr, const QString &naam, const QDate &d,
                 double amount)
    {
        if (!invoice.bjnr)
            return;
        const bool customer = kl == QLatin1String("K");
        // The payment settles the invoice's item in full.
        QSqlQuery code = run(db, QStringLiteral("SELECT afpcode FROM doc_lines AS l WHERE %1").arg(QLatin1String(kLineWhere)),
                             valuesOf(1, invoice));
        code.next();
        const QString item = code.value(0).toString();
        code.finish();
        add(QStringLiteral("F"), QStringLiteral("KBC"), d, QDate(), QStringLiteral("F"), QString(),
            {{customer ? QStringLiteral("400000") : QStringLiteral("440000"), kl, klnr, naam, customer ? 0 : amount,
              customer ? amount : 0},
             {QStringLiteral("552000"), {}, {}, QStringLiteral("KBC %1").arg(naam), customer ? amount : 0,
              customer ? 0 : amount}},
            2, item);
    }
};

// A customer and a supplier with a document every month of the last fourteen months, the
// older ones paid and matched, the recent ones open in every ageing bucket, a credit note,
// a provisional invoice, an invoice without due date and one line on a payment order.
void seedDemo(QSqlDatabase db)
{
    QSqlQuery any = run(db, QStringLiteral("SELECT COUNT(*) FROM doc_headers WHERE dossierid = 1 AND dagb = 'KBC'"));
    QSqlQuery docs = run(db, QStringLiteral("SELECT COUNT(*) FROM doc_headers WHERE dossierid = 1"));
    if (!any.next() || any.value(0).toInt() > 0 || !docs.next() || docs.value(0).toInt() == 0)
        return;
    db.transaction();
    for (int bjnr : {1, 2})
        run(db,
            QStringLiteral("INSERT INTO dagboeken (dossierid, bjnr, dagb, soortdoc, oms, brs, isdefault, dtype, params) "
                           "SELECT 1, ?, 'KBC', 'F', 'Bank KBC', '552000', 'N', 0, '' WHERE EXISTS (SELECT 1 FROM "
                           "boekjaren WHERE dossierid = 1 AND nr = ?)"),
            {bjnr, bjnr});
    DemoSeed s{db};
    const QString hotel = QStringLiteral("000010/000"), architect = QStringLiteral("000011/000"),
                  transport = QStringLiteral("000010/000");
    const QDate today = s.today;
    // An invoice every thirty days, due twenty days later: counted from today the open
    // ones are 10 days before due and 20, 50, 80 and 110 days past due.
    for (int k = 13; k >= 0; --k) {
        const QDate d = today.addDays(-30 * k - 10);
        const LineKey inv = s.sale(hotel, QStringLiteral("Hotel Zeezicht"), d, 20, 1000 + 50 * k);
        if (k >= 5)
            s.payment(inv, QStringLiteral("K"), hotel, QStringLiteral("Hotel Zeezicht"), d.addDays(18),
                      1000 + 50 * k + std::round((1000 + 50 * k) * 21) / 100);
        const LineKey buy = s.purchase(transport, QStringLiteral("Transport Janssens"), d.addDays(2), 30, 400 + 10 * k);
        if (k >= 3)
            s.payment(buy, QStringLiteral("L"), transport, QStringLiteral("Transport Janssens"), d.addDays(28),
                      400 + 10 * k + std::round((400 + 10 * k) * 21) / 100);
        if (k == 2 && buy.bjnr)
            run(db,
                QStringLiteral("INSERT INTO doc_payorders (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, betnr, "
                               "betdatum) VALUES (1, ?, ?, ?, ?, ?, ?, 1, ?)"),
                QVariantList{buy.bjnr, buy.soortdoc, buy.dagb, buy.volgnr, buy.lynnr, buy.lynnr2,
                             rtl::dateToDateTime(today.addDays(3))});
    }
    s.sale(hotel, QStringLiteral("Hotel Zeezicht"), today.addDays(-35), 20, 100, QStringLiteral("C"));
    s.sale(architect, QStringLiteral("Architect Coppens"), today.addDays(-100), 30, 2500);
    s.sale(architect, QStringLiteral("Architect Coppens"), today.addDays(-25), -1, 800);
    s.sale(architect, QStringLiteral("Architect Coppens"), today.addDays(-2), 30, 150, QStringLiteral("F"), 1);
    // An advance on account, not yet matched with an invoice.
    s.add(QStringLiteral("F"), QStringLiteral("KBC"), today.addDays(-50), QDate(), QStringLiteral("F"),
          QString(),
          {{QStringLiteral("400000"), QStringLiteral("K"), architect, QStringLiteral("Voorschot Architect Coppens"), 0, 500},
           {QStringLiteral("552000"), {}, {}, QStringLiteral("KBC Architect Coppens"), 500, 0}});
    db.commit();
}

} // namespace

// ---- the consultations' reads, shared by their windows and their reports ----

QSqlQuery relationHistoryRows(QSqlDatabase db, int dossierId, const THT1Sel &selection)
{
    const THT1Sel *s = &selection;
    QString where = QStringLiteral("WHERE l.dossierid = ?");
    QVariantList values{dossierId};
    const QString kl = s->KL.trimmed().toUpper();
    if (kl == QLatin1String("K") || kl == QLatin1String("L")) {
        where += QStringLiteral(" AND l.kl = ?");
        values << kl;
    } else
        where += QStringLiteral(" AND l.kl IN ('K', 'L')");
    if (!s->KLNR.trimmed().isEmpty()) {
        where += QStringLiteral(" AND l.klnr = ?");
        values << s->KLNR.trimmed();
    } else if (!s->KLnaam.trimmed().isEmpty()) {
        where += QStringLiteral(" AND upper(COALESCE(r.naam1, '')) LIKE upper(?)");
        values << s->KLnaam.trimmed();
    }
    addKinds(s->SoortDoc, where, values);
    addDays(where, values, "h.bdatum", s->VanDatum, s->TotDatum, true);
    // The history (kind 0) shows every line, of documents of exactly that status; the
    // payment files and statement panels (kinds 1 and 2) offer items, the lines that carry
    // a settlement code, of every booked document up to it, a provisional invoice's item
    // included, never those of a new document.
    if (s->Soort != 0) {
        where += QStringLiteral(" AND l.afpcode <> '' AND h.status >= 1");
        if (s->Status >= 1) {
            where += QStringLiteral(" AND h.status <= ?");
            values << s->Status;
        }
    } else if (s->Status >= 0) {
        where += QStringLiteral(" AND h.status = ?");
        values << s->Status;
    }
    const QString afp = s->Afp.trimmed().toUpper();
    if (afp == QLatin1String("N") || s->AfpStatus == 0)
        where += QStringLiteral(" AND x.afpcode IS NULL");
    if (afp == QLatin1String("J") || s->AfpStatus == 1)
        where += QStringLiteral(" AND x.afpcode IS NOT NULL");
    if (!s->AfpCode.trimmed().isEmpty()) {
        where += QStringLiteral(" AND l.afpcode = ?");
        values << s->AfpCode.trimmed();
    }
    if (!s->Zoek.trimmed().isEmpty()) {
        where += QStringLiteral(" AND (upper(h.ref) LIKE upper(?) OR upper(h.gm) LIKE upper(?) OR upper(h.doc) LIKE "
                                "upper(?) OR upper(l.comm) LIKE upper(?))");
        for (int i = 0; i < 4; ++i)
            values << s->Zoek.trimmed();
    }
    if (s->Bedrag != 0) {
        where += QStringLiteral(" AND abs(l.db + l.cr - ?) <= ?");
        values << std::abs(s->Bedrag) << std::abs(s->Afwijking) + 0.005;
    }
    if (s->BetWijze >= 0) {
        where += QStringLiteral(" AND h.betwijze = ?");
        values << s->BetWijze;
    }
    static const char *const kSorts[] = {"h.bdatum",      "h.fdatum",   "h.vdatum",        "h.doc",
                                         "l.afpcode",     "h.vdatum DESC", "naam1, h.bdatum", "h.fdatum DESC",
                                         "h.bdatum DESC"};
    const int sort = s->Sorted >= 0 && s->Sorted < int(std::size(kSorts)) ? s->Sorted : 0;
    // The payment files (kind 1) also mark an item already taken into a payment file.
    const QString paidMark = s->Soort == 1 ? QStringLiteral("x.afpcode IS NULL AND p.betnr IS NULL")
                                           : QStringLiteral("x.afpcode IS NULL");
    QString sql = QStringLiteral("SELECT %1, l.kl, COALESCE(r.naam1, '') AS naam1, COALESCE(r.gem, '') AS gem, "
                                 "CASE WHEN %5 THEN 0 ELSE 1 END AS afpstatus, l.comm AS d2_comm, "
                                 "h.betwijze %2 LEFT JOIN dosadr r ON r.dossierid = l.dossierid AND r.kl = l.kl AND "
                                 "r.klnr = l.klnr %3 ORDER BY %4, l.bjnr, l.soortdoc, l.dagb, l.volgnr, l.lynnr, l.lynnr2")
                      .arg(lineColumns(), lineJoins(), where, QLatin1String(kSorts[sort]), paidMark);
    if (s->FromRecords > 0 && s->ToRecords >= s->FromRecords) {
        // Records FromRecords to ToRecords, counted from 1, both included.
        sql += QStringLiteral(" LIMIT ? OFFSET ?");
        values << (s->ToRecords - s->FromRecords + 1) << (s->FromRecords - 1);
    }
    return run(db, sql, values);
}


QSqlQuery openRelationLines(QSqlDatabase db, int dossierId, const RelationListSql &relations,
                            const OpenLinesSelection &s)
{
    QString where = openLinesWhere(s.definitiveOnly);
    QVariantList values{dossierId};
    addRelationList(relations, where, values);
    addDays(where, values, "h.fdatum", s.invoicedFrom, s.invoicedTo);
    const QString since = !s.fromInvoiceDate ? QStringLiteral("CASE WHEN h.vdatum > 0 THEN h.vdatum ELSE h.fdatum END")
                                             : QStringLiteral("h.fdatum");
    const QString order = s.latestFirst ? QStringLiteral("h.fdatum DESC") : QStringLiteral("h.fdatum");
    QVariantList all{std::floor(s.date)};
    all += values;
    return run(db,
               QStringLiteral("SELECT %1, l.klnr AS klnr_1, l.bjnr AS bjnr_1, l.volgnr AS volgnr_1, "
                              "l.soortdoc AS soortdoc_1, l.dagb AS dagb_1, 1 AS isvisible, "
                              "CAST(? - CAST(%2 AS INTEGER) AS INTEGER) AS aDagenvv, %6 AS aRappels %3 %4 "
                              "ORDER BY %5, l.bjnr, l.soortdoc, l.dagb, l.volgnr, l.lynnr")
                   .arg(lineColumns(), since, lineJoins(), where, order, QLatin1String(kRemindersOfLine)),
               all);
}

QSqlQuery ageingRelationLines(QSqlDatabase db, int dossierId, const RelationListSql &relations, double date,
                              bool definitiveOnly, int sorted)
{
    QString where = openLinesWhere(definitiveOnly) + QStringLiteral(" AND h.bdatum < ?");
    QVariantList values{dossierId, std::floor(date) + 1};
    addRelationList(relations, where, values);
    static const char *const kSorts[] = {"h.vdatum", "h.fdatum", "h.bdatum"};
    const int sort = sorted >= 0 && sorted < 3 ? sorted : 0;
    return run(db,
               QStringLiteral("SELECT %1, l.kl, a.naam1, a.gem, COALESCE(k.iban, '') AS iban, "
                              "COALESCE(k.bic, '') AS bic, COALESCE(k.beto, 'N') AS beto, "
                              "COALESCE(k.betderde, 'N') AS betderde, COALESCE(k.ibanderde, '') AS ibanderde, "
                              "COALESCE(k.bicderde, '') AS bicderde %2 "
                              "LEFT JOIN dosadr a ON a.dossierid = l.dossierid AND a.kl = l.kl AND a.klnr = l.klnr "
                              "LEFT JOIN dosadrksb k ON k.dossierid = l.dossierid AND k.kl = l.kl AND k.klnr = l.klnr "
                              "%3 ORDER BY %4, a.naam1, l.bjnr, l.soortdoc, l.dagb, l.volgnr, l.lynnr")
                   .arg(lineColumns(), lineJoins(), where, QLatin1String(kSorts[sort])),
               values);
}


const char *const kRemindersOfLine =
    "(SELECT COUNT(*) FROM ksbrappeldoc rd JOIN ksbrappels r ON r.dossierid = rd.dossierid AND r.rappelnr = rd.rappelnr "
    "WHERE rd.dossierid = l.dossierid AND rd.bjnr = l.bjnr AND rd.soortdoc = l.soortdoc AND rd.dagb = l.dagb AND "
    "rd.volgnr = l.volgnr AND rd.lynnr = l.lynnr AND rd.lynnr2 = l.lynnr2)";

QSqlQuery turnoverRows(QSqlDatabase db, int dossierId, const RelationListSql &relations, bool perYear, double from,
                       double to, bool definitiveOnly)
{
    // The document's relation is on its relation line; the header gives the amounts.
    QString where = QStringLiteral("WHERE l.dossierid = ? AND h.status %1 AND l.soortdoc IN ('A', 'V') AND "
                                   "l.kl IN ('K', 'L') AND l.lynnr = (SELECT MIN(x.lynnr) FROM doc_lines x WHERE "
                                   "x.dossierid = l.dossierid AND x.bjnr = l.bjnr AND x.soortdoc = l.soortdoc AND "
                                   "x.dagb = l.dagb AND x.volgnr = l.volgnr AND x.kl IN ('K', 'L'))")
                        .arg(definitiveOnly ? QStringLiteral("= 2") : QStringLiteral(">= 1"));
    QVariantList values{dossierId};
    addRelationList(relations, where, values);
    addDays(where, values, "h.bdatum", from, to);
    // Day numbers count from 30 December 1899, SQLite's julian days from noon 4714 BC.
    const QString date = QStringLiteral("date(h.bdatum + 2415018.5)");
    const QString month = perYear ? QStringLiteral("0") : QStringLiteral("CAST(strftime('%m', %1) AS INTEGER)").arg(date);
    const QString sign = QStringLiteral("(CASE WHEN h.fc = 'C' THEN -1 ELSE 1 END) * h.koers");
    return run(db,
               QStringLiteral("SELECT CAST(strftime('%Y', %1) AS INTEGER) AS jaar, %2 AS maand, "
                              "ROUND(SUM(CASE WHEN l.kl = 'K' THEN h.totaal * %3 ELSE 0 END), 2) AS omzetK, "
                              "ROUND(SUM(CASE WHEN l.kl = 'K' THEN h.btw * %3 ELSE 0 END), 2) AS btwK, "
                              "ROUND(SUM(CASE WHEN l.kl = 'L' THEN h.totaal * %3 ELSE 0 END), 2) AS omzetl, "
                              "ROUND(SUM(CASE WHEN l.kl = 'L' THEN h.btw * %3 ELSE 0 END), 2) AS btwl "
                              "FROM doc_lines l JOIN doc_headers h ON h.dossierid = l.dossierid AND "
                              "h.bjnr = l.bjnr AND h.soortdoc = l.soortdoc AND h.dagb = l.dagb AND "
                              "h.volgnr = l.volgnr %4 GROUP BY jaar, maand ORDER BY jaar, maand")
                   .arg(date, month, sign, where),
               values);
}

QSqlQuery openLinesOfCustomer(QSqlDatabase db, int dossierId, const QString &klnr, double date, bool fromInvoiceDate)
{
    const QString since = fromInvoiceDate ? QStringLiteral("h.fdatum")
                                          : QStringLiteral("CASE WHEN h.vdatum > 0 THEN h.vdatum ELSE h.fdatum END");
    return run(db,
               QStringLiteral("SELECT l.bjnr, l.soortdoc, l.dagb, l.volgnr, l.lynnr, l.lynnr2, l.afpcode, %1, %2, h.fdatum, "
                              "h.vdatum, CAST(? - CAST(%3 AS INTEGER) AS INTEGER) %4 %5 AND l.kl = 'K' AND l.klnr = ? "
                              "ORDER BY h.fdatum, l.bjnr, l.soortdoc, l.dagb, l.volgnr, l.lynnr")
                   .arg(QLatin1String(kDbBasis), QLatin1String(kCrBasis), since, lineJoins(), openLinesWhere(false)),
               {std::floor(date), dossierId, klnr});
}

void removeDemoConsultations(QSqlDatabase db)
{
    // The consultations' demo relations and their bank journal carry nothing else.
    const QString mine = QStringLiteral("h.dossierid = 1 AND (h.dagb = 'KBC' OR (h.dagb IN ('VERK', 'AANK') AND "
                                        "h.klnr IN ('000010/000', '000011/000')))");
    run(db, QStringLiteral("DELETE FROM afp_closed WHERE dossierid = 1 AND klnr IN ('000010/000', '000011/000')"));
    for (const char *table : {"doc_lines", "doc_d1", "doc_grids", "doc_payorders"})
        run(db, QStringLiteral("DELETE FROM %1 AS x WHERE EXISTS (SELECT 1 FROM doc_headers h WHERE h.dossierid = "
                               "x.dossierid AND h.bjnr = x.bjnr AND h.soortdoc = x.soortdoc AND h.dagb = x.dagb AND "
                               "h.volgnr = x.volgnr AND %2)")
                    .arg(QLatin1String(table), mine));
    run(db, QStringLiteral("DELETE FROM doc_headers AS h WHERE %1").arg(mine));
    run(db, QStringLiteral("DELETE FROM dagboeken WHERE dossierid = 1 AND dagb = 'KBC'"));
}

void installConsultations(StandinServer &server)
{
    QSqlDatabase db = server.storage().db();
    ensureMatchingStore(db);
    runSchema(db, kSchema, "creating the payment orders");
    if (server.options().demo)
        seedDemo(db);
    server.addHandler(QStringLiteral("B_HT1_Get"), historyGet);
    server.addHandler(QStringLiteral("B_OV_KL2"), openItems);
    server.addHandler(QStringLiteral("B_OUD_KL_Get"), ageingLines);
    server.addHandler(QStringLiteral("B_GetOmzet_Periode"), turnover);
    server.addHandler(QStringLiteral("B_ManueelAfpunten"), underWriteLock([](Call &c) { matchLines(c, false); }));
    server.addHandler(QStringLiteral("B_ManueelAfpuntenBrs"), underWriteLock([](Call &c) { matchLines(c, true); }));
    server.addHandler(QStringLiteral("B_ManueelAllesAfpunten"), underWriteLock(matchAllOpen));
    server.addHandler(QStringLiteral("B_ManueelAllesAfpuntenBrs"), underWriteLock(matchAllOpenOnAccount));
    server.addHandler(QStringLiteral("B_DOC_D2_DeleteAfpunting"), underWriteLock(removeMatching));
    server.addHandler(QStringLiteral("B_DOC_FD2_UpdateComm"), underWriteLock(updateComment));
}

} // namespace ksb::standin
