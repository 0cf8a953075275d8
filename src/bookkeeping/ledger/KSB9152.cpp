/*
 * Collects the choices for generating the periods of one fiscal year and leaves the generating to
 * the caller. The caller has to call SetBJ, since the constructor leaves the year list empty. From
 * then on MyBJ follows the combo box through SLBJ, which maps each item's index to its fiscal-year
 * number. The check boxes, radio buttons and text are read from the public widgets.
 */
#include "KSB9152.h"

#include "BalanceKit.h"

#include "DMForm.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace ksb::balance;

TKSB9152Form::TKSB9152Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB9152Form"));
    setWindowTitle(QStringLiteral("Periodes Toevoegen"));
    CBbj = new QComboBox;
    CBbj->setObjectName(QStringLiteral("CBbj"));
    CHmaanden = new QCheckBox(QStringLiteral("Maanden"));
    CHmaanden->setObjectName(QStringLiteral("CHmaanden"));
    CHmaanden->setChecked(true);
    CHkwartalen = new QCheckBox(QStringLiteral("Kwartalen"));
    CHkwartalen->setObjectName(QStringLiteral("CHkwartalen"));
    auto *add = new QGroupBox(QStringLiteral("Toevoegen"));
    auto *addGrid = new QGridLayout(add);
    addGrid->addWidget(new QLabel(QStringLiteral("Boekjaar :")), 0, 0);
    addGrid->addWidget(CBbj, 0, 1);
    addGrid->addWidget(CHmaanden, 1, 1);
    addGrid->addWidget(CHkwartalen, 2, 1);

    RBgeen = new QRadioButton(QStringLiteral("Geen"));
    RBgeen->setObjectName(QStringLiteral("RBgeen"));
    RBjaar = new QRadioButton(QStringLiteral("Jaar "));
    RBjaar->setObjectName(QStringLiteral("RBjaar"));
    RBjaar->setChecked(true);
    RBandere = new QRadioButton(QStringLiteral("Andere :"));
    RBandere->setObjectName(QStringLiteral("RBandere"));
    EDanex = new QLineEdit;
    EDanex->setObjectName(QStringLiteral("EDanex"));
    auto *anex = new QGroupBox(QStringLiteral("Anex"));
    auto *anexGrid = new QGridLayout(anex);
    // Sharing the group box as parent makes the radio buttons exclude one another.
    anexGrid->addWidget(RBgeen, 0, 0);
    anexGrid->addWidget(RBjaar, 1, 0);
    anexGrid->addWidget(RBandere, 2, 0);
    anexGrid->addWidget(EDanex, 2, 1);

    BTNok = textButton("BTNok", QStringLiteral("Ok"));
    BTNcancel = textButton("BTNcancel", QStringLiteral("Annuleren"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BTNok);
    buttons->addWidget(BTNcancel);
    auto *main = new QVBoxLayout(this);
    main->addWidget(add);
    main->addWidget(anex);
    main->addLayout(buttons);

    connect(BTNok, &QPushButton::clicked, this, &QDialog::accept);
    connect(BTNcancel, &QPushButton::clicked, this, &QDialog::reject);
    // An index of -1, as after clearing the list, is not in SLBJ and gives MyBJ -1.
    connect(CBbj, &QComboBox::currentIndexChanged, this, [this](int index) { MyBJ = SLBJ.value(index, -1); });
    ksb::ui::installEnterAsTab(this);
    setFixedSize(365, 249);
}

// Runs from the last year to the first. With years 1, 2 and 3, SLBJ becomes 0->3, 1->2, 2->1 and
// SetBJ(2) selects item 1. It moves the cursor of the data module's CDSbj and needs a non-null
// m_dm.
void TKSB9152Form::SetBJ(int pBJ)
{
    CBbj->clear();
    SLBJ.clear();
    auto &years = m_dm->CDSbj;
    int select = -1;
    if (years.Active())
        for (years.Last(); !years.Bof(); years.Prior()) {
            const int nr = years.FieldByName(QStringLiteral("nr")).AsInteger();
            // count() before addItem is the index the new item will get. The map entry must come
            // first: adding the first item to an empty combo box selects it, and the signal
            // handler then looks up its number.
            SLBJ.insert(CBbj->count(), nr);
            if (nr == pBJ)
                select = CBbj->count();
            CBbj->addItem(years.FieldByName(QStringLiteral("oms")).AsString().trimmed());
        }
    // When pBJ was not found, select is still -1 and this undoes the automatic selection of the
    // first item.
    CBbj->setCurrentIndex(select);
    // No signal comes when the index did not change, for instance with an empty list, so MyBJ is
    // set here as well.
    MyBJ = SLBJ.value(CBbj->currentIndex(), -1);
}

// F12 accepts without a condition, as "Ok" does here, and is not passed on to QDialog.
void TKSB9152Form::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F12) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
