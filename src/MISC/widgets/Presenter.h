#pragma once

#include <deque>
#include <functional>
#include <map>
#include <QList>
#include <QObject>
#include <QString>

class QDialog;
class QFileDialog;
class QWidget;

namespace ksb::ui {

// The one place where the client runs a modal dialog, asks for a file or shows a tray
// notice. Windows never call QDialog::exec() themselves; they call
// Presenter::instance().exec(dialog) so that tests can drive every dialog headless.
//
// Live mode (a real display): exec() shows the dialog modally, the file choosers are
// the desktop's, tray notices go to the system tray (a notice window when there is none).
//
// Scripted mode (the default on the "offscreen" and "minimal" platforms, or after
// setScripted(true)): a dialog runs only when a script is registered for its object
// name. The script is called with the dialog shown and its modal loop running; it
// fills controls, presses buttons or keys, and must end the dialog (accept, reject,
// done or a key the dialog understands). A dialog without a script is not shown and
// returns 0, and a script that leaves its dialog open has it closed with 0; both are
// recorded in history() so a test can fail on them. Tray notices are only recorded.
//
// Script lookup: the next queued script (answer()) for the exact object name, else the
// standing script (answerAlways()) of the exact name, else the same for the longest
// registered name that the object name starts with (message dialogs are named
// "MessageBoxForm" followed by the time).
//
//     auto &p = ksb::ui::Presenter::instance();
//     p.answer("MessageBoxForm", Presenter::pressButton("BTNja"));
//     p.answer("EditParamsForm", [](QDialog &d) {
//         Presenter::setText(d, "EDnaam", "Janssens");
//         Presenter::click(d, "BTNOk");
//     });
//     ... drive the window ...
//     EXPECT_EQ(p.history().size(), 2);
//     p.reset();
class Presenter : public QObject {
    Q_OBJECT
public:
    using Script = std::function<void(QDialog &dialog)>;

    // One dialog or notice as it was presented.
    struct Shown {
        QString name; // object name of the dialog ("tray" for a tray notice)
        QString title; // window title (tray: the notice's title)
        QString text; // the dialog's "presentedText" property (message dialogs set
                      // it to the message area); tray: the notice's body
        int result = 0; // the modal result
        bool scripted = false; // false: no script was registered, nothing shown
        bool leftOpen = false; // the script did not end the dialog
    };

    static Presenter &instance();

    bool scripted() const;
    void setScripted(bool on);

    // Runs the dialog modally (or its script) and returns the modal result.
    int exec(QDialog *dialog);

    // File choosers of the main window: an open or save dialog with the given initial
    // folder, file name and filter ("Text (*.txt);;All (*.*)"). Named "OpenDialog" or
    // "SaveDialog" for scripts. Returns the chosen file, or empty when cancelled.
    QString openFileName(QWidget *parent, const QString &folder, const QString &filter,
        const QString &fileName = QString());
    QString saveFileName(QWidget *parent, const QString &folder, const QString &filter,
        const QString &fileName = QString());

    // A system notification; where the desktop has no tray, a small notice window at the
    // bottom right of the screen (object name "TrayNotice") that closes by itself.
    void trayMessage(const QString &title, const QString &message);

    // Test side.
    void answer(const QString &name, Script script); // once, in order
    void answerAlways(const QString &name, Script script); // every time
    const QList<Shown> &history() const { return m_history; }
    QList<Shown> takeHistory();
    // Queued scripts that no dialog used yet.
    int pendingScripts() const;
    // Forgets scripts and history and returns to the platform's default mode.
    void reset();

    // Script helpers: find a child by object name and act on it as a user would.
    static Script pressButton(const QString &objectName);
    static Script pressKey(int key, const QString &text = QString()); // on the focused widget
    static Script chooseFile(const QString &path);
    static Script cancel();
    static void click(QDialog &dialog, const QString &objectName);
    static void setText(QDialog &dialog, const QString &objectName, const QString &text);
    // Sends a key press and release to the named child, else to the focused widget. The
    // text defaults to the character of a printable key.
    static void key(QDialog &dialog, int key, const QString &text = QString(),
        const QString &childName = QString());

private:
    Presenter();
    Script takeScript(const QString &name);
    static void showNotice(const QString &title, const QString &message);
    QString chooseFile(QWidget *parent, const QString &folder, const QString &filter,
        const QString &fileName, bool save);

    std::map<QString, std::deque<Script>> m_queued;
    std::map<QString, Script> m_always;
    QList<Shown> m_history;
    int m_scriptedOverride = -1; // -1: by platform
};

} // namespace ksb::ui
