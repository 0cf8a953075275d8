/*
 * Builds dialogs whose controls sit on one panel, and gives entry dialogs their Escape and F12
 * keys. Both constructors create the panel first; the sized one then applies the user's scale to
 * the designed size. Each resize scales the panel's contents again.
 */
#include "ScaledDialog.h"

#include "WindowKit.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace ksb::ui {

QWidget *scalePanel(QWidget *window, const QString &name)
{
    auto *outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *panel = new QWidget(window);
    panel->setObjectName(name);
    outer->addWidget(panel);
    return panel;
}

ScaledDialog::ScaledDialog(QWidget *owner, Qt::WindowFlags flags)
    : QDialog(owner, flags)
    , PANELscale(scalePanel(this))
{
}

ScaledDialog::ScaledDialog(QWidget *owner, const char *name, const QString &caption, int width, int height,
                           Qt::WindowFlags flags, bool fixed)
    : ScaledDialog(owner, flags)
{
    setObjectName(QLatin1String(name));
    setWindowTitle(caption);
    const int scale = userScale();
    // At 125 percent a designed width of 400 becomes 500.
    const QSize size(scaled(width, scale), scaled(height, scale));
    if (fixed)
        setFixedSize(size);
    else
        resize(size);
}

void ScaledDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Repeated calls do not add up: sizes are computed from base values stored at the first
    // scaling.
    applyUserScale(PANELscale, userScale());
}

void EntryDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        return; // on the release
    QDialog::keyPressEvent(event);
}

void EntryDialog::keyReleaseEvent(QKeyEvent *event)
{
    // F12 refused by MayConfirm goes on to the base class and the dialog stays open.
    if (event->key() == Qt::Key_Escape)
        done(QDialog::Rejected);
    else if (event->key() == Qt::Key_F12 && MayConfirm())
        done(QDialog::Accepted);
    else
        QDialog::keyReleaseEvent(event);
}

} // namespace ksb::ui
