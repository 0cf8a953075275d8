#include "LoginMain.h"

#include "EditMemo.h"
#include "IniFile.h"
#include "Login2.h"
#include "LoginThread.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "PlatformCode.h"
#include "Presenter.h"
#include "SessionSettings.h"
#include "TextFile.h"
#include "WindowKit.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

using namespace ClientVar;

namespace {

QString displayText(QString text)
{
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

QLabel *label(const QString &name, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QPushButton *loginButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    ksb::ui::makePlainButton(b);
    return b;
}

} // namespace

TLoginMainForm::TLoginMainForm(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("LoginMainForm"));
    setWindowTitle(QStringLiteral("Inloggen"));
    BuildControls();

    BezigMetOpstarten = true;
    LoginPar.clear();
    EDpass->clear();
    UpdateCapsLock();
    UpdateLoginButton();
    LBLversie->setText(ProgrammaVersie.ToString());
    UserRekenen = true;
    ReadLoginParams();
    BezigMetOpstarten = false;
    UserLoginName = EDgebruiker->text();
    UserProfileKey = ProfileKey();
    LoadScale();
    RestorePosition();

    ksb::ui::installEnterAsTab(this);
    // After the Enter-as-Tab filter, so this one sees Enter in the password field first.
    qApp->installEventFilter(this);
}

TLoginMainForm::~TLoginMainForm()
{
    // The controls emit while Qt takes them down; this window must not react any more.
    qApp->removeEventFilter(this);
    CBdisplayprofiles->disconnect(this);
    TBuserschaal->disconnect(this);
    EDpass->disconnect(this);
    // A running login no longer waits for this window; its pending calls are dropped,
    // and it ends within the connection's time-outs.
    if (m_thread) {
        m_thread->RequestStop();
        QCoreApplication::removePostedEvents(this);
        const auto &settings = ksb::session::sessionSettings();
        m_thread->wait(settings.connectTimeoutMs + settings.readTimeoutMs + 1000);
    }
}

