// The document file viewer driven as a user would against the stand-in's demo documents:
// the file list of the bound document, the XML filter, pages, the zoom table and rotation,
// text selection, an encrypted PDF, adding and deleting by level and saving a copy.
#include "DemoDossierFixture.h"
#include "DocumentWindows.h"
#include "EInvoicingServices.h"
#include <QPointer>
#include "DocumentActions.h"
#include "KSB0010.h"
#include "KSB0100.h"
#include "TextFile.h"
#include "PDFViewerFrame.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "MemTable.h"
#include "Presenter.h"
#include "ScreenPlacement.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QScopeGuard>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTest>

using namespace ClientVar;
using ksb::memtable::FieldType;
using ksb::ui::Presenter;

namespace {

// Holds a list of three purchases and a viewer window that is shown but not yet bound. Tests
// choose a record with goTo and call StartDSRBinding; after that, moving in the list alone makes
// the viewer follow.
class DocumentViewer : public DemoDossierFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first: the database and the data module used further down belong
        // to it.
        DemoDossierFixture::SetUp();
        // These four fields together identify a document; the viewer looks up its files by them.
        // They have to be defined before the list is opened.
        list.AddField(QStringLiteral("bjnr"), FieldType::Integer);
        list.AddField(QStringLiteral("soortdoc"), FieldType::String, 1);
        list.AddField(QStringLiteral("dagb"), FieldType::String, 6);
        list.AddField(QStringLiteral("volgnr"), FieldType::Integer);
        list.Open();
        // The order fixes what the row numbers mean in the tests: row 1 is purchase 3 with four
        // files, row 2 is purchase 4 with one and row 3 is purchase 2 with none.
        for (int volgnr : {3, 4, 2}) {
            list.Append();
            list.FieldByName(QStringLiteral("bjnr")).SetAsInteger(1);
            list.FieldByName(QStringLiteral("soortdoc")).SetAsString(QStringLiteral("A"));
            list.FieldByName(QStringLiteral("dagb")).SetAsString(QStringLiteral("AANK"));
            list.FieldByName(QStringLiteral("volgnr")).SetAsInteger(volgnr);
            list.Post();
        }
        // Appending left the cursor on the last record; a test that binds without moving expects
        // purchase 3.
        list.First();
        // Purchase 4 carries one file: a one-page PDF.
        addFile(4, 1, QStringLiteral("Factuur INV-7781.pdf"), ksb::standin::demoPdf(QStringLiteral("Factuur INV"), 1));
        window = std::make_unique<TKSB0010Form>(dm.get());
        // Visibility checks such as LYleft->isVisible() are true only inside a window that is
        // shown.
        window->show();
        // A shortcut into the window, which owns the frame; it is not to be used once the window
        // is reset.
        frame = window->PDFViewerFrame;
    }
    void TearDown() override
    {
        // The window was built on the base fixture's data module, so it has to go before that
        // fixture is torn down.
        window.reset();
        DemoDossierFixture::TearDown();
    }
    // Adds a file to a purchase in journal AANK of dossier 1. The name serves as file name and
    // description, and its last part gives the extension: "Factuur INV-7781.pdf" is stored with
    // ".pdf".
    void addFile(int volgnr, int filenr, const QString &name, const QByteArray &content)
    {
        QSqlQuery q(db());
        q.prepare(QStringLiteral("INSERT INTO docfiles (dossierid, bjnr, soortdoc, dagb, volgnr, filenr, type, filename, "
                                 "ext, oms, content) VALUES (1, 1, 'A', 'AANK', ?, ?, 0, ?, ?, ?, ?)"));
        // Bound by position, so the order must match the placeholders: volgnr, filenr, filename,
        // ext, oms, content.
        for (const QVariant &v : QVariantList{volgnr, filenr, name, QStringLiteral(".") + name.section(u'.', -1), name,
                                              content})
            q.addBindValue(v);
        // A failed ASSERT leaves only this helper; the test that called it carries on and is
        // marked as failed.
        ASSERT_TRUE(q.exec());
    }
    // Rows count from 1. While a viewer is bound to the list, this call also switches it to that
    // document's files.
    void goTo(int row)
    {
        list.SetRecNo(row);
    }
    QWidget *view() const { return frame->findChild<QWidget *>(QStringLiteral("FPdfView")); }
    // Page sizes and text positions are in points, 72 to the inch. At 96 pixels per inch an A4
    // width of 595 points is 793.33 and rounds to 793.
    int pixels(double points) const { return qRound(points * frame->PixelsPerInch / 72); }
    static void click(QPushButton *b)
    {
        // Checked first so that a disabled button fails by name, instead of the click passing
        // without effect and a later check failing obscurely.
        ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // The enabled page buttons as a text: first, previous, number, next, last.
    QString pageButtons() const
    {
        // On the first of three pages this reads "00111": no way back, but the page number, next
        // and last are on.
        QString out;
        for (QPushButton *b : {frame->BTNfirstpage, frame->BTNprevpage, frame->BTNPageNumber, frame->BTNnextpage,
                               frame->BTNlastpage})
            out += b->isEnabled() ? u'1' : u'0';
        return out;
    }

    // Declared before the window, so it outlives it: members are destroyed in reverse order and
    // the window may still be bound to this list.
    ksb::memtable::TFDMemTable list;
    std::unique_ptr<TKSB0010Form> window;
    TPDFViewerFrame *frame = nullptr;
};

