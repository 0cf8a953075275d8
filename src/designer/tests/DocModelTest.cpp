/*
 * These tests drive the document model directly, from unit conversion and paper sizes up to
 * sections, their objects and the translated texts. Most build a document through the Doc helper,
 * which creates sections on demand and hands back plain pointers to objects that their section
 * owns. A pointer is therefore good only while its section still holds the object. The current
 * language is static state shared by the tests, so any test that changes it does so through
 * LanguageScope, which puts 0 back.
 */
#include "DocModel.h"
#include "QStringPrinting.h"

#include <gtest/gtest.h>

namespace {

// A reminder document with its own used-colour list.
struct Doc {
    TRappelDoc doc;
    QList<quint32> colours;
    // The document gets only a pointer to the list, so a test can read from colours what the
    // objects add on Update.
    Doc() { doc.UsedColors = &colours; }
    // FindOrAdd reuses a section that exists already, so repeated calls with one code append to
    // the same section in call order. The new object has LynNr 0 and so never pushes out an
    // earlier one.
    TSimpleDrawObject *add(const QString &code, int kode)
    {
        TSectie *s = doc.FindOrAdd(code);
        return s->AddControl(TSimpleDrawObject::Make(kode, s));
    }
};

// The destructor also runs when a failed ASSERT leaves the test early, so the language can't leak
// into the next test. It sets 0, the base language, and not the previous value: a nested scope
// would not bring back the outer language.
struct LanguageScope {
    explicit LanguageScope(int taal) { TVertaaldObject::Taal(taal); }
    ~LanguageScope() { TVertaaldObject::Taal(0); }
};

} // namespace

TEST(DocUnits, ConversionsRoundHalfToEvenAndRectsThatTouchOverlap)
{
    struct Row {
        double cm;
        // With 28.3464 points to a centimetre, 5 cm is 141.73 and gives 142, and -100 cm is
        // -2834.64 and gives -2835.
        int pt;
    } rows[] = {{0.5, 14}, {5, 142}, {10, 283}, {0, 0}, {-100, -2835}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.cm);
        EXPECT_EQ(CmToPt(r.cm), r.pt);
    }
    // 2.5 / 28.3464 cm lands exactly on a half point: it goes to the even neighbour.
    EXPECT_EQ(CmToPt(2.5 / 28.3464), 2);
    // 2.5 alone would also pass with halves rounded down, and 3.5 alone with halves rounded up;
    // together they pin rounding to even.
    EXPECT_EQ(CmToPt(3.5 / 28.3464), 4);
    // The way back is rounded to hundredths of a centimetre: 14 / 28.3464 is 0.4939 and becomes
    // 0.49.
    EXPECT_DOUBLE_EQ(PtToCm(14), 0.49);
    EXPECT_DOUBLE_EQ(PtToCm(28), 0.99);

    // The two share just the corner point (10, 10), which QRectF::intersects would not count.
    EXPECT_TRUE(RectsOverlap(QRectF(0, 0, 10, 10), QRectF(10, 10, 5, 5)));
    EXPECT_FALSE(RectsOverlap(QRectF(0, 0, 10, 10), QRectF(10.5, 0, 5, 5)));

    double h = 2, w = 4;
    KeepAspect(h, w, 2, 4); // nothing changed
    EXPECT_EQ(w, 4);
    h = 1;
    // The height went from 2 to 1, so the width follows by the same factor, from 4 to 2.
    KeepAspect(h, w, 2, 4);
    EXPECT_EQ(w, 2);
    h = 5, w = 5;
    KeepAspect(h, w, 0, 4); // no old size: untouched
    EXPECT_EQ(w, 5);
    h = 4, w = 4;
    // The image's height comes before its width: 4 * 100 / 200 gives a height of 2 while the width
    // stays.
    FitToImage(h, w, 100, 200); // a wide image makes the box lower
    EXPECT_EQ(h, 2);
    EXPECT_EQ(w, 4);
    h = 4, w = 4;
    FitToImage(h, w, 0, 0); // sizes of 0 count as 1: square
    EXPECT_EQ(h, 4);
}

