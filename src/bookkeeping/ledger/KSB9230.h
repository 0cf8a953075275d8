#pragma once

// The groups of the ledger accounts: a number and a description each. Lists the groups
// of a number range, adds (proposing the number after the last one listed), changes the
// description, removes, and queues the list of the accounts per group. Closing it reads
// the data module's account groups again, so windows opened later see the changes.

#include "MemTable.h"

#include <QWidget>

class QAction;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;
class TDMForm;
class TTMSFNCEdit;

class TKSB9230Form : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9230Form)
public:
    TKSB9230Form(TDMForm *dm, QWidget *owner);
    ~TKSB9230Form() override;

    // -1 the first row, -9999 the last, else that record number (the first when it fails).
    void LeesGroepen(int pPosition);
    void Toevoegen();
    void Wijzigen();
    void Verwijderen();
    void Lijst();

    ksb::memtable::TFDMemTable CDSh;
    QTableView *GRIDh;
    QTabWidget *TC;
    TTMSFNCEdit *EDvan, *EDtot;
    QPushButton *BTNzoek, *BTNinsert, *BTNedit, *BTNdelete, *BTNlijst;
    QMenu *PM;
    QAction *pm_Toevoegen, *pm_Wijzigen, *pm_Verwijderen, *pm_Lijst;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void SetCommands();
    int CurrentGroup() const;
    // Adds ("I") or changes ("U") a group; the list then ends on its last row.
    void SaveGroup(const QString &pMode, int pGroep, const QString &pOms);

    TDMForm *m_dm; // not owned
};
