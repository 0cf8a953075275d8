// The preview pane of the PEPPOL documents window against the demo stand-in: fetched once
// the list rests on a row, embedded PDFs and the server's drawing, the attachment list,
// pages, zoom, rotation, an encrypted PDF, and the files written for opening.
#include "EInvoicingFixture.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DOS2000.h"
#include "DocumentActions.h"
#include "EInvoicingWindows.h"
#include "PdfPageView.h"
#include "PeppolDocuments.h"
#include "Presenter.h"
#include "StandinServer.h"
#include "WindowRegistry.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QPdfDocument>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>

#include <atomic>

using ksb::ui::Presenter;
using namespace ClientVar;

namespace {

// Opens the window as the application does, through the registry, and moves through its list. The
// helpers wait on the window's LoadTimer, which runs from a move to a row until that row's preview
// has loaded.
class PeppolPreview : public EInvoicingFixture {
protected:
    void setClientState() override
    {
        EInvoicingFixture::setClientState();
        // Set after the base class has done its part, so that these values are the ones that stay.
        // The folder lies inside the test's own directory and has to exist before a file is
        // written to it.
        LoginKSBLevel = ulAdmin;
        TempFolder = dir.path() + QStringLiteral("/tmp/");
        QDir().mkpath(TempFolder);
    }
    // Counts the content fetches.
    void prepareServer() override
    {
        // The original handler is taken first and called from the replacement, so the answers stay
        // the same. The counter is shared and atomic because the handler may run on another thread
        // and keeps its own reference to it.
        auto original = server->handler(QStringLiteral("D_PEPPOL_GetContent"));
        server->addHandler(QStringLiteral("D_PEPPOL_GetContent"), [original, fetches = fetches](ksb::standin::Call &c) {
            ++*fetches;
            original(c);
        });
    }
    void readParameters() override
    {
        EInvoicingFixture::readParameters();
        ASSERT_TRUE(dm->LeesKSBPar(false, false, false, true, false));
        ASSERT_TRUE(dm->LeesBJtabellen(true, false, false, false, false));
    }
    void TearDown() override
    {
        // The window goes first, while everything the fixture set up for it still exists. The
        // password is a global that outlasts the window and would otherwise be offered in the next
        // test.
        window.reset();
        PdfPassword.clear();
        EInvoicingFixture::TearDown();
    }
    // The kind "A" opens the list with AANK, any other with VERK. The fixture owns the window and
    // the returned pointer is only borrowed; a second call replaces the window and makes the
    // earlier pointer invalid.
    TDOS2000Form *open(const char *kind = "A")
    {
        RegisterEInvoicingWindows(dm.get());
        const auto *opener = ksb::session::findOpener(QStringLiteral("TDOS2000Form"));
        window.reset(qobject_cast<TDOS2000Form *>(opener->create(nullptr)));
        opener->entry(window.get(), QStringLiteral("StelInFromKSB"),
                      {1, QStringLiteral("Boekjaar"), QLatin1String(kind), QLatin1String(kind[0] == 'A' ? "AANK" : "VERK")});
        // The page widths that the zoom and rotation test measures depend on this size.
        window->resize(1400, 800);
        window->show();
        return window.get();
    }
    // Moves the list to the document (by UBL id; empty: the upload by hand) without waiting.
    void moveTo(const QString &ublId)
    {
        auto &t = window->CDSp;
        for (t.First(); !t.Eof(); t.Next())
            if (t.FieldByName(QStringLiteral("ubl_id")).AsString() == ublId) {
                // Record numbers start at 1 and model rows at 0, so the third record is row 2.
                // Setting the current index in the grid is what counts as the user's move, not the
                // walk through the records.
                window->GRIDm_p->setCurrentIndex(window->GRIDm_p->model()->index(t.RecNo() - 1, 1));
                return;
            }
        FAIL() << "no row " << ublId.toStdString();
    }
    // Moves there and waits for the preview's load.
    void show(const QString &ublId)
    {
        moveTo(ublId);
        // The timer must be running right after the move. If the row was already the current one,
        // nothing would be loaded and the wait below would pass at once on the old preview; to
        // reload a row, go to another one first.
        ASSERT_TRUE(window->LoadTimer->isActive());
        ASSERT_TRUE(waitFor([this] { return !window->LoadTimer->isActive(); }, 5000));
    }
    QStringList titles()
    {
        QStringList out;
        auto &t = window->CDSatt;
        // The walk moves the current record, so it is put back afterwards: callers go on to read
        // the content of the selected attachment. With an empty list there is no record to return
        // to, and the check skips it.
        const int at = t.RecNo();
        for (t.First(); !t.Eof(); t.Next())
            out << t.FieldByName(QStringLiteral("doc_title")).AsString();
        if (at > 0)
            t.SetRecNo(at);
        return out;
    }
    // Both conditions are needed: the view can be switched off by itself when the list leaves a
    // row.
    bool pdfShown() const { return window->PCpreview->currentWidget() == window->TIpdf && window->FPdfView->Active; }
    // True only when all three are enabled, so a false result says no more than that at least one
    // is off.
    bool fileButtons() const
    {
        return window->BTNm_preview_savepdf->isEnabled() && window->BTNm_preview_openpdf->isEnabled()
               && window->BTNm_preview_printpdf->isEnabled();
    }
    // The upload by hand's content replaced.
    void setUploadContent(const QByteArray &pdf)
    {
        // The content is stored as base64 text. Call this before the window loads the row, since a
        // preview that is already shown isn't fetched again.
        sql(QStringLiteral("UPDATE peppoldocs SET doc_content = ? WHERE ap_id = -1 AND doc_type = 'PDF'"),
            {QString::fromLatin1(pdf.toBase64())});
    }

