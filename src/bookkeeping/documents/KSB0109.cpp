/*
 * Moves a journal line from its present account to one picked in the account lookup. StelIn runs
 * first: it stores the key of the line, asks the server whether a periodic booking is linked and
 * shows the matching choice. BrsOk is the gate for Ok: ZoekRekening sets it after a pick, typing
 * in the account field or entering it clears it, and Controle copies it to the button. Bewaren
 * sends the key, both accounts and the choice in one call.
 */
#include "KSB0109.h"

#include "FrameKit.h"

#include "BASE500Objects.h"
#include "DMForm.h"
#include "MessageBox.h"
#include "Pickers.h"
#include "ServerMethods.h"
#include "WindowKit.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

#include <exception>

using namespace ksb::documents::frames;

TKSB0109Frame::TKSB0109Frame(TDMForm *dm, QWidget *owner) : TLineFrame(owner), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB0109Frame"));
    auto *g = new QGridLayout(this);
    LBLvanbrs = named("LBLvanbrs", new QLabel(this));
    LBLvanoms = named("LBLvanoms", new QLabel(this));
    EDnaarbrs = named("EDnaarbrs", new QLineEdit(this));
    // QLineEdit applies this limit to setText too, so a number filled in by ZoekRekening is also
    // cut at six characters.
    EDnaarbrs->setMaxLength(6);
    LBLnaaroms = named("LBLnaaroms", new QLabel(this));
    LBLperjpmessage = named(
        "LBLperjpmessage",
        new QLabel(QStringLiteral("OPGELET  : Deze boekingslijn is gekoppeld aan een Periodieke boeking"), this));
    LBLperjpmessage->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    LBLperjpactie = named("LBLperjpactie", new QLabel(QStringLiteral("Periodieke Boeking : "), this));
    CBperjpactie = named("CBperjpactie", new QComboBox(this));
    // Bewaren sends the position of the chosen entry: 0 leaves the periodic booking as it is, 1
    // moves its future bookings to the new account. Reordering the items would change the meaning
    // of the call.
    CBperjpactie->addItems({QStringLiteral("Periodieke boeking ongewijzgd laten"),
                            QStringLiteral("Periodieke Boeking aanpassen naar nieuwe Rekening (enkel toekomstige "
                                           "boekingen)")});
    BTNok = button("BTNok", QStringLiteral("Ok (F12)"), this);
    BTNcancel = button("BTNcancel", QStringLiteral("Annuleren"), this);
    g->addWidget(new QLabel(QStringLiteral("Van Rekening : "), this), 0, 0);
    g->addWidget(LBLvanbrs, 0, 1);
    g->addWidget(LBLvanoms, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Naar Rekening (F3) : "), this), 1, 0);
    g->addWidget(EDnaarbrs, 1, 1);
    g->addWidget(LBLnaaroms, 1, 2);
    g->addWidget(LBLperjpmessage, 2, 0, 1, 3);
    g->addWidget(LBLperjpactie, 3, 0);
    g->addWidget(CBperjpactie, 3, 1, 1, 2);
    g->addWidget(BTNok, 0, 3);
    g->addWidget(BTNcancel, 1, 3);
    g->setColumnStretch(2, 1);
    g->setRowStretch(4, 1);
    const int scale = ksb::ui::userScale();
    resize(ksb::ui::scaled(800, scale), ksb::ui::scaled(180, scale));
    EDnaarbrs->installEventFilter(this);
    ksb::ui::keepEnter(EDnaarbrs);
    connect(EDnaarbrs, &QLineEdit::returnPressed, this, [this] { ZoekRekening(); });
    // textEdited fires for typing but not for setText, so filling in a picked account does not
    // undo the approval ZoekRekening gives it.
    connect(EDnaarbrs, &QLineEdit::textEdited, this, [this] {
        BrsOk = false;
        Controle();
    });
    connect(BTNok, &QPushButton::clicked, this, [this] { Bewaren(); });
    connect(BTNcancel, &QPushButton::clicked, this, [this] { FireClose(); });
}

bool TKSB0109Frame::eventFilter(QObject *watched, QEvent *event)
{
    // Entering the field withdraws an earlier pick, even if nothing is typed afterwards; the
    // account must be picked again before Ok is enabled.
    if (watched == EDnaarbrs && event->type() == QEvent::FocusIn) {
        BrsOk = false;
        Controle();
    }
    return TLineFrame::eventFilter(watched, event);
}

