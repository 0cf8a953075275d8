/*
 * Answers the dashboard calls by summing stored document lines and headers with SQL, and checks
 * the parameters of the customer and supplier report jobs. A handler first reads its selection
 * through streamSelection or setsSelection, which also refuse an unknown fiscal year; a null
 * result means the refusal has been answered and the handler just returns. It then queries with
 * shared SQL fragments that rely on the aliases l for lines and h for headers, and sends the rows
 * back as a byte stream or as named datasets. The handlers keep no state of their own between
 * calls: everything comes from the session's dossier, the selection and the database.
 * installDashboard registers it all and, in demo mode, fills the asset groups.
 */
#include "Dashboard.h"

#include "Answers.h"
#include "Documents.h"
#include "JobInterface.h"
#include "OpenItems.h"
#include "StandinServer.h"
#include "TableRead.h"

#include "BASE500Objects.h"
#include "DateTime.h"
#include "KSB500Objects.h"
#include "MemTable.h"
#include "TFDJSONDataSets.h"

#include <QDate>
#include <QSqlQuery>

#include <cmath>

namespace ksb::standin {

namespace {

using ksb::memtable::FieldType;
using ksb::memtable::TFDMemTable;
using ksb::memtable::TFDStorageFormat;

// Values bind by position, so their order must follow the question marks in the finished SQL text,
// after the numbered placeholders have been filled in.
QSqlQuery run(QSqlDatabase db, const QString &sql, const QVariantList &values = {})
{
    return runBound(db, sql, values, "dashboard");
}

QSqlDatabase dbOf(Call &c)
{
    return c.server.storage().db();
}

// The selection of a dashboard call, or null when the call carries none.
std::unique_ptr<TKSBDashboardPar> selectionOf(Call &c)
{
    auto record = c.inRecord(0);
    auto *par = dynamic_cast<TKSBDashboardPar *>(record.get());
    if (!par)
        return nullptr;
    // Ownership moves from the base pointer to the typed one. Without the release both would
    // delete the same object.
    record.release();
    return std::unique_ptr<TKSBDashboardPar>(par);
}

// Which documents count: only the definitively booked ones, or those of status 1 as well.
QString statusCondition(const TKSBDashboardPar &p)
{
    // The text is spliced into larger queries, so the header table must carry the alias h there.
    // It holds no bound value and can be repeated without changing the order of the bindings.
    return p.DocStatus == 1 ? QStringLiteral("h.status >= 1") : QStringLiteral("h.status = 2");
}

// The booking-day range of a period; an absent period (from -1) matches no day.
struct DayRange {
    // The defaults form an empty range: a day would have to be at least 1 and below 0 + 1, which
    // nothing satisfies.
    double from = 1, to = 0;
};
// Days are counted as whole numbers and a fraction is the time of day, so both ends are floored:
// 45292.6 becomes 45292. A last day of -1 leaves the range open at the end, while a first day of
// -1 makes it empty whatever the last day is.
DayRange rangeOf(double van, double tot)
{
    if (van == -1)
        return {};
    return {std::floor(van), tot == -1 ? 2958465.0 : std::floor(tot)};
}

// The amounts in the dossier currency: lines stored without base amounts carry them only
// in the document currency.
const QString kDb = QStringLiteral("(CASE WHEN l.dbbasis = 0 AND l.crbasis = 0 THEN ROUND(l.db * h.koers, 2) ELSE l.dbbasis END)");
const QString kCr = QStringLiteral("(CASE WHEN l.dbbasis = 0 AND l.crbasis = 0 THEN ROUND(l.cr * h.koers, 2) ELSE l.crbasis END)");

// A header is identified by five columns together: dossier, fiscal year, document kind, journal
// and sequence number. Leaving one out of the join would pair lines with headers of other
// documents and inflate the sums.
const QString kLineJoin = QStringLiteral(
    "FROM doc_lines l JOIN doc_headers h ON h.dossierid = l.dossierid AND h.bjnr = l.bjnr AND h.soortdoc = l.soortdoc "
    "AND h.dagb = l.dagb AND h.volgnr = l.volgnr ");

// The year's range, or false (and the call answered in `answer`) when the dossier has no
// fiscal year of that number.
bool fiscalYear(Call &c, int bjnr, double *van = nullptr, double *tot = nullptr)
{
    // The session is read without a check, so callers must have made sure that it exists. The
    // output pointers are optional and keep their old values when the year is not found.
    QSqlQuery q = run(dbOf(c), QStringLiteral("SELECT van, tot FROM boekjaren WHERE dossierid = ? AND nr = ?"),
                      {c.session->dossierId, bjnr});
    if (!q.next())
        return false;
    if (van)
        *van = q.value(0).toDouble();
    if (tot)
        *tot = q.value(1).toDouble();
    return true;
}

const QString kNoYear = QStringLiteral("Boekjaar bestaat niet.");

// Reads the selection of a stream method and checks its fiscal year; answers a refusal
// (with an empty stream) and returns null otherwise.
std::unique_ptr<TKSBDashboardPar> streamSelection(Call &c, const char *streamName)
{
    // A refusal fills both the stream and the result record, so the caller gets a complete answer.
    // The returned null converts to the empty pointer that tells the handler to stop.
    const auto refuse = [&](const QString &text) {
        c.setBytes(c.ordinalOf(streamName), QByteArray());
        c.setRecord(c.resultOrdinal(), *failure(text));
        return nullptr;
    };
    // This check has to come first, because fiscalYear uses the session's dossier.
    if (!c.session || c.session->dossierId <= 0)
        return refuse(QStringLiteral("Er is geen dossier geopend."));
    auto par = selectionOf(c);
    if (!par)
        return refuse(QStringLiteral("Geen selectie ontvangen."));
    if (!fiscalYear(c, par->Bjnr))
        return refuse(kNoYear);
    return par;
}

// Last step of a successful stream method: the table must be complete here, since its rows are
// serialized at once.
void answerStream(Call &c, const char *streamName, TFDMemTable &table, TFDStorageFormat format)
{
    c.setBytes(c.ordinalOf(streamName), table.SaveToBytes(format));
    c.setRecord(c.resultOrdinal(), *okResult());
}

// Per account of the period: debit and credit of the counted documents.
struct AccountSums {
    QString brs;
    // The suffixes 1 and 2 stand for the two periods of the selection. The order of the fields
    // matters, because accountSums fills the struct by position from the query columns.
    double db1 = 0, cr1 = 0, db2 = 0, cr2 = 0;
};
// Returns one entry per account with a booking in at least one of the two periods, sorted by
// account number. The condition is SQL text placed in the query, so it must be a fixed expression
// on l or h and never user input.
std::vector<AccountSums> accountSums(Call &c, const TKSBDashboardPar &p, const QString &accountCondition)
{
    const DayRange r1 = rangeOf(p.Van1, p.Tot1), r2 = rangeOf(p.Van2, p.Tot2);
    // Comparing with the day after the last one keeps bookings that carry a time on that last day:
    // for day 45292, a value of 45292.75 still counts.
    const QString in1 = QStringLiteral("(h.bdatum >= ? AND h.bdatum < ? + 1)");
    // Each use of the range takes two bound values. The four sums use period 1 twice and then
    // period 2 twice, the dossier follows, and the closing OR takes both periods once more. A
    // document inside both periods counts in both pairs of sums.
    QSqlQuery q = run(dbOf(c),
                      QStringLiteral("SELECT trim(l.brs), "
                                     "SUM(CASE WHEN %1 THEN %5 ELSE 0 END), SUM(CASE WHEN %1 THEN %6 ELSE 0 END), "
                                     "SUM(CASE WHEN %1 THEN %5 ELSE 0 END), SUM(CASE WHEN %1 THEN %6 ELSE 0 END) "
                                     "%2 WHERE l.dossierid = ? AND %3 AND trim(l.brs) <> '' AND %4 AND (%1 OR %1) "
                                     "GROUP BY trim(l.brs) ORDER BY trim(l.brs)")
                          .arg(in1, kLineJoin, statusCondition(p), accountCondition, kDb, kCr),
                      {r1.from, r1.to, r1.from, r1.to, r2.from, r2.to, r2.from, r2.to, c.session->dossierId, r1.from,
                       r1.to, r2.from, r2.to});
    std::vector<AccountSums> out;
    while (q.next())
        out.push_back({q.value(0).toString(), q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toDouble(),
                       q.value(4).toDouble()});
    return out;
}

// The account descriptions of the fiscal year's chart.
QHash<QString, QString> accountNames(Call &c, int bjnr)
{
    // Keys are trimmed just like the account numbers from accountSums, otherwise padded numbers
    // would not find their description.
    QHash<QString, QString> names;
    QSqlQuery q = run(dbOf(c), QStringLiteral("SELECT trim(brs), oms FROM bjar WHERE dossierid = ? AND bjnr = ?"),
                      {c.session->dossierId, bjnr});
    while (q.next())
        names.insert(q.value(0).toString(), q.value(1).toString());
    return names;
}

// The names of the classes and groups of the results account.
QString groupName(const QString &code)
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("6"), QStringLiteral("Kosten")},
        {QStringLiteral("7"), QStringLiteral("Opbrengsten")},
        {QStringLiteral("60"), QStringLiteral("Handelsgoederen, grond- en hulpstoffen")},
        {QStringLiteral("61"), QStringLiteral("Diensten en diverse goederen")},
        {QStringLiteral("62"), QStringLiteral("Bezoldigingen en sociale lasten")},
        {QStringLiteral("63"), QStringLiteral("Afschrijvingen en waardeverminderingen")},
        {QStringLiteral("64"), QStringLiteral("Andere bedrijfskosten")},
        {QStringLiteral("65"), QStringLiteral("Financiele kosten")},
        {QStringLiteral("66"), QStringLiteral("Uitzonderlijke kosten")},
        {QStringLiteral("67"), QStringLiteral("Belastingen op het resultaat")},
        {QStringLiteral("70"), QStringLiteral("Omzet")},
        {QStringLiteral("71"), QStringLiteral("Wijziging in de voorraden")},
        {QStringLiteral("72"), QStringLiteral("Geproduceerde vaste activa")},
        {QStringLiteral("74"), QStringLiteral("Andere bedrijfsopbrengsten")},
        {QStringLiteral("75"), QStringLiteral("Financiele opbrengsten")},
        {QStringLiteral("76"), QStringLiteral("Uitzonderlijke opbrengsten")},
    };
    // A code outside the table still gets a readable caption: 69 gives "Rubriek 69".
    return names.value(code, QStringLiteral("Rubriek %1").arg(code));
}

