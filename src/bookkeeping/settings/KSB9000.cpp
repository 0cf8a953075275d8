/*
 * Builds the parameters window in code and wires its pages together. The list on the left picks
 * one page of a stack; each page is made by its own build method, which stores the edits, combos
 * and buttons in members used by the rest of the class. The constructor builds first, then fills
 * the combos that depend on tables of the data module, and loads the parameters last. Small change
 * handlers keep dependent boxes in step and are also called once by hand during building to set
 * the starting state. The OK button and F12 both save and close only when the save succeeds, while
 * Escape and Annuleren close at once.
 */
#include "KSB9000.h"
#include "SettingsWidgets.h"

#include "BillitLogin.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "MessageBox.h"
#include "Presenter.h"
#include "QV5Controls.h"
#include "QVCalendar.h"
#include "ReportFailure.h"
#include "WindowKit.h"
#include "WindowRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>

using namespace ClientVar;
using namespace ksb::settings;

namespace {

// Runs parallel to kImportCaptions: both have 26 entries and BuildImportPage reads them with one
// index. Numbers below 150 go to the sales group, the others to the purchases group, so a new
// number needs its caption at the same position and lands in a group by its value.
const int kImportRows[] = {130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 143, 144,
                           150, 151, 152, 153, 154, 155, 156, 157, 160, 161, 162};

// Position decides which number a text belongs to: entry 14, the first "Analytisch Plan : ", goes
// with 144, and entry 15, "BTW op Aankopen : ", with 150. A text added or removed here alone would
// shift the captions after it.
const char *const kImportCaptions[] = {
    "BTW op Verkopen : ", "BTW op CN Verkopen : ", "Facturen 0% (Rooster 00) :", "Facturen 6% (Rooster 01) :",
    "Facturen 12% (Rooster 02) :", "Facturen 21% (Rooster 03) :", "Facturen MC (Rooster 45) :",
    "Facturen IC Goederen (Rooster 46) :", "Facturen Uitvoer (Rooster 47) :", "Facturen IC Diensten (Rooster 44) :",
    "Facturen/Creditnota's Diversen :", "Grootboek Reknr Klanten : ", "Creditnota's (Rooster 48) :",
    "Creditnota's (Rooster 49) :", "Analytisch Plan : ", "BTW op Aankopen : ", "BTW op CN Aankopen : ",
    "Goederen (Rooster 81) :", "Kosten (Rooster 82) :", "Investeringen (Rooster 83) :", "BTW IC (Rooster 55) :",
    "BTW Medecontractant (Rooster 56) :", "BTW Verlegging (Rooster 57) :", "Aankopen Diversen : ",
    "Grootboek Reknr Lev : ", "Analytisch Plan : "};

// The order is fixed: the change handlers test the position and not the text. Index 4 (fixed begin
// and end date) shows the calendars and index 5 ("Geen") switches the second period off. Insert a
// choice before these and the handlers react to the wrong one.
const QStringList kDashboardPeriods = {
    QStringLiteral("Standaard Boekjaar"), QStringLiteral("Standaard Boekjaar -1"),
    QStringLiteral("Standaard Boekjaar (YTD)"), QStringLiteral("Standaard Boekjaar -1 (YTD)"),
    QStringLiteral("Vaste Begin- en Einddatum"), QStringLiteral("Geen")};

} // namespace

// Qt::Window makes this a window of its own even when it has an owner, while the owner still
// deletes it as a child. The data module is only kept as a pointer, so it has to outlive the
// window.
TKSB9000Form::TKSB9000Form(TDMForm *dm, QWidget *owner) : QWidget(owner, Qt::Window), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB9000Form"));
    setWindowTitle(QStringLiteral("Parameters"));
    // Has to come before everything below, because the rest of the constructor uses the widget
    // members that are assigned in here.
    BuildWindow();
    ksb::ui::installEnterAsTab(this);
    // Works together with keyReleaseEvent, which handles Escape and F12 for the window as a whole.
    ksb::ui::installKeyUpPreview(this);
    // The starting size follows the same UserSchaal that resizeEvent applies to the panel, so
    // window and contents start in proportion.
    resize(ksb::ui::scaled(1000, UserSchaal), ksb::ui::scaled(680, UserSchaal));

    TBC->setCurrentIndex(0);
    // Selecting the first row also fires currentRowChanged, which sets the page again; list and
    // stack therefore start on the same entry.
    LBsoorten->setCurrentRow(0);
    LBLmu1->setText(DefaultMunt);
    // Levels above ulAdmin count as well. The three groups stay visible for other users but cannot
    // be changed; a disabled group also blocks the boxes inside it, even when RBcoda_lokaalChange
    // enables the watch folder.
    const bool admin = KSBLevel >= ulAdmin;
    GBcodasoort->setEnabled(admin);
    GBcodapar->setEnabled(admin);
    GBsoda->setEnabled(admin);
    // The filter is switched off first so that the loop lists the titles of the whole table. The
    // first addItem makes that title current and so runs CBrapBodyChange, which moves the cursor
    // of this same table; it locates the title just read, so the loop goes on from there.
    m_dm->CDSksbteksten.SetFiltered(false);
    if (m_dm->CDSksbteksten.Active())
        for (m_dm->CDSksbteksten.First(); !m_dm->CDSksbteksten.Eof(); m_dm->CDSksbteksten.Next())
            CBrapBody->addItem(m_dm->CDSksbteksten.FieldByName(QStringLiteral("titel")).AsString());
    // A combo selects its first item by itself when it is filled. Going back to -1 means no text
    // counts as chosen until one is really picked.
    CBrapBody->setCurrentIndex(-1);

    // Item 0 is the choice not to synchronise and is paired with the number 0 in SLbjnr. From here
    // on both lists must grow together, because the position in the combo is what finds the
    // number: with three matching years there are four items and four numbers.
    CBsilverfinqv4->addItem(QStringLiteral("Quarnel4 Boekjaren niet Synchroniseren naar Silverfin"));
    SLbjnr << 0;
    auto &bj = m_dm->CDSbj;
    if (bj.Active()) {
        // Only rows with "soort" 500 or higher are offered. The test is a filter on the table
        // itself, so other users of CDSbj would see the shortened table as long as it stays on.
        bj.SetFilter([](const ksb::memtable::TFDMemTable &t) {
            return t.FieldByName(QStringLiteral("soort")).AsInteger() >= 500;
        });
        bj.SetFiltered(true);
        try {
            for (bj.First(); !bj.Eof(); bj.Next()) {
                CBsilverfinqv4->addItem(bj.FieldByName(QStringLiteral("oms")).AsString());
                SLbjnr << bj.FieldByName(QStringLiteral("nr")).AsInteger();
            }
        } catch (...) {
            // The table belongs to the data module and outlives this window. An error halfway must
            // not leave it filtered, so the filter is taken off before the exception goes on to
            // the caller.
            bj.SetFiltered(false);
            bj.SetFilter(nullptr);
            throw;
        }
        // The normal way out does the same clean-up as the catch block: first switch the filter
        // off, then drop the function.
        bj.SetFiltered(false);
        bj.SetFilter(nullptr);
    }
    // Comes last, when the combos filled from tables have their items and SLbjnr matches them.
    LoadParameters();
}

