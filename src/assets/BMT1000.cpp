/*
 * Lists the business assets for a search text and two optional date ranges, and sends changes made
 * in editor dialogs to the server. Zoek is the centre: it refills the in-memory table CDSh,
 * recomputes the totals, places the cursor and sets the buttons. The handlers that add, change,
 * delete or sell do not edit CDSh; they pass their call to send and then run Zoek, so the grid
 * shows what the server returns. DSRh reports changes of the current row to DSRhDataChange, which
 * enables the buttons to match. The report takes the same selection controls and is queued as a
 * background job.
 */
#include "BMT1000.h"
#include "NamedControls.h"
#include "AFS9010.h"
#include "AssetsKit.h"
#include "BMT1100.h"

#include "AFS500Objects.h"
#include "BASE500Objects.h"
#include "BackgroundJobs.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "Format.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "WindowKit.h"
#include "DateTime.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace ClientVar;
using ksb::memtable::TFDMemTable;
using ksb::rtl::dateToDateTime;

namespace {

// The trimmed text of a column in the current row, or an empty string when the table has no such
// column. Trimming lets callers compare codes such as "J" and "N" directly, even when the value is
// padded.
QString bookListCell(const TFDMemTable &t, const char *name)
{
    const auto *f = t.FindField(QLatin1String(name));
    return f ? f->AsString().trimmed() : QString();
}

// A numeric column of the current row, where a missing column or a null counts as 0. ToonTotalen
// can therefore add up rows without an amount, and the handlers take the item number VOLGNR
// through it.
double bookListNumber(const TFDMemTable &t, const char *name)
{
    const auto *f = t.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsFloat() : 0;
}

// The object name is set as well as the member pointer, as for the other controls here, so that
// the edit can be found by name.
QDateEdit *datedEdit(QWidget *parent, const char *name, const QDate &date)
{
    auto *d = new QDateEdit(date, parent);
    d->setObjectName(QLatin1String(name));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return d;
}

// A read-only, right-aligned box for one column total; ToonTotalen is what fills it.
QLineEdit *total(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setMaximumWidth(130);
    return e;
}

// A call whose failure is shown; the texts per action.
void send(TDMForm *dm, QWidget *owner, const QString &refused, const QString &raised,
          const std::function<std::unique_ptr<TResult>(TKSBServerMethodsClient &)> &call)
{
    // Obtaining the proxy stands inside the try, so a failed connection is shown with the "raised"
    // text just like an exception from the call itself. A missing result or one without IsSuccess
    // gets the "refused" text. Nothing is returned to the caller, which re-reads the list in
    // either case.
    try {
        auto proxy = dm->RequireKSBServerMethodsClient(false);
        const auto r = call(*proxy);
        if (!r || !r->IsSuccess)
            MsgErrorEx(1, {}, refused, r.get(), owner);
    } catch (const std::exception &e) {
        MsgError(1, {}, raised + QStringLiteral("\r\r") + ksb::session::failureText(e), owner);
    }
}

} // namespace

