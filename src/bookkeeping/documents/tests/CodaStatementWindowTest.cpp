// The transactions of the demo statement made from a statement file, against the
// stand-in: the views, the line's decoded code and communication parts, the analysis
// panel, the enable rules by status, a status change, one analysis run at a time, and a
// booking run that refreshes the statement.
#include "DemoDossierFixture.h"
#include "KSB0200.h"
#include "KSB0210.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "DOS500Objects.h"
#include "Pickers.h"
#include "KSB500Objects.h"
#include "Record.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QTemporaryDir>
#include <QGroupBox>
#include <QSqlQuery>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <atomic>

using namespace ClientVar;

namespace {

// The fixture puts a gate around the server's analysis handler. A test presses the analysis
// button, watches `analyses` to know the request has arrived, and sets `release` to let it answer.
// Tests that need no running analysis set `release` before the press.
class CodaStatementWindow : public DemoDossierFixture {
protected:
    // The existing handler is fetched before the new one is registered under the same name, so the
    // wrapper can still pass the call on and the real analysis runs once the gate opens.
    void prepareServer() override
    {
        // Each analysis waits until the test lets it answer, so a second press meets a
        // running one.
        auto analyse = server->handler(QStringLiteral("B_CODA22_Analyse"));
        server->addHandler(QStringLiteral("B_CODA22_Analyse"), [this, analyse](ksb::standin::Call &c) {
            // Counted before the wait, so a test can see that a run has reached the server while
            // it is still held there.
            ++analyses;
            while (!release)
                QThread::msleep(2);
            analyse(c);
        });
    }
    // The base call comes first, so the values set after it are the ones that stand when the test
    // starts.
    void setClientState() override
    {
        DemoDossierFixture::setClientState();
        KSBLevel = ulAdmin;
        BJAfgesloten = false;
        BJKanErGeboektWorden = true;
    }
    void TearDown() override
    {
        // Opened before the base class tears down, because a test that stops early on a failed
        // ASSERT may leave a handler in its wait loop, which ends only when this flag is set.
        release = true;
        DemoDossierFixture::TearDown();
    }

    // The statement the demo made from its third file.
    std::unique_ptr<TDOCh> statement()
    {
        // Only the fields set here are filled in; number and document name are looked up through
        // codanr 3. If no header has that codanr, `value(0)` gives an empty string and Volgnr
        // becomes 0. The caller owns the record, and with `OpenCoda(*statement(), 2, 3)` it is
        // gone once that statement ends.
        auto h = ksb::datasnap::makeRecord<TDOCh>();
        h->Bjnr = 1;
        h->SoortDoc = QStringLiteral("F");
        h->Dagb = QStringLiteral("BANK");
        h->Volgnr = column(QStringLiteral("SELECT volgnr FROM doc_headers WHERE codanr = 3")).value(0).toInt();
        h->Doc = column(QStringLiteral("SELECT doc FROM doc_headers WHERE codanr = 3")).value(0);
        h->Status = 1;
        return h;
    }
    // Walks the rows until the dataset's current record has the wanted volgnr, and leaves grid and
    // dataset on it. It searches only the current view: for a line that the view leaves out it
    // returns false, with the last row current.
    static bool select(TKSB0210Form &w, int volgnr)
    {
        for (int row = 0; row < w.CDScoda.RecordCount(); ++row) {
            w.GRIDcoda->setCurrentIndex(w.GRIDcoda->model()->index(row, 1));
            // Record numbers start at 1 and grid rows at 0, so grid row 0 goes with record 1.
            w.CDScoda.SetRecNo(row + 1);
            if (w.CDScoda.FieldByName(QStringLiteral("volgnr")).AsInteger() == volgnr)
                return true;
        }
        return false;
    }
    // Joins label and value of each row without a separator, so the label "Info : " and the value
    // "iets" become "Info : iets". Each row needs an item in both columns, since the pointers are
    // used unchecked.
    static QStringList details(TKSB0210Form &w)
    {
        QStringList out;
        for (int r = 0; r < w.GRIDdetails->rowCount(); ++r)
            out << w.GRIDdetails->item(r, 0)->text() + w.GRIDdetails->item(r, 1)->text();
        return out;
    }
    // ASSERT_TRUE returns from this helper only. A failing statement marks the test as failed, but
    // the test itself runs on.
    void sql(const QString &statement)
    {
        QSqlQuery q(db());
        ASSERT_TRUE(q.exec(statement)) << statement.toStdString();
    }

