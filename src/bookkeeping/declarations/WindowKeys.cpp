#include "WindowKeys.h"

#include "DMForm.h"
#include "ReportFailure.h"

#include <QIcon>
#include <QKeyEvent>
#include <QPushButton>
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

QPushButton *FlatIconButton(const char *name, const char *icon, const char *tip)
{
    auto *b = new QPushButton(QIcon(QLatin1String(icon)), QString());
    b->setObjectName(QLatin1String(name));
    b->setToolTip(QLatin1String(tip));
    b->setIconSize(QSize(22, 22));
    b->setFixedSize(32, 32);
    b->setFlat(true);
    b->setAutoDefault(false);
    return b;
}
