// The journals manager against the stand-in: the tree of the demo year, journals added,
// changed and deleted through their dialogs as a user fills them, the dialogs' checks,
// and refusals shown with the server's texts.
#include "SettingsFixture.h"

#include "KSB9160.h"
#include "KSB9160b.h"
#include "KSB9160c.h"
#include "KSB9160d.h"
#include "Pickers.h"
#include "Presenter.h"
#include "QV5Controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTest>
#include <QTreeWidget>

using ksb::ui::Presenter;

namespace {

// Adds to the shared fixture a fake ledger lookup and helpers that read the stored row and the
// tree back, so a test can compare what the window shows with what the database holds. Dialogs are
// modal: a test queues a script in the Presenter under the form's name first, then calls the
// handler that opens it.
class Journals : public SettingsFixture {
protected:
    // Replaces the account lookup, through which the financial dialog turns typed text into a
    // ledger account, by a fixed table.
    void SetUp() override
    {
        SettingsFixture::SetUp();
        // The ledger finds one account for each of these texts.
        ksb::session::accountLookup().ZoekRekening = [](QWidget *, const QString &text, int) {
            // The empty optional is the answer for other texts, such as the "55" in the last test,
            // and the dialog then reports the account as not found.
            std::optional<ksb::session::PickedAccount> picked;
            // The short text gives the full account number, 5510 becoming 551000, so a test can
            // tell what was typed from what was confirmed.
            if (text == QLatin1String("5510"))
                picked = ksb::session::PickedAccount{QStringLiteral("551000"), QStringLiteral(" Bank spaarrekening "),
                                                     {}, {}, {}, {}, 0, {}};
            else if (text == QLatin1String("4000") || text == QLatin1String("400000"))
                picked = ksb::session::PickedAccount{QStringLiteral("400000"), QStringLiteral("Klanten"), {}, {}, {}, {}, 0, {}};
            return picked;
        };
    }
    void TearDown() override
    {
        // The lookup is reached through a global accessor and would outlive this test, so it is
        // emptied here before the fixture goes down.
        ksb::session::accountLookup() = {};
        SettingsFixture::TearDown();
    }
    // The stored journal: "oms|munt|brs|iban|bic|isdefault|lcent|scandagb|params|dtype|dsoort".
    QString journal(const QString &kind, const QString &code)
    {
        // Kind and code are pasted into the statement as text, so they must not contain a quote.
        QSqlQuery q = sql(QStringLiteral("SELECT oms, munt, brs, iban, bic, isdefault, lcent, scandagb, params, dtype, "
                                         "dsoort FROM dagboeken WHERE dossierid = 1 AND bjnr = 1 AND soortdoc = '%1' "
                                         "AND dagb = '%2'")
                              .arg(kind, code));
        // A stored journal has eleven fields joined by ten bars, so this text cannot be mistaken
        // for one.
        if (!q.next())
            return QStringLiteral("<none>");
        QStringList values;
        // NULL and an empty text both come out as an empty field, so the expected strings do not
        // tell them apart.
        for (int i = 0; i < q.record().count(); ++i)
            values << q.value(i).toString();
        return values.join(u'|');
    }
    int journalCount() { return column(QStringLiteral("SELECT COUNT(*) FROM dagboeken WHERE dossierid = 1 AND bjnr = 1")).first().toInt(); }
    // The texts of a header's journals.
    static QStringList texts(const QTreeWidgetItem *header)
    {
        // The order of the children is kept, so comparing with a list also checks how the journals
        // are sorted.
        QStringList l;
        for (int i = 0; i < header->childCount(); ++i)
            l << header->child(i)->text(0);
        return l;
    }
    // Finds a journal by its code, not by its shown text, which also carries the IBAN, currency
    // and default mark. The cast relies on the header's children being TTVObj items; a code that
    // is not there gives null.
    static TTVObj *find(const QTreeWidgetItem *header, const QString &code)
    {
        for (int i = 0; i < header->childCount(); ++i)
            if (static_cast<TTVObj *>(header->child(i))->Dagb == code)
                return static_cast<TTVObj *>(header->child(i));
        return nullptr;
    }
    template <typename T>
    static T *child(QDialog &d, const char *name)
    {
        // EXPECT is used because ASSERT returns without a value and so does not compile in a
        // function that returns a pointer. The message names the widget that was not found.
        T *c = d.findChild<T *>(QString::fromLatin1(name));
        EXPECT_TRUE(c) << name;
        return c;
    }
    // Selects by position, as the combo boxes are filled. Qt emits currentIndexChanged only if the
    // index differs from the current one.
    static void choose(QDialog &d, const char *combo, int index)
    {
        child<QComboBox>(d, combo)->setCurrentIndex(index);
    }
};

// ItemText is static, so the label rules are checked without a window or server. The IBAN appears
// for F alone, the currency for F and D when it differs from the last argument, EUR here, and (*)
// marks a default journal. A and V ignore both IBAN and currency, and outer spaces are trimmed.
TEST(JournalItemText, ByKind)
{
    const struct {
        const char *kind, *oms, *iban, *munt, *isDefault, *text;
    } cases[] = {
        {"F", " Bank ", "", "EUR", "N", "Bank"},
        {"F", "Bank", " BE68539007547034 ", "USD", "J", "Bank - (BE68539007547034) - (USD) (*)"},
        {"D", "Diverse", "BE68539007547034", "USD", "N", "Diverse - (USD)"},
        {"A", "Aankopen", "BE68539007547034", "USD", "J", "Aankopen (*)"},
        {"V", "Verkopen", "", "USD", "N", "Verkopen"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TKSB9160Form::ItemText(QLatin1String(c.kind), QLatin1String(c.oms), QLatin1String(c.iban),
                                         QLatin1String(c.munt), QLatin1String(c.isDefault), QStringLiteral("EUR")),
                  QLatin1String(c.text))
            << c.text;
}

TEST_F(Journals, TheTreeShowsTheYearsJournalsUnderTheirKinds)
{
    TKSB9160Form w(dm.get(), nullptr);
    // The header items are used below, so the test stops here if the four kinds are not there.
    ASSERT_EQ(w.TV->topLevelItemCount(), 4);
    EXPECT_EQ(w.ItemF->text(0), QStringLiteral("FINANCIËLE DAGBOEKEN"));
    EXPECT_EQ(texts(w.ItemA), QStringList({QStringLiteral("Aankopen (*)"), QStringLiteral("Aankopen creditnota's"),
                                           QStringLiteral("Aankopen Billit"), QStringLiteral("Aankopen Billit creditnota's")}));
    EXPECT_EQ(texts(w.ItemF), QStringList({QStringLiteral("Bank - (BE68539007547034) (*)"), QStringLiteral("Kas"),
                                           QStringLiteral("Bank KBC"), QStringLiteral("Bank dollar - (USD)")}));
    // The opening entry's journal is not listed.
    EXPECT_EQ(texts(w.ItemD), QStringList({QStringLiteral("Afschrijvingen"), QStringLiteral("Diverse (*)")}));
    // The purchases header is current on opening, which is why the button states below are those
    // of a header.
    EXPECT_EQ(w.TV->currentItem(), w.ItemA);
    // These three lines take pictures of the window and two of its dialogs for someone to look at.
    // No expectation rests on them, and the short wait lets the event loop paint before the grab.
    w.show(); QTest::qWait(50); w.grab().save(QStringLiteral("/tmp/ksb9160.png"));
    { TKSB9160dForm d(dm.get(), nullptr); d.FillFields(QStringLiteral("F"), QStringLiteral("BANK")); d.show(); QTest::qWait(50); d.grab().save(QStringLiteral("/tmp/ksb9160d.png")); }
    { TKSB9160bForm d(dm.get(), nullptr); d.StelIn(QStringLiteral("V")); d.show(); QTest::qWait(50); d.grab().save(QStringLiteral("/tmp/ksb9160b.png")); }
    // On a header a journal can be added but not changed or deleted; on a journal, as selected
    // below, adding is off and changing is on.
    EXPECT_TRUE(w.BTNtoevoegen->isEnabled());
    EXPECT_FALSE(w.BTNwijzigen->isEnabled());
    EXPECT_FALSE(w.BTNverwijderen->isEnabled());
    w.TV->setCurrentItem(find(w.ItemF, QStringLiteral("KAS")));
    EXPECT_FALSE(w.BTNtoevoegen->isEnabled());
    EXPECT_TRUE(w.BTNwijzigen->isEnabled());
}

TEST_F(Journals, AFinancialJournalNeedsAConfirmedAccountOfItsOwn)
{
    TKSB9160Form w(dm.get(), nullptr);
    w.show();
    w.TV->setCurrentItem(w.ItemF);
    // Set inside the script while the dialog is open and checked after it has closed, because the
    // button states are gone by then.
    bool refusedBeforeConfirm = false, refusedUsedAccount = false;
    Presenter::instance().answer(QStringLiteral("KSB9160dForm"), [&](QDialog &d) {
        Presenter::setText(d, "EDdagb", QStringLiteral("kas 2"));
        Presenter::setText(d, "EDoms", QStringLiteral("Spaarrekening"));
        Presenter::setText(d, "EDbrs", QStringLiteral("5510"));
        // Typing an account is not enough: OK stays disabled until Return in the account field has
        // looked it up.
        refusedBeforeConfirm = !child<QPushButton>(d, "BTNok")->isEnabled();
        Presenter::key(d, Qt::Key_Return, {}, QStringLiteral("EDbrs"));
        // 551000 is the dollar journal's.
        refusedUsedAccount = !child<QPushButton>(d, "BTNok")->isEnabled()
                             && child<QPlainTextEdit>(d, "MEMOerr")->toPlainText().contains(
                                 QStringLiteral("FOUT : Grootboekrekening wordt reeds in een ander Dagboek gebruikt !!"));
        // A new text needs its own Return. This time 4000 is found as 400000, which no other
        // journal uses, and its description appears in the label.
        Presenter::setText(d, "EDbrs", QStringLiteral("4000"));
        Presenter::key(d, Qt::Key_Return, {}, QStringLiteral("EDbrs"));
        EXPECT_EQ(child<QLabel>(d, "LBLbrsoms")->text(), QStringLiteral("Klanten"));
        Presenter::setText(d, "EDiban", QStringLiteral("BE71096123456769"));
        choose(d, "CBmu", child<QComboBox>(d, "CBmu")->findText(QStringLiteral("USD")));
        // The second choice is stored as dsoort 1, the last field of the expected row, and changes
        // the caption of the scanning field.
        choose(d, "CBdsoort", 1);
        EXPECT_EQ(child<QLabel>(d, "LBLscanningofcodaext")->text(), QStringLiteral("Map Scanning : "));
        // Choosing a template does nothing to the parameters yet; the button puts its text into
        // them, here CODA_Allowduplicates.
        choose(d, "CBaddpar", 1);
        Presenter::click(d, "BTNaddpar");
        Presenter::click(d, "BTNok");
    });
    // Runs the queued script and returns once the dialog has closed, so the flags and the database
    // can be read right after it.
    w.BTNtoevoegenClick();
    EXPECT_TRUE(refusedBeforeConfirm);
    EXPECT_TRUE(refusedUsedAccount);
    // The code was normalised when the user left it.
    EXPECT_EQ(journal(QStringLiteral("F"), QStringLiteral("KAS 2")),
              QStringLiteral("SPAARREKENING|USD|400000|BE71096123456769||N|J||CODA_Allowduplicates|0|1"));
    // The tree was refreshed after the addition: the new text follows the F rule, with IBAN and
    // foreign currency but no (*), since isdefault is N.
    EXPECT_TRUE(texts(w.ItemF).contains(QStringLiteral("SPAARREKENING - (BE71096123456769) - (USD)")));
    EXPECT_EQ(w.TV->currentItem(), w.ItemF);
    EXPECT_TRUE(takeMessages().isEmpty());
}

TEST_F(Journals, ASalesJournalIsAddedWithTemplatesChangedAndDeleted)
{
    TKSB9160Form w(dm.get(), nullptr);
    w.show();
    w.TV->setCurrentItem(w.ItemV);
    // Records that OK is still disabled with code and description filled in, because no document
    // type has been chosen.
    bool needsDocuments = false;
    Presenter::instance().answer(QStringLiteral("KSB9160bForm"), [&](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Toevoegen Verkoopdagboek"));
        EXPECT_EQ(child<QComboBox>(d, "CBdsoort")->count(), 5);
        Presenter::setText(d, "EDdagb", QStringLiteral("VERK2"));
        Presenter::setText(d, "EDoms", QStringLiteral("Verkopen twee"));
        needsDocuments = !child<QPushButton>(d, "BTNok")->isEnabled();
        choose(d, "CBdtype", 1);
        // Two templates are added one after the other and end up on separate lines of params, in
        // the order in which they were added.
        choose(d, "CBaddpar", 0);
        Presenter::click(d, "BTNaddpar");
        choose(d, "CBaddpar", 7);
        Presenter::click(d, "BTNaddpar");
        // F12 confirms the dialog as the OK button does; the row read back below shows that it was
        // stored.
        Presenter::key(d, Qt::Key_F12);
    });
    w.BTNtoevoegenClick();
    EXPECT_TRUE(needsDocuments);
    EXPECT_EQ(journal(QStringLiteral("V"), QStringLiteral("VERK2")),
              QStringLiteral("VERKOPEN TWEE|EUR||||N|J||UPLOAD_FOLDER:\nIMPORTBASE64=TRUE|1|0"));

    TTVObj *added = find(w.ItemV, QStringLiteral("VERK2"));
    ASSERT_TRUE(added);
    w.TV->setCurrentItem(added);
    // Remembered to check that the selection returns to the same place after the change.
    const int position = w.CurrIndex;
    Presenter::instance().answer(QStringLiteral("KSB9160bForm"), [&](QDialog &d) {
        // When changing, the header panel is locked.
        EXPECT_FALSE(child<QWidget>(d, "PANELheader")->isEnabled());
        EXPECT_EQ(child<QPlainTextEdit>(d, "MEMOparams")->toPlainText(), QStringLiteral("UPLOAD_FOLDER:\nIMPORTBASE64=TRUE"));
        // Index 4 is stored as dsoort 4, and the check box turns isdefault, the sixth field, from
        // N into J.
        choose(d, "CBdsoort", 4);
        child<QCheckBox>(d, "CHBdefault")->setChecked(true);
        Presenter::click(d, "BTNok");
    });
    w.BTNwijzigenClick();
    EXPECT_EQ(journal(QStringLiteral("V"), QStringLiteral("VERK2")),
              QStringLiteral("VERKOPEN TWEE|EUR||||J|J||UPLOAD_FOLDER:\nIMPORTBASE64=TRUE|1|4"));
    EXPECT_EQ(w.CurrIndex, position);
    EXPECT_EQ(static_cast<TTVObj *>(w.TV->currentItem())->Dagb, QStringLiteral("VERK2"));

    // A cancelled change sends nothing.
    Presenter::instance().answer(QStringLiteral("KSB9160bForm"), Presenter::pressButton(QStringLiteral("BTNcancel")));
    w.BTNwijzigenClick();
    // Section 5 counts from zero, so this is isdefault, still J from the change before.
    EXPECT_EQ(journal(QStringLiteral("V"), QStringLiteral("VERK2")).section(u'|', 5, 5), QStringLiteral("J"));

    // Result 6 is what the window takes as consent to the deletion; the script must be queued
    // before the click.
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), [](QDialog &d) { d.done(6); });
    w.BTNverwijderenClick();
    EXPECT_EQ(journal(QStringLiteral("V"), QStringLiteral("VERK2")), QStringLiteral("<none>"));
    // After a deletion the selection goes back to the purchases header, although the journal was a
    // sales one.
    EXPECT_EQ(w.TV->currentItem(), w.ItemA);
}

