/*
 * Wraps a libxml2 tree in objects whose classes are picked from registered element names, and
 * keeps the two in step while the document is read and changed. A load stores its source, parses
 * it and makes one object for the document node; the objects below are made list by list when
 * children are first asked for. Each change touches both the libxml2 node and the child list, at
 * the same position. Callers hold handles obtained from the document, so removed objects and
 * replaced trees are retired, not destroyed, until no handle can reach them. Node objects take
 * their memory from an arena owned by their document.
 */
#include "UBL.XMLDoc.h"

#include <QAnyStringView>
#include <QVarLengthArray>

#include <algorithm>
#include <atomic>
#include <climits>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif
#include <cstddef>
#include <cstring>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <map>
#include <mutex>
#include <unordered_map>
#include <QFile>
#include <QSaveFile>

namespace {

// Constant, so that the namespace table is whole even when asked during static set-up.
constexpr QStringView kDSigURI = u"http://www.w3.org/2000/09/xmldsig#";

// A null pointer gives a null QString, which compares equal to "", so an absent prefix and an
// empty one read alike.
QString fromXml(const xmlChar *s)
{
    return s ? QString::fromUtf8(reinterpret_cast<const char *>(s)) : QString();
}

// True when the bytes are all ASCII: then a UTF-16 text equals them exactly when it has
// their length and the same code units.
bool isAscii(const char *s, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i)
        if (static_cast<unsigned char>(s[i]) >= 0x80)
            return false;
    return true;
}

// A text equals UTF-8 bytes (of length n; ascii as isAscii says), compared in place.
bool sameText(QStringView text, const char *s, qsizetype n, bool ascii)
{
    // The length test further down holds for ASCII only: "é" is one UTF-16 unit but two UTF-8
    // bytes.
    if (!ascii)
        return QAnyStringView::equal(text, QUtf8StringView(s, n));
    if (text.size() != n)
        return false;
    for (qsizetype i = 0; i < n; ++i)
        if (text[i].unicode() != static_cast<unsigned char>(s[i]))
            return false;
    return true;
}

bool isAsciiText(QStringView s)
{
    for (QChar c : s)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// A registration with its UTF-8 forms, as the layer stores every one.
TNodeClassInfo classInfo(const QString &name, const QString &ns, const TNodeClass *nodeClass)
{
    // The conversions are paid once per registration, so that ChildNodeClass can match each parsed
    // element on bytes. Ascii is true only when the name and the namespace are both ASCII.
    return TNodeClassInfo { name, ns, nodeClass, name.toUtf8(), ns.toUtf8(),
        PrefixForNamespace(ns).toUtf8(), isAsciiText(name) && isAsciiText(ns) };
}

// The registration's name equals UTF-8 bytes (of length n), exactly.
bool registeredNameIs(const TNodeClassInfo &e, const char *s, qsizetype n)
{
    if (e.Ascii)
        return e.NodeName8.size() == n && std::memcmp(e.NodeName8.constData(), s, size_t(n)) == 0;
    return sameText(e.NodeName, s, n, isAscii(s, n));
}

// The UTF-8 form of a short name without allocating, for comparisons with parsed names.
class Utf8Name {
public:
    explicit Utf8Name(QStringView s)
    {
        if (isAsciiText(s)) {
            FSize = s.size();
            FBytes.resize(FSize + 1);
            char *out = FBytes.data();
            const char16_t *in = s.utf16();
            for (qsizetype i = 0; i < FSize; ++i)
                out[i] = static_cast<char>(in[i]);
            // The closing NUL is not counted in FSize. Callers pass data() to strcmp and
            // xmlStrcasecmp, which need it.
            out[FSize] = '\0';
        } else {
            const QByteArray b = s.toUtf8();
            FSize = b.size();
            FBytes.append(b.constData(), FSize);
            FBytes.append('\0');
        }
    }
    const char *data() const { return FBytes.constData(); }
    qsizetype size() const { return FSize; }
    bool isEmpty() const { return FSize == 0; }
    // The bytes before the first colon and those after it (all of them without one).
    qsizetype colon() const
    {
        const void *at = std::memchr(FBytes.constData(), ':', size_t(FSize));
        return at ? static_cast<const char *>(at) - FBytes.constData() : -1;
    }

private:
    QVarLengthArray<char, 128> FBytes;
    qsizetype FSize = 0;
};

// Keeps the UTF-8 bytes alive while libxml2 reads them.
struct XmlText {
    // A temporary such as XmlText(uri) lives until the end of the call it is written in, which is
    // long enough because the libxml2 functions used here copy their strings. A pointer kept
    // beyond that needs a named XmlText.
    explicit XmlText(const QString &s)
        : bytes(s.toUtf8())
    { }
    operator const xmlChar *() const
    {
        return reinterpret_cast<const xmlChar *>(bytes.constData());
    }
    QByteArray bytes;
};

// "cbc:ID" gives "ID", and a name without a colon comes back whole. prefixPart gives "cbc" and an
// empty string for the same two names.
QString localPart(const QString &name)
{
    const int colon = name.indexOf(QLatin1Char(':'));
    return colon < 0 ? name : name.mid(colon + 1);
}

QString prefixPart(const QString &name)
{
    const int colon = name.indexOf(QLatin1Char(':'));
    return colon < 0 ? QString() : name.left(colon);
}

// Callers pass __LINE__, so the number in the message moves whenever lines are added above the
// call.
[[noreturn]] void assertionFailure(int line)
{
    throw EAssertionFailed(QStringLiteral("Assertion failure (UBL.XMLDoc.cpp, line %1)").arg(line));
}

// Accepts null, so that a walk up the parents can use it as its loop condition: it ends at the
// document node or at a null parent.
bool isElement(const xmlNode *n)
{
    return n && n->type == XML_ELEMENT_NODE;
}

bool isDocumentNode(const xmlNode *n)
{
    return n && (n->type == XML_DOCUMENT_NODE || n->type == XML_HTML_DOCUMENT_NODE);
}

// Counts children of every kind, comments and text included, since a child list holds one object
// for each of them. It walks the whole sibling chain on each call.
int domChildCount(const xmlNode *n)
{
    int count = 0;
    for (const xmlNode *c = n->children; c; c = c->next)
        ++count;
    return count;
}

// Element text and attribute values in the fixed form: numbers with at most 15
// significant digits and "." (the client's setting, never the system locale), Booleans
// as "true"/"false".
QString valueText(const QVariant &value)
{
    // Fifteen digits hide binary rounding: 0.1 + 0.2 is written as "0.3". The 'g' format turns to
    // an exponent once that reaches 15, so 1e15 becomes "1e+15".
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', 15);
    default:
        return value.toString();
    }
}

// The namespace used to pick a registered class: the node's own, else that of its
// nearest ancestor that has one.
// The namespace of the nearest element that has one, as libxml2 holds it; nullptr for none.
const xmlChar *effectiveNamespaceHref(const xmlNode *n)
{
    // Stops at the document node, which is not an element. The pointer belongs to the tree and
    // must not be freed.
    for (; n && n->type == XML_ELEMENT_NODE; n = n->parent) {
        if (n->ns && n->ns->href)
            return n->ns->href;
    }
    return nullptr;
}

// A DOCTYPE stops the parser as soon as it appears: no internal subset, no entity
// declaration, no external entity is ever read.
struct DoctypeGuard {
    bool seen = false;
    int line = 0;
};
// Parse points this at a guard on its own stack for the length of one call. One pointer per thread
// keeps documents parsed in parallel from reporting each other's DOCTYPE.
thread_local DoctypeGuard *tDoctypeGuard = nullptr;

// Installed by Parse as the parser's internalSubset callback, which libxml2 calls when it meets a
// DOCTYPE. The guard lets Parse tell this stop from an ordinary syntax error.
void refuseDoctype(void *ctx, const xmlChar *, const xmlChar *, const xmlChar *)
{
    auto *ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    if (tDoctypeGuard) {
        tDoctypeGuard->seen = true;
        tDoctypeGuard->line = ctxt->input ? ctxt->input->line : 0;
    }
    xmlStopParser(ctxt);
}

QString sourceLine(const QByteArray &bytes, int line)
{
    if (line <= 0)
        return QString();
    int start = 0;
    for (int i = 1; i < line; ++i) {
        start = bytes.indexOf('\n', start);
        if (start < 0)
            return QString();
        ++start;
    }
    int end = bytes.indexOf('\n', start);
    if (end < 0)
        end = bytes.size();
    QString text = QString::fromUtf8(bytes.mid(start, end - start));
    if (text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return text.left(40);
}

} // namespace

// --- node memory --------------------------------------------------------------------------

// Under the address sanitizer the memory of a given-back object stays poisoned, so that a
// use of a freed node is caught as it is with the free store.
#if defined(__SANITIZE_ADDRESS__)
#define KSB_POISON(p, n) __asan_poison_memory_region((p), (n))
#define KSB_UNPOISON(p, n) __asan_unpoison_memory_region((p), (n))
#else
#define KSB_POISON(p, n) ((void)(p), (void)(n))
#define KSB_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {

using TNodeBlock = std::unique_ptr<std::max_align_t[]>;

// Blocks given back by the arenas, for the next documents: a free store that takes back
// a block of this size also sweeps up its small free chunks first, which would otherwise
// happen for every block of every document. Kept up to a bound, for the life of the
// process (never destroyed, so that a document that ends at exit still finds it).
class TSpareBlocks {
public:
    static constexpr size_t kBound = 128; // 8 MB

    static TSpareBlocks &Instance()
    {
        static auto *spare = new TSpareBlocks();
        return *spare;
    }
    // Returns null when nothing is spare, and the arena then allocates a block itself. Blocks come
    // back with their old contents.
    TNodeBlock Take()
    {
        std::lock_guard<std::mutex> guard(FLock);
        if (FBlocks.empty())
            return nullptr;
        TNodeBlock block = std::move(FBlocks.back());
        FBlocks.pop_back();
        return block;
    }
    // A block that arrives when the store is full is freed as the parameter goes out of scope.
    void Give(TNodeBlock block)
    {
        std::lock_guard<std::mutex> guard(FLock);
        if (FBlocks.size() < kBound)
            FBlocks.push_back(std::move(block));
    }

private:
    std::mutex FLock;
    std::vector<TNodeBlock> FBlocks;
};

} // namespace

// Bump allocation in blocks; each object is preceded by the arena it came from (null: the
// free store). The blocks go back when the last object is given back (then the first is
// kept for the next tree) and when the document ends.
class TNodeArena {
public:
    // The header holds one pointer but takes a full alignment unit, so that the object after it is
    // aligned for every ordinary type.
    static constexpr size_t kHeader = alignof(std::max_align_t);
    static constexpr size_t kBlock = 64 * 1024;

