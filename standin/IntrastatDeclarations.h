#pragma once

// The monthly Intrastat declarations of a dossier (tables intrh and intrd), keyed by
// calendar year, month and flow (19 arrivals, 29 dispatches):
// - B_INTRH_Select lists them; B_INTRH_Nieuw makes one from the Intrastat lines of the
//   month's purchase (19) or sales (29) documents, only definitively booked ones for
//   status 2, and refuses a declaration that exists; B_INTRH_Delete removes one of any
//   status with its lines; B_INTRH_Bestand keeps the path of the written file and sets
//   status 2 ("Lokaal ITX-Bestand") unless it was sent already;
// - B_INTRD_Select reads the lines in one of six sorts (or by sequence number), or
//   grouped: one row per equal country, nature, region, goods code, transport, delivery
//   term, origin and partner with mass, units and value summed; B_INTRD_Insert, _Update
//   and _Delete change a line by hand (it is marked "manmod" "J").
// Every write needs a user's level; lines of a sent declaration (status 3) stay as they are.
// With demo data, dossier 1 gets last month's arrivals and dispatches with lines and a
// sent declaration of the month before with its file path; Germany and China join the
// dossier's countries.

#include <QSqlDatabase>
#include <QSqlQuery>

namespace ksb::standin {

class StandinServer;

// The lines of the Intrastat declaration of year, month and flow (stelsel 19 arrivals, 29
// dispatches) as the declaration window lists them (B_INTRD_Select): sorted 0 goods code,
// 1 country, 2 value, 3 weight, 4 transport, 5 supplementary unit, else by number;
// `grouped` adds up the lines that differ only in value, weight and unit. Columns volgnr,
// stelsel, land, goederencode, oorsprong, btwnr, transactiecode, gewest, waarde, gewicht,
// ae, transport, incoterms, manmod.
QSqlQuery intrastatLines(QSqlDatabase db, int dossier, int jaar, int maand, int stelsel, int sort, bool grouped);

void installIntrastatDeclarations(StandinServer &server);

} // namespace ksb::standin
