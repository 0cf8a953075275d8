#pragma once

#include "FormatSettings.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace ksb::rtl {

// A settings file of "[Section]" lines followed by "Key=Value" lines. Section and key
// names are compared without regard to case; names and values are trimmed of blanks.
// The file is read once when the object is made (UTF-8, else Windows-1252; a missing
// file is an empty one). Lines that are no key (comments, blanks) are kept in place.
//
// Writes change the memory copy; with autoFlush (the default) every write also stores
// the file at once, as settings windows expect, and raises EIniFileException when it
// cannot. Without autoFlush, UpdateFile() stores it. The file is always replaced in one
// step and written as UTF-8 with CR LF line ends.
class IniFile {
public:
    explicit IniFile(const QString &fileName, bool autoFlush = true);

    const QString &FileName() const { return m_fileName; }

    QString ReadString(const QString &section, const QString &key, const QString &defaultValue) const;
    // A missing key or one that is not a whole number (decimal, or hexadecimal after "0x"
    // or "$") gives the default.
    int ReadInteger(const QString &section, const QString &key, int defaultValue) const;
    qint64 ReadInt64(const QString &section, const QString &key, qint64 defaultValue) const;
    // ReadInteger(...) != 0.
    bool ReadBool(const QString &section, const QString &key, bool defaultValue) const;
    // Read with the client's number format; a text that is no number gives the default.
    double ReadFloat(const QString &section, const QString &key, double defaultValue) const;

    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, qint64 value);
    void WriteBool(const QString &section, const QString &key, bool value); // "1" / "0"
    void WriteFloat(const QString &section, const QString &key, double value); // FloatToStr

    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;
    void DeleteKey(const QString &section, const QString &key);
    void EraseSection(const QString &section);

    QStringList ReadSection(const QString &section) const; // key names in file order
    QStringList ReadSections() const; // section names in file order
    QStringList ReadSectionValues(const QString &section) const; // "Key=Value" lines

    // Stores the file when it changed; raises EIniFileException on failure.
    void UpdateFile();

private:
    struct Line {
        QString key; // empty for a comment or blank line
        QString value;
        QString raw; // the line as read, for comments
    };
    struct Section {
        QString name;
        std::vector<Line> lines;
    };

    const Section *findSection(const QString &name) const;
    Section *findSection(const QString &name);
    void changed();

    QString m_fileName;
    bool m_autoFlush;
    bool m_dirty = false;
    std::vector<Line> m_header; // lines before the first section
    std::vector<Section> m_sections;
};

} // namespace ksb::rtl