// One walk through the three rows of the list, so each part starts from where the one before left
// the viewer.
TEST_F(DocumentViewer, ListsTheFilesOfTheBoundDocumentAndShowsEachKind)
{
    window->StartDSRBinding(&list);
    // Three visual files of four: the XML is left out.
    EXPECT_EQ(frame->CDSscans.RecordCount(), 3);
    // The pane with the file list shows only when there is more than one file to choose from.
    EXPECT_TRUE(frame->LYleft->isVisible());
    EXPECT_EQ(frame->EDdoccount->text(), QStringLiteral("1/3"));
    EXPECT_EQ(frame->TCmain->currentWidget(), frame->TIpdf);
    EXPECT_EQ(frame->BTNPageNumber->text(), QStringLiteral("1 of 3"));
    EXPECT_EQ(pageButtons(), QStringLiteral("00111"));
    click(frame->BTNnextpage);
    EXPECT_EQ(frame->BTNPageNumber->text(), QStringLiteral("2 of 3"));
    EXPECT_EQ(pageButtons(), QStringLiteral("11111"));
    frame->LastPage();
    EXPECT_EQ(pageButtons(), QStringLiteral("11100"));
    EXPECT_TRUE(frame->LBLerror->isHidden());

    // All files: the XML as text, the image as a picture.
    QTest::mouseClick(frame->RBshow_all, Qt::LeftButton);
    // Lifting the filter adds the XML and starts again at the first file, hence 1/4 in the next
    // check.
    ASSERT_EQ(frame->CDSscans.RecordCount(), 4);
    EXPECT_EQ(frame->EDdoccount->text(), QStringLiteral("1/4"));
    // Two steps from file 1 reach file 3, the XML, which is shown as text in its own tab; the next
    // step reaches the image.
    click(frame->BTNnextdoc);
    click(frame->BTNnextdoc);
    EXPECT_EQ(frame->TCmain->currentWidget(), frame->TIxml);
    EXPECT_TRUE(frame->MEMOxml->toPlainText().contains(QStringLiteral("<Supplier>Kantoor Claes</Supplier>")));
    EXPECT_TRUE(frame->BTNsave->isEnabled());
    click(frame->BTNnextdoc);
    EXPECT_EQ(frame->TCmain->currentWidget(), frame->TIimage);
    EXPECT_FALSE(frame->ImageViewer->pixmap().isNull());
    EXPECT_EQ(frame->EDdoccount->text(), QStringLiteral("4/4"));

    // One file: no list pane; one page: no page buttons.
    goTo(2);
    EXPECT_TRUE(frame->LYleft->isHidden());
    EXPECT_EQ(frame->BTNPageNumber->text(), QStringLiteral("1 of 1"));
    EXPECT_EQ(pageButtons(), QStringLiteral("00000"));

    // No files: the empty page, only Add.
    goTo(3);
    EXPECT_EQ(frame->TCmain->currentWidget(), frame->TIunknown);
    EXPECT_TRUE(frame->BTNadd->isEnabled());
    for (QPushButton *b : {frame->BTNsave, frame->BTNprint, frame->BTNopen, frame->BTNdelete, frame->BTNrotate})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();

    // Unbound, the viewer keeps what it shows.
    window->close();
    goTo(1);
    EXPECT_EQ(frame->TCmain->currentWidget(), frame->TIunknown);
}

