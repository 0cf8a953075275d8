#include "WindowKit.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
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

} // namespace
