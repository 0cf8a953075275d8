#pragma once

class TDMForm;

// Registers the reminder list ("TKSB9340Form", entries "SetSQL" with the record number,
// "StelIn" with a customer number or with a document's four keys) and the reminder-run
// options ("TDOS1110Form", entry "SetDataset" with the relation list) in the window
// registry.
void RegisterRemindersWindows(TDMForm *dm);
