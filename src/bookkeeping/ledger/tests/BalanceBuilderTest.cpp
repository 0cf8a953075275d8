// The balances builder and the composite-period dialog driven as a user would against the
// stand-in: the period-count rules of a layout, dropping entries for a lower maximum, own
// and composite periods, the journals of the request, the stored job and a failed check
// that keeps the window and its choices.
#include "LedgerFixture.h"

#include "KSB2500.h"
#include "KSB9150b.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "DateTime.h"
#include "KSB500Objects.h"
#include "Presenter.h"
#include "QV5Controls.h"
#include "QVCalendar.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTreeWidget>

using ksb::ui::Presenter;

namespace {

// SetUp stores the periods, open() shows the builder and chooseLayout() walks through the first
// steps up to the periods. The cases then tick periods, submit and read the stored job back with
// lastJob().
class BalanceBuilderTest : public LedgerFixture {
protected:
    void SetUp() override
    {
        // The base comes first because it provides the data module and the database used below.
        LedgerFixture::SetUp();
        ClientVar::DefaultMunt = QStringLiteral("EUR");
        dm->LoadDOSMunten();
        dm->LeesKSBPar(false, false, false, true, false);
        // Taken from the fiscal year of the fixture, so the periods fall inside it whatever year
        // that is.
        year = ksb::rtl::toQDate(ClientVar::BJVanDatum).year();
        // The set has a gap between March and the third quarter. The composite period has to
        // bridge it, which simply joining neighbours would not show.
        const struct {
            int nr;
            const char *oms;
            QDate van, tot;
        } periods[] = {{1, "Januari", {year, 1, 1}, {year, 1, 31}},
                       {2, "Maart", {year, 3, 1}, {year, 3, 31}},
                       {3, "Derde kwartaal", {year, 7, 1}, {year, 9, 30}},
                       {4, "Vierde kwartaal", {year, 10, 1}, {year, 12, 31}},
                       {5, "Eerste jaarhelft", {year, 1, 1}, {year, 6, 30}}};
        QSqlQuery q(db());
        for (const auto &p : periods) {
            // OR REPLACE lets these periods take the place of ones with the same number.
            q.prepare(QStringLiteral("INSERT OR REPLACE INTO periodes (dossierid, nr, bj, oms, van, tot) VALUES (1, ?, 1, "
                                     "?, ?, ?)"));
            for (const QVariant &v : QVariantList{p.nr, QString::fromUtf8(p.oms), ksb::rtl::dateToDateTime(p.van),
                                                  ksb::rtl::dateToDateTime(p.tot)})
                q.addBindValue(v);
            ASSERT_TRUE(q.exec());
        }
    }
    void TearDown() override
    {
        // Submitting can destroy the form. The QPointer is then null and deleting null does
        // nothing, so this line serves both outcomes.
        delete window.data();
        Presenter::instance().reset();
        LedgerFixture::TearDown();
    }
    void open()
    {
        window = new TKSB2500Form(dm.get());
        window->show();
    }
    // Chooses the structure (first row) and the layout of that number, and shows step 3.
    void chooseLayout(const QString &oms)
    {
        ASSERT_GT(window->CDSbalsh.RecordCount(), 0);
        window->GRIDbalsh->setCurrentIndex(window->GRIDbalsh->model()->index(0, 0));
        window->BTNstap2->click();
        // Locate only moves the dataset. The grid's current row is set from RecNo, which counts
        // from 1 where the model counts from 0.
        ASSERT_TRUE(window->CDSbalh.Locate(QStringLiteral("oms"), oms));
        window->GRIDbalh->setCurrentIndex(window->GRIDbalh->model()->index(window->CDSbalh.RecNo() - 1, 0));
        // Step 3 only opens once a layout is chosen, so a disabled button here means that the
        // choice did not arrive.
        ASSERT_TRUE(window->BTNstap3->isEnabled());
        window->BTNstap3->click();
    }
    // The search goes through all levels of the tree, since periods stand below group nodes. It
    // gives nullptr for an unknown title, which tick() reports.
    QTreeWidgetItem *period(const QString &oms)
    {
        const auto found = window->TVperiodes->findItems(oms, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    void tick(const QString &oms, bool on = true)
    {
        QTreeWidgetItem *item = period(oms);
        ASSERT_TRUE(item) << oms.toStdString();
        // This only asks for the new state. The builder may put the tick back at once, as with a
        // period above the maximum, so cases check the state afterwards.
        item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }
    QStringList entries()
    {
        QStringList texts;
        for (int i = 0; i < window->LBSelectiePeriodes->count(); ++i)
            texts << window->LBSelectiePeriodes->item(i)->text();
        return texts;
    }
    // Reads the fields of the job with the highest agsmid. Without any job it gives an empty
    // object, so cases check isEmpty() before trusting a value.
    QJsonObject lastJob()
    {
        const QStringList params = column(QStringLiteral("SELECT params FROM agsm ORDER BY agsmid DESC LIMIT 1"));
        return params.isEmpty() ? QJsonObject()
                                : QJsonDocument::fromJson(params[0].toUtf8()).object().value(QStringLiteral("fields")).toObject();
    }
    QString day(int month, int d) { return QDate(year, month, d).toString(QStringLiteral("dd/MM/yyyy")); }

    int year = 0;
    // The form can go away by itself after a request, and a plain pointer would then dangle.
    QPointer<TKSB2500Form> window;
};

} // namespace

// Follows one request from the layout to the stored job, so that each choice made in the window is
// found again in the JSON.
TEST_F(BalanceBuilderTest, AComparisonLayoutNeedsExactlyItsPeriodsAndTheRequestCarriesThem)
{
    open();
    chooseLayout(QStringLiteral("Vergelijking drie periodes"));
    EXPECT_EQ(window->LBLPeriodes->text(), QStringLiteral("Stap 3: Selecteer 3 periodes"));
    tick(QStringLiteral("Januari"));
    tick(QStringLiteral("Maart"));
    // This layout takes exactly three, so two periods are as wrong as four.
    EXPECT_FALSE(window->BTNstap6->isEnabled()) << "two of three";
    EXPECT_TRUE(window->GBverschil->isEnabled()) << "exactly two periods compare";
    tick(QStringLiteral("Derde kwartaal"));
    EXPECT_TRUE(window->BTNstap6->isEnabled());
    // At the maximum the button for an own period is off as well, not just further ticks.
    EXPECT_FALSE(window->BTNAdd->isEnabled());
    tick(QStringLiteral("Vierde kwartaal"));
    EXPECT_EQ(period(QStringLiteral("Vierde kwartaal"))->checkState(0), Qt::Unchecked) << "a fourth tick is refused";
    EXPECT_EQ(entries().size(), 3);
    EXPECT_TRUE(entries().first().startsWith(QStringLiteral("Januari (")));

    // Details: three periods clear the comparison options the layout ticked.
    window->BTNstap4->click();
    EXPECT_FALSE(window->CHverschil->isChecked());
    EXPECT_FALSE(window->CHpercentage->isChecked());
    window->CHcumul->setChecked(true);
    window->RBstartAlle->setChecked(true);
    window->EDToestand->setText(QStringLiteral("Voorlopig"));

    // Journals: one unticked, the others are sent.
    window->BTNstap5->click();
    // With a single journal, unticking it would leave nothing to send and the check on the others
    // would be empty.
    ASSERT_GT(window->AantalDagboeken, 1);
    QTreeWidgetItem *journal = window->TVdagb->topLevelItem(0)->child(0);
    // The code is copied now because the tree and its items can be gone once the request has
    // closed the window.
    const QString dropped = static_cast<TKSBDagboekTVI *>(journal)->Dagb;
    journal->setCheckState(0, Qt::Unchecked);

    window->BTNstap6->click();
    // Either outcome is accepted: the form was destroyed or only hidden.
    EXPECT_TRUE(window.isNull() || window->isHidden()) << "a submitted request closes the window";
    const QJsonObject job = lastJob();
    ASSERT_FALSE(job.isEmpty());
    EXPECT_EQ(job.value(QStringLiteral("RNr")).toInt(), 2500);
    EXPECT_EQ(job.value(QStringLiteral("RToestand")).toString(), QStringLiteral("Voorlopig"));
    EXPECT_TRUE(job.value(QStringLiteral("Cumul")).toBool());
    // RBstartAlle, chosen in the details, arrives as 2.
    EXPECT_EQ(job.value(QStringLiteral("StartBeginBJ")).toInt(), 2);
    EXPECT_EQ(job.value(QStringLiteral("LayoutType")).toInt(), 1);
    EXPECT_DOUBLE_EQ(job.value(QStringLiteral("BalKoers")).toDouble(), 1.0);
    // Each stored object keeps its values under "fields" and a list keeps its elements under
    // "FItems", which explains the alternating steps down.
    const QJsonArray periods =
        job.value(QStringLiteral("Periodes")).toObject().value(QStringLiteral("fields")).toObject().value(QStringLiteral("FItems")).toArray();
    ASSERT_EQ(periods.size(), 3);
    // The periods are sent in the order of the selection, so Maart, ticked second, is at index 1.
    EXPECT_EQ(periods[1].toObject().value(QStringLiteral("fields")).toObject().value(QStringLiteral("Titel")).toString(),
              QStringLiteral("Maart"));
    const QJsonArray journals = job.value(QStringLiteral("DagboekenSelectie"))
                                    .toObject()
                                    .value(QStringLiteral("fields"))
                                    .toObject()
                                    .value(QStringLiteral("FItems"))
                                    .toArray();
    QStringList sent;
    for (const QJsonValue &j : journals)
        sent << j.toObject().value(QStringLiteral("fields")).toObject().value(QStringLiteral("Afk")).toString();
    EXPECT_FALSE(sent.isEmpty());
    // The list names the journals that take part, so the unticked one must be missing while others
    // remain.
    EXPECT_FALSE(sent.contains(dropped));
}

// Going from a layout with at most four periods to one with exactly three leaves one too many, and
// the last entry has to give way.
TEST_F(BalanceBuilderTest, ALowerMaximumDropsTheLastEntriesAndAllJournalsSendNone)
{
    open();
    chooseLayout(QStringLiteral("Proef- en saldibalans"));
    EXPECT_EQ(window->LBLPeriodes->text(), QStringLiteral("Stap 3: Selecteer 1 tot 4 periodes"));
    for (const char *p : {"Januari", "Maart", "Derde kwartaal", "Vierde kwartaal"})
        tick(QString::fromUtf8(p));
    ASSERT_EQ(entries().size(), 4);
    window->BTNstap2->click();
    ASSERT_TRUE(window->CDSbalh.Locate(QStringLiteral("oms"), QStringLiteral("Vergelijking drie periodes")));
    // Choosing the row is enough. The entry is dropped before step 3 is opened again.
    window->GRIDbalh->setCurrentIndex(window->GRIDbalh->model()->index(window->CDSbalh.RecNo() - 1, 0));
    EXPECT_EQ(entries().size(), 3);
    // The tree has to follow the list, or a dropped period would still look chosen.
    EXPECT_EQ(period(QStringLiteral("Vierde kwartaal"))->checkState(0), Qt::Unchecked) << "dropped from the end";
    EXPECT_EQ(period(QStringLiteral("Januari"))->checkState(0), Qt::Checked);

    window->BTNstap3->click();
    window->BTNstap6->click();
    // Three entries remain and meet the new layout exactly, so the request goes through without
    // further ticking.
    const QJsonObject job = lastJob();
    ASSERT_FALSE(job.isEmpty());
    EXPECT_TRUE(job.value(QStringLiteral("DagboekenSelectie")).toObject().value(QStringLiteral("fields")).toObject()
                    .value(QStringLiteral("FItems")).toArray().isEmpty())
        << "every journal ticked: no list";
}

TEST_F(BalanceBuilderTest, OwnAndCompositePeriodsAreAddedWithTheirTitles)
{
    open();
    chooseLayout(QStringLiteral("Proef- en saldibalans"));
    // The answer has to wait before the click, as the dialog is handled inside it.
    Presenter::instance().answer(QStringLiteral("EditParamsForm"), [this](QDialog &d) {
        d.findChild<TQVCalendar *>(QStringLiteral("DTvan"))->SetDate(ksb::rtl::dateToDateTime(QDate(year, 3, 1)));
        d.findChild<TQVCalendar *>(QStringLiteral("DTtot"))->SetDate(ksb::rtl::dateToDateTime(QDate(year, 3, 31)));
        Presenter::click(d, QStringLiteral("BTNOk"));
    });
    window->BTNAdd->click();
    ASSERT_EQ(entries().size(), 1);
    // An own period has no name, so its title is made from its two dates.
    EXPECT_EQ(entries()[0], QStringLiteral("Van %1 tot %2").arg(day(3, 1), day(3, 31)));

    // "*": the third quarter first, then March: the result still runs from March on.
    Presenter::instance().answer(QStringLiteral("KSB9150bForm"), [](QDialog &d) {
        auto *tree = d.findChild<QTreeWidget *>(QStringLiteral("TVperiodes"));
        auto *choose = d.findChild<QAction *>(QStringLiteral("MIselecteer"));
        for (const char *oms : {"Derde kwartaal", "Maart"}) {
            // The action works on the current item of the tree, so each period is made current
            // before the trigger.
            tree->setCurrentItem(tree->findItems(QString::fromUtf8(oms), Qt::MatchExactly | Qt::MatchRecursive).first());
            choose->trigger();
        }
        Presenter::click(d, QStringLiteral("BTNOK"));
    });
    window->BTNMulti->click();
    ASSERT_EQ(entries().size(), 2);
    // The title gives 1 March to 30 September. The months April to June lie in between and are
    // covered too, though neither chosen period holds them.
    EXPECT_EQ(entries()[1], QStringLiteral("Van %1 tot %2").arg(day(3, 1), day(9, 30)));
}

TEST_F(BalanceBuilderTest, AFailedCheckKeepsTheWindowAndItsChoices)
{
    open();
    chooseLayout(QStringLiteral("Proef- en saldibalans"));
    tick(QStringLiteral("Maart"));
    window->BTNstap4->click();
    // SLmunt runs parallel to the box, so the position of the code is the index to choose.
    window->CBmunt->setCurrentIndex(window->SLmunt.indexOf(QStringLiteral("USD")));
    EXPECT_FALSE(window->EDkoers->isHidden()) << "another currency shows its rate";
    EXPECT_EQ(window->EDkoers->text().toDouble(), 1.08);
    // A rate of 0 can be typed but not used, so the check on submitting has to stop it.
    window->EDkoers->setText(QStringLiteral("0"));
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNok")));
    window->BTNstap6->click();
    // The window would be closed or gone after a success, so this comes before anything else is
    // read from it.
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());
    const auto shown = Presenter::instance().history();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.last().text.startsWith(QStringLiteral("Geen geldige koers : "))) << shown.last().text.toStdString();
    EXPECT_EQ(entries().size(), 1);
    // The refusal comes before the job is stored, not after.
    EXPECT_TRUE(column(QStringLiteral("SELECT params FROM agsm")).isEmpty());

