// An XML document object model with XPath 1.0 selection, for reading
// MusicXML, and a cheap face for walking it in one pass (elements by name,
// names, texts and attributes viewed in place, without allocating). Loading never fetches anything: a DOCTYPE and its external DTD are
// skipped unread, and only the five predefined entities and character
// references are expanded; a reference to any other entity stays in the text
// as written. White-space-only text between elements is dropped at load.
//
// The walking face reads a compact index of the elements (their names,
// links and single texts) that loading makes in the same walk that checks
// the nesting depth, so that a step reads memory instead of calling into the
// XML library; attributes are read from the library's tree. The index holds
// each element's name as a number that the document gives every name it
// meets, so that a walk compares numbers. A change of the tree sets the index aside:
// handles taken before the change are served by the library, and root() and
// documentElement() make the index anew (one walk of the tree), so the
// handles found from them are fast again.
//
// Texts are UTF-8. Operations that outside input can make fail return an
// Expected or a null handle; none of them throws because of a document's
// content.
#pragma once

#include "platform/expected.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::xml {

// Largest file loadFile reads; MusicXML of a large orchestral score stays far
// below it, and the parsed tree takes a few times the file's size.
inline constexpr std::uint64_t kMaxDocumentBytes = std::uint64_t{256} << 20;

// Deepest nesting of elements a loaded document may have; MusicXML nests a
// dozen levels. Deeper documents are refused, so that no walk of the tree
// can run out of stack.
inline constexpr std::size_t kMaxNestingDepth = 1000;

// Why a load or an XPath expression failed, in English.
struct Error {
    std::string reason;
    // Where the fault was found: a byte of the document (counted in its UTF-8
    // form, which is the file's own bytes for a UTF-8 file) or a character of
    // the XPath expression; none for a file that could not be read.
    std::optional<std::uint64_t> offset;
};

enum class NodeType {
    None, // the null handle
    Document,
    Element,
    Attribute,
    Text,
    CData,
    Comment,
    ProcessingInstruction,
};

namespace detail {
struct DocumentData;
struct NodeAccess;
} // namespace detail

class FirstChildSlots;

// A fixed list of element names that walks look for together, so that each
// step of a walk compares numbers instead of names. The names of a set are
// numbered once for the process when it is made, and every document loaded
// afterwards starts with those numbers; a document loaded before the set
// numbers its names the first time a walk asks for it. Make a set once (a
// static constant, as a rule) and use it as often as needed, on any thread.
class NameSet {
public:
    NameSet(std::initializer_list<std::string_view> names);
    NameSet(const NameSet&) = delete;
    NameSet& operator=(const NameSet&) = delete;

    std::size_t size() const { return names_.size(); }

private:
    friend struct detail::NodeAccess;

    std::vector<std::string> names_;
    // Each name's hash as a document numbers names, made once here.
    std::vector<std::uint32_t> hashes_;
    // Tells apart the sets a document has numbered, also a set made later
    // where an ended one stood.
    std::uint64_t serial_;
    // The place in the set of each number the process gave its names (-1
    // for a name not in it), for the documents that started with them;
    // unused when the process holds too many names to number these.
    std::vector<int> places_;
    // How many places the registry's numbers gave the set, told by one
    // compare; the largest size when it gave none.
    std::size_t registeredPlaces_ = static_cast<std::size_t>(-1);
};

// A handle to a node of a Document: a cheap value, equal to another handle of
// the same node. The default handle is null ("no node"); every operation on it
// reads as empty and every change fails. A handle stays valid while its
// Document lives and its node has not been removed.
//
// A node is in the document's tree or detached: made by createElement() or
// clone() and not yet placed. insertBefore() and appendChild() move a node of
// the same tree; a detached node is copied in, and the copy they return is the
// node in the tree from then on (the detached original stays detached).
class Node {
public:
    Node() = default;

    bool isNull() const { return node_ == nullptr; }
    explicit operator bool() const { return !isNull(); }
    // Handles of one node are equal whether or not the index serves them.
    bool operator==(const Node& other) const
    {
        return document_ == other.document_ && node_ == other.node_ && attribute_ == other.attribute_;
    }

    NodeType type() const;
    // The element's or attribute's name; "#text", "#cdata-section",
    // "#comment", "#document", or a processing instruction's target.
    std::string name() const;

