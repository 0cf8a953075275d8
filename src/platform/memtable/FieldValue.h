#pragma once

// One cell's value as stored (a view, valid until the table changes) and the field
// conversions: AsString of a number, AsInteger of a numeric text, and so on. Numbers are
// written with the client's FloatToStr and read with "." as decimal separator; dates with
// the client's short date format and date-times with the time added unless midnight.

#include "MemTable.h"

namespace ksb::memtable {

struct Column;

struct CellValue {
    FieldType type = FieldType::String;
    bool null = true;
    qint64 i = 0; // Integer, LargeInt, Boolean (0/1)
    double f = 0; // Float, Currency, DateTime, Date
    QStringView s; // String
    const QByteArray *blob = nullptr;

    static CellValue fromColumn(const Column &c, size_t row);
    // From an edit-buffer value already in the field's stored type.
    static CellValue fromStored(FieldType t, const QVariant &v);
};

// Conversions for reading; `field` names the field in error messages.
QString cellAsString(const CellValue &v);
qint32 cellAsInteger(const CellValue &v, const QString &field);
qint64 cellAsLargeInt(const CellValue &v, const QString &field);
double cellAsFloat(const CellValue &v, const QString &field);
TDateTime cellAsDateTime(const CellValue &v, const QString &field);
bool cellAsBoolean(const CellValue &v, const QString &field);
QByteArray cellAsBytes(const CellValue &v);
QVariant cellAsVariant(const CellValue &v);

// Converts an outside value to the stored type of a field (int, qlonglong, double,
// bool, QString, QByteArray); an invalid/null input gives an invalid QVariant. Throws
// EMemTableError when the value does not convert.
QVariant toStored(FieldType t, const QVariant &v, const QString &field);

// Text forms used by the conversions and the stream formats.
QString formatFloatText(double v);
QString formatDateText(TDateTime v);
QString formatDateTimeText(TDateTime v);
// Parses "dd/mm/yyyy[ hh:nn[:ss[.zzz]]]" or "yyyy-mm-dd[( |T)hh:nn[:ss[.zzz]]]".
bool parseDateTimeText(QStringView s, TDateTime &out);

} // namespace ksb::memtable
