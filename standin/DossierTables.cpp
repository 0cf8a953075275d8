#include "DossierTables.h"
#include "Answers.h"
#include "BalanceLayouts.h"
#include "BalanceStructures.h"
#include "BookkeepingSettings.h"
#include "Ledger.h"
#include "Vat.h"
#include "VatListings.h"

#include "StandinServer.h"
#include "TableRead.h"

#include "BASE500Objects.h"
#include "DOS500Objects.h"
#include "DateTime.h"
#include "MemTable.h"
#include "TFDJSONDataSets.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>

#include <stdexcept>

namespace ksb::standin {

namespace {

using ksb::memtable::FieldType;

// The statements run at each start, so IF NOT EXISTS leaves a filled data file as it is. It also
// means that a column added to a CREATE here does not reach an existing file; that takes an ALTER
// TABLE as well, as installDossierTables does for afsgroepen.isactief. Only the tables with a
// PRIMARY KEY (ksbpm1, dospm1, bjpm1, userpars, resourcestrings) reject or replace duplicates. The
// others accept the same code twice, so whatever writes to them has to check for an existing row
// itself.
const char *const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS ksbpm1 (dossierid INTEGER NOT NULL, nr INTEGER NOT NULL, "
    "oms TEXT NOT NULL DEFAULT '', par1 TEXT NOT NULL DEFAULT '', par2 TEXT NOT NULL DEFAULT '', "
    "getal1 REAL NOT NULL DEFAULT 0, getal2 REAL NOT NULL DEFAULT 0, "
    "datum1 REAL NOT NULL DEFAULT 0, datum2 REAL NOT NULL DEFAULT 0, PRIMARY KEY (dossierid, nr))",
    "CREATE TABLE IF NOT EXISTS dospm1 (dossierid INTEGER NOT NULL, nr INTEGER NOT NULL, oms TEXT NOT NULL DEFAULT '', "
    "par1 TEXT NOT NULL DEFAULT '', PRIMARY KEY (dossierid, nr))",
    "CREATE TABLE IF NOT EXISTS dossa (dossierid INTEGER NOT NULL, afk TEXT NOT NULL, oms TEXT NOT NULL DEFAULT '', "
    "scolor INTEGER NOT NULL DEFAULT 0, aans TEXT NOT NULL DEFAULT '', profnr TEXT NOT NULL DEFAULT '', "
    "bijkoms1 TEXT NOT NULL DEFAULT '', bijkoms2 TEXT NOT NULL DEFAULT '', bijkoms3 TEXT NOT NULL DEFAULT '', "
    "bijkoms4 TEXT NOT NULL DEFAULT '', bijkoms5 TEXT NOT NULL DEFAULT '')",
    "CREATE TABLE IF NOT EXISTS dosaans (dossierid INTEGER NOT NULL, nr INTEGER NOT NULL, oms TEXT NOT NULL DEFAULT '')",
    "CREATE TABLE IF NOT EXISTS dosbv (dossierid INTEGER NOT NULL, nr INTEGER NOT NULL, oms TEXT NOT NULL DEFAULT '', "
    "mf TEXT NOT NULL DEFAULT '', dagen INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS dosmu (dossierid INTEGER NOT NULL, afk TEXT NOT NULL, symbool TEXT NOT NULL DEFAULT '', "
    "muntdec INTEGER NOT NULL DEFAULT 2, koers REAL NOT NULL DEFAULT 1, munt TEXT NOT NULL DEFAULT '')",
    "CREATE TABLE IF NOT EXISTS doslanden (dossierid INTEGER NOT NULL, isoafk TEXT NOT NULL, land TEXT NOT NULL "
    "DEFAULT '', eu TEXT NOT NULL DEFAULT 'N', land2 TEXT NOT NULL DEFAULT '', land3 TEXT NOT NULL DEFAULT '', "
    "land4 TEXT NOT NULL DEFAULT '', land5 TEXT NOT NULL DEFAULT '', land6 TEXT NOT NULL DEFAULT '', "
    "land7 TEXT NOT NULL DEFAULT '', land8 TEXT NOT NULL DEFAULT '', land9 TEXT NOT NULL DEFAULT '', "
    "land10 TEXT NOT NULL DEFAULT '')",
    "CREATE TABLE IF NOT EXISTS dosadrfcat (dossierid INTEGER NOT NULL, volgnr INTEGER NOT NULL, oms TEXT NOT NULL "
    "DEFAULT '')",
    // The tags of a relation's contact persons; the tag cache reads the distinct tags.
    "CREATE TABLE IF NOT EXISTS dosadrtag (dossierid INTEGER NOT NULL, tag TEXT NOT NULL, kl TEXT NOT NULL DEFAULT '', "
    "klnr TEXT NOT NULL DEFAULT '', contactid INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS dosbmp (dossierid INTEGER NOT NULL, volgnr INTEGER NOT NULL, naam TEXT NOT NULL "
    "DEFAULT '', btype INTEGER NOT NULL DEFAULT 0, bwidth INTEGER NOT NULL DEFAULT 0, bheight INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS ksbteksten (dossierid INTEGER NOT NULL, titel TEXT NOT NULL, tekst TEXT NOT NULL "
    "DEFAULT '')",
    "CREATE TABLE IF NOT EXISTS ksbargroepen (dossierid INTEGER NOT NULL, groepid INTEGER NOT NULL, oms TEXT NOT NULL "
    "DEFAULT '')",
    "CREATE TABLE IF NOT EXISTS ksbbw (dossierid INTEGER NOT NULL, nr INTEGER NOT NULL, oms TEXT NOT NULL DEFAULT '', "
    "isvoldaan INTEGER NOT NULL DEFAULT 0)",
    // A VAT code: the grids its base goes into on the debit (rNdb) and the credit side (rNcr).
    "CREATE TABLE IF NOT EXISTS bjbtwc (dossierid INTEGER NOT NULL, bjnr INTEGER NOT NULL, btwc TEXT NOT NULL, "
    "oms TEXT NOT NULL DEFAULT '', r1db TEXT NOT NULL DEFAULT '', r1cr TEXT NOT NULL DEFAULT '', "
    "soortdoc TEXT NOT NULL DEFAULT '', r2db TEXT NOT NULL DEFAULT '', r2cr TEXT NOT NULL DEFAULT '', "
    "r3db TEXT NOT NULL DEFAULT '', r3cr TEXT NOT NULL DEFAULT '', brs TEXT NOT NULL DEFAULT '')",
    "CREATE TABLE IF NOT EXISTS bjbtwt (dossierid INTEGER NOT NULL, bjnr INTEGER NOT NULL, nr INTEGER NOT NULL, "
    "tarief REAL NOT NULL DEFAULT 0)",
    // A booking proposal of purchases or sales with its VAT handling flags.
    "CREATE TABLE IF NOT EXISTS bjbvrst (dossierid INTEGER NOT NULL, bjnr INTEGER NOT NULL, soortdoc TEXT NOT NULL, "
    "fc TEXT NOT NULL DEFAULT '', bvrst TEXT NOT NULL, oms TEXT NOT NULL DEFAULT '', "
    "handbtw TEXT NOT NULL DEFAULT 'N', handmc TEXT NOT NULL DEFAULT 'N', handic TEXT NOT NULL DEFAULT 'N', "
    "handverl TEXT NOT NULL DEFAULT 'N', handuitv TEXT NOT NULL DEFAULT 'N', handprive TEXT NOT NULL DEFAULT 'N', "
    "isints TEXT NOT NULL DEFAULT 'N', iclcode TEXT NOT NULL DEFAULT '', isactief TEXT NOT NULL DEFAULT 'J')",
    "CREATE TABLE IF NOT EXISTS bjpm1 (dossierid INTEGER NOT NULL, bjnr INTEGER NOT NULL, nr INTEGER NOT NULL, "
    "oms TEXT NOT NULL DEFAULT '', par1 TEXT NOT NULL DEFAULT '', par2 TEXT NOT NULL DEFAULT '', "
    "getal1 REAL NOT NULL DEFAULT 0, getal2 REAL NOT NULL DEFAULT 0, datum1 REAL NOT NULL DEFAULT 0, "
    "datum2 REAL NOT NULL DEFAULT 0, PRIMARY KEY (dossierid, bjnr, nr))",
    "CREATE TABLE IF NOT EXISTS afsgroepen (dossierid INTEGER NOT NULL, niv1 TEXT NOT NULL, niv2 TEXT NOT NULL "
    "DEFAULT '', oms TEXT NOT NULL DEFAULT '', isactief TEXT NOT NULL DEFAULT 'J')",
    "CREATE TABLE IF NOT EXISTS userpars (klantid INTEGER NOT NULL, loginname TEXT NOT NULL, app TEXT NOT NULL, "
    "id INTEGER NOT NULL, nr INTEGER NOT NULL, oms TEXT NOT NULL DEFAULT '', par1 TEXT NOT NULL DEFAULT '', "
    "par2 TEXT NOT NULL DEFAULT '', getal1 REAL NOT NULL DEFAULT 0, getal2 REAL NOT NULL DEFAULT 0, "
    "datum1 REAL NOT NULL DEFAULT 0, datum2 REAL NOT NULL DEFAULT 0, PRIMARY KEY (klantid, loginname, app, id, nr))",
    "CREATE TABLE IF NOT EXISTS resourcestrings (module TEXT NOT NULL, id INTEGER NOT NULL, oms1 TEXT NOT NULL "
    "DEFAULT '', oms2 TEXT NOT NULL DEFAULT '', oms3 TEXT NOT NULL DEFAULT '', oms4 TEXT NOT NULL DEFAULT '', "
    "PRIMARY KEY (module, id))",
};

// Builds the entry of a table whose rows belong to a dossier. The key columns are put in front of
// the given ones, so the lists in tables() leave them out: "btwt" with nr and tarief becomes
// dossierid, bjnr, nr, tarief. The scope column set here is the exact text readRequest compares
// with to decide that the session's dossier must be filled in.
KnownTable dossierTable(const QString &name, const QString &sqlName, const QStringList &columns, bool perYear = false)
{
    // The order is dossierid, then bjnr for a table kept per fiscal year, then the table's own
    // columns.
    QStringList all = {QStringLiteral("dossierid")};
    if (perYear)
        all << QStringLiteral("bjnr");
    return {name, sqlName, all + columns, QStringLiteral("dossierid"), perYear};
}

// The tables a request may name: the first name is the one the caller uses, the second the SQL
// table, and these can differ, as with "btwc" for bjbtwc or "KSBBJ" for boekjaren. A listed column
// has to exist in the SQL table, so a new column belongs both in kSchema and here.
// cl_resourcestrings has an empty scope column because its texts are shared by the dossiers; its
// table has no dossierid to filter on.
QVector<KnownTable> tables()
{
    // Keeps the column lists below short. fromLatin1 is enough because the column names are plain
    // ASCII.
    const auto s = [](std::initializer_list<const char *> names) {
        QStringList l;
        for (const char *n : names)
            l << QString::fromLatin1(n);
        return l;
    };
    return {
        dossierTable(QStringLiteral("DOSPM1"), QStringLiteral("dospm1"), s({"nr", "oms", "par1"})),
        dossierTable(QStringLiteral("DOSSA"), QStringLiteral("dossa"), s({"afk", "oms", "scolor", "aans", "profnr", "bijkoms1", "bijkoms2", "bijkoms3", "bijkoms4", "bijkoms5"})),
        dossierTable(QStringLiteral("DOSAANS"), QStringLiteral("dosaans"), s({"nr", "oms"})),
        dossierTable(QStringLiteral("DOSBV"), QStringLiteral("dosbv"), s({"nr", "oms", "mf", "dagen"})),
        dossierTable(QStringLiteral("DOSMU"), QStringLiteral("dosmu"), s({"afk", "symbool", "muntdec", "koers", "munt"})),
        dossierTable(QStringLiteral("DOSlanden"), QStringLiteral("doslanden"), s({"isoafk", "land", "eu", "land2", "land3", "land4", "land5", "land6", "land7", "land8", "land9", "land10"})),
        dossierTable(QStringLiteral("DOSADRFCAT"), QStringLiteral("dosadrfcat"), s({"volgnr", "oms"})),
        dossierTable(QStringLiteral("DOSADRTAG"), QStringLiteral("dosadrtag"), s({"tag", "kl", "klnr", "contactid"})),
        dossierTable(QStringLiteral("DOSBMP"), QStringLiteral("dosbmp"), s({"volgnr", "naam", "btype", "bwidth", "bheight"})),
        dossierTable(QStringLiteral("KSBTeksten"), QStringLiteral("ksbteksten"), s({"titel", "tekst"})),
        dossierTable(QStringLiteral("KSBARGROEPEN"), QStringLiteral("ksbargroepen"), s({"groepid", "oms"})),
        dossierTable(QStringLiteral("KSBBJ"), QStringLiteral("boekjaren"),
                     s({"nr", "kode", "oms", "van", "tot", "afgesloten", "soort"})),
        dossierTable(QStringLiteral("KSBBW"), QStringLiteral("ksbbw"), s({"nr", "oms", "isvoldaan"})),
        dossierTable(QStringLiteral("btwc"), QStringLiteral("bjbtwc"), s({"btwc", "oms", "soortdoc", "r1db", "r1cr", "r2db", "r2cr", "r3db", "r3cr", "brs"}), true),
        dossierTable(QStringLiteral("btwt"), QStringLiteral("bjbtwt"), s({"nr", "tarief"}), true),
        dossierTable(QStringLiteral("bvrst"), QStringLiteral("bjbvrst"), s({"soortdoc", "fc", "bvrst", "oms", "handbtw", "handmc", "handic", "handverl", "handuitv",
                                                                 "handprive", "isints", "iclcode", "isactief"}), true),
        dossierTable(QStringLiteral("pm1"), QStringLiteral("bjpm1"),
                     s({"nr", "oms", "par1", "par2", "getal1", "getal2", "datum1", "datum2"}), true),
        // The fixed-asset groups.
        dossierTable(QStringLiteral("AFSgroepen"), QStringLiteral("afsgroepen"), s({"niv1", "niv2", "oms", "isactief"})),
        {QStringLiteral("cl_resourcestrings"), QStringLiteral("resourcestrings"),
         s({"module", "id", "oms1", "oms2", "oms3", "oms4"}), QString()},
    };
}

// Runs one seed statement with a fixed error context. The values are bound to the question marks
// from left to right, so a statement that inserts two rows for one dossier needs the id twice, as
// in {id, id}.
void insert(QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    runBound(db, sql, values, "seeding the dossier tables");
}


// One table request as a table, or nullptr with the reason.
std::unique_ptr<ksb::memtable::TFDMemTable> readRequest(Call &c, const TTableDef &def, QString *error)
{
    // The name is looked up first because the entry found decides which session value limits the
    // rows. The pointer is dereferenced further down, which relies on buildTableQuery giving no
    // query for a name that is not registered.
    const KnownTable *known = findKnownTable(def.TName);
    // Stays an invalid QVariant for a table without a scope column, such as cl_resourcestrings.
    // For the others the value comes from the session and not from the request, so the caller's
    // where clause is not what selects the dossier or the customer. The klantid case serves tables
    // registered with that scope; the entries in tables() use dossierid or none.
    QVariant scope;
    if (known && known->scopeColumn == QLatin1String("dossierid"))
        scope = c.session->dossierId;
    else if (known && known->scopeColumn == QLatin1String("klantid"))
        scope = c.session->klantId;
    auto query = buildTableQuery(def.TName, def.FieldList, def.WhereClause, def.OrderBy, def.RecordsFrom,
                                 def.RecordsTo, scope, error);
    // The reason is already in error at this point; openTabellen passes it on in its answer.
    if (!query)
        return nullptr;
    // Has to be set before the query is run, because answerTableQuery gets the query object with
    // this flag in it. It is set for sessions below the administrator's level, so the same request
    // can give different cells to different users.
    query->hideAdminCells = sessionLevel(c) < LevelAdmin;
    return answerTableQuery(c.server.storage().db(), *known, *query, error);
}

// D_OpenTabellen(pTableList, out pResult): one list per request, named as it asks.
void openTabellen(Call &c)
{
    // Declared before the checks because the refusal for a missing list answers with this still
    // empty set.
    ksb::datasnap::TFDJSONDataSets sets;
    if (refuseReadWithoutDossier(c))
        return;
    // The record owns the list that defs points into, so it has to stay alive until the loop below
    // has finished.
    auto record = c.inRecord(0);
    // A dynamic_cast of a null pointer gives null, so a missing argument and an argument of
    // another type both end in the refusal below.
    auto *defs = dynamic_cast<ksb::datasnap::TObjectList<TTableDef> *>(record.get());
    if (!defs) {
        c.setRecord(c.ordinalOf("pResult"), *resultOf(false, QStringLiteral("Geen tabellen gevraagd.")));
        c.setDataSets(c.resultOrdinal(), sets);
        return;
    }
    // The requests are handled in the order given, and the first one that fails ends the call.
    // Past the dossier check, each way out sets both the pResult parameter and the returned data
    // sets; a new exit has to do the same.
    for (int i = 0; i < defs->Count(); ++i) {
        const TTableDef &def = *(*defs)[i];
        QString error;
        auto table = readRequest(c, def, &error);
        if (!table) {
            // The answer is all or nothing: if the third of five requests fails, the two tables
            // already read are dropped and an empty set goes back, with the failing table's name
            // in the message and the reason from readRequest beside it.
            c.setRecord(c.ordinalOf("pResult"),
                        *resultOf(false, QStringLiteral("De tabel %1 kon niet gelezen worden.").arg(def.TName), error));
            c.setDataSets(c.resultOrdinal(), ksb::datasnap::TFDJSONDataSets());
            return;
        }
        // The list gets the name the request chose, not the table's name, so a caller can ask for
        // one table twice with different filters and tell the answers apart. The move hands the
        // table over to the set; it must not be used after this.
        sets.Add(def.DSName, std::move(table));
    }
    c.setRecord(c.ordinalOf("pResult"), *resultOf(true));
    c.setDataSets(c.resultOrdinal(), sets);
}

// D_UserPars_Load(pApp, pID, out pResult): the session user's parameters as "QRY": those
// of the application and the ones it keeps under other codes ("CRM", "COM"), each row with
// its own code.
void loadUserPars(Call &c)
{
    // Reads the rows straight from userpars instead of through readRequest, since they depend on
    // the login as well as on the customer.
    QSqlQuery q(c.server.storage().db());
    // The id applies to the shared codes too: for application "KSB" and id 1 the rows of COM, CRM
    // and KSB with id 1 come back, in that order because of ORDER BY app, and by nr within each.
    // The login is compared through lower(), which in SQLite folds ASCII letters only unless an
    // extension replaces it.
    q.prepare(QStringLiteral("SELECT app, id, nr, oms, par1, par2, getal1, getal2, datum1, datum2 FROM userpars "
                             "WHERE klantid = ? AND lower(loginname) = lower(?) AND app IN (?, 'CRM', 'COM') AND id = ? "
                             "ORDER BY app, nr"));
    q.addBindValue(c.session->klantId);
    q.addBindValue(c.session->login);
    q.addBindValue(c.inString(0));
    q.addBindValue(c.inInt(1));
    execOrThrow(q, "reading the user parameters");
    // These names, the types below and the SELECT above are matched by position alone: column 6 is
    // getal1, named "Getal1", of type Float. A column added to or moved in one of them has to be
    // changed in the other two.
    const QStringList names = {QStringLiteral("App"),    QStringLiteral("ID"),     QStringLiteral("Nr"),
                               QStringLiteral("Oms"),    QStringLiteral("Par1"),   QStringLiteral("Par2"),
                               QStringLiteral("Getal1"), QStringLiteral("Getal2"), QStringLiteral("Datum1"),
                               QStringLiteral("Datum2")};
    // The two dates are passed as Float because the table stores them as REAL numbers, not as date
    // text.
    const QList<FieldType> types = {FieldType::String, FieldType::Integer, FieldType::Integer, FieldType::String,
                                    FieldType::String, FieldType::String,  FieldType::Float,   FieldType::Float,
                                    FieldType::Float,  FieldType::Float};
    auto table = std::make_unique<ksb::memtable::TFDMemTable>();
    for (int i = 0; i < names.size(); ++i)
        table->AddField(names[i], types[i], 0);
    // The fields have to be defined before the table is opened, and it has to be open before rows
    // can be appended.
    table->Open();
    while (q.next()) {
        table->Append();
        // Copies by index, so the query has to return at least as many columns as there are names.
        for (int i = 0; i < names.size(); ++i)
            table->Fields(i).SetAsVariant(q.value(i));
        table->Post();
    }
    // A user without stored parameters still gets a "QRY" list, with its fields but no rows, and a
    // successful result.
    ksb::datasnap::TFDJSONDataSets sets;
    sets.Add(QStringLiteral("QRY"), std::move(table));
    c.setRecord(c.ordinalOf("pResult"), *resultOf(true));
    c.setDataSets(c.resultOrdinal(), sets);
}

// D_UserPars_Update(pParam): stored for the session's user, whatever user the caller means.
void updateUserPar(Call &c)
{
    auto record = c.inRecord(0);
    // As in openTabellen, a missing record and one of another type both give null here, and
    // nothing is written.
    auto *par = dynamic_cast<TUserPar *>(record.get());
    if (!par) {
        c.setRecord(c.resultOrdinal(), *resultOf(false, QStringLiteral("Geen parameter ontvangen.")));
        return;
    }
    QSqlQuery q(c.server.storage().db());
    // The primary key (klantid, loginname, app, id, nr) decides between a new row and an
    // overwrite. REPLACE deletes the old row and inserts the new one, so the statement has to name
    // every column: one left out would fall back to its default instead of keeping its stored
    // value.
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO userpars (klantid, loginname, app, id, nr, oms, par1, par2, getal1, "
                             "getal2, datum1, datum2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // The order has to follow the column list above. The first two values come from the session;
    // of the parameter's key only App, ID and Nr are used, which is how a row ends up with the
    // session's own user.
    for (const QVariant &v : QVariantList{c.session->klantId, c.session->login, par->Key.App, par->Key.ID, par->Key.Nr,
                                          par->Oms, par->par1, par->par2, par->getal1, par->getal2, par->datum1,
                                          par->datum2})
        q.addBindValue(v);
    execOrThrow(q, "storing the user parameter");
    c.setRecord(c.resultOrdinal(), *resultOf(true));
}

// Fills the tables with two example dossiers, once per data file. Most of the tables have no
// unique key, so a second run would double their rows; the count at the start is what prevents
// that.
void seedDemo(QSqlDatabase db)
{
    QSqlQuery any(db);
    any.prepare(QStringLiteral("SELECT COUNT(*) FROM dospm1"));
    execOrThrow(any, "checking the dossier tables");
    // dospm1 stands for the whole seed: a single row in it, of whatever dossier, skips everything
    // below. A table added to the seed later therefore stays empty in a data file that was seeded
    // before.
    if (!any.next() || any.value(0).toInt() > 0)
        return;
    // Started after the early return, so that path leaves no transaction open. The dospm1 rows
    // that mark the seed as done belong in the same transaction as the rest: if the program stops
    // before the commit, SQLite discards them too and the next start seeds again.
    db.transaction();
    const struct {
        int id;
        const char *naam, *adres, *pc, *gem, *btw;
    } dossiers[] = {{1, "Demo BV", "Kerkstraat 1", "9000", "Gent", "BE0123.456.749"},
                    {2, "Voorbeeld NV", "Marktplein 7", "2000", "Antwerpen", "BE0987.654.394"}};
    const QString pm = QStringLiteral("INSERT INTO dospm1 (dossierid, nr, oms) VALUES (?, ?, ?)");
    // The inserts written out in this loop differ between the dossiers only in the id and in the
    // name, address, postcode, town and VAT number, which become rows 1 to 4 and 8 of dospm1.
    for (const auto &d : dossiers) {
        const int id = d.id;
        // Pairs of a parameter number and its text. The numbers have gaps and are stored as given,
        // so a row is found by its nr and not by its position. Numeric settings are text here as
        // well, such as "2" in row 19, and par1 keeps its empty default.
        const QList<std::pair<int, QString>> rows = {
            {1, QString::fromUtf8(d.naam)}, {2, QString::fromUtf8(d.adres)}, {3, QString::fromUtf8(d.pc)},
            {4, QString::fromUtf8(d.gem)},  {5, QStringLiteral("09/123.45.67")}, {7, QStringLiteral("info@demo.be")}, {8, QString::fromUtf8(d.btw)},
            {13, QStringLiteral("BE68539007547034")}, {14, QStringLiteral("GEBABEBB")}, {18, QStringLiteral("EUR")},
            {19, QStringLiteral("2")}, {21, QStringLiteral("50")}, {23, QStringLiteral("")},
            {100, QStringLiteral("Nederlands")}, {101, QStringLiteral("Frans")}, {102, QStringLiteral("Engels")},
            {103, QStringLiteral("Duits")}};
        for (const auto &[nr, oms] : rows)
            insert(db, pm, {id, nr, oms});
        // Colours as stored ($00BBGGRR): customers green, suppliers red.
        insert(db, QStringLiteral("INSERT INTO dossa (dossierid, afk, oms, scolor, aans, bijkoms1, bijkoms2) VALUES "
                                  "(?, 'K', 'Klanten', 3381555, 'J', 'Sector', 'Regio'), "
                                  "(?, 'L', 'Leveranciers', 3355596, 'N', '', '')"),
               {id, id});
        insert(db, QStringLiteral("INSERT INTO dosaans (dossierid, nr, oms) VALUES (?, 1, 'De heer'), (?, 2, 'Mevrouw')"),
               {id, id});
        // Both terms count from the invoice date ("F"), as their names say.
        insert(db, QStringLiteral("INSERT INTO dosbv (dossierid, nr, oms, mf, dagen) VALUES (?, 1, 'Contant', 'F', 0), "
                                  "(?, 2, '30 dagen', 'F', 30)"),
               {id, id});
        // Two rows but three bindings: the dossier, the euro sign, and the dossier again for the
        // dollar, whose symbol stands in the SQL text. The euro has rate 1 and the dollar 1.08.
        insert(db, QStringLiteral("INSERT INTO dosmu (dossierid, afk, symbool, muntdec, koers, munt) VALUES "
                                  "(?, 'EUR', ?, 2, 1, 'Euro'), (?, 'USD', '$', 2, 1.08, 'Dollar')"),
               {id, QStringLiteral("€"), id});
        // Names per language: land (Dutch), land2 (French), land3 (English).
        insert(db, QStringLiteral("INSERT INTO doslanden (dossierid, isoafk, land, eu, land2, land3) VALUES "
                                  "(?, 'BE', ?, 'J', 'Belgique', 'Belgium'), (?, 'NL', 'Nederland', 'J', 'Pays-Bas', "
                                  "'Netherlands'), (?, 'FR', 'Frankrijk', 'J', 'France', 'France'), "
                                  "(?, 'US', ?, 'N', 'Etats-Unis', 'United States')"),
               {id, QStringLiteral("België"), id, id, id, QStringLiteral("Verenigde Staten")});
        insert(db, QStringLiteral("INSERT INTO dosadrfcat (dossierid, volgnr, oms) VALUES (?, 1, 'Contracten'), (?, 2, 'Offertes')"), {id, id});
        // Tags of the contacts of the demo relations (customers 1 and 3, supplier 15).
        insert(db, QStringLiteral("INSERT INTO dosadrtag (dossierid, tag, kl, klnr, contactid) VALUES "
                                  "(?, 'vip', 'K', '000001/000', 0), (?, 'vip', 'K', '000003/000', 0), "
                                  "(?, 'bouw', 'L', '000015/000', 0), (?, 'bouw', 'K', '000001/000', 0), "
                                  "(?, 'bouw', 'K', '000003/000', 1)"),
               {id, id, id, id, id});
        insert(db, QStringLiteral("INSERT INTO ksbteksten (dossierid, titel, tekst) VALUES (?, 'Betaling', "
                                  "'Gelieve te betalen binnen 30 dagen.')"),
               {id});
        insert(db, QStringLiteral("INSERT INTO ksbargroepen (dossierid, groepid, oms) VALUES (?, 1, 'Kosten'), "
                                  "(?, 2, 'Opbrengsten')"),
               {id, id});
        // The bindings follow the question marks and not the rows: id for row 1, id and the
        // description for row 2, id for row 3. The transfer has isvoldaan 0, the direct debit and
        // cash have 1.
        insert(db, QStringLiteral("INSERT INTO ksbbw (dossierid, nr, oms, isvoldaan) VALUES (?, 1, 'Overschrijving', 0), "
                                  "(?, 2, ?, 1), (?, 3, 'Contant', 1)"),
               {id, id, QStringLiteral("Domiciliëring"), id});
        seedDemoParameterRows(db, id);
        // The fiscal year of the demo seed is number 1.
        insert(db, QStringLiteral("INSERT INTO bjbtwt (dossierid, bjnr, nr, tarief) VALUES (?, 1, 1, 0), (?, 1, 2, 6), "
                                  "(?, 1, 3, 12), (?, 1, 4, 21)"),
               {id, id, id, id});
        // VAT codes: purchases with the base in 81-83 (credit notes 85), intra-community in
        // 86 (84) or as co-contractor in 87; sales with the base in 00-03 (credit notes 49),
        // as co-contractor in 45, intra-community in 46, exports in 47.
        insert(db, QStringLiteral("INSERT INTO bjbtwc (dossierid, bjnr, btwc, oms, soortdoc, r1db, r1cr) VALUES "
                                  "(?, 1, 'A81', 'Handelsgoederen', 'A', '81', '85'), "
                                  "(?, 1, 'A82', 'Diensten en diverse goederen', 'A', '82', '85'), "
                                  "(?, 1, 'A83', 'Bedrijfsmiddelen', 'A', '83', '85'), "
                                  "(?, 1, 'A86', 'Intracommunautaire aankopen', 'A', '86', '84'), "
                                  "(?, 1, 'A21', 'Aankopen 21%', 'A', '82', '85'), "
                                  "(?, 1, 'A87', 'Diensten medecontractant', 'A', '87', '85'), "
                                  "(?, 1, 'V00', 'Verkopen 0%', 'V', '49', '00'), "
                                  "(?, 1, 'V06', 'Verkopen 6%', 'V', '49', '01'), "
                                  "(?, 1, 'V12', 'Verkopen 12%', 'V', '49', '02'), "
                                  "(?, 1, 'V21', 'Verkopen 21%', 'V', '49', '03'), "
                                  "(?, 1, 'V45', 'Verkopen medecontractant', 'V', '49', '45'), "
                                  "(?, 1, 'V46', 'Intracommunautaire leveringen', 'V', '48', '46'), "
                                  "(?, 1, 'V47', 'Uitvoer buiten de EU', 'V', '49', '47')"),
               {id, id, id, id, id, id, id, id, id, id, id, id, id});
        // Active proposals of each kind for invoices and credit notes: ordinary VAT, none
        // and intra-community; the relations name them as their defaults.
        for (const char *soortdoc : {"A", "V"})
            for (const char *fc : {"F", "C"})
                insert(db, QStringLiteral("INSERT INTO bjbvrst (dossierid, bjnr, soortdoc, fc, bvrst, oms, handbtw, "
                                          "handic, iclcode) VALUES (?, 1, ?, ?, 'NORMAAL', 'Normale BTW', 'J', 'N', ''), "
                                          "(?, 1, ?, ?, 'GEEN', 'Geen BTW', 'N', 'N', ''), "
                                          "(?, 1, ?, ?, 'IC', 'Intracommunautair', 'N', 'J', ?)"),
                       {id, QLatin1String(soortdoc), QLatin1String(fc), id, QLatin1String(soortdoc), QLatin1String(fc), id,
                        QLatin1String(soortdoc), QLatin1String(fc), *soortdoc == 'V' ? QStringLiteral("L") : QStringLiteral("")});
        // The loops above gave 12 proposals, three for each of the four pairs of document kind and
        // F or C; only the two IC rows of sales carry the code "L". This row and the two below
        // bring the dossier to 15 for fiscal year 1. Columns not named here take the schema's
        // defaults, so isactief becomes "J" and the other handling flags "N".
        insert(db, QStringLiteral("INSERT INTO bjbvrst (dossierid, bjnr, soortdoc, fc, bvrst, oms, handbtw) VALUES "
                                  "(?, 1, 'A', 'F', 'HUUR', 'Huur kantoor', 'J')"),
               {id});
        // Purchases where the VAT is due by the buyer (co-contractor).
        insert(db, QStringLiteral("INSERT INTO bjbvrst (dossierid, bjnr, soortdoc, fc, bvrst, oms, handbtw, handmc) VALUES "
                                  "(?, 1, 'A', 'F', 'MC', 'Medecontractant', 'N', 'J'), "
                                  "(?, 1, 'A', 'C', 'MC', 'Medecontractant', 'N', 'J')"),
               {id, id});
    }
    // Outside the loop because these texts belong to no dossier. The four columns hold Dutch,
    // French, English and German, in that order. The check at the start looks only at dospm1, so
    // rows with the same module and id may already exist; OR REPLACE overwrites them where a plain
    // INSERT would fail on the primary key.
    insert(db, QStringLiteral("INSERT OR REPLACE INTO resourcestrings (module, id, oms1, oms2, oms3, oms4) VALUES "
                              "('KSB', 0, 'Quarnel 5 ', 'Quarnel 5 ', 'Quarnel 5 ', 'Quarnel 5 '), "
                              "('KSB', 1, 'Quarnel 5 Fout !', 'Quarnel 5 Erreur !', 'Quarnel 5 Error !', "
                              "'Quarnel 5 Fehler !'), ('KSB', 2, 'Ok! ', 'Ok! ', 'Ok! ', 'Ok! '), "
                              "('KSB', 5, 'Bent u zeker ?', 'Êtes-vous sûr ?', 'Are you sure ?', 'Sind Sie sicher ?'), "
                              "('KSB', 7, 'Opgelet !', 'Attention !', 'Attention !', 'Achtung !'), "
                              "('KSB', 8, 'Het document bevat fouten of waarschuwingen. Toch definitief boeken ?', "
                              "'Le document contient des erreurs ou des avertissements. Comptabiliser quand même ?', "
                              "'The document has errors or warnings. Book it anyway ?', "
                              "'Das Dokument enthält Fehler oder Warnungen. Trotzdem buchen ?'), "
                              "('KSB', 9, 'Document verwijderen', 'Supprimer le document', 'Delete document', "
                              "'Dokument löschen'), "
                              "('KSB', 29, 'Alle documenten verwijderen', 'Supprimer tous les documents', "
                              "'Delete all documents', 'Alle Dokumente löschen'), "
                              "('KSB', 33, 'Alle documenten definitief boeken', 'Comptabiliser tous les documents', "
                              "'Book all documents', 'Alle Dokumente buchen'), "
                              "('KSB', 100, 'Boekhouding', 'Comptabilité', 'Accounting', 'Buchhaltung')"),
           {});
    // Belongs to customer 1000 and login "demo", so loadUserPars returns it to that user for
    // application "KSB" with id 1.
    insert(db, QStringLiteral("INSERT OR REPLACE INTO userpars (klantid, loginname, app, id, nr, oms, getal1) VALUES "
                              "(1000, 'demo', 'KSB', 1, 1, 'Startscherm', 1)"),
           {});
    db.commit();
}

} // namespace

// Prepares the tables and connects the calls that use them. The steps build on each other: the
// column check needs the tables to exist, and the seed needs the columns to be complete.
void installDossierTables(StandinServer &server)
{
    QSqlDatabase db = server.storage().db();
    // Creates what is missing and leaves existing tables alone. In a new file afsgroepen already
    // gets its isactief column here, so the check below then finds it and changes nothing.
    runSchema(db, kSchema, "creating the dossier tables");
    // Asset groups of an older data file get their active flag.
    QSqlQuery active = runBound(db, QStringLiteral("SELECT 1 FROM pragma_table_info('afsgroepen') WHERE name = 'isactief'"),
                                {}, "reading the asset groups");
    // The check is needed because SQLite's ADD COLUMN has no IF NOT EXISTS and fails on a column
    // that is already there. A NOT NULL column can only be added with a default that is not null;
    // through it the existing groups read as active, "J".
    if (!active.next())
        runSchema(db, {"ALTER TABLE afsgroepen ADD COLUMN isactief TEXT NOT NULL DEFAULT 'J'"}, "extending the asset groups");
    // readRequest finds a table through this registration, so a table created in kSchema but left
    // out of tables() is not made available to D_OpenTabellen here.
    registerKnownTables(tables());
    // Without the demo option the tables are created but get no rows from here.
    if (server.options().demo)
        seedDemo(db);
    // The text is the name under which the call arrives, so it has to stay equal to the one the
    // client uses.
    server.addHandler(QStringLiteral("D_OpenTabellen"), openTabellen);
    server.addHandler(QStringLiteral("D_UserPars_Load"), loadUserPars);
    server.addHandler(QStringLiteral("D_UserPars_Update"), updateUserPar);
    // These parts are installed last, when the tables above exist and, with demo data, the two
    // dossiers are already filled. Moving them up would take that away from them.
    installLedger(server);
    installBalanceStructures(server);
    installBalanceLayouts(server);
    installVatReturns(server);
    installVatListings(server);
}

} // namespace ksb::standin
