/*
 * Keeps the rules of each dossier that give bank statement lines and payroll entries a booking
 * target, and applies them. The five statement rule tables are written through writeRule and
 * deleteRule, which take their SQL from a RuleTable constant, while the payroll conversion has its
 * own getSoda and writeSoda. For a stored statement line, proposeByRules reads its facts, takes
 * the first target matchRules finds and writes it on the line; sodaLedgerAccount and
 * bookSodaDepartment look up the payroll conversion. The functions share no state but the
 * database, so installCodaRules has to create the tables before anything else here runs.
 */
#include "CodaRules.h"

#include "Answers.h"
#include "CodaMatching.h"
#include "Documents.h"
#include "StandinServer.h"
#include "TableRead.h"

#include "MemTable.h"
#include "TFDJSONDataSets.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include <cmath>
#include <optional>

namespace ksb::standin {

namespace {

using FT = ksb::memtable::FieldType;

// Every key starts with the dossier, so rule numbers run separately per dossier, and the lines of
// coda2globd are numbered again within each volgnr. The column order matters: seedDemo inserts
// without naming columns.
const char *const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS coda2dop (dossierid INTEGER NOT NULL, dopnr INTEGER NOT NULL, vercode TEXT NOT NULL, "
    "naam TEXT NOT NULL DEFAULT '', med TEXT NOT NULL DEFAULT '', kl TEXT NOT NULL DEFAULT '', klnr TEXT NOT NULL "
    "DEFAULT '', brs TEXT NOT NULL DEFAULT '', bedrag REAL NOT NULL DEFAULT 0, PRIMARY KEY (dossierid, dopnr))",
    "CREATE TABLE IF NOT EXISTS coda2dom (dossierid INTEGER NOT NULL, domnr INTEGER NOT NULL, vercode TEXT NOT NULL, "
    "naam TEXT NOT NULL DEFAULT '', senr TEXT NOT NULL DEFAULT '', kl TEXT NOT NULL DEFAULT '', klnr TEXT NOT NULL "
    "DEFAULT '', brs TEXT NOT NULL DEFAULT '', PRIMARY KEY (dossierid, domnr))",
    "CREATE TABLE IF NOT EXISTS coda2auto (dossierid INTEGER NOT NULL, autonr INTEGER NOT NULL, oms TEXT NOT NULL "
    "DEFAULT '', vercode TEXT NOT NULL, soortmed TEXT NOT NULL DEFAULT '0', typemed TEXT NOT NULL DEFAULT '', meddata "
    "TEXT NOT NULL DEFAULT '', kl TEXT NOT NULL DEFAULT '', klnr TEXT NOT NULL DEFAULT '', brs TEXT NOT NULL DEFAULT '', "
    "PRIMARY KEY (dossierid, autonr))",
    "CREATE TABLE IF NOT EXISTS coda2globh (dossierid INTEGER NOT NULL, volgnr INTEGER NOT NULL, vercode TEXT NOT NULL, "
    "med TEXT NOT NULL DEFAULT '', refkl TEXT NOT NULL DEFAULT '', rektegenpartij TEXT NOT NULL DEFAULT '', "
    "naamtegenpartij TEXT NOT NULL DEFAULT '', PRIMARY KEY (dossierid, volgnr))",
    "CREATE TABLE IF NOT EXISTS coda2globd (dossierid INTEGER NOT NULL, volgnr INTEGER NOT NULL, lynnr INTEGER NOT NULL, "
    "vercode TEXT NOT NULL, kl TEXT NOT NULL DEFAULT '', klnr TEXT NOT NULL DEFAULT '', brs TEXT NOT NULL DEFAULT '', "
    "PRIMARY KEY (dossierid, volgnr, lynnr))",
    // Kind 0 converts a payroll account to a ledger account, kind 1 a department to an
    // analytic account of the plan `plankode`.
    "CREATE TABLE IF NOT EXISTS soda2conv (dossierid INTEGER NOT NULL, soort INTEGER NOT NULL, sodarek TEXT NOT NULL, "
    "qvbrs TEXT NOT NULL, plankode TEXT NOT NULL DEFAULT '', PRIMARY KEY (dossierid, soort, sodarek))",
};

// One rule table as its writes take it: the key the server numbers, the fields in the
// order of the call's arguments from `firstArg`, and, for detail lines, the column of the
// owning row (the argument before the key).
struct RuleTable {
    // Table and column names are pasted into the SQL text, as they cannot be bound as values, so
    // they must stay constants of this code and never come from a call.
    const char *sql;
    const char *key;
    // These names serve both as columns and as the order of the arguments; moving one here changes
    // which argument is stored in it.
    QStringList fields;
    // The key is the argument just before this one, at firstArg - 1.
    int firstArg;
    // True when the fields include kl, klnr and brs, which writeRule then checks with
    // targetRefusal.
    bool hasTarget;
    // Stays null for tables whose rows stand alone; the SQL then gets no extra condition and the
    // parent number is ignored.
    const char *parent = nullptr;
};

// With firstArg 2 the arguments are 0 the mode, 1 dopnr, 2 vercode, and so on up to 8 for bedrag.
const RuleTable kDop{"coda2dop", "dopnr", {"vercode", "naam", "med", "kl", "klnr", "brs", "bedrag"}, 2, true};
const RuleTable kDom{"coda2dom", "domnr", {"vercode", "naam", "senr", "kl", "klnr", "brs"}, 2, true};
const RuleTable kAuto{"coda2auto", "autonr", {"oms", "vercode", "soortmed", "typemed", "meddata", "kl", "klnr", "brs"}, 2,
                      true};
// Has no target of its own: the booking target comes from the detail lines in coda2globd.
const RuleTable kGlobh{"coda2globh", "volgnr", {"vercode", "med", "refkl", "rektegenpartij", "naamtegenpartij"}, 2, false};
// The owning row shifts the arguments by one: 0 the mode, 1 volgnr, 2 lynnr, and the fields from
// 3.
const RuleTable kGlobd{"coda2globd", "lynnr", {"vercode", "kl", "klnr", "brs"}, 3, true, "volgnr"};

// A refusal whose reason is in both texts: some windows show only the technical one.
void refuse(Call &c, const QString &why)
{
    answerResult(c, failure(why, why));
}

// The fiscal year whose accounts a target may name: the one the session opened, else
// any year not closed (0).
int sessionYear(Call &c)
{
    return c.session ? c.session->fiscalYear : 0;
}

// The year is bound twice because the placeholders are positional: once for the test on 0, which
// switches the filter off, and once for the comparison. A closed year never counts, even when it
// is the one the session opened.
bool accountExists(QSqlDatabase db, int dossier, int year, const QString &brs)
{
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT 1 FROM bjar a JOIN boekjaren y ON y.dossierid = a.dossierid AND y.nr = "
                                          "a.bjnr WHERE a.dossierid = ? AND a.brs = ? AND y.afgesloten <> 'J' AND "
                                          "(? = 0 OR a.bjnr = ?) LIMIT 1"),
                           {dossier, brs, year, year}, "finding an account");
    return q.next();
}

