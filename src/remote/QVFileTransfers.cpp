/*
 * Moves booking attachments, relation files and images between local files and the application
 * server. Every routine that calls the server makes its own proxy with the instance-owner flag
 * off, and treats a missing result object like a refusal. Uploads load the whole file into memory
 * before the proxy is made. Attachment and relation downloads copy the stream into memory, compare
 * its length with the reported size and only then write the file, so a broken transfer leaves no
 * partial copy under the final name.
 */
#include "QVFileTransfers.h"
#include "DOSFileTransfers.h"

#include "DosServerMethods.h"

#include "ServerMethods.h"

#include "ClientVar.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "PlatformCode.h"
#include "SafePath.h"

#include <QDir>
#include <QFile>
#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>

#include <stdexcept>

namespace QVFileTransfers {

// The transfer helpers, shared with the relation files and images below.

using ksb::datasnap::EDSError;
using ksb::datasnap::TDSConnection;

// An error whose text is shown as it stands.
class TransferError : public std::runtime_error {
public:
    explicit TransferError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    QString text() const { return m_text; }

private:
    // Kept beside the what() bytes so that messageOf can show the text without decoding it again.
    QString m_text;
};

// Copies the received stream in blocks until the stream says it has nothing more: a
// block shorter than the buffer is not the end, only a read of nothing is.
static QByteArray readToEnd(QIODevice *stream)
{
    QByteArray out;
    if (!stream)
        return out;
    // A seekable stream may arrive positioned past its start, so it is rewound to copy everything;
    // a sequential one cannot be.
    if (!stream->isSequential())
        stream->seek(0);
    char buffer[kReceiveBlock];
    for (;;) {
        const qint64 n = stream->read(buffer, kReceiveBlock);
        if (n < 0)
            throw TransferError(QStringLiteral("Error downloading file..."));
        // An empty read ends the copy at the end of the stream, or when no data follows within 30
        // seconds. That timeout raises nothing, so callers must compare the length with the
        // reported size. With full blocks available, 2500 bytes arrive as reads of 1024, 1024, 452
        // and 0.
        if (n == 0 && (stream->atEnd() || !stream->waitForReadyRead(30000)))
            break;
        out.append(buffer, static_cast<qsizetype>(n));
    }
    return out;
}

// The whole content of a local file, or an error naming the file.
static QByteArray readLocalFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TransferError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    // The length is taken before reading, so a file that grows or shrinks in between fails the
    // comparison below instead of being sent with doubtful content.
    const qint64 size = file.size();
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError || bytes.size() != size)
        throw TransferError(QStringLiteral("Cannot read file \"%1\". %2").arg(path, file.errorString()));
    return bytes;
}

static QString messageOf(const std::exception &e)
{
    // The classes that carry a QString are tested first. TransferError stores its what() as UTF-8,
    // which the local 8-bit decoding at the end could garble.
    if (const auto *t = dynamic_cast<const TransferError *>(&e))
        return t->text();
    if (const auto *d = dynamic_cast<const EDSError *>(&e))
        return d->message();
    return QString::fromLocal8Bit(e.what());
}

QString DocFileCacheFolder()
{
    // DownloadFolder is joined without a separator and so must already end with one: "/d/" and
    // dossier 12 give "/d/Dossiers/12/KSB/". The dossier number is read on each call, so the
    // folder follows the client state.
    return ClientVar::DownloadFolder + QStringLiteral("Dossiers/") + QString::number(ClientVar::DossierID) +
           QStringLiteral("/KSB/");
}

QString DocFileCachePath(int pBJNR, const QString &pSoortDoc, const QString &pDagb, int pVolgNR, int pFileNR,
                         const QString &pExt)
{
    // For example 3, "F", "A1", 15, 2 and ".pdf" give "3_F_A1_15_2.pdf". The five-argument arg()
    // substitutes in a single pass, so a "%2" inside a kind or journal text is left as it stands.
    const QString name = QStringLiteral("%1_%2_%3_%4_%5")
                             .arg(QString::number(pBJNR), pSoortDoc, pDagb, QString::number(pVolgNR),
                                  QString::number(pFileNR)) +
                         pExt;
    return DocFileCacheFolder() + ksb::misc::safePathComponent(name);
}

