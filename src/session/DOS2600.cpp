#include "DOS2600.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DosServerMethods.h"
#include "GridStyle.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "DMForm.h"
#include "RecordPages.h"
#include "SafePath.h"
#include "TableModel.h"
#include "NamedControls.h"
#include "WindowKit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTextStream>

std::function<std::optional<std::pair<QDate, QDate>>()> TDOS2600Form::KiesPeriode;

// The icons of this library live in a static library's resource file.
static void initReportResources()
{
    Q_INIT_RESOURCE(reports);
}

namespace {

using ksb::memtable::FieldType;
using ksb::memtable::TableColumn;
using ksb::memtable::TableModel;

struct KindEntry {
    int soort;
    const char *filter;
};
// The kind filter's entries in list order with the kind each selects.
const KindEntry kKinds[] = {
    {-1, "(Allemaal)"},
    {0, "Balansen"},
    {1, "Historieken"},
    {2, "Documenten"},
    {3, "Algemene Rapporten"},
    {4, "Betalingsopdrachten XML"},
    {5, "Dagboeken"},
    {6, "Rapport Investeringen/Afschrijvingen"},
    {7, "Rappels"},
    {51, "Artikels"},
    {52, "Inventaris/Voorraadrapporten"},
    {53, "Commissies"},
    {57, "Loten"},
    {58, "Serienummers"},
    {54, "Algemene Rapporten"},
};

QPixmap archiveIcon()
{
    static const QPixmap icon = [] {
        QPixmap p(16, 16);
        p.fill(Qt::transparent);
        QSvgRenderer svg(QStringLiteral(":/session/icons/archive.svg"));
        QPainter painter(&p);
        svg.render(&painter);
        return p;
    }();
    return icon;
}

// The report grid: column 0 shows the archive mark as an icon instead of the number.
class ReportModel : public TableModel {
public:
    using TableModel::TableModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (index.column() != 0)
            return TableModel::data(index, role);
        if (role == Qt::DecorationRole)
            return TableModel::data(index, RawValueRole).toInt() == 1 ? archiveIcon() : QVariant();
        if (role == Qt::DisplayRole)
            return QVariant();
        return TableModel::data(index, role);
    }
};

QPushButton *parentedButton(QWidget *parent, const char *name, const QString &text)
{
    return ksb::ui::plainButton(parent, name, text);
}

QPushButton *iconButton(QWidget *parent, const char *name, QStyle::StandardPixmap icon, const QString &hint)
{
    auto *b = parentedButton(parent, name, QString());
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolTip(hint);
    return b;
}

QComboBox *combo(const char *name, const QStringList &entries)
{
    auto *c = new QComboBox;
    c->setObjectName(QLatin1String(name));
    c->addItems(entries);
    c->setCurrentIndex(0);
    return c;
}

// The lines of a small settings file, trimmed; empty when it is missing or unreadable.
QStringList readParLines(const QString &name)
{
    QFile f(ksb::misc::findFileNoCase(ClientVar::ParFolder, name));
    if (!f.exists() || !f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines;
    QTextStream in(&f);
    while (!in.atEnd())
        lines << in.readLine().trimmed();
    return lines;
}

void placeCursor(ksb::memtable::TFDMemTable &t, int pRecno)
{
    if (!t.Active())
        return;
    if (pRecno == -1)
        t.First();
    else if (pRecno == -9999)
        t.Last();
    else
        t.SetRecNo(pRecno);
}

// Keeps the grid's current row and the table's cursor together.
void followTable(QTableView *grid, const ksb::memtable::TFDMemTable &t)
{
    if (t.Active() && !t.IsEmpty() && t.RecNo() > 0)
        grid->setCurrentIndex(grid->model()->index(t.RecNo() - 1, grid->currentIndex().isValid()
                                                                        ? grid->currentIndex().column()
                                                                        : 1));
}

} // namespace

int TDOS2600Form::SoortForIndex(int index)
{
    return index >= 0 && index < int(std::size(kKinds)) ? kKinds[index].soort : -1;
}

