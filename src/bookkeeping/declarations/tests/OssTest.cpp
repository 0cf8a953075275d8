// The OSS declarations: the year's list of the demo dossier, a declaration made from the
// period's sales to consumers abroad or for December, the bookings of one declaration
// changed by hand with the VAT recomputed, its summary and its XML file.
#include "ReturnFixture.h"

#include "KSB3800.h"
#include "KSB3810.h"

#include "ClientVar.h"
#include "DateTime.h"
#include "Presenter.h"
#include "QV5Controls.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>

using ksb::ui::Presenter;

namespace {

// Catches what the windows hand to the desktop.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // Has to stay a slot that takes a QUrl and is called open: QDesktopServices finds it at run
    // time by the name given in SetUp, so the compiler does not notice a rename.
    void open(const QUrl &url) { urls << url; }
};

class Oss : public ReturnFixture {
protected:
    void SetUp() override
    {
        ReturnFixture::SetUp();
        // The demo's declarations lie in the current year, so the expected texts are built from
        // this value and not written out.
        year = QDate::currentDate().year();
        // A fatal failure in SetUp keeps the test body from running, so no window is tested
        // without its countries. TearDown still runs.
        ASSERT_TRUE(dm->LoadDOSLanden());
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
    }
    void TearDown() override
    {
        // The handler is set for the whole process, while opened lives only as long as this one
        // test, so it is given back here.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        // A static that FileNameAndExport sets. Left filled, it would send the file names of later
        // tests to a folder of this one.
        ClientVar::MapOSS.clear();
        ReturnFixture::TearDown();
    }
    // Gives one string per row, with the display texts joined by " | ". It reads the model and not
    // the view, so an empty cell still takes its place, as in " |  |  | (Manuele boeking)".
    static QStringList rows(QTableView *grid)
    {
        QStringList out;
        const QAbstractItemModel *m = grid->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c)
                cells << m->index(r, c).data().toString();
            out << cells.join(QStringLiteral(" | "));
        }
        return out;
    }
    // Opens the declaration in the given row of the list, which must have been filled first.
    // Openen works on the current row, so that is set before the call.
    std::unique_ptr<TKSB3810Form> detail(TKSB3800Form &list, int row)
    {
        list.GRIDh->setCurrentIndex(list.GRIDh->model()->index(row, 0));
        QWidget *w = list.Openen();
        EXPECT_NE(w, nullptr);
        // The unique_ptr owns the window from here on. If closing also deleted it, it would be
        // destroyed twice.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        return std::unique_ptr<TKSB3810Form>(static_cast<TKSB3810Form *>(w));
    }
    int year = 0;
    OpenedUrls opened;
};

TEST_F(Oss, ListAndDecemberDeclaration)
{
    TKSB3800Form w(dm.get());
    // The window starts in the year of the working date, which need not be the current year, so
    // the tests set the year themselves.
    EXPECT_EQ(w.SBb_jaar->value(), ksb::rtl::toQDate(ClientVar::WerkDatum).year());
    w.SBb_jaar->setValue(year);
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(rows(w.GRIDh), (QStringList{QStringLiteral("%1 | 1° Kwartaal %1 | Unieregeling").arg(year),
                                          QStringLiteral("%1 | 2° Kwartaal %1 | Unieregeling").arg(year)}));
    EXPECT_TRUE(w.BTNwijzigen->isEnabled());

    // A year without declarations: only adding.
    w.SBb_jaar->setValue(2001);
    QTest::mouseClick(w.BTNvernieuwen, Qt::LeftButton);
    EXPECT_TRUE(rows(w.GRIDh).isEmpty());
    EXPECT_TRUE(w.BTNtoevoegen->isEnabled());
    EXPECT_FALSE(w.BTNwijzigen->isEnabled());
    EXPECT_FALSE(w.BTNverwijderen->isEnabled());

    // December, monthly, under the import scheme.
    QTest::mouseClick(w.BTNtoevoegen, Qt::LeftButton);
    // Page 1 is the panel for a new declaration and page 0 the list. The panel takes over the year
    // of the list, here 2001.
    EXPECT_EQ(w.Pages->currentIndex(), 1);
    EXPECT_EQ(w.SBjaar->value(), 2001);
    EXPECT_EQ(w.LBLperiode->text(), QStringLiteral("Kwartaal : "));
    // Monthly is chosen before the period, because index 11 means December only in a list of
    // months.
    w.CBkm->setCurrentIndex(1);
    EXPECT_EQ(w.LBLperiode->text(), QStringLiteral("Maand : "));
    w.CBperiode->setCurrentIndex(11);
    w.CBsoort->setCurrentIndex(2);
    QTest::mouseClick(w.BTNok, Qt::LeftButton);
    EXPECT_EQ(w.Pages->currentIndex(), 0);
    // The choices are stored as M for monthly, 12 for the period (index 11 plus 1) and 2 for the
    // scheme, the same as its index.
    EXPECT_EQ(column(QStringLiteral("SELECT oms || '/' || km || '/' || period || '/' || soort FROM oss_h WHERE jaar = 2001")),
              QStringList{QStringLiteral("Decemberi 2001/M/12/2")});
    EXPECT_EQ(rows(w.GRIDh), QStringList{QStringLiteral("2001 | Decemberi 2001 | Invoerregeling")});

    // The same period twice is refused and shown; deleted after the question.
    QTest::mouseClick(w.BTNtoevoegen, Qt::LeftButton);
    w.CBkm->setCurrentIndex(1);
    w.CBperiode->setCurrentIndex(11);
    w.CBsoort->setCurrentIndex(2);
    QTest::mouseClick(w.BTNok, Qt::LeftButton);
    QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("FOUT : bij opmaken OSS aangifte")));
    // The answer is set up before the click, because the question appears while the click is still
    // being handled.
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    QTest::mouseClick(w.BTNverwijderen, Qt::LeftButton);
    EXPECT_TRUE(rows(w.GRIDh).isEmpty());
}