// Builds the tabs, the grid and the totals, then runs the first search. CDSh is declared before
// DSRh in the class, so the table exists when the data source is bound to it and outlives it on
// destruction.
TBMT1000Form::TBMT1000Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm), DSRh(&CDSh)
{
    setObjectName(QStringLiteral("BMT1000Form"));
    setWindowTitle(QStringLiteral("Beheer Bedrijfsmiddelen"));
    auto *v = new QVBoxLayout(this);
    TCmain = new QTabWidget(this);
    TCmain->setObjectName(QStringLiteral("TCmain"));
    using ksb::ui::plainButton;
    // Selection.
    TIselectie = new QWidget;
    TIselectie->setObjectName(QStringLiteral("TIselectie"));
    auto *sel = new QGridLayout(TIselectie);
    EDsel = new QLineEdit(QStringLiteral("%"), TIselectie);
    EDsel->setObjectName(QStringLiteral("EDsel"));
    CBsorted = new QComboBox(TIselectie);
    CBsorted->setObjectName(QStringLiteral("CBsorted"));
    // The index of the choice is what goes to the server and into the report, 0 for the purchase
    // date and 1 for the revision date, so the order of these items must stay as it is.
    CBsorted->addItems({QStringLiteral("Datum Aankoop"), QStringLiteral("Datum Herziening")});
    const int year = QDate::currentDate().year();
    CBaank = new QCheckBox(QStringLiteral("Selectie op Datum Aankoop"), TIselectie);
    CBaank->setObjectName(QStringLiteral("CBaank"));
    // The ranges are proposals around the current year and count only once their box is ticked. In
    // 2024 the purchase range runs from 01/01/2019 to 31/12/2024 and the revision range from
    // 01/01/2024 to 31/12/2029: purchases lie behind, revisions ahead.
    EDvanaank = datedEdit(TIselectie, "EDvanaank", QDate(year - 5, 1, 1));
    EDtotaank = datedEdit(TIselectie, "EDtotaank", QDate(year, 12, 31));
    CBherz = new QCheckBox(QStringLiteral("Selectie op Datum Herziening"), TIselectie);
    CBherz->setObjectName(QStringLiteral("CBherz"));
    EDvanherz = datedEdit(TIselectie, "EDvanherz", QDate(year, 1, 1));
    EDtotherz = datedEdit(TIselectie, "EDtotherz", QDate(year + 5, 12, 31));
    BTNzoek = plainButton(TIselectie, "BTNzoek", QStringLiteral("Zoek (F5)"), [this] { Zoek(-1); });
    sel->addWidget(new QLabel(QStringLiteral("Selectie : ")), 0, 0);
    sel->addWidget(EDsel, 0, 1);
    sel->addWidget(new QLabel(QStringLiteral("Gesorteerd op : ")), 0, 2);
    sel->addWidget(CBsorted, 0, 3);
    sel->addWidget(BTNzoek, 0, 6);
    sel->addWidget(CBaank, 1, 0, 1, 2);
    sel->addWidget(new QLabel(QStringLiteral("Van : ")), 1, 2);
    sel->addWidget(EDvanaank, 1, 3);
    sel->addWidget(new QLabel(QStringLiteral("Tot : ")), 1, 4);
    sel->addWidget(EDtotaank, 1, 5);
    sel->addWidget(CBherz, 2, 0, 1, 2);
    sel->addWidget(new QLabel(QStringLiteral("Van : ")), 2, 2);
    sel->addWidget(EDvanherz, 2, 3);
    sel->addWidget(new QLabel(QStringLiteral("Tot : ")), 2, 4);
    sel->addWidget(EDtotherz, 2, 5);
    sel->setColumnStretch(7, 1);
    TCmain->addTab(TIselectie, QStringLiteral("Selectie"));
    // Basic functions.
    TIbasis = new QWidget;
    TIbasis->setObjectName(QStringLiteral("TIbasis"));
    auto *basis = new QHBoxLayout(TIbasis);
    BTNtoevoegen = plainButton(TIbasis, "BTNtoevoegen", QStringLiteral("Toevoegen"), [this] { BTNtoevoegenClick(); });
    BTNwijzigen = plainButton(TIbasis, "BTNwijzigen", QStringLiteral("Wijzigen"), [this] { BTNwijzigenClick(); });
    BTNverwijderen = plainButton(TIbasis, "BTNverwijderen", QStringLiteral("Verwijderen"), [this] { BTNverwijderenClick(); });
    BTNverkoop = plainButton(TIbasis, "BTNverkoop", QStringLiteral("Instellen als Verkocht"), [this] { BTNverkoopClick(); });
    for (QPushButton *b : {BTNtoevoegen, BTNwijzigen, BTNverwijderen, BTNverkoop})
        basis->addWidget(b);
    basis->addStretch(1);
    TCmain->addTab(TIbasis, QStringLiteral("Basisfuncties"));
    TIrapporten = new QWidget;
    TIrapporten->setObjectName(QStringLiteral("TIrapporten"));
    auto *reports = new QHBoxLayout(TIrapporten);
    BTNrapport = plainButton(TIrapporten, "BTNrapport", QStringLiteral("Bedrijfsmiddelentabel"), [this] { BTNrapportClick(); });
    reports->addWidget(BTNrapport);
    reports->addStretch(1);
    TCmain->addTab(TIrapporten, QStringLiteral("Rapporten"));
    TIadmin = new QWidget;
    TIadmin->setObjectName(QStringLiteral("TIadmin"));
    auto *admin = new QHBoxLayout(TIadmin);
    BTNopeningen = plainButton(TIadmin, "BTNopeningen", QStringLiteral("Inlezen Openingen"), [this] { BTNopeningenClick(); });
    admin->addWidget(BTNopeningen);
    admin->addStretch(1);
    TCmain->addTab(TIadmin, QStringLiteral("Admin"));
    // The limit keeps the tab pane low; the grid is added below with stretch 1 and takes the
    // height that is left.
    TCmain->setMaximumHeight(150);
    v->addWidget(TCmain);

    // The same fallback format as amountText uses, so the amounts in the grid and the totals
    // beneath it look alike.
    const QString amounts = FormatB.isEmpty() ? QStringLiteral("#,##0.00") : FormatB;
    GRIDh = ksb::assets::tableGrid(this, "GRIDh", &CDSh,
                                   {{QStringLiteral("DATUMAANK"), QStringLiteral("Datum Aankoop"), Qt::AlignCenter,
                                     QStringLiteral("dd/mm/yyyy")},
                                    {QStringLiteral("OMS"), QStringLiteral("Omschrijving")},
                                    {QStringLiteral("DATUMHERZ"), QStringLiteral("Datum Herziening"), Qt::AlignCenter,
                                     QStringLiteral("dd/mm/yyyy")},
                                    {QStringLiteral("A_DOCNR"), QStringLiteral("Doc.Nr"), Qt::AlignCenter},
                                    {QStringLiteral("A_MVH"), QStringLiteral("M.V.H"), Qt::AlignRight | Qt::AlignVCenter, amounts},
                                    {QStringLiteral("A_BTW"), QStringLiteral("BTW"), Qt::AlignRight | Qt::AlignVCenter, amounts},
                                    {QStringLiteral("A_BTW59"), QStringLiteral("Aftrek BTW"), Qt::AlignRight | Qt::AlignVCenter,
                                     amounts},
                                    {QStringLiteral("CFverkocht"), QStringLiteral("Verkocht"), Qt::AlignCenter}});
    GRIDh->horizontalHeader()->setStretchLastSection(false);
    // Section 1 is the description, the second column in the list above. It takes the spare width,
    // which is why stretching the last section is switched off first; inserting a column before it
    // means changing this index.
    GRIDh->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    v->addWidget(GRIDh, 1);
    PM_toevoegen = new QAction(QStringLiteral("Toevoegen"), GRIDh);
    PM_toevoegen->setShortcut(Qt::Key_Insert);
    PM_wijzigen = new QAction(QStringLiteral("Wijzigen"), GRIDh);
    PM_wijzigen->setShortcut(Qt::Key_F2);
    PM_verwijderen = new QAction(QStringLiteral("Verwijderen"), GRIDh);
    PM_verwijderen->setShortcut(Qt::Key_Delete);
    for (QAction *a : {PM_toevoegen, PM_wijzigen, PM_verwijderen}) {
        // With the widget context the keys work only while the grid itself has the focus.
        // Otherwise Delete or Insert pressed in the search box could start a change to the list
        // instead of editing the text.
        a->setShortcutContext(Qt::WidgetShortcut);
        GRIDh->addAction(a);
    }
    GRIDh->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The menu actions click the buttons rather than call the handlers, so both ways run the same
    // code. A click on a disabled button does nothing, which also holds the actions to the rules
    // of DSRhDataChange.
    connect(PM_toevoegen, &QAction::triggered, BTNtoevoegen, &QPushButton::click);
    connect(PM_wijzigen, &QAction::triggered, BTNwijzigen, &QPushButton::click);
    connect(PM_verwijderen, &QAction::triggered, BTNverwijderen, &QPushButton::click);
    auto *totals = new QHBoxLayout;
    totals->addStretch(1);
    EDtotmvh = total(this, "EDtotmvh");
    EDtotbtw = total(this, "EDtotbtw");
    EDtotbtw59 = total(this, "EDtotbtw59");
    for (QLineEdit *e : {EDtotmvh, EDtotbtw, EDtotbtw59})
        totals->addWidget(e);
    totals->addSpacing(90);
    v->addLayout(totals);

    // The calculated column has to exist before the first Zoek fills the table, since the grid has
    // a column for it. It turns the code in VERKOCHT into readable text: "N" becomes "(Neen)" and
    // "J" becomes "(Ja)".
    CDSh.AddCalcField(QStringLiteral("CFverkocht"), ksb::memtable::FieldType::String, 10);
    CDSh.SetOnCalcFields([](TFDMemTable &t) {
        t.FieldByName(QStringLiteral("CFverkocht"))
            .SetAsString(bookListCell(t, "VERKOCHT") == QLatin1String("N") ? QStringLiteral("(Neen)") : QStringLiteral("(Ja)"));
    });
    // Only a notification with -1 leads to a refresh of the buttons; one that carries another
    // field number is ignored.
    connect(&DSRh, &ksb::memtable::TDataSource::dataChanged, this, [this](int field) {
        if (field == -1)
            DSRhDataChange();
    });
    // A viewer searches and orders the report only.
    const bool mayChange = KSBLevel >= ulUser;
    TCmain->setTabEnabled(TCmain->indexOf(TIbasis), mayChange);
    TCmain->setTabEnabled(TCmain->indexOf(TIadmin), mayChange);
    ksb::ui::installEnterAsTab(this);
    ksb::ui::keepEnter(EDsel);
    ksb::ui::installKeyUpPreview(this);
    resize(ksb::ui::scaled(1000, UserSchaal), ksb::ui::scaled(600, UserSchaal));
    TCmain->setCurrentWidget(TIselectie);
    // The first search comes last because it writes to the grid, the totals and the buttons, and
    // these pointers are not set until the code above has run.
    Zoek(-1);
}

