#pragma once

#include <functional>

namespace ksb::session {

// Counts the provisional documents again behind the main menu's journal buttons. The main
// window installs it while it exists; the journals browser calls it after documents were
// booked, added or deleted. Empty: nothing to update.
std::function<void()> &updateMenuCounters();

} // namespace ksb::session
