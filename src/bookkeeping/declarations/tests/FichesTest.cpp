// The fiches 281.50: the sets of the demo dossier in their tree, made from the bookkeeping
// after a pre-check or for manual entry, checked, sent, exported byte for byte, reset and
// deleted; the fiches of one set (add, mark, copy, renumber, print); one fiche zone by zone.
#include "ReturnFixture.h"

#include "KSB3600.h"
#include "KSB3601.h"
#include "KSB3602.h"
#include "DocumentCounters.h"
#include "KSB3610.h"
#include "ServerTextFile.h"

#include "ClientVar.h"
#include "DateTime.h"
#include "KSB500Objects.h"
#include "Presenter.h"
#include "QV5Controls.h"
#include "QVCalendar.h"
#include "Windows1252.h"

#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

using ksb::ui::Presenter;

namespace {

// Base for the window tests below. It fixes the year the demo set belongs to and offers helpers
// that read or select in the set tree, queue a confirmation and read a status straight from the
// database. FicheSet and FicheEditor build on it.
class Fiches : public ReturnFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to be called explicitly, because this override replaces it; the
        // forms opened in the tests take their `dm` from there.
        ReturnFixture::SetUp();
        // Taken from the clock, so no test may hard-code the year of the demo set: run in 2026,
        // the set is looked for under 2025.
        last = QDate::currentDate().year() - 1;
    }
    // Flattens the two tree levels into one list, with sets indented by two spaces, so a single
    // comparison covers order and nesting. The year rows count too: a size of 2 means one year
    // with one set.
    QStringList tree(TKSB3600Form &w)
    {
        QStringList out;
        for (int i = 0; i < w.TV->topLevelItemCount(); ++i) {
            QTreeWidgetItem *y = w.TV->topLevelItem(i);
            out << y->text(0);
            for (int j = 0; j < y->childCount(); ++j)
                out << QStringLiteral("  ") + y->child(j)->text(0);
        }
        return out;
    }
    // Selects through setCurrentItem, so the form reacts as it does to a user's choice. The cast
    // relies on the nodes under a year being TFICHETVI items. FAIL() only leaves this helper: the
    // calling test is marked as failed but carries on.
    void selectSet(TKSB3600Form &w, int year, int volgnr)
    {
        for (int i = 0; i < w.TV->topLevelItemCount(); ++i)
            for (int j = 0; j < w.TV->topLevelItem(i)->childCount(); ++j) {
                auto *n = static_cast<TFICHETVI *>(w.TV->topLevelItem(i)->child(j));
                if (n->Jaar == year && n->JaarVolgnr == volgnr) {
                    w.TV->setCurrentItem(n);
                    return;
                }
            }
        FAIL() << "no set " << volgnr << " of " << year;
    }
    // Queues the answer "yes" for a message box. It has to be called before the click that opens
    // the box, since that click returns only once the dialog is answered.
    void yes() { Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja"))); }
    // Reads the status from the database and not from the form, which can lag behind it. When the
    // set does not exist the result is an empty string, so a comparison with a status digit fails.
    QString status(int volgnr)
    {
        return column(QStringLiteral("SELECT status FROM fiche_h WHERE dossierid = 1 AND jaar = ? AND jaarvolgnr = ?"),
                      {last, volgnr})
            .value(0);
    }
    int last = 0;
};

TEST_F(Fiches, TreeShowsTheYearsSetsAndFollowsTheSelection)
{
    TKSB3600Form w(dm.get());
    EXPECT_EQ(w.CurrModelF28150, QStringLiteral("2025"));
    // The demo set is dated 15 January of the year after its income year, so the expected text
    // moves with the clock: for 2025 it reads "15/01/2026 10:30:00".
    const QString when = QDate(last + 1, 1, 15).toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" 10:30:00");
    EXPECT_EQ(tree(w), (QStringList{QStringLiteral("Inkomenstenjaar %1").arg(last),
                                    QStringLiteral("  Fiches 281.50 - 001 - %1 (demo) - (vanuit Boekhouding) - Originele "
                                                   "Verzending - Gecontroleerd, maar er zijn nog Fouten/Waarschuwingen - "
                                                   "Voorlopige aangifte, deze kan je niet Verwerken")
                                        .arg(when)}));
    // Nothing selected: nothing to act on.
    EXPECT_FALSE(w.BTNverwijderen->isEnabled());
    EXPECT_FALSE(w.BTNresetbestand->isEnabled());
    EXPECT_TRUE(w.BTNopmakenKSB->isEnabled());
    // The demo set has status 1, checked with errors remaining: it can be checked again but not
    // yet uploaded.
    selectSet(w, last, 1);
    EXPECT_TRUE(w.BTNControleren->isEnabled());
    EXPECT_FALSE(w.BTNUploaden->isEnabled());
    // A rebuild selects the same set again.
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(w.SelJaarVolgnr, 1);
    EXPECT_TRUE(w.BTNverwijderen->isEnabled());
    ASSERT_NE(w.TV->currentItem(), nullptr);

    // A viewer makes, checks and deletes nothing.
    ClientVar::KSBLevel = ulViewer;
    // The level is changed before this second window is built, so its buttons are set up for a
    // viewer from the start.
    TKSB3600Form v(dm.get());
    selectSet(v, last, 1);
    for (QPushButton *b : {v.BTNopmakenKSB, v.BTNopmakenMAN, v.BTNverwijderen, v.BTNControleren, v.BTNresetbestand})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(v.BTNzoek->isEnabled());
}

