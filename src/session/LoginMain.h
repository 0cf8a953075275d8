#pragma once

// The login window ("Inloggen"), shown without making it modal. It reads the
// authentication server's address and the last customer id, user name and display
// profile from the Par folder (or from the "-rdweb" command line), lets the user choose a
// display profile and a scale, prepares the connection for the authentication server,
// runs the login thread, shows its progress, and on success copies the login result into
// the client state, remembers the login in "Login.par" and fires OnLogin.
//
// States: input (login panel), waiting (wait panel, Cancel disabled), failed (wait panel
// with the stop picture, the status text and BTNok, which leads back to input), done
// (closed, ModalResult 1, OnLogin fired). Cancel closes with ModalResult 2 and fires
// OnLogin; Escape and the close box only close.

#include "BASE500Objects.h"
#include "DSConnection.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSlider;
class TLoginThread;

class TLoginMainForm : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TLoginMainForm)
public:
    explicit TLoginMainForm(QWidget *parent = nullptr);
    ~TLoginMainForm() override;

    // The connection (not owned) and the application name of the login.
    void OpstartParams(ksb::datasnap::TDSConnection *pConnection, const QString &pApplicationName);

    int ModalResult() const { return m_modalResult; }

    void ReadLoginParams();
    void StartLogin();
    void AfterLogin(TLoginThread *Sender);
    void ParseUserRoles();
    void ShowStatus(const QString &pOpmerking);
    void UpdateLoginButton();
    void LoadDisplayProfiles();
    void ManageDisplayProfiles();
    void LoadScale();
    void ApplyScale(int pPercent);
    void SaveScale();
    void WriteLoginPar();
    void EditServerSettings();

    // The display-profile key of the user field and the chosen profile ("jan_0").
    QString ProfileKey() const;

    ksb::datasnap::TDSConnection *MyConnection = nullptr; // not owned
    QString LoginPar;
    QString AuthHostname;
    QString AuthPort;
    bool BezigMetOpstarten = false;
    std::function<void(TLoginMainForm *sender)> OnLogin;
    int CurrKlantID = 0;
    bool IsLoggedIn = false;
    int LoginError = 0;
    bool NewVersionAvailable = false;
    TVersie LastVersion;
    QString ApplicationName;

    // Installed by the main window: re-lays it after the user changed the scale here.
    static inline std::function<void()> MainFormRescale;

    QWidget *PANELscale;
    QWidget *PanelWait;
    QProgressBar *AniIndicator1;
    QLabel *Image1;
    QLabel *LBLtekst;
    QPushButton *BTNok;
    QWidget *PanelLogin;
    QLabel *BMPlogo;
    QSlider *TBuserschaal;
    QPushButton *BTNwijzigen;
    QLineEdit *EDgebruiker;
    QLineEdit *EDpass;
    QLabel *LBLcapital;
    QComboBox *CBdisplayprofiles;
    QPushButton *BTNmanageprofiles;
    QPushButton *BTNLogin;
    QPushButton *BTNCancel;
    QLabel *LBLversie;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildControls();
    void FailureState();
    void BTNokClick();
    void Cancel();
    void RestorePosition();
    void ProfileChanged();
    void UpdateCapsLock();

    int m_modalResult = 0;
    QPointer<TLoginThread> m_thread;
};
