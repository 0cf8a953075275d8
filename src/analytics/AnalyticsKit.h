#pragma once

// What the analytic windows share: the content panel that carries the user's scale, plain
// buttons, SQL text literals for the generic table reads and the analytic level rule.

#include <QString>

class QPushButton;
class QWidget;

namespace ksb::analytics {

// `value` as an SQL string literal: in single quotes, embedded quotes doubled.
QString sqlText(const QString &value);

// The window's one content panel PANELscale filling it without margins; the window gets
// its designed size times the user's scale.
QWidget *scalePanel(QWidget *window, int width, int height);

// A push button that Enter never presses.
QPushButton *plainButton(QWidget *parent, const char *name, const QString &caption);

// The session user may change plans, accounts, selections and proposals (a user or more;
// a viewer only looks).
bool mayChange();

} // namespace ksb::analytics
