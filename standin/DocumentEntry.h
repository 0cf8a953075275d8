#pragma once

// Entering purchase and sales documents in the stand-in: the booking lines with VAT of a
// document, the journal lines and VAT grids derived from them after every change, the
// header save with the relation's booking proposal, the completion of a proposal's
// amounts, exchange rates, and the findings of the document check for these kinds.

#include "Documents.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

class TDOCh;
class TResult;

namespace ksb::standin {

class StandinServer;

// What the check of one document found: texts for the user and check codes per weight.
// Critical findings keep a document from being booked.
struct CheckFindings {
    QStringList critical, errors, warnings;             // texts
    QStringList criticalCodes, errorCodes, warningCodes; // check codes, one per finding
    int crErr() const { return int(critical.size() + criticalCodes.size()); }
    int err() const { return int(errors.size() + errorCodes.size()); }
    int warn() const { return int(warnings.size() + warningCodes.size()); }
    // Counts into xCrErr/xErr/xWarn, codes into Par1/Par2/Par3 (one per line), texts
    // into ExtMss. The result keeps its success: the check ran.
    void putInto(TResult &r) const;
};

// The tables of the details the user gives a journal line, each keyed by the document and
// the line's number: quantities, analytic rows, Intrastat lines, fiche 281.50, listing code.
inline constexpr const char *kLineDetailTables[] = {"doc_d5", "doc_anl", "doc_d4", "doc_d6", "doc_icl"};

// Creates (or extends) the tables of booking lines, VAT grids, relation proposals and the
// VAT tables' entry columns.
void prepareEntryTables(QSqlDatabase db);

// The findings of a purchase or sales document, from its header and booking lines.
void entryFindings(QSqlDatabase db, int dossier, const DocKey &k, CheckFindings &f);

// The amount of a document not yet covered by its booking lines, signed so that a line
// pane proposing it (reversed for a credit note, debit when above 0) takes the
// document's own side: purchase invoice debit, purchase credit note credit, sales invoice
// credit, sales credit note debit. `sumBBasis` is the sum of the lines' signed bases
// (purchases debit - credit, sales credit - debit).
double uncoveredAmount(const QString &soortdoc, const QString &fc, double totaal, double btw, double sumBBasis);

// The ledger account a customer's ("K") or supplier's ("L") lines are booked on in a
// fiscal year: the centralisation account of the relation's row; empty when that row has
// none.
QString relationAccount(QSqlDatabase db, int dossier, int bjnr, const QString &kl, const QString &klnr);

// The settlement code of the item a purchase or sales document opens on its relation: its
// journal and number, or its journal, year and sequence number while it has no number or
// when another document of the relation holds that code.
QString entryItemCode(QSqlDatabase db, int dossier, const DocKey &k);

// Derives the journal lines and VAT grids of a purchase or sales document from its booking
// lines again; the caller holds the write transaction.
void deriveDocument(QSqlDatabase db, int dossier, const DocKey &k);

// Records a VAT grid of a purchase or sales document's journal line that the bookkeeper
// set to `bdoc` or removed (no value) by hand, so that deriving the document again (a
// later line change elsewhere, a provisional or definitive booking) keeps it while the
// line stays what it is now: its account, amount, and its booking line's base, VAT code,
// rate, proposal and deductible share. Once the line changes, its grids are derived anew.
void keepHandGrid(QSqlDatabase db, int dossier, const DocKey &k, int lynnr, int lynnr2, const QString &rooster,
                  std::optional<double> bdoc);

// The journal lines of a document as the list "KSBDOCD2" (one line number with
// lynnr > 0, one sub-line with lynnr2 >= 0 too): booking lines ("B"), the analytic rows
// beside them ("A"), or both (empty).
std::unique_ptr<ksb::memtable::TFDMemTable> journalLineRows(QSqlDatabase db, int dossier, const DocKey &k,
                                                            int lynnr = -1, int lynnr2 = -1,
                                                            const QString &soortlyn = QStringLiteral("B"));

// The VAT grids of a document as the list "KSBDOCD3": per journal line and grid, or one
// row per grid with `grouped`. Columns bjnr, soortdoc, dagb, volgnr, rooster, lynnr,
// lynnr2, bdoc, bbasis.
std::unique_ptr<ksb::memtable::TFDMemTable> documentGridRows(QSqlDatabase db, int dossier, const DocKey &k,
                                                             bool grouped);

// The header save of B_DOC_H_Update for a header the caller made: the checks of the
// year, status, relation, currency and number, then header, proposal lines (with `make`)
// and the derived journal lines and VAT grids in one write. Answers the call itself.
void storeHeader(Call &c, const TDOCh &header, bool make);

// The centralisation row a relation's total is booked on: a customer's one of rows 1-5, a
// supplier's one of rows 21-25, from the relation's centralisation position `cent`.
int relationCentralisationRow(bool supplier, int cent);

// Registers the entry handlers; installDocuments calls it.
void installDocumentEntry(StandinServer &server);

} // namespace ksb::standin
