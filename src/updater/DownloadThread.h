#pragma once

// Downloads every file of one module's build on a thread of its own, with its own
// connection, and places the files in their folders.
//
// Each file is received into memory with progress, its size checked against the size
// the server announced, and written to a temporary file beside its target. Only when
// every file of the build has arrived are the temporary files moved over the installed
// ones and the module's version file rewritten, so a broken or short download leaves the
// installed build as it was. A replaced file keeps its permissions (a program stays
// executable).
//
// Threads: run() touches no window; it reports through the signals below, which reach
// the window queued on its own thread, and never waits for the window, so the window
// may stop and wait for it at any time. requestStop() ends a transfer within about a
// second.

#include "UpdateVersions.h"

#include <atomic>
#include <memory>
#include <QString>
#include <QStringList>
#include <QThread>

class TQVVersion;

namespace ksb::datasnap {
class TDSConnection;
}

class TDownloadThread : public QThread {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDownloadThread)

public:
    TDownloadThread(const ksb::updater::TUpdaterSettings &settings,
        const ksb::updater::TUpdaterFolders &folders, const QString &pOSVersion,
        const QString &pApp, int pQVVersie, int pAPPVersie, int pServerVersie, int pInterneVersie,
        int pClientVersie, const QString &pFnames, QObject *parent = nullptr);
    // Stops the transfer and waits for the thread.
    ~TDownloadThread() override;

    // Asks the running download to stop; the thread then ends without placing anything.
    void requestStop() { m_stop = true; }

    // After the thread ended: whether every file was placed, and why not.
    bool succeeded() const { return m_succeeded; }
    QString errorText() const { return m_errorText; }
    // The files written, in order.
    QStringList placedFiles() const { return m_placedFiles; }

    QString OSVersion;
    QString App;
    int QVVersie = 0;
    int AppVersie = 0;
    int ServerVersie = 0;
    int InterneVersie = 0;
    int ClientVersie = 0;
    QStringList SLfiles;

signals:
    // Bytes of the current file received so far and its total (the answer's length while
    // it arrives, then the file's size).
    void progress(const QString &app, const QString &fileName, qint64 received, qint64 total);
    // The current file is done; its progress bar starts anew for the next one.
    void fileDone(const QString &app);

protected:
    void run() override;

private:
    void Execute();

    ksb::updater::TUpdaterSettings m_settings;
    ksb::updater::TUpdaterFolders m_folders;
    std::unique_ptr<TQVVersion> QVVersion;
    std::unique_ptr<ksb::datasnap::TDSConnection> DSConnection;
    std::atomic<bool> m_stop { false };
    bool m_succeeded = false;
    QString m_errorText;
    QStringList m_placedFiles;
};
