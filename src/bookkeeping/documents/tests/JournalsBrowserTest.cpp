// The journals browser driven as a user would, against the stand-in with the demo
// dossier: the tree and its counts, paging, filters and sorting, adding through the
// number dialog, booking one and all, deleting, the journal check and print, and what a
// viewer is offered.
#include "Consultations.h"
#include "Imports.h"
#include "DemoDossierFixture.h"
#include "StandsUnder.h"
#include "DocumentWindows.h"
#include "KSB0000.h"
#include "KSB0002.h"
#include "KSB0100.h"
#include "LedgerWindows.h"
#include "RelationsWindows.h"
#include "KSB1101.h"

#include "AGSMThread.h"
#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "DateTime.h"
#include "Format.h"
#include "WindowRegistry.h"
#include "MenuCounters.h"
#include "KSB500Objects.h"
#include "Marshal.h"
#include "Pickers.h"
#include "Presenter.h"
#include "QV5Controls.h"
#include "QVCalendar.h"
#include "QuarnelMethods.h"
#include "SessionSettings.h"
#include "TextFile.h"

#include "JobInterface.h"
#include "StandinServer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTableWidget>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QClipboard>
#include <QTest>
#include <QThread>
#include <QTreeWidget>

using namespace ClientVar;
using ksb::ui::Presenter;

namespace {

// Used on both sides: jobOptions() hands it to the server and setClientState() writes it into the
// client's Session.ini, so the two agree.
const QString kAccessKey = QStringLiteral("Demo$Sleutel.0123456789abcdefghijklmnopq");

// The overrides supply the server's data, the client's state and the opened dossier to
// DemoDossierFixture. The tests then act through open(), press() and the select helpers, read the
// list with rows(), and reach the server's database directly with sql() and value().
class JournalsBrowser : public DemoDossierFixture {
protected:
    // Fiscal year 1 is the dossier's only year: the tests add the others they need. The
    // account consultations' and the imports' demo documents are left out: the tests count
    // the others.
    void prepareServer() override
    {
        ksb::standin::removeDemoConsultations(db());
        ksb::standin::removeDemoImports(db());
        QSqlQuery q(db());
        // Journals and years are trimmed by the same rule, so no journal is left that belongs to a
        // deleted year.
        ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM dagboeken WHERE dossierid = 1 AND bjnr <> 1")));
        ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM boekjaren WHERE dossierid = 1 AND nr <> 1")));
    }
    ksb::standin::JobHttpOptions jobOptions() const override
    {
        ksb::standin::JobHttpOptions options;
        options.accessKey = kAccessKey;
        return options;
    }
    // An installation folder with its Local.Par and the job interface's access key; the
    // dossier and its year are left to the data module, which opens them in openDossier().
    void setClientState() override
    {
        // The working folder belongs to the whole process. It is kept here before it changes, and
        // TearDown() puts it back.
        oldCurrent = QDir::currentPath();
        QDir(tmp.path()).mkpath(QStringLiteral("prog"));
        QDir(tmp.path()).mkpath(QStringLiteral("data/Par"));
        QDir::setCurrent(tmp.filePath(QStringLiteral("prog")));
        // Written under a relative name, so the working folder must already be `prog`. Its one
        // line is the path of the data folder, which has Session.ini in its Par subfolder.
        ASSERT_TRUE(ksb::rtl::writeTextFileLines(QStringLiteral("Local.Par"), {tmp.filePath(QStringLiteral("data"))}));
        ASSERT_TRUE(ksb::rtl::writeTextFileLines(tmp.filePath(QStringLiteral("data/Par/Session.ini")),
                                                 {QStringLiteral("[Jobs]"), QStringLiteral("AccessKey=") + kAccessKey}));
        // Tests start as an administrator; those about a viewer lower KSBLevel themselves before
        // they open the browser.
        UserLoginName = QStringLiteral("demo");
        LoginKSBLevel = ulAdmin;
        KSBLevel = ulAdmin;
        WerkDatum = ksb::rtl::dateToDateTime(QDate::currentDate());
    }
    void openDossier() override
    {
        dm->Install();
        // Short pauses keep the tests that wait for a background job quick.
        dm->BGJobs->FirstPauseMs = 50;
        dm->BGJobs->PauseMs = 30;
        auto *c = dm->DSConnection();
        // The inner hash is kept in UserPassHash, and what goes to the server is derived from that
        // hash and today's date, not the password itself.
        UserPassHash = ksb::session::InnerPassHash(1000, QStringLiteral("demo1234"));
        TQuarnelMethodsClient login(c, false);
        const auto result = login.QV_Login(1000, QStringLiteral("demo"),
                                           ksb::session::WirePassword(QDate::currentDate(), UserPassHash));
        ASSERT_TRUE(result && result->IsSuccess);
        // The order matters: log in and keep the session number, open the session on dossier 1,
        // and then let the data module open the dossier and its year.
        SessionID = result->SessionID;
        TKSBServerMethodsClient proxy(c, false);
        ASSERT_TRUE(proxy.B_OpenSession(1, QString())->IsSuccess);
        DossierID = 1;
        ASSERT_TRUE(dm->OpenKSBDossier());
        dm->OpenBoekjaar(1);
        // Drops the dialogs recorded while the dossier was opened, so that a test's first look at
        // the history finds its own dialogs.
        Presenter::instance().takeHistory();
        // A fake entry window: it notes which document it was asked to show as "journal/number" in
        // `opened`. useEntryWindow() registers the real one for the tests that need it.
        TDMForm::DocumentWindows().BrowseAankoopVerkoop = [this](QWidget *&window, QWidget *owner,
                                                                 ksb::memtable::TFDMemTable &ds, bool, std::function<void()>) {
            // The pointer is passed by reference: the first call creates the widget and later
            // calls reuse it. Its parent deletes it.
            if (!window)
                window = new QWidget(owner);
            opened << ds.FieldByName(QStringLiteral("dagb")).AsString() + u'/'
                          + ds.FieldByName(QStringLiteral("doc")).AsString();
        };
    }
    void TearDown() override
    {
        // The browser goes first, while the hooks it may call and the base class's objects still
        // exist. The hooks are cleared next because they outlive the test, and the fake one
        // captures `this`.
        form.reset();
        TDMForm::DocumentWindows().BrowseAankoopVerkoop = nullptr;
        TDMForm::DocumentWindows().OpenAankoopVerkoop = nullptr;
        ksb::session::accountLookup() = {};
        ksb::session::relationPickers() = {};
        DemoDossierFixture::TearDown();
        // Still empty when the setup stopped before setClientState(); then the working folder was
        // not changed and there is nothing to put back.
        if (!oldCurrent.isEmpty())
            QDir::setCurrent(oldCurrent);
    }

    // The real entry window, relation pickers and account lookup in place of the fake.
    TKSB0100Form *entryWindow()
    {
        // Null when the browser has no entry window yet or holds the fake one, which is a plain
        // QWidget. addInEntryWindow() passes that null on and its callers assert on it.
        return qobject_cast<TKSB0100Form *>(form->KSB0100Form);
    }
    void useEntryWindow()
    {
        RegisterRelationsWindows(dm.get());
        RegisterLedgerWindows(dm.get());
        RegisterDocumentWindows(dm.get());
    }
    // Adds a document to the kind's default journal through the browser; the entry window
    // shows it new, `volgnr` its number.
    TKSB0100Form *addInEntryWindow(const char *kind, int &volgnr)
    {
        // The real windows are registered before the browser opens, so the browser meets them from
        // its first row on.
        useEntryWindow();
        open(kind);
        // The answer has to be waiting before the button is pressed: the number dialog runs inside
        // that click.
        Presenter::instance().answer(QStringLiteral("KSB1101Form"), Presenter::pressButton(QStringLiteral("BTNok")));
        press("BTNtoevoegen");
        TKSB0100Form *w = entryWindow();
        if (!w)
            return nullptr;
        // The document just added has the journal's highest `volgnr`. Expects kind "A" or "V",
        // since anything but 'A' is looked up in VERK.
        volgnr = value(QStringLiteral("SELECT MAX(volgnr) FROM doc_headers WHERE dagb = '%1'")
                           .arg(*kind == 'A' ? QStringLiteral("AANK") : QStringLiteral("VERK")))
                     .toInt();
        const int added = volgnr;
        // The entry window loads the browser's row with a delay (LoadDocTimer), so the new
        // document is not there at once. Both conditions are needed: the number says which
        // document is loaded and the status text that it is shown.
        EXPECT_TRUE(waitFor([&] { return w->CurrDOCh.Volgnr == added && w->LBLstatus->text() == "Nieuw Document"; }));
        return w;
    }
    // With KSB_SCREENSHOTS set, the window as the user sees it goes to that folder.
    static void grabTo(QWidget *w, const QString &name)
    {
        // Without the variable, or with an empty one, nothing is written. Pending events are
        // handled first so that the picture shows the finished layout.
        if (const QString out = qEnvironmentVariable("KSB_SCREENSHOTS"); !out.isEmpty()) {
            QApplication::processEvents();
            w->grab().save(out + u'/' + name + QStringLiteral(".png"));
        }
    }
    static void typeInto(QWidget *field, const QString &text)
    {
        // Selecting the old text makes the typed keys replace it, including an amount the window
        // proposed. Other widgets get the keys as they stand.
        if (auto *edit = qobject_cast<QLineEdit *>(field))
            edit->selectAll();
        QTest::keyClicks(field, text);
    }
    static void click(QWidget *w)
    {
        // A mouse click on a disabled button does nothing, so the state is asserted first;
        // otherwise the test would fail later at a less telling place. The assertion ends this
        // helper and not the test that called it.
        auto *b = qobject_cast<QPushButton *>(w);
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }

