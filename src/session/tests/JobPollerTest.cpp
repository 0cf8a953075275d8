// Background jobs: submission, the poller against the stand-in's HTTP job interface, the
// default notice, and the interface's identity checks.
#include "JobsFixture.h"

#include "AGSMThread.h"
#include "BASE500Objects.h"
#include "BackgroundJobs.h"
#include "ClientVar.h"
#include "Presenter.h"
#include "SessionSettings.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTimer>

#include <atomic>
#include <mutex>
#include <thread>

using ksb::session::JobHttpReply;
using ksb::ui::Presenter;

namespace {

// Counts the requests per method and lets a test change answers.
struct RecordingHttp {
    std::mutex lock;
    QStringList urls;
    std::function<std::optional<JobHttpReply>(const QString &url)> override;

    ksb::session::JobHttpGet get()
    {
        return [this](const QString &url, const QString &token) {
            {
                std::lock_guard l(lock);
                urls << url;
            }
            if (override)
                if (auto r = override(url))
                    return *r;
            return ksb::session::curlJobGet(url, token);
        };
    }
    int count(const QString &method)
    {
        std::lock_guard l(lock);
        int n = 0;
        for (const QString &u : urls)
            n += u.contains(u'/' + method + u'?') ? 1 : 0;
        return n;
    }
};

QList<Presenter::Shown> trays()
{
    QList<Presenter::Shown> out;
    for (const auto &s : Presenter::instance().history())
        if (s.name == QLatin1String("tray"))
            out << s;
    return out;
}

} // namespace

class JobPollerTest : public JobsFixture {
protected:
    void SetUp() override
    {
        JobsFixture::SetUp();
        jobsModule = std::make_unique<TBGJobs>([this] { return connection.get(); },
                                               [](const QString &t, const QString &m) {
                                                   Presenter::instance().trayMessage(t, m);
                                               });
        jobsModule->FirstPauseMs = 50;
        jobsModule->PauseMs = 30;
        jobsModule->HttpGet = http.get();
    }
    void TearDown() override
    {
        jobsModule.reset();
        JobsFixture::TearDown();
    }

    std::unique_ptr<TRPars> reportPars(const QString &name)
    {
        auto pars = ksb::datasnap::makeRecord<TRPars>();
        pars->RNr = 7; // a report that needs no selection
        pars->RNaam = name;
        pars->MSoort = 0;
        return pars;
    }

    RecordingHttp http;
    std::unique_ptr<TBGJobs> jobsModule;
};

