// The VAT documents hub driven as a user would against the demo stand-in: the tree of the
// demo year with the server's statuses, the buttons a viewer keeps, a settlement made by
// its job and refreshed by the callback, the check with errors answered Nee, deletion
// (also answered Annuleren), the nil return and the upload with its tray note.
#include "ReturnFixture.h"
#include "WriterFixture.h"

#include "KSB3010.h"
#include "KSB3020.h"
#include "KSB3021.h"
#include "KSB3500b.h"
#include "KSB3513.h"
#include "KSB3520.h"

#include "BackgroundJobs.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "DateTime.h"
#include "KSB500Objects.h"
#include "Presenter.h"
#include "QVCalendar.h"
#include "Answers.h"
#include "Booking.h"
#include "WindowRegistry.h"

#include <QDate>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

#include <cmath>

using ksb::ui::Presenter;

namespace {

// Adds to the return fixture what the hub needs: short job waits, the client settings the window
// reads, and helpers to open it and to read the tray notes. Dialogs are answered by scripts queued
// in the Presenter before the click that brings them up, because that click only returns once the
// dialog is closed.
class HubWindow : public ReturnFixture {
protected:
    void SetUp() override
    {
        // The base goes first: it provides the dm whose job settings are changed below.
        ReturnFixture::SetUp();
        // Small waits in milliseconds, since the tests sit in waitFor until a job's callback has
        // changed the tree.
        dm->BGJobs->FirstPauseMs = 50;
        dm->BGJobs->PauseMs = 30;
        ClientVar::BTWAfrekeningOpmaken = true;
        // The accountant's name comes back in the status sentence of an uploaded return.
        ClientVar::MandatarisNaam = QStringLiteral("Demo Boekhouder");
    }
    // The caller owns the window. Rows changed before this call are in the tree at once; rows
    // changed behind an open window show only after a refresh, such as RefreshDocs().
    std::unique_ptr<TKSB3500bForm> openHub()
    {
        auto w = std::make_unique<TKSB3500bForm>(dm.get());
        w->Opstarten(ClientVar::BJVanDatum, ClientVar::BJTotDatum);
        return w;
    }
    // Picks the tray notes out of everything the Presenter has shown and joins each as "title:
    // text", for example "BTW-Afrekening opgemaakt: Succesvol".
    QStringList trayTitles()
    {
        QStringList out;
        for (const auto &s : Presenter::instance().history())
            if (s.name == QLatin1String("tray"))
                out << s.title + QStringLiteral(": ") + s.text;
        return out;
    }

