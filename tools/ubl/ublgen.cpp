// Build-time tool of the UBL 2.1 binding.
//
//   ublgen extract <xsdrt folder> <type table>   reads the OASIS UBL 2.1 runtime schemas and
//                                                writes the type table (run once, by hand;
//                                                the table is committed)
//   ublgen generate <type table> <out folder>    writes UBLInvoice21.h and
//                                                UBLInvoice21_<n>.cpp (run by the build)
//
// The type table lists every complex type reachable from InvoiceType and CreditNoteType,
// in the order first reached, with its children in schema order: element name, library of
// the element (doc, cac, cbc, ext), type name and whether it repeats. Leaf types (simple
// content) have no block of their own; a type whose content is open ("any") is marked.

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::map<std::string, std::string> kLibraries = {
    { "urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2", "cac" },
    { "urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2", "cbc" },
    { "urn:oasis:names:specification:ubl:schema:xsd:CommonExtensionComponents-2", "ext" },
    { "urn:oasis:names:specification:ubl:schema:xsd:Invoice-2", "doc" },
    { "urn:oasis:names:specification:ubl:schema:xsd:CreditNote-2", "doc" },
};
const char *const kXsdNS = "http://www.w3.org/2001/XMLSchema";

struct Child {
    std::string element, library, type;
    bool repeats = false;
};

struct Type {
    std::string library, name;
    bool open = false; // content is any foreign XML
    std::vector<Child> children;
};

struct Document {
    std::string tag, ns, type;
};

struct Table {
    std::vector<Document> documents;
    std::vector<Type> types; // in the order first reached
};

[[noreturn]] void fail(const std::string &message)
{
    std::cerr << "ublgen: " << message << "\n";
    std::exit(1);
}

// --- extract ------------------------------------------------------------------------------

std::string attr(xmlNode *n, const char *name)
{
    xmlChar *v = xmlGetProp(n, reinterpret_cast<const xmlChar *>(name));
    std::string s = v ? reinterpret_cast<const char *>(v) : "";
    xmlFree(v);
    return s;
}

bool isXsd(xmlNode *n, const char *local)
{
    return n->type == XML_ELEMENT_NODE && n->ns
        && std::string(reinterpret_cast<const char *>(n->ns->href)) == kXsdNS
        && std::string(reinterpret_cast<const char *>(n->name)) == local;
}

// A QName of the schema ("cbc:ID", "UBLExtension") as namespace URI and local name.
std::pair<std::string, std::string> resolve(xmlNode *at, const std::string &qname)
{
    const auto colon = qname.find(':');
    const std::string prefix = colon == std::string::npos ? "" : qname.substr(0, colon);
    const std::string local = colon == std::string::npos ? qname : qname.substr(colon + 1);
    xmlNs *ns = xmlSearchNs(
        at->doc, at, prefix.empty() ? nullptr : reinterpret_cast<const xmlChar *>(prefix.c_str()));
    if (!ns)
        fail("undeclared prefix in " + qname);
    return { reinterpret_cast<const char *>(ns->href), local };
}

struct Schemas {
    std::map<std::pair<std::string, std::string>, std::pair<std::string, std::string>> elementType;
    std::map<std::pair<std::string, std::string>, xmlNode *> complexTypes;
    std::vector<xmlDoc *> docs;
    ~Schemas()
    {
        for (xmlDoc *d : docs)
            xmlFreeDoc(d);
    }
};

void loadSchema(Schemas &s, const std::string &path)
{
    xmlDoc *doc = xmlReadFile(
        path.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOWARNING);
    if (!doc)
        fail("cannot read " + path);
    s.docs.push_back(doc);
    xmlNode *root = xmlDocGetRootElement(doc);
    const std::string target = attr(root, "targetNamespace");
    for (xmlNode *n = root->children; n; n = n->next) {
        if (isXsd(n, "element"))
            s.elementType[{ target, attr(n, "name") }] = resolve(n, attr(n, "type"));
        else if (isXsd(n, "complexType"))
            s.complexTypes[{ target, attr(n, "name") }] = n;
    }
}

std::string library(const std::string &ns)
{
    const auto it = kLibraries.find(ns);
    if (it == kLibraries.end())
        fail("no library for namespace " + ns);
    return it->second;
}

