#pragma once

// Printing PDF documents without the desktop's programs: the page loop that the document
// viewer and the reminder list share, and the printing of a PDF file on a named printer
// without a dialog, which tests replace to see what would be printed.

#include <QString>

#include <functional>

class QPainter;
class QPdfDocument;
class QPrinter;

namespace ksb::session {

// Draws every page of the document on the printer, each scaled into the painter's page
// keeping its proportions, a new printer page per document page.
void PrintPdfPages(QPainter &painter, QPrinter &printer, QPdfDocument &pdf);

// Prints the PDF file on the printer of that name. Returns an empty text when the pages
// went to the printer, else the reason (the file cannot be read, no such printer).
using PdfFilePrinter = std::function<QString(const QString &file, const QString &printerName)>;
QString PrintPdfFile(const QString &file, const QString &printerName);
// Replaces PrintPdfFile's work (tests); null restores the real printing.
void setPdfFilePrinter(PdfFilePrinter printer);

} // namespace ksb::session
