/*
 * Sets up and holds what a client session shares: the server connection, local folders, number
 * format, resource texts and user list. The constructor supplies built-in texts and time-outs so
 * that messages work before Install; Install then finds the data root, creates the folders and
 * reads the settings that replace those time-outs. Login closes the connection and opens a fresh
 * login window, whose end arrives in OnLoginDone. After a success that runs LoginSucceeded, the
 * password advice where it applies and LoadUsers, in that order, and OnLogin comes last whatever
 * the outcome.
 */
#include "QVBasisDM.h"
#include "ErrorText.h"

#include "EditParams.h"
#include "LoginMain.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Presenter.h"
#include "QuarnelMethods.h"
#include "ResourceStrings.h"
#include "TextFile.h"

#include "Exceptions.h"
#include "FormatSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

using namespace ClientVar;
using ksb::memtable::FieldType;

namespace {

QString withSlash(QString folder)
{
    // Slashes are unified first so that the end test needs to know only one kind: "D:\Data"
    // becomes "D:/Data/" and "D:\Data\" gives the same. An empty folder would become "/", the
    // root, so Install tests for empty before calling.
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}


// A line of "ConnectionQuality.Par" as a limit: -1 (off) when missing or no number.
int limitLine(const QStringList &lines, int index)
{
    if (index >= lines.size())
        return -1;
    bool ok = false;
    const int v = lines.at(index).trimmed().toInt(&ok);
    return ok ? v : -1;
}

} // namespace

TQVBasisDM::TQVBasisDM(QObject *parent)
    : QObject(parent)
    , FDSconnection(std::make_unique<ksb::datasnap::TDSConnection>())
{
    SLTemp.clear();
    ReadVersions();
    SetFormatSettings();
    FillDesignResourceStrings();
    const auto &s = ksb::session::sessionSettings();
    // These are the values as they stand at construction; Install sets all three again once it has
    // read "Session.ini".
    FDSconnection->setConnectTimeout(s.connectTimeoutMs);
    FDSconnection->setReadTimeout(s.readTimeoutMs);
    FDSconnection->setCaFile(s.caFile);
    // The resolver captures this module, so the destructor has to take it away before the object
    // goes.
    ksb::ui::setResourceStringResolver(
        [this](int id) { return LoadQVResourceString(ModuleCode, id); });
}

TQVBasisDM::~TQVBasisDM()
{
    ksb::ui::setResourceStringResolver(nullptr);
    // The login window is created without a parent, so no other widget deletes it. The QPointer is
    // null when the window is already gone, and deleting null does nothing.
    delete LoginMainForm.data();
}

void TQVBasisDM::FillDesignResourceStrings()
{
    // Builds the table with three built-in texts, so that module "KSB" has ids 0 to 2 before the
    // server's strings are loaded. Only the column oms1 is filled here.
    CDSresourcestrings.Close();
    CDSresourcestrings.ClearFields();
    CDSresourcestrings.AddField(QStringLiteral("module"), FieldType::String, 3);
    CDSresourcestrings.AddField(QStringLiteral("id"), FieldType::Integer);
    for (int i = 1; i <= 4; ++i)
        CDSresourcestrings.AddField(QStringLiteral("oms%1").arg(i), FieldType::String, 255);
    CDSresourcestrings.Open();
    const QString texts[] = {QStringLiteral("Quarnel 5 "), QStringLiteral("Quarnel 5 Fout !"),
                             QStringLiteral("Ok! ")};
    for (int id = 0; id < 3; ++id) {
        CDSresourcestrings.Append();
        CDSresourcestrings.FieldByName(QStringLiteral("module")).SetAsString(QStringLiteral("KSB"));
        CDSresourcestrings.FieldByName(QStringLiteral("id")).SetAsInteger(id);
        CDSresourcestrings.FieldByName(QStringLiteral("oms1")).SetAsString(texts[id]);
        CDSresourcestrings.Post();
    }
    // The same key pair that LoadQVResourceString searches by; LoadResourceStrings sets it again
    // after its load.
    CDSresourcestrings.SetIndexFieldNames(QStringLiteral("module;id"));
}

