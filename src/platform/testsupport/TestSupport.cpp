/*
 * Prepares and runs the GoogleTest cases, and finds the sample data folder.
 */
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace ksb::test {

void initTests(int &argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Lets tests run without a display, while a platform chosen by the caller stays in force.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

int runAllTests()
{
    return RUN_ALL_TESTS();
}

QString sharedDataDir()
{
    const QString fromEnv = qEnvironmentVariable("KSB_SHARED_DATA");
    // A folder named in the environment that does not exist gives no fallback to the checkout.
    if (!fromEnv.isEmpty())
        return QFileInfo(fromEnv).isDir() ? fromEnv : QString();
    const QString candidate = QDir(QStringLiteral(KSB_SOURCE_DIR "/../shared/data")).absolutePath();
    return QFileInfo(candidate).isDir() ? candidate : QString();
}

} // namespace ksb::test
