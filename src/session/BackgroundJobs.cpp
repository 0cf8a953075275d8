/*
 * Submits background jobs to the server, keeps one poller for the open dossier, and words the
 * notices about finished jobs. A successful submission yields a job id, which is registered with
 * the poller; jobs without a callback come back through NotifyJobFinished and go to the tray
 * function. Each new poller gets a snapshot of the client state, so a change of dossier or session
 * needs StartJobPoller again.
 */
#include "BackgroundJobs.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DSConnection.h"
#include "MessageBox.h"
#include "QuarnelMethods.h"

namespace {

QString titleFor(const TAchtergrondItem &item)
{
    // A name given with the job wins over the tables below. Otherwise Module, Soort and Method
    // choose together, and the same number can differ by Soort: for KSB, 3510 is "Nieuwe
    // IC_Listing" under 1 but "Quarnel 5" under 0.
    if (item.Pars && !item.Pars->RNaam.isEmpty())
        return item.Pars->RNaam;
    const QString fallback = QStringLiteral("Quarnel 5");
    if (item.Module == QLatin1String("COM")) {
        if (item.Soort != 1)
            return fallback;
        switch (item.Method) {
        case 1:
            return QStringLiteral("Importeren van UBL-bestand");
        case 2093:
            return QStringLiteral("Versturen E-mails");
        default:
            return fallback;
        }
    }
    if (item.Module != QLatin1String("KSB"))
        return fallback;
    if (item.Soort == 0) {
        switch (item.Method) {
        case 0:
        case 1:
            return QStringLiteral("Afdrukken Dagboeken");
        case 500:
        case 501:
            return QStringLiteral("Scans importeren");
        case 1101:
            return QStringLiteral("Historieken Klant/Leverancier");
        case 2500:
            // This job gets an empty title on purpose of the table, not the fallback.
            return QString();
        case 3000:
            return QStringLiteral("BTW Samenvatting");
        case 3001:
            return QStringLiteral("Controle Omzet");
        case 3002:
        case 3003:
        case 3004:
            return QStringLiteral("Vergelijking omzet en BTW");
        case 9310:
            return QStringLiteral("Rappeltest");
        default:
            return fallback;
        }
    }
    if (item.Soort == 1) {
        switch (item.Method) {
        case 0:
            return QStringLiteral("Definitief Boeken");
        case 3500:
            return QStringLiteral("Nieuwe BTW-Aangifte");
        case 3510:
            return QStringLiteral("Nieuwe IC_Listing");
        case 3520:
            return QStringLiteral("Nieuwe BTW-Listing");
        case 3530:
            return QStringLiteral("Nieuwe BTW-Afrekening");
        case 9300:
            return QStringLiteral("RAppels Opmaken");
        case 9320:
            return QStringLiteral("Rappel Afrdrukken/Mailen");
        case 9340:
            return QStringLiteral("Rappel Aanpassen");
        case 9341:
            return QStringLiteral("Rappels Afdrukken/Emailen");
        default:
            return fallback;
        }
    }
    return fallback;
}

QString textFor(const TAchtergrondItem &item)
{
    QString text = QStringLiteral("Succesvol uitgevoerd !");
    if (item.Status == TAchtergrondItem::kStatusFailed)
        text = item.Errorlog.isEmpty() ? QStringLiteral("FOUT bij opmaken Rapport/Achtergrondopdracht") : item.Errorlog;
    // The text chosen from Status stands only for other modules or without a result. For a KSB job
    // with Soort 0 or 1 the result decides from here on and replaces it, even an Errorlog text.
    if (!item.Result || item.Module != QLatin1String("KSB"))
        return text;
    const TResult &r = *item.Result;
    if (item.Soort == 0) {
        if (!r.IsSuccess)
            return QStringLiteral("Rapport mislukt ");
        return r.ExtMss.isEmpty() ? QStringLiteral("Rapport succesvol!") : r.ExtMss;
    }
    if (item.Soort == 1)
        return item.Method == 0 && !r.IsSuccess ? r.ExtMss : QStringLiteral("Achtergrondopdracht");
    return text;
}

} // namespace

TJobNotice JobNoticeFor(const TAchtergrondItem *Sender)
{
    if (!Sender)
        return {QStringLiteral("Quarnel"), QStringLiteral("Achtergrond opdracht succesvol uitgevoerd")};
    auto copy = ksb::datasnap::makeRecord<TAchtergrondItem>();
    copy->Assign(*Sender);
    return {titleFor(*copy), textFor(*copy)};
}

