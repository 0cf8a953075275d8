/*
 * Keeps the CRM settings, types and users of one dossier and carries out the actions on projects
 * and activities. An action typically runs a modal dialog, copies the answers into a record or
 * call, and passes the server's reply to accepted, which turns it into true or false and reports a
 * refusal. LoadParams fills the lists the windows and dialogs depend on, so it runs in the
 * constructor. CDSTYPES is shared, and lookups replace its filter, so code that reads it must set
 * its own filter first. The follow-up and project windows are created and called by class name
 * through the window registry.
 */
#include "DOS3000CRMUnit.h"

#include "DOS3001.h"
#include "DOS3001a.h"
#include "DOS3003.h"
#include "DOS3004.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "DosServerMethods.h"
#include "EditParams.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Presenter.h"
#include "TFDJSONDataSets.h"
#include "WindowRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QDialog>
#include <QWidget>

#include <stdexcept>

using ksb::memtable::TFDMemTable;

namespace {

// Registry keys: createWindow and callEntry both look up the opener with them, so creation and
// calls must use the same name.
const QString kFollowUpWindow = QStringLiteral("TDOS3000Form");
const QString kProjectWindow = QStringLiteral("TDOS3100Form");

// A refused remote call: its fixed text with the server's reasons.
bool accepted(const std::unique_ptr<TResult> &result, const QString &refusal, QWidget *owner)
{
    // A missing reply counts as a refusal. With an empty refusal text the caller still gets false,
    // but no message is shown.
    if (result && result->IsSuccess)
        return true;
    if (!refusal.isEmpty())
        MsgErrorEx(0, {}, refusal, result.get(), owner);
    return false;
}

TDateTime now()
{
    return ksb::rtl::toDateTime(QDateTime::currentDateTime());
}

// A module window through the registry: created by its opener, started with `entry`.
QWidget *createWindow(const QString &className, QWidget *owner)
{
    // Gives null when no opener is registered or it cannot create, so callers check the result
    // before using it.
    const auto *opener = ksb::session::findOpener(className);
    return opener && opener->create ? opener->create(owner) : nullptr;
}

// Methods are called by name because this code does not know the window classes. Without an opener
// or entry function the call does nothing.
void callEntry(const QString &className, QWidget *w, const QString &entry, const QVariantList &args)
{
    const auto *opener = ksb::session::findOpener(className);
    if (opener && opener->entry)
        opener->entry(w, entry, args);
}

} // namespace

// Builds a row test in which the kind must match and -1 for project or task accepts any value: (0,
// -1, 5) takes kind 0 with task 5 in any project. A table lacking one of the three columns matches
// no rows. The numbers are captured by value, so the test may outlive this call.
ksb::memtable::TFDMemTable::Filter crmTypeFilter(int pSoort, int pProjID, int pTaskID)
{
    return [pSoort, pProjID, pTaskID](const TFDMemTable &t) {
        const auto *soort = t.FindField(QStringLiteral("Soort"));
        const auto *projId = t.FindField(QStringLiteral("ProjID"));
        const auto *taskId = t.FindField(QStringLiteral("TaskID"));
        return soort && projId && taskId && soort->AsInteger() == pSoort
               && (pProjID == -1 || projId->AsInteger() == pProjID) && (pTaskID == -1 || taskId->AsInteger() == pTaskID);
    };
}

// CRMVars is made here as well as in LoadParams, so it is filled from the start. DM is used
// without a check throughout and must be valid.
TdmCRM::TdmCRM(TDMForm *dm, QWidget *owner)
    : QObject(owner), DM(dm), CRMVars(ksb::datasnap::makeRecord<TCRMVARS>())
{
    setObjectName(QStringLiteral("dmCRM"));
    LoadParams();
}

TdmCRM::~TdmCRM()
{
    // The windows have the owner widget as parent, not this object, so they would otherwise stay
    // behind. The guarded pointers are null if a window is already gone, and deleting null does
    // nothing.
    delete m_project.data();
    delete m_followUp.data();
}

QWidget *TdmCRM::Owner() const
{
    return qobject_cast<QWidget *>(parent());
}

// ---- parameters ----

