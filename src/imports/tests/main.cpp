/*
 * Registers the record classes, then runs the tests under one QApplication.
 */
#include "RegisterRecordClasses.h"
#include "TestSupport.h"

#include <QApplication>

int main(int argc, char **argv)
{
    ksb::test::initTests(argc, argv);
    QApplication app(argc, argv);
    RegisterRecordClasses();
    return ksb::test::runAllTests();
}
