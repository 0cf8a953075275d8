#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

namespace ksb::ui {

// From this call on, every window and dialog the program shows opens whole on the
// available area of its screen (without the task bar), frame included: reduced to that
// area when larger, moved inside when it reaches past an edge. Maximised windows, popups
// and tool tips are left to the window system. The program calls it once at start; false
// switches it off.
//
// The window system's frame (title bar and borders) is known only once it has framed a
// window, which is after the window was shown. A window shown before its own frame is
// known is placed with the frame last measured on another window, and placed again once
// its own frame is known.
void keepWindowsInsideScreen(bool on = true);

// Where a window whose client area is `client` and whose frame adds `frame` around it
// stands whole inside `area`: its client area, reduced to fit (never below `minimum`) and
// moved inside. A window that fits and stands inside is returned as it is.
QRect placedInside(const QRect &area, const QRect &client, const QMargins &frame, const QSize &minimum);

// The frame last measured on a framed window (none before the first one); a window
// system that frames nothing leaves it empty.
QMargins knownWindowFrame();

} // namespace ksb::ui
