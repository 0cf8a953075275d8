/*
 * Produces the printable reports of a bookkeeping dossier as bytes in memory. makeReport looks up
 * a module and report number in a static table and calls the matching function with a Job, which
 * bundles the database, the dossier and the client's parameter record. Such a function typically
 * checks its parameter record, builds a title block through headerOf, opens a ReportWriter with
 * its columns, walks a query while breaking on group, relation or month, and closes with a total
 * and finish. Amounts are kept in local accumulators that are reset at each break, so the sort
 * order of the underlying read matters to the subtotals. Wrong parameters and empty selections
 * leave as a ReportFailure with a Dutch message for the user. The address labels are the exception
 * in layout: they are painted straight onto a PDF page.
 */
#include "Reports.h"

#include "Answers.h"
#include "Assets.h"
#include "Consultations.h"
#include "DocumentEntry.h"
#include "Documents.h"
#include "Fiches.h"
#include "IntrastatDeclarations.h"
#include "JournalPrintDetails.h"
#include "Ledger.h"
#include "OpenItems.h"
#include "PeriodicBookings.h"
#include "Relations.h"
#include "TableRead.h"
#include "VatListings.h"
#include "VatReports.h"
#include "JobInterface.h"
#include "ReportWriter.h"
#include "StructuredBalance.h"

#include "BASE500Objects.h"
#include "DOS500Objects.h"
#include "DateTime.h"
#include "KSB500Objects.h"
#include "MemTable.h"

#include <QBuffer>
#include <QDate>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <tuple>

namespace ksb::standin {

namespace {

using Table = ksb::memtable::TFDMemTable;

// Carries the arguments of makeReport to the report functions. user and pars are references, so a
// Job is good for the duration of that one call; a report function must not keep it, or a pointer
// into pars, after it has returned.
struct Job {
    QSqlDatabase db;
    int dossier;
    const QString &user;
    const TRPars &pars;
};

using ReportFunction = std::function<QByteArray(const Job &)>;

// ---- the title block ----

QString fiscalYearText(QSqlDatabase db, int dossier, int bjnr)
{
    // The text doubles as an existence test: ledgerPars, soleProprietorshipResult and
    // accountingCheck take an empty result to mean that the fiscal year does not exist. A year
    // whose code and description are both blank would therefore count as missing too.
    QSqlQuery q = runBound(db, QStringLiteral("SELECT kode, oms FROM boekjaren WHERE dossierid = ? AND nr = ?"),
                           {dossier, bjnr}, "reading the fiscal year");
    if (!q.next())
        return QString();
    const QString kode = q.value(0).toString().trimmed(), oms = q.value(1).toString().trimmed();
    // The description is left out when it adds nothing to the code. Code "2024" with description
    // "2024" gives "2024"; with description "Verlengd" it gives "2024 - Verlengd".
    return oms.isEmpty() || oms == kode ? kode : kode + QStringLiteral(" - ") + oms;
}

// Dates are day numbers, and a value below 1 means that no date was given. The text is empty when
// both ends are missing; with one end given, both still go through reportDate.
QString periodText(double van, double tot)
{
    if (van < 1 && tot < 1)
        return QString();
    return reportDate(van) + QStringLiteral(" - ") + reportDate(tot);
}

// The title block every report shares: its name, the dossier, the fiscal year and the
// state the user typed; the period and parameters are the report's own.
ReportHeader headerOf(const Job &job, const QString &title, int bjnr, double van = 0, double tot = 0)
{
    ReportHeader h;
    // A report name sent with the job wins over the title the report function proposes, so a
    // caller that needs its own title whatever the name is has to set it after this call, as
    // journalPrint does.
    h.title = job.pars.RNaam.trimmed().isEmpty() ? title : job.pars.RNaam.trimmed();
    h.dossier = job.pars.RDossierOms.trimmed();
    // The client normally sends the dossier's name along; the database is asked when it did not. A
    // dossier that is not found leaves the name empty and does not stop the report.
    if (h.dossier.isEmpty()) {
        QSqlQuery q = runBound(job.db, QStringLiteral("SELECT naam FROM dossiers WHERE dossierid = ?"), {job.dossier},
                               "reading the dossier");
        h.dossier = q.next() ? q.value(0).toString().trimmed() : QString();
    }
    // Reports that are not tied to one fiscal year pass 0, and the title block then shows no year.
    if (bjnr > 0)
        h.fiscalYear = fiscalYearText(job.db, job.dossier, bjnr);
    h.period = periodText(van, tot);
    h.state = job.pars.RToestand.trimmed();
    h.printed = job.pars.RDatum.trimmed();
    return h;
}

QString yesNo(bool b)
{
    return b ? QStringLiteral("Ja") : QStringLiteral("Nee");
}

// The job's parameter record of the report's kind; a job without it fails naming what
// the report is.
template <class P>
const P &parsOf(const Job &job, const char *what)
{
    // The pointer form of dynamic_cast gives null on a record of another class, which becomes a
    // readable failure here instead of a std::bad_cast. The reference returned points into
    // job.pars and lives as long as that record. With "de historiek" the message reads "FOUT : De
    // parameters van de historiek ontbreken."
    const auto *pars = dynamic_cast<const P *>(&job.pars);
    if (!pars)
        throw ReportFailure(QStringLiteral("FOUT : De parameters van %1 ontbreken.").arg(QString::fromUtf8(what)));
    return *pars;
}

// "Documenten : " 0 only the definitively booked documents, 1 all of them.
QString documentsText(int docStatus)
{
    // Values other than 0 read as all documents, so callers that hold a flag instead of the option
    // pass flag ? 0 : 1.
    return QStringLiteral("Documenten : ")
           + (docStatus == 0 ? QStringLiteral("Enkel de Definitief Geboekte Documenten")
                             : QStringLiteral("Alle Documenten"));
}

// A date of the job as a day, -1 when none is given.
double dayOrNone(double date)
{
    // Cuts off the time of day, so 45000.75 becomes 45000, while 0 or a negative value becomes -1.
    // Code further down recognises an open bound by testing for a value of at least 1.
    return date >= 1 ? std::floor(date) : -1;
}

// The report's total and its PDF; a report that printed nothing (`count` none of what it
// counts) fails with `none` instead.
QByteArray finishOrFail(ReportWriter &w, int count, const QString &none, const QStringList &total)
{
    // The caller has already built the total cells before this test runs, so those expressions
    // must also work for a report without lines. On failure the writer is abandoned without
    // finish.
    if (count == 0)
        throw ReportFailure(none);
    w.total(total);
    return w.finish();
}

// For reports where the printed rows are themselves what is counted. Reports that count relations,
// accounts or groups pass their own counter to the other overload.
QByteArray finishOrFail(ReportWriter &w, const QString &none, const QStringList &total)
{
    return finishOrFail(w, w.rows(), none, total);
}

// ---- journal print and journal check ----

const TAfdrDagbPars &journalPars(const Job &job)
{
    // A record without a document selection is refused together with a record of the wrong class.
    // That is why journalPrint and journalCheck can dereference DocSel without testing it again.
    const auto *pars = dynamic_cast<const TAfdrDagbPars *>(&job.pars);
    if (!pars || !pars->DocSel)
        throw ReportFailure(QStringLiteral("FOUT : De parameters van de dagboekafdruk ontbreken."));
    return *pars;
}

// The browser's selection as the report reads it: every row of it, not one page.
std::unique_ptr<TDOCSel> wholeSelection(const TDOCSel &from, int sorted)
{
    // Works on a copy, because the job's parameters are const and the paging and sort settings
    // have to be replaced. The caller owns the copy and may narrow it further, as journalCheck
    // does with the dates.
    auto sel = ksb::datasnap::makeRecord<TDOCSel>();
    sel->Assign(from);
    sel->QRYnr = 2;
    sel->RecordsFrom = -1;
    sel->RecordsTo = -1;
    sel->Sorted = sorted;
    return sel;
}

QString journalTitle(const TAfdrDagbPars &pars, const QString &prefix)
{
    // The journal named in the parameters goes before the one in the document selection. With an
    // empty prefix the result starts with a space (" VK"), which is why callers that pass
    // QString() trim it.
    const QString dagb = pars.Dagboek.trimmed().isEmpty() ? pars.DocSel->Dagb.trimmed() : pars.Dagboek.trimmed();
    return dagb.isEmpty() ? prefix : prefix + QStringLiteral(" ") + dagb;
}

// A status outside the three known ones is printed as its number, so an unexpected value stays
// visible on paper.
QString statusText(int status)
{
    switch (status) {
    case 0: return QStringLiteral("Nieuw");
    case 1: return QStringLiteral("Voorlopig");
    case 2: return QStringLiteral("Definitief");
    default: return QString::number(status);
    }
}

// Prints the documents of a journal selection, each followed by its booking lines and the optional
// details. The month and report totals are built from the amounts of the document headers; the
// booking lines below them are printed but not added, as they would count the same document twice.
QByteArray journalPrint(const Job &job)
{
    const TAfdrDagbPars &pars = journalPars(job);
    const TDOCSel &from = *pars.DocSel;
    // Per month: in the order of the booking dates; else in the order of the numbers.
    const auto sel = wholeSelection(from, pars.AfdrukkenPerMaand ? 1 : 3);
    // The list is read completely before anything is written, so an empty selection can be refused
    // with a message instead of giving an empty journal.
    const auto rows = documentList(job.db, job.dossier, *sel);
    if (rows->RecordCount() == 0)
        throw ReportFailure(QStringLiteral("Er zijn geen documenten om af te drukken in deze selectie."));

    // The currency code serves as a label in the title block. The conversion of the amounts
    // further down uses the rate stored with each document and does not look at this code.
    const QString munt = pars.Par1S.trimmed().isEmpty() ? QStringLiteral("EUR") : pars.Par1S.trimmed();
    ReportHeader header = headerOf(job, journalTitle(pars, QStringLiteral("Dagboek")), from.Bjnr, from.VanDatum,
                                   from.TotDatum);
    // headerOf would have replaced the title by the name sent with the job. Here the journal stays
    // in front and the name follows: journal "VK" with name "Januari" gives "Afdruk dagboek VK -
    // Januari".
    header.title = QStringLiteral("Afdruk dagboek ") + journalTitle(pars, QString()).trimmed()
                   + (pars.RNaam.trimmed().isEmpty() ? QString() : QStringLiteral(" - ") + pars.RNaam.trimmed());
    header.parameters << QStringLiteral("Bedragen in %1; centralisatie per maand : %2").arg(munt, yesNo(pars.AfdrukkenPerMaand));
    // Under each document its booking lines (account, description, debit and credit in the
    // dossier's currency, per account when grouped) and, when asked, its VAT grids.
    ReportWriter w(header, {{QStringLiteral("Document"), 9},
                            {QStringLiteral("Datum"), 10},
                            {QStringLiteral("Relatie / Rekening"), 10},
                            {QStringLiteral("Naam / Omschrijving"), 35},
                            {QStringLiteral("Status"), 9},
                            {QStringLiteral("Maatstaf / Debet"), 13, true},
                            {QStringLiteral("BTW / Credit"), 12, true},
                            {QStringLiteral("Totaal"), 13, true}});
    const QString format = pars.FormatB;
    // Two instances run side by side: month is cleared at each change of month and all runs to the
    // end. The count is kept here because w.rows() also counts the booking lines printed under a
    // document.
    struct Sum {
        double basis = 0, btw = 0, totaal = 0;
        int count = 0;
        void add(double b, double v, double t)
        {
            basis += b;
            btw += v;
            totaal += t;
            ++count;
        }
    } month, all;
    // The cells must line up with the eight columns of the writer: the label lands under the name,
    // and the three sums under base, VAT and total.
    auto sumCells = [&](const QString &label, const Sum &s) {
        return QStringList{QString(), QString(), QString(), label, QString(), reportAmount(s.basis, format),
                           reportAmount(s.btw, format), reportAmount(s.totaal, format)};
    };
    // -1 means that no month has been opened yet. Both places that print a month subtotal test for
    // it, so no subtotal appears before the first document.
    int currentMonth = -1;
    QDate monthOf;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        auto f = [&](const char *name) -> ksb::memtable::TField & { return rows->FieldByName(QLatin1String(name)); };
        const double bdatum = f("bdatum").AsFloat();
        if (pars.AfdrukkenPerMaand) {
            const QDate d = ksb::rtl::toQDate(bdatum);
            // One number per calendar month, so that January of two different years does not run
            // together: December 2023 gives 24288 and January 2024 gives 24289. The break relies
            // on documents of one month following each other, hence the sort by booking date
            // chosen above.
            const int key = d.year() * 12 + d.month();
            if (key != currentMonth) {
                // Closes the previous month while month and monthOf still describe it; they are
                // replaced just after this. Moving the reset up would print the old total under
                // the new month, or zeros.
                if (currentMonth >= 0)
                    w.subtotal(sumCells(QStringLiteral("Totaal %1/%2 (%3 documenten)")
                                            .arg(monthOf.month(), 2, 10, QLatin1Char('0'))
                                            .arg(monthOf.year())
                                            .arg(month.count),
                                        month));
                month = Sum();
                currentMonth = key;
                monthOf = d;
                w.group(QStringLiteral("Maand %1/%2").arg(d.month(), 2, 10, QLatin1Char('0')).arg(d.year()));
            }
        }
        const double totaal = f("totaal").AsFloat(), btw = f("btw").AsFloat();
        // A rate of zero or less is taken as 1, so a document without a rate keeps its own amount
        // instead of being printed as nothing.
        const double koers = f("koers").AsFloat() > 0 ? f("koers").AsFloat() : 1;
        // In the dossier's currency, as the browser's VAT columns show them.
        const double t = std::round(totaal * koers * 100) / 100, v = std::round(btw * koers * 100) / 100;
        // Both converted amounts are rounded to cents first, and the base is later taken as their
        // difference, so the three columns add up on paper. A total of 121.00 with 21.00 VAT at
        // rate 0.9137 gives 110.56 and 19.19, and so a base of 91.37.
        QString name = f("naam1").AsString().trimmed();
        const QString comm = f("comm").AsString().trimmed();
        // Documents without a relation, such as miscellaneous entries, carry no name; their own
        // description takes its place in that column.
        if (name.isEmpty())
            name = f("oms").AsString().trimmed();
        // The line break keeps the comment in the same cell below the name, so the row still
        // counts once.
        if (pars.Druk_Commh && !comm.isEmpty())
            name += u'\n' + comm;
        QString doc = f("doc").AsString().trimmed();
        // The marker in the number field is replaced by a readable word. journalCheck and
        // documentText do the same, so a document is named alike in the different reports.
        if (doc == QLatin1String("*SCAN*"))
            doc = QStringLiteral("(scan)");
        w.row({doc, reportDate(bdatum), f("klnr").AsString().trimmed(), name, statusText(f("status").AsInteger()),
               reportAmount(t - v, format), reportAmount(v, format), reportAmount(t, format)});
        // These four values together identify a document: fiscal year, kind, journal and sequence
        // number. The same key drives the reads of its lines, its details and its VAT grids below.
        const DocKey key{f("bjnr").AsInteger(), f("soortdoc").AsString().trimmed(), f("dagb").AsString().trimmed(),
                         f("volgnr").AsInteger()};
        // The document's lines as the entry window reads them.
        const auto lines = journalLineRows(job.db, job.dossier, key);
        struct Line {
            QString brs, oms;
            double db = 0, cr = 0;
        };
        // Collected before printing, because a later line may still have to be added to an earlier
        // one when accounts are grouped.
        std::vector<Line> booked;
        for (lines->First(); !lines->Eof(); lines->Next()) {
            auto l = [&](const char *name) -> ksb::memtable::TField & { return lines->FieldByName(QLatin1String(name)); };
            Line line{l("brs").AsString().trimmed(), l("oms").AsString().trimmed(), l("dbbasis").AsFloat(),
                      l("crbasis").AsFloat()};
            // The comment is appended before the grouping below. When accounts are grouped, the
            // text of the first line of an account remains and the texts of the lines merged into
            // it are dropped.
            if (pars.Druk_Commd && !l("comm").AsString().trimmed().isEmpty())
                line.oms += u'\n' + l("comm").AsString().trimmed();
            auto same = std::find_if(booked.begin(), booked.end(), [&](const Line &b) { return b.brs == line.brs; });
            // Merging keeps the order in which the accounts first appear. Lines of 100.00 and
            // 50.00 credit on one account become a single line of 150.00; debit and credit are
            // added apart and not set off against each other.
            if (pars.GroupD2 && same != booked.end()) {
                same->db += line.db;
                same->cr += line.cr;
            } else {
                booked.push_back(line);
            }
        }
        // The account goes under the relation number and the amounts under base and VAT, as the
        // double column titles announce. Amounts under half a cent are left blank so that the
        // empty side of a booking does not show as zero.
        for (const Line &l : booked)
            w.row({QString(), QString(), QStringLiteral("  ") + l.brs, QStringLiteral("  ") + l.oms, QString(),
                   std::abs(l.db) >= 0.005 ? reportAmount(l.db, format) : QString(),
                   std::abs(l.cr) >= 0.005 ? reportAmount(l.cr, format) : QString(), QString()});
        // Adds the further details of the document that were asked for. It gets the same key and
        // number format as the lines above, and has to run before the next document's row so that
        // the details stay below their own document.
        printDocumentDetails(w, job.db, job.dossier, key, {pars.Druk_d4, pars.Druk_d5, pars.Druk_Anl}, format);
        if (pars.Druk_d3) {
            const auto grids = documentGridRows(job.db, job.dossier, key, true);
            QStringList texts;
            for (grids->First(); !grids->Eof(); grids->Next())
                texts << QStringLiteral("%1 : %2").arg(grids->FieldByName(QStringLiteral("rooster")).AsString().trimmed(),
                                                      reportAmount(grids->FieldByName(QStringLiteral("bbasis")).AsFloat(),
                                                                   format));
            // A document without VAT grids gets no empty heading line.
            if (!texts.isEmpty())
                w.note(QStringLiteral("        BTW-roosters  ") + texts.join(QStringLiteral("   ")));
        }
        // The month sum is also kept when the print is not per month; it is then simply not
        // printed. What is added are the rounded, converted amounts shown on the row, so the
        // totals agree with the column above them.
        month.add(t - v, v, t);
        all.add(t - v, v, t);
    }
    // The loop closes a month when the next one starts, so the last month is still open here and
    // needs its own subtotal.
    if (pars.AfdrukkenPerMaand && currentMonth >= 0)
        w.subtotal(sumCells(QStringLiteral("Totaal %1/%2 (%3 documenten)")
                                .arg(monthOf.month(), 2, 10, QLatin1Char('0'))
                                .arg(monthOf.year())
                                .arg(month.count),
                            month));
    w.total(sumCells(QStringLiteral("Totaal dagboek (%1 documenten)").arg(all.count), all));
    return w.finish();
}

// Runs the document check over a journal selection. Documents without remarks are counted and
// skipped; the others get a row with their three counts, followed by the texts and codes of their
// findings.
QByteArray journalCheck(const Job &job)
{
    const TAfdrDagbPars &pars = journalPars(job);
    auto sel = wholeSelection(*pars.DocSel, 3);
    // The period asked in the check's own dialog.
    if (pars.AktPerVan >= 1)
        sel->VanDatum = pars.AktPerVan;
    if (pars.AktPerTot >= 1)
        sel->TotDatum = pars.AktPerTot;
    const auto rows = documentList(job.db, job.dossier, *sel);
    if (rows->RecordCount() == 0)
        throw ReportFailure(QStringLiteral("Er zijn geen documenten om te controleren in deze periode."));
    ReportHeader header = headerOf(job, QStringLiteral("Controle"), sel->Bjnr, sel->VanDatum, sel->TotDatum);
    header.parameters << QStringLiteral("Dagboek : ") + journalTitle(pars, QString()).trimmed();
    ReportWriter w(header, {{QStringLiteral("Document"), 9},
                            {QStringLiteral("Datum"), 10},
                            {QStringLiteral("Naam"), 26},
                            {QStringLiteral("Status"), 9},
                            {QStringLiteral("Kritiek"), 7, true},
                            {QStringLiteral("Fouten"), 7, true},
                            {QStringLiteral("Waarsch."), 8, true},
                            {QStringLiteral("Totaal"), 13, true}});
    int critical = 0, errors = 0, warnings = 0, clean = 0;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        auto f = [&](const char *name) -> ksb::memtable::TField & { return rows->FieldByName(QLatin1String(name)); };
        const DocKey key{f("bjnr").AsInteger(), f("soortdoc").AsString().trimmed(), f("dagb").AsString().trimmed(),
                         f("volgnr").AsInteger()};
        // A fresh result for each document: the counts are added up and the texts are printed
        // below, so nothing of the previous document may linger in it.
        TResult r;
        checkInto(job.db, job.dossier, key, r);
        critical += r.xCrErr;
        errors += r.xErr;
        warnings += r.xWarn;
        // Warnings alone are enough to have a document listed; it counts as without remarks when
        // the three counts are zero together.
        if (r.xCrErr + r.xErr + r.xWarn == 0) {
            ++clean;
            continue;
        }
        QString doc = f("doc").AsString().trimmed();
        if (doc == QLatin1String("*SCAN*"))
            doc = QStringLiteral("(scan)");
        w.row({doc, reportDate(f("bdatum").AsFloat()), f("naam1").AsString().trimmed(),
               statusText(f("status").AsInteger()), QString::number(r.xCrErr), QString::number(r.xErr),
               QString::number(r.xWarn), reportAmount(f("totaal").AsFloat(), pars.FormatB)});
        // Findings arrive as one text with line ends. Splitting on runs of carriage return and
        // line feed makes "A\r\nB\r\n" into two entries, without an empty one between or after
        // them.
        QStringList findings = r.ExtMss.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
        // The three parameter fields hold further findings as codes, one per line. They are
        // printed after the full texts, with a word in front so that a bare code is recognisable.
        for (const QString &codes : {r.Par1, r.Par2, r.Par3})
            for (const QString &code : codes.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts))
                findings << QStringLiteral("Controlecode ") + code.trimmed();
        for (const QString &text : findings)
            w.note(QStringLiteral("    ") + text.trimmed());
    }
    // Compares with the number of documents and not with the printed rows, so the remark appears
    // exactly when no document was listed.
    if (clean == rows->RecordCount())
        w.note(QStringLiteral("Geen fouten gevonden."));
    // The three counts cover the complete selection. The amount column is left blank because the
    // loop does not add up the document totals.
    w.total({QString(), QString(),
             QStringLiteral("%1 documenten gecontroleerd, %2 zonder opmerkingen").arg(rows->RecordCount()).arg(clean),
             QString(), QString::number(critical), QString::number(errors), QString::number(warnings), QString()});
    return w.finish();
}

// ---- ledger: balances and the list of accounts ----

const TARRPars &ledgerPars(const Job &job)
{
    // Reports that take a ledger parameter record come through here first. Afterwards RefBjnr is
    // known to be positive and to belong to a year of the dossier, which the later queries rely
    // on. Some callers ignore the returned record and call it for this check alone.
    const auto *pars = &parsOf<TARRPars>(job, "het grootboekrapport");
    if (pars->RefBjnr <= 0 || fiscalYearText(job.db, job.dossier, pars->RefBjnr).isEmpty())
        throw ReportFailure(QStringLiteral("FOUT : Het boekjaar van het rapport bestaat niet."));
    return *pars;
}

// The ledger window's selection of accounts, as the report's dialog handed it on.
AccountSelection accountsOf(const TARRPars &pars)
{
    // Options not mentioned here, such as definitive documents only or only accounts with a
    // balance, keep the defaults of AccountSelection; a report that needs them sets them
    // afterwards.
    AccountSelection s;
    s.bjnr = pars.RefBjnr;
    s.pattern = pars.Sel;
    s.mode = pars.SelOp;
    s.sort = pars.Sorted;
    s.withLocked = pars.Locked;
    // An open end is not copied, so the selection's own default bound stays in force instead of a
    // zero or negative date.
    if (pars.VanDatum >= 1)
        s.van = std::floor(pars.VanDatum);
    if (pars.TotDatum >= 1)
        s.tot = std::floor(pars.TotDatum);
    return s;
}

// The balance totals (1201) and the balance (1202) of the ledger: each account with its
// balance on the debit or the credit side, a subtotal per class and the total.
QByteArray ledgerBalance(const Job &job)
{
    const TARRPars &pars = ledgerPars(job);
    AccountSelection s = accountsOf(pars);
    s.onlyWithBalance = true;
    // The same flag drives both the query and the line in the title block, so the paper states
    // what was really selected.
    s.definitiveOnly = pars.DocStatus == 0;
    // The two report numbers share this function. Number 1201 can be limited to the ledger
    // window's current account; 1202 ignores that option and follows the selection.
    if (pars.RNr == 1201 && pars.SoortSel == 0)
        s.brs = pars.Brs;
    ReportHeader header = headerOf(job, QStringLiteral("Balans grootboek"), pars.RefBjnr, pars.VanDatum, pars.TotDatum);
    header.parameters << documentsText(s.definitiveOnly ? 0 : 1);
    // A lone percent sign is the pattern that matches everything, so it is not mentioned as a
    // selection.
    if (!pars.Sel.trimmed().isEmpty() && pars.Sel.trimmed() != QLatin1String("%"))
        header.parameters << QStringLiteral("Selectie : ") + pars.Sel.trimmed();
    QSqlQuery q = selectAccounts(job.db, job.dossier, s);
    ReportWriter w(header, {{QStringLiteral("Rekening"), 9},
                            {QStringLiteral("Omschrijving"), 40},
                            {QStringLiteral("Debet"), 14, true},
                            {QStringLiteral("Credit"), 14, true}});
    const QString &format = pars.FormatB;
    double classDebit = 0, classCredit = 0, debit = 0, credit = 0;
    QChar currentClass;
    int count = 0;
    // Ends the class that is open and clears its sums. A null character marks that no class was
    // opened yet, which makes the first call harmless and keeps the subtotal away altogether when
    // the list is not broken by class.
    auto closeClass = [&] {
        if (!currentClass.isNull())
            w.subtotal({QString(), QStringLiteral("Totaal klasse ") + currentClass, reportAmount(classDebit, format),
                        reportAmount(classCredit, format)});
        classDebit = classCredit = 0;
    };
    while (q.next()) {
        const QString brs = q.value(QStringLiteral("brs")).toString().trimmed();
        // Rounding before adding makes the totals equal to the sum of the printed rows, cent for
        // cent.
        const double saldo = std::round(q.value(QStringLiteral("saldo")).toDouble() * 100) / 100;
        // An account without a number gets a question mark as its class, so that the heading has
        // something to show and the first character is not read from an empty string.
        const QChar cls = brs.isEmpty() ? QChar(u'?') : brs.at(0);
        // A class break needs the accounts of one class to follow each other. In the other sorts
        // they are mixed, and a heading and subtotal would come back at nearly each row.
        if (s.sort == 0 && cls != currentClass) {
            closeClass();
            currentClass = cls;
            w.group(QStringLiteral("Klasse ") + cls);
        }
        // A positive balance is a debit and a negative one a credit, printed without its sign:
        // -250.00 shows as 250.00 in the credit column. A balance that rounds to zero leaves both
        // cells empty.
        const double d = saldo > 0 ? saldo : 0, c = saldo < 0 ? -saldo : 0;
        w.row({brs, q.value(QStringLiteral("oms")).toString().trimmed(), d != 0 ? reportAmount(d, format) : QString(),
               c != 0 ? reportAmount(c, format) : QString()});
        classDebit += d;
        classCredit += c;
        debit += d;
        credit += c;
        ++count;
    }
    // Thrown after the loop because a forward-only query does not tell beforehand whether it has
    // rows; the writer made above is then dropped.
    if (count == 0)
        throw ReportFailure(QStringLiteral("Er zijn geen grootboekrekeningen met een saldo in deze selectie."));
    // The last class is still open after the loop; the condition matches the one that opened the
    // classes.
    if (s.sort == 0)
        closeClass();
    w.total({QString(), QStringLiteral("Totaal (%1 rekeningen)").arg(count), reportAmount(debit, format),
             reportAmount(credit, format)});
    return w.finish();
}

