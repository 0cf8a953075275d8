/*
 * Shows the XML files attached to one document and lets the user view, save, print, add, delete
 * and reprocess them. OpenDoc stores the document's key and RefreshFileList fills CDSh from the
 * server. The current row of CDSh drives the rest: m_files reports a change, and DSRhDataChange
 * fetches the file, has LoadUBLFile and ShowUBLDocument parse and display it, and sets page and
 * buttons to match. CurrFileName, the local copy, and CurrUBL, the parsed document, are what that
 * pass leaves behind for the handlers. GeneratePDF and ReprocessUBL raise NeedToReload on success,
 * and OpenDoc lowers it again.
 */
#include "KSB0030.h"

#include "FontSize.h"
#include "EInvoicingKit.h"
#include "KSB9250.h"
#include "UBLKSB.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "DataSource.h"
#include "EditParams.h"
#include "Format.h"
#include "GridStyle.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "PlatformCode.h"
#include "Presenter.h"
#include "QVCalendar.h"
#include "QVFileTransfers.h"
#include "Record.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "WindowKit.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTextDocument>

using namespace ClientVar;
using ksb::einvoicing::button;
using ksb::einvoicing::iconButton;
using ksb::memtable::FieldType;

namespace {

// The object name is more than decoration: AddRelationFromParty finds the party edits by it. An
// amount edit is read-only and right-aligned; the others stay editable, so the user can correct a
// party before making a relation of it.
QLineEdit *namedEdit(QWidget *parent, const QString &name, bool amount = false)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    if (amount) {
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setReadOnly(true);
    }
    return e;
}

// Uses the same mask as the price and amount columns of GRIDlijnen, so totals and lines read
// alike: thousands grouped, at least one digit before the decimal mark and two after it.
QString amountText(double v)
{
    return ksb::rtl::FormatFloat(QStringLiteral("#,##0.00"), v);
}

// The fields of a party block, in the order of its edits.
struct PartyEdits {
    // ShowUBLDocument fills this by position. With one pointer type for all eleven, two swapped
    // members would still compile and put one field's text in the other's box.
    QLineEdit *naam1, *naam2, *naam3, *adres, *pc, *gem, *isoland, *btwnr, *telnr, *faxnr, *emailadres;
};

// Copies a parsed party into its block of edits. The party must already hold both its address and
// its contact record, because both are dereferenced straight away.
void showParty(const PartyEdits &e, const TXMLAdres &party)
{
    const TADR &a = *party.MyAdr;
    const TADRContact &c = *party.MyContact;
    const std::pair<QLineEdit *, QString> values[] = {{e.naam1, a.Naam1}, {e.naam2, a.Naam2}, {e.naam3, a.Naam3},
                                                      {e.adres, a.Adres}, {e.pc, a.PC},       {e.gem, a.GEM},
                                                      {e.isoland, a.ISOLand}, {e.btwnr, a.BtwNr}, {e.telnr, c.TelNr},
                                                      {e.faxnr, c.FaxNr}, {e.emailadres, c.EmailAdres}};
    for (const auto &[edit, value] : values) {
        edit->setText(value);
        // After setText the cursor stands at the end, and a text wider than the edit would show
        // its tail. Position 0 brings the beginning into view.
        edit->setCursorPosition(0);
    }
}

} // namespace