TKSB9000Form::~TKSB9000Form() = default;

// The order of building matters in one place: the page with the day limits must exist before the
// reminder page, whose build ends with EDvvd1Change reading those limits.
void TKSB9000Form::BuildWindow()
{
    // One panel holds the whole contents so that resizeEvent can scale everything through a single
    // widget. The outer layout has no margins, which lets the panel fill the window to its edges.
    PANELscale = new QWidget(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(PANELscale);
    auto *main = new QVBoxLayout(PANELscale);
    auto *body = new QHBoxLayout;
    main->addLayout(body, 1);

    LBsoorten = named<QListWidget>(PANELscale, "LBsoorten");
    // The row number is used directly as the page index, so these 13 names must stand in the same
    // order as the pages added to TBC below. "Dashboard" is row 8 and its page is the ninth one
    // added.
    LBsoorten->addItems({QStringLiteral("Diverse Parameters"), QStringLiteral("BTW-Aangifte en Fiches"),
                         QStringLiteral("Coda/Soda"), QStringLiteral("Importeren documenten"),
                         QStringLiteral("Importeren van Quarnel XML bestanden"), QStringLiteral("Importeren Teamleader"),
                         QStringLiteral("Importeren vanuit Billit"), QStringLiteral("Rappels"),
                         QStringLiteral("Dashboard"), QStringLiteral("Silverfin "), QStringLiteral("Document Scanning"),
                         QStringLiteral("ADM Solutions "), QStringLiteral("Winst/Verliesrekening eenmanszaken")});
    LBsoorten->setFixedWidth(260);
    body->addWidget(LBsoorten);
    TBC = named<QStackedWidget>(PANELscale, "TBC");
    body->addWidget(TBC, 1);
    // The pages are made without a parent; addWidget hands them to the stack, which owns and
    // deletes them from then on.
    TBC->addWidget(BuildDiversPage());
    TBC->addWidget(BuildBtwPage());
    TBC->addWidget(BuildCodaPage());
    TBC->addWidget(BuildImportPage());
    QList<QWidget *> others;
    // Returns six pages in a fixed order. The first two belong before the Billit page and are
    // taken off here; the four left over (Silverfin, scanning, ADM, sole traders) follow after the
    // dashboard, which gives them indexes 9 to 12.
    BuildOtherPages(others);
    TBC->addWidget(others.takeFirst()); // XML
    TBC->addWidget(others.takeFirst()); // Teamleader
    TBC->addWidget(BuildBillitPage());
    TBC->addWidget(BuildRappelPage());
    TBC->addWidget(BuildDashboardPage());
    for (QWidget *page : others)
        TBC->addWidget(page);
    // Row -1 means that the list has no current row; the page on screen then simply stays.
    connect(LBsoorten, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            TBC->setCurrentIndex(row);
    });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnCancel = button(PANELscale, "btnCancel", QStringLiteral("Annuleren"));
    btnOk = button(PANELscale, "btnOk", QStringLiteral("Opslaan en Sluiten"));
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnOk);
    main->addLayout(buttons);
    // Closes without saving: whatever was changed in the boxes is dropped with the window.
    connect(btnCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(btnOk, &QPushButton::clicked, this, [this] {
        ksb::session::runReportingFailure([this] {
            // The window closes only on true. When SaveParameters returns false or throws, close()
            // is skipped and the entries stay on screen to be corrected.
            if (SaveParameters())
                close();
        }, this);
    });
}

QWidget *TKSB9000Form::BuildDiversPage()
{
    auto *page = named<QWidget>(nullptr, "TABdiv");
    auto *v = new QVBoxLayout(page);

    auto *limits = group(page, "GBvvd", QStringLiteral("Vervaldaglimieten"));
    auto *lh = new QHBoxLayout(limits);
    EDvvd1 = numberEdit(limits, "EDvvd1", 0);
    EDvvd2 = numberEdit(limits, "EDvvd2", 0);
    EDvvd3 = numberEdit(limits, "EDvvd3", 0);
    // The three limits also name the bands on the reminder page, so each change of one of them
    // rewrites the labels there through EDvvd1Change.
    for (auto *e : {EDvvd1, EDvvd2, EDvvd3}) {
        lh->addWidget(e);
        connect(e, &QLineEdit::textChanged, this, &TKSB9000Form::EDvvd1Change);
    }
    lh->addStretch(1);
    v->addWidget(limits);

    auto *diff = group(page, "GBverschil", QStringLiteral("Automatisch Afboeken Verschillen in Aankoop/Verkoopdagboek"));
    auto *df = new QFormLayout(diff);
    EDverschilAanVer = numberEdit(diff, "EDverschilAanVer", 2);
    // The amount starts out disabled. The label next to it gets its text from DefaultMunt, in the
    // constructor.
    EDverschilAanVer->setEnabled(false);
    LBLmu1 = named<QLabel>(diff, "LBLmu1");
    auto *dh = new QHBoxLayout;
    dh->addWidget(EDverschilAanVer);
    dh->addWidget(LBLmu1);
    dh->addStretch(1);
    df->addRow(QStringLiteral("Maximum Verschil :"), dh);
    v->addWidget(diff);

    auto *div = group(page, "GBdiversen", QStringLiteral("Diversen"));
    auto *f = new QFormLayout(div);
    CBsoortaktper = combo(div, "CBsoortaktper",
                          {QStringLiteral("Actieve Periode = Huidige Maand"), QStringLiteral("Actieve Periode = Vorige Maand"),
                           QStringLiteral("Actieve Periode = Vaste Begin- en Einddatum"),
                           QStringLiteral("Actieve Periode = Huidig Kwartaal"),
                           QStringLiteral("Actieve Periode = Vorig Kwartaal")});
    f->addRow(QString(), CBsoortaktper);
    CBsortfin = combo(div, "CBsortfin",
                      {QStringLiteral("op Documentnummer"), QStringLiteral("op Documentnummer (aflopend)"),
                       QStringLiteral("op Boekingsdatum"), QStringLiteral("op Boekingsdatum (aflopend)")});
    f->addRow(QStringLiteral("Sortering Financiële dagboeken :"), CBsortfin);
    CBsortafp = combo(div, "CBsortafp", {QStringLiteral("Boekingsdatum"), QStringLiteral("Boekingsdatum (omgekeerd)")});
    f->addRow(QStringLiteral("Sortering openstaande posten :"), CBsortafp);
    EDbrsafsbj = accountEdit(div, "EDbrsafsbj");
    f->addRow(QStringLiteral("Grootboekrekening voor voorlopige overdracht Balans :"), EDbrsafsbj);
    EDaantaloptehalenrecordsKSB = numberEdit(div, "EDaantaloptehalenrecordsKSB", 0);
    f->addRow(QStringLiteral("Aantal op te halen Records (Documenten, Historieken, ...) : "), EDaantaloptehalenrecordsKSB);
    v->addWidget(div);

    auto *saldo = group(page, "GBsaldo", QStringLiteral("Grootboekrekeningen"));
    auto *sv = new QVBoxLayout(saldo);
    RBSaldoWp = radio(saldo, "RBSaldoWp", QStringLiteral("Weergeven saldo van actieve periode "));
    RBSaldoBj = radio(saldo, "RBSaldoBj", QStringLiteral("Weergeven saldo van huidig boekjaar"));
    RBGeen = radio(saldo, "RBGeen", QStringLiteral("Standaard geen saldo weergeven"));
    // The three buttons share one parent, so Qt lets only one of them be checked at a time.
    // Checking this one here means there is a valid choice even before parameters are loaded.
    RBGeen->setChecked(true);
    for (auto *r : {RBSaldoWp, RBSaldoBj, RBGeen})
        sv->addWidget(r);
    v->addWidget(saldo);

    KSBbw = button(page, "KSBbw", QStringLiteral("Beheer Betalingswijzen Aan- en Verkoopfacturen"));
    // Without a registered opener for this window the button stays grey. This is decided once, at
    // building time; KSBbwClick looks the opener up again when it is needed.
    KSBbw->setEnabled(ksb::session::hasOpener(QStringLiteral("TKSB9240Form")));
    connect(KSBbw, &QPushButton::clicked, this, &TKSB9000Form::KSBbwClick);
    v->addWidget(KSBbw, 0, Qt::AlignLeft);
    v->addStretch(1);
    return page;
}

