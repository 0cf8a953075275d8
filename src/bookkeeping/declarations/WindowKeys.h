#pragma once

// What the declaration windows that stay open beside the main window share: Escape closes
// them, F5 reads again, their position is stored when they close, and their small flat
// buttons with only an icon. And what their modal dialogs share: F12 confirms, Escape
// cancels, and Return in a relation-number field looks the number up.

#include <QString>

#include <functional>

class QDialog;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QWidget;
class TDMForm;

// Escape closes the window, F5 runs `refresh` (a failure is shown); true when handled.
bool CloseOrRefreshKey(QWidget *window, QKeyEvent *event, const std::function<void()> &refresh);

// Stores the window's position under `name`, unless it is minimised.
void StorePosition(TDMForm *dm, const QString &name, QWidget *window);

// A flat 32 by 32 button named `name` that shows the icon `icon` (22 by 22) with the
// tooltip `tip`, and is no default button.
QPushButton *FlatIconButton(const char *name, const char *icon, const char *tip);

// F12 closes `dialog` with 1 when `ok` holds (and does nothing else when it does not),
// Escape closes it with 2; true when the key was one of the two.
bool OkOrCancelKey(QDialog *dialog, QKeyEvent *event, const std::function<bool()> &ok);

// Return or Enter pressed in `field` runs `onReturn` and goes no further: the field's
// Enter is not turned into Tab, and the field itself does not see it.
void OnReturnIn(QLineEdit *field, std::function<void()> onReturn);
