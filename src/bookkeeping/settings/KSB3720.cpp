/*
 * Collects the journal lines of a recurring booking in the in-memory table CDSjp and sends them as
 * one plan record. The controls and CDSjp are the source of truth: VulPerJP copies both into
 * CurrPerJP, which then feeds the date preview and the insert call. A change to a line goes
 * through StoreLine or VerwijderenLijn, which refresh the totals, the checks and the buttons in
 * that order. ControleerBoeking decides whether the plan may be sent, and ToevoegenPerJP repeats
 * that check before it calls the server. StelIn has to supply the group before the plan is sent.
 */
#include "KSB3720.h"
#include "KSB9191.h"
#include "SettingsWidgets.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "DSConnection.h"
#include "DateTime.h"
#include "Format.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Presenter.h"
#include "QV5Controls.h"
#include "QVCalendar.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "WindowKit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

using ksb::memtable::FieldType;

namespace {

// The request never reached the server (refused, unreachable or unknown host): sending
// it again cannot store the plan twice. A time-out or a broken exchange may have.
bool notReached(const std::exception &e)
{
    // The cast yields null for an exception of another type, so such a failure counts as possibly
    // sent and ToevoegenPerJP does not repeat the call.
    const auto *transport = dynamic_cast<const ksb::datasnap::ETransportError *>(&e);
    return transport
        && (transport->socketCode() == 10061 || transport->socketCode() == 10051 || transport->socketCode() == 10064);
}

QString amountText(double value)
{
    return ksb::rtl::FormatFloat(ClientVar::FormatB, value);
}

} // namespace