TEST_F(Oss, DeclarationFromThePeriodsSalesToConsumersAbroad)
{
    // A French consumer and a French company, each with one sale in February.
    exec(QStringLiteral("INSERT INTO dosadr (dossierid, kl, klnr, naam1, gem, isoland, btwnr) VALUES "
                        "(1, 'K', 'OSS1', 'Zoë Martin', 'Lille', 'FR', ''), "
                        "(1, 'K', 'OSS2', 'Société SA', 'Paris', 'FR', 'FR12345678901')"));
    const double day = ksb::rtl::dateToDateTime(QDate(year, 2, 14));
    // Each sale has two lines under one volgnr: 1200 debit on 400000 with the customer, and 1000
    // credit on 700000 without one. The customer and the turnover therefore have to be brought
    // together through the document.
    for (int n : {1, 2}) {
        exec(QStringLiteral("INSERT INTO doc_lines (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, brs, kl, klnr, datum, "
                            "db) VALUES (1, 1, 'V', 'OSSV', ?, 1, '400000', 'K', ?, ?, 1200)"),
             {n, QStringLiteral("OSS%1").arg(n), day});
        exec(QStringLiteral("INSERT INTO doc_lines (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, brs, datum, cr) "
                            "VALUES (1, 1, 'V', 'OSSV', ?, 2, '700000', ?, 1000)"),
             {n, day});
    }
    // The demo already has a declaration for the first quarter, and a second one for the same
    // period would be refused.
    exec(QStringLiteral("DELETE FROM oss_h"));
    exec(QStringLiteral("DELETE FROM oss_d"));
    TKSB3800Form w(dm.get());
    w.SBb_jaar->setValue(year);
    QTest::mouseClick(w.BTNtoevoegen, Qt::LeftButton);
    // The panel is confirmed as it opens. It starts on quarters, and the sales of 14 February are
    // picked up, so the proposed period covers them.
    QTest::mouseClick(w.BTNok, Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList());
    ASSERT_EQ(rows(w.GRIDh).size(), 1);
    // Only OSS1 remains: OSS2 is in the same country with the same amounts but has a VAT number.
    // The turnover is the 1000 from the credit line, and 20% of it gives 200, the difference from
    // the 1200 debited.
    EXPECT_EQ(column(QStringLiteral("SELECT isoafk || ' ' || klnr || ' ' || omzet || ' ' || tarief || ' ' || btw FROM oss_d")),
              QStringList{QStringLiteral("FR OSS1 1000.0 20.0 200.0")});
    auto d = detail(w, 0);
    // value(0) gives an empty string where an index into an empty list would not be allowed. The
    // first five columns are compared; the document reads as soortdoc, dagb and volgnr.
    EXPECT_EQ(rows(d->GRIDd).value(0).section(QStringLiteral(" | "), 0, 4),
              QStringLiteral("%1 | V-OSSV-1 | OSS1 | Zoë Martin Lille | FR").arg(QDate(year, 2, 14).toString(QStringLiteral("dd/MM/yyyy"))));
}

