/*
 * Supplies what the edit frames share: a styled base, helpers for named controls and one way out.
 * The Ok button and F12 both run SaveAndClose under the failure reporter, and the close signal
 * follows only when Save returns true. Cancel and Escape raise that signal without saving.
 */
#include "KSB0200Frame.h"

#include "NamedControls.h"
#include "ReportFailure.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace ksb::documents {

TKSBDocFrame::TKSBDocFrame(TDMForm *dm, QWidget *owner) : QFrame(owner), m_dm(dm)
{
    setFrameShape(QFrame::StyledPanel);
}

QPushButton *TKSBDocFrame::makeButton(const char *name, const QString &text)
{
    auto *b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
    // Without auto-default, Enter in a field of a dialog does not press this button.
    b->setAutoDefault(false);
    return b;
}

QLineEdit *TKSBDocFrame::makeAmount(const char *name, int decimals)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setProperty("decimals", decimals);
    return e;
}

void TKSBDocFrame::SaveAndClose()
{
    if (Save())
        FireClose();
}

void TKSBDocFrame::connectOkCancel(QPushButton *ok, QPushButton *cancel)
{
    connect(ok, &QPushButton::clicked, this,
            [this] { ksb::session::runReportingFailure([this] { SaveAndClose(); }, this); });
    connect(cancel, &QPushButton::clicked, this, [this] { FireClose(); });
}

bool TKSBDocFrame::FrameKey(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape: FireClose(); return true;
    case Qt::Key_F12:
        ksb::session::runReportingFailure([this] { SaveAndClose(); }, this);
        // The key counts as handled even when the save fails and the frame stays open.
        return true;
    default: return false;
    }
}

double TKSBDocFrame::amountOf(const QLineEdit *edit)
{
    return ksb::ui::typedAmount(edit);
}

} // namespace ksb::documents
