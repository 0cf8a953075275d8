// What the browser's selection controls put into a document selection, and the relation
// and account filters through the pickers the ledger and relations modules install.
#include "KSB0000.h"

#include "ClientVar.h"
#include "DOS500Objects.h"
#include "KSB500Objects.h"
#include "Pickers.h"
#include "Presenter.h"
#include "QV5Controls.h"
#include "Record.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace ClientVar;

namespace {

// Carries the results out of fill, whose form is gone by the time a test looks at them.
struct Outcome {
    std::unique_ptr<TDOCSel> sel;
    bool active;
};

// Runs one scenario on a new form, so no control setting leaks from one case to the next. The
// callback changes the controls, FillDocSel copies them into the record, and the active flag is
// read only after that.
Outcome fill(const std::function<void(TKSB0000Form &)> &set)
{
    TKSB0000Form form(nullptr);
    // These four fields are set before the callback, so a case may override them. The defaults
    // case expects them back as SoortDoc, Dagb, RecordsFrom and RecordsTo.
    form.SelSoortdoc = QStringLiteral("A");
    form.SelDagb = QStringLiteral("AANK");
    form.CurrFrom = 26;
    form.CurrTo = 50;
    set(form);
    auto sel = ksb::datasnap::makeRecord<TDOCSel>();
    form.FillDocSel(*sel);
    // Checked for every scenario: the label must agree with the flag. The form is never shown, so
    // isVisible would be false throughout; isVisibleTo asks whether the label would appear if the
    // form did.
    EXPECT_EQ(form.LBLisereenselectieactief->isVisibleTo(&form), form.IsErEenSelectieActief);
    return {std::move(sel), form.IsErEenSelectieActief};
}

// Stands in for the relation picker and hands back the record the test has filled in, without
// showing a dialog.
class FakePicker : public ksb::session::RelationPicker {
public:
    // Result of ZoekAdres2 and ShowModal; ZoekAdres ignores it and returns a fixed 1.
    int answer = 1;
    TADR adr;
    // Joins the four arguments into one string so that a single comparison covers them all. The
    // two texts go in through one arg call, which keeps a % inside them from being taken for a
    // placeholder.
    int ZoekAdres(const QString &p, const QString &s, int op, int persoon) override
    {
        // Customers and suppliers, every name, the dossier's default search field.
        EXPECT_EQ(QStringLiteral("%1 %2 %3 %4").arg(p, s).arg(op).arg(persoon), QStringLiteral("KL % -1 0"));
        return 1;
    }
    int ZoekAdres2(const QString &, const QString &, int, int) override { return answer; }
    int ShowModal() override { return answer; }
    // Points into the picker itself, so it is valid only as long as the picker lives.
    TADR *GetCurrAdr() override { return &adr; }
    TADRKSB *GetCurrKSB() override { return nullptr; }
    TADRContact *GetCurrContact() override { return nullptr; }
    QString CurrentRowValue(const QString &) const override { return QString(); }
};

} // namespace

