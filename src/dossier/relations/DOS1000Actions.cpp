// Actions of the relations window: bulk e-mail to the current selection, the map, the
// conversion of a relation of another group into a customer or supplier (with the check
// for other relations with its VAT number), deleting a relation, its alert note and its
// extra fields.
#include "DOS1000.h"
#include "DOS1010.h"
#include "DOS1060.h"
#include "DOSMAP.h"
#include "EditMemo.h"
#include "EditParams.h"
#include "MiscFunctions.h"

#include "DMForm.h"
#include "ReportFailure.h"

#include "ClientVar.h"
#include "DOS500Objects.h"
#include "ServerMethods.h"
#include "MessageBox.h"
#include "Presenter.h"
#include "Record.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>

// Connects the buttons and menu entries to handlers that open a dialog, call the server through a
// proxy from the data module and then reload what the call changed. The handlers for one relation
// first call CatchUpCurrentRelation, because CurrADR, CurrKL and CurrKLNR trail the list by the
// delayed read; that call has to stay ahead of any use of them. Conversion and deletion reload the
// list, a change of the alert note reloads only the current relation. SetActionStates decides from
// the list, the user's level and the relation's kind what is enabled.
void TDOS1000Form::WireMailing()
{
    // Qt does not support an exception leaving a slot, so the handlers run inside
    // runReportingFailure; those without a try block of their own depend on it.
    connect(BTNemailselectie, &QPushButton::clicked, this,
            [this] { ksb::session::runReportingFailure([this] { MailSelection(); }, this); });
    connect(BTNtoonmap, &QPushButton::clicked, this,
            [this] { ksb::session::runReportingFailure([this] { ShowOnMap(); }, this); });
    connect(BTNConverteerNaarKlant, &QPushButton::clicked, this,
            [this] { ksb::session::runReportingFailure([this] { ConvertRelation(); }, this); });
}

void TDOS1000Form::MailSelection()
{
    // The whole selection, one row per contact.
    auto sel = BuildADRSel(-1, -1);
    // Set on this fresh selection object only, so the list's own reads keep their rows. The object
    // lives until the method returns and so outlasts the form that gets its bare pointer.
    sel->Cp = true;
    auto *form = new TDOS1060Form(m_dm, this);
    form->InlezenSelectie(sel.get());
    ksb::ui::Presenter::instance().exec(form);
    delete form;
}

void TDOS1000Form::WireRelationActions()
{
    // The generic sender and signal let one helper serve both buttons and menu actions. The slot
    // copies the member pointer, since the helper has long returned when the click comes; the
    // signal's checked argument is dropped.
    const auto wire = [this](auto *sender, auto signal, void (TDOS1000Form::*action)()) {
        connect(sender, signal, this, [this, action] { ksb::session::runReportingFailure([&] { (this->*action)(); }, this); });
    };
    wire(BTNverwijderen, &QPushButton::clicked, &TDOS1000Form::DeleteRelation);
    wire(BTNopmerkingen, &QPushButton::clicked, &TDOS1000Form::EditRemarks);
    wire(pm_Toevoegen, &QAction::triggered, &TDOS1000Form::AddRelation);
    wire(pm_Opmerkingen, &QAction::triggered, &TDOS1000Form::EditRemarks);
    wire(pm_Contact, &QAction::triggered, &TDOS1000Form::ManageContacts);
    wire(pm_ExtraVelden, &QAction::triggered, &TDOS1000Form::EditExtraFields);
    // Disabled until SetActionStates runs, so that no entry can be chosen before the list and the
    // user's level have been looked at.
    for (QAction *a : {pm_Toevoegen, pm_Opmerkingen, pm_Contact, pm_ExtraVelden})
        a->setEnabled(false);
}

