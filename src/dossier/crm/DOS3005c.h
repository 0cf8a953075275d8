#pragma once

// The CRM action bar (`TCRMMenu`): five round buttons below the timeline that add an
// activity, change, add a remark, delete and finish the selected activity of one relation,
// each through the CRM data module. After a successful action it asks its host to reload
// (OnSetSQL; after a deletion OnDelete when the host set one). It owns nothing: the
// project belongs to the host, the activity to the timeline.

#include <QPointer>
#include <QWidget>

#include <functional>

class QToolButton;
class TCRMActiviteit;
class TCRMProj;
class TdmCRM;

class TCRMMenu : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TCRMMenu)
public:
    TCRMMenu(TdmCRM *crm, QWidget *parent = nullptr);

    QString KL() const { return FKL; }
    void SetKL(const QString &v);
    QString KLNR() const { return FKLNR; }
    void SetKLNR(const QString &v);
    int CurrProjID() const;
    void SetCurrProjID(int v);
    int CurrProjType() const;
    TCRMProj *SelectedProj() const { return FSelectedProj; }
    void SetSelectedProj(TCRMProj *pProj);
    TCRMActiviteit *SelectedActiviteit() const { return FSelectedAct; }
    void SetSelectedActiviteit(TCRMActiviteit *pAct);

    void UpdateButtons();
    // The buttons' handlers.
    void AddTask();
    void EditTask();
    void AddOpm();
    void DeleteTask();
    void FinishTask();

    std::function<void()> OnSetSQL;
    std::function<void(TCRMActiviteit *deleted)> OnDelete;

    QToolButton *CRMenu_BTNAddTask = nullptr;
    QToolButton *CRMenu_BTNTaskEdit = nullptr;
    QToolButton *CRMenu_BTNAddOpm = nullptr;
    QToolButton *CRMenu_BTNTaskDel = nullptr;
    QToolButton *CRMenu_BTNTaskFinnish = nullptr;

private:
    void Reload();

    QPointer<TdmCRM> m_crm;
    QString FKL, FKLNR;
    int FProjID = -1;
    TCRMProj *FSelectedProj = nullptr;
    TCRMActiviteit *FSelectedAct = nullptr;
};