TEST_F(JobPollerTest, SubmittedReportCompletesOnceWithTrayNoticeAndLandsInTheArchive)
{
    auto pars = reportPars(QStringLiteral("Ratio analyse"));
    const int id = jobsModule->AddBGMethod2(pars.get(), {});
    ASSERT_GT(id, 0);
    ASSERT_TRUE(jobsModule->MyAGSMThread) << "submitting starts the poller";

    ASSERT_TRUE(waitFor([&] { return !trays().isEmpty(); }));
    EXPECT_EQ(trays().first().title, QStringLiteral("Ratio analyse"));
    EXPECT_EQ(trays().first().text, QStringLiteral("Rapport succesvol!"));
    EXPECT_EQ(jobStatus(id), 4);
    ASSERT_TRUE(waitFor([&] { return jobsModule->MyAGSMThread->RegisteredJobCount() == 0; }));

    // Later rounds ask nothing more and notify nothing more.
    const int gets = http.count(QStringLiteral("SYS_AGS_Get"));
    waitFor([] { return false; }, 200);
    EXPECT_EQ(trays().size(), 1);
    EXPECT_EQ(http.count(QStringLiteral("SYS_AGS_Get")), gets);

    QSqlQuery q(db());
    q.exec(QStringLiteral("SELECT rnaam, gebruiker, substr(content, 1, 5) FROM rapporten"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Ratio analyse"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("demo"));
    EXPECT_EQ(q.value(2).toByteArray(), QByteArray("%PDF-"));
}

TEST_F(JobPollerTest, FailedJobIsAcknowledgedWith100AndItsCallbackRunsOnce)
{
    jobsModule->FirstPauseMs = 300; // the job must be registered before the first fetch
    jobsModule->StartJobPoller();
    const int id = insertJob(QStringLiteral("demo"), 1, 3500, 99, QString(), QStringLiteral("Geen periode"));
    std::atomic<int> calls{0};
    QString log;
    jobsModule->MyAGSMThread->Add(id, [&](const TAchtergrondItem &item) {
        ++calls;
        log = item.Errorlog;
    });
    ASSERT_TRUE(waitFor([&] { return calls.load() > 0; }));
    EXPECT_EQ(log, QStringLiteral("Geen periode"));
    EXPECT_EQ(jobStatus(id), 100);
    waitFor([] { return false; }, 150);
    EXPECT_EQ(calls.load(), 1);
    EXPECT_TRUE(trays().isEmpty()) << "a job with its own callback gets no default notice";
    EXPECT_TRUE(http.urls.filter(QStringLiteral("SYS_AGS_Reset")).first().endsWith(QStringLiteral("status=100")));
}

TEST_F(JobPollerTest, CallbackThatFailsIsShownAndThePollerGoesOnWithTheNextJob)
{
    // A window's callback that raises must not leave the event loop: the user sees the
    // error, the next job's callback still runs.
    Presenter::instance().answerAlways(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNok")));
    jobsModule->FirstPauseMs = 300;
    jobsModule->StartJobPoller();
    const int failing = insertJob(QStringLiteral("demo"), 1, 0, 3);
    const int next = insertJob(QStringLiteral("demo"), 1, 0, 3);
    std::atomic<int> nextCalls{0};
    jobsModule->MyAGSMThread->Add(failing, [](const TAchtergrondItem &) {
        throw std::runtime_error("rapportvenster gesloten");
    });
    jobsModule->MyAGSMThread->Add(next, [&](const TAchtergrondItem &) { ++nextCalls; });

    ASSERT_TRUE(waitFor([&] { return nextCalls.load() > 0; }));
    EXPECT_EQ(jobStatus(failing), 4);
    EXPECT_EQ(jobStatus(next), 4);
    bool shown = false;
    for (const auto &s : Presenter::instance().history())
        shown = shown || s.text.contains(QLatin1String("AGSMThead.Finish.Update Error : rapportvenster gesloten"));
    EXPECT_TRUE(shown);
    ASSERT_TRUE(waitFor([&] { return jobsModule->MyAGSMThread->RegisteredJobCount() == 0; }));
}

TEST_F(JobPollerTest, FirstFetchCompletesEarlierJobsOfThisUserAndDossierOnly)
{
    const int mine = insertJob(QStringLiteral("demo"), 1, 9300, 3);
    const int failed = insertJob(QStringLiteral("demo"), 0, 1101, 99, QString(), QStringLiteral("Geen gegevens"));
    const int otherUser = insertJob(QStringLiteral("kijker"), 1, 9300, 3);
    const int otherDossier = insertJob(QStringLiteral("demo"), 1, 9300, 3, QString(), QString(), 2);
    jobsModule->StartJobPoller();
    ASSERT_TRUE(waitFor([&] { return trays().size() >= 2; }));
    EXPECT_EQ(trays()[0].title, QStringLiteral("RAppels Opmaken"));
    EXPECT_EQ(trays()[0].text, QStringLiteral("Achtergrondopdracht"));
    EXPECT_EQ(trays()[1].title, QStringLiteral("Historieken Klant/Leverancier"));
    EXPECT_EQ(trays()[1].text, QStringLiteral("Rapport mislukt "));
    EXPECT_EQ(jobStatus(mine), 4);
    EXPECT_EQ(jobStatus(failed), 100);
    EXPECT_EQ(jobStatus(otherUser), 3);
    EXPECT_EQ(jobStatus(otherDossier), 3);
}

TEST_F(JobPollerTest, WithoutRegisteredJobsOnlyTheFirstFetchIsMade)
{
    jobsModule->StartJobPoller();
    ASSERT_TRUE(waitFor([&] { return http.count(QStringLiteral("SYS_AGS_Get")) == 1; }));
    waitFor([] { return false; }, 200);
    EXPECT_EQ(http.urls.size(), 1) << http.urls.join(u'\n').toStdString();
}

TEST_F(JobPollerTest, StopDuringTheFirstWaitEndsWithoutAnyRequest)
{
    jobsModule->FirstPauseMs = 10000;
    jobsModule->StartJobPoller();
    auto poller = jobsModule->MyAGSMThread;
    QElapsedTimer t;
    t.start();
    jobsModule->StopJobPoller();
    EXPECT_FALSE(poller->Running());
    EXPECT_LT(t.elapsed(), 1000);
    EXPECT_TRUE(http.urls.isEmpty());
}

TEST_F(JobPollerTest, StopWaitsForARunningRequestWithTheEventLoopRunningAtMostTheReadTimeOut)
{
    // The first fetch hangs until the test lets it go.
    std::atomic<bool> entered{false};
    std::atomic<bool> release{false};
    http.override = [&](const QString &url) -> std::optional<JobHttpReply> {
        if (url.contains(QLatin1String("/SYS_AGS_Get?"))) {
            entered = true;
            for (int i = 0; i < 1000 && !release; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::nullopt;
    };
    const int oldTimeout = ksb::session::sessionSettings().readTimeoutMs;
    ksb::session::sessionSettings().readTimeoutMs = 300;
    struct Case {
        const char *name;
        int releaseAfterMs; // -1: the request outlasts the wait
    } cases[] = {{"request ends while the stop waits", 200}, {"request outlasts the read time-out", -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        entered = false;
        release = false;
        jobsModule->FirstPauseMs = 0;
        jobsModule->StartJobPoller();
        auto poller = jobsModule->MyAGSMThread;
        ASSERT_TRUE(waitFor([&] { return entered.load(); }));
        // Events keep being handled while the stop waits: here one ends the request.
        bool eventHandled = false;
        QTimer::singleShot(c.releaseAfterMs < 0 ? 50 : c.releaseAfterMs, [&] {
            eventHandled = true;
            if (c.releaseAfterMs >= 0)
                release = true;
        });
        QElapsedTimer t;
        t.start();
        jobsModule->StopJobPoller();
        const qint64 waited = t.elapsed();
        EXPECT_TRUE(eventHandled);
        if (c.releaseAfterMs >= 0) {
            EXPECT_FALSE(poller->Running());
            EXPECT_LT(waited, 1000);
        } else {
            // Given up after the read time-out and a second; the poller ends on its own.
            EXPECT_TRUE(poller->Running());
            EXPECT_GE(waited, 1200);
            EXPECT_LT(waited, 3000);
            release = true;
            EXPECT_TRUE(waitFor([&] { return !poller->Running(); }));
        }
    }
    ksb::session::sessionSettings().readTimeoutMs = oldTimeout;
}

TEST_F(JobPollerTest, FailedAcknowledgementKeepsTheJobAndRunsTheCallbackOnlyAfterSuccess)
{
    std::atomic<int> resets{0};
    http.override = [&](const QString &url) -> std::optional<JobHttpReply> {
        if (url.contains(QLatin1String("SYS_AGS_Reset")) && resets++ == 0)
            return JobHttpReply{500, "{}"};
        return std::nullopt;
    };
    Presenter::instance().answerAlways(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNok")));
    jobsModule->FirstPauseMs = 300;
    jobsModule->StartJobPoller();
    const int id = insertJob(QStringLiteral("demo"), 1, 0, 3);
    std::atomic<int> calls{0};
    jobsModule->MyAGSMThread->Add(id, [&](const TAchtergrondItem &) { ++calls; });

    ASSERT_TRUE(waitFor([&] { return calls.load() > 0; }));
    EXPECT_EQ(resets.load(), 2);
    EXPECT_EQ(jobStatus(id), 4);
    waitFor([] { return false; }, 150);
    EXPECT_EQ(calls.load(), 1);
    bool shown = false;
    for (const auto &s : Presenter::instance().history())
        shown = shown || s.text.contains(QLatin1String("AGSMThead.Finish.Update HTTPError : 500"));
    EXPECT_TRUE(shown);
}

TEST_F(JobPollerTest, RefusedSubmissionIsShownOnceAndNotRetried)
{
    std::atomic<int> adds{0};
    server->addHandler(QStringLiteral("S_BS_Add"), [&](ksb::standin::Call &) {
        ++adds;
        throw std::runtime_error("lost");
    });
    Presenter::instance().answerAlways(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNok")));
    auto pars = reportPars(QStringLiteral("Dagboeken"));
    pars->RNr = 7;
    EXPECT_EQ(jobsModule->AddBGMethod2(pars.get(), {}), -1);
    EXPECT_EQ(adds.load(), 1);
    ASSERT_EQ(Presenter::instance().history().size(), 1);
    EXPECT_TRUE(Presenter::instance().history().first().text.contains(
        QLatin1String("FOUT : Achtergrond procedure niet gestart.")));
    EXPECT_FALSE(jobsModule->MyAGSMThread) << "nothing was submitted, so no poller starts";
}

TEST(JobNotice, TitleAndTextFollowModuleKindMethodAndOutcome)
{
    struct Row {
        const char *name;
        QString module;
        int soort, method, status;
        QString rnaam, errorlog;
        int result; // -1 none, 0 failed, 1 succeeded
        QString extMss;
        QString title, text;
    };
    const Row rows[] = {
        {"report 3002 without name", "KSB", 0, 3002, 3, "", "", 1, "", "Vergelijking omzet en BTW", "Rapport succesvol!"},
        {"report with ExtMss", "KSB", 0, 3000, 3, "", "", 1, "12 lijnen", "BTW Samenvatting", "12 lijnen"},
        {"name wins", "KSB", 0, 1, 3, "Mijn dagboek", "", 1, "", "Mijn dagboek", "Rapport succesvol!"},
        {"method 2500 has no title", "KSB", 0, 2500, 3, "", "", -1, "", "", "Succesvol uitgevoerd !"},
        {"failed job with log", "KSB", 1, 3500, 99, "", "Geen periode", -1, "", "Nieuwe BTW-Aangifte", "Geen periode"},
        {"failed job without log", "KSB", 1, 3510, 99, "", "", -1, "", "Nieuwe IC_Listing",
         "FOUT bij opmaken Rapport/Achtergrondopdracht"},
        {"failed definitive booking", "KSB", 1, 0, 3, "", "", 0, "Niet in balans", "Definitief Boeken", "Niet in balans"},
        {"job result", "KSB", 1, 9341, 3, "", "", 1, "", "Rappels Afdrukken/Emailen", "Achtergrondopdracht"},
        {"COM mails", "COM", 1, 2093, 3, "", "", 1, "x", "Versturen E-mails", "Succesvol uitgevoerd !"},
        {"COM report keeps default", "COM", 0, 1, 3, "", "", -1, "", "Quarnel 5", "Succesvol uitgevoerd !"},
        {"unknown method", "KSB", 1, 4242, 3, "", "", -1, "", "Quarnel 5", "Succesvol uitgevoerd !"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto item = ksb::datasnap::makeRecord<TAchtergrondItem>();
        item->Module = row.module;
        item->Soort = row.soort;
        item->Method = row.method;
        item->Status = row.status;
        item->Errorlog = row.errorlog;
        if (!row.rnaam.isEmpty()) {
            item->Pars = ksb::datasnap::makeRecord<TRPars>();
            item->Pars->RNaam = row.rnaam;
        }
        if (row.result >= 0) {
            item->Result = ksb::datasnap::makeRecord<TResult>();
            item->Result->IsSuccess = row.result == 1;
            item->Result->ExtMss = row.extMss;
        }
        const TJobNotice n = JobNoticeFor(item.get());
        EXPECT_EQ(n.title, row.title);
        EXPECT_EQ(n.text, row.text);
    }
    EXPECT_EQ(JobNoticeFor(nullptr).title, QStringLiteral("Quarnel"));
    EXPECT_EQ(JobNoticeFor(nullptr).text, QStringLiteral("Achtergrond opdracht succesvol uitgevoerd"));
}

TEST(JobRequest, QueryValuesArePercentEncodedInOrder)
{
    EXPECT_EQ(ksb::session::JobRequestUrl(QStringLiteral("http://h/api/"), QStringLiteral("SYS_AGS_Get"),
                                          {{QStringLiteral("key"), QStringLiteral("a$b.c")},
                                           {QStringLiteral("Username"), QStringLiteral("jan & co=1")},
                                           {QStringLiteral("Type"), QStringLiteral("F")}}),
              QStringLiteral("http://h/api/SYS_AGS_Get?key=a%24b.c&Username=jan%20%26%20co%3D1&Type=F"));
}

TEST_F(JobPollerTest, JobInterfaceTakesIdentityFromTheSessionToken)
{
    const int others = insertJob(QStringLiteral("kijker"), 1, 9300, 3);
    const QString base = ClientVar::DefaultAPIEndpoint;
    auto get = [&](const QString &method, const QList<std::pair<QString, QString>> &q, const QString &token) {
        return ksb::session::curlJobGet(ksb::session::JobRequestUrl(base, method, q), token);
    };
    const QList<std::pair<QString, QString>> countMine = {{"key", ""}, {"Clid", "1000"}, {"dossierid", "1"},
                                                          {"Username", "demo"}, {"counttype", "F"}, {"module", "KSB"}};
    EXPECT_EQ(get("SYS_AGS_Count", countMine, session.token).status, 200);
    EXPECT_EQ(get("SYS_AGS_Count", countMine, QStringLiteral("UNKNOWN")).status, 403);
    auto asOther = countMine;
    asOther[3].second = QStringLiteral("kijker");
    EXPECT_EQ(get("SYS_AGS_Count", asOther, session.token).status, 403) << "the query must match the session";
    auto otherCustomer = countMine;
    otherCustomer[1].second = QStringLiteral("1001");
    EXPECT_EQ(get("SYS_AGS_Count", otherCustomer, session.token).status, 403);
    // Another user's job cannot be acknowledged.
    EXPECT_EQ(get("SYS_AGS_Reset", {{"key", ""}, {"Agsmid", QString::number(others)}, {"status", "4"}}, session.token)
                  .status,
              404);
    EXPECT_EQ(jobStatus(others), 3);
}