// Has to run again whenever the list, the current relation or CurrKL changes, as nothing here is
// bound to them. For an administrator on a filled list, kind "K" gives the parameter buttons and
// no conversion; another group's code gives the reverse. An empty CurrKL gives neither.
void TDOS1000Form::SetActionStates()
{
    const bool filled = CDSadr.Active() && !CDSadr.IsEmpty();
    const bool user = ClientVar::KSBLevel > ulViewer;
    const bool admin = ClientVar::KSBLevel >= ulAdmin;
    BTNtoonmap->setEnabled(filled && CurrADR && user);
    BTNConverteerNaarKlant->setEnabled(filled && admin && !CurrKL.isEmpty() && CurrKL != QLatin1String("K")
                                       && CurrKL != QLatin1String("L"));
    BTNverwijderen->setEnabled(filled && admin);
    BTNcontacts->setEnabled(filled);
    BTNcontactbeheer->setEnabled(filled);
    BTNemailselectie->setEnabled(filled);
    BTNopmerkingen->setEnabled(filled && user);
    // Does not ask for a filled list, unlike the other entries: adding must stay possible when a
    // selection finds nothing.
    pm_Toevoegen->setEnabled(user);
    pm_Opmerkingen->setEnabled(filled && user);
    pm_Contact->setEnabled(filled);
    pm_ExtraVelden->setEnabled(filled);
    const bool ksbRelation = CurrKL == QLatin1String("K") || CurrKL == QLatin1String("L");
    for (QPushButton *b : {BTNparkl, BTNparKSB, BTNparis})
        b->setEnabled(filled && ksbRelation && user);
    BTNfile_toevoegen->setEnabled(filled && user);
    SetFileButtons();
    SetConsultationStates();
}

void TDOS1000Form::ConvertRelation()
{
    CatchUpCurrentRelation();
    std::unique_ptr<TDOS1010Form> dialog(new TDOS1010Form(this));
    dialog->Startup(MEMOAdres->toPlainText(), QString());
    const int answer = ksb::ui::Presenter::instance().exec(dialog.get());
    raise();
    activateWindow();
    if (answer != QDialog::Accepted)
        return;
    // The dialog object still exists after its run, so the chosen kind can be read from it here.
    const QString newKl = dialog->GetKL();
    try {
        // The check looks at the new kind, not the present one, because that is where a double
        // would arise. A relation with a blank VAT number skips it.
        if (CurrADR && !CurrADR->BtwNr.trimmed().isEmpty() && !CheckDuplicateVat(newKl, CurrADR->BtwNr))
            return;
        auto proxy = m_dm->GetKSBServerMethodsClient(false);
        if (!proxy)
            return;
        // Taken before the conversion, so that the reload can be given the old list position; -1
        // stands for a closed list.
        const int recNo = CDSadr.Active() ? CDSadr.RecNo() : -1;
        const auto result = proxy->D_ADR_Converteer(CurrKL, CurrKLNR, newKl, QString());
        if (result && result->IsSuccess)
            // The relation has another kind now: the list shows what the server has.
            RefreshList(recNo);
        else
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Kon het Adres niet converteren"), result.get(), this);
    } catch (const std::exception &e) {
        MsgError(2, {}, ksb::session::failureText(e), this);
    }
}

// False means "do not go on": the user declined, no proxy was available, or the check itself
// failed. A failed check therefore blocks the conversion instead of letting it pass unchecked.
bool TDOS1000Form::CheckDuplicateVat(const QString &pKL, const QString &pBtwNr)
{
    auto proxy = m_dm->GetKSBServerMethodsClient(false);
    if (!proxy)
        return false;
    const auto r = proxy->D_ADR_ControleDubbeleBTW(pKL, QString(), pBtwNr);
    if (!r || !r->IsSuccess) {
        MsgErrorEx(0, {}, QStringLiteral("Kon dubbele ondernemingsnummers niet controleren"), r.get(), this);
        return false;
    }
    // xWarn is the number of other relations found. 0 passes without a question, 1 gives the
    // singular text, 3 gives "Er zijn 3 andere adressen"; Par1 follows on the next line.
    if (r->xWarn <= 0)
        return true;
    const QString head = r->xWarn == 1
                             ? QStringLiteral("Er is %1 ander adres met dit Ondernemingsnummer : ").arg(r->xWarn)
                             : QStringLiteral("Er zijn %1 andere adressen met dit Ondernemingsnummer :").arg(r->xWarn);
    return MsgWarning2(0, {}, head + u'\r' + r->Par1 + QStringLiteral("\r\rToch converteren?"), this) == mrOk;
}