    // The demo bookkeeping follows the current calendar year, so dates and queries are built from
    // this value and not from a fixed year.
    const int year = QDate::currentDate().year();
};

// Reads the tree from the top down, then compares the enabled buttons for the same checked return
// under a user's and under a viewer's level.
TEST_F(HubWindow, OpensFromTheMenuWithTheYearsQuartersAndTheServersStatuses)
{
    // Only the registration of the opener is looked at; the window itself is built directly by
    // openHub().
    ASSERT_TRUE(ksb::session::hasOpener(QStringLiteral("TKSB3500bForm")));
    auto w = openHub();
    ASSERT_EQ(w->TV->topLevelItemCount(), 1);
    QTreeWidgetItem *y = w->TV->topLevelItem(0);
    EXPECT_EQ(y->text(0), QStringLiteral("Kalenderjaar %1").arg(year));
    ASSERT_EQ(y->childCount(), 4);
    // Children count from zero, so child(3) is the fourth quarter, the one with key 34.
    EXPECT_EQ(y->child(3)->text(0), QStringLiteral("4° Kwartaal %1").arg(year));
    EXPECT_EQ(y->child(3)->childCount(), 4) << "return, settlement, IC listing, client listing";
    // Demo: the fourth quarter's return is checked; the June return is monthly and has no entry.
    QTreeWidgetItem *q4 = w->FindNode(hubKey("BTWA", 34));
    ASSERT_TRUE(q4);
    EXPECT_TRUE(q4->text(1).contains(QStringLiteral("is gecontroleerd"))) << q4->text(1).toStdString();
    EXPECT_TRUE(w->FindNode(hubKey("BTWAF", 34))->text(1).contains(QStringLiteral("moet nog worden opgemaakt")));

    struct Expect {
        bool add, open, del, check, upload, xml, excel, print;
    };
    // Takes a snapshot of the eight buttons on each call, so the same expression can be evaluated
    // again after the level or the selection has changed.
    const auto buttons = [&w] {
        return Expect{w->BTNtoevoegen->isEnabled(), w->BTNopenen->isEnabled(),       w->BTNverwijderen->isEnabled(),
                      w->BTNcontroleren2->isEnabled(), w->BTNuploaden2->isEnabled(), w->BTNexporterenXML2->isEnabled(),
                      w->BTNexporterenExcel->isEnabled(), w->BTNafdrukken->isEnabled()};
    };
    selectInHub(*w, hubKey("BTWA", 34));
    Expect e = buttons();
    // The return exists, so it cannot be added again, and it is already checked, so checking is
    // off while upload and XML are on.
    EXPECT_TRUE(!e.add && e.open && e.del && !e.check && e.upload && e.xml && e.excel && e.print);
    EXPECT_TRUE(w->BTNsamenvatting->isEnabled());

    // A viewer opens, exports to a workbook and prints, and nothing else.
    ClientVar::KSBLevel = ulViewer;
    // Changing the level does not touch the buttons by itself. Activating the current node again
    // makes the window work them out anew.
    w->SetActiveNode(w->TV->currentItem());
    e = buttons();
    EXPECT_TRUE(!e.add && e.open && !e.del && !e.check && !e.upload && !e.xml && e.excel && e.print);
    selectInHub(*w, hubKey("BTWAF", 34));
    EXPECT_FALSE(w->BTNtoevoegen->isEnabled());
}

// The click only starts the job. The entry, the indicator and the tray note change later, when the
// callback comes in, hence the wait before they are read. The second half follows the same road
// for a quarter in which the job fails.
TEST_F(HubWindow, ASettlementIsMadeByItsJobAndTheCallbackRefreshesItsEntry)
{
    auto w = openHub();
    selectInHub(*w, hubKey("BTWAF", 34));
    ASSERT_TRUE(w->BTNtoevoegen->isEnabled());
    QTest::mouseClick(w->BTNtoevoegen, Qt::LeftButton);
    // The hub is not shown here, so isVisible() is false even for an indicator that has been
    // switched on. isHidden() looks only at the widget's own flag and therefore tells the two
    // states apart.
    EXPECT_TRUE(w->AniIndicator->isVisible() || !w->AniIndicator->isHidden());
    // The node is looked up on each poll instead of being kept, because a refresh may replace the
    // items of the tree; the null test covers a moment without the entry.
    ASSERT_TRUE(waitFor([&] {
        QTreeWidgetItem *n = w->FindNode(hubKey("BTWAF", 34));
        return n && n->text(1).contains(QStringLiteral("is opgemaakt"));
    }));
    EXPECT_TRUE(w->AniIndicator->isHidden());
    EXPECT_TRUE(trayTitles().contains(QStringLiteral("BTW-Afrekening opgemaakt: Succesvol")));
    // The settlement takes the return's grid 72 (the demo's credit of the fourth quarter).
    EXPECT_EQ(column(QStringLiteral("SELECT a72 FROM btwaf WHERE jaar = ? AND kw = 34"), {year}),
              QStringList{QStringLiteral("420")});

    // A second one for a quarter without a return fails: the entry is to be made, with the error.
    selectInHub(*w, hubKey("BTWAF", 31));
    QTest::mouseClick(w->BTNtoevoegen, Qt::LeftButton);
    // A failed job leaves its message in the entry's status text, so the wait looks for the prefix
    // and not for a changed status.
    ASSERT_TRUE(waitFor([&] { return w->FindNode(hubKey("BTWAF", 31))->text(1).startsWith(QStringLiteral("FOUT : ")); }));
    EXPECT_TRUE(trayTitles().join(u'|').contains(QStringLiteral("FOUT : Tijdens het aanmaken BTW-Afrekening")));
}

// Walks one settlement through its whole life inside a single opening of the dialog, noting
// amounts and buttons after each step, and compares the notes afterwards in one list.
TEST_F(HubWindow, SettlementComputesApprovesIsPaidAndRejected)
{
    // Status 0 is a settlement that has been made but not approved. The dialog is to compute 1000
    // of a71 less 250 of e2, which gives the 750.00 seen in EDF1.
    exec(QStringLiteral("INSERT INTO btwaf (dossierid, jaar, kw, status, a71, e2, restit) VALUES (1, ?, 34, 0, 1000, "
                        "250, 'J')"),
         {year});
    auto w = openHub();
    selectInHub(*w, hubKey("BTWAF", 34));
    ASSERT_TRUE(w->BTNopenen->isEnabled());
    QStringList seen;
    // Writes one step as "step: F1/F2 digits surplus". The digits stand for save, approve, reset,
    // paid and reject, 1 when enabled. Each arg() fills the lowest marker still open, so the order
    // of the calls decides which button gets which digit. "00011" means that only paid and reject
    // can be pressed.
    const auto state = [&seen](TKSB3520Form &f, const char *step) {
        seen << QStringLiteral("%1: %2/%3 %4%5%6%7%8 %9")
                    .arg(QLatin1String(step), f.EDF1->text(), f.EDF2->text())
                    .arg(int(f.BTNopslaan->isEnabled()))
                    .arg(int(f.BTNgoedkeuren->isEnabled()))
                    .arg(int(f.BTNreset->isEnabled()))
                    .arg(int(f.BTNbetaald->isEnabled()))
                    .arg(int(f.BTNafkeuren->isEnabled()))
                    .arg(f.CBOverschot->currentText());
    };
    // This script runs while the dialog is open, during the mouse click further down. Each message
    // box is answered by a script queued just before the button that raises it; queued later, it
    // would come too late for a box that blocks the click.
    Presenter::instance().answer(QStringLiteral("KSB3520Form"), [&](QDialog &d) {
        auto &f = static_cast<TKSB3520Form &>(d);
        state(f, "open");
        // Cancelling the question has to leave both the amounts and the buttons as they were.
        Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::cancel());
        Presenter::click(f, QStringLiteral("BTNgoedkeuren"));
        state(f, "approve cancelled");
        Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNok")));
        Presenter::click(f, QStringLiteral("BTNgoedkeuren"));
        state(f, "approved");
        Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNok")));
        Presenter::click(f, QStringLiteral("BTNbetaald"));
        state(f, "paid");
        // No answer is queued for this button, unlike for the two before it.
        Presenter::click(f, QStringLiteral("BTNafkeuren"));
        state(f, "rejected");
        // Closes the dialog, so that the click which opened it can return to the test.
        d.reject();
    });
    QTest::mouseClick(w->BTNopenen, Qt::LeftButton);
    // Approving closes save, approve and reset and opens paid. Paying leaves only reject, and
    // rejecting brings back exactly the buttons of the first step, so the settlement can be edited
    // again.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("open: 750.00/0.00 11101 Ja"),
                                 QStringLiteral("approve cancelled: 750.00/0.00 11101 Ja"),
                                 QStringLiteral("approved: 750.00/0.00 00011 Ja"),
                                 QStringLiteral("paid: 750.00/0.00 00001 Ja"),
                                 QStringLiteral("rejected: 750.00/0.00 11101 Ja")}));
    // The refund asked for is kept by every store.
    EXPECT_EQ(column(QStringLiteral("SELECT status || restit || f1 FROM btwaf WHERE jaar = ? AND kw = 34"), {year}),
              QStringList{QStringLiteral("0J750.0")});

    // A viewer looks at it and stores nothing.
    ClientVar::KSBLevel = ulViewer;
    // The hub has to take in the lower level before its open button is pressed.
    w->SetActiveNode(w->TV->currentItem());
    Presenter::instance().answer(QStringLiteral("KSB3520Form"), [&](QDialog &d) {
        state(static_cast<TKSB3520Form &>(d), "viewer");
        d.reject();
    });
    QTest::mouseClick(w->BTNopenen, Qt::LeftButton);
    // Of the five buttons only reset is left to a viewer; the computed amounts are still shown.
    EXPECT_EQ(seen.last(), QStringLiteral("viewer: 750.00/0.00 00100 Ja"));
}

