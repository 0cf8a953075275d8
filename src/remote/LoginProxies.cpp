/*
 * Supplies the server class half of a command's name: client state for one proxy, the catalogue
 * row for the other.
 */
#include "QVAuthMethods.h"
#include "QuarnelMethods.h"
#include "RemoteCatalogue.h"

#include "ClientVar.h"

QString TQuarnelMethodsClient::serverClassFor(const ksb::remote::CatalogueMethod &) const
{
    return ClientVar::ServerClassName;
}

QString TQVAuthMethodsClient::serverClassFor(const ksb::remote::CatalogueMethod &method) const
{
    return QLatin1String(method.serverClass);
}
