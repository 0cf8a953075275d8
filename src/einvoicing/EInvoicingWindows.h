#pragma once

// The windows of received e-invoices, registered with the session's window registry at
// program start: the UBL processing parameters, the PEPPOL Directory lookup and the
// PEPPOL documents.

class TDMForm;

void RegisterEInvoicingWindows(TDMForm *dm);