    // Rounds header plus object up to a multiple of the header size: with a 16-byte header, 100
    // bytes need (16 + 100 + 15) / 16 * 16 = 128. A request above a quarter of a block gets null,
    // because it could waste much of a block's end; AllocateNodeMemory then uses the free store.
    void *Allocate(size_t size)
    {
        const size_t needed = (kHeader + size + kHeader - 1) / kHeader * kHeader;
        if (needed > kBlock / 4)
            return nullptr;
        // In a new arena both pointers are null, so the room is 0 and the first request also comes
        // here. What is left at the end of the old block stays unused until the arena rewinds.
        if (size_t(FEnd - FNext) < needed) {
            if (FUsed + 1 < FBlocks.size()) {
                ++FUsed;
            } else {
                TNodeBlock block = TSpareBlocks::Instance().Take();
                if (!block)
                    block = std::make_unique<std::max_align_t[]>(kBlock / sizeof(std::max_align_t));
                FBlocks.push_back(std::move(block));
                FUsed = FBlocks.size() - 1;
            }
            FNext = reinterpret_cast<char *>(FBlocks[FUsed].get());
            FEnd = FNext + kBlock;
            KSB_POISON(FNext, kBlock);
        }
        char *at = FNext;
        FNext += needed;
        ++FLive;
        // The header must be made accessible before the arena's address is written into it;
        // FreeNodeMemory reads that address to find the way back.
        KSB_UNPOISON(at, needed);
        *reinterpret_cast<TNodeArena **>(at) = this;
        return at + kHeader;
    }

    // at: the object's header, size: the object's.
    void Release(char *at, size_t size)
    {
        // The space of a single object is not handed out again while others live: only the count
        // goes down. When it reaches zero the whole arena rewinds to the start of its first block,
        // so a miscount would overwrite live objects or hold the memory until the document ends.
        KSB_POISON(at, kHeader + size);
        if (--FLive == 0 && !FBlocks.empty()) {
            GiveBack(1);
            FUsed = 0;
            FNext = reinterpret_cast<char *>(FBlocks[0].get());
            FEnd = FNext + kBlock;
            KSB_POISON(FNext, kBlock);
        }
    }

    ~TNodeArena() { GiveBack(0); }

private:
    // Keeps the first `keep` blocks and gives the others to the spare ones (back to the
    // free store past their bound).
    void GiveBack(size_t keep)
    {
        while (FBlocks.size() > keep) {
            KSB_UNPOISON(FBlocks.back().get(), kBlock); // the free store's own again
            TSpareBlocks::Instance().Give(std::move(FBlocks.back()));
            FBlocks.pop_back();
        }
    }

    std::vector<TNodeBlock> FBlocks;
    // Index in FBlocks of the block that FNext and FEnd point into.
    size_t FUsed = 0;
    char *FNext = nullptr;
    char *FEnd = nullptr;
    // Objects handed out and not yet released; zero is the signal to rewind.
    size_t FLive = 0;
};

namespace {

// The arena of the document whose node objects are being made on this thread.
thread_local TNodeArena *tNodeArena = nullptr;

// Makes objects of the document's arena while it lives.
class TArenaScope {
public:
    explicit TArenaScope(TNodeArena *arena)
        : FPrevious(tNodeArena)
    {
        tNodeArena = arena;
    }
    // Restoring the former arena, and not null, lets scopes nest: TXMLNode::Make opens one while
    // ChildList already holds one. It also happens when an exception leaves the scope.
    ~TArenaScope() { tNodeArena = FPrevious; }
    TArenaScope(const TArenaScope &) = delete;
    TArenaScope &operator=(const TArenaScope &) = delete;

private:
    TNodeArena *FPrevious;
};

} // namespace

TNodeArena *CurrentNodeArena()
{
    return tNodeArena;
}

// A new expression for a node has no argument for the arena, so it is taken from the thread; a
// TArenaScope must be open for the object to land in a document's arena.
void *TNodeMemory::operator new(size_t size)
{
    return AllocateNodeMemory(tNodeArena, size);
}

void TNodeMemory::operator delete(void *p, size_t size)
{
    FreeNodeMemory(p, size);
}

// Both ways out leave the same layout, a header and then the object. A null header marks memory of
// the free store, used when there is no arena or when the object is too large for it.
void *AllocateNodeMemory(TNodeArena *arena, size_t size)
{
    if (arena) {
        if (void *p = arena->Allocate(size))
            return p;
    }
    char *at = static_cast<char *>(::operator new(TNodeArena::kHeader + size));
    *reinterpret_cast<TNodeArena **>(at) = nullptr;
    return at + TNodeArena::kHeader;
}

// The header alone decides where the memory goes, so an object can be freed with no arena scope
// open, or with that of another document. The size must be the one it was allocated with.
void FreeNodeMemory(void *p, size_t size)
{
    if (!p)
        return;
    char *at = static_cast<char *>(p) - TNodeArena::kHeader;
    if (TNodeArena *arena = *reinterpret_cast<TNodeArena **>(at))
        arena->Release(at, size);
    else
        ::operator delete(at);
}

// --- errors -------------------------------------------------------------------------------

EXMLError::EXMLError(const QString &message)
    : std::runtime_error(message.toStdString())
    , FMessage(message)
{ }

// The message has three lines joined by CR LF: the reason, "Line: 12" and the text of that source
// line. The parts are also kept separately for callers that want them without the layout.
EDOMParseError::EDOMParseError(const QString &reason, int line, const QString &srcText)
    : EXMLDocError(QStringLiteral("%1%2%3: %4%5%6")
                       .arg(reason, QStringLiteral("\r\n"), QStringLiteral("Line"))
                       .arg(line)
                       .arg(QStringLiteral("\r\n"), srcText))
    , FReason(reason)
    , FLine(line)
    , FSrcText(srcText)
{ }

EIntfCastError::EIntfCastError()
    : EXMLError(QStringLiteral("Interface not supported"))
{ }

EListError::EListError(int index)
    : EXMLError(QStringLiteral("List index out of bounds (%1)").arg(index))
{ }

// --- classes and prefixes -----------------------------------------------------------------

const TNodeClass TXMLNode::ClassInfo { "TXMLNode", nullptr, &CreateNodeObject<TXMLNode> };
// The parent pointer is what InheritsFrom follows. A wrong one would make CheckedChild,
// CheckedItem and the item test of a collection refuse valid nodes.
const TNodeClass TXMLNodeCollection::ClassInfo { "TXMLNodeCollection", &TXMLNode::ClassInfo,
    &CreateNodeObject<TXMLNodeCollection> };

// Compares addresses, so a class must have a single descriptor. A class counts as inheriting from
// itself, and a null argument gives false.
bool TNodeClass::InheritsFrom(const TNodeClass *other) const
{
    for (const TNodeClass *c = this; c; c = c->Parent) {
        if (c == other)
            return true;
    }
    return false;
}

// The order of the rows matters where a URI occurs twice, because PrefixForNamespace takes the
// first: the core component type URI gives "ccts-cct" and not "cct", and the extension URI gives
// "ext" and not "cec". In the other direction each of these prefixes finds its URI.
const std::vector<std::pair<QString, QString>> &NSPrefixTable()
{
    // Filled once; read without locks afterwards.
    static const std::vector<std::pair<QString, QString>> table = [] {
        const QString ext = QStringLiteral(
            "urn:oasis:names:specification:ubl:schema:xsd:CommonExtensionComponents-2");
        const QString cct = QStringLiteral(
            "urn:un:unece:uncefact:data:specification:CoreComponentTypeSchemaModule:2");
        return std::vector<std::pair<QString, QString>> {
            { QStringLiteral("xsd"), QStringLiteral("http://www.w3.org/2001/XMLSchema") },
            { QStringLiteral("cac"),
                QStringLiteral(
                    "urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2") },
            { QStringLiteral("cbc"),
                QStringLiteral(
                    "urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2") },
            { QStringLiteral("ccts"), QStringLiteral("urn:un:unece:uncefact:documentation:2") },
            { QStringLiteral("ext"), ext },
            { QStringLiteral("udt"),
                QStringLiteral(
                    "urn:oasis:names:specification:ubl:schema:xsd:UnqualifiedDataTypes-2") },
            { QStringLiteral("qdt"),
                QStringLiteral(
                    "urn:oasis:names:specification:ubl:schema:xsd:QualifiedDataTypes-2") },
            { QStringLiteral("ccts-cct"), cct },
            { QStringLiteral("cct"), cct },
            { QStringLiteral("sig"),
                QStringLiteral(
                    "urn:oasis:names:specification:ubl:schema:xsd:CommonSignatureComponents-2") },
            { QStringLiteral("sac"),
                QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:"
                               "SignatureAggregateComponents-2") },
            { QStringLiteral("ds"), kDSigURI.toString() },
            { QStringLiteral("sbc"),
                QStringLiteral(
                    "urn:oasis:names:specification:ubl:schema:xsd:SignatureBasicComponents-2") },
            { QStringLiteral("xsi"), QStringLiteral("http://www.w3.org/2001/XMLSchema-instance") },
            { QStringLiteral("ns4"),
                QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:Invoice-2") },
            { QStringLiteral("cec"), ext },
        };
    }();
    return table;
}

// The comparison is exact, case included. An unknown URI gives an empty prefix, which makes
// InternalAddChild put the element under a default namespace declaration.
QString PrefixForNamespace(const QString &uri)
{
    if (uri.isEmpty())
        return QString();
    for (const auto &[prefix, u] : NSPrefixTable()) {
        if (u == uri)
            return prefix;
    }
    return QString();
}

QString NamespaceForPrefix(const QString &prefix)
{
    for (const auto &[p, uri] : NSPrefixTable()) {
        if (p == prefix)
            return uri;
    }
    return QString();
}

// The namespace is read from the class name: what follows its last underscore is looked up as a
// prefix, so a name ending in "_cbc" gives the CommonBasicComponents-2 URI. "TXMLNode" has no
// underscore and gives an empty string, and callers then fall back on another namespace. Renaming
// a class can therefore change the elements it is bound to.
QString ClassNamespaceURI(const TNodeClass *nodeClass)
{
    if (!nodeClass)
        return QString();
    const char *underscore = std::strrchr(nodeClass->Name, '_');
    if (!underscore)
        return QString();
    const QLatin1String suffix(underscore + 1);
    for (const auto &[prefix, uri] : NSPrefixTable()) {
        if (prefix == suffix)
            return uri;
    }
    return QString();
}

// --- TXMLNode -----------------------------------------------------------------------------

TXMLNode::TXMLNode() = default;
TXMLNode::~TXMLNode() = default;

