// The application server's Billit import: the orders of the dossier's Billit company
// fetched and checked against the dossier's relations, relations added or changed from
// Billit and Billit parties from the dossier, the orders booked by their ventilation codes
// through the one booking routine, and the login's tokens kept in rows 55 and 56.
#include "Billit.h"

#include "Answers.h"
#include "Booking.h"
#include "MemTable.h"
#include "RelationWrites.h"
#include "Relations.h"
#include "StandinServer.h"
#include "Storage.h"
#include "Teamleader.h"

#include "DOS500Objects.h"
#include "DateTime.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>

#include <cmath>

namespace ksb::standin {

using ksb::memtable::FieldType;
using ksb::memtable::TFDMemTable;

namespace {

// Tells whether the query gives a row. The values are bound in the order of the question marks and
// the row itself is not read.
bool found(QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    return runBound(db, sql, values, "checking Billit data").next();
}

// Zero stands for a missing row 54 as well as for an empty company, and billitRefusal treats the
// two alike. The value is a double in the row and is rounded to the id.
int billitCompany(QSqlDatabase db, int dossier)
{
    QSqlQuery q = runBound(db, QStringLiteral("SELECT getal1 FROM ksbpm1 WHERE dossierid = ? AND nr = 54"), { dossier },
        "reading the Billit parameters");
    return q.next() ? qRound(q.value(0).toDouble()) : 0;
}

// The Billit user of the tokens in rows 55 (access) and 56 (refresh), when both are live
// tokens the service gave one user with a role in the company; 0 otherwise.
int loggedInUser(QSqlDatabase db, int dossier, int company)
{
    // Every join must succeed for a row to come out: both rows filled, each token of the right
    // kind and not revoked, both of one user, and that user with a role in the company. This asks
    // more than tokenUser in Billit.cpp, which is content with one of the two tokens.
    QSqlQuery q = runBound(db,
        QStringLiteral("SELECT a.userid FROM ksbpm1 p55 JOIN ksbpm1 p56 ON p56.dossierid = p55.dossierid AND p56.nr = 56 "
                       "JOIN billit_tokens a ON a.token = p55.oms AND a.kind = 'A' AND a.revoked = 0 "
                       "JOIN billit_tokens r ON r.token = p56.oms AND r.kind = 'R' AND r.revoked = 0 AND r.userid = a.userid "
                       "JOIN billit_roles o ON o.userid = a.userid AND o.partyid = ? "
                       "WHERE p55.dossierid = ? AND p55.nr = 55 AND p55.oms <> ''"),
        { company, dossier }, "reading the Billit tokens");
    return q.next() ? q.value(0).toInt() : 0;
}

// Why Billit cannot be used for the dossier now; empty when it can.
QString billitRefusal(QSqlDatabase db, int dossier)
{
    // The company is tested first, because the test of the login needs it for the role and because
    // the user has to set it before a login is of use.
    const int company = billitCompany(db, dossier);
    if (company <= 0)
        return QStringLiteral("Billit is niet ingesteld voor dit dossier (Parameters, \"Importeren vanuit Billit\").");
    if (!loggedInUser(db, dossier, company))
        return QStringLiteral("Er is geen geldige aanmelding bij Billit: meld u aan via \"Inloggen in Billit\".");
    return {};
}

// The names are the contract with the client and with the code below, which finds fields by name.
// B_ columns hold what Billit says and QV_ columns what the dossier says; checkRow fills the
// second group and compares the two. The order here is the order of the fields in the table.
const char *const kColumns[] = { "OrderId", "FC", "OrderNumber", "B_Kl", "B_Klnr", "B_PartyId", "B_Naam", "B_Adres", "B_Gem",
    "B_Pc", "B_ISOLand", "B_BTWp", "B_BTWnr", "B_Telnr", "B_Faxnr", "B_Gsmnr", "B_Emailadres", "QV_Kl", "QV_Klnr", "QV_Naam1",
    "QV_Naam2", "QV_Naam3", "QV_Voornaam", "QV_Adres", "QV_Gem", "QV_Pc", "QV_ISOLand", "QV_BTWp", "QV_BTWnr", "QV_Telnr",
    "QV_Faxnr", "QV_Gsmnr", "QV_Emailadres", "Result", "TotaalExcl", "TotaalBtw", "TotaalIncl", "Munt", "Koers", "Gm", "xErr",
    "xWarn", "Messages" };

// Builds the empty table, with the type of each field derived from its name: four integers, the
// Totaal columns and Koers as floats, the rest strings. A numeric column added to kColumns needs a
// case here, or it becomes a string.
std::unique_ptr<TFDMemTable> orderTable()
{
    auto t = std::make_unique<TFDMemTable>();
    for (const char *name : kColumns) {
        const QString n = QLatin1String(name);
        FieldType type = FieldType::String;
        if (n == QLatin1String("OrderId") || n == QLatin1String("B_PartyId") || n == QLatin1String("xErr") || n == QLatin1String("xWarn"))
            type = FieldType::Integer;
        else if (n.startsWith(QLatin1String("Totaal")) || n == QLatin1String("Koers"))
            type = FieldType::Float;
        else if (n == QLatin1String("Messages"))
            type = FieldType::String;
        // Messages gets 2000 characters because it holds several remarks, other strings get 50,
        // and numbers pass size 0.
        t->AddField(n, type, n == QLatin1String("Messages") ? 2000 : type == FieldType::String ? 50 : 0);
    }
    t->Open();
    return t;
}

// Reads a field trimmed, so blanks around a value do not count as a difference in checkRow or get
// in the way of a lookup.
QString text(const TFDMemTable &t, const char *name)
{
    return t.FieldByName(QLatin1String(name)).AsString().trimmed();
}

// Writes to the current row, which must be open for writing: getDocuments calls Append first and
// checkTable calls Edit.
void setText(TFDMemTable &t, const char *name, const QString &value)
{
    t.FieldByName(QLatin1String(name)).SetAsString(value);
}

// The check of the current row against the dossier's relations at the level (0 number and
// VAT number, 1 and name, 2 and address, 3 every field): its QV_* columns, Result, the
// counts and the remarks. A relation already named in QV_Klnr (assigned by the user) is
// kept when it exists; otherwise the relation of the same VAT number is taken.
void checkRow(QSqlDatabase db, int dossier, int level, TFDMemTable &t)
{
    QStringList messages;
    int errors = 0, warnings = 0;
    const QString kl = text(t, "B_Kl");
    // Read before the QV_ columns are emptied further down. Reading it later would lose the
    // relation that the user assigned.
    QString klnr = text(t, "QV_Klnr");
    // A number that the dossier does not have is dropped and not reported, so the row falls back
    // to the match by VAT number.
    if (!klnr.isEmpty() && !found(db, QStringLiteral("SELECT 1 FROM dosadr WHERE dossierid = ? AND kl = ? AND klnr = ?"), { dossier, kl, klnr }))
        klnr.clear();
    const QString vat = billitVatNumber(text(t, "B_BTWnr"));
    if (klnr.isEmpty() && !vat.isEmpty()) {
        // The numbers are compared in code because the dossier may write them with dots, which
        // billitVatNumber takes out. With two relations of the same VAT number, the lowest klnr
        // wins.
        QSqlQuery q = runBound(db, QStringLiteral("SELECT klnr, btwnr FROM dosadr WHERE dossierid = ? AND kl = ? AND btwnr <> '' ORDER BY klnr"),
            { dossier, kl }, "matching a relation");
        while (klnr.isEmpty() && q.next()) {
            if (billitVatNumber(q.value(1).toString()) == vat)
                klnr = q.value(0).toString();
        }
    }
    // The columns are emptied first, so a row that was checked before keeps nothing of an earlier
    // relation when none is found now.
    for (const char *name : { "QV_Klnr", "QV_Naam1", "QV_Naam2", "QV_Naam3", "QV_Voornaam", "QV_Adres", "QV_Gem", "QV_Pc",
             "QV_ISOLand", "QV_BTWp", "QV_BTWnr", "QV_Telnr", "QV_Faxnr", "QV_Gsmnr", "QV_Emailadres" })
        setText(t, name, QString());
    setText(t, "QV_Kl", kl);
    QString result = QStringLiteral("OK");
    // Result "IP" goes with a row without a relation, "UP" with a relation that differs, and "OK"
    // with one that agrees at this level.
    if (klnr.isEmpty()) {
        result = QStringLiteral("IP");
        messages << QStringLiteral("Geen relatie met dit BTW-nummer: voeg ze toe of wijs er een toe.");
    } else {
        // The LEFT JOIN and COALESCE keep a relation that has no contact 0 and give empty contact
        // fields. Without them such a relation would give no row at all, though it exists.
        QSqlQuery q = runBound(db,
            QStringLiteral("SELECT a.klnr, a.naam1, a.naam2, a.naam3, a.voornaam, a.adres, a.gem, a.pc, a.isoland, a.btwp, a.btwnr, "
                           "COALESCE(c.telnr, ''), COALESCE(c.faxnr, ''), COALESCE(c.gsmnr, ''), COALESCE(c.emailadres, '') "
                           "FROM dosadr a LEFT JOIN doscontacts c ON c.dossierid = a.dossierid AND c.kl = a.kl AND c.klnr = a.klnr "
                           "AND c.contactid = 0 WHERE a.dossierid = ? AND a.kl = ? AND a.klnr = ?"),
            { dossier, kl, klnr }, "reading a relation");
        q.next();
        // The names stand in the order of the 15 columns of the SELECT, and the loop copies by
        // position. A change to one list needs the same change in the other and in the loop's
        // count.
        const char *qv[] = { "QV_Klnr", "QV_Naam1", "QV_Naam2", "QV_Naam3", "QV_Voornaam", "QV_Adres", "QV_Gem", "QV_Pc", "QV_ISOLand",
            "QV_BTWp", "QV_BTWnr", "QV_Telnr", "QV_Faxnr", "QV_Gsmnr", "QV_Emailadres" };
        for (int i = 0; i < 15; ++i)
            setText(t, qv[i], q.value(i).toString().trimmed());
        // Compares the trimmed texts without regard to case, so "Demo BV" and "DEMO BV" agree. It
        // reads the QV_ columns from the row, so it must come after the loop that fills them.
        const auto differs = [&](const char *b, const char *v, const QString &what) {
            if (text(t, b).compare(text(t, v), Qt::CaseInsensitive) != 0) {
                ++warnings;
                messages << QStringLiteral("%1 verschilt: Billit \"%2\", dossier \"%3\".").arg(what, text(t, b), text(t, v));
            }
        };
        // This can differ only for a relation found by QV_Klnr, as one found by VAT number agrees
        // by the way it was found. It is tested at every level, 0 included.
        if (!vat.isEmpty() && billitVatNumber(text(t, "QV_BTWnr")) != vat) {
            ++warnings;
            messages << QStringLiteral("BTW-nummer verschilt.");
        }
        // The levels add up: level 2 compares the name and the three address fields, level 3 these
        // and the phone number and e-mail address too.
        if (level >= 1)
            differs("B_Naam", "QV_Naam1", QStringLiteral("Naam"));
        if (level >= 2) {
            differs("B_Adres", "QV_Adres", QStringLiteral("Adres"));
            differs("B_Pc", "QV_Pc", QStringLiteral("Postcode"));
            differs("B_Gem", "QV_Gem", QStringLiteral("Gemeente"));
        }
        if (level >= 3) {
            differs("B_Telnr", "QV_Telnr", QStringLiteral("Telefoon"));
            differs("B_Emailadres", "QV_Emailadres", QStringLiteral("E-mail"));
        }
        if (warnings > 0)
            result = QStringLiteral("UP");
    }
    // The order itself: its lines need ventilation codes of the dossier.
    const QString unknown = t.FieldByName(QStringLiteral("Messages")).AsString();
    Q_UNUSED(unknown);
    // The counts and the remarks replace what the row held and are not added to it. A table that
    // comes back from the client carries those of the previous check, which would otherwise
    // double. checkTable then adds the faults of the order.
    t.FieldByName(QStringLiteral("xErr")).SetAsInteger(errors);
    t.FieldByName(QStringLiteral("xWarn")).SetAsInteger(warnings);
    setText(t, "Result", result);
    t.FieldByName(QStringLiteral("Messages")).SetAsString(messages.join(QLatin1Char('\n')));
}

// One line of an order's JSON, as orderLines reads it. bookOrders takes the code and the amount
// without VAT from it.
struct OrderLine {
    QString ventcode;
    double excl = 0, vat = 0, pct = 0;
};

// A body without OrderLines gives an empty list, and a line without a field gives an empty text or
// 0, so malformed JSON shows up as faults in orderFaults and not as an exception.
QList<OrderLine> orderLines(const QJsonObject &body)
{
    QList<OrderLine> lines;
    for (const QJsonValue &v : body.value(QLatin1String("OrderLines")).toArray()) {
        const QJsonObject o = v.toObject();
        lines.append({ o.value(QLatin1String("VentilationCode")).toString().trimmed(), o.value(QLatin1String("TotalExcl")).toDouble(),
            o.value(QLatin1String("TotalVAT")).toDouble(), o.value(QLatin1String("VATPercentage")).toDouble() });
    }
    return lines;
}

// What keeps an order from being booked: lines without a ventilation code of the dossier.
QStringList orderFaults(QSqlDatabase db, int dossier, const QString &soortdoc, const QString &fc, const QJsonObject &body)
{
    QStringList faults;
    const auto lines = orderLines(body);
    // Without this remark an order with no lines would pass the loop below and seem bookable.
    if (lines.isEmpty())
        faults << QStringLiteral("Het document heeft geen lijnen.");
    // Each line with an unknown code adds a remark of its own, so two lines with the same missing
    // code count twice. A line without a code is reported as well, because storeVentCode does not
    // store an empty one.
    for (const OrderLine &l : lines) {
        if (!found(db, QStringLiteral("SELECT 1 FROM billitventcodes WHERE dossierid = ? AND soortdoc = ? AND fc = ? AND ventcode = ?"),
                { dossier, soortdoc, fc, l.ventcode }))
            faults << QStringLiteral("Onbekende ventilatiecode \"%1\".").arg(l.ventcode);
    }
    return faults;
}

// The fetch's and the check's verdict of every row; order faults are errors of the row.
void checkTable(QSqlDatabase db, int dossier, int level, TFDMemTable &t)
{
    // The company is read from the dossier and limits the query below, so an OrderId of another
    // company counts as a document that does not exist.
    const int company = billitCompany(db, dossier);
    for (t.First(); !t.Eof(); t.Next()) {
        t.Edit();
        // Runs between Edit and Post, as it writes to the current row. It sets xErr to 0 again,
        // and the faults below count from there.
        checkRow(db, dossier, level, t);
        // The lines are taken from the stored order and not from the table, which may come from
        // the client.
        QSqlQuery o = runBound(db, QStringLiteral("SELECT body, direction FROM billit_orders WHERE orderid = ? AND companyid = ?"),
            { t.FieldByName(QStringLiteral("OrderId")).AsInteger(), company }, "reading a Billit order");
        QStringList faults;
        if (t.FieldByName(QStringLiteral("B_PartyId")).AsInteger() <= 0)
            faults << QStringLiteral("Het document heeft geen klant of leverancier in Billit.");
        if (!o.next()) {
            faults << QStringLiteral("Het document bestaat niet in Billit.");
        } else {
            // The kind follows from the direction of the order itself: Income is looked up under
            // the sales codes "V", anything else under the purchase codes "A".
            const QString soortdoc = o.value(1).toString() == QLatin1String("Income") ? QStringLiteral("V") : QStringLiteral("A");
            faults += orderFaults(db, dossier, soortdoc, text(t, "FC"), QJsonDocument::fromJson(o.value(0).toString().toUtf8()).object());
        }
        if (!faults.isEmpty()) {
            // For the demo order with code "ONBEKEND", checkRow leaves xErr at 0, orderFaults
            // gives one remark, and the row ends with xErr 1.
            t.FieldByName(QStringLiteral("xErr")).SetAsInteger(t.FieldByName(QStringLiteral("xErr")).AsInteger() + int(faults.size()));
            const QString before = t.FieldByName(QStringLiteral("Messages")).AsString();
            // The faults come after the remarks of checkRow. bookOrders relies on that order: it
            // quotes the last line of Messages as the reason a row was not booked.
            t.FieldByName(QStringLiteral("Messages")).SetAsString((before.isEmpty() ? QString() : before + QLatin1Char('\n')) + faults.join(QLatin1Char('\n')));
        }
        t.Post();
    }
    // Puts the cursor back on the first row, so a caller does not start at the end of the table.
    t.First();
}

// The format in which tables go to the client; readTable takes them in again.
QByteArray tableBytes(const TFDMemTable &t)
{
    return t.SaveToBytes(ksb::memtable::TFDStorageFormat::sfXML);
}

// QBuffer needs an array it may write to, hence the copy. Loading can throw on bytes that are no
// table, so both callers have a try block around this.
std::unique_ptr<TFDMemTable> readTable(const QByteArray &bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    auto t = std::make_unique<TFDMemTable>();
    t->LoadFromStream(buffer);
    return t;
}

// A "BILLIT" journal of the kind in the year that takes documents of fc.
bool billitJournal(QSqlDatabase db, int dossier, int bjnr, const QString &soortdoc, const QString &dagb, const QString &fc)
{
    // The kind and the year are part of the lookup, so a journal of another year or of the other
    // kind is not found and gives false.
    QSqlQuery q = runBound(db, QStringLiteral("SELECT dtype, params FROM dagboeken WHERE dossierid = ? AND bjnr = ? AND soortdoc = ? AND dagb = ?"),
        { dossier, bjnr, soortdoc, dagb }, "reading a journal");
    if (!q.next())
        return false;
    const int dtype = q.value(0).toInt();
    // BILLIT must be a whole line of params; a line that merely contains the word does not count.
    // The type then decides: 0 takes both, 1 invoices only and 2 credit notes only, so the demo's
    // BILLITA refuses "C" and BILLITAC refuses "F".
    const bool marked = q.value(1).toString().split(QLatin1Char('\n')).contains(QStringLiteral("BILLIT"));
    return marked && (dtype == 0 || (dtype == 1 && fc == QLatin1String("F")) || (dtype == 2 && fc == QLatin1String("C")));
}

// B_BILLIT_GetDocuments(pBjnr, pSoortDoc, pFC, pDagb, pVan, pTot, pExportedStatus,
// pControlLevel; out pStream): TResult.
void getDocuments(Call &c)
{
    // bjnr is filled by writableFiscalYear from the year in the first parameter. When that returns
    // false the method ends without an answer of its own.
    int bjnr = 0;
    if (!writableFiscalYear(c, c.inInt(0), bjnr))
        return;
    const QString soortdoc = c.inString(1).trimmed().toUpper(), fc = c.inString(2).trimmed().toUpper(), dagb = c.inString(3).trimmed();
    const double van = c.inDouble(4), tot = c.inDouble(5);
    // The level is forced into 0 to 3, so a 7 checks as 3 and a -1 as 0.
    const int status = c.inInt(6), level = qBound(0, c.inInt(7), 3);
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId;
    // The setup and the login come before the journal, so a user who is not logged in hears that
    // first.
    if (const QString why = billitRefusal(db, dossier); !why.isEmpty())
        return (void)refuseCall(c, why);
    if (!billitJournal(db, dossier, bjnr, soortdoc, dagb, fc))
        return (void)refuseCall(c, QStringLiteral("Dagboek %1 is geen Billit dagboek voor deze documenten.").arg(dagb));
    const int company = billitCompany(db, dossier);
    const QString direction = soortdoc == QLatin1String("V") ? QStringLiteral("Income") : QStringLiteral("Cost");
    const QString type = fc == QLatin1String("C") ? QStringLiteral("CreditNote") : QStringLiteral("Invoice");
    // The dates are compared as text, which works because the year-month-day form sorts like the
    // dates themselves; both ends are included. Status 1 also gives the orders that were exported
    // already, any other value only those still to do.
    QSqlQuery q = runBound(db,
        QStringLiteral("SELECT orderid, orderdate, body FROM billit_orders WHERE companyid = ? AND direction = ? AND ordertype = ? "
                       "AND orderdate >= ? AND orderdate <= ? AND (? = 1 OR exported = 0) ORDER BY orderdate, orderid"),
        { company, direction, type, ksb::rtl::toQDate(van).toString(Qt::ISODate), ksb::rtl::toQDate(tot).toString(Qt::ISODate), status },
        "reading the Billit orders");
    auto t = orderTable();
    const QString kl = soortdoc == QLatin1String("V") ? QStringLiteral("K") : QStringLiteral("L");
    while (q.next()) {
        const QJsonObject body = QJsonDocument::fromJson(q.value(2).toString().toUtf8()).object();
        // The key depends on the kind: sales name a CustomerID, purchases a SupplierID. A body
        // without it gives 0, which checkTable reports as a document without a party.
        const int party = body.value(soortdoc == QLatin1String("V") ? QLatin1String("CustomerID") : QLatin1String("SupplierID")).toInt();
        t->Append();
        t->FieldByName(QStringLiteral("OrderId")).SetAsInteger(q.value(0).toInt());
        setText(*t, "FC", fc);
        // Only the last eight characters are kept: "2025-101" just fits, while of "2025-000123"
        // the part "5-000123" stays. bookOrders takes the full number from the order again.
        setText(*t, "OrderNumber", body.value(QLatin1String("OrderNumber")).toString().right(8));
        setText(*t, "B_Kl", kl);
        t->FieldByName(QStringLiteral("B_PartyId")).SetAsInteger(party);
        QSqlQuery p = runBound(db,
            QStringLiteral("SELECT nr, name, street, zipcode, city, countrycode, vatnumber, phone, email FROM billit_parties "
                           "WHERE partyid = ? AND companyid = ?"),
            { party, company }, "reading a Billit party");
        // When the party is not found, the B_ columns stay empty. checkRow then has no VAT number
        // to match and marks the row "IP".
        if (p.next()) {
            // A party without a number of its own shows its party id, such as 50001, so the column
            // is filled in either case.
            setText(*t, "B_Klnr", p.value(0).toString().isEmpty() ? QString::number(party) : p.value(0).toString());
            setText(*t, "B_Naam", p.value(1).toString());
            setText(*t, "B_Adres", p.value(2).toString());
            setText(*t, "B_Pc", p.value(3).toString());
            setText(*t, "B_Gem", p.value(4).toString());
            setText(*t, "B_ISOLand", p.value(5).toString());
            setText(*t, "B_BTWnr", p.value(6).toString());
            // The liability is derived from the VAT number, as the party has no column for it: "J"
            // when there is one, "N" when there is not.
            setText(*t, "B_BTWp", p.value(6).toString().isEmpty() ? QStringLiteral("N") : QStringLiteral("J"));
            setText(*t, "B_Telnr", p.value(7).toString());
            setText(*t, "B_Emailadres", p.value(8).toString());
        }
        t->FieldByName(QStringLiteral("TotaalExcl")).SetAsFloat(body.value(QLatin1String("TotalExcl")).toDouble());
        t->FieldByName(QStringLiteral("TotaalBtw")).SetAsFloat(body.value(QLatin1String("TotalVAT")).toDouble());
        t->FieldByName(QStringLiteral("TotaalIncl")).SetAsFloat(body.value(QLatin1String("TotalIncl")).toDouble());
        // EUR stands in when the order names no currency. The rate below is set to 1 whatever the
        // currency is.
        setText(*t, "Munt", body.value(QLatin1String("Currency")).toString(QStringLiteral("EUR")));
        t->FieldByName(QStringLiteral("Koers")).SetAsFloat(1);
        setText(*t, "Gm", body.value(QLatin1String("PaymentReference")).toString());
        t->Post();
    }
    // The check runs once over the finished table, through the same code as a later check, so the
    // first verdict and a repeated one follow the same rules.
    checkTable(db, dossier, level, *t);
    c.setBytes(c.ordinalOf("pStream"), tableBytes(*t));
    answerResult(c, okResult());
}

// B_BILLIT_KL_CheckCDSStream(pControlLevel, pStream): the same table with the verdict again.
void checkStream(Call &c)
{
    if (refuseReadWithoutDossier(c))
        return;
    std::unique_ptr<TFDMemTable> t;
    // Bytes that can't be read as a table give a null result and no error text, since the answer
    // of this method is the table itself.
    try {
        t = readTable(c.inBytes(1));
    } catch (const std::exception &) {
        return c.setNull(c.resultOrdinal());
    }
    // The level comes from the client and is kept within 0 to 3. A relation that the user assigned
    // in QV_Klnr is taken into account by checkRow.
    checkTable(c.server.storage().db(), c.session->dossierId, qBound(0, c.inInt(0), 3), *t);
    c.setBytes(c.resultOrdinal(), tableBytes(*t));
}

// The check level sits in getal1 of the same rows, 55 for sales and 56 for purchases, that keep
// the login's tokens in oms. A missing row gives 0, the lightest check, and other values are
// rounded and held within 0 to 3.
int levelOf(QSqlDatabase db, int dossier, const QString &soortdoc)
{
    QSqlQuery q = runBound(db, QStringLiteral("SELECT getal1 FROM ksbpm1 WHERE dossierid = ? AND nr = ?"),
        { dossier, soortdoc == QLatin1String("V") ? 55 : 56 }, "reading the check level");
    return q.next() ? qBound(0, qRound(q.value(0).toDouble()), 3) : 0;
}

// B_BILLIT_BookDocuments(pBjnr, pSoortDoc, pFC, pDagb, pCDS, pSize): TResult, the report in ExtMss.
void bookOrders(Call &c)
{
    int bjnr = 0;
    if (!writableFiscalYear(c, c.inInt(0), bjnr))
        return;
    const QString soortdoc = c.inString(1).trimmed().toUpper(), fc = c.inString(2).trimmed().toUpper(), dagb = c.inString(3).trimmed();
    const QByteArray bytes = c.inBytes(4);
    // The client sends the size along with the bytes; a difference means a part got lost, and
    // nothing is booked from half a list.
    if (bytes.size() != c.inInt(5))
        return (void)refuseCall(c, QStringLiteral("De lijst van documenten kwam niet volledig aan."));
    std::unique_ptr<TFDMemTable> t;
    try {
        t = readTable(bytes);
    } catch (const std::exception &) {
        return (void)refuseCall(c, QStringLiteral("De lijst van documenten kan niet gelezen worden."));
    }
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId;
    if (const QString why = billitRefusal(db, dossier); !why.isEmpty())
        return (void)refuseCall(c, why);
    if (!billitJournal(db, dossier, bjnr, soortdoc, dagb, fc))
        return (void)refuseCall(c, QStringLiteral("Dagboek %1 is geen Billit dagboek voor deze documenten.").arg(dagb));
    const int company = billitCompany(db, dossier);
    // The check is repeated here at the level stored for the dossier. Relations and codes may have
    // changed since the list was fetched, and the verdicts in the client's table are overwritten.
    checkTable(db, dossier, levelOf(db, dossier, soortdoc), *t);
    QStringList booked, refused;
    for (t->First(); !t->Eof(); t->Next()) {
        const QString number = text(*t, "OrderNumber");
        const QString klnr = text(*t, "QV_Klnr");
        // Differences alone, the warnings of a row marked "UP", do not stop a booking. Only faults
        // and a missing relation do. Such a row goes into the report and the loop continues with
        // the next.
        if (t->FieldByName(QStringLiteral("xErr")).AsInteger() > 0 || klnr.isEmpty()) {
            refused << QStringLiteral("%1 : niet geboekt (%2)").arg(number,
                klnr.isEmpty() ? QStringLiteral("geen relatie") : t->FieldByName(QStringLiteral("Messages")).AsString().section(QLatin1Char('\n'), -1));
            continue;
        }
        const int orderId = t->FieldByName(QStringLiteral("OrderId")).AsInteger();
        // The order is read again for each row, so a list that names the same order twice books it
        // once: the second time exported is already 1.
        QSqlQuery o = runBound(db, QStringLiteral("SELECT body, orderdate, exported FROM billit_orders WHERE orderid = ? AND companyid = ?"),
            { orderId, company }, "reading a Billit order");
        if (!o.next() || o.value(2).toInt() != 0) {
            refused << QStringLiteral("%1 : niet geboekt (al geëxporteerd)").arg(number);
            continue;
        }
        const QJsonObject body = QJsonDocument::fromJson(o.value(0).toString().toUtf8()).object();
        BookingDocument d;
        d.key = { bjnr, soortdoc, dagb, 0 };
        // The number is one above the highest of this journal, read anew for each order so that it
        // counts the document booked just before. An empty journal starts at 1.
        QSqlQuery n = runBound(db, QStringLiteral("SELECT COALESCE(MAX(volgnr), 0) + 1 FROM doc_headers WHERE dossierid = ? AND bjnr = ? AND soortdoc = ? AND dagb = ?"),
            { dossier, bjnr, soortdoc, dagb }, "numbering the document");
        n.next();
        d.key.volgnr = n.value(0).toInt();
        d.status = 1;
        d.fc = fc;
        d.klnr = klnr;
        // The document number and the reference are cut to 20 and 35 characters, the latter
        // including the word Billit in front.
        d.doc = body.value(QLatin1String("OrderNumber")).toString().left(20);
        d.ref = QStringLiteral("Billit %1").arg(body.value(QLatin1String("OrderNumber")).toString()).left(35);
        d.gm = text(*t, "Gm");
        // The booking, invoice and due date fields are all given the date of the order.
        d.bdatum = d.fdatum = d.vdatum = ksb::rtl::dateToDateTime(QDate::fromString(o.value(1).toString(), Qt::ISODate));
        // Credit notes are booked with the sign turned, lines and totals alike: an amount of 250
        // without VAT becomes -250.
        const double sign = fc == QLatin1String("C") ? -1 : 1;
        for (const OrderLine &l : orderLines(body)) {
            // The ventilation code supplies the account, the proposal, the rate and the VAT code
            // of the line; the order supplies the amount.
            QSqlQuery v = runBound(db,
                QStringLiteral("SELECT brs, bvrst, btwt, btwc FROM billitventcodes WHERE dossierid = ? AND soortdoc = ? AND fc = ? AND ventcode = ?"),
                { dossier, soortdoc, fc, l.ventcode }, "reading a ventilation code");
            v.next();
            VatBookingLine line;
            line.brs = v.value(0).toString();
            line.bvrst = v.value(1).toString();
            line.btwt = v.value(2).toInt();
            line.btwc = v.value(3).toString();
            line.oms = QStringLiteral("Billit %1").arg(l.ventcode);
            line.bbasis = sign * l.excl;
            d.vatLines.push_back(line);
        }
        // The totals come from the order and are not added up from its lines. The sign must be the
        // one used for the lines, or the document would not balance.
        d.totaal = sign * body.value(QLatin1String("TotalIncl")).toDouble();
        d.btw = sign * body.value(QLatin1String("TotalVAT")).toDouble();
        // An empty text means the document is booked. Any other text is the reason and goes into
        // the report, after which the next order is tried.
        const QString why = bookDocument(db, dossier, d);
        if (!why.isEmpty()) {
            refused << QStringLiteral("%1 : niet geboekt (%2)").arg(number, why);
            continue;
        }
        // Marked only after the booking succeeded, so a refused order stays available for the next
        // fetch.
        runBound(db, QStringLiteral("UPDATE billit_orders SET exported = 1 WHERE orderid = ?"), { orderId }, "marking a Billit order exported");
        booked << QStringLiteral("%1 : geboekt in %2 als document %3").arg(number, dagb).arg(d.key.volgnr);
    }
    auto result = okResult();
    result->xGood = int(booked.size());
    result->xErr = int(refused.size());
    // The report starts with the two counts, followed by the booked documents and then the refused
    // ones, one to a line. The call itself answers as a normal result even when no order was
    // booked.
    result->ExtMss = (QStringList { QStringLiteral("Aantal geboekt : %1").arg(booked.size()), QStringLiteral("Aantal niet geboekt : %1").arg(refused.size()) }
        + booked + refused)
                         .join(QLatin1Char('\n'));
    answerResult(c, std::move(result));
}

// B_BILLIT_KL_IU(pActie, pBillitKlnr, pADR, pADRcontact): the relation added ("I") or
// changed ("U") as the relations window stores one.
void saveRelation(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    const QString actie = c.inString(0).trimmed().toUpper();
    // The two records stay owned here for the whole method, because adr and contact are plain
    // pointers into them.
    auto adrRecord = c.inRecord(2);
    auto contactRecord = c.inRecord(3);
    // The cast gives null for a missing record or one of another type. Without a relation the call
    // is refused below; without a contact it goes on.
    auto *adr = dynamic_cast<TADR *>(adrRecord.get());
    auto *contact = dynamic_cast<TADRContact *>(contactRecord.get());
    if ((actie != QLatin1String("I") && actie != QLatin1String("U")) || !adr)
        return (void)refuseCall(c, QStringLiteral("Ongeldige bewerking of relatie."));
    // Normalised first, as the test below and the lookup of the relation both use it: " k" is
    // accepted as "K".
    adr->KL = adr->KL.trimmed().toUpper();
    if (adr->Naam1.trimmed().isEmpty())
        return (void)refuseCall(c, QStringLiteral("De relatie heeft geen naam in Billit."));
    if (adr->KL != QLatin1String("K") && adr->KL != QLatin1String("L"))
        return (void)refuseCall(c, QStringLiteral("Een relatie uit Billit is een klant of een leverancier."));
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId;
    std::unique_ptr<TADR> stored;
    if (actie == QLatin1String("U")) {
        // The full relation is read and then changed, so what the client left out of its record is
        // not lost. A number that does not exist gives null and a refusal.
        stored = readRelation(db, dossier, adr->KL, adr->KLNR.trimmed());
        if (!stored)
            return (void)refuseCall(c, QStringLiteral("Relatie %1 bestaat niet.").arg(adr->KLNR));
        // The fields Billit knows; the rest of the relation stays as it is.
        stored->Naam1 = adr->Naam1;
        stored->Adres = adr->Adres;
        stored->PC = adr->PC;
        stored->GEM = adr->GEM;
        stored->ISOLand = adr->ISOLand;
        stored->BTWp = adr->BTWp;
        stored->BtwNr = adr->BtwNr;
    } else {
        // A new relation is built from an empty record with chosen fields, so the client's other
        // fields, its number included, are not taken over.
        stored = ksb::datasnap::makeRecord<TADR>();
        stored->KL = adr->KL;
        stored->Naam1 = adr->Naam1;
        stored->Adres = adr->Adres;
        stored->PC = adr->PC;
        stored->GEM = adr->GEM;
        // An empty country becomes BE and an empty liability "N", so a new relation has both
        // filled even when Billit gives neither.
        stored->ISOLand = adr->ISOLand.isEmpty() ? QStringLiteral("BE") : adr->ISOLand;
        stored->BTWp = adr->BTWp.isEmpty() ? QStringLiteral("N") : adr->BTWp;
        stored->BtwNr = adr->BtwNr;
        stored->Munt = QStringLiteral("EUR");
        stored->Taal = 100;
        stored->Alfa = adr->Naam1.left(6).toUpper();
        stored->Zoek = adr->Naam1.toUpper().left(20);
        stored->DOSLocked = stored->KSBLocked = stored->COMLocked = QStringLiteral("N");
    }
    // A fresh contact gets the four fields that Billit can supply, and nothing else from the
    // client's record. Its name is that of the relation.
    auto main = ksb::datasnap::makeRecord<TADRContact>();
    if (contact) {
        main->TelNr = contact->TelNr;
        main->FaxNr = contact->FaxNr;
        main->GsmNr = contact->GsmNr;
        main->EmailAdres = contact->EmailAdres;
    }
    main->Naam = stored->Naam1;
    QString klnr, refused;
    try {
        // The flag tells storeRelation whether to add or to change, and klnr is handed over to
        // receive the number. An exception becomes the text of a refusal, so the client gets a
        // reason either way.
        refused = storeRelation(db, dossier, actie == QLatin1String("I"), *stored, main.get(), &klnr);
    } catch (const std::exception &e) {
        refused = QString::fromUtf8(e.what());
    }
    if (!refused.isEmpty())
        return (void)refuseCall(c, refused);
    auto result = okResult();
    // The relation's number goes back in Par1, so the client can assign it to the row of the
    // order.
    result->Par1 = klnr;
    answerResult(c, std::move(result));
}

// B_BILLIT_KL_U_Billit(pPartyId, pADR, pADRcontact): the Billit party of the company made
// like the dossier's relation.
void updateParty(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId;
    // Unlike saveRelation, this writes on the Billit side, so it needs the company and a login
    // with a role in it.
    if (const QString why = billitRefusal(db, dossier); !why.isEmpty())
        return (void)refuseCall(c, why);
    auto adrRecord = c.inRecord(1);
    auto contactRecord = c.inRecord(2);
    const auto *adr = dynamic_cast<TADR *>(adrRecord.get());
    const auto *contact = dynamic_cast<TADRContact *>(contactRecord.get());
    const int party = c.inInt(0);
    // The party must belong to the dossier's company. The update below selects on the party id
    // alone and relies on this test.
    if (!adr || !found(db, QStringLiteral("SELECT 1 FROM billit_parties WHERE partyid = ? AND companyid = ?"), { party, billitCompany(db, dossier) }))
        return (void)refuseCall(c, QStringLiteral("Billit partij %1 bestaat niet.").arg(party));
    // streetnumber is emptied because the dossier keeps street and number in one field, which goes
    // to street as a whole. billitToDossier joins the two columns, so a number left behind would
    // appear twice. nr and partytype stay as they are.
    runBound(db,
        QStringLiteral("UPDATE billit_parties SET name = ?, street = ?, streetnumber = '', zipcode = ?, city = ?, countrycode = ?, vatnumber = ?, "
                       "phone = ?, email = ?, lastmodified = ? WHERE partyid = ?"),
        { notNull(adr->Naam1), notNull(adr->Adres), notNull(adr->PC), notNull(adr->GEM), notNull(adr->ISOLand), billitVatNumber(adr->BtwNr),
            notNull(contact ? contact->TelNr : QString()), notNull(contact ? contact->EmailAdres : QString()),
            QDateTime::currentDateTimeUtc().toString(Qt::ISODate), party },
        "changing a Billit party");
    answerResult(c, okResult());
}

} // namespace

// The tokens of a login kept in rows 55 and 56: both must be live tokens the service gave
// one user. Empty when stored, else why not.
QString saveBillitTokens(QSqlDatabase db, int dossier, const QString &access, const QString &refresh)
{
    // The refresh token is bound first because its question mark stands in the join, ahead of the
    // access token's in the WHERE clause. The join on userid is what makes the two tokens belong
    // to one user.
    QSqlQuery q = runBound(db,
        QStringLiteral("SELECT a.userid FROM billit_tokens a JOIN billit_tokens r ON r.token = ? AND r.kind = 'R' AND r.revoked = 0 "
                       "AND r.userid = a.userid WHERE a.token = ? AND a.kind = 'A' AND a.revoked = 0"),
        { refresh, access }, "checking the Billit tokens");
    if (access.isEmpty() || refresh.isEmpty() || !q.next())
        return QStringLiteral("Billit kent deze aanmelding niet.");
    // Neither row is touched until both tokens have passed. INSERT OR IGNORE makes a missing row,
    // and the update then sets oms alone, so the check level that levelOf reads from getal1 of the
    // same rows is kept.
    for (const auto &[nr, token] : { std::pair { 55, access }, std::pair { 56, refresh } }) {
        runBound(db, QStringLiteral("INSERT OR IGNORE INTO ksbpm1 (dossierid, nr) VALUES (?, ?)"), { dossier, nr }, "storing the Billit tokens");
        runBound(db, QStringLiteral("UPDATE ksbpm1 SET oms = ? WHERE dossierid = ? AND nr = ?"), { token, dossier, nr }, "storing the Billit tokens");
    }
    return {};
}

namespace {

// Parameter 0 is the access token and parameter 1 the refresh token. The checks are all in
// saveBillitTokens, which the demo login uses too.
void saveTokens(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    const QString why = saveBillitTokens(c.server.storage().db(), c.session->dossierId, c.inString(0), c.inString(1));
    if (!why.isEmpty())
        return (void)refuseCall(c, why);
    answerResult(c, okResult());
}

// B_BILLIT_Logout: rows 55 and 56 emptied, their tokens revoked at the service.
void logout(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId;
    // The tokens must be revoked before the rows are emptied: the subquery finds them through oms,
    // and after the second statement it would find none. The check levels in getal1 are left
    // alone.
    runBound(db, QStringLiteral("UPDATE billit_tokens SET revoked = 1 WHERE token IN (SELECT oms FROM ksbpm1 WHERE dossierid = ? AND nr IN (55, 56) AND oms <> '')"),
        { dossier }, "revoking the Billit tokens");
    runBound(db, QStringLiteral("UPDATE ksbpm1 SET oms = '' WHERE dossierid = ? AND nr IN (55, 56)"), { dossier }, "clearing the Billit tokens");
    answerResult(c, okResult());
}

// The demo's Billit import: a "BILLIT" journal of each type, orders of Demo BV to demo
// relations (one known, one whose name differs, one new, one with a ventilation code the
// dossier lacks) and a saved login of the demo's Billit user.
void seedBillitImportDemo(QSqlDatabase db)
{
    // One journal whose name begins with BILLIT is enough to skip the whole demo import, so orders
    // and parties that were changed later are not touched again.
    if (found(db, QStringLiteral("SELECT 1 FROM dagboeken WHERE dossierid = 1 AND dagb LIKE 'BILLIT%'"), {}))
        return;
    const struct {
        const char *dagb, *soort, *oms;
        int dtype;
    } journals[] = { { "BILLITV", "V", "Verkopen Billit", 0 }, { "BILLITA", "A", "Aankopen Billit", 1 }, { "BILLITAC", "A", "Aankopen Billit creditnota's", 2 } };
    // Each journal copies the year and the account of the dossier's own VERK or AANK journal, one
    // for every year that has one. Where that journal is missing, the SELECT gives no row and
    // nothing is added.
    for (const auto &j : journals)
        runBound(db,
            QStringLiteral("INSERT INTO dagboeken (dossierid, bjnr, dagb, soortdoc, oms, brs, isdefault, dtype, params, munt, iban, bic) "
                           "SELECT dossierid, bjnr, ?, ?, ?, brs, 'N', ?, 'BILLIT', 'EUR', '', '' FROM dagboeken WHERE dossierid = 1 AND dagb = ?"),
            { QLatin1String(j.dagb), QLatin1String(j.soort), QString::fromUtf8(j.oms), j.dtype,
                QLatin1String(j.soort) == QLatin1String("V") ? QStringLiteral("VERK") : QStringLiteral("AANK") },
            "demo Billit journals");
    const int year = QDate::currentDate().year();
    // Gives the party at place n, counted from 0 in order of party id, so the orders below can
    // point at parties without knowing their ids. It gives 0 when there are fewer.
    const auto partyOf = [&db](const char *type, int n) {
        QSqlQuery q = runBound(db, QStringLiteral("SELECT partyid FROM billit_parties WHERE companyid = 10001 AND partytype = ? ORDER BY partyid LIMIT 1 OFFSET ?"),
            { QLatin1String(type), n }, "demo Billit orders");
        return q.next() ? q.value(0).toInt() : 0;
    };
    // The second demo customer's name in Billit differs from the dossier's.
    runBound(db, QStringLiteral("UPDATE billit_parties SET name = name || ' BV' WHERE partyid = ?"), { partyOf("Customer", 1) }, "demo Billit parties");
    // Order 71004 carries a code that the dossier does not have and is there to show a fault. The
    // party index counts from 0, so index 1 is the customer whose name was changed just above.
    const struct {
        int id;
        const char *direction, *party;
        int partyIndex;
        const char *date, *ventcode;
        double excl;
    } orders[] = { { 71001, "Income", "Customer", 0, "03-10", "DIENST", 800 }, { 71002, "Income", "Customer", 1, "03-12", "GOED", 450 },
        { 71003, "Income", "Customer", 2, "03-15", "DIENST", 1200 }, { 71004, "Income", "Customer", 0, "03-20", "ONBEKEND", 300 },
        { 71005, "Cost", "Supplier", 0, "03-11", "KANTOOR", 200 } };
    for (const auto &o : orders) {
        // Works out 21 percent rounded to whole cents: 450 * 21 is 9450, divided by 100 gives
        // 94.50. Rounding comes before the division, so the result has at most two decimals.
        const double vat = std::round(o.excl * 21) / 100;
        const bool income = QLatin1String(o.direction) == QLatin1String("Income");
        // Order 71001 gets number 101 after the year. The key of the party depends on the
        // direction, as getDocuments looks for CustomerID in sales and SupplierID in purchases.
        const QJsonObject body { { "CompanyID", 10001 }, { "OrderNumber", QStringLiteral("%1-%2").arg(year).arg(o.id - 71000 + 100) },
            { income ? "CustomerID" : "SupplierID", partyOf(o.party, o.partyIndex) }, { "TotalExcl", o.excl }, { "TotalVAT", vat },
            { "TotalIncl", o.excl + vat }, { "Currency", "EUR" },
            { "OrderLines", QJsonArray { QJsonObject { { "Description", "Diensten" }, { "Quantity", 1 }, { "UnitPriceExcl", o.excl },
                                { "TotalExcl", o.excl }, { "TotalVAT", vat }, { "VATPercentage", 21 }, { "VentilationCode", o.ventcode } } } } };
        // OR IGNORE leaves an order alone that is in the table already under the same id, its
        // exported mark included.
        runBound(db, QStringLiteral("INSERT OR IGNORE INTO billit_orders (orderid, companyid, direction, ordertype, orderdate, body) VALUES (?, 10001, ?, 'Invoice', ?, ?)"),
            { o.id, QLatin1String(o.direction), QStringLiteral("%1-%2").arg(year).arg(QLatin1String(o.date)),
                QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact)) },
            "demo Billit orders");
    }
    // A login of the demo's Billit user, saved as a login saves it.
    const qint64 expires = QDateTime::currentSecsSinceEpoch() + 10LL * 365 * 24 * 3600;
    const QString access = QStringLiteral("demo-billit-access"), refresh = QStringLiteral("demo-billit-refresh");
    // Both tokens must be in the table, for user 1 and not revoked, before saveBillitTokens is
    // called; it looks them up there and would refuse them otherwise.
    for (const auto &[token, kind] : { std::pair { access, "A" }, std::pair { refresh, "R" } })
        runBound(db, QStringLiteral("INSERT OR IGNORE INTO billit_tokens (token, kind, userid, clientid, expires, revoked, pair) VALUES (?, ?, 1, '', ?, 0, '')"),
            { token, QLatin1String(kind), expires }, "demo Billit login");
    saveBillitTokens(db, 1, access, refresh);
    // Customers are checked on number, VAT number and name.
    runBound(db, QStringLiteral("UPDATE ksbpm1 SET getal1 = 1 WHERE dossierid = 1 AND nr = 55 AND getal1 = 0"), {}, "demo Billit check level");
}

} // namespace

