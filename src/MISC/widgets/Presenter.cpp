/*
 * Runs modal dialogs, file choosers and tray notices either for a user or, in scripted mode, under
 * the control of registered functions. exec() is the centre: the file choosers pass through it,
 * and in scripted mode it takes a script by the dialog's object name, starts it from a timer
 * inside the dialog's event loop and records the outcome. A script must therefore be registered,
 * and the object name set, before the dialog opens. Scripts, history and mode live in one shared
 * instance, so they carry over from one test to the next until reset().
 */
#include "Presenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace ksb::ui {

namespace {

// How long a notice without a tray stays on the screen.
constexpr int kNoticeMs = 10000;

// A click on the notice closes it.
class NoticeCloser : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease)
            if (auto *w = qobject_cast<QWidget *>(watched)) {
                // close() also destroys the notice, since showNotice() sets WA_DeleteOnClose. The
                // event ends here so that the closing widget does not handle it as well.
                w->close();
                return true;
            }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

Presenter &Presenter::instance()
{
    static Presenter presenter;
    return presenter;
}

Presenter::Presenter() = default;

bool Presenter::scripted() const
{
    // An explicit setScripted() wins over the platform in both directions: after
    // setScripted(false) dialogs run live even on "offscreen".
    if (m_scriptedOverride >= 0)
        return m_scriptedOverride == 1;
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

void Presenter::setScripted(bool on)
{
    m_scriptedOverride = on ? 1 : 0;
}

// The exact name goes through both stores before a prefix is tried, so a standing script for the
// full name beats a queued one for a prefix. A queued script is removed as it is handed out; a
// standing one is copied and stays. An empty Script tells exec() that nothing fits.
Presenter::Script Presenter::takeScript(const QString &name)
{
    auto fromKey = [this](const QString &key) -> Script {
        auto q = m_queued.find(key);
        // A used-up queue stays in the map as an empty deque, hence the second test.
        if (q != m_queued.end() && !q->second.empty()) {
            Script s = std::move(q->second.front());
            q->second.pop_front();
            return s;
        }
        auto a = m_always.find(key);
        return a != m_always.end() ? a->second : Script();
    };
    if (Script s = fromKey(name))
        return s;
    // Longest registered prefix of the name.
    QString best;
    // With "MessageBox" and "MessageBoxForm" registered, the name "MessageBoxForm1230" gets the
    // second, 14 characters against 10. Used-up queues and empty functions do not compete, so they
    // cannot hide a shorter key that still has a script.
    auto consider = [&](const QString &key, bool available) {
        if (available && key.size() > best.size() && name.startsWith(key))
            best = key;
    };
    for (const auto &[key, q] : m_queued)
        consider(key, !q.empty());
    for (const auto &[key, s] : m_always)
        consider(key, static_cast<bool>(s));
    return best.isEmpty() ? Script() : fromKey(best);
}

int Presenter::exec(QDialog *dialog)
{
    if (!dialog)
        return 0;
    if (!scripted())
        return dialog->exec();

    Shown shown;
    shown.name = dialog->objectName();
    Script script = takeScript(shown.name);
    if (!script) {
        shown.title = dialog->windowTitle();
        shown.text = dialog->property("presentedText").toString();
        m_history.append(shown);
        return 0;
    }
    shown.scripted = true;
    QPointer<QDialog> guard(dialog);
    bool scriptEnded = false;
    // The timer fires once dialog->exec() below runs its event loop, so the script meets a shown,
    // modal dialog. With the dialog as context object, the call is dropped if the dialog is
    // destroyed first. The script's findings come back through the references to shown and
    // scriptEnded, which are read after the loop ends.
    QTimer::singleShot(0, dialog, [guard, script, &shown, &scriptEnded]() {
        // key() asks for QApplication::focusWidget(), which knows a widget only while its window
        // is the active one.
        QApplication::setActiveWindow(guard);
        guard->activateWindow();
        // What the user saw, taken before the script changes the dialog.
        shown.title = guard->windowTitle();
        shown.text = guard->property("presentedText").toString();
        script(*guard);
        scriptEnded = true;
        // The script may have destroyed the dialog, so the guard is tested first. Without done(0)
        // a script that did not end its dialog would keep exec() waiting.
        if (guard && guard->isVisible()) {
            shown.leftOpen = true;
            guard->done(0);
        }
    });
    const int result = dialog->exec();
    // Still false when the loop ended before the script reached its last statement, for example
    // because something else closed the dialog first. That counts as left open, and the caller
    // gets 0 whatever the dialog returned.
    if (!scriptEnded)
        shown.leftOpen = true;
    shown.result = shown.leftOpen ? 0 : result;
    // Added after the loop, so dialogs that the script opened from this one stand before it in the
    // history.
    m_history.append(shown);
    return shown.result;
}

// Goes through exec(), so a scripted run without a script for the dialog's name returns 0, which
// equals Rejected, and the caller sees an empty name as after Cancel. AnyFile lets a save name a
// file that does not exist yet.
QString Presenter::chooseFile(QWidget *parent, const QString &folder, const QString &filter,
    const QString &fileName, bool save)
{
    QFileDialog dlg(parent, QString(), folder, filter);
    dlg.setObjectName(save ? QStringLiteral("SaveDialog") : QStringLiteral("OpenDialog"));
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!fileName.isEmpty())
        dlg.selectFile(fileName);
    if (exec(&dlg) != QDialog::Accepted)
        return QString();
    const QStringList files = dlg.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

QString Presenter::openFileName(
    QWidget *parent, const QString &folder, const QString &filter, const QString &fileName)
{
    return chooseFile(parent, folder, filter, fileName, false);
}

QString Presenter::saveFileName(
    QWidget *parent, const QString &folder, const QString &filter, const QString &fileName)
{
    return chooseFile(parent, folder, filter, fileName, true);
}

// A desktop without a system tray gets the notice in a small window of its own at the
// bottom right of the screen: not modal, it takes no focus, it goes away by itself after
// a while or when clicked, and a newer notice replaces the one still shown.
void Presenter::showNotice(const QString &title, const QString &message)
{
    // Turns null when a closed notice is deleted, which makes the next call build a new one. While
    // a notice lives, only its texts, place and timer are renewed below.
    static QPointer<QFrame> notice;
    if (!notice) {
        notice = new QFrame(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        notice->setObjectName(QStringLiteral("TrayNotice"));
        notice->setAttribute(Qt::WA_DeleteOnClose);
        notice->setAttribute(Qt::WA_ShowWithoutActivating);
        notice->setFrameShape(QFrame::Box);
        notice->setAutoFillBackground(true);
        auto *layout = new QVBoxLayout(notice);
        layout->setContentsMargins(12, 8, 12, 10);
        auto *heading = new QLabel(notice);
        heading->setObjectName(QStringLiteral("LBLtitle"));
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        auto *body = new QLabel(notice);
        body->setObjectName(QStringLiteral("LBLmessage"));
        body->setWordWrap(true);
        // Shows the message literally; by default a label takes text that looks like HTML as
        // markup.
        body->setTextFormat(Qt::PlainText);
        heading->setTextFormat(Qt::PlainText);
        // A long title (a document's whole sentence) goes on over lines, never cut.
        heading->setWordWrap(true);
        layout->addWidget(heading);
        layout->addWidget(body);
        notice->setMinimumWidth(280);
        notice->setMaximumWidth(420);
        notice->installEventFilter(new NoticeCloser(notice));
        auto *timer = new QTimer(notice);
        timer->setObjectName(QStringLiteral("TMRclose"));
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, notice, &QWidget::close);
    }
    notice->findChild<QLabel *>(QStringLiteral("LBLtitle"))->setText(title);
    notice->findChild<QLabel *>(QStringLiteral("LBLmessage"))->setText(message);
    notice->setWindowTitle(title);
    notice->adjustSize();
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // adjustSize() must come first, since the place depends on the size. For a notice of 300
        // by 80 and an area of 1920 by 1040 at the origin, right() is 1919 and bottom() 1039, so
        // it lands at 1603, 943.
        notice->move(area.right() - notice->width() - 16, area.bottom() - notice->height() - 16);
    }
    notice->show();
    notice->raise();
    // Starting a running timer restarts it, so a replaced notice gets its full time again.
    notice->findChild<QTimer *>(QStringLiteral("TMRclose"))->start(kNoticeMs);
}

