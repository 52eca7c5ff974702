#include "platform/xml_document.h"

#include "platform/byte_io.h"
#include "platform/text_encoding.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <functional>
#include <limits>
#include <string>
#include <system_error>
#include <unordered_map>

namespace platform::xml {
namespace detail {

// Finds an expression's compiled form from a view of its text, without
// making a string of it.
struct ExpressionHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

// What the walking face reads of an element, or of the document (always
// the first record). Links are record numbers, 0 for none; the strings are
// the library's own.
struct ElementRecord {
    enum class Children : std::uint8_t {
        None,
        SingleText, // one text or CDATA node, viewed in `text`
        Other,
    };

    pugi::xml_node_struct* node = nullptr;
    // Measured once: the name's length rules out most names at once.
    const char* name = "";
    const char* text = "";
    std::uint32_t nameSize = 0;
    std::uint32_t textSize = 0;
    std::uint32_t parent = 0;
    std::uint32_t firstChild = 0; // the first child element
    std::uint32_t nextSibling = 0; // the next sibling element
    Children children = Children::None;

    // Names are short: a plain loop beats a call of memcmp.
    bool named(std::string_view wanted) const
    {
        if (nameSize != wanted.size())
            return false;
        for (std::size_t i = 0; i < wanted.size(); ++i) {
            if (name[i] != wanted[i])
                return false;
        }
        return true;
    }
};

inline constexpr std::uint32_t kDocumentRecord = 1;

// The tree of the loaded document, and a second one that holds the detached
// nodes: the library has no nodes outside a document, and keeping them out of
// the tree keeps them out of every XPath selection. The index of the tree's
// elements serves the walking face.
struct DocumentData {
    pugi::xml_document tree;
    pugi::xml_document detached;
    // Every expression compiled once per document: an import asks the same
    // few expressions of every measure.
    std::unordered_map<std::string, pugi::xpath_query, ExpressionHash, std::equal_to<>> queries;
    // Raised by every change of the tree; the index describes the tree of
    // `indexedGeneration`. Record 0 stands for no record.
    std::uint64_t generation = 1;
    std::uint64_t indexedGeneration = 0;
    std::vector<ElementRecord> records;

    void changed() { ++generation; }
};

struct NodeAccess {
    static Node make(DocumentData* document, pugi::xml_node node)
    {
        Node handle;
        if (node) {
            handle.document_ = document;
            handle.node_ = node.internal_object();
        }
        return handle;
    }

    static Node make(DocumentData* document, const pugi::xpath_node& found)
    {
        Node handle = make(document, found.attribute() ? found.parent() : found.node());
        if (found.attribute() && !handle.isNull())
            handle.attribute_ = found.attribute().internal_object();
        return handle;
    }

    static DocumentData* document(const Node& handle) { return handle.document_; }

    static pugi::xml_node node(const Node& handle)
    {
        return pugi::xml_node(static_cast<pugi::xml_node_struct*>(handle.node_));
    }

    static pugi::xml_attribute attribute(const Node& handle)
    {
        return pugi::xml_attribute(static_cast<pugi::xml_attribute_struct*>(handle.attribute_));
    }

    static bool isAttribute(const Node& handle) { return handle.attribute_ != nullptr; }

    // The handle of a record of a fresh index; null for record 0.
    static Node make(DocumentData* document, std::uint32_t record)
    {
        Node handle;
        if (record != 0) {
            handle.document_ = document;
            handle.node_ = document->records[record].node;
            handle.record_ = record;
            handle.generation_ = document->generation;
        }
        return handle;
    }

    // The handle's record while the tree is as it was when the handle was
    // found; null when the library serves the handle.
    static const ElementRecord* record(const Node& handle)
    {
        if (handle.record_ == 0 || handle.generation_ != handle.document_->generation)
            return nullptr;
        return &handle.document_->records[handle.record_];
    }

    static std::uint32_t recordNumber(const Node& handle) { return handle.record_; }