TBMT1000Form::~TBMT1000Form() = default;

// This and the next three functions are read by both Zoek and the report, so the two apply the
// date ranges in the same way. The -1 for an unticked box travels in place of a date, which keeps
// the number of arguments fixed.
double TBMT1000Form::VanAank() const
{
    return CBaank->isChecked() ? dateToDateTime(EDvanaank->date()) : -1;
}

double TBMT1000Form::TotAank() const
{
    return CBaank->isChecked() ? dateToDateTime(EDtotaank->date()) : -1;
}

double TBMT1000Form::VanHerz() const
{
    return CBherz->isChecked() ? dateToDateTime(EDvanherz->date()) : -1;
}

double TBMT1000Form::TotHerz() const
{
    return CBherz->isChecked() ? dateToDateTime(EDtotherz->date()) : -1;
}

// Reads the list again with the current selection and rebuilds what depends on it. The steps are
// ordered: the totals walk through the whole table and so must come before placeRow, which sets
// the final cursor position.
void TBMT1000Form::Zoek(int pRecNo)
{
    // The adjusted pattern is written back into the box, so the user sees what was searched for
    // and a later report sends that same text.
    EDsel->setText(MakeSearchPattern(EDsel->text(), false));
    // The data source is off while the table is closed and refilled, so that DSRhDataChange does
    // not react to the states in between.
    DSRh.SetEnabled(false);
    // Closing before the read means that a failed read leaves no old rows behind: the totals
    // become 0 and the editing buttons stay off, because DSRhDataChange finds an inactive table.
    CDSh.Close();
    try {
        auto proxy = m_dm->RequireKSBServerMethodsClient(false);
        std::unique_ptr<TResult> r;
        auto sets = proxy->A_BMT_Get(EDsel->text(), CBsorted->currentIndex(), VanAank(), TotAank(), VanHerz(), TotHerz(), r);
        if (r && r->IsSuccess && sets && sets->GetDataSet(QStringLiteral("QRY")))
            CDSh.AppendData(*sets->GetDataSet(QStringLiteral("QRY")));
    } catch (const std::exception &e) {
        MsgError(1, {}, QStringLiteral("FOUT : Bedrijfsmiddelentabel kon niet worden geopend !!\r\r") + ksb::session::failureText(e),
                 this);
    }
    DSRh.SetEnabled(true);
    ToonTotalen();
    ksb::assets::placeRow(GRIDh, CDSh, pRecNo);
    // Called directly so that the buttons and the sale caption match the outcome even if placing
    // the cursor gave no notification, for instance when the list is empty.
    DSRhDataChange();
}

