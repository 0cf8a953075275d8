/*
 * Turns a UBL invoice or credit note into a proposed booking and then enters it in the books.
 * readUblDocument parses the bytes into a reader; ublBooking takes that reader with the same
 * bytes, looks up the relation, parameters, currency and accounts, and fills a UblBooking; bookUbl
 * writes the result. Outcomes travel as text: an empty QString means success, anything else is the
 * reason for refusing, and fallbacks that still allow booking go into the warnings. A caller has
 * to look at the refusal before passing the booking on, since a refused one is only partly filled.
 */
#include "UblBooking.h"

#include "Answers.h"
#include "DossierSettings.h"

#include "DateTime.h"
#include "KSB500Objects.h"
#include "UBL.XMLDoc.h"
#include "UBLKSB.h"

#include <QSqlQuery>
#include <QXmlStreamReader>

#include <cmath>
#include <map>
#include <optional>

namespace ksb::standin {

namespace {

// std::round takes halves away from zero, so a negative amount rounds to the mirror image of the
// positive one: 0.125 gives 0.13 and -0.125 gives -0.13.
double roundCents(double v)
{
    return std::round(v * 100.0) / 100.0;
}

QSqlQuery query(QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    return runBound(db, sql, values, "booking a UBL document");
}

// First column of the first row, trimmed. No row, a NULL and a blank value all come back as an
// empty string, which callers read as "not there".
QString valueOf(QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q = query(db, sql, values);
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

QString digitsOf(const QString &s)
{
    QString out;
    for (QChar ch : s)
        if (ch.isDigit())
            out += ch;
    return out;
}

// A VAT number compared without separators and with its country: "BE 0477.472.701",
// "BE0477472701", "BE477472701" and "0477472701" of a Belgian party are one number.
QString vatKey(const QString &vat, const QString &country)
{
    QString key;
    for (QChar ch : vat)
        if (ch.isLetterOrNumber())
            key += ch.toUpper();
    // The country has to be added before the padding below, because that test counts the two
    // letters: "477472701" of a BE party becomes "BE477472701" and then "BE0477472701". Without a
    // country the digits stay bare and match only another bare number.
    if (!key.isEmpty() && key.at(0).isDigit())
        key.prepend(country.trimmed().toUpper());
    if (key.startsWith(QLatin1String("BE")) && key.size() == 11)
        key.insert(2, QLatin1Char('0'));
    return key;
}

// The party's identifiers that the reader does not keep: its PEPPOL endpoint and the IDs
// of its PartyIdentification and PartyLegalEntity/CompanyID, as "scheme:value".
struct PartyIds {
    // Both lists keep document order, and findRelation tries them in that order.
    QStringList endpoints, identifiers;
};

// Walks the XML with two parallel stacks, element names and their schemeID, so that a value can be
// judged at its end tag by its own name and its parent's. Names are compared without their
// namespace prefix. On malformed XML the loop ends and what was collected so far is returned.
PartyIds partyIds(const QByteArray &xml, const QString &partyElement)
{
    PartyIds ids;
    QXmlStreamReader x(xml);
    QStringList path, schemes;
    QString text;
    int inside = -1; // depth of the party element while within it
    while (!x.atEnd()) {
        x.readNext();
        if (x.tokenType() == QXmlStreamReader::DTD)
            return {}; // the reader refuses such documents before
        if (x.isStartElement()) {
            path << x.name().toString();
            schemes << x.attributes().value(QLatin1String("schemeID")).toString().trimmed();
            text.clear();
            // The depth is recorded once, on entering. A nested element of the same name therefore
            // neither restarts the section nor ends it early.
            if (inside < 0 && path.last() == partyElement)
                inside = int(path.size());
        } else if (x.isCharacters()) {
            // The stream reader may deliver one element's text in several pieces, so they are
            // appended; the buffer is cleared at every start and end tag.
            text += x.text();
        } else if (x.isEndElement() && !path.isEmpty()) {
            const QString name = path.last(), parent = path.size() > 1 ? path.at(path.size() - 2) : QString();
            const QString value = text.trimmed(), scheme = schemes.last();
            // Done before the depth check below, while the closing element still counts as part of
            // the party. An EndpointID 0477472701 with schemeID 0208 is stored as
            // "0208:0477472701"; without a scheme the bare value is stored.
            if (inside > 0 && !value.isEmpty()) {
                const QString id = scheme.isEmpty() ? value : scheme + u':' + value;
                if (name == QLatin1String("EndpointID"))
                    ids.endpoints << id;
                else if ((name == QLatin1String("ID") && parent == QLatin1String("PartyIdentification"))
                         || (name == QLatin1String("CompanyID") && parent == QLatin1String("PartyLegalEntity")))
                    ids.identifiers << id;
            }
            if (inside == int(path.size()))
                inside = -1;
            // Both stacks must shrink together, otherwise later values would be paired with
            // another element's scheme.
            path.removeLast();
            schemes.removeLast();
            text.clear();
        }
    }
    return ids;
}

// The relation of kind `kl` that the party is: by the client number the document gives,
// then by VAT number, PEPPOL id and identifiers. Empty when none is found.
QString findRelation(QSqlDatabase db, int dossier, const QString &kl, const QString &givenKlnr, const TADR &party,
                     const PartyIds &ids)
{
    // The number from the document counts only if this dossier has a relation of this kind under
    // it; otherwise the search goes on with the other identifiers.
    if (!givenKlnr.isEmpty()
        && !valueOf(db, QStringLiteral("SELECT klnr FROM dosadr WHERE dossierid = ? AND kl = ? AND klnr = ?"),
                    {dossier, kl, givenKlnr})
                .isEmpty())
        return givenKlnr;
    struct Known {
        QString klnr, vat, peppolid;
    };
    std::vector<Known> known;
    // All relations of the kind are loaded once and compared in memory, because the VAT numbers
    // have to be normalised by vatKey first. The ordering makes the result stable: when several
    // relations match, the lowest klnr wins.
    QSqlQuery q = query(db,
                        QStringLiteral("SELECT klnr, btwnr, isoland, peppolid FROM dosadr WHERE dossierid = ? AND kl = ? "
                                       "ORDER BY klnr"),
                        {dossier, kl});
    while (q.next())
        known.push_back({q.value(0).toString(), vatKey(q.value(1).toString(), q.value(2).toString()),
                         q.value(3).toString().trimmed().toLower()});
    const QString vat = vatKey(party.BtwNr, party.ISOLand);
    // Without this check a party that has no VAT number would match the first relation that has
    // none either.
    if (!vat.isEmpty())
        for (const Known &k : known)
            if (k.vat == vat)
                return k.klnr;
    for (const QString &endpoint : ids.endpoints)
        for (const Known &k : known)
            if (!k.peppolid.isEmpty() && k.peppolid == endpoint.toLower())
                return k.klnr;
    // An identifier is a PEPPOL id, or an enterprise number that is the VAT number's digits.
    for (const QString &id : ids.identifiers) {
        // The part after the last colon is the bare number: "0208:0477472701" gives "0477472701".
        // An identifier without a scheme is used whole.
        const QString digits = digitsOf(id.section(u':', -1));
        for (const Known &k : known) {
            if (!k.peppolid.isEmpty() && k.peppolid == id.toLower())
                return k.klnr;
            // The stored key loses its letters here, so "BE0477472701" is compared as
            // "0477472701", and an identifier written as "477472701" matches through the added
            // zero. The minimum of nine digits keeps short internal numbers from matching.
            const QString own = digitsOf(k.vat);
            if (digits.size() >= 9 && !own.isEmpty() && (own == digits || own == u'0' + digits))
                return k.klnr;
        }
    }
    return QString();
}

// Gives the upper-case code that treatmentOf, categoryRow and the comparison with invoice lines
// rely on. A blank category is S when there is a rate and Z when the rate is 0.
QString categoryOf(const QString &id, double rate)
{
    const QString c = id.trimmed().toUpper();
    return c.isEmpty() ? (rate != 0 ? QStringLiteral("S") : QStringLiteral("Z")) : c;
}

// How a category is booked: the VAT code (empty: the account's or the rate's), the
// proposal it needs (empty: the method's, else the ordinary one) and the rate to book at
// when the document's own is 0 (reverse charge: the buyer's VAT).
struct Treatment {
    // A btwc of "-" is not the same as an empty one: "-" books without a VAT code, while empty
    // lets bookingLines derive one.
    QString btwc, bvrst;
    double ownRate = 0;
};

// Chooses by category and by side, since a reverse-charged purchase has to carry the buyer's VAT
// while the matching sale carries none. Codes that are not listed, such as S and Z, give an empty
// Treatment and so follow the account, the rate and the method.
Treatment treatmentOf(bool purchase, const QString &category)
{
    if (category == QLatin1String("AE"))
        return purchase ? Treatment{QStringLiteral("A87"), QStringLiteral("MC"), 21}
                        : Treatment{QStringLiteral("V45"), QStringLiteral("GEEN"), 0};
    if (category == QLatin1String("K"))
        return purchase ? Treatment{QStringLiteral("A86"), QStringLiteral("IC"), 21}
                        : Treatment{QStringLiteral("V46"), QStringLiteral("IC"), 0};
    if (category == QLatin1String("G"))
        return purchase ? Treatment{QString(), QStringLiteral("GEEN"), 0}
                        : Treatment{QStringLiteral("V47"), QStringLiteral("GEEN"), 0};
    if (category == QLatin1String("E"))
        return purchase ? Treatment{QString(), QStringLiteral("GEEN"), 0}
                        : Treatment{QStringLiteral("V00"), QStringLiteral("GEEN"), 0};
    if (category == QLatin1String("O")) // outside the scope of VAT: no grid at all
        return {QStringLiteral("-"), QStringLiteral("GEEN"), 0};
    return {};
}

// The settings of parameter row 123 or 124 and the relation's parameters.
struct Settings {
    // The method decides where the accounts come from: N uses the relation's account, J the
    // account of the category row, U the accounts on the invoice lines. In all three, account is
    // the fallback when that source is empty. The relation's account and proposal are used under N
    // alone.
    QString method, fallbackKlnr, account;
    QString relationAccount, relationProposal;
};

// The KSBUBLBTW row of a category, if there is one.
struct CategoryRow {
    // Empty fields do not override anything: without brs the general account is used, and without
    // bvrst the treatment's proposal. The percentage matters only for a category with an own rate
    // whose document rate is 0.
    QString brs, bvrst;
    double procent = 0;
};

std::optional<CategoryRow> categoryRow(QSqlDatabase db, int dossier, const QString &kind, const QString &fc,
                                       const QString &category)
{
    QSqlQuery q = query(db,
                        QStringLiteral("SELECT brs, bvrst, procent FROM ublbtwcat WHERE dossierid = ? AND soortdoc = ? "
                                       "AND fc = ? AND upper(id) = ?"),
                        {dossier, kind, fc, category});
    if (!q.next())
        return std::nullopt;
    return CategoryRow{q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toDouble()};
}

struct Account {
    bool found = false;
    QString btwca, btwcv;
    // Deductible percentage. accountOf also returns 100 when the stored value is missing, zero or
    // negative.
    double aftrekp = 100;
};

Account accountOf(QSqlDatabase db, int dossier, int bjnr, const QString &brs)
{
    QSqlQuery q = query(db,
                        QStringLiteral("SELECT btwca, btwcv, aftrekp FROM bjar WHERE dossierid = ? AND bjnr = ? AND brs = ?"),
                        {dossier, bjnr, brs});
    if (!q.next())
        return {};
    return {true, q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
            q.value(2).toDouble() > 0 ? q.value(2).toDouble() : 100.0};
}

// Finds the fiscal year's number for a rate. The tolerance of 0.001 absorbs floating-point
// differences, and the lowest number wins if a rate occurs twice. No match makes bookingLines
// refuse the document.
std::optional<int> rateNumber(QSqlDatabase db, int dossier, int bjnr, double rate)
{
    QSqlQuery q = query(db,
                        QStringLiteral("SELECT nr FROM bjbtwt WHERE dossierid = ? AND bjnr = ? AND abs(tarief - ?) < 0.001 "
                                       "ORDER BY nr"),
                        {dossier, bjnr, rate});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toInt();
}

// Compares whole percentages; a rate other than 21, 12 or 6 gets V00. By the time bookingLines
// asks for this code, rateNumber has already confirmed that the rate exists in the fiscal year.
QString salesCode(double rate)
{
    const int r = int(std::lround(rate));
    return r == 21 ? QStringLiteral("V21") : r == 12 ? QStringLiteral("V12") : r == 6 ? QStringLiteral("V06")
                                                                                   : QStringLiteral("V00");
}

// The booking lines of the subtotals, by the row's method; empty refusal when all are set.
QString bookingLines(QSqlDatabase db, int dossier, UblBooking &b, TImportKSB &reader, const Settings &s)
{
    BookingDocument &d = b.doc;
    const bool purchase = d.key.soortdoc == QLatin1String("A");
    // The amounts of a credit note are booked with the opposite sign: a taxable amount of 100
    // becomes a base of -100.
    const double sign = d.fc == QLatin1String("C") ? -1 : 1;
    for (const UblSubtotal &st : ublSubtotals(reader)) {
        const Treatment t = treatmentOf(purchase, st.category);
        // The category table is consulted under method J alone. A category without a row is not
        // refused but falls back to the general account with a warning; the refusal comes further
        // on if that account is empty too.
        const auto row = s.method == QLatin1String("J") ? categoryRow(db, dossier, d.key.soortdoc, d.fc, st.category)
                                                        : std::nullopt;
        if (s.method == QLatin1String("J") && !row)
            b.warnings << QStringLiteral("Geen BTW-categorie %1 in de parameters: geboekt op rekening %2.")
                              .arg(st.category, s.account);
        // Per account: one under "N" and "J", those of the lines under "U".
        std::map<QString, double> byAccount;
        QString single = s.method == QLatin1String("N") ? s.relationAccount : row ? row->brs : QString();
        if (single.isEmpty())
            single = s.account;
        if (s.method == QLatin1String("U")) {
            double sum = 0;
            // Adds up the lines of this category and rate per account, using the same categoryOf
            // and tolerance as ublSubtotals so that each line lands under the subtotal it belongs
            // to.
            for (const auto &l : reader.InvoiceLines)
                if (categoryOf(l->TaxId, l->BTWp) == st.category && std::abs(l->BTWp - st.rate) < 0.001) {
                    const QString brs = l->Brs.trimmed().isEmpty() ? s.account : l->Brs.trimmed();
                    byAccount[brs] += l->TotaalExcl;
                    sum += l->TotaalExcl;
                }
            // Allowances and charges of the document go on the largest line.
            if (byAccount.empty())
                byAccount[s.account] = 0;
            auto largest = byAccount.begin();
            for (auto it = byAccount.begin(); it != byAccount.end(); ++it)
                if (std::abs(it->second) > std::abs(largest->second))
                    largest = it;
            // Makes the accounts add up to the subtotal exactly. With lines of 100 on one account
            // and 50 on another and a taxable amount of 145, the sum is 150 and the larger account
            // becomes 100 + (145 - 150) = 95. If no line matched, the general account started at 0
            // and receives the whole taxable amount.
            largest->second += st.taxable - sum;
        } else {
            byAccount[single] = st.taxable;
        }
        // A reverse-charged purchase states 0 % in the document but is booked at the buyer's rate:
        // the category row's percentage if above 0, otherwise the treatment's 21. Where ownRate is
        // 0 the document's rate stands.
        const double rate = st.rate == 0 && t.ownRate != 0 ? (row && row->procent > 0 ? row->procent : t.ownRate)
                                                           : st.rate;
        const auto btwt = rateNumber(db, dossier, d.key.bjnr, t.bvrst == QLatin1String("GEEN") ? 0.0 : rate);
        if (!btwt)
            return QStringLiteral("Geen BTW-tarief van %1 % in het boekjaar.").arg(rate);
        // Order of precedence: the category row, the treatment, the relation's own proposal under
        // method N, and finally NORMAAL.
        QString bvrst = row && !row->bvrst.isEmpty() ? row->bvrst : t.bvrst;
        if (bvrst.isEmpty())
            bvrst = s.method == QLatin1String("N") && !s.relationProposal.isEmpty() ? s.relationProposal
                                                                                  : QStringLiteral("NORMAAL");
        for (const auto &[brs, base] : byAccount) {
            if (brs.isEmpty())
                return QStringLiteral("Geen grootboekrekening voor BTW-categorie %1 (parameters UBL-verwerking).")
                    .arg(st.category);
            const Account acc = accountOf(db, dossier, d.key.bjnr, brs);
            if (!acc.found)
                return QStringLiteral("Grootboekrekening %1 bestaat niet.").arg(brs);
            // "-" becomes an empty code here and stays empty, because the next test also looks at
            // t.btwc itself.
            QString btwc = t.btwc == QLatin1String("-") ? QString() : t.btwc;
            if (btwc.isEmpty() && t.btwc.isEmpty()) {
                // A purchase takes the account's code when that starts with A and A81 otherwise; a
                // sale takes its code from the rate.
                if (purchase)
                    btwc = acc.btwca.startsWith(u'A') ? acc.btwca : QStringLiteral("A81");
                else
                    btwc = salesCode(rate);
            }
            // One line per account within each subtotal. Lines are added as the loop proceeds, so
            // a refusal on a later subtotal leaves the earlier ones in d.vatLines. The deduction
            // percentage applies to purchases; sales always get 100.
            d.vatLines.push_back(VatBookingLine{brs, reader.Doc().left(40), btwc, bvrst, sign * base, *btwt,
                                                purchase ? acc.aftrekp : 100.0});
        }
    }
    // Reached when the document supplied neither VAT subtotals nor invoice lines, as ublSubtotals
    // falls back from the first to the second.
    if (d.vatLines.empty())
        return QStringLiteral("Het document heeft geen lijnen of BTW-bedragen.");
    return QString();
}

// The dossier's own currency, in upper case so that it compares with the document's; EUR when the
// parameter is blank.
QString dossierCurrency(QSqlDatabase db, int dossier)
{
    const QString munt = valueOf(db, QStringLiteral("SELECT oms FROM dospm1 WHERE dossierid = ? AND nr = 18"), {dossier});
    return munt.isEmpty() ? QStringLiteral("EUR") : munt.toUpper();
}

// The document's currency and the dossier's rate for it on the date; the reason when
// there is none.
// The document's currency: DocumentCurrencyCode, else the currency its payable amount
// names.
QString documentCurrency(TImportKSB &reader, const QByteArray &xml)
{
    const QString code = reader.Munt().trimmed().toUpper();
    if (!code.isEmpty())
        return code;
    // Stops at the first PayableAmount, or at a DTD. An empty result is not an error: currencyOf
    // then assumes the dossier's own currency.
    QXmlStreamReader x(xml);
    while (!x.atEnd() && x.readNext() != QXmlStreamReader::DTD)
        if (x.isStartElement() && x.name() == QLatin1String("PayableAmount"))
            return x.attributes().value(QLatin1String("currencyID")).toString().trimmed().toUpper();
    return QString();
}

// Fills munt and koers and returns a refusal when no rate is known. d.bdatum must be set
// beforehand, as the rate is looked up for that date. The dossier's own currency needs no lookup
// and keeps rate 1.
QString currencyOf(QSqlDatabase db, int dossier, TImportKSB &reader, const QByteArray &xml, BookingDocument &d)
{
    const QString own = dossierCurrency(db, dossier);
    const QString munt = documentCurrency(reader, xml);
    d.munt = munt.isEmpty() ? own : munt;
    d.koers = 1;
    if (d.munt == own)
        return QString();
    const QString current = valueOf(db, QStringLiteral("SELECT koers FROM dosmu WHERE dossierid = ? AND upper(afk) = ?"),
                                    {dossier, d.munt});
    // A rate for the date takes precedence over the one stored with the currency. An unknown
    // currency yields an empty string, which converts to 0 and leads to the refusal below.
    const double rate = datedExchangeRate(db, dossier, d.munt, d.bdatum).value_or(current.toDouble());
    if (rate <= 0)
        return QStringLiteral("Geen koers gekend voor %1 op %2.")
            .arg(d.munt, rtl::toQDate(d.bdatum).toString(QStringLiteral("dd/MM/yyyy")));
    d.koers = rate;
    return QString();
}

// Where the prepaid amount is settled: the miscellaneous journal of the fiscal year and
// the advance account of the kind.
QString prepaidTarget(QSqlDatabase db, int dossier, UblBooking &b)
{
    const bool purchase = b.doc.key.soortdoc == QLatin1String("A");
    // A journal marked as default sorts first; otherwise the first by code is taken.
    b.prepaidJournal = valueOf(db,
                               QStringLiteral("SELECT dagb FROM dagboeken WHERE dossierid = ? AND bjnr = ? AND soortdoc = "
                                              "'D' ORDER BY isdefault = 'J' DESC, dagb LIMIT 1"),
                               {dossier, b.doc.key.bjnr});
    // Takes the lowest account number of the fiscal year that starts with 406 for a purchase or 46
    // for a sale.
    b.prepaidAccount = valueOf(db,
                               QStringLiteral("SELECT brs FROM bjar WHERE dossierid = ? AND bjnr = ? AND brs LIKE ? "
                                              "ORDER BY brs LIMIT 1"),
                               {dossier, b.doc.key.bjnr, purchase ? QStringLiteral("406%") : QStringLiteral("46%")});
    if (b.prepaidJournal.isEmpty())
        return QStringLiteral("Geen dagboek diverse posten om het voorschot van %1 te verrekenen.")
            .arg(b.prepaid, 0, 'f', 2);
    if (b.prepaidAccount.isEmpty())
        return QStringLiteral("Geen rekening voor vooruitbetalingen (%1) om het voorschot van %2 te verrekenen.")
            .arg(purchase ? QStringLiteral("406") : QStringLiteral("46"))
            .arg(b.prepaid, 0, 'f', 2);
    return QString();
}

// The miscellaneous entry that settles the prepaid part of the document's item.
QString settlePrepaid(QSqlDatabase db, int dossier, const UblBooking &b)
{
    const BookingDocument &inv = b.doc;
    // Reads the item code from the lines that bookDocument has just written, so this function can
    // run only after the document itself is booked.
    const QString item = valueOf(db,
                                 QStringLiteral("SELECT afpcode FROM doc_lines WHERE %1 AND kl <> '' AND afpcode <> '' "
                                                "ORDER BY lynnr LIMIT 1")
                                     .arg(QLatin1String(kKeyWhere)),
                                 keyValues(dossier, inv.key));
    const bool purchase = inv.key.soortdoc == QLatin1String("A");
    const double sFc = inv.fc == QLatin1String("C") ? -1 : 1;
    // The document's item stands on this side (debit above 0); the settlement opposite.
    const double settle = -(purchase ? -sFc : sFc) * b.prepaid;
    // The relation's side is opposite to its side on the document. For a prepaid 50 on a sales
    // invoice settle is -50: the customer is credited 50 and the advance account debited 50. On a
    // purchase invoice settle is +50 and the sides swap; a credit note reverses each case.
    BookingDocument e;
    e.key = {inv.key.bjnr, QStringLiteral("D"), b.prepaidJournal, 0};
    // Numbered in the miscellaneous journal, so the year, kind and journal of the key have to be
    // filled in first.
    e.key.volgnr = nextDocumentNumber(db, dossier, e.key);
    e.status = 1;
    e.doc = QStringLiteral("%1").arg(e.key.volgnr, 8, 10, QLatin1Char('0'));
    e.ref = QStringLiteral("Voorschot %1").arg(inv.ref).left(35);
    // The date, currency and rate are the document's own, so the settlement converts at the same
    // rate as the item it settles.
    e.bdatum = e.fdatum = e.vdatum = inv.bdatum;
    e.munt = inv.munt;
    e.koers = inv.koers;
    EntryLine relation;
    relation.kl = purchase ? QStringLiteral("L") : QStringLiteral("K");
    relation.klnr = inv.klnr;
    relation.oms = e.ref;
    // Carrying the document's item code is what ties this line to the open item it settles.
    relation.afpcode = item;
    relation.settles = true;
    EntryLine advance;
    advance.brs = b.prepaidAccount;
    advance.oms = e.ref;
    (settle > 0 ? relation.db : relation.cr) = std::abs(settle);
    (settle > 0 ? advance.cr : advance.db) = std::abs(settle);
    e.lines = {relation, advance};
    return bookDocument(db, dossier, e);
}

} // namespace

// Returns the filled reader, or nullptr with the reason in why if the caller passed one. Two
// failures are told apart: the XML was read but is not a usable invoice or credit note, or reading
// threw a std::exception. A kind of "A" is read from the supplier's side, any other from the
// customer's.
std::unique_ptr<TImportKSB> readUblDocument(const QByteArray &xml, const QString &kind, QString *why)
{
    try {
        auto doc = TXMLDocument::Create();
        doc->LoadFromBytes(xml);
        auto reader = std::make_unique<TImportKSB>(kind);
        if (reader->ImportXML(kind == QLatin1String("A") ? QStringLiteral("L") : QStringLiteral("K"), doc)
            && reader->LeesDocument())
            return reader;
        if (why)
            *why = QStringLiteral("Het bestand is geen UBL factuur of creditnota.");
    } catch (const std::exception &e) {
        if (why)
            *why = QStringLiteral("Het bestand kon niet gelezen worden: %1").arg(QString::fromUtf8(e.what()));
    }
    return nullptr;
}

// For a purchase the other party is the supplier, for a sale the customer. xml must be the bytes
// the reader was filled from, since partyIds parses them again for the identifiers the reader does
// not hold.
QString ublRelation(QSqlDatabase db, int dossier, const QString &kind, TImportKSB &reader, const QByteArray &xml)
{
    const bool purchase = kind == QLatin1String("A");
    const TXMLAdres &party = purchase ? *reader.Supplier : *reader.Customer;
    return findRelation(db, dossier, purchase ? QStringLiteral("L") : QStringLiteral("K"), reader.MyKSB->Klnr.trimmed(),
                        *party.MyAdr,
                        partyIds(xml, purchase ? QStringLiteral("AccountingSupplierParty")
                                               : QStringLiteral("AccountingCustomerParty")));
}

std::vector<UblSubtotal> ublSubtotals(TImportKSB &reader)
{
    std::vector<UblSubtotal> out;
    // Merges entries of the same category and rate, so that each combination is booked once; the
    // result keeps the order in which combinations first appear.
    const auto add = [&out](const QString &category, double rate, double taxable, double vat) {
        for (UblSubtotal &s : out)
            if (s.category == category && std::abs(s.rate - rate) < 0.001) {
                s.taxable += taxable;
                s.vat += vat;
                return;
            }
        out.push_back({category, rate, taxable, vat});
    };
    // A subtotal without its percentage is at the rate its amounts give.
    for (const auto &b : reader.BtwList) {
        // The factor 10000 followed by the division by 100 rounds the percentage to two decimals:
        // 12.60 of VAT on 60 gives 2100 and so 21. A zero taxable amount is left out to avoid
        // dividing by it.
        const double rate = b->BTWP == 0 && b->BTW != 0 && b->TaxbleAmount != 0
                                ? std::round(10000 * b->BTW / b->TaxbleAmount) / 100
                                : b->BTWP;
        add(categoryOf(b->Category, rate), rate, b->TaxbleAmount, b->BTW);
    }
    // Without VAT totals the subtotals are built from the lines. A line without a VAT amount gets
    // a calculated one: 33.33 at 21 % is 6.9993, rounded to 7.00.
    if (out.empty())
        for (const auto &l : reader.InvoiceLines)
            add(categoryOf(l->TaxId, l->BTWp), l->BTWp, l->TotaalExcl,
                l->BTW != 0 ? l->BTW : roundCents(l->TotaalExcl * l->BTWp / 100));
    return out;
}

// Prepares the booking without entering it. The order matters: the date comes before the exchange
// rate, the relation before its account and proposal, and fc before the choice of proposal and the
// sign of the lines. Each refusal ends the preparation, leaving later fields unset.
UblBooking ublBooking(QSqlDatabase db, int dossier, const DocKey &key, TImportKSB &reader, const QByteArray &xml)
{
    UblBooking b;
    BookingDocument &d = b.doc;
    const TDOCh &h = *reader.MyKSB;
    const bool purchase = key.soortdoc == QLatin1String("A");
    const QString kl = purchase ? QStringLiteral("L") : QStringLiteral("K");
    d.key = key;
    // Replaces whatever sequence number the caller's key held.
    d.key.volgnr = nextDocumentNumber(db, dossier, d.key);
    d.status = 1;
    d.fc = h.FC == QLatin1String("C") ? QStringLiteral("C") : QStringLiteral("F");
    d.doc = purchase ? QStringLiteral("*SCAN*") : QStringLiteral("%1").arg(d.key.volgnr, 8, 10, QLatin1Char('0'));
    // The supplier's own number is the reference when the document names none.
    d.ref = notNull((h.Ref.trimmed().isEmpty() ? reader.Doc().trimmed() : h.Ref.trimmed()).left(35));
    d.gm = notNull(h.GM);
    // The whole part of the date value is the day, so flooring drops a time of day. A missing due
    // date falls back to the document date.
    d.bdatum = d.fdatum = std::floor(h.BDatum);
    d.vdatum = h.VDatum > 0 ? std::floor(h.VDatum) : d.bdatum;

    const TXMLAdres &party = purchase ? *reader.Supplier : *reader.Customer;
    const QString fallbackRow = purchase ? QStringLiteral("124") : QStringLiteral("123");
    d.klnr = ublRelation(db, dossier, key.soortdoc, reader, xml);
    Settings s;
    QSqlQuery row = query(db, QStringLiteral("SELECT oms, par1, par2 FROM ksbpm1 WHERE dossierid = ? AND nr = ?"),
                          {dossier, fallbackRow});
    if (row.next()) {
        s.fallbackKlnr = row.value(0).toString().trimmed();
        s.method = row.value(1).toString().trimmed().toUpper();
        s.account = row.value(2).toString().trimmed();
    }
    row.finish();
    // An empty or unknown method: what the parameters window shows for it.
    if (s.method != QLatin1String("N") && s.method != QLatin1String("J") && s.method != QLatin1String("U"))
        s.method = purchase ? QStringLiteral("N") : QStringLiteral("J");
    // The fallback relation is used only if it really exists in this dossier for this kind. The
    // user is warned, because the document then stands on a different party than the one it names.
    if (d.klnr.isEmpty() && !s.fallbackKlnr.isEmpty()
        && !valueOf(db, QStringLiteral("SELECT klnr FROM dosadr WHERE dossierid = ? AND kl = ? AND klnr = ?"),
                    {dossier, kl, s.fallbackKlnr})
                .isEmpty()) {
        d.klnr = s.fallbackKlnr;
        b.warnings << QStringLiteral("Relatie niet gevonden (%1), geboekt op %2.")
                          .arg(party.MyAdr->Naam1.trimmed(), d.klnr);
    }
    if (d.klnr.isEmpty()) {
        b.refusal = QStringLiteral("Relatie niet gevonden (%1).").arg(party.MyAdr->Naam1.trimmed());
        return b;
    }
    QSqlQuery rel = query(db,
                          QStringLiteral("SELECT brs1, bvrstf, bvrstc FROM dosadrksb WHERE dossierid = ? AND kl = ? AND "
                                         "klnr = ?"),
                          {dossier, kl, d.klnr});
    if (rel.next()) {
        s.relationAccount = rel.value(0).toString().trimmed();
        // The relation has separate proposals for invoices and credit notes: column 1 is bvrstf
        // and column 2 is bvrstc.
        s.relationProposal = rel.value(d.fc == QLatin1String("C") ? 2 : 1).toString().trimmed();
    }
    rel.finish();

    b.refusal = currencyOf(db, dossier, reader, xml, d);
    if (!b.refusal.isEmpty())
        return b;
    d.totaal = h.Totaal; // the tax-inclusive amount
    b.prepaid = reader.TotaalVoorschot();
    // Rounding removes the floating-point residue of the subtraction, so 19.99 less 16.52 is kept
    // as 3.47.
    d.btw = roundCents(d.totaal - reader.TotaalExcl());
    // Amounts under half a cent count as nothing prepaid. bookUbl applies the same limit, so the
    // journal and account are looked up exactly when the settlement will need them; the two tests
    // must stay equal.
    if (std::abs(b.prepaid) >= 0.005)
        b.refusal = prepaidTarget(db, dossier, b);
    if (b.refusal.isEmpty())
        b.refusal = bookingLines(db, dossier, b, reader, s);
    return b;
}

// Books the document and, if part was prepaid, its settlement as one unit: if either is refused,
// neither remains. b.refusal is not looked at here, so it must be empty on entry.
QString bookUbl(QSqlDatabase db, int dossier, const UblBooking &b)
{
    query(db, QStringLiteral("SAVEPOINT ublbooking"), {});
    QString refusal = bookDocument(db, dossier, b.doc);
    if (refusal.isEmpty() && std::abs(b.prepaid) >= 0.005)
        refusal = settlePrepaid(db, dossier, b);
    if (!refusal.isEmpty())
        query(db, QStringLiteral("ROLLBACK TO ublbooking"), {});
    // Needed after a rollback as well: ROLLBACK TO undoes the changes but leaves the savepoint
    // open. With a transaction already around it, RELEASE merely merges the work into that
    // transaction.
    query(db, QStringLiteral("RELEASE ublbooking"), {});
    return refusal;
}

// Builds a key from the supplier and the document number, such as "BE0477472701|INV-15", so that
// different spellings of the VAT number or letter case give the same key. The supplier's name
// stands in when there is no VAT number. It is the supplier for sales documents too.
QString ublIdentity(TImportKSB &reader)
{
    const TADR &s = *reader.Supplier->MyAdr;
    const QString vat = vatKey(s.BtwNr, s.ISOLand);
    return (vat.isEmpty() ? s.Naam1.trimmed().toUpper() : vat) + u'|' + reader.Doc().trimmed().toUpper();
}

} // namespace ksb::standin
