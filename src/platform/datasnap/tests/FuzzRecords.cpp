// libFuzzer entry: any bytes given to the record unmarshaller either read (and write
// again) or fail with MarshalError.

#include "Marshal.h"
#include "TestRecords.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const bool registered = (testrecs::registerTestRecords(), true);
    (void)registered;
    try {
        auto r = ksb::datasnap::fromJson<testrecs::TFull>(
            QByteArrayView(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
        if (r)
            ksb::datasnap::toJson(*r);
        ksb::datasnap::fromJson<testrecs::TNode>(
            QByteArrayView(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    } catch (const ksb::datasnap::MarshalError &) {
    }
    return 0;
}
