/*
 * Lets the user pick the actual-use choice of a document and stores its list position on the
 * server. StelIn sets the document key and the present choice; Bewaren sends the new one and, on
 * success, marks the frame as saved and closes it.
 */
#include "KSB0114.h"

#include "FrameKit.h"

#include "BASE500Objects.h"
#include "DMForm.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "ServerMethods.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

#include <cmath>

using namespace ksb::documents::frames;

TKSB0114Frame::TKSB0114Frame(TDMForm *dm, QWidget *owner) : TLineFrame(owner), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB0114Frame"));
    auto *g = new QGridLayout(this);
    CBwerkelijkgebruik = named("CBwerkelijkgebruik", new QComboBox(this));
    // The position in this list is the stored value, 0 to 3, so the order of the texts must not
    // change.
    CBwerkelijkgebruik->addItems({QStringLiteral("(nog niet geselecteerd)"), QStringLiteral("Werkelijk gebruik aan 100%"),
                                  QStringLiteral("Werkelijk gebruik aan 0%"),
                                  QStringLiteral("Werkelijk gebruik met variabel %")});
    BTNsave = button("BTNsave", QStringLiteral("Ok (F12)"), this);
    Annuleren = button("Annuleren", QStringLiteral("Annuleren"), this);
    g->addWidget(new QLabel(QStringLiteral("Werkelijk gebruik : "), this), 0, 0);
    g->addWidget(CBwerkelijkgebruik, 0, 1);
    g->addWidget(BTNsave, 0, 2);
    g->addWidget(Annuleren, 1, 2);
    g->setColumnStretch(1, 1);
    g->setRowStretch(2, 1);
    resize(700, 308);
    connect(BTNsave, &QPushButton::clicked, this, [this] { Bewaren(); });
    connect(Annuleren, &QPushButton::clicked, this, [this] { FireClose(); });
}

bool TKSB0114Frame::StelIn(const TDOCh &pDOCh)
{
    CurrBjnr = pDOCh.Bjnr;
    CurrSoortDoc = pDOCh.SoortDoc;
    CurrDagb = pDOCh.Dagb;
    CurrVolgnr = pDOCh.Volgnr;
    // The frame is reused, so an earlier save must not count for this document.
    m_saved = false;
    // The choice arrives in a floating-point field: 2.0 becomes position 2, and a value outside
    // the list, such as 7, falls back to position 0.
    const int es = int(std::lround(pDOCh.Es));
    CBwerkelijkgebruik->setCurrentIndex(es >= 0 && es < CBwerkelijkgebruik->count() ? es : 0);
    return true;
}

void TKSB0114Frame::Bewaren()
{
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    // Stays null without a server client, which then leads to the same message as a refusal.
    std::unique_ptr<TResult> result;
    if (proxy)
        result = proxy->B_DOC_A_UpdateWG(CurrBjnr, CurrSoortDoc, CurrDagb, CurrVolgnr,
                                         CBwerkelijkgebruik->currentIndex());
    if (result && result->IsSuccess) {
        // Set before closing, so that Bewaard() is already true when the host reacts to the close.
        m_saved = true;
        FireClose();
        return;
    }
    MsgErrorEx(1, {}, QStringLiteral("Aanpassen Werkgelijk gebruik niet mogelijk "), result.get(), this);
}

bool TKSB0114Frame::FrameKey(QKeyEvent *event)
{
    return OkOfSluiten(event, nullptr, [this] { Bewaren(); });
}
