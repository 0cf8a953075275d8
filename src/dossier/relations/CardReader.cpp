/*
 * Binds six functions of a shared library and turns the byte records they fill into text fields.
 * loadCardReader returns a reader only when all six functions were found, so the reader calls
 * through its pointers without testing them. The decode functions work on a record alone and need
 * no reader.
 */
#include "CardReader.h"

#include "Windows1252.h"

#include <QDir>
#include <QFile>

#include <dlfcn.h>

namespace ksb::relations {

namespace {

// Owns the dlopen handle and closes it when destroyed. bind must have succeeded before any of the
// six calls is made, as the pointers are null until then.
class LibraryCardReader : public CardReader {
public:
    using Init = int (*)(TManagerData *);
    using Ask = int (*)();
    using Read = int (*)(unsigned char *);

    explicit LibraryCardReader(void *handle) : m_handle(handle) {}
    ~LibraryCardReader() override { dlclose(m_handle); }
    bool bind()
    {
        m_init = reinterpret_cast<Init>(dlsym(m_handle, "InitReaderEx"));
        m_isEid = reinterpret_cast<Ask>(dlsym(m_handle, "IsEIDCard"));
        m_isSis = reinterpret_cast<Ask>(dlsym(m_handle, "IsSISCard"));
        m_readId = reinterpret_cast<Read>(dlsym(m_handle, "ReadIDData"));
        m_readAddress = reinterpret_cast<Read>(dlsym(m_handle, "ReadAddress"));
        m_readSis = reinterpret_cast<Read>(dlsym(m_handle, "ReadSISCard"));
        return m_init && m_isEid && m_isSis && m_readId && m_readAddress && m_readSis;
    }
    int InitReaderEx(TManagerData *data) override { return m_init(data); }
    int IsEIDCard() override { return m_isEid(); }
    int IsSISCard() override { return m_isSis(); }
    int ReadIDData(unsigned char *record) override { return m_readId(record); }
    int ReadAddress(unsigned char *record) override { return m_readAddress(record); }
    int ReadSISCard(unsigned char *record) override { return m_readSis(record); }

private:
    void *m_handle;
    Init m_init = nullptr;
    Ask m_isEid = nullptr, m_isSis = nullptr;
    Read m_readId = nullptr, m_readAddress = nullptr, m_readSis = nullptr;
};

} // namespace

std::unique_ptr<CardReader> loadCardReader(const QString &absolutePath)
{
    if (absolutePath.isEmpty() || !QDir::isAbsolutePath(absolutePath))
        return nullptr;
    // RTLD_NOW resolves the library's undefined functions here, so a missing one fails the load
    // and not a later call. RTLD_LOCAL keeps its symbols out of the lookup for libraries loaded
    // afterwards.
    void *handle = dlopen(QFile::encodeName(absolutePath).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    auto reader = std::make_unique<LibraryCardReader>(handle);
    // On failure the unique_ptr destroys the reader, which also closes the library.
    if (!reader->bind())
        return nullptr;
    return reader;
}

QString cardText(const unsigned char *record, int offset, int length)
{
    const char *start = reinterpret_cast<const char *>(record + offset);
    int n = 0;
    // The length is tested first, so a field that fills its whole width without a zero byte ends
    // there.
    while (n < length && start[n] != 0)
        ++n;
    return ksb::rtl::decodeWindows1252(QByteArray(start, n));
}

IdentityFields decodeIdentity(const unsigned char *r)
{
    // The values follow the member order of IdentityFields. The last one ends at 539 + 13 = 552,
    // within the 624 bytes.
    return {cardText(r, 149, 12), cardText(r, 161, 111), cardText(r, 272, 96), cardText(r, 539, 13)};
}

AddressFields decodeAddress(const unsigned char *r)
{
    // The last field ends at 86 + 68 = 154, exactly the record's size.
    return {cardText(r, 0, 81), cardText(r, 81, 5), cardText(r, 86, 68)};
}

SisFields decodeSis(const unsigned char *r)
{
    return {cardText(r, 0, 49), cardText(r, 49, 25), cardText(r, 78, 9)};
}

} // namespace ksb::relations
