/*
 * Removes one investment through the base form's booking steps, adding a confirmation before the
 * booking and the server call itself, which needs the numbers that StelIn stored.
 */
#include "AFS2600.h"

#include "BASE500Objects.h"
#include "MessageBox.h"
#include "ServerMethods.h"

#include <QPlainTextEdit>

TAFS2600Form::TAFS2600Form(TDMForm *dm, QWidget *parent)
    : TAFSBookingForm(dm, parent,
                      {"AFS2600Form", QStringLiteral("Verwijderen van een Investering"),
                       QStringLiteral("Verwijderen in Boekjaar : "), QStringLiteral("Op datum van : "),
                       QStringLiteral("Verwijderen Boeken"),
                       QStringLiteral("FOUT : Boekingsdatum annulatie valt buiten het boekjaar"),
                       QStringLiteral("FOUT : Verwijderen van Investering kon niet worden geboekt"), 640, 392})
{
    PANELverkoop->hide();
    toWorkDate();
    VulDagboeken();
}

TAFS2600Form::~TAFS2600Form() = default;

void TAFS2600Form::StelIn(int pBjnr, int pVolgnr, const QString &pOms)
{
    CurrBjnr = pBjnr;
    CurrVolgnr = pVolgnr;
    // The register passes its heading, whose "&" is doubled already.
    LBLomsinv->setText(pOms.trimmed());
}

bool TAFS2600Form::mayBook()
{
    // Only answer 6 lets the booking go on. After another answer the dialog is already closed when
    // false is returned.
    if (MsgQuestion(9, {5}, QString(), this) == 6)
        return true;
    // "Nee": nothing is sent and the dialog closes.
    reject();
    return false;
}

std::unique_ptr<TResult> TAFS2600Form::book(TKSBServerMethodsClient &proxy)
{
    // SelAnnulatieDatum refers to the base form's SelDatum, so a date chosen there is the one
    // sent.
    return proxy.A_VerwijderInvestering(CurrBjnr, CurrVolgnr, SelAnnulatieDatum, SelDagb, MEMOcomm->toPlainText());
}
