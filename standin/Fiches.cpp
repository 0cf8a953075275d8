/*
 * Keeps yearly sets of fiches in three tables: the set's header, its fiches, and the zones of each
 * fiche holding a text and an amount. A set is composed from the bookkeeping or left empty, edited
 * while its status is below 2, checked to status 1 or 2, and then uploaded (3) or exported as XML
 * (4). Handlers build a SetKey, pass a guard that answers its own refusal, and then read or write
 * with that key. The writing handlers run under the write lock, which the numbering by highest
 * number plus one and the renumbering in several steps depend on.
 */
#include "Fiches.h"

#include "Answers.h"
#include "StandinServer.h"
#include "TableRead.h"
#include "VatListings.h"

#include "DateTime.h"
#include "KSB500Objects.h"
#include "MemTable.h"

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QSqlQuery>
#include <QXmlStreamWriter>

#include <cmath>

namespace ksb::standin {

namespace {

using FT = ksb::memtable::FieldType;

// No foreign keys are declared, so the code itself has to keep fiches and zones in step with their
// header when it deletes, copies or renumbers. A doc_bjnr and doc_volgnr of -1 stand for a fiche
// without a linked document.
const char *const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS fiche_h (dossierid INTEGER NOT NULL, fiche TEXT NOT NULL, jaar INTEGER NOT NULL, "
    "jaarvolgnr INTEGER NOT NULL, bdatum REAL NOT NULL DEFAULT 0, bgebruiker TEXT NOT NULL DEFAULT '', "
    "oms TEXT NOT NULL DEFAULT '', v0025_typeenvoi INTEGER NOT NULL DEFAULT 0, v0026 INTEGER NOT NULL DEFAULT 0, "
    "status INTEGER NOT NULL DEFAULT 0, voorlopig TEXT NOT NULL DEFAULT 'N', manmod TEXT NOT NULL DEFAULT 'N', "
    "PRIMARY KEY (dossierid, fiche, jaar, jaarvolgnr))",
    "CREATE TABLE IF NOT EXISTS fiche_d (dossierid INTEGER NOT NULL, fiche TEXT NOT NULL, jaar INTEGER NOT NULL, "
    "jaarvolgnr INTEGER NOT NULL, fichevolgnr INTEGER NOT NULL, fichemodel TEXT NOT NULL DEFAULT '', "
    "naamgem TEXT NOT NULL DEFAULT '', selstatus INTEGER NOT NULL DEFAULT 0, bdatum REAL NOT NULL DEFAULT 0, "
    "ts REAL NOT NULL DEFAULT 0, doc TEXT NOT NULL DEFAULT '', doc_bjnr INTEGER NOT NULL DEFAULT -1, "
    "doc_soortdoc TEXT NOT NULL DEFAULT '', doc_dagb TEXT NOT NULL DEFAULT '', doc_volgnr INTEGER NOT NULL DEFAULT -1, "
    "PRIMARY KEY (dossierid, fiche, jaar, jaarvolgnr, fichevolgnr))",
    "CREATE TABLE IF NOT EXISTS fiche_z (dossierid INTEGER NOT NULL, fiche TEXT NOT NULL, jaar INTEGER NOT NULL, "
    "jaarvolgnr INTEGER NOT NULL, fichevolgnr INTEGER NOT NULL, fzone TEXT NOT NULL, oms TEXT NOT NULL DEFAULT '', "
    "bbasis REAL NOT NULL DEFAULT 0, PRIMARY KEY (dossierid, fiche, jaar, jaarvolgnr, fichevolgnr, fzone))",
    // The system's list of countries with their Belgian codes.
    "CREATE TABLE IF NOT EXISTS belcoctry (ctry TEXT NOT NULL PRIMARY KEY, oms TEXT NOT NULL DEFAULT '')",
};

// The amount zones of a fiche; 2064 is the total of 2060 to 2063.
const char *const kAmountZones[] = {"2060", "2061", "2062", "2063", "2064", "2065", "2066", "2067"};

// The four values that identify a set and lead the primary key of all three tables.
struct SetKey {
    int dossier = 0;
    QString fiche;
    int jaar = 0, jaarvolgnr = 0;
    // The order is fixed by kSetWhere and by the first four columns of the INSERT statements that
    // start with these values; changing it would bind values to the wrong columns without an
    // error.
    QVariantList values() const { return {dossier, fiche, jaar, jaarvolgnr}; }
};
// The column names are unqualified, so this fits a statement on any one of the three tables but
// would be ambiguous in a join of them.
const char kSetWhere[] = "dossierid = ? AND fiche = ? AND jaar = ? AND jaarvolgnr = ?";

// When found is false, status is still 0, which looks like an open set; test found first.
struct SetRow {
    bool found = false;
    int status = 0;
    QString voorlopig;
};

QSqlDatabase dbOf(Call &c)
{
    return c.server.storage().db();
}

// The set named by the call's first three arguments in the session's dossier.
SetKey setOf(Call &c)
{
    // Fits only methods whose arguments start with fiche, year and set number. saveFiche and
    // compose have another order and build their own key.
    return {c.session ? c.session->dossierId : 0, c.inString(0).trimmed(), c.inInt(1), c.inInt(2)};
}

// Reads the two header fields the guards decide on; a set that does not exist comes back with
// found false rather than as an error.
SetRow readSet(QSqlDatabase db, const SetKey &k)
{
    SetRow s;
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT status, voorlopig FROM fiche_h WHERE %1").arg(QLatin1String(kSetWhere)),
                           k.values(), "reading the fiche set");
    if (q.next()) {
        s.found = true;
        s.status = q.value(0).toInt();
        s.voorlopig = q.value(1).toString().trimmed();
    }
    return s;
}

// For set 2 of 2023 this gives "Opmaak 2 van 2023", the subject of the refusal texts.
QString setName(const SetKey &k)
{
    return QStringLiteral("Opmaak %1 van %2").arg(k.jaarvolgnr).arg(k.jaar);
}

// A write on the fiches of a set: a user's level, the set exists and is still open
// (status below 2). Otherwise answers the refusal and returns false.
bool needsOpenSet(Call &c, const SetKey &k)
{
    // The level comes first, so a user below it gets that refusal whether or not the set exists.
    if (!needsLevel(c, LevelUser))
        return false;
    const SetRow s = readSet(dbOf(c), k);
    if (!s.found) {
        answerResult(c, failure(QStringLiteral("%1 bestaat niet.").arg(setName(k))));
        return false;
    }
    // Statuses 0 and 1 can be edited. An approved set is closed because a change would leave its
    // approval standing for contents that were never checked; changeStatus puts it back.
    if (s.status >= 2) {
        answerResult(c, failure(QStringLiteral("%1 is al goedgekeurd of verwerkt: zet ze eerst terug in opmaak.").arg(setName(k))));
        return false;
    }
    return true;
}

// B_FICHE_Geth(pFiche, pJaar, pJaarVolgnr, pSorted, out pResult): the sets of a year (an
// empty kind: every kind; -1: every set).
void listSets(Call &c)
{
    if (refuseReadWithoutDossier(c))
        return;
    const SetKey k = setOf(c);
    // Each optional filter is bound twice, once to see whether it is switched off and once to
    // compare. An empty fiche with -1 gives every set of the year, "28150" with 3 just that one.
    QSqlQuery q = runBound(dbOf(c),
                           QStringLiteral("SELECT fiche, jaar, jaarvolgnr, status, voorlopig, v0025_typeenvoi, bdatum, "
                                          "bgebruiker, oms, manmod FROM fiche_h WHERE dossierid = ? AND jaar = ? AND "
                                          "(? = '' OR fiche = ?) AND (? = -1 OR jaarvolgnr = ?) ORDER BY fiche, jaarvolgnr"),
                           {k.dossier, k.jaar, k.fiche, k.fiche, k.jaarvolgnr, k.jaarvolgnr}, "reading the fiche sets");
    // Names and types are listed in the order of the SELECT's columns; a column added there needs
    // its entry at the same place in both lists.
    answerRows(c, q,
               {"fiche", "jaar", "jaarvolgnr", "status", "voorlopig", "v0025_typeenvoi", "bdatum", "bgebruiker", "oms",
                "manmod"},
               {FT::String, FT::Integer, FT::Integer, FT::Integer, FT::String, FT::Integer, FT::DateTime, FT::String,
                FT::String, FT::String});
}

// B_FICHE_Getd(pFiche, pJaar, pJaarVolgnr, pSorted, pSel, out pResult): the fiches of a set
// whose beneficiary matches the LIKE pattern.
void listFiches(Call &c)
{
    if (refuseReadWithoutDossier(c))
        return;
    const SetKey k = setOf(c);
    // The pattern is argument 4. Argument 3, pSorted, is not read: the order is always by fiche
    // number.
    QString pattern = c.inString(4);
    if (pattern.trimmed().isEmpty())
        pattern = QStringLiteral("%");
    QSqlQuery q = ficheRows(dbOf(c), k.dossier, k.fiche, k.jaar, k.jaarvolgnr, pattern);
    answerRows(c, q,
               {"fiche", "jaar", "jaarvolgnr", "fichevolgnr", "fichemodel", "naamgem", "selstatus", "bdatum", "ts", "doc",
                "doc_bjnr", "doc_soortdoc", "doc_dagb", "doc_volgnr"},
               {FT::String, FT::Integer, FT::Integer, FT::Integer, FT::String, FT::String, FT::Integer, FT::Date,
                FT::DateTime, FT::String, FT::Integer, FT::String, FT::String, FT::Integer});
}

// B_FICHE_Getd2(pFiche, pJaar, pJaarVolgnr, pFichevolgnr, pSorted, out pResult): the zones of one fiche.
void listZones(Call &c)
{
    if (refuseReadWithoutDossier(c))
        return;
    const SetKey k = setOf(c);
    // The zones come from the function shared with other files, so the column list below has to
    // follow its SELECT.
    QSqlQuery q = ficheZoneRows(dbOf(c), k.dossier, k.fiche, k.jaar, k.jaarvolgnr, c.inInt(3));
    answerRows(c, q, {"fzone", "oms", "bbasis"}, {FT::String, FT::String, FT::Currency});
}

// Rounds to cents, halves away from zero: 10.126 becomes 1012.6, then 1013, then 10.13.
double round2(double v)
{
    return std::round(v * 100.0) / 100.0;
}

// Replaces the zones of one fiche as a whole: whatever is not in the map is gone afterwards, and
// an empty map clears the fiche. The map's unique keys keep the inserts clear of the primary key.
void storeZones(QSqlDatabase db, const SetKey &k, int nr, const QMap<QString, std::pair<QString, double>> &zones)
{
    runBound(db, QStringLiteral("DELETE FROM fiche_z WHERE %1 AND fichevolgnr = ?").arg(QLatin1String(kSetWhere)),
             k.values() + QVariantList{nr}, "replacing the fiche zones");
    // A null text is turned into an empty one because oms is NOT NULL and its default does not
    // help against a bound NULL. Amounts are rounded here, so what checkOne later compares is
    // already in whole cents.
    for (auto it = zones.cbegin(); it != zones.cend(); ++it)
        runBound(db,
                 QStringLiteral("INSERT INTO fiche_z (dossierid, fiche, jaar, jaarvolgnr, fichevolgnr, fzone, oms, bbasis) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                 k.values() + QVariantList{nr, it.key(), it.value().first.isNull() ? QStringLiteral("") : it.value().first,
                                           round2(it.value().second)},
                 "storing a fiche zone");
}

// One above the highest number, without filling gaps: fiches 1, 2 and 5 give 6, an empty set gives
// 1. The number stays free only while the caller holds the write lock up to its insert.
int nextFreeFiche(QSqlDatabase db, const SetKey &k)
{
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT COALESCE(MAX(fichevolgnr), 0) + 1 FROM fiche_d WHERE %1").arg(QLatin1String(kSetWhere)),
                           k.values(), "numbering a fiche");
    return q.next() ? q.value(0).toInt() : 1;
}

