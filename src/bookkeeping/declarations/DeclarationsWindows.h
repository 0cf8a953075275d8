#pragma once

class TDMForm;

// Installs what the VAT declarations bring at program start: the check texts of the VAT
// return (resource "CONTROLEBTW", which the data module writes to the Par folder when a
// dossier opens), the icons of their windows, the VAT documents hub, the fiches 281.50 and
// the OSS declarations of the main menu and the dossier's VAT duties per period.
void RegisterDeclarationsWindows(TDMForm *dm);
