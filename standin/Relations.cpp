/*
 * Serves a dossier's relations from three tables: the relation itself, its contacts and its
 * bookkeeping parameters, tied together by dossier, kind and number. installRelations creates the
 * tables, fills them with demo rows when asked, then registers the handlers by method name. For
 * the list, a selection goes through buildListQuery, which writes SQL with ? marks and collects
 * their values in the same order; runBound executes it and tableOf turns the rows into a memory
 * table for the answer. Single relations and contacts also pass through tableOf before a record
 * reads them. readRows and readAdr use the session without testing it, so their handlers check for
 * an open dossier first.
 */
#include "Relations.h"
#include "Answers.h"
#include "RelationDefinitions.h"

#include "StandinServer.h"
#include "TableRead.h"

#include "DOS500Objects.h"
#include "DateTime.h"
#include "MemTable.h"
#include "Record.h"

#include <QDate>
#include <QSqlQuery>

#include <utility>
#include <vector>

namespace ksb::standin {

namespace {

using ksb::memtable::FieldType;
using ksb::memtable::TFDMemTable;

// The three tables share the key dossierid, kl, klnr; doscontacts adds contactid, so a relation
// can have several contacts but one parameter row at most. The defaults let an insert name just
// the columns it has values for, as the demo rows do. IF NOT EXISTS leaves an existing table as it
// is, so a column added here does not reach a database that was created earlier.
const char *const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS dosadr (dossierid INTEGER NOT NULL, kl TEXT NOT NULL, klnr TEXT NOT NULL, "
    "naam1 TEXT NOT NULL DEFAULT '', naam2 TEXT NOT NULL DEFAULT '', naam3 TEXT NOT NULL DEFAULT '', "
    "voornaam TEXT NOT NULL DEFAULT '', adres TEXT NOT NULL DEFAULT '', pc TEXT NOT NULL DEFAULT '', "
    "gem TEXT NOT NULL DEFAULT '', isoland TEXT NOT NULL DEFAULT '', groep TEXT NOT NULL DEFAULT '', "
    "alfa TEXT NOT NULL DEFAULT '', zoek TEXT NOT NULL DEFAULT '', munt TEXT NOT NULL DEFAULT '', "
    "doslocked TEXT NOT NULL DEFAULT 'N', ksblocked TEXT NOT NULL DEFAULT 'N', comlocked TEXT NOT NULL DEFAULT 'N', "
    "btwp TEXT NOT NULL DEFAULT 'N', btwnr TEXT NOT NULL DEFAULT '', peppolid TEXT NOT NULL DEFAULT '', "
    "bijkzone1 TEXT NOT NULL DEFAULT '', bijkzone2 TEXT NOT NULL DEFAULT '', bijkzone3 TEXT NOT NULL DEFAULT '', "
    "bijkzone4 TEXT NOT NULL DEFAULT '', bijkzone5 TEXT NOT NULL DEFAULT '', opm TEXT NOT NULL DEFAULT '', "
    "aans1 INTEGER NOT NULL DEFAULT 0, aans2 INTEGER NOT NULL DEFAULT 0, aans3 INTEGER NOT NULL DEFAULT 0, "
    "taal INTEGER NOT NULL DEFAULT 100, betvw INTEGER NOT NULL DEFAULT 0, soort INTEGER NOT NULL DEFAULT 0, "
    "createdate REAL NOT NULL DEFAULT 0, modifydate REAL NOT NULL DEFAULT 0, gebdatum REAL NOT NULL DEFAULT 0, "
    "lastactiondate REAL NOT NULL DEFAULT 0, natnr TEXT NOT NULL DEFAULT '', PRIMARY KEY (dossierid, kl, klnr))",
    "CREATE TABLE IF NOT EXISTS doscontacts (dossierid INTEGER NOT NULL, kl TEXT NOT NULL, klnr TEXT NOT NULL, "
    "contactid INTEGER NOT NULL, naam TEXT NOT NULL DEFAULT '', telnr TEXT NOT NULL DEFAULT '', "
    "faxnr TEXT NOT NULL DEFAULT '', gsmnr TEXT NOT NULL DEFAULT '', emailadres TEXT NOT NULL DEFAULT '', "
    "mailing TEXT NOT NULL DEFAULT '', mailingtype TEXT NOT NULL DEFAULT '', epw TEXT NOT NULL DEFAULT '', "
    "ecanorder TEXT NOT NULL DEFAULT 'N', commentaar TEXT NOT NULL DEFAULT '', "
    "PRIMARY KEY (dossierid, kl, klnr, contactid))",
    "CREATE TABLE IF NOT EXISTS dosadrksb (dossierid INTEGER NOT NULL, kl TEXT NOT NULL, klnr TEXT NOT NULL, "
    "btwt INTEGER NOT NULL DEFAULT 0, bvrstf TEXT NOT NULL DEFAULT '', bvrstc TEXT NOT NULL DEFAULT '', "
    "bwf INTEGER NOT NULL DEFAULT 0, bwc INTEGER NOT NULL DEFAULT 0, reff TEXT NOT NULL DEFAULT '', "
    "refc TEXT NOT NULL DEFAULT '', commf TEXT NOT NULL DEFAULT '', commc TEXT NOT NULL DEFAULT '', "
    "brs1 TEXT NOT NULL DEFAULT '', externklnr TEXT NOT NULL DEFAULT '', cent INTEGER NOT NULL DEFAULT 0, "
    "iban TEXT NOT NULL DEFAULT '', bic TEXT NOT NULL DEFAULT '', limiet REAL NOT NULL DEFAULT 0, "
    "rappels TEXT NOT NULL DEFAULT 'J', rapmethod INTEGER NOT NULL DEFAULT 1, rapcontactid INTEGER NOT NULL DEFAULT 0, "
    "kverz TEXT NOT NULL DEFAULT 'N', krating INTEGER NOT NULL DEFAULT 0, beto TEXT NOT NULL DEFAULT 'N', "
    "betderde TEXT NOT NULL DEFAULT 'N', ibanderde TEXT NOT NULL DEFAULT '', bicderde TEXT NOT NULL DEFAULT '', "
    "betkt REAL NOT NULL DEFAULT 0, betdagen INTEGER NOT NULL DEFAULT 0, "
    // The relation's Intrastat defaults.
    "isbh TEXT NOT NULL DEFAULT '', isgc TEXT NOT NULL DEFAULT '', isvervoer TEXT NOT NULL DEFAULT '', "
    "isinco TEXT NOT NULL DEFAULT '', isregio TEXT NOT NULL DEFAULT '', PRIMARY KEY (dossierid, kl, klnr))",
};

// Serves both as the SELECT list and as the field names of the resulting table, so one order holds
// for both. A new column has to be in kSchema as well and, unless it is text, in typeOf.
const QStringList kAdrColumns = {
    "kl",        "klnr",      "naam1",     "naam2",     "naam3",     "voornaam",   "adres",      "pc",
    "gem",       "isoland",   "groep",     "alfa",      "zoek",      "munt",       "doslocked",  "ksblocked",
    "comlocked", "btwp",      "btwnr",     "peppolid",  "bijkzone1", "bijkzone2",  "bijkzone3",  "bijkzone4",
    "bijkzone5", "opm",       "aans1",     "aans2",     "aans3",     "taal",       "betvw",      "soort",
    "createdate", "modifydate", "gebdatum", "lastactiondate", "natnr"};
// Leaves out dossierid, which is a condition of each read and not a field of the answer;
// dossierTable puts it back for the registration.
const QStringList kContactColumns = {"kl",         "klnr",    "contactid", "naam",      "telnr",
                                     "faxnr",      "gsmnr",   "emailadres", "mailing",  "mailingtype",
                                     "epw",        "ecanorder", "commentaar"};
// Field names for the bookkeeping parameters of customers and suppliers alike; readAll picks the
// record type by kind, not by column.
const QStringList kKsbColumns = {"kl",      "klnr",     "btwt",      "bvrstf",       "bvrstc",    "bwf",
                                 "bwc",     "reff",     "refc",      "commf",        "commc",     "brs1",
                                 "externklnr", "cent",  "iban",      "bic",          "limiet",    "rappels",
                                 "rapmethod", "rapcontactid", "kverz", "krating",    "beto",      "betderde",
                                 "ibanderde", "bicderde", "betkt",   "betdagen", "isbh",      "isgc",
                                 "isvervoer", "isinco",  "isregio"};

// Describes a table whose rows belong to one dossier, with dossierid put in front of the columns
// and named as the dossier column.
KnownTable dossierTable(const QString &name, const QString &sqlName, const QStringList &columns)
{
    return {name, sqlName, QStringList{QStringLiteral("dossierid")} + columns, QStringLiteral("dossierid"), false};
}

// The type of a stored column as the answers carry it.
FieldType typeOf(const QString &column)
{
    // A numeric or date column that is missing from these three lists travels as text, because
    // String is the fallback.
    static const QStringList integers = {"aans1", "aans2",  "aans3",     "taal",      "betvw",   "soort",
                                         "contactid", "btwt", "bwf",     "bwc",       "cent",    "rapmethod",
                                         "rapcontactid", "krating", "betdagen", "volgnr"};
    static const QStringList dates = {"createdate", "modifydate", "gebdatum", "lastactiondate"};
    static const QStringList numbers = {"limiet", "betkt", "saldo"};
    // The names arrive in either case: the relation list asks for "CONTACTID" and "SALDO", the
    // record reads for "contactid". Both have to find the same type.
    const QString c = column.toLower();
    if (integers.contains(c))
        return FieldType::Integer;
    if (dates.contains(c))
        return FieldType::DateTime;
    if (numbers.contains(c))
        return FieldType::Float;
    return FieldType::String;
}

// The rows of a query as a table with these columns (named as given, typed by name).
std::unique_ptr<TFDMemTable> tableOf(QSqlQuery &q, const QStringList &names)
{
    // The query must be executed but not yet stepped, since the loop starts with next() and a row
    // already taken would be lost.
    auto table = std::make_unique<TFDMemTable>();
    // All fields are defined before Open, and rows are appended after it. Text fields get a size
    // of 255, the other types none.
    for (const QString &n : names)
        table->AddField(n, typeOf(n), typeOf(n) == FieldType::String ? 255 : 0);
    table->Open();
    while (q.next()) {
        table->Append();
        // Values are matched by position, not by name. The names must therefore follow the
        // SELECT's column order, and there may not be more of them than selected columns.
        for (int i = 0; i < names.size(); ++i)
            table->Fields(i).SetAsVariant(q.value(i));
        table->Post();
    }
    // Appending leaves the cursor at the end; the records read from the current row, so the table
    // is handed over on its first one.
    table->First();
    return table;
}

// The relation list's column of a search field (the selection's Selop); the contact's
// columns belong to the row's contact person. Empty for an unknown field.
QStringList searchColumns(int selop)
{
    // The returned texts go into the SQL unbound, so they have to stay fixed names using the
    // aliases a and c of buildListQuery. Several columns mean that a match in one of them is
    // enough.
    switch (selop) {
    case 0: return {"a.naam1"};
    case 1: return {"a.naam1", "a.naam2", "a.naam3", "a.voornaam"};
    case 2: return {"a.klnr"};
    case 3: return {"a.alfa"};
    case 4: return {"a.adres"};
    case 5: return {"a.gem"};
    case 6: return {"a.pc"};
    case 7: return {"a.isoland"};
    case 8: return {"a.groep"};
    case 9: return {"c.naam"};
    case 10: return {"c.telnr"};
    case 11: return {"c.faxnr"};
    case 12: return {"c.gsmnr"};
    case 13: return {"c.emailadres"};
    case 14: return {"c.mailing"};
    case 15: return {"c.mailingtype"};
    case 16: return {"a.zoek"};
    // The five zones follow each other in the numbering: 17 gives bijkzone1, 19 gives 19 - 16 =
    // bijkzone3 and 21 gives bijkzone5.
    case 17: case 18: case 19: case 20: case 21: return {QStringLiteral("a.bijkzone%1").arg(selop - 16)};
    case 22: return {"a.voornaam"};
    case 23: return {"a.btwnr"};
    // The empty list makes buildListQuery refuse the selection instead of searching in some other
    // column.
    default: return {};
    }
}

// Gives the leading ORDER BY terms; an unknown number sorts by name. The text goes into the SQL as
// it is, so it must never be built from input.
QString sortClause(int sorted)
{
    switch (sorted) {
    case 1: return QStringLiteral("a.klnr");
    case 2: return QStringLiteral("a.adres");
    case 3: return QStringLiteral("a.pc, a.gem");
    case 4: return QStringLiteral("a.gem");
    // "saldo" is the column alias of the SELECT and not a table column. Equal balances are ordered
    // by name.
    case 5: return QStringLiteral("saldo DESC, a.naam1");
    case 6: return QStringLiteral("saldo ASC, a.naam1");
    case 7: return QStringLiteral("a.voornaam");
    default: return QStringLiteral("a.naam1");
    }
}

// The marks in sql are positional: values holds one entry for each ?, in the order in which they
// stand in the text.
struct ListQuery {
    QString sql;
    QVariantList values;
};

// The relation list of a selection as one SELECT; every value of the selection is bound.
// Empty sql and the reason in *error when the selection cannot be served.
ListQuery buildListQuery(QSqlDatabase db, const TADRSel &s, int dossierId, QString *error)
{
    ListQuery out;
    // Checked before any SQL is written, so that an unknown field returns with sql still empty,
    // which is how callers recognise a refusal.
    const QStringList columns = searchColumns(s.Selop);
    if (columns.isEmpty()) {
        *error = QStringLiteral("Onbekend zoekveld %1.").arg(s.Selop);
        return out;
    }
    // The balance is needed not just to show it but also to filter or sort on it. Without these
    // the costly sum is skipped, and saldo is a constant 0 so that the column positions stay the
    // same.
    const bool withSaldo = s.Saldo || s.EnkelSaldo || s.Sorted == 5 || s.Sorted == 6;
    // The eleven columns stand in the order of the names in getDSAdr2; change both together. Left
    // joins keep a relation that has no contact or parameters. With Cp set there is a row for each
    // contact; otherwise just contact 0 is joined. That test belongs to the join: in the WHERE it
    // would drop relations without a primary contact.
    QString sql = QStringLiteral(
        "SELECT a.kl, a.klnr, a.naam1, a.voornaam, a.aans1, COALESCE(c.contactid, 0) AS contactid, a.doslocked, %1, "
        "COALESCE(k.kverz, 'N'), COALESCE(k.limiet, 0), a.gem FROM dosadr a "
        "LEFT JOIN doscontacts c ON c.dossierid = a.dossierid AND c.kl = a.kl AND c.klnr = a.klnr%2 "
        "LEFT JOIN dosadrksb k ON k.dossierid = a.dossierid AND k.kl = a.kl AND k.klnr = a.klnr ")
                      .arg(withSaldo ? QStringLiteral("COALESCE(b.saldo, 0) AS saldo") : QStringLiteral("0 AS saldo"),
                           s.Cp ? QString() : QStringLiteral(" AND c.contactid = 0"));
    // The subquery adds up debit less credit per relation: lines of 121.00 debit and 100.00 credit
    // give 21.00. It limits itself to the dossier, which is why joining on kind and number
    // suffices.
    if (withSaldo) {
        // The balance of the relation's booked lines (documents of status 2), all years.
        sql += QStringLiteral(
            "LEFT JOIN (SELECT l.kl, l.klnr, ROUND(SUM(l.db - l.cr), 2) AS saldo FROM doc_lines l JOIN doc_headers h "
            "ON h.dossierid = l.dossierid AND h.bjnr = l.bjnr AND h.soortdoc = l.soortdoc AND h.dagb = l.dagb "
            "AND h.volgnr = l.volgnr WHERE l.dossierid = ? AND h.status = 2 GROUP BY l.kl, l.klnr) b "
            "ON b.kl = a.kl AND b.klnr = a.klnr ");
        // This mark stands in the join, ahead of the WHERE, so its value has to be added first.
        // The same id is bound again below for the relations.
        out.values << dossierId;
    }
    sql += QStringLiteral("WHERE a.dossierid = ?");
    out.values << dossierId;

    const QString kinds = s.Kl.trimmed();
    // Each character is a kind of its own: "KL" becomes IN (?,?) with the values K and L. Empty or
    // "X" puts no limit on the kind.
    if (!kinds.isEmpty() && kinds != QLatin1String("X")) {
        QStringList marks;
        for (const QChar ch : kinds) {
            marks << QStringLiteral("?");
            out.values << QString(ch);
        }
        sql += QStringLiteral(" AND a.kl IN (%1)").arg(marks.join(u','));
    }

    // The text is used as a LIKE pattern as given, without added wildcards: "Bak" finds only a
    // name that is exactly that, "Bak%" also finds "Bakkerij Vermeulen".
    QString pattern = s.Sel;
    // A number is cut to the 10 characters of its stored form ("000123/000") and a country to its
    // two-letter code.
    if (s.Selop == 2)
        pattern = pattern.left(10);
    else if (s.Selop == 7)
        pattern = pattern.left(2);
    // An empty pattern would match empty columns only; "%" lets every row through, also those
    // without a contact, because COALESCE turns their missing values into ''.
    if (pattern.isEmpty())
        pattern = QStringLiteral("%");
    QStringList likes;
    for (const QString &col : columns) {
        likes << QStringLiteral("lower(COALESCE(%1, '')) LIKE lower(?)").arg(col);
        // The pattern is bound once per column, so the name search of field 1 adds four marks and
        // four values.
        out.values << pattern;
    }
    // The parentheses keep the ORs together. Without them a match on a later column would bypass
    // the dossier and kind conditions in front.
    sql += QStringLiteral(" AND (%1)").arg(likes.join(QStringLiteral(" OR ")));

    // Any other value of Soort, such as -1, means both sorts are listed.
    if (s.Soort == 0 || s.Soort == 1) {
        sql += QStringLiteral(" AND a.soort = ?");
        out.values << s.Soort;
    }
    // The three locks work independently: a relation with one of them is listed only if that
    // lock's own flag is set, whatever the other two say.
    if (!s.DOSLocked)
        sql += QStringLiteral(" AND a.doslocked <> 'J'");
    if (!s.KSBLocked)
        sql += QStringLiteral(" AND a.ksblocked <> 'J'");
    if (!s.COMLocked)
        sql += QStringLiteral(" AND a.comlocked <> 'J'");
    // The alias b exists here because EnkelSaldo also switches on withSaldo. The sum is rounded to
    // cents, so a tiny floating point remainder does not count as an open balance.
    if (s.EnkelSaldo)
        sql += QStringLiteral(" AND COALESCE(b.saldo, 0) <> 0");
    // -1 stands for no stored selection. The call receives out.values at exactly this point, so
    // that its values fall between those of the conditions before and after; no other value may be
    // bound between the call and the appending of its text.
    if (s.UitgSelectie != -1) {
        // The stored selection's parsed terms, every value bound.
        const QString extended = extendedSelectionCondition(db, dossierId, s.UitgSelectie, out.values, error);
        // An empty condition ends in an empty result rather than in a list without the stored
        // selection, which would show more relations than were asked for.
        if (extended.isEmpty())
            return {};
        sql += QStringLiteral(" AND ") + extended;
    }
    // Each tag adds its own EXISTS, so a contact must carry all of them to be listed. Blank
    // entries are skipped, as they would otherwise match nothing and empty the list. A relation
    // without a contact row is tested against the tags of contact 0.
    for (const QString &tag : s.Tag) {
        if (tag.trimmed().isEmpty())
            continue;
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM dosadrtag t WHERE t.dossierid = a.dossierid AND t.kl = a.kl "
                              "AND t.klnr = a.klnr AND t.contactid = COALESCE(c.contactid, 0) AND lower(t.tag) = lower(?))");
        out.values << tag.trimmed();
    }
    // Kind, number and contact make the order unique within the dossier. Without them, rows with
    // equal names could change places between two requests, and a page could repeat or miss one.
    sql += QStringLiteral(" ORDER BY %1, a.kl, a.klnr, COALESCE(c.contactid, 0)").arg(sortClause(s.Sorted));
    // Records 21 to 40 become LIMIT 20 OFFSET 20. A start of 0 or less, or an end before the
    // start, returns the whole list.
    if (s.FromRecord > 0 && s.ToRecord >= s.FromRecord) {
        // Records FromRecord to ToRecord, counted from 1, both included.
        sql += QStringLiteral(" LIMIT ? OFFSET ?");
        // These are the last marks in the text, so their values come after all others.
        out.values << (s.ToRecord - s.FromRecord + 1) << (s.FromRecord - 1);
    }
    // Set only when everything has succeeded; until then the sql of the result is empty.
    out.sql = sql;
    return out;
}

// D_GetDSAdr2(pSel, out pResult): the list "DOSADR".
void getDSAdr2(Call &c)
{
    const auto sel = readSelection<TADRSel>(c);
    if (!sel)
        return;
    // When this comes back empty the call has already been refused with the reason, so nothing
    // more is answered here.
    const RelationListSql query = selectedRelations(c, *sel);
    if (query.sql.isEmpty())
        return;
    QSqlQuery q = runBound(c.server.storage().db(), query.sql, query.values, "reading the relation list");
    // The field names replace those of the SELECT by position; their upper and lower case is kept
    // in the answer.
    answerDataSet(c, QStringLiteral("DOSADR"),
                  tableOf(q, {"KL", "KLNR", "NAAM1", "VOORNAAM", "AANS1", "CONTACTID", "DOSLOCKED", "SALDO", "kverz",
                              "limiet", "gem"}));
}

// One row of a table of the dossier under its key; false when there is none.
std::unique_ptr<TFDMemTable> readRows(Call &c, const QString &table, const QStringList &columns, const QString &where,
                                      const QVariantList &values)
{
    // The dossier id takes the first mark, and the caller's values follow in the order of the
    // marks in `where`. A condition with an OR at its top level needs its own parentheses, or it
    // would reach beyond the dossier. With no matching row the result is an empty table and not
    // null, so callers test IsEmpty.
    QVariantList all = {c.session->dossierId};
    all += values;
    QSqlQuery q = runBound(c.server.storage().db(),
                           QStringLiteral("SELECT %1 FROM %2 WHERE dossierid = ? AND %3")
                               .arg(columns.join(QStringLiteral(", ")), table, where),
                           all, "reading a relation");
    return tableOf(q, columns);
}

// Reads within the session's dossier. The pointer is never null; a relation that is not found
// shows by its empty KL, which readAll tests.
std::unique_ptr<TADR> readAdr(Call &c, const QString &kl, const QString &klnr)
{
    return readRelation(c.server.storage().db(), c.session->dossierId, kl, klnr);
}

// The contact with its tags; the primary contact (0) when that one is not there.
std::unique_ptr<TADRContact> readContact(Call &c, const QString &kl, const QString &klnr, int contactId)
{
    auto contact = ksb::datasnap::makeRecord<TADRContact>();
    // Asking for contact 3 tries 3 first and then 0. If neither exists, the record is returned
    // without data and without tags.
    for (int id : {contactId, 0}) {
        const auto rows = readRows(c, QStringLiteral("doscontacts"), kContactColumns,
                                   QStringLiteral("kl = ? AND klnr = ? AND contactid = ?"), {kl.trimmed(), klnr.trimmed(), id});
        if (rows->IsEmpty())
            continue;
        contact->ReadFromDS(*rows);
        // The tags are read under `id` and not `contactId`, so that after falling back they belong
        // to the contact actually returned.
        auto tags = readRows(c, QStringLiteral("dosadrtag"), {QStringLiteral("tag")},
                             QStringLiteral("kl = ? AND klnr = ? AND contactid = ? ORDER BY tag"),
                             {kl.trimmed(), klnr.trimmed(), id});
        contact->ReadTagsFromDS(*tags);
        // Set even when no tag was found, which tells "read, there are none" apart from "not
        // read".
        contact->TagsIngelezen = true;
        // Without this the primary contact would be read over the one that was asked for.
        break;
    }
    return contact;
}

// D_ADR_ReadAll(pKL, pKLNR, pContactID, pKSB, pCOM): the relation with the contact and,
// when asked, its parameters as customer or supplier.
void readAll(Call &c)
{
    auto full = std::make_unique<TADRFull>();
    // Only the parts asked for and found travel; the others are null.
    full->ADRKsb.reset();
    // Both parts start as null, and ADRKsb is filled further down only if it was requested and has
    // a row.
    full->ADRCom.reset();
    // Has to come before the first read, which uses the session's dossier id. The answer is still
    // a full record, with the message in ExtMss.
    if (!c.session || c.session->dossierId <= 0) {
        full->ExtMss = QStringLiteral("Er is geen dossier geopend.");
        c.setRecord(c.resultOrdinal(), *full);
        return;
    }
    const QString kl = c.inString(0).trimmed();
    const QString klnr = c.inString(1).trimmed();
    full->ADR = readAdr(c, kl, klnr);
    if (full->ADR->KL.isEmpty()) {
        full->IsSuccess = false;
        // Passing both texts in one arg call keeps a "%2" typed in the kind from being taken for a
        // placeholder.
        full->ExtMss = QStringLiteral("Adres %1 %2 niet gevonden.").arg(kl, klnr);
        c.setRecord(c.resultOrdinal(), *full);
        return;
    }
    // An unknown contact id is no error here: the primary contact is returned in its place.
    full->ADRContact = readContact(c, kl, klnr, c.inInt(2));
    if (c.inBool(3)) {
        const auto rows = readRows(c, QStringLiteral("dosadrksb"), kKsbColumns, QStringLiteral("kl = ? AND klnr = ?"),
                                   {kl, klnr});
        // A relation without a parameter row still succeeds; ADRKsb just stays null.
        if (!rows->IsEmpty()) {
            // The record's concrete type depends on the kind: TADRKsbK for "K", TADRKsbL for "L"
            // and the base type for others. The comparison is case-sensitive, and all three read
            // from the same columns.
            std::unique_ptr<TADRKSB> params;
            if (kl == QLatin1String("K"))
                params = ksb::datasnap::makeRecord<TADRKsbK>();
            else if (kl == QLatin1String("L"))
                params = ksb::datasnap::makeRecord<TADRKsbL>();
            else
                params = ksb::datasnap::makeRecord<TADRKSB>();
            params->ReadFromDS(*rows);
            full->ADRKsb = std::move(params);
        }
    }
    full->IsSuccess = true;
    c.setRecord(c.resultOrdinal(), *full);
}

// D_CONTACT_SELECT(pKL, pKLNR, pSel, pSelop, out pResult): the relation's contacts whose
// name matches the pattern, as "CONTACT".
void contactSelect(Call &c)
{
    // Must stay first, because readRows takes the dossier id from the session without testing it.
    if (refuseReadWithoutDossier(c))
        return;
    // As in the relation list, the caller supplies the wildcards, and an empty pattern lists all
    // contacts of the relation.
    QString pattern = c.inString(2);
    if (pattern.isEmpty())
        pattern = QStringLiteral("%");
    answerDataSet(c, QStringLiteral("CONTACT"),
                  readRows(c, QStringLiteral("doscontacts"), kContactColumns,
                           QStringLiteral("kl = ? AND klnr = ? AND lower(naam) LIKE lower(?) ORDER BY contactid"),
                           {c.inString(0).trimmed(), c.inString(1).trimmed(), pattern}));
}

QString number(int n)
{
    // 36 becomes "000036/000". The zeros in front make the text order equal to the numeric order
    // up to 999999.
    return QStringLiteral("%1/000").arg(n, 6, 10, QLatin1Char('0'));
}

// A row of the demo relations.
void seedRow(QSqlDatabase db, const QString &table, const QVariantHash &values)
{
    insertRow(db, "INSERT", table, values, "seeding the relations");
}

// A Belgian VAT number as relations store it ("BE0400.000.185"): the eight digits of
// `base` and the check number, 97 less their remainder by 97.
QString belgianVatNumber(int base)
{
    // For base 4000001 the remainder by 97 is 12 and the check number 85, giving "0400000185" and
    // so "BE0400.000.185". Base 4001048 leaves 89, and the check number 8 is padded to "08".
    // Without the padding the groups below would come out short.
    const QString digits = QStringLiteral("%1%2").arg(base, 8, 10, QLatin1Char('0')).arg(97 - base % 97, 2, 10, QLatin1Char('0'));
    return QStringLiteral("BE%1.%2.%3").arg(digits.left(4), digits.mid(4, 3), digits.mid(7, 3));
}

// The demo relations of "Demo BV": suppliers and customers numbered 1 to 10 (the demo
// documents book on them) and more of each, Belgian and foreign, a natural person, a
// locked one, a name with a quote, contacts with tags, an alert note and extra zones.
void seedDemo(QSqlDatabase db)
{
    QSqlQuery any(db);
    any.prepare(QStringLiteral("SELECT COUNT(*) FROM dosadr"));
    execOrThrow(any, "checking the relations");
    // One stored relation of any dossier is enough to skip the seeding, so a later start neither
    // duplicates rows nor undoes changes made since.
    if (!any.next() || any.value(0).toInt() > 0)
        return;
    const QDate today = QDate::currentDate();
    // Day values count in whole days, so 0.375 is 9:00 in the morning of 2 January of the current
    // year.
    const double created = ksb::rtl::dateToDateTime(QDate(today.year(), 1, 2)) + 0.375;
    struct Town {
        const char *pc, *gem, *iso;
    };
    const Town towns[] = {{"9000", "Gent", "BE"},       {"2000", "Antwerpen", "BE"}, {"1000", "Brussel", "BE"},
                          {"3000", "Leuven", "BE"},     {"8000", "Brugge", "BE"},    {"3500", "Hasselt", "BE"},
                          {"2800", "Mechelen", "BE"},   {"9300", "Aalst", "BE"},     {"5611", "Eindhoven", "NL"},
                          {"75001", "Paris", "FR"},     {"10001", "New York", "US"}};
    const char *supplierNames[] = {
        "Kantoorpunt",       "Drukkerij Van Damme", "Energie Vlaanderen", "Telecom Plus",    "Garage De Smet",
        "Houthandel Peeters", "Schoonmaak Claes",   "Verzekeringen Maes", "IT Services Wouters", "Transport Janssens",
        "Papier & Co",       "Bureau Mertens",      "Elektro Willems",    "Catering Goossens", "Bouwmaterialen Jacobs",
        "Koffie Express",    "Dekker Logistiek",    "Imprimerie Dubois",  "Software Corp",     "Groothandel Aerts",
        "Waterwerken Vos",   "Reclame Hermans",     "Advocaten Leclercq", "Beveiliging Smets", "Meubelen Lambrechts",
        "Opleiding Martens", "Tankstation Michiels", "Verhuur Desmet",    "Glazenwasser Cools", "Loodgieter Verbruggen"};
    const char *customerNames[] = {
        "Bakkerij Vermeulen", "Slagerij Wuyts",    "Restaurant De Kroon", "Apotheek Baert",   "Kapsalon Lotte",
        "Bakkerij 't Hoekske", "Fietsen Pauwels",  "Boekhandel Segers",   "Tuincentrum Groen", "Hotel Zeezicht",
        "Architect Coppens",  "Dierenarts Hendrickx", "Brouwerij Den Eik", "Sportclub Atlas", "Taverne 't Pleintje",
        "Drogisterij Maes",   "Autohandel Daems",  "Bloemen Roos",        "Optiek Verstraete", "Schilderwerken Bosmans",
        "Immo Zuid",          "Cafe Sport",        "Fromagerie Lemaire",  "Van Hout Interieur", "Studio Noord",
        "Atelier Vandenberghe", "Cinema Lumiere",  "Juwelier Claessens",  "Bouwbedrijf Stevens", "Bakkerij Dumont",
        "Textiel Mertens",    "Electro Jansen",    "Ijssalon Napoli",     "Smith Trading",     "Gemeentelijke Sporthal"};
    int index = 0;
    // Writes a relation with its primary contact and its parameters. `index` runs on over
    // suppliers and customers together and varies the data, while `nr` is the number within the
    // kind.
    const auto add = [&](const QString &kl, int nr, const QString &naam) {
        // The eleven towns repeat: customer 1 comes after 30 suppliers, so it has index 30 and
        // gets town 30 % 11 = 8, Eindhoven. It is therefore a foreign relation, with btwp "N".
        const Town &t = towns[index % (sizeof(towns) / sizeof(towns[0]))];
        const QString klnr = number(nr);
        const bool foreign = QLatin1String(t.iso) != QLatin1String("BE");
        QVariantHash row = {{"dossierid", 1},
                            {"kl", kl},
                            {"klnr", klnr},
                            {"naam1", naam},
                            {"adres", QStringLiteral("%1straat %2").arg(QStringList{"Kerk", "Stations", "Molen", "Dorps", "School"}
                                                                            .at(index % 5))
                                          .arg(index + 1)},
                            {"pc", QLatin1String(t.pc)},
                            {"gem", QLatin1String(t.gem)},
                            {"isoland", QLatin1String(t.iso)},
                            {"alfa", naam.left(6).toUpper()},
                            {"zoek", naam.toUpper().left(20)},
                            {"munt", QLatin1String(t.iso) == QLatin1String("US") ? "USD" : "EUR"},
                            // Only Belgian companies are liable to VAT here (the relation dialog's
                            // rule); foreign ones keep their own country's number.
                            {"btwp", foreign ? "N" : "J"},
                            {"btwnr", foreign ? QStringLiteral("%1%2").arg(QLatin1String(t.iso)).arg(100000000 + index * 7919)
                                              : belgianVatNumber(4000001 + index * 1047)},
                            {"aans1", 0},
                            {"taal", QLatin1String(t.iso) == QLatin1String("FR") ? 101 : 100},
                            {"betvw", index % 3 == 0 ? 1 : 2},
                            {"createdate", created + index},
                            {"modifydate", created + index + 30}};
        seedRow(db, QStringLiteral("dosadr"), row);
        // Spaces, quotes and ampersands do not belong in a mail domain: "Papier & Co" becomes
        // "papierco".
        const QString domain = naam.toLower().remove(QLatin1Char(' ')).remove(QLatin1Char('\'')).remove(QLatin1Char('&'));
        // Contact 0 is the primary contact, the one the list joins when Cp is off and readContact
        // falls back on.
        seedRow(db, QStringLiteral("doscontacts"),
                {{"dossierid", 1},
                 {"kl", kl},
                 {"klnr", klnr},
                 {"contactid", 0},
                 {"naam", naam},
                 {"telnr", QStringLiteral("09 2%1").arg(100000 + index * 37)},
                 {"emailadres", QStringLiteral("info@%1.be").arg(domain.left(20))},
                 {"mailing", "J"},
                 {"mailingtype", "E"}});
        // Holds what both kinds have in common; the branches below add the rest before the single
        // insert. Columns named in neither keep their schema default.
        QVariantHash params = {{"dossierid", 1}, {"kl", kl}, {"klnr", klnr}, {"btwt", foreign ? 1 : 4}};
        if (kl == QLatin1String("L")) {
            // Purchases: the rent proposal of the demo year, a cost account.
            params.insert({{"bvrstf", nr == 1 ? "HUUR" : "NORMAAL"}, {"bvrstc", "NORMAAL"}, {"brs1", "604000"}, {"bwf", 1}, {"bwc", 1},
                        {"reff", "Factuur leverancier"}, {"refc", "Creditnota leverancier"},
                        {"iban", QStringLiteral("BE%1").arg(71096123456700LL + index)}, {"betdagen", 30}});
        } else {
            // Customer 1 with index 30 gets a limit of 2500 * (1 + 30 % 4) = 7500, and kverz "J"
            // because 30 is divisible by 5.
            params.insert({{"bvrstf", "NORMAAL"}, {"bvrstc", "NORMAAL"}, {"brs1", "700000"}, {"bwf", 1}, {"bwc", 1}, {"reff", "Uw bestelling"}, {"refc", "Creditering"},
                        {"limiet", 2500.0 * (1 + index % 4)}, {"kverz", index % 5 == 0 ? "J" : "N"}});
        }
        seedRow(db, QStringLiteral("dosadrksb"), params);
        ++index;
    };
    // The rows are written as one whole. A partly stored set would pass for existing data in the
    // check above, and the remainder would not be added at the next start.
    db.transaction();
    int nr = 1;
    for (const char *n : supplierNames)
        add(QStringLiteral("L"), nr++, QString::fromUtf8(n));
    // Numbering can start again at 1 because the kind is part of the key: supplier and customer
    // 000001/000 exist side by side.
    nr = 1;
    // The 35 names take the numbers 1 to 35, and 36 is written out separately below. Adding a name
    // here means moving that one too, or the primary key refuses the second row.
    for (const char *n : customerNames)
        add(QStringLiteral("K"), nr++, QString::fromUtf8(n));

    const auto update = [db](const QString &sql, const QVariantList &values) {
        runBound(db, sql, values, "seeding the relations");
    };
    // A natural person with a salutation, first name, birth date and national number.
    seedRow(db, QStringLiteral("dosadr"),
            {{"dossierid", 1}, {"kl", "K"}, {"klnr", number(36)}, {"naam1", "Peeters"}, {"voornaam", "An"},
             {"aans1", 2}, {"soort", 1}, {"adres", "Lindelaan 4"}, {"pc", "9000"}, {"gem", "Gent"},
             {"isoland", "BE"}, {"munt", "EUR"}, {"btwp", "N"}, {"taal", 100}, {"betvw", 1},
             {"gebdatum", ksb::rtl::dateToDateTime(QDate(1980, 5, 17))}, {"natnr", "80.05.17-123.45"},
             {"createdate", created}});
    seedRow(db, QStringLiteral("doscontacts"),
            {{"dossierid", 1}, {"kl", "K"}, {"klnr", number(36)}, {"contactid", 0}, {"naam", "An Peeters"},
             {"gsmnr", "0475 12 34 56"}, {"emailadres", "an.peeters@voorbeeld.be"}});
    seedRow(db, QStringLiteral("dosadrksb"), {{"dossierid", 1}, {"kl", "K"}, {"klnr", number(36)}, {"btwt", 4}});
    // Customer 1: a second contact, an alert note and extra zones; customer 7 locked in
    // the bookkeeping; supplier 11 with a second contact.
    update(QStringLiteral("UPDATE dosadr SET opm = ?, bijkzone1 = 'Horeca', bijkzone2 = 'Oost', groep = 'A' "
                          "WHERE dossierid = 1 AND kl = 'K' AND klnr = ?"),
           {QStringLiteral("Vaste klant sinds 2010.\r\n***BELL BEGIN***\r\nEnkel levering na betaling.\r\n"
                           "Contact via de zaakvoerder.\r\n***BELL END***"),
            number(1)});
    // The updates change rows inserted above and therefore have to follow them. This customer
    // appears in the list only when the selection has KSBLocked set.
    update(QStringLiteral("UPDATE dosadr SET ksblocked = 'J' WHERE dossierid = 1 AND kl = 'K' AND klnr = ?"), {number(7)});
    // Supplier 29 gives the third kind of lock a case: it is listed only with COMLocked set.
    update(QStringLiteral("UPDATE dosadr SET comlocked = 'J' WHERE dossierid = 1 AND kl = 'L' AND klnr = ?"), {number(29)});
    // With this second contact, customer 1 takes two rows in a list with Cp on and one row with it
    // off.
    seedRow(db, QStringLiteral("doscontacts"),
            {{"dossierid", 1}, {"kl", "K"}, {"klnr", number(1)}, {"contactid", 1}, {"naam", "Jan Vermeulen"},
             {"telnr", "09 233 44 55"}, {"emailadres", "jan@bakkerijvermeulen.be"},
             {"commentaar", "Zaakvoerder\r\nBereikbaar na 14u"}});
    seedRow(db, QStringLiteral("doscontacts"),
            {{"dossierid", 1}, {"kl", "L"}, {"klnr", number(11)}, {"contactid", 1}, {"naam", "Sofie Claes"},
             {"emailadres", "sofie@papierco.be"}});
    db.commit();
}

} // namespace

