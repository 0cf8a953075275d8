#include "KSB0000.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "DOS500Objects.h"
#include "GridStyle.h"
#include "KSB500Objects.h"
#include "MISC500Objects.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Pickers.h"
#include "QV5Controls.h"
#include "QVCalendar.h"
#include "ReportFailure.h"
#include "TFDJSONDataSets.h"
#include "TableModel.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace ClientVar;

namespace {

QComboBox *combo(QWidget *parent, const char *name, const QStringList &entries)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(entries);
    c->setCurrentIndex(0);
    return c;
}

QLineEdit *edit(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

QPushButton *textButton(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    ksb::ui::makePlainButton(b);
    return b;
}

QRadioButton *radio(QWidget *parent, const char *name, const QString &text)
{
    auto *r = new QRadioButton(text, parent);
    r->setObjectName(QLatin1String(name));
    return r;
}

QLabel *label(QWidget *parent, const char *name, const QString &text = QString())
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

QWidget *page(const char *name)
{
    auto *w = new QWidget;
    w->setObjectName(QLatin1String(name));
    return w;
}

} // namespace

TKSB0000Form::TKSB0000Form(TDMForm *dm, QWidget *owner) : QWidget(owner, Qt::Window), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB0000Form"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Dagboeken en Documenten"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    PANELscale = new QWidget(this);
    PANELscale->setObjectName(QStringLiteral("PANELscale"));
    outer->addWidget(PANELscale);
    auto *layout = new QVBoxLayout(PANELscale);

    auto *splitter = new QSplitter(Qt::Horizontal, PANELscale);
    TVdagboeken = new QTreeWidget(splitter);
    TVdagboeken->setObjectName(QStringLiteral("TVdagboeken"));
    TVdagboeken->setHeaderHidden(true);
    StyleTreeView(TVdagboeken);
    auto *right = new QWidget(splitter);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(BuildStatusPanels());
    GRIDh = new QTableView(right);
    GRIDh->setObjectName(QStringLiteral("GRIDh"));
    rightLayout->addWidget(GRIDh, 1);
    rightLayout->addWidget(BuildListButtons());
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 1160});
    layout->addWidget(splitter, 1);

    auto *bottom = new QHBoxLayout;
    TCselectie = new QTabWidget(PANELscale);
    TCselectie->setObjectName(QStringLiteral("TCselectie"));
    bottom->addWidget(TCselectie, 1);
    BTNzoek = textButton(PANELscale, "BTNzoek", QStringLiteral("Zoek / Vernieuwen (F5)"));
    bottom->addWidget(BTNzoek, 0, Qt::AlignTop);
    layout->addLayout(bottom);
    BuildSelectionTabs();
    BuildCommandTabs();

    SetupListTable();
    const int scale = ksb::ui::userScale();
    resize(ksb::ui::scaled(1431, scale), ksb::ui::scaled(661, scale));
    if (m_dm)
        m_dm->LoadPosition(QStringLiteral("KSB0000"), this);
    StyleDataGrid(GRIDh, 10);

    EDrecordstoshow->setText(QString::number(AantalRecords));
    CurrPage = 1;
    CurrFrom = 1;
    CurrTo = PageSize();
    EDvandatum->SetDate(AktPerVanDatum);
    EDtotdatum->SetDate(AktPerTotDatum);
    LaatsteBoekDatum = WerkDatum;
    ResetDocSelection();
    FillPaymentMethods();
    // Tabs that depend on rights and on the dossier's VAT kind.
    const bool user = KSBLevel > 1;
    TCselectie->setTabVisible(TCselectie->indexOf(TABscan), user);
    TCselectie->setTabVisible(TCselectie->indexOf(TABlock), user);
    TCselectie->setTabVisible(TCselectie->indexOf(TABrapporten), BTWDossierSoort == 1);
    TCselectie->setCurrentWidget(TABstandaard);
    CurrViewLevel = TViewLevel::vlOverview;

    connect(TVdagboeken, &QTreeWidget::currentItemChanged, this, [this] {
        ksb::session::runReportingFailure([this] { TreeSelectionChanged(); }, this);
    });
    connect(BTNzoek, &QPushButton::clicked, this, [this] {
        ksb::session::runReportingFailure([this] { ReadDocuments(-1, true); }, this);
    });
    connect(BTNnext, &QPushButton::clicked, this, [this] { ksb::session::runReportingFailure([this] { NextPage(); }, this); });
    connect(BTNprev, &QPushButton::clicked, this, [this] { ksb::session::runReportingFailure([this] { PriorPage(); }, this); });
    connect(BTNchangeviewlevel, &QPushButton::clicked, this, [this] {
        ksb::session::runReportingFailure([this] {
            SetViewLevel(CurrViewLevel == TViewLevel::vlOverview ? TViewLevel::vlSearch : TViewLevel::vlOverview);
        }, this);
    });
    connect(BTNresetselectie, &QPushButton::clicked, this, [this] {
        ksb::session::runReportingFailure([this] {
            SetViewLevel(TViewLevel::vlOverview);
            ResetDocSelection();
            RereadDocuments();
        }, this);
    });
    connect(BTNselklnr, &QPushButton::clicked, this, [this] { ksb::session::runReportingFailure([this] { SelectRelation(); }, this); });
    connect(BTNwisklnr, &QPushButton::clicked, this, [this] { ClearRelation(); });
    connect(BTNselbrs, &QPushButton::clicked, this, [this] { ksb::session::runReportingFailure([this] { SelectAccount(); }, this); });
    connect(BTNwisbrs, &QPushButton::clicked, this, [this] { ClearAccount(); });
    connect(BTNperiode, &QPushButton::clicked, this, [this] { ksb::session::runReportingFailure([this] { ChoosePeriod(); }, this); });
    connect(GRIDh, &QTableView::doubleClicked, this, [this] {
        if (HasCurrentRow() && command(QStringLiteral("BTNopenen"))->isEnabled())
            ksb::session::runReportingFailure([this] { OpenDocument(CurrBrowseAndAddDoc); }, this);
    });
    BTNselklnr->setEnabled(ksb::session::relationPickers().installed());
    BTNselbrs->setEnabled(ksb::session::accountLookup().installed());
    BTNperiode->setEnabled(bool(TDMForm::DocumentWindows().KiesPeriode)); // the periods window's module
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
}

