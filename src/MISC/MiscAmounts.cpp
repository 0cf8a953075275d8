/*
 * Turns amount text into a double without being told which sign is the decimal one. ReadAmount
 * infers the decimal and thousands signs from how often and in what order they occur, has
 * wholeDigits check the groups, and passes plain digits with a point to the C locale. Unreadable
 * text gives nothing, while blank text gives 0.
 */
#include "MiscFunctions.h"

#include <QLocale>
#include <QStringList>

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F);
}

bool allDigits(QStringView s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The whole part's digits without its thousands signs; nothing when a group after the
// first does not hold exactly three digits, or the first holds none or more than three.
std::optional<QString> wholeDigits(const QString &whole, QChar group)
{
    if (group.isNull())
        return allDigits(whole) ? std::optional<QString>(whole) : std::nullopt;
    const QStringList groups = whole.split(group);
    QString digits;
    for (int i = 0; i < groups.size(); ++i) {
        const QString &g = groups.at(i);
        // "1.234.567" passes; "12.34.567" fails on its second group and "1..234" on the empty one.
        const bool fits = i == 0 ? (g.size() >= 1 && g.size() <= 3) : g.size() == 3;
        if (!fits || !allDigits(g))
            return std::nullopt;
        digits += g;
    }
    return digits;
}

} // namespace

std::optional<double> ReadAmount(const QString &text)
{
    QString t = text.trimmed();
    for (QChar &c : t)
        if (isBlank(c))
            c = u' ';
    if (t.isEmpty())
        return 0.0;
    const bool negative = t.startsWith(u'-');
    if (negative)
        t = t.mid(1).trimmed();

    const int dots = int(t.count(u'.'));
    const int commas = int(t.count(u','));
    const bool blanks = t.contains(u' ');
    QChar decimal, group;
    if (dots > 0 && commas > 0) {
        // The sign that comes last is the decimal one: "1.234,56" and "1,234.56" both read as
        // 1234.56.
        decimal = t.lastIndexOf(u'.') > t.lastIndexOf(u',') ? u'.' : u',';
        group = decimal == u'.' ? u',' : u'.';
        if (t.count(decimal) != 1)
            return std::nullopt;
    } else if (dots + commas == 1) {
        // A single sign is taken as the decimal one, so "1.234" reads as 1.234 and not as 1234.
        decimal = dots ? u'.' : u',';
    } else if (dots > 1) {
        group = u'.';
    } else if (commas > 1) {
        group = u',';
    }
    if (blanks) {
        if (!group.isNull())
            return std::nullopt; // blanks and a repeated sign both between thousands
        group = u' ';
    }

    const qsizetype at = decimal.isNull() ? -1 : t.indexOf(decimal);
    const QString whole = at < 0 ? t : t.left(at);
    const QString fraction = at < 0 ? QString() : t.mid(at + 1);
    if (!allDigits(fraction))
        return std::nullopt;
    const std::optional<QString> digits = whole.isEmpty() ? std::optional<QString>(QString()) : wholeDigits(whole, group);
    // ".5" and "5," have one side empty and pass; a lone "-" or "," has digits on neither side.
    if (!digits || (digits->isEmpty() && fraction.isEmpty()))
        return std::nullopt;
    bool ok = false;
    const double v = QLocale::c().toDouble(
        (digits->isEmpty() ? QStringLiteral("0") : *digits) + QLatin1Char('.') + (fraction.isEmpty() ? QStringLiteral("0") : fraction), &ok);
    if (!ok)
        return std::nullopt;
    return negative ? -v : v;
}
