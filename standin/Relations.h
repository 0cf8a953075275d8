#pragma once

// The stand-in's relations of a dossier: the relations (DOSADR), their contact persons
// (DOSCONTACTS) and their bookkeeping parameters as customer or supplier (DOSADRKSB),
// known to the generic table read; the relation list D_GetDSAdr2 built from the fields of
// the selection (and the parsed terms of a stored extended selection) with every value
// bound; the reads
// D_ADR_Read, D_ADR_ReadAll and D_CONTACT_SELECT. Relation numbers are stored in their
// 10-character form ("000123/000"). With demo data, the demo dossier gets its relations.

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <memory>

class TADR;
class TADRSel;

namespace ksb::standin {

class Call;
class StandinServer;

// The relation list of a selection as one SELECT (columns kl, klnr, naam1, ..., contactid)
// with its bound values; empty sql and the reason in *error when it cannot be served.
struct RelationListSql {
    QString sql;
    QVariantList values;
};
RelationListSql relationListSql(QSqlDatabase db, const TADRSel &selection, int dossierId, QString *error);

// The relation list of a read's selection in the session's dossier; empty sql after
// answering the read's refusal ("De selectie kan niet uitgevoerd worden." with the reason)
// when it cannot be served.
RelationListSql selectedRelations(Call &c, const TADRSel &selection);

// The stored relation `kl` `klnr` of a dossier (an empty record when there is none).
std::unique_ptr<TADR> readRelation(QSqlDatabase db, int dossierId, const QString &kl, const QString &klnr);

// Creates the tables when missing, seeds the demo relations into an empty demo file and
// adds the handlers.
void installRelations(StandinServer &server);

} // namespace ksb::standin
