// The CRM follow-up on the stand-in: the rights of its writes, the rules of projects and
// activities (relation, follow-up, finished activities, moves, billing of suppliers), the
// types' parents and use, the project list's selectors and the recorded mails.
#include "ApplicationServer.h"
#include "DemoStandin.h"
#include "StandinServer.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DateTime.h"
#include "DOS500Objects.h"
#include "DosServerMethods.h"
#include "MemTable.h"
#include "TFDJSONDataSets.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

using namespace ksb::datasnap;
using ksb::standin::StandinServer;

namespace {

// Calls the CRM methods through the client proxy against an in-process server and compares both
// the answers and the rows left in the database. SetUp installs the handlers on a seeded copy of
// the demo, starts the server and then points the connection at it. loginAs() opens a session on
// the server directly, and a test can call it again to go on as another user. newProject() and
// newTask() write through the proxy and return the new id, while rows() and exec() go straight to
// the database.
class StandinCrm : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        server = std::make_unique<StandinServer>(seededDemoOptions(dir));
        ksb::standin::installApplicationServer(*server);
        // A bookkeeper at the user's level beside the demo administrator and viewer.
        exec("INSERT INTO users (klantid, loginname, userfullname, passhash, isadmin, level, stijl, schaal) "
             "VALUES (1000, 'boekhouder', 'Boekhouder', '', 0, 2, 0, 100)");
        // The handlers are installed before the server starts, and the port is read only
        // afterwards: the options ask for any free port, so the number is not known earlier.
        server->start();
        ClientVar::ServerClassName = QStringLiteral("TKSBServerMethods");
        connection.setHostName(QStringLiteral("127.0.0.1"));
        connection.setPort(server->appPort());
        connection.setUserName(QStringLiteral("KSB"));
        loginAs(QStringLiteral("demo"));
    }
    // The class name is static and would otherwise stay set for the next fixture in the same test
    // program.
    void TearDown() override { ClientVar::ServerClassName.clear(); }

    void loginAs(const QString &login)
    {
        // The session is a local copy, so the dossier set on it has to be saved back before calls
        // with this token can work in dossier 1.
        ksb::standin::Session s = server->createSession(1000, login, login == QLatin1String("demo"));
        s.dossierId = 1;
        server->saveSessionDossier(s);
        connection.setSessionId(s.token);
    }
    // Each use makes a new proxy on the one shared connection, so calls made after loginAs() go
    // out under the new session.
    TDOSServerMethodsClient dos() { return TDOSServerMethodsClient(&connection, false); }
    // Gives one string per row with the cells joined by a bar, as in "13|Klaar"; a NULL becomes an
    // empty cell. A query that fails marks the test as failed and gives an empty list.
    QStringList rows(const QString &sql)
    {
        QSqlQuery q(server->storage().db());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        QStringList out;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << q.value(i).toString();
            out << cells.join(u'|');
        }
        return out;
    }
    void exec(const char *sql)
    {
        QSqlQuery q(server->storage().db());
        // A failed assertion leaves only this helper. The test that called it is marked as failed
        // but runs on.
        ASSERT_TRUE(q.exec(QLatin1String(sql))) << sql;
    }
    // The follow-up is filled in with a known user, and ProjID is left unset: a test that means a
    // stored project has to set it.
    static std::unique_ptr<TCRMProj> project(const QString &kl, const QString &klnr, int group, const QString &oms)
    {
        auto p = makeRecord<TCRMProj>();
        p->KL = kl;
        p->KLNR = klnr;
        p->Projtype = group;
        p->Oms = oms;
        p->Opvolging = QStringLiteral("demo");
        return p;
    }
    // projId chooses between three cases: -1 is an activity without a project, 0 asks for a new
    // project named by ProjOms, and another value must be a project of the same relation. ActID
    // stays unset until a test points the record at a stored activity.
    static std::unique_ptr<TCRMActiviteit> activity(const QString &kl, const QString &klnr, int projId, int soort = 1)
    {
        auto t = makeRecord<TCRMActiviteit>();
        t->KL = kl;
        t->KLNR = klnr;
        t->ProjID = projId;
        t->Soort = soort;
        t->Oms = QStringLiteral("Bellen");
        t->Opvolging = QStringLiteral("demo");
        return t;
    }
    // The new id comes back in xGood. A refused call is reported as a failure and gives 0, since a
    // function with a return value cannot use the asserting macros.
    int newProject(const QString &klnr = QStringLiteral("000005/000"), int group = 1)
    {
        const auto r = dos().D_CRM_NewProject(project("K", klnr, group, QStringLiteral("Nieuw")).get());
        EXPECT_TRUE(r && r->IsSuccess) << (r ? r->ExtMss.toStdString() : "");
        return r ? r->xGood : 0;
    }
    int newTask(const QString &kl, const QString &klnr, int projId)
    {
        const auto r = dos().D_CRM_NewTask(activity(kl, klnr, projId).get(), false, QString());
        EXPECT_TRUE(r && r->IsSuccess) << (r ? r->ExtMss.toStdString() : "");
        return r ? r->xGood : 0;
    }
    // Returns the project names in the order the server sent them. A missing list and a list
    // without rows both come out empty, so a test for a refusal has to look at the data set
    // itself.
    QStringList projects(const QString &kl, const QString &klnr, int group, const QString &filter, int state, int sort = 1)
    {
        const auto sets = dos().D_CRM_SelectProj(kl, klnr, group, QString(), filter, state, sort);
        QStringList out;
        const auto *t = sets ? sets->GetDataSet(QStringLiteral("PROJ")) : nullptr;
        if (!t)
            return out;
        // Walking a table moves its cursor and the received one is const, so the rows are copied
        // first.
        ksb::memtable::TFDMemTable copy;
        copy.AppendData(*t);
        for (copy.First(); !copy.Eof(); copy.Next()) {
            auto p = makeRecord<TCRMProj>();
            p->ReadFromDS(copy);
            out << p->Oms;
        }
        return out;
    }

    // Members are destroyed in reverse order: the connection goes first, then the server, and the
    // directory with the database file last. Keep this order, or the directory is removed while
    // the server still exists.
    QTemporaryDir dir;
    std::unique_ptr<StandinServer> server;
    TDSConnection connection;
};

