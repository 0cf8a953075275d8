/*
 * Asks for the heading of a new bank statement: its number, date, opening and closing balance,
 * exchange rate and comment. StelIn takes over the journal, account and currency, then fills the
 * fields in a fixed order: date, rate, last statement. The rate depends on the date, and the
 * balances depend on the number of decimals settled along with the rate. Controle tests the date
 * and thereby decides whether Ok can be used. The dialog books nothing itself; it ends with 1 for
 * Ok or 2 for cancel and keeps the entered values in its fields.
 */
#include "KSB0201.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "Format.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "QV5Controls.h"
#include "QVCalendar.h"
#include "WindowKit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ClientVar;

namespace {

// The kind of number and its decimals are set before the value, so the starting 0 is already shown
// in the right form.
TTMSFNCEdit *numberEdit(QWidget *parent, const char *name, TEditType type, int decimals)
{
    auto *e = new TTMSFNCEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->SetEditType(type);
    e->SetPrecision(decimals);
    e->setAlignment(Qt::AlignRight);
    e->SetFloatValue(0);
    return e;
}

// A balance as amounts read everywhere else ("1 234.56"), with the currency's decimals;
// the field reads it back with or without the thousands separator.
void showAmount(TTMSFNCEdit *edit, double value, int decimals)
{
    edit->SetPrecision(decimals);
    edit->setText(ksb::rtl::FormatFloat(MakeFormatB(decimals), value));
}

QLabel *captionLabel(QWidget *parent, const QString &text, const char *name = nullptr)
{
    auto *l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QLatin1String(name));
    return l;
}

} // namespace

TKSB0201Form::TKSB0201Form(TDMForm *dm, QWidget *owner) : QDialog(owner), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB0201Form"));
    setWindowFlags(windowFlags() & ~Qt::WindowSystemMenuHint);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // All fields sit on this one widget, so that resizeEvent can scale the whole content through
    // it.
    LYscale = new QWidget(this);
    LYscale->setObjectName(QStringLiteral("LYscale"));
    outer->addWidget(LYscale);
    auto *grid = new QGridLayout;
    auto *main = new QVBoxLayout(LYscale);
    main->addLayout(grid);

    EDfin_doc = numberEdit(LYscale, "EDfin_doc", etNumeric, 0);
    EDfin_doc->setMaxLength(8);
    EDfin_doc->setFixedWidth(110);
    EDfin_revisie = new QLineEdit(LYscale);
    EDfin_revisie->setObjectName(QStringLiteral("EDfin_revisie"));
    EDfin_revisie->setFocusPolicy(Qt::ClickFocus); // skipped by Tab
    EDfin_revisie->setFixedWidth(40);
    auto *docRow = new QHBoxLayout;
    docRow->addWidget(EDfin_doc);
    docRow->addWidget(captionLabel(LYscale, QStringLiteral("/")));
    docRow->addWidget(EDfin_revisie);
    docRow->addStretch(1);
    grid->addWidget(captionLabel(LYscale, QStringLiteral("Uittreksel : ")), 0, 0);
    grid->addLayout(docRow, 0, 1, 1, 3);

    EDfin_bdatum = new TQVCalendar(LYscale);
    EDfin_bdatum->setObjectName(QStringLiteral("EDfin_bdatum"));
    EDfin_bdatum->setFixedWidth(150);
    grid->addWidget(captionLabel(LYscale, QStringLiteral("Datum : ")), 1, 0);
    grid->addWidget(EDfin_bdatum, 1, 1);

    // Two decimals are only a start: LeesMuntKoers shows both balances again with the decimals of
    // the currency.
    EDfin_bs = numberEdit(LYscale, "EDfin_bs", etSignedFloat, 2);
    EDfin_bs->setFixedWidth(150);
    LBLfin_mu1 = captionLabel(LYscale, QString(), "LBLfin_mu1");
    LBLfin_saldo = captionLabel(LYscale, QStringLiteral("(Saldo Rekening)"), "LBLfin_saldo");
    grid->addWidget(captionLabel(LYscale, QStringLiteral("Beginsaldo : ")), 2, 0);
    grid->addWidget(EDfin_bs, 2, 1);
    grid->addWidget(LBLfin_mu1, 2, 2);
    grid->addWidget(LBLfin_saldo, 2, 3);

    EDfin_es = numberEdit(LYscale, "EDfin_es", etSignedFloat, 2);
    EDfin_es->setFixedWidth(150);
    LBLfin_mu2 = captionLabel(LYscale, QString(), "LBLfin_mu2");
    grid->addWidget(captionLabel(LYscale, QStringLiteral("Eindsaldo")), 3, 0);
    grid->addWidget(EDfin_es, 3, 1);
    grid->addWidget(LBLfin_mu2, 3, 2);

    EDfin_koers = numberEdit(LYscale, "EDfin_koers", etSignedFloat, 8);
    EDfin_koers->setFixedWidth(150);
    grid->addWidget(captionLabel(LYscale, QStringLiteral("Koers : ")), 4, 0);
    grid->addWidget(EDfin_koers, 4, 1);

    MEMOcomm = new QPlainTextEdit(LYscale);
    MEMOcomm->setObjectName(QStringLiteral("MEMOcomm"));
    // Tab leaves the comment instead of putting a tab character in it. Enter needs the event
    // filter for the same effect.
    MEMOcomm->setTabChangesFocus(true);
    MEMOcomm->setFixedHeight(48);
    MEMOcomm->installEventFilter(this);
    grid->addWidget(captionLabel(LYscale, QStringLiteral("Commentaar : ")), 5, 0, Qt::AlignTop);
    grid->addWidget(MEMOcomm, 5, 1, 1, 3);
    grid->setColumnStretch(3, 1);

    auto *bottom = new QHBoxLayout;
    LBLerr = captionLabel(LYscale, QString(), "LBLerr");
    LBLerr->setStyleSheet(QStringLiteral("color: red;"));
    LBLerr->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LBLerr->setWordWrap(true);
    BTNok = new QPushButton(QStringLiteral("Ok "), LYscale);
    BTNok->setObjectName(QStringLiteral("BTNok"));
    BTNcancel = new QPushButton(QStringLiteral("Annuleren"), LYscale);
    BTNcancel->setObjectName(QStringLiteral("BTNcancel"));
    bottom->addWidget(LBLerr, 1);
    bottom->addWidget(BTNok, 0, Qt::AlignBottom);
    bottom->addWidget(BTNcancel, 0, Qt::AlignBottom);
    main->addLayout(bottom, 1);

    const int scale = ksb::ui::userScale();
    resize(ksb::ui::scaled(640, scale), ksb::ui::scaled(288, scale));
    // The caller must compare with 1 and 2. The 1 equals QDialog's Accepted, but the 2 for cancel
    // differs from its Rejected, which is 0.
    connect(BTNok, &QPushButton::clicked, this, [this] { done(1); });
    connect(BTNcancel, &QPushButton::clicked, this, [this] { done(2); });
    // Leaving the date reads the rate of that day and checks the date again, so a date
    // outside the year or the active period can never be confirmed.
    connect(EDfin_bdatum, &TQVCalendar::OnExit, this, [this] {
        LeesMuntKoers();
        Controle();
    });
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
}

