#include "GridStyle.h"

#include "ClientVar.h"

#include <QApplication>
#include <QHeaderView>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyleOption>
#include <QTableView>
#include <QTextLayout>
#include <QTreeView>
#include <QWheelEvent>

namespace {

QColor argb(quint32 c)
{
    return QColor::fromRgba(c);
}

// Scrolls a grid one row per wheel step, whatever the desktop's wheel setting.
class OneRowWheel : public QObject {
public:
    OneRowWheel(QAbstractItemView *view)
        : QObject(view)
        , m_view(view)
    { }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        auto *wheel = static_cast<QWheelEvent *>(event);
        m_rest += wheel->angleDelta().y();
        const int steps = m_rest / 120;
        m_rest -= steps * 120;
        QScrollBar *bar = m_view->verticalScrollBar();
        bar->setValue(bar->value() - steps * bar->singleStep());
        return true;
    }

private:
    QAbstractItemView *m_view; // not owned: the filter lives on its viewport
    int m_rest = 0;
};

// How the headers' sections are set out: the text kept this far from the sides, a line
// of the fill colour along the bottom.
constexpr int kHeaderPadding = 4;
constexpr int kHeaderBottomLine = 1;

QString headerSheet()
{
    using namespace ClientVar;
    return QStringLiteral("QHeaderView::section { background-color: %1; color: %2; border: none;"
                          " border-bottom: %3px solid %1; padding: 0px %4px; }")
        .arg(argb(GridFixedFillColor).name(QColor::HexArgb),
            argb(GridFixedFontColor).name(QColor::HexArgb))
        .arg(kHeaderBottomLine)
        .arg(kHeaderPadding);
}

// Reaches the grid's own "lay out what is pending now".
struct LayoutAccess : QTableView {
    using QAbstractItemView::executeDelayedItemsLayout;
};

// The row numbers beside a grid. The header takes the width of its widest number and
// measures the first and the last hundred rows for it after every reset: laying out each
// number's text costs as much as painting a screen of cells. When every digit of the
// font is as wide as the others, a number is as wide as any other of as many digits, so
// within one measuring the size found for one serves them all.
class RowNumberHeader : public QHeaderView {
public:
    RowNumberHeader(QWidget *parent)
        : QHeaderView(Qt::Vertical, parent)
    { }

    QSize sizeHint() const override
    {
        m_sizes.clear();
        m_measuring = digitsAlike();
        const QSize hint = QHeaderView::sizeHint();
        m_measuring = false;
        m_sizes.clear();
        return hint;
    }

    // A new answer in the grid: the grid lays out its rows and columns when its window
    // is about to paint, not in a later turn of the event loop, so that its first screen
    // is painted once, with the headers, and not first with the old layout and again
    // after the new one. It waits until the read is done: a read may reset the table
    // more than once (emptied, then filled).
    void reset() override
    {
        QHeaderView::reset();
        if (!sender() || sender() != model())
            return;
        QWidget *top = window();
        if (m_window == top)
            return;
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = top;
        top->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::UpdateRequest) {
            m_window->removeEventFilter(this);
            m_window = nullptr;
            auto *grid = qobject_cast<QTableView *>(parentWidget());
            if (grid && grid->verticalHeader() == this)
                (grid->*&LayoutAccess::executeDelayedItemsLayout)();
            return false;
        }
        return QHeaderView::eventFilter(watched, event);
    }

    // The sections are painted as the header's style sheet paints them, fill and text in
    // these colours, without going through the style sheet for each number.
    void paintPlainly(const QColor &fill, const QColor &text)
    {
        m_fill = fill;
        m_text = text;
        m_sheet = styleSheet();
    }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        if (!rect.isValid())
            return;
        QStyleOptionHeaderV2 opt;
        if (!plainSection(logicalIndex, opt)) {
            QHeaderView::paintSection(painter, rect, logicalIndex);
            return;
        }
        painter->fillRect(rect, m_fill);
        const QRect textRect = rect.adjusted(
            kHeaderPadding, 0, -kHeaderPadding, -kHeaderBottomLine);
        if (opt.text.isEmpty() || !textRect.isValid())
            return;
        const QFont oldFont = painter->font();
        const QPen oldPen = painter->pen();
        if (opt.state & QStyle::State_On) { // a section of the selection
            QFont bold = oldFont;
            bold.setBold(true);
            painter->setFont(bold);
        }
        QString text = opt.text;
        const QFontMetrics fm = painter->fontMetrics();
        if (opt.textElideMode != Qt::ElideNone && fm.horizontalAdvance(text) > textRect.width())
            text = fm.elidedText(text, opt.textElideMode, textRect.width());
        painter->setPen(QPen(m_text, oldPen.widthF()));
        painter->drawText(textRect, int(opt.textAlignment), text);
        painter->setPen(oldPen);
        painter->setFont(oldFont);
    }

    QSize sectionSizeFromContents(int logicalIndex) const override
    {
        const QAbstractItemModel *m = model();
        if (!m_measuring || !m)
            return QHeaderView::sectionSizeFromContents(logicalIndex);
        // Only a bare number: a section with a size, font or icon of its own is measured.
        for (int role : { int(Qt::SizeHintRole), int(Qt::FontRole), int(Qt::DecorationRole) })
            if (m->headerData(logicalIndex, orientation(), role).isValid())
                return QHeaderView::sectionSizeFromContents(logicalIndex);
        QString shape = m->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
        if (shape.isEmpty())
            return QHeaderView::sectionSizeFromContents(logicalIndex);
        for (QChar &c : shape) {
            if (c < u'0' || c > u'9')
                return QHeaderView::sectionSizeFromContents(logicalIndex);
            c = u'0';
        }
        auto found = m_sizes.constFind(shape);
        if (found == m_sizes.constEnd())
            found = m_sizes.insert(shape, QHeaderView::sectionSizeFromContents(logicalIndex));
        return *found;
    }

