#pragma once

// The windows of received e-invoices, registered with the session's window registry at
// program start: the UBL processing parameters and the PEPPOL Directory lookup.

class TDMForm;

void RegisterEInvoicingWindows(TDMForm *dm);
