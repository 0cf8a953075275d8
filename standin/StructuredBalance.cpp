/*
 * Prints a balance by walking stored structure lines, whose action codes decide what each one
 * prints. balanceByStructure loads the lines, fills the report header and hands both to
 * BalancePrinter, whose constructor first collects the movements per period, the layout's columns
 * and the account names. Printing then adds up sums held in memory; only a calculated subtotal
 * goes back to the database, for its ranges and its explanation. Lines select accounts by the
 * leading characters of their codes. The order of the lines matters, because a section line sets
 * the sign of the balances printed after it.
 */
#include "StructuredBalance.h"

#include "Answers.h"
#include "OpenItems.h"

#include "KSB500Objects.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

namespace ksb::standin {

namespace {

QSqlQuery run(QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    return runBound(db, sql, values, "making the balance");
}

// The two sides stay apart because a column may show debit or credit alone; a balance is formed
// only when an amount is printed, in signedBalance.
struct Movement {
    double debit = 0, credit = 0;
};
using Movements = std::map<QString, Movement>; // by account, in account order

// One group of amount columns. Both days are included; from can lie before the chosen first day
// when the request lets periods start with their fiscal year. When periods add up, accounts
// already holds the sums of the earlier ones.
struct Period {
    QString title;
    double from = 0, to = 0;
    int bjnr = 0;
    Movements accounts;
};

// A kind other than D or C prints as a balance.
struct LayoutColumn {
    QChar kind; // 'D' debit, 'C' credit, 'S' balance
    int level = -1; // deepest line level it is shown for; -1 every line
    QString title;
};

// actie is the code that print() switches on. niv is the indentation level, except on a section
// line (actie 4), where it is the section number. dossier and subtot point to a stored subtotal
// and are read for actie 2 only; van and tot bound the accounts for actie 0 and 1.
struct Line {
    int actie = 0, niv = 0, dossier = 0, subtot = 0;
    QString text, van, tot;
};

// Compares as many leading characters as each bound has, so a short bound covers the accounts
// beneath it: 60 to 61 takes 600000 and 619999 but not 620000. One empty bound leaves its side
// open; two empty bounds select nothing instead of every account.
bool inRange(const QString &brs, const QString &van, const QString &tot)
{
    const QString from = van.trimmed(), to = tot.trimmed();
    if (from.isEmpty() && to.isEmpty())
        return false;
    // An account shorter than a bound is compared whole, as text: 6 sorts before 60, so it falls
    // outside a lower bound of 60 yet within an upper bound of 60.
    return (from.isEmpty() || brs.left(from.size()) >= from) && (to.isEmpty() || brs.left(to.size()) <= to);
}

// Finds the year by its number when there is one, otherwise by the day that lies in it. Without a
// matching year the day itself comes back, so the period keeps its own start.
double fiscalYearStart(QSqlDatabase db, int dossier, int bjnr, double day)
{
    QSqlQuery q = bjnr > 0 ? run(db, QStringLiteral("SELECT van FROM boekjaren WHERE dossierid = ? AND nr = ?"), {dossier, bjnr})
                           : run(db, QStringLiteral("SELECT van FROM boekjaren WHERE dossierid = ? AND van <= ? AND "
                                                    "tot >= ?"),
                                 {dossier, day, day});
    return q.next() ? q.value(0).toDouble() : day;
}

// The booked debit and credit per account of one period, in the request's document
// status and journals.
Movements movementsOf(QSqlDatabase db, int dossier, const TRBalans &r, double from, double to)
{
    // The date of the line decides whether it counts, not its fiscal year, so a period may run
    // across years. Codes are trimmed here because they are later looked up among the trimmed
    // codes of the account names.
    QString sql = QStringLiteral("SELECT trim(l.brs), SUM(%1), SUM(%2) FROM doc_lines l JOIN doc_headers h ON "
                                 "h.dossierid = l.dossierid AND h.bjnr = l.bjnr AND h.soortdoc = l.soortdoc AND "
                                 "h.dagb = l.dagb AND h.volgnr = l.volgnr WHERE l.dossierid = ? AND %3 AND l.datum "
                                 "BETWEEN ? AND ?")
                      .arg(QLatin1String(kDbBasis), QLatin1String(kCrBasis),
                           r.BalStatus == 1   ? QStringLiteral("h.status >= 1")
                           : r.BalStatus == 2 ? QStringLiteral("h.status = 1")
                                              : QStringLiteral("h.status = 2"));
    // The values must follow the order of the question marks: the dossier and the two days first,
    // then a pair for each chosen journal.
    QVariantList values{dossier, from, to};
    // Without chosen journals the filter is left out and all journals count.
    if (r.DagboekenSelectie && r.DagboekenSelectie->Count() > 0) {
        QStringList journals;
        for (int i = 0; i < r.DagboekenSelectie->Count(); ++i) {
            const TDagboek *d = (*r.DagboekenSelectie)[i];
            // Kind and code are tested as a pair, because journals of different kinds may share a
            // code.
            journals << QStringLiteral("(h.soortdoc = ? AND trim(h.dagb) = ?)");
            values << d->SoortDoc.trimmed() << d->Afk.trimmed();
        }
        sql += QStringLiteral(" AND (") + journals.join(QStringLiteral(" OR ")) + u')';
    }
    sql += QStringLiteral(" GROUP BY trim(l.brs)");
    Movements out;
    QSqlQuery q = run(db, sql, values);
    while (q.next())
        out[q.value(0).toString()] = {q.value(1).toDouble(), q.value(2).toDouble()};
    return out;
}

// Keeps the request's order, on which both the adding up and the difference between two periods
// depend.
std::vector<Period> periodsOf(QSqlDatabase db, int dossier, const TRBalans &r)
{
    std::vector<Period> periods;
    for (int i = 0; i < r.PeriodeCount(); ++i) {
        const TPeriode *p = r.Periode(i);
        Period period{p->Titel.trimmed(), p->BeginDat, p->EindDat, p->BJ, {}};
        // An untitled period is named after its chosen days, even when its start is moved just
        // below.
        if (period.title.isEmpty())
            period.title = reportDate(p->BeginDat) + QStringLiteral(" - ") + reportDate(p->EindDat);
        // 2 moves every period back to the start of its fiscal year, 1 only the first.
        if (r.StartBeginBJ == 2 || (r.StartBeginBJ == 1 && i == 0))
            period.from = fiscalYearStart(db, dossier, p->BJ, p->BeginDat);
        period.accounts = movementsOf(db, dossier, r, period.from, period.to);
        // The previous period already contains those before it, so adding that one alone gives a
        // running total: 100, 50 and 25 become 100, 150 and 175. An account that moved only
        // earlier gets its entry here.
        if (r.Cumul && !periods.empty())
            for (const auto &[brs, m] : periods.back().accounts) {
                period.accounts[brs].debit += m.debit;
                period.accounts[brs].credit += m.credit;
            }
        periods.push_back(std::move(period));
    }
    return periods;
}

// Returns at least one column. The account column needs the consent of both the request and the
// layout; when the layout has no header row, the request alone decides.
std::vector<LayoutColumn> layoutColumns(QSqlDatabase db, int dossier, const TRBalans &r, bool *showAccounts)
{
    *showAccounts = r.ToonBRS;
    QSqlQuery h = run(db, QStringLiteral("SELECT showbrs FROM balh WHERE dossierid = ? AND soort = ? AND nr = ?"),
                      {dossier, r.LayoutSoort.trimmed(), r.LayoutNr});
    if (h.next())
        *showAccounts = *showAccounts && h.value(0).toString().trimmed() != QLatin1String("N");
    std::vector<LayoutColumn> columns;
    QSqlQuery q = run(db, QStringLiteral("SELECT debcresal, niv, oms FROM balc WHERE dossierid = ? AND soort = ? AND "
                                         "nr = ? ORDER BY positie, cid"),
                      {dossier, r.LayoutSoort.trimmed(), r.LayoutNr});
    while (q.next()) {
        const QString kind = q.value(0).toString().trimmed().toUpper();
        // The test for an empty kind comes first because at(0) needs at least one character.
        columns.push_back({kind.isEmpty() ? QChar(u'S') : kind.at(0), q.value(1).toInt(), q.value(2).toString().trimmed()});
    }
    if (columns.empty())
        columns.push_back({QChar(u'S'), -1, QStringLiteral("Saldo")});
    return columns;
}

std::vector<Line> structureLines(QSqlDatabase db, int dossier, const TRBalans &r)
{
    std::vector<Line> lines;
    QSqlQuery q = run(db, QStringLiteral("SELECT actie, niv, dossier, subtot, paroms, van, tot FROM balsd WHERE "
                                         "dossierid = ? AND soort = ? AND nr = ? ORDER BY lynnr"),
                      {dossier, r.StructSoort.trimmed(), r.StructNr});
    while (q.next())
        lines.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(),
                         q.value(4).toString().trimmed(), q.value(5).toString().trimmed(), q.value(6).toString().trimmed()});
    return lines;
}

