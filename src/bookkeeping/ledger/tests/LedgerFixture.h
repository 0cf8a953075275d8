#pragma once

// The demo dossier of DemoDossierFixture as the ledger windows find it: the client's
// record count, amount format and a bookable fiscal year. The document store starts empty;
// the tests book their own document lines straight into it, so balances are theirs alone.

#include "DemoDossierFixture.h"

#include <QDate>

class QWidget;

class LedgerFixture : public DemoDossierFixture {
protected:
    void prepareServer() override;
    void setClientState() override;

    // A booked (status 2) or provisional document line on an account.
    void book(const QString &brs, double db, double cr, int status = 2, const QDate &date = QDate());
    // Presses Enter in a field of its shown window, made active; true when the focus moved
    // on and the window stayed open.
    static bool enterMovesOn(QWidget *field);

    int volgnr = 0;
};
