#pragma once

// The details of one journal line of a purchase or sales document that the entry window
// edits beside its booking lines: VAT grids added, changed or deleted by hand, quantities
// per unit of the line's account, the intra-community listing code and amount of a sales
// line, the amounts for the annual client listing, the actual-use choice of a purchase of
// a mixed taxable person and a change of a line's account. Every write needs the session
// user's level 2, a document of the open dossier and a fiscal year that is open.

#include <QSqlDatabase>

class TDOCInfo;

namespace ksb::datasnap {
class TFDJSONDataSets;
}

namespace ksb::standin {

class StandinServer;

// The line detail lists `info` asks for: "KSBDOCD5" (one row per unit of the line's
// account with its number).
void addLineDetailParts(QSqlDatabase db, int dossier, const TDOCInfo &info, ksb::datasnap::TFDJSONDataSets &sets);

// Registers the line detail handlers.
void installDocumentLineDetails(StandinServer &server);

} // namespace ksb::standin
