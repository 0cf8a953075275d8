/*
 * Converts between stored cells, QVariants and the types a caller asks for. Each source is first
 * made into a CellValue (fromColumn, fromStored or cellOfVariant), and the cellAs functions
 * convert from there, so the rules are the same for all of them. toStored() does both steps for a
 * value from outside and yields the form that fromStored() expects. A CellValue does not own its
 * text or blob: it points into the column or variant it came from and must not outlive it or be
 * used after it changes. Values that do not fit throw EMemTableError.
 */
#include "FieldValue.h"

#include "Format.h"
#include "MemTableImpl.h"

#include <cmath>
#include <limits>
#include <type_traits>

namespace ksb::memtable {

namespace {

EMemTableError convertError(const QString &text, const QString &what, const QString &field)
{
    return EMemTableError(
        QStringLiteral("'%1' is not a valid %2 value for field '%3'").arg(text, what, field));
}

EMemTableError rangeError(const QString &text, const QString &field)
{
    return EMemTableError(
        QStringLiteral("Value %1 is out of range for field '%2'").arg(text, field));
}

// Takes 64 bits so that the test comes before the narrowing, which would otherwise change the
// value silently.
qint32 checkedInt32(qint64 v, const QString &field)
{
    if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        throw rangeError(QString::number(v), field);
    return qint32(v);
}

qint64 roundToInt64(double f, const QString &field)
{
    // The bound is 2 to the 63rd, one more than the largest qint64, hence >= above and a plain <
    // below, where the bound itself still fits. Infinity and NaN are refused too, as casting them
    // is undefined.
    if (!std::isfinite(f) || f >= 9.2233720368547758e18 || f < -9.2233720368547758e18)
        throw rangeError(formatFloatText(f), field);
    // In the default rounding mode halves go to the even number: 2.5 gives 2 and 3.5 gives 4.
    return qint64(std::nearbyint(f));
}

// Reads exactly count digits, which the caller must know to be present. ok is set to false on a
// failure and otherwise left alone, so several calls can share one flag and be checked at the end.
int digits(QStringView s, qsizetype at, int count, bool &ok)
{
    int v = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = s[at + i].unicode();
        if (c < u'0' || c > u'9') {
            ok = false;
            return 0;
        }
        v = v * 10 + (c - u'0');
    }
    return v;
}

// Parses "hh:nn[:ss[.zzz]]" starting at `at` to the end.
bool parseTime(QStringView s, qsizetype at, double &dayFraction)
{
    bool ok = true;
    const qsizetype n = s.size() - at;
    // The length test comes first, so that the index of the colon exists.
    if (n < 5 || s[at + 2] != u':')
        return false;
    int h = digits(s, at, 2, ok), m = digits(s, at + 3, 2, ok), sec = 0, ms = 0;
    qsizetype p = at + 5;
    if (p < s.size()) {
        // Whatever follows the minutes must at least be a whole ":ss".
        if (s[p] != u':' || s.size() - p < 3)
            return false;
        sec = digits(s, p + 1, 2, ok);
        p += 3;
        if (p < s.size()) {
            // The rest is the point with one to three digits, so its length is 2 to 4.
            if (s[p] != u'.' || s.size() - p < 2 || s.size() - p > 4)
                return false;
            const int nd = int(s.size() - p - 1);
            ms = digits(s, p + 1, nd, ok);
            // Fills up to thousandths: ".5" is 500 ms and ".25" is 250 ms.
            for (int k = nd; k < 3; ++k)
                ms *= 10;
            p = s.size();
        }
    }
    // 24:00 and a leap second are refused. The caller's fraction is not written before this test
    // has passed.
    if (!ok || h > 23 || m > 59 || sec > 59)
        return false;
    // 18:00 is 64800 seconds of 86400, so 0.75.
    dayFraction = ((h * 60.0 + m) * 60.0 + sec + ms / 1000.0) / 86400.0;
    return true;
}

} // namespace

CellValue CellValue::fromColumn(const Column &c, size_t row)
{
    CellValue v;
    v.type = c.type;
    v.null = c.isNull(row);
    // A null has its type but no value; the conversions must test null before they read one, above
    // all for the blob pointer.
    if (v.null)
        return v;
    switch (c.type) {
    case FieldType::Integer:
        v.i = c.i32[row];
        break;
    case FieldType::LargeInt:
        v.i = c.i64[row];
        break;
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::DateTime:
    case FieldType::Date:
        v.f = c.f64[row];
        break;
    case FieldType::Boolean:
        v.i = c.b8[row];
        break;
    case FieldType::String:
        v.s = c.textAt(row);
        break;
    case FieldType::Blob:
        v.blob = &c.blobs[row];
        break;
    }
    return v;
}

