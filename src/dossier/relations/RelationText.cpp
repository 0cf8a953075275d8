/*
 * Composes and parses the short texts of the relations window, without state between calls. The
 * list name has one implementation, ListNameInto, which writes into a buffer of the caller;
 * ListName wraps it for callers that want a string of their own. SelectionPar2 and
 * ParseSelectionPar2 are a pair tied by character position, so a change in one needs the same
 * change in the other.
 */
#include "RelationText.h"

#include "MiscFunctions.h"

#include <QUrl>

#include <algorithm>

namespace ksb::relations {

QString RelationNumberForm(const QString &pNumber)
{
    if (pNumber.size() == 10)
        return pNumber;
    // "123" gives "000123/000" and "123/4" gives "000123/004".
    const int slash = pNumber.indexOf(u'/');
    if (slash < 0)
        return PadZeros(pNumber, 6) + QStringLiteral("/000");
    return PadZeros(pNumber.left(slash), 6) + u'/' + PadZeros(pNumber.mid(slash + 1), 3);
}

namespace {

// Trimmed, with the common case first: a text that starts and ends in a visible ASCII
// character is its own trimmed form.
QStringView Trimmed(QStringView pText)
{
    // Characters from 0x7F up are left to trimmed(), because some of them, such as the no-break
    // space, are blanks too.
    const auto visible = [](QChar c) { return c.unicode() > u' ' && c.unicode() < 0x7F; };
    if (pText.isEmpty() || (visible(pText.front()) && visible(pText.back())))
        return pText;
    return pText.trimmed();
}

} // namespace

QStringView ListNameInto(QString &pBuffer, QStringView pAans, QStringView pVoornaam, QStringView pNaam1,
                         QStringView pGem, bool pWithGem)
{
    // salutation " " first name " " name, trimmed as a whole; the buffer keeps its room
    // from one name to the next, as the list may hold tens of thousands of rows, and is
    // sized once per name and written in place.
    const QStringView voornaam = Trimmed(pVoornaam);
    const QStringView naam = Trimmed(pNaam1);
    const bool gem = pWithGem && !Trimmed(pGem).isEmpty();
    // The length includes the blank after the salutation, so 0 also means that no separator is
    // written.
    const qsizetype aans = pAans.isEmpty() ? 0 : pAans.size() + 1;
    const qsizetype length = aans + voornaam.size() + 1 + naam.size();
    // All room is made before data() is taken: the writes below go through a raw pointer, and a
    // later resize could move the text.
    pBuffer.resize(length + (gem ? 2 + pGem.size() : 0));
    QChar *const buffer = pBuffer.data();
    QChar *out = buffer;
    const auto put = [&out](QStringView text) { out = std::copy(text.begin(), text.end(), out); };
    if (aans) {
        put(pAans);
        *out++ = u' ';
    }
    put(voornaam);
    *out++ = u' ';
    put(naam);
    // Trimming only moves the two bounds. Without salutation and first name the buffer holds "
    // Peeters", and from becomes 1 to skip the separator.
    qsizetype from = 0, to = length;
    while (from < to && buffer[from].isSpace())
        ++from;
    while (to > from && buffer[to - 1].isSpace())
        --to;
    if (!gem)
        return QStringView(buffer + from, to - from);
    // The municipality follows the trimmed name.
    out = buffer + to;
    *out++ = u',';
    *out++ = u' ';
    // Copied as given; only the test for blank used the trimmed form, and the room was sized for
    // the full text.
    put(pGem);
    return QStringView(buffer + from, out - (buffer + from));
}

QString ListName(const QString &pAans, const QString &pVoornaam, const QString &pNaam1, const QString &pGem,
                 bool pWithGem)
{
    QString name;
    const QStringView shown = ListNameInto(name, pAans, pVoornaam, pNaam1, pGem, pWithGem);
    // Equal sizes mean that nothing was trimmed, so the buffer itself is the result; otherwise the
    // view is copied, as it points into the local name.
    return shown.size() == name.size() ? name : shown.toString();
}

QString CountryColumn(int pTaal)
{
    if (pTaal >= 101 && pTaal <= 109)
        return QStringLiteral("LAND%1").arg(pTaal - 99);
    return QStringLiteral("LAND");
}

QString SelectionPar2(const SelectionFlags &pFlags)
{
    const auto jn = [](bool b) { return b ? u'J' : u'N'; };
    QString groep = pFlags.groep.trimmed();
    // "KL" must be replaced before left(1), which would shorten it to "K", the code of a single
    // kind.
    if (groep.isEmpty() || groep == QLatin1String("KL"))
        groep = QStringLiteral("X");
    return groep.left(1) + pFlags.persoon + jn(pFlags.saldo) + jn(pFlags.dosLocked) + jn(pFlags.comLocked)
           + jn(pFlags.ksbLocked) + jn(pFlags.contactp);
}

SelectionFlags ParseSelectionPar2(const QString &pPar2)
{
    SelectionFlags f;
    // Past the end this gives a null character, which matches no letter, so a short text leaves
    // the remaining flags false.
    const auto at = [&pPar2](int i) { return i < pPar2.size() ? pPar2.at(i) : QChar(); };
    if (!at(0).isNull())
        f.groep = QString(at(0));
    // Any other character keeps the default "B".
    if (at(1) == u'R' || at(1) == u'N' || at(1) == u'B')
        f.persoon = at(1);
    f.saldo = at(2) == u'J';
    f.dosLocked = at(3) == u'J';
    f.comLocked = at(4) == u'J';
    f.ksbLocked = at(5) == u'J';
    f.contactp = at(6) == u'J';
    return f;
}

QString MailtoUrl(const QString &pAddress)
{
    return QStringLiteral("mailto:")
           + QString::fromLatin1(QUrl::toPercentEncoding(pAddress.trimmed(), QByteArrayLiteral("@")));
}

QString LabelText(const QString &pText)
{
    QString t = pText;
    return t.replace(u'&', QStringLiteral("&&"));
}

} // namespace ksb::relations
