#include "OpenItems.h"
#include "Booking.h"
#include "Answers.h"

#include "DocumentEntry.h"
#include "Documents.h"
#include "FinancialDocuments.h"
#include "StandinServer.h"

#include "BASE500Objects.h"
#include "DateTime.h"
#include "KSB500Objects.h"
#include "MemTable.h"

#include <QDate>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace ksb::standin {

namespace {

using ksb::memtable::FieldType;
using ksb::memtable::TFDMemTable;

double round2(double v)
{
    return std::round(v * 100) / 100;
}

const char *const kSchema[] = {
    // The booking lines a statement file has already assigned to one of its lines.
    "CREATE TABLE IF NOT EXISTS coda_booked_lines (dossierid INTEGER NOT NULL, bjnr INTEGER NOT NULL, "
    "soortdoc TEXT NOT NULL, dagb TEXT NOT NULL, volgnr INTEGER NOT NULL, lynnr INTEGER NOT NULL, "
    "lynnr2 INTEGER NOT NULL, codanr INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (dossierid, bjnr, soortdoc, dagb, "
    "volgnr, lynnr, lynnr2))",
};

// ---- the item list ----

// A WHERE clause grown with bound values only.
struct Where {
    QStringList parts;
    QVariantList values;
    void add(const QString &sql, const QVariantList &v = {})
    {
        parts << sql;
        values += v;
    }
};

// The journal kinds ("AVFD" letters) as a condition on `column`: no kind ticked asks for
// no journal, so nothing is listed.
void addKinds(Where &w, const char *column, const QString &letters)
{
    QStringList marks;
    QVariantList kinds;
    for (QChar ch : letters.trimmed().toUpper())
        if (QStringLiteral("AVFD").contains(ch)) {
            marks << QStringLiteral("?");
            kinds << QString(ch);
        }
    w.add(marks.isEmpty() ? QStringLiteral("0")
                          : QStringLiteral("%1 IN (%2)").arg(QLatin1String(column), marks.join(u',')),
          kinds);
}

// The booking dates from `van` up to `tot`, whole days, both included (-1: open).
void addBookingDays(Where &w, double van, double tot)
{
    if (van >= 0)
        w.add(QStringLiteral("h.bdatum >= ?"), {std::floor(van)});
    if (tot >= 0)
        w.add(QStringLiteral("h.bdatum < ?"), {std::floor(tot) + 1});
}

// The lines that make open items, with their document, journal and relation. An item's
// relation is the line's own, else the document's (purchases: supplier, else customer).
const char *const kItemSelect =
    "SELECT l.bjnr, l.soortdoc, l.dagb, l.volgnr, l.lynnr, l.lynnr2, 0 AS volgnr2, l.brs, "
    "CASE WHEN a.afpunt = 'J' THEN 'J' ELSE 'N' END AS brsafp, l.afpcode AS brsafpcode, "
    "l.afpcode AS klafpcode, CASE WHEN l.kl <> '' THEN 'J' ELSE 'N' END AS klafp, "
    "CASE WHEN x.afpcode IS NULL THEN 0 ELSE 1 END AS afpstatus, l.kl AS kode, l.kl, l.klnr, "
    "l.db AS dbdoc, l.cr AS crdoc, l.dbbasis, l.crbasis, h.comm, l.comm AS d2_comm, l.oms AS comm_1, h.doc, "
    "h.revisie, h.fc, h.bdatum, h.fdatum, h.vdatum, h.munt, h.koers, h.lockstatus, h.accstatus, h.status, "
    "COALESCE(r.naam1, '') AS naam1, COALESCE(r.gem, '') AS gem, h.gm, h.ref, h.betwijze "
    "FROM doc_lines l JOIN doc_headers h ON h.dossierid = l.dossierid AND h.bjnr = l.bjnr AND "
    "h.soortdoc = l.soortdoc AND h.dagb = l.dagb AND h.volgnr = l.volgnr "
    "LEFT JOIN bjar a ON a.dossierid = l.dossierid AND a.bjnr = l.bjnr AND a.brs = l.brs "
    "LEFT JOIN dosadr r ON r.dossierid = l.dossierid AND r.kl = l.kl AND r.klnr = l.klnr "
    "%1 ";

// What both selections share: the document kinds (letters; none given: all), the search
// text as a bound LIKE pattern over reference, structured communication and number, an
// amount within the deviation, the booking dates (-1: open), the settled state (-1 all, 0
// open, 1 settled), one code ("Afp" "J"), the documents up to a status (-1 every booked
// one; new documents never count), and the payment method (-1 all).
void commonFilter(Where &w, const QString &soortDoc, const QString &zoek, double bedrag, double afwijking,
                  double van, double tot, int afpStatus, const QString &afp, const QString &afpCode, int status,
                  int betWijze)
{
    w.add(QStringLiteral("l.afpcode <> ''"));
    QStringList kinds;
    for (QChar ch : soortDoc.trimmed().toUpper())
        if (QStringLiteral("AVFD").contains(ch))
            kinds << QString(ch);
    if (!kinds.isEmpty()) {
        QStringList marks;
        QVariantList values;
        for (const QString &k : kinds) {
            marks << QStringLiteral("?");
            values << k;
        }
        w.add(QStringLiteral("l.soortdoc IN (%1)").arg(marks.join(QLatin1Char(','))), values);
    }
    if (!zoek.trimmed().isEmpty())
        w.add(QStringLiteral("(upper(h.ref) LIKE upper(?) OR upper(h.gm) LIKE upper(?) OR upper(h.doc) LIKE upper(?))"),
              {zoek.trimmed(), zoek.trimmed(), zoek.trimmed()});
    if (bedrag != 0)
        w.add(QStringLiteral("ABS(l.db + l.cr) BETWEEN ? AND ?"),
              {std::abs(bedrag) - std::abs(afwijking) - 0.005, std::abs(bedrag) + std::abs(afwijking) + 0.005});
    addBookingDays(w, van, tot);
    if (afpStatus == 0)
        w.add(QStringLiteral("x.afpcode IS NULL"));
    else if (afpStatus > 0)
        w.add(QStringLiteral("x.afpcode IS NOT NULL"));
    if (afp.trimmed().toUpper() == QLatin1String("J"))
        w.add(QStringLiteral("l.afpcode = ?"), {afpCode.trimmed()});
    w.add(QStringLiteral("h.status >= 1"));
    if (status >= 1)
        w.add(QStringLiteral("h.status <= ?"), {status});
    if (betWijze >= 0)
        w.add(QStringLiteral("h.betwijze = ?"), {betWijze});
}

const OutColumn kItemColumns[] = {
    {"bjnr", FieldType::Integer, 0},     {"soortdoc", FieldType::String, 1},  {"dagb", FieldType::String, 6},
    {"volgnr", FieldType::Integer, 0},   {"lynnr", FieldType::Integer, 0},    {"lynnr2", FieldType::Integer, 0},
    {"volgnr2", FieldType::Integer, 0},  {"brs", FieldType::String, 6},       {"brsafp", FieldType::String, 1},
    {"brsafpcode", FieldType::String, 35}, {"klafp", FieldType::String, 1},  {"klafpcode", FieldType::String, 35},
    {"afpstatus", FieldType::Integer, 0}, {"kode", FieldType::String, 1},     {"kl", FieldType::String, 1},
    {"klnr", FieldType::String, 10},     {"dbdoc", FieldType::Currency, 0},   {"crdoc", FieldType::Currency, 0},
    {"dbbasis", FieldType::Currency, 0}, {"crbasis", FieldType::Currency, 0}, {"comm", FieldType::String, 0},
    {"d2_comm", FieldType::String, 0},     {"comm_1", FieldType::String, 0},      {"doc", FieldType::String, 8},
    {"revisie", FieldType::String, 2},   {"fc", FieldType::String, 1},        {"bdatum", FieldType::Date, 0},
    {"fdatum", FieldType::Date, 0},      {"vdatum", FieldType::Date, 0},      {"munt", FieldType::String, 3},
    {"koers", FieldType::Float, 0},      {"lockstatus", FieldType::Integer, 0}, {"accstatus", FieldType::Integer, 0},
    {"status", FieldType::Integer, 0},   {"naam1", FieldType::String, 60},    {"gem", FieldType::String, 40},
    {"gm", FieldType::String, 20},       {"ref", FieldType::String, 35},      {"betwijze", FieldType::Integer, 0},
};

// Records FromRecords to ToRecords (1-based, both included; -1 all).
QString pageOf(int from, int to, QVariantList &values)
{
    if (from <= 0 || to < from)
        return QString();
    values << (to - from + 1) << (from - 1);
    return QStringLiteral(" LIMIT ? OFFSET ?");
}

// Runs `select` (up to its WHERE) with the conditions, in `order`, on the page of records
// `from` to `to`.
QSqlQuery runPage(QSqlDatabase db, const QString &select, const Where &w, const QString &order, int from, int to,
                  const char *what)
{
    QVariantList values = w.values;
    const QString sql = select + QStringLiteral("WHERE ") + w.parts.join(QStringLiteral(" AND "))
                        + QStringLiteral(" ORDER BY ") + order + pageOf(from, to, values);
    return runBound(db, sql, values, what);
}

QSqlQuery runPage(Call &c, const QString &select, const Where &w, const QString &order, int from, int to,
                  const char *what)
{
    return runPage(c.server.storage().db(), select, w, order, from, to, what);
}

void answerItems(Call &c, const Where &w, const QString &order, int from, int to)
{
    QSqlQuery q = runPage(c, QString::fromLatin1(kItemSelect).arg(QLatin1String(kClosedItemJoin)), w, order, from, to,
                          "listing the open items");
    answerDataSet(c, QStringLiteral("QRY"), tableFrom(q, kItemColumns, int(std::size(kItemColumns))));
}

// The items of one selection: its owner filter (an account, or relations), the fields
// both selections share, one of its orders by "Sorted" (the first for any other) and its
// page.
template <class Sel, std::size_t N>
void listItems(Call &c, void (*owner)(Where &, const Sel &), const char *const (&orders)[N])
{
    if (refuseReadWithoutDossier(c))
        return;
    auto record = c.inRecord(0);
    auto fallback = ksb::datasnap::makeRecord<Sel>();
    const auto *s = dynamic_cast<const Sel *>(record.get());
    if (!s)
        s = fallback.get();
    Where w;
    w.add(QStringLiteral("l.dossierid = ?"), {c.session->dossierId});
    owner(w, *s);
    commonFilter(w, s->SoortDoc, s->Zoek, s->Bedrag, s->Afwijking, s->VanDatum, s->TotDatum, s->AfpStatus, s->Afp,
                 s->AfpCode, s->Status, s->BetWijze);
    const int sorted = s->Sorted >= 0 && s->Sorted < int(N) ? s->Sorted : 0;
    answerItems(c, w, QLatin1String(orders[sorted]), s->FromRecords, s->ToRecords);
}

void accountFilter(Where &w, const THT2Sel &s)
{
    w.add(QStringLiteral("l.brs = ?"), {s.Brs.trimmed()});
}

// The history of one ledger account: every line on it, with its document, the relation
// of the line (else of the document), the line's comment and whether its item is matched.
const char *const kHistorySelect =
    "SELECT l.bjnr, l.soortdoc, l.dagb, l.volgnr, l.lynnr, l.lynnr2, 0 AS volgnr2, l.brs, "
    "CASE WHEN x.afpcode IS NULL THEN 'N' ELSE 'J' END AS brsafp, l.afpcode AS brsafpcode, "
    "l.db AS dbdoc, l.cr AS crdoc, "
    "CASE WHEN l.dbbasis = 0 AND l.crbasis = 0 THEN ROUND(l.db * h.koers, 2) ELSE l.dbbasis END AS dbbasis, "
    "CASE WHEN l.dbbasis = 0 AND l.crbasis = 0 THEN ROUND(l.cr * h.koers, 2) ELSE l.crbasis END AS crbasis, "
    "COALESCE(l.comm, '') AS comm, h.doc, h.revisie, h.fc, h.bdatum, h.fdatum, h.munt, h.koers, h.status, "
    "h.lockstatus, h.accstatus, COALESCE(r.naam1, '') AS naam1, COALESCE(r.gem, '') AS gem, "
    "CASE WHEN l.kl <> '' THEN l.klnr ELSE h.klnr END AS kl, h.ref, h.gm "
    "FROM doc_lines l JOIN doc_headers h ON h.dossierid = l.dossierid AND h.bjnr = l.bjnr AND "
    "h.soortdoc = l.soortdoc AND h.dagb = l.dagb AND h.volgnr = l.volgnr "
    "LEFT JOIN dosadr r ON r.dossierid = l.dossierid AND "
    "r.kl = CASE WHEN l.kl <> '' THEN l.kl WHEN l.soortdoc = 'A' THEN 'L' WHEN l.soortdoc = 'V' THEN 'K' ELSE '' END "
    "AND r.klnr = CASE WHEN l.kl <> '' THEN l.klnr ELSE h.klnr END %1 ";

const OutColumn kHistoryColumns[] = {
    {"bjnr", FieldType::Integer, 0},      {"soortdoc", FieldType::String, 1},  {"dagb", FieldType::String, 6},
    {"volgnr", FieldType::Integer, 0},    {"lynnr", FieldType::Integer, 0},    {"lynnr2", FieldType::Integer, 0},
    {"volgnr2", FieldType::Integer, 0},   {"brs", FieldType::String, 6},       {"brsafp", FieldType::String, 1},
    {"brsafpcode", FieldType::String, 35}, {"dbdoc", FieldType::Currency, 0},  {"crdoc", FieldType::Currency, 0},
    {"dbbasis", FieldType::Currency, 0},  {"crbasis", FieldType::Currency, 0}, {"comm", FieldType::String, 0},
    {"doc", FieldType::String, 8},        {"revisie", FieldType::String, 2},   {"fc", FieldType::String, 1},
    {"bdatum", FieldType::Date, 0},       {"fdatum", FieldType::Date, 0},      {"munt", FieldType::String, 3},
    {"koers", FieldType::Float, 0},       {"status", FieldType::Integer, 0},   {"lockstatus", FieldType::Integer, 0},
    {"accstatus", FieldType::Integer, 0}, {"naam1", FieldType::String, 60},    {"gem", FieldType::String, 40},
    {"kl", FieldType::String, 10},        {"ref", FieldType::String, 35},      {"gm", FieldType::String, 20},
};

void ledgerHistory(Call &c, const THT2Sel &s)
{
    QSqlQuery q = accountHistoryRows(c.server.storage().db(), c.session->dossierId, s);
    answerDataSet(c, QStringLiteral("QRY"), tableFrom(q, kHistoryColumns, int(std::size(kHistoryColumns))));
}

// What the quantity and analytic lists share: the booking dates, the status (-1 every
// document, else exactly that status) and, returned, the order by `sorted` (0 booking
// date, 1 document date, 2 number, 3 due date; any other the first).
QString detailFilter(Where &w, double van, double tot, int status, int sorted)
{
    addBookingDays(w, van, tot);
    if (status >= 0)
        w.add(QStringLiteral("h.status = ?"), {status});
    static const char *const orders[] = {"h.bdatum", "h.fdatum", "h.doc", "h.vdatum"};
    return QLatin1String(orders[sorted >= 0 && sorted < int(std::size(orders)) ? sorted : 0]);
}

// B_HT_GetHoev(pBrs, pHoev, pSoortDoc, pAantal, pAfwijking, pVanDatum, pTotDatum, pStatus,
// pSorted, pFrom, pTo): the quantities of one unit booked on the account's lines, with their
// document; status -1 every document, else exactly that status; pAantal -1 (or 0) no
// quantity filter, else within pAfwijking; sorted 0 booking date, 1 document date, 2 number.
void quantityHistory(Call &c)
{
    if (refuseReadWithoutDossier(c))
        return;
    QuantityHistorySelection s;
    s.brs = c.inString(0);
    s.hoev = c.inString(1);
    s.kinds = c.inString(2);
    s.aantal = c.inDouble(3);
    s.afwijking = c.inDouble(4);
    s.van = c.inDouble(5);
    s.tot = c.inDouble(6);
    s.status = c.inInt(7);
    s.sorted = c.inInt(8);
    s.from = c.inInt(9);
    s.to = c.inInt(10);
    QSqlQuery q = quantityHistoryRows(c.server.storage().db(), c.session->dossierId, s);
    answerDataSet(c, QStringLiteral("QRY"),
                  tableFrom(q, {{"HOEV", FieldType::String, 10},  {"AANTAL", FieldType::Float, 0},
                                {"COMM", FieldType::String, 0},   {"COMM_1", FieldType::String, 0},
                                {"BJNR", FieldType::Integer, 0},  {"SOORTDOC", FieldType::String, 1},
                                {"DAGB", FieldType::String, 6},   {"VOLGNR", FieldType::Integer, 0},
                                {"DOC", FieldType::String, 8},    {"REVISIE", FieldType::String, 1},
                                {"BDATUM", FieldType::Date, 0},   {"FDATUM", FieldType::Date, 0},
                                {"FC", FieldType::String, 1},     {"STATUS", FieldType::Integer, 0},
                                {"LOCKSTATUS", FieldType::Integer, 0}, {"ACCSTATUS", FieldType::Integer, 0},
                                {"VDATUM", FieldType::Date, 0},   {"LDATUM", FieldType::Date, 0},
                                {"KLNR", FieldType::String, 10},  {"REF", FieldType::String, 35},
                                {"GM", FieldType::String, 20},    {"MUNT", FieldType::String, 3},
                                {"KOERS", FieldType::Float, 0}}));
}

// B_HT_GetAnal(pBrs, pSoortDoc, pPlankode, pArek, pBedrag, pAfwijking, pVanDatum,
// pTotDatum, pStatus, pSorted, pFrom, pTo): the analytic rows of one plan (and account,
// when given) on the account's lines, with their document; amount 0 no amount filter;
// status -1 every document, else exactly that status; sorted 0 booking date, 1 document
// date, 2 number.
void analyticHistory(Call &c)
{
    if (refuseReadWithoutDossier(c))
        return;
    AnalyticHistorySelection s;
    s.brs = c.inString(0);
    s.kinds = c.inString(1);
    s.plankode = c.inString(2);
    s.arek = c.inString(3);
    s.bedrag = c.inDouble(4);
    s.afwijking = c.inDouble(5);
    s.van = c.inDouble(6);
    s.tot = c.inDouble(7);
    s.status = c.inInt(8);
    s.sorted = c.inInt(9);
    s.from = c.inInt(10);
    s.to = c.inInt(11);
    QSqlQuery q = analyticHistoryRows(c.server.storage().db(), c.session->dossierId, s);
    answerDataSet(c, QStringLiteral("QRY"),
                  tableFrom(q, {{"BJNR", FieldType::Integer, 0},   {"SOORTDOC", FieldType::String, 1},
                                {"DAGB", FieldType::String, 6},    {"VOLGNR", FieldType::Integer, 0},
                                {"LYNNR", FieldType::Integer, 0},  {"LYNNR2", FieldType::Integer, 0},
                                {"VOLGNR2", FieldType::Integer, 0}, {"AREK", FieldType::String, 6},
                                {"OMS", FieldType::String, 40},    {"PLANKODE", FieldType::String, 6},
                                {"BRS", FieldType::String, 6},     {"DBDOC", FieldType::Currency, 0},
                                {"CRDOC", FieldType::Currency, 0}, {"DBBASIS", FieldType::Currency, 0},
                                {"CRBASIS", FieldType::Currency, 0}, {"BEDRAG", FieldType::Currency, 0},
                                {"COMM", FieldType::String, 0},    {"DOC", FieldType::String, 8},
                                {"REVISIE", FieldType::String, 1}, {"BDATUM", FieldType::Date, 0},
                                {"FDATUM", FieldType::Date, 0},    {"FC", FieldType::String, 1},
                                {"KLNR_H", FieldType::String, 10}, {"MUNT", FieldType::String, 3},
                                {"KOERS", FieldType::Float, 0},    {"STATUS", FieldType::Integer, 0},
                                {"LOCKSTATUS", FieldType::Integer, 0}, {"ACCSTATUS", FieldType::Integer, 0}}));
}
// B_HT2_Get: "Soort" 0 the history of one ledger account (above); any other kind the
// items of the account that a booking may settle. Items sorted 0 booking date, 1 document
// date, 2 number, 3 settlement code, 4 booking date from the latest, 5 relation's name. VO
// (the opening documents) needs no filter: the store keeps no separate opening items.
void ledgerItems(Call &c)
{
    if (refuseReadWithoutDossier(c))
        return;
    const auto record = c.inRecord(0);
    if (const auto *s = dynamic_cast<const THT2Sel *>(record.get()); s && s->Soort == 0)
        return ledgerHistory(c, *s);
    static const char *const orders[] = {"h.bdatum, h.doc, l.lynnr", "h.fdatum, h.doc, l.lynnr",
                                         "h.doc, l.lynnr",           "l.afpcode, h.bdatum, l.lynnr",
                                         "h.bdatum DESC, h.doc DESC", "naam1, h.bdatum"};
    listItems<THT2Sel>(c, accountFilter, orders);
}

// ---- balances ----

void accountItemBalance(Call &c)
{
    const double v = c.session && c.session->dossierId > 0
                         ? itemBalance(c.server.storage().db(), c.session->dossierId, QStringLiteral("l.brs = ?"),
                                       {c.inString(0).trimmed()}, c.inString(1).trimmed())
                         : 0;
    c.setDouble(c.resultOrdinal(), v);
}

void relationItemBalance(Call &c)
{
    const double v = c.session && c.session->dossierId > 0
                         ? itemBalance(c.server.storage().db(), c.session->dossierId,
                                       QStringLiteral("l.kl = ? AND l.klnr = ?"),
                                       {c.inString(0).trimmed().toUpper(), c.inString(1).trimmed()},
                                       c.inString(2).trimmed())
                         : 0;
    c.setDouble(c.resultOrdinal(), v);
}

// B_CODA22_CheckBoekingOpCoda: xRowsAffected counts the statement-file lines that hold
// this booking line.
void codaCheck(Call &c)
{
    if (!needsDossier(c))
        return;
    QSqlQuery q = runBound(c.server.storage().db(),
                           QStringLiteral("SELECT COUNT(*) FROM coda_booked_lines WHERE dossierid = ? AND bjnr = ? AND "
                                          "soortdoc = ? AND dagb = ? AND volgnr = ? AND lynnr = ? AND lynnr2 = ?"),
                           {c.session->dossierId, c.inInt(0), c.inString(1).trimmed(), c.inString(2).trimmed(),
                            c.inInt(3), c.inInt(4), c.inInt(5)},
                           "checking the statement files");
    auto r = okResult();
    r->xRowsAffected = q.next() ? q.value(0).toInt() : 0;
    c.setRecord(c.resultOrdinal(), *r);
}

// ---- adding the lines of a settlement panel ----


QString cell(TFDMemTable &t, const char *name)
{
    auto *f = t.FindField(QLatin1String(name));
    return f ? f->AsString() : QString();
}

double number(TFDMemTable &t, const char *name)
{
    auto *f = t.FindField(QLatin1String(name));
    return f ? f->AsFloat() : 0;
}

// Checks one pending line against the store and completes it (account, relation, code);
// empty when it may be booked, else the reason.
QString completeLine(QSqlDatabase db, int dossier, int bjnr, bool relation, PendingLine &l)
{
    if (l.dbdoc < 0 || l.crdoc < 0 || (l.dbdoc == 0 && l.crdoc == 0))
        return QStringLiteral("Lijn %1 heeft geen geldig bedrag.").arg(l.nr);
    // On the relation panel, a line with an account and no relation is a write-off of the
    // statement's difference: it goes on that account.
    if (relation && l.kl.trimmed().isEmpty() && !l.brs.isEmpty() && !l.settles())
        relation = false;
    if (relation) {
        l.kl = l.kl.trimmed().toUpper();
        QSqlQuery r = runBound(db, QStringLiteral("SELECT 1 FROM dosadr WHERE dossierid = ? AND kl = ? AND klnr = ?"),
                               {dossier, l.kl, l.klnr}, "reading the relation");
        if ((l.kl != QLatin1String("K") && l.kl != QLatin1String("L")) || !r.next())
            return QStringLiteral("Klant/Leverancier %1 bestaat niet.").arg(l.klnr);
        // On the relation's centralisation account, as its documents are.
        l.brs = relationAccount(db, dossier, bjnr, l.kl, l.klnr);
        if (l.brs.isEmpty())
            return QStringLiteral("Geen centralisatierekening voor %1.").arg(l.klnr);
    } else {
        l.kl.clear();
        l.klnr.clear();
        if (l.brs.isEmpty())
            return QStringLiteral("Lijn %1 heeft geen rekening.").arg(l.nr);
    }
    QSqlQuery acc = runBound(db, QStringLiteral("SELECT afpunt FROM bjar WHERE dossierid = ? AND bjnr = ? AND brs = ?"),
                             {dossier, bjnr, l.brs}, "reading the account");
    if (!acc.next())
        return QStringLiteral("Rekening %1 bestaat niet.").arg(l.brs);
    const bool openItemAccount = acc.value(0).toString().trimmed() == QLatin1String("J");
    if (!l.settles()) {
        l.afpcode = relation || openItemAccount ? QStringLiteral("*") : QString(); // numbered when stored
        return QString();
    }
    // A settlement: the item must exist on this account (this relation), be open and free.
    const QString owner = relation ? QStringLiteral("l.kl = ? AND l.klnr = ?") : QStringLiteral("l.brs = ?");
    const QVariantList ownerValues = relation ? QVariantList{l.kl, l.klnr} : QVariantList{l.brs};
    QSqlQuery item = runBound(db,
                              QStringLiteral("SELECT l.brs, l.kl, l.klnr, MAX(h.lockstatus), "
                                             "MAX(CASE WHEN x.afpcode IS NULL THEN 0 ELSE 1 END) FROM doc_lines l "
                                             "JOIN doc_headers h ON h.dossierid = l.dossierid AND h.bjnr = l.bjnr AND "
                                             "h.soortdoc = l.soortdoc AND h.dagb = l.dagb AND h.volgnr = l.volgnr "
                                             "%1 WHERE l.dossierid = ? AND %2 AND l.afpcode = ? AND h.status >= 1 "
                                             "GROUP BY l.brs, l.kl, l.klnr")
                                  .arg(QLatin1String(kClosedItemJoin), owner),
                              QVariantList{dossier} + ownerValues + QVariantList{l.nr}, "reading the item");
    if (!item.next())
        return relation ? QStringLiteral("Afpuntcode %1 bestaat niet voor %2.").arg(l.nr, l.klnr)
                        : QStringLiteral("Afpuntcode %1 bestaat niet op rekening %2.").arg(l.nr, l.brs);
    if (item.value(4).toInt() != 0)
        return QStringLiteral("Afpuntcode %1 is reeds afgepunt.").arg(l.nr);
    if (item.value(3).toInt() != 0)
        return QStringLiteral("Afpuntcode %1 is geblokkeerd.").arg(l.nr);
    // The settling line joins the item: on its account and, for a ledger settlement of a
    // relation's item, with its relation.
    l.brs = item.value(0).toString();
    l.kl = item.value(1).toString();
    l.klnr = item.value(2).toString();
    l.afpcode = l.nr;
    return QString();
}

} // namespace