// ---- results account and balance ----

// Costs show as debit minus credit, revenues as credit minus debit.
double shown(const QString &brs, double db, double cr)
{
    // Both kinds normally come out positive: account 700000 with debit 10 and credit 110 shows
    // 100, and account 610000 with debit 110 and credit 10 also shows 100. A negative figure means
    // the balance is on the unusual side.
    return brs.startsWith(u'7') ? cr - db : db - cr;
}

// Builds a three-level tree from the flat account sums: level 0 is the class, level 1 the
// two-digit group and level 2 the account. The level rows are only totals of the accounts below
// them.
void getResults(Call &c)
{
    const auto par = streamSelection(c, "pRRStream");
    if (!par)
        return;
    const auto sums = accountSums(c, *par, QStringLiteral("substr(trim(l.brs), 1, 1) IN ('6', '7')"));
    const auto names = accountNames(c, par->Bjnr);
    TFDMemTable t;
    t.SetName(QStringLiteral("RR"));
    t.AddField(QStringLiteral("brs"), FieldType::String, 6);
    t.AddField(QStringLiteral("sort"), FieldType::String, 6);
    t.AddField(QStringLiteral("level"), FieldType::Integer);
    t.AddField(QStringLiteral("oms"), FieldType::String, 255);
    t.AddField(QStringLiteral("saldo1"), FieldType::Float);
    t.AddField(QStringLiteral("saldo2"), FieldType::Float);
    t.AddField(QStringLiteral("visible"), FieldType::Boolean);
    t.Open();
    // Totals of each class and group, then the rows in the order of sort and level.
    struct Row {
        QString brs, oms;
        int level;
        double s1 = 0, s2 = 0;
    };
    // The map sorts by code and then by level, which puts a parent directly before its children:
    // 6, 60, 600000. Having the level in the key keeps an account whose own number is just 60
    // apart from group 60.
    std::map<std::pair<QString, int>, Row> rows;
    for (const AccountSums &a : sums) {
        const double s1 = shown(a.brs, a.db1, a.cr1), s2 = shown(a.brs, a.db2, a.cr2);
        // Each account adds to three rows. For 613200 these are 6, 61 and 613200.
        const QString codes[] = {a.brs.left(1), a.brs.left(2), a.brs};
        for (int level = 0; level < 3; ++level) {
            // The first access creates the row with zero totals; later accounts of the same class
            // or group add to it.
            Row &r = rows[{codes[level], level}];
            r.brs = codes[level];
            r.level = level;
            // An account that is missing from the year's chart shows its number as description.
            r.oms = level == 2 ? names.value(a.brs, a.brs) : groupName(codes[level]);
            r.s1 += s1;
            r.s2 += s2;
        }
    }
    for (const auto &[key, r] : rows) {
        t.Append();
        t.FieldByName(QStringLiteral("brs")).SetAsString(r.brs);
        t.FieldByName(QStringLiteral("sort")).SetAsString(r.brs);
        t.FieldByName(QStringLiteral("level")).SetAsInteger(r.level);
        t.FieldByName(QStringLiteral("oms")).SetAsString(r.oms);
        // Rounding happens once, after the adding up, so parents do not collect the rounding
        // differences of their accounts.
        t.FieldByName(QStringLiteral("saldo1")).SetAsFloat(std::round(r.s1 * 100) / 100);
        t.FieldByName(QStringLiteral("saldo2")).SetAsFloat(std::round(r.s2 * 100) / 100);
        // Class and group rows are marked visible, account rows are not.
        t.FieldByName(QStringLiteral("visible")).SetAsBoolean(r.level < 2);
        t.Post();
    }
    answerStream(c, "pRRStream", t, TFDStorageFormat::sfXML);
}