// Why a booking target cannot be used; empty when it can. A target names a customer or
// supplier, an account of the open year, or both.
QString targetRefusal(QSqlDatabase db, int dossier, int year, const QString &kl, const QString &klnr, const QString &brs)
{
    // One of the two being filled is enough to demand a valid relation, so a number without K or L
    // is refused, and so is K or L without an existing number.
    if (!kl.trimmed().isEmpty() || !klnr.trimmed().isEmpty()) {
        // Compared without trimming, because the value is also stored as it came; " K" is refused.
        if (kl != QLatin1String("K") && kl != QLatin1String("L"))
            return QStringLiteral("K/L moet K (klant) of L (leverancier) zijn.");
        QSqlQuery r = runBound(db, QStringLiteral("SELECT 1 FROM dosadr WHERE dossierid = ? AND kl = ? AND klnr = ?"),
                               {dossier, kl, klnr}, "finding a relation");
        if (!r.next())
            return (kl == QLatin1String("K") ? QStringLiteral("Klant %1 bestaat niet.")
                                             : QStringLiteral("Leverancier %1 bestaat niet."))
                .arg(klnr.trimmed());
    }
    // Checked even when a relation is given, since a rule may name both and proposeByRules then
    // prefers this account over the central one.
    if (!brs.trimmed().isEmpty() && !accountExists(db, dossier, year, brs))
        return QStringLiteral("Rekening %1 bestaat niet in het geopende boekjaar.").arg(brs.trimmed());
    return {};
}

// The parent only counts for tables that have an owning column; callers pass 0 for the others.
bool rowExists(QSqlDatabase db, const RuleTable &t, int dossier, int parent, int key)
{
    QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE dossierid = ? AND %2 = ?").arg(QLatin1String(t.sql), QLatin1String(t.key));
    QVariantList values{dossier, key};
    if (t.parent) {
        sql += QStringLiteral(" AND %1 = ?").arg(QLatin1String(t.parent));
        // Must follow the key, as the extra condition is appended at the end of the SQL and the
        // values are bound by position.
        values << parent;
    }
    QSqlQuery q = runBound(db, sql, values, "finding a rule");
    return q.next();
}

