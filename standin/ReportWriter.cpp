/*
 * Lays a report out line by line, either painted onto A4 PDF pages or written as XML elements. The
 * constructor picks the form once, from the output set for the thread, and for PDF fixes the page
 * layout, fonts and column places and starts the first page. The group, row, subtotal, total and
 * note calls go through one line routine, which measures the text, starts a new page when it does
 * not fit and moves the shared vertical position down. The finish call closes the output and gives
 * its bytes, so it comes last.
 */
#include "ReportWriter.h"

#include "DateTime.h"
#include "Format.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextOption>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>

namespace ksb::standin {

namespace {

// Wider than this many average characters of the body font, a report is printed across.
constexpr int kPortraitCharacters = 118;
// Pixels per inch of the PDF. The pixel counts in this code are fixed: 48 of them are about 1 mm
// here, and another resolution would change the printed gaps.
constexpr int kResolution = 1200;
constexpr double kMarginMm = 12;
constexpr int kCellGap = 48; // pixels between columns

// Read only when a ReportWriter is constructed, so a later change leaves a report already begun in
// its own form. A thread without a scope writes PDF.
thread_local ReportOutput t_output = ReportOutput::Pdf;

} // namespace

// The old choice is saved in the initializer, before the body overwrites it, so nested scopes give
// back the outer one's choice as they end. A scope must end on the thread it began on, as the
// variable is per thread.
ReportOutputScope::ReportOutputScope(ReportOutput output) : m_previous(t_output)
{
    t_output = output;
}

ReportOutputScope::~ReportOutputScope()
{
    t_output = m_previous;
}

// The order of the members matters: they are destroyed from the last to the first, so the painter
// goes before the writer it paints on, and each writer before the buffer it writes to.
struct ReportWriter::Impl {
    QBuffer buffer;
    QPdfWriter writer{&buffer};
    QPainter painter;
    QFont body, bold, title, small;
    QRect area; // the printable area of a page
    // This and the next two are pixels from the top of the printable area, set by startPage. They
    // stay 0 for an XML report, which has no pages.
    int y = 0; // where the next line goes
    int bottom = 0; // where the footer starts
    int top = 0; // where the page's first line goes
    std::vector<int> x, w; // columns' left edges and widths
    QBuffer xmlBuffer;
    std::unique_ptr<QXmlStreamWriter> xml; // set when the report is written as XML
};

ReportWriter::ReportWriter(ReportHeader header, std::vector<ReportColumn> columns)
    : m_header(std::move(header)), m_columns(std::move(columns)), d(std::make_unique<Impl>())
{
    // An XML report needs no fonts or pages, so the constructor returns before any of that is set
    // up. As startPage is never reached, pages() stays 0 for it.
    if (t_output == ReportOutput::Xml) {
        d->xmlBuffer.open(QIODevice::WriteOnly);
        d->xml = std::make_unique<QXmlStreamWriter>(&d->xmlBuffer);
        QXmlStreamWriter &x = *d->xml;
        x.setAutoFormatting(true);
        x.writeStartDocument();
        x.writeStartElement(QStringLiteral("Rapport"));
        x.writeStartElement(QStringLiteral("Hoofding"));
        // The values are references into m_header, not copies. Empty ones get no element, so a
        // reader of the XML can't count on each being there.
        const std::pair<const char *, const QString &> fields[] = {
            {"Titel", m_header.title},     {"Dossier", m_header.dossier}, {"Boekjaar", m_header.fiscalYear},
            {"Periode", m_header.period},  {"Toestand", m_header.state},  {"Afgedrukt", m_header.printed}};
        for (const auto &[name, value] : fields)
            if (!value.isEmpty())
                x.writeTextElement(QLatin1String(name), value);
        for (const QString &parameter : m_header.parameters)
            x.writeTextElement(QStringLiteral("Parameter"), parameter);
        x.writeEndElement();
        x.writeStartElement(QStringLiteral("Kolommen"));
        for (const ReportColumn &c : m_columns)
            x.writeTextElement(QStringLiteral("Kolom"), c.heading);
        // Closes the headings only: "Rapport" stays open so that the lines become its children,
        // until finish ends the document.
        x.writeEndElement();
        return;
    }
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        throw ReportFailure(QStringLiteral("FOUT : De rapportgenerator van de server is niet beschikbaar."));
    // Without columns, one unnamed column takes the whole width, so that the division by the
    // character count and the gap count below hold.
    if (m_columns.empty())
        m_columns.push_back({QString(), 100, false});
    // Each column counts its width, at least 1, plus 1 for spacing. Ten columns of 10 make 110 and
    // stay portrait; eleven make 121, over the limit of 118, and go landscape with the smaller
    // font.
    int characters = 0;
    for (const ReportColumn &c : m_columns)
        characters += std::max(1, c.width) + 1;
    d->buffer.open(QIODevice::WriteOnly);
    // Resolution and page layout are set before the painter begins, because beginning opens the
    // first page with them.
    d->writer.setResolution(kResolution);
    d->writer.setTitle(m_header.title);
    d->writer.setCreator(QStringLiteral("qvstandin"));
    d->writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                        characters > kPortraitCharacters ? QPageLayout::Landscape
                                                                         : QPageLayout::Portrait,
                                        QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter));
    if (!d->painter.begin(&d->writer))
        throw ReportFailure(QStringLiteral("FOUT : Het rapport kon niet worden opgemaakt."));
    d->body = QFont(QStringLiteral("DejaVu Sans"));
    // Glyphs placed at their design widths, so a reader of the PDF finds whole words.
    d->body.setHintingPreference(QFont::PreferNoHinting);
    d->body.setKerning(false);
    d->body.setPointSizeF(characters > kPortraitCharacters ? 7.5 : 8);
    // The other fonts are copies of the body font, so they keep its hinting and kerning settings;
    // change those above this line.
    d->bold = d->body;
    d->bold.setBold(true);
    d->title = d->body;
    d->title.setPointSizeF(13);
    d->title.setBold(true);
    d->small = d->body;
    d->small.setPointSizeF(7);
    d->area = d->painter.viewport();
    d->area = QRect(0, 0, d->writer.width(), d->writer.height());
    // The columns share the width by their share of characters.
    const int usable = d->area.width() - kCellGap * int(m_columns.size() - 1);
    int left = 0;
    for (const ReportColumn &c : m_columns) {
        // For widths 10, 30 and 10 the count is 11 + 31 + 11 = 53. With 5300 usable pixels the
        // columns get 1100, 3100 and 1100, and start at 0, 1148 and 4296. Rounding down keeps
        // their sum within the page.
        const int width = int(std::floor(double(usable) * (std::max(1, c.width) + 1) / characters));
        d->x.push_back(left);
        d->w.push_back(width);
        left += width + kCellGap;
    }
    startPage();
}

