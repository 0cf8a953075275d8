#include "Reports.h"

#include "Answers.h"
#include "Documents.h"
#include "Ledger.h"
#include "Relations.h"
#include "JobInterface.h"
#include "ReportWriter.h"
#include "StructuredBalance.h"

#include "BASE500Objects.h"
#include "DOS500Objects.h"
#include "DateTime.h"
#include "KSB500Objects.h"
#include "MemTable.h"

#include <QDate>
#include <QRegularExpression>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <functional>

namespace ksb::standin {

namespace {

using Table = ksb::memtable::TFDMemTable;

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
    QSqlQuery q = runBound(db, QStringLiteral("SELECT kode, oms FROM boekjaren WHERE dossierid = ? AND nr = ?"),
                           {dossier, bjnr}, "reading the fiscal year");
    if (!q.next())
        return QString();
    const QString kode = q.value(0).toString().trimmed(), oms = q.value(1).toString().trimmed();
    return oms.isEmpty() || oms == kode ? kode : kode + QStringLiteral(" - ") + oms;
}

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
    h.title = job.pars.RNaam.trimmed().isEmpty() ? title : job.pars.RNaam.trimmed();
    h.dossier = job.pars.RDossierOms.trimmed();
    if (h.dossier.isEmpty()) {
        QSqlQuery q = runBound(job.db, QStringLiteral("SELECT naam FROM dossiers WHERE dossierid = ?"), {job.dossier},
                               "reading the dossier");
        h.dossier = q.next() ? q.value(0).toString().trimmed() : QString();
    }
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

// ---- journal print and journal check ----

const TAfdrDagbPars &journalPars(const Job &job)
{
    const auto *pars = dynamic_cast<const TAfdrDagbPars *>(&job.pars);
    if (!pars || !pars->DocSel)
        throw ReportFailure(QStringLiteral("FOUT : De parameters van de dagboekafdruk ontbreken."));
    return *pars;
}

// The browser's selection as the report reads it: every row of it, not one page.
std::unique_ptr<TDOCSel> wholeSelection(const TDOCSel &from, int sorted)
{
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
    const QString dagb = pars.Dagboek.trimmed().isEmpty() ? pars.DocSel->Dagb.trimmed() : pars.Dagboek.trimmed();
    return dagb.isEmpty() ? prefix : prefix + QStringLiteral(" ") + dagb;
}

QString statusText(int status)
{
    switch (status) {
    case 0: return QStringLiteral("Nieuw");
    case 1: return QStringLiteral("Voorlopig");
    case 2: return QStringLiteral("Definitief");
    default: return QString::number(status);
    }
}

QByteArray journalPrint(const Job &job)
{
    const TAfdrDagbPars &pars = journalPars(job);
    const TDOCSel &from = *pars.DocSel;
    // Per month: in the order of the booking dates; else in the order of the numbers.
    const auto sel = wholeSelection(from, pars.AfdrukkenPerMaand ? 1 : 3);
    const auto rows = documentList(job.db, job.dossier, *sel);
    if (rows->RecordCount() == 0)
        throw ReportFailure(QStringLiteral("Er zijn geen documenten om af te drukken in deze selectie."));

    const QString munt = pars.Par1S.trimmed().isEmpty() ? QStringLiteral("EUR") : pars.Par1S.trimmed();
    ReportHeader header = headerOf(job, journalTitle(pars, QStringLiteral("Dagboek")), from.Bjnr, from.VanDatum,
                                   from.TotDatum);
    header.title = QStringLiteral("Afdruk dagboek ") + journalTitle(pars, QString()).trimmed()
                   + (pars.RNaam.trimmed().isEmpty() ? QString() : QStringLiteral(" - ") + pars.RNaam.trimmed());
    header.parameters << QStringLiteral("Bedragen in %1; centralisatie per maand : %2").arg(munt, yesNo(pars.AfdrukkenPerMaand));
    ReportWriter w(header, {{QStringLiteral("Document"), 9},
                            {QStringLiteral("Datum"), 10},
                            {QStringLiteral("Relatie"), 9},
                            {QStringLiteral("Naam / Omschrijving"), 36},
                            {QStringLiteral("Status"), 9},
                            {QStringLiteral("Maatstaf"), 13, true},
                            {QStringLiteral("BTW"), 12, true},
                            {QStringLiteral("Totaal"), 13, true}});
    const QString format = pars.FormatB;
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
    auto sumCells = [&](const QString &label, const Sum &s) {
        return QStringList{QString(), QString(), QString(), label, QString(), reportAmount(s.basis, format),
                           reportAmount(s.btw, format), reportAmount(s.totaal, format)};
    };
    int currentMonth = -1;
    QDate monthOf;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        auto f = [&](const char *name) -> ksb::memtable::TField & { return rows->FieldByName(QLatin1String(name)); };
        const double bdatum = f("bdatum").AsFloat();
        if (pars.AfdrukkenPerMaand) {
            const QDate d = ksb::rtl::toQDate(bdatum);
            const int key = d.year() * 12 + d.month();
            if (key != currentMonth) {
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
        const double koers = f("koers").AsFloat() > 0 ? f("koers").AsFloat() : 1;
        // In the dossier's currency, as the browser's VAT columns show them.
        const double t = std::round(totaal * koers * 100) / 100, v = std::round(btw * koers * 100) / 100;
        QString name = f("naam1").AsString().trimmed();
        const QString comm = f("comm").AsString().trimmed();
        if (name.isEmpty())
            name = f("oms").AsString().trimmed();
        if (pars.Druk_Commh && !comm.isEmpty())
            name += u'\n' + comm;
        QString doc = f("doc").AsString().trimmed();
        if (doc == QLatin1String("*SCAN*"))
            doc = QStringLiteral("(scan)");
        w.row({doc, reportDate(bdatum), f("klnr").AsString().trimmed(), name, statusText(f("status").AsInteger()),
               reportAmount(t - v, format), reportAmount(v, format), reportAmount(t, format)});
        month.add(t - v, v, t);
        all.add(t - v, v, t);
    }
    if (pars.AfdrukkenPerMaand && currentMonth >= 0)
        w.subtotal(sumCells(QStringLiteral("Totaal %1/%2 (%3 documenten)")
                                .arg(monthOf.month(), 2, 10, QLatin1Char('0'))
                                .arg(monthOf.year())
                                .arg(month.count),
                            month));
    w.total(sumCells(QStringLiteral("Totaal dagboek (%1 documenten)").arg(all.count), all));
    return w.finish();
}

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
        TResult r;
        checkInto(job.db, job.dossier, key, r);
        critical += r.xCrErr;
        errors += r.xErr;
        warnings += r.xWarn;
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
        QStringList findings = r.ExtMss.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
        for (const QString &codes : {r.Par1, r.Par2, r.Par3})
            for (const QString &code : codes.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts))
                findings << QStringLiteral("Controlecode ") + code.trimmed();
        for (const QString &text : findings)
            w.note(QStringLiteral("    ") + text.trimmed());
    }
    if (clean == rows->RecordCount())
        w.note(QStringLiteral("Geen fouten gevonden."));
    w.total({QString(), QString(),
             QStringLiteral("%1 documenten gecontroleerd, %2 zonder opmerkingen").arg(rows->RecordCount()).arg(clean),
             QString(), QString::number(critical), QString::number(errors), QString::number(warnings), QString()});
    return w.finish();
}