// Goes from the hub's add button through the dialog's pre-check and its question to the finished
// job, and then shows what the provisional mark forbids. The order inside the dialog matters: a
// return cannot be confirmed before the pre-check has counted the unfinished documents.
TEST_F(HubWindow, AQuarterlyReturnMadeThroughTheDialogIsProvisionalWithAnUnfinishedSale)
{
    // One unfinished sales document in the first quarter (bookkeeping year 9 holds nothing else).
    exec(QStringLiteral("INSERT INTO doc_headers (dossierid, bjnr, soortdoc, dagb, volgnr, status) VALUES "
                        "(1, 9, 'V', 'X', 1, 0)"));
    // The header carries no date, so it is this line of 10 February that places the document in
    // the first quarter.
    exec(QStringLiteral("INSERT INTO doc_lines (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, datum) VALUES "
                        "(1, 9, 'V', 'X', 1, 1, ?)"),
         {ksb::rtl::dateToDateTime(QDate(year, 2, 10))});
    auto w = openHub();
    selectInHub(*w, hubKey("BTWA", 31));
    QString asked;
    // okBeforeCheck and the counter below start at values that fail the expectations, so the test
    // cannot pass when the dialog does not come up.
    bool fixed = true, okBeforeCheck = true;
    int counted = -1;
    Presenter::instance().answer(QStringLiteral("KSB3010Form"), [&](QDialog &d) {
        auto &dialog = static_cast<TKSB3010Form &>(d);
        // The year and the period come from the selected node. Both are locked, so the return made
        // is the one whose entry was chosen.
        fixed = !dialog.EDjaar->isEnabled() && !dialog.CBkw->isEnabled() && dialog.EDjaar->value() == year
                && dialog.CBkw->currentText() == QLatin1String("1e Kwartaal");
        // F12 before a pre-check leaves the provisional flag undecided: refused.
        QTest::keyClick(&dialog, Qt::Key_F12);
        // Result 1 is QDialog::Accepted. Looking at it as well as at the button shows that the key
        // did not slip past the disabled button.
        okBeforeCheck = dialog.BTNok->isEnabled() || dialog.result() == 1;
        Presenter::click(dialog, QStringLiteral("BTNcontrole"));
        // Read right after the pre-check, while the dialog still exists; the reference does not
        // outlive this script.
        counted = dialog.CurrXTotal;
        // Queued only now, so that it meets the question raised by OK. The text is copied before
        // the answer closes the box, and Ja lets the job start.
        Presenter::instance().answer(QStringLiteral("MessageBoxForm"), [&](QDialog &box) {
            asked = box.property("presentedText").toString();
            Presenter::click(box, QStringLiteral("BTNja"));
        });
        Presenter::click(dialog, QStringLiteral("BTNok"));
    });
    QTest::mouseClick(w->BTNtoevoegen, Qt::LeftButton);
    EXPECT_TRUE(fixed);
    EXPECT_FALSE(okBeforeCheck);
    EXPECT_GE(counted, 1);
    EXPECT_TRUE(asked.contains(QStringLiteral("Een voorlopige BTW-Aangifte opmaken?"))) << asked.toStdString();
    ASSERT_TRUE(waitFor([&] { return w->FindNode(hubKey("BTWA", 31))->text(1).contains(QStringLiteral("is opgemaakt")); }));
    EXPECT_TRUE(w->FindNode(hubKey("BTWA", 31))->text(1).contains(QStringLiteral("Voorlopige")));
    // The J in voorlopig is the stored form of the provisional mark; the word in the tree is
    // checked separately above.
    EXPECT_EQ(column(QStringLiteral("SELECT oms || '/' || voorlopig FROM btwah WHERE jaar = ? AND kw = 31"), {year}),
              QStringList{QStringLiteral("BTW-Aangifte : 1e Kwartaal/J")});
    EXPECT_TRUE(trayTitles().contains(QStringLiteral("BTW-Aangifte opgemaakt: Succesvol")));

    // A provisional return is not written to a file.
    exec(QStringLiteral("UPDATE btwah SET status = 1 WHERE jaar = ? AND kw = 31"), {year});
    // The status was changed directly in the database. Without this refresh the window would still
    // hold the return as unchecked and keep the XML button off.
    w->RefreshDocs();
    selectInHub(*w, hubKey("BTWA", 31));
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNok")));
    QTest::mouseClick(w->BTNexporterenXML2, Qt::LeftButton);
    // The button can be pressed, but the export stops at this message before a file name is asked
    // for.
    EXPECT_TRUE(messages().contains(QStringLiteral("Een voorlopige aangifte kan je niet opslaan als XML bestand")));
}

TEST_F(HubWindow, TheXmlFileOfACheckedReturnIsValidAndRecordedWithItsName)
{
    // The demo's fourth quarter return, number 2, loses these five grids and gets 1000 in grid 00
    // and a zero in 91, so the file is written from figures chosen here.
    exec(QStringLiteral("DELETE FROM btwad WHERE volgnr = 2 AND rooster IN ('72', '54', '59', '03', '81')"));
    exec(QStringLiteral("INSERT INTO btwad (dossierid, volgnr, rooster, bbasis) VALUES (1, 2, '91', 0), "
                        "(1, 2, '00', 1000)"));
    ClientVar::MapBTWAangifte = dir.filePath(QStringLiteral("Aangiften"));
    auto w = openHub();
    selectInHub(*w, hubKey("BTWA", 34));
    // The name is typed without an extension, and nothing in this test creates the folder "uit".
    // The export has to supply both, as the file is opened further down under this path with .xml
    // added.
    const QString path = dir.filePath(QStringLiteral("uit/q4"));
    Presenter::instance().answer(QStringLiteral("EditParamsForm"), [&](QDialog &d) {
        Presenter::setText(d, QStringLiteral("EDfname"), path);
        Presenter::click(d, QStringLiteral("BTNOk"));
    });
    QTest::mouseClick(w->BTNexporterenXML2, Qt::LeftButton);
    const QString file = path + QStringLiteral(".xml");
    // Status 2 is an exported return. The whole path is stored with it, extension included, and
    // the same text appears in the label of the hub.
    EXPECT_EQ(column(QStringLiteral("SELECT status || '|' || bbestand FROM btwah WHERE volgnr = 2")),
              QStringList{QStringLiteral("2|") + file});
    QTreeWidgetItem *node = w->FindNode(hubKey("BTWA", 34));
    EXPECT_TRUE(node->text(1).contains(QStringLiteral("is geëxporteerd naar XML bestand"))) << node->text(1).toStdString();
    EXPECT_FALSE(w->PANELbestand->isHidden());
    EXPECT_EQ(w->LBLbestand->text(), file);
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    using namespace ksb::declarations::test;
    // Without the schemas on the machine only this validation is left out; the other expectations
    // still count. The Deduction block is cut from the file before it is compared with the schema,
    // so its contents are not judged here. An empty verdict means valid.
    if (haveSchemas()) {
        EXPECT_EQ(verdict(withoutBlock(written.readAll(), "<ns2:Deduction>", "</ns2:Deduction>"),
                          QStringLiteral("intervat/NewTVA-in_v0_9.xsd")),
                  QString());
    }
    // Exported, the centralisation may be booked by a user.
    EXPECT_TRUE(w->BTNbtwcentralisatie->isEnabled());
}

