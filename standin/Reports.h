#pragma once

// The reports the stand-in makes for the report jobs (soort 0) the client queues: one
// table maps each report number to the function that selects its rows, through the same
// reads as the window that queued it, and lays them out with the report writer. A report
// number the table does not hold fails with "Rapport n is niet beschikbaar"; a report that
// cannot be made fails with its reason; neither leaves a file in the archive.

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

class TRPars;

namespace ksb::standin {

// The report of a job as the runner makes it, from the table; throws ReportFailure with
// the job's failure text.
QByteArray makeReport(QSqlDatabase db, int dossierId, const QString &user, const TRPars &pars);

} // namespace ksb::standin