// Adds up the three amount columns over the loaded rows by moving the table's own cursor, which
// ends on the first row. A caller that wants another row must place it afterwards, as Zoek does. A
// closed table gives totals of 0.
void TBMT1000Form::ToonTotalen()
{
    double mvh = 0, btw = 0, btw59 = 0;
    if (CDSh.Active()) {
        // Keeps the attached controls from following the cursor through each row; the matching
        // EnableControls comes only after the cursor is back on the first row.
        CDSh.DisableControls();
        for (CDSh.First(); !CDSh.Eof(); CDSh.Next()) {
            mvh += bookListNumber(CDSh, "A_MVH");
            btw += bookListNumber(CDSh, "A_BTW");
            btw59 += bookListNumber(CDSh, "A_BTW59");
        }
        CDSh.First();
        CDSh.EnableControls();
    }
    // Rounding is done once on the sum, not per row, so small parts are not lost. With DefaultDec
    // 2, three rows of 0.004 add up to 0.012 and show as 0.01, where rounding each row first would
    // give 0.
    EDtotmvh->setText(ksb::assets::amountText(RoundDec(mvh, DefaultDec)));
    EDtotbtw->setText(ksb::assets::amountText(RoundDec(btw, DefaultDec)));
    EDtotbtw59->setText(ksb::assets::amountText(RoundDec(btw59, DefaultDec)));
}