bool ficheExists(QSqlDatabase db, const SetKey &k, int nr)
{
    return runBound(db, QStringLiteral("SELECT 1 FROM fiche_d WHERE %1 AND fichevolgnr = ?").arg(QLatin1String(kSetWhere)),
                    k.values() + QVariantList{nr}, "reading a fiche")
        .next();
}

// Stamps today's date and the current time; the mark and the document link keep their defaults.
// The number must be free, or the primary key refuses the row.
void insertFiche(QSqlDatabase db, const SetKey &k, int nr, const QString &model, const QString &naamgem)
{
    runBound(db,
             QStringLiteral("INSERT INTO fiche_d (dossierid, fiche, jaar, jaarvolgnr, fichevolgnr, fichemodel, naamgem, "
                            "bdatum, ts) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             k.values() + QVariantList{nr, model, naamgem, ksb::rtl::dateToDateTime(QDate::currentDate()),
                                       ksb::rtl::toDateTime(QDateTime::currentDateTime())},
             "storing a fiche");
}

// B_FICHE_InsertUpdate(pMode, pFiche): "I" adds a fiche (-1: the next free number; a taken
// number is refused), "U" replaces one; DPar1 is the fiche's number.
void saveFiche(Call &c)
{
    // f points into the object that record owns, so record has to live as long as f is used.
    auto record = c.inRecord(1);
    const auto *f = dynamic_cast<const TFiche *>(record.get());
    const QString mode = c.inString(0).trimmed();
    // Without a fiche there is no set to look up, so only the level is checked. needsLevel goes
    // first so that a single answer is given, either its refusal or this one.
    if (!f) {
        if (needsLevel(c, LevelUser))
            answerResult(c, failure(QStringLiteral("Geen fiche ontvangen.")));
        return;
    }
    // Fiche, year and set number come from the record, since argument 0 is the mode here. The
    // dossier is still the session's.
    const SetKey k{c.session ? c.session->dossierId : 0, f->Fiche.trimmed(), f->Jaar, f->JaarVolgnr};
    if (!needsOpenSet(c, k))
        return;
    QSqlDatabase db = dbOf(c);
    int nr = f->FicheVolgnr;
    if (mode == QLatin1String("I")) {
        // Only -1 asks for a number; 0 and other negative numbers are refused. Keeping numbers
        // positive also leaves the negative range free for renumber.
        if (nr == -1)
            nr = nextFreeFiche(db, k);
        if (nr <= 0)
            return answerResult(c, failure(QStringLiteral("Ongeldig fichenummer %1.").arg(nr)));
        if (ficheExists(db, k, nr))
            return answerResult(c, failure(QStringLiteral("Fiche %1 bestaat al.").arg(nr)));
        insertFiche(db, k, nr, f->FicheModel.trimmed(), f->NaamGem.trimmed());
    } else if (mode == QLatin1String("U")) {
        // An update needs an existing row, as the UPDATE would otherwise change nothing and still
        // be answered as a success. The mark, bdatum and document link are not touched.
        if (!ficheExists(db, k, nr))
            return answerResult(c, failure(QStringLiteral("Fiche %1 bestaat niet.").arg(nr)));
        runBound(db,
                 QStringLiteral("UPDATE fiche_d SET fichemodel = ?, naamgem = ?, ts = ? WHERE %1 AND fichevolgnr = ?")
                     .arg(QLatin1String(kSetWhere)),
                 QVariantList{f->FicheModel.trimmed(), f->NaamGem.trimmed(),
                              ksb::rtl::toDateTime(QDateTime::currentDateTime())}
                     + k.values() + QVariantList{nr},
                 "changing a fiche");
    } else {
        return answerResult(c, failure(QStringLiteral("Onbekende bewerking.")));
    }
    // An update without zones clears those stored before, because the record replaces the fiche. A
    // new fiche without zones has nothing to store.
    if (mode == QLatin1String("U") || f->FicheData->Count() > 0) {
        // When a zone occurs twice the last one wins and nothing is added up: 2060 with 100 and
        // then with 50 is stored as 50. Items with a blank zone are dropped.
        QMap<QString, std::pair<QString, double>> zones;
        for (int i = 0; i < f->FicheData->Count(); ++i) {
            const TFicheDataItem &item = *(*f->FicheData)[i];
            const QString zone = item.FZone.trimmed();
            if (!zone.isEmpty())
                zones.insert(zone, {item.Oms.isNull() ? QStringLiteral("") : item.Oms, item.BBasis});
        }
        storeZones(db, k, nr, zones);
    }
    auto r = okResult();
    // The caller that sent -1 learns the chosen number from here.
    r->DPar1 = nr;
    answerResult(c, std::move(r));
}

