#pragma once

// The designer's template file: a line-oriented XML text, one element per line, read
// line by line (not by an XML parser). Numbers are written "#0.00" with a decimal point.
//
// Encoding: Windows-1252; a file holding a character outside it is written as UTF-8 with
// a byte-order mark, which the reader recognises. A double quote inside a value is written
// as &quot; and read back as a quote.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class TDocument;
class TSimpleDrawObject;

// The document line's attribute text.
QString DocumentAttributes(const TDocument &doc);
// Every line of the file for a document.
QStringList DocumentToXml(const TDocument &doc);
// One object line.
QString ObjectToXml(const TSimpleDrawObject &o);

// The bounds of a layout's numbers, from a file or from template rows: positions, sizes
// and line heights within ±1000 cm, other numbers finite; a section of at most
// kMaxLayoutLines lines. Empty when `v` is such a number, else the reason for `name`.
constexpr int kMaxLayoutLines = 1000;
QString LayoutNumberProblem(const QString &name, double v, double limit = 1000);

QByteArray EncodeLayoutFile(const QStringList &lines);
QStringList DecodeLayoutFile(const QByteArray &bytes);

// Reads the lines of a file. A first line with "<Document" asks `newDocument` for a
// document to read into (nullptr: no document line is read and the sections go into
// `active`). Returns an empty text on success, else the reason the import stopped: a
// number that is missing, not a number, not finite or beyond ±1000 cm ends it, keeping
// what was read before, as does a section or object of more than kMaxLayoutLines lines.
// `active` is the document read into (possibly new).
QString ReadLayoutXml(const QStringList &lines, TDocument *&active, const std::function<TDocument *()> &newDocument);