    // Atomic because the handler waits on one thread while the test presses buttons and changes
    // the gate on another.
    std::atomic<int> analyses{0};
    std::atomic<bool> release{false};
};

TEST_F(CodaStatementWindow, ShowsTheLinesTheirPartsAndTheProposal)
{
    // Adds three lines to the communication: one without a code, one with a code but no value, and
    // one with an unknown code and a value. Only the last gives a row in the details below, under
    // the general label "Info : ".
    sql(QStringLiteral("UPDATE coda_lines SET meddata = meddata || char(10) || 'XX' || char(10) || 'S_001NAM: ' || char(10) || "
                       "'S_999ABC:iets' WHERE codanr = 3 AND volgnr = 2"));
    TKSB0210Form w(dm.get());
    auto h = statement();
    w.OpenCoda(*h, 2, 3);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Codabestand nr 3 van document ") + h->Doc);
    EXPECT_EQ(w.CBweergave->currentIndex(), 1);
    EXPECT_EQ(w.CDScoda.RecordCount(), 3); // the booked lines (by the server or by hand) are not shown
    // View 0 includes the booked lines too: the 3 of view 1 plus 2 booked ones make 5.
    w.CBweergave->setCurrentIndex(0);
    EXPECT_EQ(w.CDScoda.RecordCount(), 5);

    ASSERT_TRUE(select(w, 2)); // a proposal by the counterparty's account, typed communication 101
    EXPECT_EQ(w.LBLmed->text(), QStringLiteral("(Gestr.Mededeling : 101)"));
    EXPECT_FALSE(w.LBLverrichting->text().isEmpty());
    EXPECT_EQ(details(w), (QStringList{QStringLiteral("Rek.Nr TegenpartijBE62510007547061"),
                                       QStringLiteral("BIC CodeGKCCBEBB"),
                                       QStringLiteral("Gestructureerde Mededeling : +++000/0000/00202+++"),
                                       QStringLiteral("Info : iets")}));
    // Measured with the grid's own font, so the check holds whatever font the platform gives; 170
    // is the lower limit that applies besides it.
    const QFontMetrics metrics(w.GRIDdetails->font());
    EXPECT_GT(w.GRIDdetails->columnWidth(0), metrics.horizontalAdvance(QStringLiteral("Gestructureerde Mededeling : ")))
        << "the labels are read whole";
    EXPECT_GE(w.GRIDdetails->columnWidth(0), 170);
    EXPECT_FALSE(w.LBLkl->text().isEmpty());
    EXPECT_EQ(w.LBLrekening->text().left(6), QStringLiteral("440000"));
    EXPECT_EQ(w.LBLdoc->text(), QStringLiteral("(Geen)"));
    EXPECT_EQ(w.PNLanalyse->objectName(), QStringLiteral("PANELorangestyle"));
    EXPECT_TRUE(w.BTNaccept->isEnabled() && w.BTNweigeren->isEnabled() && w.BTNmanueel->isEnabled());

    ASSERT_TRUE(select(w, 3)); // accepted
    EXPECT_FALSE(w.BTNaccept->isEnabled() || w.BTNmanueel->isEnabled());
    EXPECT_TRUE(w.BTNweigeren->isEnabled());
    // The style checked below is left over from the line selected before this one, so the order of
    // these selections matters.
    ASSERT_TRUE(select(w, 1)); // booked: none of the three, the panel keeps its style
    EXPECT_FALSE(w.BTNaccept->isEnabled() || w.BTNweigeren->isEnabled() || w.BTNmanueel->isEnabled());
    EXPECT_EQ(w.PNLanalyse->objectName(), QStringLiteral("PANELgreenstyle"));

    // A line of a payment order file.
    sql(QStringLiteral("UPDATE coda_lines SET lnk_betnr = 7, lnk_ref = 'BETAAL-12' WHERE codanr = 3 AND volgnr = 4"));
    // The SQL above changed the table behind the window's back. Without this reread the dataset
    // would still hold the line as it was.
    w.LeesCodaLijnen(-1);
    ASSERT_TRUE(select(w, 4));
    EXPECT_EQ(w.LBLkl->text(), QStringLiteral("XML Betalingsopdracht (BETAAL-12)"));
    EXPECT_TRUE(w.LBLdoc->text().isEmpty() && w.LBLrekening->text().isEmpty());

    // Accepting the proposal.
    ASSERT_TRUE(select(w, 2));
    // The status is read straight after the click without waiting, so accepting has to be complete
    // in the database when the click handler returns.
    QTest::mouseClick(w.BTNaccept, Qt::LeftButton);
    EXPECT_EQ(column(QStringLiteral("SELECT status FROM coda_lines WHERE codanr = 3 AND volgnr = 2")),
              QStringList{QStringLiteral("2")});
}

TEST_F(CodaStatementWindow, OneRunAtATimeAndBookingRefreshesTheStatement)
{
    TKSB0210Form w(dm.get());
    w.OpenCoda(*statement(), 2, 3);
    QTest::mouseClick(w.BTNanalyse, Qt::LeftButton);
    // Waits until the first run is held at the server. Only then is the second press certain to
    // meet a running analysis.
    ASSERT_TRUE(waitFor([&] { return analyses == 1; }));
    QTest::mouseClick(w.BTNanalyse, Qt::LeftButton);
    EXPECT_TRUE(w.ThreadBusy);
    release = true;
    ASSERT_TRUE(waitFor([&] { return !w.ThreadBusy; }));
    // Still 1 after the run has ended: the second press was dropped, not queued for later.
    EXPECT_EQ(analyses, 1);

    bool refreshed = false;
    w.DoRefreshParent = [&] { refreshed = true; };
    sql(QStringLiteral("UPDATE coda_lines SET status = 2, lnk_kl = 'L', lnk_klnr = '000002/000', lnk_brs = '440000' "
                       "WHERE codanr = 3 AND volgnr = 2"));
    w.LeesCodaLijnen(-1);
    ASSERT_TRUE(w.BTNboeken->isEnabled());
    QTest::mouseClick(w.BTNboeken, Qt::LeftButton);
    // Both conditions are needed: the refresh callback must have run and the thread must be
    // finished before the table and the dataset are compared.
    ASSERT_TRUE(waitFor([&] { return refreshed && !w.ThreadBusy; }));
    EXPECT_EQ(column(QStringLiteral("SELECT status FROM coda_lines WHERE codanr = 3 AND volgnr = 2")),
              QStringList{QStringLiteral("3")});
    EXPECT_EQ(w.CDScoda.RecordCount(), 1); // view 1: both accepted lines were booked

    // A refusal of the server is shown when the run ends.
    messages();
    // The header is changed in the database only and the window is not reread, so the click still
    // starts a run and the refusal comes from the server.
    sql(QStringLiteral("UPDATE doc_headers SET status = 2 WHERE codanr = 3"));
    QTest::mouseClick(w.BTNboeken, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !w.ThreadBusy; }));
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QLatin1String("FOUT : Bij Boeken van CODA-bestand"))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QLatin1String("definitief geboekt"))) << shown[0].toStdString();
}

