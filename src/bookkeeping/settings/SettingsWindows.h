#pragma once

// The windows of the bookkeeping settings, registered with the session's window registry
// at program start: the parameters, the centralisation accounts, the payment methods, the
// fiche 281.50 model, the OSS parameters and the payment-file parameters.

class TDMForm;

void RegisterSettingsWindows(TDMForm *dm);
