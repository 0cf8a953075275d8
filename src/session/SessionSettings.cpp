/*
 * Keeps the process-wide session values: the settings, the clock and the program arguments, and
 * derives the login's passwords. The settings start from their defaults, and loadSessionSettings
 * overwrites them in place, so it has to run before the code that copies values out. Clock and
 * arguments can be replaced, and each has its own mutex. The password functions build on each
 * other: InnerPassHash gives the value that is kept, and WirePassword combines it with DaySum for
 * the moment of sending.
 */
#include "SessionSettings.h"

#include "BillitLogin.h"

#include "IniFile.h"
#include "MiscFunctions.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <mutex>
#include <optional>

namespace ksb::session {

namespace {
std::mutex g_argsMutex;
// Optional, so that an empty list set on purpose differs from no list set at all.
std::optional<QStringList> g_arguments;
std::mutex g_clockMutex;
std::function<QDateTime()> g_clock;

std::function<QDateTime()> testClock()
{
    // Returns a copy, so the clock itself runs after the lock is released and may take its own
    // time or set another clock.
    std::lock_guard lock(g_clockMutex);
    return g_clock;
}

} // namespace

SessionSettings &sessionSettings()
{
    // Created at the first call and shared from then on: a change through the reference is seen by
    // every later reader.
    static SessionSettings settings;
    return settings;
}

void loadSessionSettings(const QString &parFolder)
{
    const QString path = parFolder + QStringLiteral("Session.ini");
    if (!QFileInfo::exists(path))
        return;
    const ksb::rtl::IniFile ini(path, false);
    auto &s = sessionSettings();
    const QString section = QStringLiteral("Auth");
    // Each read passes the present value as its default, which is how a missing key leaves the
    // setting as it was.
    s.defaultAuthHost = ini.ReadString(section, QStringLiteral("DefaultHost"), s.defaultAuthHost);
    s.backupAuthHost = ini.ReadString(section, QStringLiteral("BackupHost"), s.backupAuthHost);
    s.localAuthHost = ini.ReadString(section, QStringLiteral("LocalHost"), s.localAuthHost);
    s.dayConstant = ini.ReadString(section, QStringLiteral("DayConstant"), s.dayConstant);
    s.caFile = ini.ReadString(section, QStringLiteral("CaFile"), s.caFile);
    s.connectTimeoutMs = ini.ReadInteger(section, QStringLiteral("ConnectTimeoutMs"), s.connectTimeoutMs);
    s.readTimeoutMs = ini.ReadInteger(section, QStringLiteral("ReadTimeoutMs"), s.readTimeoutMs);
    s.peppolDirectoryUrl = ini.ReadString(QStringLiteral("Peppol"), QStringLiteral("DirectoryUrl"), s.peppolDirectoryUrl);
    auto &b = billitSettings();
    const QString billit = QStringLiteral("Billit");
    b.apiUrl = ini.ReadString(billit, QStringLiteral("ApiUrl"), b.apiUrl);
    b.logonUrl = ini.ReadString(billit, QStringLiteral("LogonUrl"), b.logonUrl);
    b.clientId = ini.ReadString(billit, QStringLiteral("ClientId"), b.clientId);
    b.clientSecret = ini.ReadString(billit, QStringLiteral("ClientSecret"), b.clientSecret);
    b.callbackPort = ini.ReadInteger(billit, QStringLiteral("CallbackPort"), b.callbackPort);
}

QString systemAdminLogin()
{
    // Depends on ParFolder, which Install fills.
    const QString path = ClientVar::ParFolder + QStringLiteral("Session.ini");
    const QString fallback = QStringLiteral("qvsysadmin");
    if (!QFileInfo::exists(path))
        return fallback;
    return ksb::rtl::IniFile(path, false).ReadString(QStringLiteral("Peppol"), QStringLiteral("SystemAdminLogin"), fallback);
}

ksb::datasnap::THTTPSettings httpSettings()
{
    const auto &s = sessionSettings();
    // A copy of the present values: settings loaded later do not change an object already
    // returned.
    return { s.connectTimeoutMs, s.readTimeoutMs, s.caFile };
}

QString AuthDayPassword(const QDate &date, const QString &constant)
{
    return MD5Hex(constant, date.toString(QStringLiteral("yyyyMMdd")));
}

QString DaySum(const QDate &date)
{
    return QString::number(date.year() + date.month() + date.day());
}

QString InnerPassHash(int klantId, const QString &password)
{
    return MD5Hex(QString::number(klantId), password);
}

QString WirePassword(const QDate &date, const QString &innerHash)
{
    // For customer 12 on 7 March 2025 this is MD5Hex("2035", MD5Hex("12", password)). The date
    // must be that of the sending, as the day text changes with it.
    return MD5Hex(DaySum(date), innerHash);
}

QDateTime currentDateTime()
{
    // One copy is both tested and called, so a clock replaced in between cannot leave an empty
    // function to call.
    const auto clock = testClock();
    return clock ? clock() : QDateTime::currentDateTime();
}

QDateTime currentDateTimeUtc()
{
    const auto clock = testClock();
    return clock ? clock().toUTC() : QDateTime::currentDateTimeUtc();
}

void setClockForTests(std::function<QDateTime()> clock)
{
    std::lock_guard lock(g_clockMutex);
    g_clock = std::move(clock);
}

QStringList programArguments()
{
    std::lock_guard lock(g_argsMutex);
    // A list that was set is returned whole; only the application's own list starts with the
    // program and loses its first entry below.
    if (g_arguments)
        return *g_arguments;
    QStringList args = QCoreApplication::arguments();
    // removeFirst needs a list that is not empty.
    if (!args.isEmpty())
        args.removeFirst();
    return args;
}

void setProgramArguments(const QStringList &arguments)
{
    std::lock_guard lock(g_argsMutex);
    g_arguments = arguments;
}

} // namespace ksb::session
