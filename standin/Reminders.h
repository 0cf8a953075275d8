#pragma once

// Reminders to customers: the reminder run, the list, its changes and the rendered letters.
// A reminder (KSBRAPPELS: a running rappelnr per dossier, the customer klnr and the
// customer's reminder number rapnr) holds its level (0 first, 1 second, 2 third, 3 and
// more "4+"), its print and mail flags, its status bits (1 printed, 2 mailed) with their
// time stamps, when it was made and up to which date payments were processed; its
// documents (ksbrappeldoc) are the customer's open lines with their interest and costs.
// - Job 9300 (TRappelPar, users): for the customers of the selection that accept reminders,
//   their open lines as the open-items consultation finds them, by the run's options; the
//   costs of the reminder's level from KSBRAPPM (ReminderCosts.h), shared out over its
//   overdue documents; credits carry no days overdue. A customer's
//   unprocessed reminder is replaced; with RappelsVerwijderen those of the selection's
//   other customers go too.
// - B_Rappels_Select / _SelectDOC / _Openen: the list (pSel a pattern on the number or
//   the name, bound), the reminders holding one document, and one reminder's documents.
// - B_Rappels_SetRapMethod / _SetRapMethodAll / _Reset / _Verwijderen (users): flags and
//   level, a flag of every unprocessed reminder, the status, removal.
// - Job 9320 (TRappelPrintEmail): the reminder's mail subject (Par1), HTML body (Par2) and
//   letter (ReminderLetters.h) as a base64 PDF (Par3); mode 1 stamps it printed, mode 2
//   mailed.
// - Job 9340 (TRappelAanpassenPars): the flags and level of one reminder.
// - Job 9341 (TRappelsAfdrukkenPars): every reminder to print (or mail) not yet printed
//   (mailed) rendered into one report of the archive, and stamped.
// With demo data, reminders of three customers at levels 0 to 2 are made by the run.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

namespace ksb::standin {

class StandinServer;

void installReminders(StandinServer &server);

// The documents of one reminder as B_Rappels_Openen lists them (its columns in its order),
// sorted by one of its sort codes.
QSqlQuery reminderDocumentRows(QSqlDatabase db, int dossierId, const QString &klnr, int rapnr, int sort);

} // namespace ksb::standin
