/*
 * Handles the calls that store what hangs on one journal line of a document (VAT grids, unit
 * quantities, listing codes, analytic rows, Intrastat lines, fiche zones) along with a few header
 * fields, and builds the tables that read some of it back. A write handler first obtains a Target
 * from writableDocument, then checks its line, codes and amounts, and changes rows only once those
 * checks pass. The result goes back as one record in the call's result position: a failure with a
 * Dutch reason through refuse, or okResult. installDocumentLineDetails must run before the
 * handlers, because it prepares the tables and columns they use and registers them under their
 * call names.
 */
#include "DocumentLineDetails.h"
#include "RelationParameters.h"

#include "Answers.h"
#include "DocumentEntry.h"
#include "Documents.h"
#include "FinancialDocuments.h"
#include "PeriodicBookings.h"
#include "StandinServer.h"
#include "Storage.h"
#include "TableRead.h"

#include "BASE500Objects.h"
#include "KSB500Objects.h"
#include "MemTable.h"
#include "TFDJSONDataSets.h"

#include <QSqlQuery>

#include <cmath>
#include <optional>

namespace ksb::standin {

namespace {

using ksb::memtable::FieldType;

// Rounds to cents, with halves going away from zero as std::round does: 12.346 becomes 1234.6,
// then 1235, then 12.35, and -0.125 becomes -0.13. Amounts are rounded before they are stored, and
// a converted amount is rounded again after the multiplication.
double round2(double v)
{
    return std::round(v * 100.0) / 100.0;
}

// The document a line detail write is about, once the write may go ahead.
struct Target {
    int dossier = 0;
    DocKey key;
    // 0 is a document whose header has not been saved yet, and 2 or higher is definitive.
    // writableDocument refuses 0 for every handler, so a returned Target has another status.
    int status = 0;
    // Factor from the document's currency to the base currency: an amount of 100.00 at a koers of
    // 1.1 is stored as 110.00 in the bbasis or wbasis column.
    double koers = 1;
};

// Reads four consecutive parameters starting at `first`: bjnr, soortdoc, dagb and volgnr. The
// strings are trimmed here because the key is compared for equality in SQL. Calls that put volgnr
// elsewhere, such as analyticDelete, must build the DocKey themselves.
DocKey keyAt(Call &c, int first)
{
    return {c.inInt(first), c.inString(first + 1).trimmed(), c.inString(first + 2).trimmed(), c.inInt(first + 3)};
}

// Puts a failure record where the caller expects the result. It does not end the handler, so each
// use has to be followed by a return or be the returned expression itself.
void refuse(Call &c, const QString &reason)
{
    c.setRecord(c.resultOrdinal(), *failure(reason));
}

// The rule of every line detail write: a user may write in the open dossier, the document
// exists there with one of `kinds`, it is provisional (or definitive where `definitiveToo`)
// and its fiscal year is open. Answers the refusal itself.
std::optional<Target> writableDocument(Call &c, const DocKey &k, bool definitiveToo, const char *kinds = "AV")
{
    // The level is checked before c.session is dereferenced and before anything is read from the
    // document, so a caller without the level learns nothing about which documents exist.
    if (!needsLevel(c, LevelUser))
        return std::nullopt;
    Target t;
    // The dossier comes from the session and not from a parameter, so every statement built from
    // this Target stays inside the dossier the user has open.
    t.dossier = c.session->dossierId;
    t.key = k;
    QSqlQuery q = runBound(c.server.storage().db(),
                           QStringLiteral("SELECT status, koers FROM doc_headers WHERE %1").arg(QLatin1String(kKeyWhere)),
                           keyValues(t.dossier, k), "reading the document");
    // The length test is needed because contains looks for a substring: an empty kind is found in
    // any string, and "AV" is found in "AVFD". With exactly one character, the search is a plain
    // membership test. A wrong kind gets the same answer as a missing document.
    if (!q.next() || k.soortdoc.size() != 1 || !QLatin1String(kinds).contains(k.soortdoc)) {
        refuse(c, QStringLiteral("Document niet gevonden."));
        return std::nullopt;
    }
    t.status = q.value(0).toInt();
    // A missing, zero or negative rate counts as 1, so that the base amount equals the document
    // amount instead of becoming zero or changing sign.
    t.koers = q.value(1).toDouble() > 0 ? q.value(1).toDouble() : 1.0;
    if (t.status == 0) {
        refuse(c, QStringLiteral("Bewaar eerst de hoofding van het document."));
        return std::nullopt;
    }
    // Which side of this test a handler falls on is its own choice: VAT grids and client listing
    // amounts change only while the document is provisional, while the other handlers here pass
    // true and also reach definitive documents.
    if (t.status >= 2 && !definitiveToo) {
        refuse(c, QStringLiteral("Een definitief geboekt document kan niet gewijzigd worden."));
        return std::nullopt;
    }
    // The fiscal year comes last, so a problem with the document itself is reported before a
    // closed year.
    if (!mayWriteIn(c, k.bjnr, false))
        return std::nullopt;
    return t;
}

struct LineInfo {
    bool found = false;
    QString brs, kl;
    // Number of the booking line in doc_d1 that this journal line belongs to. A NULL in the column
    // also reads as 0, and changeAccount then leaves doc_d1 alone.
    int lynnrD1 = 0;
};

// Looks the line up by the full document key plus both line numbers. A miss is reported through
// `found` being false and not as an error, which leaves the refusal to existingLine. The account
// is trimmed so that it can be compared with trimmed parameters.
LineInfo journalLine(QSqlDatabase db, const Target &t, int lynnr, int lynnr2)
{
    LineInfo l;
    // Parameters are bound by position. keyValues supplies the five values kKeyWhere expects, in
    // the order dossierid, bjnr, soortdoc, dagb, volgnr, and the line numbers must follow them
    // because their conditions come after the key in the SQL text. The other statements here
    // depend on the same order.
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT brs, kl, lynnr_d1 FROM doc_lines WHERE %1 AND lynnr = ? AND lynnr2 = ?")
                               .arg(QLatin1String(kKeyWhere)),
                           keyValues(t.dossier, t.key) + QVariantList{lynnr, lynnr2}, "reading the journal line");
    if (q.next()) {
        l.found = true;
        l.brs = q.value(0).toString().trimmed();
        l.kl = q.value(1).toString().trimmed();
        l.lynnrD1 = q.value(2).toInt();
    }
    return l;
}

// The journal line of the call's line numbers; refuses when the document has none.
std::optional<LineInfo> existingLine(Call &c, const Target &t, int lynnr, int lynnr2)
{
    LineInfo l = journalLine(c.server.storage().db(), t, lynnr, lynnr2);
    if (l.found)
        return l;
    refuse(c, QStringLiteral("Boekingslijn %1 bestaat niet.").arg(lynnr));
    return std::nullopt;
}

// Tells whether the line already has this grid. `rooster` has to arrive trimmed, as both callers
// pass it, because the comparison in SQL is exact.
bool gridExists(QSqlDatabase db, const Target &t, int lynnr, int lynnr2, const QString &rooster)
{
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT 1 FROM doc_grids WHERE %1 AND lynnr = ? AND lynnr2 = ? AND rooster = ?")
                               .arg(QLatin1String(kKeyWhere)),
                           keyValues(t.dossier, t.key) + QVariantList{lynnr, lynnr2, rooster}, "reading the VAT grid");
    return q.next();
}