TEST_F(StandinCrm, WritesNeedTheirLevel)
{
    // The same type and group records serve all three logins. Only the last login may write them,
    // so each is inserted once and no duplicate gets in the way.
    auto type = makeRecord<TCRMType>();
    type->Soort = 0;
    type->Oms = QStringLiteral("Fiscaal");
    auto group = makeRecord<TCRMOpvGroep>();
    group->Groep = QStringLiteral("FISC");
    group->Gebruiker = QStringLiteral("XXX");
    const struct {
        const char *login;
        bool project, type, group;
    } cases[] = {{"kijker", false, false, false}, {"boekhouder", true, false, false}, {"demo", true, true, true}};
    for (const auto &row : cases) {
        SCOPED_TRACE(row.login);
        loginAs(QLatin1String(row.login));
        EXPECT_EQ(dos().D_CRM_NewProject(project("K", "000005/000", 1, "P").get())->IsSuccess, row.project);
        EXPECT_EQ(dos().D_CRM_InsertUpdateType("I", type.get())->IsSuccess, row.type);
        const auto r = dos().D_CRM_OPVGroep_InsertUpdate("I", group.get());
        EXPECT_EQ(r->IsSuccess, row.group);
        if (!row.group) {
            EXPECT_EQ(r->ExtMss, QStringLiteral("U heeft onvoldoende rechten voor deze actie."));
        }
    }
}

TEST_F(StandinCrm, ProjectsAndActivitiesBelongToARelationAndAFollowUp)
{
    // A null refusal marks the case that must succeed. The other rows each break a single rule, so
    // the text that comes back shows which check stopped the call.
    const struct {
        const char *name;
        QString kl, klnr, opvolging;
        int projId;
        const char *refusal;
    } cases[] = {
        {"unknown relation", "K", "999999/000", "demo", -1, "Klant of leverancier bestaat niet in dit dossier."},
        {"unknown follow-up", "K", "000005/000", "niemand", -1, "Onbekende opvolging."},
        {"project of another relation", "K", "000006/000", "demo", 1, "Project niet gevonden bij deze klant of leverancier."},
        {"new project without a name", "K", "000005/000", "demo", 0, "Geef een naam voor het nieuwe project."},
        {"follow-up group", "K", "000005/000", "BOEKH", -1, nullptr},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        auto t = activity(row.kl, row.klnr, row.projId);
        // activity() has filled in a valid follow-up, so the row's own value must replace it
        // before the call.
        t->Opvolging = row.opvolging;
        const auto r = dos().D_CRM_NewTask(t.get(), false, QString());
        EXPECT_EQ(r->IsSuccess, row.refusal == nullptr);
        if (row.refusal) {
            EXPECT_EQ(r->ExtMss, QString::fromUtf8(row.refusal));
        }
    }
}

