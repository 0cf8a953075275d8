#pragma once

// Namespace-aware XML document layer on libxml2, on which the typed UBL binding stands.
//
// A bound UBL document is read whatever namespace prefixes its sender chose: a child
// element is found by its local name, preferring the prefix that the process-wide prefix
// table gives for the namespace under which the name was registered; the namespace of a
// bound class follows from the suffix of its class name (_cbc, _cac, _ext).
//
// Ownership: node objects and child lists belong to their document. A dropped child list
// or a removed node is retired, not destroyed, while node handles may still reach it.
// Every handle given out (std::shared_ptr) shares ownership of the document, so a node
// kept after the caller dropped the document never dangles. Documents are made with
// TXMLDocument::Create().
//
// Errors are exceptions derived from EXMLError (message text in Message()). A document
// and its nodes are used by one thread at a time.

#include <cstdint>
#include <memory>
#include <QAnyStringView>
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

struct _xmlNode;
struct _xmlDoc;

class TXMLNode;
class TXMLNodeList;
class TXMLNodeCollection;
class TXMLDocument;

// --- errors -------------------------------------------------------------------------------

class EXMLError : public std::runtime_error {
public:
    explicit EXMLError(const QString &message);
    QString Message() const { return FMessage; }

private:
    QString FMessage;
};

// Document and node misuse: "Node \"x\" not found", "ItemTag property is not initialized", ...
class EXMLDocError : public EXMLError {
public:
    using EXMLError::EXMLError;
};

// A document that is not well-formed (or that carries a DOCTYPE, which is refused).
// Message: reason, CR LF, "Line: n", CR LF, up to 40 characters of the offending line.
class EDOMParseError : public EXMLDocError {
public:
    EDOMParseError(const QString &reason, int line, const QString &srcText);
    QString Reason() const { return FReason; }
    int Line() const { return FLine; }
    QString SrcText() const { return FSrcText; }

private:
    QString FReason;
    int FLine;
    QString FSrcText;
};

// A node handle converted to an interface its class does not implement.
class EIntfCastError : public EXMLError {
public:
    EIntfCastError();
};

// "List index out of bounds (%d)".
class EListError : public EXMLError {
public:
    explicit EListError(int index);
};

// A broken invariant of the layer ("Assertion failure" with the place).
class EAssertionFailed : public EXMLError {
public:
    using EXMLError::EXMLError;
};

// --- node memory --------------------------------------------------------------------------

class TNodeArena;

// Node objects and child lists of a document are carved from its arena, in blocks, and
// given back together: a bound document has tens of thousands of them, made and freed
// all at once. Objects made outside a document's work come from the free store.
class TNodeMemory {
public:
    static void *operator new(size_t size);
    static void operator delete(void *p, size_t size);
};

// Memory of an arena (null: the free store), given back with its size.
void *AllocateNodeMemory(TNodeArena *arena, size_t size);
void FreeNodeMemory(void *p, size_t size);
// The arena of the document whose node object is being made on this thread, or null.
TNodeArena *CurrentNodeArena();

// The layer's own vectors of a document, in its arena.
template <class T> struct TArenaAllocator {
    using value_type = T;
    explicit TArenaAllocator(TNodeArena *arena)
        : Arena(arena)
    { }
    template <class U>
    TArenaAllocator(const TArenaAllocator<U> &other)
        : Arena(other.Arena)
    { }
    T *allocate(size_t n) { return static_cast<T *>(AllocateNodeMemory(Arena, n * sizeof(T))); }
    void deallocate(T *p, size_t n) { FreeNodeMemory(p, n * sizeof(T)); }
    template <class U> bool operator==(const TArenaAllocator<U> &other) const { return Arena == other.Arena; }
    TNodeArena *Arena;
};

// A vector of the layer's own, in the arena of the object it is made for.
template <class T> using TArenaVector = std::vector<T, TArenaAllocator<T>>;
template <class T> TArenaVector<T> NewArenaVector()
{
    return TArenaVector<T>(TArenaAllocator<T>(CurrentNodeArena()));
}

