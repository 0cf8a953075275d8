/*
 * Answers the calls that read, correct and check the lines of client listings and IC listings, and
 * adds up booked documents per relation. Reads open with a check for an open dossier and send back
 * an in-memory table. Line and header writes pass through write(), which checks the user's level
 * and runs the work in one transaction; line writes also ask linesFrozen or icLinesFrozen whether
 * the listing exists and is still below status 2. State lives in the database: a header row holds
 * the status, and its detail rows hang on it by key alone. installVatListings has to run first,
 * since it creates the tables that the handlers and the examples use.
 */
#include "VatListings.h"
#include "Answers.h"

#include "StandinServer.h"

#include "BASE500Objects.h"
#include "DateTime.h"
#include "KSB500Objects.h"
#include "MemTable.h"
#include "MiscFunctions.h"

#include <QDate>
#include <QSqlQuery>

#include <cmath>

namespace ksb::standin {

namespace {

using ksb::memtable::FieldType;
using ksb::memtable::TFDMemTable;

// Empty texts are stored as '' (the columns are NOT NULL), never as NULL.
QSqlQuery run(QSqlDatabase db, const QString &sql, QVariantList values = {})
{
    // Qt binds a default-constructed QString as SQL NULL, which a NOT NULL column rejects; the
    // examples pass one as the document kind of a line without a document. The list is taken by
    // value, so the caller's own values stay as they were.
    for (QVariant &v : values)
        if (v.typeId() == QMetaType::QString && v.toString().isNull())
            v = QStringLiteral("");
    return runBound(db, sql, values, "VAT listings");
}

// A client listing has one line per relation (klnr is in the key), while an IC listing numbers its
// lines, so one customer can have several there. No foreign key ties lines to their header, so
// whoever removes a header must remove its lines too. As the tables are only created when absent,
// a column added here does not reach a database that already has them. manmod is 'N' until a write
// by hand sets it to 'J'.
const char *const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS btwlh (dossierid INTEGER NOT NULL, jaar INTEGER NOT NULL, kl TEXT NOT NULL, "
    "status INTEGER NOT NULL DEFAULT 0, turnover REAL NOT NULL DEFAULT 0, farmer INTEGER NOT NULL DEFAULT 0, "
    "nihil INTEGER NOT NULL DEFAULT 0, comment TEXT NOT NULL DEFAULT '', opm TEXT NOT NULL DEFAULT '', "
    "bestand TEXT NOT NULL DEFAULT '', PRIMARY KEY (dossierid, jaar, kl))",
    "CREATE TABLE IF NOT EXISTS btwld (dossierid INTEGER NOT NULL, jaar INTEGER NOT NULL, kl TEXT NOT NULL, "
    "klnr TEXT NOT NULL, naam TEXT NOT NULL DEFAULT '', btwnr TEXT NOT NULL DEFAULT '', omzet REAL NOT NULL DEFAULT 0, "
    "btw REAL NOT NULL DEFAULT 0, manmod TEXT NOT NULL DEFAULT 'N', PRIMARY KEY (dossierid, jaar, kl, klnr))",
    "CREATE TABLE IF NOT EXISTS iclh (dossierid INTEGER NOT NULL, volgnr INTEGER NOT NULL, jaar INTEGER NOT NULL, "
    "kw INTEGER NOT NULL, status INTEGER NOT NULL DEFAULT 0, oms TEXT NOT NULL DEFAULT '', comment TEXT NOT NULL "
    "DEFAULT '', opm TEXT NOT NULL DEFAULT '', bestand TEXT NOT NULL DEFAULT '', PRIMARY KEY (dossierid, volgnr))",
    "CREATE TABLE IF NOT EXISTS icld (dossierid INTEGER NOT NULL, volgnr INTEGER NOT NULL, nr INTEGER NOT NULL, "
    "klnr TEXT NOT NULL DEFAULT '', naam1 TEXT NOT NULL DEFAULT '', btwnr TEXT NOT NULL DEFAULT '', iccode TEXT NOT "
    "NULL DEFAULT '', bedrag REAL NOT NULL DEFAULT 0, jaar INTEGER NOT NULL DEFAULT 0, kw INTEGER NOT NULL DEFAULT 0, "
    "manmod TEXT NOT NULL DEFAULT 'N', bjnr INTEGER NOT NULL DEFAULT 0, soortdoc TEXT NOT NULL DEFAULT '', dagb TEXT "
    "NOT NULL DEFAULT '', volgnrdoc INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (dossierid, volgnr, nr))",
};

// Rounds to two decimals with halves away from zero, the same way for credits as for debits:
// 12.346 becomes 1234.6, then 1235, then 12.35, and -12.346 becomes -12.35.
double cents(double v)
{
    return std::round(v * 100) / 100;
}

// The digits of a Belgian VAT number, so that BE0123.456.749, BE0123456749 and
// 0123456749 are one number; nine digits get the leading 0 they lost.
QString beDigits(const QString &btwnr)
{
    // Only digits survive, so prefix, points and spaces do not matter: "BE 456.789.034" leaves
    // nine digits and becomes 0456789034. Other lengths come back unpadded, and a text without
    // digits gives an empty string, which linesByNumber uses to skip blank numbers.
    QString digits;
    for (QChar ch : btwnr)
        if (ch.isDigit())
            digits += ch;
    return digits.size() == 9 ? QLatin1Char('0') + digits : digits;
}

// Runs a write in one transaction after the rights check and answers its result.
void write(Call &c, const std::function<std::unique_ptr<TResult>(QSqlDatabase)> &work)
{
    // Without the level the work is never started and no transaction is opened.
    if (!needsLevel(c, LevelUser))
        return;
    // The work has to return a result on each of its paths, because the pointer is dereferenced
    // below. The null that linesFrozen and icLinesFrozen give for "go on" must therefore never be
    // passed on as the outcome.
    std::unique_ptr<TResult> result;
    c.server.storage().writeTransaction([&](QSqlDatabase db) { result = work(db); });
    c.setRecord(c.resultOrdinal(), *result);
}

// ---- client listing ----------------------------------------------------------------

struct Listing {
    // Kept apart from the status, because a listing that was just made also has status 0 and would
    // otherwise look the same as a missing one.
    bool found = false;
    int status = 0;
    double turnover = 0;
    bool farmer = false, nihil = false;
};

// The kind is compared exactly as given, which is why the callers trim it first.
Listing findListing(QSqlDatabase db, int dossier, int jaar, const QString &kl)
{
    QSqlQuery q = run(db, QStringLiteral("SELECT status, turnover, farmer, nihil FROM btwlh WHERE dossierid = ? AND "
                                         "jaar = ? AND kl = ?"),
                      {dossier, jaar, kl});
    // The braces fill the members in their order of declaration, so the SELECT's columns and the
    // struct must be changed together. With no row the defaults stay and found is false.
    Listing l;
    if (q.next())
        l = {true, q.value(0).toInt(), q.value(1).toDouble(), q.value(2).toBool(), q.value(3).toBool()};
    return l;
}

// Used in the messages to the user: 2024 with "L" gives "BTW-Listing Leveranciers 2024", and any
// other kind is named as customers.
QString listingName(int jaar, const QString &kl)
{
    return QStringLiteral("BTW-Listing %1 %2").arg(kl == QLatin1String("L") ? QStringLiteral("Leveranciers")
                                                                            : QStringLiteral("Klanten"))
        .arg(jaar);
}

// The listing of a line write, or the refusal when it does not exist or is frozen.
std::unique_ptr<TResult> linesFrozen(QSqlDatabase db, int dossier, int jaar, const QString &kl)
{
    // Called inside the write's transaction, ahead of the first change, so that the status it
    // judges belongs to the same unit of work as the change itself.
    const Listing l = findListing(db, dossier, jaar, kl);
    if (!l.found)
        return failure(QStringLiteral("%1 bestaat niet.").arg(listingName(jaar, kl)));
    // Statuses 0 and 1 leave the lines open; 2 and 3 freeze them. The header calls do not pass
    // here and work at any status.
    if (l.status >= 2)
        return failure(QStringLiteral("De lijnen van een verstuurde BTW-Listing kunnen niet meer gewijzigd worden."));
    return nullptr;
}

// The fields stand in the same order as kLineColumns, because appendRows copies by position and
// not by name.
std::unique_ptr<TFDMemTable> btwldTable()
{
    auto t = std::make_unique<TFDMemTable>();
    t->AddField(QStringLiteral("JAAR"), FieldType::Integer, 0);
    t->AddField(QStringLiteral("KL"), FieldType::String, 1);
    t->AddField(QStringLiteral("KLNR"), FieldType::String, 10);
    t->AddField(QStringLiteral("NAAM"), FieldType::String, 40);
    t->AddField(QStringLiteral("BTWNR"), FieldType::String, 20);
    t->AddField(QStringLiteral("OMZET"), FieldType::Currency, 0);
    t->AddField(QStringLiteral("BTW"), FieldType::Currency, 0);
    t->AddField(QStringLiteral("MANMOD"), FieldType::String, 1);
    t->Open();
    return t;
}

// Copies the remaining rows by position: column i of the query goes into field i of the table. The
// query must still stand before its first row, since a row already stepped onto would be left out,
// and it must select at least as many columns as the table has fields.
void appendRows(TFDMemTable &t, QSqlQuery &q)
{
    const int n = t.FieldCount();
    while (q.next()) {
        t.Append();
        for (int i = 0; i < n; ++i)
            t.Fields(i).SetAsVariant(q.value(i));
        t.Post();
    }
}

// Shared by the sorted read and the duplicates read, so both match btwldTable. A column added here
// needs its field there at the same position.
const QString kLineColumns = QStringLiteral("jaar, kl, klnr, naam, btwnr, omzet, btw, manmod");

// B_BTWLD_Select(pJaar, pKL, pSort, pWijzOnTop, var pTurnover, var pFarmer, var pNihil):
// sorts by number, name, amount descending or ascending.
void selectLines(Call &c)
{
    if (refuseReadWithoutDossier(c))
        return;
    QSqlDatabase db = c.server.storage().db();
    const int jaar = c.inInt(0);
    const QString kl = c.inString(1).trimmed();
    const Listing l = findListing(db, c.session->dossierId, jaar, kl);
    // The header is needed for the three output values, and it also tells a missing listing, which
    // is refused, from an existing one without lines, which answers an empty table.
    if (!l.found)
        return refuseRead(c, QStringLiteral("%1 bestaat niet.").arg(listingName(jaar, kl)));
    QSqlQuery q = clientListingLines(db, c.session->dossierId, jaar, kl, c.inInt(2), c.inBool(3));
    auto t = btwldTable();
    appendRows(*t, q);
    // The output values are found by parameter name, so their place after the inputs does not
    // matter here.
    c.setDouble(c.ordinalOf("pTurnover"), l.turnover);
    c.setBool(c.ordinalOf("pFarmer"), l.farmer);
    c.setBool(c.ordinalOf("pNihil"), l.nihil);
    answerDataSet(c, QStringLiteral("BTWLD"), std::move(t));
}

// The name of a relation, empty when it does not exist.
QString relationName(QSqlDatabase db, int dossier, const QString &kl, const QString &klnr, bool *found = nullptr)
{
    // The found flag separates a relation whose name is blank from one that does not exist; both
    // give an empty text, so a caller that must refuse unknown relations has to pass the pointer.
    QSqlQuery q = run(db, QStringLiteral("SELECT naam1 FROM dosadr WHERE dossierid = ? AND kl = ? AND klnr = ?"),
                      {dossier, kl, klnr});
    const bool has = q.next();
    if (found)
        *found = has;
    return has ? q.value(0).toString() : QString();
}

// B_BTWLD_Insert and B_BTWLD_Wijzig (pJaar, pKL, pKLNR, pBTWNR, pOmzet, pBTW).
void writeLine(Call &c, bool insert)
{
    // The inputs are read and trimmed before the transaction starts. The number is stored as
    // typed, points included; it is reduced to digits only when numbers are compared.
    const int jaar = c.inInt(0);
    const QString kl = c.inString(1).trimmed(), klnr = c.inString(2).trimmed(), btwnr = c.inString(3).trimmed();
    // Rounded before they are stored, so that later sums start from whole cents.
    const double omzet = cents(c.inDouble(4)), btw = cents(c.inDouble(5));
    // The session is looked at before write() has checked the rights, so a missing one has to give
    // 0 here and not a null dereference.
    const int dossier = c.session ? c.session->dossierId : 0;
    write(c, [&](QSqlDatabase db) -> std::unique_ptr<TResult> {
        if (auto refused = linesFrozen(db, dossier, jaar, kl))
            return refused;
        if (klnr.isEmpty())
            return failure(QStringLiteral("Geen klant/leverancier opgegeven."));
        // One lookup serves both calls: an insert needs the line to be absent, a change needs it
        // to be present. Testing it first gives the user a clear message where the primary key
        // would only give a database error.
        QSqlQuery have = run(db, QStringLiteral("SELECT 1 FROM btwld WHERE dossierid = ? AND jaar = ? AND kl = ? AND "
                                                "klnr = ?"),
                             {dossier, jaar, kl, klnr});
        const bool exists = have.next();
        if (insert && exists)
            return failure(QStringLiteral("%1 staat al in de BTW-Listing.").arg(klnr));
        if (!insert && !exists)
            return failure(QStringLiteral("%1 staat niet in de BTW-Listing.").arg(klnr));
        // The name is copied from the relation once, cut to the 40 characters of the NAAM field.
        // The listing's own kind selects the relation, so a customer number is not accepted in a
        // supplier listing unless a supplier has that number too.
        if (insert) {
            bool known = false;
            const QString naam = relationName(db, dossier, kl, klnr, &known);
            if (!known)
                return failure(QStringLiteral("Adres %1 bestaat niet.").arg(klnr));
            run(db, QStringLiteral("INSERT INTO btwld (dossierid, jaar, kl, klnr, naam, btwnr, omzet, btw, manmod) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'J')"),
                {dossier, jaar, kl, klnr, naam.left(40), btwnr, omzet, btw});
        } else {
            // The stored name is left alone, so a later rename of the relation does not show in
            // the listing. manmod becomes 'J', which clientListingLines can use to put changed
            // lines on top.
            run(db, QStringLiteral("UPDATE btwld SET btwnr = ?, omzet = ?, btw = ?, manmod = 'J' WHERE dossierid = ? "
                                   "AND jaar = ? AND kl = ? AND klnr = ?"),
                {btwnr, omzet, btw, dossier, jaar, kl, klnr});
        }
        return okResult();
    });
}

// B_BTWLD_Delete(pJaar, pKL, pKLNR).
void deleteLine(Call &c)
{
    const int jaar = c.inInt(0);
    const QString kl = c.inString(1).trimmed(), klnr = c.inString(2).trimmed();
    const int dossier = c.session ? c.session->dossierId : 0;
    write(c, [&](QSqlDatabase db) -> std::unique_ptr<TResult> {
        if (auto refused = linesFrozen(db, dossier, jaar, kl))
            return refused;
        QSqlQuery q = run(db, QStringLiteral("DELETE FROM btwld WHERE dossierid = ? AND jaar = ? AND kl = ? AND klnr = ?"),
                          {dossier, jaar, kl, klnr});
        // The count of deleted rows doubles as the existence test; since the key is complete, it
        // is 0 or 1.
        if (q.numRowsAffected() < 1)
            return failure(QStringLiteral("%1 staat niet in de BTW-Listing.").arg(klnr));
        return okResult();
    });
}

// The lines of a listing grouped by their Belgian number (blank numbers are not
// duplicates of each other).
QHash<QString, QStringList> linesByNumber(QSqlDatabase db, int dossier, int jaar, const QString &kl)
{
    // Grouping happens here and not in SQL because the stored notation differs per line.
    // BE0123.456.749 and 0123456749 are different texts but fall under the one key 0123456749.
    QSqlQuery q = run(db, QStringLiteral("SELECT klnr, btwnr FROM btwld WHERE dossierid = ? AND jaar = ? AND kl = ?"),
                      {dossier, jaar, kl});
    QHash<QString, QStringList> groups;
    while (q.next()) {
        const QString key = beDigits(q.value(1).toString());
        if (!key.isEmpty())
            groups[key] << q.value(0).toString();
    }
    return groups;
}

// B_BTWLD_SelectDups(pJaar, pKL): the lines that share a VAT number with another line,
// by number and relation.
void selectDuplicates(Call &c)
{
    if (refuseReadWithoutDossier(c))
        return;
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId, jaar = c.inInt(0);
    const QString kl = c.inString(1).trimmed();
    if (!findListing(db, dossier, jaar, kl).found)
        return refuseRead(c, QStringLiteral("%1 bestaat niet.").arg(listingName(jaar, kl)));
    // Collects the relation numbers of each group with at least two lines. The second query then
    // reads the full rows, so the answer has the same columns as the normal read.
    QStringList dups;
    const auto groups = linesByNumber(db, dossier, jaar, kl);
    for (const QStringList &g : groups)
        if (g.size() > 1)
            dups += g;
    auto t = btwldTable();
    // The values follow the order of the question marks: the three key values first, then one
    // value per relation number, added in step with its mark.
    QVariantList values{dossier, jaar, kl};
    QStringList marks;
    for (const QString &klnr : dups) {
        values << klnr;
        marks << QStringLiteral("?");
    }
    // Without duplicates the query is skipped, and the answer is an empty table that still has its
    // columns.
    if (!dups.isEmpty()) {
        QSqlQuery q = run(db,
                          QStringLiteral("SELECT %1 FROM btwld WHERE dossierid = ? AND jaar = ? AND kl = ? AND klnr IN "
                                         "(%2) ORDER BY btwnr, klnr")
                              .arg(kLineColumns, marks.join(QLatin1Char(','))),
                          values);
        appendRows(*t, q);
    }
    answerDataSet(c, QStringLiteral("BTWLD"), std::move(t));
}

// B_BTWLD_MergeDups(pJaar, pKL, pOudBTWNR, pNieuwBTWNR, pKLNR): the lines with the old
// number go into the line of pKLNR (amounts summed), which takes the new number.
void mergeDuplicates(Call &c)
{
    const int jaar = c.inInt(0);
    const QString kl = c.inString(1).trimmed(), oud = c.inString(2).trimmed(), nieuw = c.inString(3).trimmed(),
                  klnr = c.inString(4).trimmed();
    const int dossier = c.session ? c.session->dossierId : 0;
    write(c, [&](QSqlDatabase db) -> std::unique_ptr<TResult> {
        if (auto refused = linesFrozen(db, dossier, jaar, kl))
            return refused;
        // The old number is compared by its digits, so the lines to merge may write it in
        // different ways. An unknown number, or one without digits, gives an empty group and ends
        // in the refusal below.
        const QStringList group = linesByNumber(db, dossier, jaar, kl).value(beDigits(oud));
        // The line that stays must itself carry the old number. Testing this before the loop means
        // that nothing has been deleted when the call is refused.
        if (!group.contains(klnr))
            return failure(QStringLiteral("%1 heeft niet het BTW-Nr %2.").arg(klnr, oud));
        double omzet = 0, btw = 0;
        // The kept line is added to the sums but not deleted. With lines of 12500.00 and 950.00
        // turnover and 2625.00 and 199.50 VAT, the kept line ends at 13450.00 and 2824.50.
        for (const QString &nr : group) {
            QSqlQuery q = run(db, QStringLiteral("SELECT omzet, btw FROM btwld WHERE dossierid = ? AND jaar = ? AND "
                                                 "kl = ? AND klnr = ?"),
                              {dossier, jaar, kl, nr});
            if (q.next()) {
                omzet += q.value(0).toDouble();
                btw += q.value(1).toDouble();
            }
            if (nr != klnr)
                run(db, QStringLiteral("DELETE FROM btwld WHERE dossierid = ? AND jaar = ? AND kl = ? AND klnr = ?"),
                    {dossier, jaar, kl, nr});
        }
        // Comes after the loop because it overwrites the kept line's own amounts, which the loop
        // still has to read.
        run(db, QStringLiteral("UPDATE btwld SET btwnr = ?, omzet = ?, btw = ?, manmod = 'J' WHERE dossierid = ? AND "
                               "jaar = ? AND kl = ? AND klnr = ?"),
            {nieuw, cents(omzet), cents(btw), dossier, jaar, kl, klnr});
        auto ok = okResult();
        // Counts the lines that disappeared and not the kept one, so a group of two answers 1 and
        // a group of one answers 0.
        ok->xRowsAffected = int(group.size()) - 1;
        return ok;
    });
}

// B_BTWL_UpdateTurnover(pJaar, pKL, pTurnover, pFarmer, pNIHIL, pComment, pOpm): the
// header, at any status.
void updateHeader(Call &c)
{
    const int jaar = c.inInt(0);
    const QString kl = c.inString(1).trimmed();
    const int dossier = c.session ? c.session->dossierId : 0;
    write(c, [&](QSqlDatabase db) -> std::unique_ptr<TResult> {
        // Tested separately because an UPDATE that matches no row is no error and would be
        // answered as a success.
        if (!findListing(db, dossier, jaar, kl).found)
            return failure(QStringLiteral("%1 bestaat niet.").arg(listingName(jaar, kl)));
        run(db, QStringLiteral("UPDATE btwlh SET turnover = ?, farmer = ?, nihil = ?, comment = ?, opm = ? WHERE "
                               "dossierid = ? AND jaar = ? AND kl = ?"),
            {cents(c.inDouble(2)), int(c.inBool(3)), int(c.inBool(4)), c.inString(5), c.inString(6), dossier, jaar, kl});
        return okResult();
    });
}

// B_BTWL_Update(pJaar, pKL, pStatus, pBestand).
void updateStatus(Call &c)
{
    const int jaar = c.inInt(0);
    const QString kl = c.inString(1).trimmed();
    const int status = c.inInt(2), dossier = c.session ? c.session->dossierId : 0;
    write(c, [&](QSqlDatabase db) -> std::unique_ptr<TResult> {
        if (!findListing(db, dossier, jaar, kl).found)
            return failure(QStringLiteral("%1 bestaat niet.").arg(listingName(jaar, kl)));
        // Each status from 0 to 3 is accepted whatever the present one is. Going from 2 back to 1
        // is thus possible, and linesFrozen then lets the lines be changed again.
        if (status < 0 || status > 3)
            return failure(QStringLiteral("Ongeldige status %1.").arg(status));
        // The file name is written along with the status on each call, so an empty one clears the
        // name that was stored before.
        run(db, QStringLiteral("UPDATE btwlh SET status = ?, bestand = ? WHERE dossierid = ? AND jaar = ? AND kl = ?"),
            {status, c.inString(3), dossier, jaar, kl});
        return okResult();
    });
}

// The documents of the dossier not yet booked definitively (status below 2) with a line
// dated in [van, tot], per kind: purchases, sales, financial, miscellaneous.
void countUnfinished(QSqlDatabase db, int dossier, double van, double tot, TBTWResult &r)
{
    // The document tables are not created here. While either of them is absent there is nothing to
    // count, and the counters keep the values the caller set.
    QSqlQuery have = run(db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                                            "('doc_headers', 'doc_lines')"));
    if (!have.next() || have.value(0).toInt() < 2)
        return;
    // The EXISTS test looks for at least one line in the range, so a document with ten lines there
    // is counted once. A join would count it ten times.
    QSqlQuery q = run(db, QStringLiteral("SELECT h.soortdoc, COUNT(*) FROM doc_headers h WHERE h.dossierid = ? AND "
                                         "h.status < 2 AND EXISTS (SELECT 1 FROM doc_lines l WHERE l.dossierid = "
                                         "h.dossierid AND l.bjnr = h.bjnr AND l.soortdoc = h.soortdoc AND l.dagb = "
                                         "h.dagb AND l.volgnr = h.volgnr AND l.datum >= ? AND l.datum < ?) GROUP BY "
                                         "h.soortdoc"),
                      {dossier, van, std::floor(tot) + 1});
    // The kinds are grouped as stored but compared trimmed and in capitals, so two groups can land
    // on one counter; this is why the counts are added and not assigned.
    while (q.next()) {
        const QString kind = q.value(0).toString().trimmed().toUpper();
        const int n = q.value(1).toInt();
        // A kind other than A, V or F is counted as miscellaneous, so no unfinished document drops
        // out of the total.
        if (kind == QLatin1String("A"))
            r.xAANKerr += n;
        else if (kind == QLatin1String("V"))
            r.xVERKerr += n;
        else if (kind == QLatin1String("F"))
            r.xFINerr += n;
        else
            r.xDIVerr += n;
    }
}

// Shared end of the three period checks. Unfinished documents only raise the counters and their
// total xErr; IsSuccess is set to false just when no dossier is open, so a caller has to look at
// both.
void answerCheck(Call &c, double van, double tot)
{
    auto r = ksb::datasnap::makeRecord<TBTWResult>();
    r->Initialiseren();
    if (!c.session || c.session->dossierId <= 0) {
        r->IsSuccess = false;
        r->ExtMss = QStringLiteral("Er is geen dossier geopend.");
    } else {
        // The end day counts in full: countUnfinished takes the whole part of tot and adds 1 as an
        // exclusive limit, so with tot 100.75 a line at 100.99 is included and one at 101 is not.
        countUnfinished(c.server.storage().db(), c.session->dossierId, van, tot, *r);
        r->xErr = r->xAANKerr + r->xVERKerr + r->xFINerr + r->xDIVerr;
    }
    c.setRecord(c.resultOrdinal(), *r);
}

// B_BTWL_Check(pJaar, pKL, pMinOmzet): the unfinished documents of the year.
void checkListingYear(Call &c)
{
    const int jaar = c.inInt(0);
    // The year is bounded before it goes into QDate, and the refusal is given in the same record
    // type as a normal answer, so the client can read either one.
    if (jaar < 1900 || jaar > 9999) {
        auto r = ksb::datasnap::makeRecord<TBTWResult>();
        r->Initialiseren();
        r->IsSuccess = false;
        r->ExtMss = QStringLiteral("Ongeldig jaar %1.").arg(jaar);
        return c.setRecord(c.resultOrdinal(), *r);
    }
    answerCheck(c, ksb::rtl::dateToDateTime(QDate(jaar, 1, 1)), ksb::rtl::dateToDateTime(QDate(jaar, 12, 31)));
}

// B_BTWA_Check2(pJaar, pKw): the unfinished documents of a return's period, a month 1
// to 12 or a quarter 13 to 16.
void checkReturnPeriod(Call &c)
{
    const int jaar = c.inInt(0), kw = c.inInt(1);
    // These bounds also protect the sum below: a code above 16 would ask for a month after
    // December, and one below 1 for a month before January.
    if (jaar < 1900 || jaar > 9999 || kw < 1 || kw > 16) {
        auto r = ksb::datasnap::makeRecord<TBTWResult>();
        r->Initialiseren();
        r->IsSuccess = false;
        r->ExtMss = QStringLiteral("Ongeldige Periode");
        return c.setRecord(c.resultOrdinal(), *r);
    }
    // Code 14 gives (14 - 13) * 3 + 1 = 4, so the period starts on 1 April. Codes up to 12 are the
    // month itself.
    const QDate from = kw <= 12 ? QDate(jaar, kw, 1) : QDate(jaar, (kw - 13) * 3 + 1, 1);
    // Taking the first day after the period and going back one day avoids a table of month
    // lengths: code 2 in 2024 goes to 1 March and back to 29 February, and code 14 to 1 July and
    // back to 30 June.
    const QDate to = from.addMonths(kw <= 12 ? 1 : 3).addDays(-1);
    answerCheck(c, ksb::rtl::dateToDateTime(from), ksb::rtl::dateToDateTime(to));
}

// B_GetOmzetBtw_Adres(pKL, pKLNR, pPeriode, out pBTW, out pOmzet): what the relation's
// booked documents of the year came to, as the listing job adds them up.
void relationTurnover(Call &c)
{
    // Both amounts stay 0 when no dossier is open or nothing was booked for the relation. Neither
    // case is an error: the result is a success and the outputs are filled in any case.
    double btw = 0, omzet = 0;
    if (c.session && c.session->dossierId > 0) {
        // The false asks for documents at any status from 0 up, so provisional bookings count here
        // as well.
        const auto rows = bookedTurnover(c.server.storage().db(), c.session->dossierId, c.inString(0).trimmed(),
                                         c.inInt(2), false, c.inString(1).trimmed());
        if (!rows.empty()) {
            btw = rows.front().btw;
            omzet = rows.front().omzet;
        }
    }
    c.setDouble(c.ordinalOf("pBTW"), btw);
    c.setDouble(c.ordinalOf("pOmzet"), omzet);
    c.setRecord(c.resultOrdinal(), *okResult());
}

// ---- intra-community listing -------------------------------------------------------

int icStatus(QSqlDatabase db, int dossier, int volgnr)
{
    // -1 stands for a listing that does not exist. It cannot be mistaken for a stored status,
    // because updateIcHeader accepts only 0 to 3.
    QSqlQuery q = run(db, QStringLiteral("SELECT status FROM iclh WHERE dossierid = ? AND volgnr = ?"), {dossier, volgnr});
    return q.next() ? q.value(0).toInt() : -1;
}

// Follows the convention of linesFrozen: null means that the lines may be changed, anything else
// is the refusal to return.
std::unique_ptr<TResult> icLinesFrozen(QSqlDatabase db, int dossier, int volgnr)
{
    const int status = icStatus(db, dossier, volgnr);
    if (status < 0)
        return failure(QStringLiteral("IC-Listing %1 bestaat niet.").arg(volgnr));
    if (status >= 2)
        return failure(QStringLiteral("De lijnen van een verstuurde IC-Listing kunnen niet meer gewijzigd worden."));
    return nullptr;
}

// B_ICLD_Select(pVolgnr, pSort, pSelect, pSel): sorts by amount descending, ascending,
// name, or country and number; selects on the document (0) or the name (1).
void selectIcLines(Call &c)
{
    if (refuseReadWithoutDossier(c))
        return;
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId, volgnr = c.inInt(0);
    if (icStatus(db, dossier, volgnr) < 0)
        return refuseRead(c, QStringLiteral("IC-Listing %1 bestaat niet.").arg(volgnr));
    QSqlQuery q = icListingLines(db, dossier, volgnr, c.inInt(1), c.inInt(2), c.inString(3));
    auto t = std::make_unique<TFDMemTable>();
    // The fourteen fields stand in the order of the SELECT in icListingLines, because appendRows
    // fills them by position. Both lists must be changed together.
    const struct {
        const char *name;
        FieldType type;
        int size;
    } fields[] = {{"VOLGNR", FieldType::Integer, 0},  {"NR", FieldType::Integer, 0},     {"KLNR", FieldType::String, 10},
                  {"NAAM1", FieldType::String, 40},   {"BTWNR", FieldType::String, 20},  {"ICCODE", FieldType::String, 1},
                  {"BEDRAG", FieldType::Currency, 0}, {"JAAR", FieldType::Integer, 0},   {"KW", FieldType::Integer, 0},
                  {"MANMOD", FieldType::String, 1},   {"BJNR", FieldType::Integer, 0},   {"SOORTDOC", FieldType::String, 1},
                  {"DAGB", FieldType::String, 6},     {"VOLGNRDOC", FieldType::Integer, 0}};
    for (const auto &f : fields)
        t->AddField(QLatin1String(f.name), f.type, f.size);
    t->Open();
    appendRows(*t, q);
    answerDataSet(c, QStringLiteral("ICLD"), std::move(t));
}

// The checks of a line as the server stores it: a foreign EU number, a known code.
std::unique_ptr<TResult> icLineRefused(const QString &btwnr, const QString &iccode, int kw, int jaar)
{
    // Expects the number trimmed and in capitals, as writeIcLine passes it; a lower-case "be"
    // would not be recognised. The format of the number is not judged here but in checkIcListing.
    if (btwnr.isEmpty() || btwnr.startsWith(QLatin1String("BE")))
        return failure(QStringLiteral("Een IC-Listing bevat enkel buitenlandse BTW-nummers."));
    if (iccode != QLatin1String("S") && iccode != QLatin1String("L") && iccode != QLatin1String("T"))
        return failure(QStringLiteral("Ongeldige IC-code '%1'.").arg(iccode));
    // Year 0 means that the line corrects no earlier period, and the period code is then not
    // looked at. With a year, codes 0 to 17 and 31 to 34 pass: 5/2023 is accepted and 20/2023 is
    // refused.
    if (jaar != 0 && (jaar < 1900 || jaar > 9999 || !((kw >= 0 && kw <= 17) || (kw >= 31 && kw <= 34))))
        return failure(QStringLiteral("Ongeldige correctieperiode %1/%2.").arg(kw).arg(jaar));
    return nullptr;
}

// B_ICLD_Insert(pVolgnr, pKLNR, pBTWNR, pICCode, pBedrag, pKW, pJaar) and
// B_ICLD_Update(pVolgnr, pNR, pKLNR, ...).
void writeIcLine(Call &c, bool insert)
{
    // The update call has the line number as an extra second parameter, which moves all later ones
    // up by one. The customer is thus at 1 or 2, and the amount at 4 or 5.
    const int at = insert ? 1 : 2;
    const int volgnr = c.inInt(0), nr = insert ? 0 : c.inInt(1);
    const QString klnr = c.inString(at).trimmed(), btwnr = c.inString(at + 1).trimmed().toUpper(),
                  iccode = c.inString(at + 2).trimmed().toUpper();
    const double bedrag = cents(c.inDouble(at + 3));
    const int kw = c.inInt(at + 4), jaar = c.inInt(at + 5);
    const int dossier = c.session ? c.session->dossierId : 0;
    write(c, [&](QSqlDatabase db) -> std::unique_ptr<TResult> {
        if (auto refused = icLinesFrozen(db, dossier, volgnr))
            return refused;
        if (auto refused = icLineRefused(btwnr, iccode, kw, jaar))
            return refused;
        QString naam;
        // A line may be entered without a customer, and its name then stays blank on an insert. A
        // customer that is given must exist; it is looked up as kind K, as an IC listing has no
        // supplier side.
        if (!klnr.isEmpty()) {
            bool known = false;
            naam = relationName(db, dossier, QStringLiteral("K"), klnr, &known);
            if (!known)
                return failure(QStringLiteral("Klant %1 bestaat niet.").arg(klnr));
        }
        if (insert) {
            QSqlQuery next = run(db, QStringLiteral("SELECT COALESCE(MAX(nr), 0) + 1 FROM icld WHERE dossierid = ? AND "
                                                    "volgnr = ?"),
                                 {dossier, volgnr});
            // Needs no test, because an aggregate without GROUP BY returns exactly one row even
            // when the listing has no lines.
            next.next();
            // The document columns are not named and take their defaults of 0 and '', so a line
            // entered by hand refers to no document.
            run(db, QStringLiteral("INSERT INTO icld (dossierid, volgnr, nr, klnr, naam1, btwnr, iccode, bedrag, kw, "
                                   "jaar, manmod) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'J')"),
                {dossier, volgnr, next.value(0).toInt(), klnr, naam.left(40), btwnr, iccode, bedrag, kw, jaar});
            return okResult();
        }
        // Serves two ends: it proves that the line exists, and it supplies the name to keep when
        // no customer number is given.
        QSqlQuery old = run(db, QStringLiteral("SELECT naam1 FROM icld WHERE dossierid = ? AND volgnr = ? AND nr = ?"),
                            {dossier, volgnr, nr});
        if (!old.next())
            return failure(QStringLiteral("Lijn %1 bestaat niet.").arg(nr));
        if (klnr.isEmpty())
            naam = old.value(0).toString();
        // The document columns are left out on purpose of the change: a line that came from a
        // document keeps its reference to it after a correction by hand.
        run(db, QStringLiteral("UPDATE icld SET klnr = ?, naam1 = ?, btwnr = ?, iccode = ?, bedrag = ?, kw = ?, jaar = ?, "
                               "manmod = 'J' WHERE dossierid = ? AND volgnr = ? AND nr = ?"),
            {klnr, naam.left(40), btwnr, iccode, bedrag, kw, jaar, dossier, volgnr, nr});
        return okResult();
    });
}

// B_ICLD_Delete(pVolgnr, pNR).
void deleteIcLine(Call &c)
{
    const int volgnr = c.inInt(0), nr = c.inInt(1), dossier = c.session ? c.session->dossierId : 0;
    write(c, [&](QSqlDatabase db) -> std::unique_ptr<TResult> {
        if (auto refused = icLinesFrozen(db, dossier, volgnr))
            return refused;
        QSqlQuery q = run(db, QStringLiteral("DELETE FROM icld WHERE dossierid = ? AND volgnr = ? AND nr = ?"),
                          {dossier, volgnr, nr});
        // The lines that remain keep their numbers, so a number the client already holds still
        // points to the same line.
        if (q.numRowsAffected() < 1)
            return failure(QStringLiteral("Lijn %1 bestaat niet.").arg(nr));
        return okResult();
    });
}

// B_ICLH_UpdateComment(pVolgnr, pComment, pOpm) and B_ICLH_Update(pVolgnr, pStatus,
// pBestand): the header, at any status.
void updateIcHeader(Call &c, bool comment)
{
    const int volgnr = c.inInt(0), dossier = c.session ? c.session->dossierId : 0;
    write(c, [&](QSqlDatabase db) -> std::unique_ptr<TResult> {
        if (icStatus(db, dossier, volgnr) < 0)
            return failure(QStringLiteral("IC-Listing %1 bestaat niet.").arg(volgnr));
        // The two calls share only the listing number. The second parameter is the comment text in
        // one and the status in the other, so it may be read only inside its own branch.
        if (comment) {
            run(db, QStringLiteral("UPDATE iclh SET comment = ?, opm = ? WHERE dossierid = ? AND volgnr = ?"),
                {c.inString(1).left(2000), c.inString(2).left(2000), dossier, volgnr});
        } else {
            const int status = c.inInt(1);
            if (status < 0 || status > 3)
                return failure(QStringLiteral("Ongeldige status %1.").arg(status));
            run(db, QStringLiteral("UPDATE iclh SET status = ?, bestand = ? WHERE dossierid = ? AND volgnr = ?"),
                {status, c.inString(2), dossier, volgnr});
        }
        return okResult();
    });
}

// B_ICL_Check(pVan, pTot).
void checkIcPeriod(Call &c)
{
    // The client supplies the period as day numbers, from and to, and the limits are not checked
    // here; a range that ends before it starts simply counts nothing.
    answerCheck(c, c.inDouble(0), c.inDouble(1));
}

// The Belgian prefix is tested apart from the format, because a well-formed Belgian number still
// does not belong in an IC listing.
bool wrongIcNumber(const QString &btwnr)
{
    const QString n = btwnr.trimmed();
    return n.startsWith(QLatin1String("BE")) || !CheckVatNumberFormat(QStringLiteral("N"), n, false);
}

// B_ICL_Controle(pVolgNr, out pResult): xErr counts the lines whose number is Belgian
// or fails the EU format (their rows come back as an XML dataset stream), xCrErr and
// xRowsAffected the lines without IC code (named in Par1).
void checkIcListing(Call &c)
{
    auto r = okResult();
    // Built before the tests, because the table is sent back in any case: a refusal or a listing
    // without wrong numbers answers the same five fields with no rows.
    auto t = std::make_unique<TFDMemTable>();
    t->AddField(QStringLiteral("nr"), FieldType::Integer, 0);
    t->AddField(QStringLiteral("klnr"), FieldType::String, 10);
    t->AddField(QStringLiteral("naam1"), FieldType::String, 40);
    t->AddField(QStringLiteral("btwnr"), FieldType::String, 20);
    t->AddField(QStringLiteral("bedrag"), FieldType::Float, 0);
    t->Open();
    const int volgnr = c.inInt(0);
    if (!c.session || c.session->dossierId <= 0) {
        r = failure(QStringLiteral("Er is geen dossier geopend."));
    } else if (icStatus(c.server.storage().db(), c.session->dossierId, volgnr) < 0) {
        r = failure(QStringLiteral("IC-Listing %1 bestaat niet.").arg(volgnr));
    } else {
        // The first five columns match the table's fields by position. The IC code comes sixth, so
        // it can be tested without being sent back.
        QSqlQuery q = run(c.server.storage().db(),
                          QStringLiteral("SELECT nr, klnr, naam1, btwnr, bedrag, iccode FROM icld WHERE dossierid = ? "
                                         "AND volgnr = ? ORDER BY nr"),
                          {c.session->dossierId, volgnr});
        QStringList noCode;
        while (q.next()) {
            // A line without a code is reported for that alone and its number is not judged, so no
            // line is counted in both xErr and xCrErr.
            if (q.value(5).toString().trimmed().isEmpty()) {
                noCode << QStringLiteral("%1 %2").arg(q.value(3).toString().trimmed(), q.value(2).toString().trimmed());
                continue;
            }
            if (!wrongIcNumber(q.value(3).toString()))
                continue;
            t->Append();
            for (int i = 0; i < 5; ++i)
                t->Fields(i).SetAsVariant(q.value(i));
            t->Post();
            ++r->xErr;
        }
        // Par1 holds one "number name" entry per line without a code, separated by carriage
        // returns, so the number of entries equals xCrErr.
        r->xRowsAffected = r->xCrErr = int(noCode.size());
        r->Par1 = noCode.join(QLatin1Char('\r'));
        // Reached only with an open dossier and an existing listing, which approveWhenPassed
        // relies on when it uses the session. A listing without lines has no errors and passes as
        // well.
        approveWhenPassed(c, r->xCrErr + r->xErr <= 0, "iclh", "volgnr = ?", {volgnr});
    }
    c.setRecord(c.ordinalOf("pResult"), *r);
    c.setBytes(c.resultOrdinal(), t->SaveToBytes(ksb::memtable::TFDStorageFormat::sfXML));
}

// B_ICLD_UpdateBTWNR(pVolgnr, pNR, pBTWNR) and B_ICLD_UpdateAllBTWNR(pVolgnr,
// pOudBTWNR, pNieuwBTWNR).
void correctIcNumber(Call &c, bool all)
{
    const int volgnr = c.inInt(0), dossier = c.session ? c.session->dossierId : 0;
    const QString nieuw = c.inString(2).trimmed().toUpper();
    write(c, [&](QSqlDatabase db) -> std::unique_ptr<TResult> {
        if (auto refused = icLinesFrozen(db, dossier, volgnr))
            return refused;
        // Refused before the UPDATE, so that a correction cannot bring in a number that
        // writeIcLine would turn down. The format is left to checkIcListing.
        if (nieuw.isEmpty() || nieuw.startsWith(QLatin1String("BE")))
            return failure(QStringLiteral("Een IC-Listing bevat enkel buitenlandse BTW-nummers."));
        // The second parameter is the old number as text when all lines are meant, and the line
        // number otherwise. The stored number is trimmed for the comparison, so padding does not
        // hide a match.
        QSqlQuery q = all ? run(db, QStringLiteral("UPDATE icld SET btwnr = ?, manmod = 'J' WHERE dossierid = ? AND "
                                                   "volgnr = ? AND TRIM(btwnr) = ?"),
                                {nieuw, dossier, volgnr, c.inString(1).trimmed()})
                          : run(db, QStringLiteral("UPDATE icld SET btwnr = ?, manmod = 'J' WHERE dossierid = ? AND "
                                                   "volgnr = ? AND nr = ?"),
                                {nieuw, dossier, volgnr, c.inInt(1)});
        if (q.numRowsAffected() < 1)
            return failure(all ? QStringLiteral("Geen lijnen met BTW-Nr %1.").arg(c.inString(1).trimmed())
                               : QStringLiteral("Lijn %1 bestaat niet.").arg(c.inInt(1)));
        auto ok = okResult();
        ok->xRowsAffected = q.numRowsAffected();
        return ok;
    });
}

// D_ADR_UpdateBTWNr(pKL, pKLNR, pValue): the VAT number of a relation record.
void updateRelationNumber(Call &c)
{
    const QString kl = c.inString(0).trimmed(), klnr = c.inString(1).trimmed(), value = c.inString(2).trimmed();
    const int dossier = c.session ? c.session->dossierId : 0;
    write(c, [&](QSqlDatabase db) -> std::unique_ptr<TResult> {
        // Changes the relation only. Listing lines hold their own copy of the number, so the lines
        // of listings already made keep the old one until they are corrected themselves.
        QSqlQuery q = run(db, QStringLiteral("UPDATE dosadr SET btwnr = ?, modifydate = ? WHERE dossierid = ? AND "
                                             "kl = ? AND klnr = ?"),
                          {value, ksb::rtl::dateToDateTime(QDate::currentDate()), dossier, kl, klnr});
        if (q.numRowsAffected() < 1)
            return failure(QStringLiteral("Adres %1 bestaat niet.").arg(klnr));
        return okResult();
    });
}

} // namespace

