#pragma once

// Base of the generated application proxies (TKSBServerMethodsClient,
// TDOSServerMethodsClient). A proxy keeps the connection (not owned), the instance-owner
// flag and one server-method command per method, created and prepared on the method's
// first call on this proxy and reused afterwards; creating a proxy makes no server call
// and no command.
//
// Ownership: every object, stream and dataset container a method returns is the caller's
// (std::unique_ptr). The instance-owner flag only decides whether the proxy frees the
// record arguments after marshalling them: with the flag set, pass an argument the
// caller no longer owns (released), since the proxy deletes it.
//
// Errors: a method catches nothing. Transport and server failures arrive as
// ksb::datasnap::EDSError (see DSConnection.h), an answer that cannot be read as
// EServerError, a record argument that cannot be written as MarshalError. The proxy
// stays usable after any of them. One proxy serves one thread at a time.

#include "DSConnection.h"
#include "Marshal.h"
#include "Record.h"
#include "ServerMethodCommand.h"
#include "TFDJSONDataSets.h"

#include <QIODevice>
#include <QString>

#include <memory>
#include <vector>

namespace ksb::remote {

struct CatalogueMethod;

class TDSProxyBase {
public:
    // Throws EDSError "Connection cannot be nil.  Make sure the connection has been
    // opened." when connection is nullptr.
    TDSProxyBase(ksb::datasnap::TDSConnection *connection, bool instanceOwner);
    virtual ~TDSProxyBase();
    TDSProxyBase(const TDSProxyBase &) = delete;
    TDSProxyBase &operator=(const TDSProxyBase &) = delete;

    ksb::datasnap::TDSConnection *connection() const { return m_connection; }
    bool instanceOwner() const { return m_instanceOwner; }
    // How many commands this proxy has created so far.
    int preparedCommandCount() const;

    // The command of the method at catalogue position `index`, created and prepared on
    // first use.
    ksb::datasnap::ServerMethodCommand &command(int index);

    // After marshalling: frees a record argument when the proxy owns instances.
    template <class T>
    void releaseArgument(T *argument)
    {
        if (m_instanceOwner)
            delete argument;
    }

protected:
    // The server class that a new command of this method addresses.
    virtual QString serverClassFor(const CatalogueMethod &method) const = 0;

private:
    ksb::datasnap::TDSConnection *m_connection; // not owned
    bool m_instanceOwner;
    std::vector<std::unique_ptr<ksb::datasnap::ServerMethodCommand>> m_commands; // by catalogue position
};

// ---- helpers of the generated call routines ----

void setRecord(TDSProxyBase &proxy, ksb::datasnap::ServerMethodCommand &c, int ordinal, ksb::datasnap::Record *record);
void setDataSets(ksb::datasnap::ServerMethodCommand &c, int ordinal, ksb::datasnap::TFDJSONDataSets *sets);
[[noreturn]] void unreadableAnswer(const ksb::datasnap::ServerMethodCommand &c, const std::exception &e);

// The record of class T (or a registered descendant) at that position; nullptr for null.
template <class T>
std::unique_ptr<T> readRecord(const ksb::datasnap::ServerMethodCommand &c, int ordinal)
{
    if (c.isNull(ordinal))
        return nullptr;
    try {
        return ksb::datasnap::fromJson<T>(c.getJSONValue(ordinal));
    } catch (const ksb::datasnap::MarshalError &e) {
        unreadableAnswer(c, e);
    }
}

// A record of a class that no record header declares yet, created through the registry
// by its wire class name; nullptr for null.
std::unique_ptr<ksb::datasnap::Record> readAnyRecord(const ksb::datasnap::ServerMethodCommand &c, int ordinal,
                                                     const QString &wireClass);

std::unique_ptr<ksb::datasnap::TFDJSONDataSets> readDataSets(ksb::datasnap::ServerMethodCommand &c, int ordinal);

} // namespace ksb::remote
