// The payment methods window against the stand-in: adding with the proposed number,
// changing, deleting, and refusals shown with the server's texts.
#include "SettingsFixture.h"

#include "KSB9000.h"
#include "KSB9240.h"
#include "Presenter.h"
#include "SettingsWindows.h"
#include "WindowRegistry.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using ksb::ui::Presenter;

namespace {

// Works the payment methods window by clicking its buttons, then compares the rows of ksbbw with
// what the window shows. A click on Insert or Edit waits for its parameter dialog, so each answer
// is queued with Presenter before the click that needs it. stored() reads the table by SQL and so
// does not lean on the window's own dataset. The first test is one long sequence in which each
// step builds on the rows left by the step before, so its steps cannot be reordered. The others
// cover an empty table and opening the window from the parameters window.
class PaymentMethods : public SettingsFixture {
protected:
    // Joins the rows into one string ordered by nr, so a single comparison catches a missing,
    // extra or changed row. An empty table gives an empty string.
    QString stored()
    {
        QStringList rows;
        QSqlQuery q = sql(QStringLiteral("SELECT nr, oms, isvoldaan FROM ksbbw WHERE dossierid = 1 ORDER BY nr"));
        while (q.next())
            rows << QStringLiteral("%1 %2 %3").arg(q.value(0).toInt()).arg(q.value(1).toString()).arg(q.value(2).toInt());
        return rows.join(QStringLiteral(", "));
    }
    // Answers the next parameter dialog: fills the fields that are given and presses Ok.
    static void answerDialog(const QString &number, const QString &oms, bool include, QString *proposed = nullptr)
    {
        // The answer runs later, inside the click, so the texts are captured by value. The string
        // behind proposed must still exist at that moment.
        Presenter::instance().answer(QStringLiteral("EditParamsForm"), [=](QDialog &d) {
            if (auto *nr = d.findChild<QLineEdit *>(QStringLiteral("NUMnr"))) {
                // The proposal is read before the field is overwritten; an empty number leaves the
                // proposal standing.
                if (proposed)
                    *proposed = nr->text();
                if (!number.isEmpty())
                    nr->setText(number);
            }
            Presenter::setText(d, QStringLiteral("EDoms"), oms);
            // The box is the reverse of the column: ticked ends up as isvoldaan 0, unticked as 1.
            d.findChild<QCheckBox *>(QStringLiteral("CHisvoldaan"))->setChecked(include);
            Presenter::click(d, QStringLiteral("BTNOk"));
        });
    }
};

TEST_F(PaymentMethods, AddChangeAndDeleteAsAUserWould)
{
    TKSB9240Form w(dm.get(), nullptr);
    w.show();
    // The later numbers rest on these three rows: with 1 to 3 taken, the dialog must propose 4.
    ASSERT_EQ(w.CDSh.RecordCount(), 3);
    EXPECT_EQ(w.GRIDh->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nr"));

    QString proposed;
    answerDialog(QString(), QStringLiteral("Kaart"), false, &proposed);
    QTest::mouseClick(w.BTNinsert, Qt::LeftButton);
    EXPECT_EQ(proposed, QStringLiteral("4"));
    EXPECT_EQ(stored(), QStringLiteral("1 Overschrijving 0, 2 Domiciliëring 1, 3 Contant 1, 4 Kaart 1"))
        << "an unticked box stores isvoldaan true";
    EXPECT_EQ(w.CDSh.RecNo(), 4) << "the cursor on the new last row";

    // A number that exists is sent as typed; the refusal is shown and nothing changes.
    answerDialog(QStringLiteral("2"), QStringLiteral("Dubbel"), true);
    QTest::mouseClick(w.BTNinsert, Qt::LeftButton);
    QStringList shown = takeMessages();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.last().startsWith(QStringLiteral("FOUT : Betalingswijze kon niet worden toegevoegd !")));
    EXPECT_TRUE(shown.last().contains(QStringLiteral("Betalingswijze 2 bestaat al."))) << shown.last().toStdString();

    // Edit works on the current row. The box is left unticked, so isvoldaan of number 1 goes from
    // 0 to 1 along with the new text.
    w.GRIDh->setCurrentIndex(w.GRIDh->model()->index(0, 0));
    answerDialog(QString(), QStringLiteral("Overschrijving bank"), false);
    QTest::mouseClick(w.BTNedit, Qt::LeftButton);
    EXPECT_TRUE(stored().startsWith(QStringLiteral("1 Overschrijving bank 1,")));
    EXPECT_EQ(w.CDSh.RecNo(), 1);

    // Row index 2 holds number 3. After the removal number 4 keeps its number; the gap is not
    // closed.
    w.GRIDh->setCurrentIndex(w.GRIDh->model()->index(2, 0));
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    QTest::mouseClick(w.BTNdelete, Qt::LeftButton);
    EXPECT_EQ(stored(), QStringLiteral("1 Overschrijving bank 1, 2 Domiciliëring 1, 4 Kaart 1"));
    EXPECT_EQ(w.CDSh.RecordCount(), 3);

    // A viewer's change is refused by the server and shown.
    setLevel(1);
    // Empties the collected messages, so the refusal found below can only come from this change.
    takeMessages();
    answerDialog(QString(), QStringLiteral("Kijker"), true);
    QTest::mouseClick(w.BTNedit, Qt::LeftButton);
    shown = takeMessages();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.last().startsWith(QStringLiteral("FOUT : Betalingswijze kon niet worden gewijzigd !")));
}

TEST_F(PaymentMethods, AnEmptyListProposesOneAndOnlyAddingIsEnabled)
{
    // The rows must be gone before the window is built, because the buttons are checked straight
    // after construction.
    sql(QStringLiteral("DELETE FROM ksbbw"));
    TKSB9240Form w(dm.get(), nullptr);
    EXPECT_TRUE(w.BTNinsert->isEnabled());
    EXPECT_FALSE(w.BTNedit->isEnabled());
    EXPECT_FALSE(w.BTNdelete->isEnabled());
    QString proposed;
    answerDialog(QString(), QStringLiteral("Eerste"), true, &proposed);
    QTest::mouseClick(w.BTNinsert, Qt::LeftButton);
    EXPECT_EQ(proposed, QStringLiteral("1"));
    EXPECT_EQ(stored(), QStringLiteral("1 Eerste 0"));
    EXPECT_TRUE(w.BTNedit->isEnabled());
}

TEST_F(PaymentMethods, TheParametersWindowOpensANewListOnEveryClick)
{
    RegisterSettingsWindows(dm.get());
    TKSB9000Form parameters(dm.get(), nullptr);
    ASSERT_TRUE(parameters.KSBbw->isEnabled());
    QTest::mouseClick(parameters.KSBbw, Qt::LeftButton);
    QTest::mouseClick(parameters.KSBbw, Qt::LeftButton);
    // Both lists are found as children of the parameters window, so a second click does not reuse
    // the first one.
    EXPECT_EQ(parameters.findChildren<TKSB9240Form *>().size(), 2);
    // Openers are registered outside the test object and were given this test's dm, so they are
    // removed before it goes away.
    for (const char *name : {"TKSB9000Form", "TKSB9130Form", "TKSB9240Form"})
        ksb::session::unregisterOpener(QString::fromLatin1(name));
}

} // namespace