// Deletes before it inserts, so a second call ends with the same rows and does not run into the
// primary keys. It touches dossier 1 only, and of the client listings only the customer listing of
// last year.
void addListingExamples(QSqlDatabase db)
{
    const QDate today = QDate::currentDate();
    const int last = today.year() - 1;
    // Pads the number to six digits and adds a fixed suffix: 1 becomes "000001/000".
    const auto klnr = [](int n) { return QStringLiteral("%1/000").arg(n, 6, 10, QLatin1Char('0')); };
    run(db, QStringLiteral("DELETE FROM btwlh WHERE dossierid = 1 AND jaar = ? AND kl = 'K'"), {last});
    run(db, QStringLiteral("DELETE FROM btwld WHERE dossierid = 1 AND jaar = ? AND kl = 'K'"), {last});
    // Entered at status 1, so the listing shows as approved while its lines can still be changed.
    run(db, QStringLiteral("INSERT INTO btwlh (dossierid, jaar, kl, status, turnover, comment) VALUES (1, ?, 'K', 1, 0, "
                           "'')"),
        {last});
    // The VAT is 21 percent of the turnover, rounded to the cent: 4300.50 gives 903.105 and is
    // entered as 903.11. Keep to that when adding a line, unless the difference is what the line
    // has to show.
    const struct {
        int nr;
        const char *naam, *btwnr;
        double omzet, btw;
    } lines[] = {
        {1, "Bakkerij Vermeulen", "BE0123.456.749", 12500, 2625},
        {2, "Slagerij Wuyts", "BE0400.000.086", 8200, 1722},
        {3, "Restaurant De Kroon", "BE0412.345.614", 4300.5, 903.11},
        // the same number as the first customer: a duplicate
        {4, "Apotheek Baert", "BE0123.456.749", 950, 199.5},
        // a number without points
        {5, "Kapsalon Lotte", "BE0456789034", 2750, 577.5},
        // a check number that fails
        {6, "Bakkerij 't Hoekske", "BE0498.765.432", 1800, 378},
        {7, "Fietsen Pauwels", "BE0300.000.016", 630, 132.3},
    };
    for (const auto &l : lines)
        run(db, QStringLiteral("INSERT INTO btwld (dossierid, jaar, kl, klnr, naam, btwnr, omzet, btw, manmod) VALUES "
                               "(1, ?, 'K', ?, ?, ?, ?, ?, 'N')"),
            {last, klnr(l.nr), QString::fromUtf8(l.naam), QLatin1String(l.btwnr), l.omzet, l.btw});
    // Last quarter's IC listing.
    const int quarter = (today.month() - 1) / 3; // 0: the last quarter lies in last year
    // A quarter is coded as 30 plus its number. In May, (5 - 1) / 3 = 1 gives code 31 of this
    // year; in February, (2 - 1) / 3 = 0 gives code 34 of last year.
    const int icYear = quarter == 0 ? last : today.year(), icKw = 30 + (quarter == 0 ? 4 : quarter);
    // Covers listing number 1, which is about to be written, and any other listing of the same
    // quarter, so that the quarter does not end up with two.
    const QString listings = QStringLiteral("SELECT volgnr FROM iclh WHERE dossierid = 1 AND (volgnr = 1 OR (jaar = ? AND "
                                            "kw = ?))");
    // The lines have to go first: the subquery finds the listings through their headers, and once
    // those are deleted it would find none and leave the lines behind.
    run(db, QStringLiteral("DELETE FROM icld WHERE dossierid = 1 AND volgnr IN (%1)").arg(listings), {icYear, icKw});
    run(db, QStringLiteral("DELETE FROM iclh WHERE dossierid = 1 AND volgnr IN (%1)").arg(listings), {icYear, icKw});
    run(db, QStringLiteral("INSERT INTO iclh (dossierid, volgnr, jaar, kw, status, oms) VALUES (1, 1, ?, ?, 0, ?)"),
        {icYear, icKw, QStringLiteral("IC-Listing %1e kwartaal %2").arg(icKw - 30).arg(icYear)});
    // The zeros in kw and jaar mean that a line corrects no earlier period. A doc of 0 means a
    // line without a document, which gets ledger number 0 and an empty document kind.
    const struct {
        const char *naam, *btwnr, *code;
        double bedrag;
        int kw, jaar;
        const char *dagb;
        int doc;
    } ic[] = {
        {"Société Lumière", "FR40303265045", "L", 15400, 0, 0, "VK", 26000311},
        {"Société Lumière", "FR40303265045", "S", 2300, 0, 0, "VK", 26000312},
        {"Dekker Handel", "NL123456789B01", "L", 8750.25, 0, 0, "VK", 26000315},
        {"Müller Maschinenbau", "DE811907980", "L", 6120, 0, 0, "VK", 26000320},
        // a credit note that corrects an earlier period
        {"Dekker Handel", "NL123456789B01", "L", -500, 5, icYear - 1, "VK", 26000322},
        // a wrong number: too short for a German one
        {"Schmidt Logistik", "DE12345", "S", 980, 0, 0, "", 0},
    };
    int nr = 0;
    for (const auto &l : ic)
        run(db, QStringLiteral("INSERT INTO icld (dossierid, volgnr, nr, klnr, naam1, btwnr, iccode, bedrag, kw, jaar, "
                               "manmod, bjnr, soortdoc, dagb, volgnrdoc) VALUES (1, 1, ?, '', ?, ?, ?, ?, ?, ?, 'N', ?, "
                               "?, ?, ?)"),
            {++nr, QString::fromUtf8(l.naam), QLatin1String(l.btwnr), QLatin1String(l.code), l.bedrag, l.kw, l.jaar,
             l.doc ? 1 : 0, l.doc ? QStringLiteral("V") : QString(), QLatin1String(l.dagb), l.doc});
}


