/*
 * Keeps an ini file in memory as sections of lines in file order, so that comments and blank lines
 * survive a rewrite. The constructor parses the file, reads are answered from memory, and the
 * typed reads and writes go through ReadString and WriteString. A modification ends in changed(),
 * which marks the object dirty and, with auto-flush, calls UpdateFile at once; otherwise the file
 * stays as it was until UpdateFile runs. Throughout, an empty key marks a line that is kept as raw
 * text.
 */
#include "IniFile.h"

#include "Convert.h"
#include "Exceptions.h"
#include "Format.h"
#include "Strings.h"
#include "TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <utility>

namespace ksb::rtl {

// A file that cannot be read raises no error: the object just starts without sections.
IniFile::IniFile(const QString &fileName, bool autoFlush)
    : m_fileName(fileName)
    , m_autoFlush(autoFlush)
{
    QStringList lines;
    if (!readTextFileLines(fileName, lines))
        return;
    for (const QString &raw : lines) {
        const QString t = Trim(raw);
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
            m_sections.push_back({ Trim(t.mid(1, t.size() - 2)), {} });
            continue;
        }
        Line line;
        const qsizetype eq = t.indexOf(QLatin1Char('='));
        // Lines such as "=x" or ";a=b" are kept raw. The first '=' separates, so "k=a=b" has the
        // value "a=b".
        if (eq > 0 && !t.startsWith(QLatin1Char(';'))) {
            line.key = Trim(t.left(eq));
            line.value = Trim(t.mid(eq + 1));
        } else {
            line.raw = raw;
        }
        // Lines before the first section are kept for the rewrite but belong to no section, so the
        // read methods do not find them.
        if (m_sections.empty())
            m_header.push_back(line);
        else
            m_sections.back().lines.push_back(line);
    }
}

