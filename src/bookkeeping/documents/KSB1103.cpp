/*
 * Asks for a period with two date fields under a caption and a text. The constructor builds the
 * widgets and StelIn fills them, so the caller runs StelIn before showing the dialog. Ok and F12
 * end in done(1), Annuleren and reject() in done(2). The dates are not compared or checked here;
 * the caller reads them from the public fields.
 */
#include "KSB1103.h"

#include "QVCalendar.h"
#include "WindowKit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TKSB1103Form::TKSB1103Form(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("KSB1103Form"));
    auto *layout = new QVBoxLayout(this);
    LBLlabel = new QLabel(this);
    LBLlabel->setObjectName(QStringLiteral("LBLlabel"));
    layout->addWidget(LBLlabel);
    auto *form = new QFormLayout;
    EDvandatum = new TQVCalendar(this);
    EDvandatum->setObjectName(QStringLiteral("EDvandatum"));
    EDTotdatum = new TQVCalendar(this);
    EDTotdatum->setObjectName(QStringLiteral("EDTotdatum"));
    for (TQVCalendar *c : {EDvandatum, EDTotdatum})
        c->setFixedSize(110, 24);
    form->addRow(QStringLiteral("Van : "), EDvandatum);
    form->addRow(QStringLiteral("Tot : "), EDTotdatum);
    layout->addLayout(form);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BTNok = new QPushButton(QStringLiteral("Ok"), this);
    BTNok->setObjectName(QStringLiteral("BTNok"));
    BTNcancel = new QPushButton(QStringLiteral("Annuleren"), this);
    BTNcancel->setObjectName(QStringLiteral("BTNcancel"));
    buttons->addWidget(BTNok);
    buttons->addWidget(BTNcancel);
    layout->addLayout(buttons);
    const int scale = ksb::ui::userScale();
    resize(ksb::ui::scaled(424, scale), ksb::ui::scaled(139, scale));
    connect(BTNok, &QPushButton::clicked, this, [this] { done(1); });
    connect(BTNcancel, &QPushButton::clicked, this, [this] { done(2); });
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    EDvandatum->setFocus();
}

void TKSB1103Form::StelIn(const QString &pTitel, const QString &pLabel, TDateTime pVan, TDateTime pTot)
{
    setWindowTitle(pTitel);
    LBLlabel->setText(pLabel);
    EDvandatum->SetDate(pVan);
    EDTotdatum->SetDate(pTot);
}

// Acts when F12 is released, not when it is pressed; the event still goes on to QDialog
// afterwards.
void TKSB1103Form::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F12)
        done(1);
    QDialog::keyReleaseEvent(event);
}

// QDialog calls this for Escape and for the window's close button. Without the override those
// would give QDialog's own result 0, while callers expect 1 or 2.
void TKSB1103Form::reject()
{
    done(2);
}
