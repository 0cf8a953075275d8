/*
 * Keeps the chart of accounts of a dossier per fiscal year, with the units of an account, and
 * answers the calls that search, change, import and total it. installLedger() makes the tables,
 * seeds demo data when asked and ties the call names to the handlers. A change to an account or
 * unit first gets its year from writableYear(), then checks its input, stores and answers with a
 * result record. Both balance reads pick accounts through searchCondition() and sum journal lines
 * joined to their document headers. kAccountFields sets the column order on which storing and
 * copying an account lean.
 */
#include "Ledger.h"

#include "Answers.h"
#include "DossierSettings.h"
#include "OpenItems.h"

#include "StandinServer.h"
#include "TableRead.h"

#include "BASE500Objects.h"
#include "DateTime.h"
#include "KSB500Objects.h"
#include "MemTable.h"
#include "TFDJSONDataSets.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QBuffer>
#include <QSqlRecord>

#include <map>

#include <cmath>

namespace ksb::standin {

namespace {

using ksb::memtable::FieldType;

// The account fields in the order of the account list, with their stored kind.
struct AccountField {
    const char *name;
    FieldType type;
    // Length of a text field, 0 for the numeric kinds. It shapes the answer table of
    // getAccounts(); the store itself has plain TEXT columns without a limit.
    int size;
};
// The order is a contract: accountValues() lists its values in the same order, and `brs` has to
// stay first because storeAccount() and copyAccount() cut off the first column to get the rest. A
// field added here also needs its value added there; createTables() then makes the column at the
// next start.
const AccountField kAccountFields[] = {
    {"brs", FieldType::String, 6},        {"groep", FieldType::Integer, 0},   {"islocked", FieldType::String, 1},
    {"oms", FieldType::String, 40},       {"btwca", FieldType::String, 10},   {"btwcv", FieldType::String, 10},
    {"btwcf", FieldType::String, 10},     {"btwcd", FieldType::String, 10},   {"ca", FieldType::String, 1},
    {"cv", FieldType::String, 1},         {"cf", FieldType::String, 1},       {"cd", FieldType::String, 1},
    {"zoek", FieldType::String, 20},      {"aftrekp", FieldType::Float, 0},   {"btwt", FieldType::Integer, 0},
    {"hoev", FieldType::String, 1},       {"anal", FieldType::String, 1},     {"f28150", FieldType::String, 1},
    {"afpunt", FieldType::String, 1},     {"soort", FieldType::Integer, 0},   {"oms2", FieldType::String, 40},
    {"oms3", FieldType::String, 40},      {"oms4", FieldType::String, 40},    {"fpprive", FieldType::Float, 0},
    {"fbprive", FieldType::Float, 0},     {"fpverworpen", FieldType::Float, 0}, {"fbverworpen", FieldType::Float, 0},
    {"fbmanueel", FieldType::Float, 0},
};

// The centralisation rows a fiscal year cannot be booked in without.
const int kRequiredCentralisation[] = {1, 21, 41, 42, 43, 44, 45, 46, 47, 48, 49, 61, 62, 63, 64, 65, 66, 71, 72, 76};

QSqlQuery run(QSqlDatabase db, const QString &sql, const QVariantList &values = {})
{
    return runBound(db, sql, values, "ledger");
}

QStringList accountColumns()
{
    QStringList names;
    for (const auto &f : kAccountFields)
        names << QLatin1String(f.name);
    return names;
}

bool isAccountNumber(const QString &brs)
{
    // The length test comes first, so an empty number is refused too. The fixed length is also
    // what lets searchCondition() compare numbers as text.
    if (brs.size() != 6)
        return false;
    for (QChar ch : brs)
        if (!ch.isDigit())
            return false;
    return true;
}

void createTables(QSqlDatabase db)
{
    run(db, QStringLiteral("CREATE TABLE IF NOT EXISTS bjar (dossierid INTEGER NOT NULL, bjnr INTEGER NOT NULL, "
                           "brs TEXT NOT NULL, oms TEXT NOT NULL DEFAULT '')"));
    // A data file of before the full account store gets the other fields.
    QStringList have;
    QSqlQuery info = run(db, QStringLiteral("SELECT name FROM pragma_table_info('bjar')"));
    while (info.next())
        have << info.value(0).toString().toLower();
    // A new bjar starts with just the key and the description, so this loop adds the other fields
    // for a new data file as well as for an old one. The names in kAccountFields are in lower
    // case, as those in `have` are.
    for (const auto &f : kAccountFields) {
        const QString name = QLatin1String(f.name);
        if (have.contains(name))
            continue;
        // SQLite takes a NOT NULL column in ALTER TABLE only with a default that is not null; that
        // default also fills the rows already there.
        const QString type = f.type == FieldType::String ? QStringLiteral("TEXT NOT NULL DEFAULT ''")
                             : f.type == FieldType::Float ? QStringLiteral("REAL NOT NULL DEFAULT 0")
                                                          : QStringLiteral("INTEGER NOT NULL DEFAULT 0");
        run(db, QStringLiteral("ALTER TABLE bjar ADD COLUMN %1 %2").arg(name, type));
    }
    run(db, QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS bjar_key ON bjar (dossierid, bjnr, brs)"));
    run(db, QStringLiteral("CREATE TABLE IF NOT EXISTS bjhoev (dossierid INTEGER NOT NULL, bjnr INTEGER NOT NULL, "
                           "brs TEXT NOT NULL, hoev TEXT NOT NULL, dformaat TEXT NOT NULL DEFAULT '', "
                           "PRIMARY KEY (dossierid, bjnr, brs, hoev))"));
    // There is no key here: each sync adds a row, so the table works as a log.
    run(db, QStringLiteral("CREATE TABLE IF NOT EXISTS silverfin_syncs (klantid INTEGER NOT NULL, dossierid INTEGER "
                           "NOT NULL, bjnr INTEGER NOT NULL, gebruiker TEXT NOT NULL, ts REAL NOT NULL)"));
}

// The open fiscal year of the session; answers the call's result and gives 0 without one.
int openYear(Call &c)
{
    if (!needsDossier(c))
        return 0;
    // A session can have a dossier without a year; a fiscal year of 0 or less counts as not
    // opened.
    if (c.session->fiscalYear <= 0) {
        c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Er is geen boekjaar geopend.")));
        return 0;
    }
    return c.session->fiscalYear;
}

// The open year of a write, after the rights check and refused when closed; 0 when the
// call was answered.
int writableYear(Call &c)
{
    int nr = 0;
    return writableFiscalYear(c, 0, nr) ? nr : 0;
}

bool accountExists(Call &c, int bjnr, const QString &brs)
{
    // The number is compared as it stands, so callers trim it first. The same number in another
    // year of the dossier is another account.
    QSqlQuery q = run(c.server.storage().db(),
                      QStringLiteral("SELECT 1 FROM bjar WHERE dossierid = ? AND bjnr = ? AND brs = ?"),
                      {c.session->dossierId, bjnr, brs});
    return q.next();
}

QVariantList accountValues(const TAr &a)
{
    // Same order and count as kAccountFields, since the values are bound by position. The
    // descriptions are cut at 40 characters and the search word at 20, the sizes given there;
    // apart from the trimmed number, the other texts go through as received.
    return {a.Brs.trimmed(), a.Groep,      a.Islocked,    a.Oms.left(40),   a.BtwCa,      a.BtwCv,   a.BtwCf,
            a.BtwCd,         a.Ca,         a.Cv,          a.Cf,             a.Cd,         a.Zoek.left(20), a.AftrekP,
            a.Btwt,          a.Hoev,       a.Anal,        a.F28150,         a.AfPunt,     a.Soort,   a.Oms2.left(40),
            a.Oms3.left(40), a.Oms4.left(40), a.FPPrive,  a.FBPrive,        a.FPVerworpen, a.FBVerworpen, a.FBManueel};
}

// Null texts bind as NULL; the store keeps empty texts.
QVariantList withoutNulls(QVariantList values)
{
    // The text columns are NOT NULL, and their default does not help when a statement names the
    // column and binds NULL to it, so a null text would make the INSERT or UPDATE fail. Numbers
    // pass unchanged.
    for (QVariant &v : values)
        if (v.typeId() == QMetaType::QString && v.toString().isNull())
            v = QStringLiteral("");
    return values;
}

void storeAccount(Call &c, bool insert)
{
    // Insert and update share these checks and differ in one: insert wants the number free, update
    // wants it taken. Each refusal returns before the first write, so a refused record leaves the
    // chart as it was.
    const int bjnr = writableYear(c);
    if (bjnr <= 0)
        return;
    const auto record = c.inRecord(0);
    // `record` has to live as long as `ar` is used, as the pointer looks into it. The cast gives
    // null for a record of another type as well as for none, and both get the same refusal.
    const auto *ar = dynamic_cast<const TAr *>(record.get());
    if (!ar) {
        c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Geen rekening ontvangen.")));
        return;
    }
    const QString brs = ar->Brs.trimmed();
    if (!isAccountNumber(brs)) {
        c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Het rekeningnummer moet uit 6 cijfers bestaan.")));
        return;
    }
    if (ar->Oms.trimmed().isEmpty()) {
        c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Geen omschrijving ingevuld.")));
        return;
    }
    const bool exists = accountExists(c, bjnr, brs);
    if (insert && exists) {
        c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Rekening %1 bestaat al.").arg(brs)));
        return;
    }
    if (!insert && !exists) {
        c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Rekening %1 bestaat niet.").arg(brs)));
        return;
    }
    QSqlDatabase db = c.server.storage().db();
    const QStringList columns = accountColumns();
    QVariantList values = withoutNulls(accountValues(*ar));
    if (insert) {
        // One marker per account column after the two for dossier and year: the 28 fields of
        // kAccountFields make 30 markers for 30 bound values.
        run(db,
            QStringLiteral("INSERT INTO bjar (dossierid, bjnr, %1) VALUES (?, ?%2)")
                .arg(columns.join(QStringLiteral(", ")), QStringLiteral(", ?").repeated(columns.size())),
            QVariantList{c.session->dossierId, bjnr} + values);
    } else {
        // The number is the key and is not changed by an update. It is dropped from the columns
        // and from the values alike; doing one without the other would shift the values into the
        // wrong columns.
        QStringList sets;
        for (const QString &col : columns.mid(1))
            sets << col + QStringLiteral(" = ?");
        values.removeFirst();
        // The markers of SET stand before those of WHERE, so the key is bound last.
        run(db, QStringLiteral("UPDATE bjar SET %1 WHERE dossierid = ? AND bjnr = ? AND brs = ?").arg(sets.join(", ")),
            values + QVariantList{c.session->dossierId, bjnr, brs});
    }
    c.setRecord(c.resultOrdinal(), *okResult());
}

void copyAccount(Call &c)
{
    const int bjnr = writableYear(c);
    if (bjnr <= 0)
        return;
    // The copy stays within the open year. The new number is checked for its form, the old one
    // just for being there.
    const QString from = c.inString(0).trimmed();
    const QString to = c.inString(1).trimmed();
    if (!isAccountNumber(to)) {
        c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Het rekeningnummer moet uit 6 cijfers bestaan.")));
        return;
    }
    if (!accountExists(c, bjnr, from)) {
        c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Rekening %1 bestaat niet.").arg(from)));
        return;
    }
    if (accountExists(c, bjnr, to)) {
        c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Rekening %1 bestaat al.").arg(to)));
        return;
    }
    const QStringList rest = accountColumns().mid(1);
    // `copied` is the SELECT side of the same column list: a column copies itself, except the
    // description, whose place takes a marker for the new text. Because both lists come from
    // accountColumns(), a field added to kAccountFields is copied without a change here.
    QStringList copied = rest;
    copied.replace(copied.indexOf(QStringLiteral("oms")), QStringLiteral("?"));
    // The markers are filled in order of appearance: new number, new description, then dossier,
    // year and number of the row to copy. The units in bjhoev are not part of this copy.
    run(c.server.storage().db(),
        QStringLiteral("INSERT INTO bjar (dossierid, bjnr, brs, %1) SELECT dossierid, bjnr, ?, %2 FROM bjar "
                       "WHERE dossierid = ? AND bjnr = ? AND brs = ?")
            .arg(rest.join(QStringLiteral(", ")), copied.join(QStringLiteral(", "))),
        {to, c.inString(2).left(40), c.session->dossierId, bjnr, from});
    c.setRecord(c.resultOrdinal(), *okResult());
}

// Why an account may not go: it has journal lines or is a centralisation account.
QString deletionBlocker(Call &c, int bjnr, const QString &brs)
{
    QSqlDatabase db = c.server.storage().db();
    QSqlQuery lines(db); // no journal lines table: nothing booked
    // Bookings are counted over the whole dossier, not just the given year, so an account booked
    // on in another year stays too. The query is run by hand and its failure is tolerated.
    lines.prepare(QStringLiteral("SELECT COUNT(*) FROM doc_lines WHERE dossierid = ? AND trim(brs) = ?"));
    lines.addBindValue(c.session->dossierId);
    lines.addBindValue(brs);
    if (lines.exec() && lines.next() && lines.value(0).toInt() > 0)
        return QStringLiteral("Er zijn boekingen op rekening %1.").arg(brs);
    // Centralisation rows are looked up in the given year, and those numbered below 100 count
    // here. When several rows name the account, the ORDER BY makes the lowest number the one
    // reported.
    QSqlQuery cent = run(db, QStringLiteral("SELECT nr FROM bjpm1 WHERE dossierid = ? AND bjnr = ? AND trim(par1) = ? "
                                            "AND nr < 100 ORDER BY nr"),
                         {c.session->dossierId, bjnr, brs});
    if (cent.next())
        return QStringLiteral("Rekening %1 is centralisatierekening %2.").arg(brs).arg(cent.value(0).toInt());
    return QString();
}

void deleteAccount(Call &c)
{
    const int bjnr = writableYear(c);
    if (bjnr <= 0)
        return;
    const QString brs = c.inString(0).trimmed();
    if (!accountExists(c, bjnr, brs)) {
        c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Rekening %1 bestaat niet.").arg(brs)));
        return;
    }
    auto r = okResult();
    const QString blocker = deletionBlocker(c, bjnr, brs);
    if (!blocker.isEmpty()) {
        // A blocked account is answered with a result whose xErr is 1 and whose ExtMss has the
        // reason, not through failure() as an unknown number is.
        r->xErr = 1;
        r->ExtMss = blocker;
    } else {
        QSqlDatabase db = c.server.storage().db();
        // The units go with their account; left behind, they would turn up again under a new
        // account with the same number.
        run(db, QStringLiteral("DELETE FROM bjhoev WHERE dossierid = ? AND bjnr = ? AND brs = ?"),
            {c.session->dossierId, bjnr, brs});
        run(db, QStringLiteral("DELETE FROM bjar WHERE dossierid = ? AND bjnr = ? AND brs = ?"),
            {c.session->dossierId, bjnr, brs});
    }
    c.setRecord(c.resultOrdinal(), *r);
}

// B_AR_Import(pDeleteAllFirst, pList): accounts of six digits added to the open year's
// chart, those it has already left as they are; or, first, the chart emptied of every
// account that nothing uses. The whole list or nothing: one wrong number refuses it, and
// so does an empty list (above all with the chart to be emptied first).
void importAccounts(Call &c)
{
    const int bjnr = writableYear(c);
    if (bjnr <= 0)
        return;
    QSqlDatabase db = c.server.storage().db();
    const bool deleteFirst = c.inBool(0);
    const auto record = c.inRecord(1);
    const auto *list = dynamic_cast<const ksb::datasnap::TObjectList<TAr> *>(record.get());
    // A list that is absent or of another type counts as an empty one. The text can say that
    // nothing was removed, because the deletes come further down.
    if (!list || list->Count() == 0) {
        c.setRecord(c.resultOrdinal(), *failure(deleteFirst ? QStringLiteral("Geen rekeningen ontvangen, er werd niets "
                                                                             "verwijderd.")
                                                            : QStringLiteral("Geen rekeningen ontvangen.")));
        return;
    }
    // The full list is checked before anything is written, and the wrong numbers are gathered so
    // that one answer names them together. An entry that is null shows as an empty name.
    QStringList wrong;
    for (int i = 0; i < list->Count(); ++i)
        if (!(*list)[i] || !isAccountNumber((*list)[i]->Brs.trimmed()))
            wrong << ((*list)[i] ? (*list)[i]->Brs.trimmed() : QString());
    if (!wrong.isEmpty()) {
        c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Ongeldige rekeningnummers (niets ingelezen) : %1")
                                                    .arg(wrong.join(QStringLiteral(", ")))));
        return;
    }
    auto r = okResult();
    if (deleteFirst) {
        QSqlQuery all = run(db, QStringLiteral("SELECT brs FROM bjar WHERE dossierid = ? AND bjnr = ?"),
                            {c.session->dossierId, bjnr});
        QStringList kept;
        // Emptying goes account by account, because deletionBlocker() has to judge each one. What
        // it holds back keeps its units and is named in ExtMss, while the import itself goes on.
        while (all.next()) {
            const QString brs = all.value(0).toString().trimmed();
            if (deletionBlocker(c, bjnr, brs).isEmpty()) {
                run(db, QStringLiteral("DELETE FROM bjhoev WHERE dossierid = ? AND bjnr = ? AND brs = ?"),
                    {c.session->dossierId, bjnr, brs});
                run(db, QStringLiteral("DELETE FROM bjar WHERE dossierid = ? AND bjnr = ? AND brs = ?"),
                    {c.session->dossierId, bjnr, brs});
            } else {
                kept << brs;
            }
        }
        if (!kept.isEmpty())
            r->ExtMss = QStringLiteral("Rekeningen in gebruik behouden : %1").arg(kept.join(QStringLiteral(", ")));
    }
    const QStringList columns = accountColumns();
    for (int i = 0; i < list->Count(); ++i) {
        const TAr &a = *(*list)[i];
        // Counts as a warning and changes nothing. This covers accounts kept above and also a
        // number that is in the list twice: with 600000 given twice on a chart without it, the
        // first is stored (xGood 1) and the second finds it there (xWarn 1).
        if (accountExists(c, bjnr, a.Brs.trimmed())) {
            ++r->xWarn;
            continue;
        }
        run(db,
            QStringLiteral("INSERT INTO bjar (dossierid, bjnr, %1) VALUES (?, ?%2)")
                .arg(columns.join(QStringLiteral(", ")), QStringLiteral(", ?").repeated(columns.size())),
            QVariantList{c.session->dossierId, bjnr} + withoutNulls(accountValues(a)));
        ++r->xGood;
    }
    c.setRecord(c.resultOrdinal(), *r);
}

// The condition of a search mode on the pattern; binds go to `values`.
QString searchCondition(int mode, const QString &pattern, QVariantList &values)
{
    // Modes 1, 2 and 3 look in the number, the description and the search word, 4 takes a range,
    // and other values try number or description. The condition expects bjar under the alias `a`.
    // Binds are appended, so `values` must already hold those of the markers that come earlier in
    // the caller's statement.
    switch (mode) {
    case 1:
        values << pattern;
        return QStringLiteral("a.brs LIKE ?");
    case 2:
        values << pattern;
        return QStringLiteral("a.oms LIKE ?");
    case 3:
        values << pattern;
        return QStringLiteral("a.zoek LIKE ?");
    case 4: {
        // "van-tot": the accounts from the first number to the second; one number is the start.
        QString text = pattern;
        // Wildcards mean nothing in a range and are removed. "400000-499999%" gives 400000 to
        // 499999, and "600000" alone gives 600000 to 999999. Comparing as text works because
        // account numbers have a fixed six digits.
        text.remove(QLatin1Char('%'));
        const QString from = text.section(QLatin1Char('-'), 0, 0).trimmed();
        const QString to = text.contains(QLatin1Char('-')) ? text.section(QLatin1Char('-'), 1).trimmed() : QString();
        values << from << (to.isEmpty() ? QStringLiteral("999999") : to);
        return QStringLiteral("a.brs BETWEEN ? AND ?");
    }
    default:
        values << pattern << pattern;
        return QStringLiteral("(a.brs LIKE ? OR a.oms LIKE ?)");
    }
}

} // namespace

