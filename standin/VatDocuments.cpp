/*
 * Makes, checks, exports, books and deletes a dossier's VAT documents: returns, settlements,
 * client listings and IC listings, plus the periods that say which duties apply. Jobs create a
 * document with status 0 from the booked documents or, for a settlement, from the return's grids;
 * the handlers then check, change or delete it, and the upload job ends at status 3. periodDays is
 * the shared translation of a year and period number into days. Handlers take the dossier from the
 * session, jobs get it as an argument, and both put it in each statement. installVatDocuments must
 * find btwah, iclh and btwlh in place, since it adds columns to them.
 */
#include "VatDocuments.h"

#include "Answers.h"
#include "Booking.h"
#include "Documents.h"
#include "JobInterface.h"
#include "Sessions.h"
#include "StandinServer.h"
#include "TableRead.h"
#include "VatListings.h"

#include "DateTime.h"
#include "TFDJSONDataSets.h"
#include "KSB500Objects.h"
#include "MemTable.h"
#include "MiscFunctions.h"

#include <QDate>
#include <QSqlDatabase>
#include <QRegularExpression>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <tuple>

#include <QHash>

namespace ksb::standin {

namespace {

using ksb::memtable::FieldType;

// The same thin wrapper as for the returns, with its own label; the values are bound by position.
QSqlQuery run(QSqlDatabase db, const QString &sql, const QVariantList &values = {})
{
    return runBound(db, sql, values, "VAT documents");
}

// The key is the period itself, so a dossier has at most one settlement per year and period, and
// no number of its own is needed. Job 3530 fills a71 and a72; the other amounts start at 0 until
// updateSettlement stores them.
const char *const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS btwaf (dossierid INTEGER NOT NULL, jaar INTEGER NOT NULL, kw INTEGER NOT NULL, "
    "bjnr INTEGER NOT NULL DEFAULT 0, status INTEGER NOT NULL DEFAULT 0, oms TEXT NOT NULL DEFAULT '', bdatum REAL "
    "NOT NULL DEFAULT 0, van REAL NOT NULL DEFAULT 0, tot REAL NOT NULL DEFAULT 0, bbestand TEXT NOT NULL DEFAULT '', "
    "bgebruiker TEXT NOT NULL DEFAULT '', voorlopig TEXT NOT NULL DEFAULT 'N', restit TEXT NOT NULL DEFAULT 'N', "
    "a71 REAL NOT NULL DEFAULT 0, a72 REAL NOT NULL DEFAULT 0, b1 REAL NOT NULL DEFAULT 0, c1 REAL NOT NULL DEFAULT 0, "
    "d1 REAL NOT NULL DEFAULT 0, e1 REAL NOT NULL DEFAULT 0, e2 REAL NOT NULL DEFAULT 0, f1 REAL NOT NULL DEFAULT 0, "
    "f2 REAL NOT NULL DEFAULT 0, g1 REAL NOT NULL DEFAULT 0, g2 REAL NOT NULL DEFAULT 0, opm TEXT NOT NULL DEFAULT '', "
    "PRIMARY KEY (dossierid, jaar, kw))",
};

// Who made a document and whether it is provisional, on the headers of the returns and
// listings; on a return also whether it counts only the definitively booked documents
// ("definitief" J), so its grid detail lists the documents it summed.
void addDocumentColumns(QSqlDatabase db)
{
    for (const char *table : {"btwah", "iclh", "btwlh"}) {
        QSqlQuery info = run(db, QStringLiteral("PRAGMA table_info(%1)").arg(QLatin1String(table)));
        QStringList present;
        while (info.next())
            present << info.value(1).toString().toLower();
        const bool isReturn = qstrcmp(table, "btwah") == 0;
        // Only what is missing is added, so a second start changes nothing. NOT NULL on an added
        // column needs a default that is not null: an empty text for the user, 'N' for the two
        // flags, which existing rows then carry.
        for (const char *col : {"bgebruiker", "voorlopig", "definitief"})
            if (!present.contains(QLatin1String(col)) && (isReturn || qstrcmp(col, "definitief") != 0))
                run(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 TEXT NOT NULL DEFAULT '%3'")
                            .arg(QLatin1String(table), QLatin1String(col),
                                 QLatin1String(qstrcmp(col, "bgebruiker") == 0 ? "" : "N")));
    }
}

double dayValue(const QDate &d)
{
    return ksb::rtl::dateToDateTime(d);
}

// The way back from a stored day number to a calendar date, the counterpart of dayValue.
QDate dayOf(double v)
{
    return ksb::rtl::toQDate(v);
}

// First and last day of a period: a month 1-12 or a quarter 31-34 (13-16 as well).
std::pair<QDate, QDate> periodDays(int jaar, int kw)
{
    // The second numbering of the quarters is moved onto the first: 13 becomes 31 and 16 becomes
    // 34.
    if (kw >= 13 && kw <= 16)
        kw += 18;
    if (kw >= 31 && kw <= 34) {
        // Quarter 33 gives (33 - 31) * 3 + 1 = 7, so it starts on 1 July; three months further
        // less a day is 30 September.
        const QDate from(jaar, (kw - 31) * 3 + 1, 1);
        return {from, from.addMonths(3).addDays(-1)};
    }
    if (kw >= 1 && kw <= 12) {
        const QDate from(jaar, kw, 1);
        // Going a month ahead and a day back finds the last day without a table of month lengths,
        // so February ends on the 28th or 29th as the year asks.
        return {from, from.addMonths(1).addDays(-1)};
    }
    // Any other number gives two invalid dates. Callers test the first with isValid and refuse the
    // period, or leave the row out.
    return {};
}

// ---- duties ----

// B_BTW_Interval_Get(pVan, pTot, out pResult): the duty rows that overlap the range, in
// the order they start.
void readIntervals(Call &c)
{
    ksb::datasnap::TFDJSONDataSets sets;
    if (refuseReadWithoutDossier(c))
        return;
    // Two ranges overlap when each starts no later than the other ends, so a period that only
    // touches the range's first or last day is included. The bounds lose their time of day, as the
    // stored days have none.
    QSqlQuery q = run(c.server.storage().db(),
                      QStringLiteral("SELECT dossierid, volgnr, van, tot, btwa, icl, btwl, fiches FROM cl_dos_btw "
                                     "WHERE dossierid = ? AND tot >= ? AND van <= ? ORDER BY van, volgnr"),
                      {c.session->dossierId, std::floor(c.inDouble(0)), std::floor(c.inDouble(1))});
    sets.Add(QStringLiteral("BTW"),
             tableFrom(q, {{"DOSSIERID", FieldType::Integer, 0}, {"VOLGNR", FieldType::Integer, 0},
                           {"VAN", FieldType::Date, 0}, {"TOT", FieldType::Date, 0}, {"BTWA", FieldType::Integer, 0},
                           {"ICL", FieldType::Integer, 0}, {"BTWL", FieldType::Integer, 0},
                           {"fiches", FieldType::Integer, 0}}));
    answerDataSets(c, sets);
}

// The client sends a dossier number, but it serves only as a check: it must equal the session's,
// and the statements use the session's. On false the call has its answer and the caller just
// returns.
bool ownDossier(Call &c, int dossier)
{
    if (!needsLevel(c, LevelUser))
        return false;
    if (dossier != c.session->dossierId) {
        answerResult(c, failure(QStringLiteral("Geen toegang tot een ander dossier.")));
        return false;
    }
    return true;
}

// Accepts 0 up to and including highest. On a refusal it answers with the value and the field's
// name, so the caller must not answer again.
bool validInterval(Call &c, int value, int highest, const char *what)
{
    if (value >= 0 && value <= highest)
        return true;
    answerResult(c, failure(QStringLiteral("Ongeldige waarde %1 voor %2.").arg(value).arg(QLatin1String(what))));
    return false;
}

// CL_DOS_BTW_Insert(pDossierID, pBTWL, pICL, pBTWA, pFiches, pVan, pTot).
void insertInterval(Call &c)
{
    if (!ownDossier(c, c.inInt(0)))
        return;
    const double van = std::floor(c.inDouble(5)), tot = std::floor(c.inDouble(6));
    // The tests are joined by ||, so the first wrong value stops the rest and the call gets a
    // single answer. ICL and BTWA go up to 2, the other two up to 1.
    if (!validInterval(c, c.inInt(1), 1, "BTWL") || !validInterval(c, c.inInt(2), 2, "ICL")
        || !validInterval(c, c.inInt(3), 2, "BTWA") || !validInterval(c, c.inInt(4), 1, "Fiches"))
        return;
    if (tot < van)
        return answerResult(c, failure(QStringLiteral("De einddatum ligt voor de begindatum.")));
    QSqlDatabase db = c.server.storage().db();
    // A new period follows the ones there are: the one it starts in ends the day before.
    QSqlQuery later = run(db, QStringLiteral("SELECT 1 FROM cl_dos_btw WHERE dossierid = ? AND van >= ?"),
                          {c.session->dossierId, van});
    // Periods can only be added at the end. This refusal also protects the next step: each
    // remaining period starts before van, so ending it on van - 1 cannot put its end before its
    // start.
    if (later.next())
        return answerResult(c, failure(QStringLiteral("Er bestaat al een periode die op of na deze datum begint.")));
    // With a period of 1 January to 31 December and a new one from 1 July, the first now ends on
    // 30 June. Periods that ended earlier are left as they are.
    run(db, QStringLiteral("UPDATE cl_dos_btw SET tot = ? WHERE dossierid = ? AND tot >= ?"),
        {van - 1, c.session->dossierId, van});
    QSqlQuery next = run(db, QStringLiteral("SELECT COALESCE(MAX(volgnr), 0) + 1 FROM cl_dos_btw WHERE dossierid = ?"),
                         {c.session->dossierId});
    next.next();
    const int volgnr = next.value(0).toInt();
    // The call passes BTWL, ICL, BTWA, while the table has btwa, icl, btwl; that is why the inputs
    // are taken as 3, 2, 1 and then 4.
    run(db, QStringLiteral("INSERT INTO cl_dos_btw (dossierid, volgnr, van, tot, btwa, icl, btwl, fiches) VALUES "
                           "(?, ?, ?, ?, ?, ?, ?, ?)"),
        {c.session->dossierId, volgnr, van, tot, c.inInt(3), c.inInt(2), c.inInt(1), c.inInt(4)});
    auto r = okResult();
    // The client gets the new period's number here, which it needs to delete the period later.
    r->xGood = volgnr;
    answerResult(c, std::move(r));
}

// CL_DOS_BTW_Delete(pDossierID, pVolgNr).
void deleteInterval(Call &c)
{
    if (!ownDossier(c, c.inInt(0)))
        return;
    // Only the named row goes. The period before it keeps the end date that insertInterval gave
    // it, so the days of the deleted one are then covered by no period.
    QSqlQuery q = run(c.server.storage().db(), QStringLiteral("DELETE FROM cl_dos_btw WHERE dossierid = ? AND volgnr = ?"),
                      {c.session->dossierId, c.inInt(1)});
    answerResult(c, q.numRowsAffected() > 0 ? okResult() : failure(QStringLiteral("De periode bestaat niet.")));
}

// ---- the documents of a range ----

// B_BTW_GetAll(pVan, pTot): the four lists of the documents whose period starts in the
// range.
void readDocuments(Call &c)
{
    ksb::datasnap::TFDJSONDataSets sets;
    // Without a dossier the client still receives a set of tables, only an empty one.
    if (!needsDossier(c)) {
        c.setDataSets(c.resultOrdinal(), sets);
        return;
    }
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId;
    const QDate van = dayOf(c.inDouble(0)), tot = dayOf(c.inDouble(1));
    // What counts is the first day of the period, not its end: with a range from 1 February to 31
    // March, the first quarter is left out because it starts on 1 January, while February and
    // March are in. A period number that periodDays does not know is never in range.
    const auto inRange = [&](int jaar, int kw) {
        const QDate from = periodDays(jaar, kw).first;
        return from.isValid() && from >= van && from <= tot;
    };
    // Filters after the query, because the start of a period follows from periodDays and is no
    // column of its own in every table. byPeriod false compares the year alone, for a table
    // without a period number.
    const auto filtered = [&](QSqlQuery &q, std::initializer_list<OutColumn> cols, bool byPeriod) {
        auto t = tableFrom(q, cols);
        t->First();
        while (!t->Eof()) {
            const int jaar = t->FieldByName(QStringLiteral("jaar")).AsInteger();
            const bool keep = byPeriod ? inRange(jaar, t->FieldByName(QStringLiteral("kw")).AsInteger())
                                       : jaar >= van.year() && jaar <= tot.year();
            // Deleting a row brings the next one under the cursor, so the loop steps on only for a
            // row it keeps; stepping in both cases would skip the row after each deleted one.
            if (keep)
                t->Next();
            else
                t->Delete();
        }
        return t;
    };
    {
        // The flags are stored as 0 and 1 and leave as N and J. isnihil is worked out from the
        // grids: '71' when the return has no grid with an amount other than 0, else empty. It is
        // therefore separate from nihil, the flag set by the user.
        QSqlQuery q = run(db,
                          QStringLiteral("SELECT h.jaar, h.kw, h.volgnr, h.status, h.bgebruiker, h.bbestand, h.voorlopig, "
                                         "h.opm, h.comment, CASE h.payment WHEN 1 THEN 'J' ELSE 'N' END AS payment, CASE "
                                         "h.restit WHEN 1 THEN 'J' ELSE 'N' END AS restit, CASE h.nihil WHEN 1 THEN 'J' "
                                         "ELSE 'N' END AS nihil, "
                                         "CASE WHEN EXISTS (SELECT 1 FROM btwad d WHERE d.dossierid = h.dossierid AND "
                                         "d.volgnr = h.volgnr AND d.bbasis <> 0) THEN '' ELSE '71' END AS isnihil FROM btwah h "
                                         "WHERE h.dossierid = ? ORDER BY h.jaar, h.kw, h.volgnr"),
                          {dossier});
        sets.Add(QStringLiteral("BTWA"),
                 filtered(q,
                          {{"jaar", FieldType::Integer, 0}, {"kw", FieldType::Integer, 0},
                           {"volgnr", FieldType::Integer, 0}, {"status", FieldType::Integer, 0},
                           {"BGebruiker", FieldType::String, 30}, {"BBestand", FieldType::String, 255},
                           {"voorlopig", FieldType::String, 1}, {"opm", FieldType::String, 0},
                           {"comment", FieldType::String, 0}, {"payment", FieldType::String, 1},
                           {"restit", FieldType::String, 1}, {"nihil", FieldType::String, 1},
                           {"isnihil", FieldType::String, 2}},
                          true));
    }
    {
        // A settlement has no number and no comment column, so its list is shorter and is
        // recognised by year and period.
        QSqlQuery q = run(db, QStringLiteral("SELECT jaar, kw, status, bgebruiker, bbestand, voorlopig, opm FROM btwaf "
                                             "WHERE dossierid = ? ORDER BY jaar, kw"),
                          {dossier});
        sets.Add(QStringLiteral("BTWAF"),
                 filtered(q,
                          {{"jaar", FieldType::Integer, 0}, {"kw", FieldType::Integer, 0},
                           {"status", FieldType::Integer, 0}, {"BGebruiker", FieldType::String, 30},
                           {"BBestand", FieldType::String, 255}, {"voorlopig", FieldType::String, 1},
                           {"opm", FieldType::String, 0}},
                          true));
    }
    {
        // BBASIS: the listing's amounts; nothing to declare gives 0.
        QSqlQuery q = run(db,
                          QStringLiteral("SELECT h.jaar, h.kw, h.volgnr, h.status, h.bgebruiker, h.bestand AS bbestand, "
                                         "h.voorlopig, h.opm, h.comment, (SELECT COALESCE(SUM(ABS(d.bedrag)), 0) FROM "
                                         "icld d WHERE d.dossierid = h.dossierid AND d.volgnr = h.volgnr) AS bbasis "
                                         "FROM iclh h WHERE "
                                         "h.dossierid = ? ORDER BY h.jaar, h.kw, h.volgnr"),
                          {dossier});
        sets.Add(QStringLiteral("ICL"),
                 filtered(q,
                          {{"jaar", FieldType::Integer, 0}, {"kw", FieldType::Integer, 0},
                           {"volgnr", FieldType::Integer, 0}, {"status", FieldType::Integer, 0},
                           {"BGebruiker", FieldType::String, 30}, {"BBestand", FieldType::String, 255},
                           {"voorlopig", FieldType::String, 1}, {"opm", FieldType::String, 0},
                           {"comment", FieldType::String, 0}, {"BBASIS", FieldType::Currency, 0}},
                          true));
    }
    {
        // A client listing covers a whole year and is told apart by kl, 'K' or 'L'. It has no kw,
        // hence the filter on the year: a range from November to January takes the listings of
        // both years.
        QSqlQuery q = run(db, QStringLiteral("SELECT jaar, kl, status, bgebruiker, bestand AS bbestand, voorlopig, opm, "
                                             "comment FROM btwlh WHERE dossierid = ? ORDER BY jaar, kl"),
                          {dossier});
        sets.Add(QStringLiteral("BTWL"),
                 filtered(q,
                          {{"jaar", FieldType::Integer, 0}, {"kl", FieldType::String, 1},
                           {"status", FieldType::Integer, 0}, {"BGebruiker", FieldType::String, 30},
                           {"BBestand", FieldType::String, 255}, {"voorlopig", FieldType::String, 1},
                           {"opm", FieldType::String, 0}, {"comment", FieldType::String, 0}},
                          false));
    }
    c.setDataSets(c.resultOrdinal(), sets);
}

// ---- returns ----

struct ReturnRow {
    bool found = false;
    int status = 0;
    bool provisional = false;
};

// Reads without any rights check and without answering, so that checkReturn can use it for a
// caller who may only read, and writableReturn for a write.
ReturnRow returnOf(Call &c, int volgnr)
{
    QSqlQuery q = run(c.server.storage().db(),
                      QStringLiteral("SELECT status, voorlopig FROM btwah WHERE dossierid = ? AND volgnr = ?"),
                      {c.session->dossierId, volgnr});
    if (!q.next())
        return {};
    return {true, q.value(0).toInt(), q.value(1).toString() == QLatin1String("J")};
}

// The return a write works on after the rights check, or found = false with the call
// answered.
ReturnRow writableReturn(Call &c, int volgnr)
{
    // An empty row means found = false, the same signal as for a missing return, so handlers need
    // one test for both.
    if (!needsLevel(c, LevelUser))
        return {};
    ReturnRow r = returnOf(c, volgnr);
    if (!r.found)
        answerResult(c, failure(QStringLiteral("BTW-Aangifte %1 bestaat niet.").arg(volgnr)));
    return r;
}

// B_BTWA_Update(pVolgnr, pStatus, pFileName).
void updateReturnStatus(Call &c)
{
    const int volgnr = c.inInt(0), status = c.inInt(1);
    const QString file = c.inString(2).trimmed();
    const ReturnRow r = writableReturn(c, volgnr);
    if (!r.found)
        return;
    // The rules below fill in a reason or leave it empty, and one answer follows. That keeps the
    // update in a single place, reached only when no rule objects.
    QString refusal;
    // Moving between made and checked is free as long as the return has not been exported; from 2
    // on there is no way back through this call.
    if (status == 0 || status == 1) {
        if (r.status > 1)
            refusal = QStringLiteral("De BTW-Aangifte is reeds geëxporteerd en kan niet meer gewijzigd worden.");
    } else if (status == 2) {
        // The order decides which message the user sees: first the missing file name, then a
        // provisional return, then one that was not checked. A return with status 2 passes again,
        // which records a newer file.
        if (file.isEmpty())
            refusal = QStringLiteral("Zonder bestandsnaam kan de BTW-Aangifte niet als geëxporteerd gemerkt worden.");
        else if (r.provisional)
            refusal = QStringLiteral("Een voorlopige aangifte kan je niet opslaan als XML bestand");
        else if (r.status < 1)
            refusal = QStringLiteral("De BTW-Aangifte is nog niet gecontroleerd.");
    } else if (status == 3) {
        // Status 3 is set by uploadDocument alone, so that it cannot be claimed by a plain status
        // change.
        refusal = QStringLiteral("Een BTW-Aangifte wordt enkel door het uploaden als verzonden gemerkt.");
    } else {
        refusal = QStringLiteral("Ongeldige status %1.").arg(status);
    }
    if (!refusal.isEmpty())
        return answerResult(c, failure(refusal));
    if (status == 2 && r.status == 3) // a sent return keeps its status; the new file is recorded
        run(c.server.storage().db(), QStringLiteral("UPDATE btwah SET bbestand = ? WHERE dossierid = ? AND volgnr = ?"),
            {file, c.session->dossierId, volgnr});
    else
        run(c.server.storage().db(),
            QStringLiteral("UPDATE btwah SET status = ?, bbestand = CASE WHEN ? = 2 THEN ? ELSE bbestand END, "
                           "bgebruiker = ? WHERE dossierid = ? AND volgnr = ?"),
            {status, status, file, c.session->login, c.session->dossierId, volgnr});
    answerResult(c, okResult());
}

// B_BTWA_Controle(pVolgnr): the checks of the return's grids; the counts of critical
// errors, errors and warnings, their codes one a line in Par1, Par2 and Par3.
void checkReturn(Call &c)
{
    // A dossier is enough to ask for the check; no user's level is demanded at this point. The
    // handler still runs under the write lock, as it passes its outcome to approveWhenPassed.
    if (!needsDossier(c))
        return;
    const int volgnr = c.inInt(0);
    if (!returnOf(c, volgnr).found)
        return answerResult(c, failure(QStringLiteral("BTW-Aangifte %1 bestaat niet.").arg(volgnr)));
    auto btwa = ksb::datasnap::makeRecord<TBTWaangifte>();
    QSqlQuery q = run(c.server.storage().db(), QStringLiteral("SELECT rooster, bbasis FROM btwad WHERE dossierid = ? AND "
                                                              "volgnr = ?"),
                      {c.session->dossierId, volgnr});
    // All grids have to be in the record before the totals are derived from them and the check
    // runs on the result.
    while (q.next())
        btwa->Add(q.value(0).toString(), q.value(1).toDouble());
    // The totals are checked against the grids as the return shows them.
    btwa->LeidTotalenAf();
    // The difference the dossier allows between the VAT of the sales and grid 54
    // (bookkeeping parameter row 21).
    QSqlQuery allowed = run(c.server.storage().db(),
                            QStringLiteral("SELECT getal2 FROM ksbpm1 WHERE dossierid = ? AND nr = 21"),
                            {c.session->dossierId});
    // A dossier without parameter row 21 allows no difference at all.
    btwa->ControleV1(true, allowed.next() ? allowed.value(0).toDouble() : 0.0, 2);
    auto r = okResult();
    // The counts and the texts come from the same lists, so the number of lines in Par1, Par2 and
    // Par3 matches the three counts.
    r->xCrErr = btwa->CrErrors.size();
    r->xErr = btwa->Errors.size();
    r->xWarn = btwa->Warnings.size();
    r->Par1 = btwa->CrErrors.join(QLatin1Char('\n'));
    r->Par2 = btwa->Errors.join(QLatin1Char('\n'));
    r->Par3 = btwa->Warnings.join(QLatin1Char('\n'));
    // Warnings do not stand in the way; only critical errors and errors do. The condition names
    // the return by its number.
    approveWhenPassed(c, r->xCrErr == 0 && r->xErr == 0, "btwah", "volgnr = ?", {volgnr});
    answerResult(c, std::move(r));
}

// B_BTWA_MaakNIHIL(pVolgnr): a made return loses its grid amounts.
void makeNilReturn(Call &c)
{
    const int volgnr = c.inInt(0);
    const ReturnRow r = writableReturn(c, volgnr);
    if (!r.found)
        return;
    // Stricter than the other writes: a checked return is refused too, and has to be put back to 0
    // first.
    if (r.status != 0)
        return answerResult(c, failure(QStringLiteral("Enkel een opgemaakte BTW-Aangifte kan NIHIL gemaakt worden.")));
    QSqlDatabase db = c.server.storage().db();
    // All grids go, including those set by hand and grid 91. From then on readDocuments gives '71'
    // as isnihil for this return.
    run(db, QStringLiteral("DELETE FROM btwad WHERE dossierid = ? AND volgnr = ?"), {c.session->dossierId, volgnr});
    run(db, QStringLiteral("UPDATE btwah SET bgebruiker = ? WHERE dossierid = ? AND volgnr = ?"),
        {c.session->login, c.session->dossierId, volgnr});
    answerResult(c, okResult());
}

// B_BTWA_Delete(pVolgnr).
void deleteReturn(Call &c)
{
    const int volgnr = c.inInt(0);
    if (!writableReturn(c, volgnr).found)
        return;
    QSqlDatabase db = c.server.storage().db();
    // No foreign keys tie these tables together, so each one has to be named; a table left out
    // would keep rows that a later return with the same number would take over.
    for (const char *table : {"btwad", "btwawv", "btwah"})
        run(db, QStringLiteral("DELETE FROM %1 WHERE dossierid = ? AND volgnr = ?").arg(QLatin1String(table)),
            {c.session->dossierId, volgnr});
    answerResult(c, okResult());
}

// B_BTWA_BTWCentralisatie(pVolgnr, pDagb, pComm, pDatum, pBoekDef): books the VAT of an
// exported or sent return in a miscellaneous journal of the open fiscal year holding the
// date: the VAT due (grids 54-57, 61, 63) debited from 451000, the deductible VAT (59, 62,
// 64) credited to 411000, the balance on the VAT current account 451200. Provisional
// unless asked definitive; DPar1 1 when it was booked definitively.
void bookCentralisation(Call &c)
{
    const int volgnr = c.inInt(0);
    const QString dagb = c.inString(1).trimmed();
    const QString comm = c.inString(2);
    const double datum = std::floor(c.inDouble(3));
    const bool definitive = c.inBool(4);
    const ReturnRow r = writableReturn(c, volgnr);
    if (!r.found)
        return;
    if (r.status < 2)
        return answerResult(c, failure(QStringLiteral("Enkel een geëxporteerde of verzonden BTW-Aangifte kan "
                                                      "gecentraliseerd worden.")));
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId;
    // The fiscal year follows from the booking date and not from the return, because the VAT of
    // December may well be booked in January. If several open years hold the date, the lowest
    // number is taken.
    QSqlQuery year = run(db, QStringLiteral("SELECT nr FROM boekjaren WHERE dossierid = ? AND van <= ? AND tot >= ? "
                                            "AND afgesloten <> 'J' ORDER BY nr LIMIT 1"),
                         {dossier, datum, datum});
    if (!year.next())
        return answerResult(c, failure(QStringLiteral("De boekingsdatum ligt niet in een open boekjaar.")));
    const int bjnr = year.value(0).toInt();
    // The journal must exist in that same year and be of kind 'D'; the same code in another year
    // does not count.
    QSqlQuery journal = run(db, QStringLiteral("SELECT 1 FROM dagboeken WHERE dossierid = ? AND bjnr = ? AND dagb = ? "
                                               "AND soortdoc = 'D'"),
                            {dossier, bjnr, dagb});
    if (!journal.next())
        return answerResult(c, failure(QStringLiteral("Dagboek %1 is geen diverse dagboek van dit boekjaar.").arg(dagb)));
    // Adds up the named grids of the return, in cents. Missing grids count as 0. The grid list is
    // pasted into the SQL, so it must remain a fixed text from the code.
    const auto sum = [&](const char *grids) {
        QSqlQuery q = run(db, QStringLiteral("SELECT COALESCE(SUM(bbasis), 0) FROM btwad WHERE dossierid = ? AND volgnr = "
                                             "? AND rooster IN (%1)")
                                  .arg(QLatin1String(grids)),
                          {dossier, volgnr});
        q.next();
        return std::round(q.value(0).toDouble() * 100) / 100;
    };
    const double due = sum("'54', '55', '56', '57', '61', '63'");
    const double deductible = sum("'59', '62', '64'");
    // With 1000 due and 400 deductible the balance is 600: debit 1000 on 451000, credit 400 on
    // 411000 and credit 600 on 451200. With 400 due and 700 deductible it is -300, and 451200 is
    // debited for 300. The three signed amounts always add up to 0.
    const double balance = std::round((due - deductible) * 100) / 100;
    QList<std::pair<QString, double>> lines; // account, debit (+) or credit (-)
    // Lines of 0 are left out. When due and deductible are equal, the balance line falls away and
    // the other two still match.
    if (due != 0)
        lines.append({QStringLiteral("451000"), due});
    if (deductible != 0)
        lines.append({QStringLiteral("411000"), -deductible});
    if (balance != 0)
        lines.append({QStringLiteral("451200"), -balance});
    // Happens when both sums are 0, for instance after the return was made nil.
    if (lines.isEmpty())
        return answerResult(c, failure(QStringLiteral("De BTW-Aangifte heeft geen BTW om te centraliseren.")));
    // Documents are numbered per fiscal year and journal. The write lock of the handler keeps
    // another booking from taking the same number between this query and the insert.
    QSqlQuery next = run(db, QStringLiteral("SELECT COALESCE(MAX(volgnr), 0) + 1 FROM doc_headers WHERE dossierid = ? AND "
                                            "bjnr = ? AND soortdoc = 'D' AND dagb = ?"),
                         {dossier, bjnr, dagb});
    next.next();
    const int docnr = next.value(0).toInt();
    // The first line of the comment that is not empty becomes the text of the entry lines, cut to
    // 40 characters below. An empty comment gives an empty text, because value(0) does not fail on
    // an empty list.
    const QString oms = comm.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts).value(0).trimmed();
    BookingDocument entry;
    entry.key = {bjnr, QStringLiteral("D"), dagb, docnr};
    // 2 is a definitive booking and 1 a provisional one, the same scale by which
    // documentGridTotals picks definitive documents.
    entry.status = definitive ? 2 : 1;
    entry.doc = QString::number(docnr);
    entry.bdatum = datum;
    entry.comm = comm;
    // The sign chooses the side and the amount itself is stored positive: -400 becomes a credit of
    // 400.
    for (const auto &[brs, amount] : lines) {
        EntryLine l;
        l.brs = brs;
        l.oms = oms.left(40);
        (amount > 0 ? l.db : l.cr) = std::abs(amount);
        entry.lines.push_back(l);
    }
    // An empty text means booked; anything else is the reason for the refusal and goes to the user
    // as it is.
    const QString refused = bookDocument(db, dossier, entry);
    if (!refused.isEmpty())
        return answerResult(c, failure(refused));
    auto ok = okResult();
    ok->xGood = docnr;
    ok->DPar1 = definitive ? 1 : 0;
    answerResult(c, std::move(ok));
}

// B_BTWL_Controle(pJaar, pKL): the listing's lines that share a VAT number are errors
// (named in Par1), the lines whose Belgian number fails its check are counted in
// xRowsAffected; a listing without lines is a warning.
void checkClientListing(Call &c)
{
    if (!needsDossier(c))
        return;
    QSqlDatabase db = c.server.storage().db();
    // Year and kl are trimmed and bound once, and the same list serves the header and both queries
    // on the lines.
    const QVariantList key{c.session->dossierId, c.inInt(0), c.inString(1).trimmed()};
    QSqlQuery header = run(db, QStringLiteral("SELECT 1 FROM btwlh WHERE dossierid = ? AND jaar = ? AND kl = ?"), key);
    if (!header.next())
        return answerResult(c, failure(QStringLiteral("De BTW-Listing bestaat niet.")));
    auto r = okResult();
    QStringList duplicates;
    // Finds numbers that are written exactly the same on more than one line. Each number gives one
    // message, however many lines carry it.
    QSqlQuery dups = run(db, QStringLiteral("SELECT btwnr FROM btwld WHERE dossierid = ? AND jaar = ? AND kl = ? GROUP BY "
                                            "btwnr HAVING COUNT(*) > 1 ORDER BY btwnr"),
                         key);
    while (dups.next())
        duplicates << QStringLiteral("Dubbel BTW-Nr : ") + dups.value(0).toString();
    dups.finish();
    // A number written twice in different forms is one number too; the declarant's own
    // number is no customer or supplier of its listing.
    const QString own = beVatDigits(declarantVatNumber(db, c.session->dossierId));
    // Collects, per row of digits, every spelling found on the lines, repeated spellings included.
    QHash<QString, QStringList> byDigits;
    int lines = 0;
    QSqlQuery numbers = run(db, QStringLiteral("SELECT btwnr, klnr FROM btwld WHERE dossierid = ? AND jaar = ? AND kl = ? "
                                               "ORDER BY btwnr"),
                            key);
    QStringList ownLines;
    while (numbers.next()) {
        ++lines;
        const QString btwnr = numbers.value(0).toString().trimmed();
        // Counted apart from the errors, but approval below requires this count to be 0 as well.
        if (!CheckBEVatNumber(btwnr, 0))
            ++r->xRowsAffected;
        const QString digits = beVatDigits(btwnr);
        // A number without digits cannot be compared and would otherwise be lumped together with
        // all others like it.
        if (digits.isEmpty())
            continue;
        byDigits[digits] << btwnr;
        if (!own.isEmpty() && digits == own)
            ownLines << QStringLiteral("Eigen BTW-Nr : %1 (%2)").arg(btwnr, numbers.value(1).toString().trimmed());
    }
    for (auto it = byDigits.cbegin(); it != byDigits.cend(); ++it) {
        QStringList forms = it.value();
        forms.removeDuplicates();
        // Two lines with the same spelling leave one form and were already reported by the query
        // above; the second test keeps them from being named twice. Only different spellings of
        // the same digits are added here.
        if (it.value().size() > 1 && forms.size() > 1)
            duplicates << QStringLiteral("Dubbel BTW-Nr : ") + forms.join(QStringLiteral(" / "));
    }
    // The declarant's own number is an error like the duplicates and counts in xErr with them.
    duplicates += ownLines;
    // Counts messages, not lines: a number that stands on three lines adds one.
    r->xErr = duplicates.size();
    r->Par1 = duplicates.join(QLatin1Char('\n'));
    if (lines == 0) {
        // A warning only, so an empty listing can still be approved.
        r->xWarn = 1;
        r->Par3 = QStringLiteral("De BTW-Listing bevat geen lijnen.");
    }
    approveWhenPassed(c, r->xCrErr == 0 && r->xErr == 0 && r->xRowsAffected == 0, "btwlh", "jaar = ? AND kl = ?",
                      {key.at(1), key.at(2)});
    answerResult(c, std::move(r));
}

// B_BTWL_Delete(pJaar, pKL).
void deleteClientListing(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    QSqlDatabase db = c.server.storage().db();
    const QVariantList key{c.session->dossierId, c.inInt(0), c.inString(1).trimmed()};
    // The header is deleted first because its row count tells whether the listing exists; the
    // lines follow only then.
    QSqlQuery q = run(db, QStringLiteral("DELETE FROM btwlh WHERE dossierid = ? AND jaar = ? AND kl = ?"), key);
    if (q.numRowsAffected() <= 0)
        return answerResult(c, failure(QStringLiteral("De BTW-Listing bestaat niet.")));
    run(db, QStringLiteral("DELETE FROM btwld WHERE dossierid = ? AND jaar = ? AND kl = ?"), key);
    answerResult(c, okResult());
}

// B_ICLH_Delete(pVolgnr).
void deleteIcListing(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    QSqlDatabase db = c.server.storage().db();
    const QVariantList key{c.session->dossierId, c.inInt(0)};
    // Same order as for the client listing: the header proves that the number exists in this
    // dossier, after which its lines can go.
    QSqlQuery q = run(db, QStringLiteral("DELETE FROM iclh WHERE dossierid = ? AND volgnr = ?"), key);
    if (q.numRowsAffected() <= 0)
        return answerResult(c, failure(QStringLiteral("IC-Listing %1 bestaat niet.").arg(c.inInt(0))));
    run(db, QStringLiteral("DELETE FROM icld WHERE dossierid = ? AND volgnr = ?"), key);
    answerResult(c, okResult());
}

// ---- settlements ----

const char *const kSettlementColumns =
    "jaar, kw, status, bdatum, van, tot, bbestand, bgebruiker, voorlopig, restit, a71, a72, b1, c1, d1, e1, e2, f1, f2, "
    "g1, g2, opm";

// B_BTWAF_Get2(pJaar, pKW): the period's settlement; Jaar 0 when there is none.
void readSettlement(Call &c)
{
    // A call without a session or dossier is not refused but gets an empty record, the same as for
    // a period without a settlement.
    auto a = c.session && c.session->dossierId > 0
                 ? settlementOf(c.server.storage().db(), c.session->dossierId, c.inInt(0), c.inInt(1))
                 : ksb::datasnap::makeRecord<TBTWAfrekening>();
    c.setRecord(c.resultOrdinal(), *a);
}

// B_BTWAF_Update(pAfr): stores an existing settlement's amounts, status and remark.
void updateSettlement(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    // a points into this record, so the record has to stay alive until the update has been bound.
    auto record = c.inRecord(0);
    const auto *a = dynamic_cast<const TBTWAfrekening *>(record.get());
    if (!a)
        return answerResult(c, failure(QStringLiteral("Geen afrekening ontvangen.")));
    if (a->Status < 0 || a->Status > 3)
        return answerResult(c, failure(QStringLiteral("Ongeldige status %1.").arg(a->Status)));
    QSqlQuery q = run(c.server.storage().db(),
                      QStringLiteral("UPDATE btwaf SET status = ?, restit = ?, a71 = ?, a72 = ?, b1 = ?, c1 = ?, d1 = ?, "
                                     "e1 = ?, e2 = ?, f1 = ?, f2 = ?, g1 = ?, g2 = ?, opm = ?, bgebruiker = ? WHERE "
                                     "dossierid = ? AND jaar = ? AND kw = ?"),
                      {a->Status, a->Restit == QLatin1String("J") ? QStringLiteral("J") : QStringLiteral("N"), a->A71,
                       a->A72, a->B1, a->C1, a->D1, a->E1, a->E2, a->F1, a->F2, a->G1, a->G2, a->Opm, c.session->login,
                       c.session->dossierId, a->Jaar, a->Kw});
    // This call never creates a settlement; no matching row means there is none, and only job 3530
    // makes one.
    answerResult(c, q.numRowsAffected() > 0 ? okResult() : failure(QStringLiteral("De BTW-Afrekening bestaat niet.")));
}

// B_BTWAF_Verwijderen(pJaar, pKW).
void deleteSettlement(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    QSqlQuery q = run(c.server.storage().db(), QStringLiteral("DELETE FROM btwaf WHERE dossierid = ? AND jaar = ? AND kw = ?"),
                      {c.session->dossierId, c.inInt(0), c.inInt(1)});
    answerResult(c, q.numRowsAffected() > 0 ? okResult() : failure(QStringLiteral("De BTW-Afrekening bestaat niet.")));
}

// ---- jobs ----

// Job 3500: a new return of the period with the grid totals of its documents (only the
// definitively booked ones for Status 2). A return that is already there is refused.
std::unique_ptr<TResult> makeReturn(QSqlDatabase db, int dossier, const QString &, const TRPars &pars)
{
    // Jobs receive a general parameter object, and the cast checks that it is the kind this job
    // expects. Null ends the job before anything is written.
    const auto *p = dynamic_cast<const TBTWAangifteNieuw *>(&pars);
    if (!p)
        return failure(QStringLiteral("FOUT : Geen parameters voor de BTW-Aangifte."));
    const auto [from, to] = periodDays(p->Jaar, p->Kw);
    // An invalid first day is how periodDays reports a number it does not know.
    if (!from.isValid())
        return failure(QStringLiteral("Ongeldige Periode"));
    QSqlQuery exists = run(db, QStringLiteral("SELECT 1 FROM btwah WHERE dossierid = ? AND jaar = ? AND kw = ?"),
                           {dossier, p->Jaar, p->Kw});
    if (exists.next())
        return failure(QStringLiteral("Er bestaat al een BTW-Aangifte voor deze periode."));
    QSqlQuery next = run(db, QStringLiteral("SELECT COALESCE(MAX(volgnr), 0) + 1 FROM btwah WHERE dossierid = ?"), {dossier});
    next.next();
    const int volgnr = next.value(0).toInt();
    const QString name = pars.RNaam.trimmed();
    run(db, QStringLiteral("INSERT INTO btwah (dossierid, volgnr, bjnr, jaar, kw, status, oms, van, tot, voorlopig, "
                           "definitief) VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?)"),
        {dossier, volgnr, p->Bj, p->Jaar, p->Kw, name, dayValue(from), dayValue(to),
         p->Voorlopig ? QStringLiteral("J") : QStringLiteral("N"),
         p->Status == 2 ? QStringLiteral("J") : QStringLiteral("N")});
    // The header is stored first and the grids follow. The definitive choice passed here is the
    // same one stored in definitief, so that gridDetailRows later lists the very documents that
    // were summed.
    fillReturnGrids(db, dossier, volgnr, dayValue(from), dayValue(to), p->Status == 2);
    // The advance comes from the job's parameters and not from bookings, so it is put in after the
    // grids were filled. In other periods an advance that was given is ignored.
    if (p->Voorschot != 0 && (p->Kw == 12 || p->Kw == 34))
        run(db, QStringLiteral("INSERT OR REPLACE INTO btwad (dossierid, volgnr, rooster, bbasis, manmod) VALUES "
                               "(?, ?, '91', ?, 'N')"),
            {dossier, volgnr, p->Voorschot});
    // The number of the new return goes back to whoever started the job.
    auto r = okResult();
    r->xGood = volgnr;
    return r;
}

// Job 3510: a new IC listing of the period with its EU customers (not Belgian, with a
// VAT number) and what their sales documents of the period came to in the dossier's
// currency, credit notes subtracted (only the definitively booked ones for Status 2).
std::unique_ptr<TResult> makeIcListing(QSqlDatabase db, int dossier, const QString &user, const TRPars &pars)
{
    const auto *p = dynamic_cast<const TICListingNieuw *>(&pars);
    if (!p)
        return failure(QStringLiteral("FOUT : Geen parameters voor de IC-Listing."));
    // The structured binding gives the first and last day, which below bound the sales documents
    // by booking date.
    const auto [from, to] = periodDays(p->Jaar, p->Kw);
    if (!from.isValid())
        return failure(QStringLiteral("Ongeldige Periode"));
    QSqlQuery exists = run(db, QStringLiteral("SELECT 1 FROM iclh WHERE dossierid = ? AND jaar = ? AND kw = ?"),
                           {dossier, p->Jaar, p->Kw});
    if (exists.next())
        return failure(QStringLiteral("Er bestaat al een IC-Listing voor deze periode."));
    QSqlQuery next = run(db, QStringLiteral("SELECT COALESCE(MAX(volgnr), 0) + 1 FROM iclh WHERE dossierid = ?"), {dossier});
    next.next();
    const int volgnr = next.value(0).toInt();
    // The header is stored even if no line follows, so a period without such sales gives an empty
    // listing instead of an error.
    run(db, QStringLiteral("INSERT INTO iclh (dossierid, volgnr, jaar, kw, status, oms, bgebruiker, voorlopig) VALUES "
                           "(?, ?, ?, ?, 0, ?, ?, ?)"),
        {dossier, volgnr, p->Jaar, p->Kw, p->Titel.trimmed(), user, p->Voorlopig ? QStringLiteral("J") : QStringLiteral("N")});
    // Per customer number and listing code: the supplies of goods (grid 46) and services
    // (44) of the period's sales, their credit notes (48) subtracted. The code is the one
    // set by hand on a line, else the proposal's, else what the grid says.
    QSqlQuery customers = run(
        db, QStringLiteral("SELECT a.klnr, a.naam1, a.btwnr, COALESCE((SELECT i.iclcode FROM doc_icl i WHERE "
                           "i.dossierid = h.dossierid AND i.bjnr = h.bjnr AND i.soortdoc = h.soortdoc AND i.dagb = "
                           "h.dagb AND i.volgnr = h.volgnr LIMIT 1), (SELECT NULLIF(p.iclcode, '') FROM doc_d1 d JOIN "
                           "bjbvrst p ON p.dossierid = d.dossierid AND p.bjnr = d.bjnr AND p.soortdoc = d.soortdoc AND "
                           "p.fc = h.fc AND p.bvrst = d.bvrst WHERE d.dossierid = h.dossierid AND d.bjnr = h.bjnr AND "
                           "d.soortdoc = h.soortdoc AND d.dagb = h.dagb AND d.volgnr = h.volgnr LIMIT 1), CASE WHEN "
                           "SUM(g.rooster = '44') > 0 THEN 'S' ELSE 'L' END) AS code, ROUND(SUM(CASE WHEN g.rooster IN "
                           "('44', '46') THEN g.bbasis WHEN g.rooster = '48' THEN -g.bbasis ELSE 0 END), 2) AS bedrag "
                           "FROM doc_grids g JOIN doc_headers h ON h.dossierid = g.dossierid AND h.bjnr = g.bjnr AND "
                           "h.soortdoc = g.soortdoc AND h.dagb = g.dagb AND h.volgnr = g.volgnr JOIN dosadr a ON "
                           "a.dossierid = h.dossierid AND a.kl = 'K' AND a.klnr = h.klnr WHERE g.dossierid = ? AND "
                           "h.soortdoc = 'V' AND g.rooster IN ('44', '46', '48') AND h.bdatum BETWEEN ? AND ? AND "
                           "(? <> 2 OR h.status >= 2) GROUP BY h.bjnr, h.soortdoc, h.dagb, h.volgnr"),
        {dossier, dayValue(from), dayValue(to), p->Status});
    struct Line {
        QString klnr, naam, btwnr, code;
        double bedrag = 0;
    };
    std::vector<Line> lines;
    while (customers.next()) {
        const QString klnr = customers.value(0).toString(), code = customers.value(3).toString().trimmed();
        // The documents are brought together per customer and code, so one customer can have two
        // lines, for example 'L' and 'S'. Name and VAT number come from the first document met.
        auto at = std::find_if(lines.begin(), lines.end(),
                               [&](const Line &l) { return l.klnr == klnr && l.code == code; });
        if (at == lines.end())
            lines.push_back({klnr, customers.value(1).toString(), customers.value(2).toString().trimmed(), code,
                             customers.value(4).toDouble()});
        else
            at->bedrag += customers.value(4).toDouble();
    }
    // Ordered by customer number as text, so "10" comes before "9", and then by code; the line
    // numbers below follow this order.
    std::sort(lines.begin(), lines.end(),
              [](const Line &a, const Line &b) { return std::tie(a.klnr, a.code) < std::tie(b.klnr, b.code); });
    int nr = 0;
    for (const Line &l : lines)
        if (std::abs(l.bedrag) >= 0.005)
            run(db, QStringLiteral("INSERT INTO icld (dossierid, volgnr, nr, klnr, naam1, btwnr, iccode, bedrag) VALUES "
                                   "(?, ?, ?, ?, ?, ?, ?, ?)"),
                {dossier, volgnr, ++nr, l.klnr, l.naam, l.btwnr, l.code, std::round(l.bedrag * 100) / 100});
    auto r = okResult();
    r->xGood = volgnr;
    return r;
}

// Job 3520: a new client listing of the year: the Belgian customers (or suppliers) with
// a VAT number whose turnover reaches the minimum when one is asked.
std::unique_ptr<TResult> makeClientListing(QSqlDatabase db, int dossier, const QString &user, const TRPars &pars)
{
    const auto *p = dynamic_cast<const TBTWListingNieuw *>(&pars);
    if (!p)
        return failure(QStringLiteral("FOUT : Geen parameters voor de BTW-Listing."));
    // Only 'L' asks for the suppliers; any other value, an empty one included, makes the customer
    // listing.
    const QString kl = p->KL == QLatin1Char('L') ? QStringLiteral("L") : QStringLiteral("K");
    if (p->Periode < 1900 || p->Periode > 9999)
        return failure(QStringLiteral("Ongeldig jaar %1.").arg(p->Periode));
    // Customers and suppliers have separate listings, so both may exist for one year.
    QSqlQuery exists = run(db, QStringLiteral("SELECT 1 FROM btwlh WHERE dossierid = ? AND jaar = ? AND kl = ?"),
                           {dossier, p->Periode, kl});
    if (exists.next())
        return failure(QStringLiteral("Er bestaat al een BTW-Listing voor %1.").arg(p->Periode));
    run(db, QStringLiteral("INSERT INTO btwlh (dossierid, jaar, kl, status, bgebruiker, voorlopig) VALUES (?, ?, ?, 0, ?, ?)"),
        {dossier, p->Periode, kl, user, p->Voorlopig ? QStringLiteral("J") : QStringLiteral("N")});
    // The Belgian relations with a VAT number, once per number (the first relation that
    // carries it takes the amounts of all of them), never the declarant itself, and with
    // a minimum asked only those whose turnover reaches it.
    const QString own = beVatDigits(declarantVatNumber(db, dossier));
    struct Line {
        BookedTurnover row;
        QString digits;
    };
    std::vector<Line> lines;
    for (const BookedTurnover &t : bookedTurnover(db, dossier, kl, p->Periode, p->Status == 2)) {
        // Relations are compared by digits, so different spellings of a number fall together. If
        // the declarant has no number, own is empty and can never equal the ten digits required
        // here.
        const QString digits = beVatDigits(t.btwnr);
        if (!t.btwnr.toUpper().startsWith(QLatin1String("BE")) || digits.size() != 10 || digits == own)
            continue;
        auto at = std::find_if(lines.begin(), lines.end(), [&](const Line &l) { return l.digits == digits; });
        if (at == lines.end()) {
            lines.push_back({t, digits});
        } else {
            // Name, customer number and spelling stay those of the first relation; only turnover
            // and VAT are added.
            at->row.omzet += t.omzet;
            at->row.btw += t.btw;
        }
    }
    for (const Line &l : lines) {
        // The minimum is tested after the relations were merged: with a minimum of 250, two
        // relations of 150 and 120 under one number reach 270 and are listed, though neither would
        // be alone. A turnover equal to the minimum is kept.
        if (p->CheckMin && l.row.omzet < p->MinOmz)
            continue;
        run(db, QStringLiteral("INSERT INTO btwld (dossierid, jaar, kl, klnr, naam, btwnr, omzet, btw, manmod) VALUES "
                               "(?, ?, ?, ?, ?, ?, ?, ?, 'N')"),
            {dossier, p->Periode, kl, l.row.klnr, l.row.naam.left(40), l.row.btwnr, std::round(l.row.omzet * 100) / 100,
             std::round(l.row.btw * 100) / 100});
    }
    return okResult();
}

// Job 3530: the period's settlement from its return's grids 71 (to pay) and 72 (to
// receive).
std::unique_ptr<TResult> makeSettlement(QSqlDatabase db, int dossier, const QString &user, const TRPars &pars)
{
    const auto *p = dynamic_cast<const TBTWAfrekeningNieuw *>(&pars);
    if (!p)
        return failure(QStringLiteral("FOUT : Geen parameters voor de BTW-Afrekening."));
    const auto [from, to] = periodDays(p->Jaar, p->Kw);
    if (!from.isValid())
        return failure(QStringLiteral("Ongeldige Periode"));
    QSqlQuery ret = run(db, QStringLiteral("SELECT volgnr FROM btwah WHERE dossierid = ? AND jaar = ? AND kw = ?"),
                        {dossier, p->Jaar, p->Kw});
    // A settlement rests on the return of exactly the same year and period number, so the return
    // has to be made first.
    if (!ret.next())
        return failure(QStringLiteral("Er is nog geen BTW-Aangifte voor deze periode."));
    const int volgnr = ret.value(0).toInt();
    QSqlQuery exists = run(db, QStringLiteral("SELECT 1 FROM btwaf WHERE dossierid = ? AND jaar = ? AND kw = ?"),
                           {dossier, p->Jaar, p->Kw});
    if (exists.next())
        return failure(QStringLiteral("Er bestaat al een BTW-Afrekening voor deze periode."));
    // found tells a grid stored as 0 from a grid that is not there; both give 0.0 as amount.
    const auto stored = [&](const char *rooster, bool *found = nullptr) {
        QSqlQuery q = run(db, QStringLiteral("SELECT bbasis FROM btwad WHERE dossierid = ? AND volgnr = ? AND rooster = ?"),
                          {dossier, volgnr, QLatin1String(rooster)});
        const bool has = q.next();
        if (found)
            *found = has;
        return has ? q.value(0).toDouble() : 0.0;
    };
    // The balance as the return states it: grids 71 and 72 when set, else what the VAT due
    // and the deductible VAT of its grids leave.
    bool has71 = false, has72 = false;
    const double given71 = stored("71", &has71), given72 = stored("72", &has72);
    double due = 0, deductible = 0;
    // The same grids as in bookCentralisation, so the settlement and the booking reach the same
    // balance for a return without grids 71 and 72.
    for (const char *r : {"54", "55", "56", "57", "61", "63"})
        due += stored(r);
    for (const char *r : {"59", "62", "64"})
        deductible += stored(r);
    const double balance = std::round((due - deductible) * 100) / 100;
    const auto grid = [&](const char *rooster) {
        // As soon as one of the two grids is stored, both amounts come from the return and the
        // missing one is 0; stored and calculated amounts are never mixed.
        if (has71 || has72)
            return *rooster == '7' && rooster[1] == '1' ? given71 : given72;
        // A balance of 600 gives 600 to pay and 0 to receive; a balance of -250 gives 0 and 250.
        // One of the two is therefore always 0 here.
        return rooster[1] == '1' ? std::max(balance, 0.0) : std::max(-balance, 0.0);
    };
    // The booking date is the day the job runs, while van and tot are those of the period. Columns
    // not named here keep their defaults.
    run(db, QStringLiteral("INSERT INTO btwaf (dossierid, jaar, kw, bjnr, status, oms, bdatum, van, tot, bgebruiker, "
                           "a71, a72) VALUES (?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?)"),
        {dossier, p->Jaar, p->Kw, p->Bj, pars.RNaam.trimmed(), dayValue(QDate::currentDate()), dayValue(from),
         dayValue(to), user, grid("71"), grid("72")});
    return okResult();
}

// Job 3550: the document is sent to the accountant (status 3).
std::unique_ptr<TResult> uploadDocument(QSqlDatabase db, int dossier, const QString &user, const TRPars &pars)
{
    const auto *p = dynamic_cast<const TUploadBTWPars *>(&pars);
    if (!p)
        return failure(QStringLiteral("FOUT : Geen parameters voor het uploaden."));
    QSqlQuery q;
    // Soort picks the table. The conditions sit in the UPDATE itself, so testing and changing are
    // one step: the status must be 1 to 3 and the document not provisional. Status 3 is included,
    // so uploading again succeeds.
    switch (p->Soort) {
    case 0:
        // A client listing has no number and is found by year and kl, with customers as the
        // default. The other two kinds go by VolgNr.
        q = run(db, QStringLiteral("UPDATE btwlh SET status = 3, bgebruiker = ? WHERE dossierid = ? AND jaar = ? AND kl = ? "
                                   "AND status BETWEEN 1 AND 3 AND voorlopig <> 'J'"),
                {user, dossier, p->Jaar, p->KL.trimmed().isEmpty() ? QStringLiteral("K") : p->KL.trimmed()});
        break;
    case 1:
        q = run(db, QStringLiteral("UPDATE iclh SET status = 3, bgebruiker = ? WHERE dossierid = ? AND volgnr = ? AND "
                                   "status BETWEEN 1 AND 3 AND voorlopig <> 'J'"),
                {user, dossier, p->VolgNr});
        break;
    case 2:
        q = run(db, QStringLiteral("UPDATE btwah SET status = 3, bgebruiker = ? WHERE dossierid = ? AND volgnr = ? AND "
                                   "status BETWEEN 1 AND 3 AND voorlopig <> 'J'"),
                {user, dossier, p->VolgNr});
        break;
    default:
        return failure(QStringLiteral("Dit document kan niet geüpload worden."));
    }
    // No row changed means one of several conditions failed, and the message names them all
    // because the update does not tell which.
    if (q.numRowsAffected() <= 0)
        return failure(QStringLiteral("Het document bestaat niet, is nog niet gecontroleerd of is voorlopig."));
    return okResult();
}

} // namespace

