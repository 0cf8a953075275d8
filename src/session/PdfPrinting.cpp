#include "PdfPrinting.h"

#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>
#include <QPrinterInfo>

namespace ksb::session {

namespace {
PdfFilePrinter &replacement()
{
    static PdfFilePrinter printer;
    return printer;
}
} // namespace

void PrintPdfPages(QPainter &painter, QPrinter &printer, QPdfDocument &pdf)
{
    const QRect page = painter.viewport();
    for (int i = 0; i < pdf.pageCount(); ++i) {
        if (i > 0)
            printer.newPage();
        const QSize size = pdf.pagePointSize(i).scaled(page.size(), Qt::KeepAspectRatio).toSize();
        painter.drawImage(QRect(page.topLeft(), size), pdf.render(i, size));
    }
}

QString PrintPdfFile(const QString &file, const QString &printerName)
{
    if (replacement())
        return replacement()(file, printerName);
    QPdfDocument pdf;
    if (pdf.load(file) != QPdfDocument::Error::None || pdf.pageCount() == 0)
        return QStringLiteral("Het bestand %1 kan niet gelezen worden.").arg(file);
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    if (info.isNull())
        return QStringLiteral("Printer %1 bestaat niet.").arg(printerName);
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(file);
    QPainter painter;
    if (!painter.begin(&printer))
        return QStringLiteral("Printer %1 kan niet gebruikt worden.").arg(printerName);
    PrintPdfPages(painter, printer, pdf);
    painter.end();
    return QString();
}

void setPdfFilePrinter(PdfFilePrinter printer)
{
    replacement() = std::move(printer);
}

} // namespace ksb::session
