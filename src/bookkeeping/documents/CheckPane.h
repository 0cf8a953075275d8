#pragma once

// The check pane of a document entry window: what the server's check of a document found,
// as the user reads it.

#include <QString>
#include <QStringList>

class QPlainTextEdit;

namespace ksb::documents {

// Fills the pane: first the counts ("2 Fout(en), 1 Waarschuwing(en)", critical errors
// first, or "Document OK !" when all are 0), then the texts, every line trimmed; colours
// it after the worst finding and keeps the style name in its "memoStyle" property:
// "memoredstyle" for critical errors or errors, "memoorangestyle" for warnings only,
// "memogreenstyle" otherwise. Returns the style name.
QString ShowCheckPane(QPlainTextEdit *pane, int crErr, int err, int warn, const QStringList &texts);

} // namespace ksb::documents
