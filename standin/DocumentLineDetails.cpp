#include "DocumentLineDetails.h"

#include "Answers.h"
#include "Documents.h"
#include "FinancialDocuments.h"
#include "PeriodicBookings.h"
#include "StandinServer.h"
#include "Storage.h"
#include "TableRead.h"

#include "BASE500Objects.h"
#include "KSB500Objects.h"
#include "MemTable.h"
#include "TFDJSONDataSets.h"

#include <QSqlQuery>

#include <cmath>
#include <optional>

namespace ksb::standin {

namespace {

using ksb::memtable::FieldType;

double round2(double v)
{
    return std::round(v * 100.0) / 100.0;
}

// The document a line detail write is about, once the write may go ahead.
struct Target {
    int dossier = 0;
    DocKey key;
    int status = 0;
    double koers = 1;
};

DocKey keyAt(Call &c, int first)
{
    return {c.inInt(first), c.inString(first + 1).trimmed(), c.inString(first + 2).trimmed(), c.inInt(first + 3)};
}

void refuse(Call &c, const QString &reason)
{
    c.setRecord(c.resultOrdinal(), *failure(reason));
}

// The rule of every line detail write: a user may write in the open dossier, the document
// exists there with one of `kinds`, it is provisional (or definitive where `definitiveToo`)
// and its fiscal year is open. Answers the refusal itself.
std::optional<Target> writableDocument(Call &c, const DocKey &k, bool definitiveToo, const char *kinds = "AV")
{
    if (!needsLevel(c, LevelUser))
        return std::nullopt;
    Target t;
    t.dossier = c.session->dossierId;
    t.key = k;
    QSqlQuery q = runBound(c.server.storage().db(),
                           QStringLiteral("SELECT status, koers FROM doc_headers WHERE %1").arg(QLatin1String(kKeyWhere)),
                           keyValues(t.dossier, k), "reading the document");
    if (!q.next() || k.soortdoc.size() != 1 || !QLatin1String(kinds).contains(k.soortdoc)) {
        refuse(c, QStringLiteral("Document niet gevonden."));
        return std::nullopt;
    }
    t.status = q.value(0).toInt();
    t.koers = q.value(1).toDouble() > 0 ? q.value(1).toDouble() : 1.0;
    if (t.status == 0) {
        refuse(c, QStringLiteral("Bewaar eerst de hoofding van het document."));
        return std::nullopt;
    }
    if (t.status >= 2 && !definitiveToo) {
        refuse(c, QStringLiteral("Een definitief geboekt document kan niet gewijzigd worden."));
        return std::nullopt;
    }
    if (!mayWriteIn(c, k.bjnr, false))
        return std::nullopt;
    return t;
}

struct LineInfo {
    bool found = false;
    QString brs, kl;
    int lynnrD1 = 0;
};

LineInfo journalLine(QSqlDatabase db, const Target &t, int lynnr, int lynnr2)
{
    LineInfo l;
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT brs, kl, lynnr_d1 FROM doc_lines WHERE %1 AND lynnr = ? AND lynnr2 = ?")
                               .arg(QLatin1String(kKeyWhere)),
                           keyValues(t.dossier, t.key) + QVariantList{lynnr, lynnr2}, "reading the journal line");
    if (q.next()) {
        l.found = true;
        l.brs = q.value(0).toString().trimmed();
        l.kl = q.value(1).toString().trimmed();
        l.lynnrD1 = q.value(2).toInt();
    }
    return l;
}

// The journal line of the call's line numbers; refuses when the document has none.
std::optional<LineInfo> existingLine(Call &c, const Target &t, int lynnr, int lynnr2)
{
    LineInfo l = journalLine(c.server.storage().db(), t, lynnr, lynnr2);
    if (l.found)
        return l;
    refuse(c, QStringLiteral("Boekingslijn %1 bestaat niet.").arg(lynnr));
    return std::nullopt;
}

bool gridExists(QSqlDatabase db, const Target &t, int lynnr, int lynnr2, const QString &rooster)
{
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT 1 FROM doc_grids WHERE %1 AND lynnr = ? AND lynnr2 = ? AND rooster = ?")
                               .arg(QLatin1String(kKeyWhere)),
                           keyValues(t.dossier, t.key) + QVariantList{lynnr, lynnr2, rooster}, "reading the VAT grid");
    return q.next();
}

