// The customer and supplier print dialogs as the relations window uses them: shown through
// the session's slot and filled through the presenter as a user would; the job they give,
// completed with a report name and submitted, reaches the stand-in with the dialog's
// fields, and its PDF lands in the report archive. The stand-in refuses jobs whose fields
// cannot make a report.
#include "AccountsFixture.h"

#include "AccountWindows.h"
#include "KSB2200.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DateTime.h"
#include "EditParams.h"
#include "KSB500Objects.h"
#include "Pickers.h"
#include "Presenter.h"
#include "QVCalendar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>

using ksb::rtl::dateToDateTime;
using ksb::session::RelationReport;
using ksb::ui::Presenter;

namespace {

class RelationReportDialogsTest : public AccountsFixture {
protected:
    // The base state goes first and the work date is set after it, so that 20 May of the current
    // year is what the dialogs preset. Expectations such as BerDatum rely on this day differing
    // from today's date in most runs.
    void setClientState() override
    {
        AccountsFixture::setClientState();
        ClientVar::WerkDatum = dateToDateTime(QDate(year, 5, 20));
    }
    void SetUp() override
    {
        AccountsFixture::SetUp();
        // Needs the data module, so it comes after the base SetUp; run() reaches the dialogs
        // through the slot filled here.
        InstallRelationReportDialogs(dm.get());
    }
    // Runs the dialog of `report` with the script; the job, or null when cancelled.
    std::unique_ptr<TRPars> run(RelationReport report, const char *dialog, Presenter::Script script)
    {
        // The script has to be registered before Run, because the dialog is shown and answered
        // inside that call. The dialog name must be the object name of the form that the report
        // opens.
        Presenter::instance().answer(QLatin1String(dialog), std::move(script));
        return ksb::session::relationReportDialogs().Run(report, nullptr);
    }
    // Submits the job as the relations window does and completes it; the fields the
    // stand-in stored, or empty when it refused the job.
    QJsonObject submit(TRPars &job)
    {
        job.RNaam = QStringLiteral("Rapport Klanten");
        // The relations window's selection: its customers, the current one with bookings.
        if (auto *kl = dynamic_cast<TAfdrukKLPars *>(&job); kl && kl->KL.isEmpty()) {
            // Reached only when the dialog left KL empty. A job whose dialog chose the kind
            // itself, such as the top list with "L", keeps its own selection.
            kl->Sa = QStringLiteral("K");
            kl->KL = QStringLiteral("K");
            // Takes the customer with the most document lines in dossier 1, so a report on a
            // single relation has something to print. Without any lines value(0) yields an empty
            // string instead of failing.
            kl->Klnr = column(QStringLiteral("SELECT klnr FROM doc_lines WHERE dossierid = 1 AND kl = 'K' GROUP BY klnr "
                                             "ORDER BY COUNT(*) DESC LIMIT 1"))
                           .value(0);
            kl->Sel = QStringLiteral("%");
            kl->SoortAdres = -1;
        }
        // A negative result means that the job was refused. The empty object returned then is what
        // callers test for, and no pending job is run.
        if (dm->BGJobs->AddBGMethod2(&job, {}) < 0)
            return {};
        // The row with the highest agsmid is the job just added. Its parameters are read before
        // the job runs, so they are the fields as submitted.
        const QStringList params = column(QStringLiteral("SELECT params FROM agsm ORDER BY agsmid DESC LIMIT 1"));
        ksb::standin::runPendingJobs(db());
        // Unreadable JSON or a missing "fields" entry also ends as an empty object, which callers
        // see as a refusal.
        return QJsonDocument::fromJson(params.value(0).toUtf8()).object().value(QStringLiteral("fields")).toObject();
    }
    // Sets the index as code, yet the dialog still receives currentIndexChanged and can react as
    // it would to a user. Choosing the index that is already current emits nothing.
    static void choose(QDialog &d, const char *combo, int index)
    {
        d.findChild<QComboBox *>(QLatin1String(combo))->setCurrentIndex(index);
    }
    static void tick(QDialog &d, const char *check, bool on)
    {
        d.findChild<QCheckBox *>(QLatin1String(check))->setChecked(on);
    }
    static void date(QDialog &d, const char *name, const QDate &value)
    {
        d.findChild<TQVCalendar *>(QLatin1String(name))->SetDate(dateToDateTime(value));
    }