TEST_F(Journals, RefusalsAreShownWithTheServersTexts)
{
    TKSB9160Form w(dm.get(), nullptr);
    w.show();
    w.TV->setCurrentItem(find(w.ItemA, QStringLiteral("AANK")));
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), [](QDialog &d) { d.done(6); });
    // Empties the recorded messages so that the count below covers this deletion alone.
    takeMessages();
    w.BTNverwijderenClick();
    QStringList shown = takeMessages();
    ASSERT_EQ(shown.size(), 2); // the question, then the refusal
    EXPECT_TRUE(shown[1].contains(QStringLiteral("FOUT : Dagboek kon niet worden verwijderd !!")));
    // The refusal also carries the server's reason: the journal still has documents.
    EXPECT_TRUE(shown[1].contains(QStringLiteral("documenten")));
    EXPECT_NE(journal(QStringLiteral("A"), QStringLiteral("AANK")), QStringLiteral("<none>"));

    // The level is lowered while the window is already open, so the dialog can still be filled in
    // and confirmed and the refusal comes from the server.
    setLevel(1);
    const int before = journalCount();
    w.TV->setCurrentItem(w.ItemD);
    Presenter::instance().answer(QStringLiteral("KSB9160cForm"), [&](QDialog &d) {
        Presenter::setText(d, "EDdagb", QStringLiteral("DIV2"));
        Presenter::setText(d, "EDoms", QStringLiteral("Diverse twee"));
        Presenter::click(d, "BTNok");
    });
    w.BTNtoevoegenClick();
    shown = takeMessages();
    // Adding asks no question first, so the refusal is the one message, at index 0.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("FOUT : Er kon geen dagboek toegevoegd worden !")));
    EXPECT_EQ(journalCount(), before);
}

