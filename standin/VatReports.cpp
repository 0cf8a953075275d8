/*
 * Builds the printed VAT reports and the payment file detail, each as the bytes returned by a
 * ReportWriter's finish(). The period reports share one path: check the parameters, turn each
 * chosen period into a column of grid amounts, describe the periods in the header, then print rows
 * and totals from those columns. The header must be complete before the writer is built from it.
 * Ledger comparisons query document lines with the same dates and status choice as the booked
 * grids. Unusable input or a missing record ends in a ReportFailure with a text for the user.
 */
#include "VatReports.h"

#include "Answers.h"
#include "PaymentFiles.h"
#include "TableRead.h"
#include "Vat.h"
#include "VatDocuments.h"

#include "KSB500Objects.h"
#include "MemTable.h"

#include <QSqlQuery>

#include <cmath>
#include <functional>

namespace ksb::standin {

namespace {

double round2(double v)
{
    return std::round(v * 100) / 100;
}

QString formatOf(const TRPars &pars, const QString &field)
{
    // A field of only blanks counts as not given and yields the general format. A given format is
    // returned untrimmed, just as it was entered.
    return field.trimmed().isEmpty() ? pars.FormatB : field;
}

// ---- the periods of the VAT reports (3000-3004) ----

const TBTWARPars &periodPars(const TRPars &pars)
{
    // The cast gives null when the report was queued with another parameter class, and that case
    // gets the same message as an empty selection. Passing this check also means there is at least
    // one period, so at least one column, which the total row of vatComparisonReport depends on.
    const auto *p = dynamic_cast<const TBTWARPars *>(&pars);
    if (!p || !p->Periode(0))
        throw ReportFailure(QStringLiteral("Geen periode geselecteerd"));
    return *p;
}

// What a report prints for one chosen period: its grids, from its return when one covers
// exactly that period (as the hub and the return window show them), else the sums of the
// documents booked in it.
struct PeriodColumn {
    QString title;
    // Whole day numbers, both inclusive: periodColumns cuts off any time of day with floor.
    double van = 0, tot = 0;
    int volgnr = 0; // the return the grids come from; 0: from the bookings
    QMap<QString, double> grids;
};

std::vector<PeriodColumn> periodColumns(QSqlDatabase db, int dossier, const TBTWARPars &p, bool definitive)
{
    std::vector<PeriodColumn> columns;
    // The list of periods ends at the first null, so the order and number of columns follow the
    // selection.
    for (int i = 0; const TPeriode *period = p.Periode(i); ++i) {
        PeriodColumn c{period->Titel.trimmed(), std::floor(period->BeginDat), std::floor(period->EindDat)};
        // Checked after the flooring: a start below day 1 counts as not filled in, and an end
        // before the start is refused. A period of a single day, with both dates equal, is
        // accepted. One bad period stops the whole report instead of leaving out a column.
        if (c.van < 1 || c.tot < c.van)
            throw ReportFailure(QStringLiteral("FOUT : De periode \"%1\" heeft geen geldige datums.").arg(c.title));
        // Only a return found for these very dates is used. If the user picks a quarter and no
        // return is found for exactly that quarter, the grids come from the bookings.
        if (const int volgnr = returnOfPeriod(db, dossier, c.van, c.tot).volgnr) {
            c.volgnr = volgnr;
            c.grids = returnGrids(db, dossier, c.volgnr).amounts;
        } else {
            // The status choice has an effect only on this branch. Grids taken from a return are
            // used as stored, whatever `definitive` says.
            c.grids = documentGridTotals(db, dossier, c.van, c.tot, definitive);
        }
        columns.push_back(std::move(c));
    }
    return columns;
}

double sumOf(const QMap<QString, double> &grids, const QStringList &codes)
{
    // A grid that is absent from the map counts as 0, because QMap::value returns a default and
    // adds no key. That matters to vatSummaryReport, which uses the presence of a key to tell an
    // empty grid from a zero one.
    double sum = 0;
    for (const QString &code : codes)
        sum += grids.value(code);
    return round2(sum);
}

// The title block's lines of the period reports: the document status and, when asked,
// the periods with where their grids come from.
void describePeriods(ReportHeader &header, const TBTWARPars &p, const std::vector<PeriodColumn> &columns)
{
    // This is the same test on Par1D with which the reports derive `definitive`: 0 means finished
    // documents only. If one of them changes, the other has to follow, or the header would
    // describe another selection than the one printed.
    header.parameters << QStringLiteral("Status documenten : ")
                             + (int(p.Par1D) == 0 ? QStringLiteral("Afgewerkte Documenten") : QStringLiteral("Alle Documenten"));
    if (!p.Par2B)
        return;
    // The source is named per period because one report can mix them, for example a first quarter
    // from its return beside a second quarter from the bookings.
    for (const PeriodColumn &c : columns)
        header.parameters << QStringLiteral("%1 : %2 - %3, %4")
                                 .arg(c.title, reportDate(c.van), reportDate(c.tot),
                                      c.volgnr > 0 ? QStringLiteral("roosters van BTW-aangifte %1").arg(c.volgnr)
                                                   : QStringLiteral("roosters van de geboekte documenten"));
}

// The ledger's balance over a period on the accounts `accountWhere` selects (a condition
// on "l.brs" with its values bound), credit minus debit, of the documents booked in it.
double ledgerBalance(QSqlDatabase db, int dossier, double van, double tot, bool definitive, const QString &accountWhere,
                     const QVariantList &values, const QString &kinds = QString())
{
    // The upper bound is "below tot + 1" so that documents with a time on the last day still
    // count: with tot 46022, a bdatum of 46022.75 is in and 46023 is out. The parentheses around
    // the account condition keep its ORs from escaping the dossier, date and status conditions.
    // The four fixed values are bound first, so `values` must follow the order of the placeholders
    // in `accountWhere`. `kinds` goes into the text unbound and therefore has to be a literal from
    // the code; left empty, it puts no limit on the kind of document.
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT COALESCE(ROUND(SUM(l.cr - l.db), 2), 0) FROM doc_lines l JOIN doc_headers h "
                                          "ON h.dossierid = l.dossierid AND h.bjnr = l.bjnr AND h.soortdoc = l.soortdoc AND "
                                          "h.dagb = l.dagb AND h.volgnr = l.volgnr WHERE l.dossierid = ? AND h.bdatum >= ? "
                                          "AND h.bdatum < ? + 1 AND h.status >= ? AND (%1)%2")
                               .arg(accountWhere, kinds.isEmpty() ? QString()
                                                                  : QStringLiteral(" AND h.soortdoc IN (%1)").arg(kinds)),
                           QVariantList{dossier, van, tot, definitive ? 2 : 0} + values, "reading the ledger of a period");
    // COALESCE already turns a period without matching lines into 0, so the fallback only serves a
    // query that delivers no row at all.
    return q.next() ? q.value(0).toDouble() : 0;
}

