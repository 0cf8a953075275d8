#pragma once

// "Analytisch - Beheer Plannen": the analytic plans of the open dossier and their accounts
// as one tree (root, the kinds "Kostenplaatsen" and "Kostendragers", plans, accounts), the
// actions of the selected node's level on a tab below it, and the two entry dialogs of a
// plan (TANL1010Form) and of an analytic account (TANL1020Form). From a plan it opens the
// plan's ledger-account selections, from the root it makes every booking proposal.
//
// Errors: a change the server refuses is shown with its reasons and the tree is rebuilt
// from what the server holds; a failed account read leaves a plan without accounts,
// silently. A viewer sees the tree; its change buttons stay disabled.

#include "MemTable.h"
#include "ScaledDialog.h"

#include <QTreeWidgetItem>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class TDMForm;

// A node of the tree: level 0 root, 1 kind, 2 plan, 3 analytic account.
class TTVObj : public QTreeWidgetItem {
public:
    TTVObj(QTreeWidgetItem *parent, const QString &text, int niv);
    TTVObj(QTreeWidget *tree, const QString &text, int niv);
    int Niv;
    QString Plankode; // "P"/"D" on a kind node; the trimmed plan code on plan and account nodes
    QString ARek;     // the trimmed account number on an account node
    QString Comm;
};

class TANL1000Form : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TANL1000Form)
public:
    TANL1000Form(TDMForm *dm, QWidget *owner);

    void RefreshTree();
    void TVChange();
    void BTNbvrstClick();
    void BTNinsertplanClick();
    void BTNd_toevoegenClick();
    void BTNd_selbrsClick();
    void BTNd_wijzigenClick();
    void BTNd_verwijderenClick();
    void BTNarek_wijzigenClick();
    void BTNarek_verwijderenClick();
    // The selected node; null without one.
    TTVObj *Current() const;

    QWidget *PANELscale;
    QTreeWidget *TV;
    QGroupBox *GRBcomm;
    QPlainTextEdit *MEMOcomm;
    QTabWidget *TCmain;
    QWidget *TIroot, *TIh, *TId, *TIarek;
    QPushButton *BTNbvrst, *BTNinsertplan, *BTNd_toevoegen, *BTNd_selbrs, *BTNd_wijzigen, *BTNd_verwijderen,
        *BTNarek_wijzigen, *BTNarek_verwijderen;
    TTVObj *RootItem = nullptr, *PlaatsItem = nullptr, *DragerItem = nullptr;
    ksb::memtable::TFDMemTable CDSpland;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TTVObj *AddNode(QTreeWidgetItem *parent, const QString &text, int niv);
    // Rebuilds the tree and selects the node of the plan (and account) again, else the root.
    void Reselect(const QString &plankode, const QString &arek);

    TDMForm *m_dm; // not owned
};

// "Toevoegen Analytisch Plan" / "Wijzigen Analytisch Plan".
class TANL1010Form : public ksb::ui::EntryDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TANL1010Form)
public:
    TANL1010Form(TDMForm *dm, QWidget *owner);
    // Edit mode for the plan: its stored fields, the code fixed.
    void FillFields(const QString &pPlankode);
    bool CheckFields();

    QLineEdit *EDplankode, *EDoms, *EDsortnr;
    QComboBox *CBsoort;
    QPlainTextEdit *MEMOcomm;
    QCheckBox *CHBislocked;
    QPushButton *BTNok, *BTNcancel;

protected:
    bool MayConfirm() override { return CheckFields(); }

private:
    TDMForm *m_dm; // not owned
};

// "Toevoegen Analytische Verdeling" / "Wijzigen Analytische Rekening".
class TANL1020Form : public ksb::ui::EntryDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TANL1020Form)
public:
    TANL1020Form(TDMForm *dm, QWidget *owner);
    // pMode "I" new, "U" change; pOms the header.
    void StelIn(const QString &pMode, const QString &pOms);
    void FillFields(const QString &pPlankode, const QString &pARek);
    bool CheckFields();

    QLabel *LBLplanh;
    QLineEdit *EDarek, *EDoms;
    QPlainTextEdit *MEMOcomm;
    QCheckBox *CHBislocked;
    QPushButton *BTNok, *BTNcancel;

protected:
    bool MayConfirm() override { return CheckFields(); }

private:
    TDMForm *m_dm; // not owned
    QString m_mode = QStringLiteral("I");
};