// The analysis finds the supplier's invoice that the line's structured communication
// names, and the panel shows it; with KSB_SCREENSHOTS set the window goes to that folder.
TEST_F(CodaStatementWindow, TheAnalysisShowsTheInvoiceALinePays)
{
    // Takes the supplier's first purchase invoice, by volgnr, that has no line with a closed
    // afpcode, as "AANK-" followed by the trimmed document name. The size check below stops the
    // test if the demo data has none.
    const QStringList invoice = column(QStringLiteral(
        "SELECT dagb || '-' || TRIM(doc) FROM doc_headers WHERE dossierid = 1 AND soortdoc = 'A' AND klnr = '000002/000' "
        "AND dagb = 'AANK' AND status >= 1 AND NOT EXISTS (SELECT 1 FROM doc_lines l JOIN afp_closed x ON x.dossierid = "
        "l.dossierid AND x.afpcode = l.afpcode AND x.klnr = l.klnr WHERE l.dossierid = doc_headers.dossierid AND l.bjnr = "
        "doc_headers.bjnr AND l.soortdoc = 'A' AND l.dagb = doc_headers.dagb AND l.volgnr = doc_headers.volgnr) ORDER BY "
        "volgnr LIMIT 1"));
    ASSERT_EQ(invoice.size(), 1);
    sql(QStringLiteral("UPDATE doc_headers SET gm = '+++000/0000/00202+++' WHERE dossierid = 1 AND soortdoc = 'A' AND "
                       "klnr = '000002/000' AND dagb || '-' || TRIM(doc) = '%1'")
            .arg(invoice[0]));
    // Nothing has to be held in this test, so the gate is open before the button is pressed.
    release = true;
    TKSB0210Form w(dm.get());
    w.resize(1000, 700);
    w.show();
    w.OpenCoda(*statement(), 2, 3);
    QTest::mouseClick(w.BTNanalyse, Qt::LeftButton);
    // An idle window alone could also mean that the run has not begun; the count shows that it
    // reached the server.
    ASSERT_TRUE(waitFor([&] { return analyses == 1 && !w.ThreadBusy; }));
    ASSERT_TRUE(select(w, 2));
    // The 2 extra characters are the "A-" in front of the invoice name; whatever the label shows
    // after that is not compared here.
    EXPECT_EQ(w.LBLdoc->text().left(invoice[0].size() + 2), QStringLiteral("A-") + invoice[0]) << w.LBLdoc->text().toStdString();
    EXPECT_TRUE(w.LBLdoc->text().contains(QLatin1String("+++000/0000/00202+++"))) << w.LBLdoc->text().toStdString();
    EXPECT_EQ(w.LBLrekening->text().left(6), QStringLiteral("440000"));
    EXPECT_FALSE(w.LBLkl->text().isEmpty());
    EXPECT_TRUE(w.BTNaccept->isEnabled());
    // An unset or empty variable skips the picture. Pending events are handled first, so the grab
    // shows the labels as they are after the analysis.
    if (const QString out = qEnvironmentVariable("KSB_SCREENSHOTS"); !out.isEmpty()) {
        QApplication::processEvents();
        w.grab().save(out + QStringLiteral("/coda-after-analysis.png"));
    }
}

