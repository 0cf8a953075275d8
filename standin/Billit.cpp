// The application server's Billit methods: the ventilation codes of a dossier and the
// synchronisation of its customers and suppliers with the Billit parties, and the demo
// Billit world.
#include "Billit.h"

#include "Answers.h"
#include "MemTable.h"
#include "Relations.h"
#include "RelationWrites.h"

#include "DOS500Objects.h"
#include "Record.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>

namespace ksb::standin {

using ksb::memtable::FieldType;

namespace {

// createBillitSchema runs these statements in order. IF NOT EXISTS leaves a table that is already
// in the data file as it is, so a column added here does not reach an existing data file. The
// primary key of billitventcodes is the key that storeVentCode looks up before it writes.
// billit_orders.body holds the order as JSON text, with direction, type, date and exported beside
// it as columns so that queries can select on them.
const char *const kSchema[] = {
    // The service's side: its users, the companies they have roles in, each company's
    // parties and orders, files, and the logon codes and tokens it gave.
    "CREATE TABLE IF NOT EXISTS billit_users (userid INTEGER PRIMARY KEY, email TEXT NOT NULL, "
    "firstname TEXT NOT NULL DEFAULT '', lastname TEXT NOT NULL DEFAULT '')",
    "CREATE TABLE IF NOT EXISTS billit_companies (partyid INTEGER PRIMARY KEY, name TEXT NOT NULL, "
    "vatnumber TEXT NOT NULL DEFAULT '', street TEXT NOT NULL DEFAULT '', streetnumber TEXT NOT NULL DEFAULT '', "
    "zipcode TEXT NOT NULL DEFAULT '', city TEXT NOT NULL DEFAULT '', countrycode TEXT NOT NULL DEFAULT 'BE')",
    "CREATE TABLE IF NOT EXISTS billit_roles (userid INTEGER NOT NULL, partyid INTEGER NOT NULL, "
    "roles TEXT NOT NULL DEFAULT 'Admin', PRIMARY KEY (userid, partyid))",
    "CREATE TABLE IF NOT EXISTS billit_parties (partyid INTEGER PRIMARY KEY, companyid INTEGER NOT NULL, "
    "partytype TEXT NOT NULL DEFAULT 'Customer', nr TEXT NOT NULL DEFAULT '', name TEXT NOT NULL DEFAULT '', "
    "vatnumber TEXT NOT NULL DEFAULT '', street TEXT NOT NULL DEFAULT '', streetnumber TEXT NOT NULL DEFAULT '', "
    "zipcode TEXT NOT NULL DEFAULT '', city TEXT NOT NULL DEFAULT '', countrycode TEXT NOT NULL DEFAULT '', "
    "email TEXT NOT NULL DEFAULT '', phone TEXT NOT NULL DEFAULT '', language TEXT NOT NULL DEFAULT '', "
    "lastmodified TEXT NOT NULL DEFAULT '')",
    "CREATE TABLE IF NOT EXISTS billit_orders (orderid INTEGER PRIMARY KEY, companyid INTEGER NOT NULL, "
    "direction TEXT NOT NULL, ordertype TEXT NOT NULL, orderdate TEXT NOT NULL, exported INTEGER NOT NULL DEFAULT 0, "
    "body TEXT NOT NULL DEFAULT '{}')",
    "CREATE TABLE IF NOT EXISTS billit_files (fileid TEXT PRIMARY KEY, companyid INTEGER NOT NULL, "
    "filename TEXT NOT NULL, mimetype TEXT NOT NULL DEFAULT '', content BLOB)",
    "CREATE TABLE IF NOT EXISTS billit_codes (code TEXT PRIMARY KEY, clientid TEXT NOT NULL, redirect TEXT NOT NULL, "
    "challenge TEXT NOT NULL, userid INTEGER NOT NULL, expires INTEGER NOT NULL, used INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS billit_tokens (token TEXT PRIMARY KEY, kind TEXT NOT NULL, userid INTEGER NOT NULL, "
    "clientid TEXT NOT NULL, expires INTEGER NOT NULL, revoked INTEGER NOT NULL DEFAULT 0, pair TEXT NOT NULL)",
    // The application server's side: how the lines of Billit documents are booked.
    "CREATE TABLE IF NOT EXISTS billitventcodes (dossierid INTEGER NOT NULL, soortdoc TEXT NOT NULL, fc TEXT NOT NULL, "
    "ventcode TEXT NOT NULL, bvrst TEXT NOT NULL DEFAULT '', brs TEXT NOT NULL DEFAULT '', btwc TEXT NOT NULL DEFAULT '', "
    "btwt INTEGER NOT NULL DEFAULT 1, usebprodbrs INTEGER NOT NULL DEFAULT 0, usebklbrs INTEGER NOT NULL DEFAULT 0, "
    "useqvklbrs INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (dossierid, soortdoc, fc, ventcode))",
};

// True when the query gives at least one row. The row's values are not read, so callers select the
// constant 1 and pass the values in the order of the question marks.
bool exists(QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    return runBound(db, sql, values, "checking Billit data").next();
}

// Row 54 of the dossier: the Billit company (getal1) and, for an accountant, the
// accountant's own (getal2). Zero when Billit is not set up.
struct BillitSetup {
    // storeVentCode and syncRelations take a company of 0 or less as not set up. An accountant of
    // -1 means there is no second party whose role must be checked.
    int company = 0;
    int accountant = -1;
    bool isAccountant = false;
};

// A dossier without row 54 gives the struct's defaults, company 0 and accountant -1. The callers
// turn that into a refusal by testing company <= 0, so a missing row needs no error of its own.
BillitSetup setupOf(QSqlDatabase db, int dossier)
{
    QSqlQuery q = runBound(db, QStringLiteral("SELECT par1, getal1, getal2 FROM ksbpm1 WHERE dossierid = ? AND nr = 54"),
        { dossier }, "reading the Billit parameters");
    BillitSetup s;
    if (q.next()) {
        s.isAccountant = q.value(0).toString().trimmed() == QLatin1String("J");
        // The getal columns are read as doubles, so the id is rounded and not cut: 10000.9999
        // becomes 10001, where a plain cast to int would give 10000.
        s.company = qRound(q.value(1).toDouble());
        s.accountant = qRound(q.value(2).toDouble());
    }
    return s;
}

// Shared by storeVentCode and syncRelations, so both refuse a dossier without a Billit company in
// the same words.
const QString kNotSetUp = QStringLiteral("Billit is niet ingesteld voor dit dossier (Parameters, \"Importeren vanuit Billit\").");

// The order of the members matters: saveVentCode and seedBillitDemo fill this struct by position,
// so a member put in between shifts the later values onto the wrong fields. The first three
// members form the key together with the dossier; the others say how a line with that code is
// booked.
struct VentCode {
    QString soortdoc, fc, ventcode, bvrst, brs, btwc;
    int btwt = 1;
    bool usebprodbrs = false, usebklbrs = false, useqvklbrs = false;
};

// One write of a ventilation code: "I", "U" or "D". The reason it is refused, or empty
// when it is stored. The one path of the method and of the demo data.
QString storeVentCode(QSqlDatabase db, int dossier, const QString &mode, VentCode v)
{
    // The mode is compared as it stands. saveVentCode trims it but leaves its case, so a
    // lower-case "i" is refused as unknown.
    if (mode != QLatin1String("I") && mode != QLatin1String("U") && mode != QLatin1String("D"))
        return QStringLiteral("Onbekende bewerking \"%1\".").arg(mode);
    // This is tested before the fields, so even a delete is refused while row 54 names no company.
    if (setupOf(db, dossier).company <= 0)
        return kNotSetUp;
    // v is a copy, so it can be normalised in place. This has to come before the key is built: "
    // v" and "V" then mean the same kind. The code itself is only trimmed and keeps its case, so
    // "dienst" and "DIENST" are two codes.
    v.soortdoc = v.soortdoc.trimmed().toUpper();
    v.fc = v.fc.trimmed().toUpper();
    v.ventcode = v.ventcode.trimmed();
    if ((v.soortdoc != QLatin1String("V") && v.soortdoc != QLatin1String("A"))
        || (v.fc != QLatin1String("F") && v.fc != QLatin1String("C")))
        return QStringLiteral("Ongeldige soort document of factuur/creditnota.");
    // The length is measured after trimming, so a code of nothing but blanks counts as empty and
    // is refused.
    if (v.ventcode.isEmpty() || v.ventcode.size() > 15)
        return QStringLiteral("De ventilatiecode moet 1 tot 15 tekens lang zijn.");
    // The values stand in the order of the question marks in the WHERE text below. The lookup, the
    // delete and both writes use the pair, so the two must change together.
    const QVariantList key { dossier, v.soortdoc, v.fc, v.ventcode };
    const QString where = QStringLiteral(" WHERE dossierid = ? AND soortdoc = ? AND fc = ? AND ventcode = ?");
    const bool known = exists(db, QStringLiteral("SELECT 1 FROM billitventcodes") + where, key);
    // An insert needs a free key; a change or a delete needs an existing one. Testing it here
    // gives the user a reason, where the INSERT would run into the primary key and the UPDATE or
    // DELETE would touch no row without saying so.
    if (mode == QLatin1String("I") && known)
        return QStringLiteral("Ventilatiecode %1 bestaat al.").arg(v.ventcode);
    if (mode != QLatin1String("I") && !known)
        return QStringLiteral("Ventilatiecode %1 bestaat niet.").arg(v.ventcode);
    // A delete ends here, before the account and the proposal are looked at, so a code can still
    // be removed after its account has gone from the dossier.
    if (mode == QLatin1String("D")) {
        runBound(db, QStringLiteral("DELETE FROM billitventcodes") + where, key, "deleting a ventilation code");
        return {};
    }
    v.brs = v.brs.trimmed();
    v.bvrst = v.bvrst.trimmed();
    v.btwc = v.btwc.trimmed();
    // The account must be exactly six characters and exist in this dossier. The length is tested
    // first, so the query is skipped for a value that is too short or too long.
    if (v.brs.size() != 6 || !exists(db, QStringLiteral("SELECT 1 FROM bjar WHERE dossierid = ? AND brs = ?"), { dossier, v.brs }))
        return QStringLiteral("Grootboekrekening %1 bestaat niet.").arg(v.brs);
    // The proposal is looked up together with the document kind, so one that exists for sales
    // ("V") alone is refused for a purchase code ("A").
    if (v.bvrst.isEmpty() || v.bvrst.size() > 6
        || !exists(db, QStringLiteral("SELECT 1 FROM bjbvrst WHERE dossierid = ? AND soortdoc = ? AND bvrst = ?"),
            { dossier, v.soortdoc, v.bvrst }))
        return QStringLiteral("Boekingsvoorstel %1 bestaat niet.").arg(v.bvrst);
    // The VAT code is optional: an empty one passes and is stored empty. Whether a code of one or
    // two characters is known is not looked up here.
    if (v.btwc.size() > 2)
        return QStringLiteral("Een BTW code heeft hoogstens 2 tekens.");
    if (v.btwt < 1 || v.btwt > 50)
        return QStringLiteral("Het BTW tarief moet tussen 1 en 50 liggen.");
    // The INSERT names the key columns last and the UPDATE has them in its WHERE clause, so the
    // one list "values + key" serves both: seven values, then the four of the key. A new column
    // goes before the key in both statements and in this list. The flags are stored as 1 or 0.
    const QVariantList values { v.bvrst, v.brs, v.btwc, v.btwt, v.usebprodbrs ? 1 : 0, v.usebklbrs ? 1 : 0,
        v.useqvklbrs ? 1 : 0 };
    if (mode == QLatin1String("I"))
        runBound(db,
            QStringLiteral("INSERT INTO billitventcodes (bvrst, brs, btwc, btwt, usebprodbrs, usebklbrs, useqvklbrs, "
                           "dossierid, soortdoc, fc, ventcode) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            values + key, "adding a ventilation code");
    else
        runBound(db,
            QStringLiteral("UPDATE billitventcodes SET bvrst = ?, brs = ?, btwc = ?, btwt = ?, usebprodbrs = ?, "
                           "usebklbrs = ?, useqvklbrs = ?")
                + where,
            values + key, "changing a ventilation code");
    return {};
}

// B_BILLIT_VentCodes_GET(pSoortDoc, pFC; out pResult): "BILLIT".
void getVentCodes(Call &c)
{
    // A true answer means the call has been dealt with, so the method just ends without an answer
    // of its own.
    if (refuseReadWithoutDossier(c))
        return;
    // Kind and fc are trimmed and upper-cased as storeVentCode does before it stores them; without
    // that, a caller sending "v" would get an empty list.
    QSqlQuery q = runBound(c,
        QStringLiteral("SELECT soortdoc, fc, ventcode, bvrst, brs, btwc, btwt, usebprodbrs, usebklbrs, useqvklbrs FROM "
                       "billitventcodes WHERE dossierid = ? AND soortdoc = ? AND fc = ? ORDER BY ventcode"),
        { c.session->dossierId, c.inString(0).trimmed().toUpper(), c.inString(1).trimmed().toUpper() },
        "reading the ventilation codes");
    // Names and types are matched to the SELECT by position, so the three lists must stay in step.
    // The three flags are integers in the table and go out as Boolean fields.
    answerDataSet(c, QStringLiteral("BILLIT"),
        tableFromQuery(q,
            { "soortdoc", "fc", "ventcode", "bvrst", "brs", "btwc", "btwt", "usebprodbrs", "usebklbrs", "useqvklbrs" },
            { FieldType::String, FieldType::String, FieldType::String, FieldType::String, FieldType::String,
                FieldType::String, FieldType::Integer, FieldType::Boolean, FieldType::Boolean, FieldType::Boolean }));
}

// B_BILLIT_VentCodes_IUD(pMode, pSoortDoc, pFC, pVentCode, pBvrst, pBrs, pBtwC, pBtwt,
// pUseBProdBrs, pUseBKlbrs, pUseQVKlbrs): TResult.
void saveVentCode(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    // Parameter 0 is the mode, so the fields begin at 1. The parameters are taken by position into
    // VentCode's member order, with the rate at 7 and the flags at 8 to 10.
    VentCode v { c.inString(1), c.inString(2), c.inString(3), c.inString(4), c.inString(5), c.inString(6), c.inInt(7),
        c.inBool(8), c.inBool(9), c.inBool(10) };
    // storeVentCode does all the checking. Its text goes to the user as the refusal, and an empty
    // text means the row was written.
    const QString refused = storeVentCode(c.server.storage().db(), c.session->dossierId, c.inString(0).trimmed(), v);
    if (!refused.isEmpty())
        return (void)refuseCall(c, refused);
    answerResult(c, okResult());
}

// The Billit user whose tokens the dossier keeps in rows 55 (access) and 56 (refresh).
int tokenUser(QSqlDatabase db, int dossier)
{
    // The join keeps a stored token when the service knows it, has not revoked it and gave it as
    // the kind its row stands for. ORDER BY nr puts row 55 first, so the access token decides and
    // the refresh token serves when row 55 gives no match.
    QSqlQuery q = runBound(db,
        QStringLiteral("SELECT t.userid FROM ksbpm1 p JOIN billit_tokens t ON t.token = p.oms AND t.revoked = 0 "
                       "WHERE p.dossierid = ? AND ((p.nr = 55 AND t.kind = 'A') OR (p.nr = 56 AND t.kind = 'R')) "
                       "AND p.oms <> '' ORDER BY p.nr LIMIT 1"),
        { dossier }, "reading the Billit tokens");
    // Zero means that neither row holds a usable token; syncRelations refuses the call then.
    return q.next() ? q.value(0).toInt() : 0;
}

// The relation's number for the report: "000012/000 Naam".
QString named(const QString &klnr, const QString &name)
{
    // Both markers are filled in one pass, so a "%1" or "%2" inside a name is not taken for a
    // marker.
    return QStringLiteral("%1 %2").arg(klnr.trimmed(), name.trimmed());
}

// P2B: each customer or supplier of the dossier as a party of the company, matched by VAT
// number (new ones are added).
void dossierToBillit(QSqlDatabase db, int dossier, int companyId, const QString &kl, TResult &r, QStringList &failed)
{
    // Whatever is not "K" counts as a supplier here. syncRelations has let only "K" and "L"
    // through.
    const QString type = kl == QLatin1String("K") ? QStringLiteral("Customer") : QStringLiteral("Supplier");
    // The LEFT JOIN keeps relations that have no contact 0, and COALESCE gives them an empty
    // e-mail address and phone number. An inner join would leave them out of the synchronisation.
    QSqlQuery q = runBound(db,
        QStringLiteral("SELECT a.klnr, a.naam1, a.btwnr, a.adres, a.pc, a.gem, a.isoland, a.taal, "
                       "COALESCE(c.emailadres, ''), COALESCE(c.telnr, '') FROM dosadr a LEFT JOIN doscontacts c ON "
                       "c.dossierid = a.dossierid AND c.kl = a.kl AND c.klnr = a.klnr AND c.contactid = 0 "
                       "WHERE a.dossierid = ? AND a.kl = ? ORDER BY a.klnr"),
        { dossier, kl }, "reading the relations");
    // One time is taken for the whole run, so the parties written together carry the same
    // lastmodified.
    const QString stamp = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    while (q.next()) {
        const QString klnr = q.value(0).toString(), name = q.value(1).toString();
        const QString vat = billitVatNumber(q.value(2).toString());
        // A relation without a name is counted in xErr and reported under its number, after which
        // the loop goes on with the next one.
        if (name.trimmed().isEmpty()) {
            ++r.xErr;
            failed << named(klnr, name) + QStringLiteral(": geen naam");
            continue;
        }
        // The order is that of the columns in both statements below, which append their own last
        // values. Language 101 becomes FR and any other NL. The party's nr is the part of the
        // relation's number before the slash: "000012/000" gives "000012".
        const QVariantList values { name, vat, q.value(3).toString(), q.value(4).toString(), q.value(5).toString(),
            q.value(6).toString(), q.value(8).toString(), q.value(9).toString(),
            q.value(7).toInt() == 101 ? QStringLiteral("FR") : QStringLiteral("NL"), klnr.section(QLatin1Char('/'), 0, 0),
            stamp };
        // A relation with a VAT number is matched on that number alone. One without is matched on
        // nr instead, so that a second run finds the party the first run added. vat is bound three
        // times, once for each of its question marks.
        QSqlQuery match = runBound(db,
            QStringLiteral("SELECT partyid FROM billit_parties WHERE companyid = ? AND partytype = ? AND "
                           "((? <> '' AND vatnumber = ?) OR (? = '' AND nr = ?)) LIMIT 1"),
            { companyId, type, vat, vat, vat, klnr.section(QLatin1Char('/'), 0, 0) }, "matching a Billit party");
        if (match.next()) {
            runBound(db,
                QStringLiteral("UPDATE billit_parties SET name = ?, vatnumber = ?, street = ?, zipcode = ?, city = ?, "
                               "countrycode = ?, email = ?, phone = ?, language = ?, nr = ?, lastmodified = ? WHERE partyid = ?"),
                values + QVariantList { match.value(0) }, "changing a Billit party");
        } else {
            // partyid is the primary key of the whole table, so the highest number is taken over
            // all companies. An empty table gives 50001. The query runs again for each new party,
            // so it counts the one added just before.
            QSqlQuery next = runBound(db, QStringLiteral("SELECT COALESCE(MAX(partyid), 50000) + 1 FROM billit_parties"), {},
                "numbering a Billit party");
            // An aggregate without GROUP BY gives exactly one row, so the outcome of next() needs
            // no test.
            next.next();
            runBound(db,
                QStringLiteral("INSERT INTO billit_parties (name, vatnumber, street, zipcode, city, countrycode, email, phone, "
                               "language, nr, lastmodified, partyid, companyid, partytype) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                values + QVariantList { next.value(0), companyId, type }, "adding a Billit party");
        }
        // Changed and added parties count alike; the report does not tell them apart.
        ++r.xGood;
    }
}

// B2P: each party of the company as a customer or supplier of the dossier, matched by VAT
// number; one without a match is added under the kind's next number.
void billitToDossier(QSqlDatabase db, int dossier, int companyId, const QString &kl, TResult &r, QStringList &failed)
{
    const QString type = kl == QLatin1String("K") ? QStringLiteral("Customer") : QStringLiteral("Supplier");
    QSqlQuery q = runBound(db,
        QStringLiteral("SELECT name, vatnumber, street, streetnumber, zipcode, city, countrycode, email, phone, language "
                       "FROM billit_parties WHERE companyid = ? AND partytype = ? ORDER BY partyid"),
        { companyId, type }, "reading the Billit parties");
    while (q.next()) {
        const QString name = q.value(0).toString().trimmed();
        const QString vat = billitVatNumber(q.value(1).toString());
        QString klnr;
        // The dossier's VAT numbers may be written with dots, so SQL equality would miss them.
        // Both sides go through billitVatNumber instead: "BE0477.123.402" and "BE0477123402" then
        // match. The relations are read again for each party, so that one stored earlier in the
        // loop can be found. A party without a VAT number counts as new.
        if (!vat.isEmpty()) {
            QSqlQuery match = runBound(db,
                QStringLiteral("SELECT klnr, btwnr FROM dosadr WHERE dossierid = ? AND kl = ? AND btwnr <> ''"), { dossier, kl },
                "matching a relation");
            while (match.next() && klnr.isEmpty()) {
                if (billitVatNumber(match.value(1).toString()) == vat)
                    klnr = match.value(0).toString();
            }
        }
        const bool insert = klnr.isEmpty();
        // An existing relation is read whole before it is changed, so the fields that are not set
        // below go back to storeRelation with the values they had.
        std::unique_ptr<TADR> adr = insert ? ksb::datasnap::makeRecord<TADR>() : readRelation(db, dossier, kl, klnr);
        if (insert) {
            // A new record starts with the values Billit does not supply: the currency, the lock
            // flags, "J" or "N" by whether there is a VAT number, and language 101 for FR in any
            // case of letters, else 100.
            adr->KL = kl;
            adr->Munt = QStringLiteral("EUR");
            adr->BTWp = vat.isEmpty() ? QStringLiteral("N") : QStringLiteral("J");
            adr->Taal = q.value(9).toString().compare(QLatin1String("FR"), Qt::CaseInsensitive) == 0 ? 101 : 100;
            adr->DOSLocked = adr->KSBLocked = adr->COMLocked = QStringLiteral("N");
        }
        adr->Naam1 = name;
        // Street and number are two columns in Billit and one field in the dossier. Trimming takes
        // off the blank that is left when one of them is empty.
        const QString street = (q.value(2).toString() + QLatin1Char(' ') + q.value(3).toString()).trimmed();
        // From here to the country, an empty value in Billit leaves the relation's own value
        // alone, so a party with few details does not wipe an address from the dossier.
        if (!street.isEmpty())
            adr->Adres = street;
        if (!q.value(4).toString().isEmpty())
            adr->PC = q.value(4).toString();
        if (!q.value(5).toString().isEmpty())
            adr->GEM = q.value(5).toString();
        if (!q.value(6).toString().isEmpty())
            adr->ISOLand = q.value(6).toString().toUpper();
        // These are set for a new relation only, so a search key that a user changed later
        // survives. "Webshop Lentebloem" gives Alfa "WEBSHO" and Zoek "WEBSHOP LENTEBLOEM", which
        // stays under its limit of 20.
        if (insert) {
            adr->BtwNr = vat;
            adr->Alfa = name.left(6).toUpper();
            adr->Zoek = name.toUpper().left(20);
        }
        // The contact is filled in either case but handed to storeRelation for a new relation
        // only; for an existing one a null pointer goes instead.
        auto contact = ksb::datasnap::makeRecord<TADRContact>();
        contact->Naam = name;
        contact->EmailAdres = q.value(7).toString();
        contact->TelNr = q.value(8).toString();
        QString stored;
        QString refused;
        // An exception is turned into a refusal of this one relation. If it left the loop, it
        // would end the whole synchronisation at the first bad party.
        try {
            refused = storeRelation(db, dossier, insert, *adr, insert ? contact.get() : nullptr, &stored);
        } catch (const std::exception &e) {
            refused = QString::fromUtf8(e.what());
        }
        if (refused.isEmpty()) {
            ++r.xGood;
        } else {
            ++r.xErr;
            // A party that matched no relation has no number to show here. One without a name is
            // reported by its VAT number, so that the line still tells which party it was.
            failed << named(klnr, name.isEmpty() ? vat : name) + QStringLiteral(": ") + refused;
        }
    }
}

// B_BILLIT_KL_Sync(pKL, pActie, pDeleteFirst): TResult with the counts.
void syncRelations(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    const QString kl = c.inString(0).trimmed().toUpper();
    const QString actie = c.inString(1).trimmed().toUpper();
    // Both values are tested before the transaction opens. Past this point the code may take "not
    // K" as supplier and "not P2B" as B2P.
    if ((kl != QLatin1String("K") && kl != QLatin1String("L"))
        || (actie != QLatin1String("P2B") && actie != QLatin1String("B2P")))
        return (void)refuseCall(c, QStringLiteral("Ongeldige soort of richting van de synchronisatie."));
    auto result = okResult();
    QStringList failed;
    QString refused;
    // The lambda hands its outcome back through result, failed and refused, captured by reference.
    // The refusals return before the first write, so a refused call has changed nothing.
    c.server.storage().writeTransaction([&](QSqlDatabase db) {
        const int dossier = c.session->dossierId;
        const BillitSetup setup = setupOf(db, dossier);
        if (setup.company <= 0) {
            refused = kNotSetUp;
            return;
        }
        const int user = tokenUser(db, dossier);
        if (!user) {
            refused = QStringLiteral("Er is geen geldige aanmelding bij Billit: meld u aan in de parameters en sla ze op.");
            return;
        }
        // The user needs a role in the company and, for an accountant's dossier, in the
        // accountant's own party as well. The -1 of an ordinary dossier fails the test party > 0
        // and is skipped.
        for (int party : { setup.company, setup.isAccountant ? setup.accountant : -1 }) {
            if (party > 0 && !exists(db, QStringLiteral("SELECT 1 FROM billit_roles WHERE userid = ? AND partyid = ?"), { user, party })) {
                refused = QStringLiteral("De Billit-gebruiker heeft geen toegang tot partij %1.").arg(party);
                return;
            }
        }
        if (actie == QLatin1String("P2B"))
            dossierToBillit(db, dossier, setup.company, kl, *result, failed);
        else
            billitToDossier(db, dossier, setup.company, kl, *result, failed);
    });
    // A refusal concerns the call as a whole. Relations that failed one by one still give a normal
    // result, with their count in xErr and one line each in ExtMss.
    if (!refused.isEmpty())
        return (void)refuseCall(c, refused);
    result->ExtMss = failed.join(QLatin1Char('\n'));
    answerResult(c, std::move(result));
}

// Gives the first column of the first row, or a null string when there is none. The query's ORDER
// BY decides which row that is, so callers that want the lowest account or proposal must sort.
QString firstOf(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q = runBound(db, sql, {}, "reading the demo data");
    return q.next() ? q.value(0).toString() : QString();
}

// The Billit world of the demo: a user with roles in the companies of both demo
// dossiers, parties of Demo BV of which some carry demo relations' VAT numbers, a few
// orders with a PDF, row 54 of Demo BV naming its company, and ventilation codes of each
// kind on the dossier's accounts and proposals.
void seedBillitDemo(QSqlDatabase db)
{
    // The user table stands for the whole block: once it has a row, no company, party, file or
    // order below is added again, and changes made to them in the running demo are kept.
    if (!exists(db, QStringLiteral("SELECT 1 FROM billit_users"), {})) {
        runBound(db, QStringLiteral("INSERT INTO billit_users (userid, email, firstname, lastname) VALUES (1, ?, 'Demo', "
                                    "'Boekhouder')"),
            { QStringLiteral("boekhouder@demo-bv.test") }, "demo Billit data");
        const struct {
            int id;
            const char *name, *vat, *street, *zip, *city;
        } companies[] = { { 10001, "Demo BV", "BE0477123402", "Kerkstraat 1", "9000", "Gent" },
            { 10002, "Voorbeeld NV", "BE0455987654", "Marktplein 5", "2000", "Antwerpen" } };
        for (const auto &co : companies) {
            runBound(db, QStringLiteral("INSERT INTO billit_companies (partyid, name, vatnumber, street, zipcode, city) VALUES (?, ?, ?, ?, ?, ?)"),
                { co.id, QString::fromUtf8(co.name), QLatin1String(co.vat), QString::fromUtf8(co.street), QLatin1String(co.zip),
                    QString::fromUtf8(co.city) },
                "demo Billit data");
            runBound(db, QStringLiteral("INSERT INTO billit_roles (userid, partyid, roles) VALUES (1, ?, 'Admin')"), { co.id },
                "demo Billit data");
        }
        // Parties that match demo relations by VAT number, and some that are new.
        int id = 50001;
        // id is captured by reference and goes up with each call, so the parties are numbered from
        // 50001 in the order of the calls. notNull guards the NOT NULL columns against a null
        // string, such as the missing VAT number of the Vzw below.
        const auto party = [&](const char *type, const QString &name, const QString &vat, const QString &street,
                               const QString &zip, const QString &city) {
            runBound(db,
                QStringLiteral("INSERT INTO billit_parties (partyid, companyid, partytype, name, vatnumber, street, zipcode, "
                               "city, countrycode, email, language, lastmodified) VALUES (?, 10001, ?, ?, ?, ?, ?, ?, 'BE', ?, "
                               "'NL', ?)"),
                { id++, QLatin1String(type), notNull(name), notNull(vat), notNull(street), notNull(zip), notNull(city),
                    QStringLiteral("factuur@%1.test").arg(name.toLower().remove(QLatin1Char(' ')).left(20)),
                    QDateTime::currentDateTimeUtc().toString(Qt::ISODate) },
                "demo Billit data");
        };
        // At most two customers and two suppliers are taken over, Belgian ones with a VAT number,
        // because the insert above fixes the country to BE and the VAT number is what matches them
        // with the dossier later.
        for (const char *kl : { "K", "L" }) {
            QSqlQuery q = runBound(db,
                QStringLiteral("SELECT naam1, btwnr, adres, pc, gem FROM dosadr WHERE dossierid = 1 AND kl = ? AND "
                               "isoland = 'BE' AND btwnr <> '' ORDER BY klnr LIMIT 2"),
                { QLatin1String(kl) }, "demo Billit data");
            const char *type = QLatin1String(kl) == QLatin1String("K") ? "Customer" : "Supplier";
            while (q.next())
                party(type, q.value(0).toString(), billitVatNumber(q.value(1).toString()), q.value(2).toString(),
                    q.value(3).toString(), q.value(4).toString());
        }
        party("Customer", QStringLiteral("Webshop Lentebloem"), QStringLiteral("BE0812345675"), QStringLiteral("Lindelaan 12"),
            QStringLiteral("9000"), QStringLiteral("Gent"));
        // This party has no VAT number, so the demo also covers one that can't be matched by it.
        party("Customer", QStringLiteral("Vzw De Speelberg"), QString(), QStringLiteral("Speelpleinstraat 3"),
            QStringLiteral("3000"), QStringLiteral("Leuven"));
        party("Supplier", QStringLiteral("Printwerk Noord"), QStringLiteral("BE0723456781"), QStringLiteral("Havenlaan 88"),
            QStringLiteral("2000"), QStringLiteral("Antwerpen"));
        party("Supplier", QStringLiteral("Cloudhosting Vlaanderen"), QStringLiteral("BE0634567892"),
            QStringLiteral("Technologiepark 4"), QStringLiteral("9052"), QStringLiteral("Zwijnaarde"));

        // Two orders of Demo BV with a small PDF.
        const QByteArray pdf = QByteArrayLiteral("%PDF-1.4\n1 0 obj<<>>endobj\ntrailer<<>>\n%%EOF\n");
        // The file's id comes back in the OrderPDF part of both orders below; change it in both
        // places.
        runBound(db, QStringLiteral("INSERT INTO billit_files (fileid, companyid, filename, mimetype, content) VALUES "
                                    "('demo-pdf-1', 10001, 'Factuur demo.pdf', 'application/pdf', ?)"),
            { pdf }, "demo Billit data");
        // The orders are dated in the current year, whatever year the demo data is made in.
        const int year = QDate::currentDate().year();
        const struct {
            int id;
            const char *direction, *type;
            QString date;
            double excl, vat;
        } orders[] = { { 70001, "Income", "Invoice", QStringLiteral("%1-02-14").arg(year), 1000, 210 },
            { 70002, "Cost", "Invoice", QStringLiteral("%1-02-20").arg(year), 250, 52.5 } };
        for (const auto &o : orders) {
            // The number is the order's place padded to three digits: order 70001 gives 1, so
            // "001" after the year. The totals are added up here, so 250 and 52.5 give 302.5.
            const QJsonObject body { { "CompanyID", 10001 }, { "OrderNumber", QStringLiteral("%1-%2").arg(year).arg(o.id - 70000, 3, 10, QLatin1Char('0')) },
                { "TotalExcl", o.excl }, { "TotalVAT", o.vat }, { "TotalIncl", o.excl + o.vat }, { "Currency", "EUR" },
                { "OrderPDF", QJsonObject { { "FileID", "demo-pdf-1" }, { "FileName", "Factuur demo.pdf" } } },
                { "OrderLines", QJsonArray { QJsonObject { { "Description", "Diensten" }, { "Quantity", 1 },
                                    { "UnitPriceExcl", o.excl }, { "TotalExcl", o.excl }, { "TotalVAT", o.vat },
                                    { "VATPercentage", 21 }, { "VentilationCode", "DIENST" } } } } };
            // Direction, type and date are stored as columns beside the JSON because the queries
            // select on the columns and do not look inside the body.
            runBound(db, QStringLiteral("INSERT INTO billit_orders (orderid, companyid, direction, ordertype, orderdate, body) "
                                        "VALUES (?, 10001, ?, ?, ?, ?)"),
                { o.id, QLatin1String(o.direction), QLatin1String(o.type), o.date,
                    QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact)) },
                "demo Billit data");
        }
    }
    // Row 54 of Demo BV names its Billit company unless a user set it already.
    runBound(db, QStringLiteral("INSERT OR IGNORE INTO ksbpm1 (dossierid, nr) VALUES (1, 54)"), {}, "demo Billit parameters");
    // The condition getal1 = 0 is what protects a company that a user chose: the update then finds
    // no row. This has to run before the ventilation codes, as storeVentCode refuses a dossier
    // whose row 54 names no company.
    runBound(db, QStringLiteral("UPDATE ksbpm1 SET getal1 = 10001, par1 = 'N', getal2 = -1 WHERE dossierid = 1 AND nr = 54 "
                                "AND getal1 = 0"),
        {}, "demo Billit parameters");
    // One code in the dossier is enough to skip the rest, so codes a user removed do not come back
    // as long as another one is left.
    if (exists(db, QStringLiteral("SELECT 1 FROM billitventcodes WHERE dossierid = 1"), {}))
        return;
    // These are the lowest accounts that begin with 70 and with 6. The string stays empty when the
    // dossier has none, and storeVentCode then refuses the codes that need it.
    const QString sales = firstOf(db, QStringLiteral("SELECT brs FROM bjar WHERE dossierid = 1 AND brs LIKE '70%' ORDER BY brs"));
    const QString costs = firstOf(db, QStringLiteral("SELECT brs FROM bjar WHERE dossierid = 1 AND brs LIKE '6%' ORDER BY brs"));
    // firstOf takes no bound values, so the kind, a literal from the two calls below, is put into
    // the text of the query.
    const auto proposal = [&db](const char *kind) {
        // A ventilation code names a proposal of at most 6 characters.
        return firstOf(db, QStringLiteral("SELECT bvrst FROM bjbvrst WHERE dossierid = 1 AND soortdoc = '%1' AND "
                                          "length(bvrst) <= 6 ORDER BY bvrst")
                               .arg(QLatin1String(kind)));
    };
    const QString salesProposal = proposal("V"), purchaseProposal = proposal("A");
    const struct {
        const char *kind, *fc, *code, *btwc;
        int btwt;
        bool prod, kl, qv;
    } codes[] = { { "V", "F", "DIENST", "", 4, true, false, true }, { "V", "F", "GOED", "", 4, true, false, false },
        { "V", "C", "DIENST", "", 4, false, false, true }, { "A", "F", "DIENST", "", 4, false, true, true },
        { "A", "F", "KANTOOR", "", 4, false, false, true }, { "A", "C", "DIENST", "", 4, false, true, false } };
    // The codes go through storeVentCode like those of a user, so the demo data meets the same
    // rules. The reason it returns is not looked at: a code whose account or proposal is lacking
    // is left out and the demo still starts.
    for (const auto &code : codes) {
        const bool purchase = QLatin1String(code.kind) == QLatin1String("A");
        storeVentCode(db, 1, QStringLiteral("I"),
            { QLatin1String(code.kind), QLatin1String(code.fc), QLatin1String(code.code),
                purchase ? purchaseProposal : salesProposal, purchase ? costs : sales, QLatin1String(code.btwc), code.btwt,
                code.prod, code.kl, code.qv });
    }
}

} // namespace

// Creates tables and no rows, and may be run again on a data file that already has them.
void createBillitSchema(QSqlDatabase db)
{
    runSchema(db, kSchema, "creating the Billit tables");
}

void installBillit(StandinServer &server)
{
    // The tables come first, because the handlers and the demo data below use them.
    createBillitSchema(server.storage().db());
    server.addHandler(QStringLiteral("B_BILLIT_VentCodes_GET"), getVentCodes);
    // The lookup of the key and the write that follows are run under the write lock. syncRelations
    // is registered without it, since it opens its own writeTransaction.
    server.addHandler(QStringLiteral("B_BILLIT_VentCodes_IUD"), underWriteLock(saveVentCode));
    server.addHandler(QStringLiteral("B_BILLIT_KL_Sync"), syncRelations);
    // The order counts: installBillitImport adds demo orders to the parties made here, and its
    // journals and login belong to the same company.
    if (server.options().demo)
        seedBillitDemo(server.storage().db());
    installBillitImport(server);
}

} // namespace ksb::standin