// ---- the account history reads, shared by their windows and their reports ----

// The history selection (Soort 0): the account's lines of documents of exactly "Status"
// (-1 every document, new ones included); "Afp" "N" open, "J" matched, else all;
// "AfpCode" the lines of one code; "Zoek" a bound LIKE pattern (the client makes it) over
// the relation's name, reference, communication, number and comment; an amount within the
// deviation; the kinds and booking dates as for the items. Sorted 0 booking date, 1
// document date, 2 number, 3 match code, 4 booking date from the latest, 5 relation name, 6 due date.
QSqlQuery accountHistoryRows(QSqlDatabase db, int dossier, const THT2Sel &s)
{
    Where w;
    w.add(QStringLiteral("l.dossierid = ?"), {dossier});
    w.add(QStringLiteral("l.brs = ?"), {s.Brs.trimmed()});
    addKinds(w, "l.soortdoc", s.SoortDoc);
    if (s.Status >= 0)
        w.add(QStringLiteral("h.status = ?"), {s.Status});
    const QString afp = s.Afp.trimmed().toUpper();
    if (afp == QLatin1String("N"))
        w.add(QStringLiteral("x.afpcode IS NULL"));
    else if (afp == QLatin1String("J"))
        w.add(QStringLiteral("x.afpcode IS NOT NULL"));
    if (!s.AfpCode.trimmed().isEmpty())
        w.add(QStringLiteral("l.afpcode = ?"), {s.AfpCode.trimmed()});
    if (!s.Zoek.trimmed().isEmpty()) {
        const QString z = s.Zoek.trimmed();
        w.add(QStringLiteral("(upper(COALESCE(r.naam1, '')) LIKE upper(?) OR upper(h.ref) LIKE upper(?) OR "
                             "upper(h.gm) LIKE upper(?) OR upper(h.doc) LIKE upper(?) OR upper(COALESCE(l.comm, '')) "
                             "LIKE upper(?))"),
              {z, z, z, z, z});
    }
    if (s.Bedrag != 0)
        w.add(QStringLiteral("ABS(l.db + l.cr) BETWEEN ? AND ?"),
              {std::abs(s.Bedrag) - std::abs(s.Afwijking) - 0.005, std::abs(s.Bedrag) + std::abs(s.Afwijking) + 0.005});
    addBookingDays(w, s.VanDatum, s.TotDatum);
    static const char *const orders[] = {"h.bdatum", "h.fdatum",        "h.doc",  "l.afpcode",
                                         "h.bdatum DESC", "naam1, h.bdatum", "h.vdatum"};
    const int sorted = s.Sorted >= 0 && s.Sorted < int(std::size(orders)) ? s.Sorted : 0;
    return runPage(db, QString::fromLatin1(kHistorySelect).arg(QLatin1String(kClosedItemJoin)), w,
                          QLatin1String(orders[sorted])
                              + QStringLiteral(", l.bjnr, l.soortdoc, l.dagb, l.volgnr, l.lynnr, l.lynnr2"),
                          s.FromRecords, s.ToRecords, "listing the account's history");
}