TEST_F(DocumentViewer, ZoomTableFitAndRotation)
{
    goTo(2); // the one-page A4
    window->StartDSRBinding(&list);
    const auto zoomTo = [&](int index) { frame->CBzoom->setCurrentIndex(index); };
    // Index is the position in the zoom box. 10% and 400% are the ends of the scale, so there one
    // of the two buttons is off; entry 9 shows the page at 100% with both off.
    const struct {
        int index;
        double factor;
        bool out, in;
    } cases[] = {{0, 0.1, false, true}, {4, 1, true, true}, {8, 4, true, false}, {9, 1, false, false}};
    for (const auto &c : cases) {
        zoomTo(c.index);
        EXPECT_EQ(view()->width(), pixels(c.factor * 595)) << c.index;
        EXPECT_EQ(view()->height(), pixels(c.factor * 842)) << c.index;
        EXPECT_EQ(frame->BTNzoomout->isEnabled(), c.out) << c.index;
        EXPECT_EQ(frame->BTNzoomin->isEnabled(), c.in) << c.index;
    }
    // The viewport is the room inside the scroll area, without frame or scroll bars, and is what
    // both fit modes measure against.
    const QSize box = frame->ScrollBox->viewport()->size();
    zoomTo(10); // the whole page in the box
    // The smaller of the two ratios wins, otherwise the page would stick out on the other side.
    const double fitPage = std::min(box.width() / (595.0 * frame->PixelsPerInch / 72),
                                    box.height() / (842.0 * frame->PixelsPerInch / 72));
    EXPECT_EQ(view()->height(), pixels(fitPage * 842));
    EXPECT_FALSE(frame->BTNzoomin->isEnabled());
    zoomTo(11); // the page width
    // Fit to width leaves 24 pixels free; the tolerance of 1 allows for rounding.
    EXPECT_NEAR(view()->width(), box.width() - 24, 1);
    // Steps on from entry 11 and comes out at 0, so the choices go round.
    frame->ScrollZoom();
    EXPECT_EQ(frame->CBzoom->currentIndex(), 0);
    click(frame->BTNzoomin);
    EXPECT_EQ(frame->CBzoom->currentText(), QStringLiteral("25%"));

    // A quarter back: the page lies on its side, its height now the width.
    zoomTo(4);
    click(frame->BTNrotate);
    EXPECT_EQ(view()->width(), pixels(842));
    EXPECT_EQ(view()->height(), pixels(595));
    zoomTo(10);
    // Width and height trade places in the fit as well; computing it from the unturned page would
    // give another factor.
    const double turnedFit = std::min(box.width() / (842.0 * frame->PixelsPerInch / 72),
                                      box.height() / (595.0 * frame->PixelsPerInch / 72));
    EXPECT_EQ(view()->width(), pixels(turnedFit * 842));
}

// The mouse events go straight to the page widget, at places given in points of the demo invoice.
TEST_F(DocumentViewer, DraggingCopiesTheTextEitherWayAndADoubleClickTakesAWord)
{
    window->StartDSRBinding(&list);
    frame->CBzoom->setCurrentIndex(4); // 100%: a point is ppi/72 pixels
    QWidget *page = view();
    // Both points lie at the same height, on the first line of text, so the drag runs along one
    // line.
    const QPoint left(pixels(70), pixels(78)), right(pixels(260), pixels(78));
    // Emptied before each gesture, so text left by an earlier one cannot make a check pass.
    QApplication::clipboard()->clear();
    QTest::mousePress(page, Qt::LeftButton, {}, left);
    QTest::mouseMove(page, right);
    QTest::mouseRelease(page, Qt::LeftButton, {}, right);
    const QString forward = QApplication::clipboard()->text();
    EXPECT_TRUE(forward.startsWith(QStringLiteral("Factuur F2211"))) << forward.toStdString();
    QApplication::clipboard()->clear();
    // The same drag from right to left has to give the same text, in reading order.
    QTest::mousePress(page, Qt::LeftButton, {}, right);
    QTest::mouseMove(page, left);
    QTest::mouseRelease(page, Qt::LeftButton, {}, left);
    EXPECT_EQ(QApplication::clipboard()->text(), forward);

    QApplication::clipboard()->clear();
    QTest::mouseDClick(page, Qt::LeftButton, {}, QPoint(pixels(90), pixels(78)));
    EXPECT_EQ(frame->SelectedText(), QStringLiteral("Factuur"));
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty()) << "a word is highlighted, not copied";
    // In a VAT number only the group of digits under the pointer.
    const QString all = frame->FPdf->getAllText(0).text();
    // Finds the place to click from the text itself: the index of "456" plus one is the middle
    // digit, and its rectangle in points becomes pixels. At 100% zoom no further factor is needed.
    const QRectF digit = frame->FPdf->getSelectionAtIndex(0, int(all.indexOf(QStringLiteral("456"))) + 1, 1).boundingRectangle();
    QTest::mouseDClick(page, Qt::LeftButton, {}, QPoint(pixels(digit.center().x()), pixels(digit.center().y())));
    EXPECT_EQ(frame->SelectedText(), QStringLiteral("456"));
}

