// The relation dialog, its checks and the countries and postcodes window, driven as a
// user drives them against the stand-in and the VIES stand-in with the demo data of
// "Demo BV".
#include "DOS1000.h"
#include "DOS1001.h"
#include "DOS1040.h"
#include "RelationsFixture.h"
#include "RelationsWindows.h"

#include "DMForm.h"
#include "EInvoicingServices.h"
#include "Pickers.h"
#include "SessionSettings.h"
#include "WindowRegistry.h"

#include "ClientVar.h"
#include "DOS500Objects.h"
#include "Presenter.h"
#include "QVCalendar.h"
#include "QuarnelMethods.h"
#include "ServerMethods.h"

#include "ViesStandin.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <dlfcn.h>

using namespace ClientVar;
using ksb::ui::Presenter;

namespace {

class RelationDialog : public RelationsFixture {
protected:
    // The VIES stand-in and the session settings that point to it, before the dossier opens.
    void setClientState() override
    {
        RelationsFixture::setClientState();
        // Ends in a slash because writeSettings appends the file name to it as it is.
        ParFolder = tmp.path() + QStringLiteral("/Par/");
        QDir().mkpath(ParFolder);
        vies = std::make_unique<ksb::standin::ViesStandin>(0, 3000);
        vies->start();
        writeSettings(vies->endpoint(), QString());
        // Kept for TearDown, since the test of the VIES faults shortens this shared timeout.
        savedTimeout = ksb::session::sessionSettings().readTimeoutMs;
    }
    void openDossier() override
    {
        RelationsFixture::openDossier();
        // A failed ASSERT in the base leaves just that function, so without this test the
        // registration would go on with a dossier that did not open.
        if (HasFatalFailure())
            return;
        RegisterRelationsWindows(dm.get());
    }
    void TearDown() override
    {
        ksb::session::sessionSettings().readTimeoutMs = savedTimeout;
        ksb::session::relationPickers() = {};
        DemoDossierFixture::TearDown();
        vies.reset();
        AdrHoofdletters.clear();
    }

    // Replaces the whole file, so both values must be given on every call. A dialog made
    // afterwards works with the new settings: CardReading rewrites them halfway and expects its
    // next dialog to find the library.
    void writeSettings(const QString &endpoint, const QString &library)
    {
        QFile ini(ParFolder + QStringLiteral("Session.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write("[Relaties]\nViesEndpoint=" + endpoint.toUtf8() + "\nEidLibrary=" + library.toUtf8()
                  + "\nEidDownload=https://eid.example/download\n");
    }

    // A new relation of the kind, as the relations window opens it.
    std::unique_ptr<TDOS1001Form> newDialog(const QString &kl = QStringLiteral("K"))
    {
        auto d = std::make_unique<TDOS1001Form>(dm.get());
        EXPECT_TRUE(d->Opgestart);
        // StartParams sets the group and FillFields then fills the fields, from a template
        // relation if the group has one. The dialog is not shown or executed, so a test works on
        // it in plain sequence.
        d->StartParams(kl, 0);
        d->FillFields();
        return d;
    }
    QString value(const QString &sql)
    {
        QSqlQuery q(server->storage().db());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
    }
    // Lists what was shown since the history was last taken, as window name, colon and text. The
    // name is cut at 14 characters, which is just the length of "MessageBoxForm".
    static QStringList shownTexts()
    {
        QStringList out;
        for (const auto &s : Presenter::instance().history())
            out << s.name.left(14) + u':' + s.text;
        return out;
    }
    // Types key by key, so that the field's own limits apply, over whatever was there. It emits
    // editingFinished itself because no Return is pressed and no focus moves on; the completing of
    // numbers and the checks that the tests expect follow from that signal.
    static void type(QLineEdit *e, const QString &text)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
        emit e->editingFinished();
    }