void TdmCRM::LoadParams()
{
    // The windows read the settings without a check: a failed read leaves the defaults.
    CRMVars = ksb::datasnap::makeRecord<TCRMVARS>();
    CRMVars->Initialiseren();
    try {
        TDOSServerMethodsClient proxy(DM->DSConnection(), false);
        std::unique_ptr<TCRMVARS> vars;
        const auto sets = proxy.D_CRM_SelectParams(vars);
        // Replaces the defaults only if the server really sent settings, so CRMVars stays
        // non-null.
        if (vars)
            CRMVars = std::move(vars);
        CDSTYPES.Close();
        if (const auto *types = sets ? sets->GetDataSet(QStringLiteral("TYPES")) : nullptr)
            CDSTYPES.AppendData(*types);
        // Without a "TYPES" set the table is still opened, so the loop below and later lookups
        // find an empty table instead of a closed one.
        if (!CDSTYPES.Active())
            CDSTYPES.Open();
        // Kind 0 holds the project groups; the loop below relies on this filter to keep other
        // kinds out of the group lists.
        CDSTYPES.SetFilter(crmTypeFilter(0));
        CDSTYPES.SetFiltered(true);

        // SLGroepen holds the texts and Groepen the numbers at the same positions, so both must
        // grow together. If the first type row has typeID 7, position 2 shows its Oms and stands
        // for 7. The follow-up window turns its combo position into a number this way.
        SLGroepen = {QStringLiteral("Alle Groepen"), QStringLiteral("Losse activiteiten")};
        Groepen = {-1, -2};
        DTOpvGroepen.clear();
        for (CDSTYPES.First(); !CDSTYPES.Eof(); CDSTYPES.Next()) {
            SLGroepen << CDSTYPES.FieldByName(QStringLiteral("Oms")).AsString();
            Groepen << CDSTYPES.FieldByName(QStringLiteral("typeID")).AsInteger();
        }

        Users.Clear();
        Users.SetAllemaal(true);
        // Logins are added before the group codes below, so when the two collide the login keeps
        // its place. A login without a known name is shown as the login itself.
        for (const QString &login : DM->SLUsers) {
            const auto it = DM->DTusers.find(login);
            try {
                Users.Add(login, it != DM->DTusers.end() ? it->second : login);
            } catch (const std::exception &) {
                // a login listed twice is listed once
            }
        }

        if (DM->Open_aTBL(QStringLiteral("DOSCRMOPVGR"), QStringLiteral("Groep,Omschrijving,gebruiker"), QString(),
                          QStringLiteral("groep"), -1, -1)) {
            TFDMemTable &rows = DM->aTBL;
            for (; !rows.Eof(); rows.Next()) {
                try {
                    const QString groep = rows.FieldByName(QStringLiteral("Groep")).AsString();
                    const QString gebruiker = rows.FieldByName(QStringLiteral("gebruiker")).AsString();
                    // A row whose user equals kGroepRij describes the group itself and adds it to
                    // Users as a selectable entry; other rows name a member. Group G with such a
                    // row and a row for user U1 gives entry G in Users and the member list [U1].
                    if (gebruiker == TCRMOpvGroep::kGroepRij) {
                        Users.Add(groep, rows.FieldByName(QStringLiteral("omschrijving")).AsString());
                        // Creates an empty member list but keeps an existing one, so the order of
                        // a group's rows does not matter.
                        DTOpvGroepen.try_emplace(groep);
                    } else {
                        DTOpvGroepen[groep].append(gebruiker);
                    }
                } catch (const std::exception &) {
                    // a group whose code is a user's login is left out
                }
            }
        }
    } catch (const std::exception &e) {
        // Steps after the failing one are skipped, so the lists may be partly filled at this
        // point.
        MsgError(0, {}, QStringLiteral("Fout bij openen tabellen : ") + QString::fromUtf8(e.what()), Owner());
    }
}

