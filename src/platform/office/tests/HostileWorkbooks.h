#pragma once

// Workbooks from outside that must be refused, built by hand with zlib so that they stay
// small on disk whatever they inflate to: an archive written part by part, a sheet part
// whose rows repeat a chunk many times (deflated once, its compressed bytes repeated),
// and the parts a minimal .xlsx needs around such a sheet. Shared by the tests of the
// windows that read workbooks.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <zlib.h>

#include <vector>

namespace ksb::office::test {

struct ZipPart {
    QByteArray name;
    QByteArray deflated; // raw deflate data
    quint32 crc = 0;
    quint64 size = 0;     // the size it inflates to
    qint64 statedSize = -1; // the size the archive states (-1: the true one)
};

// Raw deflate of `data`, ended (final block) or flushed to a byte boundary so that more
// independently deflated data may follow.
inline QByteArray deflateRaw(const QByteArray &data, bool last)
{
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&z, uLong(data.size()))) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, last ? Z_FINISH : Z_FULL_FLUSH);
    out.truncate(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}

// A part of `head`, then `chunk` `times` over, then `tail`: the chunk is deflated once.
inline ZipPart repeatedPart(const QByteArray &name, const QByteArray &head, const QByteArray &chunk, int times,
                            const QByteArray &tail)
{
    ZipPart p;
    p.name = name;
    p.deflated = deflateRaw(head, false);
    const QByteArray once = deflateRaw(chunk, false);
    p.deflated.reserve(p.deflated.size() + once.size() * times + tail.size() + 64);
    for (int i = 0; i < times; ++i)
        p.deflated += once;
    p.deflated += deflateRaw(tail, true);
    const uLong chunkCrc = crc32(0, reinterpret_cast<const Bytef *>(chunk.constData()), uInt(chunk.size()));
    uLong crc = crc32(0, reinterpret_cast<const Bytef *>(head.constData()), uInt(head.size()));
    for (int i = 0; i < times; ++i)
        crc = crc32_combine(crc, chunkCrc, z_off_t(chunk.size()));
    crc = crc32_combine(crc, crc32(0, reinterpret_cast<const Bytef *>(tail.constData()), uInt(tail.size())),
                        z_off_t(tail.size()));
    p.crc = quint32(crc);
    p.size = quint64(head.size()) + quint64(chunk.size()) * quint64(times) + quint64(tail.size());
    return p;
}

inline ZipPart part(const QByteArray &name, const QByteArray &content)
{
    return repeatedPart(name, content, QByteArray(), 0, QByteArray());
}

// The archive of the parts (sizes below 4 GiB).
inline QByteArray zipOf(const std::vector<ZipPart> &parts)
{
    QByteArray out, central;
    const auto u16 = [](QByteArray &b, quint32 v) {
        b += char(v & 0xFF);
        b += char((v >> 8) & 0xFF);
    };
    const auto u32 = [&u16](QByteArray &b, quint32 v) {
        u16(b, v & 0xFFFF);
        u16(b, v >> 16);
    };
    for (const ZipPart &p : parts) {
        const quint32 offset = quint32(out.size());
        const quint32 stated = quint32(p.statedSize >= 0 ? quint64(p.statedSize) : p.size);
        const auto common = [&](QByteArray &b) {
            u16(b, 20);         // version needed
            u16(b, 0);          // flags
            u16(b, 8);          // deflated
            u16(b, 0);          // time
            u16(b, 0x21);       // date
            u32(b, p.crc);
            u32(b, quint32(p.deflated.size()));
            u32(b, stated);
            u16(b, quint32(p.name.size()));
            u16(b, 0); // extra
        };
        u32(out, 0x04034b50);
        common(out);
        out += p.name;
        out += p.deflated;
        u32(central, 0x02014b50);
        u16(central, 20); // made by
        common(central);
        u16(central, 0); // comment
        u16(central, 0); // disk
        u16(central, 0); // internal attributes
        u32(central, 0); // external attributes
        u32(central, offset);
        central += p.name;
    }
    const quint32 centralAt = quint32(out.size());
    out += central;
    u32(out, 0x06054b50);
    u16(out, 0);
    u16(out, 0);
    u16(out, quint32(parts.size()));
    u16(out, quint32(parts.size()));
    u32(out, quint32(central.size()));
    u32(out, centralAt);
    u16(out, 0);
    return out;
}

// The parts of a one-sheet .xlsx around `sheet` (the part "xl/worksheets/sheet1.xml").
inline std::vector<ZipPart> workbookAround(ZipPart sheet)
{
    sheet.name = "xl/worksheets/sheet1.xml";
    return {
        part("[Content_Types].xml",
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
             "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"rels\" "
             "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
             "ContentType=\"application/xml\"/><Override PartName=\"/xl/workbook.xml\" "
             "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/><Override "
             "PartName=\"/xl/worksheets/sheet1.xml\" "
             "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/></Types>"),
        part("_rels/.rels",
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
             "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
             "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
             "Target=\"xl/workbook.xml\"/></Relationships>"),
        part("xl/workbook.xml",
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook "
             "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
             "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets><sheet "
             "name=\"Blad1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"),
        part("xl/_rels/workbook.xml.rels",
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
             "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
             "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
             "Target=\"worksheets/sheet1.xml\"/></Relationships>"),
        sheet,
    };
}

// A sheet part whose rows repeat one row (100 in column A, 121 in B) `times` times per
// chunk and `chunks` chunks over: the sheet inflates to about chunks x times x 40 bytes.
inline ZipPart repeatedRowsSheet(int chunks, int times = 16384)
{
    const QByteArray row = "<row><c><v>100</v></c><c><v>121</v></c></row>";
    return repeatedPart("xl/worksheets/sheet1.xml",
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet "
                        "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>",
                        row.repeated(times), chunks, "</sheetData></worksheet>");
}

inline QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

// The hostile workbooks every reading window is tried with, by name, each written into
// `folder`: a sheet that inflates to 3 GB as stated, the same stating 1 KB, a sheet of
// 100 MB, a sheet of more rows than a workbook may hold, a cut archive and a text.
struct HostileWorkbook {
    const char *name;
    QString path;
    const char *reason; // a part of the refusal's message (nullptr: any message)
};
inline std::vector<HostileWorkbook> hostileWorkbooks(const QString &folder)
{
    const auto at = [&folder](const char *name) { return folder + QLatin1Char('/') + QLatin1String(name); };
    ZipPart lying = repeatedRowsSheet(4096);
    lying.statedSize = 1024;
    const QByteArray whole = zipOf(workbookAround(repeatedRowsSheet(1, 64)));
    return {
        {"zip bomb", writeFile(at("bom.xlsx"), zipOf(workbookAround(repeatedRowsSheet(4096)))), "te groot"},
        {"zip bomb stating a small size", writeFile(at("bom-klein.xlsx"), zipOf(workbookAround(lying))), "te groot"},
        {"100 MB sheet", writeFile(at("groot.xlsx"), zipOf(workbookAround(repeatedRowsSheet(140)))), "te groot"},
        {"too many rows", writeFile(at("rijen.xlsx"), zipOf(workbookAround(repeatedRowsSheet(5, 16384)))), "rijen"},
        {"cut archive", writeFile(at("half.xlsx"), whole.left(whole.size() / 2)), "beschadigd"},
        {"text", writeFile(at("tekst.xlsx"), "doc;totaal\nX-1;121\n"), "beschadigd"},
    };
}

} // namespace ksb::office::test
