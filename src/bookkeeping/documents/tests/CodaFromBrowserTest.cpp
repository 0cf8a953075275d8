// The journals browser's statement-file buttons as a user drives them against the stand-in:
// which journal kinds offer them, the windows they open, and a bank's statement file taken
// from the watch folder to statements in the account's financial journal, once, and its
// transactions analysed, accepted and booked from the statement opened in the browser.
#include "CodaParser.h"
#include "DemoDossierFixture.h"
#include "DocumentWindows.h"
#include "KSB0000.h"
#include "KSB1360.h"
#include "KSB1460.h"
#include "KSB0200.h"
#include "KSB0210.h"
#include "KSB0111.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "DateTime.h"
#include "Presenter.h"
#include "WindowRegistry.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace ClientVar;
using ksb::standin::codaRecord;
using ksb::ui::Presenter;

namespace {

QString digits(qint64 v, int width)
{
    return QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0'));
}

// One statement of `iban` in the banks' layout: `paper` its number, amounts in thousandths.
// `extra` are its movement and information records, `debit` and `credit` their totals.
QStringList statement(const QString &iban, int paper, qint64 oldMilli, const QStringList &extra, qint64 debit,
                      qint64 credit, int counted)
{
    const QString day = QDate::currentDate().toString(QStringLiteral("ddMMyy"));
    const QString zone = iban.leftJustified(34) + QStringLiteral("EUR");
    const qint64 newMilli = oldMilli + credit - debit;
    return QStringList{codaRecord({{1, QStringLiteral("00000")}, {6, day}, {128, QStringLiteral("2")}}),
                       codaRecord({{1, QStringLiteral("12")}, {3, digits(paper, 3)}, {6, zone},
                                   {43, QStringLiteral("0")}, {44, digits(oldMilli, 15)}, {59, day}})}
           + extra
           + QStringList{codaRecord({{1, QStringLiteral("8")}, {2, digits(paper, 3)}, {5, zone}, {42, QStringLiteral("0")},
                                     {43, digits(newMilli, 15)}, {58, day}}),
                         codaRecord({{1, QStringLiteral("9")}, {17, digits(counted, 6)}, {23, digits(debit, 15)},
                                     {38, digits(credit, 15)}})};
}

// Record 2.1 of movement `seq`, detail `detail`; a negative amount is a debit. A
// communication of twelve digits is sent as a structured one.
QString movement(int seq, int detail, qint64 milli, const QString &comm, char glob = '0')
{
    static const QRegularExpression twelveDigits(QStringLiteral("^\\d{12}$"));
    const bool structured = twelveDigits.match(comm).hasMatch();
    return codaRecord({{1, QStringLiteral("21")}, {3, digits(seq, 4)}, {7, digits(detail, 4)},
                       {11, QStringLiteral("REF%1").arg(seq)}, {32, milli < 0 ? QStringLiteral("1") : QStringLiteral("0")},
                       {33, digits(std::abs(milli), 15)}, {54, QStringLiteral("00150000")},
                       {62, structured ? QStringLiteral("1") : QStringLiteral("0")},
                       {63, structured ? QStringLiteral("101") + comm : comm}, {125, QString(QLatin1Char(glob))}});
}

class CodaFromBrowser : public DemoDossierFixture {
protected:
    void SetUp() override
    {
        DemoDossierFixture::SetUp();
        RegisterDocumentWindows(dm.get());
        CodaOms = watch.path();
        CodaPar1 = QStringLiteral("COD");
        BJAfgesloten = false;
        BJKanErGeboektWorden = true; // the open year, as the dossier's opening leaves it
        ParFolder = dir.path() + u'/'; // window positions go to the test's own folder
    }
    // The dossier's currencies, as the dossier's opening reads them.
    void readParameters() override
    {
        DemoDossierFixture::readParameters();
        ASSERT_TRUE(dm->LeesDOSPar(false, false, false, false, true, false, false, false, false, false, false));
        DefaultMunt = QStringLiteral("EUR");
    }
    void TearDown() override
    {
        browsers.clear();
        ParFolder.clear();
        CodaOms.clear();
        CodaPar1.clear();
        DemoDossierFixture::TearDown();
    }