void TDOS1000Form::DeleteRelation()
{
    // The level is tested again here because the method is public and can be reached without the
    // button.
    if (ClientVar::KSBLevel < ulAdmin || !CDSadr.Active() || CDSadr.IsEmpty())
        return;
    CatchUpCurrentRelation();
    if (MsgQuestion(9, {5}, QString(), this) != 6)
        return;
    try {
        auto proxy = m_dm->GetKSBServerMethodsClient(false);
        if (!proxy)
            return;
        // Read anew instead of using CurrADR: the delete call gets the key and the full text of
        // the record as the server holds it now.
        const auto adr = proxy->D_ADR_Read(CurrKL, CurrKLNR);
        // Lands in the catch block below, so the user sees this text as with any other failure.
        if (!adr)
            throw std::runtime_error("Het adres kon niet gelezen worden.");
        const auto r = proxy->D_ADR_Delete(adr->KL, adr->KLNR, adr->ToString());
        if (r && r->IsSuccess)
            RefreshList(CDSadr.Active() ? CDSadr.RecNo() : -1);
        else
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Kon het adres niet verwijderen."), r.get(), this);
    } catch (const std::exception &e) {
        MsgError(2, {}, ksb::session::failureText(e), this);
    }
}

void TDOS1000Form::EditRemarks()
{
    CatchUpCurrentRelation();
    if (ClientVar::KSBLevel <= ulViewer || !CurrADR || CurrKLNR.isEmpty())
        return;
    // The alert note is the "BELL" block inside the remarks; the other lines stay as they are.
    const QStringList lines = CurrADR->Opm.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    QStringList alert;
    ExtractBlock(lines, alert, QStringLiteral("BELL"), false);
    QStringList others = lines;
    DeleteBlock(others, QStringLiteral("BELL"));
    TEditMemoForm memo(this);
    memo.Stelin(QStringLiteral("Opmerkingen"), &alert);
    if (ksb::ui::Presenter::instance().exec(&memo) != QDialog::Accepted)
        return;
    QStringList remarks;
    const QStringList memoLines = memo.Lines();
    // A blank note writes no markers, which removes the block. Otherwise the block goes to the
    // top, wherever it stood: note "Bel eerst" with other lines x and y gives five lines, the
    // markers around the note and then x and y.
    if (!memoLines.isEmpty() && !memo.Text().trimmed().isEmpty())
        remarks << QStringLiteral("***BELL BEGIN***") << memoLines << QStringLiteral("***BELL END***");
    remarks << others;
    try {
        auto proxy = m_dm->GetKSBServerMethodsClient(false);
        if (!proxy)
            return;
        const auto r = proxy->D_ADR_EditOpmerkingen(CurrKL, CurrKLNR, remarks.join(QStringLiteral("\r\n")));
        if (!r || !r->IsSuccess)
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Tijdens het opslaan van de opmerkingen"), r.get(), this);
    } catch (const std::exception &e) {
        MsgError(2, {}, ksb::session::failureText(e), this);
    }
    // Also reached after a refusal or an exception, so that the pane and the next edit start from
    // what the server holds, not from the text just typed.
    LoadCurrentRelation();
}