TEST_F(Oss, BookingsChangedByHandWithTheVatRecomputed)
{
    TKSB3800Form w(dm.get());
    w.SBb_jaar->setValue(year);
    QTest::keyClick(&w, Qt::Key_F5);
    auto first = detail(w, 0);
    // Opened from the same list while the first window is still there, so moving the current row
    // must not change what the first one shows.
    auto second = detail(w, 1);
    // Side by side, each with its own declaration.
    EXPECT_EQ(first->LBLboekingen->text(), QStringLiteral("OSS Boekingen 1° Kwartaal %1").arg(year));
    EXPECT_EQ(second->LBLaangifte->text(), QStringLiteral("OSS Aangifte 2° Kwartaal %1").arg(year));
    EXPECT_EQ(rows(first->GRIDd).size(), 3);
    const QStringList manual = rows(second->GRIDd);
    ASSERT_EQ(manual.size(), 3);
    // A booking made by hand has no date, document or customer, so the row starts with three empty
    // cells.
    EXPECT_TRUE(manual[2].startsWith(QStringLiteral(" |  |  | (Manuele boeking) | FR | GOODS | REDUCED | 5.50%")));

    // The Dutch line of 1234.56 at 21%: the VAT as the panel computes it.
    first->GRIDd->setCurrentIndex(first->GRIDd->model()->index(1, 0));
    QTest::mouseClick(first->BTNwijzigen, Qt::LeftButton);
    EXPECT_EQ(first->Pages->currentIndex(), 1);
    EXPECT_EQ(first->LBLedit->text(), QStringLiteral("Wijzigen"));
    EXPECT_EQ(first->CBiu_isoafk->currentText(), QStringLiteral("Nederland"));
    // 1234.56 x 21% = 259.2576, shown as 259.26.
    EXPECT_EQ(first->EDiu_btw->text(), QStringLiteral("259.26"));
    // setText does not emit textEdited, so the recalculation must not depend on that signal alone.
    // A rate of 0 is accepted and gives 0.00, not an empty field.
    first->EDiu_tarief->setText(QStringLiteral("0"));
    EXPECT_EQ(first->EDiu_btw->text(), QStringLiteral("0.00"));
    first->EDiu_tarief->setText(QStringLiteral("9"));
    first->CBiu_vatratetype->setCurrentIndex(1);
    QTest::mouseClick(first->BTNiu_ok, Qt::LeftButton);
    EXPECT_EQ(first->Pages->currentIndex(), 0);
    // 1234.56 x 9% = 111.1104, stored as 111.11. Grid row 1 is lynnr 2, and manmod 1 marks the
    // line as changed by hand.
    EXPECT_EQ(column(QStringLiteral("SELECT vatratetype || ' ' || tarief || ' ' || btw || ' ' || manmod FROM oss_d WHERE "
                                     "jaar = ? AND volgnr = 1 AND lynnr = 2"),
                     {year}),
              QStringList{QStringLiteral("REDUCED 9.0 111.11 1")});
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM oss_d WHERE jaar = ? AND volgnr = 2"), {year}),
              QStringList{QStringLiteral("3")})
        << "the other declaration is untouched";

    // A line added by hand; a country that is not listed sends nothing.
    QTest::mouseClick(first->BTNtoevoegen, Qt::LeftButton);
    EXPECT_EQ(first->LBLedit->text(), QStringLiteral("Toevoegen"));
    // The VAT field is not filled in by the test: 50 x 20% = 10 must come from the panel. The new
    // line gets lynnr 4, after the three that exist.
    first->CBiu_isoafk->setCurrentIndex(first->CBiu_isoafk->findText(QStringLiteral("Frankrijk")));
    first->EDiu_omzet->setText(QStringLiteral("50"));
    first->EDiu_tarief->setText(QStringLiteral("20"));
    QTest::mouseClick(first->BTNiu_ok, Qt::LeftButton);
    EXPECT_EQ(rows(first->GRIDd).size(), 4);
    EXPECT_EQ(column(QStringLiteral("SELECT isoafk || ' ' || btw FROM oss_d WHERE jaar = ? AND volgnr = 1 AND lynnr = 4"),
                     {year}),
              QStringList{QStringLiteral("FR 10.0")});
    QTest::mouseClick(first->BTNtoevoegen, Qt::LeftButton);
    // Index -1 leaves the box without a choice. The test expects one message and still four rows.
    first->CBiu_isoafk->setCurrentIndex(-1);
    QTest::mouseClick(first->BTNiu_ok, Qt::LeftButton);
    EXPECT_EQ(messages().size(), 1);
    EXPECT_EQ(rows(first->GRIDd).size(), 4);

    // Deleted after the question.
    first->GRIDd->setCurrentIndex(first->GRIDd->model()->index(3, 0));
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    QTest::mouseClick(first->BTNverwijderen, Qt::LeftButton);
    EXPECT_EQ(rows(first->GRIDd).size(), 3);

    // The summary per country, supply type and rate.
    QTest::mouseClick(first->BTNaangifte, Qt::LeftButton);
    // The changed line now shares its rate with another Dutch one, so they form a single row:
    // 1234.56 + 200.00 = 1434.56, with VAT 111.11 + 18.00 = 129.11. At 21% it would have had a row
    // of its own.
    EXPECT_EQ(rows(first->GRIDd2),
              (QStringList{QStringLiteral("FR | Frankrijk | GOODS | STANDARD | 20.00% | 1 500.00 | 300.00"),
                           QStringLiteral("NL | Nederland | GOODS | REDUCED | 9.00% | 1 434.56 | 129.11")}));
}

