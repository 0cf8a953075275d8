#pragma once

// Ledger accounts from a workbook into the open fiscal year: one account per row,
// columns A to G (number, description, the VAT codes of purchase, sales, financial and
// miscellaneous documents, deductible percentage), from the start row to the first row
// with an empty column A. Step 1 reads the rows and keeps the valid ones (a row in error
// is counted and left out); step 2 sends what the last check kept, added to the chart or
// after emptying it, and only when the check kept at least one account.

#include "KSB500Objects.h"

#include <QDialog>

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class TDMForm;
class TTMSFNCEdit;

class TKSB9200bForm : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9200bForm)
public:
    TKSB9200bForm(TDMForm *dm, QWidget *owner);

    void CheckAccountsExcel();
    void ImportAccounts();

    // The accounts of the last check.
    ksb::datasnap::TObjectList<TAr> CurrARList;
    TTMSFNCEdit *EDfname;
    QPushButton *BTNdialog, *BTNExcel_Stap1, *BTNExcel_Stap2;
    QSpinBox *SBstartrij;
    QComboBox *CBexcel_actie;
    QPlainTextEdit *MEMOexcel;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void line(const QString &text);

    TDMForm *m_dm; // not owned
};
