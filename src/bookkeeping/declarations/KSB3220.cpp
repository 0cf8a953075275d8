/*
 * Collects the choices for a listing and opens BTNok only after a successful check.
 * VoerControleUit asks the server for four error counts, shows them in Tellers and enables BTNok;
 * WisTellers wipes the counts and closes BTNok again when the year, the kind or the minimum
 * changes. Opmaken closes the dialog with 1 if MakeWithErrorsLeft agrees, judging by CurrXTotal,
 * the figure the last check left behind.
 */
#include "KSB3220.h"
#include "DialogParts.h"
#include "DocumentCounters.h"
#include "WindowKeys.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "NamedControls.h"
#include "Presenter.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace ClientVar;
using ksb::ui::typedAmount;


TKSB3220Form::TKSB3220Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB3220Form"));
    setWindowTitle(QStringLiteral("BTW-Listing Opmaken"));
    EDjaar = ksb::declarations::CalendarYearField();
    EDjaar->setValue(QDate::currentDate().year() - 1);
    CBsel = new QComboBox;
    CBsel->setObjectName(QStringLiteral("CBsel"));
    CBsel->addItems({QStringLiteral("Klanten"), QStringLiteral("Leveranciers")});
    CHminimum = new QCheckBox(QStringLiteral("Minimum Omzet :"));
    CHminimum->setObjectName(QStringLiteral("CHminimum"));
    CHminimum->setChecked(true);
    EDminimum = new QLineEdit(QStringLiteral("0.00"));
    EDminimum->setObjectName(QStringLiteral("EDminimum"));
    auto *amount = new QDoubleValidator(EDminimum);
    amount->setLocale(QLocale::c());
    amount->setDecimals(2);
    amount->setNotation(QDoubleValidator::StandardNotation);
    EDminimum->setValidator(amount);
    EDminimum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EDminimum->setMaximumWidth(110);
    LBLmunt = new QLabel(DefaultMunt);
    LBLmunt->setObjectName(QStringLiteral("LBLmunt"));
    chImport = new QCheckBox(QStringLiteral("Geïmporteerde BTW-Listing mee opnemen"));
    chImport->setObjectName(QStringLiteral("chImport"));
    CBstatus = ksb::declarations::DocumentStatusChoice();
    Tellers = new TDocumentCounters;
    const auto buttons = ksb::declarations::MakeCreationButtons(
        this, QStringLiteral("BTW-listing Opmaken"), "BTNcancel", [this] { VoerControleUit(); }, [this] { Opmaken(); });
    BTNcontrole = buttons.controle;
    BTNok = buttons.ok;
    BTNcancel = buttons.cancel;

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Kalenderjaar :"), EDjaar);
    form->addRow(QStringLiteral("Klanten / Leveranciers :"), CBsel);
    auto *minimum = new QHBoxLayout;
    minimum->addWidget(EDminimum);
    minimum->addWidget(LBLmunt);
    minimum->addStretch();
    form->addRow(CHminimum, minimum);
    form->addRow(QString(), chImport);
    form->addRow(QStringLiteral("Status Documenten :"), CBstatus);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addWidget(Tellers);
    outer->addLayout(ksb::declarations::DialogButtonRow(BTNcontrole, BTNok, BTNcancel));

    // The minimum turnover of the bookkeeping parameters.
    bool read = false;
    // The getal2 of parameter row 23 replaces the starting 0.00. The change signals are not
    // connected yet, so this setText wipes nothing; the WisTellers call at the end of the
    // constructor sets the first state.
    try {
        if (m_dm && m_dm->Open_aTBL(QStringLiteral("KSBpm1"), QStringLiteral("getal2"), QStringLiteral("nr=23"),
                                    QString(), -1, -1)
            && !m_dm->aTBL.IsEmpty()) {
            m_dm->aTBL.First();
            EDminimum->setText(QString::number(m_dm->aTBL.FieldByName(QStringLiteral("getal2")).AsFloat(), 'f', 2));
            read = true;
        }
    } catch (const std::exception &) {
        read = false;
    }
    // The message is for a read that was tried and gave no row or threw; without m_dm the field
    // silently keeps 0.00. The dialog opens in both cases.
    if (!read && m_dm) {
        QMessageBox box(QMessageBox::NoIcon, windowTitle(), QStringLiteral("FOUT : Kan het Standaard Boekjaar niet Inlezen"),
                        QMessageBox::Ok, this);
        box.setObjectName(QStringLiteral("PlainMessage"));
        box.setProperty("presentedText", box.text());
        ksb::ui::Presenter::instance().exec(&box);
    }

    // Counts hold only for the choices they were made with. chImport and CBstatus are left out
    // because B_BTWL_Check is not passed them.
    connect(EDjaar, &QSpinBox::valueChanged, this, [this] { WisTellers(); });
    connect(CBsel, &QComboBox::currentIndexChanged, this, [this] { WisTellers(); });
    connect(CHminimum, &QCheckBox::toggled, this, [this] { WisTellers(); });
    connect(EDminimum, &QLineEdit::textChanged, this, [this] { WisTellers(); });
    ksb::ui::installEnterAsTab(this);
    const int scale = UserSchaal > 0 ? UserSchaal : 100;
    resize(ksb::ui::scaled(520, scale), ksb::ui::scaled(420, scale));
    WisTellers();
}

