#include "AssetsKit.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "DateTime.h"
#include "Format.h"
#include "GridStyle.h"
#include "ReportFailure.h"
#include "WindowKit.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>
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

QTableView *tableGrid(QWidget *parent, const char *name, ksb::memtable::TFDMemTable *table,
                      const QList<ksb::memtable::TableColumn> &columns)
{
    auto *view = new QTableView(parent);
    view->setObjectName(QLatin1String(name));
    view->setModel(new ksb::memtable::TableModel(table, columns, view));
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
    StyleGrid(view);
    view->horizontalHeader()->setStretchLastSection(true);
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, view, [table](const QModelIndex &row) {
        if (row.isValid() && table->Active() && row.row() + 1 != table->RecNo())
            table->SetRecNo(row.row() + 1);
    });
    return view;
}

void placeRow(QTableView *grid, ksb::memtable::TFDMemTable &table, int position)
{
    if (!table.Active() || table.IsEmpty())
        return;
    grid->resizeColumnsToContents();
    table.RestoreRecNo(position);
    grid->setCurrentIndex(grid->model()->index(table.RecNo() - 1, 0));
}

bool onRow(const ksb::memtable::TFDMemTable &table)
{
    return table.Active() && !table.IsEmpty() && table.RecNo() >= 1;
}

QPushButton *plainButton(QWidget *parent, const char *name, const QString &text, const std::function<void()> &run)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    ksb::ui::makePlainButton(b);
    QObject::connect(b, &QPushButton::clicked, b, [b, run] { ksb::session::runReportingFailure(run, b->window()); });
    return b;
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
    return day == 0 ? QString() : ksb::rtl::toQDate(day).toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace ksb::assets
