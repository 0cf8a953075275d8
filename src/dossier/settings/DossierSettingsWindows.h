#pragma once

// Installs the openers of the dossier settings windows for the main menu and the module
// windows: the currencies "TDOS9020Form", the Intrastat goods codes "TDOS9030Form", the
// work date "TDOS9034Form", the data transfer "TDOS9040Form", the dossier images
// "TDOS9050Form" and the data exports "TDOS9110Form".

class TDMForm;

void RegisterDossierSettingsWindows(TDMForm *dm);
