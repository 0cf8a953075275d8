/*
 * Writes the findings of a document check into a text pane and derives both the heading and the
 * background colour from the same three counts.
 */
#include "CheckPane.h"

#include <QHash>
#include <QPlainTextEdit>

namespace ksb::documents {

QString ShowCheckPane(QPlainTextEdit *pane, int crErr, int err, int warn, const QStringList &texts)
{
    QStringList parts;
    if (crErr > 0)
        parts << QString::number(crErr) + QStringLiteral(" Kritieke Fout(en)");
    if (err > 0)
        parts << QString::number(err) + QStringLiteral(" Fout(en)");
    if (warn > 0)
        parts << QString::number(warn) + QStringLiteral(" Waarschuwing(en)");
    QStringList lines;
    lines << (parts.isEmpty() ? QStringLiteral("Document OK !") : parts.join(QStringLiteral(", ")));
    lines << texts;
    // Only the outer ends are trimmed: a text with line breaks inside still fills several rows.
    for (QString &l : lines)
        l = l.trimmed();
    pane->setPlainText(lines.join(u'\n'));
    // With 0, 0 and 3 the pane turns orange; a single error beside those warnings makes it red.
    const QString style = crErr > 0 || err > 0 ? QStringLiteral("memoredstyle")
                          : warn > 0           ? QStringLiteral("memoorangestyle")
                                               : QStringLiteral("memogreenstyle");
    pane->setProperty("memoStyle", style);
    // Keyed by the style names chosen above: a name missing here would give an empty colour.
    static const QHash<QString, QString> colours = {{QStringLiteral("memoredstyle"), QStringLiteral("#F4C7C3")},
                                                    {QStringLiteral("memoorangestyle"), QStringLiteral("#FCE1B6")},
                                                    {QStringLiteral("memogreenstyle"), QStringLiteral("#CDEBC9")}};
    pane->setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; }").arg(colours.value(style)));
    return style;
}

} // namespace ksb::documents
