/*
 * Reads an .xlsx file back directly with libzip and libxml2, so that tests can look at what was
 * really stored. partOf takes one part out of the zip; readCell parses such a part as XML, finds a
 * cell by its reference and, for a shared string, goes back to partOf for the string table. The
 * helpers copy libxml text into QStrings, so nothing returned points into a parsed document.
 */
#include "WorkbookCells.h"

#include <QStringList>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zip.h>

namespace ksb::office::test {

namespace {

QString prop(xmlNode *n, const char *name)
{
    // libxml hands out a copy that the caller has to free; a missing attribute gives an empty
    // string.
    xmlChar *v = xmlGetNoNsProp(n, reinterpret_cast<const xmlChar *>(name));
    const QString out = v ? QString::fromUtf8(reinterpret_cast<const char *>(v)) : QString();
    xmlFree(v);
    return out;
}

QString content(xmlNode *n)
{
    xmlChar *v = xmlNodeGetContent(n);
    const QString out = v ? QString::fromUtf8(reinterpret_cast<const char *>(v)) : QString();
    xmlFree(v);
    return out;
}

bool is(xmlNode *n, const char *name)
{
    return n->type == XML_ELEMENT_NODE && xmlStrEqual(n->name, reinterpret_cast<const xmlChar *>(name));
}

// Every element of the name below the node, in document order.
void collect(xmlNode *node, const char *name, QList<xmlNode *> &out)
{
    // Starts at the node itself and goes on over its later siblings, taking children before the
    // next sibling. readCell relies on this order when it uses a list position as the index of a
    // shared string.
    for (xmlNode *n = node; n; n = n->next) {
        if (is(n, name))
            out << n;
        collect(n->children, name, out);
    }
}

} // namespace

QByteArray partOf(const QString &xlsx, const QString &part)
{
    int error = 0;
    zip_t *zip = zip_open(xlsx.toLocal8Bit().constData(), ZIP_RDONLY, &error);
    if (!zip)
        return {};
    QByteArray data;
    zip_stat_t st;
    if (zip_stat(zip, part.toUtf8().constData(), 0, &st) == 0) {
        zip_file_t *f = zip_fopen(zip, part.toUtf8().constData(), 0);
        data.resize(qsizetype(st.size));
        zip_fread(f, data.data(), st.size);
        zip_fclose(f);
    }
    zip_discard(zip);
    return data;
}

ReadCell readCell(const QString &xlsx, const QString &sheetPart, const QString &ref)
{
    ReadCell out;
    const QByteArray sheet = partOf(xlsx, sheetPart);
    xmlDoc *doc = xmlReadMemory(sheet.constData(), int(sheet.size()), nullptr, nullptr, XML_PARSE_NONET);
    if (!doc)
        return out;
    QList<xmlNode *> cells;
    collect(xmlDocGetRootElement(doc), "c", cells);
    for (xmlNode *c : cells) {
        if (prop(c, "r") != ref)
            continue;
        out.found = true;
        out.type = prop(c, "t");
        out.style = prop(c, "s");
        // xmlNodeGetContent joins the text of all descendants, so an inline string split into
        // several runs still gives one value.
        for (xmlNode *n = c->children; n; n = n->next) {
            if (is(n, "f"))
                out.formula = content(n);
            else if (is(n, "v") || is(n, "is"))
                out.value = content(n);
        }
    }
    xmlFreeDoc(doc);
    if (out.type == QLatin1String("s")) {
        const QByteArray shared = partOf(xlsx, QStringLiteral("xl/sharedStrings.xml"));
        xmlDoc *strings = xmlReadMemory(shared.constData(), int(shared.size()), nullptr, nullptr, XML_PARSE_NONET);
        QList<xmlNode *> items;
        if (strings)
            collect(xmlDocGetRootElement(strings), "si", items);
        // The cell held only a position in the table: "0" means the first si item. A position
        // outside the table gives an empty value, and the type stays "s".
        const int index = out.value.toInt();
        out.value = index >= 0 && index < items.size() ? content(items[index]) : QString();
        if (strings)
            xmlFreeDoc(strings);
    }
    return out;
}

} // namespace ksb::office::test
