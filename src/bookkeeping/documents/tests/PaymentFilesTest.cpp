// The SEPA payment files against the stand-in: the files list, a file's orders and
// payments, the payment dialog, the order dialogs, and the credit-transfer file the server
// keeps when a file is processed.
#include "BET1000.h"
#include "BET1000b.h"
#include "BET1010.h"
#include "BET1011.h"
#include "DemoDossierFixture.h"
#include "DocumentWindows.h"
#include "KSB0000.h"

#include "ClientVar.h"
#include "DOS500Objects.h"
#include "DMForm.h"
#include "KSB500Objects.h"
#include "Pickers.h"
#include "Presenter.h"
#include "QVCalendar.h"
#include "SchemaCheck.h"
#include "TestSupport.h"
#include "ServerMethods.h"
#include "WindowRegistry.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

using namespace ClientVar;
using ksb::ui::Presenter;

namespace {

// Whole days sit before the decimal point and the time of day behind it, so the tests can add a
// term in days or a quarter of a day directly to the result.
TDateTime day(const QDate &d)
{
    return ksb::rtl::dateToDateTime(d);
}

// ---- rules without a server ----

TEST(PaymentFileRules, DaysOverdueAroundNoon)
{
    // A whole number means midnight, so adding 0.25 gives six in the morning and 0.75 six in the
    // evening. The difference with the due date is rounded, not truncated: 0.75 becomes 1, 1.25
    // becomes 1 and 1.75 becomes 2. A result of zero or below, such as -4.75, is shown as a dash.
    const TDateTime today = day(QDate(2025, 3, 10));
    const struct {
        double now, due;
        const char *shown;
    } cases[] = {
        {today + 0.25, today, "-"},      // due today, before noon
        {today + 0.75, today, "1"},      // due today, after noon
        {today + 0.5, today, "-"},       // exactly half a day goes to the even number
        {today + 0.25, today - 1, "1"},  // due yesterday, before noon
        {today + 0.75, today - 1, "2"},  // due yesterday, after noon
        {today + 0.25, today + 5, "-"},  // not yet due
    };
    // The unrounded difference is printed on failure, because the cases have no names of their
    // own.
    for (const auto &c : cases)
        EXPECT_EQ(DaysOverdueText(c.now, c.due), QLatin1String(c.shown)) << c.now - c.due;
}

TEST(PaymentFileRules, SortCodesTotalsAndSettings)
{
    // Both values fit twice the index plus one for ascending: 3 gives 6 descending and 7
    // ascending, so two directions of one index never share a code.
    EXPECT_EQ(PaymentSortCode(3, false), 6) << "Bedrag descending";
    EXPECT_EQ(PaymentSortCode(3, true), 7) << "Bedrag ascending";
    // 10.125 is exact in binary, so the rounding rule decides: each product becomes 10.13 and two
    // make 20.26. Rounding the sum instead would give 20.25, and rounding halves to even would
    // give 20.24.
    EXPECT_DOUBLE_EQ(PaymentVatTotal({{10.125, 1}, {10.125, 1}}, 2), 20.26) << "each product rounded first";
    EXPECT_EQ(PaneHeightSetting(QStringLiteral("250")), 250);
    EXPECT_EQ(PaneHeightSetting(QStringLiteral("250.5")), 396) << "a fractional height is not a whole number";
    // An empty setting falls back to the same 396 as an unusable one.
    EXPECT_EQ(PaneHeightSetting(QString()), 396);
    QString kl;
    // The kinds come back as the result while kl is filled through the last argument. It is still
    // empty after this call and holds K after the next one, so a caller has to look at both.
    EXPECT_EQ(OpenItemKinds(false, true, true, true, kl), QStringLiteral("FD"));
    EXPECT_TRUE(kl.isEmpty());
    EXPECT_EQ(OpenItemKinds(true, false, false, true, kl), QStringLiteral("VD"));
    EXPECT_EQ(kl, QStringLiteral("K"));
    // Both sides are compared at two decimals: 100.004 rounds to 100.00 and balances, while a full
    // cent of difference does not.
    EXPECT_TRUE(MatchBalances(100.004, 100.00, 2));
    EXPECT_FALSE(MatchBalances(100.01, 100.00, 2));
}

TEST(PaymentFileRules, ProposedIdsStayWithinTheBanksLengths)
{
    const QDate d(2024, 12, 30);
    const QTime t(9, 5, 7);
    // The hour, minute and second are padded to two digits, so 9:05:07 becomes 090507 and the part
    // after the slash is 14 digits long whatever the time.
    EXPECT_EQ(ProposedPaymentId(QStringLiteral("demo"), d, t, kMaxMsgIdLength), QStringLiteral("demo/20241230090507"));
    const QString longLogin(40, QLatin1Char('x'));
    const QString msgid = ProposedPaymentId(longLogin, d, t, kMaxMsgIdLength);
    const QString pmtInfId = ProposedPaymentId(longLogin, d, t, kMaxPmtInfIdLength);
    // The slash and 14 digits take 15 characters. Of the 40 letters in the login, 20 fit in the
    // limit of 35 and 15 in the limit of 30.
    EXPECT_EQ(msgid.size(), 35);
    EXPECT_EQ(pmtInfId.size(), 30);
    EXPECT_TRUE(pmtInfId.endsWith(QLatin1String("/20241230090507"))) << "the login is shortened, not the date";
    // Twelve digits are grouped as three, four and five. The last two are the check digits:
    // 1234567890 leaves 2 when divided by 97, hence 02. Text of another length comes back
    // unchanged, as the next line shows.
    EXPECT_EQ(StructuredCommunication(QStringLiteral("123456789002")), QStringLiteral("+++123/4567/89002+++"));
    EXPECT_EQ(StructuredCommunication(QStringLiteral("12345")), QStringLiteral("12345"));
    // The discount is taken on the amount without VAT: 121 less 21 is 100, two percent of that is
    // 2.00, and 121 less 2.00 leaves 119.00.
    EXPECT_DOUBLE_EQ(AmountAfterDiscount(121, 121, 21, 2, 2), 119.0);
}

// ---- against the stand-in ----

// The relations window as the payment dialog uses it: it picks the supplier typed.
class PickSupplier : public ksb::session::RelationPicker {
public:
    // The records below are created by their member initialisers before this body runs, so adr can
    // be filled here. KLNR is the number the payment dialog test types, and must stay equal to it.
    PickSupplier()
    {
        adr->KL = QStringLiteral("L");
        adr->KLNR = QStringLiteral("000003/000");
        adr->Naam1 = QStringLiteral("Kantoor Claes");
        adr->Adres = QStringLiteral("Molenstraat 3");
        adr->PC = QStringLiteral("9000");
        adr->GEM = QStringLiteral("Gent");
        adr->ISOLand = QStringLiteral("BE");
    }
    int ZoekAdres(const QString &, const QString &, int, int) override { return 1; }
    // Just the exact number of the prepared supplier counts as found. Anything else gives 0, so a
    // wrongly typed or truncated number does not pass unnoticed.
    int ZoekAdres2(const QString &, const QString &sel, int, int) override { return sel == adr->KLNR ? 1 : 0; }
    // Returns at once without a window, so a search that falls back on the list cannot leave the
    // test waiting for a user.
    int ShowModal() override { return 1; }
    // The three getters lend a pointer; the record stays owned by this object and is gone once the
    // picker is destroyed.
    TADR *GetCurrAdr() override { return adr.get(); }
    TADRKSB *GetCurrKSB() override { return ksb.get(); }
    TADRContact *GetCurrContact() override { return contact.get(); }
    QString CurrentRowValue(const QString &) const override { return {}; }

    std::unique_ptr<TADR> adr = ksb::datasnap::makeRecord<TADR>();
    // The member is called ksb like the namespace. The qualified names here still work, because a
    // name followed by two colons is looked up among namespaces and types, not data members.
    std::unique_ptr<TADRKSB> ksb = ksb::datasnap::makeRecord<TADRKSB>();
    std::unique_ptr<TADRContact> contact = ksb::datasnap::makeRecord<TADRContact>();
};

// Fixture for the tests that need the server. It works with two views of the same data: the
// windows and server methods act on it, and sql() and one() prepare or inspect the tables
// directly, so a test can check what was stored and not just what a window shows.
class PaymentFileWindows : public DemoDossierFixture {
protected:
    void SetUp() override
    {
        DemoDossierFixture::SetUp();
        // Set again for each test, after the base class has done its part, so a test may move the
        // work date without putting it back.
        WerkDatum = day(QDate::currentDate());
    }
    void TearDown() override
    {
        // The pickers and the prepared dialog answers are shared by the whole process. Left in
        // place, they would serve the next test that opens a dialog of the same name.
        ksb::session::relationPickers() = {};
        Presenter::instance().reset();
        DemoDossierFixture::TearDown();
    }
    // Values are bound in the order of the question marks. The function returns void because
    // ASSERT_TRUE needs that; a failure leaves this helper but not the test that called it.
    void sql(const QString &statement, const QVariantList &values = {})
    {
        QSqlQuery q(db());
        q.prepare(statement);
        for (const QVariant &v : values)
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << statement.toStdString() << q.lastError().text().toStdString();
    }
    // First value of the first row, or an empty string without rows. A missing row and an empty
    // column therefore look the same, so the tests compare with a value that is not empty.
    QString one(const QString &statement, const QVariantList &values = {}) { return column(statement, values).value(0); }