// The four result figures: per period the costs (value1, value3) and the revenues
// (value2, value4) that each figure compares.
void getResultFigures(Call &c)
{
    const auto par = streamSelection(c, "pRESStream");
    if (!par)
        return;
    const auto sums = accountSums(c, *par, QStringLiteral("substr(trim(l.brs), 1, 1) IN ('6', '7')"));
    // Gross margin: turnover against goods; added value: operating revenues against goods
    // and services; operating result: against all operating costs; net result: everything.
    const struct {
        // A four-character entry is a range of two groups, a shorter one a prefix. Groups 65 to 67
        // therefore count only in the net result, where the prefixes 6 and 7 take in the whole
        // class.
        const char *costs, *revenues;
    } figures[] = {{"60", "70"}, {"6061", "7074"}, {"6064", "7074"}, {"6", "7"}};
    // Both ends of a range are included. With "6064", account 613200 has group 61 and matches,
    // while 650000 has group 65 and does not.
    const auto within = [](const QString &brs, const char *spec) {
        const QString s = QLatin1String(spec);
        if (s.size() == 4) {
            const int group = brs.left(2).toInt();
            return group >= s.left(2).toInt() && group <= s.right(2).toInt();
        }
        return brs.startsWith(s);
    };
    TFDMemTable t;
    t.SetName(QStringLiteral("RES"));
    t.AddField(QStringLiteral("id"), FieldType::Integer);
    for (const char *v : {"value1", "value2", "value3", "value4"})
        t.AddField(QLatin1String(v), FieldType::Float);
    t.Open();
    for (int id = 1; id <= 4; ++id) {
        double v[4] = {0, 0, 0, 0};
        for (const AccountSums &a : sums) {
            // No figure has overlapping cost and revenue entries, so an account falls on one side
            // at most. Even positions hold costs and odd ones revenues; positions 0 and 1 belong
            // to the first period, 2 and 3 to the second.
            if (within(a.brs, figures[id - 1].costs)) {
                v[0] += a.db1 - a.cr1;
                v[2] += a.db2 - a.cr2;
            } else if (within(a.brs, figures[id - 1].revenues)) {
                v[1] += a.cr1 - a.db1;
                v[3] += a.cr2 - a.db2;
            }
        }
        t.Append();
        t.Fields(0).SetAsInteger(id);
        // Shifted by one because field 0 holds the id.
        for (int i = 0; i < 4; ++i)
            t.Fields(i + 1).SetAsFloat(std::round(v[i] * 100) / 100);
        t.Post();
    }
    answerStream(c, "pRESStream", t, TFDStorageFormat::sfXML);
}

