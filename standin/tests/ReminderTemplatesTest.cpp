// The reminder templates of the stand-in through the proxies: a template stored and read
// back per level, what a save refuses, the demo template, the font list and the test
// reminder, rendered from its template, in the report archive.
#include "ApplicationServer.h"
#include "DemoStandin.h"
#include "JobInterface.h"
#include "PdfText.h"

#include "DocFile.h"
#include "DocModel.h"
#include "DocRows.h"
#include "DosServerMethods.h"
#include "KSB500Objects.h"
#include "MemTable.h"
#include "TFDJSONDataSets.h"

#include <QIODevice>
#include <QSqlQuery>

#include <set>

namespace {

// Fixture for the tests that send reminder templates through the proxy. A template travels as a
// table of rows: save flattens a TDocument into one and open rebuilds a document from the rows
// that come back, so storing and reopening a template exercises both conversions as well as the
// server's storage.
class ReminderTemplates : public WholeDemoStandinTest {
protected:

    // Returns the server's answer unchecked, because the refusal tests use the same path as the
    // successful saves. The page settings go as arguments of their own beside the rows. The table
    // stays owned here and the call only borrows it.
    std::unique_ptr<TResult> save(int soort, const TDocument &doc)
    {
        auto rows = NewTemplateRowTable();
        SaveDocumentRows(doc, *rows);
        return proxy().B_RG_SaveDoc(soort, 0, QStringLiteral("Test"), doc.Layout(), doc.BodyStart(), doc.BottomMarge(),
                                    doc.PaperSize(), QString(), QString(), rows.get());
    }
    // The template of a level as a document, or nullptr when the read failed.
    std::unique_ptr<TRappelDoc> open(int soort)
    {
        std::unique_ptr<TResult> r;
        auto sets = proxy().B_RG_OpenDoc(soort, 0, r);
        // An EXPECT because an ASSERT cannot be used in a function that returns a value; the
        // missing set is handled by the return below.
        EXPECT_TRUE(r && r->IsSuccess);
        if (!sets)
            return nullptr;
        auto doc = std::make_unique<TRappelDoc>();
        LoadDocumentRows(*doc, *sets->GetDataSet(QStringLiteral("RG")));
        return doc;
    }
    // An object numbered by its place, as the rows number it.
    static TSimpleDrawObject *add(TDocument &doc, const QString &code, int kode)
    {
        TSectie *s = doc.FindOrAdd(code);
        TSimpleDrawObject *o = s->AddControl(TSimpleDrawObject::Make(kode, s));
        // The count is taken after the append, so the first object of a section gets 1 and the
        // second 2; each section counts for itself.
        o->LynNr = int(s->Objects().size());
        return o;
    }
};

TEST_F(ReminderTemplates, ATemplateIsStoredPerLevelAndReadBackEqual)
{
    TRappelDoc doc;
    doc.SetLayout(QStringLiteral("L"));
    doc.SetBodyStart(6);
    // The cast is unchecked: it holds only as long as the kind asked for here makes a
    // TVertaaldObject.
    auto *t = static_cast<TVertaaldObject *>(add(doc, QStringLiteral("HE"), 1));
    // A euro sign and double quotes, so that a fault in encoding or quoting on the way shows in
    // the comparison.
    t->SetVar1(QStringLiteral("Beste klant, € 10 \"dringend\""));
    t->SetVertalingN(2, QStringLiteral("Cher client"));
    add(doc, QStringLiteral("BO"), 6)->SetVar3(-0.5);
    add(doc, QStringLiteral("BO"), 2)->StoreVar1(QStringLiteral("SALDO"));
    ASSERT_TRUE(save(3, doc)->IsSuccess);

    auto back = open(3);
    ASSERT_TRUE(back);
    EXPECT_EQ(DocumentToXml(*back), DocumentToXml(doc));
    EXPECT_EQ(back->Layout(), QStringLiteral("L"));
    EXPECT_EQ(back->BodyStart(), 6);
    // Another level has no template: no rows, and no failure.
    auto empty = open(2);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->AllSections.empty());

