#pragma once

#include <QByteArray>
#include <QString>

namespace ksb::office::test {

// One part of an .xlsx file as it is stored ("" when missing).
QByteArray partOf(const QString &xlsx, const QString &part);

// What a cell of a worksheet part holds: its value as text (shared and inline strings
// resolved), its type attribute, its style and its formula.
struct ReadCell {
    QString value, type, style, formula;
    bool found = false;
};
ReadCell readCell(const QString &xlsx, const QString &sheetPart, const QString &ref);

} // namespace ksb::office::test
