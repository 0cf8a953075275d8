#pragma once

class TDMForm;

// Registers the windows of analytic accounting in the window registry: the plans
// ("TANL1000Form"), the selection of the analytic reports ("TANL2000Form", read by the
// main window after OK) and the IBAN/BIC check dialog ("TKSB9342Form", entry
// "StartCheckIBAN" with the IBAN and the BIC).
void RegisterAnalyticsWindows(TDMForm *dm);
