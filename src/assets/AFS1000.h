#pragma once

// "Verwerken nieuwe Investeringen": the purchase lines on the suspense account that wait
// to become investments, one candidate per grouping code. Candidates are completed here
// (in memory), merged or split on the server, and booked into investments together.

#include "DataSource.h"
#include "MemTable.h"

#include <QDialog>

class QAction;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class TDMForm;

class TAFS1000Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TAFS1000Form)
public:
    explicit TAFS1000Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TAFS1000Form() override;

    bool MaakTabellen();
    void LeesAankopen();
    void Afwerken();
    bool Samenvoegen();
    bool Uitsplitsen();
    void VerwerkInvesteringen();

    bool CreateFormOk = true;
    ksb::memtable::TFDMemTable CDStmp, CDStmp2, CDSa;

    QTableView *GRIDh;
    QPlainTextEdit *MEMOdetail;
    QLineEdit *EDtotaal;
    QLabel *LBLmu, *AniIndicator;
    QPushButton *BTNafwerken, *BTNverwerken, *BTNsamenvoegen, *BTNuitsplitsen;
    QAction *PM_Afwerken, *PM_Verwerken, *PM_Samenvoegen, *PM_Uitsplitsen;

    void done(int r) override;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void DSRtmpDataChange();
    bool magSluiten();

    TDMForm *m_dm; // not owned
    ksb::memtable::TDataSource DSRtmp;
};
