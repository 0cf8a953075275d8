#pragma once

// The stand-in's dossier settings:
// - Currencies (dosmu) and their dated rates (doskoersen, "DOSkoersen"): D_MU_InsertUpdate
//   ("I" a new code of 1 to 3 characters, "U" an existing one; a rate not 0, 0 to 4
//   decimals), D_MU_Delete (never the dossier's default currency nor one a journal or a
//   document uses), D_KOERS_Insert and D_KOERS_Delete. datedExchangeRate gives the rate
//   B_LeesKoers answers for a date.
// - Intrastat goods codes (dosisgc): D_ISGC_Toevoegen (exactly 8 characters, not in use,
//   a description), D_ISGC_Wijzigen, D_ISGC_Verwijderen (not one a relation or an
//   Intrastat line uses).
// - B_PAR_Werkdatum: false for a work date or period outside the session's open fiscal
//   year or a period that ends before it starts; stores the session's kind, work date and
//   active period (sessionWorkPeriod), and with kind 2 also parameter row 27 (kind and
//   dates), the active period of the next opening.
// - D_CopyData: reference data of another dossier of the user, per flag.
// - D_ADR_Import: customers or suppliers with their contact, through the relation store.
// - D_Exports_Get, D_Exports_Export: the customer's exports (exporth, system table
//   "exportd" with the parameters); an export stores the dossier's rows in XML, CSV or
//   HTML in the report archive.
// - D_BMP_GetAll, D_BMP_Delete: the dossier's images.
// Writes of the parameters page need an administrator's level; the work date, the
// exports and the images a user's. With demo data: dated dollar rates, two exports with
// parameters and two pictures.

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace ksb::standin {

class StandinServer;

void installDossierSettings(StandinServer &server);

struct Session;

// The kind of active period, the work date and the active period (day numbers) that the
// session set with B_PAR_Werkdatum while it had its present dossier and fiscal year open;
// nothing when it set none since.
struct WorkPeriod {
    int soort = 0;
    double werkDatum = 0, van = 0, tot = 0;
};
std::optional<WorkPeriod> sessionWorkPeriod(QSqlDatabase db, const Session &session);

// The newest dated rate of the currency on or before the date (a day number), if any.
std::optional<double> datedExchangeRate(QSqlDatabase db, int dossier, const QString &afk, double date);

} // namespace ksb::standin
