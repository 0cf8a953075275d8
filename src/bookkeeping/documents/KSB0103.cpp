/*
 * Edits two amounts of one document, turnover and VAT, and sends them to the server. StelIn copies
 * the document's key, currency and rate and fills the fields; Bewaren builds a new record from
 * those copies and the typed amounts. StelIn therefore has to run before Ok can store anything
 * meaningful.
 */
#include "KSB0103.h"

#include "FrameKit.h"

#include "BASE500Objects.h"
#include "DMForm.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "ServerMethods.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

#include <exception>

using namespace ksb::documents::frames;

TKSB0103Frame::TKSB0103Frame(TDMForm *dm, QWidget *owner) : TLineFrame(owner), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB0103Frame"));
    auto *g = new QGridLayout(this);
    LBLtitel = named("LBLtitel", new QLabel(QStringLiteral("Aanpassen bedragen BTW-Listing"), this));
    LBLtitel->setStyleSheet(QStringLiteral("font-weight: bold;"));
    EDbtwlomzet = amountEdit("EDbtwlomzet", this);
    EDbtwlBtw = amountEdit("EDbtwlBtw", this);
    LBLbtwlmu1 = named("LBLbtwlmu1", new QLabel(this));
    LBLbtwlmu2 = named("LBLbtwlmu2", new QLabel(this));
    BTNbtwlok = button("BTNbtwlok", QStringLiteral("Ok (F12)"), this);
    BTNbtwlcancel = button("BTNbtwlcancel", QStringLiteral("Annuleren"), this);
    g->addWidget(LBLtitel, 0, 0, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Omzet : "), this), 1, 0);
    g->addWidget(EDbtwlomzet, 1, 1);
    g->addWidget(LBLbtwlmu1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("BTW : "), this), 2, 0);
    g->addWidget(EDbtwlBtw, 2, 1);
    g->addWidget(LBLbtwlmu2, 2, 2);
    g->addWidget(BTNbtwlok, 1, 3);
    g->addWidget(BTNbtwlcancel, 2, 3);
    g->setColumnStretch(2, 1);
    g->setRowStretch(3, 1);
    resize(700, 140);
    connect(BTNbtwlok, &QPushButton::clicked, this, [this] { Bewaren(); });
    connect(BTNbtwlcancel, &QPushButton::clicked, this, [this] { FireClose(); });
}

// Copies the values it needs, so the caller's record need not outlive the call. pMuntDec sets the
// decimals of both amounts, so 2 shows cents and 0 whole units.
void TKSB0103Frame::StelIn(const TDOCh &pDOCh, int pMuntDec)
{
    CurrBjnr = pDOCh.Bjnr;
    CurrSoortDoc = pDOCh.SoortDoc;
    CurrDagb = pDOCh.Dagb;
    CurrVolgnr = pDOCh.Volgnr;
    CurrMunt = pDOCh.Munt;
    CurrKoers = pDOCh.Koers;
    EDbtwlomzet->setText(amountText(pDOCh.LOmzDoc, pMuntDec));
    EDbtwlBtw->setText(amountText(pDOCh.LBtwDoc, pMuntDec));
    LBLbtwlmu1->setText(CurrMunt);
    LBLbtwlmu2->setText(CurrMunt);
}

void TKSB0103Frame::Bewaren()
{
    const QString fault = QStringLiteral("BTW Listing kon niet worden gewijzigd !");
    try {
        // Only the key, currency, rate and the two amounts are filled in; the other fields stay as
        // makeRecord leaves them.
        auto h = ksb::datasnap::makeRecord<TDOCh>();
        h->Bjnr = CurrBjnr;
        h->SoortDoc = CurrSoortDoc;
        h->Dagb = CurrDagb;
        h->Volgnr = CurrVolgnr;
        h->Munt = CurrMunt;
        h->Koers = CurrKoers;
        h->LOmzDoc = amountOf(EDbtwlomzet);
        h->LBtwDoc = amountOf(EDbtwlBtw);
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        std::unique_ptr<TResult> result;
        if (proxy)
            result = proxy->B_DOC_AV_UpdateBTWL(h.get());
        // A null result, from a missing data module or proxy, is reported like a refusal by the
        // server.
        if (!result || !result->IsSuccess)
            MsgErrorEx(1, {}, fault, result.get(), this);
    } catch (const std::exception &e) {
        MsgErrorEx(1, {}, fault, QString::fromUtf8(e.what()), QString());
    }
    // Stands after the try block so that the frame also closes when an exception was caught and
    // shown.
    FireClose();
}

bool TKSB0103Frame::FrameKey(QKeyEvent *event)
{
    // KSB0104 passes its Ok button here; this frame has no check that disables Ok, so it passes
    // nullptr.
    return OkOfSluiten(event, nullptr, [this] { Bewaren(); });
}
