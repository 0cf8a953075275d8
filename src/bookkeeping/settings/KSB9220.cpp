/*
 * Builds and runs the window for the opening balances of customers and suppliers, with one page
 * for open items and one for the VAT listing. The window keeps a separate kind letter, K or L, per
 * page: CurrKL follows the combo and CurrKLbtwl the radio buttons, and server calls take the
 * letter of their page. Work on the openings is done by the server; after an action the page reads
 * its figures again instead of adjusting them locally. Button actions and the change of kind run
 * through runReportingFailure, so an exception from a server call is dealt with there and does not
 * travel into Qt's event loop. The listing rows live in CDSbtwl, to which the grid is bound.
 */
#include "KSB9220.h"
#include "KSB9220b.h"
#include "KSB9220c.h"
#include "OpeningsTemplate.h"
#include "SettingsWidgets.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "DataSource.h"
#include "DateTime.h"
#include "EditParams.h"
#include "Format.h"
#include "MessageBox.h"
#include "PlatformCode.h"
#include "Presenter.h"
#include "QV5Controls.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "WindowKit.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>

using namespace ClientVar;
using namespace ksb::settings;

namespace {

// Falls back to thousands grouping with two decimals as long as no amount format has been set.
QString formatB()
{
    return FormatB.isEmpty() ? QStringLiteral("#,##0.00") : FormatB;
}

QString amount(double v)
{
    return ksb::rtl::FormatFloat(formatB(), v);
}

// The field is for display: it is read-only and starts at zero, and the code puts new figures in
// through setText.
TTMSFNCEdit *amountEdit(QWidget *parent, const char *name)
{
    auto *e = numberEdit(parent, name, 2);
    e->setReadOnly(true);
    e->setText(QStringLiteral("0.00"));
    return e;
}

} // namespace

// The order matters: the listing fields are defined before Build binds the grid to CDSbtwl, and
// the controls have to exist before the starting values below are set.
TKSB9220Form::TKSB9220Form(TDMForm *dm, QWidget *owner) : QWidget(owner, Qt::Window), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB9220Form"));
    setWindowTitle(QStringLiteral("Beheer Openingen Klanten/Leveranciers"));
    DefineListingFields(CDSbtwl);
    Build();
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    resize(ksb::ui::scaled(980, UserSchaal), ksb::ui::scaled(600, UserSchaal));
    for (QLabel *l : {LBLmu1, LBLmu2, LBLmu3, LBLmu4})
        l->setText(DefaultMunt);
    CBkl->setCurrentIndex(0);
    TCmain->setCurrentWidget(TIov);
    TCov->setCurrentIndex(0);
    TCbtwl->setCurrentIndex(0);
    // Proposes the calendar year before the work date, or before today when no work date is set: a
    // work date in 2025 gives 2024. The spin box keeps the value within 2000 to 2100.
    SBjaar->setValue(ksb::rtl::toQDate(WerkDatum > 0 ? WerkDatum : ksb::rtl::dateToDateTime(QDate::currentDate())).year()
                     - 1);
    // Setting the combo to 0 above emits no signal if it already stood there, so the first load of
    // CurrKL and the totals is called explicitly.
    ksb::session::runReportingFailure([this] { CBklChange(); }, this);
}

// Members are destroyed before the base class deletes the child objects. Without this loop the
// data sources would outlive CDSbtwl, the dataset they are attached to.
TKSB9220Form::~TKSB9220Form()
{
    for (QObject *source : findChildren<ksb::memtable::TDataSource *>())
        delete source;
}