    // A booked purchase invoice of supplier `klnr` with its open item; the item's code.
    QString invoice(int volgnr, const QString &klnr, double total, double vat, const QDate &date, int term,
                    const QString &gm = {})
    {
        // The number is padded to seven digits: 901 gives T0000901, and the code becomes
        // AANK/T0000901. Tests look items up by the first and check payments by the second, so
        // both formats are fixed here.
        const QString doc = QStringLiteral("T%1").arg(volgnr, 7, 10, QLatin1Char('0'));
        const QString code = QStringLiteral("AANK/") + doc;
        // The due date is the invoice date plus the term in days. An omitted gm is turned into an
        // empty string first, because a null QString would be bound as SQL NULL.
        sql(QStringLiteral("INSERT INTO doc_headers (dossierid, bjnr, soortdoc, dagb, volgnr, status, doc, bdatum, fdatum, "
                           "vdatum, ldatum, fc, klnr, ref, munt, koers, totaal, btw, gm) VALUES (1, 1, 'A', 'AANK', ?, 1, ?, ?, "
                           "?, ?, ?, 'F', ?, ?, 'EUR', 1, ?, ?, ?)"),
            {volgnr, doc, day(date), day(date), day(date) + term, day(date), klnr, QStringLiteral("REF-%1").arg(volgnr), total,
             vat, gm.isNull() ? QStringLiteral("") : gm});
        // A single credit line for the full total is what makes the invoice open. Its afpcode is
        // the code returned below, which ties the line to later payments; no cost or VAT lines are
        // written, as the tests do not use them.
        sql(QStringLiteral("INSERT INTO doc_lines (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, brs, kl, klnr, "
                           "datum, oms, db, cr, dbbasis, crbasis, afpcode) VALUES (1, 1, 'A', 'AANK', ?, 1, 0, '440000', 'L', "
                           "?, ?, 'Factuur', 0, ?, 0, ?, ?)"),
            {volgnr, klnr, day(date), total, total, code});
        return code;
    }

    // A new file (message id `msgid`, XML version index `version`) of kind 1; its number.
    int newFile(const QString &msgid, int version = 1, const QDate &execution = QDate::currentDate())
    {
        // The server creates a first order together with the file, so callers can add payments to
        // order 1 straight away.
        auto r = dm->GetKSBServerMethodsClient(false)->B_BETh_Insert(1, version, msgid, QStringLiteral("J"),
                                                                      QStringLiteral("Leveranciers"), QStringLiteral("PMT-1"),
                                                                      day(QDate::currentDate()), day(execution));
        EXPECT_TRUE(r && r->IsSuccess) << (r ? r->ExtMss.toStdString() : "");
        // The number of the new file comes back in DPar1. Without any reply the result is -1; the
        // expectation above has then already failed the test, though it lets it run on.
        return r ? int(r->DPar1) : -1;
    }

