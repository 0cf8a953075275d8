#pragma once

// The reports of the VAT family that the VAT windows queue, each through the read of the
// window that shows the same rows:
// - 3000 the summary of the VAT return over the chosen periods (up to 13), a column per
//   period: the grids of the return of that period as the return window reads them, or
//   for a period without a return what its booked documents total per grid;
// - 3001 the turnover check: per period the turnover on the chosen accounts ("70%+72%")
//   against the turnover grids;
// - 3002 to 3004 the comparisons of turnover and VAT: (1) the VAT of grids 01-03 at their
//   rates against grid 54, (2) the VAT due by the grids against the VAT-due accounts,
//   (3) the deductible VAT by the grids against the deductible-VAT accounts; a difference
//   above the allowed VAT difference of a return is marked;
// - 3021 the bookings behind one grid, as the grid detail window lists them;
// - 3040 the final settlement of a period, as the settlement window shows and computes it;
// - 9000 the detail of a payment file: its orders and their payments.

#include "ReportWriter.h"

#include <QMap>
#include <QSet>
#include <QSqlDatabase>
#include <QString>

#include <vector>

class TRPars;

namespace ksb::standin {

// A period of a VAT document as it is named: months 1-12 ("06/2026"), quarters 31-34
// ("4e Kwartaal 2026"), else the year.
QString vatPeriodText(int jaar, int kw);

// The grids of the periodic VAT return in the order of the form, part by part.
struct VatGrid {
    const char *code, *text;
};
struct VatGridPart {
    const char *title;
    std::vector<VatGrid> grids;
    const char *total; // the part's total, when it has one
};
const std::vector<VatGridPart> &vatGridParts();
// The grids of the VAT due and of the deductible VAT, whose difference is grid 71 or 72.
const QStringList &vatDueGrids();
const QStringList &vatDeductibleGrids();

// The grids of return `volgnr` as the return window reads them (the table read of
// "KSBBTWAD"), summed per grid, and the grids changed by hand. Throws ReportFailure when
// they cannot be read.
struct ReturnGrids {
    QMap<QString, double> amounts;
    QSet<QString> byHand;
};
ReturnGrids returnGrids(QSqlDatabase db, int dossier, int volgnr);

QByteArray vatSummaryReport(QSqlDatabase db, int dossier, const TRPars &pars, ReportHeader header);
QByteArray turnoverCheckReport(QSqlDatabase db, int dossier, const TRPars &pars, ReportHeader header);
QByteArray vatComparisonReport(QSqlDatabase db, int dossier, const TRPars &pars, ReportHeader header);
QByteArray gridDetailReport(QSqlDatabase db, int dossier, const TRPars &pars, ReportHeader header);
QByteArray settlementPrint(QSqlDatabase db, int dossier, const TRPars &pars, ReportHeader header);
QByteArray paymentFileReport(QSqlDatabase db, int dossier, const TRPars &pars, ReportHeader header);

} // namespace ksb::standin
