#include "WindowKit.h"
#include "ScreenPlacement.h"

#include "ClientVar.h"

#include <cmath>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QDockWidget>
#include <QMainWindow>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBox>
#include <QSet>
#include <QTextEdit>
#include <QTimer>

namespace ksb::ui {

namespace {

const char *const kEnterAsTab = "ksbEnterAsTab";
const char *const kKeyUpPreview = "ksbKeyUpPreview";
const char *const kKeepsEnter = "ksbKeepsEnter";

bool inEnterAsTabWindow(const QWidget *w)
{
    const QWidget *win = w ? w->window() : nullptr;
    return win && win->property(kEnterAsTab).toBool();
}

// Keeps its own Enter: memos, push buttons, item views and fields marked to keep it.
bool keepsEnter(const QWidget *w)
{
    for (const QWidget *p = w; p && !p->isWindow(); p = p->parentWidget()) {
        if (qobject_cast<const QPlainTextEdit *>(p) || qobject_cast<const QTextEdit *>(p)
            || qobject_cast<const QAbstractItemView *>(p) || p->property(kKeepsEnter).toBool())
            return true;
    }
    // Check boxes and radio buttons are fields: Enter moves on from them too.
    return qobject_cast<const QAbstractButton *>(w) && !qobject_cast<const QCheckBox *>(w)
        && !qobject_cast<const QRadioButton *>(w);
}

// Keys that only change others; they never act on their own.
bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return true;
    default:
        return false;
    }
}

const char *const kFramePending = "ksbFramePending";

QMargins g_knownFrame; // the window system's frame as last measured

// The frame around a window as the window system reports it; none before it is framed.
QMargins frameOf(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
        frame.bottom() - client.bottom());
}

// A window or dialog opens whole on the screen's available area (without the task
// bar), frame included: a stored or designed size larger than the screen is reduced to
// it, and a window reaching past an edge is moved back inside. Maximised and full-screen
// windows, popups and tool tips are left to the window system. A window not framed yet
// is measured with the frame last seen and marked to be placed again once framed.
void keepInsideScreen(QWidget *window)
{
    const Qt::WindowType type = window->windowType();
    if ((type != Qt::Window && type != Qt::Dialog) || window->isMaximized() || window->isFullScreen())
        return;
    QScreen *screen = window->screen();
    if (!screen)
        return;
    QMargins frame = frameOf(window);
    if (frame.isNull() && !window->windowFlags().testFlag(Qt::FramelessWindowHint)) {
        frame = g_knownFrame;
        window->setProperty(kFramePending, true);
    } else if (!frame.isNull()) {
        g_knownFrame = frame;
        window->setProperty(kFramePending, QVariant());
    }
    const QRect client = window->geometry();
    const QRect placed = placedInside(screen->availableGeometry(), client, frame, window->minimumSize());
    // Placed by its client area: a move() places the frame, which for a window the window
    // system has not framed yet is taken to be the client area itself, so its title bar
    // would land above the place meant.
    if (placed != client)
        window->setGeometry(placed);
}

// A window shown before it was framed, now moved, resized or activated by the window
// system: placed again when its frame has become known.
void placeOnceFramed(QWidget *window)
{
    if (!window->property(kFramePending).toBool() || !window->isVisible())
        return;
    const QMargins frame = frameOf(window);
    if (frame.isNull())
        return;
    window->setProperty(kFramePending, QVariant());
    g_knownFrame = frame;
    keepInsideScreen(window);
}

// The toolkit's application-wide key filter: keys act once, when pressed; Enter as Tab;
// and the window's key-up preview.
//
// Windows and dialogs act on the key-up of a key, fields on its key-down. Left to the
// keyboard, a key that closes a dialog on its key-down would have its key-up act in the
// window beneath (F12 that picks a relation also saves the header). So every key press
// is delivered whole at once: the key-down, and right after it the key-up to the field
// that has the focus then, as a keyboard with an instant release would. The key-up is
// dropped when the key-down opened or closed a window: the key belonged to the window it
// was pressed in. The real key-up that follows later is swallowed.
class WindowKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
            // A tool tip that hides at a key press is no window the key could belong to.
            if (watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow()
                && static_cast<QWidget *>(watched)->windowType() != Qt::ToolTip) {
                ++m_windowChanges;
                if (event->type() == QEvent::Show && m_keepInsideScreen) {
                    auto *window = static_cast<QWidget *>(watched);
                    keepInsideScreen(window);
                    // The window's own show handling runs after this event and may move it
                    // again: a dialog centres itself on its owner, measured with a frame the
                    // window system has not given it yet, which can put its title bar above
                    // the screen. Placed again once the showing is done.
                    QTimer::singleShot(0, window, [window] {
                        if (window->isVisible())
                            keepInsideScreen(window);
                    });
                }
            }
            return false;
        }
        if (!watched->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(watched);
        if (m_keepInsideScreen && w->isWindow()
            && (event->type() == QEvent::Move || event->type() == QEvent::Resize
                || event->type() == QEvent::WindowActivate))
            placeOnceFramed(w);
        if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && !m_own.contains(event)
            && deliverWhole(w, static_cast<QKeyEvent *>(event)))
            return true;
        if (event->type() == QEvent::KeyRelease)
            return previewKeyUp(w, static_cast<QKeyEvent *>(event));
        if (event->type() == QEvent::KeyPress) {
            m_forwarded = nullptr;
            m_pressedIn = w->window();
        }
        if (event->type() == QEvent::Polish) {
            if (auto *b = qobject_cast<QPushButton *>(w); b && inEnterAsTabWindow(b))
                makePlainButton(b);
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        // Only where the key arrives, not again when a field passes it on to its parents.
        if (!w->hasFocus() || !inEnterAsTabWindow(w) || keepsEnter(w))
            return false;
        // An open combo list is a popup window of its own; it never gets here.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        deliver(w, &tab);
        return true;
    }