TEST_F(DocumentViewer, AnEncryptedPdfAsksItsPasswordOnce)
{
    // Given to purchase 2, which has no files otherwise, so that moving to row 3 is what opens the
    // encrypted PDF.
    addFile(2, 1, QStringLiteral("Geheim.pdf"), ksb::standin::demoPdf(QStringLiteral("Geheim"), 2, QStringLiteral("sesam")));
    // Stands for a password typed earlier; the prompt must offer it as its starting text.
    PdfPassword = QStringLiteral("vorige");
    // Registered ahead of time, since the prompt opens within goTo(3) and has to be answered
    // there.
    Presenter::instance().answer(QStringLiteral("PdfPasswordForm"), [](QDialog &d) {
        auto &ask = static_cast<QInputDialog &>(d);
        EXPECT_EQ(ask.textValue(), QStringLiteral("vorige")) << "the password typed last";
        EXPECT_EQ(ask.windowTitle(), QStringLiteral("Enter Password"));
        ask.setTextValue(QStringLiteral("sesam"));
        ask.accept();
    });
    window->StartDSRBinding(&list);
    goTo(3);
    EXPECT_EQ(frame->BTNPageNumber->text(), QStringLiteral("1 of 2"));
    // The password that worked replaces the remembered one.
    EXPECT_EQ(PdfPassword, QStringLiteral("sesam"));

    Presenter::instance().answer(QStringLiteral("PdfPasswordForm"), [](QDialog &d) {
        static_cast<QInputDialog &>(d).setTextValue(QStringLiteral("fout"));
        d.accept();
    });
    // Discards the dialogs so far, so the count after the refresh covers that step only.
    Presenter::instance().takeHistory();
    // With "sesam" still remembered the refresh would not need to ask, and the wrong answer would
    // never be given.
    PdfPassword.clear();
    click(frame->BTNrefresh);
    // A wrong password ends in the error label, not in a second prompt.
    EXPECT_EQ(Presenter::instance().takeHistory().size(), 1) << "one prompt";
    EXPECT_TRUE(frame->LBLerror->isVisible());
    EXPECT_EQ(frame->LBLerror->text(),
              QStringLiteral("FOUT bij weergave PDF document : Password required or incorrect password"));
    EXPECT_TRUE(frame->BTNadd->isEnabled());
    EXPECT_FALSE(frame->BTNnextpage->isEnabled());
    // The remembered password is a global; clearing it keeps "fout" out of the tests that follow.
    PdfPassword.clear();
}

