/*
 * Translates a correction period between the stored code, the position in the dialog's list, the
 * file's code and the readable text. The list index is the common form: codes are first reduced to
 * it, so that both ways of numbering a quarter come out the same.
 */
#include "ICPeriods.h"

namespace ksb::declarations {

const QStringList &CorrectionPeriodNames()
{
    // The positions are fixed by CorrectionIndex and CorrectionKw: months at 0 to 11, quarters at
    // 12 to 15, the year at 16.
    static const QStringList names{
        QStringLiteral("Januari"),     QStringLiteral("Februari"),    QStringLiteral("Maart"),
        QStringLiteral("April"),       QStringLiteral("Mei"),         QStringLiteral("Juni"),
        QStringLiteral("Juli"),        QStringLiteral("Augustus"),    QStringLiteral("September"),
        QStringLiteral("Oktober"),     QStringLiteral("November"),    QStringLiteral("December"),
        QStringLiteral("1e Kwartaal"), QStringLiteral("2e Kwartaal"), QStringLiteral("3e Kwartaal"),
        QStringLiteral("4e Kwartaal"), QStringLiteral("Jaarverslag")};
    return names;
}

int CorrectionIndex(int kw)
{
    if (kw >= 1 && kw <= 12)
        return kw - 1;
    if (kw >= 13 && kw <= 16)
        return kw - 1;
    // 31 gives 12, the same index as 13, and 34 gives 15, the same as 16.
    if (kw >= 31 && kw <= 34)
        return kw - 19;
    if (kw == 0 || kw == 17)
        return 16;
    return -1;
}

// Not an exact inverse of CorrectionIndex: 13 becomes index 12 and comes back as 31. An index
// outside the months and quarters gives 0.
int CorrectionKw(int index)
{
    if (index >= 0 && index <= 11)
        return index + 1;
    if (index >= 12 && index <= 15)
        return index + 19;
    return 0;
}

QString CorrectionCode(int kw, int jaar)
{
    // The year has to be tested first, because "kw" 0 by itself is a valid code for the whole
    // year.
    if (jaar == 0)
        return QString();
    const int index = CorrectionIndex(kw);
    if (index < 0)
        return QString();
    if (index == 16)
        return QStringLiteral("00");
    // 3 gives "03"; 14 goes through index 13 and gives "32".
    return QStringLiteral("%1").arg(CorrectionKw(index), 2, 10, QLatin1Char('0'));
}

QString CorrectionText(int kw, int jaar)
{
    const int index = jaar == 0 ? -1 : CorrectionIndex(kw);
    return index < 0 ? QString() : CorrectionPeriodNames().at(index) + u' ' + QString::number(jaar);
}

} // namespace ksb::declarations
