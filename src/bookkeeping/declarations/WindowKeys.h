#pragma once

// What the declaration windows that stay open beside the main window share: Escape closes
// them, F5 reads again, their position is stored when they close, and their small flat
// buttons with only an icon.

#include <QString>

#include <functional>

class QKeyEvent;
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
