/*
 * Loads one file whole into memory for an upload, and turns that file's outcome into log lines
 * and, on success, its removal from the list.
 */
#include "UploadRun.h"

#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>

#include <stdexcept>

namespace ksb::einvoicing {

QByteArray readUploadFile(const QString &name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("%1 kan niet gelezen worden: %2").arg(name, file.errorString()).toStdString());
    return file.readAll();
}

void logUploadedFile(QPlainTextEdit *log, QListWidget *files, const QString &file, bool ok, const QString &why)
{
    if (ok) {
        log->appendPlainText(QStringLiteral("SUCCESS : ") + file);
        const auto items = files->findItems(file, Qt::MatchExactly);
        // Deleting the item also detaches it from its list. Only the first match goes, so a file
        // listed twice keeps its other entry.
        if (!items.isEmpty())
            delete items.first();
        return;
    }
    log->appendPlainText(QStringLiteral("FOUT : ") + file);
    log->appendPlainText(why);
}

} // namespace ksb::einvoicing
