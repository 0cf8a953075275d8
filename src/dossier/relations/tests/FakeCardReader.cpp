// A card-reader library for the tests: the six calls of the real one, answering what
// FakeCard_Configure last set (the card present, what the reads return and the bytes
// they write at the record offsets).
#include <cstring>

namespace {
// By default no card is present and the reads succeed. g_inits only goes up; FakeCard_Configure
// does not reset it, so a test has to compare counts.
int g_eid = 0, g_sis = 0, g_readId = 1, g_readAddress = 1, g_readSis = 1, g_inits = 0;
// Each buffer is one byte longer than the most FakeCard_Configure copies into it (112 against 111
// for the name), so the last byte stays zero and ends the text.
char g_name[112], g_first[97], g_natnr[13], g_birth[14], g_street[82], g_pc[6], g_gem[69];

// strncpy fills the rest of the field with zeros, but a text of full length gets no terminator.
// The record must hold offset + length bytes.
void put(unsigned char *record, int offset, int length, const char *text)
{
    std::strncpy(reinterpret_cast<char *>(record + offset), text, static_cast<std::size_t>(length));
}
} // namespace

extern "C" {

__attribute__((visibility("default"))) void FakeCard_Configure(int eid, int sis, int readId, int readAddress,
                                                                const char *name, const char *first,
                                                                const char *natnr, const char *birth,
                                                                const char *street, const char *pc, const char *gem)
{
    g_eid = eid;
    g_sis = sis;
    g_readId = readId;
    g_readAddress = readAddress;
    // The SIS read has no parameter of its own and succeeds or fails with readId.
    g_readSis = readId;
    std::strncpy(g_name, name, 111);
    std::strncpy(g_first, first, 96);
    std::strncpy(g_natnr, natnr, 12);
    std::strncpy(g_birth, birth, 13);
    std::strncpy(g_street, street, 81);
    std::strncpy(g_pc, pc, 5);
    std::strncpy(g_gem, gem, 68);
}

__attribute__((visibility("default"))) int FakeCard_Inits()
{
    return g_inits;
}

__attribute__((visibility("default"))) int InitReaderEx(void *data)
{
    // A call with null data is counted too, although it returns 0.
    ++g_inits;
    return data != nullptr;
}
__attribute__((visibility("default"))) int IsEIDCard()
{
    return g_eid;
}
__attribute__((visibility("default"))) int IsSISCard()
{
    return g_sis;
}
__attribute__((visibility("default"))) int ReadIDData(unsigned char *record)
{
    if (!g_readId)
        return 0;
    // The first three fields adjoin: 149 + 12 = 161 and 161 + 111 = 272.
    put(record, 149, 12, g_natnr);
    put(record, 161, 111, g_name);
    put(record, 272, 96, g_first);
    put(record, 539, 13, g_birth);
    return 1;
}
__attribute__((visibility("default"))) int ReadAddress(unsigned char *record)
{
    if (!g_readAddress)
        return 0;
    put(record, 0, 81, g_street);
    put(record, 81, 5, g_pc);
    put(record, 86, 68, g_gem);
    return 1;
}
__attribute__((visibility("default"))) int ReadSISCard(unsigned char *record)
{
    if (!g_readSis)
        return 0;
    // The SIS fields are shorter, so a name is cut at 49 characters.
    put(record, 0, 49, g_name);
    put(record, 49, 25, g_first);
    put(record, 78, 9, g_birth);
    return 1;
}
}
