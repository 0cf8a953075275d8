#pragma once

// "Wijzigen van een Groep van een Investering": moves the current investment to another
// group, booked as of the last day of a month in a depreciation journal. Shows the
// investment's amount, all its depreciation and that of the open year, and warns when
// depreciation is booked in a later fiscal year.

#include "AFSBookingFrame.h"

class TTMSFNCEdit;

class TAFS2500Form : public TAFSBookingForm {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TAFS2500Form)
public:
    explicit TAFS2500Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TAFS2500Form() override;

    void StelIn(int pBjnr, int pVolgnr, const QString &pOms);
    void CBniv1Change();
    void CBniv2Change();

    double &SelWijzigDatum = SelDatum;
    QString SelNiv1, SelNiv2;
    QStringList SLniv1, SLniv2;
    double TotaalInvestering = 0, TotaalAfgeschreven = 0, TotaalAfgeschrevenBoekjaar = 0;

    QComboBox *CBniv1, *CBniv2;
    TTMSFNCEdit *EDbedraginvestering, *EDreedsafgeschreven, *EDreedsafgeschrevenBoekjaar;

protected:
    int laterTest(QStringList &lines) override;
    std::unique_ptr<TResult> book(TKSBServerMethodsClient &proxy) override;

private:
    void VulHoofdgroepen();
    void VulSubgroepen();
    // The first field of the first row of a read of this investment's rows, rounded; 0
    // when the read fails or the value is empty.
    double readSum(const QString &table, const QString &fields, const QString &extra);
};
