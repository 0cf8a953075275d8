// The password change of the data module, driven through the presenter.
#include "DMForm.h"
#include "LoginServer.h"
#include "Presenter.h"
#include "QuarnelMethods.h"
#include "SessionSettings.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>

using namespace ClientVar;
using ksb::ui::Presenter;

namespace {

// Runs the password change of TDMForm against a local LoginServer, with the dialogs answered by
// scripts queued at the Presenter singleton. SetUp registers a user, connects the data module and
// logs in. A test then queues its scripts before calling ResetWachtwoord, because they run inside
// that call. The outcome is read from the S_ChangePass calls the server recorded and from the
// global UserPassHash. The last test uses the same logged-in connection to load resource strings
// and users.
class PasswordChange : public ::testing::Test {
protected:
    // The user number, login name and password given to addUser must match the client globals set
    // further down, since UserPassHash is built from them and the login fails otherwise. The
    // assertion ends a test before its body when that login is refused.
    void SetUp() override
    {
        Presenter::instance().reset();
        Presenter::instance().setScripted(true);
        ksb::session::setClockForTests(nullptr);
        ServerClassName = QStringLiteral("TKSBServerMethods");
        server.addUser(1000, QStringLiteral("jansen"), QStringLiteral("geheim1"));
        server.startApp();
        dm = std::make_unique<TDMForm>();
        auto *c = dm->FDSconnection.get();
        c->setHostName(QStringLiteral("127.0.0.1"));
        c->setPort(server.appPort());
        c->setUserName(QStringLiteral("KSB"));
        KlantID = 1000;
        UserLoginName = QStringLiteral("jansen");
        UserPassHash = ksb::session::InnerPassHash(1000, QStringLiteral("geheim1"));
        TQuarnelMethodsClient proxy(c, false);
        ASSERT_TRUE(proxy.QV_Login(1000, UserLoginName, ksb::session::WirePassword(QDate::currentDate(), UserPassHash))->IsSuccess);
    }
    void TearDown() override
    {
        dm.reset();
        Presenter::instance().reset();
    }
    // The lambda captures by value, so the strings are still there when the script runs after fill
    // has returned. With press false the fields are filled all the same and Cancel is clicked.
    static Presenter::Script fill(const QString &oud, const QString &nieuw, const QString &herhaal, bool press = true)
    {
        return [=](QDialog &d) {
            Presenter::setText(d, QStringLiteral("EDpass"), oud);
            Presenter::setText(d, QStringLiteral("EDpass2"), nieuw);
            Presenter::setText(d, QStringLiteral("EDpass2repeat"), herhaal);
            Presenter::click(d, press ? QStringLiteral("BTNOk") : QStringLiteral("BTNCancel"));
        };
    }
    // Counts attempts, refused ones included.
    int changeCalls() const { return int(server.calls().count(QStringLiteral("S_ChangePass"))); }

    // Declared before dm, so it is destroyed after the data module that is connected to it.
    LoginServer server;
    std::unique_ptr<TDMForm> dm;
};

} // namespace

