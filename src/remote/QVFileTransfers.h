#pragma once

// Files attached to a booking document: fetched into the dossier's local cache, stored
// on the application server and deleted there. A document is keyed by fiscal-year
// number, document kind, journal and sequence number; each attachment has a file number
// within it. Attachments travel through the bookkeeping proxy; every routine makes its
// own non-owning proxy on the connection it is given and frees it before it returns.
//
// Attachments are kept on the application server (storage mode 0), the only storage
// this client selects.
//
// Messages go to the toolkit's message dialogs; a fetched file is opened with the
// desktop only through ShellOpen, which opens documents of the allowed kinds alone.

#include <QString>

namespace ksb::datasnap {
class TDSConnection;
}

namespace QVFileTransfers {

// Size of the blocks in which a received stream is copied.
inline constexpr int kReceiveBlock = 1024;

// Local folder of fetched attachments of the open dossier, ending with "/":
// DownloadFolder + "Dossiers/" + DossierID + "/KSB/".
QString DocFileCacheFolder();

// Full local path of one attachment: fiscal year, kind, journal, sequence number and file
// number joined by "_", directly followed by the extension the server reports (with its
// dot), as one file name inside the cache folder. Journal codes and extensions come from
// the server and may hold separators or ".."; the name is made safe first, so the path
// never leaves the cache folder.
QString DocFileCachePath(int pBJNR, const QString &pSoortDoc, const QString &pDagb, int pVolgNR, int pFileNR,
                         const QString &pExt);

// Fetches attachment pFileNR into the cache and returns its full local path, or an empty
// string when the fetch failed. The server is always asked first; a refused fetch returns
// empty without a message. With pRefresh a cached copy is replaced; a copy that cannot be
// removed is reported and not served. Without pRefresh an existing cached copy is used
// and the received bytes are left unread. A received stream is read to its end and must
// hold exactly the reported number of bytes ("Error downloading file..." otherwise);
// a reported length of 0 gives an empty file. With pOpen the file is opened through
// ShellOpen. Failures are shown with MsgError and give an empty result.
QString GetDocFile(int pBJNR, const QString &pSoortDoc, const QString &pDagb, int pVolgNR, int pFileNR,
                   ksb::datasnap::TDSConnection *pConnection, bool pRefresh, bool pOpen);
// The server storage behind GetDocFile.
QString DownloadDocFile(int pBJNR, const QString &pSoortDoc, const QString &pDagb, int pVolgNR, int pFileNR,
                        ksb::datasnap::TDSConnection *pConnection, bool pRefresh, bool pOpen);

// Stores the local file as a new attachment: its whole content, its length, its extension
// with the dot and its file name without folder. A refusal is shown with MsgErrorEx
// "FOUT : Uploaden bestand." and the server's texts; a file that cannot be read, or a
// failed call, with MsgError. Nothing is retried and nothing is sent when the file cannot
// be read whole.
void UploadDocFile(int pBJNR, const QString &pSoortDoc, const QString &pDagb, int pVolgNR,
                   const QString &pLocalFile, ksb::datasnap::TDSConnection *pConnection);

// Deletes attachment pFileNR from the document. A refusal is shown with MsgErrorEx
// "FOUT : Kon de link niet verwijderen." and the server's texts. A failed call is not
// caught here: its exception reaches the caller. A cached copy stays in place.
void DeleteDocFile(int pBJNR, const QString &pSoortDoc, const QString &pDagb, int pVolgNR, int pFileNR,
                   ksb::datasnap::TDSConnection *pConnection);

} // namespace QVFileTransfers