// The list of accounts (2051) of the ledger window's selection.
QByteArray accountList(const Job &job)
{
    const TARRPars &pars = ledgerPars(job);
    // The window's selection is used as it came, without asking for a balance, so accounts that
    // were not booked on appear as well.
    QSqlQuery q = selectAccounts(job.db, job.dossier, accountsOf(pars));
    ReportWriter w(headerOf(job, QStringLiteral("Lijst grootboekrekeningen"), pars.RefBjnr),
                   {{QStringLiteral("Rekening"), 9},
                    {QStringLiteral("Omschrijving"), 40},
                    {QStringLiteral("Zoeknaam"), 14},
                    {QStringLiteral("Geblokkeerd"), 8}});
    // The lock column shows a word for locked accounts and stays empty for the others, so that the
    // few locked ones stand out.
    while (q.next())
        w.row({q.value(QStringLiteral("brs")).toString().trimmed(), q.value(QStringLiteral("oms")).toString().trimmed(),
               q.value(QStringLiteral("zoek")).toString().trimmed(),
               q.value(QStringLiteral("islocked")).toString().trimmed() == QLatin1String("J") ? QStringLiteral("Ja")
                                                                                               : QString()});
    return finishOrFail(w, QStringLiteral("Er zijn geen grootboekrekeningen in deze selectie."),
                        {QString(), QStringLiteral("%1 rekeningen").arg(w.rows()), QString(), QString()});
}

// ---- ledger: the account histories ----

// The journal kinds a history report takes, as the history window's "AVFD" letters.
QString kindLetters(bool a, bool v, bool f, bool d)
{
    // The order of the letters is fixed whatever is ticked: purchase and financial kinds together
    // give "AF". With nothing ticked the result is empty, and historyHeader then prints "(geen)".
    return QString(a ? QStringLiteral("A") : QString()) + (v ? QStringLiteral("V") : QString())
           + (f ? QStringLiteral("F") : QString()) + (d ? QStringLiteral("D") : QString());
}

// "Documenten : " 0 only the definitively booked documents, 1 all of them (the history
// window's status -1).
int historyStatus(int docStatus)
{
    // 2 is the status that statusText names "Definitief"; -1 leaves the status open.
    return docStatus == 0 ? 2 : -1;
}

// The history reports' order ("Historiek gesorteerd op : " 0 booking date, 1 document
// date, 2 due date) as the quantity and analytic lists sort; the match code they do not
// carry sorts by booking date.
int detailOrder(int htSorted)
{
    // Translates one numbering of sorts into another: option 2 (due date) becomes 3, option 3
    // (match code) falls back on 0, and a value outside the table is also read as 0 instead of
    // reaching past its end.
    static const int orders[] = {0, 1, 3, 0};
    return orders[htSorted >= 0 && htSorted < 4 ? htSorted : 0];
}

// The report's period: the dates typed, an open end closed by the fiscal year's own.
std::pair<double, double> historyPeriod(const Job &job, const TARRPars &pars)
{
    QSqlQuery q = runBound(job.db, QStringLiteral("SELECT van, tot FROM boekjaren WHERE dossierid = ? AND nr = ?"),
                           {job.dossier, pars.RefBjnr}, "reading the fiscal year");
    // The row is fetched before the conditions below read its values. Should the year be missing,
    // an end that was not typed becomes -1, which means open.
    const bool year = q.next();
    // Each end is settled on its own: a typed start with an empty end runs from that date to the
    // last day of the fiscal year.
    const double van = pars.VanDatum >= 1 ? std::floor(pars.VanDatum) : year ? q.value(0).toDouble() : -1;
    const double tot = pars.TotDatum >= 1 ? std::floor(pars.TotDatum) : year ? q.value(1).toDouble() : -1;
    return {van, tot};
}

struct ReportAccount {
    QString brs, oms;
};

// The accounts of a history report: "Selectie : " 0 the ledger window's current account,
// 1 every account of its selection, as the ledger window lists them; the description in
// language `taal` (1-4) when the account has one.
std::vector<ReportAccount> historyAccounts(const Job &job, const TARRPars &pars, int taal = 1)
{
    AccountSelection s = accountsOf(pars);
    // For one account the selection is rebuilt from nothing. The window's pattern, sort and date
    // bounds could otherwise leave out the very account that was asked for, and a locked account
    // must remain printable.
    if (pars.SoortSel == 0) {
        if (pars.Brs.trimmed().isEmpty())
            throw ReportFailure(QStringLiteral("FOUT : Er is geen grootboekrekening gekozen."));
        s = AccountSelection();
        s.bjnr = pars.RefBjnr;
        s.brs = pars.Brs;
        s.withLocked = true;
    }
    QSqlQuery q = selectAccounts(job.db, job.dossier, s);
    // Language 1 is the ordinary description, so a separate column is looked up for 2, 3 and 4
    // alone: language 3 reads the column "oms3".
    const QString language = taal >= 2 && taal <= 4 ? QStringLiteral("oms%1").arg(taal) : QString();
    std::vector<ReportAccount> out;
    while (q.next()) {
        ReportAccount a{q.value(QStringLiteral("brs")).toString().trimmed(),
                        q.value(QStringLiteral("oms")).toString().trimmed()};
        // The column is looked up in the record first, because the read need not deliver it. A
        // missing column or a blank translation keeps the ordinary description.
        if (!language.isEmpty() && q.record().indexOf(language) >= 0
            && !q.value(language).toString().trimmed().isEmpty())
            a.oms = q.value(language).toString().trimmed();
        out.push_back(a);
    }
    // The two messages separate an account number that does not exist from a selection that
    // matches nothing. Callers can count on at least one account when the function returns.
    if (out.empty())
        throw ReportFailure(pars.SoortSel == 0
                                ? QStringLiteral("FOUT : Grootboekrekening %1 bestaat niet.").arg(pars.Brs.trimmed())
                                : QStringLiteral("Er zijn geen grootboekrekeningen in deze selectie."));
    return out;
}

// Needs a query positioned on a row with the columns "dagb" and "doc". Gives the journal and the
// number, such as "VK 1024", as the open items, ageing and history reports print it.
QString documentText(const QSqlQuery &q)
{
    QString doc = q.value(QStringLiteral("doc")).toString().trimmed();
    if (doc == QLatin1String("*SCAN*"))
        doc = QStringLiteral("(scan)");
    return q.value(QStringLiteral("dagb")).toString().trimmed() + QStringLiteral(" ") + doc;
}

QString accountHeading(const ReportAccount &a)
{
    return a.oms.isEmpty() ? a.brs : a.brs + QStringLiteral(" - ") + a.oms;
}

// The title block of the history reports: the period, the kinds and the documents taken.
ReportHeader historyHeader(const Job &job, const TARRPars &pars, const QString &title, std::pair<double, double> period,
                           const QString &kinds)
{
    ReportHeader header = headerOf(job, title, pars.RefBjnr, period.first, period.second);
    header.parameters << documentsText(pars.DocStatus);
    QStringList taken;
    // Pairs each letter with the name of its journal kind, in the same order as kindLetters builds
    // them.
    for (const auto &[letter, name] : {std::pair{u'A', "AAN"}, {u'V', "VER"}, {u'F', "FIN"}, {u'D', "DIV"}})
        if (kinds.contains(letter))
            taken << QLatin1String(name);
    header.parameters << QStringLiteral("Op te nemen boekingen : ")
                             + (taken.isEmpty() ? QStringLiteral("(geen)") : taken.join(QStringLiteral(", ")));
    return header;
}

// The account history (2052): per account every line of the history window for the
// report's selection, with the running balance, a total per account and the report's total.
QByteArray accountHistoryReport(const Job &job)
{
    // Called for its failure when the fiscal year does not exist; the record itself is fetched
    // below in its more specific class.
    ledgerPars(job); // its fiscal year
    // The line reader is asked per account with one reused selection record. Headings, pages and
    // totals are started by the first line that is really printed, not by the account.
    const auto *pars = &parsOf<TAfdrukHTARPars>(job, "de historiek");
    const auto accounts = historyAccounts(job, *pars, pars->Taal);
    const auto period = historyPeriod(job, *pars);
    const QString kinds = kindLetters(pars->SoortDocA, pars->SoortDocV, pars->SoortDocF, pars->SoortDocD);
    ReportHeader header = historyHeader(job, *pars, QStringLiteral("Historiek Grootboek"), period, kinds);
    // The option is forced into the range 0 to 2 before it is used as an index, so an odd value
    // from the client reads past neither end of the list.
    static const char *const matching[] = {"Alle boekingen", "Enkel de Afgepunte Boekingen",
                                           "Enkel de niet-Afgepunte Boekingen"};
    header.parameters << QStringLiteral("Afpuntingen : ") + QLatin1String(matching[qBound(0, pars->AfpStatus, 2)]);
    const bool wide = pars->Layout == 1;
    // The narrow layout ends up with seven columns and the wide one with ten. The cells of a row
    // and of a total are built under the same condition and have to change together with these
    // columns.
    std::vector<ReportColumn> columns{{QStringLiteral("Datum"), 10}, {QStringLiteral("Document"), 14}};
    if (wide)
        columns.insert(columns.end(), {{QStringLiteral("Doc.datum"), 10}, {QStringLiteral("Relatie"), 11},
                                       {QStringLiteral("Naam"), 28}, {QStringLiteral("Commentaar"), 28}});
    else
        columns.push_back({QStringLiteral("Naam / Commentaar"), 34});
    columns.insert(columns.end(), {{QStringLiteral("Afpuntcode"), 11},
                                   {QStringLiteral("Debet"), 13, true},
                                   {QStringLiteral("Credit"), 13, true},
                                   {QStringLiteral("Saldo"), 14, true}});
    ReportWriter w(header, columns);
    const QString &format = pars->FormatB;
    // The history window's selection of one account for these options.
    auto sel = ksb::datasnap::makeRecord<THT2Sel>();
    sel->Soort = 0;
    sel->SoortDoc = kinds;
    sel->Status = historyStatus(pars->DocStatus);
    // The option 1 or 2 becomes the "J" or "N" of the window's filter for matched lines; other
    // values leave the filter empty.
    sel->Afp = pars->AfpStatus == 1 ? QStringLiteral("J") : pars->AfpStatus == 2 ? QStringLiteral("N") : QString();
    sel->VanDatum = period.first;
    sel->TotDatum = period.second;
    static const int orders[] = {0, 1, 6, 3}; // booking date, document date, due date, match code
    sel->Sorted = orders[qBound(0, pars->HTSorted, 3)];
    // Totals are labelled in the name column.
    auto cellsOf = [&](const QString &label, double debit, double credit) {
        // Fills everything before the last three columns, with the label at index 4 in the wide
        // layout or 2 in the narrow one, which is the name column in both. The three amounts then
        // close the row, so its length follows the number of columns.
        QStringList cells;
        while (cells.size() < int(columns.size()) - 3)
            cells << (cells.size() == (wide ? 4 : 2) ? label : QString());
        cells << reportAmount(debit, format) << reportAmount(credit, format) << reportAmount(debit - credit, format);
        return cells;
    };
    double debit = 0, credit = 0;
    int withLines = 0;
    for (const ReportAccount &account : accounts) {
        // Only the account changes from one turn to the next; the other options of the selection
        // were set once before the loop.
        sel->Brs = account.brs;
        QSqlQuery q = accountHistoryRows(job.db, job.dossier, *sel);
        double accDebit = 0, accCredit = 0;
        bool first = true;
        while (q.next()) {
            const QString dagb = q.value(QStringLiteral("dagb")).toString().trimmed();
            // The provisional transfer and the opening entry, each when asked.
            if ((!pars->DagbVO && dagb == QLatin1String("*TEMP*")) || (!pars->DagbOPEN && dagb == QLatin1String("*OPEN*")))
                continue;
            // The heading waits for a line that passed the filter above, so an account whose lines
            // were left out there gets neither a page of its own nor a heading.
            if (first) {
                if (pars->NewPagePerAddress)
                    w.newPage();
                w.group(accountHeading(account));
                first = false;
            }
            // Each line is rounded to cents before it is added, so that the running balance can be
            // recomputed from the printed figures.
            const double db = std::round(q.value(QStringLiteral("dbbasis")).toDouble() * 100) / 100;
            const double cr = std::round(q.value(QStringLiteral("crbasis")).toDouble() * 100) / 100;
            accDebit += db;
            accCredit += cr;
            const QString name = q.value(QStringLiteral("naam1")).toString().trimmed();
            const QString comm = q.value(QStringLiteral("comm")).toString().trimmed();
            QStringList cells{reportDate(q.value(QStringLiteral("bdatum")).toDouble()), documentText(q)};
            // In the narrow layout name and comment share one cell: the comment alone when there
            // is no name, the name alone when the comment is empty or repeats it, and otherwise
            // the two below each other.
            if (wide)
                cells << reportDate(q.value(QStringLiteral("fdatum")).toDouble())
                      << q.value(QStringLiteral("kl")).toString().trimmed() << name << comm;
            else
                cells << (name.isEmpty() ? comm : comm.isEmpty() || comm == name ? name : name + u'\n' + comm);
            // The current line is already included in the account's sums, so the balance printed
            // is the one after this booking. Debits of 100.00 and 50.00 and a credit of 30.00 show
            // 100.00, 150.00 and 120.00.
            cells << q.value(QStringLiteral("brsafpcode")).toString().trimmed()
                  << (db != 0 ? reportAmount(db, format) : QString()) << (cr != 0 ? reportAmount(cr, format) : QString())
                  << reportAmount(accDebit - accCredit, format);
            w.row(cells);
        }
        if (first)
            continue; // an account without lines in the period is left out
        // Counts the accounts that printed something. This number decides whether the report
        // exists at all and is the number named in its total.
        ++withLines;
        w.subtotal(cellsOf(QStringLiteral("Totaal ") + account.brs, accDebit, accCredit));
        debit += accDebit;
        credit += accCredit;
    }
    return finishOrFail(
        w, withLines, QStringLiteral("Er zijn geen boekingen op de gekozen rekeningen in deze periode."),
        cellsOf(QStringLiteral("Totaal (%1 rekeningen, %2 boekingen)").arg(withLines).arg(w.rows()), debit, credit));
}

// The quantity history (2053): per account and unit chosen the quantities of the quantity
// history window, with their total.
QByteArray quantityHistoryReport(const Job &job)
{
    // Works through accounts and, within each account, through the chosen units. One query runs
    // for each pair of account and unit, and the heading of the account is shared by its units.
    ledgerPars(job); // its fiscal year
    const auto *pars = &parsOf<TAfdrukHTHOEVARPars>(job, "de historiek");
    QStringList units;
    // Blank entries and repeated units are dropped while the order of the dialog is kept. "KG", "
    // KG " and an empty field leave one unit; a repeated one would otherwise print the same
    // bookings twice.
    for (const QString &unit : {pars->Hoev1, pars->Hoev2, pars->Hoev3, pars->Hoev4})
        if (!unit.trimmed().isEmpty() && !units.contains(unit.trimmed()))
            units << unit.trimmed();
    if (units.isEmpty())
        throw ReportFailure(QStringLiteral("Er is geen hoeveelheid gekozen."));
    const auto accounts = historyAccounts(job, *pars);
    const auto period = historyPeriod(job, *pars);
    QuantityHistorySelection sel;
    sel.kinds = kindLetters(pars->SoortDocA, pars->SoortDocV, pars->SoortDocF, pars->SoortDocD);
    sel.van = period.first;
    sel.tot = period.second;
    sel.status = historyStatus(pars->DocStatus);
    sel.sorted = detailOrder(pars->HTSorted);
    ReportHeader header = historyHeader(job, *pars, QStringLiteral("Historiek Hoeveelheden"), period, sel.kinds);
    header.parameters << QStringLiteral("Hoeveelheden : ") + units.join(QStringLiteral(", "));
    ReportWriter w(header, {{QStringLiteral("Datum"), 10},
                            {QStringLiteral("Document"), 14},
                            {QStringLiteral("Relatie"), 11},
                            {QStringLiteral("Commentaar"), 40},
                            {QStringLiteral("Eenheid"), 10},
                            {QStringLiteral("Hoeveelheid"), 14, true}});
    // Quantities have a number format of their own, since the format chosen in the dialog is meant
    // for amounts.
    const QString quantity = QStringLiteral("#,##0.00");
    int withLines = 0;
    for (const ReportAccount &account : accounts) {
        sel.brs = account.brs;
        // Declared outside the loop over the units, so the heading and the optional new page come
        // once per account, at its first unit with bookings.
        bool first = true;
        for (const QString &unit : units) {
            sel.hoev = unit;
            QSqlQuery q = quantityHistoryRows(job.db, job.dossier, sel);
            double sum = 0;
            int count = 0;
            while (q.next()) {
                if (first) {
                    if (pars->NewPagePerBrs)
                        w.newPage();
                    w.group(accountHeading(account));
                    first = false;
                }
                const double aantal = q.value(QStringLiteral("aantal")).toDouble();
                sum += aantal;
                ++count;
                QString comm = q.value(QStringLiteral("comm")).toString().trimmed();
                // Some rows have their text in a second comment column; it fills in when the first
                // is blank.
                if (comm.isEmpty())
                    comm = q.value(QStringLiteral("comm_1")).toString().trimmed();
                w.row({reportDate(q.value(QStringLiteral("bdatum")).toDouble()), documentText(q),
                       q.value(QStringLiteral("klnr")).toString().trimmed(), comm, unit, reportAmount(aantal, quantity)});
            }
            // A unit without bookings on this account is passed over without a zero subtotal.
            if (count > 0)
                w.subtotal({QString(), QString(), QString(),
                            QStringLiteral("Totaal %1 %2 (%3 boekingen)").arg(account.brs, unit).arg(count), unit,
                            reportAmount(sum, quantity)});
        }
        // Still true when none of the units had a booking, in which case the account does not
        // count as printed.
        if (!first)
            ++withLines;
    }
    // The closing line names counts and no quantity, because the sums above may be in different
    // units and cannot be added together.
    return finishOrFail(
        w, withLines, QStringLiteral("Er zijn geen hoeveelheden geboekt op de gekozen rekeningen in deze periode."),
        {QString(), QString(), QString(),
         QStringLiteral("Totaal (%1 rekeningen, %2 boekingen)").arg(withLines).arg(w.rows()), QString(), QString()});
}

// The analytic history (2054): per account the analytic rows of the chosen plan, as the
// analytic history window lists them, with a total per account and the report's total.
QByteArray analyticHistoryReport(const Job &job)
{
    ledgerPars(job); // its fiscal year
    const auto *pars = &parsOf<TAfdrukHTANLPars>(job, "de historiek");
    // The plan is compulsory: the analytic rows are read per plan, and the same code appears in
    // the title block and in the message for an empty result.
    if (pars->PlanKode.trimmed().isEmpty())
        throw ReportFailure(QStringLiteral("Er is geen analytisch plan gekozen."));
    const auto accounts = historyAccounts(job, *pars);
    const auto period = historyPeriod(job, *pars);
    AnalyticHistorySelection sel;
    sel.plankode = pars->PlanKode.trimmed();
    sel.kinds = kindLetters(pars->SoortDocA, pars->SoortDocV, pars->SoortDocF, pars->SoortDocD);
    sel.van = period.first;
    sel.tot = period.second;
    sel.status = historyStatus(pars->DocStatus);
    sel.sorted = detailOrder(pars->HTSorted);
    ReportHeader header =
        historyHeader(job, *pars, QStringLiteral("Analytische Historiek Grootboekrekening"), period, sel.kinds);
    header.parameters << QStringLiteral("Analytisch plan : ") + sel.plankode
                             + (pars->PlanOms.trimmed().isEmpty() ? QString()
                                                                  : QStringLiteral(" - ") + pars->PlanOms.trimmed());
    // The wide layout adds the document date and the relation, which makes nine columns instead of
    // seven. The rows further down add their two cells under the same condition and in the same
    // place.
    const bool wide = pars->Layout == 1;
    std::vector<ReportColumn> columns{{QStringLiteral("Datum"), 10}, {QStringLiteral("Document"), 14}};
    if (wide)
        columns.insert(columns.end(), {{QStringLiteral("Doc.datum"), 10}, {QStringLiteral("Relatie"), 11}});
    columns.insert(columns.end(), {{QStringLiteral("Analyt. rek."), 10},
                                   {QStringLiteral("Omschrijving"), wide ? 30 : 24},
                                   {QStringLiteral("Commentaar"), wide ? 30 : 20},
                                   {QStringLiteral("Debet"), 13, true},
                                   {QStringLiteral("Credit"), 13, true}});
    ReportWriter w(header, columns);
    const QString &format = pars->FormatB;
    auto sumCells = [&](const QString &label, double debit, double credit) {
        QStringList cells;
        // Pads up to the third column from the end, so the label stands under the comment and the
        // two sums below debit and credit. In the narrow layout that is four empty cells, the
        // label and two amounts.
        while (cells.size() < int(columns.size()) - 3)
            cells << QString();
        cells << label << reportAmount(debit, format) << reportAmount(credit, format);
        return cells;
    };
    double debit = 0, credit = 0;
    int withLines = 0;
    for (const ReportAccount &account : accounts) {
        sel.brs = account.brs;
        QSqlQuery q = analyticHistoryRows(job.db, job.dossier, sel);
        double accDebit = 0, accCredit = 0;
        bool first = true;
        while (q.next()) {
            // The heading is printed at the first row, so accounts without rows in this plan leave
            // no trace on paper and are skipped after the loop.
            if (first) {
                w.group(accountHeading(account));
                first = false;
            }
            const double db = std::round(q.value(QStringLiteral("dbbasis")).toDouble() * 100) / 100;
            const double cr = std::round(q.value(QStringLiteral("crbasis")).toDouble() * 100) / 100;
            accDebit += db;
            accCredit += cr;
            QStringList cells{reportDate(q.value(QStringLiteral("bdatum")).toDouble()), documentText(q)};
            if (wide)
                cells << reportDate(q.value(QStringLiteral("fdatum")).toDouble())
                      << q.value(QStringLiteral("klnr_h")).toString().trimmed();
            cells << q.value(QStringLiteral("arek")).toString().trimmed()
                  << q.value(QStringLiteral("oms")).toString().trimmed()
                  << q.value(QStringLiteral("comm")).toString().trimmed()
                  << (db != 0 ? reportAmount(db, format) : QString()) << (cr != 0 ? reportAmount(cr, format) : QString());
            w.row(cells);
        }
        if (first)
            continue;
        // Accounts that printed at least one row are counted, for the closing line and for the
        // test on an empty report.
        ++withLines;
        w.subtotal(sumCells(QStringLiteral("Totaal ") + account.brs, accDebit, accCredit));
        debit += accDebit;
        credit += accCredit;
    }
    return finishOrFail(
        w, withLines,
        QStringLiteral("Er zijn geen analytische boekingen van plan %1 op de gekozen rekeningen in deze periode.")
            .arg(sel.plankode),
        sumCells(QStringLiteral("Totaal (%1 rekeningen, %2 boekingen)").arg(withLines).arg(w.rows()), debit, credit));
}

// ---- customers and suppliers: history, open items and ageing ----

struct ReportRelation {
    // kl holds the kind, "K" for a customer and "L" for a supplier, and klnr the number within
    // that kind. The two are needed together, as the same number may occur in both.
    QString kl, klnr, naam;
    int cent = 0;       // the relation's centralisation position
    double limiet = 0;  // its credit limit, 0 none
    // The relation alone, as a relation list of the consultations' reads.
    RelationListSql alone() const { return {QStringLiteral("SELECT ? AS kl, ? AS klnr"), {kl, klnr}}; }
    // A kind other than "K" reads as a supplier. That holds because reportRelations, which builds
    // the lists printed with it, lets only the two kinds through.
    QString heading() const
    {
        return (kl == QLatin1String("K") ? QStringLiteral("Klant ") : QStringLiteral("Leverancier ")) + klnr
               + (naam.isEmpty() ? QString() : QStringLiteral(" - ") + naam);
    }
};

// Each relation's centralisation position and credit limit, as its bookkeeping
// parameters hold them.
void withBookkeeping(const Job &job, std::vector<ReportRelation> &relations)
{
    // Reads the parameters of the complete dossier once into a table, which spares a query per
    // relation. The key joins kind and number, such as "K|1024", with both parts trimmed so that
    // they compare equal to the trimmed fields of ReportRelation.
    QHash<QString, std::pair<int, double>> of;
    QSqlQuery q = runBound(job.db, QStringLiteral("SELECT kl, klnr, cent, limiet FROM dosadrksb WHERE dossierid = ?"),
                           {job.dossier}, "reading the relations' bookkeeping parameters");
    while (q.next())
        of.insert(q.value(0).toString().trimmed() + QLatin1Char('|') + q.value(1).toString().trimmed(),
                  {q.value(2).toInt(), q.value(3).toDouble()});
    for (ReportRelation &r : relations) {
        const auto found = of.constFind(r.kl + QLatin1Char('|') + r.klnr);
        // A relation without bookkeeping parameters keeps its zeros: centralisation position 0 and
        // no credit limit.
        if (found != of.constEnd())
            std::tie(r.cent, r.limiet) = *found;
    }
}