// The limits themselves are allowed dates. The two tests are independent: in a calendar year with
// March as active period, 15 April gives only the second message, and a date in the next year
// gives both.
QStringList TKSB0201Form::DateErrors(TDateTime date)
{
    QStringList errors;
    if (date < BJVanDatum || date > BJTotDatum)
        errors << QStringLiteral("FOUT : Datum valt buiten het boekjaar !");
    if (date < AktPerVanDatum || date > AktPerTotDatum)
        errors << QStringLiteral("FOUT : Datum valt buiten de Aktieve periode !");
    return errors;
}

// A date before the year becomes its first day and one after it the last day. The active period
// isn't looked at, so Controle can still refuse the result.
TDateTime TKSB0201Form::ClampIntoYear(TDateTime date)
{
    if (date < BJVanDatum)
        return BJVanDatum;
    if (date > BJTotDatum)
        return BJTotDatum;
    return date;
}

// Prepares the dialog for one journal; pOms isn't used and the result is true in every case.
bool TKSB0201Form::StelIn(const QString &pDagb, const QString &pOms, const QString &pBrs, const QString &pMunt,
                          int pMuntDec, TDateTime pDatum)
{
    Q_UNUSED(pOms);
    TQVBasisDM::SetFormatSettings();
    CurrDagb = pDagb;
    CurrBrs = pBrs;
    CurrMunt = pMunt;
    CurrMuntDec = pMuntDec;
    setWindowTitle(QStringLiteral("Toevoegen Financieel uittreksel ") + CurrDagb);
    // The date must be in the field first, because LeesMuntKoers asks for the rate of the date it
    // finds there.
    EDfin_bdatum->SetDate(ClampIntoYear(pDatum));
    // Comes before the last statement is read: for the default currency it replaces CurrMuntDec,
    // which the opening balance is rounded with.
    LeesMuntKoers();
    LeesLaatsteUittreksel();
    // LeesLaatsteUittreksel checks too, but an exception there skips its check, and Ok must be set
    // in that case as well.
    Controle();
    EDfin_bdatum->setFocus();
    return true;
}

