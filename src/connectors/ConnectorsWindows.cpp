/*
 * Makes three dialogs openable by name and gives the parameters window a way to create Billit
 * clients. RegisterConnectorsWindows must run before one of these is asked for, and `dm` must
 * outlive the registrations, as each opener keeps the pointer and passes it to the window it
 * makes. A client wraps a connector of its own: login answers later through the connection's
 * signals, while the account and party requests return their result directly and copy only id and
 * name into the caller's list.
 */
#include "ConnectorsWindows.h"

#include "BillitLogin.h"
#include "KSB0004.h"
#include "KSB9001.h"
#include "KSB9002.h"
#include "QV5.BillitConnector.h"
#include "WindowRegistry.h"

#include <QPointer>

namespace {

// The parameters window's view of one Billit connector.
class BillitClientOfConnector : public ksb::session::BillitClient {
public:
    void SetConnectionTokens(const QString &accessToken, const QString &refreshToken) override
    {
        m_connector.SetConnectionTokens(accessToken, refreshToken);
    }
    void SetHeaderPartyID(int dossierParty, int accountantParty, bool isAccountant) override
    {
        m_connector.SetHeaderPartyID(dossierParty, accountantParty, isAccountant);
    }
    void Connect(std::function<void(const ksb::session::BillitLoginResult &)> connected) override
    {
        TBillitConnection *connection = m_connector.Connection.get();
        // Drops whatever was connected to this object's signals, so a second login does not also
        // call the callback of the first.
        QObject::disconnect(connection, nullptr, nullptr, nullptr);
        // The connection is its own context object, so the callback and the pointer it captures go
        // when it goes.
        QObject::connect(connection, &TBillitConnection::Connected, connection, [connection, connected] {
            connected({ true, connection->AccessToken, connection->RefreshToken, {} });
        });
        QObject::connect(connection, &TBillitConnection::AccessDenied, connection,
            [connected](const QString &reason) { connected({ false, {}, {}, reason }); });
        connection->Connect();
    }
    bool GetAccountInformation(QList<ksb::session::BillitParty> *companies, QString *error) override
    {
        if (!m_connector.GetAccountInformation())
            return failed(error);
        for (const TBillitCompany &c : m_connector.AccountInformation.Companies)
            companies->append({ c.PartyId, c.Name });
        return true;
    }
    bool GetParties(const QString &kind, QList<ksb::session::BillitParty> *parties, QString *error) override
    {
        if (!m_connector.GetParties(kind))
            return failed(error);
        for (const TBillitParty &p : m_connector.Parties.PartiesList)
            parties->append({ p.PartyID, p.Name });
        return true;
    }

private:
    bool failed(QString *error) const
    {
        // The connector's own error text goes first; without one the status is shown, for example
        // "Billit antwoordde 404 Not Found".
        if (error) {
            *error = !m_connector.LastExtError.isEmpty() ? m_connector.LastExtError
                                                         : QStringLiteral("Billit antwoordde %1 %2")
                                                               .arg(m_connector.LastStatusCode)
                                                               .arg(m_connector.LastStatusText);
        }
        return false;
    }

    TBillitConnector m_connector;
};

template <class Form> ksb::session::ModuleOpener dialogOpener(TDMForm *dm)
{
    return { [dm](QWidget *owner) { return new Form(dm, owner); }, {} };
}

} // namespace

void RegisterConnectorsWindows(TDMForm *dm)
{
    // The parameters window's "Billit Configuratie" and "Billit Synchronisatie Klanten",
    // both shown modally.
    ksb::session::registerOpener(QStringLiteral("TKSB9001Form"), dialogOpener<TKSB9001Form>(dm));
    ksb::session::registerOpener(QStringLiteral("TKSB9002Form"), dialogOpener<TKSB9002Form>(dm));
    // The journals browser's "Importeren van andere Toepassingen": StelIn(from, to, kind).
    ksb::session::registerOpener(QStringLiteral("TKSB0004Form"),
        { [dm](QWidget *owner) { return new TKSB0004Form(dm, owner); },
            [](QWidget *window, const QString &entry, const QVariantList &args) {
                auto *form = qobject_cast<TKSB0004Form *>(window);
                // False tells the caller that nothing was done: another kind of window, another
                // entry name or fewer than three arguments.
                if (!form || entry != QLatin1String("StelIn") || args.size() < 3)
                    return false;
                form->StelIn(args.value(0).toDouble(), args.value(1).toDouble(), args.value(2).toString());
                return true;
            } });
    // Each call gives a client with a connector of its own.
    ksb::session::billitConnectors().Create = [] { return std::make_unique<BillitClientOfConnector>(); };
}
