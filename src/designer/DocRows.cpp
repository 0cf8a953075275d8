/*
 * Converts a layout document to table rows and back. Saving walks the sections and writes a
 * section row followed by its object rows; loading goes through the table twice, first to check
 * the numbers and then to build. During the second pass the row's section is made the active one,
 * and the row either sets that section's measures, refreshes an object already there or adds a new
 * one. Both directions depend on the same column names, so a new column belongs in the table
 * definition, the writer and the reader.
 */
#include "DocRows.h"

#include "DocFile.h"
#include "DocModel.h"
#include "MemTable.h"
#include "MiscFunctions.h"

using ksb::memtable::FieldType;
using ksb::memtable::TFDMemTable;

namespace {

// Indexed by language number minus 2, so language 2 is TAAL2 at index 0 and language 10 is TAAL10
// at index 8.
const char *const kTaal[] = {"TAAL2", "TAAL3", "TAAL4", "TAAL5", "TAAL6", "TAAL7", "TAAL8", "TAAL9", "TAAL10"};

// Of this row LoadDocumentRows reads back only SECTIE, KODE, VAR3 (line height) and LIJN (number
// of lines); the other columns get neutral values.
void putSectionRow(const TSectie &s, TFDMemTable &t)
{
    t.Append();
    t.FieldByName("SECTIE").SetAsString(s.Sectie);
    t.FieldByName("LYNNR").SetAsInteger(-1);
    t.FieldByName("KODE").SetAsInteger(11);
    t.FieldByName("XPOS").SetAsFloat(0);
    t.FieldByName("YPOS").SetAsFloat(0);
    t.FieldByName("VAR1").SetAsString(QStringLiteral("0"));
    t.FieldByName("VAR2").SetAsString(QStringLiteral("0"));
    t.FieldByName("VAR3").SetAsFloat(s.LijnHoogteInCM());
    for (const char *f : {"VAR4", "VAR5", "VAR6", "VAR7", "VAR8"})
        t.FieldByName(f).SetAsFloat(0);
    t.FieldByName("VAR9").SetAsString(QStringLiteral("0"));
    t.FieldByName("FNTNAME").SetAsString(QString());
    for (const char *f : {"FNTSIZE", "FNTSTYLE", "FNTFCOLOR", "FNTBCOLOR"})
        t.FieldByName(f).SetAsInteger(0);
    t.FieldByName("LIJN").SetAsInteger(s.AantalLijnen());
    t.Post();
}

void putObjectRow(const TSimpleDrawObject &o, int lynnr, TFDMemTable &t)
{
    t.Append();
    t.FieldByName("SECTIE").SetAsString(o.Sectie);
    t.FieldByName("LYNNR").SetAsInteger(lynnr);
    t.FieldByName("KODE").SetAsInteger(o.Kode);
    t.FieldByName("XPOS").SetAsFloat(o.Xpos);
    t.FieldByName("YPOS").SetAsFloat(o.Ypos);
    auto *vt = dynamic_cast<const TVertaaldObject *>(&o);
    t.FieldByName("VAR1").SetAsString(o.Var1());
    t.FieldByName("VAR2").SetAsString(o.Var2());
    t.FieldByName("VAR3").SetAsFloat(o.Var3());
    t.FieldByName("VAR4").SetAsFloat(o.Var4());
    t.FieldByName("VAR5").SetAsFloat(o.Var5);
    t.FieldByName("VAR6").SetAsFloat(o.Var6);
    t.FieldByName("VAR7").SetAsFloat(o.Var7);
    t.FieldByName("VAR8").SetAsFloat(o.Var8);
    t.FieldByName("VAR9").SetAsString(o.Var9);
    t.FieldByName("FNTNAME").SetAsString(o.FntName);
    t.FieldByName("FNTSIZE").SetAsInteger(o.FntSize);
    t.FieldByName("FNTSTYLE").SetAsInteger(o.FntStyle);
    t.FieldByName("FNTFCOLOR").SetAsInteger(AlphaColorToBGR(o.FntFColor));
    t.FieldByName("FNTBCOLOR").SetAsInteger(AlphaColorToBGR(o.FntBColor));
    t.FieldByName("LIJN").SetAsInteger(o.Lijn());
    // Other kinds have no translations, so their TAAL columns are left unset.
    if (vt)
        for (int n = 2; n <= 10; ++n)
            t.FieldByName(kTaal[n - 2]).SetAsString(vt->VertalingN(n));
    t.Post();
}

QString text(const TFDMemTable &t, const char *name)
{
    return t.FieldByName(name).AsString().trimmed();
}

// Why the current row cannot be loaded; empty when its numbers are within the bounds.
QString rowProblem(const TFDMemTable &t)
{
    const struct {
        const char *field;
        double limit;
    } numbers[] = {{"XPOS", 1000}, {"YPOS", 1000}, {"VAR3", 1000}, {"VAR4", 1000}, {"VAR5", 0},
                   {"VAR6", 0},    {"VAR7", 0},    {"VAR8", 1000}};
    // The first problem found is kept and the later checks are skipped, so the message names one
    // column.
    QString problem;
    for (const auto &n : numbers)
        if (problem.isEmpty())
            problem = LayoutNumberProblem(QLatin1String(n.field), t.FieldByName(n.field).AsFloat(), n.limit);
    const int lines = t.FieldByName("LIJN").AsInteger();
    if (problem.isEmpty() && (lines < 0 || lines > kMaxLayoutLines))
        problem = QStringLiteral("Ongeldige waarde voor LIJN: %1").arg(lines);
    if (problem.isEmpty())
        return QString();
    return QStringLiteral("Sectie %1, lijn %2: %3").arg(text(t, "SECTIE")).arg(t.FieldByName("LYNNR").AsInteger()).arg(problem);
}

} // namespace