void TLoginMainForm::BuildControls()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    PANELscale = new QWidget(this);
    PANELscale->setObjectName(QStringLiteral("PANELscale"));
    outer->addWidget(PANELscale);
    auto *content = new QVBoxLayout(PANELscale);

    BMPlogo = label(QStringLiteral("BMPlogo"), QString(), PANELscale);
    BMPlogo->setAlignment(Qt::AlignCenter);
    content->addWidget(BMPlogo);

    PanelLogin = new QWidget(PANELscale);
    PanelLogin->setObjectName(QStringLiteral("PanelLogin"));
    auto *grid = new QGridLayout(PanelLogin);
    EDgebruiker = new QLineEdit(PanelLogin);
    EDgebruiker->setObjectName(QStringLiteral("EDgebruiker"));
    EDgebruiker->setMaxLength(15);
    EDpass = new QLineEdit(PanelLogin);
    EDpass->setObjectName(QStringLiteral("EDpass"));
    EDpass->setEchoMode(QLineEdit::Password);
    CBdisplayprofiles = new QComboBox(PanelLogin);
    CBdisplayprofiles->setObjectName(QStringLiteral("CBdisplayprofiles"));
    BTNmanageprofiles = loginButton(QStringLiteral("BTNmanageprofiles"), QStringLiteral("..."), PanelLogin);
    BTNwijzigen = loginButton(QStringLiteral("BTNwijzigen"), QStringLiteral("Wijzigen"), PanelLogin);
    LBLcapital = label(QStringLiteral("LBLcapital"), QStringLiteral("Opgepast! Capslock staat aan!"), PanelLogin);
    LBLcapital->setStyleSheet(QStringLiteral("color: #c0392b;"));
    LBLcapital->hide();
    TBuserschaal = new QSlider(Qt::Horizontal, PanelLogin);
    TBuserschaal->setObjectName(QStringLiteral("TBuserschaal"));
    TBuserschaal->setRange(50, 150);
    TBuserschaal->setValue(100);
    TBuserschaal->setToolTip(QStringLiteral("100"));

    auto *user = label(QStringLiteral("LBLgebruiker"), QStringLiteral("Gebruiker "), PanelLogin);
    user->setBuddy(EDgebruiker);
    auto *pass = label(QStringLiteral("LBLpass"), QStringLiteral("Wachtwoord "), PanelLogin);
    pass->setBuddy(EDpass);
    auto *profile = label(QStringLiteral("LBLdisplayprofiles"), QStringLiteral("Weergaveprofiel "), PanelLogin);
    profile->setBuddy(CBdisplayprofiles);
    grid->addWidget(user, 0, 0);
    grid->addWidget(EDgebruiker, 0, 1);
    grid->addWidget(BTNwijzigen, 0, 2);
    grid->addWidget(pass, 1, 0);
    grid->addWidget(EDpass, 1, 1);
    grid->addWidget(LBLcapital, 2, 1);
    grid->addWidget(profile, 3, 0);
    grid->addWidget(CBdisplayprofiles, 3, 1);
    grid->addWidget(BTNmanageprofiles, 3, 2);
    grid->addWidget(TBuserschaal, 4, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BTNLogin = loginButton(QStringLiteral("BTNLogin"), QStringLiteral("Login"), PanelLogin);
    BTNLogin->setEnabled(false);
    BTNCancel = loginButton(QStringLiteral("BTNCancel"), QStringLiteral("Annuleren"), PanelLogin);
    buttons->addWidget(BTNLogin);
    buttons->addWidget(BTNCancel);
    grid->addLayout(buttons, 5, 0, 1, 3);
    content->addWidget(PanelLogin);

    PanelWait = new QWidget(PANELscale);
    PanelWait->setObjectName(QStringLiteral("PanelWait"));
    auto *wait = new QVBoxLayout(PanelWait);
    AniIndicator1 = new QProgressBar(PanelWait);
    AniIndicator1->setObjectName(QStringLiteral("AniIndicator1"));
    AniIndicator1->setRange(0, 0);
    AniIndicator1->setTextVisible(false);
    // The error image: its picture is looked up in the icon theme when a failure first
    // shows it, not at start, where the lookup would delay the window.
    Image1 = label(QStringLiteral("Image1"), QString(), PanelWait);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->hide();
    LBLtekst = label(QStringLiteral("LBLtekst"), QString(), PanelWait);
    LBLtekst->setWordWrap(true);
    LBLtekst->setAlignment(Qt::AlignCenter);
    BTNok = loginButton(QStringLiteral("BTNok"), QStringLiteral("Ok"), PanelWait);
    BTNok->hide();
    wait->addWidget(AniIndicator1);
    wait->addWidget(Image1);
    wait->addWidget(LBLtekst, 1);
    wait->addWidget(BTNok, 0, Qt::AlignCenter);
    PanelWait->hide();
    content->addWidget(PanelWait);

    LBLversie = label(QStringLiteral("LBLversie"), QString(), PANELscale);
    LBLversie->setToolTip(QStringLiteral("Dit is het versienummer van het programma"));
    LBLversie->setAlignment(Qt::AlignRight);
    content->addWidget(LBLversie);

    connect(EDpass, &QLineEdit::textChanged, this, [this] { UpdateCapsLock(); UpdateLoginButton(); });
    connect(EDpass, &QLineEdit::editingFinished, this, [this] { UpdateLoginButton(); });
    connect(BTNLogin, &QPushButton::clicked, this, [this] { StartLogin(); });
    connect(BTNCancel, &QPushButton::clicked, this, [this] { Cancel(); });
    connect(BTNok, &QPushButton::clicked, this, [this] { BTNokClick(); });
    connect(BTNwijzigen, &QPushButton::clicked, this, [this] { EditServerSettings(); });
    connect(BTNmanageprofiles, &QPushButton::clicked, this, [this] { ManageDisplayProfiles(); });
    connect(CBdisplayprofiles, &QComboBox::currentIndexChanged, this, [this] { ProfileChanged(); });
    connect(TBuserschaal, &QSlider::valueChanged, this, [this](int v) {
        TBuserschaal->setToolTip(QString::number(v));
        if (v != UserSchaal)
            ApplyScale(v);
    });
    resize(420, 360);
}