TEST_F(StandinCrm, ANewProjectNameCreatesTheProjectOfTheActivity)
{
    // Project id 0 together with a name in ProjOms is what asks for a new project.
    auto t = activity("K", "000005/000", 0);
    t->ProjOms = QStringLiteral("Fusie");
    t->ActTypeID = 5; // "Balans opmaken" of the group "Jaarrekening"
    const auto r = dos().D_CRM_NewTask(t.get(), false, QString());
    ASSERT_TRUE(r->IsSuccess) << r->ExtMss.toStdString();
    // The join runs over the dossier and the task id only, and the link itself is selected as the
    // last column. An activity that was not tied to its new project would thus show as 0 instead
    // of giving no row. The expected row reads: name, group 1 taken from activity type 5, creator,
    // linked. The relation must have no other project, or more rows would come back.
    EXPECT_EQ(rows(QStringLiteral("SELECT p.oms, p.projtype, p.aangemaakt, t.projid = p.projid FROM doscrmproj p "
                                  "JOIN doscrmtask t ON t.dossierid = p.dossierid AND t.taskid = %1 WHERE p.klnr = '000005/000'")
                       .arg(r->xGood)),
              QStringList{"Fusie|1|demo|1"});
}

TEST_F(StandinCrm, FinishingRecordsTheProcessorAndFreezesTheActivity)
{
    // The activities have "demo" as follow-up, so finishing them as another user shows that the
    // processor is the user of the session and not the follow-up.
    loginAs(QStringLiteral("boekhouder"));
    const int proj = newProject();
    const int customerTask = newTask("K", "000005/000", proj);
    const int supplierTask = newTask("L", "000002/000", -1);
    auto p = dos();
    // Status 13 and "Klaar" are meant for the project and are checked there further down. The last
    // argument is true in both calls, yet factureerbaar ends as 1 for the customer and 0 for the
    // supplier.
    ASSERT_TRUE(p.D_CRM_FinnishTask("K", "000005/000", proj, customerTask, 2, "Gelukt", "ok", 46000.5, true, 13,
                                    "Klaar", true)->IsSuccess);
    ASSERT_TRUE(p.D_CRM_FinnishTask("L", "000002/000", -1, supplierTask, 1, "Niet", "", 46000.5, false, 0, "", true)
                    ->IsSuccess);
    // The time of processing is only compared with zero, which gives 1 when it is set. The
    // customer's activity was made first and so comes first by taskid.
    EXPECT_EQ(rows(QStringLiteral("SELECT taskid, verwerkstatus, resultaat, verwerker, verwerkts > 0, factureerbaar "
                                  "FROM doscrmtask WHERE taskid IN (%1, %2) ORDER BY taskid")
                       .arg(customerTask)
                       .arg(supplierTask)),
              (QStringList{QStringLiteral("%1|2|Gelukt|boekhouder|1|1").arg(customerTask),
                           QStringLiteral("%1|1|Niet|boekhouder|1|0").arg(supplierTask)}));
    EXPECT_EQ(rows(QStringLiteral("SELECT statusid, status FROM doscrmproj WHERE projid = %1").arg(proj)),
              QStringList{"13|Klaar"});

    auto t = activity("K", "000005/000", proj);
    // activity() builds a new record, and only this id makes it stand for the finished activity.
    t->ActID = customerTask;
    const auto update = p.D_CRM_UpdateTask(t.get());
    EXPECT_FALSE(update->IsSuccess);
    EXPECT_EQ(update->ExtMss, QStringLiteral("Een afgewerkte activiteit kan niet gewijzigd worden."));
    EXPECT_FALSE(p.D_CRM_FinnishTask("K", "000005/000", proj, customerTask, 1, "", "", 0, false, 0, "", false)->IsSuccess);
    // The reset lifts the freeze: the very record refused above is accepted after it, so nothing
    // in the record itself caused the refusal.
    ASSERT_TRUE(p.D_CRM_ResetTask("K", "000005/000", proj, customerTask)->IsSuccess);
    EXPECT_TRUE(p.D_CRM_UpdateTask(t.get())->IsSuccess);
}

