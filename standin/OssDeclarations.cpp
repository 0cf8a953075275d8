/*
 * Keeps OSS VAT declarations per dossier and year in two tables, a header per declaration and its
 * country lines, and answers the calls that list, create, delete, edit and export them. Creating a
 * declaration fixes its period, stores the header and then copies the matching sales from the
 * ledger lines into its own rows, so later bookings don't alter it. After that its lines change
 * through the line-editing call, which marks them as manual. The line listing and the XML export
 * share one summary query and so show the same totals. Handlers hold no state between calls:
 * everything passes through the database, and the writing ones are registered under a write lock
 * because they check or number first and store afterwards.
 */
#include "OssDeclarations.h"

#include "Answers.h"
#include "StandinServer.h"

#include "DateTime.h"
#include "KSB500Objects.h"
#include "MemTable.h"
#include "TFDJSONDataSets.h"

#include <QDate>
#include <QSqlQuery>
#include <QXmlStreamWriter>

#include <cmath>

namespace ksb::standin {

namespace {

using FT = ksb::memtable::FieldType;

// A line hangs on its header through dossierid, jaar and volgnr, but no foreign key enforces this,
// so the code itself must check for the header and delete both. The doc_ defaults (-1 or empty)
// and a NULL bdatum mark a line that comes from no document, as with one entered by hand.
const char *const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS oss_h (dossierid INTEGER NOT NULL, jaar INTEGER NOT NULL, volgnr INTEGER NOT NULL, "
    "oms TEXT NOT NULL DEFAULT '', soort INTEGER NOT NULL DEFAULT 0, km TEXT NOT NULL DEFAULT 'K', "
    "period INTEGER NOT NULL DEFAULT 1, PRIMARY KEY (dossierid, jaar, volgnr))",
    "CREATE TABLE IF NOT EXISTS oss_d (dossierid INTEGER NOT NULL, jaar INTEGER NOT NULL, volgnr INTEGER NOT NULL, "
    "lynnr INTEGER NOT NULL, isoafk TEXT NOT NULL DEFAULT '', supplytype TEXT NOT NULL DEFAULT '', "
    "vatratetype TEXT NOT NULL DEFAULT '', tarief REAL NOT NULL DEFAULT 0, omzet REAL NOT NULL DEFAULT 0, "
    "btw REAL NOT NULL DEFAULT 0, manmod INTEGER NOT NULL DEFAULT 0, doc_bjnr INTEGER NOT NULL DEFAULT -1, "
    "doc_soortdoc TEXT NOT NULL DEFAULT '', doc_dagb TEXT NOT NULL DEFAULT '', doc_volgnr INTEGER NOT NULL DEFAULT -1, "
    "doc_lynnr INTEGER NOT NULL DEFAULT -1, doc_lynnr2 INTEGER NOT NULL DEFAULT -1, doc TEXT NOT NULL DEFAULT '', "
    "bdatum REAL, klnr TEXT NOT NULL DEFAULT '', naam1 TEXT NOT NULL DEFAULT '', gem TEXT NOT NULL DEFAULT '', "
    "PRIMARY KEY (dossierid, jaar, volgnr, lynnr))",
};

// Rounds to cents, halves away from zero: 1234.56 at 21% is 259.2576 and becomes 259.26, and
// -0.125 becomes -0.13.
double round2(double v)
{
    return std::round(v * 100.0) / 100.0;
}

QSqlDatabase dbOf(Call &c)
{
    return c.server.storage().db();
}

// A volgnr is unique only within its dossier and year, so all three values are needed to find a
// header.
bool declarationExists(QSqlDatabase db, int dossier, int jaar, int volgnr)
{
    return runBound(db, QStringLiteral("SELECT 1 FROM oss_h WHERE dossierid = ? AND jaar = ? AND volgnr = ?"),
                    {dossier, jaar, volgnr}, "reading the OSS declaration")
        .next();
}

// B_OSSh_Get(pJaar, pVolgnr, out pResult): the declarations of a year (-1: all numbers).
void listDeclarations(Call &c)
{
    if (refuseReadWithoutDossier(c))
        return;
    // The number is bound twice because each question mark takes its own value: once for the test
    // on -1, once for the comparison.
    const int volgnr = c.inInt(1);
    QSqlQuery q = runBound(dbOf(c),
                           QStringLiteral("SELECT jaar, volgnr, oms, soort, km, period FROM oss_h WHERE dossierid = ? AND "
                                          "jaar = ? AND (? = -1 OR volgnr = ?) ORDER BY volgnr"),
                           {c.session->dossierId, c.inInt(0), volgnr, volgnr}, "reading the OSS declarations");
    // Names and types are matched to the SELECT by position, so a column added to the query needs
    // an entry in both lists at the same place.
    answerDataSet(c, QStringLiteral("OSSH"), tableFromQuery(q, {"jaar", "volgnr", "oms", "soort", "km", "period"},
                                                            {FT::Integer, FT::Integer, FT::String, FT::Integer, FT::String,
                                                             FT::Integer}));
}

// The standard rate of a member state from its boxes (the one for goods first), 0 without one.
double standardRate(QSqlDatabase db, int dossier, const QString &iso)
{
    // The comparison with 'GOODS' yields 1 or 0, so descending order puts goods boxes first;
    // rooster settles the order among equals and just the first row is used.
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT tarief FROM osspar WHERE dossierid = ? AND isoafk = ? AND vatratetype = "
                                          "'STANDARD' ORDER BY supplytype = 'GOODS' DESC, rooster"),
                           {dossier, iso}, "reading the OSS boxes");
    // Without a box the sale is still listed, with rate 0 and therefore VAT 0, rather than
    // dropped.
    return q.next() ? q.value(0).toDouble() : 0;
}