void getBalance(Call &c)
{
    const auto par = streamSelection(c, "pStream");
    if (!par)
        return;
    // The condition 1 is true for every line, so all accounts take part and not just classes 6 and
    // 7.
    const auto sums = accountSums(c, *par, QStringLiteral("1"));
    const auto names = accountNames(c, par->Bjnr);
    TFDMemTable t;
    t.SetName(QStringLiteral("BAL"));
    t.AddField(QStringLiteral("brs"), FieldType::String, 6);
    t.AddField(QStringLiteral("oms"), FieldType::String, 40);
    for (const char *v : {"db1", "cr1", "db2", "cr2"})
        t.AddField(QLatin1String(v), FieldType::Float);
    t.Open();
    for (const AccountSums &a : sums) {
        t.Append();
        t.Fields(0).SetAsString(a.brs);
        // The text is cut to the 40 characters declared for the field. An account without a
        // description in the chart gets an empty one.
        t.Fields(1).SetAsString(names.value(a.brs).left(40));
        // Debit and credit stay separate totals here; nothing is netted per account.
        const double v[] = {a.db1, a.cr1, a.db2, a.cr2};
        for (int i = 0; i < 4; ++i)
            t.Fields(i + 2).SetAsFloat(std::round(v[i] * 100) / 100);
        t.Post();
    }
    answerStream(c, "pStream", t, TFDStorageFormat::sfJSON);
}

// ---- journals and bank balances ----

void getJournals(Call &c)
{
    const auto par = streamSelection(c, "pStream");
    if (!par)
        return;
    // The figures come from subqueries per journal instead of a join, so a journal without counted
    // documents stays in the list with counts of 0 and no last date.
    QSqlQuery q = run(dbOf(c),
                      QStringLiteral("SELECT d.soortdoc, d.dagb, d.oms, "
                                     "(SELECT MAX(h.bdatum) FROM doc_headers h WHERE h.dossierid = d.dossierid AND "
                                     "h.bjnr = d.bjnr AND h.dagb = d.dagb AND %1) AS dlb, "
                                     "(SELECT COUNT(*) FROM doc_headers h WHERE h.dossierid = d.dossierid AND "
                                     "h.bjnr = d.bjnr AND h.dagb = d.dagb AND %1) AS aantal, "
                                     "(SELECT COUNT(*) %2 WHERE l.dossierid = d.dossierid AND l.bjnr = d.bjnr AND "
                                     "l.dagb = d.dagb AND %1) AS lijnen "
                                     "FROM dagboeken d WHERE d.dossierid = ? AND d.bjnr = ? ORDER BY d.soortdoc, d.dagb")
                          .arg(statusCondition(*par), kLineJoin),
                      {c.session->dossierId, par->Bjnr});
    auto t = tableFrom(q, {{"soortdoc", FieldType::String, 1},
                           {"dagb", FieldType::String, 6},
                           {"oms", FieldType::String, 50},
                           {"dlb", FieldType::Date, 0},
                           {"aantal", FieldType::Integer, 0},
                           {"lijnen", FieldType::Integer, 0}});
    t->SetName(QStringLiteral("DAGB"));
    answerStream(c, "pStream", *t, TFDStorageFormat::sfXML);
}

