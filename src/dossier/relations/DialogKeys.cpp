/*
 * Turns Escape, Return, Enter and F12 into actions on a dialog and reports whether the key was
 * used up.
 */
#include "DialogKeys.h"

#include "ReportFailure.h"

#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>

namespace ksb::relations {

bool editDialogKey(QDialog *dialog, QKeyEvent *event, const std::function<void()> &confirm,
                   const std::function<void()> &onEnter)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        dialog->reject();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (onEnter)
            ksb::session::runReportingFailure(onEnter, dialog);
    {
        // Sent to the dialog itself, whose own Tab handling moves the focus; sendEvent delivers
        // before it returns, so a local event will do.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(dialog, &tab);
    }
        return true;
    case Qt::Key_F12:
        ksb::session::runReportingFailure(confirm, dialog);
        return true;
    default:
        return false;
    }
}

} // namespace ksb::relations