QSqlQuery clientListingLines(QSqlDatabase db, int dossier, int jaar, const QString &kl, int sort, bool changedFirst)
{
    static const char *const orders[] = {"klnr", "naam, klnr", "omzet DESC, klnr", "omzet, klnr"};
    // An ORDER BY column cannot be bound as a value, so the client's number only picks one of
    // these fixed texts. A number outside 0 to 3 sorts by relation number. Each order ends in
    // klnr, which makes the sequence of equal names or amounts repeatable.
    QString order = QLatin1String(orders[sort >= 0 && sort < 4 ? sort : 0]);
    // SQLite evaluates the comparison to 1 or 0, so descending order puts the lines changed by
    // hand first; the chosen order then applies within both groups.
    if (changedFirst)
        order = QStringLiteral("manmod = 'J' DESC, ") + order;
    return run(db,
               QStringLiteral("SELECT %1 FROM btwld WHERE dossierid = ? AND jaar = ? AND kl = ? ORDER BY %2")
                   .arg(kLineColumns, order),
               {dossier, jaar, kl.trimmed()});
}

QSqlQuery icListingLines(QSqlDatabase db, int dossier, int volgnr, int sort, int select, const QString &pattern)
{
    static const char *const orders[] = {"bedrag DESC, nr", "bedrag, nr", "naam1, nr", "btwnr, nr"};
    // A blank pattern selects everything. Otherwise it goes to LIKE as given, so it must match the
    // whole text unless the client puts in wildcards of its own.
    const QString like = pattern.trimmed().isEmpty() ? QStringLiteral("%") : pattern.trimmed();
    // A document can be found by its daybook and number together or by its number alone: "VK
    // 26000311" matches the first test and "26000311" the second. Any selection other than 0 looks
    // at the name.
    const QString where = select == 0
        ? QStringLiteral("(dagb || ' ' || volgnrdoc LIKE ? OR CAST(volgnrdoc AS TEXT) LIKE ?)")
        : QStringLiteral("naam1 LIKE ?");
    // The document selection has two question marks for the pattern and the name selection one, so
    // the list of values must follow the same choice. A sort number out of range falls back to
    // amount ascending, unlike in clientListingLines.
    return run(db,
               QStringLiteral("SELECT volgnr, nr, klnr, naam1, btwnr, iccode, bedrag, jaar, kw, manmod, bjnr, "
                              "soortdoc, dagb, volgnrdoc FROM icld WHERE dossierid = ? AND volgnr = ? AND %1 "
                              "ORDER BY %2")
                   .arg(where, QLatin1String(orders[sort >= 0 && sort < 4 ? sort : 1])),
               select == 0 ? QVariantList{dossier, volgnr, like, like} : QVariantList{dossier, volgnr, like});
}

