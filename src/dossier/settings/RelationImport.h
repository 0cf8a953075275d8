#pragma once

// Step 1 of the relation import: reads the customers or suppliers of a workbook sheet row
// by row (columns A to W) and checks them, giving one relation with its contact per
// accepted row and a log line per fault. A relation number (column A) is a whole number
// of at most six digits, once per sheet; a Belgian VAT number of a relation liable to VAT
// is written in its full form and must be valid. A faulty row is left out; after more
// than ten faults the check stops reading.

#include "DOS500Objects.h"
#include "Record.h"

#include <QString>

#include <functional>

namespace ksb::dossiersettings {

struct RelationSheetOptions {
    QString kind = QStringLiteral("K"); // "K" customers, "L" suppliers
    int startRow = 2;                   // the first row read, whatever it holds
    // How the sheet writes Belgian VAT numbers: 0 BEXXXX.XXX.XXX, 1 BEXXXXXXXXXX,
    // 2 XXXX.XXX.XXX, 3 XXXXXXXXXX.
    int vatFormat = 0;
};

struct RelationSheetResult {
    int errors = 0;
    int rowsRead = 0;
};

// The text of a cell (row from 1, column letters); empty for an empty cell.
using SheetCell = std::function<QString(int row, const QString &column)>;

// Empties both lists, then fills them (position i of one belongs to position i of the
// other) with the accepted rows; every log line goes to `log`.
RelationSheetResult CheckRelationsSheet(const SheetCell &cell, const RelationSheetOptions &options,
                                        ksb::datasnap::TObjectList<TADR> &adrs,
                                        ksb::datasnap::TObjectList<TADRContact> &contacts,
                                        const std::function<void(const QString &)> &log);

// A Belgian VAT number as the sheet's format writes it, in the form BE0123.456.789.
QString FullBelgianVatNumber(const QString &number, int vatFormat);

} // namespace ksb::dossiersettings