// The insert ("I", a number given by the server) or update ("U" of an existing row) of
// one rule row; the arguments are the mode, [the owning row,] the key and the fields.
void writeRule(Call &c, const RuleTable &t)
{
    // Comes first because the lines below use the session's dossier.
    if (!needsLevel(c, LevelUser))
        return;
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId;
    const QString mode = c.inString(0).trimmed().toUpper();
    const int parent = t.parent ? c.inInt(1) : 0;
    // Only an update uses this number; an insert replaces it with the next free one.
    int key = c.inInt(t.firstArg - 1);
    QVariantList values;
    // The amount is the one field read as a number; the others are kept as text exactly as given,
    // which is why the matching trims them when it reads them.
    for (int i = 0; i < t.fields.size(); ++i)
        values << (t.fields[i] == QLatin1String("bedrag") ? QVariant(c.inDouble(t.firstArg + i))
                                                          : QVariant(c.inString(t.firstArg + i)));
    // Finds a field by its name, so the checks below work for every table whatever its field
    // order. A name the table lacks gives an empty text, because indexOf returns -1 and value()
    // then falls back to an empty variant.
    const auto field = [&](const char *name) { return values.value(t.fields.indexOf(QLatin1String(name))).toString(); };
    if (mode != QLatin1String("I") && mode != QLatin1String("U"))
        return refuse(c, QStringLiteral("Ongeldige bewerking \"%1\".").arg(mode));
    // matchRules selects on this code, so a rule without one could not be found for a line that
    // has one.
    if (field("vercode").trimmed().isEmpty())
        return refuse(c, QStringLiteral("De code van de verrichting is verplicht."));
    // The owner is itself a row of coda2globh, which has no parent, hence the 0. Without this test
    // a detail could be stored under a header that does not exist.
    if (t.parent && !rowExists(db, kGlobh, dossier, 0, parent))
        return refuse(c, QStringLiteral("Geglobaliseerde verrichting %1 bestaat niet.").arg(parent));
    if (t.hasTarget) {
        const QString why = targetRefusal(db, dossier, sessionYear(c), field("kl"), field("klnr"), field("brs"));
        if (!why.isEmpty())
            return refuse(c, why);
    }
    QStringList assignments;
    for (const QString &f : t.fields)
        assignments << f + QStringLiteral(" = ?");
    if (mode == QLatin1String("U")) {
        // An UPDATE that touches no row is no error in SQL, so a rule deleted in the meantime has
        // to be noticed here.
        if (!rowExists(db, t, dossier, parent, key))
            return refuse(c, QStringLiteral("Deze regel bestaat niet meer."));
        QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE dossierid = ? AND %3 = ?")
                          .arg(QLatin1String(t.sql), assignments.join(QStringLiteral(", ")), QLatin1String(t.key));
        // The bound values follow the text of the statement: first the SET fields, then the
        // dossier and key, then the owning row.
        values << dossier << key;
        if (t.parent) {
            sql += QStringLiteral(" AND %1 = ?").arg(QLatin1String(t.parent));
            values << parent;
        }
        runBound(db, sql, values, "changing a rule");
        return answerResult(c, okResult());
    }
    // One above the highest number in use, and 1 for an empty table: rules 1, 2 and 4 give 5. When
    // the highest rule is deleted its number is given out again. The number is read in one
    // statement and used in another, so two inserts must not interleave; the handlers are
    // registered through underWriteLock.
    QString next = QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2 WHERE dossierid = ?")
                       .arg(QLatin1String(t.key), QLatin1String(t.sql));
    QVariantList scope{dossier};
    if (t.parent) {
        next += QStringLiteral(" AND %1 = ?").arg(QLatin1String(t.parent));
        // Detail lines are numbered per owner, so the first line of each globalised transaction
        // gets 1.
        scope << parent;
    }
    QSqlQuery n = runBound(db, next, scope, "numbering a rule");
    key = n.next() ? n.value(0).toInt() : 1;
    QStringList columns{QStringLiteral("dossierid"), QLatin1String(t.key)};
    QVariantList row{dossier, key};
    if (t.parent) {
        columns << QLatin1String(t.parent);
        row << parent;
    }
    // Columns and values are built side by side in the same order: dossier, key, owner if any,
    // then the fields. Adding to one list without the other shifts all that follows.
    columns << t.fields;
    row << values;
    runBound(db,
             QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                 .arg(QLatin1String(t.sql), columns.join(QStringLiteral(", ")),
                      QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
             row, "adding a rule");
    // The number given to the new row goes back in DPar1, as the caller could not know it
    // beforehand.
    auto r = okResult();
    r->DPar1 = key;
    answerResult(c, std::move(r));
}

// Deletes one rule row by its key ([the owning row,] the key); a globalised transaction
// takes its details along.
void deleteRule(Call &c, const RuleTable &t)
{
    if (!needsLevel(c, LevelUser))
        return;
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId;
    // Without a mode argument the positions start one earlier than in writeRule: the owner is 0
    // and the key 1 for detail lines, and the key is 0 for the other tables.
    const int parent = t.parent ? c.inInt(0) : 0;
    const int key = c.inInt(t.parent ? 1 : 0);
    if (!rowExists(db, t, dossier, parent, key))
        return refuse(c, QStringLiteral("Deze regel bestaat niet meer."));
    QString sql = QStringLiteral("DELETE FROM %1 WHERE dossierid = ? AND %2 = ?").arg(QLatin1String(t.sql), QLatin1String(t.key));
    QVariantList values{dossier, key};
    if (t.parent) {
        sql += QStringLiteral(" AND %1 = ?").arg(QLatin1String(t.parent));
        values << parent;
    }
    runBound(db, sql, values, "deleting a rule");
    // Recognised by address, which works because the handlers pass the constant itself; a copy of
    // kGlobh would leave the details behind. Since writeRule reuses the highest number after a
    // delete, details left behind would turn up under the next header that gets the same number.
    if (&t == &kGlobh)
        runBound(db, QStringLiteral("DELETE FROM coda2globd WHERE dossierid = ? AND volgnr = ?"), {dossier, key},
                 "deleting the details of a globalised transaction");
    answerResult(c, okResult());
}

// The analytic plan of the payroll departments: bookkeeping parameter row 5, "par2".
QString sodaPlan(QSqlDatabase db, int dossier)
{
    // Gives an empty text when the dossier has no such parameter row.
    QSqlQuery q = runBound(db, QStringLiteral("SELECT par2 FROM ksbpm1 WHERE dossierid = ? AND nr = 5"), {dossier},
                           "reading the analytic plan of the departments");
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

bool analyticExists(QSqlDatabase db, int dossier, const QString &plan, const QString &arek)
{
    QSqlQuery q = runBound(db, QStringLiteral("SELECT 1 FROM anlplanr WHERE dossierid = ? AND plankode = ? AND arek = ?"),
                           {dossier, plan, arek}, "finding an analytic account");
    return q.next();
}

// B_PAR_SODA2_Get(pSoort, pSodaRek, pPlankode, out pResult): "SODA2H" with the conversion
// rows of the kind (those of one SODA account when given; kind 1 those of the plan).
void getSoda(Call &c)
{
    ksb::datasnap::TFDJSONDataSets sets;
    if (refuseReadWithoutDossier(c))
        return;
    const int dossier = c.session->dossierId;
    // Every kind other than 1 is read as the ledger conversion, kind 0.
    const int kind = c.inInt(0);
    const QString only = c.inString(1).trimmed();
    // Both statements return the same three columns, so one table layout serves both kinds. A
    // missing account does not drop the conversion row; it only leaves the description empty. For
    // kind 0 the description comes from the opened year, or from the highest year number when none
    // is opened.
    const QString sql =
        kind == 1 ? QStringLiteral("SELECT s.sodarek, s.qvbrs, COALESCE(a.oms, '') FROM soda2conv s LEFT JOIN anlplanr a ON "
                                   "a.dossierid = s.dossierid AND a.plankode = s.plankode AND a.arek = s.qvbrs WHERE "
                                   "s.dossierid = ? AND s.soort = 1 AND s.plankode = ? AND (? = '' OR s.sodarek = ?) "
                                   "ORDER BY s.sodarek")
                  : QStringLiteral("SELECT s.sodarek, s.qvbrs, COALESCE((SELECT a.oms FROM bjar a WHERE a.dossierid = "
                                   "s.dossierid AND a.brs = s.qvbrs AND (? = 0 OR a.bjnr = ?) ORDER BY a.bjnr DESC "
                                   "LIMIT 1), '') FROM soda2conv s WHERE s.dossierid = ? AND s.soort = 0 AND (? = '' OR "
                                   "s.sodarek = ?) ORDER BY s.sodarek");
    const int year = sessionYear(c);
    // The two statements have their placeholders in a different order: the year comes first for
    // kind 0, because its subquery stands in the column list. Change these lists together with the
    // SQL.
    const QVariantList values = kind == 1 ? QVariantList{dossier, c.inString(2).trimmed(), only, only}
                                          : QVariantList{year, year, dossier, only, only};
    QSqlQuery q = runBound(c.server.storage().db(), sql, values, "reading the payroll conversion");
    sets.Add(QStringLiteral("SODA2H"),
             tableFromQuery(q, {QStringLiteral("sodarek"), QStringLiteral("qvbrs"), QStringLiteral("oms")}, {}));
    answerDataSets(c, sets);
}

// B_PAR_SODA2_BRS_IUD(pMode, pSoort, pSodaRek, pQVBrs): adds ("I", a new SODA account),
// changes ("U") or deletes ("D") one conversion row.
void writeSoda(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId;
    const QString mode = c.inString(0).trimmed().toUpper();
    const int kind = c.inInt(1);
    const QString sodarek = c.inString(2).trimmed();
    const QString target = c.inString(3).trimmed();
    if (kind != 0 && kind != 1)
        return refuse(c, QStringLiteral("Ongeldige soort %1.").arg(kind));
    if (sodarek.isEmpty())
        return refuse(c, QStringLiteral("De SODA-rekening is verplicht."));
    // Taken from the dossier's parameter and not from the call; ledger rows are stored with an
    // empty plan.
    const QString plan = kind == 1 ? sodaPlan(db, dossier) : QString();
    // Looked up once for all three modes, as each of them depends on whether the row is there.
    QSqlQuery e = runBound(db, QStringLiteral("SELECT 1 FROM soda2conv WHERE dossierid = ? AND soort = ? AND sodarek = ?"),
                           {dossier, kind, sodarek}, "finding a conversion row");
    const bool exists = e.next();
    // Handled before the target is checked, so a row can still be deleted when the account it
    // points to no longer exists.
    if (mode == QLatin1String("D")) {
        if (!exists)
            return refuse(c, QStringLiteral("SODA-rekening %1 bestaat niet.").arg(sodarek));
        runBound(db, QStringLiteral("DELETE FROM soda2conv WHERE dossierid = ? AND soort = ? AND sodarek = ?"),
                 {dossier, kind, sodarek}, "deleting a conversion row");
        return answerResult(c, okResult());
    }
    if (mode != QLatin1String("I") && mode != QLatin1String("U"))
        return refuse(c, QStringLiteral("Ongeldige bewerking \"%1\".").arg(mode));
    if (mode == QLatin1String("I") && exists)
        return refuse(c, QStringLiteral("SODA-rekening %1 bestaat al.").arg(sodarek));
    if (mode == QLatin1String("U") && !exists)
        return refuse(c, QStringLiteral("SODA-rekening %1 bestaat niet.").arg(sodarek));
    if (kind == 0 && !accountExists(db, dossier, sessionYear(c), target))
        return refuse(c, QStringLiteral("Rekening %1 bestaat niet in het geopende boekjaar.").arg(target));
    if (kind == 1 && !analyticExists(db, dossier, plan, target))
        return refuse(c, QStringLiteral("Analytische rekening %1 bestaat niet in plan %2.").arg(target, plan));
    // One statement serves both modes, because the tests above have already settled whether the
    // row may exist. A change replaces the whole row, so it also takes over the plan that the
    // parameter names now.
    runBound(db,
             QStringLiteral("INSERT OR REPLACE INTO soda2conv (dossierid, soort, sodarek, qvbrs, plankode) VALUES (?, ?, ?, "
                            "?, ?)"),
             {dossier, kind, sodarek, target, plan}, "storing a conversion row");
    answerResult(c, okResult());
}

// ---- applying the rules to a statement line ----

struct LineFacts {
    // The texts are trimmed when read, except med and meddata.
    QString vercode, soortmed, typemed, med, rekening, naam, refkl, meddata;
    double bedrag = 0;
};

// Detail number 0 reads the movement itself. No value comes back when the line does not exist,
// which callers must tell apart from a line with empty fields.
std::optional<LineFacts> lineFacts(QSqlDatabase db, int dossier, int codanr, int volgnr, int detailnr)
{
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT vercode, soortmed, typemed, med, rektegenpartij, naamtegenpartij, refkl, "
                                          "meddata, bedrag FROM coda_lines WHERE dossierid = ? AND codanr = ? AND volgnr = ? "
                                          "AND detailnr = ?"),
                           {dossier, codanr, volgnr, detailnr}, "reading a line to analyse");
    if (!q.next())
        return std::nullopt;
    // The values must stand in the order in which the struct declares its members. The
    // communication is not trimmed, because automatic rules count positions in it and a lost
    // leading blank would shift them all.
    return LineFacts{q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                     q.value(3).toString(),           q.value(4).toString().trimmed(), q.value(5).toString().trimmed(),
                     q.value(6).toString().trimmed(), q.value(7).toString(),           q.value(8).toDouble()};
}

