/*
 * Shared behaviour for the declaration windows and dialogs. The key functions are called from a
 * window's key handler and return whether the key was used, so that the caller can pass other keys
 * on. Return in a single field is caught earlier, by an event filter on that field.
 */
#include "WindowKeys.h"

#include "DMForm.h"
#include "ReportFailure.h"
#include "WindowKit.h"

#include <QAction>
#include <QDialog>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <utility>

namespace {

// Watches one field for Return and Enter.
class ReturnFilter : public QObject {
public:
    // The field is the filter's parent and deletes it, so the callback lives as long as the field
    // does.
    ReturnFilter(QObject *field, std::function<void()> onReturn) : QObject(field), m_onReturn(std::move(onReturn)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Key_Return is the main key and Key_Enter the one on the numeric pad. Returning true
            // keeps the event from the field.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_onReturn();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onReturn;
};

} // namespace

void StorePosition(TDMForm *dm, const QString &name, QWidget *window)
{
    if (dm && !window->isMinimized())
        dm->SavePosition(name, window);
}

void RestorePosition(TDMForm *dm, const QString &name, QWidget *window, int width, int height)
{
    // The designed size is set first, so that a stored position can still override it.
    const int scale = ksb::ui::userScale();
    window->resize(ksb::ui::scaled(width, scale), ksb::ui::scaled(height, scale));
    if (dm)
        dm->LoadPosition(name, window);
}

bool LineActionKey(QWidget *window, QKeyEvent *event, QAction *add, QAction *change, QAction *remove,
                   QWidget *search, const std::function<void()> &refresh)
{
    // A key whose action is disabled does nothing but still counts as handled.
    const auto run = [](QAction *action) {
        if (action->isEnabled())
            action->trigger();
    };
    switch (event->key()) {
    case Qt::Key_Insert:
        run(add);
        return true;
    case Qt::Key_F2:
        run(change);
        return true;
    case Qt::Key_Delete:
        if (!search->hasFocus())
            run(remove);
        return true;
    case Qt::Key_F3:
        search->setFocus();
        return true;
    case Qt::Key_F5:
        ksb::session::runReportingFailure(refresh, window);
        return true;
    default:
        return false;
    }
}

QPushButton *FlatIconButton(const char *name, const char *icon, const char *tip)
{
    auto *b = new QPushButton(QIcon(QLatin1String(icon)), QString());
    b->setObjectName(QLatin1String(name));
    b->setToolTip(QLatin1String(tip));
    b->setIconSize(QSize(22, 22));
    b->setFixedSize(32, 32);
    b->setFlat(true);
    // A push button in a QDialog is auto-default otherwise, and Enter could then press it.
    b->setAutoDefault(false);
    return b;
}

bool OkOrCancelKey(QDialog *dialog, QKeyEvent *event, const std::function<bool()> &ok)
{
    if (event->key() == Qt::Key_F12) {
        if (ok())
            dialog->done(1);
        return true;
    }
    // Handled here because QDialog's own Escape would end with result 0 instead of 2.
    if (event->key() == Qt::Key_Escape) {
        dialog->done(2);
        return true;
    }
    return false;
}

void OnReturnIn(QLineEdit *field, std::function<void()> onReturn)
{
    // Call this once per field: the filter installed last runs first and consumes the key, so an
    // earlier callback would no longer run.
    field->installEventFilter(new ReturnFilter(field, std::move(onReturn)));
    ksb::ui::keepEnter(field);
}
