#pragma once

// Stored files of the dossier on the application server: the files linked to a customer or
// supplier, and the dossier's images that document layouts place. Every routine makes its
// own proxy on the connection it is given and frees it before it returns; each shows its
// own failures and returns normally (GetImageSize and UploadBMP raise for a picture that
// cannot be read).
//
// Local copies go to ClientVar::TempFolder only. Names and extensions that come from the
// server are made safe path components first, so a copy never lands outside that folder,
// and a downloaded file is opened only through ShellOpen, whose list of document kinds
// keeps programs and scripts from being started.

#include <QString>

namespace ksb::datasnap {
class TDSConnection;
}

namespace DOSFileTransfers {

// Opens one file of a relation: fetched as DownloadAdrFile does.
void OpenAdrFile(const QString &pKL, const QString &pKLNR, int pVolgNR, ksb::datasnap::TDSConnection *pConnection);
// Fetches the file into the temp folder under the first free name "_tmpNNNNN" with the
// extension the server reports, and opens it. A size of 0 gives no file and no message; a
// received length other than the reported size fails with "Error downloading file..."
// and saves nothing. A refusal shows "FOUT : Kon bestand niet opslaan.".
void DownloadAdrFile(const QString &pKL, const QString &pKLNR, int pVolgNR, ksb::datasnap::TDSConnection *pConnection);
// Stores a local file as a new file of the relation in category pCat (0 "Andere").
void UploadAdrFile(const QString &pKL, const QString &pKLNR, const QString &pFileName, int pCat,
                   ksb::datasnap::TDSConnection *pConnection);
// Removes a file of the relation; the caller has asked for confirmation.
void DeleteAdrFile(const QString &pKL, const QString &pKLNR, int pVolgNR, ksb::datasnap::TDSConnection *pConnection);

// Width and height in pixels of a picture file; throws std::runtime_error when the file
// is no readable picture.
bool GetImageSize(const QString &pFileName, int &pWidth, int &pHeight);
// Stores a picture (".jpg" type 0 or ".png" type 1, in any case; other files are ignored
// without a message) as a new image (pInsert) or in place of the image of that name.
void UploadBMP(const QString &pNaam, int pSoort, ksb::datasnap::TDSConnection *pConnection, const QString &pFileName,
               bool pInsert);
// Fetches an image into the temp folder as its name with ".jpg" (type 0), ".png" (type 1)
// or no extension, replacing an earlier copy; returns the local name, empty on failure.
QString DownloadBMP(const QString &pNaam, int pFType, ksb::datasnap::TDSConnection *pConnection);

} // namespace DOSFileTransfers
