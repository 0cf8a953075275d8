#pragma once

// What the declaration windows that stay open beside the main window share: Escape closes
// them, F5 reads again, their size and position are restored when they open and stored
// when they close, the keys of a window of lines, slots that show a failure, and their
// small flat buttons with only an icon. And what their modal dialogs share: F12
// confirms, Escape cancels, and Return in a relation-number field looks the number up.

#include "ReportFailure.h"

#include <QString>

#include <functional>

class QAction;
class QDialog;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QWidget;
class TDMForm;

// Stores the window's position under `name`, unless it is minimised.
void StorePosition(TDMForm *dm, const QString &name, QWidget *window);
// Gives the window its size as designed (`width` by `height` at 100), scaled to the
// user's scale, then the position stored under `name`, when there is one.
void RestorePosition(TDMForm *dm, const QString &name, QWidget *window, int width, int height);

// The keys of a window of lines: Insert, F2 and Delete trigger `add`, `change` and
// `remove` when they are enabled (Delete not while the search field `search` has the
// focus), F3 goes to `search` and F5 runs `refresh` (a failure is shown); true when the
// key was one of these.
bool LineActionKey(QWidget *window, QKeyEvent *event, QAction *add, QAction *change, QAction *remove,
                   QWidget *search, const std::function<void()> &refresh);

// A flat 32 by 32 button named `name` that shows the icon `icon` (22 by 22) with the
// tooltip `tip`, and is no default button.
QPushButton *FlatIconButton(const char *name, const char *icon, const char *tip);

// F12 closes `dialog` with 1 when `ok` holds (and does nothing else when it does not),
// Escape closes it with 2; true when the key was one of the two.
bool OkOrCancelKey(QDialog *dialog, QKeyEvent *event, const std::function<bool()> &ok);

// Return or Enter pressed in `field` runs `onReturn` and goes no further: the field's
// Enter is not turned into Tab, and the field itself does not see it.
void OnReturnIn(QLineEdit *field, std::function<void()> onReturn);
