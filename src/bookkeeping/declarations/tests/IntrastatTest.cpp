// The Intrastat windows against the stand-in: the declarations list with its new
// declaration after the pre-check, delete and file panel; the lines editor with its
// line dialog; the OneGate file written through its dialog; and the stand-in's rules
// for the declarations and their lines.
#include "ReturnFixture.h"
#include "WriterFixture.h"

#include "DocumentCounters.h"
#include "KSB3400.h"
#include "KSB3401.h"
#include "KSB3410.h"
#include "KSB3411.h"
#include "KSB3412.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DateTime.h"
#include "Marshal.h"
#include "Presenter.h"
#include "TFDJSONDataSets.h"

#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QUrl>

using ksb::ui::Presenter;

namespace {

// Takes over the opening of file addresses while it lives, so that a test sees which paths would
// be opened without starting a program. The handler counts for the whole process, hence the
// destructor takes it away again. Qt finds "open" by name, so it must remain a slot that takes one
// QUrl.
class OpenedFiles : public QObject {
    Q_OBJECT
public:
    OpenedFiles() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedFiles() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList opened;
public slots:
    void open(const QUrl &url) { opened << url.toLocalFile(); }
};

// Works on the demo's own declarations, which lie in the last two months, and on documents that a
// test adds itself. The tests drive the windows and then read the tables with column() or count().
class Intrastat : public ReturnFixture {
protected:
    void setClientState() override
    {
        ReturnFixture::setClientState();
        // The closing slash is needed, because file names are glued straight onto the folder. The
        // folder is made at once, so that files can be written in it.
        ClientVar::DataFolder = dir.filePath(QStringLiteral("Data")) + u'/';
        QDir().mkpath(ClientVar::DataFolder);
    }
    // One document with one journal line on that day, and an Intrastat line on it when
    // a goods code is given.
    void document(const char *soortdoc, int status, const QDate &day, const char *gc = nullptr, double massa = 0,
                  double waarde = 0)
    {
        ++m_doc;
        // The further values are appended to this key, so their order has to follow the question
        // marks of each statement.
        const QVariantList key{QLatin1String(soortdoc), m_doc};
        exec(QStringLiteral("INSERT INTO doc_headers (dossierid, bjnr, soortdoc, dagb, volgnr, status) VALUES "
                            "(1, 9, ?, 'X', ?, ?)"),
             key + QVariantList{status});
        exec(QStringLiteral("INSERT INTO doc_lines (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, datum) VALUES "
                            "(1, 9, ?, 'X', ?, 1, ?)"),
             key + QVariantList{ksb::rtl::dateToDateTime(day)});
        if (gc)
            exec(QStringLiteral("INSERT INTO doc_d4 (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, volgnr2, "
                                "herkbest, vervoer, incoterm, regio, aard, gc, massa, wbasis) VALUES (1, 9, ?, 'X', ?, "
                                "1, 0, 1, 'DE', '3', 'DAP', '1', '1', ?, ?, ?)"),
                 key + QVariantList{QLatin1String(gc), massa, waarde});
    }
    // No row at all also gives 0, since an empty text converts to 0.
    int count(const QString &sql, const QVariantList &values = {})
    {
        return column(sql, values).value(0).toInt();
    }
    int m_doc = 0;
    // addMonths() stays within the month it arrives in: from 31 March it gives the last day of
    // February and not a day in March. Declared before the field below, which is computed from it.
    const QDate last = QDate::currentDate().addMonths(-1);
    const QDate before = last.addMonths(-1);
};

// The row of the list that shows this declaration, or -1.
int rowOf(TKSB3400Form &list, int jaar, int maand, int stelsel)
{
    auto &t = list.CDSintrh;
    for (int r = 1; r <= t.RecordCount(); ++r) {
        t.SetRecNo(r);
        if (t.FieldByName(QStringLiteral("jaar")).AsInteger() == jaar
            && t.FieldByName(QStringLiteral("maand")).AsInteger() == maand
            && t.FieldByName(QStringLiteral("stelsel")).AsInteger() == stelsel)
            return r - 1;
    }
    return -1;
}

// Goes through the grid, as a user would, so that the window's cursor, buttons and file panel
// follow. A row of -1 gives an invalid index and selects nothing.
void select(QTableView *grid, int row)
{
    grid->setCurrentIndex(grid->model()->index(row, 0));
}

// Three situations in turn: a user with a filled list, a viewer, and a user with an empty list.
// The window is built again for each, after the login, so that its buttons are set for that user.
TEST_F(Intrastat, ListShowsDeclarationsAndButtonsFollowTheRights)
{
    auto list = std::make_unique<TKSB3400Form>(dm.get());
    ASSERT_EQ(list->CDSintrh.RecordCount(), 3);
    // Stelsel 19 is the arrivals and 29 the dispatches, as the titles in the list show.
    const int arrivals = rowOf(*list, last.year(), last.month(), 19);
    ASSERT_GE(arrivals, 0);
    auto *model = list->GRID->model();
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Intrastat aangifte"));
    // The list counts from 0 and months from 1. For March 2025 the title becomes "Maart 2025 -
    // Aankomst".
    const QString month = QStringList{"Januari", "Februari", "Maart",     "April",   "Mei",      "Juni",
                                      "Juli",    "Augustus", "September", "Oktober", "November", "December"}
                              .at(last.month() - 1);
    EXPECT_EQ(model->index(arrivals, 1).data().toString(), QStringLiteral("%1 %2 - Aankomst").arg(month).arg(last.year()));
    EXPECT_EQ(model->index(arrivals, 0).data().toString(), QStringLiteral("Opgemaakt"));
    EXPECT_EQ(model->index(arrivals, 4).data().toString(), QStringLiteral("(Ja)")) << "a line was changed by hand";
    const int dispatches = rowOf(*list, last.year(), last.month(), 29);
    EXPECT_EQ(model->index(dispatches, 0).data().toString(), QStringLiteral("Goedgekeurd"));
    EXPECT_EQ(model->index(dispatches, 4).data().toString(), QStringLiteral("(Neen)"));
    for (QPushButton *b : {list->BTNopmaken, list->BTNverwijderen, list->BTNaanpassen, list->BTNafdrukken, list->BTNxml})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();

    // A viewer sees the list and may only refresh it.
    list.reset();
    loginAs(QStringLiteral("kijker"));
    list = std::make_unique<TKSB3400Form>(dm.get());
    EXPECT_EQ(list->CDSintrh.RecordCount(), 3);
    for (QPushButton *b : {list->BTNopmaken, list->BTNverwijderen, list->BTNaanpassen, list->BTNafdrukken, list->BTNxml})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(list->BTNzoek->isEnabled());

    // A user on an empty list can only make one.
    list.reset();
    loginAs(QStringLiteral("demo"));
    // Emptied before the window is made, so that it opens on a list without a current declaration.
    exec(QStringLiteral("DELETE FROM intrh"));
    list = std::make_unique<TKSB3400Form>(dm.get());
    EXPECT_TRUE(list->BTNopmaken->isEnabled());
    for (QPushButton *b : {list->BTNverwijderen, list->BTNaanpassen, list->BTNafdrukken, list->BTNxml})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
}

TEST_F(Intrastat, FilePanelOnlyForASentDeclarationAndOnlySafeFilesOpen)
{
    // The unsent declarations get a path too. Without it the panel might be hidden for lack of a
    // file, and the test would say nothing about the status.
    exec(QStringLiteral("UPDATE intrh SET bbestand = '/tmp/elders.XML' WHERE status < 3"));
    auto list = std::make_unique<TKSB3400Form>(dm.get());
    for (const auto &[stelsel, maand, jaar] : {std::tuple{19, last.month(), last.year()},
                                               std::tuple{29, last.month(), last.year()}}) {
        select(list->GRID, rowOf(*list, jaar, maand, stelsel));
        EXPECT_TRUE(list->PANELbestand->isHidden()) << "status 0 and 1 keep the panel hidden even with a path";
    }
    // The arrivals of the month before last are the demo's sent declaration, with status 3.
    select(list->GRID, rowOf(*list, before.year(), before.month(), 19));
    EXPECT_FALSE(list->PANELbestand->isHidden());
    const QString path = column(QStringLiteral("SELECT bbestand FROM intrh WHERE status = 3")).value(0);
    EXPECT_TRUE(list->LBLbestand->text().contains(path));

    // A path outside the program's folders is shown and copied, never opened.
    OpenedFiles opened;
    QTest::mouseClick(list->BTNbestand, Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList{path});
    EXPECT_TRUE(opened.opened.isEmpty());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), path);

    // A written file in the data folder opens.
    const QString local = ClientVar::DataFolder + QStringLiteral("aangifte.XML");
    QFile f(local);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<x/>");
    f.close();
    exec(QStringLiteral("UPDATE intrh SET bbestand = ? WHERE status = 3"), {local});
    // The path was changed in the table behind the window's back, so the list has to be read again
    // before the panel can know it.
    list->LeesLijst(-1);
    select(list->GRID, rowOf(*list, before.year(), before.month(), 19));
    QTest::mouseClick(list->BTNklembord, Qt::LeftButton);
    EXPECT_EQ(opened.opened, QStringList{local});
    // messages() gives what was shown since it was last called, so the path shown earlier is no
    // longer in it.
    EXPECT_TRUE(messages().isEmpty());
}