TEST_F(Oss, FileNameAndExport)
{
    TKSB3800Form w(dm.get());
    w.SBb_jaar->setValue(year);
    QTest::keyClick(&w, Qt::Key_F5);
    auto d = detail(w, 0);
    QTest::mouseClick(d->BTNaangifte, Qt::LeftButton);
    // Without MapOSS the file goes to TempFolder, which is joined as it stands and so must end in
    // a separator. MapOSS is given without one, and the slash is added.
    EXPECT_EQ(d->EDbestand->text(), ClientVar::TempFolder + QStringLiteral("OSS_%1_K_1.xml").arg(year));
    const QString folder = dir.filePath(QStringLiteral("OSS"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ClientVar::MapOSS = folder;
    // The name is worked out again on every click, so the new folder counts without reopening the
    // window.
    QTest::mouseClick(d->BTNaangifte, Qt::LeftButton);
    const QString path = folder + QStringLiteral("/OSS_%1_K_1.xml").arg(year);
    EXPECT_EQ(d->EDbestand->text(), path);

    QTest::mouseClick(d->BTNexporteren, Qt::LeftButton);
    // Opened without the Text flag, so that the CRLF line ends reach the comparisons unchanged.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<OSSReturn>\r\n"));
    EXPECT_TRUE(bytes.contains("<MemberState>NL</MemberState>\r\n"));
    EXPECT_TRUE(bytes.contains("<TaxableAmount>1234.56</TaxableAmount>\r\n"));
    EXPECT_TRUE(bytes.endsWith("</OSSReturn>\r\n"));
    // A successful export shows no message, unlike that of the listings.
    EXPECT_TRUE(messages().isEmpty());

    // A folder that does not exist: the message, and no file opened.
    const int openedBefore = int(opened.urls.size());
    // A path typed by hand replaces the proposed one. Its folders are not created, so the file
    // cannot be written.
    d->EDbestand->setText(dir.filePath(QStringLiteral("geen/map/x.xml")));
    QTest::mouseClick(d->BTNexporteren, Qt::LeftButton);
    EXPECT_EQ(messages().size(), 1);
    EXPECT_EQ(int(opened.urls.size()), openedBefore);
}

TEST_F(Oss, StandInRefusesAViewersChanges)
{
    loginAs(QStringLiteral("kijker"));
    // Calls the server method directly, past the windows and their buttons. A refusal still
    // returns a result object, with IsSuccess false.
    auto r = dm->GetKSBServerMethodsClient(false)->B_OSSh_D(year, 1);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->IsSuccess);
    // Both declarations of the demo are still there, so the refusal came before anything was
    // deleted.
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM oss_h WHERE jaar = ?"), {year}), QStringList{QStringLiteral("2")});
}

} // namespace

#include "OssTest.moc"