QString TDOS2600Form::TypeName(int rtype)
{
    static const char *const names[] = {"PDF", "XML", "HTML", "TXT", "CSV"};
    return rtype >= 0 && rtype < 5 ? QLatin1String(names[rtype]) : QString();
}

QString TDOS2600Form::SoortName(int rsoort)
{
    switch (rsoort) {
    case 0: return QStringLiteral("Balansen");
    case 1: return QStringLiteral("Historieken");
    case 2: return QStringLiteral("Boekhouddocumenten");
    case 3: return QStringLiteral("Algemene Rapporten");
    case 4: return QStringLiteral("Betalingsbestanden XML");
    case 5: return QStringLiteral("Dagboeken");
    case 6: return QStringLiteral("Rapport Investeringen/Afschrijvingen");
    case 7: return QStringLiteral("Rappels");
    case 51: return QStringLiteral("Artikels");
    case 52: return QStringLiteral("Inventaris/Voorraadrapporten");
    case 53: return QStringLiteral("Commissies");
    case 54: return QStringLiteral("Algemene Rapporten");
    case 57: return QStringLiteral("Loten");
    case 58: return QStringLiteral("Serienummers");
    default: return QString();
    }
}

QString TDOS2600Form::JobStatusName(int status)
{
    switch (status) {
    case -1: return QStringLiteral("Nieuwe Achtergrondopdracht (Debug)");
    case 0: return QStringLiteral("Nieuwe Achtergrondopdracht");
    case 1: return QStringLiteral("In de wachtrij");
    case 2: return QStringLiteral("Bezig met uitvoeren");
    case 3:
    case 4: return QStringLiteral("Afgewerkt");
    case 99:
    case 100: return QStringLiteral("Achtergrondopdracht mislukt ");
    default: return QString();
    }
}

QString TDOS2600Form::JobSoortName(const QString &module, int soort)
{
    QString text = module.trimmed() == QLatin1String("COM") ? QStringLiteral("Commercieel Beheer : ")
                                                            : QStringLiteral("Boekhouding : ");
    if (soort == 0)
        text += QStringLiteral("Rapport");
    else if (soort == 1)
        text += QStringLiteral("Programma");
    return text;
}

TDOS2600Form::TDOS2600Form(TDMForm *dm, QWidget *parent) : QWidget(parent, Qt::Window), m_dm(dm)
{
    initReportResources();
    setObjectName(QStringLiteral("DOS2600Form"));
    setWindowTitle(QStringLiteral("Rapporten"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Panelscale = new QWidget(this);
    Panelscale->setObjectName(QStringLiteral("Panelscale"));
    outer->addWidget(Panelscale);
    TABcontrol = new QTabWidget(Panelscale);
    TABcontrol->setObjectName(QStringLiteral("TABcontrol"));
    (new QVBoxLayout(Panelscale))->addWidget(TABcontrol);

    CDSb.AddCalcField(QStringLiteral("CFtype"), FieldType::String, 10);
    CDSb.AddCalcField(QStringLiteral("CFsoort"), FieldType::String, 80);
    CDSb.AddCalcField(QStringLiteral("CFgebruiker"), FieldType::String, 80);
    CDSb.SetOnCalcFields([this](ksb::memtable::TFDMemTable &t) {
        t.FieldByName(QStringLiteral("CFtype")).SetAsString(TypeName(t.FieldByName(QStringLiteral("RTYPE")).AsInteger()));
        t.FieldByName(QStringLiteral("CFsoort"))
            .SetAsString(SoortName(t.FieldByName(QStringLiteral("RSOORT")).AsInteger()));
        QString name;
        if (m_dm) {
            const auto it = m_dm->DTusers.find(t.FieldByName(QStringLiteral("GEBRUIKER")).AsString().trimmed());
            if (it != m_dm->DTusers.end())
                name = it->second.trimmed();
        }
        t.FieldByName(QStringLiteral("CFgebruiker")).SetAsString(name);
    });
    CDSagm.AddCalcField(QStringLiteral("CFstatus"), FieldType::String, 100);
    CDSagm.AddCalcField(QStringLiteral("CFsoort"), FieldType::String, 120);
    CDSagm.SetOnCalcFields([](ksb::memtable::TFDMemTable &t) {
        t.FieldByName(QStringLiteral("CFstatus"))
            .SetAsString(JobStatusName(t.FieldByName(QStringLiteral("status")).AsInteger()));
        t.FieldByName(QStringLiteral("CFsoort"))
            .SetAsString(JobSoortName(t.FieldByName(QStringLiteral("module")).AsString(),
                                      t.FieldByName(QStringLiteral("soort")).AsInteger()));
    });

    BuildReportTab();
    BuildJobTab();
    TABcontrol->setCurrentIndex(0);
    resize(ksb::ui::scaled(980, ksb::ui::userScale()), ksb::ui::scaled(620, ksb::ui::userScale()));
    StyleDataGrid(GRIDb, 4);
    StyleGrid(GRIDagm);
    const int reportWidths[] = {28, 150, 130, 190, 0, 70};
    for (int c = 0; c < 6; ++c)
        if (reportWidths[c] > 0)
            GRIDb->setColumnWidth(c, reportWidths[c]);
    const int jobWidths[] = {120, 130, 130, 230, 260};
    for (int c = 0; c < 5; ++c)
        GRIDagm->setColumnWidth(c, jobWidths[c]);

    ReadLocalSettings();
    const QDate today = QDate::currentDate();
    DTvan->setDate(today.addMonths(-1));
    DTtot->setDate(today);
    FillUsers();
    CurrSoort = -1;
    CurrPage = 1;
    CurrFrom = 1;
    CurrTo = RowsToShow();
    EnableCommands();

    connect(TABcontrol, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 0)
            Zoek();
        else
            OpenAchtergrondOpdrachten(-1);
    });
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
}