// Builds the widgets first, then connects them, then sets the starting state; the connections need
// the buttons that basicDataPage makes. The data module may be null here and in done, but the
// methods that reach the server use it without a test.
TKSB0030Form::TKSB0030Form(TDMForm *dm, QWidget *owner)
    : QDialog(owner)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("KSB0030Form"));
    setWindowTitle(QStringLiteral("Overzicht gekoppelde XML/UBL bestanden"));
    // Everything visible sits in this one child, so that resizeEvent can apply the user's scale to
    // the content apart from the window's own frame.
    LYscale = new QWidget(this);
    LYscale->setObjectName(QStringLiteral("LYscale"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(LYscale);
    auto *root = new QHBoxLayout(LYscale);

    // Left: the files and the basic functions.
    auto *left = new QVBoxLayout;
    // The grid shows fname alone. The other columns identify the file on the server: ReprocessUBL
    // reads its whole key from them, and filenr is also needed to fetch, delete or convert the
    // file.
    CDSh.AddField(QStringLiteral("bjnr"), FieldType::Integer);
    CDSh.AddField(QStringLiteral("soortdoc"), FieldType::String, 1);
    CDSh.AddField(QStringLiteral("dagb"), FieldType::String, 6);
    CDSh.AddField(QStringLiteral("volgnr"), FieldType::Integer);
    CDSh.AddField(QStringLiteral("filenr"), FieldType::Integer);
    CDSh.AddField(QStringLiteral("fname"), FieldType::String, 255);
    GRIDh = ksb::einvoicing::grid(LYscale, "GRIDh", &CDSh, {{QStringLiteral("fname"), QStringLiteral("Bestand")}});
    GRIDh->horizontalHeader()->setStretchLastSection(true);
    GRIDh->setMinimumWidth(230);
    left->addWidget(GRIDh, 1);
    auto *basic = new QGroupBox(QStringLiteral("Basisfuncties"), LYscale);
    basic->setObjectName(QStringLiteral("GBbasis"));
    auto *basicRow = new QHBoxLayout(basic);
    BTNadd = iconButton(basic, "BTNadd", "add.svg", QStringLiteral("Bestand toevoegen"));
    BTNsave = iconButton(basic, "BTNsave", "save.svg", QStringLiteral("Bestand bewaren als"));
    BTNprint = iconButton(basic, "BTNprint", "print.svg", QStringLiteral("Bestand afdrukken"));
    BTNopen = iconButton(basic, "BTNopen", "open.svg", QStringLiteral("Bestand openen"));
    BTNdelete = iconButton(basic, "BTNdelete", "delete.svg", QStringLiteral("Bestand verwijderen"));
    for (QPushButton *b : {BTNadd, BTNsave, BTNprint, BTNopen, BTNdelete})
        basicRow->addWidget(b);
    basicRow->addStretch(1);
    left->addWidget(basic);
    root->addLayout(left);

    // Right: the UBL view, the raw XML and the page of a file that does not read.
    TCxml = new QStackedWidget(LYscale);
    TCxml->setObjectName(QStringLiteral("TCxml"));
    root->addWidget(TCxml, 1);

    TIxml_ubl = new QWidget(TCxml);
    TIxml_ubl->setObjectName(QStringLiteral("TIxml_ubl"));
    auto *ubl = new QVBoxLayout(TIxml_ubl);
    ubl->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QHBoxLayout;
    BTNbasisoflijnen = button(TIxml_ubl, "BTNbasisoflijnen", QStringLiteral("Toon Factuurlijnen"));
    BTNublpar = button(TIxml_ubl, "BTNublpar", QStringLiteral("Open UBL Parameters"));
    BTNublverwerken = button(TIxml_ubl, "BTNublverwerken", QStringLiteral("UBL opnieuw verwerken"));
    BTNxml_xmlweergave = button(TIxml_ubl, "BTNxml_xmlweergave", QStringLiteral("Toon XML"));
    BTNgeneratePDF = button(TIxml_ubl, "BTNgeneratePDF", QStringLiteral("Genereer een PDF"));
    for (QPushButton *b : {BTNbasisoflijnen, BTNublpar, BTNublverwerken, BTNxml_xmlweergave, BTNgeneratePDF})
        bar->addWidget(b);
    bar->addStretch(1);
    ubl->addLayout(bar);
    // A second stack inside the UBL page. TCxml chooses between UBL, raw XML and the invalid-file
    // page; this one chooses between the basic data and the invoice lines.
    TCublviewer = new QStackedWidget(TIxml_ubl);
    TCublviewer->setObjectName(QStringLiteral("TCublviewer"));
    // Needs TCublviewer to exist, since the page takes it as parent. It also creates the two
    // buttons for adding a relation, which are connected further down.
    TIublviewer_basis = basicDataPage();
    TIublviewer_invoicelines = new QWidget(TCublviewer);
    TIublviewer_invoicelines->setObjectName(QStringLiteral("TIublviewer_invoicelines"));
    auto *lines = new QVBoxLayout(TIublviewer_invoicelines);
    lines->setContentsMargins(0, 0, 0, 0);
    // These names appear again in the grid's columns below and in the value list of
    // ShowUBLDocument, so a renamed field has to change in all three places.
    const struct {
        const char *name;
        FieldType type;
        int size;
    } lineFields[] = {{"ID", FieldType::String, 20},   {"SellerID", FieldType::String, 20},
                      {"Oms", FieldType::String, 255}, {"Opm", FieldType::String, 0},
                      {"Eenh", FieldType::String, 20}, {"Aantal", FieldType::Float, 0},
                      {"Prijs", FieldType::Float, 0},  {"TotaalExcl", FieldType::Float, 0},
                      {"BTW", FieldType::Float, 0},    {"BTWP", FieldType::Float, 0},
                      {"TaxID", FieldType::String, 15}};
    for (const auto &f : lineFields)
        CDSLijnen.AddField(QLatin1String(f.name), f.type, f.size);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter, leftAlign = Qt::AlignLeft | Qt::AlignVCenter;
    // The order of the columns counts: the stretch setting below finds Oms by its position, 2,
    // after ID at 0 and SellerID at 1. A column inserted before it would take the free width
    // instead.
    GRIDlijnen = ksb::einvoicing::grid(TIublviewer_invoicelines, "GRIDlijnen", &CDSLijnen,
                                       {{QStringLiteral("ID"), {}, right},
                                        {QStringLiteral("SellerID"), {}, leftAlign},
                                        {QStringLiteral("Oms"), {}, leftAlign},
                                        {QStringLiteral("Opm"), {}, leftAlign},
                                        {QStringLiteral("Eenh"), {}, leftAlign},
                                        {QStringLiteral("Aantal"), {}, right},
                                        {QStringLiteral("Prijs"), {}, right, QStringLiteral("#,##0.00")},
                                        {QStringLiteral("TotaalExcl"), {}, right, QStringLiteral("#,##0.00")},
                                        {QStringLiteral("BTW"), {}, right, QStringLiteral("#,##0.00")},
                                        {QStringLiteral("BTWP"), {}, right},
                                        {QStringLiteral("TaxID"), {}, Qt::AlignCenter}});
    // The description takes the width the figures leave.
    GRIDlijnen->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    lines->addWidget(GRIDlijnen);
    TCublviewer->addWidget(TIublviewer_basis);
    TCublviewer->addWidget(TIublviewer_invoicelines);
    ubl->addWidget(TCublviewer, 1);

    TIxml_xml = new QWidget(TCxml);
    TIxml_xml->setObjectName(QStringLiteral("TIxml_xml"));
    auto *xml = new QVBoxLayout(TIxml_xml);
    xml->setContentsMargins(0, 0, 0, 0);
    BTNxml_ublviewer = button(TIxml_xml, "BTNxml_ublviewer", QStringLiteral("Toon UBL"));
    auto *xmlBar = new QHBoxLayout;
    xmlBar->addWidget(BTNxml_ublviewer);
    xmlBar->addStretch(1);
    xml->addLayout(xmlBar);
    // Without wrapping and in a fixed-pitch font the indentation of the XML stays visible.
    MEMOxml = new QPlainTextEdit(TIxml_xml);
    MEMOxml->setObjectName(QStringLiteral("MEMOxml"));
    MEMOxml->setReadOnly(true);
    MEMOxml->setLineWrapMode(QPlainTextEdit::NoWrap);
    MEMOxml->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    xml->addWidget(MEMOxml, 1);

    TIxml_unknown = new QWidget(TCxml);
    TIxml_unknown->setObjectName(QStringLiteral("TIxml_unknown"));
    auto *unknown = new QVBoxLayout(TIxml_unknown);
    auto *unknownText = new QLabel(QStringLiteral("Dit bestand is een ongeldig XML/UBL document"), TIxml_unknown);
    unknownText->setObjectName(QStringLiteral("LBLunknown"));
    unknownText->setAlignment(Qt::AlignCenter);
    QFont big = unknownText->font();
    big = ksb::ui::enlargedFont(big, 1.4);
    unknownText->setFont(big);
    unknown->addWidget(unknownText, 1);
    for (QWidget *page : {TIxml_ubl, TIxml_xml, TIxml_unknown})
        TCxml->addWidget(page);

    m_files = new ksb::memtable::TDataSource(&CDSh, this);
    // Only a negative field number leads on to DSRhDataChange. That method fetches and parses the
    // file again, far too much work for a change in a single field.
    connect(m_files, &ksb::memtable::TDataSource::dataChanged, this, [this](int field) {
        if (field < 0)
            DSRhDataChange();
    });
    // Wires a button to a member function, run inside runReportingFailure because Qt does not
    // support exceptions thrown out of a slot. These actions reach the server, the disk or the
    // printer and may well throw.
    const auto on = [this](QPushButton *b, void (TKSB0030Form::*action)()) {
        connect(b, &QPushButton::clicked, this,
                [this, action] { ksb::session::runReportingFailure([this, action] { (this->*action)(); }, this); });
    };
    on(BTNadd, &TKSB0030Form::BTNaddClick);
    on(BTNdelete, &TKSB0030Form::BTNdeleteClick);
    on(BTNsave, &TKSB0030Form::BTNsaveClick);
    on(BTNprint, &TKSB0030Form::BTNprintClick);
    on(BTNublpar, &TKSB0030Form::BTNublparClick);
    on(BTNgeneratePDF, &TKSB0030Form::GeneratePDF);
    on(BTNublverwerken, &TKSB0030Form::ReprocessUBL);
    connect(BTNopen, &QPushButton::clicked, this, [this] {
        if (!CurrFileName.isEmpty())
            ShellOpen(CurrFileName);
    });
    // The button's "tag" property is the state of the inner stack: 0 for the basic data, 1 for the
    // invoice lines. It outlives a change of file, so a user who is reading lines gets the lines
    // of the next file too.
    connect(BTNbasisoflijnen, &QPushButton::clicked, this, [this] {
        BTNbasisoflijnen->setProperty("tag", BTNbasisoflijnen->property("tag").toInt() == 1 ? 0 : 1);
        ShowSubPage();
    });
    // The choice between XML and UBL is not remembered: DSRhDataChange goes back to the UBL page
    // for the next file that reads.
    connect(BTNxml_xmlweergave, &QPushButton::clicked, this, [this] { TCxml->setCurrentWidget(TIxml_xml); });
    connect(BTNxml_ublviewer, &QPushButton::clicked, this, [this] { TCxml->setCurrentWidget(TIxml_ubl); });
    // The flag picks the block of edits to read: true for the supplier's, false for the
    // customer's.
    connect(BTNsupplier_add, &QPushButton::clicked, this,
            [this] { ksb::session::runReportingFailure([this] { AddRelationFromParty(true); }, this); });
    connect(BTNcustomer_add, &QPushButton::clicked, this,
            [this] { ksb::session::runReportingFailure([this] { AddRelationFromParty(false); }, this); });

    BTNbasisoflijnen->setProperty("tag", 0);
    ShowSubPage();
    ksb::ui::installEnterAsTab(this);
    resize(ksb::ui::scaled(1100, UserSchaal), ksb::ui::scaled(680, UserSchaal));
    // Comes after the resize, so that a stored position can replace the default size.
    if (m_dm)
        m_dm->LoadPosition(QStringLiteral("KSB0030"), this);
    // No list has been loaded yet, so this call switches the file buttons off and puts up the page
    // for an unreadable file until OpenDoc fills the list.
    DSRhDataChange();
}

// The list goes before the views and handlers that follow it.
TKSB0030Form::~TKSB0030Form()
{
    // Qt deletes child objects in the base class's destructor, when the members of this class are
    // already gone, while a data source was given the address of a table. Deleting the sources
    // here keeps them from outliving it. findChildren also looks inside nested widgets, and it
    // returns a separate list, so deleting during the loop does not disturb the iteration.
    for (QObject *source : findChildren<ksb::memtable::TDataSource *>())
        delete source;
}

// Builds the page with the header data and the two parties and stores its edits and labels in the
// form's members, through which ShowUBLDocument fills them later. The header grid uses columns 0
// and 1 for number, dates and notes, and columns 2 to 4 for the amounts.
QWidget *TKSB0030Form::basicDataPage()
{
    auto *page = new QWidget(TCublviewer);
    page->setObjectName(QStringLiteral("TIublviewer_basis"));
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);

    auto *head = new QGroupBox(page);
    auto *g = new QGridLayout(head);
    const auto label = [head](const QString &text) { return new QLabel(text, head); };
    EDxml_docnr = namedEdit(head, QStringLiteral("EDxml_docnr"));
    EDxml_docnr->setReadOnly(true);
    EDDatum = new TQVCalendar(head);
    EDDatum->setObjectName(QStringLiteral("EDDatum"));
    EDVVD = new TQVCalendar(head);
    EDVVD->setObjectName(QStringLiteral("EDVVD"));
    for (TQVCalendar *date : {EDDatum, EDVVD})
        date->setFixedWidth(140);
    g->addWidget(label(QStringLiteral("Doc.Nr : ")), 0, 0);
    g->addWidget(EDxml_docnr, 0, 1);
    g->addWidget(label(QStringLiteral("Datum :")), 1, 0);
    g->addWidget(EDDatum, 1, 1, Qt::AlignLeft);
    g->addWidget(label(QStringLiteral("Vervaldag :")), 2, 0);
    g->addWidget(EDVVD, 2, 1, Qt::AlignLeft);
    // Holds the addresses of the members, not their values: the loop below creates each edit and
    // currency label and stores it through these pointers. The order gives the grid row and must
    // follow the label numbers, since row 0 is named LBLmu1 and row 4 LBLmu5.
    const struct {
        const char *text, *name;
        QLineEdit **edit;
        QLabel **currency;
    } amounts[] = {{"Totaal Excl :", "EDTotaalExcl", &EDTotaalExcl, &LBLmu1},
                   {"BTW :", "EDBTW", &EDBTW, &LBLmu2},
                   {"Totaal Inclusief:", "EDTotaalIncl", &EDTotaalIncl, &LBLmu3},
                   {"Totaal Korting :", "EDTotaalKorting", &EDTotaalKorting, &LBLmu4},
                   {"Te Betalen :", "EDTotalToPay", &EDTotalToPay, &LBLmu5}};
    int row = 0;
    for (const auto &a : amounts) {
        *a.edit = namedEdit(head, QLatin1String(a.name), true);
        *a.currency = new QLabel(head);
        (*a.currency)->setObjectName(QStringLiteral("LBLmu%1").arg(row + 1));
        g->addWidget(label(QLatin1String(a.text)), row, 2);
        g->addWidget(*a.edit, row, 3);
        g->addWidget(*a.currency, row, 4);
        ++row;
    }
    MEMOopm = new QPlainTextEdit(head);
    MEMOopm->setObjectName(QStringLiteral("MEMOopm"));
    MEMOopm->setReadOnly(true);
    MEMOopm->setMaximumHeight(70);
    // Starts at row 3 and spans two rows and two columns, which fills the space under the due
    // date, next to the last two amounts.
    g->addWidget(MEMOopm, 3, 0, 2, 2);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    v->addWidget(head);

    // The two parties side by side, each with the button that makes a relation of it.
    auto *parties = new QHBoxLayout;
    // Lays out one party block and hands its edits back through e and its button through add, so
    // that both parties share one layout and differ in title and prefix.
    const auto partyBox = [page, parties](const QString &title, const QString &prefix, PartyEdits &e,
                                          QPushButton *&add) {
        auto *box = new QGroupBox(title, page);
        auto *f = new QGridLayout(box);
        // Runs parallel to the array of edits below: both hold eleven entries in the same order,
        // and the loop pairs them by index. With prefix "supplier", index 4 creates the edit
        // EDsupplier_pc and stores it in e.pc.
        const char *suffixes[] = {"naam1", "naam2", "naam3", "adres", "pc", "gem", "isoland", "btwnr", "telnr", "faxnr",
                                  "emailadres"};
        QLineEdit **edits[] = {&e.naam1, &e.naam2, &e.naam3, &e.adres, &e.pc, &e.gem, &e.isoland, &e.btwnr,
                               &e.telnr, &e.faxnr, &e.emailadres};
        for (int i = 0; i < 11; ++i)
            *edits[i] = namedEdit(box, QStringLiteral("ED%1_%2").arg(prefix, QLatin1String(suffixes[i])));
        f->addWidget(e.naam1, 0, 0, 1, 3);
        f->addWidget(e.naam2, 1, 0, 1, 3);
        f->addWidget(e.naam3, 2, 0, 1, 3);
        f->addWidget(e.adres, 3, 0, 1, 3);
        f->addWidget(e.pc, 4, 0);
        f->addWidget(e.gem, 4, 1);
        f->addWidget(e.isoland, 4, 2);
        e.pc->setMaximumWidth(80);
        e.isoland->setMaximumWidth(50);
        const std::pair<const char *, QLineEdit *> labelled[] = {
            {"BTW-Nr :", e.btwnr}, {"Telefoon :", e.telnr}, {"Fax :", e.faxnr}, {"E-mail :", e.emailadres}};
        // Rows 0 to 4 are taken by names and address, so the labelled edits fill rows 5 to 8. The
        // row goes up in the second call, after the label has used it.
        int r = 5;
        for (const auto &[text, ed] : labelled) {
            f->addWidget(new QLabel(QLatin1String(text), box), r, 0);
            f->addWidget(ed, r++, 1, 1, 2);
        }
        add = iconButton(box, qPrintable(QStringLiteral("BTN%1_add").arg(prefix)), "add.svg",
                         QStringLiteral("Aanmaken als Klant of Leverancier"));
        f->addWidget(add, 0, 3, Qt::AlignTop);
        f->setColumnStretch(1, 1);
        parties->addWidget(box, 1);
    };
    PartyEdits s{}, c{};
    partyBox(QStringLiteral("Van : "), QStringLiteral("supplier"), s, BTNsupplier_add);
    partyBox(QStringLiteral("Aan : "), QStringLiteral("customer"), c, BTNcustomer_add);
    // The two structs are local and end with this method; the widgets live on in their boxes, and
    // the members keep the pointers to them.
    EDsupplier_naam1 = s.naam1, EDsupplier_naam2 = s.naam2, EDsupplier_naam3 = s.naam3, EDsupplier_adres = s.adres;
    EDsupplier_pc = s.pc, EDsupplier_gem = s.gem, EDsupplier_isoland = s.isoland, EDsupplier_btwnr = s.btwnr;
    EDsupplier_telnr = s.telnr, EDsupplier_faxnr = s.faxnr, EDsupplier_emailadres = s.emailadres;
    EDcustomer_naam1 = c.naam1, EDcustomer_naam2 = c.naam2, EDcustomer_naam3 = c.naam3, EDcustomer_adres = c.adres;
    EDcustomer_pc = c.pc, EDcustomer_gem = c.gem, EDcustomer_isoland = c.isoland, EDcustomer_btwnr = c.btwnr;
    EDcustomer_telnr = c.telnr, EDcustomer_faxnr = c.faxnr, EDcustomer_emailadres = c.emailadres;
    v->addLayout(parties);
    v->addStretch(1);
    return page;
}

