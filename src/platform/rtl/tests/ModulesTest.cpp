#include "Modules.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ksb::rtl;

namespace {

// The build's modules are on the test program's run path, as they are on KSB's.
TEST(ProgramModules, AreFoundOnTheProgramsRunPathAndNeverInTheCurrentFolder)
{
    const LoadedModule &curl = loadModule("libksb_curl.so", "ksb_curl_calls");
    ASSERT_NE(curl.factory, nullptr) << curl.error.toStdString();
    EXPECT_TRUE(curl.error.isEmpty());
    // Asked again: the same module, not loaded twice.
    EXPECT_EQ(&loadModule("libksb_curl.so", "ksb_curl_calls"), &curl);

    const LoadedModule &noEntry = loadModule("libksb_curl.so", "ksb_no_such_entry");
    EXPECT_EQ(noEntry.factory, nullptr);
    EXPECT_TRUE(noEntry.error.contains(QLatin1String("ksb_no_such_entry"))) << noEntry.error.toStdString();

    const LoadedModule &missing = loadModule("libksb_no_such_module.so", "ksb_curl_calls");
    EXPECT_EQ(missing.factory, nullptr);
    EXPECT_TRUE(missing.error.contains(QLatin1String("libksb_no_such_module.so"))) << missing.error.toStdString();

    // A module put in the current folder is not taken.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString here = QDir::currentPath();
    ASSERT_TRUE(QFile::copy(QString::fromUtf8(KSB_MODULE_DIR "/libksb_curl.so"), dir.filePath("libksb_planted.so")));
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const LoadedModule &planted = loadModule("libksb_planted.so", "ksb_curl_calls");
    QDir::setCurrent(here);
    EXPECT_EQ(planted.factory, nullptr);
    EXPECT_FALSE(planted.error.isEmpty());
}

} // namespace
