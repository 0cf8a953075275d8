/*
 * Shows a panel for each installed module, compares its local build with the one the update server
 * reports, and runs downloads in the background. The constructor builds both pages and reads the
 * settings and local versions; the server is not asked until CheckAllModules runs. CheckModule
 * keeps the server's answer in the module's `latest` and colours the icons, and StartDownload
 * hands that stored build to a TDownloadThread. Its signals come back through ShowProgress and
 * DownloadFinished, which rereads the local versions and checks again. m_running records which
 * modules are being downloaded and so must not be offered.
 */
#include "Main.h"

#include "DownloadThread.h"
#include "DSConnection.h"
#include "Exceptions.h"
#include "MarshalError.h"
#include "MemTable.h"
#include "TFDJSONDataSets.h"
#include "UPDATE500Objects.h"
#include "UpdateServerMethods.h"

#include <climits>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryFile>
#include <QVBoxLayout>

using namespace ksb::updater;

// The icons live in this static library; their registration must be pulled in by hand.
static void initUpdaterResources()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, so this function stands outside the
    // anonymous one below.
    Q_INIT_RESOURCE(updater);
}

namespace {

constexpr int kDesignedWidth = 612;
constexpr int kBarsHeight = 108; // top and bottom bar together
constexpr int kModuleHeight = 84;

// These names are state as well as pictures: setIcon stores the name on the button, and
// onDownloadAll starts the modules whose button carries kRed.
const QString kGreen = QStringLiteral("download_groen");
const QString kRed = QStringLiteral("download_rood");

// Tries the two exception types that carry a QString message first, and reads what() as UTF-8 for
// the rest.
QString textOf(const std::exception &e)
{
    if (const auto *ds = dynamic_cast<const ksb::datasnap::EDSError *>(&e))
        return ds->message();
    if (const auto *rtl = dynamic_cast<const ksb::rtl::Exception *>(&e))
        return rtl->message();
    return QString::fromUtf8(e.what());
}

// Keeps the busy cursor up while the window talks to the server.
class BusyCursor {
public:
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. Tying the pair
    // to a scope keeps it balanced on an exception as well.
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

} // namespace

// The order of the steps matters: modules are bound before the pages are built, the pages exist
// before settings are read into their fields, and the settings are known before the connection is
// set up.
TMainForm::TMainForm(const TUpdaterFolders &folders, QWidget *parent)
    : QWidget(parent,
        Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
    , m_folders(folders)
    , DSConnection(std::make_unique<ksb::datasnap::TDSConnection>())
    , CDSv(std::make_unique<ksb::memtable::TFDMemTable>())
{
    initUpdaterResources();
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("QV5 Updates - Versie 1.14"));
    // Modules are paired by position and kept as pointers, so updateModules() must supply at least
    // as many entries as m_modules and keep them alive. buildModuleGroup already reads them.
    for (std::size_t i = 0; i < m_modules.size(); ++i)
        m_modules[i].module = &updateModules()[i];

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("TabControl"));
    m_mainPage = buildMainPage();
    m_settingsPage = buildSettingsPage();
    m_pages->addWidget(m_mainPage);
    m_pages->addWidget(m_settingsPage);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);
    resize(kDesignedWidth, 497);

    // Start.
    clearError();
    m_pages->setCurrentWidget(m_mainPage);
    CurrTitleBarHeight = frameGeometry().height() - geometry().height();
    for (ModuleUi &m : m_modules) {
        m.latest = std::make_unique<TQVVersion>();
        m.download->setEnabled(false);
    }
    TestWriteAccess();
    ReadSettings();
    SetupConnection();
    // Everything starts hidden and not installed; LoadLocalVersions(true) then shows the modules
    // it finds. A progress maximum of 0 stands for "no file started yet" and is what ShowProgress
    // looks for.
    for (ModuleUi &m : m_modules) {
        m.installed = false;
        m.panel->hide();
        m.progress->hide();
        m.progress->setMaximum(0);
        m.progressLabel->clear();
    }
    LoadLocalVersions(true);
}