TEST_F(Fiches, StandInRefusesAViewersWrites)
{
    // Logs in as the viewer and calls the server method directly, so the refusal is tested apart
    // from the disabled buttons of the window.
    loginAs(QStringLiteral("kijker"));
    auto r = dm->GetKSBServerMethodsClient(false)->B_FICHE_ChangeStatus(QStringLiteral("28150"), last, 1, 0);
    ASSERT_TRUE(r);
    // A refusal arrives as an ordinary result with IsSuccess false; the status read next shows
    // that the demo set kept its 1.
    EXPECT_FALSE(r->IsSuccess);
    EXPECT_EQ(status(1), QStringLiteral("1"));
}

TEST_F(Fiches, SetFromTheBookkeepingAfterThePreCheck)
{
    // Two beneficiaries with fiche zones on last year's purchase lines, one sales document
    // and one purchase document unfinished.
    exec(QStringLiteral("DELETE FROM doc_lines"));
    // With lines and headers both emptied, the counters further down depend only on the four
    // documents made in this test.
    exec(QStringLiteral("DELETE FROM doc_headers"));
    // 10 March lies inside the year asked for in the dialog; the database keeps the date as a
    // number of days, hence the conversion.
    const double day = ksb::rtl::dateToDateTime(QDate(last, 3, 10));
    int volgnr = 0;
    // Writes a header, one line and, for an amount other than 0, a row for zone 2061. Each call
    // raises volgnr, so the four documents get the numbers 1 to 4 and their keys never clash.
    // Status 2 stands for finished and 0 for unfinished.
    const auto document = [&](const char *soort, int status, const QString &klnr, double amount) {
        ++volgnr;
        exec(QStringLiteral("INSERT INTO doc_headers (dossierid, bjnr, soortdoc, dagb, volgnr, status) VALUES (1, 9, ?, 'X', ?, ?)"),
             {QLatin1String(soort), volgnr, status});
        exec(QStringLiteral("INSERT INTO doc_lines (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, kl, klnr, datum) "
                             "VALUES (1, 9, ?, 'X', ?, 1, 'L', ?, ?)"),
             {QLatin1String(soort), volgnr, klnr, day});
        // The sales document passes 0 and gets no zone row, so it influences the counters but not
        // the amounts on the fiches.
        if (amount != 0)
            exec(QStringLiteral("INSERT INTO doc_d6 (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, fzone, "
                                 "bdoc) VALUES (1, 9, ?, 'X', ?, 1, 0, '2061', ?)"),
                 {QLatin1String(soort), volgnr, amount});
    };
    // Sorted by klnr, so the first supplier here also has the first fiche when the amounts are
    // compared below.
    const QStringList suppliers = column(QStringLiteral("SELECT klnr FROM dosadr WHERE dossierid = 1 AND kl = 'L' ORDER BY klnr"));
    ASSERT_GE(suppliers.size(), 2);
    // The first supplier gets 1000 + 250.5 = 1250.5 over two finished purchases, the second 300 on
    // an unfinished one. Together with the unfinished sale that makes one open purchase, one open
    // sale and two unfinished documents in all.
    document("A", 2, suppliers[0], 1000);
    document("A", 2, suppliers[0], 250.5);
    document("A", 0, suppliers[1], 300);
    document("V", 0, QStringLiteral(""), 0);

    TKSB3600Form w(dm.get());
    // The script runs while the dialog is open, inside the click on BTNopmakenKSB, so it must be
    // queued before that click. What it captures by reference is still alive then.
    Presenter::instance().answer(QStringLiteral("KSB3610Form"), [&](QDialog &d) {
        auto &f = static_cast<TKSB3610Form &>(d);
        EXPECT_FALSE(f.BTNok->isEnabled()) << "only after a pre-check";
        f.EDjaar->setValue(last);
        QTest::mouseClick(f.BTNcontrole, Qt::LeftButton);
        EXPECT_EQ(f.Tellers->EDaank->text(), QStringLiteral("1"));
        EXPECT_EQ(f.Tellers->EDverk->text(), QStringLiteral("1"));
        EXPECT_EQ(f.Tellers->EDonafgewerkt->text(), QStringLiteral("2"));
        EXPECT_EQ(f.CurrXTotal, 1) << "only sales count";
        // Queued from within the running script, because the question about provisional fiches
        // appears while BTNok of this dialog is being handled.
        Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
        QTest::mouseClick(f.BTNok, Qt::LeftButton);
    });
    QTest::mouseClick(w.BTNopmakenKSB, Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Er zijn nog 1 Fout(en).\nWilt u voorlopige fiches opmaken?")});
    EXPECT_EQ(column(QStringLiteral("SELECT voorlopig || oms FROM fiche_h WHERE jaar = ? AND jaarvolgnr = 2"), {last}),
              QStringList{QStringLiteral("J(vanuit Boekhouding)")});
    // The two lines of one beneficiary are added up on one fiche, and the unfinished purchase of
    // 300 is included as well.
    EXPECT_EQ(column(QStringLiteral("SELECT z.bbasis FROM fiche_z z WHERE z.jaar = ? AND z.jaarvolgnr = 2 AND "
                                     "z.fzone = '2061' ORDER BY z.fichevolgnr"),
                     {last}),
              (QStringList{QStringLiteral("1250.5"), QStringLiteral("300")}));
    // One year row, the demo set and the new set.
    EXPECT_EQ(tree(w).size(), 3);

    // Unfinished purchases alone make nothing provisional and ask nothing.
    exec(QStringLiteral("UPDATE doc_headers SET status = 2 WHERE soortdoc = 'V'"));
    // Only the purchase of 300 is still unfinished now. No answer for a message box is queued, as
    // none may appear; the empty message list after the click confirms it.
    Presenter::instance().answer(QStringLiteral("KSB3610Form"), [&](QDialog &d) {
        auto &f = static_cast<TKSB3610Form &>(d);
        f.EDjaar->setValue(last);
        QTest::mouseClick(f.BTNcontrole, Qt::LeftButton);
        QTest::mouseClick(f.BTNok, Qt::LeftButton);
    });
    QTest::mouseClick(w.BTNopmakenKSB, Qt::LeftButton);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(column(QStringLiteral("SELECT voorlopig FROM fiche_h WHERE jaar = ? AND jaarvolgnr = 3"), {last}),
              QStringList{QStringLiteral("N")});

    // A manual set: empty, grouped corrections of sending 17.
    Presenter::instance().answer(QStringLiteral("KSB3611Form"), [&](QDialog &d) {
        auto &f = static_cast<TKSB3611Form &>(d);
        f.EDjaar->setValue(last);
        // The position in the list is what gets stored: index 1 becomes the 1 in "(Manuele
        // Opmaak)/1/17", and the typed 17 becomes the last part.
        f.CB0025->setCurrentIndex(1);
        f.ED0026->setText(QStringLiteral("17"));
        QTest::mouseClick(f.BTNok, Qt::LeftButton);
    });
    QTest::mouseClick(w.BTNopmakenMAN, Qt::LeftButton);
    EXPECT_EQ(column(QStringLiteral("SELECT oms || '/' || v0025_typeenvoi || '/' || v0026 FROM fiche_h WHERE jaar = ? AND "
                                     "jaarvolgnr = 4"),
                     {last}),
              QStringList{QStringLiteral("(Manuele Opmaak)/1/17")});
    // A manual set consists of its header alone; the fiches are added later by hand.
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM fiche_d WHERE jaar = ? AND jaarvolgnr = 4"), {last}),
              QStringList{QStringLiteral("0")});
}

