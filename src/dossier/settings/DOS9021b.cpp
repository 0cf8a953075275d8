/*
 * Builds a small modal entry for one dated rate: a calendar for the start date and a float field
 * for the rate. Each change to either field runs CheckOk, which ties the Ok button to a non-zero
 * rate. A caller can preset the rate through StelIn, and the key handlers hand the same check to
 * the shared dialog helper.
 */
#include "DOS9021b.h"

#include "QV5Controls.h"
#include "QVCalendar.h"
#include "WindowKit.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

using ksb::dossiersettings::named;

TDOS9021bForm::TDOS9021bForm(QWidget *owner)
    : TScaledDialog(owner, "DOS9021bForm", QStringLiteral("Toevoegen Koers"), 360, 150)
{
    auto *v = new QVBoxLayout(PANELscale);
    auto *f = new QFormLayout;
    EDvan = named(new TQVCalendar(PANELscale), "EDvan");
    EDvan->setFixedSize(110, 24);
    EDkoers = named(new TTMSFNCEdit(PANELscale), "EDkoers");
    EDkoers->SetEditType(etFloat);
    EDkoers->SetPrecision(8);
    EDkoers->setAlignment(Qt::AlignRight);
    EDkoers->SetFloatValue(0);
    f->addRow(QStringLiteral("Geldig vanaf : "), EDvan);
    f->addRow(QStringLiteral("Koers : "), EDkoers);
    v->addLayout(f);
    v->addStretch(1);
    ksb::dossiersettings::okCancelButtons(this, v, BTNok, BTNcancel);
    // Connected after BTNok exists, because CheckOk writes to that button; the SetFloatValue(0)
    // above therefore triggers no check.
    connect(EDvan, &TQVCalendar::OnChange, this, [this] { CheckOk(); });
    connect(EDkoers, &QLineEdit::textChanged, this, [this] { CheckOk(); });
    connect(EDkoers, &QLineEdit::editingFinished, this, [this] { CheckOk(); });
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    EDvan->setFocus();
    CheckOk();
}

void TDOS9021bForm::StelIn(double pKoers)
{
    EDkoers->SetFloatValue(pKoers);
    CheckOk();
}

bool TDOS9021bForm::CheckOk()
{
    // Only exactly 0 is refused: 0.00000001 and a negative rate both pass this test.
    const bool ok = EDkoers->FloatValue() != 0;
    BTNok->setEnabled(ok);
    return ok;
}

void TDOS9021bForm::keyPressEvent(QKeyEvent *event)
{
    if (!ksb::dossiersettings::swallowDialogKey(event))
        TScaledDialog::keyPressEvent(event);
}

void TDOS9021bForm::keyReleaseEvent(QKeyEvent *event)
{
    if (!ksb::dossiersettings::dialogKey(this, event, [this] { return CheckOk(); }))
        TScaledDialog::keyReleaseEvent(event);
}
