// QV5Updates: the updater of the suite's programs. Start it from the folder of the
// programs; that folder is where it looks for and places them.
#include "Main.h"

#include "UPDATE500Objects.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QV5Updates"));
    ksb::updater::RegisterUpdateRecordClasses();

    TMainForm window;
    if (const QScreen *screen = window.screen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    window.show();
    return app.exec();
}