// The VAT accounts of a fiscal year's centralisation rows: VAT due on sales (61), on
// intra-community acquisitions, imports and other reverse charges (62-64) and to repay on
// credit notes received (66); deductible VAT (71) and VAT to recover on credit notes
// issued (76).
QString vatAccountsWhere(const char *rows)
{
    // The subselect refers to the alias `l` of the query in ledgerBalance and works only inside
    // it. Because it is tied to the bjnr of each line, a period that spans two fiscal years uses
    // each year's own VAT accounts. `rows` is pasted in as text, so pass only literals such as
    // "71, 76".
    return QStringLiteral("l.brs IN (SELECT TRIM(c.par1) FROM bjpm1 c WHERE c.dossierid = l.dossierid AND c.bjnr = l.bjnr "
                          "AND c.nr IN (%1))")
        .arg(QLatin1String(rows));
}

} // namespace

QString vatPeriodText(int jaar, int kw)
{
    // Subtracting 30 gives the number of the quarter: 34 becomes 4, so the text reads "4e Kwartaal
    // 2026".
    if (kw >= 31 && kw <= 34)
        return QStringLiteral("%1e Kwartaal %2").arg(kw - 30).arg(jaar);
    // The month is padded to two digits, so 6 in 2026 gives "06/2026".
    if (kw >= 1 && kw <= 12)
        return QStringLiteral("%1/%2").arg(kw, 2, 10, QLatin1Char('0')).arg(jaar);
    // Any other kw, 0 included, gives the bare year; it is not treated as an error.
    return QString::number(jaar);
}

const std::vector<VatGridPart> &vatGridParts()
{
    // Built once and returned by reference, so callers may keep pointers to the parts. The codes
    // must be spelled like the keys of the grid maps, leading zero included, or the row stays
    // blank and the amount turns up under the other grids. The grid texts are read as UTF-8, but
    // the titles and totals as Latin-1, so keep those two to plain ASCII.
    static const std::vector<VatGridPart> parts = {
        {"II. Uitgaande handelingen",
         {{"00", "Handelingen onderworpen aan een bijzondere regeling"},
          {"01", "Handelingen met btw door de aangever verschuldigd (6%)"},
          {"02", "Handelingen met btw door de aangever verschuldigd (12%)"},
          {"03", "Handelingen met btw door de aangever verschuldigd (21%)"},
          {"44", "Diensten met btw door de medecontractant in het buitenland verschuldigd"},
          {"45", "Handelingen met btw door de medecontractant verschuldigd"},
          {"46", "Intracommunautaire leveringen en diensten"},
          {"47", "Andere vrijgestelde handelingen en handelingen in het buitenland"},
          {"48", "Creditnota's op de handelingen van de roosters 44 en 46"},
          {"49", "Creditnota's op de andere handelingen van deel II"}},
         nullptr},
        {"III. Inkomende handelingen",
         {{"81", "Handelsgoederen, grond- en hulpstoffen"},
          {"82", "Diensten en diverse goederen"},
          {"83", "Bedrijfsmiddelen"},
          {"84", "Creditnota's op de roosters 86 en 88"},
          {"85", "Creditnota's op de andere handelingen van deel III"},
          {"86", "Intracommunautaire verwervingen en gelijkgestelde handelingen"},
          {"87", "Andere handelingen met btw door de aangever verschuldigd"},
          {"88", "Intracommunautaire diensten met verlegging van heffing"}},
         nullptr},
        {"IV. Verschuldigde belasting",
         {{"54", "Btw op de handelingen van de roosters 01, 02 en 03"},
          {"55", "Btw op de handelingen van de roosters 86 en 88"},
          {"56", "Btw op de handelingen van rooster 87"},
          {"57", "Btw op invoeren met verlegging van heffing"},
          {"61", "Diverse btw-regularisaties in het voordeel van de Staat"},
          {"63", "Terug te storten btw op ontvangen creditnota's"}},
         "Totaal verschuldigde belasting"},
        {"V. Aftrekbare belasting",
         {{"59", "Aftrekbare btw"},
          {"62", "Diverse btw-regularisaties in het voordeel van de aangever"},
          {"64", "Te recupereren btw op uitgereikte creditnota's"}},
         "Totaal aftrekbare belasting"},
    };
    return parts;
}