// ---- ledger: balances and the list of accounts ----

const TARRPars &ledgerPars(const Job &job)
{
    const auto *pars = dynamic_cast<const TARRPars *>(&job.pars);
    if (!pars)
        throw ReportFailure(QStringLiteral("FOUT : De parameters van het grootboekrapport ontbreken."));
    if (pars->RefBjnr <= 0 || fiscalYearText(job.db, job.dossier, pars->RefBjnr).isEmpty())
        throw ReportFailure(QStringLiteral("FOUT : Het boekjaar van het rapport bestaat niet."));
    return *pars;
}

// The ledger window's selection of accounts, as the report's dialog handed it on.
AccountSelection accountsOf(const TARRPars &pars)
{
    AccountSelection s;
    s.bjnr = pars.RefBjnr;
    s.pattern = pars.Sel;
    s.mode = pars.SelOp;
    s.sort = pars.Sorted;
    s.withLocked = pars.Locked;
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
    s.definitiveOnly = pars.DocStatus == 0;
    if (pars.RNr == 1201 && pars.SoortSel == 0)
        s.brs = pars.Brs;
    ReportHeader header = headerOf(job, QStringLiteral("Balans grootboek"), pars.RefBjnr, pars.VanDatum, pars.TotDatum);
    header.parameters << QStringLiteral("Documenten : ")
                             + (s.definitiveOnly ? QStringLiteral("Enkel de Definitief Geboekte Documenten")
                                                 : QStringLiteral("Alle Documenten"));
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
    auto closeClass = [&] {
        if (!currentClass.isNull())
            w.subtotal({QString(), QStringLiteral("Totaal klasse ") + currentClass, reportAmount(classDebit, format),
                        reportAmount(classCredit, format)});
        classDebit = classCredit = 0;
    };
    while (q.next()) {
        const QString brs = q.value(QStringLiteral("brs")).toString().trimmed();
        const double saldo = std::round(q.value(QStringLiteral("saldo")).toDouble() * 100) / 100;
        const QChar cls = brs.isEmpty() ? QChar(u'?') : brs.at(0);
        if (s.sort == 0 && cls != currentClass) {
            closeClass();
            currentClass = cls;
            w.group(QStringLiteral("Klasse ") + cls);
        }
        const double d = saldo > 0 ? saldo : 0, c = saldo < 0 ? -saldo : 0;
        w.row({brs, q.value(QStringLiteral("oms")).toString().trimmed(), d != 0 ? reportAmount(d, format) : QString(),
               c != 0 ? reportAmount(c, format) : QString()});
        classDebit += d;
        classCredit += c;
        debit += d;
        credit += c;
        ++count;
    }
    if (count == 0)
        throw ReportFailure(QStringLiteral("Er zijn geen grootboekrekeningen met een saldo in deze selectie."));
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
    QSqlQuery q = selectAccounts(job.db, job.dossier, accountsOf(pars));
    ReportWriter w(headerOf(job, QStringLiteral("Lijst grootboekrekeningen"), pars.RefBjnr),
                   {{QStringLiteral("Rekening"), 9},
                    {QStringLiteral("Omschrijving"), 40},
                    {QStringLiteral("Zoeknaam"), 14},
                    {QStringLiteral("Geblokkeerd"), 8}});
    while (q.next())
        w.row({q.value(QStringLiteral("brs")).toString().trimmed(), q.value(QStringLiteral("oms")).toString().trimmed(),
               q.value(QStringLiteral("zoek")).toString().trimmed(),
               q.value(QStringLiteral("islocked")).toString().trimmed() == QLatin1String("J") ? QStringLiteral("Ja")
                                                                                               : QString()});
    if (w.rows() == 0)
        throw ReportFailure(QStringLiteral("Er zijn geen grootboekrekeningen in deze selectie."));
    w.total({QString(), QStringLiteral("%1 rekeningen").arg(w.rows()), QString(), QString()});
    return w.finish();
}

