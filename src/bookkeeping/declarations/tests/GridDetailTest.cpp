/*
 * Drives the grid detail form directly on the fixture's data module, without the hub. A case opens
 * the form with a return number, a grid and the amount that return declares, then reads the
 * outcome from the CDSh dataset and the total edits. Changed search controls are followed by
 * Zoek() before the list is read again, whereas RapportParameters() is taken straight from the
 * controls. The last case stores its own return and documents first, because the form looks both
 * up when it is opened.
 */
#include "ReturnFixture.h"

#include "KSB3021.h"

#include "KSB500Objects.h"
#include "Presenter.h"

#include "DateTime.h"

#include <QDate>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

// The bookings behind grid 03 of June add up to the return's amount; the report carries
// the search as its parameters.
TEST_F(ReturnFixture, GridDetailTotalsAndReport)
{
    TKSB3021Form detail(dm.get(), nullptr);
    detail.Open(1, QStringLiteral("03"), 12000);
    // Two documents together make 12000, the amount passed to Open(), so the difference between
    // the computed total and the declared one is zero.
    EXPECT_EQ(detail.CDSh.RecordCount(), 2);
    EXPECT_EQ(detail.EDberekendtotaal->text(), QStringLiteral("12 000.00"));
    EXPECT_EQ(detail.EDverschil->text(), QStringLiteral("0.00"));
    EXPECT_TRUE(detail.windowTitle().startsWith(QStringLiteral("BTW Aangifte : Detail van Rooster 03 (01/06/")))
        << detail.windowTitle().toStdString();

    // Without "Zoeken op Bedrag" the edits do not narrow the search.
    detail.EDbedrag->setText(QStringLiteral("5000"));
    // The combo's zero-based index goes into the report twice, as the whole number RSoort and as
    // the float Par5D.
    detail.CBsorted->setCurrentIndex(3);
    auto pars = detail.RapportParameters();
    EXPECT_EQ(pars->RNr, 3021);
    EXPECT_EQ(pars->RSoort, 3);
    EXPECT_EQ(pars->Par5D, 3.0);
    // -999999 stands for "no amount given". The 5000 typed above stays out of the parameters for
    // as long as CHBbedrag is unchecked.
    EXPECT_EQ(pars->Par3D, -999999.0);
    EXPECT_EQ(pars->Par4D, -999999.0);
    EXPECT_EQ(pars->Par1S, QStringLiteral("03"));

    detail.Zoek();
    EXPECT_EQ(detail.CDSh.FieldByName(QStringLiteral("doc")).AsString(), QStringLiteral("26000101"))
        << "largest grid amount first";

    // 5000 with a deviation of 1 leaves one document. The difference is the total found less the
    // declared amount: 5000 - 12000 = -7000.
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

// A return made from the booked documents: the detail of a grid lists each document once
// with what it brought to the grid, and adds up to the return's amount.
TEST_F(ReturnFixture, GridDetailListsTheDocumentsBehindAReturnMadeFromTheBookings)
{
    // The kw column holds a month number or, from 31 to 34, a quarter, so the 3 stored below means
    // March and not the third quarter.
    const double from = ksb::rtl::dateToDateTime(QDate(2030, 3, 1)), to = ksb::rtl::dateToDateTime(QDate(2030, 3, 31));
    exec(QStringLiteral("INSERT INTO btwah (dossierid, volgnr, bjnr, jaar, kw, status, oms, van, tot) VALUES "
                        "(1, 9, 1, 2030, 3, 0, 'BTW-Aangifte maart 2030', ?, ?)"),
         {from, to});
    exec(QStringLiteral("INSERT INTO btwad (dossierid, volgnr, rooster, bbasis, manmod) VALUES (1, 9, '81', 1250, 'N')"));
    const struct {
        int volgnr;
        double day, totaal, btw;
    } docs[] = {{901, from + 4, 1210, 210}, {902, from + 20, 302.5, 52.5}};
    for (const auto &d : docs)
        exec(QStringLiteral("INSERT INTO doc_headers (dossierid, bjnr, soortdoc, dagb, volgnr, status, doc, bdatum, fc, "
                            "klnr, totaal, btw) VALUES (1, 1, 'A', 'AANK', ?, 1, ?, ?, 'F', '000002/000', ?, ?)"),
             {d.volgnr, QString::number(30000000 + d.volgnr), d.day, d.totaal, d.btw});
    // The first invoice books its base on two lines.
    exec(QStringLiteral("INSERT INTO doc_grids (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, rooster, bdoc, bbasis) "
                        "VALUES (1, 1, 'A', 'AANK', 901, 2, '81', 600, 600), (1, 1, 'A', 'AANK', 901, 3, '81', 400, 400), "
                        "(1, 1, 'A', 'AANK', 901, 4, '59', 210, 210), (1, 1, 'A', 'AANK', 902, 2, '81', 250, 250)"));

    TKSB3021Form detail(dm.get(), nullptr);
    detail.Open(9, QStringLiteral("81"), 1250);
    ASSERT_EQ(detail.CDSh.RecordCount(), 2);
    EXPECT_EQ(detail.EDberekendtotaal->text(), QStringLiteral("1 250.00"));
    EXPECT_EQ(detail.EDverschil->text(), QStringLiteral("0.00"));
    detail.CDSh.First();
    EXPECT_EQ(detail.CDSh.FieldByName(QStringLiteral("doc")).AsString(), QStringLiteral("30000901"));
    // The lines of 600 and 400 come back as one record of 1000. With the 250 of the second invoice
    // that makes 1250; the 210 in grid 59 stays out.
    EXPECT_DOUBLE_EQ(detail.CDSh.FieldByName(QStringLiteral("bbasis")).AsFloat(), 1000);
    // No name was stored with the invoice, so this one has to be found through its klnr.
    EXPECT_FALSE(detail.CDSh.FieldByName(QStringLiteral("naam1")).AsString().trimmed().isEmpty());

    detail.CHBbedrag->setChecked(true);
    detail.EDbedrag->setText(QStringLiteral("250"));
    // A deviation of 0 asks for the exact amount.
    detail.EDafwijking->setText(QStringLiteral("0"));
    detail.Zoek();
    ASSERT_EQ(detail.CDSh.RecordCount(), 1);
    EXPECT_EQ(detail.CDSh.FieldByName(QStringLiteral("doc")).AsString(), QStringLiteral("30000902"));
}
