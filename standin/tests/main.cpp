#include "RegisterRecordClasses.h"
#include "TestSupport.h"

#include <QGuiApplication>

int main(int argc, char **argv)
{
    ksb::test::initTests(argc, argv);
    // The report writer draws with Qt's fonts, off screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    RegisterRecordClasses();
    return ksb::test::runAllTests();
}
