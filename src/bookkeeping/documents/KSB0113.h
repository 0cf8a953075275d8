#pragma once

// Changes the exchange rate of a statement or entry in a foreign currency, which the
// server allows only while the document has no lines.
//
// Errors: a refused change is shown with the server's texts and the frame stays open.

#include "KSB0200Frame.h"

class TDOCh;

class TKSB0113Frame : public ksb::documents::TKSBDocFrame {
    Q_OBJECT
public:
    explicit TKSB0113Frame(TDMForm *dm, QWidget *owner = nullptr);

    bool StelIn(const TDOCh &pDOCh);
    QWidget *FirstField() const override;
    bool BewaarKoers();

    QLineEdit *EDkoers = nullptr;
    QPushButton *BTNok = nullptr, *BTNannuleren = nullptr;

protected:
    bool Save() override { return BewaarKoers(); }
};