    // Fixed once at construction, before SetUp runs, so the work date and the expected dates of a
    // test share one year.
    const int year = QDate::currentDate().year();
};

double day(int y, int m, int d)
{
    return dateToDateTime(QDate(y, m, d));
}

} // namespace

// Table test: each case fills a dialog, starts it, submits the job and compares the stored fields,
// then checks the outcome in the archive. A case lists just the fields it cares about; others are
// not compared.
TEST_F(RelationReportDialogsTest, EachDialogFillsItsJobAndTheReportIsArchived)
{
    const double today = dateToDateTime(QDate::currentDate());
    // Copied from the client state after SetUp, so the expected presets follow the fixture instead
    // of repeating its dates.
    const double werk = ClientVar::WerkDatum, bjVan = ClientVar::BJVanDatum, bjTot = ClientVar::BJTotDatum;
    const struct {
        const char *name;
        RelationReport report;
        const char *dialog;
        std::function<void(QDialog &)> fill;
        QJsonObject expected;
    } cases[] = {
        {"history, as preset", RelationReport::History, "KSB2200Form", [](QDialog &) {},
         {{"RNr", 1101}, {"RSoort", 1}, {"RType", 0}, {"SoortSel", 0}, {"CentK", -1}, {"CentL", -1},
          {"CentKOms", "(Allemaal)"}, {"VanDatum", -1}, {"TotDatum", today}, {"AfpStatus", 0}, {"SoortDocA", true},
          {"HTSorted", 0}, {"DrukSaldoVorigePeriodes", true}, {"DocStatus", 0}}},
        {"history, changed", RelationReport::History, "KSB2200Form",
         [this](QDialog &d) {
             Presenter::setText(d, QStringLiteral("EDtoestand"), QStringLiteral("Voorlopig"));
             tick(d, "CHBvandatum", true);
             date(d, "EDvan", QDate(year, 2, 1));
             // Switching off a date box stores -1 for that end of the range, where the preset case
             // above expects today's date.
             tick(d, "CHBtotdatum", false);
             tick(d, "CHBdruksaldovorigeperiodes", false);
             // Clears a single document kind; the expectation that SoortDocV stays true shows that
             // the other boxes are independent of it.
             tick(d, "CHBf", false);
             tick(d, "CHBnewpage", true);
             choose(d, "CBsoortSel", 1);
             choose(d, "CBcentK", 1);
             choose(d, "CBafp", 2);
             choose(d, "CBhtsorted", 4);
             choose(d, "CBlayout", 1);
             choose(d, "CBstatus", 1);
             choose(d, "CBrtype", 1);
         },
         {{"RToestand", "Voorlopig"}, {"VanDatum", day(year, 2, 1)}, {"TotDatum", -1}, {"DrukSaldoVorigePeriodes", false},
          {"SoortDocF", false}, {"SoortDocV", true}, {"NewPagePerAddress", true}, {"SoortSel", 1}, {"CentK", 1},
          {"CentL", -1}, {"AfpStatus", 2}, {"HTSorted", 4}, {"Layout", 1}, {"DocStatus", 1}, {"RType", 1}}},
        {"ageing", RelationReport::Ageing, "KSB2201Form",
         [](QDialog &d) {
             choose(d, "CBberwijze", 2);
             choose(d, "CBlayout", 1);
             choose(d, "CBmindagen", 1);
             Presenter::setText(d, QStringLiteral("EDmindagen"), QStringLiteral("15"));
         },
         {{"RNr", 1103}, {"BerDatum", werk}, {"BerWijze", 2}, {"Layout", 1}, {"MinDagen", 15}, {"CentL", -1}}},
        {"open items, minimum days chosen", RelationReport::OpenItems, "KSB2202Form",
         [](QDialog &d) {
             // Moves the reckoning date to today: this case expects today in BerDatum, while the
             // next one, without the click, keeps the work date.
             Presenter::click(d, QStringLiteral("Button1"));
             choose(d, "CBmindagen", 1);
             Presenter::setText(d, QStringLiteral("EDmindagen"), QStringLiteral("45"));
             tick(d, "CHBlimieten", false);
             choose(d, "CBhtsorted", 3);
         },
         {{"RNr", 1102}, {"BerDatum", today}, {"MinDagen", 45}, {"Limieten", false}, {"HTSorted", 3}, {"BerWijze", 0}}},
        {"open items, minimum days switched off again", RelationReport::OpenItems, "KSB2202Form",
         [](QDialog &d) {
             choose(d, "CBmindagen", 1);
             Presenter::setText(d, QStringLiteral("EDmindagen"), QStringLiteral("45"));
             // Going back to index 0 must win over the 45 typed before: MinDagen is expected as
             // -1, not 45.
             choose(d, "CBmindagen", 0);
         },
         {{"MinDagen", -1}, {"Limieten", true}, {"BerDatum", werk}}},
        {"open items extended", RelationReport::OpenItemsExtended, "KSB2203Form",
         [this](QDialog &d) {
             choose(d, "CBberwijze", 1);
             tick(d, "CHBvandatum", true);
             date(d, "EDvandatum", QDate(year, 3, 1));
         },
         {{"RNr", 1107}, {"BerWijze", 1}, {"VanDocDatum", day(year, 3, 1)}, {"TotDocDatum", werk}, {"MinDagen", -1}}},
        {"balance", RelationReport::Balance, "KSB2204Form",
         [this](QDialog &d) { date(d, "EDberdatum", QDate(year, 6, 30)); },
         {{"RNr", 1100}, {"BerDatum", day(year, 6, 30)}, {"SoortSel", 0}, {"CentKOms", "(Allemaal)"}}},
        {"turnover/VAT list, both ends open", RelationReport::TurnoverVat, "KSB2205Form",
         [](QDialog &d) {
             tick(d, "CHBvan", false);
             tick(d, "CHBtot", false);
             choose(d, "CBbtwpl", 2);
             choose(d, "CBminmax", 1);
             // Entered as text with two decimals, stored in Par1D as the number 2500.5.
             Presenter::setText(d, QStringLiteral("EDbedrag"), QStringLiteral("2500.50"));
             choose(d, "CBdetail", 1);
         },
         {{"RNr", 1105}, {"RModule", "KSB"}, {"SoortSel", 1}, {"VanDatum", -1}, {"TotDatum", -1}, {"Par3S", "N"},
          {"Par2S", "MIN"}, {"Par1D", 2500.5}, {"Par2D", 1}, {"Par5D", 2}}},
        {"turnover/VAT list, as preset", RelationReport::TurnoverVat, "KSB2205Form", [](QDialog &) {},
         {{"VanDatum", bjVan}, {"TotDatum", bjTot}, {"Par3S", "X"}, {"Par2S", "X"}}},
        {"open invoices of suppliers", RelationReport::OpenInvoices, "KSB2206Form",
         [](QDialog &d) {
             choose(d, "CBkl", 1);
             choose(d, "CBhtsorted", 3);
             Presenter::click(d, QStringLiteral("Button2"));
         },
         {{"RNr", 1108}, {"KL", "L"}, {"HTSorted", 3}, {"BerDatum", werk}, {"VanDocDatum", -1}, {"TotDocDatum", werk},
          {"MinDagen", -1}}},
        {"top list of 12.5", RelationReport::Top, "KSB2208Form",
         [](QDialog &d) {
             choose(d, "CBkl", 1);
             // A half goes to the even neighbour, so 12.5 gives a top of 12; the next case has
             // 13.5 and gives 14.
             Presenter::setText(d, QStringLiteral("EDtop"), QStringLiteral("12.5"));
             choose(d, "CBdocstatus", 1);
         },
         {{"RNr", 1106}, {"KL", "L"}, {"Top", 12}, {"VanDatum", bjVan}, {"TotDatum", bjTot}, {"DocStatus", 1},
          {"Par5D", 2}}},
        {"top list of 13.5 without start", RelationReport::Top, "KSB2208Form",
         [](QDialog &d) {
             Presenter::setText(d, QStringLiteral("EDtop"), QStringLiteral("13.5"));
             tick(d, "CHBvan", false);
         },
         {{"KL", "K"}, {"Top", 14}, {"VanDatum", -1}}},
    };
    // On the work date in May, the ageing past 15 days, the extended open items booked
    // since March, the turnover of relations without VAT above 2 500.50 and the suppliers'
    // open invoices may find nothing in the demo; every other report has rows.
    const QSet<QString> mayFindNothing{QStringLiteral("ageing"), QStringLiteral("open items extended"),
                                       QStringLiteral("turnover/VAT list, both ends open"),
                                       QStringLiteral("open invoices of suppliers")};
    int archived = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The script captures its own copy of the function, so it doesn't depend on the loop's
        // reference.
        const auto fill = c.fill;
        auto job = run(c.report, c.dialog, [fill](QDialog &d) {
            fill(d);
            Presenter::click(d, QStringLiteral("BTNstart"));
        });
        ASSERT_TRUE(job);
        // Checked before submit(), which sets the name and the selection but no date, so the date
        // has to be there when the dialog closes.
        EXPECT_FALSE(job->RDatum.isEmpty());
        const QJsonObject stored = submit(*job);
        ASSERT_FALSE(stored.isEmpty()) << messages().join(u'\n').toStdString();
        // A key absent from the stored fields gives an undefined value, which equals none of the
        // expected ones, so a field that was not serialised fails here too.
        for (auto it = c.expected.begin(); it != c.expected.end(); ++it)
            EXPECT_EQ(stored.value(it.key()), it.value()) << it.key().toStdString();
        // The report is archived as a PDF, or as XML when asked; one with nothing to print for
        // its selection fails with its reason and archives nothing.
        const QStringList outcome = column(QStringLiteral("SELECT status || ' ' || errorlog FROM agsm ORDER BY agsmid DESC "
                                                      "LIMIT 1"));
        const bool xml = stored.value(QStringLiteral("RType")).toInt() == 1;
        // Looks the file up by job number and extension: job 7 as PDF searches for %_7.pdf. The
        // first five characters are enough to tell the formats apart, and the comparison further
        // down demands exactly one matching row.
        const QStringList pdf = column(QStringLiteral("SELECT substr(content, 1, 5) FROM rapporten WHERE fname LIKE ?"),
                                       {QStringLiteral("%_") + column(QStringLiteral("SELECT MAX(agsmid) FROM agsm")).value(0)
                                        + (xml ? QStringLiteral(".xml") : QStringLiteral(".pdf"))});
        // Status and error text are joined by a space, so the prefix "99 " matches status 99 alone
        // and not a longer number that starts with it.
        if (outcome.value(0).startsWith(QLatin1String("99 "))) {
            EXPECT_TRUE(pdf.isEmpty());
            // The prefix takes three characters, so a size above 4 asks for a reason of at least
            // two.
            EXPECT_GT(outcome.value(0).size(), 4) << "a failure names its reason";
            EXPECT_TRUE(mayFindNothing.contains(QLatin1String(c.name))) << outcome.value(0).toStdString();
        } else {
            EXPECT_EQ(pdf, QStringList{xml ? QStringLiteral("<?xml") : QStringLiteral("%PDF-")}) << outcome.value(0).toStdString();
            ++archived;
        }
    }
    // Twelve cases less the four that may find nothing: at least eight reports must have been
    // archived.
    EXPECT_GE(archived, int(std::size(cases)) - int(mayFindNothing.size()));
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(RelationReportDialogsTest, CancellingGivesNoJob)
{
    // Both ways out are tried on each dialog, the cancel button and Escape pressed in a text
    // field, and each must give a null job.
    for (const auto &[report, dialog] : {std::pair{RelationReport::History, "KSB2200Form"},
                                         std::pair{RelationReport::TurnoverPeriods, "KSB2207Form"}}) {
        EXPECT_FALSE(run(report, dialog, Presenter::pressButton(QStringLiteral("BTNcancel"))));
        EXPECT_FALSE(run(report, dialog, [](QDialog &d) {
            Presenter::key(d, Qt::Key_Escape, QString(), QStringLiteral("EDtoestand"));
        }));
    }
}

