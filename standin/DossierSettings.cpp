/*
 * Serves the settings of the open dossier: currencies and their dated rates, goods codes, the work
 * period, copying from another dossier, relation import, exports and images.
 * installDossierSettings creates the tables, seeds demo data when that option is set and binds
 * each remote method name to its handler. A handler checks rights and input first, then reads or
 * writes the database and answers through its Call. The work period that workDate stores comes
 * back through sessionWorkPeriod, and the rates that rateInsert stores through datedExchangeRate;
 * these two take a database rather than a Call.
 */
#include "DossierSettings.h"
#include "Answers.h"
#include "FiscalYears.h"
#include "JobInterface.h"
#include "RelationFiles.h"
#include "RelationWrites.h"
#include "Sessions.h"
#include "TableRead.h"

#include "DOS500Objects.h"
#include "DateTime.h"
#include "MISC500Objects.h"
#include "MemTable.h"
#include "StandinServer.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QtEndian>

#include <cmath>

namespace ksb::standin {

using ksb::memtable::FieldType;

namespace {

// installDossierSettings runs these statements at each start. IF NOT EXISTS leaves a present table
// as it is, so a column added here does not reach a data file that already has the table. The key
// of exporth leaves out the module: an export number is unique per customer over all modules,
// which lets exportsExport look one up by customer and number alone.
const char *const kSchema[] = {
    // The dated rates of a currency; DATE columns are answered as dates.
    "CREATE TABLE IF NOT EXISTS doskoersen (dossierid INTEGER NOT NULL, afk TEXT NOT NULL, volgnr INTEGER NOT NULL, "
    "van DATE NOT NULL, tot DATE NOT NULL, koers REAL NOT NULL, PRIMARY KEY (dossierid, afk, volgnr))",
    // The exports of a customer, each reading one source of the dossier; exportd holds their
    // parameters.
    "CREATE TABLE IF NOT EXISTS exporth (klantid INTEGER NOT NULL, module INTEGER NOT NULL, volgnr INTEGER NOT NULL, "
    "oms TEXT NOT NULL DEFAULT '', comm TEXT NOT NULL DEFAULT '', bron TEXT NOT NULL, PRIMARY KEY (klantid, volgnr))",
    "CREATE TABLE IF NOT EXISTS exportd (klantid INTEGER NOT NULL, volgnr INTEGER NOT NULL, paramnr INTEGER NOT NULL, "
    "titel TEXT NOT NULL DEFAULT '', soortparam INTEGER NOT NULL DEFAULT 0, soortwaarde INTEGER NOT NULL DEFAULT 0, "
    "veldnaam TEXT NOT NULL DEFAULT '', comm TEXT NOT NULL DEFAULT '', waardestring TEXT NOT NULL DEFAULT '', "
    "waardeinteger INTEGER NOT NULL DEFAULT 0, waardefloat REAL NOT NULL DEFAULT 0, waardedate REAL NOT NULL DEFAULT 0, "
    "PRIMARY KEY (klantid, volgnr, paramnr))",
};

// The connection for work outside a transaction; inside writeTransaction the handlers use the
// connection handed to the lambda.
QSqlDatabase dbOf(Call &c)
{
    return c.server.storage().db();
}

// True when the query yields at least one row; the selected value itself does not matter, so
// callers select 1.
bool exists(QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    return runBound(db, sql, values, "looking up a dossier setting").next();
}

// Several tables tested with this are not created here, so they may be absent from a data file.
// The name is compared exactly, in the letter case the table was created with.
bool tablePresent(QSqlDatabase db, const QString &table)
{
    return exists(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"), {table});
}

// ---- currencies and rates ----

bool currencyExists(QSqlDatabase db, int dossier, const QString &afk)
{
    // Both sides go through upper, so "usd" finds a stored "USD" and cannot be added beside it as
    // a second currency.
    return exists(db, QStringLiteral("SELECT 1 FROM dosmu WHERE dossierid = ? AND upper(afk) = upper(?)"), {dossier, afk});
}

// D_MU_InsertUpdate(pKind, pAfk, pMunt, pSymbool, pKoers, pMuntDec).
void currencyInsertUpdate(Call &c)
{
    // Kind "I" adds and "U" changes. Every check comes before the first write, so a refused call
    // leaves the currency as it was.
    if (!needsLevel(c, LevelAdmin))
        return;
    const QString kind = c.inString(0).trimmed();
    const QString afk = c.inString(1).trimmed();
    const QString munt = c.inString(2).trimmed();
    const QString symbool = c.inString(3).trimmed();
    const double koers = c.inDouble(4);
    const int decimals = c.inInt(5);
    if (kind != QLatin1String("I") && kind != QLatin1String("U"))
        return answerResult(c, failure(QStringLiteral("Onbekende actie %1.").arg(kind)));
    if (afk.isEmpty() || afk.size() > 3)
        return answerResult(c, failure(QStringLiteral("De muntcode moet 1 tot 3 tekens hebben.")));
    if (munt.isEmpty() || munt.size() > 30 || symbool.size() > 1)
        return answerResult(c, failure(QStringLiteral("Omschrijving (hoogstens 30 tekens) of symbool (1 teken) ongeldig.")));
    if (koers == 0 || !std::isfinite(koers))
        return answerResult(c, failure(QStringLiteral("De koers mag niet 0 zijn.")));
    if (decimals < 0 || decimals > 4)
        return answerResult(c, failure(QStringLiteral("Het aantal decimalen moet tussen 0 en 4 liggen.")));
    const int dossier = c.session->dossierId;
    QSqlDatabase db = dbOf(c);
    // One lookup serves both kinds: adding needs the code to be absent, changing needs it to be
    // present.
    const bool present = currencyExists(db, dossier, afk);
    if (kind == QLatin1String("I") && present)
        return answerResult(c, failure(QStringLiteral("Munt %1 bestaat al.").arg(afk)));
    if (kind == QLatin1String("U") && !present)
        return answerResult(c, failure(QStringLiteral("Munt %1 bestaat niet.").arg(afk)));
    // A change leaves afk out of the SET list, so the stored spelling of the code survives: "U"
    // with "usd" updates the row "USD", which keeps its name. The rates in doskoersen are filed
    // under that spelling.
    if (kind == QLatin1String("I"))
        runBound(db, QStringLiteral("INSERT INTO dosmu (dossierid, afk, symbool, muntdec, koers, munt) VALUES (?, ?, ?, ?, ?, ?)"),
                 {dossier, afk, symbool, decimals, koers, munt}, "storing a currency");
    else
        runBound(db, QStringLiteral("UPDATE dosmu SET symbool = ?, muntdec = ?, koers = ?, munt = ? WHERE dossierid = ? "
                                    "AND upper(afk) = upper(?)"),
                 {symbool, decimals, koers, munt, dossier, afk}, "changing a currency");
    answerResult(c, okResult());
}

// D_MU_Delete(pAfk).
void currencyDelete(Call &c)
{
    if (!needsLevel(c, LevelAdmin))
        return;
    const QString afk = c.inString(0).trimmed();
    const int dossier = c.session->dossierId;
    QSqlDatabase db = dbOf(c);
    if (!currencyExists(db, dossier, afk))
        return answerResult(c, failure(QStringLiteral("Munt %1 bestaat niet.").arg(afk)));
    // Row 18 of dospm1 holds the dossier's default currency in its text. That text is trimmed and
    // compared without regard to case, so surrounding spaces do not hide the use.
    if (exists(db, QStringLiteral("SELECT 1 FROM dospm1 WHERE dossierid = ? AND nr = 18 AND upper(trim(oms)) = upper(?)"),
               {dossier, afk}))
        return answerResult(c, failure(QStringLiteral("%1 is de standaardmunt van het dossier.").arg(afk)));
    if (exists(db, QStringLiteral("SELECT 1 FROM dagboeken WHERE dossierid = ? AND upper(munt) = upper(?)"), {dossier, afk}))
        return answerResult(c, failure(QStringLiteral("Munt %1 wordt door een dagboek gebruikt.").arg(afk)));
    // doc_headers is tested for first, since selecting from a table that does not exist is an SQL
    // error rather than an empty answer.
    if (tablePresent(db, QStringLiteral("doc_headers"))
        && exists(db, QStringLiteral("SELECT 1 FROM doc_headers WHERE dossierid = ? AND upper(munt) = upper(?)"),
                  {dossier, afk}))
        return answerResult(c, failure(QStringLiteral("Munt %1 wordt in documenten gebruikt.").arg(afk)));
    // The rates and the currency go in one transaction, so no rates stay behind under a code that
    // no longer exists and would come back to life if the code were added again.
    c.server.storage().writeTransaction([&](QSqlDatabase tx) {
        runBound(tx, QStringLiteral("DELETE FROM doskoersen WHERE dossierid = ? AND upper(afk) = upper(?)"), {dossier, afk},
                 "removing the rates of a currency");
        runBound(tx, QStringLiteral("DELETE FROM dosmu WHERE dossierid = ? AND upper(afk) = upper(?)"), {dossier, afk},
                 "removing a currency");
    });
    answerResult(c, okResult());
}

// D_KOERS_Insert(pAfk, pVan, pTot, pKoers).
void rateInsert(Call &c)
{
    if (!needsLevel(c, LevelAdmin))
        return;
    const QString afk = c.inString(0).trimmed();
    // The time of day is dropped, so a rate runs by whole days: 45292.75 is stored as 45292.
    // datedExchangeRate counts on this when it compares start days.
    const double van = std::floor(c.inDouble(1));
    const double tot = std::floor(c.inDouble(2));
    const double koers = c.inDouble(3);
    const int dossier = c.session->dossierId;
    if (koers == 0 || !std::isfinite(koers))
        return answerResult(c, failure(QStringLiteral("De koers mag niet 0 zijn.")));
    // The start day must lie from 2 through 2958465, both included. The finite test stands apart
    // because a NaN passes both comparisons.
    if (!std::isfinite(van) || van < 2 || van > 2958465)
        return answerResult(c, failure(QStringLiteral("Ongeldige datum.")));
    // Filled inside the transaction and answered after it. Each path through the lambda has to set
    // it, because a return there leaves only the lambda and answerResult still follows.
    std::unique_ptr<TResult> result;
    c.server.storage().writeTransaction([&](QSqlDatabase db) {
        QSqlQuery m = runBound(db, QStringLiteral("SELECT afk FROM dosmu WHERE dossierid = ? AND upper(afk) = upper(?)"),
                               {dossier, afk}, "reading a currency");
        if (!m.next()) {
            result = failure(QStringLiteral("Munt %1 bestaat niet.").arg(afk));
            return;
        }
        // The rate is filed under the currency's stored spelling, not the one sent. With "USD" in
        // dosmu, a call with "usd" still numbers and stores under "USD", so one currency keeps one
        // series of numbers.
        const QString code = m.value(0).toString();
        // Numbers run per currency and start at 1, COALESCE covering a currency without rates.
        // With 1 and 3 left, the next is 4: a gap is not filled, but the highest number is given
        // out again once its rate is deleted. Reading the maximum and inserting share the
        // transaction, so the number is still free when it is used.
        QSqlQuery n = runBound(db, QStringLiteral("SELECT COALESCE(MAX(volgnr), 0) + 1 FROM doskoersen WHERE dossierid = ? AND afk = ?"),
                               {dossier, code}, "numbering a rate");
        const int volgnr = n.next() ? n.value(0).toInt() : 1;
        // An end before the start is raised to the start, so tot is not below van: van 45292 with
        // tot 0 is stored as 45292 to 45292.
        runBound(db, QStringLiteral("INSERT INTO doskoersen (dossierid, afk, volgnr, van, tot, koers) VALUES (?, ?, ?, ?, ?, ?)"),
                 {dossier, code, volgnr, van, std::max(van, tot), koers}, "storing a rate");
        result = okResult();
        // The client learns the new rate's number here; rateDelete needs it together with the
        // code.
        result->xGood = volgnr;
    });
    answerResult(c, std::move(result));
}

// D_KOERS_Delete(pAfk, pVolgnr).
void rateDelete(Call &c)
{
    if (!needsLevel(c, LevelAdmin))
        return;
    // The code must have its stored spelling here, as afk is compared exactly. No lookup goes
    // before the delete: zero affected rows means there was no such rate.
    QSqlQuery q = runBound(dbOf(c), QStringLiteral("DELETE FROM doskoersen WHERE dossierid = ? AND afk = ? AND volgnr = ?"),
                           {c.session->dossierId, c.inString(0).trimmed(), c.inInt(1)}, "removing a rate");
    answerResult(c, q.numRowsAffected() > 0 ? okResult() : failure(QStringLiteral("De koers bestaat niet.")));
}

// ---- Intrastat goods codes ----

bool goodsCodeExists(QSqlDatabase db, int dossier, const QString &code)
{
    // The code is compared exactly as given, neither trimmed nor changed in case.
    return exists(db, QStringLiteral("SELECT 1 FROM dosisgc WHERE dossierid = ? AND iscode = ?"), {dossier, code});
}

// The checks of a description and a supplementary unit; empty when they pass.
QString goodsCodeFault(const QString &oms, const QString &aanv)
{
    // A description of spaces alone counts as empty.
    if (oms.trimmed().isEmpty())
        return QStringLiteral("Geen omschrijving ingevuld.");
    // Lengths are taken of the text as sent, surrounding spaces included, while both callers store
    // it trimmed. An empty supplementary unit passes.
    if (oms.size() > 80 || aanv.size() > 12)
        return QStringLiteral("Omschrijving (hoogstens 80 tekens) of aanvullende eenheid (hoogstens 12) te lang.");
    return QString();
}

// D_ISGC_Toevoegen(pCode, pOms, pAanve).
void goodsCodeAdd(Call &c)
{
    if (!needsLevel(c, LevelAdmin))
        return;
    // The code is not trimmed, so spaces count towards the eight characters and are stored with
    // it.
    const QString code = c.inString(0);
    const QString oms = c.inString(1), aanv = c.inString(2);
    if (code.size() != 8)
        return answerResult(c, failure(QStringLiteral("Een goederencode heeft precies 8 tekens.")));
    if (const QString fault = goodsCodeFault(oms, aanv); !fault.isEmpty())
        return answerResult(c, failure(fault));
    // The test for a double and the insert share one transaction, so the code found free is still
    // free when it is stored.
    std::unique_ptr<TResult> result;
    c.server.storage().writeTransaction([&](QSqlDatabase db) {
        if (goodsCodeExists(db, c.session->dossierId, code)) {
            result = failure(QStringLiteral("Goederencode %1 bestaat al.").arg(code));
            return;
        }
        runBound(db, QStringLiteral("INSERT INTO dosisgc (dossierid, iscode, oms, aanv) VALUES (?, ?, ?, ?)"),
                 {c.session->dossierId, code, oms.trimmed(), aanv.trimmed()}, "storing a goods code");
        result = okResult();
    });
    answerResult(c, std::move(result));
}

// D_ISGC_Wijzigen(pCode, pOms, pAanve).
void goodsCodeChange(Call &c)
{
    if (!needsLevel(c, LevelAdmin))
        return;
    if (const QString fault = goodsCodeFault(c.inString(1), c.inString(2)); !fault.isEmpty())
        return answerResult(c, failure(fault));
    // SQLite counts the rows an UPDATE matches, even when the new values equal the old ones. Zero
    // therefore means that the code does not exist, not that nothing changed.
    QSqlQuery q = runBound(dbOf(c), QStringLiteral("UPDATE dosisgc SET oms = ?, aanv = ? WHERE dossierid = ? AND iscode = ?"),
                           {c.inString(1).trimmed(), c.inString(2).trimmed(), c.session->dossierId, c.inString(0)},
                           "changing a goods code");
    answerResult(c, q.numRowsAffected() > 0 ? okResult()
                                            : failure(QStringLiteral("Goederencode %1 bestaat niet.").arg(c.inString(0))));
}

// D_ISGC_Verwijderen(pCode).
void goodsCodeDelete(Call &c)
{
    if (!needsLevel(c, LevelAdmin))
        return;
    const QString code = c.inString(0);
    const int dossier = c.session->dossierId;
    std::unique_ptr<TResult> result;
    c.server.storage().writeTransaction([&](QSqlDatabase db) {
        if (!goodsCodeExists(db, dossier, code)) {
            result = failure(QStringLiteral("Goederencode %1 bestaat niet.").arg(code));
            return;
        }
        // Where a goods code can be in use: the table, its column and the words for the refusal. A
        // further place that refers to a code belongs here, and also in stillInUse, which guards
        // the same rows when copyData empties the table.
        const struct {
            const char *table, *column, *user;
        } uses[] = {{"dosadrksb", "isgc", "een klant of leverancier"}, {"doc_d4", "gc", "een Intrastat-lijn"}};
        // The first use found decides the message. Table and column names cannot be bound, so they
        // are put into the SQL text from the fixed list above, while the code from the client is
        // bound.
        for (const auto &u : uses)
            if (tablePresent(db, QLatin1String(u.table))
                && exists(db, QStringLiteral("SELECT 1 FROM %1 WHERE dossierid = ? AND %2 = ?")
                                  .arg(QLatin1String(u.table), QLatin1String(u.column)),
                          {dossier, code})) {
                // Both values go into one arg call, so a "%2" within the code itself is not taken
                // for a placeholder.
                result = failure(QStringLiteral("Goederencode %1 wordt door %2 gebruikt.").arg(code, QLatin1String(u.user)));
                return;
            }
        runBound(db, QStringLiteral("DELETE FROM dosisgc WHERE dossierid = ? AND iscode = ?"), {dossier, code},
                 "removing a goods code");
        result = okResult();
    });
    answerResult(c, std::move(result));
}

// ---- work date ----

// B_PAR_Werkdatum(pSoort, pWerkDatum, pAktPerVanDatum, pAktPerTotDatum): Boolean.
void workDate(Call &c)
{
    // This method answers with a plain Boolean and not with a TResult, so each refusal below is
    // only false, without a reason.
    const int answer = c.resultOrdinal();
    if (!c.session || c.session->dossierId <= 0)
        return c.setBool(answer, false);
    const int dossier = c.session->dossierId;
    const int soort = c.inInt(0);
    // All three days lose their time of day before they are compared with the year's bounds and
    // stored.
    const double werk = std::floor(c.inDouble(1)), van = std::floor(c.inDouble(2)), tot = std::floor(c.inDouble(3));
    QSqlDatabase db = dbOf(c);
    // With a fiscal year open, the work date and both ends of the period must lie within it,
    // bounds included. For a year from 45292 to 45657, work date 45300 with period 45292 to 45322
    // passes, and a period end of 45658 is refused. Without a fiscal year only the order of van
    // and tot is checked.
    if (c.session->fiscalYear > 0) {
        QSqlQuery y = runBound(db, QStringLiteral("SELECT van, tot FROM boekjaren WHERE dossierid = ? AND nr = ?"),
                               {dossier, c.session->fiscalYear}, "reading the fiscal year");
        if (!y.next())
            return c.setBool(answer, false);
        const double first = std::floor(y.value(0).toDouble()), last = std::floor(y.value(1).toDouble());
        for (double d : {werk, van, tot})
            if (d < first || d > last)
                return c.setBool(answer, false);
    }
    if (van > tot)
        return c.setBool(answer, false);
    // The session's row and the dossier's row 27 change together, so a failure between them cannot
    // leave the two periods different.
    c.server.storage().writeTransaction([&](QSqlDatabase tx) {
        runBound(tx,
                 QStringLiteral("INSERT OR REPLACE INTO session_workdates (token, dossierid, bjnr, soort, werkdatum, van, "
                                "tot) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 {c.session->token, dossier, c.session->fiscalYear, soort, werk, van, tot}, "storing the work date");
        // Only kind 2 also reaches ksbpm1, which is kept per dossier and not per session. The
        // other kinds stay in session_workdates.
        if (soort == 2) {
            // A fixed period: the kind and its dates in row 27, whose text keeps its due limits.
            runBound(tx, QStringLiteral("INSERT OR IGNORE INTO ksbpm1 (dossierid, nr) VALUES (?, 27)"), {dossier},
                     "storing the active period");
            // The row is first made sure of with INSERT OR IGNORE and then updated, so an existing
            // row keeps its other columns. A replacing insert would reset them.
            runBound(tx, QStringLiteral("UPDATE ksbpm1 SET getal1 = 2, datum1 = ?, datum2 = ? WHERE dossierid = ? AND nr = 27"),
                     {van, tot, dossier}, "storing the active period");
        }
    });
    c.setBool(answer, true);
}

} // namespace

// Gives the period that workDate stored for exactly this token, dossier and fiscal year. After a
// switch to another dossier or year the old row no longer matches, and the caller gets nullopt
// until a work date is set there.
std::optional<WorkPeriod> sessionWorkPeriod(QSqlDatabase db, const Session &session)
{
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT soort, werkdatum, van, tot FROM session_workdates WHERE token = ? AND "
                                          "dossierid = ? AND bjnr = ?"),
                           {session.token, session.dossierId, session.fiscalYear}, "reading the work date");
    if (!q.next())
        return std::nullopt;
    // The order of the selected columns has to stay that of WorkPeriod's fields, as the values are
    // filled in by position.
    return WorkPeriod{q.value(0).toInt(), q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toDouble()};
}

namespace {

// ---- copying from another dossier ----

// The condition on a row of `table` (named by the table itself) that something of its
// dossier still uses it: a booking line of the relation, a journal, document or the
// default that names the currency, a relation or Intrastat line with the goods code.
// Empty for a table whose rows nothing refers to.
QString stillInUse(QSqlDatabase db, const QString &table)
{
    // One EXISTS test per referring table, joined by OR below: a single use is enough to keep the
    // row.
    QStringList uses;
    // Adds a test only if the referring table is present. For dosisgc the first one reads EXISTS
    // (SELECT 1 FROM dosadrksb u WHERE u.dossierid = dosisgc.dossierid AND u.isgc =
    // dosisgc.iscode). The outer row is named by its table, so the result fits only a statement
    // that gives that table no alias.
    const auto use = [&](const char *referring, const QString &condition) {
        if (tablePresent(db, QLatin1String(referring)))
            uses << QStringLiteral("EXISTS (SELECT 1 FROM %1 u WHERE u.dossierid = %2.dossierid AND %3)")
                        .arg(QLatin1String(referring), table, condition.arg(table));
    };
    // The tables that describe a relation share one test, so a relation with booking lines keeps
    // its address, contacts, extra data and tags together.
    if (table == QLatin1String("dosadr") || table == QLatin1String("doscontacts") || table == QLatin1String("dosadrksb")
        || table == QLatin1String("dosadrtag")) {
        use("doc_lines", QStringLiteral("u.kl = %1.kl AND u.klnr = %1.klnr"));
    } else if (table == QLatin1String("dosmu")) {
        // Currency codes are compared without regard to case, as in currencyDelete, which refuses
        // a deletion for the same three uses.
        use("dagboeken", QStringLiteral("upper(u.munt) = upper(%1.afk)"));
        use("doc_headers", QStringLiteral("upper(u.munt) = upper(%1.afk)"));
        use("dospm1", QStringLiteral("u.nr = 18 AND upper(trim(u.oms)) = upper(%1.afk)"));
    } else if (table == QLatin1String("dosisgc")) {
        use("dosadrksb", QStringLiteral("u.isgc = %1.iscode"));
        use("doc_d4", QStringLiteral("u.gc = %1.iscode"));
    }
    // An empty text comes back when no test was added, either because the table has no known
    // referrers or because none of them is present. The caller must then leave the condition out,
    // since NOT () is no valid SQL.
    return uses.join(QStringLiteral(" OR "));
}

// D_CopyData(pCopyData).
void copyData(Call &c)
{
    if (!needsLevel(c, LevelAdmin))
        return;
    // The record owns what d points to, so it has to stay in scope until the transaction below has
    // finished.
    const auto record = c.inRecord(0);
    const auto *d = dynamic_cast<const TDOSImportPars *>(record.get());
    if (!d)
        return answerResult(c, failure(QStringLiteral("Geen gegevens ontvangen om over te brengen.")));
    // The client chooses the source dossier, so this test must come before anything is read from
    // it.
    if (!needsCopySource(c, d->VanDossier))
        return;
    const int target = c.session->dossierId;
    // The tables of each flag with the key a row of the target keeps: a source row whose
    // key the target holds already is left out, so no code is doubled.
    struct CopiedTable {
        const char *table;
        const char *key; // columns of the key, comma-separated; empty: the table's own key
        // A fixed SQL condition that limits both the emptying and the copying to part of the
        // table; empty for the whole table.
        const char *filter;
    };
    // Handles the tables of one tick box in the order given, for each one first the emptying, if
    // asked, and then the copying. Tables absent from the data file are passed over.
    const auto copy = [&](QSqlDatabase db, bool ticked, std::initializer_list<CopiedTable> tables) {
        if (!ticked)
            return;
        for (const CopiedTable &p : tables) {
            const QString table = QLatin1String(p.table);
            if (!tablePresent(db, table))
                continue;
            const QString filter = QLatin1String(p.filter);
            // Emptying removes only the target's rows, only within the filter and only those not
            // in use. A kept row then wins over the source: a currency EUR that a journal uses
            // stays with its own rate, and the source's EUR is left out by the key test below.
            if (d->DeleteFirst) {
                QString where = QStringLiteral("dossierid = ?");
                if (!filter.isEmpty())
                    where += QStringLiteral(" AND ") + filter;
                // What the dossier's bookings, journals or relations still use stays.
                if (const QString keep = stillInUse(db, table); !keep.isEmpty())
                    where += QStringLiteral(" AND NOT (%1)").arg(keep);
                runBound(db, QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, where), {target},
                         "emptying what the copy replaces");
            }
            QStringList conditions;
            if (!filter.isEmpty())
                conditions << filter;
            QVariantList values;
            // Builds the test that leaves out rows the target already has. For dosbv with key nr,
            // a source holding 1, 2 and 3 and a target holding 2, the rows 1 and 3 are copied. A
            // key of several columns must match in all of them to count as the same.
            if (*p.key) {
                QStringList same;
                for (const QString &k : QString::fromLatin1(p.key).split(QLatin1Char(',')))
                    same << QStringLiteral("x.%1 = %2.%1").arg(k, table);
                conditions << QStringLiteral("NOT EXISTS (SELECT 1 FROM %1 x WHERE x.dossierid = ? AND %2)")
                                  .arg(table, same.join(QStringLiteral(" AND ")));
                // This value belongs to the one question mark in the condition above, so the two
                // must be added together.
                values << target;
            }
            copyDossierRows(db, p.table, d->VanDossier, target, conditions.join(QStringLiteral(" AND ")), values);
        }
    };
    // All ticked parts run in one transaction. Goods codes come after the relations, so that when
    // stillInUse looks at them it sees the target's relations as they are after their own emptying
    // and copying.
    c.server.storage().writeTransaction([&](QSqlDatabase db) {
        // Customers and suppliers share the same four tables and differ only in the filter on kl,
        // so ticking one leaves the rows of the other alone.
        for (const auto &[ticked, kl] : {std::pair{d->KL, "kl = 'K'"}, std::pair{d->LEV, "kl = 'L'"}})
            copy(db, ticked,
                 {{"dosadr", "", kl}, {"doscontacts", "", kl}, {"dosadrksb", "", kl}, {"dosadrtag", "", kl}});
        copy(db, d->BV, {{"dosbv", "nr", ""}});
        copy(db, d->MU, {{"dosmu", "afk", ""}, {"doskoersen", "", ""}});
        copy(db, d->ZIP, {{"doslanden", "isoafk", ""}, {"doszipcodes", "", ""}});
        copy(db, d->Intrastat, {{"dosisgc", "", ""}});
        // Of dospm1 only the rows 100 to 109 take part. The filter also holds for the emptying, so
        // the dossier's other parameters, such as its default currency in row 18, are not touched.
        copy(db, d->Diversen,
             {{"dossa", "afk", ""}, {"dosaans", "nr", ""}, {"dosadrfcat", "volgnr", ""}, {"ksbargroepen", "groepid", ""},
              {"dospm1", "", "nr BETWEEN 100 AND 109"}});
    });
    answerResult(c, okResult());
}

// ---- relation import ----

// D_ADR_Import(pKL, pActie, pADRlist, pCONTACTlist).
void importRelations(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    const QString kl = c.inString(0).trimmed();
    const int actie = c.inInt(1);
    // The two lists below are views into these records, which must therefore live until the import
    // is done.
    const auto adrRecord = c.inRecord(2), contactRecord = c.inRecord(3);
    auto *adrs = dynamic_cast<ksb::datasnap::TObjectList<TADR> *>(adrRecord.get());
    auto *contacts = dynamic_cast<ksb::datasnap::TObjectList<TADRContact> *>(contactRecord.get());
    if (kl != QLatin1String("K") && kl != QLatin1String("L"))
        return answerResult(c, failure(QStringLiteral("Onbekende adressoort %1.").arg(kl)));
    if (actie != 0 && actie != 1)
        return answerResult(c, failure(QStringLiteral("Onbekende actie %1.").arg(actie)));
    // Address and contact belong together by position, so lists of different length cannot be
    // paired and the whole import is refused. A list that did not arrive, or has another type, is
    // refused too.
    if (!adrs || !contacts || adrs->Count() != contacts->Count())
        return answerResult(c, failure(QStringLiteral("De lijsten van adressen en contactpersonen horen bij elkaar."),
                                       QStringLiteral("Lists of unequal length.")));
    const int dossier = c.session->dossierId;
    QStringList refused;
    int stored = 0;
    c.server.storage().writeTransaction([&](QSqlDatabase db) {
        // A fault in one relation does not end the loop: it is noted and the next one is tried, so
        // part of the list can be stored while the rest is reported.
        for (int i = 0; i < adrs->Count(); ++i) {
            TADR &adr = *(*adrs)[i];
            TADRContact &contact = *(*contacts)[i];
            // The kind of the call overrides what the records carry, so one import cannot mix
            // customers and suppliers.
            adr.KL = kl;
            contact.KL = kl;
            const QString klnr = adr.KLNR.trimmed();
            // Replacing takes an existing number's relation; anything else is added.
            const bool replace = actie == 1 && !klnr.isEmpty()
                                 && exists(db, QStringLiteral("SELECT 1 FROM dosadr WHERE dossierid = ? AND kl = ? AND klnr = ?"),
                                           {dossier, kl, klnr});
            // Replacing is decided per relation: with action 1 an existing number is replaced,
            // while an unknown or empty number is added. With action 0 each one is offered as new.
            // An empty text back means that it was stored.
            const QString fault = storeRelation(db, dossier, !replace, adr, &contact);
            if (fault.isEmpty())
                ++stored;
            else
                refused << QStringLiteral("%1 %2 : %3").arg(klnr.isEmpty() ? QStringLiteral("(nieuw)") : klnr,
                                                            adr.Naam1.trimmed(), fault);
        }
    });
    if (refused.isEmpty()) {
        auto r = okResult();
        r->xGood = stored;
        return answerResult(c, std::move(r));
    }
    // A partly refused import is answered as a failure, but xGood still carries the number stored.
    // Of 10 addresses with 2 refused, the message says 8 of 10 and the details hold one entry for
    // each of the 2, separated by carriage returns.
    auto r = failure(QStringLiteral("%1 van %2 adressen geïmporteerd; niet geïmporteerd :").arg(stored).arg(adrs->Count()),
                     refused.join(QLatin1Char('\r')));
    r->xGood = stored;
    answerResult(c, std::move(r));
}

// ---- exports ----

// The sources an export may read: the stored table and the columns it writes, in order.
struct ExportSource {
    const char *name, *table;
    QStringList columns;
};

// Turns the stored source name into a fixed table and column list; the name must match exactly.
// Since the table and columns go into SQL text, they come only from this list and not from the
// database or the client. Returns nullptr for an unknown name; the pointer otherwise stays valid,
// as the list is static.
const ExportSource *exportSource(const QString &name)
{
    static const ExportSource sources[] = {
        {"relaties", "dosadr",
         {QStringLiteral("kl"), QStringLiteral("klnr"), QStringLiteral("naam1"), QStringLiteral("adres"),
          QStringLiteral("pc"), QStringLiteral("gem"), QStringLiteral("isoland"), QStringLiteral("btwnr")}},
        {"documenten", "doc_headers",
         {QStringLiteral("bjnr"), QStringLiteral("soortdoc"), QStringLiteral("dagb"), QStringLiteral("volgnr"),
          QStringLiteral("bdatum"), QStringLiteral("klnr"), QStringLiteral("totaal"), QStringLiteral("munt")}},
    };
    for (const ExportSource &s : sources)
        if (name == QLatin1String(s.name))
            return &s;
    return nullptr;
}

// D_Exports_Get(pKlantId, pModule, pOms, out pResult).
void exportsGet(Call &c)
{
    // The customer number sent must be the session's own, and the query below uses the session's
    // number again.
    if (c.inInt(0) != c.session->klantId)
        return refuseRead(c, QStringLiteral("Geen toegang tot de exports van deze klant."));
    // The selection is an SQL LIKE pattern: without a percent sign it has to match the whole
    // description, so "Doc" does not find "Documenten" but "Doc%" does.
    QString pattern = c.inString(2).trimmed();
    if (pattern.isEmpty())
        pattern = QStringLiteral("%");
    QSqlQuery q = runBound(dbOf(c),
                           QStringLiteral("SELECT volgnr, oms, comm FROM exporth WHERE klantid = ? AND module = ? AND "
                                          "lower(oms) LIKE lower(?) ORDER BY volgnr"),
                           {c.session->klantId, c.inInt(1), pattern}, "reading the exports");
    answerRows(c, q, {QStringLiteral("volgnr"), QStringLiteral("oms"), QStringLiteral("comm")},
               {FieldType::Integer, FieldType::String, FieldType::String});
}

// The ampersand goes first. Replaced later, it would also hit the ampersands that the other
// replacements have just put in and escape them twice. The argument is a copy, so the caller's
// text stays unchanged.
QString xmlText(QString s)
{
    return s.replace(QLatin1Char('&'), QLatin1String("&amp;"))
        .replace(QLatin1Char('<'), QLatin1String("&lt;"))
        .replace(QLatin1Char('>'), QLatin1String("&gt;"))
        .replace(QLatin1Char('"'), QLatin1String("&quot;"));
}

// The rows in the format: 0 XML, 1 CSV (";", every value quoted), 2 HTML.
QByteArray renderExport(int format, const QString &title, const QStringList &columns, const QList<QStringList> &rows)
{
    // Collects the whole export in memory and turns it into UTF-8 at the end, which both the XML
    // declaration and the HTML meta line announce.
    QString out;
    if (format == 1) {
        // A quote inside a value is doubled and the value is then put in quotes, so semicolons and
        // line breaks within it do not split the row.
        const auto quoted = [](QString v) { return QLatin1Char('"') + v.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"'); };
        QStringList line;
        for (const QString &col : columns)
            line << quoted(col);
        out += line.join(QLatin1Char(';')) + QStringLiteral("\r\n");
        for (const QStringList &row : rows) {
            line.clear();
            for (const QString &v : row)
                line << quoted(v);
            out += line.join(QLatin1Char(';')) + QStringLiteral("\r\n");
        }
    } else if (format == 2) {
        out = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title></head><body>\n<table>\n<tr>")
                  .arg(xmlText(title));
        for (const QString &col : columns)
            out += QStringLiteral("<th>%1</th>").arg(xmlText(col));
        out += QStringLiteral("</tr>\n");
        for (const QStringList &row : rows) {
            out += QStringLiteral("<tr>");
            for (const QString &v : row)
                out += QStringLiteral("<td>%1</td>").arg(xmlText(v));
            out += QStringLiteral("</tr>\n");
        }
        out += QStringLiteral("</table>\n</body></html>\n");
    } else {
        // Any format other than 1 and 2 ends up here; exportsExport lets only 0, 1 and 2 through.
        out = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<export naam=\"%1\">\n").arg(xmlText(title));
        for (const QStringList &row : rows) {
            out += QStringLiteral("  <rij>");
            // The column names serve as element names without escaping, so a name in the
            // ExportSource list must also be a valid XML name. value(i) gives an empty text when a
            // row is shorter than the list.
            for (int i = 0; i < columns.size(); ++i)
                out += QStringLiteral("<%1>%2</%1>").arg(columns[i], xmlText(row.value(i)));
            out += QStringLiteral("</rij>\n");
        }
        out += QStringLiteral("</export>\n");
    }
    return out.toUtf8();
}

// D_Exports_Export(pVolgnr, pFormaat, pList): the export's parameters are its own (by
// number); of what the client sends only the typed values count.
void exportsExport(Call &c)
{
    if (!needsLevel(c, LevelViewer))
        return;
    const int volgnr = c.inInt(0), format = c.inInt(1);
    // Besides choosing the layout, the format indexes the extensions array further down, so it
    // must be within 0 to 2 from here on.
    if (format < 0 || format > 2)
        return answerResult(c, failure(QStringLiteral("Onbekend formaat %1.").arg(format)));
    const auto listRecord = c.inRecord(2);
    const auto *list = dynamic_cast<const ksb::datasnap::TObjectList<TExportParamDef> *>(listRecord.get());
    QSqlDatabase db = dbOf(c);
    QSqlQuery h = runBound(db, QStringLiteral("SELECT oms, bron FROM exporth WHERE klantid = ? AND volgnr = ?"),
                           {c.session->klantId, volgnr}, "reading an export");
    if (!h.next())
        return answerResult(c, failure(QStringLiteral("Export %1 bestaat niet.").arg(volgnr)));
    const QString title = h.value(0).toString();
    const ExportSource *source = exportSource(h.value(1).toString());
    if (!source)
        return answerResult(c, failure(QStringLiteral("De bron van export %1 is onbekend.").arg(volgnr)));
    // The dossier condition comes first and is not a parameter of the export, so an export reads
    // only the open dossier. Conditions and values grow in step, since the question marks are
    // bound in order.
    QStringList conditions = {QStringLiteral("dossierid = ?")};
    QVariantList values = {c.session->dossierId};
    QSqlQuery p = runBound(db, QStringLiteral("SELECT paramnr, soortparam, soortwaarde, veldnaam FROM exportd WHERE klantid = ? "
                                              "AND volgnr = ? ORDER BY paramnr"),
                           {c.session->klantId, volgnr}, "reading the export's parameters");
    while (p.next()) {
        const int nr = p.value(0).toInt(), soortparam = p.value(1).toInt(), soortwaarde = p.value(2).toInt();
        const QString column = p.value(3).toString().toLower();
        // The field name comes from the database and goes into the SQL text, so only a column of
        // the source is accepted. A parameter on another field is passed over without a message.
        if (!source->columns.contains(column))
            continue;
        // Parameters are matched by number, not by position in the client's list. When a number
        // occurs twice, the last one counts.
        const TExportParamDef *given = nullptr;
        if (list)
            for (const auto &item : list->Items)
                if (item && item->Nr == nr)
                    given = item.get();
        // A parameter for which the client sent nothing puts no limit on the rows.
        if (!given)
            continue;
        QVariant value;
        // The stored value kind, not the client, decides which field is read: 0 text, 1 whole
        // number, 2 fraction, anything else a date. An empty text or a date of 0 or less adds no
        // condition, but a number does so even when it is 0. The continue statements go on with
        // the next parameter of the while loop.
        switch (soortwaarde) {
        case 0:
            if (given->WaardeString.trimmed().isEmpty())
                continue; // an empty text selects everything
            value = given->WaardeString.trimmed();
            break;
        case 1: value = given->WaardeInteger; break;
        case 2: value = given->WaardeFloat; break;
        default:
            if (given->WaardeDate <= 0)
                continue;
            value = std::floor(given->WaardeDate);
        }
        static const char *const ops[] = {"=", ">=", "<=", "LIKE"};
        // The stored kind of comparison picks the operator, with equality for a value out of
        // range. In the demo's export 2, parameter 1 has kind 1 on bdatum, so a date of 45292.5
        // becomes "bdatum >= ?" with the value 45292.
        const char *op = soortparam >= 0 && soortparam < 4 ? ops[soortparam] : "=";
        // Kind 3 compares in lower case on both sides; the client's text is the pattern, so it
        // needs its own percent signs to match a part.
        conditions << (soortparam == 3 ? QStringLiteral("lower(%1) LIKE lower(?)").arg(column)
                                       : QStringLiteral("%1 %2 ?").arg(column, QLatin1String(op)));
        values << value;
    }
    if (!tablePresent(db, QLatin1String(source->table)))
        return answerResult(c, failure(QStringLiteral("Er zijn geen gegevens om te exporteren.")));
    QSqlQuery rowsQuery = runBound(db, QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                           .arg(source->columns.join(QLatin1Char(',')), QLatin1String(source->table),
                                                conditions.join(QStringLiteral(" AND "))),
                                   values, "reading the export's rows");
    QList<QStringList> rows;
    while (rowsQuery.next()) {
        QStringList row;
        for (int i = 0; i < source->columns.size(); ++i)
            row << rowsQuery.value(i).toString();
        // The values stand in the order of source->columns, as the SELECT was built from that
        // list, and renderExport pairs them with the column names by that position.
        rows << row;
    }
    static const char *const extensions[] = {"xml", "csv", "html"};
    const TDateTime stamp = ksb::rtl::toDateTime(QDateTime::currentDateTime());
    const QString fileName = QStringLiteral("Exports/%1_%2.%3")
                                 .arg(volgnr)
                                 .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")),
                                      QLatin1String(extensions[format]));
    // The file is not sent back in the answer. It is archived under the session's customer and
    // dossier, and the client gets its name in Par1 and the number of rows in xGood.
    c.server.storage().writeTransaction([&](QSqlDatabase tx) {
        storeArchivedReport(tx, {c.session->klantId, c.session->dossierId, stamp, 9110, title, c.session->login, 0,
                                 QStringLiteral("DOS"), fileName, renderExport(format, title, source->columns, rows)});
    });
    auto r = okResult();
    r->xGood = int(rows.size());
    r->Par1 = fileName;
    r->ExtMss = QStringLiteral("%1 rijen geëxporteerd naar %2, te vinden bij Rapporten.").arg(rows.size()).arg(fileName);
    answerResult(c, std::move(r));
}

// ---- images ----

// D_BMP_GetAll(pSel, out pResult): the images whose name matches the selection (all when empty).
void imagesGet(Call &c)
{
    if (refuseReadWithoutDossier(c))
        return;
    // The selection is a LIKE pattern, as for the exports. SQLite's LIKE ignores the case of plain
    // letters, so "logo%" finds "Logo.png", while imageDelete wants the exact name.
    QString pattern = c.inString(0).trimmed();
    if (pattern.isEmpty())
        pattern = QStringLiteral("%");
    QSqlQuery q = runBound(dbOf(c),
                           QStringLiteral("SELECT naam, btype, bwidth, bheight, volgnr FROM dosbmp WHERE dossierid = ? AND "
                                          "naam LIKE ? ORDER BY naam"),
                           {c.session->dossierId, pattern}, "reading the images");
    answerDataSet(c, QStringLiteral("BMP"), tableFromQuery(q, {QStringLiteral("naam"), QStringLiteral("bType"), QStringLiteral("BWidth"),
                                          QStringLiteral("BHeight"), QStringLiteral("volgnr")},
                                      {FieldType::String, FieldType::Integer, FieldType::Integer, FieldType::Integer,
                                       FieldType::Integer}));
}

// D_BMP_Delete(pOms).
void imageDelete(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    const QString naam = c.inString(0).trimmed();
    const int dossier = c.session->dossierId;
    std::unique_ptr<TResult> result;
    c.server.storage().writeTransaction([&](QSqlDatabase db) {
        QSqlQuery q = runBound(db, QStringLiteral("DELETE FROM dosbmp WHERE dossierid = ? AND naam = ?"), {dossier, naam},
                               "removing an image");
        // No row in dosbmp means an unknown name, and the lambda ends before it touches the
        // contents.
        if (q.numRowsAffected() <= 0) {
            result = failure(QStringLiteral("Afbeelding %1 bestaat niet.").arg(naam));
            return;
        }
        // The contents are kept in a table of their own under the same dossier and name. Both
        // deletes share the transaction, so no contents remain without their image.
        runBound(db, QStringLiteral("DELETE FROM dosbmpcontent WHERE dossierid = ? AND naam = ?"), {dossier, naam},
                 "removing an image");
        result = okResult();
    });
    answerResult(c, std::move(result));
}

// ---- demo ----

quint32 crc32(const QByteArray &data)
{
    // The CRC-32 that PNG prescribes, worked out bit by bit without a table: start with all ones,
    // shift right, complement at the end. The text "123456789" gives CBF43926 in hex, which is a
    // handy check after a change.
    quint32 crc = 0xFFFFFFFFu;
    for (const char ch : data) {
        // The cast to quint8 matters where char is signed: a byte of 0x80 or more would otherwise
        // widen to a negative number and flip the upper 24 bits as well.
        crc ^= quint8(ch);
        // Subtracting the lowest bit from 0 gives a mask of all ones or all zeros, so the
        // polynomial is applied only when the bit shifted out is 1.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG chunk is length, type, data and CRC, with both numbers in big-endian order. The type must
// have four characters, as four bytes are read from it. The 13 bytes of IHDR make a chunk of 25
// bytes, and the empty IEND one of 12.
QByteArray pngChunk(const char *type, const QByteArray &data)
{
    QByteArray out(4, '\0');
    // The length counts the data alone, while the CRC below covers the type and the data. A reader
    // of the picture rejects the chunk if the two are mixed up.
    qToBigEndian(quint32(data.size()), out.data());
    const QByteArray body = QByteArray(type, 4) + data;
    QByteArray crc(4, '\0');
    qToBigEndian(crc32(body), crc.data());
    return out + body + crc;
}

// A picture in PNG of width x height whose colour of each pixel `paint` gives (0xRRGGBB).
QByteArray demoPng(int width, int height, const std::function<quint32(int x, int y)> &paint)
{
    // IHDR is 13 bytes: width, height, then five single bytes. The last three stay 0, which stands
    // for the standard compression and filter methods and no interlacing.
    QByteArray header(13, '\0');
    qToBigEndian(quint32(width), header.data());
    qToBigEndian(quint32(height), header.data() + 4);
    header[8] = 8; // bits per sample
    header[9] = 2; // truecolour
    // Each line is one filter byte followed by three bytes per pixel. For 160 x 64 that makes 64 *
    // (1 + 3 * 160) = 30784 bytes before compression.
    QByteArray raw;
    raw.reserve(height * (1 + 3 * width));
    for (int y = 0; y < height; ++y) {
        raw.append('\0'); // no filter
        for (int x = 0; x < width; ++x) {
            const quint32 rgb = paint(x, y);
            raw.append(char(rgb >> 16)).append(char(rgb >> 8)).append(char(rgb));
        }
    }
    // qCompress writes the length in four bytes before the zlib stream.
    const QByteArray zlib = qCompress(raw, 9).mid(4);
    // The length 8 is that of the fixed PNG signature. The chunks must follow in this order: the
    // header first, the end mark last.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", zlib) + pngChunk("IEND", {});
}

void seedDemo(QSqlDatabase db)
{
    // A rate for dossier 1 means the demo was seeded before. The test guards all of the inserts
    // below, so a second start does not run into their primary keys, and demo data changed since
    // then is kept.
    if (exists(db, QStringLiteral("SELECT 1 FROM doskoersen WHERE dossierid = 1"), {}))
        return;
    // Seeding goes by the current year, so the demo rates start on 1 January of last year and of
    // this year whenever the data file is made. Start and end are the same day; datedExchangeRate
    // goes by the start alone.
    const int year = QDate::currentDate().year();
    // Dated dollar rates: the dollar documents of this year were booked at 1.08.
    for (int dossier : {1, 2})
        runBound(db, QStringLiteral("INSERT INTO doskoersen (dossierid, afk, volgnr, van, tot, koers) VALUES "
                                    "(?, 'USD', 1, ?, ?, 1.1125), (?, 'USD', 2, ?, ?, 1.08)"),
                 {dossier, ksb::rtl::dateToDateTime(QDate(year - 1, 1, 1)), ksb::rtl::dateToDateTime(QDate(year - 1, 1, 1)),
                  dossier, ksb::rtl::dateToDateTime(QDate(year, 1, 1)), ksb::rtl::dateToDateTime(QDate(year, 1, 1))},
                 "seeding the exchange rates");
    // The names in bron must be ones that exportSource knows, or exportsExport refuses the export.
    runBound(db, QStringLiteral("INSERT INTO exporth (klantid, module, volgnr, oms, comm, bron) VALUES "
                                "(1000, 3, 1, 'Klanten en leveranciers', ?, 'relaties'), "
                                "(1000, 3, 2, 'Documenten', ?, 'documenten')"),
             {QStringLiteral("Naam, adres en btw-nummer van de relaties,\nvoor een mailing of een ander programma."),
              QStringLiteral("De documenten van het dossier met hun datum en totaal.")},
             "seeding the exports");
    // The field names must occur among the columns of the export's source, as exportsExport passes
    // over others. Export 1 filters on kl and gem of the relations, export 2 on bdatum, dagb and
    // totaal of the documents.
    runBound(db, QStringLiteral("INSERT INTO exportd (klantid, volgnr, paramnr, titel, soortparam, soortwaarde, veldnaam, "
                                "comm) VALUES "
                                "(1000, 1, 1, 'Soort (K of L)', 0, 0, 'kl', 'K: klanten, L: leveranciers.\nLeeg: beide.'), "
                                "(1000, 1, 2, 'Gemeente', 3, 0, 'gem', ''), "
                                "(1000, 2, 1, 'Vanaf datum', 1, 3, 'bdatum', 'Boekingsdatum van het eerste document.'), "
                                "(1000, 2, 2, 'Dagboek', 0, 0, 'dagb', ''), "
                                "(1000, 2, 3, 'Minimum totaal', 1, 2, 'totaal', '')"),
             {}, "seeding the export parameters");
    // Two pictures of the demo dossier, stored as an upload stores them.
    const QByteArray logo = demoPng(160, 64, [](int x, int y) {
        const bool band = (x / 16 + y / 16) % 2 == 0;
        return x < 64 ? (band ? 0x1F4E79u : 0x2E75B6u) : (y > 24 && y < 40 ? 0x1F4E79u : 0xFFFFFFu);
    });
    const QByteArray signature = demoPng(200, 60, [](int x, int y) {
        const int curve = 30 + int(18 * std::sin(x / 14.0));
        return std::abs(y - curve) <= 1 ? 0x202020u : 0xFFFFFFu;
    });
    // The image tables are created elsewhere and must be present by now for the pictures to be
    // seeded. The rates and exports above are kept either way.
    if (!tablePresent(db, QStringLiteral("dosbmp")) || !tablePresent(db, QStringLiteral("dosbmpcontent")))
        return; // a stand-in without the dossier's images
    // The sizes passed on repeat those given to demoPng and have to change along with them.
    for (int dossier : {1, 2}) {
        storeDossierImage(db, dossier, QStringLiteral("Logo.png"), 0, 1, 160, 64, logo, true);
        storeDossierImage(db, dossier, QStringLiteral("Handtekening.png"), 0, 1, 200, 60, signature, true);
    }
}

} // namespace

// Gives the rate in force on a day: the one with the latest start on or before it, and among equal
// starts the highest number. The end day is not looked at, so a rate holds until a later one
// begins. Nullopt means that no rate had started yet, that the table is absent or that the query
// failed; the caller must have a rate to fall back on.
std::optional<double> datedExchangeRate(QSqlDatabase db, int dossier, const QString &afk, double date)
{
    QSqlQuery q(db);
    // Prepared by hand instead of through runBound, because SQLite already reports a missing table
    // when preparing, and here that is an expected case with an answer of its own.
    if (!q.prepare(QStringLiteral("SELECT koers FROM doskoersen WHERE dossierid = ? AND upper(afk) = upper(?) AND van < ? "
                                  "ORDER BY van DESC, volgnr DESC LIMIT 1")))
        return std::nullopt; // a data file without dated rates
    q.addBindValue(dossier);
    q.addBindValue(afk);
    // The bound is the start of the next day and is compared with "less than", so a rate that
    // begins on the day itself counts at any hour: for 45292.75 the bound is 45293, and a start of
    // 45292 qualifies.
    q.addBindValue(std::floor(date) + 1);
    if (!q.exec() || !q.next())
        return std::nullopt;
    return q.value(0).toDouble();
}

// The schema has to run before the demo data, whose first query already reads doskoersen.
void installDossierSettings(StandinServer &server)
{
    QSqlDatabase db = server.storage().db();
    runSchema(db, kSchema, "creating the dossier settings");
    // Registers the two tables under the names they are asked for by, with their columns. The list
    // repeats the columns of kSchema and must be kept in step with it.
    registerKnownTables({{QStringLiteral("DOSkoersen"), QStringLiteral("doskoersen"),
                          {QStringLiteral("dossierid"), QStringLiteral("afk"), QStringLiteral("volgnr"), QStringLiteral("van"),
                           QStringLiteral("tot"), QStringLiteral("koers")},
                          QStringLiteral("dossierid")},
                         {QStringLiteral("exportd"), QStringLiteral("exportd"),
                          {QStringLiteral("klantid"), QStringLiteral("volgnr"), QStringLiteral("paramnr"),
                           QStringLiteral("titel"), QStringLiteral("soortparam"), QStringLiteral("soortwaarde"),
                           QStringLiteral("veldnaam"), QStringLiteral("comm"), QStringLiteral("waardestring"),
                           QStringLiteral("waardeinteger"), QStringLiteral("waardefloat"), QStringLiteral("waardedate")},
                          QStringLiteral("klantid")}});
    if (server.options().demo)
        server.storage().writeTransaction([](QSqlDatabase tx) { seedDemo(tx); });
    // The names are those the client calls. Each handler reads its arguments by position, so the
    // order of parameters noted above a handler is part of the agreement with the client.
    server.addHandler(QStringLiteral("D_MU_InsertUpdate"), currencyInsertUpdate);
    server.addHandler(QStringLiteral("D_MU_Delete"), currencyDelete);
    server.addHandler(QStringLiteral("D_KOERS_Insert"), rateInsert);
    server.addHandler(QStringLiteral("D_KOERS_Delete"), rateDelete);
    server.addHandler(QStringLiteral("D_ISGC_Toevoegen"), goodsCodeAdd);
    server.addHandler(QStringLiteral("D_ISGC_Wijzigen"), goodsCodeChange);
    server.addHandler(QStringLiteral("D_ISGC_Verwijderen"), goodsCodeDelete);
    server.addHandler(QStringLiteral("B_PAR_Werkdatum"), workDate);
    server.addHandler(QStringLiteral("D_CopyData"), copyData);
    server.addHandler(QStringLiteral("D_ADR_Import"), importRelations);
    server.addHandler(QStringLiteral("D_Exports_Get"), exportsGet);
    server.addHandler(QStringLiteral("D_Exports_Export"), exportsExport);
    server.addHandler(QStringLiteral("D_BMP_GetAll"), imagesGet);
    server.addHandler(QStringLiteral("D_BMP_Delete"), imageDelete);
}

} // namespace ksb::standin