// These codes repeat part IV of vatGridParts, as those of vatDeductibleGrids repeat part V. The
// subtotals are added up from the parts and the balance from these lists, so a grid added to only
// one of the two makes the printed balance disagree with the subtotals above it.
const QStringList &vatDueGrids()
{
    static const QStringList grids{"54", "55", "56", "57", "61", "63"};
    return grids;
}

const QStringList &vatDeductibleGrids()
{
    static const QStringList grids{"59", "62", "64"};
    return grids;
}

ReturnGrids returnGrids(QSqlDatabase db, int dossier, int volgnr)
{
    QString error;
    const KnownTable *table = findKnownTable(QStringLiteral("KSBBTWAD"));
    const auto query = buildTableQuery(QStringLiteral("KSBBTWAD"), QStringLiteral("*"),
                                       QStringLiteral("volgnr=%1").arg(volgnr), QStringLiteral("rooster"), -1, -1, dossier,
                                       &error);
    // Both the table definition and the built query are needed before anything is read. If either
    // is missing the result is null, and the failure below carries whatever text was left in
    // `error`.
    auto rows = table && query ? answerTableQuery(db, *table, *query, &error) : nullptr;
    if (!rows)
        throw ReportFailure(QStringLiteral("De roosters van de BTW-Aangifte konden niet worden ingelezen ! ") + error);
    ReturnGrids out;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const QString rooster = rows->FieldByName(QStringLiteral("rooster")).AsString().trimmed();
        // Adding instead of assigning keeps each amount when a grid has more than one row. The
        // trimmed code is the key, so codes that differ only in padding fall together.
        out.amounts[rooster] += rows->FieldByName(QStringLiteral("bbasis")).AsFloat();
        // One row marked "J" is enough to list the whole grid as changed by hand.
        if (rows->FieldByName(QStringLiteral("manmod")).AsString().trimmed() == QLatin1String("J"))
            out.byHand.insert(rooster);
    }
    return out;
}

