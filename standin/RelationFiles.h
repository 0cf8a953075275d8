#pragma once

// The stand-in's stored files of relations and the dossier's images, kept in the data file:
// - D_ADR_UploadFile: a new file of an existing customer or supplier under the next
//   sequence number; the content must have the announced size and stay within
//   kMaxRelationFileBytes, the category is 0 ("Andere") or one of the dossier's.
// - D_ADR_DownloadFile: the content with its size and extension; D_ADRF_Delete.
// - D_BMP_Insert (a name not yet in use), D_BMP_Wijzig (an existing name), each of file
//   type 0 (JPEG) or 1 (PNG) with the announced size; D_BMP_Download.
// Writes need the user level in the open dossier. The demo dossier has one file of
// customer 1.

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

namespace ksb::standin {

class StandinServer;

// Stores a dossier image (file type 0 JPEG, 1 PNG) inside the caller's write transaction:
// insert needs a name not yet in use, a replacement an existing one. Returns the refusal
// for the user, empty when stored.
QString storeDossierImage(QSqlDatabase db, int dossier, const QString &naam, int soort, int type, int width,
                          int height, const QByteArray &content, bool insert);

inline constexpr qint64 kMaxRelationFileBytes = 20 * 1024 * 1024;

void installRelationFiles(StandinServer &server);

} // namespace ksb::standin
