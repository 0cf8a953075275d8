/*
 * Polls an HTTP job interface from a worker thread for finished background jobs and passes them to
 * the user-interface thread. Execute drives the rounds: a count request decides whether rows are
 * fetched, and CompleteJob acknowledges a row before its callback or OnFinish runs. Requests go
 * out through the replaceable m_get. Callers and worker share the registrations, the last URL and
 * the stop flag, so access to them is locked. Stop sets that flag; the pauses, loops and
 * hand-overs check it, so the worker ends by itself and is not cut off inside a request.
 */
#include "AGSMThread.h"

#include "BASE500Objects.h"
#include "MemTable.h"
#include "MessageBox.h"
#include "SafePath.h"
#include "SessionSettings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QThread>
#include <QUrl>

#include "Curl.h"

#include <condition_variable>
#include <exception>
#include <stdexcept>
#include <thread>

Q_LOGGING_CATEGORY(lcJobs, "ksb.jobs")

namespace ksb::session {

namespace {

QString &accessKeyStore()
{
    static QString key;
    return key;
}

size_t collect(char *data, size_t size, size_t count, void *target)
{
    // libcurl may deliver a body in several pieces, so each is appended. Returning anything but
    // the full byte count would make libcurl abort the transfer.
    static_cast<QByteArray *>(target)->append(data, static_cast<qsizetype>(size * count));
    return size * count;
}

} // namespace

QString jobAccessKey()
{
    return accessKeyStore();
}

void setJobAccessKey(const QString &key)
{
    // A poller copies the key into its identity when it is created, so a change here reaches only
    // pollers created afterwards.
    accessKeyStore() = key;
}

void loadJobSettings(const QString &parFolder)
{
    const QString path = ksb::misc::findFileNoCase(parFolder, QStringLiteral("Session.ini"));
    QSettings ini(path, QSettings::IniFormat);
    // The current key is the default, so a missing entry leaves it unchanged, while an entry that
    // is present but blank clears it.
    setJobAccessKey(ini.value(QStringLiteral("Jobs/AccessKey"), jobAccessKey()).toString().trimmed());
}

JobHttpReply curlJobGet(const QString &url, const QString &sessionToken)
{
    JobHttpReply reply;
    CURL *c = ksb::curl::easy_init();
    if (!c) {
        reply.body = ksb::curl::unavailable().isEmpty() ? QByteArray("curl_easy_init failed") : ksb::curl::unavailable().toUtf8();
        return reply;
    }
    const QByteArray u = url.toUtf8();
    const QByteArray pragma = "Pragma: dssession=" + sessionToken.toUtf8();
    const QByteArray caFile = sessionSettings().caFile.toLocal8Bit();
    // libcurl does not copy this list, so it must stay alive until the transfer is over and is
    // freed only after easy_perform.
    curl_slist *headers = ksb::curl::slist_append(nullptr, pragma.constData());
    ksb::curl::easy_setopt(c, CURLOPT_URL, u.constData());
    ksb::curl::easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    ksb::curl::easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // Requests run on a worker thread, where time-outs must not depend on process-wide signals.
    ksb::curl::easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    ksb::curl::easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(sessionSettings().connectTimeoutMs));
    ksb::curl::easy_setopt(c, CURLOPT_TIMEOUT_MS, long(sessionSettings().readTimeoutMs));
    ksb::curl::easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    ksb::curl::easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // Without a configured file libcurl keeps its own default certificate store; verification
    // stays on either way.
    if (!caFile.isEmpty())
        ksb::curl::easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    ksb::curl::easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
    ksb::curl::easy_setopt(c, CURLOPT_WRITEDATA, &reply.body);
    const CURLcode rc = ksb::curl::easy_perform(c);
    if (rc == CURLE_OK) {
        long status = 0;
        ksb::curl::easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
        reply.status = int(status);
    } else {
        // Covers failures without an HTTP answer, such as a time-out. The error text replaces a
        // partly received body, and callers need only compare the status with 200.
        reply.status = 404;
        reply.body = ksb::curl::easy_strerror(rc);
    }
    ksb::curl::slist_free_all(headers);
    ksb::curl::easy_cleanup(c);
    return reply;
}