// Creates both pages and connects the signals at the end, so that filling and preselecting
// controls here triggers no action on a half-built window.
void TKSB9220Form::Build()
{
    auto *outer = new QHBoxLayout(this);
    LB = named<QListWidget>(this, "LB");
    LB->addItems({QStringLiteral("Openingen Openstaande Verrichtingen"), QStringLiteral("Openingen BTW-listings")});
    LB->setFixedWidth(ksb::ui::scaled(240, UserSchaal));
    LB->setCurrentRow(0);
    outer->addWidget(LB);
    TCmain = named<QStackedWidget>(this, "TCmain");
    outer->addWidget(TCmain, 1);

    // Openings of open items.
    TIov = named<QWidget>(nullptr, "TIov");
    auto *ov = new QVBoxLayout(TIov);
    auto *klRow = new QHBoxLayout;
    klRow->addWidget(new QLabel(QStringLiteral("Klanten of Leveranciers : "), TIov));
    CBkl = combo(TIov, "CBkl", {QStringLiteral("Klanten"), QStringLiteral("Leveranciers")});
    klRow->addWidget(CBkl);
    klRow->addStretch(1);
    ov->addLayout(klRow);
    auto *gb = group(TIov, "GBopeningen", QStringLiteral("Openingen"));
    auto *g = new QGridLayout(gb);
    EDtotdbv = amountEdit(gb, "EDtotdbv");
    EDtotcrv = amountEdit(gb, "EDtotcrv");
    EDsaldbv = amountEdit(gb, "EDsaldbv");
    EDsalcrv = amountEdit(gb, "EDsalcrv");
    EDtotdbd = amountEdit(gb, "EDtotdbd");
    EDtotcrd = amountEdit(gb, "EDtotcrd");
    EDsaldbd = amountEdit(gb, "EDsaldbd");
    EDsalcrd = amountEdit(gb, "EDsalcrd");
    LBLmu1 = named<QLabel>(gb, "LBLmu1");
    LBLmu2 = named<QLabel>(gb, "LBLmu2");
    LBLmu3 = named<QLabel>(gb, "LBLmu3");
    LBLmu4 = named<QLabel>(gb, "LBLmu4");
    g->addWidget(new QLabel(QStringLiteral("Debet"), gb), 0, 1, Qt::AlignRight);
    g->addWidget(new QLabel(QStringLiteral("Credit"), gb), 0, 3, Qt::AlignRight);
    g->addWidget(new QLabel(QStringLiteral("Voorlopig Geboekt : "), gb), 1, 0);
    g->addWidget(EDtotdbv, 1, 1);
    g->addWidget(LBLmu1, 1, 2);
    g->addWidget(EDtotcrv, 1, 3);
    g->addWidget(LBLmu2, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Saldo : "), gb), 2, 0);
    g->addWidget(EDsaldbv, 2, 1);
    g->addWidget(EDsalcrv, 2, 3);
    g->addWidget(new QLabel(QStringLiteral("Definitief Geboekt : "), gb), 3, 0);
    g->addWidget(EDtotdbd, 3, 1);
    g->addWidget(LBLmu3, 3, 2);
    g->addWidget(EDtotcrd, 3, 3);
    g->addWidget(LBLmu4, 3, 4);
    g->addWidget(new QLabel(QStringLiteral("Saldo : "), gb), 4, 0);
    g->addWidget(EDsaldbd, 4, 1);
    g->addWidget(EDsalcrd, 4, 3);
    g->setColumnStretch(5, 1);
    ov->addWidget(gb);
    MEMOov = named<QPlainTextEdit>(TIov, "MEMOov");
    MEMOov->setReadOnly(true);
    ov->addWidget(MEMOov, 1);
    TCov = named<QTabWidget>(TIov, "TCov");
    // Puts the buttons in a row on a new tab page. They were created with the tab widget as
    // parent, and the layout moves them to the page.
    const auto tab = [](QTabWidget *tabs, const QString &title, const QList<QPushButton *> &buttons) {
        auto *page = new QWidget(tabs);
        auto *h = new QHBoxLayout(page);
        for (QPushButton *b : buttons)
            h->addWidget(b);
        h->addStretch(1);
        tabs->addTab(page, title);
    };
    BTNingave = button(TCov, "BTNingave", QStringLiteral("Ingave Openingen in Excel "));
    BTNimporteren = button(TCov, "BTNimporteren", QStringLiteral("Importeren Openingen vanuit Excel"));
    BTNverwerken1 = button(TCov, "BTNverwerken1", QStringLiteral("Definitief Verwerken Openingen (vervangen)"));
    BTNverwerken2 = button(TCov, "BTNverwerken2", QStringLiteral("Definitief Verwerken Openingen (toevoegen)"));
    BTNdelete1 = button(TCov, "BTNdelete1", QStringLiteral("Verwijderen Alle Voorlopige Openingen"));
    CornerButton2 = button(TCov, "CornerButton2",
                           QStringLiteral("Verwijderen Voorlopige Openingen (één Klant/Leverancier)"));
    CornerButton3 = button(TCov, "CornerButton3", QStringLiteral("Verwijderen Definitief geboekte Openingen"));
    tab(TCov, QStringLiteral("Basisfuncties"), {BTNingave, BTNimporteren});
    tab(TCov, QStringLiteral("Verwerking"), {BTNverwerken1, BTNverwerken2});
    tab(TCov, QStringLiteral("Extra functies"), {BTNdelete1, CornerButton2, CornerButton3});
    ov->addWidget(TCov);
    TCmain->addWidget(TIov);

    // VAT-listing openings.
    TIbtwl = named<QWidget>(nullptr, "TIbtwl");
    auto *bv = new QVBoxLayout(TIbtwl);
    auto *topRow = new QHBoxLayout;
    RBk = radio(TIbtwl, "RBk", QStringLiteral("Klanten"));
    RBl = radio(TIbtwl, "RBl", QStringLiteral("Leveranciers"));
    // The group makes the two kinds exclude each other, so RBk toggles at each switch and one
    // connection on it is enough to follow the choice.
    auto *kinds = new QButtonGroup(TIbtwl);
    kinds->addButton(RBk);
    kinds->addButton(RBl);
    RBk->setChecked(true);
    SBjaar = named<QSpinBox>(TIbtwl, "SBjaar");
    SBjaar->setRange(2000, 2100);
    CornerButton1 = button(TIbtwl, "CornerButton1", QStringLiteral("Zoek"));
    topRow->addWidget(RBk);
    topRow->addWidget(RBl);
    topRow->addSpacing(20);
    topRow->addWidget(new QLabel(QStringLiteral("Kalenderjaar :"), TIbtwl));
    topRow->addWidget(SBjaar);
    topRow->addWidget(CornerButton1);
    topRow->addStretch(1);
    bv->addLayout(topRow);
    // The grid keeps the format read at this moment, while amount() asks for it again at each
    // call.
    const QString fmt = formatB();
    GRIDh = grid(TIbtwl, "GRIDh", &CDSbtwl,
                 {{QStringLiteral("kl"), QStringLiteral("K/L"), Qt::AlignCenter, {}},
                  {QStringLiteral("jaar"), QStringLiteral("Kalenderjaar"), Qt::AlignCenter, {}},
                  {QStringLiteral("btwnr"), QStringLiteral("BTW nr"), Qt::AlignCenter, {}},
                  {QStringLiteral("omzet"), QStringLiteral("Omzet"), Qt::AlignRight | Qt::AlignVCenter, fmt},
                  {QStringLiteral("btw"), QStringLiteral("BTW"), Qt::AlignRight | Qt::AlignVCenter, fmt}});
    // Column 2 counts from zero and is the VAT number. It takes up the spare width; moving columns
    // in the list above means adapting this index.
    GRIDh->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    bv->addWidget(GRIDh, 1);
    auto *totalRow = new QHBoxLayout;
    totalRow->addStretch(1);
    totalRow->addWidget(new QLabel(QStringLiteral("T O T A A L : "), TIbtwl));
    EDtotomzet = amountEdit(TIbtwl, "EDtotomzet");
    EDtotbtw = amountEdit(TIbtwl, "EDtotbtw");
    totalRow->addWidget(EDtotomzet);
    totalRow->addWidget(EDtotbtw);
    bv->addLayout(totalRow);
    TCbtwl = named<QTabWidget>(TIbtwl, "TCbtwl");
    BTNbtwlimport = button(TCbtwl, "BTNbtwlimport", QStringLiteral("Importeren Openingen BTW-Listing vanuit Excel"));
    BTNbtwldelete = button(TCbtwl, "BTNbtwldelete", QStringLiteral("Verwijderen Openingen BTW-Listing "));
    BTNbtwlcontrole = button(TCbtwl, "BTNbtwlcontrole", QStringLiteral("Controleren Openingen BTW-Listing"));
    tab(TCbtwl, QStringLiteral("Basisfuncties"), {BTNbtwlimport, BTNbtwldelete, BTNbtwlcontrole});
    bv->addWidget(TCbtwl);
    TCmain->addWidget(TIbtwl);

    // Connects a button to a member function without arguments, wrapped in runReportingFailure
    // because Qt does not support exceptions leaving a slot. Process takes a flag and is therefore
    // connected separately.
    const auto on = [this](QPushButton *b, void (TKSB9220Form::*action)()) {
        connect(b, &QPushButton::clicked, this,
                [this, action] { ksb::session::runReportingFailure([this, action] { (this->*action)(); }, this); });
    };
    // Opening the listing page puts the kind back to customers. The letter is also set directly,
    // because setChecked emits no toggled signal when RBk is already checked.
    connect(LB, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row == 1) {
            TCmain->setCurrentWidget(TIbtwl);
            RBk->setChecked(true);
            CurrKLbtwl = QStringLiteral("K");
        } else {
            TCmain->setCurrentWidget(TIov);
        }
    });
    connect(CBkl, &QComboBox::currentIndexChanged, this,
            [this] { ksb::session::runReportingFailure([this] { CBklChange(); }, this); });
    connect(RBk, &QRadioButton::toggled, this, [this] { SyncKindOfListing(); });
    on(BTNingave, &TKSB9220Form::OpenTemplate);
    on(BTNimporteren, &TKSB9220Form::ImportOpenings);
    // The two processing buttons differ only in the flag: true replaces the definitive openings,
    // false adds to them.
    connect(BTNverwerken1, &QPushButton::clicked, this,
            [this] { ksb::session::runReportingFailure([this] { Process(true); }, this); });
    connect(BTNverwerken2, &QPushButton::clicked, this,
            [this] { ksb::session::runReportingFailure([this] { Process(false); }, this); });
    on(BTNdelete1, &TKSB9220Form::DeleteProvisional);
    on(CornerButton2, &TKSB9220Form::DeleteProvisionalOfOne);
    on(CornerButton3, &TKSB9220Form::DeleteDefinitive);
    on(CornerButton1, &TKSB9220Form::ReadListing);
    on(BTNbtwlimport, &TKSB9220Form::ImportListing);
    on(BTNbtwldelete, &TKSB9220Form::DeleteListing);
    on(BTNbtwlcontrole, &TKSB9220Form::CheckListing);
}

