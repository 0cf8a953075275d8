#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A file's content as the updater left it, "<missing>" when there is none.
inline QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