    TKSB0000Form &open(const char *kind)
    {
        // May be called again in one test, for another kind or another user level: the new browser
        // is built before the old one is destroyed.
        form = std::make_unique<TKSB0000Form>(dm.get());
        form->show();
        form->Opstarten(QLatin1String(kind));
        return *form;
    }
    void sql(const QString &statement)
    {
        // Changes the server's data behind the client's back. The windows go on showing the old
        // values until they read again.
        QSqlQuery q(server->storage().db());
        ASSERT_TRUE(q.exec(statement)) << statement.toStdString();
    }
    QVariant value(const QString &query)
    {
        QSqlQuery q(server->storage().db());
        // An invalid QVariant stands for a failed query as well as for no row. Tests use isValid()
        // to see that a row is gone; toInt() on it gives 0.
        return q.exec(query) && q.next() ? q.value(0) : QVariant();
    }
    // The list as "doc/status" texts.
    QStringList rows()
    {
        // Stays empty when the list is not open. Otherwise it follows the list's own order, so
        // comparing it also checks the sorting: "00000006/0" is document 6 with status 0.
        QStringList out;
        auto &t = form->CDSh;
        if (!t.Active())
            return out;
        // The loop moves the dataset's current record, so the position is remembered and set
        // again; tests go on working with the row they selected.
        const int at = t.RecNo();
        for (t.First(); !t.Eof(); t.Next())
            out << t.FieldByName(QStringLiteral("doc")).AsString() + u'/' + t.FieldByName(QStringLiteral("status")).AsString();
        t.SetRecNo(at);
        return out;
    }
    void selectJournal(const QString &dagb)
    {
        // Making the item current is what loads the journal, as a click would. The cast skips tree
        // items that are not journals, and the check on SelDagb catches a journal that is not in
        // the tree.
        for (QTreeWidgetItemIterator it(form->TVdagboeken); *it; ++it)
            if (auto *item = dynamic_cast<TKSBDagboekTVI *>(*it); item && item->Dagb == dagb)
                form->TVdagboeken->setCurrentItem(item);
        ASSERT_EQ(form->SelDagb, dagb);
    }
    void selectRow(const QString &doc)
    {
        // Locate() moves the dataset and setCurrentIndex() the grid. Records count from 1 and grid
        // rows from 0, hence the minus 1.
        ASSERT_TRUE(form->CDSh.Locate(QStringLiteral("doc"), doc));
        form->GRIDh->setCurrentIndex(form->GRIDh->model()->index(form->CDSh.RecNo() - 1, 4));
    }
    void press(const char *name)
    {
        // Asks the browser's own commands first and falls back to a child button of that name, so
        // tests can press either kind in the same way.
        QPushButton *b = form->command(QLatin1String(name));
        if (!b)
            b = form->findChild<QPushButton *>(QLatin1String(name));
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->isEnabled()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    static void answerYes()
    {
        // Prepares the answer to a question that is still to come, so call it before the press
        // that raises the question.
        Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    }

    // Another name for the base class's temporary folder, which stays its owner.
    QTemporaryDir &tmp = dir;
    QString oldCurrent;
    std::unique_ptr<TKSB0000Form> form;
    // Filled by the fake hook from openDossier(), one "journal/number" text for each call.
    QStringList opened;
};

} // namespace

TEST_F(JournalsBrowser, OpensOnTheDefaultJournalWithCountsPanelsAndLayout)
{
    open("A");
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(form->SelDagb, QStringLiteral("AANK"));
    EXPECT_EQ(form->CBsorted->currentIndex(), 2) << "the journal's SORTED=2";
    EXPECT_EQ(form->CBbetwijze->count(), 4) << "all, and the dossier's payment methods";
    // Runs parallel to the combo box: -1 belongs to the entry for all, and 1 to 3 to the payment
    // methods.
    EXPECT_EQ(form->SLbetwijze, (QList<int>{-1, 1, 2, 3}));
    EXPECT_EQ(rows(), (QStringList{"00000006/0", "00000005/1", "00000004/1", "00000003/1", "00000002/2", "00000001/2",
                                   "*SCAN*/0"}));
    EXPECT_EQ(form->LBLcount->text(), QStringLiteral("(7 Document(en) geselecteerd)"));
    // The counts are the journal's over the year: with the six purchases of the quarter
    // before, booked definitively.
    EXPECT_EQ(form->LBLstatus0->text(), QStringLiteral("2/13"));
    // The three counts add up to the 13 behind the slash: 2 + 3 + 8. The list shows two documents
    // with status 0, three with 1 and two with 2; the six purchases of the quarter before make
    // that last count 8.
    EXPECT_EQ(form->LBLstatus1->text(), QStringLiteral("3/13"));
    EXPECT_EQ(form->LBLstatus2->text(), QStringLiteral("8/13"));
    EXPECT_TRUE(form->LBLstatus2->styleSheet().contains(QStringLiteral("ff0000")));
    EXPECT_EQ(form->LBLstatusScan->text(), QStringLiteral("1"));
    EXPECT_EQ(form->LBLstatuspeppol->text(), QStringLiteral("6/3")) << "PEPPOL documents waiting to be booked";
    // The number in the tree is what still has to be booked definitively: 2 new and 3 provisional
    // documents make 5.
    EXPECT_EQ(form->TVdagboeken->currentItem()->text(0), QStringLiteral("Aankopen (5)"));
    EXPECT_EQ(form->RootNode->text(0), QStringLiteral("Dagboeken (13)"));

    // The foreign purchase paid from the cash journal: reference, cash statement, total.
    ASSERT_TRUE(form->CDSh.Locate(QStringLiteral("doc"), QStringLiteral("00000004")));
    EXPECT_EQ(form->CDSh.FieldByName(QStringLiteral("CFcomm")).AsString(),
              QStringLiteral("INV-7781\rKasstaat : KAS-00000002\rTotaal : 484.00 USD, Koers ")
                  + ksb::rtl::FormatFloat(FormatKoers, 1.08));
    EXPECT_EQ(form->CDSh.FieldByName(QStringLiteral("CFdoc")).AsString(), QStringLiteral("F-00000004"));
    const int row = form->CDSh.RecNo() - 1;
    // Reference, cash statement and total make three lines, so the row is three times as high as a
    // plain one.
    EXPECT_EQ(form->GRIDh->verticalHeader()->sectionSize(row), 3 * GridRowHeight);
    // The dataset separates the lines with a carriage return and the grid's text with a line feed;
    // two separators mean three lines.
    EXPECT_EQ(form->GRIDh->model()->index(row, 11).data().toString().count(u'\n'), 2) << "one comment line per text line";
    ASSERT_TRUE(form->CDSh.Locate(QStringLiteral("doc"), QStringLiteral("*SCAN*")));
    // A scanned document has no number yet. Its F or C still stands in front, and "(geen)" takes
    // the number's place.
    EXPECT_EQ(form->CDSh.FieldByName(QStringLiteral("CFdoc")).AsString(), QStringLiteral("F-(geen)"));
    EXPECT_EQ(form->CDSh.FieldByName(QStringLiteral("CFcodanr")).AsString(), QStringLiteral("(Geen)"));
    EXPECT_FALSE(form->GRIDh->isColumnHidden(14));
    EXPECT_TRUE(form->GRIDh->isColumnHidden(9));

    // A kind item: its own counts, no scan count; the bank journal's layout.
    form->TVdagboeken->setCurrentItem(form->TVdagboeken->currentItem()->parent());
    EXPECT_EQ(form->LBLstatusScan->text(), QStringLiteral("0"));
    // The sort choice goes with the selected tree item: 2 under AANK above, 0 on the kind item.
    EXPECT_EQ(form->CBsorted->currentIndex(), 0);
    selectJournal(QStringLiteral("BANK"));
    // The month's statements; the last two settle invoices of the quarter before.
    EXPECT_EQ(rows(), (QStringList{"00000006/2", "00000005/2", "00000004/1", "00000003/0", "00000002/1", "00000001/2"}));
    // Selecting a journal of another kind changes the grid's columns as well as its rows; column 6
    // now shows.
    EXPECT_FALSE(form->GRIDh->isColumnHidden(6));
    EXPECT_EQ(form->GRIDh->horizontalHeader()->sectionSize(15), 100);
    EXPECT_TRUE(form->command(QStringLiteral("BTNtoevoegen"))->isEnabled()) << "the new statement dialog";
}

TEST_F(JournalsBrowser, ListTextsAndRowHeightsPerRow)
{
    open("A");
    // Every row as high as its comment has lines, whatever height most rows have.
    const auto heightsFollowComments = [this] {
        QHeaderView *header = form->GRIDh->verticalHeader();
        for (int row = 0; row < form->CDSh.RecordCount(); ++row) {
            // One more than the number of line breaks, so a row without comment still counts as
            // one line high.
            const int lines = int(form->GRIDh->model()->index(row, 11).data().toString().count(u'\n')) + 1;
            EXPECT_EQ(header->sectionSize(row), lines * GridRowHeight) << "row " << row;
        }
    };
    heightsFollowComments();
    form->CHBgetall->setChecked(true);
    // Reads from -1, the value CurrFrom has when the whole list is shown instead of a page.
    form->ReadDocuments(-1, true);
    heightsFollowComments();

    // The calculated texts of rows of each kind, computed for the whole list at once and
    // again for a row that is posted.
    using ksb::memtable::FieldType;
    ksb::memtable::TFDMemTable answer;
    // The first element spells out std::pair because the type of the whole braced list is deduced
    // from it; the others then convert to it.
    for (const auto &[name, type] : {std::pair{"soortdoc", FieldType::String}, {"dagb", FieldType::String},
                                     {"doc", FieldType::String}, {"revisie", FieldType::String},
                                     {"fc", FieldType::String}, {"vdatum", FieldType::Date},
                                     {"codanr", FieldType::Integer}, {"kode", FieldType::String},
                                     {"naam1", FieldType::String}, {"oms", FieldType::String},
                                     {"klafp", FieldType::String}, {"brsafp", FieldType::String},
                                     {"ref", FieldType::String}, {"comm", FieldType::String},
                                     {"munt", FieldType::String}})
        answer.AddField(QLatin1String(name), type, 40);
    answer.Open();
    // Dates are numbers that count days, so `day` shows as 09/03/2026 and `day + 1`, in the third
    // case, as 10/03/2026.
    const double day = ksb::rtl::dateToDateTime(QDate(2026, 3, 9));
    // The CF members are the expected texts. "F ", " 00000012" and revision "A" give
    // "F-00000012A"; without F or C there is no prefix. Account -1 gives "(Geen)", but 0 and -5
    // give "Nr. 0" and "Nr. -5". An empty `kode` picks the name, "R" the description. In the bank
    // case the comment stands without its reference "X".
    const struct {
        const char *soortdoc, *dagb, *doc, *revisie, *fc;
        double vdatum;
        int codanr;
        const char *kode, *ref, *comm;
        const char *CFdagb, *CFdoc, *CFvdatum, *CFcodanr, *CFnaamOfOms, *CFafp, *CFcomm;
    } cases[] = {
        {"A", "AANK", " 00000012", "A", "F ", day, -1, "", " R-1 ", "Eerste\rTweede", "A-AANK", "F-00000012A",
         "09/03/2026", "(Geen)", "Naam", "K", "R-1\rEerste\rTweede"},
        {"V", "VERK", "*SCAN*", "", "C", 0, 0, "R", "", "", "V-VERK", "C-(geen)", "", "Nr. 0", "Omschrijving", "K", ""},
        {"F", "BANK", "00000003", "B", "", day + 1, 123, "R", "X", "*KAS 1:2", "F-BANK", "00000003B", "10/03/2026",
         "Nr. 123", "Omschrijving", "B", "*KAS 1:2"},
        {"D", "DIV", "7", "", "", 0, -5, "", "", "", "D-DIV", "7", "", "Nr. -5", "Naam", "K", ""},
    };
    for (const auto &c : cases) {
        answer.Append();
        const auto set = [&answer](const char *f, const QVariant &v) {
            answer.FieldByName(QLatin1String(f)).SetAsVariant(v);
        };
        set("soortdoc", QLatin1String(c.soortdoc));
        set("dagb", QLatin1String(c.dagb));
        set("doc", QLatin1String(c.doc));
        set("revisie", QLatin1String(c.revisie));
        set("fc", QLatin1String(c.fc));
        // A date of 0 is not set at all, so the field stays empty and the expected text is empty
        // too.
        if (c.vdatum != 0)
            set("vdatum", c.vdatum);
        set("codanr", c.codanr);
        set("kode", QLatin1String(c.kode));
        set("naam1", QStringLiteral("Naam"));
        set("oms", QStringLiteral("Omschrijving"));
        set("klafp", QStringLiteral("K"));
        set("brsafp", QStringLiteral("B"));
        set("ref", QLatin1String(c.ref));
        set("comm", QLatin1String(c.comm));
        set("munt", DefaultMunt); // no line for a total in another currency
        answer.Post();
    }
    ksb::memtable::TFDMemTable &list = form->CDSh;
    // The list is closed before the made-up rows replace what the browser had read. They are moved
    // in, so `answer` is not used after this.
    list.Close();
    list.AppendData(std::move(answer));
    ASSERT_EQ(list.RecordCount(), int(std::size(cases)));
    // Generic because the struct of the cases has no name to write as a parameter type.
    const auto check = [&list](const auto &c) {
        for (const auto &[field, text] : {std::pair{"CFdagb", c.CFdagb}, {"CFdoc", c.CFdoc}, {"CFvdatum", c.CFvdatum},
                                          {"CFcodanr", c.CFcodanr}, {"CFnaamOfOms", c.CFnaamOfOms}, {"CFafp", c.CFafp},
                                          {"CFcomm", c.CFcomm}})
            EXPECT_EQ(list.FieldByName(QLatin1String(field)).AsString(), QString::fromUtf8(text))
                << c.soortdoc << " " << field;
    };
    for (const auto &c : cases) {
        // The distance from the start of the array is the case's index; records count from 1.
        list.SetRecNo(int(&c - cases) + 1);
        check(c);
    }
    // Record 3 is the bank row "00000003" with revision "B" and account 123. After the edit its
    // texts must follow: "(Geen)" for -1, and the number without the "B".
    list.SetRecNo(3);
    list.Edit();
    list.FieldByName(QStringLiteral("codanr")).SetAsInteger(-1);
    list.FieldByName(QStringLiteral("revisie")).SetAsString(QString());
    list.Post();
    EXPECT_EQ(list.FieldByName(QStringLiteral("CFcodanr")).AsString(), QStringLiteral("(Geen)"));
    EXPECT_EQ(list.FieldByName(QStringLiteral("CFdoc")).AsString(), QStringLiteral("00000003"));
    // Posting one row must leave the texts of the others as they were.
    list.SetRecNo(1);
    check(cases[0]);
}

TEST_F(JournalsBrowser, PagingFiltersAndAllDocuments)
{
    open("A");
    // With three to a page, documents 6, 5 and 4 fill the first page and 3, 2 and 1 the second.
    // The scanned document comes after them and shows again once everything is listed.
    form->EDrecordstoshow->setText(QStringLiteral("3"));
    press("BTNzoek");
    EXPECT_EQ(rows(), (QStringList{"00000006/0", "00000005/1", "00000004/1"}));
    press("BTNnext");
    EXPECT_EQ(rows(), (QStringList{"00000003/1", "00000002/2", "00000001/2"}));
    EXPECT_EQ(form->CurrPage, 2);
    press("BTNprev");
    EXPECT_EQ(rows().first(), QStringLiteral("00000006/0"));
    form->CHBgetall->setChecked(true);
    press("BTNzoek");
    EXPECT_EQ(rows().size(), 7);
    EXPECT_EQ(form->CurrFrom, -1);
    // With everything in one list there is no page to go to in either direction.
    EXPECT_FALSE(form->BTNnext->isEnabled());
    EXPECT_FALSE(form->BTNprev->isEnabled());

    // Only the pattern "%" is no selection; a number is.
    EXPECT_FALSE(form->LBLisereenselectieactief->isVisibleTo(form.get()));
    form->EDdocnr->setText(QStringLiteral("%"));
    press("BTNzoek");
    EXPECT_FALSE(form->LBLisereenselectieactief->isVisibleTo(form.get()));
    form->EDdocnr->setText(QStringLiteral("00000003"));
    press("BTNzoek");
    // The browser turns a typed number into a pattern by adding "%", and shows it that way in the
    // field.
    EXPECT_EQ(form->EDdocnr->text(), QStringLiteral("00000003%"));
    EXPECT_EQ(rows(), QStringList{"00000003/1"});
    EXPECT_TRUE(form->LBLisereenselectieactief->isVisibleTo(form.get()));
    form->CBsorted->setCurrentIndex(3);
    form->EDdocnr->clear();
    // Leaves out the scanned document, so six of the seven remain.
    form->RBscan0->setChecked(true);
    press("BTNzoek");
    EXPECT_EQ(rows().first(), QStringLiteral("00000001/2")) << "ascending number";
    EXPECT_EQ(rows().size(), 6);

    // A double click on the provisional panel resets the selection and filters.
    QTest::mouseDClick(form->LBLstatus1, Qt::LeftButton);
    // The double click selects the provisional status and undoes the sorting and the scan filter
    // set above: the three documents with status 1 are back in descending order.
    EXPECT_TRUE(form->RBstatus_1->isChecked());
    EXPECT_EQ(rows(), (QStringList{"00000005/1", "00000004/1", "00000003/1"}));
    press("BTNresetselectie");
    EXPECT_EQ(rows().size(), 7);

    // Search mode: a row per journal line over every year, until switched back.
    form->EDdocnr->setText(QStringLiteral("00000003"));
    press("BTNchangeviewlevel");
    EXPECT_EQ(form->BTNchangeviewlevel->text(), QStringLiteral("(Zoekmodus)"));
    EXPECT_FALSE(form->CurrBrowseAndAddDoc);
    EXPECT_EQ(rows(), (QStringList{"00000003/1", "00000003/1", "00000003/1"}));
    // Adding belongs to the overview of one journal, so search mode switches it off.
    EXPECT_FALSE(form->command(QStringLiteral("BTNtoevoegen"))->isEnabled());
    press("BTNchangeviewlevel");
    EXPECT_EQ(form->BTNchangeviewlevel->text(), QStringLiteral("(Overzichtmodus)"));
    // The typed number outlives the change of mode: the overview shows the one document that
    // matches instead of its three lines.
    EXPECT_EQ(rows().size(), 1);

    // Keys: F8 and F7 step through the list, F5 re-reads on the same row.
    form->EDdocnr->clear();
    press("BTNzoek");
    selectRow(QStringLiteral("00000005"));
    QTest::keyClick(form->GRIDh, Qt::Key_F8);
    EXPECT_EQ(form->CDSh.FieldByName(QStringLiteral("doc")).AsString(), QStringLiteral("00000004"));
    // From document 4, where F8 had gone from 5, two steps back lead over 5 to 6.
    QTest::keyClick(form->GRIDh, Qt::Key_F7);
    QTest::keyClick(form->GRIDh, Qt::Key_F7);
    EXPECT_EQ(form->CDSh.FieldByName(QStringLiteral("doc")).AsString(), QStringLiteral("00000006"));
    // Changed directly on the server, so the new status can reach the list only through the F5
    // that follows.
    sql(QStringLiteral("UPDATE doc_headers SET status = 1 WHERE dagb = 'AANK' AND volgnr = 6"));
    QTest::keyClick(form->GRIDh, Qt::Key_F5);
    EXPECT_EQ(form->CDSh.FieldByName(QStringLiteral("status")).AsInteger(), 1);
    EXPECT_EQ(form->CDSh.FieldByName(QStringLiteral("doc")).AsString(), QStringLiteral("00000006"));
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(JournalsBrowser, AddingThroughTheNumberDialog)
{
    // Gives the credit-note journal a last number, 41, from which the dialog has to propose 42.
    sql(QStringLiteral("INSERT INTO doc_headers (dossierid, bjnr, soortdoc, dagb, volgnr, status, doc, bdatum) VALUES "
                       "(1, 1, 'A', 'AANKCN', 1, 2, '00000041', %1)")
            .arg(WerkDatum));
    open("A");
    selectJournal(QStringLiteral("AANKCN"));
    QString proposed;
    bool okEnabled = false;
    // The fields are read inside the answer because the dialog is over by the time press()
    // returns.
    Presenter::instance().answer(QStringLiteral("KSB1101Form"), [&](QDialog &d) {
        proposed = d.findChild<QLineEdit *>(QStringLiteral("EDdocnr"))->text();
        okEnabled = d.findChild<QPushButton *>(QStringLiteral("BTNok"))->isEnabled();
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    press("BTNtoevoegen");
    EXPECT_EQ(proposed, QStringLiteral("00000042"));
    EXPECT_TRUE(okEnabled);
    EXPECT_TRUE(messages().isEmpty());
    // Read from the server, to show that the F or C was stored by the adding itself and not just
    // displayed.
    EXPECT_EQ(value(QStringLiteral("SELECT fc FROM doc_headers WHERE dagb = 'AANKCN' AND doc = '00000042'")).toString(),
              QStringLiteral("C"))
        << "a credit-note journal makes credit notes";
    EXPECT_EQ(opened, QStringList{"AANKCN/00000042"}) << "the new document opens in its entry window";
    EXPECT_EQ(rows(), (QStringList{"00000042/0", "00000041/2"}));

    // The same number again: the server's refusal, nothing added.
    Presenter::instance().answer(QStringLiteral("KSB1101Form"), [](QDialog &d) {
        // Overwrites the proposed number, which would have been free, with one that is taken.
        Presenter::setText(d, QStringLiteral("EDdocnr"), QStringLiteral("00000042"));
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    press("BTNtoevoegen");
    QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().contains(QStringLiteral("Documentnummer 00000042 bestaat al in dagboek AANKCN.")))
        << shown.first().toStdString();

    // A booking date after the fiscal year (the period reaches beyond it).
    const QDate nextYear(QDate::currentDate().year() + 1, 1, 2);
    // The end of the period and the last booking date both move into next year, so the date passes
    // the period and it is the fiscal year that refuses it.
    AktPerTotDatum = ksb::rtl::dateToDateTime(nextYear);
    LaatsteBoekDatum = AktPerTotDatum;
    Presenter::instance().answer(QStringLiteral("KSB1101Form"), Presenter::pressButton(QStringLiteral("BTNok")));
    press("BTNtoevoegen");
    shown = messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().contains(QStringLiteral("valt niet binnen het boekjaar"))) << shown.first().toStdString();

    // A document the selection hides cannot be opened after adding.
    AktPerTotDatum = BJTotDatum;
    // A new document has status 0, so a list of status 2 cannot show it.
    form->RBstatus_2->setChecked(true);
    Presenter::instance().answer(QStringLiteral("KSB1101Form"), Presenter::pressButton(QStringLiteral("BTNok")));
    press("BTNtoevoegen");
    shown = messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().contains(QStringLiteral("valt niet binnen de selectie"))) << shown.first().toStdString();
    // 41, 42 and the document just added. It was added although it could not be opened, while the
    // two refused attempts left nothing behind.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM doc_headers WHERE dagb = 'AANKCN'")).toInt(), 3);

    // A journal holding only documents without number proposes the first number.
    sql(QStringLiteral("INSERT INTO doc_headers (dossierid, bjnr, soortdoc, dagb, volgnr, status, doc, bdatum) VALUES "
                       "(1, 1, 'V', 'VERK2', 1, 0, '*SCAN*', %1)")
            .arg(WerkDatum));
    TKSB1101Form dialog(dm.get());
    // The text "*SCAN*" is not a number to count on from, so the proposal starts at 1. It is
    // selected, so that typing replaces it.
    dialog.ZoekLaatste(QStringLiteral("V"), QStringLiteral("VERK2"));
    EXPECT_EQ(dialog.EDdocnr->text(), QStringLiteral("00000001"));
    EXPECT_EQ(dialog.EDdocnr->selectedText(), QStringLiteral("00000001"));
    // Drops the selection first; otherwise Backspace would clear the whole field. It now takes off
    // the last digit, leaving seven, and typing 7 makes eight again, which is what OK requires.
    dialog.EDdocnr->end(false);
    QTest::keyClick(dialog.EDdocnr, Qt::Key_Backspace);
    EXPECT_FALSE(dialog.BTNok->isEnabled()) << "seven digits";
    QTest::keyClick(dialog.EDdocnr, Qt::Key_7);
    EXPECT_TRUE(dialog.BTNok->isEnabled());
}

TEST_F(JournalsBrowser, BookOneDeleteAndBookAll)
{
    open("A");
    selectRow(QStringLiteral("00000003"));
    press("BTNboeken");
    EXPECT_TRUE(messages().isEmpty());
    // Checked on the server first and in the list after that, since the browser has to read the
    // list again to show it.
    EXPECT_EQ(value(QStringLiteral("SELECT status FROM doc_headers WHERE dagb = 'AANK' AND volgnr = 3")).toInt(), 2);
    EXPECT_TRUE(rows().contains(QStringLiteral("00000003/2")));
    EXPECT_EQ(form->CDSh.FieldByName(QStringLiteral("doc")).AsString(), QStringLiteral("00000003"))
        << "the re-read keeps the row";

    // A new document without lines cannot be booked: the check's reasons are shown.
    selectRow(QStringLiteral("00000006"));
    // Two reasons for a refusal are tested in this test: here the check itself finds the document
    // wanting, further down the server refuses one that passes the check.
    press("BTNboeken");
    QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("FOUT : Dit Document kan NIET Definitief geboekt worden")));

    answerYes();
    press("BTNverwijderen");
    EXPECT_FALSE(rows().contains(QStringLiteral("00000006/0")));
    // No row gives an invalid value, which shows that the document is gone from the server and not
    // just from the list.
    EXPECT_FALSE(value(QStringLiteral("SELECT 1 FROM doc_headers WHERE dagb = 'AANK' AND volgnr = 6")).isValid());
    EXPECT_EQ(messages().size(), 1) << "the question only";

    // A document that passes the check but that the server will not book: its refusal is
    // shown with the server's reasons.
    sql(QStringLiteral("INSERT INTO doc_lines (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, brs, kl, klnr, oms, db, "
                       "cr) VALUES (1, 1, 'V', 'VERK', 4, 1, '400000', 'K', '000009/000', 'Klant', 10, 0), "
                       "(1, 1, 'V', 'VERK', 4, 2, '700000', '', '', 'Verkoop', 0, 10)"));
    // Together with the lines around it this makes a complete sale: 10 debit on the customer, 10
    // credit on 700000, a total of 10 and a base of 10. Its status stays 0, and that is the
    // server's reason: a document has to be booked provisionally first.
    sql(QStringLiteral("UPDATE doc_headers SET klnr = '000009/000', totaal = 10 WHERE dagb = 'VERK' AND volgnr = 4"));
    sql(QStringLiteral("INSERT INTO doc_d1 (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, brs, bbasis, btwc, btwt, "
                       "bvrst) VALUES (1, 1, 'V', 'VERK', 4, 1, '700000', 10, 'V00', 1, 'NORMAAL')"));
    selectJournal(QStringLiteral("VERK"));
    selectRow(QStringLiteral("00000004"));
    press("BTNboeken");
    shown = messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("FOUT : Dit Document kan NIET Definitief geboekt worden")));
    EXPECT_TRUE(shown.first().contains(QStringLiteral("eerst voorlopig geboekt"))) << shown.first().toStdString();

    // Book all as a job; the callback re-reads the list.
    selectRow(QStringLiteral("00000002"));
    answerYes();
    // The work goes to a background job, so the press returns while it runs. Until it ends the
    // indicator shows and the booking command is off.
    press("BTNboekenAll");
    EXPECT_TRUE(form->AniIndicator->isVisibleTo(form.get()));
    EXPECT_FALSE(form->command(QStringLiteral("BTNboeken"))->isEnabled());
    // The indicator disappears when the job's callback has run, so the list read after this is the
    // new one.
    ASSERT_TRUE(waitFor([this] { return !form->AniIndicator->isVisibleTo(form.get()); }));
    // Document 4 still has status 0 and is passed over, while the provisional ones are now booked.
    // With the earlier booked sale and the seven of the quarter before, the three booked here make
    // 11; document 4 is the twelfth.
    EXPECT_EQ(rows(), (QStringList{"00000004/0", "00000003/2", "00000002/2", "00000001/2"}));
    // The journal also holds the demo's booked sale that the reminders follow up and the
    // seven sales of the quarter before.
    EXPECT_EQ(form->LBLstatus2->text(), QStringLiteral("11/12"));
}