// Entry point for showing a document. The key has to be complete before RefreshFileList runs,
// because loading the list already fetches the first file with it.
void TKSB0030Form::OpenDoc(const TDOCh &pDOCh, bool pIncludePDF)
{
    Q_UNUSED(pIncludePDF);
    // Lowered first, so that the flag afterwards speaks for this document and not for the one
    // shown before.
    NeedToReload = false;
    CurrBjnr = pDOCh.Bjnr;
    // Trimmed because the code is compared as a whole later on: "V " with a trailing blank would
    // not match "V" in AskRelationKind.
    CurrSoortDoc = pDOCh.SoortDoc.trimmed();
    CurrDagb = pDOCh.Dagb.trimmed();
    CurrVolgnr = pDOCh.Volgnr;
    CurrStatus = pDOCh.Status;
    RefreshFileList();
}

// Loads the list of files anew and shows the first one. Without a connection the table stays
// closed, and DSRhDataChange then leaves even the add button off.
void TKSB0030Form::RefreshFileList()
{
    // The list is refilled without following each step; its first file is shown once.
    m_files->SetEnabled(false);
    CDSh.Close();
    CDSh.SetFiltered(false);
    auto proxy = m_dm->GetKSBServerMethodsClient(false);
    if (proxy) {
        auto info = ksb::datasnap::makeRecord<TDOCInfo>();
        info->StelDocIn(CurrBjnr, CurrSoortDoc, CurrDagb, CurrVolgnr);
        info->DF = true;
        info->FOnlyPDF = false;
        std::unique_ptr<TResult> result;
        const auto sets = proxy->B_DOC_GetD(info.get(), result);
        // Opened even when the answer holds no KSBDOCF table. An open but empty list still allows
        // adding a file, a closed one does not.
        CDSh.Open();
        if (const auto *files = sets ? sets->GetDataSet(QStringLiteral("KSBDOCF")) : nullptr)
            CDSh.AppendData(*files);
        // Only files whose name holds ".XML", in any case.
        CDSh.SetFilter([](const ksb::memtable::TFDMemTable &t) {
            return t.FieldByName(QStringLiteral("fname")).AsString().toUpper().contains(QLatin1String(".XML"));
        });
        CDSh.SetFiltered(true);
    }
    // The first row is made current before the source is switched on again, so DSRhDataChange
    // meets the right record. With the source on during the refill, passing rows could each have
    // cost a download.
    ksb::einvoicing::showFirst(GRIDh, CDSh);
    m_files->SetEnabled(true);
}

