#pragma once

// "Detail geïmporteerde documenten": the documents of one import file with the results of
// the server's last check, counters of documents with errors, approved and booked, and
// the user's decisions: check again (a background job), book, delete or reset documents,
// and settle a document's customer or supplier (link an existing one, update it from the
// imported data, or create it). The server does every check and booking.

#include "MemTable.h"
#include "ScaledDialog.h"

#include <QList>
#include <QStringList>

class QComboBox;
class QLabel;
class QMenu;
class QAction;
class QProgressBar;
class QPushButton;
class QTableView;
class TDMForm;

class TIMP1010Form : public ksb::ui::ScaledDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TIMP1010Form)
public:
    TIMP1010Form(TDMForm *dm, QWidget *owner);
    ~TIMP1010Form() override;

    bool OpenIMP(const QString &pSoortDoc, const QString &pOms, int pImpnr);

    // pRecNo: -1 the first row, -9999 the last, else that record (the first when missing).
    void LeesDocumenten(int pRecNo);
    void UpdateStates();
    void Check();
    void Book();
    void DeleteDocument();
    void SetRelation();
    void UpdateRelation();
    void InsertRelation();
    void Reset(bool pAll);
    // The relation summary of the current row.
    QString RelationSummary() const;
    bool CheckRunning() const;

    ksb::memtable::TFDMemTable CDSh;
    QString CurrSoortDoc;
    int CurrImpNr = 0;
    QStringList SLcomm;
    QList<int> ILHeights;

    QLabel *LBLtitel, *LBLstatus1, *LBLstatus2, *LBLstatus3, *LBLklinfo;
    QTableView *GRIDh;
    QMenu *PM;
    QAction *pm_SetKL, *pm_UpdateKL, *pm_InsertKL, *pm_Reset, *pm_ResetAll;
    QPushButton *BTNdelete, *BTNsteklantin, *BTNzoek, *BTNcheck, *BTNbook;
    QComboBox *CBstatus, *CBsortering;
    QProgressBar *AniIndicator;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void OnCheckFinished(const class TAchtergrondItem &item);
    void ShowCurrent();
    // The current row's keys; false without one.
    bool CurrentKeys(QString &dagb, QString &doc, QString &revisie) const;
    int CurrentRecNo() const;

    TDMForm *m_dm; // not owned
};
