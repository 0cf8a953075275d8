/*
 * Turns the numbers and marks of a declaration into display text, for the list's calculated
 * columns and the month choice of the creation dialog.
 */
#include "KSB3400Texts.h"
#include "ICPeriods.h"

namespace ksb::declarations {

QString IntrastatMaand(int maand)
{
    return maand >= 1 && maand <= 12 ? CorrectionPeriodNames().at(maand - 1) : QString();
}

// An invalid month leaves the blank in front, so 0 and 2024 give " 2024"; other flow numbers add
// no suffix.
QString IntrastatOmschrijving(int jaar, int maand, int stelsel)
{
    QString text = IntrastatMaand(maand) + QLatin1Char(' ') + QString::number(jaar);
    if (stelsel == 19)
        text += QStringLiteral(" - Aankomst");
    else if (stelsel == 29)
        text += QStringLiteral(" - Verzending");
    return text;
}

QString IntrastatStatusTekst(int status)
{
    switch (status) {
    case 0:
        return QStringLiteral("Opgemaakt");
    case 1:
        return QStringLiteral("Goedgekeurd");
    case 2:
        return QStringLiteral("Lokaal ITX-Bestand");
    case 3:
        return QStringLiteral("Verzonden via Email");
    default:
        // A status outside 0 to 3 stays visible as its number.
        return QString::number(status);
    }
}

QString JaNeen(const QString &jn)
{
    return jn.trimmed() == QLatin1String("J") ? QStringLiteral("(Ja)") : QStringLiteral("(Neen)");
}

} // namespace ksb::declarations