// Makes declarations from documents: arrivals without open documents, then dispatches with an open
// sale that are first cancelled, then made as provisional, and finally refused as a double.
TEST_F(Intrastat, NewDeclarationAfterThePreCheck)
{
    for (const char *table : {"doc_d4", "doc_lines", "doc_headers"})
        exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    // March 2024: a booked purchase with two Intrastat lines' worth, a purchase still
    // open, and an unfinished sale.
    document("A", 2, QDate(2024, 3, 4), "84713000", 12.5, 1000);
    document("A", 2, QDate(2024, 3, 28), "84714100", 3, 250);
    document("A", 2, QDate(2024, 4, 1), "84714100", 3, 250);
    document("V", 0, QDate(2024, 3, 10));
    auto list = std::make_unique<TKSB3400Form>(dm.get());
    auto &p = Presenter::instance();

    // The start values are the opposite of what is expected, so a script that never runs fails the
    // test.
    int xerr = -1;
    bool okAfterCheck = false, okAfterFlowChange = true;
    QString totalIcon;
    p.answer(QStringLiteral("KSB3401Form"), [&](QDialog &d) {
        auto &f = static_cast<TKSB3401Form &>(d);
        f.EDjaar->setValue(2024);
        // The list counts from 0, so entry 2 is March, stored below as maand = 3. In the flow list
        // entry 0 is arrivals and entry 1 dispatches.
        f.CBkw->setCurrentIndex(2);
        f.CBstelsel->setCurrentIndex(1);
        QTest::mouseClick(f.BTNcontrole, Qt::LeftButton);
        okAfterCheck = f.BTNok->isEnabled();
        f.CBstelsel->setCurrentIndex(0);
        okAfterFlowChange = f.BTNok->isEnabled();
        // The check has to be run again, because the change of flow above has disabled BTNok.
        QTest::mouseClick(f.BTNcontrole, Qt::LeftButton);
        xerr = f.CurrXErr();
        // The icon tells the two outcomes apart: warning_red.svg here, where nothing is open, and
        // Error_red.svg further on, where the open sale is counted.
        totalIcon = f.Tellers->Icon(TDocumentCounters::Totaal);
        QTest::mouseClick(f.BTNok, Qt::LeftButton);
    });
    QTest::mouseClick(list->BTNopmaken, Qt::LeftButton);
    EXPECT_TRUE(okAfterCheck);
    EXPECT_FALSE(okAfterFlowChange) << "a flow change asks for a new check";
    EXPECT_EQ(xerr, 0) << "an unfinished sale does not count for arrivals";
    EXPECT_EQ(totalIcon, QStringLiteral("warning_red.svg"));
    EXPECT_TRUE(messages().isEmpty()) << "no question without open purchases";
    EXPECT_EQ(column(QStringLiteral("SELECT voorlopig || '/' || status || '/' || bgebruiker FROM intrh WHERE jaar = "
                                    "2024 AND maand = 3 AND stelsel = 19")),
              QStringList{QStringLiteral("0/0/demo")});
    // Mass and value are taken over from the Intrastat lines of the two March purchases. The April
    // purchase would show up here as a third line.
    EXPECT_EQ(column(QStringLiteral("SELECT goederencode || ' ' || gewicht || ' ' || waarde FROM intrd WHERE jaar = "
                                    "2024 AND maand = 3 AND stelsel = 19 ORDER BY volgnr")),
              (QStringList{QStringLiteral("84713000 12.5 1000.0"), QStringLiteral("84714100 3.0 250.0")}));
    // The three of the demo plus the new one; the cursor stands on the first record.
    EXPECT_EQ(list->CDSintrh.RecordCount(), 4);
    EXPECT_EQ(list->CDSintrh.RecNo(), 1);

    // Dispatches of that month find the open sale: Annuleren on the question makes nothing.
    p.answer(QStringLiteral("KSB3401Form"), [&](QDialog &d) {
        auto &f = static_cast<TKSB3401Form &>(d);
        f.EDjaar->setValue(2024);
        f.CBkw->setCurrentIndex(2);
        f.CBstelsel->setCurrentIndex(1);
        QTest::mouseClick(f.BTNcontrole, Qt::LeftButton);
        xerr = f.CurrXErr();
        totalIcon = f.Tellers->Icon(TDocumentCounters::Totaal);
        QTest::mouseClick(f.BTNok, Qt::LeftButton);
    });
    // The question comes up because a document is open. The first run, with xerr 0, needed no
    // answer for it.
    p.answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNcancel")));
    QTest::mouseClick(list->BTNopmaken, Qt::LeftButton);
    EXPECT_EQ(xerr, 1);
    EXPECT_EQ(totalIcon, QStringLiteral("Error_red.svg"));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Er zijn nog documenten open.")});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM intrh WHERE jaar = 2024 AND maand = 3 AND stelsel = 29")), 0);

    // Ok on the question makes a provisional one; a second one of the same month is refused.
    for (int round = 0; round < 2; ++round) {
        p.answer(QStringLiteral("KSB3401Form"), [&](QDialog &d) {
            auto &f = static_cast<TKSB3401Form &>(d);
            f.EDjaar->setValue(2024);
            f.CBkw->setCurrentIndex(2);
            f.CBstelsel->setCurrentIndex(1);
            QTest::mouseClick(f.BTNcontrole, Qt::LeftButton);
            QTest::mouseClick(f.BTNok, Qt::LeftButton);
        });
        p.answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNok")));
        QTest::mouseClick(list->BTNopmaken, Qt::LeftButton);
    }
    EXPECT_EQ(column(QStringLiteral("SELECT voorlopig FROM intrh WHERE jaar = 2024 AND maand = 3 AND stelsel = 29")),
              QStringList{QStringLiteral("1")});
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_TRUE(shown.last().startsWith(QStringLiteral("FOUT : Instrastat Toevoegen."))) << shown.last().toStdString();
}

