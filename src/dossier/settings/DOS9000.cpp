#include "DOS9000.h"
#include "FontSize.h"
#include "UpdatesDownload.h"

#include "DMForm.h"
#include "BackgroundJobs.h"
#include "FormatSettings.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DosServerMethods.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "SafePath.h"
#include "SessionSettings.h"
#include "TFDJSONDataSets.h"
#include "TextFile.h"
#include "WindowKit.h"
#include "WindowRegistry.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDoubleValidator>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <optional>

using namespace ksb::dossiersettings;
using namespace ClientVar;

namespace {

QLineEdit *edit(QWidget *parent, const char *name, int maxLength = 0)
{
    auto *e = named(new QLineEdit(parent), name);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

QCheckBox *check(QWidget *parent, const char *name, const QString &text)
{
    return named(new QCheckBox(text, parent), name);
}

QVBoxLayout *pageLayout(QWidget *page, const QString &title)
{
    auto *v = new QVBoxLayout(page);
    auto *caption = new QLabel(title, page);
    QFont f = caption->font();
    f.setBold(true);
    f = ksb::ui::enlargedFont(f, 1.2);
    caption->setFont(f);
    v->addWidget(caption);
    return v;
}

const char *const kLocalPar = "Local.Par";
const char *const kExcelPar = "Excelbin.par";
const char *const kAcrobatPar = "Acrobatbin.par";
const char *const kConnectionPar = "ConnectionQuality.Par";

// The first lines of a local settings file found without regard to case; nothing when
// it is missing. A read error is shown and gives nothing.
std::optional<QStringList> readLocalFile(const QString &folder, const char *name, QWidget *owner)
{
    const QString path = ksb::misc::findFileNoCase(folder, QLatin1String(name));
    if (!QFileInfo::exists(path))
        return std::nullopt;
    QStringList lines;
    if (!ksb::rtl::readTextFileLines(path, lines)) {
        MsgError(0, {}, QStringLiteral("Kan bestand niet lezen : ") + QDir::toNativeSeparators(path), owner);
        return std::nullopt;
    }
    return lines;
}

// Removes every spelling of a local settings file but the one Install reads.
void removeOtherSpellings(const QString &folder, const char *name, bool keepCanonical)
{
    const QString canonical = QDir(folder).filePath(QLatin1String(name));
    for (const QString &entry : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        const QString path = QDir(folder).filePath(entry);
        if (entry.compare(QLatin1String(name), Qt::CaseInsensitive) == 0 && (!keepCanonical || path != canonical))
            QFile::remove(path);
    }
}

// Writes a local settings file under the spelling Install reads; false after showing why.
bool writeLocalFile(const QString &folder, const char *name, const QStringList &lines, QWidget *owner)
{
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QLatin1String(name));
    if (!ksb::rtl::writeTextFileLines(path, lines)) {
        MsgError(0, {}, QStringLiteral("Kan bestand niet schrijven : ") + QDir::toNativeSeparators(path), owner);
        return false;
    }
    removeOtherSpellings(folder, name, true);
    return true;
}

const QStringList kGroupViews = {QStringLiteral("X"), QStringLiteral("KL"), QStringLiteral("K"), QStringLiteral("L")};

struct ConnectionPreset {
    const char *name;
    int counter, seconds;
};
const ConnectionPreset kConnectionTypes[] = {
    {"Bekabeld, heel stabiele internetverbinding", -1, 300},
    {"Bekabeld, stabiele Internetverbinding", 50, 200},
    {"Bekabeld, onstabiele internetverbinding", 10, 60},
    {"Draadloos, stabiele internetverbinding", 50, 60},
    {"Draadloos, onstabiele internetverbinding", 10, 60},
};

QString now()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

} // namespace

TDOS9000Form::TDOS9000Form(TDMForm *dm, QWidget *owner)
    : TScaledDialog(owner, "DOS9000Form", QStringLiteral("Parameters"), 852, 649, Qt::Window), m_dm(dm)
{
    auto *root = new QVBoxLayout(PANELscale);
    auto *body = new QHBoxLayout;
    ListBox1 = named(new QListWidget(PANELscale), "ListBox1");
    ListBox1->addItems({QStringLiteral("Dossier Informatie"), QStringLiteral("Diverse Parameters"), QStringLiteral("Adressen"),
                        QStringLiteral("Talen"), QStringLiteral("Aansprekingen"), QStringLiteral("Extra velden"),
                        QStringLiteral("Betalingsvoorwaarden"), QStringLiteral("Koppeling Documenten"),
                        QStringLiteral("Adresgroepen"), QStringLiteral("Uploadcategorieën Adressen"),
                        QStringLiteral("Externe Toegang"), QStringLiteral("Beveiliging"),
                        QStringLiteral("Kwaliteit Internetverbinding"), QStringLiteral("Download QV5 Updates"),
                        QStringLiteral("PEPPOL ")});
    ListBox1->setFixedWidth(200);
    TBC = named(new QTabWidget(PANELscale), "TBC");
    TBC->tabBar()->hide();
    TBC->setDocumentMode(true);
    PM = named(new QMenu(this), "PM");
    PM->addAction(QStringLiteral("Toevoegen"), this, [this] { ksb::session::runReportingFailure([this] { Toevoegen(); }, this); });
    PM->addAction(QStringLiteral("Wijzigen"), this, [this] { ksb::session::runReportingFailure([this] { Wijzigen(); }, this); });
    PM->addAction(QStringLiteral("Verwijderen"), this,
                  [this] { ksb::session::runReportingFailure([this] { Verwijderen(); }, this); });
    const std::array<QWidget *(TDOS9000Form::*)(), 16> pages = {
        &TDOS9000Form::DossierPage,     &TDOS9000Form::DiversePage,    &TDOS9000Form::AdressenPage,
        &TDOS9000Form::TalenPage,       &TDOS9000Form::AansprekingPage, &TDOS9000Form::ExtraPage,
        &TDOS9000Form::BetvwPage,       &TDOS9000Form::KoppelingPage,  &TDOS9000Form::GroepenPage,
        &TDOS9000Form::CategoriePage,   &TDOS9000Form::ExternPage,     &TDOS9000Form::BeveiligingPage,
        &TDOS9000Form::VerbindingPage,  &TDOS9000Form::UpdatesPage,    &TDOS9000Form::PeppolPage,
        &TDOS9000Form::InternalPage};
    for (auto page : pages)
        TBC->addTab((this->*page)(), QString());
    TBC->setTabVisible(pgInternal, false);
    for (QAbstractScrollArea *view : {static_cast<QAbstractScrollArea *>(GRIDaans), static_cast<QAbstractScrollArea *>(GRIDextra),
                                      static_cast<QAbstractScrollArea *>(GRIDbetvw), static_cast<QAbstractScrollArea *>(GRIDsa),
                                      static_cast<QAbstractScrollArea *>(LBcat)}) {
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint &at) { PM->popup(view->viewport()->mapToGlobal(at)); });
    }
    body->addWidget(ListBox1);
    body->addWidget(TBC, 1);
    root->addLayout(body, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOk = textButton(PANELscale, "btnOk", QStringLiteral("Ok"), [this] { btnOkClick(); });
    btnToepassen = textButton(PANELscale, "btnToepassen", QStringLiteral("Toepassen"), [this] { Apply(); });
    btnCancel = textButton(PANELscale, "btnCancel", QStringLiteral("Annuleren"), [this] { close(); });
    for (QPushButton *b : {btnOk, btnToepassen, btnCancel})
        buttons->addWidget(b);
    root->addLayout(buttons);

    LBLdossierid->setText(QString::number(DossierID));
    CBadrDefaultWeergave->addItems({QStringLiteral("Alles"), QStringLiteral("Klanten & Leveranciers"), QStringLiteral("Klanten"),
                                    QStringLiteral("Leveranciers"), QStringLiteral("Selectie")});
    FillControls();
    LBLapihost->setText(DefaultAPIEndpoint);
    CBfileupload->setCurrentIndex(FileStorageMode);
    GRBpeppol_kl->setEnabled(UserLoginName == ksb::session::systemAdminLogin());

    connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            TBC->setCurrentIndex(row);
    });
    connect(TBC, &QTabWidget::currentChanged, this, [this](int page) {
        ksb::session::runReportingFailure([this, page] { TBCChange(page); }, this);
    });
    ListBox1->setCurrentRow(0);
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
}

