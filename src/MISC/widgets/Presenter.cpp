#include "Presenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTextEdit>
#include <QTimer>

namespace ksb::ui {

Presenter &Presenter::instance()
{
    static Presenter presenter;
    return presenter;
}

Presenter::Presenter() = default;

bool Presenter::scripted() const
{
    if (m_scriptedOverride >= 0)
        return m_scriptedOverride == 1;
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

void Presenter::setScripted(bool on)
{
    m_scriptedOverride = on ? 1 : 0;
}

Presenter::Script Presenter::takeScript(const QString &name)
{
    auto fromKey = [this](const QString &key) -> Script {
        auto q = m_queued.find(key);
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
    QTimer::singleShot(0, dialog, [guard, script, &shown, &scriptEnded]() {
        QApplication::setActiveWindow(guard);
        guard->activateWindow();
        // What the user saw, taken before the script changes the dialog.
        shown.title = guard->windowTitle();
        shown.text = guard->property("presentedText").toString();
        script(*guard);
        scriptEnded = true;
        if (guard && guard->isVisible()) {
            shown.leftOpen = true;
            guard->done(0);
        }
    });
    const int result = dialog->exec();
    if (!scriptEnded)
        shown.leftOpen = true;
    shown.result = shown.leftOpen ? 0 : result;
    m_history.append(shown);
    return shown.result;
}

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
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    static QSystemTrayIcon *tray = nullptr; // lives until the end of the program
    if (!tray) {
        tray = new QSystemTrayIcon(qApp->windowIcon(), qApp);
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
        d.accept();
    };
}

Presenter::Script Presenter::cancel()
{
    return [](QDialog &d) { d.reject(); };
}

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
        target = (focus && dialog.isAncestorOf(focus)) ? focus : dialog.focusWidget();
    }
    if (!target)
        target = &dialog;
    QString t = text;
    if (t.isEmpty() && k >= 0x20 && k <= 0x7e)
        t = QChar(k);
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
