#pragma once

// "Parameters Verwerking UBL Documenten": how the server books received UBL invoices and
// credit notes. Page "Algemene Parameters" holds parameter rows 123 (sales) and 124
// (purchases): the relation number used when the document's relation is not found, the
// booking method and the account; they are written every time the window closes, unless
// they could not be read (the stored rows are then left alone). Page "BTW categoriën"
// maps the UBL VAT categories of one selection (purchase or sales, invoices or credit
// notes) to an account and a booking proposal.

#include "MemTable.h"

#include <QWidget>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableView;
class TDMForm;
class TUBLBTWCat;

class TKSB9250Form : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9250Form)
public:
    TKSB9250Form(TDMForm *dm, QWidget *owner);
    ~TKSB9250Form() override;

    // Shows list item pIndex (0 the parameters, 1 the categories) and whether the window
    // frees itself when closed.
    bool StelIn(int pIndex, bool pFreeOnClose);

    void LoadUBLParameters();
    void SaveUBLParameters();
    // Reads one selection: "AF", "AC", "VF" or "VC".
    void LoadCategories(const QString &pSel);
    void BTNublcat_insertClick();
    void BTNublcat_editClick();
    void BTNublcat_deleteClick();

    QString CurrSel;
    bool FreeOnClose = true;

    QListWidget *LBmenu;
    QStackedWidget *TCmain;
    QWidget *TIpar, *TIcat;
    QLineEdit *EDublimportklnr, *EDublimportbrsv, *EDublimportlvnr, *EDublimportbrsa;
    QRadioButton *RBUBLV_PAR, *RBUBLV_CAT, *RBUBLV_UBL, *RBUBLA_PAR, *RBUBLA_CAT, *RBUBLA_UBL;
    QPushButton *BTNshowAF, *BTNshowAC, *BTNshowVF, *BTNshowVC;
    QPushButton *BTNublcat_insert, *BTNublcat_edit, *BTNublcat_delete;
    QLabel *LBLCurrSel;
    QTableView *GRIDh;
    ksb::memtable::TFDMemTable CDSUblCat;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void DSRublbatDataChange();
    // One category write; the server's refusal shown under pRefused. Exceptions reach the
    // caller.
    void WriteCategory(const QString &pMode, TUBLBTWCat &pCat, const QString &pRefused);

    TDMForm *m_dm; // not owned
    QWidget *PANELscale;
    QButtonGroup *m_sales, *m_purchase;
    // The rows were read: only then does closing write them.
    bool m_parametersRead = false;
};
