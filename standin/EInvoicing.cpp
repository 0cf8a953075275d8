/*
 * Keeps a dossier's UBL VAT categories in ublbtwcat, where document kind, invoice or credit note
 * and category id together lead to a ledger account and a booking proposal. The handler and the
 * demo seed both write through storeCategory, which normalises the input, checks it against the
 * ledger's tables and hands back a refusal text instead of answering the call itself. Installation
 * creates the table before it registers it for reading, and seeds last, because the seed looks up
 * accounts and proposals and fills relation and parameter tables that have to exist by then.
 */
#include "EInvoicing.h"

#include "Answers.h"
#include "LinkedUBL.h"
#include "KSB500Objects.h"
#include "TableRead.h"

#include <QSqlQuery>

#include <tuple>

namespace ksb::standin {

namespace {

// The key spans all four columns, so id "S" can exist once each for A/F, A/C, V/F and V/C, with
// its own account and proposal.
const char *const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS ublbtwcat (dossierid INTEGER NOT NULL, soortdoc TEXT NOT NULL, fc TEXT NOT NULL, "
    "id TEXT NOT NULL, name TEXT NOT NULL DEFAULT '', procent REAL NOT NULL DEFAULT 0, brs TEXT NOT NULL DEFAULT '', "
    "bvrst TEXT NOT NULL DEFAULT '', PRIMARY KEY (dossierid, soortdoc, fc, id))",
};

// Tells whether the query yields at least one row; the values are bound in the order of the
// question marks.
bool exists(QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q = runBound(db, sql, values, "checking a UBL VAT category");
    return q.next();
}

// One write of a category of the dossier: "I", "U" or "D". The reason it is refused, or
// empty when it is stored. The one path of the method and of the demo data.
QString storeCategory(QSqlDatabase db, int dossier, const QString &mode, const TUBLBTWCat &cat)
{
    // The codes are compared exactly, so "i" is refused. Ruling out other modes here lets the last
    // branch below treat whatever is not "I" or "D" as an update.
    if (mode != QLatin1String("I") && mode != QLatin1String("U") && mode != QLatin1String("D"))
        return QStringLiteral("Onbekende bewerking \"%1\".").arg(mode);
    // Kind and fc are trimmed and upper-cased, the id only trimmed: " a " becomes "A", but ids "s"
    // and "S" remain two different categories.
    const QString soortdoc = cat.Soortdoc.trimmed().toUpper();
    const QString fc = cat.FC.trimmed().toUpper();
    const QString id = cat.ID.trimmed();
    if ((soortdoc != QLatin1String("A") && soortdoc != QLatin1String("V"))
        || (fc != QLatin1String("F") && fc != QLatin1String("C")))
        return QStringLiteral("Ongeldige soort document of factuur/creditnota.");
    if (id.isEmpty() || id.size() > 2)
        return QStringLiteral("De BTW-categorie moet 1 of 2 tekens lang zijn.");
    // The order is that of the placeholders in the lookup and in the DELETE, which share this
    // list.
    const QVariantList key { dossier, soortdoc, fc, id };
    const bool known = exists(db,
        QStringLiteral("SELECT 1 FROM ublbtwcat WHERE dossierid = ? AND soortdoc = ? AND fc = ? AND id = ?"), key);
    if (mode == QLatin1String("I") && known)
        return QStringLiteral("BTW-categorie %1 bestaat al.").arg(id);
    if (mode != QLatin1String("I") && !known)
        return QStringLiteral("BTW-categorie %1 bestaat niet.").arg(id);
    // A delete leaves before the account and proposal are checked, so a category can still be
    // removed when its account or proposal no longer exists.
    if (mode == QLatin1String("D")) {
        runBound(db, QStringLiteral("DELETE FROM ublbtwcat WHERE dossierid = ? AND soortdoc = ? AND fc = ? AND id = ?"),
            key, "deleting a UBL VAT category");
        return QString();
    }
    const QString brs = cat.Brs.trimmed();
    const QString bvrst = cat.Bvrst.trimmed();
    // An empty account passes unchecked and means that none is set; the same holds for the
    // proposal.
    if (!brs.isEmpty() && !exists(db, QStringLiteral("SELECT 1 FROM bjar WHERE dossierid = ? AND brs = ?"), { dossier, brs }))
        return QStringLiteral("Grootboekrekening %1 bestaat niet.").arg(brs);
    // The proposal is looked up with the document kind, so one that exists only for sales ("V") is
    // refused on a purchase category ("A").
    if (!bvrst.isEmpty()
        && !exists(db, QStringLiteral("SELECT 1 FROM bjbvrst WHERE dossierid = ? AND soortdoc = ? AND bvrst = ?"),
            { dossier, soortdoc, bvrst }))
        return QStringLiteral("Boekingsvoorstel %1 bestaat niet.").arg(bvrst);
    if (mode == QLatin1String("I")) {
        // A bound NULL would break the NOT NULL rule of name, since a column default only applies
        // when the column is left out of the INSERT; hence notNull.
        runBound(db,
            QStringLiteral("INSERT INTO ublbtwcat (dossierid, soortdoc, fc, id, name, procent, brs, bvrst) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            { dossier, soortdoc, fc, id, notNull(cat.Name), cat.Procent, brs, bvrst }, "adding a UBL VAT category");
    } else {
        // The key and the percentage stay; the account and the proposal change.
        runBound(db,
            QStringLiteral("UPDATE ublbtwcat SET brs = ?, bvrst = ? WHERE dossierid = ? AND soortdoc = ? AND fc = ? "
                           "AND id = ?"),
            { brs, bvrst, dossier, soortdoc, fc, id }, "changing a UBL VAT category");
    }
    return QString();
}

// B_PAR_UBLBTWCat_InsertUpdateDelete(pMode, pCat): TResult.
void saveCategory(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    // record owns the object and cat only points into it, so record has to stay alive until the
    // category is stored. A missing record and one of another type both give a null cat and the
    // same refusal.
    const auto record = c.inRecord(1);
    const auto *cat = dynamic_cast<const TUBLBTWCat *>(record.get());
    if (!cat)
        return (void)refuseCall(c, QStringLiteral("Geen btw-categorie ontvangen."));
    // The dossier comes from the session, so a category can't be written into a dossier that isn't
    // open.
    const QString refused = storeCategory(c.server.storage().db(), c.session->dossierId, c.inString(0), *cat);
    if (!refused.isEmpty())
        return (void)refuseCall(c, refused);
    answerResult(c, okResult());
}

// Gives the first column of the first row, or a null string without rows. The query needs its own
// ORDER BY for the choice to be fixed.
QString firstOf(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q = runBound(db, sql, {}, "reading the demo data");
    return q.next() ? q.value(0).toString() : QString();
}

// Demo BV: the VAT categories of purchase and sales invoices on the dossier's own
// accounts and proposals, and rows 123 and 124 naming the relations kept for documents
// whose customer or supplier is not found ("Onbekende klant", "Onbekende leverancier").
void seedEInvoicingDemo(QSqlDatabase db)
{
    // A number outside the numbered range, so that new relations keep theirs.
    const QString unknown = QStringLiteral("ONBEKEND");
    // Both relations carry the same number and are told apart by kl, "K" or "L". OR IGNORE leaves
    // a row that is already there as it is, because this seed runs at each start with demo data.
    for (const auto &[kl, name] : {std::pair{"K", "Onbekende klant"}, std::pair{"L", "Onbekende leverancier"}}) {
        // Locked in the relations: no list, mailing or label takes them, only bookings.
        runBound(db, QStringLiteral("INSERT OR IGNORE INTO dosadr (dossierid, kl, klnr, naam1, adres, isoland, munt, opm, "
                                    "doslocked) VALUES (1, ?, ?, ?, 'Adres onbekend', 'BE', 'EUR', ?, 'J')"),
            { QLatin1String(kl), unknown, QLatin1String(name),
                QStringLiteral("Relatie voor ontvangen e-facturen waarvan de relatie niet gevonden werd.") },
            "demo UBL relations");
        runBound(db, QStringLiteral("INSERT OR IGNORE INTO dosadrksb (dossierid, kl, klnr) VALUES (1, ?, ?)"),
            { QLatin1String(kl), unknown }, "demo UBL relations");
    }
    // The lowest account in text order: of "701000" and "700000" the second is taken.
    const QString sales = firstOf(db, QStringLiteral("SELECT brs FROM bjar WHERE dossierid = 1 AND brs LIKE '70%' ORDER BY brs"));
    const QString costs = firstOf(db, QStringLiteral("SELECT brs FROM bjar WHERE dossierid = 1 AND brs LIKE '60%' ORDER BY brs"));
    // The comparison counts as 1 or 0 in SQLite, so DESC puts NORMAAL first when it exists;
    // otherwise the first code in alphabetical order is chosen. The kind is pasted into the
    // statement, which suits only the literals passed below.
    const auto proposal = [&db](const char *kind) {
        return firstOf(db, QStringLiteral("SELECT bvrst FROM bjbvrst WHERE dossierid = 1 AND soortdoc = '%1' ORDER BY "
                                          "bvrst = 'NORMAAL' DESC, bvrst")
                               .arg(QLatin1String(kind)));
    };
    const QString salesProposal = proposal("V"), purchaseProposal = proposal("A");
    const struct {
        const char *kind, *id, *name;
        double percent;
    } categories[] = { { "A", "S", "Standaard tarief", 21 }, { "A", "AA", "Verlaagd tarief", 6 },
        { "A", "AE", "Verlegging van heffing", 21 }, { "A", "K", "Intracommunautaire verwerving", 21 },
        { "V", "S", "Standaard tarief", 21 }, { "V", "Z", "Nultarief", 0 } };
    for (const auto &c : categories) {
        TUBLBTWCat cat;
        cat.Soortdoc = QLatin1String(c.kind);
        cat.FC = QStringLiteral("F");
        cat.ID = QLatin1String(c.id);
        cat.Name = QLatin1String(c.name);
        cat.Procent = c.percent;
        const bool purchase = cat.Soortdoc == QLatin1String("A");
        cat.Brs = purchase ? costs : sales;
        // Reverse charge and intra-community purchases carry the buyer's VAT.
        const QString id = cat.ID;
        cat.Bvrst = id == QLatin1String("AE") ? QStringLiteral("MC")
            : id == QLatin1String("K")        ? QStringLiteral("IC")
            : purchase                        ? purchaseProposal
                                              : salesProposal;
        // The returned text is dropped on purpose of repetition: at a later start "I" is refused
        // for each category already present, which keeps the account and proposal a user has
        // chosen. A category whose proposal the dossier lacks is refused too and simply not
        // seeded.
        storeCategory(db, 1, QStringLiteral("I"), cat);
    }
    // Rows that hold nothing yet; what a user stored stays.
    for (const auto &[nr, relation, account] : { std::tuple { 123, unknown, sales }, std::tuple { 124, unknown, costs } }) {
        // First the row is made to exist, then it is filled only while oms, par1 and par2 are all
        // empty. A row where a user has set just par1 to "N" is therefore left alone.
        runBound(db, QStringLiteral("INSERT OR IGNORE INTO ksbpm1 (dossierid, nr) VALUES (1, ?)"), { nr }, "demo UBL parameters");
        runBound(db, QStringLiteral("UPDATE ksbpm1 SET oms = ?, par1 = 'J', par2 = ? WHERE dossierid = 1 AND nr = ? AND "
                                    "oms = '' AND par1 = '' AND par2 = ''"),
            { relation, account, nr }, "demo UBL parameters");
    }
}

} // namespace

// To be called once the ledger, relation and parameter tables exist when demo data is on. The
// handler runs under the write lock, which keeps its existence check and the write that follows
// together.
void installEInvoicing(StandinServer &server)
{
    runSchema(server.storage().db(), kSchema, "creating the e-invoicing tables");
    registerKnownTables({ { QStringLiteral("KSBUBLBTW"), QStringLiteral("ublbtwcat"),
        { QStringLiteral("dossierid"), QStringLiteral("soortdoc"), QStringLiteral("fc"), QStringLiteral("id"),
            QStringLiteral("name"), QStringLiteral("procent"), QStringLiteral("brs"), QStringLiteral("bvrst") },
        QStringLiteral("dossierid") } });
    server.addHandler(QStringLiteral("B_PAR_UBLBTWCat_InsertUpdateDelete"), underWriteLock(saveCategory));
    installLinkedUBL(server);
    if (server.options().demo)
        seedEInvoicingDemo(server.storage().db());
}

} // namespace ksb::standin