// B_FICHE_Delete(pFiche, pJaar, pJaarVolgnr, pFichevolgnr): one fiche, -1 every fiche,
// -2 the whole set.
void deleteFiches(Call &c)
{
    const SetKey k = setOf(c);
    if (!needsOpenSet(c, k))
        return;
    const int nr = c.inInt(3);
    QSqlDatabase db = dbOf(c);
    // The condition and the values grow together, since each placeholder needs its value. Both -1
    // and -2 leave the condition at the whole set.
    const QString where = QLatin1String(kSetWhere) + (nr >= 0 ? QStringLiteral(" AND fichevolgnr = ?") : QString());
    const QVariantList values = k.values() + (nr >= 0 ? QVariantList{nr} : QVariantList{});
    // Checked before the first delete. A 0 counts as a fiche number, not as "all".
    if (nr >= 0 && !ficheExists(db, k, nr))
        return answerResult(c, failure(QStringLiteral("Fiche %1 bestaat niet.").arg(nr)));
    runBound(db, QStringLiteral("DELETE FROM fiche_z WHERE ") + where, values, "deleting fiche zones");
    runBound(db, QStringLiteral("DELETE FROM fiche_d WHERE ") + where, values, "deleting fiches");
    // Only -2 also removes the header. After -1 an empty set remains, to which fiches can be added
    // again.
    if (nr == -2)
        runBound(db, QStringLiteral("DELETE FROM fiche_h WHERE %1").arg(QLatin1String(kSetWhere)), k.values(),
                 "deleting the fiche set");
    answerResult(c, okResult());
}

// B_FICHE_Renumber(pFiche, pJaar, pJaarvolgnr): the fiches numbered 1, 2, ... in their order.
void renumber(Call &c)
{
    const SetKey k = setOf(c);
    if (!needsOpenSet(c, k))
        return;
    QSqlDatabase db = dbOf(c);
    // The old numbers are read before they are changed, as the second round needs them to find
    // each fiche again.
    QList<int> numbers;
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT fichevolgnr FROM fiche_d WHERE %1 ORDER BY fichevolgnr").arg(QLatin1String(kSetWhere)),
                           k.values(), "reading the fiches");
    while (q.next())
        numbers << q.value(0).toInt();
    // Through negative numbers, so that no two fiches share a number on the way.
    for (const char *table : {"fiche_d", "fiche_z"})
        runBound(db,
                 QStringLiteral("UPDATE %1 SET fichevolgnr = -fichevolgnr - 1 WHERE %2")
                     .arg(QLatin1String(table), QLatin1String(kSetWhere)),
                 k.values(), "renumbering the fiches");
    // Fiches 2, 5 and 9 now stand at -3, -6 and -10. For i = 1 the code looks for -5 - 1 = -6 and
    // writes 2. Both tables go through the same steps, so that zones stay with their fiche.
    for (int i = 0; i < numbers.size(); ++i)
        for (const char *table : {"fiche_d", "fiche_z"})
            runBound(db,
                     QStringLiteral("UPDATE %1 SET fichevolgnr = ? WHERE %2 AND fichevolgnr = ?")
                         .arg(QLatin1String(table), QLatin1String(kSetWhere)),
                     QVariantList{i + 1} + k.values() + QVariantList{-numbers[i] - 1}, "renumbering the fiches");
    answerResult(c, okResult());
}

// B_FICHE_Markeer(pFiche, pJaar, pJaarVolgnr, pFicheVolgnr, pSelStatus): marks one fiche or
// (-1) all; a mark is a choice for copying and printing, allowed at every status.
void mark(Call &c)
{
    // The set's status and existence are not checked: with an unknown set or fiche the UPDATE
    // touches no row and the answer is still a success.
    if (!needsLevel(c, LevelUser))
        return;
    const SetKey k = setOf(c);
    const int nr = c.inInt(3);
    // Any value but 1 clears the mark, so selstatus holds only 0 or 1, which copyFiches tests for.
    // The number is bound twice, for the test on -1 and for the comparison.
    runBound(dbOf(c),
             QStringLiteral("UPDATE fiche_d SET selstatus = ? WHERE %1 AND (? = -1 OR fichevolgnr = ?)").arg(QLatin1String(kSetWhere)),
             QVariantList{c.inInt(4) == 1 ? 1 : 0} + k.values() + QVariantList{nr, nr}, "marking fiches");
    answerResult(c, okResult());
}

