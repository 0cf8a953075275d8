#pragma once

// The fields, buttons and grids that the windows and dialogs of the declarations, listings
// and fiches share: the calendar year, the status of the documents that count, the
// pre-check, make and cancel buttons of a creation dialog, the row of buttons at a
// dialog's foot, a grid of rows whose table follows the current row, the page of a
// listing's remarks and the question where a listing's Intervat file goes.

#include <QString>

#include <functional>

class QAbstractItemModel;
class QComboBox;
class QDialog;
class QHBoxLayout;
class QObject;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableView;
class QVBoxLayout;
class QWidget;

namespace ksb::memtable {
class TFDMemTable;
}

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

// The page of a listing's texts: "Commentaar" above `comment` (the comment for the tax
// authority) and "Interne Opmerkingen" above `internal`, the two sharing the height. The
// page's layout, for what a window adds below.
QVBoxLayout *RemarksLayout(QWidget *page, QPlainTextEdit *comment, QPlainTextEdit *internal);

// A grid named `name` over `model` (none yet when null): whole rows are selected, one at
// a time, and nothing is edited in place.
QTableView *RowGrid(const char *name, QAbstractItemModel *model);
// Widens each column of the grid that its heading does not fit, as the heading reads in
// bold while a row is selected.
void FitHeadings(QTableView *grid);

// The current record of `table` follows the grid's current row (a row the table has),
// then `then` runs when given; connected for `context`.
void FollowRow(QTableView *grid, ksb::memtable::TFDMemTable &table, QObject *context,
               const std::function<void()> &then = {});

// Asks where the Intervat file of a listing goes, proposing `name` in `folder` (made
// when missing, so that the question opens there) or, without one, in the download
// folder; ".xml" is added to a path without suffix. "" when the user cancelled.
QString AskListingFile(QWidget *owner, const QString &folder, const QString &name);

} // namespace ksb::declarations
