#pragma once

class TDMForm;

// Registers the import files window ("TIMP1000Form", entry "StelIn" with the kind) in the
// window registry.
void RegisterImportsWindows(TDMForm *dm);
