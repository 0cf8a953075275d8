// "Beheer Bedrijfsmiddelen" on the demo stand-in: the search with its pattern, date
// ranges and totals; items added and changed through the editor with the supplier
// picker; a sale recorded and cancelled; the report; and what a viewer may do.
#include "AssetsFixture.h"
#include "BMT1000.h"
#include "BMT1100.h"

#include "AFS500Objects.h"
#include "ClientVar.h"
#include "JobInterface.h"
#include "DOS500Objects.h"
#include "Pickers.h"
#include "Presenter.h"
#include "QV5Controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QSqlQuery>
#include <QTest>

using ksb::ui::Presenter;

namespace {

// A picker that knows one relation of each kind and picks it for any text.
class FakePicker : public ksb::session::RelationPicker {
public:
    // Part of the interface, but not used by the editors, which call just ZoekAdres2 and
    // GetCurrAdr. It leaves adr unfilled.
    int ZoekAdres(const QString &, const QString &, int, int) override { return 1; }
    // Answers like a search with a single match: the editor takes the relation when 1 comes back.
    // The text "?" gives 0 instead, which the editor treats as nothing chosen.
    int ZoekAdres2(const QString &kind, const QString &text, int, int) override
    {
        asked << kind + u':' + text;
        adr->KL = kind;
        adr->KLNR = kind == QLatin1String("L") ? QStringLiteral("000003/000") : QStringLiteral("000004/000");
        // The trailing blank is intended: the test expects the label "(Kantoor Plus)", which shows
        // that the editor trims the name.
        adr->Naam1 = kind == QLatin1String("L") ? QStringLiteral("Kantoor Plus ") : QStringLiteral("Garage Noord");
        return text == QLatin1String("?") ? 0 : 1;
    }
    int ShowModal() override { return 1; }
    TADR *GetCurrAdr() override { return adr.get(); }
    TADRKSB *GetCurrKSB() override { return nullptr; }
    TADRContact *GetCurrContact() override { return nullptr; }
    QString CurrentRowValue(const QString &) const override { return {}; }