TKSB3720Form::TKSB3720Form(TDMForm *dm, QWidget *parent)
    : QDialog(parent), CurrPerJP(ksb::datasnap::makeRecord<TPerJP>()), m_dm(dm)
{
    using namespace ksb::settings;
    setObjectName(QStringLiteral("KSB3720Form"));
    setWindowTitle(QStringLiteral("Toevoegen Terugkerende boeking"));

    CDSjp.AddField(QStringLiteral("lynnr"), FieldType::Integer);
    CDSjp.AddField(QStringLiteral("brs"), FieldType::String, 6);
    CDSjp.AddField(QStringLiteral("oms"), FieldType::String, 40);
    CDSjp.AddField(QStringLiteral("dbdoc"), FieldType::Float);
    CDSjp.AddField(QStringLiteral("crdoc"), FieldType::Float);
    CDSjp.AddField(QStringLiteral("plankode"), FieldType::String, 6);
    CDSjp.AddField(QStringLiteral("arek"), FieldType::String, 6);
    CDSjp.AddCalcField(QStringLiteral("CFanal"), FieldType::String, 14);
    // CFanal exists for the grid alone; VulPerJP sends plankode and arek separately. Plankode "AB"
    // with arek "12" shows as "AB/12", while a blank plankode leaves the cell empty whatever arek
    // holds.
    CDSjp.SetOnCalcFields([](ksb::memtable::TFDMemTable &t) {
        const QString plan = t.FieldByName(QStringLiteral("plankode")).AsString().trimmed();
        t.FieldByName(QStringLiteral("CFanal"))
            .SetAsString(plan.isEmpty() ? QString() : plan + QLatin1Char('/') + t.FieldByName(QStringLiteral("arek")).AsString());
    });
    // The order on lynnr is what lets ToevoegenLijn take the last row as the one with the highest
    // line number.
    CDSjp.SetIndexFieldNames(QStringLiteral("lynnr"));
    CDSjp.Open();

    EDoms = named<QLineEdit>(this, "EDoms");
    EDoms->setMaxLength(255);
    EDstartdatum = named<TQVCalendar>(this, "EDstartdatum");
    SBaantal = named<QSpinBox>(this, "SBaantal");
    SBaantal->setRange(1, 9999);
    SBaantal->setValue(12);
    // VulPerJP stores the chosen index of this box and of CBboekingen, not the text, so the order
    // of the items is part of the data: 0 is months, 1 quarters, 2 years. Inserting or reordering
    // items would change the meaning of what is sent.
    CBsoortaantal = combo(this, "CBsoortaantal", {QStringLiteral("Maanden"), QStringLiteral("Kwartalen"), QStringLiteral("Jaren")});
    CBboekingen = combo(this, "CBboekingen",
                        {QStringLiteral("Op de startdatum"), QStringLiteral("Op eerste dag van de maand"),
                         QStringLiteral("Op laatste dag van de maand")});
    CBboekingen->setCurrentIndex(2);
    const QString amounts = ClientVar::FormatB;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    GRIDjp = grid(this, "GRIDjp", &CDSjp,
                  {{QStringLiteral("lynnr"), QStringLiteral("Lijn")},
                   {QStringLiteral("brs"), QStringLiteral("Rek.nr")},
                   {QStringLiteral("oms"), QStringLiteral("Omschrijving")},
                   {QStringLiteral("CFanal"), QStringLiteral("Analytisch")},
                   {QStringLiteral("dbdoc"), QStringLiteral("Debet"), right, amounts},
                   {QStringLiteral("crdoc"), QStringLiteral("Credit"), right, amounts}});
    GRIDjp->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    GRIDp = named<QTableWidget>(this, "GRIDp");
    GRIDp->setColumnCount(1);
    GRIDp->setHorizontalHeaderLabels({QStringLiteral("Datum")});
    GRIDp->horizontalHeader()->setStretchLastSection(true);
    GRIDp->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GRIDp->setFixedWidth(140);
    // The loop runs over the addresses of the label members, because the pointers themselves are
    // still unset and are assigned here.
    for (auto **label : {&LBLtotdb, &LBLtotcr, &LBLsaldb, &LBLsalcr}) {
        *label = new QLabel(amountText(0), this);
        (*label)->setAlignment(right);
        (*label)->setMinimumWidth(90);
    }
    LBLtotdb->setObjectName(QStringLiteral("LBLtotdb"));
    LBLtotcr->setObjectName(QStringLiteral("LBLtotcr"));
    LBLsaldb->setObjectName(QStringLiteral("LBLsaldb"));
    LBLsalcr->setObjectName(QStringLiteral("LBLsalcr"));
    MEMOctrl = named<QPlainTextEdit>(this, "MEMOctrl");
    MEMOctrl->setReadOnly(true);
    MEMOctrl->setMaximumHeight(70);
    MEMOcomm = named<QPlainTextEdit>(this, "MEMOcomm");
    MEMOcomm->setMaximumHeight(70);
    BTNok = button(this, "BTNok", QStringLiteral("Toevoegen"));
    BTNannuleren = button(this, "BTNannuleren", QStringLiteral("Annuleren"));
    BTNinsert = button(this, "BTNinsert", QString());
    BTNedit = button(this, "BTNedit", QString());
    BTNdelete = button(this, "BTNdelete", QString());
    for (auto [b, icon, tip] : {std::tuple{BTNinsert, QStyle::SP_FileDialogNewFolder, "Toevoegen (Insert)"},
                                std::tuple{BTNedit, QStyle::SP_FileDialogDetailedView, "Wijzigen (F2)"},
                                std::tuple{BTNdelete, QStyle::SP_TrashIcon, "Verwijderen (Delete)"}}) {
        b->setIcon(style()->standardIcon(icon));
        b->setToolTip(QString::fromUtf8(tip));
    }

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Omschrijving : "), EDoms);
    form->addRow(QStringLiteral("Startdatum : "), EDstartdatum);
    auto *count = new QHBoxLayout;
    count->addWidget(SBaantal);
    count->addWidget(CBsoortaantal);
    count->addStretch();
    form->addRow(QStringLiteral("Aantal : "), count);
    form->addRow(QStringLiteral("Boekingen : "), CBboekingen);
    auto *lineButtons = new QHBoxLayout;
    for (QPushButton *b : {BTNinsert, BTNedit, BTNdelete})
        lineButtons->addWidget(b);
    lineButtons->addStretch();
    auto *totals = new QGridLayout;
    totals->addWidget(new QLabel(QStringLiteral("Totaal :")), 0, 0);
    totals->addWidget(LBLtotdb, 0, 1);
    totals->addWidget(LBLtotcr, 0, 2);
    totals->addWidget(new QLabel(QStringLiteral("Saldo :")), 1, 0);
    totals->addWidget(LBLsaldb, 1, 1);
    totals->addWidget(LBLsalcr, 1, 2);
    totals->setColumnStretch(0, 1);
    auto *left = new QVBoxLayout;
    left->addLayout(form);
    left->addLayout(lineButtons);
    left->addWidget(GRIDjp, 1);
    left->addLayout(totals);
    left->addWidget(new QLabel(QStringLiteral("Commentaar : ")));
    left->addWidget(MEMOcomm);
    left->addWidget(MEMOctrl);
    auto *body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addWidget(GRIDp);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(BTNok);
    bar->addWidget(BTNannuleren);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(body, 1);
    outer->addLayout(bar);
    resize(820, 600);

    const auto reporting = ksb::session::reportingFor(this);
    connect(BTNok, &QPushButton::clicked, this, reporting([this] { ToevoegenPerJP(); }));
    connect(BTNannuleren, &QPushButton::clicked, this, &QDialog::reject);
    connect(BTNinsert, &QPushButton::clicked, this, reporting([this] { ToevoegenLijn(); }));
    connect(BTNedit, &QPushButton::clicked, this, reporting([this] { WijzigenLijn(); }));
    connect(BTNdelete, &QPushButton::clicked, this, reporting([this] { VerwijderenLijn(); }));
    connect(GRIDjp, &QTableView::doubleClicked, this, reporting([this] { WijzigenLijn(); }));
    // Checking on each keystroke lets the Toevoegen button follow the text at once, without
    // waiting for the field to lose focus.
    connect(EDoms, &QLineEdit::textChanged, this, [this] { ControleerBoeking(); });
    connect(EDoms, &QLineEdit::editingFinished, this, [this] { ControleerBoeking(); });
    connect(EDstartdatum, &TQVCalendar::OnChange, this, reporting([this] { ToonPlanning(); }));
    connect(SBaantal, &QSpinBox::valueChanged, this, reporting([this] { ToonPlanning(); }));
    for (QComboBox *box : {CBsoortaantal, CBboekingen})
        connect(box, &QComboBox::currentIndexChanged, this, reporting([this] { ToonPlanning(); }));

    if (m_dm)
        m_dm->LoadPosition(QStringLiteral("KSB3720"), this);
    // The handlers are already connected here, so the setup does not rely on whether this call
    // signals a change: the three calls at the end of the constructor set the buttons, the dates
    // and the messages explicitly. With no lines yet, Toevoegen starts out disabled.
    EDstartdatum->SetDate(ClientVar::WerkDatum);
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    ZetKnoppen();
    ToonPlanning();
    ControleerBoeking();
}

