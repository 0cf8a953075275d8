#pragma once

// The stand-in's CRM follow-up of a dossier:
// - the CRM types ("DOSCRMTYPES": project groups, their task types, the results of a task
//   type and the project statuses) and the follow-up groups ("DOSCRMOPVGR": one row per
//   group with the user "XXX", one per member), read through the generic table read;
// - the commercial document kinds and journals of the customer ("COM001DOCS",
//   "COM001DGB"), from which billable types choose;
// - projects, activities, the commercial documents linked to a project and the recorded
//   activity mails; the user's CRM view settings per dossier.
// Rules: writes need a user's level, type and group writes an administrator's; a project
// or activity belongs to a relation of the open dossier, an activity to a project of that
// relation; a follow-up is a user of the customer or a follow-up group; a finished
// activity is not changed; finishing records the session user as processor; an activity
// with project 0 and a project name creates that project; an activity moves only to an
// unclosed project of its relation; a type's parent must exist and a type in use is not
// deleted. D_CRM_EmailTask checks every address and records the mail; nothing is sent.

#include <QSqlDatabase>
#include <QString>

class TCRMActiviteit;
class TCRMProj;
class TCRMComLink;

namespace ksb::standin {

class Call;
class StandinServer;

// The write routines that the handlers and the demo data share. Each throws
// std::runtime_error when the store fails; the checks of a call are the handler's.
namespace crm {
// Stores a new project with `login` as creator; returns its id.
int newProject(QSqlDatabase db, int dossierId, const QString &login, const TCRMProj &p);
// Links a commercial document to a project.
void linkDocument(QSqlDatabase db, int dossierId, int projId, const TCRMComLink &link);
// Stores a new activity with `login` as creator (with project 0 first the project named
// by ProjOms); returns its id and sets ProjID to the project it went to.
int newActivity(QSqlDatabase db, int dossierId, const QString &login, TCRMActiviteit &t);
// Finishes an open activity: state 1 or 2, result, comment, end and billing flag; the
// processor is `login`.
void finishActivity(QSqlDatabase db, int dossierId, const QString &login, int actId, int verwerkt,
                    const QString &resultaat, const QString &comm, double einddatum, bool factureerbaar);
// Finishes a project (state 1 or 2, status, end, comment) and with `alles` its open activities.
void finishProject(QSqlDatabase db, int dossierId, const QString &login, const TCRMProj &p, bool alles);
} // namespace crm

// The SelectProj read behind its customer-user check: the projects of a relation (empty
// kind: all relations) in a group (-1 all) followed up by a user (empty: all), whose
// description matches the LIKE pattern, by processing state (0 open, 1 open or finished
// negatively, 2 finished, 3 closed, 5 or -1 all), sorted 0 by start date (newest first),
// 1 by description, 2 by relation and description.
void selectCrmProjects(Call &c);

// The agenda read behind the same check: the activities of a user or follow-up group (with
// the groups the user belongs to; empty: everybody) starting from day pVan up to and with
// day pTot, where a value below 1000 counts days from today (the agenda sends -1 and 25) and
// any other is a date; narrowed by relation, project group (-1 all), LIKE pattern on the
// description and state (1 open, 2 finished, any other all), in the user's activity
// order.
void selectCrmAgenda(Call &c);

// The demo's CRM rows in a new data file (tables created when missing).
void seedCrmDemo(QSqlDatabase db);

// Creates the tables when missing and adds the handlers.
void installCrm(StandinServer &server);

} // namespace ksb::standin
