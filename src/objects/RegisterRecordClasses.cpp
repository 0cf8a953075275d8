/*
 * Fills the wire registry with the record classes of six object units and gives the record copier
 * a factory that reads that same registry, so creating a record by name and copying a nested
 * descendant both depend on this one start-up call.
 */
#include "RegisterRecordClasses.h"

#include "AFS500Objects.h"
#include "BASE500Objects.h"
#include "DOS500Objects.h"
#include "IBANapi.h"
#include "MISC500Objects.h"
#include "RecordCopy.h"
#include "KSB500Objects.h"

#include "RecordRegistry.h"

namespace ksb::objects {

std::unique_ptr<ksb::datasnap::Record> createRecord(const QString &wireClassName)
{
    return ksb::datasnap::RecordRegistry::instance().create(wireClassName);
}

bool isRecordClassRegistered(const QString &wireClassName)
{
    return ksb::datasnap::RecordRegistry::instance().isRegistered(wireClassName);
}

} // namespace ksb::objects

void RegisterRecordClasses()
{
    // The copier receives a plain function, and the registry is looked up when that function runs,
    // so it may be set before the units have registered their classes.
    ksb::objects::setRecordFactory(&ksb::objects::createRecord);
    RegisterBASE500ObjectsClasses();
    RegisterAFS500ObjectsClasses();
    RegisterIBANapiClasses();
    RegisterMISC500ObjectsClasses();
    RegisterDOS500ObjectsClasses();
    RegisterKSB500ObjectsClasses();
}