    std::unique_ptr<ksb::standin::ViesStandin> vies;
    int savedTimeout = 0;
};

// Follows one new customer from an empty dialog to the stored row, the list and the picker. The
// expectations inside the script run while AddRelation has the dialog open; those after it look at
// what was saved.
TEST_F(RelationDialog, NewCustomerSearchedOnViesTaggedSavedAndFoundByNumber)
{
    TDOS1000Form window(dm.get());
    window.OpstartParams(QStringLiteral("K"));
    auto &p = Presenter::instance();
    p.answer(QStringLiteral("DOS1001Form"), [this](QDialog &dlg) {
        auto &d = static_cast<TDOS1001Form &>(dlg);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Adres toevoegen"));
        EXPECT_FALSE(d.BTNOk->isEnabled()) << "no name yet";
        EXPECT_TRUE(d.MEMOb->toPlainText().contains(QStringLiteral("Naam")));
        // Typed without a country: the search completes it to BE0422.334.436, and the Peppol id is
        // 0208: followed by the ten digits without dots.
        type(d.EDbtwnr, QStringLiteral("0422.334.436"));
        d.BTNzoeken->click();
        EXPECT_EQ(d.LBLControle->text(), QStringLiteral("Geldig BTW-nummer"));
        EXPECT_EQ(d.BMPcontrole->property("icon").toString(), QStringLiteral("ok_green.svg"));
        EXPECT_EQ(d.EDbtwnr->text(), QStringLiteral("BE0422.334.436"));
        EXPECT_EQ(d.EDnaam1->text(), QStringLiteral("BOUWBEDRIJF NIEUWLAND NV"));
        EXPECT_EQ(d.EDadres->text(), QStringLiteral("Havenlaan 12"));
        EXPECT_EQ(d.EDpc->text(), QStringLiteral("9000"));
        EXPECT_EQ(d.EDgem->text(), QStringLiteral("Gent"));
        EXPECT_EQ(d.CBland->currentText(), QStringLiteral("België"));
        EXPECT_EQ(d.CBbtwp->currentText(), QStringLiteral("J"));
        EXPECT_EQ(d.EDpeppolid->text(), QStringLiteral("0208:0422334436")) << "derived while typing a new relation";
        d.CBTag->setEditText(QStringLiteral("bouw"));
        d.BTNaddtag->click();
        // The second spelling is dropped and the first one kept, so the comparison ignores case
        // but the stored tag does not change.
        d.CBTag->setEditText(QStringLiteral("BOUW"));
        d.BTNaddtag->click();
        EXPECT_EQ(d.CONTACT->Tags, QStringList{QStringLiteral("bouw")}) << "a tag once, any case";
        EXPECT_TRUE(d.BTNOk->isEnabled()) << d.MEMOb->toPlainText().toStdString();
        d.BTNOk->click();
    });
    window.AddRelation();
    // A refusal or error in a message box would be in the history, also when the row was saved
    // after all.
    EXPECT_TRUE(shownTexts().filter(QStringLiteral("MessageBox")).isEmpty()) << shownTexts().join(u'|').toStdString();
    // 000037 is the number the server gives to the next customer. The five columns are compared in
    // one text, so a NULL in one of them fails the test too.
    EXPECT_EQ(value(QStringLiteral("SELECT naam1 || '|' || btwnr || '|' || pc || '|' || isoland || '|' || btwp FROM dosadr "
                                   "WHERE kl = 'K' AND klnr = '000037/000'")),
              QStringLiteral("BOUWBEDRIJF NIEUWLAND NV|BE0422.334.436|9000|BE|J"));
    // The tag was added before the relation had a number, so it can have been stored no earlier
    // than the relation itself.
    EXPECT_EQ(value(QStringLiteral("SELECT tag FROM dosadrtag WHERE kl = 'K' AND klnr = '000037/000'")),
              QStringLiteral("bouw"));
    EXPECT_EQ(window.CDSadr.FieldByName(QStringLiteral("KLNR")).AsString(), QStringLiteral("000037/000"))
        << "the list shows the new relation";

    // Made through the registered picker and not through the window above, so it has to find the
    // relation on the server; "37" must match 000037/000.
    auto picker = ksb::session::relationPickers().Create(nullptr);
    EXPECT_EQ(picker->ZoekAdres2(QStringLiteral("K"), QStringLiteral("37"), 2, 0), 1);
    EXPECT_EQ(picker->GetCurrAdr()->Naam1, QStringLiteral("BOUWBEDRIJF NIEUWLAND NV"));
}

// Changes an existing customer and follows its tags, which go to the server at once and not when
// the dialog is confirmed.
TEST_F(RelationDialog, ChangedRelationIsReadBackAndTagsWaitForTheServer)
{
    TDOS1000Form window(dm.get());
    window.OpstartParams(QStringLiteral("K"));
    // Points the window at the relation directly, without a search or a selected row, for
    // EditRelation to open.
    window.CurrKL = QStringLiteral("K");
    window.CurrKLNR = QStringLiteral("000004/000");
    // The inner query sorts, so the tags added as horeca and then extra compare as "extra,horeca".
    const QString tags = QStringLiteral("SELECT group_concat(tag) FROM (SELECT tag FROM dosadrtag WHERE kl = 'K' AND "
                                        "klnr = '000004/000' ORDER BY tag)");
    auto &p = Presenter::instance();
    p.answer(QStringLiteral("DOS1001Form"), [&](QDialog &dlg) {
        auto &d = static_cast<TDOS1001Form &>(dlg);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Klant wijzigen"));
        EXPECT_FALSE(d.Panelh->isEnabled());
        EXPECT_EQ(d.EDnaam1->text(), QStringLiteral("Apotheek Baert"));
        EXPECT_EQ(d.CBbtwp->currentText(), QStringLiteral("J"));
        type(d.EDadres, QStringLiteral("Nieuwstraat 8"));
        for (const char *tag : {"horeca", "extra"}) {
            d.CBTag->setEditText(QLatin1String(tag));
            d.BTNaddtag->click();
        }
        EXPECT_EQ(value(tags), QStringLiteral("extra,horeca")) << "stored at once for an existing relation";
        d.VerwijderTag(QStringLiteral("extra"));
        EXPECT_EQ(d.CONTACT->Tags, QStringList{QStringLiteral("horeca")});
        // A tag the server no longer has: the refusal leaves the badge.
        QSqlQuery(server->storage().db()).exec(QStringLiteral("DELETE FROM dosadrtag WHERE klnr = '000004/000'"));
        // The row was deleted behind the dialog's back just above, so the server has nothing to
        // remove and the dialog must keep showing its tag.
        d.VerwijderTag(QStringLiteral("horeca"));
        EXPECT_EQ(d.CONTACT->Tags, QStringList{QStringLiteral("horeca")});
        EXPECT_TRUE(d.BTNOk->isEnabled()) << d.MEMOb->toPlainText().toStdString();
        // F12 in a field confirms the dialog just as the OK button does; the row read below shows
        // that it saved.
        QTest::keyClick(d.EDadres, Qt::Key_F12);
    });
    window.EditRelation();
    // The name was not touched and must come through the save unchanged beside the new address.
    EXPECT_EQ(value(QStringLiteral("SELECT adres || '|' || naam1 FROM dosadr WHERE kl = 'K' AND klnr = '000004/000'")),
              QStringLiteral("Nieuwstraat 8|Apotheek Baert"));
}

// Looks up a number that another customer already has, once confirming the warning and once
// cancelling it.
TEST_F(RelationDialog, DuplicateVatNumberFillsOnlyAfterOk)
{
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        auto d = newDialog();
        // Empties the history, so the texts checked below are those of this pass and not of the
        // one before.
        Presenter::instance().takeHistory();
        Presenter::instance().answer(QStringLiteral("MessageBoxForm"),
                                     Presenter::pressButton(ok ? QStringLiteral("BTNok") : QStringLiteral("BTNcancel")));
        type(d->EDbtwnr, QStringLiteral("BE0477123402"));
        d->BTNzoeken->click();
        const QString shown = shownTexts().join(u'|');
        EXPECT_TRUE(shown.contains(QStringLiteral("Er is 1 ander adres met dit Ondernemingsnummer : ")))
            << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("Apotheek Baert"))) << shown.toStdString();
        // The stored customer is "Apotheek Baert", so the capitals and the "BV" show that the name
        // comes from the VIES answer and not from the duplicate.
        EXPECT_EQ(d->EDnaam1->text(), ok ? QStringLiteral("APOTHEEK BAERT BV") : QString());
    }
}