QSqlQuery selectAccounts(QSqlDatabase db, int dossierId, const AccountSelection &s)
{
    const QString pattern = s.pattern.trimmed().isEmpty() ? QStringLiteral("%") : s.pattern;
    // The order follows the markers in the finished statement: the two dates stand in the balance
    // subquery, ahead of the dossier and year in its WHERE. searchCondition() adds the pattern
    // next, and the single account and the page come last.
    QVariantList values{s.van, s.tot, dossierId, s.bjnr};
    QString where = QStringLiteral("a.dossierid = ? AND a.bjnr = ? AND ") + searchCondition(s.mode, pattern, values);
    if (!s.withLocked)
        where += QStringLiteral(" AND a.islocked <> 'J'");
    static const char *const orders[] = {"brs", "oms COLLATE NOCASE, brs", "saldo DESC, brs", "saldo ASC, brs"};
    // The balance is worked out in an inner SELECT so that the outer one can filter and sort on
    // `saldo`. It sums debit minus credit of the lines dated from van to tot, both included, and
    // COALESCE turns an account without lines into 0. With definitiveOnly a document needs status
    // 2 or higher, else 1 or higher.
    QString sql = QStringLiteral(
                      "SELECT * FROM (SELECT a.*, COALESCE((SELECT SUM((%2) - (%3)) FROM doc_lines l JOIN doc_headers h "
                      "ON h.dossierid = l.dossierid AND h.bjnr = l.bjnr AND h.soortdoc = l.soortdoc AND h.dagb = l.dagb "
                      "AND h.volgnr = l.volgnr WHERE l.dossierid = a.dossierid AND l.bjnr = a.bjnr AND trim(l.brs) = "
                      "a.brs AND h.status >= %4 AND l.datum BETWEEN ? AND ?), 0) AS saldo FROM bjar a WHERE %1) ")
                      .arg(where, QLatin1String(kDbBasis), QLatin1String(kCrBasis))
                      .arg(s.definitiveOnly ? 2 : 1);
    if (!s.brs.trimmed().isEmpty()) {
        sql += QStringLiteral("WHERE brs = ? ");
        values << s.brs.trimmed();
    }
    // Rounded to cents, so a rest such as 0.0000001 from adding floating point numbers does not
    // count as a balance. The condition opens with WHERE or AND depending on whether the account
    // filter above has already opened one.
    if (s.onlyWithBalance)
        sql += QLatin1String(s.brs.trimmed().isEmpty() ? "WHERE " : "AND ") + QStringLiteral("round(saldo, 2) <> 0 ");
    // A sort outside 0 to 3 falls back to the account number. The other orders end on brs too,
    // which puts rows with equal names or balances in a fixed order, so that one page follows on
    // from the other.
    sql += QStringLiteral("ORDER BY ") + QLatin1String(orders[s.sort >= 0 && s.sort < 4 ? s.sort : 0]);
    // from and to count rows from 1 and are both included: 21 to 40 becomes LIMIT 20 OFFSET 20.
    // When from is 0 or less, or to lies before it, the rows come without paging.
    if (s.from > 0 && s.to >= s.from) {
        sql += QStringLiteral(" LIMIT ? OFFSET ?");
        values << (s.to - s.from + 1) << (s.from - 1);
    }
    return run(db, sql, values);
}

