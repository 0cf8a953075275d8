/*
 * Gives list windows their shared Escape and F5 handling; a false answer leaves the key to the
 * caller, and a failing refresh is reported over the window.
 */
#include "ReportFailure.h"

#include "Exceptions.h"
#include "MessageBox.h"

#include <QKeyEvent>
#include <QWidget>

namespace ksb::session {

bool closeOrRefreshKey(QWidget *window, const QKeyEvent *event, const std::function<void()> &refresh)
{
    if (event->key() == Qt::Key_Escape) {
        window->close();
        return true;
    }
    if (event->key() == Qt::Key_F5) {
        runReportingFailure(refresh, window);
        return true;
    }
    return false;
}

} // namespace ksb::session