    std::shared_ptr<std::atomic<int>> fetches = std::make_shared<std::atomic<int>>(0);
    std::unique_ptr<TDOS2000Form> window;
};

} // namespace

TEST_F(PeppolPreview, OnlyTheRowTheListRestsOnIsFetched)
{
    auto *w = open();
    // Opening the window starts a load of its own, which has to finish before the counter is read,
    // or it would be counted with the moves.
    ASSERT_TRUE(waitFor([w] { return !w->LoadTimer->isActive(); }, 5000));
    const int before = *fetches;
    // Five moves without a return to the event loop, so the timer can't fire in between. Only the
    // last row, F2024-1187, is fetched once the list rests.
    for (const char *id : {"INV-55021", "2024/0456", "CN-0012", "FA240311", "F2024-1187"})
        moveTo(QLatin1String(id));
    EXPECT_EQ(*fetches, before) << "nothing fetched while moving";
    ASSERT_TRUE(waitFor([w] { return !w->LoadTimer->isActive(); }, 5000));
    EXPECT_EQ(*fetches, before + 1);
    EXPECT_EQ(titles(), QStringList{QStringLiteral("F2024-1187.pdf")});
}

TEST_F(PeppolPreview, EmbeddedPdfsTheServersDrawingAndTheAttachmentList)
{
    auto *w = open();
    show(QStringLiteral("F2024-1187")); // one embedded PDF
    EXPECT_EQ(titles(), QStringList{QStringLiteral("F2024-1187.pdf")});
    // With a single attachment there is nothing to choose, so the list stays hidden.
    EXPECT_FALSE(w->GRIDatt->isVisible());
    EXPECT_TRUE(pdfShown());
    EXPECT_TRUE(fileButtons());

    show(QStringLiteral("2024/0456")); // none: drawn by the server
    EXPECT_EQ(titles(), QStringList{QStringLiteral("PDF document (Quarnel)")});
    EXPECT_TRUE(pdfShown());

    show(QString()); // a PDF uploaded by hand
    EXPECT_EQ(titles(), QStringList{QStringLiteral("PDF document")});
    EXPECT_TRUE(pdfShown());

    // Two PDFs and an XML file: the list, and the file read last (the XML) in its view.
    bool xmlShown = false;
    // The XML view opens during the load inside show(), so its answer must be ready before that.
    // The local flag is captured by reference and is still alive then.
    Presenter::instance().answer(QStringLiteral("XMLMemoForm"), [&](QDialog &d) {
        xmlShown = true;
        d.reject();
    });
    show(QStringLiteral("INV-55021"));
    EXPECT_EQ(titles(), (QStringList{"INV-55021.pdf", "INV-55021_bijlage.pdf", "INV-55021_orderbevestiging.xml"}));
    EXPECT_TRUE(w->GRIDatt->isVisible());
    EXPECT_TRUE(xmlShown);
    // The file read last decides the pane. That is the XML here, which has its own window, so the
    // pane shows no preview and the file buttons are off.
    EXPECT_EQ(w->PCpreview->currentWidget(), w->TInopreview);
    EXPECT_FALSE(fileButtons());
    // Choosing the second PDF in the list shows it.
    w->GRIDatt->setCurrentIndex(w->GRIDatt->model()->index(1, 0));
    EXPECT_TRUE(pdfShown());
    EXPECT_TRUE(fileButtons());
    picture(w, QStringLiteral("peppol-overview-preview"));

    // Leaving the row switches the view off at once.
    moveTo(QStringLiteral("CN-0012"));
    // Checked without waiting for the timer: the old PDF must not stay visible beside another row
    // until the new one is loaded.
    EXPECT_FALSE(w->FPdfView->Active);
    EXPECT_FALSE(w->BTNrotate->isEnabled());
}

