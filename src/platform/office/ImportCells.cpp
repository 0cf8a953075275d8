#include "ImportCells.h"

#include "Convert.h"
#include "XlsxReader.h"

namespace ksb::office {

double cellNumber(const QString &text)
{
    const QString t = text.trimmed();
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (ok)
        return v;
    double local = 0;
    return ksb::rtl::TryStrToFloat(t, local) ? local : 0;
}

TDateTime cellDate(const QString &text)
{
    const QString t = text.trimmed();
    TDateTime d = 0;
    if (ksb::rtl::TryStrToDate(t, d))
        return d;
    bool ok = false;
    const double serial = t.toDouble(&ok);
    // Whole day numbers from 1/1/1900 to 31/12/9999 only.
    return ok && serial >= 2 && serial < 2958466 ? double(qint64(serial)) : 0;
}

std::unique_ptr<ksb::office::XlsxReader> openImportWorkbook(const QString &path,
                                                            const std::function<void(const QString &)> &report)
{
    report(QStringLiteral("Openen Excel-bestand"));
    try {
        auto book = std::make_unique<ksb::office::XlsxReader>(path.trimmed());
        report(QStringLiteral("Excel-bestand succesvol geopend..."));
        return book;
    } catch (const std::exception &e) {
        report(QStringLiteral("FOUT : bij Openen Microsoft Excel 97/2000"));
        report(QString::fromUtf8(e.what()));
        report(QStringLiteral("Controle onderbroken !!!"));
        return nullptr;
    }
}

} // namespace ksb::office
