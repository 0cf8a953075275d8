#include "AssetsKit.h"
#include "FontSize.h"
#include "HeadingBand.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "DateTime.h"
#include "Format.h"
#include "GridStyle.h"
#include "NamedControls.h"
#include "ReportFailure.h"
#include "WindowKit.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QHeaderView>
#include <QPushButton>
#include <QSet>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QIcon>
#include <QTableView>
#include <QGlyphRun>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <optional>
#include <typeinfo>

namespace ksb::assets {

const QStringList &monthNames()
{
    static const QStringList names = {QStringLiteral("Januari"), QStringLiteral("Februari"), QStringLiteral("Maart"),
                                      QStringLiteral("April"),   QStringLiteral("Mei"),      QStringLiteral("Juni"),
                                      QStringLiteral("Juli"),    QStringLiteral("Augustus"), QStringLiteral("September"),
                                      QStringLiteral("Oktober"), QStringLiteral("November"), QStringLiteral("December")};
    return names;
}

QDate lastDayOfMonth(int year, int month)
{
    const QDate first(year, month, 1);
    return first.isValid() ? QDate(year, month, first.daysInMonth()) : QDate();
}

bool fillDepreciationJournals(TDMForm *dm, QComboBox *combo, QStringList &codes, bool *none)
{
    const QSignalBlocker block(combo);
    combo->clear();
    codes.clear();
    if (none)
        *none = false;
    const QString table = QStringLiteral("BJ%1dagb").arg(ClientVar::BJnr, 4, 10, QLatin1Char('0'));
    if (!dm->Open_aTBL(table, QStringLiteral("*"), QStringLiteral("soortdoc='D' and dtype=2"), QStringLiteral("dagb"), -1, -1))
        return false;
    for (dm->aTBL.First(); !dm->aTBL.Eof(); dm->aTBL.Next()) {
        combo->addItem(dm->aTBL.FieldByName(QStringLiteral("oms")).AsString().trimmed());
        codes << dm->aTBL.FieldByName(QStringLiteral("dagb")).AsString().trimmed();
    }
    dm->aTBL.Close();
    if (none)
        *none = codes.isEmpty();
    combo->setCurrentIndex(codes.isEmpty() ? -1 : 0);
    return true;
}

namespace {

void fillGroups(TDMForm *dm, QComboBox *combo, QStringList &codes, const QString &where, const char *codeField, bool withAll)
{
    const QSignalBlocker block(combo);
    combo->clear();
    codes.clear();
    if (withAll) {
        combo->addItem(QStringLiteral("(Allemaal)"));
        codes << QStringLiteral("*");
    }
    if (where.isEmpty())
        return;
    if (dm->Open_aTBL(QStringLiteral("AFSgroepen"), QStringLiteral("niv1,niv2,oms"), where,
                      QLatin1String(codeField) == QLatin1String("niv1") ? QStringLiteral("niv1") : QStringLiteral("niv2"), -1,
                      -1)) {
        for (dm->aTBL.First(); !dm->aTBL.Eof(); dm->aTBL.Next()) {
            combo->addItem(dm->aTBL.FieldByName(QStringLiteral("oms")).AsString().trimmed());
            codes << dm->aTBL.FieldByName(QLatin1String(codeField)).AsString().trimmed();
        }
    }
    dm->aTBL.Close();
}

} // namespace

void fillMainGroups(TDMForm *dm, QComboBox *combo, QStringList &codes, bool withAll)
{
    fillGroups(dm, combo, codes, QStringLiteral("niv2='xxxxxx' and isactief='J'"), "niv1", withAll);
}

void fillSubGroups(TDMForm *dm, QComboBox *combo, QStringList &codes, const QString &niv1, bool withAll)
{
    const QString where = niv1.isEmpty() || niv1 == QLatin1String("*")
                              ? QString()
                              : QStringLiteral("niv1=") + QuotedSQL(niv1) + QStringLiteral(" AND niv2<>'xxxxxx' and isactief='J'");
    fillGroups(dm, combo, codes, where, "niv2", withAll);
}

namespace {

// The natural widths of short texts in one font, as a text layout measures a cell's text,
// learned from their characters: a text of characters that each give one glyph of their
// own and that only move their neighbour by a kerning pair (no ligature, no joining, no
// reordering, no space that a line drops at its end) is as wide as its characters plus
// the kerning of each pair of neighbours. Each character and each pair is laid out once
// for the font; a text with any other character or pair has no width here and is
// measured whole by the delegate.
class CharacterWidths {
public:
    // The text's natural width if its characters and their pairs tell it.
    std::optional<qreal> width(const QFont &font, QStringView text)
    {
        if (font != m_font) {
            m_font = font;
            m_single.clear();
            m_pairs.clear();
        }
        qreal sum = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const std::optional<qreal> w = single(text[i]);
            if (!w)
                return std::nullopt;
            sum += *w;
            if (i > 0) {
                const std::optional<qreal> k = kerning(text[i - 1], text[i]);
                if (!k)
                    return std::nullopt;
                sum += *k;
            }
        }
        return sum;
    }

private:
    struct Measure {
        qreal width = 0;
        qsizetype glyphs = 0;
    };
    // Measured as the style measures a cell's text: one line of unbounded width.
    Measure measure(const QString &text) const
    {
        QTextLayout layout(text, m_font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        Measure m;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(0x7fffff);
            m.width = std::max(m.width, line.naturalTextWidth());
        }
        layout.endLayout();
        for (const QGlyphRun &run : layout.glyphRuns())
            m.glyphs += run.glyphIndexes().size();
        return m;
    }
    // Characters of left-to-right text that sit on their own: no spaces, controls,
    // marks or surrogates, and no script that joins or reorders its letters.
    static bool plain(QChar c)
    {
        if (c.isSpace() || !c.isPrint() || c.isMark() || c.isSurrogate())
            return false;
        const QChar::Script script = c.script();
        if (script != QChar::Script_Common && script != QChar::Script_Latin)
            return false;
        switch (c.direction()) {
        case QChar::DirL:
        case QChar::DirEN:
        case QChar::DirES:
        case QChar::DirET:
        case QChar::DirCS:
        case QChar::DirON:
            return true;
        default:
            return false;
        }
    }
    std::optional<qreal> single(QChar c)
    {
        auto it = m_single.constFind(c.unicode());
        if (it == m_single.constEnd()) {
            qreal width = -1;
            if (plain(c))
                if (const Measure m = measure(QString(c)); m.glyphs == 1)
                    width = m.width;
            it = m_single.insert(c.unicode(), width);
        }
        return *it < 0 ? std::nullopt : std::optional<qreal>(*it);
    }
    // What the pair adds to its two characters' widths; none if it is not two glyphs.
    std::optional<qreal> kerning(QChar a, QChar b)
    {
        const quint32 key = quint32(a.unicode()) << 16 | b.unicode();
        auto it = m_pairs.constFind(key);
        if (it == m_pairs.constEnd()) {
            const Measure m = measure(QString(a) + b);
            it = m_pairs.insert(key, m.glyphs == 2 ? std::optional<qreal>(m.width - *single(a) - *single(b))
                                                   : std::nullopt);
        }
        return *it;
    }