void TKSB0000Form::BuildSelectionTabs()
{
    TABstandaard = page("TABstandaard");
    auto *grid = new QGridLayout(TABstandaard);

    auto *docs = new QGroupBox(QStringLiteral("Documenten"), TABstandaard);
    auto *docsLayout = new QGridLayout(docs);
    EDdocnr = edit(docs, "EDdocnr");
    CBsorted = combo(docs, "CBsorted",
                     {QStringLiteral("Boekingsdatum"), QStringLiteral("Boekingsdatum (oplopend)"),
                      QStringLiteral("Documentnummer"), QStringLiteral("Documentnummer (oplopend)"),
                      QStringLiteral("Bedrag"), QStringLiteral("Bedrag (oplopend)"), QStringLiteral("Naam"),
                      QStringLiteral("Documentdatum"), QStringLiteral("Documentdatum (oplopend)")});
    CBfc = combo(docs, "CBfc",
                 {QStringLiteral("(Allemaal)"), QStringLiteral("Enkel Facturen"), QStringLiteral("Enkel Creditnota's")});
    docsLayout->addWidget(new QLabel(QStringLiteral("Doc.nr : "), docs), 0, 0);
    docsLayout->addWidget(EDdocnr, 0, 1);
    docsLayout->addWidget(new QLabel(QStringLiteral("Gesorteerd op : "), docs), 1, 0);
    docsLayout->addWidget(CBsorted, 1, 1);
    docsLayout->addWidget(new QLabel(QStringLiteral("Fac/Cn : "), docs), 2, 0);
    docsLayout->addWidget(CBfc, 2, 1);
    grid->addWidget(docs, 0, 0, 2, 1);

    auto *dates = new QGroupBox(QStringLiteral("Van/Tot Datum"), TABstandaard);
    auto *datesLayout = new QGridLayout(dates);
    CBselsoortdatum = combo(dates, "CBselsoortdatum",
                            {QStringLiteral("Boekingsdatum"), QStringLiteral("Documentdatum"), QStringLiteral("Vervaldag")});
    EDvandatum = new TQVCalendar(dates);
    EDvandatum->setObjectName(QStringLiteral("EDvandatum"));
    EDtotdatum = new TQVCalendar(dates);
    EDtotdatum->setObjectName(QStringLiteral("EDtotdatum"));
    for (TQVCalendar *c : {EDvandatum, EDtotdatum})
        c->setFixedSize(110, 24);
    BTNperiode = textButton(dates, "BTNperiode", QStringLiteral("Selecteer Periode"));
    datesLayout->addWidget(CBselsoortdatum, 0, 0, 1, 2);
    datesLayout->addWidget(EDvandatum, 1, 0);
    datesLayout->addWidget(EDtotdatum, 1, 1);
    datesLayout->addWidget(BTNperiode, 2, 0, 1, 2);
    grid->addWidget(dates, 0, 1, 2, 1);

    auto *paging = new QGroupBox(QStringLiteral("# Op te halen Documenten"), TABstandaard);
    auto *pagingLayout = new QGridLayout(paging);
    BTNprev = textButton(paging, "BTNprev", QStringLiteral("<"));
    BTNnext = textButton(paging, "BTNnext", QStringLiteral(">"));
    EDrecordstoshow = edit(paging, "EDrecordstoshow");
    EDrecordstoshow->setValidator(new QIntValidator(1, 1000000, EDrecordstoshow));
    CHBgetall = new QCheckBox(QStringLiteral("Alle Documenten"), paging);
    CHBgetall->setObjectName(QStringLiteral("CHBgetall"));
    pagingLayout->addWidget(BTNprev, 0, 0);
    pagingLayout->addWidget(EDrecordstoshow, 0, 1);
    pagingLayout->addWidget(BTNnext, 0, 2);
    pagingLayout->addWidget(CHBgetall, 1, 0, 1, 3);
    grid->addWidget(paging, 0, 2);

    auto *relation = new QGroupBox(QStringLiteral("Selectie op Klant/Leverancier"), TABstandaard);
    auto *relationLayout = new QGridLayout(relation);
    BTNselklnr = textButton(relation, "BTNselklnr", QStringLiteral("Selecteer"));
    BTNwisklnr = textButton(relation, "BTNwisklnr", QStringLiteral("Wis Selectie"));
    LBLklnaam = label(relation, "LBLklnaam");
    LBLklgem = label(relation, "LBLklgem");
    relationLayout->addWidget(BTNselklnr, 0, 0);
    relationLayout->addWidget(BTNwisklnr, 0, 1);
    relationLayout->addWidget(LBLklnaam, 1, 0, 1, 2);
    relationLayout->addWidget(LBLklgem, 2, 0, 1, 2);
    grid->addWidget(relation, 1, 2);

    auto *status = new QGroupBox(QStringLiteral("Status Documenten"), TABstandaard);
    auto *statusLayout = new QVBoxLayout(status);
    RBstatus_all = radio(status, "RBstatus_all", QStringLiteral("Alle Documenten"));
    RBstatus_0 = radio(status, "RBstatus_0", QStringLiteral("Nieuwe "));
    RBstatus_1 = radio(status, "RBstatus_1", QStringLiteral("Voorlopig geboekte"));
    RBstatus_2 = radio(status, "RBstatus_2", QStringLiteral("Definitief geboekte "));
    for (QRadioButton *r : {RBstatus_all, RBstatus_0, RBstatus_1, RBstatus_2})
        statusLayout->addWidget(r);
    RBstatus_all->setChecked(true);
    grid->addWidget(status, 0, 3, 2, 1);

    auto *scan = new QGroupBox(QStringLiteral("Doc zonder doc.nr"), TABstandaard);
    auto *scanLayout = new QVBoxLayout(scan);
    RBscan0 = radio(scan, "RBscan0", QStringLiteral("Geen weergave"));
    RBscan1 = radio(scan, "RBscan1", QStringLiteral("Wel weergave"));
    RBscan2 = radio(scan, "RBscan2", QStringLiteral("Enkel zonder nummer"));
    for (QRadioButton *r : {RBscan0, RBscan1, RBscan2})
        scanLayout->addWidget(r);
    RBscan1->setChecked(true);
    grid->addWidget(scan, 0, 4, 2, 1);
    TCselectie->addTab(TABstandaard, QStringLiteral("Standaard Selecties"));

    TABuitgebreid = page("TABuitgebreid");
    auto *ext = new QGridLayout(TABuitgebreid);
    auto *search = new QGroupBox(QStringLiteral("Uitgebreid zoeken"), TABuitgebreid);
    auto *searchLayout = new QGridLayout(search);
    EDselbedrag = new QDoubleSpinBox(search);
    EDselbedrag->setObjectName(QStringLiteral("EDselbedrag"));
    EDselAfwijking = new QDoubleSpinBox(search);
    EDselAfwijking->setObjectName(QStringLiteral("EDselAfwijking"));
    for (QDoubleSpinBox *s : {EDselbedrag, EDselAfwijking}) {
        s->setDecimals(2);
        s->setRange(-999999999.99, 999999999.99);
        s->setButtonSymbols(QAbstractSpinBox::NoButtons);
    }
    EDextrazoekstring = edit(search, "EDextrazoekstring");
    CBbetwijze = combo(search, "CBbetwijze", {});
    searchLayout->addWidget(new QLabel(QStringLiteral("Bedrag/Afwijking : "), search), 0, 0);
    searchLayout->addWidget(EDselbedrag, 0, 1);
    searchLayout->addWidget(EDselAfwijking, 0, 2);
    searchLayout->addWidget(new QLabel(QStringLiteral("Zoek Tekst/Ref/Comm : "), search), 1, 0);
    searchLayout->addWidget(EDextrazoekstring, 1, 1, 1, 2);
    searchLayout->addWidget(new QLabel(QStringLiteral("Betalingswijze : "), search), 2, 0);
    searchLayout->addWidget(CBbetwijze, 2, 1, 1, 2);
    ext->addWidget(search, 0, 0, 2, 1);
    auto *refgm = new QGroupBox(QStringLiteral("Referentie/GM"), TABuitgebreid);
    auto *refLayout = new QGridLayout(refgm);
    EDselRef = edit(refgm, "EDselRef");
    EDselgm = edit(refgm, "EDselgm");
    refLayout->addWidget(new QLabel(QStringLiteral("Ref : "), refgm), 0, 0);
    refLayout->addWidget(EDselRef, 0, 1);
    refLayout->addWidget(new QLabel(QStringLiteral("GM : "), refgm), 1, 0);
    refLayout->addWidget(EDselgm, 1, 1);
    ext->addWidget(refgm, 0, 1);
    auto *lock = new QGroupBox(QStringLiteral("Blokkeren/Accepteren"), TABuitgebreid);
    auto *lockLayout = new QVBoxLayout(lock);
    CBlockstatus = combo(lock, "CBlockstatus",
                         {QStringLiteral("(Allemaal)"), QStringLiteral("Enkel de geblokkeerde documenten"),
                          QStringLiteral("Enkel de niet-geblokkeerde documenten")});
    CBaccstatus = combo(lock, "CBaccstatus",
                        {QStringLiteral("(Allemaal)"), QStringLiteral("Enkel de geweigerde documenten"),
                         QStringLiteral("Enkel de geaccepteerde documenten")});
    lockLayout->addWidget(CBlockstatus);
    lockLayout->addWidget(CBaccstatus);
    ext->addWidget(lock, 1, 1);
    auto *account = new QGroupBox(QStringLiteral("Selecteer op Rekening"), TABuitgebreid);
    auto *accountLayout = new QGridLayout(account);
    BTNselbrs = textButton(account, "BTNselbrs", QStringLiteral("Selecteer"));
    BTNwisbrs = textButton(account, "BTNwisbrs", QStringLiteral("Wis Selectie"));
    LBLselbrsoms = label(account, "LBLselbrsoms");
    accountLayout->addWidget(BTNselbrs, 0, 0);
    accountLayout->addWidget(BTNwisbrs, 0, 1);
    accountLayout->addWidget(LBLselbrsoms, 1, 0, 1, 2);
    ext->addWidget(account, 0, 2);
    auto *range = new QGroupBox(QStringLiteral("Van/Tot document"), TABuitgebreid);
    auto *rangeLayout = new QGridLayout(range);
    EDvandocnr = edit(range, "EDvandocnr");
    EDtotdocnr = edit(range, "EDtotdocnr");
    for (QLineEdit *e : {EDvandocnr, EDtotdocnr}) {
        e->setMaxLength(8);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,8}")), e));
    }
    rangeLayout->addWidget(new QLabel(QStringLiteral("Van Doc.Nr : "), range), 0, 0);
    rangeLayout->addWidget(EDvandocnr, 0, 1);
    rangeLayout->addWidget(new QLabel(QStringLiteral("Tot Doc.Nr : "), range), 1, 0);
    rangeLayout->addWidget(EDtotdocnr, 1, 1);
    ext->addWidget(range, 1, 2);
    TCselectie->addTab(TABuitgebreid, QStringLiteral("Uitgebreide Selecties"));
}

