#pragma once

class TDMForm;

// Registers the openers of the windows that the shell and the session library provide
// (the report archive, the user preferences) and installs the data module's dossier,
// fiscal-year, user-parameter and job services for the main window. The program's start
// calls it once, after the main data module exists (dm: not owned, alive until the end).
void RegisterShellWindows(TDMForm *dm);

// Only the data module's services (tests use it to run the whole dossier start).
void InstallSessionServices(TDMForm *dm);

// The CRM data module's services and the CRM parameter window (part of RegisterShellWindows).
void InstallCrmServices(TDMForm *dm);
