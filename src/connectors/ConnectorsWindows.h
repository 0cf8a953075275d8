#pragma once

class TDMForm;

// The openers of the Billit windows ("TKSB9001Form" ventilation codes, "TKSB9002Form"
// relation synchronisation), and the Billit login slot of the parameters window.
void RegisterConnectorsWindows(TDMForm *dm);