TDOS2600Form::~TDOS2600Form() = default;

void TDOS2600Form::BuildReportTab()
{
    TABrapporten = new QWidget;
    TABrapporten->setObjectName(QStringLiteral("TABrapporten"));
    TABcontrol->addTab(TABrapporten, QStringLiteral("Rapporten"));

    DTvan = new QDateEdit;
    DTvan->setObjectName(QStringLiteral("DTvan"));
    DTtot = new QDateEdit;
    DTtot->setObjectName(QStringLiteral("DTtot"));
    for (QDateEdit *d : {DTvan, DTtot}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
    }
    BTNperiode = parentedButton(TABrapporten, "BTNperiode", QStringLiteral("Selecteer Periode"));
    CBtype = combo("CBtype", {QStringLiteral("(Allemaal)"), QStringLiteral("PDF"), QStringLiteral("XML - EXCEL"),
                              QStringLiteral("HTML"), QStringLiteral("TXT")});
    QStringList kinds;
    for (const KindEntry &k : kKinds)
        kinds << QString::fromUtf8(k.filter);
    CBsoort = combo("CBsoort", kinds);
    CBsort = combo("CBsort", {QStringLiteral("Datum"), QStringLiteral("Naam"), QStringLiteral("Gebruiker")});
    CBusers = combo("CBusers", {});
    EDsel = new QLineEdit;
    EDsel->setObjectName(QStringLiteral("EDsel"));
    EDrecordstoshow = new QLineEdit(QStringLiteral("25"));
    EDrecordstoshow->setObjectName(QStringLiteral("EDrecordstoshow"));
    EDrecordstoshow->setMaximumWidth(60);
    CHKalles = new QCheckBox(QStringLiteral("Alle Rapporten ophalen"));
    CHKalles->setObjectName(QStringLiteral("CHKalles"));
    BTNzoek = parentedButton(TABrapporten, "BTNzoek", QStringLiteral("Zoek (F5)"));
    BTNvorige = parentedButton(TABrapporten, "BTNvorige", QStringLiteral("<"));
    BTNvolgende = parentedButton(TABrapporten, "BTNvolgende", QStringLiteral(">"));

    auto *filters = new QGridLayout;
    filters->addWidget(new QLabel(QStringLiteral("Periode :")), 0, 0);
    filters->addWidget(DTvan, 0, 1);
    filters->addWidget(DTtot, 0, 2);
    filters->addWidget(BTNperiode, 0, 3);
    filters->addWidget(new QLabel(QStringLiteral("Bestand :")), 0, 4);
    filters->addWidget(CBtype, 0, 5);
    filters->addWidget(new QLabel(QStringLiteral("Soort :")), 0, 6);
    filters->addWidget(CBsoort, 0, 7);
    filters->addWidget(new QLabel(QStringLiteral("Naam :")), 1, 0);
    filters->addWidget(EDsel, 1, 1, 1, 3);
    filters->addWidget(new QLabel(QStringLiteral("Gebruiker :")), 1, 4);
    filters->addWidget(CBusers, 1, 5);
    filters->addWidget(new QLabel(QStringLiteral("Gesorteerd :")), 1, 6);
    filters->addWidget(CBsort, 1, 7);
    auto *paging = new QHBoxLayout;
    paging->addWidget(CHKalles);
    paging->addWidget(new QLabel(QStringLiteral("Aantal per pagina :")));
    paging->addWidget(EDrecordstoshow);
    paging->addWidget(BTNvorige);
    paging->addWidget(BTNvolgende);
    paging->addStretch(1);
    paging->addWidget(BTNzoek);

    GRIDb = new QTableView;
    GRIDb->setObjectName(QStringLiteral("GRIDb"));
    m_reportModel = new ReportModel(&CDSb,
                                    {TableColumn{QStringLiteral("STATUS"), QStringLiteral("\u00A0")},
                                     TableColumn{QStringLiteral("CFgebruiker"), QStringLiteral("Gebruiker")},
                                     TableColumn{QStringLiteral("TS"), QStringLiteral("Datum"),
                                                 Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("dd/mm/yyyy hh:nn")},
                                     TableColumn{QStringLiteral("CFsoort"), QStringLiteral("Soort")},
                                     TableColumn{QStringLiteral("RNAAM"), QStringLiteral("Naam")},
                                     TableColumn{QStringLiteral("CFtype"), QStringLiteral("Bestand"), Qt::AlignCenter}},
                                    this);
    GRIDb->setModel(m_reportModel);
    GRIDb->setSelectionBehavior(QAbstractItemView::SelectRows);
    GRIDb->setSelectionMode(QAbstractItemView::SingleSelection);
    GRIDb->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GRIDb->setContextMenuPolicy(Qt::CustomContextMenu);

    BTNopen = iconButton(TABrapporten, "BTNopen", QStyle::SP_DialogOpenButton, QStringLiteral("Rapport openen"));
    BTNprint = iconButton(TABrapporten, "BTNprint", QStyle::SP_FileDialogDetailedView, QStringLiteral("Rapport afdrukken"));
    BTNdelete = iconButton(TABrapporten, "BTNdelete", QStyle::SP_TrashIcon, QStringLiteral("Rapport verwijderen"));
    BTNarchive = iconButton(TABrapporten, "BTNarchive", QStyle::SP_DriveFDIcon, QStringLiteral("Rapport archiveren"));
    BTNmail = iconButton(TABrapporten, "BTNmail", QStyle::SP_ArrowForward, QStringLiteral("Rapport verzenden via e-mail"));
    BTNsave = iconButton(TABrapporten, "BTNsave", QStyle::SP_DialogSaveButton, QStringLiteral("Rapport opslaan"));
    BTNexcel = iconButton(TABrapporten, "BTNexcel", QStyle::SP_FileDialogListView, QStringLiteral("Rapport openen in Excel"));
    auto *commands = new QHBoxLayout;
    for (QPushButton *b : {BTNopen, BTNprint, BTNdelete, BTNarchive, BTNmail, BTNsave, BTNexcel})
        commands->addWidget(b);
    commands->addStretch(1);

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    auto action = [this](const char *name, const QString &text, const QKeySequence &keys = {}) {
        QAction *a = PopupMenu->addAction(text);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(keys);
        return a;
    };
    MIopen = action("MIopen", QStringLiteral("Openen"), QKeySequence(Qt::Key_F2));
    MIexcel = action("MIexcel", QStringLiteral("Openen in Excel"));
    PopupMenu->addSeparator();
    MIprint = action("MIprint", QStringLiteral("Afdrukken"), QKeySequence(Qt::CTRL | Qt::Key_P));
    PopupMenu->addSeparator();
    MIsave = action("MIsave", QStringLiteral("Opslaan Als"), QKeySequence(Qt::CTRL | Qt::Key_S));
    MImail = action("MImail", QStringLiteral("Rapport doorsturen per e-mail"));
    PopupMenu->addSeparator();
    MIarchive = action("MIarchive", QStringLiteral("Archiveer"));
    MIdelete = action("MIdelete", QStringLiteral("Verwijderen"));
    // The shortcuts work in the grid; F2 is handled on key release by the window.
    for (QAction *a : {MIprint, MIsave}) {
        a->setShortcutContext(Qt::WidgetShortcut);
        GRIDb->addAction(a);
    }

    auto *layout = new QVBoxLayout(TABrapporten);
    layout->addLayout(filters);
    layout->addLayout(paging);
    layout->addWidget(GRIDb, 1);
    layout->addLayout(commands);

    connect(BTNzoek, &QPushButton::clicked, this, [this] { Zoek(); });
    connect(BTNvolgende, &QPushButton::clicked, this, [this] { VolgendePagina(); });
    connect(BTNvorige, &QPushButton::clicked, this, [this] { VorigePagina(); });
    connect(BTNperiode, &QPushButton::clicked, this, [this] {
        if (!KiesPeriode)
            return;
        if (const auto period = KiesPeriode()) {
            DTvan->setDate(period->first);
            DTtot->setDate(period->second);
        }
    });
    connect(CBsoort, &QComboBox::currentIndexChanged, this, [this](int index) { CurrSoort = SoortForIndex(index); });
    connect(GRIDb->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        if (current.isValid() && CDSb.Active())
            CDSb.SetRecNo(current.row() + 1);
        EnableCommands();
    });
    connect(GRIDb, &QTableView::doubleClicked, this, [this] { Openen(); });
    connect(GRIDb, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu->popup(GRIDb->viewport()->mapToGlobal(pos)); });

    const std::pair<QPushButton *, QAction *> pairs[] = {{BTNopen, MIopen},   {BTNexcel, MIexcel},
                                                         {BTNprint, MIprint}, {BTNsave, MIsave},
                                                         {BTNmail, MImail},   {BTNarchive, MIarchive},
                                                         {BTNdelete, MIdelete}};
    const std::function<void()> commandsFor[] = {[this] { Openen(); },           [this] { OpenRapportInExcel(); },
                                                 [this] { DrukRapportAf(); },    [this] { OpslaanRapportAls(); },
                                                 [this] { MailRapport(); },      [this] { ArchiveerRapport(); },
                                                 [this] { VerwijderRapport(); }};
    for (size_t i = 0; i < std::size(pairs); ++i) {
        const auto run = commandsFor[i];
        connect(pairs[i].first, &QPushButton::clicked, this, run);
        // Menu items act only on a current report.
        connect(pairs[i].second, &QAction::triggered, this, [this, run] {
            if (HasCurrentReport())
                run();
        });
    }
}

