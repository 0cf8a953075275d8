/*
 * Guides one relation number to a checked line. OpstartParams fills the fields and sets vKl and
 * vPeriode, which both lookups need. A lookup goes through pickRelation, which writes number, VAT
 * number and name, and then proposeAmounts, which asks the server for the amounts of the number
 * now in EDklnr. A changed text in one of the four fields reruns ControleerInvoer, so BTNok
 * follows the input. Nothing is stored here; Omzet and Btw hand the amounts back.
 */
#include "KSB3211.h"
#include "DialogParts.h"
#include "WindowKeys.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "DOS500Objects.h"
#include "MiscFunctions.h"
#include "NamedControls.h"
#include "Pickers.h"
#include "ReportFailure.h"
#include "WindowKit.h"

#include <QAction>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ClientVar;
using ksb::ui::typedAmount;

namespace {

// The field starts at 0.00 and takes typing. The C locale makes the point the decimal sign, the
// same form QString::number writes in OpstartParams and proposeAmounts. The validator holds back
// typed characters, not text set by code.
QLineEdit *readOnlyAmount(const char *name)
{
    auto *e = new QLineEdit(QStringLiteral("0.00"));
    e->setObjectName(QLatin1String(name));
    auto *v = new QDoubleValidator(e);
    v->setLocale(QLocale::c());
    v->setNotation(QDoubleValidator::StandardNotation);
    e->setValidator(v);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return e;
}


// The label's object name is built from the field's, so EDomzet gives LBLmunt_EDomzet; the field
// must have its name before it comes here. An empty DefaultMuntSymbool shows as EUR.
QWidget *withCurrency(QLineEdit *edit)
{
    auto *row = new QWidget;
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(edit);
    auto *munt = new QLabel(DefaultMuntSymbool.isEmpty() ? QStringLiteral("EUR") : DefaultMuntSymbool);
    munt->setObjectName(QStringLiteral("LBLmunt_") + edit->objectName());
    h->addWidget(munt);
    return row;
}

} // namespace

TKSB3211Form::TKSB3211Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB3211Form"));
    setWindowTitle(QStringLiteral("Toevoegen"));
    EDklnr = new QLineEdit;
    EDklnr->setObjectName(QStringLiteral("EDklnr"));
    QAction *lookup = EDklnr->addAction(QIcon(QStringLiteral(":/declarations/icons/detail.svg")),
                                        QLineEdit::TrailingPosition);
    lookup->setObjectName(QStringLiteral("ACzoek"));
    lookup->setToolTip(QStringLiteral("Zoeken"));
    // Without an installed picker the button is greyed out. pickRelation tests the same condition
    // again, because Return reaches it without this button.
    lookup->setEnabled(ksb::session::relationPickers().installed());
    connect(lookup, &QAction::triggered, this,
            [this] { ksb::session::runReportingFailure([this] { ZoekKnop(); }, this); });
    LBLklnr = new QLabel(QStringLiteral("KLNR : "));
    LBLklnr->setObjectName(QStringLiteral("LBLklnr"));
    LBLnaam = new QLabel;
    LBLnaam->setObjectName(QStringLiteral("LBLnaam"));
    EDbtwnr = new QLineEdit;
    EDbtwnr->setObjectName(QStringLiteral("EDbtwnr"));
    EDomzet = readOnlyAmount("EDomzet");
    EDbtw = readOnlyAmount("EDbtw");
    BTNok = new QPushButton(QStringLiteral("Ok "));
    BTNok->setObjectName(QStringLiteral("BTNok"));
    BTNok->setEnabled(false);
    BTNannuleren = new QPushButton(QStringLiteral("Annuleren"));
    BTNannuleren->setObjectName(QStringLiteral("BTNannuleren"));
    connect(BTNok, &QPushButton::clicked, this, [this] {
        if (ControleerInvoer())
            done(1);
    });
    // Cancelling gives 2, a code apart from QDialog's own Accepted (1) and Rejected (0).
    connect(BTNannuleren, &QPushButton::clicked, this, [this] { done(2); });

    auto *form = new QFormLayout;
    form->addRow(LBLklnr, EDklnr);
    form->addRow(QString(), LBLnaam);
    auto *btwRow = new QHBoxLayout;
    btwRow->addWidget(EDbtwnr);
    btwRow->addWidget(new QLabel(QStringLiteral("(BEXXXX.XXX.XXX)")));
    form->addRow(QStringLiteral("BTW-Nr :"), btwRow);
    form->addRow(QStringLiteral("Omzet :"), withCurrency(EDomzet));
    form->addRow(QStringLiteral("BTW :"), withCurrency(EDbtw));
    auto *buttons = ksb::declarations::DialogButtonRow(nullptr, BTNok, BTNannuleren);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addStretch();
    outer->addLayout(buttons);

    // textChanged also fires for setText, so fields filled by OpstartParams or a lookup update
    // BTNok just as typing does.
    for (QLineEdit *e : {EDklnr, EDbtwnr, EDomzet, EDbtw})
        connect(e, &QLineEdit::textChanged, this, [this] { ControleerInvoer(); });
    // Return looks the number up, then moves on as Enter does elsewhere.
    OnReturnIn(EDklnr, [this] {
        ksb::session::runReportingFailure([this] { ZoekKlant(); }, this);
        focusNextChild();
    });
    ksb::ui::installEnterAsTab(this);
    const int scale = UserSchaal > 0 ? UserSchaal : 100;
    resize(ksb::ui::scaled(420, scale), ksb::ui::scaled(210, scale));
    EDklnr->setFocus();
}