// Numbers run per dossier, fiche and year. When the highest set has been deleted, its number is
// given out again.
int nextFreeSet(QSqlDatabase db, int dossier, const QString &fiche, int jaar)
{
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT COALESCE(MAX(jaarvolgnr), 0) + 1 FROM fiche_h WHERE dossierid = ? AND "
                                          "fiche = ? AND jaar = ?"),
                           {dossier, fiche, jaar}, "numbering a fiche set");
    return q.next() ? q.value(0).toInt() : 1;
}

// Adds an empty set with status 0 under the next free number and returns its key. The session is
// used without a test, so callers must have passed needsLevel first. The arguments are stored as
// they come; checking the year and the kind of sending is up to the caller.
SetKey newSet(Call &c, const QString &fiche, int jaar, const QString &oms, const QString &voorlopig, int v0025, int v0026,
              const QString &manmod)
{
    QSqlDatabase db = dbOf(c);
    const SetKey k{c.session->dossierId, fiche, jaar, nextFreeSet(db, c.session->dossierId, fiche, jaar)};
    runBound(db,
             QStringLiteral("INSERT INTO fiche_h (dossierid, fiche, jaar, jaarvolgnr, bdatum, bgebruiker, oms, "
                            "v0025_typeenvoi, v0026, status, voorlopig, manmod) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)"),
             k.values() + QVariantList{ksb::rtl::toDateTime(QDateTime::currentDateTime()), c.session->login, oms, v0025,
                                       v0026, voorlopig, manmod},
             "storing a fiche set");
    return k;
}

bool validYear(int jaar)
{
    return jaar >= 1950 && jaar <= 2099;
}

// B_FICHE_Copy(pFiche, pJaar, pJaarVolgnr, pNaarJaar, p0025, p0026, pSel): the marked
// fiches (pSel 0) or all (1) into a new set of the target year.
void copyFiches(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    const SetKey from = setOf(c);
    QSqlDatabase db = dbOf(c);
    // The source may have any status, as it is only read.
    if (!readSet(db, from).found)
        return answerResult(c, failure(QStringLiteral("%1 bestaat niet.").arg(setName(from))));
    // The target year is checked before newSet, because a refusal after it would leave an empty
    // set behind.
    const int naar = c.inInt(3);
    if (!validYear(naar))
        return answerResult(c, failure(QStringLiteral("Ongeldig jaar %1.").arg(naar)));
    // The copy starts open, not provisional, and marked as made by hand (manmod "J"); its
    // description names the source, for example "(Kopie van Opmaak 2 van 2022)".
    const SetKey to = newSet(c, from.fiche, naar, QStringLiteral("(Kopie van %1)").arg(setName(from)), QStringLiteral("N"),
                             c.inInt(4), c.inInt(5), QStringLiteral("J"));
    // The mark filters the source fiches, while the copies themselves start unmarked because the
    // SELECT puts a literal 0 in selstatus.
    const QString chosen = c.inInt(6) == 1 ? QString() : QStringLiteral(" AND selstatus = 1");
    // The question marks in the SELECT list come before those of the WHERE, so the target is bound
    // first. Copying set 2 of 2022 to set 1 of 2023 binds 2023, 1 and then dossier, fiche, 2022,
    // 2. Fiche numbers are kept, gaps included.
    runBound(db,
             QStringLiteral("INSERT INTO fiche_d (dossierid, fiche, jaar, jaarvolgnr, fichevolgnr, fichemodel, naamgem, "
                            "selstatus, bdatum, ts, doc, doc_bjnr, doc_soortdoc, doc_dagb, doc_volgnr) SELECT dossierid, "
                            "fiche, ?, ?, fichevolgnr, fichemodel, naamgem, 0, bdatum, ts, doc, doc_bjnr, doc_soortdoc, "
                            "doc_dagb, doc_volgnr FROM fiche_d WHERE %1%2")
                 .arg(QLatin1String(kSetWhere), chosen),
             QVariantList{to.jaar, to.jaarvolgnr} + from.values(), "copying fiches");
    // Joining on the fiches of the new set brings along exactly the zones of the fiches copied
    // above, without repeating the filter on marks. This therefore has to run after the fiches are
    // inserted.
    runBound(db,
             QStringLiteral("INSERT INTO fiche_z (dossierid, fiche, jaar, jaarvolgnr, fichevolgnr, fzone, oms, bbasis) "
                            "SELECT z.dossierid, z.fiche, ?, ?, z.fichevolgnr, z.fzone, z.oms, z.bbasis FROM fiche_z z "
                            "JOIN fiche_d d ON d.dossierid = ? AND d.fiche = z.fiche AND d.jaar = ? AND d.jaarvolgnr = ? "
                            "AND d.fichevolgnr = z.fichevolgnr WHERE z.dossierid = ? AND z.fiche = ? AND z.jaar = ? AND "
                            "z.jaarvolgnr = ?"),
             QVariantList{to.jaar, to.jaarvolgnr, to.dossier, to.jaar, to.jaarvolgnr} + from.values(),
             "copying fiche zones");
    auto r = okResult();
    r->DPar1 = to.jaarvolgnr;
    answerResult(c, std::move(r));
}

// The beneficiary summary of the lists: first names and name, address, municipality.
QString summary(const QMap<QString, std::pair<QString, double>> &z)
{
    // A zone that is not in the map reads as an empty text.
    const auto text = [&](const char *zone) { return z.value(QLatin1String(zone)).first.trimmed(); };
    // The trim removes the space left by a missing first name. The demo fiches give "Jan Peeters,
    // Kerkstraat 1, Gent" and "Bakkerij De Korf, Markt 5, Antwerpen".
    QString s = (text("2114") + QLatin1Char(' ') + text("2013")).trimmed();
    if (!text("2015").isEmpty())
        s += QStringLiteral(", ") + text("2015");
    if (!text("2017").isEmpty())
        s += QStringLiteral(", ") + text("2017");
    return s;
}

