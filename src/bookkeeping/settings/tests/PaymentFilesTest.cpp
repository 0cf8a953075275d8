// The payment-file parameters window against the stand-in: the general rows saved at
// closing, debtor accounts and payment kinds added, changed and deleted through their
// dialogs, and refusals shown.
#include "SettingsFixture.h"

#include "KSB9210.h"
#include "KSB9210b.h"
#include "KSB9210c.h"
#include "Pickers.h"
#include "Presenter.h"
#include "QV5Controls.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QSqlRecord>
#include <QTest>

using ksb::ui::Presenter;

namespace {

// The dialogs open while a click is being handled, so each test registers its answer first and
// then clicks. The results are compared as text read straight from the tables.
class PaymentFiles : public SettingsFixture {
protected:
    // The account lookup lives outside the fixture and outlasts a test. It is emptied here so that
    // a function set by one test cannot answer in the next.
    void TearDown() override
    {
        ksb::session::accountLookup() = {};
        SettingsFixture::TearDown();
    }
    // Runs any select and joins columns with a blank and rows with ", ". The number of columns
    // comes from the query itself. An empty column still takes its place, so it shows as two
    // blanks in a row.
    QString stored(const QString &select)
    {
        QStringList rows;
        QSqlQuery q = sql(select);
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values << q.value(i).toString();
            rows << values.join(u' ');
        }
        return rows.join(QStringLiteral(", "));
    }
    // Sorted by number, so the lowest account is at the start of the text and a newly added one at
    // the end; the tests rely on this with startsWith and endsWith.
    QString debtors() { return stored(QStringLiteral("SELECT dbtrid, iban, bic, nm, ctry, ccy, qvkode FROM betdbtr WHERE dossierid = 1 ORDER BY dbtrid")); }
    QString kinds()
    {
        return stored(QStringLiteral("SELECT pmtid, pmtsoort, dbtrid, pmtoms, pmtmtd, pmttpinf_instrprty, "
                                     "pmttpinf_svclvl_cd, pmttpinf_svclvl_prtry, pmttpinf_ctgypurp, chrgbr, "
                                     "chrgsacct_ccy, reqdexctn FROM betpmt WHERE dossierid = 1 ORDER BY pmtid"));
    }
    template <typename T>
    static T *child(QDialog &d, const char *name)
    {
        T *c = d.findChild<T *>(QString::fromLatin1(name));
        EXPECT_TRUE(c) << name;
        return c;
    }
};

TEST_F(PaymentFiles, GeneralRowsAreSavedAtClosingKeepingTheirOtherSlots)
{
    // The window has no part in the number and the date set here; they must survive the save of
    // the text beside them.
    sql(QStringLiteral("UPDATE ksbpm1 SET oms = 'BEI0001', getal1 = 5, datum1 = 45000 WHERE dossierid = 1 AND nr = 30"));
    sql(QStringLiteral("DELETE FROM ksbpm1 WHERE dossierid = 1 AND nr = 32"));
    // Stands in for the account search. Only "6570" finds an account and any other text gives an
    // empty result. The blanks around the name are there to show that the label trims it.
    ksb::session::accountLookup().ZoekRekening = [](QWidget *, const QString &text, int) {
        std::optional<ksb::session::PickedAccount> picked;
        if (text == QLatin1String("6570"))
            picked = ksb::session::PickedAccount{QStringLiteral("657000"), QStringLiteral(" Betalingsverschillen "),
                                                 {}, {}, {}, {}, 0, {}};
        return picked;
    };
    TKSB9210Form w(dm.get(), nullptr);
    w.show();
    EXPECT_EQ(w.TCmain->currentWidget(), w.TIalg);
    EXPECT_FALSE(w.TCfuncties->isVisible());
    EXPECT_EQ(w.EDbei->text(), QStringLiteral("BEI0001"));
    EXPECT_EQ(w.EDbrs->text(), QStringLiteral("657000"));
    // Loading shows the account number alone; the description stays "(...)" until a lookup has
    // been done.
    EXPECT_EQ(w.LBLbrsoms->text(), QStringLiteral("(...)"));

    w.EDbrs->clear();
    QTest::keyClicks(w.EDbrs, QStringLiteral("6570"));
    // The field sends this signal on Enter or on losing the focus, and typed keys alone do
    // neither, so it is sent by hand to start the lookup.
    emit w.EDbrs->editingFinished();
    EXPECT_EQ(w.EDbrs->text(), QStringLiteral("657000"));
    EXPECT_EQ(w.LBLbrsoms->text(), QStringLiteral("Betalingsverschillen"));
    w.EDbei->setText(QStringLiteral("BEI0002"));
    // Typed into a field whose row 32 was deleted before the window opened, so the text must not
    // be stored.
    w.EDpropid->setText(QStringLiteral("nooit gelezen"));
    // There is no OK button in play: Escape closes the window, and closing is what saves.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_EQ(row(30), QStringLiteral("BEI0002|||5|0|45000|0")) << "numbers and dates kept";
    EXPECT_EQ(row(34).section(u'|', 1, 1), QStringLiteral("657000"));
    EXPECT_EQ(row(32), QStringLiteral("<none>")) << "a row that was not read is not written";

    // A viewer's closing is refused and shown.
    setLevel(1);
    TKSB9210Form viewer(dm.get(), nullptr);
    viewer.show();
    viewer.close();
    const QStringList shown = takeMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("FOUT : Parameters niet opgeslagen")));
}