// The customers and suppliers of a relations report: "Selectie : " 0 the relations
// window's current relation, 1 every customer and supplier of its selection, as its list
// reads them.
std::vector<ReportRelation> reportRelations(const Job &job, const TAfdrukKLPars &pars)
{
    std::vector<ReportRelation> out;
    // The current relation is looked up directly, which also proves that it exists. It returns
    // from inside this block, so the centralisation filter at the end does not apply to it.
    if (pars.SoortSel == 0) {
        // The kind is put in capitals because the query compares it with the letters 'K' and 'L'.
        const QString kl = pars.KL.trimmed().toUpper(), klnr = pars.Klnr.trimmed();
        if (klnr.isEmpty())
            throw ReportFailure(QStringLiteral("FOUT : Er is geen klant of leverancier gekozen."));
        QSqlQuery q = runBound(job.db,
                               QStringLiteral("SELECT naam1 FROM dosadr WHERE dossierid = ? AND kl = ? AND klnr = ? "
                                              "AND kl IN ('K', 'L')"),
                               {job.dossier, kl, klnr}, "reading the relation");
        if (!q.next())
            throw ReportFailure(QStringLiteral("FOUT : Klant/Leverancier %1 bestaat niet.").arg(klnr));
        out.push_back({kl, klnr, q.value(0).toString().trimmed()});
        withBookkeeping(job, out);
        return out;
    }
    auto sel = ksb::datasnap::makeRecord<TADRSel>();
    // The kinds field of the selection goes before the single kind when it is filled in.
    sel->Kl = pars.Sa.trimmed().isEmpty() ? pars.KL : pars.Sa;
    sel->Selop = pars.SelOp;
    sel->Sel = pars.Sel;
    sel->Soort = pars.SoortAdres;
    sel->Sorted = pars.Sorted;
    sel->DOSLocked = pars.DOSLocked;
    sel->KSBLocked = pars.KSBlocked;
    sel->COMLocked = pars.COMlocked;
    QString error;
    const RelationListSql list = relationListSql(job.db, *sel, job.dossier, &error);
    // An empty statement is the sign that the selection could not be turned into a query; the
    // reason comes back through the error text and is passed on to the user.
    if (list.sql.isEmpty())
        throw ReportFailure(QStringLiteral("De selectie kan niet uitgevoerd worden. ") + error);
    QSqlQuery q = runBound(job.db, list.sql, list.values, "reading the relations");
    while (q.next()) {
        const QString kl = q.value(QStringLiteral("kl")).toString().trimmed();
        // The relation list can also hold contact persons, recognised by a contact number, and
        // other kinds of relations. Neither has an account here, so both are passed over.
        if (q.value(QStringLiteral("contactid")).toInt() != 0 || (kl != QLatin1String("K") && kl != QLatin1String("L")))
            continue;
        out.push_back({kl, q.value(QStringLiteral("klnr")).toString().trimmed(),
                       q.value(QStringLiteral("naam1")).toString().trimmed()});
    }
    withBookkeeping(job, out);
    // "Centralisatie Klanten : " and "Centralisatie Leveranciers : ": only the relations
    // whose bookings go to the chosen centralisation row (-1 or none chosen: all).
    out.erase(std::remove_if(out.begin(), out.end(),
                             [&](const ReportRelation &r) {
                                 // The position stored with the relation is first turned into a
                                 // row of the centralisation table and then compared. With 3
                                 // chosen for customers and nothing for suppliers, the customers
                                 // of row 3 remain together with all suppliers of the selection.
                                 const bool supplier = r.kl == QLatin1String("L");
                                 const int chosen = supplier ? pars.CentL : pars.CentK;
                                 return chosen > 0 && relationCentralisationRow(supplier, r.cent) != chosen;
                             }),
              out.end());
    // Tested after the filter, so a selection that the centralisation empties is reported in the
    // same way as one that matched nothing.
    if (out.empty())
        throw ReportFailure(QStringLiteral("Er zijn geen klanten of leveranciers in deze selectie."));
    return out;
}

// The chosen centralisations as the title block names them.
QStringList centralisationLines(const TAfdrukKLPars &pars)
{
    // Follows the filter in reportRelations: for a single relation no centralisation is named,
    // since none was applied to it.
    QStringList lines;
    if (pars.SoortSel != 0 && pars.CentK > 0)
        lines << QStringLiteral("Centralisatie Klanten : ") + pars.CentKOms.trimmed();
    if (pars.SoortSel != 0 && pars.CentL > 0)
        lines << QStringLiteral("Centralisatie Leveranciers : ") + pars.CentLOms.trimmed();
    return lines;
}

// The history of customers and suppliers (1101): per relation the lines of the account
// consultation's history for the report's options, with the running balance, the balance
// of the periods before when asked, a total per relation and the report's total.
QByteArray relationHistoryReport(const Job &job)
{
    // Prints a history per relation, with a balance that can start from the earlier periods. One
    // selection record is reused for two reads per relation: one up to the day before the period
    // for the opening balance, and one for the period.
    const auto *pars = &parsOf<TAfdrukHTKLPars>(job, "de historiek");
    const auto relations = reportRelations(job, *pars);
    const double van = dayOrNone(pars->VanDatum);
    const double tot = dayOrNone(pars->TotDatum);
    auto sel = ksb::datasnap::makeRecord<THT1Sel>();
    sel->Soort = 0;
    sel->SoortDoc = kindLetters(pars->SoortDocA, pars->SoortDocV, pars->SoortDocF, pars->SoortDocD);
    sel->Status = historyStatus(pars->DocStatus);
    sel->Afp = QString();
    // The matching option is numbered differently here: 1 (matched lines) stays 1, 2 (unmatched
    // lines) becomes 0, and everything else becomes -1 for no filter.
    sel->AfpStatus = pars->AfpStatus == 1 ? 1 : pars->AfpStatus == 2 ? 0 : -1;
    // Booking date, document date, due date, number, match code: the consultation's sorts.
    sel->Sorted = qBound(0, pars->HTSorted, 4);
    ReportHeader header = headerOf(job, QStringLiteral("Historiek Klanten/Leveranciers"), 0, van, tot);
    header.parameters << centralisationLines(*pars);
    if (header.period.isEmpty() && tot >= 1)
        header.period = QStringLiteral("tot ") + reportDate(tot);
    header.parameters << documentsText(pars->DocStatus);
    static const char *const matching[] = {"Alle boekingen", "Enkel de Afgepunte Boekingen",
                                           "Enkel de niet-Afgepunte Boekingen"};
    header.parameters << QStringLiteral("Afpuntingen : ") + QLatin1String(matching[qBound(0, pars->AfpStatus, 2)]);
    const bool wide = pars->Layout == 1;
    std::vector<ReportColumn> columns{{QStringLiteral("Datum"), 10}, {QStringLiteral("Document"), 14}};
    if (wide)
        columns.insert(columns.end(), {{QStringLiteral("Doc.datum"), 10}, {QStringLiteral("Referentie"), 16},
                                       {QStringLiteral("Mededeling"), 20}});
    columns.insert(columns.end(), {{QStringLiteral("Vervaldag"), 10},
                                   {QStringLiteral("Commentaar"), wide ? 28 : 26},
                                   {QStringLiteral("Afpuntcode"), 12},
                                   {QStringLiteral("Debet"), 13, true},
                                   {QStringLiteral("Credit"), 13, true},
                                   {QStringLiteral("Saldo"), 14, true}});
    // The index of the comment column, which carries the labels of the totals. The wide layout
    // puts three more columns before it, which moves it from 3 to 6.
    const int labelColumn = wide ? 6 : 3;
    ReportWriter w(header, columns);
    const QString &format = pars->FormatB;
    auto sumCells = [&](const QString &label, double debit, double credit, double saldo) {
        QStringList cells;
        // Leaves the last three places for debit, credit and balance. The balance is passed in and
        // not computed here, because it may include an opening balance that is not part of the
        // debit and credit.
        while (cells.size() < int(columns.size()) - 3)
            cells << (cells.size() == labelColumn ? label : QString());
        cells << reportAmount(debit, format) << reportAmount(credit, format) << reportAmount(saldo, format);
        return cells;
    };
    // Rounds both sides of a line to cents. The opening balance and the period use the same
    // rounding, so a period and the opening balance of the next one fit together.
    auto amounts = [](const QSqlQuery &q) {
        return std::pair{std::round(q.value(QStringLiteral("dbbasis")).toDouble() * 100) / 100,
                         std::round(q.value(QStringLiteral("crbasis")).toDouble() * 100) / 100};
    };
    double debit = 0, credit = 0;
    int withLines = 0;
    for (const ReportRelation &relation : relations) {
        sel->KL = relation.kl;
        sel->KLNR = relation.klnr;
        double before = 0;
        // Without a start date there is no earlier period, and the opening balance stays zero.
        if (pars->DrukSaldoVorigePeriodes && van >= 1) {
            sel->VanDatum = -1;
            // The read for the earlier periods stops on the day before the start: with a start of
            // 45000 it runs up to and including 44999.
            sel->TotDatum = van - 1;
            QSqlQuery q = relationHistoryRows(job.db, job.dossier, *sel);
            while (q.next()) {
                const auto [db, cr] = amounts(q);
                before += db - cr;
            }
        }
        // Sets the real period again. The read of the opening balance changed these two fields in
        // the shared record, and the next relation's turn starts from whatever was left in them.
        sel->VanDatum = van;
        sel->TotDatum = tot;
        QSqlQuery q = relationHistoryRows(job.db, job.dossier, *sel);
        double relDebit = 0, relCredit = 0;
        bool first = true;
        while (q.next()) {
            // Heading and opening balance appear with the first line of the period. A relation
            // that has an older balance but no line in the period is thus left out, balance
            // included.
            if (first) {
                if (pars->NewPagePerAddress)
                    w.newPage();
                w.group(relation.heading());
                // The opening balance stands in the debit or the credit column according to its
                // sign, but is not added to relDebit or relCredit; it counts in the balance column
                // alone.
                if (before != 0)
                    w.row(sumCells(QStringLiteral("Saldo vorige periodes"), before > 0 ? before : 0,
                                   before < 0 ? -before : 0, before));
                first = false;
            }
            const auto [db, cr] = amounts(q);
            relDebit += db;
            relCredit += cr;
            QStringList cells{reportDate(q.value(QStringLiteral("bdatum")).toDouble()), documentText(q)};
            if (wide)
                cells << reportDate(q.value(QStringLiteral("fdatum")).toDouble())
                      << q.value(QStringLiteral("ref")).toString().trimmed()
                      << q.value(QStringLiteral("gm")).toString().trimmed();
            QString comm = q.value(QStringLiteral("comm")).toString().trimmed();
            // A line without a comment of its own shows the description.
            if (comm.isEmpty())
                comm = q.value(QStringLiteral("oms")).toString().trimmed();
            cells << reportDate(q.value(QStringLiteral("vdatum")).toDouble()) << comm
                  << q.value(QStringLiteral("klafpcode")).toString().trimmed()
                  << (db != 0 ? reportAmount(db, format) : QString()) << (cr != 0 ? reportAmount(cr, format) : QString())
                  << reportAmount(before + relDebit - relCredit, format);
            w.row(cells);
        }
        if (first)
            continue; // a relation without lines in the period is left out
        ++withLines;
        // Debit and credit are the movements of the period, while the balance includes what came
        // before. With 100.00 before, 50.00 debit and 30.00 credit the line shows 50.00, 30.00 and
        // 120.00.
        w.subtotal(sumCells(QStringLiteral("Totaal ") + relation.klnr, relDebit, relCredit, before + relDebit - relCredit));
        debit += relDebit;
        credit += relCredit;
    }
    // The closing balance is the difference of the two totals beside it, so it covers the
    // movements of the period and not the opening balances.
    return finishOrFail(
        w, withLines, QStringLiteral("Er zijn geen boekingen van de gekozen klanten/leveranciers in deze periode."),
        sumCells(QStringLiteral("Totaal (%1 klanten/leveranciers)").arg(withLines), debit, credit, debit - credit));
}

// An open line as the relations' open-item reports print it, with its days past due.
struct OpenLine {
    // document is the ready text of journal and number, and code the matching code of the line.
    QString klnr, document, comm, code;
    double bdatum = 0, fdatum = 0, vdatum = 0, debit = 0, credit = 0;
    // Counted in whole days; zero or negative means that the line was not yet past due on the
    // calculation date.
    int days = 0;
};

// An open line of the consultations' reads with its days past due on `date`, counted by
// `berWijze`: 0 from the due date (the document date without one), 1 from the booking
// date, 2 from the document date.
OpenLine openLineOf(const QSqlQuery &q, double date, int berWijze)
{
    OpenLine l;
    l.klnr = q.value(QStringLiteral("klnr")).toString().trimmed();
    l.document = documentText(q);
    l.comm = q.value(QStringLiteral("comm")).toString().trimmed();
    // Falls back on the description when the comment is blank, as in the relation history.
    if (l.comm.isEmpty())
        l.comm = q.value(QStringLiteral("oms")).toString().trimmed();
    l.code = q.value(QStringLiteral("klafpcode")).toString().trimmed();
    l.bdatum = q.value(QStringLiteral("bdatum")).toDouble();
    l.fdatum = q.value(QStringLiteral("fdatum")).toDouble();
    l.vdatum = q.value(QStringLiteral("vdatum")).toDouble();
    l.debit = std::round(q.value(QStringLiteral("dbbasis")).toDouble() * 100) / 100;
    l.credit = std::round(q.value(QStringLiteral("crbasis")).toDouble() * 100) / 100;
    // Settles the date from which the days run. In way 0 a line without a due date takes its
    // document date: due 0 and document date 45070 count from 45070.
    const double from = berWijze == 1 ? l.bdatum : berWijze == 2 || l.vdatum < 1 ? l.fdatum : l.vdatum;
    // Both dates lose their time of day before the subtraction, so the result is a number of
    // calendar days: 45100.6 against 45070.2 gives 30.
    l.days = int(std::floor(date) - std::floor(from));
    return l;
}

// Reads the open lines of `q`; `minDays` 0 or more keeps only lines at least that many
// days past due.
std::vector<OpenLine> openLinesOf(QSqlQuery &q, double date, int berWijze, int minDays)
{
    // Reads the query to its end, so it cannot be walked a second time afterwards. The lines keep
    // the order of the query.
    std::vector<OpenLine> out;
    while (q.next()) {
        OpenLine l = openLineOf(q, date, berWijze);
        // -1 switches the limit off. A limit of 0 is a real one: it drops the lines that fall due
        // after the calculation date and keeps those due on the day itself.
        if (minDays < 0 || l.days >= minDays)
            out.push_back(l);
    }
    return out;
}

// The open items of customers and suppliers (1102): per relation its open lines on the
// calculation date with their days past due, a total per relation and the report's total.
// The options the open-items reports share (1102, and 1107 with its date range).
struct OpenItemsOptions {
    // Points into the job's parameter record and is not owned here, so the options are good for as
    // long as the job. openItemsOptions either sets it or throws.
    const TAfdrukKLPars *pars = nullptr;
    int minDagen = -1, htSorted = 0;
    bool newPage = false;
    bool limits = false; // "Limiet-gegevens Afdrukken": each relation's credit limit
    // 1107: the range of document dates (berWijze 0) or booking dates (1); -1 open.
    bool extended = false;
    double van = -1, tot = -1;
};

OpenItemsOptions openItemsOptions(const Job &job)
{
    OpenItemsOptions o;
    // The class of the record decides which of the two lists is made, not the report number. The
    // fields are copied one by one so that the report itself no longer has to know which class was
    // sent.
    if (const auto *p = dynamic_cast<const TAfdrukOVKLPars *>(&job.pars)) {
        o.pars = p;
        o.minDagen = p->MinDagen;
        o.htSorted = p->HTSorted;
        o.newPage = p->NewPagePerAddress;
        o.limits = p->Limieten;
    } else if (const auto *p2 = dynamic_cast<const TAfdrukOVKL2Pars *>(&job.pars)) {
        o.pars = p2;
        o.minDagen = p2->MinDagen;
        o.htSorted = p2->HTSorted;
        o.newPage = p2->NewPagePerAddress;
        o.limits = p2->Limieten;
        // Switches on the range of dates and fixes the way the days are counted, as
        // relationOpenItemsReport shows.
        o.extended = true;
        o.van = dayOrNone(p2->VanDocDatum);
        o.tot = dayOrNone(p2->TotDocDatum);
    } else {
        throw ReportFailure(QStringLiteral("FOUT : De parameters van de openstaande verrichtingen ontbreken."));
    }
    return o;
}

// The relation's credit limit beside its open balance (a customer's on the debit side, a
// supplier's on the credit side), and by how much the balance exceeds it.
QString limitText(const ReportRelation &relation, double balance, const QString &format)
{
    // A limit of zero or less counts as none, and is then stated instead of compared.
    if (relation.limiet <= 0)
        return QStringLiteral("    Kredietlimiet : (geen)");
    // Turns the balance so that a positive figure means money outstanding for either kind. A
    // supplier with a balance of -1250.00 and a limit of 1000.00 has 1250.00 open and exceeds it
    // by 250.00.
    const double open = relation.kl == QLatin1String("L") ? -balance : balance;
    QString text = QStringLiteral("    Kredietlimiet : ") + reportAmount(relation.limiet, format);
    // The half cent absorbs the small differences of floating-point sums, so a balance equal to
    // its limit is not called an excess.
    if (open > relation.limiet + 0.005)
        text += QStringLiteral(" - Limiet overschreden met ") + reportAmount(open - relation.limiet, format);
    return text;
}

// Reads, filters, sorts and prints the open lines relation by relation. Reading per relation keeps
// the relations in the order of the selection, whatever order is asked for the documents within
// one.
QByteArray relationOpenItemsReport(const Job &job)
{
    const OpenItemsOptions options = openItemsOptions(job);
    const TAfdrukKLPars *pars = options.pars;
    // The calculation date decides both which lines are still open and how many days they are past
    // due, so there is no sensible default for it.
    if (pars->BerDatum < 1)
        throw ReportFailure(QStringLiteral("FOUT : De berekeningsdatum ontbreekt."));
    const auto relations = reportRelations(job, *pars);
    // The extended list counts the days from the due date and takes a range of document
    // or booking dates.
    const int berWijze = options.extended ? 0 : pars->BerWijze;
    // From here on two settings live side by side: the local berWijze says how days are counted,
    // whereas pars->BerWijze in the extended list says which date the range applies to.
    ReportHeader header = headerOf(job, QStringLiteral("Openstaande Verrichtingen Klanten/Leveranciers"), 0);
    header.parameters << centralisationLines(*pars);
    static const char *const since[] = {"Vervaldag", "Boekingsdatum", "Documentdatum"};
    header.parameters << QStringLiteral("Berekeningsdatum : %1, dagen vervallen volgens %2")
                             .arg(reportDate(pars->BerDatum), QLatin1String(since[qBound(0, berWijze, 2)]));
    // A range with one open end prints dots on that side; when both ends are open the line is left
    // out.
    if (options.extended && (options.van >= 1 || options.tot >= 1))
        header.parameters << (pars->BerWijze == 1 ? QStringLiteral("Boekingsdatum : ") : QStringLiteral("Documentdatum : "))
                                 + (options.van >= 1 ? reportDate(options.van) : QStringLiteral("..."))
                                 + QStringLiteral(" - ")
                                 + (options.tot >= 1 ? reportDate(options.tot) : QStringLiteral("..."));
    header.parameters << documentsText(pars->DocStatus);
    if (options.minDagen >= 0)
        header.parameters << QStringLiteral("Minimum %1 dagen vervallen").arg(options.minDagen);
    ReportWriter w(header, {{QStringLiteral("Document"), 14},
                            {QStringLiteral("Doc.datum"), 10},
                            {QStringLiteral("Vervaldag"), 10},
                            {QStringLiteral("Dagen"), 6, true},
                            {QStringLiteral("Commentaar"), 26},
                            {QStringLiteral("Debet"), 13, true},
                            {QStringLiteral("Credit"), 13, true},
                            {QStringLiteral("Saldo"), 14, true}});
    const QString &format = pars->FormatB;
    auto sumCells = [&](const QString &label, double debit, double credit) {
        return QStringList{QString(), QString(), QString(), QString(), label,
                           reportAmount(debit, format), reportAmount(credit, format), reportAmount(debit - credit, format)};
    };
    double debit = 0, credit = 0;
    int withLines = 0;
    for (const ReportRelation &relation : relations) {
        // The relation's open lines as the open-items consultation reads them.
        OpenLinesSelection s;
        // The selection is made anew for each relation, so the bounds set for one can never stay
        // behind for the next.
        s.date = pars->BerDatum;
        s.fromInvoiceDate = berWijze == 2;
        s.definitiveOnly = pars->DocStatus == 0;
        // A range of document dates is handed to the read. A range of booking dates is applied
        // afterwards to the lines that were read, in the block below.
        if (options.extended && pars->BerWijze != 1) {
            s.invoicedFrom = options.van;
            s.invoicedTo = options.tot;
        }
        QSqlQuery q = openRelationLines(job.db, job.dossier, relation.alone(), s);
        auto lines = openLinesOf(q, pars->BerDatum, berWijze, options.minDagen);
        if (options.extended && pars->BerWijze == 1)
            lines.erase(std::remove_if(lines.begin(), lines.end(),
                                       [&](const OpenLine &l) {
                                           // The upper bound is compared with the following day,
                                           // so a booking with a time of day still belongs to its
                                           // date: with an end of 45000, 45000.6 stays and 45001
                                           // goes.
                                           return (options.van >= 1 && l.bdatum < options.van)
                                                  || (options.tot >= 1 && l.bdatum >= options.tot + 1);
                                       }),
                        lines.end());
        // Comes after the filters and before the new page and the heading, so a relation with
        // nothing left takes no space.
        if (lines.empty())
            continue;
        // "Sortering Documenten : " booking date, invoice date, due date, number.
        std::stable_sort(lines.begin(), lines.end(), [&](const OpenLine &a, const OpenLine &b) {
            // The sort is stable, so lines that compare equal stay in the order in which they were
            // read. Option 1 and unknown options both sort by document date.
            switch (options.htSorted) {
            case 0: return a.bdatum < b.bdatum;
            case 2: return a.vdatum < b.vdatum;
            case 3: return a.document < b.document;
            default: return a.fdatum < b.fdatum;
            }
        });
        if (options.newPage)
            w.newPage();
        w.group(relation.heading());
        double relDebit = 0, relCredit = 0;
        for (const OpenLine &l : lines) {
            // The sums are raised before the row is printed, which makes the last column the
            // balance up to and including this line.
            relDebit += l.debit;
            relCredit += l.credit;
            w.row({l.document, reportDate(l.fdatum), reportDate(l.vdatum), QString::number(l.days),
                   l.comm, l.debit != 0 ? reportAmount(l.debit, format) : QString(),
                   l.credit != 0 ? reportAmount(l.credit, format) : QString(),
                   reportAmount(relDebit - relCredit, format)});
        }
        ++withLines;
        w.subtotal(sumCells(QStringLiteral("Totaal ") + relation.klnr, relDebit, relCredit));
        // Placed after the subtotal because it compares the limit with the relation's complete
        // open balance.
        if (options.limits)
            w.note(limitText(relation, relDebit - relCredit, format));
        debit += relDebit;
        credit += relCredit;
    }
    return finishOrFail(w, withLines, QStringLiteral("Er zijn geen openstaande verrichtingen in deze selectie."),
                        sumCells(QStringLiteral("Totaal openstaand (%1 klanten/leveranciers, %2 posten)")
                                     .arg(withLines)
                                     .arg(w.rows()),
                                 debit, credit));
}

// The ageing balance of customers and suppliers (1103): the open balance of each relation
// on the calculation date spread over its days past due, per relation or per line.
QByteArray relationAgeingReport(const Job &job)
{
    // Each open line falls in one of five periods by its days past due. The sums go up in three
    // steps: line, relation and report. Depending on the layout a relation is printed as one row
    // or as a group of lines with a subtotal.
    const auto *pars = &parsOf<TAfdrukOUDKLPars>(job, "de ouderdomsbalans");
    if (pars->BerDatum < 1)
        throw ReportFailure(QStringLiteral("FOUT : De berekeningsdatum ontbreekt."));
    const auto relations = reportRelations(job, *pars);
    ReportHeader header = headerOf(job, QStringLiteral("Ouderdomsbalans Klanten/Leveranciers"), 0);
    header.parameters << centralisationLines(*pars);
    static const char *const since[] = {"Vervaldag", "Boekingsdatum", "Documentdatum"};
    header.parameters << QStringLiteral("Berekeningsdatum : %1, berekend volgens %2")
                             .arg(reportDate(pars->BerDatum), QLatin1String(since[qBound(0, pars->BerWijze, 2)]));
    header.parameters << documentsText(pars->DocStatus);
    if (pars->MinDagen >= 0)
        header.parameters << QStringLiteral("Minimum %1 dagen vervallen").arg(pars->MinDagen);
    ReportWriter w(header, {{QStringLiteral("Relatie / Document"), 16},
                            {QStringLiteral("Naam / Vervaldag"), 28},
                            {QStringLiteral("Saldo"), 13, true},
                            {QStringLiteral("Niet vervallen"), 13, true},
                            {QStringLiteral("1-30 d."), 12, true},
                            {QStringLiteral("31-60 d."), 12, true},
                            {QStringLiteral("61-90 d."), 12, true},
                            {QStringLiteral("> 90 d."), 12, true}});
    const QString &format = pars->FormatB;
    // The five values are, in order, not yet due, 1 to 30, 31 to 60, 61 to 90 and more than 90
    // days, and match the last five columns of the writer.
    struct Buckets {
        double v[5] = {0, 0, 0, 0, 0};
        // The upper limits belong to the period they close: 0 days is not yet due, 30 falls in the
        // first period, 31 in the second and 91 in the last.
        void add(int days, double amount) { v[days <= 0 ? 0 : days <= 30 ? 1 : days <= 60 ? 2 : days <= 90 ? 3 : 4] += amount; }
        double sum() const { return v[0] + v[1] + v[2] + v[3] + v[4]; }
        // Adds period by period, which lets a line go into its relation and a relation into the
        // report with the same call.
        void add(const Buckets &o)
        {
            for (int i = 0; i < 5; ++i)
                v[i] += o.v[i];
        }
    } all;
    auto cells = [&](const QString &a, const QString &b, const Buckets &x) {
        // The balance is worked out from the five periods and not kept apart, so it cannot differ
        // from them.
        QStringList out{a, b, reportAmount(x.sum(), format)};
        // A period that comes to less than half a cent is left blank; this also hides the remains
        // of amounts that cancel each other out.
        for (double v : x.v)
            out << (std::abs(v) >= 0.005 ? reportAmount(v, format) : QString());
        return out;
    };
    const bool detailed = pars->Layout == 1;
    int withLines = 0;
    for (const ReportRelation &relation : relations) {
        // The lines booked up to the calculation date, as the ageing consultation reads them.
        QSqlQuery q = ageingRelationLines(job.db, job.dossier, relation.alone(), pars->BerDatum, pars->DocStatus == 0, 0);
        const auto lines = openLinesOf(q, pars->BerDatum, pars->BerWijze, pars->MinDagen);
        if (lines.empty())
            continue;
        ++withLines;
        Buckets mine;
        if (detailed)
            w.group(relation.heading());
        for (const OpenLine &l : lines) {
            // A set of periods for this line alone, so that its row shows the amount in one period
            // column and in the balance. Debit less credit means that payments count as negative
            // in the period they fall in.
            Buckets one;
            one.add(l.days, l.debit - l.credit);
            // Shows the date the line was due, or its document date when it has no due date.
            if (detailed)
                w.row(cells(l.document, reportDate(l.vdatum >= 1 ? l.vdatum : l.fdatum), one));
            mine.add(one);
        }
        // In the detailed layout the rows are documents and the relation is a subtotal; in the
        // other layout the relation is itself a row.
        if (detailed)
            w.subtotal(cells(QString(), QStringLiteral("Totaal ") + relation.klnr, mine));
        else
            w.row(cells(relation.kl + QStringLiteral(" ") + relation.klnr, relation.naam, mine));
        all.add(mine);
    }
    return finishOrFail(w, withLines, QStringLiteral("Er zijn geen openstaande verrichtingen in deze selectie."),
                        cells(QString(), QStringLiteral("Totaal (%1 klanten/leveranciers)").arg(withLines), all));
}