// The balance of a financial journal's account after the year's last day: every counted
// line on it in the fiscal year, its opening entry included (earlier years are carried
// into it), in the journal's currency and in the dossier's.
void getBankBalances(Call &c)
{
    const auto par = streamSelection(c, "pStream");
    if (!par)
        return;
    double van = 0, tot = 0;
    // The year is known to exist at this point, as streamSelection has checked it. This second
    // call only fetches its bounds, which is why the result is ignored.
    fiscalYear(c, par->Bjnr, &van, &tot);
    // Lines are matched on the journal's account and not on the journal itself, so a booking on
    // that account from another journal counts too. The year's last day is bound twice, once for
    // each balance. The first balance uses the amounts as entered, the second the converted ones.
    // A journal without a currency is reported in EUR.
    QSqlQuery q = run(dbOf(c),
                      QStringLiteral("SELECT d.dagb, d.oms, "
                                     "(SELECT MAX(h.bdatum) FROM doc_headers h WHERE h.dossierid = d.dossierid AND "
                                     "h.bjnr = d.bjnr AND h.dagb = d.dagb AND %1) AS dlb, "
                                     "(SELECT ROUND(COALESCE(SUM(l.db - l.cr), 0), 2) %2 WHERE l.dossierid = d.dossierid "
                                     "AND l.bjnr = d.bjnr AND trim(l.brs) = trim(d.brs) AND h.bdatum < ? + 1 AND %1) "
                                     "AS saldo, COALESCE(NULLIF(d.munt, ''), 'EUR') AS munt, "
                                     "(SELECT ROUND(COALESCE(SUM(%3 - %4), 0), 2) %2 WHERE l.dossierid = d.dossierid "
                                     "AND l.bjnr = d.bjnr AND trim(l.brs) = trim(d.brs) AND h.bdatum < ? + 1 AND %1) "
                                     "AS saldobasis "
                                     "FROM dagboeken d WHERE d.dossierid = ? AND d.bjnr = ? AND d.soortdoc = 'F' "
                                     "ORDER BY d.dagb")
                          .arg(statusCondition(*par), kLineJoin, kDb, kCr),
                      {tot, tot, c.session->dossierId, par->Bjnr});
    auto t = tableFrom(q, {{"dagb", FieldType::String, 6},
                           {"oms", FieldType::String, 50},
                           {"dlb", FieldType::Date, 0},
                           {"saldo", FieldType::Float, 0},
                           {"munt", FieldType::String, 3},
                           {"saldobasis", FieldType::Float, 0}});
    t->SetName(QStringLiteral("BS"));
    answerStream(c, "pStream", *t, TFDStorageFormat::sfXML);
}

// The selection of a dataset method with its fiscal year checked; answers the refusal
// (without datasets) and returns null otherwise.
std::unique_ptr<TKSBDashboardPar> setsSelection(Call &c)
{
    auto par = readSelection<TKSBDashboardPar>(c);
    // A null selection is passed on as it is; the year is looked up only when there is one.
    if (par && !fiscalYear(c, par->Bjnr)) {
        refuseRead(c, kNoYear);
        return nullptr;
    }
    return par;
}