// Starts with the buttons off and the invalid-file page in front, then enables more as the file
// gets further. Each early return therefore leaves a state that fits what is known: no list, an
// empty list, or a file that does not read as UBL.
void TKSB0030Form::DSRhDataChange()
{
    for (QPushButton *b : {BTNopen, BTNsave, BTNprint, BTNdelete, BTNadd, BTNgeneratePDF, BTNublverwerken})
        b->setEnabled(false);
    TCxml->setCurrentWidget(TIxml_unknown);
    if (!CDSh.Active())
        return;
    BTNadd->setEnabled(true);
    if (CDSh.RecordCount() == 0) {
        // With an empty name the handlers for open, save and print do nothing, so they cannot act
        // on the file shown before.
        CurrFileName.clear();
        return;
    }
    CurrFileName = QVFileTransfers::GetDocFile(CurrBjnr, CurrSoortDoc, CurrDagb, CurrVolgnr,
                                               CDSh.FieldByName(QStringLiteral("filenr")).AsInteger(),
                                               m_dm->DSConnection(), true, false);
    // These four need the file itself and not its contents, so they come on before parsing. An XML
    // that does not read can still be saved, printed or deleted.
    for (QPushButton *b : {BTNopen, BTNsave, BTNprint, BTNdelete})
        b->setEnabled(true);
    const QString name = CDSh.FieldByName(QStringLiteral("fname")).AsString();
    // The suffix is tested again because the list's filter looks for ".XML" anywhere in the name:
    // "a.xml.pdf" is listed, but its suffix is PDF, so it is not parsed and stays on the
    // invalid-file page.
    if (QFileInfo(name).suffix().toUpper() != QLatin1String("XML") || !LoadUBLFile())
        return;
    TCxml->setCurrentWidget(TIxml_ubl);
    ShowSubPage();
    // Reprocessing needs all three: a status below 2 (1 passes, 2 does not), BJKanErGeboektWorden,
    // and a user level above ulViewer. Generating a PDF asks no more than a file that reads.
    BTNublverwerken->setEnabled(CurrStatus < 2 && BJKanErGeboektWorden && KSBLevel > ulViewer);
    BTNgeneratePDF->setEnabled(true);
}

