#pragma once

// The account consultations of customers and suppliers in the window registry, by class
// name, for the relations window that opens them:
// - "TKSB2100Form" (history) and "TKSB2111Form" (open items): created once with the
//   relations window as owner; entry "StelIn" / "StelIn2" with the relation list (a
//   TFDMemTable* carried as a quintptr) and whether documents may be opened;
// - "TKSB2112Form" (ageing) and "TKSB2110Form" (turnover): entry "SetPar" with the
//   relation selection (a TADRSel* carried as a quintptr) and the window's further
//   arguments;
// - "TKSB2610Form" (the dashboard), shown modally by the menu;
// and it installs the customer/supplier print dialogs in the session's slot.

class TDMForm;

void RegisterAccountWindows(TDMForm *dm);
