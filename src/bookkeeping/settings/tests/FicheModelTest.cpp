// The fiche 281.50 model window against the stand-in: the unlocked models, choosing one
// for the fiscal year, and the synchronisation with the system list.
#include "SettingsFixture.h"

#include "KSB9170.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

using FicheModel = SettingsFixture;

TEST_F(FicheModel, ListsUnlockedModelsAndStoresOnlyTheChosenCode)
{
    sql(QStringLiteral("UPDATE bjpm1 SET oms = 'Keuze', par2 = 'P2', getal1 = 3, datum1 = 45000 WHERE dossierid = 1 "
                       "AND bjnr = 1 AND nr = 50"));
    sql(QStringLiteral("DELETE FROM ksb28150h WHERE model = '2023'"));
    TKSB9170Form w(dm.get(), nullptr);
    EXPECT_EQ(w.LBmodellen->count(), 2) << "locked models are not listed";
    EXPECT_EQ(w.LBmodellen->item(0)->text(), QStringLiteral("Model 2024 :  Model 281.50 - 2024"));
    EXPECT_EQ(w.LBLmodelused->text(), QStringLiteral("2025"));
    EXPECT_FALSE(w.BTNcopy->isEnabled()) << "nothing selected";

    w.LBmodellen->setCurrentRow(0);
    ASSERT_TRUE(w.BTNcopy->isEnabled());
    QTest::mouseClick(w.BTNcopy, Qt::LeftButton);
    EXPECT_EQ(w.LBLmodelused->text(), QStringLiteral("2024"));
    EXPECT_EQ(row(50, QStringLiteral("bjpm1")), QStringLiteral("Keuze|2024|P2|3|0|45000|0"));

    // The synchronisation brings the missing model back.
    QTest::mouseClick(w.BTNsync, Qt::LeftButton);
    EXPECT_EQ(w.LBmodellen->count(), 3);
    EXPECT_EQ(w.SLmodellen, (QStringList{QStringLiteral("2023"), QStringLiteral("2024"), QStringLiteral("2025")}));

    // A refused choice is reported; the label keeps the new code.
    setLevel(1);
    w.LBmodellen->setCurrentRow(0);
    QTest::mouseClick(w.BTNcopy, Qt::LeftButton);
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("FOUT : Parameter niet opgeslagen")});
    EXPECT_EQ(w.LBLmodelused->text(), QStringLiteral("2023"));
    EXPECT_EQ(row(50, QStringLiteral("bjpm1")).section(u'|', 1, 1), QStringLiteral("2024"));
}

TEST_F(FicheModel, AYearWithoutTheRowShowsAnEmptyLabel)
{
    sql(QStringLiteral("DELETE FROM bjpm1 WHERE nr = 50"));
    TKSB9170Form w(dm.get(), nullptr);
    EXPECT_EQ(w.LBLmodelused->text(), QString());
}

} // namespace
