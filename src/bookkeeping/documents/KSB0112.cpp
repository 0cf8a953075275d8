/*
 * Edits the two balances of a statement in a small form and sends them to the server. StelIn must
 * run before the frame is used: it stores the document key and the currency decimals that
 * BewaarSaldi needs for its rounding and its call. Ok ends in BewaarSaldi through Save, and its
 * result tells whether the server took the change.
 */
#include "KSB0112.h"

#include "BASE500Objects.h"
#include "DMForm.h"
#include "DocumentRules.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "ServerMethods.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TKSB0112Frame::TKSB0112Frame(TDMForm *dm, QWidget *owner) : TKSBDocFrame(dm, owner)
{
    setObjectName(QStringLiteral("KSB0112Frame"));
    auto *g = new QGridLayout(this);
    auto *title = new QLabel(QStringLiteral("Aanpassen Begin- en Eindsaldo"), this);
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    EDbs = makeAmount("EDbs", 2);
    EDes = makeAmount("EDes", 2);
    LBLmu1 = new QLabel(this);
    LBLmu2 = new QLabel(this);
    BTNok = makeButton("BTNok", QStringLiteral("Ok (F12)"));
    BTNannuleren = makeButton("BTNannuleren", QStringLiteral("Annuleren"));
    g->addWidget(title, 0, 0, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Beginsaldo : "), this), 1, 0);
    g->addWidget(EDbs, 1, 1);
    g->addWidget(LBLmu1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Eindsaldo : "), this), 2, 0);
    g->addWidget(EDes, 2, 1);
    g->addWidget(LBLmu2, 2, 2);
    g->addWidget(BTNok, 1, 3);
    g->addWidget(BTNannuleren, 2, 3);
    g->setColumnStretch(4, 1);
    g->setRowStretch(3, 1);
    setFixedHeight(150);
    connectOkCancel(BTNok, BTNannuleren);
}

bool TKSB0112Frame::StelIn(const TDOCh &pDOCh, int pMuntDec, double pSaldoFin)
{
    CurrBjnr = pDOCh.Bjnr;
    CurrSoortDoc = pDOCh.SoortDoc;
    CurrDagb = pDOCh.Dagb;
    CurrVolgnr = pDOCh.Volgnr;
    CurrDocDec = pMuntDec;
    LBLmu1->setText(pDOCh.Munt);
    LBLmu2->setText(pDOCh.Munt);
    EDbs->setText(QString::number(RoundDec(pDOCh.Bs, pMuntDec), 'f', pMuntDec));
    // The remainder still to be booked is taken off: an end balance of 1200 with 50 left over is
    // proposed as 1150.
    EDes->setText(QString::number(RoundDec(pDOCh.Es - pSaldoFin, pMuntDec), 'f', pMuntDec));
    return true;
}

QWidget *TKSB0112Frame::FirstField() const
{
    // The proposed value stands in the end balance, so typing starts there and not in the upper
    // box.
    return EDes;
}

bool TKSB0112Frame::BewaarSaldi()
{
    double bs = 0, es = 0;
    // One unreadable box is enough to stop before the server is called.
    if (!ksb::documents::ParseTypedAmount(EDbs->text(), bs) || !ksb::documents::ParseTypedAmount(EDes->text(), es)) {
        MsgError(1, {}, QStringLiteral("FOUT : niet alle gegevens zijn correct ingevuld !"), this);
        return false;
    }
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return false;
    // Typed decimals beyond those of the currency are rounded away first: with 0 decimals, 1150.40
    // goes out as 1150.
    const auto result = proxy->B_DOC_F_ChangeBsEs(CurrBjnr, CurrSoortDoc, CurrDagb, CurrVolgnr, RoundDec(bs, CurrDocDec),
                                                  RoundDec(es, CurrDocDec));
    if (!result || !result->IsSuccess) {
        MsgErrorEx(1, {}, QStringLiteral("Aanpassen Begin- en/of Eindsaldo niet mogelijk "), result.get(), this);
        return false;
    }
    return true;
}