// pMode, the document key, pLynnr, pLynnr2, pRooster, pBedrag, pKoers. The amount in the
// document's currency is converted at the document's own rate.
void gridInsertUpdate(Call &c)
{
    // Financial documents go to their own handler before writableDocument is called, whose default
    // kinds "AV" would refuse them. The kind is parameter 2 here because pMode comes ahead of the
    // document key.
    if (isFinancialKind(c.inString(2).trimmed()))
        return statementGridInsertUpdate(c);
    const QString mode = c.inString(0).trimmed().toUpper();
    const auto t = writableDocument(c, keyAt(c, 1), false);
    if (!t)
        return;
    const int lynnr = c.inInt(5), lynnr2 = c.inInt(6);
    const QString rooster = c.inString(7).trimmed();
    const double bedrag = round2(c.inDouble(8));
    if (mode != QLatin1String("I") && mode != QLatin1String("U"))
        return refuse(c, QStringLiteral("Onbekende bewerking %1.").arg(mode));
    if (rooster.isEmpty() || rooster.size() > 5)
        return refuse(c, QStringLiteral("Geef een rooster van hoogstens 5 tekens."));
    // The amount is already in whole cents, so the smallest value other than zero is 0.01 and this
    // test catches only zero, without comparing doubles for equality. An input of 0.004 rounds to
    // 0.00 and is refused. Negative amounts pass.
    if (std::abs(bedrag) < 0.005)
        return refuse(c, QStringLiteral("Geef een bedrag verschillend van 0."));
    if (!existingLine(c, *t, lynnr, lynnr2))
        return;
    QSqlDatabase db = c.server.storage().db();
    // Insert and update are kept strict: "I" needs the grid to be absent and "U" needs it to be
    // present. A repeated insert is therefore refused instead of overwriting the amount, and an
    // update cannot create a row.
    const bool exists = gridExists(db, *t, lynnr, lynnr2, rooster);
    if (mode == QLatin1String("I") && exists)
        return refuse(c, QStringLiteral("Rooster %1 bestaat al voor deze boekingslijn.").arg(rooster));
    if (mode == QLatin1String("U") && !exists)
        return refuse(c, QStringLiteral("Rooster %1 bestaat niet voor deze boekingslijn.").arg(rooster));
    // Holds bdoc and then bbasis, for example 250.00 and 275.00 at a koers of 1.1. The two values
    // are bound after the key in the INSERT but before it in the UPDATE, where the SET clause
    // comes ahead of the WHERE.
    const QVariantList amounts{bedrag, round2(bedrag * t->koers)};
    if (mode == QLatin1String("I"))
        runBound(db,
                 QStringLiteral("INSERT INTO doc_grids (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, rooster, "
                                "bdoc, bbasis) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 keyValues(t->dossier, t->key) + QVariantList{lynnr, lynnr2, rooster} + amounts, "adding the VAT grid");
    else
        runBound(db,
                 QStringLiteral("UPDATE doc_grids SET bdoc = ?, bbasis = ? WHERE %1 AND lynnr = ? AND lynnr2 = ? AND "
                                "rooster = ?")
                     .arg(QLatin1String(kKeyWhere)),
                 amounts + keyValues(t->dossier, t->key) + QVariantList{lynnr, lynnr2, rooster},
                 "changing the VAT grid");
    // Kept by later bookings of the document while the line stays as it is.
    keepHandGrid(db, t->dossier, t->key, lynnr, lynnr2, rooster, bedrag);
    c.setRecord(c.resultOrdinal(), *okResult());
}

// The document key, pLynnr, pLynnr2, pRooster.
void gridDelete(Call &c)
{
    // Without a pMode the key starts at 0, so the kind is parameter 1. As in gridInsertUpdate,
    // financial documents have to branch off before the "AV" check.
    if (isFinancialKind(c.inString(1).trimmed()))
        return statementGridDelete(c);
    const auto t = writableDocument(c, keyAt(c, 0), false);
    if (!t)
        return;
    const int lynnr = c.inInt(4), lynnr2 = c.inInt(5);
    const QString rooster = c.inString(6).trimmed();
    QSqlDatabase db = c.server.storage().db();
    // The lookup includes both line numbers, so a line that does not exist normally ends here too
    // and needs no separate existingLine call.
    if (!gridExists(db, *t, lynnr, lynnr2, rooster))
        return refuse(c, QStringLiteral("Rooster %1 bestaat niet voor boekingslijn %2.").arg(rooster).arg(lynnr));
    runBound(db,
             QStringLiteral("DELETE FROM doc_grids WHERE %1 AND lynnr = ? AND lynnr2 = ? AND rooster = ?")
                 .arg(QLatin1String(kKeyWhere)),
             keyValues(t->dossier, t->key) + QVariantList{lynnr, lynnr2, rooster}, "deleting the VAT grid");
    // Passing no amount records the removal of the grid, where gridInsertUpdate passes the new
    // amount. Leaving this call out would let the deletion and the record of hand changes drift
    // apart.
    keepHandGrid(db, t->dossier, t->key, lynnr, lynnr2, rooster, std::nullopt);
    c.setRecord(c.resultOrdinal(), *okResult());
}

// The document key, pLynnr, pLynnr2, pHoev, pAantal: the number of one unit of the line's
// account.
void quantityUpdate(Call &c)
{
    // Quantities may change after definitive booking, and on all four kinds "A", "V", "F" and "D".
    const auto t = writableDocument(c, keyAt(c, 0), true, "AVFD");
    if (!t)
        return;
    const int lynnr = c.inInt(4), lynnr2 = c.inInt(5);
    const QString hoev = c.inString(6).trimmed();
    const auto line = existingLine(c, *t, lynnr, lynnr2);
    if (!line)
        return;
    QSqlDatabase db = c.server.storage().db();
    // The unit must belong to the line's own account in the document's fiscal year. That is why
    // the line is read first: its brs is part of this lookup, and the caller sends only the unit.
    QSqlQuery unit = runBound(db,
                              QStringLiteral("SELECT 1 FROM bjhoev WHERE dossierid = ? AND bjnr = ? AND brs = ? AND "
                                             "hoev = ?"),
                              {t->dossier, t->key.bjnr, line->brs, hoev}, "reading the units of the account");
    if (!unit.next())
        return refuse(c, QStringLiteral("Eenheid %1 bestaat niet voor rekening %2.").arg(hoev, line->brs));
    // One statement serves both the first entry and a correction. A quantity of 0 is stored as a
    // row like any other, and addLineDetailParts shows it the same way as a unit without a row.
    runBound(db,
             QStringLiteral("INSERT OR REPLACE INTO doc_d5 (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, hoev, "
                            "aantal) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             keyValues(t->dossier, t->key) + QVariantList{lynnr, lynnr2, hoev, round2(c.inDouble(7))},
             "storing the quantity");
    c.setRecord(c.resultOrdinal(), *okResult());
}

// The document key, pLynnr, pLynnr2, pVolgnr2, pICLCode, pICLbedrag: the listing code
// ("L" goods, "S" services) and amount of a sales line.
void listingUpdate(Call &c)
{
    const auto t = writableDocument(c, keyAt(c, 0), true, "V");
    if (!t)
        return;
    const int lynnr = c.inInt(4), lynnr2 = c.inInt(5);
    // Parameter 6 is pVolgnr2, so the code is at 7 and the amount at 8. Upper-casing comes before
    // the test, so "l" is accepted and stored as "L".
    const QString code = c.inString(7).trimmed().toUpper();
    if (code != QLatin1String("L") && code != QLatin1String("S"))
        return refuse(c, QStringLiteral("IC-Code moet L of S zijn."));
    if (!existingLine(c, *t, lynnr, lynnr2))
        return;
    runBound(c.server.storage().db(),
             QStringLiteral("INSERT OR REPLACE INTO doc_icl (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, "
                            "iclcode, iclbedrag) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             keyValues(t->dossier, t->key) + QVariantList{lynnr, lynnr2, code, round2(c.inDouble(8))},
             "storing the listing code");
    c.setRecord(c.resultOrdinal(), *okResult());
}

// pDOCh: the turnover and VAT of the document for the annual client listing.
void clientListingUpdate(Call &c)
{
    // `record` owns the received object and `h` only points into it, so `record` has to stay in
    // scope until the last use of `h`. The cast gives null both for an absent record and for one
    // of another type.
    auto record = c.inRecord(0);
    const auto *h = dynamic_cast<const TDOCh *>(record.get());
    if (!h) {
        // writableDocument has not run on this path, so the level is asked for here. A caller
        // without it gets no message about the record, and the record is never looked at.
        if (needsLevel(c, LevelUser))
            refuse(c, QStringLiteral("Geen document ontvangen."));
        return;
    }
    // The key comes out of the record instead of separate parameters, with the same trimming as
    // keyAt. The call is limited to provisional documents of kind "A" or "V" by the two default
    // choices.
    const auto t = writableDocument(c, {h->Bjnr, h->SoortDoc.trimmed(), h->Dagb.trimmed(), h->Volgnr}, false);
    if (!t)
        return;
    runBound(c.server.storage().db(),
             QStringLiteral("UPDATE doc_headers SET lomzman = ?, lbtwman = ? WHERE %1").arg(QLatin1String(kKeyWhere)),
             QVariantList{round2(h->LOmzDoc), round2(h->LBtwDoc)} + keyValues(t->dossier, t->key),
             "storing the listing amounts");
    c.setRecord(c.resultOrdinal(), *okResult());
}

// The document key and pWG: the actual-use choice (0 not chosen, 1 100%, 2 0%, 3 a
// variable share) of a purchase of a mixed taxable person.
void actualUseUpdate(Call &c)
{
    const auto t = writableDocument(c, keyAt(c, 0), true, "A");
    if (!t)
        return;
    const int wg = c.inInt(4);
    if (wg < 0 || wg > 3)
        return refuse(c, QStringLiteral("Onbekende keuze voor het werkelijk gebruik."));
    QSqlDatabase db = c.server.storage().db();
    // The choice has a meaning only when the dossier's parameter row 15 holds 1. The value is
    // rounded to an integer before the comparison, so 1 and 1.0 both count, and a dossier without
    // the row is refused.
    QSqlQuery mixed = runBound(db, QStringLiteral("SELECT getal1 FROM ksbpm1 WHERE dossierid = ? AND nr = 15"),
                               {t->dossier}, "reading the dossier's VAT kind");
    if (!mixed.next() || std::lround(mixed.value(0).toDouble()) != 1)
        return refuse(c, QStringLiteral("Het werkelijk gebruik geldt enkel voor een gemengd belastingplichtige."));
    runBound(db, QStringLiteral("UPDATE doc_headers SET es = ? WHERE %1").arg(QLatin1String(kKeyWhere)),
             QVariantList{wg} + keyValues(t->dossier, t->key), "storing the actual use");
    c.setRecord(c.resultOrdinal(), *okResult());
}

// The document key, pLynnr, pLynnr2, pVolgnr2, pVanBrs, pNaarBrs, pOms, pPerJP: moves one
// journal line to another account. The line's booking line follows, so deriving the
// document again keeps the new account.
void changeAccount(Call &c)
{
    // Works on definitive documents as well, because the line keeps its amounts and moves only to
    // another account.
    const auto t = writableDocument(c, keyAt(c, 0), true, "AVFD");
    if (!t)
        return;
    const int lynnr = c.inInt(4), lynnr2 = c.inInt(5);
    const QString van = c.inString(7).trimmed(), naar = c.inString(8).trimmed();
    const auto line = existingLine(c, *t, lynnr, lynnr2);
    if (!line)
        return;
    // The caller names the account it believes the line is on. If the line has moved since it was
    // read, the call is refused instead of moving it away from an account the user did not see.
    if (line->brs != van)
        return refuse(c, QStringLiteral("De boekingslijn staat niet op rekening %1.").arg(van));
    QSqlDatabase db = c.server.storage().db();
    // The new account must exist in the document's own fiscal year. Its description is read here
    // and used for the line, so parameter 9, pOms, plays no part in the result.
    QSqlQuery acc = runBound(db, QStringLiteral("SELECT oms, islocked FROM bjar WHERE dossierid = ? AND bjnr = ? AND brs = ?"),
                             {t->dossier, t->key.bjnr, naar}, "reading the account");
    if (!acc.next())
        return refuse(c, QStringLiteral("Rekening %1 bestaat niet.").arg(naar));
    if (acc.value(1).toString().trimmed().toUpper() == QLatin1String("J"))
        return refuse(c, QStringLiteral("Rekening %1 is geblokkeerd.").arg(naar));
    const QString oms = acc.value(0).toString();
    // A relation's line keeps the relation's name; an account line takes the account's.
    runBound(db,
             QStringLiteral("UPDATE doc_lines SET brs = ?, oms = CASE WHEN kl <> '' THEN oms ELSE ? END WHERE %1 AND "
                            "lynnr = ? AND lynnr2 = ?")
                 .arg(QLatin1String(kKeyWhere)),
             QVariantList{naar, oms} + keyValues(t->dossier, t->key) + QVariantList{lynnr, lynnr2},
             "changing the account of the line");
    // The extra condition on the old account limits the change to a booking line that is still on
    // `van`. Without this update, deriving the document again from doc_d1 would bring the old
    // account back.
    if (line->lynnrD1 > 0)
        runBound(db,
                 QStringLiteral("UPDATE doc_d1 SET brs = ?, oms = ? WHERE %1 AND lynnr = ? AND brs = ?")
                     .arg(QLatin1String(kKeyWhere)),
                 QVariantList{naar, oms} + keyValues(t->dossier, t->key) + QVariantList{line->lynnrD1, van},
                 "changing the account of the booking line");
    // Planned bookings follow the line only when pPerJP is 1; otherwise they stay on the account
    // they have.
    if (c.inInt(10) == 1)
        movePlannedBookings(db, t->dossier, t->key, lynnr, lynnr2, naar);
    c.setRecord(c.resultOrdinal(), *okResult());
}

// ---- analytic distribution ----

// The document key, pLynnr, pLynnr2: (re)creates the analytic rows of a line, one per
// account of every plan, without amounts.
void analyticInsert(Call &c)
{
    const auto t = writableDocument(c, keyAt(c, 0), true, "AVFD");
    if (!t)
        return;
    const int lynnr = c.inInt(4), lynnr2 = c.inInt(5);
    const auto line = existingLine(c, *t, lynnr, lynnr2);
    if (!line)
        return;
    QSqlDatabase db = c.server.storage().db();
    // Only accounts marked "J" in bjar take an analytic distribution. The test precedes the DELETE
    // below, so a refusal leaves existing rows untouched.
    QSqlQuery anal = runBound(db, QStringLiteral("SELECT anal FROM bjar WHERE dossierid = ? AND bjnr = ? AND brs = ?"),
                              {t->dossier, t->key.bjnr, line->brs}, "reading the account");
    if (!anal.next() || anal.value(0).toString().trimmed().toUpper() != QLatin1String("J"))
        return refuse(c, QStringLiteral("Rekening %1 wordt niet analytisch verdeeld.").arg(line->brs));
    // These seven values serve twice: as the conditions of the DELETE and as the first seven
    // columns of each inserted row.
    const QVariantList where = keyValues(t->dossier, t->key) + QVariantList{lynnr, lynnr2};
    runBound(db, QStringLiteral("DELETE FROM doc_anl WHERE %1 AND lynnr = ? AND lynnr2 = ?").arg(QLatin1String(kKeyWhere)),
             where, "replacing the analytic rows");
    // Rows are numbered from 1 by plan and then by account: plan P1 with accounts A and B and plan
    // P2 with account A give volgnr2 1, 2 and 3. analyticUpdate finds a row by that number, so
    // numbers held from before a new call may point to other accounts. Without accounts in
    // anlplanr the line ends up with no rows, and the call still succeeds.
    runBound(db,
             QStringLiteral("INSERT INTO doc_anl (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, volgnr2, brs, "
                            "plankode, arek, oms) SELECT ?, ?, ?, ?, ?, ?, ?, ROW_NUMBER() OVER (ORDER BY plankode, arek), "
                            "?, plankode, arek, oms FROM anlplanr WHERE dossierid = ?"),
             where + QVariantList{line->brs, t->dossier}, "making the analytic rows");
    c.setRecord(c.resultOrdinal(), *okResult());
}

// The document key, pLynnr, pLynnr2, pVolgnr2, pDB, pCr, pAantal, pComm: the amounts of
// one analytic row.
void analyticUpdate(Call &c)
{
    const auto t = writableDocument(c, keyAt(c, 0), true, "AVFD");
    if (!t)
        return;
    // Document key, line numbers and volgnr2 together name one row. The same list is bound in the
    // existence check and at the end of the UPDATE, so both address the same row.
    const QVariantList row = keyValues(t->dossier, t->key) + QVariantList{c.inInt(4), c.inInt(5), c.inInt(6)};
    const QString where = QLatin1String(kKeyWhere) + QStringLiteral(" AND lynnr = ? AND lynnr2 = ? AND volgnr2 = ?");
    QSqlDatabase db = c.server.storage().db();
    QSqlQuery q = runBound(db, QStringLiteral("SELECT 1 FROM doc_anl WHERE %1").arg(where), row, "reading the analytic row");
    if (!q.next())
        return refuse(c, QStringLiteral("Analytische lijn bestaat niet."));
    // A null QString would be bound as SQL NULL, so it is turned into an empty text further down.
    // The debit and credit amounts are rounded to cents, while the quantity in parameter 9 is
    // stored as sent.
    const QString comm = c.inString(10);
    runBound(db, QStringLiteral("UPDATE doc_anl SET db = ?, cr = ?, aantal = ?, comm = ? WHERE %1").arg(where),
             QVariantList{round2(c.inDouble(7)), round2(c.inDouble(8)), c.inDouble(9),
                          comm.isNull() ? QStringLiteral("") : comm}
                 + row,
             "storing the analytic row");
    c.setRecord(c.resultOrdinal(), *okResult());
}

// pBjnr, pSoortDoc, pDagb, pPLanKode, pArek, pVolgnr: removes a plan (one of its accounts
// when pArek is given) from every line of the document.
void analyticDelete(Call &c)
{
    // pVolgnr comes after the plan and the account in this call, at position 5, so keyAt with its
    // four consecutive positions does not fit.
    const DocKey k{c.inInt(0), c.inString(1).trimmed(), c.inString(2).trimmed(), c.inInt(5)};
    const auto t = writableDocument(c, k, true, "AVFD");
    if (!t)
        return;
    const QString plan = c.inString(3).trimmed(), arek = c.inString(4).trimmed();
    QString sql = QStringLiteral("DELETE FROM doc_anl WHERE %1 AND plankode = ?").arg(QLatin1String(kKeyWhere));
    QVariantList values = keyValues(t->dossier, t->key) + QVariantList{plan};
    // An empty account widens the deletion to the whole plan. The condition and its value are
    // appended together, which keeps the number of placeholders equal to the number of bound
    // values. Deleting nothing also counts as success.
    if (!arek.isEmpty()) {
        sql += QStringLiteral(" AND arek = ?");
        values << arek;
    }
    runBound(c.server.storage().db(), sql, values, "deleting the analytic plan");
    c.setRecord(c.resultOrdinal(), *okResult());
}

// ---- Intrastat ----


// The Intrastat defaults of a relation, beside its other bookkeeping parameters.
const char *const kIntrastatDefaults[] = {"isbh", "isvervoer", "isregio", "isinco", "isgc"};

// Fills dossiers 1 and 2, and can run at every demo start because the goods codes are replaced and
// the updates set fixed values. The dosadrksb columns it sets must exist already. Without a Dutch
// supplier, MIN(klnr) is NULL, the comparison matches no row, and the defaults are simply not set.
void seedDemoIntrastat(QSqlDatabase db)
{
    // The system's lists come with the tables; the dossiers get goods codes with and
    // without a supplementary unit.
    for (int dossier : {1, 2})
        runBound(db,
                 QStringLiteral("INSERT OR REPLACE INTO dosisgc (dossierid, iscode, oms, aanv) VALUES "
                                "(?, '84713000', 'Draagbare computers', 'p/st'), "
                                "(?, '84714100', 'Andere computers', ''), "
                                "(?, '22042110', 'Wijn in flessen', 'l')"),
                 {dossier, dossier, dossier}, "demo goods codes");
    // The first Dutch supplier buys in with its Intrastat defaults; the intra-community
    // proposals go to Intrastat.
    runBound(db,
             QStringLiteral("UPDATE dosadrksb SET isbh = 'NL', isvervoer = '3', isregio = '1', isinco = 'DAP', "
                            "isgc = '84714100' WHERE dossierid = 1 AND kl = 'L' AND klnr = (SELECT MIN(klnr) FROM "
                            "dosadr WHERE dossierid = 1 AND kl = 'L' AND isoland = 'NL')"),
             {}, "demo Intrastat defaults");
    runBound(db, QStringLiteral("UPDATE bjbvrst SET isints = 'J' WHERE bvrst = 'IC'"), {}, "demo Intrastat proposals");
}

// True when the query gives at least one row; the selected value itself is ignored. intrastatWrite
// uses it both for code lists and for finding an existing Intrastat line.
bool codeKnown(QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q = runBound(db, sql, values, "reading an Intrastat code");
    return q.next();
}

// pMode ("I", "U" or "D") and pDocD4: one Intrastat line of a journal line. Every code
// must be known; a sales line also needs its country of origin and a VAT number.
void intrastatWrite(Call &c)
{
    const QString mode = c.inString(0).trimmed().toUpper();
    auto record = c.inRecord(1);
    const auto *d4 = dynamic_cast<const TDocD4 *>(record.get());
    if (!d4) {
        if (needsLevel(c, LevelUser))
            refuse(c, QStringLiteral("Geen Intrastat gegevens ontvangen."));
        return;
    }
    const auto t = writableDocument(c, {d4->Bjnr, d4->SoortDoc.trimmed(), d4->Dagb.trimmed(), d4->Volgnr}, true);
    // The order of the two tests matters: `*t` may be used only after `!t` has been ruled out.
    // Both functions have already answered their own refusal, so nothing is added here.
    if (!t || !existingLine(c, *t, d4->Lynnr, d4->Lynnr2))
        return;
    if (mode != QLatin1String("I") && mode != QLatin1String("U") && mode != QLatin1String("D"))
        return refuse(c, QStringLiteral("Onbekende bewerking %1.").arg(mode));
    QSqlDatabase db = c.server.storage().db();
    const QVariantList line = keyValues(t->dossier, t->key) + QVariantList{d4->Lynnr, d4->Lynnr2};
    const QString lineWhere = QLatin1String(kKeyWhere) + QStringLiteral(" AND lynnr = ? AND lynnr2 = ?");
    // "U" and "D" need a line with the given volgnr2. "I" skips the test because it gets a fresh
    // number below and ignores the one received.
    if (mode != QLatin1String("I")
        && !codeKnown(db, QStringLiteral("SELECT 1 FROM doc_d4 WHERE %1 AND volgnr2 = ?").arg(lineWhere),
                      line + QVariantList{d4->Volgnr2}))
        return refuse(c, QStringLiteral("Intrastat lijn %1 bestaat niet.").arg(d4->Volgnr2));
    // Deletion comes before the code checks on purpose of order: a line whose codes are no longer
    // in the lists can still be removed, and the caller need not send valid codes for it.
    if (mode == QLatin1String("D")) {
        runBound(db, QStringLiteral("DELETE FROM doc_d4 WHERE %1 AND volgnr2 = ?").arg(lineWhere),
                 line + QVariantList{d4->Volgnr2}, "deleting the Intrastat line");
        return c.setRecord(c.resultOrdinal(), *okResult());
    }
    const bool sale = t->key.soortdoc == QLatin1String("V");
    // Countries and goods codes are looked up within the dossier, whereas the lists is001 to is004
    // are shared by all dossiers.
    const auto country = [&](const QString &iso) {
        return codeKnown(db, QStringLiteral("SELECT 1 FROM doslanden WHERE dossierid = ? AND isoafk = ?"),
                         {t->dossier, iso.trimmed()});
    };
    // The checks form one else-if chain, so the first failing field gives the message and later
    // ones are not queried. Origin and VAT number are tested only for a sale; on a purchase the
    // values received are ignored and blanks are stored.
    QString fault;
    if (!country(d4->HerkBest))
        fault = QStringLiteral("Onbekend land %1.").arg(d4->HerkBest.trimmed());
    else if (!codeKnown(db, QStringLiteral("SELECT 1 FROM is001 WHERE nr = ?"), {d4->Vervoer.trimmed()}))
        fault = QStringLiteral("Onbekende vervoerswijze %1.").arg(d4->Vervoer.trimmed());
    else if (!codeKnown(db, QStringLiteral("SELECT 1 FROM is002 WHERE nr = ?"), {d4->Aard.trimmed()}))
        fault = QStringLiteral("Onbekende aard van de transactie %1.").arg(d4->Aard.trimmed());
    else if (!codeKnown(db, QStringLiteral("SELECT 1 FROM is003 WHERE incoterm = ?"), {d4->IncoTerm.trimmed()}))
        fault = QStringLiteral("Onbekende leveringsvoorwaarden %1.").arg(d4->IncoTerm.trimmed());
    else if (!codeKnown(db, QStringLiteral("SELECT 1 FROM is004 WHERE regio = ?"), {d4->Regio.trimmed()}))
        fault = QStringLiteral("Onbekende regio %1.").arg(d4->Regio.trimmed());
    else if (!codeKnown(db, QStringLiteral("SELECT 1 FROM dosisgc WHERE dossierid = ? AND iscode = ?"),
                        {t->dossier, d4->Gc.trimmed()}))
        fault = QStringLiteral("Onbekende goederencode %1.").arg(d4->Gc.trimmed());
    else if (sale && !country(d4->Oorsprong))
        fault = QStringLiteral("Geef het land van oorsprong.");
    else if (sale && d4->BtwNr.trimmed().isEmpty())
        fault = QStringLiteral("Geef het BTW nummer van de afnemer.");
    if (!fault.isEmpty())
        return refuse(c, fault);
    int volgnr2 = d4->Volgnr2;
    if (mode == QLatin1String("I")) {
        QSqlQuery n = runBound(db, QStringLiteral("SELECT COALESCE(MAX(volgnr2), 0) + 1 FROM doc_d4 WHERE %1").arg(lineWhere),
                               line, "numbering the Intrastat line");
        n.next();
        volgnr2 = n.value(0).toInt();
    }
    // Writes the complete row for both modes, so an update must bring all fields and not only the
    // changed ones. An insert uses the new number and an update its own. wbasis is derived from
    // the document's rate: 200.00 at a koers of 1.1 gives 220.00.
    runBound(db,
             QStringLiteral("INSERT OR REPLACE INTO doc_d4 (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, volgnr2, "
                            "herkbest, oorsprong, vervoer, incoterm, regio, aard, btwnr, gc, massa, aanv, aanve, wdoc, "
                            "wbasis) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             line + QVariantList{volgnr2, d4->HerkBest.trimmed(), sale ? d4->Oorsprong.trimmed() : QString(""),
                                 d4->Vervoer.trimmed(), d4->IncoTerm.trimmed(), d4->Regio.trimmed(), d4->Aard.trimmed(),
                                 sale ? d4->BtwNr.trimmed() : QString(""), d4->Gc.trimmed(), d4->Massa, d4->Aanv,
                                 d4->AanvE.trimmed(), round2(d4->WDoc), round2(d4->WDoc * t->koers)},
             "storing the Intrastat line");
    c.setRecord(c.resultOrdinal(), *okResult());
}

// The document key, pLynnr, pLynnr2: one Intrastat line of the whole line amount from
// the relation's Intrastat defaults, in place of the line's lines.
void intrastatCompose(Call &c)
{
    const auto t = writableDocument(c, keyAt(c, 0), true);
    if (!t)
        return;
    const int lynnr = c.inInt(4), lynnr2 = c.inInt(5);
    if (!existingLine(c, *t, lynnr, lynnr2))
        return;
    QSqlDatabase db = c.server.storage().db();
    // Starts from the header and the line, then finds the relation: kl "L" for a document of kind
    // "A", "K" otherwise. The left joins keep the row when the relation has no parameters or the
    // goods code is unknown, so the check below can give a clear refusal. The line numbers are
    // bound before the key because their placeholders sit in the first join.
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT k.isbh, k.isvervoer, k.isregio, k.isinco, k.isgc, a.btwnr, h.fc, "
                                          "ABS(l.db - l.cr), COALESCE(g.aanv, '') FROM doc_headers h JOIN doc_lines l ON "
                                          "l.dossierid = h.dossierid AND l.bjnr = h.bjnr AND l.soortdoc = h.soortdoc AND "
                                          "l.dagb = h.dagb AND l.volgnr = h.volgnr AND l.lynnr = ? AND l.lynnr2 = ? "
                                          "LEFT JOIN dosadrksb k ON k.dossierid = h.dossierid AND k.kl = CASE WHEN "
                                          "h.soortdoc = 'A' THEN 'L' ELSE 'K' END AND k.klnr = h.klnr LEFT JOIN dosadr a "
                                          "ON a.dossierid = k.dossierid AND a.kl = k.kl AND a.klnr = k.klnr LEFT JOIN "
                                          "dosisgc g ON g.dossierid = h.dossierid AND g.iscode = k.isgc WHERE "
                                          "h.dossierid = ? AND h.bjnr = ? AND h.soortdoc = ? AND h.dagb = ? AND "
                                          "h.volgnr = ?"),
                           QVariantList{lynnr, lynnr2} + keyValues(t->dossier, t->key), "reading the relation's defaults");
    // Country and goods code are the two defaults that must be filled; a NULL from a left join
    // reads as an empty text and is refused as well. This happens before the DELETE, so the line
    // keeps its current Intrastat rows when nothing can be composed.
    if (!q.next() || q.value(0).toString().trimmed().isEmpty() || q.value(4).toString().trimmed().isEmpty())
        return refuse(c, QStringLiteral("De relatie heeft geen Intrastat gegevens."));
    const bool sale = t->key.soortdoc == QLatin1String("V");
    const QString herkbest = q.value(0).toString().trimmed();
    // ABS makes the value positive whichever side the line is booked on: db 0 and cr 500 give
    // 500.00, and at a koers of 1.1 a wbasis of 550.00.
    const double wdoc = round2(q.value(7).toDouble());
    const QVariantList line = keyValues(t->dossier, t->key) + QVariantList{lynnr, lynnr2};
    runBound(db, QStringLiteral("DELETE FROM doc_d4 WHERE %1 AND lynnr = ? AND lynnr2 = ?").arg(QLatin1String(kKeyWhere)),
             line, "replacing the Intrastat lines");
    // The row can have the fixed volgnr2 1 because the line was just emptied. The bound values
    // follow the INSERT columns, not the SELECT, so incoterm (3) comes before regio (2). The aard
    // becomes "2" when the header's fc is "C" and "1" otherwise. For a sale, the country of
    // destination also serves as the origin.
    runBound(db,
             QStringLiteral("INSERT INTO doc_d4 (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, volgnr2, herkbest, "
                            "oorsprong, vervoer, incoterm, regio, aard, btwnr, gc, aanve, wdoc, wbasis) VALUES (?, ?, ?, ?, "
                            "?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             line + QVariantList{herkbest, sale ? herkbest : QString(""), q.value(1).toString().trimmed(),
                                 q.value(3).toString().trimmed(), q.value(2).toString().trimmed(),
                                 q.value(6).toString().trimmed() == QLatin1String("C") ? QStringLiteral("2")
                                                                                      : QStringLiteral("1"),
                                 sale ? q.value(5).toString().trimmed() : QString(""), q.value(4).toString().trimmed(),
                                 q.value(8).toString().trimmed(), wdoc, round2(wdoc * t->koers)},
             "composing the Intrastat line");
    c.setRecord(c.resultOrdinal(), *okResult());
}

// Reads the lines in the order of their numbers. It takes a plain dossier and key instead of a
// Target, since showing a line does not depend on the document being open for writing.
std::unique_ptr<ksb::memtable::TFDMemTable> intrastatRows(QSqlDatabase db, int dossier, const DocKey &k, int lynnr,
                                                          int lynnr2)
{
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT * FROM doc_d4 WHERE %1 AND lynnr = ? AND lynnr2 = ? ORDER BY volgnr2")
                               .arg(QLatin1String(kKeyWhere)),
                           keyValues(dossier, k) + QVariantList{lynnr, lynnr2}, "reading the Intrastat lines");
    const OutColumn cols[] = {{"bjnr", FieldType::Integer, 0},       {"soortdoc", FieldType::String, 1},
                              {"dagb", FieldType::String, 6},        {"volgnr", FieldType::Integer, 0},
                              {"lynnr", FieldType::Integer, 0},      {"lynnr2", FieldType::Integer, 0},
                              {"volgnr2", FieldType::Integer, 0},    {"herkbest", FieldType::String, 2},
                              {"vervoer", FieldType::String, 1},     {"incoterm", FieldType::String, 3},
                              {"regio", FieldType::String, 1},       {"aard", FieldType::String, 2},
                              {"gc", FieldType::String, 8},          {"massa", FieldType::Float, 0},
                              {"aanv", FieldType::Float, 0},         {"aanve", FieldType::String, 10},
                              {"wdoc", FieldType::Currency, 0},      {"wbasis", FieldType::Currency, 0},
                              {"oorsprong", FieldType::String, 2},   {"btwnr", FieldType::String, 20}};
    return tableFrom(q, cols, int(std::size(cols)));
}

// The fiche zones of one journal line; a purchase or sales line without any answers the
// document's relation as beneficiary (one row without a zone), since the frame cannot
// choose one there.
std::unique_ptr<ksb::memtable::TFDMemTable> ficheRows(QSqlDatabase db, int dossier, const DocKey &k, int lynnr, int lynnr2)
{
    const QVariantList line = keyValues(dossier, k) + QVariantList{lynnr, lynnr2};
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT kl, klnr, fzone, bdoc, oms FROM doc_d6 WHERE %1 AND lynnr = ? AND "
                                          "lynnr2 = ? ORDER BY fzone")
                               .arg(QLatin1String(kKeyWhere)),
                           line, "reading the fiche");
    const OutColumn cols[] = {{"kl", FieldType::String, 1},
                              {"klnr", FieldType::String, 10},
                              {"fzone", FieldType::String, 4},
                              {"bdoc", FieldType::Currency, 0},
                              {"oms", FieldType::String, 255}};
    auto rows = tableFrom(q, cols, 5);
    // The fallback is a proposal only and is not stored. Other kinds keep the empty table. The
    // second query selects just kl and klnr, with an alias so that the computed column has the
    // name listed in `cols`; a kind "A" document gives "L" and a kind "V" document gives "K".
    if (rows->RecordCount() == 0 && (k.soortdoc == QLatin1String("A") || k.soortdoc == QLatin1String("V"))) {
        QSqlQuery h = runBound(db,
                               QStringLiteral("SELECT CASE WHEN soortdoc = 'A' THEN 'L' ELSE 'K' END AS kl, klnr FROM "
                                              "doc_headers WHERE %1")
                                   .arg(QLatin1String(kKeyWhere)),
                               keyValues(dossier, k), "reading the document's relation");
        rows = tableFrom(h, cols, 5);
    }
    return rows;
}