void TLoginMainForm::OpstartParams(ksb::datasnap::TDSConnection *pConnection, const QString &pApplicationName)
{
    MyConnection = pConnection;
    ApplicationName = pApplicationName;
}

QString TLoginMainForm::ProfileKey() const
{
    return EDgebruiker->text() + QLatin1Char('_') + QString::number(qMax(0, CBdisplayprofiles->currentIndex()));
}

void TLoginMainForm::ReadLoginParams()
{
    if (RDWebStart) {
        BTNwijzigen->hide();
        const QStringList args = ksb::session::programArguments();
        AuthHostname = args.value(1);
        AuthPort = args.value(2);
        bool ok = false;
        CurrKlantID = args.value(3).toInt(&ok);
        if (!ok)
            CurrKlantID = -1;
        EDgebruiker->setText(args.value(4));
        LoadDisplayProfiles();
    } else {
        const QString servers = ParFolder + QStringLiteral("Servers.par");
        if (QFileInfo::exists(servers)) {
            LoginPar = servers;
            QStringList lines;
            ksb::rtl::readTextFileLines(servers, lines);
            if (!lines.isEmpty() && !lines.first().isEmpty()) {
                const QString line = lines.first();
                const int first = line.indexOf(QLatin1Char(';'));
                const int second = first < 0 ? -1 : line.indexOf(QLatin1Char(';'), first + 1);
                if (second >= 0) {
                    AuthHostname = line.mid(first + 1, second - first - 1);
                    AuthPort = line.mid(second + 1).left(6);
                }
            }
        }
        LoadDisplayProfiles();
        QString loginPar = ParFolder + QStringLiteral("Login.par");
        bool onlyCustomer = false;
        if (!QFileInfo::exists(loginPar)) {
            loginPar = ProgramFolder + QStringLiteral("Login.par");
            onlyCustomer = true;
        }
        if (QFileInfo::exists(loginPar)) {
            QStringList lines;
            ksb::rtl::readTextFileLines(loginPar, lines);
            bool ok = false;
            const int klant = lines.value(0).trimmed().toInt(&ok);
            if (!ok) {
                MsgError(0, {}, QStringLiteral("Fout bij het inlezen van de loginparameters.") + QLatin1Char('\r')
                                    + QStringLiteral("'%1' is not a valid integer value").arg(lines.value(0)));
            } else {
                CurrKlantID = klant;
                if (!onlyCustomer) {
                    EDgebruiker->setText(lines.value(1));
                    const int profile = lines.value(2).trimmed().toInt(&ok);
                    CBdisplayprofiles->setCurrentIndex(ok && profile >= 0 && profile < CBdisplayprofiles->count() ? profile : 0);
                }
            }
        }
    }
    if (EDgebruiker->text().trimmed().isEmpty())
        EDgebruiker->setFocus();
}

void TLoginMainForm::LoadDisplayProfiles()
{
    const bool wasBusy = BezigMetOpstarten;
    BezigMetOpstarten = true;
    CBdisplayprofiles->clear();
    QStringList profiles;
    const QString file = ParFolder + QStringLiteral("DisplayProfiles.par");
    if (QFileInfo::exists(file))
        ksb::rtl::readTextFileLines(file, profiles);
    else
        profiles << QStringLiteral("(Default)");
    CBdisplayprofiles->addItems(profiles);
    if (CBdisplayprofiles->count() > 0)
        CBdisplayprofiles->setCurrentIndex(0);
    BezigMetOpstarten = wasBusy;
}

void TLoginMainForm::ManageDisplayProfiles()
{
    TEditMemoForm memo(this);
    QStringList lines;
    for (int i = 0; i < CBdisplayprofiles->count(); ++i)
        lines << CBdisplayprofiles->itemText(i);
    memo.Stelin(QStringLiteral("Beheer weergaveprofielen"), &lines);
    if (ksb::ui::Presenter::instance().exec(&memo) == mrOk)
        ksb::rtl::writeTextFileLines(ParFolder + QStringLiteral("DisplayProfiles.par"), memo.Lines());
    LoadDisplayProfiles();
    ProfileChanged();
}