TDOS9000Form::~TDOS9000Form()
{
    // The download thread reports to this window: it ends before the window goes.
    DownloadThread.reset();
}

// ---- pages ----

QWidget *TDOS9000Form::DossierPage()
{
    auto *page = named(new QWidget, "TABdossierinfo");
    auto *v = pageLayout(page, QStringLiteral("Dossier Informatie"));
    auto *idRow = new QHBoxLayout;
    auto *Label56 = named(new QLabel(QStringLiteral("Dossier identificatienummer : "), page), "Label56");
    Label56->installEventFilter(this);
    LBLdossierid = named(new QLabel(page), "LBLdossierid");
    idRow->addWidget(Label56);
    idRow->addWidget(LBLdossierid);
    idRow->addStretch(1);
    v->addLayout(idRow);
    auto *f = new QFormLayout;
    EDdosNaam = edit(page, "EDdosNaam", 200);
    EDdosAdres = edit(page, "EDdosAdres", 30);
    EDdosPC = edit(page, "EDdosPC", 15);
    EDdosGem = edit(page, "EDdosGem", 184);
    EDdosTel = edit(page, "EDdosTel", 80);
    EDdosFax = edit(page, "EDdosFax", 80);
    EDdosEmail = edit(page, "EDdosEmail", 80);
    EDdosBTW2 = edit(page, "EDdosBTW2", 15);
    EDdosBTW2->setPlaceholderText(QStringLiteral("(BEXXXX.XXX.XXX)"));
    EDdosBTW2->setToolTip(QStringLiteral("(BEXXXX.XXX.XXX)"));
    EDIBAN = edit(page, "EDIBAN", 80);
    EDBIC = edit(page, "EDBIC", 80);
    EDdosCONTACTPERSOON = edit(page, "EDdosCONTACTPERSOON", 184);
    const std::pair<const char *, QLineEdit *> rows[] = {
        {"Naam :", EDdosNaam},   {"Adres :", EDdosAdres},   {"Postcode :", EDdosPC},
        {"Gemeente :", EDdosGem}, {"Telefoon :", EDdosTel}, {"Fax :", EDdosFax},
        {"E-mail :", EDdosEmail}, {"BTW-Nr :", EDdosBTW2},  {"IBAN :", EDIBAN},
        {"BIC :", EDBIC},         {"Contactpersoon : ", EDdosCONTACTPERSOON}};
    for (const auto &[label, field] : rows) {
        f->addRow(QString::fromUtf8(label), field);
        Watch(field, pgDossier);
    }
    v->addLayout(f);
    auto *groups = new QHBoxLayout;
    auto *api = named(new QGroupBox(QStringLiteral("API"), page), "GRBapi");
    auto *af = new QFormLayout(api);
    EDapikey = edit(api, "EDapikey");
    CBapi = named(new QComboBox(api), "CBapi");
    CBapi->addItems({QStringLiteral("Geen rechten toegekend, neem contact op met uw leverancier"), QStringLiteral("Enkel Lezen"),
                     QStringLiteral("Lezen/Schrijven")});
    LBLapirechten = named(new QLabel(QStringLiteral("Rechten : "), api), "LBLapirechten");
    BTNapigenerate = textButton(api, "BTNapigenerate", QStringLiteral("Genereer API key"), [this] { GenerateApiKey(); });
    LBLapihost = named(new QLabel(api), "LBLapihost");
    LBLapihost->setTextInteractionFlags(Qt::TextSelectableByMouse);
    af->addRow(QStringLiteral("Key : "), EDapikey);
    af->addRow(LBLapirechten, CBapi);
    af->addRow(BTNapigenerate, LBLapihost);
    Watch(EDapikey, pgDossier);
    Watch(CBapi, pgDossier);
    auto *peppol = named(new QGroupBox(QStringLiteral("PEPPOL"), page), "GRBpeppol");
    auto *pf = new QFormLayout(peppol);
    EDpeppol_id = edit(peppol, "EDpeppol_id");
    EDpeppol_id->setReadOnly(true);
    // Room for a whole participant id: a four-digit scheme, a colon and up to twenty
    // characters, as "9925:BE0123456749" or "0088:5412345000013".
    EDpeppol_id->setMinimumWidth(EDpeppol_id->fontMetrics().horizontalAdvance(QString(25, QLatin1Char('0'))) + 16);
    pf->addRow(QStringLiteral("PEPPOL id : "), EDpeppol_id);
    groups->addWidget(api, 2);
    groups->addWidget(peppol, 1);
    v->addLayout(groups);
    v->addStretch(1);
    return page;
}

QWidget *TDOS9000Form::DiversePage()
{
    auto *page = named(new QWidget, "TABdivpar");
    auto *v = pageLayout(page, QStringLiteral("Diverse Parameters"));
    auto *group = named(new QGroupBox(QStringLiteral("Instellingen voor Rapporten"), page), "GroupBox1");
    auto *g = new QVBoxLayout(group);
    const auto labelled = [&](const QString &label, QLineEdit *field) {
        g->addWidget(new QLabel(label, group));
        g->addWidget(field);
        Watch(field, pgDiverse);
    };
    EDfolder2600 = edit(group, "EDfolder2600");
    EDexcelbin = edit(group, "EDexcelbin");
    EDQVLocal = edit(group, "EDQVLocal");
    EDacrobatbin = edit(group, "EDacrobatbin");
    EDacrobatprintername = edit(group, "EDacrobatprintername");
    EDacrobatprinterdriver = edit(group, "EDacrobatprinterdriver");
    EDacrobatprinterpoort = edit(group, "EDacrobatprinterpoort");
    EDdossiermailserver = edit(group, "EDdossiermailserver");
    labelled(QStringLiteral("Lokale map voor opslaan Rapporten"), EDfolder2600);
    labelled(QStringLiteral("Locatie Excel programma  (instelling enkel voor dit toestel)"), EDexcelbin);
    labelled(QStringLiteral("Lokale Quarnel 5 Documenten map"), EDQVLocal);
    labelled(QStringLiteral("Locatie Acrobat programma  (instelling enkel voor dit toestel)"), EDacrobatbin);
    auto *printer = new QFormLayout;
    printer->addRow(QStringLiteral("Printernaam : "), EDacrobatprintername);
    printer->addRow(QStringLiteral("Drivernaam : "), EDacrobatprinterdriver);
    printer->addRow(QStringLiteral("Poort : "), EDacrobatprinterpoort);
    for (QLineEdit *e : {EDacrobatprintername, EDacrobatprinterdriver, EDacrobatprinterpoort})
        Watch(e, pgDiverse);
    g->addLayout(printer);
    labelled(QStringLiteral("Mailserver voor versturen E-mails"), EDdossiermailserver);
    v->addWidget(group);
    v->addStretch(1);
    return page;
}

