#pragma once

// The stand-in's writes of the relation dialog and its lookups:
// - D_ADR_InsertUpdate ("I" a new relation, "U" a change) with the primary contact and,
//   for a new one, its tags; D_BerekenNieuwKLNR (the kind's next free number, six digits);
//   D_ADR_TAG_Insert and D_ADR_TAG_Delete (a tag once per contact, any case).
// - D_ADR_ControleDubbeleBTW: the other relations of the kind with the same VAT number.
// - D_PEPPOL_IDLookup: the participants registered in the stand-in's PEPPOL network.
// - D_Zipcodes_Get, D_Zipcodes_InsertDelete, D_Landen_InsertUpdate, D_Landen_Delete.
// Numbers are stored in their 10-character form ("000123/000"); six digits get "/000".
// With demo data: the EU countries in four languages, the postcodes of the demo towns, a
// prospect kind with its template relation and the PEPPOL ids of some demo relations.

#include <QSqlDatabase>
#include <QString>

class TADR;
class TADRContact;

namespace ksb::standin {

class StandinServer;

void installRelationWrites(StandinServer &server);

// Stores a relation of the dossier with its primary contact (none: the contact is left as
// it is), inside the caller's write transaction: insert refuses a number in use and gives
// an empty number the kind's next free one; otherwise the relation must exist. The stored
// number goes to *storedKlnr. Returns the refusal for the user, empty when stored.
QString storeRelation(QSqlDatabase db, int dossier, bool insert, const TADR &adr, const TADRContact *contact,
                      QString *storedKlnr = nullptr);

} // namespace ksb::standin