// The sales of the period to consumers (no VAT number) in other member states: one line
// per revenue line of such a document, at the country's standard rate.
void composeLines(QSqlDatabase db, int dossier, int jaar, int volgnr, const QDate &from, const QDate &to)
{
    // Revenue lines need not carry the customer, so the inner query takes one customer number per
    // document (the highest, if there are several); joining on that single row keeps revenue lines
    // from being doubled. Documents without a customer, or with a country not marked eu = 'J',
    // fall out through the inner joins. Credit minus debit makes a sale positive and a reversal
    // negative. The end date is exclusive, one day after the last, so a booking with a time on the
    // last day still counts.
    QSqlQuery q = runBound(
        db,
        QStringLiteral(
            "SELECT l.bjnr, l.soortdoc, l.dagb, l.volgnr, l.lynnr, l.lynnr2, l.datum, l.cr - l.db, a.isoland, a.klnr, "
            "a.naam1, a.gem FROM doc_lines l JOIN (SELECT dossierid, bjnr, soortdoc, dagb, volgnr, MAX(klnr) AS klnr "
            "FROM doc_lines WHERE kl = 'K' AND klnr <> '' GROUP BY dossierid, bjnr, soortdoc, dagb, volgnr) k ON "
            "k.dossierid = l.dossierid AND k.bjnr = l.bjnr AND k.soortdoc = l.soortdoc AND k.dagb = l.dagb AND "
            "k.volgnr = l.volgnr JOIN dosadr a ON a.dossierid = l.dossierid AND a.kl = 'K' AND a.klnr = k.klnr "
            "JOIN doslanden c ON c.dossierid = a.dossierid AND c.isoafk = a.isoland AND c.eu = 'J' "
            "WHERE l.dossierid = ? AND l.soortdoc = 'V' AND l.brs LIKE '7%' AND l.datum >= ? AND l.datum < ? AND "
            "a.isoland <> 'BE' AND a.btwnr = '' ORDER BY l.datum, l.dagb, l.volgnr, l.lynnr"),
        {dossier, ksb::rtl::dateToDateTime(from), ksb::rtl::dateToDateTime(to.addDays(1))}, "reading the period's sales");
    // Numbering starts from 1, which fits only a declaration that has no lines yet; on an existing
    // one the primary key would clash.
    int lynnr = 0;
    while (q.next()) {
        const QString iso = q.value(8).toString().trimmed().toUpper();
        const double tarief = standardRate(db, dossier, iso);
        // Turnover is rounded before VAT is derived from it, so the stored VAT always follows from
        // the stored amount: a reversal of 80.00 at 21% gives -80.00 and -16.80.
        const double omzet = round2(q.value(7).toDouble());
        // Each ledger line enters as goods at the standard rate with manmod 0; a service or a
        // reduced rate has to be set afterwards through writeLine. The ledger keys are kept in the
        // doc_ columns so that the line can be traced to its booking.
        runBound(db,
                 QStringLiteral("INSERT INTO oss_d (dossierid, jaar, volgnr, lynnr, isoafk, supplytype, vatratetype, "
                                "tarief, omzet, btw, manmod, doc_bjnr, doc_soortdoc, doc_dagb, doc_volgnr, doc_lynnr, "
                                "doc_lynnr2, doc, bdatum, klnr, naam1, gem) VALUES (?, ?, ?, ?, ?, 'GOODS', 'STANDARD', ?, "
                                "?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {dossier, jaar, volgnr, ++lynnr, iso, tarief, omzet, round2(omzet * tarief / 100), q.value(0),
                  q.value(1), q.value(2), q.value(3), q.value(4), q.value(5), q.value(3).toString(), q.value(6),
                  q.value(9), q.value(10), q.value(11)},
                 "storing an OSS line");
    }
}

