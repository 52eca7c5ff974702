#include "platform/xml_document.h"

#include "platform/byte_io.h"
#include "platform/text_encoding.h"

#include <pugixml.hpp>

#include <algorithm>
#include <exception>
#include <functional>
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

// The tree of the loaded document, and a second one that holds the detached
// nodes: the library has no nodes outside a document, and keeping them out of
// the tree keeps them out of every XPath selection.
struct DocumentData {
    pugi::xml_document tree;
    pugi::xml_document detached;
    // Every expression compiled once per document: an import asks the same
    // few expressions of every measure.
    std::unordered_map<std::string, pugi::xpath_query, ExpressionHash, std::equal_to<>> queries;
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
};

} // namespace detail

namespace {

using detail::DocumentData;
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

// Stops at the first element nested more than `limit` levels deep. The
// library's own walk follows its nodes directly, which costs a small part of
// the parse; the walker counts the document's children as depth 0.
class DeepElementFinder : public pugi::xml_tree_walker {
public:
    explicit DeepElementFinder(std::size_t limit) : limit_(static_cast<int>(limit)) {}

    bool for_each(pugi::xml_node& node) override
    {
        if (depth() < limit_ || node.type() != pugi::node_element)
            return true;
        found = node;
        return false;
    }

    pugi::xml_node found;

private:
    int limit_;
};

// The first element of `document` nested more than `limit` levels deep; null
// when there is none.
pugi::xml_node elementDeeperThan(pugi::xml_node document, std::size_t limit)
{
    DeepElementFinder finder(limit);
    document.traverse(finder);
    return finder.found;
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
        if (c == '/') {
            if (stepStart)
                return false;
            stepStart = true;
            continue;
        }
        const bool nameStart = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool nameChar = nameStart || (c >= '0' && c <= '9') || c == '-' || c == '.';
        if (stepStart ? !(nameStart || c == '*') : !nameChar)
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
    NodeAccess::node(*this).remove_attribute(std::string(name).c_str());
    return true;
}

std::string_view Node::elementName() const
{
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
    if (NodeAccess::isAttribute(*this) || isDetachedTop(*this))
        return {};
    return NodeAccess::make(document_, NodeAccess::node(*this).parent());
}

Expected<std::vector<Node>, Error> Node::selectNodes(std::string_view xpath) const
{
    if (isNull())
        return xpathFailure("No node to select from");
    return evaluateAll(document_, contextOf(*this), xpath);
}

Expected<Node, Error> Node::selectSingleNode(std::string_view xpath) const
{
    if (isNull())
        return Unexpected(Error{"No node to select from", std::nullopt});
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
    if (const pugi::xml_node deep = elementDeeperThan(data->tree, kMaxNestingDepth)) {
        return Unexpected(Error{"The document nests elements deeper than " + std::to_string(kMaxNestingDepth)
                + " levels", static_cast<std::uint64_t>(deep.offset_debug())});
    }
    return Document(std::move(data));
}

Expected<Document, Error> Document::loadBytes(std::string_view bytes)
{
    return loadBytes(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

Node Document::root() const
{
    return data_ ? NodeAccess::make(data_.get(), data_->tree) : Node();
}

Node Document::documentElement() const
{
    return data_ ? NodeAccess::make(data_.get(), data_->tree.document_element()) : Node();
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
