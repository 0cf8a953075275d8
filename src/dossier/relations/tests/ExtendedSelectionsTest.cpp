// Extended selections composed in the dialog, stored through the list window on the
// stand-in and chosen in the relations window: only a condition of the selection grammar
// leaves the dialog, OK stores what the rows show, and the chosen selection narrows the
// relation list (a quote in a value included).
#include "DOS1000.h"
#include "DOS9100.h"
#include "DOS9100b.h"
#include "RelationsFixture.h"

#include "Presenter.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using ksb::ui::Presenter;

namespace {

class ExtendedSelections : public RelationsFixture {
protected:
    static void row(TDOS9100bForm &d, int i, int field, int op, const QString &value, int connective = 0)
    {
        d.CBselveld[i]->setCurrentIndex(field);
        d.CBselop[i]->setCurrentIndex(op);
        d.EDsel[i]->setText(value);
        if (i > 0)
            d.CBenof[i - 1]->setCurrentIndex(connective);
    }
};

TEST_F(ExtendedSelections, TheDialogBuildsOnlyConditionsOfTheGrammar)
{
    TDOS9100bForm d;
    EXPECT_EQ(d.CBselveld[0]->currentText(), QStringLiteral("Naam1"));
    EXPECT_EQ(d.CBselop[0]->currentText(), QStringLiteral("bevat"));
    EXPECT_EQ(d.CBselveld[1]->currentIndex(), -1);
    EXPECT_FALSE(d.BTNok->isEnabled());

    // No description and no condition: the message, OK stays off.
    QTest::mouseClick(d.BTNcontroleer, Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Velden niet volledig/correct of geen Omschrijving ingegeven")});
    EXPECT_FALSE(d.BTNok->isEnabled());

    d.EDoms->setText(QStringLiteral("Voorbeeld"));
    row(d, 0, 0, 1, QStringLiteral("a'b"));
    row(d, 1, 5, 0, QStringLiteral("9%"));
    QTest::mouseClick(d.BTNcontroleer, Qt::LeftButton);
    EXPECT_EQ(d.SelSQL, QStringLiteral("(DOSADR.naam1='a''b' AND DOSADR.pc LIKE '9%')"));
    EXPECT_TRUE(d.BTNok->isEnabled());

    // A free condition outside the grammar is refused with its reason.
    d.EDsel6->setText(QStringLiteral("x') OR ('1'='1"));
    d.CBenof[4]->setCurrentIndex(1);
    QTest::mouseClick(d.BTNcontroleer, Qt::LeftButton);
    EXPECT_TRUE(d.SelSQL.isEmpty());
    EXPECT_FALSE(d.BTNok->isEnabled());
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().contains(QStringLiteral("Onbekend veld"))) << shown.first().toStdString();

    // One inside it is appended after its connective.
    d.EDsel6->setText(QStringLiteral("(DOSADR.gem='Gent' OR DOSADR.gem='Brugge')"));
    QTest::mouseClick(d.BTNcontroleer, Qt::LeftButton);
    EXPECT_EQ(d.SelSQL, QStringLiteral("(DOSADR.naam1='a''b' AND DOSADR.pc LIKE '9%' OR (DOSADR.gem='Gent' OR "
                                       "DOSADR.gem='Brugge'))"));

    // A row with field and value but no operator cannot be written.
    row(d, 2, 6, -1, QStringLiteral("Gent"));
    QTest::mouseClick(d.BTNcontroleer, Qt::LeftButton);
    EXPECT_TRUE(d.SelSQL.isEmpty());
    EXPECT_EQ(messages().size(), 1);
}

TEST_F(ExtendedSelections, OkStoresTheRowsAsShownAndTheRelationsWindowAppliesThem)
{
    TDOS9100Form list(dm.get());
    ASSERT_EQ(list.GRIDh->model()->rowCount(), 1) << "the demo selection";
    EXPECT_TRUE(list.BTNh_insert->isEnabled());
    Presenter::instance().answer(QStringLiteral("DOS9100bForm"), [](QDialog &dialog) {
        auto &d = static_cast<TDOS9100bForm &>(dialog);
        QTest::keyClicks(d.EDoms, QStringLiteral("Hoekske of Brugge"));
        row(d, 0, 0, 1, QStringLiteral("Bakkerij Vermeulen"));
        QTest::mouseClick(d.BTNcontroleer, Qt::LeftButton);
        ASSERT_TRUE(d.BTNok->isEnabled());
        // Changed after the check: what is stored is what the rows show now.
        d.EDsel[0]->setText(QStringLiteral("Bakkerij 't Hoekske"));
        row(d, 1, 6, 1, QStringLiteral("Brugge"), 1);
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    QTest::mouseClick(list.BTNh_insert, Qt::LeftButton);
    EXPECT_EQ(column(QStringLiteral("SELECT selectie FROM dossql WHERE oms = 'Hoekske of Brugge'")),
              QStringList{QStringLiteral("(DOSADR.naam1='Bakkerij ''t Hoekske' OR DOSADR.gem='Brugge')")});
    ASSERT_EQ(list.GRIDh->model()->rowCount(), 2);

    TDOS1000Form w(dm.get());
    w.OpstartParams(QStringLiteral("KL"));
    const int index = w.CBuitgselecties->findText(QStringLiteral("Hoekske of Brugge"));
    ASSERT_GT(index, 0);
    w.CBuitgselecties->setCurrentIndex(index);
    w.EDsel->setText(QStringLiteral("%"));
    QTest::keyClick(&w, Qt::Key_F5);
    QStringList found;
    for (w.CDSadr.First(); !w.CDSadr.Eof(); w.CDSadr.Next()) {
        const QString naam = w.CDSadr.FieldByName(QStringLiteral("NAAM1")).AsString();
        found << naam;
        EXPECT_TRUE(naam == QStringLiteral("Bakkerij 't Hoekske")
                    || w.CDSadr.FieldByName(QStringLiteral("gem")).AsString() == QStringLiteral("Brugge"))
            << naam.toStdString();
    }
    EXPECT_TRUE(found.contains(QStringLiteral("Bakkerij 't Hoekske")));
    EXPECT_GE(found.size(), 2) << "and the relations in Brugge";

    // Deleting asks first and then reads the list again.
    list.CDSh.Last();
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    QTest::mouseClick(list.BTNh_delete, Qt::LeftButton);
    EXPECT_EQ(list.GRIDh->model()->rowCount(), 1);
    EXPECT_TRUE(column(QStringLiteral("SELECT 1 FROM dossql WHERE oms = 'Hoekske of Brugge'")).isEmpty());
    EXPECT_EQ(Presenter::instance().pendingScripts(), 0);
}

TEST_F(ExtendedSelections, ARefusedSelectionIsShownWithTheServersText)
{
    TDOS9100Form list(dm.get());
    // The dialog only lets grammar through; a refusal still reaches the user.
    loginAs(QStringLiteral("kijker"));
    Presenter::instance().answer(QStringLiteral("DOS9100bForm"), [](QDialog &dialog) {
        auto &d = static_cast<TDOS9100bForm &>(dialog);
        d.EDoms->setText(QStringLiteral("Gent"));
        row(d, 0, 6, 1, QStringLiteral("Gent"));
        Presenter::click(d, QStringLiteral("BTNcontroleer"));
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNok")));
    QTest::mouseClick(list.BTNh_insert, Qt::LeftButton);
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().contains(QStringLiteral("Uitgebreide Selectie kon niet worden toegevoegd !")));
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM dossql")), QStringList{QStringLiteral("1")});
}

} // namespace
