#pragma once

// The user's own mail settings: the provider through which the server sends mail on the
// user's behalf, with, where the provider allows it, the user's server address, port and
// TLS/SSL mode, the mail login and password, and a test message. The stored password is
// never shown. Saving ends the dialog with 1; a refusal keeps it open.

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TDMForm;

class TUSER1001Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TUSER1001Form)
public:
    // dm: the main data module (not owned).
    TUSER1001Form(TDMForm *dm, QWidget *owner);

    // A provider row of "cl_emailservers".
    struct MailServer {
        int id = 0;
        QString omschrijving;
        bool useUserSettings = false;
        QString serverAddr;
        int port = 0;
        QString tlsVersion;
    };

    bool BezigMetOpstarten = false;
    std::vector<int> ServerIDList;
    std::vector<MailServer> CDSms;

    QLineEdit *EDemailadres;
    QComboBox *CBmail_servers;
    QGroupBox *GRBuseusersettings;
    QLineEdit *EDmail_serveraddr;
    QSpinBox *EDmail_port;
    QComboBox *CBmail_tlsversions;
    QLineEdit *EDmail_loginname;
    QLineEdit *EDmail_password;
    QCheckBox *CHshowpassword;
    QLineEdit *EDmail_testrecipient;
    QPushButton *BTNtestmail;
    QPushButton *BTNopslaan;

private:
    void FillProviders();
    void ShowProvider(int id);
    const MailServer *FindServer(int id) const;
    void Save();
    void SendTest();

    TDMForm *m_dm; // not owned
};