TEST_F(StandinCrm, AnActivityMovesOnlyToAnUnclosedProjectOfItsRelation)
{
    const int from = newProject();
    const int to = newProject();
    const int closed = newProject();
    const int elsewhere = newProject(QStringLiteral("000006/000"));
    // This record has no project id, so it points at no stored project and closing must fail.
    ASSERT_TRUE(dos().D_CRM_AflsuitenProject(project("K", "000005/000", 1, "x").get(), "")->IsSuccess == false);
    auto closing = project("K", "000005/000", 1, "Nieuw");
    closing->ProjID = closed;
    ASSERT_TRUE(dos().D_CRM_AflsuitenProject(closing.get(), "Klaar")->IsSuccess);
    auto t = activity("K", "000005/000", from);
    t->ActID = newTask("K", "000005/000", from);
    // The allowed move comes last. Until then the activity stays in the project it was made in,
    // which is the one the record names; after a successful move the record would be out of date
    // for a further attempt.
    for (const auto &[target, ok] : {std::pair{elsewhere, false}, std::pair{closed, false}, std::pair{to, true}}) {
        SCOPED_TRACE(target);
        EXPECT_EQ(dos().D_CRM_SwitchTaskToOtherProject(t.get(), target)->IsSuccess, ok);
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT projid FROM doscrmtask WHERE taskid = %1").arg(t->ActID)),
              QStringList{QString::number(to)});
}

TEST_F(StandinCrm, TypesNeedTheirParentAndAreKeptWhileInUse)
{
    auto type = makeRecord<TCRMType>();
    // Kind 1 is a task type and needs an existing group as its parent; 99 is none.
    type->Soort = 1;
    type->ProjId = 99;
    type->Oms = QStringLiteral("Taak zonder groep");
    EXPECT_EQ(dos().D_CRM_InsertUpdateType("I", type.get())->ExtMss,
              QStringLiteral("De groep of taak van dit type bestaat niet."));
    // Only the parent changes, so the refusal above can have come from nothing else.
    type->ProjId = 3;
    const auto added = dos().D_CRM_InsertUpdateType("I", type.get());
    ASSERT_TRUE(added->IsSuccess);
    // The demo group "Jaarrekening" (1) has projects and tasks; the new task type has none.
    const auto inUse = dos().D_CRM_DeleteType(0, 0, 0, 1);
    EXPECT_EQ(inUse->ExtMss, QStringLiteral("Dit type is in gebruik en kan niet verwijderd worden."));
    // The kind and parent are those the type was added with, followed by its new id.
    EXPECT_TRUE(dos().D_CRM_DeleteType(1, 3, 0, added->xGood)->IsSuccess);
    EXPECT_TRUE(rows(QStringLiteral("SELECT 1 FROM doscrmtypes WHERE typeid = %1").arg(added->xGood)).isEmpty());
}

TEST_F(StandinCrm, TheProjectListSelectsByStateGroupAndBoundFilter)
{
    // The seeded projects go first, so that a read over all relations and states holds just what
    // this test makes.
    exec("DELETE FROM doscrmproj");
    const int open = newProject(QStringLiteral("000005/000"), 1);
    const int negative = newProject(QStringLiteral("000005/000"), 2);
    const int positive = newProject(QStringLiteral("000005/000"), 1);
    const int closed = newProject(QStringLiteral("000005/000"), 1);
    // newProject() gives every project the same name. Naming each after its id, such as "p7" for
    // project 7, makes them distinguishable in the results.
    exec("UPDATE doscrmproj SET oms = 'p' || projid");
    QSqlQuery q(server->storage().db());
    // The states are written directly to the table, so the selection is tested apart from the
    // calls that finish or close a project. The open project keeps the state it was created with.
    for (const auto &[id, state] : {std::pair{negative, 1}, std::pair{positive, 2}, std::pair{closed, 3}})
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE doscrmproj SET verwerkstatus = %1 WHERE projid = %2").arg(state).arg(id)));
    const auto name = [](int id) { return QStringLiteral("p%1").arg(id); };
    // The selector is not the stored state itself. Selector 1 gives the open project and the one
    // with state 1, selector 2 gives those with states 1 and 2, and 5 gives all four. Group -1
    // leaves the group out, while group 2 with selector -1 keeps only the project made in that
    // group.
    const struct {
        int state, group;
        QStringList expected;
    } cases[] = {{0, -1, {name(open)}},
                 {1, -1, {name(open), name(negative)}},
                 {2, -1, {name(negative), name(positive)}},
                 {3, -1, {name(closed)}},
                 {5, -1, {name(open), name(negative), name(positive), name(closed)}},
                 {-1, 2, {name(negative)}}};
    for (const auto &row : cases) {
        SCOPED_TRACE(row.state);
        QStringList got = projects("K", "000005/000", row.group, "%", row.state);
        // This test is about which projects come back, not their order. Both sides are sorted as
        // text, where "p10" comes before "p9", so the number of digits in the ids does not matter.
        got.sort();
        QStringList expected = row.expected;
        expected.sort();
        EXPECT_EQ(got, expected);
    }
    // The filter is a bound pattern: a quote matches nothing and breaks nothing.
    EXPECT_TRUE(projects("K", "000005/000", -1, "p' OR '1'='1", 5).isEmpty());
    // Another customer's user is refused by the id check.
    EXPECT_TRUE(projects("", "", -1, "%", 5).size() >= 4);
    // The data set is asked for directly because projects() would turn a missing list into an
    // empty one and hide the difference between a refusal and no matches.
    EXPECT_EQ(dos().D_CRM_SelectProj("", "", -1, "vreemde", "%", 5, 0)->GetDataSet(QStringLiteral("PROJ")), nullptr);
}

