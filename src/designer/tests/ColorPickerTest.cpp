#include "ColorPicker.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>

#include <gtest/gtest.h>

TEST(ColorPicker, FieldsAlphaAndTheSwatch)
{
    TColorPickerFrame frame;
    QSignalSpy changes(&frame, &TColorPickerFrame::OnChange);
    frame.SetColor(0x80FF0000u);
    EXPECT_EQ(frame.edr->text(), QStringLiteral("255"));
    EXPECT_EQ(frame.edg->text(), QStringLiteral("0"));
    EXPECT_EQ(frame.edb->text(), QStringLiteral("0"));
    EXPECT_EQ(frame.EDAlpha->value(), 128);
    EXPECT_EQ(frame.Color(), 0x80FF0000u);
    EXPECT_EQ(changes.size(), 1);

    // Red 300 typed and left: 300 modulo 256. Signs and letters never get in.
    frame.edr->setText(QStringLiteral("300"));
    frame.EDrExit();
    EXPECT_EQ(frame.edr->text(), QStringLiteral("44"));
    EXPECT_EQ((frame.Color() >> 16) & 0xFF, 44u);
    int pos = 0;
    QString minus = QStringLiteral("-5");
    EXPECT_EQ(frame.edg->validator()->validate(minus, pos), QValidator::Invalid);

    frame.SetAlpha(400);
    EXPECT_EQ(frame.Alpha(), 255);
    frame.SetAlpha(-5);
    EXPECT_EQ(frame.Alpha(), 0);

    // The slider changes the swatch and the colour's alpha, without a change notice.
    const auto before = changes.size();
    frame.EDAlpha->setValue(64);
    EXPECT_EQ(changes.size(), before);
    EXPECT_EQ(frame.Color() >> 24, 64u);

    // Six hex digits keep the current alpha.
    frame.EDhex->setText(QStringLiteral("FF8000"));
    frame.EDhexExit();
    EXPECT_EQ(frame.Color(), 0x40FF8000u);
}
