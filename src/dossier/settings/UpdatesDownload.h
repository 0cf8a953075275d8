#pragma once

// The download of the updater program (page "Download QV5 Updates" of the dossier
// parameters window). A worker thread fetches it with D_GetUpdateProg, copies it in
// chunks of 1024 bytes while reporting progress, and places it beside the client only
// when it is whole: as many bytes as the server announced (above 0) and the SHA-256 the
// server gave. It is written to a temporary file in the same folder and then replaces the
// old program in one step, executable; anything else keeps the old program and says why.

#include <QByteArray>
#include <QString>
#include <QThread>

namespace ksb::datasnap {
class TDSConnection;
}

struct UpdaterPlacement {
    bool placed = false;
    QString text; // the outcome for the user
};

// Checks the downloaded bytes against the announced size and SHA-256 (hex) and places
// them as folder + fileName.
UpdaterPlacement placeUpdater(const QByteArray &bytes, qint64 announced, const QString &sha256Hex,
                              const QString &folder, const QString &fileName);

class TUpdatesDownloadThread : public QThread {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TUpdatesDownloadThread)
public:
    TUpdatesDownloadThread(ksb::datasnap::TDSConnection *connection, QString fileName, QString destFolder,
                           QObject *parent = nullptr);
    ~TUpdatesDownloadThread() override;

signals:
    // The announced size (0 when unknown) and the bytes copied so far, per chunk read.
    void progress(qint64 size, qint64 done);
    // Once, at the end: the outcome for the user.
    void outcome(const QString &text, bool placed);

protected:
    void run() override;

private:
    ksb::datasnap::TDSConnection *m_connection; // not owned
    QString m_fileName;
    QString m_destFolder;
};