// Answers the two dialogs and then reads what arrived at the server, so it checks the parameters
// as they travelled and not as the client held them.
TEST_F(JournalsBrowser, JournalCheckAndPrintRunAsJobsWithTheJournal)
{
    open("A");
    Presenter::instance().answer(QStringLiteral("KSB1103Form"), [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Controleren Documenten"));
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    press("BTNControleren");
    Presenter::instance().answer(QStringLiteral("KSB0001Form"), [](QDialog &d) {
        auto *grouped = d.findChild<QCheckBox *>(QStringLiteral("CHBgroupD2"));
        auto *analytic = d.findChild<QCheckBox *>(QStringLiteral("CHBdruk_anal"));
        EXPECT_FALSE(analytic->isEnabled());
        // The two options depend on each other: the analytic one becomes available when grouping
        // is off, and it starts unticked.
        grouped->setChecked(false);
        EXPECT_TRUE(analytic->isEnabled());
        EXPECT_FALSE(analytic->isChecked());
        analytic->setChecked(true);
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    press("BTNAfdrukken");
    EXPECT_EQ(messages().size(), 2);
    QSqlQuery q(server->storage().db());
    // The order of the job numbers is the order of sending: the check first, the print second.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT params FROM agsm ORDER BY agsmid")));
    std::vector<std::unique_ptr<TAfdrDagbPars>> sent;
    while (q.next()) {
        // The JSON is read as the base type, and the cast shows whether the parameters kept their
        // own type on the way.
        auto pars = ksb::datasnap::fromJson<TRPars>(q.value(0).toString().toUtf8());
        auto *p = dynamic_cast<TAfdrDagbPars *>(pars.get());
        ASSERT_NE(p, nullptr);
        // Gives up ownership after the cast has been checked. If the check fails, `pars` still
        // frees the object; otherwise `sent` takes it over on the next line.
        pars.release();
        sent.emplace_back(p);
    }
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]->RNaam, QStringLiteral("Controle Aankopen"));
    EXPECT_EQ(sent[0]->Dagboek, QStringLiteral("AANK"));
    EXPECT_EQ(sent[0]->RNr, 1);
    EXPECT_EQ(sent[1]->Dagboek, QStringLiteral("AANK"));
    EXPECT_EQ(sent[1]->RSoort, 5);
    // Both flags mirror the ticks set in the dialog above: analytic on, grouping off.
    EXPECT_TRUE(sent[1]->Druk_Anl);
    EXPECT_FALSE(sent[1]->GroupD2);
}

TEST_F(JournalsBrowser, ViewerSeesCommandsDisabledAndTheServerRefusesWrites)
{
    // The viewer is set on both sides: KSBLevel decides what the client offers, the level in the
    // users table what the server accepts. The client's value has to be there before open().
    KSBLevel = ulViewer;
    sql(QStringLiteral("UPDATE users SET level = 1 WHERE loginname = 'demo'"));
    open("A");
    EXPECT_FALSE(form->TCselectie->isTabVisible(form->TCselectie->indexOf(form->TABlock)));
    selectRow(QStringLiteral("00000006")); // new: the viewer may open it
    EXPECT_TRUE(form->command(QStringLiteral("BTNopenen"))->isEnabled());
    for (const char *name : {"BTNtoevoegen", "BTNboeken", "BTNverwijderen", "BTNverwijderenAll", "BTNboekenAll",
                             "BTNControleren", "BTNimporteren"})
        EXPECT_FALSE(form->command(QLatin1String(name))->isEnabled()) << name;
    selectRow(QStringLiteral("00000005")); // provisional: not even opened
    EXPECT_FALSE(form->command(QStringLiteral("BTNopenen"))->isEnabled());
    // Insert is the keyboard's way to add a document. For a viewer it must not open the number
    // dialog either, so no dialog may have been recorded.
    QTest::keyClick(form->GRIDh, Qt::Key_Insert);
    EXPECT_TRUE(Presenter::instance().history().isEmpty());

    auto proxy = dm->GetKSBServerMethodsClient(false);
    ASSERT_TRUE(proxy);
    // Calls the server directly, past the disabled buttons, for a document that exists: the
    // refusal has to come from the user's rights.
    const auto refused = proxy->B_DOC_H_Delete(1, QStringLiteral("A"), QStringLiteral("AANK"), 6, true);
    EXPECT_FALSE(refused->IsSuccess);
    EXPECT_EQ(refused->ExtMss, QStringLiteral("U heeft onvoldoende rechten voor deze actie."));
}

TEST_F(JournalsBrowser, ImportDocumentsOpensTheImportFilesOfTheKindBesideTheBrowser)
{
    // The import files window of its module, as a stand-in that records how it is opened.
    struct Opened {
        QWidget *owner = nullptr;
        QString kind;
        // Becomes null when the window is deleted, which happens along with the browser that owns
        // it.
        QPointer<QWidget> window;
    } opened;
    // An opener has two functions: one creates the window, the other calls an entry on it by name.
    // Returning false says that the entry is not known.
    ksb::session::registerOpener(
        QStringLiteral("TIMP1000Form"),
        {[&opened](QWidget *owner) {
             opened.owner = owner;
             opened.window = new QWidget(owner, Qt::Window);
             return opened.window.data();
         },
         [&opened](QWidget *, const QString &entry, const QVariantList &args) {
             if (entry != QLatin1String("StelIn"))
                 return false;
             opened.kind = args.value(0).toString();
             return true;
         }});
    // Takes the opener out again however the test ends, a failed ASSERT included. Its functions
    // refer to the local `opened`, so they must not stay registered longer than that; declared
    // later, this guard is destroyed first.
    struct Unregister {
        ~Unregister() { ksb::session::unregisterOpener(QStringLiteral("TIMP1000Form")); }
    } unregister;
    open("A");
    press("BTNimporteren");
    EXPECT_EQ(opened.owner, form.get());
    EXPECT_EQ(opened.kind, QStringLiteral("A"));
    ASSERT_TRUE(opened.window);
    EXPECT_TRUE(opened.window->isVisible()) << "shown beside the browser, not modal";
    EXPECT_TRUE(Presenter::instance().history().isEmpty());

    // A viewer's button stays off with the window there.
    form.reset();
    // The level is changed between two browsers, because what a user is offered is tested on a
    // newly opened one.
    KSBLevel = ulViewer;
    open("A");
    EXPECT_FALSE(form->command(QStringLiteral("BTNimporteren"))->isEnabled());
}

TEST_F(JournalsBrowser, RegisteredForTheMenu)
{
    RegisterDocumentWindows(dm.get());
    const auto *opener = ksb::session::findOpener(QStringLiteral("TKSB0000Form"));
    ASSERT_NE(opener, nullptr);
    QWidget owner;
    QWidget *w = opener->create(&owner);
    // The entry is called by name with its arguments as variants, and true means it was found. "V"
    // opens on that kind's default journal, VERK.
    ASSERT_TRUE(opener->entry(w, QStringLiteral("Opstarten"), {QStringLiteral("V")}));
    EXPECT_EQ(static_cast<TKSB0000Form *>(w)->SelDagb, QStringLiteral("VERK"));
    // The registry is shared by the whole process, so the entry tested here is taken out again.
    ksb::session::unregisterOpener(QStringLiteral("TKSB0000Form"));
}

TEST_F(JournalsBrowser, MoveDialogOffersOtherOpenYearsAndJournals)
{
    const int year = QDate::currentDate().year() + 1;
    // Year 2 is open ('N') and year 3 closed ('J'). With the demo's year 1 the dialog has two open
    // years to offer.
    sql(QStringLiteral("INSERT INTO boekjaren (dossierid, nr, kode, oms, van, tot, afgesloten, soort) VALUES "
                       "(1, 2, '%1', 'Boekjaar %1', 0, 0, 'N', 500), (1, 3, 'X', 'Afgesloten', 0, 0, 'J', 500)")
            .arg(year));
    sql(QStringLiteral("INSERT INTO dagboeken (dossierid, bjnr, dagb, soortdoc, oms) VALUES (1, 2, 'AANK2', 'A', "
                       "'Aankopen volgend jaar')"));
    // The years were added directly on the server, so the client reads its settings again before
    // the dialog is built.
    ASSERT_TRUE(dm->LeesKSBPar(false, false, false, true, false));

    TKSB0002Form dialog(dm.get());
    EXPECT_EQ(dialog.CBnaarbj->count(), 2) << "open years only";
    EXPECT_FALSE(dialog.EDbdatum->isEnabled());
    EXPECT_EQ(dialog.EDbdatum->Date(), WerkDatum);
    dialog.StelIn(1, 1, QStringLiteral("A"), QStringLiteral("AANK"), false);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Geslecteerde documenten verplaatsen"));
    EXPECT_EQ(dialog.SLdagb, (QStringList{QStringLiteral("AANK"), QStringLiteral("AANKCN"), QStringLiteral("BILLITA"),
                               QStringLiteral("BILLITAC")}));
    EXPECT_EQ(dialog.SelDagb, QStringLiteral("AANK"));
    // At first the target is year 1 and AANK, the very place the documents come from. Another
    // journal in the same year is enough to switch OK on.
    EXPECT_FALSE(dialog.BTNok->isEnabled()) << "the source journal itself";
    EXPECT_FALSE(dialog.CBnaarsoortdoc->isEnabled());
    dialog.CBnaardagb->setCurrentIndex(1);
    EXPECT_TRUE(dialog.BTNok->isEnabled());
    dialog.CBnaarbj->setCurrentIndex(1);
    // Choosing the other year fills the journal list again with that year's purchase journals, of
    // which there is one, and selects it.
    EXPECT_EQ(dialog.SelBjnr, 2);
    EXPECT_EQ(dialog.SLdagb, QStringList{QStringLiteral("AANK2")});
    EXPECT_EQ(dialog.SelDagb, QStringLiteral("AANK2"));
    EXPECT_TRUE(dialog.BTNok->isEnabled());
    // The date field is off at first and shows the work date; this choice opens it for input.
    dialog.CBbdatum->setCurrentIndex(2);
    EXPECT_TRUE(dialog.EDbdatum->isEnabled());
}

// Follows one purchase invoice from header to open item. Each step builds on the one before:
// saving the header creates the amount to cover, the lines cover it, the check allows the booking,
// and closing the window updates the browser.
TEST_F(JournalsBrowser, EntryWindowEntersChecksAndBooksAPurchaseInvoice)
{
    int volgnr = 0;
    TKSB0100Form *w = addInEntryWindow("A", volgnr);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(messages().isEmpty());
    EXPECT_TRUE(w->PANELh->isEnabled());
    EXPECT_FALSE(w->BTNmain_defboeken->isEnabled());

    // The header: a supplier without booking proposals of its own, 1,135.00 with 135.00 VAT.
    typeInto(w->EDklnr, QStringLiteral("000003/000"));
    // Return makes the window look the number up; KLOkay then says that the relation was found.
    QTest::keyClick(w->EDklnr, Qt::Key_Return);
    EXPECT_TRUE(w->KLOkay);
    EXPECT_FALSE(w->LBLklnaamgem->text().isEmpty());
    EXPECT_EQ(w->CBbvrst->count(), 1) << "only (Geen Boekingsvoorstel)";
    typeInto(w->EDtotaal, QStringLiteral("1135.00"));
    typeInto(w->EDbtw, QStringLiteral("135.00"));
    // Saves the header and books it provisionally. What the lines still have to cover is the total
    // less the VAT: 1135 - 135 = 1000.
    click(w->BTNOpslaanEnJPmaken);
    ASSERT_TRUE(messages().isEmpty());
    EXPECT_EQ(w->LBLstatus->text(), QStringLiteral("Voorlopig Geboekt"));
    EXPECT_EQ(w->CurrEditingLevel, TDocEditingLevel::elD2);
    EXPECT_DOUBLE_EQ(w->CurrD1Saldo, 1000);

    // Two lines on accounts from the lookup: 500.00 at 21% and 500.00 at 6%.
    const auto addLine = [&](const char *brs, const char *amount, int rateIndex) {
        click(w->BTNtoevoegen);
        ASSERT_EQ(w->TCbottom->currentWidget(), w->TIinsertedit);
        typeInto(w->EDd1_brs, QLatin1String(brs));
        QTest::keyClick(w->EDd1_brs, Qt::Key_Return);
        EXPECT_FALSE(w->EDd1_oms->text().isEmpty());
        typeInto(w->EDd1_dbdoc, QLatin1String(amount));
        // Pass -1 to keep the rate that the window filled in with the account.
        if (rateIndex >= 0)
            w->CBd1_btwt->setCurrentIndex(rateIndex);
        click(w->BTNd1_ok);
        EXPECT_EQ(w->TCbottom->currentWidget(), w->TIbasis);
    };
    EXPECT_EQ(w->EDd1_dbdoc->text(), QString()) << "the pane is not open yet";
    click(w->BTNtoevoegen);
    EXPECT_EQ(w->EDd1_dbdoc->text(), QStringLiteral("1000.00")) << "the uncovered amount on the debit side";
    EXPECT_FALSE(w->BTNd1_ok->isEnabled()) << "no account yet";
    // Closes the pane without adding a line; the count of two lines near the end confirms that it
    // left nothing.
    QTest::keyClick(w->EDd1_brs, Qt::Key_Escape);
    ASSERT_EQ(w->TCbottom->currentWidget(), w->TIbasis);
    addLine("604000", "500", -1);
    // 500 of the 1000 is still uncovered. That counts as critical, so booking stays off until the
    // second line.
    EXPECT_TRUE(w->MEMOctrl->toPlainText().startsWith(QStringLiteral("1 Kritieke Fout(en)")))
        << w->MEMOctrl->toPlainText().toStdString();
    EXPECT_FALSE(w->BTNmain_defboeken->isEnabled());
    // The rates make the VAT come out exactly: 21% of 500 is 105, 6% of 500 is 30, together the
    // 135 of the header.
    addLine("610000", "500", 1);
    ASSERT_TRUE(messages().isEmpty());

    click(w->BTNmain_checkdocument);
    EXPECT_EQ(w->MEMOctrl->toPlainText(), QStringLiteral("Document OK !"));
    EXPECT_EQ(w->MEMOctrl->property("memoStyle").toString(), QStringLiteral("memogreenstyle"));
    EXPECT_EQ(w->LBLtotdb->text(), w->LBLtotcr->text());
    click(w->BTNmain_defboeken);
    ASSERT_TRUE(messages().isEmpty());
    EXPECT_EQ(w->LBLstatus->text(), QStringLiteral("Definitief Geboekt"));
    EXPECT_FALSE(w->BTNtoevoegen->isEnabled());

    QSqlQuery q(server->storage().db());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT brs, db, cr FROM doc_lines WHERE dagb = 'AANK' AND volgnr = %1 ORDER BY "
                                      "lynnr")
                           .arg(volgnr)));
    QStringList lines;
    while (q.next())
        lines << QStringLiteral("%1 %2/%3").arg(q.value(0).toString()).arg(q.value(1).toDouble()).arg(q.value(2).toDouble());
    // Shown as account, debit/credit. The supplier's credit of 1135 equals the three debits: 500 +
    // 500 + 135.
    EXPECT_EQ(lines, (QStringList{"440000 0/1135", "604000 500/0", "610000 500/0", "411000 135/0"}));
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT SUM(bdoc) FROM doc_grids WHERE dagb = 'AANK' AND volgnr = %1 AND "
                                          "rooster IN ('81', '82', '83')")
                               .arg(volgnr))
                         .toDouble(),
                     1000);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT SUM(bdoc) FROM doc_grids WHERE dagb = 'AANK' AND volgnr = %1 AND "
                                          "rooster = '59'")
                               .arg(volgnr))
                         .toDouble(),
                     135);

    // Closing the window shows it booked in the list, the tree and the menu, without F5;
    // opening it again shows it so.
    const auto pending = [this] {
        // Adds the journal's new and provisional documents, the ones not yet booked definitively.
        // -1 means that the journal is not in the tree.
        for (QTreeWidgetItemIterator it(form->TVdagboeken); *it; ++it)
            if (auto *item = dynamic_cast<TKSBDagboekTVI *>(*it); item && item->Dagb == QLatin1String("AANK"))
                return item->Aantal0 + item->Aantal1;
        return -1;
    };
    // Taken before the window closes, because closing is what brings the tree up to date.
    const int pendingBefore = pending();
    int menuCounts = 0;
    // Set just around the close, so the count covers that one update. It refers to a local
    // variable and is therefore cleared straight after.
    ksb::session::updateMenuCounters() = [&menuCounts] { ++menuCounts; };
    w->close();
    ksb::session::updateMenuCounters() = nullptr;
    // Found by journal and `volgnr`, which together identify the document without knowing the
    // number the dialog gave it.
    ASSERT_TRUE(form->CDSh.Locate(QStringLiteral("dagb;volgnr"), {QStringLiteral("AANK"), volgnr}));
    EXPECT_EQ(form->CDSh.FieldByName(QStringLiteral("status")).AsInteger(), 2);
    EXPECT_DOUBLE_EQ(form->CDSh.FieldByName(QStringLiteral("totaal")).AsFloat(), 1135);
    EXPECT_EQ(pending(), pendingBefore - 1);
    EXPECT_EQ(menuCounts, 1);
    form->GRIDh->setCurrentIndex(form->GRIDh->model()->index(form->CDSh.RecNo() - 1, 4));
    press("BTNopenen");
    // Closing hid the window and did not delete it: the same pointer is used when the browser
    // opens the document again.
    ASSERT_TRUE(waitFor([&] { return w->isVisible() && w->CurrDOCh.Volgnr == volgnr; }));
    EXPECT_EQ(w->LBLstatus->text(), QStringLiteral("Definitief Geboekt"));
    click(w->BTNrefresh);
    EXPECT_EQ(w->CDSd1.RecordCount(), 2);

    // The invoice waits among the supplier's open items, for a statement to pay it.
    auto sel = ksb::datasnap::makeRecord<THT1Sel>();
    // Narrows the open items to the purchases of supplier 000003/000 with status 2, booked
    // definitively.
    sel->Soort = 2;
    sel->KL = QStringLiteral("L");
    sel->KLNR = QStringLiteral("000003/000");
    sel->SoortDoc = QStringLiteral("A");
    sel->Status = 2;
    sel->AfpStatus = 0;
    TKSBServerMethodsClient proxy(dm->DSConnection(), false);
    std::unique_ptr<TResult> found;
    auto items = proxy.B_HT1_Get(sel.get(), found);
    ASSERT_TRUE(found && found->IsSuccess && items);
    auto *open = items->GetDataSet(QStringLiteral("QRY"));
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(open->Locate(QStringLiteral("dagb;volgnr"), {QStringLiteral("AANK"), volgnr}));
    // The whole invoice is still open, on the credit side, as in the supplier's journal line
    // above.
    EXPECT_DOUBLE_EQ(open->FieldByName(QStringLiteral("crbasis")).AsFloat(), 1135);
    EXPECT_FALSE(open->FieldByName(QStringLiteral("klafpcode")).AsString().trimmed().isEmpty());
}