// The dialogs are built directly and not executed, so their fields and buttons can be read without
// a script.
TEST_F(Journals, TheDialogsCheckCodesPerKind)
{
    TKSB9160bForm purchase(dm.get(), nullptr);
    purchase.StelIn(QStringLiteral("A"));
    EXPECT_EQ(purchase.CBdsoort->count(), 4);
    EXPECT_EQ(purchase.CBaddpar->count(), 7);
    // Document type and description are filled in first, so that in the loop the code alone
    // decides whether OK is enabled.
    purchase.CBdtype->setCurrentIndex(0);
    purchase.EDoms->setText(QStringLiteral("X"));
    // "aank" is refused although AANK is stored in capitals, so case does not matter. VERK is
    // accepted since codes are compared within the dialog's own kind, and an empty code is
    // refused.
    const struct {
        const char *code;
        bool ok;
    } cases[] = {{"aank", false}, {"VERK", true}, {"", false}, {"NIEUW", true}};
    for (const auto &c : cases) {
        purchase.EDdagb->setText(QLatin1String(c.code));
        EXPECT_EQ(purchase.BTNok->isEnabled(), c.ok) << c.code;
    }

    // A changed financial journal whose account the ledger no longer finds alone stays
    // unconfirmed.
    sql(QStringLiteral("UPDATE dagboeken SET brs = '55' WHERE dossierid = 1 AND dagb = 'BANK'"));
    TKSB9160dForm bank(dm.get(), nullptr);
    // Loading the journal looks up its account; the fake ledger has no answer for "55", so the
    // error appears without a key being pressed.
    bank.FillFields(QStringLiteral("F"), QStringLiteral("BANK"));
    EXPECT_EQ(bank.windowTitle(), QStringLiteral("Wijzigen Financieel Dagboek"));
    // The account field is locked when changing.
    EXPECT_FALSE(bank.EDbrs->isEnabled());
    EXPECT_EQ(bank.EDiban->text(), QStringLiteral("BE68539007547034"));
    EXPECT_EQ(bank.LBLscanningofcodaext->text(), QStringLiteral("CODA extensie : "));
    EXPECT_FALSE(bank.BTNok->isEnabled());
    EXPECT_TRUE(bank.MEMOerr->toPlainText().contains(QStringLiteral("FOUT : Grootboekrekening niet gevonden in Grootboek !!")));
}

} // namespace