// Reads a variant made by toStored() for the same type. Only an invalid variant is null here.
CellValue CellValue::fromStored(FieldType t, const QVariant &s)
{
    CellValue v;
    v.type = t;
    v.null = !s.isValid();
    if (v.null)
        return v;
    switch (t) {
    case FieldType::Integer:
    case FieldType::LargeInt:
        v.i = s.toLongLong();
        break;
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::DateTime:
    case FieldType::Date:
        v.f = s.toDouble();
        break;
    case FieldType::Boolean:
        v.i = s.toBool() ? 1 : 0;
        break;
    case FieldType::String: {
        // The QVariant holds a QString; view its data without a copy.
        const QString *str = static_cast<const QString *>(s.constData());
        v.s = QStringView(*str);
        break;
    }
    case FieldType::Blob:
        // Unchecked, like the string above: the variant must really hold a QByteArray, or the
        // pointer is to something else.
        v.blob = static_cast<const QByteArray *>(s.constData());
        break;
    }
    return v;
}

QString formatFloatText(double v)
{
    return rtl::FloatToStr(v);
}

QString formatDateText(TDateTime v)
{
    return rtl::FormatDateTime(QStringLiteral("ddddd"), v);
}

QString formatDateTimeText(TDateTime v)
{
    return rtl::FormatDateTime(QStringLiteral("c"), v);
}

// Accepts dd/mm/yyyy and yyyy-mm-dd, with a time after a blank or a "T" if wanted. Returns false
// for anything else and then leaves out as it was.
bool parseDateTimeText(QStringView s, TDateTime &out)
{
    s = s.trimmed();
    bool ok = true;
    int y = 0, m = 0, d = 0;
    qsizetype rest;
    // The size is tested first, so the fixed positions exist. The place of the separators tells
    // the two forms apart.
    if (s.size() >= 10 && s[2] == u'/' && s[5] == u'/') {
        d = digits(s, 0, 2, ok);
        m = digits(s, 3, 2, ok);
        y = digits(s, 6, 4, ok);
        rest = 10;
    } else if (s.size() >= 10 && s[4] == u'-' && s[7] == u'-') {
        y = digits(s, 0, 4, ok);
        m = digits(s, 5, 2, ok);
        d = digits(s, 8, 2, ok);
        rest = 10;
    } else {
        return false;
    }
    const QDate date(y, m, d);
    // QDate refuses days that do not exist, such as 31/02.
    if (!ok || !date.isValid())
        return false;
    double frac = 0;
    if (rest < s.size()) {
        if (s[rest] != u' ' && s[rest] != u'T')
            return false;
        if (!parseTime(s, rest + 1, frac))
            return false;
    }
    // 29/12/1899 06:00 is day -1 with fraction 0.25 and becomes -1.25; 31/12/1899 06:00 becomes
    // 1.25.
    const double day = rtl::dateToDateTime(date);
    // Before 1899-12-30 the time counts away from zero, as the day count does.
    out = day < 0 ? day - frac : day + frac;
    return true;
}

// The text form of a cell of any type; null gives an empty text, so the two cannot be told apart
// in the result.
QString cellAsString(const CellValue &v)
{
    if (v.null)
        return QString();
    switch (v.type) {
    case FieldType::Integer:
    case FieldType::LargeInt:
        return QString::number(v.i);
    case FieldType::Float:
    case FieldType::Currency:
        return formatFloatText(v.f);
    case FieldType::DateTime:
        return formatDateTimeText(v.f);
    case FieldType::Date:
        return formatDateText(v.f);
    case FieldType::Boolean:
        return v.i ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::String:
        return v.s.toString();
    case FieldType::Blob:
        // The bytes are taken to be UTF-8.
        return QString::fromUtf8(*v.blob);
    }
    return QString();
}

