/*
 * Keeps the session's one server connection usable and hands out bookkeeping proxies on it. A
 * hand-out passes CheckConnection, which tests when a limit, a forced call or a noted failure asks
 * for it; a failed test leads through RepairOnThisThread into Reconnect. m_gate guards the
 * counter, the time stamp and the state flags, and must be free while Reconnect runs, because
 * Reconnect can take it itself. Reconnect builds its proxies directly on the connection, since the
 * gate gives none while m_reconnecting is set. LoginSucceeded clears the unusable and repair
 * flags.
 */
#include "DMForm.h"

#include "MessageBox.h"
#include "MiscFunctions.h"
#include "QuarnelMethods.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QThread>

using namespace ClientVar;
using ksb::datasnap::EDSError;
using ksb::datasnap::ETransportError;

Q_LOGGING_CATEGORY(lcConnection, "ksb.connection")

namespace {

const QString kLoginAgain = QStringLiteral("Verbinding verbroken - Gelieve opnieuw in te loggen");
const QString kConnectionLost = QStringLiteral("Verbinding verbroken, Gelieve opnieuw op te starten");

// Shows why the connection could not be opened again.
void showOpenFailure(const std::exception &e)
{
    // Only transport errors get a dialog here; for another exception the caller's failed result is
    // the only sign.
    const auto *transport = dynamic_cast<const ETransportError *>(&e);
    if (!transport)
        return;
    switch (transport->socketCode()) {
    case 10061:
        MsgErrorEx(0, {}, QStringLiteral("Geen verbinding met Quarnel Server!"), QStringLiteral("Connection Refused"), QString());
        break;
    case 10064:
        MsgErrorEx(0, {}, QStringLiteral("Geen verbinding met Quarnel Server!"), QStringLiteral("Server niet gevonden"), QString());
        break;
    default:
        MsgErrorEx(0, {}, QStringLiteral("Verbinding met Quarnel mislukt"), transport->message(), QString());
        break;
    }
}

} // namespace

TDMForm::TDMForm(QObject *parent)
    : TQVBasisDM(parent)
    , KSBServerMethodsClient_LastTS(ksb::session::currentDateTimeUtc())
{
    InitDossierModule();
}

TDMForm::~TDMForm()
{
    // The poller reads the module's connection and tables: stop it while they still exist
    // (members are destroyed after this body, the jobs object last of all).
    if (BGJobs)
        BGJobs->StopJobPoller();
}

