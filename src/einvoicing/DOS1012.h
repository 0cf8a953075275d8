#pragma once

// "Opzoeken PEPPOL is op PEPPOL Directory": finds a company in the PEPPOL Directory by
// free text (name, VAT number, ...) and hands back its participant id. Matches come 50
// to a page; a failed search shows an empty list with a total of 0.

#include "MemTable.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

class TDOS1012Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDOS1012Form)
public:
    explicit TDOS1012Form(QWidget *owner);
    ~TDOS1012Form() override;

    // Searches the text of EDzoek and shows page pPageIndex (from 0).
    void SearchPage(int pPageIndex);

    int CurrPageIndex = 0;
    int TotalResultCount = 0;
    // The participant id of the current row; empty when there is none.
    QString SelPEPPOLid;

    ksb::memtable::TFDMemTable CDSh;
    QLineEdit *EDzoek;
    QPushButton *BTNzoek, *BTNok, *BTNcancel, *BTNprior, *BTNnext;
    QTableView *GRIDh;
    QPlainTextEdit *MEMOdoctypes;
    QLabel *LBLtrc, *LBLpage;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void PrepareResultTable();
    void ShowPageInfo();
    void DSRhDataChange();

    QWidget *LYscale;
};
