#pragma once

// "IC-Listing": one line of an intra-community listing. A customer (looked up by number
// with Enter), its foreign EU VAT number, the code "S", "L" or "T", the amount and,
// when it corrects an earlier period, that period and its year. "Ok" is offered only for
// a non-Belgian number of the EU format and an amount that is not 0.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ksb::memtable {
class TFDMemTable;
}

class TKSB3311Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB3311Form)
public:
    explicit TKSB3311Form(QWidget *parent = nullptr);

    // pData null: an empty line; else the dialog shows the current row of pData.
    void Opstart(const ksb::memtable::TFDMemTable *pData, int pPeriode);
    // The validation; enables "Ok" and shows the icon.
    bool Valideer();
    void ZoekKlant();

    double Bedrag() const;
    // The correction code and year sent with the line (0 and 0 without correction).
    int CorrectieKw() const;
    int CorrectieJaar() const;

    int Periode = 0;
    QLineEdit *EDklnr, *EDbtwnr, *EDbedrag, *EDjaar;
    QLabel *LBLklant, *LBLmunt, *BMPbtwnr;
    QComboBox *CBiccode, *CBmaand;
    QCheckBox *CHcorrectie;
    QPushButton *BTNok, *BTNannuleren;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
