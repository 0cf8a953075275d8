// The intra-community listing editor against the demo stand-in: last quarter's listing
// with French, Dutch and German customers, a correction line and one wrong number.
#include "ReturnFixture.h"
#include "WriterFixture.h"
#include "VatListings.h"

#include "ICPeriods.h"
#include "KSB3310.h"
#include "KSB3311.h"
#include "KSB3330.h"

#include "ClientVar.h"
#include "Presenter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QAction>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using ksb::ui::Presenter;

namespace {

// Each test starts from the base fixture's database plus the example lines, changes the tables
// with exec(), opens the window with open() and reads the outcome back with column(). Changes to
// iclh belong before open(), because the header values are handed to the window at that moment.
class IcListing : public ReturnFixture {
protected:
    // The base SetUp() has to run first, as the example lines go into the database it prepares.
    // The ClientVar values are static and shared by the whole process, so they are set again for
    // every test.
    void SetUp() override
    {
        ReturnFixture::SetUp();
        // The example lines in place of the demo's listing made from its bookings.
        ksb::standin::addListingExamples(db());
        ClientVar::DossierBTWnrZonder = QStringLiteral("0123456749");
        ClientVar::DossierCountryCode = QStringLiteral("BE");
        ClientVar::DossierEmail = QStringLiteral("info@demo.be");
        ClientVar::DossierTel = QStringLiteral("09 123 45 67");
    }
    // Reads year, period, status and description from the header row and hands them to
    // OpstartParams(), so the window opens on whatever the test has put in iclh. The four values
    // travel as one text, "jaar|kw|status|oms", because column() gives back one text per row.
    std::unique_ptr<TKSB3310Form> open()
    {
        const QStringList h = column(QStringLiteral("SELECT jaar || '|' || kw || '|' || status || '|' || oms FROM iclh"));
        // Without a header row value(0) is an empty text and the numbers become 0. A '|' inside
        // the description would cut it short, as only the fourth part is used.
        const QStringList f = h.value(0).split(u'|');
        auto form = std::make_unique<TKSB3310Form>(dm.get());
        form->OpstartParams(1, f.value(0).toInt(), f.value(1).toInt(), f.value(2).toInt(), f.value(3), QString(),
                            QString());
        return form;
    }
    QStringList numbers() { return column(QStringLiteral("SELECT btwnr FROM icld ORDER BY nr")); }
};

TEST_F(IcListing, CorrectionPeriodsReadAlike)
{
    using namespace ksb::declarations;
    // A quarter may come in as 14 or as 32, and both give code "32" and the second quarter. Both 0
    // and 17 mean the whole year, code "00". A year of 0 gives empty texts even with a good
    // period, and so does an unknown period such as 20.
    const struct {
        int kw, jaar;
        const char *code, *text;
    } cases[] = {{5, 2023, "05", "Mei 2023"},          {14, 2023, "32", "2e Kwartaal 2023"},
                 {32, 2023, "32", "2e Kwartaal 2023"}, {0, 2023, "00", "Jaarverslag 2023"},
                 {17, 2023, "00", "Jaarverslag 2023"}, {5, 0, "", ""},
                 {20, 2023, "", ""}};
    for (const auto &c : cases) {
        EXPECT_EQ(CorrectionCode(c.kw, c.jaar), QLatin1String(c.code)) << c.kw << "/" << c.jaar;
        EXPECT_EQ(CorrectionText(c.kw, c.jaar), QLatin1String(c.text)) << c.kw << "/" << c.jaar;
    }
    // The 17 entries of the period list must survive the trip to kw and back. The tests below show
    // some of them: index 12 is kw 31, index 13 is kw 32 and index 16 is kw 0.
    for (int index = 0; index < 17; ++index)
        EXPECT_EQ(CorrectionIndex(CorrectionKw(index)), index) << "the dialog reads back what it stores";
}

TEST_F(IcListing, LineDialogRules)
{
    TKSB3311Form dialog;
    // No record is passed, so the dialog starts as for a new line: the year is filled in already,
    // but the period stays disabled because the correction box is not ticked.
    dialog.Opstart(nullptr, 2024);
    EXPECT_EQ(dialog.EDjaar->text(), QStringLiteral("2024"));
    EXPECT_FALSE(dialog.CBmaand->isEnabled());
    // The OK button and the warning icon are judged apart: a good number with amount 0.00 disables
    // OK without showing the icon. Greek numbers pass with EL and are refused with GR; XI, a
    // Belgian number and an empty one are refused as well.
    const struct {
        const char *btwnr, *bedrag;
        bool ok, icon;
    } cases[] = {
        {"FR40303265045", "100", true, false},  {"NL123456789B01", "100", true, false},
        {"EL123456789", "100", true, false},    {"GR123456789", "100", false, true},
        {"XI123456789", "100", false, true},    {"BE0123456749", "100", false, true},
        {"DE12345", "100", false, true},        {"DE811907980", "0.00", false, false},
        {"", "100", false, true},
    };
    for (const auto &c : cases) {
        dialog.EDbtwnr->setText(QLatin1String(c.btwnr));
        dialog.EDbedrag->setText(QLatin1String(c.bedrag));
        EXPECT_EQ(dialog.BTNok->isEnabled(), c.ok) << c.btwnr;
        // The dialog is never shown here, so isVisible() would be false for its children in every
        // case. isHidden() looks at the icon's own state and still tells the two apart.
        EXPECT_EQ(!dialog.BMPbtwnr->isHidden(), c.icon) << c.btwnr;
    }
    // This leans on the last row of the table above, which leaves an empty number in the dialog.
    // Another last row would change what F12 does here.
    QTest::keyClick(&dialog, Qt::Key_F12);
    EXPECT_EQ(dialog.result(), 0) << "F12 confirms only a valid line";
    dialog.CHcorrectie->setChecked(true);
    dialog.CBmaand->setCurrentIndex(13);
    EXPECT_EQ(dialog.CorrectieKw(), 32);
    dialog.CBmaand->setCurrentIndex(16);
    EXPECT_EQ(dialog.CorrectieKw(), 0);
    EXPECT_EQ(dialog.CorrectieJaar(), 2024);
}

// The steps build on one another in one window: add a line, change another, delete that one, then
// save the comment. After each step the table itself is read, not the grid.
TEST_F(IcListing, LinesAreAddedChangedAndDeleted)
{
    auto form = open();
    EXPECT_EQ(form->CDSicld.RecordCount(), 6);
    // The listing covers last quarter and its correction lies one year earlier. In February 2025
    // the listing is of Q4 2024 and the correction of May 2023, two years back; in June 2025 it is
    // of Q1 2025 and the correction of May 2024, one year back.
    EXPECT_EQ(form->GRID->model()->index(0, 4).data().toString(), QStringLiteral("Mei %1").arg(QDate::currentDate().year() - (QDate::currentDate().month() <= 3 ? 2 : 1)))
        << "amount ascending: the correction comes first";
    EXPECT_EQ(form->GRID->model()->index(0, 6).data().toString(), QStringLiteral("(Ja)"));

    // The script has to be queued before the click below, because the dialog opens and closes
    // within that click.
    Presenter::instance().answer(QStringLiteral("KSB3311Form"), [](QDialog &d) {
        auto &dialog = static_cast<TKSB3311Form &>(d);
        dialog.EDbtwnr->setText(QStringLiteral("NL123456789B02"));
        dialog.CBiccode->setCurrentIndex(2);
        dialog.EDbedrag->setText(QStringLiteral("75.5"));
        dialog.CHcorrectie->setChecked(true);
        dialog.CBmaand->setCurrentIndex(12);
        dialog.EDjaar->setText(QStringLiteral("2023"));
        QTest::keyClick(&dialog, Qt::Key_F12);
    });
    QTest::mouseClick(form->BTNtoevoegen, Qt::LeftButton);
    // Entry 2 of the code list is stored as T and entry 12 of the period list as kw 31. The J
    // stuck to the year is the manmod mark of a line entered by hand.
    EXPECT_EQ(column(QStringLiteral("SELECT iccode || ' ' || bedrag || ' ' || kw || ' ' || jaar || manmod FROM icld "
                                    "WHERE btwnr = 'NL123456789B02'")),
              QStringList{QStringLiteral("T 75.5 31 2023J")});

    // A line without correction opens with the box unticked.
    for (int row = 0; row < form->CDSicld.RecordCount(); ++row) {
        form->GRID->selectRow(row);
        if (form->CDSicld.FieldByName(QStringLiteral("BTWNR")).AsString() == QLatin1String("DE811907980"))
            break;
    }
    Presenter::instance().answer(QStringLiteral("KSB3311Form"), [](QDialog &d) {
        auto &dialog = static_cast<TKSB3311Form &>(d);
        EXPECT_FALSE(dialog.CHcorrectie->isChecked());
        EXPECT_FALSE(dialog.EDjaar->isEnabled());
        EXPECT_EQ(dialog.CBiccode->currentText(), QStringLiteral("L"));
        dialog.EDbedrag->setText(QStringLiteral("6200"));
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    QTest::keyClick(form->GRID, Qt::Key_F2);
    EXPECT_EQ(column(QStringLiteral("SELECT bedrag FROM icld WHERE btwnr = 'DE811907980'")), QStringList{"6200"});
    EXPECT_EQ(form->CDSicld.FieldByName(QStringLiteral("BTWNR")).AsString(), QStringLiteral("DE811907980"))
        << "the cursor keeps its record";
    // Delete works on the record under the cursor. Had the cursor moved after the change, another
    // line would disappear and the check below would still find DE811907980.
    QTest::keyClick(form->GRID, Qt::Key_Delete);
    EXPECT_TRUE(column(QStringLiteral("SELECT 1 FROM icld WHERE btwnr = 'DE811907980'")).isEmpty());

    form->MEMOCOMM->setPlainText(QStringLiteral("  Commentaar  "));
    QTest::mouseClick(form->BTNcommentaar, Qt::LeftButton);
    // The spaces around the typed comment are trimmed before it is stored.
    EXPECT_EQ(column(QStringLiteral("SELECT comment FROM iclh")), QStringList{"Commentaar"});
}

TEST_F(IcListing, WrongNumbersAreCorrectedOneAndAll)
{
    // Two more lines with the wrong number, of a known customer.
    exec(QStringLiteral("INSERT INTO icld (dossierid, volgnr, nr, klnr, naam1, btwnr, iccode, bedrag) VALUES "
                        "(1, 1, 7, '000003/000', 'Schmidt', 'DE12345', 'L', 10), "
                        "(1, 1, 8, '000004/000', 'Schmidt', 'DE99', 'L', 10)"));
    auto form = open();
    auto &p = Presenter::instance();
    p.answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    // Both start at the opposite of what is expected, so the test also fails when the check dialog
    // never opens and its script does not run.
    bool okBefore = true, okAfter = false;
    p.answer(QStringLiteral("KSB3330Form"), [&](QDialog &d) {
        auto &check = static_cast<TKSB3330Form &>(d);
        EXPECT_EQ(check.CDSverkeerd.RecordCount(), 3);
        okBefore = check.BTNok->isEnabled();
        // One line, with its relation.
        check.CDSverkeerd.Locate(QStringLiteral("nr"), 8);
        // Scripts for the inner dialogs are queued from within the outer one, each just before the
        // button that opens it.
        p.answer(QStringLiteral("EditParamsForm"), [](QDialog &e) {
            EXPECT_TRUE(e.findChild<QCheckBox *>(QStringLiteral("CHchadres")));
            Presenter::setText(e, QStringLiteral("EDbtwnr"), QStringLiteral("BE0123456749"));
            EXPECT_FALSE(e.findChild<QPushButton *>(QStringLiteral("BTNOk"))->isEnabled()) << "no Belgian number";
            Presenter::setText(e, QStringLiteral("EDbtwnr"), QStringLiteral("DE811907981"));
            // With the box ticked the new number also goes to relation 000004/000, which is
            // checked at the end.
            e.findChild<QCheckBox *>(QStringLiteral("CHchadres"))->setChecked(true);
            Presenter::click(e, QStringLiteral("BTNOk"));
        });
        Presenter::click(d, QStringLiteral("BTNwijzigen"));
        // Every line with DE12345, without the relation.
        check.CDSverkeerd.Locate(QStringLiteral("btwnr"), QStringLiteral("DE12345"));
        p.answer(QStringLiteral("EditParamsForm"), [](QDialog &e) {
            Presenter::setText(e, QStringLiteral("EDbtwnr"), QStringLiteral("DE811907980"));
            Presenter::click(e, QStringLiteral("BTNOk"));
        });
        p.answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNok")));
        Presenter::click(d, QStringLiteral("BTNalles"));
        EXPECT_EQ(check.CDSverkeerd.RecordCount(), 0);
        okAfter = check.BTNok->isEnabled();
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    // The scripts above run inside this call, so okBefore and okAfter are filled in when it
    // returns.
    form->ACControle->trigger();
    EXPECT_FALSE(okBefore);
    EXPECT_TRUE(okAfter);
    EXPECT_EQ(column(QStringLiteral("SELECT btwnr FROM icld WHERE nr IN (6, 7, 8) ORDER BY nr")),
              (QStringList{"DE811907980", "DE811907980", "DE811907981"}));
    // Ordered by klnr, the second row is relation 000004/000, the one whose box was ticked.
    EXPECT_EQ(column(QStringLiteral("SELECT klnr || ' ' || btwnr FROM dosadr WHERE klnr IN ('000003/000', "
                                    "'000004/000') AND kl = 'K' ORDER BY klnr"))
                  .value(1),
              QStringLiteral("000004/000 DE811907981"));
    EXPECT_NE(column(QStringLiteral("SELECT btwnr FROM dosadr WHERE klnr = '000003/000' AND kl = 'K'")).value(0),
              QStringLiteral("DE811907980"))
        << "without \"Adres mee wijzigen?\" the relation keeps its number";
}

TEST_F(IcListing, ExportSumsPerPeriodCodeAndNumber)
{
    exec(QStringLiteral("DELETE FROM icld"));
    // The header must be changed before open(), which reads it.
    exec(QStringLiteral("UPDATE iclh SET jaar = 2024, kw = 32, oms = 'IC-Listing Q2 2024'"));
    // Nine lines make six clients. The first two add up to 1000 + 234.56 = 1234.56, and code S
    // stands apart with 50. The Dutch 300 and -300 cancel out and leave no client. The German
    // lines give three corrections, for May, the second quarter and the whole of 2023. The 999
    // with year 0 has no correction period and forms the sixth.
    const struct {
        const char *btwnr, *code;
        double bedrag;
        int kw, jaar;
    } lines[] = {
        {"FR40303265045", "L", 1000, 0, 0},      {"FR40303265045", "L", 234.56, 0, 0},
        {"FR40303265045", "S", 50, 0, 0},        {"NL123456789B01", "L", 300, 0, 0},
        {"NL123456789B01", "L", -300, 0, 0},     {"DE811907980", "L", -20, 5, 2023},
        {"DE811907980", "L", -30, 14, 2023},     {"DE811907980", "L", -40, 17, 2023},
        {"DE811907980", "L", 999, 5, 0},
    };
    int nr = 0;
    for (const auto &l : lines)
        exec(QStringLiteral("INSERT INTO icld (dossierid, volgnr, nr, btwnr, iccode, bedrag, kw, jaar) VALUES "
                            "(1, 1, ?, ?, ?, ?, ?, ?)"),
             {++nr, QLatin1String(l.btwnr), QLatin1String(l.code), l.bedrag, l.kw, l.jaar});
    auto form = open();
    // A selection typed in the window must not thin out the export: the six clients are still
    // counted below.
    form->EDsel->setText(QStringLiteral("nothing matches"));

    Presenter::instance().answer(QStringLiteral("SaveDialog"), Presenter::cancel());
    EXPECT_TRUE(form->ExportToXML().isEmpty());
    EXPECT_EQ(column(QStringLiteral("SELECT status FROM iclh")), QStringList{"0"}) << "cancel writes nothing";

    // The chosen name has no extension; the export adds .xml and stores that full path in the
    // header, together with status 2.
    const QString path = dir.filePath(QStringLiteral("ic"));
    Presenter::instance().answer(QStringLiteral("SaveDialog"), Presenter::chooseFile(path));
    EXPECT_EQ(form->ExportToXML(), path + QStringLiteral(".xml"));
    EXPECT_EQ(column(QStringLiteral("SELECT status || ' ' || bestand FROM iclh")), QStringList{"2 " + path + ".xml"});
    QFile f(path + QStringLiteral(".xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QString xml = QString::fromLatin1(bytes);
    EXPECT_TRUE(xml.contains(QStringLiteral("ClientsNbr=\"6\""))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<ns2:Amount>1234.56</ns2:Amount>"))) << "equal keys summed";
    // This searches the whole file, so the letters NL in any other text of it would also fail the
    // test.
    EXPECT_FALSE(xml.contains(QStringLiteral("NL"))) << "the Dutch lines cancel out";
    // The periods come from kw 5, 14 and 17 of the German lines: a month, a quarter and a bare
    // year.
    for (const char *period : {"<ns2:Month>05</ns2:Month>", "<ns2:Quarter>2</ns2:Quarter>", "<ns2:Year>2023</ns2:Year>"})
        EXPECT_TRUE(xml.contains(QLatin1String(period))) << period;
    EXPECT_TRUE(xml.contains(QStringLiteral("issuedBy=\"FR\">40303265045<")));
    // The schema check is left out where the schemas are not present. An empty verdict means that
    // the file is valid.
    if (ksb::declarations::test::haveSchemas()) {
        EXPECT_EQ(ksb::declarations::test::verdict(bytes, QStringLiteral("intervat/NewICO-in_v0_9.xsd")), QString());
    }
}

TEST_F(IcListing, ExportStopsWhenTheLinesCannotBeRead)
{
    auto form = open();
    // The window has already loaded its lines, and only then is VolgNr pointed at a listing that
    // does not exist. The export therefore has to read the lines again itself, and must show that
    // failure rather than write a file.
    form->VolgNr = 99;
    EXPECT_TRUE(form->ExportToXML().isEmpty());
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("FOUT : IC-Listing laden")));
    EXPECT_EQ(Presenter::instance().pendingScripts(), 0);
}

TEST_F(IcListing, ListingOfNothingButZeroWritesNoFile)
{
    exec(QStringLiteral("DELETE FROM icld"));
    // 10 and -10 have the same number and code, so their sum is 0 and no client remains. The
    // header keeps status 0.
    exec(QStringLiteral("INSERT INTO icld (dossierid, volgnr, nr, btwnr, iccode, bedrag) VALUES "
                        "(1, 1, 1, 'FR40303265045', 'L', 10), (1, 1, 2, 'FR40303265045', 'L', -10)"));
    auto form = open();
    EXPECT_TRUE(form->ExportToXML().isEmpty());
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Geen XML aangemaakt: de IC-Listing bevat geen bedragen.")});
    EXPECT_EQ(column(QStringLiteral("SELECT status FROM iclh")), QStringList{"0"});
}

TEST_F(IcListing, SentListingIsReadOnlyAndViewerChangesNothing)
{
    // Status 2 is set before open(), so the window starts read-only; its lines are still loaded.
    exec(QStringLiteral("UPDATE iclh SET status = 2"));
    auto form = open();
    EXPECT_EQ(form->CDSicld.RecordCount(), 6);
    for (QAction *a : {form->ACToevoegen, form->ACWijzigen, form->ACVerwijderen, form->ACControle})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    EXPECT_TRUE(form->MEMOCOMM->isReadOnly());
    // Back to an open listing, so that what follows is refused because of the user's rights and
    // not because of the status.
    exec(QStringLiteral("UPDATE iclh SET status = 0"));
    loginAs(QStringLiteral("kijker"));
    auto viewer = open();
    EXPECT_FALSE(viewer->ACToevoegen->isEnabled());
    // The key is tried as well as the button's action, because it reaches the grid by another
    // road. The six lines must still be there.
    QTest::keyClick(viewer->GRID, Qt::Key_Delete);
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM icld")), QStringList{"6"});
}

} // namespace