// Sets the buttons and menu actions from three things: whether the table is open, the user's level
// and whether there is a current row. Everything is switched off first, so each early exit leaves
// a consistent state.
void TBMT1000Form::DSRhDataChange()
{
    for (QPushButton *b : {BTNtoevoegen, BTNwijzigen, BTNverwijderen, BTNverkoop})
        b->setEnabled(false);
    for (QAction *a : {PM_toevoegen, PM_wijzigen, PM_verwijderen})
        a->setEnabled(false);
    const bool row = ksb::assets::onRow(CDSh);
    // The caption tells what BTNverkoopClick will do with this row: "J" means the item is sold and
    // the click cancels the sale, another value means the click books one. It is set before the
    // level check, so it also follows the row for a viewer.
    BTNverkoop->setText(!row ? QStringLiteral("Instellen als Verkocht")
                        : bookListCell(CDSh, "VERKOCHT") == QLatin1String("J") ? QStringLiteral("Verkoop Annuleren")
                                                                         : QStringLiteral("Boeken Verkoop"));
    if (!CDSh.Active() || KSBLevel <= ulViewer)
        return;
    // Adding needs no current row and is therefore possible in an empty list; changing, deleting
    // and selling need one.
    BTNtoevoegen->setEnabled(true);
    PM_toevoegen->setEnabled(true);
    if (row) {
        for (QPushButton *b : {BTNwijzigen, BTNverwijderen, BTNverkoop})
            b->setEnabled(true);
        PM_wijzigen->setEnabled(true);
        PM_verwijderen->setEnabled(true);
    }
}

// The editor builds the record and the dialog's acceptance decides whether it is sent. The lambda
// may hold the editor by reference because send runs it before returning, while the editor still
// exists.
void TBMT1000Form::BTNtoevoegenClick()
{
    TBMT1100Form editor(this);
    if (ksb::ui::Presenter::instance().exec(&editor) != QDialog::Accepted)
        return;
    send(m_dm, this, QStringLiteral("FOUT : Item kon niet worden toegevoegd !"),
         QStringLiteral("FOUT : FOUT : Item kon niet worden toegevoegd !"),
         [&editor](TKSBServerMethodsClient &p) { return p.A_BMT_InsertUpdate(QStringLiteral("I"), editor.CurrBMT.get()); });
    // The first row is selected because the place of the new item in the sorted list is not known
    // here.
    Zoek(-1);
}