// With the last row gone its old record number lies past the end. The cursor has to land on a
// record that still exists, as the second half presses delete again without selecting anything.
TEST_F(Intrastat, DeletingTheLastRowKeepsAValidCursor)
{
    auto list = std::make_unique<TKSB3400Form>(dm.get());
    const int rows = list->CDSintrh.RecordCount();
    select(list->GRID, rows - 1);
    // Year and month are read before the deletion, because afterwards the cursor stands on another
    // declaration.
    const int jaar = list->CDSintrh.FieldByName(QStringLiteral("jaar")).AsInteger();
    const int maand = list->CDSintrh.FieldByName(QStringLiteral("maand")).AsInteger();
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNok")));
    QTest::mouseClick(list->BTNverwijderen, Qt::LeftButton);
    EXPECT_EQ(list->CDSintrh.RecordCount(), rows - 1);
    EXPECT_GE(list->CDSintrh.RecNo(), 1);
    EXPECT_LE(list->CDSintrh.RecNo(), rows - 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM intrd WHERE jaar = ? AND maand = ? AND stelsel = 19"),
                    {jaar, maand}),
              0)
        << "the lines go with the declaration";
    // Annuleren keeps it.
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNcancel")));
    QTest::mouseClick(list->BTNverwijderen, Qt::LeftButton);
    EXPECT_EQ(list->CDSintrh.RecordCount(), rows - 1);
}