void visit(const Schemas &s, const std::pair<std::string, std::string> &key,
    std::set<std::pair<std::string, std::string>> &seen, Table &table)
{
    const auto found = s.complexTypes.find(key);
    if (found == s.complexTypes.end() || !seen.insert(key).second)
        return;
    xmlNode *sequence = nullptr;
    for (xmlNode *n = found->second->children; n; n = n->next) {
        if (isXsd(n, "sequence"))
            sequence = n;
    }
    if (!sequence)
        return; // simple content: a leaf
    const size_t index = table.types.size();
    table.types.push_back({ library(key.first), key.second, false, {} });
    std::vector<std::pair<std::string, std::string>> childTypes;
    for (xmlNode *n = sequence->children; n; n = n->next) {
        if (isXsd(n, "any")) {
            table.types[index].open = true;
            continue;
        }
        if (!isXsd(n, "element"))
            continue;
        const auto element = resolve(n, attr(n, "ref"));
        const auto type = s.elementType.find(element);
        if (type == s.elementType.end())
            fail("no declaration for element " + element.second);
        const std::string max = attr(n, "maxOccurs");
        table.types[index].children.push_back({ element.second, library(element.first),
            type->second.second, max == "unbounded" || (!max.empty() && std::stoi(max) > 1) });
        childTypes.push_back(type->second);
    }
    for (const auto &t : childTypes)
        visit(s, t, seen, table);
}

void writeTable(const Table &t, std::ostream &out)
{
    out << "# UBL 2.1 types reachable from the Invoice and CreditNote documents, in the order\n"
           "# first reached. Made by \"ublgen extract\" from the OASIS UBL 2.1 runtime schemas.\n"
           "#   document <root element> <namespace> <type>\n"
           "#   type <library> <type> [open]          a complex type (open: any foreign content)\n"
           "#     <element> <library> <type> <1|n>    its children in schema order; n repeats\n"
           "# Types that appear only as a child's type have simple content (leaves).\n";
    for (const Document &d : t.documents)
        out << "document " << d.tag << ' ' << d.ns << ' ' << d.type << '\n';
    for (const Type &type : t.types) {
        out << "type " << type.library << ' ' << type.name << (type.open ? " open" : "") << '\n';
        for (const Child &c : type.children)
            out << "  " << c.element << ' ' << c.library << ' ' << c.type << ' '
                << (c.repeats ? 'n' : '1') << '\n';
    }
}

int extract(const std::string &folder, const std::string &outPath)
{
    Schemas s;
    for (const char *file : { "maindoc/UBL-Invoice-2.1.xsd", "maindoc/UBL-CreditNote-2.1.xsd",
             "common/UBL-CommonAggregateComponents-2.1.xsd",
             "common/UBL-CommonBasicComponents-2.1.xsd",
             "common/UBL-CommonExtensionComponents-2.1.xsd",
             "common/UBL-ExtensionContentDataType-2.1.xsd" })
        loadSchema(s, folder + "/" + file);
    Table table;
    std::set<std::pair<std::string, std::string>> seen;
    for (const char *root : { "Invoice", "CreditNote" }) {
        const std::string ns
            = std::string("urn:oasis:names:specification:ubl:schema:xsd:") + root + "-2";
        const auto type = s.elementType.find({ ns, root });
        if (type == s.elementType.end())
            fail(std::string("no root element ") + root);
        table.documents.push_back({ root, ns, type->second.second });
        visit(s, type->second, seen, table);
    }
    std::ofstream out(outPath);
    writeTable(table, out);
    return out ? 0 : 1;
}

// --- generate -----------------------------------------------------------------------------

Table readTable(const std::string &path)
{
    std::ifstream in(path);
    if (!in)
        fail("cannot read " + path);
    Table t;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "document") {
            Document d;
            words >> d.tag >> d.ns >> d.type;
            t.documents.push_back(d);
        } else if (first == "type") {
            Type type;
            std::string open;
            words >> type.library >> type.name >> open;
            type.open = open == "open";
            t.types.push_back(type);
        } else {
            if (t.types.empty())
                fail("child before any type: " + line);
            Child c;
            c.element = first;
            std::string repeats;
            words >> c.library >> c.type >> repeats;
            c.repeats = repeats == "n";
            t.types.back().children.push_back(c);
        }
    }
    return t;
}

// Members of the node layer that an accessor must not hide (StatusType has a child Text).
const std::set<std::string> kNodeMembers = { "Text", "SetText", "NodeName", "LocalName", "Prefix",
    "NamespaceURI", "NodeType", "NodeValue", "SetNodeValue", "ChildNodes", "ParentNode",
    "OwnerDocument", "XML", "AddChild", "GetAttribute", "HasAttribute", "SetAttribute",
    "SetAttributeNS", "DeclareNamespace", "RegisterChildNode", "CreateCollection", "NodeClass",
    "Self", "IsTextElement", "HasChildNodes", "ChildNodeClasses", "AfterConstruction" };