// One fiche per beneficiary of the year's fiche zones on the document lines: the amounts
// added up per zone, the texts of the last line that has one, and the identity zones from
// the relation.
void composeFromBookkeeping(QSqlDatabase db, const SetKey &k, const QString &model)
{
    // The upper bound is the first day of the next year and is itself excluded, so a date with a
    // time on 31 December still counts.
    const double van = ksb::rtl::dateToDateTime(QDate(k.jaar, 1, 1));
    const double tot = ksb::rtl::dateToDateTime(QDate(k.jaar + 1, 1, 1));
    // A zone line without its own relation takes the one found on the lines of the same document.
    // The LEFT JOIN keeps zone lines whose document has no relation at all; they come out without
    // a number and are skipped below. The sort on relation is needed for the grouping, the sort on
    // date for which text and which document are taken.
    QSqlQuery q = runBound(
        db,
        QStringLiteral(
            "SELECT CASE WHEN d.klnr <> '' THEN d.kl ELSE h.kl END AS rkl, CASE WHEN d.klnr <> '' THEN d.klnr ELSE "
            "h.klnr END AS rklnr, d.fzone, d.bdoc, d.oms, d.bjnr, d.soortdoc, d.dagb, d.volgnr, l.datum FROM doc_d6 d "
            "JOIN doc_lines l ON l.dossierid = d.dossierid AND l.bjnr = d.bjnr AND l.soortdoc = d.soortdoc AND "
            "l.dagb = d.dagb AND l.volgnr = d.volgnr AND l.lynnr = d.lynnr AND l.lynnr2 = d.lynnr2 "
            "LEFT JOIN (SELECT dossierid, bjnr, soortdoc, dagb, volgnr, MAX(kl) AS kl, MAX(klnr) AS klnr FROM doc_lines "
            "WHERE klnr <> '' GROUP BY dossierid, bjnr, soortdoc, dagb, volgnr) h ON h.dossierid = d.dossierid AND "
            "h.bjnr = d.bjnr AND h.soortdoc = d.soortdoc AND h.dagb = d.dagb AND h.volgnr = d.volgnr "
            "WHERE d.dossierid = ? AND l.datum >= ? AND l.datum < ? ORDER BY rkl, rklnr, l.datum, d.fzone"),
        {k.dossier, van, tot}, "reading the fiche zones of the year");
    // The member order matters: the entries are filled by position, with volgnr directly after
    // bjnr.
    struct Beneficiary {
        QString kl, klnr;
        QMap<QString, std::pair<QString, double>> zones;
        int bjnr = -1, volgnr = -1;
        QString soortdoc, dagb;
    };
    QList<Beneficiary> all;
    while (q.next()) {
        const QString kl = q.value(0).toString(), klnr = q.value(1).toString().trimmed();
        // Without a relation there is no beneficiary to make a fiche for, so the amount of such a
        // line is in no fiche.
        if (klnr.isEmpty())
            continue;
        // Only the last entry is compared, which is enough because the rows arrive sorted by
        // relation.
        if (all.isEmpty() || all.last().kl != kl || all.last().klnr != klnr) {
            // Columns 5, 8, 6 and 7 follow the struct, not the SELECT. The link goes to the
            // beneficiary's first row, hence to the earliest document of the year.
            all.append({kl, klnr, {}, q.value(5).toInt(), q.value(8).toInt(), q.value(6).toString(), q.value(7).toString()});
        }
        // A zone not seen before starts as an empty text and 0. Two lines of 100 and 250 on 2061
        // add up to 350.
        auto &zone = all.last().zones[q.value(2).toString().trimmed()];
        zone.second += q.value(3).toDouble();
        if (!q.value(4).toString().trimmed().isEmpty())
            zone.first = q.value(4).toString().trimmed();
    }
    // Numbering from 1 relies on the set being new and empty, as compose hands it over.
    int nr = 0;
    for (Beneficiary &b : all) {
        auto &z = b.zones;
        QSqlQuery r = runBound(db,
                               QStringLiteral("SELECT naam1, voornaam, adres, pc, gem, isoland FROM dosadr WHERE "
                                              "dossierid = ? AND kl = ? AND klnr = ?"),
                               {k.dossier, b.kl, b.klnr}, "reading the beneficiary");
        // When the relation is not found, these zones are not filled in here; checkOne reports an
        // empty name, address or country later.
        if (r.next()) {
            const QString land = r.value(5).toString().trimmed().toUpper();
            // An empty country counts as Belgium. It decides whether the postal code goes to zone
            // 2016 or to 2112, and gives country code 150, the one seeded for Belgium in
            // belcoctry.
            const bool belgian = land.isEmpty() || land == QLatin1String("BE");
            z[QStringLiteral("2013")].first = r.value(0).toString().trimmed();
            z[QStringLiteral("2114")].first = r.value(1).toString().trimmed();
            z[QStringLiteral("2015")].first = r.value(2).toString().trimmed();
            z[belgian ? QStringLiteral("2016") : QStringLiteral("2112")].first = r.value(3).toString().trimmed();
            z[QStringLiteral("2017")].first = r.value(4).toString().trimmed();
            z[QStringLiteral("2018")].first = belgian ? QStringLiteral("150") : land;
            // A relation with a first name gets "1", one without gets "2"; the demo fiches follow
            // the same rule.
            z[QStringLiteral("2030")].first = r.value(1).toString().trimmed().isEmpty() ? QStringLiteral("2")
                                                                                        : QStringLiteral("1");
        }
        z[QStringLiteral("2028")].first = QStringLiteral("0");
        z[QStringLiteral("2029")].first = QStringLiteral("0");
        z[QStringLiteral("2031")].first = QStringLiteral("0");
        // The total is computed here and replaces any amount that the document lines carried on
        // 2064 itself, so that checkOne finds total and parts equal.
        double total = 0;
        for (const char *zone : {"2060", "2061", "2062", "2063"})
            total += z.value(QLatin1String(zone)).second;
        z[QStringLiteral("2064")].second = round2(total);
        // Has to follow the total, because 2064 is one of the zones added up. With 2500 on 2061
        // and 150 on 2063, 2064 becomes 2650 and 2059 becomes 5300.
        double all8 = 0;
        for (const char *zone : kAmountZones)
            all8 += z.value(QLatin1String(zone)).second;
        z[QStringLiteral("2059")].second = round2(all8);
        ++nr;
        insertFiche(db, k, nr, model, summary(z));
        // insertFiche does not take the document link, so it is set on the fresh row. The values
        // of the SET part come before those of the key, as the placeholders do.
        runBound(db,
                 QStringLiteral("UPDATE fiche_d SET doc_bjnr = ?, doc_soortdoc = ?, doc_dagb = ?, doc_volgnr = ?, doc = ? "
                                "WHERE %1 AND fichevolgnr = ?")
                     .arg(QLatin1String(kSetWhere)),
                 QVariantList{b.bjnr, b.soortdoc, b.dagb, b.volgnr, QString::number(b.volgnr)} + k.values()
                     + QVariantList{nr},
                 "linking a fiche to its document");
        storeZones(db, k, nr, z);
    }
}

