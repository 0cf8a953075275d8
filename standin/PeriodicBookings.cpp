#include "PeriodicBookings.h"

#include "Answers.h"
#include "Documents.h"
#include "StandinServer.h"
#include "Storage.h"

#include "KSB500Objects.h"
#include "MemTable.h"
#include "TFDJSONDataSets.h"

#include <QSqlQuery>

#include <cmath>

namespace ksb::standin {

namespace {

constexpr const char *kLineOfPlan =
    "dossierid = ? AND bjnr = ? AND soortdoc = ? AND dagb = ? AND docvolgnr = ? AND lynnr = ? AND lynnr2 = ?";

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
    // The groups of a kind: each books against its own account in its own journal.
    "CREATE TABLE IF NOT EXISTS perjp_groepen (dossierid INTEGER NOT NULL, soort INTEGER NOT NULL, "
    "groep TEXT NOT NULL, oms TEXT NOT NULL DEFAULT '', dagb TEXT NOT NULL DEFAULT '', brs TEXT NOT NULL DEFAULT '', "
    "PRIMARY KEY (dossierid, soort, groep))",
    // The analytic split of a plan's bookings.
    "CREATE TABLE IF NOT EXISTS perjpa (dossierid INTEGER NOT NULL, soort INTEGER NOT NULL, volgnr INTEGER NOT NULL, "
    "lynnr INTEGER NOT NULL, plankode TEXT NOT NULL DEFAULT '', arek TEXT NOT NULL DEFAULT '', "
    "bedrag REAL NOT NULL DEFAULT 0, PRIMARY KEY (dossierid, soort, volgnr, lynnr))",
};

void seedDemoGroups(QSqlDatabase db)
{
    QSqlQuery any = runBound(db, QStringLiteral("SELECT COUNT(*) FROM perjp_groepen"), {}, "demo groups");
    if (!any.next() || any.value(0).toInt() > 0)
        return;
    for (int dossier : {1, 2})
        runBound(db,
                 QStringLiteral("INSERT INTO perjp_groepen (dossierid, soort, groep, oms, dagb, brs) VALUES "
                                "(?, 0, 'OVERL', 'Over te dragen kosten', 'DIV', '490000'), "
                                "(?, 0, 'TOEREK', 'Toe te rekenen kosten', 'DIV', '492000')"),
                 {dossier, dossier}, "demo groups");
}

// The fiscal year the session works in, for the accounts' descriptions.
int sessionYear(Call &c)
{
    return c.session && c.session->fiscalYear > 0 ? c.session->fiscalYear : 1;
}

void answerSets(Call &c, const QString &name, std::unique_ptr<ksb::memtable::TFDMemTable> rows)
{
    ksb::datasnap::TFDJSONDataSets sets;
    sets.Add(name, std::move(rows));
    c.setRecord(c.ordinalOf("pResult"), *okResult());
    c.setDataSets(c.resultOrdinal(), sets);
}

void refuseSets(Call &c, const QString &reason)
{
    ksb::datasnap::TFDJSONDataSets sets;
    c.setRecord(c.ordinalOf("pResult"), *failure(reason));
    c.setDataSets(c.resultOrdinal(), sets);
}

// pSoort: the groups of a kind with their account.
void getGroups(Call &c)
{
    if (!c.session || c.session->dossierId <= 0)
        return refuseSets(c, QStringLiteral("Er is geen dossier geopend."));
    QSqlQuery q = runBound(c.server.storage().db(),
                           QStringLiteral("SELECT g.groep, g.brs, COALESCE(a.oms, '') AS ar_oms FROM perjp_groepen g "
                                          "LEFT JOIN bjar a ON a.dossierid = g.dossierid AND a.bjnr = ? AND a.brs = g.brs "
                                          "WHERE g.dossierid = ? AND g.soort = ? ORDER BY g.groep"),
                           {sessionYear(c), c.session->dossierId, c.inInt(0)}, "reading the groups");
    const OutColumn cols[] = {{"groep", ksb::memtable::FieldType::String, 10},
                              {"brs", ksb::memtable::FieldType::String, 6},
                              {"ar_oms", ksb::memtable::FieldType::String, 40}};
    answerSets(c, QStringLiteral("GROEPEN"), tableFrom(q, cols, 3));
}

// The document key, pLynnr, pLynnr2: the analytic rows of the line with their plans' and
// accounts' descriptions.
void getAnalytic(Call &c)
{
    if (!c.session || c.session->dossierId <= 0)
        return refuseSets(c, QStringLiteral("Er is geen dossier geopend."));
    const DocKey k{c.inInt(0), c.inString(1).trimmed(), c.inString(2).trimmed(), c.inInt(3)};
    QSqlQuery q = runBound(
        c.server.storage().db(),
        QStringLiteral("SELECT x.plankode, COALESCE(p.oms, '') AS plankode_oms, x.arek, COALESCE(r.oms, x.oms) AS "
                       "arek_oms, ROUND(x.db * COALESCE(h.koers, 1), 2) AS dbbasis, ROUND(x.cr * COALESCE(h.koers, 1), 2) "
                       "AS crbasis FROM doc_anl x LEFT JOIN anlplanh p ON p.dossierid = x.dossierid AND "
                       "p.plankode = x.plankode LEFT JOIN anlplanr r ON r.dossierid = x.dossierid AND "
                       "r.plankode = x.plankode AND r.arek = x.arek LEFT JOIN doc_headers h ON h.dossierid = x.dossierid "
                       "AND h.bjnr = x.bjnr AND h.soortdoc = x.soortdoc AND h.dagb = x.dagb AND h.volgnr = x.volgnr "
                       "WHERE x.dossierid = ? AND x.bjnr = ? AND x.soortdoc = ? AND x.dagb = ? AND x.volgnr = ? AND "
                       "x.lynnr = ? AND x.lynnr2 = ? AND (x.db <> 0 OR x.cr <> 0) ORDER BY x.volgnr2"),
        keyValues(c.session->dossierId, k) + QVariantList{c.inInt(4), c.inInt(5)}, "reading the analytic rows");
    const OutColumn cols[] = {{"plankode", ksb::memtable::FieldType::String, 6},
                              {"plankode_oms", ksb::memtable::FieldType::String, 40},
                              {"arek", ksb::memtable::FieldType::String, 6},
                              {"arek_oms", ksb::memtable::FieldType::String, 40},
                              {"dbbasis", ksb::memtable::FieldType::Currency, 0},
                              {"crbasis", ksb::memtable::FieldType::Currency, 0}};
    answerSets(c, QStringLiteral("ANAL"), tableFrom(q, cols, 6));
}

void refuse(Call &c, const QString &reason)
{
    c.setRecord(c.resultOrdinal(), *failure(reason));
}

// pPerJP: a new plan of a known group on an existing account, with its planned bookings
// and, when it comes from a journal line, that line.
void insertPlan(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    auto record = c.inRecord(0);
    const auto *p = dynamic_cast<const TPerJP *>(record.get());
    if (!p)
        return refuse(c, QStringLiteral("Geen periodieke boeking ontvangen."));
    const int dossier = c.session->dossierId;
    QSqlDatabase db = c.server.storage().db();
    QSqlQuery group = runBound(db,
                               QStringLiteral("SELECT brs FROM perjp_groepen WHERE dossierid = ? AND soort = ? AND "
                                              "groep = ?"),
                               {dossier, p->Soort, p->Groep.trimmed()}, "reading the group");
    if (!group.next())
        return refuse(c, QStringLiteral("Groep %1 bestaat niet.").arg(p->Groep.trimmed()));
    QSqlQuery account = runBound(db, QStringLiteral("SELECT 1 FROM bjar WHERE dossierid = ? AND bjnr = ? AND brs = ?"),
                                 {dossier, sessionYear(c), p->VanBrs.trimmed()}, "reading the account");
    if (!account.next())
        return refuse(c, QStringLiteral("Rekening %1 bestaat niet.").arg(p->VanBrs.trimmed()));
    if (std::abs(p->Bedrag) < 0.005)
        return refuse(c, QStringLiteral("Geen bedrag ingegeven."));
    if (p->Aantal < 1)
        return refuse(c, QStringLiteral("Ongeldig aantal boekingen."));
    const DocKey line{p->b_bjnr, p->b_soortdoc.trimmed(), p->b_dagb.trimmed(), p->b_volgnr};
    if (p->b_bjnr > 0) {
        if (!mayWriteIn(c, p->b_bjnr, false))
            return;
        QSqlQuery exists = runBound(db,
                                    QStringLiteral("SELECT 1 FROM doc_lines WHERE %1 AND lynnr = ? AND lynnr2 = ?")
                                        .arg(QLatin1String(kKeyWhere)),
                                    keyValues(dossier, line) + QVariantList{p->b_lynnr, p->b_lynnr2},
                                    "reading the journal line");
        if (!exists.next())
            return refuse(c, QStringLiteral("Boekingslijn %1 bestaat niet.").arg(p->b_lynnr));
        QSqlQuery held = runBound(db, QStringLiteral("SELECT volgnr FROM perjph WHERE %1").arg(QLatin1String(kLineOfPlan)),
                                  keyValues(dossier, line) + QVariantList{p->b_lynnr, p->b_lynnr2},
                                  "reading the plans of the line");
        if (held.next())
            return refuse(c, QStringLiteral("Deze boekingslijn is gekoppeld aan periodieke boeking %1.")
                                 .arg(held.value(0).toInt()));
    }
    QSqlQuery next = runBound(db, QStringLiteral("SELECT COALESCE(MAX(volgnr), 0) + 1 FROM perjph WHERE dossierid = ? "
                                                 "AND soort = ?"),
                              {dossier, p->Soort}, "numbering the plan");
    next.next();
    const int volgnr = next.value(0).toInt();
    runBound(db,
             QStringLiteral("INSERT INTO perjph (dossierid, soort, volgnr, groep, brs, oms, bedrag, aantal, bjnr, "
                            "soortdoc, dagb, docvolgnr, lynnr, lynnr2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {dossier, p->Soort, volgnr, p->Groep.trimmed(), p->VanBrs.trimmed(), p->Oms.left(255),
              std::round(p->Bedrag * 100) / 100, p->Aantal, std::max(p->b_bjnr, 0), line.soortdoc, line.dagb,
              std::max(p->b_volgnr, 0), std::max(p->b_lynnr, 0), std::max(p->b_lynnr2, 0)},
             "adding the plan");
    const auto planning = p->BerekenPlanning(2);
    for (int i = 0; i < planning->Count(); ++i) {
        const TPerJPPlanning &b = *(*planning)[i];
        runBound(db,
                 QStringLiteral("INSERT INTO perjpp (dossierid, soort, volgnr, plannr, execdatum, brs, bedrag) VALUES "
                                "(?, ?, ?, ?, ?, ?, ?)"),
                 {dossier, p->Soort, volgnr, i + 1, b.ExecDatum, p->VanBrs.trimmed(), b.Bedrag}, "planning the bookings");
    }
    for (int i = 0; i < p->Anal->Count(); ++i) {
        const TPerJPAnalLijn &a = *(*p->Anal)[i];
        runBound(db,
                 QStringLiteral("INSERT INTO perjpa (dossierid, soort, volgnr, lynnr, plankode, arek, bedrag) VALUES "
                                "(?, ?, ?, ?, ?, ?, ?)"),
                 {dossier, p->Soort, volgnr, i + 1, a.PlanKode.trimmed(), a.ARek.trimmed(), a.Bedrag},
                 "storing the analytic split");
    }
    auto r = okResult();
    r->DPar1 = volgnr;
    c.setRecord(c.resultOrdinal(), *r);
}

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
    if (server.options().demo)
        server.storage().writeTransaction([](QSqlDatabase tx) { seedDemoGroups(tx); });
    server.addHandler(QStringLiteral("B_PERJP_Check"), checkLine);
    server.addHandler(QStringLiteral("B_PERJP_GetGroepen"), getGroups);
    server.addHandler(QStringLiteral("B_PERJP_GetAnal"), getAnalytic);
    server.addHandler(QStringLiteral("B_PERJP_Insert"), underWriteLock(insertPlan));
}

} // namespace ksb::standin
