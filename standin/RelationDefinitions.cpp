#include "RelationDefinitions.h"
#include "Answers.h"

#include "StandinServer.h"
#include "TableRead.h"

#include "ExtendedSelection.h"
#include "MemTable.h"

#include <QSqlQuery>

#include <cmath>

namespace ksb::standin {

namespace {

using ksb::memtable::FieldType;
using ksb::objects::SelectionTerm;

const char *const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS dosald (dossierid INTEGER NOT NULL, le TEXT NOT NULL, volgnr INTEGER NOT NULL, "
    "lynnr INTEGER NOT NULL, xpos REAL NOT NULL DEFAULT 0, ypos REAL NOT NULL DEFAULT 0, "
    "var TEXT NOT NULL DEFAULT '', titel TEXT NOT NULL DEFAULT '', PRIMARY KEY (dossierid, le, volgnr, lynnr))",
    "CREATE TABLE IF NOT EXISTS dossql (dossierid INTEGER NOT NULL, volgnr INTEGER NOT NULL, oms TEXT NOT NULL "
    "DEFAULT '', selectie TEXT NOT NULL DEFAULT '', PRIMARY KEY (dossierid, volgnr))",
    // The parsed condition of a stored selection, one term per row in text order: "(",
    // ")", "AND", "OR" or "CMP" with its column, operator and value.
    "CREATE TABLE IF NOT EXISTS dossqlterm (dossierid INTEGER NOT NULL, volgnr INTEGER NOT NULL, pos INTEGER NOT NULL, "
    "kind TEXT NOT NULL, kolom TEXT NOT NULL DEFAULT '', op TEXT NOT NULL DEFAULT '', waarde TEXT NOT NULL DEFAULT '', "
    "PRIMARY KEY (dossierid, volgnr, pos))",
    // The representative of a customer and the buyer of a supplier, as the selections
    // name them.
    "CREATE TABLE IF NOT EXISTS dosadrcomkl (dossierid INTEGER NOT NULL, klnr TEXT NOT NULL, "
    "verteg TEXT NOT NULL DEFAULT '', PRIMARY KEY (dossierid, klnr))",
    "CREATE TABLE IF NOT EXISTS dosadrcomlv (dossierid INTEGER NOT NULL, klnr TEXT NOT NULL, "
    "verteg TEXT NOT NULL DEFAULT '', PRIMARY KEY (dossierid, klnr))",
};

double round2(double v)
{
    return std::round(v * 100.0) / 100.0;
}

QString jn(const QString &s)
{
    return s.trimmed().toUpper() == QLatin1String("J") ? QStringLiteral("J") : QStringLiteral("N");
}

bool exists(QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q = runBound(db, sql, values, "checking a definition");
    return q.next();
}

int nextNumber(QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q = runBound(db, sql, values, "numbering a definition");
    return q.next() ? q.value(0).toInt() + 1 : 1;
}

// ---- booking proposals per relation ----

// The open fiscal year of a proposal write, 0 when the call was answered.
int proposalYear(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return 0;
    if (c.session->fiscalYear <= 0) {
        answerResult(c, failure(QStringLiteral("Er is geen boekjaar geopend.")));
        return 0;
    }
    return c.session->fiscalYear;
}

// The open fiscal year of a proposal read, 0 (and the read answered empty) without one.
int readYear(Call &c)
{
    if (refuseReadWithoutDossier(c))
        return 0;
    if (c.session->fiscalYear <= 0) {
        refuseRead(c, QStringLiteral("Er is geen boekjaar geopend."));
        return 0;
    }
    return c.session->fiscalYear;
}

struct ProposalKey {
    QString kl, klnr, fc;
    int volgnr = 0;
    QVariantList values(int dossier, int bjnr) const { return {dossier, bjnr, kl, klnr, fc, volgnr}; }
};

ProposalKey proposalKey(Call &c)
{
    return {c.inString(1).trimmed().toUpper(), c.inString(2).trimmed(), c.inString(3).trimmed().toUpper(), c.inInt(4)};
}

ProposalKey lineKey(Call &c)
{
    return {c.inString(0).trimmed().toUpper(), c.inString(1).trimmed(), c.inString(2).trimmed().toUpper(), c.inInt(3)};
}

QString documentKind(const QString &kl)
{
    return kl == QLatin1String("K") ? QStringLiteral("V") : kl == QLatin1String("L") ? QStringLiteral("A") : kl;
}

// Why proposals cannot belong to this owner: a relation of the dossier or a standard
// proposal of the year; empty when they can.
QString ownerRefusal(QSqlDatabase db, int dossier, int bjnr, const ProposalKey &k)
{
    if (k.fc != QLatin1String("F") && k.fc != QLatin1String("C"))
        return QStringLiteral("Ongeldige soort \"%1\" (F of C).").arg(k.fc);
    if (k.kl == QLatin1String("K") || k.kl == QLatin1String("L")) {
        if (!exists(db, QStringLiteral("SELECT 1 FROM dosadr WHERE dossierid = ? AND kl = ? AND klnr = ?"),
                    {dossier, k.kl, k.klnr}))
            return QStringLiteral("Klant/leverancier %1 bestaat niet.").arg(k.klnr);
        return QString();
    }
    if (k.kl == QLatin1String("A") || k.kl == QLatin1String("V")) {
        if (!exists(db,
                    QStringLiteral("SELECT 1 FROM bjbvrst WHERE dossierid = ? AND bjnr = ? AND soortdoc = ? AND fc = ? "
                                   "AND trim(bvrst) = ?"),
                    {dossier, bjnr, k.kl, k.fc, k.klnr}))
            return QStringLiteral("Boekingsvoorstel %1 bestaat niet.").arg(k.klnr);
        return QString();
    }
    return QStringLiteral("Ongeldige soort relatie \"%1\".").arg(k.kl);
}

const char kHeadWhere[] = "dossierid = ? AND bjnr = ? AND kl = ? AND klnr = ? AND fc = ? AND volgnr = ?";

// B_PAR_BvrstKLh_Get(pKL, pKLNR, pFC, out pResult): "BVRSTKLH" by number.
void getHeads(Call &c)
{
    const int bjnr = readYear(c);
    if (bjnr <= 0)
        return;
    QSqlQuery q = runBound(c.server.storage().db(),
                           QStringLiteral("SELECT kl, klnr, fc, volgnr, oms, samen, editd1 FROM bjbvrstklh WHERE "
                                          "dossierid = ? AND bjnr = ? AND kl = ? AND klnr = ? AND fc = ? ORDER BY volgnr"),
                           {c.session->dossierId, bjnr, c.inString(0).trimmed().toUpper(), c.inString(1).trimmed(),
                            c.inString(2).trimmed().toUpper()},
                           "reading the proposals");
    answerDataSet(c, QStringLiteral("BVRSTKLH"),
                  tableFromQuery(q, {"kl", "klnr", "fc", "volgnr", "oms", "samen", "editd1"},
                                 {FieldType::String, FieldType::String, FieldType::String, FieldType::Integer}));
}

// B_PAR_BvrstKLh_InsertUpdateDelete(pMode, pKL, pKLNR, pFC, pVolgnr, pOms, pSamen,
// pEditD1, pRef, pComm): "I" numbers a proposal sent with -1 (or 0); DPar1 the number.
void changeHead(Call &c)
{
    const int bjnr = proposalYear(c);
    if (bjnr <= 0)
        return;
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId;
    const QString mode = c.inString(0).trimmed().toUpper();
    ProposalKey k = proposalKey(c);
    if (mode != QLatin1String("I") && mode != QLatin1String("U") && mode != QLatin1String("D"))
        return answerResult(c, failure(QStringLiteral("Ongeldige actie \"%1\".").arg(mode)));
    if (const QString why = ownerRefusal(db, dossier, bjnr, k); !why.isEmpty())
        return answerResult(c, failure(why));
    const bool found =
        k.volgnr > 0
        && exists(db, QStringLiteral("SELECT 1 FROM bjbvrstklh WHERE %1").arg(QLatin1String(kHeadWhere)), k.values(dossier, bjnr));
    if (mode == QLatin1String("I") && k.volgnr <= 0)
        k.volgnr = nextNumber(db,
                              QStringLiteral("SELECT MAX(volgnr) FROM bjbvrstklh WHERE dossierid = ? AND bjnr = ? AND "
                                             "kl = ? AND klnr = ? AND fc = ?"),
                              {dossier, bjnr, k.kl, k.klnr, k.fc});
    else if (mode == QLatin1String("I") && found)
        return answerResult(c, failure(QStringLiteral("Boekingsvoorstel %1 bestaat al.").arg(k.volgnr)));
    else if (mode != QLatin1String("I") && !found)
        return answerResult(c, failure(QStringLiteral("Boekingsvoorstel %1 bestaat niet.").arg(k.volgnr)));
    const QString where = QLatin1String(kHeadWhere);
    if (mode == QLatin1String("D")) {
        runBound(db, QStringLiteral("DELETE FROM bjbvrstkld WHERE %1").arg(where), k.values(dossier, bjnr),
                 "deleting the proposal's lines");
        runBound(db, QStringLiteral("DELETE FROM bjbvrstklh WHERE %1").arg(where), k.values(dossier, bjnr),
                 "deleting the proposal");
    } else if (mode == QLatin1String("U")) {
        runBound(db, QStringLiteral("UPDATE bjbvrstklh SET oms = ?, samen = ?, editd1 = ? WHERE %1").arg(where),
                 QVariantList{notNull(c.inString(5).trimmed().left(40)), jn(c.inString(6)), jn(c.inString(7))}
                     + k.values(dossier, bjnr),
                 "changing the proposal");
    } else {
        runBound(db,
                 QStringLiteral("INSERT INTO bjbvrstklh (dossierid, bjnr, kl, klnr, fc, volgnr, oms, samen, editd1) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 k.values(dossier, bjnr) + QVariantList{notNull(c.inString(5).trimmed().left(40)), jn(c.inString(6)),
                                                        jn(c.inString(7))},
                 "adding the proposal");
    }
    auto r = okResult();
    r->DPar1 = k.volgnr;
    r->xRowsAffected = 1;
    answerResult(c, std::move(r));
}

// B_PAR_BvrstKLd_Get(pKL, pKLNR, pFC, pVolgnr, out pResult): "BVRSTKLD" by line number.
void getLines(Call &c)
{
    const int bjnr = readYear(c);
    if (bjnr <= 0)
        return;
    const ProposalKey k = lineKey(c);
    QSqlQuery q = runBound(c.server.storage().db(),
                           QStringLiteral("SELECT kl, klnr, fc, volgnr, lynnr, bvrst, brs, bedrag, aftrekp, soort, btwt "
                                          "FROM bjbvrstkld WHERE %1 ORDER BY lynnr")
                               .arg(QLatin1String(kHeadWhere)),
                           k.values(c.session->dossierId, bjnr), "reading the proposal's lines");
    answerDataSet(c, QStringLiteral("BVRSTKLD"),
                  tableFromQuery(q, {"kl", "klnr", "fc", "volgnr", "lynnr", "bvrst", "brs", "bedrag", "aftrekp", "soort",
                                     "btwt"},
                                 {FieldType::String, FieldType::String, FieldType::String, FieldType::Integer,
                                  FieldType::Integer, FieldType::String, FieldType::String, FieldType::Currency,
                                  FieldType::Float, FieldType::Integer, FieldType::Integer}));
}

// Why a line's values cannot be kept; empty when they can.
QString lineRefusal(QSqlDatabase db, int dossier, int bjnr, const ProposalKey &k, int lynnr, const QString &bvrst,
                    const QString &brs, int soort, int btwt)
{
    if (lynnr <= 0)
        return QStringLiteral("Geef een lijnnummer groter dan 0.");
    if (brs != QLatin1String("*1*")
        && (brs.isEmpty()
            || !exists(db, QStringLiteral("SELECT 1 FROM bjar WHERE dossierid = ? AND bjnr = ? AND trim(brs) = ?"),
                       {dossier, bjnr, brs})))
        return QStringLiteral("Grootboekrekening \"%1\" bestaat niet.").arg(brs);
    if (!bvrst.isEmpty()
        && !exists(db,
                   QStringLiteral("SELECT 1 FROM bjbvrst WHERE dossierid = ? AND bjnr = ? AND soortdoc = ? AND fc = ? "
                                  "AND trim(bvrst) = ? AND isactief = 'J'"),
                   {dossier, bjnr, documentKind(k.kl), k.fc, bvrst}))
        return QStringLiteral("Algemeen boekingsvoorstel \"%1\" bestaat niet of is niet actief.").arg(bvrst);
    if (soort < 0 || soort > 4)
        return QStringLiteral("Ongeldige soort lijn %1.").arg(soort);
    if (btwt != 0
        && !exists(db, QStringLiteral("SELECT 1 FROM bjbtwt WHERE dossierid = ? AND bjnr = ? AND nr = ?"),
                   {dossier, bjnr, btwt}))
        return QStringLiteral("BTW tarief %1 bestaat niet.").arg(btwt);
    return QString();
}

// B_PAR_BvrstKLd_Insert / _Update(pKL, pKLNR, pFC, pVolgnr, pLynnr, pBvrst, pBrs, pBedrag,
// pAftrekp, pSoort, pBtwt).
void storeLine(Call &c, bool insert)
{
    const int bjnr = proposalYear(c);
    if (bjnr <= 0)
        return;
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId;
    const ProposalKey k = lineKey(c);
    const int lynnr = c.inInt(4);
    const QString bvrst = c.inString(5).trimmed();
    const QString brs = c.inString(6).trimmed();
    const int soort = c.inInt(9);
    const int btwt = c.inInt(10);
    // A standard proposal is its own header; a relation's lines need their proposal.
    const bool standard = k.kl == QLatin1String("A") || k.kl == QLatin1String("V");
    if (standard) {
        if (const QString why = ownerRefusal(db, dossier, bjnr, k); !why.isEmpty())
            return answerResult(c, failure(why));
    } else if (!exists(db, QStringLiteral("SELECT 1 FROM bjbvrstklh WHERE %1").arg(QLatin1String(kHeadWhere)),
                       k.values(dossier, bjnr))) {
        return answerResult(c, failure(QStringLiteral("Boekingsvoorstel %1 bestaat niet.").arg(k.volgnr)));
    }
    QString why = lineRefusal(db, dossier, bjnr, k, lynnr, bvrst, brs, soort, btwt);
    const bool found = exists(db, QStringLiteral("SELECT 1 FROM bjbvrstkld WHERE %1 AND lynnr = ?").arg(QLatin1String(kHeadWhere)),
                              k.values(dossier, bjnr) + QVariantList{lynnr});
    if (why.isEmpty() && insert && found)
        why = QStringLiteral("Lijn %1 bestaat al.").arg(lynnr);
    if (why.isEmpty() && !insert && !found)
        why = QStringLiteral("Lijn %1 bestaat niet.").arg(lynnr);
    if (!why.isEmpty())
        return answerResult(c, failure(why));
    const QVariantList values = {notNull(bvrst), brs, round2(c.inDouble(7)), round2(c.inDouble(8)), soort, btwt};
    if (insert)
        runBound(db,
                 QStringLiteral("INSERT INTO bjbvrstkld (dossierid, bjnr, kl, klnr, fc, volgnr, lynnr, bvrst, brs, "
                                "bedrag, aftrekp, soort, btwt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 k.values(dossier, bjnr) + QVariantList{lynnr} + values, "adding the proposal line");
    else
        runBound(db,
                 QStringLiteral("UPDATE bjbvrstkld SET bvrst = ?, brs = ?, bedrag = ?, aftrekp = ?, soort = ?, btwt = ? "
                                "WHERE %1 AND lynnr = ?")
                     .arg(QLatin1String(kHeadWhere)),
                 values + k.values(dossier, bjnr) + QVariantList{lynnr}, "changing the proposal line");
    answerResult(c, okResult());
}

// B_PAR_BvrstKLd_Delete(pKL, pKLNR, pFC, pVolgnr, pLynnr).
void deleteLine(Call &c)
{
    const int bjnr = proposalYear(c);
    if (bjnr <= 0)
        return;
    const ProposalKey k = lineKey(c);
    QSqlQuery q = runBound(c.server.storage().db(),
                           QStringLiteral("DELETE FROM bjbvrstkld WHERE %1 AND lynnr = ?").arg(QLatin1String(kHeadWhere)),
                           k.values(c.session->dossierId, bjnr) + QVariantList{c.inInt(4)}, "deleting the proposal line");
    if (q.numRowsAffected() < 1)
        return answerResult(c, failure(QStringLiteral("Lijn %1 bestaat niet.").arg(c.inInt(4))));
    answerResult(c, okResult());
}

// B_IsCentRekening(pBrs, pK, pL, pDF, pBTW): whether the account is a centralisation
// account of the open year among the rows asked for: customers 1-20, suppliers 21-40,
// financial journals 41-60, VAT 61-99.
void isCentralisation(Call &c)
{
    if (!c.session || c.session->dossierId <= 0 || c.session->fiscalYear <= 0) {
        c.setBool(c.resultOrdinal(), false);
        return;
    }
    QStringList ranges;
    const struct {
        int ordinal, from, to;
    } kinds[] = {{1, 1, 20}, {2, 21, 40}, {3, 41, 60}, {4, 61, 99}};
    for (const auto &k : kinds)
        if (c.inBool(k.ordinal))
            ranges << QStringLiteral("nr BETWEEN %1 AND %2").arg(k.from).arg(k.to);
    const QString brs = c.inString(0).trimmed();
    const bool found = !ranges.isEmpty() && !brs.isEmpty()
                       && exists(c.server.storage().db(),
                                 QStringLiteral("SELECT 1 FROM bjpm1 WHERE dossierid = ? AND bjnr = ? AND trim(par1) = ? "
                                                "AND (%1)")
                                     .arg(ranges.join(QStringLiteral(" OR "))),
                                 {c.session->dossierId, c.session->fiscalYear, brs});
    c.setBool(c.resultOrdinal(), found);
}

// ---- label sheets ----

bool sheetExists(QSqlDatabase db, int dossier, const QString &le, int volgnr)
{
    return exists(db, QStringLiteral("SELECT 1 FROM dosalh WHERE dossierid = ? AND le = ? AND volgnr = ?"),
                  {dossier, le, volgnr});
}

// D_DOSAL_H_InsertUpdate(pKind, pLE, pVolgnr, pOms, pPL, pFont, pFontSize): "I" numbers a
// sheet sent with -1; DPar1 the number.
void storeSheet(Call &c)
{
    if (!needsLevel(c, LevelAdmin))
        return;
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId;
    const bool insert = c.inString(0).trimmed().toUpper() == QLatin1String("I");
    const QString le = c.inString(1).trimmed().toUpper();
    int volgnr = c.inInt(2);
    const QString pl = c.inString(4).trimmed().toUpper();
    if (le.size() != 1)
        return answerResult(c, failure(QStringLiteral("Ongeldige soort \"%1\".").arg(le)));
    if (pl != QLatin1String("P") && pl != QLatin1String("L"))
        return answerResult(c, failure(QStringLiteral("Ongeldige afdrukstand \"%1\" (P of L).").arg(pl)));
    if (c.inInt(6) <= 0)
        return answerResult(c, failure(QStringLiteral("Geef een lettergrootte groter dan 0.")));
    const bool found = volgnr > 0 && sheetExists(db, dossier, le, volgnr);
    if (insert && volgnr <= 0)
        volgnr = nextNumber(db, QStringLiteral("SELECT MAX(volgnr) FROM dosalh WHERE dossierid = ? AND le = ?"), {dossier, le});
    else if (insert == found)
        return answerResult(c, failure(found ? QStringLiteral("Etiket %1 bestaat al.").arg(volgnr)
                                             : QStringLiteral("Etiket %1 bestaat niet.").arg(volgnr)));
    runBound(db,
             QStringLiteral("INSERT OR REPLACE INTO dosalh (dossierid, le, volgnr, oms, pl, lefont, lefontsize) VALUES "
                            "(?, ?, ?, ?, ?, ?, ?)"),
             {dossier, le, volgnr, notNull(c.inString(3).trimmed().left(40)), pl, notNull(c.inString(5).trimmed()), c.inInt(6)},
             "storing the label sheet");
    auto r = okResult();
    r->DPar1 = volgnr;
    answerResult(c, std::move(r));
}

// D_DOSAL_H_Delete(pLe, pVolgnr): the sheet with its labels.
void deleteSheet(Call &c)
{
    if (!needsLevel(c, LevelAdmin))
        return;
    QSqlDatabase db = c.server.storage().db();
    const QVariantList key = {c.session->dossierId, c.inString(0).trimmed().toUpper(), c.inInt(1)};
    if (!sheetExists(db, key[0].toInt(), key[1].toString(), key[2].toInt()))
        return answerResult(c, failure(QStringLiteral("Etiket %1 bestaat niet.").arg(c.inInt(1))));
    runBound(db, QStringLiteral("DELETE FROM dosald WHERE dossierid = ? AND le = ? AND volgnr = ?"), key, "deleting labels");
    runBound(db, QStringLiteral("DELETE FROM dosalh WHERE dossierid = ? AND le = ? AND volgnr = ?"), key, "deleting a sheet");
    answerResult(c, okResult());
}

// D_DOSAL_D_InsertUpdate(pKind, pLe, pVolgnr, pLynnr, pX, pY, pVar, pTitel).
void storeLabel(Call &c)
{
    if (!needsLevel(c, LevelAdmin))
        return;
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId;
    const bool insert = c.inString(0).trimmed().toUpper() == QLatin1String("I");
    const QString le = c.inString(1).trimmed().toUpper();
    const int volgnr = c.inInt(2), lynnr = c.inInt(3);
    const double x = round2(c.inDouble(4)), y = round2(c.inDouble(5));
    if (!sheetExists(db, dossier, le, volgnr))
        return answerResult(c, failure(QStringLiteral("Etiket %1 bestaat niet.").arg(volgnr)));
    if (lynnr <= 0)
        return answerResult(c, failure(QStringLiteral("Geef een etiketnummer groter dan 0.")));
    if (x < 0 || y < 0)
        return answerResult(c, failure(QStringLiteral("Een positie kan niet negatief zijn.")));
    const bool found = exists(db, QStringLiteral("SELECT 1 FROM dosald WHERE dossierid = ? AND le = ? AND volgnr = ? AND lynnr = ?"),
                              {dossier, le, volgnr, lynnr});
    if (insert == found)
        return answerResult(c, failure(found ? QStringLiteral("Etiket %1 bestaat al op dit blad.").arg(lynnr)
                                             : QStringLiteral("Etiket %1 bestaat niet op dit blad.").arg(lynnr)));
    runBound(db,
             QStringLiteral("INSERT OR REPLACE INTO dosald (dossierid, le, volgnr, lynnr, xpos, ypos, var, titel) VALUES "
                            "(?, ?, ?, ?, ?, ?, ?, ?)"),
             {dossier, le, volgnr, lynnr, x, y, notNull(c.inString(6)), notNull(c.inString(7))}, "storing a label");
    answerResult(c, okResult());
}

// D_DOSAL_D_Delete(pLe, pVolgnr, pLynnr).
void deleteLabel(Call &c)
{
    if (!needsLevel(c, LevelAdmin))
        return;
    QSqlQuery q = runBound(c.server.storage().db(),
                           QStringLiteral("DELETE FROM dosald WHERE dossierid = ? AND le = ? AND volgnr = ? AND lynnr = ?"),
                           {c.session->dossierId, c.inString(0).trimmed().toUpper(), c.inInt(1), c.inInt(2)},
                           "deleting a label");
    if (q.numRowsAffected() < 1)
        return answerResult(c, failure(QStringLiteral("Etiket %1 bestaat niet op dit blad.").arg(c.inInt(2))));
    answerResult(c, okResult());
}

// The labels of a regular sheet, replacing those it had: rows x columns numbered by row,
// each at the sheet's and the label's margins plus its column times the label length
// (x) and its row times the label height (y), in centimetres.
void layOutSheet(QSqlDatabase db, int dossier, const QString &le, int volgnr, int rows, int columns, double length,
                 double height, double sheetTop, double sheetLeft, double labelTop, double labelLeft)
{
    runBound(db, QStringLiteral("DELETE FROM dosald WHERE dossierid = ? AND le = ? AND volgnr = ?"), {dossier, le, volgnr},
             "replacing the labels");
    int lynnr = 0;
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < columns; ++k)
            runBound(db,
                     QStringLiteral("INSERT INTO dosald (dossierid, le, volgnr, lynnr, xpos, ypos) VALUES (?, ?, ?, ?, ?, ?)"),
                     {dossier, le, volgnr, ++lynnr, round2(sheetLeft + labelLeft + k * length),
                      round2(sheetTop + labelTop + r * height)},
                     "laying the labels out");
}

// D_DOSAL_D_WizardEtiket(pLe, pVolgnr, pAR, pAK, pL, pH, pBMB, pLMB, pBME, pLME).
void wizard(Call &c)
{
    if (!needsLevel(c, LevelAdmin))
        return;
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId;
    const QString le = c.inString(0).trimmed().toUpper();
    const int volgnr = c.inInt(1), rows = c.inInt(2), columns = c.inInt(3);
    if (!sheetExists(db, dossier, le, volgnr))
        return answerResult(c, failure(QStringLiteral("Etiket %1 bestaat niet.").arg(volgnr)));
    if (rows < 1 || rows > 99 || columns < 1 || columns > 99)
        return answerResult(c, failure(QStringLiteral("Aantal rijen en kolommen moeten tussen 1 en 99 liggen.")));
    for (int i = 4; i <= 9; ++i)
        if (c.inDouble(i) < 0 || c.inDouble(i) > 99)
            return answerResult(c, failure(QStringLiteral("Maten en marges moeten tussen 0 en 99 cm liggen.")));
    layOutSheet(db, dossier, le, volgnr, rows, columns, c.inDouble(4), c.inDouble(5), c.inDouble(6), c.inDouble(7),
                c.inDouble(8), c.inDouble(9));
    auto r = okResult();
    r->xRowsAffected = rows * columns;
    answerResult(c, std::move(r));
}

// ---- extended selections ----

const char *termKind(SelectionTerm::Kind k)
{
    switch (k) {
    case SelectionTerm::Open: return "(";
    case SelectionTerm::Close: return ")";
    case SelectionTerm::And: return "AND";
    case SelectionTerm::Or: return "OR";
    default: return "CMP";
    }
}

// Stores a selection whose text parsed; its number.
int storeSelection(QSqlDatabase db, int dossier, const QString &oms, const QString &text,
                   const std::vector<SelectionTerm> &terms)
{
    const int volgnr = nextNumber(db, QStringLiteral("SELECT MAX(volgnr) FROM dossql WHERE dossierid = ?"), {dossier});
    runBound(db, QStringLiteral("INSERT INTO dossql (dossierid, volgnr, oms, selectie) VALUES (?, ?, ?, ?)"),
             {dossier, volgnr, notNull(oms.trimmed().left(40)), text}, "storing the selection");
    int pos = 0;
    for (const SelectionTerm &t : terms) {
        const bool cmp = t.kind == SelectionTerm::Comparison;
        runBound(db,
                 QStringLiteral("INSERT INTO dossqlterm (dossierid, volgnr, pos, kind, kolom, op, waarde) VALUES "
                                "(?, ?, ?, ?, ?, ?, ?)"),
                 {dossier, volgnr, ++pos, QLatin1String(termKind(t.kind)),
                  cmp ? QString::fromLatin1(ksb::objects::kSelectionFields[std::size_t(t.field)].column) : QString(""),
                  cmp ? QString::fromLatin1(ksb::objects::kSelectionOperators[std::size_t(t.op)].text).trimmed()
                      : QString(""),
                  notNull(t.value)},
                 "storing the selection's terms");
    }
    return volgnr;
}

// D_ADR_SQL_Insert(pOms, pSelectie): only a text of the selection grammar is kept.
void insertSelection(Call &c)
{
    if (!needsLevel(c, LevelAdmin))
        return;
    const QString text = c.inString(1);
    const auto parsed = ksb::objects::ParseSelectionCondition(text);
    if (!parsed.ok())
        return answerResult(c, failure(QStringLiteral("Ongeldige selectie : %1").arg(parsed.error), parsed.error));
    auto r = okResult();
    r->DPar1 = storeSelection(c.server.storage().db(), c.session->dossierId, c.inString(0), text, parsed.terms);
    answerResult(c, std::move(r));
}

// D_ADR_SQL_Delete(pVolgnr).
void deleteSelection(Call &c)
{
    if (!needsLevel(c, LevelAdmin))
        return;
    QSqlDatabase db = c.server.storage().db();
    const QVariantList key = {c.session->dossierId, c.inInt(0)};
    QSqlQuery q = runBound(db, QStringLiteral("DELETE FROM dossql WHERE dossierid = ? AND volgnr = ?"), key,
                           "deleting the selection");
    if (q.numRowsAffected() < 1)
        return answerResult(c, failure(QStringLiteral("Selectie %1 bestaat niet.").arg(c.inInt(0))));
    runBound(db, QStringLiteral("DELETE FROM dossqlterm WHERE dossierid = ? AND volgnr = ?"), key, "deleting its terms");
    answerResult(c, okResult());
}

// The relation list's expression of a selection column; empty for any other name.
QString columnExpression(const QString &column)
{
    const QString table = column.section(u'.', 0, 0).toUpper();
    const QString name = column.section(u'.', 1).toLower();
    bool known = false;
    for (const auto &f : ksb::objects::kSelectionFields)
        known = known || column.compare(QLatin1String(f.column), Qt::CaseInsensitive) == 0;
    if (!known)
        return QString();
    if (table == QLatin1String("DOSADR"))
        return QStringLiteral("COALESCE(a.%1, '')").arg(name);
    if (table == QLatin1String("DOSCONTACTS"))
        return QStringLiteral("COALESCE(c.%1, '')").arg(name);
    const bool customer = table == QLatin1String("DOSADRCOMKL");
    return QStringLiteral("COALESCE((SELECT x.verteg FROM %1 x WHERE x.dossierid = a.dossierid AND x.klnr = a.klnr "
                          "AND a.kl = '%2'), '')")
        .arg(customer ? QStringLiteral("dosadrcomkl") : QStringLiteral("dosadrcomlv"),
             customer ? QStringLiteral("K") : QStringLiteral("L"));
}

void seedDemo(QSqlDatabase db)
{
    if (!exists(db, QStringLiteral("SELECT 1 FROM dosald"), {}))
        for (const auto &sheet : {std::pair{1, true}, std::pair{2, false}})
            if (sheetExists(db, 1, QStringLiteral("E"), sheet.first)) {
                if (sheet.second) // 3 x 8 labels of 7 x 3.6 cm
                    layOutSheet(db, 1, QStringLiteral("E"), 1, 8, 3, 7, 3.6, 1.05, 0, 0.1, 0.3);
                else // one envelope address
                    layOutSheet(db, 1, QStringLiteral("E"), 2, 1, 1, 0, 0, 5, 11, 0, 0);
            }
    if (!exists(db, QStringLiteral("SELECT 1 FROM dossql WHERE dossierid = 1"), {})) {
        const QString text = QStringLiteral("(DOSADR.gem='Gent')");
        storeSelection(db, 1, QStringLiteral("Klanten in Gent"), text, ksb::objects::ParseSelectionCondition(text).terms);
    }
}

} // namespace

QString extendedSelectionCondition(QSqlDatabase db, int dossierId, int volgnr, QVariantList &values, QString *error)
{
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT kind, kolom, op, waarde FROM dossqlterm WHERE dossierid = ? AND volgnr = ? "
                                          "ORDER BY pos"),
                           {dossierId, volgnr}, "reading the selection");
    static const QStringList operators = {"LIKE", "=", "<>", "<", "<=", ">", ">="};
    QString sql;
    QVariantList bound;
    int depth = 0;
    while (q.next()) {
        const QString kind = q.value(0).toString();
        if (kind == QLatin1String("(")) {
            sql += u'(';
            ++depth;
        } else if (kind == QLatin1String(")")) {
            sql += u')';
            --depth;
        } else if (kind == QLatin1String("AND") || kind == QLatin1String("OR")) {
            sql += u' ' + kind + u' ';
        } else {
            const QString column = columnExpression(q.value(1).toString());
            const QString op = q.value(2).toString();
            if (kind != QLatin1String("CMP") || column.isEmpty() || !operators.contains(op)) {
                sql.clear();
                break;
            }
            sql += QStringLiteral("%1 %2 ?").arg(column, op);
            bound << q.value(3).toString();
        }
        if (depth < 0)
            break;
    }
    if (sql.isEmpty() || depth != 0) {
        *error = QStringLiteral("Uitgebreide selectie %1 bestaat niet of is ongeldig.").arg(volgnr);
        return QString();
    }
    values += bound;
    return sql;
}