// B_OSSh_I(pJaar, pSoort, pOms, pKM, pPeriod): a new declaration with the period's lines.
void createDeclaration(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    const int jaar = c.inInt(0), soort = c.inInt(1), period = c.inInt(4);
    const QString km = c.inString(3).trimmed().toUpper();
    // Year, scheme and period are all checked before anything is stored, since the period dates
    // below are built from them without further tests.
    if (jaar < 2000 || jaar > 2999)
        return answerResult(c, failure(QStringLiteral("Ongeldig jaar %1.").arg(jaar)));
    if (soort < 0 || soort > 2)
        return answerResult(c, failure(QStringLiteral("Onbekende OSS regeling.")));
    // The upper limit depends on km: period 5 is refused for a quarter (K) but accepted for a
    // month (M).
    if ((km != QLatin1String("K") && km != QLatin1String("M")) || period < 1 || period > (km == QLatin1String("K") ? 4 : 12))
        return answerResult(c, failure(QStringLiteral("Ongeldige periode.")));
    QSqlDatabase db = dbOf(c);
    const int dossier = c.session->dossierId;
    // The table's key doesn't cover scheme and period, so this query is what keeps them unique. It
    // must run under the same write lock as the insert below, or two calls could both find
    // nothing.
    if (runBound(db, QStringLiteral("SELECT 1 FROM oss_h WHERE dossierid = ? AND jaar = ? AND soort = ? AND km = ? AND "
                                    "period = ?"),
                 {dossier, jaar, soort, km, period}, "reading the OSS declarations")
            .next())
        return answerResult(c, failure(QStringLiteral("Er bestaat al een OSS aangifte voor deze periode.")));
    // Numbers run per dossier and year, from 1 when there are none. Gaps are not filled, but
    // deleting the highest number frees it: with 1 and 2 present the next is 3, and after deleting
    // 3 it is 3 again.
    QSqlQuery n = runBound(db, QStringLiteral("SELECT COALESCE(MAX(volgnr), 0) + 1 FROM oss_h WHERE dossierid = ? AND jaar = ?"),
                           {dossier, jaar}, "numbering the OSS declaration");
    const int volgnr = n.next() ? n.value(0).toInt() : 1;
    // A description over 60 characters is cut silently, not refused.
    runBound(db, QStringLiteral("INSERT INTO oss_h (dossierid, jaar, volgnr, oms, soort, km, period) VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {dossier, jaar, volgnr, c.inString(2).left(60), soort, km, period}, "storing the OSS declaration");
    // The first month of quarter n is 3n - 2, so quarter 2 starts in month 4, on 1 April.
    const QDate from = km == QLatin1String("K") ? QDate(jaar, 3 * period - 2, 1) : QDate(jaar, period, 1);
    // Going to the start of the next period and back one day gives the right month length and
    // crosses the year: 1 April gives 30 June, and month 12 gives 31 December.
    const QDate to = from.addMonths(km == QLatin1String("K") ? 3 : 1).addDays(-1);
    // A period without matching sales is no error: the declaration then exists with no lines, and
    // they can be added by hand.
    composeLines(db, dossier, jaar, volgnr, from, to);
    auto r = okResult();
    // The caller learns the new number from DPar1, as it couldn't choose it itself.
    r->DPar1 = volgnr;
    answerResult(c, std::move(r));
}

// B_OSSh_D(pJaar, pVolgnr).
void deleteDeclaration(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    // The order dossier, year, number must match the placeholders in both deletes below.
    const QVariantList key{c.session->dossierId, c.inInt(0), c.inInt(1)};
    QSqlDatabase db = dbOf(c);
    // Deleting no rows would succeed in SQL, so an unknown declaration has to be detected here to
    // be reported.
    if (!declarationExists(db, key[0].toInt(), key[1].toInt(), key[2].toInt()))
        return answerResult(c, failure(QStringLiteral("De OSS aangifte bestaat niet.")));
    // The lines must go too, because a freed number can be given out again: leftover lines would
    // then show up under the new declaration or clash with its line numbers.
    runBound(db, QStringLiteral("DELETE FROM oss_d WHERE dossierid = ? AND jaar = ? AND volgnr = ?"), key, "deleting OSS lines");
    runBound(db, QStringLiteral("DELETE FROM oss_h WHERE dossierid = ? AND jaar = ? AND volgnr = ?"), key,
             "deleting the OSS declaration");
    answerResult(c, okResult());
}

// The rate is part of the grouping, so one country can give several rows: demo declaration 1
// yields FR at 20, NL reduced at 9 and NL standard at 21. The left join keeps a country without a
// row in doslanden, with an empty name. VAT is the sum of the rounded line amounts, not
// recomputed: two lines of 1.12 at 21% give 0.24 each, so 0.48, where 2.24 at once would give
// 0.47. Both users read the columns by position.
const char kSummarySql[] =
    "SELECT d.isoafk, COALESCE(l.land, ''), d.supplytype, d.vatratetype, d.tarief, SUM(d.omzet), SUM(d.btw) FROM oss_d d "
    "LEFT JOIN doslanden l ON l.dossierid = d.dossierid AND l.isoafk = d.isoafk WHERE d.dossierid = ? AND d.jaar = ? AND "
    "d.volgnr = ? GROUP BY d.isoafk, l.land, d.supplytype, d.vatratetype, d.tarief ORDER BY d.isoafk, d.supplytype, "
    "d.vatratetype, d.tarief";

// B_OSSd_Get(pJaar, pVolgnr, out pResult): the lines ("OSSD") and the summary ("OSSD2").
void listLines(Call &c)
{
    if (refuseReadWithoutDossier(c))
        return;
    // The header isn't looked up here, so an unknown declaration gives two empty data sets instead
    // of a failure.
    const QVariantList key{c.session->dossierId, c.inInt(0), c.inInt(1)};
    QSqlDatabase db = dbOf(c);
    QSqlQuery d = runBound(db,
                           QStringLiteral("SELECT jaar, volgnr, lynnr, isoafk, supplytype, vatratetype, tarief, omzet, btw, "
                                          "manmod, doc_bjnr, doc_soortdoc, doc_dagb, doc_volgnr, doc_lynnr, doc_lynnr2, doc, "
                                          "bdatum, klnr, naam1, gem FROM oss_d WHERE dossierid = ? AND jaar = ? AND "
                                          "volgnr = ? ORDER BY lynnr"),
                           key, "reading the OSS lines");
    QSqlQuery s = runBound(db, QLatin1String(kSummarySql), key, "reading the OSS summary");
    ksb::datasnap::TFDJSONDataSets sets;
    // The rate is sent as a float and the amounts as currency; manmod is stored as 0 or 1 and goes
    // out as a boolean.
    sets.Add(QStringLiteral("OSSD"),
             tableFromQuery(d,
                            {"jaar", "volgnr", "lynnr", "isoafk", "supplytype", "vatratetype", "tarief", "omzet", "btw",
                             "manmod", "doc_bjnr", "doc_soortdoc", "doc_dagb", "doc_volgnr", "doc_lynnr", "doc_lynnr2",
                             "doc", "bdatum", "klnr", "naam1", "gem"},
                            {FT::Integer, FT::Integer, FT::Integer, FT::String, FT::String, FT::String, FT::Float,
                             FT::Currency, FT::Currency, FT::Boolean, FT::Integer, FT::String, FT::String, FT::Integer,
                             FT::Integer, FT::Integer, FT::String, FT::Date, FT::String, FT::String, FT::String}));
    sets.Add(QStringLiteral("OSSD2"), tableFromQuery(s, {"isoafk", "land", "supplytype", "vatratetype", "tarief", "omzet", "btw"},
                                                     {FT::String, FT::String, FT::String, FT::String, FT::Float,
                                                      FT::Currency, FT::Currency}));
    answerDataSets(c, sets);
}

// B_OSSd_IUD(pMode, pOSSd): adds ("I", the next line number), changes ("U") or deletes
// ("D") a line; added and changed lines count as entered by hand.
void writeLine(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    // The local variable record keeps the received object alive and d merely points into it, so
    // record must last until the end of the function. The cast gives null both when nothing was
    // sent and when the object is of another type.
    auto record = c.inRecord(1);
    const auto *d = dynamic_cast<const TOSSd *>(record.get());
    const QString mode = c.inString(0).trimmed();
    if (!d)
        return answerResult(c, failure(QStringLiteral("Geen OSS boeking ontvangen.")));
    const int dossier = c.session->dossierId;
    QSqlDatabase db = dbOf(c);
    // Without this check a line could be stored under a declaration that doesn't exist, as the
    // tables wouldn't prevent it.
    if (!declarationExists(db, dossier, d->Jaar, d->Volgnr))
        return answerResult(c, failure(QStringLiteral("De OSS aangifte bestaat niet.")));
    const QVariantList line{dossier, d->Jaar, d->Volgnr, d->Lynnr};
    const bool exists = runBound(db, QStringLiteral("SELECT 1 FROM oss_d WHERE dossierid = ? AND jaar = ? AND volgnr = ? AND lynnr = ?"),
                                 line, "reading an OSS line")
                            .next();
    // Deleting is handled before the checks on country and types, so a line can still be removed
    // when its country no longer counts as a member state.
    if (mode == QLatin1String("D")) {
        if (!exists)
            return answerResult(c, failure(QStringLiteral("De OSS boeking bestaat niet.")));
        runBound(db, QStringLiteral("DELETE FROM oss_d WHERE dossierid = ? AND jaar = ? AND volgnr = ? AND lynnr = ?"), line,
                 "deleting an OSS line");
        return answerResult(c, okResult());
    }
    if (mode != QLatin1String("I") && mode != QLatin1String("U"))
        return answerResult(c, failure(QStringLiteral("Onbekende bewerking.")));
    // The country code is accepted in lower case or with spaces around it, while supply type and
    // rate type below must match exactly.
    const QString iso = d->IsoAfk.trimmed().toUpper();
    if (!runBound(db, QStringLiteral("SELECT 1 FROM doslanden WHERE dossierid = ? AND isoafk = ? AND eu = 'J'"), {dossier, iso},
                  "reading the countries")
             .next())
        return answerResult(c, failure(QStringLiteral("'%1' is geen land van de Europese Unie.").arg(iso)));
    if (d->SupplyType != QLatin1String("GOODS") && d->SupplyType != QLatin1String("SERVICES"))
        return answerResult(c, failure(QStringLiteral("Onbekend OSS Supplytype '%1'.").arg(d->SupplyType)));
    if (d->VatRateType != QLatin1String("STANDARD") && d->VatRateType != QLatin1String("REDUCED"))
        return answerResult(c, failure(QStringLiteral("Onbekend OSS VatRateType '%1'.").arg(d->VatRateType)));
    // The order serves both statements below: it follows the SET list of the update and the
    // columns after lynnr in the insert. VAT is stored as received, rounded to cents, and isn't
    // checked against rate times turnover.
    const QVariantList values{iso, d->SupplyType, d->VatRateType, d->Tarief, round2(d->Omzet), round2(d->Btw)};
    if (mode == QLatin1String("U")) {
        if (!exists)
            return answerResult(c, failure(QStringLiteral("De OSS boeking bestaat niet.")));
        // The six new values come first and the four key values after them, as the placeholders
        // do. The doc_ columns, customer and date are left alone, so a line composed from a
        // booking keeps its origin but now has manmod 1.
        runBound(db,
                 QStringLiteral("UPDATE oss_d SET isoafk = ?, supplytype = ?, vatratetype = ?, tarief = ?, omzet = ?, "
                                "btw = ?, manmod = 1 WHERE dossierid = ? AND jaar = ? AND volgnr = ? AND lynnr = ?"),
                 values + line, "changing an OSS line");
        return answerResult(c, okResult());
    }
    QSqlQuery n = runBound(db,
                           QStringLiteral("SELECT COALESCE(MAX(lynnr), 0) + 1 FROM oss_d WHERE dossierid = ? AND jaar = ? AND "
                                          "volgnr = ?"),
                           {dossier, d->Jaar, d->Volgnr}, "numbering an OSS line");
    const int lynnr = n.next() ? n.value(0).toInt() : 1;
    // Document and customer columns aren't named, so they take their defaults and bdatum stays
    // NULL.
    runBound(db,
             QStringLiteral("INSERT INTO oss_d (dossierid, jaar, volgnr, lynnr, isoafk, supplytype, vatratetype, tarief, "
                            "omzet, btw, manmod) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
             QVariantList{dossier, d->Jaar, d->Volgnr, lynnr} + values, "storing an OSS line");
    auto r = okResult();
    r->DPar1 = lynnr;
    answerResult(c, std::move(r));
}

// The text has a point as decimal sign whatever the locale, and always two decimals: 300 becomes
// 300.00 and a rate of 5.5 becomes 5.50.
QString amountText(double v)
{
    return QString::number(round2(v), 'f', 2);
}

// B_OSSh_GenerateXML(pJaar, pVolgnr): the declaration's totals per country, supply type
// and rate as XML (UTF-8) in Par1.
void generateXml(Call &c)
{
    if (!needsDossier(c))
        return;
    const int dossier = c.session->dossierId, jaar = c.inInt(0), volgnr = c.inInt(1);
    QSqlDatabase db = dbOf(c);
    QSqlQuery h = runBound(db, QStringLiteral("SELECT soort, km, period FROM oss_h WHERE dossierid = ? AND jaar = ? AND volgnr = ?"),
                           {dossier, jaar, volgnr}, "reading the OSS declaration");
    // Unlike listLines, an unknown declaration is a failure here, because scheme and period come
    // from its header.
    if (!h.next())
        return answerResult(c, failure(QStringLiteral("De OSS aangifte bestaat niet.")));
    // The XML declaration is written by hand into the string the writer then appends to. The
    // string itself is no UTF-8 yet; the named encoding holds once the receiver stores or sends it
    // as such.
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    QXmlStreamWriter w(&text);
    w.setAutoFormatting(true);
    w.writeStartElement(QStringLiteral("OSSReturn"));
    w.writeTextElement(QStringLiteral("Scheme"), QString::number(h.value(0).toInt()));
    w.writeTextElement(QStringLiteral("Year"), QString::number(jaar));
    // The element name itself tells the kind of period: km M with period 3 gives Month 3, anything
    // else gives Quarter.
    w.writeTextElement(h.value(1).toString() == QLatin1String("M") ? QStringLiteral("Month") : QStringLiteral("Quarter"),
                       QString::number(h.value(2).toInt()));
    QSqlQuery s = runBound(db, QLatin1String(kSummarySql), {dossier, jaar, volgnr}, "reading the OSS summary");
    // One Supply element per summary row; a declaration without lines gives a return with just
    // scheme, year and period.
    while (s.next()) {
        w.writeStartElement(QStringLiteral("Supply"));
        w.writeTextElement(QStringLiteral("MemberState"), s.value(0).toString());
        w.writeTextElement(QStringLiteral("CountryName"), s.value(1).toString());
        w.writeTextElement(QStringLiteral("SupplyType"), s.value(2).toString());
        w.writeTextElement(QStringLiteral("VatRateType"), s.value(3).toString());
        w.writeTextElement(QStringLiteral("VatRate"), amountText(s.value(4).toDouble()));
        w.writeTextElement(QStringLiteral("TaxableAmount"), amountText(s.value(5).toDouble()));
        w.writeTextElement(QStringLiteral("VatAmount"), amountText(s.value(6).toDouble()));
        // Supply has to be closed within the loop, otherwise the next row would be nested inside
        // this one.
        w.writeEndElement();
    }
    // Closes OSSReturn; the text is complete only after this, so it is handed over below and not
    // earlier.
    w.writeEndElement();
    auto r = okResult();
    r->Par1 = text;
    answerResult(c, std::move(r));
}

// Any declaration in dossier 1, of whatever year, stops the seeding, so a restart adds nothing
// twice. Once all of them are deleted, the next start in demo mode brings the demo rows back.
void seedDemo(QSqlDatabase db)
{
    if (runBound(db, QStringLiteral("SELECT 1 FROM oss_h WHERE dossierid = 1"), {}, "checking the demo OSS").next())
        return;
    const int jaar = QDate::currentDate().year();
    runBound(db, QStringLiteral("INSERT INTO oss_h (dossierid, jaar, volgnr, oms, soort, km, period) VALUES "
                                "(1, ?, 1, ?, 0, 'K', 1), (1, ?, 2, ?, 0, 'K', 2)"),
             {jaar, QStringLiteral("1° Kwartaal %1").arg(jaar), jaar, QStringLiteral("2° Kwartaal %1").arg(jaar)},
             "seeding the OSS declarations");
    // VAT has no field because it is computed at the insert. Of the texts naam alone holds
    // accented letters, which is why it is converted from UTF-8 and the others as Latin-1.
    struct Line {
        int volgnr, lynnr;
        const char *iso, *supply, *rate;
        double tarief, omzet;
        int month, day;
        const char *doc, *klnr, *naam, *gem;
    };
    const Line lines[] = {
        {1, 1, "FR", "GOODS", "STANDARD", 20, 1500, 2, 12, "0004", "000021/000", "Élise Lefèvre", "Lyon"},
        {1, 2, "NL", "GOODS", "STANDARD", 21, 1234.56, 3, 3, "0009", "000022/000", "Van den Berg", "Maastricht"},
        {1, 3, "NL", "GOODS", "REDUCED", 9, 200, 3, 20, "0011", "000022/000", "Van den Berg", "Maastricht"},
        {2, 1, "FR", "SERVICES", "STANDARD", 20, 800, 5, 7, "0015", "000021/000", "Élise Lefèvre", "Lyon"},
        {2, 2, "NL", "GOODS", "STANDARD", 21, 640, 6, 18, "0021", "000022/000", "Van den Berg", "Maastricht"},
    };
    for (const Line &l : lines)
        runBound(db,
                 QStringLiteral("INSERT INTO oss_d (dossierid, jaar, volgnr, lynnr, isoafk, supplytype, vatratetype, tarief, "
                                "omzet, btw, manmod, doc_bjnr, doc_soortdoc, doc_dagb, doc_volgnr, doc_lynnr, doc_lynnr2, "
                                "doc, bdatum, klnr, naam1, gem) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 1, 'V', 'VK', ?, "
                                "2, 0, ?, ?, ?, ?, ?)"),
                 {jaar, l.volgnr, l.lynnr, QLatin1String(l.iso), QLatin1String(l.supply), QLatin1String(l.rate), l.tarief,
                  l.omzet, round2(l.omzet * l.tarief / 100), l.lynnr + 10 * l.volgnr,
                  QStringLiteral("%1/").arg(jaar % 100, 2, 10, QLatin1Char('0')) + QLatin1String(l.doc),
                  ksb::rtl::dateToDateTime(QDate(jaar, l.month, l.day)), QLatin1String(l.klnr), QString::fromUtf8(l.naam),
                  QLatin1String(l.gem)},
                 "seeding the OSS lines");
    // One line entered by hand.
    runBound(db, QStringLiteral("INSERT INTO oss_d (dossierid, jaar, volgnr, lynnr, isoafk, supplytype, vatratetype, "
                                "tarief, omzet, btw, manmod) VALUES (1, ?, 2, 3, 'FR', 'GOODS', 'REDUCED', 5.5, 100, 5.5, 1)"),
             {jaar}, "seeding the OSS lines");
}

} // namespace

// The tables must exist before seeding. The handlers also read osspar, doslanden, dosadr and
// doc_lines, which aren't created here and must be there by the time a call comes in.
void installOssDeclarations(StandinServer &server)
{
    QSqlDatabase db = server.storage().db();
    runSchema(db, kSchema, "creating the OSS tables");
    // Headers and lines are seeded together in one transaction because seedDemo looks only at the
    // headers: with headers stored but lines missing, a later start would not add them.
    if (server.options().demo)
        server.storage().writeTransaction([](QSqlDatabase tx) { seedDemo(tx); });
    server.addHandler(QStringLiteral("B_OSSh_Get"), listDeclarations);
    // The three writers read first and store afterwards (duplicate check, existence check, highest
    // number + 1), so each is wrapped in the write lock; a new writing handler needs the same. The
    // reading handlers are registered without it.
    server.addHandler(QStringLiteral("B_OSSh_I"), underWriteLock(createDeclaration));
    server.addHandler(QStringLiteral("B_OSSh_D"), underWriteLock(deleteDeclaration));
    server.addHandler(QStringLiteral("B_OSSh_GenerateXML"), generateXml);
    server.addHandler(QStringLiteral("B_OSSd_Get"), listLines);
    server.addHandler(QStringLiteral("B_OSSd_IUD"), underWriteLock(writeLine));
}

} // namespace ksb::standin
