#pragma once

// The fields and buttons that the dialogs of the declarations, listings and fiches share:
// the calendar year, the status of the documents that count, the pre-check,
// make and cancel buttons of a creation dialog and the row of buttons at a dialog's foot.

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

// The row of buttons at the foot of a dialog: `first` on the left (none when null), the
// confirm and cancel buttons on the right.
QHBoxLayout *DialogButtonRow(QPushButton *first, QPushButton *ok, QPushButton *cancel);

} // namespace ksb::declarations
