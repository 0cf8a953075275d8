#pragma once

// "Toevoegen SEPA Betaling": one credit transfer of a payment order, turned into a TBETd2
// record on OK. From an open item (mode "A") it proposes the beneficiary, the account, the
// communication, the open amount and, within the payment term, the amount less the cash
// discount; the payment settles the item fully or partly, a difference being booked on a
// ledger account. A plain payment (mode "M") names its beneficiary and amount by hand.

#include "DateTime.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TBETd2;
class TDMForm;

namespace ksb::memtable {
class TFDMemTable;
}

// The cash discount: the open amount less (total - VAT) x percentage / 100, rounded to
// `decimals`; the discount is taken on the amount without VAT.
double AmountAfterDiscount(double open, double total, double vat, double percentage, int decimals);
// Twelve typed characters of a structured communication as "+++123/4567/89002+++"; any
// other text as it stands.
QString StructuredCommunication(const QString &typed);

class TBET1011Form : public QDialog {
    Q_OBJECT
public:
    explicit TBET1011Form(TDMForm *dm, QWidget *owner = nullptr);
    ~TBET1011Form() override;

    void StelIn(const QString &pMode, int pBetnr, int pPayId, const QString &pVerschil_brs, bool pVolledig,
                TDateTime pReqdExctn);
    // Fills the dialog from the open item the dataset is positioned on (mode "A").
    void StelDocIn(ksb::memtable::TFDMemTable &pDS);
    // The checks, one line each in MEMOerr; true without errors (OK enabled exactly then).
    bool Controle();
    // Fills CurrBETd2 from the fields.
    void ControlsNaarObject();
    void BTNokClick();
    void ZoekLeverancier();
    void ZoekVerschilRekening();
    void BTNcalcClick();

    QString CurrMode, CurrSoortDoc, CurrDagb, CurrKL, CurrKLNR, CurrKLAfpcode;
    int CurrBetNr = -1, CurrPayId = -1, CurrBjnr = -999, CurrVolgnr = -999, CurrLynnr = -999, CurrLynnr2 = -999;
    int CurrKLBetDagen = 0;
    TDateTime CurrReqdExctn = 0;
    double CurrTotaal = 0, CurrBTW = 0;
    bool KLokay = false, BRSokay = false;
    std::unique_ptr<TBETd2> CurrBETd2;

    QLineEdit *EDendtoendid, *EDamt_instamd_amt, *EDklnr, *EDamt_TeBetalen, *EDperc, *EDverschil_brs, *EDrmt_inf;
    QLineEdit *EDcdtr_nm, *EDcdtr_adrline1, *EDcdtr_adrpc, *EDcdtr_adrgem, *EDcdtr_ctry, *EDcdtracct_id_iban;
    QLineEdit *EDfininstnid_bic, *EDfininstn_ClearSys, *EDfininstnid_Nm, *EDfininstnid_AdrLine1, *EDfininstnid_AdrLine2,
        *EDfininstnid_Ctry;
    QComboBox *CBkl, *CBsoortmed;
    QCheckBox *CHBklafp;
    QLabel *LBLklnaamgem, *LBLbrsoms, *LBLmu1, *LBLmu2;
    QGroupBox *GBafpunten;
    QPushButton *BTNcalc, *BTNcheckiban, *BTNok, *BTNannuleren;
    QPlainTextEdit *MEMOerr;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void LeesRelatie();
    void LeesBetaalParameters();
    void StelVerschilRekeningIn();
    // The account when exactly one has this number, without showing anything.
    bool SilentAccount(const QString &brs);
    double Amount(const QLineEdit *field) const;
    void SetAmount(QLineEdit *field, double value);

    TDMForm *m_dm; // not owned
};
