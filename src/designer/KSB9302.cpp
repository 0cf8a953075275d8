/*
 * Builds a small dialog with one drop-down of four reminder levels. Both buttons end it through
 * done(), but Ok first asks MayConfirm, which needs a Soort() that is not negative. The caller
 * reads Soort() and SoortText() from the dialog object after it has returned Accepted.
 */
#include "KSB9302.h"

#include "WindowKit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TKSB9302Form::TKSB9302Form(QWidget *owner)
    : TDesignerDialog(owner, "KSB9302Form", QStringLiteral("Model Openen"), 358, 109, false)
{
    auto *v = new QVBoxLayout(Panelscale);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Soort :"), Panelscale));
    CBSoort = new QComboBox(Panelscale);
    CBSoort->setObjectName(QStringLiteral("CBSoort"));
    // The position in this list is the value Soort() returns, so "3de Rappel" gives 2. Reordering
    // or inserting entries changes the number callers pass on.
    CBSoort->addItems({QStringLiteral("1ste Rappel"), QStringLiteral("2de Rappel"), QStringLiteral("3de Rappel"),
                       QStringLiteral("Alle Andere")});
    CBSoort->setCurrentIndex(0);
    row->addWidget(CBSoort, 1);
    v->addLayout(row);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BTNok = new QPushButton(QStringLiteral("Ok"), Panelscale);
    BTNok->setObjectName(QStringLiteral("BTNok"));
    BTNcancel = new QPushButton(QStringLiteral("Annuleren"), Panelscale);
    BTNcancel->setObjectName(QStringLiteral("BTNcancel"));
    for (QPushButton *b : {BTNok, BTNcancel}) {
        ksb::ui::makePlainButton(b);
        buttons->addWidget(b);
    }
    v->addLayout(buttons);
    connect(BTNok, &QPushButton::clicked, this, [this] {
        if (MayConfirm())
            done(QDialog::Accepted);
    });
    connect(BTNcancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(CBSoort, &QComboBox::currentIndexChanged, this, [this] { BTNok->setEnabled(MayConfirm()); });
    // The index was set before the signal was connected, so the button's first state is worked out
    // here.
    BTNok->setEnabled(MayConfirm());
    ksb::ui::installEnterAsTab(this);
}

int TKSB9302Form::Soort() const
{
    return CBSoort->currentIndex();
}

QString TKSB9302Form::SoortText() const
{
    return CBSoort->currentText();
}
