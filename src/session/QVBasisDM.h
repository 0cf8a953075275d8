#pragma once

// The base of the client's data module: owns the session's one connection to the
// application server, the local folders and settings files, the users of the customer,
// the translatable resource strings and the login hand-over. TDMForm derives from it
// and is the only instance; every window reaches the connection, the users, the
// resource strings and the tray notices through it.
//
// Threads: everything runs on the user-interface thread, except DSConnection(), which
// worker threads may read (LockDS/UnlockDS guard only that read, not the use of the
// connection).
//
// Errors: server refusals and exceptions of the reads are shown to the user with the
// message dialogs and reported as false; Install raises when "Local.Par" exists but
// cannot be read.

#include "DSConnection.h"
#include "DateTime.h"
#include "MemTable.h"
#include "SessionSettings.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <mutex>

class TLoginMainForm;

class TQVBasisDM : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TQVBasisDM)
public:
    explicit TQVBasisDM(QObject *parent = nullptr);
    ~TQVBasisDM() override;

    // The local folders under the data root and the settings files of the Par folder.
    virtual void Install();
    // Opens the login window (not modal); always true.
    virtual bool Login();

    // The connection, read under the connection lock.
    ksb::datasnap::TDSConnection *DSConnection();
    void LockDS();
    void UnlockDS();

    // Text of a resource string in the current language column; empty when absent.
    QString LoadQVResourceString(const QString &pModule, int pId) const;
    // Writes the program's embedded data resource of that name to a file; failures are
    // swallowed.
    static void LoadQVResource(const QString &pResName, const QString &pFileDest);
    // Number format of the process: thousands " ", decimals ".".
    static void SetFormatSettings();

    // Full names of the users in list order (the login where no full name is known);
    // with pAllemaal "(Allemaal)" first.
    QStringList GetUserList(bool pAllemaal) const;
    // The login at an index of the list GetUserList built with the same flag.
    QString GetUserLogin(int pIndex, bool pAllemaal) const;

    // A tray notice now, or at pDateTime when that is not exactly -1.
    void TrayMessage(const QString &pTitle, const QString &pMessage, TDateTime pDateTime);
    // The password-change dialog and its call on the server.
    void ResetWachtwoord();

    void ReadVersions();
    bool LoadResourceStrings();
    bool LoadUsers();
    // The login window's end: after a successful login (modal result 1) or a cancel (2).
    void OnLoginDone(TLoginMainForm *Sender);

    // The five version fields of the version resource's lines; all 0 when a line is
    // missing or no number.
    static TVersie ParseVersions(const QStringList &lines);

    std::unique_ptr<ksb::datasnap::TDSConnection> FDSconnection;
    ksb::memtable::TFDMemTable CDSusers;
    ksb::memtable::TFDMemTable CDSresourcestrings;
    std::map<QString, QString> DTusers;
    QStringList SLUsers;
    // Set by the main window; called with the login window after it has closed.
    std::function<void(QObject *sender)> OnLogin;
    QPointer<TLoginMainForm> LoginMainForm; // the current login window

protected:
    // Called after a successful login, before OnLogin.
    virtual void LoginSucceeded() { }

private:
    void FillDesignResourceStrings();

    std::mutex FConnectionInUse;
};