private:
    // A key event from the keyboard (or a test acting as one): a key-down is delivered with
    // its key-up at once; a key-up of a key delivered so is swallowed. A lone key-up (no
    // key-down seen) and modifier keys pass as they are (false: not taken).
    bool deliverWhole(QWidget *w, QKeyEvent *key)
    {
        const int k = key->key();
        if (isModifierKey(k) || k == 0 || k == Qt::Key_unknown)
            return false;
        // The same event passed on to the parent of the field that did not accept it: it
        // was delivered whole already.
        if (key == m_taken && m_takenBy && w == m_takenBy->parentWidget()) {
            m_takenBy = w;
            return true;
        }
        m_taken = nullptr;
        if (key->type() == QEvent::KeyRelease) {
            if (!m_down.remove(k))
                return false;
            key->accept(); // taken whole: not passed on to the parents
            return true;
        }
        m_down.insert(k);
        const QPointer<QWidget> target(w);
        const QPointer<QWidget> window(w->window());
        const int changesBefore = m_windowChanges;
        const bool wasVisible = window->isVisible();
        QKeyEvent press(QEvent::KeyPress, k, key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
            key->nativeModifiers(), key->text(), key->isAutoRepeat(), key->count());
        deliver(w, &press);
        if (target && window && window->isVisible() == wasVisible && m_windowChanges == changesBefore) {
            QWidget *focus = QApplication::focusWidget();
            QWidget *receiver = focus && focus->window() == window ? focus : target.data();
            QKeyEvent release(QEvent::KeyRelease, k, key->modifiers(), key->nativeScanCode(),
                key->nativeVirtualKey(), key->nativeModifiers(), key->text(), key->isAutoRepeat(), key->count());
            deliver(receiver, &release);
        }
        // Whether a field took the key stays visible to the sender (a window system that
        // acts on keys nobody took); the parents it is then passed on to skip it.
        key->setAccepted(press.isAccepted());
        m_taken = key;
        m_takenBy = target;
        return true;
    }

    void deliver(QWidget *receiver, QKeyEvent *own)
    {
        m_own.insert(own);
        QCoreApplication::sendEvent(receiver, own);
        m_own.remove(own);
    }

    // Edits keep their key releases to themselves; the window sees each one first, once.
    bool previewKeyUp(QWidget *w, QKeyEvent *key)
    {
        QWidget *win = w->window();
        if (!win || !win->property(kKeyUpPreview).toBool())
            return false;
        // The release of a key pressed in another window (one that closed on the press,
        // such as a dialog on Escape) is not this window's to act on: neither previewed nor
        // let through when a field passes it on to the window.
        const bool pressedHere = m_pressedIn == win;
        if (w == win)
            return key == m_forwarded || !pressedHere; // already seen by the window, or not its own
        if (!w->hasFocus())
            return false;
        m_forwarded = key;
        if (!pressedHere)
            return false;
        QKeyEvent copy(QEvent::KeyRelease, key->key(), key->modifiers(), key->text(),
            key->isAutoRepeat(), key->count());
        deliver(win, &copy);
        return false;
    }

    const QKeyEvent *m_forwarded = nullptr; // compared only, never read
    QPointer<QWidget> m_pressedIn; // the window of the last key press
    QSet<const QEvent *> m_own; // key events this filter is delivering itself
    QSet<int> m_down; // keys delivered whole whose key-up is still to come
    int m_windowChanges = 0; // windows shown or hidden so far
    const QEvent *m_taken = nullptr; // the last key-down delivered whole, compared only
    QPointer<QWidget> m_takenBy; // where it was last seen on its way up the parents

public:
    bool m_keepInsideScreen = false;
};

WindowKeyFilter *keyFilter()
{
    static WindowKeyFilter *filter = nullptr;
    if (!filter) {
        filter = new WindowKeyFilter(qApp);
        qApp->installEventFilter(filter);
    }
    return filter;
}

void storeOnce(QWidget *w, const char *name, const QVariant &value)
{
    if (!w->property(name).isValid())
        w->setProperty(name, value);
}

int scaleInt(int v, int percent)
{
    if (v <= 0 || v >= QWIDGETSIZE_MAX)
        return v;
    return scaled(v, percent);
}