// Parses the fetched file and shows it; true means that the UBL pages are filled with this file.
// Exceptions from the parser and from ShowUBLDocument both end as false, which the caller answers
// with the invalid-file page.
bool TKSB0030Form::LoadUBLFile()
{
    // Cleared before anything can fail, so that the text of the previous file does not stay
    // behind.
    MEMOxml->clear();
    if (CurrFileName.isEmpty())
        return false;
    try {
        auto xml = TXMLDocument::Create();
        xml->LoadFromFile(CurrFileName);
        // The raw view is read from the file a second time instead of being written out from the
        // parsed document, so layout and comments stay as they were stored. If this second reading
        // fails the memo stays empty and the UBL view still goes ahead.
        QFile file(CurrFileName);
        if (file.open(QIODevice::ReadOnly))
            MEMOxml->setPlainText(QString::fromUtf8(file.readAll()));
        return ShowUBLDocument(xml);
    } catch (const std::exception &) {
        // No well-formed XML, no readable file, or a document the reader gave up on.
        return false;
    }
}

// Reads the document into a new TImportKSB and copies the result to the widgets. When the import
// or the reading refuses, it returns before touching them; they still hold the previous file then,
// but the caller keeps their page hidden.
bool TKSB0030Form::ShowUBLDocument(const std::shared_ptr<TXMLDocument> &pXML)
{
    // Ends the previous importer before the next one is constructed; the assignment alone would
    // let both exist for a moment.
    CurrUBL.reset();
    CurrUBL = std::make_unique<TImportKSB>(CurrSoortDoc);
    // Importing comes first and LeesDocument second; a failed import skips the reading. The
    // getters below are used after both have succeeded.
    if (!CurrUBL->ImportXML(QString(), pXML) || !CurrUBL->LeesDocument())
        return false;
    TImportKSB &u = *CurrUBL;
    EDxml_docnr->setText(u.Doc());
    EDDatum->SetDate(u.Datum());
    EDVVD->SetDate(u.VervalDatum());
    EDTotaalExcl->setText(amountText(u.TotaalExcl()));
    EDBTW->setText(amountText(u.TotaalBtw()));
    EDTotaalIncl->setText(amountText(u.TotaalIncl()));
    EDTotaalKorting->setText(amountText(u.TotaalKorting()));
    EDTotalToPay->setText(amountText(u.TotaalTeBetalen()));
    for (QLabel *l : {LBLmu1, LBLmu2, LBLmu3, LBLmu4, LBLmu5})
        l->setText(u.Munt());
    MEMOopm->setPlainText(u.Notes());
    showParty({EDsupplier_naam1, EDsupplier_naam2, EDsupplier_naam3, EDsupplier_adres, EDsupplier_pc, EDsupplier_gem,
               EDsupplier_isoland, EDsupplier_btwnr, EDsupplier_telnr, EDsupplier_faxnr, EDsupplier_emailadres},
              *u.Supplier);
    showParty({EDcustomer_naam1, EDcustomer_naam2, EDcustomer_naam3, EDcustomer_adres, EDcustomer_pc, EDcustomer_gem,
               EDcustomer_isoland, EDcustomer_btwnr, EDcustomer_telnr, EDcustomer_faxnr, EDcustomer_emailadres},
              *u.Customer);

    // The lines table is filled anew for every file, the grid not painting meanwhile.
    CDSLijnen.Close();
    GRIDlijnen->setUpdatesEnabled(false);
    CDSLijnen.Open();
    for (const auto &line : u.InvoiceLines) {
        // The guard is set per line, so one line whose values cannot be stored does not cost the
        // others. Such a line is missing from the grid, which can then show fewer lines than the
        // document has.
        try {
            CDSLijnen.Append();
            const std::pair<const char *, QVariant> values[] = {
                {"ID", line->ID},           {"SellerID", line->SellerID}, {"Oms", line->Oms},
                {"Opm", line->Opm},         {"Eenh", line->Eenh},         {"Aantal", line->Aantal},
                {"Prijs", line->Prijs},     {"TotaalExcl", line->TotaalExcl}, {"BTW", line->BTW},
                {"BTWP", line->BTWp},       {"TaxID", line->TaxId}};
            for (const auto &[field, value] : values)
                CDSLijnen.FieldByName(QLatin1String(field)).SetAsVariant(value);
            CDSLijnen.Post();
        } catch (const std::exception &) {
            // Drops the half-filled record, so that the next Append starts from a clean state.
            CDSLijnen.Cancel();
        }
    }
    // After the appends the last line is current; this puts the grid back at the top.
    CDSLijnen.First();
    GRIDlijnen->setUpdatesEnabled(true);
    // The Oms column is in stretch mode, so the header sets its width; the fitting here and the 16
    // pixels added below work on the other columns. One fitted at 60 becomes 76.
    GRIDlijnen->resizeColumnsToContents();
    // Room between neighbouring figures, so that a quantity and a price do not read as one.
    for (int c = 0; c < GRIDlijnen->model()->columnCount(); ++c)
        GRIDlijnen->setColumnWidth(c, GRIDlijnen->columnWidth(c) + 16);
    return true;
}

