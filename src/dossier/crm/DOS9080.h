#pragma once

// "Parameters CRM-Module": one list of CRM parameters by kind: 0 the project groups, 1
// the task types of a group, 2 the results of a task type, 3 the statuses of a group, 5
// the follow-up groups, 6 the members of a follow-up group. From a group list the
// nested lists open as windows of this class; adding and changing go through the type
// dialog (TDOS9081Form) or the generic parameter dialog, deleting asks first. Every
// change is one remote call, after which the list is read again. The window frees
// itself when closed.

#include "MemTable.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QTableView;
class TDMForm;
class TdmCRM;

class TDOS9080Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDOS9080Form)
public:
    TDOS9080Form(TDMForm *dm, QWidget *parent = nullptr);

    // A top list (kinds 0 and 5) or a follow-up group's members (6, group code, title).
    void StelIn(int pSoort, const QString &pGroep, const QString &pTitel);
    // A nested list of kind 1, 2 or 3 under a group and task type.
    void StelIn(int pSoort, int pProjID, int pTaskID, const QString &pTitel);

    // Reads the rows again: -1 on the first row, else on that row number.
    void Lezen(int pPosition);
    void ZetKnoppen();
    void Toevoegen();
    void Wijzigen();
    void Verwijderen();
    void Definities();
    void StatusLijst();

    int Soort = 0;
    int ProjID = 0;
    int TaskID = 0;
    QString Groep;
    ksb::memtable::TFDMemTable CDSh;

    QLabel *LBLInfo;
    QTableView *GRIDh;
    QPushButton *BTNadd, *BTNedit, *BTNstatus, *BTNdef, *BTNdelete;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Prepare(const QString &caption);
    // A nested list window, shown modally.
    void OpenNested(const std::function<void(TDOS9080Form *)> &prepare, bool besideThis);

    TDMForm *m_dm; // not owned
    QWidget *PanelScale;
};
