#include "GridStyle.h"

#include "ClientVar.h"
#include "TableModel.h"

#include <QApplication>
#include <QCommonStyle>
#include <QHeaderView>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleFactory>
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
        m_widest = m_measuring && qobject_cast<const ksb::memtable::TableModel *>(model())
            ? widestRowNumber()
            : QSize();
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
        if (m_widest.isValid())
            return m_widest;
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

    // The rows of a table model are numbered, without sizes, fonts or icons of their
    // own: the header's width is that of the highest number it measures, the last row
    // shown's, and no other needs measuring.
    QSize widestRowNumber() const
    {
        for (int section = count() - 1; section >= 0; --section)
            if (!isSectionHidden(section))
                return QHeaderView::sectionSizeFromContents(section);
        return QSize();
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
    mutable QSize m_widest; // during one measuring: the size of every row number, if known
    mutable bool m_measuring = false;
    QPointer<QWidget> m_window; // the window whose next paint waits for the layout
    // The sheet's colours, and the sheet they were given with (none: painted by the sheet).
    QColor m_fill;
    QColor m_text;
    QString m_sheet;
};

// The style a styled grid paints its cells with: the application's style, with two steps
// it takes for every cell done the cheaper way that paints the same pixels.
// - The grid lines: the grid draws them after its cells with a pen, which the painter
//   lays down pixel by pixel. Here they are filled, one rectangle per row and per column
//   of the screen, when the first cell's row panel is painted (the cells lie between the
//   lines and do not cover them), and the grid is given a colour that paints nothing for
//   its own lines. Only for solid lines, left to right, where the grid draws no extra
//   line along its top or left edge. Cells that span several rows or columns are painted
//   first; then each cell fills its own right and bottom border instead.
// - The row panel under each cell (the band colour of alternate rows, the selection):
//   the common style's panel, without the colours the fusion style works out for every
//   element it is asked for and does not use for this one.
class GridPaintStyle : public QProxyStyle {
public:
    explicit GridPaintStyle(QStyle *base)
        : QProxyStyle(base)
        , m_commonRowPanel(qstrcmp(base->metaObject()->className(), "QFusionStyle") == 0)
    { }

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
        QStyleHintReturn *returnData) const override
    {
        const int base = QProxyStyle::styleHint(hint, option, widget, returnData);
        if (hint != SH_Table_GridLineColor)
            return base;
        // Asked as the grid starts to paint: whether the lines are filled here this time.
        m_lines = Lines::None;
        m_grid = qobject_cast<const QTableView *>(widget);
        const QTableView *grid = m_grid;
        if (!grid || grid->style() != this || !grid->showGrid() || grid->gridStyle() != Qt::SolidLine
            || grid->isRightToLeft() || !grid->horizontalHeader() || !grid->verticalHeader())
            return base;
        if ((grid->horizontalHeader()->isHidden() || grid->verticalHeader()->isHidden())
            && QProxyStyle::styleHint(SH_Table_AlwaysDrawLeftTopGridLines, option, widget))
            return base;
        m_lines = Lines::Pending;
        m_lineColor = QColor::fromRgba(QRgb(base));
        return 0; // transparent: the grid's own lines paint nothing
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget) const override
    {
        if (element != PE_PanelItemViewRow) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        if (m_commonRowPanel)
            static_cast<QCommonStyle *>(baseStyle())
                ->QCommonStyle::drawPrimitive(element, option, painter, widget);
        else
            QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (m_lines == Lines::None || !widget || widget != m_grid)
            return;
        const QRect &cell = option->rect;
        if (m_lines == Lines::Pending)
            m_lines = singleCell(cell) ? Lines::Screen : Lines::ByCell;
        if (m_lines == Lines::Screen) {
            fillScreenLines(painter);
            m_lines = Lines::Done;
        } else if (m_lines == Lines::ByCell) {
            // The cell lies left of and above its lines; the right line runs down past
            // the bottom one, as the grid's lines cross.
            painter->fillRect(QRect(cell.right() + 1, cell.top(), 1, cell.height() + 1), m_lineColor);
            painter->fillRect(QRect(cell.left(), cell.bottom() + 1, cell.width(), 1), m_lineColor);
        }
    }

    // Whether the row panel under a cell is the common style's.
    bool paintsCommonRowPanel() const { return m_commonRowPanel; }

