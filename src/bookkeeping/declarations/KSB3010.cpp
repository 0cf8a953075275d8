/*
 * Lets the user pick a year, a month or quarter and, where it applies, an advance for a new VAT
 * return, and opens the way to OK through a pre-check on the server. A change of year or period
 * runs keuzeGewijzigd, which throws the last result away. Controle fetches the document counts,
 * fills the counters and the two totals and enables BTNok. Opmaken, or F12 through InvoerControle,
 * then closes the dialog with 1, and the choices stay in the fields for the caller.
 */
#include "KSB3010.h"
#include "MiscFunctions.h"
#include "DialogParts.h"
#include "DocumentCounters.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "DateTime.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "NamedControls.h"
#include "ReportFailure.h"
#include "WindowKit.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace ClientVar;

// Widgets made here without a parent get one when their layout ends up in outer, which belongs to
// the dialog. The start values are set before the two change signals are connected, so the closing
// call of keuzeGewijzigd is what brings Panel91 and BTNok in line with them.
TKSB3010Form::TKSB3010Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB3010Form"));
    setWindowTitle(QStringLiteral("Toevoegen BTW aangifte"));
    EDjaar = ksb::declarations::CalendarYearField();
    CBkw = new QComboBox;
    CBkw->setObjectName(QStringLiteral("CBkw"));
    CBkw->addItems({QStringLiteral("Januari"), QStringLiteral("Februari"), QStringLiteral("Maart"),
                    QStringLiteral("April"), QStringLiteral("Mei"), QStringLiteral("Juni"), QStringLiteral("Juli"),
                    QStringLiteral("Augustus"), QStringLiteral("September"), QStringLiteral("Oktober"),
                    QStringLiteral("November"), QStringLiteral("December"), QStringLiteral("1e Kwartaal"),
                    QStringLiteral("2e Kwartaal"), QStringLiteral("3e Kwartaal"), QStringLiteral("4e Kwartaal")});
    Panel91 = new QWidget;
    Panel91->setObjectName(QStringLiteral("Panel91"));
    EDvoorschot = new QLineEdit(QStringLiteral("0,00"));
    EDvoorschot->setObjectName(QStringLiteral("EDvoorschot"));
    // Takes the comma as decimal sign, matching the start text 0,00, and accepts at most two
    // decimals.
    auto *amount = new QDoubleValidator(EDvoorschot);
    amount->setDecimals(2);
    amount->setNotation(QDoubleValidator::StandardNotation);
    amount->setLocale(QLocale(QLocale::Dutch, QLocale::Belgium));
    EDvoorschot->setValidator(amount);
    auto *advance = new QFormLayout(Panel91);
    advance->setContentsMargins(0, 0, 0, 0);
    advance->addRow(QStringLiteral("Voorschot (Rooster 91) :"), EDvoorschot);
    CBstatus = ksb::declarations::DocumentStatusChoice();
    Tellers = new TDocumentCounters;
    const auto buttons = ksb::declarations::MakeCreationButtons(
        this, QStringLiteral("BTW-aangifte Opmaken"), "BTNcancel", [this] { Controle(); }, [this] { Opmaken(); });
    BTNcontrole = buttons.controle;
    BTNok = buttons.ok;
    BTNcancel = buttons.cancel;

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Kalenderjaar :"), EDjaar);
    form->addRow(QStringLiteral("Maand / Kwartaal :"), CBkw);
    auto *status = new QFormLayout;
    status->addRow(QStringLiteral("Status Documenten :"), CBstatus);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addWidget(Panel91);
    outer->addWidget(BTNcontrole);
    outer->addWidget(Tellers);
    outer->addLayout(status);
    outer->addLayout(ksb::declarations::DialogButtonRow(nullptr, BTNok, BTNcancel));

    // The work date's previous month is proposed (December of the year before in January).
    const QDate work = WerkDatum > 0 ? ksb::rtl::toQDate(WerkDatum) : QDate::currentDate();
    // addMonths clips the day to the shorter month: 31 March gives the last day of February, and
    // the index becomes 2 - 1 = 1, Februari.
    const QDate previous = work.addMonths(-1);
    EDjaar->setValue(previous.year());
    CBkw->setCurrentIndex(previous.month() - 1);
    connect(CBkw, &QComboBox::currentIndexChanged, this, [this] { keuzeGewijzigd(); });
    connect(EDjaar, &QSpinBox::valueChanged, this, [this] { keuzeGewijzigd(); });
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    const int scale = UserSchaal > 0 ? UserSchaal : 100;
    setFixedSize(ksb::ui::scaled(398, scale), ksb::ui::scaled(433, scale));
    keuzeGewijzigd();
}

