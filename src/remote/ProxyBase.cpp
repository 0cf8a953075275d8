/*
 * Turns a catalogue position into a prepared server-method command, and moves records and dataset
 * containers between C++ objects and that command's parameters as JSON. Commands are built on
 * demand and kept per proxy, so the server class is asked for only while a command is being
 * created. The read helpers answer a null parameter with nullptr and turn a MarshalError into an
 * EServerError that names the command.
 */
#include "ProxyBase.h"

#include "RecordRegistry.h"
#include "RemoteCatalogue.h"

namespace ksb::remote {

using namespace ksb::datasnap;

TDSProxyBase::TDSProxyBase(TDSConnection *connection, bool instanceOwner)
    : m_connection(connection), m_instanceOwner(instanceOwner)
{
    if (!connection)
        throw EDSError(QStringLiteral("Connection cannot be nil.  Make sure the connection has been opened."));
}

TDSProxyBase::~TDSProxyBase() = default;

int TDSProxyBase::preparedCommandCount() const
{
    int n = 0;
    for (const auto &c : m_commands)
        n += c ? 1 : 0;
    return n;
}

ServerMethodCommand &TDSProxyBase::command(int index)
{
    // Sized once to the whole catalogue, one empty slot per row. An index outside it makes at()
    // throw std::out_of_range; a negative one does too, because the cast turns it into a huge
    // value.
    if (m_commands.empty())
        m_commands.resize(catalogueMethods().size());
    auto &slot = m_commands.at(static_cast<std::size_t>(index));
    if (!slot) {
        const CatalogueMethod &m = catalogueMethods()[static_cast<std::size_t>(index)];
        // If construction throws, the slot stays empty and the next call tries again.
        slot = std::make_unique<ServerMethodCommand>(*m_connection, m.spec, serverClassFor(m));
    }
    return *slot;
}

void setRecord(TDSProxyBase &, ServerMethodCommand &c, int ordinal, Record *record)
{
    if (!record) {
        c.setNull(ordinal);
        return;
    }
    c.setJSONValue(ordinal, toJson(*record));
}

void setDataSets(ServerMethodCommand &c, int ordinal, TFDJSONDataSets *sets)
{
    if (!sets)
        c.setNull(ordinal);
    else
        c.setJSONValue(ordinal, sets->toJson());
}

void unreadableAnswer(const ServerMethodCommand &c, const std::exception &e)
{
    throw EServerError(200, QStringLiteral("The server's answer to %1 could not be read: %2")
                                .arg(c.text(), QString::fromUtf8(e.what())));
}

namespace {

// A record slot whose class is known only by its wire name.
class NamedSlot final : public ObjectSlot {
public:
    NamedSlot(std::unique_ptr<Record> &p, const QString &name) : m_p(p), m_name(name) {}
    Record *get() const override { return m_p.get(); }
    QString declaredClassName() const override { return m_name; }
    std::unique_ptr<Record> makeDeclared() const override { return RecordRegistry::instance().create(m_name); }
    bool set(std::unique_ptr<Record> r) override
    {
        m_p = std::move(r);
        return true;
    }
    void clear() override { m_p.reset(); }

private:
    std::unique_ptr<Record> &m_p;
    QString m_name;
};

} // namespace

std::unique_ptr<Record> readAnyRecord(const ServerMethodCommand &c, int ordinal, const QString &wireClass)
{
    if (c.isNull(ordinal))
        return nullptr;
    std::unique_ptr<Record> out;
    try {
        // The slot writes through a reference to out, so out has to be declared first and outlive
        // it.
        NamedSlot slot(out, wireClass);
        readJsonInto(c.getJSONValue(ordinal), slot);
    } catch (const MarshalError &e) {
        unreadableAnswer(c, e);
    }
    return out;
}

std::unique_ptr<TFDJSONDataSets> readDataSets(ServerMethodCommand &c, int ordinal)
{
    if (c.isNull(ordinal))
        return nullptr;
    try {
        return c.takeDataSets(ordinal);
    } catch (const MarshalError &e) {
        unreadableAnswer(c, e);
    }
}

} // namespace ksb::remote