private:
    // Whether a section shows only text in the sheet's colours, with the option the
    // header paints it from.
    bool plainSection(int logicalIndex, QStyleOptionHeaderV2 &opt) const
    {
        const QAbstractItemModel *m = model();
        if (!m_fill.isValid() || !m || styleSheet() != m_sheet || !isEnabled()
            || (isSortIndicatorShown() && sortIndicatorSection() == logicalIndex))
            return false;
        // A sheet of the window's or the application's may restyle the sections too.
        if (!qApp->styleSheet().isEmpty())
            return false;
        for (const QWidget *w = parentWidget(); w; w = w->parentWidget())
            if (!w->styleSheet().isEmpty())
                return false;
        for (int role : { int(Qt::FontRole), int(Qt::DecorationRole), int(Qt::ForegroundRole),
                 int(Qt::BackgroundRole) })
            if (m->headerData(logicalIndex, orientation(), role).isValid())
                return false;
        initStyleOption(&opt);
        initStyleOptionForIndex(&opt, logicalIndex);
        return opt.icon.isNull() && opt.sortIndicator == QStyleOptionHeader::None;
    }

    bool digitsAlike() const
    {
        const QFontMetricsF fm(font());
        const qreal zero = fm.horizontalAdvance(u'0');
        for (char16_t d = u'1'; d <= u'9'; ++d)
            if (fm.horizontalAdvance(QChar(d)) != zero)
                return false;
        return true;
    }

    // Sizes found during one measuring, by the shape of the number (every digit a 0).
    mutable QHash<QString, QSize> m_sizes;
    mutable bool m_measuring = false;
    QPointer<QWidget> m_window; // the window whose next paint waits for the layout
    // The sheet's colours, and the sheet they were given with (none: painted by the sheet).
    QColor m_fill;
    QColor m_text;
    QString m_sheet;
};

// Puts the row-number header in place of the grid's own, keeping how that one was set.
void useRowNumberHeader(QTableView *grid)
{
    QHeaderView *old = grid->verticalHeader();
    if (dynamic_cast<RowNumberHeader *>(old))
        return;
    auto *rows = new RowNumberHeader(grid);
    if (old) {
        if (old->isHidden())
            rows->hide();
        else if (grid->isVisible())
            rows->show();
        rows->setSectionsClickable(old->sectionsClickable());
        rows->setHighlightSections(old->highlightSections());
        rows->setDefaultAlignment(old->defaultAlignment());
        rows->setSortIndicatorShown(old->isSortIndicatorShown());
        rows->setStretchLastSection(old->stretchLastSection());
    }
    grid->setVerticalHeader(rows);
}

// The colours every styled view shares.
void applyPalette(QAbstractItemView *view)
{
    using namespace ClientVar;
    QPalette p = view->palette();
    for (auto group : { QPalette::Active, QPalette::Inactive }) {
        p.setColor(group, QPalette::Base, argb(GridFillColor));
        p.setColor(group, QPalette::Window, argb(GridFillColor));
        p.setColor(group, QPalette::AlternateBase, argb(GridBandFillColor));
        p.setColor(group, QPalette::Text, argb(GridFontColor));
        p.setColor(group, QPalette::WindowText, argb(GridFontColor));
        p.setColor(group, QPalette::Highlight, argb(GridSelectedFillColor));
        p.setColor(group, QPalette::HighlightedText, argb(GridSelectedFontColor));
    }
    view->setPalette(p);
}