// A plain widget window does not close on Escape by itself as a dialog does, so it is handled
// here.
void TKSB9220Form::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyReleaseEvent(event);
}

// The listing actions call this before using CurrKLbtwl, so the letter they send matches the
// buttons on screen even if no toggle signal came first.
void TKSB9220Form::SyncKindOfListing()
{
    CurrKLbtwl = RBl->isChecked() ? QStringLiteral("L") : QStringLiteral("K");
}

int TKSB9220Form::ListingYear() const
{
    return SBjaar->value();
}

// An index other than 1, including -1 for no choice, counts as customers. The letter is set before
// the totals are read, since RefreshTotals sends it to the server.
void TKSB9220Form::CBklChange()
{
    CurrKL = CBkl->currentIndex() == 1 ? QStringLiteral("L") : QStringLiteral("K");
    RefreshTotals();
}

// Fetches the debit and credit totals twice, for the provisional and the definitive openings of
// the current kind, and derives the balance from them. An exception in the second call leaves the
// first row already renewed.
void TKSB9220Form::RefreshTotals()
{
    auto proxy = m_dm->RequireKSBServerMethodsClient(false);
    const auto show = [&](const QString &soort, TTMSFNCEdit *totdb, TTMSFNCEdit *totcr, TTMSFNCEdit *saldb,
                          TTMSFNCEdit *salcr) {
        // The amounts start at zero for each kind, so figures of the provisional row cannot carry
        // over into the definitive one.
        double db = 0, cr = 0;
        proxy->B_OPEN_GetSaldo(CurrKL, soort, db, cr);
        totdb->setText(amount(db));
        totcr->setText(amount(cr));
        // The balance appears on one side only: debit 150 and credit 100 give 50 debit and 0
        // credit, the reverse gives 0 and 50. Equal totals show zero on both sides.
        saldb->setText(amount(db > cr ? db - cr : 0));
        salcr->setText(amount(db > cr ? 0 : cr - db));
    };
    show(QStringLiteral("V"), EDtotdbv, EDtotcrv, EDsaldbv, EDsalcrv);
    show(QStringLiteral("D"), EDtotdbd, EDtotcrd, EDsaldbd, EDsalcrd);
}