QSqlQuery quantityHistoryRows(QSqlDatabase db, int dossier, const QuantityHistorySelection &s)
{
    Where w;
    w.add(QStringLiteral("d.dossierid = ?"), {dossier});
    w.add(QStringLiteral("l.brs = ?"), {s.brs.trimmed()});
    w.add(QStringLiteral("d.hoev = ?"), {s.hoev.trimmed()});
    addKinds(w, "d.soortdoc", s.kinds);
    if (s.aantal > 0)
        w.add(QStringLiteral("ABS(d.aantal - ?) <= ?"), {s.aantal, std::abs(s.afwijking) + 0.000001});
    const QString order = detailFilter(w, s.van, s.tot, s.status, s.sorted);
    return runPage(
        db,
        QStringLiteral("SELECT d.hoev, d.aantal, COALESCE(l.comm, '') AS comm, l.oms AS comm_1, d.bjnr, d.soortdoc, d.dagb, "
                       "d.volgnr, h.doc, h.revisie, h.bdatum, h.fdatum, h.fc, h.status, h.lockstatus, h.accstatus, "
                       "h.vdatum, h.ldatum, h.klnr, h.ref, h.gm, h.munt, h.koers FROM doc_d5 d JOIN doc_lines l ON "
                       "l.dossierid = d.dossierid AND l.bjnr = d.bjnr AND l.soortdoc = d.soortdoc AND l.dagb = d.dagb AND "
                       "l.volgnr = d.volgnr AND l.lynnr = d.lynnr AND l.lynnr2 = d.lynnr2 JOIN doc_headers h ON "
                       "h.dossierid = d.dossierid AND h.bjnr = d.bjnr AND h.soortdoc = d.soortdoc AND h.dagb = d.dagb AND "
                       "h.volgnr = d.volgnr "),
        w, order + QStringLiteral(", d.bjnr, d.soortdoc, d.dagb, d.volgnr, d.lynnr, d.lynnr2"),
        s.from, s.to, "listing the quantities");
}