    static void changed(const Node& handle)
    {
        if (handle.document_ != nullptr)
            handle.document_->changed();
    }
};

} // namespace detail

namespace {

using detail::DocumentData;
using detail::ElementRecord;
using detail::kDocumentRecord;
using detail::NodeAccess;

// Comments and processing instructions are kept so that children and siblings
// are those of the file; the DOCTYPE is skipped without being read.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_comments | pugi::parse_pi;

bool isWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Without the white space around it; a plain loop, as the texts are short.
std::string_view trimmed(std::string_view text)
{
    std::size_t first = 0;
    std::size_t end = text.size();
    while (first < end && isWhiteSpace(text[first]))
        ++first;
    while (end > first && isWhiteSpace(text[end - 1]))
        --end;
    return text.substr(first, end - first);
}

bool isDetachedTop(const Node& handle)
{
    const DocumentData* document = NodeAccess::document(handle);
    return document != nullptr && NodeAccess::node(handle).parent() == document->detached;
}

// The node after `node` in document order below `top`, descending into
// elements only when `descend`; null after the last one. Walks need no
// stack of their own, however deep the tree.
pugi::xml_node nextInDocumentOrder(pugi::xml_node node, pugi::xml_node top, bool descend, std::size_t& depth)
{
    if (descend && node.type() == pugi::node_element && node.first_child()) {
        ++depth;
        return node.first_child();
    }
    while (node != top) {
        if (node.next_sibling())
            return node.next_sibling();
        node = node.parent();
        --depth;
    }
    return {};
}

// The text and CDATA below `node`, in document order.
std::string descendantText(pugi::xml_node node)
{
    std::string text;
    std::size_t depth = 0;
    for (pugi::xml_node it = node.first_child(); it; it = nextInDocumentOrder(it, node, true, depth)) {
        const pugi::xml_node_type type = it.type();
        if (type == pugi::node_pcdata || type == pugi::node_cdata)
            text += it.value();
    }
    return text;
}

// The longest length a record holds: a longer name or text counts as this
// long, which no name asked for is.
constexpr std::uint32_t kLongestRecorded = std::numeric_limits<std::uint32_t>::max();

// The length of a name or text of the tree as a record holds it: a plain
// loop, as most are short.
std::uint32_t recordedLength(const char* text)
{
    std::uint32_t length = 0;
    while (length != kLongestRecorded && text[length] != '\0')
        ++length;
    return length;
}

// Makes the read index of a tree in the library's own walk, which follows
// its nodes directly, and stops at the first element nested more than
// `limit` levels deep. The walker counts the document's children as depth 0.
class IndexBuilder : public pugi::xml_tree_walker {
public:
    // Room is made for `capacity` elements at first.
    IndexBuilder(DocumentData& document, std::size_t limit, std::size_t capacity)
        : document_(document), limit_(limit), capacity_(capacity)
    {
    }

    bool begin(pugi::xml_node& node) override
    {
        auto& records = document_.records;
        records.clear();
        records.reserve(capacity_ + 2);
        records.emplace_back();
        records.emplace_back().node = node.internal_object();
        open_.assign(1, {kDocumentRecord, 0});
        return true;
    }

    bool for_each(pugi::xml_node& node) override
    {
        const auto level = static_cast<std::size_t>(depth());
        auto& records = document_.records;
        const pugi::xml_node_type type = node.type();
        ElementRecord& owner = records[open_[level].record];
        if (type == pugi::node_pcdata || type == pugi::node_cdata) {
            if (owner.children == ElementRecord::Children::None) {
                owner.text = node.value();
                owner.textSize = recordedLength(owner.text);
                // A text too long for the record is read from the tree.
                owner.children = owner.textSize != kLongestRecorded ? ElementRecord::Children::SingleText
                                                                    : ElementRecord::Children::Other;
            } else {
                owner.children = ElementRecord::Children::Other;
            }
            return true;
        }
        owner.children = ElementRecord::Children::Other;
        if (type != pugi::node_element)
            return true;
        if (level >= limit_) {
            deepest = node;
            return false;
        }
        const auto number = static_cast<std::uint32_t>(records.size());
        ElementRecord& record = records.emplace_back();
        record.node = node.internal_object();
        record.name = node.name();
        record.nameSize = recordedLength(record.name);
        OpenElement& parent = open_[level];
        record.parent = parent.record;
        (parent.lastChild == 0 ? records[parent.record].firstChild : records[parent.lastChild].nextSibling) = number;
        parent.lastChild = number;
        if (open_.size() < level + 2)
            open_.resize(level + 2);
        open_[level + 1] = {number, 0};
        return true;
    }

    void finish() { document_.indexedGeneration = document_.generation; }

    pugi::xml_node deepest;

private:
    // An element whose children the walk is among, and its last child
    // element linked so far.
    struct OpenElement {
        std::uint32_t record = 0;
        std::uint32_t lastChild = 0;
    };

