#pragma once

// "Annuleren van Afschrijving": cancels definitively booked depreciations of the current
// investment (its last, those of its last fiscal year, or all), booked as of the last day
// of a month in a depreciation journal; the lines are kept with a cancellation line or
// deleted.

#include "AFSBookingFrame.h"

class TAFS2300Form : public TAFSBookingForm {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TAFS2300Form)
public:
    explicit TAFS2300Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TAFS2300Form() override;

    // pSoortAnnulatie: 0 the last depreciation, 1 those of the last fiscal year, 2 all.
    void StelIn(int pBjnr, int pVolgnr, int pSoortAnnulatie, const QString &pOms);

    double &SelAnnulatieDatum = SelDatum;
    QComboBox *CBsoortannulatie, *CBDactie;

protected:
    std::unique_ptr<TResult> book(TKSBServerMethodsClient &proxy) override;
};