// Looks up one relation by its full key, with kind and number trimmed. Callers always get a
// record; when nothing is found it is the fresh one from makeRecord, so they have to look at KL to
// know.
std::unique_ptr<TADR> readRelation(QSqlDatabase db, int dossierId, const QString &kl, const QString &klnr)
{
    auto adr = ksb::datasnap::makeRecord<TADR>();
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT %1 FROM dosadr WHERE dossierid = ? AND kl = ? AND klnr = ?")
                               .arg(kAdrColumns.join(QStringLiteral(", "))),
                           {dossierId, kl.trimmed(), klnr.trimmed()}, "reading a relation");
    const auto rows = tableOf(q, kAdrColumns);
    if (!rows->IsEmpty())
        adr->ReadFromDS(*rows);
    return adr;
}

// Builds the list's SQL for use outside this namespace without running it. `error` must point to a
// string, since it is written to without a test.
RelationListSql relationListSql(QSqlDatabase db, const TADRSel &selection, int dossierId, QString *error)
{
    const ListQuery q = buildListQuery(db, selection, dossierId, error);
    return {q.sql, q.values};
}

// Builds the list for a call's own dossier and refuses the call when that fails. A caller only has
// to return when sql is empty; a second answer would be wrong.
RelationListSql selectedRelations(Call &c, const TADRSel &selection)
{
    QString error;
    RelationListSql list = relationListSql(c.server.storage().db(), selection, c.session->dossierId, &error);
    if (list.sql.isEmpty())
        refuseRead(c, QStringLiteral("De selectie kan niet uitgevoerd worden."), error);
    return list;
}