TEST(DocPage, PaperLayoutAndBody)
{
    TRappelDoc doc;
    EXPECT_EQ(doc.PageWidth(), 595);
    EXPECT_EQ(doc.PageHeight(), 845);
    EXPECT_EQ(doc.BodyTop(), 142);
    EXPECT_EQ(doc.BodyHeight(), 562);

    doc.SetLayout(QStringLiteral("P")); // the same text: nothing changes
    EXPECT_EQ(doc.PageWidth(), 595);
    doc.SetLayout(QStringLiteral("L"));
    EXPECT_EQ(doc.PageWidth(), 845);
    EXPECT_EQ(doc.PageHeight(), 595);
    // The landscape layout survives a change of paper, so the longer side of A5 is the width.
    doc.SetPaperSize(QStringLiteral("A5"));
    EXPECT_EQ(doc.PageWidth(), 595);
    EXPECT_EQ(doc.PageHeight(), 419);
    // The name is stored, but the page keeps the measurements it had, here those of A5 in
    // landscape.
    doc.SetPaperSize(QStringLiteral("Letter"));
    EXPECT_EQ(doc.PaperSize(), QStringLiteral("Letter"));
    EXPECT_EQ(doc.PageWidth(), 595);
    EXPECT_EQ(doc.PageHeight(), 419);
}

TEST(DocSections, ArrangementActiveSectionsAndUnknownCodes)
{
    Doc d;
    TSectie *bo = d.doc.AddSectie(QStringLiteral("BO"));
    TSectie *bh = d.doc.AddSectie(QStringLiteral("BH"));
    ASSERT_TRUE(bo && bh);
    // BO was added first, yet BH comes before it: the document puts sections in its own order and
    // recomputes each Top from the heights above.
    EXPECT_EQ(d.doc.AllSections[0].get(), bh);
    EXPECT_EQ(bh->Top, 0);
    EXPECT_EQ(bo->Top, bh->HeightInPoints());
    EXPECT_EQ(d.doc.AddSectie(QStringLiteral("XX")), nullptr); // no tree item for it

    // A non-null marker that is never dereferenced. It proves that the callback really ran with
    // nullptr, which a variable starting as nullptr could not show.
    TSectie *changed = reinterpret_cast<TSectie *>(1);
    d.doc.OnSectieChange = [&](TSectie *s) { changed = s; };
    // The document has no BD section, so nothing stays active and listeners are told with a null
    // section.
    d.doc.SetSection(QStringLiteral("BD"));
    EXPECT_TRUE(d.doc.ActiveSections.isEmpty());
    EXPECT_EQ(changed, nullptr);
    EXPECT_FALSE(bo->Active);
    d.doc.SetSection(QStringLiteral("BO"));
    EXPECT_EQ(d.doc.ActiveSections, QList<TSectie *>{bo});
    d.doc.ShowAllSections();
    EXPECT_EQ(d.doc.ActiveSections.size(), 2);
    EXPECT_TRUE(d.doc.CurrentSectie.isEmpty());
}

TEST(DocSections, LinesLynNrReplacementAndTheSettingsSection)
{
    Doc d;
    TSectie *bo = d.doc.AddSectie(QStringLiteral("BO"));
    auto o = TSimpleDrawObject::Make(2, bo);
    o->Ypos = 1.2;
    TSimpleDrawObject *placed = bo->AddControl(std::move(o));
    EXPECT_EQ(placed->Lijn(), 3);
    EXPECT_DOUBLE_EQ(placed->Ypos, 0.2);
    EXPECT_EQ(bo->AantalLijnen(), 3);

    auto a = TSimpleDrawObject::Make(4, bo);
    a->LynNr = 7;
    TSimpleDrawObject *first = bo->AddControl(std::move(a));
    auto b = TSimpleDrawObject::Make(4, bo);
    b->LynNr = 7;
    TSimpleDrawObject *second = bo->AddControl(std::move(b));
    // The second object with LynNr 7 took the place of the first. From here first is used only as
    // an address to look up, since the section no longer holds the object.
    EXPECT_EQ(bo->IndexOf(first), -1);
    EXPECT_GE(bo->IndexOf(second), 0);
    const auto countBefore = bo->Objects().size();
    bo->AddControl(TSimpleDrawObject::Make(4, bo)); // LynNr 0 never replaces
    bo->AddControl(TSimpleDrawObject::Make(4, bo));
    EXPECT_EQ(bo->Objects().size(), countBefore + 2);

    TSimpleDrawObject *setting = d.add(QStringLiteral("AA"), 12);
    // Objects of the settings section AA can't be deleted, while the ordinary object further down
    // can.
    EXPECT_FALSE(d.doc.DeleteObject(setting));
    EXPECT_EQ(d.doc.Findlist(QStringLiteral("AA"))->Objects().size(), 1u);
    EXPECT_TRUE(d.doc.DeleteObject(second));
}