// pMode, the document key, pLynnr, pLynnr2, pRooster, pBedrag, pKoers. The amount in the
// document's currency is converted at the document's own rate.
void gridInsertUpdate(Call &c)
{
    if (isFinancialKind(c.inString(2).trimmed()))
        return statementGridInsertUpdate(c);
    const QString mode = c.inString(0).trimmed().toUpper();
    const auto t = writableDocument(c, keyAt(c, 1), false);
    if (!t)
        return;
    const int lynnr = c.inInt(5), lynnr2 = c.inInt(6);
    const QString rooster = c.inString(7).trimmed();
    const double bedrag = round2(c.inDouble(8));
    if (mode != QLatin1String("I") && mode != QLatin1String("U"))
        return refuse(c, QStringLiteral("Onbekende bewerking %1.").arg(mode));
    if (rooster.isEmpty() || rooster.size() > 5)
        return refuse(c, QStringLiteral("Geef een rooster van hoogstens 5 tekens."));
    if (std::abs(bedrag) < 0.005)
        return refuse(c, QStringLiteral("Geef een bedrag verschillend van 0."));
    if (!existingLine(c, *t, lynnr, lynnr2))
        return;
    QSqlDatabase db = c.server.storage().db();
    const bool exists = gridExists(db, *t, lynnr, lynnr2, rooster);
    if (mode == QLatin1String("I") && exists)
        return refuse(c, QStringLiteral("Rooster %1 bestaat al voor deze boekingslijn.").arg(rooster));
    if (mode == QLatin1String("U") && !exists)
        return refuse(c, QStringLiteral("Rooster %1 bestaat niet voor deze boekingslijn.").arg(rooster));
    const QVariantList amounts{bedrag, round2(bedrag * t->koers)};
    if (mode == QLatin1String("I"))
        runBound(db,
                 QStringLiteral("INSERT INTO doc_grids (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, rooster, "
                                "bdoc, bbasis) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 keyValues(t->dossier, t->key) + QVariantList{lynnr, lynnr2, rooster} + amounts, "adding the VAT grid");
    else
        runBound(db,
                 QStringLiteral("UPDATE doc_grids SET bdoc = ?, bbasis = ? WHERE %1 AND lynnr = ? AND lynnr2 = ? AND "
                                "rooster = ?")
                     .arg(QLatin1String(kKeyWhere)),
                 amounts + keyValues(t->dossier, t->key) + QVariantList{lynnr, lynnr2, rooster},
                 "changing the VAT grid");
    c.setRecord(c.resultOrdinal(), *okResult());
}

// The document key, pLynnr, pLynnr2, pRooster.
void gridDelete(Call &c)
{
    if (isFinancialKind(c.inString(1).trimmed()))
        return statementGridDelete(c);
    const auto t = writableDocument(c, keyAt(c, 0), false);
    if (!t)
        return;
    const int lynnr = c.inInt(4), lynnr2 = c.inInt(5);
    const QString rooster = c.inString(6).trimmed();
    QSqlDatabase db = c.server.storage().db();
    if (!gridExists(db, *t, lynnr, lynnr2, rooster))
        return refuse(c, QStringLiteral("Rooster %1 bestaat niet voor boekingslijn %2.").arg(rooster).arg(lynnr));
    runBound(db,
             QStringLiteral("DELETE FROM doc_grids WHERE %1 AND lynnr = ? AND lynnr2 = ? AND rooster = ?")
                 .arg(QLatin1String(kKeyWhere)),
             keyValues(t->dossier, t->key) + QVariantList{lynnr, lynnr2, rooster}, "deleting the VAT grid");
    c.setRecord(c.resultOrdinal(), *okResult());
}

// The document key, pLynnr, pLynnr2, pHoev, pAantal: the number of one unit of the line's
// account.
void quantityUpdate(Call &c)
{
    const auto t = writableDocument(c, keyAt(c, 0), true, "AVFD");
    if (!t)
        return;
    const int lynnr = c.inInt(4), lynnr2 = c.inInt(5);
    const QString hoev = c.inString(6).trimmed();
    const auto line = existingLine(c, *t, lynnr, lynnr2);
    if (!line)
        return;
    QSqlDatabase db = c.server.storage().db();
    QSqlQuery unit = runBound(db,
                              QStringLiteral("SELECT 1 FROM bjhoev WHERE dossierid = ? AND bjnr = ? AND brs = ? AND "
                                             "hoev = ?"),
                              {t->dossier, t->key.bjnr, line->brs, hoev}, "reading the units of the account");
    if (!unit.next())
        return refuse(c, QStringLiteral("Eenheid %1 bestaat niet voor rekening %2.").arg(hoev, line->brs));
    runBound(db,
             QStringLiteral("INSERT OR REPLACE INTO doc_d5 (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, hoev, "
                            "aantal) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             keyValues(t->dossier, t->key) + QVariantList{lynnr, lynnr2, hoev, round2(c.inDouble(7))},
             "storing the quantity");
    c.setRecord(c.resultOrdinal(), *okResult());
}

// The document key, pLynnr, pLynnr2, pVolgnr2, pICLCode, pICLbedrag: the listing code
// ("L" goods, "S" services) and amount of a sales line.
void listingUpdate(Call &c)
{
    const auto t = writableDocument(c, keyAt(c, 0), true, "V");
    if (!t)
        return;
    const int lynnr = c.inInt(4), lynnr2 = c.inInt(5);
    const QString code = c.inString(7).trimmed().toUpper();
    if (code != QLatin1String("L") && code != QLatin1String("S"))
        return refuse(c, QStringLiteral("IC-Code moet L of S zijn."));
    if (!existingLine(c, *t, lynnr, lynnr2))
        return;
    runBound(c.server.storage().db(),
             QStringLiteral("INSERT OR REPLACE INTO doc_icl (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, "
                            "iclcode, iclbedrag) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             keyValues(t->dossier, t->key) + QVariantList{lynnr, lynnr2, code, round2(c.inDouble(8))},
             "storing the listing code");
    c.setRecord(c.resultOrdinal(), *okResult());
}

// pDOCh: the turnover and VAT of the document for the annual client listing.
void clientListingUpdate(Call &c)
{
    auto record = c.inRecord(0);
    const auto *h = dynamic_cast<const TDOCh *>(record.get());
    if (!h) {
        if (needsLevel(c, LevelUser))
            refuse(c, QStringLiteral("Geen document ontvangen."));
        return;
    }
    const auto t = writableDocument(c, {h->Bjnr, h->SoortDoc.trimmed(), h->Dagb.trimmed(), h->Volgnr}, false);
    if (!t)
        return;
    runBound(c.server.storage().db(),
             QStringLiteral("UPDATE doc_headers SET lomzman = ?, lbtwman = ? WHERE %1").arg(QLatin1String(kKeyWhere)),
             QVariantList{round2(h->LOmzDoc), round2(h->LBtwDoc)} + keyValues(t->dossier, t->key),
             "storing the listing amounts");
    c.setRecord(c.resultOrdinal(), *okResult());
}

// The document key and pWG: the actual-use choice (0 not chosen, 1 100%, 2 0%, 3 a
// variable share) of a purchase of a mixed taxable person.
void actualUseUpdate(Call &c)
{
    const auto t = writableDocument(c, keyAt(c, 0), true, "A");
    if (!t)
        return;
    const int wg = c.inInt(4);
    if (wg < 0 || wg > 3)
        return refuse(c, QStringLiteral("Onbekende keuze voor het werkelijk gebruik."));
    QSqlDatabase db = c.server.storage().db();
    QSqlQuery mixed = runBound(db, QStringLiteral("SELECT getal1 FROM ksbpm1 WHERE dossierid = ? AND nr = 15"),
                               {t->dossier}, "reading the dossier's VAT kind");
    if (!mixed.next() || std::lround(mixed.value(0).toDouble()) != 1)
        return refuse(c, QStringLiteral("Het werkelijk gebruik geldt enkel voor een gemengd belastingplichtige."));
    runBound(db, QStringLiteral("UPDATE doc_headers SET es = ? WHERE %1").arg(QLatin1String(kKeyWhere)),
             QVariantList{wg} + keyValues(t->dossier, t->key), "storing the actual use");
    c.setRecord(c.resultOrdinal(), *okResult());
}

// The document key, pLynnr, pLynnr2, pVolgnr2, pVanBrs, pNaarBrs, pOms, pPerJP: moves one
// journal line to another account. The line's booking line follows, so deriving the
// document again keeps the new account.
void changeAccount(Call &c)
{
    const auto t = writableDocument(c, keyAt(c, 0), true, "AVFD");
    if (!t)
        return;
    const int lynnr = c.inInt(4), lynnr2 = c.inInt(5);
    const QString van = c.inString(7).trimmed(), naar = c.inString(8).trimmed();
    const auto line = existingLine(c, *t, lynnr, lynnr2);
    if (!line)
        return;
    if (line->brs != van)
        return refuse(c, QStringLiteral("De boekingslijn staat niet op rekening %1.").arg(van));
    QSqlDatabase db = c.server.storage().db();
    QSqlQuery acc = runBound(db, QStringLiteral("SELECT oms, islocked FROM bjar WHERE dossierid = ? AND bjnr = ? AND brs = ?"),
                             {t->dossier, t->key.bjnr, naar}, "reading the account");
    if (!acc.next())
        return refuse(c, QStringLiteral("Rekening %1 bestaat niet.").arg(naar));
    if (acc.value(1).toString().trimmed().toUpper() == QLatin1String("J"))
        return refuse(c, QStringLiteral("Rekening %1 is geblokkeerd.").arg(naar));
    const QString oms = acc.value(0).toString();
    // A relation's line keeps the relation's name; an account line takes the account's.
    runBound(db,
             QStringLiteral("UPDATE doc_lines SET brs = ?, oms = CASE WHEN kl <> '' THEN oms ELSE ? END WHERE %1 AND "
                            "lynnr = ? AND lynnr2 = ?")
                 .arg(QLatin1String(kKeyWhere)),
             QVariantList{naar, oms} + keyValues(t->dossier, t->key) + QVariantList{lynnr, lynnr2},
             "changing the account of the line");
    if (line->lynnrD1 > 0)
        runBound(db,
                 QStringLiteral("UPDATE doc_d1 SET brs = ?, oms = ? WHERE %1 AND lynnr = ? AND brs = ?")
                     .arg(QLatin1String(kKeyWhere)),
                 QVariantList{naar, oms} + keyValues(t->dossier, t->key) + QVariantList{line->lynnrD1, van},
                 "changing the account of the booking line");
    if (c.inInt(10) == 1)
        movePlannedBookings(db, t->dossier, t->key, lynnr, lynnr2, naar);
    c.setRecord(c.resultOrdinal(), *okResult());
}

// ---- analytic distribution ----

const char *const kAnalyticSchema[] = {
    // The analytic plans of a dossier and the accounts of each.
    "CREATE TABLE IF NOT EXISTS anlplanh (dossierid INTEGER NOT NULL, plankode TEXT NOT NULL, "
    "oms TEXT NOT NULL DEFAULT '', PRIMARY KEY (dossierid, plankode))",
    "CREATE TABLE IF NOT EXISTS anlplanr (dossierid INTEGER NOT NULL, plankode TEXT NOT NULL, arek TEXT NOT NULL, "
    "oms TEXT NOT NULL DEFAULT '', PRIMARY KEY (dossierid, plankode, arek))",
};

void seedDemoPlans(QSqlDatabase db)
{
    QSqlQuery any = runBound(db, QStringLiteral("SELECT COUNT(*) FROM anlplanh"), {}, "demo plans");
    if (!any.next() || any.value(0).toInt() > 0)
        return;
    for (int dossier : {1, 2}) {
        runBound(db,
                 QStringLiteral("INSERT INTO anlplanh (dossierid, plankode, oms) VALUES (?, 'KOST', 'Kostenplaatsen'), "
                                "(?, 'PROJ', 'Projecten')"),
                 {dossier, dossier}, "demo plans");
        runBound(db,
                 QStringLiteral("INSERT INTO anlplanr (dossierid, plankode, arek, oms) VALUES "
                                "(?, 'KOST', 'ADM', 'Administratie'), (?, 'KOST', 'VERK', 'Verkoop'), "
                                "(?, 'PROJ', 'P001', 'Project Noord'), (?, 'PROJ', 'P002', 'Project Zuid')"),
                 {dossier, dossier, dossier, dossier}, "demo plan accounts");
    }
}

// The document key, pLynnr, pLynnr2: (re)creates the analytic rows of a line, one per
// account of every plan, without amounts.
void analyticInsert(Call &c)
{
    const auto t = writableDocument(c, keyAt(c, 0), true, "AVFD");
    if (!t)
        return;
    const int lynnr = c.inInt(4), lynnr2 = c.inInt(5);
    const auto line = existingLine(c, *t, lynnr, lynnr2);
    if (!line)
        return;
    QSqlDatabase db = c.server.storage().db();
    QSqlQuery anal = runBound(db, QStringLiteral("SELECT anal FROM bjar WHERE dossierid = ? AND bjnr = ? AND brs = ?"),
                              {t->dossier, t->key.bjnr, line->brs}, "reading the account");
    if (!anal.next() || anal.value(0).toString().trimmed().toUpper() != QLatin1String("J"))
        return refuse(c, QStringLiteral("Rekening %1 wordt niet analytisch verdeeld.").arg(line->brs));
    const QVariantList where = keyValues(t->dossier, t->key) + QVariantList{lynnr, lynnr2};
    runBound(db, QStringLiteral("DELETE FROM doc_anl WHERE %1 AND lynnr = ? AND lynnr2 = ?").arg(QLatin1String(kKeyWhere)),
             where, "replacing the analytic rows");
    runBound(db,
             QStringLiteral("INSERT INTO doc_anl (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, volgnr2, brs, "
                            "plankode, arek, oms) SELECT ?, ?, ?, ?, ?, ?, ?, ROW_NUMBER() OVER (ORDER BY plankode, arek), "
                            "?, plankode, arek, oms FROM anlplanr WHERE dossierid = ?"),
             where + QVariantList{line->brs, t->dossier}, "making the analytic rows");
    c.setRecord(c.resultOrdinal(), *okResult());
}

// The document key, pLynnr, pLynnr2, pVolgnr2, pDB, pCr, pAantal, pComm: the amounts of
// one analytic row.
void analyticUpdate(Call &c)
{
    const auto t = writableDocument(c, keyAt(c, 0), true, "AVFD");
    if (!t)
        return;
    const QVariantList row = keyValues(t->dossier, t->key) + QVariantList{c.inInt(4), c.inInt(5), c.inInt(6)};
    const QString where = QLatin1String(kKeyWhere) + QStringLiteral(" AND lynnr = ? AND lynnr2 = ? AND volgnr2 = ?");
    QSqlDatabase db = c.server.storage().db();
    QSqlQuery q = runBound(db, QStringLiteral("SELECT 1 FROM doc_anl WHERE %1").arg(where), row, "reading the analytic row");
    if (!q.next())
        return refuse(c, QStringLiteral("Analytische lijn bestaat niet."));
    const QString comm = c.inString(10);
    runBound(db, QStringLiteral("UPDATE doc_anl SET db = ?, cr = ?, aantal = ?, comm = ? WHERE %1").arg(where),
             QVariantList{round2(c.inDouble(7)), round2(c.inDouble(8)), c.inDouble(9),
                          comm.isNull() ? QStringLiteral("") : comm}
                 + row,
             "storing the analytic row");
    c.setRecord(c.resultOrdinal(), *okResult());
}

// pBjnr, pSoortDoc, pDagb, pPLanKode, pArek, pVolgnr: removes a plan (one of its accounts
// when pArek is given) from every line of the document.
void analyticDelete(Call &c)
{
    const DocKey k{c.inInt(0), c.inString(1).trimmed(), c.inString(2).trimmed(), c.inInt(5)};
    const auto t = writableDocument(c, k, true, "AVFD");
    if (!t)
        return;
    const QString plan = c.inString(3).trimmed(), arek = c.inString(4).trimmed();
    QString sql = QStringLiteral("DELETE FROM doc_anl WHERE %1 AND plankode = ?").arg(QLatin1String(kKeyWhere));
    QVariantList values = keyValues(t->dossier, t->key) + QVariantList{plan};
    if (!arek.isEmpty()) {
        sql += QStringLiteral(" AND arek = ?");
        values << arek;
    }
    runBound(c.server.storage().db(), sql, values, "deleting the analytic plan");
    c.setRecord(c.resultOrdinal(), *okResult());
}

// The fiche zones of one journal line; a purchase or sales line without any answers the
// document's relation as beneficiary (one row without a zone), since the frame cannot
// choose one there.
std::unique_ptr<ksb::memtable::TFDMemTable> ficheRows(QSqlDatabase db, int dossier, const DocKey &k, int lynnr, int lynnr2)
{
    const QVariantList line = keyValues(dossier, k) + QVariantList{lynnr, lynnr2};
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT kl, klnr, fzone, bdoc, oms FROM doc_d6 WHERE %1 AND lynnr = ? AND "
                                          "lynnr2 = ? ORDER BY fzone")
                               .arg(QLatin1String(kKeyWhere)),
                           line, "reading the fiche");
    const OutColumn cols[] = {{"kl", FieldType::String, 1},
                              {"klnr", FieldType::String, 10},
                              {"fzone", FieldType::String, 4},
                              {"bdoc", FieldType::Currency, 0},
                              {"oms", FieldType::String, 255}};
    auto rows = tableFrom(q, cols, 5);
    if (rows->RecordCount() == 0 && (k.soortdoc == QLatin1String("A") || k.soortdoc == QLatin1String("V"))) {
        QSqlQuery h = runBound(db,
                               QStringLiteral("SELECT CASE WHEN soortdoc = 'A' THEN 'L' ELSE 'K' END AS kl, klnr FROM "
                                              "doc_headers WHERE %1")
                                   .arg(QLatin1String(kKeyWhere)),
                               keyValues(dossier, k), "reading the document's relation");
        rows = tableFrom(h, cols, 5);
    }
    return rows;
}

// pDOCD6: replaces the fiche 281.50 zones of one journal line.
void ficheUpdate(Call &c)
{
    auto record = c.inRecord(0);
    const auto *d6 = dynamic_cast<const TDOCD6 *>(record.get());
    if (!d6) {
        if (needsLevel(c, LevelUser))
            refuse(c, QStringLiteral("Geen fichegegevens ontvangen."));
        return;
    }
    const auto t = writableDocument(c, {d6->Bjnr, d6->SoortDoc.trimmed(), d6->Dagb.trimmed(), d6->Volgnr}, true, "AVFD");
    if (!t || !existingLine(c, *t, d6->Lynnr, d6->Lynnr2))
        return;
    QSqlDatabase db = c.server.storage().db();
    const QVariantList line = keyValues(t->dossier, t->key) + QVariantList{d6->Lynnr, d6->Lynnr2};
    runBound(db, QStringLiteral("DELETE FROM doc_d6 WHERE %1 AND lynnr = ? AND lynnr2 = ?").arg(QLatin1String(kKeyWhere)),
             line, "replacing the fiche");
    for (int i = 0; i < d6->ItemList->Count(); ++i) {
        const TDOCD6Item &item = *(*d6->ItemList)[i];
        runBound(db,
                 QStringLiteral("INSERT OR REPLACE INTO doc_d6 (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, "
                                "fzone, kl, klnr, bdoc, oms) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 line + QVariantList{item.FZone.trimmed(), item.KL.trimmed(), item.KLNR.trimmed(), round2(item.BDoc),
                                     item.Oms.isNull() ? QStringLiteral("") : item.Oms},
                 "storing a fiche zone");
    }
    c.setRecord(c.resultOrdinal(), *okResult());
}

} // namespace

void addLineDetailParts(QSqlDatabase db, int dossier, const TDOCInfo &info, ksb::datasnap::TFDJSONDataSets &sets)
{
    const DocKey k{info.Bjnr, info.SoortDoc.trimmed(), info.Dagb.trimmed(), info.Volgnr};
    if (info.D6)
        sets.Add(QStringLiteral("KSBDOCD6"), ficheRows(db, dossier, k, info.D2lynnr, std::max(info.D2lynnr2, 0)));
    if (!info.D5)
        return;
    // Every unit of the line's account, with the number stored for the line (0 without).
    QSqlQuery q = runBound(
        db,
        QStringLiteral("SELECT u.hoev, COALESCE(d.aantal, 0) AS aantal FROM doc_lines l JOIN bjhoev u ON "
                       "u.dossierid = l.dossierid AND u.bjnr = l.bjnr AND u.brs = l.brs LEFT JOIN doc_d5 d ON "
                       "d.dossierid = l.dossierid AND d.bjnr = l.bjnr AND d.soortdoc = l.soortdoc AND d.dagb = l.dagb "
                       "AND d.volgnr = l.volgnr AND d.lynnr = l.lynnr AND d.lynnr2 = l.lynnr2 AND d.hoev = u.hoev "
                       "WHERE l.dossierid = ? AND l.bjnr = ? AND l.soortdoc = ? AND l.dagb = ? AND l.volgnr = ? AND "
                       "l.lynnr = ? AND l.lynnr2 = ? ORDER BY u.hoev"),
        keyValues(dossier, k) + QVariantList{info.D2lynnr, std::max(info.D2lynnr2, 0)}, "reading the quantities");
    sets.Add(QStringLiteral("KSBDOCD5"), tableFrom(q, {{"hoev", FieldType::String, 10}, {"aantal", FieldType::Float, 0}}));
}

void installDocumentLineDetails(StandinServer &server)
{
    QSqlDatabase db = server.storage().db();
    runSchema(db, kAnalyticSchema, "creating the analytic plan tables");
    if (server.options().demo)
        server.storage().writeTransaction([](QSqlDatabase tx) { seedDemoPlans(tx); });
    registerKnownTables({{QStringLiteral("ANLplanh"), QStringLiteral("anlplanh"), {"dossierid", "plankode", "oms"},
                          QStringLiteral("dossierid")},
                         {QStringLiteral("ANLplanr"), QStringLiteral("anlplanr"),
                          {"dossierid", "plankode", "arek", "oms"}, QStringLiteral("dossierid")},
                         {QStringLiteral("KSBDOCd2"), QStringLiteral("doc_d2_all"),
                          {"dossierid", "bjnr", "soortdoc", "dagb", "volgnr", "lynnr", "lynnr2", "volgnr2", "soortlyn",
                           "brs", "plankode", "arek"},
                          QStringLiteral("dossierid")}});
    server.addHandler(QStringLiteral("B_DOC_D2_ANL_Insert"), underWriteLock(analyticInsert));
    server.addHandler(QStringLiteral("B_DOC_D2_ANL_Update"), underWriteLock(analyticUpdate));
    server.addHandler(QStringLiteral("B_DOC_D2_ANL_Delete"), underWriteLock(analyticDelete));
    server.addHandler(QStringLiteral("B_DOC_D3_InsertUpdate"), underWriteLock(gridInsertUpdate));
    server.addHandler(QStringLiteral("B_DOC_D3_Delete"), underWriteLock(gridDelete));
    server.addHandler(QStringLiteral("B_DOC_D5_Update"), underWriteLock(quantityUpdate));
    server.addHandler(QStringLiteral("B_DOC_D6_Update"), underWriteLock(ficheUpdate));
    server.addHandler(QStringLiteral("B_DOC_V_ICL_Update"), underWriteLock(listingUpdate));
    server.addHandler(QStringLiteral("B_DOC_AV_UpdateBTWL"), underWriteLock(clientListingUpdate));
    server.addHandler(QStringLiteral("B_DOC_A_UpdateWG"), underWriteLock(actualUseUpdate));
    server.addHandler(QStringLiteral("B_DOC_D2_ChangeBrs"), underWriteLock(changeAccount));
}

} // namespace ksb::standin