TMainForm::~TMainForm()
{
    // After a normal close m_running is already empty and this does nothing; it matters when the
    // window is destroyed without being closed.
    stopDownloads();
}

QWidget *TMainForm::buildMainPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabMain"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *top = new QWidget(page);
    top->setObjectName(QStringLiteral("PANELtop"));
    top->setFixedHeight(kBarsHeight / 2);
    auto *topLayout = new QHBoxLayout(top);
    BTNcontrole = new QPushButton(QStringLiteral("Controleren op Nieuwe versies"), top);
    BTNcontrole->setObjectName(QStringLiteral("BTNcontrole"));
    BTNdownloadALL = new QPushButton(top);
    BTNdownloadALL->setObjectName(QStringLiteral("BTNdownloadALL"));
    BTNdownloadALL->setToolTip(QStringLiteral("Alles downloaden"));
    BTNdownloadALL->setIconSize(QSize(24, 24));
    BTNdownloadALL->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setIcon(BTNdownloadALL, kGreen);
    topLayout->addWidget(BTNcontrole);
    topLayout->addStretch();
    topLayout->addWidget(BTNdownloadALL);
    layout->addWidget(top);

    for (ModuleUi &m : m_modules)
        buildModuleGroup(m, page);
    for (ModuleUi &m : m_modules)
        layout->addWidget(m.panel);
    layout->addStretch();

    auto *bottom = new QWidget(page);
    bottom->setObjectName(QStringLiteral("PANELbottom"));
    // Taking the remainder instead of a second half keeps the two bars at exactly kBarsHeight: 108
    // gives 54 and 54, an odd 109 would give 54 and 55.
    bottom->setFixedHeight(kBarsHeight - kBarsHeight / 2);
    auto *bottomLayout = new QHBoxLayout(bottom);
    LBLerror = new QLabel(bottom);
    LBLerror->setObjectName(QStringLiteral("LBLerror"));
    LBLerror->setStyleSheet(QStringLiteral("color: red;"));
    LBLerror->setWordWrap(true);
    // A QLabel has no clicked signal, so eventFilter watches for the mouse release that dismisses
    // the message.
    LBLerror->installEventFilter(this);
    BTNsettings = new QPushButton(bottom);
    BTNsettings->setObjectName(QStringLiteral("BTNsettings"));
    BTNsettings->setToolTip(QStringLiteral("Instellingen"));
    BTNsettings->setIconSize(QSize(24, 24));
    setIcon(BTNsettings, QStringLiteral("asterisk_32x32"));
    BTNsettings->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    bottomLayout->addWidget(LBLerror, 1);
    bottomLayout->addStretch();
    bottomLayout->addWidget(BTNsettings);
    layout->addWidget(bottom);

    connect(BTNcontrole, &QPushButton::clicked, this, [this] { onControle(); });
    connect(BTNdownloadALL, &QPushButton::clicked, this, [this] { onDownloadAll(); });
    connect(BTNsettings, &QPushButton::clicked, this,
        [this] { m_pages->setCurrentWidget(m_settingsPage); });
    return page;
}

