// The data module's local folders and settings files, its user list and resource strings,
// and the password derivations of the login.
#include "DMForm.h"
#include "SessionSettings.h"

#include "MiscFunctions.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace ClientVar;

namespace {

// Runs Install with the current folder and home inside a fresh temporary folder.
class InstallFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        oldCwd = QDir::currentPath();
        oldHome = qgetenv("HOME");
        oldXdg = qgetenv("XDG_CONFIG_HOME");
        QDir(tmp.path()).mkpath(QStringLiteral("prog"));
        QDir(tmp.path()).mkpath(QStringLiteral("home"));
        qputenv("HOME", (tmp.path() + QStringLiteral("/home")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (tmp.path() + QStringLiteral("/home/.config")).toLocal8Bit());
        QDir::setCurrent(tmp.path() + QStringLiteral("/prog"));
        ConnMaxCount = 0;
        ConnMaxSeconds = 0;
    }
    void TearDown() override
    {
        QDir::setCurrent(oldCwd);
        qputenv("HOME", oldHome);
        if (oldXdg.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", oldXdg);
    }
    void writeFile(const QString &path, const QStringList &lines) { ASSERT_TRUE(ksb::rtl::writeTextFileLines(path, lines)); }
    QString root() const { return tmp.path(); }

    QTemporaryDir tmp;
    QString oldCwd;
    QByteArray oldHome, oldXdg;
};

} // namespace

TEST_F(InstallFixture, DataRootFromLocalParOrTheDocumentsDefault)
{
    struct Case {
        const char *name;
        bool hasLocalPar;
        QStringList lines;
        QString expected; // relative to the temporary root
    };
    const Case cases[] = {
        {"no Local.Par", false, {}, QStringLiteral("/home/Documents/Quarnel5/")},
        {"empty Local.Par", true, {}, QStringLiteral("/home/Documents/Quarnel5/")},
        {"line without slash", true, {QStringLiteral("%1/data")}, QStringLiteral("/data/")},
        {"line with slash", true, {QStringLiteral("%1/data2/")}, QStringLiteral("/data2/")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(QStringLiteral("Local.Par"));
        if (c.hasLocalPar) {
            QStringList lines;
            for (const auto &l : c.lines)
                lines << l.arg(root());
            writeFile(QStringLiteral("Local.Par"), lines);
        }
        TDMForm dm;
        dm.Install();
        EXPECT_EQ(ProgramFolder, root() + QStringLiteral("/prog/"));
        EXPECT_EQ(DataFolder, root() + c.expected);
        EXPECT_EQ(ParFolder, DataFolder + QStringLiteral("Par/"));
        for (const QString &f : {DownloadFolder, TempFolder, ParFolder})
            EXPECT_TRUE(QDir(f).exists()) << f.toStdString();
    }
}

TEST_F(InstallFixture, ConnectionQualityLimits)
{
    struct Case {
        const char *name;
        bool present;
        QStringList lines;
        int count, seconds;
    };
    const Case cases[] = {
        {"no file", false, {}, 0, 0},
        {"both lines", true, {QStringLiteral("kwaliteit"), QStringLiteral("5"), QStringLiteral("60")}, 5, 60},
        {"only two lines", true, {QStringLiteral("kwaliteit"), QStringLiteral("5")}, 5, -1},
        {"not a number", true, {QStringLiteral("kwaliteit"), QStringLiteral("vijf"), QStringLiteral(" 30 ")}, -1, 30},
    };
    writeFile(QStringLiteral("Local.Par"), {root() + QStringLiteral("/data")});
    const QString file = root() + QStringLiteral("/data/Par/ConnectionQuality.Par");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ConnMaxCount = 0;
        ConnMaxSeconds = 0;
        QDir().mkpath(root() + QStringLiteral("/data/Par"));
        QFile::remove(file);
        if (c.present)
            writeFile(file, c.lines);
        TDMForm dm;
        dm.Install();
        EXPECT_EQ(ConnMaxCount, c.count);
        EXPECT_EQ(ConnMaxSeconds, c.seconds);
    }
}

TEST_F(InstallFixture, UnreadableConnectionQualitySwitchesCountOffAndWaitsFiveMinutes)
{
    writeFile(QStringLiteral("Local.Par"), {root() + QStringLiteral("/data")});
    // A folder under the file's name exists but cannot be read as a text file.
    QDir().mkpath(root() + QStringLiteral("/data/Par/ConnectionQuality.Par"));
    TDMForm dm;
    dm.Install();
    EXPECT_EQ(ConnMaxCount, -1);
    EXPECT_EQ(ConnMaxSeconds, 300);
}

