/*
 * Fetches the updater on a worker thread and swaps it in only after the bytes have passed the
 * checks. The thread asks the server for the program, gathers the stream in memory and hands the
 * bytes, with the announced size and digest, to placeUpdater, which touches the disk only when
 * both match. A refusal, an interruption, a caught failure and a success all become a text that
 * leaves through the one outcome signal at the end.
 */
#include "UpdatesDownload.h"

#include "BASE500Objects.h"
#include "DosServerMethods.h"
#include "ReportFailure.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cmath>

// The size is tested before the digest, so a transfer that broke off is reported with its byte
// counts rather than as a wrong checksum.
UpdaterPlacement placeUpdater(const QByteArray &bytes, qint64 announced, const QString &sha256Hex,
                              const QString &folder, const QString &fileName)
{
    const QString kept = QStringLiteral(" Het bestaande programma blijft ongewijzigd.");
    if (announced <= 0)
        return {false, QStringLiteral("De server gaf de grootte van QV5 Updates niet op.") + kept};
    if (bytes.size() != announced)
        return {false, QStringLiteral("De download van QV5 Updates is %1 (%2 van %3 bytes).")
                               .arg(bytes.size() < announced ? QStringLiteral("onvolledig") : QStringLiteral("te lang"))
                               .arg(bytes.size())
                               .arg(announced)
                           + kept};
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    // An absent digest is a refusal, not a skipped test. Upper or lower case makes no difference.
    if (sha256Hex.trimmed().isEmpty() || digest.compare(sha256Hex.trimmed(), Qt::CaseInsensitive) != 0)
        return {false, QStringLiteral("De controlesom van QV5 Updates klopt niet.") + kept};
    const QString path = QDir(folder).filePath(fileName);
    QSaveFile file(path);
    // The chain stops at the first failure. Without a commit QSaveFile drops its temporary file,
    // and the old program stays.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return {false, QStringLiteral("QV5 Updates kan niet geschreven worden in %1: %2.").arg(QDir::toNativeSeparators(folder),
                                                                                               file.errorString())
                           + kept};
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                    | QFile::ReadOther | QFile::ExeOther);
    return {true, QStringLiteral("QV5 Updates is bijgewerkt (%1 bytes).").arg(bytes.size())};
}

TUpdatesDownloadThread::TUpdatesDownloadThread(ksb::datasnap::TDSConnection *connection, QString fileName,
                                               QString destFolder, QObject *parent)
    : QThread(parent), m_connection(connection), m_fileName(std::move(fileName)), m_destFolder(std::move(destFolder))
{
}

// run uses the members of this object, so it must have ended before they go. The interruption is
// noticed between chunks, so the wait can last until a remote call under way returns.
TUpdatesDownloadThread::~TUpdatesDownloadThread()
{
    requestInterruption();
    wait();
}

void TUpdatesDownloadThread::run()
{
    QString text;
    bool placed = false;
    try {
        TDOSServerMethodsClient proxy(m_connection, false);
        std::unique_ptr<TResult> result;
        std::unique_ptr<QIODevice> stream = proxy.D_GetUpdateProg(result);
        if (!result || !result->IsSuccess || !stream) {
            text = QStringLiteral("QV5 Updates kon niet gedownload worden: %1")
                       .arg(result ? result->ExtMss : QStringLiteral("geen antwoord van de server"));
        } else {
            const qint64 size = result->DPar1 > 0 ? qint64(std::llround(result->DPar1)) : 0;
            QByteArray bytes;
            // When the rewind fails, bytes stays empty and placeUpdater refuses it.
            if (stream->isSequential() || stream->seek(0)) {
                constexpr qint64 kChunk = 1024;
                qint64 got = 0;
                // A short chunk ends the loop: 2500 bytes arrive as 1024, 1024 and 452, with three
                // progress signals.
                do {
                    const QByteArray chunk = stream->read(kChunk);
                    got = chunk.size();
                    if (got > 0) {
                        bytes += chunk;
                        emit progress(size, bytes.size());
                    }
                } while (got == kChunk && !isInterruptionRequested());
            }
            // Asked again after the loop, so that even a complete download is not placed once an
            // interruption was requested.
            if (isInterruptionRequested()) {
                text = QStringLiteral("De download van QV5 Updates is afgebroken.");
            } else {
                const UpdaterPlacement p = placeUpdater(bytes, size, result->Par1, m_destFolder, m_fileName);
                text = p.text;
                placed = p.placed;
            }
        }
    } catch (const std::exception &e) {
        // An exception leaving run would end the program, so it is turned into the outcome text.
        text = QStringLiteral("QV5 Updates kon niet gedownload worden: %1").arg(ksb::session::failureText(e));
    }
    emit outcome(text, placed);
}
