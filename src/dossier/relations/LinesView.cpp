/*
 * Draws a list of strings with word wrap, lets the user select whole strings and keeps a scroll
 * bar measured in wrapped lines. The top position is the pair m_topBlock and m_topLine:
 * takeTopFrom derives it from the scroll bar's value and adjustScrollBars writes it back. Layouts
 * are built when needed and thrown away; layOut leaves behind a wrapped line count in m_counts and
 * the running total in m_totalLines. Painting, scrolling and hit-testing all go through it, so
 * each of them can change that total.
 */
#include "LinesView.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOption>
#include <QTextLayout>

#include <algorithm>
#include <climits>
#include <cmath>

namespace ksb::relations {

namespace {

// The plain-text box's margin around its text (its document's default).
constexpr qreal kMargin = 4;

// A menu shows what follows the tab as the shortcut; the keys themselves are handled in
// keyPressEvent.
QString withShortcut(const QString &text, QKeySequence::StandardKey key)
{
    return text + u'\t' + QKeySequence(key).toString(QKeySequence::NativeText);
}

} // namespace

LinesView::LinesView(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
}

LinesView::~LinesView() = default;

void LinesView::setLines(const QStringList &lines)
{
    m_lines = lines;
    m_counts.assign(size_t(m_lines.size()), 0);
    m_totalLines = int(m_lines.size());
    // The top is reset before adjustScrollBars, which sets the scroll bar's value from it;
    // m_bottomLines at -1 makes that call measure the bottom again.
    m_topBlock = m_topLine = 0;
    m_anchor = m_current = -1;
    m_bottomLines = -1;
    adjustScrollBars();
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

QString LinesView::toPlainText() const
{
    return m_lines.join(u'\n');
}

int LinesView::selectionStart() const
{
    return m_anchor < 0 ? -1 : std::min(m_anchor, m_current);
}

int LinesView::selectionEnd() const
{
    return m_anchor < 0 ? -1 : std::max(m_anchor, m_current);
}

// A negative index clears the selection and one past the end means the last line: with 10 lines,
// (7, 20) selects 7 to 9. The order is kept, as first becomes the anchor for a later Shift+click.
void LinesView::selectLines(int first, int last)
{
    const int n = int(m_lines.size());
    if (n == 0 || first < 0 || last < 0) {
        m_anchor = m_current = -1;
    } else {
        m_anchor = std::min(first, n - 1);
        m_current = std::min(last, n - 1);
    }
    viewport()->update();
}

void LinesView::selectAll()
{
    selectLines(0, int(m_lines.size()) - 1);
}

void LinesView::copy() const
{
    if (m_anchor < 0)
        return;
    const int first = selectionStart();
    QApplication::clipboard()->setText(m_lines.mid(first, selectionEnd() - first + 1).join(u'\n'));
}

void LinesView::layOut(QTextLayout &layout, int i)
{
    // As the plain-text box lays out a paragraph: its default text option, the width of
    // the viewport less the margins, leading included in each line's height.
    const int width = viewport()->width();
    // Counts taken at another width no longer hold, so all are dropped before this line's new
    // count is entered.
    if (width != m_layoutWidth) {
        m_layoutWidth = width;
        forgetLayout();
    }
    layout.setText(m_lines.at(i));
    layout.setFont(font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    // A viewport without a width would leave no room for text, so the line is then laid out
    // practically unwrapped.
    const qreal available = (width > 0 ? qreal(width) : qreal(INT_MAX)) - 2 * kMargin;
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(available);
        line.setPosition(QPointF(kMargin, height));
        height += line.height();
        if (line.leading() < 0)
            height += std::ceil(line.leading());
    }
    layout.endLayout();
    int &count = m_counts[size_t(i)];
    const int now = layout.lineCount();
    // Replaces the line's old share in the total, where a count of 0 stood for one. A first layout
    // into 3 lines adds 2; repeating it with the same result adds nothing.
    m_totalLines += now - std::max(count, 1);
    count = now;
}

int LinesView::wrappedLines(int i)
{
    if (m_counts[size_t(i)] == 0) {
        QTextLayout layout;
        layOut(layout, i);
    }
    return m_counts[size_t(i)];
}

qreal LinesView::blockHeight(QTextLayout &layout, int i) const
{
    qreal h = layout.boundingRect().bottom();
    if (i == m_lines.size() - 1)
        h += kMargin;
    return h;
}

void LinesView::forgetLayout()
{
    std::fill(m_counts.begin(), m_counts.end(), 0);
    m_totalLines = int(m_lines.size());
    m_bottomLines = -1;
}

// The scroll bar value that puts this line at the top: counts of {3, 0, 2} give 4 for block 2.
int LinesView::firstLineNumber(int block) const
{
    int number = 0;
    for (int b = 0; b < block; ++b)
        number += std::max(m_counts[size_t(b)], 1);
    return number;
}

void LinesView::takeTopFrom(int value)
{
    const int n = int(m_lines.size());
    if (n == 0) {
        m_topBlock = m_topLine = 0;
        return;
    }
    const auto find = [this, n](int number, int &block, int &line) {
        block = 0;
        int first = 0;
        while (block < n - 1 && first + std::max(m_counts[size_t(block)], 1) <= number) {
            first += std::max(m_counts[size_t(block)], 1);
            ++block;
        }
        line = std::max(0, number - first);
    };
    int block, line;
    find(value, block, line);
    if (value > verticalScrollBar()->maximum())
        find(verticalScrollBar()->maximum(), block, line);
    if (block == m_topBlock && line == m_topLine)
        return;
    // As the text box moves its top: the lines passed on the way are laid out, so the
    // scroll bar counts their wrapped lines from then on.
    const int totalBefore = m_totalLines;
    for (int b = std::min(block, m_topBlock); b <= std::max(block, m_topBlock); ++b)
        wrappedLines(b);
    m_topBlock = block;
    // The offset was found with the old counts and must fit the line as now laid out.
    m_topLine = std::min(line, m_counts[size_t(block)] - 1);
    if (m_totalLines != totalBefore)
        adjustScrollBars();
    // The same top gets another number once the lines before it are counted: if ten of them turn
    // out to wrap in two, value 10 becomes 20. The flag keeps scrollContentsBy from treating this
    // as a new scroll.
    m_adjusting = true;
    verticalScrollBar()->setValue(firstLineNumber(m_topBlock) + m_topLine);
    m_adjusting = false;
}

void LinesView::adjustScrollBars()
{
    if (m_adjusting)
        return;
    // Setting the range and the value below comes back through scrollContentsBy, which ignores it
    // while this is set.
    m_adjusting = true;
    const int n = int(m_lines.size());
    int vmax = 0, page = 0;
    if (isVisible()) {
        // Lines from the bottom up to a viewport full: the last of them can be scrolled to
        // the top no further than that. They stay the same until the lines, the font or
        // the viewport's size change.
        if (viewport()->width() != m_layoutWidth) {
            m_layoutWidth = viewport()->width();
            forgetLayout();
        }
        const int viewportHeight = viewport()->rect().height();
        if (m_bottomLines < 0 || m_bottomHeight != viewportHeight) {
            // A viewport of 105 leaves 100. Unwrapped lines of 20 add up from the end to 24 (with
            // the margin), 44, 64, 84 and 104; the fifth passes 100, so four fit and 50 such lines
            // give a maximum of 46.
            const qreal visible = viewportHeight - kMargin - 1;
            qreal y = 0;
            int fromBottom = 0;
            for (int b = n - 1; b >= 0; --b) {
                QTextLayout layout;
                layOut(layout, b);
                y += blockHeight(layout, b);
                const int count = layout.lineCount();
                if (y > visible) {
                    int line = 0;
                    // Of the line that crosses the upper edge, only the wrapped lines starting at
                    // or below that edge count.
                    while (line < count && layout.lineAt(line).naturalTextRect().top() < y - visible)
                        ++line;
                    fromBottom += count - line;
                    break;
                }
                fromBottom += count;
            }
            m_bottomLines = fromBottom;
            m_bottomHeight = viewportHeight;
        }
        vmax = std::max(0, m_totalLines - m_bottomLines);
        page = m_bottomLines;
    } else {
        // While hidden nothing is laid out and the page is estimated from the font; showEvent
        // calls this again to measure.
        vmax = std::max(0, m_totalLines - 1);
        const int spacing = fontMetrics().lineSpacing();
        page = spacing ? viewport()->height() / spacing : 0;
    }
    QScrollBar *v = verticalScrollBar();
    v->setRange(0, vmax);
    v->setPageStep(page);
    horizontalScrollBar()->setRange(0, 0);
    horizontalScrollBar()->setPageStep(viewport()->width());
    // The value comes after the range, since the old maximum could cut it off.
    v->setValue(firstLineNumber(m_topBlock) + m_topLine);
    m_adjusting = false;
}

// The two offsets are not needed: the top follows from the scroll bar's value, and the whole
// viewport is repainted.
void LinesView::scrollContentsBy(int, int)
{
    if (m_adjusting)
        return;
    takeTopFrom(verticalScrollBar()->value());
    viewport()->update();
}

void LinesView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QRect er = event->rect();
    const int n = int(m_lines.size());
    const int totalBefore = m_totalLines;
    const QPalette &pal = palette();
    painter.setPen(pal.text().color());
    QTextCharFormat selected;
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    selected.setBackground(pal.brush(group, QPalette::Highlight));
    selected.setForeground(pal.brush(group, QPalette::HighlightedText));
    QStyleOption option;
    option.initFrom(this);
    if (style()->styleHint(QStyle::SH_RichText_FullWidthSelection, &option, this))
        selected.setProperty(QTextFormat::FullWidthSelection, true);
    const int first = selectionStart(), last = selectionEnd();

    qreal y = 0;
    if (m_topBlock == 0 && m_topLine == 0)
        y = kMargin;
    const int height = viewport()->height();
    for (int b = m_topBlock; b < n; ++b) {
        QTextLayout layout;
        layOut(layout, b);
        // Wrapped lines above the top one lie outside the viewport: with lines of 20 and m_topLine
        // 2, the second ends at 40, so y becomes -40.
        if (b == m_topBlock && m_topLine > 0 && m_topLine <= layout.lineCount())
            y = -layout.lineAt(m_topLine - 1).naturalTextRect().bottom();
        const qreal h = blockHeight(layout, b);
        if (y + h >= er.top() && y <= er.bottom()) {
            QList<QTextLayout::FormatRange> selections;
            if (b >= first && b <= last && first >= 0) {
                // As the text box marks a selection from the start of the first line to the
                // start of the line after the last: it runs on from before every line but the
                // first, and past the end of every line but the last (up to its line break;
                // the last line of all has none).
                const int length = int(m_lines.at(b).size());
                const int from = b == first ? 0 : -1;
                const int to = b < last ? length + 2 : b < n - 1 ? length + 1 : length;
                // A line of 5 characters in the middle of a selection runs from -1 to 7, a length
                // of 8.
                selections.append({from, to - from, selected});
            }
            layout.draw(&painter, QPointF(0, y), selections, er);
        }
        y += h;
        // The loop goes on to the bottom of the viewport even for a partial repaint, so every line
        // in view gets its count.
        if (y > height)
            break;
    }
    if (m_totalLines != totalBefore)
        adjustScrollBars();
}

// Starts from the same y as paintEvent, so that a click finds the line drawn there; the two must
// change together.
int LinesView::lineAt(const QPoint &pos)
{
    const int n = int(m_lines.size());
    qreal y = m_topBlock == 0 && m_topLine == 0 ? kMargin : 0;
    for (int b = m_topBlock; b < n; ++b) {
        QTextLayout layout;
        layOut(layout, b);
        if (b == m_topBlock && m_topLine > 0 && m_topLine <= layout.lineCount())
            y = -layout.lineAt(m_topLine - 1).naturalTextRect().bottom();
        // The bottom margin is left out here, so a point in it is below the last line.
        y += layout.boundingRect().bottom();
        if (pos.y() < y)
            return b;
    }
    return -1;
}

void LinesView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The new size is compared with the remembered one in there, so nothing needs resetting first.
    adjustScrollBars();
}