TVersie TQVBasisDM::ParseVersions(const QStringList &lines)
{
    TVersie v;
    v.Initialiseren();
    // The first four lines are required and a fifth is optional. One bad line rejects the whole
    // set, so a version is never half filled.
    if (lines.size() < 4)
        return TVersie{};
    int numbers[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        numbers[i] = lines.at(i).trimmed().toInt(&ok);
        if (!ok)
            return TVersie{};
    }
    v.QVVersie = numbers[0];
    v.AppVersie = numbers[1];
    v.ServerVersie = numbers[2];
    v.ClientVersie = numbers[3];
    v.IsBeta = lines.size() > 4 && lines.at(4) == QLatin1String("B");
    return v;
}

void TQVBasisDM::ReadVersions()
{
    QFile f(QStringLiteral(":/Versions"));
    QStringList lines;
    // When the resource cannot be opened the list stays empty, and ParseVersions turns that into
    // the zero version.
    if (f.open(QIODevice::ReadOnly))
        lines = ksb::rtl::splitTextLines(QString::fromUtf8(f.readAll()));
    ProgrammaVersie = ParseVersions(lines);
}

void TQVBasisDM::SetFormatSettings()
{
    // Works on a copy of the current settings and writes it back, so the settings other than the
    // two separators keep their values.
    auto s = ksb::rtl::formatSettings();
    s.ThousandSeparator = QLatin1Char(' ');
    s.DecimalSeparator = QLatin1Char('.');
    ksb::rtl::setFormatSettings(s);
}