TEST_F(RelationReportDialogsTest, CentralisationRowsAreOffered)
{
    QString oms;
    auto job = run(RelationReport::Balance, "KSB2204Form", [&oms](QDialog &d) {
        auto *k = d.findChild<QComboBox *>(QStringLiteral("CBcentK"));
        auto *l = d.findChild<QComboBox *>(QStringLiteral("CBcentL"));
        // A failing ASSERT in here leaves the script, not the test, which is why the job is
        // checked again after run().
        ASSERT_GE(k->count(), 2);
        EXPECT_EQ(k->itemText(0), QStringLiteral("(Allemaal)"));
        ASSERT_GE(l->count(), 2);
        // Index 0 is the "(Allemaal)" row, so 1 is the first real centralisation. The job must
        // carry both its number and its text, while the untouched customer combo gives -1.
        l->setCurrentIndex(1);
        oms = l->currentText();
        Presenter::click(d, QStringLiteral("BTNstart"));
    });
    // The cast gives null for a missing job as well as for one of another type, so one check
    // covers both.
    auto *kl = dynamic_cast<TAfdrukKLPars *>(job.get());
    ASSERT_TRUE(kl);
    EXPECT_EQ(kl->CentL, 21);
    EXPECT_EQ(kl->CentLOms, oms);
    EXPECT_EQ(kl->CentK, -1);
}