// Gives code outside this unit the same reduction that the duplicate search uses, so both agree on
// when two numbers are equal.
QString beVatDigits(const QString &btwnr)
{
    return beDigits(btwnr);
}

// A dossier without this row gives an empty text, the same as a row that is blank; the caller
// cannot tell the two apart.
QString declarantVatNumber(QSqlDatabase db, int dossier)
{
    QSqlQuery q = run(db, QStringLiteral("SELECT oms FROM dospm1 WHERE dossierid = ? AND nr = 8"), {dossier});
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

std::vector<BookedTurnover> bookedTurnover(QSqlDatabase db, int dossier, const QString &kl, int jaar, bool definitive,
                                           const QString &klnr)
{
    // Only "L" selects suppliers, added up from purchase documents; any other kind is taken as
    // customers, added up from sales documents.
    const bool customers = kl != QLatin1String("L");
    // Grids in the first list add to the amount and those in the "back" list are subtracted: a
    // customer with 1000 in grid 03 and 200 in grid 49 comes to a turnover of 800. The VAT lists
    // work the same way.
    const QString turnover = customers ? QStringLiteral("'00', '01', '02', '03', '45'") : QStringLiteral("'81', '82', '83'");
    const QString turnoverBack = customers ? QStringLiteral("'49'") : QStringLiteral("'85'");
    const QString vat = customers ? QStringLiteral("'54'") : QStringLiteral("'59'");
    const QString vatBack = customers ? QStringLiteral("'64'") : QStringLiteral("'63'");
    // The values are bound by position: dossier, document kind, first day, last day, lowest
    // status, then the optional relation, and at the end the relation kind for the outer query. A
    // new condition must have its value put in at the matching place.
    QVariantList values{dossier, customers ? QStringLiteral("V") : QStringLiteral("A"),
                        ksb::rtl::dateToDateTime(QDate(jaar, 1, 1)), ksb::rtl::dateToDateTime(QDate(jaar, 12, 31)),
                        definitive ? 2 : 0};
    QString only;
    if (!klnr.isEmpty()) {
        only = QStringLiteral(" AND h.klnr = ?");
        values << klnr;
    }
    // Per document its grids, or the listing's turnover and VAT set by hand on it (in the
    // document's currency, a credit note's subtracted) where they were set.
    const QString grid = QStringLiteral("SUM(CASE WHEN g.rooster IN (%1) THEN g.bbasis WHEN g.rooster IN (%2) THEN "
                                        "-g.bbasis ELSE 0 END)");
    // An amount set by hand replaces the grid sum, for turnover and VAT independently. A credit
    // note with 100 at rate 1.1 counts as -110. The test is on NULL, so 0 set by hand counts as 0
    // and does not fall back to the grids.
    const QString hand = QStringLiteral("CASE WHEN h.%1 IS NOT NULL THEN (CASE WHEN h.fc = 'C' THEN -1 ELSE 1 END) * "
                                        "h.%1 * h.koers ELSE %2 END");
    // The LEFT JOIN keeps a document that has only amounts set by hand, and HAVING drops one that
    // has neither grids nor such amounts. Grouping per document matters: a hand amount would
    // otherwise be repeated for each grid row. The last day counts in full through the "+ 1".
    const QString perDocument =
        QStringLiteral("SELECT h.dossierid, h.klnr, %1 AS omzet, %2 AS btw FROM doc_headers h LEFT JOIN doc_grids g ON "
                       "g.dossierid = h.dossierid AND g.bjnr = h.bjnr AND g.soortdoc = h.soortdoc AND g.dagb = h.dagb "
                       "AND g.volgnr = h.volgnr WHERE h.dossierid = ? AND h.soortdoc = ? AND h.bdatum >= ? AND "
                       "h.bdatum < ? + 1 AND h.status >= ?%3 GROUP BY h.bjnr, h.soortdoc, h.dagb, h.volgnr HAVING "
                       "COUNT(g.rooster) > 0 OR h.lomzman IS NOT NULL OR h.lbtwman IS NOT NULL")
            .arg(hand.arg(QStringLiteral("lomzman"), grid.arg(turnover, turnoverBack)),
                 hand.arg(QStringLiteral("lbtwman"), grid.arg(vat, vatBack)), only);
    // Added last because its question mark stands in the outer query, after those of the embedded
    // one.
    values << (customers ? QStringLiteral("K") : QStringLiteral("L"));
    // The plain JOIN leaves out documents whose relation is not in dosadr. Rounding is done on the
    // total per relation and not per document, so small differences from exchange rates do not
    // pile up.
    QSqlQuery q = run(db,
                      QStringLiteral("SELECT d.klnr, a.naam1, a.btwnr, ROUND(SUM(d.omzet), 2), ROUND(SUM(d.btw), 2) "
                                     "FROM (%1) d JOIN dosadr a ON a.dossierid = d.dossierid AND a.kl = ? AND "
                                     "a.klnr = d.klnr GROUP BY d.klnr, a.naam1, a.btwnr ORDER BY d.klnr")
                          .arg(perDocument),
                      values);
    std::vector<BookedTurnover> rows;
    while (q.next())
        rows.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString().trimmed(),
                        q.value(3).toDouble(), q.value(4).toDouble()});
    return rows;
}

