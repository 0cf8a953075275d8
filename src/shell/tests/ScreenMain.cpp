// The test program of the laptop screen: the offscreen platform with one screen of 1366 by
// 768 pixels whose windows get a frame, set before the application starts.
#include "RegisterRecordClasses.h"
#include "TestSupport.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    ksb::test::initTests(argc, argv);
    QTemporaryDir config;
    const QByteArray file = config.filePath(QStringLiteral("screen.json")).toLocal8Bit();
    if (FILE *f = std::fopen(file.constData(), "w")) {
        std::fputs(R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": true, "screens": [)"
                   R"({"name": "Laptop", "x": 0, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96,)"
                   R"( "logicalBaseDpi": 96, "dpr": 1}]})",
                   f);
        std::fclose(f);
    }
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + file);
    QApplication app(argc, argv);
    RegisterRecordClasses();
    return ksb::test::runAllTests();
}
