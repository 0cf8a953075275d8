#pragma once

// The authentication-server proxy: the methods of TQVAuthMethods that the login needs,
// with fixed command texts "TQVAuthMethods." + method. Construction, ownership and
// errors: see ProxyBase.h.

#include "ProxyCalls.h"

class TQVAuthMethodsClient : public ksb::remote::TDSProxyBase {
public:
    // Instance owner set.
    explicit TQVAuthMethodsClient(ksb::datasnap::TDSConnection *ADBXConnection)
        : TDSProxyBase(ADBXConnection, true)
    {
    }
    TQVAuthMethodsClient(ksb::datasnap::TDSConnection *ADBXConnection, bool AInstanceOwner)
        : TDSProxyBase(ADBXConnection, AInstanceOwner)
    {
    }

#include "QVAuthMethodsMethods.inc"

protected:
    QString serverClassFor(const ksb::remote::CatalogueMethod &method) const override;
};
