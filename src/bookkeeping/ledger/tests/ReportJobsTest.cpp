// The ledger's report and export dialogs: what each queues as the user leaves or changes
// their presets, read back from the job the stand-in stored; cancelling queues nothing.
#include "LedgerFixture.h"

#include "KSB2000.h"

#include "ClientVar.h"
#include "Presenter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>

using ksb::ui::Presenter;

namespace {

// Opens each report or export dialog from the ledger window, changes some presets, confirms, and
// compares the job that was stored. The test keeps its TKSB2000Form in window, and its buttons
// open the dialogs that the presenter's scripts fill in. lastJob() and jobCount() read the agsm
// table directly, so what is checked is what reached the server and not what the dialog showed.
class ReportJobsTest : public LedgerFixture {
protected:
    void TearDown() override
    {
        // The window was built on dm, so it goes before the base class tears down.
        window.reset();
        LedgerFixture::TearDown();
    }
    // The fields of the last job queued, or empty.
    QJsonObject lastJob()
    {
        // The highest agsmid is the job queued last. Its params column holds JSON with the values
        // under "fields".
        const QStringList params = column(QStringLiteral("SELECT params FROM agsm ORDER BY agsmid DESC LIMIT 1"));
        if (params.isEmpty())
            return {};
        return QJsonDocument::fromJson(params[0].toUtf8()).object().value(QStringLiteral("fields")).toObject();
    }
    // Should the query give no row, value(0) is an empty string and the count becomes 0.
    int jobCount() { return column(QStringLiteral("SELECT COUNT(*) FROM agsm")).value(0).toInt(); }

    // A member and not a local, so that TearDown() decides when it is destroyed, also when an
    // ASSERT ends the test early.
    std::unique_ptr<TKSB2000Form> window;
};

void choose(QDialog &d, const char *combo, int index)
{
    d.findChild<QComboBox *>(QLatin1String(combo))->setCurrentIndex(index);
}
void untick(QDialog &d, const char *check)
{
    d.findChild<QCheckBox *>(QLatin1String(check))->setChecked(false);
}

} // namespace

