/*
 * Takes amounts from the user and keeps the confirming button disabled as long as they break the
 * rules for them. The rules are in free functions that touch no widget; each dialog's Controle
 * reads its fields, passes them to one of these and sets its button from the answer. StelIn loads
 * currency, decimals and starting amounts and then runs Controle, so the button is right before
 * the user changes anything. Clicks and F12 go through the shared base class, which asks Controle
 * once more before closing with 1.
 */
#include "KSB0220.h"

#include "ClientVar.h"
#include "MiscFunctions.h"
#include "QV5Controls.h"
#include "QVBasisDM.h"
#include "WindowKit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

using namespace ClientVar;

namespace ksb::documents {

// The sign of the maximum gives the direction of the limit: against 50 an amount of 60 counts one
// fault, and against -50 an amount of -60 does, while -40 passes. Zero lies beyond neither kind of
// maximum, so the two rules cannot both count and the result is 0 or 1.
int partialAmountFaults(double amount, double maxBedrag)
{
    int faults = amount == 0 ? 1 : 0;
    if (maxBedrag != -1) {
        if (maxBedrag > 0 && amount > maxBedrag)
            ++faults;
        else if (maxBedrag <= 0 && amount < maxBedrag)
            ++faults;
    }
    return faults;
}

// The faults add up, and callers only need to know whether the sum is 0. Debit 50 with credit 50
// counts two: the balance is zero and both sides are filled.
int ledgerAmountFaults(double debit, double credit, double maxBedrag)
{
    int faults = 0;
    if (debit - credit == 0)
        ++faults;
    if (debit != 0 && credit != 0)
        ++faults;
    if (debit < 0)
        ++faults;
    if (credit < 0)
        ++faults;
    // For a maximum of 80, debit 100 gives a balance of 100 and one fault. For a maximum of -50,
    // credit 60 is turned into the positive 60 and compared with 50, again one fault. The balance
    // is rounded to cents first, so a fraction below a cent does not count as exceeding.
    if (maxBedrag != -1) {
        if (maxBedrag > 0 && RoundDec(debit - credit, 2) > maxBedrag)
            ++faults;
        else if (maxBedrag <= 0 && RoundDec(credit - debit, 2) > -maxBedrag)
            ++faults;
    }
    return faults;
}

// The rounding makes an exact comparison with 0 possible afterwards. Splitting 0.30 into a manual
// 0.10 and a row of 0.20 leaves about -0.00000000000000003 in doubles; without rounding that would
// keep the booking button disabled on a complete split.
double writeOffRemainder(double afTeBoeken, const std::array<double, 8> &amounts, double manual, int decimals)
{
    double rest = afTeBoeken - manual;
    for (double a : amounts)
        rest -= a;
    return RoundDec(rest, decimals);
}

} // namespace ksb::documents