std::unique_ptr<TXMLNode> TXMLNode::Make(const TNodeClass *nodeClass, xmlNode *domNode,
    TXMLNode *parent, TXMLDocument *document, TXMLNode *host, bool listsOnFirstUse)
{
    std::unique_ptr<TXMLNode> node;
    {
        // The scope ends with the creation of the object; whatever AfterConstruction creates goes
        // through Make again and opens its own.
        const TArenaScope scope(document ? document->FArena.get() : nullptr);
        node.reset(nodeClass->Create());
    }
    node->FClass = nodeClass;
    node->FDOMNode = domNode;
    node->FParentNode = parent;
    node->FDocument = document;
    node->FHostNode = host;
    node->FListsOnFirstUse = listsOnFirstUse;
    // Runs last because it reads the fields set just above: the class, the DOM node, the host and
    // the flag for late lists.
    node->AfterConstruction();
    return node;
}

namespace {

// The registrations that a bound class makes on construction depend only on the class and
// on the element's own namespace (for children whose class has none), so they are worked
// out once and shared by every object, which sees them exactly as if it had registered
// its children one by one (and copies them before a registration of its own). The table
// is kept for the life of the process.
const TNodeClassArray *classRegistrations(const TNodeClass *c, const char *ownNamespace)
{
    // The table is shared by all documents, which may live on several threads, so both the lookup
    // and the filling happen under the lock.
    static std::mutex lock;
    static std::unordered_map<const TNodeClass *,
        std::vector<std::pair<QByteArray, std::unique_ptr<TNodeClassArray>>>>
        cache;
    // An element without a namespace and one with an empty URI share the key "".
    const char *key = ownNamespace ? ownNamespace : "";
    std::lock_guard<std::mutex> guard(lock);
    auto &tables = cache[c];
    for (const auto &[ns, table] : tables) {
        if (std::strcmp(ns.constData(), key) == 0)
            return table.get();
    }
    const QString ownNS = ownNamespace ? QString::fromUtf8(ownNamespace) : QString();
    auto registry = std::make_unique<TNodeClassArray>();
    for (int i = 0; i < c->ChildCount; ++i) {
        const QString name = QLatin1String(c->Children[i].Element);
        QString ns = ClassNamespaceURI(c->Children[i].Class);
        // This fallback is why the namespace is part of the key: the same class under two
        // namespaces gets two different tables.
        if (ns.isEmpty())
            ns = ownNS;
        auto same = std::find_if(registry->begin(), registry->end(),
            [&](const TNodeClassInfo &e) { return e.NodeName == name && e.NamespaceURI == ns; });
        // When a class table names an element twice in one namespace, the later class wins but
        // keeps the earlier place, just as repeated calls of RegisterChildNode would do.
        if (same != registry->end())
            same->NodeClass = c->Children[i].Class;
        else
            registry->push_back(classInfo(name, ns, c->Children[i].Class));
    }
    tables.emplace_back(QByteArray(key), std::move(registry));
    // The pointer stays valid when the vector grows, because each table sits behind its own
    // unique_ptr.
    return tables.back().second.get();
}

} // namespace

void TXMLNode::AfterConstruction()
{
    const TNodeClass *c = FClass;
    if (!c->Children)
        return;
    // The shared table fits only an element of its own with nothing registered yet. An object with
    // a host has to add its children to the host's registrations, and existing registrations must
    // be kept, so those cases go one by one.
    if (FHostNode || !isElement(FDOMNode) || FSharedClasses || !FChildNodeClasses.empty()) {
        for (int i = 0; i < c->ChildCount; ++i)
            RegisterChildNode(QLatin1String(c->Children[i].Element), c->Children[i].Class);
    } else {
        FSharedClasses = classRegistrations(
            c, FDOMNode->ns ? reinterpret_cast<const char *>(FDOMNode->ns->href) : nullptr);
        DropChildList();
    }
    // A parsed element's lists are made when first asked for: a received document has
    // thousands of elements and reads few of their lists. Making one reads nothing but
    // the element's own name space, which reading does not change.
    if (FListsOnFirstUse)
        return;
    for (int i = 0; i < c->ChildCount; ++i) {
        const TChildDef &child = c->Children[i];
        if (!child.ListClass)
            continue;
        // The item tag replaces the element name where the table gives one. Lists are pushed in
        // table order, and that order is the index ListHandle is called with.
        const char *tag = child.ItemTag ? child.ItemTag : child.Element;
        FLists.push_back(CreateCollection(child.ListClass, child.Class, QLatin1String(tag)));
    }
}

std::shared_ptr<TXMLNode> TXMLNode::Self()
{
    return FDocument->Handle(this);
}

TNodeType TXMLNode::NodeType() const
{
    switch (FDOMNode->type) {
    case XML_ELEMENT_NODE:
        return TNodeType::ntElement;
    case XML_ATTRIBUTE_NODE:
        return TNodeType::ntAttribute;
    case XML_TEXT_NODE:
        return TNodeType::ntText;
    case XML_CDATA_SECTION_NODE:
        return TNodeType::ntCData;
    case XML_ENTITY_REF_NODE:
        return TNodeType::ntEntityRef;
    case XML_ENTITY_NODE:
        return TNodeType::ntEntity;
    case XML_PI_NODE:
        return TNodeType::ntProcessingInstr;
    case XML_COMMENT_NODE:
        return TNodeType::ntComment;
    case XML_DOCUMENT_NODE:
        return TNodeType::ntDocument;
    case XML_DOCUMENT_TYPE_NODE:
        return TNodeType::ntDocType;
    case XML_DOCUMENT_FRAG_NODE:
        return TNodeType::ntDocFragment;
    case XML_NOTATION_NODE:
        return TNodeType::ntNotation;
    default:
        return TNodeType::ntReserved;
    }
}

// Elements and attributes give their qualified name, such as "cbc:ID", joined in a stack buffer
// and then looked up among the document's interned strings, so that repeated names share one
// QString. Text, CDATA, comments and the document give the fixed names of the DOM.
QString TXMLNode::NodeName() const
{
    switch (FDOMNode->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE:
        if (FDOMNode->ns && FDOMNode->ns->prefix) {
            QVarLengthArray<char, 128> qualified;
            const char *prefix = reinterpret_cast<const char *>(FDOMNode->ns->prefix);
            const char *name = reinterpret_cast<const char *>(FDOMNode->name);
            qualified.append(prefix, qsizetype(std::strlen(prefix)));
            qualified.append(':');
            qualified.append(name, qsizetype(std::strlen(name)));
            return FDocument->InternedText(qualified.constData(), qualified.size());
        }
        return FDocument->InternedText(reinterpret_cast<const char *>(FDOMNode->name));
    case XML_TEXT_NODE:
        return QStringLiteral("#text");
    case XML_CDATA_SECTION_NODE:
        return QStringLiteral("#cdata-section");
    case XML_COMMENT_NODE:
        return QStringLiteral("#comment");
    case XML_DOCUMENT_NODE:
        return QStringLiteral("#document");
    default:
        return fromXml(FDOMNode->name);
    }
}

QString TXMLNode::LocalName() const
{
    if (FDOMNode->type == XML_ELEMENT_NODE || FDOMNode->type == XML_ATTRIBUTE_NODE)
        return FDocument->InternedText(reinterpret_cast<const char *>(FDOMNode->name));
    return NodeName();
}

QString TXMLNode::Prefix() const
{
    // Under a default namespace the prefix pointer is null, and InternedText turns that into an
    // empty string.
    if ((FDOMNode->type == XML_ELEMENT_NODE || FDOMNode->type == XML_ATTRIBUTE_NODE)
        && FDOMNode->ns)
        return FDocument->InternedText(reinterpret_cast<const char *>(FDOMNode->ns->prefix));
    return QString();
}

QString TXMLNode::NamespaceURI() const
{
    if ((FDOMNode->type == XML_ELEMENT_NODE || FDOMNode->type == XML_ATTRIBUTE_NODE)
        && FDOMNode->ns)
        return FDocument->InternedText(reinterpret_cast<const char *>(FDOMNode->ns->href));
    return QString();
}

void TXMLNode::ElementTextChild(xmlNode **single) const
{
    *single = nullptr;
    const xmlNode *c = FDOMNode->children;
    // Exactly one child of type text or CDATA qualifies. An empty element and mixed content both
    // leave the result null, and callers that must tell them apart look at the children first.
    if (c && !c->next && (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE))
        *single = const_cast<xmlNode *>(c);
}

bool TXMLNode::IsTextElement() const
{
    xmlNode *single;
    ElementTextChild(&single);
    return isElement(FDOMNode) && single;
}

bool TXMLNode::HasChildNodes() const
{
    return FDOMNode->children != nullptr;
}

// Reading can change the tree: an empty element gains an empty text child, after which
// HasChildNodes and IsTextElement are true for it. Content that is not a single text, such as
// child elements, raises EXMLDocError.
QString TXMLNode::Text()
{
    if (!isElement(FDOMNode))
        return NodeValue().toString();
    if (!FDOMNode->children) {
        // An empty element reads as empty text and gets an empty text child to hold it.
        xmlNode *text = xmlNewDocText(FDOMNode->doc, reinterpret_cast<const xmlChar *>(""));
        // The list has to be fetched before the text is linked in. A list built afterwards would
        // already hold an object for the new node, and InsertNode would add a second one.
        std::shared_ptr<TXMLNodeList> list = ChildNodes();
        xmlAddChild(FDOMNode, text);
        list->InsertNode(Make(ChildNodeClass(text), text, Owner(), FDocument), -1);
        return QString();
    }
    xmlNode *single;
    ElementTextChild(&single);
    if (!single) {
        throw EXMLDocError(
            QStringLiteral("Element \"%1\" does not contain a single text node").arg(NodeName()));
    }
    return fromXml(single->content);
}

void TXMLNode::SetText(const QString &text)
{
    SetNodeValue(text);
}

QVariant TXMLNode::NodeValue()
{
    if (isElement(FDOMNode))
        return Text();
    if (isDocumentNode(FDOMNode))
        return QVariant();
    // The content comes back as a copy that the caller has to release with xmlFree.
    xmlChar *content = xmlNodeGetContent(FDOMNode);
    const QString value = fromXml(content);
    xmlFree(content);
    return value;
}

// Three cases: a node that is not an element has its content set directly, an element with a
// single text keeps that text node and gets new content, and other elements lose all their
// children and receive one new text.
void TXMLNode::SetNodeValue(const QVariant &value)
{
    const QString text = valueText(value);
    const XmlText xtext(text);
    if (!isElement(FDOMNode)) {
        xmlNodeSetContent(FDOMNode, xtext);
        return;
    }
    xmlNode *single;
    ElementTextChild(&single);
    // Keeping the text node leaves the child list and the handles to that child as they are.
    if (single) {
        // Text and CDATA nodes keep their content raw; no entity parsing.
        xmlNodeSetContent(single, xtext);
        return;
    }
    std::shared_ptr<TXMLNodeList> list = ChildNodes();
    // Clearing also matters for the libxml2 side: xmlAddChild may merge a new text into a text
    // that is already last and free the new node, which would leave the object made below with a
    // dangling pointer.
    list->Clear();
    xmlNode *textNode = xmlNewDocText(FDOMNode->doc, xtext);
    xmlAddChild(FDOMNode, textNode);
    list->InsertNode(Make(ChildNodeClass(textNode), textNode, Owner(), FDocument), -1);
}

