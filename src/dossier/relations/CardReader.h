#pragma once

// The Belgian identity (eID) and social security (SIS) card reader: the six calls of the
// installed card-reader library, loaded from the absolute path the installation names
// (never by a bare name, so no library search can substitute another), and the records
// it fills, decoded at their fixed offsets as Windows-1252 text ended by a zero byte.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace ksb::relations {

using TManagerProc = void (*)();
using TManagerErrorProc = void (*)(std::uint32_t ErrorCode);

// The callbacks handed to InitReaderEx; the dialog registers none.
struct TManagerData {
    TManagerProc CardInserted = nullptr;
    TManagerProc CardActive = nullptr;
    TManagerProc CardRemoved = nullptr;
    TManagerProc CardInvalid = nullptr;
    TManagerProc ReaderWaiting = nullptr;
    TManagerErrorProc Error = nullptr;
};
static_assert(sizeof(TManagerData) == 48);
static_assert(offsetof(TManagerData, CardInserted) == 0);
static_assert(offsetof(TManagerData, CardActive) == 8);
static_assert(offsetof(TManagerData, CardRemoved) == 16);
static_assert(offsetof(TManagerData, CardInvalid) == 24);
static_assert(offsetof(TManagerData, ReaderWaiting) == 32);
static_assert(offsetof(TManagerData, Error) == 40);

inline constexpr int kIdentityRecordSize = 624;
inline constexpr int kAddressRecordSize = 154;
inline constexpr int kSisRecordSize = 144;

class CardReader {
public:
    virtual ~CardReader() = default;
    virtual int InitReaderEx(TManagerData *data) = 0;
    virtual int IsEIDCard() = 0;
    virtual int IsSISCard() = 0;
    virtual int ReadIDData(unsigned char *record) = 0;  // 624 bytes
    virtual int ReadAddress(unsigned char *record) = 0; // 154 bytes
    virtual int ReadSISCard(unsigned char *record) = 0; // 144 bytes
};

// The library at that absolute path with its six functions; nullptr when the path is
// empty or relative, or the library or one of its functions cannot be loaded.
std::unique_ptr<CardReader> loadCardReader(const QString &absolutePath);

// A text field of a record: bytes from `offset`, at most `length`, ended by a zero byte,
// as Windows-1252.
QString cardText(const unsigned char *record, int offset, int length);

struct IdentityFields {
    QString natNr, naam, voornamen, geboorte;
};
IdentityFields decodeIdentity(const unsigned char *record);
struct AddressFields {
    QString straat, postcode, gemeente;
};
AddressFields decodeAddress(const unsigned char *record);
struct SisFields {
    QString naam, voornamen, geboorte;
};
SisFields decodeSis(const unsigned char *record);

} // namespace ksb::relations