QWidget *TKSB0000Form::BuildListButtons()
{
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("PANELviewlevel"));
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    BTNchangeviewlevel = textButton(panel, "BTNchangeviewlevel", QStringLiteral("(Overzichtmodus)"));
    row->addWidget(BTNchangeviewlevel);
    const struct {
        const char *name, *icon, *hint;
    } icons[] = {{"BTN2toevoegen", "add.svg", "Document toevoegen"},
                 {"BTN2openen", "open.svg", "Document openen"},
                 {"BTN2boeken", "ok.svg", "Document definitief boeken"},
                 {"BTN2boekenall", "ok_green.svg", "Alle document definitief boeken"},
                 {"BTN2controleren", "checked.svg", "Dagboek controleren"},
                 {"BTN2afdrukken", "print.svg", "Dagboek afdrukken"}};
    for (const auto &i : icons) {
        auto *b = textButton(panel, i.name, QString());
        b->setIcon(QIcon(QStringLiteral(":/ksb/icons/") + QLatin1String(i.icon)));
        b->setIconSize(QSize(24, 24));
        b->setToolTip(QString::fromUtf8(i.hint));
        Commands.insert(QLatin1String(i.name), b);
        row->addWidget(b);
    }
    AniIndicator = new QProgressBar(panel);
    AniIndicator->setObjectName(QStringLiteral("AniIndicator"));
    AniIndicator->setRange(0, 0);
    AniIndicator->setFixedWidth(80);
    AniIndicator->setVisible(false);
    AniIndicator->setEnabled(false);
    row->addWidget(AniIndicator);
    BTNresetselectie = textButton(panel, "BTNresetselectie", QStringLiteral("Reset Selectie"));
    row->addWidget(BTNresetselectie);
    LBLisereenselectieactief = label(panel, "LBLisereenselectieactief", QStringLiteral("OPGELET : Er is een selectie actief !"));
    LBLisereenselectieactief->setStyleSheet(QStringLiteral("color: #FF7F50; font-weight: bold;"));
    row->addWidget(LBLisereenselectieactief);
    row->addStretch(1);
    LBLcount = label(panel, "LBLcount");
    row->addWidget(LBLcount);
    return panel;
}