// Books the closing entry of a return's VAT accounts through its dialog and reads the lines back
// from the database. They balance: 420 and 420 on the debit side against 840 on the credit side.
TEST_F(HubWindow, TheCentralisationOfAnExportedReturnIsBookedInTheDefaultMiscellaneousJournal)
{
    ASSERT_TRUE(dm->LeesBJtabellen(true, false, false, false, false));
    // The button needs an exported return. Setting status 2 and a file name directly gives that
    // state without writing a file.
    exec(QStringLiteral("UPDATE btwah SET status = 2, bbestand = 'q4.xml' WHERE volgnr = 2"));
    auto w = openHub();
    selectInHub(*w, hubKey("BTWA", 34));
    ASSERT_TRUE(w->BTNbtwcentralisatie->isEnabled());
    QString journal, comment, result;
    double date = 0;
    Presenter::instance().answer(QStringLiteral("KSB3513Form"), [&](QDialog &d) {
        auto &f = static_cast<TKSB3513Form &>(d);
        // SLdagb runs parallel to the combo: the journal's code stands at the same index as the
        // text shown.
        journal = f.SLdagb.value(f.CBdagb->currentIndex());
        comment = f.MEMOcomm->toPlainText();
        date = f.EDbdatum->Date();
        // With this box ticked the entry is booked definitively at once, which is why the stored
        // status is 2 and the result has a second sentence.
        f.CHBboekdef->setChecked(true);
        Presenter::click(f, QStringLiteral("BTNboeken"));
        // The result is copied before the dialog is closed, because the memo belongs to the
        // dialog.
        result = f.MEMOresult->toPlainText();
        d.reject();
    });
    QTest::mouseClick(w->BTNbtwcentralisatie, Qt::LeftButton);
    EXPECT_EQ(journal, QStringLiteral("DIV")) << "the journal marked as default";
    EXPECT_TRUE(comment.startsWith(QStringLiteral("BTW Centralisatiejournaalpost\n")));
    EXPECT_EQ(date, ksb::rtl::dateToDateTime(QDate(year, 12, 31))) << "the end of the return's period";
    // The comparison is exact, down to the blank before the line break.
    EXPECT_EQ(result, QStringLiteral("BTW Centralisatiejournaalpost Succesvol geboekt \n"
                                     "BTW Centralisatiejournaalpost werd tevens Defintief geboekt !"));
    // Demo fourth quarter: 420 due (54), 840 deductible (59): the balance of 420 to receive.
    EXPECT_EQ(column(QStringLiteral("SELECT l.brs || ' ' || l.db || ' ' || l.cr || ' ' || h.status FROM doc_lines l JOIN "
                                    "doc_headers h USING (dossierid, bjnr, soortdoc, dagb, volgnr) WHERE h.dossierid = 1 "
                                    "AND h.soortdoc = 'D' AND h.dagb = 'DIV' AND h.comm LIKE 'BTW Centralisatie%' ORDER BY l.lynnr")),
              (QStringList{QStringLiteral("451000 420.0 0.0 2"), QStringLiteral("411000 0.0 840.0 2"),
                           QStringLiteral("451200 420.0 0.0 2")}));

    // A viewer does not get the button.
    ClientVar::KSBLevel = ulViewer;
    // Same return, same status: only the level differs, so it alone accounts for the disabled
    // button.
    w->SetActiveNode(w->TV->currentItem());
    EXPECT_FALSE(w->BTNbtwcentralisatie->isEnabled());
}

// Two things a viewer can do with an exported return: print it, where the proposed title has to
// reach the job unshortened, and double-click its file name, which for a path outside the client's
// folders brings up a message with that path.
TEST_F(HubWindow, AViewerPrintsAndAServerFileNameOutsideTheClientsFoldersIsOnlyShown)
{
    exec(QStringLiteral("UPDATE btwah SET status = 2, bbestand = '/etc/passwd' WHERE volgnr = 2"));
    ClientVar::KSBLevel = ulViewer;
    auto w = openHub();
    selectInHub(*w, hubKey("BTWA", 34));
    ASSERT_TRUE(w->BTNafdrukken->isEnabled());
    QString title;
    Presenter::instance().answer(QStringLiteral("EditParamsForm"), [&](QDialog &d) {
        // If the edit is not found, the title stays empty and the comparison below fails, where a
        // null pointer would have ended the run.
        auto *edit = d.findChild<QLineEdit *>(QStringLiteral("EDtitel"));
        title = edit ? edit->text() : QString();
        Presenter::click(d, QStringLiteral("BTNOk"));
    });
    QTest::mouseClick(w->BTNafdrukken, Qt::LeftButton);
    // The proposed title is the entry's sentence and the year, whole though longer than 50.
    const QString proposed = w->FindNode(hubKey("BTWA", 34))->text(1).trimmed() + u' ' + QString::number(year);
    // Guards the premise. With a sentence of 50 characters or fewer, the comparisons with the
    // whole title would say nothing about cutting it off.
    ASSERT_GT(proposed.size(), 50);
    EXPECT_EQ(title, proposed);
    // Printing leaves one row in agsm for method 3010, and the title travels in its params.
    // Exactly one row also shows that a single click asks for a single print.
    const QStringList params = column(QStringLiteral("SELECT params FROM agsm WHERE method = 3010"));
    ASSERT_EQ(params.size(), 1);
    EXPECT_TRUE(params.first().contains(proposed)) << params.first().toStdString();

    EXPECT_FALSE(w->PANELbestand->isHidden());
    EXPECT_EQ(w->LBLbestand->text(), QStringLiteral("/etc/passwd"));
    // Queued before the double-click, as the message box blocks until it is answered.
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNok")));
    QTest::mouseDClick(w->LBLbestand, Qt::LeftButton);
    EXPECT_TRUE(messages().contains(QStringLiteral("/etc/passwd")));
}

