#include "DesignerDialog.h"

#include "WindowKit.h"

#include <QKeyEvent>
#include <QVBoxLayout>

TDesignerDialog::TDesignerDialog(QWidget *owner, const char *name, const QString &caption, int width, int height,
                                 bool fixed)
    : QDialog(owner)
{
    setObjectName(QLatin1String(name));
    setWindowTitle(caption);
    const int scale = ksb::ui::userScale();
    const QSize size(ksb::ui::scaled(width, scale), ksb::ui::scaled(height, scale));
    if (fixed)
        setFixedSize(size);
    else
        resize(size);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Panelscale = new QWidget(this);
    Panelscale->setObjectName(QStringLiteral("Panelscale"));
    outer->addWidget(Panelscale);
    ksb::ui::installKeyUpPreview(this);
}

void TDesignerDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        return; // on the release
    QDialog::keyPressEvent(event);
}

void TDesignerDialog::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        done(QDialog::Rejected);
    else if (event->key() == Qt::Key_F12 && MayConfirm())
        done(QDialog::Accepted);
    else
        QDialog::keyReleaseEvent(event);
}

void TDesignerDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    ksb::ui::applyUserScale(Panelscale, ksb::ui::userScale());
}