TEST_F(Intrastat, PrintSubmitsTheReportJob)
{
    auto list = std::make_unique<TKSB3400Form>(dm.get());
    select(list->GRID, rowOf(*list, last.year(), last.month(), 29));
    QString title;
    // The proposed title is read when the dialog opens and compared later with the one in the job.
    // The spaces typed around "voorlopig" must be gone by then.
    Presenter::instance().answer(QStringLiteral("EditParamsForm"), [&](QDialog &d) {
        title = d.findChild<QLineEdit *>(QStringLiteral("EDtitel"))->text();
        Presenter::setText(d, QStringLiteral("EDtoestand"), QStringLiteral("  voorlopig "));
        d.findChild<QComboBox *>(QStringLiteral("CBtype"))->setCurrentIndex(1);
        Presenter::click(d, QStringLiteral("BTNOk"));
    });
    QTest::mouseClick(list->BTNafdrukken, Qt::LeftButton);
    EXPECT_TRUE(title.endsWith(QStringLiteral(" - Verzending"))) << title.toStdString();
    const QStringList params = column(QStringLiteral("SELECT params FROM agsm WHERE method = 3050"));
    ASSERT_EQ(params.size(), 1);
    // The job's parameters are stored as JSON and read back into the same type. The declaration
    // travels in three number fields: the flow 29, the year and the month.
    auto pars = ksb::datasnap::fromJson<TRPars>(params.first().toUtf8());
    EXPECT_EQ(pars->RNaam, title);
    EXPECT_EQ(pars->RToestand, QStringLiteral("voorlopig"));
    EXPECT_EQ(pars->RSoort, 3);
    EXPECT_EQ(pars->RType, 1);
    EXPECT_EQ(pars->Par1D, 29.0);
    EXPECT_EQ(pars->Par2D, double(last.year()));
    EXPECT_EQ(pars->Par3D, double(last.month()));

    // Annuleren submits nothing.
    Presenter::instance().answer(QStringLiteral("EditParamsForm"), Presenter::pressButton(QStringLiteral("BTNCancel")));
    QTest::mouseClick(list->BTNafdrukken, Qt::LeftButton);
    // The one job is that of the first print; cancelling has added none.
    EXPECT_EQ(column(QStringLiteral("SELECT params FROM agsm WHERE method = 3050")).size(), 1);
}

// The lines of last month's arrivals, sorted by goods code.
std::unique_ptr<TKSB3410Form> openLines(TDMForm *dm, const QDate &month, int status = 0)
{
    auto editor = std::make_unique<TKSB3410Form>(dm);
    editor->OpstartParams(month.year(), month.month(), 19, status);
    return editor;
}

// The grid is sorted by goods code, so a line's row can't be told from its volgnr and has to be
// searched. Like rowOf(), it moves the cursor and turns a record number from 1 into a row from 0.
int rowOfVolgnr(TKSB3410Form &editor, int volgnr)
{
    for (int r = 1; r <= editor.CDSintrd.RecordCount(); ++r) {
        editor.CDSintrd.SetRecNo(r);
        if (editor.CDSintrd.FieldByName(QStringLiteral("volgnr")).AsInteger() == volgnr)
            return r - 1;
    }
    return -1;
}