// Builds one module's panel and leaves its widgets in m; m.module must be set before. Object names
// are made from the module code, in lower case except for the button: "KSB" gives PANELksb,
// LBLksb_lokaal and BTNdownloadKSB.
void TMainForm::buildModuleGroup(ModuleUi &m, QWidget *parent)
{
    const QString lower = m.module->code.toLower();
    m.panel = new QWidget(parent);
    m.panel->setObjectName(QLatin1String("PANEL") + lower);
    m.panel->setFixedHeight(kModuleHeight);
    auto *panelLayout = new QVBoxLayout(m.panel);
    panelLayout->setContentsMargins(8, 2, 8, 2);
    m.group = new QGroupBox(m.module->caption, m.panel);
    m.group->setObjectName(QLatin1String("GRB") + lower);
    panelLayout->addWidget(m.group);

    auto *grid = new QGridLayout(m.group);
    grid->setContentsMargins(8, 4, 8, 4);
    grid->addWidget(new QLabel(QStringLiteral("Lokale Versie : "), m.group), 0, 0);
    m.lokaal = new QLabel(m.group);
    m.lokaal->setObjectName(QStringLiteral("LBL%1_lokaal").arg(lower));
    grid->addWidget(m.lokaal, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Laatste Versie : "), m.group), 1, 0);
    m.laatste = new QLabel(QStringLiteral("-"), m.group);
    m.laatste->setObjectName(QStringLiteral("LBL%1_laatste").arg(lower));
    grid->addWidget(m.laatste, 1, 1);
    m.progressLabel = new QLabel(m.group);
    m.progressLabel->setObjectName(QStringLiteral("LBLprogress_%1").arg(lower));
    grid->addWidget(m.progressLabel, 0, 2);
    m.progress = new QProgressBar(m.group);
    m.progress->setObjectName(QStringLiteral("PB%1").arg(lower));
    m.progress->setTextVisible(false);
    grid->addWidget(m.progress, 1, 2);
    grid->setColumnStretch(2, 1);
    m.download = new QPushButton(m.group);
    m.download->setObjectName(QLatin1String("BTNdownload") + m.module->code);
    m.download->setToolTip(QStringLiteral("Downloaden"));
    m.download->setIconSize(QSize(24, 24));
    m.download->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setIcon(m.download, kGreen);
    grid->addWidget(m.download, 0, 3, 2, 1);

    // Captured by value because the lambda outlives this call; StartDownload looks the module up
    // again by its code.
    const QString code = m.module->code;
    connect(m.download, &QPushButton::clicked, this, [this, code] { StartDownload(code); });
}

QWidget *TMainForm::buildSettingsPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSettings"));
    auto *layout = new QVBoxLayout(page);
    auto *title = new QLabel(QStringLiteral("QV5 Updates - Instellingen"), page);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    title->setFont(titleFont);
    layout->addWidget(title);

    auto *form = new QFormLayout;
    CBs_osversion = new QComboBox(page);
    CBs_osversion->setObjectName(QStringLiteral("CBs_osversion"));
    CBs_osversion->addItems(osVersionItems());
    form->addRow(QStringLiteral("Operating System : "), CBs_osversion);
    EDs_hostname = new QLineEdit(page);
    EDs_hostname->setObjectName(QStringLiteral("EDs_hostname"));
    form->addRow(QStringLiteral("Servernaam : "), EDs_hostname);
    EDs_port = new QSpinBox(page);
    EDs_port->setObjectName(QStringLiteral("EDs_port"));
    EDs_port->setRange(1, 65535);
    EDs_port->setButtonSymbols(QAbstractSpinBox::NoButtons);
    form->addRow(QStringLiteral("Poort :"), EDs_port);
    CBs_protocol = new QComboBox(page);
    CBs_protocol->setObjectName(QStringLiteral("CBs_protocol"));
    CBs_protocol->addItems(protocolItems());
    form->addRow(QStringLiteral("Protocol : "), CBs_protocol);
    layout->addLayout(form);
    layout->addStretch();

    auto *buttons = new QHBoxLayout;
    BTNs_ok = new QPushButton(QStringLiteral("Ok"), page);
    BTNs_ok->setObjectName(QStringLiteral("BTNs_ok"));
    BTNs_cancel = new QPushButton(QStringLiteral("Annuleren"), page);
    BTNs_cancel->setObjectName(QStringLiteral("BTNs_cancel"));
    for (QPushButton *b : { BTNs_ok, BTNs_cancel }) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    buttons->addStretch();
    buttons->addWidget(BTNs_ok);
    buttons->addWidget(BTNs_cancel);
    layout->addLayout(buttons);

    // activated fires for a choice by the user, not for setCurrentIndex. ReadSettings can
    // therefore select the stored protocol without its stored port being replaced by the default
    // one.
    connect(
        CBs_protocol, &QComboBox::activated, this, [this](int index) { onProtocolChosen(index); });
    connect(BTNs_ok, &QPushButton::clicked, this, [this] { onSettingsOk(); });
    connect(BTNs_cancel, &QPushButton::clicked, this, [this] { onSettingsCancel(); });
    return page;
}