namespace {

// B_AR_Get(pSel, pSelOp, pSort, pOokIsLocked, pShowWP, pShowBJ, pAlleenSaldo, pFrom, pTo).
// The balance sums the lines of booked documents (provisionally or definitively); the
// active period is the one the session set (B_PAR_Werkdatum), else the calendar month of
// today.
void getAccounts(Call &c)
{
    const int bjnr = openYear(c);
    if (bjnr <= 0) {
        refuseRead(c, QStringLiteral("Er is geen boekjaar geopend."));
        return;
    }
    AccountSelection sel;
    sel.bjnr = bjnr;
    sel.pattern = c.inString(0);
    sel.mode = c.inInt(1);
    sel.sort = c.inInt(2);
    sel.withLocked = c.inBool(3);
    const bool periodBalance = c.inBool(4);
    sel.onlyWithBalance = c.inBool(6);
    sel.from = c.inInt(7);
    sel.to = c.inInt(8);
    // Unless the period balance is asked, van and tot stay as AccountSelection sets them.
    if (periodBalance) {
        if (const auto period = sessionWorkPeriod(c.server.storage().db(), *c.session)) {
            sel.van = period->van;
            sel.tot = period->tot;
        } else {
            const QDate today = QDate::currentDate();
            sel.van = ksb::rtl::dateToDateTime(QDate(today.year(), today.month(), 1));
            // The last day comes from daysInMonth(), so in February 2024 the period runs from the
            // 1st to the 29th.
            sel.tot = ksb::rtl::dateToDateTime(QDate(today.year(), today.month(), today.daysInMonth()));
        }
    }
    // When both balances are asked the period one wins, as its dates are already in `sel`. With
    // neither, the column is answered as 0, though the filter and the sort still work on the
    // computed balance.
    const bool showBalance = periodBalance || c.inBool(5);
    QSqlQuery q = selectAccounts(c.server.storage().db(), c.session->dossierId, sel);

    auto t = std::make_unique<ksb::memtable::TFDMemTable>();
    for (const auto &f : kAccountFields)
        t->AddField(QLatin1String(f.name), f.type, f.size);
    t->AddField(QStringLiteral("Saldo"), FieldType::Float, 0);
    t->Open();
    while (q.next()) {
        t->Append();
        // Fields are matched by name, so it does not matter in which order bjar got its columns
        // through ALTER TABLE.
        for (const auto &f : kAccountFields)
            t->FieldByName(QLatin1String(f.name)).SetAsVariant(q.value(QLatin1String(f.name)));
        t->FieldByName(QStringLiteral("Saldo")).SetAsFloat(showBalance ? q.value(QStringLiteral("saldo")).toDouble() : 0);
        t->Post();
    }
    answerDataSet(c, QStringLiteral("QRY"), std::move(t));
}

// B_AR_GetSaldo(pBrs, pSel, pPlankode, pARek, pSelOp, pFrom, pTo, pGroup, pTekenOmkeren,
// out pStream): debit, credit and balance per month ("M") or calendar year ("Y", month 0)
// of the lines of booked documents (provisional and definitive) dated within pFrom..pTo
// (-1 open), on pBrs or, when it is empty, on every account of the search pSel with mode
// pSelOp; with a plan, the analytic rows of that plan (and account) on those accounts.
// pTekenOmkeren "J" turns the balance round (credit minus debit), as a result account is read.
void accountBalances(Call &c)
{
    // The year serves to pick the chart for a search. The lines summed below are bounded by
    // dossier and dates, not by year, so one answer may run over several fiscal years.
    const int bjnr = openYear(c);
    if (bjnr <= 0) {
        c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Er is geen boekjaar geopend.")));
        return;
    }
    QVariantList values{c.session->dossierId};
    QString accounts;
    if (!c.inString(0).trimmed().isEmpty()) {
        accounts = QStringLiteral("l.brs = ?");
        values << c.inString(0).trimmed();
    } else {
        const QString pattern = c.inString(1).trimmed().isEmpty() ? QStringLiteral("%") : c.inString(1);
        // A list of its own, as searchCondition() appends its binds behind the dossier and year of
        // this subquery; together they then follow the dossier already in `values`.
        QVariantList search{c.session->dossierId, bjnr};
        accounts = QStringLiteral("l.brs IN (SELECT a.brs FROM bjar a WHERE a.dossierid = ? AND a.bjnr = ? AND %1)")
                       .arg(searchCondition(c.inInt(4), pattern, search));
        values += search;
    }
    const QString plan = c.inString(2).trimmed(), arek = c.inString(3).trimmed();
    QString source = QStringLiteral("doc_lines");
    // Without a plan the journal lines are read and a given analytic account has no effect.
    if (!plan.isEmpty()) {
        source = QStringLiteral("doc_anl");
        accounts += QStringLiteral(" AND l.plankode = ?");
        values << plan;
        if (!arek.isEmpty()) {
            accounts += QStringLiteral(" AND l.arek = ?");
            values << arek;
        }
    }
    QString dates;
    // Dates are day numbers with the time as fraction, and a negative one sets no bound. Flooring
    // takes the start of the first day, and the end is tested against the next day: pTo 45000.75
    // becomes "< 45001", so a document at whatever hour of that last day counts.
    if (c.inDouble(5) >= 0) {
        dates += QStringLiteral(" AND h.bdatum >= ?");
        values << std::floor(c.inDouble(5));
    }
    if (c.inDouble(6) >= 0) {
        dates += QStringLiteral(" AND h.bdatum < ?");
        values << std::floor(c.inDouble(6)) + 1;
    }
    // A journal line counts with the base amounts it was booked with, as its account's
    // balance and history do; an analytic row with its amounts at the document's rate.
    const QString debit = plan.isEmpty() ? QLatin1String(kDbBasis) : QStringLiteral("l.db * h.koers");
    const QString credit = plan.isEmpty() ? QLatin1String(kCrBasis) : QStringLiteral("l.cr * h.koers");
    // The markers run dossier, accounts, plan, dates, the order in which `values` was filled
    // above; a condition added here has to keep the two in step.
    QSqlQuery q = run(c.server.storage().db(),
                      QStringLiteral("SELECT h.bdatum, %4, %5 FROM %1 l JOIN doc_headers h ON "
                                     "h.dossierid = l.dossierid AND h.bjnr = l.bjnr AND h.soortdoc = l.soortdoc AND "
                                     "h.dagb = l.dagb AND h.volgnr = l.volgnr WHERE l.dossierid = ? AND %2 AND h.status >= 1%3")
                          .arg(source, accounts, dates, debit, credit),
                      values);
    const bool perYear = c.inString(7).trimmed().toUpper() == QLatin1String("Y");
    // Keyed on year and then month, so the rows come out in time order. Per year the month is 0
    // and the months fall together in one sum. A period without lines gives no row.
    std::map<std::pair<int, int>, std::pair<double, double>> sums;
    while (q.next()) {
        const QDate d = ksb::rtl::toQDate(q.value(0).toDouble());
        auto &sum = sums[{d.year(), perYear ? 0 : d.month()}];
        sum.first += q.value(1).toDouble();
        sum.second += q.value(2).toDouble();
    }
    const bool turn = c.inString(8).trimmed().toUpper() == QLatin1String("J");
    ksb::memtable::TFDMemTable t;
    t.AddField(QStringLiteral("maand"), FieldType::Integer);
    t.AddField(QStringLiteral("jaar"), FieldType::Integer);
    for (const char *name : {"dbbasis", "crbasis", "saldo"})
        t.AddField(QLatin1String(name), FieldType::Float);
    t.Open();
    for (const auto &[key, sum] : sums) {
        // Rounding comes after the adding, not per line. The balance is rounded once more because
        // the difference of two rounded doubles can carry a tail: 0.3 - 0.1 gives
        // 0.19999999999999998, which becomes 0.2.
        const double db = std::round(sum.first * 100) / 100, cr = std::round(sum.second * 100) / 100;
        t.Append();
        t.FieldByName(QStringLiteral("maand")).SetAsInteger(key.second);
        t.FieldByName(QStringLiteral("jaar")).SetAsInteger(key.first);
        t.FieldByName(QStringLiteral("dbbasis")).SetAsFloat(db);
        t.FieldByName(QStringLiteral("crbasis")).SetAsFloat(cr);
        t.FieldByName(QStringLiteral("saldo")).SetAsFloat(std::round((turn ? cr - db : db - cr) * 100) / 100);
        t.Post();
    }
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    t.SaveToStream(stream, ksb::memtable::TFDStorageFormat::sfXML);
    // The table goes out as XML in the out parameter, found by its name, beside the ordinary
    // result.
    c.setBytes(c.ordinalOf("pStream"), stream.data());
    c.setRecord(c.resultOrdinal(), *okResult());
}

// B_HOEV_Insert/_Update/_Delete(pBRS, pHoev[, pDFormat]).
void changeUnit(Call &c, char what)
{
    const int bjnr = writableYear(c);
    if (bjnr <= 0)
        return;
    const QString brs = c.inString(0).trimmed();
    const QString hoev = c.inString(1).trimmed();
    QSqlDatabase db = c.server.storage().db();
    if (hoev.isEmpty() || hoev.size() > 10) {
        c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Geen geldige eenheid.")));
        return;
    }
    QSqlQuery known = run(db, QStringLiteral("SELECT 1 FROM bjhoev WHERE dossierid = ? AND bjnr = ? AND brs = ? AND "
                                             "hoev = ?"),
                          {c.session->dossierId, bjnr, brs, hoev});
    const bool exists = known.next();
    // An insert needs a new unit on an existing account. Update and delete need the unit itself,
    // so they do not look up the account.
    if (what == 'I' && (exists || !accountExists(c, bjnr, brs))) {
        c.setRecord(c.resultOrdinal(), *failure(exists ? QStringLiteral("De eenheid %1 bestaat al.").arg(hoev)
                                                       : QStringLiteral("Rekening %1 bestaat niet.").arg(brs)));
        return;
    }
    if (what != 'I' && !exists) {
        c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("De eenheid %1 bestaat niet.").arg(hoev)));
        return;
    }
    // The key fits the first four columns of the INSERT and the WHERE of the other two statements.
    // The format is bound after it for an insert and before it for an update, as the markers
    // stand.
    const QVariantList key{c.session->dossierId, bjnr, brs, hoev};
    if (what == 'I')
        run(db, QStringLiteral("INSERT INTO bjhoev (dossierid, bjnr, brs, hoev, dformaat) VALUES (?, ?, ?, ?, ?)"),
            key + QVariantList{c.inString(2).left(15)});
    else if (what == 'U')
        run(db, QStringLiteral("UPDATE bjhoev SET dformaat = ? WHERE dossierid = ? AND bjnr = ? AND brs = ? AND hoev = ?"),
            QVariantList{c.inString(2).left(15)} + key);
    else
        run(db, QStringLiteral("DELETE FROM bjhoev WHERE dossierid = ? AND bjnr = ? AND brs = ? AND hoev = ?"), key);
    c.setRecord(c.resultOrdinal(), *okResult());
}

