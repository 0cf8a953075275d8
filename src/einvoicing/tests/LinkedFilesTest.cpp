// The linked XML/UBL files window driven as a user would, opened the way the entry window
// opens it, over the demo documents and their linked UBL files on the stand-in.
#include "EInvoicingFixture.h"
#include "EInvoicingServices.h"
#include "EInvoicingWindows.h"
#include "KSB0030.h"
#include "KSB9250.h"
#include "LinkedUBL.h"
#include "UBLKSB.h"

#include "ClientVar.h"
#include "EditParams.h"
#include "KSB500Objects.h"
#include "Presenter.h"
#include "QVCalendar.h"
#include "StandinServer.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace ClientVar;
using ksb::ui::Presenter;

namespace {

// Fixture for the linked files window. A test calls open with a document and a lambda; the lambda
// runs inside the open dialog, and what open returns tells whether the caller must read the
// document again. The small helpers reduce the window to strings that are easy to compare.
class LinkedFiles : public EInvoicingFixture {
protected:
    void prepareServer() override
    {
        ksb::standin::seedLinkedUBLDemo(*server);
        // Counts the calls of the two methods that a window may try twice.
        for (const char *method : {"D_ADR_InsertUpdate", "B_DOC_AV_UpdateUBL"}) {
            // The present handler is fetched before the wrapper is registered under the same name,
            // because the wrapper has to pass the call on to it. Name and handler are captured by
            // value, since both loop variables are gone by the time a call arrives.
            const QString name = QLatin1String(method);
            auto original = server->handler(name);
            server->addHandler(name, [this, name, original](ksb::standin::Call &c) {
                ++calls[name];
                original(c);
            });
        }
    }
    void setClientState() override
    {
        EInvoicingFixture::setClientState();
        DownloadFolder = dir.path() + QStringLiteral("/Downloads/");
        // One of the conditions for the button that processes the UBL again; a test below turns it
        // off to see the button disabled.
        BJKanErGeboektWorden = true;
    }