TKSB3720Form::~TKSB3720Form() = default;

// Only stores the group. The preview made in the constructor ran with an empty one, and the value
// reaches CurrPerJP at the next VulPerJP.
void TKSB3720Form::StelIn(const QString &pGroep)
{
    CurrGroep = pGroep;
}

// Rebuilds the whole record instead of updating it, so CurrPerJP is a snapshot that goes stale as
// soon as a control or line changes. Callers run it right before they use the record.
void TKSB3720Form::VulPerJP()
{
    TPerJP &p = *CurrPerJP;
    // Comes before the assignments, so that resetting the record cannot undo them.
    p.Initialiseren();
    p.Soort = 1;
    p.Volgnr = -1;
    p.Groep = CurrGroep;
    // The single-account fields and the amount stay blank for this kind of plan; accounts and
    // amounts travel in the journal lines added below.
    p.VanBrs.clear();
    p.TegenBrs.clear();
    p.Oms = EDoms->text().left(255);
    p.Bedrag = 0;
    p.BDatum = 0;
    p.StartDatum = EDstartdatum->Date();
    p.Aantal = SBaantal->value();
    p.SoortAantal = CBsoortaantal->currentIndex();
    p.Boekingen = CBboekingen->currentIndex();
    // The loop moves the cursor of CDSjp, and that cursor is also the row the edit and delete
    // actions work on. Without the bookmark, changing the start date would silently select another
    // line.
    const ksb::memtable::TBookmark at = CDSjp.GetBookmark();
    for (CDSjp.First(); !CDSjp.Eof(); CDSjp.Next()) {
        auto line = ksb::datasnap::makeRecord<TPerJPLijn>();
        line->Lynnr = CDSjp.FieldByName(QStringLiteral("lynnr")).AsInteger();
        line->Brs = CDSjp.FieldByName(QStringLiteral("brs")).AsString();
        line->Oms = CDSjp.FieldByName(QStringLiteral("oms")).AsString();
        line->DBDoc = CDSjp.FieldByName(QStringLiteral("dbdoc")).AsFloat();
        line->CRDoc = CDSjp.FieldByName(QStringLiteral("crdoc")).AsFloat();
        line->Plankode = CDSjp.FieldByName(QStringLiteral("plankode")).AsString();
        line->ARek = CDSjp.FieldByName(QStringLiteral("arek")).AsString();
        // Ownership of the line moves into the record, so the local pointer must not be used after
        // this.
        p.JournaalPost->Add(std::move(line));
    }
    // The validity test covers the case where there is no row to return to, such as an empty
    // table.
    if (CDSjp.BookmarkValid(at))
        CDSjp.GotoBookmark(at);
}