void TKSB3220Form::Opstarten(int pMode, int pJaar)
{
    Mode = pMode;
    // Mode 1 locks the year for the user, while setValue still works on the disabled field. A
    // pJaar of 0 or less leaves the year as it stands.
    EDjaar->setEnabled(pMode != 1);
    if (pJaar > 0)
        EDjaar->setValue(pJaar);
    // Called outright, since setValue with an unchanged year emits no valueChanged.
    WisTellers();
}

double TKSB3220Form::Minimum() const
{
    return typedAmount(EDminimum);
}

void TKSB3220Form::WisTellers()
{
    // The counts go first, because counterIcons derives the icons from them. CurrXTotal keeps its
    // old value, but Opmaken does not get to it while BTNok is disabled, and a new check starts it
    // from 0.
    Tellers->Wis();
    counterIcons();
    BTNok->setEnabled(false);
}

// The weight of a count follows CBsel: for Klanten Verkoop is the error and Aankoop a warning, for
// Leveranciers the other way round. Financieel and Divers only warn, and a count of 0 shows no
// icon. The total becomes an error here for any count but 0; VoerControleUit refines that
// afterwards.
void TKSB3220Form::counterIcons()
{
    const bool klanten = CBsel->currentIndex() == 0;
    const auto set = [this](TDocumentCounters::Kind kind, const QString &icon) {
        Tellers->SetIcon(kind, Tellers->Count(kind) == 0 ? QString() : icon);
    };
    const QString error = QStringLiteral("Error_red.svg"), warning = QStringLiteral("warning_red.svg");
    set(TDocumentCounters::Aankoop, klanten ? warning : error);
    set(TDocumentCounters::Verkoop, klanten ? error : warning);
    set(TDocumentCounters::Financieel, warning);
    set(TDocumentCounters::Divers, warning);
    Tellers->SetIcon(TDocumentCounters::Totaal,
                     Tellers->Count(TDocumentCounters::Totaal) != 0 ? error : QStringLiteral("ok_green.svg"));
}

void TKSB3220Form::VoerControleUit()
{
    TDocumentCheckWait waiting;
    CurrXTotal = 0;
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (!proxy)
            return;
        auto r = proxy->B_BTWL_Check(EDjaar->value(), CBsel->currentIndex() == 0 ? QStringLiteral("K") : QStringLiteral("L"),
                                     Minimum());
        if (r && r->IsSuccess) {
            Tellers->SetCount(TDocumentCounters::Aankoop, r->xAANKerr);
            Tellers->SetCount(TDocumentCounters::Verkoop, r->xVERKerr);
            Tellers->SetCount(TDocumentCounters::Financieel, r->xFINerr);
            Tellers->SetCount(TDocumentCounters::Divers, r->xDIVerr);
            // Only xVERKerr goes on to Opmaken, while the total adds all four: with xAANKerr 2,
            // xVERKerr 0, xFINerr 1 and xDIVerr 0 the sum is 3 and CurrXTotal 0.
            CurrXTotal = r->xVERKerr;
            const int sum = r->xAANKerr + r->xVERKerr + r->xFINerr + r->xDIVerr;
            Tellers->SetCount(TDocumentCounters::Totaal, sum);
            counterIcons();
            // Must follow counterIcons, whose total icon it replaces: a sum of 3 with CurrXTotal 0
            // becomes a warning instead of an error, and with CurrXTotal 1 it stays an error.
            Tellers->SetIcon(TDocumentCounters::Totaal, CurrXTotal != 0 ? QStringLiteral("Error_red.svg")
                                                        : sum != 0      ? QStringLiteral("warning_red.svg")
                                                                        : QStringLiteral("ok_green.svg"));
            // Enabled with counts above 0 too: errors do not bar the listing, they are weighed in
            // Opmaken.
            BTNok->setEnabled(true);
        } else {
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Tijdens controle."), r.get(), this);
            if (r)
                CurrXTotal = r->xErr + r->xCrErr;
        }
    } catch (const std::exception &e) {
        MsgError(0, {}, QString::fromUtf8(e.what()), this);
        BTNok->setEnabled(false);
    }
}

void TKSB3220Form::Opmaken()
{
    if (!BTNok->isEnabled())
        return;
    if (MakeWithErrorsLeft(CurrXTotal, QStringLiteral("Een voorlopige BTW-Listing Opmaken? "), this))
        done(1);
}

void TKSB3220Form::keyPressEvent(QKeyEvent *event)
{
    // The key helper gets the state of BTNok as its condition, the same one Opmaken tests first.
    if (!OkOrCancelKey(this, event, [this] { return BTNok->isEnabled(); }))
        QDialog::keyPressEvent(event);
}
