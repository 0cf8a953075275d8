/*
 * Finds a catalogue row by its exact, case-sensitive "class.method" text in a hash built on the
 * first call. The hash holds row addresses, so the rows must stay in place.
 */
#include "RemoteCatalogue.h"

#include <QHash>
#include <QString>

namespace ksb::remote {

const CatalogueMethod *findCatalogueMethod(QStringView serverClass, QStringView method)
{
    static const QHash<QString, const CatalogueMethod *> index = [] {
        QHash<QString, const CatalogueMethod *> h;
        for (const CatalogueMethod &m : catalogueMethods())
            h.insert(QLatin1String(m.serverClass) + QLatin1Char('.') + QLatin1String(m.spec.name), &m);
        return h;
    }();
    return index.value(serverClass.toString() + QLatin1Char('.') + method.toString(), nullptr);
}

} // namespace ksb::remote
