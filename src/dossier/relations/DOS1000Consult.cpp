// The relations window's way into the bookkeeping consultations of the listed relations
// (tab "Bekijken op Scherm"), the booking proposals of the current relation, the reminder
// run and the reminder windows, the removal of the selection's reminders (tab "Admin") and
// the copy of the current relation's address. The windows belong to higher libraries and
// are reached through the openers they register by class name; while a class has no
// opener its button stays disabled.
#include "ButtonGrid.h"
#include "DOS1000.h"

#include "BackgroundJobs.h"
#include "DMForm.h"
#include "ReportFailure.h"
#include "WindowRegistry.h"

#include "ClientVar.h"
#include "DOS500Objects.h"
#include "DateTime.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "PlatformCode.h"
#include "QVCalendar.h"
#include "Presenter.h"
#include "Record.h"
#include "ServerMethods.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The class names are the keys for findOpener and hasOpener. RunReminders tests the name behind
// kReminderRun again with inherits, so the two must stay equal. kReminders serves two buttons,
// which prepare the same window through different entries: SetSQL for the kept list and StelIn for
// one customer.
const QString kHistory = QStringLiteral("TKSB2100Form");
const QString kTurnover = QStringLiteral("TKSB2110Form");
const QString kOpenItems = QStringLiteral("TKSB2111Form");
const QString kOverdue = QStringLiteral("TKSB2112Form");
const QString kProposals = QStringLiteral("TDOS1053Form");
const QString kReminderRun = QStringLiteral("TDOS1110Form");
const QString kReminders = QStringLiteral("TKSB9340Form");

// Passes an address through a QVariantList as a plain number. Neither type nor ownership travels
// with it, so the receiving entry must cast back to exactly the type passed here, and the object
// has to live for as long as the entry uses the address.
QVariant pointer(const void *p)
{
    return QVariant::fromValue(quintptr(p));
}

// Runs a window of an opener modally when it is a dialog.
int runModal(QWidget *w)
{
    // A widget that is no dialog is not shown at all and counts as rejected, so a caller that
    // waits for Accepted does nothing further.
    if (auto *d = qobject_cast<QDialog *>(w))
        return ksb::ui::Presenter::instance().exec(d);
    return QDialog::Rejected;
}

} // namespace