TEST_F(StandinCrm, TheProjectListSortsByTheChosenSortCode)
{
    // The lists below are read over all relations, so a seeded project left in place would appear
    // among the expected names.
    exec("DELETE FROM doscrmproj");
    // Relations and start dates in different orders, so each code gives its own order.
    const struct {
        const char *klnr, *oms;
        int day;
    } made[] = {{"000005/000", "b-late", 20}, {"000001/000", "c-middle", 10}, {"000005/000", "a-early", 1}};
    for (const auto &m : made) {
        auto p = project("K", QLatin1String(m.klnr), 1, QLatin1String(m.oms));
        p->StartDatum = ksb::rtl::dateToDateTime(QDate(2026, 3, m.day));
        const auto r = dos().D_CRM_NewProject(p.get());
        ASSERT_TRUE(r && r->IsSuccess) << (r ? r->ExtMss.toStdString() : "");
    }
    // Traced for code 0: relation 000001 comes first with "c-middle"; the two projects of 000005
    // follow by start date, day 1 before day 20. Code 1 looks at the days alone and gives 1, 10,
    // 20, and code 2 turns that round.
    const struct {
        int sort;
        QStringList expected;
    } cases[] = {{0, {"c-middle", "a-early", "b-late"}}, // "Klant": by relation, then start date
                 {1, {"a-early", "c-middle", "b-late"}}, // "Startdatum"
                 {2, {"b-late", "c-middle", "a-early"}}}; // "Startdatum (nieuw eerst)"
    for (const auto &row : cases) {
        SCOPED_TRACE(row.sort);
        // Unlike the selection test, the result is not sorted here, since the order is what is
        // being checked.
        EXPECT_EQ(projects("", "", -1, "%", 5, row.sort), row.expected);
    }
}

TEST_F(StandinCrm, ActivityMailsCheckEveryAddressAndAreOnlyRecorded)
{
    auto t = activity("K", "000005/000", -1);
    t->ActID = newTask("K", "000005/000", -1);
    // Several addresses are separated by a semicolon. No address at all is refused, and a bad copy
    // address stops the mail even though its main address is good.
    const struct {
        const char *to, *cc;
        bool ok;
    } cases[] = {{"a@demo.be;b@demo.be", "", true}, {"", "", false}, {"a@demo.be", "geen adres", false},
                 {"a@demo.be", "c@demo.be", true}};
    for (const auto &row : cases) {
        SCOPED_TRACE(row.cc);
        EXPECT_EQ(dos().D_CRM_EmailTask(t.get(), row.to, row.cc, "Tekst")->IsSuccess, row.ok);
    }
    // Four mails were tried and two rows are expected, so a refused mail leaves no record. The
    // rowid gives the order of sending, and the empty copy field of the first shows as two bars in
    // a row.
    EXPECT_EQ(rows(QStringLiteral("SELECT aan, cc, afzender FROM doscrmmail WHERE taskid = %1 ORDER BY rowid").arg(t->ActID)),
              (QStringList{"a@demo.be;b@demo.be||demo", "a@demo.be|c@demo.be|demo"}));
    // The recorded message is the extra text with the activity's report.
    const QString body = rows(QStringLiteral("SELECT tekst FROM doscrmmail WHERE taskid = %1").arg(t->ActID)).value(0);
    EXPECT_TRUE(body.startsWith(QStringLiteral("Tekst<br><br>"))) << body.toStdString();
    EXPECT_TRUE(body.contains(QStringLiteral(">Bellen</th>"))) << body.toStdString();
}