// Switches one document from invoice to credit note and back. The proposal list and the reference
// must follow each switch, also after the document has been saved.
TEST_F(JournalsBrowser, EntryWindowCreditNoteTakesTheRelationsCreditDefaults)
{
    int volgnr = 0;
    TKSB0100Form *w = addInEntryWindow("A", volgnr);
    ASSERT_NE(w, nullptr);

    // The rent supplier on an invoice: its invoice proposal and reference.
    typeInto(w->EDklnr, QStringLiteral("000001/000"));
    QTest::keyClick(w->EDklnr, Qt::Key_Return);
    ASSERT_TRUE(w->KLOkay);
    // The entry for no proposal and the supplier's one for invoices; the latter is chosen without
    // the user's doing.
    ASSERT_EQ(w->CBbvrst->count(), 2);
    EXPECT_EQ(w->CBbvrst->currentIndex(), 1);
    EXPECT_EQ(w->EDref->text(), QStringLiteral("Factuur leverancier"));

    // It is a credit note after all: the relation's credit-note proposal and reference.
    w->CBfc->setFocus();
    // Changes the choice from the keyboard, as a user would, instead of setting the index.
    QTest::keyClick(w->CBfc, Qt::Key_Down);
    ASSERT_EQ(w->CBfc->currentText(), QStringLiteral("C"));
    ASSERT_EQ(w->CBbvrst->count(), 2);
    EXPECT_EQ(w->CBbvrst->currentIndex(), 1) << "the relation's first proposal for credit notes";
    EXPECT_EQ(w->EDref->text(), QStringLiteral("Creditnota leverancier"));
    typeInto(w->EDtotaal, QStringLiteral("121.00"));
    typeInto(w->EDbtw, QStringLiteral("21.00"));
    click(w->BTNOpslaanEnJPmaken);
    ASSERT_TRUE(messages().isEmpty());
    EXPECT_EQ(w->LBLstatus->text(), QStringLiteral("Voorlopig Geboekt"));
    // Joins the three columns into one text, so a single comparison covers the kind, the number of
    // the proposal and the reference.
    EXPECT_EQ(value(QStringLiteral("SELECT fc || ' ' || bvrst || ' ' || ref FROM doc_headers WHERE dagb = 'AANK' AND "
                                   "volgnr = %1")
                        .arg(volgnr))
                  .toString(),
              QStringLiteral("C 1 Creditnota leverancier"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM doc_d1 WHERE dagb = 'AANK' AND volgnr = %1").arg(volgnr)).toInt(), 1)
        << "the proposal made its line";
    // The proposal's line covers the whole base, 121 - 21 = 100, so the document is in order
    // without any line entered by hand.
    EXPECT_EQ(w->MEMOctrl->toPlainText(), QStringLiteral("Document OK !"));

    // Back to an invoice: the invoice's proposal and reference again.
    click(w->BTNedith);
    // The saved header first has to be opened for editing; then the same field switches back.
    w->CBfc->setFocus();
    QTest::keyClick(w->CBfc, Qt::Key_Up);
    ASSERT_EQ(w->CBfc->currentText(), QStringLiteral("F"));
    EXPECT_EQ(w->CBbvrst->currentIndex(), 1);
    EXPECT_EQ(w->EDref->text(), QStringLiteral("Factuur leverancier"));
}

TEST_F(JournalsBrowser, EntryWindowNumbersAScannedDocumentOnlyWithAFreeNumber)
{
    int volgnr = 0;
    TKSB0100Form *w = addInEntryWindow("A", volgnr);
    ASSERT_NE(w, nullptr);
    // The open entry window follows the row selected in the browser, with a delay, hence the wait.
    selectRow(QStringLiteral("*SCAN*"));
    ASSERT_TRUE(waitFor([&] { return w->CurrDOCh.Doc.trimmed() == QLatin1String("*SCAN*"); }, 3000));
    // The document is followed by its `volgnr`, because its number is what this test changes.
    const int scan = w->CurrDOCh.Volgnr;
    ASSERT_TRUE(w->PANELh->isEnabled());
    ASSERT_TRUE(w->EDdocnr->isEnabled());
    // Called for its effect: it empties the messages so far, so that the refusal below can be
    // counted as one.
    messages();

    // Its supplier, and the number of the journal's first invoice: refused, the input stays.
    typeInto(w->EDklnr, QStringLiteral("000003/000"));
    QTest::keyClick(w->EDklnr, Qt::Key_Return);
    ASSERT_TRUE(w->KLOkay);
    typeInto(w->EDdocnr, QStringLiteral("00000001"));
    click(w->BTNOpslaanEnJPmaken);
    const QStringList refused = messages();
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(refused.first().contains(QStringLiteral("bestaat al"))) << refused.join(u'|').toStdString();
    // The refusal left the document as it was on the server, while the field keeps the typed
    // number for the user to correct.
    EXPECT_EQ(value(QStringLiteral("SELECT doc FROM doc_headers WHERE dagb = 'AANK' AND volgnr = %1").arg(scan)).toString(),
              QStringLiteral("*SCAN*"));
    EXPECT_EQ(w->EDdocnr->text(), QStringLiteral("00000001"));

    // A free number is taken, in the journal's eight digits.
    typeInto(w->EDdocnr, QStringLiteral("99"));
    // "99" is filled up with zeros to 00000099 before it is stored.
    click(w->BTNOpslaanEnJPmaken);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(value(QStringLiteral("SELECT doc FROM doc_headers WHERE dagb = 'AANK' AND volgnr = %1").arg(scan)).toString(),
              QStringLiteral("00000099"));
}

TEST_F(JournalsBrowser, EntryWindowRefusalsQuestionsAndTheCompletion)
{
    int volgnr = 0;
    TKSB0100Form *w = addInEntryWindow("V", volgnr);
    ASSERT_NE(w, nullptr);

    // A sales credit note of customer 1, whose proposal asks for its amounts.
    w->CBfc->setCurrentIndex(1);
    typeInto(w->EDklnr, QStringLiteral("000001/000"));
    QTest::keyClick(w->EDklnr, Qt::Key_Return);
    ASSERT_EQ(w->CBbvrst->count(), 2);
    EXPECT_EQ(w->CBbvrst->currentIndex(), 1) << "the relation's first proposal";
    // Unsaved header input: the list's row change asks first; No keeps the input.
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNnee")));
    selectRow(QStringLiteral("00000002"));
    // Lets the row change be handled and the loading timer start. Without it the next wait could
    // find the timer still idle and end too early.
    QTest::qWait(0);
    ASSERT_TRUE(waitFor([&] { return !w->LoadDocTimer.isActive(); }, 3000));
    EXPECT_EQ(messages().size(), 1);
    // After No the window still has its own document, although the browser's row has moved.
    EXPECT_EQ(w->CurrDOCh.Volgnr, volgnr);
    EXPECT_EQ(w->EDklnr->text(), QStringLiteral("000001/000"));

    typeInto(w->EDtotaal, QStringLiteral("127.20"));
    typeInto(w->EDbtw, QStringLiteral("7.20"));
    click(w->BTNOpslaanEnJPmaken);
    // Saving does not finish the booking here: the proposal leaves the amounts open, so the window
    // first asks for them. There is 127.20 - 7.20 = 120.00 to divide.
    ASSERT_EQ(w->TCmain->currentWidget(), w->TImain_d1) << "the completion page";
    ASSERT_EQ(w->GRIDd1->rowCount(), 2);
    EXPECT_EQ(w->EDd1_afteboeken->text(), QStringLiteral("120.00"));
    // Each change of a cell is read at once. A comma is not taken here, so "12,5" becomes 0.00,
    // while "12.5" counts as 12.50 in the total. With 120 in the cell nothing is left to divide.
    w->GRIDd1->item(1, 5)->setText(QStringLiteral("12,5"));
    EXPECT_EQ(w->GRIDd1->item(1, 5)->text(), QStringLiteral("0.00")) << "the decimal point is \".\"";
    w->GRIDd1->item(1, 5)->setText(QStringLiteral("12.5"));
    EXPECT_EQ(w->EDd1_totaal->text(), QStringLiteral("12.50"));
    w->GRIDd1->item(1, 5)->setText(QStringLiteral("120"));
    EXPECT_EQ(w->EDd1_saldo->text(), QStringLiteral("0.00"));
    click(w->BTNd1_klaar);
    ASSERT_TRUE(messages().isEmpty());
    EXPECT_EQ(w->LBLstatus->text(), QStringLiteral("Voorlopig Geboekt"));
    EXPECT_EQ(w->MEMOctrl->toPlainText(), QStringLiteral("Document OK !"));
    click(w->BTNmain_defboeken);
    EXPECT_EQ(w->LBLstatus->text(), QStringLiteral("Definitief Geboekt"));

    // VAT off by more than the tolerance asks before booking; No books nothing.
    selectRow(QStringLiteral("00000002"));
    ASSERT_TRUE(waitFor([&] { return w->CurrDOCh.Volgnr == 2 && w->LBLstatus->text() == "Voorlopig Geboekt"; }));
    // VAT and total both go up by 1, so the amount for the lines stays the same and just the VAT
    // is off, by far more than the 0.05 allowed.
    sql(QStringLiteral("UPDATE doc_headers SET btw = btw + 1, totaal = totaal + 1 WHERE dagb = 'VERK' AND volgnr = 2"));
    click(w->BTNrefresh);
    // The list and the database would not show this by themselves: the window finds it after the
    // refresh. It is a plain error and not a critical one, so booking remains possible after a
    // question.
    EXPECT_TRUE(w->MEMOctrl->toPlainText().startsWith(QStringLiteral("1 Fout(en)")))
        << w->MEMOctrl->toPlainText().toStdString();
    EXPECT_EQ(w->MEMOctrl->property("memoStyle").toString(), QStringLiteral("memoredstyle"));
    EXPECT_TRUE(w->MEMOctrl->toPlainText().contains(QStringLiteral("Rooster 54 mag niet meer dan 0.05 EUR")));
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNnee")));
    click(w->BTNmain_defboeken);
    EXPECT_EQ(messages().size(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT status FROM doc_headers WHERE dagb = 'VERK' AND volgnr = 2")).toInt(), 1);

    // A refused line keeps the pane open with the input and says why.
    click(w->BTNtoevoegen);
    typeInto(w->EDd1_brs, QStringLiteral("700000"));
    QTest::keyClick(w->EDd1_brs, Qt::Key_Return);
    typeInto(w->EDd1_crdoc, QStringLiteral("5"));
    // Done after the account was accepted in the pane, so that the refusal comes from the server
    // when the line is saved.
    sql(QStringLiteral("UPDATE bjbvrst SET isactief = 'N' WHERE dossierid = 1"));
    click(w->BTNd1_ok);
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().contains(QStringLiteral("actief boekingsvoorstel"))) << shown.first().toStdString();
    EXPECT_EQ(w->TCbottom->currentWidget(), w->TIinsertedit);
    EXPECT_EQ(w->EDd1_crdoc->text(), QStringLiteral("5"));
    // Leaves the pane, so that the header can be edited next.
    click(w->BTNd1_cancel);

    // A refused header save says why and keeps the header as typed.
    click(w->BTNedith);
    ASSERT_TRUE(w->PANELh->isEnabled());
    typeInto(w->EDref, QStringLiteral("Nieuwe referentie"));
    // Lowers the user on the server alone. The client still holds the administrator's level and
    // lets the save go out, which is how the server's refusal gets to be shown.
    sql(QStringLiteral("UPDATE users SET level = 1 WHERE loginname = 'demo'"));
    click(w->BTNOpslaanEnJPmaken);
    const QStringList refused = messages();
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(refused.first().contains(QStringLiteral("onvoldoende rechten"))) << refused.first().toStdString();
    EXPECT_TRUE(w->PANELh->isEnabled());
    EXPECT_EQ(w->EDref->text(), QStringLiteral("Nieuwe referentie"));
}

// Keys as a keyboard sends them: the press to the focused field, the release to whatever
// has the focus once the press is handled (the window beneath when the press closed a
// lookup). A key that closes a lookup acts there only.
TEST_F(JournalsBrowser, AKeyThatClosesALookupLeavesTheEntryWindowAsItWas)
{
    int volgnr = 0;
    TKSB0100Form *w = addInEntryWindow("A", volgnr);
    ASSERT_NE(w, nullptr);
    Presenter::instance().takeHistory(); // the number dialog of the new document
    // The focus helpers below ask the application for its focused widget, which needs an active
    // window.
    QApplication::setActiveWindow(w);
    const auto keyboard = [w](QWidget *pressedIn, Qt::Key key) {
        QTest::keyPress(pressedIn, key);
        QWidget *focus = QApplication::focusWidget();
        // When the key closed the lookup there may be no visible widget with the focus; the
        // release then goes to the entry window's own field, as it would for a user.
        if (!focus || !focus->isVisible())
            focus = w->focusWidget() ? w->focusWidget() : w;
        QTest::keyRelease(focus, key);
    };
    // Builds an answer that runs inside the open lookup. `keyboard` is held by reference and
    // therefore has to live until the answer is used; grid and key are copied.
    const auto inLookup = [&keyboard](const char *grid, Qt::Key key) {
        return [&keyboard, grid, key](QDialog &d) {
            auto *g = d.findChild<QWidget *>(QLatin1String(grid));
            ASSERT_NE(g, nullptr);
            g->setFocus();
            keyboard(g, key);
        };
    };

    // F12 picks the supplier in the lookup: the header is not saved by the same key.
    Presenter::instance().answer(QStringLiteral("DOS1000Form"), inLookup("GRIDadr", Qt::Key_F12));
    // "%" matches more than one relation, so Return opens the lookup instead of accepting a
    // number.
    typeInto(w->EDklnr, QStringLiteral("%"));
    w->EDklnr->setFocus();
    keyboard(w->EDklnr, Qt::Key_Return);
    // Only for the failure text: names each dialog that was shown, in case there is another one
    // than the lookup.
    const auto shownNames = [] {
        std::string names;
        for (const auto &d : Presenter::instance().history())
            names += d.name.toStdString() + " " + d.text.toStdString() + "; ";
        return names;
    };
    ASSERT_EQ(Presenter::instance().history().size(), 1) << shownNames();
    // 1 is Qt's value for an accepted dialog, so F12 did pick a row.
    EXPECT_EQ(Presenter::instance().takeHistory().first().result, 1);
    EXPECT_TRUE(w->KLOkay);
    EXPECT_EQ(w->LBLstatus->text(), QStringLiteral("Nieuw Document"));
    EXPECT_EQ(w->CurrEditingLevel, TDocEditingLevel::elH);
    // The supplier shows in the window, but the server still has a header without total or
    // supplier: the key's release did not reach the save command.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT totaal FROM doc_headers WHERE dagb = 'AANK' AND volgnr = %1").arg(volgnr))
                         .toDouble(),
                     0);
    EXPECT_EQ(value(QStringLiteral("SELECT klnr FROM doc_headers WHERE dagb = 'AANK' AND volgnr = %1").arg(volgnr))
                  .toString()
                  .trimmed(),
              QString());

    // Escape cancels the lookup and leaves the window open.
    Presenter::instance().answer(QStringLiteral("DOS1000Form"), inLookup("GRIDadr", Qt::Key_Escape));
    typeInto(w->EDklnr, QStringLiteral("%"));
    keyboard(w->EDklnr, Qt::Key_Return);
    ASSERT_EQ(Presenter::instance().takeHistory().size(), 1);
    EXPECT_TRUE(w->isVisible());

    // The account lookup of the line pane: Escape cancels it and keeps the line pane open.
    typeInto(w->EDklnr, QStringLiteral("000003/000"));
    QTest::keyClick(w->EDklnr, Qt::Key_Return);
    // The field reads the amount when Return is pressed and then shows it with a point, whatever
    // sign was typed.
    typeInto(w->EDtotaal, QStringLiteral("121,00"));
    QTest::keyClick(w->EDtotaal, Qt::Key_Return);
    EXPECT_EQ(w->EDtotaal->text(), QStringLiteral("121.00")) << "the decimal sign as typed";
    // The letter is dropped while typing, so that "21.0x0" ends as 21.00.
    typeInto(w->EDbtw, QStringLiteral("21.0x0"));
    EXPECT_EQ(w->EDbtw->text(), QStringLiteral("21.00")) << "no letters in an amount";
    // A document date the month does not have is taken as its last day, and said so once.
    QApplication::setActiveWindow(w);
    QTest::mouseClick(w->EDfdatum->DayEdit(), Qt::LeftButton);
    ASSERT_EQ(w->focusWidget(), w->EDfdatum->DayEdit());
    // Day, month and year are separate fields and the focus moves on as each one fills, so every
    // key goes to the field that has the focus then. Looping over a QByteArray leaves out the
    // closing zero of the literal.
    for (const char c : QByteArray("31022026")) {
        QTest::keyPress(w->focusWidget(), c);
        QTest::keyRelease(w->focusWidget(), c);
    }
    // Leaving the date makes the correction: February 2026 has 28 days, so the 31 becomes 28.
    w->EDref->setFocus();
    EXPECT_EQ(w->EDfdatum->DayEdit()->text(), QStringLiteral("28"));
    // This first click just tells the user about the changed date and leaves the header open; the
    // second one saves it.
    click(w->BTNOpslaanEnJPmaken);
    const QStringList named = messages();
    ASSERT_EQ(named.size(), 1);
    EXPECT_TRUE(named.first().contains(QStringLiteral("Documentdatum 31/02/2026 bestaat niet, 28/02/2026 genomen")))
        << named.first().toStdString();
    EXPECT_EQ(w->CurrEditingLevel, TDocEditingLevel::elH);
    click(w->BTNOpslaanEnJPmaken);
    ASSERT_EQ(w->CurrEditingLevel, TDocEditingLevel::elD2);
    // The date is stored as a number of days and is turned back into a calendar date to compare.
    EXPECT_EQ(ksb::rtl::toQDate(value(QStringLiteral("SELECT fdatum FROM doc_headers WHERE dagb = 'AANK' AND volgnr = %1")
                                          .arg(volgnr))
                                    .toDouble()),
              QDate(2026, 2, 28));
    click(w->BTNtoevoegen);
    ASSERT_EQ(w->TCbottom->currentWidget(), w->TIinsertedit);
    Presenter::instance().answer(QStringLiteral("KSB2000Form"), inLookup("GRIDar", Qt::Key_Escape));
    // A lone "6" is not a complete account, so Return opens the account lookup.
    typeInto(w->EDd1_brs, QStringLiteral("6"));
    w->EDd1_brs->setFocus();
    keyboard(w->EDd1_brs, Qt::Key_Return);
    ASSERT_EQ(Presenter::instance().takeHistory().size(), 1) << "the lookup was shown";
    EXPECT_EQ(w->TCbottom->currentWidget(), w->TIinsertedit);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(messages().isEmpty());
}


// Tab moves through the header as it reads: from the supplier to the document date, also
// in a dossier of a mixed taxable person, whose actual use comes after the booking proposal.
TEST_F(JournalsBrowser, TabMovesThroughThePurchaseHeaderAsItReads)
{
    int volgnr = 0;
    TKSB0100Form *w = addInEntryWindow("A", volgnr);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->CBwerkelijkgebruik->isVisible()) << "the demo dossier is a mixed taxable person";
    QApplication::setActiveWindow(w);
    typeInto(w->EDklnr, QStringLiteral("000003/000"));
    QTest::keyClick(w->EDklnr, Qt::Key_Return);
    ASSERT_TRUE(w->KLOkay);
    w->EDklnr->setFocus();
    // The field that has the focus: a date's part counts as its calendar.
    const auto field = [] {
        // A date field is made of smaller edits. When one of these has the focus, its parent is
        // the calendar whose name is wanted.
        QWidget *f = QApplication::focusWidget();
        if (f && qobject_cast<TQVCalendar *>(f->parentWidget()))
            f = f->parentWidget();
        return f ? f->objectName() : QString();
    };
    QStringList order;
    // 13 presses for the 13 names below. Each date appears there once, so a Tab leaves the whole
    // date and does not stop at its parts.
    for (int i = 0; i < 13; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << field();
    }
    EXPECT_EQ(order.join(u' ').toStdString(),
              "EDfdatum EDbdatum EDvdatum CBfc CBmu EDtotaal EDbtw EDref EDgm CBbw CBbvrst CBwerkelijkgebruik MEMOcomm");
}

TEST_F(JournalsBrowser, TheInvoiceTotalIsReadAsTheUserTypesIt)
{
    int volgnr = 0;
    TKSB0100Form *w = addInEntryWindow("A", volgnr);
    ASSERT_NE(w, nullptr);
    typeInto(w->EDklnr, QStringLiteral("000003/000"));
    QTest::keyClick(w->EDklnr, Qt::Key_Return);
    ASSERT_TRUE(w->KLOkay);
    ASSERT_TRUE(messages().isEmpty());
    // The order of the rows matters: a refused entry falls back to the last total that was read,
    // so both refused rows expect the -12.50 of the row before them.
    struct Row {
        const char *name;
        QString typed;
        QString read; // the total once read; the one before when refused
        bool refused;
    } rows[] = {
        {"points between thousands", "1.740,00", "1740.00", false},
        {"blanks between thousands", "1 740,00", "1740.00", false},
        {"commas between thousands", "1,740.00", "1740.00", false},
        {"one sign once is the decimal sign", "1.740", "1.74", false},
        {"a credit", "-12,5", "-12.50", false},
        {"a misplaced group", "1.74.0", "-12.50", true},
        {"two decimal signs", "1,740,5.5", "-12.50", true},
    };
    // With two different signs the last one is the decimal sign: "1.740,00" is 1740. A single sign
    // used once is decimal as well, so "1.740" is 1.74.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        typeInto(w->EDtotaal, row.typed);
        EXPECT_EQ(w->EDtotaal->text(), row.typed) << "the signs stay as typed until the field reads them";
        QTest::keyClick(w->EDtotaal, Qt::Key_Return);
        EXPECT_EQ(w->EDtotaal->text(), row.read);
        const QStringList shown = messages();
        ASSERT_EQ(shown.size(), row.refused ? 1 : 0);
        if (row.refused)
            EXPECT_TRUE(shown.first().startsWith(QStringLiteral("Totaal : \"") + row.typed + QStringLiteral("\" is geen bedrag.")))
                << shown.first().toStdString();
    }

    // A pasted Belgian amount is booked as it reads.
    QGuiApplication::clipboard()->setText(QStringLiteral("1.740,00"));
    // Selected first, so that the paste replaces the total left by the last row. It arrives
    // through the clipboard and not key by key, which is another way into the field.
    w->EDtotaal->selectAll();
    QTest::keyClick(w->EDtotaal, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(w->EDtotaal, Qt::Key_Return);
    // 301.98 is 21% of 1438.02, the rest of the 1740.00.
    typeInto(w->EDbtw, QStringLiteral("301,98"));
    QTest::keyClick(w->EDbtw, Qt::Key_Return);
    click(w->BTNOpslaanEnJPmaken);
    ASSERT_TRUE(messages().isEmpty());
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT totaal FROM doc_headers WHERE dagb = 'AANK' AND volgnr = %1").arg(volgnr))
                         .toDouble(),
                     1740);
}