QWidget *TDOS9000Form::AdressenPage()
{
    auto *page = named(new QWidget, "TABAdressen");
    auto *v = pageLayout(page, QStringLiteral("Adressen"));
    auto *f = new QFormLayout;
    EDadrSel = edit(page, "EDadrSel");
    EDadrNumberToShow = edit(page, "EDadrNumberToShow");
    EDadrNumberToShow->setValidator(new QIntValidator(1, 100000, EDadrNumberToShow));
    EDadrNumberToShow->setAlignment(Qt::AlignRight);
    CBadrsel = named(new QComboBox(page), "CBadrsel");
    CBadrsel->addItems({QStringLiteral("NAAM"), QStringLiteral("ALLE NAMEN"), QStringLiteral("ALFA CODE"), QStringLiteral("ADRES"),
                        QStringLiteral("POSTCODE"), QStringLiteral("GEMEENTE"), QStringLiteral("LAND"), QStringLiteral("GROEP"),
                        QStringLiteral("PRIMAIRE CONTACTPERSOON"), QStringLiteral("TELEFOON NR"), QStringLiteral("FAXNR"),
                        QStringLiteral("GSM NR"), QStringLiteral("EMAIL"), QStringLiteral("MAILING"), QStringLiteral("MAILINGTYPE"),
                        QStringLiteral("ZOEKVELD"), QStringLiteral("KLANTNUMMER")});
    for (int i = 1; i <= 5; ++i)
        CBadrsel->addItem(QStringLiteral("Bijkomende zone %1").arg(i));
    CBadrsel->addItem(QStringLiteral("VOORNAAM"));
    CBadrSort = named(new QComboBox(page), "CBadrSort");
    CBadrSort->addItems({QStringLiteral("NAAM"), QStringLiteral("ADRES"), QStringLiteral("POSTCODE"), QStringLiteral("GEMEENTE"),
                         QStringLiteral("SALDO AFLOPEND"), QStringLiteral("SALDO OPLOPEND"), QStringLiteral("VOORNAAM")});
    CBadrDefaultWeergave = named(new QComboBox(page), "CBadrDefaultWeergave");
    f->addRow(QStringLiteral("Standaard selectie :"), EDadrSel);
    f->addRow(QStringLiteral("Aantal adressen weergeven :"), EDadrNumberToShow);
    f->addRow(QStringLiteral("Standaard selecteren op:"), CBadrsel);
    f->addRow(QStringLiteral("Standaard sorteren op :"), CBadrSort);
    f->addRow(QStringLiteral("Adresgroepen weergeven :"), CBadrDefaultWeergave);
    v->addLayout(f);
    CHadrUppercase = check(page, "CHadrUppercase", QStringLiteral("Adressen volledig in hoofdletters"));
    CHgeminGrid = check(page, "CHgeminGrid", QStringLiteral("Gemeente weergeven in overzicht"));
    CHadrAansgrid = check(page, "CHadrAansgrid", QStringLiteral("Aansprekingen weergeven in overzicht"));
    CHadrBevestiginAlleAdr = check(page, "CHadrBevestiginAlleAdr", QStringLiteral("Bevestiging bij het opvragen van alle adressen"));
    CHadrKSBLocked = check(page, "CHadrKSBLocked", QStringLiteral("Geblokkeerde in KSB standaard weergeven"));
    CHadrUitgSel = check(page, "CHadrUitgSel", QStringLiteral("Uitgebreide selecties weergeven"));
    CHadrComLocked = check(page, "CHadrComLocked", QStringLiteral("Geblokkeerde in COM standaard weergeven"));
    CHDoslocked = check(page, "CHDoslocked", QStringLiteral("Geblokkeerde Adressen standaard weergeven"));
    CHsaldo = check(page, "CHsaldo", QStringLiteral("Saldo  standaard weergeven"));
    auto *checks = new QGridLayout;
    QCheckBox *const all[] = {CHadrUppercase, CHgeminGrid,    CHadrAansgrid, CHadrBevestiginAlleAdr, CHadrKSBLocked,
                              CHadrUitgSel,   CHadrComLocked, CHDoslocked,   CHsaldo};
    int i = 0;
    for (QCheckBox *c : all) {
        checks->addWidget(c, i / 2, i % 2);
        Watch(c, pgAdressen);
        ++i;
    }
    v->addLayout(checks);
    for (QWidget *w : {static_cast<QWidget *>(EDadrSel), static_cast<QWidget *>(EDadrNumberToShow),
                       static_cast<QWidget *>(CBadrsel), static_cast<QWidget *>(CBadrSort),
                       static_cast<QWidget *>(CBadrDefaultWeergave)})
        Watch(w, pgAdressen);
    auto *row = new QHBoxLayout;
    const auto openModal = [this](const QString &className) {
        const auto *opener = ksb::session::findOpener(className);
        if (!opener)
            return;
        std::unique_ptr<QWidget> window(opener->create(this));
        if (auto *dialog = qobject_cast<QDialog *>(window.get()))
            ksb::ui::Presenter::instance().exec(dialog);
    };
    BTNalh = textButton(page, "BTNalh", QStringLiteral("Beheer Adresetiketten"),
                        [openModal] { openModal(QStringLiteral("TDOS9090Form")); });
    BTNadrsql = textButton(page, "BTNadrsql", QStringLiteral("Beheer Uitgebreide Selecties"),
                           [openModal] { openModal(QStringLiteral("TDOS9100Form")); });
    BTNalh->setEnabled(ksb::session::hasOpener(QStringLiteral("TDOS9090Form")));
    BTNadrsql->setEnabled(ksb::session::hasOpener(QStringLiteral("TDOS9100Form")));
    row->addWidget(BTNalh);
    row->addWidget(BTNadrsql);
    row->addStretch(1);
    v->addLayout(row);
    v->addStretch(1);
    return page;
}

QWidget *TDOS9000Form::TalenPage()
{
    auto *page = named(new QWidget, "TABtalen");
    auto *v = pageLayout(page, QStringLiteral("Talen"));
    auto *f = new QFormLayout;
    for (int i = 0; i < 10; ++i) {
        EDtaal[i] = new QLineEdit(page);
        EDtaal[i]->setObjectName(QStringLiteral("EDtaal%1").arg(i + 1));
        EDtaal[i]->setMaxLength(30);
        EDtaal[i]->setEnabled(i >= 4);
        f->addRow(QStringLiteral("Taal %1 :").arg(i + 1), EDtaal[i]);
        connect(EDtaal[i], &QLineEdit::textChanged, this, [this] {
            if (!m_filling)
                TalenChanged = true;
        });
    }
    v->addLayout(f);
    v->addStretch(1);
    return page;
}

