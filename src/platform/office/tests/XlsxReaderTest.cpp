/*
 * Tests reading cells as text from the active sheet of a workbook, and refusing files that cannot
 * be read. The good workbooks are made on the spot with libxlsxwriter and the bad ones from raw
 * bytes or from the hostile set; all live in a temporary directory that must outlast the reading.
 * The constructor of XlsxReader is expected to throw WorkbookError for a bad file, while a cell
 * that is not there is simply empty.
 */
#include "XlsxReader.h"

#include "HostileWorkbooks.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <xlsxwriter.h>

using ksb::office::WorkbookError;
using ksb::office::XlsxReader;

namespace {

// Two sheets, the second one active when the workbook opens: only it should be read.
QString makeWorkbook(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("lijnen.xlsx"));
    lxw_workbook *wb = workbook_new(path.toLocal8Bit().constData());
    lxw_worksheet *first = workbook_add_worksheet(wb, "Oud");
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Lijnen");
    // Row 1, column 0 is A2, which the second sheet fills as well: reading the wrong sheet would
    // give this text where 550000 is expected.
    worksheet_write_string(first, 1, 0, "niet dit blad", nullptr);
    worksheet_write_string(ws, 0, 0, "Rekening", nullptr);
    worksheet_write_number(ws, 1, 0, 550000, nullptr);
    worksheet_write_number(ws, 1, 1, 1234.56, nullptr);
    worksheet_write_number(ws, 1, 2, -0.5, nullptr);
    worksheet_write_string(ws, 1, 3, "Huur januari é", nullptr);
    worksheet_write_string(ws, 2, 0, "12A", nullptr);
    // Column 27 counted from 0 follows Z (25) and AA (26), so a two-letter column is covered too.
    worksheet_write_number(ws, 2, 27, 7, nullptr); // AB3
    // Without this the first sheet stays the active one.
    worksheet_activate(ws);
    workbook_close(wb);
    return path;
}

QString writeBytes(const QTemporaryDir &dir, const char *name, const QByteArray &bytes)
{
    // The file object closes when the function returns, so the bytes are on disk before the caller
    // uses the path.
    const QString path = dir.filePath(QLatin1String(name));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

} // namespace

TEST(XlsxReader, ReadsTheActiveSheetAsText)
{
    QTemporaryDir dir;
    const XlsxReader reader(makeWorkbook(dir));
    EXPECT_EQ(reader.cell(1, QStringLiteral("A")), QStringLiteral("Rekening"));
    EXPECT_EQ(reader.cell(2, QStringLiteral("A")), QStringLiteral("550000")) << "a whole number has no decimals";
    EXPECT_EQ(reader.cell(2, QStringLiteral("B")), QStringLiteral("1234.56"));
    // A lower case column letter finds the same cell as an upper case one.
    EXPECT_EQ(reader.cell(2, QStringLiteral("c")), QStringLiteral("-0.5"));
    EXPECT_EQ(reader.cell(2, QStringLiteral("D")), QStringLiteral("Huur januari é"));
    EXPECT_EQ(reader.cell(3, QStringLiteral("A")), QStringLiteral("12A"));
    EXPECT_EQ(reader.cell(3, QStringLiteral("AB")), QStringLiteral("7"));
    // From here on the cells lie outside the data or have no valid address; each reads as an empty
    // string and none throws.
    EXPECT_EQ(reader.cell(4, QStringLiteral("A")), QString()) << "an empty cell";
    EXPECT_EQ(reader.cell(200, QStringLiteral("Z")), QString());
    EXPECT_EQ(reader.cell(0, QStringLiteral("A")), QString()) << "no row 0";
    EXPECT_EQ(reader.cell(2, QStringLiteral("1")), QString()) << "no column letters";
}

// Every file that cannot be read says why, never with an empty message.
TEST(XlsxReader, AFileThatCannotBeReadGivesAReason)
{
    QTemporaryDir dir;
    QByteArray zip;
    {
        QFile f(makeWorkbook(dir));
        f.open(QIODevice::ReadOnly);
        // The bytes of a good workbook, for the half file below. A zip keeps its directory at the
        // end, so the first half alone has none.
        zip = f.readAll();
    }
    // Only a missing file has a message of its own; text, cut files and an empty zip share the one
    // about damage. The reason is a part of the message, not the whole.
    struct Case {
        const char *name;
        QString path;
        const char *reason;
    } cases[] = {
        {"missing", dir.filePath(QStringLiteral("weg.xlsx")), "niet gevonden"},
        {"text", writeBytes(dir, "tekst.xlsx", "brs;db;cr\n550000;1;0\n"), "beschadigd of geen Excel-werkmap"},
        {"cut zip", writeBytes(dir, "half.xlsx", zip.left(zip.size() / 2)), "beschadigd of geen Excel-werkmap"},
        {"zip without workbook", writeBytes(dir, "leeg.xlsx", QByteArray("PK\x03\x04", 4) + QByteArray(60, '\0')),
         "beschadigd of geen Excel-werkmap"},
        {"cut binary workbook", writeBytes(dir, "oud.xls", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(100, 'x')),
         "beschadigd of geen Excel-werkmap"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            XlsxReader reader(c.path);
            // Marks the test as failed but lets the loop go on; the trace tells which case it was.
            ADD_FAILURE() << "opened";
        } catch (const WorkbookError &e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.reason))) << e.message().toStdString();
        }
    }
}

