#pragma once

class TDMForm;

// Registers the reminder designer ("TKSB9300Form") and the level chooser ("TKSB9302Form",
// entry "Soort" with the level to preset) in the window registry.
void RegisterDesignerWindows(TDMForm *dm);
