// The booking proposals and their VAT-grid equivalences against the stand-in: a purchase
// credit-note proposal added with a handling choice and changed, an equivalence added,
// changed and deleted, and refusals shown with the server's texts.
#include "SettingsFixture.h"

#include "DMForm.h"
#include "KSB9100.h"
#include "KSB9100b.h"
#include "KSB9102.h"
#include "Presenter.h"
#include "WindowRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>

using ksb::ui::Presenter;

namespace {

// The checks read the tables with SQL as well as the window's dataset, so a value that is shown
// but was not stored is noticed.
class Proposals : public SettingsFixture {
protected:
    QString stored(const QString &fc, const QString &code)
    {
        QSqlQuery q = sql(QStringLiteral("SELECT oms, handbtw, handmc, handic, handverl, handuitv, handprive, isints, "
                                         "iclcode, isactief FROM bjbvrst WHERE dossierid = 1 AND bjnr = 1 AND "
                                         "soortdoc = 'A' AND fc = '%1' AND bvrst = '%2'")
                              .arg(fc, code));
        if (!q.next())
            return QStringLiteral("<none>");
        QStringList values;
        for (int i = 0; i < q.record().count(); ++i)
            values << q.value(i).toString();
        return values.join(u'|');
    }
    // Clicks as a user would, so the dialog's own handlers run. On a check box this toggles: the
    // result depends on the state before the click. The name must exist in the dialog, as the
    // pointer is used unchecked.
    static void tick(QDialog &d, const char *name)
    {
        d.findChild<QAbstractButton *>(QLatin1String(name))->click();
    }
};

TEST_F(Proposals, APurchaseCreditNoteProposalIsAddedWithItsHandlingAndChanged)
{
    TKSB9100Form w(dm.get(), nullptr);
    w.show();
    EXPECT_EQ(w.CDSh.RecordCount(), 5); // the demo's purchase invoice proposals
    // The key moves the combo box to the next document kind, and CurrFC has to follow it to "C"
    // because the added proposal is stored under that value.
    QTest::keyClick(w.CBfc, Qt::Key_Down);
    EXPECT_EQ(w.CurrFC, QStringLiteral("C"));
    // The script is registered before the button is clicked: the dialog opens and is answered
    // within click(), and the lines after the click see the finished result.
    Presenter::instance().answer(QStringLiteral("KSB9100bForm"), [](QDialog &d) {
        EXPECT_FALSE(d.findChild<QPushButton *>(QStringLiteral("BTNok"))->isEnabled());
        // Typed in lower case and looked up below as KOST, so the code is put in capitals between
        // typing and storing.
        QTest::keyClicks(d.findChild<QLineEdit *>(QStringLiteral("EDbvrst")), QStringLiteral("kost"));
        Presenter::setText(d, "EDoms", QStringLiteral("Kosten medecontractant"));
        tick(d, "RBhandmc");
        tick(d, "CHBhandprive");
        Presenter::key(d, Qt::Key_F12);
    });
    w.BTNtoevoegen->click();
    // Read in column order: handmc is J from the radio button, handprive is J from the check box,
    // iclcode is empty between the two bars, and isactief is J without having been touched.
    EXPECT_EQ(stored(QStringLiteral("C"), QStringLiteral("KOST")), QStringLiteral("Kosten medecontractant|N|J|N|N|N|J|N||J"));
    // Wijzigen works on the current record, so the new proposal has to be located first.
    // ZetKnoppen then brings the buttons in line with a record that was reached by code.
    ASSERT_TRUE(w.CDSh.Locate(QStringLiteral("bvrst"), QStringLiteral("KOST")));
    w.ZetKnoppen();

    Presenter::instance().answer(QStringLiteral("KSB9100bForm"), [](QDialog &d) {
        // The cast holds because scripts are matched by object name and this one is registered for
        // KSB9100bForm.
        auto &dialog = static_cast<TKSB9100bForm &>(d);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Wijzigen Boekingsvoorstel"));
        EXPECT_FALSE(dialog.PANELtop->isEnabled());
        EXPECT_TRUE(dialog.RBhandmc->isChecked());
        // Choosing another radio button releases RBhandmc, so handmc goes back to N without being
        // cleared itself. The second click toggles isactief from J to N.
        tick(d, "RBhandGeen");
        tick(d, "CHBisactief");
        Presenter::click(d, "BTNok");
    });
    w.BTNwijzigen->click();
    // Against the first stored row only handmc and isactief differ; handprive keeps its J, which
    // shows that a change carries over what the user left alone.
    EXPECT_EQ(stored(QStringLiteral("C"), QStringLiteral("KOST")), QStringLiteral("Kosten medecontractant|N|N|N|N|N|J|N||N"));

    // Closing reads the data module's proposals again.
    w.close();
    // The three values are matched to the three field names by position, so both lists must keep
    // the same order.
    EXPECT_TRUE(dm->CDSbvrst.Locate(QStringLiteral("soortdoc;fc;bvrst"),
                                    QVariantList{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("KOST")}));
}

TEST_F(Proposals, EquivalencesOfAProposal)
{
    TKSB9102Form w(dm.get(), nullptr);
    // The description is passed with a space on both sides; the label below shows a single space
    // after the dash, and none at the end.
    w.OpenRoosters(QStringLiteral("A"), QStringLiteral("F"), QStringLiteral("HUUR"), QStringLiteral(" Huur kantoor "));
    EXPECT_EQ(w.LBLsoortdoc->text(), QStringLiteral("Aankoop - Factuur- Huur kantoor"));
    ASSERT_EQ(w.CDSh.RecordCount(), 1); // the demo's equivalence
    EXPECT_EQ(w.GRIDh->model()->index(0, 2).data().toString(), QStringLiteral("Nee"));

    Presenter::instance().answer(QStringLiteral("EditParamsForm"), [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Toevoegen BTW-rooster"));
        Presenter::setText(d, "EDvan", QStringLiteral("85"));
        Presenter::setText(d, "EDnaar", QStringLiteral("87"));
        d.findChild<QCheckBox *>(QStringLiteral("CHomkeren"))->click();
        Presenter::click(d, "BTNOk");
    });
    w.BTNtoevoegen->click();
    // Each string is number, from, to and reversal flag run together: "18281N" is number 1, 82 to
    // 81, not reversed, and "28587J" is number 2, 85 to 87, reversed. The new row takes the next
    // number.
    EXPECT_EQ(column(QStringLiteral("SELECT volgnr || van || naar || tomkeren FROM bjbvrst2 WHERE dossierid = 1 AND "
                                    "bvrst = 'HUUR' ORDER BY volgnr")),
              QStringList({QStringLiteral("18281N"), QStringLiteral("28587J")}));
    ASSERT_EQ(w.CDSh.RecordCount(), 2);
    EXPECT_EQ(w.GRIDh->model()->index(1, 2).data().toString(), QStringLiteral("Ja"));

    // SetRecNo counts from 1 while the grid's model counts from 0, so record 2 is the row checked
    // above at index 1.
    w.CDSh.SetRecNo(2);
    Presenter::instance().answer(QStringLiteral("EditParamsForm"), [](QDialog &d) {
        // The box is filled from the stored J. Only the target is changed, so the 85 and the J
        // must survive the save.
        EXPECT_TRUE(d.findChild<QCheckBox *>(QStringLiteral("CHomkeren"))->isChecked());
        Presenter::setText(d, "EDnaar", QStringLiteral("88"));
        Presenter::click(d, "BTNOk");
    });
    w.BTNwijzigen->click();
    // This question is ended with 6 instead of the 1 that the fixture gives as its standing
    // answer, and the deletion goes ahead on it.
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), [](QDialog &d) { d.done(6); });
    w.CDSh.SetRecNo(1);
    w.BTNverwijderen->click();
    // "28588J" proves two things at once: the change to 88 was stored, and the remaining row keeps
    // number 2 after number 1 is deleted.
    EXPECT_EQ(column(QStringLiteral("SELECT volgnr || van || naar || tomkeren FROM bjbvrst2 WHERE dossierid = 1 AND "
                                    "bvrst = 'HUUR'")),
              QStringList({QStringLiteral("28588J")}));
}

