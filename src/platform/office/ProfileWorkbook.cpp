/*
 * Fills cells in a copy of an existing .xlsx workbook by editing its XML inside the zip archive,
 * so the parts it does not touch carry over as they are. The workbook part and its relationships
 * lead to the active sheet; the cells are set in that sheet's tree, and the workbook part gets a
 * request to recalculate. Both parts are then replaced and the archive is written on closing.
 * Failures travel as exceptions, and the copy is removed on the way out.
 */
#include "WorkbookFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <charconv>
#include <functional>
#include <memory>
#include <vector>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zip.h>

namespace ksb::office {

namespace {

// Attributes are looked up by this namespace, not by prefix, so the sheet's relationship id is
// found even if a workbook uses another prefix than "r".
const char *const kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

struct DocFree {
    void operator()(xmlDoc *d) const { xmlFreeDoc(d); }
};
using Doc = std::unique_ptr<xmlDoc, DocFree>;

// Discards rather than closes: when an exception ends the work early, pending changes are dropped
// and not written to the archive.
struct ZipClose {
    void operator()(zip_t *z) const { zip_discard(z); }
};

QString text(const xmlChar *s)
{
    return s ? QString::fromUtf8(reinterpret_cast<const char *>(s)) : QString();
}

const xmlChar *x(const char *s)
{
    return reinterpret_cast<const xmlChar *>(s);
}

// Without a namespace only attributes that have none are found. A missing attribute gives an empty
// string, which toInt then turns into 0. The library's copy is freed here.
QString attr(xmlNode *node, const char *name, const char *ns = nullptr)
{
    xmlChar *v = ns ? xmlGetNsProp(node, x(name), x(ns)) : xmlGetNoNsProp(node, x(name));
    const QString out = text(v);
    xmlFree(v);
    return out;
}

// Compares the local name only, so an element matches whatever its namespace prefix. A null node,
// and text between elements, gives false.
bool named(const xmlNode *node, const char *name)
{
    return node && node->type == XML_ELEMENT_NODE && xmlStrEqual(node->name, x(name));
}

// Looks at direct children only. A null parent gives null, so calls can be nested without a test
// at each level.
xmlNode *child(xmlNode *parent, const char *name)
{
    for (xmlNode *n = parent ? parent->children : nullptr; n; n = n->next)
        if (named(n, name))
            return n;
    return nullptr;
}

// The size has to be known beforehand because the buffer is allocated to exactly that length; a
// read that returns fewer bytes counts as a failure.
QByteArray readEntry(zip_t *zip, const QString &name)
{
    const QByteArray utf8 = name.toUtf8();
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(zip, utf8.constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        throw WorkbookError(QStringLiteral("Het onderdeel %1 ontbreekt in de werkmap.").arg(name));
    zip_file_t *f = zip_fopen(zip, utf8.constData(), 0);
    if (!f)
        throw WorkbookError(QStringLiteral("Het onderdeel %1 kan niet gelezen worden.").arg(name));
    QByteArray data(qsizetype(st.size), Qt::Uninitialized);
    const zip_int64_t got = zip_fread(f, data.data(), st.size);
    zip_fclose(f);
    if (got != zip_int64_t(st.size))
        throw WorkbookError(QStringLiteral("Het onderdeel %1 kan niet gelezen worden.").arg(name));
    return data;
}

Doc parse(const QByteArray &data, const QString &name)
{
    // No network, no entity expansion, no DTD: a workbook is data, never instructions.
    Doc doc(xmlReadMemory(data.constData(), int(data.size()), nullptr, nullptr, XML_PARSE_NONET));
    if (!doc || !xmlDocGetRootElement(doc.get()))
        throw WorkbookError(QStringLiteral("Het onderdeel %1 is geen geldige XML.").arg(name));
    // libxml2 keeps a document type declaration as a top-level node beside the root element, so
    // scanning the document's own children finds it.
    for (xmlNode *n = doc->children; n; n = n->next)
        if (n->type == XML_DTD_NODE)
            throw WorkbookError(QStringLiteral("Het onderdeel %1 is geen geldige XML.").arg(name));
    return doc;
}

QByteArray serialise(xmlDoc *doc)
{
    xmlChar *out = nullptr;
    int size = 0;
    xmlDocDumpMemoryEnc(doc, &out, &size, "UTF-8");
    QByteArray bytes(reinterpret_cast<const char *>(out), size);
    xmlFree(out);
    return bytes;
}

// "AB12" -> column 28 and row 12 (both from 1); false for anything else.
bool splitRef(const QString &ref, int &column, int &row)
{
    column = 0;
    int i = 0;
    // Base 26 with A as 1: for "AB", A gives 1, then 1 * 26 + 2 = 28.
    for (; i < ref.size() && ref[i].isLetter(); ++i)
        column = column * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
    bool ok = false;
    row = ref.mid(i).toInt(&ok);
    // Refuses "12" (no letters), "ABCD1" (more than three letters) and "A0" (rows start at 1). The
    // output arguments are written even when the result is false.
    return i > 0 && i <= 3 && ok && row > 0;
}

// The worksheet part of the active sheet ("xl/worksheets/sheet1.xml").
QString activeSheetPart(zip_t *zip)
{
    Doc workbook = parse(readEntry(zip, QStringLiteral("xl/workbook.xml")), QStringLiteral("xl/workbook.xml"));
    xmlNode *root = xmlDocGetRootElement(workbook.get());
    // Tabs count from 0, and a workbook that names no active tab gets its first sheet.
    int active = 0;
    if (xmlNode *view = child(child(root, "bookViews"), "workbookView"))
        active = attr(view, "activeTab").toInt();
    QString rid;
    int index = 0;
    for (xmlNode *s = child(root, "sheets") ? child(root, "sheets")->children : nullptr; s; s = s->next) {
        if (!named(s, "sheet"))
            continue;
        // The index advances on sheet elements only; the white space between them was skipped
        // above.
        if (index++ == active) {
            rid = attr(s, "id", kRelNs);
            break;
        }
    }
    if (rid.isEmpty())
        throw WorkbookError(QStringLiteral("De werkmap heeft geen actief werkblad."));
    Doc rels = parse(readEntry(zip, QStringLiteral("xl/_rels/workbook.xml.rels")),
                     QStringLiteral("xl/_rels/workbook.xml.rels"));
    for (xmlNode *r = xmlDocGetRootElement(rels.get())->children; r; r = r->next) {
        if (named(r, "Relationship") && attr(r, "Id") == rid) {
            const QString target = attr(r, "Target");
            // A target with a leading slash starts at the archive root; others are relative to
            // "xl/": "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml". Archive entries
            // are found by their literal name, so a target with ".." is not resolved but ends in
            // the error below.
            const QString part = target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target;
            if (part.contains(QStringLiteral("..")))
                break;
            return part;
        }
    }
    throw WorkbookError(QStringLiteral("Het actieve werkblad ontbreekt in de werkmap."));
}

// Returns the child with the given key, or inserts a new one in its place. It relies on the
// children being in ascending order and stops at the first larger key: with rows 1 and 3 present,
// row 2 goes in before 3. The callbacks supply what differs between rows and cells: reading the
// key and writing it on a new node.
xmlNode *findOrInsert(xmlNode *parent, const char *name, int key, const std::function<int(xmlNode *)> &keyOf,
                      const std::function<void(xmlNode *)> &init)
{
    xmlNode *before = nullptr;
    for (xmlNode *n = parent->children; n; n = n->next) {
        if (!named(n, name))
            continue;
        const int k = keyOf(n);
        if (k == key)
            return n;
        if (k > key) {
            before = n;
            break;
        }
    }
    // Takes the namespace of the parent; without it the new element would not belong to the
    // spreadsheet vocabulary.
    xmlNode *node = xmlNewNode(parent->ns, x(name));
    init(node);
    if (before)
        xmlAddPrevSibling(before, node);
    else
        xmlAddChild(parent, node);
    return node;
}

void setCell(xmlNode *sheetData, const CellValue &cell)
{
    int column = 0, row = 0;
    if (!splitRef(cell.ref, column, row))
        throw WorkbookError(QStringLiteral("Ongeldig celadres %1.").arg(cell.ref));
    // Upper case, because this text becomes the address of a new cell: "b3" is stored as "B3".
    const QByteArray ref = cell.ref.toUpper().toUtf8();
    xmlNode *rowNode = findOrInsert(
        sheetData, "row", row, [](xmlNode *n) { return attr(n, "r").toInt(); },
        [row](xmlNode *n) { xmlSetProp(n, x("r"), x(QByteArray::number(row).constData())); });
    xmlNode *c = findOrInsert(
        rowNode, "c", column,
        [](xmlNode *n) {
            int col = 0, r = 0;
            splitRef(attr(n, "r"), col, r);
            return col;
        },
        [&ref](xmlNode *n) { xmlSetProp(n, x("r"), x(ref.constData())); });
    // The cell keeps its style (attribute s); its old value or formula goes.
    while (c->children) {
        xmlNode *old = c->children;
        xmlUnlinkNode(old);
        xmlFreeNode(old);
    }
    // The type attribute says how the value is to be read. If "s" were left on a cell that now
    // gets a number, that number would be taken as an index into the shared strings.
    xmlUnsetProp(c, x("t"));
    if (const auto *s = std::get_if<QString>(&cell.value)) {
        // An inline string keeps the text inside the cell, so the shared strings part of the
        // workbook needs no change.
        xmlSetProp(c, x("t"), x("inlineStr"));
        xmlNode *is = xmlNewChild(c, c->ns, x("is"), nullptr);
        // xmlNewTextChild escapes special characters such as "&", which xmlNewChild would take as
        // the start of an entity.
        xmlNode *t = xmlNewTextChild(is, c->ns, x("t"), x(s->toUtf8().constData()));
        // Without xml:space="preserve" a reader may drop blanks at the start or end of the text.
        if (s->trimmed() != *s)
            xmlNodeSetSpacePreserve(t, 1);
    } else {
        char buffer[64];
        // Gives the shortest text that reads back as the same double, with a point as decimal sign
        // whatever the locale. It writes no terminator, so one is added; a double needs far fewer
        // than 64 characters.
        const auto res = std::to_chars(buffer, buffer + sizeof buffer, std::get<double>(cell.value));
        *res.ptr = '\0';
        xmlNewTextChild(c, c->ns, x("v"), x(buffer));
    }
}

// The copy recalculates everything when it is opened.
void askRecalculation(xmlDoc *workbook)
{
    xmlNode *root = xmlDocGetRootElement(workbook);
    xmlNode *calc = child(root, "calcPr");
    if (!calc) {
        // The elements of a workbook part have a fixed order, and these names come after calcPr. A
        // new calcPr goes before the first of them that is present, or at the end when there is
        // none.
        static const char *const after[] = {"oleSize", "customWorkbookViews", "pivotCaches", "smartTagPr",
                                            "smartTagTypes", "webPublishing", "fileRecoveryPr",
                                            "webPublishObjects", "extLst"};
        xmlNode *before = nullptr;
        for (xmlNode *n = root->children; n && !before; n = n->next)
            for (const char *name : after)
                if (named(n, name)) {
                    before = n;
                    break;
                }
        calc = xmlNewNode(root->ns, x("calcPr"));
        if (before)
            xmlAddPrevSibling(before, calc);
        else
            xmlAddChild(root, calc);
    }
    // An existing calcPr keeps its other attributes; only this one is added or overwritten.
    xmlSetProp(calc, x("fullCalcOnLoad"), x("1"));
}

} // namespace

namespace files {

// The profile is checked before the target is touched, so a wrong profile leaves an earlier target
// in place. From the copy onwards, any failure removes the target.
void fillProfileWorkbook(const QString &profile, const QString &target, const QList<CellValue> &cells)
{
    const QFileInfo info(profile);
    if (info.suffix().compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0)
        throw WorkbookError(QStringLiteral("Een .xls-werkmap kan niet gevuld worden; bewaar het profiel als .xlsx."));
    if (!info.isFile())
        throw WorkbookError(QStringLiteral("Het profiel %1 bestaat niet.").arg(profile));
    // QFile::copy does not overwrite an existing file, so an earlier target has to go first.
    QFile::remove(target);
    if (!QFile::copy(profile, target))
        throw WorkbookError(QStringLiteral("Kan het profiel niet kopiëren naar %1.").arg(target));
    // The copy takes over the permissions of the profile; a read-only profile would otherwise give
    // a copy that cannot be filled.
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);