QWidget *TKSB9000Form::BuildBtwPage()
{
    auto *page = named<QWidget>(nullptr, "TABbtw");
    auto *v = new QVBoxLayout(page);
    auto *checks = group(page, "GBbtwcontroles", QStringLiteral("BTW Controles"));
    auto *f = new QFormLayout(checks);
    EDkleinbtwverschil = numberEdit(checks, "EDkleinbtwverschil", 2);
    f->addRow(QStringLiteral("Maximum BTW verschil per document :"), EDkleinbtwverschil);
    EDtotaalbtwverschil = numberEdit(checks, "EDtotaalbtwverschil", 2);
    f->addRow(QStringLiteral("Maximum BTW verschil per aangifte :"), EDtotaalbtwverschil);
    EDmandataris = textEdit(checks, "EDmandataris");
    f->addRow(QStringLiteral("Naam Mandataris :"), EDmandataris);
    CBsoortBTWdossier = combo(checks, "CBsoortBTWdossier",
                              {QStringLiteral("Gewoon BTW Dossier"), QStringLiteral("Gemengde BTW belastingplichtige")});
    f->addRow(QString(), CBsoortBTWdossier);
    // Follows the pattern of the Billit buttons: enabled only when an opener is registered, and
    // looked up again at the click.
    Button3 = button(checks, "Button3", QStringLiteral("Wijzig Interval Btw documenten / Opmaak Fiches"));
    Button3->setEnabled(ksb::session::hasOpener(QStringLiteral("TKSB3510Form")));
    connect(Button3, &QPushButton::clicked, this, [this] {
        ksb::session::runReportingFailure(
            [this] {
                if (const auto *opener = ksb::session::findOpener(QStringLiteral("TKSB3510Form"))) {
                    // The unique_ptr deletes the window as soon as exec returns, instead of
                    // keeping it until the parameters window goes. Deleting a child before its
                    // parent is fine in Qt, since the child takes itself off the parent's list. A
                    // widget that is not a QDialog is never executed here.
                    std::unique_ptr<QWidget> w(opener->create(this));
                    if (auto *dialog = qobject_cast<QDialog *>(w.get()))
                        ksb::ui::Presenter::instance().exec(dialog);
                }
            },
            this);
    });
    f->addRow(QString(), Button3);
    v->addWidget(checks);

    auto *folders = group(page, "GBmappen", QStringLiteral("Map voor lokaal opslaan BTW-documenten"));
    auto *ff = new QFormLayout(folders);
    // Each row holds the address of a member pointer, so the loop can create the edit and store it
    // in the right member. A further folder needs one row here plus its member.
    const struct {
        TTMSFNCEdit **edit;
        const char *name, *button, *caption;
    } rows[] = {{&EDBTWAFolder, "EDBTWAFolder", "BTNfolderBTWA", "Map voor BTW-Aangiftes :"},
                {&EDICFolder, "EDICFolder", "BTNfolderICL", "Map voor IC-Listings :"},
                {&EDBTWLFolder, "EDBTWLFolder", "BTNfolderBTWL", "Map voor BTW-Listings :"},
                {&EDfichesFolder, "EDfichesFolder", "BTNfolderfiches", "Map voor Fiches :"},
                {&EDossfolder, "EDossfolder", "BTNfoldeross", "Map voor OSS aangiften : "}};
    for (const auto &r : rows) {
        *r.edit = textEdit(folders, r.name);
        auto *b = button(folders, r.button, QStringLiteral("..."));
        // The click comes long after this method has returned, when the table and r no longer
        // exist. The lambda therefore keeps its own copy of the edit pointer and not a reference
        // to the row.
        TTMSFNCEdit *edit = *r.edit;
        connect(b, &QPushButton::clicked, this, [this, edit] { ChooseFolder(edit); });
        auto *h = new QHBoxLayout;
        h->addWidget(edit, 1);
        h->addWidget(b);
        ff->addRow(QString::fromUtf8(r.caption), h);
    }
    v->addWidget(folders);

    auto *correction = group(page, "GBverbetering", QStringLiteral("Tekst bij een verbeterde aangifte"));
    auto *cv = new QVBoxLayout(correction);
    MEMOverbetering = named<QPlainTextEdit>(correction, "MEMOverbetering");
    cv->addWidget(MEMOverbetering);
    // The memo is created although its group is hidden, so MEMOverbetering is a valid pointer for
    // code that reads or fills it.
    correction->setVisible(false);
    v->addWidget(correction);

    auto *cent = group(page, "GBbtwcent", QStringLiteral("BTW Centralisatiejournaalpost"));
    auto *cf = new QFormLayout(cent);
    EDbtwcent_TeOntvangen = accountEdit(cent, "EDbtwcent_TeOntvangen");
    cf->addRow(QStringLiteral("Grootboekrekening TE ONTVANGEN BTW : "), EDbtwcent_TeOntvangen);
    EDbtwcent_Tebetalen = accountEdit(cent, "EDbtwcent_Tebetalen");
    cf->addRow(QStringLiteral("Grootboekrekening TE BETALEN BTW : "), EDbtwcent_Tebetalen);
    v->addWidget(cent);

    auto *settle = group(page, "GBafrekening", QStringLiteral("BTW Afrekening"));
    auto *sf = new QFormLayout(settle);
    CHAfrekening = check(settle, "CHAfrekening", QStringLiteral("BTW Afrekening opmaken"));
    sf->addRow(QString(), CHAfrekening);
    CBVoorschot = combo(settle, "CBVoorschot",
                        {QStringLiteral("Niet"), QStringLiteral("0.10 naar beneden"), QStringLiteral("1.00 naar beneden"),
                         QStringLiteral("10.00 naar beneden"), QStringLiteral("100.00 naar beneden"),
                         QStringLiteral("0.10 naar boven"), QStringLiteral("1.00  naar boven"),
                         QStringLiteral("10.00  naar boven"), QStringLiteral("100.00 naar boven")});
    CBVoorschot->setEnabled(false);
    sf->addRow(QStringLiteral("Afronding voorschotten :"), CBVoorschot);
    v->addWidget(settle);
    v->addStretch(1);
    return page;
}

