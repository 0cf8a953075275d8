#pragma once

// The main menu window ("QV5 Ksb"): a narrow column that hands the user over to the
// login, opens a dossier and its fiscal year, shows the menu groups the user may use and
// opens the module windows from its buttons. Closing it ends the program.
//
// Module windows are reached through the opener registry (WindowRegistry.h in src/session); a button
// whose window nobody registered is disabled. Session services the data module does not
// offer yet are skipped (ShellServices.h).
//
// Errors: a menu button whose window cannot be opened or whose job cannot be queued, the
// dossier start and the count of pending documents show the failure as a message and the
// menu goes on; closing never fails.

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>

class QFontMetrics;
class QMenu;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class TDMForm;
class TUSER1000Form;

// Shared window references; set by the dossier start and the menu.
extern QPointer<QWidget> RelationsWindow;
extern QPointer<QWidget> LedgerWindow;
extern QPointer<QWidget> ReportArchiveWindow;
extern QPointer<QWidget> UserPrefsWindow;
// The CRM data module of the open dossier (none while no module provides it).
extern QPointer<QObject> dmCRM;

// The grid style of "KSBstyle.ini" in the Par folder into the client state (defaults
// when the file is missing). Used at start and after the user changed the style.
void LoadGridStyleSettings(const QString &parFolder);
// True when the first argument after the program is exactly "-rdweb" (case counts): the
// login then takes server, customer and user from the following arguments.
bool IsRDWebStart(const QStringList &arguments);

// The lines a menu button shows of its text in `room` pixels: a line that fits as it is,
// a longer one wrapped at its blanks, a word longer than the room cut with "…".
QStringList MenuButtonLines(const QString &text, const QFontMetrics &metrics, int room);

// Writes the client state's style and grid values into "KSBstyle.ini".
void SaveGridStyleSettings(const QString &parFolder);

class TMainForm : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TMainForm)
public:
    // dm: the main data module (not owned), alive as long as this window.
    explicit TMainForm(TDMForm *dm, QWidget *parent = nullptr);
    ~TMainForm() override;

    void Login();
    void MainForm_LoadStyle();
    void UpdateStartButtonText();
    void UpdateVoorlopigeBoekingen();
    void CloseAllForms(bool pBoekjaar);

    // The login window's end (Sender: the login window; modal result 1 = logged in).
    void LoginFinished(QObject *Sender);

    // Openers (find-or-create among the windows this window owns).
    QWidget *FindOrCreateForm(const QString &className);
    QWidget *ShowModuleForm(const QString &className);
    QWidget *CreateModuleForm(const QString &className);

    // Dossier start, switch and re-login.
    bool OpenDossierAndYear();
    bool ResetSession();
    void BTNdossierClick();
    void BTNloginClick();

    // Check and report jobs of the menu.
    void StartBoekhoudcontrole();
    void StartDossierControle();
    void Centralisatie();
    void PrintAnalyticMatrix();
    void PrintAnalyticHistory();

    bool Opgestart = false;
    bool LoggedIN = false;

    QWidget *PANELscale;
    QWidget *LYlogin;
    QPushButton *BTNgebruiker;
    QPushButton *BTNlogin;
    QWidget *LYdossier;
    QPushButton *BTNdossier;
    QPushButton *BTNswitch;
    QStackedWidget *TCmain;
    QWidget *TSdossier;
    QScrollArea *SBdos;
    QWidget *TSpar;
    QScrollArea *SBpar;
    QMenu *PMsaveposition;

    // Dossier page groups.
    QPushButton *BTNdashboard, *BTNstart, *BTNopvolging, *BTNdagboeken, *BTNbalansen, *BTNinv, *BTNanalytisch,
        *BTNextra;
    QWidget *LTStart, *LTDagboeken, *LTinv, *LTanl, *LTExtra;
    // Parameters page groups.
    QPushButton *BTNparalg, *BTNparksb, *BTNparbj, *BTNparcrm, *BTNparafs;
    QWidget *LTparAlgemeen, *LTparKSB, *LTparBJ, *LTparCRM, *LTparafs;
    // Menu buttons the window itself changes.
    QPushButton *BTNbrs, *BTNaan, *BTNver, *BTNfin, *BTNdiv, *BTNbtwa, *BTNrap, *BTNperjppar, *BTNperjp,
        *BTNosspar, *BTNparbet;

    // A menu button by its object name (nullptr when none).
    QPushButton *menuButton(const QString &name) const;

signals:
    // The window has closed (the program ends).
    void Closed();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void BuildControls();
    QPushButton *AddGroupButton(QVBoxLayout *column, const QString &name, const QString &text, bool toggle);
    QWidget *AddGroupLayout(QVBoxLayout *column, const QString &name);
    QPushButton *AddMenuButton(QWidget *group, const QString &name, const QString &text);
    // Shows a module window beside the menu, in front. A window shown so is a window of its
    // own, not a dialog of the menu: the window system keeps a dialog above the window that
    // owns it, and the menu must come to the front when the user clicks it.
    static void ShowBesideMenu(QWidget *w);
    // Only makes it a window of its own, as above, before it is shown.
    static void AsOwnWindow(QWidget *w);
    // Connects a menu button to what it does; a failure is shown as a message.
    void onClick(QPushButton *button, std::function<void()> action);
    void WireOpeners();
    void WireSingle(const QString &button, const QString &className, const QString &entry = QString(),
                    const QVariantList &args = {});
    void WireNew(const QString &button, const QString &className, const QString &entry,
                 const QVariantList &args);

    void FirstActivation();
    void ResetMenu();
    void UpdateMenuState();
    void SwitchMenuTab();
    void ShowMenuPage(int index);
    template <class T>
    void PrintAnalytic(bool matrix);
    void ToggleGroup(QPushButton *button, QWidget *group, bool dagboeken);
    void LoadMainFormPosition();
    void SaveMainFormPosition();
    void ApplyScale();
    void FreeModuleForms();
    void BTNgebruikerClick();
    void BTNrealignformsClick();
    void ResetFormPositions(QWidget *owner);
    bool ChooseDossierFallback();
    void StartDossierWindows();

    TDMForm *m_dm; // not owned
    bool m_closing = false;
    bool m_resetting = false;      // a reset is stopping the job poller (event loop runs)
    bool m_closeAfterReset = false; // the user closed the window during that reset
    std::map<QPushButton *, std::function<bool()>> m_available; // when a menu button can work
};

// The main window of the running program (the program's start creates it).
extern TMainForm *MainForm; // not owned here
