/*
 * Answers the D_CRM_* calls on an SQLite store: projects, their activities, linked documents, the
 * types and follow-up groups that classify them, and a user's view settings. A write handler first
 * checks the user level, then the received record, then the rows it names, and only after that
 * writes and answers; a refusal ends the call before anything is stored. The inserts and the
 * finishing steps sit in the crm namespace without checks, so that the handlers and the demo
 * seeding share them. Lists are built from a growing condition and a parallel list of bound
 * values. Ids are numbered per dossier, so the write handlers are registered under the write lock.
 */
#include "Crm.h"
#include "Answers.h"

#include "StandinServer.h"
#include "TableRead.h"

#include "DOS500Objects.h"
#include "DateTime.h"
#include "MemTable.h"
#include "MiscFunctions.h"
#include "TFDJSONDataSets.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>

#include <cmath>
#include <stdexcept>

namespace ksb::standin {

namespace {

using ksb::memtable::FieldType;

// Both installCrm and seedCrmDemo run this list, which is why each statement tolerates an existing
// table. The defaults matter: an insert that leaves out verwerkstatus creates an open row (0), and
// projid -1 marks an activity without a project. The text columns are NOT NULL, hence the notNull
// wrapping of strings that are bound elsewhere.
const char *const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS doscrmtypes (dossierid INTEGER NOT NULL, typeid INTEGER NOT NULL, "
    "soort INTEGER NOT NULL, projid INTEGER NOT NULL DEFAULT 0, taskid INTEGER NOT NULL DEFAULT 0, "
    "oms TEXT NOT NULL DEFAULT '', termijn INTEGER NOT NULL DEFAULT 0, soortdoc TEXT NOT NULL DEFAULT '', "
    "dagb TEXT NOT NULL DEFAULT '', artnr TEXT NOT NULL DEFAULT '', prijssoort INTEGER NOT NULL DEFAULT 0, "
    "aantalsoort INTEGER NOT NULL DEFAULT 0, factureerbaar INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (dossierid, typeid))",
    "CREATE TABLE IF NOT EXISTS doscrmopvgr (dossierid INTEGER NOT NULL, groep TEXT NOT NULL, gebruiker TEXT NOT NULL, "
    "omschrijving TEXT NOT NULL DEFAULT '', emailadres TEXT NOT NULL DEFAULT '', PRIMARY KEY (dossierid, groep, gebruiker))",
    "CREATE TABLE IF NOT EXISTS doscrmproj (dossierid INTEGER NOT NULL, projid INTEGER NOT NULL, kl TEXT NOT NULL, "
    "klnr TEXT NOT NULL, projtype INTEGER NOT NULL DEFAULT 0, oms TEXT NOT NULL DEFAULT '', "
    "commentaar TEXT NOT NULL DEFAULT '', status TEXT NOT NULL DEFAULT '', statusid INTEGER NOT NULL DEFAULT 0, "
    "aangemaakt TEXT NOT NULL DEFAULT '', aangemaaktts REAL NOT NULL DEFAULT 0, opvolging TEXT NOT NULL DEFAULT '', "
    "startdatum REAL NOT NULL DEFAULT 0, einddatum REAL NOT NULL DEFAULT 0, verwerker TEXT NOT NULL DEFAULT '', "
    "verwerkstatus INTEGER NOT NULL DEFAULT 0, verwerkts REAL NOT NULL DEFAULT 0, contactid INTEGER NOT NULL DEFAULT 0, "
    "PRIMARY KEY (dossierid, projid))",
    "CREATE TABLE IF NOT EXISTS doscrmtask (dossierid INTEGER NOT NULL, taskid INTEGER NOT NULL, kl TEXT NOT NULL, "
    "klnr TEXT NOT NULL, projid INTEGER NOT NULL DEFAULT -1, projtype INTEGER NOT NULL DEFAULT 0, "
    "soort INTEGER NOT NULL DEFAULT 0, tasktype INTEGER NOT NULL DEFAULT 0, oms TEXT NOT NULL DEFAULT '', "
    "commentaar TEXT NOT NULL DEFAULT '', aangemaakt TEXT NOT NULL DEFAULT '', aangemaaktts REAL NOT NULL DEFAULT 0, "
    "opvolging TEXT NOT NULL DEFAULT '', startdatum REAL NOT NULL DEFAULT 0, einddatum REAL NOT NULL DEFAULT 0, "
    "einddatumsoort INTEGER NOT NULL DEFAULT 0, verwerker TEXT NOT NULL DEFAULT '', "
    "verwerkstatus INTEGER NOT NULL DEFAULT 0, verwerkts REAL NOT NULL DEFAULT 0, contactid INTEGER NOT NULL DEFAULT 0, "
    "termijn INTEGER NOT NULL DEFAULT 0, locatie TEXT NOT NULL DEFAULT '', resultaat TEXT NOT NULL DEFAULT '', "
    "factureerbaar INTEGER NOT NULL DEFAULT 0, factureerstatus INTEGER NOT NULL DEFAULT 0, "
    "factureerder TEXT NOT NULL DEFAULT '', factureerts REAL NOT NULL DEFAULT 0, PRIMARY KEY (dossierid, taskid))",
    "CREATE TABLE IF NOT EXISTS doscrmlink (dossierid INTEGER NOT NULL, projid INTEGER NOT NULL, kl TEXT NOT NULL, "
    "klnr TEXT NOT NULL, soortdoc TEXT NOT NULL, dagb TEXT NOT NULL, doc TEXT NOT NULL, revisie TEXT NOT NULL DEFAULT '', "
    "PRIMARY KEY (dossierid, projid, soortdoc, dagb, doc, revisie))",
    // Activity mails as they were asked for: nothing is sent.
    "CREATE TABLE IF NOT EXISTS doscrmmail (dossierid INTEGER NOT NULL, taskid INTEGER NOT NULL, afzender TEXT NOT NULL, "
    "aan TEXT NOT NULL, cc TEXT NOT NULL DEFAULT '', tekst TEXT NOT NULL DEFAULT '', ts REAL NOT NULL)",
    "CREATE TABLE IF NOT EXISTS doscrmvars (dossierid INTEGER NOT NULL, login TEXT NOT NULL, "
    "selectiegebruiker INTEGER NOT NULL DEFAULT 0, selectiegroep INTEGER NOT NULL DEFAULT 0, "
    "sorterenproject INTEGER NOT NULL DEFAULT 0, sorterenactiviteit INTEGER NOT NULL DEFAULT 0, "
    "groeperen INTEGER NOT NULL DEFAULT 0, statusproject INTEGER NOT NULL DEFAULT 0, "
    "statusactiviteit INTEGER NOT NULL DEFAULT 0, emailsturen INTEGER NOT NULL DEFAULT 0, "
    "standaardcc TEXT NOT NULL DEFAULT '', klantdetails INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (dossierid, login))",
    // The commercial document kinds and journals of a customer, for the billing of types.
    "CREATE TABLE IF NOT EXISTS comdocs (klantid INTEGER NOT NULL, kl TEXT NOT NULL, soortdoc TEXT NOT NULL, "
    "oms TEXT NOT NULL DEFAULT '', PRIMARY KEY (klantid, kl, soortdoc))",
    "CREATE TABLE IF NOT EXISTS comdgb (klantid INTEGER NOT NULL, kl TEXT NOT NULL, soortdoc TEXT NOT NULL, "
    "dagb TEXT NOT NULL, oms TEXT NOT NULL DEFAULT '', PRIMARY KEY (klantid, kl, soortdoc, dagb))",
};

// The value of gebruiker that marks a group's own row in doscrmopvgr. That row carries the
// description and mail address; the other rows of the same groep are its members. A group exists
// exactly when this row does, as groupExists and validFollowUp test it.
const QString kGroepRij = QStringLiteral("XXX");

// The moment as a day count whose fraction is the time of day, the same scale as the start and end
// dates, so 0.5 is noon. The REAL timestamp columns are filled from it.
double now()
{
    return ksb::rtl::toDateTime(QDateTime::currentDateTime());
}

QSqlDatabase dbOf(Call &c)
{
    return c.server.storage().db();
}

// True as soon as the query yields one row. Callers therefore select a constant and put the whole
// question in the WHERE clause; an aggregate such as MAX would yield a row even on an empty table
// and count as found.
bool exists(QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q = runBound(db, sql, values, "checking the CRM");
    return q.next();
}

// The SQL must select one MAX and hold one placeholder, the dossier. On an empty dossier MAX still
// yields a row, with NULL, which toInt turns into 0, so numbering starts at 1; a highest id of 14
// gives 15. Nothing reserves the number, so no other write may come between this read and the
// insert. Deleting the highest row frees its id for the next one.
int nextId(QSqlDatabase db, const QString &sql, int dossierId)
{
    QSqlQuery q = runBound(db, sql, {dossierId}, "numbering the CRM");
    return q.next() ? q.value(0).toInt() + 1 : 1;
}

// The record of argument `ordinal` of type T, or null.
template <class T>
std::unique_ptr<T> recordArg(Call &c, int ordinal)
{
    // The type is tested while r still owns the record. On a mismatch, or when no record came, r
    // frees whatever it holds on return; only a proven T is released and handed to the new owner,
    // which makes the static_cast valid.
    auto r = c.inRecord(ordinal);
    if (!dynamic_cast<T *>(r.get()))
        return nullptr;
    return std::unique_ptr<T>(static_cast<T *>(r.release()));
}

// The record a write receives at `ordinal` once the user's level allows the write; null
// after answering the refusal.
template <class T>
std::unique_ptr<T> writtenRecord(Call &c, int ordinal, const char *what, int level)
{
    // The level goes first, so a user without rights gets that refusal whatever was sent. In both
    // failing cases the call has already been answered, and the caller must return on null without
    // answering again.
    if (!needsLevel(c, level))
        return nullptr;
    auto r = recordArg<T>(c, ordinal);
    if (!r)
        refuseCall(c, QStringLiteral("Geen %1 ontvangen.").arg(QLatin1String(what)));
    return r;
}

// The relation must be in the open dossier, matched exactly on both parts of its key: neither
// trimming nor case folding is done here.
bool relationExists(Call &c, const QString &kl, const QString &klnr)
{
    return exists(dbOf(c), QStringLiteral("SELECT 1 FROM dosadr WHERE dossierid = ? AND kl = ? AND klnr = ?"),
                  {c.session->dossierId, kl, klnr});
}

// The processing state of a project of that relation; -1 when it has none of that id.
int projectState(Call &c, const QString &kl, const QString &klnr, int projId)
{
    // Filtering on the relation as well as the id makes a project of another customer look absent,
    // although projid alone is unique in the dossier. States seen here are 0 open, 1 or 2 finished
    // and 3 closed, so -1 cannot be confused with a stored state.
    QSqlQuery q = runBound(dbOf(c),
                           QStringLiteral("SELECT verwerkstatus FROM doscrmproj WHERE dossierid = ? AND kl = ? AND "
                                          "klnr = ? AND projid = ?"),
                           {c.session->dossierId, kl, klnr, projId}, "reading a project");
    return q.next() ? q.value(0).toInt() : -1;
}

// The same contract as projectState: -1 when the activity is absent or belongs to another
// relation, 0 for open, above 0 for finished.
int activityState(Call &c, const QString &kl, const QString &klnr, int actId)
{
    QSqlQuery q = runBound(dbOf(c),
                           QStringLiteral("SELECT verwerkstatus FROM doscrmtask WHERE dossierid = ? AND kl = ? AND "
                                          "klnr = ? AND taskid = ?"),
                           {c.session->dossierId, kl, klnr, actId}, "reading an activity");
    return q.next() ? q.value(0).toInt() : -1;
}

// The state of a project or activity the write names; -1 after answering that it is not there.
int existingProject(Call &c, const QString &kl, const QString &klnr, int projId)
{
    // Callers that merely need the row to exist test for a negative result; those that depend on
    // the processing state go on to use the value.
    const int state = projectState(c, kl, klnr, projId);
    if (state < 0)
        refuseCall(c, QStringLiteral("Project niet gevonden."));
    return state;
}

int existingActivity(Call &c, const QString &kl, const QString &klnr, int actId)
{
    // A negative result means the refusal has been sent, so the caller just returns. Where a
    // different message is wanted, the code asks projectState or activityState directly.
    const int state = activityState(c, kl, klnr, actId);
    if (state < 0)
        refuseCall(c, QStringLiteral("Activiteit niet gevonden."));
    return state;
}

// A follow-up is empty, a user of the session's customer or a follow-up group of the dossier.
bool validFollowUp(Call &c, const QString &opvolging)
{
    // Empty is accepted before any query, so work without a follow-up is allowed.
    if (opvolging.isEmpty())
        return true;
    // A login is compared without regard to case, but a group name has to match exactly: with a
    // group BOEKH, "boekh" passes only if a user of that name exists. The group is looked up by
    // its own row, so a name found only on member rows would not do.
    return exists(dbOf(c), QStringLiteral("SELECT 1 FROM users WHERE klantid = ? AND lower(loginname) = lower(?)"),
                  {c.session->klantId, opvolging})
           || exists(dbOf(c), QStringLiteral("SELECT 1 FROM doscrmopvgr WHERE dossierid = ? AND groep = ? AND gebruiker = ?"),
                     {c.session->dossierId, opvolging, kGroepRij});
}

// The kind takes part in the test although ids run through all kinds of a dossier. In the demo
// data id 4 is a task type, so asking for it as kind 0, a group, gives false.
bool typeExists(Call &c, int soort, int typeId)
{
    return exists(dbOf(c), QStringLiteral("SELECT 1 FROM doscrmtypes WHERE dossierid = ? AND soort = ? AND typeid = ?"),
                  {c.session->dossierId, soort, typeId});
}

// The new id travels in xGood of an otherwise ordinary success result, so callers of the insert
// calls must read that field as an id.
void answerId(Call &c, int id)
{
    auto r = okResult();
    r->xGood = id;
    answerResult(c, std::move(r));
}

// The checks of a new or changed project; false after answering the refusal.
bool checkProject(Call &c, const TCRMProj &p, bool isNew)
{
    // refuseCall answers the call and returns false, so each check can return its result directly.
    // The order decides which message a record with several errors gets.
    if (!relationExists(c, p.KL, p.KLNR))
        return refuseCall(c, QStringLiteral("Klant of leverancier bestaat niet in dit dossier."));
    if (!validFollowUp(c, p.Opvolging))
        return refuseCall(c, QStringLiteral("Onbekende opvolging."));
    // An id of 0 or below means that the project has no group and is not looked up. The lookup
    // applies to new projects only.
    if (isNew && p.Projtype > 0 && !typeExists(c, 0, p.Projtype))
        return refuseCall(c, QStringLiteral("Onbekende projectgroep."));
    return true;
}

// ---- projects ----

void newProjectCall(Call &c, bool withLink)
{
    // Handles a new project with or without a linked document. Both records are read and checked
    // before the first insert, so that a missing document cannot leave a project behind without
    // its link.
    auto p = writtenRecord<TCRMProj>(c, 0, "project", LevelUser);
    if (!p)
        return;
    std::unique_ptr<TCRMComLink> link;
    // The assignment inside the condition is intended: argument 1 is read only when the call
    // carries a document, and a null outcome refuses the call. Without withLink the pointer stays
    // null, which the later test relies on.
    if (withLink && !(link = recordArg<TCRMComLink>(c, 1)))
        return void(refuseCall(c, QStringLiteral("Geen document ontvangen.")));
    if (!checkProject(c, *p, true))
        return;
    // The project must come first, because the link row needs the id handed out here.
    const int id = crm::newProject(dbOf(c), c.session->dossierId, c.session->login, *p);
    if (link)
        crm::linkDocument(dbOf(c), c.session->dossierId, id, *link);
    answerId(c, id);
}

void updateProject(Call &c)
{
    auto p = writtenRecord<TCRMProj>(c, 0, "project", LevelUser);
    if (!p)
        return;
    // Only existence is asked: the state is not looked at, so a finished project can be changed as
    // well.
    if (existingProject(c, p->KL, p->KLNR, p->ProjID) < 0)
        return;
    if (!checkProject(c, *p, false))
        return;
    // The fields written here are the editable ones. Creator, creation time, contact, processing
    // state and statusid keep their values, and the relation cannot change because the row was
    // found by it.
    runBound(dbOf(c),
             QStringLiteral("UPDATE doscrmproj SET oms = ?, startdatum = ?, projtype = ?, commentaar = ?, status = ?, "
                            "opvolging = ? WHERE dossierid = ? AND projid = ?"),
             {notNull(p->Oms), p->StartDatum, p->Projtype, notNull(p->Commentaar), notNull(p->Status),
              notNull(p->Opvolging), c.session->dossierId, p->ProjID},
             "changing a project");
    answerResult(c, okResult());
}

void finishProjectCall(Call &c)
{
    auto p = writtenRecord<TCRMProj>(c, 0, "project", LevelUser);
    if (!p)
        return;
    // The state is kept, as the next test tells a finished project from a closed one.
    const int state = existingProject(c, p->KL, p->KLNR, p->ProjID);
    if (state < 0)
        return;
    // State 3 comes from closeProject and has to be undone by a reset before the project can be
    // finished again. States 0, 1 and 2 go through, so finishing twice overwrites the earlier
    // outcome.
    if (state == 3)
        return void(refuseCall(c, QStringLiteral("Het project is afgesloten.")));
    // Argument 1 tells whether the project's open activities are finished along with it.
    crm::finishProject(dbOf(c), c.session->dossierId, c.session->login, *p, c.inBool(1));
    answerResult(c, okResult());
}

void closeProject(Call &c)
{
    auto p = writtenRecord<TCRMProj>(c, 0, "project", LevelUser);
    if (!p)
        return;
    if (existingProject(c, p->KL, p->KLNR, p->ProjID) < 0)
        return;
    // Closing changes the project row alone: its activities keep their state, and status text and
    // end date stay as they were. The remark comes from argument 1, not from the received record,
    // and replaces the stored one.
    runBound(dbOf(c),
             QStringLiteral("UPDATE doscrmproj SET verwerkstatus = 3, commentaar = ?, verwerker = ?, verwerkts = ? "
                            "WHERE dossierid = ? AND projid = ?"),
             {notNull(c.inString(1)), c.session->login, now(), c.session->dossierId, p->ProjID}, "closing a project");
    answerResult(c, okResult());
}

// Reset (reopen) or delete a project named by relation and id.
void projectByKey(Call &c, bool remove)
{
    if (!needsLevel(c, LevelUser))
        return;
    const QString kl = c.inString(0), klnr = c.inString(1);
    const int projId = c.inInt(2);
    // The relation from the call must be the project's own, otherwise the call is refused before
    // the key below, which no longer mentions the relation, is used.
    if (existingProject(c, kl, klnr, projId) < 0)
        return;
    // Both branches bind these two values in this order, dossier and then project, so each
    // statement has to keep its placeholders that way round.
    const QVariantList key{c.session->dossierId, projId};
    if (remove) {
        // A table name cannot be bound, so it is put into the text, from this fixed list only. The
        // project row goes last: if the loop were cut short, existingProject would still find the
        // project and the delete could be repeated.
        for (const char *table : {"doscrmtask", "doscrmlink", "doscrmproj"})
            runBound(dbOf(c), QStringLiteral("DELETE FROM %1 WHERE dossierid = ? AND projid = ?").arg(QLatin1String(table)),
                     key, "deleting a project");
    } else {
        // Reopening clears who processed the project and when, together with the state. Status,
        // remarks and end date remain, and the activities finished with the project are not
        // reopened.
        runBound(dbOf(c),
                 QStringLiteral("UPDATE doscrmproj SET verwerkstatus = 0, verwerker = '', verwerkts = 0 "
                                "WHERE dossierid = ? AND projid = ?"),
                 key, "reopening a project");
    }
    answerResult(c, okResult());
}

// ---- activities ----

// The checks of a new or changed activity; false after answering the refusal.
bool checkActivity(Call &c, const TCRMActiviteit &t)
{
    // Shared by newTask and updateTask. The project is not checked here, because only newTask
    // accepts one.
    if (!relationExists(c, t.KL, t.KLNR))
        return refuseCall(c, QStringLiteral("Klant of leverancier bestaat niet in dit dossier."));
    // Kinds run from 0 to 5; the demo data uses 4 and 5 for a note on a discussion and a remark,
    // which need no task type.
    if (t.Soort < 0 || t.Soort > 5)
        return refuseCall(c, QStringLiteral("Onbekende soort activiteit."));
    if (!validFollowUp(c, t.Opvolging))
        return refuseCall(c, QStringLiteral("Onbekende opvolging."));
    // A task type is a type of kind 1. An id of 0 or below means none and is not looked up.
    if (t.ActTypeID > 0 && !typeExists(c, 1, t.ActTypeID))
        return refuseCall(c, QStringLiteral("Onbekend type activiteit."));
    return true;
}

void newTask(Call &c)
{
    auto t = writtenRecord<TCRMActiviteit>(c, 0, "activiteit", LevelUser);
    if (!t)
        return;
    if (!checkActivity(c, *t))
        return;
    // ProjID selects one of three cases. 0 asks for a new project named by ProjOms, a positive id
    // must be an existing project of the same relation, and a negative one means no project at
    // all. This line guards the first case, since the new project takes its description from that
    // name.
    if (t->ProjID == 0 && t->ProjOms.trimmed().isEmpty())
        return void(refuseCall(c, QStringLiteral("Geef een naam voor het nieuwe project.")));
    // The relation is part of the lookup, so an activity of one customer cannot be put in the
    // project of another.
    if (t->ProjID > 0 && projectState(c, t->KL, t->KLNR, t->ProjID) < 0)
        return void(refuseCall(c, QStringLiteral("Project niet gevonden bij deze klant of leverancier.")));
    const bool mail = c.inBool(1);
    const QString cc = c.inString(2).trimmed();
    // The addresses are checked before the insert, so that a refused mail does not leave a stored
    // activity whose id the client never received. When no mail is asked for, the cc text is
    // ignored.
    if (mail && !CheckEmailAddresses(cc, true))
        return void(refuseCall(c, QStringLiteral("Ongeldig emailadres")));
    // Folds the negative values into the single stored marker, so -7 becomes -1 and newActivity
    // skips both of its project branches.
    if (t->ProjID < 0)
        t->ProjID = -1;
    // newActivity writes the id of a project it creates back into t; the answer below carries only
    // the activity's id.
    const int id = crm::newActivity(dbOf(c), c.session->dossierId, c.session->login, *t);
    // Without a follow-up there is nobody to write to and no mail row is made. The recipient
    // column gets the follow-up name as it stands, a login or a group, not a mail address, and the
    // text stays empty.
    if (mail && !t->Opvolging.isEmpty())
        runBound(dbOf(c),
                 QStringLiteral("INSERT INTO doscrmmail (dossierid, taskid, afzender, aan, cc, tekst, ts) "
                                "VALUES (?, ?, ?, ?, ?, '', ?)"),
                 {c.session->dossierId, id, c.session->login, t->Opvolging, cc, now()}, "recording a mail");
    answerId(c, id);
}

void updateTask(Call &c)
{
    auto t = writtenRecord<TCRMActiviteit>(c, 0, "activiteit", LevelUser);
    if (!t)
        return;
    // Kept because the state decides whether a change is allowed, unlike in switchTask and
    // emailTask, where existence is enough.
    const int state = existingActivity(c, t->KL, t->KLNR, t->ActID);
    if (state < 0)
        return;
    // Only an open activity, state 0, can be edited; a finished one must first be reopened by the
    // reset in taskByKey.
    if (state > 0)
        return void(refuseCall(c, QStringLiteral("Een afgewerkte activiteit kan niet gewijzigd worden.")));
    if (!checkActivity(c, *t))
        return;
    // The project and the copied project group are left alone here: moving an activity is the work
    // of switchTask, which sets both together. Result and processing fields belong to finishTask.
    runBound(dbOf(c),
             QStringLiteral("UPDATE doscrmtask SET soort = ?, opvolging = ?, oms = ?, startdatum = ?, einddatum = ?, "
                            "einddatumsoort = ?, tasktype = ?, commentaar = ?, contactid = ?, termijn = ?, locatie = ? "
                            "WHERE dossierid = ? AND taskid = ?"),
             {t->Soort, notNull(t->Opvolging), notNull(t->Oms), t->StartDatum, t->EindDatum, t->EinddatumSoort,
              t->ActTypeID, notNull(t->Commentaar), t->ContactID, t->Termijn, notNull(t->Locatie),
              c.session->dossierId, t->ActID},
             "changing an activity");
    answerResult(c, okResult());
}

// D_CRM_FinnishTask(pKL, pKLNR, pProjID, pActID, pVerwerkt, pResultaat, pComm, pEinddatum,
// pUpdateProj, pProjectStatusID, pProjectStatus, pFactureerbaar)
void finishTask(Call &c)
{
    // This call brings separate arguments instead of a record, so writtenRecord does not fit and
    // the level is checked directly.
    if (!needsLevel(c, LevelUser))
        return;
    const QString kl = c.inString(0), klnr = c.inString(1);
    const int projId = c.inInt(2), actId = c.inInt(3);
    const int state = existingActivity(c, kl, klnr, actId);
    if (state < 0)
        return;
    // Finishing again would overwrite the stored result and processor, so it takes a reset first.
    if (state > 0)
        return void(refuseCall(c, QStringLiteral("De activiteit is al afgewerkt.")));
    // Arguments 4 to 7 are the outcome, the result text, the remark and the end date. Only an
    // activity of a relation of kind "K" can be marked billable; for any other kind the flag is
    // stored as off even when the client sets it.
    crm::finishActivity(dbOf(c), c.session->dossierId, c.session->login, actId, c.inInt(4), c.inString(5), c.inString(6),
                        c.inDouble(7), c.inBool(11) && kl == QLatin1String("K"));
    // The project status is an optional extra. The activity is finished by now, so a missing
    // project is passed over silently instead of refused. Here the id and text of the status are
    // stored side by side and must describe the same status.
    if (c.inBool(8) && projId > 0 && projectState(c, kl, klnr, projId) >= 0)
        runBound(dbOf(c),
                 QStringLiteral("UPDATE doscrmproj SET statusid = ?, status = ? WHERE dossierid = ? AND projid = ?"),
                 {c.inInt(9), notNull(c.inString(10)), c.session->dossierId, projId}, "changing a project status");
    answerResult(c, okResult());
}

// Reset (reopen) or delete an activity named by relation, project and id.
void taskByKey(Call &c, bool remove)
{
    if (!needsLevel(c, LevelUser))
        return;
    // Argument 2, the project, is not needed: an activity id is unique within the dossier, and the
    // relation is checked with it.
    const int actId = c.inInt(3);
    if (existingActivity(c, c.inString(0), c.inString(1), actId) < 0)
        return;
    // Either statement takes the same two values, which is why one call can serve both. A reset
    // also empties the result, because that belongs to the finished state, while the remark, the
    // end date and the billable mark stay.
    runBound(dbOf(c),
             remove ? QStringLiteral("DELETE FROM doscrmtask WHERE dossierid = ? AND taskid = ?")
                    : QStringLiteral("UPDATE doscrmtask SET verwerkstatus = 0, verwerker = '', verwerkts = 0, "
                                     "resultaat = '' WHERE dossierid = ? AND taskid = ?"),
             {c.session->dossierId, actId}, "changing an activity");
    answerResult(c, okResult());
}

void switchTask(Call &c)
{
    auto t = writtenRecord<TCRMActiviteit>(c, 0, "activiteit", LevelUser);
    if (!t)
        return;
    // The state is ignored, so a finished activity can be moved too.
    if (existingActivity(c, t->KL, t->KLNR, t->ActID) < 0)
        return;
    const int target = c.inInt(1);
    // Uses projectState rather than existingProject to give a message that names the relation as
    // well. The target has to belong to the activity's own customer or supplier.
    const int state = projectState(c, t->KL, t->KLNR, target);
    if (state < 0)
        return void(refuseCall(c, QStringLiteral("Project niet gevonden bij deze klant of leverancier.")));
    // Only a closed project refuses new activities; a finished one, state 1 or 2, still takes
    // them.
    if (state == 3)
        return void(refuseCall(c, QStringLiteral("Het project is afgesloten.")));
    // The activity holds its own copy of the project group, which the agenda filters on. Moving it
    // without refreshing projtype would keep it listed under the old group, so the copy is fetched
    // from the target in the same statement.
    runBound(dbOf(c),
             QStringLiteral("UPDATE doscrmtask SET projid = ?, projtype = (SELECT projtype FROM doscrmproj "
                            "WHERE dossierid = ? AND projid = ?) WHERE dossierid = ? AND taskid = ?"),
             {target, c.session->dossierId, target, c.session->dossierId, t->ActID}, "moving an activity");
    answerResult(c, okResult());
}

void emailTask(Call &c)
{
    auto t = writtenRecord<TCRMActiviteit>(c, 0, "activiteit", LevelUser);
    if (!t)
        return;
    // The activity must exist, but the report below is made from the received record, not from the
    // stored row.
    if (existingActivity(c, t->KL, t->KLNR, t->ActID) < 0)
        return;
    const QString to = c.inString(1).trimmed(), cc = c.inString(2).trimmed();
    // The flag differs because the recipient is required and the cc is not.
    if (!CheckEmailAddresses(to, false) || !CheckEmailAddresses(cc, true))
        return void(refuseCall(c, QStringLiteral("Ongeldig emailadres")));
    // The message as it would go out: the extra text, then the activity's own report.
    QString body = c.inString(3).toHtmlEscaped();
    // Escaping has to come before this replacement. The other way round, the inserted break tags
    // would themselves be escaped and show up as text.
    body.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    // The report is appended as GenerateEmail returns it; only the user's extra text is escaped.
    body += QStringLiteral("<br><br>") + t->GenerateEmail(nullptr, nullptr);
    // The body is stored with the mail, so the row keeps what the activity said at this moment,
    // whatever changes later.
    runBound(dbOf(c),
             QStringLiteral("INSERT INTO doscrmmail (dossierid, taskid, afzender, aan, cc, tekst, ts) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {c.session->dossierId, t->ActID, c.session->login, to, cc, body, now()}, "recording a mail");
    answerResult(c, okResult());
}

// ---- types and follow-up groups ----

// The parent a type of that kind needs exists: a task type's group, a result's task type,
// a status's group (0: every group).
bool parentExists(Call &c, const TCRMType &t)
{
    // Kinds are 0 group, 1 task type, 2 result and 3 status. In the demo data, result 8 names task
    // type 4, which in turn names group 1.
    switch (t.Soort) {
    case 0:
        return true;
    case 1:
        return typeExists(c, 0, t.ProjId);
    case 2:
        return typeExists(c, 1, t.TaskId);
    case 3:
        return t.ProjId == 0 || typeExists(c, 0, t.ProjId);
    // An unknown kind has no parent, so insertUpdateType refuses it. For an insert this is the
    // only check on the range of the kind.
    default:
        return false;
    }
}

void insertUpdateType(Call &c)
{
    if (!needsLevel(c, LevelAdmin))
        return;
    const QString mode = c.inString(0);
    auto t = recordArg<TCRMType>(c, 1);
    // The mode must be exactly "I" for insert or "U" for update. Everything after this line can
    // treat "not I" as an update.
    if (!t || (mode != QLatin1String("I") && mode != QLatin1String("U")))
        return void(refuseCall(c, QStringLiteral("Geen type ontvangen.")));
    if (t->Oms.trimmed().isEmpty())
        return void(refuseCall(c, QStringLiteral("Geef een naam.")));
    // The parent is checked for an insert only, as an update does not write the kind or the parent
    // ids.
    if (mode == QLatin1String("I") && !parentExists(c, *t))
        return void(refuseCall(c, QStringLiteral("De groep of taak van dit type bestaat niet.")));
    // Only groups and task types carry billing.
    const bool billable = t->Factureerbaar && (t->Soort == 0 || t->Soort == 1);
    // The six values both statements start with, in the order of their first six placeholders.
    // Adding or moving a billing column means changing this list, the INSERT and the UPDATE
    // together. For a type that is not billable the flag is stored as 0, but the other fields keep
    // what was received.
    const QVariantList billing{billable ? 1 : 0, notNull(t->SoortDoc), notNull(t->Dagb), notNull(t->ArtNr),
                               t->PrijsSoort, t->AantalSoort};
    if (mode == QLatin1String("I")) {
        // One sequence serves all four kinds, because the primary key is dossier and id without
        // the kind. A new group may therefore get id 15 after a status with id 14.
        const int id = nextId(dbOf(c), QStringLiteral("SELECT MAX(typeid) FROM doscrmtypes WHERE dossierid = ?"),
                              c.session->dossierId);
        // The parent columns are normalised by kind: a group is its own top and stores projid 0,
        // and taskid is kept for a result only. A result stores both its group and its task type.
        runBound(dbOf(c),
                 QStringLiteral("INSERT INTO doscrmtypes (factureerbaar, soortdoc, dagb, artnr, prijssoort, aantalsoort, "
                                "dossierid, typeid, soort, projid, taskid, oms, termijn) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 billing + QVariantList{c.session->dossierId, id, t->Soort, t->Soort == 0 ? 0 : t->ProjId,
                                        t->Soort == 2 ? t->TaskId : 0, t->Oms.trimmed(), t->Termijn},
                 "adding a type");
        return answerId(c, id);
    }
    // An id sent with the wrong kind counts as not found, so a type cannot be changed under
    // another kind.
    if (!typeExists(c, t->Soort, t->Typeid))
        return void(refuseCall(c, QStringLiteral("Type niet gevonden.")));
    runBound(dbOf(c),
             QStringLiteral("UPDATE doscrmtypes SET factureerbaar = ?, soortdoc = ?, dagb = ?, artnr = ?, prijssoort = ?, "
                            "aantalsoort = ?, oms = ?, termijn = ? WHERE dossierid = ? AND typeid = ?"),
             billing + QVariantList{t->Oms.trimmed(), t->Termijn, c.session->dossierId, t->Typeid}, "changing a type");
    answerResult(c, okResult());
}

// D_CRM_DeleteType(pSoort, pProjId, pActID, pTypeId)
void deleteType(Call &c)
{
    if (!needsLevel(c, LevelAdmin))
        return;
    // Arguments 1 and 2, the parent ids, are not read; kind and id identify the type.
    const int soort = c.inInt(0), typeId = c.inInt(3);
    if (!typeExists(c, soort, typeId))
        return void(refuseCall(c, QStringLiteral("Type niet gevonden.")));
    const int d = c.session->dossierId;
    bool used = false;
    // Each kind is looked for where it can be referenced: in projects or activities, and in types
    // below it. One hit blocks the delete, so no stored row is left pointing to a missing type.
    switch (soort) {
    case 0:
        // A group is in use when a project carries it or when a task type, result or status hangs
        // below it. The demo's group 3 has one project and task type 7, so either is enough to
        // keep it.
        used = exists(dbOf(c), QStringLiteral("SELECT 1 FROM doscrmproj WHERE dossierid = ? AND projtype = ?"), {d, typeId})
               || exists(dbOf(c), QStringLiteral("SELECT 1 FROM doscrmtypes WHERE dossierid = ? AND soort IN (1, 2, 3) "
                                                 "AND projid = ?"),
                         {d, typeId});
        break;
    case 1:
        // A task type is in use through activities and through the results (kind 2) that name it
        // in taskid.
        used = exists(dbOf(c), QStringLiteral("SELECT 1 FROM doscrmtask WHERE dossierid = ? AND tasktype = ?"), {d, typeId})
               || exists(dbOf(c), QStringLiteral("SELECT 1 FROM doscrmtypes WHERE dossierid = ? AND soort = 2 AND taskid = ?"),
                         {d, typeId});
        break;
    case 3:
        // A status is found by its id; a project that has only the status text does not count as
        // using it.
        used = exists(dbOf(c), QStringLiteral("SELECT 1 FROM doscrmproj WHERE dossierid = ? AND statusid = ?"), {d, typeId});
        break;
    default:
        break; // a result is kept on the activity as text
    }
    if (used)
        return void(refuseCall(c, QStringLiteral("Dit type is in gebruik en kan niet verwijderd worden.")));
    // The kind can be left out here: typeExists has tied the id to the kind, and the id is unique
    // in the dossier.
    runBound(dbOf(c), QStringLiteral("DELETE FROM doscrmtypes WHERE dossierid = ? AND typeid = ?"), {d, typeId},
             "deleting a type");
    answerResult(c, okResult());
}

bool groupExists(Call &c, const QString &groep)
{
    // Looks for the group's own row, so the result does not depend on whether it has members.
    return exists(dbOf(c), QStringLiteral("SELECT 1 FROM doscrmopvgr WHERE dossierid = ? AND groep = ? AND gebruiker = ?"),
                  {c.session->dossierId, groep, kGroepRij});
}

void insertUpdateGroup(Call &c)
{
    if (!needsLevel(c, LevelAdmin))
        return;
    const QString mode = c.inString(0);
    auto g = recordArg<TCRMOpvGroep>(c, 1);
    // For a member the mode has no further effect: "I" and "U" both end in adding the user if
    // absent.
    if (!g || (mode != QLatin1String("I") && mode != QLatin1String("U")))
        return void(refuseCall(c, QStringLiteral("Geen groep ontvangen.")));
    // The trimmed name is used from here on for lookups and storage, so " BOEKH " and "BOEKH" are
    // one group.
    const QString groep = g->Groep.trimmed();
    if (groep.isEmpty() || groep.size() > 15)
        return void(refuseCall(c, QStringLiteral("Geef een afkorting van hoogstens 15 tekens.")));
    const int d = c.session->dossierId;
    // The record's user field decides which kind of row is meant: the marker stands for the group
    // itself, any other value for a member to add.
    if (g->Gebruiker == kGroepRij) {
        if (mode == QLatin1String("I") && groupExists(c, groep))
            return void(refuseCall(c, QStringLiteral("Deze opvolgingsgroep bestaat al.")));
        if (mode == QLatin1String("U") && !groupExists(c, groep))
            return void(refuseCall(c, QStringLiteral("Opvolgingsgroep niet gevonden.")));
        if (!CheckEmailAddresses(g->Emailadres.trimmed(), true))
            return void(refuseCall(c, QStringLiteral("Ongeldig emailadres")));
        // The marker row is stored for both modes, the checks above having settled whether it may
        // exist. The replace hits only the row with the same dossier, group and marker, so
        // changing a description leaves the members in place.
        runBound(dbOf(c),
                 QStringLiteral("INSERT OR REPLACE INTO doscrmopvgr (dossierid, groep, gebruiker, omschrijving, emailadres) "
                                "VALUES (?, ?, ?, ?, ?)"),
                 {d, groep, kGroepRij, notNull(g->Omschrijving.trimmed()), notNull(g->Emailadres.trimmed())},
                 "storing a follow-up group");
        return answerResult(c, okResult());
    }
    // A member needs an existing group; otherwise a member row would stand without the row that
    // makes the group valid as a follow-up.
    if (!groupExists(c, groep))
        return void(refuseCall(c, QStringLiteral("Opvolgingsgroep niet gevonden.")));
    // The login is searched without regard to case, but the spelling in users is what gets stored.
    // If users holds "demo", then "Demo" adds "demo", and the primary key recognises it as the
    // same member.
    QSqlQuery user = runBound(dbOf(c),
                              QStringLiteral("SELECT loginname FROM users WHERE klantid = ? AND lower(loginname) = lower(?)"),
                              {c.session->klantId, g->Gebruiker.trimmed()}, "checking a member");
    if (!user.next())
        return void(refuseCall(c, QStringLiteral("Onbekende gebruiker.")));
    // Adding someone who is already a member changes nothing and is still answered as a success.
    runBound(dbOf(c),
             QStringLiteral("INSERT OR IGNORE INTO doscrmopvgr (dossierid, groep, gebruiker) VALUES (?, ?, ?)"),
             {d, groep, user.value(0).toString()}, "adding a member");
    answerResult(c, okResult());
}

void deleteGroup(Call &c)
{
    auto g = writtenRecord<TCRMOpvGroep>(c, 0, "groep", LevelAdmin);
    if (!g)
        return;
    const int d = c.session->dossierId;
    // The received names are compared as they are, without trimming or case folding, so the client
    // has to send them as they were stored.
    if (!exists(dbOf(c), QStringLiteral("SELECT 1 FROM doscrmopvgr WHERE dossierid = ? AND groep = ? AND gebruiker = ?"),
                {d, g->Groep, g->Gebruiker}))
        return void(refuseCall(c, QStringLiteral("Groep niet gevonden.")));
    // Removing the marker row removes the members with it, since they mean nothing without the
    // group. Any other user takes out just that one membership. Projects and activities that name
    // the group keep the name.
    if (g->Gebruiker == kGroepRij)
        runBound(dbOf(c), QStringLiteral("DELETE FROM doscrmopvgr WHERE dossierid = ? AND groep = ?"), {d, g->Groep},
                 "deleting a follow-up group");
    else
        runBound(dbOf(c), QStringLiteral("DELETE FROM doscrmopvgr WHERE dossierid = ? AND groep = ? AND gebruiker = ?"),
                 {d, g->Groep, g->Gebruiker}, "deleting a member");
    answerResult(c, okResult());
}

// ---- parameters and view settings ----

void selectParams(Call &c)
{
    // This call answers even when no dossier is open: it then returns an empty type list and the
    // fresh settings record, instead of refusing.
    auto vars = ksb::datasnap::makeRecord<TCRMVARS>();
    ksb::datasnap::TFDJSONDataSets sets;
    // Column names, field types and selected columns are matched by position, so a change to one
    // of the three lists must be made in the other two. The names are those of the data set, not
    // of the table.
    const QStringList columns{"Soort", "ProjID", "TaskID", "typeID", "Oms", "Termijn", "SoortDoc", "Dagb", "ArtNr",
                              "PrijsSoort", "AantalSoort", "Factureerbaar"};
    const QList<FieldType> types{FieldType::Integer, FieldType::Integer, FieldType::Integer, FieldType::Integer,
                                 FieldType::String,  FieldType::Integer, FieldType::String,  FieldType::String,
                                 FieldType::String,  FieldType::Integer, FieldType::Integer, FieldType::Boolean};
    // Without an open dossier the id becomes -1, which no row of a real dossier carries, so the
    // query still runs and yields an empty list with its columns.
    const int d = c.session && c.session->dossierId > 0 ? c.session->dossierId : -1;
    QSqlQuery q = runBound(dbOf(c),
                           QStringLiteral("SELECT soort, projid, taskid, typeid, oms, termijn, soortdoc, dagb, artnr, "
                                          "prijssoort, aantalsoort, factureerbaar FROM doscrmtypes WHERE dossierid = ? "
                                          "ORDER BY typeid"),
                           {d}, "reading the CRM types");
    sets.Add(QStringLiteral("TYPES"), tableFromQuery(q, columns, types));
    // Only an open dossier can have settings, and this also keeps c.session from being used when
    // it is null, as d is positive only if there is a session.
    if (d > 0) {
        QSqlQuery v = runBound(dbOf(c),
                               QStringLiteral("SELECT selectiegebruiker, selectiegroep, sorterenproject, sorterenactiviteit, "
                                              "groeperen, statusproject, statusactiviteit, emailsturen, standaardcc, "
                                              "klantdetails FROM doscrmvars WHERE dossierid = ? AND login = ?"),
                               {d, c.session->login}, "reading the CRM settings");
        // A user who has not saved settings yet has no row, and the record keeps the values
        // makeRecord gave it.
        if (v.next()) {
            // These pointers follow the first seven selected columns one by one. Inserting a
            // column in the middle of the SELECT without moving the pointers would put values into
            // the wrong settings.
            int *ints[] = {&vars->SelectieGebruiker, &vars->SelectieGroep, &vars->SorterenProject,
                           &vars->SorterenActiviteit, &vars->Groeperen, &vars->StatusProject, &vars->StatusActiviteit};
            for (int i = 0; i < 7; ++i)
                *ints[i] = v.value(i).toInt();
            vars->EmailSturenOpvolging = v.value(7).toInt() != 0;
            vars->StandaardCC = v.value(8).toString();
            vars->ShowKlantDetails = v.value(9).toInt() != 0;
        }
    }
    // The settings go back through the parameter named pVars, while the type list is the call's
    // result; the client gets both from one call.
    c.setRecord(c.ordinalOf("pVars"), *vars);
    c.setDataSets(c.resultOrdinal(), sets);
}

void updateVars(Call &c)
{
    // The viewer level is enough, unlike the other writes in the CRM, because the row is keyed on
    // the session's own login and affects nobody else.
    auto v = writtenRecord<TCRMVARS>(c, 0, "instellingen", LevelViewer);
    if (!v)
        return;
    if (!CheckEmailAddresses(v->StandaardCC.trimmed(), true))
        return void(refuseCall(c, QStringLiteral("Ongeldig emailadres")));
    // A replace writes a whole new row, so each setting has to be bound: a column left out would
    // fall back to its default, not keep its old value.
    runBound(dbOf(c),
             QStringLiteral("INSERT OR REPLACE INTO doscrmvars (dossierid, login, selectiegebruiker, selectiegroep, "
                            "sorterenproject, sorterenactiviteit, groeperen, statusproject, statusactiviteit, emailsturen, "
                            "standaardcc, klantdetails) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {c.session->dossierId, c.session->login, v->SelectieGebruiker, v->SelectieGroep, v->SorterenProject,
              v->SorterenActiviteit, v->Groeperen, v->StatusProject, v->StatusActiviteit,
              v->EmailSturenOpvolging ? 1 : 0, v->StandaardCC.trimmed(), v->ShowKlantDetails ? 1 : 0},
             "storing the CRM settings");
    answerResult(c, okResult());
}

} // namespace

// ---- shared writes ----

namespace crm {

int newProject(QSqlDatabase db, int dossierId, const QString &login, const TCRMProj &p)
{
    // The checks are the caller's task: relation, follow-up and group are stored as given. The id
    // is read here and used at once, which the write lock around the handlers protects.
    const int id = nextId(db, QStringLiteral("SELECT MAX(projid) FROM doscrmproj WHERE dossierid = ?"), dossierId);
    // State, processor and end date are left to their defaults, so a project starts open. The
    // creator is the login passed in, not a field of the record.
    runBound(db,
             QStringLiteral("INSERT INTO doscrmproj (dossierid, projid, kl, klnr, projtype, oms, commentaar, status, "
                            "statusid, aangemaakt, aangemaaktts, opvolging, startdatum, contactid) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {dossierId, id, p.KL, p.KLNR, p.Projtype, notNull(p.Oms), notNull(p.Commentaar), notNull(p.Status),
              p.StatusID, login, now(), notNull(p.Opvolging), p.StartDatum, p.ContactID},
             "adding a project");
    return id;
}

void linkDocument(QSqlDatabase db, int dossierId, int projId, const TCRMComLink &link)
{
    // The key covers project, document and revision, so linking the same document twice keeps one
    // row and raises no error. The relation is taken from the link and must be that of the
    // project, as loadProject filters the links on it.
    runBound(db,
             QStringLiteral("INSERT OR IGNORE INTO doscrmlink (dossierid, projid, kl, klnr, soortdoc, dagb, doc, revisie) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
             {dossierId, projId, link.KL, link.KLNR, notNull(link.Soortdoc), notNull(link.Dagb), notNull(link.Doc),
              notNull(link.revisie)},
             "linking a document");
}

int newActivity(QSqlDatabase db, int dossierId, const QString &login, TCRMActiviteit &t)
{
    // The group stored with the activity. It stays 0 when neither a task type nor a project
    // supplies one.
    int projtype = 0;
    // First choice: the group the task type belongs to, which is the type's projid. It also
    // becomes the group of a project created below.
    if (t.ActTypeID > 0) {
        QSqlQuery q = runBound(db, QStringLiteral("SELECT projid FROM doscrmtypes WHERE dossierid = ? AND typeid = ?"),
                               {dossierId, t.ActTypeID}, "reading a task type");
        if (q.next())
            projtype = q.value(0).toInt();
    }
    // The new project takes relation, follow-up, start and contact from its first activity. Its id
    // is written back into t, which is why the record is not const; the insert below then files
    // the activity under it.
    if (t.ProjID == 0) {
        auto p = ksb::datasnap::makeRecord<TCRMProj>();
        p->KL = t.KL;
        p->KLNR = t.KLNR;
        p->Oms = t.ProjOms.trimmed();
        p->Projtype = projtype;
        p->Opvolging = t.Opvolging;
        p->StartDatum = t.StartDatum;
        p->ContactID = t.ContactID;
        t.ProjID = newProject(db, dossierId, login, *p);
    } else if (t.ProjID > 0) {
        // The group of an existing project takes precedence over that of the task type, so an
        // activity follows the project it is in. In the demo data, task type 7 belongs to group 3,
        // but used in a project of group 1 the activity is stored with group 1.
        QSqlQuery q = runBound(db, QStringLiteral("SELECT projtype FROM doscrmproj WHERE dossierid = ? AND projid = ?"),
                               {dossierId, t.ProjID}, "reading a project");
        if (q.next())
            projtype = q.value(0).toInt();
    }
    const int id = nextId(db, QStringLiteral("SELECT MAX(taskid) FROM doscrmtask WHERE dossierid = ?"), dossierId);
    // The processing and result columns are left to their defaults, so the activity starts open. A
    // ProjID of -1 is stored as it is and joins to no project later.
    runBound(db,
             QStringLiteral("INSERT INTO doscrmtask (dossierid, taskid, kl, klnr, projid, projtype, soort, tasktype, oms, "
                            "commentaar, aangemaakt, aangemaaktts, opvolging, startdatum, einddatum, einddatumsoort, "
                            "contactid, termijn, locatie) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {dossierId, id, t.KL, t.KLNR, t.ProjID, projtype, t.Soort, t.ActTypeID, notNull(t.Oms),
              notNull(t.Commentaar), login, now(), notNull(t.Opvolging), t.StartDatum, t.EindDatum, t.EinddatumSoort,
              t.ContactID, t.Termijn, notNull(t.Locatie)},
             "adding an activity");
    return id;
}

void finishActivity(QSqlDatabase db, int dossierId, const QString &login, int actId, int verwerkt,
                    const QString &resultaat, const QString &comm, double einddatum, bool factureerbaar)
{
    // Two finished states exist: 2 stays 2 and any other value becomes 1, so a stray 0 or 5 cannot
    // leave the activity open or give it an unknown state. Result and remark replace what was
    // stored. The row is found by dossier and id alone, so the caller checks the relation and
    // state beforehand.
    runBound(db,
             QStringLiteral("UPDATE doscrmtask SET verwerkstatus = ?, resultaat = ?, commentaar = ?, einddatum = ?, "
                            "factureerbaar = ?, verwerker = ?, verwerkts = ? WHERE dossierid = ? AND taskid = ?"),
             {verwerkt == 2 ? 2 : 1, notNull(resultaat), notNull(comm), einddatum, factureerbaar ? 1 : 0, login, now(),
              dossierId, actId},
             "finishing an activity");
}

void finishProject(QSqlDatabase db, int dossierId, const QString &login, const TCRMProj &p, bool alles)
{
    // The same rule as for an activity: 2 or else 1. State 3 is thus not reachable here, only
    // through closeProject.
    const int state = p.Verwerkstatus == 2 ? 2 : 1;
    // Read once, so that the project and the activities finished with it carry the same timestamp.
    const double ts = now();
    runBound(db,
             QStringLiteral("UPDATE doscrmproj SET verwerkstatus = ?, status = ?, statusid = ?, einddatum = ?, "
                            "commentaar = ?, verwerker = ?, verwerkts = ? WHERE dossierid = ? AND projid = ?"),
             {state, notNull(p.Status), p.StatusID, p.EindDatum, notNull(p.Commentaar), login, ts, dossierId, p.ProjID},
             "finishing a project");
    // The condition on state 0 leaves earlier finished activities with their own processor and
    // time. The open ones take the project's state, but get no result or end date.
    if (alles)
        runBound(db,
                 QStringLiteral("UPDATE doscrmtask SET verwerkstatus = ?, verwerker = ?, verwerkts = ? "
                                "WHERE dossierid = ? AND projid = ? AND verwerkstatus = 0"),
                 {state, login, ts, dossierId, p.ProjID}, "finishing the activities of a project");
}

} // namespace crm

void selectCrmProjects(Call &c)
{
    // Names, types and selected columns are paired by position, twenty of each. The two literal
    // zeros in the SELECT fill EinddatumSoort and Termijn, for which the project table has no
    // column.
    const QStringList columns{"kl", "klnr", "projid", "Projtype", "oms", "Commentaar", "status", "StatusID", "Aangemaakt",
                              "Opvolging", "Startdatum", "EindDatum", "EinddatumSoort", "verwerker", "Verwerkstatus",
                              "VerwerkTS", "ContactID", "Termijn", "NaamKlant", "NaamContact"};
    const QList<FieldType> types{FieldType::String,  FieldType::String,  FieldType::Integer,  FieldType::Integer,
                                 FieldType::String,  FieldType::String,  FieldType::String,   FieldType::Integer,
                                 FieldType::String,  FieldType::String,  FieldType::DateTime, FieldType::DateTime,
                                 FieldType::Integer, FieldType::String,  FieldType::Integer,  FieldType::DateTime,
                                 FieldType::Integer, FieldType::Integer, FieldType::String,   FieldType::String};
    // With no open dossier the filter is -1 and the list comes back empty, not refused.
    const int d = c.session && c.session->dossierId > 0 ? c.session->dossierId : -1;
    // The condition and the values grow in step: each added question mark needs its value appended
    // at the same moment, or the later filters would bind to the wrong place.
    QString where = QStringLiteral("p.dossierid = ?");
    QVariantList values{d};
    const QString kl = c.inString(0).trimmed();
    // An empty relation kind means the projects of all relations, and the number in argument 1 is
    // then ignored.
    if (!kl.isEmpty()) {
        where += QStringLiteral(" AND p.kl = ? AND p.klnr = ?");
        values << kl << c.inString(1).trimmed();
    }
    // -1 lists every group; 0 is a real filter that selects the projects without a group.
    if (const int groep = c.inInt(2); groep != -1) {
        where += QStringLiteral(" AND p.projtype = ?");
        values << groep;
    }
    // A user sees what is assigned to him and to the groups he is a member of. In the demo data
    // "kijker" gets the project followed up by BOEKH because he has a member row there. The name
    // is bound twice, once for each comparison.
    if (const QString user = c.inString(3).trimmed(); !user.isEmpty()) {
        where += QStringLiteral(" AND (lower(p.opvolging) = lower(?) OR p.opvolging IN (SELECT groep FROM doscrmopvgr "
                                "WHERE dossierid = p.dossierid AND lower(gebruiker) = lower(?)))");
        values << user << user;
    }
    const QString filter = c.inString(4);
    where += QStringLiteral(" AND p.oms LIKE ?");
    // The filter is used as a LIKE pattern as it stands: without a wildcard it must match the
    // whole description, so the client supplies the percent signs. An empty filter becomes one
    // that matches everything.
    values << (filter.isEmpty() ? QStringLiteral("%") : filter);
    // The selector is not the stored state: 0 gives open, 1 open or finished with state 1, 2
    // finished in either way, and 3 closed.
    switch (c.inInt(5)) {
    case 0:
        where += QStringLiteral(" AND p.verwerkstatus = 0");
        break;
    case 1:
        where += QStringLiteral(" AND p.verwerkstatus IN (0, 1)");
        break;
    case 2:
        where += QStringLiteral(" AND p.verwerkstatus IN (1, 2)");
        break;
    case 3:
        where += QStringLiteral(" AND p.verwerkstatus = 3");
        break;
    // Any other selector adds no condition, so projects in every state are listed.
    default:
        break;
    }
    // The orders that can tie end in projid, which keeps the sequence stable between calls.
    static const char *const orders[] = {"p.startdatum DESC, p.projid DESC", "p.oms, p.projid",
                                         "p.kl, p.klnr, p.oms, p.projid"};
    const int sort = c.inInt(6);
    // The client's number only picks from the fixed list, and one outside 0 to 2 falls back to the
    // first order. No text from the client gets into the ORDER BY.
    const QString order = QLatin1String(orders[sort >= 0 && sort <= 2 ? sort : 0]);
    // Only text made in this function is put into the statement; the client's values are bound.
    // The outer joins keep a project in the list when its address or contact is gone, with
    // coalesce turning the missing names into empty text.
    QSqlQuery q = runBound(
        dbOf(c),
        QStringLiteral("SELECT p.kl, p.klnr, p.projid, p.projtype, p.oms, p.commentaar, p.status, p.statusid, p.aangemaakt, "
                       "p.opvolging, p.startdatum, p.einddatum, 0, p.verwerker, p.verwerkstatus, p.verwerkts, p.contactid, "
                       "0, trim(coalesce(a.naam1, '')), coalesce(ct.naam, '') FROM doscrmproj p "
                       "LEFT JOIN dosadr a ON a.dossierid = p.dossierid AND a.kl = p.kl AND a.klnr = p.klnr "
                       "LEFT JOIN doscontacts ct ON ct.dossierid = p.dossierid AND ct.kl = p.kl AND ct.klnr = p.klnr "
                       "AND ct.contactid = p.contactid WHERE %1 ORDER BY %2")
            .arg(where, order),
        values, "reading the projects");
    ksb::datasnap::TFDJSONDataSets sets;
    sets.Add(QStringLiteral("PROJ"), tableFromQuery(q, columns, types));
    c.setDataSets(c.resultOrdinal(), sets);
}

namespace {

// The columns of the list "TASK": an activity with its relation's and project's names.
const QStringList kTaskColumns{"kl", "klnr", "projid", "taskid", "Projtype", "Soort", "tasktype", "oms", "Commentaar",
                               "Aangemaakt", "AangemaaktTS", "opvolging", "Startdatum", "EindDatum", "EinddatumSoort",
                               "status", "verwerker", "Verwerkstatus", "VerwerkTS", "ContactID", "Termijn", "Locatie",
                               "Factureerbaar", "Factureerstatus", "factureerTS", "Factureerder", "NaamKlant", "NaamContact", "ProjOms",
                               "ProjOpvolging", "ProjStatus", "StatusId"};

// The activities that match `where` (on the task "t"), sorted by `order`, as the list "TASK".
void answerTasks(Call &c, const QString &where, const QVariantList &values, const QString &order)
{
    using F = FieldType;
    // These types pair by position with kTaskColumns and with the SELECT below, thirty-two in
    // each; a new column has to be added at the same place in all three.
    const QList<FieldType> types{F::String,  F::String,  F::Integer, F::Integer, F::Integer,  F::Integer,  F::Integer,
                                 F::String,  F::String,  F::String,  F::DateTime, F::String, F::DateTime, F::DateTime,
                                 F::Integer, F::String,  F::String,  F::Integer, F::DateTime, F::Integer, F::Integer,
                                 F::String,  F::Boolean, F::Integer, F::DateTime, F::String, F::String,  F::String,  F::String,
                                 F::String,  F::String,  F::Integer};
    // The dossier is the first question mark, so its id is put before the caller's values. The
    // caller's condition can use the aliases t, p, a and ct. The result text of the activity goes
    // out under the name "status". An activity without a project finds no p row and gets empty
    // project texts and StatusId 0.
    QSqlQuery q = runBound(
        dbOf(c),
        QStringLiteral("SELECT t.kl, t.klnr, t.projid, t.taskid, t.projtype, t.soort, t.tasktype, t.oms, t.commentaar, "
                       "t.aangemaakt, t.aangemaaktts, t.opvolging, t.startdatum, t.einddatum, t.einddatumsoort, "
                       "t.resultaat, t.verwerker, t.verwerkstatus, t.verwerkts, t.contactid, t.termijn, t.locatie, "
                       "t.factureerbaar, t.factureerstatus, t.factureerts, t.factureerder, trim(coalesce(a.naam1, '')), "
                       "coalesce(ct.naam, ''), coalesce(p.oms, ''), coalesce(p.opvolging, ''), coalesce(p.status, ''), "
                       "coalesce(p.statusid, 0) FROM doscrmtask t "
                       "LEFT JOIN doscrmproj p ON p.dossierid = t.dossierid AND p.projid = t.projid "
                       "LEFT JOIN dosadr a ON a.dossierid = t.dossierid AND a.kl = t.kl AND a.klnr = t.klnr "
                       "LEFT JOIN doscontacts ct ON ct.dossierid = t.dossierid AND ct.kl = t.kl AND ct.klnr = t.klnr "
                       "AND ct.contactid = t.contactid WHERE t.dossierid = ? AND %1 ORDER BY %2")
            .arg(where, order),
        QVariantList{c.session && c.session->dossierId > 0 ? c.session->dossierId : -1} + values, "reading the activities");
    ksb::datasnap::TFDJSONDataSets sets;
    sets.Add(QStringLiteral("TASK"), tableFromQuery(q, kTaskColumns, types));
    c.setDataSets(c.resultOrdinal(), sets);
}

// The activity order of a user's setting: 0 start (newest first), 1 start, 2 created (newest
// first), 3 created, 4 processing state, 5 description.
QString taskOrder(int sort)
{
    static const char *const orders[] = {"t.startdatum DESC", "t.startdatum", "t.aangemaaktts DESC", "t.aangemaaktts",
                                         "t.verwerkstatus, t.startdatum", "t.oms"};
    // An unknown number falls back to the first order, so 7 sorts like 0. The activity id at the
    // end settles ties, for instance between activities with the same start.
    return QLatin1String(orders[sort >= 0 && sort <= 5 ? sort : 0]) + QStringLiteral(", t.taskid");
}

// The activity states of a status selector: 1 open, 2 finished, any other value (the
// agenda's 0, the timeline's -1) all.
void addTaskState(int status, QString &where)
{
    // Here 1 selects state 0 and 2 selects states 1 and 2 alike. The selector adds no placeholder,
    // so callers need not append a value.
    if (status == 1)
        where += QStringLiteral(" AND t.verwerkstatus = 0");
    else if (status == 2)
        where += QStringLiteral(" AND t.verwerkstatus > 0");
}

// A bound of the agenda's range: below 1000 a number of days from today, else a date.
double agendaDay(double value)
{
    // Day numbers of present dates lie around 45000, far above the limit, so the two meanings do
    // not collide. -7 gives the day a week ago, and 45000.6 gives 45000. Rounding down makes each
    // bound the start of its day.
    return value < 1000 ? ksb::rtl::dateToDateTime(QDate::currentDate()) + std::floor(value) : std::floor(value);
}

// D_CRM_OpenProj(pKL, pKLNR, pProjID, pSort, pStatus): the activities of a relation, of one
// project (-1: every project), remarks included, by project and then by the user's order.
void openProjectTimeline(Call &c)
{
    // Unlike in the agenda, the relation is not optional: an empty kind is compared as such and
    // does not widen the list.
    QString where = QStringLiteral("t.kl = ? AND t.klnr = ?");
    QVariantList values{c.inString(0).trimmed(), c.inString(1).trimmed()};
    // Because -1 means every project here, the activities stored without a project cannot be asked
    // for on their own; they come along with the full list and sort first, as their projid is -1.
    if (const int projId = c.inInt(2); projId != -1) {
        where += QStringLiteral(" AND t.projid = ?");
        values << projId;
    }
    addTaskState(c.inInt(4), where);
    // The project leads the sort so that a project's activities stay together; the chosen order
    // applies within each one.
    answerTasks(c, where, values, QStringLiteral("t.projid, ") + taskOrder(c.inInt(3)));
}

} // namespace

void selectCrmAgenda(Call &c)
{
    // The upper bound is exclusive and therefore set one day further, which takes in the whole
    // last day whatever the time. With bounds -1 and 7 the range runs from yesterday 0:00 up to,
    // but not including, today plus 8, so an activity at 9:00 in seven days is in it.
    QString where = QStringLiteral("t.startdatum >= ? AND t.startdatum < ?");
    QVariantList values{agendaDay(c.inDouble(7)), agendaDay(c.inDouble(8)) + 1};
    // No relation kind means the agenda of all relations.
    if (const QString kl = c.inString(0).trimmed(); !kl.isEmpty()) {
        where += QStringLiteral(" AND t.kl = ? AND t.klnr = ?");
        values << kl << c.inString(1).trimmed();
    }
    // Filters on the group stored with the activity itself, so activities without a project can
    // match too.
    if (const int groep = c.inInt(2); groep != -1) {
        where += QStringLiteral(" AND t.projtype = ?");
        values << groep;
    }
    // Follows the same rule as the project list: own work plus that of the groups the user belongs
    // to, ignoring case in the user's name.
    if (const QString user = c.inString(3).trimmed(); !user.isEmpty()) {
        where += QStringLiteral(" AND (lower(t.opvolging) = lower(?) OR t.opvolging IN (SELECT groep FROM doscrmopvgr "
                                "WHERE dossierid = t.dossierid AND lower(gebruiker) = lower(?)))");
        values << user << user;
    }
    const QString filter = c.inString(4);
    where += QStringLiteral(" AND t.oms LIKE ?");
    // As in the project list, this is a LIKE pattern that the client completes with wildcards;
    // empty matches every description.
    values << (filter.isEmpty() ? QStringLiteral("%") : filter);
    addTaskState(c.inInt(5), where);
    answerTasks(c, where, values, taskOrder(c.inInt(6)));
}

namespace {

// D_CRM_LaadProj(pKL, pKLNR, pProjID, var pProj): the project (null when the relation has
// none of that id) and its linked commercial documents as the list "KH".
void loadProject(Call &c)
{
    const QString kl = c.inString(0).trimmed(), klnr = c.inString(1).trimmed();
    const int projId = c.inInt(2);
    // With -1 the queries below find nothing, so without a dossier the call returns a null project
    // and an empty list.
    const int d = c.session && c.session->dossierId > 0 ? c.session->dossierId : -1;
    QSqlQuery p = runBound(
        dbOf(c),
        QStringLiteral("SELECT p.kl, p.klnr, p.projid, p.projtype, p.oms, p.commentaar, p.status, p.statusid, p.aangemaakt, "
                       "p.aangemaaktts, p.opvolging, p.startdatum, p.einddatum, p.verwerker, p.verwerkstatus, p.verwerkts, "
                       "p.contactid, trim(coalesce(a.naam1, '')) FROM doscrmproj p LEFT JOIN dosadr a ON "
                       "a.dossierid = p.dossierid AND a.kl = p.kl AND a.klnr = p.klnr "
                       "WHERE p.dossierid = ? AND p.kl = ? AND p.klnr = ? AND p.projid = ?"),
        {d, kl, klnr, projId}, "reading a project");
    // The out parameter is located by its name, so it does not depend on its position in the call.
    const int projOrdinal = c.ordinalOf("pProj");
    // The fields are read by their position in the SELECT above, so a column added in the middle
    // shifts each index after it.
    if (p.next()) {
        auto proj = ksb::datasnap::makeRecord<TCRMProj>();
        proj->KL = p.value(0).toString();
        proj->KLNR = p.value(1).toString();
        proj->ProjID = p.value(2).toInt();
        proj->Projtype = p.value(3).toInt();
        proj->Oms = p.value(4).toString();
        proj->Commentaar = p.value(5).toString();
        proj->Status = p.value(6).toString();
        proj->StatusID = p.value(7).toInt();
        proj->Aangemaakt = p.value(8).toString();
        proj->AangemaaktTS = p.value(9).toDouble();
        proj->Opvolging = p.value(10).toString();
        proj->StartDatum = p.value(11).toDouble();
        proj->EindDatum = p.value(12).toDouble();
        // A finished project has an end date.
        proj->EinddatumSoort = proj->EindDatum > 0 ? 1 : 0;
        proj->Verwerker = p.value(13).toString();
        proj->Verwerkstatus = p.value(14).toInt();
        proj->VerwerkTS = p.value(15).toDouble();
        proj->ContactID = p.value(16).toInt();
        proj->Klant = p.value(17).toString();
        c.setRecord(projOrdinal, *proj);
    } else {
        // The null tells the client that there is no such project under this relation; the call
        // itself still succeeds.
        c.setNull(projOrdinal);
    }
    // Runs whether or not the project was found, so the client always receives the list "KH",
    // possibly empty. The relation is tested on the link's own columns.
    QSqlQuery links = runBound(dbOf(c),
                               QStringLiteral("SELECT soortdoc, dagb, doc, revisie FROM doscrmlink WHERE dossierid = ? AND "
                                              "kl = ? AND klnr = ? AND projid = ? ORDER BY soortdoc, dagb, doc"),
                               {d, kl, klnr, projId}, "reading the linked documents");
    ksb::datasnap::TFDJSONDataSets sets;
    sets.Add(QStringLiteral("KH"), tableFromQuery(links, {"SoortDoc", "Dagb", "Doc", "Revisie"}, {}));
    c.setDataSets(c.resultOrdinal(), sets);
}

} // namespace

void installCrm(StandinServer &server)
{
    // The tables must exist before a handler can be called, so they are created before the
    // registration.
    runSchema(server.storage().db(), kSchema, "creating the CRM tables");
    // Makes these tables readable under the names the client uses, with their columns spelled out.
    // The scope column is dossierid for the CRM tables and klantid for the commercial ones, each
    // the first part of that table's key.
    registerKnownTables(
        {{QStringLiteral("DOSCRMTYPES"), QStringLiteral("doscrmtypes"),
          {"dossierid", "typeid", "soort", "projid", "taskid", "oms", "termijn", "soortdoc", "dagb", "artnr", "prijssoort",
           "aantalsoort", "factureerbaar"},
          QStringLiteral("dossierid"),
          false},
         {QStringLiteral("DOSCRMOPVGR"), QStringLiteral("doscrmopvgr"),
          {"dossierid", "groep", "gebruiker", "omschrijving", "emailadres"},
          QStringLiteral("dossierid"),
          false},
         // The client names these after the customer's parameter set, which is always 1.
         {QStringLiteral("COM001DOCS"), QStringLiteral("comdocs"), {"klantid", "kl", "soortdoc", "oms"},
          QStringLiteral("klantid"), false},
         {QStringLiteral("COM001DGB"), QStringLiteral("comdgb"), {"klantid", "kl", "soortdoc", "dagb", "oms"},
          QStringLiteral("klantid"), false}});
    // The calls that only read, SelectParams, OpenProj and LaadProj, are registered bare; the
    // writing ones are wrapped in underWriteLock. A new call that numbers or changes rows needs
    // the wrapper too, because nextId depends on it.
    server.addHandler(QStringLiteral("D_CRM_SelectParams"), selectParams);
    server.addHandler(QStringLiteral("D_CRM_UpdateVars"), underWriteLock(updateVars));
    // The lambdas fix the flag that lets one function serve two calls, here with or without a
    // document and further down delete or reset.
    server.addHandler(QStringLiteral("D_CRM_NewProject"), underWriteLock([](Call &c) { newProjectCall(c, false); }));
    server.addHandler(QStringLiteral("D_CRM_NewProject_KoppelComDoc"),
                      underWriteLock([](Call &c) { newProjectCall(c, true); }));
    server.addHandler(QStringLiteral("D_CRM_UpdateProject"), underWriteLock(updateProject));
    // The names are the keys by which calls arrive, so their spelling has to stay as it is.
    server.addHandler(QStringLiteral("D_CRM_FinnishProject"), underWriteLock(finishProjectCall));
    server.addHandler(QStringLiteral("D_CRM_AflsuitenProject"), underWriteLock(closeProject));
    server.addHandler(QStringLiteral("D_CRM_ResetProject"), underWriteLock([](Call &c) { projectByKey(c, false); }));
    server.addHandler(QStringLiteral("D_CRM_DeleteProject"), underWriteLock([](Call &c) { projectByKey(c, true); }));
    server.addHandler(QStringLiteral("D_CRM_OpenProj"), openProjectTimeline);
    server.addHandler(QStringLiteral("D_CRM_LaadProj"), loadProject);
    server.addHandler(QStringLiteral("D_CRM_NewTask"), underWriteLock(newTask));
    server.addHandler(QStringLiteral("D_CRM_UpdateTask"), underWriteLock(updateTask));
    server.addHandler(QStringLiteral("D_CRM_FinnishTask"), underWriteLock(finishTask));
    server.addHandler(QStringLiteral("D_CRM_DeleteTask"), underWriteLock([](Call &c) { taskByKey(c, true); }));
    server.addHandler(QStringLiteral("D_CRM_ResetTask"), underWriteLock([](Call &c) { taskByKey(c, false); }));
    server.addHandler(QStringLiteral("D_CRM_SwitchTaskToOtherProject"), underWriteLock(switchTask));
    server.addHandler(QStringLiteral("D_CRM_EmailTask"), underWriteLock(emailTask));
    server.addHandler(QStringLiteral("D_CRM_InsertUpdateType"), underWriteLock(insertUpdateType));
    server.addHandler(QStringLiteral("D_CRM_DeleteType"), underWriteLock(deleteType));
    server.addHandler(QStringLiteral("D_CRM_OPVGroep_InsertUpdate"), underWriteLock(insertUpdateGroup));
    server.addHandler(QStringLiteral("D_CRM_OPVGroep_Delete"), underWriteLock(deleteGroup));
}

// ---- demo ----

namespace {

// What the timelines show beyond the plain activities: the remarks and a document note of
// a project, an activity marked with a colour, and the documents linked to projects (the
// sales invoice of the finished project's customer, and an invoice still to be made).
void seedCrmTimelineDemo(QSqlDatabase db, double today, int jaarrekening, int btw, int offerte, int finished)
{
    // Writes straight through crm::newActivity for dossier 1 and the user "demo", without the
    // checks of newTask. The project id must therefore belong to the customer passed along.
    const auto note = [&db](const char *klnr, int projId, int soort, const char *oms, const char *comm,
                                   double start, int termijn = 0) {
        auto t = ksb::datasnap::makeRecord<TCRMActiviteit>();
        t->KL = QStringLiteral("K");
        t->KLNR = QLatin1String(klnr);
        t->ProjID = projId;
        t->Soort = soort;
        // Texts with accents need UTF-8 decoding; the plain ASCII codes above can be read as
        // Latin-1.
        t->Oms = QString::fromUtf8(oms);
        t->Commentaar = QString::fromUtf8(comm);
        t->StartDatum = start;
        t->Opvolging = QStringLiteral("demo");
        // For the reminder marked with a colour, this field carries the colour. The cast to a
        // signed int makes it negative, -8014, so a value here is not necessarily a term.
        t->Termijn = termijn;
        crm::newActivity(db, 1, QStringLiteral("demo"), *t);
    };
    note("000001/000", jaarrekening, 5, "Neerlegging", "De jaarrekening wordt neergelegd vóór eind juli.", today - 20 + 0.4);
    note("000001/000", jaarrekening, 4, "Verslag bespreking", "Afschrijvingen nakijken met de zaakvoerder.",
         today - 10 + 0.6);
    // A reminder marked in orange for tomorrow.
    note("000002/000", btw, 1, "Klant opbellen", "Ontbrekende aankoopfacturen opvragen.", today + 1 + 0.4, int(0xFFFFE0B2));
    // The relation given here has to be that of the project, otherwise loadProject would not show
    // the document with it.
    const auto link = [&db](const char *klnr, int projId, const char *soort, const char *dagb, const char *doc) {
        auto l = ksb::datasnap::makeRecord<TCRMComLink>();
        l->KL = QStringLiteral("K");
        l->KLNR = QLatin1String(klnr);
        l->Soortdoc = QLatin1String(soort);
        l->Dagb = QLatin1String(dagb);
        l->Doc = QLatin1String(doc);
        crm::linkDocument(db, 1, projId, *l);
    };
    link("000004/000", finished, "FC", "VERK", "00000001");
    link("000003/000", offerte, "FC", "VF", "");
}

} // namespace

void seedCrmDemo(QSqlDatabase db)
{
    // The tables are created here as well, so seeding works on a database on which installCrm has
    // not run.
    runSchema(db, kSchema, "creating the CRM tables");
    // The ids are fixed instead of numbered, because later rows refer to them. Running the seeding
    // twice on one database would collide with the primary key. A billable type gets a document
    // kind and journal, any other empty texts.
    const auto type = [&db](int id, int soort, int projid, int taskid, const char *oms, bool billable = false,
                            const char *artnr = "") {
        runBound(db,
                 QStringLiteral("INSERT INTO doscrmtypes (dossierid, typeid, soort, projid, taskid, oms, soortdoc, dagb, "
                                "artnr, factureerbaar) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {id, soort, projid, taskid, QString::fromUtf8(oms), billable ? QStringLiteral("FC") : QString(""),
                  billable ? QStringLiteral("VF") : QString(""), QString::fromUtf8(artnr), billable ? 1 : 0},
                 "demo CRM types");
    };
    // Groups, their tasks, the results of a task and the statuses.
    type(1, 0, 0, 0, "Jaarrekening", true);
    // The arguments are id, kind, group, task type and description. Groups are kind 0 and have no
    // parent.
    type(2, 0, 0, 0, "BTW-aangifte");
    type(3, 0, 0, 0, "Advies");
    // Task types, kind 1, name their group in the third place: 4 and 5 belong to group 1, 6 to
    // group 2 and 7 to group 3.
    type(4, 1, 1, 0, "Stukken opvragen");
    type(5, 1, 1, 0, "Balans opmaken", true, "PREST-UUR");
    type(6, 1, 2, 0, "Aangifte indienen");
    type(7, 1, 3, 0, "Gesprek", true, "ADVIES");
    // Results, kind 2, name both group and task type: 8 and 9 belong to task type 4, 10 to task
    // type 6.
    type(8, 2, 1, 4, "Stukken ontvangen");
    type(9, 2, 1, 4, "Klant herinneren");
    type(10, 2, 2, 6, "Ingediend");
    // Statuses, kind 3: group 0 offers 11 and 12 to every group, while 13 and 14 belong to one
    // group each.
    type(11, 3, 0, 0, "In behandeling");
    type(12, 3, 0, 0, "Wacht op klant");
    type(13, 3, 1, 0, "Klaar voor neerlegging");
    type(14, 3, 2, 0, "Aangifte klaar");
    // The first row carries the marker and makes BOEKH a group; the other two are its members,
    // without description or address. Without the marker row, validFollowUp would refuse BOEKH.
    for (const auto &row : {std::pair{"XXX", "Boekhouding"}, std::pair{"demo", ""}, std::pair{"kijker", ""}})
        runBound(db,
                 QStringLiteral("INSERT INTO doscrmopvgr (dossierid, groep, gebruiker, omschrijving, emailadres) "
                                "VALUES (1, 'BOEKH', ?, ?, ?)"),
                 {QLatin1String(row.first), QString::fromUtf8(row.second),
                  row.first == QLatin1String("XXX") ? QStringLiteral("boekhouding@demo.be") : QString("")},
                 "demo follow-up group");
    // Commercial document kinds and their journals of the demo customer.
    for (const auto &doc : {std::pair{"OF", "Offerte"}, std::pair{"BB", "Bestelbon"}, std::pair{"FC", "Factuur"}})
        runBound(db, QStringLiteral("INSERT INTO comdocs (klantid, kl, soortdoc, oms) VALUES (1000, 'K', ?, ?)"),
                 {QLatin1String(doc.first), QLatin1String(doc.second)}, "demo document kinds");
    // Each entry is a document kind, a journal and a description. The invoice kind FC has two
    // journals, which is why the journal is part of the key.
    for (const auto &j : {std::tuple{"OF", "OF", "Offertes"}, std::tuple{"BB", "BB", "Bestelbonnen"},
                          std::tuple{"FC", "VF", "Verkoopfacturen"}, std::tuple{"FC", "VF2", "Facturen diensten"}})
        runBound(db, QStringLiteral("INSERT INTO comdgb (klantid, kl, soortdoc, dagb, oms) VALUES (1000, 'K', ?, ?, ?)"),
                 {QLatin1String(std::get<0>(j)), QLatin1String(std::get<1>(j)), QLatin1String(std::get<2>(j))},
                 "demo journals");

    // Projects and activities around today, through the handlers' own writes.
    const double today = ksb::rtl::dateToDateTime(QDate::currentDate());
    // Every project is made by the user "demo"; `opvolging` is the user or follow-up group
    // that follows it up.
    const auto project = [&db](const char *klnr, int group, const char *oms, double start, const char *opvolging) {
        auto p = ksb::datasnap::makeRecord<TCRMProj>();
        p->KL = QStringLiteral("K");
        p->KLNR = QLatin1String(klnr);
        p->Projtype = group;
        p->Oms = QString::fromUtf8(oms);
        p->Opvolging = QLatin1String(opvolging);
        p->StartDatum = start;
        // Text and id describe one status and must agree: 11 is the type created above with this
        // description.
        p->Status = QStringLiteral("In behandeling");
        p->StatusID = 11;
        return crm::newProject(db, 1, QStringLiteral("demo"), *p);
    };
    // For an activity without a project projId is -1; passing 0 would make newActivity create a
    // project without a name.
    const auto activity = [&db](const char *kl, const char *klnr, int projId, int soort, int taskType, const char *oms,
                                double start, int endKind, double end, const char *opvolging) {
        auto t = ksb::datasnap::makeRecord<TCRMActiviteit>();
        t->KL = QLatin1String(kl);
        t->KLNR = QLatin1String(klnr);
        t->ProjID = projId;
        t->Soort = soort;
        t->ActTypeID = taskType;
        t->Oms = QString::fromUtf8(oms);
        t->StartDatum = start;
        t->EinddatumSoort = endKind;
        t->EindDatum = end;
        t->Opvolging = QLatin1String(opvolging);
        return crm::newActivity(db, 1, QStringLiteral("demo"), *t);
    };
    // The returned ids are kept and passed on instead of assuming numbers, so the activities below
    // stay tied to their own project.
    const int jaarrekening = project("000001/000", 1, "Jaarrekening vorig boekjaar", today - 20, "demo");
    const int btw = project("000002/000", 2, "BTW-aangifte dit kwartaal", today - 5, "BOEKH");
    const int stukken = activity("K", "000001/000", jaarrekening, 1, 4, "Stukken opvragen", today - 20 + 0.375, 0, 0, "demo");
    // Finished with outcome 2, while the telephone contact further down gets outcome 1, so both
    // finished states occur in the demo.
    crm::finishActivity(db, 1, QStringLiteral("demo"), stukken, 2, QStringLiteral("Stukken ontvangen"),
                   QStringLiteral("Alles binnen."), today - 12 + 0.5, false);
    activity("K", "000001/000", jaarrekening, 1, 5, "Balans opmaken", today + 0.375, 0, 0, "demo");
    // Task type 7 belongs to group 3, but the project's group 1 wins, so this meeting is stored
    // under group 1. It runs from about 14:00 to 15:00 the day after tomorrow.
    activity("K", "000001/000", jaarrekening, 3, 7, "Bespreking jaarrekening", today + 2 + 0.5833, 1, today + 2 + 0.625,
             "demo");
    const int call = activity("K", "000002/000", btw, 2, 6, "Contact", today - 1 + 0.4167, 2, today - 1 + 0.4375, "BOEKH");
    // Processed by another user than its creator, and billable, unlike the first finished
    // activity.
    crm::finishActivity(db, 1, QStringLiteral("kijker"), call, 1, QStringLiteral("Klant herinneren"),
                   QStringLiteral("Niet bereikt."), today - 1 + 0.4375, true);
    activity("K", "000002/000", btw, 1, 6, "Aangifte indienen", today + 7 + 0.375, 0, 0, "kijker");
    // A supplier contact outside any project: with projId -1 and no task type, its group stays 0.
    activity("L", "000001/000", -1, 2, 0, "Contact", today - 2 + 0.625, 2, today - 2 + 0.6458, "demo");
    // A quotation of the first customer linked to its own project.
    auto link = ksb::datasnap::makeRecord<TCRMComLink>();
    link->KL = QStringLiteral("K");
    link->KLNR = QStringLiteral("000003/000");
    link->Soortdoc = QStringLiteral("OF");
    link->Dagb = QStringLiteral("OF");
    link->Doc = QStringLiteral("2");
    const int offerte = project("000003/000", 3, "Offerte 2 advies", today - 3, "demo");
    // The link can only be written once the project above has its id; both use customer
    // 000003/000.
    crm::linkDocument(db, 1, offerte, *link);
    auto done = ksb::datasnap::makeRecord<TCRMProj>();
    // The project is created open, and its id is put into the record that finishProject uses to
    // find the row. The fields set after this are the outcome, not those of the creation.
    done->ProjID = project("000004/000", 2, "BTW-aangifte vorig kwartaal", today - 100, "demo");
    done->Verwerkstatus = 2;
    done->Status = QStringLiteral("Ingediend");
    done->EindDatum = today - 70;
    // The flag would finish open activities too, but this project has none, so only the project
    // row changes.
    crm::finishProject(db, 1, QStringLiteral("demo"), *done, true);
    // Comes last because it adds notes and links to projects whose ids exist only now.
    seedCrmTimelineDemo(db, today, jaarrekening, btw, offerte, done->ProjID);
}

} // namespace ksb::standin
