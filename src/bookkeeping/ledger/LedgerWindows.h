#pragma once

class TDMForm;

// Registers the ledger window with the main menu and installs the account lookup that
// the windows of every module use. Called once at program start.
void RegisterLedgerWindows(TDMForm *dm);