void TLoginMainForm::ProfileChanged()
{
    if (BezigMetOpstarten)
        return;
    UserProfileKey = ProfileKey();
    LoadScale();
    RestorePosition();
}

void TLoginMainForm::LoadScale()
{
    UserSchaal = 100;
    const ksb::rtl::IniFile ini(ParFolder + UserProfileKey + QStringLiteral("_Forms.ini"), false);
    int scale = 100;
    if (ini.SectionExists(QStringLiteral("Scale")))
        scale = static_cast<int>(std::lround(ini.ReadFloat(QStringLiteral("Scale"), QStringLiteral("Userschaal"), 100)));
    // The track bar's range; a stored 0 would make the next rescale divide by zero.
    scale = qBound(50, scale, 150);
    {
        const QSignalBlocker block(TBuserschaal);
        TBuserschaal->setValue(scale);
        TBuserschaal->setToolTip(QString::number(scale));
    }
    ApplyScale(scale);
}

void TLoginMainForm::ApplyScale(int pPercent)
{
    const int old = UserSchaal > 0 ? UserSchaal : 100;
    UserSchaal = pPercent;
    resize(static_cast<int>(std::lround(width() * double(pPercent) / old)),
           static_cast<int>(std::lround(height() * double(pPercent) / old)));
    if (UserSchaal > 0)
        ksb::ui::applyUserScale(PANELscale, UserSchaal);
    if (MainFormRescale)
        MainFormRescale();
}

void TLoginMainForm::SaveScale()
{
    try {
        ksb::rtl::IniFile ini(ParFolder + UserProfileKey + QStringLiteral("_Forms.ini"));
        ini.WriteInteger(QStringLiteral("Scale"), QStringLiteral("UserSchaal"), UserSchaal);
    } catch (const std::exception &) {
    }
}

void TLoginMainForm::RestorePosition()
{
    const auto pos = LoadFormPosition(UserProfileKey, QStringLiteral("LOGIN"), ParFolder);
    if (!pos || !pos->IsSuccess)
        return;
    const int scale = UserSchaal > 0 ? UserSchaal : 100;
    setGeometry(pos->Left, pos->Top, ksb::ui::scaled(pos->Width, scale), ksb::ui::scaled(pos->Height, scale));
}

void TLoginMainForm::UpdateCapsLock()
{
    LBLcapital->setVisible(CapsLockOn());
}

void TLoginMainForm::UpdateLoginButton()
{
    BTNLogin->setEnabled(!EDgebruiker->text().isEmpty() && !EDpass->text().isEmpty());
}

void TLoginMainForm::ShowStatus(const QString &pOpmerking)
{
    LBLtekst->setText(displayText(pOpmerking));
}

void TLoginMainForm::StartLogin()
{
    LoginError = 0;
    AniIndicator1->show();
    BTNCancel->setEnabled(false);
    BTNok->hide();
    const QDate today = ksb::session::currentDateTime().date();
    IsLoggedIn = false;
    PanelWait->show();
    PanelLogin->hide();

    if (CurrKlantID == 0) {
        LoginError = 4;
        ShowStatus(QStringLiteral("Er is nog geen Klant-ID ingevuld.") + QLatin1Char('\r')
                   + QStringLiteral("Dit vind je terug op je Leveringsbon/Factuur."));
        FailureState();
        return;
    }
    if (!MyConnection) {
        ShowStatus(QStringLiteral("Geen Connectie Object"));
        FailureState();
        return;
    }
    try {
        MyConnection->Close();
        MyConnection->setHostName(AuthHostname);
        MyConnection->setPort(AuthPort.trimmed().toInt());
        MyConnection->setUserName(QString::fromLatin1(ksb::session::kAuthUser));
        MyConnection->setPassword(ksb::session::AuthDayPassword(today, ksb::session::sessionSettings().dayConstant));

        auto *thread = new TLoginThread(MyConnection, ApplicationName, this);
        thread->KlantID = CurrKlantID;
        thread->Login = EDgebruiker->text().trimmed();
        thread->Pass = ksb::session::WirePassword(today, ksb::session::InnerPassHash(CurrKlantID, EDpass->text()));
        thread->Version = ProgrammaVersie;
        thread->AfterLogin = [this](TLoginThread *sender) { AfterLogin(sender); };
        thread->UpdateEvent = [this](const QString &text) { ShowStatus(text); };
        m_thread = thread;
        thread->Start();
    } catch (const std::exception &e) {
        const auto *ds = dynamic_cast<const ksb::datasnap::EDSError *>(&e);
        ShowStatus(QStringLiteral("Kon Login Procedure niet starten : ") + QLatin1Char('\r')
                   + (ds ? ds->message() : QString::fromUtf8(e.what())));
        FailureState();
    }
}