    DocumentData& document_;
    std::size_t limit_;
    std::size_t capacity_;
    // The open element of each depth.
    std::vector<OpenElement> open_;
};

// What an element of MusicXML takes in its file at the least, with its end
// tag, text and indentation: the records are made room for once, mostly.
constexpr std::size_t kBytesPerElement = 16;

// Brings the read index up to date after changes of the tree.
void refreshIndex(DocumentData& document)
{
    if (document.indexedGeneration == document.generation)
        return;
    IndexBuilder builder(document, std::numeric_limits<std::size_t>::max(), document.records.size());
    document.tree.traverse(builder);
    builder.finish();
}

// Whether the library's name `name` is `wanted`, without measuring it first.
bool sameName(const char* name, std::string_view wanted)
{
    for (const char c : wanted) {
        if (*name != c)
            return false;
        ++name;
    }
    return *name == '\0';
}

// Whether `node` is an element of that name, or any element for an empty
// name. The name is compared first: it rules most nodes out, and only a
// processing instruction has a name without being an element.
bool isElementNamed(const pugi::xml_node& node, std::string_view name)
{
    if (name.empty())
        return node.type() == pugi::node_element;
    return sameName(node.name(), name) && node.type() == pugi::node_element;
}

pugi::xml_node firstElementFrom(pugi::xml_node node, std::string_view name)
{
    while (node && !isElementNamed(node, name))
        node = node.next_sibling();
    return node;
}

void removeChildren(pugi::xml_node node)
{
    while (pugi::xml_node child = node.first_child())
        node.remove_child(child);
}

Expected<Document, Error> parseFailure(const pugi::xml_parse_result& result)
{
    return Unexpected(Error{result.description(), static_cast<std::uint64_t>(result.offset)});
}

Expected<std::vector<Node>, Error> xpathFailure(std::string reason, std::optional<std::uint64_t> offset = {})
{
    return Unexpected(Error{std::move(reason), offset});
}

// What a character of a child path may be, read from one table.
enum PathChar : std::uint8_t { kOther = 0, kNameChar = 1, kNameStart = 2, kAnyName = 4, kSlash = 8 };

constexpr std::array<std::uint8_t, 256> kPathChars = [] {
    std::array<std::uint8_t, 256> table{};
    for (int c = 0; c < 256; ++c) {
        const bool nameStart = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool nameChar = nameStart || (c >= '0' && c <= '9') || c == '-' || c == '.';
        table[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>((nameChar ? kNameChar : 0)
            | (nameStart ? kNameStart : 0) | (c == '*' ? kAnyName : 0) | (c == '/' ? kSlash : 0));
    }
    return table;
}();

// Whether `xpath` is a plain child path: element names or "*" joined by
// "/", absolute when it starts with "/". These are most of what is asked,
// and walking the children gives their nodes in document order at once.
bool isPlainChildPath(std::string_view xpath)
{
    if (!xpath.empty() && xpath.front() == '/')
        xpath.remove_prefix(1);
    if (xpath.empty())
        return false;
    bool stepStart = true;
    for (const char c : xpath) {
        const std::uint8_t kind = kPathChars[static_cast<unsigned char>(c)];
        if ((kind & kSlash) != 0) {
            if (stepStart)
                return false;
            stepStart = true;
            continue;
        }
        if ((kind & (stepStart ? kNameStart | kAnyName : kNameChar)) == 0)
            return false;
        stepStart = false;
    }
    return !stepStart;
}

// A step of a child path names its elements, or every element as "*".
std::string_view stepName(std::string_view step)
{
    return step == "*" ? std::string_view() : step;
}

// Splits the first step off a child path.
std::string_view firstStep(std::string_view path, std::string_view& rest)
{
    const auto slash = path.find('/');
    rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    return stepName(path.substr(0, slash));
}

// Appends the nodes that the steps of `path` select below `node`, in
// document order.
void collectChildPath(const pugi::xml_node& node, std::string_view path, std::vector<pugi::xml_node>& found)
{
    std::string_view rest;
    const std::string_view name = firstStep(path, rest);
    for (pugi::xml_node child = firstElementFrom(node.first_child(), name); child;
        child = firstElementFrom(child.next_sibling(), name)) {
        if (rest.empty())
            found.push_back(child);
        else
            collectChildPath(child, rest, found);
    }
}

// The first node in document order that the steps of `path` select below
// `node`: the children's subtrees follow each other, so the depth-first walk
// meets it first.
pugi::xml_node firstAtChildPath(const pugi::xml_node& node, std::string_view path)
{
    std::string_view rest;
    const std::string_view name = firstStep(path, rest);
    for (pugi::xml_node child = firstElementFrom(node.first_child(), name); child;
        child = firstElementFrom(child.next_sibling(), name)) {
        if (rest.empty())
            return child;
        if (const pugi::xml_node found = firstAtChildPath(child, rest))
            return found;
    }
    return {};
}

// The node a child path starts from: the document for an absolute one.
pugi::xml_node childPathStart(pugi::xml_node context, std::string_view& xpath)
{
    if (xpath.front() != '/')
        return context;
    xpath.remove_prefix(1);
    return context.root();
}

std::vector<Node> walkChildPath(DocumentData* document, pugi::xml_node context, std::string_view xpath)
{
    const pugi::xml_node start = childPathStart(context, xpath);
    std::vector<pugi::xml_node> found;
    collectChildPath(start, xpath, found);
    std::vector<Node> nodes;
    nodes.reserve(found.size());
    for (const pugi::xml_node& each : found)
        nodes.push_back(NodeAccess::make(document, each));
    return nodes;
}

// The document's compiled form of an expression, compiled on first use. The
// library reports a syntax error and a lack of memory by throwing.
const pugi::xpath_query& compiledQuery(DocumentData* document, std::string_view xpath)
{
    const auto known = document->queries.find(xpath);
    if (known != document->queries.end())
        return known->second;
    std::string expression(xpath);
    pugi::xpath_query query(expression.c_str());
    return document->queries.emplace(std::move(expression), std::move(query)).first->second;
}

// Compiles an expression that must select nodes and hands it to `run`. A
// syntax error, an expression of another type and a lack of memory all
// become failures here.
template <typename Result, typename Run>
Expected<Result, Error> withNodeQuery(DocumentData* document, std::string_view xpath, Run run)
{
    try {
        const pugi::xpath_query& query = compiledQuery(document, xpath);
        if (query.return_type() != pugi::xpath_type_node_set)
            return Unexpected(Error{"The expression does not select nodes", 0});
        return run(query);
    } catch (const pugi::xpath_exception& error) {
        return Unexpected(Error{error.result().description(), static_cast<std::uint64_t>(error.result().offset)});
    } catch (const std::exception& error) {
        return Unexpected(Error{error.what(), std::nullopt});
    }
}

// Every node of an expression, in document order.
Expected<std::vector<Node>, Error> evaluateAll(DocumentData* document, const pugi::xpath_node& context,
    std::string_view xpath)
{
    if (!context.attribute() && isPlainChildPath(xpath))
        return walkChildPath(document, context.node(), xpath);
    return withNodeQuery<std::vector<Node>>(document, xpath, [&](const pugi::xpath_query& query) {
        pugi::xpath_node_set found = query.evaluate_node_set(context);
        found.sort();
        std::vector<Node> nodes;
        nodes.reserve(found.size());
        for (const pugi::xpath_node& each : found)
            nodes.push_back(NodeAccess::make(document, each));
        return nodes;
    });
}

// The first node of an expression in document order, found without
// gathering the others.
Expected<Node, Error> evaluateFirst(DocumentData* document, const pugi::xpath_node& context, std::string_view xpath)
{
    if (!context.attribute() && isPlainChildPath(xpath)) {
        const pugi::xml_node start = childPathStart(context.node(), xpath);
        return NodeAccess::make(document, firstAtChildPath(start, xpath));
    }
    return withNodeQuery<Node>(document, xpath, [&](const pugi::xpath_query& query) {
        return NodeAccess::make(document, query.evaluate_node(context));
    });
}

// The first element from `record` on among its siblings that has that
// name (any name when empty); 0 when none.
std::uint32_t elementFrom(const DocumentData& document, std::uint32_t record, std::string_view name)
{
    while (record != 0 && !name.empty() && !document.records[record].named(name))
        record = document.records[record].nextSibling;
    return record;
}

// Every element below `top` named one of `names`, in document order. The
// index is made in document order, so the elements below `top` are the
// records from `top` up to the next sibling of `top` or of its nearest
// ancestor that has one.
std::vector<Node> indexedDescendants(DocumentData* document, std::uint32_t top, std::span<const std::string_view> names)
{
    const auto& records = document->records;
    std::uint32_t end = top;
    while (end != 0 && records[end].nextSibling == 0)
        end = records[end].parent;
    const std::size_t last = end == 0 ? records.size() : records[end].nextSibling;
    std::vector<Node> found;
    for (std::size_t record = std::size_t{top} + 1; record < last; ++record) {
        const ElementRecord& each = records[record];
        if (std::any_of(names.begin(), names.end(), [&each](std::string_view wanted) { return each.named(wanted); }))
            found.push_back(NodeAccess::make(document, static_cast<std::uint32_t>(record)));
    }
    return found;
}

std::string_view withoutLeadingSlash(std::string_view xpath)
{
    return xpath.front() == '/' ? xpath.substr(1) : xpath;
}

// firstAtChildPath over the read index.
std::uint32_t indexedFirstAtChildPath(const DocumentData& document, std::uint32_t record, std::string_view path)
{
    std::string_view rest;
    const std::string_view name = firstStep(path, rest);
    for (std::uint32_t child = elementFrom(document, document.records[record].firstChild, name); child != 0;
        child = elementFrom(document, document.records[child].nextSibling, name)) {
        if (rest.empty())
            return child;
        if (const std::uint32_t found = indexedFirstAtChildPath(document, child, rest))
            return found;
    }
    return 0;
}

// collectChildPath over the read index.
void indexedCollectChildPath(DocumentData* document, std::uint32_t record, std::string_view path, std::vector<Node>& found)
{
    std::string_view rest;
    const std::string_view name = firstStep(path, rest);
    for (std::uint32_t child = elementFrom(*document, document->records[record].firstChild, name); child != 0;
        child = elementFrom(*document, document->records[child].nextSibling, name)) {
        if (rest.empty())
            found.push_back(NodeAccess::make(document, child));
        else
            indexedCollectChildPath(document, child, rest, found);
    }
}

std::vector<Node> indexedChildPath(DocumentData* document, std::uint32_t context, std::string_view xpath)
{
    std::vector<Node> found;
    indexedCollectChildPath(document, xpath.front() == '/' ? kDocumentRecord : context, withoutLeadingSlash(xpath), found);
    return found;
}

// Whether an element's children are one text node of exactly `text`:
// setting that text again leaves the tree as it is.
bool holdsOnlyText(const pugi::xml_node& element, std::string_view text)
{
    const pugi::xml_node only = element.first_child();
    return only && !only.next_sibling() && only.type() == pugi::node_pcdata && std::string_view(only.value()) == text;
}

// The node an expression is evaluated from.
pugi::xpath_node contextOf(const Node& handle)
{
    return NodeAccess::isAttribute(handle)
        ? pugi::xpath_node(NodeAccess::attribute(handle), NodeAccess::node(handle))
        : pugi::xpath_node(NodeAccess::node(handle));
}

} // namespace

NodeType Node::type() const
{
    if (isNull())
        return NodeType::None;
    if (NodeAccess::record(*this) != nullptr)
        return NodeAccess::recordNumber(*this) == detail::kDocumentRecord ? NodeType::Document : NodeType::Element;
    if (NodeAccess::isAttribute(*this))
        return NodeType::Attribute;
    switch (NodeAccess::node(*this).type()) {
    case pugi::node_document:
        return NodeType::Document;
    case pugi::node_element:
        return NodeType::Element;
    case pugi::node_pcdata:
        return NodeType::Text;
    case pugi::node_cdata:
        return NodeType::CData;
    case pugi::node_comment:
        return NodeType::Comment;
    case pugi::node_pi:
        return NodeType::ProcessingInstruction;
    default:
        return NodeType::None;
    }
}

std::string Node::name() const
{
    switch (type()) {
    case NodeType::None:
        return {};
    case NodeType::Document:
        return "#document";
    case NodeType::Attribute:
        return NodeAccess::attribute(*this).name();
    case NodeType::Text:
        return "#text";
    case NodeType::CData:
        return "#cdata-section";
    case NodeType::Comment:
        return "#comment";
    case NodeType::Element:
    case NodeType::ProcessingInstruction:
        break;
    }
    return NodeAccess::node(*this).name();
}

std::string Node::text() const
{
    switch (type()) {
    case NodeType::None:
        return {};
    case NodeType::Attribute:
        return NodeAccess::attribute(*this).value();
    case NodeType::Document:
    case NodeType::Element:
        return std::string(trimmed(descendantText(NodeAccess::node(*this))));
    case NodeType::Text:
        return std::string(trimmed(NodeAccess::node(*this).value()));
    case NodeType::CData:
    case NodeType::Comment:
    case NodeType::ProcessingInstruction:
        break;
    }
    return NodeAccess::node(*this).value();
}

std::string Node::textCp1252() const
{
    return utf8ToCp1252(text());
}

bool Node::setText(std::string_view text)
{
    if (type() == NodeType::Element && holdsOnlyText(NodeAccess::node(*this), text))
        return true;
    NodeAccess::changed(*this);
    switch (type()) {
    case NodeType::None:
    case NodeType::Document:
        return false;
    case NodeType::Attribute:
        return NodeAccess::attribute(*this).set_value(text.data(), text.size());
    case NodeType::Element: {
        pugi::xml_node node = NodeAccess::node(*this);
        removeChildren(node);
        return text.empty() || node.append_child(pugi::node_pcdata).set_value(text.data(), text.size());
    }
    case NodeType::Text:
    case NodeType::CData:
    case NodeType::Comment:
    case NodeType::ProcessingInstruction:
        break;
    }
    return NodeAccess::node(*this).set_value(text.data(), text.size());
}

std::optional<std::string> Node::attribute(std::string_view name) const
{
    if (type() != NodeType::Element)
        return std::nullopt;
    const pugi::xml_attribute found = NodeAccess::node(*this).attribute(std::string(name).c_str());
    if (!found)
        return std::nullopt;
    return std::string(found.value());
}

bool Node::setAttribute(std::string_view name, std::string_view value)
{
    if (type() != NodeType::Element || name.empty())
        return false;
    NodeAccess::changed(*this);
    pugi::xml_node node = NodeAccess::node(*this);
    const std::string key(name);
    pugi::xml_attribute target = node.attribute(key.c_str());
    if (!target)
        target = node.append_attribute(key.c_str());
    return target && target.set_value(value.data(), value.size());
}

bool Node::removeAttribute(std::string_view name)
{
    if (type() != NodeType::Element)
        return false;
    NodeAccess::changed(*this);
    NodeAccess::node(*this).remove_attribute(std::string(name).c_str());
    return true;
}

std::string_view Node::elementName() const
{
    if (const detail::ElementRecord* record = NodeAccess::record(*this))
        return {record->name, record->nameSize};
    if (isNull() || NodeAccess::isAttribute(*this))
        return {};
    const pugi::xml_node node = NodeAccess::node(*this);
    return node.type() == pugi::node_element ? std::string_view(node.name()) : std::string_view();
}

Node Node::firstElement() const
{
    return firstElement(std::string_view());
}

Node Node::firstElement(std::string_view name) const
{
    if (const detail::ElementRecord* record = NodeAccess::record(*this))
        return NodeAccess::make(document_, elementFrom(*document_, record->firstChild, name));
    if (NodeAccess::isAttribute(*this))
        return {};
    return NodeAccess::make(document_, firstElementFrom(NodeAccess::node(*this).first_child(), name));
}

Node Node::nextElement() const
{
    return nextElement(std::string_view());
}

Node Node::nextElement(std::string_view name) const
{
    if (const detail::ElementRecord* record = NodeAccess::record(*this))
        return NodeAccess::make(document_, elementFrom(*document_, record->nextSibling, name));
    if (NodeAccess::isAttribute(*this) || isDetachedTop(*this))
        return {};
    return NodeAccess::make(document_, firstElementFrom(NodeAccess::node(*this).next_sibling(), name));
}

void Node::firstElementsNamed(std::span<const std::string_view> names, std::span<Node> found) const
{
    std::fill(found.begin(), found.end(), Node());
    if (isNull() || NodeAccess::isAttribute(*this))
        return;
    const std::size_t count = std::min(names.size(), found.size());
    if (const detail::ElementRecord* record = NodeAccess::record(*this)) {
        const auto& records = document_->records;
        for (std::uint32_t child = record->firstChild; child != 0; child = records[child].nextSibling) {
            const ElementRecord& each = records[child];
            for (std::size_t i = 0; i < count; ++i) {
                if (!each.named(names[i]))
                    continue;
                if (found[i].isNull())
                    found[i] = NodeAccess::make(document_, child);
                break;
            }
        }
        return;
    }
    for (pugi::xml_node child = NodeAccess::node(*this).first_child(); child; child = child.next_sibling()) {
        const char* name = child.name();
        for (std::size_t i = 0; i < count; ++i) {
            if (!sameName(name, names[i]))
                continue;
            if (found[i].isNull() && child.type() == pugi::node_element)
                found[i] = NodeAccess::make(document_, child);
            break;
        }
    }
}

namespace {

// Gathers the elements of the given names in the library's own walk, which
// follows its nodes directly.
class NamedElementCollector : public pugi::xml_tree_walker {
public:
    NamedElementCollector(DocumentData* document, std::span<const std::string_view> names)
        : document_(document), names_(names)
    {
    }

