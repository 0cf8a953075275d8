#pragma once

// The stand-in's side of the relation mailings: the e-mail list of a relation selection
// (D_ADR_GetEmail, one row per contact with the selection's conditions bound), the label
// layouts (DOSalh) for the generic read, and the check of submitted address-list and label
// jobs (reports 1100 and 1101 of module "DOS"): only the known column codes, and extra
// selections that parse as a condition of the generic read over the relation columns;
// and the conversion of a relation of another group into a customer or supplier
// (D_ADR_Converteer). With demo data, the demo dossier gets two label layouts, its mail
// server (the loopback mail server), a relation without and one with an invalid e-mail
// address, and a group of prospects ("P") with one relation.

namespace ksb::standin {

class StandinServer;

// Call after installDossierTables, installRelations and registerJobHandlers. A new demo
// file names the loopback mail server on `demoSmtpPort` as the demo dossier's mail server.
void installRelationMailing(StandinServer &server, int demoSmtpPort = 25);

} // namespace ksb::standin