QSqlQuery analyticHistoryRows(QSqlDatabase db, int dossier, const AnalyticHistorySelection &s)
{
    Where w;
    w.add(QStringLiteral("a.dossierid = ?"), {dossier});
    w.add(QStringLiteral("a.brs = ?"), {s.brs.trimmed()});
    w.add(QStringLiteral("a.plankode = ?"), {s.plankode.trimmed()});
    if (!s.arek.trimmed().isEmpty())
        w.add(QStringLiteral("a.arek = ?"), {s.arek.trimmed()});
    addKinds(w, "a.soortdoc", s.kinds);
    if (s.bedrag != 0)
        w.add(QStringLiteral("ABS(ABS(a.db + a.cr) - ?) <= ?"), {std::abs(s.bedrag), std::abs(s.afwijking) + 0.005});
    const QString order = detailFilter(w, s.van, s.tot, s.status, s.sorted);
    return runPage(
        db,
        QStringLiteral("SELECT a.bjnr, a.soortdoc, a.dagb, a.volgnr, a.lynnr, a.lynnr2, a.volgnr2, a.arek, "
                       "COALESCE(NULLIF(a.oms, ''), r.oms, '') AS oms, a.plankode, a.brs, a.db AS dbdoc, a.cr AS crdoc, "
                       "ROUND(a.db * h.koers, 2) AS dbbasis, ROUND(a.cr * h.koers, 2) AS crbasis, a.db - a.cr AS bedrag, "
                       "a.comm, h.doc, h.revisie, h.bdatum, h.fdatum, h.fc, h.klnr AS klnr_h, h.munt, h.koers, h.status, "
                       "h.lockstatus, h.accstatus FROM doc_anl a JOIN doc_headers h ON h.dossierid = a.dossierid AND "
                       "h.bjnr = a.bjnr AND h.soortdoc = a.soortdoc AND h.dagb = a.dagb AND h.volgnr = a.volgnr "
                       "LEFT JOIN anlplanr r ON r.dossierid = a.dossierid AND r.plankode = a.plankode AND r.arek = a.arek "),
        w, order + QStringLiteral(", a.bjnr, a.soortdoc, a.dagb, a.volgnr, a.lynnr, a.lynnr2, a.volgnr2"),
        s.from, s.to, "listing the analytic rows");
}


