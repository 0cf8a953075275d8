#pragma once

// The texts the Intrastat windows show for a declaration: its description ("Maart 2024 -
// Aankomst"), its status and the hand-changed mark.

#include <QString>

namespace ksb::declarations {

// "Januari" to "December" for 1 to 12, empty otherwise.
QString IntrastatMaand(int maand);
// The month name, a blank, the year, then " - Aankomst" (19) or " - Verzending" (29).
QString IntrastatOmschrijving(int jaar, int maand, int stelsel);
// "Opgemaakt", "Goedgekeurd", "Lokaal ITX-Bestand", "Verzonden via Email" for 0 to 3.
QString IntrastatStatusTekst(int status);
// "(Ja)" for "J", "(Neen)" otherwise.
QString JaNeen(const QString &jn);

} // namespace ksb::declarations