// Follows an intra-community listing that is opened and then checked, and a client listing that is
// made from nothing. The first is keyed by quarter like a return, the second by year alone.
TEST_F(HubWindow, ListingsAreMadeOpenedAndChecked)
{
    // Clears the demo's listings, so the one stored next is the only intra-community listing in
    // the tree.
    exec(QStringLiteral("DELETE FROM iclh"));
    exec(QStringLiteral("INSERT INTO iclh (dossierid, volgnr, jaar, kw, status, oms) VALUES (1, 7, ?, 33, 0, 'IC Q3')"),
         {year});
    exec(QStringLiteral("INSERT INTO icld (dossierid, volgnr, nr, klnr, naam1, btwnr, iccode, bedrag) VALUES "
                        "(1, 7, 1, 'K1', 'Dupont', 'BE0123456749', 'L', 100)"));
    auto w = openHub();
    selectInHub(*w, hubKey("ICL", 33));
    ASSERT_TRUE(w->BTNopenen->isEnabled());
    bool opened = false;
    Presenter::instance().answer(QStringLiteral("KSB3310Form"), [&](QDialog &d) {
        opened = true;
        d.reject();
    });
    QTest::mouseClick(w->BTNopenen, Qt::LeftButton);
    EXPECT_TRUE(opened);
    // A Belgian number in an IC listing is an error; answered Nee, nothing opens.
    QString asked;
    // The question is copied before Nee closes it, so its text can be examined after the click has
    // returned.
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), [&](QDialog &box) {
        asked = box.property("presentedText").toString();
        Presenter::click(box, QStringLiteral("BTNnee"));
    });
    QTest::mouseClick(w->BTNcontroleren2, Qt::LeftButton);
    EXPECT_TRUE(asked.contains(QStringLiteral("Wil je deze verbeteren?"))) << asked.toStdString();
    // A script that was not used would still be pending. Zero therefore proves that the question
    // really came up and took the queued answer.
    EXPECT_EQ(Presenter::instance().pendingScripts(), 0);

    // The client listing of the year, made by its job after the pre-check.
    selectInHub(*w, QStringLiteral("BTWL%1").arg(year));
    ASSERT_TRUE(w->BTNtoevoegen->isEnabled());
    // Stays in force for each message box that follows, so neither the pre-check nor the making
    // can stall on a question, however many they ask.
    Presenter::instance().answerAlways(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    Presenter::instance().answer(QStringLiteral("KSB3220Form"), [&](QDialog &d) {
        // The pre-check comes before OK, the same order as in the dialog for a new return.
        Presenter::click(d, QStringLiteral("BTNcontrole"));
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    QTest::mouseClick(w->BTNtoevoegen, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return w->FindNode(QStringLiteral("BTWL%1").arg(year))->text(1).contains(QStringLiteral("is opgemaakt")); }));
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM btwlh WHERE jaar = ?"), {year}), QStringList{QStringLiteral("1")});
}

// Works on the dialog alone, without the hub, and goes through the proposed period, the advance
// field and the locking of a given period.
TEST_F(HubWindow, NewReturnDialogProposesLastMonthAndOffersTheAdvanceOnlyAtTheYearEnd)
{
    const TDateTime workDate = ClientVar::WerkDatum;
    // The proposal is made while the dialog is constructed, so the global work date is replaced
    // just for that moment and put back at once, before an assertion can fail. From 15 January
    // 2025 the previous month is December 2024, which also takes the year back by one.
    ClientVar::WerkDatum = ksb::rtl::dateToDateTime(QDate(2025, 1, 15));
    TKSB3010Form d(dm.get());
    ClientVar::WerkDatum = workDate;
    EXPECT_EQ(d.CBkw->currentText(), QStringLiteral("December"));
    EXPECT_EQ(d.EDjaar->value(), 2024);
    EXPECT_TRUE(d.Panel91->isEnabled());
    // The amount is typed with a decimal comma and has to be read as 1500.
    d.EDvoorschot->setText(QStringLiteral("1500,00"));
    EXPECT_EQ(d.Voorschot(), 1500);
    d.CBkw->setCurrentIndex(15); // 4e Kwartaal
    EXPECT_TRUE(d.Panel91->isEnabled());
    // Away from the year end the panel closes and Voorschot() gives 0, although 1500,00 was typed
    // earlier. An amount entered for another period is thus not carried along.
    d.CBkw->setCurrentIndex(3);
    EXPECT_FALSE(d.Panel91->isEnabled());
    EXPECT_EQ(d.Voorschot(), 0);
    // 33 is the code of the third quarter, not an index in the combo. A period handed over this
    // way can no longer be changed by the user.
    d.Opstarten(1, 2024, 33);
    EXPECT_EQ(d.CBkw->currentText(), QStringLiteral("3e Kwartaal"));
    EXPECT_FALSE(d.CBkw->isEnabled());
    EXPECT_FALSE(d.BTNok->isEnabled()) << "a changed period asks for a new pre-check";
}

TEST_F(HubWindow, CheckWithErrorsAnsweredNeeSetsTheReturnBackToMade)
{
    // Grid 54 without its base in 03: the return's check finds errors.
    exec(QStringLiteral("UPDATE btwah SET status = 0 WHERE volgnr = 2"));
    // Replaces the amount when the return already has a grid 54 and adds it otherwise, so the
    // figure is 5000 in both cases.
    exec(QStringLiteral("INSERT OR REPLACE INTO btwad (dossierid, volgnr, rooster, bbasis, manmod) VALUES (1, 2, '54', "
                        "5000, 'N')"));
    auto w = openHub();
    selectInHub(*w, hubKey("BTWA", 34));
    ASSERT_TRUE(w->BTNcontroleren2->isEnabled());
    // The window still believes in status 0 while the database now says 1. Without this difference
    // the 0 expected below would already be there, and nothing would show that Nee really writes
    // it.
    exec(QStringLiteral("UPDATE btwah SET status = 1 WHERE volgnr = 2")); // changed elsewhere meanwhile
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNnee")));
    QTest::mouseClick(w->BTNcontroleren2, Qt::LeftButton);
    EXPECT_EQ(Presenter::instance().pendingScripts(), 0) << "the error dialog asked";
    EXPECT_EQ(column(QStringLiteral("SELECT status FROM btwah WHERE volgnr = 2")), QStringList{QStringLiteral("0")});
    EXPECT_TRUE(w->FindNode(hubKey("BTWA", 34))->text(1).contains(QStringLiteral("is opgemaakt")));
}

