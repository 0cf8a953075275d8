/*
 * Keeps monthly Intrastat declarations and their lines in two SQLite tables, and answers the
 * B_INTRH and B_INTRD calls that list, create, change and delete them. A declaration is known by
 * dossier, year, month and flow, and its lines hang on that same key. Handlers that change data
 * read their inputs first and then pass a lambda to write(), which runs it in one transaction and
 * sends back its result. A new declaration is filled from document lines already stored; later
 * line edits go through linesFrozen and lineFault before they reach the table. Status steers what
 * is allowed: from 3 on the lines can no longer be changed.
 */
#include "IntrastatDeclarations.h"
#include "Answers.h"

#include "StandinServer.h"

#include "BASE500Objects.h"
#include "DateTime.h"
#include "MemTable.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>

#include <cmath>
#include <functional>

namespace ksb::standin {

namespace {

using ksb::memtable::FieldType;
using ksb::memtable::TFDMemTable;

// The first four key columns are shared by both tables, but no foreign key ties them, so code that
// removes a header must remove its lines too. The text columns are NOT NULL; a null QString would
// be bound as SQL NULL and fail, which is why the writers below turn null into an empty string
// first.
const char *const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS intrh (dossierid INTEGER NOT NULL, jaar INTEGER NOT NULL, maand INTEGER NOT NULL, "
    "stelsel INTEGER NOT NULL, status INTEGER NOT NULL DEFAULT 0, voorlopig INTEGER NOT NULL DEFAULT 0, "
    "bgebruiker TEXT NOT NULL DEFAULT '', bdatum REAL NOT NULL DEFAULT 0, bbestand TEXT NOT NULL DEFAULT '', "
    "PRIMARY KEY (dossierid, jaar, maand, stelsel))",
    "CREATE TABLE IF NOT EXISTS intrd (dossierid INTEGER NOT NULL, jaar INTEGER NOT NULL, maand INTEGER NOT NULL, "
    "stelsel INTEGER NOT NULL, volgnr INTEGER NOT NULL, land TEXT NOT NULL DEFAULT '', goederencode TEXT NOT NULL "
    "DEFAULT '', oorsprong TEXT NOT NULL DEFAULT '', btwnr TEXT NOT NULL DEFAULT '', transactiecode INTEGER NOT NULL "
    "DEFAULT 1, gewest INTEGER NOT NULL DEFAULT 1, waarde REAL NOT NULL DEFAULT 0, gewicht REAL NOT NULL DEFAULT 0, "
    "ae REAL NOT NULL DEFAULT 0, transport INTEGER NOT NULL DEFAULT 3, incoterms TEXT NOT NULL DEFAULT '', "
    "manmod TEXT NOT NULL DEFAULT 'N', PRIMARY KEY (dossierid, jaar, maand, stelsel, volgnr))",
};

// Rounds to two decimals, halves away from zero: 0.125 becomes 12.5, then 13, then 0.13, and
// -0.125 becomes -0.13. Only the value of a line typed in by a user passes through here; amounts
// copied from documents are stored as they are.
double cents(double v)
{
    return std::round(v * 100) / 100;
}

// The values fill the question marks by position, so the order of each list must follow its SQL
// text exactly.
QSqlQuery run(QSqlDatabase db, const QString &sql, const QVariantList &values = {})
{
    return runBound(db, sql, values, "Intrastat declarations");
}

// Names a declaration in messages, with the month padded to two digits: year 2024, month 3, flow
// 19 gives "Intrastat 03/2024 stelsel 19".
QString declarationName(int jaar, int maand, int stelsel)
{
    return QStringLiteral("Intrastat %1/%2 stelsel %3").arg(maand, 2, 10, QLatin1Char('0')).arg(jaar).arg(stelsel);
}

// The status of a declaration, or -1 when it does not exist.
int declarationStatus(QSqlDatabase db, int dossier, int jaar, int maand, int stelsel)
{
    QSqlQuery q = run(db, QStringLiteral("SELECT status FROM intrh WHERE dossierid = ? AND jaar = ? AND maand = ? AND "
                                         "stelsel = ?"),
                      {dossier, jaar, maand, stelsel});
    // Stored statuses start at 0, so callers can test existence with "< 0" or ">= 0" and need no
    // second query.
    return q.next() ? q.value(0).toInt() : -1;
}

// Runs a write in one transaction after the rights check and answers its result.
void write(Call &c, const std::function<std::unique_ptr<TResult>(QSqlDatabase, int dossier)> &work)
{
    // The level check comes before anything touches the session or opens a transaction.
    if (!needsLevel(c, LevelUser))
        return;
    const int dossier = c.session->dossierId;
    // The work must return a result on every path, since the pointer is dereferenced below without
    // a test. It reports a refusal by returning a failure, not by throwing, so it should refuse
    // before its first change to the data.
    std::unique_ptr<TResult> result;
    c.server.storage().writeTransaction([&](QSqlDatabase db) { result = work(db, dossier); });
    c.setRecord(c.resultOrdinal(), *result);
}

// B_INTRH_Select(out pResult): the declarations, latest month first; "manmod" tells
// whether a line was changed by hand.
void selectDeclarations(Call &c)
{
    // Must stand first, because the query below takes the dossier from the session.
    if (refuseReadWithoutDossier(c))
        return;
    QSqlQuery q = run(c.server.storage().db(),
                      QStringLiteral("SELECT h.jaar, h.maand, h.stelsel, h.status, h.bgebruiker, h.bdatum, CASE WHEN "
                                     "EXISTS (SELECT 1 FROM intrd d WHERE d.dossierid = h.dossierid AND d.jaar = "
                                     "h.jaar AND d.maand = h.maand AND d.stelsel = h.stelsel AND d.manmod = 'J') THEN "
                                     "'J' ELSE 'N' END, h.bbestand FROM intrh h WHERE h.dossierid = ? ORDER BY h.jaar "
                                     "DESC, h.maand DESC, h.stelsel"),
                      {c.session->dossierId});
    auto t = std::make_unique<TFDMemTable>();
    // These columns follow the SELECT list one for one; the copy loop goes by position, so a
    // change in one place needs the same change in the other and in the loop's count of 8.
    const std::pair<const char *, FieldType> cols[] = {
        {"jaar", FieldType::Integer},      {"maand", FieldType::Integer},   {"stelsel", FieldType::Integer},
        {"status", FieldType::Integer},    {"bgebruiker", FieldType::String}, {"bdatum", FieldType::DateTime},
        {"manmod", FieldType::String},     {"bbestand", FieldType::String}};
    for (const auto &[name, type] : cols)
        t->AddField(QLatin1String(name), type, 0);
    t->Open();
    while (q.next()) {
        t->Append();
        for (int i = 0; i < 8; ++i) {
            // Column 5 is bdatum, stored as a REAL day number, and needs converting before it fits
            // a DateTime field.
            if (i == 5)
                t->Fields(i).SetAsVariant(ksb::rtl::toQDateTime(q.value(i).toDouble()));
            else
                t->Fields(i).SetAsVariant(q.value(i));
        }
        t->Post();
    }
    answerDataSet(c, QStringLiteral("INTRH"), std::move(t));
}

// Needed only when a declaration is made. The other calls look up an existing header, so a flow
// other than 19 or 29 simply finds nothing there.
bool validFlow(int stelsel)
{
    return stelsel == 19 || stelsel == 29;
}

// B_INTRH_Nieuw(pJaar, pMaand, pStelsel, pStatus, pVoorlopig): one line per Intrastat
// line of the month's purchase (19) or sales (29) documents; pStatus 2 takes only the
// definitively booked ones.
void newDeclaration(Call &c)
{
    const int jaar = c.inInt(0), maand = c.inInt(1), stelsel = c.inInt(2), status = c.inInt(3);
    const bool voorlopig = c.inBool(4);
    // Read before write() has checked the rights, so the session may still be null at this point.
    const QString user = c.session ? c.session->login : QString();
    write(c, [&](QSqlDatabase db, int dossier) -> std::unique_ptr<TResult> {
        // Checked before the QDate is built: month 13, for instance, would give an invalid date
        // and meaningless bounds for the period.
        if (jaar < 1900 || jaar > 9999 || maand < 1 || maand > 12)
            return failure(QStringLiteral("Ongeldige Maand"));
        if (!validFlow(stelsel))
            return failure(QStringLiteral("Ongeldig stelsel %1.").arg(stelsel));
        // Answers a repeated request with a readable message instead of letting the insert run
        // into the primary key.
        if (declarationStatus(db, dossier, jaar, maand, stelsel) >= 0)
            return failure(QStringLiteral("%1 bestaat al.").arg(declarationName(jaar, maand, stelsel)));
        const QDate from(jaar, maand, 1);
        // The period includes its start and excludes its end, so a time on the last day still
        // counts. For December 2024 it runs from 1 December 2024 up to, but not including, 1
        // January 2025.
        const double van = ksb::rtl::dateToDateTime(from), tot = ksb::rtl::dateToDateTime(from.addMonths(1));
        // The header starts at status 0 whatever pStatus was; that input only filters documents,
        // as "h.status >= 2" for 2 and "h.status >= 0" for other values. A month without matching
        // lines still leaves an empty declaration. The insert that follows numbers its rows from 1
        // in document order with ROW_NUMBER, and writeLine later continues after the highest
        // number.
        run(db, QStringLiteral("INSERT INTO intrh (dossierid, jaar, maand, stelsel, status, voorlopig, bgebruiker, "
                               "bdatum) VALUES (?, ?, ?, ?, 0, ?, ?, ?)"),
            {dossier, jaar, maand, stelsel, voorlopig ? 1 : 0, user.isNull() ? QStringLiteral("") : user,
             ksb::rtl::toDateTime(QDateTime::currentDateTime())});
        // The document lines' dates decide the month, as the pre-check counts them.
        run(db, QStringLiteral("INSERT INTO intrd (dossierid, jaar, maand, stelsel, volgnr, land, goederencode, "
                               "oorsprong, btwnr, transactiecode, gewest, waarde, gewicht, ae, transport, incoterms, "
                               "manmod) SELECT ?, ?, ?, ?, ROW_NUMBER() OVER (ORDER BY d.bjnr, d.dagb, d.volgnr, "
                               "d.lynnr, d.lynnr2, d.volgnr2), d.herkbest, d.gc, d.oorsprong, d.btwnr, "
                               "CAST(d.aard AS INTEGER), CAST(d.regio AS INTEGER), d.wbasis, d.massa, d.aanv, "
                               "CAST(d.vervoer AS INTEGER), d.incoterm, 'N' FROM doc_d4 d JOIN doc_headers h ON "
                               "h.dossierid = d.dossierid AND h.bjnr = d.bjnr AND h.soortdoc = d.soortdoc AND h.dagb = "
                               "d.dagb AND h.volgnr = d.volgnr JOIN doc_lines l ON l.dossierid = d.dossierid AND "
                               "l.bjnr = d.bjnr AND l.soortdoc = d.soortdoc AND l.dagb = d.dagb AND l.volgnr = "
                               "d.volgnr AND l.lynnr = d.lynnr AND l.lynnr2 = d.lynnr2 WHERE d.dossierid = ? AND "
                               "d.soortdoc = ? AND l.datum >= ? AND l.datum < ? AND h.status >= ?"),
            {dossier, jaar, maand, stelsel, dossier, stelsel == 19 ? QStringLiteral("A") : QStringLiteral("V"), van,
             tot, status == 2 ? 2 : 0});
        return okResult();
    });
}

// B_INTRH_Delete(pJaar, pMaand, pStelsel): a declaration of any status, with its lines.
void deleteDeclaration(Call &c)
{
    const int jaar = c.inInt(0), maand = c.inInt(1), stelsel = c.inInt(2);
    write(c, [&](QSqlDatabase db, int dossier) -> std::unique_ptr<TResult> {
        if (declarationStatus(db, dossier, jaar, maand, stelsel) < 0)
            return failure(QStringLiteral("%1 bestaat niet.").arg(declarationName(jaar, maand, stelsel)));
        // Both deletes share this key and run in the same transaction, so no lines stay behind
        // that a new declaration of the same month would collide with.
        const QVariantList key{dossier, jaar, maand, stelsel};
        run(db, QStringLiteral("DELETE FROM intrd WHERE dossierid = ? AND jaar = ? AND maand = ? AND stelsel = ?"), key);
        run(db, QStringLiteral("DELETE FROM intrh WHERE dossierid = ? AND jaar = ? AND maand = ? AND stelsel = ?"), key);
        return okResult();
    });
}

// B_INTRH_Bestand(pJaar, pMaand, pStelsel, pBestand): the path of the written file; a
// declaration that was not sent yet becomes "Lokaal ITX-Bestand".
void storeFile(Call &c)
{
    const int jaar = c.inInt(0), maand = c.inInt(1), stelsel = c.inInt(2);
    const QString bestand = c.inString(3).trimmed();
    write(c, [&](QSqlDatabase db, int dossier) -> std::unique_ptr<TResult> {
        if (declarationStatus(db, dossier, jaar, maand, stelsel) < 0)
            return failure(QStringLiteral("%1 bestaat niet.").arg(declarationName(jaar, maand, stelsel)));
        // The two-argument MAX of SQLite only ever raises the status: 0 and 1 become 2, while 3
        // stays 3, so storing a path again does not reopen a sent declaration for line edits.
        run(db, QStringLiteral("UPDATE intrh SET bbestand = ?, status = MAX(status, 2) WHERE dossierid = ? AND jaar = ? "
                               "AND maand = ? AND stelsel = ?"),
            {bestand.isNull() ? QStringLiteral("") : bestand, dossier, jaar, maand, stelsel});
        return okResult();
    });
}

// Must keep the order of both column lists in intrastatLines, since the table is filled from that
// query with these names.
const char *const kLineColumns[] = {"volgnr", "stelsel", "land",  "goederencode", "oorsprong", "btwnr", "transactiecode",
                                    "gewest", "waarde",  "gewicht", "ae",         "transport", "incoterms", "manmod"};
// Pairs by position with kLineColumns, fourteen entries each; only waarde is Currency, while
// gewicht and ae are Float.
const FieldType kLineTypes[] = {FieldType::Integer, FieldType::Integer,  FieldType::String,  FieldType::String,
                                FieldType::String,  FieldType::String,   FieldType::Integer, FieldType::Integer,
                                FieldType::Currency, FieldType::Float,   FieldType::Float,   FieldType::Integer,
                                FieldType::String,  FieldType::String};

// B_INTRD_Select(pJaar, pMaand, pStelsel, pSort, pGrouped, out pResult).
void selectLines(Call &c)
{
    if (refuseReadWithoutDossier(c))
        return;
    QSqlDatabase db = c.server.storage().db();
    const int jaar = c.inInt(0), maand = c.inInt(1), stelsel = c.inInt(2), sort = c.inInt(3);
    const bool grouped = c.inBool(4);
    // Tells a missing declaration from an empty one: the first is refused, the second gives a
    // table without rows.
    if (declarationStatus(db, c.session->dossierId, jaar, maand, stelsel) < 0)
        return refuseRead(c, QStringLiteral("%1 bestaat niet.").arg(declarationName(jaar, maand, stelsel)));
    QSqlQuery q = intrastatLines(db, c.session->dossierId, jaar, maand, stelsel, sort, grouped);
    QStringList names;
    for (const char *n : kLineColumns)
        names << QLatin1String(n);
    auto t = tableFromQuery(q, names, QList<FieldType>(std::begin(kLineTypes), std::end(kLineTypes)));
    answerDataSet(c, QStringLiteral("INTRD"), std::move(t));
}

// Only asks whether a row comes back; the selected value is not read, so "SELECT 1" is enough.
bool known(QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q = run(db, sql, values);
    return q.next();
}

// The declaration of a line write, or the refusal when it does not exist or was sent.
std::unique_ptr<TResult> linesFrozen(QSqlDatabase db, int dossier, int jaar, int maand, int stelsel)
{
    // A null result means the caller may go on. Statuses 0 to 2 pass, so lines can still change
    // after a local file was written; 3 and higher are refused.
    const int status = declarationStatus(db, dossier, jaar, maand, stelsel);
    if (status < 0)
        return failure(QStringLiteral("%1 bestaat niet.").arg(declarationName(jaar, maand, stelsel)));
    if (status >= 3)
        return failure(QStringLiteral("De lijnen van een verzonden Intrastat aangifte kunnen niet meer gewijzigd worden."));
    return nullptr;
}

// The eleven values of a line, from the call's ordinal `first` on.
struct LineValues {
    // The members stand in the order of the call's parameters, which lineValues counts on from the
    // first ordinal.
    QString land, goederencode, oorsprong, btwnr;
    int transactie = 0, gewest = 0;
    double waarde = 0, gewicht = 0, ae = 0;
    int transport = 0;
    QString incoterms;
};

// Reads eleven consecutive ordinals: 3 to 13 for an insert, 4 to 14 for an update, where the line
// number comes first. Country codes and incoterms are trimmed and put in upper case, so " de" is
// looked up as "DE"; the goods code and partner number are only trimmed. The value is rounded to
// cents, but gewicht and ae keep their decimals.
LineValues lineValues(const Call &c, int first)
{
    LineValues v;
    v.land = c.inString(first).trimmed().toUpper();
    v.goederencode = c.inString(first + 1).trimmed();
    v.oorsprong = c.inString(first + 2).trimmed().toUpper();
    v.btwnr = c.inString(first + 3).trimmed();
    v.transactie = c.inInt(first + 4);
    v.gewest = c.inInt(first + 5);
    v.waarde = cents(c.inDouble(first + 6));
    v.gewicht = c.inDouble(first + 7);
    v.ae = c.inDouble(first + 8);
    v.transport = c.inInt(first + 9);
    v.incoterms = c.inString(first + 10).trimmed().toUpper();
    return v;
}

// Why a line cannot be stored, or empty: the country and goods code must be the
// dossier's; arrivals carry no origin and partner.
QString lineFault(QSqlDatabase db, int dossier, int stelsel, LineValues &v)
{
    // The lookups are per dossier, so a country known in one dossier can be refused in another. An
    // empty code gets no exception here.
    if (!known(db, QStringLiteral("SELECT 1 FROM doslanden WHERE dossierid = ? AND isoafk = ?"), {dossier, v.land}))
        return QStringLiteral("Onbekend land %1.").arg(v.land);
    if (!known(db, QStringLiteral("SELECT 1 FROM dosisgc WHERE dossierid = ? AND iscode = ?"), {dossier, v.goederencode}))
        return QStringLiteral("Onbekende goederencode %1.").arg(v.goederencode);
    // Changes the caller's values: outside flow 29 a given origin and partner are dropped without
    // a message. For 29 the origin may stay empty, but once filled in it must be a known country;
    // the partner number is not looked up.
    if (stelsel != 29)
        v.oorsprong = v.btwnr = QStringLiteral("");
    else if (!v.oorsprong.isEmpty()
             && !known(db, QStringLiteral("SELECT 1 FROM doslanden WHERE dossierid = ? AND isoafk = ?"),
                       {dossier, v.oorsprong}))
        return QStringLiteral("Onbekend land van oorsprong %1.").arg(v.oorsprong);
    // Reached only when no fault was found. It replaces null strings, which the NOT NULL columns
    // would reject, so values must pass through this function before they are stored.
    for (QString *s : {&v.land, &v.goederencode, &v.oorsprong, &v.btwnr, &v.incoterms})
        if (s->isNull())
            *s = QStringLiteral("");
    return {};
}

// B_INTRD_Insert (pJaar, pMaand, pStelsel, eleven values) and B_INTRD_Update (with
// pVolgnr before the values).
void writeLine(Call &c, bool insert)
{
    const int jaar = c.inInt(0), maand = c.inInt(1), stelsel = c.inInt(2);
    // An insert has no line number among its inputs, so all later ordinals sit one place lower
    // than for an update.
    const int volgnr = insert ? 0 : c.inInt(3);
    LineValues v = lineValues(c, insert ? 3 : 4);
    write(c, [&](QSqlDatabase db, int dossier) -> std::unique_ptr<TResult> {
        // Comes before the check of the values, so a sent or missing declaration is reported
        // first, whatever the line holds.
        if (auto refused = linesFrozen(db, dossier, jaar, maand, stelsel))
            return refused;
        const QString fault = lineFault(db, dossier, stelsel, v);
        if (!fault.isEmpty())
            return failure(fault);
        const QVariantList key{dossier, jaar, maand, stelsel};
        // Runs from land to incoterms in the column order of both statements below. The key goes
        // before these values in the INSERT and after them in the UPDATE, where it belongs to the
        // WHERE clause.
        const QVariantList values{v.land,   v.goederencode, v.oorsprong, v.btwnr,     v.transactie, v.gewest,
                                  v.waarde, v.gewicht,      v.ae,        v.transport, v.incoterms};
        if (insert) {
            QSqlQuery n = run(db, QStringLiteral("SELECT COALESCE(MAX(volgnr), 0) + 1 FROM intrd WHERE dossierid = ? AND "
                                                 "jaar = ? AND maand = ? AND stelsel = ?"),
                              key);
            // An aggregate without GROUP BY gives exactly one row even when no line exists, so the
            // result of next() needs no test.
            n.next();
            run(db, QStringLiteral("INSERT INTO intrd (dossierid, jaar, maand, stelsel, volgnr, land, goederencode, "
                                   "oorsprong, btwnr, transactiecode, gewest, waarde, gewicht, ae, transport, incoterms, "
                                   "manmod) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'J')"),
                key + QVariantList{n.value(0).toInt()} + values);
            return okResult();
        }
        // Marks the line as changed by hand, even if the new values equal the old ones;
        // selectDeclarations then shows 'J' for the whole declaration.
        QSqlQuery q = run(db, QStringLiteral("UPDATE intrd SET land = ?, goederencode = ?, oorsprong = ?, btwnr = ?, "
                                             "transactiecode = ?, gewest = ?, waarde = ?, gewicht = ?, ae = ?, "
                                             "transport = ?, incoterms = ?, manmod = 'J' WHERE dossierid = ? AND jaar "
                                             "= ? AND maand = ? AND stelsel = ? AND volgnr = ?"),
                          values + key + QVariantList{volgnr});
        // SQLite counts matched rows, also when nothing in them differs, so zero means that there
        // is no line with this number.
        if (q.numRowsAffected() < 1)
            return failure(QStringLiteral("Lijn %1 bestaat niet.").arg(volgnr));
        return okResult();
    });
}

// B_INTRD_Delete(pJaar, pMaand, pStelsel, pVolgNr).
void deleteLine(Call &c)
{
    const int jaar = c.inInt(0), maand = c.inInt(1), stelsel = c.inInt(2), volgnr = c.inInt(3);
    write(c, [&](QSqlDatabase db, int dossier) -> std::unique_ptr<TResult> {
        if (auto refused = linesFrozen(db, dossier, jaar, maand, stelsel))
            return refused;
        // The remaining lines keep their numbers, so numbers held by a client stay valid after the
        // delete.
        QSqlQuery q = run(db, QStringLiteral("DELETE FROM intrd WHERE dossierid = ? AND jaar = ? AND maand = ? AND "
                                             "stelsel = ? AND volgnr = ?"),
                          {dossier, jaar, maand, stelsel, volgnr});
        if (q.numRowsAffected() < 1)
            return failure(QStringLiteral("Lijn %1 bestaat niet.").arg(volgnr));
        return okResult();
    });
}

// Fills demo data relative to today. INSERT OR IGNORE leaves declarations and lines with an
// existing key untouched, so a restart keeps edits to them; a demo line deleted meanwhile comes
// back if the month is still the same.
void seedDemo(QSqlDatabase db)
{
    // The dossier is bound twice because one statement inserts two countries.
    for (int dossier : {1, 2})
        run(db, QStringLiteral("INSERT OR IGNORE INTO doslanden (dossierid, isoafk, land, eu, land2, land3) VALUES "
                               "(?, 'DE', 'Duitsland', 'J', 'Allemagne', 'Germany'), "
                               "(?, 'CN', 'China', 'N', 'Chine', 'China')"),
            {dossier, dossier});
    // Qt moves a day that does not exist back to the month's end: from 31 March 2025 this gives 28
    // February and then 28 January. Only year and month are used below, so the shift of the day
    // does no harm.
    const QDate last = QDate::currentDate().addMonths(-1), before = last.addMonths(-1);
    // The third day of the month after the declared one: for February 2025 that is 1 March plus
    // two days, 3 March. The value counts days, so "made - 30" below dates the older declaration 1
    // February.
    const double made = ksb::rtl::dateToDateTime(QDate(last.year(), last.month(), 1).addMonths(1).addDays(2));
    // Three declarations with statuses 0, 1 and 3, so the demo has both editable ones and one
    // whose lines are frozen.
    run(db, QStringLiteral("INSERT OR IGNORE INTO intrh (dossierid, jaar, maand, stelsel, status, bgebruiker, bdatum, "
                           "bbestand) VALUES (1, ?, ?, 19, 0, 'demo', ?, ''), (1, ?, ?, 29, 1, 'demo', ?, ''), "
                           "(1, ?, ?, 19, 3, 'demo', ?, ?)"),
        {last.year(), last.month(), made, last.year(), last.month(), made, before.year(), before.month(), made - 30,
         QStringLiteral("/home/demo/Quarnel5/%1%219.XML").arg(before.year()).arg(before.month(), 2, 10, QLatin1Char('0'))});
    // Arrivals from Germany, the Netherlands and France; dispatches to Germany of goods
    // made in China and Belgium.
    struct Line {
        int stelsel, volgnr;
        const char *land, *gc, *oorsprong, *btwnr;
        int transport;
        const char *inco;
        double waarde, gewicht, ae;
        const char *manmod;
    };
    // These rows skip lineFault, so they must keep its rules themselves: arrivals (19) have empty
    // origin and partner, dispatches (29) fill them. The single 'J' makes the arrivals declaration
    // show as changed by hand.
    const Line lines[] = {
        {19, 1, "DE", "84713000", "", "", 3, "DAP", 12450.00, 310.5, 25, "N"},
        {19, 2, "DE", "22042110", "", "", 3, "DAP", 1890.40, 42.0, 120, "N"},
        {19, 3, "NL", "84714100", "", "", 3, "EXW", 5320.00, 150.0, 0, "N"},
        {19, 4, "FR", "48025690", "", "", 1, "CIF", 780.25, 920.0, 0, "J"},
        {19, 5, "DE", "19059080", "", "", 3, "FOB", 2410.00, 380.0, 0, "N"},
        {29, 1, "DE", "84713000", "CN", "DE123456789", 3, "DAP", 8900.00, 180.0, 18, "N"},
        {29, 2, "DE", "84714100", "CN", "DE123456789", 3, "DAP", 640.00, 12.5, 40, "N"},
        {29, 3, "NL", "19059080", "BE", "NL123456789B01", 3, "EXW", 1450.75, 610.0, 0, "N"},
    };
    for (const Line &l : lines)
        run(db, QStringLiteral("INSERT OR IGNORE INTO intrd (dossierid, jaar, maand, stelsel, volgnr, land, "
                               "goederencode, oorsprong, btwnr, transactiecode, gewest, waarde, gewicht, ae, transport, "
                               "incoterms, manmod) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, 1, 1, ?, ?, ?, ?, ?, ?)"),
            {last.year(), last.month(), l.stelsel, l.volgnr, QLatin1String(l.land), QLatin1String(l.gc),
             QLatin1String(l.oorsprong), QLatin1String(l.btwnr), l.waarde, l.gewicht, l.ae, l.transport,
             QLatin1String(l.inco), QLatin1String(l.manmod)});
    // Leaves out oorsprong, btwnr and manmod, which take the table's defaults of two empty strings
    // and 'N'.
    run(db, QStringLiteral("INSERT OR IGNORE INTO intrd (dossierid, jaar, maand, stelsel, volgnr, land, goederencode, "
                           "transactiecode, gewest, waarde, gewicht, ae, transport, incoterms) VALUES "
                           "(1, ?, ?, 19, 1, 'DE', '84713000', 1, 1, 9870.00, 240.0, 20, 3, 'DAP')"),
        {before.year(), before.month()});
}

} // namespace

// Returns the executed query, still before its first row. The sort and grouping only alter the SQL
// text; the bound key is the same in each case. It does not check that the declaration exists: a
// missing one just gives no rows, so selectLines tests that beforehand.
QSqlQuery intrastatLines(QSqlDatabase db, int dossier, int jaar, int maand, int stelsel, int sort, bool grouped)
{
    // The sort number picks one of these fixed texts, so 2 gives "waarde, volgnr"; a number
    // outside 0 to 5 falls back to volgnr alone. The trailing volgnr settles ties, which keeps the
    // order the same between calls.
    static const char *const orders[] = {"goederencode, volgnr", "land, volgnr", "waarde, volgnr",
                                         "gewicht, volgnr",      "transport, volgnr", "ae, volgnr"};
    const QString order = QLatin1String(sort >= 0 && sort < 6 ? orders[sort] : "volgnr");
    const QString columns = grouped
        ? QStringLiteral("MIN(volgnr) AS volgnr, stelsel, land, goederencode, oorsprong, btwnr, transactiecode, gewest, "
                         "SUM(waarde) AS waarde, SUM(gewicht) AS gewicht, SUM(ae) AS ae, transport, incoterms, "
                         "MAX(manmod) AS manmod")
        : QStringLiteral("volgnr, stelsel, land, goederencode, oorsprong, btwnr, transactiecode, gewest, waarde, "
                         "gewicht, ae, transport, incoterms, manmod");
    // Lines merge only when all of these columns agree. The flow need not be listed, because the
    // WHERE clause already fixes it to one value.
    const QString group = grouped ? QStringLiteral(" GROUP BY land, transactiecode, gewest, goederencode, transport, "
                                                   "incoterms, oorsprong, btwnr")
                                  : QString();
    return run(db,
               QStringLiteral("SELECT %1 FROM intrd WHERE dossierid = ? AND jaar = ? AND maand = ? AND stelsel "
                              "= ?%2 ORDER BY %3")
                   .arg(columns, group, order),
               {dossier, jaar, maand, stelsel});
}

void installIntrastatDeclarations(StandinServer &server)
{
    QSqlDatabase db = server.storage().db();
    // Must come before seedDemo, which inserts into these tables. That function also writes
    // doslanden, which kSchema does not create, so that table has to exist already when the demo
    // option is on.
    runSchema(db, kSchema, "creating the Intrastat declaration tables");
    if (server.options().demo)
        seedDemo(db);
    server.addHandler(QStringLiteral("B_INTRH_Select"), selectDeclarations);
    server.addHandler(QStringLiteral("B_INTRH_Nieuw"), newDeclaration);
    server.addHandler(QStringLiteral("B_INTRH_Delete"), deleteDeclaration);
    server.addHandler(QStringLiteral("B_INTRH_Bestand"), storeFile);
    server.addHandler(QStringLiteral("B_INTRD_Select"), selectLines);
    // Insert and update share writeLine; the flag decides whether a line number is read from the
    // call, so each name must keep its own value.
    server.addHandler(QStringLiteral("B_INTRD_Insert"), [](Call &c) { writeLine(c, true); });
    server.addHandler(QStringLiteral("B_INTRD_Update"), [](Call &c) { writeLine(c, false); });
    server.addHandler(QStringLiteral("B_INTRD_Delete"), deleteLine);
}

} // namespace ksb::standin
