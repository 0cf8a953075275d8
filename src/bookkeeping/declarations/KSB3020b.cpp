/*
 * Lets the user choose how grid 91 goes onto a VAT return, with three exclusive radio buttons and
 * an amount field that is open only for the third. The constructor builds the whole window and
 * radioChanged ties the field to the chosen button. The dialog stores and sends nothing itself:
 * the two push buttons only end it, and the choice stays in the public radio buttons and Bedrag().
 */
#include "KSB3020b.h"
#include "MiscFunctions.h"
#include "DialogParts.h"

#include "ClientVar.h"
#include "NamedControls.h"
#include "WindowKit.h"


#include <QDoubleValidator>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TKSB3020bForm::TKSB3020bForm(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("KSB3020bForm"));
    setWindowTitle(QStringLiteral("Voorschot BTW Aangifte (rooster 91)"));
    auto *frame = new QGroupBox(QStringLiteral("Instellen Voorschot"));
    RBnietopnemen = new QRadioButton(QStringLiteral("Rooster 91 niet opnemen op de BTW aangfite"));
    RBnietopnemen->setObjectName(QStringLiteral("RBnietopnemen"));
    RB0opnemen = new QRadioButton(QStringLiteral("Rooster 91 opnemen met 0.00 op de BTW aangfite"));
    RB0opnemen->setObjectName(QStringLiteral("RB0opnemen"));
    RBvoorschot = new QRadioButton(QStringLiteral("Rooster 91 opnemen met onderstaand bedrag : "));
    RBvoorschot->setObjectName(QStringLiteral("RBvoorschot"));
    RBvoorschot->setChecked(true);
    ED91 = new QLineEdit(QStringLiteral("0.00"));
    ED91->setObjectName(QStringLiteral("ED91"));
    ED91->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The C locale makes the point the decimal sign whatever the system settings, matching the
    // starting text 0.00; standard notation keeps out exponents such as 1e5.
    auto *validator = new QDoubleValidator(-1e12, 1e12, ClientVar::DefaultDec, ED91);
    validator->setNotation(QDoubleValidator::StandardNotation);
    validator->setLocale(QLocale::c());
    ED91->setValidator(validator);
    LBLmu = new QLabel(ClientVar::DefaultMunt);
    LBLmu->setObjectName(QStringLiteral("LBLmu"));
    auto *amount = new QHBoxLayout;
    amount->addSpacing(24);
    amount->addWidget(ED91);
    amount->addWidget(LBLmu);
    amount->addStretch();
    auto *inner = new QVBoxLayout(frame);
    // The layout makes the three buttons children of the frame, and Qt lets only one of such
    // siblings be checked at a time.
    inner->addWidget(RBnietopnemen);
    inner->addWidget(RB0opnemen);
    inner->addWidget(RBvoorschot);
    inner->addLayout(amount);
    BTNok = new QPushButton(QStringLiteral("Ok"));
    BTNok->setObjectName(QStringLiteral("BTNok"));
    BTNcancel = new QPushButton(QStringLiteral("Annuleren"));
    BTNcancel->setObjectName(QStringLiteral("BTNcancel"));
    for (QPushButton *b : {BTNok, BTNcancel})
        ksb::ui::makePlainButton(b);
    auto *buttons = ksb::declarations::DialogButtonRow(nullptr, BTNok, BTNcancel);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(frame);
    outer->addLayout(buttons);
    connect(BTNok, &QPushButton::clicked, this, &QDialog::accept);
    connect(BTNcancel, &QPushButton::clicked, this, &QDialog::reject);
    for (QRadioButton *r : {RBnietopnemen, RB0opnemen, RBvoorschot})
        connect(r, &QRadioButton::toggled, this, [this] { radioChanged(); });
    ksb::ui::installEnterAsTab(this);
    resize(ksb::ui::scaled(420, ksb::ui::userScale()), ksb::ui::scaled(200, ksb::ui::userScale()));
    // RBvoorschot was checked before the signals were connected, so the field's first state must
    // be set here.
    radioChanged();
}

void TKSB3020bForm::radioChanged()
{
    ED91->setEnabled(RBvoorschot->isChecked());
}

// Reads the field whichever button is chosen: an amount typed before switching to another button
// is still returned, so test RBvoorschot first.
double TKSB3020bForm::Bedrag() const
{
    return ksb::ui::typedAmount(ED91);
}
