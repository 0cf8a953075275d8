#pragma once

// The periodic VAT returns of a dossier as the return editor uses them:
// - the tables "KSBBTWAH" (returns), "KSBBTWAD" (grid amounts) and "KSBBTWAWV" (the
//   deduction ratio of a mixed taxable person) for the generic table reads;
// - B_BTWAD_Update (add, change or remove one grid), B_BTWA_UpdateDetails (flags, comment
//   and internal remark), B_BTWA_WG_IUD (the deduction ratio), D_DOSLOG_Read (one log row
//   per manual change) and B_BTWA_DetailsRooster (the bookings behind a grid, with an
//   amount filter and four sorts).
// Every write needs a user's level. Grids, flags and the ratio change only while the
// return is made (0) or checked (1); a grid change sets it back to made and is logged.
// An exported (2) or sent (3) return keeps everything but its internal remark. Grid 91
// (the December advance) exists only in a return of December or the fourth quarter.
// With demo data, dossier 1 (a mixed taxable person) gets two returns of this year, one
// made (June) and one checked (fourth quarter, with a ratio), with the bookings behind
// their grids.

#include <QSqlDatabase>
#include <QString>

#include <memory>

namespace ksb::memtable {
class TFDMemTable;
}

namespace ksb::standin {

class StandinServer;

// The bookings behind grid `rooster` from day `van` to day `tot` as the grid detail window
// lists them ("BTWA"): one row per document with what it brings to the grid. An amount
// of -999999 takes every amount, else those within the deviation; `sorted` 0 booking
// date, 1 reversed, 2 grid amount, 3 reversed.
std::unique_ptr<ksb::memtable::TFDMemTable> gridDetailRows(QSqlDatabase db, int dossier, const QString &rooster,
                                                            double van, double tot, double bedrag, double afwijking,
                                                            int sorted);

void installVatReturns(StandinServer &server);

} // namespace ksb::standin