// The balance of journal BS_Dagb's account at the end of each day it was booked on,
// between BS_Van and BS_Tot (each -1: the fiscal year's first or last day); the balance
// before the first day carries over.
void getBankChart(Call &c)
{
    const auto par = setsSelection(c);
    if (!par)
        return;
    double van = 0, tot = 0;
    fiscalYear(c, par->Bjnr, &van, &tot);
    // The value -1 is replaced before flooring by the bounds of the fiscal year, so both ends are
    // real days from here on.
    const double from = par->BS_Van == -1 ? van : std::floor(par->BS_Van);
    const double to = par->BS_Tot == -1 ? tot : std::floor(par->BS_Tot);
    QSqlDatabase db = dbOf(c);
    QSqlQuery account = run(db, QStringLiteral("SELECT trim(brs) FROM dagboeken WHERE dossierid = ? AND bjnr = ? AND "
                                               "trim(dagb) = ?"),
                            {c.session->dossierId, par->Bjnr, par->BS_Dagb.trimmed()});
    const QString brs = account.next() ? account.value(0).toString() : QString();
    // Sums everything on the account before the first day, but within the same fiscal year. The
    // first day itself is excluded because the next query counts it.
    QSqlQuery opening = run(db,
                            QStringLiteral("SELECT COALESCE(SUM(%3 - %4), 0) %1 WHERE l.dossierid = ? AND "
                                           "l.bjnr = ? AND trim(l.brs) = ? AND h.bdatum < ? AND %2")
                                .arg(kLineJoin, statusCondition(*par), kDb, kCr),
                            {c.session->dossierId, par->Bjnr, brs, from});
    double balance = opening.next() ? opening.value(0).toDouble() : 0;
    // The cast drops the time, so all bookings of one day fall in one group. The ascending order
    // is essential, because the loop below keeps a running balance.
    QSqlQuery days = run(db,
                         QStringLiteral("SELECT CAST(h.bdatum AS INTEGER) AS dag, SUM(%3 - %4) %1 WHERE "
                                        "l.dossierid = ? AND l.bjnr = ? AND trim(l.brs) = ? AND h.bdatum >= ? AND "
                                        "h.bdatum < ? + 1 AND %2 GROUP BY dag ORDER BY dag")
                             .arg(kLineJoin, statusCondition(*par), kDb, kCr),
                         {c.session->dossierId, par->Bjnr, brs, from, to});
    auto t = std::make_unique<TFDMemTable>();
    t->AddField(QStringLiteral("bdatum"), FieldType::Date);
    t->AddField(QStringLiteral("es"), FieldType::Currency);
    t->Open();
    // Testing the account first gives an empty chart for an unknown journal or one without an
    // account.
    while (!brs.isEmpty() && days.next()) {
        // With an opening balance of 100, a day of +50 and a later day of -30, the rows show 150
        // and 120. Days without bookings get no row. The running value itself is not rounded, only
        // the figure shown.
        balance += days.value(1).toDouble();
        t->Append();
        t->Fields(0).SetAsDateTime(days.value(0).toDouble());
        t->Fields(1).SetAsFloat(std::round(balance * 100) / 100);
        t->Post();
    }
    answerDataSet(c, QStringLiteral("BS"), std::move(t));
}

// ---- customers and suppliers ----

// Turnover per month and per relation of the kind's sales ("K") or purchases ("L") within
// KL_Van..KL_Tot; the open items of the kind whatever their date; the top KL_Top.
void getRelations(Call &c)
{
    const auto par = setsSelection(c);
    if (!par)
        return;
    const QString kl = par->KL.trimmed().toUpper();
    if (kl != QLatin1String("K") && kl != QLatin1String("L")) {
        refuseRead(c, QStringLiteral("Ongeldige soort: enkel Klanten (K) of Leveranciers (L)."));
        return;
    }
    // The number becomes the query's LIMIT, and SQLite treats a negative limit as no limit at all,
    // so the value must be at least 1.
    if (par->KL_Top <= 0) {
        refuseRead(c, QStringLiteral("De top moet minstens 1 relatie tellen."));
        return;
    }
    QSqlDatabase db = dbOf(c);
    const int dossier = c.session->dossierId;
    // Here -1 at either end means unbounded, unlike in rangeOf, where a first day of -1 selects
    // nothing. These two days alone bound the turnover, so it can run across fiscal years.
    const DayRange r = {par->KL_Van == -1 ? 0 : std::floor(par->KL_Van),
                        par->KL_Tot == -1 ? 2958465.0 : std::floor(par->KL_Tot)};
    // A document's relation is on its relation line; the header gives the amount without VAT.
    const QString docs = QStringLiteral(
                             "FROM doc_headers h JOIN doc_lines l ON l.dossierid = h.dossierid AND l.bjnr = h.bjnr AND "
                             "l.soortdoc = h.soortdoc AND l.dagb = h.dagb AND l.volgnr = h.volgnr AND l.kl = ? AND "
                             "l.lynnr = (SELECT MIN(x.lynnr) FROM doc_lines x WHERE x.dossierid = h.dossierid AND "
                             "x.bjnr = h.bjnr AND x.soortdoc = h.soortdoc AND x.dagb = h.dagb AND x.volgnr = h.volgnr "
                             "AND x.kl = ?) WHERE h.dossierid = ? AND h.soortdoc = ? AND %1 AND h.bdatum >= ? AND "
                             "h.bdatum < ? + 1 ")
                             .arg(statusCondition(*par));
    // The order follows the question marks in the fragment above, and every query that embeds the
    // fragment must bind this list at that spot. Customers go with document kind V, suppliers with
    // A.
    const QVariantList docValues{kl, kl, dossier, kl == QLatin1String("K") ? QStringLiteral("V") : QStringLiteral("A"),
                                 r.from, r.to};
    // Documents with fc equal to C are subtracted: a total of 200 at rate 1 adds -200.
    const QString amount = QStringLiteral("(CASE WHEN h.fc = 'C' THEN -1 ELSE 1 END) * h.totaal * h.koers");
    ksb::datasnap::TFDJSONDataSets sets;
    // SQLite reads a bare number in date() as a Julian day, so the offset converts the stored day
    // count. Day 45292 becomes 2460310.5, which is 1 January 2024 and gives period 202401. Months
    // without documents have no row.
    QSqlQuery months = run(db,
                           QStringLiteral("SELECT strftime('%Y%m', date(h.bdatum + 2415018.5)) AS periode, "
                                          "ROUND(SUM(%1), 2) AS omzet %2 GROUP BY periode ORDER BY periode")
                               .arg(amount, docs),
                           docValues);
    sets.Add(QStringLiteral("OMZET"), tableFrom(months, {{"periode", FieldType::String, 6}, {"omzet", FieldType::Currency, 0}}));

    ensureMatchingStore(db);
    // The alias x comes from kClosedItemJoin; a line for which it finds nothing counts as open.
    // Lines with equal debit and credit are left out. The amount is debit minus credit for both
    // kinds, so what is owed to a supplier comes out negative.
    QSqlQuery open = run(db,
                         QStringLiteral("SELECT h.vdatum, ROUND(%4 - %5, 2) AS bedrag %1 %2 WHERE "
                                        "l.dossierid = ? AND l.kl = ? AND x.afpcode IS NULL AND %3 AND %4 <> %5 "
                                        "ORDER BY h.vdatum")
                             .arg(kLineJoin, QLatin1String(kClosedItemJoin), statusCondition(*par), kDb, kCr),
                         {dossier, kl});
    sets.Add(QStringLiteral("SALDO"), tableFrom(open, {{"vdatum", FieldType::Date, 0}, {"bedrag", FieldType::Currency, 0}}));

    // The totals per relation are made first and the address is added by a left join, so a
    // relation without an address record stays in the list with empty texts. Sorting on the number
    // after the turnover makes the cut at the limit predictable when amounts are equal.
    QSqlQuery top = run(db,
                        QStringLiteral("SELECT t.klnr, COALESCE(a.naam1, '') AS naam1, COALESCE(a.gem, '') AS gem, "
                                       "COALESCE(a.btwnr, '') AS btwnr, t.omzet FROM (SELECT l.klnr AS klnr, "
                                       "ROUND(SUM(%1), 2) AS omzet %2 GROUP BY l.klnr) t LEFT JOIN dosadr a ON "
                                       "a.dossierid = ? AND a.kl = ? AND a.klnr = t.klnr "
                                       "ORDER BY t.omzet DESC, t.klnr LIMIT ?")
                            .arg(amount, docs),
                        docValues + QVariantList{dossier, kl, par->KL_Top});
    sets.Add(QStringLiteral("TOP"), tableFrom(top, {{"klnr", FieldType::String, 10},
                                                     {"naam1", FieldType::String, 40},
                                                     {"gem", FieldType::String, 30},
                                                     {"btwnr", FieldType::String, 20},
                                                     {"omzet", FieldType::Currency, 0}}));
    answerDataSets(c, sets);
}