    // A journals browser as the menu opens it, on the default journal of `kind`.
    QWidget *browser(const char *kind)
    {
        const auto *opener = ksb::session::findOpener(QStringLiteral("TKSB0000Form"));
        EXPECT_NE(opener, nullptr);
        if (!opener)
            return nullptr;
        browsers.emplace_back(opener->create(nullptr));
        QWidget *w = browsers.back().get();
        w->show();
        EXPECT_TRUE(opener->entry(w, QStringLiteral("Opstarten"), {QLatin1String(kind)}));
        return w;
    }
    static QPushButton *button(QWidget *w, const char *name)
    {
        auto *b = w->findChild<QPushButton *>(QLatin1String(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    template <class Form> static Form *shown(QWidget *owner)
    {
        for (Form *f : owner->findChildren<Form *>())
            if (f->isVisible())
                return f;
        return nullptr;
    }
    static QPushButton *byText(QWidget *w, const QString &text)
    {
        for (auto *b : w->findChildren<QPushButton *>())
            if (b->text() == text)
                return b;
        ADD_FAILURE() << "no button " << text.toStdString();
        return nullptr;
    }
    static bool selectFile(TStatementFilesForm &w, int codanr)
    {
        for (int row = 0; row < w.CDSh.RecordCount(); ++row) {
            w.GRIDh->setCurrentIndex(w.GRIDh->model()->index(row, 1));
            if (w.Current("CodaNr").toInt() == codanr)
                return true;
        }
        return false;
    }
    // Drops the file in the watch folder and uploads it with the browser's button, as the
    // user does; then the stand-in runs the check the upload queued.
    void dropAndUpload(QWidget *w, const QString &name, const QByteArray &bytes)
    {
        QFile f(QDir(watch.path()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        QString log;
        Presenter::instance().answer(QStringLiteral("CodaForm"), [&log](QDialog &d) {
            auto *start = d.findChild<QPushButton *>(QStringLiteral("BTNok"));
            auto *close = d.findChild<QPushButton *>(QStringLiteral("BTNcancel"));
            QTest::mouseClick(start, Qt::LeftButton);
            EXPECT_TRUE(waitFor([close] { return close->text() == QLatin1String("Sluiten"); }, 20000));
            log = d.findChild<QPlainTextEdit *>(QStringLiteral("MEMOlog"))->toPlainText();
            QTest::mouseClick(close, Qt::LeftButton);
        });
        QTest::mouseClick(button(w, "BTNcoda_uploadwatchfolder"), Qt::LeftButton);
        EXPECT_TRUE(log.contains(QStringLiteral("SUCCES : uploaden van bestand \"%1\"").arg(name))) << log.toStdString();
        EXPECT_GE(ksb::standin::runPendingJobs(db()), 1);
    }
    // Opens statement `doc` from the browser and books its transactions as the user does:
    // the analysis of the file, every proposal of the statement's `lines` accepted, the
    // accepted lines booked; the statement's check then finds it in order and it is booked
    // definitively.
    void bookThroughTheWindows(TKSB0000Form &w, const QString &doc, int lines, int proposals)
    {
        QTest::mouseClick(w.BTNzoek, Qt::LeftButton);
        ASSERT_TRUE(w.CDSh.Locate(QStringLiteral("doc"), doc)) << doc.toStdString();
        w.GRIDh->setCurrentIndex(w.GRIDh->model()->index(w.CDSh.RecNo() - 1, 4));
        QTest::mouseClick(w.command(QStringLiteral("BTNopenen")), Qt::LeftButton);
        auto *st = qobject_cast<TKSB0200Form *>(w.KSB0200Form);
        ASSERT_TRUE(st && st->isVisible());
        ASSERT_TRUE(waitFor([st, doc] { return st->CurrDOCh.Doc.trimmed() == doc.trimmed(); }));
        TKSB0210Form *coda = st->KSB0210;
        ASSERT_TRUE(coda && coda->isVisible()) << "the statement's transactions beside it";

        QTest::mouseClick(coda->BTNanalyse, Qt::LeftButton);
        ASSERT_TRUE(waitFor([coda] { return !coda->ThreadBusy; }, 20000));
        EXPECT_EQ(coda->CDScoda.RecordCount(), lines) << "the lines of this statement only";
        int accepted = 0;
        for (int row = 0; row < coda->CDScoda.RecordCount(); ++row) {
            coda->GRIDcoda->setCurrentIndex(coda->GRIDcoda->model()->index(row, 1));
            if (coda->CDScoda.FieldByName(QStringLiteral("status")).AsInteger() != 1)
                continue;
            EXPECT_FALSE(coda->CDScoda.FieldByName(QStringLiteral("lnk_klnr")).AsString().isEmpty());
            ASSERT_TRUE(coda->BTNaccept->isEnabled());
            QTest::mouseClick(coda->BTNaccept, Qt::LeftButton);
            ++accepted;
        }
        EXPECT_EQ(accepted, proposals) << "the analysis proposed the statement's invoices";
        ASSERT_TRUE(coda->BTNboeken->isEnabled());
        QTest::mouseClick(coda->BTNboeken, Qt::LeftButton);
        ASSERT_TRUE(waitFor([coda] { return !coda->ThreadBusy; }, 20000));
        const QStringList shown = messages();
        EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('|')).toStdString();

        EXPECT_TRUE(waitFor([st] { return st->MEMOctrl->toPlainText().startsWith(QLatin1String("Document OK")); }))
            << st->MEMOctrl->toPlainText().toStdString();
        // The booked lines can be opened in the line frame beside the transactions.
        ASSERT_GT(st->CDSd2.RecordCount(), 0);
        st->GRIDd2->setFocus();
        ASSERT_TRUE(st->BTNmain_edit->isEnabled()) << "the booking run's lines can be changed";
        QTest::keyClick(st->GRIDd2, Qt::Key_F2);
        ASSERT_EQ(st->FCurrFrame, st->Frame_Edit);
        screenshot(st, QStringLiteral("statement-%1-line-frame").arg(doc.trimmed()));
        screenshot(coda, QStringLiteral("statement-%1-transactions").arg(doc.trimmed()));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : st, Qt::Key_Escape);
        ASSERT_EQ(st->FCurrFrame, nullptr);
        EXPECT_TRUE(waitFor([st] { return st->MEMOctrl->toPlainText().startsWith(QLatin1String("Document OK")); }));
        ASSERT_TRUE(st->BTNmain_defboeken->isEnabled()) << "a statement in order can be booked definitively";
        QTest::mouseClick(st->BTNmain_defboeken, Qt::LeftButton);
        EXPECT_EQ(st->CurrDOCh.Status, 2);
        EXPECT_EQ(st->CurrEditLevel, TDocEditLevel::elDefGeboekt);
        EXPECT_FALSE(st->BTNmain_defboeken->isEnabled());
        EXPECT_TRUE(messages().isEmpty());
        st->close();
    }
    // With KSB_SCREENSHOTS set, the window as the user sees it goes to that folder.
    static void screenshot(QWidget *w, const QString &name)
    {
        if (const QString out = qEnvironmentVariable("KSB_SCREENSHOTS"); !out.isEmpty()) {
            QApplication::processEvents();
            w->grab().save(out + u'/' + name + QStringLiteral(".png"));
        }
    }
    QString bankIban()
    {
        return column(QStringLiteral("SELECT iban FROM dagboeken WHERE dossierid = 1 AND bjnr = 1 AND dagb = 'BANK'")).value(0);
    }

    QTemporaryDir watch;
    std::vector<std::unique_ptr<QWidget>> browsers;
};

TEST_F(CodaFromBrowser, StatementFileButtonsFollowTheJournalKindAndOpenTheirWindows)
{
    QWidget *fin = browser("F");
    ASSERT_TRUE(fin);
    EXPECT_TRUE(button(fin, "BTNcoda")->isEnabled());
    EXPECT_TRUE(button(fin, "BTNcoda_uploadwatchfolder")->isEnabled());
    EXPECT_FALSE(button(fin, "BTNsoda")->isEnabled());
    QTest::mouseClick(button(fin, "BTNcoda"), Qt::LeftButton);
    auto *files = shown<TKSB1360Form>(fin);
    ASSERT_TRUE(files) << "the CODA files window";
    EXPECT_EQ(files->windowTitle(), QStringLiteral("Beheer CODA-Bestanden"));
    EXPECT_EQ(files->CDSh.RecordCount(), 3) << "the demo dossier's files";
    files->close();

    // The upload window opens whatever the count.
    bool asked = false;
    Presenter::instance().answer(QStringLiteral("CodaForm"), [&asked](QDialog &d) {
        asked = d.findChild<QLabel *>(QStringLiteral("LBLstart"))->text().startsWith(QLatin1String("Er zijn 0 nieuw(e)"));
        d.reject();
    });
    QTest::mouseClick(button(fin, "BTNcoda_uploadwatchfolder"), Qt::LeftButton);
    EXPECT_TRUE(asked);

    QWidget *misc = browser("D");
    ASSERT_TRUE(misc);
    EXPECT_FALSE(button(misc, "BTNcoda")->isEnabled());
    ASSERT_TRUE(button(misc, "BTNsoda")->isEnabled());
    QTest::mouseClick(button(misc, "BTNsoda"), Qt::LeftButton);
    auto *payroll = shown<TKSB1460Form>(misc);
    ASSERT_TRUE(payroll) << "the SODA files window";
    EXPECT_EQ(payroll->CDSh.RecordCount(), 2);
    payroll->close();

    QWidget *purchases = browser("A");
    for (const char *name : {"BTNcoda", "BTNcoda_uploadwatchfolder", "BTNsoda"})
        EXPECT_FALSE(button(purchases, name)->isEnabled()) << name;

    // A viewer sees the buttons by the journal's kind; the bank files and the upload are
    // for users who may book.
    Presenter::instance().takeHistory();
    KSBLevel = ulViewer;
    QWidget *viewer = browser("F");
    ASSERT_TRUE(button(viewer, "BTNcoda")->isEnabled());
    QTest::mouseClick(button(viewer, "BTNcoda"), Qt::LeftButton);
    QTest::mouseClick(button(viewer, "BTNcoda_uploadwatchfolder"), Qt::LeftButton);
    EXPECT_EQ(shown<TKSB1360Form>(viewer), nullptr);
    for (const auto &s : Presenter::instance().takeHistory())
        EXPECT_NE(s.name, QStringLiteral("CodaForm"));
}

TEST_F(CodaFromBrowser, AStatementFileFromTheWatchFolderIsMadeAnalysedAndBookedOnce)
{
    const QString iban = bankIban();
    ASSERT_FALSE(iban.isEmpty());
    // Two customers' invoices and a supplier's, each with its structured communication.
    const struct {
        const char *dagb;
        int volgnr;
        const char *gm;
    } invoices[] = {{"VERK", 2, "+++000/0000/10508+++"}, {"VERK", 3, "+++000/0000/10609+++"}, {"AANK", 3, "+++000/0000/10710+++"}};
    for (const auto &i : invoices)
        ASSERT_EQ(column(QStringLiteral("UPDATE doc_headers SET gm = ? WHERE dossierid = 1 AND bjnr = 1 AND dagb = ? AND "
                                        "volgnr = ? RETURNING volgnr"),
                         {QLatin1String(i.gm), QLatin1String(i.dagb), i.volgnr})
                      .size(),
                  1);
    // Two statements: the first with a collective transfer of the two customers' payments
    // and a free message of the bank, the second with the payment to the supplier.
    const QString message = codaRecord({{1, QStringLiteral("4")}, {3, QStringLiteral("0002")}, {7, QStringLiteral("0000")},
                                        {33, QStringLiteral("Onze kantoren zijn gesloten op 1 mei.")}});
    const QStringList first = statement(iban, 101, 1000000,
                                        {movement(1, 0, 477950, QStringLiteral("Verzamelde ontvangsten"), '1'),
                                         movement(1, 1, 387200, QStringLiteral("000000010508")),
                                         movement(1, 2, 90750, QStringLiteral("000000010609")), message},
                                        0, 477950, 5);
    const QStringList second =
        statement(iban, 102, 1477950, {movement(1, 0, -580800, QStringLiteral("000000010710"))}, 580800, 0, 3);
    const QByteArray bytes = (first + second).join(QStringLiteral("\r\n")).toLatin1() + "\r\n";

    auto *w = static_cast<TKSB0000Form *>(browser("F"));
    ASSERT_TRUE(w);
    ASSERT_EQ(w->SelDagb, QStringLiteral("BANK"));
    dropAndUpload(w, QStringLiteral("uittreksels.cod"), bytes);
    const int nr = column(QStringLiteral("SELECT MAX(codanr) FROM coda_files WHERE dossierid = 1")).value(0).toInt();

    QTest::mouseClick(button(w, "BTNcoda"), Qt::LeftButton);
    auto *files = shown<TKSB1360Form>(w);
    ASSERT_TRUE(files);
    ASSERT_TRUE(selectFile(*files, nr));
    screenshot(files, QStringLiteral("coda-files-from-browser"));
    EXPECT_EQ(files->Current("Status").toInt(), 2) << files->Current("CheckMessages").toString().toStdString();
    QPushButton *book = byText(files, QStringLiteral("CODA-bestand Boeken"));
    ASSERT_TRUE(book && book->isEnabled());
    QTest::mouseClick(book, Qt::LeftButton);
    ASSERT_TRUE(selectFile(*files, nr));
    EXPECT_EQ(files->Current("Status").toInt(), 3);
    EXPECT_EQ(files->Current("dagb").toString(), QStringLiteral("BANK"));
    files->close();

    const QString made = QStringLiteral("SELECT bs || '/' || es FROM doc_headers WHERE dossierid = 1 AND soortdoc = 'F' "
                                        "AND dagb = 'BANK' AND codanr = %1 ORDER BY volgnr")
                             .arg(nr);
    EXPECT_EQ(column(made), (QStringList{QStringLiteral("1000.0/1477.95"), QStringLiteral("1477.95/897.15")}));
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM coda_lines WHERE dossierid = 1 AND codanr = %1").arg(nr)).value(0),
              QStringLiteral("4"))
        << "the collective transfer, its two details and the payment";

    // The first statement from the browser: the server's analysis of the file, the
    // statement's proposals accepted, its lines booked, the statement booked definitively;
    // the second statement's payment stays proposed for its own statement.
    const QStringList docs =
        column(QStringLiteral("SELECT doc FROM doc_headers WHERE dossierid = 1 AND codanr = %1 ORDER BY volgnr").arg(nr));
    ASSERT_EQ(docs.size(), 2);
    const QString lineStates = QStringLiteral("SELECT detailnr || ':' || status FROM coda_lines WHERE dossierid = 1 AND "
                                              "codanr = %1 ORDER BY stmt, volgnr, detailnr")
                                   .arg(nr);
    bookThroughTheWindows(*w, docs.first(), 3, 2);
    EXPECT_EQ(column(lineStates),
              (QStringList{QStringLiteral("0:0"), QStringLiteral("1:3"), QStringLiteral("2:3"), QStringLiteral("0:1")}));
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM doc_lines WHERE dossierid = 1 AND dagb = 'BANK' AND volgnr = "
                                    "(SELECT MIN(volgnr) FROM doc_headers WHERE dossierid = 1 AND codanr = %1) AND kl = 'K'")
                         .arg(nr))
                  .value(0),
              QStringLiteral("2"))
        << "the two customers' payments";
    // The second statement from the browser: its one payment, to the supplier.
    bookThroughTheWindows(*w, docs.last(), 1, 1);
    EXPECT_EQ(column(lineStates),
              (QStringList{QStringLiteral("0:0"), QStringLiteral("1:3"), QStringLiteral("2:3"), QStringLiteral("0:3")}));
    EXPECT_EQ(column(QStringLiteral("SELECT status || ':' || bs || '/' || es FROM doc_headers WHERE dossierid = 1 AND "
                                    "codanr = %1 ORDER BY volgnr")
                         .arg(nr)),
              (QStringList{QStringLiteral("2:1000.0/1477.95"), QStringLiteral("2:1477.95/897.15")}))
        << "both statements booked definitively in the account's journal";

    // The same file again: refused with the reason, nothing made from it.
    dropAndUpload(w, QStringLiteral("opnieuw.cod"), bytes);
    const int again = column(QStringLiteral("SELECT MAX(codanr) FROM coda_files WHERE dossierid = 1")).value(0).toInt();
    ASSERT_GT(again, nr);
    QTest::mouseClick(button(w, "BTNcoda"), Qt::LeftButton);
    files = shown<TKSB1360Form>(w);
    ASSERT_TRUE(files);
    ASSERT_TRUE(selectFile(*files, again));
    EXPECT_EQ(files->Current("Status").toInt(), 1);
    EXPECT_TRUE(files->Current("CheckMessages").toString().contains(
        QStringLiteral("Uittreksel 101 van rekening %1 met oud saldo 1000.00 werd al ontvangen in CODA-bestand %2.").arg(iban).arg(nr)))
        << files->Current("CheckMessages").toString().toStdString();
    EXPECT_FALSE(byText(files, QStringLiteral("CODA-bestand Boeken"))->isEnabled());
    files->close();
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM doc_headers WHERE dossierid = 1 AND codanr = %1").arg(again)).value(0),
              QStringLiteral("0"));
}

} // namespace
