#pragma once

// How a window reports a failure that reaches the place where the user acted.

#include <QString>

#include <exception>
#include <functional>

class QKeyEvent;
class QWidget;

namespace ksb::session {

// The text of a failure for the user: the message of the client's own exceptions, else
// what() of the exception.
QString failureText(const std::exception &e);

// Runs what a button or key of a window does. A failure that reaches it (a broken
// connection, a refused call, a file that cannot be written) is shown to the user as an
// error message and the window goes on; leaving the event handler with it would end the
// program. True when the action ran to its end.
bool runReportingFailure(const std::function<void()> &action, QWidget *owner = nullptr);

// Makes handlers that run their action that way for `owner`: connect(button,
// &QPushButton::clicked, this, reporting([this] { ... })) with reporting = reportingFor(this).
inline auto reportingFor(QWidget *owner)
{
    return [owner](std::function<void()> action) {
        return [owner, action = std::move(action)] { runReportingFailure(action, owner); };
    };
}

// The keys of a list window: Escape closes `window`, F5 runs `refresh` that way. True when
// the key was one of them.
bool closeOrRefreshKey(QWidget *window, const QKeyEvent *event, const std::function<void()> &refresh);

} // namespace ksb::session
