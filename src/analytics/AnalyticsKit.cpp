#include "AnalyticsKit.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "NamedControls.h"
#include "WindowKit.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ksb::analytics {

QString sqlText(const QString &value)
{
    return u'\'' + QString(value).replace(u'\'', QStringLiteral("''")) + u'\'';
}

QWidget *scalePanel(QWidget *window, int width, int height)
{
    const int scale = ksb::ui::userScale();
    window->resize(ksb::ui::scaled(width, scale), ksb::ui::scaled(height, scale));
    auto *outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *panel = new QWidget(window);
    panel->setObjectName(QStringLiteral("PANELscale"));
    outer->addWidget(panel);
    return panel;
}

QLabel *planHeading(QWidget *parent, const QString &text, double grow)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("LBLplanh"));
    QFont bold = label->font();
    bold.setBold(true);
    if (grow != 1.0)
        bold.setPointSizeF(bold.pointSizeF() * grow);
    label->setFont(bold);
    return label;
}

QPushButton *plainButton(QWidget *parent, const char *name, const QString &caption)
{
    return ksb::ui::plainButton(parent, name, caption);
}

bool mayChange()
{
    return ClientVar::KSBLevel >= ulUser;
}

} // namespace ksb::analytics