// A made document whose check finds nothing to correct is approved by the server, so that
// it can be written to its file and uploaded; a viewer's check approves nothing.
TEST_F(HubWindow, ACleanCheckApprovesTheMadeDocument)
{
    // Sales of 1000 at 21% and their VAT to pay: nothing to correct.
    exec(QStringLiteral("UPDATE btwah SET status = 0 WHERE volgnr = 2"));
    exec(QStringLiteral("DELETE FROM btwad WHERE volgnr = 2"));
    // 1000 at 21% is 210, the same amount in 54 and in 71, so the base, the VAT due and the
    // balance agree.
    exec(QStringLiteral("INSERT INTO btwad (dossierid, volgnr, rooster, bbasis) VALUES (1, 2, '03', 1000), "
                        "(1, 2, '54', 210), (1, 2, '71', 210)"));
    exec(QStringLiteral("DELETE FROM iclh"));
    exec(QStringLiteral("INSERT INTO iclh (dossierid, volgnr, jaar, kw, status, oms) VALUES (1, 7, ?, 34, 0, 'IC Q4')"),
         {year});
    exec(QStringLiteral("INSERT INTO icld (dossierid, volgnr, nr, klnr, naam1, btwnr, iccode, bedrag) VALUES "
                        "(1, 7, 1, 'K1', 'Lumiere', 'FR40303265045', 'L', 100)"));
    // The client listing is prepared the same way: one client with a turnover of 1000 and 210 VAT,
    // again 21%.
    exec(QStringLiteral("INSERT INTO btwlh (dossierid, jaar, kl, status) VALUES (1, ?, 'K', 0)"), {year});
    exec(QStringLiteral("INSERT INTO btwld (dossierid, jaar, kl, klnr, naam, btwnr, omzet, btw) VALUES "
                        "(1, ?, 'K', '000001/000', 'Bakkerij', 'BE0400.000.086', 1000, 210)"),
         {year});
    auto w = openHub();
    Presenter::instance().answerAlways(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNok")));
    // Pairs each tree entry with the query for its stored status, so one loop covers return,
    // intra-community listing and client listing. The year is written into the last query because
    // column() is called below without values to bind.
    const struct {
        QString node, stored;
    } documents[] = {
        {hubKey("BTWA", 34), QStringLiteral("SELECT status FROM btwah WHERE volgnr = 2")},
        {hubKey("ICL", 34), QStringLiteral("SELECT status FROM iclh WHERE volgnr = 7")},
        {QStringLiteral("BTWL%1").arg(year), QStringLiteral("SELECT status FROM btwlh WHERE jaar = %1 AND kl = 'K'").arg(year)},
    };
    for (const auto &d : documents) {
        selectInHub(*w, d.node);
        ASSERT_TRUE(w->BTNcontroleren2->isEnabled()) << d.node.toStdString();
        QTest::mouseClick(w->BTNcontroleren2, Qt::LeftButton);
        // Both the table and the tree are checked, as the approval has to be stored and also to
        // reach the window.
        EXPECT_EQ(column(d.stored), QStringList{QStringLiteral("1")}) << d.node.toStdString();
        EXPECT_TRUE(w->FindNode(d.node)->text(1).contains(QStringLiteral("is gecontroleerd")))
            << w->FindNode(d.node)->text(1).toStdString();
    }
    EXPECT_TRUE(messages().contains(QStringLiteral("Gecontroleerd en goedgekeurd")));

    // Back to merely made. Left at 1 by the loop above, the status could not show whether the
    // viewer's check had approved something.
    exec(QStringLiteral("UPDATE btwah SET status = 0 WHERE volgnr = 2"));
    loginAs(QStringLiteral("kijker"));
    // Calls the server directly for return 2, past the hub and its disabled buttons, so it is the
    // server's own rule that is examined.
    auto r = dm->GetKSBServerMethodsClient(false)->B_BTWA_Controle(2);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->IsSuccess) << "a viewer learns the outcome";
    EXPECT_EQ(column(QStringLiteral("SELECT status FROM btwah WHERE volgnr = 2")), QStringList{QStringLiteral("0")});
}

// Deletes in two rounds, first cancelled and then confirmed, and looks each time at both the row
// and the entry.
TEST_F(HubWindow, DeleteAnsweredAnnulerenStillRefreshesThenDeletes)
{
    auto w = openHub();
    selectInHub(*w, hubKey("BTWA", 34));
    // Changed after the selection, so the window still shows the old status. That the entry reads
    // "is opgemaakt" after a cancelled question can only come from a refresh.
    exec(QStringLiteral("UPDATE btwah SET status = 0 WHERE volgnr = 2"));
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::cancel());
    QTest::mouseClick(w->BTNverwijderen, Qt::LeftButton);
    EXPECT_TRUE(w->FindNode(hubKey("BTWA", 34))->text(1).contains(QStringLiteral("is opgemaakt")));
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM btwah WHERE volgnr = 2")), QStringList{QStringLiteral("1")});

    selectInHub(*w, hubKey("BTWA", 34));
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNok")));
    QTest::mouseClick(w->BTNverwijderen, Qt::LeftButton);
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM btwah WHERE volgnr = 2")), QStringList{QStringLiteral("0")});
    // The entry stays in the tree when its return is gone; it falls back to the text of a document
    // still to be made.
    EXPECT_TRUE(w->FindNode(hubKey("BTWA", 34))->text(1).contains(QStringLiteral("moet nog worden opgemaakt")));
}

// Turns the made return into a nil one, then raises its status by hand and sends it off. The
// upload needs a checked return, and its outcome arrives later by way of a job.
TEST_F(HubWindow, NilReturnAndUploadToTheAccountant)
{
    exec(QStringLiteral("UPDATE btwah SET status = 0 WHERE volgnr = 2"));
    auto w = openHub();
    selectInHub(*w, hubKey("BTWA", 34));
    ASSERT_TRUE(w->BTNnihilbtwa->isEnabled());
    // Two scripts under the same form name are used up in the order in which they are queued: Ja
    // for the question first, then OK for the message that reports the result.
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNok")));
    QTest::mouseClick(w->BTNnihilbtwa, Qt::LeftButton);
    EXPECT_TRUE(messages().contains(QStringLiteral("Nihil BTW aangifte opgemaakt")));
    EXPECT_TRUE(w->FindNode(hubKey("BTWA", 34))->text(1).contains(QStringLiteral("(NIHIL)")))
        << w->FindNode(hubKey("BTWA", 34))->text(1).toStdString();

    exec(QStringLiteral("UPDATE btwah SET status = 1 WHERE volgnr = 2"));
    // Brings the status written just above into the window; the upload button depends on it.
    w->RefreshDocs();
    selectInHub(*w, hubKey("BTWA", 34));
    ASSERT_TRUE(w->BTNuploaden2->isEnabled());
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    QTest::mouseClick(w->BTNuploaden2, Qt::LeftButton);
    // The click returns before the upload has finished, so the sentence with "verzonden" is waited
    // for and the details are read afterwards.
    ASSERT_TRUE(waitFor([&] { return w->FindNode(hubKey("BTWA", 34))->text(1).contains(QStringLiteral("verzonden")); }));
    EXPECT_TRUE(w->FindNode(hubKey("BTWA", 34))->text(1).contains(QStringLiteral("Demo Boekhouder")));
    EXPECT_TRUE(trayTitles().contains(QStringLiteral("BTW-Aangifte: BTW-Aangifte verzonden.")));
}

