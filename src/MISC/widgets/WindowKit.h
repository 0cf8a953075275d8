#pragma once

#include <functional>
#include <QRect>
#include <QString>

class QWidget;
class QPushButton;

namespace ksb::ui {

// Enter as Tab: after this call, Enter or Return pressed in any field of the window
// moves the focus to the next field as Tab does. Memos (multi-line text), buttons and
// item views (lists and grids, where Enter may open or confirm) keep their Enter, and
// the window's own key handling still sees it there. Every window calls it once.
// It also clears default and auto-default on every push button of the window (now and
// when buttons are added later), so Enter never confirms a dialog early.
void installEnterAsTab(QWidget *window);
// A field whose Enter does its own work (a search field that searches on Enter) and is
// not turned into Tab.
void keepEnter(QWidget *field);

// Key-up preview: every key released in any field of the window reaches the window's
// own keyReleaseEvent, once, before the field (edits keep their releases otherwise), so
// a window can act on Escape or F12 released anywhere in it. A key pressed in another
// window (a dialog that closed on the press) is not previewed when it is released here.
void installKeyUpPreview(QWidget *window);

// Scales a window's scale panel to the user's scale in percent: fonts and fixed sizes
// of the panel and of everything in it, and the geometry of children placed by hand
// (not in a layout). The sizes as designed at 100 are kept on the widgets, so calling
// it again with another percentage scales from the design again, not cumulatively.
// Windows call it on resize; a percentage of 0 or less does nothing.
void applyUserScale(QWidget *scalePanel, int percent);

// Places a widget by hand at its design geometry (as at 100 percent), scaled to the
// percentage; applyUserScale keeps that design geometry for it from then on.
void setDesignGeometry(QWidget *w, const QRect &design, int percent);

// The user's scale in percent as the client state holds it (100 when not set).
int userScale();

// round(value x scale / 100), halves away from zero; used for window sizes at creation.
int scaled(int value, int percent);

// A push button that Enter never triggers (no default, no auto-default).
void makePlainButton(QPushButton *button);

} // namespace ksb::ui