TEST(DocSections, MovingBetweenDesignAndBodySections)
{
    Doc d;
    TSimpleDrawObject *o = d.add(QStringLiteral("DE"), 2);
    o->Ypos = 3;
    EXPECT_EQ(o->Lijn(), 0);
    d.doc.ChangeSectie({o}, QStringLiteral("BO"));
    EXPECT_EQ(o->Sectie, QStringLiteral("BO"));
    EXPECT_EQ(o->Ypos, 0);
    EXPECT_EQ(o->Lijn(), 1);
    EXPECT_EQ(d.doc.CurrentSectie, QStringLiteral("BO"));
    d.doc.ChangeSectie({o}, QStringLiteral("FO"));
    EXPECT_EQ(o->Lijn(), 0);
    // FO did not exist before the move; ChangeSectie creates the target section.
    EXPECT_EQ(d.doc.Findlist(QStringLiteral("FO"))->IndexOf(o), 0);
}

TEST(DocSections, DroppingAnObjectOnASectionOrOnAnotherObject)
{
    Doc d;
    TSimpleDrawObject *logo = d.add(QStringLiteral("DE"), 2);
    logo->Ypos = 3;
    TSimpleDrawObject *first = d.add(QStringLiteral("BO"), 1);
    TSimpleDrawObject *second = d.add(QStringLiteral("BO"), 1);
    TSectie *bo = d.doc.Findlist(QStringLiteral("BO"));

    // Onto an object of another section: it takes that object's place, on a body line.
    d.doc.Modified = false;
    ASSERT_TRUE(d.doc.DropObject(logo, QStringLiteral("BO"), second));
    EXPECT_EQ(logo->SectieObj, bo);
    // BO held first and second at 0 and 1; logo goes in at 1 and pushes second to 2.
    EXPECT_EQ(bo->IndexOf(logo), 1);
    EXPECT_EQ(bo->IndexOf(second), 2);
    EXPECT_EQ(logo->Ypos, 0);
    EXPECT_EQ(logo->Lijn(), 1);
    EXPECT_TRUE(d.doc.Modified);
    EXPECT_EQ(d.doc.CurrentSectie, QStringLiteral("BO"));

    // Within its section, onto an object before it.
    ASSERT_TRUE(d.doc.DropObject(second, QStringLiteral("BO"), first));
    // The order first, logo, second becomes second, first, logo.
    EXPECT_EQ(bo->IndexOf(second), 0);
    EXPECT_EQ(bo->IndexOf(first), 1);

    // Onto a section: appended; back to a design section it leaves the lines.
    ASSERT_TRUE(d.doc.DropObject(logo, QStringLiteral("FO"), nullptr));
    EXPECT_EQ(d.doc.Findlist(QStringLiteral("FO"))->IndexOf(logo), 0);
    EXPECT_EQ(logo->Lijn(), 0);
    EXPECT_EQ(bo->IndexOf(logo), -1);

    // Refused, leaving everything in place: onto itself, an object named with the wrong
    // section, into or out of the settings.
    TSimpleDrawObject *setting = d.add(QStringLiteral("AA"), 12);
    EXPECT_FALSE(d.doc.DropObject(first, QStringLiteral("BO"), first));
    // second lies in BO, so the pair FO and second contradicts itself and the drop is refused.
    EXPECT_FALSE(d.doc.DropObject(first, QStringLiteral("FO"), second));
    EXPECT_FALSE(d.doc.DropObject(first, QStringLiteral("AA"), nullptr));
    EXPECT_FALSE(d.doc.DropObject(setting, QStringLiteral("BO"), nullptr));
    EXPECT_EQ(first->Sectie, QStringLiteral("BO"));
    EXPECT_EQ(bo->IndexOf(first), 1);
    EXPECT_EQ(d.doc.Findlist(QStringLiteral("AA"))->IndexOf(setting), 0);
}