// The criteria of an automatic rule, one "from:to:value" per line (positions from 1 in
// the communication); every criterion must hold. A line of another form never holds.
bool criteriaHold(const QString &criteria, const QString &communication)
{
    // The last group takes the rest of the line, colons included, so "1:3:a:b" asks for "a:b".
    static const QRegularExpression form(QStringLiteral(R"(^\s*(\d+)\s*:\s*(\d+)\s*:(.*)$)"));
    const QStringList lines = criteria.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        const QRegularExpressionMatch m = form.match(line);
        if (!m.hasMatch())
            return false;
        const int from = m.captured(1).toInt(), to = m.captured(2).toInt();
        // A range that makes no sense fails the whole rule instead of being skipped, since
        // skipping it would make the rule match more lines than it describes. A number too large
        // for an int reads as 0 and also ends here.
        if (from < 1 || to < from)
            return false;
        // Positions count from 1 and include the end. "1:8:INTREST" takes mid(0, 8), which from
        // "INTREST SPAREN" is "INTREST " and equals the value once trimmed. A range past the end
        // of the communication gives an empty text, which only an empty value matches.
        if (communication.mid(from - 1, to - from + 1).trimmed() != m.captured(3).trimmed())
            return false;
    }
    // Also reached when there are no criteria at all; such a rule matches on its transaction code
    // and kind of communication alone.
    return true;
}

