/*
 * Asks for the month, year, flow and document status of a new declaration, and requires a check
 * for unfinished documents first. Changing the month, year or flow clears the counts and locks Ok;
 * a completed Controle fills them and unlocks it. Bevestig ends the dialog with 1 to go ahead or 2
 * to stop, and the caller then reads the choices from the fields, so the dialog must outlive its
 * own exec.
 */
#include "KSB3401.h"
#include "DialogParts.h"
#include "DocumentCounters.h"
#include "KSB3400Texts.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "WindowKit.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace ClientVar;

TKSB3401Form::TKSB3401Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB3401Form"));
    setWindowTitle(QStringLiteral("Intrastat Aangifte"));
    CBkw = new QComboBox;
    CBkw->setObjectName(QStringLiteral("CBkw"));
    for (int m = 1; m <= 12; ++m)
        CBkw->addItem(ksb::declarations::IntrastatMaand(m));
    EDjaar = ksb::declarations::CalendarYearField();
    EDjaar->setValue(QDate::currentDate().year() - 1);
    CBstelsel = new QComboBox;
    CBstelsel->setObjectName(QStringLiteral("CBstelsel"));
    CBstelsel->addItems({QStringLiteral("19. Aankomst"), QStringLiteral("29. Verzending")});
    CBstatus = new QComboBox;
    CBstatus->setObjectName(QStringLiteral("CBstatus"));
    CBstatus->addItems({QStringLiteral("Definitief Geboekt"), QStringLiteral("Alle Documenten")});
    Tellers = new TDocumentCounters;
    // The total counts every unfinished document of the month.
    if (auto *rows = qobject_cast<QFormLayout *>(Tellers->layout()))
        if (QLayoutItem *item = rows->itemAt(0, QFormLayout::LabelRole))
            if (auto *label = qobject_cast<QLabel *>(item->widget()))
                label->setText(QStringLiteral("Onafgewerkte documenten :"));
    const auto buttons = ksb::declarations::MakeCreationButtons(
        this, QStringLiteral("Ok "), "BTNcancel", [this] { Controle(); }, [this] { Bevestig(); });
    BTNcontrole = buttons.controle;
    BTNok = buttons.ok;
    BTNcancel = buttons.cancel;

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Maand / Kwartaal :"), CBkw);
    form->addRow(QStringLiteral("Kalenderjaar :"), EDjaar);
    form->addRow(QStringLiteral("Stelsel :"), CBstelsel);
    form->addRow(QStringLiteral("Status Documenten :"), CBstatus);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addWidget(Tellers);
    outer->addStretch();
    outer->addLayout(ksb::declarations::DialogButtonRow(BTNcontrole, BTNok, BTNcancel));

    // The counts belong to the month and flow they were made for.
    connect(CBkw, &QComboBox::currentIndexChanged, this, [this] { wisTellers(); });
    connect(EDjaar, &QSpinBox::valueChanged, this, [this] { wisTellers(); });
    // The status choice has no such connection: the check does not use it, so changing it leaves
    // the counts and Ok as they are.
    connect(CBstelsel, &QComboBox::currentIndexChanged, this, [this] { wisTellers(); });
    ksb::ui::installEnterAsTab(this);
    const int scale = UserSchaal > 0 ? UserSchaal : 100;
    setFixedSize(ksb::ui::scaled(480, scale), ksb::ui::scaled(370, scale));
    wisTellers();
}

// pKw is an index in the month list, from 0. A year below 1950 is replaced by last year. The
// explicit reset is needed because Qt sends no change signal when a field already holds the value.
void TKSB3401Form::OpstartParam(int pJaar, int pKw)
{
    CBkw->setCurrentIndex(pKw);
    EDjaar->setValue(pJaar < 1950 ? QDate::currentDate().year() - 1 : pJaar);
    wisTellers();
}

// The second choice is 29; the first, or no selection at all, is 19.
int TKSB3401Form::Stelsel() const
{
    return CBstelsel->currentIndex() == 1 ? 29 : 19;
}

void TKSB3401Form::wisTellers()
{
    m_currXErr = 0;
    m_currXTotal = 0;
    Tellers->Wis();
    BTNok->setEnabled(false);
}

void TKSB3401Form::Controle()
{
    const TDocumentCheckWait waiting;
    m_currXErr = 0;
    const QDate van(EDjaar->value(), CBkw->currentIndex() + 1, 1);
    // One month on and one day back gives the last day for any month length: 1 February 2024
    // becomes 1 March, then 29 February.
    const QDate tot = van.addMonths(1).addDays(-1);
    const auto r = ControleerIcDocumenten(m_dm, van, tot, QStringLiteral("FOUT : Tijdens Controle"),
                                          [](int n) { return n > 0; }, Tellers, this);
    if (!r)
        return;
    // The total covers all four groups, the error count just the chosen flow. For arrivals with 0
    // in xAANKerr and 2 in xVERKerr the total is 2 and the error count 0: the warning icon
    // appears, but Bevestig asks nothing.
    m_currXTotal = r->xAANKerr + r->xVERKerr + r->xFINerr + r->xDIVerr;
    m_currXErr = Stelsel() == 19 ? r->xAANKerr : r->xVERKerr;
    Tellers->SetCount(TDocumentCounters::Totaal, m_currXTotal);
    Tellers->SetIcon(TDocumentCounters::Totaal, m_currXTotal == 0 ? QStringLiteral("ok_green.svg")
                                                : m_currXErr > 0   ? QStringLiteral("Error_red.svg")
                                                                   : QStringLiteral("warning_red.svg"));
    // Ok is unlocked even when errors were found; the decision is left to the question in
    // Bevestig.
    BTNok->setEnabled(true);
}

void TKSB3401Form::Bevestig()
{
    if (!BTNok->isEnabled())
        return;
    if (m_currXErr > 0) {
        // Declining closes the dialog with 2 and does not return to the fields.
        done(MsgWarning2(0, {}, QStringLiteral("Er zijn nog documenten open."), this) == mrOk ? 1 : 2);
        return;
    }
    done(1);
}

void TKSB3401Form::keyPressEvent(QKeyEvent *event)
{
    // Ends with 2, the same code as declining, where QDialog itself would give 0.
    if (event->key() == Qt::Key_Escape) {
        done(2);
        return;
    }
    QDialog::keyPressEvent(event);
}