double itemBalance(QSqlDatabase db, int dossier, const QString &ownerSql, const QVariantList &owner,
                   const QString &code)
{
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT COALESCE(ROUND(SUM(l.dbbasis - l.crbasis), 2), 0) FROM doc_lines l "
                                          "JOIN doc_headers h ON h.dossierid = l.dossierid AND h.bjnr = l.bjnr AND "
                                          "h.soortdoc = l.soortdoc AND h.dagb = l.dagb AND h.volgnr = l.volgnr "
                                          "WHERE l.dossierid = ? AND %1 AND l.afpcode = ? AND h.status >= 1")
                               .arg(ownerSql),
                           QVariantList{dossier} + owner + QVariantList{code}, "reading an item's balance");
    return q.next() ? q.value(0).toDouble() : 0;
}


namespace {

// The items (account, relation kind and number, code) of the lines `where` selects.
std::vector<QVariantList> itemsOfLines(QSqlDatabase db, const QString &where, const QVariantList &values)
{
    std::vector<QVariantList> items;
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT DISTINCT brs, kl, klnr, afpcode FROM doc_lines WHERE %1 AND afpcode <> ''")
                               .arg(where),
                           values, "reading the items of the lines");
    while (q.next())
        items.push_back({q.value(0), q.value(1), q.value(2), q.value(3)});
    return items;
}