std::unique_ptr<TFDMemTable> NewTemplateRowTable()
{
    auto t = std::make_unique<TFDMemTable>();
    t->AddField("SECTIE", FieldType::String, 2);
    t->AddField("LYNNR", FieldType::Integer);
    t->AddField("KODE", FieldType::Integer);
    t->AddField("XPOS", FieldType::Float);
    t->AddField("YPOS", FieldType::Float);
    t->AddField("VAR1", FieldType::String, 80);
    t->AddField("VAR2", FieldType::String, 30);
    for (const char *f : {"VAR3", "VAR4", "VAR5", "VAR6", "VAR7", "VAR8"})
        t->AddField(f, FieldType::Float);
    t->AddField("VAR9", FieldType::String, 20);
    t->AddField("FNTNAME", FieldType::String, 30);
    for (const char *f : {"FNTSIZE", "FNTSTYLE", "FNTFCOLOR", "FNTBCOLOR", "LIJN"})
        t->AddField(f, FieldType::Integer);
    for (const char *f : kTaal)
        t->AddField(f, FieldType::String, 80);
    t->Open();
    return t;
}

void SaveDocumentRows(const TDocument &doc, TFDMemTable &rows)
{
    for (const auto &s : doc.AllSections) {
        putSectionRow(*s, rows);
        // Numbering restarts in each section: sections with two objects and one object give LYNNR
        // -1, 1, 2, -1, 1.
        int n = 0;
        for (const auto &o : s->Objects())
            putObjectRow(*o, ++n, rows);
    }
}