// Takes parameter row 50 with the highest bjnr, or an empty model when the dossier has none.
QString defaultModel(QSqlDatabase db, int dossier)
{
    QSqlQuery q = runBound(db, QStringLiteral("SELECT par1 FROM bjpm1 WHERE dossierid = ? AND nr = 50 ORDER BY bjnr DESC"),
                           {dossier}, "reading the fiche model");
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

// B_FICHE_Opmaak(pSoort, pFiche, pOms, pVoorlopig, pJaar, p0025, p0026): a new set, from
// the bookkeeping ("KSB") or empty ("MAN"); DPar1 is its number.
void compose(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    // The arguments are in another order than in the other methods: the kind of composition comes
    // first and the year is number 4. All checks are done before newSet, so a refused call leaves
    // no set behind.
    const QString soort = c.inString(0).trimmed(), fiche = c.inString(1).trimmed();
    const int jaar = c.inInt(4), v0025 = c.inInt(5);
    if (soort != QLatin1String("KSB") && soort != QLatin1String("MAN"))
        return answerResult(c, failure(QStringLiteral("Onbekende soort opmaak '%1'.").arg(soort)));
    if (fiche != QLatin1String("28150"))
        return answerResult(c, failure(QStringLiteral("Onbekende soort fiche '%1'.").arg(fiche)));
    if (!validYear(jaar))
        return answerResult(c, failure(QStringLiteral("Ongeldig jaar %1.").arg(jaar)));
    if (v0025 != 0 && v0025 != 1)
        return answerResult(c, failure(QStringLiteral("Onbekende soort verzending.")));
    // Kind 1 refers to an earlier sending, whose number must be above 0; setXml writes that
    // reference for kind 1 only.
    if (v0025 == 1 && c.inInt(6) <= 0)
        return answerResult(c, failure(QStringLiteral("Geef de oorspronkelijke verzending op.")));
    // Everything except "J" counts as not provisional. A provisional set can be edited and
    // checked, but needsFinishedSet refuses to upload or export it.
    const QString voorlopig = c.inString(3).trimmed() == QLatin1String("J") ? QStringLiteral("J") : QStringLiteral("N");
    const SetKey k = newSet(c, fiche, jaar, c.inString(2).left(60), voorlopig, v0025, c.inInt(6),
                            soort == QLatin1String("MAN") ? QStringLiteral("J") : QStringLiteral("N"));
    // The set's header already exists at this point, since the composed fiches are stored under
    // its key. With "MAN" it stays empty.
    if (soort == QLatin1String("KSB"))
        composeFromBookkeeping(dbOf(c), k, defaultModel(dbOf(c), k.dossier));
    auto r = okResult();
    r->DPar1 = k.jaarvolgnr;
    answerResult(c, std::move(r));
}

// Collects over all fiches of one check. Errors decide the status and the outcome; warnings are
// only counted and reported.
struct Findings {
    int errors = 0, warnings = 0;
    QStringList texts;
};

// Checks the stored zones of one fiche and adds what it finds to f; it writes nothing to the
// database. A zone without a row counts as an empty text and 0.
void checkOne(QSqlDatabase db, const SetKey &k, int nr, Findings &f)
{
    QMap<QString, std::pair<QString, double>> z;
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT fzone, oms, bbasis FROM fiche_z WHERE %1 AND fichevolgnr = ?").arg(QLatin1String(kSetWhere)),
                           k.values() + QVariantList{nr}, "reading the fiche zones");
    while (q.next())
        z.insert(q.value(0).toString().trimmed(), {q.value(1).toString().trimmed(), q.value(2).toDouble()});
    const auto error = [&](const QString &text) {
        ++f.errors;
        f.texts << QStringLiteral("Fiche %1 : %2").arg(nr).arg(text);
    };
    if (z.value(QStringLiteral("2013")).first.isEmpty())
        error(QStringLiteral("de naam van de verkrijger ontbreekt."));
    if (z.value(QStringLiteral("2015")).first.isEmpty())
        error(QStringLiteral("het adres van de verkrijger ontbreekt."));
    if (z.value(QStringLiteral("2018")).first.isEmpty())
        error(QStringLiteral("het land van de verkrijger ontbreekt."));
    double parts = 0, all = 0;
    for (const char *zone : {"2060", "2061", "2062", "2063"})
        parts += z.value(QLatin1String(zone)).second;
    for (const char *zone : kAmountZones)
        all += z.value(QLatin1String(zone)).second;
    // Sums of doubles are rarely exact, so half a cent of difference is tolerated while a whole
    // cent is reported. A fiche without any of these zones compares 0 with 0 and passes.
    if (std::abs(round2(parts) - z.value(QStringLiteral("2064")).second) > 0.005)
        error(QStringLiteral("het totaal (2064) is niet de som van de bedragen."));
    // Only a warning, so a fiche without amounts does not hold up approval; a "1" in zone 2031
    // suppresses it.
    if (all == 0 && z.value(QStringLiteral("2031")).first != QLatin1String("1")) {
        ++f.warnings;
        f.texts << QStringLiteral("Fiche %1 : er zijn geen bedragen ingevuld.").arg(nr);
    }
}

// B_FICHE_Controleer(pFiche, pJaar, pJaarVolgnr, pFichevolgnr): checks one fiche, or
// (-1) the whole set, which then gets status 1 (errors left) or 2 (approved).
void checkFiches(Call &c)
{
    const SetKey k = setOf(c);
    const int nr = c.inInt(3);
    // Checking the whole set stores a status and takes a user's level; checking one fiche only
    // reads, so an open dossier is enough.
    if (nr == -1 ? !needsLevel(c, LevelUser) : !needsDossier(c))
        return;
    QSqlDatabase db = dbOf(c);
    const SetRow s = readSet(db, k);
    if (!s.found)
        return answerResult(c, failure(QStringLiteral("%1 bestaat niet.").arg(setName(k))));
    Findings f;
    if (nr == -1) {
        // The check writes 1 or 2, which would undo the status of a set already uploaded or
        // exported. An approved set can be checked again and may fall back to 1.
        if (s.status >= 3)
            return answerResult(c, failure(QStringLiteral("%1 is al verwerkt: zet ze eerst terug in opmaak.").arg(setName(k))));
        QList<int> numbers;
        QSqlQuery q = runBound(db, QStringLiteral("SELECT fichevolgnr FROM fiche_d WHERE %1 ORDER BY fichevolgnr").arg(QLatin1String(kSetWhere)),
                               k.values(), "reading the fiches");
        while (q.next())
            numbers << q.value(0).toInt();
        // Without this an empty set would have no errors and be approved.
        if (numbers.isEmpty()) {
            ++f.errors;
            f.texts << QStringLiteral("De opmaak bevat geen fiches.");
        }
        for (int n : numbers)
            checkOne(db, k, n, f);
        // Warnings do not count: a set with two warnings and no errors gets status 2.
        runBound(db, QStringLiteral("UPDATE fiche_h SET status = ? WHERE %1").arg(QLatin1String(kSetWhere)),
                 QVariantList{f.errors > 0 ? 1 : 2} + k.values(), "storing the status");
    } else {
        if (!ficheExists(db, k, nr))
            return answerResult(c, failure(QStringLiteral("Fiche %1 bestaat niet.").arg(nr)));
        // The findings for a single fiche are only reported; the set's status stays as it was.
        checkOne(db, k, nr, f);
    }
    // The texts hold warnings as well as errors, so a successful result can still carry text; xErr
    // and xWarn tell the two apart.
    auto r = resultOf(f.errors == 0, f.texts.join(QStringLiteral("\r\n")));
    r->xErr = f.errors;
    r->xWarn = f.warnings;
    answerResult(c, std::move(r));
}

// A set that may leave the office: approved (status 2 or more) and not provisional.
bool needsFinishedSet(Call &c, const SetKey &k, int minimum, int maximum)
{
    // Both bounds are inclusive. Like needsOpenSet it answers the refusal itself, so the caller
    // just returns on false.
    if (!needsLevel(c, LevelUser))
        return false;
    const SetRow s = readSet(dbOf(c), k);
    // The first reason that applies is kept, and an empty text means the set passes. The test on
    // found comes first because the other two read fields that mean nothing without a row.
    QString refusal;
    if (!s.found)
        refusal = QStringLiteral("%1 bestaat niet.").arg(setName(k));
    else if (s.voorlopig == QLatin1String("J"))
        refusal = QStringLiteral("Een voorlopige aangifte kan niet verwerkt worden.");
    else if (s.status < minimum || s.status > maximum)
        refusal = QStringLiteral("%1 is niet gecontroleerd en goedgekeurd.").arg(setName(k));
    if (refusal.isEmpty())
        return true;
    answerResult(c, failure(refusal));
    return false;
}

