// The relations window's actions on the current relation's contact persons and its
// bookkeeping and Intrastat parameters.
#include "DOS1000.h"
#include "DOS1030.h"
#include "DOS1050.h"
#include "DOS1052.h"

#include "ReportFailure.h"

#include "DOS500Objects.h"
#include "MemTable.h"
#include "Presenter.h"

#include <QPushButton>

// Connects the buttons for contacts, bookkeeping and Intrastat to dialogs on the current relation.
// ManageContacts takes the relation from CurrKL, CurrKLNR and the list's row, and refreshes the
// list afterwards. The two parameter methods work from CurrADR, whose KL decides whether and which
// dialog opens, and leave the list as it is.
void TDOS1000Form::WireRelationParts()
{
    const auto wire = [this](QPushButton *b, void (TDOS1000Form::*action)()) {
        connect(b, &QPushButton::clicked, this, [this, action] { ksb::session::runReportingFailure([&] { (this->*action)(); }, this); });
    };
    wire(BTNcontacts, &TDOS1000Form::ManageContacts);
    wire(BTNcontactbeheer, &TDOS1000Form::ManageContacts);
    wire(BTNparkl, &TDOS1000Form::EditBookkeepingParameters);
    wire(BTNparKSB, &TDOS1000Form::EditBookkeepingParameters);
    wire(BTNparis, &TDOS1000Form::EditIntrastatParameters);
}

void TDOS1000Form::ManageContacts()
{
    // The name passed to the dialog comes from the list's current row, so there must be one.
    if (!CDSadr.Active() || CDSadr.IsEmpty())
        return;
    CatchUpCurrentRelation();
    TDOS1030Form contacts(m_dm);
    contacts.ZetProgramMode(QString(), CurrKL, CurrKLNR, CDSadr.FieldByName(QStringLiteral("naam1")).AsString().trimmed());
    ksb::ui::Presenter::instance().exec(&contacts);
    activateWindow();
    raise();
    RefreshList(CDSadr.RecNo());
}

void TDOS1000Form::EditBookkeepingParameters()
{
    if (!CurrADR)
        return;
    // "K" and "L" each have their own dialog; any other value opens nothing.
    if (CurrADR->KL == QLatin1String("K")) {
        TDOS1051Form dialog(m_dm);
        dialog.OpenKlant(CurrADR->KLNR, CurrADR->NaamGem());
        ksb::ui::Presenter::instance().exec(&dialog);
    } else if (CurrADR->KL == QLatin1String("L")) {
        TDOS1050Form dialog(m_dm);
        dialog.OpenLev(CurrADR->KLNR, CurrADR->NaamGem());
        ksb::ui::Presenter::instance().exec(&dialog);
    }
}

void TDOS1000Form::EditIntrastatParameters()
{
    // One dialog serves both kinds here, so KL is passed along with the number.
    if (!CurrADR || (CurrADR->KL != QLatin1String("K") && CurrADR->KL != QLatin1String("L")))
        return;
    TDOS1052Form dialog(m_dm);
    dialog.OpenKL(CurrADR->KL, CurrADR->KLNR, CurrADR->NaamGem());
    ksb::ui::Presenter::instance().exec(&dialog);
}
