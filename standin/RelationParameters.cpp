/*
 * Stores the bookkeeping defaults and the Intrastat codes of a relation, and makes the code lists
 * that the Intrastat codes are chosen from. Installation creates the tables, registers them for
 * reading and fills the system lists, then adds sample rows if demo data is asked for, and last
 * ties the handlers to their call names. Each handler unpacks one record, then checks and writes
 * within one write transaction. A refusal leaves that transaction's function before the first
 * write and goes back as a failure with a Dutch message; the answer itself is set after the
 * transaction has returned.
 */
#include "RelationParameters.h"
#include "Answers.h"

#include "StandinServer.h"
#include "TableRead.h"

#include "DOS500Objects.h"
#include "Record.h"

#include <QSqlQuery>

namespace ksb::standin {

namespace {

// Each statement can run again on an existing file, because IF NOT EXISTS leaves a table and its
// rows alone. dosisgc is keyed per dossier; the four is tables have no dossier column and so are
// shared by all dossiers. The description columns default to an empty string, so an insert may
// leave them out, as the demo goods codes do with aanv.
const char *const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS dosisgc (dossierid INTEGER NOT NULL, iscode TEXT NOT NULL, oms TEXT NOT NULL "
    "DEFAULT '', aanv TEXT NOT NULL DEFAULT '', PRIMARY KEY (dossierid, iscode))",
    "CREATE TABLE IF NOT EXISTS is001 (nr TEXT NOT NULL PRIMARY KEY, oms TEXT NOT NULL DEFAULT '', oms2 TEXT NOT NULL "
    "DEFAULT '', oms3 TEXT NOT NULL DEFAULT '')",
    "CREATE TABLE IF NOT EXISTS is002 (nr TEXT NOT NULL PRIMARY KEY, oms TEXT NOT NULL DEFAULT '', oms2 TEXT NOT NULL "
    "DEFAULT '', oms3 TEXT NOT NULL DEFAULT '')",
    "CREATE TABLE IF NOT EXISTS is003 (incoterm TEXT NOT NULL PRIMARY KEY, oms TEXT NOT NULL DEFAULT '', oms2 TEXT NOT "
    "NULL DEFAULT '', oms3 TEXT NOT NULL DEFAULT '')",
    "CREATE TABLE IF NOT EXISTS is004 (regio TEXT NOT NULL PRIMARY KEY, oms TEXT NOT NULL DEFAULT '', oms2 TEXT NOT NULL "
    "DEFAULT '', oms3 TEXT NOT NULL DEFAULT '')",
};

// True when the query gives at least one row. Only the first row is fetched, so callers select a
// constant 1 instead of columns. The values are bound to the question marks in order.
bool exists(QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q = runBound(db, sql, values, "checking a relation parameter");
    return q.next();
}

// The reason a customer's or supplier's parameters are refused, or empty.
QString refusal(QSqlDatabase db, int dossier, int year, const TADRKSB &p, bool supplier, const TADRKsbK *customer)
{
    // The checks below run in a fixed order and the first that fails gives the message, so one
    // call reports one problem.
    const QString kl = supplier ? QStringLiteral("L") : QStringLiteral("K");
    const QString klnr = p.KLnr.trimmed();
    if (!exists(db, QStringLiteral("SELECT 1 FROM dosadr WHERE dossierid = ? AND kl = ? AND klnr = ?"), {dossier, kl, klnr}))
        return QStringLiteral("Relatie %1 %2 niet gevonden.").arg(kl, klnr);
    // With first at 21 a supplier's 25 passes and 26 is refused; with first at 1 a customer's 5
    // passes and 6 is refused. 0 falls outside both ranges, so the number can't be left open.
    const int first = supplier ? 21 : 1;
    if (p.Cent < first || p.Cent > first + 4)
        return QStringLiteral("Centralisatierekening %1 bestaat niet.").arg(p.Cent);
    const QString soortdoc = supplier ? QStringLiteral("A") : QStringLiteral("V");
    // Each code is looked up under its own fc value, so a proposal that exists only for invoices
    // is refused as the credit note proposal. An empty code skips the lookup. The column is
    // trimmed in the query because the code is trimmed here, so padding in the stored value
    // doesn't prevent a match.
    for (const auto &[code, fc] : {std::pair{p.BvrstF.trimmed(), QStringLiteral("F")}, std::pair{p.BvrstC.trimmed(), QStringLiteral("C")}}) {
        if (!code.isEmpty()
            && !exists(db, QStringLiteral("SELECT 1 FROM bjbvrst WHERE dossierid = ? AND bjnr = ? AND soortdoc = ? AND fc = ? "
                                          "AND trim(bvrst) = ? AND isactief = 'J'"),
                       {dossier, year, soortdoc, fc, code}))
            return QStringLiteral("Journaalpost %1 bestaat niet of is niet actief.").arg(code);
    }
    // Unlike the proposals and the payment methods, the VAT rate has no value that skips the
    // lookup: whatever number arrives needs a row for this dossier and year.
    if (!exists(db, QStringLiteral("SELECT 1 FROM bjbtwt WHERE dossierid = ? AND bjnr = ? AND nr = ?"), {dossier, year, p.Btwt}))
        return QStringLiteral("BTW-tarief %1 bestaat niet.").arg(p.Btwt);
    // ksbbw is searched by dossier without a year, so a payment method stays valid when another
    // fiscal year is opened.
    for (int bw : {p.BwF, p.BwC})
        if (bw != 0 && !exists(db, QStringLiteral("SELECT 1 FROM ksbbw WHERE dossierid = ? AND nr = ?"), {dossier, bw}))
            return QStringLiteral("Betalingswijze %1 bestaat niet.").arg(bw);
    // A null customer skips this check, which is how a supplier passes. Contact 0 is no exception
    // for a customer: it too needs its row in doscontacts.
    if (customer
        && !exists(db, QStringLiteral("SELECT 1 FROM doscontacts WHERE dossierid = ? AND kl = 'K' AND klnr = ? AND contactid = ?"),
                   {dossier, klnr, customer->RapContactId}))
        return QStringLiteral("Contactpersoon %1 bestaat niet.").arg(customer->RapContactId);
    return QString();
}

// D_ADRKSB_L_Update(pAdrKsb) / D_ADRKSB_K_Update(pAdrKsb).
void updateKsb(Call &c, bool supplier)
{
    // When the level is missing, the handler leaves without setting an answer of its own.
    if (!needsLevel(c, LevelUser))
        return;
    auto record = c.inRecord(0);
    // One record is viewed in three ways: as TADRKSB for the fields both kinds share, and as the
    // supplier or the customer type for the rest. dynamic_cast gives null for a wrong type as well
    // as for a missing record, so a customer record sent to the supplier call ends in the failure
    // below. The pointers borrow from record, which must outlive the transaction.
    auto *p = dynamic_cast<TADRKSB *>(record.get());
    auto *l = dynamic_cast<TADRKsbL *>(record.get());
    auto *k = dynamic_cast<TADRKsbK *>(record.get());
    if (!p || (supplier ? !l : !k))
        return c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Geen parameters ontvangen.")));
    // Booking proposals and VAT rates are kept per year, so without an open year there is nothing
    // to check them against.
    if (c.session->fiscalYear <= 0)
        return c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Er is geen boekjaar geopend.")));
    const int dossier = c.session->dossierId;
    const QString kl = supplier ? QStringLiteral("L") : QStringLiteral("K");
    // Filled inside the transaction and dereferenced after it without a test, so each path through
    // the lambda has to assign it.
    std::unique_ptr<TResult> result;
    c.server.storage().writeTransaction([&](QSqlDatabase db) {
        const QString why = refusal(db, dossier, c.session->fiscalYear, *p, supplier, k);
        if (!why.isEmpty()) {
            result = failure(why);
            return;
        }
        // names and values run in parallel: a column added to one list needs its value at the same
        // place in the other. The names come from this code alone and not from the record, which
        // is why they can be put into the SQL text; the values are bound.
        QStringList names = {"btwt", "bvrstf", "bvrstc", "bwf", "bwc", "reff", "refc", "commf", "commc",
                             "brs1", "externklnr", "cent", "iban", "bic", "limiet"};
        QVariantList values = {p->Btwt, p->BvrstF.trimmed(), p->BvrstC.trimmed(), p->BwF, p->BwC, p->RefF, p->RefC,
                               p->CommF, p->CommC, p->Brs1, p->ExternKlnr, p->Cent, p->Iban, p->Bic, p->Limiet};
        // The else branch may use k without a test: it is reached only when l is null, and the
        // type check above then let only a customer record through. Columns of the other kind
        // aren't named, so they keep what the row holds.
        if (l) {
            names << "beto" << "betderde" << "ibanderde" << "bicderde" << "betkt" << "betdagen";
            values << l->Beto << l->BetDerde << l->IbanDerde << l->BicDerde << l->BetKt << l->BetDagen;
        } else {
            names << "rappels" << "rapmethod" << "rapcontactid" << "kverz" << "krating";
            values << k->Rappels << k->RapMethod << k->RapContactId << k->KVerz << k->KRating;
        }
        // Gives the relation a parameter row if it has none, so that the update below has a row to
        // change. This relies on a unique key over the three columns. Replacing the row instead
        // would lose the columns not named here, such as the Intrastat codes that updateIntrastat
        // keeps in the same row.
        runBound(db, QStringLiteral("INSERT OR IGNORE INTO dosadrksb (dossierid, kl, klnr) VALUES (?, ?, ?)"),
                 {dossier, kl, p->KLnr.trimmed()}, "storing relation parameters");
        // The separator supplies " = ?" for each name but the last, whose own stands after %1 in
        // the text: btwt and bic alone would give "SET btwt = ?, bic = ? WHERE". The key values
        // therefore follow the column values.
        runBound(db, QStringLiteral("UPDATE dosadrksb SET %1 = ? WHERE dossierid = ? AND kl = ? AND klnr = ?")
                         .arg(names.join(QStringLiteral(" = ?, "))),
                 values + QVariantList{dossier, kl, p->KLnr.trimmed()}, "storing relation parameters");
        result = okResult();
    });
    c.setRecord(c.resultOrdinal(), *result);
}

// D_ISGC_Update(pIS).
void updateIntrastat(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    auto record = c.inRecord(0);
    auto *is = dynamic_cast<TADRIS *>(record.get());
    if (!is)
        return c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Geen parameters ontvangen.")));
    const int dossier = c.session->dossierId;
    // The kind comes from the record here, not from the call name, so one handler serves each kind
    // that has a row in dosadr.
    const QString kl = is->KL.trimmed(), klnr = is->KLnr.trimmed();
    std::unique_ptr<TResult> result;
    c.server.storage().writeTransaction([&](QSqlDatabase db) {
        if (!exists(db, QStringLiteral("SELECT 1 FROM dosadr WHERE dossierid = ? AND kl = ? AND klnr = ?"), {dossier, kl, klnr})) {
            result = failure(QStringLiteral("Relatie %1 %2 niet gevonden.").arg(kl, klnr));
            return;
        }
        // One row per code: its value, its lookup, whether the lookup takes the dossier, and the
        // noun for the message. The order counts twice: it decides which unknown code is reported
        // first, and the update below picks the values by index, so a row moved or inserted here
        // shifts the columns there.
        const struct {
            QString value;
            const char *check;
            bool dossierScoped;
            const char *what;
        } codes[] = {
            {is->IsBh.trimmed(), "SELECT 1 FROM doslanden WHERE dossierid = ? AND isoafk = ?", true, "Land"},
            {is->IsGc.trimmed(), "SELECT 1 FROM dosisgc WHERE dossierid = ? AND iscode = ?", true, "Goederencode"},
            {is->IsVervoer.trimmed(), "SELECT 1 FROM is001 WHERE nr = ?", false, "Vervoerswijze"},
            {is->IsInco.trimmed(), "SELECT 1 FROM is003 WHERE incoterm = ?", false, "Incoterm"},
            {is->IsRegio.trimmed(), "SELECT 1 FROM is004 WHERE regio = ?", false, "Regio"},
        };
        for (const auto &code : codes) {
            // An empty code isn't looked up but is still stored, which is how a code is cleared.
            if (code.value.isEmpty())
                continue;
            // The number of values must equal the number of question marks in the query: two where
            // it names dossierid, one for the shared lists.
            const QVariantList values = code.dossierScoped ? QVariantList{dossier, code.value} : QVariantList{code.value};
            if (!exists(db, QLatin1String(code.check), values)) {
                result = failure(QStringLiteral("%1 %2 bestaat niet.").arg(QLatin1String(code.what), code.value));
                return;
            }
        }
        runBound(db, QStringLiteral("INSERT OR IGNORE INTO dosadrksb (dossierid, kl, klnr) VALUES (?, ?, ?)"), {dossier, kl, klnr},
                 "storing Intrastat parameters");
        runBound(db, QStringLiteral("UPDATE dosadrksb SET isbh = ?, isgc = ?, isvervoer = ?, isinco = ?, isregio = ? "
                                    "WHERE dossierid = ? AND kl = ? AND klnr = ?"),
                 {codes[0].value, codes[1].value, codes[2].value, codes[3].value, codes[4].value, dossier, kl, klnr},
                 "storing Intrastat parameters");
        result = okResult();
    });
    c.setRecord(c.resultOrdinal(), *result);
}

// A single row in is001 stands for all four lists: it skips the whole function, so rows changed or
// removed later don't come back. A list added here wouldn't be filled in a file that already has
// transport modes.
void seedSystemTables(QSqlDatabase db)
{
    if (exists(db, QStringLiteral("SELECT 1 FROM is001"), {}))
        return;
    runBound(db, QStringLiteral("INSERT INTO is001 (nr, oms, oms2, oms3) VALUES "
                                "('1', 'Zeevervoer', 'Transport maritime', 'Sea transport'), "
                                "('2', 'Spoorvervoer', 'Transport par chemin de fer', 'Rail transport'), "
                                "('3', 'Wegvervoer', 'Transport par route', 'Road transport'), "
                                "('4', 'Luchtvervoer', 'Transport aérien', 'Air transport'), "
                                "('5', 'Postzendingen', 'Envois postaux', 'Postal consignment')"),
             {}, "seeding the transport modes");
    runBound(db, QStringLiteral("INSERT INTO is002 (nr, oms, oms2, oms3) VALUES "
                                "('1', 'Koop of verkoop', 'Achat ou vente', 'Purchase or sale'), "
                                "('2', 'Terugzending', 'Retour', 'Return'), "
                                "('3', 'Ruil', 'Echange', 'Exchange')"),
             {}, "seeding the natures of transaction");
    // Two single quotes within an SQL string stand for one, so the French text of EXW is stored as
    // A l'usine.
    runBound(db, QStringLiteral("INSERT INTO is003 (incoterm, oms, oms2, oms3) VALUES "
                                "('CIF', 'Kosten, verzekering en vracht', 'Coût, assurance et fret', 'Cost, insurance and freight'), "
                                "('DAP', 'Franco ter plaatse', 'Rendu au lieu de destination', 'Delivered at place'), "
                                "('EXW', 'Af fabriek', 'A l''usine', 'Ex works'), "
                                "('FOB', 'Vrij aan boord', 'Franco à bord', 'Free on board')"),
             {}, "seeding the incoterms");
    runBound(db, QStringLiteral("INSERT INTO is004 (regio, oms, oms2, oms3) VALUES "
                                "('1', 'Vlaams Gewest', 'Région flamande', 'Flemish Region'), "
                                "('2', 'Waals Gewest', 'Région wallonne', 'Walloon Region'), "
                                "('3', 'Brussels Hoofdstedelijk Gewest', 'Région de Bruxelles-Capitale', "
                                "'Brussels-Capital Region')"),
             {}, "seeding the regions");
}

// This runs at each installation with demo data, so it must bear repeating. Existing goods codes
// are ignored and only a cent still at 0 is filled in, but the last update puts its codes back
// over whatever that supplier's row holds.
void seedDemo(QSqlDatabase db)
{
    runBound(db, QStringLiteral("INSERT OR IGNORE INTO dosisgc (dossierid, iscode, oms) VALUES "
                                "(1, '19059080', 'Brood, gebak en ander bakkerswerk'), "
                                "(1, '48025690', 'Papier en karton, ongestreken'), "
                                "(1, '84713000', 'Draagbare computers')"),
             {}, "seeding the goods codes");
    // The demo relations book on their first centralisation row; a supplier in France
    // declares its goods for Intrastat.
    runBound(db, QStringLiteral("UPDATE dosadrksb SET cent = CASE kl WHEN 'L' THEN 21 ELSE 1 END WHERE dossierid = 1 "
                                "AND cent = 0 AND kl IN ('K', 'L')"),
             {}, "seeding the relation parameters");
    // The goods code is inserted above, and mode 3, DAP and region 1 come from seedSystemTables.
    // As an update it does nothing when the supplier has no parameter row.
    runBound(db, QStringLiteral("UPDATE dosadrksb SET isbh = 'FR', isgc = '48025690', isvervoer = '3', isinco = 'DAP', "
                                "isregio = '1' WHERE dossierid = 1 AND kl = 'L' AND klnr = '000010/000'"),
             {}, "seeding the relation parameters");
}

} // namespace

// The system's Intrastat lists and the dossiers' goods codes, made and filled once; the
// relation parameters and the document lines both read them.
void createIntrastatTables(QSqlDatabase db)
{
    runSchema(db, kSchema, "creating the relation parameter tables");
    // The last value of each entry is the dossier column. It is empty for the four shared lists,
    // which have no such column.
    registerKnownTables({
        {QStringLiteral("DOSISGC"), QStringLiteral("dosisgc"),
         {QStringLiteral("dossierid"), QStringLiteral("iscode"), QStringLiteral("oms"), QStringLiteral("aanv")},
         QStringLiteral("dossierid")},
        {QStringLiteral("is001"), QStringLiteral("is001"),
         {QStringLiteral("nr"), QStringLiteral("oms"), QStringLiteral("oms2"), QStringLiteral("oms3")}, QString()},
        {QStringLiteral("is002"), QStringLiteral("is002"),
         {QStringLiteral("nr"), QStringLiteral("oms"), QStringLiteral("oms2"), QStringLiteral("oms3")}, QString()},
        {QStringLiteral("is003"), QStringLiteral("is003"),
         {QStringLiteral("incoterm"), QStringLiteral("oms"), QStringLiteral("oms2"), QStringLiteral("oms3")}, QString()},
        {QStringLiteral("is004"), QStringLiteral("is004"),
         {QStringLiteral("regio"), QStringLiteral("oms"), QStringLiteral("oms2"), QStringLiteral("oms3")}, QString()},
    });
    seedSystemTables(db);
}

// With demo data, dosadrksb must exist before this is called: seedDemo updates it at once, and it
// isn't made here.
void installRelationParameters(StandinServer &server)
{
    QSqlDatabase db = server.storage().db();
    createIntrastatTables(db);
    if (server.options().demo)
        seedDemo(db);
    // Both names lead to one function, and the lambda fixes the kind, so the record sent must be
    // of the type that belongs to the name called.
    server.addHandler(QStringLiteral("D_ADRKSB_L_Update"), [](Call &c) { updateKsb(c, true); });
    server.addHandler(QStringLiteral("D_ADRKSB_K_Update"), [](Call &c) { updateKsb(c, false); });
    server.addHandler(QStringLiteral("D_ISGC_Update"), updateIntrastat);
}

} // namespace ksb::standin