void TDOS1000Form::EditExtraFields()
{
    CatchUpCurrentRelation();
    if (!CurrADR || CurrKLNR.isEmpty())
        return;
    // Closed before the read, so that values of the previous relation cannot show up when this one
    // returns no rows; the fields then start empty.
    CDSadrextra.Close();
    try {
        auto proxy = m_dm->GetKSBServerMethodsClient(false);
        if (!proxy)
            return;
        std::unique_ptr<TResult> r;
        const auto sets = proxy->D_ADR_GetExtraFields(QStringLiteral("K"), CurrKL, CurrKLNR, 0, r);
        const ksb::memtable::TFDMemTable *rows = sets ? sets->GetDataSet(QStringLiteral("DOSADRBIJK")) : nullptr;
        if (!r || !r->IsSuccess) {
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Kon de Extra velden niet openen."), r.get(), this);
            return;
        }
        if (rows) {
            CDSadrextra.ClearFields();
            CDSadrextra.AppendData(*rows);
        }
    } catch (const std::exception &e) {
        MsgError(2, {}, ksb::session::failureText(e), this);
        return;
    }
    TEditParamsForm dialog(this, QStringLiteral("Extra Velden: ") + CurrADR->Naam1);
    dialog.ChangeStyleLookupGroup(QStringLiteral("groupboxnotitlestyle"));
    dialog.SetBounds(490, 150, 5);
    dialog.CreateGroup(QStringLiteral("extra"), QString());
    // The definitions are those of the relations' table, whatever the relation's kind.
    QList<int> fields;
    // aTBL is shared through the data module, so it is read to the end before the dialog runs.
    // When it does not open, the dialog has no fields and accepting it sends nothing.
    if (m_dm->Open_aTBL(QStringLiteral("DOSADRBIJK"), QStringLiteral("volgnr,oms1,veldlengte"), QStringLiteral("KL='K'"),
                        QStringLiteral("volgnr"), -1, -1)) {
        auto &t = m_dm->aTBL;
        for (t.First(); !t.Eof(); t.Next()) {
            const int nr = t.FieldByName(QStringLiteral("volgnr")).AsInteger();
            // The sequence number ties everything together: volgnr 3 reads column EXTRAFIELD_3,
            // names the dialog parameter "3" and goes back to the server as 3.
            const QString column = QStringLiteral("EXTRAFIELD_%1").arg(nr);
            const auto *value = CDSadrextra.Active() ? CDSadrextra.FindField(column) : nullptr;
            dialog.AddStringParam(QStringLiteral("extra"), QString::number(nr),
                                  t.FieldByName(QStringLiteral("oms1")).AsString().trimmed() + QStringLiteral(" :"), 300,
                                  value && !CDSadrextra.IsEmpty() ? value->AsString() : QString(),
                                  t.FieldByName(QStringLiteral("veldlengte")).AsInteger());
            fields.append(nr);
        }
    }
    const int answer = ksb::ui::Presenter::instance().exec(&dialog);
    activateWindow();
    raise();
    // A viewer may open the dialog and look at the values, but accepting it saves nothing.
    if (answer != QDialog::Accepted || ClientVar::KSBLevel <= ulViewer)
        return;
    auto proxy = m_dm->GetKSBServerMethodsClient(false);
    if (!proxy)
        return;
    // Every field is sent, changed or not; a refusal does not stop the others.
    for (const int nr : fields) {
        const QString value = dialog.GetValue(QStringLiteral("extra"), QString::number(nr)).AsString();
        // An exception, unlike a refusal, ends the loop and goes to the wrapper around the menu
        // action; fields already sent stay sent.
        const auto r = proxy->D_ADR_UpdateExtraField(QStringLiteral("K"), CurrKL, CurrKLNR, value, nr, 0);
        if (!r || !r->IsSuccess)
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Kon het extra veld niet wijzigen."), r.get(), this);
    }
}

void TDOS1000Form::ShowOnMap()
{
    CatchUpCurrentRelation();
    if (!CurrADR)
        return;
    auto *map = new TDOSMAPForm(this);
    // The search text is street, country and town with single spaces, for example "Kerkstraat 1 BE
    // Gent".
    map->ToonAdres(CurrADR->Naam1, CurrADR->Adres + u' ' + CurrADR->ISOLand + u' ' + CurrADR->GEM);
    ksb::ui::Presenter::instance().exec(map);
    activateWindow();
    raise();
    delete map;
}
