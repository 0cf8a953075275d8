#pragma once

// "Bepalen verkoopprijs Investering": the sales lines on the sales suspense account that
// wait to be linked to the sale of an investment, one candidate per grouping code. The
// sale dialog reads the chosen candidate's price and code after it closes.

#include "DataSource.h"
#include "MemTable.h"

#include <QDialog>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TDMForm;

class TAFS2210Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TAFS2210Form)
public:
    explicit TAFS2210Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TAFS2210Form() override;

    bool MaakTabellen();
    void LeesVerkopen();
    void CheckOKButton();
    bool Samenvoegen();
    bool Uitsplitsen();
    // The price as shown and the current candidate's code, for the sale dialog.
    double Verkoopprijs() const;
    QString BrsAfpCode() const;

    bool CreateFormOk = true;
    ksb::memtable::TFDMemTable CDStmp, CDStmp2, CDSv;

    QTableView *GRIDh;
    QLineEdit *EDverkoopprijs;
    QLabel *LBLmu;
    QPushButton *BTNok, *BTNcancel, *BTNsamenvoegen, *BTNsplitsen;
    QAction *PM_Samenvoegen, *PM_Uitsplitsen;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void DSRtmpDataChange();

    TDMForm *m_dm; // not owned
    ksb::memtable::TDataSource DSRtmp;
};
