#pragma once

// Template rows: the stored form of a layout document on the server, one row per section
// (Kode 11: line height and number of lines) and one per drawing object, in the 29
// columns SECTIE .. TAAL10. Colours travel as $00BBGGRR without alpha.
//
// Errors: a missing column raises ksb::memtable::EMemTableError before anything is
// loaded; a damaged number refuses the rows (LoadDocumentRows).

#include <memory>

namespace ksb::memtable {
class TFDMemTable;
}

class TDocument;
class TSimpleDrawObject;

// A table with the template row columns, open and empty.
std::unique_ptr<ksb::memtable::TFDMemTable> NewTemplateRowTable();

// Appends the rows of every section in order: the section row, then its objects with
// LYNNR 1, 2, 3, ...
void SaveDocumentRows(const TDocument &doc, ksb::memtable::TFDMemTable &rows);

// Reads one object row (the table's current row) into an object made for its Kode.
void LoadObjectRow(TSimpleDrawObject &o, const ksb::memtable::TFDMemTable &row);

// Reads the page settings of the first row ("PL", "BodyStart", "BottomMArge",
// "PaperSize") when the table has them, then builds the document's sections and objects
// from every row; afterwards every section is active. Every row is checked first: a
// number beyond the layout's bounds (LayoutNumberProblem, kMaxLayoutLines) refuses the
// rows whole, leaving the document as it was, and gives the reason with the row's
// section and line number; empty when loaded.
QString LoadDocumentRows(TDocument &doc, ksb::memtable::TFDMemTable &rows);