void checkCentralisation(Call &c)
{
    if (!needsDossier(c))
        return;
    // The year comes from the call, so it need not be the one opened in the session.
    const QString missing = missingCentralisation(c.server.storage().db(), c.session->dossierId, c.inInt(0));
    c.setRecord(c.resultOrdinal(), missing.isEmpty() ? *okResult() : *failure(missing));
}

void syncSilverfin(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    // This notes who synced which year and when; nothing is sent from here. The time is in seconds
    // since 1970, unlike the day numbers used for document dates.
    run(c.server.storage().db(),
        QStringLiteral("INSERT INTO silverfin_syncs (klantid, dossierid, bjnr, gebruiker, ts) VALUES (?, ?, ?, ?, ?)"),
        {c.session->klantId, c.session->dossierId, c.session->fiscalYear, c.session->login,
         double(QDateTime::currentSecsSinceEpoch())});
    c.setRecord(c.resultOrdinal(), *okResult());
}

// One account of the demo chart. Account columns without a field here get their value in
// seedDemo() or from the column default.
struct DemoAccount {
    const char *brs, *oms;
    int soort;
    const char *flags; // letters: A afpunt, H hoev, N anal, F f28150, L locked
    const char *btwca, *btwcv;
    double aftrekp;
    int btwt;
};