// Joins each grid line to its document for the date and status. Both days count in full: the end
// test is smaller than the last day plus 1, so a document with a time on that day is included.
// Grids without documents are absent from the map instead of 0.
QMap<QString, double> documentGridTotals(QSqlDatabase db, int dossier, double from, double to, bool definitive)
{
    QSqlQuery q = run(db, QStringLiteral("SELECT g.rooster, ROUND(SUM(g.bbasis), 2) FROM doc_grids g JOIN doc_headers h ON "
                                         "h.dossierid = g.dossierid AND h.bjnr = g.bjnr AND h.soortdoc = g.soortdoc AND "
                                         "h.dagb = g.dagb AND h.volgnr = g.volgnr WHERE g.dossierid = ? AND h.bdatum >= ? "
                                         "AND h.bdatum < ? + 1 AND h.status >= ? GROUP BY g.rooster"),
                      {dossier, std::floor(from), std::floor(to), definitive ? 2 : 0});
    QMap<QString, double> grids;
    while (q.next())
        grids.insert(q.value(0).toString().trimmed(), q.value(1).toDouble());
    return grids;
}

// Both days have to match those of the return; part of a period finds none. The casts drop a time
// of day on either side. If several returns cover the same days, the one with the highest number
// is used.
PeriodReturn returnOfPeriod(QSqlDatabase db, int dossier, double from, double to)
{
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT volgnr, definitief FROM btwah WHERE dossierid = ? AND CAST(van AS "
                                          "INTEGER) = ? AND CAST(tot AS INTEGER) = ? ORDER BY volgnr DESC LIMIT 1"),
                           {dossier, std::floor(from), std::floor(to)}, "reading the VAT return of a period");
    PeriodReturn r;
    if (q.next()) {
        r.volgnr = q.value(0).toInt();
        r.definitive = q.value(1).toString().trimmed() == QLatin1String("J");
    }
    return r;
}

