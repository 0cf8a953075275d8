#pragma once

namespace ksb::ui {

// From this call on, every window and dialog the program shows opens whole on the
// available area of its screen (without the task bar): reduced to that area when larger,
// moved inside when it reaches past an edge. Maximised windows, popups and tool tips are
// left to the window system. The program calls it once at start; false switches it off.
void keepWindowsInsideScreen(bool on = true);

} // namespace ksb::ui
