#pragma once

class TDMForm;

// Registers the openers of the windows that the shell and the session library provide
// (the report archive, the user preferences). The program's start calls it once, after
// the main data module exists (dm: not owned, alive until the end).
void RegisterShellWindows(TDMForm *dm);