// ---- relations: the address list ----

// The address list (DOS 1100) of the relations window's selection, as its list reads it.
QByteArray addressList(const Job &job)
{
    const auto *pars = dynamic_cast<const TAfdrukDOSlijstPars *>(&job.pars);
    if (!pars || !pars->Selectie)
        throw ReportFailure(QStringLiteral("FOUT : De selectie van de adressenlijst ontbreekt."));
    QString error;
    const RelationListSql list = relationListSql(job.db, *pars->Selectie, job.dossier, &error);
    if (list.sql.isEmpty())
        throw ReportFailure(QStringLiteral("De selectie kan niet uitgevoerd worden. ") + error);
    QSqlQuery q = runBound(job.db, list.sql, list.values, "reading the relations");
    ReportWriter w(headerOf(job, QStringLiteral("Adressenlijst"), 0),
                   {{QStringLiteral("Nummer"), 12},
                    {QStringLiteral("Naam"), 34},
                    {QStringLiteral("Adres"), 30},
                    {QStringLiteral("Postcode"), 8},
                    {QStringLiteral("Gemeente"), 20},
                    {QStringLiteral("Land"), 5},
                    {QStringLiteral("BTW-nummer"), 15}});
    QSqlQuery address(job.db);
    address.prepare(QStringLiteral("SELECT adres, pc, gem, isoland, btwnr FROM dosadr WHERE dossierid = ? AND kl = ? "
                                   "AND klnr = ?"));
    QString group;
    while (q.next()) {
        if (q.value(QStringLiteral("contactid")).toInt() != 0)
            continue; // a contact person's row of the list
        const QString kl = q.value(QStringLiteral("kl")).toString().trimmed();
        const QString klnr = q.value(QStringLiteral("klnr")).toString().trimmed();
        if (kl != group) {
            group = kl;
            w.group(kl == QLatin1String("K")   ? QStringLiteral("Klanten")
                    : kl == QLatin1String("L") ? QStringLiteral("Leveranciers")
                                               : QStringLiteral("Relaties ") + kl);
        }
        address.addBindValue(job.dossier);
        address.addBindValue(kl);
        address.addBindValue(klnr);
        QStringList where{QString(), QString(), QString(), QString(), QString()};
        if (address.exec() && address.next())
            for (int i = 0; i < 5; ++i)
                where[i] = address.value(i).toString().trimmed();
        address.finish();
        QString name = q.value(QStringLiteral("naam1")).toString().trimmed();
        const QString first = q.value(QStringLiteral("voornaam")).toString().trimmed();
        if (!first.isEmpty())
            name += QStringLiteral(" ") + first;
        w.row({kl + QStringLiteral(" ") + klnr, name, where[0], where[1], where[2], where[3], where[4]});
    }
    if (w.rows() == 0)
        throw ReportFailure(QStringLiteral("Er zijn geen relaties in deze selectie."));
    w.total({QString(), QStringLiteral("%1 relaties").arg(w.rows()), QString(), QString(), QString(), QString(),
             QString()});
    return w.finish();
}