TEST_F(StandinCrm, ViewSettingsArePerUser)
{
    auto vars = makeRecord<TCRMVARS>();
    vars->SelectieGroep = 3;
    vars->StandaardCC = QStringLiteral("cc@demo.be");
    ASSERT_TRUE(dos().D_CRM_UpdateVars(vars.get())->IsSuccess);
    // Each read makes its own call, so the same lambda answers for whichever user is logged in at
    // that moment. It also checks on each read that the list of types comes along.
    const auto read = [this] {
        std::unique_ptr<TCRMVARS> out;
        const auto sets = dos().D_CRM_SelectParams(out);
        EXPECT_NE(sets->GetDataSet(QStringLiteral("TYPES")), nullptr);
        return out;
    };
    EXPECT_EQ(read()->SelectieGroep, 3);
    EXPECT_EQ(read()->StandaardCC, QStringLiteral("cc@demo.be"));
    loginAs(QStringLiteral("kijker"));
    // The group 3 saved by "demo" must not reach this user, who still gets 0.
    EXPECT_EQ(read()->SelectieGroep, 0);
}

} // namespace

namespace {

// The descriptions of the list "TASK" of a CRM read, in order.
QStringList taskNames(const std::unique_ptr<TFDJSONDataSets> &sets)
{
    QStringList out;
    const auto *t = sets ? sets->GetDataSet(QStringLiteral("TASK")) : nullptr;
    // A missing list gives a marker instead of an empty result, so a refused read cannot pass for
    // a list without activities.
    if (!t)
        return {QStringLiteral("(geen lijst)")};
    ksb::memtable::TFDMemTable copy;
    copy.AppendData(*t);
    for (copy.First(); !copy.Eof(); copy.Next()) {
        auto a = makeRecord<TCRMActiviteit>();
        a->ReadFromDS(copy);
        out << a->Oms;
    }
    return out;
}

} // namespace

TEST_F(StandinCrm, TimelineOfARelationOrOneProject)
{
    // The demo's first customer: a project with a finished and two open activities, a
    // remark and a note.
    const auto all = taskNames(dos().D_CRM_OpenProj("K", "000001/000", -1, 1, -1));
    EXPECT_EQ(all.size(), 5) << all.join(u',').toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Neerlegging")));
    const int proj = newProject(QStringLiteral("000001/000"));
    newTask("K", "000001/000", proj);
    // The project holds only the activity just added, so an entry from the rest of the relation's
    // timeline would show here.
    EXPECT_EQ(taskNames(dos().D_CRM_OpenProj("K", "000001/000", proj, 0, -1)), QStringList{"Bellen"});
    // The demo's five and the new "Bellen" make six; leaving out the finished one gives five
    // again.
    EXPECT_EQ(taskNames(dos().D_CRM_OpenProj("K", "000001/000", -1, 0, 1)).size(), 5); // all but the finished one
    // An unknown relation gives a list without rows. A missing list would return the marker and
    // fail this check.
    EXPECT_TRUE(taskNames(dos().D_CRM_OpenProj("L", "999999/000", -1, 0, -1)).isEmpty());
    // The list carries what the timeline shows: names, project and colour.
    const auto sets = dos().D_CRM_OpenProj("K", "000002/000", -1, 1, -1);
    ksb::memtable::TFDMemTable rows;
    rows.AppendData(*sets->GetDataSet(QStringLiteral("TASK")));
    rows.First();
    auto a = makeRecord<TCRMActiviteit>();
    a->ReadFromDS(rows);
    EXPECT_EQ(a->ProjOms, QStringLiteral("BTW-aangifte dit kwartaal"));
    EXPECT_FALSE(a->Klant.isEmpty());
    EXPECT_GT(a->AangemaaktTS, 0);
}