void installRelationDefinitions(StandinServer &server)
{
    QSqlDatabase db = server.storage().db();
    runSchema(db, kSchema, "creating the relation definitions");
    registerKnownTables({{QStringLiteral("DOSald"), QStringLiteral("dosald"),
                          {"dossierid", "le", "volgnr", "lynnr", "xpos", "ypos", "var", "titel"},
                          QStringLiteral("dossierid"),
                          false},
                         {QStringLiteral("DOSSQL"), QStringLiteral("dossql"),
                          {"dossierid", "volgnr", "oms", "selectie"},
                          QStringLiteral("dossierid"),
                          false}});
    if (server.options().demo) {
        db.transaction();
        seedDemo(db);
        db.commit();
    }
    server.addHandler(QStringLiteral("B_PAR_BvrstKLh_Get"), getHeads);
    server.addHandler(QStringLiteral("B_PAR_BvrstKLh_InsertUpdateDelete"), underWriteLock(changeHead));
    server.addHandler(QStringLiteral("B_PAR_BvrstKLd_Get"), getLines);
    server.addHandler(QStringLiteral("B_PAR_BvrstKLd_Insert"), underWriteLock([](Call &c) { storeLine(c, true); }));
    server.addHandler(QStringLiteral("B_PAR_BvrstKLd_Update"), underWriteLock([](Call &c) { storeLine(c, false); }));
    server.addHandler(QStringLiteral("B_PAR_BvrstKLd_Delete"), underWriteLock(deleteLine));
    server.addHandler(QStringLiteral("B_IsCentRekening"), isCentralisation);
    server.addHandler(QStringLiteral("D_DOSAL_H_InsertUpdate"), underWriteLock(storeSheet));
    server.addHandler(QStringLiteral("D_DOSAL_H_Delete"), underWriteLock(deleteSheet));
    server.addHandler(QStringLiteral("D_DOSAL_D_InsertUpdate"), underWriteLock(storeLabel));
    server.addHandler(QStringLiteral("D_DOSAL_D_Delete"), underWriteLock(deleteLabel));
    server.addHandler(QStringLiteral("D_DOSAL_D_WizardEtiket"), underWriteLock(wizard));
    server.addHandler(QStringLiteral("D_ADR_SQL_Insert"), underWriteLock(insertSelection));
    server.addHandler(QStringLiteral("D_ADR_SQL_Delete"), underWriteLock(deleteSelection));
}

} // namespace ksb::standin