    try {
        int error = 0;
        // With no flags set, only an existing archive is opened and none is created.
        std::unique_ptr<zip_t, ZipClose> zip(zip_open(target.toLocal8Bit().constData(), 0, &error));
        if (!zip)
            throw WorkbookError(QStringLiteral("Het profiel is geen geldige .xlsx-werkmap."));
        const QString sheetPart = activeSheetPart(zip.get());
        Doc sheet = parse(readEntry(zip.get(), sheetPart), sheetPart);
        xmlNode *sheetData = child(xmlDocGetRootElement(sheet.get()), "sheetData");
        if (!sheetData)
            throw WorkbookError(QStringLiteral("Het actieve werkblad heeft geen cellen."));
        for (const CellValue &cell : cells)
            setCell(sheetData, cell);
        Doc workbook = parse(readEntry(zip.get(), QStringLiteral("xl/workbook.xml")), QStringLiteral("xl/workbook.xml"));
        askRecalculation(workbook.get());

        // libzip reads the buffers when the archive is closed: they live until then.
        std::vector<QByteArray> buffers{serialise(sheet.get()), serialise(workbook.get())};
        // Must stay in the same order as the buffers above, since the loop pairs them by index.
        const QString parts[] = {sheetPart, QStringLiteral("xl/workbook.xml")};
        for (int i = 0; i < 2; ++i) {
            const zip_int64_t index = zip_name_locate(zip.get(), parts[i].toUtf8().constData(), 0);
            // The last argument 0 leaves the memory with the caller, so libzip does not free what
            // the byte arrays own.
            zip_source_t *src = zip_source_buffer(zip.get(), buffers[std::size_t(i)].constData(),
                                                  zip_uint64_t(buffers[std::size_t(i)].size()), 0);
            // The archive takes over the source only when the replacement succeeds; in the other
            // cases it is still ours and has to be freed.
            if (index < 0 || !src || zip_file_replace(zip.get(), zip_uint64_t(index), src, 0) != 0) {
                if (src)
                    zip_source_free(src);
                throw WorkbookError(QStringLiteral("Kan %1 niet vervangen in de werkmap.").arg(parts[i]));
            }
        }
        // A successful close frees the archive, so the pointer is released afterwards to keep the
        // deleter from discarding it again. After a failed close it is still valid: the error text
        // can be read and the deleter cleans up.
        if (zip_close(zip.get()) != 0)
            throw WorkbookError(QStringLiteral("Kan de werkmap %1 niet schrijven: %2")
                                    .arg(target, QString::fromUtf8(zip_strerror(zip.get()))));
        (void)zip.release();
    } catch (...) {
        // The archive handle is already discarded by the time this runs, because the stack of the
        // try block is unwound first.
        QFile::remove(target);
        throw;
    }
}

} // namespace files

} // namespace ksb::office