// A QIcon does not tell which picture it was made from, so the name is also kept as a property
// that can be compared later.
void TMainForm::setIcon(QPushButton *button, const QString &iconName)
{
    button->setIcon(QIcon(QStringLiteral(":/updater/%1.svg").arg(iconName)));
    button->setProperty("iconName", iconName);
}

// Gives null for an unknown code, which the callers test. The pointer refers into the fixed array
// m_modules and stays valid as long as the window does.
TMainForm::ModuleUi *TMainForm::moduleFor(const QString &code)
{
    for (ModuleUi &m : m_modules)
        if (m.module->code == code)
            return &m;
    return nullptr;
}

// Collects the Curr... values, not the fields on the settings page, so edits that were not
// confirmed have no effect on connections or downloads.
TUpdaterSettings TMainForm::currentSettings() const
{
    TUpdaterSettings s;
    s.OSVersion = CurrOSVersion;
    s.HostName = CurrHostName;
    s.Port = CurrPort;
    s.Protocol = CurrProtocol;
    s.UpdateKey = CurrUpdateKey;
    return s;
}

void TMainForm::TestWriteAccess()
{
    // A file of our own, under a name no user file has; removed again when it goes.
    QTemporaryFile probe(m_folders.program + QLatin1String("qv5updates-schrijftest-XXXXXX.tmp"));
    // The text is 6 bytes long: four letters plus CR and LF. The flush pushes them out of Qt's
    // buffer, so a failure that appears only on the real write is noticed too. A failed probe
    // shows a message but blocks nothing.
    const bool ok = probe.open() && probe.write("Test\r\n") == 6 && probe.flush();
    if (!ok)
        showError(QStringLiteral(
            "FOUT : Geen schrijfrechten in map, Gelieve eerste de rechten in te stellen !"));
}

void TMainForm::ReadSettings()
{
    const TUpdaterSettings s = readUpdaterSettings(m_folders.settings);
    int os = CBs_osversion->findText(s.OSVersion);
    // A stored system that is not in the list falls back to Win64. CurrOSVersion is read back from
    // the box below, so the fallback is also what the server is asked for.
    if (os < 0)
        os = CBs_osversion->findText(QStringLiteral("Win64"));
    CBs_osversion->setCurrentIndex(os);
    EDs_hostname->setText(s.HostName);
    EDs_port->setValue(s.Port);
    CBs_protocol->setCurrentIndex(CBs_protocol->findText(s.Protocol));
    CurrOSVersion = CBs_osversion->currentText();
    CurrHostName = s.HostName;
    CurrPort = s.Port;
    CurrProtocol = s.Protocol;
    CurrUpdateKey = s.UpdateKey;
}

void TMainForm::SetupConnection()
{
    // The qualified name is needed: inside the class, the member SetupConnection hides the free
    // function of the same name.
    ksb::updater::SetupConnection(*DSConnection, currentSettings(), TConnectionUse::Window);
}