QWidget *TKSB9000Form::BuildCodaPage()
{
    auto *page = named<QWidget>(nullptr, "TABcoda");
    auto *v = new QVBoxLayout(page);
    // The three groups of this page are kept in members because the constructor enables or
    // disables them as a whole according to the user level.
    GBcodapar = group(page, "GBcodapar", QStringLiteral("CODA parameters"));
    auto *f = new QFormLayout(GBcodapar);
    EDcodaperc = numberEdit(GBcodapar, "EDcodaperc", 2);
    f->addRow(QStringLiteral("Max. Verschil herkenning GM : "), EDcodaperc);
    EDcodabrsverschil = accountEdit(GBcodapar, "EDcodabrsverschil");
    f->addRow(QStringLiteral("Rek.Nr voor verschillen : "), EDcodabrsverschil);
    v->addWidget(GBcodapar);

    GBcodasoort = group(page, "GBcodasoort", QStringLiteral("Soort CODA verwerking"));
    auto *sf = new QFormLayout(GBcodasoort);
    RBcoda_geen = radio(GBcodasoort, "RBcoda_geen", QStringLiteral("Geen verwerking van CODA bestanden"));
    RBcoda_lokaal = radio(GBcodasoort, "RBcoda_lokaal", QStringLiteral("Lokaal verwerken van CODA bestanden"));
    RBcoda_codabox = radio(GBcodasoort, "RBcoda_codabox", QStringLiteral("Verwerken van CODA bestanden via CodaBox"));
    RBcoda_billtobox = radio(GBcodasoort, "RBcoda_billtobox",
                             QStringLiteral("Verwerken van CODA bestanden via BillToBox"));
    // Gives the group a valid choice from the start; the radio buttons exclude each other because
    // they share a parent.
    RBcoda_geen->setChecked(true);
    sf->addRow(QString(), RBcoda_geen);
    sf->addRow(QString(), RBcoda_lokaal);
    EDwatchfolder = textEdit(GBcodasoort, "EDwatchfolder");
    sf->addRow(QStringLiteral("Watchfolder :"), EDwatchfolder);
    EDextensie = textEdit(GBcodasoort, "EDextensie");
    sf->addRow(QStringLiteral("Extensie :"), EDextensie);
    sf->addRow(QString(), RBcoda_codabox);
    EDcodaboxfolder = textEdit(GBcodasoort, "EDcodaboxfolder");
    EDcodaboxfolder->setMaxLength(255);
    sf->addRow(QStringLiteral("CodaBox map :"), EDcodaboxfolder);
    sf->addRow(QString(), RBcoda_billtobox);
    // toggled fires both when the button is chosen and when another one takes over, so this single
    // connection covers all four choices. Picking CodaBox unchecks the local option and thereby
    // disables the folder and the extension.
    connect(RBcoda_lokaal, &QRadioButton::toggled, this, &TKSB9000Form::RBcoda_lokaalChange);
    // Nothing has toggled the local option yet, so the signal has not run; this call puts the two
    // edits in their disabled starting state. It must come after both edits have been created.
    RBcoda_lokaalChange();
    v->addWidget(GBcodasoort);

    GBsoda = group(page, "GBsoda", QStringLiteral("SODA parameters"));
    auto *df = new QFormLayout(GBsoda);
    EDsodaplankode = textEdit(GBsoda, "EDsodaplankode");
    EDsodaplankode->setMaxLength(6);
    df->addRow(QStringLiteral("Analytisch Plan : "), EDsodaplankode);
    v->addWidget(GBsoda);
    v->addStretch(1);
    return page;
}

QWidget *TKSB9000Form::BuildImportPage()
{
    auto *page = named<QWidget>(nullptr, "TABimp");
    auto *h = new QHBoxLayout(page);
    auto *sales = group(page, "GBimpverkoop", QStringLiteral("Importeren Verkoopdocumenten"));
    auto *purchases = group(page, "GBimpaankoop", QStringLiteral("Importeren Aankoopdocumenten"));
    auto *sf = new QFormLayout(sales);
    auto *pf = new QFormLayout(purchases);
    // One pass makes the 26 edits of both groups. For example index 14 gives 144: sales group,
    // object name "ED144", a plain text edit. Index 15 gives 150: purchases group, "ED150", an
    // account edit.
    for (size_t i = 0; i < std::size(kImportRows); ++i) {
        const int nr = kImportRows[i];
        QWidget *parent = nr < 150 ? sales : purchases;
        const QByteArray name = "ED" + QByteArray::number(nr);
        // 144 and 162 are the two "Analytisch Plan" boxes. They hold a plan code and not a ledger
        // account, so they get a plain text edit.
        TTMSFNCEdit *e = nr == 144 || nr == 162 ? textEdit(parent, name.constData()) : accountEdit(parent, name.constData());
        e->setMaxLength(6);
        // The list follows the order of kImportRows, so EDimport[i] is the edit for
        // kImportRows[i]. EDimport[15] is the box of number 150, not of 145.
        EDimport << e;
        (nr < 150 ? sf : pf)->addRow(QString::fromUtf8(kImportCaptions[i]), e);
    }
    h->addWidget(sales);
    h->addWidget(purchases);
    return page;
}

