/*
 * Turns the packed texts of two parameter rows into values and back; parsing reports no failure
 * but substitutes a default for each unreadable part.
 */
#include "KSBParameterRows.h"

namespace ksb::objects::pm1 {

namespace {

// A position past the end gives an empty part, which is no number, so the fallback applies:
// "0045,x" reads as 45, 60 and 90.
int partOr(const QString &oms, int from, int fallback)
{
    bool ok = false;
    const int value = oms.mid(from, 4).trimmed().toInt(&ok);
    return ok ? value : fallback;
}

QString fourDigits(int days)
{
    return QStringLiteral("%1").arg(days, 4, 10, QLatin1Char('0'));
}

} // namespace

DueLimits parseDueLimits(const QString &oms)
{
    return {partOr(oms, 0, 30), partOr(oms, 5, 60), partOr(oms, 10, 90)};
}

QString formatDueLimits(const DueLimits &limits)
{
    return fourDigits(limits.first) + QLatin1Char(',') + fourDigits(limits.second) + QLatin1Char(',')
           + fourDigits(limits.third);
}

DocumentFlags parseDocumentFlags(const QString &par1)
{
    const QString text = par1.trimmed();
    DocumentFlags flags{};
    for (int i = 0; i < 4; ++i)
        flags[i] = i < text.size() && text.at(i) == QLatin1Char('J');
    return flags;
}

QString formatDocumentFlags(const DocumentFlags &flags)
{
    QString text;
    for (bool on : flags)
        text += on ? QLatin1Char('J') : QLatin1Char('N');
    return text;
}

} // namespace ksb::objects::pm1
