#pragma once

// The bookkeeping defaults of one supplier ("Wijzigen Parameters Leverancier",
// TDOS1050Form) or customer ("Wijzigen Parameters Klant ", TDOS1051Form) that purchase and
// sales entry take over: centralisation row, booking proposals, account, VAT rate, payment
// methods, references, bank account; a supplier's cash discount and payee, a customer's
// reminders and credit insurance. Read from the relation's DOSADRKSB row, saved with
// D_ADRKSB_L_Update / D_ADRKSB_K_Update.
//
// Every choice keeps the number or code it stands for in a list beside its items, so a
// stored value that no item carries shows no selection instead of another row. A save the
// server refuses is reported and leaves the dialog open with what was typed.

#include <QDialog>
#include <QList>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QVBoxLayout;
class TADRKSB;
class TDMForm;

class TDOS105xForm : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDOS105xForm)
public:
    QString CurrKlnr;
    QStringList SLbvrstF, SLbvrstC; // codes by item index
    QList<int> SLcent, SLbtwt, SLbw; // numbers by item index

    QComboBox *CBcent, *CBbvrstF, *CBbvrstC, *CBbtwt, *CBbwf, *CBbwc;
    QLineEdit *EDbrs1, *EDexternklnr, *EDreff, *EDrefc, *EDiban, *EDbic;
    QLabel *LBLbrsoms1, *LBLmu;
    QPlainTextEdit *MEMOcommf, *MEMOcommC;
    QDoubleSpinBox *EDlimiet;
    QPushButton *BTNcheckiban, *BTNok, *BTNcancel;

    // Whether the four required choices are made; sets the OK button.
    bool CheckOk();
    // Looks the account of EDbrs1 up (one match taken at once, else the ledger window).
    void ZoekRekening();
    // Builds the record and sends it; false (dialog stays open) when the server refused.
    bool Save();
    // Checks the account of `iban` and takes the BIC that the check found into `bic`.
    void BTNcheckibanClick(QLineEdit *iban, QLineEdit *bic);

protected:
    TDOS105xForm(TDMForm *dm, bool supplier, QWidget *parent);
    void keyPressEvent(QKeyEvent *event) override;
    // Reads the relation's row into aTBL; false (with the message) when it is not there.
    bool ReadRow(const QString &pKlnr, const QString &pNaamGem);
    void LoadCommon();
    void StoreCommon(TADRKSB &r) const;
    virtual bool Send() = 0;
    void Bevestig();

    QVBoxLayout *m_root;
    QFormLayout *m_extra; // the group of the kind's own fields
    QGroupBox *m_extraGroup;
    TDMForm *m_dm;
    bool m_supplier;
};

class TDOS1050Form : public TDOS105xForm {
    Q_OBJECT
public:
    explicit TDOS1050Form(TDMForm *dm, QWidget *parent = nullptr);
    void OpenLev(const QString &pKlnr, const QString &pNaamGem);

    QDoubleSpinBox *EDbetkt;
    QSpinBox *EDbetdagen;
    QCheckBox *CHBbeto, *CHBbetderde;
    QLineEdit *EDibanderde, *EDbicderde;
    QPushButton *BTNcheckibanderde;

protected:
    bool Send() override;
};

class TDOS1051Form : public TDOS105xForm {
    Q_OBJECT
public:
    explicit TDOS1051Form(TDMForm *dm, QWidget *parent = nullptr);
    void OpenKlant(const QString &pKlnr, const QString &pNaamGem);
    bool SaveKlant();

    QList<int> SLcontact;
    QCheckBox *CHBrappels, *CHrapmethod1, *CHrapmethod2;
    QComboBox *CBrapcontactid, *CBkverz;
    QSpinBox *SBkrating;

protected:
    bool Send() override;
};