// The level is read at the click: for a viewer the buttons are enabled, as click requires, yet
// nothing happens.
TEST_F(DocumentViewer, UsersAddAndDeleteViewersDoNotAndACopyIsSavedWithItsExtension)
{
    goTo(2);
    window->StartDSRBinding(&list);
    const QString upload = dir.filePath(QStringLiteral("Creditnota.pdf"));
    QFile f(upload);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ksb::standin::demoPdf(QStringLiteral("Creditnota"), 1));
    // Closed before the viewer reads it, so the whole content is on disk.
    f.close();

    KSBLevel = ulViewer;
    Presenter::instance().takeHistory();
    click(frame->BTNadd);
    click(frame->BTNdelete);
    EXPECT_TRUE(Presenter::instance().takeHistory().isEmpty()) << "no dialog for a viewer";
    EXPECT_EQ(frame->CDSscans.RecordCount(), 1);

    KSBLevel = ulAdmin;
    Presenter::instance().answer(QStringLiteral("OpenDialog"), Presenter::chooseFile(upload));
    click(frame->BTNadd);
    // The added file shows at once without binding again, and as there are now two files the list
    // pane appears.
    ASSERT_EQ(frame->CDSscans.RecordCount(), 2);
    EXPECT_TRUE(frame->LYleft->isVisible());
    // Ordering by filenr also shows that the new file was numbered after the existing one.
    EXPECT_EQ(column(QStringLiteral("SELECT oms FROM docfiles WHERE dossierid = 1 AND dagb = 'AANK' AND volgnr = 4 "
                                    "ORDER BY filenr")),
              (QStringList{QStringLiteral("Factuur INV-7781.pdf"), QStringLiteral("Creditnota.pdf")}));

    // Saved under a name without extension: the copy's own is added.
    const QString target = dir.filePath(QStringLiteral("kopie"));
    Presenter::instance().answer(QStringLiteral("SaveDialog"), Presenter::chooseFile(target));
    click(frame->BTNsave);
    EXPECT_TRUE(QFile::exists(target + QStringLiteral(".pdf")));
    // The same name again leaves the first copy and tells the user.
    const QByteArray before = [&] {
        QFile saved(target + QStringLiteral(".pdf"));
        saved.open(QIODevice::ReadOnly);
        return saved.readAll();
    }();
    Presenter::instance().answer(QStringLiteral("SaveDialog"), Presenter::chooseFile(target));
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNok")));
    // Reading the messages also empties them, so this call drops older ones and the check below
    // counts just the refusal.
    messages();
    click(frame->BTNsave);
    EXPECT_EQ(messages().size(), 1);
    QFile saved(target + QStringLiteral(".pdf"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), before);

    // Deleting asks for confirmation first; BTNja agrees to it.
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    click(frame->BTNdelete);
    EXPECT_EQ(frame->CDSscans.RecordCount(), 1);
}

} // namespace

TEST_F(DocumentViewer, AFileThatCouldRunIsNeitherOpenedNorPrinted)
{
    // The length is given because the content ends in a zero byte, which a plain C string would
    // lose.
    addFile(2, 1, QStringLiteral("setup.exe"), QByteArray("MZ\x90\x00", 4));
    goTo(3);
    window->StartDSRBinding(&list);
    EXPECT_EQ(frame->TCmain->currentWidget(), frame->TIunknown);
    // The buttons stay on for such a file; opening and printing are refused at the click, with a
    // message.
    for (QPushButton *b : {frame->BTNopen, frame->BTNprint, frame->BTNsave, frame->BTNdelete})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    messages();
    for (QPushButton *b : {frame->BTNopen, frame->BTNprint}) {
        // One answer per click, as each of the two refusals opens a message box of its own.
        Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNok")));
        click(b);
    }
    const QStringList told = messages();
    // ASSERT, since the next lines index both entries. They come in click order: opening first,
    // then printing.
    ASSERT_EQ(told.size(), 2);
    EXPECT_TRUE(told[0].contains(QStringLiteral("kan niet vanuit Quarnel geopend worden"))) << told[0].toStdString();
    EXPECT_TRUE(told[1].contains(QStringLiteral("uw eigen programma"))) << told[1].toStdString();
}