// The accounts in kDemoCentralisation must be in this list, since seedDemo() looks up their
// description here and missingCentralisation() joins on them. 612000 has to stay as well, because
// seedDemo() gives it units.
const DemoAccount kDemoChart[] = {
    {"100000", "Geplaatst kapitaal", 1, "", "", "", 0, 0},
    {"130000", "Beschikbare reserves", 1, "", "", "", 0, 0},
    {"140000", "Overgedragen winst", 1, "", "", "", 0, 0},
    {"160000", "Voorzieningen voor risico's en kosten", 1, "", "", "", 0, 0},
    {"173000", "Kredietinstellingen op meer dan een jaar", 1, "", "", "", 0, 0},
    {"200000", "Oprichtingskosten", 0, "", "", "", 0, 0},
    {"210000", "Immateriële vaste activa", 0, "", "A83", "", 100, 4},
    {"220000", "Terreinen", 0, "", "", "", 0, 0},
    {"221000", "Gebouwen", 0, "", "A83", "", 100, 4},
    {"230000", "Installaties, machines en uitrusting", 0, "", "A83", "", 100, 4},
    {"240000", "Meubilair en kantoormateriaal", 0, "", "A83", "", 100, 4},
    {"241000", "Rollend materieel", 0, "", "A83", "", 50, 4},
    {"280000", "Financiële vaste activa", 0, "", "", "", 0, 0},
    {"300000", "Voorraad grondstoffen", 0, "", "", "", 0, 0},
    {"340000", "Voorraad handelsgoederen", 0, "", "", "", 0, 0},
    {"400000", "Klanten", 0, "A", "", "", 0, 0},
    {"401000", "Te innen wissels", 0, "", "", "", 0, 0},
    {"404000", "Te innen opbrengsten", 0, "", "", "", 0, 0},
    {"406000", "Vooruitbetalingen op aankopen", 0, "", "", "", 0, 0},
    {"409000", "Dubieuze debiteuren", 0, "", "", "", 0, 0},
    {"411000", "Terug te vorderen BTW", 0, "", "", "", 0, 0},
    {"416000", "Diverse vorderingen", 0, "A", "", "", 0, 0},
    {"440000", "Leveranciers", 1, "A", "", "", 0, 0},
    {"441000", "Te betalen wissels", 1, "", "", "", 0, 0},
    {"444000", "Te ontvangen facturen", 1, "", "", "", 0, 0},
    {"451000", "Te betalen BTW", 1, "", "", "", 0, 0},
    {"453000", "Ingehouden voorheffingen", 1, "", "", "", 0, 0},
    {"454000", "Rijksdienst voor Sociale Zekerheid", 1, "", "", "", 0, 0},
    {"455000", "Bezoldigingen", 1, "", "", "", 0, 0},
    {"456000", "Vakantiegeld", 1, "", "", "", 0, 0},
    {"460000", "Ontvangen vooruitbetalingen op bestellingen", 1, "", "", "", 0, 0},
    {"489000", "Diverse schulden", 1, "A", "", "", 0, 0},
    {"490000", "Over te dragen kosten", 0, "", "", "", 0, 0},
    {"492000", "Toe te rekenen kosten", 1, "", "", "", 0, 0},
    {"499000", "Wachtrekening", 2, "A", "", "", 0, 0},
    {"510000", "Aandelen", 0, "", "", "", 0, 0},
    {"550000", "Bank", 0, "", "", "", 0, 0},
    {"551000", "Bank spaarrekening", 0, "", "", "", 0, 0},
    {"552000", "Bank KBC", 0, "", "", "", 0, 0},
    {"570000", "Kas", 0, "", "", "", 0, 0},
    {"580000", "Interne overboekingen", 2, "A", "", "", 0, 0},
    {"600000", "Aankopen grondstoffen", 3, "", "A81", "", 100, 4},
    {"604000", "Aankopen handelsgoederen", 3, "", "A81", "", 100, 4},
    {"609000", "Voorraadwijziging", 3, "", "", "", 0, 0},
    {"609900", "Oude voorraadrekening", 3, "L", "", "", 0, 0},
    {"610000", "Huur en huurlasten", 3, "", "A82", "", 100, 4},
    {"611000", "Onderhoud en herstellingen", 3, "", "A82", "", 100, 4},
    {"612000", "Brandstof", 3, "H", "A82", "", 50, 4},
    {"613000", "Erelonen", 3, "NF", "A82", "", 100, 4},
    {"614000", "Publiciteit", 3, "N", "A82", "", 100, 4},
    {"615000", "Telefoon en internet", 3, "", "A82", "", 75, 4},
    {"616000", "Verzekeringen", 3, "", "", "", 0, 0},
    {"617000", "Uitzendkrachten", 3, "", "A82", "", 100, 4},
    {"618000", "Bezoldigingen bestuurders", 3, "", "", "", 0, 0},
    {"620000", "Bezoldigingen", 3, "", "", "", 0, 0},
    {"621000", "Werkgeversbijdragen sociale zekerheid", 3, "", "", "", 0, 0},
    {"630000", "Afschrijvingen", 3, "", "", "", 0, 0},
    {"640000", "Bedrijfsbelastingen", 3, "", "", "", 0, 0},
    {"650000", "Intrestlasten", 3, "", "", "", 0, 0},
    {"657000", "Bankkosten", 3, "", "", "", 0, 0},
    {"660000", "Uitzonderlijke kosten", 3, "", "", "", 0, 0},
    {"670000", "Belastingen op het resultaat", 3, "", "", "", 0, 0},
    {"700000", "Verkopen handelsgoederen", 3, "", "", "V21", 0, 4},
    {"705000", "Dienstprestaties", 3, "", "", "V21", 0, 4},
    {"740000", "Werkingssubsidies", 3, "", "", "", 0, 0},
    {"743000", "Diverse bedrijfsopbrengsten", 3, "", "", "V21", 0, 4},
    {"751000", "Intrestopbrengsten", 3, "", "", "", 0, 0},
    {"760000", "Uitzonderlijke opbrengsten", 3, "", "", "", 0, 0},
};