namespace {

// A numeric text (blanks around it allowed, empty = 0) as T; throws naming the field.
template <typename T> T numberOfText(const CellValue &v, const QString &what, const QString &field)
{
    // The conversion follows the C locale, so the decimal sign is a point and "1,5" throws. For an
    // integer "2.5" throws as well, while a Float cell of 2.5 is rounded.
    const QStringView t = v.s.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    T r;
    if constexpr (std::is_same_v<T, double>)
        r = t.toDouble(&ok);
    else
        r = t.toLongLong(&ok);
    if (!ok)
        throw convertError(v.s.toString(), what, field);
    return r;
}

EMemTableError notANumber(const CellValue &v, const QString &field)
{
    return EMemTableError(QStringLiteral("Field '%1' of type %2 cannot be read as a number")
                              .arg(field, fieldTypeName(v.type)));
}

} // namespace

// The base for the 32-bit version too. Null counts as 0 for each type, even for a blob, which
// otherwise throws.
qint64 cellAsLargeInt(const CellValue &v, const QString &field)
{
    if (v.null)
        return 0;
    switch (v.type) {
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Boolean:
        return v.i;
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::DateTime:
    case FieldType::Date:
        return roundToInt64(v.f, field);
    case FieldType::String:
        return numberOfText<qint64>(v, QStringLiteral("integer"), field);
    case FieldType::Blob:
        break;
    }
    throw notANumber(v, field);
}

qint32 cellAsInteger(const CellValue &v, const QString &field)
{
    // Two steps, so the range is tested on the full value: 3000000000 in a LargeInt field throws
    // here and does not wrap.
    return checkedInt32(cellAsLargeInt(v, field), field);
}

double cellAsFloat(const CellValue &v, const QString &field)
{
    if (v.null)
        return 0;
    switch (v.type) {
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Boolean:
        // A double holds whole numbers exactly up to 2 to the 53rd; larger ones may be rounded.
        return double(v.i);
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::DateTime:
    case FieldType::Date:
        return v.f;
    case FieldType::String:
        return numberOfText<double>(v, QStringLiteral("floating point"), field);
    case FieldType::Blob:
        break;
    }
    throw notANumber(v, field);
}

TDateTime cellAsDateTime(const CellValue &v, const QString &field)
{
    if (v.null)
        return 0;
    // Text has to be a date: "45000" throws here, although the number 45000 is taken as a day
    // number below. Blank text gives 0.
    if (v.type == FieldType::String) {
        if (v.s.trimmed().isEmpty())
            return 0;
        TDateTime r = 0;
        if (!parseDateTimeText(v.s, r))
            throw convertError(v.s.toString(), QStringLiteral("date and time"), field);
        return r;
    }
    return cellAsFloat(v, field);
}