// --- node classes -------------------------------------------------------------------------

struct TNodeClass;

// One child of a bound class, as the binding's tables list it: the element name, the
// class of the child (for a repeating child its item class) and, for a repeating child,
// its list class and item tag (empty: the element name).
struct TChildDef {
    const char *Element;
    const TNodeClass *Class;
    const TNodeClass *ListClass;
    const char *ItemTag;
};

// Run-time description of a node class: its name (which fixes its namespace), its base,
// its factory and, for bound classes, the table of children registered on construction.
struct TNodeClass {
    const char *Name;
    const TNodeClass *Parent;
    // Makes a bare object of the class; the layer takes ownership at once.
    TXMLNode *(*Create)();
    const TChildDef *Children = nullptr;
    int ChildCount = 0;
    // A collection class that lists its own element's children: the item tag and class.
    const char *ItemTag = nullptr;
    const TNodeClass *ItemClass = nullptr;

    bool InheritsFrom(const TNodeClass *other) const;
};

// The factory of a node class. It returns a plain pointer, taken over at once by the
// layer, so that the hundreds of generated classes instantiate no smart-pointer code.
template <class T> TXMLNode *CreateNodeObject()
{
    return new T();
}

// The namespace of a node class: the prefix table's URI for the part of the class name
// behind its last "_" (TXMLIDType_cbc: the basic components); empty when there is none.
QString ClassNamespaceURI(const TNodeClass *nodeClass);

// The process-wide prefix table, in its fixed order (prefix, namespace URI).
const std::vector<std::pair<QString, QString>> &NSPrefixTable();
// The first prefix of the table for a URI (exact compare), or empty.
QString PrefixForNamespace(const QString &uri);
// The URI of a prefix (exact compare), or empty.
QString NamespaceForPrefix(const QString &prefix);

struct TNodeClassInfo {
    QString NodeName;
    QString NamespaceURI;
    const TNodeClass *NodeClass;
    // Filled by the layer when it registers the entry: the name, the namespace and the
    // namespace's prefix in the prefix table as UTF-8, for comparisons with parsed names
    // that allocate nothing. Ascii: name and namespace are plain ASCII, so that byte
    // equality is text equality.
    QByteArray NodeName8;
    QByteArray NamespaceURI8;
    QByteArray Prefix8;
    bool Ascii = false;
};
using TNodeClassArray = std::vector<TNodeClassInfo>;

enum class TNodeType {
    ntReserved,
    ntElement,
    ntAttribute,
    ntText,
    ntCData,
    ntEntityRef,
    ntEntity,
    ntProcessingInstr,
    ntComment,
    ntDocument,
    ntDocType,
    ntDocFragment,
    ntNotation
};

// Converts a node handle to the interface of a node class; EIntfCastError when the
// node's class does not implement it. A null handle stays null.
template <class T> std::shared_ptr<T> XMLCast(const std::shared_ptr<TXMLNode> &node);

// Like XMLCast, but null instead of an error.
template <class T> std::shared_ptr<T> XMLSupports(const std::shared_ptr<TXMLNode> &node);

// --- TXMLNode -----------------------------------------------------------------------------

class TXMLNode : public TNodeMemory {
public:
    static const TNodeClass ClassInfo;

    TXMLNode();
    virtual ~TXMLNode();
    TXMLNode(const TXMLNode &) = delete;
    TXMLNode &operator=(const TXMLNode &) = delete;

    const TNodeClass *NodeClass() const { return FClass; }
    // This node as a handle that keeps its document alive.
    std::shared_ptr<TXMLNode> Self();

    TNodeType NodeType() const;
    QString NodeName() const; // qualified name: prefix ":" local name
    QString LocalName() const;
    QString Prefix() const;
    QString NamespaceURI() const;
    bool IsTextElement() const;
    bool HasChildNodes() const;