// The required centralisation rows of the demo years and the account each names.
const struct {
    // These numbers are the same set as kRequiredCentralisation, so a fresh demo year passes
    // missingCentralisation(). An account may serve several rows, as 451000 does for 61 to 66.
    int nr;
    const char *brs;
} kDemoCentralisation[] = {{1, "400000"},  {21, "440000"}, {41, "550000"}, {42, "551000"}, {43, "570000"},
                           {44, "580000"}, {45, "499000"}, {46, "140000"}, {47, "490000"}, {48, "492000"},
                           {49, "489000"}, {61, "451000"}, {62, "451000"}, {63, "451000"}, {64, "451000"},
                           {65, "451000"}, {66, "451000"}, {71, "411000"}, {72, "411000"}, {76, "411000"}};

void seedDemo(QSqlDatabase db)
{
    // One account in whichever dossier is enough to skip the seeding, so a data file in use is
    // left alone.
    QSqlQuery any = run(db, QStringLiteral("SELECT COUNT(*) FROM bjar"));
    if (!any.next() || any.value(0).toInt() > 0)
        return;
    // Both dossiers go in as one transaction: if the program stops halfway, bjar is still empty at
    // the next start and the seeding runs again, instead of being skipped over half a chart.
    db.transaction();
    for (int dossier : {1, 2}) {
        for (const DemoAccount &a : kDemoChart) {
            const QString flags = QLatin1String(a.flags);
            // Turns a letter in the flags into J or N: "NF" on 613000 sets anal and f28150 to J
            // and the other three to N.
            const auto jn = [&flags](char f) { return flags.contains(QLatin1Char(f)) ? QStringLiteral("J") : QStringLiteral("N"); };
            // groep follows the first digit of the number: 612000 gets 1, 700000 gets 2 and 400000
            // gets 0. Columns not listed, such as oms2, keep their defaults.
            run(db,
                QStringLiteral("INSERT INTO bjar (dossierid, bjnr, brs, oms, soort, islocked, afpunt, hoev, anal, f28150, "
                               "btwca, btwcv, aftrekp, btwt, ca, cv, cf, cd, groep) VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, ?, "
                               "?, ?, ?, ?, 'N', 'N', 'N', 'N', ?)"),
                {dossier, QLatin1String(a.brs), QString::fromUtf8(a.oms), a.soort, jn('L'), jn('A'), jn('H'), jn('N'),
                 jn('F'), QLatin1String(a.btwca), QLatin1String(a.btwcv), a.aftrekp, a.btwt,
                 a.brs[0] == '6' ? 1 : a.brs[0] == '7' ? 2 : 0});
        }
        run(db, QStringLiteral("UPDATE bjar SET zoek = CASE brs WHEN '550000' THEN 'KBC ZICHT' ELSE 'CASH' END WHERE "
                               "dossierid = ? AND bjnr = 1 AND brs IN ('550000', '570000')"),
            {dossier});
        run(db, QStringLiteral("INSERT INTO bjhoev (dossierid, bjnr, brs, hoev, dformaat) VALUES (?, 1, '612000', "
                               "'LITER', '#,##0.00'), (?, 1, '612000', 'KM', '#,##0')"),
            {dossier, dossier});
        for (const auto &cent : kDemoCentralisation) {
            QSqlQuery name = run(db, QStringLiteral("SELECT oms FROM bjar WHERE dossierid = ? AND bjnr = 1 AND brs = ?"),
                                 {dossier, QLatin1String(cent.brs)});
            const QString oms = name.next() ? name.value(0).toString() : QString();
            // Takes away a row that may already be there, so that a number does not end up with
            // two. bjpm1 has to exist by now, as createTables() does not make it.
            run(db, QStringLiteral("DELETE FROM bjpm1 WHERE dossierid = ? AND bjnr = 1 AND nr = ?"), {dossier, cent.nr});
            run(db, QStringLiteral("INSERT INTO bjpm1 (dossierid, bjnr, nr, oms, par1) VALUES (?, 1, ?, ?, ?)"),
                {dossier, cent.nr, oms, QLatin1String(cent.brs)});
        }
    }
    db.commit();
}

} // namespace