TEST_F(Proposals, RefusalsAreShownWithTheServersTexts)
{
    // The level is lowered before the windows are made, and takeMessages() then empties the list,
    // so the count of 1 below covers just the change that follows.
    setLevel(1);
    TKSB9100Form w(dm.get(), nullptr);
    takeMessages();
    // OK is pressed without editing anything; the unchanged proposal is still sent, and the
    // refusal comes back.
    Presenter::instance().answer(QStringLiteral("KSB9100bForm"), Presenter::pressButton(QStringLiteral("BTNok")));
    w.BTNwijzigen->click();
    QStringList shown = takeMessages();
    // An ASSERT, because shown[0] would be out of range on an empty list.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("Kon het boekingsvoorstel niet wijzigen")));
    EXPECT_TRUE(shown[0].contains(QStringLiteral("onvoldoende rechten")));

    TKSB9102Form r(dm.get(), nullptr);
    r.OpenRoosters(QStringLiteral("A"), QStringLiteral("F"), QStringLiteral("HUUR"), QStringLiteral("Huur"));
    Presenter::instance().answer(QStringLiteral("EditParamsForm"), [](QDialog &d) {
        Presenter::setText(d, "EDvan", QStringLiteral("85"));
        Presenter::setText(d, "EDnaar", QStringLiteral("87"));
        Presenter::click(d, "BTNOk");
    });
    r.BTNtoevoegen->click();
    shown = takeMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("Kon het BTW-rooster niet toevoegen")));
}

} // namespace