TEST_F(RelationDialog, LongViesNameAndSeparateStreetPostcodeAndCity)
{
    // With "J" the address parts are put in capitals; without it, as in the first test, they stay
    // as VIES gives them, like "Havenlaan 12".
    AdrHoofdletters = QStringLiteral("J");
    auto d = newDialog();
    // Nine digits without a country: the check adds both the leading zero and "BE", which gives
    // BE0455.667.792.
    type(d->EDbtwnr, QStringLiteral("455667792"));
    d->BTNcontrole->click();
    EXPECT_TRUE(d->EDnaam1->text().isEmpty()) << "the check button fills nothing";
    EXPECT_EQ(d->EDbtwnr->text(), QStringLiteral("BE0455.667.792"));
    d->BTNzoeken->click();
    // The space at the end is the 40th character of the name. The split is by length and does not
    // trim, so the expected text must keep it.
    EXPECT_EQ(d->EDnaam1->text(), QStringLiteral("INTERNATIONALE TRANSPORT- EN LOGISTIEKE "));
    EXPECT_EQ(d->EDnaam2->text(), QStringLiteral("DIENSTVERLENING")) << "55 characters: 40 and 15";
    EXPECT_EQ(d->EDadres->text(), QStringLiteral("INDUSTRIEWEG 5 BUS 2")) << "the street given apart, in capitals";
    EXPECT_EQ(d->EDpc->text(), QStringLiteral("3500"));
    EXPECT_EQ(d->EDgem->text(), QStringLiteral("HASSELT"));
}

TEST_F(RelationDialog, ViesFaultsAndTransportErrorsShowFoutAndFillNothing)
{
    ksb::session::sessionSettings().readTimeoutMs = 800;
    const struct {
        const char *number;
        const char *line;
    } cases[] = {
        {"0999000129", "Ongeldige Input: \rBE 0999000129"},
        {"0999000228", "De server van deze deelstaat is niet beschikbaar: (BE)"},
        {"0999000327", "Timeout: probeer later opnieuw"},
        {"0999000426", "Geen verbinding met de Europese Server: probeer later opnieuw."},
        {"0999000525", "Server is bezig: probeer later opnieuw"},
        {"0999000624", "online VIES databank niet beschikbaar, probeer later opnieuw"},
        {"0999000723", "online VIES databank niet beschikbaar, probeer later opnieuw"}, // too late
        {"0999000822", "online VIES databank niet beschikbaar, probeer later opnieuw"}, // no SOAP
        {"stopped", "online VIES databank niet beschikbaar, probeer later opnieuw"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        QString number = QString::fromUtf8(c.number);
        if (number == QLatin1String("stopped")) {
            vies->stop();
            number = QStringLiteral("0422334436");
        }
        auto d = newDialog();
        Presenter::instance().takeHistory();
        type(d->EDbtwnr, number);
        d->BTNzoeken->click();
        EXPECT_EQ(d->LBLControle->text(), QStringLiteral("FOUT"));
        EXPECT_EQ(d->BMPcontrole->property("icon").toString(), QStringLiteral("Error_red.svg"));
        const QString shown = shownTexts().join(u'|');
        // The expected lines hold a carriage return where the message box shows a line feed.
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.line).replace(u'\r', u'\n'))) << shown.toStdString();
        EXPECT_TRUE(d->EDnaam1->text().isEmpty());
    }
}

