#pragma once

// The correction period of an intra-community listing line, read the same way by the
// line dialog, the grid's "Correctie" column and the file: "jaar" 0 corrects nothing;
// otherwise "kw" 1 to 12 is a month, 13 to 16 and 31 to 34 a quarter, 0 and 17 the
// whole year.

#include <QString>
#include <QStringList>

namespace ksb::declarations {

// The 17 entries of the dialog's period list: the months, the quarters, "Jaarverslag".
const QStringList &CorrectionPeriodNames();
// The list index of a line's "kw" (0 to 16), or -1 when it is none of the codes above.
int CorrectionIndex(int kw);
// The "kw" the dialog stores for a list index: 1 to 12, 31 to 34, or 0 for the year.
int CorrectionKw(int index);
// The two-character period code of the file: "01" to "12", "31" to "34", "00" for the
// year; empty when the line corrects nothing.
QString CorrectionCode(int kw, int jaar);
// The "Correctie" column: the period's name, a blank and the year; empty without one.
QString CorrectionText(int kw, int jaar);

} // namespace ksb::declarations