namespace {

// The two decimals are only a start value: each StelIn sets the decimals of the currency before it
// fills in an amount.
TTMSFNCEdit *namedAmountEdit(QWidget *parent, const QString &name)
{
    auto *e = new TTMSFNCEdit(parent);
    e->setObjectName(name);
    e->SetEditType(etSignedFloat);
    e->SetPrecision(2);
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(140);
    e->SetFloatValue(0);
    return e;
}

QLabel *namedLabel(QWidget *parent, const QString &text, const QString &name = QString())
{
    auto *l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

QPushButton *bookingButton(QWidget *parent, const QString &text, const char *name)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// A maximum of 1500 in EUR reads "Max.Bedrag : 1500.00 EUR". QString::number ignores the locale,
// so the decimal sign here is a point on every machine.
QString maxText(double max, const QString &munt)
{
    return QStringLiteral("Max.Bedrag : ") + QString::number(max, 'f', 2) + u' ' + munt;
}

void setDecimals(TTMSFNCEdit *e, int decimals)
{
    e->SetPrecision(decimals);
}

} // namespace

// ---- what the dialogs share ----

TAmountDialog::TAmountDialog(QWidget *owner, const char *name, int width, int height) : QDialog(owner)
{
    setObjectName(QLatin1String(name));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    PANELscale = new QWidget(this);
    PANELscale->setObjectName(QStringLiteral("PANELscale"));
    outer->addWidget(PANELscale);
    const int scale = ksb::ui::userScale();
    setFixedSize(ksb::ui::scaled(width, scale), ksb::ui::scaled(height, scale));
}

// When this body runs the derived part is already gone, so a signal or focus event reaching
// Controle would call a pure virtual function. Qt deletes the child widgets only after this body,
// which leaves time to cut both routes, the connections and the event filter. findChildren
// searches recursively and so also finds the fields inside PANELscale.
TAmountDialog::~TAmountDialog()
{
    for (QObject *child : findChildren<QObject *>()) {
        child->disconnect(this);
        child->removeEventFilter(this);
    }
}

QPlainTextEdit *TAmountDialog::commentMemo()
{
    auto *m = new QPlainTextEdit(PANELscale);
    m->setObjectName(QStringLiteral("MEMOcomm"));
    // At least three lines; the rest of the dialog's height, so the fields stand at the
    // top and the buttons at the foot.
    m->setMinimumHeight(70);
    // A plain text edit has no editingFinished signal, so its focus changes are watched through
    // eventFilter instead.
    m->installEventFilter(this);
    return m;
}

// Call this after the buttons exist. The lambda calls the virtual Controle at the moment of the
// click, so the derived dialog's own rules decide; if they fail, the dialog stays open.
void TAmountDialog::connectButtons(QPushButton *ok, QPushButton *cancel)
{
    connect(ok, &QPushButton::clicked, this, [this] {
        if (Controle())
            done(1);
    });
    connect(cancel, &QPushButton::clicked, this, [this] { done(2); });
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
}

void TAmountDialog::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        done(2);
    else if (event->key() == Qt::Key_F12) {
        // F12 does not move the focus, so the field being edited may not have sent editingFinished
        // yet. Controle therefore reads the fields again instead of relying on the button's state.
        if (Controle())
            done(1);
    } else
        QDialog::keyReleaseEvent(event);
}

bool TAmountDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The check is a side effect only: the event still goes on to the memo, which needs it for its
    // cursor.
    if (qobject_cast<QPlainTextEdit *>(watched) && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        Controle();
    return QDialog::eventFilter(watched, event);
}

// Qt holds back the resize event of a hidden window until it is shown, so the first scaling meets
// a panel that the derived constructor has already filled.
void TAmountDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    ksb::ui::applyUserScale(PANELscale, UserSchaal);
}

// Closing the window, or Escape handled by QDialog itself, ends here. The inherited version would
// give 0; this one gives the same 2 as the cancel button.
void TAmountDialog::reject()
{
    done(2);
}

// ---- TKSB0220Form ----

TKSB0220Form::TKSB0220Form(QWidget *owner) : TAmountDialog(owner, "KSB0220Form", 536, 244)
{
    auto *grid = new QGridLayout(PANELscale);
    EDbedrag = namedAmountEdit(PANELscale, QStringLiteral("EDbedrag"));
    LBLmu1 = namedLabel(PANELscale, QString(), QStringLiteral("LBLmu1"));
    LBLmaxbedrag = namedLabel(PANELscale, QString(), QStringLiteral("LBLmaxbedrag"));
    MEMOcomm = commentMemo();
    grid->addWidget(namedLabel(PANELscale, QStringLiteral("Bedrag : ")), 0, 0);
    grid->addWidget(EDbedrag, 0, 1);
    grid->addWidget(LBLmu1, 0, 2);
    grid->addWidget(LBLmaxbedrag, 1, 1, 1, 3);
    grid->addWidget(namedLabel(PANELscale, QStringLiteral("Commentaar : ")), 2, 0, Qt::AlignTop);
    grid->addWidget(MEMOcomm, 2, 1, 1, 3);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(2, 1);
    auto *buttons = new QHBoxLayout;
    BTNok = bookingButton(PANELscale, QStringLiteral("Ok (F12)"), "BTNok");
    BTNcancel = bookingButton(PANELscale, QStringLiteral("Annuleren"), "BTNcancel");
    buttons->addStretch(1);
    buttons->addWidget(BTNok);
    buttons->addWidget(BTNcancel);
    grid->addLayout(buttons, 3, 0, 1, 4);
    TQVBasisDM::SetFormatSettings();
    // Connected only now because Controle writes to BTNok, and setting the field to zero above
    // already changes its text. Following textChanged keeps the button in step with every
    // keystroke.
    connect(EDbedrag, &QLineEdit::textChanged, this, [this] { Controle(); });
    connect(EDbedrag, &QLineEdit::editingFinished, this, [this] { Controle(); });
    connectButtons(BTNok, BTNcancel);
}