// Can be run again on a return that has grids. Automatic amounts are removed first, so a grid
// whose documents have disappeared does not linger; amounts set by hand and grid 91 are spared.
void fillReturnGrids(QSqlDatabase db, int dossier, int volgnr, double from, double to, bool definitive)
{
    run(db, QStringLiteral("DELETE FROM btwad WHERE dossierid = ? AND volgnr = ? AND manmod <> 'J' AND rooster <> '91'"),
        {dossier, volgnr});
    const QMap<QString, double> grids = documentGridTotals(db, dossier, from, to, definitive);
    for (auto it = grids.cbegin(); it != grids.cend(); ++it)
        run(db, QStringLiteral("INSERT OR REPLACE INTO btwad (dossierid, volgnr, rooster, bbasis, manmod) SELECT ?, ?, ?, ?, 'N' "
                               "WHERE NOT EXISTS (SELECT 1 FROM btwad x WHERE x.dossierid = ? AND x.volgnr = ? AND "
                               "x.rooster = ? AND x.manmod = 'J')"),
            {dossier, volgnr, it.key(), it.value(), dossier, volgnr, it.key()});
}

std::unique_ptr<TBTWAfrekening> settlementOf(QSqlDatabase db, int dossier, int jaar, int kw)
{
    auto a = ksb::datasnap::makeRecord<TBTWAfrekening>();
    QSqlQuery q = run(db,
                      QStringLiteral("SELECT %1 FROM btwaf WHERE dossierid = ? AND jaar = ? AND kw = ?")
                          .arg(QLatin1String(kSettlementColumns)),
                      {dossier, jaar, kw});
    if (q.next()) {
        // The counter runs through kSettlementColumns, so these lines have to keep the order of
        // that text.
        int i = 0;
        a->Jaar = q.value(i++).toInt();
        a->Kw = q.value(i++).toInt();
        a->Status = q.value(i++).toInt();
        a->BDatum = q.value(i++).toDouble();
        a->Van = q.value(i++).toDouble();
        a->Tot = q.value(i++).toDouble();
        a->BBestand = q.value(i++).toString();
        a->BGebruiker = q.value(i++).toString();
        a->Voorlopig = q.value(i++).toString();
        a->Restit = q.value(i++).toString();
        // Pointers to the eleven amounts, in column order, so one loop fills them all.
        for (double *v : {&a->A71, &a->A72, &a->B1, &a->C1, &a->D1, &a->E1, &a->E2, &a->F1, &a->F2, &a->G1, &a->G2})
            *v = q.value(i++).toDouble();
        a->Opm = q.value(i++).toString();
    }
    return a;
}