// Appends exactly six pages, in the order in which BuildWindow hands them out. Changing the order
// of the blocks here puts pages behind the wrong names in the list.
void TKSB9000Form::BuildOtherPages(QList<QWidget *> &pages)
{
    auto *xml = named<QWidget>(nullptr, "TABimpftp");
    auto *xf = new QFormLayout(xml);
    EDimpqv5xml_Folder = textEdit(xml, "EDimpqv5xml_Folder");
    xf->addRow(QStringLiteral("Map XML documenten : "), EDimpqv5xml_Folder);
    pages << xml;

    auto *tl = named<QWidget>(nullptr, "TIteamleader");
    auto *tf = new QFormLayout(tl);
    EDteamleader_clientid = textEdit(tl, "EDteamleader_clientid");
    EDteamleader_clientid->setMaxLength(80);
    tf->addRow(QStringLiteral("Client ID : "), EDteamleader_clientid);
    EDteamleader_redirect = textEdit(tl, "EDteamleader_redirect");
    tf->addRow(QStringLiteral("Redirect uri : "), EDteamleader_redirect);
    pages << tl;

    auto *sfPage = named<QWidget>(nullptr, "TISilverfin");
    auto *sv = new QVBoxLayout(sfPage);
    auto *sg = group(sfPage, "GBsilverfin", QStringLiteral("Automatische Synchronisatie naar SilverFin"));
    auto *sgf = new QFormLayout(sg);
    EDsilverfinname = textEdit(sg, "EDsilverfinname");
    EDsilverfinname->setMaxLength(255);
    sgf->addRow(QStringLiteral("SilverFin dossiernaam :"), EDsilverfinname);
    // Stays empty here. The constructor adds the items, because they come from a table and have to
    // stay in step with SLbjnr.
    CBsilverfinqv4 = combo(sg, "CBsilverfinqv4", {});
    sgf->addRow(QStringLiteral("Quarnel4 boekjaren (Referentiejaar)"), CBsilverfinqv4);
    BTNsilverfinSync = button(sg, "BTNsilverfinSync", QStringLiteral("Synchroniseer Nu !"));
    connect(BTNsilverfinSync, &QPushButton::clicked, this, &TKSB9000Form::BTNsilverfinSyncClick);
    sgf->addRow(QString(), BTNsilverfinSync);
    sv->addWidget(sg);
    sv->addStretch(1);
    pages << sfPage;

    auto *scan = named<QWidget>(nullptr, "TIscanning");
    auto *scv = new QVBoxLayout(scan);
    CBscanning = combo(scan, "CBscanning", {QStringLiteral("(Geen)"), QStringLiteral("Wel Scanning van Documenten")});
    scv->addWidget(CBscanning);
    auto *ws = group(scan, "GBwerkplek", QStringLiteral("Instellingen voor deze Werkplek"));
    auto *wsv = new QVBoxLayout(ws);
    CBscanframetypeAV = combo(ws, "CBscanframetypeAV",
                              {QStringLiteral("(Geen)"), QStringLiteral("In het Boekingsscherm"),
                               QStringLiteral("In een afzonderlijk scherm")});
    wsv->addWidget(CBscanframetypeAV);
    wsv->addWidget(new QLabel(
        QStringLiteral("Deze instelling wordt pas effectief na het opnieuw opstarten van het Boekhoudpakket !"), ws));
    scv->addWidget(ws);
    scv->addStretch(1);
    pages << scan;

    auto *adm = named<QWidget>(nullptr, "TIadm");
    auto *av = new QVBoxLayout(adm);
    auto *ag = group(adm, "GBadm", QStringLiteral("Terugsturen van berichten naar ADM Solution ELO"));
    auto *agv = new QVBoxLayout(ag);
    CHBadmeloA = check(ag, "CHBadmeloA", QStringLiteral("voor Aankoopdocumenten"));
    CHBadmeloV = check(ag, "CHBadmeloV", QStringLiteral("voor Verkoopdocumenten"));
    CHBadmeloF = check(ag, "CHBadmeloF", QStringLiteral("voor Financiële Documenten"));
    CHBadmeloD = check(ag, "CHBadmeloD", QStringLiteral("voor Documenten van Diverse Verrichtingen"));
    for (auto *c : {CHBadmeloA, CHBadmeloV, CHBadmeloF, CHBadmeloD})
        agv->addWidget(c);
    av->addWidget(ag);
    av->addStretch(1);
    pages << adm;

    auto *emz = named<QWidget>(nullptr, "TIemz");
    auto *ef = new QGridLayout(emz);
    // Each row describes a from/to pair of account edits, with the addresses of the two members
    // that receive them.
    const struct {
        TTMSFNCEdit **van, **tot;
        const char *vanName, *totName, *caption;
    } rows[] = {
        {&EDvan60, &EDtot60, "EDvan60", "EDtot60", ".601/.650 : Voorheen vrijgestelde winst die belastbaar wordt : "},
        {&EDvan61, &EDtot61, "EDvan61", "EDtot61",
         ".615/.674 : Winst die overeenstemt met de voorheen afgetrokken kosten van vervreemding van activa waarop in "
         "het verleden belastbare tijdperk een (al dan niet belastbare) meerwaarde is verwezenlijkt : "},
        {&EDvan62, &EDtot62, "EDvan62", "EDtot62",
         ".620/.675 : Kosten van vervreemding van activa waarop in het verleden belastbare tijdperk een (al dan niet "
         "belastbare) meerwaarde is verwezenlijkt : "}};
    int line = 0;
    for (const auto &r : rows) {
        auto *caption = new QLabel(QString::fromUtf8(r.caption), emz);
        caption->setWordWrap(true);
        // The caption spans all four columns and wraps, so a long text does not push the edits
        // below it apart.
        ef->addWidget(caption, line++, 0, 1, 4);
        *r.van = accountEdit(emz, r.vanName);
        *r.tot = accountEdit(emz, r.totName);
        ef->addWidget(new QLabel(QStringLiteral("Van / Tot Rekening "), emz), line, 0);
        ef->addWidget(*r.van, line, 1);
        ef->addWidget(*r.tot, line++, 2);
    }
    ef->setRowStretch(line, 1);
    ef->setColumnStretch(3, 1);
    pages << emz;
}

