/*
 * Prints a PDF by loading it, finding the printer by name and drawing the pages with a painter,
 * where the first step that fails gives the text to return. An installed replacement takes over
 * before any of this.
 */
#include "PdfPrinting.h"

#include "PdfPageView.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace ksb::session {

namespace {
PdfFilePrinter &replacement()
{
    // Made on first use and shared by PrintPdfFile and setPdfFilePrinter; it starts empty, which
    // selects the real printing.
    static PdfFilePrinter printer;
    return printer;
}
} // namespace

QString PrintPdfFile(const QString &file, const QString &printerName)
{
    if (replacement())
        return replacement()(file, printerName);
    TPdfDocument pdf;
    const TPdfDocument::Error error = pdf.load(file);
    // Tested before the general failure, so the user reads about the missing module instead of an
    // unreadable file.
    if (error == TPdfDocument::Error::ModuleMissing)
        return pdf.ModuleError();
    if (error != TPdfDocument::Error::None || pdf.pageCount() == 0)
        return QStringLiteral("Het bestand %1 kan niet gelezen worden.").arg(file);
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    if (info.isNull())
        return QStringLiteral("Printer %1 bestaat niet.").arg(printerName);
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(file);
    QPainter painter;
    if (!painter.begin(&printer))
        return QStringLiteral("Printer %1 kan niet gebruikt worden.").arg(printerName);
    PrintPdfPages(pdf, printer, painter);
    painter.end();
    return QString();
}

void setPdfFilePrinter(PdfFilePrinter printer)
{
    replacement() = std::move(printer);
}

} // namespace ksb::session
