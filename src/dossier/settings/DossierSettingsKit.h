#pragma once

// What the dossier settings windows share: a window whose scale panel follows the user's
// scale, a styled read-only grid whose current row follows its table's cursor, the
// placing of the cursor after a read, icon and text buttons that Enter never presses, and
// the dossier table read of the lists.

#include "ScaledDialog.h"
#include "TableModel.h"

#include <QDialog>

#include <functional>

class QKeyEvent;
class QPushButton;
class QTableView;
class QVBoxLayout;
class TDMForm;

namespace ksb::dossiersettings {

// A control with its object name, so tests and the style sheet find it.
template <typename T>
T *named(T *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// A window or dialog of the dossier settings, on the shared scaled frame.
class TScaledDialog : public ksb::ui::ScaledDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TScaledDialog)
public:
    TScaledDialog(QWidget *owner, const char *name, const QString &caption, int width, int height,
                  Qt::WindowFlags flags = {});
};

QTableView *settingsGrid(QWidget *parent, const char *name, ksb::memtable::TFDMemTable *table,
                         const QList<ksb::memtable::TableColumn> &columns, int stretchColumn);
// After a read: -9999 the last row, -1 the first, else that record number (the first when
// it cannot be reached); the grid shows it.
void placeRow(QTableView *grid, ksb::memtable::TFDMemTable &table, int position);
// A row is current in an open table.
bool onRow(const ksb::memtable::TFDMemTable &table);
// A button with text; a failure of `run` is shown on the window.
QPushButton *textButton(QWidget *parent, const char *name, const QString &text, const std::function<void()> &run);
// An icon button without text, with its hint.
QPushButton *iconButton(QWidget *parent, const char *name, const QString &icon, const QString &hint,
                        const std::function<void()> &run);
// "Ok" (modal result 1) and the cancel button (modal result 2) at the right of a row.
void okCancelButtons(QDialog *dialog, QVBoxLayout *layout, QPushButton *&ok, QPushButton *&cancel,
                     const QString &cancelText = QStringLiteral("Annuleren"));

// The keys of a dialog, on release: Escape cancels (modal result 2), F12 confirms (1)
// when `check` passes. True when the key was one of them.
bool dialogKey(QDialog *dialog, const QKeyEvent *release, const std::function<bool()> &check);
// Escape pressed: left to the release, so QDialog does not reject on the press. True then.
bool swallowDialogKey(const QKeyEvent *press);

// Reads a dossier table ("TBL" of D_Open_aTBL) into `into`, closed first. False, with the
// table left closed, when the read fails or is refused; nothing is shown.
bool readDossierTable(TDMForm *dm, ksb::memtable::TFDMemTable &into, const QString &table, const QString &where,
                      const QString &order);

} // namespace ksb::dossiersettings
