#pragma once

// The stand-in's definitions around the relations:
// - the booking proposals of a relation (or of a standard proposal "A"/"V" and its code)
//   per fiscal year, headers and lines (the tables the document entry reads):
//   B_PAR_BvrstKLh_Get/_InsertUpdateDelete, B_PAR_BvrstKLd_Get/_Insert/_Update/_Delete;
//   B_IsCentRekening for the open year's centralisation accounts;
// - the label lines of the label sheets (DOSald): D_DOSAL_H_* and D_DOSAL_D_*, with the
//   wizard that lays a sheet's labels out as rows x columns;
// - the stored extended selections (DOSSQL): D_ADR_SQL_Insert accepts a condition only
//   when it parses in the one grammar of extended selections and keeps its parsed terms;
//   the relation list applies them with bound values, never the text.
// Writes need level 2 (proposals) or 3 (labels, selections). With demo data: labels on the
// seeded sheets and one stored selection.

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

namespace ksb::standin {

class StandinServer;

// The condition of stored selection `volgnr` over the relation list's aliases (a: the
// relation, c: its contact), each value appended to `values` in order. Empty and the
// reason in *error when the selection is unknown or has no valid terms.
QString extendedSelectionCondition(QSqlDatabase db, int dossierId, int volgnr, QVariantList &values, QString *error);

// Creates the tables when missing, seeds the demo rows and adds the handlers. Installed
// after the relations, the label sheets, the ledger and the document entry tables.
void installRelationDefinitions(StandinServer &server);

} // namespace ksb::standin
