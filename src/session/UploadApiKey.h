#pragma once

// The dossier's key for the suite's upload interface, as D_API_Get gives it: the document
// upload, the import files and the Teamleader import read it before they send a file.
// The key is kept in memory only: never logged, never shown.

#include "UploadClient.h"

#include <QString>

namespace ksb::datasnap {
class TDSConnection;
}

namespace ksb::session {

struct TUploadApiKey {
    bool Read = false; // the server answered with success
    QString Key;
    int Kind = -1; // -1 none, 0 read, 1 read and write (uploads allowed)

    // Uploads are allowed with this key.
    bool AllowsUpload() const { return Read && !Key.isEmpty() && Kind == 1; }
};

// Calls D_API_Get on a proxy of the connection; throws what the call throws.
TUploadApiKey ReadUploadApiKey(ksb::datasnap::TDSConnection *connection);

// The upload interface's account of the open dossier with that key: the login's
// DefaultAPIEndpoint, the customer and the dossier.
ksb::datasnap::TUploadAccount UploadAccount(const QString &key);

} // namespace ksb::session