TEST_F(Fiches, CheckUploadExportResetAndDelete)
{
    TKSB3600Form w(dm.get());
    selectSet(w, last, 1);
    // Errors: a fiche without name.
    exec(QStringLiteral("UPDATE fiche_z SET oms = '' WHERE fichevolgnr = 2 AND fzone = '2013'"));
    QTest::mouseClick(w.BTNControleren, Qt::LeftButton);
    QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("Fiches gecontroleerd, maar er zijn nog Fouten/Waarschuwingen")));
    EXPECT_TRUE(shown.first().contains(QStringLiteral("Fiche 2 : de naam van de verkrijger ontbreekt.")));
    // Errors keep the set at status 1, whereas warnings alone let it rise to 2 in the next step.
    EXPECT_EQ(status(1), QStringLiteral("1"));
    // Warnings only: the fiche without amounts.
    exec(QStringLiteral("UPDATE fiche_z SET oms = 'Dubois' WHERE fichevolgnr = 2 AND fzone = '2013'"));
    QTest::mouseClick(w.BTNControleren, Qt::LeftButton);
    shown = messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("Fiches gecontroleerd en goedgekeurd, er zijn wel Waarschuwingen")));
    EXPECT_EQ(status(1), QStringLiteral("2"));
    // Nothing left.
    exec(QStringLiteral("UPDATE fiche_z SET oms = '1' WHERE fichevolgnr = 3 AND fzone = '2031'"));
    // Puts the set back to unchecked behind the form's back. The F5 that follows is needed because
    // the form works with the status it read when the tree was filled.
    exec(QStringLiteral("UPDATE fiche_h SET status = 0"));
    QTest::keyClick(&w, Qt::Key_F5);
    QTest::mouseClick(w.BTNControleren, Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Fiches Gecontroleerd en Goedgekeurd !")});
    EXPECT_TRUE(w.BTNUploaden->isEnabled());

    // The provisional set is not sent.
    yes();
    // Two messages are expected: the question answered by yes() and then the refusal. The status
    // stays 2, so a failed upload leaves the approval intact.
    QTest::mouseClick(w.BTNUploaden, Qt::LeftButton);
    shown = messages();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown.last().startsWith(QStringLiteral("Uploaden Fiches mislukt !")));
    EXPECT_EQ(status(1), QStringLiteral("2"));

    // Once final: the XML file exactly as the server wrote it, with CR LF line ends.
    exec(QStringLiteral("UPDATE fiche_h SET voorlopig = 'N'"));
    const QString path = dir.filePath(QStringLiteral("Fiche_28150_%1_1.xml").arg(last));
    QString proposed;
    // The proposed name has to be read before chooseFile replaces it with the test's own path.
    // chooseFile returns a script, which is why it is called a second time with the dialog.
    Presenter::instance().answer(QStringLiteral("SaveDialog"), [&](QDialog &d) {
        proposed = static_cast<QFileDialog &>(d).selectedFiles().value(0);
        Presenter::chooseFile(path)(d);
    });
    QTest::mouseClick(w.BTNexporterenXML, Qt::LeftButton);
    EXPECT_TRUE(proposed.endsWith(QStringLiteral("/Fiche_28150_%1_1.xml").arg(last))) << proposed.toStdString();
    QFile f(path);
    // Opened without text mode, so CR LF is compared as it stands in the file and is not
    // translated on reading.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Verzending>\r\n"));
    EXPECT_TRUE(bytes.contains(QStringLiteral("<f2114>Hélène</f2114>\r\n").toUtf8()));
    EXPECT_TRUE(bytes.endsWith("</Verzending>\r\n"));
    EXPECT_FALSE(bytes.contains("\n\n"));
    // Exporting moves the set to status 4, the state in which the deletion below is refused.
    EXPECT_EQ(status(1), QStringLiteral("4"));
    EXPECT_TRUE(w.SelOms.contains(QStringLiteral("Geëxporteerd naar XML")));

    // An exported set is not deleted; the refusal is shown and the set stays.
    yes();
    QTest::mouseClick(w.BTNverwijderen, Qt::LeftButton);
    shown = messages();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown.last().startsWith(QStringLiteral("Kan Fiches niet Verwijderen")));
    EXPECT_EQ(tree(w).size(), 2);

    // Reset, and the tree keeps the old status until the next search.
    QTest::mouseClick(w.BTNresetbestand, Qt::LeftButton);
    // A single message is expected and no answer was queued: the reset reports its result without
    // asking first.
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Reset uitgevoerd, de Fiches kunnen terug gewijzigd worden !")});
    EXPECT_EQ(status(1), QStringLiteral("0"));
    EXPECT_EQ(w.SelStatus, 4);

    // Deleted: the whole set and its fiches.
    yes();
    // This deletion succeeds while SelStatus still holds 4, so it is the status in the database,
    // now 0, that decides whether a set may go.
    QTest::mouseClick(w.BTNverwijderen, Qt::LeftButton);
    // The year row disappears together with its last set, leaving no empty branch.
    EXPECT_TRUE(tree(w).isEmpty());
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM fiche_d")), QStringList{QStringLiteral("0")});
    EXPECT_FALSE(w.BTNverwijderen->isEnabled());
}

