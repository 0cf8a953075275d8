// The consultation, booking-proposal and reminder windows as the relations window opens
// them through their openers, the reminder run and the removal of reminders against the
// stand-in, and the copy of the current relation's address.
#include "DOS1000.h"
#include "MailingFixture.h"

#include "WindowRegistry.h"

#include "DOS500Objects.h"
#include "KSB500Objects.h"
#include "Marshal.h"
#include "MemTable.h"
#include "QVCalendar.h"
#include "DateTime.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

// Stand-ins for the windows of the higher libraries, by their class names.
class ConsultationWindow : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;
    // Names of the entries called on this window, in call order, so a window that is reused shows
    // its whole past.
    QStringList entries;
    // Arguments of the latest call only. Some are addresses held as integers, valid only as long
    // as the caller's object lives.
    QVariantList lastArgs;
    std::unique_ptr<TADRSel> selection = ksb::datasnap::makeRecord<TADRSel>(); // a copy of one handed over
};

// A type of its own lets child and QPointer name this window, while the base class still records
// its entries.
class TKSB9340Form : public ConsultationWindow {
    Q_OBJECT
public:
    using ConsultationWindow::ConsultationWindow;
};

// The reminder-run dialog with the controls the run reads.
class TDOS1110Form : public QDialog {
    Q_OBJECT
public:
    // The object names repeat the member names. This class does not derive from
    // ConsultationWindow, so the opener records no entries for it, and the tests look at the job
    // that results instead.
    explicit TDOS1110Form(QWidget *owner) : QDialog(owner)
    {
        CBberekenop = new QComboBox(this);
        CBberekenop->setObjectName(QStringLiteral("CBberekenop"));
        // The order counts: the first item is current from the start, and index 1 gives a job with
        // OpFactuurDatum set.
        CBberekenop->addItems({QStringLiteral("Vervaldatum"), QStringLiteral("FactuurDatum")});
        EDverwerktTot = new TQVCalendar(this);
        EDverwerktTot->setObjectName(QStringLiteral("EDverwerktTot"));
        // A fixed date, which the queued job must carry in Datum because no script changes it.
        EDverwerktTot->SetDate(ksb::rtl::dateToDateTime(QDate(2026, 11, 30)));
        EDdagenvv = new QSpinBox(this);
        EDdagenvv->setObjectName(QStringLiteral("EDdagenvv"));
        CHvervallen = new QCheckBox(this);
        CHvervallen->setObjectName(QStringLiteral("CHvervallen"));
        CHnegatief = new QCheckBox(this);
        CHnegatief->setObjectName(QStringLiteral("CHnegatief"));
        CBWie = new QComboBox(this);
        CBWie->setObjectName(QStringLiteral("CBWie"));
        // Index 0 limits the run to the current customer, index 1 takes the window's whole
        // selection.
        CBWie->addItems({QStringLiteral("Enkel de geselecteerde klant"), QStringLiteral("Alle klanten uit de selectie")});
    }
    QComboBox *CBberekenop, *CBWie;
    TQVCalendar *EDverwerktTot;
    QSpinBox *EDdagenvv;
    QCheckBox *CHvervallen, *CHnegatief;
};

using ksb::ui::Presenter;