void TBMT1000Form::BTNwijzigenClick()
{
    TBMT1100Form editor(this);
    // The editor is filled from the current row of CDSh, so the cursor must not move before this
    // call.
    editor.FillFields(CDSh);
    if (ksb::ui::Presenter::instance().exec(&editor) != QDialog::Accepted)
        return;
    send(m_dm, this, QStringLiteral("FOUT : Item kon niet worden gewijzigd !"),
         QStringLiteral("FOUT : FOUT : Item kon niet worden gewijzigd !"),
         [&editor](TKSBServerMethodsClient &p) { return p.A_BMT_InsertUpdate(QStringLiteral("U"), editor.CurrBMT.get()); });
    // The row number is read as the argument is evaluated, before Zoek closes the table, so the
    // cursor returns to the same position. It is a position and not a key: if the change moves the
    // item in the sort order, another item may stand there.
    Zoek(currRecNo());
}

void TBMT1000Form::BTNverwijderenClick()
{
    // Any answer other than 6 ends the handler before something is sent.
    if (MsgQuestion(0, {}, QStringLiteral("Weet U het zeker ? "), this) != 6)
        return;
    // The item number is taken from the row now and captured by value, so the call does not depend
    // on the cursor.
    const int volgnr = int(bookListNumber(CDSh, "VOLGNR"));
    send(m_dm, this, QStringLiteral("FOUT : Item kon niet worden verwijderd !"),
         QStringLiteral("FOUT : FOUT : Item kon niet worden verwijderd !"),
         [volgnr](TKSBServerMethodsClient &p) { return p.A_BMT_Delete(volgnr); });
    Zoek(-1);
}

// Works both ways, by the same test on VERKOCHT that chose the button's caption: an unsold item
// gets the sale dialog and is sent with "V", a sold one is sent with "A" after a confirmation.
void TBMT1000Form::BTNverkoopClick()
{
    const int volgnr = int(bookListNumber(CDSh, "VOLGNR"));
    if (bookListCell(CDSh, "VERKOCHT") != QLatin1String("J")) {
        TBMT1200Form editor(this);
        editor.StelIn(volgnr);
        if (ksb::ui::Presenter::instance().exec(&editor) != QDialog::Accepted)
            return;
        send(m_dm, this, QStringLiteral("FOUT : Verkoop kon niet worden geboekt !"),
             QStringLiteral("FOUT : Verkoop kon niet worden geboekt !"),
             [&editor](TKSBServerMethodsClient &p) { return p.A_BMT_Verkoop(QStringLiteral("V"), editor.CurrBMT.get()); });
    } else {
        if (MsgQuestion(0, {}, QStringLiteral("Weet U het zeker ? "), this) != 6)
            return;
        // Cancelling needs no dialog: the handler fills in just the item number of the sale
        // record, which tells the server whose sale to cancel.
        auto sale = ksb::datasnap::makeRecord<TBMTverkoop>();
        sale->Volgnr = volgnr;
        send(m_dm, this, QStringLiteral("FOUT : Verkoop kon niet worden geannuleerd !"),
             QStringLiteral("FOUT : Verkoop kon niet worden geannuleerd !"),
             [&sale](TKSBServerMethodsClient &p) { return p.A_BMT_Verkoop(QStringLiteral("A"), sale.get()); });
    }
    Zoek(-1);
}

