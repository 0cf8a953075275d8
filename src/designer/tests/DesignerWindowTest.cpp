// The reminder designer driven as a user drives it, on the demo stand-in: opening a level,
// placing objects on the page with the mouse, saving and reopening, the property panel per
// kind, the colour frame, the help lists, the images window and the test reminder.
#include "DemoDossierFixture.h"

#include "ClientVar.h"
#include "ColorPicker.h"
#include "DesignerWindows.h"
#include "DocFile.h"
#include "DocGenerator.h"
#include "DossierSettingsWindows.h"
#include "KSB9300.h"
#include "KSB9302.h"
#include "KSB9310.h"
#include "Presenter.h"
#include "QStringPrinting.h"
#include "RappelGenerator.h"
#include "SettingsWindows.h"
#include "WindowRegistry.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QScrollArea>
#include <QScrollBar>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPdfDocument>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QApplication>

using ksb::ui::Presenter;

namespace {

class DesignerWindow : public DemoDossierFixture {
protected:
    void SetUp() override
    {
        DemoDossierFixture::SetUp();
        ClientVar::TempFolder = dir.path() + QLatin1Char('/'); // downloaded images land here
        RegisterDesignerWindows(dm.get());
        RegisterSettingsWindows(dm.get());
        RegisterDossierSettingsWindows(dm.get());
        form = std::make_unique<TKSB9300Form>(dm.get(), nullptr);
        form->show();
    }
    void TearDown() override
    {
        form.reset();
        ClientVar::TempFolder.clear();
        DemoDossierFixture::TearDown();
    }

    TRappelGenerator &engine() { return *form->Engine(); }
    QPushButton *button(const QString &text)
    {
        for (QPushButton *b : form->findChildren<QPushButton *>())
            if (b->text() == text)
                return b;
        ADD_FAILURE() << "no button " << text.toStdString();
        return nullptr;
    }
    void press(const QString &text)
    {
        QPushButton *b = button(text);
        ASSERT_TRUE(b && b->isEnabled()) << text.toStdString();
        b->click();
    }
    // Opens a level through "Model Openen".
    void openLevel(int soort)
    {
        Presenter::instance().answer(QStringLiteral("KSB9302Form"), [soort](QDialog &d) {
            d.findChild<QComboBox *>(QStringLiteral("CBSoort"))->setCurrentIndex(soort);
            Presenter::click(d, QStringLiteral("BTNok"));
        });
        press(QStringLiteral("Openen"));
    }
    // A click on the page at a page point.
    void clickPage(const QPointF &p, Qt::KeyboardModifiers mods = {})
    {
        engine().MouseDown(p, mods);
        engine().MouseUp(p);
    }
    // Places a new object of the palette button at a page point.
    TSimpleDrawObject *place(const QString &palette, const QPointF &at)
    {
        press(palette);
        engine().MouseMove(at);
        clickPage(at);
        return engine().ActiveObject();
    }
    // The template file of a document, without the objects' own LynNr (a reload from rows
    // numbers them by their place).
    QStringList fileOf(TDocument *d)
    {
        QStringList lines = DocumentToXml(*d);
        lines.replaceInStrings(QRegularExpression(QStringLiteral(" LynNr=\"\\d+\"")), QString());
        return lines;
    }

    std::unique_ptr<TKSB9300Form> form;
};

} // namespace

TEST_F(DesignerWindow, WithoutADocumentOnlyTheAlwaysEnabledActionsWork)
{
    EXPECT_TRUE(button(QStringLiteral("Nieuw"))->isEnabled());
    EXPECT_TRUE(button(QStringLiteral("Openen"))->isEnabled());
    EXPECT_TRUE(button(QStringLiteral("Importeren van XML"))->isEnabled());
    for (const char *off : {"Opslaan", "Opslaan Als", "Document Sluiten", "Exporteren van XLM", "Test Rappel",
                            "Nieuw tekstvak", "Verwijderen", "Sectie (de)blokkeren"})
        EXPECT_FALSE(button(QLatin1String(off))->isEnabled()) << off;
    EXPECT_TRUE(button(QStringLiteral("Kopiëren"))->isEnabled());
    // A zoom without a document does nothing.
    engine().ExcecuteAction(QStringLiteral("Zoom"), form->TRZoom);
    EXPECT_EQ(engine().ActivePage(), nullptr);
}