bool TXMLNode::FindAttribute(const QString &name, QString *value) const
{
    if (!isElement(FDOMNode))
        return false;
    // libxml2 keeps namespace declarations apart from the attributes, in nsDef. "xmlns:cbc" looks
    // for the prefix "cbc" there, and plain "xmlns" for the declaration without a prefix.
    if (name == QLatin1String("xmlns") || name.startsWith(QLatin1String("xmlns:"))) {
        const QString prefix = localPart(name) == name ? QString() : localPart(name);
        for (const xmlNs *ns = FDOMNode->nsDef; ns; ns = ns->next) {
            if (fromXml(ns->prefix) == prefix) {
                if (value)
                    *value = fromXml(ns->href);
                return true;
            }
        }
        return false;
    }
    // The qualified name (prefix ":" name, or the name) compared on the UTF-8 bytes.
    const Utf8Name name8(name);
    if (qsizetype(std::strlen(name8.data())) != name8.size())
        return false; // parsed names hold no NUL
    for (xmlAttr *a = FDOMNode->properties; a; a = a->next) {
        const char *local = reinterpret_cast<const char *>(a->name);
        bool match = false;
        if (a->ns && a->ns->prefix) {
            const char *prefix = reinterpret_cast<const char *>(a->ns->prefix);
            const qsizetype prefixSize = qsizetype(std::strlen(prefix));
            // Compares the parts in place, without building the joined name. For "xsi:type" the
            // prefix takes 3 bytes, byte 3 must be the colon, and "type" remains for the local
            // name. The size test comes first and keeps the index inside the buffer.
            match = prefixSize < name8.size() && std::memcmp(name8.data(), prefix, size_t(prefixSize)) == 0
                && name8.data()[prefixSize] == ':' && std::strcmp(name8.data() + prefixSize + 1, local) == 0;
        } else {
            match = local && std::strcmp(name8.data(), local) == 0;
        }
        if (match) {
            if (!value)
                return true;
            const xmlNode *single = a->children;
            if (single && !single->next && single->type == XML_TEXT_NODE) {
                // The usual value: one text, read in place.
                *value = single->content ? fromXml(single->content) : QString(QLatin1String(""));
                return true;
            }
            // Reached when the value is empty or made of several nodes, for example with entity
            // references, which are replaced and joined here. An attribute without content gives
            // an empty string that is not null.
            xmlChar *text = xmlNodeListGetString(FDOMNode->doc, a->children, 1);
            *value = text ? fromXml(text) : QString(QLatin1String(""));
            xmlFree(text);
            return true;
        }
    }
    return false;
}

// For an attribute that is absent, the option doAttrNull decides between an invalid QVariant and
// an empty string. With the option off, HasAttribute is needed to tell an absent attribute from an
// empty one.
QVariant TXMLNode::GetAttribute(const QString &name) const
{
    QString value;
    if (FindAttribute(name, &value))
        return value;
    return (FDocument->Options() & doAttrNull) ? QVariant() : QVariant(QString());
}

bool TXMLNode::HasAttribute(const QString &name) const
{
    return FindAttribute(name, nullptr);
}

void TXMLNode::SetAttribute(const QString &name, const QVariant &value)
{
    if (!isElement(FDOMNode))
        return;
    // A null value means removal. The full qualified name is compared, so removing "type" leaves
    // "xsi:type" in place; a name that is not found is ignored.
    if (value.isNull()) {
        for (xmlAttr *a = FDOMNode->properties; a; a = a->next) {
            QString qname = fromXml(a->name);
            if (a->ns && a->ns->prefix)
                qname = fromXml(a->ns->prefix) + QLatin1Char(':') + qname;
            if (qname == name) {
                xmlRemoveProp(a);
                return;
            }
        }
        return;
    }
    // A prefix in the name is resolved by xmlSetProp against the declarations in scope, so it
    // should be declared before the attribute is set.
    xmlSetProp(FDOMNode, XmlText(name), XmlText(valueText(value)));
}

void TXMLNode::SetAttributeNS(
    const QString &name, const QString &namespaceURI, const QVariant &value)
{
    if (namespaceURI.isEmpty()) {
        SetAttribute(name, value);
        return;
    }
    if (!isElement(FDOMNode))
        return;
    const XmlText local(localPart(name));
    xmlNs *ns = xmlSearchNsByHref(FDOMNode->doc, FDOMNode, XmlText(namespaceURI));
    if (value.isNull()) {
        if (ns)
            xmlUnsetNsProp(FDOMNode, ns, local);
        return;
    }
    // An attribute without a prefix is in no namespace, so a default declaration of the URI is of
    // no use here and one with a prefix has to be made. The prefix comes from the name, else it is
    // generated.
    if (!ns || !ns->prefix) {
        QString prefix = prefixPart(name);
        if (prefix.isEmpty())
            prefix = FDocument->GeneratedPrefix(this);
        ns = xmlNewNs(FDOMNode, XmlText(namespaceURI), XmlText(prefix));
        // xmlNewNs gives null when the element already declares that prefix; a generated one is
        // then tried.
        if (!ns)
            ns = xmlNewNs(
                FDOMNode, XmlText(namespaceURI), XmlText(FDocument->GeneratedPrefix(this)));
    }
    xmlSetNsProp(FDOMNode, ns, local, XmlText(valueText(value)));
}

// Walks outward from this element, so the nearest declaration wins, and ignores ASCII case in the
// URI. uri8 must end with a NUL that size does not count, because xmlStrcasecmp reads up to it.
const xmlNs *TXMLNode::DeclarationInScope(const char *uri8, qsizetype size) const
{
    for (const xmlNode *n = FDOMNode; isElement(n); n = n->parent) {
        for (const xmlNs *ns = n->nsDef; ns; ns = ns->next) {
            // Lengths first: most declarations in scope differ in length from the URI;
            // then the same spelling, before the case-blind comparison.
            if (ns->href
                && std::strlen(reinterpret_cast<const char *>(ns->href)) == size_t(size)
                && (std::memcmp(ns->href, uri8, size_t(size)) == 0
                    || xmlStrcasecmp(ns->href, reinterpret_cast<const xmlChar *>(uri8)) == 0))
                return ns;
        }
    }
    return nullptr;
}

bool TXMLNode::IsDeclaredInScope(const QString &uri, QString *prefix) const
{
    const Utf8Name uri8(uri);
    const xmlNs *ns = DeclarationInScope(uri8.data(), uri8.size());
    // The output is written only on success; a default declaration gives an empty prefix.
    if (ns && prefix)
        *prefix = FDocument->InternedText(reinterpret_cast<const char *>(ns->prefix));
    return ns != nullptr;
}

void TXMLNode::DeclareNamespace(const QString &prefix, const QString &uri)
{
    // Does nothing when the URI is already declared on this element or an ancestor, even under
    // another prefix, so the requested prefix is not guaranteed.
    if (!isElement(FDOMNode) || IsDeclaredInScope(uri))
        return;
    if (prefix.isEmpty())
        xmlNewNs(FDOMNode, XmlText(uri), nullptr);
    else
        xmlNewNs(FDOMNode, XmlText(uri), XmlText(prefix));
}

// Three sources: the document node uses the bindings registered on the document, an element uses
// its class's shared table while it has one, and otherwise its own registrations. The reference
// must not be kept across a registration, which may replace the source.
const TNodeClassArray &TXMLNode::ChildNodeClasses() const
{
    const TXMLNode *o = Owner();
    if (isDocumentNode(o->FDOMNode))
        return o->FDocument->FDocBindings;
    return o->FSharedClasses ? *o->FSharedClasses : o->FChildNodeClasses;
}

TNodeClassArray &TXMLNode::OwnChildNodeClasses()
{
    TXMLNode *o = Owner();
    if (isDocumentNode(o->FDOMNode))
        return o->FDocument->FDocBindings;
    // The shared table serves every object of the class in every document, so it is copied before
    // the first change and the pointer is cleared to make the copy count.
    if (o->FSharedClasses) {
        o->FChildNodeClasses = *o->FSharedClasses;
        o->FSharedClasses = nullptr;
    }
    return o->FChildNodeClasses;
}

// Builds the list on first request and then keeps returning the same one. Code that changes the
// DOM children directly must therefore insert the matching object, as InternalAddChild does, or
// call DropChildList.
TXMLNodeList *TXMLNode::ChildList()
{
    TXMLNode *o = Owner();
    if (!o->FChildNodes) {
        const TArenaScope scope(FDocument->FArena.get());
        o->FChildNodes = std::make_unique<TXMLNodeList>(o);
        o->FChildNodes->Build();
    }
    return o->FChildNodes.get();
}

std::shared_ptr<TXMLNodeList> TXMLNode::ChildNodes()
{
    return FDocument->Handle(ChildList());
}

int TXMLNode::ChildNodeCount() const
{
    // The list holds one object per DOM child, in step with every change.
    const TXMLNode *o = Owner();
    // Without a list the DOM children are counted, which avoids making objects just for a number.
    return o->FChildNodes ? o->FChildNodes->Count() : domChildCount(o->FDOMNode);
}

// The DOM children are untouched; the next ChildList call makes new objects for them under the
// current registrations. The old list is retired because handles may still point into it.
void TXMLNode::DropChildList()
{
    TXMLNode *o = Owner();
    if (o->FChildNodes)
        FDocument->Retire(std::move(o->FChildNodes));
}

std::shared_ptr<TXMLNode> TXMLNode::ParentNode() const
{
    return FParentNode ? FDocument->Handle(FParentNode) : nullptr;
}

std::shared_ptr<TXMLDocument> TXMLNode::OwnerDocument() const
{
    return FDocument->shared_from_this();
}

QString TXMLNode::XML() const
{
    // The document node gives the whole document with its XML declaration. Other nodes are dumped
    // as a bare subtree at level 0 without formatting, so no blanks are added.
    if (isDocumentNode(FDOMNode))
        return FDocument->XML();
    xmlBuffer *buffer = xmlBufferCreate();
    xmlNodeDump(buffer, FDOMNode->doc, FDOMNode, 0, 0);
    const QString text = fromXml(xmlBufferContent(buffer));
    xmlBufferFree(buffer);
    return text;
}