// The script only notes what it sees in local variables; the checks follow after the click, once
// the dialog has closed.
TEST_F(Intrastat, LinesAddWithEveryListAndAGoodsSearch)
{
    auto editor = openLines(dm.get(), last);
    ASSERT_EQ(editor->CDSintrd.RecordCount(), 5);
    EXPECT_EQ(editor->GRID->model()->index(0, 5).data().toString(), QStringLiteral("19059080")) << "sorted by goods code";
    bool fresh = false, unitShown = false;
    QString pattern;
    int found = 0;
    Presenter::instance().answer(QStringLiteral("KSB3412Form"), [&](QDialog &d) {
        auto &f = static_cast<TKSB3412Form &>(d);
        // A new line: first entries, every goods code, only the mass missing.
        fresh = f.CBbh->currentIndex() == 0 && f.CBvervoer->currentIndex() == 0 && f.EDgc->text() == "%"
            && f.CDSh.RecordCount() >= 5 && !f.BTNok->isEnabled() && !f.GB29->isEnabled();
        f.CBbh->setCurrentIndex(f.CBbh->findText(QStringLiteral("Duitsland")));
        // The SL lists hold the codes in the same order as the entries of the boxes, so a position
        // in the one is a position in the other. A code that is not in the list gives -1 and
        // leaves the box empty.
        f.CBvervoer->setCurrentIndex(f.SLvervoer.indexOf(QStringLiteral("4")));
        f.CBaard->setCurrentIndex(f.SLaard.indexOf(QStringLiteral("2")));
        f.CBinco->setCurrentIndex(f.SLinco.indexOf(QStringLiteral("EXW")));
        f.CBregio->setCurrentIndex(f.SLregio.indexOf(QStringLiteral("3")));
        f.EDgc->setText(QStringLiteral("84*"));
        // F5 searches with what is typed in EDgc. The * is turned into the % of SQL, so "84*"
        // becomes "84%" and finds two codes.
        Presenter::key(d, Qt::Key_F5, {}, QStringLiteral("EDgc"));
        pattern = f.EDgc->text();
        found = f.CDSh.RecordCount();
        for (int r = 0; r < found; ++r)
            if (f.GRIDgc->model()->index(r, 0).data().toString() == QLatin1String("84713000"))
                f.GRIDgc->setCurrentIndex(f.GRIDgc->model()->index(r, 0));
        // Read after the goods code is selected, because the unit belongs to that code.
        unitShown = f.LBLaanve->text() == QLatin1String("p/st");
        f.EDmassa->setText(QStringLiteral("12.50"));
        f.EDaanv->setText(QStringLiteral("7"));
        f.EDwdoc->setText(QStringLiteral("99.99"));
        Presenter::key(d, Qt::Key_F12, {}, QStringLiteral("EDwdoc"));
    });
    QTest::mouseClick(editor->BTNtoevoegen, Qt::LeftButton);
    EXPECT_TRUE(fresh);
    EXPECT_EQ(pattern, QStringLiteral("84%"));
    EXPECT_EQ(found, 2);
    EXPECT_TRUE(unitShown);
    // In the expected text DE is followed by nothing for oorsprong and btwnr, which arrivals do
    // not carry. Then 423EXW is transport 4, transactiecode 2, gewest 3 and the incoterm, and the
    // closing J is manmod. The demo has five lines, so the new one gets volgnr 6.
    EXPECT_EQ(column(QStringLiteral("SELECT land || oorsprong || btwnr || ' ' || goederencode || ' ' || transport || "
                                    "transactiecode || gewest || incoterms || ' ' || gewicht || ' ' || ae || ' ' || "
                                    "waarde || manmod FROM intrd WHERE jaar = ? AND maand = ? AND stelsel = 19 AND "
                                    "volgnr = 6"),
                     {last.year(), last.month()}),
              QStringList{QStringLiteral("DE 84713000 423EXW 12.5 7.0 99.99J")});
    EXPECT_EQ(editor->CDSintrd.RecordCount(), 6);
}

// Amounts typed the Belgian way: a typed comma is the decimal point, never dropped.
TEST_F(Intrastat, LineAmountsTypedWithADecimalComma)
{
    auto editor = openLines(dm.get(), last);
    QString massa, waarde;
    Presenter::instance().answer(QStringLiteral("KSB3412Form"), [&](QDialog &d) {
        auto &f = static_cast<TKSB3412Form &>(d);
        // Sends real keystrokes, since setText() would pass over the way a typed comma is handled.
        // Everything is selected first, so that the keys replace the old amount instead of being
        // added to it.
        const auto type = [](QLineEdit *e, const char *keys) {
            e->setFocus();
            e->selectAll();
            QTest::keyClicks(e, QLatin1String(keys));
        };
        // Typing in the next field takes the focus away from this one, and that is when "12,5" is
        // read and shown as "12.50". The last field keeps the focus, so it still shows "-3,25"
        // when F12 confirms; it must be stored as -3.25 all the same.
        type(f.EDmassa, "12,5");
        type(f.EDaanv, "7,5");
        type(f.EDwdoc, "-3,25");
        massa = f.EDmassa->text();
        waarde = f.EDwdoc->text();
        Presenter::key(d, Qt::Key_F12, {}, QStringLiteral("EDwdoc"));
    });
    QTest::mouseClick(editor->BTNtoevoegen, Qt::LeftButton);
    EXPECT_EQ(massa, QStringLiteral("12.50")) << "read when left";
    EXPECT_EQ(waarde, QStringLiteral("-3,25")) << "as typed until the field is left";
    EXPECT_EQ(column(QStringLiteral("SELECT gewicht || ' ' || ae || ' ' || waarde FROM intrd WHERE jaar = ? AND "
                                    "maand = ? AND stelsel = 19 AND volgnr = 6"),
                     {last.year(), last.month()}),
              QStringList{QStringLiteral("12.5 7.5 -3.25")});
}