TEST_F(DocumentViewer, TheEntryWindowShowsTheFilesAsTheUserChose)
{
    const QString oldParFolder = ParFolder;
    // ParFolder is a global, so it is put back however the test ends, also after a failed ASSERT.
    const auto restore = qScopeGuard([&] { ParFolder = oldParFolder; });
    // The closing slash matters: file names are appended directly, as in "par/" + "demo" +
    // "_SFT.par".
    ParFolder = dir.filePath(QStringLiteral("par/"));
    QDir().mkpath(ParFolder);
    UserLoginName = QStringLiteral("demo");
    const auto setting = [&](const char *suffix, const QString &line) {
        ASSERT_TRUE(ksb::rtl::writeTextFileLines(ParFolder + QStringLiteral("demo") + QLatin1String(suffix), {line}));
    };
    {
        // The entry window takes its viewer mode when it is constructed, so each setting is
        // written first and then tried on a new window.
        TKSB0100Form none(dm.get());
        EXPECT_EQ(none.CurrPDFFrame, nullptr) << "no setting, no viewer";
    }
    // A pane beside the entry, 320 wide, following the entry's list; Ctrl keys page and zoom.
    setting("_SFT.par", QStringLiteral("1"));
    setting("_1100.par", QStringLiteral("320"));
    {
        TKSB0100Form entry(dm.get());
        entry.resize(1400, 720);
        entry.show();
        ASSERT_NE(entry.CurrPDFFrame, nullptr);
        EXPECT_EQ(entry.LYscan->width(), 320);
        entry.StartDSRBinding(false, &list);
        TPDFViewerFrame *pane = entry.CurrPDFFrame;
        EXPECT_EQ(pane->BTNPageNumber->text(), QStringLiteral("1 of 3"));
        // Ctrl+F12 turns to the next page and Ctrl+End picks zoom entry 11, the page width. The
        // keys go to the entry window, not to the pane.
        QTest::keyClick(&entry, Qt::Key_F12, Qt::ControlModifier);
        EXPECT_EQ(pane->BTNPageNumber->text(), QStringLiteral("2 of 3"));
        QTest::keyClick(&entry, Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(pane->CBzoom->currentIndex(), 11);
        goTo(2);
        EXPECT_EQ(pane->BTNPageNumber->text(), QStringLiteral("1 of 1"));
        entry.StopDSRBinding();
        entry.close();
    }
    QStringList width;
    // Read after the window has closed: the pane width must still be stored as it was.
    ASSERT_TRUE(ksb::rtl::readTextFileLines(ParFolder + QStringLiteral("demo_1100.par"), width));
    EXPECT_EQ(width.value(0), QStringLiteral("320"));

    // A window of its own, shown when the entry binds its list and closed when it stops.
    setting("_SFT.par", QStringLiteral("2"));
    TKSB0100Form entry(dm.get());
    ASSERT_NE(entry.KSB0010, nullptr);
    entry.StartDSRBinding(false, &list);
    EXPECT_TRUE(entry.KSB0010->isVisible());
    // The list still stands on row 2 from the block above, so it is the one file of purchase 4.
    EXPECT_EQ(entry.CurrPDFFrame->CDSscans.RecordCount(), 1);
    entry.StopDSRBinding();
    EXPECT_FALSE(entry.KSB0010->isVisible());
}

// "Open gekoppelde bestanden" in the entry window: a viewer of its own over the shown
// document's files, freed when the user closes it.
TEST_F(DocumentViewer, TheEntryWindowOpensTheDocumentsFilesInAViewerOfItsOwn)
{
    // The registered windows are shared by the session; the guard puts the former set back, so
    // later tests do not find the ones registered here.
    const auto saved = TDMForm::DocumentWindows();
    const auto restore = qScopeGuard([saved] { TDMForm::DocumentWindows() = saved; });
    RegisterDocumentWindows(dm.get());
    TKSB0100Form entry(dm.get());
    entry.show();
    entry.OpenDoc(1, QStringLiteral("A"), QStringLiteral("AANK"), 3, -1, -1);
    ASSERT_TRUE(entry.BTNdocdf_visuals->isEnabled());
    QTest::mouseClick(entry.BTNdocdf_visuals, Qt::LeftButton);
    TKSB0010Form *viewer = nullptr;
    // The new viewer is not handed to the test, so it is looked for among the top-level windows,
    // leaving out the fixture's own.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *v = qobject_cast<TKSB0010Form *>(w); v && v != window.get() && v->isVisible())
            viewer = v;
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->PDFViewerFrame->CDSscans.RecordCount(), 3) << "the visual files of purchase 3";
    // Becomes null when the object is destroyed, which a plain pointer could not show.
    QPointer<TKSB0010Form> gone(viewer);
    viewer->close();
    // The viewer may be freed only once the event loop runs again, so the test waits up to five
    // seconds for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gone.isNull(); }, 5000));
}

