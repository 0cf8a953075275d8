#include "WindowKeys.h"

#include "DMForm.h"
#include "ReportFailure.h"

#include <QKeyEvent>
#include <QWidget>

bool CloseOrRefreshKey(QWidget *window, QKeyEvent *event, const std::function<void()> &refresh)
{
    if (event->key() == Qt::Key_Escape) {
        window->close();
        return true;
    }
    if (event->key() == Qt::Key_F5) {
        ksb::session::runReportingFailure(refresh, window);
        return true;
    }
    return false;
}

void StorePosition(TDMForm *dm, const QString &name, QWidget *window)
{
    if (dm && !window->isMinimized())
        dm->SavePosition(name, window);
}
