#include "SettingsWidgets.h"

#include "QV5Controls.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace ksb::settings {

QGroupBox *group(QWidget *parent, const char *name, const QString &title)
{
    auto *g = named<QGroupBox>(parent, name);
    g->setTitle(title);
    return g;
}

QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    auto *b = named<QPushButton>(parent, name);
    b->setText(text);
    ksb::ui::makePlainButton(b);
    return b;
}

QRadioButton *radio(QWidget *parent, const char *name, const QString &text)
{
    auto *r = named<QRadioButton>(parent, name);
    r->setText(text);
    return r;
}

QCheckBox *check(QWidget *parent, const char *name, const QString &text)
{
    auto *c = named<QCheckBox>(parent, name);
    c->setText(text);
    return c;
}

QComboBox *combo(QWidget *parent, const char *name, const QStringList &items)
{
    QComboBox *c = named<TCombobox>(parent, name);
    c->addItems(items);
    return c;
}

TTMSFNCEdit *textEdit(QWidget *parent, const char *name)
{
    return named<TTMSFNCEdit>(parent, name);
}

TTMSFNCEdit *numberEdit(QWidget *parent, const char *name, int decimals)
{
    auto *e = named<TTMSFNCEdit>(parent, name);
    e->SetEditType(decimals > 0 ? etSignedFloat : etNumeric);
    e->SetPrecision(decimals);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(120);
    return e;
}

TTMSFNCEdit *accountEdit(QWidget *parent, const char *name)
{
    auto *e = named<TTMSFNCEdit>(parent, name);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), e));
    e->setMaxLength(6);
    e->setMaximumWidth(120);
    return e;
}

} // namespace ksb::settings