// Computes the dates locally from a fresh snapshot, without a server call, so it can run on each
// change of date, count, unit or booking day. It needs no journal lines.
void TKSB3720Form::ToonPlanning()
{
    VulPerJP();
    const auto planning = CurrPerJP->BerekenPlanning(ClientVar::DefaultDec);
    // Shrinking the row count drops dates left over from a longer plan. The loop then replaces the
    // remaining items, which the table widget owns and deletes itself.
    GRIDp->setRowCount(planning->Count());
    for (int i = 0; i < planning->Count(); ++i)
        GRIDp->setItem(i, 0, new QTableWidgetItem(ksb::rtl::FormatDateTime(ksb::rtl::formatSettings().ShortDateFormat,
                                                                            (*planning)[i]->ExecDatum)));
}

// Gathers the problems as a list, so the user sees them together rather than one at a time. A
// blank description and no lines give CurrXErr 2 and two lines of text; Toevoegen is enabled only
// at 0.
void TKSB3720Form::ControleerBoeking()
{
    CurrXErr = 0;
    QStringList errors;
    if (EDoms->text().trimmed().isEmpty())
        errors << QStringLiteral("Geen omschrijving ingegeven");
    if (CDSjp.IsEmpty())
        errors << QStringLiteral("Geen journaalpostlijnen ingegeven");
    // The spin box already has 1 as its minimum, so this test matters only if that range is ever
    // widened.
    if (SBaantal->value() < 1)
        errors << QStringLiteral("Ongeldig aantal boekingen");
    CurrXErr = int(errors.size());
    MEMOctrl->setPlainText(errors.join(QLatin1Char('\n')));
    BTNok->setEnabled(CurrXErr == 0);
}

