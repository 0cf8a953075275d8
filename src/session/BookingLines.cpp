#include "BookingLines.h"

#include "ClientVar.h"
#include "Format.h"
#include "MiscFunctions.h"

#include <QLineEdit>

namespace ksb::session {

QString DocumentNumber(const QString &doc, const QString &revisie)
{
    const QString trimmed = doc.trimmed();
    if (trimmed == QLatin1String("*SCAN*"))
        return QStringLiteral("(geen)");
    return trimmed + revisie;
}

QIcon LineIcon(IconKind kind, const QVariant &value, const IconLookup &named)
{
    const auto icon = [&named](const char *name) { return named ? named(QLatin1String(name)) : QIcon(); };
    switch (kind) {
    case IconKind::Status:
        switch (value.toInt()) {
        case 0: return icon("Lock_red.svg");
        case 1: return icon("ok_orange.svg");
        case 2: return icon("ok_green.svg");
        default: return {};
        }
    case IconKind::Lock: return value.toInt() == 1 ? icon("Lock_red.svg") : QIcon();
    case IconKind::Accept:
        switch (value.toInt()) {
        case -1: return icon("stamp_red.svg");
        case 1: return icon("stamp_green.svg");
        default: return {};
        }
    case IconKind::Match: {
        const QString v = value.toString().trimmed();
        if (v == QLatin1String("J"))
            return icon("stamp_green.svg");
        if (v == QLatin1String("T"))
            return icon("ok.svg");
        return {};
    }
    case IconKind::None: break;
    }
    return {};
}

LineGridModel::LineGridModel(ksb::memtable::TFDMemTable *table, QList<ksb::memtable::TableColumn> columns,
                             QHash<int, IconKind> iconColumns, IconLookup named, QObject *parent)
    : TableModel(table, std::move(columns), parent), m_icons(std::move(iconColumns)), m_named(std::move(named))
{
}

QVariant LineGridModel::data(const QModelIndex &index, int role) const
{
    const auto it = m_icons.constFind(index.column());
    if (it == m_icons.constEnd())
        return TableModel::data(index, role);
    if (role == Qt::DisplayRole)
        return QVariant();
    if (role == Qt::DecorationRole) {
        const QIcon icon = LineIcon(*it, TableModel::data(index, RawValueRole), m_named);
        return icon.isNull() ? QVariant() : QVariant(icon);
    }
    return TableModel::data(index, role);
}

LineTotals SumLines(ksb::memtable::TFDMemTable &t)
{
    LineTotals totals;
    if (!t.Active())
        return totals;
    const ksb::memtable::TField *db = t.FindField(QStringLiteral("dbbasis"));
    const ksb::memtable::TField *cr = t.FindField(QStringLiteral("crbasis"));
    if (!db || !cr)
        return totals;
    const int at = t.RecNo();
    t.DisableControls();
    for (t.First(); !t.Eof(); t.Next()) {
        totals.debit += db->AsFloat();
        totals.credit += cr->AsFloat();
    }
    if (at > 0)
        t.SetRecNo(at);
    t.EnableControls();
    totals.debit = RoundDec(totals.debit, ClientVar::DefaultDec);
    totals.credit = RoundDec(totals.credit, ClientVar::DefaultDec);
    return totals;
}

void ShowTotals(const LineTotals &totals, QLineEdit *totDb, QLineEdit *totCr, QLineEdit *salDb, QLineEdit *salCr)
{
    const auto show = [](QLineEdit *e, double v) { e->setText(ksb::rtl::FormatFloat(ClientVar::FormatB, v)); };
    show(totDb, totals.debit);
    show(totCr, totals.credit);
    show(salDb, totals.balanceDebit());
    show(salCr, totals.balanceCredit());
}

} // namespace ksb::session