// The object must already carry its Kode, because the size is stored differently for an image
// before Kode itself is read. The mixed-case names here rely on a field lookup that ignores case,
// since the table declares them in capitals.
void LoadObjectRow(TSimpleDrawObject &o, const TFDMemTable &t)
{
    o.Sectie = text(t, "Sectie");
    o.LynNr = t.FieldByName("Lynnr").AsInteger();
    o.SetLijn(t.FieldByName("lijn").AsInteger());
    o.Ypos = t.FieldByName("YPos").AsFloat();
    o.Xpos = t.FieldByName("XPos").AsFloat();
    o.StoreVar1(text(t, "var1"));
    o.SetVar2(text(t, "var2"));
    if (o.Kode == 3) {
        // An image takes both measures in one call, var3 first and var4 second.
        o.StoreSize(t.FieldByName("var3").AsFloat(), t.FieldByName("var4").AsFloat());
    } else {
        o.SetVar3(t.FieldByName("var3").AsFloat());
        o.SetVar4(t.FieldByName("var4").AsFloat());
    }
    o.Var5 = t.FieldByName("var5").AsFloat();
    o.Var6 = t.FieldByName("var6").AsFloat();
    o.Var7 = t.FieldByName("var7").AsFloat();
    o.Var8 = t.FieldByName("var8").AsFloat();
    o.Var9 = text(t, "var9");
    o.Kode = t.FieldByName("KODE").AsInteger();
    o.FntName = text(t, "FntName");
    o.FntFColor = BGRToAlphaColor(t.FieldByName("fntFcolor").AsInteger());
    o.FntBColor = BGRToAlphaColor(t.FieldByName("fntBcolor").AsInteger());
    o.FntSize = t.FieldByName("fntsize").AsInteger();
    o.FntStyle = t.FieldByName("fntstyle").AsInteger();
    // Runs after the plain fields are filled, so that the object updates from the new values and
    // not from a mix of old and new.
    o.Update(true);
    if (auto *vt = dynamic_cast<TVertaaldObject *>(&o))
        for (int n = 2; n <= 10; ++n)
            vt->SetVertalingN(n, text(t, kTaal[n - 2]));
}

QString LoadDocumentRows(TDocument &doc, TFDMemTable &t)
{
    if (!t.Active())
        return QString();
    // This pass only reads. It has to finish before the document is touched, or a bad row halfway
    // would leave a half-built layout.
    for (t.First(); !t.Eof(); t.Next())
        if (const QString problem = rowProblem(t); !problem.isEmpty())
            return QStringLiteral("De layout kan niet gelezen worden. %1").arg(problem);
    // The loop below narrows the document to one section at a time. The destructor shows them all
    // again on each way out, also when an exception passes through.
    struct Restore {
        TDocument &doc;
        ~Restore() { doc.ShowAllSections(); }
    } restore{doc};
    t.First();
    // These columns are optional and are not part of NewTemplateRowTable, so rows saved through
    // that table leave the document's page settings as they are.
    if (!t.Eof()) {
        if (auto *f = t.FindField("PL"))
            doc.SetLayout(f->AsString().trimmed());
        if (auto *f = t.FindField("BodyStart"))
            doc.SetBodyStart(f->AsFloat());
        if (auto *f = t.FindField("BottomMArge"))
            doc.SetBottomMarge(f->AsFloat());
        if (auto *f = t.FindField("PaperSize"))
            doc.SetPaperSize(f->AsString().trimmed());
    }
    for (; !t.Eof(); t.Next()) {
        const QString code = text(t, "Sectie");
        doc.FindOrAdd(code);
        doc.SetSection(code);
        TSectie *s = doc.ActieveSectie();
        const int kode = t.FieldByName("KODE").AsInteger();
        if (kode == 11) {
            if (s) {
                s->SetLijnHoogteInCM(t.FieldByName("var3").AsFloat());
                s->SetAantalLijnen(t.FieldByName("Lijn").AsInteger());
            }
            continue;
        }
        if (kode == 4)
            ++doc.AantalKaders;
        if (kode == 6)
            ++doc.AantalLijnen;
        if (!s)
            continue;
        // A row of kind 12 overwrites the object with the same line number when the section
        // already has one; otherwise it is added like the other kinds.
        if (kode == 12) {
            if (TSimpleDrawObject *existing = s->GetItem(t.FieldByName("lynnr").AsInteger())) {
                LoadObjectRow(*existing, t);
                continue;
            }
        }
        auto o = TSimpleDrawObject::Make(kode, s);
        // A Kode for which no object can be made is passed over and the remaining rows still load.
        if (!o)
            continue;
        LoadObjectRow(*o, t);
        // The section takes ownership. The second update runs with the object in its section.
        s->AddControl(std::move(o))->Update(true);
    }
    // Building the document is not an edit by the user, so the flag is cleared once the rows are
    // in.
    doc.Modified = false;
    return QString();
}