QString GetDocFile(int pBJNR, const QString &pSoortDoc, const QString &pDagb, int pVolgNR, int pFileNR,
                   TDSConnection *pConnection, bool pRefresh, bool pOpen)
{
    return DownloadDocFile(pBJNR, pSoortDoc, pDagb, pVolgNR, pFileNR, pConnection, pRefresh, pOpen);
}

QString DownloadDocFile(int pBJNR, const QString &pSoortDoc, const QString &pDagb, int pVolgNR, int pFileNR,
                        TDSConnection *pConnection, bool pRefresh, bool pOpen)
{
    try {
        TKSBServerMethodsClient proxy(pConnection, false);
        qint64 size = 0;
        std::unique_ptr<QIODevice> stream;
        QString ext;
        // The call is needed even when a cached copy exists: the extension is part of the cached
        // name and is known only from the answer.
        const auto result = proxy.B_DownloadFile(pBJNR, pSoortDoc, pDagb, pVolgNR, pFileNR, size, stream, ext);
        if (!result || !result->IsSuccess)
            return QString();

        const QString path = DocFileCachePath(pBJNR, pSoortDoc, pDagb, pVolgNR, pFileNR, ext);
        const QFileInfo cached(path);
        // exists() follows links and is false for a dangling one, so isSymLink() is needed to have
        // such a link removed as well.
        if (pRefresh && (cached.exists() || cached.isSymLink()) && !QFile::remove(path)) {
            // A copy that cannot be replaced (open elsewhere) would show an old version.
            MsgError(0, {}, QStringLiteral("Het bestand kon niet vernieuwd worden : %1").arg(path));
            return QString();
        }
        if (!pRefresh && cached.isFile()) {
            if (pOpen)
                ShellOpen(path);
            return path;
        }

        const QByteArray bytes = readToEnd(stream.get());
        // Catches the short copy that a read timeout leaves. A null stream reads as empty and
        // therefore passes only with a reported size of 0.
        if (size < 0 || bytes.size() != size)
            throw TransferError(QStringLiteral("Error downloading file..."));

        if (!QDir().mkpath(DocFileCacheFolder()))
            throw TransferError(QStringLiteral("Cannot create folder \"%1\".").arg(DocFileCacheFolder()));
        // QSaveFile writes to a temporary file and commit() renames it to path. When opening,
        // writing or committing fails, nothing incomplete appears under path.
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
            throw TransferError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, out.errorString()));
        if (pOpen)
            ShellOpen(path);
        return path;
    } catch (const std::exception &e) {
        MsgError(0, {}, messageOf(e));
        return QString();
    }
}

void UploadDocFile(int pBJNR, const QString &pSoortDoc, const QString &pDagb, int pVolgNR,
                   const QString &pLocalFile, TDSConnection *pConnection)
{
    try {
        QByteArray bytes = readLocalFile(pLocalFile);
        const QFileInfo info(pLocalFile);
        // suffix() is the part after the last dot: "a.tar.gz" gives ".gz", and "README" gives an
        // empty text rather than a lone dot.
        const QString ext = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
        // The buffer works on bytes itself, not on a copy, so bytes must outlive it and stay
        // unchanged until the call returns.
        QBuffer content(&bytes);
        content.open(QIODevice::ReadOnly);
        TKSBServerMethodsClient proxy(pConnection, false);
        const auto result =
            proxy.B_UploadFile(pBJNR, pSoortDoc, pDagb, pVolgNR, bytes.size(), &content, ext, info.fileName());
        if (!result || !result->IsSuccess)
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Uploaden bestand."), result.get());
    } catch (const std::exception &e) {
        MsgError(0, {}, messageOf(e));
    }
}