// The steps follow on one another: the change leaves five lines, the deletion four, and the
// selection then works on those four.
TEST_F(Intrastat, LinesChangeDeleteAndFilter)
{
    auto editor = openLines(dm.get(), last);
    // Change keeps the sequence number and sends the chosen transport code.
    select(editor->GRID, rowOfVolgnr(*editor, 3));
    Presenter::instance().answer(QStringLiteral("KSB3412Form"), [](QDialog &d) {
        auto &f = static_cast<TKSB3412Form &>(d);
        f.CBvervoer->setCurrentIndex(f.SLvervoer.indexOf(QStringLiteral("1")));
        QTest::mouseClick(f.BTNok, Qt::LeftButton);
    });
    QTest::mouseClick(editor->BTNwijzigen, Qt::LeftButton);
    EXPECT_EQ(column(QStringLiteral("SELECT goederencode || ' ' || transport || ' ' || manmod FROM intrd WHERE jaar = "
                                    "? AND maand = ? AND stelsel = 19 AND volgnr = 3"),
                     {last.year(), last.month()}),
              QStringList{QStringLiteral("84714100 1 J")});
    EXPECT_EQ(editor->CDSintrd.RecordCount(), 5);

    // Delete asks nothing.
    select(editor->GRID, rowOfVolgnr(*editor, 5));
    // Empties the history, which still holds the dialog of the change above. Whatever appears in
    // it next comes from the deletion.
    Presenter::instance().takeHistory();
    QTest::mouseClick(editor->BTNverwijderen, Qt::LeftButton);
    EXPECT_TRUE(Presenter::instance().history().isEmpty());
    EXPECT_EQ(editor->CDSintrd.RecordCount(), 4);
    EXPECT_EQ(rowOfVolgnr(*editor, 5), -1);

    // A selection of 84 lists the goods codes that begin with it; the totals follow.
    editor->EDsel->setText(QStringLiteral("84"));
    QTest::keyClick(editor.get(), Qt::Key_F5);
    EXPECT_EQ(editor->EDsel->text(), QStringLiteral("84%"));
    EXPECT_EQ(editor->CDSintrd.RecordCount(), 2);
    EXPECT_EQ(editor->EDtotwaarde->text(), QStringLiteral("17 770.00"));
    EXPECT_EQ(editor->EDtotgewicht->text(), QStringLiteral("460.50"));
    // An empty selection applies none.
    editor->EDsel->clear();
    QTest::mouseClick(editor->BTNzoek, Qt::LeftButton);
    EXPECT_EQ(editor->CDSintrd.RecordCount(), 4);
}

TEST_F(Intrastat, SentDeclarationIsReadOnlyAndAMissingCodeKeepsOkDisabled)
{
    // With status 3 the three edit buttons are disabled, while sorting and reading again with F5
    // still work.
    auto sent = openLines(dm.get(), before, 3);
    EXPECT_EQ(sent->CDSintrd.RecordCount(), 1);
    for (QPushButton *b : {sent->BTNtoevoegen, sent->BTNwijzigen, sent->BTNverwijderen})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    sent->CBsort->setCurrentIndex(2);
    QTest::keyClick(sent.get(), Qt::Key_F5);
    EXPECT_EQ(sent->CDSintrd.RecordCount(), 1) << "viewed and sorted";
    // The stand-in refuses the change too.
    auto proxy = dm->GetKSBServerMethodsClient(false);
    // Goes straight to the server call, past the disabled buttons, to show that the refusal does
    // not depend on the window.
    auto refused = proxy->B_INTRD_Delete(before.year(), before.month(), 19, 1);
    EXPECT_FALSE(refused->IsSuccess);

    // A code that is not in the list leaves its box without a choice, at -1. BTNok then stays
    // disabled until an entry is picked, so the line can't be confirmed without one.
    exec(QStringLiteral("UPDATE intrd SET incoterms = 'ZZZ' WHERE jaar = ? AND maand = ? AND stelsel = 19 AND volgnr = 2"),
         {last.year(), last.month()});
    auto editor = openLines(dm.get(), last);
    // FillFields() reads the record under the cursor, so the wanted line must be selected first.
    select(editor->GRID, rowOfVolgnr(*editor, 2));
    TKSB3412Form dialog(dm.get());
    dialog.FillFields(editor->CDSintrd);
    EXPECT_EQ(dialog.CBinco->currentIndex(), -1);
    // The search field shows the code with a % behind it, while Goederencode() gives the bare
    // code.
    EXPECT_EQ(dialog.EDgc->text(), QStringLiteral("22042110%"));
    EXPECT_EQ(dialog.Goederencode(), QStringLiteral("22042110"));
    EXPECT_EQ(dialog.EDmassa->text(), QStringLiteral("42.00"));
    EXPECT_FALSE(dialog.BTNok->isEnabled());
    dialog.CBinco->setCurrentIndex(0);
    EXPECT_TRUE(dialog.BTNok->isEnabled());
}

TEST_F(Intrastat, DispatchLineNeedsItsCountryOfOrigin)
{
    // XX is not in the list of countries, so the origin comes up empty in the dialog. Dispatches
    // need one, and BTNok waits for it.
    exec(QStringLiteral("UPDATE intrd SET oorsprong = 'XX' WHERE stelsel = 29 AND volgnr = 1"));
    auto editor = std::make_unique<TKSB3410Form>(dm.get());
    editor->OpstartParams(last.year(), last.month(), 29, 1);
    select(editor->GRID, rowOfVolgnr(*editor, 1));
    TKSB3412Form dialog(dm.get());
    dialog.FillFields(editor->CDSintrd);
    EXPECT_TRUE(dialog.GB29->isEnabled());
    EXPECT_EQ(dialog.EDbtwnr->text(), QStringLiteral("DE123456789"));
    EXPECT_FALSE(dialog.BTNok->isEnabled()) << "an empty origin would be filed";
    // The origin box follows the same code list, SLbh, as the country box.
    dialog.CBoorsprong->setCurrentIndex(dialog.SLbh.indexOf(QStringLiteral("CN")));
    EXPECT_TRUE(dialog.BTNok->isEnabled());
}

