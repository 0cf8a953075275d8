/*
 * Turns the values of a booking line into what the account consultations show: matching code,
 * icons, payment-order sentence and scan viewer. The grid model and LineIcon get their pictures
 * through NamedIcon, which builds an icon on its first request and then hands out the same one.
 * ShowPaymentOrder passes the current row of a table to PaymentOrderText and lets the empty or
 * filled text decide whether the group is seen.
 */
#include "AccountDisplay.h"

#include "ClientVar.h"
#include "DMForm.h"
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
#include <QVBoxLayout>

// Stands outside the namespace because Q_INIT_RESOURCE declares a function that has to be found at
// global scope.
static void initAccountResources()
{
    Q_INIT_RESOURCE(accounts);
}

namespace ksb::accounts {

using ksb::session::fieldDate;
using ksb::session::fieldInt;
using ksb::session::fieldText;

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
        // The resources must be registered before a ":/accounts" path is opened, or the icon would
        // be stored in the cache without its picture.
        initAccountResources();
        it = cache.insert(name, QIcon(QStringLiteral(":/accounts/icons/") + name));
    }
    return *it;
}

QIcon LineIcon(IconKind kind, const QVariant &value)
{
    return ksb::session::LineIcon(kind, value, NamedIcon);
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

QString ShortDateOrEmpty(TDateTime v)
{
    if (v == 0)
        return QString();
    return ksb::rtl::ShortDateText(v);
}

bool CanShowScans()
{
    return bool(TDMForm::DocumentWindows().FollowingDocumentViewer);
}

void ShowScans(QPointer<QWidget> &viewer, QWidget *owner, ksb::memtable::TFDMemTable &list)
{
    // The current viewer goes in and the returned one replaces it, so later calls can use the same
    // window again.
    const auto &open = TDMForm::DocumentWindows().FollowingDocumentViewer;
    if (open)
        viewer = open(viewer, owner, list);
}

QString PaymentOrderText(int betnr, TDateTime betdatum, const QString &klafp)
{
    if (betnr == -1)
        return QString();
    const QString date = ksb::rtl::FormatDateTime(QStringLiteral("ddddd"), betdatum);
    // With order 12, "J" gives "Betaald op ... (Opdracht 12)"; any other value, also an empty one,
    // gives the planned date without the number.
    if (klafp.trimmed() != QLatin1String("J"))
        return QStringLiteral("Staat op Betalingsopdracht XML voor betaling op ") + date;
    return QStringLiteral("Betaald op %1 via Betalingsopdrachten XML (Opdracht %2)").arg(date).arg(betnr);
}

void ShowPaymentOrder(const ksb::memtable::TFDMemTable &t, QGroupBox *group, QLabel *label)
{
    // A closed or empty table, or one without a betnr field, ends in the empty text and so hides
    // the group.
    const bool onRow = t.Active() && t.RecNo() > 0;
    const QString text = onRow && t.FindField(QStringLiteral("betnr"))
                             ? PaymentOrderText(fieldInt(t, "betnr"), fieldDate(t, "betdatum"), fieldText(t, "klafp"))
                             : QString();
    label->setText(text);
    group->setVisible(!text.isEmpty());
}

QGroupBox *PaymentOrderGroup(QLabel *&label)
{
    auto *group = new QGroupBox(QStringLiteral("Betalingsopdracht"));
    group->setObjectName(QStringLiteral("GRBbeto"));
    label = new QLabel;
    label->setObjectName(QStringLiteral("LBLbeto"));
    label->setWordWrap(true);
    (new QVBoxLayout(group))->addWidget(label);
    return group;
}

LineGridModel::LineGridModel(ksb::memtable::TFDMemTable *table, QList<ksb::memtable::TableColumn> columns,
                             QHash<int, IconKind> iconColumns, QObject *parent)
    : ksb::session::LineGridModel(table, std::move(columns), std::move(iconColumns), NamedIcon, parent)
{
}

} // namespace ksb::accounts