    // Selects the open item of document `doc` in the window; false when it is not listed.
    static bool selectItem(TBET1010Form &w, const QString &doc)
    {
        // Record numbers start at 1. Moving through them changes the window's current record,
        // which stays on the match, so the caller can read the item's fields straight after a true
        // result.
        for (int rec = 1; rec <= w.CDSov.RecordCount(); ++rec) {
            w.CDSov.SetRecNo(rec);
            if (w.CDSov.FieldByName(QStringLiteral("doc")).AsString().trimmed() == doc) {
                w.SelectOpenItems({rec});
                return true;
            }
        }
        return false;
    }
    static QStringList memo(QDialog &d)
    {
        // Empty lines are dropped, so an empty list means that the dialog has nothing to report.
        return d.findChild<QPlainTextEdit *>(QStringLiteral("MEMOerr"))->toPlainText().split(u'\n', Qt::SkipEmptyParts);
    }
};

TEST_F(PaymentFileWindows, ANewFileProposesItsDatesAndIdsFromTheKind)
{
    // The dialog is never shown here; its fields are driven directly, which works because it
    // reacts to the signals of its widgets.
    TBET1000bForm d(dm.get());
    EXPECT_FALSE(d.BTNok->isEnabled());
    // This default is the second choice: a file added with it is stored with xmlversie 1, the
    // value that yields the pain.001.001.09 file.
    EXPECT_EQ(d.CBxmlversie->currentText(), QStringLiteral("Versie 9.0"));
    // Set before a kind is chosen, because the choice derives the execution date, the description
    // and both ids from the dates at that moment.
    d.EDdatumo->SetDate(day(QDate(2024, 12, 30)));
    // The root and a group keep "Ok" off even with every field filled.
    d.TV->setCurrentItem(d.SepaNode);
    d.EDomsopdracht->setText(QStringLiteral("Betalingen"));
    d.EDmsgid->setText(QStringLiteral("demo/1"));
    d.EDPmtInfId->setText(QStringLiteral("demo/2"));
    EXPECT_FALSE(d.BTNok->isEnabled());
    ASSERT_EQ(d.SepaNode->childCount(), 1);
    d.TV->setCurrentItem(d.SepaNode->child(0)); // "Leveranciers SEPA", two days
    // Two days after 30 December, which also takes the date into the next year.
    EXPECT_EQ(ksb::rtl::toQDate(d.EDExDatum->Date()), QDate(2025, 1, 1));
    EXPECT_EQ(d.EDomsopdracht->text(), QStringLiteral("Leveranciers SEPA 30-12-2024"));
    // The message id carries the creation date and the payment id the execution date. Just the
    // beginning is compared, as the rest depends on the time of day. Both replace the texts typed
    // above.
    EXPECT_TRUE(d.EDmsgid->text().startsWith(QLatin1String("demo/20241230"))) << d.EDmsgid->text().toStdString();
    EXPECT_TRUE(d.EDPmtInfId->text().startsWith(QLatin1String("demo/20250101"))) << d.EDPmtInfId->text().toStdString();
    EXPECT_TRUE(d.BTNok->isEnabled());
    // A description typed with an empty message id gives it its first 30 characters.
    d.EDmsgid->clear();
    EXPECT_FALSE(d.BTNok->isEnabled());
    d.EDomsopdracht->setText(QString(45, QLatin1Char('b')));
    // Setting text from code does not emit editingFinished, so the signal that a user causes by
    // leaving the field is sent by hand.
    emit d.EDomsopdracht->editingFinished();
    EXPECT_EQ(d.EDmsgid->text(), QString(30, QLatin1Char('b')));
    EXPECT_TRUE(d.BTNok->isEnabled());
}

TEST_F(PaymentFileWindows, TheFilesWindowAddsAFileAndTellsARefusal)
{
    auto *w = new TBET1000Form(dm.get());
    // The demo data has files of its own, so the test counts relative to what is there.
    const int before = w->CDSh.RecordCount();
    // The answer is prepared before the click, since the click opens a modal dialog and does not
    // return until that is closed. The Presenter finds it by the dialog's name.
    Presenter::instance().answer(QStringLiteral("BET1000bForm"), [](QDialog &dlg) {
        auto &d = static_cast<TBET1000bForm &>(dlg);
        // The kind comes first: choosing it proposes a message id, which would overwrite one typed
        // earlier.
        d.TV->setCurrentItem(d.SepaNode->child(0));
        d.EDmsgid->setText(QStringLiteral("demo/TEST-1"));
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    QTest::mouseClick(w->BTNtoevoegen, Qt::LeftButton);
    EXPECT_EQ(w->CDSh.RecordCount(), before + 1);
    // Newest first; the owner by full name, one outside the dossier's users as external.
    ASSERT_TRUE(dm->LoadUsers());
    // Changed behind the window's back, so the list has to be read again with F5 before the new
    // owner can appear.
    sql(QStringLiteral("UPDATE beth SET eigenaar = 'vreemde' WHERE betnr = 2"));
    QTest::keyClick(w, Qt::Key_F5);
    // Finds a row by its description in column 1 and returns its date and owner. Without a match
    // the list is empty, and value(1) on it gives an empty string instead of an access out of
    // range.
    const auto row = [w](const QString &oms) {
        for (int r = 0; r < w->GRIDh->model()->rowCount(); ++r)
            if (w->GRIDh->model()->index(r, 1).data().toString() == oms)
                return QStringList{w->GRIDh->model()->index(r, 0).data().toString(),
                                   w->GRIDh->model()->index(r, 2).data().toString()};
        return QStringList();
    };
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(row(QStringLiteral("Leveranciers SEPA ") + QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"))),
              (QStringList{today, one(QStringLiteral("SELECT userfullname FROM users WHERE loginname = 'demo'"))}));
    EXPECT_EQ(row(QStringLiteral("Leveranciers einde maand")).value(1), QStringLiteral("Externe gebruiker"));
    // The columns are joined into one text to compare them in one step: owner, status 0 for a new
    // file, version index 1 and the batch booking flag. A NULL in any of them would make the whole
    // text NULL and fail the comparison.
    EXPECT_EQ(one(QStringLiteral("SELECT eigenaar || '|' || status || '|' || xmlversie || '|' || btchbookg FROM beth WHERE "
                                 "msgid = 'demo/TEST-1'")),
              QStringLiteral("demo|0|1|J"));
    // The order that the server makes along with a file: exactly one, even before any payment
    // exists.
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM betd1 d JOIN beth h ON h.betnr = d.betnr WHERE h.msgid = 'demo/TEST-1'")),
              QStringLiteral("1"));
    // Called to empty the list of messages, so that the next call returns just those of the
    // refused attempt.
    messages();
    // The same message id again is refused, and the user is told.
    Presenter::instance().answer(QStringLiteral("BET1000bForm"), [](QDialog &dlg) {
        auto &d = static_cast<TBET1000bForm &>(dlg);
        d.TV->setCurrentItem(d.SepaNode->child(0));
        d.EDmsgid->setText(QStringLiteral("demo/TEST-1"));
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    QTest::mouseClick(w->BTNtoevoegen, Qt::LeftButton);
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QLatin1String("FOUT : Toevoegen niet mogelijk"))) << shown[0].toStdString();
    // The refusal leaves the list as it was after the first file.
    EXPECT_EQ(w->CDSh.RecordCount(), before + 1);
    w->close();
}

TEST_F(PaymentFileWindows, OrdersAreAddedFromTheWorkDateChangedAndKeptWhileTheyHoldPayments)
{
    // A fixed work date well away from today shows that the dialog counts from it: 14 February
    // plus two days is 16 February. It is set before the dialog is built.
    WerkDatum = day(QDate(2025, 2, 14));
    TBET1000cForm add(dm.get());
    add.TV->setCurrentItem(add.SepaNode->child(0));
    EXPECT_EQ(ksb::rtl::toQDate(add.EDExDatum->Date()), QDate(2025, 2, 16)) << "from the work date";
    // Unlike the description proposed for a new file, that of an added order has no date behind
    // it.
    EXPECT_EQ(add.EDomsopdracht->text(), QStringLiteral("Leveranciers SEPA"));
    EXPECT_TRUE(add.BTNok->isEnabled());
    add.TV->setCurrentItem(add.RootNode);
    EXPECT_FALSE(add.BTNok->isEnabled());

    const int betnr = newFile(QStringLiteral("demo/ORDERS"));
    TBET1000dForm change(dm.get());
    ASSERT_TRUE(change.FillFields(betnr, 1));
    EXPECT_FALSE(change.FillFields(betnr, 9)) << "no such order";
    // Filled again because the failed call just before should not decide what the checks below
    // work on.
    ASSERT_TRUE(change.FillFields(betnr, 1));
    // WerkDatum is still 14 February 2025 at this point, so the limit tested is not the work date.
    // Yesterday is just outside it and today just inside.
    change.EDExDatum->SetDate(day(QDate::currentDate().addDays(-1)));
    EXPECT_FALSE(change.Controle()) << "yesterday is refused";
    change.EDExDatum->SetDate(day(QDate::currentDate()));
    EXPECT_TRUE(change.Controle());

    // The window: an order with a payment is not deleted, and nothing is asked.
    TBET1010Form w(dm.get());
    ASSERT_TRUE(w.StelIn(betnr));
    ASSERT_EQ(w.CurrPayId, 1);
    // The smallest payment the server accepts here: an order, an amount, a name and an account,
    // without an end-to-end id.
    auto p = std::make_unique<TBETd2>();
    p->BetNr = betnr;
    p->PayId = 1;
    p->Amt_InstAmt_Amt = 10;
    p->Cdtr_Nm = QStringLiteral("Iemand");
    p->CdtrAcct_Id_Iban = QStringLiteral("BE48063012345678");
    ASSERT_TRUE(dm->GetKSBServerMethodsClient(false)->B_BETd2_Insert(p.get())->IsSuccess);
    // The payment went straight to the server, so the window has to read its payments again before
    // it can know that the order is in use.
    w.OpenBetalingen(-1);
    messages();
    w.ACTopdrVerwijderen->trigger();
    QStringList shown = messages();
    // One message means that the refusal came without a question before it.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QLatin1String("FOUT : Er zitten nog betalingen in deze Opdracht")));
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM betd1 WHERE betnr = ?"), {betnr}), QStringLiteral("1"));
    // The server refuses it as well.
    EXPECT_FALSE(dm->GetKSBServerMethodsClient(false)->B_BETd1_Delete(betnr, 1)->IsSuccess);

    // A second order through the window's menu, dated from the work date.
    WerkDatum = day(QDate::currentDate());
    // The kind's two days are counted from WerkDatum, which was put back to today just before; the
    // date stored for order 2 below depends on that.
    Presenter::instance().answer(QStringLiteral("BET1000cForm"), [](QDialog &dlg) {
        auto &d = static_cast<TBET1000cForm &>(dlg);
        d.TV->setCurrentItem(d.SepaNode->child(0));
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    w.ACTopdrToevoegen->trigger();
    EXPECT_EQ(w.TV->topLevelItem(0)->childCount(), 2);
    // Dates are stored as numbers of days, so the column can be compared with a plain sum.
    EXPECT_EQ(one(QStringLiteral("SELECT reqdexctn FROM betd1 WHERE betnr = ? AND payid = 2"), {betnr}).toDouble(),
              day(QDate::currentDate()) + 2);
}

TEST_F(PaymentFileWindows, AFullPaymentWithinTheTermTakesTheDiscount)
{
    invoice(901, QStringLiteral("000003/000"), 121, 21, QDate::currentDate(), 30);
    // Executed in two days, well inside the 30-day term of an invoice dated today, so the discount
    // still applies.
    const int betnr = newFile(QStringLiteral("demo/FULL"), 1, QDate::currentDate().addDays(2));
    TBET1010Form w(dm.get());
    ASSERT_TRUE(w.StelIn(betnr));
    ASSERT_TRUE(selectItem(w, QStringLiteral("T0000901")));
    ASSERT_TRUE(w.BTNvolledig->isEnabled());
    Presenter::instance().answer(QStringLiteral("BET1011Form"), [](QDialog &dlg) {
        auto &d = static_cast<TBET1011Form &>(dlg);
        // The first amount is the full open amount and is locked in a full payment; the second is
        // what will really be transferred.
        EXPECT_EQ(d.EDamt_instamd_amt->text(), QStringLiteral("121.00"));
        EXPECT_FALSE(d.EDamt_instamd_amt->isEnabled());
        EXPECT_EQ(d.EDamt_TeBetalen->text(), QStringLiteral("119.00")) << "2 % of 100.00 without VAT";
        // The item's code with its slash replaced by a hyphen.
        EXPECT_EQ(d.EDendtoendid->text(), QStringLiteral("AANK-T0000901"));
        EXPECT_EQ(d.EDcdtracct_id_iban->text(), QStringLiteral("BE86310123456789"));
        EXPECT_EQ(d.EDverschil_brs->text(), QStringLiteral("657000"));
        EXPECT_TRUE(d.BTNok->isEnabled()) << memo(d).join(u'|').toStdString();
        // F12 confirms the dialog like its button does, and lets the blocked click below return.
        QTest::keyClick(&d, Qt::Key_F12);
    });
    w.BTNvolledig->click();
    // Paid amount and difference add up to the invoice: 119 and 2 make 121. The J marks the item
    // as fully matched, and the account tells where the 2.00 is written off.
    EXPECT_EQ(one(QStringLiteral("SELECT amt_instdamt_amt || '|' || verschil_amt || '|' || klafp || '|' || klafpcode || '|' || "
                                 "verschil_brs FROM betd2 WHERE betnr = ?"),
                  {betnr}),
              QStringLiteral("119.0|2.0|J|AANK/T0000901|657000"));
    ASSERT_EQ(w.CDSd2.RecordCount(), 1);
    EXPECT_EQ(w.EDtotaal->text(), QStringLiteral("119.00"));
    // The whole VAT of the invoice is counted, not reduced for the discount.
    EXPECT_EQ(w.LBLtotaalbtw->text(), QStringLiteral("Totaal BTW-bedrag : 21.00 ") + DefaultMunt);
    // The paid item is marked and can no longer be paid.
    ASSERT_TRUE(selectItem(w, QStringLiteral("T0000901")));
    EXPECT_EQ(w.CDSov.FieldByName(QStringLiteral("afpstatus")).AsInteger(), 1);
    // Full payment is switched off for this item while an ordinary payment, which matches nothing,
    // stays possible.
    EXPECT_FALSE(w.BTNvolledig->isEnabled());
    EXPECT_TRUE(w.BTNgewoon->isEnabled());
}

TEST_F(PaymentFileWindows, APartPaymentNeedsADifferenceAccountAndMatchesNothing)
{
    // The 30-day term still has ten days to run here, yet the discount is gone: being payable
    // later and earning a discount are separate questions.
    invoice(902, QStringLiteral("000003/000"), 121, 21, QDate::currentDate().addDays(-20), 30);
    const int betnr = newFile(QStringLiteral("demo/PART"));
    TBET1010Form w(dm.get());
    ASSERT_TRUE(w.StelIn(betnr));
    ASSERT_TRUE(selectItem(w, QStringLiteral("T0000902")));
    Presenter::instance().answer(QStringLiteral("BET1011Form"), [](QDialog &dlg) {
        auto &d = static_cast<TBET1011Form &>(dlg);
        EXPECT_FALSE(d.CHBklafp->isChecked());
        EXPECT_EQ(d.EDamt_TeBetalen->text(), QStringLiteral("121.00")) << "the term is over: no discount";
        d.EDamt_TeBetalen->setText(QStringLiteral("50.00"));
        // Cleared to provoke the refusal. F12 must then keep the dialog open and list the reason,
        // so that the same dialog can be corrected and confirmed below.
        d.EDverschil_brs->clear();
        QTest::keyClick(&d, Qt::Key_F12);
        EXPECT_TRUE(memo(d).contains(QStringLiteral("FOUT : Geen Geldig Rekeningnummer voor afboeken Verschil")))
            << memo(d).join(u'|').toStdString();
        EXPECT_TRUE(d.isVisible());
        d.EDverschil_brs->setText(QStringLiteral("657000"));
        // The account is looked up by hand because setText alone does not count as a user
        // finishing the field. BRSokay holds the outcome.
        d.ZoekVerschilRekening();
        EXPECT_TRUE(d.BRSokay);
        QTest::keyClick(&d, Qt::Key_F12);
    });
    w.BTNgedeeltelijk->click();
    // The 71.00 left unpaid is not recorded as a difference: without matching, it stays zero and
    // the item keeps its remainder open.
    EXPECT_EQ(one(QStringLiteral("SELECT amt_instdamt_amt || '|' || verschil_amt || '|' || klafp FROM betd2 WHERE betnr = ?"),
                  {betnr}),
              QStringLiteral("50.0|0.0|N"));
}

TEST_F(PaymentFileWindows, APlainPaymentListsItsChecksUntilItIsComplete)
{
    // Installed before the dialog opens, so that the search for a relation gets the prepared
    // supplier instead of the real window. TearDown removes it again.
    ksb::session::relationPickers().Create = [](QWidget *) { return std::make_unique<PickSupplier>(); };
    const int betnr = newFile(QStringLiteral("demo/PLAIN"));
    TBET1010Form w(dm.get());
    ASSERT_TRUE(w.StelIn(betnr));
    ASSERT_TRUE(w.BTNd2_toevoegen->isEnabled());
    Presenter::instance().answer(QStringLiteral("BET1011Form"), [](QDialog &dlg) {
        auto &d = static_cast<TBET1011Form &>(dlg);
        EXPECT_FALSE(d.GBafpunten->isVisibleTo(&d)) << "nothing is matched";
        // The full list in its exact order. Five errors keep the confirm button off; the missing
        // communication is just a warning.
        EXPECT_EQ(memo(d), (QStringList{QStringLiteral("FOUT : Geen juiste Leverancier geslecteerd"),
                                        QStringLiteral("FOUT : Geen Bedrag ingegeven"),
                                        QStringLiteral("FOUT : Geen Betalings-ID ingegeven"),
                                        QStringLiteral("FOUT : Geen IBAN Rekeningnummer ingegeven"),
                                        QStringLiteral("FOUT : Er is geen geldig bedrag ingevuld"),
                                        QStringLiteral("WAARSCHUWING : Er is geen Mededeling ingegeven")}));
        EXPECT_FALSE(d.BTNok->isEnabled());
        // The relation: its account and bank come from its bookkeeping parameters.
        d.EDklnr->setFocus();
        QTest::keyClicks(d.EDklnr, QStringLiteral("000003/000"));
        // Return starts the search for the number typed. The name filled in below comes from
        // PickSupplier, while the account is not part of it and has to come from the server's
        // data.
        QTest::keyClick(d.EDklnr, Qt::Key_Return);
        EXPECT_TRUE(d.KLokay);
        EXPECT_EQ(d.EDcdtracct_id_iban->text(), QStringLiteral("BE86310123456789"));
        EXPECT_EQ(d.EDcdtr_nm->text(), QStringLiteral("Kantoor Claes"));
        d.EDamt_instamd_amt->setFocus();
        // A comma is accepted as decimal sign; the amount is stored as 75.5.
        d.EDamt_instamd_amt->setText(QStringLiteral("75,50"));
        emit d.EDamt_instamd_amt->editingFinished();
        // Both messages about the amount are gone, as are those about the supplier and the
        // account, because one lookup filled in name and account together.
        EXPECT_EQ(memo(d), (QStringList{QStringLiteral("FOUT : Geen Betalings-ID ingegeven"),
                                        QStringLiteral("WAARSCHUWING : Er is geen Mededeling ingegeven")}));
        QTest::keyClicks(d.EDendtoendid, QStringLiteral("OPDR-1"));
        // A structured communication typed as twelve digits is formatted and checked.
        d.CBsoortmed->setCurrentIndex(0);
        // Ends in 03 while the first ten digits call for 02, so the text is formatted all the same
        // but then fails the check.
        QTest::keyClicks(d.EDrmt_inf, QStringLiteral("123456789003"));
        emit d.EDrmt_inf->editingFinished();
        EXPECT_EQ(d.EDrmt_inf->text(), QStringLiteral("+++123/4567/89003+++"));
        EXPECT_EQ(memo(d), QStringList{QStringLiteral("FOUT : Ongeldige Gestructureerde Mededeling")});
        d.EDrmt_inf->setText(QStringLiteral("+++123/4567/89002+++"));
        // A BIC has 8 or 11 characters. Nine are set from code and the tenth is typed, since
        // setText does not emit the textEdited signal that a real key press causes.
        d.EDfininstnid_bic->setText(QStringLiteral("BBRUBEBBX"));
        QTest::keyClicks(d.EDfininstnid_bic, QStringLiteral("X")); // 10 characters
        EXPECT_EQ(memo(d), QStringList{QStringLiteral("FOUT : foutieve BIC-code")});
        d.EDfininstnid_bic->clear();
        // Typing one more character makes the dialog check everything again after the BIC was
        // cleared. An empty BIC is accepted. The letter remains, which is why OPDR-1A is stored
        // below.
        QTest::keyClicks(d.EDendtoendid, QStringLiteral("A"));
        EXPECT_TRUE(memo(d).isEmpty()) << memo(d).join(u'|').toStdString();
        QTest::keyClick(&d, Qt::Key_F12);
    });
    w.BTNd2_toevoegen->click();
    // The -999 in doc_bjnr marks a payment that points to no document, and soortmed 0 one with a
    // structured communication.
    EXPECT_EQ(one(QStringLiteral("SELECT naam1 || '|' || amt_instdamt_amt || '|' || endtoendid || '|' || d2_med || '|' || "
                                 "soortmed || '|' || klafp || '|' || doc_bjnr FROM betd2 WHERE betnr = ?"),
                  {betnr}),
              QStringLiteral("Kantoor Claes|75.5|OPDR-1A|+++123/4567/89002+++|0|N|-999"));
    EXPECT_EQ(w.CDSd2.RecordCount(), 1);
}

TEST_F(PaymentFileWindows, QuickPaymentAndAllOverdueItems)
{
    // With 30-day terms these are 30 days overdue, 20 days overdue and not due for another 20
    // days.
    invoice(911, QStringLiteral("000003/000"), 200, 0, QDate::currentDate().addDays(-60), 30);
    invoice(912, QStringLiteral("000010/000"), 300, 0, QDate::currentDate().addDays(-50), 30);
    invoice(913, QStringLiteral("000010/000"), 400, 0, QDate::currentDate().addDays(-10), 30);
    const int betnr = newFile(QStringLiteral("demo/QUICK"));
    TBET1010Form w(dm.get());
    ASSERT_TRUE(w.StelIn(betnr));
    int a = 0, b = 0;
    // Records are found by document because their order in the list also depends on the demo data.
    // The assignment in the loop picks its target: a, b or, for any other document, rec itself,
    // which changes nothing.
    for (int rec = 1; rec <= w.CDSov.RecordCount(); ++rec) {
        w.CDSov.SetRecNo(rec);
        const QString doc = w.CDSov.FieldByName(QStringLiteral("doc")).AsString().trimmed();
        (doc == QLatin1String("T0000911") ? a : doc == QLatin1String("T0000913") ? b : rec) = rec;
    }
    ASSERT_TRUE(a > 0 && b > 0);
    // Two suppliers on purpose: a quick payment may take items of different suppliers at once,
    // each becoming its own payment.
    w.SelectOpenItems({a, b});
    EXPECT_TRUE(w.BTNsnel->isEnabled());
    EXPECT_FALSE(w.BTNvolledig->isEnabled()) << "two rows leave only quick payment and the ageing";
    EXPECT_FALSE(w.BTNgewoon->isEnabled());
    // No dialog answer is prepared, because a quick payment asks nothing. Item 913 is paid
    // although it is not yet due: the selection decides, not the due date.
    w.BTNsnel->click();
    EXPECT_EQ(column(QStringLiteral("SELECT klafpcode || '|' || amt_instdamt_amt FROM betd2 WHERE betnr = ? ORDER BY volgnr"),
                     {betnr}),
              (QStringList{QStringLiteral("AANK/T0000911|200.0"), QStringLiteral("AANK/T0000913|400.0")}));
    EXPECT_EQ(w.CDSd2.RecordCount(), 2);

    // All items overdue by 5 days or more: of the three only 912 is left (the others are paid).
    Presenter::instance().answer(QStringLiteral("EditParamsForm"), [](QDialog &d) {
        Presenter::setText(d, QStringLiteral("NUMadagen"), QStringLiteral("5"));
        Presenter::click(d, QStringLiteral("BTNOk"));
    });
    messages();
    // Clicking a disabled button does nothing in Qt, so it is enabled first and the test does not
    // depend on the selection left above.
    w.BTNallevervallen->setEnabled(true);
    w.BTNallevervallen->click();
    // Looked up instead of compared as a whole list, since overdue items in the demo data may be
    // paid in the same run.
    const QStringList paid = column(QStringLiteral("SELECT klafpcode FROM betd2 WHERE betnr = ? ORDER BY volgnr"), {betnr});
    EXPECT_TRUE(paid.contains(QStringLiteral("AANK/T0000912"))) << paid.join(u',').toStdString();
    EXPECT_EQ(paid.count(QStringLiteral("AANK/T0000911")), 1) << "an item already paid is not paid twice";
}

TEST_F(PaymentFileWindows, MatchingNeedsBalancedLines)
{
    invoice(921, QStringLiteral("000003/000"), 100, 0, QDate::currentDate(), 30);
    const int betnr = newFile(QStringLiteral("demo/MATCH"));
    // A debit on the supplier that does not balance the invoice.
    sql(QStringLiteral("INSERT INTO doc_headers (dossierid, bjnr, soortdoc, dagb, volgnr, status, doc, bdatum, fdatum, vdatum, "
                       "fc, klnr, munt, koers) VALUES (1, 1, 'D', 'DIV', 921, 1, 'D0000921', ?, ?, ?, 'F', '000003/000', "
                       "'EUR', 1)"),
        {day(QDate::currentDate()), day(QDate::currentDate()), day(QDate::currentDate())});
    // One cent more than the invoice's credit of 100.00, the smallest difference that has to be
    // noticed.
    sql(QStringLiteral("INSERT INTO doc_lines (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, brs, kl, klnr, datum, "
                       "oms, db, cr, dbbasis, crbasis, afpcode) VALUES (1, 1, 'D', 'DIV', 921, 1, 0, '440000', 'L', "
                       "'000003/000', ?, 'Correctie', 100.01, 0, 100.01, 0, 'DIV/921')"),
        {day(QDate::currentDate())});
    TBET1010Form w(dm.get());
    ASSERT_TRUE(w.StelIn(betnr));
    QList<int> recs;
    for (int rec = 1; rec <= w.CDSov.RecordCount(); ++rec) {
        w.CDSov.SetRecNo(rec);
        const QString doc = w.CDSov.FieldByName(QStringLiteral("doc")).AsString().trimmed();
        if (doc == QLatin1String("T0000921") || doc == QLatin1String("D0000921"))
            recs << rec;
    }
    // Both lines must be listed, otherwise the refusal below could come from a selection that is
    // too small.
    ASSERT_EQ(recs.size(), 2);
    w.SelectOpenItems(recs);
    ASSERT_EQ(w.SelRecordList.size(), 2);
    messages();
    w.ACTafpunten->trigger();
    // The one message is the refusal: the balance is checked before anything is asked.
    EXPECT_EQ(messages(), QStringList{QStringLiteral("FOUT : Manueel afpunten niet mogelijk, DEBET<>CREDIT")});
    // Nothing may be closed halfway, so no manual matching code exists for this supplier
    // afterwards.
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM afp_closed WHERE klnr = '000003/000' AND afpcode LIKE 'M%'")),
              QStringLiteral("0"));
}

TEST_F(PaymentFileWindows, ARefusedProcessingQueuesNoReport)
{
    auto *w = new TBET1000Form(dm.get());
    // The choice by itself is followed by F5 to read the list for that status.
    w->CBstatus->setCurrentIndex(1);
    QTest::keyClick(w, Qt::Key_F5);
    ASSERT_EQ(w->CDSh.RecordCount(), 1); // the demo file, one of whose payments loses its bank account
    // Emptied after the window read its list, so the window has no sign of it and the refusal has
    // to come from processing itself.
    ASSERT_TRUE(QSqlQuery(db()).exec(QStringLiteral("UPDATE betd2 SET cdtracct_id_iban = '' WHERE dossierid = 1 AND "
                                                    "betnr = 1 AND volgnr = 3")));
    const QString jobs = one(QStringLiteral("SELECT COUNT(*) FROM agsm"));
    messages();
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    QTest::mouseClick(w->BTNverwerken, Qt::LeftButton);
    const QStringList shown = messages();
    // The question comes first and the result second, so the second message is the one to look at.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[1].startsWith(QLatin1String("FOUT : Het XML-bestand werd niet aangemaakt"))) << shown[1].toStdString();
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM agsm")), jobs) << "no report queued";
    // The XML files the server makes are kept in this table under rtype 1; a refusal leaves none
    // behind.
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM rapporten WHERE rtype = 1")), QStringLiteral("0"));

    // A closed file cannot be processed but can be reopened only when processed.
    w->CBstatus->setCurrentIndex(2);
    QTest::keyClick(w, Qt::Key_F5);
    ASSERT_EQ(w->CDSh.RecordCount(), 1);
    EXPECT_FALSE(w->BTNverwerken->isEnabled());
    EXPECT_FALSE(w->BTNicon_verwerken->isEnabled());
    // Closed files can still be deleted, and the button for reopening stays usable too: that
    // refusal comes after the question.
    EXPECT_TRUE(w->BTNverwijderen->isEnabled());
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    QTest::mouseClick(w->BTNterugopenen, Qt::LeftButton);
    const QStringList reopened = messages();
    ASSERT_EQ(reopened.size(), 2) << "asked first, then the refusal";
    EXPECT_TRUE(reopened[1].startsWith(QLatin1String("FOUT : Terug openen betalingsbestand niet mogelijk")));
    EXPECT_EQ(one(QStringLiteral("SELECT status FROM beth WHERE betnr = 3")), QStringLiteral("2"));
    w->close();
}

TEST_F(PaymentFileWindows, TheServerChangesOrdersAndPaymentsOnlyInANewFile)
{
    auto proxy = dm->GetKSBServerMethodsClient(false);
    // Everything but the message id is fixed, so each refusal below is caused by the id.
    const auto insert = [&](const QString &msgid) {
        return proxy->B_BETh_Insert(1, 0, msgid, QStringLiteral("N"), QStringLiteral("Bestand"), QStringLiteral("PMT-9"),
                                    day(QDate::currentDate()), day(QDate::currentDate()));
    };
    EXPECT_FALSE(insert(QString(36, QLatin1Char('m')))->IsSuccess) << "longer than 35";
    EXPECT_FALSE(insert(QStringLiteral("demo/20250101090000"))->IsSuccess) << "the demo's new file has it";
    const int betnr = newFile(QStringLiteral("demo/RULES"));
    EXPECT_FALSE(proxy->B_BETh_Verwerken(betnr)->IsSuccess) << "no payments";
    auto p = std::make_unique<TBETd2>();
    p->BetNr = betnr;
    p->PayId = 1;
    p->Amt_InstAmt_Amt = 12.5;
    p->Cdtr_Nm = QStringLiteral("Iemand");
    p->EndtoEndId = QStringLiteral("E2E");
    // Kind 1 is the free text, as opposed to 0 for the structured communication.
    p->SoortMed = 1;
    p->CdtrAcct_Id_Iban = QStringLiteral("BE48063012345678");
    ASSERT_TRUE(proxy->B_BETd2_Insert(p.get())->IsSuccess);
    auto processed = proxy->B_BETh_Verwerken(betnr);
    ASSERT_TRUE(processed->IsSuccess) << processed->ExtMss.toStdString();
    // Processed: nothing of it changes until it is reopened; it may be processed again.
    const auto refusals = [&] {
        // The calls run in the order written and give one answer each, so a failing comparison
        // shows which of the four was let through.
        return QList<bool>{proxy->B_BETd1_Insert(betnr, 1, QStringLiteral("X"), QStringLiteral("Y"), day(QDate::currentDate()))->IsSuccess,
                           proxy->B_BETd1_Update(betnr, 1, QStringLiteral("X"), QStringLiteral("Y"), day(QDate::currentDate()))->IsSuccess,
                           proxy->B_BETd2_Insert(p.get())->IsSuccess,
                           proxy->B_BETd2_Delete(betnr, 1, 1)->IsSuccess};
    };
    EXPECT_EQ(refusals(), (QList<bool>{false, false, false, false}));
    EXPECT_TRUE(proxy->B_BETh_Verwerken(betnr)->IsSuccess);
    // Reopening returns the status from 1 to 0. That is what makes the deletions below possible.
    ASSERT_TRUE(proxy->B_BETh_TerugOpenen(betnr)->IsSuccess);
    EXPECT_FALSE(proxy->B_BETh_TerugOpenen(betnr)->IsSuccess) << "a new file is not reopened";
    EXPECT_EQ(one(QStringLiteral("SELECT status FROM beth WHERE betnr = ?"), {betnr}), QStringLiteral("0"));
    // Taken apart from the inside out: an order that still holds payments is not deleted, so the
    // payment goes first, then the order, then the file.
    EXPECT_TRUE(proxy->B_BETd2_Delete(betnr, 1, 1)->IsSuccess);
    EXPECT_TRUE(proxy->B_BETd1_Delete(betnr, 1)->IsSuccess);
    ASSERT_TRUE(proxy->B_BETh_Delete(betnr)->IsSuccess);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM beth WHERE betnr = ?"), {betnr}), QStringLiteral("0"));
    // A file that no longer exists is reported as a failure, not passed over.
    EXPECT_FALSE(proxy->B_BETh_Delete(betnr)->IsSuccess);
}

TEST_F(PaymentFileWindows, TheServerPaysAnItemOnceAndNotWhileItIsLocked)
{
    const QString code = invoice(921, QStringLiteral("000003/000"), 121, 21, QDate::currentDate(), 30);
    invoice(922, QStringLiteral("000003/000"), 60, 0, QDate::currentDate(), 30);
    sql(QStringLiteral("UPDATE doc_headers SET lockstatus = 1 WHERE dagb = 'AANK' AND volgnr = 922"));
    const int betnr = newFile(QStringLiteral("demo/ONCE"));
    auto proxy = dm->GetKSBServerMethodsClient(false);
    // Builds a payment of 60 for the item of the given invoice, without matching it. For invoice
    // 921 that is less than the 121 open, so a second refusal is about the item being in a file,
    // not about the amount being used up.
    const auto pay = [&](int volgnr) {
        auto p = std::make_unique<TBETd2>();
        p->BetNr = betnr;
        p->PayId = 1;
        p->Amt_InstAmt_Amt = 60;
        p->Cdtr_Nm = QStringLiteral("Kantoor Claes");
        p->EndtoEndId = QStringLiteral("E2E-%1").arg(volgnr);
        p->SoortMed = 1;
        p->CdtrAcct_Id_Iban = QStringLiteral("BE86310123456789");
        p->KLAfp = QStringLiteral("N");
        // Has to be formed just as in invoice(), or the payment would not point to the item booked
        // there.
        p->KLAfpCode = QStringLiteral("AANK/T%1").arg(volgnr, 7, 10, QLatin1Char('0'));
        p->DOC_Kl = QStringLiteral("L");
        p->DOC_Klnr = QStringLiteral("000003/000");
        p->DOC_Bjnr = 1;
        p->DOC_SoortDoc = QStringLiteral("A");
        p->DOC_Dagb = QStringLiteral("AANK");
        p->DOC_Volgnr = volgnr;
        // The line numbers complete the key of the document line that invoice() writes.
        p->DOC_lynnr = 1;
        p->DOC_lynnr2 = 0;
        return proxy->B_BETd2_Insert(p.get());
    };
    auto first = pay(921);
    ASSERT_TRUE(first->IsSuccess) << first->ExtMss.toStdString();
    auto again = pay(921);
    EXPECT_FALSE(again->IsSuccess) << "the item is in this file already";
    EXPECT_TRUE(again->ExtMss.contains(QLatin1String("betalingsbestand"))) << again->ExtMss.toStdString();
    EXPECT_FALSE(pay(922)->IsSuccess) << "a locked document is not paid";
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM betd2 WHERE betnr = ?"), {betnr}), QStringLiteral("1"));
    EXPECT_EQ(one(QStringLiteral("SELECT klafpcode FROM betd2 WHERE betnr = ?"), {betnr}), code);
}

TEST_F(PaymentFileWindows, TheLowerPaneHeightIsKeptPerUserInsideTheSettingsFolder)
{
    QTemporaryDir par;
    ASSERT_TRUE(par.isValid());
    const QString parFolder = QDir(par.path()).filePath(QStringLiteral("Par"));
    // The settings folder is a level below the temporary one, so a file that followed the dots in
    // the login would land in a place this test can inspect.
    ASSERT_TRUE(QDir().mkpath(parFolder));
    // Ends in a slash because file names are put directly behind it.
    ParFolder = parFolder + QLatin1Char('/');
    UserLoginName = QStringLiteral("../demo"); // a login is no path
    {
        // The window lives in its own block, so it has been closed and destroyed before the file
        // it wrote is read.
        TBET1010Form w(dm.get());
        ASSERT_TRUE(w.StelIn(1));
        w.show();
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    }
    // Hidden files are included, since a name that starts with a dot would otherwise be missed.
    const QStringList written = QDir(parFolder).entryList({QStringLiteral("*_bet1010.par")}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(written.size(), 1);
    EXPECT_FALSE(written[0].contains(QLatin1Char('/')));
    EXPECT_TRUE(QDir(par.path()).entryList({QStringLiteral("*_bet1010.par")}, QDir::Files | QDir::Hidden).isEmpty()) << "nothing outside the folder";
    QFile f(QDir(parFolder).filePath(written[0]));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The flag, not the number, is what counts: it is set when the line is a whole number, the
    // form that is accepted when read back.
    bool whole = false;
    f.readLine().trimmed().toInt(&whole);
    EXPECT_TRUE(whole);
    // An open file cannot be opened again, so it is closed before it is reopened for writing.
    f.close();
    // A fractional height, as a splitter may leave, gives the designed height.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("250.5\n");
    f.close();
    // The setting is read while the window is built, so a new window is needed to see the changed
    // file.
    TBET1010Form again(dm.get());
    EXPECT_EQ(again.PaneHeight, 396);
    again.show();
    EXPECT_EQ(again.PANELbottom->height(), 396);
    // Both are shared by the whole process and are put back for the tests that follow.
    ParFolder.clear();
    UserLoginName = QStringLiteral("demo");
}

TEST_F(PaymentFileWindows, AViewerCannotOpenTheWindowNorWrite)
{
    RegisterDocumentWindows(dm.get());
    loginAs(QStringLiteral("kijker"));
    const auto *opener = ksb::session::findOpener(QStringLiteral("TKSB0000Form"));
    ASSERT_NE(opener, nullptr);
    // Owner of the browser and, through it, of the window opened below; both go when it leaves
    // scope.
    QWidget owner;
    QWidget *browser = opener->create(&owner);
    ASSERT_TRUE(opener->entry(browser, QStringLiteral("Opstarten"), {QStringLiteral("F")}));
    auto *button = browser->findChild<QPushButton *>(QStringLiteral("BTNbetxml"));
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_EQ(browser->findChild<TBET1000Form *>(), nullptr);
    // Called past the windows, to show that the right is checked by the server as well and not
    // just by the button.
    auto r = dm->GetKSBServerMethodsClient(false)->B_BETh_Delete(1);
    EXPECT_FALSE(r->IsSuccess);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM beth WHERE betnr = 1")), QStringLiteral("1"));

    loginAs(QStringLiteral("demo"));
    // The same button of the same browser now works, so the right is determined at the click and
    // not when the browser was built.
    button->click();
    auto *w = browser->findChild<TBET1000Form *>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Beheer Betalingsopdrachten XML"));
    w->close();
    // The registration is global and would otherwise remain for later tests.
    ksb::session::unregisterOpener(QStringLiteral("TKSB0000Form"));
}

// Run by hand (--gtest_also_run_disabled_tests) to look at the windows.
TEST_F(PaymentFileWindows, DISABLED_Screenshot)
{
    GridFontColor = GridBandFontColor = GridFixedFontColor = 0xFF000000;
    GridFillColor = 0xFFF0F5FB;
    GridBandFillColor = 0xFFE8ECF2;
    GridSelectedFontColor = 0xFFFFFFFF;
    GridSelectedFillColor = 0xFF69B4FF;
    GridFixedFillColor = 0xFFD8E1EA;
    DefaultMunt = QStringLiteral("EUR");
    invoice(901, QStringLiteral("000003/000"), 121, 21, QDate::currentDate(), 30);
    invoice(912, QStringLiteral("000010/000"), 300, 0, QDate::currentDate().addDays(-50), 30);
    const int betnr = newFile(QStringLiteral("demo/SHOT"), 1, QDate::currentDate().addDays(2));
    {
        auto *w = new TBET1000Form(dm.get());
        w->show();
        // Lets the event loop run so that the window is laid out and painted before its picture is
        // taken.
        QTest::qWait(200);
        w->grab().save(QStringLiteral("/tmp/p27_bet1000.png"));
        w->close();
    }
    TBET1010Form w(dm.get());
    ASSERT_TRUE(w.StelIn(betnr));
    ASSERT_TRUE(selectItem(w, QStringLiteral("T0000901")));
    Presenter::instance().answer(QStringLiteral("BET1011Form"), [](QDialog &d) {
        // The picture has to be taken before F12, which closes the dialog.
        d.grab().save(QStringLiteral("/tmp/p27_bet1011.png"));
        QTest::keyClick(&d, Qt::Key_F12);
    });
    w.BTNvolledig->click();
    w.show();
    QTest::qWait(200);
    w.grab().save(QStringLiteral("/tmp/p27_bet1010.png"));
    TBET1000bForm b(dm.get());
    b.TV->setCurrentItem(b.SepaNode->child(0));
    b.show();
    QTest::qWait(100);
    b.grab().save(QStringLiteral("/tmp/p27_bet1000b.png"));
}

// ---- the credit-transfer file ----

class XPath {
public:
    // Parses the text and prepares it for queries. With malformed XML doc and ctx stay null, the
    // queries give empty results and the tests stop on their check of doc.
    explicit XPath(const QByteArray &xml, const QString &ns)
    {
        // The parser may not fetch anything from the network. The name given is just a label for
        // its messages.
        doc = xmlReadMemory(xml.constData(), int(xml.size()), "pain.xml", nullptr, XML_PARSE_NONET);
        if (doc) {
            ctx = xmlXPathNewContext(doc);
            // XPath 1.0 has no default namespace: a name without a prefix matches elements in no
            // namespace. The document's namespace is therefore bound to p, and the paths in the
            // tests write p before every element name.
            xmlXPathRegisterNs(ctx, BAD_CAST "p", BAD_CAST ns.toUtf8().constData());
        }
    }
    ~XPath()
    {
        // The context refers to the document, so it goes first.
        if (ctx)
            xmlXPathFreeContext(ctx);
        if (doc)
            xmlFreeDoc(doc);
    }
    QStringList texts(const char *path) const
    {
        QStringList out;
        if (!ctx)
            return out;
        xmlXPathObjectPtr r = xmlXPathEvalExpression(BAD_CAST path, ctx);
        if (r && r->nodesetval)
            for (int i = 0; i < r->nodesetval->nodeNr; ++i) {
                // libxml allocates the text anew for each node. It is copied into the QString and
                // then has to be released with xmlFree.
                xmlChar *c = xmlNodeGetContent(r->nodesetval->nodeTab[i]);
                out << QString::fromUtf8(reinterpret_cast<const char *>(c));
                xmlFree(c);
            }
        // Accepts null as well, so an expression that could not be evaluated needs no separate
        // branch.
        xmlXPathFreeObject(r);
        return out;
    }
    // First match in document order, or an empty string when nothing matches.
    QString text(const char *path) const { return texts(path).value(0); }
    xmlDocPtr doc = nullptr;
    xmlXPathContextPtr ctx = nullptr;
};

qint64 cents(const QString &amount)
{
    // Rounded because a product such as 0.29 times 100 comes out just under 29 and would be cut to
    // 28. Sums are then made in whole cents and can be compared exactly.
    return qRound64(amount.toDouble() * 100);
}

TEST_F(PaymentFileWindows, EachVersionsFileKeepsTheStandardsRules)
{
    // The version index stored with a file, and the namespace that its XML must carry.
    const struct {
        int version;
        const char *ns;
    } versions[] = {{0, "urn:iso:std:iso:20022:tech:xsd:pain.001.001.03"}, {1, "urn:iso:std:iso:20022:tech:xsd:pain.001.001.09"}};
    for (const auto &v : versions) {
        SCOPED_TRACE(v.ns);
        const QString msgid = QStringLiteral("demo/XML-%1").arg(v.version);
        const int betnr = newFile(msgid, v.version);
        auto proxy = dm->GetKSBServerMethodsClient(false);
        // Becomes order 2, with its own payment id and date, so the result must hold two payment
        // blocks.
        ASSERT_TRUE(proxy->B_BETd1_Insert(betnr, 1, QStringLiteral("Tweede"), QStringLiteral("PMT-2"),
                                          day(QDate::currentDate().addDays(3)))
                        ->IsSuccess);
        // Chosen for what has to be converted: accents and an ampersand, asterisks in a text, a
        // BIC of 8 characters, none and one of 11, and both kinds of communication.
        const struct {
            int payid;
            const char *name, *iban, *bic, *med;
            int soortmed;
            double amount;
        } payments[] = {
            {1, "Café Zoë & Co", "BE86310123456789", "BBRUBEBB", "+++123/4567/89002+++", 0, 121.5},
            {1, "Drukkerij Janssens", "BE48063012345678", "", "Factuur *2024* nr 5", 1, 80.25},
            {2, "Garage Willems", "BE97001234567890", "GEBABEBBXXX", "Onderhoud", 1, 0.1},
        };
        for (const auto &p : payments) {
            auto d2 = std::make_unique<TBETd2>();
            d2->BetNr = betnr;
            d2->PayId = p.payid;
            // Converted from UTF-8 before it is shortened, so ten characters are kept and no
            // accented letter is cut in half. The accents and the ampersand end up in this id too,
            // and must not reach the file.
            d2->EndtoEndId = QStringLiteral("E2E-") + QString::fromUtf8(p.name).left(10);
            d2->Amt_InstAmt_Amt = p.amount;
            d2->Cdtr_Nm = QString::fromUtf8(p.name);
            d2->Cdtr_AdrLine1 = QStringLiteral("Kerkstraat 1");
            // The semicolon is outside the permitted characters, which the check of all texts
            // below would notice.
            d2->Cdtr_AdrLine2 = QStringLiteral("9000;Gent");
            d2->Cdtr_Ctry = QStringLiteral("BE");
            d2->CdtrAcct_Id_Iban = QLatin1String(p.iban);
            d2->FinInstnId_Bic = QLatin1String(p.bic);
            d2->SoortMed = p.soortmed;
            (p.soortmed == 0 ? d2->RmtInf_Strd_CdtrRef : d2->RmtInf_Ustrd) = QString::fromUtf8(p.med);
            auto r = proxy->B_BETd2_Insert(d2.get());
            ASSERT_TRUE(r->IsSuccess) << r->ExtMss.toStdString() << r->IntMss.toStdString();
        }
        // Opened after the payments were added, so that its list includes the new file.
        auto *w = new TBET1000Form(dm.get());
        bool found = false;
        for (int row = 0; row < w->CDSh.RecordCount() && !found; ++row) {
            // Moves through the rows until the current one is the new file. Processing works on
            // the current row, so the loop must stop there.
            w->GRIDh->setCurrentIndex(w->GRIDh->model()->index(row, 1));
            found = w->Current("BETNR").toInt() == betnr;
        }
        ASSERT_TRUE(found);
        messages();
        Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
        QTest::mouseClick(w->BTNverwerken, Qt::LeftButton);
        const QStringList shown = messages();
        ASSERT_EQ(shown.size(), 2);
        EXPECT_TRUE(shown[1].startsWith(QLatin1String("XML-bestand en rapport succesvol aangemaakt"))) << shown[1].toStdString();
        w->close();
        EXPECT_EQ(one(QStringLiteral("SELECT status FROM beth WHERE betnr = ?"), {betnr}), QStringLiteral("1"));
        // Jobs remain from one pass to the next: one after version 0, two after version 1.
        EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM agsm WHERE params LIKE '%9000%'")).toInt(), v.version + 1)
            << "the detail report is queued";

        QSqlQuery q(db());
        // The newest file is the one just made, as that of the first pass is still there during
        // the second.
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT content FROM rapporten WHERE rtype = 1 ORDER BY volgnr DESC LIMIT 1")) && q.next());
        const QByteArray xml = q.value(0).toByteArray();
        XPath x(xml, QLatin1String(v.ns));
        ASSERT_NE(x.doc, nullptr) << xml.toStdString();
        // Read from the root itself, independently of the prefix bound for the queries.
        EXPECT_EQ(QString::fromUtf8(reinterpret_cast<const char *>(xmlDocGetRootElement(x.doc)->ns->href)), QLatin1String(v.ns));
        EXPECT_EQ(x.text("/p:Document/p:CstmrCdtTrfInitn/p:GrpHdr/p:MsgId"), msgid);
        const QStringList amounts = x.texts("//p:CdtTrfTxInf/p:Amt/p:InstdAmt");
        ASSERT_EQ(amounts.size(), 3);
        qint64 total = 0;
        for (const QString &a : amounts) {
            // Always a point and two decimals, so 121.5 has to be written as 121.50 and 0.1 as
            // 0.10.
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d{2}$")).match(a).hasMatch()) << a.toStdString();
            total += cents(a);
        }
        // 121.50, 80.25 and 0.10 make 201.85; the first two form the first block with 201.75 and
        // the last is alone in the second.
        EXPECT_EQ(total, 20185);
        EXPECT_EQ(x.text("//p:GrpHdr/p:NbOfTxs"), QStringLiteral("3"));
        EXPECT_EQ(cents(x.text("//p:GrpHdr/p:CtrlSum")), total);
        const QStringList blockCounts = x.texts("//p:PmtInf/p:NbOfTxs"), blockSums = x.texts("//p:PmtInf/p:CtrlSum");
        ASSERT_EQ(blockCounts, (QStringList{QStringLiteral("2"), QStringLiteral("1")}));
        EXPECT_EQ(cents(blockSums.value(0)), 20175);
        EXPECT_EQ(cents(blockSums.value(1)), 10);
        EXPECT_EQ(x.texts("//p:InstdAmt/@Ccy"), (QStringList{QStringLiteral("EUR"), QStringLiteral("EUR"), QStringLiteral("EUR")}));
        for (const QString &id : x.texts("//p:EndToEndId"))
            EXPECT_LE(id.size(), 35);
        for (const QString &iban : x.texts("//p:IBAN"))
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z]{2}[0-9]{2}[A-Za-z0-9]{1,30}$")).match(iban).hasMatch());
        // The element for the BIC has another name in the newer version. The payment without a BIC
        // adds no entry, and an empty one would fail the pattern.
        for (const QString &bic : x.texts(v.version == 0 ? "//p:BIC" : "//p:BICFI"))
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z]{6}[A-Z2-9][A-NP-Z0-9]([A-Z0-9]{3})?$")).match(bic).hasMatch());
        EXPECT_EQ(x.text("//p:CdtrRefInf/p:Tp/p:CdOrPrtry/p:Cd"), QStringLiteral("SCOR"));
        EXPECT_EQ(x.text("//p:CdtrRefInf/p:Tp/p:Issr"), QStringLiteral("BBA"));
        // Just the twelve digits, without the plus signs and slashes used for display.
        EXPECT_EQ(x.text("//p:CdtrRefInf/p:Ref"), QStringLiteral("123456789002"));
        for (const QString &u : x.texts("//p:Ustrd"))
            EXPECT_LE(u.size(), 140);
        EXPECT_TRUE(x.texts("//p:Ustrd").contains(QStringLiteral("Factuur 2024 nr 5"))) << x.texts("//p:Ustrd").join(u'|').toStdString();
        // The accents are reduced to plain letters, and the ampersand disappears together with one
        // of the spaces around it.
        EXPECT_TRUE(x.texts("//p:Cdtr/p:Nm").contains(QStringLiteral("Cafe Zoe Co")));
        // Every text keeps to the Latin subset.
        for (const QString &t : x.texts("//*[not(*)]"))
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z0-9/\\-?:().,'+ ]*$")).match(t).hasMatch()) << t.toStdString();
        if (v.version == 0) {
            // The schema is optional here: without it the checks above still count and the test
            // does not become a skipped one.
            const QString data = ksb::test::sharedDataDir();
            const QString xsd = data + QStringLiteral("/sepa/pain.001.001.03.xsd");
            if (!data.isEmpty() && QFileInfo::exists(xsd)) {
                EXPECT_EQ(ksb::test::schemaErrors(xml, xsd), QString()) << xml.toStdString();
            }
        }
    }
}

// The demo's own file of waiting payments is processed as it stands (the call of
// "Bestand Verwerken"): each payment goes to its creditor's account, the
// pain.001.001.03 file validates and its control sum is the sum of the payments.
TEST_F(PaymentFileWindows, TheDemosWaitingPaymentsMakeAValidFile)
{
    const QString ns = QStringLiteral("urn:iso:std:iso:20022:tech:xsd:pain.001.001.03");
    // The namespace used below belongs to version index 0, so the test first makes sure that the
    // demo file has it.
    ASSERT_EQ(one(QStringLiteral("SELECT xmlversie FROM beth WHERE betnr = 1")), QStringLiteral("0"));
    auto processed = dm->GetKSBServerMethodsClient(false)->B_BETh_Verwerken(1);
    ASSERT_TRUE(processed->IsSuccess) << processed->ExtMss.toStdString();

    QSqlQuery q(db());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT content FROM rapporten WHERE rtype = 1 ORDER BY volgnr DESC LIMIT 1")) && q.next());
    const QByteArray xml = q.value(0).toByteArray();
    XPath x(xml, ns);
    ASSERT_NE(x.doc, nullptr) << xml.toStdString();
    // Added up from the table in cents, apart from the XML, so the control sum is compared with an
    // independent figure: 1840.80.
    qint64 paid = 0;
    for (const QString &amount : column(QStringLiteral("SELECT amt_instdamt_amt FROM betd2 WHERE betnr = 1")))
        paid += cents(amount);
    EXPECT_EQ(paid, 184080);
    EXPECT_EQ(cents(x.text("//p:GrpHdr/p:CtrlSum")), paid);
    EXPECT_EQ(x.text("//p:GrpHdr/p:NbOfTxs"), QStringLiteral("3"));
    // In document order, so the comparison also fails when two creditors have changed places.
    EXPECT_EQ(x.texts("//p:CdtrAcct/p:Id/p:IBAN"),
              (QStringList{QStringLiteral("BE43068999999501"), QStringLiteral("BE86310123456789"),
                           QStringLiteral("BE75063045678951")}));
    const QString data = ksb::test::sharedDataDir();
    // Looked up last, so a test skipped for want of the schema has already run all its other
    // checks.
    const QString xsd = data + QStringLiteral("/sepa/pain.001.001.03.xsd");
    if (data.isEmpty() || !QFileInfo::exists(xsd))
        GTEST_SKIP() << "no schemas beside the checkout";
    EXPECT_EQ(ksb::test::schemaErrors(xml, xsd), QString()) << xml.toStdString();
}

} // namespace
