/*
 * Starts the widget tests; the platform default must precede QApplication, which reads it.
 */
#include "TestSupport.h"

#include <QApplication>

int main(int argc, char **argv)
{
    ksb::test::initTests(argc, argv);
    QApplication app(argc, argv);
    return ksb::test::runAllTests();
}