// A maximum takes the place of pBedrag: with pBedrag 400 and pMaxBedrag 250 the field opens at
// 250, which is itself allowed.
void TKSB0220Form::StelIn(const QString &pMunt, const QString &pComm, int pDec, int pSoortBoeking, double pBedrag,
                          double pMaxBedrag)
{
    TQVBasisDM::SetFormatSettings();
    setDecimals(EDbedrag, pDec);
    // Must come before the amount is filled in, since that can fire textChanged and so run
    // Controle, which would otherwise test against the maximum of the previous use.
    CurrMaxBedrag = pMaxBedrag;
    LBLmu1->setText(pMunt);
    MEMOcomm->setPlainText(pComm);
    setWindowTitle(pSoortBoeking == 0 ? QStringLiteral("Gedeeltelijk Afpunten") : QStringLiteral("Gewone Boeking"));
    if (pMaxBedrag != -1) {
        LBLmaxbedrag->setText(maxText(pMaxBedrag, pMunt));
        LBLmaxbedrag->setVisible(true);
        EDbedrag->SetFloatValue(pMaxBedrag);
    } else {
        LBLmaxbedrag->setVisible(false);
        EDbedrag->SetFloatValue(pBedrag);
    }
    // Needed although textChanged also checks: an amount equal to the one already shown sends no
    // signal, and a changed maximum would then go unchecked.
    Controle();
}

bool TKSB0220Form::Controle()
{
    AantalFouten = ksb::documents::partialAmountFaults(EDbedrag->FloatValue(), CurrMaxBedrag);
    BTNok->setEnabled(AantalFouten == 0);
    return BTNok->isEnabled();
}

void TKSB0220Form::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog shown again can still have its focus on the button that closed it. The amount then
    // gets the focus with its text selected, so typing replaces the proposal; a focus on another
    // field is left alone.
    if (!focusWidget() || focusWidget() == BTNok || focusWidget() == BTNcancel) {
        EDbedrag->setFocus();
        EDbedrag->selectAll();
    }
}





// ---- TKSB0221Form ----

TKSB0221Form::TKSB0221Form(QWidget *owner) : TAmountDialog(owner, "KSB0221Form", 675, 341)
{
    setWindowTitle(QStringLiteral("Afboeken Verschil"));
    auto *grid = new QGridLayout(PANELscale);
    int mu = 0;
    // Hands out the currency labels in order: 0 to 7 for the account rows, 8 for the manual part,
    // 9 and 10 for the two totals. That fills LBLmu exactly; another labelled row needs a larger
    // array.
    const auto currency = [&]() {
        LBLmu[mu] = namedLabel(PANELscale, QString(), QStringLiteral("LBLmu%1").arg(mu + 1));
        return LBLmu[mu++];
    };
    for (int i = 0; i < 8; ++i) {
        EDbrs[i] = new QLineEdit(CentRekFinDiv[i].trimmed(), PANELscale);
        EDbrs[i]->setObjectName(QStringLiteral("EDbrs%1").arg(i + 1));
        EDbrs[i]->setReadOnly(true);
        EDbrs[i]->setFocusPolicy(Qt::NoFocus);
        EDbrs[i]->setFixedWidth(80);
        EDoms[i] = new QLineEdit(CentRekFinDivOms[i].trimmed(), PANELscale);
        EDoms[i]->setObjectName(QStringLiteral("EDoms%1").arg(i + 1));
        EDoms[i]->setReadOnly(true);
        EDoms[i]->setFocusPolicy(Qt::NoFocus);
        EDbedrag[i] = namedAmountEdit(PANELscale, QStringLiteral("EDbedrag%1").arg(i + 1));
        // An account that is blank after trimming closes its row, and Controle counts such a row
        // as 0.
        EDbedrag[i]->setEnabled(!EDbrs[i]->text().isEmpty());
        grid->addWidget(EDbrs[i], i, 0);
        grid->addWidget(EDoms[i], i, 1);
        grid->addWidget(EDbedrag[i], i, 2);
        grid->addWidget(currency(), i, 3);
    }
    auto *manual = new QLineEdit(QStringLiteral("MANUEEL AFBOEKEN"), PANELscale);
    manual->setReadOnly(true);
    manual->setFocusPolicy(Qt::NoFocus);
    EDmanueel = namedAmountEdit(PANELscale, QStringLiteral("EDmanueel"));
    grid->addWidget(manual, 8, 0, 1, 2);
    grid->addWidget(EDmanueel, 8, 2);
    grid->addWidget(currency(), 8, 3);
    EDsaldo = namedAmountEdit(PANELscale, QStringLiteral("EDsaldo"));
    EDsaldo->setReadOnly(true);
    EDsaldo->setFocusPolicy(Qt::NoFocus);
    EDafteboeken = namedAmountEdit(PANELscale, QStringLiteral("EDafteboeken"));
    EDafteboeken->setReadOnly(true);
    EDafteboeken->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(namedLabel(PANELscale, QStringLiteral("Nog Af te Boeken : ")), 9, 1, Qt::AlignRight);
    grid->addWidget(EDsaldo, 9, 2);
    grid->addWidget(currency(), 9, 3);
    grid->addWidget(namedLabel(PANELscale, QStringLiteral("Af te Boeken Bedrag : ")), 10, 1, Qt::AlignRight);
    grid->addWidget(EDafteboeken, 10, 2);
    grid->addWidget(currency(), 10, 3);
    grid->setColumnStretch(1, 1);
    auto *buttons = new QHBoxLayout;
    BTNboeken = bookingButton(PANELscale, QStringLiteral("Boeken (F12)"), "BTNboeken");
    BTNannuleren = bookingButton(PANELscale, QStringLiteral("Annuleren"), "BTNannuleren");
    buttons->addStretch(1);
    buttons->addWidget(BTNboeken);
    buttons->addWidget(BTNannuleren);
    grid->addLayout(buttons, 11, 0, 1, 4);
    // The remainder is worked out when a field is left, not at each keystroke. The two totals are
    // output only and need no connection.
    for (TTMSFNCEdit *e : EDbedrag)
        connect(e, &QLineEdit::editingFinished, this, [this] { Controle(); });
    connect(EDmanueel, &QLineEdit::editingFinished, this, [this] { Controle(); });
    connectButtons(BTNboeken, BTNannuleren);
    // The first row that has an account gets the focus; if none has one, no focus is set here.
    for (TTMSFNCEdit *e : EDbedrag)
        if (e->isEnabled()) {
            e->setFocus();
            break;
        }
}