    // A valid rate goes through with the currency's own rate and decimals.
    window->EDkoers->setText(QStringLiteral("1.1"));
    window->BTNstap6->click();
    const QJsonObject job = lastJob();
    EXPECT_EQ(job.value(QStringLiteral("BalMunt")).toString(), QStringLiteral("USD"));
    // The typed 1.1 is sent and not the 1.08 that was filled in with the currency.
    EXPECT_DOUBLE_EQ(job.value(QStringLiteral("BalKoers")).toDouble(), 1.1);
    EXPECT_EQ(job.value(QStringLiteral("BalFormat")).toString(), QStringLiteral("#,##0.00"));
}

// The same two periods are chosen in both orders and must give the same result, 1 March to 30
// September.
TEST_F(BalanceBuilderTest, TheCompositePeriodRunsFromTheEarlierStartToTheLaterEnd)
{
    struct Case {
        const char *name;
        const char *first, *second;
    } cases[] = {{"March then the third quarter", "Maart", "Derde kwartaal"},
                 {"the third quarter then March", "Derde kwartaal", "Maart"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new dialog for each case, because the count of chosen periods would otherwise go on
        // from the previous one.
        TKSB9150bForm dialog(dm.get());
        dialog.show();
        ASSERT_GT(dialog.TVperiodes->topLevelItemCount(), 1);
        auto *choose = dialog.findChild<QAction *>(QStringLiteral("MIselecteer"));
        dialog.TVperiodes->setCurrentItem(dialog.TVperiodes->topLevelItem(0)); // the root "Diverse Periodes"
        choose->trigger();
        // ActivePeriode is the period to be filled next and starts at 1. The root is no period, so
        // it must not use up a turn.
        EXPECT_EQ(dialog.ActivePeriode, 1) << "the root chooses nothing";
        for (const char *oms : {c.first, c.second}) {
            dialog.TVperiodes->setCurrentItem(
                dialog.TVperiodes->findItems(QString::fromUtf8(oms), Qt::MatchExactly | Qt::MatchRecursive).first());
            choose->trigger();
        }
        // Two choices move it from 1 to 3, so both places are filled and they can be exchanged.
        EXPECT_EQ(dialog.ActivePeriode, 3);
        EXPECT_TRUE(dialog.BTNWissel->isEnabled());
        // The pointer comes from the dialog and is only used while the dialog exists.
        const TPeriode *p = dialog.Periode();
        EXPECT_EQ(ksb::rtl::toQDate(p->BeginDat), QDate(year, 3, 1));
        EXPECT_EQ(ksb::rtl::toQDate(p->EindDat), QDate(year, 9, 30));
        // A composite is not one of the stored periods, so it carries -1 for both fiscal year and
        // number.
        EXPECT_EQ(p->BJ, -1);
        EXPECT_EQ(p->Nr, -1);
    }
}

TEST_F(BalanceBuilderTest, EnterMovesToTheNextFieldInTheBuilderAndTheCompositeDialog)
{
    open();
    EXPECT_TRUE(enterMovesOn(window->CBtype));
    // The dialog is tried separately because it has an OK button of its own, which Enter could
    // press instead of moving on.
    TKSB9150bForm dialog(dm.get());
    dialog.show();
    EXPECT_TRUE(enterMovesOn(dialog.EDzoek)) << "and Enter does not close the dialog";
}