    // Element text: the value of its single text or CDATA child; an element without
    // children reads as empty text (and gets an empty text child); anything else fails
    // with "Element \"%s\" does not contain a single text node".
    QString Text();
    void SetText(const QString &text);
    QVariant NodeValue();
    // Numbers as at most 15 significant digits with ".", Booleans as "true"/"false".
    void SetNodeValue(const QVariant &value);

    // The attribute's text, or a null QVariant when absent (an empty text when the
    // document's doAttrNull option is cleared).
    QVariant GetAttribute(const QString &name) const;
    bool HasAttribute(const QString &name) const;
    // A null value removes the attribute.
    void SetAttribute(const QString &name, const QVariant &value);
    void SetAttributeNS(const QString &name, const QString &namespaceURI, const QVariant &value);
    // Adds a declaration unless the URI is already declared in scope (under any prefix).
    void DeclareNamespace(const QString &prefix, const QString &uri);

    std::shared_ptr<TXMLNodeList> ChildNodes();
    // ChildNodes()->Count(), without making the list's node objects.
    int ChildNodeCount() const;
    std::shared_ptr<TXMLNode> ParentNode() const;
    std::shared_ptr<TXMLDocument> OwnerDocument() const;
    // The node and its content as XML text.
    QString XML() const;

    std::shared_ptr<TXMLNode> AddChild(const QString &tagName, int index = -1);
    std::shared_ptr<TXMLNode> AddChild(const QString &tagName, const QString &namespaceURI,
        bool generatePrefix = false, int index = -1);

    // Registers the class of a child element (namespace: the one given, else the class
    // namespace, else this node's own); drops the child list so it is rebuilt.
    void RegisterChildNode(const QString &tagName, const TNodeClass *nodeClass,
        const QString &namespaceURI = QString());
    // A collection hosted on this node listing its children of one kind; owned by the node.
    TXMLNodeCollection *CreateCollection(const TNodeClass *collectionClass,
        const TNodeClass *itemInterface, const QString &itemTag, const QString &itemNS = QString());

    const TNodeClassArray &ChildNodeClasses() const;

protected:
    // Runs once right after the layer made the object: registers the children of a
    // bound class from its table and makes its list objects.
    virtual void AfterConstruction();
    // The class for a DOM child: the first matching registration, else TXMLNode.
    virtual const TNodeClass *ChildNodeClass(_xmlNode *domNode) const;

    // The binding's accessors: the checks are done once, out of line, so that each
    // accessor compiles to a single call.
    template <class T> std::shared_ptr<T> TypedChild(const char *name)
    {
        return std::static_pointer_cast<T>(CheckedChild(name, &T::ClassInfo));
    }
    template <class T> std::shared_ptr<T> TypedList(int listIndex)
    {
        return std::static_pointer_cast<T>(ListHandle(listIndex));
    }
    // The child of that name, which must be of the class (EIntfCastError otherwise).
    std::shared_ptr<TXMLNode> CheckedChild(const char *name, const TNodeClass *nodeClass);
    std::shared_ptr<TXMLNode> ListHandle(int listIndex);

    std::shared_ptr<TXMLNode> InternalAddChild(const TNodeClass *nodeClass, const QString &nodeName,
        const QString &namespaceURI, int index);
    // Where registrations, child lists and new children go: the host of a hosted node.
    TXMLNode *Owner() { return FHostNode ? FHostNode : this; }
    const TXMLNode *Owner() const { return FHostNode ? FHostNode : this; }
    _xmlNode *DOMNode() const { return FDOMNode; }
    TXMLDocument *Document() const { return FDocument; }
    bool IsDeclaredInScope(const QString &uri, QString *prefix = nullptr) const;
    // The nearest declaration in scope of a URI (UTF-8, compared without regard to case).
    const struct _xmlNs *DeclarationInScope(const char *uri8, qsizetype size) const;
    void DropChildList();

private:
    friend class TXMLNodeList;
    friend class TXMLNodeCollection;
    friend class TXMLDocument;
    // listsOnFirstUse: an element already in the document (read, not added), whose list
    // objects are made when first asked for.
    static std::unique_ptr<TXMLNode> Make(const TNodeClass *nodeClass, _xmlNode *domNode,
        TXMLNode *parent, TXMLDocument *document, TXMLNode *host = nullptr,
        bool listsOnFirstUse = false);
    void ElementTextChild(_xmlNode **single) const;
    // value may be null: only whether it is there.
    bool FindAttribute(const QString &name, QString *value) const;
    // The registrations this node may change: its own copy of a shared table.
    TNodeClassArray &OwnChildNodeClasses();
    // The child list of the owner, built when first asked for.
    TXMLNodeList *ChildList();

