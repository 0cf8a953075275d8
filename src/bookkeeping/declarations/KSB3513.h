#pragma once

// "Boeken BTW Centralisatiejournaalpost": books the VAT of an exported VAT return in a
// miscellaneous journal on a chosen date, optionally definitively. The dialog can book
// more than once; every outcome is added to its result memo.

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class TDMForm;
class TQVCalendar;

class TKSB3513Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB3513Form)
public:
    explicit TKSB3513Form(TDMForm *dm, QWidget *parent = nullptr);

    // False when the return's header could not be read (the reason was shown).
    bool StelIn(int pVolgnr);
    bool CheckOKButton();
    void BoekCentralisatie();

    QStringList SLdagb; // journal codes, parallel to CBdagb's items
    int CurrVolgnr = 0;
    QComboBox *CBdagb;
    TQVCalendar *EDbdatum;
    QPlainTextEdit *MEMOcomm, *MEMOresult;
    QCheckBox *CHBboekdef;
    QPushButton *BTNboeken;

private:
    void ReadPar();

    TDMForm *m_dm; // not owned
};
