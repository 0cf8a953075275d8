/*
 * Builds a small modal choice of a style name and tells the caller how it ended. The constructor
 * lays out the box and the two buttons, fills the list and only then connects the signals, so
 * filling it does not run StyleChanged(). Each later change of the box runs StyleChanged(), which
 * decides whether the apply button can be pressed. The buttons end the dialog with 1 or 2; nothing
 * is downloaded or applied here. ChosenStyle() reads the box itself, so it gives a name after a
 * cancel too and the caller must look at the result code first.
 */
#include "USER1002.h"

#include "WindowKit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TUSER1002Form::TUSER1002Form(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("USER1002Form"));
    setWindowTitle(QStringLiteral("Kleurenschema"));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("Selecteer stijl : "), this);
    CBstyle = new QComboBox(this);
    CBstyle->setObjectName(QStringLiteral("CBstyle"));
    CBstyle->setFixedWidth(405);
    row->addWidget(label);
    row->addWidget(CBstyle);
    layout->addLayout(row);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BTNannuleren = new QPushButton(QStringLiteral("Annuleren"), this);
    BTNannuleren->setObjectName(QStringLiteral("BTNannuleren"));
    BTNtoepassen = new QPushButton(QStringLiteral("Downloaden en toepassen"), this);
    BTNtoepassen->setObjectName(QStringLiteral("BTNtoepassen"));
    buttons->addWidget(BTNannuleren);
    buttons->addWidget(BTNtoepassen);
    layout->addLayout(buttons);
    resize(529, 130);

    CBstyle->addItems({QStringLiteral("Dark"), QStringLiteral("BlackRock"), QStringLiteral("CornflowerBlueExpressive"),
                       QStringLiteral("Endeavour"), QStringLiteral("LuckyPoint"), QStringLiteral("MaterialBlackPearl"),
                       QStringLiteral("RedRock"), QStringLiteral("SiennaGreenLight"), QStringLiteral("TangoraGreenWin"),
                       QStringLiteral("WaikawaLight"), QStringLiteral("WindowsBlueWhale"), QStringLiteral("WindowsDark"),
                       QStringLiteral("UbuntuClearFantasy")});
    CBstyle->setCurrentIndex(0);
    connect(CBstyle, &QComboBox::currentIndexChanged, this, [this] { StyleChanged(); });
    connect(BTNannuleren, &QPushButton::clicked, this, [this] { done(2); });
    connect(BTNtoepassen, &QPushButton::clicked, this, [this] { done(1); });
    ksb::ui::installEnterAsTab(this);
}

void TUSER1002Form::StyleChanged()
{
    // An empty text, as when no item is current, or a single "-" counts as no style and disables
    // the apply button. With "Dark", the entry selected at the start, it stays enabled.
    const QString text = CBstyle->currentText();
    BTNtoepassen->setEnabled(!text.isEmpty() && text != QLatin1String("-"));
}

QString TUSER1002Form::ChosenStyle() const
{
    return CBstyle->currentText();
}
