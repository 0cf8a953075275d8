/*
 * Lets the user choose a mail provider and edit the address, server and login details that go with
 * it, then stores them on the server or sends a test message with them. The constructor builds the
 * controls, loads the provider table and shows the provider held in the session variables of
 * ClientVar. Choosing another provider refills the fields from either that provider's row or the
 * user's session values. Save and SendTest both read the controls as they stand; only a successful
 * Save copies them back to the session variables, so those keep matching what the server accepted.
 */
#include "USER1001.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "MemTable.h"
#include "MessageBox.h"
#include "ServerMethods.h"
#include "ShellServices.h"
#include "TFDJSONDataSets.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <algorithm>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace ClientVar;

namespace {

// A missing column gives an empty text instead of a failure, so callers that convert it with
// toInt() get 0.
QString fieldText(ksb::memtable::TFDMemTable &t, const char *name)
{
    const auto *f = t.FindField(QLatin1String(name));
    return f ? f->AsString() : QString();
}

} // namespace

// Signals are connected before the data is loaded, so the loading at the end runs under
// BezigMetOpstarten to keep the provider handler quiet.
TUSER1001Form::TUSER1001Form(TDMForm *dm, QWidget *owner) : QDialog(owner), m_dm(dm)
{
    setObjectName(QStringLiteral("USER1001Form"));
    setWindowTitle(QStringLiteral("Wijzigen E-mailinstellingen gebruiker"));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QFormLayout;
    EDemailadres = new QLineEdit(this);
    EDemailadres->setObjectName(QStringLiteral("EDemailadres"));
    CBmail_servers = new QComboBox(this);
    CBmail_servers->setObjectName(QStringLiteral("CBmail_servers"));
    top->addRow(QStringLiteral("E-mail adres  :"), EDemailadres);
    top->addRow(QStringLiteral("E-mail provider  :"), CBmail_servers);
    layout->addLayout(top);

    GRBuseusersettings = new QGroupBox(QStringLiteral("Specifieke instellingen"), this);
    GRBuseusersettings->setObjectName(QStringLiteral("GRBuseusersettings"));
    auto *specific = new QFormLayout(GRBuseusersettings);
    EDmail_serveraddr = new QLineEdit(GRBuseusersettings);
    EDmail_serveraddr->setObjectName(QStringLiteral("EDmail_serveraddr"));
    EDmail_port = new QSpinBox(GRBuseusersettings);
    EDmail_port->setObjectName(QStringLiteral("EDmail_port"));
    // A QSpinBox stops at 99 by default, so without this range a port such as 587 would be cut
    // down to 99.
    EDmail_port->setRange(0, 65535);
    CBmail_tlsversions = new QComboBox(GRBuseusersettings);
    CBmail_tlsversions->setObjectName(QStringLiteral("CBmail_tlsversions"));
    // These texts are also the stored values: Save sends the chosen text and ShowProvider looks it
    // up again with findText, so rewording an entry breaks the match with settings already stored.
    // The first entry must stay at index 0, because it stands for an empty TLS value.
    CBmail_tlsversions->addItems({QStringLiteral("(Geen TLS/SSL verificatie)"), QStringLiteral("TLS v1"),
                                  QStringLiteral("TLS v1.1"), QStringLiteral("TLS v1.2"), QStringLiteral("SSL v2"),
                                  QStringLiteral("SSL v2.3"), QStringLiteral("SSL v3"), QStringLiteral("TLS v1.2 (imp)"),
                                  QStringLiteral("SSL v2.3 (imp)")});
    specific->addRow(QStringLiteral("Server adres : "), EDmail_serveraddr);
    specific->addRow(QStringLiteral("Poort : "), EDmail_port);
    specific->addRow(QStringLiteral("TLS/SSL Verificatie : "), CBmail_tlsversions);
    layout->addWidget(GRBuseusersettings);

    auto *loginBox = new QGroupBox(QStringLiteral("Login gegevens"), this);
    auto *loginForm = new QFormLayout(loginBox);
    EDmail_loginname = new QLineEdit(loginBox);
    EDmail_loginname->setObjectName(QStringLiteral("EDmail_loginname"));
    EDmail_password = new QLineEdit(loginBox);
    EDmail_password->setObjectName(QStringLiteral("EDmail_password"));
    EDmail_password->setEchoMode(QLineEdit::Password);
    CHshowpassword = new QCheckBox(QStringLiteral("Paswoord leesbaar weergeven"), loginBox);
    CHshowpassword->setObjectName(QStringLiteral("CHshowpassword"));
    loginForm->addRow(QStringLiteral("Login : "), EDmail_loginname);
    loginForm->addRow(QStringLiteral("Paswoord : "), EDmail_password);
    loginForm->addRow(QString(), CHshowpassword);
    layout->addWidget(loginBox);

    auto *testBox = new QGroupBox(QStringLiteral("Test E-mail"), this);
    auto *testRow = new QHBoxLayout(testBox);
    EDmail_testrecipient = new QLineEdit(testBox);
    EDmail_testrecipient->setObjectName(QStringLiteral("EDmail_testrecipient"));
    BTNtestmail = new QPushButton(QStringLiteral("Stuur test E-mailbericht"), testBox);
    BTNtestmail->setObjectName(QStringLiteral("BTNtestmail"));
    testRow->addWidget(new QLabel(QStringLiteral("Bestemmeling : "), testBox));
    testRow->addWidget(EDmail_testrecipient);
    testRow->addWidget(BTNtestmail);
    layout->addWidget(testBox);
    BTNopslaan = new QPushButton(QStringLiteral("Instellingen opslaan "), this);
    BTNopslaan->setObjectName(QStringLiteral("BTNopslaan"));
    layout->addWidget(BTNopslaan, 0, Qt::AlignRight);
    resize(570, 502);
    ksb::ui::installEnterAsTab(this);

    connect(CHshowpassword, &QCheckBox::toggled, this, [this](bool on) {
        EDmail_password->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password);
    });
    connect(CBmail_servers, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Clearing the list or selecting nothing reports index -1, which must not be used to read
        // ServerIDList.
        if (BezigMetOpstarten || index < 0 || index >= int(ServerIDList.size()))
            return;
        ShowProvider(ServerIDList[std::size_t(index)]);
    });
    connect(BTNopslaan, &QPushButton::clicked, this,
            [this] { ksb::shell::runReportingFailure([this] { Save(); }, this); });
    connect(BTNtestmail, &QPushButton::clicked, this,
            [this] { ksb::shell::runReportingFailure([this] { SendTest(); }, this); });

    BezigMetOpstarten = true;
    try {
        FillProviders();
        EDemailadres->setText(UserEmailAddress);
        // The handler ignores index changes at this point, so ShowProvider is called directly.
        // FindServer succeeding also means the id is in ServerIDList, since both lists are filled
        // together, so the search below cannot end at end().
        if (FindServer(User_Mail_ServerId)) {
            const auto it = std::find(ServerIDList.begin(), ServerIDList.end(), User_Mail_ServerId);
            CBmail_servers->setCurrentIndex(int(it - ServerIDList.begin()));
            ShowProvider(User_Mail_ServerId);
        } else {
            // Qt makes the first item added to an empty combo box current; resetting to -1 avoids
            // showing a provider the user never chose and makes Save ask for one.
            CBmail_servers->setCurrentIndex(-1);
        }
    } catch (...) {
        // If the flag stayed set after an exception, the provider handler would go on ignoring
        // choices wherever the flag is shared.
        BezigMetOpstarten = false;
        throw;
    }
    BezigMetOpstarten = false;
}