TEST_F(RelationReportDialogsTest, SeveralPeriodsAtMostTwelveForPdf)
{
    // Set near the end of the script. It proves that the expectations inside really ran, since a
    // script that was never called would otherwise pass unnoticed.
    bool checked = false;
    auto job = run(RelationReport::TurnoverPeriods, "KSB2207Form", [&checked](QDialog &d) {
        auto *start = d.findChild<QPushButton *>(QStringLiteral("BTNstart"));
        auto *message = d.findChild<QLabel *>(QStringLiteral("LBLerrmss"));
        auto *list = d.findChild<QListWidget *>(QStringLiteral("LBperiodes"));
        // An empty list may not be confirmed, without message.
        EXPECT_FALSE(start->isEnabled());
        EXPECT_TRUE(message->text().isEmpty());
        Presenter::click(d, QStringLiteral("BTNkaljaar"));
        EXPECT_EQ(list->count(), 12);
        EXPECT_TRUE(start->isEnabled());
        // A thirteenth month: too many for PDF; F12 does nothing then.
        Presenter::click(d, QStringLiteral("BTNbj"));
        EXPECT_GT(list->count(), 12);
        EXPECT_EQ(message->text(), QStringLiteral("Maximum 12 Periodes bij PDF !"));
        EXPECT_FALSE(start->isEnabled());
        Presenter::key(d, Qt::Key_F12, QString(), QStringLiteral("LBperiodes"));
        // Still 0, so F12 has not accepted the dialog and the steps below can go on working in it.
        EXPECT_EQ(d.result(), 0);
        // XML takes them.
        choose(d, "CBrtype", 1);
        EXPECT_TRUE(message->text().isEmpty());
        EXPECT_TRUE(start->isEnabled());
        checked = true;
        Presenter::key(d, Qt::Key_F12, QString(), QStringLiteral("LBperiodes"));
    });
    ASSERT_TRUE(checked);
    auto *periods = dynamic_cast<TAfdrukOMZET2KLPars *>(job.get());
    ASSERT_TRUE(periods);
    ASSERT_GT(periods->PeriodeList->Count(), 12);
    // The calendar year was added first, so entries 0 and 1 are January and February. The end of
    // February is calculated, which keeps the test right in leap years.
    EXPECT_EQ((*periods->PeriodeList)[0]->Titel, QStringLiteral("Januari %1").arg(year));
    EXPECT_EQ((*periods->PeriodeList)[1]->BeginDat, day(year, 2, 1));
    EXPECT_EQ((*periods->PeriodeList)[1]->EindDat, day(year, 2, QDate(year, 2, 1).daysInMonth()));
    EXPECT_EQ(periods->RType, 1);
    EXPECT_EQ(periods->RSoort, 3);
    const QJsonObject stored = submit(*job);
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_EQ(stored.value(QStringLiteral("RNr")), 1104);

    // The same periods as PDF are refused by the server too.
    job->RType = 0;
    EXPECT_TRUE(submit(*job).isEmpty());
    // Exactly one message: the XML submission raised none, and the text in the dialog's label does
    // not count here.
    EXPECT_EQ(messages().join(u'\n').count(QStringLiteral("Maximum 12 Periodes bij PDF !")), 1);
}