    // An element's or the document's text: the text and CDATA of all its
    // descendants in document order, with the white space around the whole
    // removed (comments and processing instructions do not count). A text
    // node's text without its surrounding white space; a CDATA section's,
    // comment's or attribute's value as it stands.
    std::string text() const;
    // text() in the program's Windows-1252: characters it lacks become '?'.
    std::string textCp1252() const;
    // Replaces an element's children by one text node (none for an empty
    // text), or sets the value of any other node but the document.
    [[nodiscard]] bool setText(std::string_view text);

    // An element's attribute value; none when absent or not an element.
    std::optional<std::string> attribute(std::string_view name) const;
    // Adds or replaces an element's attribute.
    [[nodiscard]] bool setAttribute(std::string_view name, std::string_view value);
    // Removes an element's attribute; an absent one is no failure. False only
    // when the node is not an element.
    [[nodiscard]] bool removeAttribute(std::string_view name);

    // The cheap face for walking a tree in one pass: no copies, no
    // allocation. An element's name, valid while the document lives and the
    // element keeps its name; empty for every other node.
    std::string_view elementName() const;
    bool isElement() const { return type() == NodeType::Element; }
    // The first child element, or the first of that name; null when none
    // (always for an attribute).
    Node firstElement() const;
    Node firstElement(std::string_view name) const;
    // The next sibling element, or the next of that name; null after the
    // last one.
    Node nextElement() const;
    Node nextElement(std::string_view name) const;
    // The next sibling element of this element's name; null after the last
    // one and for every other node.
    Node nextOfSameName() const;
    // The first child element of each of `names` into the same place of
    // `found` (null where there is none), in one walk over the children.
    // `found` has a place for every name.
    void firstElementsNamed(std::span<const std::string_view> names, std::span<Node> found) const;
    // Every element below this node named one of `names`, in document order,
    // found in one walk over the whole subtree.
    std::vector<Node> descendantElements(std::span<const std::string_view> names) const;
    // The same walks for the names of a set: the first child element, or
    // the next sibling element, named one of them; the first child of each
    // name; every element below.
    Node firstElement(const NameSet& names) const;
    Node nextElement(const NameSet& names) const;
    void firstElementsNamed(const NameSet& names, std::span<Node> found) const;
    std::vector<Node> descendantElements(const NameSet& names) const;
    // The place of the element's name in `names` (the first, if the set
    // repeats it); -1 for another name and for a node that is no element.
    int nameIndexIn(const NameSet& names) const;
    // attribute() viewing the document's own characters; valid until the
    // attribute changes.
    std::optional<std::string_view> attributeView(std::string_view name) const;
    // Whether some attribute of that name passes `test`: a file may repeat an
    // attribute, and XPath compares every one of them.
    bool anyAttribute(std::string_view name, bool (*test)(std::string_view value)) const;
    // text() without a copy when an element holds a single text node (as
    // nearly every MusicXML element with text does): then a view of the
    // document's own characters, else of `scratch`, which receives the
    // gathered text. Valid until the node or `scratch` changes.
    std::string_view textView(std::string& scratch) const;
    // The text of every text and CDATA node below, joined and not trimmed:
    // what XPath compares an element's value by. A view like textView's.
    std::string_view valueView(std::string& scratch) const;

    // The child nodes in document order; none for an attribute.
    std::vector<Node> children() const;
    Node firstChild() const;
    Node nextSibling() const;
    // The parent element, or the document for the root element; null for the
    // document, an attribute and a detached node.
    Node parent() const;

    // XPath 1.0 evaluated with this node as the context; an absolute path
    // starts at the node's document. The nodes come in document order. An
    // expression that does not parse or does not give nodes is a failure.
    Expected<std::vector<Node>, Error> selectNodes(std::string_view xpath) const;
    // The first of selectNodes() in document order; null when none.
    Expected<Node, Error> selectSingleNode(std::string_view xpath) const;

