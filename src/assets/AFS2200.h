#pragma once

// "Verkoop van Investering": the sale of the current investment as of the last day of a
// month, in a depreciation journal. The price is determined from the waiting sales lines
// (or set to 0); the dialog shows the book value and the gain or loss, and the server
// books the sale.

#include "AFSBookingFrame.h"

class QGroupBox;
namespace ksb::memtable {
class TFDMemTable;
}

class TAFS2200Form : public TAFSBookingForm {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TAFS2200Form)
public:
    explicit TAFS2200Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TAFS2200Form() override;

    // The register's current investment with the purchase value and total depreciation
    // it shows.
    void StelIn(const ksb::memtable::TFDMemTable &pCDS, double pAanschafWaarde, double pTotaalAfgeschreven);
    void ToonVerkoop();
    void BTNverkoopprijsClick();
    void BTNverkoop0Click();

    double &SelVerkoopDatum = SelDatum;
    double CurrAanschafWaarde = 0, CurrTotaalAfgeschreven = 0, CurrNettoBoekwaarde = 0;
    double CurrVerkoopprijs = 0, CurrMeerMinWaarde = 0;
    bool VerkoopBedragBepaald = false;
    QString SelBrsAfpCode;

    QGroupBox *GRBinv, *GRBvkp, *GRBminmeer;
    QLabel *LBLtotaalInvestering, *LBLreedsAfgeschreven, *LBLnettoBoekwaarde, *LBLverkoopprijs, *LBLmeermint,
        *LBLmeerminwaarde;
    QPushButton *BTNverkoopprijs, *BTNverkoop0;

protected:
    int ownTest(QStringList &lines) override;
    std::unique_ptr<TResult> book(TKSBServerMethodsClient &proxy) override;
};