// Reads the version files of all modules. The first call also decides which modules count as
// installed and how high the window is; later calls only refresh texts and keys. A module that
// appears while the window is open therefore stays hidden until the next start.
void TMainForm::LoadLocalVersions(bool first)
{
    int clientHeight = height();
    if (first)
        clientHeight = kBarsHeight;
    // The buttons stay off after a reload, since the comparison with the server has to be made
    // again; CheckModule and CheckAllModules turn them back on.
    for (ModuleUi &m : m_modules)
        m.download->setEnabled(false);
    BTNdownloadALL->setEnabled(false);

    for (ModuleUi &m : m_modules) {
        const TLocalVersion v = readLocalVersion(m_folders.program, *m.module);
        if (!v.present)
            continue;
        if (first) {
            m.panel->show();
            // Each module found adds one panel to the height of the bars: with two modules the
            // window becomes 108 + 2 * 84 = 276 high.
            clientHeight += kModuleHeight;
            m.installed = true;
        }
        // Reached with false when a version file turned up after the start.
        if (!m.installed)
            continue;
        m.localKnown = v.readable;
        if (v.readable) {
            m.lokaal->setText(v.text());
            m.localKey = v.key();
        } else {
            // One unreadable version file must not hide the modules after it; its module
            // is offered any build the server has.
            m.lokaal->setText(QStringLiteral("?"));
            showError(QStringLiteral("FOUT : bij inlezen Lokale versie : %1 : %2")
                          .arg(m.module->code, v.error));
        }
    }
    if (first)
        setFixedSize(kDesignedWidth, clientHeight);
}

void TMainForm::onControle()
{
    // Cleared here and not in CheckAllModules, so that the check after a download does not wipe a
    // message from LoadLocalVersions that came just before it.
    clearError();
    CheckAllModules();
}

// Asks the server for one module after another on the window's own thread, so the window does not
// react meanwhile. CheckModule catches its own failures, so one failing module does not keep the
// next from being checked.
void TMainForm::CheckAllModules()
{
    BusyCursor busy;
    for (ModuleUi &m : m_modules) {
        m.download->setEnabled(false);
        setIcon(m.download, kGreen);
    }
    BTNdownloadALL->setEnabled(false);
    // Back to green first, because CheckModule only ever turns this button red: one newer module
    // is enough, and a later module that is up to date must not undo it.
    setIcon(BTNdownloadALL, kGreen);
    for (ModuleUi &m : m_modules)
        if (m.installed)
            CheckModule(m);
    // Enabled even when nothing newer was found; onDownloadAll then simply finds no red button.
    BTNdownloadALL->setEnabled(true);
}

void TMainForm::CheckModule(ModuleUi &m)
{
    const QString code = m.module->code;
    // The table is shared by all modules. A row left from the previous one would make the count
    // below 2 instead of 1 and the answer would be ignored.
    CDSv->Close();
    m.laatste->setText(QStringLiteral("???"));
    try {
        if (DSConnection->Connected())
            DSConnection->Close();
        DSConnection->Open();
        TServerMethodsClient proxy(*DSConnection, false);
        TQVVersion asked;
        asked.OSversion = CurrOSVersion;
        asked.App = code;
        const std::unique_ptr<ksb::datasnap::TFDJSONDataSets> container
            = proxy.GetVersions(asked, true);
        if (container) {
            if (ksb::memtable::TFDMemTable *versions
                = container->GetDataSet(QStringLiteral("VERSIONS")))
                CDSv->AppendData(*versions);
            if (CDSv->Active() && CDSv->RecordCount() == 1) {
                CDSv->First();
                // Kept beyond this call: StartDownload later requests exactly this build, file
                // names included, without asking the server again.
                TQVVersion &v = *m.latest;
                v.OSversion = CurrOSVersion;
                v.App = code;
                v.QVVersie = CDSv->FieldByName(QStringLiteral("qvversie")).AsInteger();
                v.AppVersie = CDSv->FieldByName(QStringLiteral("appversie")).AsInteger();
                v.ServerVersie = CDSv->FieldByName(QStringLiteral("serverversie")).AsInteger();
                v.InterneVersie = CDSv->FieldByName(QStringLiteral("interneversie")).AsInteger();
                v.ClientVersie = CDSv->FieldByName(QStringLiteral("clientversie")).AsInteger();
                v.FileNames = CDSv->FieldByName(QStringLiteral("fnames")).AsString();
                m.laatste->setText(QStringLiteral("%1.%2.%3.%4")
                                       .arg(v.QVVersie)
                                       .arg(v.AppVersie)
                                       .arg(v.ServerVersie)
                                       .arg(v.ClientVersie));
                const TVersionKey serverKey
                    = versionKey(v.QVVersie, v.AppVersie, v.ServerVersie, v.ClientVersie);
                // Only a strictly newer build turns red. With an equal or older one the icon is
                // green but the button is still enabled further down, so the same build can be
                // fetched again by hand. InterneVersie takes no part in the comparison.
                if (!m.localKnown || serverKey > m.localKey) {
                    setIcon(m.download, kRed);
                    setIcon(BTNdownloadALL, kRed);
                } else {
                    setIcon(m.download, kGreen);
                }
                // A module being downloaded is not offered again until that ends.
                m.download->setEnabled(!m_running.contains(code));
            }
        }
        DSConnection->Close();
    } catch (const std::exception &e) {
        DSConnection->Close();
        // The version text may already have been set when the exception came, so it is put back to
        // unknown.
        m.laatste->setText(QStringLiteral("???"));
        showError(
            QStringLiteral("FOUT : bij inlezen Laatste versies : %1 : %2").arg(code, textOf(e)));
    }
    CDSv->Close();
}

