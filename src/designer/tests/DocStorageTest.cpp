/*
 * Checks that a layout document keeps its content while it moves between the in-memory model, its
 * XML lines, the encoded file bytes and the table rows. One fixed sample feeds the larger tests:
 * written out it must equal a reference file, and read back from file or rows it must give the
 * same lines again. Comparing the lines of DocumentToXml stands in for comparing models, so a
 * property it does not write goes unnoticed unless a test reads that field itself. The other tests
 * mostly damage one value and pin down how far loading gets: XML keeps what came before the fault,
 * rows are refused whole.
 */
#include "DocFile.h"
#include "DocModel.h"
#include "DocRows.h"
#include "MemTable.h"
#include "QStringPrinting.h"

#include <QFile>
#include <QRegularExpression>

#include <limits>

#include <gtest/gtest.h>

namespace {

// Repeated calls with the same code put their objects in one section, in call order, because
// FindOrAdd hands back the section that is already there. The section owns the object, so the
// returned pointer is good only while doc lives.
TSimpleDrawObject *add(TDocument &doc, const QString &code, int kode)
{
    TSectie *s = doc.FindOrAdd(code);
    return s->AddControl(TSimpleDrawObject::Make(kode, s));
}

// A template with every kind, a translated text, a rising line and an empty section.
std::unique_ptr<TRappelDoc> sampleDocument()
{
    // Values and order are both fixed by the tests below: the reference file must match to the
    // byte, the title must stay the first object of HE, and SALDO must stay the second of BO. A
    // change here needs the same change in the reference file.
    auto doc = std::make_unique<TRappelDoc>();
    auto *logo = add(*doc, QStringLiteral("DE"), 3);
    logo->StoreVar1(QStringLiteral("logo"));
    logo->Xpos = 1.5;
    logo->Ypos = 1;
    logo->StoreSize(2, 4);
    // static_cast checks nothing at run time, so this relies on Make giving a TVertaaldObject for
    // kind 1. The kind 12 object at the end relies on the same.
    auto *title = static_cast<TVertaaldObject *>(add(*doc, QStringLiteral("HE"), 1));
    title->SetVar1(QStringLiteral("Herinnering"));
    title->SetVertalingN(2, QStringLiteral("Rappel"));
    title->SetVertalingN(3, QStringLiteral("Reminder"));
    title->Xpos = 2;
    title->Ypos = 0.5;
    title->FntSize = 14;
    title->FntStyle = 1;
    title->FntFColor = 0xFF204080u;
    auto *name = add(*doc, QStringLiteral("HE"), 2);
    name->StoreVar1(QStringLiteral("FULLKLADRES"));
    name->Xpos = 11;
    name->Ypos = 3;
    auto *frame = add(*doc, QStringLiteral("HE"), 4);
    frame->Xpos = 10.5;
    frame->Ypos = 2.5;
    frame->SetVar3(3);
    frame->SetVar4(8);
    auto *rising = add(*doc, QStringLiteral("HE"), 6);
    rising->Ypos = 4.5;
    rising->SetVar4(5);
    // The negative value makes the line rise, and it also takes a minus sign through both the file
    // and the rows.
    rising->SetVar3(-0.75);
    rising->Var5 = 2;
    doc->FindOrAdd(QStringLiteral("BH")); // no objects
    auto *box = add(*doc, QStringLiteral("BO"), 10);
    box->StoreVar1(QStringLiteral("COMM"));
    box->Xpos = 1;
    box->SetVar4(6);
    box->Var8 = 0.1;
    box->Var7 = 0;
    box->FntBColor = 0xFFEEEEEEu;
    auto *amount = add(*doc, QStringLiteral("BO"), 7);
    amount->StoreVar1(QStringLiteral("SALDO"));
    amount->SetVar2(QStringLiteral("N"));
    amount->Xpos = 18;
    auto *variable = add(*doc, QStringLiteral("BO"), 5);
    variable->StoreVar1(QStringLiteral("REF"));
    variable->Xpos = 8;
    auto *date = add(*doc, QStringLiteral("BO"), 8);
    date->StoreVar1(QStringLiteral("VDATUM"));
    date->Xpos = 14;
    auto *invoice = static_cast<TVertaaldObject *>(add(*doc, QStringLiteral("AA"), 12));
    invoice->LynNr = 1;
    invoice->SetVar1(QStringLiteral("Factuur"));
    return doc;
}

// An unreadable file gives an empty array rather than a failure here, so the caller has to test
// for empty before comparing. DESIGNER_TEST_DATA must be a string literal, as it is joined to the
// file name at compile time.
QByteArray golden()
{
    QFile f(QStringLiteral(DESIGNER_TEST_DATA "/rappel-layout.xml"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Decodes and reads the bytes, then returns the resulting document as XML lines. The document is
// created only when the reader asks for one, and it lands in the caller's doc so that its objects
// can be inspected afterwards. If the reader never asks, doc stays as it was passed in, and a null
// doc gives an empty list.
QStringList readBack(const QByteArray &bytes, std::unique_ptr<TRappelDoc> &doc)
{
    TDocument *active = nullptr;
    const QString error = ReadLayoutXml(DecodeLayoutFile(bytes), active, [&] {
        doc = std::make_unique<TRappelDoc>();
        return doc.get();
    });
    // EXPECT and not ASSERT: the fatal form returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_EQ(error, QString());
    return doc ? DocumentToXml(*doc) : QStringList();
}

} // namespace

TEST(LayoutFile, TheSampleIsWrittenByteForByteAndReadsBackTheSame)
{
    const QByteArray expected = golden();
    ASSERT_FALSE(expected.isEmpty());
    const QByteArray written = EncodeLayoutFile(DocumentToXml(*sampleDocument()));
    EXPECT_EQ(written, expected);

    std::unique_ptr<TRappelDoc> doc;
    // Starts from the reference bytes instead of from `written`, so reading is tested on its own
    // even when writing has already gone wrong.
    EXPECT_EQ(EncodeLayoutFile(readBack(expected, doc)), expected);
    ASSERT_TRUE(doc);
    // A section without objects has to survive as a section; it must not vanish because there is
    // nothing in it.
    EXPECT_EQ(doc->Findlist(QStringLiteral("BH"))->Objects().size(), 0u);
    auto *title = static_cast<TVertaaldObject *>(doc->Findlist(QStringLiteral("HE"))->Objects()[0].get());
    EXPECT_EQ(title->VertalingN(3), QStringLiteral("Reminder"));
    EXPECT_EQ(title->FntFColor, 0xFF204080u);
}

TEST(LayoutRows, RowsToModelToFileToModelAgree)
{
    auto source = sampleDocument();
    auto rows = NewTemplateRowTable();
    SaveDocumentRows(*source, *rows);

    // The section row of the empty band and the first object row of the body band.
    ASSERT_TRUE(rows->Locate(QStringLiteral("SECTIE;LYNNR"), {QStringLiteral("BH"), -1}));
    // A section is saved as a row of its own under LYNNR -1, while its objects count from 1. BH
    // has no objects, so this row is its only trace in the table.
    EXPECT_EQ(rows->FieldByName("KODE").AsInteger(), 11);
    EXPECT_EQ(rows->FieldByName("VAR3").AsFloat(), 0.5);
    EXPECT_EQ(rows->FieldByName("LIJN").AsInteger(), 1);
    EXPECT_EQ(rows->FieldByName("VAR1").AsString(), QStringLiteral("0"));
    ASSERT_TRUE(rows->Locate(QStringLiteral("SECTIE;LYNNR"), {QStringLiteral("HE"), 1}));
    EXPECT_EQ(rows->FieldByName("TAAL3").AsString(), QStringLiteral("Reminder"));
    ASSERT_TRUE(rows->Locate(QStringLiteral("SECTIE;LYNNR"), {QStringLiteral("HE"), 2}));
    // Row 2 of HE is the kind 2 object, which has no translations. Null and empty text are both
    // accepted for that.
    EXPECT_TRUE(rows->FieldByName("TAAL2").IsNull() || rows->FieldByName("TAAL2").AsString().isEmpty());

    TRappelDoc fromRows;
    LoadDocumentRows(fromRows, *rows);
    // Loading has to leave no section inactive, the empty one included.
    EXPECT_EQ(fromRows.ActiveSections.size(), int(fromRows.AllSections.size()));
    // The file carries the objects' own LynNr, which a reload from rows sets to their place.
    const auto withoutLynNr = [](QStringList lines) {
        // The list is taken by value, so stripping the attribute changes a copy and leaves the
        // caller's lines whole for the exact comparison further on.
        lines.replaceInStrings(QRegularExpression(QStringLiteral(" LynNr=\"\\d+\"")), QString());
        return lines;
    };
    const QStringList lines = DocumentToXml(fromRows);
    EXPECT_EQ(withoutLynNr(lines), withoutLynNr(DocumentToXml(*source)));
    std::unique_ptr<TRappelDoc> fromFile;
    // Here LynNr is not stripped: the file carries the number, so reading it back must reproduce
    // these lines exactly.
    EXPECT_EQ(readBack(EncodeLayoutFile(lines), fromFile), lines);
}

TEST(LayoutRows, ColoursTravelWithoutAlphaAndReadBackOpaque)
{
    TRappelDoc doc;
    auto *t = add(doc, QStringLiteral("DE"), 2);
    t->FntFColor = 0xFF000000u;
    t->FntBColor = 0x80FFFFFFu;
    auto rows = NewTemplateRowTable();
    SaveDocumentRows(doc, *rows);
    // The object's row is expected after the row of its section, so the last row is the one that
    // holds the colours.
    rows->Last();
    EXPECT_EQ(rows->FieldByName("FNTFCOLOR").AsInteger(), 0);
    // Only the lower 24 bits are stored: 0x80FFFFFF becomes 0xFFFFFF, which is 16777215. Loading
    // puts full alpha on top, so the half-transparent colour comes back as 0xFFFFFFFF and not as
    // it went in.
    EXPECT_EQ(rows->FieldByName("FNTBCOLOR").AsInteger(), 16777215);
    TRappelDoc back;
    LoadDocumentRows(back, *rows);
    auto *o = back.Findlist(QStringLiteral("DE"))->Objects()[0].get();
    EXPECT_EQ(o->FntFColor, 0xFF000000u);
    EXPECT_EQ(o->FntBColor, 0xFFFFFFFFu);
}

TEST(LayoutFile, QuotesAndCharactersBeyondTheCodePageRoundTrip)
{
    // utf8 tells whether the encoder is expected to leave the code page. The euro sign fits in it,
    // so that file has no byte order mark; the Polish letters do not, so that file must start with
    // one.
    struct Row {
        const char *name;
        QString text;
        bool utf8;
    } rows[] = {
        {"euro in the code page", QStringLiteral("Saldo € 10"), false},
        {"a quote", QStringLiteral("zeg \"ja\""), false},
        {"outside the code page", QStringLiteral("Łódź"), true},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        TRappelDoc doc;
        add(doc, QStringLiteral("DE"), 1)->SetVar1(r.text);
        const QByteArray bytes = EncodeLayoutFile(DocumentToXml(doc));
        // These three bytes are the UTF-8 byte order mark.
        EXPECT_EQ(bytes.startsWith("\xEF\xBB\xBF"), r.utf8);
        std::unique_ptr<TRappelDoc> back;
        readBack(bytes, back);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->Findlist(QStringLiteral("DE"))->Objects()[0]->Var1(), r.text);
    }
}

TEST(LayoutFile, ABadNumberEndsTheImportKeepingWhatWasRead)
{
    TRappelDoc doc;
    add(doc, QStringLiteral("DE"), 2)->StoreVar1(QStringLiteral("EERSTE"));
    add(doc, QStringLiteral("DE"), 2)->StoreVar1(QStringLiteral("TWEEDE"));
    const QStringList good = DocumentToXml(doc);
    struct Row {
        const char *name, *xpos;
    } rows[] = {{"not a number", "abc"}, {"empty", ""}, {"not finite", "inf"}, {"beyond 1000 cm", "1000.01"}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        QStringList lines = good;
        lines[3].replace(QStringLiteral("Xpos=\"-100.00\""), QStringLiteral("Xpos=\"%1\"").arg(QLatin1String(r.xpos)));
        std::unique_ptr<TRappelDoc> back;
        TDocument *active = nullptr;
        const QString error = ReadLayoutXml(lines, active, [&] {
            back = std::make_unique<TRappelDoc>();
            return back.get();
        });
        EXPECT_TRUE(error.contains(QStringLiteral("Xpos"))) << error.toStdString();
        ASSERT_TRUE(back);
        const auto &objects = back->Findlist(QStringLiteral("DE"))->Objects();
        // The first object was complete before the fault and stays; the damaged one must not be
        // added half read.
        ASSERT_EQ(objects.size(), 1u);
        EXPECT_EQ(objects[0]->Var1(), QStringLiteral("EERSTE"));
        EXPECT_EQ(back->ActiveSections.size(), 1); // every section active again
    }
}

TEST(LayoutFile, WithoutADocumentLineSectionsGoIntoTheActiveDocument)
{
    TRappelDoc target;
    // The reader gets a document that is already active, and its factory returns null. The section
    // can therefore only end up in target, and an attempt to start a new document would have
    // nothing to fill.
    TDocument *active = &target;
    QStringList lines{QStringLiteral("<Layout>"), QStringLiteral("<Sectie Naam=\"FO\" AantalLijnen=\"1\" LijnHoogte=\"0.50\" >"),
                      QStringLiteral("<Object  Kode=\"2\" Xpos=\"1.00\" Ypos=\"2.00\" Var3=\"0\" Var4=\"0\" Var5=\"0\" "
                                     "Var6=\"0\" Var7=\"1\" Var8=\"0\" Var1=\"PAGNR\"/>"),
                      QStringLiteral("</Sectie>")};
    EXPECT_EQ(ReadLayoutXml(lines, active, [] { return nullptr; }), QString());
    ASSERT_TRUE(target.Findlist(QStringLiteral("FO")));
    auto *o = target.Findlist(QStringLiteral("FO"))->Objects()[0].get();
    EXPECT_EQ(o->Var1(), QStringLiteral("PAGNR"));
    EXPECT_EQ(o->FntFColor, 0xFF000000u); // absent colours: opaque black
}

// Damaged template rows from the server: a number that is no position or size, or a
// section of endless lines, refuses the rows whole with the row named, and the document
// stays as it was; a missing column is refused before anything is loaded.
TEST(LayoutRows, DamagedRowsAreRefusedWholeWithTheRowNamed)
{
    auto source = sampleDocument();
    const struct {
        const char *name, *field;
        QVariant value;
        const char *reason;
    } cases[] = {
        {"not finite", "XPOS", std::numeric_limits<double>::quiet_NaN(), "XPOS"},
        {"infinite size", "VAR3", std::numeric_limits<double>::infinity(), "VAR3"},
        {"beyond 1000 cm", "YPOS", 1e300, "YPOS"},
        {"endless lines", "LIJN", std::numeric_limits<int>::max(), "LIJN"},
        {"negative lines", "LIJN", -5, "LIJN"},
        {"width not finite", "VAR6", -std::numeric_limits<double>::infinity(), "VAR6"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto rows = NewTemplateRowTable();
        SaveDocumentRows(*source, *rows);
        // Row 2 of BO is the SALDO object. The other rows stay good, so an empty result afterwards
        // shows that one bad row holds back all of them.
        ASSERT_TRUE(rows->Locate(QStringLiteral("SECTIE;LYNNR"), {QStringLiteral("BO"), 2}));
        rows->Edit();
        rows->FieldByName(c.field).SetAsVariant(c.value);
        rows->Post();
        TRappelDoc back;
        const QString error = LoadDocumentRows(back, *rows);
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("Sectie BO, lijn 2"))) << error.toStdString();
        EXPECT_TRUE(back.AllSections.empty()) << "nothing of the rows loaded";
    }
    ksb::memtable::TFDMemTable partial;
    partial.AddField("SECTIE", ksb::memtable::FieldType::String, 2);
    partial.AddField("KODE", ksb::memtable::FieldType::Integer);
    partial.Open();
    partial.Append();
    partial.FieldByName("SECTIE").SetAsString(QStringLiteral("HE"));
    partial.FieldByName("KODE").SetAsInteger(1);
    partial.Post();
    TRappelDoc back;
    // A missing column is reported by an exception, unlike a bad value, which comes back as error
    // text. In both cases the document must still be empty.
    EXPECT_ANY_THROW(LoadDocumentRows(back, partial));
    EXPECT_TRUE(back.AllSections.empty());
}

TEST(LayoutFile, ASectionOfEndlessLinesEndsTheImport)
{
    TRappelDoc doc;
    add(doc, QStringLiteral("DE"), 2)->StoreVar1(QStringLiteral("EERSTE"));
    for (const char *count : {"2147483647", "-1"}) {
        SCOPED_TRACE(count);
        // The lines are made afresh on each pass because the pattern matches digits only: once -1
        // had been filled in, a later replacement would find nothing to change.
        QStringList lines = DocumentToXml(doc);
        lines[1].replace(QRegularExpression(QStringLiteral("AantalLijnen=\"\\d+\"")),
                         QStringLiteral("AantalLijnen=\"%1\"").arg(QLatin1String(count)));
        std::unique_ptr<TRappelDoc> back;
        TDocument *active = nullptr;
        const QString error = ReadLayoutXml(lines, active, [&] {
            back = std::make_unique<TRappelDoc>();
            return back.get();
        });
        EXPECT_TRUE(error.contains(QStringLiteral("AantalLijnen"))) << error.toStdString();
    }
}