void TQVBasisDM::Install()
{
    // The data root is looked up relative to the working directory of the process, not the place
    // of the executable.
    ProgramFolder = withSlash(QDir::currentPath());
    DataFolder.clear();
    const QString localPar = ProgramFolder + QStringLiteral("Local.Par");
    if (QFileInfo::exists(localPar)) {
        QStringList lines;
        if (!ksb::rtl::readTextFileLines(localPar, lines))
            throw ksb::rtl::Exception(QStringLiteral("Kan bestand niet lezen : ") + localPar);
        // Only the first line counts. An empty file or an empty first line leaves DataFolder
        // empty, and the documents folder below is used instead.
        if (!lines.isEmpty() && !lines.first().isEmpty())
            DataFolder = withSlash(lines.first());
    }
    if (DataFolder.isEmpty())
        DataFolder = withSlash(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                     + QStringLiteral("Quarnel5/");
    // DataFolder ends in "/" on both paths above, which is why plain concatenation is enough here
    // and for the files in ParFolder.
    DownloadFolder = DataFolder + QStringLiteral("Downloads/");
    TempFolder = DataFolder + QStringLiteral("Temp/");
    ParFolder = DataFolder + QStringLiteral("Par/");
    // The folders must exist before the steps below write into ParFolder. mkpath also creates
    // missing parents and accepts a folder that is already there.
    for (const QString &folder : {DataFolder, DownloadFolder, TempFolder, ParFolder})
        QDir().mkpath(folder);

    LoadQVResource(QStringLiteral("VATSERV"), ParFolder + QStringLiteral("checkVatService.wsdl"));
    ksb::session::loadSessionSettings(ParFolder);
    const auto &s = ksb::session::sessionSettings();
    // The connection holds its own copies of these values, so reading the settings does not reach
    // it until they are set here.
    FDSconnection->setConnectTimeout(s.connectTimeoutMs);
    FDSconnection->setReadTimeout(s.readTimeoutMs);
    FDSconnection->setCaFile(s.caFile);

    const QString quality = ParFolder + QStringLiteral("ConnectionQuality.Par");
    // Without the file both limits keep the values they had; a file that exists but cannot be read
    // switches the count off and sets 300 seconds.
    if (QFileInfo::exists(quality)) {
        QStringList lines;
        if (ksb::rtl::readTextFileLines(quality, lines)) {
            // Indexes 1 and 2 are the second and third line; the first is not used. With the lines
            // "x", "5", "abc" the count becomes 5 and the seconds -1.
            ConnMaxCount = limitLine(lines, 1);
            ConnMaxSeconds = limitLine(lines, 2);
        } else {
            ConnMaxCount = -1;
            ConnMaxSeconds = 300;
        }
    }
}

// The program's own texts that the data module writes out (the VAT check texts).
static void initProgramTexts()
{
    // The static makes the registration run once, however often a resource is written. The
    // function stands outside the unnamed namespace because Q_INIT_RESOURCE declares an external
    // function, which must belong to the global namespace.
    static const bool done = [] {
        Q_INIT_RESOURCE(checks);
        return true;
    }();
    (void)done;
}

void TQVBasisDM::LoadQVResource(const QString &pResName, const QString &pFileDest)
{
    initProgramTexts();
    QFile source(QStringLiteral(":/") + pResName);
    // The source is opened before the target, so an unknown resource name leaves an existing
    // target file untouched instead of truncating it.
    if (!source.open(QIODevice::ReadOnly))
        return;
    QFile target(pFileDest);
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    // Copying in blocks of 1 MiB bounds the memory used: a resource of 2.5 MiB takes three passes.
    // A failed read or a short write ends the copy.
    constexpr qint64 kBlock = 1024 * 1024;
    while (!source.atEnd()) {
        const QByteArray block = source.read(kBlock);
        if (block.isEmpty() || target.write(block) != block.size())
            return;
    }
}

ksb::datasnap::TDSConnection *TQVBasisDM::DSConnection()
{
    // The mutex is not recursive, so a thread that holds LockDS() must not call DSConnection(),
    // which locks again.
    LockDS();
    auto *c = FDSconnection.get();
    UnlockDS();
    return c;
}

void TQVBasisDM::LockDS()
{
    try {
        FConnectionInUse.lock();
    } catch (...) {
    }
}

void TQVBasisDM::UnlockDS()
{
    try {
        FConnectionInUse.unlock();
    } catch (...) {
    }
}

QString TQVBasisDM::LoadQVResourceString(const QString &pModule, int pId) const
{
    try {
        // Locate moves the table to the row it finds, which a const table does not allow; the cast
        // keeps the method const for its callers. The current row of CDSresourcestrings therefore
        // changes with each text that is found.
        auto &t = const_cast<ksb::memtable::TFDMemTable &>(CDSresourcestrings);
        if (!t.Active())
            return QString();
        if (!t.Locate(QStringLiteral("module;id"), QVariantList{pModule, pId}))
            return QString();
        // The language number picks the column: ResourceTaal 2 reads oms2. A language without a
        // column gives an empty text.
        const auto *field = t.FindField(QStringLiteral("oms%1").arg(ResourceTaal));
        return field ? field->AsString() : QString();
    } catch (...) {
        return QString();
    }
}

bool TQVBasisDM::LoadResourceStrings()
{
    CDSresourcestrings.Close();
    try {
        TQuarnelMethodsClient proxy(DSConnection(), false);
        std::unique_ptr<TResult> result;
        auto sets = proxy.S_Open_aTBL(QStringLiteral("cl_resourcestrings"), QStringLiteral("*"), QString(),
                                      QStringLiteral("id"), -1, -1, result);
        // The result decides, not the data: a success without a "TBL" set still counts as loaded.
        if (result && result->IsSuccess) {
            if (sets && sets->GetDataSet(QStringLiteral("TBL")))
                CDSresourcestrings.AppendData(*sets->GetDataSet(QStringLiteral("TBL")));
            CDSresourcestrings.SetIndexFieldNames(QStringLiteral("module;id"));
            return true;
        }
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Bij inlezen Resouces strings"), result.get());
        return false;
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("ERROR : ") + errorText(e));
        return false;
    }
}