    // Opens the document's linked files as the entry window does, runs `user` in the
    // window and closes it; whether the window asks for the document to be read again.
    bool open(const char *soortdoc, const char *dagb, int volgnr, int status,
              const std::function<void(TKSB0030Form &)> &user)
    {
        // The openers must be registered before einvoicingWindows() is used further down.
        RegisterEInvoicingWindows(dm.get());
        TDOCh header;
        header.Initialiseren();
        header.Bjnr = 1;
        header.SoortDoc = QLatin1String(soortdoc);
        header.Dagb = QLatin1String(dagb);
        header.Volgnr = volgnr;
        header.Status = status;
        bool ran = false;
        // The script has to be in place before the window opens, because the checks run while
        // OpenLinkedXMLFiles is still busy. It ends with reject, which closes the dialog and lets
        // that call return.
        Presenter::instance().answer(QStringLiteral("KSB0030Form"), [&](QDialog &d) {
            ran = true;
            user(static_cast<TKSB0030Form &>(d));
            d.reject();
        });
        const bool reload = ksb::session::einvoicingWindows().OpenLinkedXMLFiles(nullptr, header);
        // Without this check a window that never opened would let a test pass, as none of the
        // expectations in its lambda would have run.
        EXPECT_TRUE(ran);
        return reload;
    }
    static QStringList fileNames(TKSB0030Form &w)
    {
        // Walks the window's own dataset, so the cursor moves; it is put back on the first row,
        // not on the row that was current. Call goTo after this, not before, when a test needs
        // another row.
        QStringList out;
        for (w.CDSh.First(); !w.CDSh.Eof(); w.CDSh.Next())
            out << w.CDSh.FieldByName(QStringLiteral("fname")).AsString();
        w.CDSh.First();
        return out;
    }
    // The five file buttons as "add save print open delete", 1 enabled.
    static QString fileButtons(const TKSB0030Form &w)
    {
        // One digit for each button in the order of the list: "10000" means that only adding is
        // possible.
        QString out;
        for (QPushButton *b : {w.BTNadd, w.BTNsave, w.BTNprint, w.BTNopen, w.BTNdelete})
            out += b->isEnabled() ? u'1' : u'0';
        return out;
    }
    static void click(QPushButton *b)
    {
        // A mouse click on a disabled button does nothing and gives no error, so the state is
        // checked first. The assertion leaves only this helper; the calling test goes on after the
        // failure.
        ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // The row counts from 0. Setting the current index in the grid makes the window load that
    // file, as selecting it by hand would.
    static void goTo(TKSB0030Form &w, int row) { w.GRIDh->setCurrentIndex(w.GRIDh->model()->index(row, 0)); }

    std::map<QString, int> calls;
};

} // namespace

// Follows one purchase in dollars through the pages of the window. The amounts agree with each
// other: 400.00 without VAT at 21 percent gives 84.00 VAT, and together 484.00 to pay.
TEST_F(LinkedFiles, TheUblOfAPurchaseShowsItsHeaderPartiesLinesAndText)
{
    open("A", "AANK", 4, 1, [&](TKSB0030Form &w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Overzicht gekoppelde XML/UBL bestanden"));
        EXPECT_EQ(fileNames(w), QStringList{QStringLiteral("INV-7781.xml")});
        EXPECT_EQ(w.TCxml->currentWidget(), w.TIxml_ubl);
        EXPECT_EQ(w.TCublviewer->currentWidget(), w.TIublviewer_basis);
        EXPECT_EQ(w.EDxml_docnr->text(), QStringLiteral("00000004"));
        EXPECT_EQ(w.EDTotaalExcl->text(), QStringLiteral("400.00"));
        EXPECT_EQ(w.EDBTW->text(), QStringLiteral("84.00")) << "the VAT in dollars, not the euro total";
        EXPECT_EQ(w.EDTotalToPay->text(), QStringLiteral("484.00"));
        for (QLabel *l : {w.LBLmu1, w.LBLmu2, w.LBLmu3, w.LBLmu4, w.LBLmu5})
            EXPECT_EQ(l->text(), QStringLiteral("USD"));
        EXPECT_EQ(w.EDcustomer_naam1->text(), QStringLiteral("Demo BV"));
        EXPECT_EQ(w.EDcustomer_btwnr->text(), QStringLiteral("BE0123.456.749"));
        // The expected name is read from the address table, so the test checks that the UBL names
        // the same supplier as relation 000006/000 without repeating the name here.
        EXPECT_EQ(w.EDsupplier_naam1->text(),
                  column(QStringLiteral("SELECT naam1 FROM dosadr WHERE dossierid = 1 AND kl = 'L' AND klnr = '000006/000'"))
                      .value(0));
        // Both sides are reduced to a calendar day before they are compared, so a time part cannot
        // make them differ.
        EXPECT_EQ(ksb::rtl::toQDate(w.EDDatum->Date()), ksb::rtl::toQDate(w.CurrUBL->Datum()));
        EXPECT_TRUE(w.BTNublverwerken->isEnabled());
        EXPECT_TRUE(w.BTNgeneratePDF->isEnabled());
        EXPECT_EQ(fileButtons(w), QStringLiteral("11111"));

        // The lines, and back; the raw XML, and back.
        click(w.BTNbasisoflijnen);
        // The button switches between two pages, and its caption names the page it will go to
        // next, not the one on screen.
        EXPECT_EQ(w.TCublviewer->currentWidget(), w.TIublviewer_invoicelines);
        EXPECT_EQ(w.BTNbasisoflijnen->text(), QStringLiteral("Toon Basisgegevens"));
        ASSERT_EQ(w.CDSLijnen.RecordCount(), 1);
        EXPECT_EQ(w.CDSLijnen.FieldByName(QStringLiteral("Oms")).AsString(), QStringLiteral("Aankoop handelsgoederen"));
        EXPECT_DOUBLE_EQ(w.CDSLijnen.FieldByName(QStringLiteral("TotaalExcl")).AsFloat(), 400);
        EXPECT_DOUBLE_EQ(w.CDSLijnen.FieldByName(QStringLiteral("BTWP")).AsFloat(), 21);
        click(w.BTNbasisoflijnen);
        EXPECT_EQ(w.BTNbasisoflijnen->text(), QStringLiteral("Toon Factuurlijnen"));
        click(w.BTNxml_xmlweergave);
        EXPECT_EQ(w.TCxml->currentWidget(), w.TIxml_xml);
        EXPECT_TRUE(w.MEMOxml->toPlainText().contains(QLatin1String("<cbc:ID>INV-7781</cbc:ID>")));
        click(w.BTNxml_ublviewer);
        EXPECT_EQ(w.TCxml->currentWidget(), w.TIxml_ubl);

        // "Open UBL Parameters": the categories page of the parameters window.
        click(w.BTNublpar);
        // The parameters window is looked up as a child of this window, and it does not block: the
        // script goes on while it is visible and closes it itself.
        auto *parameters = w.findChild<TKSB9250Form *>();
        ASSERT_NE(parameters, nullptr);
        EXPECT_TRUE(parameters->isVisible());
        EXPECT_EQ(parameters->TCmain->currentWidget(), parameters->TIcat);
        parameters->close();
    });
}

TEST_F(LinkedFiles, OnlyXmlFilesAreListedAndOneThatDoesNotReadShowsSo)
{
    // Purchase 3: its invoice's XML that is no UBL, and the UBL 2.0 file; the PDFs and
    // the photo are not listed. The chosen sub-page stays from file to file.
    open("A", "AANK", 3, 1, [&](TKSB0030Form &w) {
        EXPECT_EQ(fileNames(w), (QStringList{QStringLiteral("Factuur F2211.xml"), QStringLiteral("F2211-ubl20.xml")}));
        // The first row is current on opening, and its XML is no UBL, hence the page for unknown
        // files.
        EXPECT_EQ(w.TCxml->currentWidget(), w.TIxml_unknown);
        EXPECT_EQ(fileButtons(w), QStringLiteral("11111")) << "open, save, print and delete stay";
        EXPECT_FALSE(w.BTNublverwerken->isEnabled());
        goTo(w, 1);
        EXPECT_EQ(w.TCxml->currentWidget(), w.TIxml_ubl);
        EXPECT_EQ(w.CurrUBL->UBLVersionID(), QStringLiteral("2.0"));
        EXPECT_EQ(w.EDTotalToPay->text(), QStringLiteral("580.80"));
        // Leaves the lines page chosen before moving away, which is what the last check of this
        // block relies on after going to row 0 and back.
        click(w.BTNbasisoflijnen);
        goTo(w, 0);
        EXPECT_EQ(w.TCxml->currentWidget(), w.TIxml_unknown);
        EXPECT_EQ(w.EDTotalToPay->text(), QStringLiteral("580.80")) << "the fields keep the previous file's values";
        goTo(w, 1);
        EXPECT_EQ(w.TCublviewer->currentWidget(), w.TIublviewer_invoicelines);
    });

    // A document with only a PDF, and one whose name only holds ".xml".
    sql(QStringLiteral("INSERT INTO docfiles (dossierid, bjnr, soortdoc, dagb, volgnr, filenr, type, filename, ext, oms, "
                       "content) VALUES (1, 1, 'A', 'AANK', 2, 1, 0, 'scan.pdf', '.pdf', 'scan.pdf', '%PDF-1.4')"));
    open("A", "AANK", 2, 2, [&](TKSB0030Form &w) {
        EXPECT_TRUE(fileNames(w).isEmpty());
        // With no file in the list, only adding is left; the other four buttons need a current
        // file.
        EXPECT_EQ(fileButtons(w), QStringLiteral("10000"));
        EXPECT_EQ(w.TCxml->currentWidget(), w.TIxml_unknown);
    });
    // Renames the same PDF. The name now holds ".xml" in the middle, which is enough to be listed,
    // while its content still is no XML and so ends on the unknown page.
    sql(QStringLiteral("UPDATE docfiles SET filename = 'factuur.xml.pdf' WHERE dossierid = 1 AND dagb = 'AANK' AND "
                       "volgnr = 2"));
    open("A", "AANK", 2, 2, [&](TKSB0030Form &w) {
        EXPECT_EQ(fileNames(w), QStringList{QStringLiteral("factuur.xml.pdf")});
        EXPECT_EQ(w.TCxml->currentWidget(), w.TIxml_unknown);
        EXPECT_FALSE(w.BTNgeneratePDF->isEnabled());
    });
}

TEST_F(LinkedFiles, ASupplierFromVanAPdfAndTheUblProcessedAgain)
{
    // Puts name, VAT number and VAT liability in one string. An empty VAT number leaves two spaces
    // in a row, as in "Nieuw 3  N".
    const auto relations = [this] {
        return column(QStringLiteral("SELECT naam1 || ' ' || btwnr || ' ' || btwp FROM dosadr WHERE dossierid = 1 AND "
                                     "kl = 'L' AND naam1 LIKE 'Nieuw%' ORDER BY naam1"));
    };
    const bool reload = open("A", "AANK", 4, 1, [&](TKSB0030Form &w) {
        // The party as corrected by the user; the VAT number decides "BTW-plichtig".
        const struct {
            const char *name, *vat;
        } parties[] = {{"Nieuw 1", "BE0477472701"}, {"Nieuw 2", "be0477472701"}, {"Nieuw 3", ""}};
        // Three variants of the VAT number: upper case "BE" is stored with J, while the same
        // number with "be" and the empty one are stored with N. The check on the prefix thus
        // depends on its case, and the number is saved as typed.
        for (const auto &p : parties) {
            w.EDsupplier_naam1->setText(QLatin1String(p.name));
            w.EDsupplier_btwnr->setText(QLatin1String(p.vat));
            // The kind dialog opens once for each click, so the answer is registered again in
            // every round, before the click.
            Presenter::instance().answer(QStringLiteral("EditParamsForm"), [](QDialog &d) {
                auto *kind = d.findChild<QComboBox *>(QStringLiteral("CBkl"));
                ASSERT_NE(kind, nullptr);
                EXPECT_EQ(kind->currentText(), QStringLiteral("Leverancier")) << "a purchase proposes a supplier";
                static_cast<TEditParamsForm &>(d).BTNOk->click();
            });
            click(w.BTNsupplier_add);
        }
        // Reading the messages also empties the list, so the next check sees only what came after
        // this point.
        EXPECT_EQ(messages(), QStringList(3, QStringLiteral("Klant/Leverancier succesvol aangemaakt ")));
        // Cancelling the kind sends nothing.
        Presenter::instance().answer(QStringLiteral("EditParamsForm"), Presenter::cancel());
        click(w.BTNcustomer_add);
        // Still three, one for each party above: the cancelled dialog did not reach the server.
        EXPECT_EQ(calls[QStringLiteral("D_ADR_InsertUpdate")], 3);

        click(w.BTNgeneratePDF);
        EXPECT_EQ(messages(), QStringList{QStringLiteral("PDF succesvol aangemaakt ")});
        EXPECT_TRUE(w.NeedToReload);
        EXPECT_EQ(fileNames(w), QStringList{QStringLiteral("INV-7781.xml")}) << "the list is not read again";

        // Filled again from the UBL: the supplier typed on the document goes back to the
        // UBL's; a failed PDF afterwards keeps the request to read the document again.
        sql(QStringLiteral("UPDATE doc_headers SET klnr = '000001/000' WHERE dossierid = 1 AND dagb = 'AANK' AND volgnr = 4"));
        // Cleared by hand, because the PDF made above had already set it; only then does the check
        // below show that processing the UBL sets it as well.
        w.NeedToReload = false;
        click(w.BTNublverwerken);
        EXPECT_EQ(messages(), QStringList{QStringLiteral("UBL Opnieuw verwerkt!  ")});
        EXPECT_EQ(calls[QStringLiteral("B_DOC_AV_UpdateUBL")], 1);
        EXPECT_TRUE(w.NeedToReload);
        // Removes the file behind the back of the open window. Its list still shows the file, so
        // the PDF button stays usable and the request fails on the server.
        sql(QStringLiteral("DELETE FROM docfiles WHERE dossierid = 1 AND dagb = 'AANK' AND volgnr = 4"));
        click(w.BTNgeneratePDF);
        const QStringList failed = messages();
        ASSERT_EQ(failed.size(), 1);
        EXPECT_TRUE(failed[0].startsWith(QLatin1String("FOUT : PDF kon niet worden gemaakt!")));
        EXPECT_TRUE(failed[0].contains(QLatin1String("Bestand niet gevonden.")));
        EXPECT_TRUE(w.NeedToReload);
    });
    // The flag left set by the window comes out as the result of OpenLinkedXMLFiles.
    EXPECT_TRUE(reload);
    EXPECT_EQ(relations(), (QStringList{QStringLiteral("Nieuw 1 BE0477472701 J"), QStringLiteral("Nieuw 2 be0477472701 N"),
                                        QStringLiteral("Nieuw 3  N")}));
    // The supplier overwritten with 000001/000 is back to the one the UBL leads to.
    EXPECT_EQ(column(QStringLiteral("SELECT klnr FROM doc_headers WHERE dossierid = 1 AND dagb = 'AANK' AND volgnr = 4")),
              QStringList{QStringLiteral("000006/000")});
}

TEST_F(LinkedFiles, ARefusedReprocessingIsTriedTwiceAndOnlyTheSecondAnswerShown)
{
    // A booked document: the button stays off, so the server is asked directly by the
    // window's routine.
    open("V", "VERK", 2, 1, [&](TKSB0030Form &w) {
        EXPECT_EQ(w.CurrUBL->AttachementCount(), 1) << "the sale carries its PDF";
        EXPECT_EQ(w.EDcustomer_naam1->text(),
                  column(QStringLiteral("SELECT naam1 FROM dosadr WHERE dossierid = 1 AND kl = 'K' AND klnr = '000005/000'"))
                      .value(0));
        // The status changes only after the window has opened. The window was given status 1,
        // while the server finds 2, a booked document, and refuses.
        sql(QStringLiteral("UPDATE doc_headers SET status = 2 WHERE dossierid = 1 AND dagb = 'VERK' AND volgnr = 2"));
        w.ReprocessUBL();
        // Two calls but one message: the first refusal leads to a second attempt, and only the
        // result of that one is reported.
        EXPECT_EQ(calls[QStringLiteral("B_DOC_AV_UpdateUBL")], 2);
        const auto shown = Presenter::instance().takeHistory();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].text.startsWith(QLatin1String("FOUT : Kon de UBL niet opnieuw verwerken !")));
        EXPECT_TRUE(shown[0].text.contains(QLatin1String("Een definitief geboekt document kan niet gewijzigd worden.")));
        EXPECT_FALSE(w.NeedToReload);
    });
    sql(QStringLiteral("UPDATE doc_headers SET status = 2 WHERE dossierid = 1 AND dagb = 'AANK' AND volgnr = 4"));
    // From here the button itself is tested, with one condition changed at a time: first a booked
    // document while booking is allowed.
    open("A", "AANK", 4, 2, [&](TKSB0030Form &w) { EXPECT_FALSE(w.BTNublverwerken->isEnabled()); });
    sql(QStringLiteral("UPDATE doc_headers SET status = 1 WHERE dossierid = 1 AND dagb = 'AANK' AND volgnr = 4"));
    // The status is back to 1, so the disabled button below can only come from this flag.
    BJKanErGeboektWorden = false;
    open("A", "AANK", 4, 1, [&](TKSB0030Form &w) { EXPECT_FALSE(w.BTNublverwerken->isEnabled()); });
}