// Does nothing for an unknown code, for a module already being downloaded, or while no build from
// the server has been stored in `latest`.
void TMainForm::StartDownload(const QString &code)
{
    ModuleUi *m = moduleFor(code);
    if (!m || m_running.contains(code) || m->latest->App.isEmpty())
        return;
    const TQVVersion &v = *m->latest;
    // The thread gets the settings and version values at construction and keeps its own. A new
    // check may overwrite `latest`, or the user may change the settings, without affecting a
    // running download.
    auto *thread = new TDownloadThread(currentSettings(), m_folders, v.OSversion, v.App, v.QVVersie,
        v.AppVersie, v.ServerVersie, v.InterneVersie, v.ClientVersie, v.FileNames, this);
    // Entered before the start, so a check made during the download finds the code here and leaves
    // the button disabled.
    m_running.insert(code, thread);
    m->download->setEnabled(false);
    connect(thread, &TDownloadThread::progress, this,
        [this](const QString &app, const QString &name, qint64 received, qint64 total) {
            ShowProgress(app, name, received, total);
        });
    connect(thread, &TDownloadThread::fileDone, this, [this](const QString &app) {
        // Back to 0 so that the next file counts as new in ShowProgress and gets its name shown,
        // even if it is exactly as large as the last one.
        if (ModuleUi *mod = moduleFor(app))
            mod->progress->setMaximum(0);
    });
    // The end reaches the window queued; closing the window may have stopped and freed
    // the download before the window handles it.
    connect(thread, &QThread::finished, this, [this, guard = QPointer<TDownloadThread>(thread)] {
        if (guard)
            DownloadFinished(guard);
    });
    thread->start();
}

void TMainForm::onDownloadAll()
{
    // Only CheckModule sets red, and it runs for installed modules only, so hidden ones are never
    // started. A module that is still red while it downloads is turned away by StartDownload.
    for (ModuleUi &m : m_modules)
        if (m.download->property("iconName").toString() == kRed)
            StartDownload(m.module->code);
}

void TMainForm::ShowProgress(
    const QString &app, const QString &fileName, qint64 received, qint64 total)
{
    ModuleUi *m = moduleFor(app);
    if (!m)
        return;
    // Progress bars count in int; very large files are counted in KiB.
    const int shift = total > INT_MAX ? 10 : 0;
    // For 3 GiB the total of 3221225472 exceeds INT_MAX, so the maximum becomes 3145728 KiB. The
    // received count below must use the same shift or the bar would be out of scale.
    const int maximum = int(total >> shift);
    // A maximum of 0 means a new file. A different maximum means the total changed during the
    // file, as when the answer's length gives way to the file's size.
    if (m->progress->maximum() == 0 || m->progress->maximum() != maximum) {
        m->progress->show();
        m->progress->setMaximum(maximum);
        m->progressLabel->setText(QLatin1String("Downloading ") + fileName + QLatin1String("..."));
    }
    m->progress->setValue(int(received >> shift));
}