TEST_F(DesignerWindow, ALevelIsOpenedEditedSavedAndReopenedEqual)
{
    openLevel(1);
    ASSERT_TRUE(engine().ActivePAge());
    EXPECT_EQ(form->TCdocumenten->tabText(0), QStringLiteral("2de Rappel"));
    EXPECT_EQ(engine().ActivePAge()->Soort, 1);

    // Each kind of the palette placed in the header section.
    engine().SelectSectie(QStringLiteral("HE"));
    const struct {
        const char *button;
        int kode;
    } kinds[] = {{"Nieuwe vaste tekst", 1}, {"Nieuw tekstvak", 10}, {"Nieuw kader", 4}, {"Nieuwe lijn", 6},
                 {"Nieuwe afbeelding", 3}};
    double x = 60;
    for (const auto &k : kinds) {
        TSimpleDrawObject *o = place(QLatin1String(k.button), QPointF(x, 120));
        ASSERT_TRUE(o) << k.button;
        EXPECT_EQ(o->Kode, k.kode);
        EXPECT_EQ(o->Sectie, QStringLiteral("HE"));
        EXPECT_NEAR(o->Xpos, PtToCm(x), 0.011);
        x += 80;
    }
    // A variable text asks for its variable: the help list puts it into the text field.
    Presenter::instance().answer(QStringLiteral("KSB9310Form"), [](QDialog &d) {
        auto &help = static_cast<TKSB9310Form &>(d);
        QTreeWidgetItem *body = help.TVHelp->topLevelItem(1);
        help.Choose(body->child(0)->child(5)); // "#*DOCNR* : ..."
    });
    TSimpleDrawObject *variable = place(QStringLiteral("Nieuwe variabele / documenttekst"), QPointF(60, 300));
    ASSERT_TRUE(variable);
    EXPECT_EQ(form->EDtext->text(), QStringLiteral("*DOCNR*"));
    EXPECT_EQ(variable->Var1(), QStringLiteral("*DOCNR*"));

    const QStringList edited = fileOf(engine().ActivePage());
    press(QStringLiteral("Opslaan"));
    EXPECT_FALSE(engine().ActivePage()->Modified);
    EXPECT_EQ(messages(), QStringList());
    openLevel(1);
    ASSERT_EQ(engine().DocumentCount(), 2);
    EXPECT_EQ(fileOf(engine().ActivePage()), edited);

    // "Opslaan Als" "Alle Andere" stores level 3, keeping the title.
    Presenter::instance().answer(QStringLiteral("KSB9302Form"), [](QDialog &d) {
        d.findChild<QComboBox *>(QStringLiteral("CBSoort"))->setCurrentIndex(3);
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    press(QStringLiteral("Opslaan Als"));
    EXPECT_EQ(column(QStringLiteral("SELECT oms FROM rg_doc WHERE dossierid = 1 AND soort = 3")),
              QStringList{QStringLiteral("2de Rappel")});
}

TEST_F(DesignerWindow, MouseSelectionDragRubberBandAndResizeFrame)
{
    press(QStringLiteral("Nieuw"));
    engine().SelectSectie(QStringLiteral("DE"));
    TSimpleDrawObject *box = place(QStringLiteral("Nieuw tekstvak"), QPointF(100, 100));
    TSimpleDrawObject *text = place(QStringLiteral("Nieuwe vaste tekst"), QPointF(300, 100));
    ASSERT_TRUE(box && text);
    engine().ClearSelection();

    // A click selects; the text box gets the resize frame.
    clickPage(QPointF(110, 110));
    EXPECT_EQ(engine().ActiveObject(), box);
    EXPECT_TRUE(engine().EditFrameVisible());
    // Ctrl-click adds the text and takes it away again.
    clickPage(QPointF(302, 103), Qt::ControlModifier);
    EXPECT_EQ(engine().ActiveObjects.size(), 2);
    clickPage(QPointF(302, 103), Qt::ControlModifier);
    EXPECT_EQ(engine().ActiveObjects.size(), 1);

    // Dragging the frame's lower-right grip resizes the box.
    const QRectF frame = engine().EditFrameRect();
    engine().MouseDown(frame.bottomRight(), {});
    engine().MouseMove(frame.bottomRight() + QPointF(28, 28));
    engine().MouseUp(frame.bottomRight() + QPointF(28, 28));
    EXPECT_NEAR(box->Var4(), 1.98, 0.02);
    EXPECT_NEAR(box->Var3(), 1.98, 0.02);

    // A rubber band that only touches the text's left edge selects it.
    engine().ClearSelection();
    const QRectF r = form->Engine()->ActiveView()->ObjectRect(text);
    engine().MouseDown(QPointF(r.left() - 30, r.top() - 5), {});
    engine().MouseMove(QPointF(r.left(), r.top() + 2));
    engine().MouseUp(QPointF(r.left(), r.top() + 2));
    EXPECT_EQ(engine().ActiveObjects, TDrawList{text});
    EXPECT_FALSE(engine().EditFrameVisible()); // no frame on a text

    // Dragging a selected object moves it; a body line only moves sideways.
    const double x0 = text->Xpos, y0 = text->Ypos;
    engine().MouseDown(r.center(), {});
    engine().MouseMove(r.center() + QPointF(28, 28));
    engine().MouseUp(r.center() + QPointF(28, 28));
    EXPECT_NEAR(text->Xpos, x0 + 0.99, 0.001);
    EXPECT_NEAR(text->Ypos, y0 + 0.99, 0.001);
    engine().ClearSelection();
    TSimpleDrawObject *bodyText = place(QStringLiteral("Nieuwe vaste tekst"), QPointF(100, 100));
    ASSERT_TRUE(bodyText);
    form->findChild<QAction *>(QStringLiteral("pm_ChangeToBO"))->trigger();
    EXPECT_EQ(bodyText->Sectie, QStringLiteral("BO"));
    EXPECT_EQ(bodyText->Ypos, 0);
    EXPECT_EQ(bodyText->Lijn(), 1);
    engine().SetActiveObject(bodyText);
    const QRectF b = engine().ActiveView()->ObjectRect(bodyText);
    engine().MouseDown(b.center(), {});
    engine().MouseMove(b.center() + QPointF(28, 40));
    engine().MouseUp(b.center() + QPointF(28, 40));
    EXPECT_EQ(bodyText->Ypos, 0);
    EXPECT_NEAR(bodyText->Xpos, PtToCm(100) + 0.99, 0.011);
}

TEST_F(DesignerWindow, TreeItemsAreDraggedBetweenSections)
{
    press(QStringLiteral("Nieuw"));
    engine().SelectSectie(QStringLiteral("DE"));
    TSimpleDrawObject *title = place(QStringLiteral("Nieuwe vaste tekst"), QPointF(100, 100));
    engine().ClearSelection();
    TSimpleDrawObject *line = place(QStringLiteral("Nieuwe lijn"), QPointF(100, 200));
    ASSERT_TRUE(title && line);
    TDocView *view = engine().ActiveView();
    QTreeWidget *tree = view->Tree;
    const auto objectItem = [&](const TSimpleDrawObject *o) -> QTreeWidgetItem * {
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if (view->ObjectOf(*it) == o)
                return *it;
        return nullptr;
    };
    // Presses the item, drags it over the tree and lets it go over the target.
    const auto drag = [&](QTreeWidgetItem *source, QTreeWidgetItem *target, bool accepted = true) {
        ASSERT_TRUE(source && target);
        tree->setCurrentItem(source);
        tree->scrollToItem(target);
        const QPoint at = tree->visualItemRect(target).center();
        std::unique_ptr<QMimeData> mime(tree->model()->mimeData(tree->selectionModel()->selectedIndexes()));
        QDragEnterEvent enter(at, Qt::MoveAction, mime.get(), Qt::LeftButton, {});
        QApplication::sendEvent(tree->viewport(), &enter);
        QDragMoveEvent move(at, Qt::MoveAction, mime.get(), Qt::LeftButton, {});
        QApplication::sendEvent(tree->viewport(), &move);
        EXPECT_EQ(move.isAccepted(), accepted); // what the pointer shows
        QDropEvent drop(QPointF(at), Qt::MoveAction, mime.get(), Qt::LeftButton, {});
        QApplication::sendEvent(tree->viewport(), &drop);
        EXPECT_EQ(drop.dropAction(), Qt::IgnoreAction); // the tree is rebuilt, never moves items
    };

    // The title onto the section "Body : Document": it goes to the band's first line.
    drag(objectItem(title), view->SectionItem(QStringLiteral("BO")));
    EXPECT_EQ(title->Sectie, QStringLiteral("BO"));
    EXPECT_EQ(title->Ypos, 0);
    EXPECT_EQ(title->Lijn(), 1);
    EXPECT_EQ(objectItem(title)->parent(), view->SectionItem(QStringLiteral("BO")));
    EXPECT_TRUE(view->SectionItem(QStringLiteral("BO"))->isExpanded());
    EXPECT_EQ(view->SectionItem(QStringLiteral("DE"))->childCount(), 1);

    // The line onto the title: in its section, before it.
    drag(objectItem(line), objectItem(title));
    EXPECT_EQ(line->Sectie, QStringLiteral("BO"));
    EXPECT_EQ(view->SectionItem(QStringLiteral("BO"))->indexOfChild(objectItem(line)), 0);
    EXPECT_EQ(view->SectionItem(QStringLiteral("BO"))->indexOfChild(objectItem(title)), 1);
    EXPECT_TRUE(engine().ActivePage()->Modified);

    // Sections and the root are not dragged; a drop on the root moves nothing.
    EXPECT_FALSE(view->SectionItem(QStringLiteral("BO"))->flags() & Qt::ItemIsDragEnabled);
    drag(objectItem(title), tree->topLevelItem(0), false);
    EXPECT_EQ(title->Sectie, QStringLiteral("BO"));
}

TEST_F(DesignerWindow, TheDemoTemplatesHeadingRuleRunsUnderItsHeadings)
{
    openLevel(0);
    TDocument *d = engine().ActivePage();
    ASSERT_TRUE(d);
    TSectie *bh = d->Findlist(QStringLiteral("BH"));
    ASSERT_TRUE(bh);
    const TDocView *view = engine().ActiveView();
    QRectF rule, headings;
    for (const auto &o : bh->Objects())
        (o->Kode == 6 ? rule : headings) |= view->ObjectRect(o.get());
    ASSERT_FALSE(rule.isNull());
    ASSERT_FALSE(headings.isNull());
    // The rule's stroke starts below the lowest heading and stays in its band.
    EXPECT_GE(rule.center().y() - 0.5, headings.bottom());
    EXPECT_LE(rule.center().y(), d->SectionOrigin(bh).y() + bh->HeightInPoints());
}

TEST_F(DesignerWindow, CopyTakesSnapshotsThatPasteAfterTheSourceIsGone)
{
    press(QStringLiteral("Nieuw"));
    engine().SelectSectie(QStringLiteral("DE"));
    TSimpleDrawObject *frame = place(QStringLiteral("Nieuw kader"), QPointF(100, 100));
    ASSERT_TRUE(frame);
    frame->LynNr = 4;
    press(QStringLiteral("Kopiëren"));
    press(QStringLiteral("Verwijderen"));
    TSectie *de = engine().ActivePage()->Findlist(QStringLiteral("DE"));
    EXPECT_TRUE(de->Objects().empty());
    press(QStringLiteral("Plakken"));
    press(QStringLiteral("Plakken"));
    ASSERT_EQ(de->Objects().size(), 2u);
    for (const auto &o : de->Objects()) {
        EXPECT_EQ(o->Kode, 4);
        EXPECT_EQ(o->LynNr, 0);
        EXPECT_NEAR(o->Xpos, PtToCm(100), 0.011);
    }
    // Closing the document asks first; the copies still paste into another one.
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    press(QStringLiteral("Document Sluiten"));
    EXPECT_EQ(engine().DocumentCount(), 0);
    press(QStringLiteral("Nieuw"));
    press(QStringLiteral("Plakken"));
    EXPECT_EQ(engine().ActivePage()->Objects().size(), 1);

    // Aligning lines objects up on the first one's position.
    engine().SelectSectie(QStringLiteral("DE"));
    TSimpleDrawObject *a = place(QStringLiteral("Nieuw kader"), QPointF(50, 300));
    TSimpleDrawObject *c = place(QStringLiteral("Nieuw kader"), QPointF(200, 400));
    engine().SetActiveObject(a);
    engine().SelectObject(c);
    press(QStringLiteral("Horizontaal Aligneren"));
    EXPECT_EQ(c->Ypos, a->Ypos);
    EXPECT_NE(c->Xpos, a->Xpos);
}

TEST_F(DesignerWindow, ThePropertyPanelShowsTheGroupsOfEachKind)
{
    press(QStringLiteral("Nieuw"));
    engine().SelectSectie(QStringLiteral("DE"));
    const struct {
        const char *button;
        QStringList shown;
    } rows[] = {
        {"Nieuwe lijn", {"Positie", "Tekst", "Kleur", "Afmeetingen", "Lijnen"}},
        {"Nieuw tekstvak", {"Positie", "Tekst", "Kleur", "Font", "Afmeetingen", "Lijnen", "Tekstbox"}},
        {"Nieuwe afbeelding", {"Positie", "Tekst", "Afmeetingen", "Bitmap"}},
        {"Nieuwe vaste tekst", {"Positie", "Tekst", "Kleur", "Font"}},
    };
    double y = 60;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.button);
        place(QLatin1String(row.button), QPointF(100, y));
        y += 80;
        QStringList shown;
        for (QGroupBox *g : form->findChildren<QGroupBox *>())
            if (g->isVisibleTo(form.get()) && g->title() != QLatin1String("Sectie"))
                shown << g->title();
        QStringList expected = row.shown;
        shown.sort();
        expected.sort();
        EXPECT_EQ(shown, expected);
    }
    // A variable-height text box shows only "Positie" and "Tekst".
    TSimpleDrawObject *box = place(QStringLiteral("Nieuw tekstvak"), QPointF(100, 500));
    box->Kode = 5;
    engine().SetActiveObject(box);
    EXPECT_FALSE(form->GBtext->isVisibleTo(form.get()));
    EXPECT_TRUE(form->gbPositie->isVisibleTo(form.get()));
}