    const TNodeClass *FClass = &ClassInfo;
    _xmlNode *FDOMNode = nullptr;
    TXMLNode *FParentNode = nullptr; // not owned
    TXMLDocument *FDocument = nullptr; // not owned
    TXMLNode *FHostNode = nullptr; // not owned
    std::unique_ptr<TXMLNodeList> FChildNodes;
    // The registrations: the table its class registers, shared by every element of the
    // class under one namespace and never changed, until a registration of its own
    // makes a copy in FChildNodeClasses.
    const TNodeClassArray *FSharedClasses = nullptr;
    TNodeClassArray FChildNodeClasses;
    TArenaVector<std::unique_ptr<TXMLNode>> FHostedNodes = NewArenaVector<std::unique_ptr<TXMLNode>>();
    // List objects of a bound class, in table order; when FListsOnFirstUse, empty until
    // one is first asked for, then one place per list, made as each is asked for.
    TArenaVector<TXMLNodeCollection *> FLists = NewArenaVector<TXMLNodeCollection *>();
    bool FListsOnFirstUse = false;
};
using IXMLNode = TXMLNode;

// --- TXMLNodeList -------------------------------------------------------------------------

class TXMLNodeList : public TNodeMemory {
public:
    explicit TXMLNodeList(TXMLNode *owner);
    ~TXMLNodeList();

    int Count() const { return static_cast<int>(FList.size()); }
    // The child at a position (from 0); EListError outside the list.
    std::shared_ptr<TXMLNode> Nodes(int index);
    // The child of that name (see FindNode); created at the end when absent and the
    // document's doNodeAutoCreate option is set, else "Node \"%s\" not found".
    std::shared_ptr<TXMLNode> Nodes(const QString &name);
    // First under the prefix registered for the name's namespace, then by qualified or
    // local name; the namespace itself is not compared.
    std::shared_ptr<TXMLNode> FindNode(const QString &name);
    std::shared_ptr<TXMLNode> FindNode(QLatin1StringView name);
    // The same search on a name given as UTF-8 bytes (name8, of size8) and as text.
    TXMLNode *Find(const char *name8, qsizetype size8, QAnyStringView name) const;
    int IndexOf(const TXMLNode *node) const;
    int IndexOf(const QString &name);
    std::shared_ptr<TXMLNode> First();
    std::shared_ptr<TXMLNode> Last();
    // Remove children from the node (and the document); return the former index or -1.
    int Delete(int index);
    int Delete(const QString &name);
    int Remove(const std::shared_ptr<TXMLNode> &node);
    void Clear();

    TXMLNode *Owner() const { return FOwner; }
    // Changes whenever the list changes; collections rebuild their item lists on it.
    std::uint64_t Stamp() const { return FStamp; }
    TXMLNode *At(int index) const { return FList[static_cast<size_t>(index)].get(); }

private:
    friend class TXMLNode;
    void Build();
    void InsertNode(std::unique_ptr<TXMLNode> node, int index);
    // The prefix-table prefix of the first registration of that name (UTF-8), or null.
    const QByteArray *PrefixForLocalName(const char *local, qsizetype size) const;
    void Touch();

