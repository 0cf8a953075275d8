#pragma once

class TDMForm;

// Registers the journals browser "TKSB0000Form" (entry "Opstarten" with the document
// kind), the statement-file upload and the statement rules "TKSB9180Form" with the
// window registry; the windows use the data module dm (not owned).
void RegisterDocumentWindows(TDMForm *dm);

// Makes the icons of the document windows available (":/ksb/icons/...").
void initDocumentIcons();

// Queues the server's check of received statement files for the open fiscal year.
void ImportCheckCoda(TDMForm *dm);