// Keeps a reference to the request, which must therefore outlive the printer.
class BalancePrinter {
public:
    // Needs at least one period, because the account names may come from the first one's fiscal
    // year; balanceByStructure checks that before it makes a printer.
    BalancePrinter(QSqlDatabase db, int dossier, const TRBalans &r, ReportHeader header)
        : m_db(db), m_dossier(dossier), m_request(r), m_periods(periodsOf(db, dossier, r)),
          m_columns(layoutColumns(db, dossier, r, &m_showAccounts))
    {
        // Only two periods can be compared. With one, or three, the wish for a difference is
        // ignored, so amounts() may use the indexes 0 and 1 once this flag is set.
        m_withDifference = m_periods.size() == 2 && (r.Verschil || r.Percentages);
        // An empty reference year, or one that is no number, becomes 0 and gives way to the first
        // period's year.
        const int ref = r.BJRef.trimmed().toInt();
        QSqlQuery names = run(db, QStringLiteral("SELECT trim(brs), oms FROM bjar WHERE dossierid = ? AND bjnr = ?"),
                              {dossier, ref > 0 ? ref : m_periods.front().bjnr});
        while (names.next())
            m_names.insert(names.value(0).toString(), names.value(1).toString().trimmed());
        // The columns must come in the order in which lineCells() and amounts() build their cells:
        // account, description, amounts per period, difference, percentage.
        std::vector<ReportColumn> columns;
        if (m_showAccounts)
            columns.push_back({QStringLiteral("Rekening"), 8});
        columns.push_back({QStringLiteral("Omschrijving"), 34});
        for (const Period &p : m_periods)
            for (const LayoutColumn &c : m_columns)
                columns.push_back({m_periods.size() > 1 || m_columns.size() > 1 ? p.title + u' ' + c.title : c.title, 13,
                                   true});
        if (m_withDifference && r.Verschil)
            columns.push_back({QStringLiteral("Verschil"), 13, true});
        if (m_withDifference && r.Percentages)
            columns.push_back({QStringLiteral("%"), 7, true});
        m_writer = std::make_unique<ReportWriter>(std::move(header), std::move(columns));
    }

