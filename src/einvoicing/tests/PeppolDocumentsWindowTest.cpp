// The PEPPOL documents window against the demo stand-in, driven as a user would: the list
// with its selections and computed columns, the row buttons by document and user, invoice
// responses, booking targets, resets, deletes, the booking job and the mail page.
#include "EInvoicingFixture.h"

#include "BackgroundJobs.h"
#include "ClientVar.h"
#include "DOS2000.h"
#include "DateTime.h"
#include "DOS2000b.h"
#include "DOS2000c.h"
#include "EInvoicingWindows.h"
#include "JobInterface.h"
#include "PeppolDocuments.h"
#include "Presenter.h"
#include "QVCalendar.h"
#include "WindowRegistry.h"
#include "XMLmemo.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

using ksb::ui::Presenter;
using namespace ClientVar;

namespace {

// Fixture for the PEPPOL documents window. The demo documents are prepared on the server, open
// creates the window through its registered opener, and choose makes a row current before a test
// looks at cells or buttons. The window is not modal, so tests act on it directly; only the
// dialogs it opens are answered by scripts that must be registered before the click.
class PeppolDocumentsWindow : public EInvoicingFixture {
protected:
    void setClientState() override
    {
        EInvoicingFixture::setClientState();
        // The tests start with administrator rights; asUser takes them away again where the
        // difference matters.
        LoginKSBLevel = ulAdmin;
    }
    // The oldest received and sent invoice booked, as the booking job books them.
    void prepareServer() override
    {
        // One purchase and one sale are booked here, so each list has a document that is processed
        // next to others still waiting.
        for (const char *id : {"F2024-1187", "00000101"}) {
            QSqlQuery q = sql(QStringLiteral("SELECT soortdoc, period, volgnr FROM peppoldocs WHERE ubl_id = ?"),
                              {QLatin1String(id)});
            ASSERT_TRUE(q.next());
            const QString kind = q.value(0).toString();
            const int period = q.value(1).toInt(), volgnr = q.value(2).toInt();
            // Ends the select before the write transaction starts, so that no read is still open
            // on the data while it is changed.
            q.finish();
            server->storage().writeTransaction([&](QSqlDatabase db) {
                // The transaction does not hand back this result, so it is checked inside the
                // lambda.
                EXPECT_TRUE(ksb::standin::processPeppolDocument(db, 1, kind, period, volgnr));
            });
        }
    }
    // The fiscal years and journals the window's dialogs and set-up read.
    void readParameters() override
    {
        EInvoicingFixture::readParameters();
        ASSERT_TRUE(dm->LeesKSBPar(false, false, false, true, false));
        ASSERT_TRUE(dm->LeesBJtabellen(true, false, false, false, false));
    }
    void TearDown() override
    {
        // The window goes first, while everything the base class takes down in the next step still
        // exists.
        window.reset();
        EInvoicingFixture::TearDown();
    }
    // The window as the journals browser opens it, for a kind and journal.
    TDOS2000Form *open(const char *kind = "A", const char *dagb = "AANK")
    {
        RegisterEInvoicingWindows(dm.get());
        // Found by class name, the way other parts of the program reach the window without
        // including its header.
        const auto *opener = ksb::session::findOpener(QStringLiteral("TDOS2000Form"));
        EXPECT_NE(opener, nullptr);
        // Destroys the window of an earlier call. A pointer returned before is no longer valid
        // after a second open; use the window member then.
        window.reset(qobject_cast<TDOS2000Form *>(opener->create(nullptr)));
        // The entry is called by name with a list of values: book year 1, its title, the kind of
        // document and the journal. The title returns later in the caption of the upload page.
        EXPECT_TRUE(opener->entry(window.get(), QStringLiteral("StelInFromKSB"),
                                  {1, QStringLiteral("Boekjaar"), QLatin1String(kind), QLatin1String(dagb)}));
        // Has to be shown, because the click helper and the button list both look at isVisible,
        // which is false for the children of a hidden window.
        window->show();
        return window.get();
    }
    // Makes the row of the document with that UBL id (or, with an empty id, the first
    // without one) current, as a click in the grid does.
    void choose(const QString &ublId)
    {
        auto &t = window->CDSp;
        for (t.First(); !t.Eof(); t.Next())
            if (t.FieldByName(QStringLiteral("ubl_id")).AsString() == ublId) {
                // RecNo counts from 1 and grid rows from 0. The check after selecting makes sure
                // that the grid has put the dataset on the same record, as the row buttons work on
                // that record.
                const int row = t.RecNo() - 1;
                window->GRIDm_p->setCurrentIndex(window->GRIDm_p->model()->index(row, 1));
                ASSERT_EQ(t.RecNo(), row + 1);
                return;
            }
        FAIL() << "no row " << ublId.toStdString();
    }
    QString cell(int column) const
    {
        // Reads the text the grid displays in the current row, computed columns included, and not
        // the stored value.
        const QModelIndex i = window->GRIDm_p->currentIndex();
        return window->GRIDm_p->model()->index(i.row(), column).data().toString();
    }
    QString stored(const char *column, const char *ublId)
    {
        // A placeholder can hold only a value, so the column is put into the text and the id is
        // bound. Because of that the column may also be an expression, such as three fields joined
        // with dashes. When no row matches the result is an empty string, which the delete tests
        // use.
        return this->column(QStringLiteral("SELECT %1 FROM peppoldocs WHERE ubl_id = ?").arg(QLatin1String(column)),
                            {QLatin1String(ublId)})
            .value(0);
    }
    static void click(QPushButton *b)
    {
        // Clicking from code ignores whether a button can be seen, so both conditions are checked
        // first; a user could not press it otherwise.
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
        b->click();
    }
    QStringList shownButtons()
    {
        QStringList out;
        for (QPushButton *b : {window->BTNm_upload, window->BTNm_info, window->BTNm_process, window->BTNm_params,
                               window->BTNm_toonxml, window->BTNm_imr_accept, window->BTNm_imr_reject,
                               window->BTNm_imr_dubbel, window->BTNm_reset, window->BTNm_delete})
            if (b->isVisible() && b->isEnabled())
                out << b->objectName().mid(5);
        return out;
    }
    void asUser()
    {
        // The level in the dossier and the login level are separate and both have to drop. A
        // window that is already open needs RefreshList before its buttons follow.
        setLevel(2);
        LoginKSBLevel = ulUser;
    }