TEST(VersionResource, LinesToVersion)
{
    struct Case {
        const char *name;
        QStringList lines;
        int qv, app, server, client;
        bool beta;
    };
    const Case cases[] = {
        {"release", {"5", "1", "7", "42"}, 5, 1, 7, 42, false},
        {"beta", {"5", "1", "7", "42", "B"}, 5, 1, 7, 42, true},
        {"lower-case b is no beta", {"5", "1", "7", "42", "b"}, 5, 1, 7, 42, false},
        {"missing line", {"5", "1", "7"}, 0, 0, 0, 0, false},
        {"not a number", {"5", "x", "7", "42", "B"}, 0, 0, 0, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TVersie v = TQVBasisDM::ParseVersions(c.lines);
        EXPECT_EQ(v.QVVersie, c.qv);
        EXPECT_EQ(v.AppVersie, c.app);
        EXPECT_EQ(v.ServerVersie, c.server);
        EXPECT_EQ(v.ClientVersie, c.client);
        EXPECT_EQ(v.InterneVersie, 0);
        EXPECT_EQ(v.IsBeta, c.beta);
    }
}

TEST(UserList, FullNamesWithLoginFallbackAndAllemaal)
{
    TDMForm dm;
    EXPECT_EQ(dm.GetUserList(true), QStringList{QStringLiteral("(Allemaal)")});
    EXPECT_EQ(dm.GetUserLogin(0, true), QString());

    dm.SLUsers = {QStringLiteral("jan"), QStringLiteral("piet")};
    dm.DTusers = {{QStringLiteral("jan"), QStringLiteral("Jan Peeters")}};
    EXPECT_EQ(dm.GetUserList(false), (QStringList{QStringLiteral("Jan Peeters"), QStringLiteral("piet")}));
    EXPECT_EQ(dm.GetUserList(true).value(2), QStringLiteral("piet"));
    EXPECT_EQ(dm.GetUserLogin(1, true), QStringLiteral("jan"));
    EXPECT_EQ(dm.GetUserLogin(2, true), QStringLiteral("piet"));
    EXPECT_EQ(dm.GetUserLogin(0, false), QStringLiteral("jan"));
    EXPECT_EQ(dm.GetUserLogin(-1, false), QString());
    EXPECT_EQ(dm.GetUserLogin(2, false), QString());
}

TEST(ResourceStrings, DesignRowsAndLanguageColumn)
{
    TDMForm dm;
    ResourceTaal = 1;
    EXPECT_EQ(dm.LoadQVResourceString(QStringLiteral("KSB"), 0), QStringLiteral("Quarnel 5 "));
    EXPECT_EQ(dm.LoadQVResourceString(QStringLiteral("KSB"), 1), QStringLiteral("Quarnel 5 Fout !"));
    EXPECT_EQ(dm.LoadQVResourceString(QStringLiteral("KSB"), 2), QStringLiteral("Ok! "));
    EXPECT_EQ(dm.LoadQVResourceString(QStringLiteral("KSB"), 3), QString());
    // Another language without text gives the empty text, not the Dutch one.
    ResourceTaal = 2;
    EXPECT_EQ(dm.LoadQVResourceString(QStringLiteral("KSB"), 0), QString());
    ResourceTaal = 1;
}

TEST(LoginPasswords, DaySumAndWirePassword)
{
    EXPECT_EQ(ksb::session::DaySum(QDate(2025, 3, 7)), QStringLiteral("2035"));
    const QString inner = ksb::session::InnerPassHash(1000, QStringLiteral(" geheim "));
    EXPECT_EQ(inner, MD5Hex(QStringLiteral("1000"), QStringLiteral(" geheim ")));
    EXPECT_EQ(ksb::session::WirePassword(QDate(2025, 3, 7), inner), MD5Hex(QStringLiteral("2035"), inner));
    // The password of the day changes with the date and with the constant.
    const QString a = ksb::session::AuthDayPassword(QDate(2025, 3, 7), QStringLiteral("k"));
    EXPECT_EQ(a.size(), 32);
    EXPECT_NE(a, ksb::session::AuthDayPassword(QDate(2025, 3, 8), QStringLiteral("k")));
    EXPECT_NE(a, ksb::session::AuthDayPassword(QDate(2025, 3, 7), QStringLiteral("l")));
}