void LinesView::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    adjustScrollBars();
}

void LinesView::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        forgetLayout();
        adjustScrollBars();
        viewport()->update();
    }
}

void LinesView::keyPressEvent(QKeyEvent *event)
{
    // As a read-only plain-text box: no cursor to move, the keys scroll.
    if (event == QKeySequence::SelectAll) {
        selectAll();
    } else if (event == QKeySequence::Copy) {
        copy();
    } else if (event->key() == Qt::Key_Space) {
        verticalScrollBar()->triggerAction(event->modifiers() & Qt::ShiftModifier ? QAbstractSlider::SliderPageStepSub
                                                                                  : QAbstractSlider::SliderPageStepAdd);
    } else if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_Home) {
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    } else if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_End) {
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    } else {
        // The base class scrolls for the arrows and Page Up/Down and ignores other keys; returning
        // without accept() lets those go on to the parent.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void LinesView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const int line = lineAt(event->position().toPoint());
    if ((event->modifiers() & Qt::ShiftModifier) && m_anchor >= 0 && !m_lines.isEmpty()) {
        // Below the last line, Shift+click extends the selection to the last line, while a plain
        // click clears it.
        m_current = line < 0 ? int(m_lines.size()) - 1 : line;
        viewport()->update();
    } else {
        selectLines(line, line);
    }
}