void DeleteDocFile(int pBJNR, const QString &pSoortDoc, const QString &pDagb, int pVolgNR, int pFileNR,
                   TDSConnection *pConnection)
{
    TKSBServerMethodsClient proxy(pConnection, false);
    // With server storage the stored name plays no further part; the server is asked for
    // it all the same, as the other storages need it.
    proxy.B_DOCF_GetFileName(pBJNR, pSoortDoc, pDagb, pVolgNR, pFileNR);
    const auto result = proxy.B_DOCF_Delete(pBJNR, pSoortDoc, pDagb, pVolgNR, pFileNR);
    if (!result || !result->IsSuccess)
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Kon de link niet verwijderen."), result.get());
}

} // namespace QVFileTransfers

// ---- files of relations and the dossier's images ----------------------------------------

namespace DOSFileTransfers {

using QVFileTransfers::messageOf;
using QVFileTransfers::readLocalFile;
using QVFileTransfers::readToEnd;
using QVFileTransfers::TransferError;

void OpenAdrFile(const QString &pKL, const QString &pKLNR, int pVolgNR, ksb::datasnap::TDSConnection *pConnection)
{
    DownloadAdrFile(pKL, pKLNR, pVolgNR, pConnection);
}

// Unlike DownloadDocFile this keeps no cache: each call fetches again, saves under a new name in
// the temp folder and opens that copy. A refusal is shown in a dialog here instead of ending
// silently.
void DownloadAdrFile(const QString &pKL, const QString &pKLNR, int pVolgNR, ksb::datasnap::TDSConnection *pConnection)
{
    try {
        TDOSServerMethodsClient proxy(pConnection, false);
        qint64 size = 0;
        std::unique_ptr<QIODevice> stream;
        QString ext;
        const auto result = proxy.D_ADR_DownloadFile(pKL, pKLNR, pVolgNR, size, stream, ext);
        if (!result || !result->IsSuccess) {
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Kon bestand niet opslaan."), result.get());
            return;
        }
        // A reported length of 0 ends without a file or a message, whereas DownloadDocFile creates
        // an empty file for it.
        if (size == 0)
            return;
        const QByteArray bytes = readToEnd(stream.get());
        if (bytes.size() != size)
            throw TransferError(QStringLiteral("Error downloading file..."));
        // GetUniqueFileName gets the extension without its dot: ".pdf" becomes "pdf". Only one
        // leading dot is removed.
        if (ext.startsWith(QLatin1Char('.')))
            ext.remove(0, 1);
        const QString folder = ClientVar::TempFolder;
        if (!QDir().mkpath(folder))
            throw TransferError(QStringLiteral("Cannot create folder \"%1\".").arg(folder));
        // GetUniqueFileName makes the name one safe component: an extension holding "/" or
        // ".." cannot move the copy out of the temp folder.
        const QString path = QDir(folder).filePath(GetUniqueFileName(folder, ext, QString()));
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
            throw TransferError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, out.errorString()));
        // Opened only after commit(), when the complete file stands under its final name.
        ShellOpen(path);
    } catch (const std::exception &e) {
        MsgError(0, {}, messageOf(e));
    }
}

// Follows the steps of UploadDocFile, but sends a category and no sequence number.
void UploadAdrFile(const QString &pKL, const QString &pKLNR, const QString &pFileName, int pCat,
                   ksb::datasnap::TDSConnection *pConnection)
{
    try {
        QByteArray bytes = readLocalFile(pFileName);
        const QFileInfo info(pFileName);
        const QString ext = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
        QBuffer content(&bytes);
        content.open(QIODevice::ReadOnly);
        TDOSServerMethodsClient proxy(pConnection, false);
        const auto result = proxy.D_ADR_UploadFile(pKL, pKLNR, pCat, bytes.size(), &content, ext, info.fileName());
        if (!result || !result->IsSuccess)
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Uploaden bestand."), result.get());
    } catch (const std::exception &e) {
        MsgError(0, {}, messageOf(e));
    }
}