void TKSB0221Form::StelIn(const QString &pDocMunt, const QString &pDocFormatB, int pDocMuntDec, double pAfteboeken)
{
    DocMunt = pDocMunt;
    DocFormatB = pDocFormatB;
    DocMuntDec = pDocMuntDec;
    AfTeBoeken = pAfteboeken;
    for (TTMSFNCEdit *e : EDbedrag)
        setDecimals(e, pDocMuntDec);
    for (TTMSFNCEdit *e : {EDafteboeken, EDsaldo, EDmanueel})
        setDecimals(e, pDocMuntDec);
    EDafteboeken->SetFloatValue(AfTeBoeken);
    for (QLabel *l : LBLmu)
        l->setText(pDocMunt);
    for (TTMSFNCEdit *e : EDbedrag)
        e->SetFloatValue(0);
    EDmanueel->SetFloatValue(0);
    Controle();
}

// Of 12.50, a row of 10.00 and a manual 2.50 leave 0 and enable the button. A row of 13.00 leaves
// -0.50, so splitting too much is refused like too little. A negative difference needs negative
// amounts.
bool TKSB0221Form::Controle()
{
    std::array<double, 8> amounts{};
    for (int i = 0; i < 8; ++i)
        amounts[i] = EDbedrag[i]->isEnabled() ? EDbedrag[i]->FloatValue() : 0;
    SaldoAfTeBoeken = ksb::documents::writeOffRemainder(AfTeBoeken, amounts, EDmanueel->FloatValue(), DocMuntDec);
    EDsaldo->SetFloatValue(SaldoAfTeBoeken);
    BTNboeken->setEnabled(SaldoAfTeBoeken == 0);
    return BTNboeken->isEnabled();
}

void TKSB0221Form::keyReleaseEvent(QKeyEvent *event)
{
    // Enter on the enabled button books, as F12 does.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && focusWidget() == BTNboeken
        && BTNboeken->isEnabled()) {
        done(1);
        return;
    }
    TAmountDialog::keyReleaseEvent(event);
}



// ---- TKSB0222Form ----