// The creditor number of a direct debit as the communication's parts carry it.
QString creditorOf(const QString &meddata)
{
    // The first part with this key wins. The prefix is 9 characters long, which is where mid(9)
    // starts; change both together.
    for (const QString &part : meddata.split(QLatin1Char('\n')))
        if (part.startsWith(QLatin1String("S_127SEN:")))
            return part.mid(9).trimmed();
    return {};
}

// What a rule proposes: a relation (kl and klnr), an account (brs), or both. An empty member means
// the rule does not name it.
struct Target {
    QString kl, klnr, brs;
};

// Reads three neighbouring columns from `first`, so each query must select kl, klnr and brs
// together in that order and already stand on a row. It always returns a value; the optional only
// suits the return type of matchRules.
std::optional<Target> targetOf(QSqlQuery &q, int first)
{
    return Target{q.value(first).toString().trimmed(), q.value(first + 1).toString().trimmed(),
                  q.value(first + 2).toString().trimmed()};
}

// Tries standing orders, direct debits, automatic rules and globalised transactions in that order,
// and within each the lowest number first. The first hit ends the search, so a standing order wins
// over an automatic rule for the same code.
std::optional<Target> matchRules(QSqlDatabase db, int dossier, const LineFacts &l, const std::optional<LineFacts> &movement)
{
    QSqlQuery dop = runBound(db,
                             QStringLiteral("SELECT med, bedrag, kl, klnr, brs FROM coda2dop WHERE dossierid = ? AND "
                                            "TRIM(vercode) = ? ORDER BY dopnr"),
                             {dossier, l.vercode}, "matching standing orders");
    while (dop.next()) {
        const double amount = dop.value(1).toDouble();
        // A rule amount of -999999 accepts any amount. Otherwise both are compared in whole cents,
        // which avoids differences in floating point, and without their sign: a rule of 950 and a
        // line of -950.00 both become 95000.
        const bool amountFits = std::lround(amount) == -999999 || std::llround(std::fabs(amount) * 100) == std::llround(std::fabs(l.bedrag) * 100);
        // Both sides are normalised, so the account in the rule need not be written exactly as on
        // the statement.
        if (normalisedAccount(dop.value(0).toString()) == normalisedAccount(l.rekening) && amountFits)
            return targetOf(dop, 2);
    }
    const QString creditor = creditorOf(l.meddata);
    // Without a creditor number the table is not read, so a rule with an empty senr cannot catch
    // such a line.
    if (!creditor.isEmpty()) {
        QSqlQuery dom = runBound(db,
                                 QStringLiteral("SELECT senr, kl, klnr, brs FROM coda2dom WHERE dossierid = ? AND "
                                                "TRIM(vercode) = ? ORDER BY domnr"),
                                 {dossier, l.vercode}, "matching direct debits");
        while (dom.next())
            if (dom.value(0).toString().trimmed().compare(creditor, Qt::CaseInsensitive) == 0)
                return targetOf(dom, 1);
    }
    QSqlQuery aut = runBound(db,
                             QStringLiteral("SELECT soortmed, typemed, meddata, kl, klnr, brs FROM coda2auto WHERE "
                                            "dossierid = ? AND TRIM(vercode) = ? ORDER BY autonr"),
                             {dossier, l.vercode}, "matching automatic rules");
    const bool structured = l.soortmed == QLatin1String("1");
    while (aut.next()) {
        // A rule for free communications is never tried on a structured one, nor the other way
        // round.
        if ((aut.value(0).toString().trimmed() == QLatin1String("1")) != structured)
            continue;
        // Compared as numbers, so "1" in a rule fits "001" on a line; an empty type counts as 0.
        if (structured && aut.value(1).toString().trimmed().toInt() != l.typemed.toInt())
            continue;
        if (criteriaHold(aut.value(2).toString(), l.med))
            return targetOf(aut, 3);
    }
    // A globalised transaction is recognised on the movement that groups the line (or on
    // the line itself); its detail of the line's transaction code gives the target.
    const LineFacts &head = movement ? *movement : l;
    // No filter on the code of the line here: the header is compared with the grouping movement,
    // whose code may differ from that of the line. The line's own code only selects the detail
    // further down.
    QSqlQuery glob = runBound(db,
                              QStringLiteral("SELECT volgnr, vercode, med, refkl, rektegenpartij, naamtegenpartij FROM "
                                             "coda2globh WHERE dossierid = ? ORDER BY volgnr"),
                              {dossier}, "matching globalised transactions");
    while (glob.next()) {
        // An empty field of the header sets no condition; a filled one must equal the whole text,
        // apart from case and outer blanks.
        const auto fits = [&glob](int column, const QString &value) {
            const QString want = glob.value(column).toString().trimmed();
            return want.isEmpty() || want.compare(value.trimmed(), Qt::CaseInsensitive) == 0;
        };
        // The account is compared apart from the other fields because it has to be normalised
        // first; an empty one again sets no condition.
        const QString account = normalisedAccount(glob.value(4).toString());
        const bool accountFits = account.isEmpty() || account == normalisedAccount(head.rekening);
        if (!fits(1, head.vercode) || !fits(2, head.med) || !fits(3, head.refkl) || !fits(5, head.naam) || !accountFits)
            continue;
        QSqlQuery d = runBound(db,
                               QStringLiteral("SELECT kl, klnr, brs FROM coda2globd WHERE dossierid = ? AND volgnr = ? AND "
                                              "TRIM(vercode) = ? ORDER BY lynnr LIMIT 1"),
                               {dossier, glob.value(0), l.vercode}, "matching a globalised detail");
        // A header that fits but has no detail for this code does not end the search; the next
        // header gets its turn.
        if (d.next())
            return targetOf(d, 0);
    }
    return std::nullopt;
}