// Uses the same functions as the jobs, so the demo listings are built from the documents booked so
// far; those have to be there before this runs. An existing listing is left alone, which makes a
// second run harmless.
void seedDemoListings(QSqlDatabase db)
{
    const QDate today = QDate::currentDate();
    const int last = today.year() - 1;
    QSqlQuery listing = run(db, QStringLiteral("SELECT 1 FROM btwlh WHERE dossierid = 1 AND jaar = ? AND kl = 'K'"), {last});
    const bool hasListing = listing.next();
    // Ends the read before the listing is written, as an open SELECT can stand in the way of other
    // work on the same connection.
    listing.finish();
    if (!hasListing) {
        // pStatus 0: only the definitively booked documents.
        auto pars = TBTWListingNieuw::Create(last, QLatin1Char('K'), false, false, 0, QString(), 0, false);
        // A failed demo stops the start with an exception instead of leaving a half-filled demo
        // unnoticed.
        if (auto r = makeClientListing(db, 1, QStringLiteral("demo"), *pars); !r->IsSuccess)
            throw std::runtime_error("demo client listing: " + r->ExtMss.toStdString());
    }
    // Last quarter's IC listing; in the first quarter the last one of last year.
    const int quarter = (today.month() - 1) / 3;
    const int icYear = quarter == 0 ? last : today.year(), icKw = 30 + (quarter == 0 ? 4 : quarter);
    QSqlQuery ic = run(db, QStringLiteral("SELECT 1 FROM iclh WHERE dossierid = 1 AND jaar = ? AND kw = ?"), {icYear, icKw});
    const bool hasIc = ic.next();
    ic.finish();
    if (!hasIc) {
        auto pars = TICListingNieuw::Create(QStringLiteral("IC-Listing %1e kwartaal %2").arg(icKw - 30).arg(icYear), icYear,
                                            icKw, 0, false);
        if (auto r = makeIcListing(db, 1, QStringLiteral("demo"), *pars); !r->IsSuccess)
            throw std::runtime_error("demo IC listing: " + r->ExtMss.toStdString());
    }
}

