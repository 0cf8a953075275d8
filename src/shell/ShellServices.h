#pragma once

// Services of the data module that the main window needs for the dossier start-up, its
// jobs and the user preferences. The data module installs them as it gains them; until
// then a call that is not installed is skipped (see each member), so the menu works with
// what exists.

#include <QString>
#include <QStringList>

#include "ReportFailure.h"

#include <exception>
#include <functional>

class QObject;
class QWidget;
class TRPars;
class TUserPar;
class TCRMVARS;


namespace ksb::shell {

struct SessionServices {
    // The dossier chooser: lists the user's dossiers (one is opened without asking and
    // made the default), shows the list modally otherwise; true when a dossier was opened
    // (DossierID set). Not installed: the shell's own small chooser.
    std::function<bool(QWidget *owner)> ChooseDossier;
    // Loads the opened dossier (resource strings, users, user and dossier parameters,
    // bookkeeping parameters, work date, job poller); false after it showed its message.
    // Not installed: skipped.
    std::function<bool()> OpenKSBDossier;
    // Number of the default fiscal year (parameter row 19 of "KSBpm1"); raises when it
    // cannot be read. Not installed: skipped (no fiscal year is opened).
    std::function<int()> DefaultBoekjaar;
    // Opens a fiscal year into the client state; raises with the reason. Not installed:
    // skipped.
    std::function<void(int nr)> OpenBoekjaar;
    // Empties the cached dossier tables and lists. Not installed: skipped.
    std::function<void()> ResetDatasetsAndLists;
    // Stops the job poller and waits (event loop running, bounded by the HTTP time-out)
    // until it no longer uses the session's data. Not installed: skipped.
    std::function<void()> StopJobPoller;
    // Submits a background job; the job id or -1 after telling the user. Not installed:
    // the job is not submitted and -1 is returned.
    std::function<int(TRPars *pars)> AddBGMethod2;
    // The user's parameter (app, number), owned by the cache, never null; and its store.
    // Not installed: the preferences read and write no user parameters.
    std::function<TUserPar *(const QString &app, int nr)> GetUserPar;
    std::function<void(TUserPar *par)> UpdateUserPar;
    // Submits the server check of received statement files. Not installed: skipped.
    std::function<void()> ImportCheckCoda;
    // Creates the CRM data module for the opened dossier, owned by `owner`; null when
    // there is none. Not installed: no CRM data module (the "Opvolging" page stays hidden).
    std::function<QObject *(QWidget *owner)> CreateCRM;
    // Of the CRM data module: the user's CRM view settings (owned by the module), the
    // names of its groups in list order, and the reload of both from the server.
    std::function<TCRMVARS *()> CRMVars;
    std::function<QStringList()> CRMGroepen;
    std::function<void()> LoadCRMParams;
};

SessionServices &sessionServices();

// Failure reporting lives in the session library, so module windows use it too.
using ksb::session::failureText;
using ksb::session::runReportingFailure;

} // namespace ksb::shell
