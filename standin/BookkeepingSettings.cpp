/*
 * Answers the client's calls that read and change a dossier's bookkeeping settings: reminder
 * costs, the CodaBox folder, the SilverFin name, payment methods, fiche models, OSS boxes, and the
 * accounts and kinds of payment files. The installer creates the tables, makes them known to the
 * table reader, seeds the demo when asked and then ties each call name to its handler. A handler
 * tests the session first, reads its arguments by position, refuses with a Dutch message on the
 * first rule that fails, and otherwise writes and answers with a result. Rows belong to the
 * dossier open in the session, so the dossier number comes from there and not from the arguments.
 * Handlers that write are wrapped in a write lock, which keeps their tests and their writes
 * together.
 */
#include "BookkeepingSettings.h"
#include "Answers.h"

#include "StandinServer.h"
#include "TableRead.h"

#include "BASE500Objects.h"
#include "KSB500Objects.h"
#include "MemTable.h"
#include "TFDJSONDataSets.h"

#include <QSqlQuery>

namespace ksb::standin {

namespace {

using FT = ksb::memtable::FieldType;

// Run at every start; a table that already exists is left as it is, so a column added here does
// not reach an existing database by itself. The primary keys begin with the dossier and also
// decide which row the INSERT OR REPLACE and ON CONFLICT statements below overwrite.
const char *const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS ksbpm1 (dossierid INTEGER NOT NULL, nr INTEGER NOT NULL, "
    "oms TEXT NOT NULL DEFAULT '', par1 TEXT NOT NULL DEFAULT '', par2 TEXT NOT NULL DEFAULT '', "
    "getal1 REAL NOT NULL DEFAULT 0, getal2 REAL NOT NULL DEFAULT 0, "
    "datum1 REAL NOT NULL DEFAULT 0, datum2 REAL NOT NULL DEFAULT 0, PRIMARY KEY (dossierid, nr))",
    "CREATE TABLE IF NOT EXISTS ksbrappm (dossierid INTEGER NOT NULL, niv INTEGER NOT NULL, "
    "intrtype INTEGER NOT NULL DEFAULT 0, intr REAL NOT NULL DEFAULT 0, intrmin REAL NOT NULL DEFAULT 0, "
    "aktype INTEGER NOT NULL DEFAULT 0, ak REAL NOT NULL DEFAULT 0, akmin REAL NOT NULL DEFAULT 0, "
    "svtype INTEGER NOT NULL DEFAULT 0, sv REAL NOT NULL DEFAULT 0, svmin REAL NOT NULL DEFAULT 0, "
    "PRIMARY KEY (dossierid, niv))",
    "CREATE TABLE IF NOT EXISTS ksbsettings (dossierid INTEGER PRIMARY KEY, codaboxfolder TEXT NOT NULL DEFAULT '', "
    "silverfinname TEXT NOT NULL DEFAULT '')",
    "CREATE TABLE IF NOT EXISTS ksb28150h (dossierid INTEGER NOT NULL, model TEXT NOT NULL, oms TEXT NOT NULL "
    "DEFAULT '', islocked TEXT NOT NULL DEFAULT 'N', PRIMARY KEY (dossierid, model))",
    "CREATE TABLE IF NOT EXISTS osspar (dossierid INTEGER NOT NULL, isoafk TEXT NOT NULL, rooster TEXT NOT NULL, "
    "supplytype TEXT NOT NULL, vatratetype TEXT NOT NULL, tarief REAL NOT NULL DEFAULT 0, "
    "PRIMARY KEY (dossierid, isoafk, rooster))",
    "CREATE TABLE IF NOT EXISTS betdbtr (dossierid INTEGER NOT NULL, dbtrid INTEGER NOT NULL, "
    "iban TEXT NOT NULL DEFAULT '', bban TEXT NOT NULL DEFAULT '', bic TEXT NOT NULL DEFAULT '', "
    "nm TEXT NOT NULL DEFAULT '', adrline1 TEXT NOT NULL DEFAULT '', adrline2 TEXT NOT NULL DEFAULT '', "
    "ctry TEXT NOT NULL DEFAULT '', ccy TEXT NOT NULL DEFAULT '', qvkode TEXT NOT NULL DEFAULT '', "
    "PRIMARY KEY (dossierid, dbtrid))",
    "CREATE TABLE IF NOT EXISTS betpmt (dossierid INTEGER NOT NULL, pmtid INTEGER NOT NULL, "
    "pmtsoort INTEGER NOT NULL DEFAULT 0, dbtrid INTEGER NOT NULL DEFAULT 0, pmtoms TEXT NOT NULL DEFAULT '', "
    "pmtmtd TEXT NOT NULL DEFAULT '', pmttpinf_instrprty TEXT NOT NULL DEFAULT '', "
    "pmttpinf_svclvl_cd TEXT NOT NULL DEFAULT '', pmttpinf_svclvl_prtry TEXT NOT NULL DEFAULT '', "
    "pmttpinf_clrchanl TEXT NOT NULL DEFAULT '', pmttpinf_ctgypurp TEXT NOT NULL DEFAULT '', "
    "chrgbr TEXT NOT NULL DEFAULT '', chrgsacct_id_iban TEXT NOT NULL DEFAULT '', "
    "chrgsacct_id_bban TEXT NOT NULL DEFAULT '', chrgsacct_ccy TEXT NOT NULL DEFAULT '', "
    "reqdexctn INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (dossierid, pmtid))",
};

// The fiche 281.50 models of the system database that a synchronisation brings into a
// dossier: code, description, locked.
struct SystemModel {
    // The lock is the text J or N, as it is stored in islocked.
    const char *model, *oms, *locked;
};
// Read by both syncFicheModels and the demo seeding. The model code is the key, so a changed code
// adds a new row to a dossier and leaves the old one there.
const SystemModel kSystemModels[] = {
    {"2019", "Model 281.50 (tot 2019)", "J"},
    {"2023", "Model 281.50 - 2023", "N"},
    {"2024", "Model 281.50 - 2024", "N"},
    {"2025", "Model 281.50 - 2025", "N"},
};

// The pain.001 codes a payment kind may carry; empty where the slot is optional.
const QStringList kPmtMtd = {QStringLiteral("TRF"), QStringLiteral("CHK")};
// These lists are compared exactly, case included: HIGH passes and high is refused.
const QStringList kInstrPrty = {QStringLiteral("NORM"), QStringLiteral("HIGH")};
const QStringList kSvcLvl = {QStringLiteral("SEPA"), QStringLiteral("PRPT")};
const QStringList kCtgyPurp = {QStringLiteral("DIVI"), QStringLiteral("INTC"), QStringLiteral("INTE"),
                               QStringLiteral("PENS"), QStringLiteral("SALA"), QStringLiteral("SUPP"),
                               QStringLiteral("TAXS"), QStringLiteral("TREA")};
const QStringList kChrgBr = {QStringLiteral("CRED"), QStringLiteral("DEBT"), QStringLiteral("SHAR"),
                             QStringLiteral("SLEV")};

// Tells only whether at least one row matches; the callers select a constant by key.
bool found(Call &c, const QString &sql, const QVariantList &values)
{
    return runBound(c, sql, values, "checking a row").next();
}

// The settings of the open dossier that are no parameter row.
QString setting(Call &c, const char *column)
{
    // A column name cannot be bound as a value, so it is put into the SQL text; callers pass fixed
    // names from this code, not client input. A dossier without a row reads as an empty setting.
    QSqlQuery q = runBound(c, QStringLiteral("SELECT %1 FROM ksbsettings WHERE dossierid = ?").arg(QLatin1String(column)),
                           {c.session->dossierId}, "reading the dossier settings");
    return q.next() ? q.value(0).toString() : QString();
}

// The row is created first when it is missing, and the update then touches one column. Replacing
// the whole row instead would reset the other setting to its default.
void storeSetting(Call &c, const char *column, const QString &value)
{
    runBound(c, QStringLiteral("INSERT OR IGNORE INTO ksbsettings (dossierid) VALUES (?)"), {c.session->dossierId},
             "storing the dossier settings");
    runBound(c, QStringLiteral("UPDATE ksbsettings SET %1 = ? WHERE dossierid = ?").arg(QLatin1String(column)),
             {value, c.session->dossierId}, "storing the dossier settings");
}

// ---- reminder costs, CodaBox folder, SilverFin ----

// B_Rappels_Par_InsertUpate(pNiv, pIntr, pIntrMin, pAk, pAkMin, pSV, pSvMin, pIntrType, pAkType, pSvType).
void saveReminderLevel(Call &c)
{
    // When a level or dossier test fails, the handler stops at once and gives no result of its
    // own; the other handlers follow the same pattern.
    if (!needsLevel(c, LevelUser))
        return;
    const int niv = c.inInt(0);
    // There are four reminder levels; 0 and 5 are both refused.
    if (niv < 1 || niv > 4) {
        refuseCall(c, QStringLiteral("Rappelniveau %1 bestaat niet.").arg(niv));
        return;
    }
    // The three cost types come last among the arguments, and each has to be 0 or 1. All are
    // tested before the write, so one bad type leaves the level's stored costs unchanged.
    for (int i : {7, 8, 9})
        if (c.inInt(i) != 0 && c.inInt(i) != 1) {
            refuseCall(c, QStringLiteral("Onbekende soort kosten."));
            return;
        }
    // Storing a level again replaces its row, which works without loss because every column is
    // supplied. The types stand at the end of the column list to follow the argument order, unlike
    // in the table definition.
    runBound(c,
             QStringLiteral("INSERT OR REPLACE INTO ksbrappm (dossierid, niv, intr, intrmin, ak, akmin, sv, svmin, intrtype, "
                            "aktype, svtype) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {c.session->dossierId, niv, c.inDouble(1), c.inDouble(2), c.inDouble(3), c.inDouble(4), c.inDouble(5),
              c.inDouble(6), c.inInt(7), c.inInt(8), c.inInt(9)},
             "storing the reminder costs");
    answerResult(c, okResult());
}

// The folder travels in Par1 of the ordinary result; it is empty when none was ever stored.
void getCodaBoxFolder(Call &c)
{
    if (!needsDossier(c))
        return;
    auto r = okResult();
    r->Par1 = setting(c, "codaboxfolder");
    answerResult(c, std::move(r));
}

// Only an administrator changes the folder; the same folder written back passes.
void updateCodaBoxFolder(Call &c)
{
    // The user level is enough to get in, because a window that saves all its settings also sends
    // an unchanged folder; the administrator level is asked for only when the value differs.
    if (!needsLevel(c, LevelUser))
        return;
    const QString folder = c.inString(0);
    // Exactly 255 characters still pass. A longer path is refused and not cut, as a shortened path
    // would point to another folder.
    if (folder.size() > 255) {
        refuseCall(c, QStringLiteral("De CodaBox map is te lang (maximum 255 tekens)."));
        return;
    }
    // Compared as received, without trimming, so a space added at the end counts as a change and
    // needs an administrator.
    if (folder != setting(c, "codaboxfolder")) {
        if (sessionLevel(c) < LevelAdmin) {
            refuseCall(c, QStringLiteral("Enkel een beheerder kan de CodaBox map wijzigen."));
            return;
        }
        storeSetting(c, "codaboxfolder", folder);
    }
    answerResult(c, okResult());
}

// Only an open dossier is needed to read the name, while storing it asks for the user level.
void getSilverFin(Call &c)
{
    if (!needsDossier(c))
        return;
    auto r = okResult();
    r->Par1 = setting(c, "silverfinname");
    answerResult(c, std::move(r));
}

// The name is trimmed and cut at 255 characters without a message, unlike the CodaBox folder. An
// empty name simply overwrites the stored one.
void useSilverFin(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    storeSetting(c, "silverfinname", c.inString(0).trimmed().left(255));
    answerResult(c, okResult());
}

// ---- payment methods ----

// B_PAR_BW_Get(): the container "KSBBW" (empty without a dossier).
void listPaymentMethods(Call &c)
{
    // Starts out as an empty container and is sent in any case: without an open dossier the client
    // gets no KSBBW table in it, and no refusal.
    ksb::datasnap::TFDJSONDataSets sets;
    if (c.session && c.session->dossierId > 0) {
        QSqlQuery q = runBound(c, QStringLiteral("SELECT nr, oms, isvoldaan FROM ksbbw WHERE dossierid = ? ORDER BY nr"),
                               {c.session->dossierId}, "reading the payment methods");
        // Names and types are matched by position with the selected columns, so the three lists
        // have to change together.
        sets.Add(QStringLiteral("KSBBW"),
                 tableFromQuery(q, {QStringLiteral("nr"), QStringLiteral("oms"), QStringLiteral("isvoldaan")},
                                {FT::Integer, FT::String, FT::Boolean}));
    }
    c.setDataSets(c.resultOrdinal(), sets);
}

// B_PAR_BW_InsertUpdateDelete(pMode, pNr, pOms, pIsVoldaan).
void savePaymentMethod(Call &c)
{
    // One call adds, changes or deletes, depending on the mode letter I, U or D. The number is the
    // key and cannot be changed by an update: another number addresses another payment method.
    if (!needsLevel(c, LevelUser))
        return;
    const QString mode = c.inString(0);
    const int nr = c.inInt(1);
    // Looked up once for all modes; adding requires that the row is absent, changing and deleting
    // that it is present.
    const bool exists = found(c, QStringLiteral("SELECT 1 FROM ksbbw WHERE dossierid = ? AND nr = ?"),
                              {c.session->dossierId, nr});
    if (mode == QLatin1String("I")) {
        if (exists) {
            refuseCall(c, QStringLiteral("Betalingswijze %1 bestaat al.").arg(nr));
            return;
        }
        if (nr <= 0) {
            refuseCall(c, QStringLiteral("Het nummer van een betalingswijze moet groter dan 0 zijn."));
            return;
        }
        // The description is cut at 80 characters, here and in the update, and the paid flag is
        // stored as 1 or 0.
        runBound(c, QStringLiteral("INSERT INTO ksbbw (dossierid, nr, oms, isvoldaan) VALUES (?, ?, ?, ?)"),
                 {c.session->dossierId, nr, c.inString(2).left(80), c.inBool(3) ? 1 : 0}, "adding the payment method");
    } else if (mode == QLatin1String("U") || mode == QLatin1String("D")) {
        if (!exists) {
            refuseCall(c, QStringLiteral("Betalingswijze %1 bestaat niet.").arg(nr));
            return;
        }
        // Only U reads the description and the flag; a delete needs nothing but the number.
        if (mode == QLatin1String("U"))
            runBound(c, QStringLiteral("UPDATE ksbbw SET oms = ?, isvoldaan = ? WHERE dossierid = ? AND nr = ?"),
                     {c.inString(2).left(80), c.inBool(3) ? 1 : 0, c.session->dossierId, nr}, "changing the payment method");
        else
            runBound(c, QStringLiteral("DELETE FROM ksbbw WHERE dossierid = ? AND nr = ?"), {c.session->dossierId, nr},
                     "deleting the payment method");
    } else {
        // An unknown mode is refused after the lookup but before any write.
        refuseCall(c, QStringLiteral("Onbekende bewerking."));
        return;
    }
    answerResult(c, okResult());
}

// ---- fiche 281.50 models ----

// Brings the dossier's models in line with the system list: new models are added,
// known ones take the system's description and lock.
void syncFicheModels(Call &c)
{
    // Each model is inserted or, when the dossier already has it, overwritten with the system's
    // description and lock, so local changes to these two columns are lost. Models that are not on
    // the list stay in the dossier. Running it twice gives the same rows as running it once.
    if (!needsLevel(c, LevelUser))
        return;
    for (const SystemModel &m : kSystemModels)
        runBound(c,
                 QStringLiteral("INSERT INTO ksb28150h (dossierid, model, oms, islocked) VALUES (?, ?, ?, ?) "
                                "ON CONFLICT (dossierid, model) DO UPDATE SET oms = excluded.oms, islocked = excluded.islocked"),
                 {c.session->dossierId, QLatin1String(m.model), QString::fromUtf8(m.oms), QLatin1String(m.locked)},
                 "synchronising the models");
    answerResult(c, okResult());
}

// ---- OSS ----

// B_OSSpar_Get(pIsoAfk, out pResult): the country boxes ("OSSPAR") with the country's name.
void listOss(Call &c)
{
    // Without an open dossier this read is turned down before the query needs the session's
    // dossier number.
    if (refuseReadWithoutDossier(c))
        return;
    // The country code is bound twice: an empty code makes the first test true and lists all
    // boxes, NL lists only those of NL. The outer join keeps a box whose country is not in the
    // dossier's list, with an empty name.
    QSqlQuery q = runBound(c,
                           QStringLiteral("SELECT coalesce(l.land, ''), o.isoafk, o.rooster, o.supplytype, o.vatratetype, "
                                          "o.tarief FROM osspar o LEFT JOIN doslanden l ON l.dossierid = o.dossierid AND "
                                          "l.isoafk = o.isoafk WHERE o.dossierid = ? AND (? = '' OR o.isoafk = ?) "
                                          "ORDER BY l.land, o.isoafk, o.rooster"),
                           {c.session->dossierId, c.inString(0), c.inString(0)}, "reading the OSS boxes");
    // The first column is an expression in the SQL; it gets its name, land, from this list.
    answerDataSet(c, QStringLiteral("OSSPAR"),
                  tableFromQuery(q,
                                 {QStringLiteral("land"), QStringLiteral("isoafk"), QStringLiteral("rooster"),
                                  QStringLiteral("supplytype"), QStringLiteral("vatratetype"), QStringLiteral("tarief")},
                                 {FT::String, FT::String, FT::String, FT::String, FT::String, FT::Float}));
}

// B_OSSpar_IUD(pMode, pIsoAfk, pRooster, pSupplyType, pVatRatetype, pTarief): one box of
// an EU country, keyed by country and box.
void saveOss(Call &c)
{
    // Tests run from the general to the particular: mode, country, box, supply type, rate type and
    // finally whether the key exists. The client sees the message of the first one that fails.
    if (!needsLevel(c, LevelUser))
        return;
    const QString mode = c.inString(0);
    // Brought to the stored form before any lookup, so " nl " and NL address the same box.
    const QString iso = c.inString(1).trimmed().toUpper();
    const QString rooster = c.inString(2).trimmed();
    const QString supply = c.inString(3).trimmed();
    const QString rate = c.inString(4).trimmed();
    // Shared by the lookup, the delete and the insert; all three rely on the order dossier,
    // country, box.
    const QVariantList key = {c.session->dossierId, iso, rooster};
    const bool exists = found(c, QStringLiteral("SELECT 1 FROM osspar WHERE dossierid = ? AND isoafk = ? AND rooster = ?"),
                              key);
    // Handled before the other fields are tested, so a box can still be deleted when its country
    // is no longer marked as an EU member, and the type arguments may be left empty.
    if (mode == QLatin1String("D")) {
        if (!exists) {
            refuseCall(c, QStringLiteral("Rooster %1 van %2 bestaat niet.").arg(rooster, iso));
            return;
        }
        runBound(c, QStringLiteral("DELETE FROM osspar WHERE dossierid = ? AND isoafk = ? AND rooster = ?"), key,
                 "deleting the OSS box");
        answerResult(c, okResult());
        return;
    }
    if (mode != QLatin1String("I") && mode != QLatin1String("U")) {
        refuseCall(c, QStringLiteral("Onbekende bewerking."));
        return;
    }
    // The country has to be in the dossier's own country list with its EU mark at J; an unknown
    // code gets the same message as a country outside the Union.
    if (!found(c, QStringLiteral("SELECT 1 FROM doslanden WHERE dossierid = ? AND isoafk = ? AND eu = 'J'"),
               {c.session->dossierId, iso})) {
        refuseCall(c, QStringLiteral("%1 is geen land van de Europese Unie.").arg(iso));
        return;
    }
    if (rooster.isEmpty() || rooster.size() > 5) {
        refuseCall(c, QStringLiteral("Het rooster moet 1 tot 5 tekens hebben."));
        return;
    }
    // The two type texts are trimmed but not changed to capitals, so they have to match exactly.
    if (supply != QLatin1String("GOODS") && supply != QLatin1String("SERVICES")) {
        refuseCall(c, QStringLiteral("Onbekend OSS Supplytype '%1'.").arg(supply));
        return;
    }
    if (rate != QLatin1String("STANDARD") && rate != QLatin1String("REDUCED")) {
        refuseCall(c, QStringLiteral("Onbekend OSS VatRateType '%1'.").arg(rate));
        return;
    }
    // An insert may not overwrite and an update may not create. The statement below would do
    // either without notice, so the difference between the two modes is kept here.
    if (mode == QLatin1String("I") && exists) {
        refuseCall(c, QStringLiteral("Rooster %1 van %2 bestaat al.").arg(rooster, iso));
        return;
    }
    if (mode == QLatin1String("U") && !exists) {
        refuseCall(c, QStringLiteral("Rooster %1 van %2 bestaat niet.").arg(rooster, iso));
        return;
    }
    // One statement serves both modes: with no row for the key it adds one, otherwise it replaces
    // the row. All columns are supplied, so nothing falls back to a default.
    runBound(c,
             QStringLiteral("INSERT OR REPLACE INTO osspar (dossierid, isoafk, rooster, supplytype, vatratetype, tarief) "
                            "VALUES (?, ?, ?, ?, ?, ?)"),
             key + QVariantList{supply, rate, c.inDouble(5)}, "storing the OSS box");
    answerResult(c, okResult());
}

// Sets the given slots of one parameter row of the open dossier, creating the row.
void setRowSlots(Call &c, int nr, const QStringList &columns, const QVariantList &values)
{
    // Creates the row with its defaults if needed, so the update below always has a row to work on
    // and the slots not named keep their values.
    runBound(c, QStringLiteral("INSERT OR IGNORE INTO ksbpm1 (dossierid, nr) VALUES (?, ?)"), {c.session->dossierId, nr},
             "storing a parameter row");
    // Columns and values are paired by position, so both lists need the same length and order. For
    // getal1 and par1 the text becomes "getal1 = ?, par1 = ?". The names go into the SQL itself
    // and have to be fixed texts.
    QStringList sets;
    for (const QString &column : columns)
        sets << column + QStringLiteral(" = ?");
    runBound(c, QStringLiteral("UPDATE ksbpm1 SET %1 WHERE dossierid = ? AND nr = ?").arg(sets.join(QStringLiteral(", "))),
             values + QVariantList{c.session->dossierId, nr}, "storing a parameter row");
}

// B_OSSpar_Save(pSoort, pIssueCtry, pUnieNr, pNietUnieNr, pInvoerNr): rows 70 to 72.
void saveOssScheme(Call &c)
{
    // The scheme is spread over three parameter rows: row 70 takes the kind, the issuing country
    // and the first number, rows 71 and 72 one number each in their description. All arguments are
    // stored whatever the kind, so a number that is not in use at the moment is not lost.
    if (!needsLevel(c, LevelUser))
        return;
    // Tested before the first row is written; 0, 1 and 2 are the accepted kinds.
    const int soort = c.inInt(0);
    if (soort < 0 || soort > 2) {
        refuseCall(c, QStringLiteral("Onbekende OSS regeling."));
        return;
    }
    // The country is trimmed, cut to two characters and then put in capitals, so " be " is stored
    // as BE.
    setRowSlots(c, 70, {QStringLiteral("getal1"), QStringLiteral("par1"), QStringLiteral("oms")},
                {soort, c.inString(1).trimmed().left(2).toUpper(), c.inString(2)});
    setRowSlots(c, 71, {QStringLiteral("oms")}, {c.inString(3)});
    setRowSlots(c, 72, {QStringLiteral("oms")}, {c.inString(4)});
    answerResult(c, okResult());
}

// ---- payment files: debtor accounts and payment kinds ----

// B_BET_DBTR_InsertUpdate(pKind, pDbtrId, pIban, pBBan, pNm, pAdrLine1, pAdrLine2, pCtry, pBic, pCCy, pQVKode).
void saveDebtor(Call &c)
{
    // The arguments do not follow the column order: the name is argument 4, the country 7 and the
    // BIC 8. Both the required fields test and the value list below depend on these positions.
    if (!needsLevel(c, LevelUser))
        return;
    const QString kind = c.inString(0);
    const int id = c.inInt(1);
    const bool exists = found(c, QStringLiteral("SELECT 1 FROM betdbtr WHERE dossierid = ? AND dbtrid = ?"),
                              {c.session->dossierId, id});
    // The mode is tested first, so the number tests below can assume an insert or an update.
    if (kind != QLatin1String("I") && kind != QLatin1String("U")) {
        refuseCall(c, QStringLiteral("Onbekende bewerking."));
        return;
    }
    if (id <= 0) {
        refuseCall(c, QStringLiteral("Het nummer van een rekening moet groter dan 0 zijn."));
        return;
    }
    // As with the OSS boxes, this keeps an insert from overwriting an account that the replacing
    // statement would accept.
    if (kind == QLatin1String("I") && exists) {
        refuseCall(c, QStringLiteral("Rekening %1 bestaat al.").arg(id));
        return;
    }
    if (kind == QLatin1String("U") && !exists) {
        refuseCall(c, QStringLiteral("Rekening %1 bestaat niet.").arg(id));
        return;
    }
    // A field with only spaces counts as missing. The trimming serves this test alone; the text is
    // stored as it came, cut to the length of its column.
    if (c.inString(2).trimmed().isEmpty() || c.inString(8).trimmed().isEmpty() || c.inString(4).trimmed().isEmpty()) {
        refuseCall(c, QStringLiteral("IBAN, BIC en naam zijn verplicht."));
        return;
    }
    // An update rewrites the complete row, so the client has to send every field, also those it
    // did not change; a field left empty is stored empty.
    runBound(c,
             QStringLiteral("INSERT OR REPLACE INTO betdbtr (dossierid, dbtrid, iban, bban, nm, adrline1, adrline2, ctry, bic, "
                            "ccy, qvkode) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {c.session->dossierId, id, c.inString(2).left(40), c.inString(3).left(40), c.inString(4).left(70),
              c.inString(5).left(70), c.inString(6).left(70), c.inString(7), c.inString(8).left(15), c.inString(9),
              c.inString(10)},
             "storing the debtor account");
    answerResult(c, okResult());
}

// A payment kind that uses the account keeps its number; the window shows it without an
// account until another is chosen.
void deleteDebtor(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    // Holds dossier and number in the order in which both the lookup and the delete use them.
    const QVariantList key = {c.session->dossierId, c.inInt(0)};
    // Deleting an absent account is refused, so a second delete of the same number gives a message
    // instead of a silent success.
    if (!found(c, QStringLiteral("SELECT 1 FROM betdbtr WHERE dossierid = ? AND dbtrid = ?"), key)) {
        refuseCall(c, QStringLiteral("Rekening %1 bestaat niet.").arg(c.inInt(0)));
        return;
    }
    runBound(c, QStringLiteral("DELETE FROM betdbtr WHERE dossierid = ? AND dbtrid = ?"), key, "deleting the debtor account");
    answerResult(c, okResult());
}

// The first code of a payment kind that is not on its list, or empty when all are.
QString badCode(const TBETpmt &p)
{
    // The rows refer to the caller's record and to the lists above without copying them, which
    // works because the table lives no longer than this call.
    const struct {
        const QString &value;
        const QStringList &allowed;
        bool optional;
        const char *name;
    } checks[] = {{p.PmtMtd, kPmtMtd, false, "Betalingsmiddel"},
                  {p.PmtTpInf_InstrPrty, kInstrPrty, true, "Prioriteit"},
                  {p.PmtTpInf_SvcLvl_Cd, kSvcLvl, true, "Service Level"},
                  {p.PmtTpInf_CtgyPurp, kCtgyPurp, true, "Betalingsreden"},
                  {p.ChrgBr, kChrgBr, true, "Kosten"}};
    // The rows are tried in order and the first bad code gives the message. An empty code passes
    // only where the row is marked optional: a payment kind without a priority is accepted, one
    // without a payment method is not.
    for (const auto &check : checks)
        if (!(check.optional && check.value.isEmpty()) && !check.allowed.contains(check.value))
            return QStringLiteral("%1 : onbekende code '%2'.").arg(QLatin1String(check.name), check.value);
    return QString();
}

// B_BET_PMT_InsertUpdate(pKind, pBETpmt).
void savePaymentKind(Call &c)
{
    // The payment kind arrives as one record in argument 1 and not as separate arguments.
    if (!needsLevel(c, LevelUser))
        return;
    const QString kind = c.inString(0);
    // Keeps the record alive for the whole handler, as p only points into it.
    const auto record = c.inRecord(1);
    // Gives null both when no record came and when it is of another class; the test below
    // therefore has to come before the first use of p. An unknown mode gets the same message.
    const auto *p = dynamic_cast<const TBETpmt *>(record.get());
    if (!p || (kind != QLatin1String("I") && kind != QLatin1String("U"))) {
        refuseCall(c, QStringLiteral("Geen betalingssoort ontvangen."));
        return;
    }
    const bool exists = found(c, QStringLiteral("SELECT 1 FROM betpmt WHERE dossierid = ? AND pmtid = ?"),
                              {c.session->dossierId, p->PmtId});
    // The chain stops at the first failing rule and leaves its message here; an empty text at the
    // end means that all rules hold. The codes come last, so they are judged only for a kind with
    // a valid number and an existing account.
    QString reason;
    if (p->PmtId <= 0)
        reason = QStringLiteral("Het nummer van een betalingssoort moet groter dan 0 zijn.");
    else if (kind == QLatin1String("I") && exists)
        reason = QStringLiteral("Betalingssoort %1 bestaat al.").arg(p->PmtId);
    else if (kind == QLatin1String("U") && !exists)
        reason = QStringLiteral("Betalingssoort %1 bestaat niet.").arg(p->PmtId);
    else if (p->PmtSoort != 0 && p->PmtSoort != 1)
        reason = QStringLiteral("Onbekende soort betaling.");
    else if (!found(c, QStringLiteral("SELECT 1 FROM betdbtr WHERE dossierid = ? AND dbtrid = ?"),
                    {c.session->dossierId, p->DbtrId}))
        reason = QStringLiteral("Rekening %1 bestaat niet.").arg(p->DbtrId);
    else
        reason = badCode(*p);
    if (!reason.isEmpty()) {
        refuseCall(c, reason);
        return;
    }
    // Replaces the whole row on an update, which is why all sixteen columns are listed. The
    // account is stored by number only; deleting that account later does not change this row.
    runBound(c,
             QStringLiteral("INSERT OR REPLACE INTO betpmt (dossierid, pmtid, pmtsoort, dbtrid, pmtoms, pmtmtd, "
                            "pmttpinf_instrprty, pmttpinf_svclvl_cd, pmttpinf_svclvl_prtry, pmttpinf_clrchanl, "
                            "pmttpinf_ctgypurp, chrgbr, chrgsacct_id_iban, chrgsacct_id_bban, chrgsacct_ccy, reqdexctn) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {c.session->dossierId, p->PmtId, p->PmtSoort, p->DbtrId, p->PmtOms, p->PmtMtd, p->PmtTpInf_InstrPrty,
              p->PmtTpInf_SvcLvl_Cd, p->PmtTpInf_SvcLvl_Prtry, p->PmtTpInf_ClrChanl, p->PmtTpInf_CtgyPurp, p->ChrgBr,
              p->ChrgsAcct_id_Iban, p->ChrgsAcct_id_bban, p->ChrgsAcct_Ccy, p->Reqdexctn},
             "storing the payment kind");
    answerResult(c, okResult());
}

// Needs only the number; the debtor account that the kind refers to is left alone.
void deletePaymentKind(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    // The same pair serves the lookup and the delete, so what was tested is exactly what is
    // removed.
    const QVariantList key = {c.session->dossierId, c.inInt(0)};
    if (!found(c, QStringLiteral("SELECT 1 FROM betpmt WHERE dossierid = ? AND pmtid = ?"), key)) {
        refuseCall(c, QStringLiteral("Betalingssoort %1 bestaat niet.").arg(c.inInt(0)));
        return;
    }
    runBound(c, QStringLiteral("DELETE FROM betpmt WHERE dossierid = ? AND pmtid = ?"), key, "deleting the payment kind");
    answerResult(c, okResult());
}

// ---- tables and demo rows ----

QVector<KnownTable> tables()
{
    // Puts dossierid in front of the listed columns and also names it as the last field of the
    // entry, so the tables below cannot be declared without it.
    const auto table = [](const char *name, const char *sqlName, std::initializer_list<const char *> columns) {
        QStringList all = {QStringLiteral("dossierid")};
        for (const char *column : columns)
            all << QString::fromLatin1(column);
        return KnownTable{QString::fromLatin1(name), QString::fromLatin1(sqlName), all, QStringLiteral("dossierid")};
    };
    // The column names have to exist in the tables created from kSchema; a column added there
    // stays out of these entries until it is listed here too.
    return {
        table("KSBRAPPM", "ksbrappm", {"niv", "intrtype", "intr", "intrmin", "aktype", "ak", "akmin", "svtype", "sv", "svmin"}),
        table("KSB28150H", "ksb28150h", {"model", "oms", "islocked"}),
        table("BETDBTR", "betdbtr", {"dbtrid", "iban", "bban", "bic", "nm", "adrline1", "adrline2", "ctry", "ccy", "qvkode"}),
        table("BETPMT", "betpmt",
              {"pmtid", "pmtsoort", "dbtrid", "pmtoms", "pmtmtd", "pmttpinf_instrprty", "pmttpinf_svclvl_cd",
               "pmttpinf_svclvl_prtry", "pmttpinf_clrchanl", "pmttpinf_ctgypurp", "chrgbr", "chrgsacct_id_iban",
               "chrgsacct_id_bban", "chrgsacct_ccy", "reqdexctn"}),
    };
}

// Has no date slots: both dates of a seeded parameter row are written as 0.
struct DemoRow {
    int nr;
    const char *oms, *par1, *par2;
    double getal1, getal2;
};

// The bookkeeping parameter rows of a demo dossier; rows it already has stay.
const DemoRow kDemoRows[] = {
    {1, "", "", "", 0, 50}, {2, "", "", "", 0, 0}, {3, "", "411000", "451000", 0, 0},
    {4, "", "NNNN", "", 0, 1}, {5, "", "657000", "", 5, 0}, {6, "CODA", "", "N", 0, 0},
    {7, "", "J", "N", 0, 0}, {8, "", "", "", 0, 0}, {15, "", "", "", 0, 0},
    {19, "", "J", "", 1, 0}, {21, "", "", "", 0.05, 1.0}, {22, "Demo Boekhouder", "", "", 0, 0},
    {23, "", "", "", 0, 250}, {24, "Herinnering openstaande facturen", "", "", 15, 0},
    {25, "Betaling", "", "", 0, 0}, {27, "0030 0060 0090", "", "", 0, 0}, {28, "", "", "", 0, 0},
    {30, "", "", "", 0, 0}, {31, "", "", "", 0, 0}, {32, "", "", "", 0, 0}, {33, "", "", "", 0, 0},
    {34, "", "657000", "", 0, 0}, {40, "BTW", "", "", 0, 0}, {41, "", "", "", 0, 0},
    {42, "", "", "", 0, 0}, {43, "", "", "", 0, 0}, {44, "", "", "", 0, 0},
    {50, "", "", "", 0, 0}, {51, "", "", "", 0, 0}, {52, "", "", "", 1, 0},
    {54, "", "N", "", 0, -1}, {55, "", "S", "", 0, 0}, {56, "", "S", "", 0, 0},
    {60, "", "", "", 0, 0}, {61, "", "", "", 0, 0}, {62, "", "", "", 0, 0},
    {70, "", "BE", "", 0, 0}, {71, "", "", "", 0, 0}, {72, "", "", "", 0, 0},
    {122, "", "", "", 0, 0}, {123, "", "", "", 0, 0}, {124, "", "", "", 0, 0},
    {130, "", "451000", "", 0, 0}, {131, "", "451000", "", 0, 0}, {132, "", "700000", "", 0, 0},
    {133, "", "700000", "", 0, 0}, {134, "", "700000", "", 0, 0}, {135, "", "700000", "", 0, 0},
    {136, "", "700000", "", 0, 0}, {137, "", "700000", "", 0, 0}, {138, "", "700000", "", 0, 0},
    {139, "", "700000", "", 0, 0}, {140, "", "700000", "", 0, 0}, {141, "", "400000", "", 0, 0},
    {142, "", "700000", "", 0, 0}, {143, "", "700000", "", 0, 0}, {144, "", "", "", 0, 0},
    {150, "", "411000", "", 0, 0}, {151, "", "411000", "", 0, 0}, {152, "", "604000", "", 0, 0},
    {153, "", "604000", "", 0, 0}, {154, "", "604000", "", 0, 0}, {155, "", "451000", "", 0, 0},
    {156, "", "451000", "", 0, 0}, {157, "", "451000", "", 0, 0}, {160, "", "604000", "", 0, 0},
    {161, "", "440000", "", 0, 0}, {162, "", "", "", 0, 0}, {170, "", "", "", 0, 0},
    {171, "", "", "", 0, 0},
};

} // namespace

// Uses INSERT OR IGNORE, so rows that a dossier already has keep their values and the call may be
// repeated. Two values depend on the dossier and override the table: getal1 of row 15 is 1 for
// dossier 1 and 0 for others, and par2 of row 5 is AFD for dossier 2.
void seedDemoParameterRows(QSqlDatabase db, int dossier)
{
    for (const DemoRow &r : kDemoRows) {
        // Row 15: dossier 1 is a mixed taxable person (its VAT returns carry a deduction ratio).
        const double getal1 = r.nr == 15 ? (dossier == 1 ? 1 : 0) : r.getal1;
        // Row 5: the second dossier books the departments of its payroll statements on plan "AFD".
        const QString par2 = r.nr == 5 && dossier == 2 ? QStringLiteral("AFD") : QString::fromUtf8(r.par2);
        runBound(db,
                 QStringLiteral("INSERT OR IGNORE INTO ksbpm1 (dossierid, nr, oms, par1, par2, getal1, getal2, datum1, "
                                "datum2) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0)"),
                 {dossier, r.nr, QString::fromUtf8(r.oms), QString::fromUtf8(r.par1), par2, getal1,
                  r.getal2},
                 "seeding the bookkeeping parameter rows");
    }
}

namespace {

// Fills dossiers 1 and 2 with the same settings, apart from the exceptions made in
// seedDemoParameterRows.
void seedDemo(QSqlDatabase db)
{
    // The reminder costs stand for the whole set: one row in any dossier means that nothing below
    // is seeded, not even tables that are still empty.
    QSqlQuery any = runBound(db, QStringLiteral("SELECT COUNT(*) FROM ksbrappm"), {}, "checking the demo settings");
    if (!any.next() || any.value(0).toInt() > 0)
        return;
    const auto insert = [&db](const QString &sql, const QVariantList &values) {
        runBound(db, sql, values, "seeding the bookkeeping settings");
    };
    // One transaction for both dossiers, so the reminder rows that the test above looks for become
    // visible together with all the rest.
    db.transaction();
    for (int id : {1, 2}) {
        // Comes from the shared routine and ignores existing rows, as the parameter rows may have
        // been made before this seeding.
        seedDemoParameterRows(db, id);
        const QString rappm = QStringLiteral("INSERT INTO ksbrappm (dossierid, niv, intrtype, intr, intrmin, aktype, ak, "
                                             "akmin, svtype, sv, svmin) VALUES (?, ?, 1, ?, ?, 0, ?, ?, 0, ?, ?)");
        // Costs grow with the level: level 1 gets 5 with a minimum of 10, level 3 gets 15 with a
        // minimum of 30. The last pair is used at level 4 only, with 10 and a minimum of 50.
        // Interest is 8 at every level.
        for (int niv = 1; niv <= 4; ++niv)
            insert(rappm, {id, niv, 8.0, 0.0, niv * 5.0, niv * 10.0, niv == 4 ? 10.0 : 0.0, niv == 4 ? 50.0 : 0.0});
        insert(QStringLiteral("INSERT OR IGNORE INTO ksbsettings (dossierid, codaboxfolder, silverfinname) VALUES "
                              "(?, '', '')"),
               {id});
        // Existing models are left alone here, whereas the synchronisation call overwrites their
        // description and lock.
        for (const SystemModel &m : kSystemModels)
            insert(QStringLiteral("INSERT OR IGNORE INTO ksb28150h (dossierid, model, oms, islocked) VALUES (?, ?, ?, ?)"),
                   {id, QLatin1String(m.model), QString::fromUtf8(m.oms), QLatin1String(m.locked)});
        // Points fiscal year 1 to model 2025, which has to be one of the codes in kSystemModels.
        insert(QStringLiteral("INSERT OR IGNORE INTO bjpm1 (dossierid, bjnr, nr, oms, par1) VALUES (?, 1, 50, "
                              "'Model fiches 281.50', '2025')"),
               {id});
        // The dossier number is bound once for each of the three rows. These are plain inserts: a
        // box that is already there makes the statement fail instead of being skipped.
        insert(QStringLiteral("INSERT INTO osspar (dossierid, isoafk, rooster, supplytype, vatratetype, tarief) VALUES "
                              "(?, 'NL', 'N21', 'GOODS', 'STANDARD', 21), (?, 'NL', 'N09', 'GOODS', 'REDUCED', 9), "
                              "(?, 'FR', 'F20', 'SERVICES', 'STANDARD', 20)"),
               {id, id, id});
        // Accounts 1 and 2 are the ones that the two payment kinds below refer to, so their
        // numbers have to stay in step.
        insert(QStringLiteral("INSERT INTO betdbtr (dossierid, dbtrid, iban, bban, bic, nm, adrline1, adrline2, ctry, "
                              "ccy, qvkode) VALUES (?, 1, 'BE68539007547034', '539-0075470-34', 'GEBABEBB', "
                              "'Demo BV', 'Kerkstraat 1', '9000 Gent', 'BE', 'EUR', 'BANK'), "
                              "(?, 2, 'BE71096123456769', '', 'GKCCBEBB', 'Demo BV spaar', 'Kerkstraat 1', "
                              "'9000 Gent', 'BE', 'EUR', 'BANK')"),
               {id, id});
        // The SEPA transfers are executed two days after the file is made.
        insert(QStringLiteral("INSERT INTO betpmt (dossierid, pmtid, pmtsoort, dbtrid, pmtoms, pmtmtd, "
                              "pmttpinf_instrprty, pmttpinf_svclvl_cd, pmttpinf_ctgypurp, chrgbr, reqdexctn) VALUES "
                              "(?, 1, 0, 1, 'Leveranciers SEPA', 'TRF', 'NORM', 'SEPA', 'SUPP', 'SLEV', 2), "
                              "(?, 2, 1, 2, 'Lonen', 'TRF', 'HIGH', 'SEPA', 'SALA', 'SHAR', 0)"),
               {id, id});
    }
    // Nothing of the demo settings is kept before this point.
    db.commit();
}

} // namespace

// The order counts: the tables have to exist before the demo rows go in, and both are done before
// the first call can reach a handler.
void installBookkeepingSettings(StandinServer &server)
{
    QSqlDatabase db = server.storage().db();
    // The statements use IF NOT EXISTS, so a restart on an existing database passes through here
    // without changing it.
    for (const char *sql : kSchema)
        runBound(db, QString::fromLatin1(sql), {}, "creating the bookkeeping settings");
    registerKnownTables(tables());
    // The Billit tokens of rows 55 and 56 are read by administrators only.
    if (const KnownTable *rows = findKnownTable(QStringLiteral("KSBpm1"))) {
        // Works on a copy and registers that under the same name, because the lookup only gives a
        // pointer to a constant entry. When the table is not registered, the block is skipped.
        KnownTable guarded = *rows;
        // The restriction concerns one column of two rows: the description of rows 55 and 56. The
        // other columns and rows are not named in it.
        guarded.adminOnly = {{QStringLiteral("nr"), {55, 56}, QStringLiteral("oms")}};
        registerKnownTables({guarded});
    }
    // Without the demo option the tables are created but get no rows from here.
    if (server.options().demo)
        seedDemo(db);

    // Each write runs in one write transaction: what it checks stays true until it is stored.
    server.addHandler(QStringLiteral("B_LeesKSBPar"), [](Call &c) {
        // Only reports whether a dossier is open: no session or no dossier gives false, not a
        // refusal, and no parameter is read.
        c.setBool(c.resultOrdinal(), c.session && c.session->dossierId > 0);
    });
    // The client calls by this exact name, so its spelling is part of the interface and has to
    // stay as it is.
    server.addHandler(QStringLiteral("B_Rappels_Par_InsertUpate"), underWriteLock(saveReminderLevel));
    // Reading handlers are registered bare, as they store nothing; a handler that starts to write
    // needs the wrapper its neighbours have.
    server.addHandler(QStringLiteral("B_PAR_CODA_GetCodaBoxFolder"), getCodaBoxFolder);
    server.addHandler(QStringLiteral("B_PAR_CODA_UpdateCodaBoxFolder"), underWriteLock(updateCodaBoxFolder));
    server.addHandler(QStringLiteral("B_PAR_GetUseSilverFin"), getSilverFin);
    server.addHandler(QStringLiteral("B_PAR_UseSilverFin"), underWriteLock(useSilverFin));
    server.addHandler(QStringLiteral("B_PAR_BW_Get"), listPaymentMethods);
    server.addHandler(QStringLiteral("B_PAR_BW_InsertUpdateDelete"), underWriteLock(savePaymentMethod));
    server.addHandler(QStringLiteral("B_28150_SyncWithSYS"), underWriteLock(syncFicheModels));
    server.addHandler(QStringLiteral("B_OSSpar_Get"), listOss);
    server.addHandler(QStringLiteral("B_OSSpar_IUD"), underWriteLock(saveOss));
    // The wrapper matters here because three parameter rows are written one after another; they
    // are stored together.
    server.addHandler(QStringLiteral("B_OSSpar_Save"), underWriteLock(saveOssScheme));
    server.addHandler(QStringLiteral("B_BET_DBTR_InsertUpdate"), underWriteLock(saveDebtor));
    // Takes its lock like the save calls do, so an account cannot disappear between the test and
    // the write of a payment kind that refers to it.
    server.addHandler(QStringLiteral("B_BET_DBTR_Delete"), underWriteLock(deleteDebtor));
    server.addHandler(QStringLiteral("B_BET_PMT_InsertUpdate"), underWriteLock(savePaymentKind));
    server.addHandler(QStringLiteral("B_BET_PMT_Delete"), underWriteLock(deletePaymentKind));
}

} // namespace ksb::standin