struct Model {
    const Table &table;
    std::map<std::string, const Type *> types; // library + ":" + type
    std::set<std::string> documentTypes;

    explicit Model(const Table &t)
        : table(t)
    {
        for (const Type &type : t.types)
            types[type.library + ":" + type.name] = &type;
        for (const Document &d : t.documents)
            documentTypes.insert(d.type);
    }
    const Type *find(const Child &c) const
    {
        const auto it = types.find(c.library + ":" + c.type);
        return it == types.end() ? nullptr : it->second;
    }
    // An extension type whose whole content is one repeating element is a collection itself.
    static bool isCollection(const Type &t)
    {
        return t.library == "ext" && t.children.size() == 1 && t.children[0].repeats;
    }
    std::string typeClass(const Type &t) const
    {
        if (t.library == "doc" || t.open)
            return "TXML" + t.name;
        return "TXML" + t.name + "_" + t.library;
    }
    std::string childClass(const Child &c) const
    {
        if (const Type *t = find(c))
            return typeClass(*t);
        return "TXML" + c.element + "Type_" + c.library;
    }
    static std::string accessor(const Child &c)
    {
        return kNodeMembers.count(c.element) ? "Get" + c.element : c.element;
    }
    // The departure of the Invoice document: two lists with prefixed item tags.
    static std::string itemTag(const Type &t, const Child &c)
    {
        if (t.name == "InvoiceType" && (c.element == "TaxTotal" || c.element == "InvoiceLine"))
            return "cac:" + c.element;
        return "";
    }
};

struct Classes {
    std::vector<std::string> leaves;
    std::vector<std::pair<std::string, std::string>> lists; // list class, item class
    std::vector<const Type *> bound; // documents and components, collections included
};

Classes collect(const Model &m)
{
    Classes out;
    std::set<std::string> seenLeaves, seenLists;
    for (const Type &t : m.table.types) {
        if (t.open) {
            if (seenLeaves.insert(m.typeClass(t)).second)
                out.leaves.push_back(m.typeClass(t));
            continue;
        }
        out.bound.push_back(&t);
        for (const Child &c : t.children) {
            const std::string cls = m.childClass(c);
            if (!m.find(c) && seenLeaves.insert(cls).second)
                out.leaves.push_back(cls);
            if (c.repeats && !Model::isCollection(t) && seenLists.insert(cls + "List").second)
                out.lists.push_back({ cls + "List", cls });
        }
    }
    return out;
}

std::string iface(const std::string &cls)
{
    std::string name(1, 'I');
    name.append(cls, 1, std::string::npos);
    return name;
}