namespace {

TEST_F(Proposals, StandardLinesOpenInTheRegisteredLinesWindow)
{
    TKSB9100Form w(dm.get(), nullptr);
    EXPECT_FALSE(w.BTNstandaard->isEnabled()) << "no lines window registered";
    // The lines window is the relations library's; here one that notes what it was given.
    QVariantList given;
    // An opener is a pair of functions: the first makes the dialog as a child of its owner, the
    // second receives the entry name and arguments. The object name must be DOS1054Form, since the
    // script below is found by it. The second function writes to the local list by reference, so
    // it must not outlive this test.
    ksb::session::registerOpener(QStringLiteral("TDOS1054Form"),
                                 {[](QWidget *owner) {
                                      auto *d = new QDialog(owner);
                                      d->setObjectName(QStringLiteral("DOS1054Form"));
                                      return d;
                                  },
                                  [&given](QWidget *, const QString &entry, const QVariantList &args) {
                                      given = QVariantList{entry} + args;
                                      return true;
                                  }});
    w.Lezen(-1);
    ASSERT_TRUE(w.CDSh.Locate(QStringLiteral("bvrst"), QStringLiteral("HUUR")));
    // The button was found disabled when no opener existed. Its state is not recomputed by the
    // registration itself, so the list is read, a proposal is made current and ZetKnoppen runs
    // again.
    w.ZetKnoppen();
    ASSERT_TRUE(w.BTNstandaard->isEnabled());
    Presenter::instance().answer(QStringLiteral("DOS1054Form"), Presenter::cancel());
    w.BTNstandaard->click();
    // The registration is shared by the whole program and refers to a local variable, so it is
    // taken back before the test ends.
    ksb::session::unregisterOpener(QStringLiteral("TDOS1054Form"));
    // The entry name comes first, then the arguments. Here the code HUUR stands before the "F",
    // whereas OpenRoosters takes the "F" before the code.
    EXPECT_EQ(given, (QVariantList{QStringLiteral("OpenBvrst"), QStringLiteral("A"), QStringLiteral("HUUR"),
                                   QStringLiteral("F"), QStringLiteral("Huur kantoor"),
                                   QStringLiteral("Standaard Boekingsvoorstel"), 1}));
    // No script left over means that the lines window really was opened and cancelled.
    EXPECT_EQ(Presenter::instance().pendingScripts(), 0);
}

} // namespace
