#pragma once

class TDMForm;

// Registers the fixed-asset windows: the register "TAFSMainForm" with its entry
// "Opstarten" for the main menu, and the sale-price window "TAFS2210Form" for the sale
// dialog. Called once at program start.
void RegisterAssetsWindows(TDMForm *dm);