QWidget *TDOS9000Form::TableButtons(QWidget *page, const char *prefix)
{
    auto *bar = new QWidget(page);
    auto *h = new QHBoxLayout(bar);
    h->setContentsMargins(0, 0, 0, 0);
    const QString p = QLatin1String(prefix);
    const auto name = [&](const char *what) { return (p + QLatin1String(what)).toLatin1(); };
    const QByteArray add = name("_Insert"), change = name("_edit"), remove = name("_delete");
    QPushButton *b1 = iconButton(bar, add.constData(), QStringLiteral("add.svg"), QStringLiteral("Toevoegen"),
                                 [this] { Toevoegen(); });
    QPushButton *b2 = iconButton(bar, change.constData(), QStringLiteral("edit.svg"),
                                 QStringLiteral("Wijzigen"), [this] { Wijzigen(); });
    QPushButton *b3 = iconButton(bar, remove.constData(), QStringLiteral("delete.svg"),
                                 QStringLiteral("Verwijderen"), [this] { Verwijderen(); });
    h->addWidget(b1);
    h->addWidget(b2);
    h->addWidget(b3);
    h->addStretch(1);
    return bar;
}

QWidget *TDOS9000Form::KoppelingPage()
{
    auto *page = named(new QWidget, "TABkoppelingDocumenten");
    auto *v = pageLayout(page, QStringLiteral("Koppeling Documenten"));
    auto *link = named(new QGroupBox(QStringLiteral("Linken"), page), "GRBlinken");
    auto *lf = new QFormLayout(link);
    CBfileupload = named(new QComboBox(link), "CBfileupload");
    CBfileupload->addItems({QStringLiteral("Quarnel Server"), QStringLiteral("FTP Server"), QStringLiteral("Lokaal")});
    CBfileupload->setEnabled(false);
    lf->addRow(QStringLiteral("Gelinkte bestanden uploaden naar :"), CBfileupload);
    v->addWidget(link);
    const auto serverGroup = [&](const char *name, const QString &title, QLineEdit *&server, const char *serverName,
                                 QLineEdit *&folder, const char *folderName) {
        auto *g = named(new QGroupBox(title, page), name);
        auto *f = new QFormLayout(g);
        server = edit(g, serverName);
        folder = edit(g, folderName);
        f->addRow(QStringLiteral("Server :"), server);
        f->addRow(QStringLiteral("Folder :"), folder);
        auto *hint = new QLabel(QStringLiteral("\\\\server\\folder"), g);
        hint->setEnabled(false);
        f->addRow(QString(), hint);
        Watch(server, pgKoppeling);
        Watch(folder, pgKoppeling);
        v->addWidget(g);
    };
    serverGroup("GRBftp", QStringLiteral("FTP-Server"), EDftpServer, "EDftpServer", EDftpFolder, "EDftpFolder");
    serverGroup("GRBlokaal", QStringLiteral("Lokaal"), EDlokaalServer, "EDlokaalServer", EDlokaalFolder, "EDlokaalFolder");
    v->addStretch(1);
    return page;
}

QWidget *TDOS9000Form::VerbindingPage()
{
    auto *page = named(new QWidget, "TABconnection");
    auto *v = pageLayout(page, QStringLiteral("Kwaliteit Internetverbinding"));
    auto *f = new QFormLayout;
    CBconnectionType = named(new QComboBox(page), "CBconnectionType");
    for (const ConnectionPreset &p : kConnectionTypes)
        CBconnectionType->addItem(QString::fromUtf8(p.name));
    CBconnectionType->setCurrentIndex(-1);
    const auto number = [&](const char *name, const QString &text) {
        auto *e = edit(page, name);
        e->setText(text);
        e->setAlignment(Qt::AlignRight);
        e->setValidator(new QIntValidator(-1, 999999, e));
        e->setFixedWidth(90);
        return e;
    };
    EDconnectionCounterLimit = number("EDconnectionCounterLimit", QStringLiteral("0"));
    EDconnectionCheckSeconds = number("EDconnectionCheckSeconds", QStringLiteral("0"));
    f->addRow(QStringLiteral("Type Internetverbinding : "), CBconnectionType);
    auto *r1 = new QHBoxLayout;
    r1->addWidget(EDconnectionCounterLimit);
    r1->addWidget(new QLabel(QStringLiteral("Acties"), page));
    r1->addStretch(1);
    f->addRow(QStringLiteral("Controle Quarnel verbinding : Na"), r1);
    auto *r2 = new QHBoxLayout;
    r2->addWidget(EDconnectionCheckSeconds);
    r2->addWidget(new QLabel(QStringLiteral("Seconden inactiviteit"), page));
    r2->addStretch(1);
    f->addRow(QStringLiteral("Controle Quarnel verbinding : Na "), r2);
    v->addLayout(f);
    connect(CBconnectionType, &QComboBox::activated, this, [this](int index) { ConnectionTypeChanged(index); });
    for (QWidget *w : {static_cast<QWidget *>(CBconnectionType), static_cast<QWidget *>(EDconnectionCounterLimit),
                       static_cast<QWidget *>(EDconnectionCheckSeconds)})
        Watch(w, pgVerbinding);
    auto *test = named(new QGroupBox(QStringLiteral("Test verbinding"), page), "GRBtestconnection");
    auto *t = new QVBoxLayout(test);
    auto *tr = new QHBoxLayout;
    EDtestconnection_interval = edit(test, "EDtestconnection_interval");
    EDtestconnection_interval->setText(QStringLiteral("10"));
    EDtestconnection_interval->setValidator(new QIntValidator(0, 86400, EDtestconnection_interval));
    EDtestconnection_interval->setAlignment(Qt::AlignRight);
    EDtestconnection_interval->setFixedWidth(70);
    Button3 = textButton(test, "Button3", QStringLiteral("Start"), [this] { StartConnectionTest(); });
    Button5 = textButton(test, "Button5", QStringLiteral("Stop"), [this] { StopConnectionTest(); });
    tr->addWidget(new QLabel(QStringLiteral("Timer interval (sec) : "), test));
    tr->addWidget(EDtestconnection_interval);
    tr->addWidget(Button3);
    tr->addWidget(Button5);
    tr->addStretch(1);
    t->addLayout(tr);
    MEMOtestconnection = named(new QPlainTextEdit(test), "MEMOtestconnection");
    MEMOtestconnection->setReadOnly(true);
    t->addWidget(MEMOtestconnection);
    v->addWidget(test, 1);
    TimerTestconnection = named(new QTimer(this), "TimerTestconnection");
    TimerTestconnection->setInterval(10000);
    connect(TimerTestconnection, &QTimer::timeout, this, [this] { TestConnectionTick(); });
    return page;
}