// Reloads the providers into three parallel lists: row i of the combo box, ServerIDList[i] and
// CDSms[i] describe the same provider. They must be filled and cleared together.
void TUSER1001Form::FillProviders()
{
    CBmail_servers->clear();
    ServerIDList.clear();
    CDSms.clear();
    TKSBServerMethodsClient proxy(m_dm->DSConnection(), false);
    std::unique_ptr<TResult> result;
    auto sets = proxy.S_Open_aTBL(QStringLiteral("cl_emailservers"), QStringLiteral("*"), QString(),
                                  QStringLiteral("ms_serverid"), -1, -1, result);
    // A failed request leaves all three lists empty, so no provider can be chosen and Save and
    // SendTest stop at their index check.
    if (!result || !result->IsSuccess || !sets || !sets->GetDataSet(QStringLiteral("TBL")))
        return;
    auto *t = sets->GetDataSet(QStringLiteral("TBL"));
    // Adding the first item changes the current index, which would otherwise run the provider
    // handler in the middle of the fill.
    CBmail_servers->blockSignals(true);
    for (t->First(); !t->Eof(); t->Next()) {
        MailServer s;
        s.id = fieldText(*t, "ms_serverid").toInt();
        s.omschrijving = fieldText(*t, "ms_omschrijving");
        const QString use = fieldText(*t, "ms_useusersettings").trimmed().toLower();
        // The flag is compared after trimming and lowering, so " J " counts as true, while "0",
        // "n" or an empty text counts as false.
        s.useUserSettings = use == QLatin1String("1") || use == QLatin1String("true") || use == QLatin1String("j");
        s.serverAddr = fieldText(*t, "ms_serveraddr");
        s.port = fieldText(*t, "ms_port").toInt();
        s.tlsVersion = fieldText(*t, "ms_tlsversion");
        CDSms.push_back(s);
        ServerIDList.push_back(s.id);
        CBmail_servers->addItem(s.omschrijving);
    }
    CBmail_servers->blockSignals(false);
}

