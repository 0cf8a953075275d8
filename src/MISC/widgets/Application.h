#pragma once

// The program's application object. An error that an event handler of a window lets go
// (a button whose server call fails, a window that cannot open) is shown to the user as
// an error message and the program goes on with its event loop, as the window framework's
// default error display does. Without it Qt ends the program and every open window with
// it, taking unsaved work along.

#include <QApplication>

class TKSBApplication : public QApplication {
public:
    TKSBApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Shows an error that reached the event loop; the text is the error's own message.
    static void ShowUnhandledError(const QString &message);
};