// Runs once the tabs, the detail pane and the buttons made elsewhere exist. SetConsultationStates
// uses the buttons created here without a null test, so it may only be called afterwards.
void TDOS1000Form::WireConsultations()
{
    const auto add = [](QWidget *panel, const char *name, const QString &caption) {
        return ksb::relations::gridButton(panel, name, caption);
    };
    auto *view = new QVBoxLayout(TBbekijkKSB);
    view->setContentsMargins(0, 0, 0, 0);
    // Made without a parent; adding it to the layout hands it to TBbekijkKSB, which then owns it.
    PanelksbBekijk = new QWidget;
    PanelksbBekijk->setObjectName(QStringLiteral("PanelksbBekijk"));
    view->addWidget(PanelksbBekijk);
    BTNraadHT = add(PanelksbBekijk, "BTNraadHT", QStringLiteral("Historiek"));
    BTNraadOV = add(PanelksbBekijk, "BTNraadOV", QStringLiteral("Openstaande Verrichtingen"));
    BTNraadOMZET = add(PanelksbBekijk, "BTNraadOMZET", QStringLiteral("Omzet/Btw"));
    BTNraadOUD = add(PanelksbBekijk, "BTNraadOUD", QStringLiteral("Vervallen Facturen / Ouderdomsbalans"));
    BTNVerstuurdeRappels = add(PanelksbBekijk, "BTNVerstuurdeRappels", QStringLiteral("Verstuurde Rappels per  Klant"));
    ksb::relations::keepButtonGrid(PanelksbBekijk);

    // Administrators: deleting and converting relations and removing reminders.
    auto *admin = new QHBoxLayout(TBAdminKSB);
    BTNDeleteRappels = add(TBAdminKSB, "BTNDeleteRappels", QStringLiteral("Rappels Verwijderen"));
    // BTNverwijderen and BTNConverteerNaarKlant are not created here but must already exist:
    // adding them to this layout moves them onto the admin tab, in the order of the list.
    for (QPushButton *b : {BTNverwijderen, BTNConverteerNaarKlant, BTNDeleteRappels})
        admin->addWidget(b);
    admin->addStretch();

    // BuildDetailPane creates this button disabled and keeps no member for it, so it is looked up
    // by object name. The pane must be a descendant of this window by now; otherwise the result is
    // null, and both the wiring and the enabling below are skipped.
    BTNcopycontact = findChild<QPushButton *>(QStringLiteral("BTNcopycontact"));

    // A null button is skipped. The action is copied into the connection and runs long after this
    // method has returned, so it may capture the form but no local variable of this method.
    const auto wire = [this](QPushButton *b, auto action) {
        if (b)
            connect(b, &QPushButton::clicked, this, [this, action] { ksb::session::runReportingFailure(action, this); });
    };
    // History and open items get the same two arguments: the address of the live list CDSadr, not
    // a copy of its rows, and a flag that is false only when the form mode is "S".
    wire(BTNraadHT, [this] {
        OpenConsultation(CurrKSB2100, kHistory, QStringLiteral("StelIn"),
                         {pointer(&CDSadr), FFormModus != QLatin1String("S")});
    });
    wire(BTNraadOV, [this] {
        OpenConsultation(CurrKSB2111, kOpenItems, QStringLiteral("StelIn2"),
                         {pointer(&CDSadr), FFormModus != QLatin1String("S")});
    });
    wire(BTNraadOMZET, [this] {
        // The consultation takes its own copy of the selection.
        const auto sel = BuildADRSel(-1, -1);
        OpenConsultation(CurrKSB2110, kTurnover, QStringLiteral("SetPar"), {pointer(sel.get()), pointer(&CDSadr)});
    });
    wire(BTNraadOUD, [this] { ShowOverdueInvoices(); });
    // Works on CurrADR, the relation last read by LoadCurrentRelation, and not on the row of
    // CDSadr. An empty CurrKLNR means that no relation is current. When the entry returns false
    // the dialog is freed unseen.
    wire(BTNparbv, [this] {
        const auto *opener = ksb::session::findOpener(kProposals);
        if (!opener || !CurrADR || CurrKLNR.isEmpty())
            return;
        // The form is the parent and the unique_ptr the owner. Deleting a child takes it off its
        // parent's list, so it is not freed a second time with the form.
        std::unique_ptr<QWidget> dialog(opener->create(this));
        if (opener->entry
            && !opener->entry(dialog.get(), QStringLiteral("OpenBvrst"), {CurrADR->KL, CurrADR->KLNR, CurrADR->NaamGem()}))
            return;
        runModal(dialog.get());
    });
    wire(BTNrappels, [this] {
        const auto *opener = ksb::session::findOpener(kReminderRun);
        if (!opener)
            return;
        std::unique_ptr<QWidget> dialog(opener->create(this));
        if (opener->entry && !opener->entry(dialog.get(), QStringLiteral("SetDataset"), {pointer(&CDSadr)}))
            return;
        // RunReminders reads the choices from the dialog's own widgets, so it has to run before
        // the unique_ptr frees the dialog at the end of this handler.
        if (runModal(dialog.get()) == QDialog::Accepted)
            RunReminders(dialog.get());
    });
    wire(BTNrappels2, [this] {
        const auto *opener = ksb::session::findOpener(kReminders);
        if (!opener)
            return;
        // The window's one reminder list, made on first use.
        if (!CurrKSB9340)
            CurrKSB9340 = opener->create(this);
        // The entry is called on each click, also for a list that is already open, so the kept
        // window is set up again before it comes to the front.
        if (opener->entry && !opener->entry(CurrKSB9340, QStringLiteral("SetSQL"), {-1}))
            return;
        CurrKSB9340->show();
        CurrKSB9340->raise();
        CurrKSB9340->activateWindow();
    });
    wire(BTNVerstuurdeRappels, [this] {
        const auto *opener = ksb::session::findOpener(kReminders);
        if (!opener || !CDSadr.Active() || CDSadr.IsEmpty())
            return;
        // The list, open or new, shows the one customer and is then closed; the next
        // "Rappels versturen" makes a new one.
        std::unique_ptr<QWidget> window(CurrKSB9340 ? CurrKSB9340.data() : opener->create(this));
        // From here the unique_ptr is the only owner. The member is emptied before the modal run,
        // so nothing can reach the window through it while it is shown or after it is freed.
        CurrKSB9340 = nullptr;
        const QString klnr = CDSadr.FieldByName(QStringLiteral("KLNR")).AsString().trimmed();
        if (!opener->entry || opener->entry(window.get(), QStringLiteral("StelIn"), {klnr}))
            runModal(window.get());
    });
    wire(BTNDeleteRappels, [this] { DeleteReminders(); });
    wire(BTNcopycontact, [this] { pm_CopyAdrClick(); });
    if (BTNcopycontact)
        BTNcopycontact->setEnabled(true);
}