// The namespace is the one given, else that of the class name, else that of this element. A null
// class removes the registration, and registering the same name and namespace again replaces the
// class.
void TXMLNode::RegisterChildNode(
    const QString &tagName, const TNodeClass *nodeClass, const QString &namespaceURI)
{
    QString ns = namespaceURI;
    if (ns.isEmpty())
        ns = ClassNamespaceURI(nodeClass);
    if (ns.isEmpty())
        ns = NamespaceURI();
    // The namespace is settled before the call goes to the host, so the host receives the outcome
    // and does not work out its own.
    if (FHostNode) {
        FHostNode->RegisterChildNode(tagName, nodeClass, ns);
        return;
    }
    auto &registry = OwnChildNodeClasses();
    auto it = std::find_if(registry.begin(), registry.end(),
        [&](const TNodeClassInfo &e) { return e.NodeName == tagName && e.NamespaceURI == ns; });
    if (it != registry.end()) {
        if (nodeClass)
            it->NodeClass = nodeClass;
        else
            registry.erase(it);
    } else if (nodeClass) {
        registry.push_back(classInfo(tagName, ns, nodeClass));
    }
    // Existing child objects were made with the old classes. Dropping the list has them made again
    // on the next access, while handles taken earlier keep the old objects.
    DropChildList();
}

// Tries the registrations in order and returns the class of the first whose name and namespace
// both fit; without a match the element gets plain TXMLNode. A registration without a namespace
// fits any.
const TNodeClass *TXMLNode::ChildNodeClass(xmlNode *domNode) const
{
    if (FHostNode)
        return FHostNode->ChildNodeClass(domNode);
    if (!isElement(domNode))
        return &TXMLNode::ClassInfo;
    // Compared on the parsed names themselves: this runs for every element of a document.
    const char *local = reinterpret_cast<const char *>(domNode->name);
    const qsizetype localSize = qsizetype(std::strlen(local));
    const bool localAscii = isAscii(local, localSize);
    const char *prefix = domNode->ns && domNode->ns->prefix
        ? reinterpret_cast<const char *>(domNode->ns->prefix)
        : nullptr;
    const qsizetype prefixSize = prefix ? qsizetype(std::strlen(prefix)) : 0;
    const bool prefixAscii = !prefix || isAscii(prefix, prefixSize);
    // A registration names the element as "prefix:local" or as "local".
    const auto sameName = [&](const TNodeClassInfo &e) {
        // For the element "cbc:ID" the prefix has 3 bytes and the local name 2, so a registration
        // "cbc:ID" must be 3 + 1 + 2 = 6 bytes long with the colon at index 3. A registration "ID"
        // matches in the first test, whatever the prefix.
        if (e.Ascii) {
            const char *d = e.NodeName8.constData();
            const qsizetype n = e.NodeName8.size();
            if (n == localSize && std::memcmp(d, local, size_t(n)) == 0)
                return true;
            return prefix && n == prefixSize + 1 + localSize && d[prefixSize] == ':'
                && std::memcmp(d, prefix, size_t(prefixSize)) == 0
                && std::memcmp(d + prefixSize + 1, local, size_t(localSize)) == 0;
        }
        const QString &name = e.NodeName;
        if (sameText(name, local, localSize, localAscii))
            return true;
        if (!prefix)
            return false;
        qsizetype colon = -1;
        // With ASCII names the byte counts equal the UTF-16 lengths, so the length and the place
        // of the colon are tested before any text. Otherwise the counts differ and the colon has
        // to be searched for.
        if (localAscii && prefixAscii) {
            if (name.size() != prefixSize + 1 + localSize || name.at(prefixSize) != QLatin1Char(':'))
                return false;
            colon = prefixSize;
        } else {
            colon = name.indexOf(QLatin1Char(':'));
        }
        return colon >= 0 && sameText(QStringView(name).left(colon), prefix, prefixSize, prefixAscii)
            && sameText(QStringView(name).mid(colon + 1), local, localSize, localAscii);
    };
    const xmlChar *href = nullptr;
    bool nsKnown = false;
    const auto sameNamespace = [&](const TNodeClassInfo &e) {
        if (e.NamespaceURI.isEmpty())
            return true;
        // The walk up the ancestors is put off until a name matches, and its result then serves
        // the remaining registrations.
        if (!nsKnown) {
            href = effectiveNamespaceHref(domNode);
            nsKnown = true;
        }
        const char *ns = href ? reinterpret_cast<const char *>(href) : "";
        // The same spelling first: a case-blind comparison of a long URI costs far more.
        if (e.Ascii && std::strcmp(e.NamespaceURI8.constData(), ns) == 0)
            return true;
        const qsizetype nsSize = qsizetype(std::strlen(ns));
        return sameText(e.NamespaceURI, ns, nsSize, isAscii(ns, nsSize))
            || QAnyStringView::compare(e.NamespaceURI, QUtf8StringView(ns, nsSize), Qt::CaseInsensitive) == 0;
    };
    for (const TNodeClassInfo &e : ChildNodeClasses()) {
        if (sameName(e) && sameNamespace(e))
            return e.NodeClass;
    }
    return &TXMLNode::ClassInfo;
}

std::shared_ptr<TXMLNode> TXMLNode::CheckedChild(const char *name, const TNodeClass *nodeClass)
{
    // The binding's names are ASCII: their Latin-1 bytes are their UTF-8 form.
    const QLatin1StringView latin1(name);
    // Searches with the bytes as they are, without making a QString. On a miss the name goes
    // through Nodes, which creates the child when doNodeAutoCreate is set and throws otherwise, so
    // node is not null in the class check.
    TXMLNode *found = ChildList()->Find(name, latin1.size(), latin1);
    std::shared_ptr<TXMLNode> node
        = found ? FDocument->Handle(found) : ChildNodes()->Nodes(QString(latin1));
    if (!node->NodeClass()->InheritsFrom(nodeClass))
        throw EIntfCastError();
    return node;
}

std::shared_ptr<TXMLNode> TXMLNode::ListHandle(int listIndex)
{
    // First use on a parsed element: one empty place per repeating child, filled one at a time
    // below. An object that made its lists on construction skips this step and finds its entry
    // set.
    if (FListsOnFirstUse && FLists.empty()) {
        int lists = 0;
        for (int i = 0; i < FClass->ChildCount; ++i)
            lists += FClass->Children[i].ListClass ? 1 : 0;
        FLists.resize(static_cast<size_t>(lists), nullptr);
        FHostedNodes.reserve(static_cast<size_t>(lists));
    }
    TXMLNodeCollection *&list = FLists.at(static_cast<size_t>(listIndex));
    if (!list) {
        // The listIndex-th repeating child of the class table, as AfterConstruction counts.
        for (int i = 0, n = 0; i < FClass->ChildCount; ++i) {
            const TChildDef &child = FClass->Children[i];
            // The counter moves only for children with a list class, because the first test cuts
            // the second short. With lists at table rows 1 and 3 and listIndex 1, row 1 sees n = 0
            // and goes on, and row 3 sees n = 1 and is taken.
            if (!child.ListClass || n++ != listIndex)
                continue;
            const char *tag = child.ItemTag ? child.ItemTag : child.Element;
            // Assigning through the reference is possible because CreateCollection adds to
            // FHostedNodes and leaves FLists alone.
            list = CreateCollection(child.ListClass, child.Class, FDocument->InternedText(tag));
            break;
        }
    }
    return FDocument->Handle<TXMLNode>(list);
}

std::shared_ptr<TXMLNode> TXMLNode::AddChild(const QString &tagName, int index)
{
    return InternalAddChild(nullptr, tagName, QString(), index);
}

std::shared_ptr<TXMLNode> TXMLNode::AddChild(
    const QString &tagName, const QString &namespaceURI, bool generatePrefix, int index)
{
    // The element's own namespace is settled by InternalAddChild, from the registration or the
    // parent. The URI given here serves only the declaration below, made when doNamespaceDecl is
    // set and no element in scope declares it.
    std::shared_ptr<TXMLNode> node = InternalAddChild(nullptr, tagName, namespaceURI, index);
    if (!namespaceURI.isEmpty() && (FDocument->Options() & doNamespaceDecl)
        && !node->IsDeclaredInScope(namespaceURI)) {
        QString prefix = prefixPart(tagName);
        if (prefix.isEmpty() && generatePrefix)
            prefix = FDocument->GeneratedPrefix(node.get());
        node->DeclareNamespace(prefix, namespaceURI);
    }
    return node;
}

// Adds an element to the DOM and its object to the list at the same position. The class comes from
// the caller or, when null, from the registrations; a prefix in nodeName is dropped, since the
// registration decides on it.
std::shared_ptr<TXMLNode> TXMLNode::InternalAddChild(
    const TNodeClass *nodeClass, const QString &nodeName, const QString &, int index)
{
    TXMLNode *o = Owner();
    const QString local = localPart(nodeName);
    const TNodeClassInfo *entry = nullptr;
    for (const TNodeClassInfo &e : o->ChildNodeClasses()) {
        if (e.NodeName == local) {
            entry = &e;
            break;
        }
    }
    // An element that is not registered takes the namespace of its parent. Registrations are
    // matched here on the local name only, and the first one counts.
    const QString ns = entry ? entry->NamespaceURI : o->NamespaceURI();
    const QString prefix = entry ? PrefixForNamespace(ns) : QString();
    // Elements of the XML signature namespace are written without a prefix, although the table has
    // one for them, and so are those whose namespace has no known prefix.
    const bool bare = prefix.isEmpty() || ns == kDSigURI;

    std::shared_ptr<TXMLNodeList> list = o->ChildNodes();
    // The index below is used for the list and for the DOM alike, so a difference in length would
    // put the element in the wrong place.
    if (list->Count() != domChildCount(o->FDOMNode))
        assertionFailure(__LINE__);

    xmlDoc *doc = o->FDOMNode->doc ? o->FDOMNode->doc : reinterpret_cast<xmlDoc *>(o->FDOMNode);
    xmlNode *element = xmlNewDocNode(doc, nullptr, XmlText(local), nullptr);
    xmlNode *scope = isElement(o->FDOMNode) ? o->FDOMNode : nullptr;
    const QString elementPrefix = bare ? QString() : prefix;
    if (!ns.isEmpty()) {
        const XmlText xprefix(elementPrefix);
        const xmlChar *p
            = elementPrefix.isEmpty() ? nullptr : static_cast<const xmlChar *>(xprefix);
        xmlNs *found = scope ? xmlSearchNs(doc, scope, p) : nullptr;
        // A prefix in scope may stand for another URI. Only when both agree is the declaration
        // reused; otherwise the element gets one of its own, which covers the outer one.
        if (found && fromXml(found->href) == ns)
            xmlSetNs(element, found);
        else
            xmlSetNs(element, xmlNewNs(element, XmlText(ns), p));
    } else if (scope) {
        // An element without namespace under a default namespace undeclares it.
        xmlNs *def = xmlSearchNs(doc, scope, nullptr);
        if (def && def->href && *def->href)
            xmlNewNs(element, reinterpret_cast<const xmlChar *>(""), nullptr);
    }

    // Index -1 or one past the end appends. InsertNode follows the same rule, which keeps both
    // orders equal.
    if (index < 0 || index >= list->Count())
        xmlAddChild(o->FDOMNode, element);
    else
        xmlAddPrevSibling(list->At(index)->FDOMNode, element);

    // The class is chosen once the element is linked in, because an element without a namespace is
    // matched by that of its nearest ancestor.
    const TNodeClass *cls = nodeClass ? nodeClass : o->ChildNodeClass(element);
    std::unique_ptr<TXMLNode> object = Make(cls, element, o, FDocument);
    TXMLNode *raw = object.get();
    list->InsertNode(std::move(object), index);
    return FDocument->Handle(raw);
}

