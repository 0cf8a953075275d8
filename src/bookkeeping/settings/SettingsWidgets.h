#pragma once

// Small builders of the named controls that the settings windows lay out in code. Every
// control gets its object name, so tests and the style sheet find it.

#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QWidget;
class TTMSFNCEdit;

namespace ksb::settings {

template <typename T>
T *named(QWidget *parent, const char *name)
{
    auto *w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QGroupBox *group(QWidget *parent, const char *name, const QString &title);
// A push button that Enter never triggers.
QPushButton *button(QWidget *parent, const char *name, const QString &text);
QRadioButton *radio(QWidget *parent, const char *name, const QString &text);
QCheckBox *check(QWidget *parent, const char *name, const QString &text);
QComboBox *combo(QWidget *parent, const char *name, const QStringList &items);
TTMSFNCEdit *textEdit(QWidget *parent, const char *name);
// A number with that many decimals, right-aligned.
TTMSFNCEdit *numberEdit(QWidget *parent, const char *name, int decimals);
// A general-ledger account: the digits 0-9 only, at most 6.
TTMSFNCEdit *accountEdit(QWidget *parent, const char *name);

} // namespace ksb::settings