// Brings page and button in line with the button's tag. The caption names the page a click leads
// to, not the one in front.
void TKSB0030Form::ShowSubPage()
{
    const bool lines = BTNbasisoflijnen->property("tag").toInt() == 1;
    TCublviewer->setCurrentWidget(lines ? TIublviewer_invoicelines : TIublviewer_basis);
    BTNbasisoflijnen->setText(lines ? QStringLiteral("Toon Basisgegevens") : QStringLiteral("Toon Factuurlijnen"));
}

void TKSB0030Form::BTNaddClick()
{
    // Checked here because DSRhDataChange switches the add button on without looking at the user's
    // level.
    if (KSBLevel <= ulViewer)
        return;
    QFileDialog chooser(this);
    chooser.setObjectName(QStringLiteral("OpenDialog"));
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
    chooser.setFileMode(QFileDialog::ExistingFiles);
    chooser.setNameFilters({QStringLiteral("Alle bestanden (*.*)"), QStringLiteral("XML bestanden (*.xml)")});
    // The chosen files are uploaded one after the other, in the order the dialog returns them; a
    // cancelled dialog uploads nothing.
    if (ksb::ui::Presenter::instance().exec(&chooser) == QDialog::Accepted)
        for (const QString &file : chooser.selectedFiles())
            QVFileTransfers::UploadDocFile(CurrBjnr, CurrSoortDoc, CurrDagb, CurrVolgnr, file, m_dm->DSConnection());
    // Runs after a cancel too, and puts the selection back on the first file. An added file
    // without ".XML" in its name is attached, but the list's filter keeps it out of view.
    RefreshFileList();
}