// ---- report jobs of customers and suppliers ----

bool isDay(double v)
{
    // The finite test rejects infinities and NaN. The upper bound equals the day used elsewhere
    // for an open end.
    return v == -1 || (std::isfinite(v) && v >= 0 && v <= 2958465.0);
}

// A range a report takes: both ends -1 or a day, the first not after the last.
QString rangeRefusal(double from, double to)
{
    if (!isDay(from) || !isDay(to))
        return QStringLiteral("FOUT : Ongeldige datum.");
    // Whole days are compared, so 45292.9 to 45292.1 is accepted as a range of one day. An end of
    // -1 is open and cannot conflict with the other one.
    if (from != -1 && to != -1 && std::floor(from) > std::floor(to))
        return QStringLiteral("FOUT : De begindatum ligt na de einddatum.");
    return QString();
}

QString kindRefusal(const QString &kl)
{
    const QString k = kl.trimmed().toUpper();
    return k == QLatin1String("K") || k == QLatin1String("L")
               ? QString()
               : QStringLiteral("FOUT : Kies Klanten (K) of Leveranciers (L).");
}

// Returns the text of the refusal, or an empty string when the job may go on.
QString checkRelationReport(Call &, const TRPars &pars)
{
    // Jobs outside this range of report numbers or of another module are not judged here and pass
    // unchanged.
    if (pars.RNr < 1100 || pars.RNr > 1108 || pars.RModule.trimmed().compare(QLatin1String("KSB"), Qt::CaseInsensitive) != 0)
        return QString();
    if (pars.RType < 0 || pars.RType > 2)
        return QStringLiteral("FOUT : Ongeldig resultaatformaat.");
    // The concrete parameter type decides which checks apply, and the first matching cast ends the
    // search. This type is handled before the cast to TAfdrukKLPars, so it does not need to be
    // one.
    if (const auto *top = dynamic_cast<const TAfdrukTOPKLPars *>(&pars)) {
        if (top->Top <= 0)
            return QStringLiteral("FOUT : De top moet minstens 1 relatie tellen.");
        if (const QString k = kindRefusal(top->KL); !k.isEmpty())
            return k;
        return rangeRefusal(top->VanDatum, top->TotDatum);
    }
    const auto *kl = dynamic_cast<const TAfdrukKLPars *>(&pars);
    if (!kl)
        return QStringLiteral("FOUT : Geen parameters voor het rapport.");
    // Applies to all remaining parameter types, ahead of their own checks; -1 is accepted as well.
    if (!isDay(kl->BerDatum))
        return QStringLiteral("FOUT : Ongeldige datum.");
    if (const auto *p = dynamic_cast<const TAfdrukHTKLPars *>(&pars))
        return rangeRefusal(p->VanDatum, p->TotDatum);
    if (const auto *p = dynamic_cast<const TAfdrukOMZETKLPars *>(&pars))
        return rangeRefusal(p->VanDatum, p->TotDatum);
    if (const auto *p = dynamic_cast<const TAfdrukOVKL2Pars *>(&pars))
        return rangeRefusal(p->VanDocDatum, p->TotDocDatum);
    if (const auto *p = dynamic_cast<const TAfdrukOVOPars *>(&pars)) {
        if (const QString k = kindRefusal(p->KL); !k.isEmpty())
            return k;
        return rangeRefusal(p->VanDocDatum, p->TotDocDatum);
    }
    if (const auto *p = dynamic_cast<const TAfdrukOMZET2KLPars *>(&pars)) {
        const int n = p->PeriodeList->Count();
        if (n == 0)
            return QStringLiteral("FOUT : Geen periodes gekozen.");
        // The limit holds only for result type 0: 13 periods are refused there but allowed for
        // types 1 and 2.
        if (pars.RType == 0 && n > 12)
            return QStringLiteral("Maximum 12 Periodes bij PDF !");
        for (int i = 0; i < n; ++i) {
            // An empty entry in the list is refused like a bad date, which also keeps the date
            // tests from reading through a null pointer.
            const TPeriode *per = (*p->PeriodeList)[i];
            if (!per || !isDay(per->BeginDat) || !isDay(per->EindDat))
                return QStringLiteral("FOUT : Ongeldige datum.");
        }
    }
    return QString();
}