// Lets code outside this unit run the check that B_BTWL_Check answers, with the year as the call's
// first parameter.
void checkUnfinishedOfYear(Call &c)
{
    checkListingYear(c);
}

void approveWhenPassed(Call &c, bool passed, const char *table, const char *where, const QVariantList &key)
{
    // A session below user level can still run the check and see its outcome; only the approval is
    // left out.
    if (!passed || sessionLevel(c) < LevelUser)
        return;
    // Table and condition become part of the SQL text, so they must be fixed texts from the code
    // and never input; the key values are bound after the dossier, in the order of the condition.
    // With "volgnr = ?" and 7, listing 7 goes from 0 to 1. The test on status 0 keeps a sent
    // listing from being set back.
    run(c.server.storage().db(),
        QStringLiteral("UPDATE %1 SET status = 1 WHERE dossierid = ? AND %2 AND status = 0")
            .arg(QLatin1String(table), QLatin1String(where)),
        QVariantList{c.session->dossierId} + key);
}

void installVatListings(StandinServer &server)
{
    QSqlDatabase db = server.storage().db();
    // Runs at each start and before the handlers are added, so that a call never meets a missing
    // table; existing tables and their rows are left as they are.
    for (const char *sql : kSchema)
        run(db, QLatin1String(sql));
    server.addHandler(QStringLiteral("B_BTWLD_Select"), selectLines);
    // Insert and change share one function, and the flag chosen here is the only thing that tells
    // them apart. The same pattern returns below for the IC lines, the IC header and the number
    // corrections.
    server.addHandler(QStringLiteral("B_BTWLD_Insert"), [](Call &c) { writeLine(c, true); });
    server.addHandler(QStringLiteral("B_BTWLD_Wijzig"), [](Call &c) { writeLine(c, false); });
    server.addHandler(QStringLiteral("B_BTWLD_Delete"), deleteLine);
    server.addHandler(QStringLiteral("B_BTWLD_SelectDups"), selectDuplicates);
    server.addHandler(QStringLiteral("B_BTWLD_MergeDups"), mergeDuplicates);
    server.addHandler(QStringLiteral("B_BTWL_UpdateTurnover"), updateHeader);
    server.addHandler(QStringLiteral("B_BTWL_Update"), updateStatus);
    server.addHandler(QStringLiteral("B_BTWL_Check"), checkListingYear);
    server.addHandler(QStringLiteral("B_BTWA_Check2"), checkReturnPeriod);
    server.addHandler(QStringLiteral("B_GetOmzetBtw_Adres"), relationTurnover);
    server.addHandler(QStringLiteral("B_ICLD_Select"), selectIcLines);
    server.addHandler(QStringLiteral("B_ICLD_Insert"), [](Call &c) { writeIcLine(c, true); });
    server.addHandler(QStringLiteral("B_ICLD_Update"), [](Call &c) { writeIcLine(c, false); });
    server.addHandler(QStringLiteral("B_ICLD_Delete"), deleteIcLine);
    server.addHandler(QStringLiteral("B_ICLH_UpdateComment"), [](Call &c) { updateIcHeader(c, true); });
    server.addHandler(QStringLiteral("B_ICLH_Update"), [](Call &c) { updateIcHeader(c, false); });
    server.addHandler(QStringLiteral("B_ICL_Check"), checkIcPeriod);
    // This check reads, but it can also approve the listing, and it does so without passing
    // through write(). The wrapper therefore has to stay, or that update would run outside the
    // write lock.
    server.addHandler(QStringLiteral("B_ICL_Controle"), underWriteLock(checkIcListing));
    server.addHandler(QStringLiteral("B_ICLD_UpdateBTWNR"), [](Call &c) { correctIcNumber(c, false); });
    server.addHandler(QStringLiteral("B_ICLD_UpdateAllBTWNR"), [](Call &c) { correctIcNumber(c, true); });
    server.addHandler(QStringLiteral("D_ADR_UpdateBTWNr"), updateRelationNumber);
}

} // namespace ksb::standin
