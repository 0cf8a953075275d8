// The entry window's own rules without a server: how a check result shows in the check
// pane (summary, texts, codes explained from the check-text file, style and the booking
// button) and on which side the line pane proposes the uncovered amount.
#include "DocumentWindows.h"
#include "KSB0100.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "QVBasisDM.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Runs the entry window without a data module. SetUp() fills the client-wide settings before it
// builds the window, and the tests then set the window's public state by hand and call its methods
// directly.
class EntryWindowRules : public ::testing::Test {
protected:
    // A failed ASSERT in here makes googletest skip the test body, so the tests can use `window`
    // without checking it.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        initDocumentIcons();
        // The trailing slash is needed: the file name two lines down is appended straight to the
        // folder.
        ClientVar::ParFolder = dir.path() + u'/';
        // The 0.05 comes back in the expected text of code T below ("+ 0.05 EUR"), so change the
        // two together.
        ClientVar::MaxBTWVerschilDoc = 0.05;
        TQVBasisDM::LoadQVResource(QStringLiteral("CONTROLEBTW"), ClientVar::ParFolder + "ControleBTWA2.txt");
        window = std::make_unique<TKSB0100Form>(nullptr);
    }
    void TearDown() override
    {
        // These settings outlive the fixture object, so they are put back for whatever test runs
        // next in the same process.
        ClientVar::ParFolder.clear();
        ClientVar::MaxBTWVerschilDoc = 0;
    }

    QTemporaryDir dir;
    // Declared after `dir`, so it is destroyed first and the folder still exists while the window
    // goes.
    std::unique_ptr<TKSB0100Form> window;
};

} // namespace

TEST_F(EntryWindowRules, CheckPaneTextsStylesAndBooking)
{
    // `lines` is the pane's whole text: the summary first, then the server's message or one text
    // for each filled Par. An empty Par adds no line, but a filled code without a text, such as
    // ZZ, adds an empty one.
    struct Case {
        const char *name;
        bool success;
        int cr, err, warn;
        const char *ext, *par1, *par2, *par3;
        QStringList lines;
        const char *style;
        bool bookable;
    };
    const Case cases[] = {
        {"clean", true, 0, 0, 0, "", "", "", "", {"Document OK !"}, "memogreenstyle", true},
        {"warnings only", true, 0, 0, 1, "", "", "", "S", {"1 Waarschuwing(en)", "Controle S : Rooster 59 is groter dan "
          "((rooster 81 + rooster 82 + rooster 83 + rooster 84 + rooster 85) * 50%)"}, "memoorangestyle", true},
        {"one critical", true, 1, 0, 0, "Geen klant/leverancier ingegeven.", "", "", "",
         {"1 Kritieke Fout(en)", "Geen klant/leverancier ingegeven."}, "memoredstyle", false},
        {"codes of two weights, the empty middle skipped", true, 2, 0, 1, "", "A", "", "0",
         {"2 Kritieke Fout(en), 1 Waarschuwing(en)",
          "Controle A : Indien een bedrag vermeld is in het (de) rooster(s) 01 en/of 02 en/of 03, dan moet er ook een "
          "bedrag vermeld zijn in rooster 54.",
          "Controle 0 : Geen BTW Roosters Ingevuld."}, "memoredstyle", false},
        {"the allowed difference in a text", true, 0, 1, 0, "", "", "T", "",
         {"1 Fout(en)", "Controle T : Rooster 63 mag niet groter zijn dan (rooster 85 * 0,21) + 0.05 EUR."},
         "memoredstyle", true},
        {"a code without text", true, 0, 1, 0, "", "", "ZZ", "", {"1 Fout(en)", ""}, "memoredstyle", true},
        {"a check that failed is never OK", false, 0, 0, 0, "Server niet bereikbaar", "", "", "",
         {"1 Kritieke Fout(en)", "Server niet bereikbaar"}, "memoredstyle", false},
    };
    // Level and status stay the same for every case, so the booking button can differ through the
    // check result alone.
    window->CurrEditingLevel = TDocEditingLevel::elD2;
    window->CurrDOCh.Status = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TResult r;
        r.IsSuccess = c.success;
        r.xCrErr = c.cr;
        r.xErr = c.err;
        r.xWarn = c.warn;
        r.ExtMss = QLatin1String(c.ext);
        r.Par1 = QLatin1String(c.par1);
        r.Par2 = QLatin1String(c.par2);
        r.Par3 = QLatin1String(c.par3);
        window->ToonControle(r);
        // split() keeps empty parts, so the pane text "1 Fout(en)" plus a line break compares
        // equal to two lines, the second empty.
        EXPECT_EQ(window->MEMOctrl->toPlainText().split(u'\n'), c.lines);
        EXPECT_EQ(window->MEMOctrl->property("memoStyle").toString(), QLatin1String(c.style));
        // Critical errors and a failed check block booking; plain errors and warnings leave the
        // button on.
        EXPECT_EQ(window->BTNmain_defboeken->isEnabled(), c.bookable);
    }
}

TEST_F(EntryWindowRules, TheLinePaneProposesTheDocumentsOwnSide)
{
    // The server's uncovered amount for each kind and F/C with nothing booked yet.
    struct Case {
        const char *soortdoc, *fc;
        double saldo;
        const char *debit, *credit;
    };
    // The saldo's sign follows the kind and F/C picks the side. A purchase's 100 goes to debit on
    // an invoice and to credit on a credit note; a sale's -100 goes to credit on an invoice, shown
    // as 100.00 without its sign.
    const Case cases[] = {
        {"A", "F", 100, "100.00", "0"}, {"A", "C", 100, "0", "100.00"},
        {"V", "F", -100, "0", "100.00"}, {"V", "C", -100, "100.00", "0"},
    };
    // No server answer fills the line dataset here, so it gets a field and is opened by hand
    // before a line is added.
    window->CDSd2.AddField(QStringLiteral("lynnr_d1"), ksb::memtable::FieldType::Integer);
    window->CDSd2.Open();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.soortdoc) + c.fc);
        window->CurrDOCh.SoortDoc = QLatin1String(c.soortdoc);
        window->CurrDOCh.FC = QLatin1String(c.fc);
        window->CurrDOCh.Status = 1;
        window->CurrD1Saldo = c.saldo;
        window->CurrEditingLevel = TDocEditingLevel::elD2;
        window->ZetKnoppen();
        window->D1Toevoegen();
        EXPECT_EQ(window->EDd1_dbdoc->text(), QLatin1String(c.debit));
        EXPECT_EQ(window->EDd1_crdoc->text(), QLatin1String(c.credit));
        // isVisibleTo() asks whether the field would show with its window; the window itself is
        // not shown here, so isVisible() would be false for both kinds.
        EXPECT_EQ(window->EDd1_aftrekp->isVisibleTo(window.get()), *c.soortdoc == 'A');
        EXPECT_FALSE(window->BTNd1_ok->isEnabled()) << "no account confirmed";
        // Closes the pane again, so that the next case opens it afresh and gets its own proposal.
        window->D1Annuleren();
    }
}
