#include "ReturnFixture.h"

#include "KSB3031.h"
#include "WorkbookCells.h"

#include "Presenter.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <xlsxwriter.h>

using ksb::office::test::readCell;
using ksb::ui::Presenter;

namespace {


// The codes of column `col` from `row` down, until an empty cell.
QStringList codesFrom(const QString &xlsx, QChar col, int row)
{
    QStringList codes;
    for (;; ++row) {
        const auto cell = readCell(xlsx, kSheet1, QString(col) + QString::number(row));
        if (!cell.found)
            return codes;
        codes << cell.value;
    }
}

} // namespace

// The June return (03, 54, 59, 71, 81, 82) with the default settings: every grid with an
// amount, 91 at 0 for an empty advance, the totals and their difference, from row 2 in
// columns A and B, codes as text and amounts as numbers.
TEST_F(ReturnFixture, ExcelExportWritesTheGrids)
{
    TKSB3031Form form(dm.get());
    form.OpstartParams(1);
    QTest::mouseClick(form.BTNexporteer, Qt::LeftButton);
    ASSERT_FALSE(form.ExportFile.isEmpty()) << messages().join(u'|').toStdString();
    EXPECT_EQ(codesFrom(form.ExportFile, 'A', 2),
              (QStringList{"03", "54", "59", "71", "81", "82", "91", "XX", "XX-YY", "YY"}));
    const auto a2 = readCell(form.ExportFile, kSheet1, QStringLiteral("A2"));
    EXPECT_EQ(a2.type, QStringLiteral("s"));
    EXPECT_EQ(readCell(form.ExportFile, kSheet1, QStringLiteral("B2")).value, QStringLiteral("12000"));
    EXPECT_EQ(readCell(form.ExportFile, kSheet1, QStringLiteral("B8")).value, QStringLiteral("0")) << "grid 91";
    EXPECT_TRUE(form.ExportFile.contains(QStringLiteral("BTW-Aangifte 1 - Demo BV")));
    EXPECT_EQ(Presenter::instance().history().last().text, QStringLiteral("Exporteren Succesvol"));

    // Other start and columns; no totals and no balance grids.
    form.EDStartRow->setText(QStringLiteral("10"));
    form.EDbtwnr->setText(QStringLiteral("D"));
    form.EDOmzet->setText(QStringLiteral("F"));
    form.CHxx->setChecked(false);
    form.CH71->setChecked(false);
    form.CH91->setChecked(false);
    QTest::keyClick(&form, Qt::Key_F12);
    EXPECT_EQ(codesFrom(form.ExportFile, 'D', 10), (QStringList{"03", "54", "59", "81", "82", "XX-YY"}));
    EXPECT_EQ(readCell(form.ExportFile, kSheet1, QStringLiteral("F10")).value, QStringLiteral("12000"));
    EXPECT_FALSE(readCell(form.ExportFile, kSheet1, QStringLiteral("A2")).found);
}

// A profile workbook: its copy takes the values next to the user's own formulas; the
// profile keeps its bytes. An old .xls profile is refused with the reason.
TEST_F(ReturnFixture, ExcelExportFillsACopyOfTheProfile)
{
    const QString profile = dir.filePath(QStringLiteral("Mijn profiel.xlsx"));
    lxw_workbook *wb = workbook_new(profile.toLocal8Bit().constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
    worksheet_write_formula(ws, 0, 3, "=SUMIF(A:A,\"54\",B:B)", nullptr);
    workbook_close(wb);
    QFile in(profile);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray before = in.readAll();
    in.close();

    TKSB3031Form form(dm.get());
    form.OpstartParams(1);
    form.CheckBox1->setChecked(true);
    Presenter::instance().answer(QStringLiteral("OpenDialog"), Presenter::chooseFile(profile));
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    EXPECT_EQ(form.EDfname->text(), profile);
    form.CheckBox1->setChecked(false); // the chosen name still counts
    QTest::mouseClick(form.BTNexporteer, Qt::LeftButton);
    ASSERT_TRUE(form.ExportFile.startsWith(ClientVar::TempFolder)) << form.ExportFile.toStdString();
    EXPECT_EQ(readCell(form.ExportFile, kSheet1, QStringLiteral("A3")).value, QStringLiteral("54"));
    EXPECT_EQ(readCell(form.ExportFile, kSheet1, QStringLiteral("B3")).value, QStringLiteral("2520"));
    EXPECT_EQ(readCell(form.ExportFile, kSheet1, QStringLiteral("D1")).formula, QStringLiteral("SUMIF(A:A,\"54\",B:B)"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), before);

    QFile old(dir.filePath(QStringLiteral("oud.xls")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("\xd0\xcf\x11\xe0");
    old.close();
    form.EDfname->setText(old.fileName());
    messages();
    Presenter::instance().takeHistory();
    QTest::mouseClick(form.BTNexporteer, Qt::LeftButton);
    EXPECT_TRUE(form.ExportFile.isEmpty());
    const auto shown = Presenter::instance().history();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().text.startsWith(QStringLiteral("Fout bij Openen Microsoft Excel.\r\n\r\n")));
}