// Derives the state of the buttons from the list, the group, the current relation and the user's
// level. It reads CDSadr, CurrGroep and CurrKL as they are now, so it has to run again after one
// of them changes.
void TDOS1000Form::SetConsultationStates()
{
    const bool filled = CDSadr.Active() && !CDSadr.IsEmpty();
    const auto has = [](const QString &c) { return ksb::session::hasOpener(c); };
    BTNraadHT->setEnabled(filled && has(kHistory));
    BTNraadOV->setEnabled(filled && has(kOpenItems));
    BTNraadOMZET->setEnabled(filled && has(kTurnover));
    BTNraadOUD->setEnabled(filled && has(kOverdue));
    // This button depends on the kind of the current relation, CurrKL, while the reminder buttons
    // below depend on the group of the whole list, CurrGroep.
    BTNparbv->setEnabled(filled && ClientVar::KSBLevel > ulViewer && has(kProposals)
                         && (CurrKL == QLatin1String("K") || CurrKL == QLatin1String("L")));
    // Reminders are made for customers only.
    const bool customers = CurrGroep == QLatin1String("K") || CurrGroep == QLatin1String("KL")
                           || CurrGroep == QLatin1String("X");
    BTNrappels->setEnabled(customers && filled && has(kReminderRun));
    // The reminder list does not start from the selection, so it stays available while the list of
    // relations is empty. The next button does need a row and reads this button's state, so this
    // line must come first.
    BTNrappels2->setEnabled(customers && has(kReminders));
    BTNVerstuurdeRappels->setEnabled(BTNrappels2->isEnabled() && filled);
    BTNDeleteRappels->setEnabled(ClientVar::KSBLevel >= ulAdmin);
}

// Shared path of the consultations that stay open. pKept is a reference to the form's member, so
// the window created here is found again at the next click; as a QPointer it turns null when the
// window is destroyed, and a new one is then made.
void TDOS1000Form::OpenConsultation(QPointer<QWidget> &pKept, const QString &pClass, const QString &pEntry,
                                    const QVariantList &pArgs)
{
    const auto *opener = ksb::session::findOpener(pClass);
    if (!opener)
        return;
    // Created on first use and kept while the relations window lives.
    if (!pKept)
        pKept = opener->create(this);
    // Called for a new and for a kept window alike, so an open consultation follows the present
    // selection. If the entry returns false the window is not brought forward, but it stays in
    // pKept for the next attempt.
    if (opener->entry && !opener->entry(pKept, pEntry, pArgs))
        return;
    pKept->show();
    pKept->raise();
    pKept->activateWindow();
}

void TDOS1000Form::ShowOverdueInvoices()
{
    const auto *opener = ksb::session::findOpener(kOverdue);
    if (!opener)
        return;
    if (!CurrKSB2112)
        CurrKSB2112 = opener->create(this);
    // The selection is filled here from the search controls and the group, not through
    // BuildADRSel. It is freed when this method ends, which is after the modal run.
    auto sel = ksb::datasnap::makeRecord<TADRSel>();
    sel->Kl = CurrGroep;
    sel->Selop = CBsel->currentIndex();
    sel->Sel = EDsel->text();
    sel->Soort = SoortPersoon;
    sel->Cp = false;
    sel->DOSLocked = Chdoslocked->isChecked();
    sel->KSBLocked = ChKSBlocked->isChecked();
    sel->COMLocked = Chcomlocked->isChecked();
    // The window is used once and freed, also when the run fails.
    const std::unique_ptr<QWidget> window(CurrKSB2112.data());
    // The member is emptied while the window still exists, so only the local unique_ptr refers to
    // it during the modal run.
    CurrKSB2112.clear();
    if (!opener->entry || opener->entry(window.get(), QStringLiteral("SetPar"), {pointer(sel.get()), -1, -1, false, false}))
        runModal(window.get());
    // Brings the relations window back to the front after the modal window has closed.
    activateWindow();
    raise();
}