// The balance of the balances window (2500), by its structure, layout and periods.
QByteArray structuredBalance(const Job &job)
{
    const auto *pars = dynamic_cast<const TRBalans *>(&job.pars);
    if (!pars)
        throw ReportFailure(QStringLiteral("FOUT : De parameters van de balans ontbreken."));
    const TPeriode *first = pars->Periode(0);
    return balanceByStructure(job.db, job.dossier, *pars,
                              headerOf(job, QStringLiteral("Balans"), first ? first->BJ : 0));
}

// Reports the client queues whose rows this server does not select yet: the title block
// with the job's parameters, and a line that says so.
QByteArray notSelectedYet(const Job &job)
{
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
    QString plan, planOms, vanBrs, totBrs, vanArek, totArek, kinds, format;
    double van = 0, tot = 0;
    bool definitiveOnly = true;
    int bjnr = 0;
};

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
    for (QChar k : r.kinds)
        kinds += (kinds.isEmpty() ? QStringLiteral("'") : QStringLiteral(", '")) + k + QLatin1Char('\'');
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
    const double van = std::floor(r.van), tot = std::floor(r.tot);
    return runBound(job.db, sql,
                    {job.dossier, r.bjnr, r.bjnr, r.plan, r.vanArek, r.vanArek, r.totArek, r.totArek, r.vanBrs, r.vanBrs,
                     r.totBrs, r.totBrs, van, van, tot, tot, r.definitiveOnly ? 1 : 0},
                    "reading the analytic lines");
}