    QByteArray print(const std::vector<Line> &lines)
    {
        for (const Line &line : lines) {
            switch (line.actie) {
            case 0: printRange(line); break;
            case 1: total(line, line.text, [&](const QString &brs) { return inRange(brs, line.van, line.tot); }); break;
            case 2: printSubtotal(line); break;
            case 3: m_writer->group(indent(line.niv) + line.text); break;
            case 4:
                // Stays in force until the next section line. Before the first one it is 0, which
                // shows debit balances as positive.
                m_section = line.niv;
                m_writer->group(line.text.toUpper());
                break;
            case 5: m_writer->newPage(); break;
            case 6: m_writer->rule(); break;
            default: break;
            }
        }
        // A total counts as an amount line even when it is zero, a range only for the accounts it
        // prints. A structure of titles and rules alone therefore ends here.
        if (m_amountLines == 0)
            throw ReportFailure(QStringLiteral("De structuur drukt geen bedragen af."));
        return m_writer->finish();
    }

private:
    using Select = std::function<bool(const QString &)>;

    // Two spaces per level, at most eight: level 3 gives six, level 9 is held to 4 and gives
    // eight.
    static QString indent(int level) { return QString(std::clamp(level, 0, 4) * 2, u' '); }

    // Credit balances are the positive amounts of a liabilities or result section.
    double signedBalance(const Movement &m) const
    {
        // With debit 200 and credit 500 the balance is -300, which sections 1 and 3 show as 300.
        const double balance = m.debit - m.credit;
        return m_section == 1 || m_section == 3 ? -balance : balance;
    }

