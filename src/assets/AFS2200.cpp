/*
 * Runs the sale of one investment: shows its book value, lets the user settle a price and hands
 * the sale to the server. StelIn loads the investment, and the two price buttons then set
 * CurrVerkoopprijs, SelBrsAfpCode and VerkoopBedragBepaald together. ToonVerkoop turns that state
 * into labels and the gain or loss, and ownTest reports a missing price. Dates, journals and the
 * remark field come from TAFSBookingForm, whose book hook is filled in here with the sale call.
 */
#include "AFS2200.h"
#include "NamedControls.h"
#include "AFS2210.h"
#include "AssetsKit.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "MemTable.h"
#include "Presenter.h"
#include "ServerMethods.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ClientVar;

namespace {

// Right alignment and a shared minimum width of 140 keep the amounts of the separate group boxes
// lined up on their right edge.
QLabel *valueLabel(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(140);
    return l;
}

} // namespace

TAFS2200Form::TAFS2200Form(TDMForm *dm, QWidget *parent)
    : TAFSBookingForm(dm, parent,
                      {"AFS2200Form", QStringLiteral("Verkoop van Investering"), QStringLiteral("Verkoop in Boekjaar : "),
                       QStringLiteral("Verkoopdatum"), QStringLiteral("Verkoop Boeken"),
                       QStringLiteral("FOUT : Datum Verkoop valt buiten het boekjaar"),
                       QStringLiteral("FOUT : Verkoop van Investering kon niet worden geboekt"), 646, 530})
{
    auto *h = new QHBoxLayout(PANELverkoop);
    h->setContentsMargins(0, 0, 0, 0);
    GRBinv = new QGroupBox(PANELverkoop);
    GRBinv->setObjectName(QStringLiteral("GRBinv"));
    auto *inv = new QFormLayout(GRBinv);
    LBLtotaalInvestering = valueLabel(GRBinv, "LBLtotaalInvestering");
    LBLreedsAfgeschreven = valueLabel(GRBinv, "LBLreedsAfgeschreven");
    LBLnettoBoekwaarde = valueLabel(GRBinv, "LBLnettoBoekwaarde");
    inv->addRow(QStringLiteral("Bedrag Investering : "), LBLtotaalInvestering);
    inv->addRow(QStringLiteral("Reeds Afgeschreven : "), LBLreedsAfgeschreven);
    inv->addRow(QStringLiteral("Netto Boekwaarde : "), LBLnettoBoekwaarde);
    h->addWidget(GRBinv, 1);
    auto *right = new QVBoxLayout;
    GRBvkp = new QGroupBox(PANELverkoop);
    GRBvkp->setObjectName(QStringLiteral("GRBvkp"));
    auto *vkp = new QVBoxLayout(GRBvkp);
    auto *price = new QFormLayout;
    LBLverkoopprijs = valueLabel(GRBvkp, "LBLverkoopprijs");
    price->addRow(QStringLiteral("Verkoopprijs : "), LBLverkoopprijs);
    vkp->addLayout(price);
    auto *buttons = new QHBoxLayout;
    BTNverkoopprijs = ksb::ui::plainButton(GRBvkp, "BTNverkoopprijs", QStringLiteral("Verkoopprijs bepalen"),
                                               [this] { BTNverkoopprijsClick(); });
    BTNverkoop0 = ksb::ui::plainButton(GRBvkp, "BTNverkoop0", QStringLiteral("Verkoop aan 0€"),
                                           [this] { BTNverkoop0Click(); });
    buttons->addWidget(BTNverkoopprijs);
    buttons->addWidget(BTNverkoop0);
    vkp->addLayout(buttons);
    right->addWidget(GRBvkp);
    GRBminmeer = new QGroupBox(PANELverkoop);
    GRBminmeer->setObjectName(QStringLiteral("GRBminmeer"));
    auto *mm = new QFormLayout(GRBminmeer);
    LBLmeermint = new QLabel(QStringLiteral("Meer/Minwaarde : "), GRBminmeer);
    LBLmeermint->setObjectName(QStringLiteral("LBLmeermint"));
    LBLmeerminwaarde = valueLabel(GRBminmeer, "LBLmeerminwaarde");
    mm->addRow(LBLmeermint, LBLmeerminwaarde);
    right->addWidget(GRBminmeer);
    h->addLayout(right, 1);

    toWorkDate();
    VulDagboeken();
    // ToonVerkoop writes to the labels and BTNok, so it can run only after the panel above is
    // built, and it reads this flag to choose between amounts and the undetermined text.
    VerkoopBedragBepaald = false;
    CurrVerkoopprijs = 0;
    ToonVerkoop();
    Controleer();
}