// Returns separate records that the caller owns, so they stay valid when the table changes. The
// filter set here stays in place afterwards.
std::vector<std::unique_ptr<TCRMType>> TdmCRM::GetTypeList(int pSoort, int pProjID, int pActiviteitID)
{
    std::vector<std::unique_ptr<TCRMType>> list;
    CDSTYPES.SetFilter(crmTypeFilter(pSoort, pProjID, pActiviteitID));
    CDSTYPES.SetFiltered(true);
    if (!CDSTYPES.Active())
        return list;
    for (CDSTYPES.First(); !CDSTYPES.Eof(); CDSTYPES.Next()) {
        auto type = ksb::datasnap::makeRecord<TCRMType>();
        type->ReadFromDS(CDSTYPES);
        list.push_back(std::move(type));
    }
    return list;
}

// Copies the type into pType only if exactly one row matches; with no match or duplicates it
// returns false and leaves pType alone. For kind 0 the row must have project 0, while kind 1
// accepts any project.
bool TdmCRM::FindCRMType(int pSoort, int, int, int pTypeID, TCRMType &pType)
{
    if (!CDSTYPES.Active())
        return false;
    CDSTYPES.SetFiltered(false);
    // The position is taken with the filter off and restored with it off, so the row number refers
    // to the same full table both times.
    const int recNo = CDSTYPES.RecNo();
    CDSTYPES.DisableControls();
    if (pSoort == 0 || pSoort == 1) {
        const auto kind = crmTypeFilter(pSoort, pSoort == 0 ? 0 : -1, 0);
        // The kind test is wrapped in a second one that adds the type number, as crmTypeFilter
        // does not look at it.
        CDSTYPES.SetFilter([kind, pTypeID](const TFDMemTable &t) {
            const auto *typeId = t.FindField(QStringLiteral("TypeID"));
            return kind(t) && typeId && typeId->AsInteger() == pTypeID;
        });
        CDSTYPES.SetFiltered(true);
    }
    const bool found = CDSTYPES.RecordCount() == 1;
    if (found) {
        CDSTYPES.First();
        pType.ReadFromDS(CDSTYPES);
    }
    CDSTYPES.SetFiltered(false);
    CDSTYPES.SetRecNo(recNo);
    CDSTYPES.EnableControls();
    return found;
}

// Picks an icon file by kind and state. Kinds 0 and 1 share the first row and kinds 2 to 4 use the
// next three: kind 3 with state 1 reads row 2, column 1, "calendar_red_24.png".
QString TdmCRM::GetIcoon(int pSoort, int pVerwerkStatus)
{
    static const char *const icons[][3] = {{"ok_red_24.png", "ok_orange_24.png", "ok_green_24.png"},
                                           {"call_24.png", "call_red_24.png", "call_green_24.png"},
                                           {"calendar_24.png", "calendar_red_24.png", "calendar_green_24.png"},
                                           {"message_24.png", "message_red_24.png", "message_green_24.png"}};
    // Must precede the array access. Outside these ranges the name is empty, which is why the
    // follow-up window caps the state at 2.
    if (pVerwerkStatus < 0 || pVerwerkStatus > 2 || pSoort < 0 || pSoort > 4)
        return QString();
    return QLatin1String(icons[pSoort <= 1 ? 0 : pSoort - 1][pVerwerkStatus]);
}

// An unknown group has no members, so the answer is false. The lookup uses find so that asking
// adds no empty group.
bool TdmCRM::IsInGroep(const QString &pGroep, const QString &pUser) const
{
    const auto it = DTOpvGroepen.find(pGroep);
    return it != DTOpvGroepen.end() && it->second.contains(pUser);
}

// ---- windows ----

QWidget *TdmCRM::FollowUpWindow()
{
    // The window is made on first use and kept. The pointer becomes null if its parent destroys
    // it, and the next call then makes a new one. Opstarten runs here only for a new window.
    if (!m_followUp) {
        m_followUp = createWindow(kFollowUpWindow, Owner());
        if (m_followUp)
            callEntry(kFollowUpWindow, m_followUp, QStringLiteral("Opstarten"), {});
    }
    return m_followUp;
}

// A kept window needs no Opstarten here, because it reads its projects again by itself when shown
// after closing.
void TdmCRM::DOS3000()
{
    if (QWidget *w = FollowUpWindow()) {
        w->show();
        w->raise();
        w->activateWindow();
    }
}