QSize scaleSize(QSize s, int percent)
{
    return QSize(scaleInt(s.width(), percent), scaleInt(s.height(), percent));
}

void scaleFont(QWidget *w, int percent)
{
    QFont base = w->property("ksbBaseFont").value<QFont>();
    if (base.pixelSize() > 0)
        base.setPixelSize(std::max(1, scaled(base.pixelSize(), percent)));
    else if (base.pointSizeF() > 0)
        base.setPointSizeF(base.pointSizeF() * percent / 100.0);
    w->setFont(base);
}

// Composite controls lay out their own parts; their insides are never scaled here.
bool isOpaque(const QWidget *w)
{
    return w->property("ksbScaleOpaque").toBool() || qobject_cast<const QAbstractScrollArea *>(w)
        || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QComboBox *>(w)
        || qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractButton *>(w);
}

// Containers that place their children themselves, without a layout: a splitter's panes,
// a tab widget's bar and pages. Their children are not placed by hand and must follow
// the container when the window is resized or maximised.
bool laysOutItsChildren(const QWidget *w)
{
    return qobject_cast<const QSplitter *>(w) || qobject_cast<const QTabWidget *>(w)
        || qobject_cast<const QStackedWidget *>(w) || qobject_cast<const QMainWindow *>(w)
        || qobject_cast<const QDockWidget *>(w) || qobject_cast<const QToolBox *>(w);
}

void scaleTree(QWidget *w, int percent, bool isPanel)
{
    if (isPanel || w->testAttribute(Qt::WA_SetFont)) {
        storeOnce(w, "ksbBaseFont", w->font());
        scaleFont(w, percent);
    }
    if (!isPanel) {
        storeOnce(w, "ksbBaseMin", w->minimumSize());
        storeOnce(w, "ksbBaseMax", w->maximumSize());
        const QSize min = scaleSize(w->property("ksbBaseMin").toSize(), percent);
        const QSize max = scaleSize(w->property("ksbBaseMax").toSize(), percent);
        w->setMinimumSize(min);
        w->setMaximumSize(max);
        QWidget *parent = w->parentWidget();
        if (parent && !parent->layout() && !laysOutItsChildren(parent)) {
            storeOnce(w, "ksbBaseGeom", w->geometry());
            const QRect g = w->property("ksbBaseGeom").toRect();
            w->setGeometry(scaled(g.x(), percent), scaled(g.y(), percent),
                scaled(g.width(), percent), scaled(g.height(), percent));
        }
    }
    if (!isPanel && isOpaque(w))
        return;
    for (QObject *child : w->children()) {
        auto *cw = qobject_cast<QWidget *>(child);
        if (cw && !cw->isWindow() && !cw->objectName().startsWith(QLatin1String("qt_")))
            scaleTree(cw, percent, false);
    }
}

} // namespace

void makePlainButton(QPushButton *button)
{
    button->setAutoDefault(false);
    button->setDefault(false);
}

void installEnterAsTab(QWidget *window)
{
    keyFilter();
    window->setProperty(kEnterAsTab, true);
    for (QPushButton *b : window->findChildren<QPushButton *>())
        makePlainButton(b);
}

void keepWindowsInsideScreen(bool on)
{
    keyFilter()->m_keepInsideScreen = on;
}

QRect placedInside(const QRect &area, const QRect &client, const QMargins &frame, const QSize &minimum)
{
    const QSize decoration(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QSize size = client.size().boundedTo(area.size() - decoration).expandedTo(minimum);
    // The frame's top left, kept inside; the top left corner wins where even the
    // smallest size does not fit.
    const QSize outer = size + decoration;
    const int x = std::max(area.left(), std::min(client.left() - frame.left(), area.right() + 1 - outer.width()));
    const int y = std::max(area.top(), std::min(client.top() - frame.top(), area.bottom() + 1 - outer.height()));
    return QRect(QPoint(x + frame.left(), y + frame.top()), size);
}

QMargins knownWindowFrame()
{
    return g_knownFrame;
}

void keepEnter(QWidget *field)
{
    field->setProperty(kKeepsEnter, true);
}

void setDesignGeometry(QWidget *w, const QRect &design, int percent)
{
    w->setProperty("ksbBaseGeom", design);
    w->setGeometry(scaled(design.x(), percent), scaled(design.y(), percent),
        scaled(design.width(), percent), scaled(design.height(), percent));
}

void installKeyUpPreview(QWidget *window)
{
    keyFilter();
    window->setProperty(kKeyUpPreview, true);
}

int scaled(int value, int percent)
{
    return static_cast<int>(std::lround(value * static_cast<double>(percent) / 100.0));
}

void applyUserScale(QWidget *scalePanel, int percent)
{
    if (!scalePanel || percent <= 0)
        return;
    scaleTree(scalePanel, percent, true);
}

} // namespace ksb::ui

namespace ksb::ui {

int userScale()
{
    return ClientVar::UserSchaal > 0 ? ClientVar::UserSchaal : 100;
}

} // namespace ksb::ui