QString missingCentralisation(QSqlDatabase db, int dossierId, int bjnr)
{
    QStringList missing;
    for (int nr : kRequiredCentralisation) {
        QSqlQuery q(db);
        // Through the join a row counts just when the account it names is in the chart of that
        // same year, so a row with an unknown account is reported like an absent one. If 45 and 76
        // fail, the text ends in "45, 76".
        q.prepare(QStringLiteral("SELECT 1 FROM bjpm1 p JOIN bjar a ON a.dossierid = p.dossierid AND a.bjnr = p.bjnr "
                                 "AND a.brs = trim(p.par1) WHERE p.dossierid = ? AND p.bjnr = ? AND p.nr = ?"));
        q.addBindValue(dossierId);
        q.addBindValue(bjnr);
        q.addBindValue(nr);
        if (!q.exec())
            return QString(); // no chart kept here: nothing to check
        if (!q.next())
            missing << QString::number(nr);
    }
    if (missing.isEmpty())
        return QString();
    return QStringLiteral("Centralisatierekeningen ontbreken of bestaan niet : %1").arg(missing.join(QStringLiteral(", ")));
}

void installLedger(StandinServer &server)
{
    QSqlDatabase db = server.storage().db();
    // Has to come before the seeding, which writes to these tables.
    createTables(db);
    // Lists both stores under the names ar and Hoev with their columns. Those of the accounts come
    // from kAccountFields, so a new field shows up here without a change.
    registerKnownTables(
        {{QStringLiteral("ar"), QStringLiteral("bjar"),
          QStringList{QStringLiteral("dossierid"), QStringLiteral("bjnr")} + accountColumns(), QStringLiteral("dossierid"),
          true},
         {QStringLiteral("Hoev"), QStringLiteral("bjhoev"),
          {QStringLiteral("dossierid"), QStringLiteral("bjnr"), QStringLiteral("brs"), QStringLiteral("hoev"),
           QStringLiteral("dformaat")},
          QStringLiteral("dossierid"),
          true}});
    if (server.options().demo)
        seedDemo(db);
    // Each write runs whole in one write transaction: the account or unit it finds (or finds
    // missing, or free of bookings) stays so until its change is stored.
    server.addHandler(QStringLiteral("B_AR_Get"), getAccounts);
    server.addHandler(QStringLiteral("B_AR_GetSaldo"), accountBalances);
    server.addHandler(QStringLiteral("B_AR_Insert"), underWriteLock([](Call &c) { storeAccount(c, true); }));
    server.addHandler(QStringLiteral("B_AR_Update"), underWriteLock([](Call &c) { storeAccount(c, false); }));
    server.addHandler(QStringLiteral("B_AR_Copy"), underWriteLock(copyAccount));
    server.addHandler(QStringLiteral("B_AR_Delete"), underWriteLock(deleteAccount));
    server.addHandler(QStringLiteral("B_AR_Import"), underWriteLock(importAccounts));
    server.addHandler(QStringLiteral("B_HOEV_Insert"), underWriteLock([](Call &c) { changeUnit(c, 'I'); }));
    server.addHandler(QStringLiteral("B_HOEV_Update"), underWriteLock([](Call &c) { changeUnit(c, 'U'); }));
    server.addHandler(QStringLiteral("B_HOEV_Delete"), underWriteLock([](Call &c) { changeUnit(c, 'D'); }));
    // This one reads and stores nothing, so it goes without the write lock, as B_AR_Get and
    // B_AR_GetSaldo do.
    server.addHandler(QStringLiteral("B_BJ_CheckCentralisatieRekeningen"), checkCentralisation);
    server.addHandler(QStringLiteral("B_SilverFinSync"), underWriteLock(syncSilverfin));
}

} // namespace ksb::standin
