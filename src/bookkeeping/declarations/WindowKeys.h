#pragma once

// What the declaration windows that stay open beside the main window share: Escape closes
// them, F5 reads again, and their position is stored when they close.

#include <QString>

#include <functional>

class QKeyEvent;
class QWidget;
class TDMForm;

// Escape closes the window, F5 runs `refresh` (a failure is shown); true when handled.
bool CloseOrRefreshKey(QWidget *window, QKeyEvent *event, const std::function<void()> &refresh);

// Stores the window's position under `name`, unless it is minimised.
void StorePosition(TDMForm *dm, const QString &name, QWidget *window);