    QFont m_font;
    QHash<char16_t, qreal> m_single; // -1: not a character that sits on its own
    QHash<quint32, std::optional<qreal>> m_pairs;
};

// A list that fits a column as the table view does (the rows from the top, as many as the
// header's precision asks), measuring each distinct cell once: long lists repeat their
// years, codes, dates and states, and a cell's measure is a text layout of its own.
// A cell of plain text (a text of the model and the grid's own font, no icon, check box
// or size of its own, drawn by the grid's delegate) is as wide as its text's natural
// width makes it, and no narrower text can give a wider cell: of those whose width is
// known from their characters (CharacterWidths), only the widest is measured.
class FittingTableView : public QTableView {
public:
    using QTableView::QTableView;

protected:
    int sizeHintForColumn(int column) const override
    {
        const QAbstractItemModel *m = model();
        if (!m)
            return -1;
        ensurePolished();
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        const int precision = horizontalHeader()->resizeContentsPrecision();
        const int rows = m->rowCount(rootIndex());
        const bool styleSheet = style()->inherits("QStyleSheetStyle");
        QSet<QString> seen;
        int hint = 0, counted = 0;
        // The widest plain text whose width is known from its characters, per delegate.
        struct Widest {
            qreal width = -1;
            QModelIndex index;
        };
        QHash<const QAbstractItemDelegate *, Widest> widest;
        for (int r = 0; r < rows && (precision < 0 || counted < std::max(precision, 1)); ++r) {
            if (verticalHeader()->isSectionHidden(r))
                continue;
            ++counted;
            const QModelIndex index = m->index(r, column, rootIndex());
            const QVariant decoration = index.data(Qt::DecorationRole), font = index.data(Qt::FontRole);
            const QVariant display = index.data(Qt::DisplayRole);
            QString key = display.toString();
            if (decoration.isValid() || font.isValid())
                key += QChar(0) + decoration.toString() + QChar(0) + font.toString() + QChar(0) + QString::number(r);
            if (seen.contains(key))
                continue;
            seen.insert(key);
            QAbstractItemDelegate *delegate = itemDelegateForIndex(index);
            if (!styleSheet && !decoration.isValid() && !font.isValid() && display.typeId() == QMetaType::QString
                && plainDelegate(delegate) && !index.data(Qt::CheckStateRole).isValid()
                && !index.data(Qt::SizeHintRole).isValid()) {
                if (const std::optional<qreal> w = m_widths.width(option.font, key)) {
                    Widest &best = widest[delegate];
                    if (*w > best.width)
                        best = {*w, index};
                    continue;
                }
            }
            hint = std::max(hint, delegate->sizeHint(option, index).width());
        }
        for (auto it = widest.cbegin(); it != widest.cend(); ++it)
            hint = std::max(hint, it.key()->sizeHint(option, it->index).width());
        return showGrid() ? hint + 1 : hint;
    }

private:
    // A delegate that sizes a cell as the style sizes its text, whatever the row.
    static bool plainDelegate(const QAbstractItemDelegate *delegate)
    {
        return delegate
               && (typeid(*delegate) == typeid(QStyledItemDelegate)
                   || typeid(*delegate) == typeid(ksb::ui::GridStyleDelegate));
    }