void TdmCRM::CRMKLant(const QString &pKL, const QString &pKLNR, const QString &pNaam)
{
    // Must be determined before FollowUpWindow, which already starts a new window. This way
    // Opstarten runs once per call for both a new and a kept window, and SelectKlant narrows the
    // list after it.
    const bool existed = !m_followUp.isNull();
    QWidget *w = FollowUpWindow();
    if (!w)
        return;
    if (existed)
        callEntry(kFollowUpWindow, w, QStringLiteral("Opstarten"), {});
    callEntry(kFollowUpWindow, w, QStringLiteral("SelectKlant"), {pKL, pKLNR, pNaam});
    w->show();
    w->raise();
}

// Uses a fresh window for each call and deletes it after the modal run, so it never disturbs the
// kept window of the other overload.
void TdmCRM::OpenProj(const TCRM *pCRM)
{
    if (!pCRM)
        return;
    QWidget *w = createWindow(kProjectWindow, Owner());
    if (!w)
        return;
    callEntry(kProjectWindow, w, QStringLiteral("OpenProj"), {pCRM->KL, pCRM->KLNR, pCRM->ProjID});
    if (auto *d = qobject_cast<QDialog *>(w))
        ksb::ui::Presenter::instance().exec(d);
    delete w;
}

// Keeps one non-modal window: a second call loads the other project into the same window instead
// of opening another.
void TdmCRM::OpenProj(const QString &pkl, const QString &pklnr, int pProjID)
{
    if (!m_project)
        m_project = createWindow(kProjectWindow, Owner());
    if (!m_project)
        return;
    callEntry(kProjectWindow, m_project, QStringLiteral("OpenProj"), {pkl, pklnr, pProjID});
    m_project->show();
}

// ---- projects ----

bool TdmCRM::AddProj(const QString &pKL, const QString &pKLNR, int pProjType)
{
    // No document link, so NewProject uses the plain server call.
    return NewProject(pKL, pKLNR, pProjType, nullptr);
}

bool TdmCRM::LinkProj(const QString &pKL, const QString &pKLNR, const QString &pSoortDoc, const QString &pDagb,
                      const QString &pDoc, const QString &pRevisie)
{
    // The link only has to live until NewProject returns, which is why it is passed as a plain
    // pointer and stays owned here.
    auto link = ksb::datasnap::makeRecord<TCRMComLink>();
    link->KL = pKL;
    link->KLNR = pKLNR;
    link->Soortdoc = pSoortDoc;
    link->Dagb = pDagb;
    link->Doc = pDoc;
    link->revisie = pRevisie;
    return NewProject(pKL, pKLNR, 0, link.get());
}

// Shared by AddProj and LinkProj. A null pLink creates just the project; otherwise project and
// document link go to the server in a single call.
bool TdmCRM::NewProject(const QString &pKL, const QString &pKLNR, int pProjType, TCRMComLink *pLink)
{
    TDOS3001Form dialog(this);
    dialog.LaadContacts(pKL, pKLNR);
    dialog.StelIn(pProjType, pKL, pKLNR);
    if (ksb::ui::Presenter::instance().exec(&dialog) != 1)
        return false;
    auto proj = ksb::datasnap::makeRecord<TCRMProj>();
    // The customer is taken from the dialog and not from the parameters, which only serve to
    // preset it.
    proj->KL = dialog.Kl;
    proj->KLNR = dialog.KLNR;
    // A new project has no number yet; the server returns it in xGood.
    proj->ProjID = 0;
    proj->Projtype = dialog.Groep();
    proj->Oms = dialog.EDOms->text();
    proj->Aangemaakt = ClientVar::UserLoginName;
    proj->Opvolging = ClientVar::UserLoginName;
    proj->StartDatum = dialog.StartDatum();
    proj->Commentaar = dialog.MEMOcomm->toPlainText();
    proj->ContactID = dialog.Contact();
    proj->Status = dialog.CBStatus->currentText();
    TDOSServerMethodsClient proxy(DM->DSConnection(), false);
    const auto result = pLink ? proxy.D_CRM_NewProject_KoppelComDoc(proj.get(), pLink) : proxy.D_CRM_NewProject(proj.get());
    if (!accepted(result, QStringLiteral("Kon project niet toevoegen."), Owner()))
        return true;
    if (dialog.CHActiviteit->isChecked())
        return AddActiviteit(0, proj->KL, proj->KLNR, proj->Projtype, result->xGood);
    return true;
}