// The balance of customers and suppliers (1100): per relation the debit and credit of its
// lines in the account consultation's history up to "Balans op", and its balance.
QByteArray relationBalanceReport(const Job &job)
{
    const auto *pars = &parsOf<TAfdrukKLPars>(job, "de balans");
    const auto relations = reportRelations(job, *pars);
    const double tot = dayOrNone(pars->BerDatum);
    ReportHeader header = headerOf(job, QStringLiteral("Balans Klanten/Leveranciers"), 0);
    header.parameters << centralisationLines(*pars);
    if (tot >= 1)
        header.parameters << QStringLiteral("Balans op : ") + reportDate(tot);
    header.parameters << documentsText(pars->DocStatus);
    ReportWriter w(header, {{QStringLiteral("Relatie"), 14},
                            {QStringLiteral("Naam"), 40},
                            {QStringLiteral("Debet"), 14, true},
                            {QStringLiteral("Credit"), 14, true},
                            {QStringLiteral("Saldo"), 14, true}});
    const QString &format = pars->FormatB;
    // The history read is used as a balance: all four document kinds, no matching filter and no
    // start date, so whatever was booked up to the balance date counts.
    auto sel = ksb::datasnap::makeRecord<THT1Sel>();
    sel->Soort = 0;
    sel->SoortDoc = QStringLiteral("AVFD");
    sel->Status = historyStatus(pars->DocStatus);
    sel->Afp = QString();
    sel->AfpStatus = -1;
    sel->VanDatum = -1;
    sel->TotDatum = tot;
    double debit = 0, credit = 0;
    QString group;
    for (const ReportRelation &relation : relations) {
        sel->KL = relation.kl;
        sel->KLNR = relation.klnr;
        QSqlQuery q = relationHistoryRows(job.db, job.dossier, *sel);
        double db = 0, cr = 0;
        bool any = false;
        while (q.next()) {
            db += q.value(QStringLiteral("dbbasis")).toDouble();
            cr += q.value(QStringLiteral("crbasis")).toDouble();
            any = true;
        }
        // Tells a relation without bookings, which is left out, from one whose bookings cancel
        // out, which is printed with a zero balance.
        if (!any)
            continue;
        // Rounded once after the lines are added, unlike the history reports, which round each
        // line. The report totals are built from these rounded figures.
        db = std::round(db * 100) / 100;
        cr = std::round(cr * 100) / 100;
        // A heading is printed when the kind changes. With the selection sorted on something other
        // than kind, the headings can come back more than once.
        if (relation.kl != group) {
            group = relation.kl;
            w.group(group == QLatin1String("K") ? QStringLiteral("Klanten") : QStringLiteral("Leveranciers"));
        }
        w.row({relation.klnr, relation.naam, reportAmount(db, format), reportAmount(cr, format),
               reportAmount(db - cr, format)});
        debit += db;
        credit += cr;
    }
    return finishOrFail(w, QStringLiteral("Er zijn geen boekingen van de gekozen klanten/leveranciers."),
                        {QString(), QStringLiteral("Totaal (%1 klanten/leveranciers)").arg(w.rows()), reportAmount(debit, format),
             reportAmount(credit, format), reportAmount(debit - credit, format)});
}

// The turnover and VAT list (1105): per relation its turnover with VAT, the VAT and the
// turnover without it in the period, as the turnover consultation reads them; "BTW-Plichtig"
// (Par3S J, N or X all) and a minimum or maximum turnover (Par2S MIN or MAX, Par1D) choose
// the relations; Par2D 1 lists each relation's invoices and credit notes.
QByteArray relationTurnoverReport(const Job &job)
{
    const auto *pars = &parsOf<TAfdrukOMZETKLPars>(job, "de omzetlijst");
    const auto relations = reportRelations(job, *pars);
    const double van = dayOrNone(pars->VanDatum);
    const double tot = dayOrNone(pars->TotDatum);
    // The liability filter recognises "J" and "N" here; other values, the documented X among them,
    // leave both the filter and its line in the title block out.
    const QString liable = pars->Par3S.trimmed().toUpper();
    const QString bound = pars->Par2S.trimmed().toUpper();
    const bool detail = pars->Par2D == 1;
    ReportHeader header = headerOf(job, QStringLiteral("Lijst Omzet/Btw"), 0, van, tot);
    header.parameters << documentsText(pars->DocStatus);
    if (liable == QLatin1String("J") || liable == QLatin1String("N"))
        header.parameters << (liable == QLatin1String("J") ? QStringLiteral("Btw-plichtige Klanten/Leveranciers")
                                                           : QStringLiteral("Niet Btw-plichtige Klanten/Leveranciers"));
    if (bound == QLatin1String("MIN") || bound == QLatin1String("MAX"))
        header.parameters << QStringLiteral("Omzet %1 %2 EUR")
                                 .arg(bound == QLatin1String("MIN") ? QStringLiteral("minimum") : QStringLiteral("maximum"),
                                      reportAmount(pars->Par1D));
    ReportWriter w(header, {{QStringLiteral("Relatie / Document"), 16},
                            {QStringLiteral("Naam / Datum"), 32},
                            {QStringLiteral("BTW-nummer"), 15},
                            {QStringLiteral("Excl. BTW"), 14, true},
                            {QStringLiteral("BTW"), 13, true},
                            {QStringLiteral("Omzet"), 14, true}});
    const QString &format = pars->FormatB;
    QSqlQuery relationRow(job.db);
    // Prepared once and run again for each relation, since the relation list does not carry the
    // VAT fields.
    relationRow.prepare(QStringLiteral("SELECT btwp, btwnr FROM dosadr WHERE dossierid = ? AND kl = ? AND klnr = ?"));
    auto amountCells = [&](const QString &a, const QString &b, const QString &c, double omzet, double btw) {
        return QStringList{a, b, c, reportAmount(omzet - btw, format), reportAmount(btw, format),
                           reportAmount(omzet, format)};
    };
    double omzetAll = 0, btwAll = 0;
    QString group;
    for (const ReportRelation &relation : relations) {
        // Values are taken in the order of the placeholders: dossier, kind, number. The three have
        // to be added again before each run.
        relationRow.addBindValue(job.dossier);
        relationRow.addBindValue(relation.kl);
        relationRow.addBindValue(relation.klnr);
        QString btwp, btwnr;
        // When the relation's row cannot be read, both fields stay empty; the relation then counts
        // as not liable and is printed without a VAT number.
        if (relationRow.exec() && relationRow.next()) {
            btwp = relationRow.value(0).toString().trimmed().toUpper();
            btwnr = relationRow.value(1).toString().trimmed();
        }
        // Releases the result so that the same statement can be bound and run for the next
        // relation.
        relationRow.finish();
        // The two filters mirror each other: "J" asks for relations marked J, and "N" takes the
        // others, including those where nothing was filled in.
        if ((liable == QLatin1String("J") && btwp != QLatin1String("J"))
            || (liable == QLatin1String("N") && btwp == QLatin1String("J")))
            continue;
        QSqlQuery q = turnoverRows(job.db, job.dossier, relation.alone(), true, van, tot, pars->DocStatus == 0);
        const bool customer = relation.kl == QLatin1String("K");
        double omzet = 0, btw = 0;
        bool any = false;
        while (q.next()) {
            // Customers and suppliers have their turnover and VAT in different columns of the same
            // read, so the kind picks the column.
            omzet += q.value(customer ? QStringLiteral("omzetK") : QStringLiteral("omzetl")).toDouble();
            btw += q.value(customer ? QStringLiteral("btwK") : QStringLiteral("btwl")).toDouble();
            any = true;
        }
        omzet = std::round(omzet * 100) / 100;
        btw = std::round(btw * 100) / 100;
        // The bound is compared with the rounded turnover including VAT, and a turnover equal to
        // the bound is kept. With a minimum of 250.00, a relation at 250.00 is listed and one at
        // 249.99 is not.
        if (!any || (bound == QLatin1String("MIN") && omzet < pars->Par1D)
            || (bound == QLatin1String("MAX") && omzet > pars->Par1D))
            continue;
        // Placed after the filters, so a kind of which no relation qualifies gets no heading.
        if (relation.kl != group) {
            group = relation.kl;
            w.group(customer ? QStringLiteral("Klanten") : QStringLiteral("Leveranciers"));
        }
        if (detail) {
            // The relation's invoices and credit notes of the period, from its history.
            auto sel = ksb::datasnap::makeRecord<THT1Sel>();
            sel->Soort = 0;
            sel->KL = relation.kl;
            sel->KLNR = relation.klnr;
            // Only the two invoice kinds are listed as documents; financial and miscellaneous
            // entries in the history are not turnover documents.
            sel->SoortDoc = QStringLiteral("AV");
            sel->Status = historyStatus(pars->DocStatus);
            sel->Afp = QString();
            sel->AfpStatus = -1;
            sel->VanDatum = van;
            sel->TotDatum = tot;
            QSqlQuery docs = relationHistoryRows(job.db, job.dossier, *sel);
            QSet<QString> seen;
            while (docs.next()) {
                // The status option for all documents also lets new, unbooked ones through in the
                // history. They are dropped here; with definitive documents only, the read has
                // already done so.
                if (pars->DocStatus != 0 && docs.value(QStringLiteral("status")).toInt() < 1)
                    continue;
                // The history gives lines and not documents, so one invoice can come back several
                // times. Year, kind, journal and number together make the key by which each
                // invoice is printed once.
                const QString key = QStringList{docs.value(QStringLiteral("bjnr")).toString(),
                                                docs.value(QStringLiteral("soortdoc")).toString(),
                                                docs.value(QStringLiteral("dagb")).toString(),
                                                docs.value(QStringLiteral("volgnr")).toString()}
                                        .join(u'/');
                if (seen.contains(key))
                    continue;
                seen.insert(key);
                // Credit notes carry positive amounts and are turned negative here; the rate
                // brings the amount into the dossier's currency. A credit note of 121.00 at rate 1
                // prints as -121.00.
                const double sign = (docs.value(QStringLiteral("fc")).toString() == QLatin1String("C") ? -1 : 1)
                                    * docs.value(QStringLiteral("koers")).toDouble();
                w.row(amountCells(QStringLiteral("  ") + documentText(docs),
                                  reportDate(docs.value(QStringLiteral("bdatum")).toDouble()), QString(),
                                  std::round(docs.value(QStringLiteral("totaal")).toDouble() * sign * 100) / 100,
                                  std::round(docs.value(QStringLiteral("btw")).toDouble() * sign * 100) / 100));
            }
            // The relation's figures come from the turnover read and not from adding the documents
            // above, so they are the same in both layouts.
            w.subtotal(amountCells(relation.klnr, relation.naam, btwnr, omzet, btw));
        } else {
            w.row(amountCells(relation.klnr, relation.naam, btwnr, omzet, btw));
        }
        omzetAll += omzet;
        btwAll += btw;
    }
    // group is set when the first relation is accepted, so an empty value means that none passed
    // the filters.
    if (group.isEmpty())
        throw ReportFailure(QStringLiteral("Er is geen omzet van de gekozen klanten/leveranciers in deze periode."));
    w.total(amountCells(QString(), QStringLiteral("Totaal"), QString(), omzetAll, btwAll));
    return w.finish();
}

// Every customer (K) or supplier (L) of the dossier, by number, as a relation list of the
// consultations' reads; with their names.
RelationListSql relationsOfKind(const Job &job, const QString &kl, QMap<QString, QString> *names)
{
    // Fills the caller's map as a side effect, keyed by number and therefore sorted as text. The
    // statement that is returned selects the same relations for use inside another read;
    // topListReport needs the names alone.
    QSqlQuery q = runBound(job.db, QStringLiteral("SELECT klnr, naam1 FROM dosadr WHERE dossierid = ? AND kl = ?"),
                           {job.dossier, kl}, "reading the relations");
    while (q.next())
        names->insert(q.value(0).toString().trimmed(), q.value(1).toString().trimmed());
    return {QStringLiteral("SELECT kl, klnr FROM dosadr WHERE dossierid = ? AND kl = ?"), {job.dossier, kl}};
}

QString kindOf(const QString &kl)
{
    // Insists on one of the two kinds, because the reports that call it rank or list one kind at a
    // time and choose their title by it.
    const QString k = kl.trimmed().toUpper();
    if (k != QLatin1String("K") && k != QLatin1String("L"))
        throw ReportFailure(QStringLiteral("FOUT : Kies klanten of leveranciers."));
    return k;
}

// The list of open invoices (1108) of every customer or supplier: the open lines of the
// open-items consultation on the payment date, of the document (BerWijze 0) or booking
// dates (1) chosen, in the order asked, with their days past due.
QByteArray openInvoicesReport(const Job &job)
{
    // Unlike the open items per relation, this reads the lines of the whole kind with one query
    // and sorts them together, so one list runs across the relations.
    const auto *pars = &parsOf<TAfdrukOVOPars>(job, "de lijst openstaande facturen");
    if (pars->BerDatum < 1)
        throw ReportFailure(QStringLiteral("FOUT : De betaaldatum ontbreekt."));
    const QString kl = kindOf(pars->KL);
    QMap<QString, QString> names;
    const RelationListSql relations = relationsOfKind(job, kl, &names);
    const double van = dayOrNone(pars->VanDocDatum);
    const double tot = dayOrNone(pars->TotDocDatum);
    const bool byBooking = pars->BerWijze == 1;
    OpenLinesSelection s;
    s.date = pars->BerDatum;
    s.definitiveOnly = pars->DocStatus == 0;
    // Document dates are passed to the read as bounds. For booking dates these bounds stay at
    // their defaults and the lines are filtered after reading.
    if (!byBooking) {
        s.invoicedFrom = van;
        s.invoicedTo = tot;
    }
    QSqlQuery q = openRelationLines(job.db, job.dossier, relations, s);
    // Days are counted from the due date whichever date the range applies to; the booking date
    // plays a part in the range alone.
    auto lines = openLinesOf(q, pars->BerDatum, 0, pars->MinDagen);
    if (byBooking)
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [&](const OpenLine &l) {
                                       // Again the end day is included in full by comparing with
                                       // the day after it.
                                       return (van >= 1 && l.bdatum < van) || (tot >= 1 && l.bdatum >= tot + 1);
                                   }),
                    lines.end());
    // Tested before the title block and the writer are made, since both would be wasted on an
    // empty list.
    if (lines.empty())
        throw ReportFailure(QStringLiteral("Er zijn geen openstaande facturen in deze selectie."));
    // "Vervaldag", "Factuurdatum", "Documentnummer", "Naam Klant/Leverancier".
    std::stable_sort(lines.begin(), lines.end(), [&](const OpenLine &a, const OpenLine &b) {
        // The usual sort is by due date, with the document date for lines that have none, the same
        // replacement openLineOf makes for counting days. Sorting by name ignores capitals, and
        // equal names keep the order of the read.
        switch (pars->HTSorted) {
        case 1: return a.fdatum < b.fdatum;
        case 2: return a.document < b.document;
        case 3: return names.value(a.klnr).compare(names.value(b.klnr), Qt::CaseInsensitive) < 0;
        default: return (a.vdatum >= 1 ? a.vdatum : a.fdatum) < (b.vdatum >= 1 ? b.vdatum : b.fdatum);
        }
    });
    ReportHeader header = headerOf(job, kl == QLatin1String("K") ? QStringLiteral("Lijst Openstaande Facturen Klanten")
                                                                 : QStringLiteral("Lijst Openstaande Facturen Leveranciers"),
                                   0);
    header.parameters << QStringLiteral("Betaaldatum : ") + reportDate(pars->BerDatum);
    if (van >= 1 || tot >= 1)
        header.parameters << (byBooking ? QStringLiteral("Boekingsdatum : ") : QStringLiteral("Documentdatum : "))
                                 + (van >= 1 ? reportDate(van) : QStringLiteral("...")) + QStringLiteral(" - ")
                                 + (tot >= 1 ? reportDate(tot) : QStringLiteral("..."));
    header.parameters << documentsText(pars->DocStatus);
    if (pars->MinDagen >= 0)
        header.parameters << QStringLiteral("Minimum %1 dagen vervallen").arg(pars->MinDagen);
    const bool detailed = pars->Layout == 1;
    std::vector<ReportColumn> columns{{QStringLiteral("Relatie"), 12}, {QStringLiteral("Naam"), 28},
                                      {QStringLiteral("Document"), 14}, {QStringLiteral("Doc.datum"), 10},
                                      {QStringLiteral("Vervaldag"), 10}, {QStringLiteral("Dagen"), 6, true}};
    // The comment column comes just before the amount. The cells of each row are extended at the
    // same place and under the same condition below, so the amount stays in the last column.
    if (detailed)
        columns.push_back({QStringLiteral("Commentaar"), 30});
    columns.push_back({QStringLiteral("Openstaand"), 14, true});
    ReportWriter w(header, columns);
    const QString &format = pars->FormatB;
    double total = 0;
    for (const OpenLine &l : lines) {
        // Positive is owed by the relation, negative is owed to it, so open supplier invoices show
        // with a minus sign.
        const double open = l.debit - l.credit;
        total += open;
        QStringList cells{l.klnr,
                          names.value(l.klnr),
                          l.document,
                          reportDate(l.fdatum),
                          reportDate(l.vdatum),
                          QString::number(l.days)};
        if (detailed)
            cells << l.comm;
        cells << reportAmount(open, format);
        w.row(cells);
    }
    QStringList cells{QString(), QStringLiteral("Totaal (%1 facturen)").arg(w.rows())};
    // Pads the closing line up to the amount column, whichever layout was chosen.
    while (cells.size() < int(columns.size()) - 1)
        cells << QString();
    cells << reportAmount(total, format);
    w.total(cells);
    return w.finish();
}

// The turnover of one relation in a period as the turnover consultation reads it: with
// VAT, and the VAT.
std::pair<double, double> turnoverOf(const Job &job, const ReportRelation &relation, double van, double tot,
                                     bool definitiveOnly)
{
    // Runs the turnover read for one relation and returns the turnover including VAT first and the
    // VAT second. Rows are added first and rounded once at the end, as in relationTurnoverReport,
    // so the same period gives the same figures.
    QSqlQuery q = turnoverRows(job.db, job.dossier, relation.alone(), true, van, tot, definitiveOnly);
    const bool customer = relation.kl == QLatin1String("K");
    double omzet = 0, btw = 0;
    while (q.next()) {
        omzet += q.value(customer ? QStringLiteral("omzetK") : QStringLiteral("omzetl")).toDouble();
        btw += q.value(customer ? QStringLiteral("btwK") : QStringLiteral("btwl")).toDouble();
    }
    return {std::round(omzet * 100) / 100, std::round(btw * 100) / 100};
}

// The top list (1106): the customers or suppliers with the highest turnover in the period,
// as the turnover consultation reads it, with their share of the whole.
QByteArray topListReport(const Job &job)
{
    const auto *pars = &parsOf<TAfdrukTOPKLPars>(job, "de toplijst");
    // At least one place is needed, because this number becomes the length to which the ranking is
    // cut.
    if (pars->Top < 1)
        throw ReportFailure(QStringLiteral("FOUT : De toplijst vraagt minstens 1 klant of leverancier."));
    const QString kl = kindOf(pars->KL);
    QMap<QString, QString> names;
    relationsOfKind(job, kl, &names);
    const double van = dayOrNone(pars->VanDatum);
    const double tot = dayOrNone(pars->TotDatum);
    struct Ranked {
        QString klnr;
        double omzet, btw;
    };
    std::vector<Ranked> ranked;
    double all = 0;
    // Asks the turnover for each relation of the kind in turn, so the time this report takes grows
    // with the number of relations and not with the length of the top.
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        const auto [omzet, btw] = turnoverOf(job, {kl, it.key(), it.value()}, van, tot, pars->DocStatus == 0);
        // Relations without turnover and VAT are not ranked, so the list can turn out shorter than
        // the number asked for.
        if (omzet == 0 && btw == 0)
            continue;
        ranked.push_back({it.key(), omzet, btw});
        // Added up before the list is cut, because the shares are taken of the turnover of the
        // complete kind and not of the top alone.
        all += omzet;
    }
    if (ranked.empty())
        throw ReportFailure(QStringLiteral("Er is geen omzet in deze periode."));
    // Highest turnover first. The sort is stable and the map delivered the relations by number, so
    // equal turnovers stay in order of number.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked &a, const Ranked &b) { return a.omzet > b.omzet; });
    // Cuts the list, and leaves it alone when it is shorter than the top asked for; resizing
    // without this test would add blank entries.
    if (int(ranked.size()) > pars->Top)
        ranked.resize(size_t(pars->Top));
    ReportHeader header = headerOf(job,
                                   QStringLiteral("Top %1 %2").arg(pars->Top).arg(kl == QLatin1String("K")
                                                                                      ? QStringLiteral("Klanten")
                                                                                      : QStringLiteral("Leveranciers")),
                                   0, van, tot);
    header.parameters << documentsText(pars->DocStatus);
    ReportWriter w(header, {{QStringLiteral("Rang"), 5, true},
                            {QStringLiteral("Relatie"), 12},
                            {QStringLiteral("Naam"), 34},
                            {QStringLiteral("Excl. BTW"), 14, true},
                            {QStringLiteral("BTW"), 13, true},
                            {QStringLiteral("Omzet"), 14, true},
                            {QStringLiteral("Aandeel"), 8, true}});
    const QString &format = pars->FormatB;
    // A turnover of 5,000 in a whole of 20,000 gives "25.0 %". The share is left empty when the
    // whole is zero, which can happen when invoices and credit notes cancel out and would
    // otherwise divide by zero.
    auto share = [&](double omzet) {
        return all != 0 ? reportAmount(omzet / all * 100, QStringLiteral("0.0")) + QStringLiteral(" %") : QString();
    };
    double omzetTop = 0, btwTop = 0;
    int rank = 0;
    for (const Ranked &r : ranked) {
        omzetTop += r.omzet;
        btwTop += r.btw;
        w.row({QString::number(++rank), r.klnr, names.value(r.klnr), reportAmount(r.omzet - r.btw, format),
               reportAmount(r.btw, format), reportAmount(r.omzet, format), share(r.omzet)});
    }
    // rank has by now become the number of lines printed, so the total names the real length of
    // the list. Next to it stands the turnover of the complete kind, of which the last column
    // gives the share.
    w.total({QString(), QString(), QStringLiteral("Totaal top %1 (van %2)").arg(rank).arg(reportAmount(all, format)),
             reportAmount(omzetTop - btwTop, format), reportAmount(btwTop, format), reportAmount(omzetTop, format),
             share(omzetTop)});
    return w.finish();
}

// The turnover over several periods (1104): per relation of the selection its turnover
// with VAT in each period of the list, as the turnover consultation reads it.
QByteArray turnoverPeriodsReport(const Job &job)
{
    const auto *pars = &parsOf<TAfdrukOMZET2KLPars>(job, "de omzet per periode");
    const int n = pars->PeriodeList->Count();
    if (n == 0)
        throw ReportFailure(QStringLiteral("FOUT : Geen periodes gekozen."));
    // The columns have to fit on a page; beyond six periods they are also made narrower below.
    if (n > 12)
        throw ReportFailure(QStringLiteral("Maximum 12 Periodes bij PDF !"));
    const auto relations = reportRelations(job, *pars);
    ReportHeader header = headerOf(job, QStringLiteral("Omzet meerdere Periodes"), 0);
    header.parameters << documentsText(pars->DocStatus);
    std::vector<ReportColumn> columns{{QStringLiteral("Relatie"), 11}, {QStringLiteral("Naam"), 24}};
    std::vector<std::pair<double, double>> periods;
    for (int i = 0; i < n; ++i) {
        const TPeriode *p = (*pars->PeriodeList)[i];
        periods.emplace_back(p ? p->BeginDat : -1, p ? p->EindDat : -1);
        // A period without a title gets its number, counted from 1. The column is made in the same
        // loop as the pair of dates, so column and dates share their index.
        columns.push_back({p && !p->Titel.trimmed().isEmpty() ? p->Titel.trimmed() : QStringLiteral("Periode %1").arg(i + 1),
                           n > 6 ? 10 : 13, true});
    }
    columns.push_back({QStringLiteral("Totaal"), 12, true});
    ReportWriter w(header, columns);
    const QString &format = pars->FormatB;
    std::vector<double> totals(size_t(n), 0);
    double all = 0;
    for (const ReportRelation &relation : relations) {
        QStringList cells{relation.klnr, relation.naam};
        double sum = 0;
        bool any = false;
        // One turnover read per period, so a selection of 100 relations over 12 periods runs 1200
        // reads.
        for (int i = 0; i < n; ++i) {
            const double omzet = turnoverOf(job, relation, periods[size_t(i)].first, periods[size_t(i)].second,
                                            pars->DocStatus == 0)
                                     .first;
            // Remembers whether some period had turnover. Testing the sum instead would drop a
            // relation whose periods cancel each other out.
            any = any || omzet != 0;
            sum += omzet;
            // Raised before it is known whether the relation is printed; that does no harm,
            // because a relation that is left out contributed nothing but zeros.
            totals[size_t(i)] += omzet;
            cells << (omzet != 0 ? reportAmount(omzet, format) : QString());
        }
        if (!any)
            continue;
        all += sum;
        cells << reportAmount(sum, format);
        w.row(cells);
    }
    if (w.rows() == 0)
        throw ReportFailure(QStringLiteral("Er is geen omzet van de gekozen klanten/leveranciers in deze periodes."));
    // Built up in the order of the columns: an empty cell, the label, the total per period and the
    // grand total.
    QStringList cells{QString(), QStringLiteral("Totaal (%1)").arg(w.rows())};
    for (double t : totals)
        cells << reportAmount(t, format);
    cells << reportAmount(all, format);
    w.total(cells);
    return w.finish();
}

