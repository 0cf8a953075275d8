#pragma once

// Small helpers for the JSON text of remote calls. Parameters are written as raw JSON
// text and the answer's "result" array is cut into raw element texts, so a record or a
// dataset container goes to its codec untouched (member order and repeated members
// kept) and the answer is scanned once.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>
#include <vector>

namespace ksb::datasnap::jsontext {

void appendString(QByteArray &out, QStringView s);
void appendDouble(QByteArray &out, double d); // non-finite values are written as null
QByteArray quoted(QStringView s);

// Skips white space and one JSON value starting at text[i]; returns false when the text
// is no well-formed value. On success i is just past the value.
bool skipValue(QByteArrayView text, qsizetype &i);
void skipSpace(QByteArrayView text, qsizetype &i);

// Skips one object or array starting at text[i] by its brackets alone: strings are
// passed over whole and the brackets must match, but the grammar inside is not checked.
// For a value whose own reader checks all of it (a dataset container), so that a large
// answer is not read twice. Returns false when the brackets do not close.
bool skipContainer(QByteArrayView text, qsizetype &i);

// Cuts the elements of the array that is the member `name` of the top-level object.
// Returns nothing when the text is not such an object or the member is missing or no
// array; an element is a view into `text`. An element for which `checkedByReader` says
// true, when it is an object or array, is only cut by its brackets (skipContainer): its
// reader refuses it when it is malformed.
//
// `readInPlace`, when given, is offered each such element first, with the text from its
// first byte to the end: when it reads the element there it says true and sets the
// element's length, so that the element is read in one pass; else the element is cut by
// its brackets as above.
using InPlaceReader = std::function<bool(std::size_t element, QByteArrayView rest, qsizetype &length)>;
std::optional<std::vector<QByteArrayView>> memberArrayElements(QByteArrayView text, QByteArrayView name,
                                                               const std::vector<bool> &checkedByReader = {},
                                                               const InPlaceReader &readInPlace = {});

// Readers of one raw value; nothing when the value has another JSON type.
std::optional<QString> readString(QByteArrayView raw);
std::optional<double> readNumber(QByteArrayView raw);
std::optional<qint64> readInteger(QByteArrayView raw); // whole numbers only
std::optional<bool> readBool(QByteArrayView raw);
bool isNull(QByteArrayView raw);

} // namespace ksb::datasnap::jsontext