QWidget *TKSB9000Form::BuildBillitPage()
{
    auto *page = named<QWidget>(nullptr, "TIbillit");
    auto *v = new QVBoxLayout(page);
    auto *top = new QFormLayout;
    BTNbillit_authenticate = button(page, "BTNbillit_authenticate", QStringLiteral("Inloggen in Billit"));
    // Logging in needs an installed connector. BTNbillit_authenticateClick checks this again
    // before it creates one.
    BTNbillit_authenticate->setEnabled(ksb::session::billitConnectors().installed());
    connect(BTNbillit_authenticate, &QPushButton::clicked, this, &TKSB9000Form::BTNbillit_authenticateClick);
    top->addRow(QString(), BTNbillit_authenticate);
    CHBbillit_isaccountant = check(page, "CHBbillit_isaccountant", QStringLiteral("Inloggen als Accountant"));
    connect(CHBbillit_isaccountant, &QCheckBox::toggled, this, &TKSB9000Form::CHBbillit_isaccountantChange);
    top->addRow(QString(), CHBbillit_isaccountant);
    EDbillit_partyid_dossier = textEdit(page, "EDbillit_partyid_dossier");
    top->addRow(QStringLiteral("PartyId Dossier : "), EDbillit_partyid_dossier);
    EDbillit_partyid_accountant = textEdit(page, "EDbillit_partyid_accountant");
    top->addRow(QStringLiteral("PartyId Accountant : "), EDbillit_partyid_accountant);
    v->addLayout(top);
    v->addWidget(new QLabel(QStringLiteral("Beschikbare Dossiers/Party ID´s"), page));
    MEMObillit = named<QPlainTextEdit>(page, "MEMObillit");
    MEMObillit->setReadOnly(true);
    v->addWidget(MEMObillit, 1);
    auto *bh = new QHBoxLayout;
    BTNbillitconfig = button(page, "BTNbillitconfig", QStringLiteral("Billit Configuratie"));
    BTNbillitklsync = button(page, "BTNbillitklsync", QStringLiteral("Billit Synchronisatie Klanten"));
    // Both windows are optional parts: a button whose window has no registered opener is shown but
    // cannot be clicked.
    BTNbillitconfig->setEnabled(ksb::session::hasOpener(QStringLiteral("TKSB9001Form")));
    BTNbillitklsync->setEnabled(ksb::session::hasOpener(QStringLiteral("TKSB9002Form")));
    connect(BTNbillitconfig, &QPushButton::clicked, this, [this] { ShowBillitWindow(QStringLiteral("TKSB9001Form")); });
    connect(BTNbillitklsync, &QPushButton::clicked, this, [this] { ShowBillitWindow(QStringLiteral("TKSB9002Form")); });
    bh->addWidget(BTNbillitconfig);
    bh->addWidget(BTNbillitklsync);
    bh->addStretch(1);
    v->addLayout(bh);

    // The three lists of choices are shared by the sales and the purchases combos, so a given
    // index means the same on both sides. A choice added here appears in both groups.
    const QStringList pdf = {QStringLiteral("Geen PDF/Bijlagen mee importeren"), QStringLiteral("Enkel de PDF importeren"),
                             QStringLiteral("Alles importeren")};
    const QStringList control = {QStringLiteral("Controle op Klnr/Btwnr"), QStringLiteral("Controle op Klnr/Btwnr/Naam"),
                                 QStringLiteral("Controle op Klnr/Btwnr/Naam/Adres"),
                                 QStringLiteral("Controle op alle velden")};
    const QStringList numbering = {QStringLiteral("Documenten boeken als SCAN document"),
                                   QStringLiteral("Documenten boeken met Billit documentnummer")};
    auto *h = new QHBoxLayout;
    auto *sales = group(page, "GBbillitverkoop", QStringLiteral("Parameters Verkoop"));
    auto *sv = new QVBoxLayout(sales);
    CBbillit_pdfverkoop = combo(sales, "CBbillit_pdfverkoop", pdf);
    CBbillit_controlklanten = combo(sales, "CBbillit_controlklanten", control);
    CBbillit_docnrverkoop = combo(sales, "CBbillit_docnrverkoop", numbering);
    for (auto *c : {CBbillit_pdfverkoop, CBbillit_controlklanten, CBbillit_docnrverkoop})
        sv->addWidget(c);
    auto *purchases = group(page, "GBbillitaankoop", QStringLiteral("Parameters Leveranciers"));
    auto *pv = new QVBoxLayout(purchases);
    CBbillit_pdfaankoop = combo(purchases, "CBbillit_pdfaankoop", pdf);
    CBbillit_controlleveranciers = combo(purchases, "CBbillit_controlleveranciers", control);
    CBbillit_docnraankoop = combo(purchases, "CBbillit_docnraankoop", numbering);
    for (auto *c : {CBbillit_pdfaankoop, CBbillit_controlleveranciers, CBbillit_docnraankoop})
        pv->addWidget(c);
    h->addWidget(sales);
    h->addWidget(purchases);
    v->addLayout(h);
    // An unticked box has not fired toggled, so this call disables the accountant's party edit at
    // the start.
    CHBbillit_isaccountantChange();
    return page;
}

// Lays out four bands of overdue days with six cost values each. The band names are not typed here
// but derived from the three day limits on the first page.
QWidget *TKSB9000Form::BuildRappelPage()
{
    auto *page = named<QWidget>(nullptr, "TABrappels");
    auto *v = new QVBoxLayout(page);
    auto *set = group(page, "GBrappels", QStringLiteral("Instellingen voor Rappels"));
    auto *sf = new QFormLayout(set);
    EDrapOnderwerp = textEdit(set, "EDrapOnderwerp");
    EDrapOnderwerp->setMaxLength(80);
    sf->addRow(QStringLiteral("Onderwerp e-mail :"), EDrapOnderwerp);
    CBrapBody = combo(set, "CBrapBody", {});
    // Connected while the combo is still empty, so the handler cannot run before MEMOrapbody
    // exists a few lines further on. It first runs when the constructor adds the titles.
    connect(CBrapBody, &QComboBox::currentIndexChanged, this, &TKSB9000Form::CBrapBodyChange);
    sf->addRow(QStringLiteral("Tekst e-mail :"), CBrapBody);
    MEMOrapbody = named<QPlainTextEdit>(set, "MEMOrapbody");
    MEMOrapbody->setReadOnly(true);
    MEMOrapbody->setMaximumHeight(90);
    sf->addRow(QString(), MEMOrapbody);
    v->addWidget(set);

    auto *costs = group(page, "GBrapkosten", QStringLiteral("Extra Kosten Rappels"));
    auto *g = new QGridLayout(costs);
    const QStringList heads = {QStringLiteral("Intrest %"), QStringLiteral("Minimum"), QStringLiteral("Adm. Kosten %"),
                               QStringLiteral("Minimum"), QStringLiteral("Schadevergoeding %"), QStringLiteral("Minimum")};
    // Column 0 is left free for the band names, hence the shift by one: heading 0 stands in column
    // 1 and heading 5 in column 6.
    for (int c = 0; c < heads.size(); ++c)
        g->addWidget(new QLabel(heads[c], costs), 0, c + 1);
    CBintrType = combo(costs, "CBintrType", {QStringLiteral("Op totaal bedrag"), QStringLiteral("Jaarlijks")});
    CBakType = combo(costs, "CBakType", {QStringLiteral("Op Totaal Bedrag"), QStringLiteral("Jaarlijks")});
    CBsvType = combo(costs, "CBsvType", {QStringLiteral("Jaarlijks"), QStringLiteral("Maandelijks")});
    // Each type applies to a percentage and its minimum together, so each combo spans two columns.
    g->addWidget(CBintrType, 1, 1, 1, 2);
    g->addWidget(CBakType, 1, 3, 1, 2);
    g->addWidget(CBsvType, 1, 5, 1, 2);
    // Three limits cut the days into four bands, so there is one band more than there are limits.
    // The grid rows start at 2, below the headings and the type combos.
    for (int niv = 0; niv < 4; ++niv) {
        const QByteArray d = QByteArray::number(niv + 1);
        lblNiv[niv] = named<QLabel>(costs, ("lblNiv" + d).constData());
        g->addWidget(lblNiv[niv], niv + 2, 0);
        // The first band writes this part of the name in capitals: "EDNiv1SV" against "EDNiv2Sv".
        // Qt compares object names with regard to case, so a lookup by name has to follow the same
        // spelling.
        const QByteArray sv = niv == 0 ? "SV" : "Sv";
        const QByteArray names[6] = {"EDNiv" + d + "Intr", "EDNiv" + d + "IntrLim", "EDNiv" + d + "Ak",
                                     "EDNiv" + d + "AkLim", "EDNiv" + d + sv, "EDNiv" + d + sv + "Lim"};
        for (int c = 0; c < 6; ++c) {
            // The second index follows the headings: the even ones are percentages and the odd
            // ones their minimum. Band 1, column 3 is "EDNiv2AkLim" and stands in grid row 3,
            // column 4.
            EDniv[niv][c] = numberEdit(costs, names[c].constData(), 2);
            g->addWidget(EDniv[niv][c], niv + 2, c + 1);
        }
    }
    v->addWidget(costs);
    v->addStretch(1);
    // Needs both the labels made above and the day limits of the first page, and gives the bands
    // their first names.
    EDvvd1Change();
    return page;
}