void Presenter::trayMessage(const QString &title, const QString &message)
{
    if (scripted()) {
        Shown shown;
        shown.name = QStringLiteral("tray");
        shown.title = title;
        shown.text = message;
        shown.scripted = true;
        m_history.append(shown);
        return;
    }
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        showNotice(title, message);
        return;
    }
    static QSystemTrayIcon *tray = nullptr; // lives until the end of the program
    if (!tray) {
        tray = new QSystemTrayIcon(qApp->windowIcon(), qApp);
        // showMessage() does nothing while the icon is hidden.
        tray->show();
    }
    tray->showMessage(title, message);
}

void Presenter::answer(const QString &name, Script script)
{
    m_queued[name].push_back(std::move(script));
}

void Presenter::answerAlways(const QString &name, Script script)
{
    // A second call for the same name replaces the earlier script.
    m_always[name] = std::move(script);
}

QList<Presenter::Shown> Presenter::takeHistory()
{
    QList<Shown> h;
    h.swap(m_history);
    return h;
}

int Presenter::pendingScripts() const
{
    // Standing scripts do not count, as they are never used up.
    int n = 0;
    for (const auto &[key, q] : m_queued)
        n += static_cast<int>(q.size());
    return n;
}

void Presenter::reset()
{
    m_queued.clear();
    m_always.clear();
    m_history.clear();
    m_scriptedOverride = -1;
}