// The steps build on each other: two accounts at the start, three after adding, two after
// deleting. The grid rows chosen below depend on that order.
TEST_F(PaymentFiles, DebtorAccountsAreAddedChangedAndDeleted)
{
    TKSB9210Form w(dm.get(), nullptr);
    w.show();
    QTest::mouseClick(w.BTNrek, Qt::LeftButton);
    EXPECT_TRUE(w.TCfuncties->isVisible());
    ASSERT_EQ(w.CDSiban.RecordCount(), 2);
    EXPECT_TRUE(w.BTNwijzigen->isEnabled());

    // Starts as true, so the check after the click also fails when the dialog never opened and the
    // script never ran.
    bool okWithoutBic = true;
    Presenter::instance().answer(QStringLiteral("KSB9210bForm"), [&okWithoutBic](QDialog &d) {
        // The dialog proposes the next free number, 3 after accounts 1 and 2, and has a country,
        // currency and ledger code filled in already.
        EXPECT_EQ(child<QLineEdit>(d, "EDdbtrid")->text(), QStringLiteral("3"));
        EXPECT_EQ(child<QComboBox>(d, "CBctry")->currentText(), QStringLiteral("BE"));
        EXPECT_EQ(child<QComboBox>(d, "CBccy")->currentText(), QStringLiteral("EUR"));
        EXPECT_EQ(child<QComboBox>(d, "CBqvkode")->currentText(), QStringLiteral("BANK"));
        QTest::keyClicks(child<QLineEdit>(d, "EDiban"), QStringLiteral("BE43068999999501"));
        QTest::keyClicks(child<QLineEdit>(d, "EDnm"), QStringLiteral("Derde rekening"));
        // Read at the moment when the IBAN and the name are filled and only the BIC is empty, so
        // nothing else can be what keeps the button disabled.
        okWithoutBic = child<QPushButton>(d, "BTNok")->isEnabled();
        QTest::keyClicks(child<QLineEdit>(d, "EDbic"), QStringLiteral("GKCCBEBB"));
        child<QComboBox>(d, "CBccy")->setCurrentIndex(child<QComboBox>(d, "CBccy")->findText(QStringLiteral("USD")));
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    QTest::mouseClick(w.BTNtoevoegen, Qt::LeftButton);
    EXPECT_FALSE(okWithoutBic) << "a BIC is needed";
    // USD has replaced the proposed EUR, while BE and BANK are stored as proposed.
    EXPECT_TRUE(debtors().endsWith(QStringLiteral("3 BE43068999999501 GKCCBEBB Derde rekening BE USD BANK")))
        << debtors().toStdString();
    EXPECT_EQ(w.CDSiban.RecordCount(), 3);

    w.GRIDiban->setCurrentIndex(w.GRIDiban->model()->index(1, 0));
    Presenter::instance().answer(QStringLiteral("KSB9210bForm"), [](QDialog &d) {
        EXPECT_FALSE(child<QWidget>(d, "PANELheader")->isEnabled()) << "the number is locked";
        EXPECT_EQ(child<QLineEdit>(d, "EDnm")->text(), QStringLiteral("Demo BV spaar"));
        child<QLineEdit>(d, "EDnm")->setText(QStringLiteral("Spaarrekening"));
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    QTest::mouseClick(w.BTNwijzigen, Qt::LeftButton);
    EXPECT_TRUE(debtors().contains(QStringLiteral("2 BE71096123456769 GKCCBEBB Spaarrekening BE EUR BANK")));

    // The account of payment kind 1 may be deleted.
    w.GRIDiban->setCurrentIndex(w.GRIDiban->model()->index(0, 0));
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    QTest::mouseClick(w.BTNverwijderen, Qt::LeftButton);
    // The blank after the 1 keeps a number such as 10 from matching.
    EXPECT_FALSE(debtors().startsWith(QStringLiteral("1 ")));
    EXPECT_EQ(w.CDSiban.RecordCount(), 2);

    // A viewer's change is refused and shown.
    setLevel(1);
    // Throws away messages left by the earlier steps, so that what is taken after the click
    // belongs to the refused change.
    takeMessages();
    // The window was opened with full rights and its button still works, so the refusal comes only
    // when the dialog is confirmed.
    Presenter::instance().answer(QStringLiteral("KSB9210bForm"), Presenter::pressButton(QStringLiteral("BTNok")));
    QTest::mouseClick(w.BTNwijzigen, Qt::LeftButton);
    const QStringList shown = takeMessages();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.last().startsWith(QStringLiteral("FOUT : Wijzigen niet mogelijk"))) << shown.last().toStdString();
}

// The dialog shows descriptions while the table holds short codes. The test follows the codes both
// ways: from the proposed choices to the stored row, and from a stored row back to the choices.
TEST_F(PaymentFiles, PaymentKindsKeepTheirCodesAndNeedAnAccount)
{
    TKSB9210Form w(dm.get(), nullptr);
    w.show();
    QTest::mouseClick(w.BTNpmt, Qt::LeftButton);
    ASSERT_EQ(w.CDSpmt.RecordCount(), 2);
    EXPECT_EQ(w.GRIDpmt->model()->index(1, 2).data().toString(), QStringLiteral("Algemene Overschrijving"));

    Presenter::instance().answer(QStringLiteral("KSB9210cForm"), [](QDialog &d) {
        EXPECT_EQ(child<QLineEdit>(d, "EDpmtid")->text(), QStringLiteral("3"));
        EXPECT_FALSE(child<QPushButton>(d, "BTNok")->isEnabled()) << "a description is needed";
        // The proposed choices come back as codes in the stored row below: index 5 as SUPP and
        // index 3 as SLEV.
        EXPECT_EQ(child<QComboBox>(d, "CBCtgyPurp")->currentIndex(), 5);
        EXPECT_EQ(child<QComboBox>(d, "CBchrgBr")->currentIndex(), 3);
        EXPECT_EQ(child<QComboBox>(d, "CBChrgs_acct_Ccy")->currentIndex(), -1);
        EXPECT_EQ(child<QComboBox>(d, "CBdbtrid")->currentText(), QStringLiteral("BE68539007547034 - (Demo BV)"));
        QTest::keyClicks(child<QLineEdit>(d, "EDpmtoms"), QStringLiteral("Cheques"));
        child<QComboBox>(d, "CBpmtMtd")->setCurrentIndex(1);
        child<QLineEdit>(d, "EDSvcLvl_Prtry")->setText(QStringLiteral("EIGEN"));
        // A currency is chosen first, so that the Delete key has something to empty.
        child<QComboBox>(d, "CBChrgs_acct_Ccy")->setCurrentIndex(0);
        QTest::keyClick(child<QComboBox>(d, "CBChrgs_acct_Ccy"), Qt::Key_Delete);
        EXPECT_EQ(child<QComboBox>(d, "CBChrgs_acct_Ccy")->currentIndex(), -1) << "Delete empties the currency";
        child<QLineEdit>(d, "EDreqdExctn")->setText(QStringLiteral("2"));
        // F12 confirms the dialog in place of a click on OK.
        QTest::keyClick(&d, Qt::Key_F12);
    });
    QTest::mouseClick(w.BTNtoevoegen, Qt::LeftButton);
    // In column order: kind 3, sort 0, account 1, the description, and CHK for index 1 of the
    // payment method. The two blanks before the final 2 are the emptied currency.
    EXPECT_TRUE(kinds().endsWith(QStringLiteral("3 0 1 Cheques CHK NORM SEPA EIGEN SUPP SLEV  2"))) << kinds().toStdString();

    // A kind whose account is gone opens without an account and cannot be confirmed.
    sql(QStringLiteral("DELETE FROM betdbtr WHERE dbtrid = 2"));
    w.GRIDpmt->setCurrentIndex(w.GRIDpmt->model()->index(1, 0));
    Presenter::instance().answer(QStringLiteral("KSB9210cForm"), [this](QDialog &d) {
        auto *account = child<QComboBox>(d, "CBdbtrid");
        EXPECT_EQ(account->currentIndex(), -1);
        EXPECT_EQ(child<QComboBox>(d, "CBInstrPrty")->currentText(), QStringLiteral("HIGH - Prioriteitsniveau is Hoog"));
        Presenter::click(d, QStringLiteral("BTNok"));
        EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
        // Taken inside the script because the dialog is still open here. The message must be seen
        // before an account is chosen and the second click succeeds.
        const QStringList shown = takeMessages();
        EXPECT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown.value(0).startsWith(QStringLiteral("FOUT : Bij Converteren Controls naar Object")));
        account->setCurrentIndex(0);
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    QTest::mouseClick(w.BTNwijzigen, Qt::LeftButton);
    // The third value is now account 1, chosen in the dialog in place of the deleted 2; the other
    // codes came through unchanged.
    EXPECT_TRUE(kinds().contains(QStringLiteral("2 1 1 Lonen TRF HIGH SEPA  SALA SHAR  0"))) << kinds().toStdString();

    // A code outside the lists is refused by the server and shown.
    auto kind = ksb::datasnap::makeRecord<TBETpmt>();
    // Sent to the server method directly, since the lists in the dialog offer no way to choose
    // "XXX".
    kind->PmtId = 9;
    kind->DbtrId = 1;
    kind->PmtMtd = QStringLiteral("XXX");
    auto proxy = dm->GetKSBServerMethodsClient(false);
    const auto refused = proxy->B_BET_PMT_InsertUpdate(QStringLiteral("I"), kind.get());
    EXPECT_FALSE(refused->IsSuccess);
    EXPECT_EQ(refused->ExtMss, QStringLiteral("Betalingsmiddel : onbekende code 'XXX'."));
}

// The first click brings up the accounts page, so the second one asks for a new account and not
// for a payment kind. No answer is registered, as a message has to come in place of the dialog.
TEST_F(PaymentFiles, WithoutAFinancialJournalNoAccountDialogOpens)
{
    sql(QStringLiteral("DELETE FROM dagboeken WHERE soortdoc = 'F'"));
    TKSB9210Form w(dm.get(), nullptr);
    QTest::mouseClick(w.BTNrek, Qt::LeftButton);
    QTest::mouseClick(w.BTNtoevoegen, Qt::LeftButton);
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("Er zijn nog geen Financiële dagboeken")});
    EXPECT_EQ(Presenter::instance().pendingScripts(), 0);
}

} // namespace