QWidget *TKSB9000Form::BuildDashboardPage()
{
    auto *page = named<QWidget>(nullptr, "TIdashboard");
    auto *v = new QVBoxLayout(page);
    CBdb_boekingen = combo(page, "CBdb_boekingen",
                           {QStringLiteral("Enkel de Definitief geboekte Documenten"), QStringLiteral("Alle Documenten")});
    v->addWidget(CBdb_boekingen);
    // Builds one period group and returns it. The combo, the calendars and the list of date
    // widgets come in as references to members, so the same code fills the members of either
    // period.
    const auto period = [this, page, v](const char *groupName, const QString &title, const char *comboName,
                                     const char *vanName, const char *totName, QComboBox *&cb, TQVCalendar *&van,
                                     TQVCalendar *&tot, QList<QWidget *> &dates) {
        auto *gb = group(page, groupName, title);
        auto *f = new QGridLayout(gb);
        cb = combo(gb, comboName, kDashboardPeriods);
        f->addWidget(cb, 0, 0, 1, 4);
        van = named<TQVCalendar>(gb, vanName);
        tot = named<TQVCalendar>(gb, totName);
        auto *vanLabel = new QLabel(QStringLiteral("Van :"), gb);
        auto *totLabel = new QLabel(QStringLiteral("Tot :"), gb);
        f->addWidget(vanLabel, 1, 0);
        f->addWidget(van, 1, 1);
        f->addWidget(totLabel, 1, 2);
        f->addWidget(tot, 1, 3);
        // Labels and calendars are collected together so that the change handlers can show or hide
        // the whole line of dates with one loop.
        dates = {vanLabel, van, totLabel, tot};
        v->addWidget(gb);
        return gb;
    };
    period("GBdbper1", QStringLiteral("Eerste Periode "), "CBdbper1", "EDdbvandatum1", "EDdbtotdatum1", CBdbper1,
           EDdbvandatum1, EDdbtotdatum1, m_per1Dates);
    // Only the second group is kept in a member, because CBdbper1Change enables and disables it.
    GBdbper2 = period("GBdbper2", QStringLiteral("Tweede Periode"), "CBdbper2", "EDdbvandatum2", "EDdbtotdatum2",
                      CBdbper2, EDdbvandatum2, EDdbtotdatum2, m_per2Dates);
    // The signals are connected only after both groups exist: the handler of the first combo
    // touches GBdbper2 and CBdbper2, which would not be there yet during the first call of period.
    connect(CBdbper1, &QComboBox::currentIndexChanged, this, &TKSB9000Form::CBdbper1Change);
    connect(CBdbper2, &QComboBox::currentIndexChanged, this, &TKSB9000Form::CBdbper2Change);
    // These two calls hide or show the dates for the starting choice, as no signal has reached the
    // handlers so far.
    CBdbper1Change();
    CBdbper2Change();
    v->addStretch(1);
    return page;
}

// Names the four bands from the texts in the limit edits. With 30, 60 and 90 they become "0 tot 30
// dagen :", "30 tot 60 dagen :", "60 tot 90 dagen :" and "Meer dan 90 dagen :". The texts are
// taken as typed, without checking that they rise.
void TKSB9000Form::EDvvd1Change()
{
    // The limits are built and connected before the reminder page, so a change can arrive while
    // there are no labels yet.
    if (!lblNiv[0])
        return;
    const QString a = EDvvd1->text(), b = EDvvd2->text(), c = EDvvd3->text();
    lblNiv[0]->setText(QStringLiteral("0 tot ") + a + QStringLiteral(" dagen :"));
    lblNiv[1]->setText(a + QStringLiteral(" tot ") + b + QStringLiteral(" dagen :"));
    lblNiv[2]->setText(b + QStringLiteral(" tot ") + c + QStringLiteral(" dagen :"));
    lblNiv[3]->setText(QStringLiteral("Meer dan ") + c + QStringLiteral(" dagen :"));
}

// Shows the text that belongs to the chosen title. It searches by title and not by position, so
// the order of the combo does not matter, but the search does move the cursor of the shared table.
void TKSB9000Form::CBrapBodyChange()
{
    if (CBrapBody->currentIndex() < 0)
        return;
    auto &texts = m_dm->CDSksbteksten;
    const QString title = CBrapBody->currentText();
    // When the table is closed or the title is not found, the memo keeps what it showed before.
    if (texts.Active() && texts.Locate(QStringLiteral("titel"), title))
        MEMOrapbody->setPlainText(texts.FieldByName(QStringLiteral("tekst")).AsString());
}

// The first period governs the second: without a first one there can be no second. Choosing "Geen"
// here disables the second group and puts it on "Geen" too. Choosing another period later enables
// the group again but leaves it on "Geen", as its former choice is not remembered.
void TKSB9000Form::CBdbper1Change()
{
    const int i = CBdbper1->currentIndex();
    for (QWidget *w : m_per1Dates)
        w->setVisible(i == 4);
    GBdbper2->setEnabled(i != 5);
    // Changing the index from here also fires CBdbper2Change, so dates that were open in the
    // second group are hidden along with it.
    if (i == 5)
        CBdbper2->setCurrentIndex(5);
}

