#pragma once

// Installs the relations window: its opener for the main menu (entry "OpstartParams"),
// the openers of its definition windows (booking proposals "TDOS1053Form" and their lines
// "TDOS1054Form", both with entry "OpenBvrst"; label sheets "TDOS9090Form" and extended
// selections "TDOS9100Form"), the relation pickers of the session library (an instance
// the caller owns, and the main window's shared one) and the relation lookup of the
// report mail dialog.

class TDMForm;

void RegisterRelationsWindows(TDMForm *dm);