// The central account of customers or suppliers in the demo chart.
QString centralAccount(const QString &kl)
{
    // Any value but K gives the suppliers' account, so callers must first rule out an empty kl, as
    // proposeByRules does.
    return kl == QLatin1String("K") ? QStringLiteral("400000") : QStringLiteral("440000");
}

// ---- demo rules ----

void seedDemo(QSqlDatabase db)
{
    // Counts over all dossiers: a single standing order anywhere stops the seeding, so a later
    // start does not insert the same keys again.
    QSqlQuery any = runBound(db, QStringLiteral("SELECT COUNT(*) FROM coda2dop"), {}, "checking the demo rules");
    if (!any.next() || any.value(0).toInt() > 0)
        return;
    // The statements name no columns, so their values must follow the column order in kSchema; a
    // column added there needs a value here too.
    const auto insert = [&db](const char *sql, const QVariantList &values) {
        runBound(db, QLatin1String(sql), values, "seeding the demo rules");
    };
    for (int dossier : {1, 2}) {
        insert("INSERT INTO coda2dop VALUES (?, 1, '01500000', 'Immo Centrum', 'BE71096123456769', '', '', '610000', 950)",
               {dossier});
        // The amount -999999 lets this rule accept any amount paid to the account, unlike the
        // fixed 950 of the rule above.
        insert("INSERT INTO coda2dop VALUES (?, 2, '01500000', 'Leasing Auto NV', 'BE43068999999501', '', '', '613000', "
               "-999999)",
               {dossier});
        insert("INSERT INTO coda2dom VALUES (?, 1, '05010000', 'Energie Vlaanderen', 'BE12ZZZ0001', '', '', '612000')",
               {dossier});
        insert("INSERT INTO coda2dom VALUES (?, 2, '05010000', 'Telecom Plus', 'BE55ZZZ0002', '', '', '615000')", {dossier});
        // Has no criteria, so every line with this code and a free communication is booked on
        // 657000, unless an earlier rule matches.
        insert("INSERT INTO coda2auto VALUES (?, 1, 'Bankkosten', '80370000', '0', '0', '', '', '', '657000')", {dossier});
        insert("INSERT INTO coda2auto VALUES (?, 2, 'Intresten spaarrekening', '03500000', '0', '0', '1:8:INTREST', '', '', "
               "'751000')",
               {dossier});
        // A movement with code 00100000, this communication and this name is recognised by the
        // header. A line under it with code 00101000 then takes the second detail and gets account
        // 453000, while code 00100000 takes the first and gets 455000.
        insert("INSERT INTO coda2globh VALUES (?, 1, '00100000', 'Verzamelbetaling lonen', '', '', 'Sociaal Secretariaat')",
               {dossier});
        insert("INSERT INTO coda2globd VALUES (?, 1, 1, '00100000', '', '', '455000')", {dossier});
        insert("INSERT INTO coda2globd VALUES (?, 1, 2, '00101000', '', '', '453000')", {dossier});
        insert("INSERT INTO soda2conv VALUES (?, 0, '4550', '455000', '')", {dossier});
        insert("INSERT INTO soda2conv VALUES (?, 0, '620200', '620000', '')", {dossier});
        // The payroll departments are booked on the plan of the departments, which only
        // the second dossier keeps (bookkeeping parameter row 5).
        if (dossier == 2)
            insert("INSERT INTO soda2conv VALUES (?, 1, 'D01', '300100', 'AFD')", {dossier});
    }
}

} // namespace

