#pragma once

// "Periodieke Boekingen": the dossier's periodic booking plans by group. An accrual plan
// spreads an amount booked on one account over periods against the group's account (with
// a counter booking); a recurring plan books the same journal entry a number of times.
// The window lists the plans of the chosen group, shows a plan's planning with the journal
// and analytic lines of each execution, opens the documents involved, adds plans (the
// accrual dialog of the documents module or the recurring dialog), changes a plan's
// description and comment, deletes plans and submits the report of accrual plans.
// Every remote call runs in two attempts; only the second shows what went wrong.

#include "MemTable.h"

#include <QDialog>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;
class TDMForm;
class TKSBServerMethodsClient;
class TResult;

class TKSB3700Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB3700Form)
public:
    explicit TKSB3700Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TKSB3700Form() override;

    void BouwBoom();
    void BoomGewijzigd();
    // pPosition: -1 the first row, else the record number to return to.
    void ZoekPerJP(int pPosition);
    void PlanGewijzigd();
    void LeesPlanning();
    void UitvoeringGewijzigd();
    void LijnGewijzigd();
    void Toevoegen();
    void Wijzigen();
    void Verwijderen();
    void Rapport();
    // Opens the document (b_bjnr, b_soortdoc, b_dagb, b_volgnr) of the current row of pDS.
    void OpenDocument(const ksb::memtable::TFDMemTable &pDS);

    ksb::memtable::TFDMemTable CDSh, CDSp, CDSd, CDSa, CDSdoch;
    int SelSoort = 0;
    QString SelGroep;
    int SelStatus = 0;
    int CurrSoort = -1, CurrVolgnr = -1, CurrPlannr = -1;
    bool BezigMetOpstarten = true;

    QTreeWidget *TVgr;
    QTreeWidgetItem *AfboekingenNode = nullptr, *GewoneBoekingenNode = nullptr;
    QTableView *GRIDh, *GRIDp, *GRIDd, *GRIDa;
    QLabel *LBLplanning;
    QTabWidget *TABdetails;
    QLineEdit *EDsel;
    QComboBox *CBstatus;
    QPushButton *BTNzoek, *BTNinsert, *BTNedit, *BTNdelete, *BTNrapport;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    using Call = std::function<std::unique_ptr<TResult>(TKSBServerMethodsClient &)>;
    // Runs `call` without and, when that failed, with a forced connection test. The second
    // attempt shows a refusal (`refused`, when not empty, with the server's texts) or an
    // exception; after two failures `final`. True when an attempt succeeded.
    bool TwoAttempts(const Call &call, const QString &refused, const QString &final);
    void ZetKolommen();

    TDMForm *m_dm; // not owned
};