TEST_F(LinkedFiles, AViewerReadsTheFilesButChangesNothing)
{
    // Must precede open, as the window and the server both go by the level when it is used.
    setLevel(1);
    const bool reload = open("A", "AANK", 4, 1, [&](TKSB0030Form &w) {
        EXPECT_EQ(fileButtons(w), QStringLiteral("11111"));
        EXPECT_FALSE(w.BTNublverwerken->isEnabled());
        click(w.BTNadd); // asks for no file
        click(w.BTNgeneratePDF);
        Presenter::instance().answer(QStringLiteral("EditParamsForm"),
                                     [](QDialog &d) { static_cast<TEditParamsForm &>(d).BTNOk->click(); });
        click(w.BTNsupplier_add);
        // The history is taken here instead of the message texts, because it also lists dialogs
        // that are no message box, so a file chooser would be counted.
        const auto shown = Presenter::instance().takeHistory();
        // The failed PDF, the kind dialog and the refused relation. The add button left no entry,
        // and the texts to check are therefore at 0 and 2.
        ASSERT_EQ(shown.size(), 3) << "no file chooser";
        EXPECT_TRUE(shown[0].text.startsWith(QLatin1String("FOUT : PDF kon niet worden gemaakt!")));
        EXPECT_TRUE(shown[2].text.startsWith(QLatin1String("FOUT : Kon de Klant/Leverancier niet toevoegen.")));
        // Unlike the refused UBL processing, which is sent twice, this call is sent once.
        EXPECT_EQ(calls[QStringLiteral("D_ADR_InsertUpdate")], 1) << "a refused relation is not sent twice";
    });
    EXPECT_FALSE(reload);
    // Only the original XML is left on the document; neither the add button nor the PDF button
    // stored a file.
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM docfiles WHERE dossierid = 1 AND dagb = 'AANK' AND volgnr = 4")),
              QStringList{QStringLiteral("1")});
}