void TDOS2600Form::BuildJobTab()
{
    TABagm = new QWidget;
    TABagm->setObjectName(QStringLiteral("TABagm"));
    TABcontrol->addTab(TABagm, QStringLiteral("Achtergrond opdrachten"));
    GRIDagm = new QTableView;
    GRIDagm->setObjectName(QStringLiteral("GRIDagm"));
    m_jobModel = new TableModel(&CDSagm,
                                {TableColumn{QStringLiteral("Gebruiker"), QStringLiteral("Gebruiker"), Qt::AlignCenter},
                                 TableColumn{QStringLiteral("AangemaaktTS"), QStringLiteral("Aangemaakt op"),
                                             Qt::AlignCenter, QStringLiteral("dd/mm/yyyy hh:nn")},
                                 TableColumn{QStringLiteral("StartTS"), QStringLiteral("Gestart op "), Qt::AlignCenter,
                                             QStringLiteral("dd/mm/yyyy hh:nn")},
                                 TableColumn{QStringLiteral("CFsoort"), QStringLiteral("Soort")},
                                 TableColumn{QStringLiteral("CFstatus"), QStringLiteral("Status"), Qt::AlignCenter}},
                                this);
    GRIDagm->setModel(m_jobModel);
    GRIDagm->setSelectionBehavior(QAbstractItemView::SelectRows);
    GRIDagm->setSelectionMode(QAbstractItemView::SingleSelection);
    GRIDagm->setEditTriggers(QAbstractItemView::NoEditTriggers);
    BTNzoekagm = parentedButton(TABagm, "BTNzoekagm", QStringLiteral("Zoek (F5)"));
    BTNreset = parentedButton(TABagm, "BTNreset", QStringLiteral("Reset"));
    BTNresultaat = parentedButton(TABagm, "BTNresultaat", QStringLiteral("Bekijk Resultaat"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BTNzoekagm);
    buttons->addStretch(1);
    buttons->addWidget(BTNreset);
    buttons->addWidget(BTNresultaat);
    auto *layout = new QVBoxLayout(TABagm);
    layout->addLayout(buttons);
    layout->addWidget(GRIDagm, 1);

    connect(BTNzoekagm, &QPushButton::clicked, this, [this] { OpenAchtergrondOpdrachten(-1); });
    connect(BTNreset, &QPushButton::clicked, this, [this] { ResetOpdracht(0); });
    connect(BTNresultaat, &QPushButton::clicked, this, [this] { BekijkResultaat(); });
    connect(GRIDagm->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid() && CDSagm.Active())
                    CDSagm.SetRecNo(current.row() + 1);
                EnableCommands();
            });
}

