#pragma once

// The stand-in's writes of a relation's contact persons:
// - D_CONTACT_Insert: a new contact of an existing relation under the next free contact id
//   (one above the highest), with its tags (each once, any case).
// - D_CONTACT_Edit: the fields of an existing contact (its tags change one by one through
//   D_ADR_TAG_Insert and D_ADR_TAG_Delete).
// - D_CONTACT_Delete: a contact other than the primary one (0), with its tags.
// Every write needs the user level in the open dossier.

namespace ksb::standin {

class StandinServer;

void installContacts(StandinServer &server);

} // namespace ksb::standin