// 3000: the grids of every chosen period side by side, part by part as the return has
// them, with the parts' totals and the balance (grid 71 or 72) of each period.
QByteArray vatSummaryReport(QSqlDatabase db, int dossier, const TRPars &pars, ReportHeader header)
{
    const TBTWARPars &p = periodPars(pars);
    const auto columns = periodColumns(db, dossier, p, int(p.Par1D) == 0);
    describePeriods(header, p, columns);
    // With a single period the total column would only repeat it, so it is left out here and,
    // through the same flag, in each row.
    const bool withTotal = columns.size() > 1;
    // With more than six periods the grid's description gives way to the amounts: the
    // grids are known by their codes.
    const bool described = columns.size() <= 6;
    std::vector<ReportColumn> layout{{QStringLiteral("Rooster"), 8}};
    // The description shrinks as amounts need the room: 50 wide for up to three periods, 30 for
    // four to six, and no column from seven on.
    if (described)
        layout.push_back({QStringLiteral("Omschrijving"), columns.size() > 3 ? 30 : 50});
    for (const PeriodColumn &c : columns)
        layout.push_back({c.title, 11, true});
    if (withTotal)
        layout.push_back({QStringLiteral("Totaal"), 12, true});
    ReportWriter w(header, layout);
    const QString format = formatOf(pars, pars.Par5S);
    // Builds one row with as many cells as `layout` has columns, so both must depend on the same
    // `described` and `withTotal`. With `onlyWhereGiven` a period without the grid gets a blank
    // cell, which keeps "not filled in" apart from a stored 0; without it, as for subtotals and
    // the balance, each period prints an amount.
    auto cells = [&](const QString &code, const QString &text, const std::function<double(const PeriodColumn &)> &value,
                     bool onlyWhereGiven) {
        QStringList out{code};
        if (described)
            out << text;
        else if (code.isEmpty())
            out[0] = QStringLiteral("Totaal"); // the part's heading above names it
        // An absent grid adds 0, so the total may simply run over all periods. `given` records
        // whether at least one period has the grid; if none has, the total cell stays blank too.
        double total = 0;
        bool given = !onlyWhereGiven;
        for (const PeriodColumn &c : columns) {
            const double v = value(c);
            total += v;
            const bool here = !onlyWhereGiven || c.grids.contains(code);
            given = given || here;
            out << (here ? reportAmount(v, format) : QString());
        }
        if (withTotal)
            out << (given ? reportAmount(round2(total), format) : QString());
        return out;
    };
    QSet<QString> printed;
    for (const VatGridPart &part : vatGridParts()) {
        w.group(QLatin1String(part.title));
        QStringList codes;
        for (const VatGrid &g : part.grids) {
            const QString code = QLatin1String(g.code);
            codes << code;
            printed.insert(code);
            w.row(cells(code, QString::fromUtf8(g.text), [&](const PeriodColumn &c) { return c.grids.value(code); }, true));
        }
        // Parts II and III have a null total and so get no subtotal. `codes` is complete at this
        // point because the loop over the part's grids has ended.
        if (part.total)
            w.subtotal(cells(QString(), QLatin1String(part.total), [&](const PeriodColumn &c) { return sumOf(c.grids, codes); },
                             false));
    }
    // Grids the form above does not name, as they were stored or booked.
    QSet<QString> others;
    // Gathers the codes of all periods in one set, so a grid found in several periods gets one
    // row. Grids 71 and 72 are skipped because they are calculated afresh below; a stored value
    // for them is not printed.
    for (const PeriodColumn &c : columns)
        for (auto it = c.grids.cbegin(); it != c.grids.cend(); ++it)
            if (!printed.contains(it.key()) && it.key() != QLatin1String("71") && it.key() != QLatin1String("72"))
                others.insert(it.key());
    if (!others.isEmpty()) {
        w.group(QStringLiteral("Andere roosters"));
        QStringList sorted(others.begin(), others.end());
        // A set has no fixed order, so sorting by code gives the same report on each run.
        sorted.sort();
        for (const QString &code : sorted)
            w.row(cells(code, QString(), [&](const PeriodColumn &c) { return c.grids.value(code); }, true));
    }
    w.group(QStringLiteral("VI. Saldo"));
    // Positive means VAT to pay, negative VAT to get back. With 1000 due and 1250 deductible the
    // balance is -250: grid 71 prints 0 and grid 72 prints 250.
    const auto balance = [](const PeriodColumn &c) {
        return round2(sumOf(c.grids, vatDueGrids()) - sumOf(c.grids, vatDeductibleGrids()));
    };
    // The total column adds up the periods' own results and does not net them: with balances of
    // 100 and -250 it shows 100 on row 71 and 250 on row 72.
    w.row(cells(QStringLiteral("71"), QStringLiteral("Aan de Staat verschuldigde belasting"),
                [&](const PeriodColumn &c) { return std::max(balance(c), 0.0); }, false));
    w.row(cells(QStringLiteral("72"), QStringLiteral("Sommen verschuldigd door de Staat"),
                [&](const PeriodColumn &c) { return std::max(-balance(c), 0.0); }, false));
    return w.finish();
}

// 3001: per period the turnover on the chosen accounts against the turnover the grids
// declare (00-03 and 44-47, less the credit notes of 48 and 49).
QByteArray turnoverCheckReport(QSqlDatabase db, int dossier, const TRPars &pars, ReportHeader header)
{
    const TBTWARPars &p = periodPars(pars);
    const bool definitive = int(p.Par1D) == 0;
    // The account selection: patterns joined by "+", each bound as a value.
    QStringList patterns;
    // "70% + 72%" yields the two patterns "70%" and "72%". Empty pieces and blanks around a plus
    // sign drop out, so "+ +" counts as no selection and is refused below.
    for (const QString &part : p.Par4S.split(u'+', Qt::SkipEmptyParts))
        if (!part.trimmed().isEmpty())
            patterns << part.trimmed();
    if (patterns.isEmpty())
        throw ReportFailure(QStringLiteral("FOUT : Geen selectie van rekeningen opgegeven."));
    // One placeholder goes in for each pattern, in step with `values`. The typed pattern itself
    // never becomes part of the SQL text, and its percent sign works as the wildcard of LIKE.
    QStringList conditions;
    QVariantList values;
    for (const QString &pattern : patterns) {
        conditions << QStringLiteral("l.brs LIKE ?");
        values << pattern;
    }
    const auto columns = periodColumns(db, dossier, p, definitive);
    header.parameters << QStringLiteral("Selectie rekeningen : ") + patterns.join(u'+');
    describePeriods(header, p, columns);
    // The sign of the entered tolerance is ignored. The floor of half a cent is there because the
    // marking tests with ">=": with a tolerance of 0, a difference of 0.00 would be marked as
    // well, whereas now 0.01 is the smallest one marked. A difference equal to a larger tolerance
    // is marked too.
    const double allowed = std::max(std::abs(p.Par2D), 0.005);
    ReportWriter w(header, {{QStringLiteral("Periode"), 28},
                            {QStringLiteral("Omzet boekhouding"), 16, true},
                            {QStringLiteral("Omzet BTW-roosters"), 16, true},
                            {QStringLiteral("Verschil"), 14, true},
                            {QString(), 10}});
    const QString format = formatOf(pars, pars.Par5S);
    static const QStringList turnover{"00", "01", "02", "03", "44", "45", "46", "47"};
    static const QStringList creditNotes{"48", "49"};
    double sumLedger = 0, sumGrids = 0;
    for (const PeriodColumn &c : columns) {
        // No kinds of document are passed, so lines of all kinds count. Credit minus debit makes
        // turnover positive, with the same sign as the grids it is set against.
        const double ledger = ledgerBalance(db, dossier, c.van, c.tot, definitive, conditions.join(QStringLiteral(" OR ")),
                                            values);
        // Grids 48 and 49 hold credit notes as positive amounts, so they are taken off: 10000 in
        // the turnover grids and 500 in credit notes leave 9500.
        const double grids = round2(sumOf(c.grids, turnover) - sumOf(c.grids, creditNotes));
        const double diff = round2(ledger - grids);
        sumLedger += ledger;
        sumGrids += grids;
        w.row({c.title, reportAmount(ledger, format), reportAmount(grids, format), reportAmount(diff, format),
               std::abs(diff) >= allowed ? QStringLiteral("Afwijking") : QString()});
    }
    // The total row shows the difference over all periods but no mark. Deviations of opposite sign
    // cancel out in it, so the rows per period are the ones to judge by.
    w.total({QStringLiteral("Totaal"), reportAmount(round2(sumLedger), format), reportAmount(round2(sumGrids), format),
             reportAmount(round2(sumLedger - sumGrids), format), QString()});
    return w.finish();
}