void TKSB0201Form::LeesMuntKoers()
{
    // Both codes are trimmed, so padding spaces don't make the default currency look like a
    // foreign one.
    if (CurrMunt.trimmed() != DefaultMunt.trimmed()) {
        CurrMuntSymbool = CurrMunt;
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (proxy) {
            const auto r = proxy->B_LeesKoers(CurrMunt.trimmed(), EDfin_bdatum->Date());
            // After a failed read the field keeps its earlier rate, which may belong to another
            // date; the user is told and can type one.
            if (r && r->IsSuccess)
                EDfin_koers->SetFloatValue(r->DPar1);
            else
                MsgError(0, {}, QStringLiteral("FOUT : Munt/Koers kon niet worden ingelezen"), this);
        }
        EDfin_koers->setEnabled(true);
    } else {
        // The default currency has a fixed rate of 1 that can't be edited, and its own decimals go
        // before those passed to StelIn.
        EDfin_koers->SetFloatValue(1);
        EDfin_koers->setEnabled(false);
        CurrMuntSymbool = DefaultMuntSymbool;
        CurrMuntDec = DefaultDec;
    }
    LBLfin_mu1->setText(CurrMunt);
    LBLfin_mu2->setText(CurrMunt);
    // The amounts are read back from the fields and only shown anew, so a balance already typed
    // survives a change of date.
    for (TTMSFNCEdit *e : {EDfin_bs, EDfin_es})
        showAmount(e, e->FloatValue(), CurrMuntDec);
    TQVBasisDM::SetFormatSettings();
}

// Proposes the next number and the opening balance from the last statement of this journal. An
// exception is reported here, so the dialog can still be filled in by hand.
void TKSB0201Form::LeesLaatsteUittreksel()
{
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        const auto r = proxy ? proxy->B_DOC_H_GetLastDocnr(BJnr, QStringLiteral("F"), CurrDagb) : nullptr;
        if (r && r->IsSuccess) {
            bool whole = false;
            // A last number "41" gives 42. An empty text or one that isn't a whole number counts
            // as 0 and gives 1.
            const int last = r->Par1.trimmed().toInt(&whole);
            EDfin_doc->SetFloatValue((whole ? last : 0) + 1);
            showAmount(EDfin_bs, RoundDec(r->DPar1, CurrMuntDec), CurrMuntDec);
            // The balance in this hint is in the default currency, unlike the opening balance
            // beside it, which has the statement's currency and decimals.
            LBLfin_saldo->setText(QStringLiteral("(Saldo Grootboekrekening ") + CurrBrs + QStringLiteral(" : ")
                                  + ksb::rtl::FormatFloat(FormatB, r->DPar2) + u' ' + DefaultMuntSymbool
                                  + u')');
            // The server counts the provisional bookings with the definitive ones; the
            // dashboard's bank balances count only the definitive: the hint says which.
            LBLfin_saldo->setToolTip(
                QStringLiteral("Saldo over de voorlopig en definitief geboekte documenten van het boekjaar"));
        } else {
            // Without a usable answer the journal starts at number 1 with a balance of 0, and no
            // message is shown.
            EDfin_doc->SetFloatValue(1);
            showAmount(EDfin_bs, 0, CurrMuntDec);
        }
        Controle();
    } catch (const std::exception &e) {
        MsgError(0, {},
                 QStringLiteral("FOUT : Bij opzoeken laatste Uittreksel\r\r") + QString::fromUtf8(e.what()), this);
    }
}

// Runs the date tests, shows the messages one to a line and enables Ok only when there are none.
// It is called after filling, on leaving the date and with F6.
bool TKSB0201Form::Controle()
{
    AantalFouten = 0;
    SLTemp = DateErrors(EDfin_bdatum->Date());
    AantalFouten = int(SLTemp.size());
    LBLerr->setText(SLTemp.join(u'\n'));
    BTNok->setEnabled(AantalFouten == 0);
    return AantalFouten == 0;
}

// Works on the release of a key, not the press. F12 follows the state of Ok, so it can't confirm a
// date that the button refuses.
void TKSB0201Form::keyReleaseEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        done(2);
        return;
    case Qt::Key_F6:
        Controle();
        return;
    case Qt::Key_F12:
        if (BTNok->isEnabled())
            done(1);
        return;
    default:
        QDialog::keyReleaseEvent(event);
    }
}

bool TKSB0201Form::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the comment moves on as in every other field.
    if (watched == MEMOcomm && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Returning true keeps the key from the comment field, so no line break is added.
            // Other keys reach it as usual.
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TKSB0201Form::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The content is scaled again at each change of size, after the base class has handled the
    // event.
    ksb::ui::applyUserScale(LYscale, UserSchaal);
}

// QDialog calls this for its own Escape key and for the window's close button. The override gives
// these the same result 2 as the cancel button, in place of the standard 0.
void TKSB0201Form::reject()
{
    done(2);
}