TEST_F(DesignerWindow, CancellingTheColourFrameRestoresTheColour)
{
    press(QStringLiteral("Nieuw"));
    engine().SelectSectie(QStringLiteral("DE"));
    TSimpleDrawObject *frame = place(QStringLiteral("Nieuw kader"), QPointF(100, 100));
    ASSERT_TRUE(frame);
    const quint32 before = frame->FntFColor;
    form->BTNToonFColor->click();
    ASSERT_TRUE(form->ColorPickerFrame1->isVisible());
    for (quint32 c : {0xFFFF0000u, 0xFF00FF00u, 0x800000FFu}) {
        form->ColorPickerFrame1->SetColor(c);
        EXPECT_EQ(frame->FntFColor, c); // live, as the user drags
    }
    EXPECT_FALSE(engine().UsedColorList.contains(0xFF00FF00u));
    form->ColorPickerFrame1->BTNcancel->click();
    EXPECT_FALSE(form->ColorPickerFrame1->isVisible());
    EXPECT_EQ(frame->FntFColor, before);
}

TEST_F(DesignerWindow, DocumentTextsImagesAndTheTestReminder)
{
    openLevel(0); // the demo template
    ASSERT_FALSE(engine().ActivePage()->Objects().isEmpty());
    // A picture of the window to look at, when a folder for it is named.
    if (const QString shots = qEnvironmentVariable("KSB_SCREENSHOT_DIR"); !shots.isEmpty()) {
        form->resize(1400, 900);
        engine().ActiveView()->RedrawNow();
        QCoreApplication::processEvents();
        form->grab().save(shots + QStringLiteral("/designer.png"));
    }
    TSimpleDrawObject *variable = nullptr;
    for (TSimpleDrawObject *o : engine().ActivePage()->Objects())
        if (o->Kode == 2)
            variable = o;
    ASSERT_TRUE(variable);
    engine().SetActiveObject(variable);

    // "Documenttekst" ticked: "Help" picks a document text of the dossier.
    const QStringList titles = column(QStringLiteral("SELECT titel FROM ksbteksten WHERE dossierid = 1 ORDER BY titel"));
    form->CHVar9->setChecked(true);
    Presenter::instance().answer(QStringLiteral("KSB9055Form"), Presenter::pressKey(Qt::Key_F12));
    form->BTNHelp->click();
    EXPECT_FALSE(form->EDtext->text().isEmpty());
    ASSERT_FALSE(titles.isEmpty());
    EXPECT_TRUE(titles.contains(form->EDtext->text())) << form->EDtext->text().toStdString();

    // "Afbeeldingen": an image stored while the images window is open is offered after.
    const int before = form->CBbitmap->count();
    EXPECT_GE(before, 2);
    Presenter::instance().answer(QStringLiteral("DOS9050Form"), [this](QDialog &d) {
        QSqlQuery(db()).exec(QStringLiteral("INSERT INTO dosbmp (dossierid, volgnr, naam, btype, bwidth, bheight) "
                                            "VALUES (1, 99, 'Stempel.png', 1, 10, 10)"));
        d.reject();
    });
    press(QStringLiteral("Afbeeldingen"));
    EXPECT_EQ(form->CBbitmap->count(), before + 1);
    EXPECT_GE(form->CBbitmap->findText(QStringLiteral("Stempel.png")), 0);

    // "Test Rappel" archives the letter rendered from the saved template, its variables
    // filled in.
    press(QStringLiteral("Test Rappel"));
    ASSERT_TRUE(waitFor([this] {
        ksb::standin::runPendingJobs(db());
        return !column(QStringLiteral("SELECT rnr FROM rapporten WHERE rnr = 9310")).isEmpty();
    }));
    QSqlQuery q(db());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT content FROM rapporten WHERE rnr = 9310")) && q.next());
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("test.pdf"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(q.value(0).toByteArray());
    f.close();
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(file), QPdfDocument::Error::None);
    const QString text = pdf.getAllText(0).text();
    EXPECT_TRUE(text.contains(QStringLiteral("Betreft : herinnering openstaande facturen"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Te betalen"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("#TOTSALDO"))) << text.toStdString();
}

TEST_F(DesignerWindow, OnA1366By768ScreenThePanelFitsItsColumnAndTheTreeShowsWholeNames)
{
    form->resize(1366, 768);
    openLevel(0);
    TDocument *d = engine().ActivePage();
    ASSERT_TRUE(d);
    // A fixed text selected: the text, position, font and colour groups show.
    TSimpleDrawObject *opening = nullptr;
    for (TSimpleDrawObject *o : d->Objects())
        if (o->Kode == 1 && o->Var1().startsWith(QStringLiteral("Volgende documenten")))
            opening = o;
    ASSERT_TRUE(opening);
    engine().SetActiveObject(opening);
    QCoreApplication::processEvents();

    auto *scroll = form->TCItems->findChild<QScrollArea *>();
    ASSERT_TRUE(scroll);
    EXPECT_LE(scroll->widget()->minimumSizeHint().width(), scroll->viewport()->width()) << "no sideways scrolling";
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    for (QWidget *w : scroll->widget()->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(form.get()))
            continue;
        const QRect inPanel(w->mapTo(scroll->viewport(), QPoint(0, 0)), w->size());
        EXPECT_LE(inPanel.right(), scroll->viewport()->width()) << w->objectName().toStdString();
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            EXPECT_GE(b->width(), b->sizeHint().width()) << "whole caption " << b->text().toStdString();
    }

    // Every object of the tree by its whole name, none cut off.
    QTreeWidget *tree = engine().ActiveView()->Tree;
    tree->expandAll();
    QCoreApplication::processEvents();
    bool seen = false;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const QTreeWidgetItem *item = *it;
        if (const TSimpleDrawObject *o = engine().ActiveView()->ObjectOf(item)) {
            EXPECT_EQ(item->text(0), o->TreeName());
            seen = seen || item->text(0) == opening->Var1();
        }
        // Within the tree's width, on as many lines as the name needs.
        const QRect r = tree->visualItemRect(item);
        EXPECT_LE(r.right(), tree->viewport()->width()) << item->text(0).toStdString();
        const QRect needed = tree->fontMetrics().boundingRect(QRect(0, 0, r.width() - 8, 10000), Qt::TextWordWrap,
                                                              item->text(0));
        EXPECT_GE(r.height(), needed.height()) << item->text(0).toStdString();
    }
    EXPECT_TRUE(seen);
    if (const QString out = qEnvironmentVariable("KSB_SCREENSHOTS"); !out.isEmpty())
        form->grab().save(QDir(out).filePath(QStringLiteral("designer-1366x768.png")));
}

TEST_F(DesignerWindow, TheTemplateFileIsExportedAndImported)
{
    openLevel(0);
    const QStringList original = fileOf(engine().ActivePage());
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("1ste Rappel.xml"));
    Presenter::instance().answer(QStringLiteral("SaveDialog"), Presenter::chooseFile(file));
    press(QStringLiteral("Exporteren van XLM"));
    ASSERT_TRUE(QFile::exists(file));
    Presenter::instance().answer(QStringLiteral("OpenDialog"), Presenter::chooseFile(file));
    press(QStringLiteral("Importeren van XML"));
    ASSERT_EQ(engine().DocumentCount(), 2);
    EXPECT_EQ(fileOf(engine().ActivePage()), original);
    EXPECT_EQ(messages(), QStringList());
}

// The demo's first level with its stored template rows damaged (a position of 1e300 cm, a
// section of endless lines) opens empty with the reason shown; nothing of its rows is drawn.
TEST_F(DesignerWindow, DamagedTemplateRowsOpenEmptyWithTheReason)
{
    for (const char *damage : {"xpos = 1e300", "lijn = 2147483647"}) {
        SCOPED_TRACE(damage);
        QSqlQuery q(db());
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE rg_rows SET %1 WHERE rowid = (SELECT MAX(rowid) FROM rg_rows WHERE "
                                          "dossierid = 1 AND soort = 0 AND kode <> 11)")
                               .arg(QLatin1String(damage))));
        messages();
        openLevel(0);
        ASSERT_TRUE(engine().ActivePAge());
        const QStringList shown = messages();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].contains(QStringLiteral("De layout kan niet gelezen worden."))) << shown[0].toStdString();
        for (const auto &s : engine().ActivePage()->AllSections)
            EXPECT_TRUE(s->Objects().empty()) << s->Sectie.toStdString();
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE rg_rows SET xpos = 1, lijn = 1 WHERE dossierid = 1 AND soort = 0 AND "
                                          "(xpos > 1000 OR lijn > 1000)")));
    }
}
