#pragma once

// The bookkeeping proxy: one method per remote method of the application server class
// TKSBServerMethods (bookkeeping, dossier, system and base methods), with the server
// method's name, parameters in declaration order (out and in-out parameters as
// references the method fills) and result. Command text "TKSBServerMethods." + method.
// Construction, ownership and errors: see ProxyBase.h.

#include "ProxyCalls.h"

class TKSBServerMethodsClient : public ksb::remote::TDSProxyBase {
public:
    // Instance owner set.
    explicit TKSBServerMethodsClient(ksb::datasnap::TDSConnection *ADBXConnection)
        : TDSProxyBase(ADBXConnection, true)
    {
    }
    TKSBServerMethodsClient(ksb::datasnap::TDSConnection *ADBXConnection, bool AInstanceOwner)
        : TDSProxyBase(ADBXConnection, AInstanceOwner)
    {
    }

#include "ServerMethodsMethods.inc"

protected:
    QString serverClassFor(const ksb::remote::CatalogueMethod &method) const override;
};
