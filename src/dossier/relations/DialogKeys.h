#pragma once

// The keys of the relation subsystem's edit dialogs: Escape cancels, Enter moves on as Tab
// does (after `onEnter`, when given), F12 confirms. Keys that the focused control takes
// itself (Enter in a memo) never reach the dialog.

#include <functional>

class QDialog;
class QKeyEvent;

namespace ksb::relations {

// True when the key was one of these and is handled.
bool editDialogKey(QDialog *dialog, QKeyEvent *event, const std::function<void()> &confirm,
                   const std::function<void()> &onEnter = {});

} // namespace ksb::relations