    mutable CharacterWidths m_widths;
};

} // namespace

QTableView *tableGrid(QWidget *parent, const char *name, ksb::memtable::TFDMemTable *table,
                      const QList<ksb::memtable::TableColumn> &columns)
{
    return ksb::ui::listGrid(new FittingTableView(parent), name, table, columns);
}

void placeRow(QTableView *grid, ksb::memtable::TFDMemTable &table, int position)
{
    if (!table.Active() || table.IsEmpty())
        return;
    // The columns fitted to their texts, with room between neighbours so that right-aligned
    // amounts never touch the next column's text. A stretched column takes the rest of the
    // width whatever its texts: it is not measured.
    QHeaderView *header = grid->horizontalHeader();
    for (int i = 0; i < header->count(); ++i)
        if (header->sectionResizeMode(i) != QHeaderView::Stretch && !header->isSectionHidden(i)) {
            grid->resizeColumnToContents(i);
            header->resizeSection(i, header->sectionSize(i) + 12);
        }
    table.RestoreRecNo(position);
    grid->setCurrentIndex(grid->model()->index(table.RecNo() - 1, 0));
}

namespace {

class ActiveIconDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const bool active = index.data(Qt::DisplayRole).toString().trimmed() == QLatin1String("J");
        static const QIcon ok(QStringLiteral(":/assets/icons/ok_green.svg"));
        static const QIcon locked(QStringLiteral(":/assets/icons/Lock_red.svg"));
        option->icon = active ? ok : locked;
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->decorationAlignment = Qt::AlignCenter;
        option->decorationSize = QSize(16, 16);
        option->text.clear();
    }
};

} // namespace

