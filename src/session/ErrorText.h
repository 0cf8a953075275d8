#pragma once

// The text a user reads for an error of the server connection or of the run-time library.

#include "DSConnection.h"
#include "Exceptions.h"

#include <QString>

#include <exception>

inline QString errorText(const std::exception &e)
{
    if (const auto *ds = dynamic_cast<const ksb::datasnap::EDSError *>(&e))
        return ds->message();
    if (const auto *rtl = dynamic_cast<const ksb::rtl::Exception *>(&e))
        return rtl->message();
    return QString::fromUtf8(e.what());
}
