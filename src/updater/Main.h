#pragma once

// The updater's window: per installed module the local and the latest build, marks for
// newer builds, downloads of one module or all, and the update-server settings.

#include "UpdateVersions.h"

#include <array>
#include <memory>
#include <QMap>
#include <QPointer>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class TDownloadThread;
class TQVVersion;

namespace ksb::datasnap {
class TDSConnection;
}
namespace ksb::memtable {
class TFDMemTable;
}

class TMainForm : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TMainForm)

public:
    // The folders default to the current directory and the user's documents and
    // downloads folders.
    explicit TMainForm(
        const ksb::updater::TUpdaterFolders &folders = ksb::updater::TUpdaterFolders::fromSystem(),
        QWidget *parent = nullptr);
    // Stops running downloads and waits for them before anything they report to goes.
    ~TMainForm() override;

    // The settings in use (after start or the last confirmed change).
    ksb::updater::TUpdaterSettings currentSettings() const;
    // Downloads still running.
    int runningDownloads() const { return int(m_running.size()); }

    // Checks every present module on the update server.
    void CheckAllModules();
    // Starts the download of the build shown for a module ("KSB", ...), unless one runs.
    void StartDownload(const QString &code);

signals:
    // A download ended and the versions were read and checked again.
    void downloadHandled(const QString &code, bool succeeded);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct ModuleUi {
        const ksb::updater::TUpdateModule *module = nullptr;
        QWidget *panel = nullptr;
        QGroupBox *group = nullptr;
        QLabel *lokaal = nullptr;
        QLabel *laatste = nullptr;
        QPushButton *download = nullptr;
        QProgressBar *progress = nullptr;
        QLabel *progressLabel = nullptr;
        bool installed = false;
        ksb::updater::TVersionKey localKey;
        bool localKnown = false;
        std::unique_ptr<TQVVersion> latest; // the server's latest build, the button's tag
    };

    QWidget *buildMainPage();
    QWidget *buildSettingsPage();
    void buildModuleGroup(ModuleUi &m, QWidget *parent);
    ModuleUi *moduleFor(const QString &code);
    void setIcon(QPushButton *button, const QString &iconName);

    void TestWriteAccess();
    void ReadSettings();
    void SetupConnection();
    void LoadLocalVersions(bool first);
    void CheckModule(ModuleUi &m);
    void DownloadFinished(TDownloadThread *thread);
    void ShowProgress(const QString &app, const QString &fileName, qint64 received, qint64 total);
    void showError(const QString &text);
    void clearError();
    void stopDownloads();

    void onControle();
    void onDownloadAll();
    void onProtocolChosen(int index);
    void onSettingsOk();
    void onSettingsCancel();

    ksb::updater::TUpdaterFolders m_folders;
    QString CurrOSVersion;
    QString CurrHostName;
    QString CurrProtocol;
    int CurrPort = 8002;
    QString CurrUpdateKey;
    int CurrTitleBarHeight = 0;

    std::array<ModuleUi, 4> m_modules;
    std::unique_ptr<ksb::datasnap::TDSConnection> DSConnection;
    std::unique_ptr<ksb::memtable::TFDMemTable> CDSv;
    QMap<QString, TDownloadThread *> m_running; // by module code; threads owned by this window

    QStackedWidget *m_pages = nullptr;
    QWidget *m_mainPage = nullptr;
    QWidget *m_settingsPage = nullptr;
    QPushButton *BTNcontrole = nullptr;
    QPushButton *BTNdownloadALL = nullptr;
    QPushButton *BTNsettings = nullptr;
    QLabel *LBLerror = nullptr;
    QComboBox *CBs_osversion = nullptr;
    QLineEdit *EDs_hostname = nullptr;
    QSpinBox *EDs_port = nullptr;
    QComboBox *CBs_protocol = nullptr;
    QPushButton *BTNs_ok = nullptr;
    QPushButton *BTNs_cancel = nullptr;
};
