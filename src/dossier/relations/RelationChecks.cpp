/*
 * Reshapes the raw texts of the relation dialog by position and length. The functions share no
 * state and do not call each other. None of them reports an error: input that does not fit comes
 * back partly shaped, empty, as 0 for a date, or as the general message for a fault. No check
 * digits are computed, so a well-formed result does not prove that the number exists.
 */
#include "RelationChecks.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringList>

namespace ksb::relations {

QString NormaliseerBTWnr(const QString &pBtwNr)
{
    QString s = pBtwNr.trimmed().toUpper();
    s.remove(QLatin1Char('.'));
    bool digits = false;
    s.left(2).toInt(&digits);
    // A single digit also converts, so the size test keeps a one-character text from getting the
    // prefix.
    if (digits && s.size() >= 2)
        s.prepend(QStringLiteral("BE"));
    if (s.startsWith(QLatin1String("BE"))) {
        // "BE123456789" has 11 characters and becomes "BE0123456789"; the next test then sees 12,
        // so the order of the two matters.
        if (s.size() == 11)
            s.insert(2, QLatin1Char('0'));
        if (s.size() == 12) {
            s.insert(6, QLatin1Char('.'));
            // Position 10 already counts the dot just inserted at 6: "BE0123.456789" becomes
            // "BE0123.456.789".
            s.insert(10, QLatin1Char('.'));
        }
    }
    return s;
}

ViesAdres SplitsVIESAdres(const QString &pAdres)
{
    ViesAdres out;
    const QStringList lines = pAdres.trimmed().split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    out.adres = lines.value(0).left(40);
    if (lines.size() > 1) {
        const QString second = lines.at(1);
        const qsizetype blank = second.indexOf(QLatin1Char(' '));
        if (blank < 0) {
            out.gem = second;
        } else {
            out.pc = second.left(blank);
            out.gem = second.mid(blank + 1);
        }
    }
    out.pc = out.pc.left(8);
    out.gem = out.gem.left(30);
    return out;
}

QString FormatNatNr(const QString &pNatNr)
{
    const QString n = pNatNr;
    QString out = n.mid(0, 2);
    const auto part = [&](qsizetype from, qsizetype len, const char *sep) {
        // The separator is added only when a character follows it, so "8501" gives "85.01" without
        // a trailing dot.
        if (n.size() > from)
            out += QLatin1String(sep) + n.mid(from, len);
    };
    part(2, 2, ".");
    part(4, 2, ".");
    part(6, 3, " ");
    part(9, 2, "-");
    return out;
}

TDateTime LeesKaartDatum(const QString &pDatum)
{
    if (pDatum.size() != 8)
        return 0;
    const auto number = [](const QString &text, int fallback) {
        bool ok = false;
        const int v = text.toInt(&ok);
        return ok ? v : fallback;
    };
    // The three fallbacks together are 30 December 1889, while "1985AB07" gives 7 December 1985.
    // "00" does convert, so month 0 makes the date invalid and the result 0.
    const QDate d(number(pDatum.left(4), 1889), number(pDatum.mid(4, 2), 12), number(pDatum.mid(6, 2), 30));
    return d.isValid() ? ksb::rtl::dateToDateTime(d) : 0;
}

QString ViesFoutTekst(const QString &pFault, const QString &pCountry, const QString &pNumber)
{
    if (pFault == QLatin1String("INVALID_INPUT"))
        return QStringLiteral("Ongeldige Input: \r") + pCountry + u' ' + pNumber;
    if (pFault == QLatin1String("SERVICE_UNAVAILABLE"))
        return QStringLiteral("Geen verbinding met de Europese Server: probeer later opnieuw.");
    if (pFault == QLatin1String("MS_UNAVAILABLE"))
        return QStringLiteral("De server van deze deelstaat is niet beschikbaar: (") + pCountry + u')';
    if (pFault == QLatin1String("TIMEOUT"))
        return QStringLiteral("Timeout: probeer later opnieuw");
    if (pFault == QLatin1String("SERVER_BUSY"))
        return QStringLiteral("Server is bezig: probeer later opnieuw");
    return QStringLiteral("online VIES databank niet beschikbaar, probeer later opnieuw");
}

} // namespace ksb::relations