void TKSB0000Form::BuildCommandTabs()
{
    const auto addPage = [this](QWidget *&page, const char *name, const QString &title,
                                std::initializer_list<std::pair<const char *, const char *>> buttons) {
        page = ::page(name);
        auto *row = new QGridLayout(page);
        int i = 0;
        for (const auto &[n, text] : buttons) {
            auto *b = textButton(page, n, QString::fromUtf8(text));
            Commands.insert(QLatin1String(n), b);
            row->addWidget(b, i % 2, i / 2);
            ++i;
        }
        row->setColumnStretch(i / 2 + 1, 1);
        row->setRowStretch(2, 1);
        TCselectie->addTab(page, title);
    };
    addPage(TABbasis, "TABbasis", QStringLiteral("Basisfuncties"),
            {{"BTNtoevoegen", "Nieuw Document Toevoegen"},
             {"BTNopenen", "Document Openen"},
             {"BTNboeken", "Document Definitief Boeken"},
             {"BTNboekenAll", "Alle Documenten Definitief Boeken (Achtergrond)"},
             {"BTNControleren", "Dagboek Controleren"},
             {"BTNAfdrukken", "Dagboek Afdrukken"},
             {"BTNimporteren", "Documenten Importeren"},
             {"BTNimportother", "Importeren uit andere toepassingen"}});
    addPage(TABextra, "TABextra", QStringLiteral("Extra Functies"),
            {{"BTNterugopenen", "Definitief Boeken ongedaan maken"},
             {"BTNverwijderen", "Document Verwijderen"},
             {"BTNverwijderenAll", "Alle Documenten Verwijderen"},
             {"BTNedith", "Basisgegevens Wijzigen"},
             {"BTNcopydoc", "Document Kopiëren/Tegenboeken"},
             {"BTNverplaatsen", "Documenten Verplaatsen"},
             {"BTNdeleteafpunting", "Afpunting Verwijderen"}});
    addPage(TABlock, "TABlock", QStringLiteral("Blokkeren/Accepteren"),
            {{"BTNlockstatus", "Document Blokkeren"},
             {"BTNaccept", "Document Accepteren"},
             {"BTNreject", "Document Weigeren"},
             {"BTNsnelreject", "Snel Weigeren"},
             {"BTNacceptdata", "Historiek Accepteren"}});
    addPage(TABscan, "TABscan", QStringLiteral("SCAN/PEPPOL/UPLOAD Functies"),
            {{"BTNscan_verplaats", "SCAN-documenten verplaatsen"},
             {"BTNscan_GeefDefNummer", "Documentnummers toekennen"},
             {"BTNscan_setmarkeronpdf", "Documentnummer op PDF plaatsen"},
             {"BTNuploaddocumenten", "Documenten Opladen"},
             {"BTNdospeppol", "PEPPOL documenten"}});
    addPage(TABfindiv, "TABfindiv", QStringLiteral("Functies voor Financiële en Diverse Verrrichtingen"),
            {{"BTNcoda", "Beheer CODA-Bestanden"},
             {"BTNcoda_uploadwatchfolder", "CODA bestanden inlezen"},
             {"BTNsoda", "Beheer SODA-Bestanden"},
             {"BTNbetxml", "Beheer Betalingsopdrachten XML"}});
    addPage(TABrapporten, "TABrapporten", QStringLiteral("Rapporten"), {{"BTNrapport_wg", "Rapport Verhoudingsgetal"}});

    const auto wire = [this](const char *name, std::function<void()> action) {
        connect(command(QLatin1String(name)), &QPushButton::clicked, this,
                [this, action] { ksb::session::runReportingFailure(action, this); });
    };
    for (const char *n : {"BTNtoevoegen", "BTN2toevoegen"})
        wire(n, [this] { AddDocument(); });
    for (const char *n : {"BTNopenen", "BTN2openen"})
        wire(n, [this] { OpenDocument(CurrBrowseAndAddDoc); });
    for (const char *n : {"BTNboeken", "BTN2boeken"})
        wire(n, [this] { BookDocument(); });
    for (const char *n : {"BTNboekenAll", "BTN2boekenall"})
        wire(n, [this] { BookAllDocuments(); });
    for (const char *n : {"BTNControleren", "BTN2controleren"})
        wire(n, [this] { CheckJournal(); });
    for (const char *n : {"BTNAfdrukken", "BTN2afdrukken"})
        wire(n, [this] { PrintJournal(); });
    wire("BTNterugopenen", [this] { ReopenDocument(); });
    wire("BTNverwijderen", [this] { DeleteDocument(); });
    wire("BTNverwijderenAll", [this] { DeleteAllDocuments(); });
}