void styleTable(QTableView *grid, bool borders)
{
    using namespace ClientVar;
    grid->setUpdatesEnabled(false);
    applyPalette(grid);
    grid->setAlternatingRowColors(true);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    const QString wheelName = QStringLiteral("ksbOneRowWheel");
    if (!grid->viewport()->findChild<QObject *>(wheelName, Qt::FindDirectChildrenOnly)) {
        auto *wheel = new OneRowWheel(grid);
        wheel->setObjectName(wheelName);
        wheel->setParent(grid->viewport());
        grid->viewport()->installEventFilter(wheel);
    }
    if (borders) {
        grid->setShowGrid(false);
        grid->setFrameShape(QFrame::NoFrame);
    }
    useRowNumberHeader(grid);
    QHeaderView *rows = grid->verticalHeader();
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(GridRowHeight);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    grid->horizontalHeader()->setStyleSheet(headerSheet());
    rows->setStyleSheet(headerSheet());
    if (auto *numbers = dynamic_cast<RowNumberHeader *>(rows))
        numbers->paintPlainly(argb(GridFixedFillColor), argb(GridFixedFontColor));
    auto *old = qobject_cast<ksb::ui::GridStyleDelegate *>(grid->itemDelegate());
    grid->setItemDelegate(
        new ksb::ui::GridStyleDelegate(argb(GridBandFontColor), argb(GridBandFillColor), grid));
    delete old;
    grid->setUpdatesEnabled(true);
}

} // namespace