void TLoginMainForm::FailureState()
{
    AniIndicator1->hide();
    if (Image1->pixmap().isNull())
        Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));
    Image1->show();
    BTNok->show();
    BTNok->setFocus();
}

void TLoginMainForm::BTNokClick()
{
    PanelWait->hide();
    Image1->hide();
    PanelLogin->show();
    BTNCancel->setEnabled(true);
    const int error = LoginError;
    LoginError = 0;
    switch (error) {
    case 1:
    case 3:
        EDgebruiker->setFocus();
        break;
    case 2:
        EDpass->setFocus();
        break;
    case 4:
        EditServerSettings();
        break;
    default:
        break;
    }
}

void TLoginMainForm::AfterLogin(TLoginThread *Sender)
{
    TLoginResult *result = Sender ? Sender->Result.get() : nullptr;
    if (result) {
        NewVersionAvailable = Sender->NewVersionAvailable;
        LastVersion = Sender->NieuweVersie;
    }
    if (result && result->IsSuccess) {
        IsLoggedIn = true;
        const QDate today = ksb::session::currentDateTime().date();
        KlantID = CurrKlantID;
        UserLoginName = EDgebruiker->text();
        UserProfileKey = ProfileKey();
        DecJaar = static_cast<quint16>(today.year());
        DecMaand = static_cast<quint16>(today.month());
        DecDag = static_cast<quint16>(today.day());
        // Only the inner hash is kept; a reconnect derives the wire password of its day.
        UserPassHash = ksb::session::InnerPassHash(CurrKlantID, EDpass->text());

        UserFullName = result->UserFullName;
        UserEmailAddress = result->EmailAdres;
        User_Mail_ServerId = result->User_Mail_ServerId;
        User_Mail_ServerAddr = result->User_Mail_ServerAddr;
        User_Mail_Port = result->User_Mail_Port;
        User_Mail_TLSversion = result->User_Mail_TLSVersion;
        User_Mail_LoginName = result->User_Mail_Loginname;
        User_Mail_UseUserSettings = result->User_Mail_UseUserSettings;
        DefaultDossier = result->DefaultDossier;
        DefaultAPIEndpoint = result->DefaultAPIEndpoint;
        for (const QString &line : ksb::rtl::splitTextLines(result->Params)) {
            if (line.contains(QLatin1String("Taal="))) {
                bool ok = false;
                UserTaal = line.mid(5).toInt(&ok);
                if (!ok)
                    UserTaal = 0;
            }
            if (line.contains(QLatin1String("Rekenen=")))
                UserRekenen = line.mid(8).trimmed() == QLatin1String("J");
        }
        UserRoles = result->UserRoles;
        ParseUserRoles();
        SessionID = result->SessionID;
        LoginPar1 = result->Par1;

        PanelWait->hide();
        PanelLogin->show();
        WriteLoginPar();
        close();
        m_modalResult = mrOk;
        if (OnLogin)
            OnLogin(this);
        return;
    }
    if (result) {
        IsLoggedIn = false;
        ShowStatus(QStringLiteral("Login Mislukt!") + QStringLiteral("\r\r") + result->ExtMss + result->IntMss);
        LoginError = result->xCrErr;
    }
    FailureState();
}

