// User parameters with their key and hash, and the user list of the CRM pickers.

#include "DOS500Objects.h"
#include "ClearFields.h"

#include "Exceptions.h"

#include <stdexcept>

using ksb::objects::clearAll;

using ksb::datasnap::FieldVisitor;

// ======================================================================================
// TUserParKey, TTUserParKeyEqualityComparer, TUserPar, TUserlist

void TUserParKey::visitFields(FieldVisitor &v)
{
    v.field("App", App);
    v.field("ID", ID);
    v.field("Nr", Nr);
}

// App is compared with case, unlike the logins in TUserlist.
bool TTUserParKeyEqualityComparer::Equals(const TUserParKey &pLeft, const TUserParKey &pRight) const
{
    return pLeft.App == pRight.App && pLeft.Nr == pRight.Nr && pLeft.ID == pRight.ID;
}

namespace {
// k must lie between 1 and 31, because shifting a 32-bit value by 32 is undefined; the callers use
// 4 to 25.
inline quint32 rot(quint32 x, int k)
{
    return (x << k) | (x >> (32 - k));
}
} // namespace

// Follows the scheme of the public lookup3 hash: three 32-bit words are mixed per 12 bytes, and
// the arithmetic relies on unsigned wrap-around. initval lets a caller chain several pieces of
// data into one hash.
quint32 HashLittle(const void *data, std::size_t length, quint32 initval)
{
    const auto *k = static_cast<const unsigned char *>(data);
    quint32 a, b, c;
    a = b = c = 0xdeadbeefu + static_cast<quint32>(length) + initval;

    // Puts the first byte lowest and reads no more than n bytes, so a short tail is never overrun.
    auto word = [](const unsigned char *p, std::size_t n) {
        quint32 w = 0;
        for (std::size_t i = 0; i < n && i < 4; ++i)
            w |= static_cast<quint32>(p[i]) << (8 * i);
        return w;
    };

    // Strictly greater than 12, so a full last block is left for the final mixing: 24 bytes take
    // one round here and leave 12.
    while (length > 12) {
        a += word(k, 4);
        b += word(k + 4, 4);
        c += word(k + 8, 4);
        a -= c; a ^= rot(c, 4);  c += b;
        b -= a; b ^= rot(a, 6);  a += c;
        c -= b; c ^= rot(b, 8);  b += a;
        a -= c; a ^= rot(c, 16); c += b;
        b -= a; b ^= rot(a, 19); a += c;
        c -= b; c ^= rot(b, 4);  b += a;
        length -= 12;
        k += 12;
    }
    // Reached with 0 only for empty input, which returns the start value: 0xdeadbeef when initval
    // is 0.
    if (length == 0)
        return c;
    // The last block: up to 12 bytes, missing ones count as zero.
    a += word(k, length);
    b += length > 4 ? word(k + 4, length - 4) : 0;
    c += length > 8 ? word(k + 8, length - 8) : 0;
    c ^= b; c -= rot(b, 14);
    a ^= c; a -= rot(c, 11);
    b ^= a; b -= rot(a, 25);
    c ^= b; c -= rot(b, 16);
    a ^= c; a -= rot(c, 4);
    b ^= a; b -= rot(a, 14);
    c ^= b; c -= rot(b, 24);
    return c;
}

// Each hash seeds the next, so all three fields of the key influence the result and their order
// matters. App counts two bytes per UTF-16 unit, and ID and Nr go through 32-bit copies so that
// exactly four bytes are read.
int TTUserParKeyEqualityComparer::GetHashCode(const TUserParKey &pValue) const
{
    const quint32 h1 = HashLittle(pValue.App.utf16(),
                                  static_cast<std::size_t>(pValue.App.size()) * 2, 0);
    const qint32 id = pValue.ID;
    const quint32 h2 = HashLittle(&id, 4, h1);
    const qint32 nr = pValue.Nr;
    const quint32 h3 = HashLittle(&nr, 4, h2);
    return static_cast<int>(h3);
}

bool operator==(const TUserParKey &pLeft, const TUserParKey &pRight)
{
    return TTUserParKeyEqualityComparer().Equals(pLeft, pRight);
}

// The cast to quint32 stops a negative hash from being sign-extended where size_t has 64 bits: -1
// becomes 0xFFFFFFFF.
size_t qHash(const TUserParKey &pKey, size_t pSeed)
{
    return static_cast<quint32>(TTUserParKeyEqualityComparer().GetHashCode(pKey)) ^ pSeed;
}