// Opens the workbook for entering openings. Failures are written to the memo and not thrown on, so
// no message box appears for them.
void TKSB9220Form::OpenTemplate()
{
    MEMOov->appendPlainText(QStringLiteral("Openen Excel-bestand"));
    // Reset first and set again after a successful open, so a failed attempt does not leave the
    // flag of an earlier one standing.
    ExcelOpen = false;
    // The template opens under the name it is installed as; a missing one is written anew.
    const QString file = ParFolder + QLatin1String(kOpeningsTemplateName);
    try {
        // An existing file is opened as it is, so what was entered in it earlier is not
        // overwritten by a fresh template.
        if (!QFile::exists(file))
            WriteOpeningsTemplate(file);
        if (!ShellOpen(file))
            throw std::runtime_error("Het bestand " + file.toStdString() + " kon niet geopend worden.");
        ExcelOpen = true;
        MEMOov->appendPlainText(QStringLiteral("Excel-bestand succesvol geopend..."));
    } catch (const std::exception &e) {
        MEMOov->appendPlainText(QStringLiteral("FOUT : bij Openen Microsoft Excel"));
        MEMOov->appendPlainText(QString::fromUtf8(e.what()));
    }
}

// The dialog gets the kind before it is shown. Its result is not looked at: the totals are read
// again even after a cancel, which is harmless as that only fetches figures.
void TKSB9220Form::ImportOpenings()
{
    TKSB9220bForm dialog(m_dm, this);
    dialog.StelIn(CurrKL);
    ksb::ui::Presenter::instance().exec(&dialog);
    RefreshTotals();
}