namespace {

// Used both to register and to unregister, so a class added here is also cleaned up. A new name
// gets a plain ConsultationWindow unless SetUp has a branch for it.
const QStringList kClasses = {QStringLiteral("TKSB2100Form"), QStringLiteral("TKSB2110Form"),
                              QStringLiteral("TKSB2111Form"), QStringLiteral("TKSB2112Form"),
                              QStringLiteral("TDOS1053Form"), QStringLiteral("TDOS1110Form"),
                              QStringLiteral("TKSB9340Form")};

class RelationConsultations : public MailingFixture {
protected:
    void SetUp() override
    {
        MailingFixture::SetUp();
        for (const QString &name : kClasses) {
            // An opener is a pair: the first function builds the window, the second receives the
            // entry name and arguments. The first captures this fixture, so it must not stay
            // registered after the test ends.
            ksb::session::registerOpener(
                name, {[this, name](QWidget *owner) -> QWidget * {
                           QDialog *w;
                           if (name == QLatin1String("TDOS1110Form"))
                               w = new TDOS1110Form(owner);
                           else if (name == QLatin1String("TKSB9340Form"))
                               w = new TKSB9340Form(owner);
                           else
                               w = new ConsultationWindow(owner);
                           // Five of the names share the class ConsultationWindow, so only the
                           // object name tells these windows apart, and child searches by it.
                           w->setObjectName(name);
                           // Counts the windows built, which shows whether a click made a new one
                           // or reused the old.
                           created << name;
                           return w;
                       },
                       [](QWidget *w, const QString &entry, const QVariantList &args) {
                           if (auto *c = qobject_cast<ConsultationWindow *>(w)) {
                               c->entries << entry;
                               c->lastArgs = args;
                               // SetPar passes the address of a TADRSel as its first argument. The
                               // record is copied at once, so the test can compare it later
                               // without relying on the caller's object. Other entries put
                               // something else there, StelIn for one the address of a dataset, so
                               // the cast is limited to SetPar.
                               if (entry == QLatin1String("SetPar"))
                                   c->selection->Assign(*reinterpret_cast<const TADRSel *>(args.value(0).value<quintptr>()));
                           }
                           return true;
                       }});
        }
    }
    // Unregisters before the base class takes down its part. One test has already removed the
    // openers by then, so removing a name twice has to be harmless.
    void TearDown() override
    {
        for (const QString &name : kClasses)
            ksb::session::unregisterOpener(name);
        MailingFixture::TearDown();
    }
    // The window as the menu opens it, searching one customer by number.
    void open(TDOS1000Form &w, const QString &klnr)
    {
        w.OpstartParams(QStringLiteral("K"));
        w.CBsel->setCurrentIndex(2);
        w.EDsel->setText(klnr);
        w.RefreshList(-1);
        // ASSERT leaves only this helper, not the test that called it. A search that finds nothing
        // is reported here, and the caller still runs on.
        ASSERT_EQ(w.CDSadr.RecordCount(), 1);
        w.LoadCurrentRelation();
        // Comes after the relation is loaded, because click() does nothing on a disabled button.
        w.SetButtonStates();
    }
    // Reads the queued jobs from the server's database, oldest number first, so the index matches
    // the order of the clicks. fromJson restores the derived class, which the dynamic_cast to
    // TRappelPar relies on. The caller owns the records.
    std::vector<std::unique_ptr<TRPars>> jobs()
    {
        std::vector<std::unique_ptr<TRPars>> out;
        QSqlQuery q(server->storage().db());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT params FROM agsm ORDER BY agsmid")));
        while (q.next())
            out.push_back(ksb::datasnap::fromJson<TRPars>(q.value(0).toString().toUtf8()));
        return out;
    }
    // Lists the customer numbers of the remaining reminders in one string, ordered by rappelnr in
    // the inner query. A customer with several reminders appears several times. With an empty
    // table group_concat gives NULL, which becomes an empty string.
    QString reminders()
    {
        QSqlQuery q(server->storage().db());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT group_concat(klnr, ',') FROM (SELECT klnr FROM ksbrappels ORDER BY rappelnr)")));
        return q.next() ? q.value(0).toString() : QString();
    }
    // Looks only among the direct children of owner, by type and object name. A destroyed window
    // drops out of its owner's children, so nullptr also shows that a window was freed.
    template <class T>
    static T *child(QObject &owner, const QString &className)
    {
        for (T *c : owner.findChildren<T *>(QString(), Qt::FindDirectChildrenOnly))
            if (c->objectName() == className)
                return c;
        return nullptr;
    }