// Removes the link of the current file after a confirmation; any answer other than yes keeps it.
// The refill then moves the selection to the first remaining file and fetches that one.
void TKSB0030Form::BTNdeleteClick()
{
    if (!CDSh.Active() || CDSh.RecordCount() == 0)
        return;
    if (MsgQuestion(9, {}, QStringLiteral("Wilt u de koppeling met dit bestand verwijderen ?"), this) != mrYes)
        return;
    QVFileTransfers::DeleteDocFile(CurrBjnr, CurrSoortDoc, CurrDagb, CurrVolgnr,
                                   CDSh.FieldByName(QStringLiteral("filenr")).AsInteger(), m_dm->DSConnection());
    RefreshFileList();
}

// Copies the fetched local file to a place the user picks, so nothing is asked from the server
// here.
void TKSB0030Form::BTNsaveClick()
{
    if (CurrFileName.isEmpty())
        return;
    // Proposes the name under which the file is listed; the local copy's own name serves when
    // there is no current row.
    const QString name = CDSh.Active() && CDSh.RecordCount() > 0 ? CDSh.FieldByName(QStringLiteral("fname")).AsString()
                                                                   : QFileInfo(CurrFileName).fileName();
    QString target = ksb::ui::Presenter::instance().saveFileName(this, QString(), QStringLiteral("Alle bestanden (*.*)"),
                                                                 QFileInfo(name).fileName());
    if (target.isEmpty())
        return;
    const QString ext = QFileInfo(CurrFileName).suffix();
    // Gives a name typed without an extension that of the local copy: "factuur" becomes
    // "factuur.xml" for an XML file. A name such as "factuur.2" already has a suffix and stays as
    // typed.
    if (QFileInfo(target).suffix().isEmpty() && !ext.isEmpty())
        target += u'.' + ext;
    // QFile::copy never overwrites an existing file.
    if (!QFile::copy(CurrFileName, target))
        MsgError(2, {}, QStringLiteral("FOUT : Het bestand kon niet bewaard worden als %1 (bestaat het al ?)").arg(target),
                 this);
}