    // Chooses the files in the upload page's file dialog.
    static Presenter::Script chooseFiles(const QStringList &paths)
    {
        // The paths are copied into the script, as it runs later, when the dialog opens. The
        // folder is taken from the first path, so the files must all be in one folder, and the
        // list may not be empty.
        return [paths](QDialog &d) {
            auto &dialog = static_cast<QFileDialog &>(d);
            dialog.setDirectory(QFileInfo(paths.first()).absolutePath());
            QStringList quoted;
            for (const QString &p : paths)
                quoted << u'"' + QFileInfo(p).fileName() + u'"';
            // Typed into the name field, as a user selecting several files sees them.
            if (auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                name->setText(quoted.join(u' '));
            d.accept();
        };
    }

    std::unique_ptr<TDOS2000Form> window;
};

} // namespace

TEST_F(PeppolDocumentsWindow, ListsTheKindsDocumentsWithTheirComputedColumnsAndSearches)
{
    // Set before the window opens, so that the first read of the list already has the unknown
    // code.
    sql(QStringLiteral("UPDATE peppoldocs SET laststatuscode = 'ZZ' WHERE ubl_id = 'CN-0012'"));
    auto *w = open();
    EXPECT_EQ(w->LBLtitle->text(),
              QStringLiteral("Overzicht ontvangen PEPPOL aankoopfacturen en manueel opgeladen aankoopfacturen"));
    EXPECT_EQ(w->LBLcount->text(), QStringLiteral("(6)"));
    struct Row {
        const char *ublId, *docnr, *origin, *status;
    };
    const Row rows[] = {
        {"F2024-1187", "(geen)", "Primair PEPPOL Access punt", "Geaccepteerd"},
        {"INV-55021", "n.b", "Primair PEPPOL Access punt", "Ontvangen"},
        {"2024/0456", "n.b", "Backup PEPPOL Access punt", "Geweigerd"},
        {"CN-0012", "n.b", "Primair PEPPOL Access punt", ""}, // a code outside the table
        {"", "n.b", "Manueel opgeladen", "(n.v.t)"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.ublId);
        // The row with the empty id is the manual upload, which choose finds as the first document
        // without a UBL id.
        choose(QLatin1String(r.ublId));
        EXPECT_EQ(cell(1), QStringLiteral("Aankoop"));
        // The booked document shows "(geen)" and the others "n.b"; the reset test sees the same
        // cell go back to "n.b".
        EXPECT_EQ(cell(2), QLatin1String(r.docnr));
        EXPECT_EQ(cell(5), QLatin1String(r.origin));
        EXPECT_EQ(cell(6), QLatin1String(r.status));
    }
    // The booked document and its messages in the information panel.
    choose(QStringLiteral("F2024-1187"));
    // Year, kind and journal are fixed; the number at the end depends on the booking and is left
    // open.
    EXPECT_TRUE(w->LBLksbdoc->text().startsWith(QLatin1String("1-A-AANK-"))) << w->LBLksbdoc->text().toStdString();
    EXPECT_EQ(w->LBLmail->text(), QStringLiteral("(niet verstuurd via e-mail)"));
    sql(QStringLiteral("UPDATE peppoldocs SET xerr = 0, xwarn = 2, process_messages = 'Let op' WHERE ubl_id = "
                       "'INV-55021'"));
    // The window holds its own copy of the rows, so a change made directly in the table is visible
    // only after reading the list again.
    w->RefreshList(-1);
    choose(QStringLiteral("INV-55021"));
    EXPECT_EQ(w->MEMOmessages->toPlainText(), QStringLiteral("0 Fout(en), 2 Waarschuwing(en)\nLet op"));
    click(w->BTNm_info);
    EXPECT_TRUE(w->PANELinfo->isVisible());

    // Selections: type, origin and a number typed as a pattern once.
    w->CBtype->setCurrentIndex(2);
    click(w->BTNm_zoek);
    EXPECT_EQ(w->LBLcount->text(), QStringLiteral("(1)"));
    // Each selection is put back before the next one is set, because they are combined: otherwise
    // the count would be for type and origin together.
    w->CBtype->setCurrentIndex(0);
    w->CBorigin->setCurrentIndex(3);
    click(w->BTNm_zoek);
    EXPECT_EQ(w->LBLcount->text(), QStringLiteral("(2)"));
    w->CBorigin->setCurrentIndex(0);
    w->EDdocnr->setText(QStringLiteral("INV"));
    click(w->BTNm_zoek);
    // The percent sign is added to what was typed, so "INV" finds numbers that begin with it. The
    // second search must leave it at one sign and not make "INV%%".
    EXPECT_EQ(w->EDdocnr->text(), QStringLiteral("INV%"));
    EXPECT_EQ(w->LBLcount->text(), QStringLiteral("(1)"));
    click(w->BTNm_zoek);
    EXPECT_EQ(w->EDdocnr->text(), QStringLiteral("INV%"));
    w->EDdocnr->clear();
    // F5 searches like the button. The empty field becomes "%", which matches every number, and
    // all six documents are back.
    QTest::keyClick(w, Qt::Key_F5);
    EXPECT_EQ(w->EDdocnr->text(), QStringLiteral("%"));
    EXPECT_EQ(w->LBLcount->text(), QStringLiteral("(6)"));

    // Sales: other title, no invoice responses.
    open("V", "VERK");
    // The call above has replaced the window, so from here on the member is used and not the older
    // pointer.
    EXPECT_EQ(window->LBLtitle->text(),
              QStringLiteral("Overzicht verstuurde PEPPOL verkoopfacturen en manueel opgeladen verkoopfacturen"));
    choose(QStringLiteral("00000102"));
    EXPECT_FALSE(window->BTNm_imr_accept->isVisible());
    EXPECT_EQ(cell(1), QStringLiteral("Verkoop"));
}

TEST_F(PeppolDocumentsWindow, TheRowButtonsFollowTheDocumentAndTheUser)
{
    // The same three documents are checked twice, first as administrator and then as ordinary
    // user, with the expected buttons next to each other in the table.
    open();
    struct Case {
        const char *ublId;
        QStringList admin, user;
    };
    // A waiting document has everything except delete; the processed one in the table below gains
    // delete but loses params.
    const QStringList received{"upload", "info", "process", "params", "toonxml", "imr_accept", "imr_reject",
                               "imr_dubbel", "reset"};
    const Case cases[] = {
        // Received, processed and invoiced: no target, deletable.
        {"F2024-1187",
         {"upload", "info", "process", "toonxml", "imr_accept", "imr_reject", "imr_dubbel", "reset", "delete"},
         {"upload", "info", "toonxml", "imr_accept", "imr_reject", "imr_dubbel", "delete"}},
        // Received, waiting, not invoiced: only the system administrator deletes it.
        {"INV-55021", received,
         {"upload", "info", "params", "toonxml", "imr_accept", "imr_reject", "imr_dubbel"}},
        // Uploaded by hand as a PDF: no responses, no XML, deletable.
        {"", {"upload", "info", "process", "params", "reset", "delete"}, {"upload", "info", "params", "delete"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ublId);
        choose(QLatin1String(c.ublId));
        EXPECT_EQ(shownButtons(), c.admin);
    }
    asUser();
    // The buttons are worked out again from the new rights only after the list has been read.
    window->RefreshList(-1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ublId);
        choose(QLatin1String(c.ublId));
        EXPECT_EQ(shownButtons(), c.user);
    }
    // A received invoice without UBL id offers no responses.
    sql(QStringLiteral("UPDATE peppoldocs SET ubl_id = 'X' || ubl_id, ap_documentid = 'zonder' WHERE ubl_id = "
                       "'INV-55021'"));
    // The document is marked in ap_documentid first, since it cannot be found by UBL id once that
    // is empty. Choosing an empty id would stop at the uploaded PDF instead.
    sql(QStringLiteral("UPDATE peppoldocs SET ubl_id = '' WHERE ap_documentid = 'zonder'"));
    window->RefreshList(-1);
    auto &t = window->CDSp;
    for (t.First(); !t.Eof(); t.Next())
        if (t.FieldByName(QStringLiteral("ap_documentid")).AsString() == QLatin1String("zonder"))
            window->GRIDm_p->setCurrentIndex(window->GRIDm_p->model()->index(t.RecNo() - 1, 1));
    EXPECT_FALSE(window->BTNm_imr_accept->isVisible());
}

TEST_F(PeppolDocumentsWindow, AnswersAReceivedInvoiceAndSetsWhereItIsBooked)
{
    auto *w = open();
    choose(QStringLiteral("INV-55021"));
    // Remembered, because answering reads the list again and the user must not lose the place.
    const int row = w->CDSp.RecNo();
    click(w->BTNm_imr_accept);
    EXPECT_EQ(stored("laststatuscode", "INV-55021"), QStringLiteral("AP"));
    EXPECT_EQ(w->CDSp.RecNo(), row) << "the list was read again on the same row";
    EXPECT_EQ(cell(6), QStringLiteral("Geaccepteerd"));

    // Rejecting asks a reason and a comment; Ok stays off until both are there.
    Presenter::instance().answer(QStringLiteral("DOS2000cForm"), [](QDialog &d) {
        auto &f = static_cast<TDOS2000cForm &>(d);
        EXPECT_FALSE(f.BTNok->isEnabled());
        // Either field alone is not enough. With the reason chosen but no comment the button stays
        // off, and taking the reason away later turns it off again although the comment is still
        // there.
        f.CBstatusreasoncode->setCurrentIndex(5);
        EXPECT_FALSE(f.BTNok->isEnabled());
        f.EDstatusreason->setText(QStringLiteral("Eenheidsprijs klopt niet"));
        EXPECT_TRUE(f.BTNok->isEnabled());
        f.CBstatusreasoncode->setCurrentIndex(-1);
        EXPECT_FALSE(f.BTNok->isEnabled());
        f.CBstatusreasoncode->setCurrentIndex(5);
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    click(w->BTNm_imr_reject);
    // The newest row is the answer just sent. It has the code PRI that belongs to item 5 of the
    // list and the comment as typed.
    EXPECT_EQ(column(QStringLiteral("SELECT statuscode || ' ' || reasoncode || ' ' || reason FROM peppolimr ORDER BY "
                                    "rowid DESC LIMIT 1")),
              QStringList{QStringLiteral("RE PRI Eenheidsprijs klopt niet")});
    Presenter::instance().answer(QStringLiteral("DOS2000cForm"), Presenter::cancel());
    click(w->BTNm_imr_reject);
    // The cancelled second dialog leaves the status of the first rejection in place.
    EXPECT_EQ(stored("laststatuscode", "INV-55021"), QStringLiteral("RE"));

    // The booking target: the open year, the first journal, then another one chosen.
    Presenter::instance().answer(QStringLiteral("DOS2000bForm"), [](QDialog &d) {
        auto &f = static_cast<TDOS2000bForm &>(d);
        EXPECT_EQ(f.SelBjnr, 1);
        // Only journals for purchases are offered, in this order, so index 1 chosen below is
        // AANKCN.
        EXPECT_EQ(f.DagbList, (QStringList{QStringLiteral("AANK"), QStringLiteral("AANKCN"), QStringLiteral("BILLITA"),
                                           QStringLiteral("BILLITAC")}));
        EXPECT_EQ(f.SelDagb, QStringLiteral("AANK"));
        f.CBdagb->setCurrentIndex(1);
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    click(w->BTNm_params);
    // The target is kept as JSON text and compared literally, spaces included, so any change in
    // how it is written will show here.
    EXPECT_EQ(stored("params", "INV-55021"), QStringLiteral("{ \"bjnr\" : 1, \"soortdoc\" : \"A\", \"dagb\" : \"AANKCN\" }"));
    Presenter::instance().answer(QStringLiteral("DOS2000bForm"), Presenter::cancel());
    click(w->BTNm_params);
    // Cancelling keeps the target that was stored before.
    EXPECT_TRUE(stored("params", "INV-55021").contains(QLatin1String("AANKCN")));

    // The XML view shows the document's text, wrapped at column 80.
    Presenter::instance().answer(QStringLiteral("XMLMemoForm"), [](QDialog &d) {
        auto &f = static_cast<TXMLMemoForm &>(d);
        EXPECT_TRUE(f.MEMO->toPlainText().contains(QLatin1String("<cbc:ID>INV-55021</cbc:ID>")));
        EXPECT_EQ(f.MEMO->lineWrapColumnOrWidth(), 80);
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    click(w->BTNm_toonxml);
    // Each script registered above has been used. A dialog that never opened would leave its
    // script behind, and the expectations in it would have been skipped without notice.
    EXPECT_EQ(Presenter::instance().pendingScripts(), 0);
}

TEST_F(PeppolDocumentsWindow, ResetsAndDeletesAsAdministratorAndTheServerRefusesAUser)
{
    auto *w = open();
    choose(QStringLiteral("F2024-1187"));
    // Resetting and deleting each ask a question first; the script presses yes by button name.
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    click(w->BTNm_reset);
    // The document is waiting again, and its number in the list has gone back from "(geen)" to
    // "n.b".
    EXPECT_EQ(stored("processed", "F2024-1187"), QStringLiteral("0"));
    EXPECT_EQ(cell(2), QStringLiteral("n.b"));
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    click(w->BTNm_delete);
    // No row with this id is left, so the helper gives an empty string. The count drops from six
    // to five.
    EXPECT_TRUE(stored("volgnr", "F2024-1187").isEmpty());
    EXPECT_EQ(w->LBLcount->text(), QStringLiteral("(5)"));
    // Throws away the questions asked so far, so that the count of four below starts from zero.
    messages();

    // A user without the rights sees no reset; asked anyway, the server refuses.
    asUser();
    w->RefreshList(-1);
    choose(QStringLiteral("INV-55021"));
    EXPECT_FALSE(w->BTNm_reset->isVisible());
    EXPECT_FALSE(w->BTNm_delete->isVisible());
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    // Called directly, as the button is hidden. This shows that the refusal comes from the server
    // and not just from the missing button.
    w->ResetDocument();
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    w->DeleteDocument();
    const QStringList shown = messages();
    // Question and error for the reset, then question and error for the delete, which puts the two
    // errors at 1 and 3.
    ASSERT_EQ(shown.size(), 4) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.at(1).contains(QLatin1String("FOUT : bij reset document")));
    EXPECT_TRUE(shown.at(3).contains(QLatin1String("FOUT : bij verwijderen document")));
    EXPECT_FALSE(stored("volgnr", "INV-55021").isEmpty());
}

TEST_F(PeppolDocumentsWindow, ProcessingBooksTheWaitingDocumentsAndRefreshesTheList)
{
    // Short pauses between the looks for finished jobs; they must be set before the job is sent,
    // and they keep the wait below brief.
    dm->BGJobs->FirstPauseMs = 20;
    dm->BGJobs->PauseMs = 20;
    auto *w = open();
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    click(w->BTNm_process);
    EXPECT_TRUE(w->AniIndicator->isVisible());
    // The job is carried out here, at a moment the test decides, so the indicator could be checked
    // while the job was still waiting.
    ksb::standin::runPendingJobs(db());
    // The window learns of the end through the job poller, so events have to run until its
    // callback hides the indicator. Only then is the list fresh.
    ASSERT_TRUE(waitFor([w] { return !w->AniIndicator->isVisible(); }));
    choose(QStringLiteral("INV-55021"));
    EXPECT_EQ(cell(0), QString());
    EXPECT_TRUE(w->CDSp.FieldByName(QStringLiteral("processed")).AsBoolean());
    // The document is in its journal with its XML and both PDFs.
    const QString key = stored("ksb_bjnr || '-' || ksb_dagb || '-' || ksb_volgnr", "INV-55021");
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM docfiles WHERE bjnr || '-' || dagb || '-' || volgnr = ? AND "
                                    "soortdoc = 'A'"),
                     {key}),
              QStringList{QStringLiteral("3")});

    // A job that ends after the window closed does not reach it.
    sql(QStringLiteral("UPDATE peppoldocs SET processed = 0 WHERE ubl_id = 'INV-55021'"));
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    click(w->BTNm_process);
    // Closed between sending the job and carrying it out, so the callback arrives when its window
    // no longer exists.
    window.reset();
    ksb::standin::runPendingJobs(db());
    // The poller hands the finished job over and its callback finds no window.
    EXPECT_TRUE(waitFor([this] {
        // Waits until no finished job is left to hand over. Ending the test sooner would mean that
        // the callback had not run and nothing was tested.
        return column(QStringLiteral("SELECT COUNT(*) FROM agsm WHERE method = 1003 AND status = 3")).value(0)
            == QLatin1String("0");
    }));
}

TEST_F(PeppolDocumentsWindow, TheMailPageSubmitsTheJobAndKeepsItsSettings)
{
    {
        // Written before the window opens, because the settings are read at that moment. The first
        // line is the address, the second the number.
        QFile file(TDOS2000Form::SettingsFileName());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("boekhouding@klant.be\nveel\n");
    }
    auto *w = open();
    EXPECT_EQ(w->EDmail_aan->text(), QStringLiteral("boekhouding@klant.be"));
    // The text "veel" is no number, and the field falls back to 20. With no settings file at all
    // it starts at 1, as the end of this test shows.
    EXPECT_EQ(w->NUMmail_aantal->value(), 20);
    click(w->BTNm_mail);
    EXPECT_EQ(w->TCmain->currentWidget(), w->TImail);
    EXPECT_EQ(w->EDmail_onderwerp->text(), QStringLiteral("Aankoopdocumenten"));
    // The mail page takes over the start date of the overview.
    EXPECT_EQ(w->EDmail_van->Date(), w->EDvan->Date());
    EXPECT_TRUE(w->RBmail_notsent->isChecked());
    click(w->BTNmail_annuleren);
    EXPECT_EQ(w->TCmain->currentWidget(), w->TIoverview);
    click(w->BTNm_mail);
    w->NUMmail_aantal->setValue(4);
    picture(w, QStringLiteral("peppol-mail"));
    click(w->BTNmail_send);
    EXPECT_EQ(w->TCmain->currentWidget(), w->TIoverview);
    // Exactly one job was waiting, so the cancelled visit to the page sent nothing.
    EXPECT_EQ(ksb::standin::runPendingJobs(db()), 1);
    // All six purchases are marked as mailed, with the address from the settings file; the number
    // 4 on the page does not limit how many documents go out.
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM peppoldocs WHERE soortdoc = 'A' AND mailed = 1 AND mail_to = "
                                    "'boekhouding@klant.be'")),
              QStringList{QStringLiteral("6")});
    // Closing the window writes the settings, so the file is read only after this.
    w->reject();
    QFile file(TDOS2000Form::SettingsFileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("boekhouding@klant.be\n4\n"));
    // Removed so that the next window starts without a file and so that later tests do not find
    // these settings.
    file.remove();
    open();
    EXPECT_EQ(window->NUMmail_aantal->value(), 1);
}