TXMLNodeCollection *TXMLNode::CreateCollection(const TNodeClass *collectionClass,
    const TNodeClass *itemInterface, const QString &itemTag, const QString &itemNS)
{
    // The collection shares this element's DOM node and has the owner as its host, so its children
    // are the owner's children and no second child list arises. The cast below requires a
    // collectionClass that creates a TXMLNodeCollection.
    std::unique_ptr<TXMLNode> object = Make(collectionClass, FDOMNode, this, FDocument, Owner());
    auto *collection = static_cast<TXMLNodeCollection *>(object.get());
    QString ns = itemNS;
    if (ns.isEmpty())
        ns = ClassNamespaceURI(collectionClass);
    // The element's own namespace, as parsed, when it is the one taken.
    const char *ownNamespace = nullptr;
    if (ns.isEmpty()) {
        ns = NamespaceURI();
        if (!ns.isEmpty())
            ownNamespace = reinterpret_cast<const char *>(FDOMNode->ns->href);
    }
    QString tag = itemTag;
    if (!ns.isEmpty()) {
        // With doAutoPrefix a bare tag takes the prefix under which its namespace is declared
        // here: "ID" becomes "cbc:ID" when "cbc" stands for it. Under a default declaration the
        // tag stays bare.
        if ((FDocument->Options() & doAutoPrefix) && !tag.contains(QLatin1Char(':'))) {
            const xmlNs *declared = nullptr;
            if (ownNamespace) {
                declared = DeclarationInScope(ownNamespace, qsizetype(std::strlen(ownNamespace)));
            } else {
                const Utf8Name ns8(ns);
                declared = DeclarationInScope(ns8.data(), ns8.size());
            }
            if (declared && declared->prefix && *declared->prefix) {
                // The prefixed tag, shared: every element of a kind asks for the same.
                const Utf8Name tag8(tag);
                QVarLengthArray<char, 128> prefixed;
                const char *prefix = reinterpret_cast<const char *>(declared->prefix);
                prefixed.append(prefix, qsizetype(std::strlen(prefix)));
                prefixed.append(':');
                prefixed.append(tag8.data(), tag8.size());
                tag = FDocument->InternedText(prefixed.constData(), prefixed.size());
            }
        }
    } else if (tag.contains(QLatin1Char(':')) && isElement(FDOMNode)) {
        // No namespace was found but the tag has a prefix, so the declaration of that prefix
        // supplies the URI.
        xmlNs *found = xmlSearchNs(FDOMNode->doc, FDOMNode, XmlText(prefixPart(tag)));
        if (found)
            ns = fromXml(found->href);
    }
    collection->FItemTag = tag;
    collection->FItemNS = ns;
    collection->FItemInterface = itemInterface;
    // FHostedNodes owns the object, while FLists and the caller hold its plain address, which the
    // move does not change.
    FHostedNodes.push_back(std::move(object));
    return collection;
}

// --- TXMLNodeList -------------------------------------------------------------------------

TXMLNodeList::TXMLNodeList(TXMLNode *owner)
    : FOwner(owner)
    , FList(TArenaAllocator<std::unique_ptr<TXMLNode>>(owner->FDocument->FArena.get()))
{ }
TXMLNodeList::~TXMLNodeList() = default;

void TXMLNodeList::Build()
{
    FList.reserve(static_cast<size_t>(domChildCount(FOwner->FDOMNode)));
    for (xmlNode *c = FOwner->FDOMNode->children; c; c = c->next) {
        // The last argument puts off the repeating lists of each child until ListHandle asks for
        // them. Only one level is made here; grandchildren wait for their own ChildList call.
        FList.push_back(
            TXMLNode::Make(FOwner->ChildNodeClass(c), c, FOwner, FOwner->FDocument, nullptr, true));
    }
    Touch();
}

void TXMLNodeList::Touch()
{
    static std::atomic<std::uint64_t> counter { 0 }; // documents may live on several threads
    // The counter is shared by all lists, so no two states of any lists have the same stamp. A new
    // list at the address of a former one is thus still noticed by a collection's cache.
    FStamp = ++counter;
}

// Changes the list only; the caller has linked the DOM node at the same index. The new stamp makes
// the collections filter their items again.
void TXMLNodeList::InsertNode(std::unique_ptr<TXMLNode> node, int index)
{
    if (index < 0 || index >= Count())
        FList.push_back(std::move(node));
    else
        FList.insert(FList.begin() + index, std::move(node));
    Touch();
}

std::shared_ptr<TXMLNode> TXMLNodeList::Nodes(int index)
{
    if (index < 0 || index >= Count())
        throw EListError(index);
    return FOwner->FDocument->Handle(At(index));
}

// Gives the prefix of the first registration with that exact name. Null means that the name is not
// registered, while an empty prefix means that its namespace is not in the prefix table.
const QByteArray *TXMLNodeList::PrefixForLocalName(const char *local, qsizetype size) const
{
    for (const TNodeClassInfo &e : FOwner->ChildNodeClasses()) {
        if (registeredNameIs(e, local, size))
            return &e.Prefix8;
    }
    return nullptr;
}

namespace {

bool equals(const xmlChar *a, const char *b, qsizetype n)
{
    // The first byte first: most names of a list differ there.
    if (!a || (n > 0 && a[0] != static_cast<unsigned char>(b[0])))
        return false;
    // The test for the closing NUL refuses a name that merely begins with b, such as "IDType" for
    // "ID".
    return std::strncmp(reinterpret_cast<const char *>(a), b, size_t(n)) == 0 && a[n] == 0;
}

// The element's qualified name equals prefix ":" local (or local alone when the prefix is
// empty); compared on the UTF-8 bytes, so a lookup allocates nothing per child.
bool hasQualifiedName(
    const xmlNode *n, const char *prefix, qsizetype prefixSize, const char *local, qsizetype localSize)
{
    if (!isElement(n) || !equals(n->name, local, localSize))
        return false;
    const xmlChar *p = n->ns ? n->ns->prefix : nullptr;
    return prefixSize == 0 ? p == nullptr : equals(p, prefix, prefixSize);
}

} // namespace

std::shared_ptr<TXMLNode> TXMLNodeList::FindNode(const QString &name)
{
    const Utf8Name name8(name);
    TXMLNode *node = Find(name8.data(), name8.size(), name);
    return node ? FOwner->FDocument->Handle(node) : nullptr;
}

std::shared_ptr<TXMLNode> TXMLNodeList::FindNode(QLatin1StringView name)
{
    // Latin-1 bytes from 0x80 up are not UTF-8, so such a name is converted first; a plain ASCII
    // one can be searched as it is.
    if (!isAscii(name.data(), name.size()))
        return FindNode(QString(name));
    TXMLNode *node = Find(name.data(), name.size(), name);
    return node ? FOwner->FDocument->Handle(node) : nullptr;
}

// Makes two passes. For "ID" registered with the prefix "cbc", the first pass looks for "cbc:ID";
// only if there is none does the second take the first child with the qualified or local name
// "ID", whatever its prefix. Thus the registered namespace goes before document order. Nodes that
// are not elements match on names such as "#text".
TXMLNode *TXMLNodeList::Find(const char *name8, qsizetype size8, QAnyStringView name) const
{
    const void *colonAt = std::memchr(name8, ':', size_t(size8));
    const qsizetype colon = colonAt ? static_cast<const char *>(colonAt) - name8 : -1;
    const char *nameLocal = colon < 0 ? name8 : name8 + colon + 1;
    const qsizetype nameLocalSize = colon < 0 ? size8 : size8 - colon - 1;
    const qsizetype namePrefixSize = colon < 0 ? 0 : colon;
    const QByteArray *prefix = PrefixForLocalName(nameLocal, nameLocalSize);
    if (prefix && !prefix->isEmpty()) {
        for (const auto &n : FList) {
            if (hasQualifiedName(n->FDOMNode, prefix->constData(), prefix->size(), name8, size8))
                return n.get();
        }
    }
    for (const auto &n : FList) {
        const bool match = isElement(n->FDOMNode)
            ? hasQualifiedName(n->FDOMNode, name8, namePrefixSize, nameLocal, nameLocalSize)
                || equals(n->FDOMNode->name, name8, size8)
            : QAnyStringView::equal(n->NodeName(), name);
        if (match)
            return n.get();
    }
    return nullptr;
}

std::shared_ptr<TXMLNode> TXMLNodeList::Nodes(const QString &name)
{
    std::shared_ptr<TXMLNode> node = FindNode(name);
    // With doNodeAutoCreate a missing child is added at the end, so looking up a name can change
    // the document. A document that already has a root gets no second one, and the lookup throws
    // instead.
    if (!node && (FOwner->FDocument->Options() & doNodeAutoCreate)) {
        const bool documentHasRoot = isDocumentNode(FOwner->FDOMNode)
            && xmlDocGetRootElement(reinterpret_cast<xmlDoc *>(FOwner->FDOMNode));
        if (!documentHasRoot)
            node = FOwner->AddChild(name);
    }
    if (!node)
        throw EXMLDocError(QStringLiteral("Node \"%1\" not found").arg(name));
    return node;
}

int TXMLNodeList::IndexOf(const TXMLNode *node) const
{
    for (int i = 0; i < Count(); ++i) {
        if (At(i) == node)
            return i;
    }
    return -1;
}

int TXMLNodeList::IndexOf(const QString &name)
{
    std::shared_ptr<TXMLNode> node = FindNode(name);
    return node ? IndexOf(node.get()) : -1;
}

std::shared_ptr<TXMLNode> TXMLNodeList::First()
{
    return FList.empty() ? nullptr : Nodes(0);
}