void TKSB3211Form::OpstartParams(int pPeriode, const QString &pKL, const QString &pKLNR, const QString &pBTWNR,
                                 double pOmzet, double pBTW)
{
    vPeriode = pPeriode;
    vKl = pKL;
    LBLklnr->setText(QStringLiteral("KLNR : "));
    EDklnr->setText(pKLNR);
    EDbtwnr->setText(pBTWNR);
    EDomzet->setText(QString::number(pOmzet, 'f', 2));
    EDbtw->setText(QString::number(pBTW, 'f', 2));
    // Needed besides the signals: setText with the text already there emits no textChanged, as
    // when 0.00 replaces the initial 0.00.
    ControleerInvoer();
}

bool TKSB3211Form::ControleerInvoer()
{
    const QString btwnr = EDbtwnr->text().trimmed();
    // One amount is enough: a turnover of 0.00 with 21.00 VAT passes, 0.00 with 0.00 does not. The
    // number was trimmed first, so a field of blanks counts as empty.
    const bool ok = !btwnr.isEmpty() && CheckVatNumberFormat(QStringLiteral("J"), btwnr, false)
        && !(typedAmount(EDomzet) == 0 && typedAmount(EDbtw) == 0);
    BTNok->setEnabled(ok);
    return ok;
}

double TKSB3211Form::Omzet() const
{
    return typedAmount(EDomzet);
}

double TKSB3211Form::Btw() const
{
    return typedAmount(EDbtw);
}

// Reads the number from EDklnr, so a lookup must have written it there first. Both amounts are
// overwritten, typed ones included; without a proxy they stay as they were.
void TKSB3211Form::proposeAmounts()
{
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return;
    double btw = 0, omzet = 0;
    auto result = proxy->B_GetOmzetBtw_Adres(vKl, EDklnr->text().trimmed(), vPeriode, btw, omzet);
    EDbtw->setText(QString::number(btw, 'f', 2));
    EDomzet->setText(QString::number(omzet, 'f', 2));
}

namespace {

// Runs a lookup on a picker of the dialog's own; fills the three fields when `search`
// picked one relation. True when a relation was taken.
bool pickRelation(TKSB3211Form *form, const std::function<int(ksb::session::RelationPicker &)> &search)
{
    auto &pickers = ksb::session::relationPickers();
    if (!pickers.installed())
        return false;
    std::unique_ptr<ksb::session::RelationPicker> picker = pickers.Create(form);
    if (!picker)
        return false;
    const int found = search(*picker);
    // The search may leave another window in front. The dialog is brought back before the result
    // is tested, so also after a search without a pick.
    if (!form->isActiveWindow()) {
        form->raise();
        form->activateWindow();
    }
    if (found != 1)
        return false;
    TADR *adr = picker->GetCurrAdr();
    if (!adr)
        return false;
    // These setText calls rerun the Ok rule through textChanged. adr comes from picker, which
    // lives until the function returns.
    form->EDklnr->setText(adr->KLNR);
    form->EDbtwnr->setText(adr->BtwNr);
    form->LBLnaam->setText(adr->Naam1);
    return true;
}

} // namespace

void TKSB3211Form::ZoekKnop()
{
    // Unlike ZoekKlant, this asks for amounts only after a pick; by then pickRelation has put the
    // chosen KLNR in EDklnr.
    const QString text = EDklnr->text();
    if (pickRelation(this, [&](ksb::session::RelationPicker &p) { return p.ZoekAdres(vKl, text, 0, 0); }))
        proposeAmounts();
}

void TKSB3211Form::ZoekKlant()
{
    const QString text = EDklnr->text().trimmed();
    if (text.isEmpty())
        return;
    pickRelation(this, [&](ksb::session::RelationPicker &p) { return p.ZoekAdres2(vKl, text, 0, 0); });
    // A number the lookup does not know still gets the amounts the bookkeeping has for it.
    proposeAmounts();
}

void TKSB3211Form::keyPressEvent(QKeyEvent *event)
{
    // The Ok rule is passed as a function, so it looks at the fields as they are when the key is
    // handled. Keys the helper does not take go on to QDialog.
    if (!OkOrCancelKey(this, event, [this] { return ControleerInvoer(); }))
        QDialog::keyPressEvent(event);
}