void writeHeader(const Model &m, const Classes &c, std::ostream &h)
{
    h << "#pragma once\n\n"
         "// Typed read access to UBL 2.1 (and 2.0) Invoice and CreditNote documents, generated "
         "by\n"
         "// ublgen from the type table ubl21-types.txt; do not edit.\n"
         "//\n"
         "// Every element kind has a class TXML... with its interface name IXML... as an alias;\n"
         "// handles are std::shared_ptr and keep their document alive. A single-child accessor\n"
         "// looks the child up on every call (an absent child is created empty; a child in a\n"
         "// foreign namespace fails with EIntfCastError); a repeating child's accessor returns "
         "the\n"
         "// same list object on every call. Leaves are read with Text() and GetAttribute().\n"
         "// An element named like a member of the node layer gets Get before its accessor's\n"
         "// name, so that Text() stays the node's own text (StatusType: GetText() is the list).\n\n"
         "#include \"UBL.XMLDoc.h\"\n\n";
    for (const Type *t : c.bound)
        h << "class " << m.typeClass(*t) << ";\n";
    for (const auto &cls : c.leaves)
        h << "class " << cls << ";\n";
    for (const auto &[list, item] : c.lists)
        h << "class " << list << ";\n";
    h << "\n#define UBL_LEAF(N)                                                                  "
         "\\\n"
         "    class T##N final : public TXMLNode {                                         \\\n"
         "    public:                                                                      \\\n"
         "        static const TNodeClass ClassInfo;                                       \\\n"
         "    };                                                                           \\\n"
         "    using I##N = T##N;\n"
         "#define UBL_LIST(N, Item)                                                            \\\n"
         "    class T##N final : public TXMLItemList<T##Item> {                            \\\n"
         "    public:                                                                      \\\n"
         "        static const TNodeClass ClassInfo;                                       \\\n"
         "    };                                                                           \\\n"
         "    using I##N = T##N;\n\n";
    for (const auto &cls : c.leaves)
        h << "UBL_LEAF(" << cls.substr(1) << ")\n";
    h << '\n';
    for (const auto &[list, item] : c.lists)
        h << "UBL_LIST(" << list.substr(1) << ", " << item.substr(1) << ")\n";
    h << "\n#undef UBL_LEAF\n#undef UBL_LIST\n";
    for (const Type *t : c.bound) {
        const std::string cls = m.typeClass(*t);
        h << '\n';
        if (Model::isCollection(*t)) {
            const Child &item = t->children[0];
            const std::string ic = m.childClass(item);
            h << "class " << cls << " final : public TXMLNodeCollection {\npublic:\n"
              << "    static const TNodeClass ClassInfo;\n"
              << "    std::shared_ptr<" << ic << "> " << item.element << "(int index);\n"
              << "    std::shared_ptr<" << ic << "> Add();\n"
              << "    std::shared_ptr<" << ic << "> Insert(int index);\n};\n";
        } else {
            h << "class " << cls << " final : public TXMLNode {\npublic:\n"
              << "    static const TNodeClass ClassInfo;\n";
            for (const Child &ch : t->children) {
                const std::string rc = m.childClass(ch) + (ch.repeats ? "List" : "");
                h << "    std::shared_ptr<" << rc << "> " << Model::accessor(ch) << "();\n";
            }
            h << "};\n";
        }
        h << "using " << iface(cls) << " = " << cls << ";\n";
    }
    h << '\n';
    for (const Document &d : m.table.documents) {
        h << "// Binds the document element as the " << d.tag << " (\"" << d.tag << "\" in " << d.ns
          << "),\n// loading the document when needed; EIntfCastError when the root is of another "
             "kind.\n"
          << "std::shared_ptr<" << iface("TXML" + d.type) << "> Get" << d.tag
          << "(const std::shared_ptr<TXMLDocument> &document);\n";
    }
    h << "\n// Every class of the binding, for checks of its make-up.\n"
         "extern const TNodeClass *const UBLInvoice21Classes[];\n"
         "extern const int UBLInvoice21ClassCount;\n";
}

void writeBound(const Model &m, const Type &t, std::ostream &o)
{
    const std::string cls = m.typeClass(t);
    o << '\n';
    if (Model::isCollection(t)) {
        const Child &item = t.children[0];
        const std::string ic = m.childClass(item);
        o << "const TNodeClass " << cls << "::ClassInfo { \"" << cls
          << "\", &TXMLNodeCollection::ClassInfo, &CreateNodeObject<" << cls << ">, nullptr, 0, \""
          << item.element << "\", &" << ic << "::ClassInfo };\n"
          << "std::shared_ptr<" << ic << "> " << cls << "::" << item.element
          << "(int index) { return std::static_pointer_cast<" << ic
          << ">(CheckedItem(Nodes(index))); }\n"
          << "std::shared_ptr<" << ic << "> " << cls << "::Add() { return std::static_pointer_cast<"
          << ic << ">(CheckedItem(AddItem(-1))); }\n"
          << "std::shared_ptr<" << ic << "> " << cls
          << "::Insert(int index) { return std::static_pointer_cast<" << ic
          << ">(CheckedItem(AddItem(index))); }\n";
        return;
    }
    o << "static const TChildDef k" << cls << "[] = {\n";
    for (const Child &ch : t.children) {
        const std::string cc = m.childClass(ch);
        const std::string tag = Model::itemTag(t, ch);
        o << "    { \"" << ch.element << "\", &" << cc << "::ClassInfo, "
          << (ch.repeats ? "&" + cc + "List::ClassInfo" : "nullptr") << ", "
          << (tag.empty() ? "nullptr" : "\"" + tag + "\"") << " },\n";
    }
    o << "};\n";
    o << "const TNodeClass " << cls << "::ClassInfo { \"" << cls
      << "\", &TXMLNode::ClassInfo, &CreateNodeObject<" << cls << ">, k" << cls << ", "
      << t.children.size() << " };\n";
    int list = 0;
    for (const Child &ch : t.children) {
        const std::string cc = m.childClass(ch);
        if (ch.repeats) {
            o << "std::shared_ptr<" << cc << "List> " << cls << "::" << Model::accessor(ch)
              << "() { return TypedList<" << cc << "List>(" << list++ << "); }\n";
        } else {
            o << "std::shared_ptr<" << cc << "> " << cls << "::" << Model::accessor(ch)
              << "() { return TypedChild<" << cc << ">(\"" << ch.element << "\"); }\n";
        }
    }
}