void TDOS2600Form::ReadLocalSettings()
{
    const QStringList excel = readParLines(QStringLiteral("ExcelBin.par"));
    ExcelBin = excel.value(0);
    const QStringList acrobat = readParLines(QStringLiteral("AcrobatBin.par"));
    AcroBatBin = acrobat.value(0);
    AcrobatPrinterName = acrobat.value(1);
    AcrobatPrinterDriver = acrobat.value(2);
    AcrobatPrinterPort = acrobat.value(3);

    // The default folder for saving is dossier parameter row 64; without it saving
    // proposes the download folder.
    LocalFolder.clear();
    if (!m_dm || !m_dm->Open_aTBL(QStringLiteral("DOSpm1"), QStringLiteral("oms"), QStringLiteral("nr=64"),
                                  QStringLiteral("nr"), -1, -1))
        return;
    ksb::memtable::TFDMemTable &tbl = m_dm->aTBL;
    if (tbl.Active() && !tbl.IsEmpty() && tbl.FindField(QStringLiteral("oms"))) {
        tbl.First();
        LocalFolder = tbl.FieldByName(QStringLiteral("oms")).AsString().trimmed();
    }
    tbl.Close();
}

void TDOS2600Form::FillUsers()
{
    CBusers->clear();
    if (ClientVar::KSBLevel != ulAdmin && ClientVar::KSBLevel != ulSysAdmin)
        CBusers->addItem(ClientVar::UserFullName);
    else
        CBusers->addItems(m_dm ? m_dm->GetUserList(true) : QStringList{QStringLiteral("(Allemaal)")});
    CBusers->setCurrentIndex(0);
}

