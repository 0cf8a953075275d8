// The workbook in which users enter openings (ksb::settings::WriteOpeningsTemplate),
// written with libxlsxwriter in the program module libksb_office.so.

#include "WorkbookFiles.h"

#include <xlsxwriter.h>

namespace ksb::office::files {

// Writes only the heading row; the rows below stay empty but carry the column formats. The column
// layout sits in one table, and the file is completed when the workbook is closed.
void writeOpeningsTemplate(const QString &path)
{
    const QByteArray file = path.toLocal8Bit();
    lxw_workbook *book = workbook_new(file.constData());
    if (!book)
        throw WorkbookError(QStringLiteral("Kan werkmap %1 niet aanmaken.").arg(path));
    lxw_worksheet *sheet = workbook_add_worksheet(book, "Blad1");
    workbook_add_worksheet(book, "Blad2");
    workbook_add_worksheet(book, "Blad3");

    // Formats belong to the workbook and are freed with it. "@" marks cells as text, so an entry
    // such as "00123" keeps its leading zeros.
    lxw_format *bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format *text = workbook_add_format(book);
    format_set_num_format(text, "@");
    lxw_format *textCentred = workbook_add_format(book);
    format_set_num_format(textCentred, "@");
    format_set_align(textCentred, LXW_ALIGN_CENTER);
    lxw_format *centred = workbook_add_format(book);
    format_set_align(centred, LXW_ALIGN_CENTER);
    lxw_format *date = workbook_add_format(book);
    format_set_num_format(date, "d/mm/yyyy");
    lxw_format *amount = workbook_add_format(book);
    format_set_num_format(amount, "#,##0.00");
    lxw_format *rate = workbook_add_format(book);
    format_set_num_format(rate, "0.00000000");

    struct Column {
        const char *heading;
        lxw_format *format;
        double width;
    };
    // The position in this array is the column in the sheet: "Naam" is A and "Commentaar" is Q, so
    // inserting an entry shifts all those after it. A null format, as for "Munt", leaves the
    // default one.
    const Column columns[] = {
        {"Naam", text, 30},          {"BTWnr", text, 16},           {"A/V/F/D", textCentred, 8},
        {"DAGB", centred, 8},        {"DOC", text, 10},             {"REV", textCentred, 5},
        {"F/C", textCentred, 5},     {"Doc.Datum", date, 11},       {"V.Datum", date, 11},
        {"Totaal Incl. BTW", amount, 16}, {"Munt", nullptr, 6},     {"Koers", rate, 12},
        {"Totaal Excl. BTW", amount, 16}, {"Bedrag Btw", amount, 12}, {"Referentie", text, 15},
        {"G.M.", text, 20},          {"Commentaar", text, 40},
    };
    lxw_col_t col = 0;
    for (const Column &c : columns) {
        // A column format applies to cells without a format of their own, and so reaches the empty
        // rows that users fill in. The heading has its own bold format, which replaces that of the
        // column.
        worksheet_set_column(sheet, col, col, c.width, c.format);
        worksheet_write_string(sheet, 0, col, c.heading, bold);
        ++col;
    }
    worksheet_activate(sheet);
    // The workbook and its formats are freed here in both outcomes; the pointers must not be used
    // afterwards.
    const lxw_error error = workbook_close(book);
    if (error != LXW_NO_ERROR)
        throw WorkbookError(
            QStringLiteral("Kan werkmap %1 niet schrijven: %2").arg(path, QString::fromUtf8(lxw_strerror(error))));
}

} // namespace ksb::office::files