TEST_F(RelationDialog, DuplicateCheckRunsAfterAFault)
{
    // Customer 4's number, made unknown to VIES by a fault: the duplicate still shows.
    QSqlQuery(server->storage().db())
        .exec(QStringLiteral("UPDATE dosadr SET btwnr = 'BE0999000228' WHERE kl = 'K' AND klnr = '000004/000'"));
    // The changed number is the one that gives the "deelstaat" fault in the test above, so one
    // click has to produce both messages.
    auto d = newDialog();
    type(d->EDbtwnr, QStringLiteral("BE0999000228"));
    d->BTNcontrole->click();
    const QString shown = shownTexts().join(u'|');
    EXPECT_TRUE(shown.contains(QStringLiteral("De server van deze deelstaat"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Er is 1 ander adres"))) << shown.toStdString();
}

// Covers the three outcomes of the Peppol check: able to receive, with a green icon; registered
// but refused, with a red icon and the id kept; and unknown, with the id emptied.
TEST_F(RelationDialog, VatNumberBecomesPeppolIdAndIsLookedUp)
{
    auto d = newDialog();
    type(d->EDbtwnr, QStringLiteral("BE0477.123.402"));
    // Derived when the VAT field is left: BE0477.123.402 loses its country and dots and gets 0208:
    // in front.
    EXPECT_EQ(d->EDpeppolid->text(), QStringLiteral("0208:0477123402"));
    d->BTNpeppol_controle->click();
    EXPECT_EQ(d->BMPpeppol_controle->property("icon").toString(), QStringLiteral("ok_green.svg"));
    EXPECT_TRUE(shownTexts().join(u'|').contains(QStringLiteral("kan volgende documenten ontvangen")));

    Presenter::instance().takeHistory();
    // Set and not typed, so no editingFinished goes out and the check works on precisely this id.
    d->EDpeppolid->setText(QStringLiteral("0208:0410987614"));
    d->BTNpeppol_controle->click();
    EXPECT_EQ(d->BMPpeppol_controle->property("icon").toString(), QStringLiteral("Error_red.svg"));
    EXPECT_EQ(d->EDpeppolid->text(), QStringLiteral("0208:0410987614")) << "registered: the id stays";

    d->EDpeppolid->setText(QStringLiteral("0208:0999999999"));
    d->BTNpeppol_controle->click();
    EXPECT_TRUE(d->EDpeppolid->text().isEmpty()) << "unknown: emptied";

    // Converting with an id present, or a foreign number, only informs.
    Presenter::instance().takeHistory();
    d->EDpeppolid->setText(QStringLiteral("0208:0477123402"));
    d->BTNbtwtopeppol->click();
    EXPECT_TRUE(shownTexts().join(u'|').contains(QStringLiteral("kan niet worden omgezet")));
    EXPECT_EQ(d->EDpeppolid->text(), QStringLiteral("0208:0477123402"));
}

TEST_F(RelationDialog, DirectoryLookupFillsThePeppolIdOnlyWhenChosen)
{
    auto &slot = ksb::session::einvoicingWindows().ZoekPeppolDirectory;
    // Needs a dialog of its own, made while the slot is still empty; the button is expected to be
    // on in the dialog made after the slot is filled.
    EXPECT_FALSE(newDialog()->BTNpeppol_directorylookup->isEnabled()) << "without the lookup window";
    std::optional<QString> answer = QStringLiteral("0208:0888001247");
    int asked = 0;
    // Captures by reference, so a later assignment to answer decides what the next click gets. An
    // empty optional stands for Cancel, which differs from choosing an empty id.
    slot = [&](QWidget *) {
        ++asked;
        return answer;
    };
    auto d = newDialog();
    ASSERT_TRUE(d->BTNpeppol_directorylookup->isEnabled());
    d->EDpeppolid->setText(QStringLiteral("0208:0477123402"));
    answer = std::nullopt; // Cancel
    d->BTNpeppol_directorylookup->click();
    EXPECT_EQ(d->EDpeppolid->text(), QStringLiteral("0208:0477123402"));
    answer = QStringLiteral("0208:0888001247");
    d->BTNpeppol_directorylookup->click();
    EXPECT_EQ(d->EDpeppolid->text(), QStringLiteral("0208:0888001247"));
    // Proves that both clicks reached the lookup; otherwise the id kept after Cancel could come
    // from a button that did nothing.
    EXPECT_EQ(asked, 2);
    // The slot is shared and refers to locals of this test, so it has to be emptied before they go
    // out of scope.
    slot = nullptr;
}

TEST_F(RelationDialog, EnterLooksUpThePostcode)
{
    auto d = newDialog();
    // Starts on another country on purpose, so that "België" below can come from nothing but the
    // postcode found.
    d->CBland->setCurrentIndex(d->CBland->findText(QStringLiteral("Nederland")));
    type(d->EDpc, QStringLiteral("9000"));
    QTest::keyClick(d->EDpc, Qt::Key_Return);
    EXPECT_EQ(d->EDgem->text(), QStringLiteral("Gent"));
    EXPECT_EQ(d->CBland->currentText(), QStringLiteral("België"));
    EXPECT_FALSE(shownTexts().join(u'|').contains(QStringLiteral("DOS1040Form"))) << "one match: no window";
    EXPECT_EQ(d->CurrDOS1040, nullptr);

    // Several: the user picks the second row.
    d->EDgem->clear();
    Presenter::instance().answer(QStringLiteral("DOS1040Form"), [](QDialog &w) {
        auto *grid = w.findChild<QTableWidget *>(QStringLiteral("GRIDh"));
        EXPECT_EQ(grid->rowCount(), 2);
        // Rows count from 0, so this is the second one.
        grid->setCurrentCell(1, 0);
        Presenter::key(w, Qt::Key_F12);
    });
    type(d->EDpc, QStringLiteral("9050"));
    QTest::keyClick(d->EDpc, Qt::Key_Return);
    // Postcode 9050 has two municipalities; getting the second shows that the selected row is used
    // and not simply the first.
    EXPECT_EQ(d->EDgem->text(), QStringLiteral("Ledeberg"));

    // F12 without a row picks nothing: postcode, municipality and country stay.
    d->EDgem->clear();
    Presenter::instance().answer(QStringLiteral("DOS1040Form"), Presenter::pressKey(Qt::Key_F12));
    // No municipality has this postcode, so the window opens without rows and F12 has nothing to
    // hand back.
    type(d->EDpc, QStringLiteral("0000"));
    QTest::keyClick(d->EDpc, Qt::Key_Return);
    EXPECT_EQ(d->EDpc->text(), QStringLiteral("0000"));
    EXPECT_TRUE(d->EDgem->text().isEmpty());
    EXPECT_EQ(d->CBland->currentText(), QStringLiteral("België"));
}

// Without a country chosen in the tree every search looks in all countries, also after a
// search whose rows were all of one country.
TEST_F(RelationDialog, ASecondPostcodeSearchLooksInEveryCountry)
{
    auto d = newDialog();
    Presenter::instance().answer(QStringLiteral("DOS1040Form"), [](QDialog &w) {
        auto &picker = static_cast<TDOS1040Form &>(w);
        EXPECT_EQ(picker.RowCount(), 2) << "Gent and Gentbrugge";
        picker.EDsel->setText(QStringLiteral("Paris"));
        Presenter::key(w, Qt::Key_F5);
        // The first search gave Belgian rows alone. If that country had stuck as a filter, Paris
        // would not be found.
        EXPECT_EQ(picker.RowCount(), 1);
        Presenter::key(w, Qt::Key_F12);
    });
    type(d->EDgem, QStringLiteral("Gent"));
    QTest::keyClick(d->EDgem, Qt::Key_Return);
    // A script that never ran would leave its expectations unchecked without failing the test, so
    // this proves that the window opened.
    EXPECT_EQ(Presenter::instance().pendingScripts(), 0);
    EXPECT_EQ(d->EDpc->text(), QStringLiteral("75001"));
    EXPECT_EQ(d->EDgem->text(), QStringLiteral("Paris"));
    EXPECT_EQ(d->CBland->currentText(), QStringLiteral("Frankrijk"));

    // The same rule in a window of its own, set up as the main menu does it: first a Belgian
    // postcode, then one of New York, with no country chosen in between.
    TDOS1040Form w(dm.get());
    w.StelIn(QStringLiteral("N"));
    w.EDsel->setText(QStringLiteral("9000"));
    QTest::keyClick(&w, Qt::Key_F5);
    ASSERT_EQ(w.RowCount(), 1);
    w.EDsel->setText(QStringLiteral("10001"));
    QTest::keyClick(&w, Qt::Key_F5);
    ASSERT_EQ(w.RowCount(), 1);
    EXPECT_EQ(w.GRIDh->item(0, 1)->text(), QStringLiteral("New York"));
}

// A Belgian VAT number in its written form shows whole in its field, also once the check
// has put its verdict beside it.
TEST_F(RelationDialog, TheVatFieldShowsAWholeBelgianNumber)
{
    auto d = newDialog();
    // The widths are not settled until the window has been laid out, so this dialog is really
    // shown, unlike those of the other tests.
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
    d->EDbtwnr->setText(QStringLiteral("BE0477.123.402"));
    d->BTNcontrole->click();
    // The verdict takes room beside the field; without it the narrower case would not be measured.
    ASSERT_FALSE(d->LBLControle->text().isEmpty());
    // Lets the layout changes caused by the verdict take effect before anything is measured.
    QApplication::processEvents();
    // The text plus the edit's own margins of 2 on either side.
    const int needed = d->EDbtwnr->fontMetrics().horizontalAdvance(d->EDbtwnr->text()) + 4;
    QStyleOptionFrame option;
    option.initFrom(d->EDbtwnr);
    // Compares the room that the style gives to the contents, not the width of the whole widget.
    const QRect text = d->EDbtwnr->style()->subElementRect(QStyle::SE_LineEditContents, &option, d->EDbtwnr);
    EXPECT_GE(text.width(), needed) << "the field is " << d->EDbtwnr->width() << " wide";
    d->hide();
}

// Takes a new relation through its check lines one at a time, then through the number field, and
// ends with OK.
TEST_F(RelationDialog, CheckLinesAndNumberField)
{
    auto d = newDialog();
    // No language chosen, so the list of missing fields has two entries and shows how they are
    // joined.
    d->CBtaal->setCurrentIndex(-1);
    d->ControleerAdres();
    EXPECT_EQ(d->MEMOb->toPlainText(), QStringLiteral("Volgende velden moeten nog worden ingevuld: \nNaam, Taal"))
        << d->MEMOb->toPlainText().toStdString();
    type(d->EDnaam1, QStringLiteral("Nieuwe Handelszaak"));
    // The alpha code takes the first eight characters of the name, the space included; the full
    // name goes to EDnaam.
    EXPECT_EQ(d->EDalfa->text(), QStringLiteral("Nieuwe H"));
    EXPECT_EQ(d->EDnaam->text(), QStringLiteral("Nieuwe Handelszaak"));
    d->CBtaal->setCurrentIndex(0);
    d->CBbtwp->setCurrentIndex(d->CBbtwp->findText(QStringLiteral("J")));
    // A foreign number together with "J" is refused for the combination, whether or not the number
    // itself is right.
    type(d->EDbtwnr, QStringLiteral("NL800123456B01"));
    EXPECT_EQ(d->MEMOb->toPlainText(), QStringLiteral("Alleen belgische bedrijven kunnen BTW-plichtig zijn."));
    EXPECT_FALSE(d->BTNOk->isEnabled());
    // Fails on its check digits: 01234567 modulo 97 is 48, so the last two should be 97 - 48 = 49
    // and not 89. For BE0477.123.402 below, 04771234 modulo 97 is 95, which gives the 02 it ends
    // in.
    type(d->EDbtwnr, QStringLiteral("BE0123456789"));
    EXPECT_EQ(d->MEMOb->toPlainText(), QStringLiteral("Geen geldig BTW.Nummer!"));
    type(d->EDbtwnr, QStringLiteral("BE0477.123.402"));
    EXPECT_TRUE(d->BTNOk->isEnabled()) << d->MEMOb->toPlainText().toStdString();

    // Padded with zeros to six digits when the field is left.
    type(d->EDKLNR, QStringLiteral("42"));
    EXPECT_EQ(d->EDKLNR->text(), QStringLiteral("000042"));
    type(d->EDKLNR, QStringLiteral("1234567"));
    EXPECT_EQ(d->EDKLNR->text(), QStringLiteral("123456")) << "no seventh character in new mode";
    // Replaces the typed number with the next free one, the same that the first test sees stored
    // as 000037/000.
    d->BTNklnr->click();
    EXPECT_EQ(d->EDKLNR->text(), QStringLiteral("000037"));
    d->BTNOk->click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(d->ADRES->KLNR, QStringLiteral("000037"));
    // Row 0 of the language list was chosen, but what is kept is the language's own value, 100,
    // and not the row index.
    EXPECT_EQ(d->ADRES->Taal, 100);
    EXPECT_EQ(d->CONTACT->ECanOrder, QStringLiteral("J"));
}

// A new prospect takes over the municipality and the first extra field of its group's template,
// but not what identifies the template: its name and number stay empty.
TEST_F(RelationDialog, TemplateRelationOfTheKindFillsANewOne)
{
    auto d = newDialog(QStringLiteral("P"));
    EXPECT_EQ(d->CurrKL, QStringLiteral("P"));
    EXPECT_TRUE(d->EDnaam1->text().isEmpty()) << "not the template's name";
    EXPECT_EQ(d->EDgem->text(), QStringLiteral("Gent"));
    EXPECT_EQ(d->EDbijk[0]->text(), QStringLiteral("Beurs"));
    EXPECT_EQ(d->LBLBijk[0]->text(), QStringLiteral("Bron"));
    EXPECT_TRUE(d->ADRES->KLNR.isEmpty());
}

TEST_F(RelationDialog, CardReading)
{
    using Configure = void (*)(int, int, int, int, const char *, const char *, const char *, const char *, const char *,
                               const char *, const char *);
    // Loading the same library twice in one process gives the same instance, so what is configured
    // through this handle is also what the dialog's own load of it will read.
    void *lib = dlopen(KSB_FAKE_CARDREADER, RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(lib) << dlerror();
    auto configure = reinterpret_cast<Configure>(dlsym(lib, "FakeCard_Configure"));
    ASSERT_TRUE(configure);

    // Without a library the button tells where to get the software.
    {
        // In a block of its own, so that the dialog made without a library is gone before the
        // settings name one.
        auto d = newDialog();
        EXPECT_FALSE(d->EIDGevonden);
        d->BTNEID->click();
        EXPECT_TRUE(shownTexts().join(u'|').contains(QStringLiteral("https://eid.example/download")));
    }
    writeSettings(vies->endpoint(), QStringLiteral(KSB_FAKE_CARDREADER));
    // The first four numbers tell the fake reader what card there is and which parts can be read,
    // birth is the date it hands out as year, month and day, and the rest is what the dialog must
    // show. A null warning means that messages are not checked for that case.
    const struct {
        const char *name;
        int eid, sis, readId, readAddress;
        const char *birth;
        const char *naam, *adres, *nat;
        bool dated;
        const char *warning;
    } cases[] = {
        {"eID with address", 1, 0, 1, 1, "19800517", "Peeters", "Lindelaan 4", "80.05.17 123-45", true, nullptr},
        {"SIS card", 1, 1, 1, 1, "19751231", "Peeters", "", "", true, nullptr},
        {"no card", 0, 0, 1, 1, "19800517", "", "", "", false, "Geen e-ID kaart teruggevonden."},
        {"month 13", 1, 0, 1, 1, "19801317", "Peeters", "Lindelaan 4", "80.05.17 123-45", false, nullptr},
        {"address not read", 1, 0, 1, 0, "19800517", "Peeters", "", "80.05.17 123-45", true, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The same person and address are handed over in every case, so an empty field in the
        // expectations means that the dialog or the reader held it back. The number 80051712345 is
        // shown as 80.05.17 123-45.
        configure(c.eid, c.sis, c.readId, c.readAddress, "Peeters", "An Marie", "80051712345", c.birth, "Lindelaan 4",
                  "9000", "Gent");
        auto d = newDialog();
        // Also true for the case without a card: it says that the library was found, not that a
        // card is present.
        ASSERT_TRUE(d->EIDGevonden);
        Presenter::instance().takeHistory();
        d->BTNEID->click();
        EXPECT_EQ(d->EDnaam1->text(), QString::fromUtf8(c.naam));
        EXPECT_EQ(d->EDadres->text(), QString::fromUtf8(c.adres));
        EXPECT_EQ(d->EDnat->text(), QString::fromUtf8(c.nat));
        // The date from "19801317" does not exist, so the date stays unticked while the other
        // fields are still filled.
        EXPECT_EQ(d->chGebDatum->isChecked(), c.dated);
        EXPECT_TRUE(d->RBrechtspersoon->isChecked()) << "the person kind stays";
        if (c.warning) {
            EXPECT_TRUE(shownTexts().join(u'|').contains(QString::fromUtf8(c.warning)));
        }
    }
    // Gives back this test's own handle, after the last call through configure.
    dlclose(lib);
}

TEST_F(RelationDialog, CountriesWindowShowsAndMaintainsCountriesAndPostcodes)
{
    // Looked up by class name and started through a method name with text arguments, which checks
    // the registration as well as the window.
    const auto *opener = ksb::session::findOpener(QStringLiteral("TDOS1040Form"));
    ASSERT_TRUE(opener) << "the main menu's button finds the window";
    TDOS1040Form w(dm.get());
    ASSERT_TRUE(opener->entry(&w, QStringLiteral("StelIn"), {QStringLiteral("N")}));
    EXPECT_FALSE(w.PANELpcsel->isVisibleTo(&w));
    QTreeWidgetItem *root = w.TVlanden->topLevelItem(0);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->text(0), QStringLiteral("Alle Landen"));
    QTreeWidgetItem *belgium = nullptr;
    // Compares the start of the text, because the code and the EU note follow the name.
    for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->text(0).startsWith(QStringLiteral("België")))
            belgium = root->child(i);
    ASSERT_TRUE(belgium);
    EXPECT_EQ(belgium->text(0), QStringLiteral("België (BE) (EU-Lidstaat)"));
    // Off until a country is selected in the tree.
    EXPECT_FALSE(w.BTNland_wijzigen->isEnabled());
    w.TVlanden->setCurrentItem(belgium);
    EXPECT_TRUE(w.BTNland_wijzigen->isEnabled());
    EXPECT_GT(w.RowCount(), 5);

    auto &p = Presenter::instance();
    p.answer(QStringLiteral("DOS1041Form"), [](QDialog &dlg) {
        auto &d = static_cast<TDOS1041Form &>(dlg);
        // The country list and SLiso run parallel, so the position of "BE" in SLiso is the row to
        // choose.
        d.CBland->setCurrentIndex(int(d.SLiso.indexOf(QStringLiteral("BE"))));
        Presenter::setText(d, QStringLiteral("EDpc"), QStringLiteral("9820"));
        Presenter::setText(d, QStringLiteral("EDgem"), QStringLiteral("Merelbeke"));
        Presenter::click(d, QStringLiteral("BTNOk"));
    });
    w.BTNpc_toevoegen->click();
    EXPECT_EQ(value(QStringLiteral("SELECT gem FROM doszipcodes WHERE dossierid = 1 AND pc = '9820'")),
              QStringLiteral("Merelbeke"));

    // Removing asks first; Nee keeps the postcode.
    w.EDsel->setText(QStringLiteral("9820"));
    w.SetSQL(-1);
    // A single row, so the two delete clicks below can concern no other postcode.
    ASSERT_EQ(w.RowCount(), 1);
    p.answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNnee")));
    w.BTNpc_delete->click();
    EXPECT_EQ(w.RowCount(), 1);
    p.answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    w.BTNpc_delete->click();
    EXPECT_EQ(w.RowCount(), 0);

    // A new country: the first name fills the empty others; a one-letter code keeps OK off.
    p.answer(QStringLiteral("DOS1042Form"), [](QDialog &dlg) {
        auto &d = static_cast<TDOS1042Form &>(dlg);
        Presenter::setText(d, QStringLiteral("EDisoafk"), QStringLiteral("C"));
        // The third name is filled before the first, to show that filling the empty names leaves
        // it alone.
        Presenter::setText(d, QStringLiteral("EDtaal3"), QStringLiteral("Switzerland"));
        Presenter::setText(d, QStringLiteral("EDtaal1"), QStringLiteral("Zwitserland"));
        // Leaving the first name is what fills the empty ones, and setting a text does not count
        // as leaving, so the signal is sent by hand. The second name becomes "Zwitserland" and the
        // third stays "Switzerland".
        emit d.EDtaal[0]->editingFinished();
        EXPECT_FALSE(d.BTNok->isEnabled());
        Presenter::setText(d, QStringLiteral("EDisoafk"), QStringLiteral("CH"));
        EXPECT_EQ(d.EDtaal[1]->text(), QStringLiteral("Zwitserland"));
        EXPECT_EQ(d.EDtaal[2]->text(), QStringLiteral("Switzerland"));
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    w.BTNland_toevoegen->click();
    EXPECT_EQ(value(QStringLiteral("SELECT land || '|' || land3 FROM doslanden WHERE dossierid = 1 AND isoafk = 'CH'")),
              QStringLiteral("Zwitserland|Switzerland"));
    bool shown = false;
    // Takes the root from the tree again instead of using the one from before, since adding a
    // country can rebuild the tree. The new text has no EU note, as Switzerland is not a member.
    for (int i = 0; i < w.TVlanden->topLevelItem(0)->childCount(); ++i)
        shown |= w.TVlanden->topLevelItem(0)->child(i)->text(0) == QLatin1String("Zwitserland (CH)");
    EXPECT_TRUE(shown);
}

// Every relation of the demo opens in the dialog with nothing for its checks to find, so
// each can be saved as it stands.
TEST_F(RelationDialog, EveryDemoRelationPassesTheDialogsChecks)
{
    QSqlQuery q(server->storage().db());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT kl, klnr, naam1 FROM dosadr WHERE dossierid = 1 ORDER BY kl, klnr")));
    int checked = 0;
    while (q.next()) {
        const QString kl = q.value(0).toString(), klnr = q.value(1).toString(), naam = q.value(2).toString();
        SCOPED_TRACE((kl + u' ' + klnr + u' ' + naam).toStdString());
        // A new window for each relation, so that no selection or state carries over from the one
        // before.
        TDOS1000Form window(dm.get());
        window.OpstartParams(kl);
        window.CurrKL = kl;
        window.CurrKLNR = klnr;
        // Set inside the script and checked after EditRelation, because a dialog that did not open
        // would otherwise pass unnoticed.
        bool shown = false;
        Presenter::instance().answer(QStringLiteral("DOS1001Form"), [&](QDialog &dlg) {
            auto &d = static_cast<TDOS1001Form &>(dlg);
            shown = true;
            EXPECT_EQ(d.EDnaam1->text(), naam);
            EXPECT_TRUE(d.ControleerAdres()) << d.MEMOb->toPlainText().toStdString();
            EXPECT_TRUE(d.BTNOk->isEnabled());
            // Leaves without saving, so the rows the query still has to read stay as they were.
            d.reject();
        });
        window.EditRelation();
        EXPECT_TRUE(shown);
        ++checked;
    }
    // Keeps the test from passing on an empty or much reduced set of relations, where the loop
    // would have little or nothing to check.
    EXPECT_GT(checked, 60);
}

} // namespace