Presenter::Script Presenter::pressButton(const QString &objectName)
{
    // The name is captured by value, since the script runs after this call has returned.
    return [objectName](QDialog &d) { click(d, objectName); };
}

Presenter::Script Presenter::pressKey(int k, const QString &text)
{
    return [k, text](QDialog &d) { key(d, k, text); };
}

Presenter::Script Presenter::chooseFile(const QString &path)
{
    return [path](QDialog &d) {
        if (auto *fd = qobject_cast<QFileDialog *>(&d)) {
            // The file dialog leaves a focused name field as it is.
            if (QWidget *focus = QApplication::focusWidget())
                focus->clearFocus();
            fd->selectFile(path);
        }
        // accept() is protected in QFileDialog but public in QDialog; the virtual call still
        // reaches the file dialog's own version.
        d.accept();
    };
}

Presenter::Script Presenter::cancel()
{
    return [](QDialog &d) { d.reject(); };
}

// A missing, hidden or disabled button is passed over, as a user could not press it. A script that
// counted on it to end the dialog then shows up in the history as leftOpen.
void Presenter::click(QDialog &dialog, const QString &objectName)
{
    auto *button = dialog.findChild<QAbstractButton *>(objectName);
    if (button && button->isVisible() && button->isEnabled())
        button->click();
}

void Presenter::setText(QDialog &dialog, const QString &objectName, const QString &text)
{
    QWidget *w = dialog.findChild<QWidget *>(objectName);
    if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        edit->setFocus();
        // insert() replaces the selection, so the old text goes, and an empty text clears the
        // field.
        edit->selectAll();
        edit->insert(text); // as typed: change signals fire, validators apply
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(w)) {
        memo->setPlainText(text);
    } else if (auto *rich = qobject_cast<QTextEdit *>(w)) {
        rich->setPlainText(text);
    }
}

void Presenter::key(QDialog &dialog, int k, const QString &text, const QString &childName)
{
    QWidget *target = childName.isEmpty() ? nullptr : dialog.findChild<QWidget *>(childName);
    if (!target) {
        QWidget *focus = QApplication::focusWidget();
        // A focus outside the dialog does not count; the child that the dialog remembers as its
        // focus widget is used instead, and failing that the dialog itself.
        target = (focus && dialog.isAncestorOf(focus)) ? focus : dialog.focusWidget();
    }
    if (!target)
        target = &dialog;
    QString t = text;
    // In this range Qt's key codes equal ASCII, with letters under their capital: Key_A is 0x41
    // and gives "A". A caller who needs "a" must pass the text.
    if (t.isEmpty() && k >= 0x20 && k <= 0x7e)
        t = QChar(k);
    // The press can destroy its target, for instance by closing a dialog that deletes itself. The
    // guard is then null, and without another focused widget no release is sent.
    QPointer<QWidget> guard(target);
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, t);
    QCoreApplication::sendEvent(target, &press);
    // As a keyboard does: the release goes to whatever has the focus after the press.
    QWidget *focus = QApplication::focusWidget();
    QWidget *receiver = focus ? focus : guard.data();
    if (!receiver)
        return;
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, t);
    QCoreApplication::sendEvent(receiver, &release);
}

} // namespace ksb::ui