// A server whose generic table reads are refused: a return's grids cannot be read.
// End to end: in the first quarter a purchase at 21 % and one at 6 %, a sale at 21 % and
// 6 %, a sales credit note and an intra-community supply are entered and booked as the
// entry window sends them; the return made through the hub holds on top of what the
// quarter held exactly their amounts in grids 01, 03, 49, 54, 59, 64, 81, 82 and 46; it is
// checked and written to a file the schema takes; the IC listing made through the hub
// holds the supply.
TEST_F(HubWindow, AReturnMadeThroughTheHubIsTheSumOfTheQuartersBookings)
{
    const QDate from(year, 1, 1), to(year, 3, 31);
    // Taken before anything is entered, because the demo may already hold bookings in this
    // quarter. The expected return is this starting point plus the five documents below.
    QMap<QString, double> expected = bookedGrids(from, to);
    // The listing is per client, so the starting amount of grid 46 is taken for the one client who
    // will receive the supply.
    const double icBefore = bookedGrids(from, to, QStringLiteral("000001/000")).value(QStringLiteral("46"));

    auto proxy = dm->GetKSBServerMethodsClient(false);
    const double on = ksb::rtl::dateToDateTime(QDate(year, 2, 10));
    // One booking line: account, VAT code, base, the number of the VAT rate and the regime. In the
    // calls below 4 goes with 21%, 2 with 6% and 1 with no VAT; the regime is "NORMAAL" unless the
    // line names another.
    struct Line {
        const char *brs, *btwc;
        double bbasis;
        int btwt;
        const char *bvrst = "NORMAAL";
    };
    // A document entered as the entry window does: header, booking lines, booked.
    const auto enter = [&](const char *soortdoc, const char *fc, const char *klnr, double totaal, double btw,
                           std::initializer_list<Line> lines) {
        // Purchases, type A, go to the purchase journal and the other type used here to the sales
        // journal.
        const QString dagb = *soortdoc == 'A' ? QStringLiteral("AANK") : QStringLiteral("VERK");
        auto h = ksb::datasnap::makeRecord<TDOCh>();
        h->Bjnr = 1;
        h->SoortDoc = QLatin1String(soortdoc);
        h->Dagb = dagb;
        h->BDatum = h->FDatum = h->VDatum = h->LDatum = on;
        // The header is stored twice. The insert hands out the document number in DPar1, and only
        // with that number can the update find the document and fill in client and totals. An
        // ASSERT that fails in here leaves just this lambda, not the whole test; the comparison of
        // the grids after the calls catches what is then missing.
        auto made = proxy->B_DOC_H_Insert(h.get(), nullptr, false);
        ASSERT_TRUE(made->IsSuccess) << made->ExtMss.toStdString();
        h->Volgnr = int(made->DPar1);
        h->FC = QLatin1String(fc);
        h->Klnr = QLatin1String(klnr);
        h->Totaal = totaal;
        h->Btw = btw;
        h->Bvrst = -1;
        auto saved = proxy->B_DOC_H_Update(h.get(), false);
        ASSERT_TRUE(saved->IsSuccess) << saved->ExtMss.toStdString();
        for (const Line &l : lines) {
            auto line = ksb::datasnap::makeRecord<TDOCd1>();
            line->Bjnr = 1;
            line->SoortDoc = QLatin1String(soortdoc);
            line->Dagb = dagb;
            line->Volgnr = h->Volgnr;
            line->Brs = QLatin1String(l.brs);
            line->BBasis = l.bbasis;
            line->BtwC = QLatin1String(l.btwc);
            line->BtwT = l.btwt;
            line->AftrekP = 100;
            line->Bvrst = QLatin1String(l.bvrst);
            // Ties the line to its document. It has to carry the same type, journal and number as
            // the header, hence the number given out by the server.
            auto info = ksb::datasnap::makeRecord<TDOCInfo>();
            info->StelDocIn(1, QLatin1String(soortdoc), dagb, h->Volgnr);
            std::unique_ptr<TResult> r;
            proxy->B_DOC_AV_D1_InsertUpdate(QStringLiteral("I"), line.get(), info.get(), r);
            ASSERT_TRUE(r && r->IsSuccess) << (r ? r->ExtMss.toStdString() : "");
        }
        // Booking comes last, once all lines are stored. "C" together with the complete key in
        // DOCSel limits it to the document just entered, leaving the demo's other documents as
        // they are.
        auto pars = ksb::datasnap::makeRecord<TDefBoekenPars>();
        pars->AllOrCurrent = QStringLiteral("C");
        pars->MSoort = 1;
        pars->DOCSel->QRYnr = 3;
        pars->DOCSel->Bjnr = 1;
        pars->DOCSel->SoortDoc = QLatin1String(soortdoc);
        pars->DOCSel->Dagb = dagb;
        pars->DOCSel->Volgnr = h->Volgnr;
        auto booked = proxy->B_DOC_H_DefBoeken(pars.get());
        ASSERT_TRUE(booked->IsSuccess) << booked->ExtMss.toStdString();
    };
    enter("A", "F", "000001/000", 1210, 210, {{"604000", "A81", 1000, 4}});
    enter("A", "F", "000003/000", 530, 30, {{"611000", "A82", 500, 2}});
    enter("V", "F", "000004/000", 3480, 480, {{"700000", "V21", 2000, 4}, {"700000", "V06", 1000, 2}});
    // The credit note has positive totals in its header, 300 + 63 = 363, while its line carries
    // the base as -300.
    enter("V", "C", "000004/000", 363, 63, {{"700000", "V21", -300, 4}});
    // An intra-community supply bears no VAT, so base and total are both 1500; the regime "IC"
    // replaces the default.
    enter("V", "F", "000001/000", 1500, 0, {{"700000", "V46", 1500, 1, "IC"}});
    // These grids belong to the five calls above. Whoever changes an amount there has to change
    // quarterDocumentsGrids() with it.
    const QMap<QString, double> &added = quarterDocumentsGrids();
    expected = addedTo(expected, added);
    // Stops here if the bookings themselves are off, so that a later difference points to the
    // making of the return.
    ASSERT_EQ(bookedGrids(from, to), expected) << "the bookings carry their grids";

    auto w = openHub();
    // The client's line in the listing is to grow by the supply of 1500.
    declareFirstQuarter(*w, expected, added, icBefore + 1500);
}

