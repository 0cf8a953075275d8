/*
 * Asks for the fiscal year, title and dates of one period and leaves saving to the caller. SetBJ
 * fills the combo box and m_years side by side, so that an item's index gives its fiscal-year
 * number. The constructor starts from the current fiscal year and its dates, and the caller may
 * set other values before running the dialog. A title is required for "Ok"; on closing, done()
 * turns the chosen item into MyBJ, while Van and Tot read the fields directly.
 */
#include "KSB9151.h"

#include "BalanceKit.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "QVCalendar.h"
#include "WindowKit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace ksb::balance;

TKSB9151Form::TKSB9151Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB9151Form"));
    setWindowTitle(QStringLiteral("Periode Toevoegen"));
    CBbj = new QComboBox;
    CBbj->setObjectName(QStringLiteral("CBbj"));
    EDoms = new QLineEdit;
    EDoms->setObjectName(QStringLiteral("EDoms"));
    EDoms->setMaxLength(40);
    EDvan = new TQVCalendar;
    EDvan->setObjectName(QStringLiteral("EDvan"));
    EDvan->SetDate(ClientVar::BJVanDatum);
    EDtot = new TQVCalendar;
    EDtot->setObjectName(QStringLiteral("EDtot"));
    EDtot->SetDate(ClientVar::BJTotDatum);
    BTNok = textButton("BTNok", QStringLiteral("Ok"));
    BTNcancel = textButton("BTNcancel", QStringLiteral("Annuleren"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Boekjaar :")), 0, 0);
    grid->addWidget(CBbj, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Titel :")), 1, 0);
    grid->addWidget(EDoms, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Van :")), 2, 0);
    grid->addWidget(EDvan, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Tot en met :")), 2, 2);
    grid->addWidget(EDtot, 2, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BTNok);
    buttons->addWidget(BTNcancel);
    grid->addLayout(buttons, 3, 0, 1, 4);

    connect(BTNok, &QPushButton::clicked, this, &QDialog::accept);
    connect(BTNcancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(EDoms, &QLineEdit::textChanged, this, [this] { ControleerOK(); });
    ksb::ui::installEnterAsTab(this);
    sizeAndCentre(this, 433, 156);
    SetBJ(ClientVar::BJnr);
    // Needed once by hand: the title is still empty, so textChanged has not fired and "Ok" would
    // start enabled.
    ControleerOK();
}

// Item 0 is "Diverse Periodes" with number -1; the years follow from the last row to the first.
// With years 1, 2 and 3, m_years is {-1, 3, 2, 1} and SetBJ(2) selects item 2. The loop moves the
// cursor of the data module's own CDSbj, and m_dm must not be null.
void TKSB9151Form::SetBJ(int pBJ)
{
    CBbj->clear();
    m_years = {-1};
    CBbj->addItem(QStringLiteral("Diverse Periodes"));
    auto &years = m_dm->CDSbj;
    if (years.Active())
        for (years.Last(); !years.Bof(); years.Prior()) {
            m_years << years.FieldByName(QStringLiteral("nr")).AsInteger();
            CBbj->addItem(years.FieldByName(QStringLiteral("oms")).AsString().trimmed());
        }
    // An unknown year gives -1 from indexOf, which max turns into item 0.
    CBbj->setCurrentIndex(std::max(0, int(m_years.indexOf(pBJ))));
}

TDateTime TKSB9151Form::Van() const
{
    return EDvan->Date();
}

TDateTime TKSB9151Form::Tot() const
{
    return EDtot->Date();
}

// A title of only spaces counts as empty.
void TKSB9151Form::ControleerOK()
{
    BTNok->setEnabled(!EDoms->text().trimmed().isEmpty());
}

// accept() and reject() both end here, so MyBJ is set after cancelling too. It is stored before
// the base call, which ends the modal run and lets the caller read it.
void TKSB9151Form::done(int result)
{
    MyBJ = m_years.value(CBbj->currentIndex(), -1);
    QDialog::done(result);
}

void TKSB9151Form::keyPressEvent(QKeyEvent *event)
{
    // F12 confirms like "Ok", and like it only with a title.
    if (event->key() == Qt::Key_F12) {
        if (BTNok->isEnabled())
            accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
