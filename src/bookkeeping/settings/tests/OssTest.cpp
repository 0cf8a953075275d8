// The OSS parameters window against the stand-in: country boxes added, changed and
// deleted, refusals shown, and the scheme saved when the window closes.
#include "SettingsFixture.h"

#include "KSB9270.h"
#include "Presenter.h"
#include "QV5Controls.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>

using ksb::ui::Presenter;

namespace {

// The helpers look from two sides: boxes() reads the stored table through SQL, while choose()
// selects in the window's grid. A test can so compare what was clicked with what really reached
// the table.
class Oss : public SettingsFixture {
protected:
    QString boxes()
    {
        QStringList rows;
        QSqlQuery q = sql(QStringLiteral("SELECT isoafk, rooster, supplytype, vatratetype, tarief FROM osspar "
                                         "WHERE dossierid = 1 ORDER BY isoafk, rooster"));
        while (q.next())
            rows << QStringLiteral("%1 %2 %3 %4 %5")
                        .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString())
                        .arg(q.value(4).toDouble());
        return rows.join(QStringLiteral(", "));
    }
    // The row is a zero-based position in the grid's present order and shifts as boxes come and
    // go: N09 is row 1 in the demo data, and row 2 once N06 has been added before it.
    static void choose(TKSB9270Form &w, int row) { w.GRIDh->setCurrentIndex(w.GRIDh->model()->index(row, 0)); }
};

TEST_F(Oss, CountryBoxesAreAddedChangedAndDeleted)
{
    TKSB9270Form w(dm.get(), nullptr);
    w.show();
    EXPECT_EQ(w.SLisoafk, (QStringList{QStringLiteral("BE"), QStringLiteral("FR"), QStringLiteral("NL")}))
        << "only the EU countries";
    ASSERT_EQ(w.CDSh.RecordCount(), 3);
    EXPECT_EQ(w.GRIDh->model()->index(0, 0).data().toString(), QStringLiteral("Frankrijk"));
    EXPECT_EQ(w.CBsoort->currentIndex(), 0);
    EXPECT_EQ(w.EDissuectry->text(), QStringLiteral("BE"));

    QTest::mouseClick(w.BTNtoevoegen, Qt::LeftButton);
    EXPECT_EQ(w.PCmain->currentWidget(), w.TIiu);
    EXPECT_EQ(w.LBLiu_titel->text(), QStringLiteral("Toevoegen OSS land/rooster"));
    EXPECT_EQ(w.CBlanden->currentText(), QStringLiteral("België"));
    EXPECT_EQ(w.EDtarief->FloatValue(), 0.0);
    EXPECT_EQ(w.CBsupplytype->currentText(), QStringLiteral("GOODS"));
    EXPECT_EQ(w.CBvatratetype->currentText(), QStringLiteral("STANDARD"));
    w.CBlanden->setCurrentIndex(w.CBlanden->findText(QStringLiteral("Nederland")));
    QTest::keyClicks(w.EDrooster, QStringLiteral("N06"));
    w.EDtarief->setText(QStringLiteral("6"));
    w.CBvatratetype->setCurrentIndex(1);
    QTest::mouseClick(w.BTNok, Qt::LeftButton);
    EXPECT_EQ(w.PCmain->currentWidget(), w.TIbasis);
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_EQ(boxes(), QStringLiteral("FR F20 SERVICES STANDARD 20, NL N06 GOODS REDUCED 6, NL N09 GOODS REDUCED 9, "
                                      "NL N21 GOODS STANDARD 21"));

    // Country and box are locked when a row is changed.
    choose(w, 2); // Nederland N09
    QTest::mouseClick(w.BTNwijzigen, Qt::LeftButton);
    EXPECT_FALSE(w.CBlanden->isEnabled());
    EXPECT_FALSE(w.EDrooster->isEnabled());
    EXPECT_EQ(w.CBlanden->currentText(), QStringLiteral("Nederland"));
    EXPECT_EQ(w.EDrooster->text(), QStringLiteral("N09"));
    w.EDtarief->setText(QStringLiteral("9.5"));
    // Index 1 of the supply type is SERVICES, so the stored row has to change in two columns at
    // once, from "GOODS REDUCED 9" to "SERVICES REDUCED 9.5".
    w.CBsupplytype->setCurrentIndex(1);
    QTest::mouseClick(w.BTNok, Qt::LeftButton);
    EXPECT_TRUE(boxes().contains(QStringLiteral("NL N09 SERVICES REDUCED 9.5")));

    // The same box twice is refused and shown.
    QTest::mouseClick(w.BTNtoevoegen, Qt::LeftButton);
    w.CBlanden->setCurrentIndex(w.CBlanden->findText(QStringLiteral("Frankrijk")));
    // Six characters are typed and the field drops the sixth, so "F20xyz" ends as "F20xy". The
    // real box name is then set over it, to bring about the duplicate.
    QTest::keyClicks(w.EDrooster, QStringLiteral("F20xyz"));
    EXPECT_EQ(w.EDrooster->text(), QStringLiteral("F20xy")) << "a box has at most 5 characters";
    w.EDrooster->setText(QStringLiteral("F20"));
    QTest::mouseClick(w.BTNok, Qt::LeftButton);
    QStringList shown = takeMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("FOUT : bij opslaan Rooster"))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("Rooster F20 van FR bestaat al."))) << shown[0].toStdString();

    choose(w, 0);
    // The answer has to be registered before the click, because the question is asked and answered
    // while the click is being handled; the next line already expects the box to be gone.
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    QTest::mouseClick(w.BTNverwijderen, Qt::LeftButton);
    EXPECT_FALSE(boxes().contains(QStringLiteral("FR F20")));
    // Three rows again: three at the start, plus N06, minus F20. The refused second F20 added
    // nothing.
    EXPECT_EQ(w.CDSh.RecordCount(), 3);
}

