#pragma once

// The centralisation accounts of the open fiscal year ("Parameters -
// Centralisatierekeningen"): customer and supplier accounts, the accounts of the financial
// and miscellaneous documents, the VAT accounts per return box, the exchange-difference and
// non-deductible VAT accounts, and the activation code for booking on the customer and
// supplier accounts. Every account is checked against the chart of accounts; "Opslaan en
// Sluiten" is enabled only by a check without errors. Enter in an account looks it up
// through the account lookup of the session. A save the server refuses is shown and keeps
// the window open with what was typed; after every save the fiscal year is opened again.

#include "MemTable.h"

#include <QList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TDMForm;
class TTMSFNCEdit;

class TKSB9130Form : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9130Form)
public:
    TKSB9130Form(TDMForm *dm, QWidget *owner);

    // Loads the chart of accounts and the rows of the fiscal year.
    void ReadPar();
    bool CheckCentralisationAccounts();
    // Writes the code and the accounts; true when the server stored them.
    bool SaveCentralisationParameters();
    // The description of the edit's account in the chart; found is false for an unknown
    // account, one that occurs twice, and an empty required one.
    QString AccountDescription(const QLineEdit *edit, bool required, bool &found) const;
    QString PickAccount(QLineEdit *edit);

    ksb::memtable::TFDMemTable CDSar;

    QTabWidget *TC;
    TTMSFNCEdit *EDactcode;
    QList<TTMSFNCEdit *> EDklbrs, EDlvbrs, EDfin; // 1-5, 1-5, 1-8
    TTMSFNCEdit *EDbrsomr, *ED80;
    QList<TTMSFNCEdit *> EDbtw; // 61, 62, 63, 64, 65, 66, 71, 72, 76
    QList<QLabel *> LBLkloms, LBLlvoms, LBLfin, LBLbtw;
    QLabel *LBLbrsomr, *LBL80;
    QPushButton *BTNControle, *BTNsave;
    QPlainTextEdit *MEMOctrl;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Slot {
        int nr;
        TTMSFNCEdit *edit;
        QLabel *label;
    };
    // Every account with its row, in row order.
    QList<Slot> Slots() const;
    QLabel *LabelOf(const QLineEdit *edit) const;
    void Build();

    TDMForm *m_dm; // not owned
    QWidget *PANELscale;
};
