// The journals browser's commands beside entering documents, driven as a user would
// against the stand-in with the demo dossier: copy and reverse through their dialog, the
// basic-data dialogs, moves, numbering and marking documents without number, lock,
// acceptance and rejection with the history window.
#include "Consultations.h"
#include "Imports.h"
#include "DemoDossierFixture.h"
#include "DocumentWindows.h"
#include "KSB0000.h"
#include "KSB0005.h"
#include "KSB0006.h"
#include "KSB0007.h"
#include "KSB0021.h"
#include "KSB1161.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "DateTime.h"
#include "MemTable.h"
#include "BASE500Objects.h"
#include "Marshal.h"
#include "Presenter.h"
#include "QVCalendar.h"
#include "WindowRegistry.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

using namespace ClientVar;
using ksb::ui::Presenter;

namespace {

class DocumentActions : public DemoDossierFixture {
protected:
    // The account consultations' and the imports' demo documents are left out: the tests
    // number and move the journals' own documents.
    void prepareServer() override
    {
        ksb::standin::removeDemoConsultations(db());
        ksb::standin::removeDemoImports(db());
    }
    void setClientState() override
    {
        DemoDossierFixture::setClientState();
        // Set after the base class has run, so that these values win: the tests need a year that
        // is open and can be booked in.
        BJKanErGeboektWorden = true;
        BJAfgesloten = false;
        WerkDatum = ksb::rtl::dateToDateTime(QDate::currentDate());
    }
    void readParameters() override
    {
        dm->LeesKSBPar(false, true, true, true, false);
        dm->LeesBJtabellen(true, true, true, false, false);
    }
    void TearDown() override
    {
        // The browser goes first. History windows that are still there are top-level widgets of
        // their own and are deleted before the base class takes its part down.
        form.reset();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TKSB1161Form *>(w))
                delete w;
        // The hooks are reached through the class and not through dm, so one that is left set
        // would carry over into the next test.
        TDMForm::DocumentWindows().OpenAcceptHistoriek = nullptr;
        DemoDossierFixture::TearDown();
    }