// Ignores case and surrounding blanks; if a name occurs twice, the first section wins. The pointer
// refers into m_sections and must not be kept across a change to that list.
const IniFile::Section *IniFile::findSection(const QString &name) const
{
    const QString n = Trim(name);
    for (const Section &s : m_sections)
        if (s.name.compare(n, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

IniFile::Section *IniFile::findSection(const QString &name)
{
    // Casting const away is allowed because this overload runs on a non-const object.
    return const_cast<Section *>(std::as_const(*this).findSection(name));
}

// The default is for a missing section or key; a key that is present with nothing after the '='
// gives the empty text.
QString IniFile::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const Section *s = findSection(section);
    if (!s)
        return defaultValue;
    const QString k = Trim(key);
    for (const Line &l : s->lines)
        if (!l.key.isEmpty() && l.key.compare(k, Qt::CaseInsensitive) == 0)
            return l.value;
    return defaultValue;
}

int IniFile::ReadInteger(const QString &section, const QString &key, int defaultValue) const
{
    return StrToIntDef(ReadString(section, key, QString()), defaultValue);
}

qint64 IniFile::ReadInt64(const QString &section, const QString &key, qint64 defaultValue) const
{
    return StrToInt64Def(ReadString(section, key, QString()), defaultValue);
}

bool IniFile::ReadBool(const QString &section, const QString &key, bool defaultValue) const
{
    // Any nonzero number reads as true, not just the 1 that WriteBool stores.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double IniFile::ReadFloat(const QString &section, const QString &key, double defaultValue) const
{
    return StrToFloatDef(ReadString(section, key, QString()), defaultValue);
}

// Changes the first matching key, the one ReadString returns, and keeps its spelling in the file.
// With auto-flush the exception of UpdateFile can come out of this call, with the new value
// already in memory.
void IniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    const QString k = Trim(key);
    Section *s = findSection(section);
    if (!s) {
        m_sections.push_back({ Trim(section), {} });
        s = &m_sections.back();
    }
    // Values are stored on one line: line breaks would start a new key.
    QString v = value;
    v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    bool found = false;
    for (Line &l : s->lines) {
        if (!l.key.isEmpty() && l.key.compare(k, Qt::CaseInsensitive) == 0) {
            l.value = Trim(v);
            found = true;
            break;
        }
    }
    if (!found) {
        // New keys go after the last key of the section, before trailing blank lines.
        auto pos = s->lines.end();
        // The walk steps over blank lines alone; a comment at the end of the section stops it, and
        // the new key lands below that comment.
        while (pos != s->lines.begin() && std::prev(pos)->key.isEmpty()
            && Trim(std::prev(pos)->raw).isEmpty())
            --pos;
        s->lines.insert(pos, Line { k, Trim(v), QString() });
    }
    changed();
}

void IniFile::WriteInteger(const QString &section, const QString &key, qint64 value)
{
    WriteString(section, key, IntToStr(value));
}

void IniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::WriteFloat(const QString &section, const QString &key, double value)
{
    // FloatToStr keeps 15 significant digits and uses the decimal separator of the settings, so
    // 0.1 + 0.2 is stored as 0.3.
    WriteString(section, key, FloatToStr(value));
}

bool IniFile::SectionExists(const QString &section) const
{
    return findSection(section) != nullptr;
}

bool IniFile::ValueExists(const QString &section, const QString &key) const
{
    const Section *s = findSection(section);
    if (!s)
        return false;
    const QString k = Trim(key);
    for (const Line &l : s->lines)
        if (!l.key.isEmpty() && l.key.compare(k, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void IniFile::DeleteKey(const QString &section, const QString &key)
{
    Section *s = findSection(section);
    if (!s)
        return;
    const QString k = Trim(key);
    const auto before = s->lines.size();
    // Removes repeated keys as well; if one stayed behind, the next read would return its value.
    std::erase_if(s->lines, [&k](const Line &l) {
        return !l.key.isEmpty() && l.key.compare(k, Qt::CaseInsensitive) == 0;
    });
    // Without a match nothing is marked dirty, so the file is not rewritten.
    if (s->lines.size() != before)
        changed();
}

void IniFile::EraseSection(const QString &section)
{
    const QString n = Trim(section);
    const auto before = m_sections.size();
    // Takes out all sections of that name, together with the comments inside them.
    std::erase_if(m_sections,
        [&n](const Section &s) { return s.name.compare(n, Qt::CaseInsensitive) == 0; });
    if (m_sections.size() != before)
        changed();
}

QStringList IniFile::ReadSection(const QString &section) const
{
    QStringList keys;
    if (const Section *s = findSection(section))
        for (const Line &l : s->lines)
            if (!l.key.isEmpty())
                keys.append(l.key);
    return keys;
}

QStringList IniFile::ReadSections() const
{
    QStringList names;
    for (const Section &s : m_sections)
        names.append(s.name);
    return names;
}

QStringList IniFile::ReadSectionValues(const QString &section) const
{
    QStringList values;
    if (const Section *s = findSection(section))
        for (const Line &l : s->lines)
            if (!l.key.isEmpty())
                values.append(l.key + QLatin1Char('=') + l.value);
    return values;
}

void IniFile::changed()
{
    m_dirty = true;
    if (m_autoFlush)
        UpdateFile();
}

// Rebuilds the whole file from memory. Key lines come out as key=value without the blanks they may
// have had around the '=', while raw lines return unchanged.
void IniFile::UpdateFile()
{
    if (!m_dirty)
        return;
    QStringList out;
    auto emitLines = [&out](const std::vector<Line> &lines) {
        for (const Line &l : lines)
            out.append(l.key.isEmpty() ? l.raw : l.key + QLatin1Char('=') + l.value);
    };
    emitLines(m_header);
    for (const Section &s : m_sections) {
        out.append(QLatin1Char('[') + s.name + QLatin1Char(']'));
        emitLines(s.lines);
    }
    // The folder is created if needed, so the first save works in a new location.
    const QString folder = QFileInfo(m_fileName).absolutePath();
    if (!QDir().mkpath(folder) || !writeTextFileLines(m_fileName, out))
        throw EIniFileException(QStringLiteral("Unable to write to %1").arg(m_fileName));
    // Cleared after a successful write only, so that a failed one can be tried again by a later
    // call.
    m_dirty = false;
}

} // namespace ksb::rtl