void LinesView::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton) || m_lines.isEmpty())
        return;
    const QPoint pos = event->position().toPoint();
    // Dragging past the top or bottom scrolls a line at a time.
    if (pos.y() < 0)
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (pos.y() > viewport()->height())
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // Looked up after the scrolling, so it refers to the new top. A point above the viewport
    // counts as its first row.
    const int line = lineAt(QPoint(pos.x(), std::max(pos.y(), 0)));
    if (m_anchor < 0)
        m_anchor = line < 0 ? int(m_lines.size()) - 1 : line;
    m_current = line < 0 ? int(m_lines.size()) - 1 : line;
    viewport()->update();
}

void LinesView::contextMenuEvent(QContextMenuEvent *event)
{
    // The read-only text box's own menu, in its own words.
    QMenu menu(this);
    // The context is that of Qt's own text control, so Qt's translations apply when they are
    // loaded.
    QAction *copyAction = menu.addAction(
        withShortcut(QCoreApplication::translate("QWidgetTextControl", "&Copy"), QKeySequence::Copy), this,
        [this] { copy(); });
    copyAction->setEnabled(m_anchor >= 0);
    menu.addSeparator();
    QAction *all = menu.addAction(
        withShortcut(QCoreApplication::translate("QWidgetTextControl", "Select All"), QKeySequence::SelectAll), this,
        [this] { selectAll(); });
    all->setEnabled(!m_lines.isEmpty());
    menu.exec(event->globalPos());
}

} // namespace ksb::relations