    bool for_each(pugi::xml_node& node) override
    {
        const char* name = node.name();
        for (const std::string_view wanted : names_) {
            if (sameName(name, wanted) && node.type() == pugi::node_element) {
                found.push_back(NodeAccess::make(document_, node));
                break;
            }
        }
        return true;
    }

    std::vector<Node> found;

private:
    DocumentData* document_;
    std::span<const std::string_view> names_;
};

} // namespace

std::vector<Node> Node::descendantElements(std::span<const std::string_view> names) const
{
    if (NodeAccess::record(*this) != nullptr)
        return indexedDescendants(document_, NodeAccess::recordNumber(*this), names);
    if (isNull() || NodeAccess::isAttribute(*this))
        return {};
    NamedElementCollector collector(document_, names);
    NodeAccess::node(*this).traverse(collector);
    return std::move(collector.found);
}

std::optional<std::string_view> Node::attributeView(std::string_view name) const
{
    if (isNull() || NodeAccess::isAttribute(*this))
        return std::nullopt;
    const pugi::xml_node node = NodeAccess::node(*this);
    if (node.type() != pugi::node_element)
        return std::nullopt;
    for (pugi::xml_attribute each = node.first_attribute(); each; each = each.next_attribute()) {
        if (sameName(each.name(), name))
            return std::string_view(each.value());
    }
    return std::nullopt;
}

std::string_view Node::valueView(std::string& scratch) const
{
    if (const detail::ElementRecord* record = NodeAccess::record(*this)) {
        if (record->children != detail::ElementRecord::Children::Other)
            return {record->text, record->textSize};
        scratch = descendantText(NodeAccess::node(*this));
        return scratch;
    }
    if (isNull() || NodeAccess::isAttribute(*this))
        return {};
    const pugi::xml_node node = NodeAccess::node(*this);
    const pugi::xml_node only = node.first_child();
    if (!only)
        return {};
    const pugi::xml_node_type onlyType = only.type();
    if (!only.next_sibling() && (onlyType == pugi::node_pcdata || onlyType == pugi::node_cdata))
        return only.value();
    scratch = descendantText(node);
    return scratch;
}

bool Node::anyAttribute(std::string_view name, bool (*test)(std::string_view value)) const
{
    if (type() != NodeType::Element)
        return false;
    for (pugi::xml_attribute each = NodeAccess::node(*this).first_attribute(); each; each = each.next_attribute()) {
        if (sameName(each.name(), name) && test(each.value()))
            return true;
    }
    return false;
}

std::string_view Node::textView(std::string& scratch) const
{
    if (const detail::ElementRecord* record = NodeAccess::record(*this)) {
        if (record->children != detail::ElementRecord::Children::Other)
            return trimmed({record->text, record->textSize});
        scratch = descendantText(NodeAccess::node(*this));
        return trimmed(scratch);
    }
    const pugi::xml_node node = NodeAccess::node(*this);
    const pugi::xml_node_type kind = isNull() || NodeAccess::isAttribute(*this) ? pugi::node_null : node.type();
    if (kind == pugi::node_element || kind == pugi::node_document) {
        const pugi::xml_node only = node.first_child();
        if (!only)
            return {};
        const pugi::xml_node_type onlyType = only.type();
        if (!only.next_sibling() && (onlyType == pugi::node_pcdata || onlyType == pugi::node_cdata))
            return trimmed(only.value());
        scratch = descendantText(node);
        return trimmed(scratch);
    }
    scratch = text();
    return scratch;
}

std::vector<Node> Node::children() const
{
    std::vector<Node> nodes;
    if (NodeAccess::isAttribute(*this))
        return nodes;
    for (pugi::xml_node child : NodeAccess::node(*this).children())
        nodes.push_back(NodeAccess::make(document_, child));
    return nodes;
}

Node Node::firstChild() const
{
    if (NodeAccess::isAttribute(*this))
        return {};
    return NodeAccess::make(document_, NodeAccess::node(*this).first_child());
}

Node Node::nextSibling() const
{
    if (NodeAccess::isAttribute(*this) || isDetachedTop(*this))
        return {};
    return NodeAccess::make(document_, NodeAccess::node(*this).next_sibling());
}

Node Node::parent() const
{
    if (const detail::ElementRecord* record = NodeAccess::record(*this))
        return NodeAccess::make(document_, record->parent);
    if (NodeAccess::isAttribute(*this) || isDetachedTop(*this))
        return {};
    return NodeAccess::make(document_, NodeAccess::node(*this).parent());
}

Expected<std::vector<Node>, Error> Node::selectNodes(std::string_view xpath) const
{
    if (isNull())
        return xpathFailure("No node to select from");
    if (NodeAccess::record(*this) != nullptr && isPlainChildPath(xpath))
        return indexedChildPath(document_, NodeAccess::recordNumber(*this), xpath);
    return evaluateAll(document_, contextOf(*this), xpath);
}

Expected<Node, Error> Node::selectSingleNode(std::string_view xpath) const
{
    if (isNull())
        return Unexpected(Error{"No node to select from", std::nullopt});
    if (NodeAccess::record(*this) != nullptr && isPlainChildPath(xpath)) {
        const std::uint32_t start = xpath.front() == '/' ? detail::kDocumentRecord : NodeAccess::recordNumber(*this);
        return NodeAccess::make(document_, indexedFirstAtChildPath(*document_, start, withoutLeadingSlash(xpath)));
    }
    return evaluateFirst(document_, contextOf(*this), xpath);
}

Node Node::clone() const
{
    const NodeType kind = type();
    if (kind == NodeType::None || kind == NodeType::Document || kind == NodeType::Attribute)
        return {};
    return NodeAccess::make(document_, document_->detached.append_copy(NodeAccess::node(*this)));
}

Node Node::insertBefore(Node child, Node before)
{
    const NodeType kind = type();
    const NodeType childKind = child.type();
    if ((kind != NodeType::Element && kind != NodeType::Document) || childKind == NodeType::None
        || childKind == NodeType::Document || childKind == NodeType::Attribute || NodeAccess::isAttribute(before))
        return {};
    pugi::xml_node parent = NodeAccess::node(*this);
    const pugi::xml_node moved = NodeAccess::node(child);
    const pugi::xml_node next = NodeAccess::node(before);
    if (!before.isNull() && next.parent() != parent)
        return {};
    NodeAccess::changed(*this);
    // The library moves nodes only within one document; a node of another
    // tree (a detached one) is copied in instead.
    const bool sameTree = moved.root() == parent.root();
    pugi::xml_node placed;
    if (before.isNull())
        placed = sameTree ? parent.append_move(moved) : parent.append_copy(moved);
    else
        placed = sameTree ? parent.insert_move_before(moved, next) : parent.insert_copy_before(moved, next);
    return NodeAccess::make(document_, placed);
}

bool Node::removeChild(Node child)
{
    if (NodeAccess::isAttribute(*this) || isNull() || child.isNull() || NodeAccess::isAttribute(child))
        return false;
    NodeAccess::changed(*this);
    return NodeAccess::node(*this).remove_child(NodeAccess::node(child));
}

Document::Document(std::unique_ptr<DocumentData> data) : data_(std::move(data)) {}
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;
Document::~Document() = default;

Expected<Document, Error> Document::loadFile(const std::filesystem::path& path, std::uint64_t maxBytes)
{
    // Only a regular file: opening a named pipe or a device could block or
    // never end.
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found)
        error = std::make_error_code(std::errc::no_such_file_or_directory);
    if (error)
        return Unexpected(Error{path.string() + ": " + error.message(), {}});
    if (!std::filesystem::is_regular_file(status))
        return Unexpected(Error{path.string() + ": not a regular file", {}});
    try {
        FileSource source(path);
        if (source.size() > maxBytes)
            return Unexpected(Error{path.string() + ": the file is too large", {}});
        return loadBytes(source.readAll());
    } catch (const FileError& failure) {
        return Unexpected(Error{failure.what(), {}});
    }
}

Expected<Document, Error> Document::loadBytes(std::span<const std::uint8_t> bytes)
{
    auto data = std::make_unique<DocumentData>();
    const pugi::xml_parse_result result = data->tree.load_buffer(bytes.data(), bytes.size(), kParseOptions);
    if (!result)
        return parseFailure(result);
    IndexBuilder builder(*data, kMaxNestingDepth, bytes.size() / kBytesPerElement);
    data->tree.traverse(builder);
    if (const pugi::xml_node deep = builder.deepest) {
        return Unexpected(Error{"The document nests elements deeper than " + std::to_string(kMaxNestingDepth)
                + " levels", static_cast<std::uint64_t>(deep.offset_debug())});
    }
    builder.finish();
    return Document(std::move(data));
}

Expected<Document, Error> Document::loadBytes(std::string_view bytes)
{
    return loadBytes(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

Node Document::root() const
{
    if (!data_)
        return {};
    refreshIndex(*data_);
    return NodeAccess::make(data_.get(), detail::kDocumentRecord);
}

Node Document::documentElement() const
{
    if (!data_)
        return {};
    refreshIndex(*data_);
    return NodeAccess::make(data_.get(), data_->records[detail::kDocumentRecord].firstChild);
}

Node Document::createElement(std::string_view name)
{
    if (!data_ || name.empty())
        return {};
    pugi::xml_node element = data_->detached.append_child(pugi::node_element);
    element.set_name(std::string(name).c_str());
    return NodeAccess::make(data_.get(), element);
}

} // namespace platform::xml