// Stores the status without any check; callers verify the set and the value beforehand. An unknown
// set would pass silently.
void setStatus(Call &c, const SetKey &k, int status)
{
    runBound(dbOf(c), QStringLiteral("UPDATE fiche_h SET status = ? WHERE %1").arg(QLatin1String(kSetWhere)),
             QVariantList{status} + k.values(), "storing the status");
}

// B_FICHE_Upload(pFiche, pJaar, pJaarvolgnr): an approved set goes to the accountant.
void upload(Call &c)
{
    const SetKey k = setOf(c);
    // Only status 2 passes, so a set already at 3 or 4 is not uploaded twice.
    if (!needsFinishedSet(c, k, 2, 2))
        return;
    setStatus(c, k, 3);
    answerResult(c, okResult());
}

// Builds the XML from the stored header, fiches and zones, without touching the status; checking
// whether the set may leave is done by the caller.
QString setXml(QSqlDatabase db, const SetKey &k)
{
    // The declaration by hand: a writer on a text names no encoding (it starts the next
    // line itself).
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    // The writer keeps a pointer to text and appends behind the declaration, so text has to
    // outlive it.
    QXmlStreamWriter w(&text);
    w.setAutoFormatting(true);
    w.writeStartElement(QStringLiteral("Verzending"));
    QSqlQuery h = runBound(db, QStringLiteral("SELECT v0025_typeenvoi, v0026 FROM fiche_h WHERE %1").arg(QLatin1String(kSetWhere)),
                           k.values(), "reading the fiche set");
    if (h.next()) {
        w.writeTextElement(QStringLiteral("v0002_inkomstenjaar"), QString::number(k.jaar));
        w.writeTextElement(QStringLiteral("v0025_typeenvoi"), h.value(0).toString());
        // The reference belongs to kind 1 only, the case in which compose demands it.
        if (h.value(0).toInt() == 1)
            w.writeTextElement(QStringLiteral("v0026_referentie"), h.value(1).toString());
    }
    QSqlQuery d = runBound(db, QStringLiteral("SELECT fichevolgnr FROM fiche_d WHERE %1 ORDER BY fichevolgnr").arg(QLatin1String(kSetWhere)),
                           k.values(), "reading the fiches");
    while (d.next()) {
        const int nr = d.value(0).toInt();
        w.writeStartElement(QStringLiteral("Fiche28150"));
        w.writeTextElement(QStringLiteral("f2009_volgnummer"), QString::number(nr));
        QSqlQuery z = runBound(db,
                               QStringLiteral("SELECT fzone, oms, bbasis FROM fiche_z WHERE %1 AND fichevolgnr = ? ORDER BY fzone")
                                   .arg(QLatin1String(kSetWhere)),
                               k.values() + QVariantList{nr}, "reading the fiche zones");
        while (z.next()) {
            // Zone 2059 is named separately because it is a sum over kAmountZones and not a member
            // of it.
            const QString zone = z.value(0).toString().trimmed();
            const bool amount = zone == QLatin1String("2059")
                                || std::find_if(std::begin(kAmountZones), std::end(kAmountZones),
                                                [&](const char *a) { return zone == QLatin1String(a); })
                                       != std::end(kAmountZones);
            // Amounts go out in whole cents: 2500 becomes "250000". Rounding is needed because
            // 0.29 * 100 is slightly below 29 in a double and would be cut to 28.
            const QString value = amount ? QString::number(qRound64(z.value(2).toDouble() * 100))
                                         : z.value(1).toString().trimmed();
            // Empty texts are left out, whereas an amount of 0 is written as "0". The "f" in front
            // makes a valid element name, which may not begin with a digit.
            if (!value.isEmpty())
                w.writeTextElement(QStringLiteral("f") + zone, value);
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    return text;
}

// B_FICHE_ExportToXML(pFiche, pJaar, pJaarVolgnr): the approved set as XML (UTF-8) in
// ExtMss; the set gets status 4.
void exportXml(Call &c)
{
    const SetKey k = setOf(c);
    // An uploaded or already exported set may be exported again, so the range runs from 2 to 4.
    if (!needsFinishedSet(c, k, 2, 4))
        return;
    const QString xml = setXml(dbOf(c), k);
    // Set only after the XML has been built; an uploaded set at 3 moves on to 4 as well.
    setStatus(c, k, 4);
    auto r = okResult();
    r->ExtMss = xml;
    answerResult(c, std::move(r));
}

// B_FICHE_ChangeStatus(pFiche, pJaar, pJaarvolgnr, pStatus).
void changeStatus(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    // This is the way back for a set that needsOpenSet refuses: status 0 or 1 opens it for changes
    // again.
    const SetKey k = setOf(c);
    const int status = c.inInt(3);
    if (!readSet(dbOf(c), k).found)
        return answerResult(c, failure(QStringLiteral("%1 bestaat niet.").arg(setName(k))));
    if (status < 0 || status > 4)
        return answerResult(c, failure(QStringLiteral("Ongeldige status %1.").arg(status)));
    setStatus(c, k, status);
    answerResult(c, okResult());
}

void seedCountries(QSqlDatabase db)
{
    // Seeds only an empty table, so existing rows are kept. Unlike the demo fiches, the countries
    // are filled in without demo data too.
    if (runBound(db, QStringLiteral("SELECT 1 FROM belcoctry"), {}, "reading the countries").next())
        return;
    runBound(db, QStringLiteral("INSERT INTO belcoctry (ctry, oms) VALUES ('103', 'Duitsland'), ('111', 'Frankrijk'), "
                                "('113', 'Luxemburg'), ('129', 'Nederland'), ('150', 'België'), ('136', 'Verenigd Koninkrijk')"),
             {}, "seeding the countries");
}

void seedDemo(QSqlDatabase db)
{
    // Any set in dossier 1, also one made by a user, stops the seed, so a restart adds nothing
    // twice.
    if (runBound(db, QStringLiteral("SELECT 1 FROM fiche_h WHERE dossierid = 1"), {}, "checking the demo fiches").next())
        return;
    // The set is for last year and dated 15 January of this year, so the demo data stays recent
    // whenever the file is made.
    const int jaar = QDate::currentDate().year() - 1;
    const SetKey k{1, QStringLiteral("28150"), jaar, 1};
    // The set is open (status 1) and provisional, so it can be edited at once but not uploaded or
    // exported. The columns left out take their defaults.
    runBound(db,
             QStringLiteral("INSERT INTO fiche_h (dossierid, fiche, jaar, jaarvolgnr, bdatum, bgebruiker, oms, "
                            "v0025_typeenvoi, status, voorlopig) VALUES (1, '28150', ?, 1, ?, 'demo', "
                            "'(vanuit Boekhouding)', 0, 1, 'J')"),
             {jaar, ksb::rtl::toDateTime(QDateTime(QDate(jaar + 1, 1, 15), QTime(10, 30)))}, "seeding the fiche set");
    struct Demo {
        const char *naam, *voornaam, *adres, *pc, *gem, *beroep;
        double erelonen, kosten;
    };
    // The third fiche has neither a first name nor amounts: it shows the "2" in zone 2030 and
    // draws the warning of checkOne.
    const Demo fiches[] = {
        {"Peeters", "Jan", "Kerkstraat 1", "9000", "Gent", "Advocaat", 2500, 150},
        {"Dubois", "Hélène", "Rue Haute 12", "1000", "Brussel", "Architecte", 4200, 0},
        {"Bakkerij De Korf", "", "Markt 5", "2000", "Antwerpen", "", 0, 0},
    };
    int nr = 0;
    for (const Demo &d : fiches) {
        ++nr;
        QMap<QString, std::pair<QString, double>> z;
        z[QStringLiteral("2028")].first = QStringLiteral("0");
        z[QStringLiteral("2029")].first = QStringLiteral("0");
        // Looks at the first character: an empty first name starts with the closing zero and gives
        // "2".
        z[QStringLiteral("2030")].first = *d.voornaam ? QStringLiteral("1") : QStringLiteral("2");
        z[QStringLiteral("2031")].first = QStringLiteral("0");
        // The texts contain letters such as é, stored in more than one byte, so they are read as
        // UTF-8 rather than Latin-1.
        z[QStringLiteral("2013")].first = QString::fromUtf8(d.naam);
        z[QStringLiteral("2114")].first = QString::fromUtf8(d.voornaam);
        z[QStringLiteral("2015")].first = QString::fromUtf8(d.adres);
        z[QStringLiteral("2016")].first = QString::fromUtf8(d.pc);
        z[QStringLiteral("2017")].first = QString::fromUtf8(d.gem);
        z[QStringLiteral("2018")].first = QStringLiteral("150");
        z[QStringLiteral("2107")].first = QString::fromUtf8(d.beroep);
        z[QStringLiteral("2061")].second = d.erelonen;
        z[QStringLiteral("2063")].second = d.kosten;
        // Must equal the sum of 2060 to 2063, or checkOne reports an error: 2500 + 150 gives 2650
        // for the first fiche.
        z[QStringLiteral("2064")].second = d.erelonen + d.kosten;
        z[QStringLiteral("2065")].second = d.erelonen + d.kosten;
        z[QStringLiteral("2059")].second = 2 * (d.erelonen + d.kosten);
        insertFiche(db, k, nr, QStringLiteral("2025"), summary(z));
        storeZones(db, k, nr, z);
    }
}

} // namespace

// The pattern is used as given, so the caller supplies the wildcards: "%Peeters%" finds "Jan
// Peeters, ...", while "Peeters%" does not, because the first name comes first. A blank pattern
// selects every fiche.
QSqlQuery ficheRows(QSqlDatabase db, int dossier, const QString &fiche, int jaar, int jaarvolgnr, const QString &pattern)
{
    const SetKey k{dossier, fiche, jaar, jaarvolgnr};
    return runBound(db,
                    QStringLiteral("SELECT fiche, jaar, jaarvolgnr, fichevolgnr, fichemodel, naamgem, selstatus, "
                                   "bdatum, ts, doc, doc_bjnr, doc_soortdoc, doc_dagb, doc_volgnr FROM fiche_d "
                                   "WHERE %1 AND naamgem LIKE ? ORDER BY fichevolgnr")
                        .arg(QLatin1String(kSetWhere)),
                    k.values() + QVariantList{pattern.trimmed().isEmpty() ? QStringLiteral("%") : pattern},
                    "reading the fiches");
}

// An unknown set or fiche gives a query without rows, not an error. The order by zone is a text
// order, which suits codes of equal length.
QSqlQuery ficheZoneRows(QSqlDatabase db, int dossier, const QString &fiche, int jaar, int jaarvolgnr, int fichevolgnr)
{
    const SetKey k{dossier, fiche, jaar, jaarvolgnr};
    return runBound(db,
                    QStringLiteral("SELECT fzone, oms, bbasis FROM fiche_z WHERE %1 AND fichevolgnr = ? ORDER BY fzone")
                        .arg(QLatin1String(kSetWhere)),
                    k.values() + QVariantList{fichevolgnr}, "reading the fiche zones");
}

// The tables come first, as seeding and reading need them. The demo set with its fiches and zones
// is written in one transaction, so a failure halfway leaves no partial set that would block the
// next seed.
void installFiches(StandinServer &server)
{
    QSqlDatabase db = server.storage().db();
    runSchema(db, kSchema, "creating the fiche tables");
    seedCountries(db);
    if (server.options().demo)
        server.storage().writeTransaction([](QSqlDatabase tx) { seedDemo(tx); });
    // The last entry of each table names its dossier column; belcoctry has none because the
    // countries are shared by all dossiers, so it is empty there.
    registerKnownTables({{QStringLiteral("KSBficheh"), QStringLiteral("fiche_h"),
                          {"dossierid", "fiche", "jaar", "jaarvolgnr", "bdatum", "bgebruiker", "oms", "v0025_typeenvoi",
                           "v0026", "status", "voorlopig", "manmod"},
                          QStringLiteral("dossierid")},
                         {QStringLiteral("BELCOctry"), QStringLiteral("belcoctry"), {"ctry", "oms"}, QString()}});
    server.addHandler(QStringLiteral("B_FICHE_Geth"), listSets);
    server.addHandler(QStringLiteral("B_FICHE_Getd"), listFiches);
    server.addHandler(QStringLiteral("B_FICHE_Getd2"), listZones);
    // This handler is not defined above, unlike the others. Like the list methods it is added
    // without the write lock.
    server.addHandler(QStringLiteral("B_FICHE_Check"), checkUnfinishedOfYear);
    // The handlers from here on write. The lock keeps their checks, their choice of a number and
    // their statements together, so two calls cannot take the same number or change a set between
    // its check and its update.
    server.addHandler(QStringLiteral("B_FICHE_Opmaak"), underWriteLock(compose));
    server.addHandler(QStringLiteral("B_FICHE_InsertUpdate"), underWriteLock(saveFiche));
    server.addHandler(QStringLiteral("B_FICHE_Delete"), underWriteLock(deleteFiches));
    server.addHandler(QStringLiteral("B_FICHE_Renumber"), underWriteLock(renumber));
    server.addHandler(QStringLiteral("B_FICHE_Markeer"), underWriteLock(mark));
    server.addHandler(QStringLiteral("B_FICHE_Copy"), underWriteLock(copyFiches));
    server.addHandler(QStringLiteral("B_FICHE_Controleer"), underWriteLock(checkFiches));
    server.addHandler(QStringLiteral("B_FICHE_Upload"), underWriteLock(upload));
    server.addHandler(QStringLiteral("B_FICHE_ExportToXML"), underWriteLock(exportXml));
    server.addHandler(QStringLiteral("B_FICHE_ChangeStatus"), underWriteLock(changeStatus));
}

} // namespace ksb::standin