TEST_F(PeppolPreview, TheServersDrawingShowsTheWholeInvoice)
{
    // A received invoice of four lines at two rates, partly paid in advance, without a PDF.
    ksb::standin::UblDraft u;
    u.id = QStringLiteral("2024/0456");
    u.date = QDate::currentDate().addDays(-11);
    u.supplierName = QStringLiteral("Drukkerij Van Damme");
    u.supplierVat = QStringLiteral("BE0400104808");
    u.supplierStreet = QStringLiteral("Industrieweg 14");
    u.supplierTown = QStringLiteral("9030 Mariakerke");
    u.customerName = QStringLiteral("Demo BV");
    u.customerVat = QStringLiteral("BE0202239951");
    u.customerStreet = QStringLiteral("Kouter 1");
    u.customerTown = QStringLiteral("9000 Gent");
    // At 21%: 2500 x 0.18 = 450, 40 x 3.25 = 130 and 6 x 55 = 330, together 910 with 191.10 VAT.
    // At 6%: 150 x 4.40 = 660 with 39.60 VAT. That makes 1,570.00 without and 1,800.70 with VAT;
    // less the 250 prepaid, 1,550.70 is left to pay. The texts expected below follow from these
    // figures.
    u.lines = {{QStringLiteral("Folders A5 vierkleurendruk"), 2500, 0.18, 21},
               {QStringLiteral("Affiches A2"), 40, 3.25, 21},
               {QStringLiteral("Ontwerp en opmaak"), 6, 55, 21},
               {QStringLiteral("Brochure 'Onze winkel' (boek)"), 150, 4.4, 6}};
    u.iban = QStringLiteral("BE71096123456769");
    u.paymentId = QStringLiteral("+++090/9337/55493+++");
    u.prepaid = 250;
    // Replaced before the window opens, so that its first fetch of this row already brings the new
    // invoice.
    sql(QStringLiteral("UPDATE peppoldocs SET doc_content = ? WHERE ubl_id = '2024/0456'"),
        {QString::fromLatin1(ksb::standin::ublDocument(u).toBase64())});
    auto *w = open();
    show(QStringLiteral("2024/0456"));
    ASSERT_EQ(titles(), QStringList{QStringLiteral("PDF document (Quarnel)")});
    EXPECT_TRUE(pdfShown());
    QBuffer pdf;
    // The buffer takes its data before it is opened, as it can't be set afterwards. It is declared
    // before the document so that it outlives it, because the document reads from it.
    pdf.setData(QByteArray::fromBase64(w->CDSatt.FieldByName(QStringLiteral("doc_content")).AsString().toLatin1()));
    pdf.open(QIODevice::ReadOnly);
    QPdfDocument doc;
    doc.load(&pdf);
    ASSERT_EQ(doc.pageCount(), 1);
    // Runs of spaces and line breaks become single spaces, so a table row can be compared as one
    // line of text.
    const QString words = doc.getAllText(0).text().simplified();
    for (const char *expected :
         {"Factuur 2024/0456", "Leverancier : Drukkerij Van Damme, Industrieweg 14, 9030 Mariakerke, BE, BTW BE0400.104.808",
          "Klant : Demo BV, Kouter 1, 9000 Gent, BE, BTW BE0202.239.951", "1 Folders A5 vierkleurendruk 2500 C62 0,18 21 450,00",
          "4 Brochure 'Onze winkel' (boek) 150 C62 4,40 6 660,00", "Categorie S, grondslag 910,00 21 191,10",
          "Categorie S, grondslag 660,00 6 39,60", "Totaal excl. BTW 1.570,00", "Totaal incl. BTW 1.800,70",
          "Reeds betaald (voorschot) 250,00", "Te betalen 1.550,70", "Betalingsreferentie : +++090/9337/55493+++",
          "IBAN : BE71096123456769"})
        EXPECT_TRUE(words.contains(QLatin1String(expected))) << expected << "\n" << words.toStdString();
    w->CBzoom->setCurrentIndex(11); // the page across the pane
    picture(w, QStringLiteral("ubl-preview"));
}