// Returns false and leaves the line as it is when it does not exist, has no transaction code or
// fits no rule. A hit overwrites the status and links without looking at the old ones, so the
// caller decides which lines may be offered.
bool proposeByRules(QSqlDatabase db, int dossier, int codanr, int volgnr, int detailnr)
{
    const std::optional<LineFacts> line = lineFacts(db, dossier, codanr, volgnr, detailnr);
    if (!line || line->vercode.isEmpty())
        return false;
    // Only a detail line has a separate grouping movement; for detail 0 this stays empty and
    // matchRules uses the line itself.
    const std::optional<LineFacts> movement =
        detailnr > 0 ? lineFacts(db, dossier, codanr, volgnr, 0) : std::optional<LineFacts>();
    const std::optional<Target> t = matchRules(db, dossier, *line, movement);
    if (!t)
        return false;
    // The account of the rule comes first, then the central account of the relation: K without an
    // account gives 400000, L gives 440000. With neither, the account stays empty.
    const QString brs = !t->brs.isEmpty() ? t->brs : t->kl.isEmpty() ? QString() : centralAccount(t->kl);
    runBound(db,
             QStringLiteral("UPDATE coda_lines SET status = 1, lnk_kl = ?, lnk_klnr = ?, lnk_brs = ? WHERE dossierid = ? "
                            "AND codanr = ? AND volgnr = ? AND detailnr = ?"),
             {t->kl, t->klnr, brs, dossier, codanr, volgnr, detailnr}, "proposing a booking by rule");
    return true;
}

// An account without a conversion row comes back unchanged, so only accounts that differ need a
// row. In the demo rows 4550 becomes 455000, while 4551 stays 4551.
QString sodaLedgerAccount(QSqlDatabase db, int dossier, const QString &sodaAccount)
{
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT qvbrs FROM soda2conv WHERE dossierid = ? AND soort = 0 AND sodarek = ?"),
                           {dossier, sodaAccount.trimmed()}, "converting a payroll account");
    return q.next() ? q.value(0).toString() : sodaAccount;
}

