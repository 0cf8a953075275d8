#pragma once

// The demo dossier of DemoDossierFixture as the account consultations find it: the client's
// page size, amount format and due-date limits, the demo relations' booked documents, and
// a relation list standing in for the relations window's (kl, klnr, naam1).

#include "DemoDossierFixture.h"

#include "MemTable.h"

#include <QDate>

class AccountsFixture : public DemoDossierFixture {
protected:
    void setClientState() override;

    // Fills the relation list with these relations (kind, number, name), the first current.
    void relations(const QList<QStringList> &rows);
    // A document of the test journal "TST" with a line on the relation and its counter
    // line: status 2 (booked) unless given, booked on `bdatum` (today when invalid) and
    // due on `vdatum` (the booking date when invalid; QDate(1899, 12, 30) for none).
    // Returns its sequence number.
    int book(const char *soortdoc, const QString &kl, const QString &klnr, double db, double cr, int status = 2,
             const QDate &vdatum = QDate(), const QDate &bdatum = QDate(), const char *fc = "F");

    ksb::memtable::TFDMemTable relationList;
    int volgnr = 0;
};

// The demo customer with the most history.
inline const QString kHotel = QStringLiteral("000010/000");