// The relations window as the picker: the customer the user chose.
class OneCustomer : public ksb::session::RelationPicker {
public:
    OneCustomer()
    {
        adr.KL = QStringLiteral("K");
        adr.KLNR = QStringLiteral("000004/000");
    }
    // Does not record the kind, so the check on `asked` also pins down that the window searches
    // through ZoekAdres2.
    int ZoekAdres(const QString &, const QString &, int, int) override { return 1; }
    int ZoekAdres2(const QString &kind, const QString &, int, int) override
    {
        asked = kind;
        return 1;
    }
    int ShowModal() override { return 1; }
    // The address stays owned by the picker, so the pointer is valid only as long as the picker
    // lives.
    TADR *GetCurrAdr() override { return &adr; }
    TADRKSB *GetCurrKSB() override { return nullptr; }
    TADRContact *GetCurrContact() override { return nullptr; }
    QString CurrentRowValue(const QString &) const override { return {}; }
    TADR adr;
    // Static because the window creates its own picker through the factory and the test never gets
    // hold of that object.
    static inline QString asked;
};

TEST_F(CodaStatementWindow, AssignsTheCounterpartysAccountToACustomer)
{
    // Set before the button is pressed, as the window gets its picker from this factory, and set
    // back to null at the end so later tests do not receive this one.
    ksb::session::relationPickers().Create = [](QWidget *) { return std::make_unique<OneCustomer>(); };
    TKSB0210Form w(dm.get());
    w.OpenCoda(*statement(), 2, 3);
    w.CBweergave->setCurrentIndex(0);
    ASSERT_TRUE(select(w, 5));
    QTest::mouseClick(w.BTNklant, Qt::LeftButton);
    EXPECT_EQ(OneCustomer::asked, QStringLiteral("K"));
    // The kind and number of the picked address, "K" and "000004/000", are stored under the IBN of
    // the line's counterparty and read back joined.
    EXPECT_EQ(column(QStringLiteral("SELECT kl || klnr FROM coda_accounts WHERE iban = 'BE43068999999501'")),
              QStringList{QStringLiteral("K000004/000")});
    // A line without the counterparty's account: the refusal is shown.
    messages();
    ASSERT_TRUE(select(w, 4));
    QTest::mouseClick(w.BTNklant, Qt::LeftButton);
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QLatin1String("FOUT : bij instellen Klant/Leverancier"))) << shown[0].toStdString();
    ksb::session::relationPickers().Create = nullptr;
}

