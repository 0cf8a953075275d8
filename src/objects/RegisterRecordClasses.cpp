#include "RegisterRecordClasses.h"

#include "AFS500Objects.h"
#include "BASE500Objects.h"
#include "IBANapi.h"
#include "RecordCopy.h"

#include <QHash>

#include <mutex>

namespace ksb::objects {

namespace {
struct Makers {
    std::mutex lock;
    QHash<QString, RecordMaker> byName;
};

Makers &makers()
{
    static Makers m;
    return m;
}
} // namespace

void registerRecordMaker(const QString &wireClassName, RecordMaker maker)
{
    Makers &m = makers();
    std::lock_guard guard(m.lock);
    if (!m.byName.contains(wireClassName))
        m.byName.insert(wireClassName, std::move(maker));
}

std::unique_ptr<ksb::datasnap::Record> createRecord(const QString &wireClassName)
{
    RecordMaker maker;
    {
        Makers &m = makers();
        std::lock_guard guard(m.lock);
        maker = m.byName.value(wireClassName);
    }
    return maker ? maker() : nullptr;
}

bool isRecordClassRegistered(const QString &wireClassName)
{
    Makers &m = makers();
    std::lock_guard guard(m.lock);
    return m.byName.contains(wireClassName);
}

} // namespace ksb::objects

void RegisterRecordClasses()
{
    ksb::objects::setRecordFactory(&ksb::objects::createRecord);
    RegisterBASE500ObjectsClasses();
    RegisterAFS500ObjectsClasses();
    RegisterIBANapiClasses();
}