TEST(DocumentSelection, FillDocSelTakesEveryControl)
{
    // The booking year comes from this variable and not from a control; the defaults case reads it
    // back as Bjnr.
    BJnr = 1;
    // The expected active flag stands apart from the record check, because a control can change
    // the record without counting as a selection.
    struct Case {
        const char *name;
        std::function<void(TKSB0000Form &)> set;
        std::function<void(const TDOCSel &)> check;
        bool active;
    };
    const Case cases[] = {
        {"defaults", [](TKSB0000Form &) {},
         [](const TDOCSel &s) {
             EXPECT_EQ(s.Bjnr, 1);
             EXPECT_EQ(s.SoortDoc, QStringLiteral("A"));
             EXPECT_EQ(s.Dagb, QStringLiteral("AANK"));
             EXPECT_EQ(s.Doc, QString());
             // With no status button chosen the record holds -1; the booked case gets 2 from its
             // button.
             EXPECT_EQ(s.Status, -1);
             EXPECT_EQ(s.IncludeScan, 1);
             EXPECT_EQ(s.FC, QString());
             EXPECT_EQ(s.BetWijze, -1);
             EXPECT_EQ(s.LockStatus, -1);
             // Here the untouched value is 0, unlike LockStatus just above, because -1 is a real
             // choice: the rejected case expects it.
             EXPECT_EQ(s.AccStatus, 0);
             EXPECT_EQ(s.RecordsFrom, 26);
             EXPECT_EQ(s.RecordsTo, 50);
             EXPECT_EQ(s.QRYnr, 1) << "the caller sets it";
         },
         false},
        {"search mode reads every year", [](TKSB0000Form &f) { f.CurrViewLevel = TViewLevel::vlSearch; },
         [](const TDOCSel &s) { EXPECT_EQ(s.Bjnr, -1); }, false},
        {"number pattern", [](TKSB0000Form &f) { f.EDdocnr->setText(QStringLiteral("12")); },
         [](const TDOCSel &s) { EXPECT_EQ(s.Doc, QStringLiteral("12%")); }, true},
        {"only %", [](TKSB0000Form &f) { f.EDdocnr->setText(QStringLiteral("%")); },
         [](const TDOCSel &s) { EXPECT_EQ(s.Doc, QStringLiteral("%")); }, false},
        {"credit notes", [](TKSB0000Form &f) { f.CBfc->setCurrentIndex(2); },
         [](const TDOCSel &s) { EXPECT_EQ(s.FC, QStringLiteral("C")); }, true},
        {"booked", [](TKSB0000Form &f) { f.RBstatus_2->setChecked(true); },
         [](const TDOCSel &s) { EXPECT_EQ(s.Status, 2); }, true},
        {"no scan documents is no selection", [](TKSB0000Form &f) { f.RBscan0->setChecked(true); },
         [](const TDOCSel &s) { EXPECT_EQ(s.IncludeScan, 0); }, false},
        {"unlocked, rejected",
         [](TKSB0000Form &f) {
             // A list index is not the stored value: index 2 here gives LockStatus 0, and index 1
             // in the next list gives AccStatus -1.
             f.CBlockstatus->setCurrentIndex(2);
             f.CBaccstatus->setCurrentIndex(1);
         },
         [](const TDOCSel &s) {
             EXPECT_EQ(s.LockStatus, 0);
             EXPECT_EQ(s.AccStatus, -1);
         },
         true},
        {"amount with deviation",
         [](TKSB0000Form &f) {
             f.EDselbedrag->SetFloatValue(100);
             f.EDselAfwijking->SetFloatValue(5);
         },
         [](const TDOCSel &s) {
             // The deviation works both ways: 100 - 5 = 95 and 100 + 5 = 105.
             EXPECT_DOUBLE_EQ(s.VanBedrag, 95);
             EXPECT_DOUBLE_EQ(s.TotBedrag, 105);
         },
         true},
        {"texts become upper-case patterns",
         [](TKSB0000Form &f) {
             f.EDselRef->setText(QStringLiteral("abc"));
             f.EDextrazoekstring->setText(QStringLiteral("huur kantoor"));
         },
         [](const TDOCSel &s) {
             EXPECT_EQ(s.Ref, QStringLiteral("ABC%"));
             // The blank between the words turns into % as well, and one more % closes the
             // pattern.
             EXPECT_EQ(s.ExtraZoekString, QStringLiteral("HUUR%KANTOOR%"));
             // A text field left empty stays empty and does not become a bare %.
             EXPECT_EQ(s.Gm, QString());
         },
         true},
        {"number range", [](TKSB0000Form &f) { f.EDtotdocnr->setText(QStringLiteral("5")); },
         [](const TDOCSel &s) {
             // One bound is enough to make the selection active. The bounds are passed on as
             // typed, so 5 stays 5, whereas the number pattern turns 12 into 12%.
             EXPECT_EQ(s.VanDocNr, QString());
             EXPECT_EQ(s.TotDocNr, QStringLiteral("5"));
         },
         true},
        {"relation and account",
         [](TKSB0000Form &f) {
             f.SelKL = QStringLiteral("L");
             f.SelKlnr = QStringLiteral("000002/000");
             f.SelBrs = QStringLiteral("604000");
         },
         [](const TDOCSel &s) {
             EXPECT_EQ(s.Kl, QStringLiteral("L"));
             EXPECT_EQ(s.klnr, QStringLiteral("000002/000"));
             EXPECT_EQ(s.Brs, QStringLiteral("604000"));
         },
         true},
        {"date kind and sort", [](TKSB0000Form &f) {
             // Date kind and sort order reach the record, yet on their own they leave the
             // selection inactive.
             f.CBselsoortdatum->setCurrentIndex(2);
             f.CBsorted->setCurrentIndex(7);
         },
         [](const TDOCSel &s) {
             EXPECT_EQ(s.SoortDatum, 2);
             EXPECT_EQ(s.Sorted, 7);
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = fill(c.set);
        c.check(*o.sel);
        EXPECT_EQ(o.active, c.active);
    }
}

TEST(DocumentSelection, TheAmountSearchReadsAmountsAsTheUserTypesThem)
{
    using ksb::ui::Presenter;
    auto &presenter = Presenter::instance();
    presenter.reset();
    // Answers the message box a refused amount raises, so the test can run on without a user.
    presenter.answerAlways("MessageBoxForm", Presenter::pressButton("BTNok"));
    struct Row {
        const char *name;
        QString bedrag, afwijking;
        // Expected bounds, amount minus and plus deviation: 1740 with 10 gives 1730 and 1750. An
        // empty deviation counts as zero, so both bounds equal the amount.
        double van, tot;
        QString refusal; // the start of the message, empty when read
    } rows[] = {
        {"points between thousands", "1740,00", "10", 1730, 1750, {}},
        {"blanks between thousands", "1 740,00", "0,5", 1739.5, 1740.5, {}},
        {"decimal comma and points", "1.740,00", "", 1740, 1740, {}},
        {"one point once", "1.740", "", 1.74, 1.74, {}},
        {"negative", "-1.740,5", "", -1740.5, -1740.5, {}},
        // Refused: the field keeps 0.00, so no amount is searched.
        {"misplaced group", "17.40.00", "", -1, -1, QStringLiteral("Bedrag : \"17.40.00\" is geen bedrag.")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const Outcome out = fill([&row](TKSB0000Form &f) {
            // Real key events are used because the subject is how typed text is read. Each field
            // is emptied first, then typed into and closed with Return, the amount before its
            // deviation.
            for (auto [edit, typed] : {std::pair{f.EDselbedrag, row.bedrag}, std::pair{f.EDselAfwijking, row.afwijking}}) {
                edit->selectAll();
                QTest::keyClick(edit, Qt::Key_Delete);
                QTest::keyClicks(edit, typed);
                QTest::keyClick(edit, Qt::Key_Return);
            }
        });
        EXPECT_DOUBLE_EQ(out.sel->VanBedrag, row.van);
        EXPECT_DOUBLE_EQ(out.sel->TotBedrag, row.tot);
        const auto shown = presenter.takeHistory();
        // Has to be an ASSERT: it stops the test before first() could be called on an empty list.
        ASSERT_EQ(shown.size(), row.refusal.isEmpty() ? 0 : 1);
        if (!row.refusal.isEmpty())
            EXPECT_TRUE(shown.first().text.startsWith(row.refusal)) << shown.first().text.toStdString();
    }
    // The presenter is shared, so the standing answer must not stay behind for other tests.
    presenter.reset();
}

TEST(DocumentSelection, FiltersThroughTheInstalledPickers)
{
    {
        // This form must be built before the hooks below are installed, since it shows the buttons
        // disabled without them.
        TKSB0000Form form(nullptr);
        EXPECT_FALSE(form.BTNselklnr->isEnabled()) << "no relations module";
        EXPECT_FALSE(form.BTNselbrs->isEnabled()) << "no ledger module";
    }
    auto *picker = new FakePicker;
    picker->adr.KL = QStringLiteral("L");
    picker->adr.KLNR = QStringLiteral("000002/000");
    picker->adr.Naam1 = QStringLiteral("Drukkerij Janssens");
    picker->adr.GEM = QStringLiteral("Gent");
    // Hands over the picker once: exchange leaves the local pointer null, so a second call would
    // return an empty unique_ptr. The lambda refers to that local, so the hook must not outlive
    // this test.
    ksb::session::relationPickers().Create = [&picker](QWidget *) {
        return std::unique_ptr<ksb::session::RelationPicker>(std::exchange(picker, nullptr));
    };
    ksb::session::accountLookup().ZoekRekening = [](QWidget *, const QString &text, int mode)
        -> std::optional<ksb::session::PickedAccount> {
        EXPECT_EQ(text, QString());
        EXPECT_EQ(mode, 0);
        ksb::session::PickedAccount a;
        a.brs = QStringLiteral("604000");
        // The surrounding blanks are deliberate; the label is expected to show the text trimmed.
        a.oms = QStringLiteral(" Aankopen handelsgoederen ");
        return a;
    };
    {
        // Built after both hooks are set, which is what enables the two buttons.
        TKSB0000Form form(nullptr);
        ASSERT_TRUE(form.BTNselklnr->isEnabled());
        ASSERT_TRUE(form.BTNselbrs->isEnabled());
        QTest::mouseClick(form.BTNselklnr, Qt::LeftButton);
        EXPECT_EQ(form.SelKL, QStringLiteral("L"));
        EXPECT_EQ(form.SelKlnr, QStringLiteral("000002/000"));
        EXPECT_EQ(form.LBLklnaam->text(), QStringLiteral("Drukkerij Janssens"));
        EXPECT_EQ(form.LBLklgem->text(), QStringLiteral("Gent"));
        EXPECT_TRUE(form.LBLisereenselectieactief->isVisibleTo(&form));
        QTest::mouseClick(form.BTNselbrs, Qt::LeftButton);
        EXPECT_EQ(form.SelBrs, QStringLiteral("604000"));
        EXPECT_EQ(form.LBLselbrsoms->text(), QStringLiteral("Aankopen handelsgoederen"));
        // Clearing the account brings back a placeholder text, while clearing the relation further
        // down leaves its name label empty.
        QTest::mouseClick(form.BTNwisbrs, Qt::LeftButton);
        EXPECT_EQ(form.SelBrs, QString());
        EXPECT_EQ(form.LBLselbrsoms->text(), QStringLiteral("(Geen Rekening Geselecteerd)"));
        QTest::mouseClick(form.BTNwisklnr, Qt::LeftButton);
        EXPECT_EQ(form.SelKlnr, QString());
        EXPECT_EQ(form.LBLklnaam->text(), QString());
    }
    // Both hooks are global, so they are emptied again; the first one also holds a reference to a
    // local of this test.
    ksb::session::relationPickers() = {};
    ksb::session::accountLookup() = {};
}