ReportHeader analyticHeader(const Job &job, const AnalyticRange &r, const QString &title)
{
    ReportHeader header = headerOf(job, title, r.bjnr, r.van, r.tot);
    header.parameters << QStringLiteral("Analytisch plan : ") + r.plan + QStringLiteral(" - ") + r.planOms
                      << QStringLiteral("Analytische rekeningen : ") + r.vanArek + QStringLiteral(" - ") + r.totArek
                      << QStringLiteral("Grootboekrekeningen : ") + r.vanBrs + QStringLiteral(" - ") + r.totBrs
                      << QStringLiteral("Documenten : ")
                             + (r.definitiveOnly ? QStringLiteral("Enkel de Definitief Geboekte Documenten")
                                                 : QStringLiteral("Alle Documenten"));
    return header;
}

// The matrix: per ledger account its debit and credit on each analytic account of the
// range, a subtotal per ledger account and the total.
QByteArray analyticMatrix(const Job &job)
{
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
    const auto flushCell = [&] {
        if (open)
            w.row({brs, brsOms, arek, arekOms, reportAmount(cellDb, r.format), reportAmount(cellCr, r.format)});
        cellDb = cellCr = 0;
    };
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
        if (!open || b != brs) {
            flushAccount();
        } else if (a != arek) {
            flushCell();
        }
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
    flushAccount();
    if (!open)
        w.note(QStringLiteral("Er zijn geen analytische boekingen in deze selectie."));
    w.total({QString(), QStringLiteral("Totaal"), QString(), QString(), reportAmount(allDb, r.format),
             reportAmount(allCr, r.format)});
    return w.finish();
}

// The history: per analytic account of the range its lines by date, with a subtotal per
// account and the total.
QByteArray analyticHistory(const Job &job)
{
    const AnalyticRange r = analyticRange(job);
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
    if (!open)
        w.note(QStringLiteral("Er zijn geen analytische boekingen in deze selectie."));
    w.total({QString(), QStringLiteral("Totaal"), QString(), QString(), reportAmount(allDb, r.format),
             reportAmount(allCr, r.format)});
    return w.finish();
}

// ---- the table ----

struct Entry {
    const char *module;
    int rnr;
    ReportFunction make;
};

const std::vector<Entry> &reportTable()
{
    static const std::vector<Entry> table = {
        {"KSB", 0, journalPrint},
        {"KSB", 1, journalCheck},
        {"KSB", 1201, ledgerBalance},
        {"KSB", 1202, ledgerBalance},
        {"KSB", 2051, accountList},
        {"KSB", 2500, structuredBalance},
        {"KSB", 2000, analyticMatrix},
        {"KSB", 2010, analyticHistory},
        {"DOS", 1100, addressList},
    };
    static const std::vector<Entry> all = [] {
        std::vector<Entry> t = table;
        for (int rnr : {5, 7, 100, 1000, 1100, 1101, 1102, 1103, 1104, 1105, 1106, 1107, 1108, 1200, 1201, 1202, 2000,
                        2010, 2051, 2052, 2053, 2054, 2055, 2500, 2501, 3000, 3001, 3002, 3003, 3004, 3010, 3020, 3021,
                        3030, 3040, 3050, 3600, 3700, 9000, 9001, 1300, 1301})
            if (std::none_of(t.begin(), t.end(),
                             [rnr](const Entry &e) { return e.rnr == rnr && qstrcmp(e.module, "KSB") == 0; }))
                t.push_back({"KSB", rnr, notSelectedYet});
        t.push_back({"DOS", 0, notSelectedYet});
        t.push_back({"DOS", 1101, notSelectedYet});
        return t;
    }();
    return all;
    return table;
}

QString moduleOf(const TRPars &pars)
{
    const QString m = pars.RModule.trimmed().toUpper();
    return m.isEmpty() ? QStringLiteral("KSB") : m;
}

} // namespace

QByteArray makeReport(QSqlDatabase db, int dossierId, const QString &user, const TRPars &pars)
{
    const QString module = moduleOf(pars);
    for (const Entry &e : reportTable())
        if (e.rnr == pars.RNr && module == QLatin1String(e.module))
            return e.make(Job{db, dossierId, user, pars});
    throw ReportFailure(QStringLiteral("Rapport %1 is niet beschikbaar").arg(pars.RNr));
}

} // namespace ksb::standin