// ---- VAT: the return and the listings ----

QString vatStatusText(int status)
{
    // Shared by the return and the listings, whose headers use the same status numbers. An unknown
    // status is shown as its number.
    switch (status) {
    case 0: return QStringLiteral("Opgemaakt");
    case 1: return QStringLiteral("Gecontroleerd");
    case 2: return QStringLiteral("Geëxporteerd");
    case 3: return QStringLiteral("Verzonden");
    default: return QString::number(status);
    }
}

// The VAT return print (3010) of return Par1D: its grids as the return window reads them
// (the table read of "KSBBTWAD"), part by part as the form has them, with the balance of
// grids 71 and 72 worked out as the window shows it.
QByteArray vatReturnPrint(const Job &job)
{
    // The number of the return arrives as a floating-point parameter and is cut to a whole number.
    // Zero or less is refused below, even if the query were to find a row.
    const int volgnr = int(job.pars.Par1D);
    QSqlQuery h = runBound(job.db,
                           QStringLiteral("SELECT jaar, kw, status, oms, van, tot, nihil, comment FROM btwah WHERE "
                                          "dossierid = ? AND volgnr = ?"),
                           {job.dossier, volgnr}, "reading the VAT return");
    if (volgnr <= 0 || !h.next())
        throw ReportFailure(QStringLiteral("FOUT : De BTW-aangifte %1 bestaat niet.").arg(volgnr));
    const int jaar = h.value(0).toInt(), kw = h.value(1).toInt(), status = h.value(2).toInt();
    const bool nihil = h.value(6).toInt() != 0;
    ReportHeader header = headerOf(job, QStringLiteral("BTW-Aangifte"), 0, h.value(4).toDouble(), h.value(5).toDouble());
    header.parameters << QStringLiteral("Aangifte : %1 (%2), status : %3")
                             .arg(h.value(3).toString().trimmed().isEmpty() ? QString::number(volgnr)
                                                                            : h.value(3).toString().trimmed(),
                                  vatPeriodText(jaar, kw), vatStatusText(status));
    if (nihil)
        header.parameters << QStringLiteral("Nihil-aangifte");
    if (!h.value(7).toString().trimmed().isEmpty())
        header.parameters << QStringLiteral("Commentaar : ") + h.value(7).toString().trimmed();
    // The header values have been copied into variables or into the title block by now, so the
    // query can be closed before the grids are read.
    h.finish();
    // The grids as the return window reads them.
    const ReturnGrids stored = returnGrids(job.db, job.dossier, volgnr);
    // References into stored, which therefore has to stay alive until the report is finished.
    const QMap<QString, double> &grids = stored.amounts;
    const QSet<QString> &byHand = stored.byHand;
    // A return without grids is accepted only when it was filed as a nil return; the form is then
    // printed with empty amounts.
    if (grids.isEmpty() && !nihil)
        throw ReportFailure(QStringLiteral("De BTW-aangifte %1 heeft geen roosters.").arg(volgnr));
    ReportWriter w(header, {{QStringLiteral("Rooster"), 8},
                            {QStringLiteral("Omschrijving"), 74},
                            {QStringLiteral("Bedrag"), 16, true},
                            {QString(), 8}});
    // A number format sent with the job goes before the general one. The listings and the
    // Intrastat print choose theirs in the same way.
    const QString &format = job.pars.Par1S.trimmed().isEmpty() ? job.pars.FormatB : job.pars.Par1S;
    QSet<QString> printed;
    double due = 0, deductible = 0;
    for (const VatGridPart &part : vatGridParts()) {
        w.group(QLatin1String(part.title));
        double sum = 0;
        for (const VatGrid &g : part.grids) {
            const QString code = QLatin1String(g.code);
            printed.insert(code);
            // value gives 0 for a grid that was not stored, which is right for the sum. The cell
            // itself uses contains, so an absent grid stays blank while a stored zero is printed.
            const double amount = grids.value(code);
            sum += amount;
            w.row({code, QString::fromUtf8(g.text), grids.contains(code) ? reportAmount(amount, format) : QString(),
                   byHand.contains(code) ? QStringLiteral("(manueel)") : QString()});
        }
        if (part.total)
            w.subtotal({QString(), QLatin1String(part.total), reportAmount(sum, format), QString()});
        // The tax due and the deductible tax are recognised by the number at the start of the
        // part's title. Changing those titles would leave the balance without its figures; "V."
        // does not match "IV." or "VI." because the comparison starts at the first character.
        if (QLatin1String(part.title).startsWith(QLatin1String("IV.")))
            due = sum;
        if (QLatin1String(part.title).startsWith(QLatin1String("V.")))
            deductible = sum;
    }
    // Grids the form above does not name, as they were stored.
    bool other = false;
    for (auto it = grids.cbegin(); it != grids.cend(); ++it) {
        // Grids 71, 72 and 91 have their own sections further down and would otherwise appear
        // twice.
        if (printed.contains(it.key()) || it.key() == QLatin1String("71") || it.key() == QLatin1String("72")
            || it.key() == QLatin1String("91"))
            continue;
        // The heading is printed with the first such grid, so a return without them shows no empty
        // section.
        if (!other)
            w.group(QStringLiteral("Andere roosters"));
        other = true;
        w.row({it.key(), QString(), reportAmount(it.value(), format), QString()});
    }
    w.group(QStringLiteral("VI. Saldo"));
    // Worked out anew from the two parts and not read from stored grids. Due 2,100.00 and
    // deductible 1,350.25 leave 749.75, which goes in grid 71 while grid 72 stays empty; a
    // negative result goes in 72 without its sign.
    const double balance = std::round((due - deductible) * 100) / 100;
    w.row({QStringLiteral("71"), QStringLiteral("Aan de Staat verschuldigde belasting"),
           balance > 0 ? reportAmount(balance, format) : QString(), QString()});
    w.row({QStringLiteral("72"), QStringLiteral("Sommen verschuldigd door de Staat"),
           balance < 0 ? reportAmount(-balance, format) : QString(), QString()});
    if (grids.contains(QStringLiteral("91"))) {
        w.group(QStringLiteral("VII. Voorschot"));
        w.row({QStringLiteral("91"), QStringLiteral("Werkelijk verschuldigde btw van 1 tot 20 december"),
               reportAmount(grids.value(QStringLiteral("91")), format), QString()});
    }
    // A balance of exactly zero is worded as payable, with an amount of zero, although neither
    // grid shows a figure in that case.
    w.total({QString(), balance >= 0 ? QStringLiteral("Te betalen (rooster 71)") : QStringLiteral("Terug te vorderen (rooster 72)"),
             reportAmount(std::abs(balance), format), QString()});
    return w.finish();
}

// The client listing print (3030) of year Par1D for Par2S (K customers, L suppliers), in
// the sort Par2D: the lines of the listing window's read with their totals.
QByteArray clientListingPrint(const Job &job)
{
    const int jaar = int(job.pars.Par1D);
    // Only "L" gives the suppliers; a blank or unknown kind falls back on the customers.
    const QString kl = job.pars.Par2S.trimmed().toUpper() == QLatin1String("L") ? QStringLiteral("L") : QStringLiteral("K");
    QSqlQuery h = runBound(job.db,
                           QStringLiteral("SELECT status, turnover, nihil FROM btwlh WHERE dossierid = ? AND jaar = ? "
                                          "AND kl = ?"),
                           {job.dossier, jaar, kl}, "reading the client listing");
    // The name serves as title and in both failure messages, so the user sees in each case which
    // listing was meant.
    const QString name = QStringLiteral("BTW-Listing %1 (%2)")
                             .arg(jaar)
                             .arg(kl == QLatin1String("L") ? QStringLiteral("Leveranciers") : QStringLiteral("Klanten"));
    if (!h.next())
        throw ReportFailure(QStringLiteral("FOUT : %1 bestaat niet.").arg(name));
    ReportHeader header = headerOf(job, name, 0);
    header.parameters << QStringLiteral("Status : ") + vatStatusText(h.value(0).toInt());
    if (h.value(2).toInt() != 0)
        header.parameters << QStringLiteral("Nihil-listing");
    h.finish();
    static const char *const sorts[] = {"Nummer", "Naam", "Bedrag Aflopend", "Bedrag Oplopend"};
    // Limited to the four known sorts, since the number is used as an index here and passed on to
    // the read.
    const int sort = qBound(0, int(job.pars.Par2D), 3);
    header.parameters << QStringLiteral("Sorteren op : ") + QLatin1String(sorts[sort]);
    QSqlQuery q = clientListingLines(job.db, job.dossier, jaar, kl, sort, false);
    ReportWriter w(header, {{QStringLiteral("Nummer"), 12},
                            {QStringLiteral("Naam"), 38},
                            {QStringLiteral("BTW-nummer"), 16},
                            {QStringLiteral("Omzet"), 15, true},
                            {QStringLiteral("BTW"), 14, true}});
    const QString &format = job.pars.Par1S.trimmed().isEmpty() ? job.pars.FormatB : job.pars.Par1S;
    double omzet = 0, btw = 0;
    while (q.next()) {
        const double o = q.value(QStringLiteral("omzet")).toDouble(), b = q.value(QStringLiteral("btw")).toDouble();
        omzet += o;
        btw += b;
        w.row({q.value(QStringLiteral("klnr")).toString().trimmed(), q.value(QStringLiteral("naam")).toString().trimmed(),
               q.value(QStringLiteral("btwnr")).toString().trimmed(), reportAmount(o, format), reportAmount(b, format)});
    }
    return finishOrFail(w, QStringLiteral("%1 heeft geen lijnen.").arg(name),
                        {QString(), QStringLiteral("Totaal (%1 lijnen)").arg(w.rows()), QString(), reportAmount(omzet, format),
             reportAmount(btw, format)});
}

// The IC listing print (3020) of listing Par1D: its lines as the listing window reads
// them, by country and number, with a total per code (L goods, S services, T triangular).
QByteArray icListingPrint(const Job &job)
{
    const int volgnr = int(job.pars.Par1D);
    QSqlQuery h = runBound(job.db,
                           QStringLiteral("SELECT jaar, kw, status, oms FROM iclh WHERE dossierid = ? AND volgnr = ?"),
                           {job.dossier, volgnr}, "reading the IC listing");
    // The number is tested first; for a number of zero or less no row is fetched and the failure
    // is the same as for a listing that does not exist.
    if (volgnr <= 0 || !h.next())
        throw ReportFailure(QStringLiteral("FOUT : IC-Listing %1 bestaat niet.").arg(volgnr));
    ReportHeader header = headerOf(job, QStringLiteral("IC-Listing"), 0);
    header.parameters << QStringLiteral("IC-Listing : %1 (%2), status : %3")
                             .arg(h.value(3).toString().trimmed().isEmpty() ? QString::number(volgnr)
                                                                            : h.value(3).toString().trimmed(),
                                  vatPeriodText(h.value(0).toInt(), h.value(1).toInt()), vatStatusText(h.value(2).toInt()));
    h.finish();
    QSqlQuery q = icListingLines(job.db, job.dossier, volgnr, 3, 1, QString());
    ReportWriter w(header, {{QStringLiteral("BTW-nummer"), 16},
                            {QStringLiteral("Klant"), 12},
                            {QStringLiteral("Naam"), 34},
                            {QStringLiteral("Code"), 5},
                            {QStringLiteral("Correctie"), 10},
                            {QStringLiteral("Bedrag"), 15, true}});
    const QString &format = job.pars.Par1S.trimmed().isEmpty() ? job.pars.FormatB : job.pars.Par1S;
    // Sums per code. The map adds a code with zero at its first use and hands the codes back in
    // alphabetical order for the subtotals.
    QMap<QString, double> perCode;
    double total = 0;
    while (q.next()) {
        const double amount = q.value(QStringLiteral("bedrag")).toDouble();
        const QString code = q.value(QStringLiteral("iccode")).toString().trimmed();
        const int jaar = q.value(QStringLiteral("jaar")).toInt();
        perCode[code] += amount;
        total += amount;
        // A line with a year of its own corrects an earlier period, which is then named in its
        // column; for ordinary lines that cell is empty.
        w.row({q.value(QStringLiteral("btwnr")).toString().trimmed(), q.value(QStringLiteral("klnr")).toString().trimmed(),
               q.value(QStringLiteral("naam1")).toString().trimmed(), code,
               jaar != 0 ? vatPeriodText(jaar, q.value(QStringLiteral("kw")).toInt()) : QString(),
               reportAmount(amount, format)});
    }
    if (w.rows() == 0)
        throw ReportFailure(QStringLiteral("IC-Listing %1 heeft geen lijnen.").arg(volgnr));
    // The subtotals come together after the last line, because the lines are ordered by country
    // and number and the codes are mixed among them.
    for (auto it = perCode.cbegin(); it != perCode.cend(); ++it)
        w.subtotal({QString(), QString(), QStringLiteral("Totaal code ") + it.key(), QString(), QString(),
                    reportAmount(it.value(), format)});
    w.total({QString(), QString(), QStringLiteral("Totaal (%1 lijnen)").arg(w.rows()), QString(), QString(),
             reportAmount(total, format)});
    return w.finish();
}

// The Intrastat declaration print (3050) of flow Par1D (19 arrivals, 29 dispatches), year
// Par2D and month Par3D: its lines as the declaration window lists them, by goods code,
// with a total per country and the declaration's total.
QByteArray intrastatPrint(const Job &job)
{
    const int stelsel = int(job.pars.Par1D), jaar = int(job.pars.Par2D), maand = int(job.pars.Par3D);
    QSqlQuery h = runBound(job.db,
                           QStringLiteral("SELECT status FROM intrh WHERE dossierid = ? AND jaar = ? AND maand = ? AND "
                                          "stelsel = ?"),
                           {job.dossier, jaar, maand, stelsel}, "reading the Intrastat declaration");
    // Month and year are padded into the name: month 3 of 2024 gives "Intrastat 03/2024" followed
    // by the direction.
    const QString name = QStringLiteral("Intrastat %1/%2 %3")
                             .arg(maand, 2, 10, QLatin1Char('0'))
                             .arg(jaar)
                             .arg(stelsel == 29 ? QStringLiteral("(uitgaande goederen)")
                                                : QStringLiteral("(binnenkomende goederen)"));
    if (!h.next())
        throw ReportFailure(QStringLiteral("FOUT : %1 bestaat niet.").arg(name));
    ReportHeader header = headerOf(job, name, 0);
    header.parameters << QStringLiteral("Aangifte : %1, status : %2").arg(name, vatStatusText(h.value(0).toInt()));
    h.finish();
    // By country, then goods code, as the window sorts by country.
    QSqlQuery q = intrastatLines(job.db, job.dossier, jaar, maand, stelsel, 1, false);
    // Dispatches have two more columns, for the origin and the VAT number of the buyer, which
    // makes eleven instead of nine. The rows add these two cells under the same condition.
    const bool dispatch = stelsel == 29;
    std::vector<ReportColumn> columns{{QStringLiteral("Land"), 5}, {QStringLiteral("Goederencode"), 11}};
    if (dispatch)
        columns.insert(columns.end(), {{QStringLiteral("Oorsprong"), 10}, {QStringLiteral("BTW-nr. afnemer"), 17}});
    columns.insert(columns.end(), {{QStringLiteral("Trans."), 6, true},
                                   {QStringLiteral("Gewest"), 7, true},
                                   {QStringLiteral("Vervoer"), 8, true},
                                   {QStringLiteral("Lev.voorw."), 10},
                                   {QStringLiteral("Gewicht (kg)"), 12, true},
                                   {QStringLiteral("Aanv. eenh."), 10, true},
                                   {QStringLiteral("Waarde"), 14, true}});
    ReportWriter w(header, columns);
    const QString &format = job.pars.Par1S.trimmed().isEmpty() ? job.pars.FormatB : job.pars.Par1S;
    // Weights and supplementary units can have up to three decimals, so they do not use the format
    // of the amounts.
    const QString number = QStringLiteral("#,##0.0##");
    // The label stands in the first column and the last three are weight, an empty cell and value.
    // Supplementary units are not added up, as their unit differs from one goods code to another.
    auto sumCells = [&](const QString &label, double gewicht, double waarde) {
        QStringList cells{label};
        while (cells.size() < int(columns.size()) - 3)
            cells << QString();
        cells << reportAmount(gewicht, number) << QString() << reportAmount(waarde, format);
        return cells;
    };
    QString land;
    double landGewicht = 0, landWaarde = 0, gewicht = 0, waarde = 0;
    while (q.next()) {
        const QString l = q.value(QStringLiteral("land")).toString().trimmed();
        // A change of country closes the previous one. This needs the lines sorted by country,
        // which the read above is asked for.
        if (l != land) {
            if (!land.isEmpty())
                w.subtotal(sumCells(QStringLiteral("Totaal ") + land, landGewicht, landWaarde));
            land = l;
            landGewicht = landWaarde = 0;
        }
        const double g = q.value(QStringLiteral("gewicht")).toDouble(), v = q.value(QStringLiteral("waarde")).toDouble();
        landGewicht += g;
        landWaarde += v;
        gewicht += g;
        waarde += v;
        QStringList cells{l, q.value(QStringLiteral("goederencode")).toString().trimmed()};
        if (dispatch)
            cells << q.value(QStringLiteral("oorsprong")).toString().trimmed()
                  << q.value(QStringLiteral("btwnr")).toString().trimmed();
        // Supplementary units are optional; a zero is shown as an empty cell.
        const double ae = q.value(QStringLiteral("ae")).toDouble();
        cells << q.value(QStringLiteral("transactiecode")).toString() << q.value(QStringLiteral("gewest")).toString()
              << q.value(QStringLiteral("transport")).toString() << q.value(QStringLiteral("incoterms")).toString().trimmed()
              << reportAmount(g, number) << (ae != 0 ? reportAmount(ae, number) : QString()) << reportAmount(v, format);
        w.row(cells);
    }
    // Has to come before the subtotal that follows, which would otherwise be made for a country
    // that was never opened.
    if (w.rows() == 0)
        throw ReportFailure(QStringLiteral("%1 heeft geen lijnen.").arg(name));
    // Closes the last country, since the loop closes one only when the next begins.
    w.subtotal(sumCells(QStringLiteral("Totaal ") + land, landGewicht, landWaarde));
    w.total(sumCells(QStringLiteral("Totaal (%1 lijnen)").arg(w.rows()), gewicht, waarde));
    return w.finish();
}

// The fiches print (3600) of fiche set Fiche/Jaar/JaarVolgnr: one fiche (FicheVolgnr) or
// all (-1), each with its beneficiary and its zones as the fiche-set window reads them,
// and the summary of the zones over the fiches printed.
QByteArray fichesPrint(const Job &job)
{
    const auto *pars = &parsOf<TAfdrukFICHESPars>(job, "de fiches");
    QSqlQuery h = runBound(job.db,
                           QStringLiteral("SELECT oms, status FROM fiche_h WHERE dossierid = ? AND fiche = ? AND jaar = ? "
                                          "AND jaarvolgnr = ?"),
                           {job.dossier, pars->Fiche.trimmed(), pars->Jaar, pars->JaarVolgnr}, "reading the fiche set");
    // The fiche number is stored without its point and printed with it: "28150" becomes "281.50".
    // Other numbers are shown as stored.
    const QString name = QStringLiteral("Fiches %1 inkomstenjaar %2 (opmaak %3)")
                             .arg(pars->Fiche.trimmed() == QLatin1String("28150") ? QStringLiteral("281.50")
                                                                                  : pars->Fiche.trimmed())
                             .arg(pars->Jaar)
                             .arg(pars->JaarVolgnr);
    if (!h.next())
        throw ReportFailure(QStringLiteral("FOUT : %1 bestaat niet.").arg(name));
    ReportHeader header = headerOf(job, name, 0);
    header.parameters << name + (h.value(0).toString().trimmed().isEmpty()
                                     ? QString()
                                     : QStringLiteral(" ") + h.value(0).toString().trimmed());
    h.finish();
    ReportWriter w(header, {{QStringLiteral("Vak"), 10}, {QStringLiteral("Inhoud"), 70}, {QStringLiteral("Bedrag"), 16, true}});
    const QString &format = pars->FormatB;
    QMap<QString, std::pair<QString, double>> summary;
    int fiches = 0;
    // Reads the complete set and picks out the wanted fiche below, so one fiche and all fiches
    // follow the same path.
    QSqlQuery q = ficheRows(job.db, job.dossier, pars->Fiche.trimmed(), pars->Jaar, pars->JaarVolgnr, QString());
    while (q.next()) {
        const int nr = q.value(QStringLiteral("fichevolgnr")).toInt();
        // A negative number means all fiches; 0 and up is looked for as a fiche number.
        if (pars->FicheVolgnr >= 0 && nr != pars->FicheVolgnr)
            continue;
        ++fiches;
        w.group(QStringLiteral("Fiche %1 - %2").arg(nr).arg(q.value(QStringLiteral("naamgem")).toString().trimmed()));
        // A separate read per fiche, inside the walk over the fiches; both queries are open at the
        // same time.
        QSqlQuery zones = ficheZoneRows(job.db, job.dossier, pars->Fiche.trimmed(), pars->Jaar, pars->JaarVolgnr, nr);
        while (zones.next()) {
            const QString zone = zones.value(0).toString().trimmed(), oms = zones.value(1).toString().trimmed();
            const double bedrag = zones.value(2).toDouble();
            // A zone holds a text (name, address, code) or an amount.
            const bool amount = oms.isEmpty() || bedrag != 0;
            // A text zone without an amount leaves the amount column empty, a zone with both shows
            // both, and a zone without text shows its amount even when it is zero.
            w.row({zone, oms, amount ? reportAmount(bedrag, format) : QString()});
            if (amount)
                summary[zone].second += bedrag;
        }
    }
    // Two messages, because the cause differs: the fiche asked for is not in the set, or the set
    // has no fiches.
    if (fiches == 0)
        throw ReportFailure(pars->FicheVolgnr >= 0
                                ? QStringLiteral("FOUT : Fiche %1 bestaat niet in %2.").arg(pars->FicheVolgnr).arg(name)
                                : QStringLiteral("%1 bevat geen fiches.").arg(name));
    w.group(QStringLiteral("Samenvatting (%1 fiches)").arg(fiches));
    // The summary follows the zone codes in text order, which the map keeps, and covers the fiches
    // printed and not the whole set when one was chosen.
    for (auto it = summary.cbegin(); it != summary.cend(); ++it)
        w.subtotal({it.key(), it.value().first, reportAmount(it.value().second, format)});
    return w.finish();
}

// ---- fixed assets: the depreciation table and the investment deduction ----