    TKSB0000Form &open(const char *kind)
    {
        // Registered before the browser is built, since a command's state can depend on its window
        // being known: the import test sees its button go off once the opener is removed.
        RegisterDocumentWindows(dm.get());
        // Calling open() a second time in a test replaces the browser, so pointers to widgets of
        // the earlier one are no longer valid.
        form = std::make_unique<TKSB0000Form>(dm.get());
        form->show();
        form->Opstarten(QLatin1String(kind));
        return *form;
    }
    void selectRow(const QString &doc)
    {
        // Fails when the list has no such document, so a test cannot go on with the row that
        // happened to be current.
        ASSERT_TRUE(form->CDSh.Locate(QStringLiteral("doc"), doc));
        // RecNo counts from 1 and the model's rows from 0, so record 3 is row 2. Setting the
        // grid's current cell makes the browser follow, as a click on the row would.
        form->GRIDh->setCurrentIndex(form->GRIDh->model()->index(form->CDSh.RecNo() - 1, 4));
    }
    void press(const char *name)
    {
        QPushButton *b = form->command(QLatin1String(name));
        ASSERT_NE(b, nullptr) << name;
        // Qt ignores a click on a disabled button, so without this check the test would fail later
        // and for a less clear reason.
        ASSERT_TRUE(b->isEnabled()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void sql(const QString &statement)
    {
        QSqlQuery q(db());
        ASSERT_TRUE(q.exec(statement)) << statement.toStdString();
    }
    // Gives an empty string when the query finds no row, so a missing row shows up as a plain
    // mismatch.
    QString value(const QString &query) { return column(query).value(0); }
    static void answerYes()
    {
        // Answers one message box. A command that asks and then reports needs two answers, queued
        // in the order in which the boxes appear.
        Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    }
    static void answerOk()
    {
        Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNok")));
    }
    template <class T>
    static T *child(QDialog &d, const char *name)
    {
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void. A wrong name
        // is reported and null is returned.
        T *w = d.findChild<T *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    std::unique_ptr<TKSB0000Form> form;
};

TEST_F(DocumentActions, CopyProposesTheNextNumberOfTheChosenYearAndReverseTheSource)
{
    // Gives the purchase journal a known last number, so that the proposal for a copy must be 41 +
    // 1, written as "00000042".
    sql(QStringLiteral("UPDATE doc_headers SET doc = '00000041' WHERE dossierid = 1 AND bjnr = 1 AND dagb = 'AANK' AND "
                       "volgnr = 6"));
    open("A");
    selectRow(QStringLiteral("00000003"));
    // Read before the dialog opens, as a reversal has to propose this date while a copy proposes
    // the working date.
    const TDateTime source = form->CDSh.FieldByName(QStringLiteral("bdatum")).AsDateTime();
    // The answer runs inside press() further down, so it may refer to the locals of this test.
    Presenter::instance().answer(QStringLiteral("KSB0005Form"), [&](QDialog &d) {
        auto *doc = child<QLineEdit>(d, "EDdoc");
        auto *rev = child<QLineEdit>(d, "EDrevisie");
        auto *date = child<TQVCalendar>(d, "EDbdatum");
        auto *ok = child<QPushButton>(d, "BTNok");
        // Reversal is the choice at the start and proposes the source's number, revision "a" and
        // the source's date.
        EXPECT_TRUE(child<QRadioButton>(d, "RBtegenboeken")->isChecked());
        EXPECT_EQ(child<QComboBox>(d, "CBnaarbj")->count(), 1) << "the closed year is not offered";
        EXPECT_EQ(child<QComboBox>(d, "CBnaardagb")->currentText(), QStringLiteral("Aankopen"));
        EXPECT_EQ(doc->text(), QStringLiteral("00000003"));
        EXPECT_EQ(rev->text(), QStringLiteral("a"));
        EXPECT_EQ(date->Date(), source);
        EXPECT_TRUE(ok->isEnabled());
        // Switching the choice fills number, revision and date again, and switching back must
        // restore the first proposal, not keep that of the copy.
        QTest::mouseClick(child<QRadioButton>(d, "RBkopieren"), Qt::LeftButton);
        EXPECT_EQ(doc->text(), QStringLiteral("00000042"));
        EXPECT_EQ(rev->text(), QString());
        EXPECT_EQ(date->Date(), WerkDatum);
        QTest::mouseClick(child<QRadioButton>(d, "RBtegenboeken"), Qt::LeftButton);
        EXPECT_EQ(doc->text(), QStringLiteral("00000003"));
        EXPECT_EQ(rev->text(), QStringLiteral("a"));
        EXPECT_EQ(date->Date(), source);
        // Back to copying, as this is the choice that Ok carries out here.
        QTest::mouseClick(child<QRadioButton>(d, "RBkopieren"), Qt::LeftButton);
        child<QCheckBox>(d, "CHBdf")->setChecked(true);
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    answerOk();
    press("BTNcopydoc");
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Documunt succesvol gekopieerd/tegengeboekt !")});
    // Counts the file rows that hang on the new document, found through its number because its
    // volgnr is not known in advance.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM docfiles f JOIN doc_headers h ON h.dossierid = f.dossierid AND "
                                   "h.bjnr = f.bjnr AND h.dagb = f.dagb AND h.volgnr = f.volgnr WHERE h.doc = '00000042'")),
              QStringLiteral("4"));
    ASSERT_TRUE(form->CDSh.Locate(QStringLiteral("doc"), QStringLiteral("00000042"))) << "the list was read again";

    // The reversal as proposed: the source's number with revision "a", a credit note.
    selectRow(QStringLiteral("00000003"));
    Presenter::instance().answer(QStringLiteral("KSB0005Form"), Presenter::pressButton(QStringLiteral("BTNok")));
    answerOk();
    press("BTNcopydoc");
    // The two columns are joined into one string: "C1" is fc "C" with status 1.
    EXPECT_EQ(value(QStringLiteral("SELECT fc || status FROM doc_headers WHERE dossierid = 1 AND bjnr = 1 AND doc = "
                                   "'00000003' AND revisie = 'a'")),
              QStringLiteral("C1"));
    messages();

    // The same again is refused by the server and told with its reason.
    selectRow(QStringLiteral("00000003"));
    Presenter::instance().answer(QStringLiteral("KSB0005Form"), Presenter::pressButton(QStringLiteral("BTNok")));
    answerOk();
    press("BTNcopydoc");
    const QStringList refused = messages();
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(refused[0].contains(QStringLiteral("kopiëren/tegenboeken mislukt"))) << refused[0].toStdString();
}

TEST_F(DocumentActions, TheRatioReportIsAJobOverTheChosenPeriod)
{
    // Set before the browser opens and put back at the end, because it is a global that other
    // tests share.
    BTWDossierSoort = 1; // a mixed taxable person
    open("A");
    Presenter::instance().answer(QStringLiteral("KSB0007Form"), [](QDialog &d) {
        // The cast relies on the name KSB0007Form: an answer queued under it is handed that
        // dialog.
        auto &dialog = static_cast<TKSB0007Form &>(d);
        // Moves the start by 31 days so that the chosen date can be told from the default; the end
        // is left alone and must arrive as BJTotDatum.
        dialog.EDvan->SetDate(BJVanDatum + 31);
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    press("BTNrapport_wg");
    // The report is not made at once but queued as a row in agsm with its parameters as JSON.
    // Exactly one row shows that a single click queued a single job.
    const QStringList sent = column(QStringLiteral("SELECT params FROM agsm ORDER BY agsmid"));
    ASSERT_EQ(sent.size(), 1);
    const auto pars = ksb::datasnap::fromJson<TRPars>(sent[0].toUtf8());
    ASSERT_TRUE(pars);
    EXPECT_EQ(pars->RNaam, QStringLiteral("Rapport_Verhoudingsgetal"));
    EXPECT_EQ(pars->RNr, 7);
    EXPECT_EQ(pars->RType, 1);
    EXPECT_EQ(pars->Par2S, QStringLiteral("AANK"));
    EXPECT_EQ(pars->Par1D, BJVanDatum + 31);
    EXPECT_EQ(pars->Par2D, BJTotDatum);
    BTWDossierSoort = 0;
}

TEST_F(DocumentActions, ThePeppolButtonsOpenThePeppolWindowForTheSelectedKindAndJournal)
{
    // Shared with the opener, which keeps its own copy of the pointer for as long as it is
    // registered.
    auto calls = std::make_shared<QStringList>();
    // Puts a plain dialog in place of the real window. The first function builds it under the
    // object name that the answer below waits for; the second records the entry point and its
    // arguments, joined with "|".
    ksb::session::registerOpener(QStringLiteral("TDOS2000Form"),
        {[](QWidget *owner) {
             auto *d = new QDialog(owner);
             d->setObjectName(QStringLiteral("DOS2000Form"));
             return d;
         },
         [calls](QWidget *, const QString &entry, const QVariantList &args) {
             QStringList parts{entry};
             for (const QVariant &a : args)
                 parts << a.toString();
             calls->append(parts.join(u'|'));
             return true;
         }});
    open("A");
    for (const char *name : {"BTN2dospeppol", "BTNdospeppol"}) {
        // One answer for each button. None may be pending at the end, which shows that both clicks
        // really opened the dialog.
        Presenter::instance().answer(QStringLiteral("DOS2000Form"), Presenter::cancel());
        press(name);
    }
    ksb::session::unregisterOpener(QStringLiteral("TDOS2000Form"));
    // Both buttons must pass the same thing: year number, year description, kind and journal.
    const QString expected = QStringLiteral("StelInFromKSB|%1|%2|A|AANK").arg(BJnr).arg(BJOms);
    EXPECT_EQ(*calls, (QStringList{expected, expected}));
    EXPECT_EQ(Presenter::instance().pendingScripts(), 0);
}

TEST_F(DocumentActions, UploadDocumentsOpensTheUploadWindowOnlyWithAKeyThatAllowsUploads)
{
    auto calls = std::make_shared<QStringList>();
    ksb::session::registerOpener(QStringLiteral("TKSB0022Form"),
        {[](QWidget *owner) {
             auto *d = new QDialog(owner);
             d->setObjectName(QStringLiteral("KSB0022Form"));
             return d;
         },
         [calls](QWidget *, const QString &entry, const QVariantList &args) {
             QStringList parts{entry};
             for (const QVariant &a : args)
                 parts << a.toString();
             calls->append(parts.join(u'|'));
             return true;
         }});
    // The scan journal is given its own code, so that the third argument of the call cannot be
    // mistaken for the journal AANK.
    sql(QStringLiteral("UPDATE dagboeken SET scandagb = 'SCANA' WHERE dossierid = 1 AND dagb = 'AANK'"));
    // Kind 0 marks the key as one that may read but not upload; the update to kind 1 further down
    // allows uploads.
    sql(QStringLiteral("UPDATE dosapi SET apikey = 'Sleutel-die-uploads-toelaat-0123456789', kind = 0 WHERE "
                       "dossierid = 1"));
    open("A");
    // "Documenten Uploaden" stays off in the browser; its handler is what a button would run.
    EXPECT_FALSE(form->command(QStringLiteral("BTNuploaddocumenten"))->isEnabled());
    answerOk();
    form->UploadDocuments();
    EXPECT_TRUE(calls->isEmpty()) << "a key that only reads";
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Geen API key beschikbaar of geen rechten om documenten te uploaden")});

    // Changed in the database while the browser stays open. The second call succeeds, so the right
    // to upload is looked up at the call and not remembered from the first one.
    sql(QStringLiteral("UPDATE dosapi SET kind = 1 WHERE dossierid = 1"));
    Presenter::instance().answer(QStringLiteral("KSB0022Form"), Presenter::cancel());
    form->UploadDocuments();
    ksb::session::unregisterOpener(QStringLiteral("TKSB0022Form"));
    // The window receives the kind, the journal, its scan journal and the key itself.
    EXPECT_EQ(*calls, QStringList{QStringLiteral("StelIn|A|AANK|SCANA|Sleutel-die-uploads-toelaat-0123456789")});
    EXPECT_EQ(Presenter::instance().pendingScripts(), 0);
}

TEST_F(DocumentActions, ImportFromOtherApplicationsOpensTheImportWindowForTheBrowsersPeriodAndKind)
{
    auto calls = std::make_shared<QStringList>();
    ksb::session::registerOpener(QStringLiteral("TKSB0004Form"),
        {[](QWidget *owner) {
             auto *d = new QDialog(owner);
             d->setObjectName(QStringLiteral("KSB0004Form"));
             return d;
         },
         [calls](QWidget *, const QString &entry, const QVariantList &args) {
             QStringList parts{entry};
             for (const QVariant &a : args)
                 parts << a.toString();
             calls->append(parts.join(u'|'));
             return true;
         }});
    open("V");
    QPushButton *button = form->command(QStringLiteral("BTNimportother"));
    // The button is on because the opener was registered before open(); the end of the test shows
    // the opposite case.
    ASSERT_TRUE(button->isEnabled());
    Presenter::instance().answer(QStringLiteral("KSB0004Form"), Presenter::cancel());
    press("BTNimportother");
    ksb::session::unregisterOpener(QStringLiteral("TKSB0004Form"));
    ASSERT_EQ(calls->size(), 1);
    // The period comes from the browser's two date fields, passed as day numbers, so the expected
    // text is built from those fields and not from fixed dates.
    EXPECT_EQ(*calls, QStringList{QStringLiteral("StelIn|%1|%2|V").arg(form->EDvandatum->Date()).arg(form->EDtotdatum->Date())});
    EXPECT_EQ(Presenter::instance().pendingScripts(), 0);
    // Without the window the button is off.
    form->UpdateCommandStates();
    EXPECT_FALSE(button->isEnabled());
}

TEST_F(DocumentActions, SmallDialogsStartOnTheirDefaults)
{
    TKSB0006Form selection;
    EXPECT_EQ(selection.CBsel->currentIndex(), 0);
    TKSB0007Form ratio;
    // The ratio dialog starts on the limits of the booking year, which is why the report test has
    // to change one of them.
    EXPECT_EQ(ratio.EDvan->Date(), BJVanDatum);
    EXPECT_EQ(ratio.EDtot->Date(), BJTotDatum);

    // A target year without journals of the kind: no journal, no Ok.
    sql(QStringLiteral("INSERT INTO boekjaren (dossierid, nr, kode, oms, van, tot, afgesloten, soort) VALUES (1, 3, "
                       "'X', 'Leeg jaar', 1, 2, 'N', 500)"));
    // The year was written straight into the database, so the client must read its years again
    // before the copy dialog can offer number 3.
    dm->LeesKSBPar(false, false, false, true, false);
    TKSB0005Form copy(dm.get());
    copy.StelIn(1, QStringLiteral("V"), QStringLiteral("VERK"), QStringLiteral("00000002"), QString(), WerkDatum);
    EXPECT_TRUE(copy.BTNok->isEnabled());
    // Turns the year number into its place in the combo box through the parallel list SLbjnr,
    // since the place need not equal the number.
    copy.CBnaarbj->setCurrentIndex(int(copy.SLbjnr.indexOf(3)));
    EXPECT_EQ(copy.CBnaardagb->count(), 0);
    EXPECT_FALSE(copy.BTNok->isEnabled());
}

TEST_F(DocumentActions, BasicDataOfAPurchaseAreCheckedReformattedAndKeptOnARefusal)
{
    open("A");
    selectRow(QStringLiteral("00000001")); // booked
    // Used below to enter a supplier listing for the year in which the demo documents are dated.
    const int year = QDate::currentDate().year();
    Presenter::instance().answer(QStringLiteral("KSB0021Form"), [&](QDialog &d) {
        auto *ok = child<QPushButton>(d, "BTNok");
        auto *gm = child<QLineEdit>(d, "EDgm");
        auto *fdatum = child<TQVCalendar>(d, "EDfdatum");
        auto *vdatum = child<TQVCalendar>(d, "EDvdatum");
        EXPECT_EQ(child<QLabel>(d, "LBLkl")->text(), QStringLiteral("Leverancier : "));
        EXPECT_TRUE(child<QLineEdit>(d, "EDklnr")->isEnabled());
        EXPECT_TRUE(ok->isEnabled());
        // The check runs when the field loses the focus, hence the moves to EDref. The text is
        // laid out as +++123/4567/89003+++ even when it is wrong; what goes off is the Ok button.
        gm->setFocus();
        gm->setText(QStringLiteral("123456789003")); // a wrong check digit
        child<QLineEdit>(d, "EDref")->setFocus();
        EXPECT_EQ(gm->text(), QStringLiteral("+++123/4567/89003+++"));
        EXPECT_FALSE(ok->isEnabled());
        gm->setFocus();
        // The last two digits are the first ten modulo 97: 1234567890 leaves 2, so 02 is accepted
        // where 03 was refused.
        gm->setText(QStringLiteral("123456789002"));
        child<QLineEdit>(d, "EDref")->setFocus();
        EXPECT_TRUE(ok->isEnabled());
        // Kept so that the document is saved with its own due date after the two trials below.
        const TDateTime due = vdatum->Date();
        vdatum->SetDate(fdatum->Date() - 1);
        // The dialog checks its dates on this signal, so the test raises it by hand after setting
        // a date from code.
        emit vdatum->OnChange();
        EXPECT_FALSE(ok->isEnabled()) << "a due date before the document date";
        vdatum->SetDate(fdatum->Date());
        emit vdatum->OnChange();
        EXPECT_TRUE(ok->isEnabled()) << "equal dates are allowed";
        vdatum->SetDate(due);
        // A number the journal already has: refused, the dialog keeps the input.
        Presenter::setText(d, QStringLiteral("EDdoc"), QStringLiteral("00000002"));
        answerOk();
        // The refusal box opens and is answered within this click, so its answer has to be queued
        // first. The dialog then stays open and a second Ok with a free number closes it.
        Presenter::click(d, QStringLiteral("BTNok"));
        EXPECT_TRUE(d.isVisible());
        Presenter::setText(d, QStringLiteral("EDdoc"), QStringLiteral("00000011"));
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    press("BTNedith");
    // One message in total: the refusal. The save that succeeded says nothing.
    EXPECT_EQ(messages().size(), 1);
    // Number, reference and status are joined with spaces; the closing 2 shows that the document
    // is still booked after the change.
    EXPECT_EQ(value(QStringLiteral("SELECT doc || ' ' || gm || ' ' || status FROM doc_headers WHERE dossierid = 1 AND "
                                   "bjnr = 1 AND dagb = 'AANK' AND volgnr = 1")),
              QStringLiteral("00000011 +++123/4567/89002+++ 2"));
    ASSERT_TRUE(form->CDSh.Locate(QStringLiteral("doc"), QStringLiteral("00000011"))) << "the list was read again";

    // Once the supplier listing of the year is made the relation cannot be changed.
    sql(QStringLiteral("INSERT INTO btwlh (dossierid, kl, jaar) VALUES (1, 'L', %1)").arg(year));
    selectRow(QStringLiteral("00000011"));
    Presenter::instance().answer(QStringLiteral("KSB0021Form"), [&](QDialog &d) {
        EXPECT_FALSE(child<QLineEdit>(d, "EDklnr")->isEnabled());
        Presenter::click(d, QStringLiteral("BTNcancel"));
    });
    press("BTNedith");
    // A sales document of that year stays changeable: the listing is the suppliers'.
    open("V");
    // The new browser has its own list and current row, so the sales document is selected again
    // before the command.
    selectRow(QStringLiteral("00000002"));
    Presenter::instance().answer(QStringLiteral("KSB0021Form"), [&](QDialog &d) {
        EXPECT_EQ(child<QLabel>(d, "LBLkl")->text(), QStringLiteral("Klant : "));
        auto *klnr = child<QLineEdit>(d, "EDklnr");
        EXPECT_TRUE(klnr->isEnabled());
        EXPECT_TRUE(child<QPushButton>(d, "BTNok")->isEnabled());
        // A number typed but not confirmed by Enter: no Ok, and the name is cleared.
        klnr->selectAll();
        // Typed over the selected number key by key, because setting the text from code would not
        // be the same as a user's typing.
        QTest::keyClicks(klnr, QStringLiteral("9"));
        EXPECT_FALSE(child<QPushButton>(d, "BTNok")->isEnabled());
        EXPECT_TRUE(child<QLabel>(d, "LBLklnaamgem")->text().isEmpty());
        Presenter::click(d, QStringLiteral("BTNcancel"));
    });
    press("BTNedith");
}

TEST_F(DocumentActions, BasicDataOfAnEntryWriteTheNumberInEightDigitsAndOneDate)
{
    open("D");
    selectRow(QStringLiteral("00000003"));
    // Documents of kind D open KSB0023Form, not the KSB0021Form used for purchases and sales.
    Presenter::instance().answer(QStringLiteral("KSB0023Form"), [&](QDialog &d) {
        // Typed as "12" and stored as "00000012": the padding is done on the way to the database.
        Presenter::setText(d, QStringLiteral("EDdoc"), QStringLiteral("12"));
        // Together with this box the comment goes to the document's lines as well; both lines of
        // the entry must carry it afterwards.
        child<QCheckBox>(d, "CHBeditcomm_d")->setChecked(true);
        child<QPlainTextEdit>(d, "MEMOcomm")->setPlainText(QStringLiteral("Huur januari"));
        QTest::keyClick(&d, Qt::Key_F12);
    });
    press("BTNedith");
    // The comparison in brackets yields 1 when the three other dates all equal bdatum, so the
    // expected text is the number followed by 1.
    EXPECT_EQ(value(QStringLiteral("SELECT doc || ' ' || (fdatum = bdatum AND vdatum = bdatum AND ldatum = bdatum) FROM "
                                   "doc_headers WHERE dossierid = 1 AND dagb = 'DIV' AND volgnr = 3")),
              QStringLiteral("00000012 1"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM doc_lines WHERE dossierid = 1 AND dagb = 'DIV' AND volgnr = 3 "
                                   "AND comm = 'Huur januari'")),
              QStringLiteral("2"));
}

TEST_F(DocumentActions, MovesOfTheCurrentDocumentTheSelectionAndTheScans)
{
    open("A");
    // Queues an answer and nothing more; the move happens at the next press(). Scope 0 is the
    // current document and 1 the whole selection.
    const auto moveTo = [](int scope) {
        Presenter::instance().answer(QStringLiteral("KSB0002Form"), [scope](QDialog &d) {
            auto *journal = d.findChild<QComboBox *>(QStringLiteral("CBnaardagb"));
            // Looked up by its name, so the test does not depend on the order of the journals.
            journal->setCurrentIndex(journal->findText(QStringLiteral("Aankopen creditnota's")));
            d.findChild<QComboBox *>(QStringLiteral("CBsel"))->setCurrentIndex(scope);
            Presenter::click(d, QStringLiteral("BTNok"));
        });
    };
    selectRow(QStringLiteral("00000004"));
    moveTo(0);
    // The first box asks for confirmation and the second gives the result, which is why the result
    // is read as message 1 and not 0.
    answerYes();
    answerOk();
    press("BTNverplaatsen");
    EXPECT_EQ(messages().value(1), QStringLiteral("Er werden 1 Documenten verplaatst !"));
    EXPECT_EQ(value(QStringLiteral("SELECT dagb FROM doc_headers WHERE dossierid = 1 AND bjnr = 1 AND doc = '00000004'")),
              QStringLiteral("AANKCN"));

    // The scans of the journal only.
    moveTo(1);
    answerYes();
    answerOk();
    press("BTNscan_verplaats");
    EXPECT_EQ(messages().value(1), QStringLiteral("Er werden 1 SCAN-documenten verplaatst !"));
    EXPECT_EQ(value(QStringLiteral("SELECT dagb FROM doc_headers WHERE dossierid = 1 AND bjnr = 1 AND doc = '*SCAN*'")),
              QStringLiteral("AANKCN"));

    // The whole selection: the booked documents stay, and the user is told.
    const QStringList booked = column(QStringLiteral("SELECT doc FROM doc_headers WHERE dossierid = 1 AND bjnr = 1 AND "
                                                     "dagb = 'AANK' AND status = 2 ORDER BY doc"));
    // Makes sure that booked documents exist; otherwise the comparison at the end could hold
    // between two empty lists.
    EXPECT_EQ(booked.mid(0, 2), (QStringList{QStringLiteral("00000001"), QStringLiteral("00000002")}));
    selectRow(QStringLiteral("00000005"));
    moveTo(1);
    answerYes();
    answerOk();
    press("BTNverplaatsen");
    const QStringList told = messages();
    ASSERT_EQ(told.size(), 2);
    EXPECT_TRUE(told[1].startsWith(QStringLiteral("Verplaatsen Documenten mislukt !"))) << told[1].toStdString();
    // Only the booked documents are left in the journal. The others did move, although the message
    // speaks of a failure, so that message does not mean that nothing changed.
    EXPECT_EQ(column(QStringLiteral("SELECT doc FROM doc_headers WHERE dossierid = 1 AND bjnr = 1 AND dagb = 'AANK' "
                                    "ORDER BY doc")),
              booked);
}

TEST_F(DocumentActions, ScansAreNumberedAndTheNumberIsPlacedOnTheLinkedPdfs)
{
    open("A");
    // The number after the journal's highest one.
    const QString next = value(QStringLiteral("SELECT printf('%08d', MAX(CAST(doc AS INTEGER)) + 1) FROM doc_headers WHERE "
                                              "dossierid = 1 AND bjnr = 1 AND dagb = 'AANK' AND doc <> '*SCAN*'"));
    // The expected number is captured by value. It is the highest number plus one in eight digits,
    // so 41 would give 00000042, and the dialog must propose it unasked.
    Presenter::instance().answer(QStringLiteral("KSB1101Form"), [next](QDialog &d) {
        EXPECT_EQ(d.findChild<QLineEdit *>(QStringLiteral("EDdocnr"))->text(), next);
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    press("BTNscan_GeefDefNummer");
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(value(QStringLiteral("SELECT doc FROM doc_headers WHERE dossierid = 1 AND bjnr = 1 AND dagb = 'AANK' AND "
                                   "volgnr = 7")),
              next);

    // A start number that is no number does nothing.
    Presenter::instance().answer(QStringLiteral("KSB1101Form"), [](QDialog &d) {
        // With an empty number the Ok button cannot be clicked, so the dialog is ended with Ok's
        // result code 1 to reach the browser's own check.
        d.findChild<QLineEdit *>(QStringLiteral("EDdocnr"))->clear();
        d.done(1);
    });
    press("BTNscan_GeefDefNummer");
    EXPECT_TRUE(messages().isEmpty());

    selectRow(QStringLiteral("00000003"));
    // Accepted as it opens, on the first choice in the list, so the selected document alone gets
    // its number placed and the count is 1.
    Presenter::instance().answer(QStringLiteral("KSB0006Form"), Presenter::pressButton(QStringLiteral("BTNok")));
    answerOk();
    press("BTNscan_setmarkeronpdf");
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Documentnummer(s) geplaatst op 1 document(en)!")});
}

TEST_F(DocumentActions, LockAcceptRejectAndTheHistoryNewestFirst)
{
    open("A");
    selectRow(QStringLiteral("00000002"));
    press("BTNlockstatus");
    EXPECT_EQ(value(QStringLiteral("SELECT lockstatus FROM doc_headers WHERE dossierid = 1 AND bjnr = 1 AND dagb = "
                                   "'AANK' AND volgnr = 2")),
              QStringLiteral("1"));
    // Selected again before each further command, so that the test does not depend on which row is
    // current after the list is refreshed.
    selectRow(QStringLiteral("00000002"));
    // The same button locks and unlocks; its caption follows the state of the current document,
    // and the second click takes lockstatus back to 0.
    EXPECT_EQ(form->command(QStringLiteral("BTNlockstatus"))->text(), QStringLiteral("Document Deblokkeren"));
    press("BTNlockstatus");
    EXPECT_EQ(value(QStringLiteral("SELECT lockstatus FROM doc_headers WHERE dossierid = 1 AND bjnr = 1 AND dagb = "
                                   "'AANK' AND volgnr = 2")),
              QStringLiteral("0"));

    selectRow(QStringLiteral("00000002"));
    // Accepting asks nothing, so no answer is queued. Rejecting below first asks for a reason.
    press("BTNaccept");
    selectRow(QStringLiteral("00000002"));
    Presenter::instance().answer(QStringLiteral("EditParamsForm"), [](QDialog &d) {
        auto *memo = d.findChild<QPlainTextEdit *>();
        ASSERT_NE(memo, nullptr);
        memo->setPlainText(QStringLiteral("Dubbel ingebracht"));
        Presenter::click(d, QStringLiteral("BTNOk"));
    });
    press("BTNreject");
    // An acceptance is stored as 1 and a rejection as -1; the later decision replaces the earlier
    // one on the document, while the history keeps both.
    EXPECT_EQ(value(QStringLiteral("SELECT accstatus FROM doc_headers WHERE dossierid = 1 AND bjnr = 1 AND dagb = "
                                   "'AANK' AND volgnr = 2")),
              QStringLiteral("-1"));

    selectRow(QStringLiteral("00000002"));
    // The history is not modal: the click returns with the window open, and the test looks it up
    // among the top-level widgets.
    press("BTNacceptdata");
    TKSB1161Form *history = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *h = qobject_cast<TKSB1161Form *>(w); h && h->isVisible())
            history = h;
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->LBLsoort->text(), QStringLiteral("Aankoopdocument"));
    EXPECT_EQ(history->LBLdoc->text(), QStringLiteral("1-AANK-00000002"));
    // Two rows, the acceptance and the rejection after it. The newest is current, so the memo
    // shows the reason for the rejection.
    ASSERT_EQ(history->CDSh.RecordCount(), 2);
    EXPECT_EQ(history->CDSh.RecNo(), 1);
    EXPECT_EQ(history->CDSh.FieldByName(QStringLiteral("ACCSTATUS")).AsInteger(), -1) << "the newest first";
    EXPECT_EQ(history->MEMO->toPlainText(), QStringLiteral("Dubbel ingebracht"));
    EXPECT_EQ(history->GRIDh->model()->index(0, 2).data().toString(), QStringLiteral("demo"));
    // Removes the current row, which is the rejection, so the acceptance with status 1 is what
    // remains.
    QTest::mouseClick(history->BTNdelete, Qt::LeftButton);
    EXPECT_EQ(history->CDSh.RecordCount(), 1);
    EXPECT_EQ(history->CDSh.FieldByName(QStringLiteral("ACCSTATUS")).AsInteger(), 1);
    QTest::mouseClick(history->BTNdeleteall, Qt::LeftButton);
    EXPECT_EQ(history->CDSh.RecordCount(), 0);
    // With no rows left there is nothing to delete and no reason to show, so the button goes off
    // and the memo is emptied.
    EXPECT_FALSE(history->BTNdelete->isEnabled());
    EXPECT_TRUE(history->MEMO->toPlainText().isEmpty());
    // F5 reads from the server again; still finding nothing shows that the rows were deleted there
    // and not just in the window.
    QTest::keyClick(history, Qt::Key_F5);
    EXPECT_EQ(history->CDSh.RecordCount(), 0);
    EXPECT_TRUE(messages().isEmpty());

    // A journal code with a quote selects exactly its document's rows.
    sql(QStringLiteral("INSERT INTO ksbdoca (dossierid, bjnr, soortdoc, dagb, volgnr, accts, accstatus, accuser) VALUES "
                       "(1, 1, 'A', 'O''K', 2, 46000.5, 1, 'demo')"));
    // A second row under the journal "O", which a query cut off at the quote could pick up by
    // mistake.
    sql(QStringLiteral("INSERT INTO ksbdoca (dossierid, bjnr, soortdoc, dagb, volgnr, accts, accstatus, accuser) VALUES "
                       "(1, 1, 'A', 'O', 2, 46000.6, 1, 'demo')"));
    // Points the open window at another document directly. One record means that the row of "O"
    // was left out.
    history->OpenHistoriek(1, QStringLiteral("A"), QStringLiteral("O'K"), QStringLiteral("00000002"), 2);
    EXPECT_EQ(history->CDSh.RecordCount(), 1);

    // A viewer's delete is refused by the server, and the window says so.
    loginAs(QStringLiteral("kijker"));
    answerOk();
    // The window was filled before the login changed, so the button is still on and it is the
    // server that has to say no. The row must stay in the list.
    QTest::mouseClick(history->BTNdelete, Qt::LeftButton);
    const QStringList refused = messages();
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(refused[0].startsWith(QStringLiteral("Verwijderen historiek mislukt !"))) << refused[0].toStdString();
    EXPECT_EQ(history->CDSh.RecordCount(), 1);
    history->close();
}

} // namespace

namespace {
// GoogleTest skips a test with this prefix unless disabled tests are asked for. It checks nothing
// about the result and just saves pictures of the history window and the browser.
TEST_F(DocumentActions, DISABLED_Screenshot)
{
    // The grid colours are globals in ARGB form and are set before the windows are built.
    GridFontColor = 0xFF000000;
    GridFillColor = GridSelectedFontColor = 0xFFFFFFFF;
    GridBandFillColor = 0xFFF4F4F4;
    GridSelectedFillColor = 0xFF3399FF;
    open("A");
    selectRow(QStringLiteral("00000003"));
    press("BTNacceptdata");
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *h = qobject_cast<TKSB1161Form *>(w); h && h->isVisible()) {
            // Lets the event loop run for 100 ms so that the window is laid out and painted before
            // it is grabbed.
            QTest::qWait(100);
            h->grab().save(QStringLiteral("/tmp/wt22-history.png"));
        }
    form->resize(1200, 700);
    form->grab().save(QStringLiteral("/tmp/wt22-browser.png"));
}
} // namespace