TAFS2200Form::~TAFS2200Form() = default;

// Takes over the investment's keys and amounts. A field that pCDS lacks gives 0 for a key or an
// empty heading instead of an error. The net book value is derived here: a purchase value of 10000
// with 4000 depreciated leaves 6000.
void TAFS2200Form::StelIn(const ksb::memtable::TFDMemTable &pCDS, double pAanschafWaarde, double pTotaalAfgeschreven)
{
    const auto field = [&pCDS](const char *name) { return pCDS.FindField(QLatin1String(name)); };
    CurrBjnr = field("bjnr") ? field("bjnr")->AsInteger() : 0;
    CurrVolgnr = field("volgnr") ? field("volgnr")->AsInteger() : 0;
    setHeading(field("oms") ? field("oms")->AsString() : QString());
    CurrAanschafWaarde = pAanschafWaarde;
    CurrTotaalAfgeschreven = pTotaalAfgeschreven;
    CurrNettoBoekwaarde = pAanschafWaarde - pTotaalAfgeschreven;
    LBLtotaalInvestering->setText(ksb::assets::amountText(CurrAanschafWaarde));
    LBLreedsAfgeschreven->setText(ksb::assets::amountText(CurrTotaalAfgeschreven));
    LBLnettoBoekwaarde->setText(ksb::assets::amountText(CurrNettoBoekwaarde));
    // Comes last because the gain or loss is computed from CurrNettoBoekwaarde, which has just
    // changed.
    ToonVerkoop();
}

void TAFS2200Form::ToonVerkoop()
{
    if (VerkoopBedragBepaald) {
        LBLverkoopprijs->setText(ksb::assets::amountText(CurrVerkoopprijs));
        // A negative result is a loss: a price of 5000 against a book value of 6000 gives -1000
        // and the caption Minwaarde. A result of exactly 0 counts as Meerwaarde.
        CurrMeerMinWaarde = CurrVerkoopprijs - CurrNettoBoekwaarde;
        LBLmeerminwaarde->setText(ksb::assets::amountText(CurrMeerMinWaarde));
        LBLmeermint->setText(CurrMeerMinWaarde < 0 ? QStringLiteral("Minwaarde") : QStringLiteral("Meerwaarde"));
    } else {
        LBLverkoopprijs->setText(QStringLiteral("(nog niet bepaald)"));
        LBLmeerminwaarde->setText(QStringLiteral("(nog niet bepaald)"));
    }
    // A sale is booked only at a determined price.
    BTNok->setEnabled(VerkoopBedragBepaald);
}

void TAFS2200Form::BTNverkoopprijsClick()
{
    {
        TAFS2210Form dialog(m_dm, this);
        const bool ok = ksb::ui::Presenter::instance().exec(&dialog) == QDialog::Accepted;
        // Cancelling also withdraws a price determined earlier, since the flag follows the outcome
        // of this dialog alone. Price and code are read while the dialog object still exists,
        // because both come from its controls and table.
        VerkoopBedragBepaald = ok;
        CurrVerkoopprijs = dialog.Verkoopprijs();
        SelBrsAfpCode = ok ? dialog.BrsAfpCode() : QString();
    }
    ToonVerkoop();
    Controleer();
}

void TAFS2200Form::BTNverkoop0Click()
{
    // Zero is a real price here, so the flag and not the amount tells whether a price is set. With
    // a book value of 6000 the result becomes a loss of 6000.
    CurrVerkoopprijs = 0;
    VerkoopBedragBepaald = true;
    // A price of 0 is no price of the waiting sales lines chosen before.
    SelBrsAfpCode.clear();
    ToonVerkoop();
    Controleer();
}

// Adds its message to lines and returns the number of errors it found, here 0 or 1.
int TAFS2200Form::ownTest(QStringList &lines)
{
    if (VerkoopBedragBepaald)
        return 0;
    lines << QStringLiteral("FOUT : Verkoopprijs nog niet bepaald");
    return 1;
}

// Sends the purchase value and total depreciation as StelIn received them; the net book value and
// the gain or loss are not passed. SelVerkoopDatum is a reference to the base class's SelDatum, so
// it is the date chosen in the frame. SelBrsAfpCode is empty after a sale at 0.
std::unique_ptr<TResult> TAFS2200Form::book(TKSBServerMethodsClient &proxy)
{
    return proxy.A_VerkoopInvestering(CurrBjnr, CurrVolgnr, SelVerkoopDatum, SelDagb, CurrAanschafWaarde,
                                      CurrTotaalAfgeschreven, CurrVerkoopprijs, SelBrsAfpCode, MEMOcomm->toPlainText());
}