bool TDMForm::IsUiThread() const
{
    // Without an application object this gives false, so no repair with dialogs is attempted then.
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

bool TDMForm::ConnectionUnusable() const
{
    std::lock_guard lock(m_gate);
    return m_unusable;
}

void TDMForm::LoginSucceeded()
{
    std::lock_guard lock(m_gate);
    m_unusable = false;
    m_needsRepair = false;
    KSBServerMethodsClient_Counter = 0;
    KSBServerMethodsClient_LastTS = ksb::session::currentDateTimeUtc();
}

bool TDMForm::TestConnection()
{
    auto *connection = FDSconnection.get();
    if (!connection->Connected())
        return false;
    try {
        TKSBServerMethodsClient proxy(connection, false);
        const auto result = proxy.B_TestConnection(123.321, QStringLiteral("TestBoekhouding"));
        // 123.321 has no exact binary form, so both sides are rounded to three decimals before
        // they are compared.
        return result && RoundDec(result->DPar1, 3) == RoundDec(123.321, 3)
               && result->Par1 == QLatin1String("TestBoekhouding");
    } catch (const std::exception &) {
        return false;
    }
}

// Called with the gate locked; returns with it locked. Repairs only on the user-interface
// thread and runs the reconnect (with its dialogs) unlocked.
bool TDMForm::RepairOnThisThread(std::unique_lock<std::mutex> &lock)
{
    if (!IsUiThread()) {
        // The flag outlives this call: the next CheckConnection skips the test and goes straight
        // to the repair.
        m_needsRepair = true;
        return false;
    }
    m_reconnecting = true;
    lock.unlock();
    bool ok = false;
    try {
        const auto result = Reconnect();
        ok = result && result->IsSuccess;
    } catch (const std::exception &e) {
        qCWarning(lcConnection) << "reconnect failed:" << e.what();
        // An exception can leave a session that is only partly restored. With the connection
        // closed, the next hand-out finds it not connected and tries the repair again.
        FDSconnection->Close();
    }
    // The flags may only change under the lock, and the caller expects to get the lock back held.
    lock.lock();
    m_reconnecting = false;
    if (ok)
        m_needsRepair = false;
    return ok && !m_unusable;
}

bool TDMForm::CheckConnection(bool pForceTest)
{
    std::unique_lock lock(m_gate);
    if (m_unusable || m_reconnecting)
        return false;
    const qint64 seconds = KSBServerMethodsClient_LastTS.secsTo(ksb::session::currentDateTimeUtc());
    // A limit of -1 switches that check off. The comparison is strict: with ConnMaxCount 10,
    // eleven hand-outs bring the counter to 11, and the twelfth request runs the test.
    const bool due = pForceTest || m_needsRepair
                     || (ConnMaxCount != -1 && KSBServerMethodsClient_Counter > ConnMaxCount)
                     || (ConnMaxSeconds != -1 && seconds > ConnMaxSeconds);
    if (!due)
        return true;
    KSBServerMethodsClient_Counter = 0;
    // A failure that was already noted needs no second test; the repair follows at once.
    if (!m_needsRepair && TestConnection())
        return true;
    return RepairOnThisThread(lock);
}

std::unique_ptr<TKSBServerMethodsClient> TDMForm::GetKSBServerMethodsClient(bool pForceTest)
{
    try {
        if (!CheckConnection(pForceTest))
            return nullptr;
        // CheckConnection released the lock on return, so another thread may have changed the
        // state since; the flags are read again before a proxy is made.
        std::unique_lock lock(m_gate);
        if (m_unusable || m_reconnecting)
            return nullptr;
        // Catches a connection that is closed while no test was due yet.
        if (!FDSconnection->Connected() && !RepairOnThisThread(lock))
            return nullptr;
        auto proxy = std::make_unique<TKSBServerMethodsClient>(FDSconnection.get(), false);
        KSBServerMethodsClient_LastTS = ksb::session::currentDateTimeUtc();
        ++KSBServerMethodsClient_Counter;
        return proxy;
    } catch (...) {
        return nullptr;
    }
}

std::unique_ptr<TKSBServerMethodsClient> TDMForm::RequireKSBServerMethodsClient(bool pForceTest)
{
    auto proxy = GetKSBServerMethodsClient(pForceTest);
    if (!proxy)
        throw EDSError(kConnectionLost);
    return proxy;
}

std::unique_ptr<TResult> TDMForm::Reconnect()
{
    auto result = ksb::datasnap::makeRecord<TResult>();
    // Kept because the login overwrites SessionID, and the lost server session is closed by its
    // old number afterwards.
    const int oldSession = SessionID;
    auto *connection = FDSconnection.get();

    if (connection->Connected()) {
        try {
            connection->Close();
        } catch (const std::exception &e) {
            // A broken connection may fail to close; that is only logged, and opening is tried
            // anyway.
            qCWarning(lcConnection) << "fdsconnection.close :" << e.what();
        }
    }
    try {
        connection->Open();
    } catch (const std::exception &e) {
        showOpenFailure(e);
        result->IsSuccess = false;
        return result;
    }

    if (OnStopJobPoller) {
        try {
            OnStopJobPoller();
        } catch (...) {
        }
    }

    // The wire password is derived anew from the kept inner hash with today's date.
    std::unique_ptr<TLoginResult> login;
    try {
        TQuarnelMethodsClient proxy(connection, false);
        login = proxy.QV_Login(KlantID, UserLoginName,
                               ksb::session::WirePassword(ksb::session::currentDateTime().date(), UserPassHash));
    } catch (const EDSError &e) {
        MsgErrorEx(0, {}, QStringLiteral("Niet mogelijk om te in te loggen"), e.message(), QString());
        login.reset();
    } catch (const std::exception &e) {
        MsgErrorEx(0, {}, QStringLiteral("Niet mogelijk om te in te loggen"), QString::fromUtf8(e.what()), QString());
        login.reset();
    }
    if (!login || !login->IsSuccess) {
        result->IsSuccess = false;
        result->ExtMss = kLoginAgain;
        return result;
    }

    SessionID = login->SessionID;
    LoginPar1 = login->Par1;
    login.reset();
    {
        TKSBServerMethodsClient proxy(connection, false);
        proxy.S_CloseSessions(QString::number(oldSession), QString(), QString());
    }
    // With DossierID 0 no dossier is open, and the new login alone restores the session.
    if (DossierID != 0) {
        std::unique_ptr<TResult> bound;
        {
            TKSBServerMethodsClient proxy(connection, false);
            bound = proxy.B_OpenSession(DossierID, QString());
        }
        if (!bound || !bound->IsSuccess) {
            // Without the dossier every call of the windows would fail: the session cannot
            // be used until the user logs in again.
            connection->Close();
            {
                std::lock_guard lock(m_gate);
                m_unusable = true;
            }
            result->IsSuccess = false;
            result->ExtMss = kLoginAgain;
            MsgError(0, {}, kLoginAgain);
            return result;
        }
        if (OnReloadDossierAndYear)
            OnReloadDossierAndYear();
        TKSBServerMethodsClient proxy(connection, false);
        // The new server session has to be told the work date and active period again; the client
        // still holds both.
        proxy.B_PAR_Werkdatum(SoortAktPer, WerkDatum, AktPerVanDatum, AktPerTotDatum);
    }
    return result;
}

bool TDMForm::CallWithRetry(const std::function<bool(TKSBServerMethodsClient &)> &call)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            // The first attempt tests only when a test is due, the second one always. The call can
            // therefore run twice and must tolerate that.
            auto proxy = GetKSBServerMethodsClient(attempt == 1);
            if (proxy && call(*proxy))
                return true;
        } catch (const std::exception &) {
        }
    }
    MsgError(0, {}, kConnectionLost);
    return false;
}
