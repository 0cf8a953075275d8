// The address-group dialog: a new group starts empty and black, the colour combo and its
// hexadecimal edit follow each other, the profile lookup takes one exact match without
// showing the picker and empties the field when the picker is cancelled, and OK copies
// the controls back into the group record.
#include "DOS1011.h"
#include "RelationsFixture.h"
#include "RelationsWindows.h"

#include "Presenter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using ksb::ui::Presenter;

namespace {

class AddressGroup : public RelationsFixture {
protected:
    void SetUp() override
    {
        RelationsFixture::SetUp();
        RegisterRelationsWindows(dm.get());
    }
    static void enterProfile(TDOS1011Form &d, const QString &text)
    {
        d.EDprofiel->setText(text);
        d.EDprofiel->setFocus();
        QTest::keyClick(d.EDprofiel, Qt::Key_Return);
    }
};

TEST_F(AddressGroup, ColoursFollowEachOtherAndOkCopiesTheFieldsBack)
{
    TDOS1011Form d;
    d.FillFields();
    EXPECT_TRUE(d.EDgroepsnaam->text().isEmpty() && d.EDprofiel->text().isEmpty());
    EXPECT_FALSE(d.CHaans->isChecked());
    EXPECT_EQ(d.EDhex->text(), QStringLiteral("00000000"));
    EXPECT_EQ(d.EDkleur->currentText(), QStringLiteral("Zwart"));

    d.EDkleur->setCurrentIndex(d.EDkleur->findText(QStringLiteral("Rood")));
    EXPECT_EQ(d.EDhex->text(), QStringLiteral("000000FF"));
    d.EDhex->clear();
    QTest::keyClicks(d.EDhex, QStringLiteral("0000ff00"));
    EXPECT_EQ(d.EDkleur->currentText(), QStringLiteral("Limoen"));
    d.EDhex->clear();
    QTest::keyClicks(d.EDhex, QStringLiteral("80FF8040"));
    EXPECT_EQ(d.EDkleur->currentText(), QStringLiteral("$80FF8040"));

    QTest::keyClicks(d.EDgroepsnaam, QStringLiteral("  Prospecten  "));
    QTest::keyClicks(d.EDprofiel, QStringLiteral("12a/3 "));
    EXPECT_EQ(d.EDprofiel->text(), QStringLiteral("12/3")) << "digits and / only";
    d.EDbijk[2]->setText(QStringLiteral(" Sector "));
    d.CHaans->setChecked(true);
    d.SA->AFK = QStringLiteral("P");
    QTest::mouseClick(d.BTNok, Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.SA->OMS, QStringLiteral("Prospecten"));
    EXPECT_EQ(d.SA->Bijkoms3, QStringLiteral("Sector"));
    EXPECT_EQ(d.SA->profnr, QStringLiteral("12/3"));
    EXPECT_EQ(d.SA->Aans, QStringLiteral("J"));
    EXPECT_EQ(quint32(d.SA->SColor), 0x80FF8040u);
    EXPECT_EQ(d.SA->AFK, QStringLiteral("P"));
}

TEST_F(AddressGroup, TheProfileIsLookedUpAmongTheGroupsRelations)
{
    TDOS1011Form d;
    d.SA->AFK = QStringLiteral("K");
    d.SA->OMS = QStringLiteral("Klanten");
    d.SA->SColor = 16744448;
    d.FillFields();
    EXPECT_EQ(d.EDhex->text(), QStringLiteral("00FF8000"));
    EXPECT_EQ(d.EDgroepsnaam->text(), QStringLiteral("Klanten"));

    // One customer matches: taken without showing the picker.
    enterProfile(d, QStringLiteral("1"));
    EXPECT_EQ(d.EDprofiel->text(), QStringLiteral("000001/000"));
    for (const auto &shown : Presenter::instance().takeHistory())
        EXPECT_NE(shown.name, QStringLiteral("DOS1000Form"));

    // None matches: the picker is shown; cancelling it empties the field.
    Presenter::instance().answer(QStringLiteral("DOS1000Form"), Presenter::cancel());
    enterProfile(d, QStringLiteral("999"));
    EXPECT_TRUE(d.EDprofiel->text().isEmpty());
    EXPECT_EQ(Presenter::instance().pendingScripts(), 0);
}

} // namespace
