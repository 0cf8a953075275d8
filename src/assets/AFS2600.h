#pragma once

// "Verwijderen van een Investering": takes the current investment out of the register
// after a confirmation, booked as of the last day of a month in a depreciation journal.

#include "AFSBookingFrame.h"

class TAFS2600Form : public TAFSBookingForm {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TAFS2600Form)
public:
    explicit TAFS2600Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TAFS2600Form() override;

    void StelIn(int pBjnr, int pVolgnr, const QString &pOms);

    double &SelAnnulatieDatum = SelDatum;

protected:
    bool mayBook() override;
    std::unique_ptr<TResult> book(TKSBServerMethodsClient &proxy) override;
};