    Movement sumOf(const Period &p, const Select &select) const
    {
        Movement sum;
        for (const auto &[brs, m] : p.accounts)
            if (select(brs)) {
                sum.debit += m.debit;
                sum.credit += m.credit;
            }
        return sum;
    }

    // Divides by the rate before testing for zero, so 100 at a rate of 1.25 prints as 80, and an
    // amount that shrinks below half a cent can stay blank. A rate of zero or less leaves the
    // value as it is.
    QString amount(double value, bool blankWhenZero) const
    {
        if (m_request.BalKoers > 0 && m_request.BalKoers != 1.0)
            value /= m_request.BalKoers;
        if (blankWhenZero && std::abs(value) < 0.005)
            return QString();
        return reportAmount(value, m_request.BalFormat.trimmed());
    }

    // The amounts of one printed line: per period the layout's columns, then the difference.
    QStringList amounts(const std::vector<Movement> &perPeriod, int level, bool blankWhenZero) const
    {
        QStringList cells;
        for (const Movement &m : perPeriod)
            for (const LayoutColumn &c : m_columns) {
                // The empty cell keeps the later columns in their places. A column of level 2 is
                // filled on lines of level 0 to 2 and blank from level 3 on.
                if (c.level >= 0 && level > c.level) {
                    cells << QString();
                    continue;
                }
                const double v = c.kind == u'D' ? m.debit : c.kind == u'C' ? m.credit : signedBalance(m);
                cells << amount(v, blankWhenZero);
            }
        if (m_withDifference) {
            const double first = signedBalance(perPeriod[0]), second = signedBalance(perPeriod[1]);
            if (m_request.Verschil)
                cells << amount(first - second, blankWhenZero);
            // Dividing by the absolute value keeps the sign of the difference: 120 against 100
            // gives 20.0, and 50 against -100 gives 150.0. A second amount of practically zero
            // leaves the cell empty, as there is nothing to divide by.
            if (m_request.Percentages)
                cells << (std::abs(second) < 0.005 ? QString()
                                                   : QString::number((first - second) / std::abs(second) * 100, 'f', 1));
        }
        return cells;
    }

    QStringList lineCells(const QString &brs, const QString &text, const QStringList &amounts) const
    {
        QStringList cells;
        if (m_showAccounts)
            cells << brs;
        cells << text;
        return cells + amounts;
    }

    void printRange(const Line &line)
    {
        const Select select = [&](const QString &brs) { return inRange(brs, line.van, line.tot); };
        if (m_request.BeknopteWeergave) {
            total(line, line.text, select, false);
            return;
        }
        std::vector<QString> accounts;
        // Gathers the accounts of all periods, so one that moved in a single period still gets its
        // row. Debit and credit are tested apart, which keeps an account whose sides cancel out.
        for (const Period &p : m_periods)
            for (const auto &[brs, m] : p.accounts)
                if (select(brs) && (m.debit != 0 || m.credit != 0))
                    accounts.push_back(brs);
        // unique() removes only neighbouring duplicates, so the sort must come first; it also puts
        // the rows in account order.
        std::sort(accounts.begin(), accounts.end());
        accounts.erase(std::unique(accounts.begin(), accounts.end()), accounts.end());
        for (const QString &brs : accounts) {
            std::vector<Movement> perPeriod;
            for (const Period &p : m_periods) {
                // A period without the account still adds an empty movement, because amounts()
                // tells the periods apart by position.
                const auto it = p.accounts.find(brs);
                perPeriod.push_back(it == p.accounts.end() ? Movement{} : it->second);
            }
            m_writer->row(lineCells(brs, indent(line.niv) + m_names.value(brs, brs), amounts(perPeriod, line.niv, true)));
            ++m_amountLines;
        }
    }

    // Shows zero amounts, unlike the account rows. The concise view passes ruled as false to get a
    // plain row for its range.
    void total(const Line &line, const QString &text, const Select &select, bool ruled = true)
    {
        std::vector<Movement> perPeriod;
        for (const Period &p : m_periods)
            perPeriod.push_back(sumOf(p, select));
        const QStringList cells = lineCells(QString(), indent(line.niv) + text, amounts(perPeriod, line.niv, false));
        if (ruled)
            m_writer->subtotal(cells);
        else
            m_writer->row(cells);
        ++m_amountLines;
    }