TEST_F(PeppolPreview, PagesZoomAndRotation)
{
    setUploadContent(ksb::standin::demoPdf(QStringLiteral("Drie paginas"), 3));
    auto *w = open();
    show(QString());
    ASSERT_TRUE(pdfShown());
    EXPECT_EQ(w->BTNPageNumber->text(), QStringLiteral("1 of 3"));
    EXPECT_FALSE(w->BTNprevpage->isEnabled());
    w->BTNnextpage->click();
    EXPECT_EQ(w->BTNPageNumber->text(), QStringLiteral("2 of 3"));
    w->BTNlastpage->click();
    EXPECT_EQ(w->BTNPageNumber->text(), QStringLiteral("3 of 3"));
    EXPECT_FALSE(w->BTNnextpage->isEnabled());
    w->BTNfirstpage->click();
    EXPECT_EQ(w->BTNPageNumber->text(), QStringLiteral("1 of 3"));

    // Around the zoom list both ways.
    w->CBzoom->setCurrentIndex(11);
    // Index 11 is the end of the list, so zooming in goes round to the first entry, 10%, and
    // zooming out goes back to the window width.
    w->BTNzoomin->click();
    EXPECT_EQ(w->CBzoom->currentText(), QStringLiteral("10%"));
    w->BTNzoomout->click();
    EXPECT_EQ(w->CBzoom->currentText(), QStringLiteral("Vensterbreedte"));

    // A quarter turn makes the A4 page landscape: its height fits the box's width.
    const int fitted = w->FPdfView->width();
    w->BTNrotate->click();
    // One click takes the rotation from 0 to 3, not to 1; three more bring it back to 0, and with
    // it the fitted width.
    EXPECT_EQ(w->FPdfView->Rotation, 3);
    const int box = w->ScrollBox->width() - 24;
    EXPECT_NEAR(w->FPdfView->width(), box, 1);
    // A4 is 595 by 842 points. Turned, the long side fills the width, so the height is the width x
    // 595 / 842: about 565 for a width of 800. The margins allow for rounding to whole pixels.
    EXPECT_NEAR(w->FPdfView->height(), box * 595.0 / 842.0, 2);
    for (int i = 0; i < 3; ++i)
        w->BTNrotate->click();
    EXPECT_EQ(w->FPdfView->Rotation, 0);
    EXPECT_EQ(w->FPdfView->width(), fitted);
}

TEST_F(PeppolPreview, AnEncryptedPdfAsksItsPasswordAndKeepsItForTheRun)
{
    setUploadContent(ksb::standin::demoPdf(QStringLiteral("Geheim"), 1, QStringLiteral("sesam")));
    open();
    // A wrong password left from an earlier document: it must appear in the prompt as the proposed
    // text, hidden, and be replaced by the one that opens the file.
    PdfPassword = QStringLiteral("vorige");
    Presenter::instance().answer(QStringLiteral("PdfPasswordForm"), [](QDialog &d) {
        auto &ask = static_cast<QInputDialog &>(d);
        EXPECT_EQ(ask.textValue(), QStringLiteral("vorige"));
        EXPECT_EQ(ask.textEchoMode(), QLineEdit::Password);
        ask.setTextValue(QStringLiteral("sesam"));
        ask.accept();
    });
    show(QString());
    EXPECT_TRUE(pdfShown());
    EXPECT_EQ(PdfPassword, QStringLiteral("sesam"));

    // Cancelled: the error is shown, nothing is.
    Presenter::instance().answer(QStringLiteral("PdfPasswordForm"), Presenter::cancel());
    // Takes away the messages so far, so that the count at the end covers only the cancelled
    // attempt.
    messages();
    // Going to another row and back makes the upload load again. The right password is kept by
    // now, yet the prompt comes again and can be cancelled: the kept value is a proposal and
    // doesn't open the file unasked.
    show(QStringLiteral("F2024-1187"));
    show(QString());
    EXPECT_FALSE(pdfShown());
    EXPECT_EQ(messages().size(), 1);
}

TEST_F(PeppolPreview, OpeningWritesANewTemporaryFileEachTime)
{
    auto *w = open();
    show(QStringLiteral("F2024-1187"));
    // Two calls for the same attachment must give two files, so a viewer that still holds the
    // first is not disturbed by the second.
    const QString first = w->WriteTempPdf(), second = w->WriteTempPdf();
    EXPECT_EQ(QFileInfo(first).fileName(), QStringLiteral("_tmp00000.pdf"));
    EXPECT_EQ(QFileInfo(second).fileName(), QStringLiteral("_tmp00001.pdf"));
    QPdfDocument pdf;
    EXPECT_EQ(pdf.load(second), QPdfDocument::Error::None);

    const QString target = dir.filePath(QStringLiteral("bewaard.pdf"));
    // The file dialog is answered beforehand, because the click returns only after the file has
    // been chosen and written. Loading the result then shows that it is a whole PDF.
    Presenter::instance().answer(QStringLiteral("SaveDialog"), Presenter::chooseFile(target));
    w->BTNm_preview_savepdf->click();
    EXPECT_EQ(pdf.load(target), QPdfDocument::Error::None);
}
