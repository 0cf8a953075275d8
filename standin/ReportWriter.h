#pragma once

// The stand-in's report writer: a report is a title block, column headings and rows
// (group headings, detail rows, subtotals and totals), laid out on A4 pages with a page
// header and a footer with the page number, and rendered to PDF with Qt: text as text,
// fonts embedded. Rows are drawn as they come, page by page, so a long report needs the
// memory of one page beside the PDF it writes.
//
// Rendering needs a QGuiApplication (fonts); qvstandin and the test programs make one.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>
#include <vector>

namespace ksb::standin {

// A report that cannot be made (bad parameters, closed year, nothing to print): the job
// fails with this text and nothing is archived.
class ReportFailure : public std::runtime_error {
public:
    explicit ReportFailure(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

struct ReportColumn {
    QString heading;
    int width = 10; // in average characters; wide reports go landscape
    bool right = false; // amounts and numbers
};

// The title block: the report's name, the dossier, the fiscal year, the period and the
// state the user typed, and one line per job parameter worth printing.
struct ReportHeader {
    QString title;
    QString dossier;
    QString fiscalYear;
    QString period;
    QString state; // "Toestand op"
    QString printed; // when the job was asked
    QStringList parameters;
};

// What a report is written as: the job's choice of output ("PDF" or "XML").
enum class ReportOutput { Pdf, Xml };

// While it lives, the reports written on this thread are written as `output`: the job
// runner sets it from the job's parameters, so that every report follows that choice.
class ReportOutputScope {
public:
    explicit ReportOutputScope(ReportOutput output);
    ~ReportOutputScope();
    ReportOutputScope(const ReportOutputScope &) = delete;
    ReportOutputScope &operator=(const ReportOutputScope &) = delete;

private:
    ReportOutput m_previous;
};

// As XML, a report is its title block, its column headings and its lines in their order
// (element "Rapport" with "Hoofding", "Kolommen" and the lines "Groep", "Rij",
// "Subtotaal", "Totaal" and "Opmerking", each cell a "Cel" named by its column's heading),
// the texts as the PDF prints them.
class ReportWriter {
public:
    ReportWriter(ReportHeader header, std::vector<ReportColumn> columns);
    ~ReportWriter();
    ReportWriter(const ReportWriter &) = delete;
    ReportWriter &operator=(const ReportWriter &) = delete;

    // A group heading across the page (a journal's month, an account, a relation).
    void group(const QString &text);
    void row(const QStringList &cells);
    // A subtotal of the group above, ruled and bold.
    void subtotal(const QStringList &cells);
    // The report's total, double ruled and bold.
    void total(const QStringList &cells);
    // A line of text across the page (a finding, a remark).
    void note(const QString &text);
    // A rule across the page below what was written.
    void rule();
    // Goes on on a new page, unless nothing was written on this one yet (a new page per
    // account or relation).
    void newPage();

    int rows() const { return m_rows; }
    int pages() const { return m_page; }

    // Ends the last page and gives the PDF.
    QByteArray finish();

private:
    struct Impl;
    enum class Kind { Row, Group, Subtotal, Total, Note };
    void line(Kind kind, const QStringList &cells);
    void xmlLine(Kind kind, const QStringList &cells);
    void startPage();

    ReportHeader m_header;
    std::vector<ReportColumn> m_columns;
    std::unique_ptr<Impl> d;
    int m_rows = 0;
    int m_page = 0;
};

// An amount as the dossier shows it: the dossier's format ("#,##0.00" when none) with a
// decimal comma and a thousands point.
QString reportAmount(double value, const QString &format = QString());
// A day number as dd/mm/yyyy; empty for none.
QString reportDate(double day);

} // namespace ksb::standin
