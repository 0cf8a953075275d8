#pragma once

// "Beheer Bedrijfsmiddelen": the business-assets table of the dossier (capital goods
// whose deducted VAT stays open to revision) with a selection and totals; items added,
// changed, deleted, sold and their sale cancelled through the editors; the report; and
// the opening import of the table. A viewer searches and orders the report only.

#include "DataSource.h"
#include "MemTable.h"

#include <QDialog>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TDMForm;

class TBMT1000Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TBMT1000Form)
public:
    explicit TBMT1000Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TBMT1000Form() override;

    // pRecNo: -1 the first row, -9999 the last, else that row (the first when gone).
    void Zoek(int pRecNo);
    void ToonTotalen();
    void BTNtoevoegenClick();
    void BTNwijzigenClick();
    void BTNverwijderenClick();
    void BTNverkoopClick();
    void BTNrapportClick();
    void BTNopeningenClick();
    // The two date ranges as sent: the dates of a ticked box, else -1 and -1.
    double VanAank() const;
    double TotAank() const;
    double VanHerz() const;
    double TotHerz() const;

    ksb::memtable::TFDMemTable CDSh;
    QTabWidget *TCmain;
    QWidget *TIselectie, *TIbasis, *TIrapporten, *TIadmin;
    QLineEdit *EDsel;
    QComboBox *CBsorted;
    QCheckBox *CBaank, *CBherz;
    QDateEdit *EDvanaank, *EDtotaank, *EDvanherz, *EDtotherz;
    QPushButton *BTNzoek, *BTNtoevoegen, *BTNwijzigen, *BTNverwijderen, *BTNverkoop, *BTNrapport, *BTNopeningen;
    QAction *PM_toevoegen, *PM_wijzigen, *PM_verwijderen;
    QTableView *GRIDh;
    QLineEdit *EDtotmvh, *EDtotbtw, *EDtotbtw59;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void DSRhDataChange();
    int currRecNo() const { return CDSh.Active() ? CDSh.RecNo() : -1; }

    TDMForm *m_dm; // not owned
    ksb::memtable::TDataSource DSRh;
};

// "Rapport Bedrijfsmiddelentabel": the report's format and its "Toestand op" text.
class TBMT1001Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TBMT1001Form)
public:
    explicit TBMT1001Form(QWidget *parent = nullptr);
    ~TBMT1001Form() override;

    QComboBox *CBresultaat;
    QLineEdit *EDtoestand;
    QPushButton *BTNok, *BTNannuleren;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
};
