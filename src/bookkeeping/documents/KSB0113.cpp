/*
 * Edits the exchange rate of one document and sends it to the server. StelIn copies the document
 * key and the present rate, and BewaarKoers sends the typed rate for that key, so StelIn has to
 * come first. Ok reaches BewaarKoers through Save.
 */
#include "KSB0113.h"

#include "BASE500Objects.h"
#include "DMForm.h"
#include "DocumentRules.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "ServerMethods.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TKSB0113Frame::TKSB0113Frame(TDMForm *dm, QWidget *owner) : TKSBDocFrame(dm, owner)
{
    setObjectName(QStringLiteral("KSB0113Frame"));
    auto *g = new QGridLayout(this);
    auto *title = new QLabel(QStringLiteral("Aanpassen Koers"), this);
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    EDkoers = makeAmount("EDkoers", 8);
    BTNok = makeButton("BTNok", QStringLiteral("Ok (F12)"));
    BTNannuleren = makeButton("BTNannuleren", QStringLiteral("Annuleren"));
    g->addWidget(title, 0, 0, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Nieuwe Koers : "), this), 1, 0);
    g->addWidget(EDkoers, 1, 1);
    g->addWidget(BTNok, 1, 2);
    g->addWidget(BTNannuleren, 2, 2);
    g->setColumnStretch(3, 1);
    g->setRowStretch(3, 1);
    setFixedHeight(130);
    connectOkCancel(BTNok, BTNannuleren);
}

bool TKSB0113Frame::StelIn(const TDOCh &pDOCh)
{
    CurrBjnr = pDOCh.Bjnr;
    CurrSoortDoc = pDOCh.SoortDoc;
    CurrDagb = pDOCh.Dagb;
    CurrVolgnr = pDOCh.Volgnr;
    // Eight decimals, the same number the box was made with, so that a rate such as 0.00612345 is
    // shown in full.
    EDkoers->setText(QString::number(pDOCh.Koers, 'f', 8));
    return true;
}

QWidget *TKSB0113Frame::FirstField() const
{
    return EDkoers;
}

bool TKSB0113Frame::BewaarKoers()
{
    double koers = 0;
    // Text that does not parse ends here, with the message and without a server call.
    if (!ksb::documents::ParseTypedAmount(EDkoers->text(), koers)) {
        MsgError(1, {}, QStringLiteral("FOUT : niet alle gegevens zijn correct ingevuld !"), this);
        return false;
    }
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return false;
    // Unlike the balances of a statement, the rate is not rounded to the decimals of the currency:
    // it goes out as it was parsed.
    const auto result = proxy->B_DOC_FD_ChangeKoers(CurrBjnr, CurrSoortDoc, CurrDagb, CurrVolgnr, koers);
    if (!result || !result->IsSuccess) {
        MsgErrorEx(1, {}, QStringLiteral("Aanpassen Koers niet mogelijk "), result.get(), this);
        return false;
    }
    return true;
}
