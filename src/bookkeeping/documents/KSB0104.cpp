/*
 * Adds a VAT grid code with its amount to a document line, or changes the amount of an existing
 * one, depending on the mode given to StelIn. StelIn keeps the key and fills the fields, Controle
 * switches the Ok button by their content, and Bewaren sends key, mode and fields to the server
 * and closes the frame. Bewaren does no checking of its own, so Controle has to run before it.
 */
#include "KSB0104.h"

#include "FrameKit.h"

#include "BASE500Objects.h"
#include "DMForm.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "ServerMethods.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

using namespace ksb::documents::frames;

TKSB0104Frame::TKSB0104Frame(TDMForm *dm, QWidget *owner) : TLineFrame(owner), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB0104Frame"));
    auto *g = new QGridLayout(this);
    LBLtitel = named("LBLtitel", new QLabel(this));
    LBLtitel->setStyleSheet(QStringLiteral("font-weight: bold;"));
    EDrooster = named("EDrooster", new QLineEdit(this));
    EDrooster->setMaxLength(5);
    EDbedrag = amountEdit("EDbedrag", this);
    LBLmu = named("LBLmu", new QLabel(this));
    LBLremark = named("LBLremark", new QLabel(this));
    LBLremark->setStyleSheet(QStringLiteral("color: #C05800;"));
    BTNok = button("BTNok", QStringLiteral("Ok (F12)"), this);
    BTNcancel = button("BTNcancel", QStringLiteral("Annuleren"), this);
    g->addWidget(LBLtitel, 0, 0, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Rooster : "), this), 1, 0);
    g->addWidget(EDrooster, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Bedrag : "), this), 2, 0);
    g->addWidget(EDbedrag, 2, 1);
    g->addWidget(LBLmu, 2, 2);
    g->addWidget(LBLremark, 3, 0, 1, 4);
    g->addWidget(BTNok, 1, 3);
    g->addWidget(BTNcancel, 2, 3);
    g->setColumnStretch(2, 1);
    g->setRowStretch(4, 1);
    resize(700, 160);
    // The check runs when the cursor enters or leaves one of the two fields.
    EDrooster->installEventFilter(this);
    EDbedrag->installEventFilter(this);
    connect(BTNok, &QPushButton::clicked, this, [this] { Bewaren(); });
    connect(BTNcancel, &QPushButton::clicked, this, [this] { FireClose(); });
}

// The event is only observed and still goes on to the field. Moving from one field to the other
// runs the check twice, once for the leave and once for the enter.
bool TKSB0104Frame::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == EDrooster || watched == EDbedrag)
        && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        Controle();
    return TLineFrame::eventFilter(watched, event);
}

// The unnamed int is accepted but not used. The mode is kept as given, because Bewaren passes it
// on to the server.
void TKSB0104Frame::StelIn(const QString &pMode, const TDOCh &pDOCh, int pLynnr, int pLynnr2, int, const QString &pRooster,
                           const QString &pBrs, const QString &pOms, double pBedrag)
{
    CurrMode = pMode;
    CurrBjnr = pDOCh.Bjnr;
    CurrSoortDoc = pDOCh.SoortDoc;
    CurrDagb = pDOCh.Dagb;
    CurrVolgnr = pDOCh.Volgnr;
    CurrLynnr = pLynnr;
    CurrLynnr2 = pLynnr2;
    CurrKoers = pDOCh.Koers;
    LBLmu->setText(pDOCh.Munt);
    EDrooster->setText(pRooster);
    // The amount keeps two decimals whatever the currency.
    EDbedrag->setText(amountText(pBedrag, 2));
    // Any mode other than "I" counts as changing: the code is then locked and only the amount can
    // be edited.
    const bool adding = CurrMode == QLatin1String("I");
    LBLtitel->setText(adding ? QStringLiteral("Toevoegen BTW-Rooster") : QStringLiteral("Wijzigen BTW-Rooster"));
    EDrooster->setEnabled(adding);
    LBLremark->setText(adding ? QStringLiteral("INFO : Dit rooster wordt toegevoegd aan de Rekening ") + pBrs
                                    + QStringLiteral(" - ") + pOms
                              : QString());
    // Ok starts enabled whatever was filled in; an amount of 0 switches it off only at the first
    // check.
    BTNok->setEnabled(true);
}

// A code of blanks only counts as empty. Only an amount of exactly 0 is refused, so -25 passes, as
// a credit would need.
void TKSB0104Frame::Controle()
{
    int faults = 0;
    if (EDrooster->text().trimmed().isEmpty())
        ++faults;
    if (amountOf(EDbedrag) == 0)
        ++faults;
    BTNok->setEnabled(faults == 0);
}

void TKSB0104Frame::Bewaren()
{
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    std::unique_ptr<TResult> result;
    if (proxy)
        result = proxy->B_DOC_D3_InsertUpdate(CurrMode, CurrBjnr, CurrSoortDoc, CurrDagb, CurrVolgnr, CurrLynnr,
                                              CurrLynnr2, EDrooster->text().trimmed(), amountOf(EDbedrag), CurrKoers);
    // No result at all, as without a proxy, is reported like a refusal; the frame closes after
    // either message.
    if (!result || !result->IsSuccess)
        MsgErrorEx(1, {}, QStringLiteral("FOUT : BTW-Rooster kon niet worden toegevoegd/gewijzigd !"), result.get(), this);
    FireClose();
}

bool TKSB0104Frame::FrameKey(QKeyEvent *event)
{
    // F12 can be pressed while the cursor is still in a field, when no focus event has followed
    // the last typing. The check runs here so that BTNok matches the current text when it is
    // passed on.
    if (event->key() == Qt::Key_F12)
        Controle();
    return OkOfSluiten(event, BTNok, [this] { Bewaren(); });
}