TEST_F(PeppolDocumentsWindow, UploadsPdfAndXmlFilesAndMovesOnlyWhatWasStored)
{
    const QString source = dir.path() + QStringLiteral("/Scans");
    const QString done = dir.path() + QStringLiteral("/Klaar");
    QDir().mkpath(source);
    QDir().mkpath(done);
    // Each line is a key, a colon and a value. The keys are in mixed case on purpose, while the
    // folder must come through unchanged.
    sql(QStringLiteral("UPDATE dagboeken SET params = ? WHERE dossierid = 1 AND dagb = 'AANK'"),
        {QStringLiteral("upload_movefilesafterupload:true\nUPLOAD_MOVEFOLDER:%1\nUPLOAD_FOLDER:%2").arg(done, source)});
    // The journals were read during set-up; without reading them again the window would not see
    // the new parameters.
    ASSERT_TRUE(dm->LeesBJtabellen(true, false, false, false, false));
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile f(source + u'/' + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // The name is taken before the file object goes out of scope, which closes the file and
        // puts its bytes on disk.
        return f.fileName();
    };
    ksb::standin::UblDraft draft;
    draft.id = QStringLiteral("UPL-77");
    draft.date = QDate::currentDate();
    draft.supplierName = QStringLiteral("Leverancier");
    draft.supplierVat = QStringLiteral("BE0477472701");
    draft.customerName = QStringLiteral("Demo BV");
    draft.customerVat = QStringLiteral("BE0202239951");
    draft.base21 = 50;
    const QString a = write(QStringLiteral("a.pdf"), "%PDF-1.4 scan a");
    const QString b = write(QStringLiteral("b.txt"), "notities");
    // The extension is in capitals, to show that the file type is recognised whatever its case.
    const QString c = write(QStringLiteral("c.XML"), ksb::standin::ublDocument(draft));
    const QString d = write(QStringLiteral("d.pdf"), "%PDF-1.4 scan d");
    // Causes the mixed result for d.pdf: storing it succeeds, but moving it would replace a file
    // that is already there.
    QFile::copy(d, done + QStringLiteral("/d.pdf")); // already in the move folder

    auto *w = open();
    EXPECT_TRUE(w->RBafter_move->isChecked());
    EXPECT_EQ(w->EDmovefolder->text(), done) << "the folder keeps its case";
    EXPECT_EQ(w->InitialFolder, source);
    click(w->BTNm_upload);
    EXPECT_EQ(w->TCmain->currentWidget(), w->TIupload);
    EXPECT_EQ(w->BTNupload_stap4a->text(),
              QStringLiteral("Stap 1 : Selecteer bestanden voor uploaden naar Boekjaar, Aankoopdocumenten in dagboek AANK"));
    Presenter::instance().answer(QStringLiteral("OpenDialog"), chooseFiles({a, b, c}));
    click(w->BTNupload_stap4a);
    Presenter::instance().answer(QStringLiteral("OpenDialog"), chooseFiles({a, d}));
    click(w->BTNupload_stap4a);
    // Three files from the first choice and one new one from the second, as a.pdf was listed
    // already.
    ASSERT_EQ(w->LBfiles->count(), 4) << "a file already listed is not added twice";
    click(w->BTNupload_stap2);
    w->StartUpload(); // a second run while one is busy starts nothing
    // The upload goes on after the click returns, so the results are complete only when the window
    // is no longer busy.
    ASSERT_TRUE(waitFor([w] { return !w->UploadBusy(); }));
    picture(w, QStringLiteral("peppol-upload"));
    const QStringList lines = w->MEMOresults->toPlainText().split(u'\n');
    // Successes take one line and failures two, with the reason on the second. The order is that
    // of the file list, and d.pdf counts as a failure although it was stored.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("SUCCESS : ") + QDir::toNativeSeparators(a),
                                  QStringLiteral("FOUT : ") + QDir::toNativeSeparators(b),
                                  QStringLiteral("Ongeldig bestandstype (enkel PDF/XML toegelaten"),
                                  QStringLiteral("SUCCESS : ") + QDir::toNativeSeparators(c),
                                  QStringLiteral("FOUT : ") + QDir::toNativeSeparators(d),
                                  QStringLiteral("Opgeladen, maar niet verplaatst: %1/d.pdf bestaat al").arg(done)}));
    // The two files reported as failures stay in the list and in their own folder; the others have
    // left both.
    EXPECT_EQ(w->LBfiles->count(), 2);
    EXPECT_TRUE(QFile::exists(done + QStringLiteral("/a.pdf")) && !QFile::exists(a));
    EXPECT_TRUE(QFile::exists(done + QStringLiteral("/c.XML")) && !QFile::exists(c));
    EXPECT_TRUE(QFile::exists(b) && QFile::exists(d));
    // Limited to rows stamped after the start of today. The text file is missing, and the PDFs
    // have no UBL id, which gives the two spaces in "PDF  -1".
    EXPECT_EQ(column(QStringLiteral("SELECT doc_type || ' ' || ubl_id || ' ' || ap_id FROM peppoldocs WHERE uploader = "
                                    "'demo' AND ts > ? ORDER BY volgnr"),
                     {ksb::rtl::dateToDateTime(QDate::currentDate())}),
              (QStringList{QStringLiteral("PDF  -1"), QStringLiteral("UBL/XML UPL-77 -1"), QStringLiteral("PDF  -1")}));
    // Three documents were stored, but one booking job was sent for all of them.
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM agsm WHERE method = 1003")), QStringList{QStringLiteral("1")});
    click(w->BTNupload_stap3);
    EXPECT_EQ(w->TCmain->currentWidget(), w->TIoverview);
    // Six documents from the demo and three uploads, d.pdf among them.
    EXPECT_EQ(w->LBLcount->text(), QStringLiteral("(9)"));
}