private:
    enum class Lines { None, Pending, Screen, ByCell, Done };

    // Whether a cell's rectangle is that of the one row and column at its corner (not a
    // cell spanning several).
    bool singleCell(const QRect &cell) const
    {
        const int row = m_grid->rowAt(cell.top());
        const int column = m_grid->columnAt(cell.left());
        return row >= 0 && column >= 0 && m_grid->rowHeight(row) == cell.height() + 1
            && m_grid->columnWidth(column) == cell.width() + 1
            && m_grid->rowViewportPosition(row) == cell.top()
            && m_grid->columnViewportPosition(column) == cell.left();
    }

    // The lines below every row and right of every column shown, as far as the last row
    // and column reach; the painter's clip keeps them to what is being painted.
    void fillScreenLines(QPainter *painter) const
    {
        const QHeaderView *rows = m_grid->verticalHeader();
        const QHeaderView *columns = m_grid->horizontalHeader();
        const QWidget *viewport = m_grid->viewport();
        const int right = qMin(columns->length() - columns->offset(), viewport->width()) - 1;
        const int bottom = qMin(rows->length() - rows->offset(), viewport->height()) - 1;
        if (right < 0 || bottom < 0)
            return;
        forEachSectionEnd(rows, bottom,
            [&](int y) { painter->fillRect(QRect(0, y, right + 1, 1), m_lineColor); });
        forEachSectionEnd(columns, right,
            [&](int x) { painter->fillRect(QRect(x, 0, 1, bottom + 1), m_lineColor); });
    }

    // Calls line(position) with the last pixel of each section shown from the start of a
    // header's viewport to the position end.
    template <typename Line>
    static void forEachSectionEnd(const QHeaderView *header, int end, Line line)
    {
        const int first = qMax(header->visualIndexAt(0), 0);
        int last = header->visualIndexAt(end);
        if (last < 0)
            last = header->count() - 1;
        for (int visual = first; visual <= last; ++visual) {
            const int section = header->logicalIndex(visual);
            if (!header->isSectionHidden(section))
                line(header->sectionViewportPosition(section) + header->sectionSize(section) - 1);
        }
    }

    bool m_commonRowPanel; // the base is the fusion style, whose row panel is the common one
    // The grid painting now and how its lines are painted.
    mutable QPointer<const QTableView> m_grid;
    mutable Lines m_lines = Lines::None;
    mutable QColor m_lineColor;
};

// The grid style for the application's style, made once; none when the application has a
// style sheet or a style of its own making.
QStyle *gridPaintStyle()
{
    static QPointer<GridPaintStyle> shared;
    QStyle *app = QApplication::style();
    if (!app || !qApp->styleSheet().isEmpty())
        return nullptr;
    if (shared && shared->baseStyle()->metaObject() == app->metaObject()
        && shared->baseStyle()->name() == app->name())
        return shared;
    QStyle *base = QStyleFactory::create(app->name());
    if (!base || base->metaObject() != app->metaObject()) {
        delete base;
        return nullptr;
    }
    shared = new GridPaintStyle(base);
    shared->setParent(qApp);
    return shared;
}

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
    // A grid that follows the application's style paints with the grid style.
    if (grid->style() == QApplication::style() && grid->styleSheet().isEmpty())
        if (QStyle *style = gridPaintStyle())
            grid->setStyle(style);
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
    QStyleOptionViewItem &opt = m_option;
    opt = option;
    QStyledItemDelegate::initStyleOption(&opt, index);
    opt.state &= ~QStyle::State_HasFocus;
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : nullptr;
    if (style != m_style) {
        m_style = style;
        m_styleSheet = style && style->inherits("QStyleSheetStyle");
        const auto *grid = dynamic_cast<const GridPaintStyle *>(style);
        m_commonRowPanel = grid && grid->paintsCommonRowPanel();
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
    // An opaque bottom layer that repeats what the grid style's row panel has just
    // painted under the cell need not be painted again.
    if (bottom >= 0 && layers[bottom]->isOpaque()) {
        const QBrush *panel = rowPanel(option);
        if (panel && *panel == *layers[bottom])
            --bottom;
    }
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
    if (clip) {
        painter->save();
        painter->setClipRect(opt.rect, Qt::IntersectClip);
    }
    // The painter mostly has the cell's font already (the grid's): setting a font builds
    // it anew for the device, twice per cell with putting it back.
    const bool otherFont = painter->font() != opt.font;
    QFont oldFont;
    if (otherFont && !clip) {
        oldFont = painter->font();
        painter->setFont(opt.font);
    } else if (otherFont) {
        painter->setFont(opt.font);
    }
    painter->setPen(band
            ? m_bandFont
            : opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawStaticText(at, text);
    if (clip) {
        painter->restore();
        return;
    }
    painter->setPen(oldPen);
    if (otherFont)
        painter->setFont(oldFont);
}

const QBrush *GridStyleDelegate::rowPanel(const QStyleOptionViewItem &option) const
{
    if (!m_commonRowPanel)
        return nullptr;
    // As the common style's row panel chooses its brush.
    const QWidget *widget = option.widget;
    QPalette::ColorGroup group = (widget ? widget->isEnabled() : bool(option.state & QStyle::State_Enabled))
        ? QPalette::Normal
        : QPalette::Disabled;
    if (group == QPalette::Normal && !(option.state & QStyle::State_Active))
        group = QPalette::Inactive;
    if ((option.state & QStyle::State_Selected)
        && m_style->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, &option, widget))
        return &option.palette.brush(group, QPalette::Highlight);
    if (option.features & QStyleOptionViewItem::Alternate)
        return &option.palette.brush(group, QPalette::AlternateBase);
    return nullptr;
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

void UseDefaultGridStyle()
{
    using namespace ClientVar;
    StyleIndex = -1;
    StyleDescription = QStringLiteral("Geen");
    GridFontColor = 0xFF000000;
    GridFillColor = 0xFFF0F5FB;
    // Banded rows are written in the normal font colour: white on their light fill
    // could not be read.
    GridBandFontColor = 0xFF000000;
    GridBandFillColor = 0xFFE8ECF2;
    GridSelectedFontColor = 0xFFFFFFFF;
    GridSelectedFillColor = 0xFF69B4FF;
    GridFixedFontColor = 0xFF000000;
    GridFixedFillColor = 0xFFD8E1EA;
    GridRowHeight = 26;
}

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
