#include "ReportFailure.h"

#include "Exceptions.h"
#include "MessageBox.h"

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

} // namespace ksb::session