bool TdmCRM::EditProj(TCRMProj *pProj)
{
    if (!pProj)
        return false;
    TDOS3001Form dialog(this, Owner());
    dialog.LaadContacts(pProj->KL, pProj->KLNR);
    dialog.Stelin(pProj);
    if (ksb::ui::Presenter::instance().exec(&dialog) != 1)
        return false;
    // The caller's record is changed only from here on, so a cancelled dialog leaves it as it was.
    pProj->Oms = dialog.EDOms->text();
    pProj->StartDatum = dialog.StartDatum();
    pProj->Projtype = dialog.Groep();
    pProj->Commentaar = dialog.MEMOcomm->toPlainText();
    pProj->Status = dialog.CBStatus->currentText();
    TDOSServerMethodsClient proxy(DM->DSConnection(), false);
    return accepted(proxy.D_CRM_UpdateProject(pProj), QStringLiteral("Kon het project niet wijzigen."), Owner());
}

bool TdmCRM::FinishProj(const TCRMProj *pProj)
{
    if (!pProj)
        return false;
    // Works on a copy, so the caller's project keeps its state and text whatever the user or the
    // server decides.
    auto copy = ksb::datasnap::makeRecord<TCRMProj>();
    copy->Assign(*pProj);
    TDOS3003bForm dialog(this, Owner());
    dialog.StelIn(copy.get());
    const int result = ksb::ui::Presenter::instance().exec(&dialog);
    // The dialog can confirm with 1 or with 11; both go on to the server, and other results count
    // as cancelled.
    if (result != 1 && result != 11)
        return false;
    copy->Status = dialog.Status();
    copy->StatusID = dialog.MyStatus();
    copy->EindDatum = dialog.Eindatum();
    copy->Commentaar = dialog.MEMOcomm->toPlainText();
    // A positive outcome gives state 2, otherwise 1. The follow-up window blocks further changes
    // from 2 on.
    copy->Verwerkstatus = dialog.RBPositief->isChecked() ? 2 : 1;
    TDOSServerMethodsClient proxy(DM->DSConnection(), false);
    return accepted(proxy.D_CRM_FinnishProject(copy.get(), dialog.CHAllesAfwerken->isChecked()), QString(), Owner());
}

bool TdmCRM::AflsuitenProj(TCRMProj *pProj, bool *pRefused)
{
    // False can mean that the user declined or that the server refused. A caller that needs the
    // difference passes pRefused, which becomes true only for the server's refusal.
    if (pRefused)
        *pRefused = false;
    if (!pProj || MsgQuestion(0, {}, QStringLiteral("Project afsluiten?"), Owner()) != 6)
        return false;
    // A refused close gives the caller back the state it had.
    const int before = pProj->Verwerkstatus;
    // The new state is put in the record before the call because the record itself is sent.
    pProj->Verwerkstatus = 3;
    TDOSServerMethodsClient proxy(DM->DSConnection(), false);
    if (accepted(proxy.D_CRM_AflsuitenProject(pProj, pProj->Commentaar), QString(), Owner()))
        return true;
    pProj->Verwerkstatus = before;
    if (pRefused)
        *pRefused = true;
    return false;
}

void TdmCRM::ResetProj(const QString &pKL, const QString &pKLNR, int pProjID)
{
    TDOSServerMethodsClient proxy(DM->DSConnection(), false);
    accepted(proxy.D_CRM_ResetProject(pKL, pKLNR, pProjID), QStringLiteral("Kon project niet wijzigen."), Owner());
}

// ---- activities ----

bool TdmCRM::AddActiviteit(int pSoort, const QString &pKL, const QString &pKLNR, int pProjType, int pProjID)
{
    bool mail = false;
    QString cc;
    std::unique_ptr<TCRMActiviteit> act;
    // Kinds -1 to 3 use the activity dialog, 4 and 5 the remark dialog. Another kind, such as 6,
    // asks nothing and returns false. For remarks the mail switch stays off and the copy address
    // empty.
    if (pSoort >= -1 && pSoort <= 3)
        act = AskActiviteit(pSoort, pKL, pKLNR, pProjType, pProjID, mail, cc);
    else if (pSoort == 4 || pSoort == 5)
        act = AskOpmerking(pKL, pKLNR, pProjID);
    if (!act)
        return false;
    TDOSServerMethodsClient proxy(DM->DSConnection(), false);
    return accepted(proxy.D_CRM_NewTask(act.get(), mail, cc), QStringLiteral("Kon afspraak niet toevoegen."), Owner());
}