void installRelations(StandinServer &server)
{
    QSqlDatabase db = server.storage().db();
    // The tables come first, because the demo rows go into them and the handlers read from them.
    runSchema(db, kSchema, "creating the relation tables");
    registerKnownTables({dossierTable(QStringLiteral("DOSADR"), QStringLiteral("dosadr"), kAdrColumns),
                         dossierTable(QStringLiteral("DOSCONTACTS"), QStringLiteral("doscontacts"), kContactColumns),
                         dossierTable(QStringLiteral("DOSADRKSB"), QStringLiteral("dosadrksb"), kKsbColumns)});
    if (server.options().demo)
        seedDemo(db);
    server.addHandler(QStringLiteral("D_GetDSAdr2"), getDSAdr2);
    server.addHandler(QStringLiteral("D_ADR_Read"), [](Call &c) {
        // Without a dossier this answers a blank record rather than a refusal, and a relation that
        // is not found looks the same to the client.
        if (!c.session || c.session->dossierId <= 0) {
            c.setRecord(c.resultOrdinal(), *ksb::datasnap::makeRecord<TADR>());
            return;
        }
        c.setRecord(c.resultOrdinal(), *readAdr(c, c.inString(0), c.inString(1)));
    });
    server.addHandler(QStringLiteral("D_ADR_ReadAll"), readAll);
    server.addHandler(QStringLiteral("D_CONTACT_SELECT"), contactSelect);
    // D_CONTACT_Read(pKL, pKLNR, pCONTACTID): the contact with its tags (empty without a dossier).
    server.addHandler(QStringLiteral("D_CONTACT_Read"), [](Call &c) {
        if (!c.session || c.session->dossierId <= 0) {
            c.setRecord(c.resultOrdinal(), *ksb::datasnap::makeRecord<TADRContact>());
            return;
        }
        // An unknown contact id gives the primary contact, so the id in the answer can differ from
        // the one requested.
        c.setRecord(c.resultOrdinal(), *readContact(c, c.inString(0), c.inString(1), c.inInt(2)));
    });
}

} // namespace ksb::standin