// Of those items, the ones settled in full whose balance is no longer 0 are open again.
void reopenUnsettledItems(QSqlDatabase db, int dossier, const std::vector<QVariantList> &items)
{
    for (const QVariantList &item : items)
        if (std::abs(itemBalance(db, dossier, QStringLiteral("l.brs = ? AND l.kl = ? AND l.klnr = ?"), item.mid(0, 3),
                                 item.at(3).toString()))
            >= 0.005)
            runBound(db,
                     QStringLiteral("DELETE FROM afp_closed WHERE dossierid = ? AND brs = ? AND kl = ? AND klnr = ? AND "
                                    "afpcode = ?"),
                     QVariantList{dossier} + item, "opening the item again");
}

} // namespace

int removeDocumentLines(QSqlDatabase db, int dossier, const DocKey &k, const QString &only, const QVariantList &onlyValues)
{
    const QString where = QLatin1String(kKeyWhere) + only;
    const QVariantList values = keyValues(dossier, k) + onlyValues;
    const std::vector<QVariantList> items = itemsOfLines(db, where, values);
    QSqlQuery removed = runBound(db, QStringLiteral("DELETE FROM doc_lines WHERE %1").arg(where), values, "deleting the lines");
    const int count = removed.numRowsAffected();
    reopenUnsettledItems(db, dossier, items);
    return count;
}

void settleItemsOfDocument(QSqlDatabase db, int dossier, const DocKey &k)
{
    const std::vector<QVariantList> items = itemsOfLines(db, QLatin1String(kKeyWhere), keyValues(dossier, k));
    reopenUnsettledItems(db, dossier, items);
    for (const QVariantList &item : items)
        if (std::abs(itemBalance(db, dossier, QStringLiteral("l.brs = ? AND l.kl = ? AND l.klnr = ?"), item.mid(0, 3),
                                 item.at(3).toString()))
            < 0.005)
            runBound(db,
                     QStringLiteral("INSERT OR IGNORE INTO afp_closed (dossierid, brs, kl, klnr, afpcode) VALUES (?, ?, ?, "
                                    "?, ?)"),
                     QVariantList{dossier} + item, "settling the item");
}

// The statement's line on its journal's account (line 999999) moves opposite to all its
// other lines, so that the statement balances.
void restoreMovementLine(QSqlDatabase db, int dossier, const DocKey &k)
{
    const QString brs = journalInfo(db, dossier, k.bjnr, k.dagb).brs;
    QSqlQuery h = runBound(db, QStringLiteral("SELECT bdatum FROM doc_headers WHERE %1").arg(QLatin1String(kKeyWhere)),
                           keyValues(dossier, k), "reading the statement date");
    const double bdatum = h.next() ? h.value(0).toDouble() : 0;
    h.finish();
    runBound(db, QStringLiteral("DELETE FROM doc_lines WHERE %1 AND lynnr = 999999").arg(QLatin1String(kKeyWhere)),
             keyValues(dossier, k), "replacing the movement line");
    QSqlQuery sum = runBound(db,
                             QStringLiteral("SELECT COALESCE(SUM(db - cr), 0), COALESCE(SUM(dbbasis - crbasis), 0) FROM "
                                            "doc_lines WHERE %1")
                                 .arg(QLatin1String(kKeyWhere)),
                             keyValues(dossier, k), "summing the statement");
    sum.next();
    const double doc = round2(-sum.value(0).toDouble()), basis = round2(-sum.value(1).toDouble());
    sum.finish();
    if (doc == 0 || brs.isEmpty())
        return;
    runBound(db,
             QStringLiteral("INSERT INTO doc_lines (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, brs, datum, "
                            "oms, db, cr, dbbasis, crbasis) VALUES (?, ?, ?, ?, ?, 999999, 0, ?, ?, ?, ?, ?, ?, ?)"),
             keyValues(dossier, k)
                 + QVariantList{brs, bdatum, journalInfo(db, dossier, k.bjnr, k.dagb).oms, std::max(doc, 0.0),
                                std::max(-doc, 0.0), std::max(basis, 0.0), std::max(-basis, 0.0)},
             "adding the movement line");
}

const char *const kDbBasis = "CASE WHEN l.dbbasis = 0 AND l.crbasis = 0 THEN ROUND(l.db * h.koers, 2) ELSE l.dbbasis END";
const char *const kCrBasis = "CASE WHEN l.dbbasis = 0 AND l.crbasis = 0 THEN ROUND(l.cr * h.koers, 2) ELSE l.crbasis END";

const char *const kClosedItemJoin =
    "LEFT JOIN afp_closed x ON x.dossierid = l.dossierid AND x.brs = l.brs AND x.kl = l.kl AND x.klnr = l.klnr AND "
    "x.afpcode = l.afpcode AND l.afpcode <> ''";

void ensureMatchingStore(QSqlDatabase db)
{
    QStringList have;
    QSqlQuery info = runBound(db, QStringLiteral("SELECT name FROM pragma_table_info('doc_lines')"), {},
                              "reading the line columns");
    while (info.next())
        have << info.value(0).toString().toLower();
    info.finish();
    if (!have.contains(QLatin1String("afpcode")))
        runBound(db, QStringLiteral("ALTER TABLE doc_lines ADD COLUMN afpcode TEXT NOT NULL DEFAULT ''"), {},
                 "adding the settlement codes");
    // The items settled in full: an item is its account, its relation (empty for a
    // ledger item) and its settlement code.
    runBound(db,
             QStringLiteral("CREATE TABLE IF NOT EXISTS afp_closed (dossierid INTEGER NOT NULL, brs TEXT NOT NULL, kl TEXT "
                            "NOT NULL, klnr TEXT NOT NULL, afpcode TEXT NOT NULL, PRIMARY KEY (dossierid, brs, kl, klnr, "
                            "afpcode))"),
             {}, "creating the settled items");
}

namespace {

struct EntryPlace {
    int lynnr, lynnr2;
};

// Where the next lines of a miscellaneous entry go: a journal entry is the lines entered
// until they balance, over as many sends as the user needs; so while the last entry
// (lastLynnr) is not in balance the lines join it, and otherwise they open a new one.
EntryPlace nextEntryPlace(QSqlDatabase db, int dossier, const DocKey &k, int lastLynnr)
{
    if (lastLynnr <= 0)
        return {1, 0};
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT COALESCE(SUM(db - cr), 0), COALESCE(MAX(lynnr2), -1) FROM doc_lines "
                                          "WHERE %1 AND lynnr = ?")
                               .arg(QLatin1String(kKeyWhere)),
                           keyValues(dossier, k) + QVariantList{lastLynnr}, "reading the open journal entry");
    q.next();
    if (std::abs(q.value(0).toDouble()) > 0.005)
        return {lastLynnr, q.value(1).toInt() + 1};
    return {lastLynnr + 1, 0};
}

} // namespace

