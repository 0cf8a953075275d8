#pragma once

// Installs the relations window: its opener for the main menu (entry "OpstartParams"),
// the relation pickers of the session library (an instance the caller owns, and the main
// window's shared one) and the relation lookup of the report mail dialog.

class TDMForm;

void RegisterRelationsWindows(TDMForm *dm);