// "Open XML/UBL bestand": the linked XML/UBL files of the shown document through the
// session's slot, offered only once a window is installed; a document they changed is
// read again.
TEST_F(DocumentViewer, TheEntryWindowOpensTheLinkedXmlFilesAndReadsAChangedDocumentAgain)
{
    auto &slot = ksb::session::einvoicingWindows().OpenLinkedXMLFiles;
    const auto saved = slot;
    // The function put in the slot refers to local variables of this test, so it must not stay
    // there after the test ends.
    const auto restore = qScopeGuard([&slot, saved] { slot = saved; });
    slot = nullptr;
    TKSB0100Form entry(dm.get());
    entry.show();
    entry.OpenDoc(1, QStringLiteral("A"), QStringLiteral("AANK"), 3, -1, -1);
    EXPECT_FALSE(entry.BTNdocdf_xml->isEnabled());

    QStringList opened;
    bool changed = false;
    // Writes the new reference on every call but reports it only when changed is set. The two
    // clicks thus differ in the return value alone, and that decides whether the document is read
    // again.
    slot = [&](QWidget *owner, const TDOCh &h) {
        EXPECT_EQ(owner, &entry);
        opened << QStringLiteral("%1 %2 %3").arg(h.Dagb).arg(h.Volgnr).arg(h.Status);
        QSqlQuery q(db());
        EXPECT_TRUE(q.exec(QStringLiteral("UPDATE doc_headers SET ref = 'Gewijzigd' WHERE dossierid = 1 AND dagb = 'AANK' "
                                          "AND volgnr = 3")));
        return changed;
    };
    // Whether the button is on is settled when a document opens, so the document is opened again
    // now that the slot is filled.
    entry.OpenDoc(1, QStringLiteral("A"), QStringLiteral("AANK"), 3, -1, -1);
    ASSERT_TRUE(entry.BTNdocdf_xml->isEnabled());
    click(entry.BTNdocdf_xml);
    // The database already holds the new reference here; the window still shows its earlier copy
    // because the slot returned false.
    EXPECT_NE(entry.CurrDOCh.Ref, QStringLiteral("Gewijzigd")) << "nothing changed, nothing read";
    changed = true;
    click(entry.BTNdocdf_xml);
    EXPECT_EQ(opened, QStringList(2, QStringLiteral("AANK 3 1")));
    EXPECT_EQ(entry.CurrDOCh.Ref, QStringLiteral("Gewijzigd"));
}

// The viewer opens whole on the screen's available area whatever its design size or the
// position the user left it at: larger than the screen, past its bottom right, or above
// and left of it (a screen that was unplugged).
TEST_F(DocumentViewer, OpensWholeOnTheScreenWhateverItsStoredPosition)
{
    // Applies to the whole application, hence the guard that switches it off again.
    ksb::ui::keepWindowsInsideScreen();
    const auto off = qScopeGuard([] { ksb::ui::keepWindowsInsideScreen(false); });
    window->close();
    ParFolder = dir.filePath(QStringLiteral("par/"));
    QDir().mkpath(ParFolder);
    const QRect area = QApplication::primaryScreen()->availableGeometry();
    // The case without a stored position comes first: the others store one under the same name,
    // and nothing removes it.
    const struct {
        const char *what;
        QRect stored; // none: the design size
    } cases[] = {
        {"the design size", QRect()},
        {"larger than the screen", QRect(area.left() + 40, area.top() + 30, area.width() + 300, area.height() + 200)},
        {"past the bottom right", QRect(area.right() - 100, area.bottom() - 80, 600, 400)},
        {"above and left of the screen", QRect(area.left() - 700, area.top() - 500, 600, 400)},
    };
    for (const auto &c : cases) {
        if (c.stored.isValid()) {
            QWidget placed;
            // A bare widget stands in for the viewer, so a position can be stored without moving a
            // real one there.
            placed.setGeometry(c.stored);
            dm->SavePosition(QStringLiteral("KSB0010"), &placed);
        }
        TKSB0010Form viewer(dm.get());
        viewer.StartDSRBinding(&list);
        viewer.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer)) << c.what;
        goTo(2); // the document with a PDF: its page is shown in the viewer
        QApplication::processEvents();
        // The frame includes the title bar and borders, which must be on the screen too.
        const QRect frame = viewer.frameGeometry();
        EXPECT_TRUE(area.contains(frame)) << c.what << ": " << frame.x() << "," << frame.y() << " " << frame.width()
                                          << "x" << frame.height();
        // Leaves out the case that is larger than the screen: that window has to shrink, while the
        // 600 by 400 ones are only moved.
        if (c.stored.isValid() && c.stored.width() < area.width())
            EXPECT_EQ(viewer.size(), c.stored.size()) << c.what << ": a stored size that fits is kept";
        if (!c.stored.isValid()) {
            // At its design width (989) every command stands in view, none behind a sideways
            // scroll (the test screen itself is narrower).
            auto *tools = viewer.findChild<QScrollArea *>(QStringLiteral("LYtools"));
            ASSERT_TRUE(tools);
            EXPECT_LE(tools->widget()->sizeHint().width(), 989);
        }
        viewer.close();
    }
}