void TDOS1000Form::DeleteReminders()
{
    // Only the answer 6 goes on; any other answer leaves before a server call is made.
    if (MsgQuestion(0, {}, QStringLiteral("Wil je alle rappels verwijderen voor alle geselecteerde klanten?"), this) != 6)
        return;
    TKSBServerMethodsClient proxy(m_dm->DSConnection(), false);
    const auto sel = BuildADRSel(-1, -1);
    const auto r = proxy.B_DOS_Admin2(0, sel.get());
    // A missing result and a result without success are reported alike. Success gives no message.
    if (!r || !r->IsSuccess)
        MsgErrorEx(0, {}, QStringLiteral("Rappels niet verwijderd!"), r.get(), this);
}

// Turns the choices in the accepted dialog into a background job. The controls are found by object
// name, so renaming one in the dialog changes the run without a compile error: a missing combo box
// counts as index 0 and a missing check box as unchecked.
void TDOS1000Form::RunReminders(QWidget *pDialog)
{
    if (!pDialog || !pDialog->inherits("TDOS1110Form"))
        return;
    ReadSoortPersoon();
    auto pars = ksb::datasnap::makeRecord<TRappelPar>();
    // Copies the whole selection into the record that belongs to pars. The changes to Kl, Selop
    // and Sel below must come after it, or this copy would overwrite them.
    pars->ADRSel->Assign(*BuildADRSel(-1, -1));
    const auto combo = [pDialog](const char *name) {
        const auto *c = pDialog->findChild<QComboBox *>(QLatin1String(name));
        return c ? c->currentIndex() : 0;
    };
    const auto checked = [pDialog](const char *name) {
        const auto *c = pDialog->findChild<QCheckBox *>(QLatin1String(name));
        return c && c->isChecked();
    };
    pars->OpFactuurDatum = combo("CBberekenop") == 1;
    if (const auto *d = pDialog->findChild<TQVCalendar *>(QStringLiteral("EDverwerktTot")))
        pars->Datum = d->Date();
    pars->Onderwerp.clear();
    // The number of days may come from a spin box or from a text field of the same name. Text that
    // is no number gives 0, since toInt returns 0 on failure.
    if (const auto *s = pDialog->findChild<QSpinBox *>(QStringLiteral("EDdagenvv")))
        pars->DagenVv = s->value();
    else if (const auto *e = pDialog->findChild<QLineEdit *>(QStringLiteral("EDdagenvv")))
        pars->DagenVv = e->text().trimmed().toInt();
    pars->AlleenVervallen = checked("CHvervallen");
    pars->AlleenNegatief = checked("CHnegatief");
    // Replaces the group copied from the window: a list shown for "KL" or "X" still gives a run
    // for "K" only.
    pars->ADRSel->Kl = QStringLiteral("K");
    if (combo("CBWie") == 1) {
        pars->RappelsVerwijderen = true; // every customer of the selection
    } else {
        // Any choice but index 1 narrows the copied selection to the current row: with KLNR " 1234
        // " the run gets Selop 2 and Sel "1234".
        pars->ADRSel->Selop = 2;
        pars->ADRSel->Sel = CDSadr.Active() && !CDSadr.IsEmpty()
                                ? CDSadr.FieldByName(QStringLiteral("KLNR")).AsString().trimmed()
                                : QString();
        pars->RappelsVerwijderen = false;
    }
    pars->MSoort = 1;
    pars->RNr = 9300;
    // pars stays owned by this method and is freed on return; the job list receives only the bare
    // pointer.
    if (m_dm && m_dm->BGJobs)
        m_dm->BGJobs->AddBGMethod2(pars.get(), {});
}

// Copies what the detail pane shows, not the record, so a contact chosen in cbContacts is the one
// that is copied. Empty numbers leave no blank line: with only a telephone number and an e-mail
// address filled, two lines follow the address block.
void TDOS1000Form::pm_CopyAdrClick()
{
    QStringList lines{MEMOAdres->toPlainText().trimmed()};
    for (const QLabel *l : {LBLtel, LBLfax, LBLgsm, LBLemail})
        if (!l->text().isEmpty())
            lines << l->text();
    CopyToClipboard(lines.join(u'\n'));
}