ReportWriter::~ReportWriter()
{
    // Ends the painting when the report was dropped before finish, for instance by an exception,
    // while the writer still exists.
    if (d && d->painter.isActive())
        d->painter.end();
}

void ReportWriter::startPage()
{
    QPainter &p = d->painter;
    // The first page is already open once the painter has begun; asking for a new one there would
    // leave a blank page in front.
    if (m_page > 0)
        d->writer.newPage();
    ++m_page;
    const QRect &a = d->area;
    int y = 0;
    // The header: the title and the dossier; on the first page the whole title block.
    p.setPen(Qt::black);
    p.setFont(d->title);
    // Font metrics are taken for the PDF writer, so heights and widths come in its pixels and not
    // in those of a screen.
    const QFontMetrics tm(d->title, &d->writer);
    const QFontMetrics bm(d->body, &d->writer);
    // The title takes the width the dossier's name leaves, on more lines when it needs them.
    const int dossierWidth = std::min(a.width() / 3, bm.horizontalAdvance(m_header.dossier) + kCellGap * 2);
    // The dossier's name gets its own width plus two gaps, at most a third of the page. The title
    // is measured in what remains, then drawn in just the height found.
    const QRect titleRect = p.boundingRect(QRect(0, y, a.width() - dossierWidth, a.height()),
                                           Qt::AlignLeft | Qt::TextWordWrap, m_header.title);
    p.drawText(QRect(0, y, a.width() - dossierWidth, titleRect.height()), Qt::AlignLeft | Qt::TextWordWrap,
               m_header.title);
    p.setFont(d->body);
    p.drawText(QRect(a.width() - dossierWidth, y, dossierWidth, tm.height()),
               Qt::AlignRight | Qt::AlignVCenter | Qt::TextWordWrap, m_header.dossier);
    // At least one title line is kept, since the dossier's name stands in that height even when
    // the title is empty.
    y += std::max(titleRect.height(), tm.height()) + bm.height() / 3;
    QStringList block;
    if (!m_header.fiscalYear.isEmpty())
        block << QStringLiteral("Boekjaar : ") + m_header.fiscalYear;
    if (!m_header.period.isEmpty())
        block << QStringLiteral("Periode : ") + m_header.period;
    if (!m_header.state.isEmpty())
        block << QStringLiteral("Toestand op : ") + m_header.state;
    // Later pages leave the parameters out, so their rows start higher than those of the first
    // page.
    if (m_page == 1)
        block << m_header.parameters;
    for (const QString &text : block) {
        const QRect r = p.boundingRect(QRect(0, y, a.width(), a.height()), Qt::TextWordWrap, text);
        p.drawText(QRect(0, y, a.width(), r.height()), Qt::TextWordWrap, text);
        y += r.height();
    }
    y += bm.height() / 2;
    // The column headings, ruled below.
    p.setFont(d->bold);
    const QFontMetrics hm(d->bold, &d->writer);
    // The highest wrapped heading sets the height for all; shorter ones are aligned to the bottom,
    // next to the rule.
    int headingHeight = hm.height();
    for (size_t i = 0; i < m_columns.size(); ++i)
        headingHeight = std::max(headingHeight, p.boundingRect(QRect(d->x[i], y, d->w[i], a.height()),
                                                                Qt::TextWordWrap, m_columns[i].heading)
                                                    .height());
    for (size_t i = 0; i < m_columns.size(); ++i)
        p.drawText(QRect(d->x[i], y, d->w[i], headingHeight),
                   Qt::TextWordWrap | Qt::AlignBottom | (m_columns[i].right ? Qt::AlignRight : Qt::AlignLeft),
                   m_columns[i].heading);
    y += headingHeight + hm.height() / 5;
    p.drawLine(0, y, a.width(), y);
    y += hm.height() / 4;
    // Equal positions mean that nothing was written on this page yet, which is what newPage tests.
    d->y = d->top = y;
    // The footer: when it was asked and the page number.
    p.setFont(d->small);
    const QFontMetrics sm(d->small, &d->writer);
    // Two lines of the small font are kept free. With a height of 100, the rule comes 150 above
    // the page's end and the text fills the last 100.
    d->bottom = a.height() - sm.height() * 2;
    p.drawLine(0, d->bottom + sm.height() / 2, a.width(), d->bottom + sm.height() / 2);
    const QRect foot(0, a.height() - sm.height(), a.width(), sm.height());
    if (!m_header.printed.isEmpty())
        p.drawText(foot, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Afgedrukt op ") + m_header.printed);
    p.drawText(foot, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Blz. %1").arg(m_page));
}

void ReportWriter::xmlLine(Kind kind, const QStringList &cells)
{
    QXmlStreamWriter &x = *d->xml;
    // Indexed by the value of Kind, so the names must stay in the order of that enum.
    static const char *const names[] = {"Rij", "Groep", "Subtotaal", "Totaal", "Opmerking"};
    x.writeStartElement(QLatin1String(names[int(kind)]));
    if (kind == Kind::Group || kind == Kind::Note) {
        x.writeCharacters(cells.value(0));
    } else {
        for (int i = 0; i < cells.size(); ++i) {
            // Empty cells are left out, so a cell is known by its "kolom" attribute and not by its
            // place among the elements.
            if (cells[i].isEmpty())
                continue;
            x.writeStartElement(QStringLiteral("Cel"));
            // A cell with no heading, or beyond the last column, is named by its position counted
            // from 1. On a PDF page, cells beyond the last column are not printed.
            const QString heading = i < int(m_columns.size()) ? m_columns[size_t(i)].heading : QString();
            x.writeAttribute(QStringLiteral("kolom"), heading.isEmpty() ? QString::number(i + 1) : heading);
            x.writeCharacters(cells[i]);
            x.writeEndElement();
        }
    }
    x.writeEndElement();
    if (kind == Kind::Row)
        ++m_rows;
}

// Works in three steps: give each filled cell a place, measure the wrapped text to find the line's
// height, then draw at the current position or at the top of a new page.
void ReportWriter::line(Kind kind, const QStringList &cells)
{
    if (d->xml)
        return xmlLine(kind, cells);
    QPainter &p = d->painter;
    const QFont &font = kind == Kind::Row || kind == Kind::Note ? d->body : d->bold;
    p.setFont(font);
    const QFontMetrics fm(font, &d->writer);
    const bool across = kind == Kind::Group || kind == Kind::Note;
    // Each cell's place: its column, or for a total's label also the empty columns around
    // it, so that "Totaal ..." reads on one line from the left.
    struct Cell {
        QRectF place;
        Qt::Alignment align;
        QString text;
    };
    std::vector<Cell> placed;
    if (across) {
        placed.push_back({QRectF(0, 0, d->area.width(), d->area.height()), Qt::AlignLeft, cells.value(0)});
    } else {
        const bool total = kind == Kind::Subtotal || kind == Kind::Total;
        for (int i = 0; i < int(m_columns.size()) && i < cells.size(); ++i) {
            if (cells[i].isEmpty())
                continue;
            // For the cells "", "Totaal", "", "100" with the last column right-aligned, the label
            // widens left to column 0 and right to column 2, and the amount keeps its own column.
            // The test on the last placed cell keeps a second label from widening over columns an
            // earlier one has taken.
            int first = i;
            if (total && !m_columns[size_t(i)].right)
                while (first > 0 && cells[first - 1].isEmpty()
                       && (placed.empty() || placed.back().place.right() < d->x[size_t(first - 1)]))
                    --first;
            // A total's label also runs on over the empty columns after it.
            int last = i;
            if (total && !m_columns[size_t(i)].right)
                while (last + 1 < int(m_columns.size()) && (last + 1 >= cells.size() || cells[last + 1].isEmpty()))
                    ++last;
            const double left = d->x[size_t(first)];
            placed.push_back({QRectF(left, 0, d->x[size_t(last)] + d->w[size_t(last)] - left, d->area.height()),
                              m_columns[size_t(i)].right ? Qt::AlignRight : Qt::AlignLeft, cells[i]});
        }
    }
    // A cell wraps at word boundaries (inside a word only when it does not fit) rather than
    // losing text; the line is as high as its highest cell.
    auto option = [](Qt::Alignment align) {
        QTextOption o(align);
        o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        return o;
    };
    // Starts at one text line, so a row with only empty cells still takes up a blank line.
    int height = fm.height();
    for (const Cell &c : placed)
        height = std::max(height, int(std::ceil(p.boundingRect(c.place, c.text, option(c.align)).height())));
    const int gapAbove = kind == Kind::Group ? fm.height() / 2 : kind == Kind::Row ? 0 : fm.height() / 4;
    // A group heading keeps at least one row below it on its page.
    const int needed = gapAbove + height + (kind == Kind::Group ? fm.height() * 2 : 0);
    if (d->y + needed > d->bottom) {
        startPage();
        // startPage leaves the footer's small font set on the painter.
        p.setFont(font);
    }
    // Read after the possible page break, which sets a new position.
    int y = d->y + gapAbove;
    if (kind == Kind::Subtotal || kind == Kind::Total) {
        // The rule lies halfway in the quarter line left above the text. A total gets a second one
        // 24 pixels, about half a millimetre, higher.
        p.drawLine(0, y - fm.height() / 8, d->area.width(), y - fm.height() / 8);
        if (kind == Kind::Total)
            p.drawLine(0, y - fm.height() / 8 - 24, d->area.width(), y - fm.height() / 8 - 24);
    }
    for (const Cell &c : placed)
        p.drawText(QRectF(c.place.left(), y, c.place.width(), height), c.text, option(c.align));
    d->y = y + height + (kind == Kind::Row ? fm.height() / 8 : fm.height() / 3);
    if (kind == Kind::Row)
        ++m_rows;
}

void ReportWriter::group(const QString &text)
{
    line(Kind::Group, {text});
}

void ReportWriter::row(const QStringList &cells)
{
    line(Kind::Row, cells);
}

void ReportWriter::subtotal(const QStringList &cells)
{
    line(Kind::Subtotal, cells);
}

void ReportWriter::total(const QStringList &cells)
{
    line(Kind::Total, cells);
}

void ReportWriter::note(const QString &text)
{
    line(Kind::Note, {text});
}

void ReportWriter::rule()
{
    const QFontMetrics fm(d->body, &d->writer);
    if (d->y + fm.height() / 2 > d->bottom)
        return; // the page's end rules it already
    // Leaves a quarter line above the rule and a quarter below, together the half line tested for
    // above.
    const int y = d->y + fm.height() / 4;
    d->painter.drawLine(0, y, d->area.width(), y);
    d->y = y + fm.height() / 4;
}

void ReportWriter::newPage()
{
    // Calling this before each account, the first included, gives no blank page. It does nothing
    // for XML.
    if (!d->xml && d->y > d->top)
        startPage();
}

QByteArray ReportWriter::finish()
{
    if (d->xml) {
        // Also closes the "Rapport" element that the constructor left open.
        d->xml->writeEndDocument();
        d->xmlBuffer.close();
        return d->xmlBuffer.data();
    }
    // Ending the painter writes the closing part of the PDF, so it must come before the bytes are
    // taken. No line can be added after this.
    d->painter.end();
    d->buffer.close();
    return d->buffer.data();
}

QString reportAmount(double value, const QString &format)
{
    // Built once, at the first call, and only read after that. The pattern itself keeps its point
    // for decimals and comma for thousands; these settings decide what is printed, so 1234.5
    // becomes 1.234,50.
    static const ksb::rtl::TFormatSettings belgian = [] {
        ksb::rtl::TFormatSettings fs;
        fs.DecimalSeparator = u',';
        fs.ThousandSeparator = u'.';
        return fs;
    }();
    return ksb::rtl::FormatFloat(format.trimmed().isEmpty() ? QStringLiteral("#,##0.00") : format.trimmed(), value,
                                 belgian);
}

QString reportDate(double day)
{
    // The fraction, the time of day, is cut off: 45000.75 prints as day 45000. Anything below 1
    // gives an empty text.
    return day >= 1 ? ksb::rtl::ShortDateText(std::floor(day)) : QString();
}

} // namespace ksb::standin
