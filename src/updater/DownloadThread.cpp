/*
 * Fetches the listed files one by one over a connection of its own and installs them as a set.
 * run() wraps Execute() and turns an exception or a silent early return into the text the owner
 * reads later. Execute() works in two phases: first each file is requested, read, checked and put
 * into an uncommitted QSaveFile, then all of them are committed and the version file is written.
 * The stop flag is the one member the owner may change meanwhile; the results are meant to be read
 * after the thread has ended.
 */
#include "DownloadThread.h"

#include "DSConnection.h"
#include "UPDATE500Objects.h"
#include "UpdateServerMethods.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>
#include <vector>

using namespace ksb::updater;

namespace {

constexpr qint64 kChunk = 8192;
// Progress is passed on at most once per this many bytes (and at the end).
constexpr qint64 kProgressStep = 64 * 1024;

// A file received and written to its temporary file, waiting to be moved in place.
struct StagedFile {
    QString target;
    std::unique_ptr<QSaveFile> file;
};

} // namespace

TDownloadThread::TDownloadThread(const TUpdaterSettings &settings, const TUpdaterFolders &folders,
    const QString &pOSVersion, const QString &pApp, int pQVVersie, int pAPPVersie,
    int pServerVersie, int pInterneVersie, int pClientVersie, const QString &pFnames,
    QObject *parent)
    : QThread(parent)
    , OSVersion(pOSVersion)
    , App(pApp)
    , QVVersie(pQVVersie)
    , AppVersie(pAPPVersie)
    , ServerVersie(pServerVersie)
    , InterneVersie(pInterneVersie)
    , ClientVersie(pClientVersie)
    , SLfiles(fileLines(pFnames))
    , m_settings(settings)
    , m_folders(folders)
    , QVVersion(std::make_unique<TQVVersion>())
    , DSConnection(std::make_unique<ksb::datasnap::TDSConnection>())
{
    SetupConnection(*DSConnection, m_settings, TConnectionUse::Download);
}

TDownloadThread::~TDownloadThread()
{
    // The stop request must come before wait(), and both before the members go, because Execute()
    // uses the connection and the settings until it returns.
    requestStop();
    wait();
}

// No exception may leave a QThread's run(), so failures end here as text.
void TDownloadThread::run()
{
    try {
        Execute();
    } catch (const ksb::datasnap::EDSError &e) {
        m_errorText = e.message();
    } catch (const std::exception &e) {
        m_errorText = QString::fromStdString(e.what());
    }
    // A stop makes Execute() return without a text and gets this general one; a placement error
    // has already set its own and keeps it.
    if (!m_succeeded && m_errorText.isEmpty())
        m_errorText = QStringLiteral("De download werd onderbroken.");
}

void TDownloadThread::Execute()
{
    if (DSConnection->Connected())
        DSConnection->Close();
    DSConnection->Open();
    TServerMethodsClient proxy(*DSConnection, false);

    // Leaving early by return or throw destroys these QSaveFiles uncommitted, which discards their
    // temporary files and leaves the targets alone.
    std::vector<StagedFile> staged;
    QString firstName;
    for (const QString &line : std::as_const(SLfiles)) {
        if (m_stop)
            return;
        const TFilePlacement place = placeFileLine(line, m_folders);
        if (!place.ok()) {
            m_errorText = place.error;
            return;
        }
        QVVersion->OSversion = OSVersion;
        QVVersion->App = App;
        QVVersion->QVVersie = QVVersie;
        QVVersion->AppVersie = AppVersie;
        QVVersion->ServerVersie = ServerVersie;
        QVVersion->ClientVersie = ClientVersie;
        QVVersion->FileNames = place.requestName;

        const QString shownName = QFileInfo(place.targetPath).fileName();
        // Starting at -1, a report of 8192 bytes is held back (8193 is below 65536), while 65536
        // passes. With a total of 100000 the next one shown is 100000 itself, through the test for
        // the end.
        qint64 lastShown = -1;
        auto onProgress = [&](qint64 received, qint64 total) {
            if (received != lastShown
                && (received - lastShown >= kProgressStep || received == total)) {
                lastShown = received;
                emit progress(App, shownName, received, total);
            }
            // The answer turns false once a stop is requested, which is how the request reaches a
            // transfer in progress.
            return !m_stop.load();
        };
        qint64 size = 0;
        std::unique_ptr<QIODevice> stream = proxy.DownloadFile(*QVVersion, size, onProgress);

        // Read the whole stream: a read shorter than a chunk is not yet its end.
        QByteArray buffer;
        if (stream && size > 0) {
            char chunk[kChunk];
            for (;;) {
                const qint64 n = stream->read(chunk, kChunk);
                if (n < 0)
                    throw ksb::datasnap::EDSError(
                        QStringLiteral("Het bestand %1 kon niet gelezen worden.").arg(shownName));
                if (n == 0)
                    break;
                buffer.append(chunk, n);
            }
        }
        // With no stream but a size above 0 the buffer is still empty, so that case ends here too.
        if (buffer.size() != size)
            throw ksb::datasnap::EDSError(
                QStringLiteral("Het bestand %1 is onvolledig ontvangen (%2 van %3 bytes).")
                    .arg(shownName)
                    .arg(buffer.size())
                    .arg(size));
        emit progress(App, shownName, size, size);

        // QSaveFile creates its temporary file in the target's folder, so that folder has to exist
        // before open().
        QDir().mkpath(QFileInfo(place.targetPath).absolutePath());
        auto file = std::make_unique<QSaveFile>(place.targetPath);
        if (!file->open(QIODevice::WriteOnly) || file->write(buffer) != buffer.size())
            throw ksb::datasnap::EDSError(
                QStringLiteral("Het bestand %1 kan niet geschreven worden: %2")
                    .arg(place.targetPath, file->errorString()));
        staged.push_back({ place.targetPath, std::move(file) });
        if (firstName.isEmpty())
            firstName = place.requestName;
        // Done means received and staged here; nothing has been moved into place yet.
        emit fileDone(App);
    }
    // The check after closing is the last look at the stop flag. A later request no longer
    // interrupts the moves.
    DSConnection->Close();
    if (m_stop)
        return;

    // Every file arrived: move them over the installed ones.
    for (StagedFile &s : staged) {
        const bool existed = QFileInfo::exists(s.target);
        // Has to be read before commit(), which puts another file under this name.
        const QFileDevice::Permissions oldPermissions
            = existed ? QFile::permissions(s.target) : QFileDevice::Permissions();
        if (!s.file->commit())
            throw ksb::datasnap::EDSError(
                QStringLiteral("Het bestand %1 kan niet vervangen worden: %2")
                    .arg(s.target, s.file->errorString()));
        if (existed)
            QFile::setPermissions(s.target, oldPermissions);
        m_placedFiles << s.target;
    }
    // Written after all moves, so a failed commit never records the new build. An empty file list
    // leaves firstName empty and skips this step.
    if (!firstName.isEmpty()
        && !writeVersionFile(
            m_folders.program, App, firstName, QVVersie, AppVersie, ServerVersie, ClientVersie))
        throw ksb::datasnap::EDSError(
            QStringLiteral("Het versiebestand van %1 kan niet geschreven worden.").arg(App));
    m_succeeded = true;
}