std::unique_ptr<TCRMActiviteit> TdmCRM::AskActiviteit(int pSoort, const QString &pKL, const QString &pKLNR,
                                                      int pProjType, int pProjID, bool &pEmail, QString &pEmailCC)
{
    CDSTYPES.SetFilter(crmTypeFilter(1));
    TDOS3001aForm dialog(this, Owner());
    dialog.LaadContacts(pKL, pKLNR);
    dialog.StelIn(pSoort, pProjType, pKL, pKLNR, pProjID);
    if (ksb::ui::Presenter::instance().exec(&dialog) != 1)
        return nullptr;
    // The record is filled from the dialog only, including customer and project, since the
    // parameters are just its starting values. Nothing is sent here; AddActiviteit does that with
    // the returned record. On cancel the two mail outputs stay untouched.
    auto act = ksb::datasnap::makeRecord<TCRMActiviteit>();
    act->Aangemaakt = ClientVar::UserLoginName;
    act->KL = dialog.Kl;
    act->KLNR = dialog.KLNR;
    act->ProjID = dialog.ProjID();
    act->ProjOms = dialog.EDProjOms->text();
    act->Opvolging = dialog.MyUser;
    act->Oms = dialog.EDTaskOms->text();
    act->StartDatum = dialog.StartDatum();
    act->EindDatum = dialog.EindDatum();
    act->EinddatumSoort = dialog.CBEinddatum->currentIndex();
    act->ActTypeID = dialog.MyType;
    act->Commentaar = dialog.MEMOcomm->toPlainText();
    act->Termijn = dialog.Termijn();
    act->ContactID = dialog.Contact();
    act->Locatie = dialog.EDAdres->text();
    act->Soort = dialog.Soort();
    pEmail = dialog.CHMail->isChecked();
    pEmailCC = dialog.EDCC->text();
    return act;
}

namespace {

// The remark dialog: title, "additional information" switch and the remark itself.
std::unique_ptr<TEditParamsForm> remarkDialog(QWidget *owner, const QString &oms, const QString &infoLabel, bool info,
                                              const QString &comm)
{
    // The group and field names used here are the keys with which memoText and the callers read
    // the answers back, so they must be changed together.
    auto d = std::make_unique<TEditParamsForm>(owner, QStringLiteral("Opmerkingen"));
    d->SetBounds(500, 130, 5);
    d->CreateGroup(QStringLiteral("main"), QString());
    d->AddStringParam(QStringLiteral("main"), QStringLiteral("oms"), QStringLiteral("Titel"), 300, oms, 255);
    d->AddCheckBoxParam(QStringLiteral("main"), QStringLiteral("info"), infoLabel, 150, info);
    // Splitting an empty string would give one empty line, so an empty remark is passed as a list
    // without lines.
    const QStringList lines = comm.isEmpty() ? QStringList() : comm.split(u'\n');
    d->AddMemoParam(QStringLiteral("main"), QStringLiteral("commentaar"), QStringLiteral("Opmerking"), 300, &lines, 200);
    return d;
}

QString memoText(const TEditParamsForm &d)
{
    return d.GetValue(QStringLiteral("main"), QStringLiteral("commentaar")).AsString().trimmed();
}

} // namespace

