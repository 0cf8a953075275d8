/*
 * Lets the user choose the options of a reminder run and hands them to the opener through
 * OnOkButton. The constructor builds the controls and takes the default days from the data
 * module's cached parameters. DSRadr watches the bound list, and CanRun decides from its current
 * row whether the run may start. The button and F12 both end in BTNAfdrukkenClick, which calls the
 * opener, stores the days and closes, in that order.
 */
#include "DOS1110.h"

#include "DMForm.h"
#include "QVCalendar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace {
constexpr int kDaysRow = 24; // bookkeeping parameter row with the default days overdue
}

// The data module may be null; the days then start at 0 and are not stored. The list is bound
// later with SetDataset, so the run button starts disabled.
TDOS1110Form::TDOS1110Form(TDMForm *dm, QWidget *owner)
    : ScaledDialog(owner, "DOS1110Form", QStringLiteral("Rappels Opmaken"), 486, 296, true), m_dm(dm)
{
    auto *v = new QVBoxLayout(PANELscale);
    GRBopties = new QGroupBox(PANELscale);
    GRBopties->setObjectName(QStringLiteral("GRBopties"));
    auto *form = new QFormLayout(GRBopties);
    CBWie = new QComboBox(GRBopties);
    CBWie->setObjectName(QStringLiteral("CBWie"));
    CBWie->addItems({QStringLiteral("Enkel de geselecteerde klant"), QStringLiteral("Alle klanten uit de selectie")});
    form->addRow(QStringLiteral("Rappels voor :"), CBWie);
    EDverwerktTot = new TQVCalendar(GRBopties);
    EDverwerktTot->setObjectName(QStringLiteral("EDverwerktTot"));
    EDverwerktTot->SetDate(ksb::rtl::dateToDateTime(QDate::currentDate()));
    form->addRow(QStringLiteral("Betalingen werden verwerkt tot :"), EDverwerktTot);
    CBberekenop = new QComboBox(GRBopties);
    CBberekenop->setObjectName(QStringLiteral("CBberekenop"));
    CBberekenop->addItems({QStringLiteral("Vervaldatum"), QStringLiteral("FactuurDatum")});
    form->addRow(QStringLiteral("Bereken op :"), CBberekenop);
    CHvervallen = new QCheckBox(QStringLiteral("Enkel vervallen documenten tonen"), GRBopties);
    CHvervallen->setObjectName(QStringLiteral("CHvervallen"));
    CHvervallen->setChecked(true);
    form->addRow(CHvervallen);
    EDdagenvv = new QSpinBox(GRBopties);
    EDdagenvv->setObjectName(QStringLiteral("EDdagenvv"));
    EDdagenvv->setRange(0, 9999);
    EDdagenvv->setAlignment(Qt::AlignRight);
    EDdagenvv->setButtonSymbols(QAbstractSpinBox::NoButtons);
    form->addRow(QStringLiteral("Aantal dagen vervallen :"), EDdagenvv);
    CHnegatief = new QCheckBox(QStringLiteral("Enkel indien er een te betalen saldo is"), GRBopties);
    CHnegatief->setObjectName(QStringLiteral("CHnegatief"));
    CHnegatief->setChecked(true);
    form->addRow(CHnegatief);
    CHBetUitsplitsen = new QCheckBox(QStringLiteral("Betalingen Uitsplitsen"), GRBopties);
    CHBetUitsplitsen->setObjectName(QStringLiteral("CHBetUitsplitsen"));
    CHBetUitsplitsen->setChecked(true);
    // Shown as a fixed choice: ticked, and not open to change by the user.
    CHBetUitsplitsen->setEnabled(false);
    form->addRow(CHBetUitsplitsen);
    v->addWidget(GRBopties, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BTNAfdrukken = new QPushButton(QStringLiteral("Rappels opmaken"), PANELscale);
    BTNAfdrukken->setObjectName(QStringLiteral("BTNAfdrukken"));
    BTNCancel = new QPushButton(QStringLiteral("Annuleren"), PANELscale);
    BTNCancel->setObjectName(QStringLiteral("BTNCancel"));
    buttons->addWidget(BTNAfdrukken);
    buttons->addWidget(BTNCancel);
    v->addLayout(buttons);

    // Locate moves the current record of the shared parameter table. The stored value is a float,
    // so 14.6 shows as 15, and the spin box limits it to 0 to 9999.
    if (m_dm && m_dm->CDSksbpm1.Active() && m_dm->CDSksbpm1.Locate(QStringLiteral("nr"), kDaysRow))
        EDdagenvv->setValue(int(std::lround(m_dm->CDSksbpm1.FieldByName(QStringLiteral("getal1")).AsFloat())));

    // The signal comes only on a change; the box starts ticked and the field enabled, so the two
    // agree from the start.
    connect(CHvervallen, &QCheckBox::toggled, EDdagenvv, &QWidget::setEnabled);
    connect(BTNAfdrukken, &QPushButton::clicked, this, [this] { BTNAfdrukkenClick(); });
    connect(BTNCancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    // Another row or another state of the list can change the answer of CanRun, so both signals
    // ask it again.
    connect(&DSRadr, &ksb::memtable::TDataSource::dataChanged, this, [this] { BTNAfdrukken->setEnabled(CanRun()); });
    connect(&DSRadr, &ksb::memtable::TDataSource::stateChanged, this, [this] { BTNAfdrukken->setEnabled(CanRun()); });
    BTNAfdrukken->setEnabled(CanRun());
}

void TDOS1110Form::SetDataset(ksb::memtable::TFDMemTable *pDS)
{
    // The button is set here directly, so it is right whether or not binding a list raises a
    // signal.
    DSRadr.SetDataSet(pDS);
    BTNAfdrukken->setEnabled(CanRun());
}

// True when the open list has a current row whose KL, without surrounding spaces, is exactly "K".
// A list without that field gives false instead of an error.
bool TDOS1110Form::CanRun() const
{
    const ksb::memtable::TFDMemTable *t = DSRadr.DataSet();
    if (!t || !t->Active() || t->RecNo() <= 0)
        return false;
    const ksb::memtable::TField *kl = t->FindField(QStringLiteral("KL"));
    return kl && kl->AsString().trimmed() == QLatin1String("K");
}

void TDOS1110Form::BTNAfdrukkenClick()
{
    // F12 comes here without passing the button, so its disabled state gives no protection and the
    // check is repeated.
    if (!CanRun())
        return;
    // The opener is called while the window is still open and its controls hold the chosen values.
    if (OnOkButton)
        OnOkButton(this);
    // The days are the default of the next run until the parameters are read again.
    if (m_dm && m_dm->CDSksbpm1.Active() && m_dm->CDSksbpm1.Locate(QStringLiteral("nr"), kDaysRow)) {
        // Without the parameter row this step is skipped and the window still closes with OK.
        m_dm->CDSksbpm1.Edit();
        m_dm->CDSksbpm1.FieldByName(QStringLiteral("getal1")).SetAsFloat(EDdagenvv->value());
        m_dm->CDSksbpm1.Post();
    }
    done(QDialog::Accepted);
}

void TDOS1110Form::keyPressEvent(QKeyEvent *event)
{
    // The base dialog would close on the press, and the release could then reach the window behind
    // it.
    if (event->key() == Qt::Key_Escape)
        return; // on the release
    ScaledDialog::keyPressEvent(event);
}

// F12 also acts on the release, so a key held down does not start a run on its repeated presses.
void TDOS1110Form::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        done(QDialog::Rejected);
    else if (event->key() == Qt::Key_F12)
        BTNAfdrukkenClick(); // the same as the button: F12 starts the run too
    else
        ScaledDialog::keyReleaseEvent(event);
}

// Focus is set after the base class has handled the show, so that the first option has the last
// word.
void TDOS1110Form::showEvent(QShowEvent *event)
{
    ScaledDialog::showEvent(event);
    CBWie->setFocus();
}
