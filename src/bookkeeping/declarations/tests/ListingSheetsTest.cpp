// The spreadsheet exports of the client listing and the IC listing: cells from the start
// row in the chosen columns, read back from the written workbook.
#include "ReturnFixture.h"
#include "VatListings.h"

#include "KSB3231.h"
#include "KSB3340.h"
#include "WorkbookCells.h"

#include "ClientVar.h"
#include "Presenter.h"

#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using ksb::office::test::readCell;
using ksb::ui::Presenter;

namespace {


class ListingSheets : public ReturnFixture {
protected:
    // The example lines in place of the demo's listings made from its bookings.
    void SetUp() override
    {
        ReturnFixture::SetUp();
        // Goes after the base SetUp, because these examples have to replace listings that are
        // already in the database.
        ksb::standin::addListingExamples(db());
    }
    QString cell(const QString &file, const char *ref) { return readCell(file, kSheet1, QLatin1String(ref)).value; }
    // cell() hands back just the value, so whether a cell was written at all needs this separate
    // question.
    bool has(const QString &file, const char *ref) { return readCell(file, kSheet1, QLatin1String(ref)).found; }
    // Taking the history also empties it, so a result covers what was shown since the previous
    // call. Messages under other names are dropped along with it.
    QStringList plainMessages()
    {
        QStringList texts;
        for (const auto &shown : Presenter::instance().takeHistory())
            if (shown.name == QLatin1String("PlainMessage"))
                texts << shown.text;
        return texts;
    }
};

TEST_F(ListingSheets, ClientListingFromTheStartRow)
{
    TKSB3231Form form(dm.get());
    form.OpstartParams(QDate::currentDate().year() - 1, 0, QStringLiteral("K"));
    EXPECT_EQ(form.CDSe.RecordCount(), 7);
    form.EDStartRow->setText(QStringLiteral("5"));
    form.EDOmzet->setText(QStringLiteral("AB")); // only its first letter counts
    QTest::keyClick(&form, Qt::Key_F12);
    ASSERT_FALSE(form.ExportFile.isEmpty());
    EXPECT_EQ(plainMessages(), QStringList{QStringLiteral("Exporteren Succesvol")});
    EXPECT_EQ(cell(form.ExportFile, "A5"), QStringLiteral("12500")) << "the turnover went to A too";
    EXPECT_EQ(cell(form.ExportFile, "C5"), QStringLiteral("2625"));
    // Seven lines from row 5 fill rows 5 to 5 + 7 - 1 = 11, so this is the VAT amount of the last
    // one.
    EXPECT_EQ(cell(form.ExportFile, "C11"), QStringLiteral("132.3"));
    EXPECT_FALSE(has(form.ExportFile, "A4"));

    // Without a column for this field the export fails. The same form is used again, so ExportFile
    // must be emptied and not go on naming the first workbook.
    form.EDbtw->clear();
    QTest::mouseClick(form.BTNexporteer, Qt::LeftButton);
    EXPECT_TRUE(form.ExportFile.isEmpty());
    const QStringList shown = plainMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("FOUT : bij exporteren naar Excel.")));
}

TEST_F(ListingSheets, IcListingWritesCorrectionsOnlyWhereThereAreAny)
{
    exec(QStringLiteral("DELETE FROM icld"));
    // The first line has a correcting period, kw 3 of 2023; the second has 0 in both fields, which
    // stands for none.
    exec(QStringLiteral("INSERT INTO icld (dossierid, volgnr, nr, btwnr, iccode, bedrag, kw, jaar) VALUES "
                        "(1, 1, 1, 'FR40303265045', 'L', 575.5, 3, 2023), (1, 1, 2, 'DE811907980', 'S', 100, 0, 0)"));
    TKSB3340Form form(dm.get());
    // With this order 575.5 lands in row 5 and 100 in row 6, which the cell references below rely
    // on.
    form.OpstartParams(1, 2024, 32); // amount descending
    form.EDStartRow->setText(QStringLiteral("5"));
    QTest::mouseClick(form.BTNexporteer, Qt::LeftButton);
    ASSERT_FALSE(form.ExportFile.isEmpty());
    EXPECT_EQ(cell(form.ExportFile, "A5"), QStringLiteral("FR40303265045"));
    EXPECT_EQ(cell(form.ExportFile, "B5"), QStringLiteral("L"));
    EXPECT_EQ(cell(form.ExportFile, "C5"), QStringLiteral("575.5"));
    EXPECT_EQ(cell(form.ExportFile, "D5"), QStringLiteral("2023"));
    // The 3 from the table is written with two digits.
    EXPECT_EQ(cell(form.ExportFile, "E5"), QStringLiteral("03"));
    EXPECT_EQ(cell(form.ExportFile, "A6"), QStringLiteral("DE811907980"));
    // Zeros must leave no cell at all; a written 0 would be found here.
    EXPECT_FALSE(has(form.ExportFile, "D6"));
    EXPECT_FALSE(has(form.ExportFile, "E6"));

    // A listing without lines still gives a workbook.
    exec(QStringLiteral("DELETE FROM icld"));
    TKSB3340Form empty(dm.get());
    empty.OpstartParams(1, 2024, 32);
    // Discards the message of the first export, so that the comparison below sees one message and
    // not two.
    plainMessages();
    QTest::keyClick(&empty, Qt::Key_F12);
    EXPECT_FALSE(empty.ExportFile.isEmpty());
    EXPECT_EQ(plainMessages(), QStringList{QStringLiteral("Exporteren Succesvol")});
}

} // namespace
