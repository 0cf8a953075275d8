#pragma once

// Background jobs and the report archive of the stand-in:
// - the remote methods S_BS_Add, S_BS_Get, S_BS_Get_Item, S_BS_Reset and D_Rapporten_Get,
//   D_GetRapportFile, D_Rapporten_Archiveer, D_Rapporten_Delete, D_Rapporten_Mail
//   (registerJobHandlers);
// - the suite's HTTP job interface SYS_AGS_Count, SYS_AGS_Get and SYS_AGS_Reset on a port
//   of its own (JobHttpServer);
// - a job runner that completes submitted jobs; a report job (MSoort 0) leaves its report
//   (Reports.h) in the report archive of its dossier, or fails with the reason and leaves
//   nothing.
//
// Identity: every request names its session (the remote methods through the DataSnap
// session, the HTTP interface through "Pragma: dssession=<token>"). Customer, dossier and
// user come from that session; query or argument values that name another customer,
// dossier or user are refused, except that an administrator may name another user of the
// dossier as a filter. The HTTP interface also checks its access key when one is set.

#include "Listener.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

class QSqlDatabase;
class TRPars;
namespace httplib {
struct Request;
}
class TResult;

namespace ksb::standin {

class Call;
class StandinServer;

// Registers the job and report-archive handlers and creates their tables.
void registerJobHandlers(StandinServer &server);

// Who may queue and run each kind of job. A kind is its module ("KSB", "DOS", "COM"),
// whether it is a report (soort 0) or a job that changes the dossier (1), and its number;
// kEveryNumber stands for every number of that module and soort. A kind without a rule is
// refused.
constexpr int kEveryNumber = -1;
struct JobKind {
    const char *module;
    int soort;
    int rnr;
};
// What the user who queued a job must be allowed in its dossier, the same as the direct
// method that does its work asks: at least `level` (a Level of Answers.h), and what `check`
// asks of the parameters (a fiscal year open for booking, ...; an empty text allows). It is
// checked when the job is queued (refused with the reason) and again when it runs (the job
// fails with the reason and changes nothing).
using JobRuleCheck = std::function<QString(QSqlDatabase db, int dossierId, const TRPars &pars)>;
struct JobRule {
    int level;
    JobRuleCheck check = {};
};
// Registers the rule of a kind: one line beside the kind's addJobAction, e.g.
// addJobRule({"KSB", 1, 3500}, {LevelUser}). The runner's own kinds (reports, booking,
// statement files) have theirs in JobInterface.cpp.
void addJobRule(const JobKind &kind, JobRule rule);

// A check of a submitted job's parameters before it is queued: an empty text accepts it,
// any other refuses it with that text. Checks are added while setting the server up,
// after registerJobHandlers.
using JobCheck = std::function<QString(Call &call, const TRPars &pars)>;
void addJobCheck(StandinServer &server, JobCheck check);

// What a background job (soort 1) of one number does when the runner completes it, inside
// the runner's transaction: its result becomes the job's result (a failure with its text
// when it cannot do the work). Jobs without an action just complete. The kind needs a rule
// (addJobRule) too.
using JobAction = std::function<std::unique_ptr<TResult>(QSqlDatabase db, int dossierId, const QString &user,
                                                         const TRPars &pars)>;
void addJobAction(int rnr, JobAction action);

// Completes every job waiting in the queue (status 0 or 1), each checked again against its
// kind's rule for the user who queued it: a refused job ends with status 99 and the reason
// in its error log, having changed nothing; a report job gets its PDF in the archive; the
// others end with status 3 and their result. Returns how many jobs it completed.
int runPendingJobs(QSqlDatabase db);

// One file of the report archive of a dossier, listed in "Rapporten" of its user.
struct ArchivedReport {
    int klantId = 0;
    int dossierId = 0;
    double stamp = 0; // when it was made
    int rnr = 0;
    QString name;
    QString user;
    int rsoort = 0;
    QString module;
    QString fileName; // as listed, with its extension
    QByteArray content;
    int rtype = 0; // the file's type: 0 PDF, 1 XML
};
// Adds the file to the archive; throws when it cannot be stored.
void storeArchivedReport(QSqlDatabase db, const ArchivedReport &r);

// A small valid PDF of one page showing the text, a line of the page per line of text.
QByteArray smallPdf(const QString &text);
// The same with one line per text, from the top of the page down.
QByteArray smallPdf(const QStringList &lines);

// What a report (soort 0) of one number archives in place of the report of the report
// table (Reports.h): the file's content, made inside the runner's transaction; it throws
// ReportFailure (ReportWriter.h) when the report cannot be made. The report's kind needs a
// rule as every job does.
using ReportContent = std::function<QByteArray(QSqlDatabase db, int dossierId, const QString &user,
                                               const TRPars &pars)>;
void addReportContent(int rnr, ReportContent content);

// A resource of the job interface that takes a file as its POST body (the upload
// interface's "uploadFile", ...). `admits` tells from the query alone whether a request
// may send a body of up to kJobUploadMaxBody (else 64 KB); `answer` gives the status and
// the body of the answer. Added while setting the server up, before the interface starts.
constexpr std::size_t kJobUploadMaxBody = 32u * 1024u * 1024u;
struct JobHttpUpload {
    std::function<bool(StandinServer &server, const httplib::Request &req)> admits;
    std::function<std::pair<int, QByteArray>(StandinServer &server, const httplib::Request &req)> answer;
};
void addJobHttpUpload(const QString &resource, JobHttpUpload upload);

struct JobHttpOptions {
    QString bind = QStringLiteral("127.0.0.1");
    int port = 0;      // 0: any free port
    QString accessKey; // required in "key" when not empty
};

class JobHttpServer {
public:
    JobHttpServer(StandinServer &server, JobHttpOptions options);
    ~JobHttpServer();
    JobHttpServer(const JobHttpServer &) = delete;
    JobHttpServer &operator=(const JobHttpServer &) = delete;

    // Throws std::runtime_error when the port cannot be bound.
    void start();
    void stop();
    int port() const { return m_listener.port(); }

private:
    StandinServer &m_server;
    JobHttpOptions m_options;
    Listener m_listener;
};

} // namespace ksb::standin