// The depreciation table (9001, kind 0) and the investment deduction (kind 1) of the
// register: the investments of the register window's read for the chosen groups and
// status; per investment what its depreciation lines (the register's lines read) took off
// before the fiscal year, in it up to the chosen date, and what is left.
QByteArray assetsReport(const Job &job)
{
    const auto *pars = &parsOf<TAfdrukAFStabelPars>(job, "de afschrijvingstabel");
    QSqlQuery y = runBound(job.db, QStringLiteral("SELECT van, tot FROM boekjaren WHERE dossierid = ? AND nr = ?"),
                           {job.dossier, pars->SelBjnr}, "reading the fiscal year");
    if (!y.next())
        throw ReportFailure(QStringLiteral("FOUT : Het boekjaar van het rapport bestaat niet."));
    // Both ends are needed: the start separates earlier depreciation from this year's, and the end
    // replaces a date that falls outside the year.
    const double yearStart = y.value(0).toDouble(), yearEnd = y.value(1).toDouble();
    y.finish();
    // A date outside the fiscal year (the dialog only warns about it) reports the whole year.
    const bool within = pars->SelTotDatum >= yearStart && pars->SelTotDatum < yearEnd + 1;
    // The last day that counts. Comparisons below use upTo + 1 with "less than", so the whole of
    // that day is included.
    const double upTo = within ? std::floor(pars->SelTotDatum) : yearEnd;
    const bool deduction = pars->SoortAfdruk == 1;
    InvestmentSelection sel;
    sel.niv1 = pars->SelNiv1;
    sel.niv2 = pars->SelNiv2;
    sel.status = pars->Selstatus == 1 ? 1 : 0;
    // The group headings and subtotals below depend on this order.
    sel.sorted = 1; // by group
    ReportHeader header = headerOf(job, deduction ? QStringLiteral("Investeringsaftrek") : QStringLiteral("Afschrijvingstabel"),
                                   pars->SelBjnr, yearStart, upTo);
    QStringList groups;
    // Blank and "*" both mean no choice of group; only a real choice is mentioned in the title
    // block.
    if (!pars->SelNiv1.trimmed().isEmpty() && pars->SelNiv1.trimmed() != QLatin1String("*"))
        groups << QStringLiteral("Hoofdgroep : ") + pars->SelNiv1.trimmed();
    if (!pars->SelNiv2.trimmed().isEmpty() && pars->SelNiv2.trimmed() != QLatin1String("*"))
        groups << QStringLiteral("Subgroep : ") + pars->SelNiv2.trimmed();
    header.parameters << (groups.isEmpty() ? QStringLiteral("Alle groepen") : groups.join(QStringLiteral(", ")));
    header.parameters << (pars->Selstatus == 1 ? QStringLiteral("Enkel de Actieve Investeringen")
                                               : QStringLiteral("Alle Investeringen"));
    // Says on paper that another period was reported than the one chosen. A date that was not
    // given at all also leads to the whole year, but without this remark.
    if (!within && pars->SelTotDatum >= 1)
        header.parameters << QStringLiteral("De gekozen datum %1 valt buiten het boekjaar: het hele boekjaar is opgenomen.")
                                 .arg(reportDate(pars->SelTotDatum));
    const QString &format = pars->FormatB;
    std::vector<ReportColumn> columns{{QStringLiteral("Investering"), deduction ? 34 : 28},
                                      {QStringLiteral("Aankoop"), 10}};
    // The two kinds of report have different columns, seven for the deduction and nine for the
    // table. sumCells and the rows below make the same distinction and have to keep the same
    // order.
    if (deduction)
        columns.insert(columns.end(), {{QStringLiteral("Aanschaf"), 14, true},
                                       {QStringLiteral("% eenmalig"), 9, true},
                                       {QStringLiteral("Eenmalige aftrek"), 14, true},
                                       {QStringLiteral("% gespreid"), 9, true},
                                       {QStringLiteral("Gespreide aftrek"), 14, true}});
    else
        columns.insert(columns.end(), {{QStringLiteral("Methode"), 10},
                                       {QStringLiteral("Aanschaf"), 13, true},
                                       {QStringLiteral("Restwaarde"), 12, true},
                                       {QStringLiteral("Afgeschr. vorige jaren"), 13, true},
                                       {QStringLiteral("Afschr. boekjaar"), 13, true},
                                       {QStringLiteral("Afgeschr. totaal"), 13, true},
                                       {QStringLiteral("Boekwaarde"), 13, true}});
    ReportWriter w(header, columns);
    static const char *const methods[] = {"Lin./dag", "Lin./maand", "Degr./dag", "Degr./maand", "Eigen"};
    // The meaning of the six values depends on the report. For the deduction: purchase value,
    // one-off deduction, spread deduction. For the table: purchase value, residual value, earlier
    // years, this year, total written off, book value.
    struct Sums {
        double v[6] = {0, 0, 0, 0, 0, 0};
        void add(const Sums &o)
        {
            for (int i = 0; i < 6; ++i)
                v[i] += o.v[i];
        }
    } group, all;
    auto sumCells = [&](const QString &label, const Sums &x) {
        QStringList cells{label, QString()};
        if (deduction)
            cells << reportAmount(x.v[0], format) << QString() << reportAmount(x.v[1], format) << QString()
                  << reportAmount(x.v[2], format);
        else
            cells << QString() << reportAmount(x.v[0], format) << reportAmount(x.v[1], format)
                  << reportAmount(x.v[2], format) << reportAmount(x.v[3], format) << reportAmount(x.v[4], format)
                  << reportAmount(x.v[5], format);
        return cells;
    };
    QString currentGroup, currentName;
    // Prints the subtotal of the open group and clears it. An open group always has at least the
    // "/" of its key in currentGroup, so an empty text can only mean that none has been opened.
    auto closeGroup = [&] {
        if (!currentGroup.isEmpty())
            w.subtotal(sumCells(QStringLiteral("Totaal ") + currentName, group));
        group = Sums();
    };
    QSqlQuery q = investmentList(job.db, job.dossier, sel);
    while (q.next()) {
        const double datumaank = q.value(QStringLiteral("datumaank")).toDouble();
        const double bedrag = q.value(QStringLiteral("bedrag")).toDouble();
        Sums one;
        QStringList cells;
        QString name = q.value(QStringLiteral("oms")).toString().trimmed();
        // The comment is placed below the name in the same cell, so the investment remains one
        // row.
        if (pars->AfdrukComm && !q.value(QStringLiteral("comm")).toString().trimmed().isEmpty())
            name += u'\n' + q.value(QStringLiteral("comm")).toString().trimmed();
        if (deduction) {
            // The deduction of the investments bought in the fiscal year up to the date.
            if (datumaank < yearStart || datumaank >= upTo + 1)
                continue;
            // An investment can have the one-off deduction, the spread one, or both; without
            // either it does not belong in this report.
            const bool once = q.value(QStringLiteral("isinvaftrek1")).toString().trimmed() == QLatin1String("J");
            const bool spread = q.value(QStringLiteral("isinvaftrek2")).toString().trimmed() == QLatin1String("J");
            if (!once && !spread)
                continue;
            const double p1 = once ? q.value(QStringLiteral("invaftrek1")).toDouble() : 0;
            const double p2 = spread ? q.value(QStringLiteral("invaftrek2")).toDouble() : 0;
            one.v[0] = bedrag;
            // One step takes the percentage and rounds to cents: 1234.56 at 8 % gives 9876.48,
            // rounded 9876, and so 98.76.
            one.v[1] = std::round(bedrag * p1) / 100;
            one.v[2] = std::round(bedrag * p2) / 100;
            cells << name << reportDate(datumaank) << reportAmount(bedrag, format)
                  << (once ? reportAmount(p1, QStringLiteral("0.00")) + QStringLiteral(" %") : QString())
                  << (once ? reportAmount(one.v[1], format) : QString())
                  << (spread ? reportAmount(p2, QStringLiteral("0.00")) + QStringLiteral(" %") : QString())
                  << (spread ? reportAmount(one.v[2], format) : QString());
        } else {
            if (datumaank >= upTo + 1)
                continue; // bought after the date
            double before = 0, inYear = 0;
            // Fetches the depreciation lines of this one investment, identified by its fiscal year
            // and sequence number.
            QSqlQuery lines = depreciationLines(job.db, job.dossier, q.value(QStringLiteral("bjnr")).toInt(),
                                                q.value(QStringLiteral("volgnr")).toInt(), kEveryAsset);
            while (lines.next()) {
                const double datum = lines.value(QStringLiteral("datum")).toDouble();
                const double amount = lines.value(QStringLiteral("bedrag")).toDouble();
                // Lines before the fiscal year count as earlier years, lines from its start up to
                // the chosen date as this year. Planned lines after that date fall in neither and
                // therefore remain in the book value.
                if (datum < yearStart)
                    before += amount;
                else if (datum < upTo + 1)
                    inYear += amount;
            }
            const double restwaarde = q.value(QStringLiteral("restwaarde")).toDouble();
            one.v[0] = bedrag;
            one.v[1] = restwaarde;
            one.v[2] = std::round(before * 100) / 100;
            one.v[3] = std::round(inYear * 100) / 100;
            one.v[4] = one.v[2] + one.v[3];
            // Purchase value less what was written off: 10,000.00 with 4,000.00 earlier and
            // 2,000.00 this year leaves 4,000.00. The residual value is shown in its own column
            // and is not subtracted.
            one.v[5] = bedrag - one.v[4];
            const int methode = q.value(QStringLiteral("methode")).toInt();
            // An unknown method is printed as its number instead of being used as an index outside
            // the list of names.
            cells << name << reportDate(datumaank)
                  << (methode >= 0 && methode < 5 ? QLatin1String(methods[methode]) : QString::number(methode))
                  << reportAmount(one.v[0], format) << reportAmount(one.v[1], format) << reportAmount(one.v[2], format)
                  << reportAmount(one.v[3], format) << reportAmount(one.v[4], format) << reportAmount(one.v[5], format);
        }
        const QString key = q.value(QStringLiteral("niv1")).toString().trimmed() + u'/'
                            + q.value(QStringLiteral("niv2")).toString().trimmed();
        // The group is compared after the investments to leave out were skipped, so a group in
        // which nothing qualifies gets no heading. The key joins both levels, as the same subgroup
        // code may occur under another main group.
        if (key != currentGroup) {
            // Has to come first: it prints the subtotal under the name of the old group, which is
            // replaced in the lines below.
            closeGroup();
            currentGroup = key;
            currentName = q.value(QStringLiteral("niv2oms")).toString().trimmed();
            if (currentName.isEmpty())
                currentName = key;
            w.group(q.value(QStringLiteral("niv1oms")).toString().trimmed() + QStringLiteral(" - ") + currentName);
        }
        w.row(cells);
        group.add(one);
        all.add(one);
    }
    // Tested before the last group is closed and the total is made; without rows there is neither.
    if (w.rows() == 0)
        throw ReportFailure(deduction ? QStringLiteral("Er zijn geen investeringen met investeringsaftrek in dit boekjaar.")
                                      : QStringLiteral("Er zijn geen investeringen in deze selectie."));
    closeGroup();
    w.total(sumCells(QStringLiteral("Totaal (%1 investeringen)").arg(w.rows()), all));
    return w.finish();
}

// ---- periodic bookings ----

// The list of periodic bookings (3700): of the months Par1D to Par2D (year x 100 + month)
// and group Par1S (empty all), per plan of the plans window its bookings planned in those
// months, as its planning lists them, with whether and by which document they were made.
QByteArray periodicBookingList(const Job &job)
{
    // A month comes as one number: 202403 splits into year 2024 and month 3, of which the first
    // day is taken.
    const int from = int(job.pars.Par1D), to = int(job.pars.Par2D);
    const QDate first(from / 100, from % 100, 1), last(to / 100, to % 100, 1);
    // A month such as 0 or 13 gives an invalid date, so this one test catches malformed numbers as
    // well as a period that ends before it starts.
    if (!first.isValid() || !last.isValid() || last < first)
        throw ReportFailure(QStringLiteral("FOUT : De periode van de lijst periodieke boekingen is ongeldig."));
    const double van = ksb::rtl::dateToDateTime(first);
    // The last day of the last month: one month further and one day back. For 202402 that is 1
    // March 2024 less a day, 29 February.
    const double tot = ksb::rtl::dateToDateTime(last.addMonths(1).addDays(-1));
    // The accounts are named as in the fiscal year of the first month (else the latest).
    QSqlQuery y = runBound(job.db,
                           QStringLiteral("SELECT nr FROM boekjaren WHERE dossierid = ? ORDER BY (van <= ? AND tot >= ?) "
                                          "DESC, nr DESC LIMIT 1"),
                           {job.dossier, van, van}, "reading the fiscal year");
    // The comparison in the ORDER BY puts a year that contains the first month in front, and the
    // newest year otherwise. 0 remains when the dossier has no fiscal year.
    const int bjnr = y.next() ? y.value(0).toInt() : 0;
    y.finish();
    const QString groep = job.pars.Par1S.trimmed();
    ReportHeader header = headerOf(job, QStringLiteral("Periodieke Boekingen"), 0, van, tot);
    header.parameters << (groep.isEmpty() ? QStringLiteral("Alle groepen") : QStringLiteral("Groep : ") + groep);
    ReportWriter w(header, {{QStringLiteral("Nr"), 5, true},
                            {QStringLiteral("Datum"), 10},
                            {QStringLiteral("Debet"), 9},
                            {QStringLiteral("Credit"), 9},
                            {QStringLiteral("Geboekt"), 8},
                            {QStringLiteral("Document"), 18},
                            {QStringLiteral("Bedrag"), 14, true}});
    const QString &format = job.pars.FormatB;
    double total = 0;
    int booked = 0, plans = 0;
    // The two kinds are printed one after the other: 0 for the spreading of costs and revenues, 1
    // for recurring bookings.
    for (const int soort : {0, 1}) {
        // The headings for the kind and, below, for the plan wait for the first booking inside the
        // period, so kinds and plans without one leave nothing on paper.
        bool kindShown = false;
        QSqlQuery plan = periodicPlanRows(job.db, job.dossier, bjnr, soort, -1, groep, QStringLiteral("%"));
        while (plan.next()) {
            const int volgnr = plan.value(QStringLiteral("volgnr")).toInt();
            const QString tegen = plan.value(QStringLiteral("tegenbrs")).toString().trimmed();
            QSqlQuery exec = planExecutionRows(job.db, job.dossier, soort, volgnr);
            double sum = 0;
            bool shown = false;
            while (exec.next()) {
                const double datum = exec.value(QStringLiteral("execdatum")).toDouble();
                // Both ends are inclusive; the last day is taken in full by comparing with the day
                // after it.
                if (datum < van || datum >= tot + 1)
                    continue;
                if (!kindShown) {
                    w.group(soort == 0 ? QStringLiteral("Spreiding van kosten en opbrengsten")
                                       : QStringLiteral("Terugkerende boekingen"));
                    kindShown = true;
                }
                if (!shown) {
                    w.note(QStringLiteral("Plan %1 - %2 (%3)")
                               .arg(volgnr)
                               .arg(plan.value(QStringLiteral("oms")).toString().trimmed(),
                                    plan.value(QStringLiteral("vanbrs")).toString().trimmed() + QStringLiteral(" ")
                                        + plan.value(QStringLiteral("vanbrsoms")).toString().trimmed()));
                    shown = true;
                    ++plans;
                }
                // A recurring plan books its whole entry each time.
                double bedrag = exec.value(QStringLiteral("bedrag")).toDouble();
                // A recurring plan may have no amount with its planned dates. The debit side of
                // its entry then gives the amount; debit and credit together would count it
                // double.
                if (soort == 1 && bedrag == 0) {
                    QSqlQuery entry = planEntryLines(job.db, job.dossier, soort, volgnr);
                    while (entry.next())
                        bedrag += entry.value(QStringLiteral("dbdoc")).toDouble();
                }
                const bool done = exec.value(QStringLiteral("geboekt")).toString() == QLatin1String("J");
                sum += bedrag;
                total += bedrag;
                // Counts the bookings that were really made, so the closing line can set them
                // against the number planned.
                booked += done ? 1 : 0;
                const QString doc = exec.value(QStringLiteral("b_doc")).toString().trimmed();
                // An accrual's booking debits the account it names and credits the other
                // of the plan's two (its own and its group's), the other way round when
                // negative; a recurring plan books its entry.
                const QString own = plan.value(QStringLiteral("vanbrs")).toString().trimmed();
                // Example with own account 610000 and counter account 490000: no account named
                // gives debit 610000 and credit 490000, 490000 named gives the reverse, and a
                // negative amount exchanges the two again.
                QString debit = exec.value(QStringLiteral("brs")).toString().trimmed();
                if (debit.isEmpty())
                    debit = own;
                // A recurring plan has no single counter account, so its credit column stays
                // empty.
                QString credit = soort == 0 ? (debit == own ? tegen : own) : QString();
                if (soort == 0 && bedrag < 0)
                    std::swap(debit, credit);
                // The document is shown only when the booking was made and has a number; a planned
                // date leaves the cell blank.
                w.row({QString::number(exec.value(QStringLiteral("plannr")).toInt()), reportDate(datum), debit, credit,
                       done ? QStringLiteral("Ja") : QStringLiteral("Nee"),
                       done && !doc.isEmpty()
                           ? exec.value(QStringLiteral("b_dagb")).toString().trimmed() + QStringLiteral(" ") + doc
                           : QString(),
                       reportAmount(bedrag, format)});
            }
            // The subtotal is tied to the heading of the plan: both appear, or neither does.
            if (shown)
                w.subtotal({QString(), QStringLiteral("Totaal plan %1").arg(volgnr), QString(), QString(), QString(),
                            QString(), reportAmount(sum, format)});
        }
    }
    return finishOrFail(w, QStringLiteral("Er zijn geen periodieke boekingen gepland in deze periode."),
                        {QString(), QStringLiteral("Totaal (%1 plannen, %2 boekingen, waarvan %3 geboekt)")
                            .arg(plans)
                            .arg(w.rows())
                            .arg(booked),
             QString(), QString(), QString(), QString(), reportAmount(total, format)});
}

// ---- relations: the address list ----

// The address list (DOS 1100) of the relations window's selection, as its list reads it.
// A relation of the relations window's selection with its address.
struct RelationAddress {
    // isoland holds the country code and pc the postcode. The fields arrive trimmed, so an empty
    // text is enough to recognise a missing one.
    QString kl, klnr, name, adres, pc, gem, isoland, btwnr;
};

// The relations (not their contact persons) of the selection the relations window sends
// with the address list and the labels, as its list reads them, each with its address.
std::vector<RelationAddress> selectedAddresses(const Job &job, const QString &what)
{
    // The record must hold a selection besides being of the right class, as it is dereferenced
    // below. `what` names the list or the labels in the message.
    const auto *pars = dynamic_cast<const TAfdrukDOSlijstPars *>(&job.pars);
    if (!pars || !pars->Selectie)
        throw ReportFailure(QStringLiteral("FOUT : De selectie van de %1 ontbreekt.").arg(what));
    QString error;
    const RelationListSql list = relationListSql(job.db, *pars->Selectie, job.dossier, &error);
    if (list.sql.isEmpty())
        throw ReportFailure(QStringLiteral("De selectie kan niet uitgevoerd worden. ") + error);
    QSqlQuery q = runBound(job.db, list.sql, list.values, "reading the relations");
    QSqlQuery address(job.db);
    // A second, prepared query, since the relation list does not bring the address with it; it is
    // run once per relation.
    address.prepare(QStringLiteral("SELECT adres, pc, gem, isoland, btwnr FROM dosadr WHERE dossierid = ? AND kl = ? "
                                   "AND klnr = ?"));
    std::vector<RelationAddress> out;
    while (q.next()) {
        if (q.value(QStringLiteral("contactid")).toInt() != 0)
            continue; // a contact person's row of the list
        RelationAddress a;
        a.kl = q.value(QStringLiteral("kl")).toString().trimmed();
        a.klnr = q.value(QStringLiteral("klnr")).toString().trimmed();
        a.name = q.value(QStringLiteral("naam1")).toString().trimmed();
        const QString first = q.value(QStringLiteral("voornaam")).toString().trimmed();
        // The first name follows the name, as for private persons; companies normally have none.
        if (!first.isEmpty())
            a.name += QStringLiteral(" ") + first;
        address.addBindValue(job.dossier);
        address.addBindValue(a.kl);
        address.addBindValue(a.klnr);
        // The places in the query and the fields are paired by number. If the address cannot be
        // read the fields stay empty, but the relation is still returned with its name.
        if (address.exec() && address.next())
            for (auto [i, field] : {std::pair{0, &a.adres}, {1, &a.pc}, {2, &a.gem}, {3, &a.isoland}, {4, &a.btwnr}})
                *field = address.value(i).toString().trimmed();
        // Frees the result before the statement gets its values for the next relation.
        address.finish();
        out.push_back(a);
    }
    if (out.empty())
        throw ReportFailure(QStringLiteral("Er zijn geen relaties in deze selectie."));
    return out;
}

QByteArray addressList(const Job &job)
{
    const auto relations = selectedAddresses(job, QStringLiteral("adressenlijst"));
    // The writer is made after the relations were read, so a missing or empty selection fails
    // before any layout is started.
    ReportWriter w(headerOf(job, QStringLiteral("Adressenlijst"), 0),
                   {{QStringLiteral("Nummer"), 12},
                    {QStringLiteral("Naam"), 34},
                    {QStringLiteral("Adres"), 30},
                    {QStringLiteral("Postcode"), 8},
                    {QStringLiteral("Gemeente"), 20},
                    {QStringLiteral("Land"), 5},
                    {QStringLiteral("BTW-nummer"), 15}});
    QString group;
    for (const RelationAddress &a : relations) {
        // A new heading at each change of kind. Kinds other than customers and suppliers are
        // allowed here and are named by their letter.
        if (a.kl != group) {
            group = a.kl;
            w.group(a.kl == QLatin1String("K")   ? QStringLiteral("Klanten")
                    : a.kl == QLatin1String("L") ? QStringLiteral("Leveranciers")
                                                 : QStringLiteral("Relaties ") + a.kl);
        }
        w.row({a.kl + QStringLiteral(" ") + a.klnr, a.name, a.adres, a.pc, a.gem, a.isoland, a.btwnr});
    }
    w.total({QString(), QStringLiteral("%1 relaties").arg(w.rows()), QString(), QString(), QString(), QString(),
             QString()});
    return w.finish();
}