    void printSubtotal(const Line &line)
    {
        std::vector<std::pair<QString, QString>> ranges;
        // A positive dossier number on the line takes the subtotal's definition from that dossier,
        // otherwise the printed dossier's own is used. The amounts come from the printed dossier
        // either way.
        QSqlQuery q = run(m_db, QStringLiteral("SELECT van, tot FROM balsubd WHERE dossier = ? AND volgnr = ? ORDER BY nr"),
                          {line.dossier > 0 ? line.dossier : m_dossier, line.subtot});
        while (q.next())
            ranges.emplace_back(q.value(0).toString().trimmed(), q.value(1).toString().trimmed());
        QString text = line.text;
        QSqlQuery h = run(m_db, QStringLiteral("SELECT codes, toelichting FROM balsubh WHERE dossier = ? AND volgnr = ?"),
                          {line.dossier > 0 ? line.dossier : m_dossier, line.subtot});
        if (h.next()) {
            const QString codes = h.value(0).toString().trimmed(), note = h.value(1).toString().trimmed();
            if (m_request.Codes && !codes.isEmpty())
                text += QStringLiteral(" (") + codes + u')';
            if (m_request.Toelichting && !note.isEmpty())
                text += QStringLiteral(" - ") + note;
        }
        // One test covers all ranges together, so an account that lies in two overlapping ranges
        // is added once.
        total(line, text, [&](const QString &brs) {
            return std::any_of(ranges.begin(), ranges.end(), [&](const auto &r) { return inRange(brs, r.first, r.second); });
        });
    }

    QSqlDatabase m_db;
    int m_dossier;
    const TRBalans &m_request;
    std::vector<Period> m_periods;
    // Must stay declared before m_columns: members are initialised in this order, and
    // layoutColumns() writes this flag while m_columns is being made. Declared after it, the
    // default would overwrite the layout's choice.
    bool m_showAccounts = true;
    std::vector<LayoutColumn> m_columns;
    bool m_withDifference = false;
    QHash<QString, QString> m_names;
    std::unique_ptr<ReportWriter> m_writer;
    int m_section = 0;
    int m_amountLines = 0;
};

// Follows the same cases as the status filter in movementsOf(), default included; a change to one
// needs the other.
QString statusText(int status)
{
    switch (status) {
    case 1: return QStringLiteral("Alle documenten");
    case 2: return QStringLiteral("Voorlopig geboekte documenten");
    default: return QStringLiteral("Definitief geboekte documenten");
    }
}

} // namespace

QByteArray balanceByStructure(QSqlDatabase db, int dossierId, const TRBalans &request, ReportHeader header)
{
    // Must precede the calls for the first and last period below, which need one to exist.
    if (request.PeriodeCount() == 0)
        throw ReportFailure(QStringLiteral("Er is geen periode gekozen."));
    const std::vector<Line> lines = structureLines(db, dossierId, request);
    if (lines.empty())
        throw ReportFailure(QStringLiteral("De structuur heeft geen lijnen."));
    const TPeriode *first = request.Periode(0), *last = request.Periode(request.PeriodeCount() - 1);
    header.period = reportDate(first->BeginDat) + QStringLiteral(" - ") + reportDate(last->EindDat);
    if (!request.StructVersie.trimmed().isEmpty())
        header.parameters << QStringLiteral("Structuur : ") + request.StructVersie.trimmed();
    if (!request.LayoutOms.trimmed().isEmpty())
        header.parameters << QStringLiteral("Lay-out : ") + request.LayoutOms.trimmed();
    header.parameters << QStringLiteral("Documenten : ") + statusText(request.BalStatus);
    if (!request.BalMunt.trimmed().isEmpty())
        header.parameters << QStringLiteral("Munt : ") + request.BalMunt.trimmed();
    if (request.Cumul)
        header.parameters << QStringLiteral("Periodes opgeteld");
    // The header is moved into the printer, so its period and parameters have to be complete by
    // now.
    BalancePrinter printer(db, dossierId, request, std::move(header));
    return printer.print(lines);
}

} // namespace ksb::standin