// The combo box holds the months at index 0 to 11 and the quarters at 12 to 15. Month 5 gives 5 -
// 1 = 4, Mei; quarter 32 gives 32 - 19 = 13, 2e Kwartaal; other numbers fall back to Januari. Year
// 0 stands for the current year.
void TKSB3010Form::Opstarten(int pMode, int pJaar, int pKwartaal)
{
    Mode = pMode;
    EDjaar->setEnabled(pMode != 1);
    CBkw->setEnabled(pMode != 1);
    EDjaar->setValue(pJaar == 0 ? QDate::currentDate().year() : pJaar);
    CBkw->setCurrentIndex(pKwartaal >= 1 && pKwartaal <= 12   ? pKwartaal - 1
                          : pKwartaal >= 31 && pKwartaal <= 34 ? pKwartaal - 19
                                                               : 0);
    // Setting a value that was already there emits no change signal, so the reset is also called
    // directly.
    keuzeGewijzigd();
}

// Counts belong to one period, so they are dropped together with the permission to go on. Index 11
// is December and 15 the fourth quarter; with another choice the advance returns to 0,00, so an
// amount typed earlier does not travel along with a period that has no grid 91.
void TKSB3010Form::keuzeGewijzigd()
{
    Tellers->Wis();
    CurrXTotal = 0;
    CurrWTotal = 0;
    m_gecontroleerd = false;
    BTNok->setEnabled(false);
    const bool advance = CBkw->currentIndex() == 11 || CBkw->currentIndex() == 15;
    Panel91->setEnabled(advance);
    if (!advance)
        EDvoorschot->setText(QStringLiteral("0,00"));
}

double TKSB3010Form::Voorschot() const
{
    return ksb::ui::typedAmount(EDvoorschot);
}

// The old result is cleared before the call, so a missing connection or a failed answer leaves
// BTNok off.
void TKSB3010Form::Controle()
{
    BTNok->setEnabled(false);
    m_gecontroleerd = false;
    CurrXTotal = 0;
    CurrWTotal = 0;
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return;
    // The pre-check numbers the quarters 13 to 16.
    auto r = proxy->B_BTWA_Check2(EDjaar->value(), CBkw->currentIndex() + 1);
    if (!r || !r->IsSuccess) {
        MsgErrorEx(1, {}, QStringLiteral("FOUT : Tijdens controle."), r.get(), this);
        return;
    }
    const std::pair<TDocumentCounters::Kind, int> counts[] = {{TDocumentCounters::Aankoop, r->xAANKerr},
                                                              {TDocumentCounters::Verkoop, r->xVERKerr},
                                                              {TDocumentCounters::Financieel, r->xFINerr},
                                                              {TDocumentCounters::Divers, r->xDIVerr}};
    CurrXTotal = r->xAANKerr + r->xVERKerr;
    CurrWTotal = r->xFINerr + r->xDIVerr;
    // The icon of a counter above 0 depends on CurrXTotal, not on its own kind. Two sales and one
    // financial document give totals 2 and 1 and the error icon on both counters; the financial
    // one alone gives the warning icon.
    for (const auto &[kind, n] : counts) {
        Tellers->SetCount(kind, n);
        Tellers->SetIcon(kind, n == 0           ? QString()
                               : CurrXTotal != 0 ? QStringLiteral("Error_red.svg")
                                                 : QStringLiteral("warning_red.svg"));
    }
    Tellers->ToonTotaal(CurrXTotal, CurrWTotal);
    m_gecontroleerd = true;
    BTNok->setEnabled(true);
}

// MakeDespiteFindings gets both totals and decides whether the dialog closes. When it returns
// false the dialog stays open and the pre-check remains valid.
void TKSB3010Form::Opmaken()
{
    if (!BTNok->isEnabled())
        return;
    if (MakeDespiteFindings(1, CurrXTotal, CurrWTotal, QStringLiteral("BTW-Aangifte"), this))
        done(1);
}

// AantalFouten is declared outside this class, so it starts from zero at each call. BTNok follows
// the count.
void TKSB3010Form::InvoerControle()
{
    // Without a pre-check of the chosen period the provisional flag would be undecided.
    AantalFouten = 0;
    if (!m_gecontroleerd)
        ++AantalFouten;
    if (CBkw->currentIndex() < 0 || EDjaar->value() < EDjaar->minimum() || EDjaar->value() > EDjaar->maximum())
        ++AantalFouten;
    BTNok->setEnabled(AantalFouten == 0);
    if (AantalFouten == 0)
        done(1);
}

void TKSB3010Form::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        done(2);
        return;
    }
    if (event->key() == Qt::Key_F12) {
        ksb::session::runReportingFailure([this] { InvoerControle(); }, this);
        return;
    }
    QDialog::keyReleaseEvent(event);
}
