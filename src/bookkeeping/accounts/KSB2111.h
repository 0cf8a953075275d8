#pragma once

// "Raadplegen Openstaande Verrichtingen": the open lines of one customer or supplier as
// the server computes them on a calculation date, each with its days past due and its
// reminders, the totals and balance, and on request a pie chart counting the lines per
// due-date class. The window follows the current record of the relations window's list.

#include "DataSource.h"
#include "MemTable.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>

#include <array>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TADRSel;
class TDMForm;

namespace ksb::accounts {
class LineGridModel;
}

// The five due-date classes of the pie: their labels with the limits, and the number of
// listed (filtered) rows of `t` in each by its aDagenvv.
QStringList DueDateClasses(int vvd1, int vvd2, int vvd3);
std::array<int, 5> CountDueDateClasses(ksb::memtable::TFDMemTable &t, int vvd1, int vvd2, int vvd3);

class TKSB2111Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB2111Form)
public:
    explicit TKSB2111Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TKSB2111Form() override;

    // Follows pDS (the relation list: kl, klnr, naam1). pMySel is not used.
    void StelIn2(ksb::memtable::TFDMemTable *pDS, bool pCanOpendoc, const TADRSel *pMySel = nullptr);
    void LeesOpenstaand(int pRecNo);
    void ToonTotalen();
    void ToonGrafiek();

    ksb::memtable::TFDMemTable CDSh;
    ksb::memtable::TDataSource DSRadr;
    QString CurrKL, CurrKLNR, CurrKLNaamGem;
    bool CanOpenDoc = true;
    double CurrTotDB = 0, CurrTotCR = 0;

    QTableView *GRIDh;
    QTabWidget *PC;
    QComboBox *CBdatm, *CBstatus, *CBsorted;
    QDateEdit *EDdatum, *EDFVandatum, *EDfTotDAtum;
    QCheckBox *CHfVandatum, *CHFTotDatum, *CHBfilter;
    QPushButton *BTNzoek, *BTNgraf, *BTNrappels, *BTNtoonscans;
    // The scan viewer, created on first use and following the current line.
    QPointer<QWidget> CurrKSB0010;
    QLineEdit *EDtotdb, *EDtotcr, *EDsaldb, *EDsalcr, *EDklafpcode, *EDadagen, *EDarappels;
    QLabel *LBLmu1, *LBLmu2, *LBLbeto;
    QPlainTextEdit *MEMOcomm;
    QGroupBox *GRBbeto;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void DeclareFields();
    void RelationChanged();
    void CurrentRowChanged();
    void MoveRelation(bool next);

    TDMForm *m_dm;
    ksb::memtable::TFDMemTable *m_relations = nullptr; // not owned
    ksb::accounts::LineGridModel *m_model;
};
