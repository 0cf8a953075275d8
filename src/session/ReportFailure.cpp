#include "ReportFailure.h"

#include "Exceptions.h"
#include "MessageBox.h"

#include <QKeyEvent>
#include <QWidget>

namespace ksb::session {

QString failureText(const std::exception &e)
{
    if (const auto *rtl = dynamic_cast<const ksb::rtl::Exception *>(&e))
        return rtl->message();
    return QString::fromUtf8(e.what());
}

bool runReportingFailure(const std::function<void()> &action, QWidget *owner)
{
    try {
        action();
        return true;
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("FOUT : ") + failureText(e), owner);
    }
    return false;
}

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
