#pragma once

// The login and system proxy: login, session, user, system-table and background-job
// methods of the application server, addressed as ServerClassName (client state, read
// when a method's command is first created on this proxy) + "." + method. Construction,
// ownership and errors: see ProxyBase.h.

#include "ProxyCalls.h"

class TQuarnelMethodsClient : public ksb::remote::TDSProxyBase {
public:
    // Instance owner set.
    explicit TQuarnelMethodsClient(ksb::datasnap::TDSConnection *ADBXConnection)
        : TDSProxyBase(ADBXConnection, true)
    {
    }
    TQuarnelMethodsClient(ksb::datasnap::TDSConnection *ADBXConnection, bool AInstanceOwner)
        : TDSProxyBase(ADBXConnection, AInstanceOwner)
    {
    }

#include "QuarnelMethodsMethods.inc"

protected:
    QString serverClassFor(const ksb::remote::CatalogueMethod &method) const override;
};
