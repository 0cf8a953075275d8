#pragma once

// "Beheer Boekingsvoorstellen": the booking proposals of one selection of a plan for one
// journal of the open fiscal year (TANL1040Form): the document kind and journal chosen
// above, the lines the server made ("Opmaken"), each changed in "Wijzigen
// Boekingsvoorstel" (TANL1040bForm: the amount or percentage and the quantity) or deleted.
// An amount shows as "12.50 %" on a percentage line and as "12.50 " and the currency
// symbol on an amount line.
//
// A kind without journals in the fiscal year (or a failed journal read) chooses no
// journal: no lines are shown and "Opmaken" is disabled, so no other kind's journal is
// ever sent. A viewer sees the lines; making, changing and deleting stay disabled.

#include "MemTable.h"
#include "ScaledDialog.h"

#include <QStringList>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class TDMForm;

class TANL1040Form : public ksb::ui::EntryDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TANL1040Form)
public:
    TANL1040Form(TDMForm *dm, QWidget *owner);
    // The proposals of the plan's selection, from the first journal of the purchase
    // journals; always 0.
    int OpenPlan(const QString &pPlankode, const QString &pBrs, const QString &pTitel);
    void CBsoortdocChange();
    void CBdagbChange();
    void LoadJournals();
    // pRecNo: -9999 the last line, -1 the first, otherwise that record number.
    void LoadList(int pRecNo);
    void BTNophalenClick();
    void BTNwijzigenClick();
    void BTNverwijderenClick();
    void DSRhDataChange();

    QLabel *LBLplanh;
    QComboBox *CBsoortdoc, *CBdagb;
    QTableView *GRIDh;
    QPushButton *BTNophalen, *BTNwijzigen, *BTNverwijderen;
    QMenu *PM;
    QAction *PM_ophalen, *PM_Wijzigen, *PM_Verwijderen;
    ksb::memtable::TFDMemTable CDSh;
    QString CurrPlanKode, CurrBrs, CurrSoortDoc, CurrDagb;
    QStringList SLdagb;

protected:
    // F5 reads the lines again; F12 confirms nothing here.
    bool MayConfirm() override { return false; }
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    TDMForm *m_dm; // not owned
    bool m_filling = false;
};

class TANL1040bForm : public ksb::ui::EntryDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TANL1040bForm)
public:
    TANL1040bForm(TDMForm *dm, QWidget *owner);
    // The current line of pDS: its amount, kind ("B" the currency item, else "%") and quantity.
    void FillFields(const ksb::memtable::TFDMemTable &pDS);
    bool CheckFields();
    // The numbers typed (a decimal comma counts as a point; empty is 0).
    double Bedrag() const;
    double Aantal() const;

    QLineEdit *EDbedrag, *EDaantal;
    QComboBox *CBpb;
    QPushButton *BTNok, *BTNcancel;

protected:
    bool MayConfirm() override { return CheckFields(); }
};
