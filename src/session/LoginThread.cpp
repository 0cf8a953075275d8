/*
 * Runs a login in two stages on a worker thread and reports to the user-interface thread. run()
 * calls Authenticate(), which leaves the application server's address in HostName and Poort; only
 * when that succeeds does LoginMethod() point the same connection at that address and fetch
 * Result. Progress texts go through Update(), and both they and the final AfterLogin pass through
 * CallOnUiThread(), which normally holds the worker until the call has run. A failure becomes a
 * progress text, an error inside Result, or both.
 */
#include "LoginThread.h"

#include "QVAuthMethods.h"
#include "QuarnelMethods.h"

#include <QMetaObject>

#include <chrono>
#include <future>

using ksb::datasnap::EDSError;
using ksb::datasnap::ETransportError;

namespace {

const QString CRCR = QStringLiteral("\r\r");

// Takes the exception by reference, so its real type is still there for the casts. The two program
// types carry their text as a QString; for others the bytes of what() are read as UTF-8.
QString messageOf(const std::exception &e)
{
    if (const auto *ds = dynamic_cast<const EDSError *>(&e))
        return ds->message();
    if (const auto *own = dynamic_cast<const ksb::rtl::Exception *>(&e))
        return own->message();
    return QString::fromUtf8(e.what());
}

} // namespace

TLoginThread::TLoginThread(ksb::datasnap::TDSConnection *connection, const QString &applicationName, QObject *uiContext)
    : m_connection(connection)
    , m_applicationName(applicationName)
    , m_ui(uiContext)
{
}

TLoginThread::~TLoginThread()
{
    m_connection = nullptr;
}

ksb::datasnap::TDSConnection *TLoginThread::MyConnection() const
{
    if (!m_connection)
        throw MyException(QStringLiteral("Geen verbinding meer"));
    return m_connection;
}

void TLoginThread::Start()
{
    // Connected before start(), so even a run that ends at once finds the deletion in place.
    connect(this, &QThread::finished, this, &QObject::deleteLater);
    start();
}

// Runs fn on the context object's thread and blocks until it has run. Once a stop is asked or the
// context is gone it returns early, so a caller can't count on fn having run.
void TLoginThread::CallOnUiThread(const std::function<void()> &fn)
{
    QObject *ui = m_ui.data();
    if (!ui || m_stop)
        return;
    // On that thread already, queueing and then waiting would block the very thread that has to
    // run the call, so fn runs directly.
    if (QThread::currentThread() == ui->thread()) {
        fn();
        return;
    }
    // The promise lives only in the posted call: when the context goes away before the
    // call ran, the call is dropped with it and the wait ends.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    QMetaObject::invokeMethod(
        ui, [done = std::move(done), fn]() mutable {
            fn();
            done->set_value();
            done.reset();
        },
        Qt::QueuedConnection);
    // Waits in slices of 50 ms so that a stop or a vanished context is noticed in between. A
    // dropped call destroys the promise unset, which also makes the future ready; get() is not
    // called, so nothing is raised for it here.
    while (finished.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        if (m_stop || !m_ui)
            return;
    }
}

void TLoginThread::Update(const QString &pOpmerking)
{
    if (!UpdateEvent)
        return;
    CallOnUiThread([this, pOpmerking] { UpdateEvent(pOpmerking); });
}

