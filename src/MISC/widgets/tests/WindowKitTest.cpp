#include "WindowKit.h"
#include "ScreenPlacement.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

namespace {

struct Form : QDialog {
    QLineEdit *EDeen = new QLineEdit(this);
    QLineEdit *EDtwee = new QLineEdit(this);
    QPlainTextEdit *MEMO = new QPlainTextEdit(this);
    QPushButton *BTNOk = new QPushButton("Ok", this);
    int accepted = 0;
    Form()
    {
        auto *l = new QVBoxLayout(this);
        for (QWidget *w : std::initializer_list<QWidget *> { EDeen, EDtwee, MEMO, BTNOk })
            l->addWidget(w);
        connect(BTNOk, &QPushButton::clicked, this, [this]() { ++accepted; });
        ksb::ui::installEnterAsTab(this);
        show();
        QApplication::setActiveWindow(this);
    }
};

TEST(WindowKitTest, EnterMovesToTheNextFieldButNotInMemosOrOnButtons)
{
    Form f;
    f.EDeen->setFocus();
    QTest::keyClick(f.EDeen, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.EDtwee);
    QTest::keyClick(f.EDtwee, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(QApplication::focusWidget(), f.MEMO);
    QTest::keyClicks(f.MEMO, "a");
    QTest::keyClick(f.MEMO, Qt::Key_Return);
    QTest::keyClicks(f.MEMO, "b");
    EXPECT_EQ(f.MEMO->toPlainText(), "a\nb");
    EXPECT_EQ(QApplication::focusWidget(), f.MEMO);

    // No button confirms on Enter: not the focused one, not a default one.
    EXPECT_FALSE(f.BTNOk->autoDefault());
    EXPECT_FALSE(f.BTNOk->isDefault());
    auto *later = new QPushButton("Later", &f);
    later->show();
    EXPECT_FALSE(later->autoDefault());
    f.BTNOk->setFocus();
    QTest::keyClick(f.BTNOk, Qt::Key_Return);
    EXPECT_EQ(f.accepted, 0);
    EXPECT_EQ(QApplication::focusWidget(), f.BTNOk);
}

// A window that counts the Escape releases it sees.
struct EscapeCounter : QWidget {
    QLineEdit *EDveld = new QLineEdit(this);
    QPushButton *BTNok = new QPushButton("Ok", this);
    int escapes = 0;
    EscapeCounter()
    {
        auto *l = new QVBoxLayout(this);
        l->addWidget(EDveld);
        l->addWidget(BTNok);
        ksb::ui::installKeyUpPreview(this);
    }

protected:
    void keyReleaseEvent(QKeyEvent *event) override
    {
        escapes += event->key() == Qt::Key_Escape ? 1 : 0;
        QWidget::keyReleaseEvent(event);
    }
};

TEST(WindowKitTest, KeyUpPreviewSeesEachReleaseOnceAndOnlyOfKeysPressedInTheWindow)
{
    EscapeCounter window;
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.EDveld->setFocus();
    QTest::keyClick(window.EDveld, Qt::Key_Escape);
    EXPECT_EQ(window.escapes, 1);

    // Escape pressed in a dialog that closes on the press; the release lands in the window.
    {
        QDialog dialog(&window);
        auto *field = new QLineEdit(&dialog);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        field->setFocus();
        QTest::keyPress(field, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
    }
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Whether a field keeps the release or passes it on to the window.
    for (QWidget *receiver : {static_cast<QWidget *>(window.EDveld), static_cast<QWidget *>(window.BTNok)}) {
        receiver->setFocus();
        QTest::keyRelease(receiver, Qt::Key_Escape);
        EXPECT_EQ(window.escapes, 1) << receiver->objectName().toStdString();
    }
    // A key pressed and released here again counts once.
    QTest::keyClick(window.BTNok, Qt::Key_Escape);
    EXPECT_EQ(window.escapes, 2);
}

TEST(WindowKitTest, AKeyActsOnceWhenPressedAndItsReleaseIsNotActedOnAgain)
{
    EscapeCounter window;
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.EDveld->setFocus();
    // The window's key-up handling runs on the press, the keyboard's release later adds nothing.
    QTest::keyPress(window.EDveld, Qt::Key_Escape);
    EXPECT_EQ(window.escapes, 1);
    QTest::keyRelease(window.EDveld, Qt::Key_Escape);
    EXPECT_EQ(window.escapes, 1);
    // Held down, the keyboard repeats the press; each repeat acts once.
    QTest::keyPress(window.EDveld, Qt::Key_Escape);
    QTest::keyRelease(window.EDveld, Qt::Key_Escape);
    EXPECT_EQ(window.escapes, 2);

    // A dialog that closes on the press of Escape: the release, which the keyboard sends
    // to the window beneath, does not act there.
    QDialog dialog(&window);
    auto *field = new QLineEdit(&dialog);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    field->setFocus();
    QTest::keyPress(field, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    QTest::keyRelease(window.EDveld, Qt::Key_Escape);
    EXPECT_EQ(window.escapes, 2);
}

TEST(WindowKitTest, WindowsOpenWholeOnTheAvailableScreen)
{
    ksb::ui::keepWindowsInsideScreen();
    const QRect area = QApplication::primaryScreen()->availableGeometry();
    // Too large and reaching past the bottom right; a small one partly below the screen.
    QWidget large;
    large.setGeometry(area.left() + 300, area.top() + 300, area.width() + 200, area.height() + 100);
    QWidget low;
    low.setGeometry(area.left() + 10, area.bottom() - 50, 300, 200);
    for (QWidget *w : { &large, &low }) {
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        EXPECT_TRUE(area.contains(w->frameGeometry())) << w->frameGeometry().x() << "," << w->frameGeometry().y() << " "
                                                       << w->frameGeometry().width() << "x" << w->frameGeometry().height();
    }
    EXPECT_EQ(low.size(), QSize(300, 200)) << "a window that fits keeps its size";
    // The frame measured is kept for the windows shown before they are framed.
    const QRect outer = low.frameGeometry(), inner = low.geometry();
    EXPECT_EQ(ksb::ui::knownWindowFrame(), QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                                               outer.right() - inner.right(), outer.bottom() - inner.bottom()));
    ksb::ui::keepWindowsInsideScreen(false);
}

// A window that moves itself while it is shown, as a dialog centring itself on its owner
// does after the toolkit saw it show: placed again once its showing is done.
TEST(WindowKitTest, AWindowMovedByItsOwnShowingIsPlacedAgain)
{
    struct SelfPlacing : QDialog {
        using QDialog::QDialog;
        void showEvent(QShowEvent *event) override
        {
            QDialog::showEvent(event);
            move(screen()->availableGeometry().topLeft() - QPoint(40, 60));
        }
    };
    ksb::ui::keepWindowsInsideScreen();
    const QRect area = QApplication::primaryScreen()->availableGeometry();
    SelfPlacing dialog;
    dialog.resize(300, 200);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(QTest::qWaitFor([&] { return area.contains(dialog.frameGeometry()); }))
        << dialog.frameGeometry().x() << "," << dialog.frameGeometry().y();
    EXPECT_EQ(dialog.size(), QSize(300, 200));
    ksb::ui::keepWindowsInsideScreen(false);
}

// The frame of a window manager: borders of 1 and a title bar of 28 pixels.
TEST(WindowKitTest, APlacedWindowStandsInsideWithItsFrame)
{
    const QRect area(0, 0, 1366, 768);
    const QMargins frame(1, 28, 1, 1);
    struct Case {
        const char *what;
        QRect client;
        QSize minimum;
        QRect placed;
    } cases[] = {
        { "fits and stands inside: unchanged", QRect(100, 60, 1011, 600), QSize(), QRect(100, 60, 1011, 600) },
        { "as tall as the screen: the frame's height comes off", QRect(100, 0, 1011, 772), QSize(),
            QRect(100, 28, 1011, 739) },
        { "below the screen: moved up until the frame's bottom shows", QRect(200, 300, 1011, 700), QSize(),
            QRect(200, 67, 1011, 700) },
        { "its title bar above the screen: moved down", QRect(10, 5, 400, 300), QSize(), QRect(10, 28, 400, 300) },
        { "past the right edge and wider than the screen", QRect(600, 40, 1431, 661), QSize(),
            QRect(1, 40, 1364, 661) },
        { "a minimum larger than the screen: the top left wins", QRect(300, 300, 1500, 900), QSize(1400, 800),
            QRect(1, 28, 1400, 800) },
    };
    for (const Case &c : cases) {
        const QRect placed = ksb::ui::placedInside(area, c.client, frame, c.minimum);
        EXPECT_EQ(placed, c.placed) << c.what;
        if (c.minimum.isEmpty()) {
            EXPECT_TRUE(area.contains(placed.marginsAdded(frame))) << c.what;
        }
    }
    // A window system that frames nothing: the client area alone counts.
    EXPECT_EQ(ksb::ui::placedInside(area, QRect(0, 0, 1011, 772), QMargins(), QSize()), QRect(0, 0, 1011, 768));
}

TEST(WindowKitTest, UserScaleScalesFromTheDesignNotCumulatively)
{
    QWidget window;
    auto *panel = new QWidget(&window);
    QFont base = panel->font();
    base.setPixelSize(12);
    panel->setFont(base);
    auto *placed = new QLabel("Naam", panel); // placed by hand
    placed->setGeometry(10, 20, 100, 22);
    auto *big = new QLabel("Titel", panel);
    QFont bigFont = big->font();
    bigFont.setPixelSize(15);
    big->setFont(bigFont);
    big->setGeometry(0, 0, 80, 30);

    ksb::ui::applyUserScale(panel, 150);
    EXPECT_EQ(panel->font().pixelSize(), 18);
    EXPECT_EQ(placed->font().pixelSize(), 18);
    EXPECT_EQ(big->font().pixelSize(), 23); // 22.5 rounds away from zero
    EXPECT_EQ(placed->geometry(), QRect(15, 30, 150, 33));

    ksb::ui::applyUserScale(panel, 100);
    EXPECT_EQ(big->font().pixelSize(), 15);
    EXPECT_EQ(placed->geometry(), QRect(10, 20, 100, 22));
    ksb::ui::applyUserScale(panel, 0); // not set: nothing changes
    EXPECT_EQ(panel->font().pixelSize(), 12);
}

// A window scales on every resize; the panes of a splitter and the bar and pages of a
// tab widget must keep following their container, not the size they had the first time.
TEST(WindowKitTest, UserScaleLeavesSplitterPanesAndTabPagesToTheirContainer)
{
    QWidget window;
    auto *outer = new QVBoxLayout(&window);
    auto *panel = new QWidget(&window);
    outer->addWidget(panel);
    auto *layout = new QVBoxLayout(panel);
    auto *splitter = new QSplitter(panel);
    new QLabel("Dagboeken", splitter);
    auto *right = new QLabel("Documenten", splitter);
    auto *tabs = new QTabWidget(panel);
    auto *page = new QWidget;
    tabs->addTab(page, "Basisfuncties");
    layout->addWidget(splitter, 1);
    layout->addWidget(tabs);
    window.resize(400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ksb::ui::applyUserScale(panel, 100);
    window.resize(900, 700);
    outer->activate();
    ksb::ui::applyUserScale(panel, 100);
    EXPECT_EQ(right->geometry().right(), splitter->width() - 1);
    EXPECT_GT(page->width(), 800);
}

} // namespace
