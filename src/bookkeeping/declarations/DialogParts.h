#pragma once

// The fields and buttons that the creation dialogs of the declarations and listings share:
// the calendar year, the status of the documents that count, and the row of the pre-check,
// make and cancel buttons.

#include <QString>

#include <functional>

class QComboBox;
class QDialog;
class QHBoxLayout;
class QPushButton;
class QSpinBox;

namespace ksb::declarations {

// The calendar year "EDjaar": from 1950 to 2050.
QSpinBox *CalendarYearField();

// The choice "CBstatus" of the documents that count: "Definitief Geboekte Documenten"
// (index 0) or "Alle Documenten" (index 1).
QComboBox *DocumentStatusChoice();

// The buttons of a creation dialog: "Voorafgaande Controle" ("BTNcontrole") runs
// `controle`, `okText` ("BTNok") runs `opmaken`, both showing a failure, and "Annuleren"
// (named `cancelName`) closes `dialog` with 2.
struct CreationButtons {
    QPushButton *controle, *ok, *cancel;
};
CreationButtons MakeCreationButtons(QDialog *dialog, const QString &okText, const char *cancelName,
                                    const std::function<void()> &controle, const std::function<void()> &opmaken);

// The row at the foot of a creation dialog: `first` on the left (none when null), the
// make and cancel buttons on the right.
QHBoxLayout *CreationButtonRow(QPushButton *first, QPushButton *ok, QPushButton *cancel);

} // namespace ksb::declarations
