/*
 * Works out what a bank statement line pays, in two steps that a caller takes in turn. First,
 * relationOfAccount turns the counterparty's account into a customer or supplier. Then itemPaidBy
 * loads the open items of that relation through openItems and tests them, oldest first, against
 * the communication of the line. The word and number tests used there are plain text functions
 * without database access. Nothing is written to the database here, and "not found" comes back as
 * an empty optional.
 */
#include "CodaMatching.h"

#include "Answers.h"
#include "OpenItems.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

#include <cmath>

namespace ksb::standin {

namespace {

QString digitsOf(QString s)
{
    static const QRegularExpression nonDigit(QStringLiteral("[^0-9]"));
    return s.remove(nonDigit);
}

// Works on the text, so a long run of digits can't overflow. "0042" becomes "42", and "000"
// becomes empty, which namesNumber has to catch.
QString withoutLeadingZeros(const QString &digits)
{
    qsizetype i = 0;
    while (i < digits.size() && digits[i] == QLatin1Char('0'))
        ++i;
    return digits.mid(i);
}

struct OpenItem {
    PaidItem item;
    QString afpcode;
};

// The open items of booked purchase and sales documents, of one relation or (none) of
// every relation whose document carries a structured communication, oldest first.
std::vector<OpenItem> openItems(QSqlDatabase db, int dossier, const StatementRelation *relation)
{
    // The %1 takes the shared closed-item join, which must supply the alias x: the test x.afpcode
    // IS NULL then keeps the lines for which that join found nothing. The dossier is bound first,
    // so conditions added below must append their values in the order of their question marks.
    QString sql = QStringLiteral(
                      "SELECT l.afpcode, h.bjnr, h.soortdoc, h.dagb, h.volgnr, h.doc, h.revisie, h.ref, h.gm, l.kl, "
                      "l.klnr FROM doc_lines l JOIN doc_headers h ON h.dossierid = l.dossierid AND h.bjnr = l.bjnr AND "
                      "h.soortdoc = l.soortdoc AND h.dagb = l.dagb AND h.volgnr = l.volgnr %1 WHERE l.dossierid = ? AND "
                      "h.soortdoc IN ('A', 'V') AND h.status >= 1 AND h.lockstatus <> 1 AND l.kl <> '' AND "
                      "l.afpcode <> '' AND x.afpcode IS NULL")
                      .arg(QLatin1String(kClosedItemJoin));
    QVariantList values{dossier};
    if (relation) {
        sql += QStringLiteral(" AND l.kl = ? AND l.klnr = ?");
        values << relation->kl << relation->klnr;
    } else {
        // Without a relation, itemPaidBy compares structured communications and nothing else, so
        // documents without one are left out here.
        sql += QStringLiteral(" AND h.gm <> ''");
    }
    // The order matters twice: the duplicate check below keeps the first row of an item, and
    // itemPaidBy returns the first item that matches.
    sql += QStringLiteral(" ORDER BY h.bdatum, h.bjnr, h.volgnr, l.lynnr, l.lynnr2");
    QSqlQuery q = runBound(db, sql, values, "reading the open items");
    std::vector<OpenItem> out;
    QSet<QStringList> seen; // item code, kl and klnr of the items taken
    while (q.next()) {
        const QString code = q.value(0).toString();
        const QString kl = q.value(9).toString(), klnr = q.value(10).toString();
        // A credit note settling an invoice carries the invoice's code: the item is the
        // oldest document's.
        const QStringList key{code, kl, klnr};
        if (seen.contains(key))
            continue;
        seen.insert(key);
        OpenItem o;
        o.afpcode = code;
        o.item.doc = {q.value(1).toInt(), q.value(2).toString(), q.value(3).toString(), q.value(4).toInt()};
        o.item.docnr = q.value(5).toString().trimmed();
        o.item.revisie = q.value(6).toString().trimmed();
        o.item.ref = q.value(7).toString().trimmed();
        o.item.gm = q.value(8).toString();
        o.item.kl = kl;
        o.item.klnr = klnr;
        out.push_back(o);
    }
    return out;
}

// The line names the item in its free communication: by the document's structured
// communication typed there, by its reference when that holds a digit (a bare word such
// as "Factuur" names no invoice), or by its number.
bool namedInText(const QString &text, const PaidItem &item)
{
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    // Typed as 3/4/5 digits (with or without its +++ or ***), or as its 12 digits.
    static const QRegularExpression typed(QStringLiteral("(?<![0-9])([0-9]{3})\\s*/\\s*([0-9]{4})\\s*/\\s*([0-9]{5})(?![0-9])|"
                                                         "(?<![0-9])([0-9]{12})(?![0-9])"));
    const QString gm = digitsOf(item.gm);
    // One pattern covers both spellings. The groups of the alternative that did not match are
    // empty, so joining the four gives 12 digits either way: "123/4567/89012" and "123456789012"
    // both yield 123456789012. The lookarounds reject 12 digits that are part of a longer run.
    if (gm.size() == 12)
        for (auto it = typed.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            if (m.captured(1) + m.captured(2) + m.captured(3) + m.captured(4) == gm)
                return true;
        }
    if (item.ref.contains(digit) && standsAsWord(text, item.ref))
        return true;
    return !item.docnr.isEmpty() && namesNumber(text, item.docnr);
}

} // namespace

QString normalisedAccount(const QString &s)
{
    return s.toUpper().remove(QLatin1Char(' '));
}

bool standsAsWord(const QString &text, const QString &needle)
{
    const QString n = needle.simplified().toUpper();
    if (n.isEmpty())
        return false;
    const QString t = text.simplified().toUpper();
    // A hit inside a longer word does not end the search. For "F12" in "F123 F12", the hit at 0 is
    // followed by a digit and refused, and the one at 5 is accepted.
    for (qsizetype at = t.indexOf(n); at >= 0; at = t.indexOf(n, at + 1)) {
        const qsizetype end = at + n.size();
        const bool before = at > 0 && t[at - 1].isLetterOrNumber();
        const bool after = end < t.size() && t[end].isLetterOrNumber();
        if (!before && !after)
            return true;
    }
    return false;
}

bool namesNumber(const QString &text, const QString &number)
{
    const QString n = number.trimmed();
    static const QRegularExpression allDigits(QStringLiteral("^[0-9]+$"));
    if (!allDigits.match(n).hasMatch())
        return standsAsWord(text, n);
    const QString wanted = withoutLeadingZeros(n);
    // A number of nothing but zeros is refused here; otherwise it would match any run of zeros in
    // the text. In the loop below, "0042" matches "42" or "00042" but not "142", because whole
    // runs are compared.
    if (wanted.isEmpty())
        return false;
    static const QRegularExpression run(QStringLiteral("[0-9]+"));
    for (auto it = run.globalMatch(text); it.hasNext();)
        if (withoutLeadingZeros(it.next().captured()) == wanted)
            return true;
    return false;
}

std::optional<StatementRelation> relationOfAccount(QSqlDatabase db, int dossier, const QString &account, double amount)
{
    const QString iban = normalisedAccount(account);
    if (iban.isEmpty())
        return std::nullopt;
    // The iban column is compared as stored, so an assignment is found here if it was saved in the
    // form normalisedAccount gives. The query on the relation cards below normalises its column
    // itself.
    QSqlQuery a = runBound(db, QStringLiteral("SELECT kl, klnr FROM coda_accounts WHERE dossierid = ? AND iban = ?"),
                           {dossier, iban}, "finding a counterparty");
    if (a.next())
        return StatementRelation{a.value(0).toString(), a.value(1).toString()};
    // An amount of zero counts as received. The comparison k.kl <> ? in the ORDER BY is 0 for the
    // preferred kind and 1 for the other, so the preferred kind sorts first and the lowest klnr
    // decides within it.
    const QString first = amount >= 0 ? QStringLiteral("K") : QStringLiteral("L");
    QSqlQuery c = runBound(db,
                           QStringLiteral("SELECT k.kl, k.klnr FROM dosadrksb k JOIN dosadr a ON a.dossierid = k.dossierid "
                                          "AND a.kl = k.kl AND a.klnr = k.klnr WHERE k.dossierid = ? AND "
                                          "REPLACE(UPPER(k.iban), ' ', '') = ? ORDER BY k.kl <> ?, k.klnr LIMIT 1"),
                           {dossier, iban, first}, "finding the relation of an account");
    if (c.next())
        return StatementRelation{c.value(0).toString(), c.value(1).toString()};
    return std::nullopt;
}

std::optional<PaidItem> itemPaidBy(QSqlDatabase db, int dossier, const PayingLine &line, const StatementRelation *relation)
{
    // Leaves before the query when nothing could match: free text is tried only against the items
    // of a known relation.
    if (line.gm.isEmpty() && (!relation || line.text.trimmed().isEmpty()))
        return std::nullopt;
    const std::vector<OpenItem> items = openItems(db, dossier, relation);
    if (!line.gm.isEmpty()) {
        // A structured communication names its item whatever part of it is paid.
        for (const OpenItem &o : items)
            if (digitsOf(o.item.gm) == line.gm)
                return o.item;
        return std::nullopt;
    }
    for (const OpenItem &o : items) {
        if (!namedInText(line.text, o.item))
            continue;
        const double balance =
            itemBalance(db, dossier, QStringLiteral("l.kl = ? AND l.klnr = ?"), {o.item.kl, o.item.klnr}, o.afpcode);
        // Both values carry a sign, so a balance of 121.00 fits a line of 121.00 but not one of
        // -121.00. The margin of half a cent absorbs rounding in the doubles. An item that is
        // named but has another balance is passed over, and a later one may still match.
        if (std::abs(balance - line.amount) < 0.005)
            return o.item;
    }
    return std::nullopt;
}

} // namespace ksb::standin