TEST_F(CodaStatementWindow, TheStatementWindowShowsThemBesideAStatementFromAFile)
{
    TKSB0200Form doc(dm.get());
    doc.show();
    const int volgnr = statement()->Volgnr;
    doc.OpenDoc(1, QStringLiteral("F"), QStringLiteral("BANK"), volgnr, -1, -1);
    // An ASSERT, because the lines below use the pointer.
    ASSERT_NE(doc.KSB0210, nullptr);
    EXPECT_TRUE(doc.KSB0210->CurrIsShowing);
    EXPECT_EQ(doc.KSB0210->CurrCODAnr, 3);
    EXPECT_GT(doc.KSB0210->CDScoda.RecordCount(), 0);
    // Opened in the same window, so the pane shown for the previous statement has to be hidden
    // again.
    doc.OpenDoc(1, QStringLiteral("F"), QStringLiteral("BANK"), 1, -1, -1); // a statement entered by hand
    EXPECT_FALSE(doc.KSB0210->CurrIsShowing);
}

TEST_F(CodaStatementWindow, PaneHeightSettingStaysInTheParameterFolder)
{
    QTemporaryDir pars;
    ParFolder = pars.path();
    // A login name with a path in it must not move the settings file out of the parameter folder;
    // the next check compares the folders.
    UserLoginName = QStringLiteral("../jan");
    const QString file = TKSB0210Form::SettingFile();
    EXPECT_EQ(QFileInfo(file).absolutePath(), QDir(pars.path()).absolutePath());
    // A null content means that there is no file. Only the whole number 300 is taken over; a
    // missing file, "300.5" and "veel" all give the default of 286.
    const struct {
        const char *content;
        int height;
    } cases[] = {{nullptr, 286}, {"300\r\n", 300}, {"300.5\r\n", 286}, {"veel\r\n", 286}};
    for (const auto &c : cases) {
        // Removes the file of the previous case, so that each case starts without one.
        QFile::remove(file);
        if (c.content) {
            // The file object ends with this block, which closes the file and writes out its
            // buffer before PaneHeight reads it.
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        EXPECT_EQ(TKSB0210Form::PaneHeight(), c.height) << (c.content ? c.content : "no file");
    }
    // Both are globals that outlive the test, and the temporary folder is deleted when it ends.
    ParFolder.clear();
    UserLoginName.clear();
}

} // namespace