// ---- demo data ----

// Asset groups with subgroups and one inactive group.
void seedDemo(QSqlDatabase db)
{
    QSqlQuery any = run(db, QStringLiteral("SELECT COUNT(*) FROM afsgroepen"));
    // A single existing row is enough to skip the seeding, so a restart neither duplicates the
    // groups nor touches data already present.
    if (!any.next() || any.value(0).toInt() > 0)
        return;
    const struct {
        // In the rows below, niv2 "xxxxxx" marks the group itself, while any other value is a
        // subgroup under the same niv1.
        const char *niv1, *niv2, *oms, *actief;
    } groups[] = {
        {"2200", "xxxxxx", "Terreinen en gebouwen", "J"}, {"2200", "2210", "Gebouwen", "J"},
        {"2200", "2220", "Terreinen", "J"},               {"2400", "xxxxxx", "Meubilair en rollend materieel", "J"},
        {"2400", "2410", "Kantoormeubilair", "J"},       {"2400", "2420", "Informaticamateriaal", "J"},
        {"2400", "2430", "Rollend materieel", "J"},      {"2500", "xxxxxx", "Leasing", "N"},
    };
    // One transaction covers all 16 rows, eight for each of the two dossiers.
    db.transaction();
    for (int dossier : {1, 2})
        for (const auto &g : groups)
            run(db, QStringLiteral("INSERT INTO afsgroepen (dossierid, niv1, niv2, oms, isactief) VALUES (?, ?, ?, ?, ?)"),
                {dossier, QLatin1String(g.niv1), QLatin1String(g.niv2), QString::fromUtf8(g.oms),
                 QLatin1String(g.actief)});
    db.commit();
}

} // namespace

void installDashboard(StandinServer &server)
{
    QSqlDatabase db = server.storage().db();
    // The periods of the dossier that its fiscal years keep (B_Periodes_*).
    registerKnownTables({{QStringLiteral("KSBperiodes"), QStringLiteral("periodes"),
                          {QStringLiteral("dossierid"), QStringLiteral("nr"), QStringLiteral("bj"), QStringLiteral("oms"),
                           QStringLiteral("van"), QStringLiteral("tot"), QStringLiteral("islocked")},
                          QStringLiteral("dossierid")}});
    if (server.options().demo)
        seedDemo(db);
    addJobCheck(server, checkRelationReport);
    server.addHandler(QStringLiteral("B_DASHBOARD_GetRR"), getResults);
    server.addHandler(QStringLiteral("B_DASHBOARD_GetRRRes"), getResultFigures);
    server.addHandler(QStringLiteral("B_DASHBOARD_GetBalans"), getBalance);
    server.addHandler(QStringLiteral("B_DASHBOARD_GetD"), getJournals);
    server.addHandler(QStringLiteral("B_DASHBOARD_GetBS"), getBankBalances);
    server.addHandler(QStringLiteral("B_DASHBOARD_GetBSDagb"), getBankChart);
    server.addHandler(QStringLiteral("B_DASHBOARD_GetKL"), getRelations);
}

} // namespace ksb::standin