// pDOCD6: replaces the fiche 281.50 zones of one journal line.
void ficheUpdate(Call &c)
{
    auto record = c.inRecord(0);
    const auto *d6 = dynamic_cast<const TDOCD6 *>(record.get());
    if (!d6) {
        if (needsLevel(c, LevelUser))
            refuse(c, QStringLiteral("Geen fichegegevens ontvangen."));
        return;
    }
    const auto t = writableDocument(c, {d6->Bjnr, d6->SoortDoc.trimmed(), d6->Dagb.trimmed(), d6->Volgnr}, true, "AVFD");
    if (!t || !existingLine(c, *t, d6->Lynnr, d6->Lynnr2))
        return;
    QSqlDatabase db = c.server.storage().db();
    const QVariantList line = keyValues(t->dossier, t->key) + QVariantList{d6->Lynnr, d6->Lynnr2};
    // The received list is the complete new state: zones missing from it disappear, and an empty
    // list clears the fiche. For kinds "A" and "V", ficheRows then shows the document's relation
    // again.
    runBound(db, QStringLiteral("DELETE FROM doc_d6 WHERE %1 AND lynnr = ? AND lynnr2 = ?").arg(QLatin1String(kKeyWhere)),
             line, "replacing the fiche");
    for (int i = 0; i < d6->ItemList->Count(); ++i) {
        // A reference into the list owned by the received record, so it is valid only while
        // `record` lives. A null description is stored as an empty text instead of SQL NULL.
        const TDOCD6Item &item = *(*d6->ItemList)[i];
        runBound(db,
                 QStringLiteral("INSERT OR REPLACE INTO doc_d6 (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, "
                                "fzone, kl, klnr, bdoc, oms) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 line + QVariantList{item.FZone.trimmed(), item.KL.trimmed(), item.KLNR.trimmed(), round2(item.BDoc),
                                     item.Oms.isNull() ? QStringLiteral("") : item.Oms},
                 "storing a fiche zone");
    }
    c.setRecord(c.resultOrdinal(), *okResult());
}

} // namespace