TEST_F(Fiches, ExportNameStaysInsideTheFolder)
{
    // A kind from the server with a separator in it.
    exec(QStringLiteral("INSERT INTO fiche_h (dossierid, fiche, jaar, jaarvolgnr, status, voorlopig) VALUES "
                        "(1, '../x', ?, 7, 2, 'N')"),
         {last});
    // Built after the insert, because the tree is filled on construction and set 7 would otherwise
    // be missing from it.
    TKSB3600Form w(dm.get());
    selectSet(w, last, 7);
    QString proposed;
    // Notes the proposed name and then cancels, so no file is written.
    Presenter::instance().answer(QStringLiteral("SaveDialog"), [&](QDialog &d) {
        proposed = static_cast<QFileDialog &>(d).selectedFiles().value(0);
        Presenter::cancel()(d);
    });
    QTest::mouseClick(w.BTNexporterenXML, Qt::LeftButton);
    // The slash of "../x" becomes an underscore, giving "Fiche_.._x_", so the kind cannot add a
    // folder level to the path. The dots may stay, as they mean nothing without a separator.
    EXPECT_TRUE(proposed.endsWith(QStringLiteral("/Fiche_.._x_%1_7.xml").arg(last))) << proposed.toStdString();
    EXPECT_EQ(column(QStringLiteral("SELECT status FROM fiche_h WHERE jaarvolgnr = 7")), QStringList{"2"})
        << "cancelled: nothing asked of the server";
}