std::shared_ptr<TXMLNode> TXMLNodeList::Last()
{
    return FList.empty() ? nullptr : Nodes(Count() - 1);
}

int TXMLNodeList::Delete(int index)
{
    if (index < 0 || index >= Count())
        throw EListError(index);
    // The object is moved out before the entry is erased, since erasing would destroy it while
    // handles may still point to it.
    std::unique_ptr<TXMLNode> node = std::move(FList[static_cast<size_t>(index)]);
    FList.erase(FList.begin() + index);
    xmlNode *dom = node->FDOMNode;
    xmlUnlinkNode(dom);
    TXMLDocument *doc = FOwner->FDocument;
    // An unlinked subtree is no longer freed with its document, so the TXMLDocument records it and
    // frees it once nothing can reach it.
    doc->Detach(dom);
    doc->Retire(std::move(node));
    Touch();
    return index;
}

int TXMLNodeList::Delete(const QString &name)
{
    const int index = IndexOf(name);
    if (index >= 0)
        Delete(index);
    return index;
}

int TXMLNodeList::Remove(const std::shared_ptr<TXMLNode> &node)
{
    const int index = IndexOf(node.get());
    if (index >= 0)
        Delete(index);
    return index;
}

void TXMLNodeList::Clear()
{
    // Deleting from the end saves moving the remaining entries at each step.
    while (Count() > 0)
        Delete(Count() - 1);
}

// --- TXMLNodeCollection -------------------------------------------------------------------

void TXMLNodeCollection::AfterConstruction()
{
    // The base goes first: it may install the shared table of the class, which the registration
    // below then copies and extends.
    TXMLNode::AfterConstruction();
    if (NodeClass()->ItemTag) {
        // A collection that is an element of its own: its items are its children.
        const QString tag = QLatin1String(NodeClass()->ItemTag);
        RegisterChildNode(tag, NodeClass()->ItemClass);
        FItemTag = tag;
        FItemInterface = NodeClass()->ItemClass;
        FItemNS = NamespaceURI();
    }
}

// Filters the children into items and keeps the result until the child list is replaced or gets a
// new stamp. The reference shows the state at the call; adding or removing a child makes the next
// call refill the same vector.
const TArenaVector<TXMLNode *> &TXMLNodeCollection::List()
{
    TXMLNodeList *children = ChildList();
    if (FItemsFrom != children || FItemsStamp != children->Stamp()) {
        FItems.clear();
        for (int i = 0; i < children->Count(); ++i) {
            if (IsCollectionItem(children->At(i)))
                FItems.push_back(children->At(i));
        }
        FItemsFrom = children;
        FItemsStamp = children->Stamp();
    }
    return FItems;
}

int TXMLNodeCollection::Count()
{
    return static_cast<int>(List().size());
}

std::shared_ptr<TXMLNode> TXMLNodeCollection::Nodes(int index)
{
    const auto &items = List();
    if (index < 0 || index >= static_cast<int>(items.size()))
        throw EListError(index);
    return Document()->Handle(items[static_cast<size_t>(index)]);
}

// IsCollectionItem's name rule for an element, on the parsed name's UTF-8 bytes: the
// qualified name against the tag, or, when either has a prefix, the local names; then
// the local name against each ";"-separated part of the tag.
bool TXMLNodeCollection::IsItemElement(const xmlNode *domNode) const
{
    const char *local = reinterpret_cast<const char *>(domNode->name);
    const qsizetype localSize = qsizetype(std::strlen(local));
    const bool localAscii = isAscii(local, localSize);
    const QStringView tag(FItemTag);
    const qsizetype tagColon = tag.indexOf(QLatin1Char(':'));
    // Either side having a prefix is enough to compare local names only: the tag "cbc:ID" then
    // matches an element "ID" of any prefix.
    const bool byLocal = (domNode->ns && domNode->ns->prefix) || std::memchr(local, ':', size_t(localSize))
        || tagColon >= 0;
    // Without a prefix on either side the qualified name is the local name.
    const QStringView target = byLocal && tagColon >= 0 ? tag.mid(tagColon + 1) : tag;
    if (sameText(target, local, localSize, localAscii))
        return true;
    if (!tag.contains(QLatin1Char(';')))
        return false;
    // A tag "A;B" accepts elements named A or B. Each part is compared with the local name as it
    // stands, so a part written with a prefix finds nothing.
    for (const QStringView part : tag.tokenize(QLatin1Char(';'))) {
        if (sameText(part, local, localSize, localAscii))
            return true;
    }
    return false;
}

bool TXMLNodeCollection::IsCollectionItem(const TXMLNode *node) const
{
    // The class is tested before the name, and a collection without an item class has no items at
    // all.
    if (!FItemInterface || !node->NodeClass()->InheritsFrom(FItemInterface))
        return false;
    if (isElement(node->FDOMNode))
        return IsItemElement(node->FDOMNode);
    const QString qualified = node->NodeName();
    const bool byLocal
        = qualified.contains(QLatin1Char(':')) || FItemTag.contains(QLatin1Char(':'));
    const QString compared = byLocal ? node->LocalName() : qualified;
    if (compared == (byLocal ? localPart(FItemTag) : FItemTag))
        return true;
    if (FItemTag.contains(QLatin1Char(';'))) {
        for (const QString &part : FItemTag.split(QLatin1Char(';'))) {
            if (compared == part)
                return true;
        }
    }
    return false;
}

void TXMLNodeCollection::Delete(int index)
{
    // The index counts items, not children: with other nodes in between, item 1 can be child 3.
    // Removing by object avoids mixing up the two numberings.
    std::shared_ptr<TXMLNode> node = Nodes(index);
    ChildNodes()->Remove(node);
}

int TXMLNodeCollection::Remove(const std::shared_ptr<TXMLNode> &node)
{
    const auto &items = List();
    const auto it = std::find(items.begin(), items.end(), node.get());
    if (it == items.end())
        assertionFailure(__LINE__);
    // The item position is worked out before the removal, which makes the cached list out of date.
    // A node that is not an item of this collection raises the assertion.
    const int index = static_cast<int>(it - items.begin());
    ChildNodes()->Remove(node);
    return index;
}

// Removes the items only; other children of the element stay. Count filters the children again
// after each deletion.
void TXMLNodeCollection::Clear()
{
    while (Count() > 0)
        Delete(Count() - 1);
}

std::shared_ptr<TXMLNode> TXMLNodeCollection::CheckedItem(std::shared_ptr<TXMLNode> node) const
{
    // The node must not be null. Callers may cast the result to the item class, which is why a
    // node of another class throws here.
    if (!node->NodeClass()->InheritsFrom(FItemInterface))
        throw EIntfCastError();
    return node;
}

std::shared_ptr<TXMLNode> TXMLNodeCollection::AddItem(int index)
{
    if (FItemTag.isEmpty())
        throw EXMLDocError(QStringLiteral("ItemTag property is not initialized"));
    int childIndex = -1;
    // Turns the item index into a child index, so that the new element goes directly before that
    // item even when other children lie between. Any index outside the items keeps -1 and appends.
    const auto &items = List();
    if (index >= 0 && index < static_cast<int>(items.size()))
        childIndex = ChildNodes()->IndexOf(items[static_cast<size_t>(index)]);
    const bool generatePrefix = IsDeclaredInScope(FItemNS) || FItemTag.contains(QLatin1Char(':'));
    return AddChild(FItemTag, FItemNS, generatePrefix, childIndex);
}

// --- TXMLDocument -------------------------------------------------------------------------

TXMLDocument::TXMLDocument()
    : FArena(std::make_unique<TNodeArena>())
{ }

std::shared_ptr<TXMLDocument> TXMLDocument::Create()
{
    // The document must be owned by a shared_ptr: OwnerDocument uses shared_from_this, and the
    // count of its owners decides when retired nodes can go.
    return std::shared_ptr<TXMLDocument>(new TXMLDocument());
}

TXMLDocument::~TXMLDocument()
{
    // The objects go first, while the nodes they point to still exist, then the retired parts and
    // last the tree. The arena is a member and outlives this body, so the objects can return their
    // memory to it.
    FDocumentNode.reset();
    FreeRetired();
    if (FDOMDocument)
        xmlFreeDoc(FDOMDocument);
}

// Must run only when no handle can reach the retired objects: in the destructor, or after
// FreeRetiredIfUnreferenced has checked the owners.
void TXMLDocument::FreeRetired()
{
    FRetiredNodes.clear();
    FRetiredLists.clear();
    // Detached parts still point into their document's dictionary: free them first.
    for (xmlNode *n : FDetached)
        xmlFreeNode(n);
    FDetached.clear();
    for (xmlDoc *d : FOldDOMs)
        xmlFreeDoc(d);
    FOldDOMs.clear();
}

void TXMLDocument::FreeRetiredIfUnreferenced()
{
    // Only the caller's own document handle left: no node handle can reach what was
    // retired, so a document that is loaded again and again does not keep every old tree.
    if (weak_from_this().use_count() <= 1)
        FreeRetired();
}

void TXMLDocument::Retire(std::unique_ptr<TXMLNode> node)
{
    if (node)
        FRetiredNodes.push_back(std::move(node));
}

void TXMLDocument::Retire(std::unique_ptr<TXMLNodeList> list)
{
    if (list)
        FRetiredLists.push_back(std::move(list));
}

// Takes over a node that the caller has already unlinked; FreeRetired frees it. A node still in a
// tree would be freed twice.
void TXMLDocument::Detach(xmlNode *domNode)
{
    FDetached.push_back(domNode);
}

void TXMLDocument::CheckActive() const
{
    if (!Active())
        throw EXMLDocError(QStringLiteral("No active document"));
}

void TXMLDocument::ReleaseDOM()
{
    // The old tree is kept along with its objects, because a handle may still read through them.
    // Moving the pointer out also leaves FDocumentNode null, as a new load expects.
    Retire(std::move(FDocumentNode));
    if (FDOMDocument) {
        FOldDOMs.push_back(FDOMDocument);
        FDOMDocument = nullptr;
    }
    FreeRetiredIfUnreferenced();
}

void TXMLDocument::SetActive(bool active)
{
    if (active == Active())
        return;
    // Switching on parses the stored source again, so changes made to an earlier tree and not
    // saved are not in the new one.
    if (active)
        LoadData();
    else
        ReleaseDOM();
}

void TXMLDocument::SetXML(const QStringList &lines)
{
    // Only stores the lines and drops the old tree; parsing waits for SetActive or GetDocBinding.
    ReleaseDOM();
    FXMLLines = lines;
}

void TXMLDocument::SetFileName(const QString &fileName)
{
    ReleaseDOM();
    FFileName = fileName;
}