void TKSB0000Form::FillPaymentMethods()
{
    CBbetwijze->clear();
    SLbetwijze.clear();
    CBbetwijze->addItem(QStringLiteral("(Alle betalingswijzen)"));
    SLbetwijze << -1;
    if (m_dm && m_dm->Open_aTBL(QStringLiteral("KSBBW"), QStringLiteral("*"), QString(), QStringLiteral("nr"), -1, -1)) {
        for (m_dm->aTBL.First(); !m_dm->aTBL.Eof(); m_dm->aTBL.Next()) {
            CBbetwijze->addItem(m_dm->aTBL.FieldByName(QStringLiteral("oms")).AsString());
            SLbetwijze << m_dm->aTBL.FieldByName(QStringLiteral("nr")).AsInteger();
        }
        m_dm->aTBL.Close();
    }
    CBbetwijze->setCurrentIndex(0);
    DefaultSortedFinancieelDagboek = 0;
    if (m_dm && m_dm->CDSksbpm1.Active()
        && m_dm->CDSksbpm1.Locate(QStringLiteral("nr"), 28))
        DefaultSortedFinancieelDagboek =
            ksb::documents::DefaultSortedFromParam(m_dm->CDSksbpm1.FieldByName(QStringLiteral("getal1")).AsInteger());
}

int TKSB0000Form::PageSize() const
{
    const int n = EDrecordstoshow->text().toInt();
    return n > 0 ? n : AantalRecords;
}

void TKSB0000Form::Opstarten(const QString &pSoortDoc)
{
    BezigMetOpstarten = true;
    EDvandatum->SetDate(AktPerVanDatum);
    EDtotdatum->SetDate(AktPerTotDatum);
    // The first list is read also when building the tree failed; the failure goes on to
    // the caller afterwards.
    try {
        BuildJournalTree(pSoortDoc);
    } catch (...) {
        BezigMetOpstarten = false;
        TreeSelectionChanged();
        throw;
    }
    BezigMetOpstarten = false;
    TreeSelectionChanged();
}

