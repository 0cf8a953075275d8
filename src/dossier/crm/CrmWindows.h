#pragma once

// Installs the CRM parameter window ("TDOS9080Form", entry "StelIn" with kind, group
// code and title), the follow-up window ("TDOS3000Form": "Opstarten", "SelectKlant"), the
// project window ("TDOS3100Form": "OpenProj"), the agenda overview ("TDOS3010Form") and
// the relations window's follow-up tab, each of the current data module, and answers the CRM services the main window installs for itself: the
// data module made at every dossier opening, its view settings, its group names and the
// reload of its parameters.

#include <QStringList>

#include <functional>

class QObject;
class QWidget;
class TCRMVARS;
class TDMForm;

struct CrmServices {
    // A new data module owned by `owner`, its parameters loaded.
    std::function<QObject *(QWidget *owner)> CreateCRM;
    // Of the current data module (none: null, empty, nothing).
    std::function<TCRMVARS *()> CRMVars;
    std::function<QStringList()> CRMGroepen;
    std::function<void()> LoadCRMParams;
};

// `current` gives the main window's data module of the open dossier.
CrmServices RegisterCrmWindows(TDMForm *dm, std::function<QObject *()> current);
