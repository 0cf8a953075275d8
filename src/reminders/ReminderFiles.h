#pragma once

// What the reminder list shows and writes, without windows: the display texts of a
// reminder's status, level and method, its "Verwerkt op" moment, the file a rendered
// reminder is written to, and the direct-printing settings.

#include "DateTime.h"

#include <QString>

namespace ksb::reminders {

// 0 "Berekend", 1 "Afgedrukt", 2 "Verzonden via mail", 3 "Afgedrukt & Verzonden via mail";
// anything else empty.
QString StatusText(int status);
// 0 "Eerste Rappel", 1 "2de Rappel", 2 "3de Rappel", anything else "4+ Rappels".
QString LevelText(int level);
// 1 "Afdrukken", 2 "Verzenden via mail", 3 "Afdrukken & Verzenden via mail"; else empty.
QString MethodText(int method);
// When the reminder was last handled: made (status 0), printed (1), mailed (2), else the
// later of printed and mailed (printed when equal).
TDateTime VerwerktOp(int status, TDateTime aangemaakt, TDateTime printTs, TDateTime mailedTs);

// "Rappel dd-mm-yy NAME.pdf" in the folder for a reminder with payments processed up to
// `betalingenTot` to the customer `naam1`. An existing file of that name is removed; when
// it cannot be, the first free name with "(1)", "(2)", ... before ".pdf" is taken.
QString ReminderPdfPath(const QString &folder, TDateTime betalingenTot, const QString &naam1);

// Direct printing as "AcrobatBin.par" in the parameter folder sets it: line 1 the
// program, 2 the printer name, 3 the driver, 4 the port, each trimmed. No file, or an
// error reading it, leaves `bin` empty: no direct printing.
struct AcrobatSettings {
    QString bin, printerName, printerDriver, printerPort;
};
AcrobatSettings LoadAcrobatSettings(const QString &parFolder);

} // namespace ksb::reminders
