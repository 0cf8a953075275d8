#include "WindowKit.h"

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
#include <QTextEdit>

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

// The toolkit's application-wide key filter: Enter as Tab and the window's key-up preview.
class WindowKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(watched);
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
        QCoreApplication::sendEvent(w, &tab);
        return true;
    }

private:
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
        QCoreApplication::sendEvent(win, &copy);
        return false;
    }

    const QKeyEvent *m_forwarded = nullptr; // compared only, never read
    QPointer<QWidget> m_pressedIn; // the window of the last key press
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
        if (parent && !parent->layout()) {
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