// Ties a flow and a kind of declaration to the schema that its file must satisfy. The soort is
// used directly as the position in CBsoort.
struct FileCase {
    int stelsel;
    int soort; // 0 extended, 1 simplified
    const char *schema;
};

// Writes eight files: both flows, extended and simplified, each for last month with lines and for
// May 2024 without any. The content is checked for what sets them apart, and against the schema
// where the schemas are present.
TEST_F(Intrastat, FilesWrittenThroughTheDialogValidate)
{
    OpenedFiles opened;
    // An empty declaration of each flow in May 2024 for the nihil files.
    exec(QStringLiteral("INSERT INTO intrh (dossierid, jaar, maand, stelsel) VALUES (1, 2024, 5, 19), (1, 2024, 5, 29)"));
    const FileCase cases[] = {{19, 0, "intrastat/ex19e.xsd"},
                              {19, 1, "intrastat/ex19s.xsd"},
                              {29, 0, "intrastat/intrastat_x_e.xsd"},
                              {29, 1, "intrastat/intrastat_x_s.xsd"}};
    for (const FileCase &c : cases) {
        for (const QDate &month : {last, QDate(2024, 5, 1)}) {
            SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.schema).arg(month.month()).arg(month.year()).toStdString());
            TKSB3411Form dialog(dm.get());
            dialog.OpstartParam(1, month.year(), month.month(), c.stelsel);
            const bool nihil = month.year() == 2024 && month.month() == 5;
            EXPECT_EQ(dialog.CBtype->count(), nihil ? 1 : 2);
            EXPECT_EQ(dialog.CBtype->currentText(),
                      nihil ? QStringLiteral("Nihil Aangifte") : QStringLiteral("Normale Aangifte"));
            EXPECT_EQ(dialog.CBsoort->currentIndex(), 1);
            // Arrivals of May 2024 give 20240519.XML. The kind is not part of the name, so the
            // simplified file goes to the same path as the extended one before it; each must be
            // read before the next is written.
            const QString proposed = QStringLiteral("%1%2%3.XML")
                                         .arg(month.year())
                                         .arg(month.month(), 2, 10, QLatin1Char('0'))
                                         .arg(c.stelsel);
            EXPECT_EQ(dialog.EDfname->text(), ClientVar::DataFolder + proposed);
            dialog.CBsoort->setCurrentIndex(c.soort);
            ASSERT_TRUE(dialog.BtnOpmaken->isEnabled());
            QTest::mouseClick(dialog.BtnOpmaken, Qt::LeftButton);
            EXPECT_EQ(dialog.result(), 1);
            QFile f(dialog.EDfname->text());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            EXPECT_EQ(bytes.contains("action=\"nihil\""), nihil);
            // This dimension belongs to dispatches with lines; arrivals and nihil files must not
            // have it.
            EXPECT_EQ(bytes.contains("<Dim prop=\"EXCNTORI\">"), !nihil && c.stelsel == 29);
            EXPECT_TRUE(bytes.contains("<From declarerType=\"KBO\">" + ClientVar::DossierBTWnrZonder.toUtf8() + "</From>"));
            if (ksb::declarations::test::haveSchemas()) {
                EXPECT_EQ(ksb::declarations::test::verdict(bytes, QLatin1String(c.schema)), QString());
            }
            // When nothing was opened value(-1) gives an empty text, so the check fails instead of
            // reading outside the list.
            EXPECT_EQ(opened.opened.value(opened.opened.size() - 1), dialog.EDfname->text()) << "opened after writing";
        }
    }
    // The grouped lines: two equal arrivals lines make one item.
    exec(QStringLiteral("UPDATE intrd SET goederencode = '84713000', gewicht = 10, waarde = 100, ae = 25, manmod = 'N' "
                        "WHERE stelsel = 19 AND jaar = ? AND maand = ? AND volgnr = 2"),
         {last.year(), last.month()});
    TKSB3411Form grouped(dm.get());
    grouped.OpstartParam(1, last.year(), last.month(), 19);
    // Five lines become four items. The item of 84713000 has value 100 + 12450 = 12550, and its ae
    // is 25 + 25 = 50.
    EXPECT_EQ(grouped.CDSis.RecordCount(), 4);
    ASSERT_TRUE(grouped.CDSis.Locate(QStringLiteral("goederencode"), QStringLiteral("84713000")));
    EXPECT_DOUBLE_EQ(grouped.CDSis.FieldByName(QStringLiteral("waarde")).AsFloat(), 12550.0);
    EXPECT_DOUBLE_EQ(grouped.CDSis.FieldByName(QStringLiteral("ae")).AsFloat(), 50.0);
}