int TDOS2600Form::RowsToShow() const
{
    return EDrecordstoshow->text().trimmed().toInt();
}

bool TDOS2600Form::HasCurrentReport() const
{
    return CDSb.Active() && !CDSb.IsEmpty() && CDSb.RecNo() > 0;
}

QString TDOS2600Form::CurrentGebruiker() const
{
    return CDSb.FieldByName(QStringLiteral("GEBRUIKER")).AsString();
}

QString TDOS2600Form::ReportFile(const QString &folder) const
{
    return JoinPath(QString(), folder, ksb::misc::safeFileNamePart(CDSb.FieldByName(QStringLiteral("FNAME")).AsString()));
}

void TDOS2600Form::SetSQL(int pRecno)
{
    try {
        CDSb.Close();
        EDsel->setText(MakeSearchPattern(EDsel->text(), false));
        const bool admin = ClientVar::KSBLevel == ulAdmin || ClientVar::KSBLevel == ulSysAdmin;
        const QString user = admin ? (m_dm ? m_dm->GetUserLogin(CBusers->currentIndex(), true) : QString())
                                   : ClientVar::UserLoginName;
        TDOSServerMethodsClient proxy(m_dm ? m_dm->DSConnection() : nullptr, false);
        std::unique_ptr<TResult> result;
        auto sets = proxy.D_Rapporten_Get(ksb::rtl::dateToDateTime(DTvan->date()),
                                          ksb::rtl::dateToDateTime(DTtot->date()), -1, CBtype->currentIndex() - 1,
                                          CurrSoort, ClientVar::ApplicationName, EDsel->text(), user, QString(),
                                          CBsort->currentIndex(), CurrFrom, CurrTo, result);
        ksb::memtable::TFDMemTable *rows = sets ? sets->GetDataSet(QStringLiteral("RAPPORT")) : nullptr;
        if (result && result->IsSuccess && rows)
            CDSb.AppendData(*rows);
        else
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Kon de Rapporten niet openen"), result.get(), this);

        const int arrived = CDSb.Active() ? CDSb.RecordCount() : 0;
        ksb::session::RecordPages{CurrFrom, CurrTo, CurrPage}.ShowButtons(arrived, RowsToShow(), BTNvorige,
                                                                          BTNvolgende);
        placeCursor(CDSb, pRecno);
        followTable(GRIDb, CDSb);
        if (HasCurrentReport())
            GRIDb->setFocus();
    } catch (const std::exception &e) {
        MsgError(0, {}, QString::fromUtf8(e.what()), this);
    }
    EnableCommands();
}