void TKSB0000Form::BuildJournalTree(const QString &pSoortDoc)
{
    ksb::memtable::TFDMemTable CDSdagb;
    const auto attempt = [this, &CDSdagb](bool force) {
        try {
            auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(force) : nullptr;
            if (!proxy)
                return false;
            std::unique_ptr<TResult> result;
            auto sets = proxy->B_PARdagb_Get(0, BJnr, QString(), QString(), 0, result);
            auto *rows = sets ? sets->GetDataSet(QStringLiteral("DAGB")) : nullptr;
            if (!result || !result->IsSuccess || !rows)
                return false;
            CDSdagb.Close();
            CDSdagb.AppendData(*rows);
            return true;
        } catch (const std::exception &) {
            return false;
        }
    };
    if (!attempt(false) && !attempt(true))
        return;
    try {
        TVdagboeken->setUpdatesEnabled(false);
        const QSignalBlocker block(TVdagboeken);
        TVdagboeken->clear();
        RootNode = new TKSBDagboekTVI(TVdagboeken);
        RootNode->Oms = QStringLiteral("Dagboeken");
        RootNode->IsDefault = QStringLiteral("N");
        QTreeWidgetItem *select = RootNode;
        TKSBDagboekTVI *kindItem = nullptr;
        QString previous;
        const auto text = [&CDSdagb](const char *f) { return CDSdagb.FieldByName(QLatin1String(f)).AsString().trimmed(); };
        for (CDSdagb.First(); !CDSdagb.Eof(); CDSdagb.Next()) {
            const QString soort = text("soortdoc");
            if (!kindItem || soort != previous) {
                kindItem = new TKSBDagboekTVI(RootNode);
                kindItem->SoortDoc = soort;
                kindItem->Oms = soort == QLatin1String("A")   ? QStringLiteral("Aankopen")
                                : soort == QLatin1String("V") ? QStringLiteral("Verkopen")
                                : soort == QLatin1String("F") ? QStringLiteral("Financieel")
                                : soort == QLatin1String("D") ? QStringLiteral("Divers")
                                                               : soort;
                kindItem->IsDefault = QStringLiteral("N");
                kindItem->MuntDec = 2;
                previous = soort;
                if (soort == pSoortDoc)
                    select = kindItem;
            }
            try {
                auto *item = new TKSBDagboekTVI(kindItem);
                item->SoortDoc = soort;
                item->Dagb = text("dagb");
                item->Oms = text("oms");
                item->Munt = text("munt");
                item->Brs = text("brs");
                item->IsDefault = text("isdefault");
                item->ScanDagb = text("scandagb");
                item->Params = CDSdagb.FieldByName(QStringLiteral("params")).AsString();
                item->Level = 1;
                item->DType = CDSdagb.FieldByName(QStringLiteral("dtype")).AsInteger();
                item->DSoort = CDSdagb.FieldByName(QStringLiteral("dsoort")).AsInteger();
                item->MuntDec = CDSdagb.FieldByName(QStringLiteral("muntdec")).AsInteger();
                if (soort == pSoortDoc && item->IsDefault == QLatin1String("J"))
                    select = item;
            } catch (const std::exception &e) {
                MsgErrorEx(0, {}, QStringLiteral("FOUT : Aanmaken TVOBJ") + text("oms"), QString::fromUtf8(e.what()),
                           QString(), this);
            }
        }
        TVdagboeken->expandAll();
        TVdagboeken->setCurrentItem(select);
        TVdagboeken->setUpdatesEnabled(true);
    } catch (const std::exception &e) {
        TVdagboeken->setUpdatesEnabled(true);
        MsgErrorEx(0, {}, QStringLiteral("FOUT : bij het aannmaken TreeVieuw: Adresgroepen"), QString::fromUtf8(e.what()),
                   QString(), this);
    }
}

TKSBDagboekTVI *TKSB0000Form::SelectedItem() const
{
    return dynamic_cast<TKSBDagboekTVI *>(TVdagboeken->currentItem());
}

void TKSB0000Form::TreeSelectionChanged()
{
    if (BezigMetOpstarten)
        return;
    if (TKSBDagboekTVI *item = SelectedItem()) {
        SelLevel = item->Level;
        SelSoortdoc = item->SoortDoc;
        SelDagb = item->Dagb;
        SelDType = item->DType;
        SelScanDagb = item->ScanDagb;
        SelDMunt = item->Munt;
        SelDMuntDec = item->MuntDec;
        SelDBrs = item->Brs;
        SelDOms = item->Oms;
        SelDMuntFormat = QStringLiteral("#,##0");
        if (SelDMuntDec > 0)
            SelDMuntFormat += u'.' + QString(SelDMuntDec, u'0');
        QString params = item->Params;
        params.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        params.replace(u'\r', u'\n');
        SelDParams = params.split(u'\n', Qt::SkipEmptyParts);
        CBsorted->setCurrentIndex(ksb::documents::SortChoiceForJournal(SelLevel, SelSoortdoc,
                                                                       DefaultSortedFinancieelDagboek, SelDParams));
        const bool fd = SelSoortdoc == QLatin1String("F") || SelSoortdoc == QLatin1String("D");
        const bool av = SelSoortdoc == QLatin1String("A") || SelSoortdoc == QLatin1String("V");
        if (!fd && TCselectie->currentWidget() == TABfindiv)
            TCselectie->setCurrentWidget(TABstandaard);
        if (!av)
            CBbetwijze->setCurrentIndex(0);
        CBbetwijze->setEnabled(av);
        TCselectie->setTabVisible(TCselectie->indexOf(TABfindiv), fd);
        SetBrowseAndAdd();
    }
    LayoutGridColumns();
    ReadDocuments(-1, false);
}

void TKSB0000Form::SetBrowseAndAdd()
{
    static const QStringList kinds = {QStringLiteral("A"), QStringLiteral("V"), QStringLiteral("F"), QStringLiteral("D")};
    CurrBrowseAndAddDoc = !SelDagb.isEmpty() && kinds.contains(SelSoortdoc) && CurrViewLevel == TViewLevel::vlOverview;
}

