// libFuzzer entry: any bytes given to the dataset container decoder either decode (and
// encode again) or fail with MarshalError.

#include "TFDJSONDataSets.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    try {
        auto sets = ksb::datasnap::TFDJSONDataSets::fromJson(
            QByteArrayView(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
        if (sets)
            sets->toJson();
    } catch (const ksb::datasnap::MarshalError &) {
    }
    return 0;
}