void installVatDocuments(StandinServer &server)
{
    QSqlDatabase db = server.storage().db();
    // The table and the added columns come before the registration, because the lists below name
    // columns such as bgebruiker and voorlopig that older tables may lack.
    runSchema(db, kSchema, "VAT settlements");
    addDocumentColumns(db);
    registerKnownTables({{QStringLiteral("KSBBTWAF"), QStringLiteral("btwaf"),
                          {QStringLiteral("dossierid"), QStringLiteral("jaar"), QStringLiteral("kw"),
                           QStringLiteral("bjnr"), QStringLiteral("status"), QStringLiteral("oms"),
                           QStringLiteral("bdatum"), QStringLiteral("van"), QStringLiteral("tot"),
                           QStringLiteral("bbestand"), QStringLiteral("bgebruiker"), QStringLiteral("voorlopig"),
                           QStringLiteral("restit"), QStringLiteral("a71"), QStringLiteral("a72"), QStringLiteral("b1"),
                           QStringLiteral("c1"), QStringLiteral("d1"), QStringLiteral("e1"), QStringLiteral("e2"),
                           QStringLiteral("f1"), QStringLiteral("f2"), QStringLiteral("g1"), QStringLiteral("g2"),
                           QStringLiteral("opm")},
                          QStringLiteral("dossierid")},
                         {QStringLiteral("KSBBTWLH"), QStringLiteral("btwlh"),
                          {QStringLiteral("dossierid"), QStringLiteral("jaar"), QStringLiteral("kl"),
                           QStringLiteral("status"), QStringLiteral("turnover"), QStringLiteral("farmer"),
                           QStringLiteral("nihil"), QStringLiteral("comment"), QStringLiteral("opm"),
                           QStringLiteral("bestand"), QStringLiteral("bgebruiker"), QStringLiteral("voorlopig")},
                          QStringLiteral("dossierid")},
                         {QStringLiteral("KSBICLh"), QStringLiteral("iclh"),
                          {QStringLiteral("dossierid"), QStringLiteral("volgnr"), QStringLiteral("jaar"),
                           QStringLiteral("kw"), QStringLiteral("status"), QStringLiteral("oms"),
                           QStringLiteral("comment"), QStringLiteral("opm"), QStringLiteral("bestand"),
                           QStringLiteral("bgebruiker"), QStringLiteral("voorlopig")},
                          QStringLiteral("dossierid")}});
    server.addHandler(QStringLiteral("B_BTW_Interval_Get"), readIntervals);
    server.addHandler(QStringLiteral("B_BTW_GetAll"), readDocuments);
    server.addHandler(QStringLiteral("CL_DOS_BTW_Insert"), underWriteLock(insertInterval));
    server.addHandler(QStringLiteral("CL_DOS_BTW_Delete"), underWriteLock(deleteInterval));
    // Checks are under the write lock like the changes, because a passed check is handed on for
    // approval; the lock keeps the grids or lines from changing between the two.
    server.addHandler(QStringLiteral("B_BTWA_Controle"), underWriteLock(checkReturn));
    server.addHandler(QStringLiteral("B_BTWA_Update"), underWriteLock(updateReturnStatus));
    server.addHandler(QStringLiteral("B_BTWA_MaakNIHIL"), underWriteLock(makeNilReturn));
    server.addHandler(QStringLiteral("B_BTWA_Delete"), underWriteLock(deleteReturn));
    server.addHandler(QStringLiteral("B_BTWA_BTWCentralisatie"), underWriteLock(bookCentralisation));
    server.addHandler(QStringLiteral("B_BTWL_Controle"), underWriteLock(checkClientListing));
    server.addHandler(QStringLiteral("B_BTWL_Delete"), underWriteLock(deleteClientListing));
    server.addHandler(QStringLiteral("B_ICLH_Delete"), underWriteLock(deleteIcListing));
    server.addHandler(QStringLiteral("B_BTWAF_Get2"), readSettlement);
    server.addHandler(QStringLiteral("B_BTWAF_Update"), underWriteLock(updateSettlement));
    server.addHandler(QStringLiteral("B_BTWAF_Verwijderen"), underWriteLock(deleteSettlement));
    // Making or uploading a VAT document changes the dossier: a user's level.
    addJobRule({"KSB", 1, 3500}, {LevelUser});
    // Each job number needs both a rule and an action. The rule states the level, and the
    // functions themselves do not test it again.
    addJobAction(3500, makeReturn);
    addJobRule({"KSB", 1, 3510}, {LevelUser});
    addJobAction(3510, makeIcListing);
    addJobRule({"KSB", 1, 3520}, {LevelUser});
    addJobAction(3520, makeClientListing);
    addJobRule({"KSB", 1, 3530}, {LevelUser});
    addJobAction(3530, makeSettlement);
    addJobRule({"KSB", 1, 3550}, {LevelUser});
    addJobAction(3550, uploadDocument);
}

} // namespace ksb::standin
