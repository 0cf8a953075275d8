#include "AccountDisplay.h"

#include "ClientVar.h"
#include "DateTime.h"
#include "Format.h"
#include "MiscFunctions.h"
#include "TableFields.h"
#include "WindowKit.h"

#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

static void initAccountResources()
{
    Q_INIT_RESOURCE(accounts);
}

namespace ksb::accounts {

using ksb::session::fieldDate;
using ksb::session::fieldInt;
using ksb::session::fieldText;

QString DocumentNumber(const QString &doc, const QString &revisie)
{
    const QString trimmed = doc.trimmed();
    if (trimmed == QLatin1String("*SCAN*"))
        return QStringLiteral("(geen)");
    return trimmed + revisie;
}

QString MatchCode(const QString &klafpcode)
{
    const QString code = klafpcode.trimmed();
    return code.isEmpty() ? code : FormatAfpuntCode(code);
}

QIcon NamedIcon(const QString &name)
{
    static QHash<QString, QIcon> cache;
    auto it = cache.find(name);
    if (it == cache.end()) {
        initAccountResources();
        it = cache.insert(name, QIcon(QStringLiteral(":/accounts/icons/") + name));
    }
    return *it;
}

QIcon LineIcon(IconKind kind, const QVariant &value)
{
    const auto named = [](const char *name) { return NamedIcon(QLatin1String(name)); };
    switch (kind) {
    case IconKind::Status:
        switch (value.toInt()) {
        case 0: return named("Lock_red.svg");
        case 1: return named("ok_orange.svg");
        case 2: return named("ok_green.svg");
        default: return {};
        }
    case IconKind::Lock: return value.toInt() == 1 ? named("Lock_red.svg") : QIcon();
    case IconKind::Accept:
        switch (value.toInt()) {
        case -1: return named("stamp_red.svg");
        case 1: return named("stamp_green.svg");
        default: return {};
        }
    case IconKind::Match: {
        const QString v = value.toString().trimmed();
        if (v == QLatin1String("J"))
            return named("stamp_green.svg");
        if (v == QLatin1String("T"))
            return named("ok.svg");
        return {};
    }
    case IconKind::None: break;
    }
    return {};
}

QPushButton *Button(const char *name, const QString &text, const char *icon)
{
    auto *b = new QPushButton(icon ? QString() : text);
    b->setObjectName(QLatin1String(name));
    ksb::ui::makePlainButton(b);
    if (icon) {
        b->setIcon(NamedIcon(QLatin1String(icon)));
        b->setIconSize(QSize(22, 22));
        b->setFixedSize(32, 30);
        b->setToolTip(text);
    }
    return b;
}

QLineEdit *AmountEdit(const char *name)
{
    auto *e = new QLineEdit;
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(120);
    return e;
}

QString ShortDateOrEmpty(TDateTime v)
{
    if (v == 0)
        return QString();
    return ksb::rtl::ShortDateText(v);
}

QString PaymentOrderText(int betnr, TDateTime betdatum, const QString &klafp)
{
    if (betnr == -1)
        return QString();
    const QString date = ksb::rtl::FormatDateTime(QStringLiteral("ddddd"), betdatum);
    if (klafp.trimmed() != QLatin1String("J"))
        return QStringLiteral("Staat op Betalingsopdracht XML voor betaling op ") + date;
    return QStringLiteral("Betaald op %1 via Betalingsopdrachten XML (Opdracht %2)").arg(date).arg(betnr);
}

void ShowPaymentOrder(const ksb::memtable::TFDMemTable &t, QGroupBox *group, QLabel *label)
{
    const bool onRow = t.Active() && t.RecNo() > 0;
    const QString text = onRow && t.FindField(QStringLiteral("betnr"))
                             ? PaymentOrderText(fieldInt(t, "betnr"), fieldDate(t, "betdatum"), fieldText(t, "klafp"))
                             : QString();
    label->setText(text);
    group->setVisible(!text.isEmpty());
}

LineGridModel::LineGridModel(ksb::memtable::TFDMemTable *table, QList<ksb::memtable::TableColumn> columns,
                             QHash<int, IconKind> iconColumns, QObject *parent)
    : TableModel(table, std::move(columns), parent), m_icons(std::move(iconColumns))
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
        const QIcon icon = LineIcon(*it, TableModel::data(index, RawValueRole));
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

} // namespace ksb::accounts
