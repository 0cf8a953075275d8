// Adding and changing a relation from the relations window, through the relation dialog.
#include "DOS1000.h"
#include "DOS1001.h"

#include "DMForm.h"

#include "ClientVar.h"
#include "DOS500Objects.h"
#include "MessageBox.h"
#include "Presenter.h"
#include "ServerMethods.h"

#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>

// Both methods let a TDOS1001Form fill an ADRES and a CONTACT and send these to the server through
// D_ADR_InsertUpdate, with "I" for a new relation and "U" for a changed one. Adding starts from
// the objects the dialog already holds and shows it again until the server accepts them or the
// user cancels. Changing first replaces those objects with the ones read from the server, and
// shows the dialog once. The list is refreshed only after the server reports success.
void TDOS1000Form::AddRelation()
{
    auto dialog = std::make_unique<TDOS1001Form>(m_dm);
    if (!dialog->Opgestart) {
        MsgError(2, {}, QStringLiteral("Kon het adresbestand niet opstarten"), this);
        return;
    }
    dialog->StartParams(CurrGroep, 0);
    dialog->FillFields();
    // A relation the server refuses comes back in the dialog as it was typed.
    while (ksb::ui::Presenter::instance().exec(dialog.get()) == QDialog::Accepted) {
        const TDateTime now = ksb::rtl::toDateTime(QDateTime::currentDateTime());
        dialog->ADRES->CreateDate = now;
        dialog->ADRES->ModifyDate = now;
        dialog->ADRES->LastActionDate = now;
        auto proxy = m_dm->GetKSBServerMethodsClient(false);
        // There is no try block in this method, so this exception leaves it, ends the retry loop
        // and destroys the dialog with what was typed.
        if (!proxy)
            throw std::runtime_error("Geen verbinding met de server.");
        auto r = proxy->D_ADR_InsertUpdate(QStringLiteral("I"), dialog->ADRES.get(), dialog->CONTACT.get());
        // A null answer counts as a refusal, just like one without IsSuccess.
        if (r && r->IsSuccess) {
            // Show the new relation: its number as the search, then the search as it was.
            const QString text = EDsel->text();
            const int field = CBsel->currentIndex();
            EDsel->setText(r->Par1);
            CBsel->setCurrentIndex(2);
            RefreshList(-1);
            // Blocked only now, after the refresh: putting the old search back must not set off a
            // new search, which could take the new relation out of the list again.
            const QSignalBlocker blockText(EDsel), blockField(CBsel);
            EDsel->setText(text);
            CBsel->setCurrentIndex(field);
            break;
        }
        MsgErrorEx(2, {}, QStringLiteral("FOUT : Tijdens het toevoegen van nieuw Adres!"), r.get(), this);
        // As the dialog started: a number field left empty lets the server give the number.
        dialog->ADRES->KLNR.clear();
    }
    activateWindow();
    raise();
    ShowContactTags();
}

void TDOS1000Form::EditRelation()
{
    auto dialog = std::make_unique<TDOS1001Form>(m_dm);
    if (!dialog->Opgestart) {
        MsgError(2, {}, QStringLiteral("Kon de parameters niet laden"), this);
        return;
    }
    // Must come before the first use of CurrKL and CurrKLNR, which decide what is read below.
    CatchUpCurrentRelation();
    try {
        dialog->StartParams(CurrKL, 1);
        auto proxy = m_dm->GetKSBServerMethodsClient(false);
        if (!proxy)
            throw std::runtime_error("Geen verbinding met de server.");
        dialog->ADRES = proxy->D_ADR_Read(CurrKL, CurrKLNR);
        dialog->CONTACT = proxy->D_CONTACT_Read(CurrKL, CurrKLNR, 0);
        // A missing record becomes an exception, so that every failure before the dialog is shown
        // ends in the one message below.
        if (!dialog->ADRES || !dialog->CONTACT)
            throw std::runtime_error("Het adres kon niet gelezen worden.");
        dialog->FillFields();
    } catch (const std::exception &e) {
        MsgError(2, {}, QStringLiteral("Fout tijdens het invullen van het Adresformulier!\r\r") + QString::fromUtf8(e.what()),
                 this);
        return;
    }
    if (ksb::ui::Presenter::instance().exec(dialog.get()) == QDialog::Accepted) {
        // Taken before the refresh, so that the list can be given its old position; -1 if the list
        // is not open.
        const int recNo = CDSadr.Active() ? CDSadr.RecNo() : -1;
        try {
            auto proxy = m_dm->GetKSBServerMethodsClient(false);
            if (!proxy)
                throw std::runtime_error("Geen verbinding met de server.");
            auto r = proxy->D_ADR_InsertUpdate(QStringLiteral("U"), dialog->ADRES.get(), dialog->CONTACT.get());
            if (r && r->IsSuccess)
                RefreshList(recNo);
            else
                MsgErrorEx(0, {}, QStringLiteral("FOUT :  Tijdens het wijzigen van de gegevens!!"), r.get(), this);
        } catch (const std::exception &e) {
            // The dialog has already closed here, so after a failure the changes are not offered
            // again as they are when adding.
            MsgError(0, {}, QString::fromUtf8(e.what()), this);
        }
        ShowContactTags();
    }
}