QString JobRequestUrl(const QString &endpoint, const QString &method,
                      const QList<std::pair<QString, QString>> &query)
{
    QString url = endpoint + method;
    // The first pair follows a question mark and later ones an ampersand: a = "x y" and b = "1"
    // give ?a=x%20y&b=1. Only values are encoded, so keys must already be fit for a URL.
    QChar sep = u'?';
    for (const auto &[key, value] : query) {
        url += sep + key + u'=' + QString::fromLatin1(QUrl::toPercentEncoding(value));
        sep = u'&';
    }
    return url;
}

} // namespace ksb::session

using ksb::session::JobHttpReply;

std::shared_ptr<TAGSMThread> TAGSMThread::Create(ksb::session::JobIdentity identity, int firstPauseMs, int pauseMs,
                                                 ksb::session::JobHttpGet get)
{
    // The constructor is private, so make_shared cannot reach it. Shared ownership is required
    // because Start and OnUiThread call shared_from_this.
    return std::shared_ptr<TAGSMThread>(new TAGSMThread(std::move(identity), firstPauseMs, pauseMs, std::move(get)));
}

TAGSMThread::TAGSMThread(ksb::session::JobIdentity identity, int firstPauseMs, int pauseMs,
                         ksb::session::JobHttpGet get)
    : m_identity(std::move(identity)), m_firstPauseMs(firstPauseMs), m_pauseMs(pauseMs),
      m_get(get ? std::move(get) : ksb::session::JobHttpGet(ksb::session::curlJobGet))
{
}

TAGSMThread::~TAGSMThread() = default;

void TAGSMThread::Start()
{
    // The exchange lets only one caller through, so a second Start while the worker runs does
    // nothing. No method clears the stop flag, so a stopped poller cannot be used again; create a
    // new one.
    if (m_running.exchange(true))
        return;
    std::thread([self = shared_from_this()] {
        self->Execute();
        self->m_running = false;
    }).detach();
}

void TAGSMThread::Add(int pAGSMID, TNotifyEvent pOnFinnish)
{
    std::lock_guard lock(m_jobsLock);
    SLAGMethods[pAGSMID] = std::move(pOnFinnish);
}

void TAGSMThread::Reset()
{
    std::lock_guard lock(m_jobsLock);
    SLAGMethods.clear();
}

int TAGSMThread::RegisteredJobCount() const
{
    std::lock_guard lock(m_jobsLock);
    return int(SLAGMethods.size());
}

void TAGSMThread::RemoveJob(int pAGSMID)
{
    std::lock_guard lock(m_jobsLock);
    SLAGMethods.erase(pAGSMID);
}

QString TAGSMThread::APIUrl() const
{
    std::lock_guard lock(m_urlLock);
    return m_apiUrl;
}

