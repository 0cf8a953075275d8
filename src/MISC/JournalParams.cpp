/*
 * Splits a journal's parameter text into lines and picks settings out of them. JournalParamFlag
 * builds on JournalParamValue, where the first matching line wins; JournalParamSorted walks the
 * lines itself, and there the last one wins. Nothing read is kept between calls, so the text is
 * split again each time.
 */
#include "JournalParams.h"

#include <QRegularExpression>

namespace {

QStringList linesOf(const QString &params)
{
    // "\r\n" stands first so that a Windows line end counts as one break and adds no empty line.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    return params.split(breaks);
}

} // namespace

QStringList JournalParamTemplates(const QString &soortDoc)
{
    const QString kind = soortDoc.trimmed().toUpper();
    if (kind == QLatin1String("F"))
        return {QStringLiteral("CODA_UseElectronicID"), QStringLiteral("CODA_Allowduplicates")};
    if (kind != QLatin1String("A") && kind != QLatin1String("V"))
        return {};
    QStringList lines = {QStringLiteral("UPLOAD_FOLDER:"),
                         QStringLiteral("UPLOAD_MOVEFILESAFTERUPLOAD:TRUE/FALSE"),
                         QStringLiteral("UPLOAD_MOVEFOLDER:"),
                         QStringLiteral("UPLOAD_DELETEFILESAFTERUPLOAD:TRUE/FALSE"),
                         QStringLiteral("SORTED=x"),
                         QStringLiteral("LOCKED:TRUE/FALSE"),
                         QStringLiteral("ACCEPT:TRUE/FALSE")};
    if (kind == QLatin1String("V"))
        lines << QStringLiteral("IMPORTBASE64=TRUE");
    return lines;
}

std::optional<QString> JournalParamValue(const QString &params, const QString &key)
{
    // An empty key would be found at position 0 and return the whole first line.
    if (key.isEmpty())
        return std::nullopt;
    for (const QString &line : linesOf(params)) {
        const int at = line.indexOf(key, 0, Qt::CaseInsensitive);
        if (at >= 0)
            return line.mid(at + key.size()).trimmed();
    }
    return std::nullopt;
}

std::optional<bool> JournalParamFlag(const QString &params, const QString &key)
{
    const auto value = JournalParamValue(params, key);
    if (!value)
        return std::nullopt;
    if (value->compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
        return true;
    if (value->compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
        return false;
    // An unedited template line such as "LOCKED:TRUE/FALSE" ends here, as does a key passed
    // without its ":", which leaves ":TRUE" as the value.
    return std::nullopt;
}

std::optional<int> JournalParamSorted(const QString &params)
{
    std::optional<int> sorted;
    for (const QString &line : linesOf(params)) {
        if (line.left(7).compare(QLatin1String("SORTED="), Qt::CaseInsensitive) != 0)
            continue;
        bool ok = false;
        const int v = line.mid(7).trimmed().toInt(&ok);
        // The template's "SORTED=x" gives 0, even when an earlier line held a number.
        sorted = ok ? v : 0;
    }
    return sorted;
}