// True only when the server answered with IsSuccess, and only then are HostName and Poort filled.
bool TLoginThread::Authenticate()
{
    // Stands outside the try: without a connection there is nothing to close below, so the
    // exception goes on to run().
    auto *connection = MyConnection();
    auto info = ksb::datasnap::makeRecord<TClientInfo>();
    Update(QStringLiteral("Connecteren met Authentication Server"));
    bool named = false;
    try {
        connection->Open();
        info->Login = Login;
        info->KlantID = KlantID;
        info->Versie.QVVersie = Version.QVVersie;
        info->Versie.ServerVersie = Version.ServerVersie;
        info->Versie.ClientVersie = Version.ClientVersie;
        info->Versie.IsBeta = Version.IsBeta;
        info->Versie.AppVersie = 0;
        info->Versie.InterneVersie = 0;
        info->Versie.OsType = 0;
        std::unique_ptr<TAuthResult> answer;
        {
            // The inner block ends the proxy before the connection is closed below.
            TQVAuthMethodsClient proxy(connection, false);
            answer = proxy.QV_GetServerInfo(m_applicationName, info.get());
        }
        if (answer) {
            // Copied before IsSuccess is looked at, so a refused login can still report a newer
            // version.
            NewVersionAvailable = answer->ClientUpdateAvailable;
            NieuweVersie = answer->LaatsteVersie;
        }
        if (answer && answer->IsSuccess) {
            HostName = answer->ConnectedServer.Hostname;
            Poort = QString::number(answer->ConnectedServer.Poort);
            named = true;
        } else if (answer) {
            Update(QStringLiteral("Quarnel Authenticatie mislukt!") + CRCR
                   + (answer->ExtMss.isEmpty() ? answer->IntMss : answer->ExtMss));
        } else {
            Update(QStringLiteral("Quarnel Authenticatie mislukt!") + CRCR);
        }
    } catch (const ETransportError &e) {
        // This handler must precede the general one, or the socket code would go unused. Code
        // 10051, for example, reports that no network was found; a code not listed shows the
        // exception's own text.
        switch (e.socketCode()) {
        case 10051:
            Update(QStringLiteral("Geen verbinding met Quarnel Authenticatie Server!") + CRCR + QStringLiteral("Geen netwerk gevonden."));
            break;
        case 10061:
            Update(QStringLiteral("Geen verbinding met Quarnel Authenticatie Server!") + CRCR
                   + QStringLiteral("Test je internet verbinding."));
            break;
        case 10064:
            Update(QStringLiteral("Geen verbinding met Quarnel Authenticatie Server!") + CRCR + QStringLiteral("Server niet gevonden."));
            break;
        default:
            Update(QStringLiteral("Verbinding met Quarnel Authenticatie mislukt :") + CRCR + e.message());
            break;
        }
        named = false;
    } catch (const std::exception &e) {
        if (connection->Connected())
            Update(QStringLiteral("Quarnel Authenticatie mislukt!") + CRCR + messageOf(e));
        else
            Update(QStringLiteral("Verbinding met Quarnel Authenticatie mislukt :") + CRCR + messageOf(e));
        named = false;
    }
    // Reached after success and after a handled failure alike, so the authentication server's
    // connection does not stay open.
    connection->Close();
    return named;
}

// Needs HostName and Poort from a successful Authenticate(). On success the connection is left
// open for the client's further use.
void TLoginThread::LoginMethod()
{
    Update(QStringLiteral("Authenticatie succesvol....") + QLatin1Char('\r') + QStringLiteral("Poging tot inloggen : ") + Login);
    try {
        auto *connection = MyConnection();
        connection->Close();
        connection->setHostName(HostName);
        connection->setPort(Poort.toInt());
        connection->setUserName(m_applicationName);
        connection->setPassword(QString());
        connection->Open();
        TQuarnelMethodsClient proxy(connection, false);
        Result = proxy.QV_Login(KlantID, Login, Pass);
    } catch (const std::exception &e) {
        // When the exception came before QV_Login returned, Result is still null and a record is
        // needed to hold the error.
        if (!Result)
            Result = ksb::datasnap::makeRecord<TLoginResult>();
        Result->HandleException(e);
        // The null check on m_connection further down covers the case where MyConnection() itself
        // raised.
        const auto *transport = dynamic_cast<const ETransportError *>(&e);
        if (transport && transport->socketCode() == 10061)
            Update(QStringLiteral("Geen verbinding met Quarnel Server!") + CRCR + QStringLiteral("Connection Refused"));
        else if (transport && transport->socketCode() == 10064)
            Update(QStringLiteral("Geen verbinding met Quarnel Server!") + CRCR + QStringLiteral("Server niet gevonden"));
        else if (transport)
            Update(QStringLiteral("Verbinding met Quarnel mislukt :") + CRCR + transport->message());
        else if (m_connection && m_connection->Connected())
            Update(QStringLiteral("Login Mislukt! ") + CRCR + messageOf(e));
        else
            Update(QStringLiteral("Verbinding met Quarnel Server Mislukt!") + CRCR + messageOf(e));
    }
}

void TLoginThread::run()
{
    try {
        // A stop asked during the authentication leaves the application server alone, so
        // a window waiting for this thread waits for one call at most.
        if (Authenticate() && !m_stop)
            LoginMethod();
    } catch (const std::exception &e) {
        // Takes what escaped the two steps, such as a missing connection in Authenticate(). When
        // Authenticate() just returns false, Result stays null and AfterLogin has to allow for
        // that.
        Result = ksb::datasnap::makeRecord<TLoginResult>();
        Result->HandleException(e);
    }
    if (AfterLogin)
        CallOnUiThread([this] { AfterLogin(this); });
}
