// The reminder list's texts, the file a rendered reminder goes to and the direct-printing
// settings.
#include "ReminderFiles.h"

#include "DateTime.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ksb::reminders;

TEST(ReminderFiles, DisplayTexts)
{
    EXPECT_EQ(StatusText(0), QStringLiteral("Berekend"));
    EXPECT_EQ(StatusText(3), QStringLiteral("Afgedrukt & Verzonden via mail"));
    EXPECT_EQ(StatusText(4), QString());
    EXPECT_EQ(LevelText(2), QStringLiteral("3de Rappel"));
    EXPECT_EQ(LevelText(5), QStringLiteral("4+ Rappels"));
    EXPECT_EQ(MethodText(3), QStringLiteral("Afdrukken & Verzenden via mail"));
    EXPECT_EQ(MethodText(0), QString());
    // Status 3 with equal stamps shows the printing; otherwise the later one.
    EXPECT_EQ(VerwerktOp(3, 1, 7, 7), 7);
    EXPECT_EQ(VerwerktOp(3, 1, 7, 8), 8);
    EXPECT_EQ(VerwerktOp(0, 1, 7, 8), 1);
    EXPECT_EQ(VerwerktOp(2, 1, 7, 8), 8);
}

TEST(ReminderFiles, APdfThatCannotBeReplacedGetsTheNextNumber)
{
    QTemporaryDir dir;
    const TDateTime day = ksb::rtl::dateToDateTime(QDate(2026, 3, 5));
    const QString first = ReminderPdfPath(dir.path() + u'/', day, QStringLiteral("  Bakkerij Vermeulen "));
    EXPECT_EQ(first, dir.filePath(QStringLiteral("Rappel 05-03-26 BAKKERIJ_VERMEULEN.pdf")));
    // An earlier file that can go is replaced.
    QFile f(first);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(ReminderPdfPath(dir.path(), day, QStringLiteral("Bakkerij Vermeulen")), first);
    EXPECT_FALSE(QFile::exists(first));
    // One that cannot (here a folder of that name) is kept, and the next free number taken.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Rappel 05-03-26 BAKKERIJ_VERMEULEN.pdf/held")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Rappel 05-03-26 BAKKERIJ_VERMEULEN(1).pdf/held")));
    EXPECT_EQ(ReminderPdfPath(dir.path(), day, QStringLiteral("Bakkerij Vermeulen")),
              dir.filePath(QStringLiteral("Rappel 05-03-26 BAKKERIJ_VERMEULEN(2).pdf")));
}

TEST(ReminderFiles, AcrobatSettingsAreFourTrimmedLines)
{
    QTemporaryDir dir;
    EXPECT_TRUE(LoadAcrobatSettings(dir.path()).bin.isEmpty()) << "no file: no direct printing";
    QFile f(dir.filePath(QStringLiteral("AcrobatBin.par")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(" /opt/acro/acrord \nKantoor printer\r\n  drv\nLPT1\n");
    f.close();
    const AcrobatSettings s = LoadAcrobatSettings(dir.path());
    EXPECT_EQ(s.bin, QStringLiteral("/opt/acro/acrord"));
    EXPECT_EQ(s.printerName, QStringLiteral("Kantoor printer"));
    EXPECT_EQ(s.printerDriver, QStringLiteral("drv"));
    EXPECT_EQ(s.printerPort, QStringLiteral("LPT1"));
}
