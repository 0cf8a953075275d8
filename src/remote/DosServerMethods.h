#pragma once

// The dossier proxy: the dossier and base methods of the application server, addressed
// as ServerClassName (client state, read when a method's command is first created on
// this proxy) + "." + method. Construction, ownership and errors: see ProxyBase.h.

#include "ProxyCalls.h"

class TDOSServerMethodsClient : public ksb::remote::TDSProxyBase {
public:
    // Instance owner set.
    explicit TDOSServerMethodsClient(ksb::datasnap::TDSConnection *ADBXConnection)
        : TDSProxyBase(ADBXConnection, true)
    {
    }
    TDOSServerMethodsClient(ksb::datasnap::TDSConnection *ADBXConnection, bool AInstanceOwner)
        : TDSProxyBase(ADBXConnection, AInstanceOwner)
    {
    }

#include "DosServerMethodsMethods.inc"

protected:
    QString serverClassFor(const ksb::remote::CatalogueMethod &method) const override;
};