TEST_F(ReportJobsTest, EachMemberQueuesItsJob)
{
    window = std::make_unique<TKSB2000Form>(dm.get());
    window->StelIn(QStringLiteral("MAIN"));
    window->show();
    // The blank is dropped and the search finds 613000 alone. That account is the one the jobs
    // carry in Brs.
    window->EDsel->setText(QStringLiteral("6130 00"));
    window->Zoek();
    ASSERT_EQ(window->CDSgrootboek.RecordCount(), 1);
    // The fiscal year's dates are what the dialogs start with, so they are expected wherever a
    // case leaves the dates alone.
    const double van = ClientVar::BJVanDatum, tot = ClientVar::BJTotDatum;

    const struct {
        const char *name;
        QPushButton *button;
        const char *dialog;
        std::function<void(QDialog &)> fill;
        // Lists just the fields that matter to the case; others in the job are not looked at.
        QJsonObject expected;
        // When set, the case also requires that no message was shown. Every case here keeps the
        // default.
        bool quiet = true;
    } cases[] = {
        {"history", window->BTNhistoriek, "KSB2052Form",
         [](QDialog &d) {
             // The language is sent counting from one, so index 2 becomes Taal 3. Unticking CHKver
             // clears SoortDocV and leaves SoortDocA set.
             choose(d, "CBtaal", 2);
             untick(d, "CHKver");
             Presenter::setText(d, QStringLiteral("EDtoestand"), QStringLiteral("voorlopig"));
         },
         {{"RNr", 2052}, {"RSoort", 1}, {"RNaam", "Historiek Grootboek"}, {"Taal", 3}, {"SoortDocV", false},
          {"SoortDocA", true}, {"Brs", "613000"}, {"Sel", "613000"}, {"SelOp", 0}, {"SoortSel", 0},
          {"FormatB", "#,##0.00"}, {"VanDatum", van}, {"TotDatum", tot}, {"RToestand", "voorlopig"}, {"RType", 0},
          {"RefBjnr", 1}}},
        {"balance per month, no start date", window->BTNbalansmaand, "KSB2050Form",
         [](QDialog &d) {
             // A date that is switched off travels as -1, while the other one keeps its preset.
             untick(d, "CHKvan");
             choose(d, "CBresultaat", 1);
             choose(d, "CBdocumenten", 1);
         },
         {{"RNr", 1201}, {"RSoort", 3}, {"RNaam", "BALANSTOTALEN GROOTBOEK"}, {"SoortSel", 1}, {"VanDatum", -1},
          {"TotDatum", tot}, {"Brs", "613000"}, {"RType", 1}, {"DocStatus", 1}, {"LijstToevoegen", false}}},
        {"balance per account, no end date", window->BTNbalansrekening, "KSB2056Form",
         [](QDialog &d) { untick(d, "CHKtot"); },
         {{"RNr", 1202}, {"RNaam", "BALANS GROOTBOEK"}, {"SoortSel", 0}, {"VanDatum", van}, {"TotDatum", -1},
          {"Brs", ""}, {"FormatB", "#,##0.00"}}},
        {"list of accounts", window->BTNlijst, "KSB2051Form", [](QDialog &d) { choose(d, "CBlayout", 1); },
         {{"RNr", 2051}, {"RSoort", 3}, {"RNaam", "LIJST GROOTBOEKREKENINGEN"}, {"Layout", 1}, {"Oms", 0},
          {"Brs", ""}, {"FormatB", ""}}},
        {"quantity history", window->BTNhisthoev, "KSB2053Form", [](QDialog &) {},
         {{"RNr", 2053}, {"RSoort", 1}, {"RNaam", "HISTORIEK HOEVEELHEDEN"}, {"Hoev1", "KM"}, {"Hoev2", ""}}},
        // The unlocked plans are offered in code order; the first is chosen.
        {"analytic history of the first plan", window->BTNhistanal, "KSB2054Form", [](QDialog &) {},
         {{"RNr", 2054}, {"RSoort", 1}, {"RNaam", "ANALYTISCHE HISTORIEK GROOTBOEKREKENING"}, {"PlanKode", "KOST"},
          {"PlanOms", "Kostenplaatsen"}, {"SoortSel", 1}, {"Locked", false}, {"Brs", "613000"}}},
        {"export, range as typed", window->BTNexport, "KSB2055Form",
         [](QDialog &d) {
             choose(d, "CBtoepassing", 2);
             choose(d, "CBopname", 1);
             // The start now lies after the preset end of 799999. The range is still sent as it
             // stands, neither swapped nor refused.
             Presenter::setText(d, QStringLiteral("EDvanrekening"), QStringLiteral("800000"));
         },
         {{"RNr", 2055}, {"RNaam", "EXPORT GROOTBOEK (Accon Plus XML)"}, {"SoortSel", 2}, {"Par1S", "800000"},
          {"Par2S", "799999"}, {"Par1D", 1}, {"RType", 0}, {"RToestand", ""}, {"Sel", ""}}},
        {"sole-trader profit and loss", window->BTNwinstverlies, "KSB2057Form",
         [](QDialog &d) { Presenter::setText(d, QStringLiteral("EDsociale"), QStringLiteral("1234.5")); },
         {{"RNr", 2501}, {"RSoort", 3}, {"RNaam", "Winst- en Verliesrekening Eenmanszaken"}, {"LayoutHoofding", 1},
          {"SocialeBijdragen", 1234.5}, {"VanDatum", van}, {"FormatB", "#,##0.00"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // click() on a disabled button does nothing, so this tells a locked function from a dialog
        // that queued no job.
        ASSERT_TRUE(c.button->isEnabled());
        const auto fill = c.fill;
        // The script gets its own copy of fill and runs it before confirming, since the job is
        // made from what the dialog holds at BTNrapport.
        Presenter::instance().answer(QLatin1String(c.dialog), [fill](QDialog &d) {
            fill(d);
            Presenter::click(d, QStringLiteral("BTNrapport"));
        });
        const int before = jobCount();
        c.button->click();
        // Jobs of earlier cases stay in the table, so the count is compared with the one just
        // before the click.
        ASSERT_EQ(jobCount(), before + 1);
        const QJsonObject job = lastJob();
        // A field missing from the job reads as undefined, which equals none of the expected
        // values, so it fails as well.
        for (auto it = c.expected.begin(); it != c.expected.end(); ++it)
            EXPECT_EQ(job.value(it.key()), it.value()) << it.key().toStdString();
        if (c.quiet) {
            EXPECT_TRUE(messages().isEmpty());
        }
        // The result is dropped on purpose: reading the messages here keeps those of one case out
        // of the next one's check.
        messages();
    }

    // Cancelling queues nothing.
    const int before = jobCount();
    Presenter::instance().answer(QStringLiteral("KSB2052Form"), Presenter::pressButton(QStringLiteral("BTNannuleren")));
    window->BTNhistoriek->click();
    EXPECT_EQ(jobCount(), before);
}
