#pragma once

// Balance structures of a dossier: headers (B_BALSH_*), their lines (B_BALSD_*) and the
// computed subtotals the lines refer to (B_BALSUBH_*, B_BALSUBD_*).
// - A structure is (kind, number) within the dossier: kind "I" internal, "M" self-made.
//   New structures are self-made and numbered here; the lines and the header of an
//   internal structure never change, except that an administrator of the customer may
//   import a lines file into one. Converting between the kinds needs level 3.
// - Every write needs the bookkeeping level of a user; imported lines are checked row by
//   row and the whole file is refused at the first bad row, naming it.
// - Subtotals belong to a dossier: the lists show the open dossier's own ("Intern") and
//   those of the customer's other dossiers that its structure lines use ("Extern"); only
//   the own ones change here. A subtotal a structure line uses is kept.
// - B_BALSH_Ext_Lijst and B_BALSH_Ext_Import read and copy the structures of another
//   dossier of the customer (the caller checks that dossier first).
// "KSBBALSUBH" joins the generic table reads (the open dossier's subtotals).

namespace ksb::standin {

class Call;
class StandinServer;

// Creates the tables when missing, registers the table read, seeds the demo structures
// into a demo file and adds the handlers.
void installBalanceStructures(StandinServer &server);

// B_BALSH_Ext_Lijst(pDossierID, out pStream): the headers of that dossier as an FDBS XML stream.
void answerExternalStructures(Call &c);
// B_BALSH_Ext_Import(pDossierID, pSoort, pNr, pSubtotalen): copies that structure into the
// open dossier as a self-made one, with the subtotals of that dossier it uses when asked.
void importExternalStructure(Call &c);

} // namespace ksb::standin
