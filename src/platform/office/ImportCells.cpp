/*
 * Turns the text of a workbook cell into a number or a date, and opens the workbook of an import.
 * Both conversions trim the text and try one form after another; the first that fits wins. Since 0
 * is returned for an empty cell as well as for unreadable text, only the converted flag tells
 * these apart.
 */
#include "ImportCells.h"

#include "Convert.h"
#include "XlsxReader.h"

#include <QDate>

namespace ksb::office {

double cellNumber(const QString &text, bool *converted)
{
    const QString t = text.trimmed();
    if (converted)
        *converted = true;
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (ok)
        return v;
    double local = 0;
    if (ksb::rtl::TryStrToFloat(t, local))
        return local;
    if (converted)
        *converted = false;
    return 0;
}

TDateTime cellDate(const QString &text, bool *converted)
{
    const QString t = text.trimmed();
    if (converted)
        *converted = true;
    if (t.isEmpty())
        return 0;
    TDateTime d = 0;
    if (ksb::rtl::TryStrToDate(t, d))
        return d;
    // The older binary workbooks give a date cell as "yyyy-mm-dd".
    const QDate iso = QDate::fromString(t, Qt::ISODate);
    if (iso.isValid())
        return ksb::rtl::dateToDateTime(iso);
    bool ok = false;
    // Any time of day is cut off: a serial of 45292.75 gives 45292. Text such as "nan" fails the
    // range test and is refused.
    const double serial = t.toDouble(&ok);
    // Whole day numbers from 1/1/1900 to 31/12/9999 only.
    if (ok && serial >= 2 && serial < 2958466)
        return double(qint64(serial));
    if (converted)
        *converted = false;
    return 0;
}

std::unique_ptr<ksb::office::XlsxReader> openImportWorkbook(const QString &path,
                                                            const std::function<void(const QString &)> &report)
{
    // The callback must hold a function, because calling an empty std::function throws, and this
    // first call is outside the try block.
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
