#pragma once

// The ledger-account selections of one analytic plan: "Selectie Grootboekrekeningen"
// (TANL1030Form, the list with add, delete and the way to the booking proposals) and
// "Toevoegen Selectie Grootboekrekeningen" (TANL1030bForm, one new selection found
// through the ledger window's account search: one account found becomes that account, any
// other outcome keeps the search text as the selection, described "Rekeningen " + text).
//
// Errors: a failed read leaves the list empty; the outcome of add and delete is the reloaded
// list. A viewer sees the list and the proposals; add and delete stay disabled.

#include "MemTable.h"
#include "ScaledDialog.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class TDMForm;

class TANL1030Form : public ksb::ui::EntryDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TANL1030Form)
public:
    TANL1030Form(TDMForm *dm, QWidget *owner);
    // The plan's selections, under its description.
    void OpenVerd(const QString &pPlanKode, const QString &pOms);
    void LoadList();
    void DSRhDataChange();
    void PM_ToevoegenClick();
    void PM_VerwijderenClick();
    void PM_BvrstClick();

    QLabel *LBLplanh;
    QTableView *GRIDh;
    QMenu *PM;
    QAction *PM_Bvrst, *PM_Toevoegen, *PM_Verwijderen;
    ksb::memtable::TFDMemTable CDSh;
    QString CurrPlanKode;

protected:
    // F5 reads the list again; F12 confirms nothing here.
    bool MayConfirm() override { return false; }
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    TDMForm *m_dm; // not owned
};

class TANL1030bForm : public ksb::ui::EntryDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TANL1030bForm)
public:
    TANL1030bForm(TDMForm *dm, QWidget *owner);
    // The account search for the text of EDbrs (run when the field is left).
    void LookupAccount();
    bool CheckFields();

    QLineEdit *EDbrs, *EDoms;
    QPushButton *BTNok, *BTNcancel;
    bool BrsOk = false; // the lookup has run for the current text

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // F12 confirms from the description only.
    bool MayConfirm() override;

private:
    TDMForm *m_dm; // not owned
};