// Called at the end of installBillit, after the tables and the demo companies, parties and codes
// are there. The fetch and the check only read, so they are registered plainly; the methods that
// write run under the write lock.
void installBillitImport(StandinServer &server)
{
    server.addHandler(QStringLiteral("B_BILLIT_GetDocuments"), getDocuments);
    server.addHandler(QStringLiteral("B_BILLIT_KL_CheckCDSStream"), checkStream);
    // The lock spans the whole list, so the number taken as the highest plus one and the exported
    // mark hold until the document is stored.
    server.addHandler(QStringLiteral("B_BILLIT_BookDocuments"), underWriteLock(bookOrders));
    server.addHandler(QStringLiteral("B_BILLIT_KL_IU"), underWriteLock(saveRelation));
    server.addHandler(QStringLiteral("B_BILLIT_KL_U_Billit"), underWriteLock(updateParty));
    server.addHandler(QStringLiteral("B_BILLIT_SaveTokens"), underWriteLock(saveTokens));
    server.addHandler(QStringLiteral("B_BILLIT_Logout"), underWriteLock(logout));
    if (server.options().demo) {
        // Needs the parties of seedBillitDemo: without them partyOf gives 0 and the demo orders
        // would have no customer or supplier.
        seedBillitImportDemo(server.storage().db());
        seedTeamleaderDemo(server.storage().db());
    }
}

} // namespace ksb::standin