// Prints the file's text as it is stored, not the UBL view, and without a print dialog.
void TKSB0030Form::BTNprintClick()
{
    if (CurrFileName.isEmpty())
        return;
    QFile file(CurrFileName);
    if (!file.open(QIODevice::ReadOnly)) {
        MsgError(2, {}, QStringLiteral("FOUT : Het bestand kon niet gelezen worden."), this);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    // When PrintToPdfFile holds a name the output goes to that PDF file, and no printer has to be
    // installed. Otherwise the default printer is used, and having none is reported before
    // anything is printed.
    if (!PrintToPdfFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(PrintToPdfFile);
    } else {
        const QPrinterInfo printerInfo = QPrinterInfo::defaultPrinter();
        if (printerInfo.isNull()) {
            MsgError(2, {}, QStringLiteral("FOUT : Er is geen standaardprinter ingesteld."), this);
            return;
        }
        printer.setPrinterName(printerInfo.printerName());
    }
    printer.setDocName(QFileInfo(CurrFileName).fileName());
    // No page size is set on the document, so print divides the text over pages to fit the
    // printer's paper.
    QTextDocument text;
    text.setDefaultFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text.setPlainText(QString::fromUtf8(file.readAll()));
    text.print(&printer);
}

void TKSB0030Form::BTNublparClick()
{
    // Allocated on the heap because show returns at once, and the window has to live on after this
    // method.
    auto *parameters = new TKSB9250Form(m_dm, this);
    parameters->StelIn(1, true);
    parameters->show();
}

// Asks whether the relation becomes a customer or a supplier and returns "K" or "L", or an empty
// string when the user cancels. For document kind "V" the list starts on Klant, for other kinds on
// Leverancier.
QString TKSB0030Form::AskRelationKind()
{
    TEditParamsForm form(this, QStringLiteral("Aanmaken als Klant of Leverancier"));
    form.ChangeStyleLookupGroup(QStringLiteral("groupboxnotitlestyle"));
    form.SetBounds(420, 120, 5);
    form.CreateGroup(QStringLiteral("kl"), QString());
    form.AddComboboxParam(QStringLiteral("kl"), QStringLiteral("kl"), QStringLiteral("Klant/Leverancier"), 180,
                          CurrSoortDoc == QLatin1String("V") ? 0 : 1,
                          {QStringLiteral("Klant"), QStringLiteral("Leverancier")});
    if (ksb::ui::Presenter::instance().exec(&form) != mrOk)
        return QString();
    // The value is the position in the list given above, so the order of those two entries decides
    // the meaning: 0 is Klant, 1 is Leverancier.
    return form.GetValue(QStringLiteral("kl"), QStringLiteral("kl")).AsInteger() == 0 ? QStringLiteral("K")
                                                                                       : QStringLiteral("L");
}

// Makes a relation from one party block. The values come from the edits and not from CurrUBL, so
// corrections typed by the user are taken along.
void TKSB0030Form::AddRelationFromParty(bool pSupplier)
{
    const QString kind = AskRelationKind();
    if (kind.isEmpty())
        return;
    auto adr = ksb::datasnap::makeRecord<TADR>();
    auto contact = ksb::datasnap::makeRecord<TADRContact>();
    // The records are initialised before the assignments, so that the values set below are the
    // ones sent.
    adr->Initialiseren();
    contact->Initialiseren();
    adr->KL = kind;
    const QString p = pSupplier ? QStringLiteral("supplier") : QStringLiteral("customer");
    const auto text = [this, &p](const char *suffix) {
        // Builds the same names as basicDataPage, such as EDcustomer_gem. The result is used
        // without a test, so prefix and suffixes must stay equal in both places.
        return findChild<QLineEdit *>(QStringLiteral("ED%1_%2").arg(p, QLatin1String(suffix)))->text();
    };
    adr->Naam1 = text("naam1");
    adr->Naam2 = text("naam2");
    adr->Naam3 = text("naam3");
    adr->Adres = text("adres");
    adr->PC = text("pc");
    adr->GEM = text("gem");
    adr->ISOLand = text("isoland");
    adr->BtwNr = text("btwnr");
    contact->TelNr = text("telnr");
    contact->FaxNr = text("faxnr");
    contact->EmailAdres = text("emailadres");
    // Looks at the first two characters, with regard to case: a number starting with "BE" gives
    // "J", while one starting with "NL" or an empty one gives "N".
    adr->BTWp = adr->BtwNr.left(2) == QLatin1String("BE") ? QStringLiteral("J") : QStringLiteral("N");
    const TDateTime now = ksb::rtl::toDateTime(QDateTime::currentDateTime());
    adr->CreateDate = adr->ModifyDate = adr->LastActionDate = now;

    // A second try only when the first had no proxy: a call whose answer was lost may
    // have made the relation already, and trying again would make it twice.
    std::unique_ptr<TResult> result;
    auto proxy = m_dm->GetKSBServerMethodsClient(false);
    if (!proxy)
        proxy = m_dm->GetKSBServerMethodsClient(true);
    try {
        // Thrown inside the try, so that a missing connection takes the same way to the user as a
        // call that fails.
        if (!proxy)
            throw std::runtime_error("Geen verbinding met de server.");
        result = proxy->D_ADR_InsertUpdate(QStringLiteral("I"), adr.get(), contact.get());
    } catch (const std::exception &e) {
        MsgError(2, {}, ksb::session::failureText(e), this);
        return;
    }
    // No result at all counts as a failure, just like a result that reports one.
    if (result && result->IsSuccess)
        MsgSuccess(0, {}, QStringLiteral("Klant/Leverancier succesvol aangemaakt "), this);
    else
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Kon de Klant/Leverancier niet toevoegen."), result.get(), this);
}

// Has the server make a PDF from the current XML file. There is one try, unlike ReprocessUBL, and
// a missing connection is reported like a failed call.
void TKSB0030Form::GeneratePDF()
{
    if (!CDSh.Active() || CDSh.RecordCount() == 0)
        return;
    // A failed generation leaves what an earlier change in this window asked for.
    std::unique_ptr<TResult> result;
    try {
        auto proxy = m_dm->GetKSBServerMethodsClient(false);
        if (!proxy)
            throw std::runtime_error("Geen verbinding met de server.");
        result = proxy->B_DOCF_GeneratePDFfromXML(CurrBjnr, CurrSoortDoc, CurrDagb, CurrVolgnr,
                                                  CDSh.FieldByName(QStringLiteral("filenr")).AsInteger());
    } catch (const std::exception &e) {
        MsgError(2, {}, ksb::session::failureText(e), this);
        return;
    }
    if (result && result->IsSuccess) {
        MsgSuccess(0, {}, QStringLiteral("PDF succesvol aangemaakt "), this);
        // The list in this window is not refilled here; beyond the message, this flag is what a
        // success leaves behind.
        NeedToReload = true;
    } else {
        MsgErrorEx(0, {}, QStringLiteral("FOUT : PDF kon niet worden gemaakt!"), result.get(), this);
    }
}

// Has the server fill the document's header again from the current file, with a second try when
// the first does not succeed.
void TKSB0030Form::ReprocessUBL()
{
    if (!CDSh.Active() || CDSh.RecordCount() == 0)
        return;
    // The key is copied from the row before the calls, so both tries address the same file.
    const int bjnr = CDSh.FieldByName(QStringLiteral("bjnr")).AsInteger();
    const QString soortdoc = CDSh.FieldByName(QStringLiteral("soortdoc")).AsString();
    const QString dagb = CDSh.FieldByName(QStringLiteral("dagb")).AsString();
    const int volgnr = CDSh.FieldByName(QStringLiteral("volgnr")).AsInteger();
    const int filenr = CDSh.FieldByName(QStringLiteral("filenr")).AsInteger();
    // Requests a proxy for each try instead of reusing the first, and passes forceTest on to that
    // request. Throwing when there is none makes it count as a failed try.
    const auto call = [&](bool forceTest) {
        auto proxy = m_dm->GetKSBServerMethodsClient(forceTest);
        if (!proxy)
            throw std::runtime_error("Geen verbinding met de server.");
        return proxy->B_DOC_AV_UpdateUBL(bjnr, soortdoc, dagb, volgnr, filenr);
    };
    // Filling the header again from the same file gives the same document, so a second
    // try is safe; only its outcome is shown.
    std::unique_ptr<TResult> result;
    try {
        result = call(false);
    } catch (const std::exception &) {
        // A first try that threw is turned into an empty result, so the test below treats it like
        // a refusal by the server. If the second try then succeeds, the user sees just the success
        // message.
        result.reset();
    }
    if (!result || !result->IsSuccess) {
        try {
            result = call(true);
        } catch (const std::exception &e) {
            MsgError(2, {}, ksb::session::failureText(e), this);
            return;
        }
    }
    if (result && result->IsSuccess) {
        MsgSuccess(0, {}, QStringLiteral("UBL Opnieuw verwerkt!  "), this);
        NeedToReload = true;
    } else {
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Kon de UBL niet opnieuw verwerken !"), result.get(), this);
    }
}

// Accepting, rejecting and closing a QDialog pass through here, so the position is saved in one
// place, while the window is still open. A minimised window is skipped, as it has no useful
// position to come back to.
void TKSB0030Form::done(int result)
{
    if (m_dm && !isMinimized())
        m_dm->SavePosition(QStringLiteral("KSB0030"), this);
    QDialog::done(result);
}

// Applies the scale again at each new size. It works on LYscale and leaves the size of the window
// itself to the user.
void TKSB0030Form::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    ksb::ui::applyUserScale(LYscale, UserSchaal);
}
