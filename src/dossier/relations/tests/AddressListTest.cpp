// The address-list and label dialogs, alone and as the relations window submits their
// reports, against the stand-in that checks the submitted jobs.
#include "DOS1000.h"
#include "DOS1100.h"
#include "DOS1101.h"
#include "MailingFixture.h"

#include "DOS500Objects.h"
#include "Marshal.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using ksb::ui::Presenter;

namespace {

// Ticks list items by their visible text and reads back the queued jobs, so the tests can compare
// what a dialog was given with what the server stored.
class AddressList : public MailingFixture {
protected:
    // Each text must match exactly one item. A failed ASSERT returns from this helper only: the
    // remaining items stay unticked and the calling test runs on.
    static void tick(QListWidget *list, const QStringList &items)
    {
        for (const QString &text : items) {
            const auto found = list->findItems(text, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1) << text.toStdString();
            found.first()->setCheckState(Qt::Checked);
        }
    }
    // The parameters of the jobs the stand-in queued, in order.
    std::vector<std::unique_ptr<TRPars>> jobs()
    {
        // Reads the whole queue at every call, so a later count includes the jobs of earlier
        // submissions. The objects are held by their base type; a test that needs the fields of a
        // particular report casts them down.
        std::vector<std::unique_ptr<TRPars>> out;
        QSqlQuery q(server->storage().db());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT params FROM agsm ORDER BY agsmid")));
        while (q.next())
            out.push_back(ksb::datasnap::fromJson<TRPars>(q.value(0).toString().toUtf8()));
        return out;
    }
};

TEST_F(AddressList, CodesOfTheTickedItemsInItemOrderPerListKind)
{
    // Kinds L and K both offer an item that gives KLPRIJS, under different captions. Kind X has
    // none, so the fourth tab must be hidden and its code list must stay empty.
    const struct {
        const char *kind;
        const char *comItem;
        const char *comText;
    } cases[] = {{"L", "Aankoop Prijscode", "KLPRIJS\r\n"}, {"K", "Prijscode", "KLPRIJS\r\n"}, {"X", nullptr, ""}};
    for (const auto &c : cases) {
        TDOS1100Form d;
        d.StelIn(QLatin1String(c.kind));
        EXPECT_EQ(d.CBrtype->currentText(), QStringLiteral("HTML-Formaat"));
        EXPECT_EQ(d.TCvelden->isTabVisible(3), c.comItem != nullptr) << c.kind;
        // Ticked last to first: the text keeps the items' order.
        tick(d.LBadr, {QStringLiteral("Land"), QStringLiteral("Adres"), QStringLiteral("Naam 1")});
        tick(d.LBadrksb, {QStringLiteral("IBAN-Nummer")});
        if (c.comItem)
            tick(d.LBadrcom, {QString::fromUtf8(c.comItem)});
        d.MEMOes->setPlainText(QStringLiteral("gem = 'Gent'"));
        QTest::mouseClick(d.BTNok, Qt::LeftButton);
        EXPECT_EQ(d.result(), QDialog::Accepted);
        // Each code ends in CR LF, the last one too. Land, Adres and Naam 1 were ticked in that
        // order, yet NAAM1 comes first because the text is built by walking the list.
        EXPECT_EQ(d.VeldenLijstADR, QStringLiteral("NAAM1\r\nADRES\r\nISOLAND\r\n")) << c.kind;
        EXPECT_EQ(d.VeldenLijstADRcontacts, QString());
        EXPECT_EQ(d.VeldenLijstADRksb, QStringLiteral("IBAN\r\n"));
        EXPECT_EQ(d.VeldenLijstADRcom, QLatin1String(c.comText)) << c.kind;
        EXPECT_EQ(d.ExtraSelecties, QStringLiteral("gem = 'Gent'"));
    }

    // A double click inverts every tick of its list.
    TDOS1100Form d;
    d.StelIn(QStringLiteral("K"));
    // Three items are ticked, so after one inversion the expected text holds the six codes of the
    // others. The single clicks sent along the way must not alter a tick, or the lists would
    // differ.
    tick(d.LBadrcontacts, {QStringLiteral("Contact ID"), QStringLiteral("E-mailadres"), QStringLiteral("Commentaar")});
    d.show();
    d.TCvelden->setCurrentIndex(1);
    // The item's rectangle is reliable only once the window is shown with the right tab in front,
    // so both are done before the click position is computed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    const QPoint at = d.LBadrcontacts->visualItemRect(d.LBadrcontacts->item(1)).center();
    QTest::mouseClick(d.LBadrcontacts->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(d.LBadrcontacts->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseClick(d.BTNok, Qt::LeftButton);
    EXPECT_EQ(d.VeldenLijstADRcontacts, QStringLiteral("NAAM\r\nTELNR\r\nFAXNR\r\nGSMNR\r\nMAILING\r\nMAILINGTYPE\r\n"));
}

TEST_F(AddressList, TheRelationsWindowSubmitsTheListAndTheServerRefusesWhatItCannotRead)
{
    TDOS1000Form w(dm.get());
    w.OpstartParams(QStringLiteral("KL"));
    auto *button = w.findChild<QPushButton *>(QStringLiteral("BTNadrlijst"));
    ASSERT_TRUE(button);
    auto &p = Presenter::instance();
    // The script is queued before the click because the button opens the dialog and the click
    // returns only after the dialog has closed.
    p.answer(QStringLiteral("DOS1100Form"), [](QDialog &d) {
        auto &f = static_cast<TDOS1100Form &>(d);
        tick(f.LBadr, {QStringLiteral("Naam 1"), QStringLiteral("Gemeente")});
        f.EDtoestand->setText(QStringLiteral("31/12"));
        f.CBrtype->setCurrentIndex(0);
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    QTest::mouseClick(button, Qt::LeftButton);
    auto queued = jobs();
    ASSERT_EQ(queued.size(), 1u);
    // The cast checks that the stored parameters come back as the address-list type and not just
    // as the common base, whose fields are tested along with the list's own.
    const auto *job = dynamic_cast<const TAfdrukDOSlijstPars *>(queued[0].get());
    ASSERT_TRUE(job);
    EXPECT_EQ(job->RNr, 1100);
    EXPECT_EQ(job->RModule, QStringLiteral("DOS"));
    EXPECT_EQ(job->RSoort, 3);
    EXPECT_EQ(job->MSoort, 0) << "a report";
    EXPECT_EQ(job->RNaam, QStringLiteral("ADRESLIJST KLANTEN LEVERANCIERS"));
    // The first entry of the format combo, index 0, is expected to travel as type 1.
    EXPECT_EQ(job->RType, 1);
    EXPECT_EQ(job->RToestand, QStringLiteral("31/12"));
    EXPECT_EQ(job->VeldenLijstADR, QStringLiteral("NAAM1\r\nGEM\r\n"));
    ASSERT_TRUE(job->Selectie);
    EXPECT_EQ(job->Selectie->FromRecord, -1) << "the whole selection";

    // Extra selections the server cannot read: refused, shown, nothing queued.
    p.answer(QStringLiteral("DOS1100Form"), [](QDialog &d) {
        // The text begins with the selection accepted by the dialog in the first test and adds a
        // second statement after a semicolon. The dialog still closes with OK; the refusal comes
        // from the server.
        static_cast<TDOS1100Form &>(d).MEMOes->setPlainText(QStringLiteral("gem = 'Gent'; DELETE FROM dosadr"));
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    QTest::mouseClick(button, Qt::LeftButton);
    // Still the one job from the first submission, since the queue is read from the start.
    EXPECT_EQ(jobs().size(), 1u);
    EXPECT_FALSE(shownTexts().filter(QStringLiteral("De extra selecties kunnen niet gelezen worden")).isEmpty())
        << shownTexts().join(u'\n').toStdString();
}

TEST_F(AddressList, LabelsWithAndWithoutLayouts)
{
    {
        // The dialog lives in its own block, so it is gone before the relations window opens
        // another one.
        TDOS1101Form d(dm.get());
        ASSERT_EQ(d.GRIDh->model()->rowCount(), 2);
        const auto *m = d.GRIDh->model();
        EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Orientatie"));
        EXPECT_EQ(m->index(0, 1).data().toString(), QStringLiteral("Portait"));
        EXPECT_EQ(m->index(1, 1).data().toString(), QStringLiteral("Landscape"));
        EXPECT_EQ(m->index(1, 2).data().toString(), QStringLiteral("Times New Roman"));
        EXPECT_TRUE(d.BTNok->isEnabled());
        EXPECT_EQ(d.CBlandafdruk->currentIndex(), 0);
    }

    // Through the relations window: the second layout, two labels from label 5.
    TDOS1000Form w(dm.get());
    w.OpstartParams(QStringLiteral("KL"));
    auto &p = Presenter::instance();
    p.answer(QStringLiteral("DOS1101Form"), [](QDialog &d) {
        auto &f = static_cast<TDOS1101Form &>(d);
        // Row 1 is the second layout. The choice goes through the grid's current index, as it
        // would when a user selects the row.
        f.GRIDh->setCurrentIndex(f.GRIDh->model()->index(1, 0));
        f.EDae->setValue(2);
        f.EDstartetiket->setValue(5);
        f.CBlandafdruk->setCurrentIndex(1);
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("BTNadresetiket")), Qt::LeftButton);
    auto queued = jobs();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0]->RNr, 1101);
    // The second layout and the two labels account for the two 2s, the start label for the 5, and
    // the combo's index 1 for the last parameter.
    EXPECT_EQ(queued[0]->Par1D, 2);
    EXPECT_EQ(queued[0]->Par2D, 2);
    EXPECT_EQ(queued[0]->Par3D, 5);
    EXPECT_EQ(queued[0]->Par4D, 1);

    // A dossier without layouts: an empty grid and no printing.
    sql(QStringLiteral("DELETE FROM dosalh"));
    // A new dialog is built after the delete so that it starts from the emptied table; with no row
    // to choose, OK must be off from the start.
    TDOS1101Form empty(dm.get());
    EXPECT_EQ(empty.GRIDh->model()->rowCount(), 0);
    EXPECT_FALSE(empty.BTNok->isEnabled());
}

} // namespace