void writeIfChanged(const std::string &path, const std::string &text)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream old;
    old << in.rdbuf();
    if (in && old.str() == text)
        return;
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out)
        fail("cannot write " + path);
}

constexpr int kParts = 4;

int generate(const std::string &tablePath, const std::string &outDir)
{
    const Table table = readTable(tablePath);
    const Model m(table);
    const Classes c = collect(m);

    std::ostringstream h;
    writeHeader(m, c, h);
    writeIfChanged(outDir + "/UBLInvoice21.h", h.str());

    const char *preamble = "// Generated by ublgen from ubl21-types.txt; do not edit.\n#include "
                           "\"UBLInvoice21.h\"\n";
    // Part 0: leaves, lists, the class list and the document entries; parts 1.. share the
    // bound classes by their number of children, so they compile in parallel.
    std::ostringstream p0;
    p0 << preamble
       << "\n#define UBL_INFO(N, Base) \\\n    const TNodeClass T##N::ClassInfo { \"T\" #N, "
          "&Base::ClassInfo, &CreateNodeObject<T##N> };\n";
    for (const auto &cls : c.leaves)
        p0 << "UBL_INFO(" << cls.substr(1) << ", TXMLNode)\n";
    for (const auto &[list, item] : c.lists)
        p0 << "UBL_INFO(" << list.substr(1) << ", TXMLNodeCollection)\n";
    p0 << "\nconst TNodeClass *const UBLInvoice21Classes[] = {\n";
    for (const Type *t : c.bound)
        p0 << "    &" << m.typeClass(*t) << "::ClassInfo,\n";
    for (const auto &cls : c.leaves)
        p0 << "    &" << cls << "::ClassInfo,\n";
    for (const auto &[list, item] : c.lists)
        p0 << "    &" << list << "::ClassInfo,\n";
    const int count = static_cast<int>(c.bound.size() + c.leaves.size() + c.lists.size());
    p0 << "};\nconst int UBLInvoice21ClassCount = " << count << ";\n";
    for (const Document &d : table.documents) {
        const std::string cls = "TXML" + d.type;
        p0 << "\nstd::shared_ptr<" << iface(cls) << "> Get" << d.tag
           << "(const std::shared_ptr<TXMLDocument> &document)\n{\n"
           << "    return XMLCast<" << cls << ">(document->GetDocBinding(QStringLiteral(\"" << d.tag
           << "\"), &" << cls << "::ClassInfo,\n        QStringLiteral(\"" << d.ns << "\")));\n}\n";
    }
    writeIfChanged(outDir + "/UBLInvoice21_0.cpp", p0.str());

    size_t total = 0;
    for (const Type *t : c.bound)
        total += t->children.size() + 1;
    std::vector<std::ostringstream> parts(kParts - 1);
    size_t done = 0;
    for (const Type *t : c.bound) {
        const size_t part = std::min<size_t>(kParts - 2, done * (kParts - 1) / total);
        if (parts[part].tellp() == 0)
            parts[part] << preamble;
        writeBound(m, *t, parts[part]);
        done += t->children.size() + 1;
    }
    for (int i = 1; i < kParts; ++i)
        writeIfChanged(outDir + "/UBLInvoice21_" + std::to_string(i) + ".cpp", parts[i - 1].str());

    int docs = 0, cac = 0, ext = 0, cacList = 0, cbcList = 0;
    for (const Type *t : c.bound)
        (t->library == "doc" ? docs : t->library == "cac" ? cac : ext)++;
    for (const auto &[list, item] : c.lists)
        (list.size() > 7 && list.compare(list.size() - 7, 7, "cacList") == 0 ? cacList : cbcList)++;
    std::cout << "ublgen: " << count << " classes: " << docs << " documents, " << cac << " cac and "
              << ext << " ext components, " << c.leaves.size() << " leaves, " << c.lists.size()
              << " lists (" << cacList << " cac, " << cbcList << " cbc)\n";
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::string(argv[1]) == "extract")
        return extract(argv[2], argv[3]);
    if (argc == 4 && std::string(argv[1]) == "generate")
        return generate(argv[2], argv[3]);
    std::cerr << "usage: ublgen extract <xsdrt folder> <type table>\n"
                 "       ublgen generate <type table> <out folder>\n";
    return 2;
}