// Books the provisional openings of the current kind as definitive. Answers other than 6 leave
// before the server is asked for anything.
void TKSB9220Form::Process(bool pReplace)
{
    if (MsgQuestion(0, {}, QStringLiteral("Weet u zeker dat u de Openingen Defintief wenst te boeken ?"), this) != 6)
        return;
    auto proxy = m_dm->RequireKSBServerMethodsClient(false);
    auto result = proxy->B_OPEN_Verwerken(CurrKL, pReplace);
    // A refusal is shown; the totals show what was booked.
    if (!result || !result->IsSuccess)
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Openingen konden niet definitief verwerkt worden !"), result.get(), this);
    RefreshTotals();
}

// The empty second argument means no single relation is named, so the provisional openings of the
// whole current kind go.
void TKSB9220Form::DeleteProvisional()
{
    if (MsgQuestion(0, {}, QStringLiteral("Weet u zeker dat u voorlopige openingen wenst te verwijderen ?"), this) != 6)
        return;
    auto proxy = m_dm->GetKSBServerMethodsClient(false);
    if (!proxy->B_OPEN_Delete(CurrKL, QString()))
        MsgError(0, {}, QStringLiteral("FOUT : Voorlopige Openingen konden niet worden verwijderd !"), this);
    RefreshTotals();
}

// Asks for confirmation first and for the relation second; cancelling either one leaves the
// openings untouched.
void TKSB9220Form::DeleteProvisionalOfOne()
{
    if (MsgQuestion(0, {},
                    QStringLiteral("Weet u zeker dat u voorlopige openingen van één Klant/Leverancier wenst te verwijderen ?"),
                    this)
        != 6)
        return;
    // The word follows CurrKL and is used in both the title and the field label, while the lookup
    // itself gets the letter, so it offers relations of the same kind as the delete below.
    const QString who = CurrKL == QLatin1String("K") ? QStringLiteral("Klant") : QStringLiteral("Leverancier");
    TEditParamsForm params(this, QStringLiteral("Verwijderen Openingen van één ") + who);
    params.ChangeStyleLookupGroup(QStringLiteral("groupboxnotitlestyle"));
    params.SetBounds(500, 100, 5);
    params.CreateGroup(QStringLiteral("klnr"), QString());
    params.AddKLNRSelect(QStringLiteral("klnr"), QStringLiteral("klnr"), who + QStringLiteral(" : "), 80, CurrKL,
                         QString(), QString());
    if (ksb::ui::Presenter::instance().exec(&params) != 1)
        return;
    // Trimmed so that a number of blanks counts as empty in the test below.
    const QString klnr = params.GetValue(QStringLiteral("klnr"), QStringLiteral("klnr")).AsString().trimmed();
    auto proxy = m_dm->RequireKSBServerMethodsClient(false);
    // Without a number it would remove the openings of every relation.
    if (!klnr.isEmpty() && !proxy->B_OPEN_Delete(CurrKL, klnr))
        MsgError(0, {}, QStringLiteral("FOUT : Voorlopige Openingen konden niet worden verwijderd !"), this);
    RefreshTotals();
}

// Removes the openings that were already booked, for the current kind as a whole. As with
// processing, the totals are read again after a refusal too, so the screen shows what the server
// really holds.
void TKSB9220Form::DeleteDefinitive()
{
    if (MsgQuestion(0, {}, QStringLiteral("Weet u zeker dat u de Definitieve openingen wenst te verwijderen ?"), this)
        != 6)
        return;
    auto proxy = m_dm->RequireKSBServerMethodsClient(false);
    auto result = proxy->B_OPEN_DeleteDefinitieve(CurrKL);
    if (!result || !result->IsSuccess)
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Defintief geboekte openingen konden niet worden verwijderd !"),
                   result.get(), this);
    RefreshTotals();
}

