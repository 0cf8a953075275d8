#include "BalanceLayouts.h"

#include "Answers.h"
#include "Documents.h"
#include "StandinServer.h"
#include "Storage.h"

#include "MemTable.h"
#include "TFDJSONDataSets.h"

#include <QSqlQuery>

#include <optional>

namespace ksb::standin {

namespace {

using ksb::memtable::FieldType;

// The three tables share the key (dossierid, soort, nr), but no foreign key ties them together.
// Code that deletes or renumbers a header must therefore do the same in balc and balf itself, as
// deleteLayout and convertLayout do. IF NOT EXISTS leaves existing tables as they are, so a column
// added here would not reach a data file that already has the table.
const char *const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS balh (dossierid INTEGER NOT NULL, soort TEXT NOT NULL, nr INTEGER NOT NULL, "
    "oms TEXT NOT NULL DEFAULT '', btype INTEGER NOT NULL DEFAULT 0, periodes INTEGER NOT NULL DEFAULT 1, "
    "perwidth REAL NOT NULL DEFAULT 6, showbrs TEXT NOT NULL DEFAULT 'J', pl TEXT NOT NULL DEFAULT 'P', "
    "font TEXT NOT NULL DEFAULT 'Arial', comm TEXT NOT NULL DEFAULT '', weergave INTEGER NOT NULL DEFAULT 0, "
    "PRIMARY KEY (dossierid, soort, nr))",
    "CREATE TABLE IF NOT EXISTS balc (dossierid INTEGER NOT NULL, soort TEXT NOT NULL, nr INTEGER NOT NULL, "
    "cid INTEGER NOT NULL, debcresal TEXT NOT NULL DEFAULT 'S', niv INTEGER NOT NULL DEFAULT -1, "
    "oms TEXT NOT NULL DEFAULT '', fontstyle INTEGER NOT NULL DEFAULT 0, positie REAL NOT NULL DEFAULT 0, "
    "PRIMARY KEY (dossierid, soort, nr, cid))",
    "CREATE TABLE IF NOT EXISTS balf (dossierid INTEGER NOT NULL, soort TEXT NOT NULL, nr INTEGER NOT NULL, "
    "niv INTEGER NOT NULL, font TEXT NOT NULL DEFAULT 'Arial', fontstyle INTEGER NOT NULL DEFAULT 0, "
    "fontsize INTEGER NOT NULL DEFAULT 7, fontcolor INTEGER NOT NULL DEFAULT 0, inspring REAL NOT NULL DEFAULT 0, "
    "printzero INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (dossierid, soort, nr, niv))",
};

const QString kInternalUnchanged = QStringLiteral("Een interne layout kan niet gewijzigd worden.");
// Answered both by mayChangeLayout and by convertLayout, which looks the layout up itself.
const QString kMissing = QStringLiteral("De layout bestaat niet.");

// Runs one statement with its values bound by position. The list is taken by value so that null
// texts can be replaced in it without touching the caller's list.
QSqlQuery run(QSqlDatabase db, const QString &sql, QVariantList values = {})
{
    // The text columns are NOT NULL, and their DEFAULT '' does not help here: a default applies
    // only to a column left out of the INSERT, not to one given NULL. A caller's missing text
    // therefore has to become an empty one first.
    for (QVariant &v : values) // a null text would bind as NULL
        if (v.typeId() == QMetaType::QString && v.toString().isNull())
            v = QStringLiteral("");
    return runBound(db, sql, values, "balance layouts");
}

QSqlDatabase dbOf(Call &c)
{
    return c.server.storage().db();
}

// Without a session the dossier is -1, which is not one of the demo's dossiers 1 and 2. The
// dossier comes from the session and not from an argument, so a call reaches only the layouts of
// its own dossier.
int dossierOf(const Call &c)
{
    return c.session ? c.session->dossierId : -1;
}

std::optional<QString> layoutKind(QSqlDatabase db, int dossier, const QString &soort, int nr)
{
    QSqlQuery q = run(db, QStringLiteral("SELECT soort FROM balh WHERE dossierid = ? AND soort = ? AND nr = ?"),
                      {dossier, soort.trimmed(), nr});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString();
}

// The layout (kind, nr) a write changes must exist and be self-made; otherwise the
// refusal is answered and false returned.
bool mayChangeLayout(Call &c, const QString &soort, int nr)
{
    const auto kind = layoutKind(dbOf(c), dossierOf(c), soort, nr);
    if (!kind) {
        answerResult(c, failure(kMissing));
        return false;
    }
    // Internal layouts stop here for every change to header, columns or levels. convertLayout does
    // not pass through this check, since it is the way to make an internal layout self-made and so
    // open to change.
    if (*kind == QLatin1String("I")) {
        answerResult(c, failure(kInternalUnchanged));
        return false;
    }
    return true;
}

// Numbers run separately per dossier and kind. Gaps are not filled: with 1, 2 and 3 stored,
// deleting 2 still gives 4 next, while deleting 3 gives 3 again. The number is only looked up, not
// reserved, so the caller must store its row within the same write transaction.
int nextLayoutNumber(QSqlDatabase db, int dossier, const QString &soort)
{
    QSqlQuery q = run(db, QStringLiteral("SELECT COALESCE(MAX(nr), 0) + 1 FROM balh WHERE dossierid = ? AND soort = ?"),
                      {dossier, soort});
    // COALESCE turns the NULL maximum of an empty kind into 0, so the first layout gets number 1.
    // The aggregate yields a row even then; the fallback 1 serves only a query that gives none.
    return q.next() ? q.value(0).toInt() : 1;
}

// The header's values as the insert and update take them after their key; empty when
// they are sound, else the reason.
QString headerFault(const Call &c, int first)
{
    // The arguments from `first` on are description, btype, periodes, perwidth, showbrs, pl, font,
    // comm and weergave. insertLayout passes 1, because only the kind precedes them, and
    // updateLayout 2, because number and kind do.
    if (c.inString(first).trimmed().isEmpty())
        return QStringLiteral("De omschrijving is leeg.");
    const int btype = c.inInt(first + 1), periodes = c.inInt(first + 2);
    if (btype < 0 || btype > 2)
        return QStringLiteral("Het soort periodes %1 bestaat niet.").arg(btype);
    if (periodes < 1 || periodes > 13)
        return QStringLiteral("Het aantal periodes moet tussen 1 en 13 liggen.");
    // The orientation is compared trimmed, and headerValues stores it trimmed too, so what passes
    // here is exactly what is stored.
    const QString pl = c.inString(first + 5).trimmed();
    if (pl != QLatin1String("P") && pl != QLatin1String("L"))
        return QStringLiteral("De oriëntatie moet P of L zijn.");
    const int weergave = c.inInt(first + 8);
    if (weergave < 0 || weergave > 15)
        return QStringLiteral("De weergave %1 bestaat niet.").arg(weergave);
    return QString();
}

// The order is that of the columns in the INSERT of insertLayout and the SET list of updateLayout:
// oms, btype, periodes, perwidth, showbrs, pl, font, comm, weergave. Binding goes by position, so
// a change here must be made in both statements.
QVariantList headerValues(const Call &c, int first)
{
    // Description and font are cut to 80 characters, the width getLayouts declares for them, while
    // comm is kept whole. showbrs needs no check in headerFault, because whatever is not J is
    // stored as N.
    return {c.inString(first).left(80), c.inInt(first + 1), c.inInt(first + 2), c.inDouble(first + 3),
            c.inString(first + 4).trimmed() == QLatin1String("J") ? QStringLiteral("J") : QStringLiteral("N"),
            c.inString(first + 5).trimmed(), c.inString(first + 6).left(80), c.inString(first + 7), c.inInt(first + 8)};
}

// The six level rows a new layout starts with: levels 0 to 4 indented a quarter more per
// level, and the titles (5) larger and bold.
void addLevels(QSqlDatabase db, int dossier, const QString &soort, int nr, const QString &font)
{
    // Level 3, for example, gets size 7, style 0 and indent 3 * 0.25 = 0.75; level 5 gets size 9,
    // style 1, no indent and printzero 2. Level 0 has style 1 as well. All six rows must be made
    // here, since updateLevel changes existing rows only and no handler adds one.
    for (int niv = 0; niv <= 5; ++niv)
        run(db,
            QStringLiteral("INSERT INTO balf (dossierid, soort, nr, niv, font, fontstyle, fontsize, fontcolor, inspring, "
                           "printzero) VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?, ?)"),
            {dossier, soort, nr, niv, font.isEmpty() ? QStringLiteral("Arial") : font, niv == 5 || niv == 0 ? 1 : 0,
             niv == 5 ? 9 : 7, niv == 5 ? 0.0 : niv * 0.25, niv == 5 ? 2 : 0});
}

// ---- headers ----

// B_BALH_GET(pSel, pOrder, pSoort, out pResult): pSoort 0 all, 1 internal, 2 self-made.
void getLayouts(Call &c)
{
    if (refuseReadWithoutDossier(c))
        return;
    QString sql = QStringLiteral("SELECT soort, nr, oms, btype, periodes, perwidth, showbrs, pl, font, comm, weergave "
                                 "FROM balh WHERE dossierid = ? AND oms LIKE ?");
    // An empty filter becomes %, because LIKE with an empty pattern would match only empty
    // descriptions. Another text is used as it stands, so the caller supplies its own wildcards.
    QVariantList values{dossierOf(c), c.inString(0).isEmpty() ? QStringLiteral("%") : c.inString(0)};
    // The condition and its value are added together, which keeps the number of placeholders equal
    // to the number of values. A pSoort other than 1 or 2 adds neither and lists both kinds.
    if (c.inInt(2) == 1 || c.inInt(2) == 2) {
        sql += QStringLiteral(" AND soort = ?");
        values << (c.inInt(2) == 1 ? QStringLiteral("I") : QStringLiteral("M"));
    }
    // Kind and number follow the description as tie-breakers, so layouts with the same description
    // still come in a fixed order.
    sql += c.inInt(1) == 1 ? QStringLiteral(" ORDER BY oms, soort, nr") : QStringLiteral(" ORDER BY soort, nr");
    QSqlQuery q = run(dbOf(c), sql, values);
    // The fields are listed in the order of the SELECT above; keep the two in step when adding a
    // column.
    answerDataSet(c, QStringLiteral("QRY"), tableFrom(q, {{"soort", FieldType::String, 1},
                                {"nr", FieldType::Integer, 0},
                                {"oms", FieldType::String, 80},
                                {"BTYPE", FieldType::Integer, 0},
                                {"periodes", FieldType::Integer, 0},
                                {"perwidth", FieldType::Float, 0},
                                {"showbrs", FieldType::String, 1},
                                {"PL", FieldType::String, 1},
                                {"font", FieldType::String, 80},
                                {"comm", FieldType::String, 0},
                                {"Weergave", FieldType::Integer, 0}}));
}

// B_BALH_Insert(pSoort, pOMS, pBType, pPeriodes, pPerWidth, pShowBRS, pPL, pFont, pComm,
// pWeergave): a new self-made layout with its level rows.
void insertLayout(Call &c)
{
    if (!needsLevel(c))
        return;
    // With this test, an internal layout can arise only from convertLayout or the demo, never
    // directly from an insert.
    if (c.inString(0).trimmed() != QLatin1String("M"))
        return answerResult(c, failure(QStringLiteral("Enkel zelfgemaakte layouts kunnen worden toegevoegd.")));
    // Judged before a number is taken or a row written, so a refused insert leaves nothing behind.
    if (const QString fault = headerFault(c, 1); !fault.isEmpty())
        return answerResult(c, failure(fault));
    QSqlDatabase db = dbOf(c);
    const int nr = nextLayoutNumber(db, dossierOf(c), QStringLiteral("M"));
    // The kind is written into the statement, so eleven values fill the twelve columns: dossier,
    // number and the nine header values.
    run(db,
        QStringLiteral("INSERT INTO balh (dossierid, soort, nr, oms, btype, periodes, perwidth, showbrs, pl, font, comm, "
                       "weergave) VALUES (?, 'M', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        QVariantList{dossierOf(c), nr} + headerValues(c, 1));
    // Argument 7 is the font, the seventh header value counted from 1. If it is empty, the level
    // rows fall back to Arial.
    addLevels(db, dossierOf(c), QStringLiteral("M"), nr, c.inString(7));
    answerResult(c, okResult());
}

// B_BALH_Update(pNR, pSoort, pOMS, pBType, pPeriodes, pPerWidth, pShowBRS, pPL, pFont,
// pComm, pWeergave)
void updateLayout(Call &c)
{
    // The number comes before the kind in this call, the reverse of the delete, column and level
    // calls. The || skips the layout lookup when the level test has already failed.
    if (!needsLevel(c) || !mayChangeLayout(c, c.inString(1), c.inInt(0)))
        return;
    if (const QString fault = headerFault(c, 2); !fault.isEmpty())
        return answerResult(c, failure(fault));
    // The key values follow the nine header values because WHERE stands after SET. The level rows
    // keep the fonts they have: a new header font does not reach balf, which updateLevel changes
    // row by row.
    run(dbOf(c),
        QStringLiteral("UPDATE balh SET oms = ?, btype = ?, periodes = ?, perwidth = ?, showbrs = ?, pl = ?, font = ?, "
                       "comm = ?, weergave = ? WHERE dossierid = ? AND soort = ? AND nr = ?"),
        headerValues(c, 2) + QVariantList{dossierOf(c), c.inString(1).trimmed(), c.inInt(0)});
    answerResult(c, okResult());
}

// B_BALH_Delete(pSoort, pNR): the header with its columns and levels.
void deleteLayout(Call &c)
{
    if (!needsLevel(c) || !mayChangeLayout(c, c.inString(0), c.inInt(1)))
        return;
    const QVariantList key{dossierOf(c), c.inString(0).trimmed(), c.inInt(1)};
    // A table name cannot be bound as a value, so it is put into the text from this fixed list.
    // Rows left in balc or balf would turn up again under a later layout that gets the same
    // number.
    for (const char *table : {"balc", "balf", "balh"})
        run(dbOf(c), QStringLiteral("DELETE FROM %1 WHERE dossierid = ? AND soort = ? AND nr = ?").arg(QLatin1String(table)),
            key);
    answerResult(c, okResult());
}

// B_BALH_OmzettenIntern(pSoort, pNr): a self-made layout becomes internal and an internal
// one self-made, under the next number of its new kind, with its columns and levels.
void convertLayout(Call &c)
{
    // Asks for LevelAdmin explicitly, where the other writes use the default level of needsLevel.
    if (!needsLevel(c, LevelAdmin))
        return;
    QSqlDatabase db = dbOf(c);
    const QString from = c.inString(0).trimmed();
    if (!layoutKind(db, dossierOf(c), from, c.inInt(1)))
        return answerResult(c, failure(kMissing));
    const QString to = from == QLatin1String("I") ? QStringLiteral("M") : QStringLiteral("I");
    // A new number is needed because the old one may be in use in the other kind: with I 1
    // present, converting M 2 gives I 2, and converting M 1 also gives I 2. Converting back does
    // not restore the old number as such; it again takes the next one.
    const int nr = nextLayoutNumber(db, dossierOf(c), to);
    // The three tables must move to the same new key, or the columns and levels would lose their
    // header. The next number is taken from balh alone, which relies on balc and balf holding no
    // rows without a header.
    for (const char *table : {"balh", "balc", "balf"})
        run(db, QStringLiteral("UPDATE %1 SET soort = ?, nr = ? WHERE dossierid = ? AND soort = ? AND nr = ?")
                    .arg(QLatin1String(table)),
            {to, nr, dossierOf(c), from, c.inInt(1)});
    answerResult(c, okResult());
}

// ---- columns ----

// B_BALC_GET(pSoort, pNR, out pResult)
void getColumns(Call &c)
{
    if (refuseReadWithoutDossier(c))
        return;
    // Columns come from left to right by positie, with cid deciding between equal positions. An
    // unknown layout is not refused here; it gives an empty list.
    QSqlQuery q = run(dbOf(c),
                      QStringLiteral("SELECT soort, nr, cid, debcresal, niv, oms, fontstyle, positie FROM balc "
                                     "WHERE dossierid = ? AND soort = ? AND nr = ? ORDER BY positie, cid"),
                      {dossierOf(c), c.inString(0).trimmed(), c.inInt(1)});
    answerDataSet(c, QStringLiteral("QRY"), tableFrom(q, {{"soort", FieldType::String, 1},
                                {"nr", FieldType::Integer, 0},
                                {"cid", FieldType::Integer, 0},
                                {"debcresal", FieldType::String, 1},
                                {"niv", FieldType::Integer, 0},
                                {"OMS", FieldType::String, 80},
                                {"fontstyle", FieldType::Integer, 0},
                                {"positie", FieldType::Float, 0}}));
}

// A column's values (level, title, type, style, position from ordinal `first`): empty
// when sound, else the reason.
QString columnFault(const Call &c, int first)
{
    // Level -1 is allowed besides 0 to 4 and is also the table's default. Level 5 exists only as
    // the titles row in balf, so a column cannot name it.
    const int niv = c.inInt(first);
    if (niv < -1 || niv > 4)
        return QStringLiteral("Het niveau %1 ligt niet tussen -1 en 4.").arg(niv);
    const QString type = c.inString(first + 2).trimmed();
    if (type != QLatin1String("D") && type != QLatin1String("C") && type != QLatin1String("S"))
        return QStringLiteral("Het type moet D, C of S zijn.");
    if (c.inInt(first + 3) < 0 || c.inInt(first + 3) > 15)
        return QStringLiteral("De stijl %1 bestaat niet.").arg(c.inInt(first + 3));
    return QString();
}

QVariantList columnValues(const Call &c, int first)
{
    // The order is niv, oms, debcresal, fontstyle, positie, as the INSERT and UPDATE of the
    // columns list them; the table itself declares them in another order. The position may be a
    // fraction, so 1.5 puts a column between those at 1 and 2.
    return {c.inInt(first), c.inString(first + 1).left(80), c.inString(first + 2).trimmed(), c.inInt(first + 3),
            c.inDouble(first + 4)};
}

// B_BALC_Insert(pSoort, pNR, pNiv, pOms, pDebCreSal, pFontStyle, pPositie)
void insertColumn(Call &c)
{
    if (!needsLevel(c) || !mayChangeLayout(c, c.inString(0), c.inInt(1)))
        return;
    if (const QString fault = columnFault(c, 2); !fault.isEmpty())
        return answerResult(c, failure(fault));
    QSqlDatabase db = dbOf(c);
    const QVariantList key{dossierOf(c), c.inString(0).trimmed(), c.inInt(1)};
    // Column numbers count within one layout. As with layout numbers, a gap stays open but the
    // highest number is given out again once its column is deleted.
    QSqlQuery next =
        run(db, QStringLiteral("SELECT COALESCE(MAX(cid), 0) + 1 FROM balc WHERE dossierid = ? AND soort = ? AND nr = ?"),
            key);
    const int cid = next.next() ? next.value(0).toInt() : 1;
    // Nine values in all: three of the key, the new cid and the five column values.
    run(db,
        QStringLiteral("INSERT INTO balc (dossierid, soort, nr, cid, niv, oms, debcresal, fontstyle, positie) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        key + QVariantList{cid} + columnValues(c, 2));
    answerResult(c, okResult());
}

// B_BALC_Update(pSoort, pNR, pCid, pNiv, pOms, pDebCreSal, pFontStyle, pPositie)
void updateColumn(Call &c)
{
    if (!needsLevel(c) || !mayChangeLayout(c, c.inString(0), c.inInt(1)))
        return;
    // The column values start at argument 3 here and at 2 in insertColumn, because pCid comes
    // before them.
    if (const QString fault = columnFault(c, 3); !fault.isEmpty())
        return answerResult(c, failure(fault));
    QSqlQuery q = run(dbOf(c),
                      QStringLiteral("UPDATE balc SET niv = ?, oms = ?, debcresal = ?, fontstyle = ?, positie = ? "
                                     "WHERE dossierid = ? AND soort = ? AND nr = ? AND cid = ?"),
                      columnValues(c, 3) + QVariantList{dossierOf(c), c.inString(0).trimmed(), c.inInt(1), c.inInt(2)});
    // The UPDATE itself tells whether the column exists: no affected row means that this layout
    // has no such cid.
    answerResult(c, q.numRowsAffected() > 0 ? okResult() : failure(QStringLiteral("De kolom bestaat niet.")));
}

// B_BALC_Delete(pSoort, pNR, pCID)
void deleteColumn(Call &c)
{
    if (!needsLevel(c) || !mayChangeLayout(c, c.inString(0), c.inInt(1)))
        return;
    // Deleting a cid that is not there also answers ok, unlike the update. The other columns keep
    // their cid and positie.
    run(dbOf(c), QStringLiteral("DELETE FROM balc WHERE dossierid = ? AND soort = ? AND nr = ? AND cid = ?"),
        {dossierOf(c), c.inString(0).trimmed(), c.inInt(1), c.inInt(2)});
    answerResult(c, okResult());
}

// ---- levels ----

// B_BALF_GET(pSoort, pNR, out pResult): levels 0 to 4 and the titles (5).
void getLevels(Call &c)
{
    if (refuseReadWithoutDossier(c))
        return;
    // Sorted by level, so the titles row (5) comes last.
    QSqlQuery q = run(dbOf(c),
                      QStringLiteral("SELECT soort, nr, niv, font, fontstyle, fontsize, inspring, fontcolor, printzero "
                                     "FROM balf WHERE dossierid = ? AND soort = ? AND nr = ? ORDER BY niv"),
                      {dossierOf(c), c.inString(0).trimmed(), c.inInt(1)});
    answerDataSet(c, QStringLiteral("QRY"), tableFrom(q, {{"soort", FieldType::String, 1},
                                {"nr", FieldType::Integer, 0},
                                {"niv", FieldType::Integer, 0},
                                {"font", FieldType::String, 80},
                                {"fontstyle", FieldType::Integer, 0},
                                {"fontsize", FieldType::Integer, 0},
                                {"inspring", FieldType::Float, 0},
                                {"fontcolor", FieldType::Integer, 0},
                                {"printzero", FieldType::Integer, 0}}));
}

// B_BALF_Update(pSoort, pNR, pNiv, pFont, pFontStyle, pfontSize, pFontColor, pInspring,
// pPrintZero)
void updateLevel(Call &c)
{
    if (!needsLevel(c) || !mayChangeLayout(c, c.inString(0), c.inInt(1)))
        return;
    // Colour is argument 6 and indent argument 7, while getLevels returns the indent before the
    // colour.
    const int style = c.inInt(4), size = c.inInt(5), colour = c.inInt(6), printZero = c.inInt(8);
    // The limits include their ends: size 1 to 72, colour up to 0xFFFFFF (24 bits), printzero 0 to
    // 2. One message covers them all.
    if (style < 0 || style > 15 || size < 1 || size > 72 || colour < 0 || colour > 0xFFFFFF || printZero < 0
        || printZero > 2)
        return answerResult(c, failure(QStringLiteral("De opmaak van het niveau is ongeldig.")));
    QSqlQuery q = run(dbOf(c),
                      QStringLiteral("UPDATE balf SET font = ?, fontstyle = ?, fontsize = ?, fontcolor = ?, inspring = ?, "
                                     "printzero = ? WHERE dossierid = ? AND soort = ? AND nr = ? AND niv = ?"),
                      {c.inString(3).left(80), style, size, colour, c.inDouble(7), printZero, dossierOf(c),
                       c.inString(0).trimmed(), c.inInt(1), c.inInt(2)});
    // The level number has no range check of its own; one outside 0 to 5 matches no row and is
    // answered here as missing.
    answerResult(c, q.numRowsAffected() > 0 ? okResult() : failure(QStringLiteral("Het niveau bestaat niet.")));
}

// ---- demo ----

void seedDemo(QSqlDatabase db)
{
    // A single layout in any dossier is enough to skip the seeding, so a later start neither
    // repeats the demo rows nor overwrites changes made to them.
    if (run(db, QStringLiteral("SELECT 1 FROM balh LIMIT 1")).next())
        return;
    // The font is fixed in the text, so each header row below binds eleven values for twelve
    // columns.
    const QString header = QStringLiteral("INSERT INTO balh (dossierid, soort, nr, oms, btype, periodes, perwidth, showbrs, "
                                          "pl, font, comm, weergave) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'Arial', ?, ?)");
    // Here debcresal comes before niv, unlike in columnValues, so the value lists below follow
    // this order.
    const QString column = QStringLiteral("INSERT INTO balc (dossierid, soort, nr, cid, debcresal, niv, oms, fontstyle, "
                                          "positie) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (int dossier : {1, 2}) {
        // The internal trial balance: at most four periods, debit, credit and balance.
        run(db, header, {dossier, QStringLiteral("I"), 1, QStringLiteral("Proef- en saldibalans"), 0, 4, 6.0,
                         QStringLiteral("J"), QStringLiteral("P"),
                         QStringLiteral("Saldi per rekening over maximum vier periodes."), 0});
        addLevels(db, dossier, QStringLiteral("I"), 1, QStringLiteral("Arial"));
        run(db, column, {dossier, QStringLiteral("I"), 1, 1, QStringLiteral("D"), -1, QStringLiteral("Debet"), 0, 1.0});
        run(db, column, {dossier, QStringLiteral("I"), 1, 2, QStringLiteral("C"), -1, QStringLiteral("Credit"), 0, 2.0});
        run(db, column, {dossier, QStringLiteral("I"), 1, 3, QStringLiteral("S"), -1, QStringLiteral("Saldo"), 1, 3.0});
        // Self-made: three periods side by side in landscape, balances from level 1 on, with
        // differences and percentages; the titles in blue.
        run(db, header, {dossier, QStringLiteral("M"), 1, QStringLiteral("Vergelijking drie periodes"), 1, 3, 4.5,
                         QStringLiteral("J"), QStringLiteral("L"),
                         QStringLiteral("Drie periodes naast elkaar,\nmet verschil en percentages."), 3});
        addLevels(db, dossier, QStringLiteral("M"), 1, QStringLiteral("Arial"));
        run(db, column, {dossier, QStringLiteral("M"), 1, 1, QStringLiteral("S"), 1, QStringLiteral("Saldo"), 1, 1.0});
        // Has to come after addLevels, which creates the titles row and gives every level colour
        // 0.
        run(db, QStringLiteral("UPDATE balf SET fontcolor = 10040115 WHERE dossierid = ? AND soort = 'M' AND nr = 1 AND "
                               "niv = 5"),
            {dossier});
        // Self-made: the annual accounts for internal use, with explanation and codes.
        run(db, header, {dossier, QStringLiteral("M"), 2, QStringLiteral("Interne jaarrekening"), 2, 1, 6.0,
                         QStringLiteral("N"), QStringLiteral("P"),
                         QStringLiteral("Jaarrekening voor intern gebruik, met toelichting en codes."), 12});
        addLevels(db, dossier, QStringLiteral("M"), 2, QStringLiteral("Arial"));
        run(db, column, {dossier, QStringLiteral("M"), 2, 1, QStringLiteral("S"), -1, QStringLiteral("Saldo"), 0, 1.0});
    }
}

} // namespace

void installBalanceLayouts(StandinServer &server)
{
    QSqlDatabase db = server.storage().db();
    // The tables must exist before the demo is seeded and before a handler can be called.
    runSchema(db, kSchema, "balance layouts");
    // The check for existing layouts and all demo rows share one write transaction, and the inner
    // db is the connection that transaction hands over.
    if (server.options().demo)
        server.storage().writeTransaction([](QSqlDatabase db) { seedDemo(db); });
    // Each write runs whole in one write transaction: the layout it checks and the next
    // free number it takes stay so until its change is stored.
    server.addHandler(QStringLiteral("B_BALH_GET"), getLayouts);
    // The three reads are registered without the lock, since each runs a single SELECT and changes
    // nothing.
    server.addHandler(QStringLiteral("B_BALH_Insert"), underWriteLock(insertLayout));
    server.addHandler(QStringLiteral("B_BALH_Update"), underWriteLock(updateLayout));
    server.addHandler(QStringLiteral("B_BALH_Delete"), underWriteLock(deleteLayout));
    server.addHandler(QStringLiteral("B_BALH_OmzettenIntern"), underWriteLock(convertLayout));
    server.addHandler(QStringLiteral("B_BALC_GET"), getColumns);
    server.addHandler(QStringLiteral("B_BALC_Insert"), underWriteLock(insertColumn));
    server.addHandler(QStringLiteral("B_BALC_Update"), underWriteLock(updateColumn));
    server.addHandler(QStringLiteral("B_BALC_Delete"), underWriteLock(deleteColumn));
    server.addHandler(QStringLiteral("B_BALF_GET"), getLevels);
    server.addHandler(QStringLiteral("B_BALF_Update"), underWriteLock(updateLevel));
}

} // namespace ksb::standin
