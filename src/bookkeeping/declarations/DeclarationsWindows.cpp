#include "DeclarationsWindows.h"

#include <QtGlobal>

void RegisterDeclarationsWindows(TDMForm *)
{
    Q_INIT_RESOURCE(declarations);
}
