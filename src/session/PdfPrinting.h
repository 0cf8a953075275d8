#pragma once

// Printing a PDF file on a named printer without a dialog and without the desktop's
// programs (the pages drawn by PrintPdfPages of the PDF page view), which tests replace to
// see what would be printed.

#include <QString>

#include <functional>

namespace ksb::session {

// Prints the PDF file on the printer of that name. Returns an empty text when the pages
// went to the printer, else the reason (the file cannot be read, no such printer).
using PdfFilePrinter = std::function<QString(const QString &file, const QString &printerName)>;
QString PrintPdfFile(const QString &file, const QString &printerName);
// Replaces PrintPdfFile's work (tests); null restores the real printing.
void setPdfFilePrinter(PdfFilePrinter printer);

} // namespace ksb::session