// Clears up after a download, whether it succeeded or not, and brings the window up to date. The
// order matters: the code leaves m_running first, otherwise CheckModule would keep the button
// disabled.
void TMainForm::DownloadFinished(TDownloadThread *thread)
{
    const QString code = thread->App;
    const bool ok = thread->succeeded();
    const QString error = thread->errorText();
    m_running.remove(code);
    // finished is emitted from the thread shortly before it really ends, and a QThread must not be
    // destroyed while running. The wait covers that short rest.
    thread->wait();
    thread->deleteLater();
    if (ModuleUi *m = moduleFor(code)) {
        m->progress->hide();
        m->progress->setMaximum(0);
        m->progressLabel->clear();
    }
    // The local versions come before the check, so that CheckModule compares the server's build
    // with the one just installed and not with the old key.
    LoadLocalVersions(false);
    CheckAllModules();
    // Shown after the check, which may replace messages of its own.
    if (!ok)
        showError(QStringLiteral("FOUT : bij downloaden : %1 : %2").arg(code, error));
    emit downloadHandled(code, ok);
}

void TMainForm::onProtocolChosen(int index)
{
    const int port = defaultPortFor(CBs_protocol->itemText(index));
    // Without a positive default for the chosen protocol, the port already entered is kept.
    if (port > 0)
        EDs_port->setValue(port);
}

// Saves first and takes the values over only if that worked: when writing throws, the Curr...
// members keep the old settings. The connection is set up again in both cases, and the main page
// comes back because the error label is there.
void TMainForm::onSettingsOk()
{
    TUpdaterSettings s;
    s.OSVersion = CBs_osversion->currentText();
    s.HostName = EDs_hostname->text().trimmed();
    s.Port = EDs_port->value();
    s.Protocol = CBs_protocol->currentText();
    // The page has no field for this value, so it is carried over; otherwise saving would write it
    // back empty.
    s.UpdateKey = CurrUpdateKey;
    try {
        writeUpdaterSettings(m_folders.settings, s);
        CurrOSVersion = s.OSVersion;
        CurrHostName = s.HostName;
        CurrPort = s.Port;
        CurrProtocol = s.Protocol;
    } catch (const std::exception &e) {
        showError(QStringLiteral("FOUT : %1").arg(textOf(e)));
    }
    SetupConnection();
    m_pages->setCurrentWidget(m_mainPage);
}

void TMainForm::onSettingsCancel()
{
    m_pages->setCurrentWidget(m_mainPage);
}

// There is one label for all messages, so a newer message replaces the one before it. An empty
// text hides the label.
void TMainForm::showError(const QString &text)
{
    LBLerror->setText(text);
    LBLerror->setVisible(!text.isEmpty());
}

void TMainForm::clearError()
{
    LBLerror->clear();
    LBLerror->hide();
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == LBLerror && event->type() == QEvent::MouseButtonRelease) {
        clearError();
        // True ends the handling of this release; all other events go on to the base class, so the
        // label behaves normally otherwise.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Ends all downloads and returns only when their threads are gone. The map is emptied first, so a
// second call finds nothing to do.
void TMainForm::stopDownloads()
{
    const auto threads = m_running.values();
    m_running.clear();
    // All threads are asked to stop before any is waited for, so they wind down side by side and
    // the waits do not add up. Disconnecting first keeps new reports from reaching a window that
    // is closing.
    for (TDownloadThread *t : threads) {
        disconnect(t, nullptr, this, nullptr);
        t->requestStop();
    }
    for (TDownloadThread *t : threads)
        delete t; // waits for the thread
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // The close is held up until the threads have ended, and is then accepted without asking the
    // user.
    stopDownloads();
    event->accept();
}