TEST_F(PasswordChange, OkNeedsFiveCharactersOtherThanTheLoginRepeated)
{
    struct Case {
        const char *name;
        QString nieuw, herhaal;
        bool enabled;
    };
    // Each disabled case breaks one rule: "jansen" is long enough and repeated correctly, but
    // equals UserLoginName.
    const Case cases[] = {
        {"five characters", QStringLiteral("abcde"), QStringLiteral("abcde"), true},
        {"four characters", QStringLiteral("abcd"), QStringLiteral("abcd"), false},
        {"the login name", QStringLiteral("jansen"), QStringLiteral("jansen"), false},
        {"repetition differs", QStringLiteral("abcdef"), QStringLiteral("abcdeg"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at the opposite of the expected value, so a script that did not run fails the
        // check.
        bool enabled = !c.enabled;
        Presenter::instance().answer(QStringLiteral("EditParamsForm"), [&](QDialog &d) {
            Presenter::setText(d, QStringLiteral("EDpass"), QStringLiteral("geheim1"));
            Presenter::setText(d, QStringLiteral("EDpass2"), c.nieuw);
            Presenter::setText(d, QStringLiteral("EDpass2repeat"), c.herhaal);
            enabled = d.findChild<QPushButton *>(QStringLiteral("BTNOk"))->isEnabled();
            Presenter::click(d, QStringLiteral("BTNCancel"));
        });
        dm->ResetWachtwoord();
        EXPECT_EQ(enabled, c.enabled);
    }
    EXPECT_EQ(changeCalls(), 0);
}

TEST_F(PasswordChange, RefusalShowsTheDialogAgainAndTheSecondOkSends)
{
    auto &p = Presenter::instance();
    p.answer(QStringLiteral("EditParamsForm"), fill(QStringLiteral("fout99"), QStringLiteral("nieuw1"), QStringLiteral("nieuw1")));
    // Fills in just the old password. The new one and its repetition must have survived the
    // refusal, or OK would be disabled here.
    p.answer(QStringLiteral("EditParamsForm"), [](QDialog &d) {
        Presenter::setText(d, QStringLiteral("EDpass"), QStringLiteral("geheim1")); // retyped
        Presenter::click(d, QStringLiteral("BTNOk"));
    });
    dm->ResetWachtwoord();
    EXPECT_EQ(changeCalls(), 2);
    EXPECT_EQ(server.lastParameters(QStringLiteral("S_ChangePass")),
              (QStringList{ksb::session::InnerPassHash(1000, QStringLiteral("geheim1")),
                           ksb::session::InnerPassHash(1000, QStringLiteral("nieuw1"))}));
    // The kept hash is the new one, so a reconnect logs in with the new password.
    EXPECT_EQ(UserPassHash, ksb::session::InnerPassHash(1000, QStringLiteral("nieuw1")));
    QStringList texts;
    for (const auto &s : p.history())
        texts << s.text;
    // Two dialogs and two messages: the error is at index 1, after the first dialog, and the
    // success message at index 3, after the second.
    ASSERT_EQ(texts.size(), 4);
    EXPECT_TRUE(texts.at(1).startsWith(QStringLiteral("FOUT : Tijdens het wijzigen wachtwoord.")));
    EXPECT_TRUE(texts.at(3).startsWith(QStringLiteral("Wachtwoord gewijzigd")));
    for (const auto &t : texts)
        EXPECT_FALSE(t.contains(QStringLiteral("geheim1")) || t.contains(UserPassHash));
}

TEST_F(PasswordChange, CancelSendsNothing)
{
    // The input is valid and would be accepted with OK, so Cancel alone keeps the call from being
    // made.
    Presenter::instance().answer(QStringLiteral("EditParamsForm"),
                                 fill(QStringLiteral("geheim1"), QStringLiteral("nieuw1"), QStringLiteral("nieuw1"), false));
    dm->ResetWachtwoord();
    EXPECT_EQ(changeCalls(), 0);
    EXPECT_EQ(UserPassHash, ksb::session::InnerPassHash(1000, QStringLiteral("geheim1")));
}

TEST_F(PasswordChange, ResourceStringsAndUsersFromTheServer)
{
    ResourceTaal = 2;
    ASSERT_TRUE(dm->LoadResourceStrings());
    EXPECT_EQ(dm->LoadQVResourceString(QStringLiteral("KSB"), 10), QStringLiteral("Comptabilité"));
    EXPECT_EQ(dm->LoadQVResourceString(QStringLiteral("KSB"), 0), QString()); // the design rows are gone
    ResourceTaal = 1;
    ASSERT_TRUE(dm->LoadUsers());
    EXPECT_EQ(dm->SLUsers, QStringList{QStringLiteral("jansen")}); // trimmed
    EXPECT_EQ(dm->GetUserList(false), QStringList{QStringLiteral("JANSEN")});
}