void TKSB0000Form::FillDocSel(TDOCSel &sel)
{
    sel.Bjnr = CurrViewLevel == TViewLevel::vlSearch ? -1 : BJnr;
    IsErEenSelectieActief = false;
    if (!EDdocnr->text().isEmpty()) {
        EDdocnr->setText(MakeSearchPattern(EDdocnr->text(), true));
        if (EDdocnr->text() != QLatin1String("%"))
            IsErEenSelectieActief = true;
    }
    sel.Doc = EDdocnr->text();
    sel.SoortDoc = SelSoortdoc;
    sel.Dagb = SelDagb;
    sel.SoortDatum = CBselsoortdatum->currentIndex();
    sel.VanDatum = EDvandatum->Date();
    sel.TotDatum = EDtotdatum->Date();
    if (!EDvandocnr->text().isEmpty()) {
        sel.VanDocNr = EDvandocnr->text();
        IsErEenSelectieActief = true;
    }
    if (!EDtotdocnr->text().isEmpty()) {
        sel.TotDocNr = EDtotdocnr->text();
        IsErEenSelectieActief = true;
    }
    if (CBbetwijze->currentIndex() > 0) {
        sel.BetWijze = SLbetwijze.value(CBbetwijze->currentIndex(), -1);
        IsErEenSelectieActief = true;
    }
    if (CBlockstatus->currentIndex() > 0) {
        sel.LockStatus = CBlockstatus->currentIndex() == 1 ? 1 : 0;
        IsErEenSelectieActief = true;
    }
    if (CBaccstatus->currentIndex() > 0) {
        sel.AccStatus = CBaccstatus->currentIndex() == 1 ? -1 : 1;
        IsErEenSelectieActief = true;
    }
    if (!SelKL.isEmpty()) {
        sel.Kl = SelKL;
        sel.klnr = SelKlnr;
        IsErEenSelectieActief = true;
    }
    if (!SelBrs.isEmpty()) {
        sel.Brs = SelBrs;
        IsErEenSelectieActief = true;
    }
    if (EDselbedrag->value() != 0) {
        sel.VanBedrag = EDselbedrag->value() - EDselAfwijking->value();
        sel.TotBedrag = EDselbedrag->value() + EDselAfwijking->value();
        IsErEenSelectieActief = true;
    }
    const auto pattern = [this](QLineEdit *e, QString &target) {
        if (e->text().isEmpty())
            return;
        e->setText(MakeSearchPattern(e->text(), true));
        target = e->text();
        IsErEenSelectieActief = true;
    };
    pattern(EDextrazoekstring, sel.ExtraZoekString);
    pattern(EDselRef, sel.Ref);
    pattern(EDselgm, sel.Gm);
    static const char *const fc[] = {"", "F", "C"};
    sel.FC = QLatin1String(fc[std::clamp(CBfc->currentIndex(), 0, 2)]);
    if (!sel.FC.isEmpty())
        IsErEenSelectieActief = true;
    sel.Status = RBstatus_0->isChecked() ? 0 : RBstatus_1->isChecked() ? 1 : RBstatus_2->isChecked() ? 2 : -1;
    if (sel.Status != -1)
        IsErEenSelectieActief = true;
    sel.IncludeScan = RBscan0->isChecked() ? 0 : RBscan2->isChecked() ? 2 : 1;
    sel.Sorted = CBsorted->currentIndex();
    sel.RecordsFrom = CurrFrom;
    sel.RecordsTo = CurrTo;
    ShowSelectionState();
}

void TKSB0000Form::ShowSelectionState()
{
    LBLisereenselectieactief->setVisible(IsErEenSelectieActief);
    BTNresetselectie->setEnabled(IsErEenSelectieActief);
}

void TKSB0000Form::ReadDocuments(int pRecNo, bool pResetPaging)
{
    if (pResetPaging) {
        CurrPage = 1;
        if (CHBgetall->isChecked()) {
            CurrFrom = -1;
            CurrTo = -1;
        } else {
            CurrFrom = 1;
            CurrTo = PageSize();
        }
        BTNprev->setEnabled(!CHBgetall->isChecked());
        BTNnext->setEnabled(!CHBgetall->isChecked());
    }
    if (!ReadAttempt(false, pRecNo) && !ReadAttempt(true, pRecNo))
        MsgError(1, {}, QStringLiteral("Actie mislukt, Gelieve Quarnel opnieuw op te starten "), this);
    UpdateCommandStates();
}