// Shows the balance on the side that still needs an amount. With debit 100 and credit 60, LBLsaldb
// shows 0 and LBLsalcr shows 40; with the amounts swapped, LBLsaldb shows the 40.
void TKSB3720Form::BerekenTotalen()
{
    const ksb::memtable::TBookmark at = CDSjp.GetBookmark();
    double db = 0, cr = 0;
    for (CDSjp.First(); !CDSjp.Eof(); CDSjp.Next()) {
        db += CDSjp.FieldByName(QStringLiteral("dbdoc")).AsFloat();
        cr += CDSjp.FieldByName(QStringLiteral("crdoc")).AsFloat();
    }
    // Rounding happens before the comparison, because sums of binary fractions can differ in the
    // last digits. At two decimals 0.1 + 0.2 and 0.3 then count as equal, and both balances are
    // zero.
    db = RoundDec(db, ClientVar::DefaultDec);
    cr = RoundDec(cr, ClientVar::DefaultDec);
    LBLtotdb->setText(amountText(db));
    LBLtotcr->setText(amountText(cr));
    LBLsaldb->setText(amountText(db > cr ? 0 : RoundDec(cr - db, ClientVar::DefaultDec)));
    LBLsalcr->setText(amountText(db > cr ? RoundDec(db - cr, ClientVar::DefaultDec) : 0));
    if (CDSjp.BookmarkValid(at))
        CDSjp.GotoBookmark(at);
}

// The enabled state set here is also the guard for the keyboard and double-click paths, which test
// the buttons before acting. Call it after any change in the number of rows.
void TKSB3720Form::ZetKnoppen()
{
    BTNinsert->setEnabled(CDSjp.Active());
    const bool row = CDSjp.Active() && !CDSjp.IsEmpty() && CDSjp.RecNo() > 0;
    BTNedit->setEnabled(row);
    BTNdelete->setEnabled(row);
}

// Shared end of adding and editing. On insert it creates a row under a free number; otherwise it
// changes the current row, whose line number stays as it was.
bool TKSB3720Form::StoreLine(TKSB9192Form &dialog, bool insert)
{
    const int lynnr = int(dialog.EDlynnr->FloatValue());
    if (insert) {
        // One row per line number: a number in use is refused, the dialog's input is lost
        // only after the user has read why.
        const ksb::memtable::TBookmark at = CDSjp.GetBookmark();
        // A hit moves the cursor to the existing line, hence the bookmark taken before and
        // restored after the message.
        const bool taken = CDSjp.Locate(QStringLiteral("lynnr"), QVariant(lynnr));
        if (taken) {
            MsgError(0, {}, QStringLiteral("Lijn %1 bestaat al.").arg(lynnr), this);
            if (CDSjp.BookmarkValid(at))
                CDSjp.GotoBookmark(at);
            return false;
        }
        CDSjp.Append();
        CDSjp.FieldByName(QStringLiteral("lynnr")).SetAsInteger(lynnr);
        CDSjp.FieldByName(QStringLiteral("plankode")).SetAsString(dialog.SelPlanKode);
        CDSjp.FieldByName(QStringLiteral("arek")).SetAsString(dialog.SelARek);
    } else {
        CDSjp.Edit();
    }
    CDSjp.FieldByName(QStringLiteral("brs")).SetAsString(dialog.EDbrs->text().trimmed());
    // Cut to the 40 characters that the oms field was defined with.
    CDSjp.FieldByName(QStringLiteral("oms")).SetAsString(dialog.LBLoms->text().left(40));
    CDSjp.FieldByName(QStringLiteral("dbdoc")).SetAsFloat(dialog.EDdbdoc->FloatValue());
    CDSjp.FieldByName(QStringLiteral("crdoc")).SetAsFloat(dialog.EDcrdoc->FloatValue());
    // The row must be posted before the calls below: the totals and the check for an empty table
    // read CDSjp, and the first line stored can be what enables Toevoegen.
    CDSjp.Post();
    ksb::settings::showCursor(GRIDjp, CDSjp);
    BerekenTotalen();
    ControleerBoeking();
    ZetKnoppen();
    return true;
}