bool TQVBasisDM::LoadUsers()
{
    CDSusers.Close();
    try {
        TQuarnelMethodsClient proxy(DSConnection(), false);
        std::unique_ptr<TResult> result;
        auto sets = proxy.S_Users_Get2(QString(), 0, result);
        if (!result || !result->IsSuccess) {
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Bij inlezen gebruikers."), result.get());
            return false;
        }
        if (sets && sets->GetDataSet(QStringLiteral("USERS")))
            CDSusers.AppendData(*sets->GetDataSet(QStringLiteral("USERS")));
        // Cleared only after the server has agreed, so a refused or failed call leaves the
        // previous logins and names in place.
        DTusers.clear();
        SLUsers.clear();
        if (CDSusers.Active()) {
            for (CDSusers.First(); !CDSusers.Eof(); CDSusers.Next()) {
                const QString login = CDSusers.FieldByName(QStringLiteral("loginname")).AsString().trimmed();
                const QString name = CDSusers.FieldByName(QStringLiteral("USERFULLNAME")).AsString().trimmed();
                // Logins are compared after trimming, so "jan" and "jan " collide. The exception
                // goes no further than the catch below, which shows it and returns false.
                if (!DTusers.emplace(login, name).second)
                    throw ksb::rtl::Exception(QStringLiteral("Duplicates not allowed"));
                // SLUsers keeps the row order that the map loses by sorting; GetUserList and
                // GetUserLogin both count in this order.
                SLUsers.append(login);
            }
        }
        return true;
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("ERROR : ") + errorText(e));
        return false;
    }
}

QStringList TQVBasisDM::GetUserList(bool pAllemaal) const
{
    QStringList list;
    if (pAllemaal)
        list.append(QStringLiteral("(Allemaal)"));
    for (const QString &login : SLUsers) {
        const auto it = DTusers.find(login);
        list.append(it != DTusers.end() ? it->second : login);
    }
    return list;
}

QString TQVBasisDM::GetUserLogin(int pIndex, bool pAllemaal) const
{
    // The "(Allemaal)" entry shifts the list by one: index 3 then means SLUsers[2], and index 0
    // becomes -1 and returns an empty login, which stands for all users.
    const int at = pAllemaal ? pIndex - 1 : pIndex;
    if (at < 0 || at >= SLUsers.size())
        return QString();
    return SLUsers.at(at);
}

void TQVBasisDM::TrayMessage(const QString &pTitle, const QString &pMessage, TDateTime pDateTime)
{
    qint64 delayMs = 0;
    // A moment in the past is clamped to 0 and shown at once; one 90 seconds ahead gives 90000.
    if (pDateTime != -1)
        delayMs = qMax<qint64>(0, ksb::session::currentDateTime().msecsTo(ksb::rtl::toQDateTime(pDateTime)));
    if (delayMs == 0) {
        ksb::ui::Presenter::instance().trayMessage(pTitle, pMessage);
        return;
    }
    // With this module as context the timer does not fire after the module is destroyed. The
    // lambda holds its own copies of both texts, as the references end with this call.
    QTimer::singleShot(delayMs, this, [pTitle, pMessage] { ksb::ui::Presenter::instance().trayMessage(pTitle, pMessage); });
}

