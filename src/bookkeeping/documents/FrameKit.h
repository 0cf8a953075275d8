#pragma once

// Small pieces the line frames build their controls from.

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QString>

namespace ksb::documents::frames {

template <typename W>
W *named(const char *name, W *w)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

inline QPushButton *button(const char *name, const QString &text, QWidget *parent)
{
    auto *b = named(name, new QPushButton(text, parent));
    b->setAutoDefault(false);
    return b;
}

// A signed amount field: digits, one decimal point ("," or ".") and a leading minus.
inline QLineEdit *amountEdit(const char *name, QWidget *parent)
{
    auto *e = named(name, new QLineEdit(parent));
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*([.,][0-9]*)?")), e));
    e->setAlignment(Qt::AlignRight);
    return e;
}

// The amount in a field ("," or "." as decimal point); 0 when empty or not a number.
inline double amountOf(const QLineEdit *e)
{
    QString t = e->text().trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : 0.0;
}

inline QString amountText(double v, int decimals)
{
    return QString::number(v, 'f', decimals);
}

} // namespace ksb::documents::frames