// The dialog is opened from the list this time, which has to store the path and the new status
// with the declaration after writing.
TEST_F(Intrastat, FileThroughTheListStoresItsPath)
{
    OpenedFiles opened;
    auto list = std::make_unique<TKSB3400Form>(dm.get());
    select(list->GRID, rowOf(*list, last.year(), last.month(), 29));
    Presenter::instance().answer(QStringLiteral("KSB3411Form"), [](QDialog &d) {
        auto &f = static_cast<TKSB3411Form &>(d);
        Presenter::setText(d, QStringLiteral("EDbtwnr"), QStringLiteral("02022399"));
        // Noted between the two entries, because the second one enables the button. If either
        // length is judged wrongly the dialog is closed with 2, no file is written and the check
        // on its existence fails.
        const bool shortOne = f.BtnOpmaken->isEnabled();
        Presenter::setText(d, QStringLiteral("EDbtwnr"), QStringLiteral("020223995"));
        if (!shortOne && f.BtnOpmaken->isEnabled())
            QTest::mouseClick(f.BtnOpmaken, Qt::LeftButton);
        else
            f.done(2);
    });
    QTest::mouseClick(list->BTNxml, Qt::LeftButton);
    const QString path = ClientVar::DataFolder
        + QStringLiteral("%1%2%3.XML").arg(last.year()).arg(last.month(), 2, 10, QLatin1Char('0')).arg(29);
    ASSERT_TRUE(QFileInfo::exists(path)) << "an identification of 8 characters keeps Opmaken disabled, 9 enable it";
    // Reads the declaration back from the database, so that path and status are the stored ones.
    list->LeesLijst(-1);
    select(list->GRID, rowOf(*list, last.year(), last.month(), 29));
    EXPECT_EQ(list->CDSintrh.FieldByName(QStringLiteral("bbestand")).AsString(), path);
    EXPECT_EQ(list->CDSintrh.FieldByName(QStringLiteral("status")).AsInteger(), 2);
    EXPECT_EQ(list->GRID->model()->index(list->GRID->currentIndex().row(), 0).data().toString(),
              QStringLiteral("Lokaal ITX-Bestand"));
    // The declaration now has a path, but status 2 means a local file. The panel waits for status
    // 3.
    EXPECT_TRUE(list->PANELbestand->isHidden());
}

TEST_F(Intrastat, UnreadLinesWriteNothing)
{
    TKSB3411Form dialog(dm.get());
    // There is no declaration for January 2030, so its lines can't be read. Having no lines then
    // looks like a nihil declaration, and the button must stay disabled, or a failed reading would
    // be written as one.
    dialog.OpstartParam(1, 2030, 1, 19);
    EXPECT_EQ(messages().size(), 1) << "the refusal is shown";
    EXPECT_EQ(dialog.CBtype->currentText(), QStringLiteral("Nihil Aangifte"));
    EXPECT_FALSE(dialog.BtnOpmaken->isEnabled());
    QTest::mouseClick(dialog.BtnOpmaken, Qt::LeftButton);
    EXPECT_FALSE(QFileInfo::exists(dialog.EDfname->text()));
}

// Calls the server methods directly, without windows, first as a user who may write and then as a
// viewer.
TEST_F(Intrastat, StandinRefusesWritesOfAViewerAndUnknownCodes)
{
    auto proxy = dm->GetKSBServerMethodsClient(false);
    const int y = last.year(), m = last.month();
    auto unknown = proxy->B_INTRD_Insert(y, m, 19, QStringLiteral("ZZ"), QStringLiteral("84713000"), QString(),
                                         QString(), 1, 1, 10, 1, 0, 3, QStringLiteral("DAP"));
    EXPECT_FALSE(unknown->IsSuccess);
    // Origin and partner are given on purpose. For arrivals the line is accepted and both are left
    // out.
    auto arrivals = proxy->B_INTRD_Insert(y, m, 19, QStringLiteral("DE"), QStringLiteral("84713000"),
                                          QStringLiteral("CN"), QStringLiteral("DE1"), 1, 1, 10, 1, 0, 3,
                                          QStringLiteral("DAP"));
    EXPECT_TRUE(arrivals->IsSuccess) << arrivals->ExtMss.toStdString();
    // One empty text means that the row exists with both fields empty; without a row the list
    // itself would be empty. That it is volgnr 6 also shows that the refused line before it took
    // no number.
    EXPECT_EQ(column(QStringLiteral("SELECT oorsprong || btwnr FROM intrd WHERE jaar = ? AND maand = ? AND stelsel = "
                                    "19 AND volgnr = 6"),
                     {y, m}),
              QStringList{QString()})
        << "arrivals carry no origin or partner";
    // The old client is dropped before the login and a new one taken after it, so that the calls
    // below are made as the viewer.
    proxy.reset();
    loginAs(QStringLiteral("kijker"));
    proxy = dm->GetKSBServerMethodsClient(false);
    EXPECT_FALSE(proxy->B_INTRD_Delete(y, m, 19, 1)->IsSuccess);
    EXPECT_FALSE(proxy->B_INTRH_Delete(y, m, 19)->IsSuccess);
    EXPECT_FALSE(proxy->B_INTRH_Nieuw(2024, 1, 19, 0, false)->IsSuccess);
    // The five lines of the demo and the accepted one; the viewer's calls have removed nothing.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM intrd WHERE jaar = ? AND maand = ? AND stelsel = 19"), {y, m}), 6);
}

} // namespace

#include "IntrastatTest.moc"
