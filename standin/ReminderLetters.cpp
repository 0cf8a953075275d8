/*
 * Renders stored reminders as letters in one PDF held in memory. For each reminder, letterData
 * collects the values by name (customer, dates, currency, totals and one set per receivable),
 * templateFor finds the layout for its level, and LetterWriter draws that layout's sections and
 * bands with the values filled in. One writer serves a whole batch: letter is called once per
 * reminder, and finish ends the document and hands over the bytes. The same values also fill the
 * placeholders of stored document texts, and a test letter falls back to made-up data when the
 * dossier has no reminder.
 */
#include "ReminderLetters.h"

#include "Answers.h"
#include "ReminderTemplates.h"
#include "Reminders.h"
#include "ReportWriter.h"

#include "DateTime.h"
#include "DocModel.h"
#include "DocPaint.h"
#include "DocRows.h"
#include "MemTable.h"

#include <QBuffer>
#include <QDate>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace ksb::standin {

namespace {

using Values = QHash<QString, QString>;

// The names of the designer's list of variables: those of the letter, then those of a
// receivable.
const char *const kLetterNames[] = {
    "FULLKLADRES", "NAAM",      "NAAM1",     "NAAM2",    "VOORNAAM",   "KLNR",       "KLADRES",   "ADRES",
    "GEM",         "PC",        "PCGEM",     "ISOLAND",  "TEL",        "FAX",        "GSM",       "EMAIL",
    "BTWNR",       "ZONE1",     "ZONE2",     "ZONE3",    "ZONE4",      "ZONE5",      "VANDAAG",   "DATUM",
    "PAGNR",       "BLZNR",     "MUNT",      "TOTDEBET", "TOTCREDIT",  "TOTSALDO",   "TOTINTREST", "TOTAK",
    "TOTSCHADE",   "TOTKOSTEN", "GROOTTOTAAL", "MAXRAP", "MAXVVD"};
// A variable inside a fixed text is recognised only when its name is in one of these two lists. A
// value added to a letter or receivable under another name can still be shown by an object that
// names it directly.
const char *const kReceivableNames[] = {
    "BJNR", "SOORTDOC", "DAGB",   "VOLGNR", "DOCNR",   "*DOCNR*", "DOCR",    "DOC",   "REVISIE",   "KOERS",
    "FDATUM", "BDATUM", "VDATUM", "GM",     "REF",     "AFPCODE", "COMM",    "DEBET", "CREDIT",    "SALDO",
    "SALDOVM", "INTREST", "ADMINKOST", "SCHADE", "KOST", "VVD",   "VERVALLEN", "RAPPELS", "TOTAAL"};

// Every name, the longest first, so that "#TOTSALDO" is not read as "#TOT" + "SALDO".
const QStringList &knownNames()
{
    // Built once, on first use. Names of equal length cannot both match at the same place in a
    // text, so only the order by length matters.
    static const QStringList names = [] {
        QStringList n;
        for (const char *name : kLetterNames)
            n << QLatin1String(name);
        for (const char *name : kReceivableNames)
            n << QLatin1String(name);
        std::stable_sort(n.begin(), n.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
        return n;
    }();
    return names;
}

// The placeholders of document texts and the letter's values they stand for.
const char *const kPlaceholders[][2] = {
    {"{Naam}", "NAAM"},       {"{Naam1}", "NAAM1"},       {"{Voornaam}", "VOORNAAM"},   {"{Date}", "DATUM"},
    {"{Cust.No}", "KLNR"},    {"{Debet}", "TOTDEBET"},    {"{Credit}", "TOTCREDIT"},    {"{Bedrag}", "TOTSALDO"},
    {"{Intrest}", "TOTINTREST"}, {"{Administratie}", "TOTAK"}, {"{Service}", "TOTSCHADE"}, {"{Rappels}", "MAXRAP"},
    {"{Dagen}", "MAXVVD"},    {"{Tel}", "TEL"},           {"{Fax}", "FAX"},             {"{Email}", "EMAIL"}};

// What one letter prints: the values that hold for the whole letter, and one set of values per
// receivable in the order they are printed.
struct LetterData {
    int level = 0;
    int language = 0; // 0 the dossier's first language, 1 to 9 the translations
    Values letter;
    QList<Values> receivables;
};

QSqlQuery run(QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    return runBound(db, sql, values, "rendering a reminder");
}

// Blank parts are dropped together with their separator, so a missing name or address line leaves
// no gap. Example: "1000" and an empty town joined by a space give "1000" without a trailing
// space.
QString joined(const QStringList &parts, const QString &separator)
{
    QStringList kept;
    for (const QString &p : parts)
        if (!p.trimmed().isEmpty())
            kept << p.trimmed();
    return kept.join(separator);
}

QString amount(double v)
{
    return reportAmount(v);
}

// The dossier's currency: that of its sales journals.
QString dossierCurrency(QSqlDatabase db, int dossierId)
{
    // The comparison sorts as 1 or 0, so a default journal comes first, and among equals the
    // highest bjnr wins. Without a sales journal that has a currency the answer is EUR.
    QSqlQuery q = run(db, QStringLiteral("SELECT munt FROM dagboeken WHERE dossierid = ? AND soortdoc = 'V' AND munt <> '' "
                                         "ORDER BY isdefault = 'J' DESC, bjnr DESC LIMIT 1"),
                      {dossierId});
    return q.next() ? q.value(0).toString().trimmed() : QStringLiteral("EUR");
}

QString salutation(QSqlDatabase db, int dossierId, int nr)
{
    // No number means no salutation; the empty result then drops out when the name is joined.
    if (nr <= 0)
        return QString();
    QSqlQuery q = run(db, QStringLiteral("SELECT oms FROM dosaans WHERE dossierid = ? AND nr = ?"), {dossierId, nr});
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

// The customer's values of a letter.
void addCustomer(QSqlDatabase db, int dossierId, const QString &klnr, Values &v, int &language)
{
    // The columns are read by position below, so a change to this list must be followed in every
    // index. The left join keeps a customer whose country is not in doslanden; its land is then
    // empty.
    QSqlQuery a = run(db,
                      QStringLiteral("SELECT a.naam1, a.naam2, a.naam3, a.voornaam, a.adres, a.pc, a.gem, a.isoland, "
                                     "a.btwnr, a.bijkzone1, a.bijkzone2, a.bijkzone3, a.bijkzone4, a.bijkzone5, a.aans1, "
                                     "a.aans2, a.taal, COALESCE(l.land, '') FROM dosadr a LEFT JOIN doslanden l ON "
                                     "l.dossierid = a.dossierid AND l.isoafk = a.isoland WHERE a.dossierid = ? AND "
                                     "a.kl = 'K' AND a.klnr = ?"),
                      {dossierId, klnr});
    // Set before the record is looked up, so a letter to a customer without a record still carries
    // the number. The other customer values are then absent and the language stays as the caller
    // set it.
    v.insert(QStringLiteral("KLNR"), klnr);
    if (!a.next())
        return;
    const auto text = [&a](int i) { return a.value(i).toString().trimmed(); };
    const QString naam1 = text(0), naam2 = text(1), naam3 = text(2), voornaam = text(3), adres = text(4), pc = text(5),
                  gem = text(6), iso = text(7);
    const QString aans1 = salutation(db, dossierId, a.value(14).toInt());
    const QString aans2 = salutation(db, dossierId, a.value(15).toInt());
    // Codes from 100 upwards map to 0 to 9: 100 gives 0, the first language, and 103 gives 3. An
    // empty or lower code also gives 0, and a code above 109 gives 9.
    language = std::clamp(a.value(16).toInt() - 100, 0, 9);
    // The country is named only abroad.
    const QString land = iso.isEmpty() || iso == QLatin1String("BE") ? QString() : (text(17).isEmpty() ? iso : text(17));
    const QString pcgem = joined({pc, gem}, QStringLiteral(" "));
    v.insert(QStringLiteral("NAAM"), joined({aans1, voornaam, naam1}, QStringLiteral(" ")));
    v.insert(QStringLiteral("NAAM1"), joined({aans1, naam1}, QStringLiteral(" ")));
    v.insert(QStringLiteral("NAAM2"), joined({aans2, naam2}, QStringLiteral(" ")));
    v.insert(QStringLiteral("VOORNAAM"), voornaam);
    v.insert(QStringLiteral("ADRES"), adres);
    v.insert(QStringLiteral("PC"), pc);
    v.insert(QStringLiteral("GEM"), gem);
    v.insert(QStringLiteral("PCGEM"), pcgem);
    v.insert(QStringLiteral("ISOLAND"), iso);
    v.insert(QStringLiteral("BTWNR"), text(8));
    // The five zones are columns 9 to 13 of the query, hence the offset of 8.
    for (int i = 1; i <= 5; ++i)
        v.insert(QStringLiteral("ZONE%1").arg(i), text(8 + i));
    v.insert(QStringLiteral("KLADRES"), joined({adres, pcgem, land}, QStringLiteral("\n")));
    v.insert(QStringLiteral("FULLKLADRES"), joined({naam1, naam2, naam3, adres, pcgem, land}, QStringLiteral("\n")));
    // Ends the first query before the next one runs. The text helper reads from it and cannot be
    // used after this point.
    a.finish();
    // The reminder contact, else the first contact with a number or address.
    QSqlQuery c = run(db,
                      QStringLiteral("SELECT c.telnr, c.faxnr, c.gsmnr, c.emailadres FROM doscontacts c LEFT JOIN "
                                     "dosadrksb k ON k.dossierid = c.dossierid AND k.kl = c.kl AND k.klnr = c.klnr "
                                     "WHERE c.dossierid = ? AND c.kl = 'K' AND c.klnr = ? ORDER BY "
                                     "c.contactid = COALESCE(k.rapcontactid, -1) DESC, c.contactid LIMIT 1"),
                      {dossierId, klnr});
    if (c.next()) {
        v.insert(QStringLiteral("TEL"), c.value(0).toString().trimmed());
        v.insert(QStringLiteral("FAX"), c.value(1).toString().trimmed());
        v.insert(QStringLiteral("GSM"), c.value(2).toString().trimmed());
        v.insert(QStringLiteral("EMAIL"), c.value(3).toString().trimmed());
    }
}

// The values of one receivable (a row of reminderDocumentRows) and what it adds to the totals.
struct Totals {
    // Running sums over the receivables of one letter. receivableValues adds to them row by row,
    // and addTotals turns them into printed values once all rows are read.
    double debet = 0, credit = 0, intr = 0, ak = 0, sv = 0;
    int maxReminders = 0, maxDays = 0;
};

// The numbers are column positions in the rows of reminderDocumentRows; a changed column order
// there must be followed here.
Values receivableValues(const QSqlQuery &d, Totals &t)
{
    Values v;
    const auto text = [&d](int i) { return d.value(i).toString().trimmed(); };
    const double db = d.value(20).toDouble(), cr = d.value(21).toDouble();
    // Rounded to cents before the sign is tested, so that a tiny remainder of the subtraction does
    // not turn a settled document into a credit.
    const double saldo = std::round((db - cr) * 100) / 100;
    // A rate of zero or less counts as no rate: KOERS is then empty and SALDOVM equals the
    // balance. With a rate of 1.1, a balance of 110 gives a SALDOVM of 100.
    const double koers = d.value(23).toDouble();
    const double intr = d.value(26).toDouble(), ak = d.value(27).toDouble(), sv = d.value(28).toDouble();
    const bool credit = saldo < 0;
    const int days = d.value(15).toInt();
    const int reminders = d.value(16).toInt();
    const QString doc = text(9), revisie = text(10);
    v.insert(QStringLiteral("BJNR"), text(3));
    v.insert(QStringLiteral("SOORTDOC"), text(4));
    v.insert(QStringLiteral("DAGB"), text(5));
    v.insert(QStringLiteral("VOLGNR"), text(6));
    v.insert(QStringLiteral("DOCNR"), doc);
    v.insert(QStringLiteral("*DOCNR*"), QStringLiteral("*%1*").arg(doc));
    v.insert(QStringLiteral("DOCR"), doc + revisie);
    v.insert(QStringLiteral("DOC"), text(11) + doc + revisie);
    v.insert(QStringLiteral("REVISIE"), revisie);
    v.insert(QStringLiteral("MUNT"), text(22));
    v.insert(QStringLiteral("KOERS"), koers > 0 ? QString::number(koers, 'f', 4) : QString());
    v.insert(QStringLiteral("FDATUM"), reportDate(d.value(12).toDouble()));
    v.insert(QStringLiteral("BDATUM"), reportDate(d.value(13).toDouble()));
    v.insert(QStringLiteral("VDATUM"), reportDate(d.value(14).toDouble()));
    v.insert(QStringLiteral("GM"), text(25));
    v.insert(QStringLiteral("REF"), text(24));
    v.insert(QStringLiteral("AFPCODE"), text(2));
    v.insert(QStringLiteral("COMM"), text(29));
    v.insert(QStringLiteral("DEBET"), db > 0 ? amount(db) : QString());
    v.insert(QStringLiteral("CREDIT"), cr > 0 ? amount(cr) : QString());
    v.insert(QStringLiteral("SALDO"), amount(saldo));
    // The balance in the document's currency (the booked amounts are in the dossier's).
    v.insert(QStringLiteral("SALDOVM"), amount(koers > 0 ? saldo / koers : saldo));
    v.insert(QStringLiteral("RAPPELS"), QString::number(reminders));
    // A credit gets no cost or overdue values. Those names are not among the letter's values
    // either, so the lookup in LetterWriter prints them empty. A balance of exactly zero is
    // treated as a receivable.
    if (!credit) {
        v.insert(QStringLiteral("INTREST"), amount(intr));
        v.insert(QStringLiteral("ADMINKOST"), amount(ak));
        v.insert(QStringLiteral("SCHADE"), amount(sv));
        v.insert(QStringLiteral("KOST"), amount(intr + ak + sv));
        v.insert(QStringLiteral("TOTAAL"), amount(saldo + intr + ak + sv));
        if (days > 0) {
            v.insert(QStringLiteral("VVD"), QString::number(days));
            v.insert(QStringLiteral("VERVALLEN"), days == 1 ? QStringLiteral("1 dag vervallen")
                                                            : QStringLiteral("%1 dagen vervallen").arg(days));
        } else {
            v.insert(QStringLiteral("VERVALLEN"), QStringLiteral("niet vervallen"));
        }
        // Only receivables count here, so the days of a credit note never set the letter's MAXVVD.
        // As the maximum starts at 0, documents not yet due leave it at 0.
        t.maxDays = std::max(t.maxDays, days);
    } else {
        v.insert(QStringLiteral("TOTAAL"), amount(saldo));
    }
    t.debet += db;
    t.credit += cr;
    t.intr += intr;
    t.ak += ak;
    t.sv += sv;
    t.maxReminders = std::max(t.maxReminders, reminders);
    return v;
}

void addTotals(const Totals &t, Values &v)
{
    // Example: debit 150, credit 30 and costs of 12 give a TOTSALDO of 120 and a GROOTTOTAAL of
    // 132.
    const double saldo = t.debet - t.credit, costs = t.intr + t.ak + t.sv;
    v.insert(QStringLiteral("TOTDEBET"), amount(t.debet));
    v.insert(QStringLiteral("TOTCREDIT"), amount(t.credit));
    v.insert(QStringLiteral("TOTSALDO"), amount(saldo));
    v.insert(QStringLiteral("TOTINTREST"), amount(t.intr));
    v.insert(QStringLiteral("TOTAK"), amount(t.ak));
    v.insert(QStringLiteral("TOTSCHADE"), amount(t.sv));
    v.insert(QStringLiteral("TOTKOSTEN"), amount(costs));
    v.insert(QStringLiteral("GROOTTOTAAL"), amount(saldo + costs));
    // This letter included.
    v.insert(QStringLiteral("MAXRAP"), QString::number(t.maxReminders + 1));
    v.insert(QStringLiteral("MAXVVD"), QString::number(t.maxDays));
}

void addDates(double paymentsUntil, Values &v)
{
    // VANDAAG is the day of rendering, so printing the same reminder later shows another date,
    // while DATUM comes from the caller and stays with the reminder.
    v.insert(QStringLiteral("VANDAAG"), reportDate(ksb::rtl::dateToDateTime(QDate::currentDate())));
    v.insert(QStringLiteral("DATUM"), reportDate(paymentsUntil));
}

std::optional<LetterData> letterData(QSqlDatabase db, int dossierId, const QString &klnr, int rapnr)
{
    QSqlQuery r = run(db, QStringLiteral("SELECT niveau, betalingentot FROM ksbrappels WHERE dossierid = ? AND klnr = ? AND "
                                         "rapnr = ?"),
                      {dossierId, klnr, rapnr});
    // A reminder that does not exist is the one case without a result; callers skip it or use the
    // example letter instead. A reminder without receivables still gives a letter, with totals of
    // zero.
    if (!r.next())
        return std::nullopt;
    LetterData d;
    d.level = r.value(0).toInt();
    const double until = r.value(1).toDouble();
    r.finish();
    addCustomer(db, dossierId, klnr, d.letter, d.language);
    addDates(until, d.letter);
    d.letter.insert(QStringLiteral("MUNT"), dossierCurrency(db, dossierId));
    Totals t;
    QSqlQuery rows = reminderDocumentRows(db, dossierId, klnr, rapnr, 1); // by due date
    // All rows must be read before addTotals runs, because each row adds to the sums it prints.
    while (rows.next())
        d.receivables << receivableValues(rows, t);
    addTotals(t, d.letter);
    return d;
}

// The example of a test letter when the dossier has no reminder.
LetterData exampleLetter(QSqlDatabase db, int dossierId)
{
    LetterData d;
    Values &v = d.letter;
    // This assignment replaces the whole table, so it has to come before every insert into it.
    v = {{"KLNR", "000000/000"},   {"NAAM", "Voorbeeld Klant"}, {"NAAM1", "Voorbeeld Klant"},
         {"ADRES", "Straat 1"},     {"PC", "1000"},               {"GEM", "Brussel"},
         {"PCGEM", "1000 Brussel"}, {"ISOLAND", "BE"}};
    v.insert(QStringLiteral("KLADRES"), QStringLiteral("Straat 1\n1000 Brussel"));
    v.insert(QStringLiteral("FULLKLADRES"), QStringLiteral("Voorbeeld Klant\nStraat 1\n1000 Brussel"));
    const double today = ksb::rtl::dateToDateTime(QDate::currentDate());
    addDates(today, v);
    v.insert(QStringLiteral("MUNT"), dossierCurrency(db, dossierId));
    Values doc{{"SOORTDOC", "V"},       {"DAGB", "VERK"},   {"DOCNR", "00000001"}, {"DOC", "F00000001"},
               {"DOCR", "00000001"},    {"MUNT", v.value(QStringLiteral("MUNT"))}, {"SALDO", amount(100)},
               {"DEBET", amount(100)},  {"INTREST", amount(0)}, {"ADMINKOST", amount(0)}, {"SCHADE", amount(0)},
               {"KOST", amount(0)},     {"TOTAAL", amount(100)}, {"VVD", "30"}, {"VERVALLEN", "30 dagen vervallen"},
               {"RAPPELS", "0"}};
    doc.insert(QStringLiteral("FDATUM"), reportDate(today - 60));
    doc.insert(QStringLiteral("VDATUM"), reportDate(today - 30));
    d.receivables << doc;
    Totals t;
    // The sums are set by hand to agree with the single receivable above: 100 open and 30 days
    // overdue. With no earlier reminders, MAXRAP becomes 1.
    t.debet = 100;
    t.maxDays = 30;
    addTotals(t, v);
    return d;
}

QString fillPlaceholders(QString text, const Values &values)
{
    // The closing brace is part of each placeholder, so {Naam} does not match inside {Naam1} and
    // the order of the table does not matter for that. A value the letter lacks replaces its
    // placeholder with nothing.
    for (const auto &p : kPlaceholders)
        text.replace(QLatin1String(p[0]), values.value(QLatin1String(p[1])), Qt::CaseInsensitive);
    return text;
}

// The template of a level: its own, else the nearest lower one, else any.
std::unique_ptr<TRappelDoc> templateFor(QSqlDatabase db, int dossierId, int level, QString *error)
{
    // Levels outside 0 to 3 are brought to the nearest of these. Example: level 2 tries 2, 1, 0
    // and then 3, while level 5 counts as 3 and tries 3, 2, 1, 0.
    const int own = std::clamp(level, 0, 3);
    QList<int> order;
    for (int s = own; s >= 0; --s)
        order << s;
    for (int s = own + 1; s <= 3; ++s)
        order << s;
    for (int soort : order) {
        auto rows = templateRows(db, dossierId, soort, 0);
        if (rows->RecordCount() == 0)
            continue;
        auto doc = std::make_unique<TRappelDoc>();
        LoadDocumentRows(*doc, *rows);
        // Records the kind that was actually found, which can differ from the level asked for.
        doc->Soort = soort;
        return doc;
    }
    if (error)
        *error = QStringLiteral("Er is geen rappelsjabloon opgeslagen (Rappelgenerator).");
    return nullptr;
}

// Writes letters into one PDF, page by page.
class LetterWriter {
public:
    LetterWriter(QSqlDatabase db, int dossierId) : m_db(db), m_dossierId(dossierId), m_buffer(&m_pdf)
    {
        m_buffer.open(QIODevice::WriteOnly);
        m_writer = std::make_unique<QPdfWriter>(&m_buffer);
        m_writer->setResolution(72); // one unit of the painter is one point, as in the designer
        m_writer->setCreator(QStringLiteral("KSB"));
        m_writer->setTitle(QStringLiteral("Rappel"));
    }

    // The template and data are kept by pointer while the sections are drawn, so both must outlive
    // this call. The painter stays open afterwards, so that another letter can follow in the same
    // PDF.
    void letter(const TRappelDoc &doc, const LetterData &data)
    {
        m_doc = &doc;
        m_data = &data;
        // Page numbers start again for each letter, not for the whole PDF.
        m_pageOfLetter = 0;
        startPage();
        m_y = m_bodyStartOfPage = doc.BodyTop();
        band(QStringLiteral("BH"), data.letter);
        // Each receivable prints its BO band and then its BD band; both take the receivable's own
        // values first. A page break may fall between the two.
        for (const Values &r : data.receivables) {
            band(QStringLiteral("BO"), r);
            band(QStringLiteral("BD"), r);
        }
        band(QStringLiteral("BT"), data.letter);
        band(QStringLiteral("BF"), data.letter);
        endPage(true);
    }

    QByteArray finish()
    {
        // The order matters: ending the painter completes the document, the writer must be gone
        // before its buffer closes, and only then are the bytes whole. The writer cannot be used
        // again after this call.
        if (m_painter.isActive())
            m_painter.end();
        m_writer.reset();
        m_buffer.close();
        return m_pdf;
    }

private:
    void startPage()
    {
        const TRappelDoc &doc = *m_doc;
        const bool landscape = doc.PageWidth() > doc.PageHeight();
        // QPageSize takes the upright size and the orientation turns it, so the shorter side is
        // given as the width. Example: a page of 842 by 595 points becomes 595 by 842 with
        // landscape.
        const QSizeF portrait(std::min(doc.PageWidth(), doc.PageHeight()), std::max(doc.PageWidth(), doc.PageHeight()));
        const QPageLayout layout(QPageSize(portrait, QPageSize::Point), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                 QMarginsF(0, 0, 0, 0));
        // Must be set before the page is begun, because a layout applies from the next page on.
        // This lets letters with different templates share one PDF.
        m_writer->setPageLayout(layout);
        if (!m_painter.isActive())
            m_painter.begin(m_writer.get());
        else
            m_writer->newPage();
        // Counted before the sections are drawn, since they may print the page number. DE comes
        // first and so lies beneath the rest; HE appears only on a letter's first page, DE and PH
        // on each one.
        ++m_pageOfLetter;
        section(QStringLiteral("DE"));
        if (m_pageOfLetter == 1)
            section(QStringLiteral("HE"));
        section(QStringLiteral("PH"));
    }

    void endPage(bool last)
    {
        section(QStringLiteral("PF"));
        // FO and VV belong to the last page of a letter; PF closes every page.
        if (last) {
            section(QStringLiteral("FO"));
            section(QStringLiteral("VV"));
        }
    }

    // A page section: its objects placed on the page.
    void section(const QString &code)
    {
        if (const TSectie *s = m_doc->Findlist(code))
            draw(*s, QPointF(0, 0), m_data->letter);
    }

    // A body band at the body's current height, on a new page when it no longer fits.
    void band(const QString &code, const Values &values)
    {
        const TSectie *s = m_doc->Findlist(code);
        if (!s)
            return;
        const int height = s->HeightInPoints();
        const int bottom = m_doc->PageHeight() - CmToPt(m_doc->BottomMarge());
        // Example: with the bottom at 785, a band of 20 points at 765 still fits, while one at 770
        // moves to a new page. The second condition requires something to have been printed below
        // the header, so a band taller than the page is drawn where it is instead of starting new
        // pages without end.
        if (m_y + height > bottom && m_y > m_bodyStartOfPage) {
            endPage(false);
            startPage();
            m_y = m_doc->BodyTop();
            // The header band is repeated on top of the new page, before the band that caused the
            // break. This nested call starts at the top of the body and therefore cannot break the
            // page again.
            if (code != QLatin1String("BH"))
                band(QStringLiteral("BH"), m_data->letter);
            m_bodyStartOfPage = m_y;
        }
        // The body of the page begins below the header, so the first band after it never causes a
        // page break.
        if (code == QLatin1String("BH"))
            m_bodyStartOfPage = m_y + height;
        draw(*s, QPointF(0, m_y), values);
        m_y += height;
    }

    void draw(const TSectie &s, const QPointF &origin, const Values &values)
    {
        for (const auto &o : s.Objects()) {
            TDrawContext c;
            c.origin = origin;
            c.sectionWidth = m_doc->PageWidth();
            // Pictures and texts are looked up here because DrawObject receives its content
            // through the context; an object of another kind is drawn with neither.
            if (o->Kode == 3)
                c.picture = picture(o->Var1().trimmed());
            else if (dynamic_cast<const TTextObj *>(o.get()))
                c.text = textOf(*o, values);
            DrawObject(m_painter, *o, c);
        }
    }

    QString value(const QString &name, const Values &values) const
    {
        // Page numbers are known only while drawing, so they come from the writer and not from the
        // collected values.
        if (name == QLatin1String("PAGNR") || name == QLatin1String("BLZNR"))
            return QString::number(m_pageOfLetter);
        // A band's own value goes before the letter's. In a receivable band MUNT is therefore the
        // document's currency, while NAAM still comes from the letter. A name found in neither
        // gives an empty text.
        const auto it = values.find(name);
        return it != values.end() ? *it : m_data->letter.value(name);
    }

    // The text of a text kind: a fixed text in the customer's language with its variables
    // replaced, a document text, or the value of a variable.
    QString textOf(const TSimpleDrawObject &o, const Values &values)
    {
        if (o.Kode == 12)
            return QString();
        // The cast relies on every object of kind 1 being a TVertaaldObject. Translations are
        // numbered from 0, so language 3 reads Vertaling(2), and a blank translation falls back to
        // the first language.
        if (o.Kode == 1) {
            const auto &t = static_cast<const TVertaaldObject &>(o);
            const int language = m_data->language;
            const QString translated = language >= 1 ? t.Vertaling(language - 1) : QString();
            return replaced(translated.trimmed().isEmpty() ? o.Var1() : translated, values);
        }
        // Var1 is then the title of a stored document text. Its placeholders are filled from the
        // letter's values, even inside a receivable band.
        if (o.Var9.trimmed() == QLatin1String("T"))
            return reminderDocumentText(m_db, m_dossierId, o.Var1().trimmed(), m_data->language, m_data->letter);
        // The values are stored under capital names and the lookup is case-sensitive, so the
        // object's name is raised first.
        return value(o.Var1().trimmed().toUpper(), values);
    }

    // "#NAME" of a known variable replaced by its value; other text as it stands.
    QString replaced(const QString &text, const Values &values) const
    {
        QString out;
        for (int i = 0; i < text.size(); ++i) {
            if (text[i] == u'#') {
                // The longest name that follows the sign wins, in capitals or not. Inserted values
                // are not scanned again, and a sign without a known name after it stays in the
                // text.
                const QStringView rest = QStringView(text).mid(i + 1);
                const auto it = std::find_if(knownNames().begin(), knownNames().end(),
                                             [&rest](const QString &n) { return rest.startsWith(n, Qt::CaseInsensitive); });
                if (it != knownNames().end()) {
                    out += value(*it, values);
                    // Skips the name, and the loop's own step skips the sign. Example: in
                    // "#NAAM1," the index goes from 0 to 5 and then to 6, the comma.
                    i += int(it->size());
                    continue;
                }
            }
            out += text[i];
        }
        return out;
    }

    QImage picture(const QString &name)
    {
        if (name.isEmpty())
            return QImage();
        if (auto it = m_pictures.find(name); it != m_pictures.end())
            return *it;
        QSqlQuery q = run(m_db, QStringLiteral("SELECT content FROM dosbmpcontent WHERE dossierid = ? AND naam = ?"),
                          {m_dossierId, name});
        // A missing or unreadable picture gives a null image, which is kept as well, so each name
        // is queried once per writer. The name alone is enough as a key because a writer serves
        // one dossier.
        const QImage image = q.next() ? QImage::fromData(q.value(0).toByteArray()) : QImage();
        m_pictures.insert(name, image);
        return image;
    }

    QSqlDatabase m_db;
    int m_dossierId;
    // The order of these members matters, as they are destroyed in reverse: the painter before the
    // writer, the writer before the buffer, the buffer before its bytes. This also covers a batch
    // abandoned before finish.
    QByteArray m_pdf;
    QBuffer m_buffer;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    const TRappelDoc *m_doc = nullptr;
    const LetterData *m_data = nullptr;
    int m_pageOfLetter = 0;
    int m_y = 0;
    int m_bodyStartOfPage = 0;
    QHash<QString, QImage> m_pictures;
};

} // namespace

QHash<QString, QString> reminderLetterValues(QSqlDatabase db, int dossierId, const QString &klnr, int rapnr)
{
    // Reads the receivables too, since the totals among the letter's values are summed from them.
    // An unknown reminder gives an empty table.
    const auto d = letterData(db, dossierId, klnr.trimmed(), rapnr);
    return d ? d->letter : Values();
}

QString reminderDocumentText(QSqlDatabase db, int dossierId, const QString &title, int language,
                             const QHash<QString, QString> &values)
{
    // Language 1 reads tekst2 and language 9 reads tekst10; any other number reads tekst. A column
    // name cannot be bound as a value, so it is built here from a number in a fixed range.
    const QString column = language >= 1 && language <= 9 ? QStringLiteral("tekst%1").arg(language + 1) : QStringLiteral("tekst");
    QSqlQuery q = run(db,
                      QStringLiteral("SELECT CASE WHEN TRIM(COALESCE(%1, '')) <> '' THEN %1 ELSE tekst END FROM ksbteksten "
                                     "WHERE dossierid = ? AND titel = ?")
                          .arg(column),
                      {dossierId, title.trimmed()});
    return q.next() ? fillPlaceholders(q.value(0).toString(), values) : QString();
}

QByteArray reminderLettersPdf(QSqlDatabase db, int dossierId, const QList<std::pair<QString, int>> &reminders,
                              QString *error)
{
    LetterWriter writer(db, dossierId);
    int written = 0;
    for (const auto &[klnr, rapnr] : reminders) {
        const auto data = letterData(db, dossierId, klnr.trimmed(), rapnr);
        // A reminder that no longer exists is passed over, and the others are still printed.
        if (!data)
            continue;
        const auto doc = templateFor(db, dossierId, data->level, error);
        // A missing template drops the whole batch, including letters already drawn; the reason is
        // in the error text.
        if (!doc)
            return QByteArray();
        writer.letter(*doc, *data);
        ++written;
    }
    if (written == 0) {
        // A reason the caller already holds in the error text is kept.
        if (error && error->isEmpty())
            *error = QStringLiteral("Er is geen rappel om op te maken.");
        return QByteArray();
    }
    return writer.finish();
}

QByteArray reminderLetterPdf(QSqlDatabase db, int dossierId, const QString &klnr, int rapnr, QString *error)
{
    return reminderLettersPdf(db, dossierId, {{klnr, rapnr}}, error);
}

QByteArray testReminderPdf(QSqlDatabase db, int dossierId, int level, QString *error)
{
    // Prefers a reminder of the level asked for, with levels above 3 counted as 3 as in
    // templateFor, and among those the highest rappelnr. If that level has none, a reminder of
    // another level supplies the data.
    QSqlQuery q = run(db, QStringLiteral("SELECT klnr, rapnr FROM ksbrappels WHERE dossierid = ? ORDER BY "
                                         "MIN(niveau, 3) = ? DESC, rappelnr DESC LIMIT 1"),
                      {dossierId, std::clamp(level, 0, 3)});
    std::optional<LetterData> data;
    if (q.next())
        data = letterData(db, dossierId, q.value(0).toString(), q.value(1).toInt());
    q.finish();
    if (!data)
        data = exampleLetter(db, dossierId);
    // The template follows the level asked for, not the level of the reminder whose data is shown.
    const auto doc = templateFor(db, dossierId, level, error);
    if (!doc)
        return QByteArray();
    LetterWriter writer(db, dossierId);
    writer.letter(*doc, *data);
    return writer.finish();
}

} // namespace ksb::standin
