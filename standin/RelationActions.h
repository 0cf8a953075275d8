#pragma once

// The stand-in's changes to one relation from the relations window, each for a relation of
// the session's open dossier:
// - D_ADR_Delete (administrators): a relation with bookings is refused; otherwise the
//   relation, its contacts, tags, parameters, extra fields and files go.
// - D_ADR_EditOpmerkingen (users): the remarks.
// - D_ADR_GetExtraFields / D_ADR_UpdateExtraField (users write): the relation's values
//   of the dossier's extra-field definitions (DOSADRBIJK: volgnr, oms1, veldlengte per
//   table code), answered as one row with the columns EXTRAFIELD_<n>; only defined numbers,
//   values no longer than the field.
// - D_ADRF_Get / D_ADRF_Update (users write): the list of the relation's files ("ADRF":
//   cat, oms, volgnr) and a file's new description.
// - B_DOS_Admin2 action 0 (administrators): removes the reminders of the customers of a
//   selection; the reminders (KSBRAPPELS) are kept here.
// With demo data, the demo dossier gets two extra-field definitions and reminders for two
// customers.

namespace ksb::standin {

class StandinServer;

void installRelationActions(StandinServer &server);

} // namespace ksb::standin
