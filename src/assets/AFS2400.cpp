/*
 * Splits one investment into two amounts that together must equal the original. StelIn loads the
 * investment and clears both parts, and Controleer then runs on every change of an amount, keeping
 * the rounded values in CurrBedrag1 and CurrBedrag2 and enabling BTNok only when no error is left.
 * BTNokClick sends those stored values, so the server receives what was last checked. The dialog
 * closes as accepted only after the server confirms the split.
 */
#include "AFS2400.h"
#include "AssetsKit.h"
#include "HeadingBand.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "QV5Controls.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "WindowKit.h"

#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ClientVar;

namespace {

// Signed entry lets negative amounts be typed as well. Every field starts at 0 so that FloatValue
// has a number to return before the user enters anything.
TTMSFNCEdit *amountEdit(QWidget *parent, const char *name, int decimals)
{
    auto *e = new TTMSFNCEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->SetEditType(etSignedFloat);
    e->SetPrecision(decimals);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->SetFloatValue(0);
    return e;
}

QLabel *currency(QWidget *parent, const char *name)
{
    auto *l = new QLabel(DefaultMuntSymbool, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// The layout is created without a parent; the form row it is added to takes ownership. The stretch
// keeps the currency sign next to the field.
QHBoxLayout *withCurrency(QWidget *edit, QLabel *mu)
{
    auto *h = new QHBoxLayout;
    h->addWidget(edit);
    h->addWidget(mu);
    h->addStretch(1);
    return h;
}

} // namespace

TAFS2400Form::TAFS2400Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("AFS2400Form"));
    setWindowTitle(QStringLiteral("Splitsen van en Investering"));
    auto *v = new QVBoxLayout(this);
    QFrame *band = ksb::assets::headingBand(this, LBLomsinv);
    v->addWidget(band);

    auto *GRBh = new QGroupBox(QStringLiteral("Investering"), this);
    GRBh->setObjectName(QStringLiteral("GRBh"));
    auto *inv = new QFormLayout(GRBh);
    EDbedragInvestering = amountEdit(GRBh, "EDbedragInvestering", DefaultDec);
    EDreedsAfgeschreven = amountEdit(GRBh, "EDreedsAfgeschreven", 2);
    LBLmu1 = currency(GRBh, "LBLmu1");
    LBLmu2 = currency(GRBh, "LBLmu2");
    inv->addRow(QStringLiteral("Bedrag van de Investering : "), withCurrency(EDbedragInvestering, LBLmu1));
    inv->addRow(QStringLiteral("Reeds Afgeschreven Bedrag : "), withCurrency(EDreedsAfgeschreven, LBLmu2));
    // Disabling the group box disables the fields inside it, so the original amounts are there for
    // reference only.
    GRBh->setEnabled(false);
    v->addWidget(GRBh);

    auto *PANELd = new QGroupBox(QStringLiteral("Splitsen in : "), this);
    PANELd->setObjectName(QStringLiteral("PANELd"));
    auto *parts = new QFormLayout(PANELd);
    EDbedrag1 = amountEdit(PANELd, "EDbedrag1", 2);
    EDbedrag2 = amountEdit(PANELd, "EDbedrag2", 2);
    LBLmu3 = currency(PANELd, "LBLmu3");
    LBLmu4 = currency(PANELd, "LBLmu4");
    EDoms = new QLineEdit(PANELd);
    EDoms->setObjectName(QStringLiteral("EDoms"));
    EDoms->setMaxLength(80);
    parts->addRow(QStringLiteral("Bedrag 1 : "), withCurrency(EDbedrag1, LBLmu3));
    parts->addRow(QStringLiteral("Bedrag 2 : "), withCurrency(EDbedrag2, LBLmu4));
    parts->addRow(QStringLiteral("Omschrijving :"), EDoms);
    v->addWidget(PANELd);

    MEMOerr = new QPlainTextEdit(this);
    MEMOerr->setObjectName(QStringLiteral("MEMOerr"));
    MEMOerr->setReadOnly(true);
    MEMOerr->setFrameShape(QFrame::NoFrame);
    MEMOerr->setStyleSheet(QStringLiteral("QPlainTextEdit { color: crimson; background: transparent; }"));
    MEMOerr->setMaximumHeight(70);
    v->addWidget(MEMOerr);
    auto *buttons = new QHBoxLayout;
    BTNok = new QPushButton(QStringLiteral("Investering Splitsen"), this);
    BTNok->setObjectName(QStringLiteral("BTNok"));
    BTNcancel = new QPushButton(QStringLiteral("Annuleren"), this);
    BTNcancel->setObjectName(QStringLiteral("BTNcancel"));
    buttons->addStretch(1);
    buttons->addWidget(BTNok);
    buttons->addWidget(BTNcancel);
    v->addLayout(buttons);