std::unique_ptr<TCRMActiviteit> TdmCRM::AskOpmerking(const QString &pKL, const QString &pKLNR, int pProjID)
{
    auto d = remarkDialog(Owner(), QString(), QStringLiteral("Als bijkomende info van project gebruiken"), false, QString());
    if (ksb::ui::Presenter::instance().exec(d.get()) != 1)
        return nullptr;
    auto act = ksb::datasnap::makeRecord<TCRMActiviteit>();
    act->KL = pKL;
    act->KLNR = pKLNR;
    // Project number 0 is sent as -1; other numbers are kept.
    act->ProjID = pProjID == 0 ? -1 : pProjID;
    act->StartDatum = now();
    act->Aangemaakt = ClientVar::UserLoginName;
    act->Oms = d->GetValue(QStringLiteral("main"), QStringLiteral("oms")).AsString().trimmed();
    act->Commentaar = memoText(*d);
    // The check box alone decides between kind 5, extra information for the project, and kind 4, a
    // plain remark. The kind given to AddActiviteit only leads to this dialog and does not preset
    // the box.
    act->Soort = d->GetValue(QStringLiteral("main"), QStringLiteral("info")).AsBoolean() ? 5 : 4;
    return act;
}

bool TdmCRM::EditActiviteit(TCRMActiviteit *pActiviteit)
{
    // Only activities with a state of 0 or lower can be changed; for others this returns false
    // without a message.
    if (!pActiviteit || pActiviteit->Verwerkstatus > 0)
        return false;
    if (pActiviteit->Soort >= 0 && pActiviteit->Soort <= 3) {
        CDSTYPES.SetFilter(crmTypeFilter(1));
        // The filter is switched on explicitly, because FindCRMType leaves it off.
        CDSTYPES.SetFiltered(true);
        TDOS3001aForm dialog(this, Owner());
        dialog.LaadContacts(pActiviteit->KL, pActiviteit->KLNR);
        dialog.Stelin(pActiviteit);
        if (ksb::ui::Presenter::instance().exec(&dialog) != 1)
            return false;
        pActiviteit->Soort = dialog.Soort();
        pActiviteit->Opvolging = dialog.MyUser;
        pActiviteit->Oms = dialog.EDTaskOms->text();
        pActiviteit->StartDatum = dialog.StartDatum();
        pActiviteit->EinddatumSoort = dialog.CBEinddatum->currentIndex();
        pActiviteit->EindDatum = dialog.EindDatum();
        pActiviteit->Projtype = dialog.Groep();
        pActiviteit->ActTypeID = dialog.MyType;
        pActiviteit->Commentaar = dialog.MEMOcomm->toPlainText();
        pActiviteit->ContactID = dialog.Contact();
        pActiviteit->Termijn = dialog.Termijn();
    } else if (pActiviteit->Soort == 4 || pActiviteit->Soort == 5) {
        // The box starts checked for kind 5, and its final position sets the kind again, so
        // editing can turn a remark into project information and back.
        auto d = remarkDialog(Owner(), pActiviteit->Oms, QStringLiteral("Bijkomende info"), pActiviteit->Soort == 5,
                              pActiviteit->Commentaar);
        if (ksb::ui::Presenter::instance().exec(d.get()) != 1)
            return false;
        pActiviteit->Oms = d->GetValue(QStringLiteral("main"), QStringLiteral("oms")).AsString().trimmed();
        pActiviteit->Commentaar = memoText(*d);
        pActiviteit->Soort = d->GetValue(QStringLiteral("main"), QStringLiteral("info")).AsBoolean() ? 5 : 4;
    } else {
        return false;
    }
    TDOSServerMethodsClient proxy(DM->DSConnection(), false);
    return accepted(proxy.D_CRM_UpdateTask(pActiviteit), QStringLiteral("Kon activiteit niet wijzigen."), Owner());
}

bool TdmCRM::FinishActiviteit(TCRMActiviteit *pActiviteit)
{
    if (!pActiviteit)
        return false;
    // The finishing dialog works with types of kind 2, where adding and changing use kind 1.
    CDSTYPES.SetFilter(crmTypeFilter(2));
    CDSTYPES.SetFiltered(true);
    TDOS3003Form dialog(this, Owner());
    dialog.StelIn(pActiviteit, pActiviteit->Projtype);
    const int result = ksb::ui::Presenter::instance().exec(&dialog);
    if (result != 1 && result != 11)
        return false;
    TDOSServerMethodsClient proxy(DM->DSConnection(), false);
    // The answers go to the server as separate values, and this method writes none of them into
    // pActiviteit. The outcome is coded as in FinishProj: 2 for positive, 1 otherwise.
    return accepted(proxy.D_CRM_FinnishTask(pActiviteit->KL, pActiviteit->KLNR, pActiviteit->ProjID, pActiviteit->ActID,
                                            dialog.RBPositief->isChecked() ? 2 : 1, dialog.CBoms->currentText(),
                                            dialog.MEMOcomm->toPlainText(), dialog.EindDatum(),
                                            dialog.CHProjUpdate->isChecked(), dialog.MyType(), dialog.Status(),
                                            dialog.SWFactureerbaar->isChecked()),
                    QStringLiteral("Kon taak niet afwerken."), Owner());
}