// 3002-3004: the comparisons of turnover and VAT, per period.
QByteArray vatComparisonReport(QSqlDatabase db, int dossier, const TRPars &pars, ReportHeader header)
{
    const TBTWARPars &p = periodPars(pars);
    const bool definitive = int(p.Par1D) == 0;
    auto columns = periodColumns(db, dossier, p, definitive);
    // The VAT accounts are compared with the grids of the same documents: a stored return
    // may hold documents of another status than the one chosen, which is no difference in
    // the bookings.
    if (p.RNr != 3002)
        for (PeriodColumn &c : columns) {
            // This replaces what periodColumns may have taken from a return. Clearing volgnr along
            // with it makes the header name the bookings as the source, so this loop has to stay
            // before describePeriods.
            c.grids = documentGridTotals(db, dossier, c.van, c.tot, definitive);
            c.volgnr = 0;
        }
    describePeriods(header, p, columns);
    const double allowed = std::max(std::abs(p.Par2D), 0.005);
    header.parameters << QStringLiteral("Toegelaten verschil : ") + reportAmount(std::abs(p.Par2D));
    const QString format = formatOf(pars, pars.Par5S);
    std::vector<ReportColumn> layout{{QStringLiteral("Periode"), 26}};
    // Per period the amounts printed, the last two compared.
    std::function<std::vector<double>(const PeriodColumn &)> amounts;
    switch (p.RNr) {
    case 3002:
        for (const char *h : {"Rooster 01", "Rooster 02", "Rooster 03", "BTW 6/12/21%", "Rooster 54"})
            layout.push_back({QLatin1String(h), 13, true});
        // With 1000, 500 and 2000 in grids 01 to 03 the calculated VAT is 60 + 60 + 420 = 540,
        // which is compared with grid 54. The three bases are printed for information and stay out
        // of the comparison.
        amounts = [](const PeriodColumn &c) {
            const double r01 = c.grids.value(QStringLiteral("01")), r02 = c.grids.value(QStringLiteral("02")),
                         r03 = c.grids.value(QStringLiteral("03"));
            return std::vector<double>{r01, r02, r03, round2(r01 * 0.06 + r02 * 0.12 + r03 * 0.21),
                                       c.grids.value(QStringLiteral("54"))};
        };
        break;
    case 3003:
        layout.push_back({QStringLiteral("Verschuldigde BTW (roosters 54-57, 61, 63)"), 24, true});
        layout.push_back({QStringLiteral("Rekeningen verschuldigde BTW"), 18, true});
        // Captures by reference, which holds because the function is called only within this
        // method. VAT due is booked on the credit side, so credit minus debit has the sign of the
        // grids.
        amounts = [&](const PeriodColumn &c) {
            return std::vector<double>{sumOf(c.grids, vatDueGrids()),
                                       ledgerBalance(db, dossier, c.van, c.tot, definitive,
                                                     vatAccountsWhere("61, 62, 63, 64, 66"), {},
                                                     QStringLiteral("'A', 'V', 'F'"))};
        };
        break;
    // Takes 3004, and also any other number that might be sent here.
    default:
        layout.push_back({QStringLiteral("Aftrekbare BTW (roosters 59, 62, 64)"), 24, true});
        layout.push_back({QStringLiteral("Rekeningen aftrekbare BTW"), 18, true});
        amounts = [&](const PeriodColumn &c) {
            // Deductible VAT stands on the debit side, so credit minus debit comes out negative
            // and the sign is turned to match the grids.
            return std::vector<double>{sumOf(c.grids, vatDeductibleGrids()),
                                       -ledgerBalance(db, dossier, c.van, c.tot, definitive, vatAccountsWhere("71, 76"),
                                                      {}, QStringLiteral("'A', 'V', 'F'"))};
        };
        break;
    }
    layout.push_back({QStringLiteral("Verschil"), 12, true});
    layout.push_back({QString(), 9});
    ReportWriter w(header, layout);
    std::vector<double> sums;
    for (const PeriodColumn &c : columns) {
        const std::vector<double> v = amounts(c);
        // Sets the sums to zero on the first period; later calls find the size unchanged and leave
        // the values alone.
        sums.resize(v.size(), 0);
        QStringList cells{c.title};
        for (size_t i = 0; i < v.size(); ++i) {
            cells << reportAmount(v[i], format);
            sums[i] += v[i];
        }
        // The compared pair is picked by position from the end, which serves both the five amounts
        // of 3002 and the two of the other reports.
        const double diff = round2(v[v.size() - 2] - v.back());
        cells << reportAmount(diff, format) << (std::abs(diff) >= allowed ? QStringLiteral("Afwijking") : QString());
        w.row(cells);
    }
    QStringList cells{QStringLiteral("Totaal")};
    for (const double s : sums)
        cells << reportAmount(round2(s), format);
    // Reading the last two sums needs at least one period to have been handled, which periodPars
    // ensures by refusing an empty selection.
    cells << reportAmount(round2(sums[sums.size() - 2] - sums.back()), format) << QString();
    w.total(cells);
    return w.finish();
}