TEST_F(StandinCrm, AgendaOfAUserOrAGroupWithinItsDays)
{
    const double today = ksb::rtl::dateToDateTime(QDate::currentDate());
    // Small values of van and tot count days from today, so -5 to 0 runs from five days ago up to
    // today. A full day number such as today - 2 is taken as the date itself. The last day is
    // included, since a span of one day still finds its activity.
    const auto agenda = [this](const QString &user, double van, double tot, int status = 0) {
        return taskNames(dos().D_CRM_Select("", "", -1, user, "%", status, 1, van, tot));
    };
    // The demo's and its group's, from yesterday up to 25 days ahead, by start; only the open.
    EXPECT_EQ(agenda("demo", -1, 25),
              (QStringList{"Contact", "Balans opmaken", "Klant opbellen", "Bespreking jaarrekening"}));
    // The span is the same as above; status 1 only takes "Contact" out.
    EXPECT_EQ(agenda("demo", -1, 25, 1), (QStringList{"Balans opmaken", "Klant opbellen", "Bespreking jaarrekening"}));
    // As dates: the two days before today hold the supplier's call.
    EXPECT_EQ(agenda("demo", today - 2, today - 2), QStringList{"Contact"});
    // The group's own activities and those of its members; a group code passes the check.
    EXPECT_EQ(agenda("BOEKH", -5, 0), QStringList{"Contact"});
    EXPECT_EQ(agenda("kijker", 0, 10), QStringList{"Aangifte indienen"});
    // An unknown user is refused, which shows as the marker for a missing list and not as an empty
    // agenda.
    EXPECT_EQ(agenda("niemand", -1, 25), QStringList{"(geen lijst)"});
}

TEST_F(StandinCrm, LoadingAProjectGivesItsLinkedDocuments)
{
    // The seeded project is looked up by name, so the test does not depend on the id it was given.
    const int finished = rows(QStringLiteral("SELECT projid FROM doscrmproj WHERE oms = 'BTW-aangifte vorig kwartaal'"))
                             .value(0)
                             .toInt();
    std::unique_ptr<TCRMProj> proj;
    const auto sets = dos().D_CRM_LaadProj("K", "000004/000", finished, proj);
    // These checks stop the test on failure because the lines after them use the pointer.
    ASSERT_NE(proj, nullptr);
    EXPECT_EQ(proj->Verwerkstatus, 2);
    EXPECT_EQ(proj->EinddatumSoort, 1);
    ASSERT_NE(sets->GetDataSet(QStringLiteral("KH")), nullptr);
    ksb::memtable::TFDMemTable kh;
    kh.AppendData(*sets->GetDataSet(QStringLiteral("KH")));
    ASSERT_EQ(kh.RecordCount(), 1);
    EXPECT_EQ(kh.FieldByName(QStringLiteral("Doc")).AsString(), QStringLiteral("00000001"));
    // Of another relation: none.
    std::unique_ptr<TCRMProj> none;
    // The project id is the same valid one and only the relation differs. The output pointer then
    // stays empty.
    dos().D_CRM_LaadProj("K", "000001/000", finished, none);
    EXPECT_EQ(none, nullptr);
}

TEST_F(StandinCrm, DeletingAProjectTakesItsActivitiesAndLinks)
{
    const int proj = newProject(QStringLiteral("000003/000"));
    newTask("K", "000003/000", proj);
    // exec() takes a fixed text without values, so the link finds its project as the highest id.
    // That holds only as long as no other project is made after the one above.
    exec("INSERT INTO doscrmlink (dossierid, projid, kl, klnr, soortdoc, dagb, doc) "
         "VALUES (1, (SELECT MAX(projid) FROM doscrmproj), 'K', '000003/000', 'OF', 'OF', '5')");
    // Both refused attempts come before the real one and must leave the project in place: the
    // first lacks the rights, and the second has them but names the wrong relation.
    loginAs(QStringLiteral("kijker"));
    EXPECT_FALSE(dos().D_CRM_DeleteProject("K", "000003/000", proj)->IsSuccess);
    loginAs(QStringLiteral("boekhouder"));
    EXPECT_FALSE(dos().D_CRM_DeleteProject("K", "000004/000", proj)->IsSuccess); // another relation's id
    ASSERT_TRUE(dos().D_CRM_DeleteProject("K", "000003/000", proj)->IsSuccess);
    // The project, its activity and its link each had a row before, so a zero in all three tables
    // means that the delete reached every one.
    for (const char *table : {"doscrmproj", "doscrmtask", "doscrmlink"})
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE projid = %2").arg(QLatin1String(table)).arg(proj)),
                  QStringList{"0"})
            << table;
}