TEST_F(Oss, OkSaysWhatIsMissingForARowOfAnotherCountry)
{
    // Written straight into the table, because the window offers only BE, FR and NL and so could
    // not create this row.
    sql(QStringLiteral("INSERT INTO osspar (dossierid, isoafk, rooster, supplytype, vatratetype, tarief) VALUES "
                       "(1, 'US', 'X1', 'OTHER', 'STANDARD', 5)"));
    TKSB9270Form w(dm.get(), nullptr);
    // Finds the row by the country code in column 1, so the test does not depend on where the grid
    // sorts it. The result is -1 when it is absent, and the assertion below then stops the test
    // before anything is chosen.
    const int us = [&w] {
        for (int r = 0; r < w.CDSh.RecordCount(); ++r)
            if (w.GRIDh->model()->index(r, 1).data().toString() == QLatin1String("US"))
                return r;
        return -1;
    }();
    ASSERT_GE(us, 0);
    choose(w, us);
    QTest::mouseClick(w.BTNwijzigen, Qt::LeftButton);
    EXPECT_EQ(w.CBlanden->currentIndex(), -1);
    EXPECT_EQ(w.CBsupplytype->currentIndex(), -1);
    QTest::mouseClick(w.BTNok, Qt::LeftButton);
    // Both missing choices are named in one message. The VAT rate type is not among them, as the
    // row's STANDARD is a known value.
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("FOUT : Niet gekozen : Land, OSS Supplytype")});
    EXPECT_EQ(w.PCmain->currentWidget(), w.TIiu) << "the edit page stays";
    QTest::mouseClick(w.BTNannuleren, Qt::LeftButton);
    EXPECT_EQ(w.PCmain->currentWidget(), w.TIbasis);
}

TEST_F(Oss, ClosingSavesTheSchemeAndItsNumbers)
{
    // Gives row 70 a number and a text that the test never enters in the window, so the check
    // after closing can tell whether the save kept them.
    sql(QStringLiteral("UPDATE ksbpm1 SET getal2 = 4, par2 = 'vast' WHERE dossierid = 1 AND nr = 70"));
    TKSB9270Form w(dm.get(), nullptr);
    w.show();
    w.CBsoort->setCurrentIndex(2);
    w.EDunie_nr->setText(QStringLiteral("EU123456789"));
    w.EDinvoer_nr->setText(QStringLiteral("IM0560000001"));
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    // The slots are oms, par1, par2, getal1, getal2, datum1 and datum2. The union number is in oms
    // and the chosen index 2 in getal1, while "vast" and 4 are still the values set above.
    EXPECT_EQ(row(70), QStringLiteral("EU123456789|BE|vast|2|4|0|0"));
    EXPECT_EQ(row(72).section(u'|', 0, 0), QStringLiteral("IM0560000001"));

    // A viewer's close is refused by the server and shown; the window closes all the same.
    setLevel(1);
    TKSB9270Form viewer(dm.get(), nullptr);
    viewer.show();
    viewer.close();
    const QStringList shown = takeMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("FOUT : bij opslaan parameters")));
    EXPECT_FALSE(viewer.isVisible());
}

} // namespace
