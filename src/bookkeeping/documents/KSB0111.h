#pragma once

// Changes the debit, credit and comment of one booking line of a statement or entry. A
// line on a settled item keeps its amounts: only its comment can change. The amounts are
// netted before they are sent (100 debit and 30 credit go as 70 debit).
//
// Errors: a refused save is shown with the server's texts and the frame keeps the input.

#include "KSB0200Frame.h"
#include "MemTable.h"

class QPlainTextEdit;

class TKSB0111Frame : public ksb::documents::TKSBDocFrame {
    Q_OBJECT
public:
    explicit TKSB0111Frame(TDMForm *dm, QWidget *owner = nullptr);

    bool StelIn(int pBjnr, const QString &pSoortDoc, const QString &pDagb, int pVolgnr, int pLynnr, int pLynnr2,
                const QString &pDocMunt, int pDocDec);
    QWidget *FirstField() const override;

    // Reads the line; the fields are filled only when exactly one line came back.
    void LeesLijn();
    // Enables "Ok (F12)" exactly when one amount is 0 and the other is not.
    void ControleBedragen();
    // Saves the netted amounts and the comment; the call's success.
    bool BewaarLijn();

    int CurrLynnr = 0, CurrLynnr2 = 0, CurrVolgnr2 = 0;
    QString CurrDocMunt;
    bool LijnGelezen = false;
    ksb::memtable::TFDMemTable CDSd2;

    QLineEdit *EDbrs = nullptr, *EDoms = nullptr, *EDdbdoc = nullptr, *EDcrdoc = nullptr;
    QPlainTextEdit *MEMOcomm = nullptr;
    QPushButton *BTNok = nullptr, *BTNannuleren = nullptr;

protected:
    // Only a line whose amounts pass the check is saved.
    bool Save() override;
};
