#pragma once

// What the analytic windows share: the content panel that carries the user's scale, plain
// buttons, SQL text literals for the generic table reads and the analytic level rule.

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace ksb::analytics {

// `value` as an SQL string literal: in single quotes, embedded quotes doubled.
QString sqlText(const QString &value);

// The window's one content panel PANELscale filling it without margins; the window gets
// its designed size times the user's scale.
QWidget *scalePanel(QWidget *window, int width, int height);

// The bold heading "LBLplanh" that names the plan a window works on, its font `grow`
// times the window's.
QLabel *planHeading(QWidget *parent, const QString &text, double grow = 1.0);

// A push button that Enter never presses.
QPushButton *plainButton(QWidget *parent, const char *name, const QString &caption);

// The session user may change plans, accounts, selections and proposals (a user or more;
// a viewer only looks).
bool mayChange();

} // namespace ksb::analytics