// Initialiseren also resets Key, so the key has to be set after it.
TUserPar::TUserPar(const TUserParKey &pKey)
{
    Initialiseren();
    Key = pKey;
}

void TUserPar::Initialiseren()
{
    Key = TUserParKey();
    clearAll({&Oms, &par1, &par2});
    getal1 = 0;
    getal2 = 0;
    datum1 = 0;
    datum2 = 0;
}

void TUserPar::visitFields(FieldVisitor &v)
{
    v.field("Key", Key);
    v.field("Oms", Oms);
    v.field("par1", par1);
    v.field("par2", par2);
    v.field("getal1", getal1);
    v.field("getal2", getal2);
    v.field("datum1", datum1);
    v.field("datum2", datum2);
}

// Logins are unique without regard to case: after "jan", adding "JAN" throws and leaves both lists
// untouched.
void TUserlist::Add(const QString &pLogin, const QString &pName)
{
    if (GetIndexLogin(pLogin) >= 0)
        throw ksb::rtl::Exception(pLogin + QStringLiteral(" bestaat al in de lijst."));
    m_logins << pLogin;
    m_names << pName;
}

void TUserlist::Add(const QPair<QString, QString> &pLoginName)
{
    Add(pLoginName.first, pLoginName.second);
}

// An index equal to Count() appends. Duplicates are not checked here, and both lists must change
// together because a login and its name share an index.
void TUserlist::Insert(int pIndex, const QString &pLogin, const QString &pName)
{
    if (pIndex < 0 || pIndex > Count())
        throw std::out_of_range("TUserlist: index buiten de lijst");
    m_logins.insert(pIndex, pLogin);
    m_names.insert(pIndex, pName);
}

void TUserlist::Delete(int pIndex)
{
    if (pIndex < 0 || pIndex >= Count())
        throw std::out_of_range("TUserlist: index buiten de lijst");
    m_logins.removeAt(pIndex);
    m_names.removeAt(pIndex);
}

void TUserlist::Clear()
{
    m_logins.clear();
    m_names.clear();
    // The "(Allemaal)" row has gone with the lists; were the flag still set, SetAllemaal(true)
    // would return early and not put it back.
    m_allemaal = false;
}

// m_namesOut is not copied, since GetNames refills it on each call.
void TUserlist::Assign(const TUserlist &pList)
{
    if (&pList == this)
        return;
    m_logins = pList.m_logins;
    m_names = pList.m_names;
    m_allemaal = pList.m_allemaal;
}

// Falls back to the login itself when it is unknown or has an empty name, so there is something to
// show.
QString TUserlist::GetName(const QString &pLogin) const
{
    const int i = GetIndexLogin(pLogin);
    if (i < 0 || m_names[i].isEmpty())
        return pLogin;
    return m_names[i];
}

// A bad index gives an empty string here, whereas GetLogin throws.
QString TUserlist::GetName(int pIndex) const
{
    if (pIndex < 0 || pIndex >= Count())
        return QString();
    return m_names[pIndex];
}

// pName is overwritten even on failure. A known login with an empty name still returns true.
bool TUserlist::TryGetValue(const QString &pLogin, QString &pName) const
{
    const int i = GetIndexLogin(pLogin);
    pName = i >= 0 ? m_names[i] : QString();
    return i >= 0;
}

// While the "(Allemaal)" row is present, an empty login finds it at index 0.
int TUserlist::GetIndexLogin(const QString &pLogin) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_logins[i].compare(pLogin, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TUserlist::GetLogin(int pIndex) const
{
    if (pIndex < 0 || pIndex >= Count())
        throw std::out_of_range("TUserlist: index buiten de lijst");
    return m_logins[pIndex];
}

// The reference points to a member copy: later changes to the list show up in it only after
// another call.
const QStringList &TUserlist::GetNames()
{
    m_namesOut = m_names;
    return m_namesOut;
}

// Switching on shifts every user up by one index, switching off shifts them back. Setting the
// current value again does nothing, which prevents a second row.
void TUserlist::SetAllemaal(bool pValue)
{
    if (pValue == m_allemaal)
        return;
    if (pValue) {
        Insert(0, QString(), QStringLiteral("(Allemaal)"));
    } else if (Count() > 0 && m_logins[0].isEmpty()) {
        Delete(0);
    }
    m_allemaal = pValue;
}