// Loads the listing rows of the chosen kind and year into CDSbtwl and adds up turnover and VAT.
// For customers and 2024 the condition reads kl='K' AND jaar=2024.
void TKSB9220Form::ReadListing()
{
    SyncKindOfListing();
    // Closed before the request, so rows of the previous kind or year do not stay in the grid if
    // the request fails.
    CDSbtwl.Close();
    auto proxy = m_dm->RequireKSBServerMethodsClient(false);
    std::unique_ptr<TResult> result;
    // The kind is one letter of two and the year a number: nothing of the user's text
    // reaches the condition.
    auto sets = proxy->D_Open_aTBL(QStringLiteral("KSBIMPBTWL"), QStringLiteral("*"),
                                   QStringLiteral("kl='%1' AND jaar=%2").arg(CurrKLbtwl).arg(ListingYear()),
                                   QStringLiteral("btwnr"), -1, -1, result);
    // The rows are looked up under the name TBL; a missing answer and a missing table both give
    // null and end the method below.
    ksb::memtable::TFDMemTable *rows = sets ? sets->GetDataSet(QStringLiteral("TBL")) : nullptr;
    if (!result || !result->IsSuccess || !rows)
        return;
    CDSbtwl.Open();
    CDSbtwl.AppendData(*rows);
    double omzet = 0, btw = 0;
    // The loop walks the dataset the grid is bound to, so the cursor is put back on the first row
    // afterwards. An empty listing skips the loop and shows zero totals.
    for (CDSbtwl.First(); !CDSbtwl.Eof(); CDSbtwl.Next()) {
        omzet += CDSbtwl.FieldByName(QStringLiteral("omzet")).AsFloat();
        btw += CDSbtwl.FieldByName(QStringLiteral("btw")).AsFloat();
    }
    CDSbtwl.First();
    EDtotomzet->setText(amount(omzet));
    EDtotbtw->setText(amount(btw));
}

// Hands the kind and year on screen to the import dialog and reads the same listing again
// afterwards, whether or not something was imported.
void TKSB9220Form::ImportListing()
{
    SyncKindOfListing();
    TKSB9220cForm dialog(m_dm, this);
    dialog.StelIn(CurrKLbtwl, ListingYear());
    ksb::ui::Presenter::instance().exec(&dialog);
    ReadListing();
}

// Deletes one kind for one year. The question names the year but not the kind, which comes from
// the radio buttons. Reading the listing again shows what is left.
void TKSB9220Form::DeleteListing()
{
    SyncKindOfListing();
    if (MsgQuestion(0, {}, QStringLiteral("Verwijderen BTW-listing gegevens van ") + QString::number(ListingYear()), this)
        != 6)
        return;
    auto proxy = m_dm->RequireKSBServerMethodsClient(false);
    proxy->B_OPEN_BTWL_Delete(CurrKLbtwl, ListingYear());
    ReadListing();
}

// Lets the server check the listing and shows its findings in a memo. Errors are caught here to
// give them their own heading, and no result window follows.
void TKSB9220Form::CheckListing()
{
    SyncKindOfListing();
    // Declared ahead of the parameter form, which gets a pointer to it, so the list is still there
    // for as long as the form exists.
    QStringList lines;
    try {
        auto proxy = m_dm->RequireKSBServerMethodsClient(false);
        auto result = proxy->B_OPEN_BTWL_Controle(CurrKLbtwl, ListingYear());
        if (!result)
            throw std::runtime_error("Geen antwoord van de server.");
        // The error count becomes the first line and each line of the server text follows: 2
        // errors with the text "a", newline, "b" give "2 Fout(en)", "a" and "b". An empty text
        // adds one blank line.
        lines << QString::number(result->xErr) + QStringLiteral(" Fout(en)");
        lines << result->ExtMss.split(QLatin1Char('\n'));
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("FOUT : Bij Uitvoeren Controle BTW-Listing\r\r") + QString::fromUtf8(e.what()), this);
        return;
    }
    TEditParamsForm params(this, QStringLiteral("Resultaat Controle BTW-Listing"));
    params.ChangeStyleLookupGroup(QStringLiteral("groupboxnotitlestyle"));
    params.SetBounds(420, 80, 5);
    params.CreateGroup(QStringLiteral("comm"), QString());
    params.AddMemoParam(QStringLiteral("comm"), QStringLiteral("res"), QStringLiteral("Resultaat :"), 295, &lines, 600);
    ksb::ui::Presenter::instance().exec(&params);
}
