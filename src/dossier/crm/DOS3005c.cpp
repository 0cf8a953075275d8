/*
 * Runs the actions on the selected activity and decides which of them are possible at the moment.
 * The host feeds it a project and an activity; the setters copy the relation and project id out of
 * these and end in UpdateButtons, the one place that enables buttons. A click goes to the data
 * module, and only a true result leads to a reload through the host. That reload may free the
 * selected activity, so the host has to pass the new selection, or null, back to the bar.
 */
#include "DOS3005c.h"

#include "CrmKit.h"
#include "DOS3000CRMUnit.h"

#include "DOS500Objects.h"
#include "MessageBox.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QToolButton>

TCRMMenu::TCRMMenu(TdmCRM *crm, QWidget *parent) : QWidget(parent), m_crm(crm)
{
    setObjectName(QStringLiteral("CRMMenu1"));
    auto *l = new QHBoxLayout(this);
    l->setObjectName(QStringLiteral("CRMenu_LTTaakMenu"));
    l->setContentsMargins(4, 2, 4, 2);
    bool first = true;
    for (QToolButton *b : ksb::crm::roundButtons(
             this, {{&CRMenu_BTNAddTask, "CRMenu_BTNAddTask", "add.svg", nullptr, "Activiteit toevoegen", [this] { AddTask(); }},
                    {&CRMenu_BTNTaskEdit, "CRMenu_BTNTaskEdit", "edit.svg", nullptr, "Activiteit wijzigen", [this] { EditTask(); }},
                    {&CRMenu_BTNAddOpm, "CRMenu_BTNAddOpm", "chat.svg", nullptr, "Opmerking toevoegen", [this] { AddOpm(); }},
                    {&CRMenu_BTNTaskDel, "CRMenu_BTNTaskDel", "delete.svg", nullptr, "Activiteit verwijderen",
                     [this] { DeleteTask(); }},
                    {&CRMenu_BTNTaskFinnish, "CRMenu_BTNTaskFinnish", "ok.svg", nullptr, "Activiteit afwerken",
                     [this] { FinishTask(); }}})) {
        b->setFixedWidth(37);
        // Only the first button keeps full opacity; the others are drawn at half strength, whether
        // enabled or not.
        if (!first) {
            auto *half = new QGraphicsOpacityEffect(b);
            half->setOpacity(0.5);
            b->setGraphicsEffect(half);
        }
        first = false;
        l->addWidget(b);
    }
    l->addStretch(1);
    UpdateButtons();
}

// ---- properties ----

void TCRMMenu::SetKL(const QString &v)
{
    if (v == FKL)
        return;
    FKL = v;
    UpdateButtons();
}

void TCRMMenu::SetKLNR(const QString &v)
{
    if (v == FKLNR)
        return;
    FKLNR = v;
    UpdateButtons();
}

int TCRMMenu::CurrProjID() const
{
    // A selected project wins over the stored id: with project 12 selected, SetCurrProjID(7)
    // stores 7 but this still returns 12.
    return FSelectedProj ? FSelectedProj->ProjID : FProjID;
}

void TCRMMenu::SetCurrProjID(int v)
{
    if (v == FProjID)
        return;
    FProjID = v;
    UpdateButtons();
}

int TCRMMenu::CurrProjType() const
{
    return FSelectedProj ? FSelectedProj->Projtype : 0;
}

void TCRMMenu::SetSelectedActiviteit(TCRMActiviteit *pAct)
{
    FSelectedAct = pAct;
    // Null leaves relation and project id as they were, so an activity can still be added after
    // the selection is lost.
    if (pAct) {
        SetKL(pAct->KL);
        SetKLNR(pAct->KLNR);
        SetCurrProjID(pAct->ProjID);
    }
    UpdateButtons();
}

void TCRMMenu::SetSelectedProj(TCRMProj *pProj)
{
    // Compares addresses, not contents: to show changed values of the same object, set null first.
    if (pProj == FSelectedProj)
        return;
    // The activity goes first, so the buttons never combine the new project with an activity of
    // the old one.
    SetSelectedActiviteit(nullptr);
    FSelectedProj = pProj;
    if (pProj) {
        SetKL(pProj->KL);
        SetKLNR(pProj->KLNR);
        SetCurrProjID(pProj->ProjID);
    } else {
        SetKL(QString());
        SetKLNR(QString());
        SetCurrProjID(-1);
    }
    UpdateButtons();
}

void TCRMMenu::UpdateButtons()
{
    CRMenu_BTNTaskDel->setEnabled(false);
    CRMenu_BTNTaskEdit->setEnabled(false);
    CRMenu_BTNTaskFinnish->setEnabled(false);
    // Adding needs both relation keys and, if a project is selected, a Verwerkstatus below 2. With
    // a project at 2 all five buttons stay off, since the tests below build on this one.
    const bool add = !FKL.isEmpty() && !FKLNR.isEmpty() && (!FSelectedProj || FSelectedProj->Verwerkstatus < 2);
    CRMenu_BTNAddTask->setEnabled(add);
    CRMenu_BTNAddOpm->setEnabled(add);
    if (FSelectedAct) {
        // An activity at status 1 in a project at status 1 can be deleted, but no longer edited or
        // finished.
        const bool open = add && FSelectedAct->Verwerkstatus == 0;
        CRMenu_BTNTaskFinnish->setEnabled(open);
        CRMenu_BTNTaskEdit->setEnabled(open);
        CRMenu_BTNTaskDel->setEnabled(add);
    }
}

// ---- actions ----

void TCRMMenu::Reload()
{
    if (OnSetSQL)
        OnSetSQL();
}

void TCRMMenu::AddTask()
{
    if (!m_crm)
        return;
    const bool added = CurrProjID() <= 0 && FSelectedAct
                           ? m_crm->AddActiviteit(0, FKL, FKLNR, FSelectedAct->Projtype, FSelectedAct->ProjID)
                           : m_crm->AddActiviteit(0, FKL, FKLNR, CurrProjType(), CurrProjID());
    if (added)
        Reload();
}

void TCRMMenu::EditTask()
{
    if (m_crm && FSelectedAct && m_crm->EditActiviteit(FSelectedAct))
        Reload();
}

void TCRMMenu::AddOpm()
{
    if (m_crm && m_crm->AddActiviteit(4, FKL, FKLNR, CurrProjType(), CurrProjID()))
        Reload();
}

void TCRMMenu::DeleteTask()
{
    if (!m_crm || !FSelectedAct)
        return;
    // Only answer 6 goes on to the deletion.
    if (MsgQuestion(0, {}, QStringLiteral("Activiteit verwijderen?"), this) != 6)
        return;
    TCRMActiviteit *deleted = FSelectedAct;
    if (!m_crm->DeleteActiviteit(deleted))
        return;
    // With OnDelete set no reload is requested, so that handler has to update the timeline and the
    // selection itself.
    if (OnDelete)
        OnDelete(deleted);
    else
        Reload();
}

void TCRMMenu::FinishTask()
{
    if (m_crm && FSelectedAct && m_crm->FinishActiviteit(FSelectedAct))
        Reload();
}