bool TKSB0000Form::ReadAttempt(bool pForceTest, int pRecNo)
{
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(pForceTest) : nullptr;
        if (!proxy)
            return false;
        auto sel = ksb::datasnap::makeRecord<TDOCSel>();
        FillDocSel(*sel);
        sel->QRYnr = CurrViewLevel == TViewLevel::vlOverview ? 0 : 1;
        CDSh.Close();
        CDScount.Close();
        CDScountscan.Close();
        CDSpeppolcount.Close();
        std::unique_ptr<TResult> result;
        auto sets = proxy->B_DOC_Get(sel.get(), result);
        if (!result || !result->IsSuccess)
            return false;
        const auto append = [&sets](ksb::memtable::TFDMemTable &into, const char *name) {
            if (auto *rows = sets ? sets->GetDataSet(QLatin1String(name)) : nullptr)
                into.AppendData(*rows);
        };
        append(CDScount, "COUNTSTATUS");
        append(CDScountscan, "COUNTSCAN");
        append(CDSpeppolcount, "PEPPOLCOUNT");
        ILHeights.clear();
        append(CDSh, "DOCH");
        ApplyRowHeights();
        UpdateStatusCounts();
        const int n = CDSh.Active() ? CDSh.RecordCount() : 0;
        LBLcount->setText(n == 0 ? QStringLiteral("(Geen Documenten geselecteerd)")
                                 : QStringLiteral("(") + QString::number(n) + QStringLiteral(" Document(en) geselecteerd)"));
        PositionList(pRecNo);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

void TKSB0000Form::PositionList(int pRecNo)
{
    if (!CDSh.Active() || CDSh.IsEmpty())
        return;
    if (pRecNo == -1 || !CDSh.SetRecNo(pRecNo))
        CDSh.First();
    GRIDh->setCurrentIndex(m_model->index(CDSh.RecNo() - 1, 3));
}

void TKSB0000Form::RereadDocuments()
{
    ReadDocuments(CDSh.Active() && !CDSh.IsEmpty() ? CDSh.RecNo() : -1, false);
}

void TKSB0000Form::NextPage()
{
    CurrFrom += PageSize();
    CurrTo += PageSize();
    ++CurrPage;
    ReadDocuments(-1, false);
}

void TKSB0000Form::PriorPage()
{
    if (CurrPage == 1)
        return;
    CurrFrom -= PageSize();
    CurrTo -= PageSize();
    --CurrPage;
    ReadDocuments(-1, false);
}

void TKSB0000Form::SetViewLevel(TViewLevel level)
{
    CurrViewLevel = level;
    BTNchangeviewlevel->setText(level == TViewLevel::vlSearch ? QStringLiteral("(Zoekmodus)")
                                                              : QStringLiteral("(Overzichtmodus)"));
    SetBrowseAndAdd();
    RereadDocuments();
}

void TKSB0000Form::ResetDocSelection()
{
    CBfc->setCurrentIndex(0);
    EDdocnr->clear();
    CBsorted->setCurrentIndex(SelDagb.isEmpty() ? 0 : 2);
    RBstatus_all->setChecked(true);
    CBselsoortdatum->setCurrentIndex(0);
    EDvandatum->SetDate(AktPerVanDatum);
    EDtotdatum->SetDate(AktPerTotDatum);
    for (QLineEdit *e : {EDselRef, EDselgm, EDextrazoekstring, EDvandocnr, EDtotdocnr})
        e->clear();
    EDselbedrag->setValue(0);
    EDselAfwijking->setValue(0);
    CBbetwijze->setCurrentIndex(0);
    CBlockstatus->setCurrentIndex(0);
    CBaccstatus->setCurrentIndex(0);
    SelKL.clear();
    SelKlnr.clear();
    LBLklnaam->setText(QStringLiteral("(Geen Klant/Leverancier Geselecteerd)"));
    LBLklgem->clear();
    SelBrs.clear();
    LBLselbrsoms->setText(QStringLiteral("(Geen Rekening Geselecteerd)"));
    RBscan1->setChecked(true);
    IsErEenSelectieActief = false;
    ShowSelectionState();
}

void TKSB0000Form::SelectRelation()
{
    auto &pickers = ksb::session::relationPickers();
    if (!pickers.installed())
        return;
    auto picker = pickers.Create(this);
    if (!picker)
        return;
    picker->ZoekAdres(QStringLiteral("KL"), QStringLiteral("%"), -1, 0);
    if (picker->ShowModal() == 1) {
        const TADR *adr = picker->GetCurrAdr();
        SelKL = adr->KL;
        SelKlnr = adr->KLNR;
        LBLklnaam->setText(adr->Naam1);
        LBLklgem->setText(adr->GEM);
        IsErEenSelectieActief = true;
    } else {
        SelKlnr.clear();
        LBLklnaam->clear();
        LBLklgem->clear();
    }
    ShowSelectionState();
    Reactivate();
}

void TKSB0000Form::ClearRelation()
{
    SelKL.clear();
    SelKlnr.clear();
    LBLklnaam->clear();
    LBLklgem->clear();
    ShowSelectionState();
}

void TKSB0000Form::SelectAccount()
{
    auto &lookup = ksb::session::accountLookup();
    if (!lookup.installed())
        return;
    if (const auto account = lookup.ZoekRekening(this, QString(), 0)) {
        SelBrs = account->brs;
        LBLselbrsoms->setText(account->oms.trimmed());
        IsErEenSelectieActief = true;
    } else {
        SelBrs.clear();
        LBLselbrsoms->clear();
    }
    ShowSelectionState();
    Reactivate();
}

void TKSB0000Form::ClearAccount()
{
    SelBrs.clear();
    LBLselbrsoms->setText(QStringLiteral("(Geen Rekening Geselecteerd)"));
}

void TKSB0000Form::ChoosePeriod()
{
    if (!m_dm)
        return;
    if (const auto periode = m_dm->KiesPeriode(this)) {
        EDvandatum->SetDate(periode->VanDatum);
        EDtotdatum->SetDate(periode->TotDatum);
    }
}

void TKSB0000Form::ScrollDocuments(int pNextOrPrior)
{
    if (!CDSh.Active() || CDSh.IsEmpty())
        return;
    if (pNextOrPrior == 0)
        CDSh.Prior();
    else
        CDSh.Next();
    GRIDh->setCurrentIndex(m_model->index(CDSh.RecNo() - 1, std::max(GRIDh->currentIndex().column(), 3)));
}

bool TKSB0000Form::HasCurrentRow() const
{
    return CDSh.Active() && !CDSh.IsEmpty() && CDSh.RecNo() > 0;
}

void TKSB0000Form::Reactivate()
{
    activateWindow();
    raise();
}

void TKSB0000Form::keyReleaseEvent(QKeyEvent *event)
{
    const auto act = [this](const std::function<void()> &f) { ksb::session::runReportingFailure(f, this); };
    switch (event->key()) {
    case Qt::Key_F3:
        TCselectie->setCurrentWidget(TABstandaard);
        EDdocnr->setFocus();
        break;
    case Qt::Key_F2:
        if (command(QStringLiteral("BTNopenen"))->isEnabled())
            act([this] { OpenDocument(CurrBrowseAndAddDoc); });
        break;
    case Qt::Key_F5:
        act([this] { RereadDocuments(); });
        break;
    case Qt::Key_F7:
        ScrollDocuments(0);
        break;
    case Qt::Key_F8:
        ScrollDocuments(1);
        break;
    case Qt::Key_Insert:
        if (command(QStringLiteral("BTNtoevoegen"))->isEnabled())
            act([this] { AddDocument(); });
        break;
    default:
        QWidget::keyReleaseEvent(event);
    }
}

void TKSB0000Form::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (UserSchaal > 0)
        ksb::ui::applyUserScale(PANELscale, UserSchaal);
}

void TKSB0000Form::closeEvent(QCloseEvent *event)
{
    if (m_dm && !isMinimized())
        m_dm->SavePosition(QStringLiteral("KSB0000"), this);
    QWidget::closeEvent(event);
}