// With a provisionally booked sale beside the definitive one of the fourth quarter, the
// detail of grid 54 lists the documents the return summed, as many as it counted, so its
// total equals the return's amount.
TEST_F(HubWindow, TheGridDetailOfAReturnListsTheDocumentsItSummed)
{
    const double from = ksb::rtl::dateToDateTime(QDate(year, 10, 1)), to = ksb::rtl::dateToDateTime(QDate(year, 12, 31));
    ksb::standin::BookingDocument provisional;
    provisional.key = {1, QStringLiteral("V"), QStringLiteral("VERK"), 899};
    // Status 1 is booked provisionally, 2 definitively. This document must count when all
    // documents are asked for and stay out when only definitive ones are.
    provisional.status = 1;
    provisional.doc = QStringLiteral("26000399");
    provisional.klnr = QStringLiteral("000004/000");
    // Twenty days after 1 October is the 21st, well inside the quarter. The total of 605 is the
    // base of 500 plus 21%, or 105.
    provisional.bdatum = from + 20;
    provisional.totaal = 605;
    provisional.btw = 105;
    provisional.vatLines = {ksb::standin::VatBookingLine{QStringLiteral("700000"), QStringLiteral("Vast"),
                                                          QStringLiteral("V21"), QStringLiteral("NORMAAL"), 500, 4, 100}};
    // bookDocument() answers with an error text; empty means that it succeeded.
    ASSERT_EQ(ksb::standin::bookDocument(db(), 1, provisional), QString());
    // Counts the documents with grid 54 in the quarter from a given status upwards, independently
    // of the form. DISTINCT keeps a document with several lines in that grid from counting twice,
    // and "< ? + 1" takes in the whole last day, even for a date with a time of day.
    const auto documentsWith54 = [&](int minStatus) {
        return column(QStringLiteral("SELECT COUNT(DISTINCT h.dagb || h.volgnr) FROM doc_grids g JOIN doc_headers h ON "
                                     "h.dossierid = g.dossierid AND h.bjnr = g.bjnr AND h.soortdoc = g.soortdoc AND "
                                     "h.dagb = g.dagb AND h.volgnr = g.volgnr WHERE g.dossierid = 1 AND g.rooster = '54' "
                                     "AND h.status >= ? AND h.bdatum >= ? AND h.bdatum < ? + 1"),
                      {minStatus, from, to})
            .value(0)
            .toInt();
    };
    // If both counts were equal, the two cases below could not be told apart.
    ASSERT_GT(documentsWith54(0), documentsWith54(2));
    auto w = openHub();
    // Each case couples the dialog's choice to the lowest status it admits: 0 to definitive
    // documents only, 1 to all of them.
    const struct {
        const char *name;
        int choice, minStatus;
    } cases[] = {{"Definitief Geboekte Documenten", 0, 2}, {"Alle Documenten", 1, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The quarter can hold an earlier return, from the demo or from the previous round. It has
        // to go, and the window has to know, before the hub can make another.
        exec(QStringLiteral("DELETE FROM btwah WHERE jaar = ? AND kw = 34"), {year});
        w->RefreshDocs();
        ASSERT_TRUE(makeThroughTheHub(*w, "BTWA", "KSB3010Form", 34, c.choice));
        // The number is given out when the return is made, so it is looked up afresh in each
        // round.
        const int volgnr = column(QStringLiteral("SELECT volgnr FROM btwah WHERE jaar = ? AND kw = 34"), {year})
                               .value(0)
                               .toInt();
        const double declared =
            column(QStringLiteral("SELECT bbasis FROM btwad WHERE volgnr = ? AND rooster = '54'"), {volgnr})
                .value(0)
                .toDouble();
        TKSB3021Form detail(dm.get(), w.get());
        detail.Open(volgnr, QStringLiteral("54"), declared);
        // The form has to list exactly as many documents as the query counts for the same lowest
        // status; equal totals alone could hide a document too many beside one too few.
        EXPECT_EQ(detail.CDSh.RecordCount(), documentsWith54(c.minStatus));
        EXPECT_EQ(detail.EDberekendtotaal->text(), detail.EDaangiftetotaal->text());
        EXPECT_EQ(detail.EDverschil->text(), QStringLiteral("0.00"));
    }
}

// Run by hand (--gtest_also_run_disabled_tests) to look at the hub and the fourth
// quarter's return as booked.
TEST_F(HubWindow, DISABLED_Screenshot)
{
    using namespace ClientVar;
    GridFontColor = GridBandFontColor = GridFixedFontColor = 0xFF000000;
    GridFillColor = 0xFFF0F5FB;
    GridBandFillColor = 0xFFE8ECF2;
    GridSelectedFontColor = 0xFFFFFFFF;
    GridSelectedFillColor = 0xFF69B4FF;
    GridFixedFillColor = 0xFFD8E1EA;
    auto w = openHub();
    selectInHub(*w, hubKey("BTWA", 34));
    w->resize(1100, 700);
    w->show();
    // Lets the event loop run for a while, so that the window is painted before its picture is
    // taken.
    QTest::qWait(200);
    w->grab().save(QStringLiteral("/tmp/wt52_hub.png"));
    auto r = openReturn(2);
    r->show();
    QTest::qWait(200);
    r->grab().save(QStringLiteral("/tmp/wt52_return.png"));

    // The third quarter's return as the hub makes it from the demo's bookings of every
    // kind of VAT (the fixed bookings above leave that quarter as the demo has it).
    const QString out = qEnvironmentVariable("KSB_SCREENSHOTS", QStringLiteral("/tmp"));
    // Removes the quarter's present return, so the picture shows one made just now by the hub.
    exec(QStringLiteral("DELETE FROM btwah WHERE jaar = ? AND kw = 33"), {year});
    w->RefreshDocs();
    ASSERT_TRUE(makeThroughTheHub(*w, "BTWA", "KSB3010Form", 33));
    w->grab().save(out + QStringLiteral("/hub-q3.png"));
    const int q3 = column(QStringLiteral("SELECT volgnr FROM btwah WHERE jaar = ? AND kw = 33"), {year}).value(0).toInt();
    auto third = openReturn(q3);
    third->show();
    QTest::qWait(200);
    third->grab().save(out + QStringLiteral("/return-q3.png"));
}


// The same hub on a server that refuses the generic table read. The handler answers for the
// server, so the client code runs unchanged and has to deal with the refusal itself.
class HubWithoutTableReads : public HubWindow {
protected:
    void prepareServer() override
    {
        // Replies to each D_Open_aTBL call with a failure record. The place of pResult is looked
        // up by name, so the handler does not depend on the position of that parameter.
        server->addHandler(QStringLiteral("D_Open_aTBL"), [](ksb::standin::Call &c) {
            c.setRecord(c.ordinalOf("pResult"), *ksb::standin::failure(QStringLiteral("Geweigerd")));
        });
    }
};

TEST_F(HubWithoutTableReads, AReturnWhoseGridsCannotBeReadWritesNoFileAndKeepsItsStatus)
{
    // The tree is still filled with its statuses, so the hub does not need the refused read for
    // that; only the export runs into it.
    auto w = openHub();
    selectInHub(*w, hubKey("BTWA", 34));
    ASSERT_TRUE(w->BTNexporterenXML2->isEnabled());
    // Answers however many messages the refusal brings, so the click cannot hang on one of them.
    Presenter::instance().answerAlways(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNok")));
    QTest::mouseClick(w->BTNexporterenXML2, Qt::LeftButton);
    // Goes through everything that was shown, since the dialog for the file name would have
    // appeared somewhere between the messages.
    for (const auto &shown : Presenter::instance().history())
        EXPECT_NE(shown.name, QStringLiteral("EditParamsForm")) << "no file is asked for";
    // Still status 1 with nothing after the bar: no file name was recorded, and the return can be
    // exported again later.
    EXPECT_EQ(column(QStringLiteral("SELECT status || '|' || bbestand FROM btwah WHERE volgnr = 2")),
              QStringList{QStringLiteral("1|")});
    EXPECT_TRUE(w->FindNode(hubKey("BTWA", 34))->text(1).contains(QStringLiteral("is gecontroleerd")));
}

} // namespace