// Charges the full debit and credit of one payroll line to a single analytic account, hence the
// fixed 1 for volgnr2. An empty department, or one without a conversion row, books nothing and
// reports nothing.
void bookSodaDepartment(QSqlDatabase db, int dossier, const DocKey &k, int lynnr2, const QString &brs,
                        const QString &department, double debit, double credit)
{
    if (department.isEmpty())
        return;
    // The plan comes from the conversion row, as it was when that row was stored, and not from the
    // current parameter. The key of soda2conv allows one row per department, so at most one is
    // found. If the analytic account is gone, the booking is still made, with an empty
    // description.
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT s.plankode, s.qvbrs, COALESCE(a.oms, '') FROM soda2conv s LEFT JOIN anlplanr "
                                          "a ON a.dossierid = s.dossierid AND a.plankode = s.plankode AND a.arek = s.qvbrs "
                                          "WHERE s.dossierid = ? AND s.soort = 1 AND s.sodarek = ?"),
                           {dossier, department}, "converting a payroll department");
    if (!q.next())
        return;
    runBound(db,
             QStringLiteral("INSERT INTO doc_anl (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, volgnr2, brs, "
                            "plankode, arek, oms, db, cr) VALUES (?, ?, ?, ?, ?, 1, ?, 1, ?, ?, ?, ?, ?, ?)"),
             {dossier, k.bjnr, k.soortdoc, k.dagb, k.volgnr, lynnr2, brs, q.value(0), q.value(1), q.value(2), debit, credit},
             "charging a payroll line to a department");
}

// The order matters: the tables must exist before the demo rows go in, and both come before the
// handlers that use them.
void installCodaRules(StandinServer &server)
{
    QSqlDatabase db = server.storage().db();
    runSchema(db, kSchema, "creating the statement rule tables");
    if (server.options().demo) {
        // One transaction for all demo rows: seedDemo only looks at coda2dop to decide whether it
        // has run, so a half-finished seeding would be taken for a complete one.
        db.transaction();
        seedDemo(db);
        db.commit();
    }
    // These column lists repeat those of kSchema, so a new column has to be added in both and in
    // the RuleTable constant. The payroll conversion is not listed here; it is read through
    // getSoda.
    registerKnownTables(
        {{QStringLiteral("CODA2dop"), QStringLiteral("coda2dop"),
          {"dossierid", "dopnr", "vercode", "naam", "med", "kl", "klnr", "brs", "bedrag"}, QStringLiteral("dossierid")},
         {QStringLiteral("CODA2dom"), QStringLiteral("coda2dom"),
          {"dossierid", "domnr", "vercode", "naam", "senr", "kl", "klnr", "brs"}, QStringLiteral("dossierid")},
         {QStringLiteral("CODA2auto"), QStringLiteral("coda2auto"),
          {"dossierid", "autonr", "oms", "vercode", "soortmed", "typemed", "meddata", "kl", "klnr", "brs"},
          QStringLiteral("dossierid")},
         {QStringLiteral("CODA2globh"), QStringLiteral("coda2globh"),
          {"dossierid", "volgnr", "vercode", "med", "refkl", "rektegenpartij", "naamtegenpartij"}, QStringLiteral("dossierid")},
         {QStringLiteral("CODA2globd"), QStringLiteral("coda2globd"),
          {"dossierid", "volgnr", "lynnr", "vercode", "kl", "klnr", "brs"}, QStringLiteral("dossierid")}});
    // The analytic plans and their accounts are read as the line details register them.
    const auto write = [](const RuleTable &t) { return underWriteLock([&t](Call &c) { writeRule(c, t); }); };
    // The handler keeps a reference to the table and runs long after this function has returned,
    // so pass only the constants above; a temporary RuleTable would no longer exist by then.
    const auto remove = [](const RuleTable &t) { return underWriteLock([&t](Call &c) { deleteRule(c, t); }); };
    server.addHandler(QStringLiteral("B_PAR_CODADOP_InsertUpdate"), write(kDop));
    server.addHandler(QStringLiteral("B_PAR_CODADOP_Delete"), remove(kDop));
    server.addHandler(QStringLiteral("B_PAR_CODADOM_InsertUpdate"), write(kDom));
    server.addHandler(QStringLiteral("B_PAR_CODADOM_Delete"), remove(kDom));
    server.addHandler(QStringLiteral("B_PAR_CODAAUTO_InsertUpdate"), write(kAuto));
    server.addHandler(QStringLiteral("B_PAR_CODAAUTO_Delete"), remove(kAuto));
    server.addHandler(QStringLiteral("B_PAR_CODAglobh_InsertUpdate"), write(kGlobh));
    server.addHandler(QStringLiteral("B_PAR_CODAglobh_Delete"), remove(kGlobh));
    server.addHandler(QStringLiteral("B_PAR_CODAglobd_InsertUpdate"), write(kGlobd));
    server.addHandler(QStringLiteral("B_PAR_CODAglobd_Delete"), remove(kGlobd));
    // Registered without the write lock, as it only reads.
    server.addHandler(QStringLiteral("B_PAR_SODA2_Get"), getSoda);
    server.addHandler(QStringLiteral("B_PAR_SODA2_BRS_IUD"), underWriteLock(writeSoda));
}

} // namespace ksb::standin