TEST(DocObjects, SizeSettersPlacementAndCaptions)
{
    Doc d;
    TSectie *bo = d.doc.FindOrAdd(QStringLiteral("BO"));
    auto *image = d.add(QStringLiteral("DE"), 3);
    image->StoreSize(2, 4);
    // The setter keeps the proportions of an image: the width halves from 4 to 2, so the height
    // drops from 2 to 1. StoreSize sets both values as given.
    image->SetVar4(2);
    EXPECT_EQ(image->Var3(), 1);
    EXPECT_EQ(image->Var4(), 2);

    auto *frame = d.add(QStringLiteral("DE"), 4);
    // Negative sizes of a frame are raised to 0.
    frame->SetVar3(-1);
    frame->SetVar4(-2);
    EXPECT_EQ(frame->Var3(), 0);
    EXPECT_EQ(frame->Var4(), 0);
    auto *line = d.add(QStringLiteral("DE"), 6);
    line->SetVar3(-1); // a line may rise
    EXPECT_EQ(line->Var3(), -1);

    // A text box of variable height is one line high; a bound frame sits at its line.
    auto *box = d.add(QStringLiteral("BO"), 5);
    box->SetVar3(3);
    // The stored height of 3 cm has no influence on the placement.
    EXPECT_EQ(box->Placement().height(), CmToPt(bo->LijnHoogteInCM()));
    auto *bound = d.add(QStringLiteral("BO"), 4);
    bound->SetLijn(3);
    bound->Ypos = 0.3;
    EXPECT_EQ(bound->Placement().top(), 28);

    auto *text = static_cast<TTextObj *>(d.add(QStringLiteral("DE"), 2));
    text->StoreVar1(QStringLiteral("NAAM"));
    // A variable is shown with a leading "#", and with Var9 set to "T" in brackets instead. Kind 1
    // shows its text unchanged.
    EXPECT_EQ(text->ShownText(), QStringLiteral("#NAAM"));
    text->Var9 = QStringLiteral("T");
    EXPECT_EQ(text->ShownText(), QStringLiteral("(NAAM)"));
    auto *fixed = static_cast<TTextObj *>(d.add(QStringLiteral("DE"), 1));
    fixed->SetVar1(QStringLiteral("NAAM"));
    EXPECT_EQ(fixed->ShownText(), QStringLiteral("NAAM"));
    EXPECT_EQ(static_cast<TTextObj *>(d.add(QStringLiteral("DE"), 4))->ShownText(), QString());
    EXPECT_EQ(static_cast<TTextObj *>(d.add(QStringLiteral("DE"), 10))->ShownText(), QStringLiteral("#Tekstkader"));
    EXPECT_EQ(box->Caption(), QStringLiteral("#Tekstkade")); // "#" and nine characters
    EXPECT_EQ(TSimpleDrawObject::Make(12, nullptr)->Caption(), QString());
}