    // Class names in order of creation. Each test has its own fixture object, so the list starts
    // empty.
    QStringList created;
};

// Modeless windows are looked up as children of the relations window after the click. Modal ones
// are checked inside their script, because they are gone once the click returns.
TEST_F(RelationConsultations, ModelessConsultationsAreKeptAndTheModalOnesFreed)
{
    TDOS1000Form w(dm.get());
    open(w, QStringLiteral("000004/000"));
    auto &p = Presenter::instance();

    // History and open items: made once, bound again on each click.
    w.BTNraadHT->click();
    w.BTNraadHT->click();
    w.BTNraadOV->click();
    auto *history = child<ConsultationWindow>(w, QStringLiteral("TKSB2100Form"));
    ASSERT_TRUE(history);
    EXPECT_EQ(created.count(QStringLiteral("TKSB2100Form")), 1);
    EXPECT_EQ(history->entries, (QStringList{QStringLiteral("StelIn"), QStringLiteral("StelIn")}));
    // The history gets the address of the window's own dataset, not a copy of the rows.
    EXPECT_EQ(history->lastArgs.value(0).value<quintptr>(), quintptr(&w.CDSadr));
    EXPECT_TRUE(history->lastArgs.value(1).toBool()) << "documents may be opened outside the picker";
    EXPECT_TRUE(history->isVisible());
    EXPECT_EQ(child<ConsultationWindow>(w, QStringLiteral("TKSB2111Form"))->entries, QStringList{QStringLiteral("StelIn2")});

    // Turnover: a copy of the window's selection.
    w.BTNraadOMZET->click();
    auto *turnover = child<ConsultationWindow>(w, QStringLiteral("TKSB2110Form"));
    ASSERT_TRUE(turnover);
    // This selection arrived through SetPar and was copied by the opener.
    EXPECT_EQ(turnover->selection->Sel, w.EDsel->text());
    EXPECT_EQ(turnover->selection->FromRecord, -1);

    // Overdue invoices: modal, with its own selection, freed afterwards.
    w.SoortPersoon = 1; // as the last search stored it
    // The script must be queued before the click, since a modal dialog holds the click until
    // something closes it.
    p.answer(QStringLiteral("TKSB2112Form"), [](QDialog &d) {
        auto &c = static_cast<ConsultationWindow &>(d);
        EXPECT_EQ(c.entries, QStringList{QStringLiteral("SetPar")});
        // The first argument is an address that differs from run to run, so the comparison starts
        // at the second.
        EXPECT_EQ(c.lastArgs.mid(1), (QVariantList{-1, -1, false, false}));
        EXPECT_EQ(c.selection->Kl, QStringLiteral("K"));
        EXPECT_EQ(c.selection->Soort, 1);
        EXPECT_FALSE(c.selection->Cp);
        d.accept();
    });
    w.BTNraadOUD->click();
    // The window's own pointer must be cleared too, or it would point at a freed dialog.
    EXPECT_FALSE(w.CurrKSB2112);
    EXPECT_FALSE(child<ConsultationWindow>(w, QStringLiteral("TKSB2112Form")));

    // Booking proposals of the current relation.
    open(w, QStringLiteral("000004/000"));
    p.answer(QStringLiteral("TDOS1053Form"), [](QDialog &d) {
        auto &c = static_cast<ConsultationWindow &>(d);
        EXPECT_EQ(c.entries, QStringList{QStringLiteral("OpenBvrst")});
        EXPECT_EQ(c.lastArgs.mid(0, 2), (QVariantList{QStringLiteral("K"), QStringLiteral("000004/000")}));
        EXPECT_TRUE(c.lastArgs.value(2).toString().startsWith(QStringLiteral("Apotheek Baert")));
        // Closed with reject this time: the dialog must be freed after a refusal just as after
        // accept.
        d.reject();
    });
    // On a disabled button the click would do nothing and the script would stay queued, so this
    // stops the test with a clear cause.
    ASSERT_TRUE(w.BTNparbv->isEnabled());
    w.BTNparbv->click();
    // Zero shows that both modal dialogs really appeared and used up their scripts.
    EXPECT_EQ(p.pendingScripts(), 0);
    EXPECT_FALSE(child<ConsultationWindow>(w, QStringLiteral("TDOS1053Form")));

    // Without openers the buttons are disabled.
    for (const QString &name : kClasses)
        ksb::session::unregisterOpener(name);
    // The states are worked out again only on this call, so it must follow the unregistering.
    w.SetButtonStates();
    for (QPushButton *b : {w.BTNraadHT, w.BTNraadOV, w.BTNraadOMZET, w.BTNraadOUD, w.BTNparbv, w.BTNrappels,
                           w.BTNrappels2, w.BTNVerstuurdeRappels})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
}

// Three clicks with three answers: one customer, the whole selection, and cancel. Only the first
// two may leave a job.
TEST_F(RelationConsultations, TheReminderRunForOneCustomerOrTheSelection)
{
    TDOS1000Form w(dm.get());
    open(w, QStringLiteral("000004/000"));
    ASSERT_TRUE(w.BTNrappels->isEnabled());
    auto &p = Presenter::instance();
    p.answer(QStringLiteral("TDOS1110Form"), [](QDialog &d) {
        auto &f = static_cast<TDOS1110Form &>(d);
        // Sets values that differ from the defaults, so that each can be recognised in the first
        // job.
        f.CBberekenop->setCurrentIndex(1);
        f.EDdagenvv->setValue(14);
        f.CHvervallen->setChecked(true);
        d.accept();
    });
    w.BTNrappels->click();
    p.answer(QStringLiteral("TDOS1110Form"), [](QDialog &d) {
        static_cast<TDOS1110Form &>(d).CBWie->setCurrentIndex(1);
        d.accept();
    });
    w.BTNrappels->click();
    p.answer(QStringLiteral("TDOS1110Form"), Presenter::cancel());
    w.BTNrappels->click();

    const auto queued = jobs();
    // Stops here when the count is wrong, because the next lines index the list. The texts shown
    // on screen are printed to help find the reason.
    ASSERT_EQ(queued.size(), 2u) << shownTexts().join(u'\n').toStdString();
    const auto *one = dynamic_cast<const TRappelPar *>(queued[0].get());
    const auto *all = dynamic_cast<const TRappelPar *>(queued[1].get());
    ASSERT_TRUE(one && all);
    for (const auto *r : {one, all}) {
        EXPECT_EQ(r->RNr, 9300);
        EXPECT_EQ(r->MSoort, 1);
        EXPECT_EQ(r->ADRSel->Kl, QStringLiteral("K"));
    }
    EXPECT_TRUE(one->OpFactuurDatum);
    EXPECT_EQ(one->DagenVv, 14);
    EXPECT_TRUE(one->AlleenVervallen);
    EXPECT_FALSE(one->AlleenNegatief);
    EXPECT_EQ(one->Datum, ksb::rtl::dateToDateTime(QDate(2026, 11, 30)));
    // A run for one customer is written as a search by number: Selop 2 is the same index that open
    // sets in CBsel, and Sel holds the number.
    EXPECT_EQ(one->ADRSel->Selop, 2);
    EXPECT_EQ(one->ADRSel->Sel, QStringLiteral("000004/000"));
    EXPECT_FALSE(one->RappelsVerwijderen);
    // The flag is off for one customer and on for the whole selection, although neither script
    // touched it.
    EXPECT_TRUE(all->RappelsVerwijderen);
    EXPECT_EQ(all->ADRSel->Sel, w.EDsel->text()) << "the window's selection";
    // The first dialog's choice of index 1 does not carry over: the second starts from its
    // defaults.
    EXPECT_FALSE(all->OpFactuurDatum);

    // The reminders window: opened for the list and kept, then reused for one customer and freed.
    w.BTNrappels2->click();
    auto *list = child<TKSB9340Form>(w, QStringLiteral("TKSB9340Form"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->entries, QStringList{QStringLiteral("SetSQL")});
    // A second click shows the same list again, reloaded.
    w.BTNrappels2->click();
    EXPECT_EQ(created.count(QStringLiteral("TKSB9340Form")), 1);
    EXPECT_EQ(list->entries, (QStringList{QStringLiteral("SetSQL"), QStringLiteral("SetSQL")}));
    // QPointer turns null when the window is destroyed, whereas list itself would be left
    // dangling.
    QPointer<TKSB9340Form> watched(list);
    p.answer(QStringLiteral("TKSB9340Form"), [](QDialog &d) {
        // The two earlier SetSQL entries show that this is the kept window, now filled for one
        // customer by StelIn.
        EXPECT_EQ(static_cast<TKSB9340Form &>(d).entries,
                  (QStringList{QStringLiteral("SetSQL"), QStringLiteral("SetSQL"), QStringLiteral("StelIn")}));
        d.accept();
    });
    w.BTNVerstuurdeRappels->click();
    EXPECT_FALSE(watched) << "freed after its modal use";
    w.BTNrappels2->click();
    // The freed window cannot be shown again, so a second one is built.
    EXPECT_EQ(created.count(QStringLiteral("TKSB9340Form")), 2);
    EXPECT_EQ(p.pendingScripts(), 0);

    // Another caller of the run is ignored.
    QDialog other;
    // A plain QDialog is not the reminder dialog, so the job count stays at two.
    w.RunReminders(&other);
    EXPECT_EQ(jobs().size(), 2u);
}

// Three attempts on the same data: declined by the user, refused by the server, and carried out.
TEST_F(RelationConsultations, RemovingRemindersOfTheSelectionAndARefusal)
{
    // The later comparisons rest on this starting data: six reminders, three of them for
    // 000003/000.
    ASSERT_EQ(reminders(), QStringLiteral("000003/000,000010/000,000011/000,000003/000,000010/000,000003/000"));
    TDOS1000Form w(dm.get());
    open(w, QStringLiteral("000003/000"));
    auto &p = Presenter::instance();
    p.answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNnee")));
    w.BTNDeleteRappels->click();
    EXPECT_EQ(reminders(), QStringLiteral("000003/000,000010/000,000011/000,000003/000,000010/000,000003/000"));

    // The server refuses a user who is no administrator there.
    sql(QStringLiteral("UPDATE users SET level = 2 WHERE loginname = 'demo'"));
    p.answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    w.BTNDeleteRappels->click();
    // shownTexts covers the whole test so far, so the count of one also shows that the declined
    // attempt gave no such message.
    EXPECT_EQ(shownTexts().filter(QStringLiteral("Rappels niet verwijderd!")).size(), 1);
    EXPECT_EQ(reminders(), QStringLiteral("000003/000,000010/000,000011/000,000003/000,000010/000,000003/000"));

    sql(QStringLiteral("UPDATE users SET level = 3 WHERE loginname = 'demo'"));
    p.answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    w.BTNDeleteRappels->click();
    // Taking the three entries of 000003/000 out of the six leaves 10, 11, 10 in their old order.
    EXPECT_EQ(reminders(), QStringLiteral("000010/000,000011/000,000010/000")) << "only the selected customer's";
    // Still one: the successful removal adds no second refusal message.
    EXPECT_EQ(shownTexts().filter(QStringLiteral("Rappels niet verwijderd!")).size(), 1);
}

// Both updates run before the window loads a relation, so it reads the changed contact lines. One
// customer has two of the four filled, the other has none.
TEST_F(RelationConsultations, TheCopiedAddressTakesOnlyTheFilledContactLines)
{
    sql(QStringLiteral("UPDATE doscontacts SET telnr = '09 123 45 67', faxnr = '', gsmnr = '', emailadres = "
                       "'info@baert.be' WHERE kl = 'K' AND klnr = '000004/000' AND contactid = 0"));
    sql(QStringLiteral("UPDATE doscontacts SET telnr = '', faxnr = '', gsmnr = '', emailadres = '' "
                       "WHERE kl = 'K' AND klnr = '000002/000' AND contactid = 0"));
    TDOS1000Form w(dm.get());
    open(w, QStringLiteral("000004/000"));
    const QString block = w.MEMOAdres->toPlainText().trimmed();
    ASSERT_FALSE(block.isEmpty());
    w.findChild<QPushButton *>(QStringLiteral("BTNcopycontact"))->click();
    // Telephone and e-mail follow the address on lines of their own, and the empty fax and mobile
    // numbers leave no blank lines between them.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), block + QStringLiteral("\n09 123 45 67\ninfo@baert.be"));

    // The same window moves on to another customer, so contact lines left over from the previous
    // one would show up in the copy.
    open(w, QStringLiteral("000002/000"));
    w.pm_CopyAdrClick();
    // With no contact line filled the copy is the bare address, without a line break at its end.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), w.MEMOAdres->toPlainText().trimmed());
}

} // namespace

#include "RelationConsultationsTest.moc"
