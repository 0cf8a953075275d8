/*
 * Books the cancellation of depreciations already booked on one investment. The constructor adds
 * two choices to the shared booking frame, StelIn fills in the investment and preselects them, and
 * book sends their positions to the server along with the date and journal from the frame.
 */
#include "AFS2300.h"

#include "BASE500Objects.h"
#include "ServerMethods.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPlainTextEdit>

TAFS2300Form::TAFS2300Form(TDMForm *dm, QWidget *parent)
    : TAFSBookingForm(dm, parent,
                      {"AFS2300Form", QStringLiteral("Annuleren van Afschrijving"), QStringLiteral("Annulatie in Boekjaar : "),
                       QStringLiteral("Op datum van : "), QStringLiteral("Annulatie Boeken"),
                       QStringLiteral("FOUT : Boekingsdatum annulatie valt buiten het boekjaar"),
                       QStringLiteral("FOUT : Annulatie van Afschrijving(en) kon niet worden geboekt"), 640, 449})
{
    auto *form = new QFormLayout(PANELverkoop);
    form->setContentsMargins(0, 0, 0, 0);
    CBsoortannulatie = new QComboBox(PANELverkoop);
    CBsoortannulatie->setObjectName(QStringLiteral("CBsoortannulatie"));
    // The position of an item is its meaning: StelIn selects by it and book sends it. Reordering
    // or inserting items changes what gets cancelled.
    CBsoortannulatie->addItems({QStringLiteral("Annulatie van laatste Afschrijving"),
                                QStringLiteral("Annulatie van alle Afschrijvingen van Laatste boekjaar"),
                                QStringLiteral("Annulatie van Alle Afschrijvingen")});
    form->addRow(QStringLiteral("Soort Annulatie : "), CBsoortannulatie);
    CBDactie = new QComboBox(PANELverkoop);
    CBDactie->setObjectName(QStringLiteral("CBDactie"));
    CBDactie->addItems({QStringLiteral("Annulatie toevoegen in Detailbestand"),
                        QStringLiteral("Afschrijving(en) in detailbestand verwijderen")});
    form->addRow(QStringLiteral("Detail Afschrijvingen: "), CBDactie);
    toWorkDate();
    VulDagboeken();
}

TAFS2300Form::~TAFS2300Form() = default;

void TAFS2300Form::StelIn(int pBjnr, int pVolgnr, int pSoortAnnulatie, const QString &pOms)
{
    CurrBjnr = pBjnr;
    CurrVolgnr = pVolgnr;
    CBsoortannulatie->setCurrentIndex(pSoortAnnulatie);
    setHeading(pOms);
    // Preselects deleting the detail lines; position 0 would keep them and add a cancellation.
    CBDactie->setCurrentIndex(1);
}

// Both combo boxes go out as bare indexes, so the server has to number the options in the same
// order. SelAnnulatieDatum refers to the frame's SelDatum.
std::unique_ptr<TResult> TAFS2300Form::book(TKSBServerMethodsClient &proxy)
{
    return proxy.A_AnnuleerDefAfschrijving(CurrBjnr, CurrVolgnr, SelAnnulatieDatum, SelDagb, CBsoortannulatie->currentIndex(),
                                           CBDactie->currentIndex(), MEMOcomm->toPlainText());
}
