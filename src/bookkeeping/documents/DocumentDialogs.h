#pragma once

// Pieces the small dialogs of the journals browser share.

#include <QList>
#include <QStringList>

class QComboBox;
class QDialog;
class QPushButton;
class QVBoxLayout;
class TDMForm;

namespace ksb::documents {

// The "Ok" (BTNok) and "Annuleren" (BTNcancel) buttons at the right of a new last row.
void addOkCancelRow(QDialog *dialog, QVBoxLayout *layout, QPushButton *&ok, QPushButton *&cancel);

// The open fiscal years of the suite (kind 500 or more, not closed) from the data
// module's cache, in its order: their descriptions into `combo` (its signals blocked)
// and their numbers into `numbers`; the first one chosen.
void fillOpenYears(TDMForm *dm, QComboBox *combo, QList<int> &numbers);

// The journals of kind `soortdoc` in fiscal year `bjnr` read into `combo` (their
// descriptions, its signals blocked) and `codes` (trimmed), the first one chosen. A
// failed read (told by the table read) leaves both as they were and returns false.
bool fillJournals(TDMForm *dm, int bjnr, const QString &soortdoc, QComboBox *combo, QStringList &codes);

} // namespace ksb::documents
