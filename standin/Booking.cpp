/*
 * Books accounting documents into the database as a whole or not at all, and seeds the demo's
 * documents through the same path. A document's header and its own lines are stored first; the
 * journal lines, grids and item that follow from them are then derived from the stored rows, and
 * the result is judged last, so a refusal has to undo work already written. That is why both
 * public booking calls run their steps in a savepoint and return the reason as text, with an empty
 * text for success. The demo seeder feeds invoices in first and uses the item codes they return to
 * settle some of them on bank statements. The VAT returns are filled separately, from what has
 * been booked by then.
 */
#include "Booking.h"

#include "Answers.h"
#include "DocumentEntry.h"
#include "FinancialDocuments.h"
#include "OpenItems.h"
#include "VatDocuments.h"

#include "BASE500Objects.h"
#include "DateTime.h"

#include <QDate>

#include <QSqlQuery>

#include <cmath>
#include <tuple>

namespace ksb::standin {

namespace {

// Rounds to whole cents, halves away from zero on both sides: 10.126 becomes 1012.6, then 1013,
// then 10.13. Amounts pass through here before they are stored, so sums over stored lines can be
// compared with half a cent as the limit.
double round2(double v)
{
    return std::round(v * 100.0) / 100.0;
}

// Gives each statement the same description for runBound; the values are matched to the question
// marks by position, so their order has to follow the SQL.
QSqlQuery run(QSqlDatabase db, const QString &sql, const QVariantList &values = {})
{
    return runBound(db, sql, values, "booking a document");
}

// Decides which road a document takes: these two kinds are booked from VAT lines in doc_d1, other
// kinds directly from journal lines in doc_lines.
bool isEntryKind(const QString &soortdoc)
{
    return soortdoc == QLatin1String("A") || soortdoc == QLatin1String("V");
}

// Returns an empty name when the relation has no row; the caller then stores a line without text
// instead of refusing the document.
QString relationName(QSqlDatabase db, int dossier, const QString &kl, const QString &klnr)
{
    QSqlQuery q = run(db, QStringLiteral("SELECT naam1 FROM dosadr WHERE dossierid = ? AND kl = ? AND klnr = ?"),
                      {dossier, kl, klnr});
    return q.next() ? q.value(0).toString() : QString();
}

// keyValues supplies the five key columns and the list after it the other nineteen, in the order
// of the column list, so a new column needs its place in all three. A missing fdatum falls back to
// the booking date, ldatum is the booking date itself, and a rate of 0 or less is stored as 1.
// Other dates go in as given, a 0 included.
void insertHeader(QSqlDatabase db, int dossier, const BookingDocument &d)
{
    run(db,
        QStringLiteral("INSERT INTO doc_headers (dossierid, bjnr, soortdoc, dagb, volgnr, status, doc, bdatum, fdatum, "
                       "vdatum, ldatum, fc, klnr, ref, gm, munt, koers, totaal, btw, bs, es, comm, lockstatus, betwijze) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        keyValues(dossier, d.key)
            + QVariantList{d.status, notNull(d.doc), d.bdatum, d.fdatum > 0 ? d.fdatum : d.bdatum, d.vdatum, d.bdatum,
                           notNull(d.fc), notNull(d.klnr), notNull(d.ref), notNull(d.gm), notNull(d.munt),
                           d.koers > 0 ? d.koers : 1.0, round2(d.totaal), round2(d.btw), d.bs, d.es, notNull(d.comm),
                           d.lockstatus, d.betwijze});
}

// The booking lines with VAT; the journal lines, grids and the document's item follow
// from them (deriveStored) as they do for the entry window.
void bookVatLines(QSqlDatabase db, int dossier, const BookingDocument &d)
{
    // Raised before use, so the lines are numbered from 1 in the order of the vector.
    int lynnr = 0;
    for (const VatBookingLine &l : d.vatLines)
        run(db,
            QStringLiteral("INSERT INTO doc_d1 (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, brs, oms, bbasis, aftrekp, "
                           "btwc, btwt, bvrst) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            keyValues(dossier, d.key)
                + QVariantList{++lynnr, notNull(l.brs), notNull(l.oms), round2(l.bbasis), l.aftrekp, notNull(l.btwc),
                               l.btwt, notNull(l.bvrst)});
}

// The journal lines of a statement or entry: a relation's line on the relation's
// account, named after it when it has no text, and opening its own item unless it
// belongs to one; base amounts from the document's rate. A statement's movement line
// follows (deriveStored).
QString bookEntryLines(QSqlDatabase db, int dossier, const BookingDocument &d)
{
    // Sets the numbering: a statement's lines become 1/0, 2/0, 3/0, while the lines of another
    // entry share one number and become 1/0, 1/1, 1/2.
    const bool statement = d.key.soortdoc == QLatin1String("F");
    const double koers = d.koers > 0 ? d.koers : 1.0;
    // The sub-number starts at -1 because it is raised before use, which gives the first line of
    // an entry sub-number 0.
    int lynnr = 0, sub = -1;
    std::vector<EntryLine> settling;
    // Each line is a copy, since account, text, item code and number are filled in below while the
    // caller's document stays unchanged.
    for (EntryLine l : d.lines) {
        // An amount sits on a side as a positive number; a negative one, or a line with 0 on both
        // sides, refuses the whole document. Lines stored before the bad one are undone by the
        // savepoint in bookDocument.
        if (l.db < 0 || l.cr < 0 || (l.db == 0 && l.cr == 0))
            return QStringLiteral("Een boekingslijn heeft geen geldig bedrag.");
        if (!l.kl.isEmpty()) {
            // Looked up even when the line brings its own account, so a relation without a central
            // account refuses the document in either case. The found account is used only where
            // the line has none.
            const QString account = relationAccount(db, dossier, d.key.bjnr, l.kl, l.klnr);
            if (account.isEmpty())
                return QStringLiteral("Geen centralisatierekening voor %1.").arg(l.klnr);
            if (l.brs.isEmpty())
                l.brs = account;
            if (l.oms.isEmpty())
                l.oms = relationName(db, dossier, l.kl, l.klnr).left(40);
        }
        if (l.lynnr > 0) {
            lynnr = l.lynnr;
            sub = l.lynnr2 >= 0 ? l.lynnr2 : 0;
        } else if (statement) {
            ++lynnr;
            sub = 0;
        } else {
            lynnr = 1;
            ++sub;
        }
        if (l.afpcode.isEmpty() && !l.kl.isEmpty() && l.opensItem)
            l.afpcode = QStringLiteral("%1/%2/%3").arg(d.key.dagb, d.doc).arg(lynnr * 1000 + sub);
        // The base amounts are rounded line by line, so a document that balances in its own
        // currency can still be some cents off in base currency; refusalOf tests both sums.
        run(db,
            QStringLiteral("INSERT INTO doc_lines (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, brs, kl, klnr, "
                           "datum, oms, db, cr, dbbasis, crbasis, comm, afpcode) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                           "?, ?, ?, ?, ?, ?, ?)"),
            keyValues(dossier, d.key)
                + QVariantList{lynnr, sub, notNull(l.brs), notNull(l.kl), notNull(l.klnr), d.bdatum, notNull(l.oms),
                               round2(l.db), round2(l.cr), round2(l.db * koers), round2(l.cr * koers), notNull(l.comm),
                               notNull(l.afpcode)});
        // Kept after the account and code are filled in, because the item is looked up by them.
        // The balance itself is taken after the loop, when every line of this document is stored;
        // with two lines on one item, an earlier look would see only the first. Status 0 closes
        // nothing, and an item already marked closed keeps its row.
        if (l.settles)
            settling.push_back(l);
    }
    // An item is settled once the lines of its code on booked documents come to 0.
    if (d.status >= 1)
        for (const EntryLine &l : settling)
            if (std::abs(itemBalance(db, dossier, QStringLiteral("l.brs = ? AND l.kl = ? AND l.klnr = ?"),
                                     {l.brs, notNull(l.kl), notNull(l.klnr)}, l.afpcode))
                < 0.005)
                run(db,
                    QStringLiteral("INSERT OR IGNORE INTO afp_closed (dossierid, brs, kl, klnr, afpcode) VALUES (?, ?, ?, "
                                   "?, ?)"),
                    {dossier, l.brs, notNull(l.kl), notNull(l.klnr), l.afpcode});
    return QString();
}

// Why the stored document may not stay: its lines do not balance, in the document's
// currency or in the dossier's, or its check has critical findings (a purchase or sales
// document that is not new, any document booked definitively).
QString refusalOf(QSqlDatabase db, int dossier, const DocKey &k, int status)
{
    // An aggregate without grouping gives one row even when no line matches, and COALESCE turns
    // its empty sums into 0, so a document without journal lines passes the balance test.
    QSqlQuery q = run(db,
                      QStringLiteral("SELECT COUNT(*), COALESCE(ROUND(SUM(db - cr), 2), 0), "
                                     "COALESCE(ROUND(SUM(dbbasis - crbasis), 2), 0) FROM doc_lines WHERE %1")
                          .arg(QLatin1String(kKeyWhere)),
                      keyValues(dossier, k));
    q.next();
    // Half a cent separates a real difference, which is at least 0.01 after rounding, from
    // floating point noise. The message gives the difference in the document's currency.
    if (std::abs(q.value(1).toDouble()) >= 0.005 || std::abs(q.value(2).toDouble()) >= 0.005)
        return QStringLiteral("Het document is niet in evenwicht (verschil %1).").arg(q.value(1).toDouble(), 0, 'f', 2);
    // Ends this read before the check starts its own statements on the same connection.
    q.finish();
    // A purchase or sales document is checked from status 1, other kinds from status 2; below that
    // only the balance counts. A statement at status 1 is thus kept whatever the check would find.
    if ((isEntryKind(k.soortdoc) && status >= 1) || status >= 2) {
        auto r = okResult();
        checkInto(db, dossier, k, *r);
        if (r->xCrErr > 0)
            return r->ExtMss.isEmpty() ? QStringLiteral("Het document bevat kritieke fouten.") : r->ExtMss;
    }
    return QString();
}

// What follows from a stored document's lines, made again: a purchase or sales document's
// journal lines, grids and item from its booking lines, a statement's movement line.
void deriveStored(QSqlDatabase db, int dossier, const DocKey &k)
{
    // The derivation runs only when there is at least one booking line, so a document stored
    // without any keeps the journal lines it has. The probing query is finished first, as the
    // derivation rewrites rows of the same document.
    if (isEntryKind(k.soortdoc)) {
        QSqlQuery any = run(db, QStringLiteral("SELECT 1 FROM doc_d1 WHERE %1 LIMIT 1").arg(QLatin1String(kKeyWhere)),
                            keyValues(dossier, k));
        if (any.next()) {
            any.finish();
            deriveDocument(db, dossier, k);
        }
    } else if (k.soortdoc == QLatin1String("F")) {
        // A statement without lines gets no movement line. Kinds other than purchase, sales and
        // statement pass through this function untouched.
        QSqlQuery any = run(db, QStringLiteral("SELECT 1 FROM doc_lines WHERE %1 LIMIT 1").arg(QLatin1String(kKeyWhere)),
                            keyValues(dossier, k));
        if (any.next()) {
            any.finish();
            restoreMovementLine(db, dossier, k);
        }
    }
}

// Runs `step` in a savepoint: kept when it gives no refusal, else undone whole.
template <typename Step>
QString inSavepoint(QSqlDatabase db, Step step)
{
    // A savepoint, unlike BEGIN, may be opened inside a transaction the caller already holds, and
    // undoing it leaves the caller's earlier work in place.
    run(db, QStringLiteral("SAVEPOINT booking"));
    QString refusal;
    try {
        refusal = step();
    } catch (...) {
        // An exception undoes the step just as a refusal does and is then passed on, so the caller
        // can tell a failed statement from a document that was turned down.
        run(db, QStringLiteral("ROLLBACK TO booking"));
        run(db, QStringLiteral("RELEASE booking"));
        throw;
    }
    // ROLLBACK TO undoes the changes but leaves the savepoint open; the RELEASE after it is needed
    // in both outcomes, or the savepoint would stay on the connection.
    if (!refusal.isEmpty())
        run(db, QStringLiteral("ROLLBACK TO booking"));
    run(db, QStringLiteral("RELEASE booking"));
    return refusal;
}

} // namespace

// The order of the steps matters. Key and line kinds are tested before anything is written; the
// header goes in before the lines because settling an item looks at booked documents; derivation
// needs the stored lines, and the balance test needs the derived ones.
QString bookDocument(QSqlDatabase db, int dossier, const BookingDocument &d)
{
    return inSavepoint(db, [&]() -> QString {
        // statusOf gives a negative number when the key has no header, so 0 already means that the
        // key is taken.
        if (statusOf(db, dossier, d.key) >= 0)
            return QStringLiteral("Document %1 %2 bestaat al.").arg(d.key.dagb).arg(d.key.volgnr);
        if (isEntryKind(d.key.soortdoc) && !d.lines.empty())
            return QStringLiteral("Een aankoop- of verkoopdocument wordt uit zijn boekingslijnen geboekt.");
        if (!isEntryKind(d.key.soortdoc) && !d.vatLines.empty())
            return QStringLiteral("Een financieel document of diverse boeking heeft geen BTW-lijnen.");
        insertHeader(db, dossier, d);
        // Only the journal line road can refuse while storing; VAT lines are judged afterwards,
        // through the journal lines derived from them.
        if (isEntryKind(d.key.soortdoc))
            bookVatLines(db, dossier, d);
        else if (const QString refusal = bookEntryLines(db, dossier, d); !refusal.isEmpty())
            return refusal;
        deriveStored(db, dossier, d.key);
        return refusalOf(db, dossier, d.key, d.status);
    });
}

// The new status is written before the final test, so the check sees the document as it would be
// kept. A refusal puts back both the old status and the lines as they were before the derivation.
QString bookStoredDocument(QSqlDatabase db, int dossier, const DocKey &k, int status)
{
    return inSavepoint(db, [&]() -> QString {
        if (statusOf(db, dossier, k) < 0)
            return QStringLiteral("Document niet gevonden.");
        deriveStored(db, dossier, k);
        // The status is bound ahead of the key values because its question mark comes first in the
        // statement.
        run(db, QStringLiteral("UPDATE doc_headers SET status = ? WHERE %1").arg(QLatin1String(kKeyWhere)),
            QVariantList{status} + keyValues(dossier, k));
        return refusalOf(db, dossier, k, status);
    });
}

namespace {

// ---- the demo's documents ----

struct DemoBooker {
    // Books for dossier 1 and fiscal year 1 only; both numbers are fixed in the methods below.
    QSqlDatabase db;

    // Counts over the whole journal without regard to the document kind, and gives 1 for an empty
    // journal.
    int nextVolgnr(const QString &dagb)
    {
        QSqlQuery q = run(db, QStringLiteral("SELECT COALESCE(MAX(volgnr), 0) + 1 FROM doc_headers WHERE dossierid = 1 "
                                             "AND bjnr = 1 AND dagb = ?"),
                          {dagb});
        q.next();
        return q.value(0).toInt();
    }

    // A refused demo document is an error in the seed data, so it throws and stops the seeding.
    // Documents booked before it were released from their own savepoints and are not undone here.
    void book(BookingDocument &d)
    {
        const QString refused = bookDocument(db, 1, d);
        if (!refused.isEmpty())
            throw std::runtime_error(QStringLiteral("demo document %1 %2: %3")
                                         .arg(d.key.dagb)
                                         .arg(d.key.volgnr)
                                         .arg(refused)
                                         .toStdString());
    }

    // A purchase or sales document of one relation from its lines; the total and the
    // ordinary VAT follow from the lines' rates and deductible shares.
    QString invoice(const QString &soortdoc, const QString &fc, const QString &klnr, const QDate &date,
                    const std::vector<VatBookingLine> &lines, const QString &munt = QStringLiteral("EUR"),
                    double koers = 1)
    {
        const bool purchase = soortdoc == QLatin1String("A");
        BookingDocument d;
        d.key = {1, soortdoc, purchase ? QStringLiteral("AANK") : QStringLiteral("VERK"),
                 nextVolgnr(purchase ? QStringLiteral("AANK") : QStringLiteral("VERK"))};
        // Pads the number to eight digits: 7 becomes 00000007.
        d.doc = QStringLiteral("%1").arg(d.key.volgnr, 8, 10, QLatin1Char('0'));
        d.fc = fc;
        d.klnr = klnr;
        d.bdatum = rtl::dateToDateTime(date);
        d.vdatum = rtl::dateToDateTime(date.addDays(30));
        d.munt = munt;
        d.koers = koers;
        d.ref = fc == QLatin1String("C") ? QStringLiteral("Creditnota") : QStringLiteral("Factuur");
        // Totals are taken from absolute amounts, so a credit note also has a positive total: a
        // base of -200 at 21 % gives net 200, VAT 42 and total 242. The negative sign stays on the
        // booking line.
        double net = 0, vat = 0;
        for (const VatBookingLine &l : lines) {
            net += std::abs(l.bbasis);
            // Only ordinary VAT is charged on the invoice. An intra-community line (IC) adds its
            // base alone, so 1500 stays 1500. The deductible share plays no part here: 1000 of
            // fuel at 21 % totals 1210.
            if (l.bvrst == QLatin1String("NORMAAL")) {
                const double rate = l.btwt == 4 ? 21 : l.btwt == 3 ? 12 : l.btwt == 2 ? 6 : 0;
                vat += round2(std::abs(l.bbasis) * rate / 100);
            }
        }
        d.totaal = round2(net + vat);
        d.btw = round2(vat);
        d.vatLines = lines;
        book(d);
        // Journal and document number, such as VERK/00000001. The statements pass this text on as
        // the code of the item they settle, so it has to match the code under which the invoice's
        // item was booked.
        return d.key.dagb + u'/' + d.doc;
    }

    // A statement of the bank journal that settles invoices in full (amounts as the
    // statement moves them: received above 0, paid below).
    struct Settlement {
        QString kl, klnr, afpcode;
        double amount;
    };
    // Money received goes to the credit side of the relation's line and money paid to the debit
    // side, both as positive amounts. The end balance is the opening balance plus the signed
    // amounts, and it is returned so that the next statement can open with it.
    double statement(const QDate &date, double bs, const std::vector<Settlement> &settlements)
    {
        BookingDocument d;
        d.key = {1, QStringLiteral("F"), QStringLiteral("BANK"), nextVolgnr(QStringLiteral("BANK"))};
        d.doc = QStringLiteral("%1").arg(d.key.volgnr, 8, 10, QLatin1Char('0'));
        d.bdatum = rtl::dateToDateTime(date);
        d.bs = bs;
        double es = bs;
        for (const Settlement &s : settlements) {
            EntryLine l;
            l.kl = s.kl;
            l.klnr = s.klnr;
            l.afpcode = s.afpcode;
            l.settles = true;
            (s.amount > 0 ? l.cr : l.db) = std::abs(s.amount);
            d.lines.push_back(l);
            es += s.amount;
        }
        d.es = round2(es);
        book(d);
        return d.es;
    }
};

} // namespace

void seedDemoBookings(QSqlDatabase db)
{
    // Once: the intra-community supply is among them.
    QSqlQuery done = run(db, QStringLiteral("SELECT 1 FROM doc_grids WHERE dossierid = 1 AND bjnr = 1 AND rooster = '46' "
                                            "LIMIT 1"));
    // This one grid row stands for the whole set: when it is there, nothing is seeded again.
    if (done.next())
        return;
    done.finish();
    const QDate today = QDate::currentDate();
    // The quarter before the current one; in the first quarter its first weeks.
    const int quarter = (today.month() - 1) / 3;
    // In August the index is 2 and the start is 1 April; in May it is 1 and the start is 1
    // January.
    const QDate first = quarter > 0 ? QDate(today.year(), quarter * 3 - 2, 1) : QDate(today.year(), 1, 1);
    // Never after the day the demo is seeded: in the first quarter its first weeks may lie
    // ahead of it.
    const auto on = [&](int day) {
        // In the first quarter the offsets wrap at 15 days, so 33 becomes 3 and lands on 4
        // January; a result later than today becomes today.
        return std::min(quarter > 0 ? first.addDays(day) : first.addDays(day % 15), today);
    };
    DemoBooker b{db};
    const auto line = [](const char *brs, const char *oms, const char *btwc, double bbasis, int btwt,
                         const char *bvrst = "NORMAAL", double aftrekp = 100) {
        // Filled by position, so the arguments follow the order of the members of VatBookingLine;
        // moving a member there changes what these values mean.
        return VatBookingLine{QLatin1String(brs), QString::fromUtf8(oms), QLatin1String(btwc), QLatin1String(bvrst),
                              bbasis, btwt, aftrekp};
    };
    // Purchases at 21, 12 and 6 %, fuel of which half the VAT is deductible, an
    // intra-community acquisition, a credit note and an invoice in dollars.
    const QString goods = b.invoice(QStringLiteral("A"), QStringLiteral("F"), QStringLiteral("000001/000"), on(3),
                                    {line("604000", "Aankoop handelsgoederen", "A81", 2000, 4)});
    b.invoice(QStringLiteral("A"), QStringLiteral("F"), QStringLiteral("000002/000"), on(8),
              {line("614000", "Drukwerk folders", "A82", 500, 3)});
    b.invoice(QStringLiteral("A"), QStringLiteral("F"), QStringLiteral("000003/000"), on(12),
              {line("611000", "Onderhoud verwarming", "A82", 300, 2)});
    b.invoice(QStringLiteral("A"), QStringLiteral("F"), QStringLiteral("000005/000"), on(20),
              {line("612000", "Brandstof bestelwagen", "A82", 1000, 4, "NORMAAL", 50)});
    const QString acquisition = b.invoice(QStringLiteral("A"), QStringLiteral("F"), QStringLiteral("000009/000"), on(27),
                                          {line("604000", "Intracommunautaire aankoop", "A86", 1500, 4, "IC")});
    b.invoice(QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("000001/000"), on(33),
              {line("604000", "Retour handelsgoederen", "A81", -200, 4)});
    b.invoice(QStringLiteral("A"), QStringLiteral("F"), QStringLiteral("000011/000"), on(40),
              {line("604000", "Invoer papier", "A81", 800, 1)}, QStringLiteral("USD"), 1.08);
    // Sales in Belgium at 21, 6 and 12 %, an intra-community supply and a credit note.
    const QString sale = b.invoice(QStringLiteral("V"), QStringLiteral("F"), QStringLiteral("000004/000"), on(5),
                                   {line("700000", "Verkoop handelsgoederen", "V21", 3000, 4)});
    b.invoice(QStringLiteral("V"), QStringLiteral("F"), QStringLiteral("000005/000"), on(15),
              {line("700000", "Verkoop verzorgingsproducten", "V06", 1000, 2)});
    b.invoice(QStringLiteral("V"), QStringLiteral("F"), QStringLiteral("000006/000"), on(25),
              {line("700000", "Verkoop catering", "V12", 800, 3)});
    const QString supply = b.invoice(QStringLiteral("V"), QStringLiteral("F"), QStringLiteral("000001/000"), on(45),
                                     {line("700000", "Intracommunautaire levering", "V46", 2500, 1, "IC")});
    b.invoice(QStringLiteral("V"), QStringLiteral("C"), QStringLiteral("000004/000"), on(50),
              {line("700000", "Creditnota retour", "V21", -200, 4)});
    // A second customer in another member state, and goods of the first supply sent back.
    b.invoice(QStringLiteral("V"), QStringLiteral("F"), QStringLiteral("000012/000"), on(52),
              {line("700000", "Intracommunautaire levering", "V46", 1200, 1, "IC")});
    const QString returned = b.invoice(QStringLiteral("V"), QStringLiteral("C"), QStringLiteral("000001/000"), on(55),
                                       {line("700000", "Retour intracommunautaire levering", "V46", -300, 1, "IC")});
    // Statements after the month's own that settle some of them, each beginning with the
    // end balance of the one before.
    QSqlQuery last = run(db, QStringLiteral("SELECT es FROM doc_headers WHERE dossierid = 1 AND bjnr = 1 AND dagb = 'BANK' "
                                            "ORDER BY volgnr DESC LIMIT 1"));
    // Continues from the highest numbered bank statement, or from 0 when there is none.
    const double bs = last.next() ? last.value(0).toDouble() : 0;
    last.finish();
    const QDate month(today.year(), today.month(), 1);
    // This month, yet not after today: before the 20th both are dated today, in their order.
    const auto later = [&](int d) {
        // The day is first held within the length of the month, as an invalid QDate would
        // otherwise result, and then held at today.
        return std::min(QDate(month.year(), month.month(), std::min(d, month.daysInMonth())), today);
    };
    // The amounts are the full invoice totals: 3000 plus 21 % is 3630, 2000 plus 21 % is 2420, and
    // the acquisition is 1500 without VAT. The balance therefore moves by -290. This statement has
    // to be booked first, since the next one opens with its result.
    const double es = b.statement(later(20), bs,
                                  {{QStringLiteral("K"), QStringLiteral("000004/000"), sale, 3630},
                                   {QStringLiteral("L"), QStringLiteral("000001/000"), goods, -2420},
                                   {QStringLiteral("L"), QStringLiteral("000009/000"), acquisition, -1500}});
    b.statement(later(21), es,
                {{QStringLiteral("K"), QStringLiteral("000001/000"), supply, 2500},
                 {QStringLiteral("K"), QStringLiteral("000001/000"), returned, -300}});
}

namespace {

// The flag is bound into the query: 0 makes the first condition true for every return, 1 leaves
// only returns without any row in btwad.
void fillReturns(QSqlDatabase db, bool onlyEmpty)
{
    QSqlQuery q = run(db, QStringLiteral("SELECT h.volgnr, h.van, h.tot FROM btwah h WHERE h.dossierid = 1 AND (? = 0 OR "
                                         "NOT EXISTS (SELECT 1 FROM btwad d WHERE d.dossierid = h.dossierid AND d.volgnr = "
                                         "h.volgnr))"),
                      {onlyEmpty ? 1 : 0});
    // The list is read to its end and the query finished before any return is filled, because
    // filling writes to grids that the query itself looks at.
    std::vector<std::tuple<int, double, double>> returns;
    while (q.next())
        returns.emplace_back(q.value(0).toInt(), q.value(1).toDouble(), q.value(2).toDouble());
    q.finish();
    for (const auto &[volgnr, van, tot] : returns)
        fillReturnGrids(db, 1, volgnr, van, tot, false);
}

} // namespace

void fillDemoReturns(QSqlDatabase db)
{
    fillReturns(db, true);
}

void refillDemoReturns(QSqlDatabase db)
{
    fillReturns(db, false);
}

// One above the highest number in use, so gaps lower down are not filled again. The number is not
// reserved: if another document takes it first, bookDocument refuses the key.
int nextDocumentNumber(QSqlDatabase db, int dossier, const DocKey &k)
{
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT COALESCE(MAX(volgnr), 0) + 1 FROM doc_headers WHERE dossierid = ? AND "
                                          "bjnr = ? AND soortdoc = ? AND dagb = ?"),
                           {dossier, k.bjnr, k.soortdoc, k.dagb}, "numbering a document");
    q.next();
    return q.value(0).toInt();
}

// The rate is rounded to a whole percent before it is matched, and a rate other than 21, 12 or 6
// falls to number 1. Sales at 6 % give 2 with V06, purchases at 6 % give 2 with A81; a kind other
// than A gets a sales code.
std::pair<int, QString> bookingVatCode(const QString &kind, double rate)
{
    const int r = int(std::lround(rate));
    const int btwt = r == 21 ? 4 : r == 12 ? 3 : r == 6 ? 2 : 1;
    if (kind == QLatin1String("A"))
        return {btwt, QStringLiteral("A81")};
    return {btwt, r == 21 ? QStringLiteral("V21") : r == 12 ? QStringLiteral("V12") : r == 6 ? QStringLiteral("V06")
                                                                                        : QStringLiteral("V00")};
}

} // namespace ksb::standin