void TKSB9000Form::CBdbper2Change()
{
    for (QWidget *w : m_per2Dates)
        w->setVisible(CBdbper2->currentIndex() == 4);
}

// Unticking the box empties the accountant's party edit, so a number typed there is gone and does
// not return on ticking it again. When filling both from code, the box has to be set before the
// number.
void TKSB9000Form::CHBbillit_isaccountantChange()
{
    const bool on = CHBbillit_isaccountant->isChecked();
    EDbillit_partyid_accountant->setEnabled(on);
    if (!on)
        EDbillit_partyid_accountant->clear();
}

// Only the access to the edits changes. Unlike the accountant's party number, folder and extension
// keep their text when another kind of processing is chosen.
void TKSB9000Form::RBcoda_lokaalChange()
{
    EDwatchfolder->setEnabled(RBcoda_lokaal->isChecked());
    EDextensie->setEnabled(RBcoda_lokaal->isChecked());
}

// The folder is picked by way of a file in it: choosing "D:/btw/jan.xml" puts "D:/btw/" in the
// edit. The path is made absolute and gets a closing slash, so a file name can be added straight
// behind it.
void TKSB9000Form::ChooseFolder(TTMSFNCEdit *edit)
{
    const QString file = ksb::ui::Presenter::instance().openFileName(this, edit->text(), QStringLiteral("Alle (*.*)"));
    // An empty result means nothing was chosen, and the folder in the edit is left as it was.
    if (!file.isEmpty())
        edit->setText(QFileInfo(file).absolutePath() + QLatin1Char('/'));
}

void TKSB9000Form::KSBbwClick()
{
    const auto *opener = ksb::session::findOpener(QStringLiteral("TKSB9240Form"));
    if (!opener)
        return;
    // This window is shown next to the parameters and not run as a dialog, so it must live on
    // after the method returns. It is therefore not held in a unique_ptr as the dialogs are; this
    // window is passed as its parent.
    QWidget *w = opener->create(this);
    w->show();
}

// Runs one of the two optional Billit dialogs by class name. The dialog is deleted when it closes,
// and an unknown name does nothing apart from bringing this window forward.
void TKSB9000Form::ShowBillitWindow(const QString &className)
{
    ksb::session::runReportingFailure(
        [this, &className] {
            if (const auto *opener = ksb::session::findOpener(className)) {
                std::unique_ptr<QWidget> w(opener->create(this));
                if (auto *dialog = qobject_cast<QDialog *>(w.get()))
                    ksb::ui::Presenter::instance().exec(dialog);
            }
        },
        this);
    // Closing the dialog may leave another window in front, so this one is brought back whether or
    // not a dialog was opened.
    activateWindow();
    raise();
}

// Starts a login and handles its outcome in the callback given to Connect. After a successful
// login the tokens are stored, the companies are listed in the memo and, for an accountant, the
// available parties as well.
void TKSB9000Form::BTNbillit_authenticateClick()
{
    auto &slot = ksb::session::billitConnectors();
    if (!slot.installed())
        return;
    // A new login starts from no tokens; the window's tokens change only when it succeeds.
    m_billit = slot.Create();
    m_billit->SetConnectionTokens(QString(), QString());
    // Blocked while a login is running, because a second click would replace m_billit under the
    // first one. The callback enables the button again before it looks at the result, so a failed
    // login can be retried.
    BTNbillit_authenticate->setEnabled(false);
    m_billit->Connect([this](const ksb::session::BillitLoginResult &login) {
        BTNbillit_authenticate->setEnabled(true);
        // Leaving here keeps the earlier tokens and the logged-in mark as they were.
        if (!login.ok) {
            MsgError(0, {}, QStringLiteral("Aanmelden bij Billit is niet gelukt : ") + login.reason, this);
            return;
        }
        Billit_Accesstoken = login.accessToken;
        Billit_RefreshToken = login.refreshToken;
        m_billitLoggedIn = true;
        // Without an access token there is nothing to ask the service with, so the lists are
        // skipped although the login itself counts as done.
        if (Billit_Accesstoken.isEmpty())
            return;
        QString error;
        QList<ksb::session::BillitParty> companies;
        // The connector was started with empty tokens, so it has to receive the new ones before it
        // can query the account.
        m_billit->SetConnectionTokens(Billit_Accesstoken, Billit_RefreshToken);
        // A failure here goes to the memo and does not stop the method: the accountant's parties
        // are still tried afterwards.
        if (m_billit->GetAccountInformation(&companies, &error)) {
            MEMObillit->appendPlainText(QStringLiteral("Account informatie :"));
            for (const auto &c : companies)
                MEMObillit->appendPlainText(QStringLiteral("Dossiers/PartyID`s : %1 : %2").arg(c.name).arg(c.partyId));
        } else {
            MEMObillit->appendPlainText(error);
        }
        if (CHBbillit_isaccountant->isChecked()) {
            // The parties of the accountant's own company, named in its edit.
            const int accountant = EDbillit_partyid_accountant->text().toInt();
            m_billit->SetConnectionTokens(Billit_Accesstoken, Billit_RefreshToken);
            // toInt gives 0 for an empty or non-numeric text, and anything not above 0 is passed
            // as -1. So "1234" goes on as 1234, while "" and "abc" both become -1.
            m_billit->SetHeaderPartyID(accountant > 0 ? accountant : -1, -1, false);
            QList<ksb::session::BillitParty> parties;
            if (m_billit->GetParties(QString(), &parties, &error)) {
                MEMObillit->appendPlainText(QStringLiteral("Beschikbare dossiers : "));
                for (const auto &p : parties)
                    MEMObillit->appendPlainText(QStringLiteral("%1 - %2").arg(p.partyId).arg(p.name));
            } else {
                MEMObillit->appendPlainText(error);
            }
        }
    });
}

// The call takes no arguments, so the file name and the year chosen on this page are not passed
// along with it. When no client is returned, the click does nothing.
void TKSB9000Form::BTNsilverfinSyncClick()
{
    ksb::session::runReportingFailure([this] {
        if (auto proxy = m_dm->GetKSBServerMethodsClient(false))
            proxy->B_SilverFinSync();
    }, this);
}

// Escape leaves without saving and F12 does the same as the OK button, including staying open when
// the save does not succeed. Both keys end here; other keys go on to the base class.
void TKSB9000Form::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (event->key() == Qt::Key_F12) {
        ksb::session::runReportingFailure([this] {
            if (SaveParameters())
                close();
        }, this);
        return;
    }
    QWidget::keyReleaseEvent(event);
}

// The panel is scaled again at each change of size. It exists by then, because the constructor
// builds the contents before it calls resize.
void TKSB9000Form::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ksb::ui::applyUserScale(PANELscale, UserSchaal);
}