TKSB0222Form::TKSB0222Form(QWidget *owner) : TAmountDialog(owner, "KSB0222Form", 486, 261)
{
    setWindowTitle(QStringLiteral("Boeking Grootboekrekening"));
    auto *grid = new QGridLayout(PANELscale);
    EDdbdoc = namedAmountEdit(PANELscale, QStringLiteral("EDdbdoc"));
    EDcrdoc = namedAmountEdit(PANELscale, QStringLiteral("EDcrdoc"));
    LBLmu1 = namedLabel(PANELscale, QString(), QStringLiteral("LBLmu1"));
    LBLmu2 = namedLabel(PANELscale, QString(), QStringLiteral("LBLmu2"));
    LBLmaxbedrag = namedLabel(PANELscale, QString(), QStringLiteral("LBLmaxbedrag"));
    MEMOcomm = commentMemo();
    grid->addWidget(namedLabel(PANELscale, QStringLiteral("Debet")), 0, 1);
    grid->addWidget(namedLabel(PANELscale, QStringLiteral("Credit")), 0, 3);
    grid->addWidget(namedLabel(PANELscale, QStringLiteral("Bedrag : ")), 1, 0);
    grid->addWidget(EDdbdoc, 1, 1);
    grid->addWidget(LBLmu1, 1, 2);
    grid->addWidget(EDcrdoc, 1, 3);
    grid->addWidget(LBLmu2, 1, 4);
    grid->addWidget(LBLmaxbedrag, 2, 1, 1, 4);
    grid->addWidget(namedLabel(PANELscale, QStringLiteral("Commentaar : ")), 3, 0, Qt::AlignTop);
    grid->addWidget(MEMOcomm, 3, 1, 1, 4);
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(3, 1);
    auto *buttons = new QHBoxLayout;
    BTNok = bookingButton(PANELscale, QStringLiteral("Ok (F12)"), "BTNok");
    BTNcancel = bookingButton(PANELscale, QStringLiteral("Annuleren"), "BTNcancel");
    buttons->addStretch(1);
    buttons->addWidget(BTNok);
    buttons->addWidget(BTNcancel);
    grid->addLayout(buttons, 4, 0, 1, 5);
    // Either side rechecks the pair, because filling one can make the other wrong.
    for (TTMSFNCEdit *e : {EDdbdoc, EDcrdoc}) {
        connect(e, &QLineEdit::editingFinished, this, [this] { Controle(); });
        connect(e, &QLineEdit::textChanged, this, [this] { Controle(); });
    }
    connectButtons(BTNok, BTNcancel);
}

void TKSB0222Form::StelIn(const QString &pMunt, const QString &pComm, int pDec, int pSoortBoeking, double pBedrag,
                          double pMaxBedrag)
{
    CurrMaxBedrag = pMaxBedrag;
    setDecimals(EDdbdoc, pDec);
    setDecimals(EDcrdoc, pDec);
    LBLmu1->setText(pMunt);
    LBLmu2->setText(pMunt);
    MEMOcomm->setPlainText(pComm);
    setWindowTitle(pSoortBoeking == 0 ? QStringLiteral("Afpunten op Grootboekrekening")
                                      : QStringLiteral("Gewone Boeking op Grootboekrekening"));
    // The sign picks the side: -75.20 becomes debit 0 and credit 75.20, and 100 becomes debit 100
    // and credit 0. The credit is written without its sign because a negative side counts as a
    // fault. A proposal of 0 leaves both empty and OK disabled.
    const double proposed = pMaxBedrag != -1 ? pMaxBedrag : pBedrag;
    LBLmaxbedrag->setVisible(pMaxBedrag != -1);
    if (pMaxBedrag != -1)
        LBLmaxbedrag->setText(maxText(pMaxBedrag, pMunt));
    EDdbdoc->SetFloatValue(proposed > 0 ? proposed : 0);
    EDcrdoc->SetFloatValue(proposed > 0 ? 0 : std::abs(proposed));
    // While the two fields are filled one after the other, a credit from an earlier use can stand
    // beside the new debit and disable OK for a moment; this last check judges the final pair.
    Controle();
    EDdbdoc->setFocus();
    EDdbdoc->selectAll();
}

// Runs for each change on either side, so it only reads the fields and sets the button; writing an
// amount here would fire textChanged and call it again.
bool TKSB0222Form::Controle()
{
    AantalFouten = ksb::documents::ledgerAmountFaults(EDdbdoc->FloatValue(), EDcrdoc->FloatValue(), CurrMaxBedrag);
    BTNok->setEnabled(AantalFouten == 0);
    return BTNok->isEnabled();
}