// Deletes without asking, so a caller that wants a confirmation must get it first.
bool TdmCRM::DeleteActiviteit(const TCRMActiviteit *pActiviteit)
{
    if (!pActiviteit)
        return false;
    TDOSServerMethodsClient proxy(DM->DSConnection(), false);
    return accepted(proxy.D_CRM_DeleteTask(pActiviteit->KL, pActiviteit->KLNR, pActiviteit->ProjID, pActiviteit->ActID),
                    QStringLiteral("Kon activiteit niet verwijderen."), Owner());
}

void TdmCRM::ResetActiviteit(const QString &pKL, const QString &pKLNR, int pProjID, int pActID)
{
    TDOSServerMethodsClient proxy(DM->DSConnection(), false);
    accepted(proxy.D_CRM_ResetTask(pKL, pKLNR, pProjID, pActID), QStringLiteral("Kon activiteit niet wijzigen."), Owner());
}

void TdmCRM::VerplaatsTask(TCRMActiviteit *pTask)
{
    if (!pTask)
        return;
    TDOS3004Form dialog(this, Owner());
    dialog.StelIn(pTask->KL, pTask->KLNR);
    // Confirming without a chosen project is treated like cancelling. The project is read only
    // after the dialog has run, and it must be used while the dialog still exists.
    if (ksb::ui::Presenter::instance().exec(&dialog) != 1 || !dialog.Project())
        return;
    TDOSServerMethodsClient proxy(DM->DSConnection(), false);
    accepted(proxy.D_CRM_SwitchTaskToOtherProject(pTask, dialog.Project()->ProjID),
             QStringLiteral("Kon activiteit niet verplaatsen."), Owner());
}

// The address starts empty and the copy address with pCC. An invalid address ends the action after
// the message, so nothing is sent and the entered text is lost.
void TdmCRM::EmailActiviteit(TCRMActiviteit *pActiviteit, const QString &pCC)
{
    if (!pActiviteit)
        return;
    TEditParamsForm d(Owner(), QStringLiteral("Emailadres"));
    d.ChangeStyleLookupGroup(QStringLiteral("groupboxnotitlestyle"));
    d.CreateGroup(QStringLiteral("email"), QString());
    d.SetBounds(700, 100, 5);
    d.AddStringParam(QStringLiteral("email"), QStringLiteral("email"), QStringLiteral("Emailadres :"), 500, QString(), 0);
    d.AddStringParam(QStringLiteral("email"), QStringLiteral("cc"), QStringLiteral("CC :"), 500, pCC, 0);
    const QStringList none;
    d.AddMemoParam(QStringLiteral("email"), QStringLiteral("body"), QStringLiteral("Extra boodschap :"), 500, &none, 400);
    if (ksb::ui::Presenter::instance().exec(&d) != 1)
        return;
    const QString email = d.GetValue(QStringLiteral("email"), QStringLiteral("email")).AsString();
    const QString cc = d.GetValue(QStringLiteral("email"), QStringLiteral("cc")).AsString();
    // The copy is checked like the address; it may stay empty.
    if (!CheckEmailAddresses(email, false) || !CheckEmailAddresses(cc, true)) {
        MsgError(0, {}, QStringLiteral("Ongeldig emailadres"), Owner());
        return;
    }
    TDOSServerMethodsClient proxy(DM->DSConnection(), false);
    accepted(proxy.D_CRM_EmailTask(pActiviteit, email, cc,
                                   d.GetValue(QStringLiteral("email"), QStringLiteral("body")).AsString()),
             QStringLiteral("Kon email niet verzenden."), Owner());
}