// Asks for the format and the "Toestand op" text, then queues the report with the selection as it
// stands in the controls at that moment. The rows in the grid are not used, so a date changed
// since the last search counts in the report but not yet in the grid.
void TBMT1000Form::BTNrapportClick()
{
    TBMT1001Form dialog(this);
    if (ksb::ui::Presenter::instance().exec(&dialog) != QDialog::Accepted)
        return;
    auto pars = ksb::datasnap::makeRecord<TRPars>();
    // Set before the try because the error message in the handler uses this name.
    pars->RNaam = QStringLiteral("Bedrijfsmiddelentabel");
    try {
        pars->RModule = QStringLiteral("KSB");
        // The position in the format list is the value sent: 0 for PDF and 1 for XML.
        pars->RType = dialog.CBresultaat->currentIndex();
        pars->RToestand = dialog.EDtoestand->text();
        // Without an AM/PM marker "hh" gives the 24-hour clock, as in "05/03/2024 14:07:09".
        pars->RDatum = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        pars->RSoort = 6;
        pars->RNr = 1000;
        pars->Par1D = VanAank();
        pars->Par2D = TotAank();
        pars->Par3D = VanHerz();
        pars->Par4D = TotHerz();
        pars->Par2S = EDsel->text();
        // The sort choice travels in a numeric parameter, so "Datum Herziening" is sent as 1.
        pars->Par5D = CBsorted->currentIndex();
        if (m_dm->BGJobs)
            m_dm->BGJobs->AddBGMethod2(pars.get(), {});
    } catch (const std::exception &) {
        MsgError(1, {}, QStringLiteral("FOUT : Bij opmaken Rapport :") + pars->RNaam, this);
    }
}

void TBMT1000Form::BTNopeningenClick()
{
    {
        // The inner block destroys the import window before the list is read again. The dialog's
        // result is not looked at: the list is refreshed however the window was closed.
        TAFS9010Form window(m_dm, this);
        window.StelIn(QStringLiteral("BMT"));
        ksb::ui::Presenter::instance().exec(&window);
    }
    Zoek(-1);
}

// Keys are handled on release. A handled key returns without reaching QDialog; other keys go on to
// the base class.
void TBMT1000Form::keyReleaseEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape: close(); return;
    // Zoek catches failures of the server read itself, but its later steps lie outside that try;
    // the wrapper is there for an exception from those, which should not escape into Qt's event
    // handling.
    case Qt::Key_F5: ksb::session::runReportingFailure([this] { Zoek(-1); }, this); return;
    case Qt::Key_F3:
        // The selection tab must be in front before the search box gets the focus, since a widget
        // on a hidden page cannot show it.
        TCmain->setCurrentWidget(TIselectie);
        EDsel->setFocus();
        return;
    default: break;
    }
    QDialog::keyReleaseEvent(event);
}

// ---- the report dialog ----

TBMT1001Form::TBMT1001Form(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("BMT1001Form"));
    setWindowTitle(QStringLiteral("Rapport Bedrijfsmiddelentabel"));
    auto *v = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    CBresultaat = new QComboBox(this);
    CBresultaat->setObjectName(QStringLiteral("CBresultaat"));
    // The order matters, because the caller sends the index of the chosen item as the report type.
    CBresultaat->addItems({QStringLiteral("PDF-formaat"), QStringLiteral("XML-Formaat")});
    form->addRow(QStringLiteral("Resultaat : "), CBresultaat);
    EDtoestand = new QLineEdit(this);
    EDtoestand->setObjectName(QStringLiteral("EDtoestand"));
    EDtoestand->setMaxLength(255);
    form->addRow(QStringLiteral("Toestand op : "), EDtoestand);
    v->addLayout(form);
    auto *buttons = new QHBoxLayout;
    BTNok = new QPushButton(QStringLiteral("Rapport Opmaken"), this);
    BTNok->setObjectName(QStringLiteral("BTNok"));
    BTNannuleren = new QPushButton(QStringLiteral("Annuleren"), this);
    BTNannuleren->setObjectName(QStringLiteral("BTNannuleren"));
    buttons->addStretch(1);
    buttons->addWidget(BTNok);
    buttons->addWidget(BTNannuleren);
    v->addLayout(buttons);
    connect(BTNok, &QPushButton::clicked, this, &QDialog::accept);
    connect(BTNannuleren, &QPushButton::clicked, this, &QDialog::reject);
    ksb::ui::installEnterAsTab(this);
    resize(ksb::ui::scaled(420, UserSchaal), ksb::ui::scaled(140, UserSchaal));
}

TBMT1001Form::~TBMT1001Form() = default;

void TBMT1001Form::keyReleaseEvent(QKeyEvent *event)
{
    // Escape counts as cancelling, so the caller does not queue a report.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyReleaseEvent(event);
}
