#include "PeriodicBookings.h"

#include "Answers.h"
#include "Documents.h"
#include "StandinServer.h"

#include <QSqlQuery>

namespace ksb::standin {

namespace {

const char *const kPeriodicSchema[] = {
    // A plan: made from one journal line (bjnr, soortdoc, dagb, docvolgnr, lynnr, lynnr2).
    "CREATE TABLE IF NOT EXISTS perjph (dossierid INTEGER NOT NULL, soort INTEGER NOT NULL, volgnr INTEGER NOT NULL, "
    "groep TEXT NOT NULL DEFAULT '', brs TEXT NOT NULL DEFAULT '', oms TEXT NOT NULL DEFAULT '', "
    "bedrag REAL NOT NULL DEFAULT 0, aantal INTEGER NOT NULL DEFAULT 1, bjnr INTEGER NOT NULL DEFAULT 0, "
    "soortdoc TEXT NOT NULL DEFAULT '', dagb TEXT NOT NULL DEFAULT '', docvolgnr INTEGER NOT NULL DEFAULT 0, "
    "lynnr INTEGER NOT NULL DEFAULT 0, lynnr2 INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (dossierid, soort, volgnr))",
    // Its bookings, one per period; geboekt 'J' once made.
    "CREATE TABLE IF NOT EXISTS perjpp (dossierid INTEGER NOT NULL, soort INTEGER NOT NULL, volgnr INTEGER NOT NULL, "
    "plannr INTEGER NOT NULL, execdatum REAL NOT NULL DEFAULT 0, brs TEXT NOT NULL DEFAULT '', "
    "bedrag REAL NOT NULL DEFAULT 0, geboekt TEXT NOT NULL DEFAULT 'N', PRIMARY KEY (dossierid, soort, volgnr, plannr))",
};

constexpr const char *kLineOfPlan =
    "dossierid = ? AND bjnr = ? AND soortdoc = ? AND dagb = ? AND docvolgnr = ? AND lynnr = ? AND lynnr2 = ?";

// The document key, pLynnr, pLynnr2, pVolgnr2: no success when a plan was made from the
// line.
void checkLine(Call &c)
{
    if (!needsDossier(c))
        return;
    const DocKey k{c.inInt(0), c.inString(1).trimmed(), c.inString(2).trimmed(), c.inInt(3)};
    QSqlQuery q = runBound(c.server.storage().db(),
                           QStringLiteral("SELECT volgnr FROM perjph WHERE %1").arg(QLatin1String(kLineOfPlan)),
                           keyValues(c.session->dossierId, k) + QVariantList{c.inInt(4), c.inInt(5)},
                           "reading the periodic bookings of the line");
    if (q.next()) {
        c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Deze boekingslijn is gekoppeld aan periodieke boeking %1.")
                                                    .arg(q.value(0).toInt())));
        return;
    }
    c.setRecord(c.resultOrdinal(), *okResult());
}

} // namespace

void movePlannedBookings(QSqlDatabase db, int dossier, const DocKey &k, int lynnr, int lynnr2, const QString &brs)
{
    const QVariantList line = keyValues(dossier, k) + QVariantList{lynnr, lynnr2};
    runBound(db,
             QStringLiteral("UPDATE perjpp SET brs = ? WHERE geboekt <> 'J' AND EXISTS (SELECT 1 FROM perjph h WHERE "
                            "h.dossierid = perjpp.dossierid AND h.soort = perjpp.soort AND h.volgnr = perjpp.volgnr AND "
                            "h.%1)")
                 .arg(QString::fromLatin1(kLineOfPlan).replace(QStringLiteral(" AND "), QStringLiteral(" AND h."))),
             QVariantList{brs} + line, "moving the planned bookings");
    runBound(db, QStringLiteral("UPDATE perjph SET brs = ? WHERE %1").arg(QLatin1String(kLineOfPlan)),
             QVariantList{brs} + line, "moving the plans");
}

void installPeriodicBookings(StandinServer &server)
{
    runSchema(server.storage().db(), kPeriodicSchema, "creating the periodic booking tables");
    server.addHandler(QStringLiteral("B_PERJP_Check"), checkLine);
}

} // namespace ksb::standin