void showActiveIcons(QTableView *grid, int column)
{
    grid->setItemDelegateForColumn(column, new ActiveIconDelegate(grid));
}

bool onRow(const ksb::memtable::TFDMemTable &table)
{
    return table.Active() && !table.IsEmpty() && table.RecNo() >= 1;
}

QFrame *headingBand(QWidget *parent, QLabel *&label)
{
    auto *band = new QFrame(parent);
    band->setObjectName(QStringLiteral("RoundRect"));
    band->setFrameShape(QFrame::StyledPanel);
    band->setAutoFillBackground(true);
    auto *h = new QHBoxLayout(band);
    label = new QLabel(band);
    label->setObjectName(QStringLiteral("LBLomsinv"));
    QFont big = label->font();
    big.setBold(true);
    big = ksb::ui::enlargedFont(big, 1.2);
    label->setFont(big);
    label->setAlignment(Qt::AlignCenter);
    h->addWidget(label);
    if (ClientVar::GridFixedFillColor != 0) {
        QPalette p = band->palette();
        p.setColor(QPalette::Window, QColor::fromRgba(ClientVar::GridFixedFillColor));
        p.setColor(QPalette::WindowText, QColor::fromRgba(ClientVar::GridFixedFontColor));
        band->setPalette(p);
        label->setPalette(p);
    }
    return band;
}

std::optional<QDate> endDateAfterYears(const QDate &start, int years)
{
    const QDate same(start.year() + years, start.month(), start.day());
    if (!start.isValid() || !same.isValid())
        return std::nullopt;
    return same.addDays(-1);
}

namespace {

int heldMonths(double months)
{
    return int(std::clamp(std::trunc(months), 1.0, 9999.0));
}

} // namespace

int monthsFromYears(double years)
{
    return heldMonths(std::round(years) * 12);
}

std::optional<int> monthsFromPercentage(double percentage)
{
    if (percentage == 0 || !std::isfinite(percentage))
        return std::nullopt;
    return heldMonths(100.0 / percentage * 12);
}

std::optional<int> monthsFromAmount(double amount, double residual, double perYear)
{
    if (perYear == 0 || !std::isfinite(perYear))
        return std::nullopt;
    // The integer part first (2.9 years of amount is 34 months, not 35), then the bounds.
    return heldMonths(std::trunc((amount - residual) / perYear * 12));
}

QString amountText(double value)
{
    return ksb::rtl::FormatFloat(ClientVar::FormatB.isEmpty() ? QStringLiteral("#,##0.00") : ClientVar::FormatB, value);
}

bool shortDate(double day, char16_t (&text)[10])
{
    const QDate d = ksb::rtl::toQDate(day);
    int y = 0, m = 0, dd = 0;
    d.getDate(&y, &m, &dd);
    if (!d.isValid() || y < 1000 || y > 9999)
        return false;
    // "dd/MM/yyyy" put together digit by digit: lists format a date for every row.
    const char16_t digits[10] = {char16_t(u'0' + dd / 10), char16_t(u'0' + dd % 10), u'/',
                                 char16_t(u'0' + m / 10), char16_t(u'0' + m % 10), u'/',
                                 char16_t(u'0' + y / 1000), char16_t(u'0' + y / 100 % 10), char16_t(u'0' + y / 10 % 10),
                                 char16_t(u'0' + y % 10)};
    std::copy(std::begin(digits), std::end(digits), std::begin(text));
    return true;
}

QString shortDate(double day)
{
    if (day == 0)
        return QString();
    char16_t text[10];
    if (shortDate(day, text))
        return QString(reinterpret_cast<const QChar *>(text), 10);
    return ksb::rtl::toQDate(day).toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace ksb::assets