TEST_F(PeppolDocumentsWindow, TheUploadOptionsComeFromTheJournalParameters)
{
    open();
    struct Case {
        const char *params;
        const char *checked;
    };
    // Covers keys and values in either case, the folder given before the option that uses it, both
    // options together, where delete is the one left checked, and an option that is explicitly
    // off.
    const Case cases[] = {
        {"UPLOAD_MOVEFOLDER:d:\\klaar\nupload_movefilesafterupload:true", "RBafter_move"},
        {"UPLOAD_MOVEFILESAFTERUPLOAD:TRUE\nUPLOAD_DELETEFILESAFTERUPLOAD:TRUE", "RBafter_delete"},
        {"UPLOAD_DELETEFILESAFTERUPLOAD:FALSE", "RBafter_none"},
        {"", "RBafter_none"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.params);
        // Puts the options back first, so that a choice from the previous case cannot carry over
        // into one that sets nothing.
        window->ResetUploadOptions();
        window->ParseUploadParams(QLatin1String(c.params));
        // All three buttons are compared, not only the expected one, so a second checked button
        // would fail too.
        for (QRadioButton *r : {window->RBafter_none, window->RBafter_delete, window->RBafter_move})
            EXPECT_EQ(r->isChecked(), r->objectName() == QLatin1String(c.checked)) << r->objectName().toStdString();
    }
    window->ResetUploadOptions();
    window->ParseUploadParams(QStringLiteral("UPLOAD_MOVEFOLDER:d:\\klaar\nupload_movefilesafterupload:true"));
    // The value itself has a colon after the drive letter, so a line may be split only at its
    // first colon.
    EXPECT_EQ(window->EDmovefolder->text(), QStringLiteral("d:\\klaar"));
    // Without a journal for uploads the page does not open.
    window->Upload_Dagb.clear();
    // Empties the list, so that the message checked below is the only one.
    messages();
    click(window->BTNm_upload);
    // The overview stays in front, and the user is told why.
    EXPECT_EQ(window->TCmain->currentWidget(), window->TIoverview);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("FOUT : Geen Scan/Upload dagboek gevonden in de boekhouding")});
}