void TQVBasisDM::ResetWachtwoord()
{
    TEditParamsForm dialog(nullptr, QStringLiteral("Wijzigen wachtwoord"));
    dialog.CreateGroup(QStringLiteral("ww"), QString());
    dialog.AddPassParam(QStringLiteral("ww"), QStringLiteral("pass"), QStringLiteral("Huidig wachtwoord : "), 230, QString(), 100);
    dialog.AddPassParam(QStringLiteral("ww"), QStringLiteral("pass2"), QStringLiteral("Nieuw wachtwoord (Min 5 tekens): "), 230,
                        QString(), 100);
    dialog.AddPassParam(QStringLiteral("ww"), QStringLiteral("pass2repeat"), QStringLiteral("Herhaal nieuw wachtwoord : "), 230,
                        QString(), 100);
    dialog.OnCheckOkButton = [](TEditParamsForm *d) {
        const QString nieuw = d->GetValue(QStringLiteral("ww"), QStringLiteral("pass2")).AsString();
        const QString herhaal = d->GetValue(QStringLiteral("ww"), QStringLiteral("pass2repeat")).AsString();
        // The new password must differ from the login name, have at least five characters and be
        // typed the same twice: "abcd" is refused and "abcde" passes. The current password is left
        // for the server to judge.
        return nieuw != UserLoginName && nieuw.length() > 4 && nieuw == herhaal;
    };
    // A refusal with a reason for the user shows the dialog again with what was typed;
    // every OK sends what the dialog then holds.
    while (ksb::ui::Presenter::instance().exec(&dialog) == mrOk) {
        const QString oud = dialog.GetValue(QStringLiteral("ww"), QStringLiteral("pass")).AsString();
        const QString nieuw = dialog.GetValue(QStringLiteral("ww"), QStringLiteral("pass2")).AsString();
        // Both passwords are hashed with the customer number, and the call carries just these
        // hashes, in the form that UserPassHash keeps.
        const QString oudHash = ksb::session::InnerPassHash(KlantID, oud);
        const QString nieuwHash = ksb::session::InnerPassHash(KlantID, nieuw);
        try {
            TQuarnelMethodsClient proxy(DSConnection(), false);
            auto result = proxy.S_ChangePass(oudHash, nieuwHash);
            if (result && result->IsSuccess) {
                // Replaced only once the server has accepted the change, so after a refusal the
                // session still holds the hash that the server knows.
                UserPassHash = nieuwHash;
                MsgSuccess(0, {}, QStringLiteral("Wachtwoord gewijzigd"));
                return;
            }
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Tijdens het wijzigen wachtwoord."), result.get());
            // ExtMss holds the reason for the user. Without one, trying again has no use and the
            // dialog ends.
            if (!result || result->ExtMss.isEmpty())
                return;
        } catch (const std::exception &e) {
            MsgError(0, {}, QStringLiteral("ERROR : ") + errorText(e));
            return;
        }
    }
}

bool TQVBasisDM::Login()
{
    FDSconnection->Close();
    if (LoginMainForm) {
        LoginMainForm->hide();
        // deleteLater keeps the old window alive until control is back in the event loop, so a
        // handler of that window that led here can still finish.
        LoginMainForm->deleteLater();
    }
    auto *form = new TLoginMainForm(nullptr);
    LoginMainForm = form;
    form->OpstartParams(FDSconnection.get(), ApplicationName);
    // Set before the window is shown, so that its end cannot be missed.
    form->OnLogin = [this](TLoginMainForm *sender) { OnLoginDone(sender); };
    form->show();
    // When the user name is already filled in, only the password is left to type.
    if (!form->EDgebruiker->text().isEmpty())
        form->EDpass->setFocus();
    return true;
}

void TQVBasisDM::OnLoginDone(TLoginMainForm *Sender)
{
    // Reported on a cancel too, since the notice does not depend on the login itself.
    if (Sender->NewVersionAvailable)
        TrayMessage(QStringLiteral("Nieuwe versie beschikbaar"), Sender->LastVersion.ToString(), -1);
    if (Sender->ModalResult() == mrOk) {
        LoginSucceeded();
        // The fields of the login window are compared as typed, so the window must still exist
        // here. The advice comes after LoginSucceeded, and ResetWachtwoord then runs to its end
        // before the users are loaded.
        if (Sender->EDpass->text() == Sender->EDgebruiker->text()) {
            const int answer = MsgQuestionCancel(0, {},
                                                 QStringLiteral("Je gebruikt een onveilig wachtwoord. We raden je aan dit te wijzigen.")
                                                     + QStringLiteral("\r\r") + QStringLiteral("Wil je dit nu wijzigen?"));
            if (answer == mrYes)
                ResetWachtwoord();
        }
        LoadUsers();
    }
    if (OnLogin)
        OnLogin(Sender);
}