// 3021: the bookings behind one grid as the grid detail window lists them, with the
// computed total and, when a return covers the period, its amount and the difference.
QByteArray gridDetailReport(QSqlDatabase db, int dossier, const TRPars &pars, ReportHeader header)
{
    const QString rooster = pars.Par1S.trimmed();
    if (rooster.isEmpty())
        throw ReportFailure(QStringLiteral("FOUT : Geen rooster opgegeven."));
    const double van = pars.Par1D, tot = pars.Par2D;
    // The search amount, its margin and the sort order go along to the read, so the rows arrive
    // already selected and sorted, and the loop below prints them as they come.
    const auto rows = gridDetailRows(db, dossier, rooster, van, tot, pars.Par3D, pars.Par4D, int(pars.Par5D));
    if (rows->RecordCount() == 0)
        throw ReportFailure(QStringLiteral("Er zijn geen boekingen voor rooster %1 in deze periode.").arg(rooster));
    // The position in this list is the value of Par5D. A number outside 0 to 3 falls back to the
    // first text in the header instead of reading past the end.
    static const char *const sorts[] = {"Boekingsdatum", "Boekingsdatum (omgekeerd)", "Bedrag Rooster",
                                        "Bedrag Rooster (omgekeerd)"};
    const int sort = int(pars.Par5D);
    header.period = reportDate(van) + QStringLiteral(" - ") + reportDate(tot);
    header.parameters << QStringLiteral("Rooster : ") + rooster
                      << QStringLiteral("Gesorteerd op : ") + QLatin1String(sorts[sort >= 0 && sort < 4 ? sort : 0]);
    // The value -999999 means that no amount was asked for. A real amount of 0 is thus a valid
    // search and is printed.
    if (pars.Par3D != -999999)
        header.parameters << QStringLiteral("Bedrag : %1, afwijking : %2")
                                 .arg(reportAmount(pars.Par3D), reportAmount(std::abs(pars.Par4D)));
    ReportWriter w(header, {{QStringLiteral("Soort"), 5},
                            {QStringLiteral("Dagboek"), 7},
                            {QStringLiteral("Doc.Nr"), 8},
                            {QStringLiteral("F/C"), 3},
                            {QStringLiteral("B.Datum"), 10},
                            {QStringLiteral("Naam"), 28},
                            {QStringLiteral("Gemeente"), 14},
                            {QStringLiteral("Totaal"), 12, true},
                            {QStringLiteral("BTW"), 11, true},
                            {QStringLiteral("Bedrag rooster"), 13, true}});
    const QString &format = pars.FormatB;
    double total = 0;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        // Looks the field up by name in the current row, so it is of use only until Next moves on.
        auto f = [&](const char *name) -> ksb::memtable::TField & { return rows->FieldByName(QLatin1String(name)); };
        total += f("bbasis").AsFloat();
        w.row({f("soortdoc").AsString().trimmed(), f("dagb").AsString().trimmed(), f("doc").AsString().trimmed(),
               f("fc").AsString().trimmed(), reportDate(f("bdatum").AsFloat()), f("naam1").AsString().trimmed(),
               f("gem").AsString().trimmed(), reportAmount(f("totaal").AsFloat(), format),
               reportAmount(f("btw").AsFloat(), format), reportAmount(f("bbasis").AsFloat(), format)});
    }
    total = round2(total);
    // Fills all ten columns, with the label under "Naam" and the amount under "Bedrag rooster".
    // The loop's cells, these blanks and the column list have to change together.
    auto totalRow = [&](const QString &label, double amount) {
        return QStringList{QString(), QString(), QString(), QString(), QString(), label, QString(), QString(), QString(),
                           reportAmount(amount, format)};
    };
    w.total(totalRow(QStringLiteral("Berekend Totaal (%1 documenten)").arg(rows->RecordCount()), total));
    // The return of exactly this period, as the window that queued the report compares.
    if (const int volgnr = returnOfPeriod(db, dossier, van, tot).volgnr; volgnr && pars.Par3D == -999999) {
        const double declared = round2(returnGrids(db, dossier, volgnr).amounts.value(rooster));
        w.row(totalRow(QStringLiteral("Totaal BTW aangifte"), declared));
        w.row(totalRow(QStringLiteral("Verschil"), round2(total - declared)));
    }
    return w.finish();
}