// Adds up to three tables to `sets`, one for each of the D4, D6 and D5 flags in `info`, under the
// names the receiver looks them up by. It reads only, and relies on its caller for the right
// dossier.
void addLineDetailParts(QSqlDatabase db, int dossier, const TDOCInfo &info, ksb::datasnap::TFDJSONDataSets &sets)
{
    const DocKey k{info.Bjnr, info.SoortDoc.trimmed(), info.Dagb.trimmed(), info.Volgnr};
    // A negative second line number counts as 0, so -1 reads the line stored with lynnr2 0 while 2
    // stays 2. The fiche and quantity parts apply the same rule.
    if (info.D4)
        sets.Add(QStringLiteral("KSBDOCD4"), intrastatRows(db, dossier, k, info.D2lynnr, std::max(info.D2lynnr2, 0)));
    if (info.D6)
        sets.Add(QStringLiteral("KSBDOCD6"), ficheRows(db, dossier, k, info.D2lynnr, std::max(info.D2lynnr2, 0)));
    if (!info.D5)
        return;
    // Every unit of the line's account, with the number stored for the line (0 without).
    QSqlQuery q = runBound(
        db,
        QStringLiteral("SELECT u.hoev, COALESCE(d.aantal, 0) AS aantal FROM doc_lines l JOIN bjhoev u ON "
                       "u.dossierid = l.dossierid AND u.bjnr = l.bjnr AND u.brs = l.brs LEFT JOIN doc_d5 d ON "
                       "d.dossierid = l.dossierid AND d.bjnr = l.bjnr AND d.soortdoc = l.soortdoc AND d.dagb = l.dagb "
                       "AND d.volgnr = l.volgnr AND d.lynnr = l.lynnr AND d.lynnr2 = l.lynnr2 AND d.hoev = u.hoev "
                       "WHERE l.dossierid = ? AND l.bjnr = ? AND l.soortdoc = ? AND l.dagb = ? AND l.volgnr = ? AND "
                       "l.lynnr = ? AND l.lynnr2 = ? ORDER BY u.hoev"),
        keyValues(dossier, k) + QVariantList{info.D2lynnr, std::max(info.D2lynnr2, 0)}, "reading the quantities");
    // The table is added even when the account has no units, so a caller that asked for D5 finds
    // an empty table and not a missing one.
    sets.Add(QStringLiteral("KSBDOCD5"), tableFrom(q, {{"hoev", FieldType::String, 10}, {"aantal", FieldType::Float, 0}}));
}