void TKSB0109Frame::StelIn(int pBjnr, const QString &pSoortDoc, const QString &pDagb, int pVolgnr, int pLynnr,
                           int pLynnr2, int pVolgnr2, const QString &pBrs, const QString &pOms)
{
    LBLvanbrs->setText(pBrs);
    LBLvanoms->setText(pOms);
    LBLnaaroms->clear();
    CurrBjnr = pBjnr;
    CurrSoortDoc = pSoortDoc;
    CurrDagb = pDagb;
    CurrVolgnr = pVolgnr;
    CurrLynnr = pLynnr;
    CurrLynnr2 = pLynnr2;
    CurrVolgnr2 = pVolgnr2;
    // A line that a periodic booking was made from: the check reports no success.
    CurrPerJP = 0;
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        // Thrown so that a missing connection ends in the same message as a failing call.
        // CurrPerJP is still 0 here, so the periodic choice stays hidden.
        if (!proxy)
            throw std::runtime_error("Geen verbinding met de server");
        const auto check = proxy->B_PERJP_Check(CurrBjnr, CurrSoortDoc, CurrDagb, CurrVolgnr, CurrLynnr, CurrLynnr2,
                                                CurrVolgnr2);
        if (!check || !check->IsSuccess)
            CurrPerJP = 1;
    } catch (const std::exception &e) {
        MsgErrorEx(0, {}, QStringLiteral("FOUT : bij controleren op dubbele boeking"), QString::fromUtf8(e.what()),
                   QString());
    }
    const bool linked = CurrPerJP == 1;
    LBLperjpmessage->setVisible(linked);
    LBLperjpactie->setVisible(linked);
    CBperjpactie->setVisible(linked);
    // Linked lines default to adapting the periodic booking. Without a link the hidden box goes
    // back to 0, because Bewaren sends its index in both cases.
    CBperjpactie->setCurrentIndex(linked ? 1 : 0);
    EDnaarbrs->clear();
    BrsOk = false;
    Controle();
}

void TKSB0109Frame::Controle()
{
    BTNok->setEnabled(BrsOk);
}

void TKSB0109Frame::ZoekRekening()
{
    auto &lookup = ksb::session::accountLookup();
    if (lookup.installed()) {
        if (const auto picked = lookup.ZoekRekening(this, EDnaarbrs->text().trimmed(), 0)) {
            EDnaarbrs->setText(picked->brs.trimmed());
            LBLnaaroms->setText(picked->oms.trimmed());
            BrsOk = true;
        }
    }
    Controle();
    if (BTNok->isEnabled())
        BTNok->setFocus();
    else
        EDnaarbrs->setFocus();
}

// Does not test BrsOk itself; the enabled state of BTNok carries that check. A missing proxy
// leaves result empty and takes the same path as a refusal. A successful change can still carry a
// warning, shown when xWarn is above zero.
void TKSB0109Frame::Bewaren()
{
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        std::unique_ptr<TResult> result;
        if (proxy)
            result = proxy->B_DOC_D2_ChangeBrs(CurrBjnr, CurrSoortDoc, CurrDagb, CurrVolgnr, CurrLynnr, CurrLynnr2,
                                               CurrVolgnr2, LBLvanbrs->text(), EDnaarbrs->text(), LBLnaaroms->text(),
                                               CBperjpactie->currentIndex());
        if (!result || !result->IsSuccess)
            MsgErrorEx(1, {}, QStringLiteral("Rekening kon niet worden gewijzigd  !"), result.get(), this);
        else if (result->xWarn > 0)
            MsgWarning2(0, {}, result->ExtMss, this);
    } catch (const std::exception &e) {
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Rekening kon niet worden gewijzigd  !"), QString::fromUtf8(e.what()),
                   QString(), this);
    }
    FireClose();
}

bool TKSB0109Frame::FrameKey(QKeyEvent *event)
{
    // F3 only brings the focus to the field; if it was elsewhere, eventFilter then clears BrsOk.
    // The lookup itself opens on Enter.
    if (event->key() == Qt::Key_F3) {
        EDnaarbrs->setFocus();
        return true;
    }
    return OkOfSluiten(event, BTNok, [this] { Bewaren(); });
}
