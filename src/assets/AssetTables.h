#pragma once

// The working tables of the new-purchases and sale-price windows: the candidates as the
// processing stream carries them, their lines' document keys, and the merge's keys.

#include "MemTable.h"

class QTableView;

namespace ksb::assets {

void defineCandidateTable(ksb::memtable::TFDMemTable &t);
// The document rows of the candidates (with the supplier's name and town when `withName`).
void defineDocumentTable(ksb::memtable::TFDMemTable &t, bool withName);
// A document row from a waiting line of the server's list.
void addDocumentRow(ksb::memtable::TFDMemTable &docs, const ksb::memtable::TFDMemTable &line, const QString &code, int volgnr,
                    bool withName);
// The keys of the selected rows' lines for the merge; null with fewer than two rows.
std::unique_ptr<ksb::memtable::TFDMemTable> mergeKeys(QTableView *grid, ksb::memtable::TFDMemTable &candidates,
                                                      ksb::memtable::TFDMemTable &docs);

} // namespace ksb::assets