TEST_F(LinkedFiles, FilesAreAddedDeletedSavedWithoutOverwritingAndPrinted)
{
    QDir().mkpath(dir.filePath(QStringLiteral("in")));
    const QString in = dir.filePath(QStringLiteral("in/"));
    QFile::copy(QStringLiteral(UBL_READER_FIXTURES "/creditnote-be.xml"), in + QStringLiteral("creditnota.xml"));
    QFile note(in + QStringLiteral("notitie.txt"));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("geen xml");
    // Closed here so that the text is on disk before the window reads the file.
    note.close();

    open("A", "AANKCN", 1, 1, [&](TKSB0030Form &w) {
        EXPECT_EQ(fileNames(w), QStringList{QStringLiteral("CN-2211.xml")});
        Presenter::instance().answer(QStringLiteral("OpenDialog"), [&](QDialog &d) {
            auto &f = static_cast<QFileDialog &>(d);
            EXPECT_EQ(f.fileMode(), QFileDialog::ExistingFiles);
            // The folder is set first, because the names typed below have no path. Quotes around
            // each name, with a space between, let the dialog accept several files at once.
            f.setDirectory(in);
            f.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))
                ->setText(QStringLiteral("\"creditnota.xml\" \"notitie.txt\""));
            d.accept();
        });
        click(w.BTNadd);
        // Both files are stored, as the query below shows with three names, but the text file does
        // not appear in this list.
        EXPECT_EQ(fileNames(w), (QStringList{QStringLiteral("CN-2211.xml"), QStringLiteral("creditnota.xml")}));
        EXPECT_EQ(column(QStringLiteral("SELECT filename FROM docfiles WHERE dossierid = 1 AND dagb = 'AANKCN' ORDER BY "
                                        "filenr")),
                  (QStringList{QStringLiteral("CN-2211.xml"), QStringLiteral("creditnota.xml"), QStringLiteral("notitie.txt")}));

        // The added credit note, deleted after the question.
        goTo(w, 1);
        // The added file has become the current UBL, which proves that the right row will be
        // deleted.
        EXPECT_EQ(w.CurrUBL->FC(), QStringLiteral("C"));
        // Replaces the standing answer of the fixture for this one question and presses the button
        // by name.
        Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
        click(w.BTNdelete);
        EXPECT_EQ(fileNames(w), QStringList{QStringLiteral("CN-2211.xml")});
        // Drops the texts so far, so that the count after the two saves covers the saves alone.
        messages();

        // Saved as "kopie": the extension follows; a second save never overwrites it.
        const QString copy = dir.filePath(QStringLiteral("kopie"));
        // The same name is chosen twice. The first round writes kopie.xml; the second finds it
        // there and must report an error instead of replacing it.
        for (int i = 0; i < 2; ++i) {
            Presenter::instance().answer(QStringLiteral("SaveDialog"), Presenter::chooseFile(copy));
            click(w.BTNsave);
        }
        QFile saved(copy + QStringLiteral(".xml"));
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        // The number of the credit note that was current, so the saved file has the content of the
        // listed document.
        EXPECT_TRUE(saved.readAll().contains("<cbc:ID>00000001</cbc:ID>"));
        const QStringList shown = messages();
        // Exactly one message for two saves: success is silent, and only the second save
        // complains.
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].contains(QLatin1String("kon niet bewaard worden"))) << shown[0].toStdString();

        // Printed as text.
        w.PrintToPdfFile = dir.filePath(QStringLiteral("print.pdf"));
        // With PrintToPdfFile set, the output goes to that file, so no printer is needed.
        click(w.BTNprint);
        QFile printed(w.PrintToPdfFile);
        ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
        // A PDF file starts with these five bytes; the layout of the page is not checked.
        EXPECT_TRUE(printed.read(5) == "%PDF-");
    });
}

// Run by hand (--gtest_also_run_disabled_tests): the window's pages as pictures.
TEST_F(LinkedFiles, DISABLED_Screenshot)
{
    open("A", "AANK", 4, 1, [&](TKSB0030Form &w) {
        w.resize(1180, 700);
        // Gives the window time to lay itself out and paint before it is grabbed.
        QTest::qWait(200);
        w.grab().save(QStringLiteral("/tmp/wt61-linked-basis.png"));
        w.BTNbasisoflijnen->click();
        QTest::qWait(100);
        w.grab().save(QStringLiteral("/tmp/wt61-linked-lines.png"));
        w.BTNxml_xmlweergave->click();
        QTest::qWait(100);
        w.grab().save(QStringLiteral("/tmp/wt61-linked-xml.png"));
    });
    open("A", "AANK", 3, 1, [&](TKSB0030Form &w) {
        w.resize(1180, 700);
        QTest::qWait(200);
        w.grab().save(QStringLiteral("/tmp/wt61-linked-unknown.png"));
    });
}
