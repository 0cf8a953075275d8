#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <vector>

// The annual client listing and the intra-community listing of a dossier:
// - client listing (tables btwlh, btwld): the lines (B_BTWLD_Select with four sorts and
//   the hand-changed lines first on request), add, change and remove a line (each marks
//   it "MANMOD" "J"), the lines that share a VAT number and their merge, the header
//   (turnover of a small business, farmer and nil flags, comment, remarks), the status
//   with the written file, the pre-check of unfinished documents of the year and the
//   turnover and VAT of one relation in a year (B_GetOmzetBtw_Adres, from btwl_omzet);
// - IC listing (tables iclh, icld): the lines (four sorts, a bound LIKE on the name or
//   the document), add, change, remove, the comment and the status, the pre-check of
//   unfinished documents of a period, the check of the VAT numbers (counters and an XML
//   dataset stream of the wrong lines), the correction of one number or of every line
//   with a number, and D_ADR_UpdateBTWNr for the customer's relation record.
// Every write needs a user's level. Lines change only while the listing's status is
// below 2; the header (comment, remarks, flags, status) at any status.
// With demo data, dossier 1 gets last year's customer listing (a duplicate number, one
// without points, one failing its check number) and last quarter's IC listing (French,
// Dutch and German customers, a correction line and one wrong number).

namespace ksb::standin {

class StandinServer;

void installVatListings(StandinServer &server);

// For the tests of the listings' windows: in place of the demo's listings made from its
// bookings, last year's client listing of seven lines (a number twice, one without points,
// one failing its check number) and last quarter's IC listing (number 1) of six lines (two
// codes of one customer, a correction of an earlier period, a number too short), lines
// as the windows must handle them.
void addListingExamples(QSqlDatabase db);

// The lines of the client listing of year `jaar` for `kl` as B_BTWLD_Select lists them:
// sorted 0 number, 1 name, 2 amount descending, 3 amount ascending, the hand-changed lines
// first with `changedFirst`. Columns jaar, kl, klnr, naam, btwnr, omzet, btw, manmod.
QSqlQuery clientListingLines(QSqlDatabase db, int dossier, int jaar, const QString &kl, int sort, bool changedFirst);

// The lines of IC listing `volgnr` as B_ICLD_Select lists them: sorted 0 amount descending,
// 1 ascending, 2 name, 3 country and number; `pattern` a LIKE over the document (select 0)
// or the name (1), empty for all. Columns volgnr, nr, klnr, naam1, btwnr, iccode, bedrag,
// jaar, kw, manmod, bjnr, soortdoc, dagb, volgnrdoc.
QSqlQuery icListingLines(QSqlDatabase db, int dossier, int volgnr, int sort, int select, const QString &pattern);

class Call;
// Answers a pre-check of the year in the call's first argument: the dossier's documents
// of that calendar year not yet booked definitively, per kind (a TBTWResult).
void checkUnfinishedOfYear(Call &c);
// After the check of a VAT document: a made document (status 0) that passed is approved
// (status 1) when the caller may change the dossier; a viewer's check only answers. The
// document is the row of `table` (a fixed name) in the session's dossier that `where`
// (fixed columns with "?" marks) finds with `key`.
void approveWhenPassed(Call &c, bool passed, const char *table, const char *where, const QVariantList &key);

// What the year's booked documents of the dossier came to per relation of kind `kl`
// ("K" customers: sales, "L" suppliers: purchases), from their VAT grids: the turnover
// (customers 00-03 and 45, suppliers 81-83, credit notes 49 and 85 subtracted) and the
// VAT (54, less 64; 59, less 63), or what was set by hand on a document for the listing.
// With `definitive` only the definitively booked ones;
// `klnr` names one relation, else all of them.
struct BookedTurnover {
    QString klnr, naam, btwnr;
    double omzet = 0, btw = 0;
};
std::vector<BookedTurnover> bookedTurnover(QSqlDatabase db, int dossier, const QString &kl, int jaar, bool definitive,
                                           const QString &klnr = QString());

// The ten digits of a Belgian VAT number (BE0123.456.749, BE0123456749 and 0123456749
// are one number), so that numbers can be compared.
QString beVatDigits(const QString &btwnr);

// The dossier's own VAT number, as its parameters hold it.
QString declarantVatNumber(QSqlDatabase db, int dossier);

} // namespace ksb::standin