// The address labels (DOS 1101) on the label sheet the dialog chose (Par1D, a sheet of
// kind "E"): each relation's name, street, postcode and town, and its country when it is
// not Belgium or always (Par4D 1), on Par2D labels each, from label Par3D of the first
// sheet on; each label at its position on the sheet in the sheet's font.
QByteArray addressLabels(const Job &job)
{
    // Draws the labels itself instead of using ReportWriter, because their places come from a
    // label sheet and not from columns. The sheet and its places are checked first, then the
    // relations are read, and the painter is started last.
    const TRPars &p = job.pars;
    QSqlQuery sheet = runBound(job.db,
                               QStringLiteral("SELECT pl, lefont, lefontsize FROM dosalh WHERE dossierid = ? AND le = 'E' "
                                              "AND volgnr = ?"),
                               {job.dossier, int(p.Par1D)}, "reading the label sheet");
    if (!sheet.next())
        throw ReportFailure(QStringLiteral("FOUT : Etiket %1 bestaat niet.").arg(int(p.Par1D)));
    const bool landscape = sheet.value(0).toString().trimmed().toUpper() == QLatin1String("L");
    const QString fontName = sheet.value(1).toString().trimmed();
    // A size below 4 points, or none stored, is raised to 4 so that the text has a height and the
    // lines move down the label.
    const int fontSize = std::max(4, sheet.value(2).toInt());
    sheet.finish();
    std::vector<QPointF> places; // in centimetres from the sheet's top left corner
    // The for statement serves to keep the query local to the filling of the list. The order by
    // line number decides in which order the labels on a sheet are filled.
    for (QSqlQuery q = runBound(job.db,
                                QStringLiteral("SELECT xpos, ypos FROM dosald WHERE dossierid = ? AND le = 'E' AND "
                                               "volgnr = ? ORDER BY lynnr"),
                                {job.dossier, int(p.Par1D)}, "reading the labels");
         q.next();)
        places.emplace_back(q.value(0).toDouble(), q.value(1).toDouble());
    // At least one place is needed further down: the start position is clamped to the number of
    // places and then used as an index.
    if (places.empty())
        throw ReportFailure(QStringLiteral("FOUT : Etiket %1 heeft geen etiketten.").arg(int(p.Par1D)));
    const auto relations = selectedAddresses(job, QStringLiteral("etiketten"));
    // Fonts and painting need a QGuiApplication. With a plain QCoreApplication the cast gives
    // null, and this failure takes the place of a crash inside the font system.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        throw ReportFailure(QStringLiteral("FOUT : De rapportgenerator van de server is niet beschikbaar."));

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    const int dpi = 600;
    // Set before the page layout and the metrics are used, because widths, heights and font
    // measures are expressed in dots of this resolution.
    writer.setResolution(dpi);
    writer.setTitle(p.RNaam.trimmed().isEmpty() ? QStringLiteral("Etiketten") : p.RNaam.trimmed());
    writer.setCreator(QStringLiteral("qvstandin"));
    // Without margins the origin of the painter is the corner of the sheet, which is the point
    // from which the stored places are measured.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&writer))
        throw ReportFailure(QStringLiteral("FOUT : Het rapport kon niet worden opgemaakt."));
    QFont font(fontName.isEmpty() ? QStringLiteral("DejaVu Sans") : fontName);
    // The size is given in points and is independent of the resolution of the writer.
    font.setPointSizeF(fontSize);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    painter.setFont(font);
    // Measured on the writer and not on a screen, so line heights and widths are in the same dots
    // as the rectangles below.
    const QFontMetrics fm(font, &writer);
    // Dots per centimetre: 600 / 2.54 is about 236.2. It turns the stored places into positions on
    // the page, and the page size back into centimetres for the lambda that follows.
    const double perCm = dpi / 2.54;
    const double pageWidth = writer.width() / perCm, pageHeight = writer.height() / perCm;
    // A label reaches to the next one to its right and below it, or to the sheet's edge.
    const auto extent = [&](const QPointF &at) {
        // The sheet stores positions but no sizes. Places at 0 and 7 cm on the same height make
        // the first label 7 cm wide; a difference of less than 0.01 cm counts as the same row or
        // column.
        double w = pageWidth - at.x(), h = pageHeight - at.y();
        for (const QPointF &o : places) {
            if (std::abs(o.y() - at.y()) < 0.01 && o.x() > at.x() + 0.01)
                w = std::min(w, o.x() - at.x());
            if (std::abs(o.x() - at.x()) < 0.01 && o.y() > at.y() + 0.01)
                h = std::min(h, o.y() - at.y());
        }
        return QSizeF(w, h);
    };
    const int perAddress = std::max(1, int(p.Par2D));
    // The start position counts from 1 and is turned into an index: 5 starts at index 4, and a
    // value outside the sheet is moved to its first or last label. This applies to the first
    // sheet; later sheets start at 0.
    size_t slot = size_t(std::clamp(int(p.Par3D), 1, int(places.size())) - 1);
    const bool countryAlways = int(p.Par4D) == 1;
    // A border of 3 mm inside each label, 70 dots at this resolution.
    const int inset = int(0.3 * perCm);
    for (const RelationAddress &a : relations) {
        // The postcode and town share a line and are trimmed together, so a missing part leaves no
        // stray space.
        QStringList lines{a.name, a.adres, (a.pc + QLatin1Char(' ') + a.gem).trimmed()};
        if (!a.isoland.isEmpty() && (countryAlways || a.isoland.toUpper() != QLatin1String("BE")))
            lines << a.isoland.toUpper();
        // Drops empty lines, so that an address without a street closes up instead of leaving a
        // gap.
        lines.removeAll(QString());
        for (int copy = 0; copy < perAddress; ++copy) {
            // The new page is made when another label is waiting, not when the sheet becomes full,
            // so the document does not end with an empty page.
            if (slot == places.size()) {
                writer.newPage();
                slot = 0;
            }
            const QPointF at = places[slot++];
            const QSizeF size = extent(at);
            // The width and height are kept at 1 dot or more, as a place close to the edge of the
            // sheet could otherwise give a negative size after taking off the border twice.
            const QRect label(int(at.x() * perCm) + inset, int(at.y() * perCm) + inset,
                              std::max(1, int(size.width() * perCm) - 2 * inset),
                              std::max(1, int(size.height() * perCm) - 2 * inset));
            int y = label.top();
            for (const QString &line : lines) {
                // QRect::bottom lies one below the real edge, hence the + 1. A line that would not
                // fit in full is left out, together with those after it, so no text runs into the
                // label below.
                if (y + fm.height() > label.bottom() + 1)
                    break;
                // A line that is too wide is cut off with an ellipsis, which keeps it inside its
                // own label.
                painter.drawText(QRect(label.left(), y, label.width(), fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                                 fm.elidedText(line, Qt::ElideRight, label.width()));
                y += fm.height();
            }
        }
    }
    // Ending the painter makes the PDF writer complete the document in the buffer; reading the
    // bytes before that would give an unfinished file.
    painter.end();
    buffer.close();
    return buffer.data();
}

// The balance of the balances window (2500), by its structure, layout and periods.
QByteArray structuredBalance(const Job &job)
{
    const auto *pars = &parsOf<TRBalans>(job, "de balans");
    // The first period supplies the fiscal year for the title block. Without one, 0 is passed and
    // no fiscal year is shown.
    const TPeriode *first = pars->Periode(0);
    return balanceByStructure(job.db, job.dossier, *pars,
                              headerOf(job, QStringLiteral("Balans"), first ? first->BJ : 0));
}

// Reports the client queues whose rows this server does not select yet: the title block
// with the job's parameters, and a line that says so.
QByteArray notSelectedYet(const Job &job)
{
    // The report number becomes the title unless the job carries a name, and the first two numeric
    // parameters are shown as the period when at least one of them can be a date.
    ReportHeader header = headerOf(job, QStringLiteral("Rapport %1").arg(job.pars.RNr), 0);
    if (job.pars.Par1D >= 1 || job.pars.Par2D >= 1)
        header.period = periodText(job.pars.Par1D, job.pars.Par2D);
    ReportWriter w(header, {{QString(), 100}});
    w.note(QStringLiteral("De inhoud van dit rapport wordt door deze server nog niet opgemaakt."));
    return w.finish();
}

// ---- analytic accounting: the matrix (2000) and the history per account (2010) ----

// What both analytic reports select: a plan and a range of its accounts, a range of
// ledger accounts, a period, the document kinds and the document status.
struct AnalyticRange {
    // The bounds and the plan are trimmed texts, and an empty bound means open. kinds holds the
    // letters of the document kinds and format the number format for the amounts.
    QString plan, planOms, vanBrs, totBrs, vanArek, totArek, kinds, format;
    double van = 0, tot = 0;
    bool definitiveOnly = true;
    int bjnr = 0;
};

// A template because the two parameter classes have members of the same names. The initialisers
// follow the order of the fields of AnalyticRange, so moving a field there would silently exchange
// bounds of the same type.
template <class P>
AnalyticRange analyticRangeOf(const P &p)
{
    AnalyticRange r{p.PlanKode.trimmed(), p.PlanOms.trimmed(), p.VanBrs.trimmed(), p.TotBrs.trimmed(),
                    p.VanARek.trimmed(), p.TotARek.trimmed(), QString(), p.FormatB};
    const std::pair<bool, char> kinds[] = {{p.SoortDocA, 'A'}, {p.SoortDocV, 'V'}, {p.SoortDocF, 'F'}, {p.SoortDocD, 'D'}};
    for (const auto &[on, kind] : kinds)
        if (on)
            r.kinds += QLatin1Char(kind);
    r.van = p.VanDatum;
    r.tot = p.TotDatum;
    r.definitiveOnly = p.DocStatus == 0;
    r.bjnr = p.RefBjnr;
    return r;
}

AnalyticRange analyticRange(const Job &job)
{
    // Both reports accept either class of record, as each is reduced to the same range before use.
    if (const auto *m = dynamic_cast<const TAfdrukANLMatrixPars *>(&job.pars))
        return analyticRangeOf(*m);
    if (const auto *h = dynamic_cast<const TAfdrukHTANL2Pars *>(&job.pars))
        return analyticRangeOf(*h);
    throw ReportFailure(QStringLiteral("FOUT : De parameters van het analytisch rapport ontbreken."));
}

// The analytic lines of booked documents in the range, each with its document's date and
// the descriptions of its analytic and ledger account; an empty bound is open.
QSqlQuery analyticLines(const Job &job, const AnalyticRange &r, const QString &order)
{
    if (r.plan.isEmpty())
        throw ReportFailure(QStringLiteral("FOUT : Er is geen analytisch plan gekozen."));
    QString kinds; // the letters are the report's own, never the client's text
    // Builds a quoted list for the IN clause: the letters A and V give 'A', 'V'. With no kind
    // ticked the statement compares with an empty text instead of having an empty list, which
    // would not be valid everywhere.
    for (QChar k : r.kinds)
        kinds += (kinds.isEmpty() ? QStringLiteral("'") : QStringLiteral(", '")) + k + QLatin1Char('\'');
    // Each optional bound is tested for being empty within the statement and so appears twice
    // among the values. The values have to follow the placeholders one by one. Accounts compare as
    // text. `order` is put into the statement as it is, so callers pass a fixed list of columns.
    const QString sql = QStringLiteral(
        "SELECT a.arek, COALESCE(r.oms, '') AS aoms, a.brs, COALESCE(g.oms, '') AS goms, h.bdatum, a.soortdoc, a.dagb, "
        "a.volgnr, a.oms, a.db, a.cr FROM doc_anl a JOIN doc_headers h ON h.dossierid = a.dossierid AND h.bjnr = a.bjnr "
        "AND h.soortdoc = a.soortdoc AND h.dagb = a.dagb AND h.volgnr = a.volgnr LEFT JOIN anlplanr r ON r.dossierid = "
        "a.dossierid AND r.plankode = a.plankode AND r.arek = a.arek LEFT JOIN bjar g ON g.dossierid = a.dossierid AND "
        "g.bjnr = a.bjnr AND g.brs = a.brs WHERE a.dossierid = ? AND (? <= 0 OR a.bjnr = ?) AND a.plankode = ? AND "
        "(? = '' OR a.arek >= ?) AND (? = '' OR a.arek <= ?) AND (? = '' OR a.brs >= ?) AND (? = '' OR a.brs <= ?) AND "
        "(? < 1 OR h.bdatum >= ?) AND (? < 1 OR h.bdatum < ? + 1) AND a.soortdoc IN (%1) AND (? = 0 OR h.status = 2) "
        "AND (a.db <> 0 OR a.cr <> 0) ORDER BY %2")
                              .arg(kinds.isEmpty() ? QStringLiteral("''") : kinds, order);
    // Whole days are compared: a document counts from the start date up to, but not including, the
    // day after the end date.
    const double van = std::floor(r.van), tot = std::floor(r.tot);
    return runBound(job.db, sql,
                    {job.dossier, r.bjnr, r.bjnr, r.plan, r.vanArek, r.vanArek, r.totArek, r.totArek, r.vanBrs, r.vanBrs,
                     r.totBrs, r.totBrs, van, van, tot, tot, r.definitiveOnly ? 1 : 0},
                    "reading the analytic lines");
}

ReportHeader analyticHeader(const Job &job, const AnalyticRange &r, const QString &title)
{
    // The bounds are printed as given, so an open one shows as an empty place beside the dash.
    ReportHeader header = headerOf(job, title, r.bjnr, r.van, r.tot);
    header.parameters << QStringLiteral("Analytisch plan : ") + r.plan + QStringLiteral(" - ") + r.planOms
                      << QStringLiteral("Analytische rekeningen : ") + r.vanArek + QStringLiteral(" - ") + r.totArek
                      << QStringLiteral("Grootboekrekeningen : ") + r.vanBrs + QStringLiteral(" - ") + r.totBrs
                      << documentsText(r.definitiveOnly ? 0 : 1);
    return header;
}

// The end of both analytic reports: a remark when the range holds no lines, and the total.
QByteArray analyticTotal(ReportWriter &w, bool any, const AnalyticRange &r, double debit, double credit)
{
    // An empty range is not a failure here, unlike in most of the other reports: the report is
    // still made, with a remark and a total of zero. The six cells fit both analytic reports,
    // which have the same number of columns.
    if (!any)
        w.note(QStringLiteral("Er zijn geen analytische boekingen in deze selectie."));
    w.total({QString(), QStringLiteral("Totaal"), QString(), QString(), reportAmount(debit, r.format),
             reportAmount(credit, r.format)});
    return w.finish();
}

// The matrix: per ledger account its debit and credit on each analytic account of the
// range, a subtotal per ledger account and the total.
QByteArray analyticMatrix(const Job &job)
{
    // Lines are gathered into one row per pair of ledger and analytic account. This works with a
    // single pass because the read is sorted on these two accounts; another order would split the
    // cells.
    const AnalyticRange r = analyticRange(job);
    QSqlQuery q = analyticLines(job, r, QStringLiteral("a.brs, a.arek"));
    ReportWriter w(analyticHeader(job, r, QStringLiteral("Analytische matrix")),
                   {{QStringLiteral("Rekening"), 9},
                    {QStringLiteral("Omschrijving"), 28},
                    {QStringLiteral("Anal.Rek"), 9},
                    {QStringLiteral("Omschrijving"), 28},
                    {QStringLiteral("Debet"), 14, true},
                    {QStringLiteral("Credit"), 14, true}});
    QString brs, brsOms, arek, arekOms;
    double cellDb = 0, cellCr = 0, brsDb = 0, brsCr = 0, allDb = 0, allCr = 0;
    bool open = false;
    // Prints the gathered cell and clears it. The labels come from the outer variables, which
    // still describe the finished cell because the loop changes them after flushing.
    const auto flushCell = [&] {
        if (open)
            w.row({brs, brsOms, arek, arekOms, reportAmount(cellDb, r.format), reportAmount(cellCr, r.format)});
        cellDb = cellCr = 0;
    };
    // The last cell of the account has to be printed before its subtotal, so the cell is flushed
    // first.
    const auto flushAccount = [&] {
        flushCell();
        if (open)
            w.subtotal({brs, QStringLiteral("Totaal"), QString(), QString(), reportAmount(brsDb, r.format),
                        reportAmount(brsCr, r.format)});
        brsDb = brsCr = 0;
    };
    while (q.next()) {
        const QString b = q.value(QStringLiteral("brs")).toString().trimmed();
        const QString a = q.value(QStringLiteral("arek")).toString().trimmed();
        // For the first line nothing is open and the flush only clears the sums. A new ledger
        // account flushes its last cell too, so a change of analytic account matters only within
        // the same ledger account.
        if (!open || b != brs) {
            flushAccount();
        } else if (a != arek) {
            flushCell();
        }
        // Assigned on each line after the flush, so that the next flush prints the account these
        // amounts belong to.
        brs = b;
        brsOms = q.value(QStringLiteral("goms")).toString().trimmed();
        arek = a;
        arekOms = q.value(QStringLiteral("aoms")).toString().trimmed();
        open = true;
        const double db = q.value(QStringLiteral("db")).toDouble(), cr = q.value(QStringLiteral("cr")).toDouble();
        cellDb += db;
        cellCr += cr;
        brsDb += db;
        brsCr += cr;
        allDb += db;
        allCr += cr;
    }
    // The last account is still waiting; with no lines at all this prints nothing, as open is
    // still false.
    flushAccount();
    return analyticTotal(w, open, r, allDb, allCr);
}

// The history: per analytic account of the range its lines by date, with a subtotal per
// account and the total.
QByteArray analyticHistory(const Job &job)
{
    const AnalyticRange r = analyticRange(job);
    // Sorted by analytic account first, which the subtotals need, then by date and document so
    // that the lines of a document stay together.
    QSqlQuery q = analyticLines(job, r, QStringLiteral("a.arek, h.bdatum, a.soortdoc, a.dagb, a.volgnr, a.volgnr2"));
    ReportWriter w(analyticHeader(job, r, QStringLiteral("Analytische historiek")),
                   {{QStringLiteral("Datum"), 10},
                    {QStringLiteral("Document"), 16},
                    {QStringLiteral("Rekening"), 9},
                    {QStringLiteral("Omschrijving"), 34},
                    {QStringLiteral("Debet"), 14, true},
                    {QStringLiteral("Credit"), 14, true}});
    QString arek;
    double accDb = 0, accCr = 0, allDb = 0, allCr = 0;
    bool open = false;
    // Does nothing on paper before the first account, but does clear the sums; the name printed is
    // still that of the account being closed.
    const auto closeAccount = [&] {
        if (open)
            w.subtotal({QString(), QStringLiteral("Totaal ") + arek, QString(), QString(), reportAmount(accDb, r.format),
                        reportAmount(accCr, r.format)});
        accDb = accCr = 0;
    };
    while (q.next()) {
        const QString a = q.value(QStringLiteral("arek")).toString().trimmed();
        if (!open || a != arek) {
            closeAccount();
            w.group(a + QStringLiteral(" - ") + q.value(QStringLiteral("aoms")).toString().trimmed());
        }
        arek = a;
        open = true;
        const double db = q.value(QStringLiteral("db")).toDouble(), cr = q.value(QStringLiteral("cr")).toDouble();
        // The line's own description is preferred; the one of the ledger account takes its place
        // when it is blank.
        const QString oms = q.value(QStringLiteral("oms")).toString().trimmed();
        w.row({reportDate(q.value(QStringLiteral("bdatum")).toDouble()),
               QStringLiteral("%1 %2 %3")
                   .arg(q.value(QStringLiteral("soortdoc")).toString(), q.value(QStringLiteral("dagb")).toString().trimmed())
                   .arg(q.value(QStringLiteral("volgnr")).toInt()),
               q.value(QStringLiteral("brs")).toString().trimmed(),
               oms.isEmpty() ? q.value(QStringLiteral("goms")).toString().trimmed() : oms, reportAmount(db, r.format),
               reportAmount(cr, r.format)});
        accDb += db;
        accCr += cr;
        allDb += db;
        allCr += cr;
    }
    closeAccount();
    return analyticTotal(w, open, r, allDb, allCr);
}

// ---- the business-assets table (1000) ----

// A date range of the report's parameters as the window sends it: -1, -1 (or nothing
// given) for none.
std::pair<double, double> dateRange(double from, double to)
{
    // No dates at all gives the pair -1, -1, which callers recognise by a negative start. With one
    // end missing the range stays in force and the open side gets a bound that lies beyond real
    // dates: 45000 and 0 give 45000 to 9e6.
    if (from < 1 && to < 1)
        return {-1, -1};
    return {from < 1 ? 0 : from, to < 1 ? 9e6 : to};
}

// The counterpart of dateRange: the two substitutes for an open end are shown as dots and not as
// dates.
QString rangeText(std::pair<double, double> range)
{
    return (range.first >= 1 ? reportDate(range.first) : QStringLiteral("..."))
           + QStringLiteral(" - ") + (range.second < 9e6 ? reportDate(range.second) : QStringLiteral("..."));
}

// The items of the window's selection, as it lists them, each with its purchase and, when
// sold, a line with its sale; the window's three totals.
QByteArray businessAssetsTable(const Job &job)
{
    const TRPars &p = job.pars;
    const auto aankoop = dateRange(p.Par1D, p.Par2D), herziening = dateRange(p.Par3D, p.Par4D);
    // The fields are filled by position: pattern, sort, then the range of purchase dates and the
    // range of revision dates. The last four are plain numbers, so the compiler would not notice
    // an exchange.
    const BusinessAssetSelection s{p.Par2S, int(p.Par5D), aankoop.first, aankoop.second, herziening.first,
                                   herziening.second};
    QSqlQuery q = businessAssetList(job.db, job.dossier, s);
    ReportHeader header = headerOf(job, QStringLiteral("Bedrijfsmiddelentabel"), 0);
    if (!s.sel.trimmed().isEmpty() && s.sel.trimmed() != QLatin1String("%"))
        header.parameters << QStringLiteral("Selectie : ") + s.sel.trimmed();
    // The start is 0 when only the end was given, so the test is on "not negative" and such a
    // range is still mentioned.
    if (aankoop.first >= 0)
        header.parameters << QStringLiteral("Datum Aankoop : ") + rangeText(aankoop);
    if (herziening.first >= 0)
        header.parameters << QStringLiteral("Datum Herziening : ") + rangeText(herziening);
    header.parameters << QStringLiteral("Gesorteerd op : ")
                             + (s.sorted == 1 ? QStringLiteral("Datum Herziening") : QStringLiteral("Datum Aankoop"));
    ReportWriter w(header, {{QStringLiteral("Datum Aankoop"), 10},
                            {QStringLiteral("Omschrijving"), 30},
                            {QStringLiteral("Datum Herziening"), 10},
                            {QStringLiteral("Leverancier"), 10},
                            {QStringLiteral("Doc.Nr"), 9},
                            {QStringLiteral("M.V.H"), 13, true},
                            {QStringLiteral("BTW"), 12, true},
                            {QStringLiteral("Aftrek BTW"), 12, true},
                            {QStringLiteral("Verkocht"), 9, true}});
    const QString &format = p.FormatB;
    double mvh = 0, btw = 0, btw59 = 0;
    // These two helpers read from the row on which the query stands at that moment, and are
    // therefore used inside the loop only.
    auto text = [&](const char *name) { return q.value(QLatin1String(name)).toString().trimmed(); };
    auto number = [&](const char *name) { return q.value(QLatin1String(name)).toDouble(); };
    while (q.next()) {
        // Everything except "N" counts as sold, a blank field included.
        const bool sold = text("verkocht") != QLatin1String("N");
        w.row({reportDate(number("datumaank")), text("oms"), reportDate(number("datumherz")), text("a_klnr"),
               text("a_docnr"), reportAmount(number("a_mvh"), format), reportAmount(number("a_btw"), format),
               reportAmount(number("a_btw59"), format), sold ? QStringLiteral("(Ja)") : QStringLiteral("(Neen)")});
        if (sold) {
            // The sentence grows with what is known of the sale: the buyer, the document, the VAT
            // regime and the comment are each left out when blank.
            QString sale = QStringLiteral("    Verkocht op ") + reportDate(number("datumverk"));
            if (!text("v_klnr").isEmpty())
                sale += QStringLiteral(" aan ") + text("v_klnr");
            if (!text("v_docnr").isEmpty())
                sale += QStringLiteral(", document ") + text("v_dagb") + QLatin1Char(' ') + text("v_docnr");
            sale += QStringLiteral(" : M.V.H %1, BTW %2").arg(reportAmount(number("v_mvh"), format),
                                                             reportAmount(number("v_btw"), format));
            if (!text("v_btwr").isEmpty())
                sale += QStringLiteral(", regime ") + text("v_btwr");
            if (!text("v_comm").isEmpty())
                sale += QStringLiteral(" - ") + text("v_comm");
            w.note(sale);
        }
        // The totals cover the purchase amounts of sold and unsold items alike. The amounts of the
        // sale appear in the note and are not added.
        mvh += number("a_mvh");
        btw += number("a_btw");
        btw59 += number("a_btw59");
    }
    return finishOrFail(w, QStringLiteral("Er zijn geen bedrijfsmiddelen in deze selectie."),
                        {QString(), QStringLiteral("Totaal (%1 bedrijfsmiddelen)").arg(w.rows()), QString(), QString(), QString(),
             reportAmount(mvh, format), reportAmount(btw, format), reportAmount(btw59, format), QString()});
}

// ---- the ledger: accounts per group (1200), the export (2055), the profit and loss of a
// sole proprietorship (2501) ----

QString accountKindText(int soort)
{
    // A kind outside the list gives an empty text and not a number, so the column stays clean for
    // accounts without a known kind.
    static const char *const kinds[] = {"ACTIEF", "PASSIEF", "ACTIEF/PASSIEF", "RESULTAATREKENING"};
    return soort >= 0 && soort < 4 ? QLatin1String(kinds[soort]) : QString();
}

// The account groups from Par1D to Par2D as the groups window reads them, each with the
// accounts of the fiscal year in it; "Lay-out : " 1 adds the search name, kind and lock.
QByteArray accountGroupsList(const Job &job)
{
    const TARRPars &pars = ledgerPars(job);
    // An upper group that is missing or lower than the first one means no upper limit. From 10 to
    // 0 lists the groups from 10 on, and the title block shows dots at the end.
    const int van = int(pars.Par1D), tot = pars.Par2D >= pars.Par1D && pars.Par2D > 0 ? int(pars.Par2D) : INT_MAX;
    QSqlQuery groups = runBound(job.db,
                                QStringLiteral("SELECT groepid, oms FROM ksbargroepen WHERE dossierid = ? AND groepid >= ? "
                                               "AND groepid <= ? ORDER BY groepid"),
                                {job.dossier, van, tot}, "reading the account groups");
    // The accounts are read independently of the ledger window's selection, with locked ones
    // included, since the list is meant to show what each group contains.
    AccountSelection s;
    s.bjnr = pars.RefBjnr;
    s.withLocked = true;
    QSqlQuery q = selectAccounts(job.db, job.dossier, s);
    // All accounts are read once and filed under their group number, which saves a read for each
    // group. Within a group they keep the order of the read.
    QMap<int, std::vector<QStringList>> accounts;
    const bool wide = pars.Layout == 1;
    while (q.next()) {
        QStringList cells{q.value(QStringLiteral("brs")).toString().trimmed(),
                          q.value(QStringLiteral("oms")).toString().trimmed()};
        if (wide)
            cells << q.value(QStringLiteral("zoek")).toString().trimmed()
                  << accountKindText(q.value(QStringLiteral("soort")).toInt())
                  << yesNo(q.value(QStringLiteral("islocked")).toString().trimmed() == QLatin1String("J"));
        // Accounts outside the chosen groups are filed too, but are not printed because the loop
        // below follows the groups.
        accounts[q.value(QStringLiteral("groep")).toInt()].push_back(cells);
    }
    ReportHeader header = headerOf(job, QStringLiteral("Lijst grootboekrekeningen (per groep)"), pars.RefBjnr);
    header.parameters << QStringLiteral("Groepen : %1 - %2").arg(van).arg(tot == INT_MAX ? QStringLiteral("...")
                                                                                       : QString::number(tot));
    std::vector<ReportColumn> columns{{QStringLiteral("Rekening"), 9}, {QStringLiteral("Omschrijving"), 44}};
    if (wide)
        columns.insert(columns.end(), {{QStringLiteral("Zoeknaam"), 14},
                                       {QStringLiteral("Soort"), 19},
                                       {QStringLiteral("Geblokkeerd"), 12}});
    ReportWriter w(header, columns);
    const auto cells = [&](const QString &label) {
        // Pads the label row to the width of the chosen layout.
        QStringList c{QString(), label};
        while (c.size() < int(columns.size()))
            c << QString();
        return c;
    };
    int listed = 0;
    while (groups.next()) {
        const int id = groups.value(0).toInt();
        // Indexing makes an empty list for a group that has no accounts, so such a group is still
        // printed, with a count of 0.
        const auto &rows = accounts[id];
        ++listed;
        w.group(QStringLiteral("Groep %1 - %2").arg(id).arg(groups.value(1).toString().trimmed()));
        for (const QStringList &row : rows)
            w.row(row);
        w.subtotal(cells(QStringLiteral("%1 rekeningen in groep %2").arg(rows.size()).arg(id)));
    }
    // The number of groups decides, not the number of rows, so a selection of empty groups still
    // gives a report.
    return finishOrFail(w, listed, QStringLiteral("Er zijn geen rekeninggroepen in deze selectie."),
                        cells(QStringLiteral("%1 groepen, %2 rekeningen").arg(listed).arg(w.rows())));
}

// The accounts of the ledger export: the range "Van Rekening" - "Tot Rekening" (Par1S,
// Par2S) with their balance over the period; "Opname Rekeningen : " 1 (Par1D) only those
// booked on in the period.
QByteArray ledgerExport(const Job &job)
{
    const TARRPars &pars = ledgerPars(job);
    AccountSelection s = accountsOf(pars);
    // The pattern, the search mode and the sort of the ledger window are cleared, because this
    // report has its own range of accounts and the window's filter would narrow it unnoticed.
    s.pattern = QString();
    s.mode = 0;
    s.sort = 0;
    s.withLocked = true;
    s.definitiveOnly = pars.DocStatus == 0;
    const QString from = pars.Par1S.trimmed(), to = pars.Par2S.trimmed();
    QSet<QString> booked;
    // The accounts with bookings are gathered in a set beforehand, so the loop below needs no
    // query per account. Without this option the set stays empty and is not consulted.
    if (pars.Par1D >= 1) {
        QSqlQuery b = runBound(job.db,
                               QStringLiteral("SELECT DISTINCT trim(l.brs) FROM doc_lines l JOIN doc_headers h ON "
                                              "h.dossierid = l.dossierid AND h.bjnr = l.bjnr AND h.soortdoc = l.soortdoc "
                                              "AND h.dagb = l.dagb AND h.volgnr = l.volgnr WHERE l.dossierid = ? AND "
                                              "l.bjnr = ? AND h.status >= ? AND l.datum BETWEEN ? AND ?"),
                               {job.dossier, pars.RefBjnr, s.definitiveOnly ? 2 : 1, s.van, s.tot},
                               "reading the accounts booked on");
        while (b.next())
            booked.insert(b.value(0).toString());
    }
    // In this report the selection field means the target application, and is kept within the
    // three names.
    static const char *const applications[] = {"Excel (XML formaat)", "First (alle versies)", "Accon Plus (XML)"};
    ReportHeader header = headerOf(job, QStringLiteral("Export grootboek"), pars.RefBjnr, pars.VanDatum, pars.TotDatum);
    header.parameters << QStringLiteral("Toepassing : ") + QLatin1String(applications[qBound(0, pars.SoortSel, 2)])
                      << QStringLiteral("Rekeningen : %1 - %2").arg(from.isEmpty() ? QStringLiteral("...") : from,
                                                                    to.isEmpty() ? QStringLiteral("...") : to)
                      << (pars.Par1D >= 1 ? QStringLiteral("Enkel Rekeningen waarop geboekt werd")
                                          : QStringLiteral("Alle Rekeningen"))
                      << documentsText(pars.DocStatus);
    ReportWriter w(header, {{QStringLiteral("Rekening"), 9},
                            {QStringLiteral("Omschrijving"), 40},
                            {QStringLiteral("Debet"), 14, true},
                            {QStringLiteral("Credit"), 14, true}});
    // Stated at the top of the report, so that the reader does not take the list for the exported
    // file itself.
    w.note(QStringLiteral("Het bestand in het formaat van de toepassing maakt deze server niet op; "
                          "dit zijn de rekeningen en saldi die het bevat."));
    const QString &format = pars.FormatB;
    double debit = 0, credit = 0;
    QSqlQuery q = selectAccounts(job.db, job.dossier, s);
    while (q.next()) {
        const QString brs = q.value(QStringLiteral("brs")).toString().trimmed();
        // The range compares account numbers as text. An upper bound of "61" therefore leaves out
        // "610000", which sorts after it; "619999" includes it.
        if ((!from.isEmpty() && brs < from) || (!to.isEmpty() && brs > to) || (pars.Par1D >= 1 && !booked.contains(brs)))
            continue;
        // The sign decides the column and the total to which the amount is added; an account with
        // a zero balance is listed with both columns empty.
        const double saldo = std::round(q.value(QStringLiteral("saldo")).toDouble() * 100) / 100;
        w.row({brs, q.value(QStringLiteral("oms")).toString().trimmed(), saldo > 0 ? reportAmount(saldo, format) : QString(),
               saldo < 0 ? reportAmount(-saldo, format) : QString()});
        (saldo > 0 ? debit : credit) += std::abs(saldo);
    }
    return finishOrFail(w, QStringLiteral("Er zijn geen grootboekrekeningen in deze selectie."),
                        {QString(), QStringLiteral("Totaal (%1 rekeningen)").arg(w.rows()), reportAmount(debit, format),
             reportAmount(credit, format)});
}

// The profit and loss of a sole proprietorship: the revenues (class 7) and costs (class 6)
// of the period as the ledger window balances them, the result, and the result after the
// remuneration of the helping partner, the social contributions and the investment
// deduction the dialog gives.
QByteArray soleProprietorshipResult(const Job &job)
{
    const auto *pars = &parsOf<TRFiscaleBalansPars>(job, "de winst- en verliesrekening");
    if (pars->RefBjnr <= 0 || fiscalYearText(job.db, job.dossier, pars->RefBjnr).isEmpty())
        throw ReportFailure(QStringLiteral("FOUT : Het boekjaar van het rapport bestaat niet."));
    AccountSelection s;
    // Built from nothing and not from the ledger window, because the statement covers complete
    // classes and has its own period.
    s.bjnr = pars->RefBjnr;
    s.withLocked = true;
    s.onlyWithBalance = true;
    s.definitiveOnly = pars->DocStatus == 0;
    if (pars->VanDatum >= 1)
        s.van = std::floor(pars->VanDatum);
    if (pars->TotDatum >= 1)
        s.tot = std::floor(pars->TotDatum);
    ReportHeader header = headerOf(job, QStringLiteral("Winst- en Verliesrekening Eenmanszaken"), pars->RefBjnr,
                                   pars->VanDatum, pars->TotDatum);
    // The title block is replaced by one with a title and nothing else: no dossier, year, period
    // or parameters.
    if (pars->LayoutHoofding == 0) // "Balans opmaken zonder hoofding": the title alone
        header = ReportHeader{header.title, {}, {}, {}, {}, {}, {}};
    else
        header.parameters << documentsText(pars->DocStatus);
    ReportWriter w(header, {{QStringLiteral("Rekening"), 9},
                            {QStringLiteral("Omschrijving"), 44},
                            {QStringLiteral("Bedrag"), 14, true},
                            {QStringLiteral("Totaal"), 14, true}});
    const QString &format = pars->BalFormat.trimmed().isEmpty() ? pars->FormatB : pars->BalFormat;
    // sign turns the ledger's balance, debit positive, into an amount that reads as positive in
    // its section: revenues stand on the credit side and are multiplied by -1, costs keep their
    // sign.
    struct Section {
        QChar cls;
        const char *title, *sum;
        double sign;
        double total = 0;
    } sections[] = {{u'7', "Opbrengsten", "Totaal opbrengsten", -1}, {u'6', "Kosten", "Totaal kosten", 1}};
    // Taken by reference, as each section's total is needed after the loop to work out the result.
    // A copy would leave those totals at zero.
    for (Section &section : sections) {
        w.group(QLatin1String(section.title));
        QSqlQuery q = selectAccounts(job.db, job.dossier, s);
        while (q.next()) {
            const QString brs = q.value(QStringLiteral("brs")).toString().trimmed();
            // The accounts are read in full for each section and picked by their first digit, so
            // accounts of the balance sheet classes are passed over twice.
            if (!brs.startsWith(section.cls))
                continue;
            // A revenue account with a balance of -5,000.00 becomes 5,000.00. A revenue account
            // that ends up in debit shows as negative and lowers the total.
            const double amount = std::round(section.sign * q.value(QStringLiteral("saldo")).toDouble() * 100) / 100;
            w.row({brs, q.value(QStringLiteral("oms")).toString().trimmed(), reportAmount(amount, format), QString()});
            section.total += amount;
        }
        w.subtotal({QString(), QLatin1String(section.sum), QString(), reportAmount(section.total, format)});
    }
    // Revenues less costs: 50,000.00 and 30,000.00 give 20,000.00. The adjustments below are taken
    // off this figure one by one.
    double result = sections[0].total - sections[1].total;
    w.subtotal({QString(), QStringLiteral("Resultaat volgens de boekhouding"), QString(), reportAmount(result, format)});
    w.group(QStringLiteral("Aanpassingen"));
    const std::pair<const char *, double> adjustments[] = {
        {"Bezoldiging meewerkende echtgenoot of partner (mini statuut)", pars->Bezoldiging_mini},
        {"Bezoldiging meewerkende echtgenoot of partner (maxi statuut)", pars->Bezoldiging_maxi},
        {"Sociale bijdragen", pars->SocialeBijdragen},
        {"Eenmalige investeringsaftrek", pars->InvAftrek_eenmalige},
        {"Gespreide investeringsaftrek", pars->InvAftrek_gespreide}};
    for (const auto &[label, amount] : adjustments) {
        // The amounts are entered as positive figures and shown as deductions. With a result of
        // 20,000.00 and social contributions of 4,000.00 the row shows -4,000.00 and the result
        // becomes 16,000.00. Adjustments of zero are printed as well.
        w.row({QString(), QLatin1String(label), reportAmount(-amount, format), QString()});
        result -= amount;
    }
    w.total({QString(), QStringLiteral("Resultaat na aanpassingen"), QString(), reportAmount(result, format)});
    return w.finish();
}

// ---- the accounting checks (100) and the journals' centralisation (5) ----

const char *const kBookedLines =
    "FROM doc_lines l JOIN doc_headers h ON h.dossierid = l.dossierid AND h.bjnr = l.bjnr AND h.soortdoc = l.soortdoc "
    "AND h.dagb = l.dagb AND h.volgnr = l.volgnr ";

// The debit and credit, in the dossier's currency, of the booked lines of fiscal year
// `bjnr` up to `tot` that `condition` (the report's own text) takes.
std::pair<double, double> bookedSums(const Job &job, int bjnr, double tot, const QString &condition,
                                     QVariantList values = {})
{
    // The condition becomes part of the statement and may have placeholders of its own. It stands
    // last, so its values are added after the three fixed ones; a condition placed earlier would
    // shift them. Provisional and definitive documents both count.
    QSqlQuery q = runBound(job.db,
                           QStringLiteral("SELECT COALESCE(SUM(%1), 0), COALESCE(SUM(%2), 0) %3 WHERE l.dossierid = ? AND "
                                          "l.bjnr = ? AND h.status >= 1 AND l.datum < ? + 1 AND %4")
                               .arg(QLatin1String(kDbBasis), QLatin1String(kCrBasis), QLatin1String(kBookedLines), condition),
                           QVariantList{job.dossier, bjnr, std::floor(tot)} + values, "summing the booked lines");
    // A sum without grouping gives one row even when nothing matches, and the statement turns its
    // empty sums into 0, so no test is needed here.
    q.next();
    return {std::round(q.value(0).toDouble() * 100) / 100, std::round(q.value(1).toDouble() * 100) / 100};
}

// "Boekhouding Controleren": the checks ticked in its dialog over the fiscal year (Par1S)
// up to its last day (Par1D), each with its finding.
QByteArray accountingCheck(const Job &job)
{
    const TRPars &p = job.pars;
    // The fiscal year arrives as text; something that is not a number becomes 0 and is refused
    // with the same message as an unknown year.
    const int bjnr = p.Par1S.trimmed().toInt();
    if (bjnr <= 0 || fiscalYearText(job.db, job.dossier, bjnr).isEmpty())
        throw ReportFailure(QStringLiteral("FOUT : Het boekjaar van de controle bestaat niet."));
    // Without a last day the bound is set beyond real dates, so the year is checked completely.
    // The title block still gets the day as it was sent.
    const double tot = p.Par1D >= 1 ? p.Par1D : 9e6;
    const QString format = p.Par2S.trimmed().isEmpty() ? p.FormatB : p.Par2S;
    QSqlQuery year = runBound(job.db, QStringLiteral("SELECT van FROM boekjaren WHERE dossierid = ? AND nr = ?"),
                              {job.dossier, bjnr}, "reading the fiscal year");
    const double van = year.next() ? year.value(0).toDouble() : 0;
    year.finish();
    ReportWriter w(headerOf(job, QStringLiteral("Controle Boekhouding"), bjnr, van, p.Par1D),
                   {{QStringLiteral("Controle"), 52},
                    {QStringLiteral("Debet"), 14, true},
                    {QStringLiteral("Credit"), 14, true},
                    {QStringLiteral("Verschil"), 14, true}});
    // Counts the checks that failed and not the faults found in them; it is raised through finding
    // and decides the wording of the closing line.
    int problems = 0;
    // Prints a comparison row and hands back debit less credit, so the caller judges the very
    // figure that stands on paper.
    const auto sums = [&](const QString &label, std::pair<double, double> dc) {
        w.row({label, reportAmount(dc.first, format), reportAmount(dc.second, format),
               reportAmount(dc.first - dc.second, format)});
        return dc.first - dc.second;
    };
    // Each check ends here. The two texts are both built beforehand, and the one that applies is
    // printed; the bad one gets the word for error in front.
    const auto finding = [&](bool ok, const QString &good, const QString &bad) {
        w.note(QStringLiteral("    ") + (ok ? good : QStringLiteral("FOUT : ") + bad));
        problems += ok ? 0 : 1;
    };
    if (p.Par1B) {
        w.group(QStringLiteral("Totaal Grootboek"));
        // In double-entry bookkeeping the debits and credits of all lines together are equal. The
        // condition 1 = 1 takes in all booked lines of the year up to the last day.
        const double diff = sums(QStringLiteral("Alle geboekte lijnen"), bookedSums(job, bjnr, tot, QStringLiteral("1 = 1")));
        finding(std::abs(diff) < 0.005, QStringLiteral("Het grootboek is in evenwicht."),
                QStringLiteral("Het grootboek is niet in evenwicht."));
    }
    if (p.Par2B) {
        w.group(QStringLiteral("Controleren Documenten"));
        QSqlQuery q = runBound(job.db,
                               QStringLiteral("SELECT soortdoc, dagb, volgnr, doc, bdatum, status, codanr FROM "
                                              "doc_headers WHERE dossierid = ? AND bjnr = ? AND status >= 1 AND bdatum < ? "
                                              "+ 1 ORDER BY soortdoc, dagb, volgnr"),
                               {job.dossier, bjnr, std::floor(tot)}, "reading the documents");
        int checked = 0, withFindings = 0;
        while (q.next()) {
            ++checked;
            TResult r;
            checkInto(job.db, job.dossier, {bjnr, q.value(0).toString(), q.value(1).toString(), q.value(2).toInt()}, r);
            // Warnings do not count in this overview, in contrast with the journal check, which
            // lists a document for a warning as well.
            if (r.xCrErr + r.xErr == 0)
                continue;
            // A provisional statement made from a bank's statement file fills as its file's
            // lines are assigned: until then its lines need not cover its balances. It is
            // named as work in progress, not as a fault (it cannot be booked definitively so).
            if (q.value(0).toString() == QLatin1String("F") && q.value(5).toInt() == 1 && q.value(6).toInt() >= 0) {
                // Such a statement is mentioned but is not counted in withFindings, so on its own
                // it does not make the check fail.
                w.note(QStringLiteral("    %1 %2 %3 (%4): uittreksel uit een CODA-bestand, in verwerking")
                           .arg(q.value(0).toString(), q.value(1).toString().trimmed(), q.value(3).toString().trimmed(),
                                reportDate(q.value(4).toDouble())));
                continue;
            }
            // The counts are separate: checked covers the documents looked at, and withFindings
            // those with critical errors or errors, which makes the message "2 van de 40".
            ++withFindings;
            w.note(QStringLiteral("    %1 %2 %3 (%4): %5 kritieke fout(en), %6 fout(en)")
                       .arg(q.value(0).toString(), q.value(1).toString().trimmed(), q.value(3).toString().trimmed(),
                            reportDate(q.value(4).toDouble()))
                       .arg(r.xCrErr)
                       .arg(r.xErr));
        }
        finding(withFindings == 0, QStringLiteral("%1 documenten gecontroleerd, geen fouten.").arg(checked),
                QStringLiteral("%1 van de %2 documenten hebben fouten.").arg(withFindings).arg(checked));
    }
    // The relations' lines against the ledger's lines on their centralisation accounts.
    const struct {
        // One record per comparison: whether it was ticked, its texts, the letter of the kind and
        // the rows of the yearly parameters that hold its centralisation accounts, 1 to 5 for
        // customers and 21 to 25 for suppliers.
        bool asked;
        const char *title, *kl, *relations, *ledger;
        int fromRow, toRow;
    } comparisons[] = {
        {p.Par3B, "Vergelijk Saldo Klanten met Grootboek Klanten", "K", "Saldo klanten", "Grootboek klanten", 1, 5},
        {p.Par4B, "Vergelijk Saldo Leveranciers met Grootboek Leveranciers", "L", "Saldo leveranciers",
         "Grootboek leveranciers", 21, 25}};
    // Takes the lines on an account that is named in those rows for the line's own fiscal year.
    // Blank rows are excluded, as they would match lines without an account.
    const QString onCentralisation = QStringLiteral(
        "trim(l.brs) IN (SELECT trim(par1) FROM bjpm1 WHERE dossierid = l.dossierid AND bjnr = l.bjnr AND nr BETWEEN ? "
        "AND ? AND trim(par1) <> '')");
    for (const auto &c : comparisons) {
        if (!c.asked)
            continue;
        w.group(QLatin1String(c.title));
        // The same bookings are summed in two ways: by the relation on the line, and by the
        // account on the line. They agree as long as relations are booked on their centralisation
        // accounts and nothing else is.
        const double relations = sums(QLatin1String(c.relations),
                                      bookedSums(job, bjnr, tot, QStringLiteral("l.kl = ? AND trim(l.klnr) <> ''"),
                                                 {QLatin1String(c.kl)}));
        const double ledger = sums(QLatin1String(c.ledger), bookedSums(job, bjnr, tot, onCentralisation, {c.fromRow, c.toRow}));
        // The balances are compared and not the separate debit and credit. Balances of 12,500.00
        // and 12,300.00 are reported as a difference of 200.00.
        finding(std::abs(relations - ledger) < 0.005, QStringLiteral("De saldi komen overeen."),
                QStringLiteral("De saldi verschillen met %1.").arg(reportAmount(relations - ledger, format)));
    }
    // This check and the next are switched on by the text "J" and not by a flag like the earlier
    // ones.
    if (p.Par4S.trimmed().toUpper() == QLatin1String("J")) {
        w.group(QStringLiteral("Controleer Centralisatie rekeningen Klanten & Leveranciers"));
        // The text with the missing accounts is empty when there are none, and is otherwise used
        // as the finding itself.
        const QString missing = missingCentralisation(job.db, job.dossier, bjnr);
        finding(missing.isEmpty(), QStringLiteral("Alle centralisatierekeningen bestaan."), missing);
    }
    if (p.Par5S.trimmed().toUpper() == QLatin1String("J")) {
        w.group(QStringLiteral("Controleer Grootboekrekening Klanten & Leveranciers"));
        // A customer's or supplier's line on an account that is none of its kind's
        // centralisation accounts.
        QSqlQuery q = runBound(job.db,
                               QStringLiteral("SELECT l.kl, trim(l.klnr), trim(l.brs), COUNT(*) %1 WHERE l.dossierid = ? "
                                              "AND l.bjnr = ? AND h.status >= 1 AND l.datum < ? + 1 AND l.kl IN ('K', 'L') "
                                              "AND trim(l.klnr) <> '' AND trim(l.brs) NOT IN (SELECT trim(par1) FROM bjpm1 "
                                              "WHERE dossierid = l.dossierid AND bjnr = l.bjnr AND ((l.kl = 'K' AND nr "
                                              "BETWEEN 1 AND 5) OR (l.kl = 'L' AND nr BETWEEN 21 AND 25))) GROUP BY 1, 2, 3 "
                                              "ORDER BY 1, 2, 3")
                                   .arg(QLatin1String(kBookedLines)),
                               {job.dossier, bjnr, std::floor(tot)}, "reading the relations' accounts");
        int wrong = 0;
        while (q.next()) {
            // Counts combinations of relation and account, since the query groups by these: a
            // customer booked on two wrong accounts counts twice.
            ++wrong;
            w.note(QStringLiteral("    %1 %2 : %3 lijn(en) op rekening %4")
                       .arg(q.value(0).toString() == QLatin1String("K") ? QStringLiteral("Klant") : QStringLiteral("Leverancier"),
                            q.value(1).toString())
                       .arg(q.value(3).toInt())
                       .arg(q.value(2).toString()));
        }
        finding(wrong == 0, QStringLiteral("Alle klanten en leveranciers zijn op hun centralisatierekening geboekt."),
                QStringLiteral("%1 klanten/leveranciers zijn op een andere rekening geboekt.").arg(wrong));
    }
    // The comparisons of customers and suppliers print rows and are covered by the first test. The
    // document and centralisation checks may write nothing but notes, so their options are looked
    // at one by one.
    if (w.rows() == 0 && !p.Par1B && !p.Par2B && p.Par4S.trimmed().toUpper() != QLatin1String("J")
        && p.Par5S.trimmed().toUpper() != QLatin1String("J"))
        throw ReportFailure(QStringLiteral("Er is geen controle gekozen."));
    w.total({problems == 0 ? QStringLiteral("Geen fouten gevonden.") : QStringLiteral("%1 controle(s) met fouten").arg(problems),
             QString(), QString(), QString()});
    return w.finish();
}

// "Centralisaties Dagboeken": per journal and month of the period (Par1D - Par2D) the
// debit and credit per account of its booked lines, a total per month and per journal.
QByteArray journalCentralisation(const Job &job)
{
    const TRPars &p = job.pars;
    // Both dates are compulsory, and the end may not lie before the start.
    if (p.Par1D < 1 || p.Par2D < p.Par1D)
        throw ReportFailure(QStringLiteral("FOUT : De periode van de centralisatie is ongeldig."));
    const double van = std::floor(p.Par1D), tot = std::floor(p.Par2D);
    // Lines are grouped by kind, journal, month and account, and sorted on the same four, which
    // the breaks below need. The offset added to the date turns it into the Julian day number that
    // SQLite's strftime expects, so that it yields a month such as 202403.
    QSqlQuery q = runBound(job.db,
                           QStringLiteral("SELECT l.soortdoc, trim(l.dagb) AS dagb, COALESCE((SELECT oms FROM dagboeken d "
                                          "WHERE d.dossierid = l.dossierid AND d.bjnr = l.bjnr AND d.dagb = l.dagb), '') AS "
                                          "doms, CAST(strftime('%Y%m', l.datum + 2415018.5) AS INTEGER) AS maand, trim(l.brs) AS brs, COALESCE((SELECT "
                                          "oms FROM bjar a WHERE a.dossierid = l.dossierid AND a.bjnr = l.bjnr AND a.brs = "
                                          "trim(l.brs)), '') AS aoms, SUM(%1) AS db, SUM(%2) AS cr %3 WHERE l.dossierid = ? "
                                          "AND h.status >= 1 AND l.datum >= ? AND l.datum < ? + 1 GROUP BY 1, 2, 4, 5 "
                                          "ORDER BY 1, 2, 4, 5")
                               .arg(QLatin1String(kDbBasis), QLatin1String(kCrBasis), QLatin1String(kBookedLines)),
                           {job.dossier, van, tot}, "reading the journals' lines");
    ReportHeader header = headerOf(job, QStringLiteral("Centralisaties Dagboeken"), 0, van, tot);
    const QString munt = p.Par2S.trimmed().isEmpty() ? QStringLiteral("EUR") : p.Par2S.trimmed();
    header.parameters << QStringLiteral("Bedragen in ") + munt;
    ReportWriter w(header, {{QStringLiteral("Rekening"), 9},
                            {QStringLiteral("Omschrijving"), 44},
                            {QStringLiteral("Debet"), 14, true},
                            {QStringLiteral("Credit"), 14, true}});
    const QString format = p.Par4S.trimmed().isEmpty() ? p.FormatB : p.Par4S;
    const auto sumCells = [&](const QString &label, double d, double c) {
        return QStringList{QString(), label, reportAmount(d, format), reportAmount(c, format)};
    };
    QString journal, journalName;
    // -1 means that no month is open; closeMonth puts it back to that value.
    int month = -1;
    double monthDb = 0, monthCr = 0, journalDb = 0, journalCr = 0, allDb = 0, allCr = 0;
    // Splits the month number for the label: 202403 gives 03 and 2024. Resetting month makes a
    // second call in a row print nothing.
    const auto closeMonth = [&] {
        if (month >= 0)
            w.subtotal(sumCells(QStringLiteral("Totaal %1/%2").arg(month % 100, 2, 10, QLatin1Char('0')).arg(month / 100),
                                monthDb, monthCr));
        monthDb = monthCr = 0;
        month = -1;
    };
    // The month belongs to the journal, so it is closed first and its subtotal stands above the
    // one of the journal.
    const auto closeJournal = [&] {
        closeMonth();
        if (!journal.isEmpty())
            w.subtotal(sumCells(QStringLiteral("Totaal dagboek ") + journal, journalDb, journalCr));
        journalDb = journalCr = 0;
    };
    while (q.next()) {
        // Kind and journal code together name the journal, as the same code could occur under two
        // kinds.
        const QString j = q.value(QStringLiteral("soortdoc")).toString() + QLatin1Char(' ')
                          + q.value(QStringLiteral("dagb")).toString();
        const int m = q.value(QStringLiteral("maand")).toInt();
        // Closing the journal also closes the month and resets it. The next test then opens the
        // month anew, even when the new journal starts in the same month in which the previous one
        // ended.
        if (j != journal) {
            closeJournal();
            journal = j;
            journalName = q.value(QStringLiteral("doms")).toString().trimmed();
            w.group(QStringLiteral("Dagboek ") + j + (journalName.isEmpty() ? QString() : QStringLiteral(" - ") + journalName));
        }
        if (m != month) {
            // Has no effect just after a change of journal, because the month was already closed
            // there.
            closeMonth();
            month = m;
        }
        const double d = std::round(q.value(QStringLiteral("db")).toDouble() * 100) / 100;
        const double c = std::round(q.value(QStringLiteral("cr")).toDouble() * 100) / 100;
        w.row({q.value(QStringLiteral("brs")).toString(), q.value(QStringLiteral("aoms")).toString().trimmed(),
               reportAmount(d, format), reportAmount(c, format)});
        // One row feeds three levels of totals, each cleared by its own closing step; the sums use
        // the rounded figures printed on the row.
        monthDb += d;
        monthCr += c;
        journalDb += d;
        journalCr += c;
        allDb += d;
        allCr += c;
    }
    // journal is filled by the first row, so an empty text means that the query gave none.
    if (journal.isEmpty())
        throw ReportFailure(QStringLiteral("Er zijn geen geboekte documenten in deze periode."));
    closeJournal();
    w.total(sumCells(QStringLiteral("Totaal"), allDb, allCr));
    return w.finish();
}

// ---- the table ----

struct Entry {
    // The module and the report number together are the key, since one number can exist in two
    // modules with different reports.
    const char *module;
    int rnr;
    ReportFunction make;
};

// A report of the VAT family (VatReports.h) with this server's title block; the periods'
// reports name their reference fiscal year in Par2S.
ReportFunction vatReport(QByteArray (*make)(QSqlDatabase, int, const TRPars &, ReportHeader), const char *title)
{
    // The returned function keeps both the pointer to the maker and the pointer to the title, not
    // a copy of the text, so the title has to be a string literal or something else that outlives
    // the table.
    return [make, title](const Job &job) {
        // For these five numbers the second text parameter holds the fiscal year. The other
        // reports of the family may use it differently, so they get 0 and a title block without a
        // year.
        const bool periods = job.pars.RNr >= 3000 && job.pars.RNr <= 3004;
        return make(job.db, job.dossier, job.pars,
                    headerOf(job, QString::fromUtf8(title), periods ? job.pars.Par2S.trimmed().toInt() : 0));
    };
}

// The tables are built at the first call and kept for the life of the process; initialising such
// local statics is guarded by the language when several threads arrive at once.
const std::vector<Entry> &reportTable()
{
    // Several numbers share a function, which then tells them apart by the report number, as
    // ledgerBalance does for 1201, or by the class of the parameter record, as the open items do
    // for 1102 and 1107.
    static const std::vector<Entry> table = {
        {"KSB", 0, journalPrint},
        {"KSB", 1, journalCheck},
        {"KSB", 1201, ledgerBalance},
        {"KSB", 1202, ledgerBalance},
        {"KSB", 2051, accountList},
        {"KSB", 2500, structuredBalance},
        {"KSB", 2000, analyticMatrix},
        {"KSB", 2010, analyticHistory},
        {"KSB", 2052, accountHistoryReport},
        {"KSB", 2053, quantityHistoryReport},
        {"KSB", 2054, analyticHistoryReport},
        {"KSB", 1100, relationBalanceReport},
        {"KSB", 1101, relationHistoryReport},
        {"KSB", 1102, relationOpenItemsReport},
        {"KSB", 1103, relationAgeingReport},
        {"KSB", 1104, turnoverPeriodsReport},
        {"KSB", 1106, topListReport},
        {"KSB", 1107, relationOpenItemsReport},
        {"KSB", 1108, openInvoicesReport},
        {"KSB", 1105, relationTurnoverReport},
        {"KSB", 3000, vatReport(vatSummaryReport, "Samenvatting van de BTW-Aangifte")},
        {"KSB", 3001, vatReport(turnoverCheckReport, "Controle Omzet")},
        {"KSB", 3002, vatReport(vatComparisonReport, "Vergelijking Omzet vs BTW(1)")},
        {"KSB", 3003, vatReport(vatComparisonReport, "Vergelijking Omzet vs BTW(2)")},
        {"KSB", 3004, vatReport(vatComparisonReport, "Vergelijking Omzet vs BTW(3)")},
        {"KSB", 3010, vatReturnPrint},
        {"KSB", 3021, vatReport(gridDetailReport, "BTW Aangifte : Detail van Rooster")},
        {"KSB", 3040, vatReport(settlementPrint, "BTW-Afrekening")},
        {"KSB", 9000, vatReport(paymentFileReport, "Detail Betalingsbestand")},
        {"KSB", 3020, icListingPrint},
        {"KSB", 3030, clientListingPrint},
        {"KSB", 3050, intrastatPrint},
        {"KSB", 3600, fichesPrint},
        {"KSB", 3700, periodicBookingList},
        {"KSB", 9001, assetsReport},
        {"DOS", 1100, addressList},
        {"DOS", 1101, addressLabels},
        {"KSB", 5, journalCentralisation},
        {"KSB", 100, accountingCheck},
        {"KSB", 1000, businessAssetsTable},
        {"KSB", 1200, accountGroupsList},
        {"KSB", 2055, ledgerExport},
        {"KSB", 2501, soleProprietorshipResult},
    };
    static const std::vector<Entry> all = [] {
        // Starts from a copy of the table of finished reports and adds the numbers that get a
        // title block alone, so that these are answered with a document and not with an
        // unknown-report failure.
        std::vector<Entry> t = table;
        // 1300 and 1301 are the statement files' import and analysis, which run as
        // background jobs; asked as a report they get the title block alone.
        for (int rnr : {7, 1300, 1301})
            t.push_back({"KSB", rnr, notSelectedYet});
        t.push_back({"DOS", 0, notSelectedYet});
        return t;
    }();
    return all;
}

QString moduleOf(const TRPars &pars)
{
    // The module is compared without regard to capitals or surrounding spaces, and a job that
    // names none belongs to "KSB".
    const QString m = pars.RModule.trimmed().toUpper();
    return m.isEmpty() ? QStringLiteral("KSB") : m;
}

} // namespace

// The entry point for the other parts of the server. It gives the bytes of the finished document,
// or throws ReportFailure with a text for the user; that may come from the report function, or
// from here when the number is unknown.
QByteArray makeReport(QSqlDatabase db, int dossierId, const QString &user, const TRPars &pars)
{
    const QString module = moduleOf(pars);
    // Searches the list from the start, and the first entry that matches both number and module
    // makes the report: 1100 gives the balance of relations in KSB and the address list in DOS.
    for (const Entry &e : reportTable())
        if (e.rnr == pars.RNr && module == QLatin1String(e.module))
            return e.make(Job{db, dossierId, user, pars});
    throw ReportFailure(QStringLiteral("Rapport %1 is niet beschikbaar").arg(pars.RNr));
}

} // namespace ksb::standin
