/*
 * Builds a small modal dialog with two radio buttons and hands the choice back as a one-letter
 * kind. The caller puts the address text in with Startup, runs the dialog and asks GetKL once it
 * was accepted. Nothing is converted or stored here: the answer lives only in the checked state of
 * the radio buttons. The buttons and the keys of keyPressEvent end in the same accept and reject.
 */
#include "DOS1010.h"

#include "ClientVar.h"
#include "WindowKit.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TDOS1010Form::TDOS1010Form(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DOS1010Form"));
    setWindowTitle(QStringLiteral("Adres converteren naar Klant/Leverancier"));
    auto *main = new QVBoxLayout(this);
    auto *naar = new QGroupBox(QStringLiteral("Naar"));
    naar->setObjectName(QStringLiteral("GBnaar"));
    // The layout makes the group box the parent of both radio buttons. Sharing a parent is what
    // makes them exclude each other.
    auto *choice = new QHBoxLayout(naar);
    RBKlant = new QRadioButton(QStringLiteral("Klant"));
    RBKlant->setObjectName(QStringLiteral("RBKlant"));
    // One choice is set from the start, so GetKL can test this button alone and an untouched
    // dialog gives "K".
    RBKlant->setChecked(true);
    RBLeverancier = new QRadioButton(QStringLiteral("Leverancier"));
    RBLeverancier->setObjectName(QStringLiteral("RBLeverancier"));
    LBLError = new QLabel;
    LBLError->setObjectName(QStringLiteral("LBLError"));
    choice->addWidget(RBKlant);
    choice->addWidget(RBLeverancier);
    choice->addWidget(LBLError, 1);
    main->addWidget(naar);
    auto *adres = new QGroupBox;
    auto *al = new QVBoxLayout(adres);
    LBLAdres = new QLabel;
    LBLAdres->setObjectName(QStringLiteral("LBLAdres"));
    Label1 = new QLabel(
        QStringLiteral("Ben je zeker dat je dit adres wil converteren? Dit kan je niet ongedaan maken!"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setStyleSheet(QStringLiteral("color: #b00020; font-weight: bold;"));
    al->addWidget(LBLAdres);
    al->addWidget(Label1);
    main->addWidget(adres, 1);
    auto *buttons = new QHBoxLayout;
    BTNOk = new QPushButton(QStringLiteral("Ok"));
    BTNOk->setObjectName(QStringLiteral("BTNOk"));
    BTNCancel = new QPushButton(QStringLiteral("Annuleren"));
    BTNCancel->setObjectName(QStringLiteral("BTNCancel"));
    buttons->addStretch();
    buttons->addWidget(BTNOk);
    buttons->addWidget(BTNCancel);
    main->addLayout(buttons);
    connect(BTNOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BTNCancel, &QPushButton::clicked, this, &QDialog::reject);
    ksb::ui::installEnterAsTab(this);
    resize(ksb::ui::scaled(440, ksb::ui::userScale()), ksb::ui::scaled(260, ksb::ui::userScale()));
}

void TDOS1010Form::Startup(const QString &pAdres, const QString &pKLNR)
{
    Q_UNUSED(pKLNR);
    LBLAdres->setText(pAdres);
}

QString TDOS1010Form::GetKL() const
{
    return RBKlant->isChecked() ? QStringLiteral("K") : QStringLiteral("L");
}

// Escape cancels. F12 confirms as Ok does, but only while Ok is enabled, so that disabling the
// button also blocks the key.
void TDOS1010Form::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    if (event->key() == Qt::Key_F12) {
        if (BTNOk->isEnabled())
            accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
