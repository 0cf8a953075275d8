#pragma once

// "Configuratie Billit BTW-tarieven en Ventilcatiecodes": how the server books the lines
// of Billit documents. Per document kind (sales, purchases) and invoice or credit note,
// each Billit ventilation code names a booking proposal, a ledger account, a VAT code and
// rate, and which account source goes first. The list lives on the server; the window
// reads one selection and changes it row by row.

#include "MemTable.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableView;
class TDMForm;

class TKSB9001Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9001Form)
public:
    TKSB9001Form(TDMForm *dm, QWidget *owner);
    ~TKSB9001Form() override;

    // Reads the selection again: -1 on its first row, else on that record number (the
    // first row when it is gone).
    void LoadVentCodes(int pPosition);
    // "I" a new code, "U" the current row.
    void EditVentCode(const QString &pMode);
    // The OK button follows the input: a code, a proposal and an account of 6 characters.
    void CheckInput();
    void SaveVentCode();
    void DeleteVentCode();
    void ShowOverview(bool pRefresh);

    QString CurrSoortDoc = QStringLiteral("V");
    QString CurrFC = QStringLiteral("F");
    QString CurrMode;
    bool CurrRefresh = false;

    QStackedWidget *TCmain;
    QWidget *TIlist, *TIedit;
    QComboBox *CBsoortdoc, *CBfc;
    QTableView *GRIDventcodes;
    QPushButton *BTNinsert, *BTNupdate, *BTNdelete;
    QWidget *PANELventcode;
    QLineEdit *EDventcode, *EDbvrst, *EDbtwc, *EDbrs;
    QComboBox *CBbtwt;
    QCheckBox *CHBusebprodbrs, *CHBusebklbrs, *CHBuseqvklbrs;
    QPushButton *BTNok, *BTNcancel;
    ksb::memtable::TFDMemTable CDSventcodes;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void DSRbDataChange();

    TDMForm *m_dm; // not owned
    QWidget *PANELscale;
    bool m_updatingSelectors = false;
};