void TXMLDocument::LoadFromFile(const QString &fileName)
{
    ReleaseDOM();
    // Each load function clears the sources that LoadData would try before its own; a leftover
    // text or byte array would otherwise be parsed in place of the file.
    FXMLLines.clear();
    FHasText = false;
    FHasStream = false;
    FFileName = fileName;
    LoadData();
}

void TXMLDocument::LoadFromXML(const QString &xml)
{
    ReleaseDOM();
    FXMLLines.clear();
    FHasStream = false;
    FText = xml;
    FHasText = true;
    LoadData();
}

void TXMLDocument::LoadFromBytes(const QByteArray &bytes)
{
    ReleaseDOM();
    FXMLLines.clear();
    FHasText = false;
    FStreamBytes = bytes;
    FHasStream = true;
    LoadData();
}

void TXMLDocument::LoadFromStream(QIODevice &stream)
{
    // A stream that can seek is read from its start, wherever it stands; a sequential one gives
    // what is left in it.
    if (!stream.isSequential())
        stream.seek(0);
    LoadFromBytes(stream.readAll());
}

// The first source present wins: lines, then text, then bytes, then the file name. With none of
// them a new, empty document is made. If reading or parsing throws, no tree is set, since the old
// one was released before.
void TXMLDocument::LoadData()
{
    if (!FXMLLines.isEmpty()) {
        // Text is passed as UTF-8 with the text flag set. The bytes and file contents below keep
        // their own encoding, and the parser works it out from them.
        Parse(FXMLLines.join(QLatin1Char('\n')).toUtf8(), true, QString());
    } else if (FHasText) {
        QString text = FText;
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        Parse(text.toUtf8(), true, QString());
    } else if (FHasStream) {
        Parse(FStreamBytes, false, QString());
    } else if (!FFileName.isEmpty()) {
        QFile file(FFileName);
        if (!file.open(QIODevice::ReadOnly)) {
            throw EXMLDocError(
                QStringLiteral("Cannot open file \"%1\": %2").arg(FFileName, file.errorString()));
        }
        Parse(file.readAll(), false, FFileName);
    } else {
        FDOMDocument = xmlNewDoc(reinterpret_cast<const xmlChar *>("1.0"));
    }
    // The document node gets an object too, without a parent, and its child list leads to the root
    // element.
    FDocumentNode = TXMLNode::Make(
        &TXMLNode::ClassInfo, reinterpret_cast<xmlNode *>(FDOMDocument), nullptr, this);
}

void TXMLDocument::Parse(const QByteArray &bytes, bool isText, const QString &url)
{
    // No network, no DTD, no entity expansion; huge text nodes are allowed so that an
    // embedded attachment of many megabytes loads. A DOCTYPE is refused outright, which
    // closes entity expansion bombs and external entities.
    int options = XML_PARSE_NONET | XML_PARSE_HUGE | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR
        | XML_PARSE_NOWARNING;
    if (isText)
        options |= XML_PARSE_IGNORE_ENC; // a QString is UTF-8 whatever it declares
    // xmlCtxtReadMemory takes the length as an int, so a larger size would be cut off by the cast.
    if (bytes.size() > INT_MAX)
        throw EDOMParseError(QStringLiteral("The document is too large"), 0, QString());
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt)
        throw EXMLDocError(QStringLiteral("Out of memory"));
    ctxt->sax->internalSubset = &refuseDoctype;
    DoctypeGuard guard;
    tDoctypeGuard = &guard;
    const QByteArray urlBytes = url.toUtf8();
    xmlDoc *doc = xmlCtxtReadMemory(ctxt, bytes.constData(), static_cast<int>(bytes.size()),
        url.isEmpty() ? nullptr : urlBytes.constData(), isText ? "UTF-8" : nullptr, options);
    // The guard lives on this stack frame, so the pointer to it must not remain after the parse.
    tDoctypeGuard = nullptr;

    QString reason;
    int line = 0;
    // Tested before the general errors, because a parser stopped by refuseDoctype can report a
    // failure of its own that would hide the real reason.
    if (guard.seen) {
        reason = QStringLiteral("A document type declaration (DOCTYPE) is not allowed");
        line = guard.line;
    } else if (!doc || !ctxt->wellFormed || !ctxt->nsWellFormed) {
        // The error belongs to the parser context, so its text and line are copied before the
        // context is freed. Namespace errors, such as an undeclared prefix, count as failures too.
        const xmlError *error = xmlCtxtGetLastError(ctxt);
        reason = error && error->message ? QString::fromUtf8(error->message).trimmed()
                                         : QStringLiteral("The document is not well-formed");
        line = error ? error->line : 0;
    }
    xmlFreeParserCtxt(ctxt);
    if (!reason.isEmpty()) {
        // libxml2 can return a tree along with an error; it is freed here because the exception
        // leaves nobody to own it.
        if (doc)
            xmlFreeDoc(doc);
        throw EDOMParseError(reason, line, sourceLine(bytes, line));
    }
    FDOMDocument = doc;
}

QString TXMLDocument::XML() const
{
    QString xml;
    SaveToXML(xml);
    return xml;
}

void TXMLDocument::SaveToXML(QString &xml) const
{
    CheckActive();
    xmlChar *mem = nullptr;
    int size = 0;
    // The text is always dumped as UTF-8, whatever encoding the document declares, because it is
    // decoded as UTF-8 on the next line.
    xmlDocDumpMemoryEnc(FDOMDocument, &mem, &size, "UTF-8");
    xml = QString::fromUtf8(reinterpret_cast<const char *>(mem), size);
    xmlFree(mem);
}

void TXMLDocument::SaveToFile(const QString &fileName) const
{
    CheckActive();
    // A file keeps the encoding the document was read with; one that names none is written as
    // UTF-8.
    const char *encoding
        = FDOMDocument->encoding ? reinterpret_cast<const char *>(FDOMDocument->encoding) : "UTF-8";
    xmlChar *mem = nullptr;
    int size = 0;
    xmlDocDumpMemoryEnc(FDOMDocument, &mem, &size, encoding);
    const QByteArray bytes(reinterpret_cast<const char *>(mem), size);
    xmlFree(mem);
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed write
    // leaves an existing file as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw EXMLDocError(
            QStringLiteral("Cannot write file \"%1\": %2").arg(fileName, file.errorString()));
    }
}

std::shared_ptr<TXMLNode> TXMLDocument::Node()
{
    CheckActive();
    return Handle(FDocumentNode.get());
}

std::shared_ptr<TXMLNodeList> TXMLDocument::ChildNodes()
{
    CheckActive();
    return FDocumentNode->ChildNodes();
}

std::shared_ptr<TXMLNode> TXMLDocument::DocumentElement()
{
    CheckActive();
    std::shared_ptr<TXMLNodeList> children = ChildNodes();
    // Comments and processing instructions may stand before the root, so the first element is
    // searched for. A document without a root gives null.
    for (int i = 0; i < children->Count(); ++i) {
        if (isElement(children->At(i)->DOMNode()))
            return children->Nodes(i);
    }
    return nullptr;
}

void TXMLDocument::RegisterDocBinding(
    const QString &tagName, const TNodeClass *docNodeClass, const QString &namespaceURI)
{
    // If neither the argument nor the class name gives a namespace, it stays empty and the binding
    // fits an element of that name in any namespace.
    QString ns = namespaceURI.isEmpty() ? ClassNamespaceURI(docNodeClass) : namespaceURI;
    auto it = std::find_if(FDocBindings.begin(), FDocBindings.end(),
        [&](const TNodeClassInfo &e) { return e.NodeName == tagName && e.NamespaceURI == ns; });
    if (it != FDocBindings.end())
        it->NodeClass = docNodeClass;
    else
        FDocBindings.push_back(classInfo(tagName, ns, docNodeClass));
    // The root object may have been made under the former binding, so the list is dropped and made
    // again on the next access.
    if (FDocumentNode)
        FDocumentNode->DropChildList();
}

// Registers the binding, remakes the objects or loads the document if it is not active, and
// returns the root object. An empty document first gets a root named after the local part of
// tagName.
std::shared_ptr<TXMLNode> TXMLDocument::GetDocBinding(
    const QString &tagName, const TNodeClass *docNodeClass, const QString &namespaceURI)
{
    RegisterDocBinding(tagName, docNodeClass, namespaceURI);
    if (Active()) {
        // Rebinding remakes every node object; old handles keep their (retired) objects.
        Retire(std::move(FDocumentNode));
        FreeRetiredIfUnreferenced();
        FDocumentNode = TXMLNode::Make(
            &TXMLNode::ClassInfo, reinterpret_cast<xmlNode *>(FDOMDocument), nullptr, this);
    } else {
        LoadData();
    }
    if (!xmlDocGetRootElement(FDOMDocument)) {
        xmlNode *root = xmlNewDocNode(FDOMDocument, nullptr, XmlText(localPart(tagName)), nullptr);
        // Only a namespace passed by the caller is declared on the new root; the one derived from
        // the class name is not used here. The prefix comes from tagName, and without one it
        // becomes the default namespace.
        if (!namespaceURI.isEmpty()) {
            const QString prefix = prefixPart(tagName);
            const XmlText xprefix(prefix);
            xmlSetNs(root,
                xmlNewNs(root, XmlText(namespaceURI),
                    prefix.isEmpty() ? nullptr : static_cast<const xmlChar *>(xprefix)));
        }
        xmlDocSetRootElement(FDOMDocument, root);
        // The root was added to the DOM directly, so a list built earlier would not contain it.
        FDocumentNode->DropChildList();
    }
    return DocumentElement();
}

// A size below 0 means that the text ends with a NUL. Repeated names and URIs share one QString,
// which saves converting them for each element.
QString TXMLDocument::InternedText(const char *s, qsizetype size)
{
    if (!s)
        return QString();
    const std::string_view text(s, size < 0 ? std::strlen(s) : size_t(size));
    const auto it = FInterned.find(text);
    if (it != FInterned.end())
        return it->second;
    QString converted = QString::fromUtf8(text.data(), qsizetype(text.size()));
    // The bounds keep a document with many different or very long names from growing the cache
    // without end; past them a text is still converted, just not kept.
    if (FInterned.size() < 512 && text.size() <= 256)
        FInterned.emplace(std::string(text), converted);
    return converted;
}

QString TXMLDocument::GeneratedPrefix(const TXMLNode *scope) const
{
    // Counts up until the prefix is not declared in scope: with the base "ns" and "ns1" taken, the
    // result is "ns2". Without an element as scope the first number is returned unchecked.
    for (int n = 1;; ++n) {
        const QString prefix = FNSPrefixBase + QString::number(n);
        const xmlNode *dom = scope ? scope->DOMNode() : nullptr;
        if (!isElement(dom) || !xmlSearchNs(dom->doc, const_cast<xmlNode *>(dom), XmlText(prefix)))
            return prefix;
    }
}
