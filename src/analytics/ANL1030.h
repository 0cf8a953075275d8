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

#include <QDialog>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class TDMForm;

class TANL1030Form : public QDialog {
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

    QWidget *PANELscale;
    QLabel *LBLplanh;
    QTableView *GRIDh;
    QMenu *PM;
    QAction *PM_Bvrst, *PM_Toevoegen, *PM_Verwijderen;
    ksb::memtable::TFDMemTable CDSh;
    QString CurrPlanKode;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool hasRow() const;
    TDMForm *m_dm; // not owned
};

class TANL1030bForm : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TANL1030bForm)
public:
    TANL1030bForm(TDMForm *dm, QWidget *owner);
    // The account search for the text of EDbrs (run when the field is left).
    void LookupAccount();
    bool CheckFields();

    QWidget *PANELscale;
    QLineEdit *EDbrs, *EDoms;
    QPushButton *BTNok, *BTNcancel;
    bool BrsOk = false; // the lookup has run for the current text

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TDMForm *m_dm; // not owned
};