QWidget *TDOS9000Form::UpdatesPage()
{
    auto *page = named(new QWidget, "TABqv5updates");
    auto *v = pageLayout(page, QStringLiteral("Download QV5 Updates"));
    BTNqv5updates = textButton(page, "BTNqv5updates", QStringLiteral("Download laatste versie van QV5 Updates"),
                               [this] { StartUpdaterDownload(); });
    PBQV5updates = named(new QProgressBar(page), "PBQV5updates");
    PBQV5updates->setVisible(false);
    LBLqv5updates = named(new QLabel(page), "LBLqv5updates");
    LBLqv5updates->setWordWrap(true);
    auto *row = new QHBoxLayout;
    row->addWidget(BTNqv5updates);
    row->addStretch(1);
    v->addLayout(row);
    v->addWidget(PBQV5updates);
    v->addWidget(LBLqv5updates);
    v->addStretch(1);
    return page;
}

QWidget *TDOS9000Form::PeppolPage()
{
    auto *page = named(new QWidget, "TABpeppol");
    auto *v = pageLayout(page, QStringLiteral("PEPPOL"));
    auto *group = named(new QGroupBox(QStringLiteral("Controleren Klanten/Leveranciers op PEPPOL"), page), "GRBpeppol_kl");
    GRBpeppol_kl = group;
    auto *g = new QVBoxLayout(group);
    CHBpeppol_check_k = check(group, "CHBpeppol_check_k", QStringLiteral("Klanten"));
    CHBpeppol_check_k->setChecked(true);
    CHBpeppol_check_l = check(group, "CHBpeppol_check_l", QStringLiteral("Leveranciers"));
    BTNpeppol_checkkl = textButton(group, "BTNpeppol_checkkl", QStringLiteral("Voer controle uit"), [this] { StartPeppolCheck(); });
    g->addWidget(CHBpeppol_check_k);
    g->addWidget(CHBpeppol_check_l);
    g->addWidget(BTNpeppol_checkkl, 0, Qt::AlignLeft);
    v->addWidget(group);
    v->addStretch(1);
    return page;
}

QWidget *TDOS9000Form::InternalPage()
{
    auto *page = named(new QWidget, "TABinternal");
    auto *v = pageLayout(page, QStringLiteral("Diagnose"));
    auto *f = new QFormLayout;
    EDdefaultdec = edit(page, "EDdefaultdec");
    EDdefaultdec->setValidator(new QIntValidator(0, 8, EDdefaultdec));
    EDfmx = edit(page, "EDfmx");
    auto *plain = edit(page, "EDplain");
    CBfmx = named(new QComboBox(page), "CBfmx");
    CBfmx->addItems({QStringLiteral("String"), QStringLiteral("SignedFloat"), QStringLiteral("Numeric")});
    CBfmx->setCurrentIndex(0);
    CBfmxalign = named(new QComboBox(page), "CBfmxalign");
    CBfmxalign->addItems({QStringLiteral("leading"), QStringLiteral("trailing")});
    CBfmxalign->setCurrentIndex(0);
    LBLdecimalseperator = named(new QLabel(page), "LBLdecimalseperator");
    LBLthousandseperator = named(new QLabel(page), "LBLthousandseperator");
    f->addRow(QStringLiteral("Decimalen :"), EDdefaultdec);
    f->addRow(QStringLiteral("Test :"), EDfmx);
    f->addRow(QStringLiteral("Tekst :"), plain);
    f->addRow(QStringLiteral("Soort :"), CBfmx);
    f->addRow(QStringLiteral("Uitlijning :"), CBfmxalign);
    f->addRow(QStringLiteral("Decimalseperator"), LBLdecimalseperator);
    f->addRow(QStringLiteral("Thousandseperator"), LBLthousandseperator);
    v->addLayout(f);
    auto *row = new QHBoxLayout;
    row->addWidget(textButton(page, "BTNupdate", QStringLiteral("Update"), [this] {
        const int decimals = EDdefaultdec->text().toInt();
        delete EDfmx->validator();
        switch (CBfmx->currentIndex()) {
        case 1: {
            auto *val = new QDoubleValidator(EDfmx);
            val->setDecimals(decimals);
            EDfmx->setValidator(val);
            break;
        }
        case 2:
            EDfmx->setValidator(new QIntValidator(EDfmx));
            break;
        default:
            EDfmx->setValidator(nullptr);
            break;
        }
        EDfmx->setAlignment(CBfmxalign->currentIndex() == 1 ? Qt::AlignRight : Qt::AlignLeft);
    }));
    row->addWidget(textButton(page, "BTNsetformat", QStringLiteral("Setformatsettings"), [] { TQVBasisDM::SetFormatSettings(); }));
    row->addWidget(textButton(page, "BTNresources", QStringLiteral("Toon Resourcestrings"), [this] {
        QStringList lines;
        for (int id = 0; id <= 255; ++id)
            lines << QStringLiteral("%1:%2").arg(id).arg(m_dm->LoadQVResourceString(QStringLiteral("KSB"), id));
        MEMOtest->setPlainText(lines.join(QLatin1Char('\n')));
    }));
    row->addStretch(1);
    v->addLayout(row);
    MEMOtest = named(new QPlainTextEdit(page), "MEMOtest");
    v->addWidget(MEMOtest, 1);
    return page;
}

void TDOS9000Form::Watch(QWidget *field, int page)
{
    const auto mark = [this, page] {
        if (!m_filling)
            m_changed.insert(page == pgDiverse ? pgDossier : page);
    };
    if (auto *e = qobject_cast<QLineEdit *>(field))
        connect(e, &QLineEdit::textChanged, this, mark);
    else if (auto *c = qobject_cast<QComboBox *>(field))
        connect(c, &QComboBox::currentIndexChanged, this, mark);
    else if (auto *b = qobject_cast<QCheckBox *>(field))
        connect(b, &QCheckBox::toggled, this, mark);
}

// ---- filling ----

