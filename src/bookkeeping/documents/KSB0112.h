#pragma once

// Changes the begin and end balance of a statement. The end balance proposed is the one
// that makes the statement's movement equal its booked lines, so accepting it balances the
// statement.
//
// Errors: a refused change is shown with the server's texts and the frame stays open.

#include "KSB0200Frame.h"

class QLabel;
class TDOCh;

class TKSB0112Frame : public ksb::documents::TKSBDocFrame {
    Q_OBJECT
public:
    explicit TKSB0112Frame(TDMForm *dm, QWidget *owner = nullptr);

    bool StelIn(const TDOCh &pDOCh, int pMuntDec, double pSaldoFin);
    QWidget *FirstField() const override;
    bool BewaarSaldi();

    QLineEdit *EDbs = nullptr, *EDes = nullptr;
    QLabel *LBLmu1 = nullptr, *LBLmu2 = nullptr;
    QPushButton *BTNok = nullptr, *BTNannuleren = nullptr;

protected:
    bool Save() override { return BewaarSaldi(); }
};