    // Static because the editor creates a new picker for each lookup and destroys it afterwards;
    // the tests read the list when the picker is long gone. SetUp empties it, so no test sees
    // another's searches.
    static inline QStringList asked;
    // Owned by the picker, so the pointer from GetCurrAdr is valid only while the picker lives.
    std::unique_ptr<TADR> adr = ksb::datasnap::makeRecord<TADR>();
};

class BusinessAssets : public AssetsFixture {
protected:
    // Runs after the demo data is seeded, so that the record counts and totals in the tests depend
    // on nothing but their own items.
    void prepareServer() override
    {
        AssetsFixture::prepareServer();
        // The tests' own items only.
        QSqlQuery(db()).exec(QStringLiteral("DELETE FROM bmt"));
    }
    // The factory goes in after the base's SetUp and before a test opens a window, since the
    // editor asks for it at the moment of the lookup.
    void SetUp() override
    {
        AssetsFixture::SetUp();
        FakePicker::asked.clear();
        ksb::session::relationPickers().Create = [](QWidget *) { return std::make_unique<FakePicker>(); };
    }
    // The factory is shared by the whole process, so it is reset here; otherwise later tests would
    // get the fake picker too.
    void TearDown() override
    {
        ksb::session::relationPickers() = {};
        AssetsFixture::TearDown();
    }
    // Inserts directly into the database, past the editor. The number is the highest so far plus
    // 1, or 1 in an empty table. Both VAT amounts are 21% of mvh, so 1000.50 gives 210.105, and
    // the revision date lies five years after the purchase. A window that is already open needs a
    // new search to see the item.
    void item(const QString &oms, double mvh, const QDate &bought)
    {
        ASSERT_TRUE(QSqlQuery(db()).exec(QStringLiteral("INSERT INTO bmt (dossierid, volgnr, oms, datumaank, datumherz, a_mvh, "
                                                        "a_btw, a_btw59, a_volgnr) VALUES (1, (SELECT COALESCE(MAX(volgnr), 0) + 1 "
                                                        "FROM bmt WHERE dossierid = 1), '%1', %2, %3, %4, %5, %5, 77)")
                                             .arg(oms)
                                             .arg(ksb::rtl::dateToDateTime(bought))
                                             .arg(ksb::rtl::dateToDateTime(bought.addYears(5)))
                                             .arg(mvh)
                                             .arg(mvh * 0.21)));
    }
    // Puts both the table and the grid on the item, as the buttons work on the selected row. RecNo
    // counts from 1 and the model's rows from 0, hence the minus 1.
    void select(TBMT1000Form &w, const QString &oms)
    {
        ASSERT_TRUE(w.CDSh.Locate(QStringLiteral("OMS"), oms)) << oms.toStdString();
        w.GRIDh->setCurrentIndex(w.GRIDh->model()->index(w.CDSh.RecNo() - 1, 0));
    }
};

TEST_F(BusinessAssets, TheSearchTakesAPatternDateRangesAndShowsTotals)
{
    item(QStringLiteral("Heftruck"), 20000, QDate(2022, 3, 1));
    item(QStringLiteral("Heftruck klein"), 1000.50, QDate(2024, 6, 1));
    item(QStringLiteral("Pers"), 8000, QDate(2021, 1, 1));
    TBMT1000Form w(dm.get());
    EXPECT_EQ(w.CDSh.RecordCount(), 3);
    // 20000 + 1000.50 + 8000, with a blank between the thousands although FormatB is written with
    // a comma.
    EXPECT_EQ(w.EDtotmvh->text(), QStringLiteral("29 000.50"));
    // With its check box off, a date range reports -1 as its bound.
    EXPECT_DOUBLE_EQ(w.VanAank(), -1);
    EXPECT_DOUBLE_EQ(w.TotHerz(), -1);
    w.EDsel->setText(QStringLiteral("heftr*"));
    click(w.BTNzoek);
    // The user's "*" is turned into the SQL wildcard, and the field shows the converted pattern.
    EXPECT_EQ(w.EDsel->text(), QStringLiteral("heftr%"));
    EXPECT_EQ(w.CDSh.RecordCount(), 2);
    w.CBaank->setChecked(true);
    w.EDvanaank->setDate(QDate(2024, 1, 1));
    w.EDtotaank->setDate(QDate(2024, 12, 31));
    // F5 in the grid starts the same search as the button. The pattern still holds, so "Heftruck
    // klein" from June 2024 is the one item left.
    QTest::keyClick(w.GRIDh, Qt::Key_F5);
    EXPECT_EQ(w.CDSh.RecordCount(), 1);
    // 1000.50 * 0.21 = 210.105, shown with two decimals.
    EXPECT_EQ(w.EDtotbtw->text(), QStringLiteral("210.11"));
    w.EDsel->setText(QStringLiteral("niets"));
    click(w.BTNzoek);
    // A search without results must reset the totals rather than leave the previous ones standing.
    EXPECT_EQ(w.EDtotmvh->text(), QStringLiteral("0.00"));
}

TEST_F(BusinessAssets, ItemsAreEditedWithTheSupplierPickerThenSoldAndTheSaleCancelled)
{
    TBMT1000Form w(dm.get());
    EXPECT_TRUE(w.BTNtoevoegen->isEnabled());
    EXPECT_FALSE(w.BTNwijzigen->isEnabled());
    // The answer has to be registered before the click that opens the dialog, because the test
    // gets control back only after the dialog has closed.
    Presenter::instance().answer(QStringLiteral("BMT1100Form"), [](QDialog &d) {
        auto &f = static_cast<TBMT1100Form &>(d);
        EXPECT_FALSE(f.BTNok->isEnabled());
        // Focus first, then text: entering the field clears the relation, so the other order would
        // not follow what a user does.
        f.EDklnr->setFocus();
        f.EDklnr->setText(QStringLiteral("kantoor"));
        QTest::keyClick(f.EDklnr, Qt::Key_Return); // Enter looks the supplier up
        EXPECT_EQ(f.LBLklnaam->text(), QStringLiteral("(Kantoor Plus)"));
        f.EDoms->setText(QStringLiteral("Server"));
        f.EDmvh->setText(QStringLiteral("6000.004"));
        f.EDbtw->setText(QStringLiteral("1260"));
        // Setting texts from code moves no focus, so the check that normally follows leaving a
        // field is called by hand.
        f.Controle();
        EXPECT_TRUE(f.BTNok->isEnabled()) << f.MEMOcontrole->toPlainText().toStdString();
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    click(w.BTNtoevoegen);
    EXPECT_EQ(FakePicker::asked, QStringList{QStringLiteral("L:kantoor")});
    // The typed 6000.004 arrives as 6000.0 because done rounds to two decimals.
    EXPECT_EQ(column(QStringLiteral("SELECT oms || '/' || a_klnr || '/' || a_mvh FROM bmt WHERE dossierid = 1")),
              QStringList{QStringLiteral("Server/000003/000/6000.0")});
    // Gives the item a document number behind the editor's back. The search after it loads the row
    // again, so the editor is filled with 77 and must hand it back unchanged.
    ASSERT_TRUE(QSqlQuery(db()).exec(QStringLiteral("UPDATE bmt SET a_volgnr = 77 WHERE dossierid = 1")));
    click(w.BTNzoek);

    // A change re-validates the supplier and keeps the purchase document's number.
    select(w, QStringLiteral("Server"));
    EXPECT_EQ(w.BTNverkoop->text(), QStringLiteral("Boeken Verkoop"));
    Presenter::instance().answer(QStringLiteral("BMT1100Form"), [](QDialog &d) {
        auto &f = static_cast<TBMT1100Form &>(d);
        // Nobody typed a supplier this time: FillFields did the lookup, and the focus on the
        // description kept it valid.
        EXPECT_TRUE(f.KLokay);
        EXPECT_EQ(f.CurrBMT->a_volgnr, 77);
        f.EDoms->setText(QStringLiteral("Server rack"));
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    click(w.BTNwijzigen);
    EXPECT_EQ(column(QStringLiteral("SELECT oms || '/' || a_volgnr FROM bmt WHERE dossierid = 1")),
              QStringList{QStringLiteral("Server rack/77")});

    // The sale, then its cancellation (mode "A" with only the number).
    select(w, QStringLiteral("Server rack"));
    Presenter::instance().answer(QStringLiteral("BMT1200Form"), [](QDialog &d) {
        auto &f = static_cast<TBMT1200Form &>(d);
        EXPECT_TRUE(f.EDoms->text().isEmpty()); // a sale editor starts empty
        f.EDklnr->setFocus();
        f.EDklnr->setText(QStringLiteral("garage"));
        // For a customer, losing the focus starts the lookup, not Enter as in the item editor.
        f.EDoms->setFocus(); // leaving the customer looks it up
        f.EDoms->setText(QStringLiteral("Verkocht"));
        f.EDmvh->setText(QStringLiteral("1500"));
        f.Controle();
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    click(w.BTNverkoop);
    EXPECT_EQ(column(QStringLiteral("SELECT verkocht || '/' || v_klnr || '/' || v_mvh FROM bmt WHERE dossierid = 1")),
              QStringList{QStringLiteral("J/000004/000/1500.0")});
    // The sale reloaded the data, so the item is selected again; the button's text depends on the
    // selected row.
    select(w, QStringLiteral("Server rack"));
    EXPECT_EQ(w.BTNverkoop->text(), QStringLiteral("Verkoop Annuleren"));
    EXPECT_EQ(w.CDSh.FieldByName(QStringLiteral("CFverkocht")).AsString(), QStringLiteral("(Ja)"));
    // Confirms the question asked before cancelling, and must be registered before the click.
    answerMessage("BTNja");
    click(w.BTNverkoop);
    // "N/" shows that the customer number is an empty string: with NULL the whole concatenation
    // would be NULL.
    EXPECT_EQ(column(QStringLiteral("SELECT verkocht || '/' || v_klnr FROM bmt WHERE dossierid = 1")),
              QStringList{QStringLiteral("N/")});
}

// Checks the report through the job it leaves in the database: the parameters are read back as
// JSON from the newest agsm row.
TEST_F(BusinessAssets, TheReportTakesTheSelectionAndAViewerOnlySearchesAndPrints)
{
    TBMT1000Form w(dm.get());
    w.CBherz->setChecked(true);
    Presenter::instance().answer(QStringLiteral("BMT1001Form"), [](QDialog &d) {
        Presenter::setText(d, QStringLiteral("EDtoestand"), QStringLiteral("31/12"));
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    click(w.BTNrapport);
    const QString params = column(QStringLiteral("SELECT params FROM agsm ORDER BY agsmid DESC LIMIT 1")).value(0);
    const QJsonObject fields = QJsonDocument::fromJson(params.toUtf8()).object().value(QStringLiteral("fields")).toObject();
    EXPECT_EQ(fields.value(QStringLiteral("RNaam")).toString(), QStringLiteral("Bedrijfsmiddelentabel"));
    EXPECT_EQ(fields.value(QStringLiteral("RNr")).toInt(), 1000);
    EXPECT_EQ(fields.value(QStringLiteral("RToestand")).toString(), QStringLiteral("31/12"));
    // The purchase range is off and the revision range on, which shows here as -1 in Par1D and a
    // real value in Par3D.
    EXPECT_DOUBLE_EQ(fields.value(QStringLiteral("Par1D")).toDouble(), -1);
    EXPECT_GT(fields.value(QStringLiteral("Par3D")).toDouble(), 0);

    // The login comes before the window is built, so the new window takes on the viewer's rights;
    // the first window is not looked at again.
    loginAs(QStringLiteral("kijker"));
    TBMT1000Form viewer(dm.get());
    EXPECT_FALSE(viewer.TCmain->isTabEnabled(viewer.TCmain->indexOf(viewer.TIbasis)));
    EXPECT_FALSE(viewer.TCmain->isTabEnabled(viewer.TCmain->indexOf(viewer.TIadmin)));
    EXPECT_TRUE(viewer.BTNzoek->isEnabled());
    EXPECT_TRUE(viewer.BTNrapport->isEnabled());
    EXPECT_FALSE(viewer.PM_toevoegen->isEnabled());
}

} // namespace
