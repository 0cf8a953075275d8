#pragma once

#include <QList>
#include <QString>
#include <stdexcept>
#include <variant>

namespace ksb::office {

// One value for a worksheet cell, by its address ("A2"): a text or a number.
struct CellValue {
    QString ref;
    std::variant<QString, double> value;
};

// A workbook that cannot be opened, read or written; the message says why.
class WorkbookError : public std::runtime_error {
public:
    explicit WorkbookError(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};

// "A2" from a column letter and a row number from 1.
QString cellRef(QChar column, int row);

} // namespace ksb::office