TEST(ServerText, SavedInTheEncodingItsDeclarationNames)
{
    const QString name = QStringLiteral("Hélène");
    // Each case pairs the server's text with the exact bytes to save. A lone LF, a lone CR and a
    // CR LF all become CR LF, and a final line end is added only when missing. Without a
    // declaration Windows-1252 is used: the euro sign becomes the single byte 80, while é is two
    // bytes in UTF-8 and one in the other two encodings.
    struct Case {
        QString text;
        QByteArray expected;
    } cases[] = {
        {QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>") + name + QStringLiteral("</a>"),
         QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a>") + name.toUtf8() + "</a>\r\n"},
        {QStringLiteral("<?xml version='1.0' encoding='windows-1252'?>\r<a>") + name + QStringLiteral("</a>\r\n"),
         QByteArray("<?xml version='1.0' encoding='windows-1252'?>\r\n<a>") + ksb::rtl::encodeWindows1252(name)
             + "</a>\r\n"},
        {QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a>") + name + QStringLiteral("</a>\n"),
         QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<a>") + name.toLatin1() + "</a>\r\n"},
        {QStringLiteral("<a>\u20ac</a>"), QByteArray("<a>\x80</a>\r\n")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ksb::declarations::ServerTextBytes(c.text), c.expected) << c.text.toStdString();
    // A file that cannot be created is reported by an exception, so a caller cannot mistake it for
    // a finished export.
    EXPECT_THROW(ksb::declarations::SaveServerText(QStringLiteral("/nonexistent-folder/x.xml"), QStringLiteral("<a/>")),
                 std::exception);
}

// Adds the window with the fiches of one set, opened on the demo set, and a readable form of its
// grid.
class FicheSet : public Fiches {
protected:
    // The status is handed to the window and not looked up here, so a test that changes fiche_h
    // must pass the matching value, as the approved set does with 2. The test owns the returned
    // window.
    std::unique_ptr<TKSB3602Form> open(int status = 0)
    {
        auto w = std::make_unique<TKSB3602Form>(dm.get());
        w->StelIn(QStringLiteral("Opmaak"), QStringLiteral("28150"), last, 1, status);
        return w;
    }
    // Turns each grid row into "mark number name". A row counts as marked when its first column
    // has an icon: "* 2 Hélène Dubois, ..." against "- 2 Hélène Dubois, ...".
    QStringList rows(TKSB3602Form &w)
    {
        QStringList out;
        const QAbstractItemModel *m = w.GRIDd->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << QStringLiteral("%1 %2 %3")
                       .arg(m->index(r, 0).data(Qt::DecorationRole).isNull() ? QStringLiteral("-") : QStringLiteral("*"))
                       .arg(m->index(r, 1).data().toString())
                       .arg(m->index(r, 2).data().toString());
        return out;
    }
};

TEST_F(FicheSet, AddMarkCopyRenumberAndPrint)
{
    auto w = open();
    EXPECT_EQ(rows(*w), (QStringList{QStringLiteral("- 1 Jan Peeters, Kerkstraat 1, Gent"),
                                     QStringLiteral("- 2 Hélène Dubois, Rue Haute 12, Brussel"),
                                     QStringLiteral("- 3 Bakkerij De Korf, Markt 5, Antwerpen")}));
    // The next fiche opens in the editor on the number the server gives.
    int opened = 0;
    // The script notes the number and closes the editor without pressing BTNok. The fiche row
    // exists all the same: numbers 4 and 9 are still there when the set is renumbered below.
    Presenter::instance().answer(QStringLiteral("KSB3601Form"), [&](QDialog &d) {
        opened = static_cast<TKSB3601Form &>(d).CurrFicheVolgnr;
        d.done(2);
    });
    QTest::mouseClick(w->BTNvolgende, Qt::LeftButton);
    EXPECT_EQ(opened, 4);
    // A numbered one; a taken number is refused and opens nothing.
    Presenter::instance().answer(QStringLiteral("EditParamsForm"), [](QDialog &d) {
        Presenter::setText(d, QStringLiteral("NUMfichevolgnr"), QStringLiteral("9"));
        Presenter::click(d, QStringLiteral("BTNOk"));
    });
    // This one click opens two dialogs in turn, first the number and then the editor, so both
    // scripts are queued beforehand.
    Presenter::instance().answer(QStringLiteral("KSB3601Form"), [&](QDialog &d) {
        opened = static_cast<TKSB3601Form &>(d).CurrFicheVolgnr;
        d.done(2);
    });
    QTest::mouseClick(w->BTNnieuwe, Qt::LeftButton);
    EXPECT_EQ(opened, 9);
    Presenter::instance().answer(QStringLiteral("EditParamsForm"), [](QDialog &d) {
        Presenter::setText(d, QStringLiteral("NUMfichevolgnr"), QStringLiteral("2"));
        Presenter::click(d, QStringLiteral("BTNOk"));
    });
    // Back to 0, otherwise the 9 from the previous step would hide whether an editor was opened.
    opened = 0;
    QTest::mouseClick(w->BTNnieuwe, Qt::LeftButton);
    EXPECT_EQ(opened, 0);
    // Nothing left in the queue proves that the number dialog really appeared, so the refusal came
    // after 2 was entered.
    EXPECT_EQ(Presenter::instance().pendingScripts(), 0);
    Presenter::instance().reset();

    // Marks stay on the same row.
    w->GRIDd->setCurrentIndex(w->GRIDd->model()->index(1, 1));
    QTest::mouseClick(w->BTNmarkeer, Qt::LeftButton);
    // Model rows count from 0 and RecNo from 1, so row 1 is record 2. Marking must not move the
    // current row.
    EXPECT_EQ(w->RecNo(), 2);
    EXPECT_TRUE(rows(*w)[1].startsWith(QStringLiteral("* 2 ")));
    EXPECT_TRUE(rows(*w)[0].startsWith(QStringLiteral("- 1 ")));

    // The marked fiche copied into a new set of this year.
    const int year = last + 1;
    // Only the year is filled in, so the rest of the dialog keeps its defaults, which lead to a
    // new set.
    Presenter::instance().answer(QStringLiteral("KSB3613Form"), [&](QDialog &d) {
        auto &f = static_cast<TKSB3613Form &>(d);
        f.EDjaar->setValue(year);
        QTest::mouseClick(f.BTNok, Qt::LeftButton);
    });
    QTest::mouseClick(w->BTNkopieren, Qt::LeftButton);
    // The copy keeps its fiche number 2 even though it is alone in the new set.
    EXPECT_EQ(column(QStringLiteral("SELECT fichevolgnr || ' ' || naamgem FROM fiche_d WHERE jaar = ?"), {year}),
              QStringList{QStringLiteral("2 Hélène Dubois, Rue Haute 12, Brussel")});
    // Compared with the count of the original fiche, so the check holds whatever number of zones
    // the demo data has.
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM fiche_z WHERE jaar = ?"), {year}),
              column(QStringLiteral("SELECT COUNT(*) FROM fiche_z WHERE jaar = ? AND fichevolgnr = 2"), {last}));

    // Renumbered: 1 2 3 4 9 become 1 to 5.
    QTest::mouseClick(w->BTNhernummeren, Qt::LeftButton);
    EXPECT_EQ(column(QStringLiteral("SELECT fichevolgnr FROM fiche_d WHERE jaar = ? ORDER BY 1"), {last}),
              (QStringList{"1", "2", "3", "4", "5"}));
    // Fiches 4 and 9 were never saved from the editor and have no zones, so only 1 to 3 appear
    // here, still attached to the same numbers.
    EXPECT_EQ(column(QStringLiteral("SELECT DISTINCT fichevolgnr FROM fiche_z WHERE jaar = ? ORDER BY 1"), {last}),
              (QStringList{"1", "2", "3"}));

    // Print parameters: the current fiche, or -1 for all.
    w->GRIDd->setCurrentIndex(w->GRIDd->model()->index(2, 1));
    // The second argument chooses between the current fiche (0) and all fiches (1). The third row
    // is current, and after renumbering it carries number 3.
    auto one = w->AfdrukParameters(QStringLiteral("31/12"), 0);
    EXPECT_EQ(one->FicheVolgnr, 3);
    EXPECT_EQ(one->RNr, 3600);
    EXPECT_EQ(one->RSoort, 3);
    EXPECT_EQ(one->RNaam, QStringLiteral("FICHES 281.50"));
    EXPECT_EQ(one->RToestand, QStringLiteral("31/12"));
    EXPECT_EQ(w->AfdrukParameters(QString(), 1)->FicheVolgnr, -1);
    w->EDsel->setText(QStringLiteral("zzz"));
    QTest::mouseClick(w->BTNzoek, Qt::LeftButton);
    // The search adds a % itself, so the typed text works as the start of a name. Nothing starts
    // with "zzz", which yields the empty list for the next check.
    EXPECT_EQ(w->EDsel->text(), QStringLiteral("zzz%"));
    EXPECT_EQ(w->AfdrukParameters(QString(), 0)->FicheVolgnr, 0) << "an empty list";
}

TEST_F(FicheSet, ApprovedSetIsReadOnly)
{
    exec(QStringLiteral("UPDATE fiche_h SET status = 2"));
    // Passes 2 to match the status just written; the window would otherwise start as if the set
    // could still be edited.
    auto w = open(2);
    for (QPushButton *b : {w->BTNvolgende, w->BTNwijzigen, w->BTNverwijderen, w->BTNallesverwijderen,
                           w->BTN2ToevoegenFiche, w->BTN2Openen})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    QString mode;
    // The editor still opens, but in mode V with BTNok disabled. As `mode` starts empty, the later
    // comparison also proves that the double click opened it.
    Presenter::instance().answer(QStringLiteral("KSB3601Form"), [&](QDialog &d) {
        mode = static_cast<TKSB3601Form &>(d).CurrMode;
        EXPECT_FALSE(static_cast<TKSB3601Form &>(d).BTNok->isEnabled());
        d.done(2);
    });
    w->show();
    // The position of a row is known only once the window is shown and laid out, so the clicks
    // have to wait for that.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    const QModelIndex first = w->GRIDd->model()->index(0, 1);
    // The plain click comes first because the view accepts a double click only on an item that was
    // pressed before.
    QTest::mouseClick(w->GRIDd->viewport(), Qt::LeftButton, {}, w->GRIDd->visualRect(first).center());
    QTest::mouseDClick(w->GRIDd->viewport(), Qt::LeftButton, {}, w->GRIDd->visualRect(first).center());
    EXPECT_EQ(mode, QStringLiteral("V"));
    // The server keeps the fiches as they are.
    auto f = ksb::datasnap::makeRecord<TFiche>();
    f->Fiche = QStringLiteral("28150");
    f->Jaar = last;
    f->JaarVolgnr = 1;
    // Calls the server directly with an insert, going round the disabled buttons, so the rule is
    // shown to hold on the server as well.
    auto r = dm->GetKSBServerMethodsClient(false)->B_FICHE_InsertUpdate(QStringLiteral("I"), f.get());
    EXPECT_FALSE(r->IsSuccess);
}

// Adds the editor for one fiche and a listing of its stored zones, so what is read can be compared
// with what is written back.
class FicheEditor : public Fiches {
protected:
    std::unique_ptr<TKSB3601Form> open(int nr)
    {
        auto w = std::make_unique<TKSB3601Form>(dm.get());
        w->StelIn(QStringLiteral("U"), QStringLiteral("2025"), last, 1, nr);
        return w;
    }
    // Gives each zone as "zone=text=amount" in zone order. A zone with only an amount reads
    // "2066==12.5", an empty one ends in "==0.0".
    QStringList zones(int nr)
    {
        return column(QStringLiteral("SELECT fzone || '=' || oms || '=' || bbasis FROM fiche_z WHERE jaar = ? AND "
                                     "jaarvolgnr = 1 AND fichevolgnr = ? ORDER BY fzone"),
                      {last, nr});
    }
};

TEST_F(FicheEditor, EveryZoneReadAndWrittenBackUnchanged)
{
    // Adds zones of different sorts: a date, a number kept as text, two memo lines with 2100
    // missing between them, and an amount.
    exec(QStringLiteral("INSERT INTO fiche_z (dossierid, fiche, jaar, jaarvolgnr, fichevolgnr, fzone, oms, bbasis) VALUES "
                        "(1, '28150', ?, 1, 1, '2012', '03/04/1970', 0), (1, '28150', ?, 1, 1, '2011', '70040312345', 0), "
                        "(1, '28150', ?, 1, 1, '2099', 'Eerste', 0), (1, '28150', ?, 1, 1, '2101', 'Derde', 0), "
                        "(1, '28150', ?, 1, 1, '2066', '', 12.5)"),
         {last, last, last, last, last});
    // 2059 is the control total, which the editor calculates again on saving. It is stored here
    // with the value that fits the amounts, or the comparison of before and after would differ on
    // this zone.
    exec(QStringLiteral("UPDATE fiche_z SET bbasis = 7962.5 WHERE fichevolgnr = 1 AND fzone = '2059'"));
    // Read after the changes above and before the editor opens, so it holds exactly what the
    // editor will load.
    const QStringList before = zones(1);
    auto w = open(1);
    EXPECT_EQ(w->EDf2013->text(), QStringLiteral("Peeters"));
    EXPECT_EQ(w->CBf2018->currentText(), QStringLiteral("België"));
    EXPECT_EQ(w->MEMOf2099->toPlainText(), QStringLiteral("Eerste\nDerde"));
    EXPECT_EQ(w->MEMOctrl->toPlainText(), QStringLiteral("Fiche 281.50 Ok\n"));
    EXPECT_EQ(w->MEMOctrl->property("colour").toString(), QStringLiteral("#4C654C"));
    QTest::mouseClick(w->BTNok, Qt::LeftButton);
    // Result 1 means the save was accepted and the window closed; a refused save leaves it at 0.
    EXPECT_EQ(w->result(), 1);
    // Memo lines are numbered anew from 2099; the zones are otherwise what was read.
    QStringList expected = before;
    // Only the number changes: the gap at 2100 is closed, so "Derde" moves up from 2101. The
    // sorted order of the list is not affected.
    expected.replaceInStrings(QStringLiteral("2101=Derde"), QStringLiteral("2100=Derde"));
    // The save also writes zones that are empty in the editor. Those are dropped only when they
    // were absent before, so a zone that lost its contents still shows up as a difference.
    QStringList after = zones(1);
    // Zones the fiche did not have come back empty.
    after.removeIf([&](const QString &z) { return z.endsWith(QLatin1String("==0.0")) && !before.contains(z); });
    EXPECT_EQ(after, expected);
}

TEST_F(FicheEditor, TotalsMemoCountryAndRefusedSave)
{
    auto w = open(3);
    // Amounts 100 / 100 with a computed total of 100: control total 300.
    w->Bedragen.value(QStringLiteral("2060"))->setText(QStringLiteral("100"));
    w->Bedragen.value(QStringLiteral("2065"))->setText(QStringLiteral("100"));
    w->BerekenTotaal();
    EXPECT_EQ(w->Bedragen.value(QStringLiteral("2064"))->text(), QStringLiteral("100.00"));
    // Six memo lines, the second blank: 2099, 2101, 2102.
    w->MEMOf2099->setPlainText(QStringLiteral("een\n \ndrie\nvier\nvijf\nzes"));
    // Date 0 is the empty date, and index -1 below means no country chosen. Both must be written
    // as empty text.
    w->EDf2012->SetDate(0);
    w->CBf2018->setCurrentIndex(-1);
    auto fiche = w->MaakFiche();
    // The map finds a zone by its number but sorts by key, so the order of writing is kept
    // separately in `order`.
    QMap<QString, std::pair<QString, double>> z;
    QStringList order;
    for (int i = 0; i < fiche->FicheData->Count(); ++i) {
        const TFicheDataItem &item = *(*fiche->FicheData)[i];
        z.insert(item.FZone, {item.Oms, item.BBasis});
        order << item.FZone;
    }
    // 100 + 100 for the two typed amounts and 100 for the computed 2064.
    EXPECT_EQ(z.value(QStringLiteral("2059")).second, 300);
    EXPECT_EQ(z.value(QStringLiteral("2012")).first, QString()) << "an empty date is no 30/12/1899";
    EXPECT_EQ(z.value(QStringLiteral("2018")).first, QString());
    // The memo comes last and has four numbers. "een" takes 2099, the blank line uses up 2100
    // without being written, "drie" and "vier" take 2101 and 2102, and "vijf" and "zes" find no
    // place.
    EXPECT_EQ(order.mid(order.indexOf(QStringLiteral("2103"))),
              (QStringList{"2103", "2099", "2101", "2102"}));
    EXPECT_EQ(z.value(QStringLiteral("2102")).first, QStringLiteral("vier"));
    EXPECT_EQ(order.first(), QStringLiteral("2028"));
    EXPECT_EQ(fiche->NaamGem, QStringLiteral("Bakkerij De Korf, Markt 5, Antwerpen"));

    // Saved without a country: the server's check names it, in the error colour.
    QTest::mouseClick(w->BTNcontrole, Qt::LeftButton);
    EXPECT_TRUE(w->MEMOctrl->toPlainText().startsWith(QStringLiteral("1 Fout(en)\n")));
    EXPECT_TRUE(w->MEMOctrl->toPlainText().contains(QStringLiteral("het land van de verkrijger ontbreekt")));
    EXPECT_EQ(w->MEMOctrl->property("colour").toString(), QStringLiteral("#702D2D"));

    // A refused save keeps the window and what was typed.
    exec(QStringLiteral("UPDATE fiche_h SET status = 2"));
    // The set was approved in the database while this editor was open, so the window still allows
    // the save and the server has to refuse it.
    w->EDf2013->setText(QStringLiteral("Nieuwe naam"));
    QTest::mouseClick(w->BTNok, Qt::LeftButton);
    EXPECT_EQ(w->result(), 0);
    EXPECT_EQ(w->EDf2013->text(), QStringLiteral("Nieuwe naam"));
    // Only the last message is compared, since other messages may have been shown earlier in the
    // test.
    const QStringList shown = messages();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.last().startsWith(QStringLiteral("FOUT : Bij Toevoegen/Wijzigen Fiche")));
}

TEST_F(FicheEditor, UnknownCountryAndOtherDateFormat)
{
    exec(QStringLiteral("UPDATE fiche_z SET oms = '999' WHERE fichevolgnr = 1 AND fzone = '2018'"));
    exec(QStringLiteral("INSERT INTO fiche_z (dossierid, fiche, jaar, jaarvolgnr, fichevolgnr, fzone, oms, bbasis) VALUES "
                        "(1, '28150', ?, 1, 1, '2012', '1970-04-03', 0)"),
         {last});
    // Opened after both zones were changed. Contents the editor cannot interpret, a code outside
    // the country list and a date not written as dd/mm/yyyy, leave the field empty instead of
    // stopping the window from opening.
    auto w = open(1);
    EXPECT_EQ(w->CBf2018->currentIndex(), -1);
    EXPECT_EQ(w->EDf2012->Date(), 0);
}

} // namespace
