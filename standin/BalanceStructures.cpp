/*
 * Stores and edits the structures of a dossier's balance: headers in balsh, their lines in balsd,
 * subtotals in balsubh and the account ranges of those in balsubd. A handler reads its arguments
 * by position from the Call, checks rights, ownership and values, runs its SQL through bound
 * values and answers with a result or a table. The tables are the state the calls share; a line of
 * action 2 ties the two halves together by naming a subtotal as (dossier, subtot). Checks come
 * before the first write, so a refused call leaves the rows as they were. The tables must exist
 * before a handler runs, which installBalanceStructures sees to.
 */
#include "BalanceStructures.h"
#include "Answers.h"

#include "StandinServer.h"
#include "TableRead.h"

#include "BASE500Objects.h"
#include "KSB500Objects.h"
#include "MemTable.h"

#include <QSet>
#include <QSqlQuery>

#include <optional>

namespace ksb::standin {

namespace {

using ksb::memtable::FieldType;

// A structure is keyed by (dossierid, soort, nr) and its lines add lynnr; a subtotal is keyed by
// (dossier, volgnr) and its ranges add nr. In balsd, dossierid owns the line while dossier and
// subtot point at the subtotal it prints, possibly one of another dossier. No foreign keys are
// declared, so the handlers themselves remove child rows and check references. Every statement
// says IF NOT EXISTS, so the list can be run again on a filled file.
const char *const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS balsh (dossierid INTEGER NOT NULL, soort TEXT NOT NULL, nr INTEGER NOT NULL, "
    "oms TEXT NOT NULL DEFAULT '', islocked TEXT NOT NULL DEFAULT 'N', comm TEXT NOT NULL DEFAULT '', "
    "btype TEXT NOT NULL DEFAULT 'B', witruimte INTEGER NOT NULL DEFAULT 0, titel TEXT NOT NULL DEFAULT '', "
    "PRIMARY KEY (dossierid, soort, nr))",
    "CREATE TABLE IF NOT EXISTS balsd (dossierid INTEGER NOT NULL, soort TEXT NOT NULL, nr INTEGER NOT NULL, "
    "lynnr INTEGER NOT NULL, actie INTEGER NOT NULL DEFAULT 0, paroms TEXT NOT NULL DEFAULT '', "
    "van TEXT NOT NULL DEFAULT '', tot TEXT NOT NULL DEFAULT '', niv INTEGER NOT NULL DEFAULT 0, "
    "dossier INTEGER NOT NULL DEFAULT 0, subtot INTEGER NOT NULL DEFAULT 0, ht INTEGER NOT NULL DEFAULT 0, "
    "PRIMARY KEY (dossierid, soort, nr, lynnr))",
    "CREATE TABLE IF NOT EXISTS balsubh (dossier INTEGER NOT NULL, volgnr INTEGER NOT NULL, "
    "oms TEXT NOT NULL DEFAULT '', soort INTEGER NOT NULL DEFAULT 0, codes TEXT NOT NULL DEFAULT '', "
    "toelichting TEXT NOT NULL DEFAULT '', PRIMARY KEY (dossier, volgnr))",
    "CREATE TABLE IF NOT EXISTS balsubd (dossier INTEGER NOT NULL, volgnr INTEGER NOT NULL, nr INTEGER NOT NULL, "
    "van TEXT NOT NULL DEFAULT '', tot TEXT NOT NULL DEFAULT '', PRIMARY KEY (dossier, volgnr, nr))",
    // The generic reads scope rows by "dossierid"; the subtotals name their dossier "Dossier".
    "CREATE VIEW IF NOT EXISTS ksbbalsubh_read AS SELECT dossier AS dossierid, dossier, volgnr, oms, soort, codes, "
    "toelichting FROM balsubh",
};

const QString kInternalUnchanged = QStringLiteral("Een interne structuur kan niet gewijzigd worden.");

// Values bind to the question marks in order. The list is taken by value because the loop below
// rewrites it. Turning null texts into empty ones matters here: the text columns are NOT NULL, and
// their DEFAULT '' helps only when an INSERT leaves the column out, not when it binds NULL.
QSqlQuery run(QSqlDatabase db, const QString &sql, QVariantList values = {})
{
    for (QVariant &v : values) // a null text would bind as NULL
        if (v.typeId() == QMetaType::QString && v.toString().isNull())
            v = QStringLiteral("");
    return runBound(db, sql, values, "balance structures");
}

QSqlDatabase dbOf(Call &c)
{
    return c.server.storage().db();
}

// The tables, when missing (the guarded external methods may come before the install).
void createTables(QSqlDatabase db)
{
    for (const char *sql : kSchema)
        run(db, QString::fromLatin1(sql));
}

// Without a session the id becomes -1, so a caller gets a number to query with and doesn't touch a
// null session.
int dossierOf(const Call &c)
{
    return c.session ? c.session->dossierId : -1;
}

// The demo seed's statements as one group, rolled back unless committed. Handlers use the
// storage's write transaction instead.
class Transaction {
public:
    // Seeding must be all or nothing, because seedDemo skips a file that already holds a header.
    // If an exception left half the demo rows behind, a next start would take the file for seeded
    // and not complete it. The destructor undoes the group when the scope is left before commit.
    explicit Transaction(QSqlDatabase db) : m_db(db) { m_db.transaction(); }
    ~Transaction()
    {
        if (!m_done)
            m_db.rollback();
    }
    void commit()
    {
        m_db.commit();
        m_done = true;
    }

private:
    QSqlDatabase m_db;
    bool m_done = false;
};

// One field of an answered table. The name is a plain pointer, so it has to refer to text that
// outlives the list; string literals are used throughout.
struct Column {
    const char *name;
    FieldType type;
    int size;
};

// The rows of a query as a table with these columns (values in the same order).
std::unique_ptr<ksb::memtable::TFDMemTable> tableOf(QSqlQuery &q, std::initializer_list<Column> columns)
{
    // Fields are matched to the query by position, not by name, so the column list and the SELECT
    // must be changed together. The fields have to be added before Open, and First puts the cursor
    // back at the start after the appends have left it on the last row. A query without rows gives
    // an open, empty table that still has its fields.
    auto t = std::make_unique<ksb::memtable::TFDMemTable>();
    for (const Column &col : columns)
        t->AddField(QLatin1String(col.name), col.type, col.size);
    t->Open();
    while (q.next()) {
        t->Append();
        for (int i = 0; i < int(columns.size()); ++i)
            t->Fields(i).SetAsVariant(q.value(i));
        t->Post();
    }
    t->First();
    return t;
}

// Same order as the columns of kHeaderSelect, since tableOf pairs them by index: the third
// selected value, oms, lands in OMS. The list is a namespace-scope object, so the array behind it
// lives as long as the program.
const std::initializer_list<Column> kHeaderColumns = {
    {"SOORT", FieldType::String, 1}, {"NR", FieldType::Integer, 0},      {"OMS", FieldType::String, 80},
    {"ISLOCKED", FieldType::String, 1}, {"COMM", FieldType::String, 0}, {"BTYPE", FieldType::String, 1},
    {"witruimte", FieldType::Integer, 0}, {"TITEL", FieldType::String, 80}};
// Ends in a WHERE clause, which lets callers append further AND conditions or an ORDER BY. The
// dossier is the first value to bind.
const QString kHeaderSelect =
    QStringLiteral("SELECT soort, nr, oms, islocked, comm, btype, witruimte, titel FROM balsh WHERE dossierid = ?");

// The kind of structure (kind, nr) of the dossier, or nothing when it does not exist.
std::optional<QString> structureKind(QSqlDatabase db, int dossier, const QString &soort, int nr)
{
    // The kind asked for is trimmed here, so "M " finds the structure "M". Callers that afterwards
    // write with the same argument must trim it too, or their WHERE would match no row.
    QSqlQuery q = run(db, QStringLiteral("SELECT soort FROM balsh WHERE dossierid = ? AND soort = ? AND nr = ?"),
                      {dossier, soort.trimmed(), nr});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString();
}

// Expects a query that yields the highest number in use, with 0 for an empty set: nothing stored
// gives 1, a highest of 7 gives 8. Gaps lower down are not filled, but the number of a deleted
// last row is handed out again. Reading the highest and storing the new row must happen in one
// write transaction, or two calls could take the same number.
int nextNumber(QSqlDatabase db, const QString &sql, const QVariantList &key)
{
    QSqlQuery q = run(db, sql, key);
    return q.next() ? q.value(0).toInt() + 1 : 1;
}

// Each kind counts on its own within a dossier, so I 1 and M 1 can exist side by side.
int nextStructureNumber(QSqlDatabase db, int dossier, const QString &soort)
{
    return nextNumber(db, QStringLiteral("SELECT COALESCE(MAX(nr), 0) FROM balsh WHERE dossierid = ? AND soort = ?"),
                      {dossier, soort});
}

// A line the lines may hold: an action 0 to 6, a level 0 to 4, texts within their
// lengths and, for action 2, a subtotal that exists. Empty when it is sound.
QString lineFault(QSqlDatabase db, const TBALSd &l)
{
    // The first problem found is returned as a sentence fragment; storeLineCall and importLines
    // put the line number in front of it. The line number itself is not tested here, both callers
    // do that. For action 2 the subtotal is looked up under the dossier named on the line, which
    // may differ from the open one. For other actions dossier and subtot go unchecked, because
    // storeLine writes them as 0.
    if (l.Actie < 0 || l.Actie > 6)
        return QStringLiteral("actie %1 bestaat niet").arg(l.Actie);
    if (l.niv < 0 || l.niv > 4)
        return QStringLiteral("niveau %1 ligt niet tussen 0 en 4").arg(l.niv);
    if (l.paroms.size() > 80)
        return QStringLiteral("de omschrijving is langer dan 80 tekens");
    if (l.van.size() > 6 || l.tot.size() > 6)
        return QStringLiteral("van of tot is langer dan 6 tekens");
    if (l.ht < 0 || l.ht > 1)
        return QStringLiteral("historiek %1 is geen 0 of 1").arg(l.ht);
    if (l.Actie == 2
        && !run(db, QStringLiteral("SELECT 1 FROM balsubh WHERE dossier = ? AND volgnr = ?"), {l.dossier, l.subtot}).next())
        return QStringLiteral("het subtotaal %1/%2 bestaat niet").arg(l.dossier).arg(l.subtot);
    return QString();
}

// The indexes follow the parameter order of B_BALSD_Insert and B_BALSD_Update, in which the level
// comes after dossier and subtotal. The kind is trimmed once here, so the checks and the SQL that
// use this line work with the same key.
TBALSd lineOf(const Call &c)
{
    TBALSd l;
    l.Soort = c.inString(0).trimmed();
    l.Nr = c.inInt(1);
    l.Lynnr = c.inInt(2);
    l.Actie = c.inInt(3);
    l.paroms = c.inString(4);
    l.van = c.inString(5);
    l.tot = c.inString(6);
    l.dossier = c.inInt(7);
    l.subtot = c.inInt(8);
    l.niv = c.inInt(9);
    l.ht = c.inInt(10);
    return l;
}

// The dossier argument is the owner of the line, l.dossier the owner of the subtotal it prints. A
// subtotal reference is kept for action 2 alone: a line of action 0 that arrives with 5/3 is
// stored with 0/0. This is a plain INSERT, so a row with the same number has to be gone first or
// the primary key refuses it. The checks are the caller's task.
void storeLine(QSqlDatabase db, int dossier, const TBALSd &l)
{
    run(db,
        QStringLiteral("INSERT INTO balsd (dossierid, soort, nr, lynnr, actie, paroms, van, tot, niv, dossier, subtot, ht) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {dossier, l.Soort, l.Nr, l.Lynnr, l.Actie, l.paroms, l.van, l.tot, l.niv, l.Actie == 2 ? l.dossier : 0,
         l.Actie == 2 ? l.subtot : 0, l.ht});
}

// The structure (kind, nr) whose lines a write of the open dossier changes: it must exist
// and not be internal. Answers the refusal and returns false otherwise.
bool linesMayChange(Call &c, const QString &soort, int nr)
{
    // Serves the header handlers as well as the line handlers. The refusal has already been
    // answered when this returns false, so the caller must return without answering again. With no
    // session the lookup runs for dossier -1.
    const auto kind = structureKind(dbOf(c), dossierOf(c), soort, nr);
    if (!kind) {
        answerResult(c, failure(QStringLiteral("De structuur bestaat niet.")));
        return false;
    }
    if (*kind == QLatin1String("I")) {
        answerResult(c, failure(kInternalUnchanged));
        return false;
    }
    return true;
}

// ---- headers ----

// B_BALSH_GET(pSel, pOrder, pSoort, pType, pLocked, out pResult)
void getStructures(Call &c)
{
    // The SQL text and the value list grow in step: dossier, the search text twice (once for oms,
    // once for titel), then the type if it is filtered. The search text is used as the LIKE
    // pattern as it comes, so wildcards are up to the client. Conditions without a question mark,
    // such as the one on islocked, add no value.
    if (refuseReadWithoutDossier(c))
        return;
    QString sql = kHeaderSelect + QStringLiteral(" AND (oms LIKE ? OR titel LIKE ?)");
    QVariantList values{dossierOf(c), c.inString(0), c.inString(0)};
    const int type = c.inInt(3);
    // 1 selects type "B" and 2 type "A"; another number leaves out the condition and returns both.
    if (type == 1 || type == 2) {
        sql += QStringLiteral(" AND btype = ?");
        values << (type == 1 ? QStringLiteral("B") : QStringLiteral("A"));
    }
    // With the last argument false, structures marked "J" are left out; with true they are listed
    // among the others.
    if (!c.inBool(4))
        sql += QStringLiteral(" AND islocked <> 'J'");
    sql += c.inInt(1) == 1 ? QStringLiteral(" ORDER BY oms, soort, nr") : QStringLiteral(" ORDER BY soort, nr");
    QSqlQuery q = run(dbOf(c), sql, values);
    answerDataSet(c, QStringLiteral("QRY"), tableOf(q, kHeaderColumns));
}

// B_BALSH_Insert(pSoort, pTitel, pOMS, pIslocked, pBType, pComm, pWitruimte)
void insertStructure(Call &c)
{
    if (!needsLevel(c))
        return;
    // Internal structures come about by converting or seeding, not by this call, which is why the
    // INSERT can hold 'M' as a literal.
    if (c.inString(0).trimmed() != QLatin1String("M")) {
        answerResult(c, failure(QStringLiteral("Enkel zelfgemaakte structuren kunnen worden toegevoegd.")));
        return;
    }
    QSqlDatabase db = dbOf(c);
    // The client does not choose the number. It is one above the highest self-made structure of
    // the open dossier.
    const int nr = nextStructureNumber(db, dossierOf(c), QStringLiteral("M"));
    run(db,
        QStringLiteral("INSERT INTO balsh (dossierid, soort, nr, titel, oms, islocked, btype, comm, witruimte) "
                       "VALUES (?, 'M', ?, ?, ?, ?, ?, ?, ?)"),
        {dossierOf(c), nr, c.inString(1), c.inString(2), c.inString(3), c.inString(4), c.inString(5), c.inInt(6)});
    answerResult(c, okResult());
}

// B_BALSH_Update(pSoort, pNR, pTitel, pOMS, pIslocked, pBType, pComm, pWitruimte)
void updateStructure(Call &c)
{
    if (!needsLevel(c) || !linesMayChange(c, c.inString(0), c.inInt(1)))
        return;
    // Kind and number select the row and are not changed; moving a structure to the other kind is
    // the work of convertStructure. The kind is trimmed as in the check above, so that both look
    // at the same row.
    run(dbOf(c),
        QStringLiteral("UPDATE balsh SET titel = ?, oms = ?, islocked = ?, btype = ?, comm = ?, witruimte = ? "
                       "WHERE dossierid = ? AND soort = ? AND nr = ?"),
        {c.inString(2), c.inString(3), c.inString(4), c.inString(5), c.inString(6), c.inInt(7), dossierOf(c),
         c.inString(0).trimmed(), c.inInt(1)});
    answerResult(c, okResult());
}

// B_BALSH_Delete(pSoort, pNR): the header and its lines.
void deleteStructure(Call &c)
{
    if (!needsLevel(c) || !linesMayChange(c, c.inString(0), c.inInt(1)))
        return;
    QSqlDatabase db = dbOf(c);
    const QVariantList key{dossierOf(c), c.inString(0).trimmed(), c.inInt(1)};
    // Lines must not outlive their header. Numbers are reused from the top: after M 3, the
    // highest, is deleted, the next new structure is M 3 again and would show the leftover lines
    // as its own. The subtotals the lines printed stay, since other structures may use them.
    run(db, QStringLiteral("DELETE FROM balsd WHERE dossierid = ? AND soort = ? AND nr = ?"), key);
    run(db, QStringLiteral("DELETE FROM balsh WHERE dossierid = ? AND soort = ? AND nr = ?"), key);
    answerResult(c, okResult());
}

// B_BALSH_Omzetten_Intern(pSoort, pNr): an internal structure becomes self-made and a
// self-made one internal, under the next number of its new kind.
void convertStructure(Call &c)
{
    // Looks up the structure directly instead of calling linesMayChange, because that would refuse
    // the internal structures this call has to convert.
    if (!needsLevel(c, LevelAdmin))
        return;
    QSqlDatabase db = dbOf(c);
    const QString from = c.inString(0).trimmed();
    if (!structureKind(db, dossierOf(c), from, c.inInt(1))) {
        answerResult(c, failure(QStringLiteral("De structuur bestaat niet.")));
        return;
    }
    // The old number may be taken in the other kind, so a new one is drawn: I 1 becomes M 3 when M
    // 1 and M 2 exist.
    const QString to = from == QLatin1String("I") ? QStringLiteral("M") : QStringLiteral("I");
    const int nr = nextStructureNumber(db, dossierOf(c), to);
    // Header and lines have to move to the same new key, or the structure would lose its lines. A
    // table name cannot be bound as a value, so it is put into the text; it comes from this fixed
    // pair.
    for (const char *table : {"balsh", "balsd"})
        run(db, QStringLiteral("UPDATE %1 SET soort = ?, nr = ? WHERE dossierid = ? AND soort = ? AND nr = ?")
                    .arg(QLatin1String(table)),
            {to, nr, dossierOf(c), from, c.inInt(1)});
    answerResult(c, okResult());
}

// ---- lines ----

const std::initializer_list<Column> kLineColumns = {
    {"lynnr", FieldType::Integer, 0}, {"actie", FieldType::Integer, 0},   {"niv", FieldType::Integer, 0},
    {"paroms", FieldType::String, 80}, {"van", FieldType::String, 10},    {"tot", FieldType::String, 10},
    {"dossier", FieldType::Integer, 0}, {"subtot", FieldType::Integer, 0}, {"ht", FieldType::Integer, 0}};

// B_BALSD_GET(pSoort, pNR, out pResult): the lines of a structure of the open dossier.
void getLines(Call &c)
{
    if (refuseReadWithoutDossier(c))
        return;
    // A structure that does not exist gives an empty table, not a refusal. The line number decides
    // the order, so a line is placed between two others by giving it a number between theirs.
    QSqlQuery q = run(dbOf(c),
                      QStringLiteral("SELECT lynnr, actie, niv, paroms, van, tot, dossier, subtot, ht FROM balsd "
                                     "WHERE dossierid = ? AND soort = ? AND nr = ? ORDER BY lynnr"),
                      {dossierOf(c), c.inString(0).trimmed(), c.inInt(1)});
    answerDataSet(c, QStringLiteral("QRY"), tableOf(q, kLineColumns));
}

bool lineExists(QSqlDatabase db, int dossier, const QString &soort, int nr, int lynnr)
{
    return run(db, QStringLiteral("SELECT 1 FROM balsd WHERE dossierid = ? AND soort = ? AND nr = ? AND lynnr = ?"),
               {dossier, soort, nr, lynnr})
        .next();
}

// B_BALSD_Insert / B_BALSD_Update(pSoort, pNR, pLynnr, pActie, pParoms, pVan, pTot,
// pDossier, pSubtot, pNiv, pHt)
void storeLineCall(Call &c, bool insert)
{
    // Insert and update share their checks and differ in what they expect: insert wants the number
    // free, update wants it taken. The number is part of the key, so an update cannot renumber a
    // line.
    const TBALSd line = lineOf(c);
    if (!needsLevel(c) || !linesMayChange(c, line.Soort, line.Nr))
        return;
    QSqlDatabase db = dbOf(c);
    const bool exists = lineExists(db, dossierOf(c), line.Soort, line.Nr, line.Lynnr);
    if (insert && exists) {
        answerResult(c, failure(QStringLiteral("Lijn %1 bestaat al.").arg(line.Lynnr)));
        return;
    }
    if (!insert && !exists) {
        answerResult(c, failure(QStringLiteral("Lijn %1 bestaat niet.").arg(line.Lynnr)));
        return;
    }
    if (line.Lynnr <= 0) {
        answerResult(c, failure(QStringLiteral("Het lijnnummer moet groter zijn dan 0.")));
        return;
    }
    const QString fault = lineFault(db, line);
    if (!fault.isEmpty()) {
        answerResult(c, failure(QStringLiteral("Lijn %1 : %2.").arg(line.Lynnr).arg(fault)));
        return;
    }
    // An update replaces the whole row by deleting and inserting it; for an insert the DELETE
    // finds nothing. It stands after the last refusal, so a faulty update keeps the old line.
    run(db, QStringLiteral("DELETE FROM balsd WHERE dossierid = ? AND soort = ? AND nr = ? AND lynnr = ?"),
        {dossierOf(c), line.Soort, line.Nr, line.Lynnr});
    storeLine(db, dossierOf(c), line);
    answerResult(c, okResult());
}

// B_BALSD_Delete(pSoort, pNR, pLynnr)
void deleteLine(Call &c)
{
    if (!needsLevel(c) || !linesMayChange(c, c.inString(0), c.inInt(1)))
        return;
    // A line number that is not there deletes nothing and is still answered as a success.
    run(dbOf(c), QStringLiteral("DELETE FROM balsd WHERE dossierid = ? AND soort = ? AND nr = ? AND lynnr = ?"),
        {dossierOf(c), c.inString(0).trimmed(), c.inInt(1), c.inInt(2)});
    answerResult(c, okResult());
}

// Writes an account number as six digits, the width of the van and tot texts: 5 becomes "000005".
// Of a longer number the last six digits are kept, so 1234567 becomes "234567".
QString accountText(int n)
{
    return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')).right(6);
}

// B_BALSD_OmzettenNaarSubtot2(pSoort, pOms, pNR, pVan, pTot, pLynNr, pActie): a new
// subtotal of the open dossier named pOms holding the account ranges of the lines of
// action 0 and 1 numbered van to tot (or, when no line has such a number, the range van
// to tot itself), and a line of action 2 at pLynNr that prints it.
void totalToSubtotal(Call &c)
{
    const QString soort = c.inString(0).trimmed();
    // van and tot are read in two ways below: first as line numbers of this structure, then, if
    // that finds nothing, as account numbers.
    const int nr = c.inInt(2), van = c.inInt(3), tot = c.inInt(4), lynnr = c.inInt(5), actie = c.inInt(6);
    if (!needsLevel(c) || !linesMayChange(c, soort, nr))
        return;
    QSqlDatabase db = dbOf(c);
    const int dossier = dossierOf(c);
    // The new line needs a free, positive number; an existing line is not overwritten.
    if (lynnr <= 0 || lineExists(db, dossier, soort, nr, lynnr)) {
        answerResult(c, failure(QStringLiteral("Lijn %1 bestaat al of is geen geldig lijnnummer.").arg(lynnr)));
        return;
    }
    if (van > tot) {
        answerResult(c, failure(QStringLiteral("Van ligt na Tot.")));
        return;
    }
    QList<std::pair<QString, QString>> ranges;
    QSqlQuery lines = run(db,
                          QStringLiteral("SELECT van, tot FROM balsd WHERE dossierid = ? AND soort = ? AND nr = ? "
                                         "AND actie IN (0, 1) AND lynnr BETWEEN ? AND ? ORDER BY lynnr"),
                          {dossier, soort, nr, van, tot});
    while (lines.next())
        ranges.append({lines.value(0).toString().trimmed(), lines.value(1).toString().trimmed()});
    // For van 200000 and tot 599999 no demo line has such a number, so the subtotal gets the
    // single range "200000" to "599999".
    if (ranges.isEmpty())
        ranges.append({accountText(van), accountText(tot)});
    // The level and section of the total being turned: the line of that action over van-tot.
    int niv = 0;
    QSqlQuery total = run(db,
                          QStringLiteral("SELECT niv FROM balsd WHERE dossierid = ? AND soort = ? AND nr = ? AND actie = ? "
                                         "AND CAST(van AS INTEGER) = ? AND CAST(tot AS INTEGER) = ? ORDER BY lynnr"),
                          {dossier, soort, nr, actie, van, tot});
    if (total.next())
        niv = total.value(0).toInt();
    int section = 0;
    QSqlQuery before = run(db,
                           QStringLiteral("SELECT niv FROM balsd WHERE dossierid = ? AND soort = ? AND nr = ? AND actie = 4 "
                                          "AND lynnr < ? ORDER BY lynnr DESC LIMIT 1"),
                           {dossier, soort, nr, lynnr});
    if (before.next())
        section = before.value(0).toInt();
    const int volgnr =
        nextNumber(db, QStringLiteral("SELECT COALESCE(MAX(volgnr), 0) FROM balsubh WHERE dossier = ?"), {dossier});
    // Here the name is cut to the 40 characters a subtotal may have, while insertSubtotal refuses
    // a longer one. A line may have level 4 but a subtotal kind ends at 3, hence the bound.
    run(db, QStringLiteral("INSERT INTO balsubh (dossier, volgnr, oms, soort) VALUES (?, ?, ?, ?)"),
        {dossier, volgnr, c.inString(1).left(40), qBound(0, section, 3)});
    // Raised before use, so the ranges are numbered from 1 in the order of the lines they came
    // from.
    int rangeNr = 0;
    for (const auto &[from, to] : ranges)
        run(db, QStringLiteral("INSERT INTO balsubd (dossier, volgnr, nr, van, tot) VALUES (?, ?, ?, ?, ?)"),
            {dossier, volgnr, ++rangeNr, from, to});
    // lineFault is not called for this line; its text and level are brought within the limits by
    // hand, and the subtotal it names was stored just above. The lines the ranges came from, and
    // the total itself, are left in place.
    TBALSd line;
    line.Soort = soort;
    line.Nr = nr;
    line.Lynnr = lynnr;
    line.Actie = 2;
    line.paroms = c.inString(1).left(80);
    line.niv = qBound(0, niv, 4);
    line.dossier = dossier;
    line.subtot = volgnr;
    storeLine(db, dossier, line);
    answerResult(c, okResult());
}

// B_BALSD_Import(pSoort, pNr, pList): the listed lines replace the structure's lines.
// Only an administrator of the customer imports into an internal structure.
void importLines(Call &c)
{
    if (!needsLevel(c))
        return;
    QSqlDatabase db = dbOf(c);
    const QString soort = c.inString(0).trimmed();
    const int nr = c.inInt(1);
    const auto kind = structureKind(db, dossierOf(c), soort, nr);
    if (!kind) {
        answerResult(c, failure(QStringLiteral("De structuur bestaat niet.")));
        return;
    }
    // linesMayChange is not used because it would refuse an internal structure to everyone. Here
    // the session's isAdmin flag opens it, on top of the level checked first.
    if (*kind == QLatin1String("I") && !c.session->isAdmin) {
        answerResult(c, failure(kInternalUnchanged));
        return;
    }
    // record owns the received object and list is just a view of it, so record must stay alive
    // until the last line is stored. The cast gives null when something other than a list of lines
    // was sent.
    auto record = c.inRecord(2);
    auto *list = dynamic_cast<ksb::datasnap::TObjectList<TBALSd> *>(record.get());
    if (!list) {
        answerResult(c, failure(QStringLiteral("Er zijn geen lijnen ontvangen.")));
        return;
    }
    QSet<int> seen;
    // All rows are checked before the first write, so one bad row leaves the old lines whole. The
    // checks stop at the first fault, and the message gives both the position in the list, counted
    // from 1, and the line number. A repeated number has to be caught here, as the second INSERT
    // would break the primary key.
    for (int i = 0; i < list->Count(); ++i) {
        const TBALSd &l = *(*list)[i];
        QString fault = lineFault(db, l);
        if (fault.isEmpty() && l.Lynnr <= 0)
            fault = QStringLiteral("lijnnummer %1 is niet groter dan 0").arg(l.Lynnr);
        if (fault.isEmpty() && seen.contains(l.Lynnr))
            fault = QStringLiteral("lijnnummer %1 komt twee keer voor").arg(l.Lynnr);
        if (!fault.isEmpty()) {
            answerResult(c, failure(QStringLiteral("Rij %1 (lijn %2) : %3. Er werd niets ingelezen.")
                                  .arg(i + 1)
                                  .arg(l.Lynnr)
                                  .arg(fault)));
            return;
        }
        seen.insert(l.Lynnr);
    }
    // An empty list passes the checks above, so importing it clears the structure's lines.
    run(db, QStringLiteral("DELETE FROM balsd WHERE dossierid = ? AND soort = ? AND nr = ?"), {dossierOf(c), soort, nr});
    for (int i = 0; i < list->Count(); ++i) {
        // Works on a copy, so the received list keeps its own kind and number.
        TBALSd l = *(*list)[i];
        l.Soort = soort; // the structure named by the call, whatever the rows say
        l.Nr = nr;
        storeLine(db, dossierOf(c), l);
    }
    answerResult(c, okResult());
}

// ---- subtotals ----

// Subtotals the open dossier sees: its own and those of the customer's other dossiers
// that its structure lines use.
const QString kVisibleSubtotals = QStringLiteral(
    "(h.dossier = :d OR (h.dossier IN (SELECT dossierid FROM dossiers WHERE klantid = :k) AND EXISTS "
    "(SELECT 1 FROM balsd l WHERE l.dossierid = :d AND l.actie = 2 AND l.dossier = h.dossier AND l.subtot = h.volgnr)))");

// B_BALSUBH_Get / B_BALSUBH_Ongebruikte(pSel, pSoort, pSort, out pResult)
void getSubtotals(Call &c, bool unusedOnly)
{
    // The unused variant counts lines of the open dossier only. Another dossier's subtotal is
    // visible because such a line uses it, so the unused list holds own subtotals alone. One of
    // those can still be used by a structure of another dossier, in which case deleteSubtotal
    // refuses it.
    if (refuseReadWithoutDossier(c))
        return;
    // The last two columns give the lowest from and the highest to over the ranges. For demo
    // subtotal 1/1, with 400000-409999 and 410000-419999, that is 400000 and 419999. A subtotal
    // without ranges is listed too, with NULL in both. The alias h is required by
    // kVisibleSubtotals.
    QString sql = QStringLiteral("SELECT h.dossier, h.oms, h.soort, h.volgnr, h.codes, h.toelichting, "
                                 "(SELECT MIN(van) FROM balsubd d WHERE d.dossier = h.dossier AND d.volgnr = h.volgnr), "
                                 "(SELECT MAX(tot) FROM balsubd d WHERE d.dossier = h.dossier AND d.volgnr = h.volgnr) "
                                 "FROM balsubh h WHERE ")
                  + kVisibleSubtotals + QStringLiteral(" AND h.oms LIKE :sel");
    // The filter counts from 1 and the stored kind from 0: 1 asks for kind 0 and 4 for kind 3.
    // Other values, such as 0, list all kinds.
    const int kind = c.inInt(1);
    if (kind >= 1 && kind <= 4)
        sql += QStringLiteral(" AND h.soort = :kind");
    if (unusedOnly)
        sql += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM balsd u WHERE u.dossierid = :d AND u.actie = 2 "
                              "AND u.dossier = h.dossier AND u.subtot = h.volgnr)");
    // In sort 1 the comparison yields 0 for the open dossier and 1 for others, which puts its own
    // subtotals first. The 7 and 8 are positions in the SELECT list, the lowest from and highest
    // to, so adding a column before them changes the sort.
    switch (c.inInt(2)) {
    case 1: sql += QStringLiteral(" ORDER BY h.dossier <> :d, h.oms"); break;
    case 2: sql += QStringLiteral(" ORDER BY 7, h.oms"); break;
    case 3: sql += QStringLiteral(" ORDER BY 8, h.oms"); break;
    default: sql += QStringLiteral(" ORDER BY h.oms, h.dossier, h.volgnr"); break;
    }
    // Named placeholders are used because the dossier occurs several times in the text. :kind may
    // be bound only when the filter was added, so the condition at its bindValue has to stay equal
    // to the one above.
    QSqlQuery q(dbOf(c));
    q.prepare(sql);
    q.bindValue(QStringLiteral(":d"), dossierOf(c));
    q.bindValue(QStringLiteral(":k"), c.session->klantId);
    q.bindValue(QStringLiteral(":sel"), c.inString(0));
    if (kind >= 1 && kind <= 4)
        q.bindValue(QStringLiteral(":kind"), kind - 1);
    execOrThrow(q, "reading the subtotals");
    answerDataSet(c, QStringLiteral("QRY"), tableOf(q, {{"Dossier", FieldType::Integer, 0},
                              {"OMS", FieldType::String, 40},
                              {"SOORT", FieldType::Integer, 0},
                              {"VOLGNR", FieldType::Integer, 0},
                              {"Codes", FieldType::String, 10},
                              {"Toelichting", FieldType::String, 10},
                              {"VAN", FieldType::String, 6},
                              {"TOT", FieldType::String, 6}}));
}

// The open dossier's own subtotal (dossier, volgnr) exists; answers the refusal otherwise.
bool ownSubtotal(Call &c, int dossier, int volgnr)
{
    // Seeing a subtotal does not give the right to change it: another dossier's subtotal can be
    // listed here because a line prints it, yet writes to it are refused. That case is tested
    // first and has its own message.
    if (dossier != dossierOf(c)) {
        answerResult(c, failure(QStringLiteral("Een extern subtotaal kan hier niet gewijzigd worden.")));
        return false;
    }
    if (!run(dbOf(c), QStringLiteral("SELECT 1 FROM balsubh WHERE dossier = ? AND volgnr = ?"), {dossier, volgnr}).next()) {
        answerResult(c, failure(QStringLiteral("Het subtotaal bestaat niet.")));
        return false;
    }
    return true;
}

// A subtotal's texts fit their columns: the description 40 characters, the explanation and
// the codes 10 each. Answers the refusal and returns false otherwise.
bool subtotalTextsFit(Call &c, const QString &oms, const QString &toel, const QString &codes)
{
    // Too long is refused, not cut. The limits equal the field sizes of the table getSubtotals
    // answers with, so a change has to be made in both places.
    if (oms.size() > 40 || toel.size() > 10 || codes.size() > 10) {
        answerResult(c, failure(QStringLiteral("De omschrijving heeft ten hoogste 40 tekens, de toelichting en de codes "
                                               "elk ten hoogste 10.")));
        return false;
    }
    return true;
}

// B_BALSUBH_Insert(pOMS, pToel, pCodes, pSoort): a subtotal of the open dossier.
void insertSubtotal(Call &c)
{
    if (!needsLevel(c) || !subtotalTextsFit(c, c.inString(0), c.inString(1), c.inString(2)))
        return;
    QSqlDatabase db = dbOf(c);
    // Numbers run per dossier. The new subtotal starts without ranges; insertRange adds them.
    const int volgnr =
        nextNumber(db, QStringLiteral("SELECT COALESCE(MAX(volgnr), 0) FROM balsubh WHERE dossier = ?"), {dossierOf(c)});
    // A kind outside 0 to 3 is moved to the nearest bound instead of being refused: 7 is stored as
    // 3 and -1 as 0.
    run(db, QStringLiteral("INSERT INTO balsubh (dossier, volgnr, oms, toelichting, codes, soort) VALUES (?, ?, ?, ?, ?, ?)"),
        {dossierOf(c), volgnr, c.inString(0), c.inString(1), c.inString(2), qBound(0, c.inInt(3), 3)});
    answerResult(c, okResult());
}

// B_BALSUBH_Update(pDossier, pVolgnr, pOMS, pToel, pCodes, pSoort)
void updateSubtotal(Call &c)
{
    // Each check answers its own refusal, and || stops at the first that fails, so a refused call
    // gets one answer.
    if (!needsLevel(c) || !ownSubtotal(c, c.inInt(0), c.inInt(1))
        || !subtotalTextsFit(c, c.inString(2), c.inString(3), c.inString(4)))
        return;
    run(dbOf(c),
        QStringLiteral("UPDATE balsubh SET oms = ?, toelichting = ?, codes = ?, soort = ? WHERE dossier = ? AND volgnr = ?"),
        {c.inString(2), c.inString(3), c.inString(4), qBound(0, c.inInt(5), 3), c.inInt(0), c.inInt(1)});
    answerResult(c, okResult());
}

// B_BALSUBH_Delete(pDossier, pVolgnr): refused while a structure line prints it.
void deleteSubtotal(Call &c)
{
    if (!needsLevel(c) || !ownSubtotal(c, c.inInt(0), c.inInt(1)))
        return;
    QSqlDatabase db = dbOf(c);
    // Searches the lines of every dossier, not just the open one, because a structure elsewhere
    // may print this subtotal and would be left pointing at nothing.
    if (run(db, QStringLiteral("SELECT 1 FROM balsd WHERE actie = 2 AND dossier = ? AND subtot = ?"),
            {c.inInt(0), c.inInt(1)})
            .next()) {
        answerResult(c, failure(QStringLiteral("Het subtotaal wordt gebruikt in een balansstructuur.")));
        return;
    }
    // Ranges left behind would turn up under a later subtotal, as the number of the deleted last
    // one is given out again.
    run(db, QStringLiteral("DELETE FROM balsubd WHERE dossier = ? AND volgnr = ?"), {c.inInt(0), c.inInt(1)});
    run(db, QStringLiteral("DELETE FROM balsubh WHERE dossier = ? AND volgnr = ?"), {c.inInt(0), c.inInt(1)});
    answerResult(c, okResult());
}

// B_BALSUBD_Get(pDossier, pVolgnr, out pResult): the ranges of a subtotal the open
// dossier sees.
void getRanges(Call &c)
{
    if (refuseReadWithoutDossier(c))
        return;
    // The ranges table does not know who may see it, so the subtotal is first tested with the same
    // condition as in getSubtotals. :s and :v name the subtotal asked for, :d and :k the open
    // dossier and its customer. One that exists but is not visible gets the same answer as one
    // that doesn't exist.
    QSqlQuery visible(dbOf(c));
    visible.prepare(QStringLiteral("SELECT 1 FROM balsubh h WHERE h.dossier = :s AND h.volgnr = :v AND ")
                    + kVisibleSubtotals);
    visible.bindValue(QStringLiteral(":s"), c.inInt(0));
    visible.bindValue(QStringLiteral(":v"), c.inInt(1));
    visible.bindValue(QStringLiteral(":d"), dossierOf(c));
    visible.bindValue(QStringLiteral(":k"), c.session->klantId);
    execOrThrow(visible, "checking the subtotal");
    if (!visible.next()) {
        refuseRead(c, QStringLiteral("Het subtotaal bestaat niet."));
        return;
    }
    // Sorted as text, which for numbers of six digits equals the numeric order; nr settles ties,
    // so equal ranges keep a fixed order.
    QSqlQuery q = run(dbOf(c),
                      QStringLiteral("SELECT dossier, volgnr, nr, van, tot FROM balsubd WHERE dossier = ? AND volgnr = ? "
                                     "ORDER BY van, tot, nr"),
                      {c.inInt(0), c.inInt(1)});
    answerDataSet(c, QStringLiteral("QRY"), tableOf(q, {{"Dossier", FieldType::Integer, 0},
                              {"VOLGNR", FieldType::Integer, 0},
                              {"NR", FieldType::Integer, 0},
                              {"VAN", FieldType::String, 6},
                              {"TOT", FieldType::String, 6}}));
}

// Only the length is tested. Empty texts are accepted, and deleteEmptyRanges clears away ranges in
// which both stayed empty.
bool rangeFits(Call &c, const QString &van, const QString &tot)
{
    if (van.size() > 6 || tot.size() > 6) {
        answerResult(c, failure(QStringLiteral("Van en Tot hebben elk ten hoogste 6 tekens.")));
        return false;
    }
    return true;
}

// B_BALSUBD_Insert(pDossier, pVolgnr, pVan, pTot)
void insertRange(Call &c)
{
    if (!needsLevel(c) || !ownSubtotal(c, c.inInt(0), c.inInt(1)) || !rangeFits(c, c.inString(2), c.inString(3)))
        return;
    QSqlDatabase db = dbOf(c);
    // Numbered within the subtotal, so the first range of each gets 1.
    const int nr = nextNumber(db, QStringLiteral("SELECT COALESCE(MAX(nr), 0) FROM balsubd WHERE dossier = ? AND volgnr = ?"),
                              {c.inInt(0), c.inInt(1)});
    run(db, QStringLiteral("INSERT INTO balsubd (dossier, volgnr, nr, van, tot) VALUES (?, ?, ?, ?, ?)"),
        {c.inInt(0), c.inInt(1), nr, c.inString(2), c.inString(3)});
    answerResult(c, okResult());
}

// B_BALSUBD_Update(pDossier, pVolgnr, pNR, pVan, pTot)
void updateRange(Call &c)
{
    if (!needsLevel(c) || !ownSubtotal(c, c.inInt(0), c.inInt(1)) || !rangeFits(c, c.inString(3), c.inString(4)))
        return;
    QSqlQuery q = run(dbOf(c), QStringLiteral("UPDATE balsubd SET van = ?, tot = ? WHERE dossier = ? AND volgnr = ? AND nr = ?"),
                      {c.inString(3), c.inString(4), c.inInt(0), c.inInt(1), c.inInt(2)});
    // No check beforehand that the range exists: an UPDATE that touches no row means the number is
    // unknown. deleteRange makes no such distinction and answers a missing range with success.
    answerResult(c, q.numRowsAffected() > 0 ? okResult() : failure(QStringLiteral("De subtotaallijn bestaat niet.")));
}

// B_BALSUBD_Delete(pDossier, pVolgnr, pNR)
void deleteRange(Call &c)
{
    if (!needsLevel(c) || !ownSubtotal(c, c.inInt(0), c.inInt(1)))
        return;
    run(dbOf(c), QStringLiteral("DELETE FROM balsubd WHERE dossier = ? AND volgnr = ? AND nr = ?"),
        {c.inInt(0), c.inInt(1), c.inInt(2)});
    answerResult(c, okResult());
}

// B_BALSUBD_DeleteEmptyRows(): the open dossier's ranges without from and to.
void deleteEmptyRanges(Call &c)
{
    if (!needsLevel(c))
        return;
    // Covers all subtotals of the open dossier at once. Texts of spaces count as empty, and a
    // range with just one side filled in is kept.
    run(dbOf(c), QStringLiteral("DELETE FROM balsubd WHERE dossier = ? AND trim(van) = '' AND trim(tot) = ''"),
        {dossierOf(c)});
    answerResult(c, okResult());
}

// ---- demo ----

struct DemoLine {
    // In this struct dossier works as a yes or no: a value other than 0 is replaced by the
    // subtotDossier given to seedLines. subtot is stored as it stands.
    int lynnr, actie, niv;
    const char *paroms, *van, *tot;
    int dossier, subtot;
};

// The internal structure: the sections, ranges over classes 1 to 7, totals and two subtotals.
const DemoLine kStandardLines[] = {
    {100, 4, 0, "Actief", "", "", 0, 0},
    {200, 3, 0, "Vaste activa", "", "", 0, 0},
    {300, 0, 1, "", "200000", "299999", 0, 0},
    {400, 3, 0, "Vlottende activa", "", "", 0, 0},
    {500, 0, 1, "", "300000", "399999", 0, 0},
    {600, 2, 1, "Handelsvorderingen", "", "", 1, 1},
    {700, 0, 1, "", "500000", "599999", 0, 0},
    {800, 1, 0, "Totaal Actief", "200000", "599999", 0, 0},
    {900, 5, 0, "", "", "", 0, 0},
    {1000, 4, 1, "Passief", "", "", 0, 0},
    {1100, 0, 1, "", "100000", "199999", 0, 0},
    {1200, 2, 1, "Handelsschulden", "", "", 1, 2},
    {1300, 1, 0, "Totaal Passief", "100000", "499999", 0, 0},
    {1400, 6, 0, "", "", "", 0, 0},
    {1500, 4, 3, "Resultaat", "", "", 0, 0},
    {1600, 0, 1, "", "600000", "699999", 0, 0},
    {1700, 0, 1, "", "700000", "799999", 0, 0},
    {1800, 1, 0, "Resultaat van het boekjaar", "600000", "799999", 0, 0},
};

void seedLines(QSqlDatabase db, int dossier, const char *soort, int nr, const DemoLine *lines, int count, int subtotDossier)
{
    for (int i = 0; i < count; ++i) {
        const DemoLine &l = lines[i];
        const QString van = QLatin1String(l.van), tot = QLatin1String(l.tot);
        run(db,
            QStringLiteral("INSERT INTO balsd (dossierid, soort, nr, lynnr, actie, paroms, van, tot, niv, dossier, subtot, "
                           "ht) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
            {dossier, QLatin1String(soort), nr, l.lynnr, l.actie,
             l.actie == 0 ? QStringLiteral("Van %1 tot %2").arg(van, tot) : QString::fromUtf8(l.paroms), van, tot, l.niv,
             l.dossier ? subtotDossier : 0, l.subtot});
    }
}

void seedDemo(QSqlDatabase db)
{
    // One header of any dossier is enough to skip seeding, so restarting on a used file adds
    // nothing and cannot collide with its keys.
    if (run(db, QStringLiteral("SELECT 1 FROM balsh LIMIT 1")).next())
        return;
    Transaction t(db);
    const QString header = QStringLiteral("INSERT INTO balsh (dossierid, soort, nr, oms, islocked, comm, btype, witruimte, "
                                          "titel) VALUES (?, ?, ?, ?, 'N', ?, ?, ?, ?)");
    const QString subtotal =
        QStringLiteral("INSERT INTO balsubh (dossier, volgnr, oms, soort, codes, toelichting) VALUES (?, ?, ?, ?, ?, ?)");
    const QString range = QStringLiteral("INSERT INTO balsubd (dossier, volgnr, nr, van, tot) VALUES (?, ?, ?, ?, ?)");
    const int count = int(std::size(kStandardLines));

    // "Demo BV": the internal structure, a self-made copy that also prints a subtotal of
    // "Voorbeeld NV", and subtotals of every kind (one not used by any structure).
    run(db, header, {1, QStringLiteral("I"), 1, QStringLiteral("Standaardschema 2026"),
                     QStringLiteral("Balans volgens het standaardschema, met de resultatenrekening."), QStringLiteral("B"),
                     0, QStringLiteral("Balans")});
    seedLines(db, 1, "I", 1, kStandardLines, count, 1);
    run(db, header, {1, QStringLiteral("M"), 1, QStringLiteral("Eigen versie"),
                     QStringLiteral("Kopie van het standaardschema met de financiële resultaten apart."),
                     QStringLiteral("B"), 1, QStringLiteral("Balans met financiële resultaten")});
    seedLines(db, 1, "M", 1, kStandardLines, count, 1);
    run(db,
        QStringLiteral("INSERT INTO balsd (dossierid, soort, nr, lynnr, actie, paroms, niv, dossier, subtot) "
                       "VALUES (1, 'M', 1, 1750, 2, 'Financiële resultaten', 1, 2, 1)"));
    // In the order of the subtotal statement: dossier, number, name, kind, code, explanation. The
    // QString() entries are null and rely on run to become empty texts, as the column refuses
    // NULL.
    for (const QVariantList &row : {QVariantList{1, 1, QStringLiteral("Handelsvorderingen"), 0, QStringLiteral("HV"),
                                                 QStringLiteral("Klanten")},
                                    QVariantList{1, 2, QStringLiteral("Handelsschulden"), 1, QStringLiteral("HS"),
                                                 QStringLiteral("Leveranc.")},
                                    QVariantList{1, 3, QStringLiteral("Liquide middelen"), 0, QStringLiteral("LM"),
                                                 QStringLiteral("Kas, bank")},
                                    QVariantList{1, 4, QStringLiteral("Bedrijfsresultaat"), 3, QStringLiteral("BR"),
                                                 QString()},
                                    QVariantList{2, 1, QStringLiteral("Financiële resultaten"), 3, QStringLiteral("FR"),
                                                 QString()},
                                    QVariantList{2, 2, QStringLiteral("Overige vorderingen"), 2, QStringLiteral("OV"),
                                                 QString()}})
        run(db, subtotal, row);
    // Dossier, subtotal, range number, from and to. A subtotal can have several ranges that need
    // not touch, such as 1/4 with 600000-649999 and 700000-749999.
    for (const QVariantList &row :
         {QVariantList{1, 1, 1, QStringLiteral("400000"), QStringLiteral("409999")},
          QVariantList{1, 1, 2, QStringLiteral("410000"), QStringLiteral("419999")},
          QVariantList{1, 2, 1, QStringLiteral("440000"), QStringLiteral("449999")},
          QVariantList{1, 3, 1, QStringLiteral("550000"), QStringLiteral("579999")},
          QVariantList{1, 4, 1, QStringLiteral("600000"), QStringLiteral("649999")},
          QVariantList{1, 4, 2, QStringLiteral("700000"), QStringLiteral("749999")},
          QVariantList{2, 1, 1, QStringLiteral("650000"), QStringLiteral("659999")},
          QVariantList{2, 1, 2, QStringLiteral("750000"), QStringLiteral("759999")},
          QVariantList{2, 2, 1, QStringLiteral("410000"), QStringLiteral("419999")}})
        run(db, range, row);

    // "Voorbeeld NV": structures to import, one printing its own subtotal.
    run(db, header, {2, QStringLiteral("M"), 1, QStringLiteral("Voorbeeld jaarbalans"),
                     QStringLiteral("Jaarbalans van Voorbeeld NV."), QStringLiteral("B"), 0,
                     QStringLiteral("Jaarbalans Voorbeeld")});
    const DemoLine example[] = {
        {100, 4, 3, "Resultaat", "", "", 0, 0},
        {200, 0, 1, "", "600000", "699999", 0, 0},
        {300, 0, 1, "", "700000", "799999", 0, 0},
        {400, 2, 1, "Financiële resultaten", "", "", 1, 1},
        {500, 1, 0, "Resultaat", "600000", "799999", 0, 0},
    };
    seedLines(db, 2, "M", 1, example, int(std::size(example)), 2);
    run(db, header, {2, QStringLiteral("M"), 2, QStringLiteral("Kostenplaatsen"), QStringLiteral(""), QStringLiteral("A"), 3,
                     QStringLiteral("Analytische opvolging")});
    seedLines(db, 2, "M", 2, example + 1, 2, 2);
    // Must come after the last insert, as leaving the function without it would undo the seed.
    t.commit();
}

} // namespace

// Lists the headers of the dossier named in the first argument, not of the session's open one. The
// table goes out as XML bytes in pStream, whose position is looked up by name, instead of through
// answerDataSet as in the other reads. That is why its name QRY is set by hand before saving.
void answerExternalStructures(Call &c)
{
    createTables(dbOf(c));
    QSqlQuery q = run(dbOf(c), kHeaderSelect + QStringLiteral(" ORDER BY soort, nr"), {c.inInt(0)});
    auto table = tableOf(q, kHeaderColumns);
    table->SetName(QStringLiteral("QRY"));
    c.setBytes(c.ordinalOf("pStream"), table->SaveToBytes(ksb::memtable::TFDStorageFormat::sfXML));
    answerResult(c, okResult());
}

// The structure (kind, nr) of another dossier of the customer, with its lines, becomes a
// self-made structure of the open dossier.
static void importExternalInto(Call &c, QSqlDatabase db)
{
    const int from = c.inInt(0), target = dossierOf(c);
    const QString soort = c.inString(1).trimmed();
    const int nr = c.inInt(2);
    if (!structureKind(db, from, soort, nr)) {
        answerResult(c, failure(QStringLiteral("De structuur bestaat niet in dat dossier.")));
        return;
    }
    // The copy is self-made whatever the source was, so an internal structure becomes one the open
    // dossier can edit. Its number is drawn in the target, independent of the source's.
    const int newNr = nextStructureNumber(db, target, QStringLiteral("M"));
    run(db,
        QStringLiteral("INSERT INTO balsh (dossierid, soort, nr, oms, islocked, comm, btype, witruimte, titel) "
                       "SELECT ?, 'M', ?, oms, islocked, comm, btype, witruimte, titel FROM balsh "
                       "WHERE dossierid = ? AND soort = ? AND nr = ?"),
        {target, newNr, from, soort, nr});
    // Line numbers and subtotal references are copied unchanged, so at this point the new lines
    // still print the source dossier's subtotals. Without the step below they keep doing so, and
    // kVisibleSubtotals then shows those subtotals in the open dossier.
    run(db,
        QStringLiteral("INSERT INTO balsd (dossierid, soort, nr, lynnr, actie, paroms, van, tot, niv, dossier, subtot, ht) "
                       "SELECT ?, 'M', ?, lynnr, actie, paroms, van, tot, niv, dossier, subtot, ht FROM balsd "
                       "WHERE dossierid = ? AND soort = ? AND nr = ?"),
        {target, newNr, from, soort, nr});
    // When source and target are the same dossier the subtotals are its own already and need no
    // copy. Otherwise only those owned by the source dossier come along; a line that prints one of
    // a third dossier keeps that reference.
    if (c.inBool(3) && from != target) {
        // The other dossier's subtotals that the structure prints come along under new
        // numbers of the open dossier, and the copied lines print the copies.
        QSqlQuery used = run(db,
                             QStringLiteral("SELECT DISTINCT subtot FROM balsd WHERE dossierid = ? AND soort = 'M' AND nr = ? "
                                            "AND actie = 2 AND dossier = ?"),
                             {target, newNr, from});
        // The numbers are gathered before the loop, because the loop updates the same balsd rows
        // this query reads.
        QList<int> volgnrs;
        while (used.next())
            volgnrs << used.value(0).toInt();
        for (int old : volgnrs) {
            const int copy =
                nextNumber(db, QStringLiteral("SELECT COALESCE(MAX(volgnr), 0) FROM balsubh WHERE dossier = ?"), {target});
            run(db,
                QStringLiteral("INSERT INTO balsubh (dossier, volgnr, oms, soort, codes, toelichting) "
                               "SELECT ?, ?, oms, soort, codes, toelichting FROM balsubh WHERE dossier = ? AND volgnr = ?"),
                {target, copy, from, old});
            run(db,
                QStringLiteral("INSERT INTO balsubd (dossier, volgnr, nr, van, tot) "
                               "SELECT ?, ?, nr, van, tot FROM balsubd WHERE dossier = ? AND volgnr = ?"),
                {target, copy, from, old});
            // The condition on the source dossier keeps passes apart: a line already turned to the
            // target no longer matches, even if its new number equals an old number still to come.
            // Were subtot compared alone, such a line could be renumbered twice.
            run(db,
                QStringLiteral("UPDATE balsd SET dossier = ?, subtot = ? WHERE dossierid = ? AND soort = 'M' AND nr = ? "
                               "AND actie = 2 AND dossier = ? AND subtot = ?"),
                {target, copy, target, newNr, from, old});
        }
    }
    answerResult(c, okResult());
}

// installBalanceStructures does not register this one, so it opens the write transaction itself
// instead of through underWriteLock. The tables are created before that transaction starts. A
// refusal inside importExternalInto comes before its first write, so nothing is stored then.
void importExternalStructure(Call &c)
{
    if (!needsLevel(c))
        return;
    createTables(dbOf(c));
    // The other dossier's structure and the next free number stay so until the copy is stored.
    c.server.storage().writeTransaction([&c](QSqlDatabase db) { importExternalInto(c, db); });
}

void installBalanceStructures(StandinServer &server)
{
    QSqlDatabase db = server.storage().db();
    // Tables first: the registration below names the view made here, and the seed writes into the
    // tables.
    createTables(db);
    // Makes the subtotals known to the generic reads under KSBBALSUBH. They go to the view because
    // it offers the dossier under the name dossierid, by which those reads scope rows, next to its
    // own name dossier.
    registerKnownTables({{QStringLiteral("KSBBALSUBH"), QStringLiteral("ksbbalsubh_read"),
                          {QStringLiteral("dossierid"), QStringLiteral("dossier"), QStringLiteral("volgnr"),
                           QStringLiteral("oms"), QStringLiteral("soort"), QStringLiteral("codes"),
                           QStringLiteral("toelichting")},
                          QStringLiteral("dossierid"),
                          false}});
    if (server.options().demo)
        seedDemo(db);
    // Each write runs whole in one write transaction: the structure or subtotal it checks, and the
    // next free number it takes, stay so until its change is stored.
    server.addHandler(QStringLiteral("B_BALSH_GET"), getStructures);
    // The read handlers are registered without the lock, as they change nothing. A new handler
    // that checks and then writes, or takes a next number, needs the wrapper.
    server.addHandler(QStringLiteral("B_BALSH_Insert"), underWriteLock(insertStructure));
    server.addHandler(QStringLiteral("B_BALSH_Update"), underWriteLock(updateStructure));
    server.addHandler(QStringLiteral("B_BALSH_Delete"), underWriteLock(deleteStructure));
    server.addHandler(QStringLiteral("B_BALSH_Omzetten_Intern"), underWriteLock(convertStructure));
    server.addHandler(QStringLiteral("B_BALSD_GET"), getLines);
    // Insert and update are one function here; the lambda fixes which of the two the call means.
    server.addHandler(QStringLiteral("B_BALSD_Insert"), underWriteLock([](Call &c) { storeLineCall(c, true); }));
    server.addHandler(QStringLiteral("B_BALSD_Update"), underWriteLock([](Call &c) { storeLineCall(c, false); }));
    server.addHandler(QStringLiteral("B_BALSD_Delete"), underWriteLock(deleteLine));
    server.addHandler(QStringLiteral("B_BALSD_OmzettenNaarSubtot2"), underWriteLock(totalToSubtotal));
    server.addHandler(QStringLiteral("B_BALSD_Import"), underWriteLock(importLines));
    // The same query serves both lists, with the flag adding the condition that no line of the
    // open dossier uses the subtotal.
    server.addHandler(QStringLiteral("B_BALSUBH_Get"), [](Call &c) { getSubtotals(c, false); });
    server.addHandler(QStringLiteral("B_BALSUBH_Ongebruikte"), [](Call &c) { getSubtotals(c, true); });
    server.addHandler(QStringLiteral("B_BALSUBH_Insert"), underWriteLock(insertSubtotal));
    server.addHandler(QStringLiteral("B_BALSUBH_Update"), underWriteLock(updateSubtotal));
    server.addHandler(QStringLiteral("B_BALSUBH_Delete"), underWriteLock(deleteSubtotal));
    server.addHandler(QStringLiteral("B_BALSUBD_Get"), getRanges);
    server.addHandler(QStringLiteral("B_BALSUBD_Insert"), underWriteLock(insertRange));
    server.addHandler(QStringLiteral("B_BALSUBD_Update"), underWriteLock(updateRange));
    server.addHandler(QStringLiteral("B_BALSUBD_Delete"), underWriteLock(deleteRange));
    server.addHandler(QStringLiteral("B_BALSUBD_DeleteEmptyRows"), underWriteLock(deleteEmptyRanges));
}

} // namespace ksb::standin