// Returns a provider only when its id occurs exactly once: with ids 3, 5, 5 it finds 3 but gives
// null for 5. The pointer refers into CDSms and is valid until FillProviders runs again.
const TUSER1001Form::MailServer *TUSER1001Form::FindServer(int id) const
{
    int found = 0;
    const MailServer *server = nullptr;
    for (const MailServer &s : CDSms)
        if (s.id == id) {
            ++found;
            server = &s;
        }
    return found == 1 ? server : nullptr;
}

// Fills the server fields from the user's session values when the provider allows own settings,
// otherwise from the provider's row with the group disabled. An id that FindServer rejects leaves
// the fields as they were.
void TUSER1001Form::ShowProvider(int id)
{
    const MailServer *s = FindServer(id);
    if (!s)
        return;
    GRBuseusersettings->setEnabled(s->useUserSettings);
    const QString address = s->useUserSettings ? User_Mail_ServerAddr : s->serverAddr;
    const int port = s->useUserSettings ? User_Mail_Port : s->port;
    const QString tls = (s->useUserSettings ? User_Mail_TLSversion : s->tlsVersion).trimmed();
    EDmail_serveraddr->setText(address);
    EDmail_port->setValue(port);
    CBmail_tlsversions->setCurrentIndex(tls.isEmpty() ? 0 : CBmail_tlsversions->findText(tls));
    EDmail_loginname->setText(User_Mail_LoginName);
    // The password is not filled in from the session, so the box holds only what is typed after
    // the provider was last shown.
    EDmail_password->clear();
}

// Stores the settings for UserLoginName and closes the window with result 1. Without a chosen
// provider, or when the server refuses, it reports this and returns with the window open and the
// input intact.
void TUSER1001Form::Save()
{
    const int index = CBmail_servers->currentIndex();
    if (index < 0 || index >= int(ServerIDList.size())) {
        MsgError(1, {}, QStringLiteral("FOUT : Geen e-mail provider gekozen."), this);
        return;
    }
    const int serverId = ServerIDList[std::size_t(index)];
    // Index 0, the entry without TLS, and -1, no selection, both become an empty text;
    // ShowProvider turns an empty text back into index 0.
    const QString tls = CBmail_tlsversions->currentIndex() > 0 ? CBmail_tlsversions->currentText() : QString();
    TKSBServerMethodsClient proxy(m_dm->DSConnection(), false);
    // The server fields are sent even while their group is disabled; they then hold the provider's
    // own values.
    const auto result = proxy.S_CL_Users_UpdateMail(UserLoginName, serverId, EDmail_port->value(),
                                                    EDmail_serveraddr->text(), tls, EDemailadres->text(),
                                                    EDmail_loginname->text(), EDmail_password->text());
    if (!result || !result->IsSuccess) {
        MsgErrorEx(1, {}, QStringLiteral("E-mail instellingen konden niet worden opgeslagen"), result.get(), this);
        return;
    }
    MsgSuccess(1, {}, QStringLiteral("E-mail instellingen succesvol opgeslagen"));
    // The session variables change only after the server has accepted the values, because
    // ShowProvider and the next opening of this window read them.
    User_Mail_ServerId = serverId;
    User_Mail_LoginName = EDmail_loginname->text();
    User_Mail_Port = EDmail_port->value();
    User_Mail_ServerAddr = EDmail_serveraddr->text();
    User_Mail_TLSversion = tls;
    UserEmailAddress = EDemailadres->text();
    done(1);
}

// Sends the values on screen, not the stored ones, so settings can be tried before saving. The
// session variables stay unchanged and the window stays open whatever the outcome.
void TUSER1001Form::SendTest()
{
    const int index = CBmail_servers->currentIndex();
    if (index < 0 || index >= int(ServerIDList.size())) {
        MsgError(1, {}, QStringLiteral("FOUT : Geen e-mail provider gekozen."), this);
        return;
    }
    const QString tls = CBmail_tlsversions->currentIndex() > 0 ? CBmail_tlsversions->currentText() : QString();
    TKSBServerMethodsClient proxy(m_dm->DSConnection(), false);
    const auto result = proxy.S_CL_Users_SendTestMail(UserLoginName, ServerIDList[std::size_t(index)],
                                                      EDmail_port->value(), EDmail_serveraddr->text(), tls,
                                                      EDemailadres->text(), EDmail_loginname->text(),
                                                      EDmail_password->text(), EDmail_testrecipient->text());
    if (result && result->IsSuccess)
        MsgSuccess(0, {}, QStringLiteral("Bericht succesvol verstuurd, gelieve na te gaan als e-mailbericht is aangekomen"),
                   this);
    else
        MsgErrorEx(0, {}, QStringLiteral("Bericht kon niet worden verstuurd"), result.get(), this);
}