bool cellAsBoolean(const CellValue &v, const QString &field)
{
    if (v.null)
        return false;
    switch (v.type) {
    case FieldType::Boolean:
    case FieldType::Integer:
    case FieldType::LargeInt:
        return v.i != 0;
    case FieldType::Float:
    case FieldType::Currency:
        return v.f != 0;
    case FieldType::String: {
        // Text may be true or false in any case, or a number, where all but 0 is true. Empty text
        // is none of these and throws, unlike in the numeric conversions.
        const QStringView t = v.s.trimmed();
        if (t.compare(u"true", Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(u"false", Qt::CaseInsensitive) == 0)
            return false;
        bool ok = false;
        const double d = t.toDouble(&ok);
        if (ok)
            return d != 0;
        throw convertError(v.s.toString(), QStringLiteral("Boolean"), field);
    }
    // Dates and blobs have no meaning as a Boolean and end in the exception.
    default:
        break;
    }
    throw EMemTableError(QStringLiteral("Field '%1' of type %2 cannot be read as a Boolean")
                             .arg(field, fieldTypeName(v.type)));
}

QByteArray cellAsBytes(const CellValue &v)
{
    if (v.null)
        return QByteArray();
    if (v.type == FieldType::Blob)
        return *v.blob;
    // Other types give the bytes of their text form: the integer 12 becomes the two characters
    // "12".
    return cellAsString(v).toUtf8();
}

// The same variant types as Column::variantAt(), so a value looks alike whichever way it is read.
QVariant cellAsVariant(const CellValue &v)
{
    if (v.null)
        return QVariant();
    switch (v.type) {
    case FieldType::Integer:
        return QVariant(int(v.i));
    case FieldType::LargeInt:
        return QVariant(qlonglong(v.i));
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::DateTime:
    case FieldType::Date:
        return QVariant(v.f);
    case FieldType::Boolean:
        return QVariant(v.i != 0);
    case FieldType::String:
        return QVariant(v.s.toString());
    case FieldType::Blob:
        return QVariant(*v.blob);
    }
    return QVariant();
}

namespace {

// The outside value as a cell of its own type, so one set of conversions serves both.
CellValue cellOfVariant(const QVariant &v, QString &textHolder, QByteArray &bytesHolder)
{
    // The holders belong to the caller because the cell only points to its text or bytes; as
    // locals here they would be gone on return. The caller has already dealt with null.
    CellValue c;
    c.null = false;
    switch (v.typeId()) {
    case QMetaType::Bool:
        c.type = FieldType::Boolean;
        c.i = v.toBool();
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::SChar:
        c.type = FieldType::Integer;
        c.i = v.toLongLong();
        break;
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        c.type = FieldType::LargeInt;
        c.i = v.toLongLong();
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        c.type = FieldType::Float;
        c.f = v.toDouble();
        break;
    case QMetaType::QDate:
        // Dates become day numbers at once, so they follow the same path as the stored ones.
        c.type = FieldType::Date;
        c.f = rtl::dateToDateTime(v.toDate());
        break;
    case QMetaType::QDateTime:
        c.type = FieldType::DateTime;
        c.f = rtl::toDateTime(v.toDateTime());
        break;
    case QMetaType::QByteArray:
        c.type = FieldType::Blob;
        bytesHolder = v.toByteArray();
        c.blob = &bytesHolder;
        break;
    // Types without a case of their own go through their text, which the conversions then have to
    // parse.
    default:
        c.type = FieldType::String;
        textHolder = v.toString();
        c.s = textHolder;
        break;
    }
    return c;
}

} // namespace

// Gives the value in the exact variant type that belongs to t, which fromStored() relies on when
// it takes the address of the content. Invalid and null variants both become an invalid one, its
// sign for null.
QVariant toStored(FieldType t, const QVariant &v, const QString &field)
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    // Must live as long as c, which may point into them.
    QString text;
    QByteArray bytes;
    const CellValue c = cellOfVariant(v, text, bytes);
    switch (t) {
    case FieldType::Integer:
        return QVariant(int(cellAsInteger(c, field)));
    case FieldType::LargeInt:
        return QVariant(qlonglong(cellAsLargeInt(c, field)));
    case FieldType::Float:
    case FieldType::Currency:
        return QVariant(cellAsFloat(c, field));
    case FieldType::DateTime:
        return QVariant(cellAsDateTime(c, field));
    case FieldType::Date:
        // Drops the time by cutting toward zero, which suits the dates before day 0: -1.25 becomes
        // -1, the same day, where rounding down would give -2.
        return QVariant(std::trunc(cellAsDateTime(c, field)));
    case FieldType::Boolean:
        return QVariant(cellAsBoolean(c, field));
    case FieldType::String:
        return QVariant(cellAsString(c));
    case FieldType::Blob:
        return QVariant(cellAsBytes(c));
    }
    return QVariant();
}

// Matches the whole text against a pattern in which "%" stands for any run of characters, also
// none, and "_" for exactly one. There is no way to write either as a plain character. An empty
// pattern matches only an empty text.
bool LikeMatch(QStringView text, QStringView pattern, Qt::CaseSensitivity cs)
{
    // Greedy matching that returns to the last "%" on a mismatch: linear in practice,
    // never exponential.
    auto same = [cs](QChar a, QChar b) {
        return a == b || (cs == Qt::CaseInsensitive && a.toCaseFolded() == b.toCaseFolded());
    };
    // star is the place of the last "%" in the pattern, -1 before there is one; mark is where in
    // the text the part after it was last tried.
    qsizetype t = 0, p = 0, star = -1, mark = 0;
    while (t < text.size()) {
        // Tested before the plain comparison, so a "%" in the text cannot use up the one in the
        // pattern.
        if (p < pattern.size() && pattern[p] == u'%') {
            star = p++;
            mark = t;
        } else if (p < pattern.size() && (pattern[p] == u'_' || same(pattern[p], text[t]))) {
            ++p;
            ++t;
        } else if (star >= 0) {
            // Lets the "%" take one character more and tries again behind it. With "aab" and "%ab"
            // the first try fails at the second "a"; mark goes to 1, and "ab" then matches to the
            // end. As mark only rises, the loop ends.
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    // At the end of the text a remaining "%" may stand for nothing, so "ab" matches "ab%";
    // anything else left in the pattern is a mismatch.
    while (p < pattern.size() && pattern[p] == u'%')
        ++p;
    return p == pattern.size();
}

} // namespace ksb::memtable