TEST_F(JournalsBrowser, FitsASmallScreenAndTheEntryWindowA768PixelOne)
{
    // The browser on a 1024x700 screen, its frame included, with every journal kind's
    // pages; the list keeps room for rows.
    for (const char *kind : {"A", "F"}) {
        // Each kind gets a new browser, so its sizes do not depend on those of the kind before.
        open(kind);
        QApplication::processEvents();
        // The window cannot be made smaller than its minimum, so the minimum has to fit before the
        // resize below can mean anything.
        EXPECT_LE(form->minimumWidth(), 1010) << kind;
        EXPECT_LE(form->minimumHeight(), 640) << kind;
        form->resize(1010, 640);
        QApplication::processEvents();
        EXPECT_GE(form->GRIDh->height(), 120) << kind;
        EXPECT_EQ(form->TCselectie->width() + 12, form->width()) << "the pages take the window's width";
        grabTo(form.get(), QStringLiteral("browser-%1-1010x640").arg(QLatin1String(kind)));
        // On a 1366x768 screen the name column gives way to the comment column's caption,
        // down to its own.
        form->resize(1366, 740);
        QApplication::processEvents();
        QHeaderView *header = form->GRIDh->horizontalHeader();
        // A kind whose layout hides the name column skips the checks on its width.
        const bool named = !form->GRIDh->isColumnHidden(10);
        if (named) {
            // 300 is the width the layout gives the name column. Here it must have given way, but
            // not so far that either caption is cut off.
            EXPECT_LT(header->sectionSize(10), 300) << kind;
            EXPECT_GE(header->sectionSize(10), header->sectionSizeHint(10)) << kind;
            EXPECT_GE(header->sectionSize(11), header->sectionSizeHint(11)) << kind;
        }
        form->resize(1920, 1050);
        QApplication::processEvents();
        EXPECT_EQ(form->TCselectie->width() + 12, form->width()) << "maximised: the pages follow";
        if (named)
            EXPECT_EQ(header->sectionSize(10), 300) << kind << ": the layout's width where there is room";
        grabTo(form.get(), QStringLiteral("browser-%1-1920x1050").arg(QLatin1String(kind)));
    }
    // The entry window on 768 pixels less its title bar and the task bar.
    useEntryWindow();
    // Built without a parent and held in a local pointer, so it is gone before the fixture takes
    // down the data module.
    auto entry = std::make_unique<TKSB0100Form>(dm.get(), nullptr);
    entry->show();
    QApplication::processEvents();
    EXPECT_LE(entry->minimumSizeHint().height(), 700);
    EXPECT_LE(entry->minimumSizeHint().width(), 1010);
    // The totals under the journal lines' debit and credit columns (not under the VAT grids
    // beside them), the balance on a row of its own below them, at any width.
    for (int width : {1010, 1366}) {
        // The columns move with the window's width, so the labels are checked again at each size.
        entry->resize(width, 730);
        QApplication::processEvents();
        // Columns 4 and 5 of the journal lines are debit and credit; each total and each balance
        // is matched with its own column.
        EXPECT_TRUE(standsUnder(entry->LBLtotdb, entry->GRIDd2, 4)) << width;
        EXPECT_TRUE(standsUnder(entry->LBLtotcr, entry->GRIDd2, 5)) << width;
        EXPECT_TRUE(standsUnder(entry->LBLsaldoDB, entry->GRIDd2, 4)) << width;
        EXPECT_TRUE(standsUnder(entry->LBLsaldoCR, entry->GRIDd2, 5)) << width;
        // A larger y lies further down, so the balance has its own row below the totals.
        EXPECT_GT(entry->LBLsaldoCR->y(), entry->LBLtotcr->y()) << width;
    }
    // Opens a document just for the picture, so that it shows a filled window; the checks above do
    // not need one.
    if (!qEnvironmentVariableIsEmpty("KSB_SCREENSHOTS")) {
        entry->OpenDoc(1, QStringLiteral("A"), QStringLiteral("AANK"), 1, -1, -1);
        entry->resize(1366, 730);
        grabTo(entry.get(), QStringLiteral("entry-1366x730"));
    }
}