    // Saving again replaces the rows of that level.
    TRappelDoc smaller;
    add(smaller, QStringLiteral("FO"), 2);
    ASSERT_TRUE(save(3, smaller)->IsSuccess);
    // The first document had sections HE and BO and this one has only FO, so rows left behind
    // would make the two differ.
    EXPECT_EQ(DocumentToXml(*open(3)), DocumentToXml(smaller));
}

TEST_F(ReminderTemplates, ASaveRefusesOverlongTextsUnknownLevelsAndViewers)
{
    TRappelDoc doc;
    add(doc, QStringLiteral("BO"), 2);
    add(doc, QStringLiteral("BO"), 1)->SetVar1(QString(81, QLatin1Char('x')));
    auto r = save(0, doc);
    EXPECT_FALSE(r->IsSuccess);
    EXPECT_EQ(r->ExtMss, QStringLiteral("De tekst in VAR1 van sectie BO, lijn 2 is langer dan 80 tekens."));
    EXPECT_FALSE(save(4, doc)->IsSuccess);
    EXPECT_FALSE(save(-1, doc)->IsSuccess);
    EXPECT_FALSE(proxy().B_RG_SaveDoc(0, 0, "x", "P", 5, 5, "A4", "", "", nullptr)->IsSuccess);
    // The demo template of level 0 is untouched by the refusals.
    EXPECT_FALSE(open(0)->AllSections.empty());

    QSqlQuery(server->storage().db()).exec(QStringLiteral("UPDATE users SET level = 1 WHERE loginname = 'demo'"));
    // A document without overlong text, so that only the rights can cause the refusal.
    TRappelDoc fine;
    add(fine, QStringLiteral("BO"), 2);
    r = save(1, fine);
    EXPECT_FALSE(r->IsSuccess);
    EXPECT_EQ(r->ExtMss, QStringLiteral("U heeft onvoldoende rechten voor deze actie."));
}

TEST_F(ReminderTemplates, TheDemoTemplateUsesEveryKind)
{
    auto doc = open(0);
    ASSERT_TRUE(doc);
    // A set, since a kind may occur many times in the template; kinds outside the checked list do
    // not fail the test.
    std::set<int> kodes;
    for (TSimpleDrawObject *o : doc->Objects())
        kodes.insert(o->Kode);
    for (int k : {1, 2, 3, 4, 5, 6, 7, 8, 10})
        EXPECT_TRUE(kodes.count(k)) << k;
    EXPECT_EQ(doc->PaperSize(), QStringLiteral("A4"));
}

TEST_F(ReminderTemplates, TheFontListAndTheTestReminder)
{
    TDOSServerMethodsClient dos(&connection, false);
    std::unique_ptr<QIODevice> stream;
    qint64 size = 0;
    ASSERT_TRUE(dos.D_GetFontList(stream, size)->IsSuccess);
    ASSERT_TRUE(stream);
    const QByteArray fonts = stream->readAll();
    // The size comes back apart from the stream and must match the bytes really read.
    EXPECT_EQ(size, fonts.size());
    EXPECT_TRUE(fonts.contains("Arial\r\n"));

    auto job = TRappelTestPars::Create(0);
    job->RNr = 9310;
    job->MSoort = 0;
    ASSERT_TRUE(proxy().S_BS_Add(job.get())->IsSuccess);
    // S_BS_Add only queues the job; it runs here, and the return value counts the jobs run. The
    // report can be read only after this.
    EXPECT_EQ(ksb::standin::runPendingJobs(server->storage().db()), 1);
    QSqlQuery q(server->storage().db());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT content FROM rapporten WHERE rnr = 9310")) && q.next());
    const QString letter = pdfPageTexts(q.value(0).toByteArray()).join(u'\n');
    EXPECT_TRUE(letter.contains(QStringLiteral("Volgende documenten staan volgens onze boeken nog open:"))) << letter.toStdString();
    EXPECT_TRUE(letter.contains(QStringLiteral("Te betalen"))) << "the totals of the letter";
    // A name still carrying its # would mean that the rendering left the variable unfilled.
    EXPECT_FALSE(letter.contains(QStringLiteral("#TOTSALDO"))) << "the variables are replaced";
}

} // namespace
