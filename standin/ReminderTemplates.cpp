/*
 * Stores and serves a dossier's reminder letter templates, one per level and model, as a header in
 * rg_doc and its drawing rows in rg_rows. A save call is checked first and then replaces header
 * and rows in one transaction; an open call joins both tables back into one row table. The column
 * list kColumns drives checking, storing and reading alike. For the demo, two letters are built as
 * document objects, turned into the same kind of rows and stored by the same routine.
 * installReminderTemplates has to run before any of this, since it creates the tables and
 * registers the calls.
 */
#include "ReminderTemplates.h"

#include "Answers.h"
#include "JobInterface.h"
#include "ReminderLetters.h"
#include "ReportWriter.h"
#include "StandinServer.h"

#include "BASE500Objects.h"
#include "DocModel.h"
#include "DocRows.h"
#include "KSB500Objects.h"
#include "MemTable.h"
#include "TFDJSONDataSets.h"
#include "TableJson.h"

#include <QSqlDatabase>
#include <QSqlQuery>

using ksb::memtable::FieldType;
using ksb::memtable::TFDMemTable;
using ksb::memtable::TField;

namespace ksb::standin {

namespace {

// Safe to run at each start, as existing tables are left alone. A row is identified by section and
// line number within its template, while ord keeps the order in which the rows arrived; reading
// sorts by ord, not by the key.
const char *const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS rg_doc (dossierid INTEGER NOT NULL, soort INTEGER NOT NULL, model INTEGER NOT NULL, "
    "oms TEXT, ls TEXT, bodystart REAL, bottommarge REAL, papersize TEXT, factuuroms TEXT, creditnotaoms TEXT, "
    "PRIMARY KEY (dossierid, soort, model))",
    "CREATE TABLE IF NOT EXISTS rg_rows (dossierid INTEGER NOT NULL, soort INTEGER NOT NULL, model INTEGER NOT NULL, "
    "ord INTEGER NOT NULL, sectie TEXT NOT NULL, lynnr INTEGER NOT NULL, kode INTEGER, xpos REAL, ypos REAL, "
    "var1 TEXT, var2 TEXT, var3 REAL, var4 REAL, var5 REAL, var6 REAL, var7 REAL, var8 REAL, var9 TEXT, "
    "fntname TEXT, fntsize INTEGER, fntstyle INTEGER, fntfcolor INTEGER, fntbcolor INTEGER, lijn INTEGER, "
    "taal2 TEXT, taal3 TEXT, taal4 TEXT, taal5 TEXT, taal6 TEXT, taal7 TEXT, taal8 TEXT, taal9 TEXT, taal10 TEXT, "
    "PRIMARY KEY (dossierid, soort, model, sectie, lynnr))",
};

// The row columns in their stored order, with their types and the width of the texts.
struct RowColumn {
    const char *name;
    FieldType type;
    int width; // texts only
};
// The names serve twice: as field names of the row table and, in lower case, as columns of
// rg_rows. A column added here therefore needs its counterpart in kSchema, or both storing and
// reading fail. The widths apply to the text as trimmed.
const RowColumn kColumns[] = {
    {"SECTIE", FieldType::String, 2},   {"LYNNR", FieldType::Integer, 0},  {"KODE", FieldType::Integer, 0},
    {"XPOS", FieldType::Float, 0},      {"YPOS", FieldType::Float, 0},     {"VAR1", FieldType::String, 80},
    {"VAR2", FieldType::String, 30},    {"VAR3", FieldType::Float, 0},     {"VAR4", FieldType::Float, 0},
    {"VAR5", FieldType::Float, 0},      {"VAR6", FieldType::Float, 0},     {"VAR7", FieldType::Float, 0},
    {"VAR8", FieldType::Float, 0},      {"VAR9", FieldType::String, 20},   {"FNTNAME", FieldType::String, 30},
    {"FNTSIZE", FieldType::Integer, 0}, {"FNTSTYLE", FieldType::Integer, 0}, {"FNTFCOLOR", FieldType::Integer, 0},
    {"FNTBCOLOR", FieldType::Integer, 0}, {"LIJN", FieldType::Integer, 0},  {"TAAL2", FieldType::String, 80},
    {"TAAL3", FieldType::String, 80},   {"TAAL4", FieldType::String, 80},  {"TAAL5", FieldType::String, 80},
    {"TAAL6", FieldType::String, 80},   {"TAAL7", FieldType::String, 80},  {"TAAL8", FieldType::String, 80},
    {"TAAL9", FieldType::String, 80},   {"TAAL10", FieldType::String, 80},
};

// One row of rg_doc without its dossier. soort is the reminder level, 0 to 3; the demo letters
// leave model at 0.
struct TemplateHeader {
    int soort = 0, model = 0;
    QString oms, ls, papersize, factuurOms, creditnotaOms;
    double bodyStart = 0, bottomMarge = 0;
};

// The first text of the rows longer than its column, as the reason to refuse them.
QString overlongText(TFDMemTable &rows)
{
    // An empty result means the rows are accepted. Lengths are taken after trimming because
    // storeTemplate trims too: 30 characters and a trailing space pass for VAR2, 31 characters do
    // not. The loop moves the table's cursor to the end, so a later reader has to start with First
    // again.
    for (rows.First(); !rows.Eof(); rows.Next()) {
        for (const RowColumn &col : kColumns) {
            if (col.type != FieldType::String)
                continue;
            const TField *f = rows.FindField(QLatin1String(col.name));
            if (f && f->AsString().trimmed().size() > col.width)
                return QStringLiteral("De tekst in %1 van sectie %2, lijn %3 is langer dan %4 tekens.")
                    .arg(QLatin1String(col.name), rows.FieldByName("SECTIE").AsString().trimmed())
                    .arg(rows.FieldByName("LYNNR").AsInteger())
                    .arg(col.width);
        }
    }
    return QString();
}

// Replaces the template of a level and model of the dossier by the header and the rows.
void storeTemplate(QSqlDatabase db, int dossier, const TemplateHeader &h, TFDMemTable &rows)
{
    // Old rows go first, because the new set may be smaller and INSERT OR REPLACE would leave the
    // dropped lines behind. The caller has to hold a transaction, otherwise a failure halfway
    // leaves a template with part of its rows.
    runBound(db, QStringLiteral("DELETE FROM rg_rows WHERE dossierid = ? AND soort = ? AND model = ?"),
             {dossier, h.soort, h.model}, "replacing a reminder template");
    insertRow(db, "INSERT OR REPLACE", QStringLiteral("rg_doc"),
              {{"dossierid", dossier}, {"soort", h.soort}, {"model", h.model}, {"oms", notNull(h.oms)},
               {"ls", notNull(h.ls)}, {"bodystart", h.bodyStart}, {"bottommarge", h.bottomMarge},
               {"papersize", notNull(h.papersize)}, {"factuuroms", notNull(h.factuurOms)},
               {"creditnotaoms", notNull(h.creditnotaOms)}},
              "storing a reminder template");
    int ord = 0;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        // ord counts from 1 in the order of the table. When two rows share section and line
        // number, the later one replaces the earlier, and the number of the earlier one is left as
        // a gap.
        QVariantHash v{{"dossierid", dossier}, {"soort", h.soort}, {"model", h.model}, {"ord", ++ord}};
        for (const RowColumn &col : kColumns) {
            const TField *f = rows.FindField(QLatin1String(col.name));
            const QString key = QString::fromLatin1(col.name).toLower();
            // Columns other than SECTIE and LYNNR may be absent from the received table. Such a
            // column, like a null value, still gets its key here, with 0 for numbers, so each
            // insert names the full set of columns.
            if (!f || f->IsNull())
                v.insert(key, col.type == FieldType::String ? QVariant(QString()) : QVariant(0));
            else if (col.type == FieldType::String)
                v.insert(key, f->AsString().trimmed());
            else if (col.type == FieldType::Integer)
                v.insert(key, f->AsInteger());
            else
                v.insert(key, f->AsFloat());
        }
        insertRow(db, "INSERT OR REPLACE", QStringLiteral("rg_rows"), v, "storing a reminder template row");
    }
}

// B_RG_SaveDoc(pSoort, pModel, pOms, pLS, pBodyStart, pBottomMarge, pPapersize, pFactuurOms,
// pCredietnotaOms, pData).
void saveTemplate(Call &c)
{
    // The checks run from cheap to costly and all come before the write, so a refused call leaves
    // the stored template as it was.
    if (!needsLevel(c, LevelUser))
        return;
    TemplateHeader h;
    h.soort = c.inInt(0);
    h.model = c.inInt(1);
    h.oms = c.inString(2);
    h.ls = c.inString(3);
    h.bodyStart = c.inDouble(4);
    h.bottomMarge = c.inDouble(5);
    h.papersize = c.inString(6);
    h.factuurOms = c.inString(7);
    h.creditnotaOms = c.inString(8);
    // Level 3 is the highest because it serves the fourth and all later reminders. A level outside
    // 0 to 3 would store a template that no reminder level leads to.
    if (h.soort < 0 || h.soort > 3 || h.model < 0)
        return answerResult(c, failure(QStringLiteral("Onbekend rappelniveau %1.").arg(h.soort)));
    if (c.inIsNull(9))
        return answerResult(c, failure(QStringLiteral("Geen lijnen ontvangen.")));
    // Parsed outside the transaction, so that unreadable input is answered as a failure without
    // the database being touched.
    std::unique_ptr<TFDMemTable> rows;
    try {
        rows = ksb::memtable::tableFromJson(c.inRaw(9));
    } catch (const std::exception &e) {
        return answerResult(c, failure(QStringLiteral("De lijnen zijn onleesbaar."), QString::fromUtf8(e.what())));
    }
    // These two form the key of a row, and overlongText reads them by name for its message, so
    // they have to be present before it runs.
    if (!rows->FindField(QStringLiteral("SECTIE")) || !rows->FindField(QStringLiteral("LYNNR")))
        return answerResult(c, failure(QStringLiteral("De lijnen zijn onleesbaar."), QStringLiteral("SECTIE or LYNNR missing")));
    if (const QString refused = overlongText(*rows); !refused.isEmpty())
        return answerResult(c, failure(refused));
    // One transaction covers the delete, the header and the rows: either the whole new template is
    // stored or the old one remains.
    c.server.storage().writeTransaction(
        [&](QSqlDatabase db) { storeTemplate(db, c.session->dossierId, h, *rows); });
    answerResult(c, okResult());
}

// B_RG_OpenDoc(pSoort, pModel, out pResult).
void openTemplate(Call &c)
{
    if (refuseReadWithoutDossier(c))
        return;
    // Reads exactly the level and model asked for. The step down to a lower level's template
    // belongs to rendering a letter, not to this call, so a pair that was not stored gives no
    // rows.
    answerDataSet(c, QStringLiteral("RG"), templateRows(c.server.storage().db(), c.session->dossierId, c.inInt(0), c.inInt(1)));
}

// D_GetFontList(out pStringStream, out pSize).
void fontList(Call &c)
{
    // A fixed list, one name per line ending in CRLF, the last one included. It does not look at
    // the fonts installed on the server. pSize is the length in bytes and follows from the list,
    // so adding a name needs no other change.
    const QByteArray fonts = "Arial\r\nCourier New\r\nTahoma\r\nTimes New Roman\r\nVerdana\r\n@Arial Unicode MS\r\n";
    c.setBytes(c.ordinalOf("pStringStream"), fonts);
    c.setInt(c.ordinalOf("pSize"), fonts.size());
    answerResult(c, okResult());
}

// The test reminder of a level: its letter rendered from the stored template.
QByteArray testReminder(QSqlDatabase db, int dossier, const QString &, const TRPars &pars)
{
    // Parameters of another type fall back to level 0 instead of failing.
    const auto *test = dynamic_cast<const TRappelTestPars *>(&pars);
    QString error;
    const QByteArray pdf = testReminderPdf(db, dossier, test ? test->Soort : 0, &error);
    // An empty PDF is how testReminderPdf reports that it could not make a letter; throwing passes
    // its reason on instead of an empty report.
    if (pdf.isEmpty())
        throw ReportFailure(error);
    return pdf;
}

// Adds a drawing object of the given kind to a section, which is created when the document does
// not have it yet. Ownership moves into the section; the returned pointer is there to set further
// properties and must not be deleted.
TSimpleDrawObject *place(TDocument &doc, const QString &code, int kode, double x, double y)
{
    TSectie *s = doc.FindOrAdd(code);
    auto o = TSimpleDrawObject::Make(kode, s);
    o->Xpos = x;
    o->Ypos = y;
    return s->AddControl(std::move(o));
}

TVertaaldObject *fixedText(TDocument &doc, const QString &code, double x, double y, const QString &text)
{
    // The static cast holds because kind 1 is the translatable fixed text. With another kind it
    // would be undefined behaviour, so the 1 and the cast belong together.
    auto *t = static_cast<TVertaaldObject *>(place(doc, code, 1, x, y));
    t->SetVar1(text);
    return t;
}

// A demo letter of a level: the sender and a logo, the customer's address in a frame, the
// date, a subject and an opening, the list of open documents with a rule under its header,
// the totals with costs, the payment details, a document text, a signature and the page
// number.
void seedDemoLetter(QSqlDatabase db, int level, const QString &title, const QString &subject, const QString &opening)
{
    // Positions in the page sections are places on the page, such as 27.8 for the page number,
    // while those in the bands BH, BO, BT and BF start near 0 because a band is placed where the
    // body has arrived.
    TRappelDoc doc;
    doc.SetBodyStart(11); // the list of documents starts under the letter's opening
    doc.SetBottomMarge(6);
    auto *logo = place(doc, QStringLiteral("DE"), 3, 1.5, 1);
    logo->StoreVar1(QStringLiteral("Logo.png"));
    logo->StoreSize(1.6, 4);
    const char *const sender[] = {"Demo BV", "Kerkstraat 12", "9000 Gent", "BTW BE 0123.456.789"};
    for (int i = 0; i < 4; ++i) {
        // The four lines stand 0.45 apart, at 3, 3.45, 3.9 and 4.35. The first, the sender's name,
        // gets a font style of its own.
        auto *t = fixedText(doc, QStringLiteral("HE"), 1.5, 3 + i * 0.45, QLatin1String(sender[i]));
        t->FntStyle = i == 0 ? 1 : 0;
    }
    auto *frame = place(doc, QStringLiteral("HE"), 4, 10.5, 3);
    frame->SetVar3(3.2);
    frame->SetVar4(8.5);
    frame->FntFColor = 0xFF1F4E79u;
    // Fits inside the frame drawn before it: across, 11 + 7.5 ends at 18.5 and the frame at 10.5 +
    // 8.5 = 19; down, 3.3 + 2.6 ends at 5.9 and the frame at 3 + 3.2 = 6.2. Change the two
    // together.
    auto *address = place(doc, QStringLiteral("HE"), 10, 11, 3.3);
    address->StoreVar1(QStringLiteral("FULLKLADRES"));
    address->SetVar3(2.6);
    address->SetVar4(7.5);
    address->Var5 = 0;
    address->Var6 = 5;
    // The names after # are variables, filled in when the letter is rendered; the template keeps
    // the text as written here.
    fixedText(doc, QStringLiteral("HE"), 1.5, 7, QStringLiteral("Gent, #VANDAAG"));
    fixedText(doc, QStringLiteral("HE"), 11, 7, QStringLiteral("Klantnummer : #KLNR"));
    auto *vat = place(doc, QStringLiteral("HE"), 5, 11, 6.3);
    vat->StoreVar1(QStringLiteral("BTWNR"));
    vat->SetVar4(7.5);
    vat->Var6 = 5;
    auto *subjectText = fixedText(doc, QStringLiteral("HE"), 1.5, 8, subject);
    // The subject is the one text of the demo with a translation, for language 2. It is the same
    // for both levels, unlike the subject passed in.
    subjectText->SetVertalingN(2, QStringLiteral("Concerne : rappel de factures impayées"));
    subjectText->FntSize = 12;
    subjectText->FntStyle = 1;
    subjectText->FntFColor = 0xFF1F4E79u;
    fixedText(doc, QStringLiteral("HE"), 1.5, 9.2, QStringLiteral("Geachte #NAAM,"));
    fixedText(doc, QStringLiteral("HE"), 1.5, 10, opening);
    // The x positions return in the fields of BO below. The two lists have to change together, or
    // the headings no longer stand above their columns.
    const struct {
        double x;
        const char *text;
        const char *align;
    } heads[] = {{1.5, "Document", ""}, {5, "Datum", ""}, {8.5, "Vervaldag", ""}, {13, "Dagen", "R"}, {17, "Saldo", "R"}};
    // The heading band is a little higher than a line of text, so that its rule runs
    // under the headings' descenders.
    doc.FindOrAdd(QStringLiteral("BH"))->SetLijnHoogteInCM(0.6);
    for (const auto &h : heads) {
        auto *t = fixedText(doc, QStringLiteral("BH"), h.x, 0, QLatin1String(h.text));
        t->SetVar2(QLatin1String(h.align));
        t->FntStyle = 1;
    }
    // At 0.5 the rule still lies within the band's height of 0.6, so the first document line
    // starts below it.
    auto *rule = place(doc, QStringLiteral("BH"), 6, 1.5, 0.5);
    rule->SetVar4(17);
    const struct {
        int kode;
        double x;
        const char *var, *align;
    } fields[] = {{2, 1.5, "DOC", ""}, {7, 5, "FDATUM", ""}, {7, 8.5, "VDATUM", ""}, {7, 13, "VVD", "R"}, {8, 17, "SALDO", "N"}};
    // BO is laid out once here and repeated for each receivable when the letter is rendered, which
    // is why its fields have no vertical offset of their own.
    for (const auto &f : fields) {
        auto *t = place(doc, QStringLiteral("BO"), f.kode, f.x, 0);
        t->StoreVar1(QLatin1String(f.var));
        t->SetVar2(QLatin1String(f.align));
    }
    // The amounts stand at 17, the same position and alignment as SALDO in the list, so the totals
    // line up under the balances.
    const struct {
        double y;
        const char *label, *var;
    } totals[] = {{0.1, "Openstaand saldo :", "TOTSALDO"}, {0.6, "Intresten en kosten :", "TOTKOSTEN"}};
    for (const auto &t : totals) {
        fixedText(doc, QStringLiteral("BT"), 10, t.y, QLatin1String(t.label));
        auto *v = place(doc, QStringLiteral("BT"), 8, 17, t.y);
        v->StoreVar1(QLatin1String(t.var));
        v->SetVar2(QStringLiteral("N"));
    }
    // BF follows BT in the body, so the amount to pay comes below the two totals that lead up to
    // it.
    auto *totalLabel = fixedText(doc, QStringLiteral("BF"), 10, 0.1, QStringLiteral("Te betalen :"));
    totalLabel->FntStyle = 1;
    auto *total = place(doc, QStringLiteral("BF"), 8, 17, 0.1);
    total->StoreVar1(QStringLiteral("GROOTTOTAAL"));
    total->SetVar2(QStringLiteral("N"));
    total->FntStyle = 1;
    fixedText(doc, QStringLiteral("PF"), 1.5, 22.6, QStringLiteral("Gelieve #GROOTTOTAAL #MUNT te storten op rekening BE68 5390 0754 7034"));
    fixedText(doc, QStringLiteral("PF"), 1.5, 23.05, QStringLiteral("met vermelding van uw klantnummer #KLNR."));
    auto *closing = place(doc, QStringLiteral("PF"), 10, 1.5, 23.7);
    closing->StoreVar1(QStringLiteral("Betaling"));
    // Makes the value of Var1 the title of a document text instead of a variable name.
    closing->Var9 = QStringLiteral("T"); // the document text "Betaling"
    closing->SetVar3(1);
    closing->SetVar4(12);
    closing->Var6 = 5;
    auto *signature = place(doc, QStringLiteral("FO"), 3, 1.5, 25.2);
    signature->StoreVar1(QStringLiteral("Handtekening.png"));
    signature->StoreSize(1.2, 4);
    auto *box = place(doc, QStringLiteral("DE"), 4, 1, 27.6); // under the page number
    box->SetVar3(0.9);
    box->SetVar4(19);
    box->FntBColor = 0xFFDDEBF7u;
    box->Var7 = 0;
    box->Var6 = 5;
    auto *page = place(doc, QStringLiteral("PF"), 2, 19.5, 27.8);
    page->StoreVar1(QStringLiteral("PAGNR"));
    page->SetVar2(QStringLiteral("R"));
    auto rows = NewTemplateRowTable();
    // The header values below are taken from the finished document, so body start and bottom
    // margin are those set at the top. These rows go straight to storeTemplate and do not pass
    // overlongText, so demo texts have to respect the column widths themselves.
    SaveDocumentRows(doc, *rows);
    TemplateHeader h;
    h.soort = level;
    h.oms = title;
    h.ls = doc.Layout();
    h.bodyStart = doc.BodyStart();
    h.bottomMarge = doc.BottomMarge();
    h.papersize = doc.PaperSize();
    // Dossier 1 is the demo dossier, the same one that seedDemo looks at before it seeds.
    storeTemplate(db, 1, h, *rows);
}

// The demo's letters of the first and the second reminder; later ones take the second.
void seedDemo(QSqlDatabase db)
{
    // Any template of dossier 1 stops the seeding, so letters changed by a user survive a restart.
    // It also means that a dossier with one of the two levels does not get the other one added.
    if (runBound(db, QStringLiteral("SELECT 1 FROM rg_doc WHERE dossierid = 1"), {}, "seeding").next())
        return;
    seedDemoLetter(db, 0, QStringLiteral("1ste Rappel"), QStringLiteral("Betreft : herinnering openstaande facturen"),
                   QStringLiteral("Volgende documenten staan volgens onze boeken nog open:"));
    seedDemoLetter(db, 1, QStringLiteral("2de Rappel"), QStringLiteral("Betreft : tweede herinnering openstaande facturen"),
                   QStringLiteral("Ondanks onze eerste herinnering staan volgende documenten nog steeds open:"));
}

} // namespace

