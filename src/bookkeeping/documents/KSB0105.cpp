/*
 * Lets the user set an intra-community code and amount for one document line and sends them to the
 * server. StelIn has to run first: it keeps the key of the line in the Curr fields and fills the
 * inputs, and Bewaren later sends that key along with what the inputs then hold. Bewaren closes
 * the frame whatever the outcome, while Annuleren closes it without a server call.
 */
#include "KSB0105.h"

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

#include <exception>

using namespace ksb::documents::frames;

TKSB0105Frame::TKSB0105Frame(TDMForm *dm, QWidget *owner) : TLineFrame(owner), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB0105Frame"));
    auto *g = new QGridLayout(this);
    CBiclcode = named("CBiclcode", new QComboBox(this));
    // The item text is itself the code: StelIn looks it up with findText and Bewaren sends
    // currentText, so a longer caption here would change what is stored.
    CBiclcode->addItems({QStringLiteral("L"), QStringLiteral("S")});
    EDiclbedrag = amountEdit("EDiclbedrag", this);
    LBLmu = named("LBLmu", new QLabel(this));
    BTNok = button("BTNok", QStringLiteral("Ok (F12)"), this);
    BTNcancel = button("BTNcancel", QStringLiteral("Annuleren"), this);
    auto *title = new QLabel(QStringLiteral("IC Listing"), this);
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    g->addWidget(title, 0, 0, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("IC-Code : "), this), 1, 0);
    g->addWidget(CBiclcode, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Bedrag : "), this), 2, 0);
    g->addWidget(EDiclbedrag, 2, 1);
    g->addWidget(LBLmu, 2, 2);
    g->addWidget(BTNok, 1, 3);
    g->addWidget(BTNcancel, 2, 3);
    g->setColumnStretch(2, 1);
    g->setRowStretch(3, 1);
    resize(700, 140);
    connect(BTNok, &QPushButton::clicked, this, [this] { Bewaren(); });
    connect(BTNcancel, &QPushButton::clicked, this, [this] { FireClose(); });
}

// The unnamed parameter is the number of currency decimals; it is not used, and the amount is
// shown with two decimals for each currency.
void TKSB0105Frame::StelIn(const TDOCh &pDOCh, int pLynnr, int pLynnr2, int, const QString &pICLCode,
                           double pICLBedrag)
{
    CurrBjnr = pDOCh.Bjnr;
    CurrSoortDoc = pDOCh.SoortDoc;
    CurrDagb = pDOCh.Dagb;
    CurrVolgnr = pDOCh.Volgnr;
    CurrLynnr = pLynnr;
    CurrLynnr2 = pLynnr2;
    LBLmu->setText(pDOCh.Munt);
    // A code that is neither "L" nor "S" selects nothing.
    CBiclcode->setCurrentIndex(CBiclcode->findText(pICLCode.trimmed()));
    EDiclbedrag->setText(amountText(pICLBedrag, 2));
    BTNok->setEnabled(true);
}

void TKSB0105Frame::Bewaren()
{
    const QString fault = QStringLiteral("IC Listing kon niet worden gewijzigd !");
    try {
        if (CBiclcode->currentIndex() < 0) {
            MsgErrorEx(1, {}, fault, QString(), QString());
        } else {
            auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
            // Stays null when there is no connection, which is then reported in the same way as a
            // refusal by the server.
            std::unique_ptr<TResult> result;
            if (proxy)
                result = proxy->B_DOC_V_ICL_Update(CurrBjnr, CurrSoortDoc, CurrDagb, CurrVolgnr, CurrLynnr, CurrLynnr2,
                                                   0, CBiclcode->currentText(), amountOf(EDiclbedrag));
            if (!result || !result->IsSuccess)
                MsgErrorEx(1, {}, fault, result.get(), this);
        }
    } catch (const std::exception &e) {
        MsgErrorEx(1, {}, fault, QString::fromUtf8(e.what()), QString());
    }
    // Reached after success, a missing choice, a refusal and a caught exception alike, so rejected
    // input is not kept for a second try.
    FireClose();
}

bool TKSB0105Frame::FrameKey(QKeyEvent *event)
{
    return OkOfSluiten(event, BTNok, [this] { Bewaren(); });
}
