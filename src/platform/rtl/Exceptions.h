#pragma once

#include <QString>
#include <stdexcept>

namespace ksb::rtl {

// Root of the client's own exceptions: carries a user-readable message. Windows catch it
// where the user acted and show message(); anything else reaches the default display.
class Exception : public std::runtime_error {
public:
    explicit Exception(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};

// A text that does not convert to the requested number or date.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A settings (ini) file that cannot be written.
class EIniFileException : public Exception {
public:
    using Exception::Exception;
};

// A broken precondition of the caller (a bad index): a programming error, raised in
// every build.
class EAssertionFailed : public Exception {
public:
    using Exception::Exception;
};

} // namespace ksb::rtl