TEST_F(RelationReportDialogsTest, PeriodsAddedTwiceAndByHand)
{
    auto job = run(RelationReport::TurnoverPeriods, "KSB2207Form", [this](QDialog &d) {
        auto *list = d.findChild<QListWidget *>(QStringLiteral("LBperiodes"));
        Presenter::click(d, QStringLiteral("BTNkaljaarvorig"));
        // The second click appends the same twelve months again instead of skipping them, so item
        // 12 is once more January of last year.
        Presenter::click(d, QStringLiteral("BTNkaljaarvorig"));
        EXPECT_EQ(list->count(), 24);
        EXPECT_EQ(list->item(12)->text(), QStringLiteral("Januari %1").arg(year - 1));
        Presenter::click(d, QStringLiteral("BTNclear"));
        EXPECT_EQ(list->count(), 0);
        // A period from the parameter dialog, from after to, as entered.
        Presenter::instance().answer(QStringLiteral("EditParamsForm"), [this](QDialog &p) {
            p.findChild<TQVCalendar *>(QStringLiteral("DTvan"))->SetDate(day(year, 9, 30));
            p.findChild<TQVCalendar *>(QStringLiteral("DTtot"))->SetDate(day(year, 9, 1));
            Presenter::click(p, QStringLiteral("BTNOk"));
        });
        Presenter::click(d, QStringLiteral("BTNvantot"));
        ASSERT_EQ(list->count(), 1);
        EXPECT_TRUE(list->item(0)->text().startsWith(QStringLiteral("Van 30")));
        Presenter::click(d, QStringLiteral("BTNstart"));
    });
    auto *periods = dynamic_cast<TAfdrukOMZET2KLPars *>(job.get());
    ASSERT_TRUE(periods);
    ASSERT_EQ(periods->PeriodeList->Count(), 1);
    EXPECT_EQ((*periods->PeriodeList)[0]->BeginDat, day(year, 9, 30));
    EXPECT_EQ((*periods->PeriodeList)[0]->EindDat, day(year, 9, 1));
    // A period entered by hand carries number -1, and its dates keep the order in which they were
    // entered: neither swapped nor refused.
    EXPECT_EQ((*periods->PeriodeList)[0]->Nr, -1);
}

