/*
 * Turns the server's reply into a TUploadApiKey and, separately, pairs a key with the endpoint,
 * customer and dossier that ClientVar holds at the moment of the call.
 */
#include "UploadApiKey.h"

#include "ClientVar.h"
#include "DosServerMethods.h"

#include <cmath>

namespace ksb::session {

TUploadApiKey ReadUploadApiKey(ksb::datasnap::TDSConnection *connection)
{
    TUploadApiKey out;
    TDOSServerMethodsClient proxy(connection, false);
    const auto r = proxy.D_API_Get();
    // A missing or unsuccessful reply leaves the defaults, Read false and Kind -1, so
    // AllowsUpload() is false.
    if (r && r->IsSuccess) {
        out.Read = true;
        out.Key = r->Par1;
        // Rounded rather than cut off, so that 0.9999 would still give kind 1.
        out.Kind = int(std::lround(r->DPar1));
    }
    return out;
}

ksb::datasnap::TUploadAccount UploadAccount(const QString &key)
{
    return {ClientVar::DefaultAPIEndpoint, key, ClientVar::KlantID, ClientVar::DossierID};
}

} // namespace ksb::session
