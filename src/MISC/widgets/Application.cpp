/*
 * Wraps Qt's event delivery: an exception let go by an event handler is caught here, its text goes
 * to a message box, and the event loop continues with the next event.
 */
#include "Application.h"

#include "MessageBox.h"

#include <QApplication>
#include <QWidget>

#include <exception>

TKSBApplication::TKSBApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool TKSBApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        ShowUnhandledError(QString::fromUtf8(e.what()));
    } catch (...) {
        ShowUnhandledError(QStringLiteral("Onbekende fout."));
    }
    // Reached after a caught exception; otherwise Qt's own answer was returned above.
    return false;
}

void TKSBApplication::ShowUnhandledError(const QString &message)
{
    // Reporting must not throw in its turn: that would end the program after all.
    try {
        MsgError(0, {}, message, QApplication::activeWindow());
    } catch (...) {
        qWarning("KSB: an error could not be shown: %s", qUtf8Printable(message));
    }
}