void TDOS9000Form::FillControls()
{
    m_filling = true;
    EDdosNaam->setText(DossierNaam);
    EDdosAdres->setText(DossierAdres);
    EDdosPC->setText(DossierPC);
    EDdosGem->setText(DossierGem);
    EDdosTel->setText(DossierTel);
    EDdosFax->setText(DossierFax);
    EDdosEmail->setText(DossierEmail);
    EDdosBTW2->setText(DossierBTWnrMet);
    EDdosCONTACTPERSOON->setText(DossierContactpersoon);
    EDdossiermailserver->setText(DossierMailServer);
    EDIBAN->setText(DossierIBAN);
    EDBIC->setText(DossierBIC);

    // The bookkeeping password; the commercial one is shown only.
    const QString pw = DossierPWReq.left(1).toUpper();
    CHbeveiligenKSB->setChecked(pw == QLatin1String("B") || pw == QLatin1String("J"));
    CHbeveiligenCOM->setChecked(pw == QLatin1String("C") || pw == QLatin1String("J"));
    for (QLineEdit *e : {EDOudPassKSB, EDnieuwpassKSB, EDherhPassKSB, EDOudPassCOM, EDnieuwpassCOM, EDherhPassCOM})
        e->clear();

    EDadrSel->setText(AdrStandaardSelectie);
    CBadrsel->setCurrentIndex(AdrSelectieVeld);
    CBadrSort->setCurrentIndex(AdrSortering);
    EDadrNumberToShow->setText(QString::number(AdrAantal));
    const int view = kGroupViews.indexOf(AdrStandaardGroep);
    CBadrDefaultWeergave->setCurrentIndex(view >= 0 ? view : 4);
    CHadrUppercase->setChecked(JNToBoolean(AdrHoofdletters));
    CHadrUitgSel->setChecked(JNToBoolean(AdrToonUitgSel));
    CHadrComLocked->setChecked(JNToBoolean(AdrToonCOMLocked));
    CHadrKSBLocked->setChecked(JNToBoolean(AdrToonKSBLocked));
    CHDoslocked->setChecked(JNToBoolean(AdrToonDOSLocked));
    CHsaldo->setChecked(JNToBoolean(AdrToonSaldo));
    CHadrAansgrid->setChecked(AdrAansInGrid);
    CHadrBevestiginAlleAdr->setChecked(AdrBevestigAlles);
    CHgeminGrid->setChecked(AdrGemeenteInGrid);

    EDftpServer->setText(DossierPar62);
    EDftpFolder->setText(DossierPar63);
    EDlokaalServer->setText(DossierPar60);
    EDlokaalFolder->setText(DossierPar61);

    m_dm->LeesDOSPar(false, false, false, false, false, false, true, false, false, false, false);
    for (int i = 0; i < 10; ++i)
        EDtaal[i]->setText(m_dm->SLtaal.value(i));

    m_row64.clear();
    if (m_dm->Open_aTBL(QStringLiteral("DOSpm1"), QStringLiteral("nr,oms"), QStringLiteral("nr=64"), QStringLiteral("nr"), -1, -1)) {
        for (m_dm->aTBL.First(); !m_dm->aTBL.Eof(); m_dm->aTBL.Next())
            if (m_dm->aTBL.FieldByName(QStringLiteral("nr")).AsInteger() == 64)
                m_row64 = m_dm->aTBL.FieldByName(QStringLiteral("oms")).AsString().trimmed();
    }
    EDfolder2600->setText(m_row64);
    LoadApi();
    LoadLocalFiles();
    LoadPeppolId();
    m_filling = false;
    TalenChanged = false;
    m_changed.clear();
}

void TDOS9000Form::LoadApi()
{
    EDapikey->clear();
    CBapi->setCurrentIndex(0);
    m_apiRead = false;
    try {
        TDOSServerMethodsClient proxy(m_dm->DSConnection(), false);
        const auto r = proxy.D_API_Get();
        if (r && r->IsSuccess) {
            m_apiRead = true;
            m_apiKey = r->Par1;
            m_apiKind = int(r->DPar1);
            EDapikey->setText(m_apiKey);
            CBapi->setCurrentIndex(std::clamp(m_apiKind + 1, 0, 2));
        }
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("Bij inlezen API key\r\r") + ksb::session::failureText(e), this);
    }
    const bool system = UserLoginName == ksb::session::systemAdminLogin();
    BTNapigenerate->setVisible(system);
    LBLapirechten->setVisible(system);
    CBapi->setEnabled(system);
    EDapikey->setReadOnly(!system);
    // Users who may upload receive the whole key from the server; it is not shown to them.
    EDapikey->setEchoMode(system ? QLineEdit::Normal : QLineEdit::Password);
}

void TDOS9000Form::LoadLocalFiles()
{
    if (const auto lines = readLocalFile(ParFolder, kExcelPar, this); lines && !lines->isEmpty())
        EDexcelbin->setText(lines->first());
    if (const auto lines = readLocalFile(ProgramFolder, kLocalPar, this); lines && !lines->isEmpty())
        EDQVLocal->setText(lines->first());
    if (const auto lines = readLocalFile(ParFolder, kAcrobatPar, this)) {
        QLineEdit *const fields[] = {EDacrobatbin, EDacrobatprintername, EDacrobatprinterdriver, EDacrobatprinterpoort};
        for (int i = 0; i < 4 && i < lines->size(); ++i)
            fields[i]->setText(lines->at(i));
    }
    if (const auto lines = readLocalFile(ParFolder, kConnectionPar, this)) {
        bool ok = false;
        const int type = lines->value(0).trimmed().toInt(&ok);
        ConnectionTypeChanged(ok && type >= 0 && type < 5 ? type : 0);
        if (lines->size() > 1)
            EDconnectionCounterLimit->setText(lines->at(1).trimmed());
        if (lines->size() > 2)
            EDconnectionCheckSeconds->setText(lines->at(2).trimmed());
    }
}

void TDOS9000Form::LoadPeppolId()
{
    EDpeppol_id->clear();
    TDOSServerMethodsClient proxy(m_dm->DSConnection(), false);
    std::unique_ptr<TResult> r;
    auto sets = proxy.S_PEPPOL_ReadReceiverPar(DossierID, r);
    auto *qry = sets && r && r->IsSuccess ? sets->GetDataSet(QStringLiteral("QRY")) : nullptr;
    if (qry && qry->RecordCount() == 1) {
        qry->First();
        EDpeppol_id->setText(qry->FieldByName(QStringLiteral("peppol_receiver_id")).AsString());
    }
}

void TDOS9000Form::ConnectionTypeChanged(int index)
{
    if (index < 0 || index >= 5)
        return;
    CBconnectionType->setCurrentIndex(index);
    EDconnectionCounterLimit->setText(QString::number(kConnectionTypes[index].counter));
    EDconnectionCheckSeconds->setText(QString::number(kConnectionTypes[index].seconds));
}

// ---- page changes and keys ----

void TDOS9000Form::TBCChange(int page)
{
    if (ListBox1->currentRow() != page && page < ListBox1->count())
        ListBox1->setCurrentRow(page);
    RefreshPage(page, true);
}

void TDOS9000Form::RefreshPage(int page, bool focus)
{
    switch (page) {
    case pgAanspreking:
        m_dm->LoadDOSaans();
        placeRow(GRIDaans, m_dm->CDSaans, -1);
        break;
    case pgExtra:
        LoadExtra();
        break;
    case pgBetvw:
        ZoekBetvw();
        if (focus)
            EDbetvw->setFocus();
        break;
    case pgGroepen:
        m_dm->LoadDOSsa();
        placeRow(GRIDsa, m_dm->CDSsa, -1);
        ShowGroupDetail();
        break;
    case pgCategorie:
        LoadCategories();
        break;
    case pgExtern:
        LoadExtAcc();
        break;
    default:
        break;
    }
}

void TDOS9000Form::RevealInternal()
{
    TBC->setTabVisible(pgInternal, true);
    TBC->setCurrentIndex(pgInternal);
    EDdefaultdec->setText(QString::number(DefaultDec));
    const auto &fs = ksb::rtl::formatSettings();
    LBLdecimalseperator->setText(QLatin1Char('"') + QString(fs.DecimalSeparator) + QLatin1Char('"'));
    LBLthousandseperator->setText(QLatin1Char('"') + QString(fs.ThousandSeparator) + QLatin1Char('"'));
}

