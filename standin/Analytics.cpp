/*
 * Keeps analytic plans, their accounts, their ledger selections and the booking proposals in
 * SQLite tables, and answers the B_ANL calls on them. A handler first lets the session be checked,
 * then takes its arguments by position. Inserts, updates and the making of proposals go through
 * routines that validate, write and return a refusal text, empty when done. The handlers turn that
 * text into an answer and the demo data turn it into an exception, so both obey the same rules.
 * Proposals build on the rest: they need a selection, unblocked accounts of its plan and the
 * journals of a fiscal year.
 */
#include "Analytics.h"

#include "Answers.h"
#include "StandinServer.h"
#include "TableRead.h"

#include "MemTable.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include <cmath>

namespace ksb::standin {

namespace {

using ksb::memtable::FieldType;

// No foreign keys are declared, so nothing cascades: the delete routines below must clear the
// dependent rows themselves. IF NOT EXISTS leaves a table that is already there as it is, so a
// column added to these texts would not reach an existing database; that is what kColumns is for.
// The key of anlbvrst holds no fiscal year: a proposal belongs to a journal code, whatever year it
// was made for.
const char *const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS anlplanh (dossierid INTEGER NOT NULL, plankode TEXT NOT NULL, "
    "oms TEXT NOT NULL DEFAULT '', PRIMARY KEY (dossierid, plankode))",
    "CREATE TABLE IF NOT EXISTS anlplanr (dossierid INTEGER NOT NULL, plankode TEXT NOT NULL, arek TEXT NOT NULL, "
    "oms TEXT NOT NULL DEFAULT '', PRIMARY KEY (dossierid, plankode, arek))",
    "CREATE TABLE IF NOT EXISTS anlverd (dossierid INTEGER NOT NULL, plankode TEXT NOT NULL, brs TEXT NOT NULL, "
    "oms TEXT NOT NULL DEFAULT '', PRIMARY KEY (dossierid, plankode, brs))",
    "CREATE TABLE IF NOT EXISTS anlbvrst (dossierid INTEGER NOT NULL, plankode TEXT NOT NULL, brs TEXT NOT NULL, "
    "soortdoc TEXT NOT NULL, dagb TEXT NOT NULL, arek TEXT NOT NULL, pb TEXT NOT NULL DEFAULT 'P', "
    "bedrag REAL NOT NULL DEFAULT 0, aantal REAL NOT NULL DEFAULT 0, "
    "PRIMARY KEY (dossierid, plankode, brs, soortdoc, dagb, arek))",
};

// The columns the plan and account tables gain beside code and description.
const struct {
    // `type` is all that follows the column name in ALTER TABLE. SQLite adds a NOT NULL column to
    // an existing table only when it has a default other than NULL, so an entry here needs both
    // parts.
    const char *table, *column, *type;
} kColumns[] = {
    {"anlplanh", "islocked", "TEXT NOT NULL DEFAULT 'N'"}, {"anlplanh", "soort", "INTEGER NOT NULL DEFAULT 0"},
    {"anlplanh", "sortnr", "INTEGER NOT NULL DEFAULT 0"},  {"anlplanh", "comm", "TEXT NOT NULL DEFAULT ''"},
    {"anlplanr", "islocked", "TEXT NOT NULL DEFAULT 'N'"}, {"anlplanr", "comm", "TEXT NOT NULL DEFAULT ''"},
};

// Runs a statement; an empty text is bound as '' (never NULL), so that "? = ''" asks for all.
QSqlQuery run(QSqlDatabase db, const QString &sql, QVariantList values = {})
{
    // Qt binds a null QString as SQL NULL. The test "? = ''" would then not be true and a filter
    // meant to ask for all would let no row through, while the NOT NULL text columns would reject
    // the value on insert. Values of other types pass unchanged.
    for (QVariant &v : values)
        if (v.typeId() == QMetaType::QString && v.toString().isNull())
            v = QStringLiteral("");
    return runBound(db, sql, values, "analytic accounting");
}

// Can run at each start: existing tables are kept and only the columns that are missing are added.
// The tables must come first, since the column check and ALTER TABLE work on them.
void createTables(QSqlDatabase db)
{
    runSchema(db, kSchema, "creating the analytic tables");
    for (const auto &col : kColumns) {
        QSqlQuery info = run(db, QStringLiteral("SELECT 1 FROM pragma_table_info('%1') WHERE name = ?")
                                     .arg(QLatin1String(col.table)),
                             {QLatin1String(col.column)});
        // SQLite has no "ADD COLUMN IF NOT EXISTS", and adding a column twice is an error, hence
        // the lookup in the table's own column list first.
        if (info.next())
            continue;
        // Ends the lookup before ALTER TABLE changes the table it was reading about.
        info.finish();
        run(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                    .arg(QLatin1String(col.table), QLatin1String(col.column), QLatin1String(col.type)));
    }
}

// Looks no further than the first row. The query object is gone on return, so no open read is left
// behind when the caller goes on to write.
bool exists(QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    return run(db, sql, values).next();
}

// Blocked plans count as existing too: accounts and selections can still be stored in them. Only
// makeProposals looks at the blocked flag of a plan. The code must come in trimmed, as storePlan
// keeps it.
bool planExists(QSqlDatabase db, int dossier, const QString &plan)
{
    return exists(db, QStringLiteral("SELECT 1 FROM anlplanh WHERE dossierid = ? AND plankode = ?"), {dossier, plan});
}

// Whatever is not a "J" becomes "N", so the column holds just these two values and the queries can
// compare with 'J' directly. For example " j " gives "J", while "yes" or an empty text gives "N".
QString lockFlag(const QString &text)
{
    return text.trimmed().toUpper() == QLatin1String("J") ? QStringLiteral("J") : QStringLiteral("N");
}

// ---- the routines behind the methods (an empty text is done, any other the refusal) ----

struct Plan {
    // Filled by position in braces, so the order of the fields matters: code, description, blocked
    // flag and comment, then sort number and kind. Swapping two fields of the same type would
    // still compile and mix up the values.
    QString code, oms, locked, comm;
    int sortnr = 0, soort = 0;
};

// Inserts for mode "I" and updates for "U"; the mode is compared as it stands, so callers trim and
// capitalise it first. The fields are checked before the mode, which means that a bad code is
// reported even when the mode is wrong too. An update finds the plan by its code and so cannot
// rename it; every other field is overwritten, including those the caller left empty.
QString storePlan(QSqlDatabase db, int dossier, const QString &mode, const Plan &p)
{
    const QString code = p.code.trimmed();
    if (code.isEmpty())
        return QStringLiteral("De code van het plan is verplicht.");
    if (code.size() > 6)
        return QStringLiteral("De code van het plan telt ten hoogste 6 tekens.");
    if (p.oms.trimmed().isEmpty())
        return QStringLiteral("De omschrijving van het plan is verplicht.");
    if (p.oms.size() > 40)
        return QStringLiteral("De omschrijving telt ten hoogste 40 tekens.");
    if (p.soort != 0 && p.soort != 1)
        return QStringLiteral("Ongeldige soort %1.").arg(p.soort);
    // Looked up once for both modes: "I" needs the plan to be absent and "U" needs it to be
    // present. Without it a double insert would run into the primary key, and an update of an
    // unknown plan would change no row and still be reported as done.
    const bool present = planExists(db, dossier, code);
    if (mode == QLatin1String("I")) {
        if (present)
            return QStringLiteral("Analytisch plan %1 bestaat al.").arg(code);
        run(db,
            QStringLiteral("INSERT INTO anlplanh (dossierid, plankode, oms, islocked, sortnr, soort, comm) VALUES (?, ?, ?, "
                           "?, ?, ?, ?)"),
            {dossier, code, p.oms.trimmed(), lockFlag(p.locked), p.sortnr, p.soort, notNull(p.comm)});
        return {};
    }
    if (mode != QLatin1String("U"))
        return QStringLiteral("Ongeldige bewerking \"%1\".").arg(mode);
    if (!present)
        return QStringLiteral("Analytisch plan %1 bestaat niet.").arg(code);
    run(db,
        QStringLiteral("UPDATE anlplanh SET oms = ?, islocked = ?, sortnr = ?, soort = ?, comm = ? WHERE dossierid = ? AND "
                       "plankode = ?"),
        {p.oms.trimmed(), lockFlag(p.locked), p.sortnr, p.soort, notNull(p.comm), dossier, code});
    return {};
}

struct Account {
    // Also filled by position, in the order plan, number, description, blocked flag, comment. All
    // five are texts, so the compiler cannot notice a swap.
    QString plan, arek, oms, locked, comm;
};

// Works like storePlan, but the plan is checked first, as the key of an account includes it. An
// empty plan code ends there as well, because storePlan never stores one. The same number may
// occur in several plans of a dossier.
QString storeAccount(QSqlDatabase db, int dossier, const QString &mode, const Account &a)
{
    const QString plan = a.plan.trimmed();
    const QString arek = a.arek.trimmed();
    if (!planExists(db, dossier, plan))
        return QStringLiteral("Analytisch plan %1 bestaat niet.").arg(plan);
    // The number is matched after trimming and stays text, so leading zeros count: "001200" is
    // accepted and kept whole, "1200" is refused. Being of equal length, the numbers also sort
    // correctly as text. The expression is static so that it is compiled once.
    static const QRegularExpression sixDigits(QStringLiteral("^[0-9]{6}$"));
    if (!sixDigits.match(arek).hasMatch())
        return QStringLiteral("Een analytische rekening telt precies 6 cijfers.");
    if (a.oms.trimmed().isEmpty())
        return QStringLiteral("De omschrijving van de rekening is verplicht.");
    if (a.oms.size() > 40)
        return QStringLiteral("De omschrijving telt ten hoogste 40 tekens.");
    const bool present =
        exists(db, QStringLiteral("SELECT 1 FROM anlplanr WHERE dossierid = ? AND plankode = ? AND arek = ?"),
               {dossier, plan, arek});
    if (mode == QLatin1String("I")) {
        if (present)
            return QStringLiteral("Analytische rekening %1 bestaat al in plan %2.").arg(arek, plan);
        run(db,
            QStringLiteral("INSERT INTO anlplanr (dossierid, plankode, arek, oms, islocked, comm) VALUES (?, ?, ?, ?, ?, ?)"),
            {dossier, plan, arek, a.oms.trimmed(), lockFlag(a.locked), notNull(a.comm)});
        return {};
    }
    if (mode != QLatin1String("U"))
        return QStringLiteral("Ongeldige bewerking \"%1\".").arg(mode);
    if (!present)
        return QStringLiteral("Analytische rekening %1 bestaat niet in plan %2.").arg(arek, plan);
    run(db,
        QStringLiteral("UPDATE anlplanr SET oms = ?, islocked = ?, comm = ? WHERE dossierid = ? AND plankode = ? AND "
                       "arek = ?"),
        {a.oms.trimmed(), lockFlag(a.locked), notNull(a.comm), dossier, plan, arek});
    return {};
}

// The selection text is part of the key, so an update changes the description alone. The text is
// not looked up among the ledger accounts: anything of 1 to 6 characters after trimming is taken.
// Storing a selection makes no proposals; that takes a separate call to makeProposals.
QString storeSelection(QSqlDatabase db, int dossier, const QString &mode, const QString &planText, const QString &brsText,
                       const QString &oms)
{
    const QString plan = planText.trimmed();
    const QString brs = brsText.trimmed();
    if (!planExists(db, dossier, plan))
        return QStringLiteral("Analytisch plan %1 bestaat niet.").arg(plan);
    if (brs.isEmpty())
        return QStringLiteral("De selectie van grootboekrekeningen is verplicht.");
    if (brs.size() > 6)
        return QStringLiteral("Een selectie telt ten hoogste 6 tekens.");
    if (oms.size() > 40)
        return QStringLiteral("De omschrijving telt ten hoogste 40 tekens.");
    const bool present = exists(db, QStringLiteral("SELECT 1 FROM anlverd WHERE dossierid = ? AND plankode = ? AND brs = ?"),
                                {dossier, plan, brs});
    if (mode == QLatin1String("I")) {
        if (present)
            return QStringLiteral("Selectie %1 bestaat al in plan %2.").arg(brs, plan);
        run(db, QStringLiteral("INSERT INTO anlverd (dossierid, plankode, brs, oms) VALUES (?, ?, ?, ?)"),
            {dossier, plan, brs, oms.trimmed()});
        return {};
    }
    if (mode != QLatin1String("U"))
        return QStringLiteral("Ongeldige bewerking \"%1\".").arg(mode);
    if (!present)
        return QStringLiteral("Selectie %1 bestaat niet in plan %2.").arg(brs, plan);
    run(db, QStringLiteral("UPDATE anlverd SET oms = ? WHERE dossierid = ? AND plankode = ? AND brs = ?"),
        {oms.trimmed(), dossier, plan, brs});
    return {};
}

// The proposals of fiscal year `year` for the plan, selection, document kind and journal
// asked (an empty text: all of them): each journal's lines replaced by one percentage
// line per unblocked account of the plan, the hundred percent spread in whole cents.
QString makeProposals(QSqlDatabase db, int dossier, int year, const QString &planText, const QString &brsText,
                      const QString &kindText, const QString &dagbText)
{
    const QString plan = planText.trimmed(), brs = brsText.trimmed(), kind = kindText.trimmed().toUpper(),
                  dagb = dagbText.trimmed();
    if (!exists(db, QStringLiteral("SELECT 1 FROM boekjaren WHERE dossierid = ? AND nr = ?"), {dossier, year}))
        return QStringLiteral("Boekjaar %1 bestaat niet.").arg(year);
    if (!plan.isEmpty() && !planExists(db, dossier, plan))
        return QStringLiteral("Analytisch plan %1 bestaat niet.").arg(plan);
    // The length is tested as well because contains() looks for a substring: "AV" occurs in "AVFD"
    // and would otherwise pass as a kind.
    if (!kind.isEmpty() && (kind.size() != 1 || !QStringLiteral("AVFD").contains(kind)))
        return QStringLiteral("Ongeldige soort document \"%1\".").arg(kind);
    // Blocked plans are left out here, so their existing lines stay untouched. Each filter value
    // is bound twice, once for the "is it empty" test and once for the comparison, since the
    // placeholders go by position.
    QSqlQuery selections = run(db,
                               QStringLiteral("SELECT v.plankode, v.brs FROM anlverd v JOIN anlplanh h ON h.dossierid = "
                                              "v.dossierid AND h.plankode = v.plankode WHERE v.dossierid = ? AND "
                                              "h.islocked <> 'J' AND (? = '' OR v.plankode = ?) AND (? = '' OR v.brs = ?) "
                                              "ORDER BY v.plankode, v.brs"),
                               {dossier, plan, plan, brs, brs});
    QList<std::pair<QString, QString>> todo;
    while (selections.next())
        todo.append({selections.value(0).toString(), selections.value(1).toString()});
    // Only a selection asked for by name has to be found. When all are asked and there are none,
    // the loops below have nothing to do and the call still succeeds. A named selection that
    // occurs only in blocked plans is refused here too.
    if (!brs.isEmpty() && todo.isEmpty())
        return QStringLiteral("Selectie %1 bestaat niet.").arg(brs);
    // Limited to the four kinds that the check on `kind` accepts, so with an empty kind journals
    // of other kinds in `dagboeken` get no proposals.
    QSqlQuery journals = run(db,
                             QStringLiteral("SELECT soortdoc, dagb FROM dagboeken WHERE dossierid = ? AND bjnr = ? AND "
                                            "soortdoc IN ('A', 'V', 'F', 'D') AND (? = '' OR soortdoc = ?) AND "
                                            "(? = '' OR dagb = ?) ORDER BY soortdoc, dagb"),
                             {dossier, year, kind, kind, dagb, dagb});
    QList<std::pair<QString, QString>> books;
    while (journals.next())
        books.append({journals.value(0).toString(), journals.value(1).toString()});
    // The kind takes part in the search: a journal that exists in the year under another kind than
    // the one asked is also refused.
    if (!dagb.isEmpty() && books.isEmpty())
        return QStringLiteral("Dagboek %1 bestaat niet in boekjaar %2.").arg(dagb).arg(year);
    for (const auto &[p, b] : todo) {
        QStringList accounts;
        QSqlQuery a = run(db,
                          QStringLiteral("SELECT arek FROM anlplanr WHERE dossierid = ? AND plankode = ? AND islocked <> 'J' "
                                         "ORDER BY arek"),
                          {dossier, p});
        while (a.next())
            accounts << a.value(0).toString();
        // Can be 0 when the plan has no unblocked account. The old lines are then still deleted
        // and none take their place; the division by n below is not reached, as its loop does not
        // run.
        const int n = int(accounts.size());
        for (const auto &[soortdoc, journal] : books) {
            // All lines of the pair go, not only those of the accounts listed now. This clears
            // lines of accounts blocked since, drops changes made by hand, and keeps the inserts
            // from hitting the primary key.
            run(db,
                QStringLiteral("DELETE FROM anlbvrst WHERE dossierid = ? AND plankode = ? AND brs = ? AND soortdoc = ? AND "
                               "dagb = ?"),
                {dossier, p, b, soortdoc, journal});
            for (int i = 0; i < n; ++i) {
                // Hundred percent is 10000 hundredths, and the first accounts by number each take
                // one unit of the remainder. With 3 accounts, 10000 / 3 is 3333 with 1 left over,
                // giving 33.34, 33.33 and 33.33. With 7 it is 1428 with 4 left over: four lines of
                // 14.29 and three of 14.28, again 100.00. Rounding each share by itself would give
                // 99.99 for 3 accounts.
                const int cents = 10000 / n + (i < 10000 % n ? 1 : 0);
                run(db,
                    QStringLiteral("INSERT INTO anlbvrst (dossierid, plankode, brs, soortdoc, dagb, arek, pb, bedrag, "
                                   "aantal) VALUES (?, ?, ?, ?, ?, ?, 'P', ?, 0)"),
                    {dossier, p, b, soortdoc, journal, accounts[i], cents / 100.0});
            }
        }
    }
    return {};
}

// ---- the methods ----

void answerRefusal(Call &c, const QString &why)
{
    if (why.isEmpty())
        answerResult(c, okResult());
    else
        refuseCall(c, why);
}

QSqlDatabase dbOf(Call &c)
{
    return c.server.storage().db();
}

// B_ANLh_Get(pPlanKode, pIsLocked, pSoort, out pResult): the plans (one when a code is
// given; only blocked or unblocked ones for "J"/"N"; one kind for 0 or 1), by kind and
// sort number.
void getPlans(Call &c)
{
    if (refuseReadWithoutDossier(c))
        return;
    const QString plan = c.inString(0).trimmed(), locked = c.inString(1).trimmed().toUpper();
    const int soort = c.inInt(2);
    // Any kind other than 0 and 1 switches the kind filter off, as 0 is itself a kind and cannot
    // mean "all". The blocked filter is a plain comparison, so a text other than "J", "N" or empty
    // finds no plans.
    QSqlQuery q = run(dbOf(c),
                      QStringLiteral("SELECT plankode, oms, islocked, sortnr, soort, comm FROM anlplanh WHERE dossierid = ? "
                                     "AND (? = '' OR plankode = ?) AND (? = '' OR islocked = ?) AND (? NOT IN (0, 1) OR "
                                     "soort = ?) ORDER BY soort, sortnr, plankode"),
                      {c.session->dossierId, plan, plan, locked, locked, soort, soort});
    answerRows(c, q,
               {QStringLiteral("plankode"), QStringLiteral("oms"), QStringLiteral("islocked"), QStringLiteral("sortnr"),
                QStringLiteral("soort"), QStringLiteral("comm")},
               {FieldType::String, FieldType::String, FieldType::String, FieldType::Integer, FieldType::Integer,
                FieldType::String});
}

// B_ANLh_InsertUpdate(pMode, pPlanKode, pOms, pIsLocked, pSortnr, pSoort, pComm)
void writePlan(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    // The comment is argument 6 but stands fourth here, before the sort number (4) and the kind
    // (5), because the braces follow the field order of Plan and not that of the call.
    Plan p{c.inString(1), c.inString(2), c.inString(3), c.inString(6), c.inInt(4), c.inInt(5)};
    answerRefusal(c, storePlan(dbOf(c), c.session->dossierId, c.inString(0).trimmed().toUpper(), p));
}

// B_ANLh_Delete(pPlanKode): only a plan without accounts; its selections go with it.
void deletePlan(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    QSqlDatabase db = dbOf(c);
    const int dossier = c.session->dossierId;
    const QString plan = c.inString(0).trimmed();
    if (!planExists(db, dossier, plan)) {
        refuseCall(c, QStringLiteral("Analytisch plan %1 bestaat niet.").arg(plan));
        return;
    }
    // Blocked accounts count as well: each account has to be deleted before its plan can go.
    if (exists(db, QStringLiteral("SELECT 1 FROM anlplanr WHERE dossierid = ? AND plankode = ?"), {dossier, plan})) {
        refuseCall(c, QStringLiteral("Analytisch plan %1 heeft nog analytische rekeningen en kan niet worden "
                                     "verwijderd.")
                          .arg(plan));
        return;
    }
    // Dependent rows go first and the plan itself last. The table names come from this fixed list
    // and are put into the SQL text because a placeholder cannot stand for a table name; the
    // values are bound.
    for (const char *table : {"anlbvrst", "anlverd", "anlplanh"})
        run(db, QStringLiteral("DELETE FROM %1 WHERE dossierid = ? AND plankode = ?").arg(QLatin1String(table)),
            {dossier, plan});
    answerResult(c, okResult());
}

// B_ANLd_Get(pPlanKode, pArek, pIsLocked, out pResult): the accounts of a plan by number
// (one when a number is given; only blocked or unblocked ones for "J"/"N").
void getAccounts(Call &c)
{
    if (refuseReadWithoutDossier(c))
        return;
    const QString plan = c.inString(0).trimmed(), arek = c.inString(1).trimmed(),
                  locked = c.inString(2).trimmed().toUpper();
    // Unlike in getPlans, the plan code is no optional filter: an empty one matches no plan and
    // gives an empty result.
    QSqlQuery q = run(dbOf(c),
                      QStringLiteral("SELECT plankode, arek, oms, islocked, comm FROM anlplanr WHERE dossierid = ? AND "
                                     "plankode = ? AND (? = '' OR arek = ?) AND (? = '' OR islocked = ?) ORDER BY arek"),
                      {c.session->dossierId, plan, arek, arek, locked, locked});
    answerRows(c, q,
               {QStringLiteral("plankode"), QStringLiteral("arek"), QStringLiteral("oms"), QStringLiteral("islocked"),
                QStringLiteral("comm")},
               {FieldType::String, FieldType::String, FieldType::String, FieldType::String, FieldType::String});
}

// B_ANLd_InsertUpdate(pMode, pPlanKode, pArek, pOms, pIsLocked, pComm)
void writeAccount(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    Account a{c.inString(1), c.inString(2), c.inString(3), c.inString(4), c.inString(5)};
    answerRefusal(c, storeAccount(dbOf(c), c.session->dossierId, c.inString(0).trimmed().toUpper(), a));
}

// Deletes the row of `table` in the plan whose `column` is the call's second value, with
// the proposal lines under it; refused with `missing` (the value for %1) when there is none.
void deleteWithProposals(Call &c, const char *table, const char *column, const QString &missing)
{
    if (!needsLevel(c, LevelUser))
        return;
    QSqlDatabase db = dbOf(c);
    const QVariantList key{c.session->dossierId, c.inString(0).trimmed(), c.inString(1).trimmed()};
    const QString where = QStringLiteral(" WHERE dossierid = ? AND plankode = ? AND %1 = ?").arg(QLatin1String(column));
    if (!exists(db, QStringLiteral("SELECT 1 FROM ") + QLatin1String(table) + where, key)) {
        refuseCall(c, missing.arg(key[2].toString()));
        return;
    }
    for (const char *from : {"anlbvrst", table})
        run(db, QStringLiteral("DELETE FROM ") + QLatin1String(from) + where, key);
    answerResult(c, okResult());
}

// B_ANLd_Delete(pPlanKode, pArek): the account and its proposal lines.
void deleteAccount(Call &c)
{
    deleteWithProposals(c, "anlplanr", "arek", QStringLiteral("Analytische rekening %1 bestaat niet."));
}

// B_ANLverd_InsertUpdate(pMode, pPlanKode, pBrs, pOms)
void writeSelection(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    answerRefusal(c, storeSelection(dbOf(c), c.session->dossierId, c.inString(0).trimmed().toUpper(), c.inString(1),
                                    c.inString(2), c.inString(3)));
}

// B_ANLverd_Delete(pPlanKode, pBrs): the selection and its proposals.
void deleteSelection(Call &c)
{
    deleteWithProposals(c, "anlverd", "brs", QStringLiteral("Selectie %1 bestaat niet."));
}

// B_ANLbvrst_Gen(pBjnr, pPlanKode, pBrs, pSoortDoc, pDagb): the fiscal year 0 or less is
// the session's.
void generateProposals(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    // Only the number is settled here; makeProposals checks that the year exists in the dossier,
    // also when it comes from the session.
    const int year = c.inInt(0) > 0 ? c.inInt(0) : c.session->fiscalYear;
    answerRefusal(c, makeProposals(dbOf(c), c.session->dossierId, year, c.inString(1), c.inString(2), c.inString(3),
                                   c.inString(4)));
}

// B_ANLbvrst_Get(pPlanKode, pBrs, pSoortDoc, pDagb, pArek, out pResult): the proposal lines
// of a selection (an empty kind, journal or account: all), with the accounts' descriptions.
void getProposals(Call &c)
{
    if (refuseReadWithoutDossier(c))
        return;
    QVariantList values{c.session->dossierId, c.inString(0).trimmed(), c.inString(1).trimmed()};
    // The kind, journal and account are optional and each fills two placeholders, the test for
    // empty and the comparison. Together with the dossier, plan and selection that makes nine
    // values, in the order of the query.
    for (int i : {2, 3, 4}) {
        const QString v = c.inString(i).trimmed();
        values << v << v;
    }
    // The LEFT JOIN keeps a line whose account is not found, and COALESCE then gives it an empty
    // description instead of NULL. The names and types passed to answerRows follow the order of
    // the selected columns, so a column added here must be added to both lists at the same place.
    QSqlQuery q = run(dbOf(c),
                      QStringLiteral("SELECT b.plankode, b.brs, b.soortdoc, b.dagb, b.arek, b.pb, b.bedrag, b.aantal, "
                                     "COALESCE(r.oms, '') FROM anlbvrst b LEFT JOIN anlplanr r ON r.dossierid = "
                                     "b.dossierid AND r.plankode = b.plankode AND r.arek = b.arek WHERE b.dossierid = ? "
                                     "AND b.plankode = ? AND b.brs = ? AND (? = '' OR b.soortdoc = ?) AND (? = '' OR "
                                     "b.dagb = ?) AND (? = '' OR b.arek = ?) ORDER BY b.soortdoc, b.dagb, b.arek"),
                      values);
    answerRows(c, q,
               {QStringLiteral("PLANKODE"), QStringLiteral("BRS"), QStringLiteral("SOORTDOC"), QStringLiteral("DAGB"),
                QStringLiteral("AREK"), QStringLiteral("PB"), QStringLiteral("BEDRAG"), QStringLiteral("AANTAL"),
                QStringLiteral("OMS")},
               {FieldType::String, FieldType::String, FieldType::String, FieldType::String, FieldType::String,
                FieldType::String, FieldType::Float, FieldType::Float, FieldType::String});
}

// The full primary key of a proposal line, so it hits at most one row. Its six placeholders are
// filled by lineKey in exactly this order; change the two together.
const QString kLineWhere = QStringLiteral("dossierid = ? AND plankode = ? AND brs = ? AND soortdoc = ? AND dagb = ? AND "
                                          "arek = ?");

// The dossier comes from the session and not from the call, so a call can only name lines of the
// open dossier. The five values after it are arguments 0 to 4, which the update and the delete
// both start with. They are trimmed but otherwise compared as given, so the kind must be a capital
// as stored.
QVariantList lineKey(Call &c)
{
    QVariantList key{c.session->dossierId};
    for (int i = 0; i < 5; ++i)
        key << c.inString(i).trimmed();
    return key;
}

// A change of the proposal line the call names: the user's level and the line itself, its
// key in `key`; false, with the refusal answered, when either is missing.
bool mayChangeLine(Call &c, QSqlDatabase db, QVariantList &key)
{
    if (!needsLevel(c, LevelUser))
        return false;
    key = lineKey(c);
    if (!exists(db, QStringLiteral("SELECT 1 FROM anlbvrst WHERE ") + kLineWhere, key)) {
        refuseCall(c, QStringLiteral("Dit boekingsvoorstel bestaat niet."));
        return false;
    }
    return true;
}

// B_ANLbvrst_Update(pPlanKode, pBrs, pSoortDoc, pDagb, pArek, pPB, pBedrag, pAantal)
void updateProposal(Call &c)
{
    QSqlDatabase db = dbOf(c);
    QVariantList key;
    if (!mayChangeLine(c, db, key))
        return;
    const QString pb = c.inString(5).trimmed().toUpper();
    if (pb != QLatin1String("B") && pb != QLatin1String("P")) {
        refuseCall(c, QStringLiteral("Ongeldig soort bedrag \"%1\".").arg(pb));
        return;
    }
    // Rounds to two decimals, halves away from zero: 12.346 becomes 1234.6, then 1235, then 12.35.
    // The amount and the quantity are both stored this way.
    const auto round2 = [](double v) { return std::round(v * 100.0) / 100.0; };
    // The new values come before the key because the placeholders of SET precede those of WHERE.
    // Only this line changes: the percentages of the other accounts are not adjusted, so after a
    // change by hand they need not add up to 100 any more.
    run(db, QStringLiteral("UPDATE anlbvrst SET pb = ?, bedrag = ?, aantal = ? WHERE ") + kLineWhere,
        QVariantList{pb, round2(c.inDouble(6)), round2(c.inDouble(7))} + key);
    answerResult(c, okResult());
}

// B_ANLbvrst_Delete(pPlanKode, pBrs, pSoortDoc, pDagb, pArek)
void deleteProposal(Call &c)
{
    QSqlDatabase db = dbOf(c);
    QVariantList key;
    if (!mayChangeLine(c, db, key))
        return;
    run(db, QStringLiteral("DELETE FROM anlbvrst WHERE ") + kLineWhere, key);
    answerResult(c, okResult());
}

// ---- demo ----

// Throws when a demo routine refuses: the demo must hold what its routines accept.
void demo(const QString &refusal)
{
    if (!refusal.isEmpty())
        throw std::runtime_error("demo analytics: " + refusal.toStdString());
}

// The demo plans of both dossiers: departments as cost centres and projects as cost
// carriers; the second dossier also charges payroll costs to its departments. The first
// dossier spreads its office rent (610000) over its departments.
void seedDemo(QSqlDatabase db)
{
    // Counts the plans of all dossiers together: a single plan anywhere is enough to skip the demo
    // data. That keeps a second start from inserting the same codes again, which storePlan would
    // refuse and demo() would turn into an exception.
    QSqlQuery any = run(db, QStringLiteral("SELECT COUNT(*) FROM anlplanh"));
    if (!any.next() || any.value(0).toInt() > 0)
        return;
    any.finish();
    // Plans come before their accounts, since storeAccount refuses an account of an unknown plan.
    for (int dossier : {1, 2}) {
        demo(storePlan(db, dossier, QStringLiteral("I"),
                       {QStringLiteral("KOST"), QStringLiteral("Kostenplaatsen"), QStringLiteral("N"),
                        QStringLiteral("Afdelingen die de algemene kosten dragen."), 10, 0}));
        demo(storePlan(db, dossier, QStringLiteral("I"),
                       {QStringLiteral("PROJ"), QStringLiteral("Projecten"), QStringLiteral("N"),
                        QStringLiteral("Bouwprojecten per werf."), 10, 1}));
        const Account accounts[] = {
            {QStringLiteral("KOST"), QStringLiteral("100100"), QStringLiteral("Administratie"), QStringLiteral("N"), {}},
            {QStringLiteral("KOST"), QStringLiteral("100200"), QStringLiteral("Verkoop"), QStringLiteral("N"), {}},
            {QStringLiteral("PROJ"), QStringLiteral("200001"), QStringLiteral("Project Noord"), QStringLiteral("N"),
             QStringLiteral("Werf Antwerpen-Noord.")},
            {QStringLiteral("PROJ"), QStringLiteral("200002"), QStringLiteral("Project Zuid"), QStringLiteral("N"),
             QStringLiteral("Werf Gent-Zuid.")},
        };
        for (const Account &a : accounts)
            demo(storeAccount(db, dossier, QStringLiteral("I"), a));
    }
    // Sort number 20 puts this plan after KOST (10) within kind 0. PROJ also has 10 but is of kind
    // 1, so getPlans lists the second dossier as KOST, AFD, PROJ.
    demo(storePlan(db, 2, QStringLiteral("I"),
                   {QStringLiteral("AFD"), QStringLiteral("Afdelingen"), QStringLiteral("N"), {}, 20, 0}));
    for (const auto &[arek, oms] : {std::pair{"300100", "Administratie"}, std::pair{"300200", "Productie"},
                                    std::pair{"300300", "Verkoop"}})
        demo(storeAccount(db, 2, QStringLiteral("I"),
                          {QStringLiteral("AFD"), QLatin1String(arek), QLatin1String(oms), QStringLiteral("N"), {}}));
    // A plan no longer in use, kept for the history.
    demo(storePlan(db, 1, QStringLiteral("I"),
                   {QStringLiteral("VORIG"), QStringLiteral("Vorige afdelingen"), QStringLiteral("J"),
                    QStringLiteral("Niet meer gebruiken."), 90, 0}));
    demo(storeSelection(db, 1, QStringLiteral("I"), QStringLiteral("KOST"), QStringLiteral("610000"),
                        QStringLiteral("Huur en huurlasten")));
    // Must come last, as it spreads over the accounts present at that moment: KOST has two, so
    // each journal of kinds A, V, F and D gets two lines of 50.00. Fiscal year 1 of dossier 1 must
    // already exist, otherwise the refusal ends in an exception; a year without journals merely
    // gives no lines.
    demo(makeProposals(db, 1, 1, QStringLiteral("KOST"), QStringLiteral("610000"), QString(), QString()));
}

} // namespace

// The order counts: the tables have to exist before the demo data are written, and the demo data
// also read `boekjaren` and `dagboeken`, which are not created here and must be in place by then.
void installAnalytics(StandinServer &server)
{
    QSqlDatabase db = server.storage().db();
    createTables(db);
    if (server.options().demo)
        server.storage().writeTransaction([](QSqlDatabase tx) { seedDemo(tx); });
    const QStringList plans{"dossierid", "plankode", "oms", "islocked", "sortnr", "soort", "comm"};
    const QStringList accounts{"dossierid", "plankode", "arek", "oms", "islocked", "comm"};
    // The column names listed must be those of kSchema and kColumns. ANLpland and ANLplanr both
    // lead to the table anlplanr, so a column added to the accounts reaches both through the
    // shared list.
    registerKnownTables({{QStringLiteral("ANLplanh"), QStringLiteral("anlplanh"), plans, QStringLiteral("dossierid")},
                         {QStringLiteral("ANLpland"), QStringLiteral("anlplanr"), accounts, QStringLiteral("dossierid")},
                         // The plan's accounts under the name the older windows read them by.
                         {QStringLiteral("ANLplanr"), QStringLiteral("anlplanr"), accounts, QStringLiteral("dossierid")},
                         {QStringLiteral("ANLverd"), QStringLiteral("anlverd"),
                          {"dossierid", "plankode", "brs", "oms"}, QStringLiteral("dossierid")}});
    // The reading handlers are registered as they are, the writing ones through underWriteLock. A
    // new handler that writes belongs in it too: the routines test whether a row exists and write
    // it in separate statements, and a write in between could make the test outdated.
    server.addHandler(QStringLiteral("B_ANLh_Get"), getPlans);
    server.addHandler(QStringLiteral("B_ANLh_InsertUpdate"), underWriteLock(writePlan));
    server.addHandler(QStringLiteral("B_ANLh_Delete"), underWriteLock(deletePlan));
    server.addHandler(QStringLiteral("B_ANLd_Get"), getAccounts);
    server.addHandler(QStringLiteral("B_ANLd_InsertUpdate"), underWriteLock(writeAccount));
    server.addHandler(QStringLiteral("B_ANLd_Delete"), underWriteLock(deleteAccount));
    server.addHandler(QStringLiteral("B_ANLverd_InsertUpdate"), underWriteLock(writeSelection));
    server.addHandler(QStringLiteral("B_ANLverd_Delete"), underWriteLock(deleteSelection));
    server.addHandler(QStringLiteral("B_ANLbvrst_Gen"), underWriteLock(generateProposals));
    server.addHandler(QStringLiteral("B_ANLbvrst_Get"), getProposals);
    server.addHandler(QStringLiteral("B_ANLbvrst_Update"), underWriteLock(updateProposal));
    server.addHandler(QStringLiteral("B_ANLbvrst_Delete"), underWriteLock(deleteProposal));
}

} // namespace ksb::standin
