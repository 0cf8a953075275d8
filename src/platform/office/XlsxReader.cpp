/*
 * Picks the reader for a workbook by the file's first bytes, not its extension, and answers cell
 * requests through it. The constructor throws on each refusal, so cell() uses d without a check.
 * Addresses count rows from 1 and are turned into indexes from 0 here.
 */
#include "XlsxReader.h"

#include "WorkbookFiles.h"

#include <QFile>
#include <QFileInfo>

namespace ksb::office {

XlsxReader::XlsxReader(const QString &path)
{
    QFile f(path);
    if (!f.exists())
        throw WorkbookError(QStringLiteral("Bestand %1 niet gevonden").arg(path));
    if (!f.open(QIODevice::ReadOnly))
        throw WorkbookError(QStringLiteral("Bestand %1 kan niet gelezen worden: %2").arg(path, f.errorString()));
    // A file far beyond any bookkeeping workbook is not read (its reader holds it whole).
    constexpr qint64 kMaxFileBytes = 256ll << 20;
    if (f.size() > kMaxFileBytes)
        throw WorkbookError(QStringLiteral("%1 is te groot om in te lezen: het bestand is groter dan %2 MB")
                                .arg(QFileInfo(path).fileName())
                                .arg(kMaxFileBytes >> 20));
    // An empty file gives no bytes here, matches neither signature and is refused as damaged.
    const QByteArray magic = f.read(8);
    f.close();
    // Open XML workbooks are zip archives; binary workbooks are compound documents.
    if (magic.startsWith("PK\x03\x04"))
        d = workbookFiles().openXlsx(path);
    else if (magic == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
        d = workbookFiles().openXls(path);
    else
        throw WorkbookError(damagedWorkbook(path));
}

XlsxReader::~XlsxReader() = default;

int XlsxReader::columnIndex(const QString &letters)
{
    const QString t = letters.trimmed().toUpper();
    if (t.isEmpty() || t.size() > 3)
        return -1;
    int n = 0;
    for (QChar c : t) {
        if (c < u'A' || c > u'Z')
            return -1;
        // Base 26 with A as 1, not 0: "AB" gives 1, then 1 * 26 + 2 = 28, returned as 27.
        n = n * 26 + (c.unicode() - u'A' + 1);
    }
    return n - 1;
}

QString XlsxReader::cell(int row, const QString &column) const
{
    const int col = columnIndex(column);
    // Also catches the -1 that columnIndex() gives for bad letters.
    if (row < 1 || col < 0)
        return QString();
    return d->cell(row - 1, col);
}

} // namespace ksb::office