void TDOS9000Form::keyPressEvent(QKeyEvent *event)
{
    if (!swallowDialogKey(event))
        TScaledDialog::keyPressEvent(event);
}

void TDOS9000Form::keyReleaseEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_F5:
        ksb::session::runReportingFailure(
            [this] {
                m_dm->LoadDOSaans();
                ZoekBetvw();
                LoadExtra();
            },
            this);
        return;
    case Qt::Key_F12:
        btnOkClick();
        return;
    default:
        TScaledDialog::keyReleaseEvent(event);
    }
}

void TDOS9000Form::closeEvent(QCloseEvent *event)
{
    StopConnectionTest();
    // A running download ends before the window goes (the thread stops at its next chunk).
    DownloadThread.reset();
    TScaledDialog::closeEvent(event);
}

bool TDOS9000Form::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && watched->objectName() == QLatin1String("Label56")) {
        RevealInternal();
        return true;
    }
    return TScaledDialog::eventFilter(watched, event);
}

// ---- applying ----

void TDOS9000Form::btnOkClick()
{
    Apply();
    close();
}

void TDOS9000Form::Apply()
{
    ksb::session::runReportingFailure(
        [this] {
            int current = TBC->currentIndex();
            if (current == pgDiverse)
                current = pgDossier;
            ApplyPage(current);
            // Other pages whose fields the user changed go along.
            for (int page : {int(pgDossier), int(pgAdressen), int(pgTalen), int(pgKoppeling), int(pgVerbinding)})
                if (page != current && (m_changed.contains(page) || (page == pgTalen && TalenChanged)))
                    ApplyPage(page);
        },
        this);
}

void TDOS9000Form::ApplyPage(int page)
{
    switch (page) {
    case pgDossier:
    case pgDiverse:
        SaveIdentity();
        break;
    case pgAdressen:
        SaveAdressen();
        break;
    case pgTalen:
        SaveTalen();
        break;
    case pgKoppeling:
        SaveKoppeling();
        break;
    case pgBeveiliging:
        ChangePassword();
        break;
    case pgVerbinding:
        SaveVerbinding();
        break;
    default:
        return;
    }
    m_changed.remove(page == pgDiverse ? int(pgDossier) : page);
}

bool TDOS9000Form::UpdateDossierParam(int nr, const QString &value)
{
    try {
        TDOSServerMethodsClient proxy(m_dm->DSConnection(), false);
        const auto r = proxy.D_UpdateParam(nr, value);
        if (r && r->IsSuccess)
            return true;
        MsgErrorEx(0, {}, QStringLiteral("FOUT : tijdens het opslaan van de parameter! (%1%2)").arg(nr).arg(value), r.get(), this);
    } catch (const std::exception &e) {
        MsgError(0, {}, ksb::session::failureText(e), this);
    }
    return false;
}

void TDOS9000Form::SaveIdentity()
{
    // 1. The identity; the globals follow only what the server accepted.
    try {
        TDOSServerMethodsClient proxy(m_dm->DSConnection(), false);
        const auto r = proxy.D_SetBasisParams(EDdosNaam->text(), EDdosAdres->text(), EDdosPC->text(), EDdosGem->text(),
                                              EDdosTel->text(), EDdosFax->text(), EDdosEmail->text(), EDdosBTW2->text());
        if (r && r->IsSuccess) {
            DossierNaam = EDdosNaam->text();
            DossierAdres = EDdosAdres->text();
            DossierPC = EDdosPC->text();
            DossierGem = EDdosGem->text();
            DossierTel = EDdosTel->text();
            DossierFax = EDdosFax->text();
            DossierEmail = EDdosEmail->text();
            DossierBTWnrMet = EDdosBTW2->text();
            DossierBTWnrZonder = DossierBTWnrMet.mid(2, 15).remove(QLatin1Char('.'));
            DossierCountryCode = DossierBTWnrMet.left(2);
        } else {
            MsgErrorEx(0, {}, QStringLiteral("FOUT : tijdens het aanpassen van de Dossiergegevens!"), r.get(), this);
        }
    } catch (const std::exception &e) {
        MsgError(0, {}, ksb::session::failureText(e), this);
    }
    // 2 to 5. Contact, mail server, IBAN and BIC.
    const struct {
        int nr;
        QLineEdit *field;
        QString *global;
    } rows[] = {{11, EDdosCONTACTPERSOON, &DossierContactpersoon},
                {12, EDdossiermailserver, &DossierMailServer},
                {13, EDIBAN, &DossierIBAN},
                {14, EDBIC, &DossierBIC}};
    for (const auto &row : rows)
        if (UpdateDossierParam(row.nr, row.field->text()))
            *row.global = row.field->text();
    // 6. The API key and rights: sent only when changed, and never after a failed read.
    const int kind = CBapi->currentIndex() - 1;
    if (m_apiRead && (EDapikey->text() != m_apiKey || kind != m_apiKind)) {
        try {
            TDOSServerMethodsClient proxy(m_dm->DSConnection(), false);
            const auto r = proxy.D_API_Save(EDapikey->text(), kind);
            if (r && r->IsSuccess) {
                m_apiKey = EDapikey->text();
                m_apiKind = kind;
            } else {
                MsgErrorEx(0, {}, QStringLiteral("FOUT : Bij Opslaan API key"), r.get(), this);
            }
        } catch (const std::exception &e) {
            MsgError(0, {}, QStringLiteral("Bij Opslaan API key\r\r") + ksb::session::failureText(e), this);
        }
    }
    // 7. The local report folder.
    if (UpdateDossierParam(64, EDfolder2600->text()))
        m_row64 = EDfolder2600->text();
    // 8 to 10. The files of this computer.
    if (!EDexcelbin->text().isEmpty())
        writeLocalFile(ParFolder, kExcelPar, {EDexcelbin->text()}, this);
    if (!EDacrobatbin->text().isEmpty())
        writeLocalFile(ParFolder, kAcrobatPar,
                       {EDacrobatbin->text(), EDacrobatprintername->text(), EDacrobatprinterdriver->text(),
                        EDacrobatprinterpoort->text()},
                       this);
    if (!EDQVLocal->text().isEmpty())
        writeLocalFile(ProgramFolder, kLocalPar, {EDQVLocal->text()}, this);
    else
        removeOtherSpellings(ProgramFolder, kLocalPar, false);
    try {
        m_dm->Install();
    } catch (const std::exception &e) {
        MsgError(0, {}, ksb::session::failureText(e), this);
    }
}

