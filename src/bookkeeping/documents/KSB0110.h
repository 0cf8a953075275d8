#pragma once

// The VAT grids of one journal line of a statement or entry: the list of grid codes with
// their amounts, and a small group to add a grid or change the amount of one. Every
// change goes to the server at once and the list is read again.
//
// Errors: a refused change is shown with the server's texts and the group stays open with
// the typed values; a failed read leaves the list empty.

#include "KSB0200Frame.h"
#include "MemTable.h"

class QGroupBox;
class QLabel;
class QTableView;

class TKSB0110Frame : public ksb::documents::TKSBDocFrame {
    Q_OBJECT
public:
    explicit TKSB0110Frame(TDMForm *dm, QWidget *owner = nullptr);

    bool StelIn(int pBjnr, const QString &pSoortDoc, const QString &pDagb, int pVolgnr, int pLynnr, int pLynnr2,
                const QString &pMunt, const QString &pBrs, const QString &pOms, int pMuntDec, double pKoers);
    bool FrameKey(QKeyEvent *event) override;
    QWidget *FirstField() const override;

    void LeesRoosters();
    void NieuwRooster();
    void BewerkRooster();
    void BewaarRooster();
    void VerwijderRooster();
    void AnnuleerRooster();
    void ZetKnoppen();

    int CurrLynnr = 0, CurrLynnr2 = 0;
    QString CurrMode, CurrMunt;
    double CurrKoers = 1;
    ksb::memtable::TFDMemTable CDSd3;

    QLabel *LBLtitel = nullptr, *LBLmu = nullptr;
    QTableView *GRIDd3 = nullptr;
    QPushButton *BTNadd = nullptr, *BTNedit = nullptr, *BTNdelete = nullptr;
    QGroupBox *GRBedit = nullptr;
    QLineEdit *EDrooster = nullptr, *EDbedrag = nullptr;
    QPushButton *BTNgrp_ok = nullptr, *BTNgrp_cancel = nullptr, *BTNok = nullptr;
};