void TAGSMThread::Stop()
{
    fStopped.SetValue(true);
    Reset();
    // The worker may be inside a request; wait for it with the event loop running, so a
    // hand-over it waits for is cancelled rather than deadlocked.
    QElapsedTimer timer;
    timer.start();
    // One second more than curlJobGet grants a whole request, so a request in progress can
    // normally end first. After the limit Stop returns even if the worker still runs; the worker's
    // own reference keeps the object alive.
    const int limit = ksb::session::sessionSettings().readTimeoutMs + 1000;
    while (m_running.load() && timer.elapsed() < limit) {
        // Events are processed only on the application's own thread; a call from another thread
        // just sleeps between checks.
        if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void TAGSMThread::Pause(int ms)
{
    // Sleeps in slices of 20 ms so that a stop is noticed quickly. For 3000 ms this gives 151
    // slices, slightly over the requested time; 0 ms still gives one.
    const int steps = ms / 20 + 1;
    for (int i = 0; i < steps && !Stopped(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

void TAGSMThread::Execute()
{
    Pause(m_firstPauseMs);
    if (Stopped())
        return;
    // The first fetch ignores registrations and count, so jobs that finished before this poller
    // existed are completed too, through OnFinish when they have no callback.
    try {
        FetchFinishedJobs();
    } catch (const std::exception &e) {
        qCCritical(lcJobs) << "AGSThread.Execute :" << e.what();
    }
    while (!Stopped()) {
        try {
            // The registration check comes first, so an idle poller sends no requests. The catch
            // sits inside the loop so that one failed round does not end the worker.
            if (RegisteredJobCount() > 0 && GetJobCount())
                FetchFinishedJobs();
        } catch (const std::exception &e) {
            qCCritical(lcJobs) << "AGSThread.Execute :" << e.what();
        }
        Pause(m_pauseMs);
    }
}

JobHttpReply TAGSMThread::Request(const QString &method, const QList<std::pair<QString, QString>> &query)
{
    const QString url = ksb::session::JobRequestUrl(m_identity.endpoint, method, query);
    {
        std::lock_guard lock(m_urlLock);
        m_apiUrl = url;
    }
    return m_get(url, m_identity.sessionToken);
}

bool TAGSMThread::GetJobCount()
{
    const JobHttpReply r = Request(QStringLiteral("SYS_AGS_Count"),
                                   {{QStringLiteral("key"), m_identity.accessKey},
                                    {QStringLiteral("Clid"), QString::number(m_identity.klantId)},
                                    {QStringLiteral("dossierid"), QString::number(m_identity.dossierId)},
                                    {QStringLiteral("Username"), m_identity.userLoginName},
                                    {QStringLiteral("counttype"), QStringLiteral("F")},
                                    {QStringLiteral("module"), QStringLiteral("KSB")}});
    if (r.status != 200)
        return false;
    const QJsonDocument doc = QJsonDocument::fromJson(r.body);
    if (!doc.isObject())
        return false;
    // The interface sends the number as text; a number is accepted too.
    const QJsonValue v = doc.object().value(QStringLiteral("AGSCount"));
    // Both "3" and 3 give 3. A missing or unreadable value gives 0, which means no fetch this
    // round.
    const int count = v.isDouble() ? v.toInt() : v.toString().trimmed().toInt();
    return count > 0;
}

void TAGSMThread::FetchFinishedJobs()
{
    const JobHttpReply r = Request(QStringLiteral("SYS_AGS_Get"),
                                   {{QStringLiteral("key"), m_identity.accessKey},
                                    {QStringLiteral("dossierid"), QString::number(m_identity.dossierId)},
                                    {QStringLiteral("Username"), m_identity.userLoginName},
                                    {QStringLiteral("Type"), QStringLiteral("F")}});
    if (r.status != 200) {
        qCCritical(lcJobs).noquote() << "TAGMThread.Finish.Get API error : " + QString::number(r.status);
        return;
    }
    try {
        ksb::memtable::TFDMemTable table;
        table.LoadFromBytes(r.body);
        // The stop flag is checked before each row, so rows left over at a stop are not
        // acknowledged by this poller.
        for (table.First(); !table.Eof() && !Stopped(); table.Next()) {
            CompleteJob(table);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    } catch (const std::exception &e) {
        // An answer that is no job table ends this fetch; the next round asks again.
        qCWarning(lcJobs) << "TAGMThread.Finish.Get :" << e.what();
    }
}

void TAGSMThread::CompleteJob(const ksb::memtable::TFDMemTable &row)
{
    try {
        auto item = ksb::datasnap::makeRecord<TAchtergrondItem>();
        item->ReadFromDS(row);
        const QString status = item->Status == TAchtergrondItem::kStatusFailed ? QStringLiteral("100")
                                                                               : QStringLiteral("4");
        const JobHttpReply r = Request(QStringLiteral("SYS_AGS_Reset"),
                                       {{QStringLiteral("key"), m_identity.accessKey},
                                        {QStringLiteral("Agsmid"), QString::number(item->AGSMID)},
                                        {QStringLiteral("status"), status}});
        if (r.status != 200) {
            // Not acknowledged: the job stays registered and is completed in a later round,
            // so its callback runs only once.
            qCCritical(lcJobs).noquote() << "TAGMThread.Finish.Update API error : " + QString::number(r.status);
            ShowError(QStringLiteral("AGSMThead.Finish.Update HTTPError : ") + QString::number(r.status));
            return;
        }
        TNotifyEvent callback;
        {
            // The callback is copied under the lock but runs without it. Were the lock held during
            // the hand-over, a callback calling Add on the user-interface thread would wait for
            // the worker while the worker waits for it.
            std::lock_guard lock(m_jobsLock);
            const auto it = SLAGMethods.find(item->AGSMID);
            if (it != SLAGMethods.end())
                callback = it->second;
        }
        if (!callback)
            callback = OnFinish;
        // Read now, because the item is moved away below and the id is still needed to remove the
        // registration.
        const int agsmid = item->AGSMID;
        if (callback) {
            // Shared with the hand-over: a callback still running when the poller stops
            // keeps its item.
            std::shared_ptr<const TAchtergrondItem> job(std::move(item));
            try {
                OnUiThread([callback, job] { callback(*job); });
            } catch (...) {
                // Acknowledged: the job is done even when its callback failed.
                RemoveJob(agsmid);
                throw;
            }
        }
        RemoveJob(agsmid);
    } catch (const std::exception &e) {
        qCCritical(lcJobs) << e.what();
        ShowError(QStringLiteral("AGSMThead.Finish.Update Error : ") + QString::fromUtf8(e.what()));
    }
}

void TAGSMThread::ShowError(const QString &text)
{
    // The text is captured by value because a stop can end the wait while the message is still
    // showing.
    OnUiThread([text] { MsgError(0, {}, text); });
}

bool TAGSMThread::OnUiThread(std::function<void()> work)
{
    QCoreApplication *app = QCoreApplication::instance();
    // On the application's own thread the work runs in place; queueing it and then waiting would
    // block the event loop that has to run it.
    if (!app || QThread::currentThread() == app->thread()) {
        if (!Stopped())
            work();
        return !Stopped();
    }
    struct HandOver {
        std::mutex lock;
        std::condition_variable done;
        bool started = false;
        bool finished = false;
        bool cancelled = false;
        std::exception_ptr error; // what the work raised, raised again on the worker
    };
    // Both sides own this state, because after a stop the worker may leave before the queued call
    // has run or finished.
    auto handOver = std::make_shared<HandOver>();
    QMetaObject::invokeMethod(
        app,
        [self = shared_from_this(), handOver, work = std::move(work)] {
            {
                std::lock_guard lock(handOver->lock);
                // Either flag is enough: the worker may already have given up, or a stop may have
                // been requested that it has not noticed yet.
                if (handOver->cancelled || self->Stopped()) {
                    handOver->finished = true;
                    handOver->done.notify_all();
                    return;
                }
                handOver->started = true;
            }
            // An error of the work must not leave the event loop: it goes to the waiting
            // worker, which handles it as its own.
            std::exception_ptr error;
            try {
                work();
            } catch (const std::exception &) {
                error = std::current_exception();
            } catch (...) {
                // Becomes a std::exception because the worker's handlers catch only that type;
                // anything else would leave its thread and terminate the program.
                error = std::make_exception_ptr(std::runtime_error("unknown error"));
            }
            // Taken only after the work has run. The worker needs this lock each time it wakes, so
            // holding it during the work would keep it from noticing a stop.
            std::lock_guard lock(handOver->lock);
            handOver->error = error;
            handOver->finished = true;
            handOver->done.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(handOver->lock);
    while (!handOver->finished) {
        // The wait is cut into 20 ms because setting the stop flag does not signal this condition.
        handOver->done.wait_for(lock, std::chrono::milliseconds(20));
        if (!handOver->finished && Stopped()) {
            // A hand-over that has not begun is dropped; one that runs is not waited for.
            handOver->cancelled = true;
            return false;
        }
    }
    if (handOver->error)
        std::rethrow_exception(handOver->error);
    return true;
}