TEST_F(RelationReportDialogsTest, TheServerRefusesJobsThatCannotMakeAReport)
{
    // Builds a script for a given top. It keeps only the pointer, which suits the string literal
    // passed in, as that lives as long as the program.
    const auto top = [](const char *text) {
        return [text](QDialog &d) {
            Presenter::setText(d, QStringLiteral("EDtop"), QLatin1String(text));
            Presenter::click(d, QStringLiteral("BTNstart"));
        };
    };
    // 0.4 rounds to 0. The dialog still gives a job, so the refusal has to come from the server.
    auto zero = run(RelationReport::Top, "KSB2208Form", top("0.4"));
    ASSERT_TRUE(zero);
    EXPECT_TRUE(submit(*zero).isEmpty());
    auto history = run(RelationReport::History, "KSB2200Form", [this](QDialog &d) {
        tick(d, "CHBvandatum", true);
        // From 1 August to 1 July: the dialog lets the reversed range through and the server turns
        // it down.
        date(d, "EDvan", QDate(year, 8, 1));
        date(d, "EDtot", QDate(year, 7, 1));
        Presenter::click(d, QStringLiteral("BTNstart"));
    });
    ASSERT_TRUE(history);
    EXPECT_TRUE(submit(*history).isEmpty());
    const QString shown = messages().join(u'\n');
    EXPECT_TRUE(shown.contains(QStringLiteral("De top moet minstens 1 relatie tellen."))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("De begindatum ligt na de einddatum."))) << shown.toStdString();
    // A refused job leaves no row behind, not even one marked as failed.
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM agsm")), QStringList{QStringLiteral("0")});
}

// Besides the rounding, the cases fix how text is read: surrounding spaces are ignored, a comma
// works as the decimal sign (" 7,4 " gives 7), and text that is empty or not a number gives 0.
TEST(TopAantal, HalvesGoToTheEvenNumber)
{
    const struct {
        const char *text;
        int top;
    } cases[] = {{"12.5", 12}, {"13.5", 14}, {"50", 50}, {" 7,4 ", 7}, {"abc", 0}, {"", 0}};
    for (const auto &c : cases)
        EXPECT_EQ(TopAantal(QLatin1String(c.text)), c.top) << c.text;
}
