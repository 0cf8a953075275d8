#include "Strings.h"

namespace ksb::rtl {

QString Trim(const QString &s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && isBlankChar(s.at(b)))
        ++b;
    while (e > b && isBlankChar(s.at(e - 1)))
        --e;
    return s.mid(b, e - b);
}

QString TrimLeft(const QString &s)
{
    qsizetype b = 0;
    while (b < s.size() && isBlankChar(s.at(b)))
        ++b;
    return s.mid(b);
}

QString TrimRight(const QString &s)
{
    qsizetype e = s.size();
    while (e > 0 && isBlankChar(s.at(e - 1)))
        --e;
    return s.left(e);
}

QString Copy(const QString &s, qsizetype index, qsizetype count)
{
    if (index < 1)
        index = 1;
    if (index > s.size() || count < 1)
        return QString();
    const qsizetype available = s.size() - (index - 1);
    return s.mid(index - 1, count < available ? count : available);
}

qsizetype Pos(const QString &sub, const QString &s)
{
    if (sub.isEmpty())
        return 0;
    return s.indexOf(sub) + 1;
}

} // namespace ksb::rtl