    TXMLNode *FOwner; // not owned
    std::vector<std::unique_ptr<TXMLNode>, TArenaAllocator<std::unique_ptr<TXMLNode>>> FList;
    std::uint64_t FStamp = 0;
};
using IXMLNodeList = TXMLNodeList;

// --- TXMLNodeCollection -------------------------------------------------------------------

class TXMLNodeCollection : public TXMLNode {
public:
    static const TNodeClass ClassInfo;

    int Count();
    // The item at a position (from 0); EListError outside the list.
    std::shared_ptr<TXMLNode> Nodes(int index);
    void Delete(int index);
    int Remove(const std::shared_ptr<TXMLNode> &node);
    void Clear();
    bool IsCollectionItem(const TXMLNode *node) const;

    QString ItemTag() const { return FItemTag; }
    QString ItemNS() const { return FItemNS; }
    const TNodeClass *ItemInterface() const { return FItemInterface; }

protected:
    void AfterConstruction() override;
    // A new item at an item position (-1 or past the end: after the last child).
    std::shared_ptr<TXMLNode> AddItem(int index);
    // The node, which must support the item interface (EIntfCastError otherwise).
    std::shared_ptr<TXMLNode> CheckedItem(std::shared_ptr<TXMLNode> node) const;

private:
    friend class TXMLNode;
    const TArenaVector<TXMLNode *> &List();

    bool IsItemElement(const _xmlNode *domNode) const;

    QString FItemTag;
    QString FItemNS;
    const TNodeClass *FItemInterface = nullptr;
    TArenaVector<TXMLNode *> FItems = NewArenaVector<TXMLNode *>(); // not owned
    const TXMLNodeList *FItemsFrom = nullptr;
    std::uint64_t FItemsStamp = 0;
};
using IXMLNodeCollection = TXMLNodeCollection;

// A list class of the binding: Add, Insert and Items hand out items of one class.
template <class Item> class TXMLItemList : public TXMLNodeCollection {
public:
    std::shared_ptr<Item> Add() { return std::static_pointer_cast<Item>(CheckedItem(AddItem(-1))); }
    std::shared_ptr<Item> Insert(int index)
    {
        return std::static_pointer_cast<Item>(CheckedItem(AddItem(index)));
    }
    std::shared_ptr<Item> Items(int index)
    {
        return std::static_pointer_cast<Item>(CheckedItem(Nodes(index)));
    }
};

// --- TXMLDocument -------------------------------------------------------------------------

enum TXMLDocOption : unsigned {
    doNodeAutoCreate = 1u << 0,
    doNodeAutoIndent = 1u << 1,
    doAttrNull = 1u << 2,
    doAutoPrefix = 1u << 3,
    doNamespaceDecl = 1u << 4,
    doAutoSave = 1u << 5,
};

class TXMLDocument : public std::enable_shared_from_this<TXMLDocument> {
public:
    // A new, inactive document with no source; it lives while handles to it or to any
    // of its nodes exist.
    static std::shared_ptr<TXMLDocument> Create();
    ~TXMLDocument();
    TXMLDocument(const TXMLDocument &) = delete;
    TXMLDocument &operator=(const TXMLDocument &) = delete;

    // Sources, taken in this order when the document is activated: text lines, text,
    // stream, file name. Text is parsed as UTF-8 whatever encoding it declares; bytes
    // (stream, file) honour their declaration and byte-order mark.
    QStringList XMLLines() const { return FXMLLines; }
    void SetXML(const QStringList &lines);
    QString FileName() const { return FFileName; }
    void SetFileName(const QString &fileName);

    // Parse and activate; EDOMParseError when the text is not well-formed or has a DOCTYPE.
    void LoadFromFile(const QString &fileName);
    void LoadFromXML(const QString &xml);
    void LoadFromStream(QIODevice &stream);
    void LoadFromBytes(const QByteArray &bytes);
    void SaveToFile(const QString &fileName) const;
    void SaveToXML(QString &xml) const;
    QString XML() const;

    bool Active() const { return FDOMDocument != nullptr; }
    void SetActive(bool active);

