/*
 * Turns reminder codes into display texts, picks the moment a reminder was handled, chooses a free
 * name for its PDF and loads the direct-printing settings. The functions share no state, and only
 * the last two touch the disk.
 */
#include "ReminderFiles.h"

#include "Format.h"
#include "MiscFunctions.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>

namespace ksb::reminders {

QString StatusText(int status)
{
    switch (status) {
    case 0: return QStringLiteral("Berekend");
    case 1: return QStringLiteral("Afgedrukt");
    case 2: return QStringLiteral("Verzonden via mail");
    case 3: return QStringLiteral("Afgedrukt & Verzonden via mail");
    default: return QString();
    }
}

QString LevelText(int level)
{
    switch (level) {
    case 0: return QStringLiteral("Eerste Rappel");
    case 1: return QStringLiteral("2de Rappel");
    case 2: return QStringLiteral("3de Rappel");
    default: return QStringLiteral("4+ Rappels");
    }
}

QString MethodText(int method)
{
    switch (method) {
    case 1: return QStringLiteral("Afdrukken");
    case 2: return QStringLiteral("Verzenden via mail");
    case 3: return QStringLiteral("Afdrukken & Verzenden via mail");
    default: return QString();
    }
}

TDateTime VerwerktOp(int status, TDateTime aangemaakt, TDateTime printTs, TDateTime mailedTs)
{
    switch (status) {
    case 0: return aangemaakt;
    case 1: return printTs;
    case 2: return mailedTs;
    // Status 3 and unknown codes both end here; printed at 10:00 and mailed at 11:00 gives 11:00.
    default: return mailedTs > printTs ? mailedTs : printTs;
    }
}

QString ReminderPdfPath(const QString &folder, TDateTime betalingenTot, const QString &naam1)
{
    const QString base = QStringLiteral("Rappel ") + ksb::rtl::FormatDateTime(QStringLiteral("dd-mm-yy"), betalingenTot)
                         + u' ' + NormalizeName(naam1.trimmed(), QStringLiteral("_"));
    QString path = JoinPath(QString(), folder, base + QStringLiteral(".pdf"));
    QFile::remove(path); // a file held open by a viewer stays; the next name is taken then
    // Numbered files are tested but not removed: with the plain name and "(1)" both taken, n
    // reaches 2 and "(2)" is returned.
    for (int n = 1; QFile::exists(path); ++n)
        path = JoinPath(QString(), folder, base + QStringLiteral("(%1).pdf").arg(n));
    return path;
}

AcrobatSettings LoadAcrobatSettings(const QString &parFolder)
{
    AcrobatSettings s;
    QFile file(JoinPath(QString(), parFolder, QStringLiteral("AcrobatBin.par")));
    if (!file.exists() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return s;
    QStringList lines;
    QTextStream in(&file);
    // Blank lines are kept, since the position decides the meaning; lines after the fourth are
    // ignored.
    while (!in.atEnd() && lines.size() < 4)
        lines << in.readLine().trimmed();
    if (in.status() != QTextStream::Ok || lines.isEmpty())
        return s;
    // Padding keeps the four indexes below valid: a file of two lines gives an empty driver and
    // port.
    while (lines.size() < 4)
        lines << QString();
    s = {lines[0], lines[1], lines[2], lines[3]};
    return s;
}

} // namespace ksb::reminders