namespace ksb::ui {

GridStyleDelegate::GridStyleDelegate(
    const QColor &bandFont, const QColor &bandFill, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_bandFont(bandFont)
    , m_bandFill(bandFill)
{ }

void GridStyleDelegate::initStyleOption(
    QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->state &= ~QStyle::State_HasFocus;
    if (index.row() % 2 == 1 && !(option->state & QStyle::State_Selected)) {
        option->palette.setColor(QPalette::Text, m_bandFont);
        option->backgroundBrush = m_bandFill;
    }
}

void GridStyleDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The style's own option without the band colours in its palette: copying the
    // palette for every banded cell costs more than painting it.
    QStyleOptionViewItem opt = option;
    QStyledItemDelegate::initStyleOption(&opt, index);
    opt.state &= ~QStyle::State_HasFocus;
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : nullptr;
    if (style != m_style) {
        m_style = style;
        m_styleSheet = style && style->inherits("QStyleSheetStyle");
        m_margin = style ? style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1 : 0;
    }
    constexpr auto kStyled = QStyleOptionViewItem::HasCheckIndicator
        | QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasDisplay;
    // Only cells the style would paint as plain text on one line (the row too low for a
    // second line) are painted here; a style sheet may restyle items, so it paints them.
    if (!style || (opt.features & kStyled) != QStyleOptionViewItem::HasDisplay || m_styleSheet
        || 2 * lineHeight(opt) <= opt.rect.height()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
        : (opt.state & QStyle::State_Active)                                ? QPalette::Normal
                                                                            : QPalette::Inactive;
    const bool selected = opt.state & QStyle::State_Selected;
    const bool band = index.row() % 2 == 1 && !selected;
    if (band)
        opt.backgroundBrush = m_bandFill;
    // The layers the style paints (alternate base, cell background, selection), from the
    // top down to the first opaque one.
    const QBrush *layers[3];
    int count = 0;
    if (selected)
        layers[count++] = &opt.palette.brush(group, QPalette::Highlight);
    if (opt.backgroundBrush.style() != Qt::NoBrush)
        layers[count++] = &opt.backgroundBrush;
    if (opt.features & QStyleOptionViewItem::Alternate)
        layers[count++] = &opt.palette.brush(group, QPalette::AlternateBase);
    int bottom = 0;
    while (bottom < count - 1 && !layers[bottom]->isOpaque())
        ++bottom;
    if (count == 0)
        bottom = -1;
    for (int i = bottom; i >= 0; --i)
        painter->fillRect(opt.rect, *layers[i]);
    if (opt.text.isEmpty())
        return;

    // The text inside the style's margins, aligned as the style aligns it.
    const QRect textRect = opt.rect.adjusted(m_margin, 0, -m_margin, 0);
    if (textRect.width() <= 0)
        return;
    if (opt.font != m_textFont || m_texts.size() > 4096) {
        m_texts.clear();
        m_textFont = opt.font;
    }
    const QStaticText &text = shownText(opt, textRect.width());
    const QSizeF natural = text.size();
    const Qt::Alignment align = QStyle::visualAlignment(opt.direction, opt.displayAlignment);
    // Horizontally the line's natural width places it, as the style's text layout does.
    qreal x = textRect.left();
    if (align & Qt::AlignRight)
        x += textRect.width() - natural.width();
    else if (align & Qt::AlignHCenter)
        x += (textRect.width() - natural.width()) / 2;
    const QRect lineRect = QStyle::alignedRect(Qt::LayoutDirectionAuto,
        opt.displayAlignment & Qt::AlignVertical_Mask, natural.toSize(), textRect);
    // The style clips the text to the cell; a line that lies within it needs no clip, and
    // then putting back the pen and the font costs less than saving the painter's state.
    const QPointF at(x, lineRect.top());
    const bool clip = !opt.rect.contains(QRectF(at, natural).toAlignedRect());
    const QPen oldPen = painter->pen();
    const QFont oldFont = painter->font();
    if (clip) {
        painter->save();
        painter->setClipRect(opt.rect, Qt::IntersectClip);
    }
    painter->setFont(opt.font);
    painter->setPen(band
            ? m_bandFont
            : opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawStaticText(at, text);
    if (clip) {
        painter->restore();
        return;
    }
    painter->setPen(oldPen);
    painter->setFont(oldFont);
}

int GridStyleDelegate::lineHeight(const QStyleOptionViewItem &option) const
{
    if (m_lineHeight < 0 || option.font != m_heightFont) {
        m_heightFont = option.font;
        m_lineHeight = option.fontMetrics.height();
    }
    return m_lineHeight;
}

size_t qHash(const GridStyleDelegate::TextKey &key, size_t seed) noexcept
{
    return qHashMulti(seed, key.text, key.width, key.shape);
}

const QStaticText &GridStyleDelegate::shownText(const QStyleOptionViewItem &option, int width) const
{
    const bool wrap = option.features & QStyleOptionViewItem::WrapText;
    const TextKey key { option.text, width, int(option.textElideMode) * 2 + int(wrap) };
    auto found = m_texts.constFind(key);
    if (found != m_texts.constEnd())
        return *found;

    QString shown = option.text;
    const QFontMetricsF fm(option.font);
    if (shown.contains(QChar::LineSeparator) || fm.horizontalAdvance(shown) > width) {
        // Cut as the style does: the first line as laid out in the width (at a word
        // boundary when wrapping), an ellipsis after it when more text follows, and elided
        // when still too wide.
        QTextLayout layout(option.text, option.font);
        QTextOption textOption;
        textOption.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::ManualWrap);
        textOption.setTextDirection(option.direction);
        layout.setTextOption(textOption);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(width);
        const bool more = layout.createLine().isValid();
        layout.endLayout();
        shown = option.text.mid(line.textStart(), line.textLength());
        const bool tooWide = line.naturalTextWidth() > width;
        if (more) {
            if (shown.endsWith(QChar::LineSeparator))
                shown.chop(1);
            shown += QChar(0x2026);
        }
        if (more || tooWide)
            shown = option.fontMetrics.elidedText(shown, option.textElideMode, width);
    }
    QStaticText text(shown);
    text.setTextFormat(Qt::PlainText);
    text.setPerformanceHint(QStaticText::AggressiveCaching);
    text.prepare(QTransform(), option.font);
    return *m_texts.insert(key, text);
}

} // namespace ksb::ui

void StyleGrid(QTableView *pGrid)
{
    if (pGrid)
        styleTable(pGrid, true);
}

void StyleDataGrid(QTableView *pGrid, int pStretchColumn)
{
    if (!pGrid)
        return;
    styleTable(pGrid, false);
    QHeaderView *columns = pGrid->horizontalHeader();
    columns->setStretchLastSection(false);
    columns->setSectionResizeMode(QHeaderView::Interactive);
    if (pStretchColumn >= 0)
        columns->setSectionResizeMode(pStretchColumn, QHeaderView::Stretch);
}

void StyleTreeView(QTreeView *pTree)
{
    if (!pTree)
        return;
    pTree->setUpdatesEnabled(false);
    applyPalette(pTree);
    pTree->setFrameShape(QFrame::NoFrame);
    pTree->header()->setStyleSheet(headerSheet());
    pTree->setUpdatesEnabled(true);
}

void StyleTableView(QListView *pView)
{
    if (!pView)
        return;
    using namespace ClientVar;
    pView->setUpdatesEnabled(false);
    applyPalette(pView);
    pView->setFrameShape(QFrame::NoFrame);
    pView->setStyleSheet(QStringLiteral("QListView::item:selected { border: 1px solid %1; }")
                             .arg(argb(GridSelectedFontColor).name(QColor::HexArgb)));
    pView->setUpdatesEnabled(true);
}