void TDOS2600Form::Zoek()
{
    const bool all = CHKalles->isChecked();
    ksb::session::RecordPages{CurrFrom, CurrTo, CurrPage}.First(all, RowsToShow());
    BTNvorige->setEnabled(!all);
    BTNvolgende->setEnabled(!all);
    SetSQL(-1);
}

void TDOS2600Form::VolgendePagina()
{
    ksb::session::RecordPages{CurrFrom, CurrTo, CurrPage}.Next(RowsToShow());
    SetSQL(-1);
}

void TDOS2600Form::VorigePagina()
{
    if (!ksb::session::RecordPages{CurrFrom, CurrTo, CurrPage}.Prior(RowsToShow()))
        return;
    SetSQL(-1);
}

void TDOS2600Form::EnableCommands()
{
    for (QPushButton *b : {BTNopen, BTNprint, BTNdelete, BTNarchive, BTNmail, BTNsave, BTNexcel})
        b->setEnabled(false);
    for (QAction *a : {MIopen, MIexcel, MIprint, MIsave, MImail, MIdelete})
        a->setEnabled(false);
    MIarchive->setEnabled(true);
    if (!HasCurrentReport())
        return;
    for (QPushButton *b : {BTNopen, BTNdelete, BTNsave, BTNmail, BTNarchive})
        b->setEnabled(true);
    for (QAction *a : {MIopen, MIdelete, MIsave, MImail})
        a->setEnabled(true);
    const int rtype = CDSb.FieldByName(QStringLiteral("RTYPE")).AsInteger();
    BTNexcel->setEnabled(rtype == 1 || rtype == 2);
    MIexcel->setEnabled(rtype == 1 || rtype == 2);
    BTNprint->setEnabled(rtype == 0);
    MIprint->setEnabled(rtype == 0);
}

void TDOS2600Form::keyReleaseEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        hide();
        return;
    case Qt::Key_Delete:
        if (GRIDb->hasFocus() && HasCurrentReport())
            VerwijderRapport();
        return;
    case Qt::Key_F2:
        if (BTNopen->isEnabled())
            Openen();
        return;
    case Qt::Key_F3:
        EDsel->setFocus();
        return;
    case Qt::Key_F5:
        if (TABcontrol->currentIndex() == 0)
            SetSQL(-1);
        else
            OpenAchtergrondOpdrachten(-1);
        return;
    default:
        QWidget::keyReleaseEvent(event);
    }
}

void TDOS2600Form::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ksb::ui::applyUserScale(Panelscale, ksb::ui::userScale());
}