void TLoginMainForm::ParseUserRoles()
{
    for (const QString &line : ksb::rtl::splitTextLines(UserRoles)) {
        auto levelOf = [&line](TUserLevel current) {
            TUserLevel level = current;
            if (line.contains(QLatin1String("viewer")))
                level = ulViewer;
            if (line.contains(QLatin1String("user")))
                level = ulUser;
            if (line.contains(QLatin1String("admin")))
                level = ulAdmin;
            if (line.contains(QLatin1String("sysad")))
                level = ulSysAdmin;
            return level;
        };
        if (line.contains(QLatin1String("ksb_")))
            KSBLevel = levelOf(KSBLevel);
        if (line.contains(QLatin1String("com_")))
            COMLevel = levelOf(COMLevel);
    }
    LoginKSBLevel = KSBLevel;
    LoginCOMLevel = COMLevel;
}

void TLoginMainForm::WriteLoginPar()
{
    ksb::rtl::writeTextFileLines(ParFolder + QStringLiteral("Login.par"),
                                 {QString::number(CurrKlantID), EDgebruiker->text(),
                                  QString::number(qMax(0, CBdisplayprofiles->currentIndex()))});
}

void TLoginMainForm::EditServerSettings()
{
    TLogin2Form dialog(this);
    dialog.SetVar(CurrKlantID, AuthHostname, AuthPort);
    if (ksb::ui::Presenter::instance().exec(&dialog) == mrOk) {
        AuthHostname = dialog.EDpopserver->text();
        AuthPort = dialog.EDpopport->text();
        bool ok = false;
        CurrKlantID = dialog.EDklantid->text().toInt(&ok);
        if (!ok)
            CurrKlantID = 0;
        if (LoginPar.isEmpty())
            LoginPar = ParFolder + QStringLiteral("Servers.par");
        if (!ksb::rtl::writeTextFileLines(LoginPar, {QStringLiteral("Quarnel server;") + AuthHostname + QLatin1Char(';') + AuthPort}))
            MsgError(0, {}, QStringLiteral("Opstartparameters konden niet worden opgeslagen :") + QStringLiteral("Kan bestand niet schrijven : ")
                                + LoginPar);
    }
    if (!EDgebruiker->text().trimmed().isEmpty())
        EDpass->setFocus();
}

void TLoginMainForm::Cancel()
{
    close();
    m_modalResult = mrCancel;
    if (OnLogin)
        OnLogin(this);
}

bool TLoginMainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EDpass && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !PanelWait->isVisible()
            && BTNLogin->isEnabled())
            StartLogin();
    }
    return false;
}

void TLoginMainForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        if (BTNCancel->isEnabled())
            close();
        return;
    }
    if (event->key() == Qt::Key_F3) {
        EditServerSettings();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TLoginMainForm::keyReleaseEvent(QKeyEvent *event)
{
    UpdateCapsLock();
    QWidget::keyReleaseEvent(event);
}

void TLoginMainForm::closeEvent(QCloseEvent *event)
{
    if (!isMinimized()) {
        try {
            SaveFormPosition(UserProfileKey, QStringLiteral("LOGIN"), ParFolder, x(), y(), width(), height(),
                             UserSchaal > 0 ? UserSchaal : 100);
        } catch (const std::exception &) {
        }
    }
    if (!EDgebruiker->text().isEmpty())
        SaveScale();
    QWidget::closeEvent(event);
}

void TLoginMainForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (UserSchaal > 0)
        ksb::ui::applyUserScale(PANELscale, UserSchaal);
}

void TLoginMainForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (BMPlogo->pixmap().isNull() && BMPlogo->text().isEmpty()) {
        // Read as the PNG it is, with the built-in reader: without guessing the format,
        // no image format plugin is loaded to ask whether it reads the file.
        QImageReader reader(QStringLiteral(":/icons/Login_KSB.png"), "png");
        reader.setAutoDetectImageFormat(false);
        const QPixmap logo = QPixmap::fromImage(reader.read());
        if (logo.isNull())
            BMPlogo->setText(QStringLiteral("Quarnel 5"));
        else
            BMPlogo->setPixmap(logo);
    }
    BTNCancel->setEnabled(true);
}
