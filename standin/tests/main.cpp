#include "RegisterRecordClasses.h"
#include "TestSupport.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    ksb::test::initTests(argc, argv);
    QCoreApplication app(argc, argv);
    RegisterRecordClasses();
    return ksb::test::runAllTests();
}
