/*
 * Tests the two ways a workbook is written: a new one from a list of cells, and a copy of a user's
 * profile with some cells filled in. Each test works in its own temporary directory and reads the
 * result back through readCell and partOf, so it checks the stored XML and not the writer's own
 * view of it. Failures are expected as WorkbookError with a message.
 */
#include "NewWorkbook.h"
#include "ProfileWorkbook.h"
#include "WorkbookCells.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <xlsxwriter.h>

using namespace ksb::office;
using namespace ksb::office::test;

namespace {

const QString kSheet1 = QStringLiteral("xl/worksheets/sheet1.xml");

// A user's profile: a header, a styled amount cell that a formula and a total use, and
// a second sheet; the first sheet is the active one.
QString makeProfile(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("profiel.xlsx"));
    lxw_workbook *wb = workbook_new(path.toLocal8Bit().constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Aangifte");
    lxw_worksheet *other = workbook_add_worksheet(wb, "Notities");
    lxw_format *money = workbook_add_format(wb);
    format_set_num_format(money, "#,##0.00");
    worksheet_write_string(ws, 0, 0, "Rooster", nullptr);
    // Rows and columns count from 0 here, so this is B2. The number format gives the cell a style
    // attribute, which the copy has to keep when the amount is replaced.
    worksheet_write_number(ws, 1, 1, 0, money);
    worksheet_write_formula(ws, 1, 2, "=B2*2", nullptr);
    worksheet_write_formula(ws, 5, 2, "=SUM(B2:B5)", nullptr);
    worksheet_write_string(other, 0, 0, "Niet wijzigen", nullptr);
    // Closing is what writes the file and frees the workbook with its sheets and formats; the path
    // can be read only after this.
    workbook_close(wb);
    return path;
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(Workbook, NewWorkbookHoldsTextAndNumbers)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nieuw.xlsx"));
    // The lower case 'a' has to give the same reference as an upper case one: the cell is read
    // back as A2.
    WriteNewWorkbook(path, {{cellRef('a', 2), QStringLiteral("03")}, {cellRef('B', 2), 12000.5},
                            {QStringLiteral("D10"), QStringLiteral("XX-YY")}, {QStringLiteral("F10"), -1.25}});
    const ReadCell a2 = readCell(path, kSheet1, QStringLiteral("A2"));
    EXPECT_EQ(a2.value, QStringLiteral("03")) << "a grid code stays text";
    // Type "s" is a shared string. As a number, "03" would lose its leading zero.
    EXPECT_EQ(a2.type, QStringLiteral("s"));
    EXPECT_EQ(readCell(path, kSheet1, QStringLiteral("B2")).value, QStringLiteral("12000.5"));
    EXPECT_EQ(readCell(path, kSheet1, QStringLiteral("D10")).value, QStringLiteral("XX-YY"));
    EXPECT_EQ(readCell(path, kSheet1, QStringLiteral("F10")).value, QStringLiteral("-1.25"));
    // The directory geen/map does not exist, so the file cannot be created and the writer has to
    // throw.
    EXPECT_THROW(WriteNewWorkbook(dir.filePath(QStringLiteral("geen/map/x.xlsx")), {}), WorkbookError);
}

// Only the target cells of the active sheet change; formulas, styles, the other sheet and
// the profile itself stay as they were, and the copy recalculates on opening.
TEST(Workbook, ProfileCopyChangesOnlyTheTargetCells)
{
    QTemporaryDir dir;
    const QString profile = makeProfile(dir);
    const QByteArray before = bytesOf(profile);
    const QString copy = dir.filePath(QStringLiteral("uit.xlsx"));
    // The targets cover three situations in the profile: B2 exists with a style, A2 is new in a
    // row that already has B2 and C2, and A10 and B10 need a whole new row, since the profile
    // fills only rows 1, 2 and 6.
    FillProfileWorkbook(profile, copy,
                        {{QStringLiteral("A2"), QStringLiteral("54")}, {QStringLiteral("B2"), 420.5},
                         {QStringLiteral("A10"), QStringLiteral(" 71 ")}, {QStringLiteral("B10"), 3.0}});
    EXPECT_EQ(bytesOf(profile), before) << "the profile is never written";

    const ReadCell a2 = readCell(copy, kSheet1, QStringLiteral("A2"));
    EXPECT_EQ(a2.value, QStringLiteral("54"));
    // Text goes inline into the sheet, so the shared strings part can stay byte for byte the same,
    // as checked below.
    EXPECT_EQ(a2.type, QStringLiteral("inlineStr"));
    const ReadCell b2 = readCell(copy, kSheet1, QStringLiteral("B2"));
    const ReadCell b2Before = readCell(profile, kSheet1, QStringLiteral("B2"));
    EXPECT_EQ(b2.value, QStringLiteral("420.5"));
    // The style is an index into xl/styles.xml. It means the same format in both files only
    // because that part is also compared below.
    EXPECT_EQ(b2.style, b2Before.style) << "the amount keeps the profile's format";
    EXPECT_FALSE(b2.style.isEmpty());
    // The file stores a formula without its leading "=".
    EXPECT_EQ(readCell(copy, kSheet1, QStringLiteral("C2")).formula, QStringLiteral("B2*2"));
    EXPECT_EQ(readCell(copy, kSheet1, QStringLiteral("C6")).formula, QStringLiteral("SUM(B2:B5)"));
    EXPECT_EQ(readCell(copy, kSheet1, QStringLiteral("A1")).value, QStringLiteral("Rooster"));
    // The blanks around the text belong to the value and must survive the copy.
    EXPECT_EQ(readCell(copy, kSheet1, QStringLiteral("A10")).value, QStringLiteral(" 71 "));
    EXPECT_EQ(readCell(copy, kSheet1, QStringLiteral("B10")).value, QStringLiteral("3"));
    for (const char *part : {"xl/styles.xml", "xl/sharedStrings.xml", "xl/worksheets/sheet2.xml", "[Content_Types].xml"})
        EXPECT_EQ(partOf(copy, QLatin1String(part)), partOf(profile, QLatin1String(part))) << part;
    // The results stored with C2 and C6 date from before the change: C2 was written with B2 at 0
    // and should show 841 for 420.5. This flag makes the spreadsheet program calculate them again
    // on opening.
    EXPECT_TRUE(partOf(copy, QStringLiteral("xl/workbook.xml")).contains("fullCalcOnLoad=\"1\""));
}

TEST(Workbook, UnusableProfilesAreRefusedWithTheReason)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("uit.xlsx"));
    // Gives the message of the refusal, or an empty string when the profile was accepted; a
    // non-empty result therefore proves both that it threw and that it gave a reason.
    const auto reason = [&](const QString &profile) {
        try {
            FillProfileWorkbook(profile, copy, {{QStringLiteral("A2"), QStringLiteral("54")}});
        } catch (const WorkbookError &e) {
            return e.message();
        }
        return QString();
    };
    QFile old(dir.filePath(QStringLiteral("oud.xls")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("\xd0\xcf\x11\xe0");
    // Closed before the call, so that the bytes are on disk when the profile is opened.
    old.close();
    EXPECT_TRUE(reason(old.fileName()).contains(QStringLiteral(".xls"))) << reason(old.fileName()).toStdString();
    QFile bad(dir.filePath(QStringLiteral("kapot.xlsx")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("geen zip");
    bad.close();
    EXPECT_FALSE(reason(bad.fileName()).isEmpty());
    // Both refused profiles were given this same target path, so the check covers the two calls
    // above.
    EXPECT_FALSE(QFile::exists(copy)) << "no half-written copy stays behind";
    EXPECT_FALSE(reason(dir.filePath(QStringLiteral("weg.xlsx"))).isEmpty());
}