    // Every change, keystroke and exit of either amount runs the check; the description
    // alone does not.
    for (TTMSFNCEdit *e : {EDbedrag1, EDbedrag2}) {
        connect(e, &QLineEdit::textChanged, this, [this] { Controleer(); });
        connect(e, &QLineEdit::editingFinished, this, [this] { Controleer(); });
    }
    connect(BTNok, &QPushButton::clicked, this, [this] { BTNokClick(); });
    connect(BTNcancel, &QPushButton::clicked, this, &QDialog::reject);
    ksb::ui::installEnterAsTab(this);
    resize(ksb::ui::scaled(640, UserSchaal), ksb::ui::scaled(449, UserSchaal));
}

TAFS2400Form::~TAFS2400Form() = default;

// Prepares the dialog for one investment. The depreciated amount is only displayed; it plays no
// part in the check or in the booking.
void TAFS2400Form::StelIn(int pBjnr, int pVolgnr, const QString &pOms, double pBedrag, double pAfgeschreven)
{
    CurrBjnr = pBjnr;
    CurrVolgnr = pVolgnr;
    LBLomsinv->setText(QString(pOms.trimmed()).replace(QLatin1Char('&'), QStringLiteral("&&")));
    // EDoms holds at most 80 characters and setText cuts off the rest. The suffix takes 12, so a
    // description longer than 68 characters loses part of it: 75 characters would make 87, of
    // which the last 7 disappear.
    EDoms->setText(pOms.trimmed() + QStringLiteral(" (gesplitst)"));
    EDbedragInvestering->SetFloatValue(pBedrag);
    EDreedsAfgeschreven->SetFloatValue(pAfgeschreven);
    EDbedrag1->SetFloatValue(0);
    EDbedrag2->SetFloatValue(0);
    CurrBedragInvestering = RoundDec(pBedrag, DefaultDec);
    // Setting the fields above can already trigger Controleer through textChanged, while
    // CurrBedragInvestering still has its former value. This call, made after that value is set,
    // gives the valid outcome: both parts are 0, so any investment other than 0 starts with BTNok
    // disabled.
    Controleer();
}

// Recomputes the rounded parts, rewrites the messages and returns whether the split may be booked.
bool TAFS2400Form::Controleer()
{
    QStringList lines;
    int errors = 0;
    CurrBedrag1 = RoundDec(EDbedrag1->FloatValue(), DefaultDec);
    CurrBedrag2 = RoundDec(EDbedrag2->FloatValue(), DefaultDec);
    // The sum is rounded again before it is compared with 0, because binary fractions rarely
    // cancel out: 0.1 + 0.2 - 0.3 leaves a tiny remainder. The sign shows the direction: 600 and
    // 300 for an investment of 1000 give -100, meaning 100 is still to be divided.
    const double difference = RoundDec(CurrBedrag1 + CurrBedrag2 - CurrBedragInvestering, DefaultDec);
    if (difference != 0) {
        lines << QStringLiteral("FOUT : Uitgesplitse bedragen niet correct (Totaal niet gelijk aan Investeringsbedrag)")
              << QStringLiteral("Verschil : ") + ksb::assets::amountText(difference);
        ++errors;
    }
    if (EDoms->text().isEmpty()) {
        lines << QStringLiteral("FOUT : Geen omschrijving ingegeven voor gesplitste Investering");
        ++errors;
    }
    // Replaces the whole text, so messages of an earlier check disappear and the field is empty
    // once all is in order.
    MEMOerr->setPlainText(lines.join(u'\n'));
    BTNok->setEnabled(errors == 0);
    return errors == 0;
}

// On failure the dialog stays open with the entered values, so the user can try again. Obtaining
// the proxy is inside the try block too, so an exception from it ends in the same message.
void TAFS2400Form::BTNokClick()
{
    const QString failed = QStringLiteral("FOUT : Splitsen van Investering kon niet worden geboekt");
    try {
        auto proxy = m_dm->RequireKSBServerMethodsClient(false);
        const auto r = proxy->A_SplitsenInvestering(CurrBjnr, CurrVolgnr, CurrBedragInvestering, CurrBedrag1, CurrBedrag2,
                                                    EDoms->text());
        if (r && r->IsSuccess) {
            accept();
            return;
        }
        // Reached both for a refused split and for a missing result, in which case r.get() is
        // null.
        MsgErrorEx(0, {}, failed, r.get(), this);
    } catch (const std::exception &e) {
        MsgError(0, {}, failed + QStringLiteral("\r\r") + ksb::session::failureText(e), this);
    }
}

void TAFS2400Form::keyReleaseEvent(QKeyEvent *event)
{
    // Escape closes the dialog as cancelled, without booking; other keys go on to QDialog.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyReleaseEvent(event);
}