// 3040: the final settlement of a period as the settlement window shows it: the balance of
// the return, the advances, the earlier balances, both columns' totals, the smallest
// total and the result.
QByteArray settlementPrint(QSqlDatabase db, int dossier, const TRPars &pars, ReportHeader header)
{
    const int jaar = int(pars.Par2D), kw = int(pars.Par3D);
    auto a = settlementOf(db, dossier, jaar, kw);
    // A settlement that comes back with year 0 is taken as not existing. The message names the
    // period through vatPeriodText, so a quarter reads as a quarter there as well.
    if (jaar <= 0 || a->Jaar == 0)
        throw ReportFailure(QStringLiteral("FOUT : De BTW-Afrekening %1 bestaat niet.").arg(vatPeriodText(jaar, kw)));
    // The window takes B only for November and C only for December.
    if (kw != 11)
        a->B1 = 0;
    if (kw != 12)
        a->C1 = 0;
    const bool quarterly = kw >= 31 && kw <= 34;
    static const char *const statuses[] = {"Open", "Goedgekeurd", "Betaald"};
    header.period = reportDate(a->Van) + QStringLiteral(" - ") + reportDate(a->Tot);
    header.parameters << QStringLiteral("Afrekening : %1, status : %2")
                             .arg(vatPeriodText(jaar, kw),
                                  a->Status >= 0 && a->Status <= 2 ? QLatin1String(statuses[a->Status])
                                                                   : QString::number(a->Status))
                      << QStringLiteral("Kwartaalaangever : ") + (quarterly ? QStringLiteral("Ja") : QStringLiteral("Nee"));
    ReportWriter w(header, {{QString(), 4},
                            {QStringLiteral("Omschrijving"), 66},
                            {QStringLiteral("Te betalen (kol. 1)"), 16, true},
                            {QStringLiteral("Terug te krijgen (kol. 2)"), 16, true}});
    // This report takes its own format from Par1S, where the period reports use Par5S.
    const QString format = formatOf(pars, pars.Par1S);
    const auto amount = [&](double v) { return reportAmount(v, format); };
    w.group(QStringLiteral("A. Saldo van het aangiftevak"));
    w.row({QStringLiteral("71"), QStringLiteral("Aan de staat te betalen bedrag"), amount(a->A71), QString()});
    w.row({QStringLiteral("72"), QStringLiteral("Door de Staat verschuldigd bedrag"), QString(), amount(a->A72)});
    w.group(QStringLiteral("B. Maandaangifte van november"));
    w.row({QStringLiteral("B"), QStringLiteral("Voorschot verschuldigd voor de handelingen van de maand december"),
           amount(a->B1), QString()});
    w.group(QStringLiteral("C. Maandaangifte van december"));
    w.row({QStringLiteral("C"), QStringLiteral("Voorschot op de handelingen van december dat werkelijk betaald is"),
           QString(), amount(a->C1)});
    w.group(QStringLiteral("D. Enkel voor kwartaalaangevers"));
    w.row({QStringLiteral("D"), QStringLiteral("Betaalde voorschotten voor het aangiftetijdvak"), QString(), amount(a->D1)});
    w.group(QStringLiteral("E. Saldo van de vorige aangiftetijdvakken"));
    w.row({QStringLiteral("E"), QStringLiteral("Aan de Staat te betalen bedrag / door de Staat verschuldigd bedrag"),
           amount(a->E1), amount(a->E2)});
    // The totals, the smallest total and the result come from the settlement object itself and are
    // not added up again from the rows above, so the calculation stays in one place.
    w.subtotal({QString(), QStringLiteral("TOTALEN"), amount(a->TOTL()), amount(a->TOTR())});
    // The smallest total goes in both columns because it is taken off on either side, which leaves
    // a result only where the larger total was.
    w.subtotal({QString(), QStringLiteral("KLEINSTE TOTAAL (af te trekken van het grootste)"), amount(a->KLTOT()),
                amount(a->KLTOT())});
    w.total({QStringLiteral("F"), QStringLiteral("Eindresultaat"), amount(a->PrintF1()), amount(a->PrintF2())});
    w.note(QStringLiteral("Overschot terugvorderen : ")
           + (a->Restit.trimmed() == QLatin1String("J") ? QStringLiteral("Ja") : QStringLiteral("Nee")));
    // Row G belongs to the third quarter alone (33) and follows the final result, as it does not
    // count in it.
    if (kw == 33)
        w.row({QStringLiteral("G"), QStringLiteral("Te betalen voorschotten voor het volgende aangiftetijdvak"),
               amount(a->G1), QString()});
    if (!a->Opm.trimmed().isEmpty())
        w.note(QStringLiteral("Opmerkingen : ") + a->Opm.trimmed());
    return w.finish();
}