std::unique_ptr<TFDMemTable> templateRows(QSqlDatabase db, int dossier, int soort, int model)
{
    QStringList names;
    QList<FieldType> types;
    QString select;
    // Names, types and select list grow in the same loop, so the n-th result column belongs to the
    // n-th name and type. The four header columns added after it must keep the order of the end of
    // the SELECT.
    for (const RowColumn &col : kColumns) {
        names << QLatin1String(col.name);
        types << col.type;
        select += QStringLiteral("r.") + QString::fromLatin1(col.name).toLower() + QStringLiteral(", ");
    }
    names << QStringLiteral("PL") << QStringLiteral("BodyStart") << QStringLiteral("BottomMArge") << QStringLiteral("PaperSize");
    types << FieldType::String << FieldType::Float << FieldType::Float << FieldType::String;
    // The header values are repeated on each row. Because of the inner join a template without
    // rows gives an empty table, and its body start, margin and paper size are then not returned
    // either.
    QSqlQuery q = runBound(db, QStringLiteral("SELECT ") + select
                                   + QStringLiteral("d.ls, d.bodystart, d.bottommarge, d.papersize FROM rg_rows r "
                                                    "JOIN rg_doc d ON d.dossierid = r.dossierid AND d.soort = r.soort "
                                                    "AND d.model = r.model WHERE r.dossierid = ? AND r.soort = ? "
                                                    "AND r.model = ? ORDER BY r.ord"),
                           {dossier, soort, model}, "reading a reminder template");
    return tableFromQuery(q, names, types);
}

void installReminderTemplates(StandinServer &server)
{
    QSqlDatabase db = server.storage().db();
    // The tables have to exist before the demo is seeded and before a handler can be called.
    runSchema(db, kSchema, "creating the reminder templates");
    // Both demo letters are written in one transaction, so a failure cannot leave the first
    // without the second, which the check in seedDemo would then take for a finished seeding.
    if (server.options().demo)
        server.storage().writeTransaction([](QSqlDatabase tx) { seedDemo(tx); });
    // Saving is the one call here that changes data, so it alone is wrapped in the write lock;
    // opening a template and listing fonts only read.
    server.addHandler(QStringLiteral("B_RG_SaveDoc"), underWriteLock(saveTemplate));
    server.addHandler(QStringLiteral("B_RG_OpenDoc"), openTemplate);
    server.addHandler(QStringLiteral("D_GetFontList"), fontList);
    addReportContent(9310, testReminder);
}

} // namespace ksb::standin
