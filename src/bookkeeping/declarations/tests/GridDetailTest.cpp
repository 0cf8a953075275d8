#include "ReturnFixture.h"

#include "KSB3021.h"

#include "KSB500Objects.h"
#include "Presenter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

// The bookings behind grid 03 of June add up to the return's amount; the report carries
// the search as its parameters.
TEST_F(ReturnFixture, GridDetailTotalsAndReport)
{
    TKSB3021Form detail(dm.get(), nullptr);
    detail.Open(1, QStringLiteral("03"), 12000);
    EXPECT_EQ(detail.CDSh.RecordCount(), 2);
    EXPECT_EQ(detail.EDberekendtotaal->text(), QStringLiteral("12 000.00"));
    EXPECT_EQ(detail.EDverschil->text(), QStringLiteral("0.00"));
    EXPECT_TRUE(detail.windowTitle().startsWith(QStringLiteral("BTW Aangifte : Detail van Rooster 03 (01/06/")))
        << detail.windowTitle().toStdString();

    // Without "Zoeken op Bedrag" the edits do not narrow the search.
    detail.EDbedrag->setText(QStringLiteral("5000"));
    detail.CBsorted->setCurrentIndex(3);
    auto pars = detail.RapportParameters();
    EXPECT_EQ(pars->RNr, 3021);
    EXPECT_EQ(pars->RSoort, 3);
    EXPECT_EQ(pars->Par5D, 3.0);
    EXPECT_EQ(pars->Par3D, -999999.0);
    EXPECT_EQ(pars->Par4D, -999999.0);
    EXPECT_EQ(pars->Par1S, QStringLiteral("03"));

    detail.Zoek();
    EXPECT_EQ(detail.CDSh.FieldByName(QStringLiteral("doc")).AsString(), QStringLiteral("26000101"))
        << "largest grid amount first";

    detail.CHBbedrag->setChecked(true);
    detail.EDafwijking->setText(QStringLiteral("1"));
    detail.Zoek();
    ASSERT_EQ(detail.CDSh.RecordCount(), 1);
    EXPECT_EQ(detail.CDSh.FieldByName(QStringLiteral("doc")).AsString(), QStringLiteral("26000102"));
    EXPECT_EQ(detail.EDverschil->text(), QStringLiteral("-7 000.00"));
    EXPECT_EQ(detail.RapportParameters()->Par3D, 5000.0);
}

// The search amounts may be typed the Belgian way: "5000,00" searches 5000, not 0.
TEST_F(ReturnFixture, GridDetailSearchAmountsTakeADecimalComma)
{
    TKSB3021Form detail(dm.get(), nullptr);
    detail.Open(1, QStringLiteral("03"), 12000);
    detail.CHBbedrag->setChecked(true);
    detail.EDbedrag->setText(QStringLiteral("5000,00"));
    detail.EDafwijking->setText(QStringLiteral("0,5"));
    const auto pars = detail.RapportParameters();
    EXPECT_EQ(pars->Par3D, 5000.0);
    EXPECT_EQ(pars->Par4D, 0.5);
    detail.Zoek();
    ASSERT_EQ(detail.CDSh.RecordCount(), 1);
    EXPECT_EQ(detail.CDSh.FieldByName(QStringLiteral("doc")).AsString(), QStringLiteral("26000102"));
}