    // A detached deep copy of this node; null for the document, an attribute
    // and the null handle.
    Node clone() const;
    // Places `child` before `before` (a child of this node) or, when `before`
    // is null, as the last child. Returns the placed node; null when this node
    // cannot hold it (not an element or the document, `before` not a child,
    // `child` an ancestor of this node, a document or an attribute).
    [[nodiscard]] Node insertBefore(Node child, Node before);
    [[nodiscard]] Node appendChild(Node child) { return insertBefore(child, Node()); }
    // Removes a child with everything below it; its handles become invalid.
    [[nodiscard]] bool removeChild(Node child);

private:
    friend struct detail::NodeAccess;
    friend class FirstChildSlots;

    Node(detail::DocumentData* document, void* node, std::uint32_t record, std::uint64_t generation)
        : document_(document), node_(node), record_(record), generation_(generation)
    {
    }

    // The library's node and attribute handles are kept as opaque pointers
    // so that this header does not depend on it. For an attribute, node_ is
    // its element.
    detail::DocumentData* document_ = nullptr;
    void* node_ = nullptr;
    void* attribute_ = nullptr;
    // The node's entry in the document's read index and the state of the
    // tree it was found in; 0 when the library serves the handle. The entry
    // serves only while the tree has not changed since.
    std::uint32_t record_ = 0;
    std::uint64_t generation_ = 0;
};

// What FirstChildren keeps besides its places, and the walk that fills
// them; a base of its own, so that the walk is made once for every size.
class FirstChildSlots {
protected:
    FirstChildSlots() = default;

    // Finds the first child element of `parent` of each name of `names`
    // whose place is below records.size(): for a handle the index serves,
    // its record number and node into the same places of `records`, which
    // the caller has filled with 0 (none), and `nodes`; for any other
    // handle, its node (null for none) into `nodes`.
    void read(const Node& parent, const NameSet& names, std::span<std::uint32_t> records, std::span<void*> nodes);

    // The handle of a place as read(); `node` is read only when it was set.
    Node handleOf(std::uint32_t record, void* node) const
    {
        if (indexed_)
            return record == 0 ? Node() : Node(document_, node, record, generation_);
        return node == nullptr ? Node() : Node(document_, node, 0, 0);
    }

    bool holds(std::uint32_t record, const void* node) const { return indexed_ ? record != 0 : node != nullptr; }

private:
    void readFromLibrary(const Node& parent, const NameSet& names, std::span<void*> nodes);

    detail::DocumentData* document_ = nullptr;
    std::uint64_t generation_ = 0;
    bool indexed_ = true;
};

// The first child element of each of a set's names, as firstElementsNamed()
// finds them, kept as record numbers of the document's index: a walk over
// many elements clears a few bytes a name instead of a handle, and makes a
// handle only for the places that are asked for. The set's names from
// place `Places` on are not looked for.
template <std::size_t Places>
class FirstChildren : private FirstChildSlots {
public:
    // Fills every place from the children of `parent`; every place is null
    // for a null handle or one that is no element or document.
    void readFrom(const Node& parent, const NameSet& names)
    {
        records_.fill(0);
        read(parent, names, records_, nodes_);
    }

    // The first child of the name at `place`; null when there is none.
    Node operator[](std::size_t place) const { return handleOf(records_[place], nodes_[place]); }
    // Whether the name at `place` has a child: !(*this)[place].isNull().
    bool has(std::size_t place) const { return holds(records_[place], nodes_[place]); }

private:
    std::array<std::uint32_t, Places> records_{};
    std::array<void*, Places> nodes_{};
};

class Document {
public:
    // Reads and parses a file of at most maxBytes bytes. The encoding comes
    // from the byte-order mark or the XML declaration; UTF-8 when neither.
    static Expected<Document, Error> loadFile(const std::filesystem::path& path,
        std::uint64_t maxBytes = kMaxDocumentBytes);
    // Parses bytes held in memory, decoded as a file's would be. A document
    // nested deeper than kMaxNestingDepth is a failure.
    static Expected<Document, Error> loadBytes(std::span<const std::uint8_t> bytes);
    static Expected<Document, Error> loadBytes(std::string_view bytes);

    Document(Document&&) noexcept;
    Document& operator=(Document&&) noexcept;
    ~Document();

    // The document node: the parent of the root element.
    Node root() const;
    // The root element.
    Node documentElement() const;
    // A new detached element; null for an empty name.
    Node createElement(std::string_view name);

private:
    explicit Document(std::unique_ptr<detail::DocumentData> data);

    std::unique_ptr<detail::DocumentData> data_;
};

} // namespace platform::xml
