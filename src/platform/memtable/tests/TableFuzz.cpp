// libFuzzer entry: any bytes given to the table decoders end in a table or in an
// EMemTableError, never in a crash, a hang or undefined behaviour.

#include "TableJson.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace ksb::memtable;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TFDMemTable table;
    try {
        readTableJson(bytes, table);
        (void)tableToJson(table);
    } catch (const EMemTableError &) { }
    try {
        table.LoadFromBytes(bytes);
        (void)table.SaveToBytes(TFDStorageFormat::sfXML);
    } catch (const EMemTableError &) { }
    return 0;
}
