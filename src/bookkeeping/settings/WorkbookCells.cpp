/*
 * Turns the text of a workbook cell into a number or a date, with 0 for text that can't be read as
 * either.
 */
#include "WorkbookCells.h"

#include "Convert.h"

namespace ksb::settings {

double cellNumber(const QString &text)
{
    // The point notation goes first: "12.5" is read here, and "12,5" is left to the local
    // settings.
    const QString t = text.trimmed();
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (ok)
        return v;
    double local = 0;
    return ksb::rtl::TryStrToFloat(t, local) ? local : 0;
}

TDateTime cellDate(const QString &text)
{
    const QString t = text.trimmed();
    TDateTime d = 0;
    if (ksb::rtl::TryStrToDate(t, d))
        return d;
    bool ok = false;
    const double serial = t.toDouble(&ok);
    // Whole day numbers from 1/1/1900 to 31/12/9999 only.
    return ok && serial >= 2 && serial < 2958466 ? double(qint64(serial)) : 0;
}

} // namespace ksb::settings
