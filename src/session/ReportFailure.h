#pragma once

// How a window reports a failure that reaches the place where the user acted.

#include "MessageBox.h"

#include <QString>

#include <exception>
#include <functional>

class QKeyEvent;
class QWidget;

namespace ksb::session {

// The text of a failure for the user, and running what a button or key does with its
// failure shown as an error message: the toolkit's (MessageBox.h).
using ksb::ui::failureText;
using ksb::ui::runReportingFailure;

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