// GoogleTest skips tests with this prefix unless disabled ones are asked for. It compares nothing
// and only writes two pictures to look at.
TEST_F(DocumentViewer, DISABLED_Screenshot)
{
    GridFontColor = 0xFF000000;
    GridFillColor = GridSelectedFontColor = 0xFFFFFFFF;
    GridBandFillColor = 0xFFF4F4F4;
    GridSelectedFillColor = 0xFF3399FF;
    window->resize(989, 739);
    window->StartDSRBinding(&list);
    // Gives the window time to lay out and paint before it is grabbed.
    QTest::qWait(200);
    window->grab().save(QStringLiteral("/tmp/wt22-viewer.png"));
    window->close();
    ParFolder = dir.filePath(QStringLiteral("par/"));
    QDir().mkpath(ParFolder);
    UserLoginName = QStringLiteral("demo");
    // Both settings have to be on disk before the entry window below is constructed: viewer as a
    // pane, 520 wide.
    ASSERT_TRUE(ksb::rtl::writeTextFileLines(ParFolder + QStringLiteral("demo_SFT.par"), {QStringLiteral("1")}));
    ASSERT_TRUE(ksb::rtl::writeTextFileLines(ParFolder + QStringLiteral("demo_1100.par"), {QStringLiteral("520")}));
    TKSB0100Form entry(dm.get());
    entry.resize(1600, 760);
    entry.show();
    entry.StartDSRBinding(false, &list);
    QTest::qWait(1500);
    entry.grab().save(QStringLiteral("/tmp/wt22-entry.png"));
    entry.StopDSRBinding();
    ParFolder.clear();
}

// A file's stored name comes from outside: saving proposes only its name part, made
// safe, in the download folder, so the copy lands there whatever folders the name names.
TEST_F(DocumentViewer, AStoredNameWithFoldersIsSavedInsideTheDownloadFolder)
{
    const QString saved = QDir(dir.filePath(QStringLiteral("Downloads"))).absolutePath();
    QDir().mkpath(saved);
    const QString before = DownloadFolder;
    // Ends in a slash like the other folder settings, whereas saved has none for the comparisons
    // below.
    DownloadFolder = saved + u'/';
    const auto restore = qScopeGuard([&] { DownloadFolder = before; });
    goTo(2);
    // A relative parent, a Windows path and an absolute path: each must come down to "x.pdf".
    for (const char *stored : {"../x.pdf", "..\\..\\x.pdf", "/tmp/x.pdf"}) {
        SCOPED_TRACE(stored);
        QSqlQuery q(db());
        q.prepare(QStringLiteral("UPDATE docfiles SET filename = ? WHERE dossierid = 1 AND dagb = 'AANK' AND volgnr = 4"));
        q.addBindValue(QLatin1String(stored));
        ASSERT_TRUE(q.exec());
        window->StartDSRBinding(&list);
        // The list keeps the name just as it is stored; only the proposal for saving is reduced.
        ASSERT_EQ(frame->CDSscans.FieldByName(QStringLiteral("fname")).AsString(), QLatin1String(stored));
        // Accepts the dialog without touching it, so the result rests on the proposed folder and
        // name alone.
        Presenter::instance().answer(QStringLiteral("SaveDialog"), [&](QDialog &d) {
            EXPECT_EQ(QDir(static_cast<QFileDialog &>(d).directory()).absolutePath(), saved);
            d.accept();
        });
        click(frame->BTNsave);
        EXPECT_TRUE(QFile::exists(saved + QStringLiteral("/x.pdf")));
        // This is where "../x.pdf" would land if it were followed from the Downloads folder.
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x.pdf"))));
        // Removed so the next name starts without a copy; otherwise the leftover would satisfy the
        // check and stand in the way of saving.
        QFile::remove(saved + QStringLiteral("/x.pdf"));
    }
}