// 9000: a payment file's orders with their payments, as the payment file window lists
// them, and the totals per order and of the file.
QByteArray paymentFileReport(QSqlDatabase db, int dossier, const TRPars &pars, ReportHeader header)
{
    const int betnr = int(pars.Par1D);
    QString error;
    const KnownTable *table = findKnownTable(QStringLiteral("BETh"));
    const auto query = buildTableQuery(QStringLiteral("BETh"), QStringLiteral("*"), QStringLiteral("betnr=%1").arg(betnr),
                                       QStringLiteral("betnr"), -1, -1, dossier, &error);
    auto file = table && query ? answerTableQuery(db, *table, *query, &error) : nullptr;
    // A failed read and an unknown number give the same message; the text in `error` is not shown
    // here.
    if (!file || file->RecordCount() == 0)
        throw ReportFailure(QStringLiteral("FOUT : Het betalingsbestand %1 bestaat niet.").arg(betnr));
    file->First();
    static const char *const statuses[] = {"Nieuw", "Verwerkt", "Afgesloten"};
    const int status = file->FieldByName(QStringLiteral("status")).AsInteger();
    header.parameters << QStringLiteral("Betalingsbestand %1 : %2").arg(betnr).arg(file->FieldByName(QStringLiteral("oms")).AsString().trimmed())
                      << QStringLiteral("Bericht-id : %1, opgemaakt op %2 door %3, status : %4")
                             .arg(file->FieldByName(QStringLiteral("msgid")).AsString().trimmed(),
                                  reportDate(file->FieldByName(QStringLiteral("datumo")).AsFloat()),
                                  file->FieldByName(QStringLiteral("eigenaar")).AsString().trimmed(),
                                  status >= 0 && status <= 2 ? QLatin1String(statuses[status]) : QString::number(status));
    const auto orders = paymentOrderRows(db, dossier, betnr, -1, -1, 1);
    // Refused before the writer is created, so a file without orders gives a message and not an
    // empty list.
    if (orders->RecordCount() == 0)
        throw ReportFailure(QStringLiteral("Het betalingsbestand %1 heeft geen betalingsopdrachten.").arg(betnr));
    ReportWriter w(header, {{QStringLiteral("Nr"), 4},
                            {QStringLiteral("Begunstigde"), 30},
                            {QStringLiteral("Mededeling"), 36},
                            {QStringLiteral("End-to-end id"), 18},
                            {QStringLiteral("Munt"), 4},
                            {QStringLiteral("Bedrag"), 13, true}});
    const QString &format = pars.FormatB;
    double fileTotal = 0;
    int filePayments = 0;
    // Two nested reads: each order supplies the payid with which its own payments are fetched. An
    // order without payments still prints its heading and a subtotal of 0.
    for (orders->First(); !orders->Eof(); orders->Next()) {
        const int payid = orders->FieldByName(QStringLiteral("payid")).AsInteger();
        w.group(QStringLiteral("Opdracht %1 : %2, uitvoering op %3")
                    .arg(orders->FieldByName(QStringLiteral("pmtinfid")).AsString().trimmed())
                    .arg(orders->FieldByName(QStringLiteral("oms")).AsString().trimmed())
                    .arg(reportDate(orders->FieldByName(QStringLiteral("reqdexctn")).AsFloat())));
        const auto payments = paymentRows(db, dossier, betnr, payid, -1, 1);
        double total = 0;
        for (payments->First(); !payments->Eof(); payments->Next()) {
            auto f = [&](const char *name) -> ksb::memtable::TField & { return payments->FieldByName(QLatin1String(name)); };
            total += f("AMT_INSTDAMT_AMT").AsFloat();
            w.row({QString::number(f("VOLGNR").AsInteger()), f("naam1").AsString().trimmed(), f("d2_med").AsString().trimmed(),
                   f("ENDTOENDID").AsString().trimmed(), f("AMT_INSTDAMT_CCY").AsString().trimmed(),
                   reportAmount(f("AMT_INSTDAMT_AMT").AsFloat(), format)});
        }
        w.subtotal({QString(), QStringLiteral("Totaal opdracht (%1 betalingen)").arg(payments->RecordCount()), QString(),
                    QString(), QString(), reportAmount(round2(total), format)});
        // The unrounded order total is carried over and rounding happens only when printing, so
        // the file total does not gather rounding differences from the orders.
        fileTotal += total;
        filePayments += payments->RecordCount();
    }
    w.total({QString(), QStringLiteral("Totaal bestand (%1 betalingen)").arg(filePayments), QString(), QString(), QString(),
             reportAmount(round2(fileTotal), format)});
    return w.finish();
}

} // namespace ksb::standin