// The Insert key calls this directly, so the button's state is tested here as well.
void TKSB3720Form::ToevoegenLijn()
{
    if (!BTNinsert->isEnabled())
        return;
    CDSjp.Last();
    const int next = CDSjp.IsEmpty() ? 10 : CDSjp.FieldByName(QStringLiteral("lynnr")).AsInteger() + 10;
    TKSB9192Form dialog(m_dm, this);
    dialog.StelIn(true);
    dialog.Reset(next);
    const int answer = ksb::ui::Presenter::instance().exec(&dialog);
    activateWindow();
    raise();
    if (answer == 1)
        StoreLine(dialog, true);
}

// StoreLine edits whatever row is current when the dialog closes, so nothing may move the cursor
// of CDSjp while it is open.
void TKSB3720Form::WijzigenLijn()
{
    if (!BTNedit->isEnabled())
        return;
    TKSB9192Form dialog(m_dm, this);
    dialog.FillFields(QStringLiteral("U"), CDSjp);
    if (ksb::ui::Presenter::instance().exec(&dialog) == 1)
        StoreLine(dialog, false);
}

void TKSB3720Form::VerwijderenLijn()
{
    if (!BTNdelete->isEnabled())
        return;
    // Removes the row at once, without a question. If it was the last one, the check below
    // disables Toevoegen again.
    CDSjp.Delete();
    ksb::settings::showCursor(GRIDjp, CDSjp);
    BerekenTotalen();
    ControleerBoeking();
    ZetKnoppen();
}

// Makes at most two attempts, and repeats only when the first one certainly stored nothing: there
// was no client, or notReached recognised the failure. Any answer from the server, good or bad,
// ends the loop.
void TKSB3720Form::ToevoegenPerJP()
{
    ControleerBoeking();
    if (CurrXErr > 0)
        return;
    // Filled once before the loop, so a second attempt sends the same plan as the first.
    VulPerJP();
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::unique_ptr<TResult> result;
        try {
            auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(attempt == 1) : nullptr;
            if (!proxy)
                continue; // nothing was sent
            result = proxy->B_PERJP_Insert(CurrPerJP.get());
        } catch (const std::exception &e) {
            if (attempt == 0 && notReached(e))
                continue;
            // The plan may or may not be stored: it is not sent again, the input stays.
            MsgError(2, {}, ksb::session::failureText(e), this);
            return;
        }
        if (result && result->IsSuccess) {
            MsgSuccess(0, {}, QStringLiteral("Periodieke boeking succesvol toegevoegd !"), this);
            accept();
            return;
        }
        // A missing result ends up here too, so the pointer passed on can be null.
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Periodieke boeking kon niet worden toegevoegd !"), result.get(), this);
        return;
    }
    // Reached only when the second attempt had no client either; an exception in that attempt has
    // already been shown and returned.
    MsgError(2, {}, QStringLiteral("Verbinding verbroken, Gelieve opnieuw op te starten"), this);
}

void TKSB3720Form::keyReleaseEvent(QKeyEvent *event)
{
    ksb::session::runReportingFailure(
        [&] {
            switch (event->key()) {
            case Qt::Key_Insert:
                ToevoegenLijn();
                break;
            case Qt::Key_F2:
                WijzigenLijn();
                break;
            // Delete is also an editing key in the text fields. Without the focus test, erasing a
            // character in the description would remove a journal line.
            case Qt::Key_Delete:
                if (focusWidget() == GRIDjp)
                    VerwijderenLijn();
                break;
            default:
                break;
            }
        },
        this);
    QDialog::keyReleaseEvent(event);
}

// Both accept and reject pass through here, so the position is kept however the dialog ends. It is
// saved before the base class hides the window, and not while minimized, when the geometry is of
// no use for the next opening.
void TKSB3720Form::done(int r)
{
    if (m_dm && !isMinimized())
        m_dm->SavePosition(QStringLiteral("KSB3720"), this);
    QDialog::done(r);
}