// Workbooks from outside that would take gigabytes or endless rows, or that are damaged:
// each refused with its reason, before the sheet is read whole.
TEST(XlsxReader, HostileWorkbooksAreRefusedWithinBounds)
{
    QTemporaryDir dir;
    for (const auto &c : ksb::office::test::hostileWorkbooks(dir.path())) {
        SCOPED_TRACE(c.name);
        try {
            XlsxReader reader(c.path);
            ADD_FAILURE() << "opened";
        } catch (const WorkbookError &e) {
            EXPECT_FALSE(e.message().isEmpty());
            // A case without a fixed reason only has to give some message.
            if (c.reason)
                EXPECT_TRUE(e.message().contains(QLatin1String(c.reason))) << e.message().toStdString();
        }
    }
    // The same sheet within bounds reads.
    const QString fine = ksb::office::test::writeFile(
        dir.filePath(QStringLiteral("klein.xlsx")),
        ksb::office::test::zipOf(ksb::office::test::workbookAround(ksb::office::test::repeatedRowsSheet(2, 100))));
    // The arguments 2 and 100 make 200 rows, so row 200 is the last one filled and row 201 is
    // empty. This shows that the refusals above come from the size or the damage and not from the
    // form of the sheet.
    const XlsxReader reader(fine);
    EXPECT_EQ(reader.cell(200, QStringLiteral("A")), QStringLiteral("100"));
    EXPECT_EQ(reader.cell(200, QStringLiteral("B")), QStringLiteral("121"));
    EXPECT_EQ(reader.cell(201, QStringLiteral("A")), QString());
}

// A formula cell reads as the result stored with it; nothing is calculated, and a
// formula without a result reads as an empty cell.
TEST(XlsxReader, FormulasReadAsTheirStoredResults)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("formules.xlsx"));
    lxw_workbook *wb = workbook_new(path.toLocal8Bit().constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Blad1");
    worksheet_write_number(ws, 0, 0, 100, nullptr);
    worksheet_write_formula_num(ws, 0, 1, "=A1*1.21", nullptr, 121);
    // The stored 5 is far from any current date number, so a reader that calculated the formula
    // would be noticed.
    worksheet_write_formula_num(ws, 0, 2, "=NOW()", nullptr, 5);
    worksheet_write_formula_str(ws, 0, 3, "=HYPERLINK(\"http://voorbeeld.invalid\",\"klik\")", nullptr, "klik");
    // This call takes no result, and libxlsxwriter then stores 0 with the formula.
    worksheet_write_formula(ws, 0, 4, "=A1+", nullptr);
    // Written as a string, so the leading "=" does not make it a formula.
    worksheet_write_string(ws, 0, 5, "=cmd|' /C calc'!A0", nullptr);
    workbook_close(wb);
    const XlsxReader reader(path);
    EXPECT_EQ(reader.cell(1, QStringLiteral("B")), QStringLiteral("121"));
    EXPECT_EQ(reader.cell(1, QStringLiteral("C")), QStringLiteral("5")) << "not calculated again";
    EXPECT_EQ(reader.cell(1, QStringLiteral("D")), QStringLiteral("klik"));
    EXPECT_EQ(reader.cell(1, QStringLiteral("E")), QStringLiteral("0")) << "a broken formula keeps its stored 0";
    EXPECT_EQ(reader.cell(1, QStringLiteral("F")), QStringLiteral("=cmd|' /C calc'!A0")) << "a text stays a text";
}

TEST(XlsxReader, ColumnLetters)
{
    // Letters count as digits from A = 1 to Z = 26 in base 26, less one at the end: AA is 1 * 26 +
    // 1 - 1 = 26, and XFD is 24 * 676 + 6 * 26 + 4 - 1 = 16383.
    EXPECT_EQ(XlsxReader::columnIndex(QStringLiteral("A")), 0);
    EXPECT_EQ(XlsxReader::columnIndex(QStringLiteral("z")), 25);
    EXPECT_EQ(XlsxReader::columnIndex(QStringLiteral("AA")), 26);
    EXPECT_EQ(XlsxReader::columnIndex(QStringLiteral("XFD")), 16383);
    // An empty text or one with anything but letters gives -1.
    EXPECT_EQ(XlsxReader::columnIndex(QString()), -1);
    EXPECT_EQ(XlsxReader::columnIndex(QStringLiteral("A1")), -1);
}