// Unlike DeleteDocFile, a failed call is caught and shown here, so the caller gets no sign that
// the file was not deleted.
void DeleteAdrFile(const QString &pKL, const QString &pKLNR, int pVolgNR, ksb::datasnap::TDSConnection *pConnection)
{
    try {
        TDOSServerMethodsClient proxy(pConnection, false);
        const auto result = proxy.D_ADRF_Delete(pKL, pKLNR, pVolgNR);
        if (!result || !result->IsSuccess)
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Kon de link niet verwijderen."), result.get());
    } catch (const std::exception &e) {
        MsgError(0, {}, messageOf(e));
    }
}

// Returns true or throws, never false, and leaves both outputs untouched when it throws. The size
// comes from the reader without decoding the picture; a format that cannot report it that way is
// refused like an invalid image.
bool GetImageSize(const QString &pFileName, int &pWidth, int &pHeight)
{
    QImageReader reader(pFileName);
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid())
        throw std::runtime_error(QStringLiteral("Geen geldige afbeelding: %1").arg(pFileName).toStdString());
    pWidth = size.width();
    pHeight = size.height();
    return true;
}

void UploadBMP(const QString &pNaam, int pSoort, ksb::datasnap::TDSConnection *pConnection, const QString &pFileName,
               bool pInsert)
{
    // The suffix alone selects the type, ignoring case: "Foto.JPG" gives 0 and "logo.png" gives 1.
    // Other suffixes, "jpeg" among them, return without a message and without a server call.
    const QString ext = QFileInfo(pFileName).suffix().toLower();
    int type = -1;
    if (ext == QLatin1String("jpg"))
        type = 0;
    else if (ext == QLatin1String("png"))
        type = 1;
    else
        return;
    int width = 0, height = 0;
    // This stands before the try block, so an unusable image reaches the caller as an exception,
    // while failures from here on end in a dialog.
    GetImageSize(pFileName, width, height);
    try {
        QByteArray bytes = readLocalFile(pFileName);
        QBuffer content(&bytes);
        content.open(QIODevice::ReadOnly);
        TDOSServerMethodsClient proxy(pConnection, false);
        // pInsert chooses only the server method; both take the same arguments.
        const auto result = pInsert ? proxy.D_BMP_Insert(pNaam, pSoort, type, width, height, bytes.size(), &content)
                                    : proxy.D_BMP_Wijzig(pNaam, pSoort, type, width, height, bytes.size(), &content);
        if (!result || !result->IsSuccess)
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Uploaden afbeelding."), result.get());
    } catch (const std::exception &e) {
        MsgError(0, {}, messageOf(e));
    }
}

QString DownloadBMP(const QString &pNaam, int pFType, ksb::datasnap::TDSConnection *pConnection)
{
    try {
        // The numbers match those UploadBMP sends: 0 for jpg, 1 for png. Another value leaves the
        // name without an extension.
        const QString ext = pFType == 0 ? QStringLiteral(".jpg") : pFType == 1 ? QStringLiteral(".png") : QString();
        // The image's name is outside input: one safe component inside the temp folder.
        const QString path = QDir(ClientVar::TempFolder).filePath(ksb::misc::safePathComponent(pNaam + ext));
        TDOSServerMethodsClient proxy(pConnection, false);
        qint64 size = 0;
        std::unique_ptr<QIODevice> stream;
        const auto result = proxy.D_BMP_Download(pNaam, size, stream);
        if (!result || !result->IsSuccess) {
            MsgErrorEx(0, {}, QStringLiteral("FOUT : downloaden afbeelding."), result.get());
            return QString();
        }
        if (stream && !stream->isSequential())
            stream->seek(0);
        // The stream is tested first, so StreamToFile is never called with nullptr; a missing
        // stream gives an empty path.
        return stream && StreamToFile(size, stream.get(), path) ? path : QString();
    } catch (const std::exception &) {
        // An exception gives an empty path without a message, whereas a refusal has already shown
        // its dialog.
        return QString();
    }
}

} // namespace DOSFileTransfers
