#pragma once

// "Controle IBAN/BIC": checks a bank account number, and in the extended check its BIC,
// through the server's IBAN validation and shows the verdict: the result line, the
// account's country data, the bank's data (extended check only) and one line per
// validation, coloured green (valid), orange (valid, but the bank's BIC differs from the
// typed one) or red (not valid). A caller reads EDbank_bic after OK.
//
// Errors: the service's verdict is shown, never raised; a transport error of the check
// is not caught here (it reaches the button's slot or StartCheckIBAN's caller).

#include "ScaledDialog.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDMForm;

class TKSB9342Form : public ksb::ui::EntryDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9342Form)
public:
    TKSB9342Form(TDMForm *dm, QWidget *owner);

    // The memo's colours (ARGB): no error or warning, warnings only, an error.
    static constexpr unsigned kValid = 0xFF008000, kWarning = 0xFFFFA500, kInvalid = 0xFFFF0000;

    // Puts the texts in EDiban and EDbic and runs the check at once.
    void StartCheckIBAN(const QString &pIBAN, const QString &pBIC);
    void BTNcheckClick();
    // The colour the memo's text has now (ARGB).
    unsigned MemoColor() const { return m_memoColor; }

    QWidget *LYscale; // the scale panel, by this window's name
    QLineEdit *EDiban, *EDbic;
    QPushButton *BTNcheck, *BTNclose;
    QCheckBox *CHBextended;
    QLabel *LBLresultmessage;
    QGroupBox *GRBrek, *GRBbank;
    QLineEdit *EDdata_country, *EDdata_country_name, *EDdata_currency, *EDdata_sepa;
    QLineEdit *EDbank_name, *EDbank_address, *EDbank_zip, *EDbank_city, *EDbank_bic, *EDbank_phone;
    QPlainTextEdit *MEMOr;

protected:
    // Escape cancels; F12 confirms nothing here.
    bool MayConfirm() override { return false; }

private:
    void ClearResult();
    void RunCheck();
    void setMemoColor(unsigned argb);

    TDMForm *m_dm; // not owned
    unsigned m_memoColor = kValid;
};
