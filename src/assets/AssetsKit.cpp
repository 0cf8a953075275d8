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

#include <algorithm>
#include <cmath>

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

// A list that fits a column as the table view does (the rows from the top, as many as the
// header's precision asks), measuring each distinct cell once: long lists repeat their
// years, codes, dates and states, and a cell's measure is a text layout of its own.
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
        QSet<QString> seen;
        int hint = 0, counted = 0;
        for (int r = 0; r < rows && (precision < 0 || counted < std::max(precision, 1)); ++r) {
            if (verticalHeader()->isSectionHidden(r))
                continue;
            ++counted;
            const QModelIndex index = m->index(r, column, rootIndex());
            const QVariant decoration = index.data(Qt::DecorationRole), font = index.data(Qt::FontRole);
            QString key = index.data(Qt::DisplayRole).toString();
            if (decoration.isValid() || font.isValid())
                key += QChar(0) + decoration.toString() + QChar(0) + font.toString() + QChar(0) + QString::number(r);
            if (seen.contains(key))
                continue;
            seen.insert(key);
            hint = std::max(hint, itemDelegateForIndex(index)->sizeHint(option, index).width());
        }
        return showGrid() ? hint + 1 : hint;
    }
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

QString shortDate(double day)
{
    if (day == 0)
        return QString();
    const QDate d = ksb::rtl::toQDate(day);
    if (!d.isValid() || d.year() < 1000 || d.year() > 9999)
        return d.toString(QStringLiteral("dd/MM/yyyy"));
    // "dd/MM/yyyy" put together digit by digit: lists format a date for every row.
    const int y = d.year();
    const char16_t text[10] = {char16_t(u'0' + d.day() / 10), char16_t(u'0' + d.day() % 10), u'/',
                               char16_t(u'0' + d.month() / 10), char16_t(u'0' + d.month() % 10), u'/',
                               char16_t(u'0' + y / 1000), char16_t(u'0' + y / 100 % 10), char16_t(u'0' + y / 10 % 10),
                               char16_t(u'0' + y % 10)};
    return QString(reinterpret_cast<const QChar *>(text), 10);
}

} // namespace ksb::assets