QString JobFailureFor(const TAchtergrondItem &job)
{
    const QString fallback = QStringLiteral("FOUT bij opmaken Rapport/Achtergrondopdracht");
    // A failed status takes precedence over the result. Unlike the notice text, this does not
    // depend on Module or Soort, and a job without a result counts as succeeded unless its status
    // says otherwise.
    if (job.Status == TAchtergrondItem::kStatusFailed)
        return job.Errorlog.isEmpty() ? fallback : job.Errorlog;
    if (job.Result && !job.Result->IsSuccess)
        return job.Result->ExtMss.isEmpty() ? fallback : job.Result->ExtMss;
    return QString();
}

TBGJobs::TBGJobs(std::function<ksb::datasnap::TDSConnection *()> connection,
                 std::function<void(const QString &, const QString &)> tray)
    : m_connection(std::move(connection)), m_tray(std::move(tray))
{
}

TBGJobs::~TBGJobs()
{
    // The poller's OnFinish holds a bare pointer to this object, so the poller must be stopped
    // before the members go.
    if (MyAGSMThread)
        MyAGSMThread->Stop();
}

int TBGJobs::AddBGMethod2(TRPars *pPars, TAGSMThread::TNotifyEvent pOnFinnish)
{
    std::unique_ptr<TResult> result;
    QString failure;
    try {
        ksb::datasnap::TDSConnection *connection = m_connection ? m_connection() : nullptr;
        TQuarnelMethodsClient proxy(connection, false);
        result = proxy.S_BS_Add(pPars);
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    if (result && result->IsSuccess && failure.isEmpty()) {
        const int jobId = result->xGood;
        // Running stays true until the worker has really ended, so Stopped is checked as well.
        // This must come before Add: StartJobPoller replaces the poller, and a registration made
        // on the old one would be lost.
        if (!MyAGSMThread || !MyAGSMThread->Running() || MyAGSMThread->Stopped())
            StartJobPoller();
        MyAGSMThread->Add(jobId, std::move(pOnFinnish));
        return jobId;
    }
    // An exception text fills both messages; otherwise the result supplies one for the user and
    // one for the details. With RNr 12 and RNaam "Omzet" the details start with "12:Omzet",
    // followed by a carriage return and the internal text.
    const QString ext = failure.isEmpty() && result ? result->ExtMss : failure;
    const QString intern = failure.isEmpty() && result ? result->IntMss : failure;
    const QString job = pPars ? QString::number(pPars->RNr) + QStringLiteral(":") + pPars->RNaam : QString();
    MsgErrorEx(0, {}, QStringLiteral("FOUT : Achtergrond procedure niet gestart."), ext, job + u'\r' + intern);
    return -1;
}

void TBGJobs::StartJobPoller()
{
    StopJobPoller();
    // Copied here on the calling thread, so the worker does not read the client state while it may
    // be changing. Without a connection the token stays empty.
    ksb::session::JobIdentity who;
    who.endpoint = ClientVar::DefaultAPIEndpoint;
    who.accessKey = ksb::session::jobAccessKey();
    who.klantId = ClientVar::KlantID;
    who.dossierId = ClientVar::DossierID;
    who.userLoginName = ClientVar::UserLoginName;
    if (ksb::datasnap::TDSConnection *c = m_connection ? m_connection() : nullptr)
        who.sessionToken = c->sessionId();
    MyAGSMThread = TAGSMThread::Create(who, FirstPauseMs, PauseMs, HttpGet);
    // Must be set before Start, because the worker reads OnFinish without a lock.
    MyAGSMThread->OnFinish = [this](const TAchtergrondItem &item) { NotifyJobFinished(&item); };
    MyAGSMThread->Start();
}

void TBGJobs::StopJobPoller()
{
    if (MyAGSMThread) {
        // Stop can process events while it waits, so other handlers may run before the pointer is
        // cleared.
        MyAGSMThread->Stop();
        MyAGSMThread.reset();
    }
}

void TBGJobs::NotifyJobFinished(const TAchtergrondItem *Sender)
{
    const TJobNotice notice = JobNoticeFor(Sender);
    // Without a tray function the notice is dropped silently.
    if (m_tray)
        m_tray(notice.title, notice.text);
}
