#pragma once

class TDMForm;

// Registers the windows of analytic accounting and the IBAN/BIC check dialog
// ("TKSB9342Form", entry "StartCheckIBAN" with the IBAN and the BIC) in the window registry.
void RegisterAnalyticsWindows(TDMForm *dm);
