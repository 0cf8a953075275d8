/*
 * Fetches the chart module's table of calls and builds a window's chart through it; without the
 * table the window gets a label with the load error, and the view and chart pointers stay null.
 */
#include "Charts.h"

#include "Modules.h"

#include <QLabel>

namespace ksb::charts {

const Calls *calls(QString *error)
{
    return ksb::rtl::moduleCalls<Calls, decltype(&ksb_charts_calls)>("libksb_charts.so", "ksb_charts_calls", error);
}

QWidget *missingLabel(const QString &reason)
{
    auto *label = new QLabel(reason);
    label->setObjectName(QStringLiteral("ChartMissing"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

View newView(const QString &name)
{
    View out;
    QString error;
    if (const Calls *c = calls(&error))
        out.widget = c->newView(name, &out.view, &out.chart);
    else
        out.widget = missingLabel(error);
    return out;
}

} // namespace ksb::charts
