/*
 * Runs the message dialog functions without a user: a script queued in the shared Presenter is run
 * on the dialog while the message call is still in progress, and closes, clicks or deletes it. The
 * script therefore has to be registered before the call it answers. What the dialog looked like is
 * copied into fixture fields or locals, since the tests check it after the call has returned. The
 * tests cover height, placement, texts, buttons, keys, the details area, the icon and the lifetime
 * of owner and dialog.
 */
#include "MessageBox.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "Presenter.h"
#include "ResourceStrings.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSvgWidget>
#include <QTime>

using ksb::ui::Presenter;

namespace {

class MessageBoxTest : public ::testing::Test {
protected:
    // The Presenter and the resolver are shared by the whole process, so both are put back before
    // and after each test; otherwise scripts, history or texts would leak into the next one.
    void SetUp() override
    {
        Presenter::instance().reset();
        // Only ids 1, 10 and 11 have a text here. Any other id gives an empty string, which the
        // caption test uses with id 99.
        ksb::ui::setResourceStringResolver([](int id) -> QString {
            switch (id) {
            case 1:
                return "Fout";
            case 10:
                return "Regel tien";
            case 11:
                return "Regel elf";
            default:
                return QString();
            }
        });
    }
    void TearDown() override
    {
        ksb::ui::setResourceStringResolver(nullptr);
        Presenter::instance().reset();
    }
    // Answers the next message dialog with a script and keeps what it saw.
    void answer(std::function<void(TMessageBoxForm &)> script)
    {
        // The script is captured by value because it runs after this function has returned, when
        // the message function brings up its dialog.
        Presenter::instance().answer("MessageBoxForm", [this, script](QDialog &d) {
            auto &form = static_cast<TMessageBoxForm &>(d);
            // The state is read before the script runs, because the script may close the dialog or
            // change it, for example by opening the details.
            seenHeight = form.height();
            seenDesignHeight = form.DesignHeight();
            seenTitle = form.windowTitle();
            seenText = form.MEMOmessage->toPlainText();
            // isHidden looks at the widget's own flag, so the outcome does not depend on whether
            // its parents are on screen.
            detailsShown = !form.LYdetails->isHidden();
            detailsAreaShown = !form.MemoInt->isHidden();
            iconShown = !form.IMGsymbool->isHidden();
            auto shown = form.PANELbuttons->findChildren<QPushButton *>();
            shown.removeIf([](QPushButton *b) { return b->isHidden(); });
            // findChildren gives the buttons in child order; sorting by x gives them as the user
            // sees them, from left to right.
            std::sort(shown.begin(), shown.end(),
                [](QPushButton *a, QPushButton *b) { return a->x() < b->x(); });
            // The captions are appended, so a test that compares them after more than one message
            // has to clear the list in between.
            for (QPushButton *b : shown)
                buttons << b->text();
            focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "";
            script(form);
        });
    }
    int seenHeight = 0;
    int seenDesignHeight = 0;
    QString seenTitle;
    QString seenText;
    bool detailsShown = false;
    bool detailsAreaShown = false;
    bool iconShown = false;
    QStringList buttons;
    QString focused;
};

void pressKey(TMessageBoxForm &f, int key, const QString &text = QString())
{
    Presenter::key(f, key, text);
}

TEST_F(MessageBoxTest, HeightFollowsTheLinesWithinItsBounds)
{
    // The height is 18 per line plus 75, kept within 130 and 700. Three lines give 129 and are
    // raised to 130, four give 147, and forty would pass 700 and are cut there.
    struct Row {
        const char *name;
        QString text;
        int height;
    } rows[] = {
        { "one line is raised to the minimum", "Een regel", 130 },
        { "three lines", "a\nb\nc", 130 },
        { "four lines", "a\nb\nc\nd", 147 },
        { "forty lines are cut", QString("regel\n").repeated(40), 700 },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        answer([](TMessageBoxForm &f) { f.BTNok->click(); });
        EXPECT_EQ(MsgInfo(0, {}, row.text), mrOk);
        EXPECT_EQ(seenDesignHeight, row.height);
        EXPECT_EQ(seenHeight, row.height);
    }
}

TEST_F(MessageBoxTest, PlacedOverTheOwnerAndSizedByTheUserScale)
{
    QWidget owner;
    owner.setGeometry(100, 100, 400, 300);
    owner.show();
    QPoint at;
    QSize size;
    // This one script answers both messages below, so at and size hold the values of the latest
    // one.
    Presenter::instance().answerAlways("MessageBoxForm", [&](QDialog &d) {
        at = d.pos();
        size = d.size();
        d.done(mrOk);
    });
    MsgInfo(0, {}, "Gecentreerd", &owner);
    const QRect o = owner.frameGeometry();
    // 275 and 65 are half of the 550 by 130 dialog, so its centre falls on the centre of the
    // owner's frame.
    EXPECT_EQ(
        at, QPoint((2 * o.left() + o.width()) / 2 - 275, (2 * o.top() + o.height()) / 2 - 65));
    EXPECT_EQ(size, QSize(550, 130));

    ClientVar::UserSchaal = 150;
    MsgInfo(0, {}, "a\nb\nc\nd");
    // The scale is a global, so it goes back to 100 before anything else can build a dialog with
    // it.
    ClientVar::UserSchaal = 100;
    EXPECT_EQ(size, QSize(825, 221)); // 147 x 1.5, rounded
}

TEST_F(MessageBoxTest, CaptionAndIdLinesComeFromTheResolver)
{
    answer([](TMessageBoxForm &f) { f.BTNok->click(); });
    MsgError(1, { 10, 11, 99 }, "Eigen tekst\nTweede regel");
    EXPECT_EQ(seenTitle, "Fout");
    // An id with a text is followed by two line breaks, an id without one by a single break. Hence
    // the three breaks between "Regel elf" and the own text: two from id 11 and one from the
    // unknown 99.
    EXPECT_EQ(seenText, "Regel tien\n\nRegel elf\n\n\nEigen tekst\nTweede regel");
    ASSERT_EQ(Presenter::instance().history().size(), 1);
    EXPECT_EQ(Presenter::instance().history()[0].text, seenText);

    ksb::ui::setResourceStringResolver(nullptr); // before the session installs it
    answer([](TMessageBoxForm &f) { f.BTNok->click(); });
    MsgError(1, { 10 }, "Tekst");
    EXPECT_EQ(seenTitle, "");
    EXPECT_EQ(seenText, "\nTekst");
}

TEST_F(MessageBoxTest, ButtonSetsAndTheirFocus)
{
    // Where a No button is offered the focus starts on the more cautious choice: Nee for a
    // question or stop, Annuleren when that is there too.
    struct Row {
        const char *name;
        int (*fn)(int, const QList<int> &, const QString &, QWidget *);
        QStringList buttons;
        QString focus;
    } rows[] = {
        { "success", MsgSuccess, { "Ok" }, "BTNok" },
        { "warning", MsgWarning, { "Ok", "Annuleren" }, "BTNok" },
        { "question", MsgQuestion, { "Ja", "Nee" }, "BTNnee" },
        { "stop", MsgStop, { "Ja", "Nee" }, "BTNnee" },
        { "question with cancel", MsgQuestionCancel, { "Ja", "Nee", "Annuleren" }, "BTNcancel" },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        buttons.clear();
        answer([](TMessageBoxForm &f) { f.done(mrCancel); });
        row.fn(0, {}, "Tekst", nullptr);
        EXPECT_EQ(buttons, row.buttons);
        EXPECT_EQ(focused, row.focus);
    }
}

TEST_F(MessageBoxTest, KeysGiveTheirResults)
{
    // Enter and F12 answer yes to a question although the focus starts on Nee, so these keys do
    // not follow the focused button. Both Y and J mean yes, in either case of the letter as far as
    // listed, and Escape gives mrCancel even where the question shows no cancel button.
    struct Row {
        const char *name;
        bool question;
        int key;
        QString text;
        int result;
    } rows[] = {
        { "question, Escape", true, Qt::Key_Escape, "", mrCancel },
        { "question, N", true, Qt::Key_N, "N", mrNo },
        { "question, n", true, Qt::Key_N, "n", mrNo },
        { "question, Y", true, Qt::Key_Y, "Y", mrYes },
        { "question, j", true, Qt::Key_J, "j", mrYes },
        { "question, Enter", true, Qt::Key_Return, "\r", mrYes },
        { "question, F12", true, Qt::Key_F12, "", mrYes },
        { "info, Enter", false, Qt::Key_Return, "\r", mrOk },
        { "info, F12", false, Qt::Key_F12, "", mrOk },
        { "info, Escape", false, Qt::Key_Escape, "", mrCancel },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        answer([&row](TMessageBoxForm &f) { pressKey(f, row.key, row.text); });
        const int result = row.question ? MsgQuestion(0, {}, "Doorgaan?") : MsgInfo(0, {}, "Klaar");
        EXPECT_EQ(result, row.result);
        // The key itself must have closed the dialog, not only set a result.
        EXPECT_FALSE(Presenter::instance().history().last().leftOpen);
    }
}

TEST_F(MessageBoxTest, KeysOfAbsentButtonsDoNothing)
{
    // A warning has only Ok and Annuleren, so Y and N must leave it open; the click afterwards is
    // what ends the call.
    answer([](TMessageBoxForm &f) {
        pressKey(f, Qt::Key_Y, "y");
        pressKey(f, Qt::Key_N, "n");
        EXPECT_TRUE(f.isVisible());
        f.BTNcancel->click();
    });
    EXPECT_EQ(MsgWarning(0, {}, "Opgelet"), mrCancel);
}

TEST_F(MessageBoxTest, ErrorExShowsExtMssAndIntMssBehindDetails)
{
    auto result = std::make_unique<TResult>();
    result->ExtMss = "Document is vergrendeld";
    result->IntMss = "lock 1 on BJ0001A";
    answer([this](TMessageBoxForm &f) {
        EXPECT_FALSE(f.MemoInt->isVisible());
        f.BTNDetails->click();
        // Replaces the value that answer() stored before this script clicked the details button.
        detailsAreaShown = f.MemoInt->isVisible();
        EXPECT_EQ(f.MemoInt->toPlainText(), "lock 1 on BJ0001A");
        EXPECT_EQ(f.DesignHeight(), 18 * 3 + 75 + 118); // the details layout stays shown
        f.BTNok->click();
    });
    EXPECT_EQ(MsgErrorEx(0, {}, "FOUT : Bewaren mislukt", result.get()), mrOk);
    EXPECT_TRUE(detailsShown);
    EXPECT_TRUE(detailsAreaShown);
    EXPECT_EQ(seenText, "FOUT : Bewaren mislukt\n\nDocument is vergrendeld");
    // Three lines of text, counting the empty one between message and ExtMss, plus 118 for the
    // details: 54 + 75 + 118 = 247.
    EXPECT_EQ(seenDesignHeight, 18 * 3 + 75 + 118);

    result->ExtMss.clear();
    answer([](TMessageBoxForm &f) { f.BTNok->click(); });
    MsgErrorEx(0, {}, "FOUT : Eén regel", result.get());
    EXPECT_TRUE(detailsShown);
    // One line with details is 18 + 75 + 118 = 211. The minimum of 130 is not applied before the
    // 118 is added, or this would be 248.
    EXPECT_EQ(seenDesignHeight, 211);

    // An IntMss of blanks alone counts as no details, so the height falls back to the minimum.
    result->IntMss = "  ";
    answer([](TMessageBoxForm &f) { f.BTNok->click(); });
    MsgErrorEx(0, {}, "FOUT : Eén regel", result.get());
    EXPECT_FALSE(detailsShown);
    EXPECT_EQ(seenText, "FOUT : Eén regel");
    EXPECT_EQ(seenDesignHeight, 130);
}

TEST_F(MessageBoxTest, IconCodes)
{
    auto form = CreateMessageBoxForm(nullptr);
    Presenter::instance().answerAlways("MessageBoxForm", [this](QDialog &d) {
        iconShown = !static_cast<TMessageBoxForm &>(d).IMGsymbool->isHidden();
        d.done(mrOk);
    });
    // 255 as the first argument hides the icon, while 0 leaves it shown. Each call gets a form of
    // its own, so the hidden icon cannot carry over.
    form->DLG(255, 0, 0, {}, "Geen icoon");
    EXPECT_FALSE(iconShown);
    auto other = CreateMessageBoxForm(nullptr);
    other->DLG(0, 0, 0, {}, "Waarschuwing zoals ontworpen");
    EXPECT_TRUE(iconShown);
}

TEST_F(MessageBoxTest, TwoDialogsOfOneOwnerInTheSameMillisecondBothShow)
{
    QWidget owner;
    const QTime now(10, 15, 2, 7);
    // Declared after the owner so that it is destroyed first; the owner would otherwise delete its
    // child and the pointer would delete it again.
    auto first = std::make_unique<TMessageBoxForm>(&owner);
    first->setObjectName(MessageBoxName(&owner, now));
    EXPECT_EQ(first->objectName(), "MessageBoxForm1015027");
    // The first form already bears the name under this owner, so the same time gets a suffix.
    EXPECT_EQ(MessageBoxName(&owner, now), "MessageBoxForm1015027_2");

    // A message raised while another of the same owner is open is shown and answered.
    int inner = -1;
    // Scripts are used in the order they are queued: the outer message takes this one, and the
    // question raised inside it takes the next, which presses Ja.
    Presenter::instance().answer("MessageBoxForm", [&](QDialog &d) {
        inner = MsgQuestion(0, {}, "Tweede vraag", &owner);
        d.done(mrOk);
    });
    Presenter::instance().answer("MessageBoxForm", Presenter::pressButton("BTNja"));
    EXPECT_EQ(MsgInfo(0, {}, "Eerste melding", &owner), mrOk);
    EXPECT_EQ(inner, mrYes);
    for (const auto &shown : Presenter::instance().history())
        EXPECT_TRUE(shown.scripted);
}

TEST_F(MessageBoxTest, OwnerWindowClosedWhileTheMessageIsUpDeletesTheDialogOnce)
{
    // The owner is a field in a window; the window goes while its message is shown, and
    // takes the message dialog with it.
    auto *window = new QWidget;
    // Both windows are raw pointers because the scripts delete them; an owning pointer here would
    // delete them a second time.
    auto *field = new QWidget(window);
    Presenter::instance().answer("MessageBoxForm", [window](QDialog &) { delete window; });
    EXPECT_EQ(MsgQuestion(0, {}, "Venster sluit", field), mrNone);
    // The dialog is gone once its parent is deleted, so the script must not touch d after this.
    // The call then returns mrNone, as no button gave a result.
    Presenter::instance().answer("MessageBoxForm", [](QDialog &d) { delete d.parentWidget(); });
    auto *other = new QWidget;
    EXPECT_EQ(MsgErrorEx(0, {}, "Fout", "Extra", "Details", other), mrNone);
    ASSERT_EQ(Presenter::instance().history().size(), 2);
    EXPECT_FALSE(Presenter::instance().history().at(0).leftOpen);
}

} // namespace