QString addSettlingLines(QSqlDatabase db, int dossier, const DocKey &k, bool relation, std::vector<PendingLine> lines)
{
    QSqlQuery h = runBound(db, QStringLiteral("SELECT koers, bdatum, doc FROM doc_headers WHERE %1").arg(QLatin1String(kKeyWhere)),
                           keyValues(dossier, k), "reading the document");
    if (!h.next())
        return QStringLiteral("Document niet gevonden.");
    const double koers = h.value(0).toDouble() > 0 ? h.value(0).toDouble() : 1;
    const double bdatum = h.value(1).toDouble();
    const QString doc = h.value(2).toString().trimmed();
    h.finish();
    for (PendingLine &l : lines) {
        l.dbdoc = round2(l.dbdoc);
        l.crdoc = round2(l.crdoc);
        l.dbbasis = round2(l.dbbasis);
        l.crbasis = round2(l.crbasis);
        l.afpv = l.afpv.trimmed().toUpper();
        // Base amounts left 0 follow from the document's rate.
        if (l.dbbasis == 0 && l.crbasis == 0) {
            l.dbbasis = round2(l.dbdoc * koers);
            l.crbasis = round2(l.crdoc * koers);
        }
        const QString why = completeLine(db, dossier, k.bjnr, relation, l);
        if (!why.isEmpty())
            return why;
    }
    if (lines.empty())
        return QStringLiteral("Er zijn geen boekingslijnen om toe te voegen.");

    QSqlQuery last = runBound(db,
                              QStringLiteral("SELECT COALESCE(MAX(lynnr), 0) FROM doc_lines WHERE %1 AND lynnr < 999999")
                                  .arg(QLatin1String(kKeyWhere)),
                              keyValues(dossier, k), "numbering the lines");
    last.next();
    int lynnr = last.value(0).toInt();
    last.finish();
    // A statement takes a line number per line; an entry's lines join its open journal
    // entry until that balances, and then start the next one. All of them or none.
    runBound(db, QStringLiteral("SAVEPOINT settling"), {}, "adding the lines");
    const bool statement = k.soortdoc == QLatin1String("F");
    int sub = -1;
    if (!statement) {
        const EntryPlace place = nextEntryPlace(db, dossier, k, lynnr);
        lynnr = place.lynnr;
        sub = place.lynnr2 - 1;
    }
    for (PendingLine &l : lines) {
        if (statement)
            ++lynnr;
        else
            ++sub;
        const int lynnr2 = statement ? 0 : sub;
        if (l.afpcode == QLatin1String("*"))
            l.afpcode = QStringLiteral("%1/%2/%3").arg(k.dagb, doc).arg(lynnr * 1000 + lynnr2);
        const QString oms = l.oms.isEmpty() ? l.comm.section(QLatin1Char('\r'), 0, 0).left(40) : l.oms.left(40);
        runBound(db,
                 QStringLiteral("INSERT INTO doc_lines (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, brs, kl, "
                                "klnr, datum, oms, db, cr, dbbasis, crbasis, comm, afpcode) VALUES (?, ?, ?, ?, ?, ?, ?, "
                                "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 keyValues(dossier, k)
                     + QVariantList{lynnr, lynnr2, notNull(l.brs), notNull(l.kl), notNull(l.klnr), bdatum, notNull(oms), l.dbdoc,
                                    l.crdoc, l.dbbasis, l.crbasis, notNull(l.comm), notNull(l.afpcode)},
                 "adding the line");
    }
    // A statement is booked provisionally through the booking routine, which gives it its
    // movement line on the journal's account and refuses it when it does not balance; an
    // entry stays open until its lines balance over further sends.
    if (statement) {
        if (const QString refused = bookStoredDocument(db, dossier, k, std::max(1, statusOf(db, dossier, k)));
            !refused.isEmpty()) {
            runBound(db, QStringLiteral("ROLLBACK TO settling"), {}, "undoing the lines");
            runBound(db, QStringLiteral("RELEASE settling"), {}, "undoing the lines");
            return refused;
        }
    } else {
        runBound(db,
                 QStringLiteral("UPDATE doc_headers SET status = 1 WHERE %1 AND status = 0").arg(QLatin1String(kKeyWhere)),
                 keyValues(dossier, k), "marking the document provisional");
    }
    runBound(db, QStringLiteral("RELEASE settling"), {}, "adding the lines");
    // A full settlement closes its item once the item's base balance is 0.
    for (const PendingLine &l : lines)
        if (l.settles() && l.afpv == QLatin1String("J")
            && std::abs(itemBalance(db, dossier, QStringLiteral("l.brs = ? AND l.kl = ? AND l.klnr = ?"),
                                    {l.brs, l.kl, l.klnr}, l.afpcode))
                   < 0.005)
            runBound(db,
                     QStringLiteral("INSERT OR IGNORE INTO afp_closed (dossierid, brs, kl, klnr, afpcode) VALUES (?, ?, ?, "
                                    "?, ?)"),
                     {dossier, notNull(l.brs), notNull(l.kl), notNull(l.klnr), notNull(l.afpcode)}, "settling the item");
    return QString();
}

namespace {

// The lines of a stream: the settlement panels' pending set, or the template lines
// (VOLGNR, LYNNR, BRS, OMS, DBDOC, CRDOC) of an entry template.
bool readStream(Call &c, int ordinal, TFDMemTable &set)
{
    try {
        set.LoadFromBytes(c.inBytes(ordinal));
        return true;
    } catch (const std::exception &) {
        c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Geen geldige boekingslijnen ontvangen.")));
        return false;
    }
}

void answerAdded(Call &c, const QString &refusal, int count)
{
    if (!refusal.isEmpty())
        return c.setRecord(c.resultOrdinal(), *failure(refusal));
    auto r = okResult();
    r->xGood = count;
    c.setRecord(c.resultOrdinal(), *r);
}

void insertPending(Call &c, bool relation)
{
    const DocKey k{c.inInt(0), c.inString(1).trimmed(), c.inString(2).trimmed(), c.inInt(3)};
    if (!mayChangeFinancial(c, k))
        return;
    TFDMemTable set;
    if (!readStream(c, 4, set))
        return;
    std::vector<PendingLine> lines;
    for (set.First(); !set.Eof(); set.Next()) {
        PendingLine l;
        l.nr = cell(set, "nr").trimmed();
        l.soort = int(number(set, "soort"));
        l.kl = cell(set, "kl").trimmed();
        l.klnr = cell(set, "klnr").trimmed();
        l.brs = cell(set, "brs").trimmed();
        l.dbdoc = number(set, "dbdoc");
        l.crdoc = number(set, "crdoc");
        l.dbbasis = number(set, "dbbasis");
        l.crbasis = number(set, "crbasis");
        l.afpv = cell(set, "afpv");
        l.comm = cell(set, "comm");
        lines.push_back(l);
    }
    const int count = int(lines.size());
    answerAdded(c, addSettlingLines(c.server.storage().db(), c.session->dossierId, k, relation, std::move(lines)), count);
}

// B_DOC_FD_InsertJP: the lines of an entry template as plain lines on their accounts.
void insertTemplate(Call &c)
{
    const DocKey k{c.inInt(0), c.inString(1).trimmed(), c.inString(2).trimmed(), c.inInt(3)};
    if (!mayChangeFinancial(c, k))
        return;
    TFDMemTable set;
    if (!readStream(c, 4, set))
        return;
    std::vector<PendingLine> lines;
    for (set.First(); !set.Eof(); set.Next()) {
        PendingLine l;
        l.nr = QStringLiteral("XXX.%1").arg(int(lines.size()), 4, 10, QLatin1Char('0'));
        l.brs = cell(set, "brs").trimmed();
        l.oms = cell(set, "oms").trimmed();
        l.dbdoc = number(set, "dbdoc");
        l.crdoc = number(set, "crdoc");
        l.afpv = QStringLiteral("N");
        lines.push_back(l);
    }
    const int count = int(lines.size());
    answerAdded(c, addSettlingLines(c.server.storage().db(), c.session->dossierId, k, false, std::move(lines)), count);
}

// ---- demo ----

// The demo's items: the invoices of the demo relations carry their codes, the booked
// receipt and payment settle theirs, the booked opening entry parks a part payment of a
// customer on the suspense account 499000 (the customer's invoice shares its code) and
// leaves two more items on that account; the supplier's invoice in dollars stays open.
void seedDemo(QSqlDatabase db)
{
    QSqlQuery any = runBound(db, QStringLiteral("SELECT COUNT(*) FROM doc_headers WHERE dossierid = 1 AND bjnr = 1 AND "
                                                "dagb = '*OPEN*' AND volgnr = 1"),
                             {}, "checking the demo items");
    if (!any.next() || any.value(0).toInt() > 0)
        return;
    any.finish();
    QSqlQuery year = runBound(db, QStringLiteral("SELECT COUNT(*) FROM doc_headers WHERE dossierid = 1 AND bjnr = 1"), {},
                              "checking the demo documents");
    if (!year.next() || year.value(0).toInt() == 0)
        return;
    year.finish();
    db.transaction();
    // The opening entry: a part payment of 121.00 on Slagerij Maes's invoice of 387.20, and
    // two amounts waiting on 499000.
    const QDate today = QDate::currentDate();
    const double day = ksb::rtl::dateToDateTime(QDate(today.year(), today.month(), std::min(19, today.day())));
    BookingDocument opening;
    opening.key = {1, QStringLiteral("D"), QStringLiteral("*OPEN*"), 1};
    opening.doc = QStringLiteral("00000001");
    opening.bdatum = day;
    opening.vdatum = day;
    opening.ref = QStringLiteral("WACHT");
    opening.comm = QStringLiteral("Ontvangsten op wachtrekening");
    const struct {
        const char *brs, *kl, *klnr, *oms;
        double db, cr;
        const char *afpcode;
    } lines[] = {
        {"499000", "", "", "Ontvangst Slagerij Maes", 121, 0, "WACHT/0001"},
        {"", "K", "000005/000", "Deelbetaling Slagerij Maes", 0, 121, "VERK/00000002"},
        {"499000", "", "", "Onbekende ontvangst", 250, 0, "WACHT/0002"},
        {"499000", "", "", "Terugbetaling waarborg", 600, 0, "WACHT/0003"},
        {"489000", "", "", "Nog toe te wijzen", 0, 850, ""},
    };
    for (const auto &l : lines) {
        EntryLine e;
        e.brs = QLatin1String(l.brs);
        e.kl = QLatin1String(l.kl);
        e.klnr = QLatin1String(l.klnr);
        e.oms = QString::fromUtf8(l.oms);
        e.db = l.db;
        e.cr = l.cr;
        e.afpcode = QLatin1String(l.afpcode);
        // The part payment leaves the invoice's item open; the suspense amounts wait.
        opening.lines.push_back(e);
    }
    const QString refused = bookDocument(db, 1, opening);
    if (!refused.isEmpty())
        throw std::runtime_error("demo opening entry: " + refused.toStdString());
    // A statement file already assigned the booked payment of Drukkerij Janssens.
    runBound(db, QStringLiteral("INSERT OR IGNORE INTO coda_booked_lines (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, "
                                "lynnr2, codanr) VALUES (1, 1, 'A', 'AANK', 1, 1, 0, 1)"),
             {}, "demo statement-file link");
    db.commit();
}

// The demo's history of account 580000: seventy transfers in pairs that share a reference
// (the first ten pairs matched), comments of several lines and a document known only by its
// scan, all definitively booked; each line's counterpart is on the bank.
// They stand in a journal of their own ("OVB", imported transfers), so the numbering of
// the demo's journals is left as it is.
void seedDemoHistory(QSqlDatabase db)
{
    QSqlQuery any = runBound(db, QStringLiteral("SELECT COUNT(*) FROM doc_headers WHERE dossierid = 1 AND dagb = 'OVB'"),
                             {}, "checking the demo history");
    if (!any.next() || any.value(0).toInt() > 0)
        return;
    any.finish();
    db.transaction();
    const QDate first(QDate::currentDate().year(), 1, 2);
    for (int i = 0; i < 70; ++i) {
        const int pair = i / 2;
        const double amount = 100 + pair * 12.5;
        const double day = ksb::rtl::dateToDateTime(first.addDays(i * 5));
        const QString doc = i == 7 ? QStringLiteral("*SCAN*") : QStringLiteral("%1").arg(1 + i, 8, 10, QLatin1Char('0'));
        const QString ref = QStringLiteral("OVB%1").arg(pair + 1, 3, 10, QLatin1Char('0'));
        const QString code = QStringLiteral("OVB/%1").arg(pair + 1, 4, 10, QLatin1Char('0'));
        const QString comm = i % 5 == 0 ? QStringLiteral("Overboeking spaarrekening\r\rNaar rekening %1\rBevestigd per mail")
                                              .arg(ref)
                                        : QStringLiteral("Overboeking %1").arg(ref);
        const bool debit = i % 2 == 0;
        BookingDocument d;
        d.key = {1, QStringLiteral("D"), QStringLiteral("OVB"), 1 + i};
        d.doc = doc;
        d.bdatum = day;
        d.vdatum = day;
        d.ref = ref;
        d.comm = QStringLiteral("Interne overboeking");
        EntryLine transfer;
        transfer.brs = QStringLiteral("580000");
        transfer.oms = QStringLiteral("Interne overboeking");
        transfer.comm = comm;
        (debit ? transfer.db : transfer.cr) = amount;
        transfer.afpcode = code;
        // The first ten pairs are matched: the second transfer of a pair settles both.
        transfer.settles = pair < 10 && !debit;
        EntryLine bank;
        bank.brs = QStringLiteral("550000");
        bank.oms = QStringLiteral("Interne overboeking");
        (debit ? bank.cr : bank.db) = amount;
        d.lines = {transfer, bank};
        const QString refused = bookDocument(db, 1, d);
        if (!refused.isEmpty())
            throw std::runtime_error("demo history: " + refused.toStdString());
    }
    db.commit();
}

} // namespace

void installOpenItems(StandinServer &server)
{
    QSqlDatabase db = server.storage().db();
    ensureMatchingStore(db);
    runSchema(db, kSchema, "creating the open-item tables");
    if (server.options().demo) {
        seedDemo(db);
        seedDemoHistory(db);
    }
    server.addHandler(QStringLiteral("B_HT2_Get"), ledgerItems);
    server.addHandler(QStringLiteral("B_HT_GetHoev"), quantityHistory);
    server.addHandler(QStringLiteral("B_HT_GetAnal"), analyticHistory);
    server.addHandler(QStringLiteral("B_DOC_FD2_BerekenSaldoAfpBRS"), accountItemBalance);
    server.addHandler(QStringLiteral("B_DOC_FD_BerekenSaldoAfpKL"), relationItemBalance);
    server.addHandler(QStringLiteral("B_CODA22_CheckBoekingOpCoda"), codaCheck);
    // Each send runs whole in one write transaction: the items it checks stay open until
    // its lines are stored.
    server.addHandler(QStringLiteral("B_DOC_FD_InsertBRS"), underWriteLock([](Call &c) { insertPending(c, false); }));
    server.addHandler(QStringLiteral("B_DOC_FD_InsertKL"), underWriteLock([](Call &c) { insertPending(c, true); }));
    server.addHandler(QStringLiteral("B_DOC_FD_InsertJP"), underWriteLock(insertTemplate));
}

} // namespace ksb::standin