// The steps build on each other: tables first, then the extra columns of dosadrksb, then the demo
// data that fills those columns, and finally the registrations that make them readable and
// callable.
void installDocumentLineDetails(StandinServer &server)
{
    QSqlDatabase db = server.storage().db();
    createIntrastatTables(db);
    QStringList have;
    QSqlQuery info = runBound(db, QStringLiteral("SELECT name FROM pragma_table_info('dosadrksb')"), {}, "reading columns");
    // Names are lower-cased because SQLite ignores case in column names while the list comparison
    // below does not.
    while (info.next())
        have << info.value(0).toString().toLower();
    for (const char *col : kIntrastatDefaults)
        if (!have.isEmpty() && !have.contains(QLatin1String(col)))
            runBound(db, QStringLiteral("ALTER TABLE dosadrksb ADD COLUMN %1 TEXT NOT NULL DEFAULT ''").arg(QLatin1String(col)),
                     {}, "adding the Intrastat defaults");
    // The demo rows are written inside one write transaction, and only when the server runs with
    // the demo option.
    if (server.options().demo)
        server.storage().writeTransaction([](QSqlDatabase tx) {
            seedDemoIntrastat(tx);
        });
    // The relation's bookkeeping parameters are read with their Intrastat defaults.
    if (const KnownTable *ksb = findKnownTable(QStringLiteral("DOSADRKSB"))) {
        // The registered entry is reached through a pointer to const, so it is copied, extended
        // and registered again. Testing each column first avoids listing one twice.
        KnownTable withDefaults = *ksb;
        for (const char *col : kIntrastatDefaults)
            if (!withDefaults.columns.contains(QLatin1String(col)))
                withDefaults.columns << QLatin1String(col);
        registerKnownTables({withDefaults});
    }
    registerKnownTables({{QStringLiteral("KSBDOCd2"), QStringLiteral("doc_d2_all"),
                          {"dossierid", "bjnr", "soortdoc", "dagb", "volgnr", "lynnr", "lynnr2", "volgnr2", "soortlyn",
                           "brs", "plankode", "arek"},
                          QStringLiteral("dossierid")}});
    // The handlers check with one statement and write with another, and intrastatWrite also
    // derives a new number from the current maximum. They depend on the write lock so that no
    // other locked write comes in between; a new handler of this kind needs the same wrapper.
    server.addHandler(QStringLiteral("B_DOC_D2_ANL_Insert"), underWriteLock(analyticInsert));
    server.addHandler(QStringLiteral("B_DOC_D2_ANL_Update"), underWriteLock(analyticUpdate));
    server.addHandler(QStringLiteral("B_DOC_D2_ANL_Delete"), underWriteLock(analyticDelete));
    server.addHandler(QStringLiteral("B_DOC_D3_InsertUpdate"), underWriteLock(gridInsertUpdate));
    server.addHandler(QStringLiteral("B_DOC_D3_Delete"), underWriteLock(gridDelete));
    server.addHandler(QStringLiteral("B_DOC_D5_Update"), underWriteLock(quantityUpdate));
    server.addHandler(QStringLiteral("B_DOC_D6_Update"), underWriteLock(ficheUpdate));
    server.addHandler(QStringLiteral("B_DOC_D4_InsertUpdateDelete"), underWriteLock(intrastatWrite));
    server.addHandler(QStringLiteral("B_DOC_D4_AutoOpmaak"), underWriteLock(intrastatCompose));
    server.addHandler(QStringLiteral("B_DOC_V_ICL_Update"), underWriteLock(listingUpdate));
    server.addHandler(QStringLiteral("B_DOC_AV_UpdateBTWL"), underWriteLock(clientListingUpdate));
    server.addHandler(QStringLiteral("B_DOC_A_UpdateWG"), underWriteLock(actualUseUpdate));
    server.addHandler(QStringLiteral("B_DOC_D2_ChangeBrs"), underWriteLock(changeAccount));
}

} // namespace ksb::standin