void TDOS9000Form::SaveAdressen()
{
    // Each changed row is sent; its global takes the value once the server accepted it.
    const auto send = [this](int nr, const QString &value, const std::function<void()> &accept) {
        if (UpdateDossierParam(nr, value))
            accept();
    };
    if (EDadrSel->text() != AdrStandaardSelectie) {
        EDadrSel->setText(MakeSearchPattern(EDadrSel->text(), false));
        const QString v = EDadrSel->text();
        send(15, v, [v] { AdrStandaardSelectie = v; });
    }
    if (CBadrsel->currentIndex() != AdrSelectieVeld) {
        const int v = CBadrsel->currentIndex();
        send(16, QString::number(v), [v] { AdrSelectieVeld = v; });
    }
    if (CBadrSort->currentIndex() != AdrSortering) {
        const int v = CBadrSort->currentIndex();
        send(17, QString::number(v), [v] { AdrSortering = v; });
    }
    if (const int v = EDadrNumberToShow->text().toInt(); v != AdrAantal)
        send(21, QString::number(v), [v] { AdrAantal = v; });
    const struct {
        int nr;
        QCheckBox *box;
        QString *global;
    } jn[] = {{33, CHadrUppercase, &AdrHoofdletters}, {34, CHadrUitgSel, &AdrToonUitgSel},
              {35, CHadrComLocked, &AdrToonCOMLocked}, {36, CHadrKSBLocked, &AdrToonKSBLocked},
              {37, CHDoslocked, &AdrToonDOSLocked},    {38, CHsaldo, &AdrToonSaldo}};
    // A row not yet stored reads as "N": unchanged while its box stays clear.
    for (const auto &row : jn) {
        const QString v = BooleanToJN(row.box->isChecked());
        if (row.box->isChecked() != JNToBoolean(*row.global))
            send(row.nr, v, [&row, v] { *row.global = v; });
    }
    const struct {
        int nr;
        QCheckBox *box;
        bool *global;
    } flags[] = {{22, CHadrAansgrid, &AdrAansInGrid}, {25, CHgeminGrid, &AdrGemeenteInGrid},
                 {24, CHadrBevestiginAlleAdr, &AdrBevestigAlles}};
    for (const auto &row : flags) {
        const bool v = row.box->isChecked();
        if (v != *row.global)
            send(row.nr, BooleanToJN(v), [&row, v] { *row.global = v; });
    }
    // Row 23 always.
    const int view = CBadrDefaultWeergave->currentIndex();
    const QString group = view >= 0 && view < 4 ? kGroupViews.at(view) : AdrStandaardGroep;
    send(23, group, [group] { AdrStandaardGroep = group; });
}

void TDOS9000Form::SaveTalen()
{
    if (!TalenChanged)
        return;
    for (int i = 0; i < 10; ++i)
        UpdateDossierParam(100 + i, EDtaal[i]->text());
    TalenChanged = false;
    m_dm->LeesDOSPar(false, false, false, false, false, false, true, false, false, false, false);
}

void TDOS9000Form::SaveKoppeling()
{
    // Rows 60 and 61 are the shared folder's server and folder, 62 and 63 the FTP
    // server's, as the data module reads them.
    const struct {
        int nr;
        QLineEdit *field;
        QString *global;
    } rows[] = {{62, EDftpServer, &DossierPar62}, {63, EDftpFolder, &DossierPar63},
                {60, EDlokaalServer, &DossierPar60}, {61, EDlokaalFolder, &DossierPar61}};
    for (const auto &row : rows)
        if (row.field->text() != *row.global && UpdateDossierParam(row.nr, row.field->text()))
            *row.global = row.field->text();
}

void TDOS9000Form::SaveVerbinding()
{
    writeLocalFile(ParFolder, kConnectionPar,
                   {QString::number(std::max(0, CBconnectionType->currentIndex())), EDconnectionCounterLimit->text(),
                    EDconnectionCheckSeconds->text()},
                   this);
}

// ---- API key, connection test, PEPPOL check, updater ----

void TDOS9000Form::GenerateApiKey()
{
    EDapikey->setText(RandomCode(40));
}

void TDOS9000Form::StartConnectionTest()
{
    // Below one second the server would be called without pause.
    const int seconds = std::max(1, EDtestconnection_interval->text().toInt());
    TimerTestconnection->setInterval(seconds * 1000);
    TimerTestconnection->start();
    MEMOtestconnection->clear();
    MEMOtestconnection->setPlainText(now() + QStringLiteral(" : Start test verbinding"));
}

void TDOS9000Form::StopConnectionTest()
{
    if (!TimerTestconnection->isActive())
        return;
    TimerTestconnection->stop();
    MEMOtestconnection->setPlainText(now() + QStringLiteral(" : Stop test verbinding\n") + MEMOtestconnection->toPlainText());
}

void TDOS9000Form::TestConnectionTick()
{
    QString line;
    try {
        TDOSServerMethodsClient proxy(m_dm->DSConnection(), false);
        const auto r = proxy.D_API_Get();
        line = r && r->IsSuccess ? QStringLiteral(" : Success")
                                 : QStringLiteral(" : Fout : ") + (r ? r->IntMss : QString());
    } catch (const std::exception &e) {
        line = QStringLiteral(" : Fout : ") + ksb::session::failureText(e);
    }
    MEMOtestconnection->setPlainText(now() + line + QLatin1Char('\n') + MEMOtestconnection->toPlainText());
}

void TDOS9000Form::StartPeppolCheck()
{
    MsgSuccess(0, {}, QStringLiteral("De controle wordt uitgevoerd op de achtergrond, er zal een rapport opgemaakt worden met de "
                                     "resultaten"),
               this);
    auto pars = ksb::datasnap::makeRecord<TRPars>();
    pars->RModule = QStringLiteral("DOS");
    pars->RSoort = 3;
    pars->MSoort = 1;
    pars->RNr = 2001;
    pars->RNaam = QStringLiteral("Controle Adressen op PEPPOL ");
    pars->Par1B = CHBpeppol_check_k->isChecked();
    pars->Par2B = CHBpeppol_check_l->isChecked();
    BTNpeppol_checkkl->setEnabled(false);
    m_peppolStarted = true;
    if (m_dm->BGJobs)
        m_dm->BGJobs->AddBGMethod2(pars.get(), {});
}

void TDOS9000Form::StartUpdaterDownload()
{
    if (DownloadThread)
        return;
    PBQV5updates->setRange(0, 0);
    PBQV5updates->setValue(0);
    PBQV5updates->setVisible(true);
    LBLqv5updates->clear();
    BTNqv5updates->setEnabled(false);
#ifdef Q_OS_WIN
    const QString name = QStringLiteral("QV5Updates.exe");
#else
    const QString name = QStringLiteral("QV5Updates");
#endif
    DownloadThread = std::make_unique<TUpdatesDownloadThread>(m_dm->DSConnection(), name, ProgramFolder);
    connect(DownloadThread.get(), &TUpdatesDownloadThread::progress, this, [this](qint64 size, qint64 done) {
        if (PBQV5updates->maximum() == 0 && size > 0)
            PBQV5updates->setRange(0, int(std::min<qint64>(size, INT_MAX)));
        if (PBQV5updates->maximum() > 0)
            PBQV5updates->setValue(int(std::min<qint64>(done, PBQV5updates->maximum())));
    });
    connect(DownloadThread.get(), &TUpdatesDownloadThread::outcome, this,
            [this](const QString &text, bool) { DownloadEnded(text); });
    DownloadThread->start();
}

void TDOS9000Form::DownloadEnded(const QString &outcome)
{
    if (DownloadThread)
        DownloadThread->wait();
    DownloadThread.reset();
    PBQV5updates->setVisible(false);
    LBLqv5updates->setText(outcome);
    BTNqv5updates->setEnabled(true);
}
