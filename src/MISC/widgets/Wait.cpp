/*
 * Shows a small window that stays on top with a message while the caller keeps the interface
 * thread busy. The caller sets the texts with Stelin and then shows the window, which paints
 * itself before the showing call returns. Each resize scales the panel's contents again.
 */
#include "Wait.h"

#include "WindowKit.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TWaitForm *WaitForm = nullptr;

TWaitForm::TWaitForm(QWidget *owner)
    : QDialog(
        owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Waitform"));
    setWindowTitle(QStringLiteral("Waitform"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Panelscale = new QWidget(this);
    Panelscale->setObjectName(QStringLiteral("Panelscale"));
    outer->addWidget(Panelscale);
    auto *layout = new QVBoxLayout(Panelscale);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(8);

    AniIndicator1 = new QProgressBar(Panelscale);
    AniIndicator1->setObjectName(QStringLiteral("AniIndicator1"));
    AniIndicator1->setRange(0, 0); // runs without an end
    AniIndicator1->setTextVisible(false);
    AniIndicator1->setFixedHeight(12);
    layout->addWidget(AniIndicator1);

    LBLtekst = new QLabel(Panelscale);
    LBLtekst->setObjectName(QStringLiteral("LBLtekst"));
    LBLtekst->setWordWrap(true);
    LBLtekst->setAlignment(Qt::AlignCenter);
    QFont f = LBLtekst->font();
    f.setPixelSize(15);
    LBLtekst->setFont(f);
    layout->addWidget(LBLtekst, 1);

    BTNverder = new QPushButton(QStringLiteral("Verder Werken"), Panelscale);
    BTNverder->setObjectName(QStringLiteral("BTNverder"));
    ksb::ui::makePlainButton(BTNverder);
    layout->addWidget(BTNverder, 0, Qt::AlignHCenter);
    // Only hides the window; the caller's work is not stopped by it.
    connect(BTNverder, &QPushButton::clicked, this, &QWidget::hide);

    // At 150 percent the window is 669 by 227, as 226.5 rounds up.
    const int scale = ksb::ui::userScale();
    setFixedSize(ksb::ui::scaled(446, scale), ksb::ui::scaled(151, scale));
}

void TWaitForm::Stelin(const QString &pTitel, const QString &pTekst, bool pBackground)
{
    setUpdatesEnabled(false);
    setWindowTitle(pTitel);
    LBLtekst->setText(pTekst);
    BTNverder->setVisible(pBackground);
    setUpdatesEnabled(true);
}

// show() and hide() both come through here, so a plain show() paints at once too.
void TWaitForm::setVisible(bool visible)
{
    QDialog::setVisible(visible);
    if (visible) {
        // Paint now: the caller's work blocks the event loop right after this.
        repaint();
        // Handles what the window system has pending for the new window. Keys and clicks stay
        // queued until a later event loop, but timers and posted events can run here, before the
        // caller's work begins.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void TWaitForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    ksb::ui::applyUserScale(Panelscale, ksb::ui::userScale());
}
