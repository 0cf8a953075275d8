/*
 * Gives the server class part of the commands' text: a constant for one proxy, a global setting
 * for the other.
 */
#include "ServerMethods.h"

#include "DosServerMethods.h"
#include "RemoteCatalogue.h"

#include "ClientVar.h"

QString TKSBServerMethodsClient::serverClassFor(const ksb::remote::CatalogueMethod &) const
{
    return QStringLiteral("TKSBServerMethods");
}

QString TDOSServerMethodsClient::serverClassFor(const ksb::remote::CatalogueMethod &) const
{
    return ClientVar::ServerClassName;
}