    unsigned Options() const { return FOptions; }
    void SetOptions(unsigned options) { FOptions = options; }
    QString NSPrefixBase() const { return FNSPrefixBase; }
    void SetNSPrefixBase(const QString &base) { FNSPrefixBase = base; }
    QString NodeIndentStr() const { return FNodeIndentStr; }
    void SetNodeIndentStr(const QString &s) { FNodeIndentStr = s; }

    // The first element child of the document node, or null.
    std::shared_ptr<TXMLNode> DocumentElement();
    // The top-level children (document element, comments, processing instructions).
    std::shared_ptr<TXMLNodeList> ChildNodes();
    std::shared_ptr<TXMLNode> Node();

    void RegisterDocBinding(const QString &tagName, const TNodeClass *docNodeClass,
        const QString &namespaceURI = QString());
    // Registers the binding, rebinds the node objects (or activates the document), makes
    // the root element when the document is empty and returns the document element.
    std::shared_ptr<TXMLNode> GetDocBinding(const QString &tagName, const TNodeClass *docNodeClass,
        const QString &namespaceURI = QString());

    // A handle to a node of this document that keeps the document alive.
    template <class T> std::shared_ptr<T> Handle(T *node)
    {
        return std::shared_ptr<T>(shared_from_this(), node);
    }

private:
    friend class TXMLNode;
    friend class TXMLNodeList;
    TXMLDocument();
    void CheckActive() const;
    void LoadData();
    void Parse(const QByteArray &bytes, bool isText, const QString &url);
    void ReleaseDOM();
    void Retire(std::unique_ptr<TXMLNode> node);
    void Retire(std::unique_ptr<TXMLNodeList> list);
    void Detach(_xmlNode *domNode);
    void FreeRetired();
    void FreeRetiredIfUnreferenced();
    QString GeneratedPrefix(const TXMLNode *scope) const;
    // A parsed name or namespace (UTF-8; null gives a null text) as text, shared: a
    // document repeats a few names thousands of times. Up to a bound, then converted.
    QString InternedText(const char *s, qsizetype size = -1);

    struct TTextHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view> {}(s); }
    };

    // First, so that it outlives every node object and list carved from it.
    std::unique_ptr<TNodeArena> FArena;
    _xmlDoc *FDOMDocument = nullptr;
    std::unique_ptr<TXMLNode> FDocumentNode;
    TNodeClassArray FDocBindings;
    QStringList FXMLLines;
    QString FText;
    bool FHasText = false;
    QByteArray FStreamBytes;
    bool FHasStream = false;
    QString FFileName;
    unsigned FOptions = doNodeAutoCreate | doAttrNull | doAutoPrefix | doNamespaceDecl;
    QString FNSPrefixBase = QStringLiteral("NS");
    QString FNodeIndentStr = QStringLiteral("  ");
    // Node objects, lists and DOM parts that left the tree: kept while node handles may
    // still reach them (until the document dies or no node handle is left).
    std::vector<std::unique_ptr<TXMLNode>> FRetiredNodes;
    std::vector<std::unique_ptr<TXMLNodeList>> FRetiredLists;
    std::vector<_xmlNode *> FDetached;
    std::vector<_xmlDoc *> FOldDOMs;
    std::unordered_map<std::string, QString, TTextHash, std::equal_to<>> FInterned;
};
using IXMLDocument = TXMLDocument;

// --- casts --------------------------------------------------------------------------------

template <class T> std::shared_ptr<T> XMLSupports(const std::shared_ptr<TXMLNode> &node)
{
    if (!node || !node->NodeClass()->InheritsFrom(&T::ClassInfo))
        return nullptr;
    return std::static_pointer_cast<T>(node);
}

template <class T> std::shared_ptr<T> XMLCast(const std::shared_ptr<TXMLNode> &node)
{
    if (!node)
        return nullptr;
    auto result = XMLSupports<T>(node);
    if (!result)
        throw EIntfCastError();
    return result;
}
