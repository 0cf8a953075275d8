/*
 * Asks for the period, year and document status of a new intra-community listing and makes the
 * user check the documents before going on. Controle counts the unfinished documents between the
 * dates of PeriodeDatums, stores the totals and enables BTNok; Opmaken then uses those totals and
 * closes the dialog with 1. Changing one of the three choices runs wisTellers, which drops the
 * totals and disables BTNok again.
 */
#include "KSB3301.h"
#include "DialogParts.h"
#include "DocumentCounters.h"
#include "ICPeriods.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "WindowKit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace ClientVar;

TKSB3301Form::TKSB3301Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB3301Form"));
    setWindowTitle(QStringLiteral("IC-Listing Opmaken"));
    CBkw = new QComboBox;
    CBkw->setObjectName(QStringLiteral("CBkw"));
    // The positions matter: PeriodeDatums and OpstartParam take 0 to 11 as months and 12 to 15 as
    // quarters.
    CBkw->addItems(ksb::declarations::CorrectionPeriodNames().mid(0, 16));
    EDjaar = ksb::declarations::CalendarYearField();
    EDjaar->setValue(QDate::currentDate().year() - 1);
    CBstatus = ksb::declarations::DocumentStatusChoice();
    Tellers = new TDocumentCounters;
    const auto buttons = ksb::declarations::MakeCreationButtons(
        this, QStringLiteral("Ok "), "BTNannuleren", [this] { Controle(); }, [this] { Opmaken(); });
    BTNcontrole = buttons.controle;
    BTNok = buttons.ok;
    BTNannuleren = buttons.cancel;

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Maand / Kwartaal :"), CBkw);
    form->addRow(QStringLiteral("Kalenderjaar :"), EDjaar);
    form->addRow(QStringLiteral("Status Documenten :"), CBstatus);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addWidget(Tellers);
    outer->addLayout(ksb::declarations::DialogButtonRow(BTNcontrole, BTNok, BTNannuleren));

    // The counts belong to the period they were made for.
    connect(CBkw, &QComboBox::currentIndexChanged, this, [this] { wisTellers(); });
    connect(EDjaar, &QSpinBox::valueChanged, this, [this] { wisTellers(); });
    connect(CBstatus, &QComboBox::currentIndexChanged, this, [this] { wisTellers(); });
    ksb::ui::installEnterAsTab(this);
    const int scale = UserSchaal > 0 ? UserSchaal : 100;
    setFixedSize(ksb::ui::scaled(480, scale), ksb::ui::scaled(360, scale));
    wisTellers();
}

void TKSB3301Form::OpstartParam(int pMode, int pJaar, int pKw)
{
    Mode = pMode;
    EDjaar->setEnabled(pMode != 1);
    CBkw->setEnabled(pMode != 1);
    setWindowTitle(QStringLiteral("IC-Listing Opmaken"));
    // Periods 1 to 12 become positions 0 to 11 and 31 to 34 become 12 to 15, so 33 selects 14, the
    // third quarter. Other values select the first month.
    CBkw->setCurrentIndex(pKw >= 1 && pKw <= 12 ? pKw - 1 : pKw >= 31 && pKw <= 34 ? pKw - 31 + 12 : 0);
    EDjaar->setValue(pJaar < 1950 ? QDate::currentDate().year() - 1 : pJaar);
    // Called explicitly, since the widgets signal only when their value really changes.
    wisTellers();
}

void TKSB3301Form::wisTellers()
{
    CurrXTotal = 0;
    CurrWTotal = 0;
    Tellers->Wis();
    BTNok->setEnabled(false);
}

std::pair<QDate, QDate> TKSB3301Form::PeriodeDatums() const
{
    // Position 14 gives first = 3 * 3 - 2 = 7 and last = 9, so July to September. The end date
    // starts as the first of the last month and moves on by its length less one: 1 February 2024
    // plus 28 days is 29 February.
    const int y = EDjaar->value(), i = CBkw->currentIndex();
    const int first = i <= 11 ? i + 1 : 3 * (i - 11) - 2;
    const int last = i <= 11 ? i + 1 : 3 * (i - 11);
    const QDate end(y, last, 1);
    return {QDate(y, first, 1), end.addDays(end.daysInMonth() - 1)};
}

void TKSB3301Form::Controle()
{
    const TDocumentCheckWait waiting;
    CurrXTotal = 0;
    CurrWTotal = 0;
    const auto [van, tot] = PeriodeDatums();
    const auto r = ControleerIcDocumenten(m_dm, van, tot, QStringLiteral("FOUT : Tijdens controle."),
                                          [](int n) { return n != 0; }, Tellers, this);
    if (!r)
        return;
    CurrXTotal = r->xAANKerr + r->xVERKerr;
    CurrWTotal = r->xFINerr + r->xDIVerr;
    Tellers->ToonTotaal(CurrXTotal, CurrWTotal);
    // Findings do not block the button; Opmaken puts them to MakeDespiteFindings, and a refusal
    // there leaves the dialog open.
    BTNok->setEnabled(true);
}

void TKSB3301Form::Opmaken()
{
    if (!BTNok->isEnabled())
        return;
    if (MakeDespiteFindings(0, CurrXTotal, CurrWTotal, QStringLiteral("IC-Listing"), this))
        done(1);
}

void TKSB3301Form::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape ends with 2, distinct from the 1 of Opmaken and from the 0 that QDialog would
        // give.
        done(2);
        return;
    }
    QDialog::keyPressEvent(event);
}