TEST(DocObjects, LinesAndTheirHandles)
{
    Doc d;
    auto *line = static_cast<TLijnObj *>(d.add(QStringLiteral("DE"), 6));
    line->Xpos = 1;
    line->Ypos = 1;
    line->SetVar4(1);
    line->SetVar3(0);
    line->Var5 = 2;
    TLineShape s = line->Shape();
    // Start and length of 1 cm each give 28 points, and Var5 supplies the thickness of 2.
    EXPECT_EQ(s.rect, QRectF(28, 28, 28, 2));
    EXPECT_EQ(s.type, TLineType::TopEdge);

    // The end dragged above and right of the start: the line rises from its start.
    ASSERT_TRUE(line->Hittest(line->EndPoint()));
    line->Edit(QPointF(85, 0), QRectF());
    // The start was exactly 1 cm but comes back as 0.99, because Edit works in whole points and
    // converts back.
    EXPECT_EQ(line->Xpos, PtToCm(28));
    EXPECT_EQ(line->Ypos, PtToCm(28));
    EXPECT_LT(line->Var3(), 0);
    EXPECT_EQ(line->Shape().rotation, -90);
    // Dragged left of the start, the dragged handle becomes the start.
    line->Edit(QPointF(10, 40), QRectF());
    // Start and end swap roles in mid-drag, so the flag moves to Draw1 and the next mouse move
    // still drags the same handle. The old start at 28 is now the end, which leaves a width of 28
    // - 10 = 18 points.
    EXPECT_TRUE(line->Draw1);
    EXPECT_FALSE(line->Draw2);
    EXPECT_EQ(line->Xpos, PtToCm(10));
    EXPECT_EQ(line->Var4(), PtToCm(18));
}

TEST(DocObjects, TranslatedTextsFollowTheCurrentLanguage)
{
    Doc d;
    auto *t = static_cast<TVertaaldObject *>(d.add(QStringLiteral("DE"), 1));
    t->StoreVar1(QStringLiteral("A"));
    t->SetVertalingN(2, QStringLiteral("A"));
    t->SetVertalingN(3, QString());
    t->SetVertalingN(4, QStringLiteral("X"));
    // A new base text carries along the translations that equalled the old one or were empty, here
    // 2 and 3. Number 4 has a text of its own and keeps it.
    t->SetVar1(QStringLiteral("B"));
    EXPECT_EQ(t->VertalingN(2), QStringLiteral("B"));
    EXPECT_EQ(t->VertalingN(3), QStringLiteral("B"));
    EXPECT_EQ(t->VertalingN(4), QStringLiteral("X"));
    {
        LanguageScope taal(2);
        t->SetVar1(QStringLiteral("C"));
        // VertalingN counts from 1 with the base text first, so language 2 is number 3. Only that
        // translation changes, and Var1 still returns the base.
        EXPECT_EQ(t->VertalingN(3), QStringLiteral("C"));
        EXPECT_EQ(t->VertalingN(2), QStringLiteral("B"));
        EXPECT_EQ(t->Var1(), QStringLiteral("B"));
        EXPECT_EQ(t->ShownText(), QStringLiteral("C"));
    }
    EXPECT_EQ(t->Vertaling(9), QStringLiteral("B")); // beyond the nine: the base text
    t->SetVertaling(10, QStringLiteral("nothing"));
    t->SetIsVertaald(false);
    EXPECT_FALSE(t->IsVertaald());
    EXPECT_EQ(t->VertalingN(10), QStringLiteral("B"));

    // The invoice text of the settings section, in the base and in a language.
    auto *inv = static_cast<TVertaaldObject *>(d.add(QStringLiteral("AA"), 12));
    inv->LynNr = 1;
    d.doc.SetFactuurOms(QStringLiteral("Factuur"));
    EXPECT_EQ(d.doc.FactuurOms(), QStringLiteral("Factuur"));
    LanguageScope taal(1);
    d.doc.SetFactuurOms(QStringLiteral("Invoice"));
    EXPECT_EQ(d.doc.FactuurOms(), QStringLiteral("Invoice"));
    EXPECT_EQ(inv->Var1(), QStringLiteral("Factuur"));
    // The settings section holds no object for the credit note here, and the getter then gives an
    // empty text.
    EXPECT_EQ(d.doc.CredietNotaOms(), QString());
}

TEST(DocObjects, UpdatesCollectTheUsedColours)
{
    Doc d;
    auto *t = d.add(QStringLiteral("DE"), 2);
    t->FntFColor = 0xFF102030u;
    t->Update(true);
    EXPECT_TRUE(d.colours.contains(0xFF102030u));
    EXPECT_TRUE(d.colours.contains(0xFFFFFFFFu));
    t->FntFColor = 0xFF405060u;
    t->Update(false);
    // With false the colour is not collected, so passing values, such as those during a live
    // colour choice, can stay out of the list.
    EXPECT_FALSE(d.colours.contains(0xFF405060u));
}
