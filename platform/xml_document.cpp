#include "platform/xml_document.h"

#include "platform/byte_io.h"
#include "platform/text_encoding.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <limits>
#include <mutex>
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

// The numbers a document gives element names. The document's own record
// has number 0, the empty name, which no element has; kUnknownName stands for
// a name the document has not met, which no record has either.
inline constexpr std::uint32_t kUnnamed = 0;
inline constexpr std::uint32_t kUnknownName = std::numeric_limits<std::uint32_t>::max();

// How many bytes a walk reads at once from the start of a name that lies in
// the document's own copy of the file, which ends with as many zero bytes
// beyond the file's end: a name there can be compared without measuring it.
inline constexpr std::size_t kSpelledBytes = 16;

// The hash of an element name that a document numbers it by.
inline constexpr std::uint32_t kHashStart = 2166136261u;

inline std::uint32_t hashStep(std::uint32_t hash, char c)
{
    return (hash ^ static_cast<unsigned char>(c)) * 16777619u;
}

inline std::uint32_t hashOf(std::string_view name)
{
    std::uint32_t hash = kHashStart;
    for (const char c : name)
        hash = hashStep(hash, c);
    return hash;
}

// Every element name a document has met, by number. Numbers are kept for
// the document's life, so a walk may hold on to them while the tree changes.
class NameTable {
public:
    NameTable() : views_(1), hashes_(1, hashOf({})), spellings_(1), slots_(kFirstSlots, kUnknownName)
    {
        views_.reserve(kFirstSlots / 2);
        hashes_.reserve(kFirstSlots / 2);
        spellings_.reserve(kFirstSlots / 2);
    }

    // Takes the names and numbers of `known`, whose names must outlive this
    // table; names met from then on are kept here.
    void seedFrom(const NameTable& known)
    {
        const std::size_t room = std::max(2 * known.views_.size(), kFirstSlots / 2);
        views_.reserve(room);
        hashes_.reserve(room);
        spellings_.reserve(room);
        views_.assign(known.views_.begin(), known.views_.end());
        hashes_.assign(known.hashes_.begin(), known.hashes_.end());
        spellings_.assign(known.spellings_.begin(), known.spellings_.end());
        slots_ = known.slots_;
        seeded_ = views_.size();
    }

    // How many numbers came from seedFrom(): they are the seed's numbers.
    std::size_t seeded() const { return seeded_; }

    // The name's number; kUnknownName when the document has not met it.
    std::uint32_t find(std::string_view name) const
    {
        const std::uint32_t hash = hashOf(name);
        for (std::size_t slot = hash & (slots_.size() - 1);; slot = (slot + 1) & (slots_.size() - 1)) {
            const std::uint32_t id = slots_[slot];
            if (id == kUnknownName || (hashes_[id] == hash && views_[id] == name))
                return id;
        }
    }

    // find() for the names a walk asks for by their text, mostly the same
    // few constants: the number last found for text at the same address is
    // tried first, and taken when it spells the name.
    std::uint32_t findAsked(std::string_view name) const
    {
        const auto address = reinterpret_cast<std::uintptr_t>(name.data());
        std::uint32_t& recent = recentlyAsked_[((address >> 3) ^ name.size()) & (kRecentlyAsked - 1)];
        if (recent != kUnknownName && views_[recent] == name)
            return recent;
        const std::uint32_t id = find(name);
        if (id != kUnknownName)
            recent = id;
        return id;
    }

    // The name's number, given now if the document has not met it.
    std::uint32_t intern(std::string_view name) { return intern(name, hashOf(name)); }

    // intern() of a name of the tree (ended by a zero), measured as it is
    // hashed.
    std::uint32_t intern(const char* name)
    {
        std::uint32_t hash = kHashStart;
        std::size_t size = 0;
        for (; name[size] != '\0'; ++size)
            hash = hashStep(hash, name[size]);
        return intern(std::string_view(name, size), hash);
    }

    // intern() of a name whose hashOf() is known.
    std::uint32_t intern(std::string_view name, std::uint32_t hash)
    {
        if (name.empty())
            return kUnnamed;
        std::size_t slot = hash & (slots_.size() - 1);
        for (;; slot = (slot + 1) & (slots_.size() - 1)) {
            const std::uint32_t id = slots_[slot];
            if (id == kUnknownName)
                break;
            if (hashes_[id] == hash && views_[id] == name)
                return id;
        }
        const auto id = static_cast<std::uint32_t>(views_.size());
        views_.push_back(names_.emplace_back(name));
        hashes_.push_back(hash);
        spellings_.push_back(Spelling::of(name));
        slots_[slot] = id;
        if (2 * views_.size() > slots_.size())
            grow();
        return id;
    }

    std::string_view name(std::uint32_t id) const { return views_[id]; }
    std::size_t size() const { return views_.size(); }

    // Whether a name of the tree (ended by a zero) is name `id`. With
    // `roomAfter`, at least kSpelledBytes bytes may be read from `text` on,
    // whatever its length, and a short name is compared whole without a
    // loop: the lengths of the names a walk meets change from element to
    // element, so a loop's end is mostly guessed wrong.
    bool spells(std::uint32_t id, const char* text, bool roomAfter) const
    {
        const Spelling& spelling = spellings_[id];
        if (roomAfter && spelling.isShort())
            return spelling.matches(text);
        return spellsByteWise(id, text);
    }

    // spells() reading the name no further than its first difference, four
    // characters a step.
    bool spellsByteWise(std::uint32_t id, const char* text) const
    {
        const std::string_view known = views_[id];
        const std::size_t size = known.size();
        std::size_t i = 0;
        for (; i + 4 <= size; i += 4) {
            if (text[i] != known[i] || text[i + 1] != known[i + 1] || text[i + 2] != known[i + 2]
                || text[i + 3] != known[i + 3])
                return false;
        }
        for (; i < size; ++i) {
            if (text[i] != known[i])
                return false;
        }
        return text[size] == '\0';
    }

private:
    // A name shorter than kSpelledBytes with its ending zero, as two words,
    // and the mask of the bytes of those words that the name takes: a text
    // read as two words from its start spells the name when it agrees with
    // it on every byte of the mask. The mask is empty for a longer name.
    struct Spelling {
        std::array<std::uint64_t, 2> bytes{};
        std::array<std::uint64_t, 2> mask{};

        static Spelling of(std::string_view name)
        {
            Spelling spelling;
            if (name.size() >= kSpelledBytes)
                return spelling;
            std::array<char, kSpelledBytes> bytes{};
            std::array<unsigned char, kSpelledBytes> mask{};
            std::copy(name.begin(), name.end(), bytes.begin());
            std::fill_n(mask.begin(), name.size() + 1, 0xFF);
            std::memcpy(spelling.bytes.data(), bytes.data(), kSpelledBytes);
            std::memcpy(spelling.mask.data(), mask.data(), kSpelledBytes);
            return spelling;
        }

        bool isShort() const { return mask[0] != 0; }

        bool matches(const char* text) const
        {
            std::array<std::uint64_t, 2> words;
            std::memcpy(words.data(), text, kSpelledBytes);
            return (((words[0] ^ bytes[0]) & mask[0]) | ((words[1] ^ bytes[1]) & mask[1])) == 0;
        }
    };

    // Room for the names of a large score at first (a score has some
    // dozens), so that numbering them seldom allocates.
    static constexpr std::size_t kFirstSlots = 256;
    static constexpr std::size_t kRecentlyAsked = 64;

    void grow()
    {
        slots_.assign(2 * slots_.size(), kUnknownName);
        for (std::uint32_t id = 1; id < views_.size(); ++id) {
            std::size_t slot = hashes_[id] & (slots_.size() - 1);
            while (slots_[slot] != kUnknownName)
                slot = (slot + 1) & (slots_.size() - 1);
            slots_[slot] = id;
        }
    }

    // The names this table met itself; the deque keeps every name where it
    // is, so views of them stay valid. Seeded names are viewed where the
    // seed keeps them.
    std::deque<std::string> names_;
    std::vector<std::string_view> views_;
    std::vector<std::uint32_t> hashes_;
    std::vector<Spelling> spellings_;
    // Open addressing: the number of the name in each slot.
    std::vector<std::uint32_t> slots_;
    std::size_t seeded_ = 0;
    // A number found by findAsked(), by the address and size of the text
    // asked for; a guess only, as that text may have changed since.
    mutable std::array<std::uint32_t, kRecentlyAsked> recentlyAsked_ = filledWithUnknown();

    static constexpr std::array<std::uint32_t, kRecentlyAsked> filledWithUnknown()
    {
        std::array<std::uint32_t, kRecentlyAsked> numbers{};
        numbers.fill(kUnknownName);
        return numbers;
    }
};

// Numbers the names of a set in `table` (kUnknownName for an empty name,
// which no element has) and appends the set's places by those numbers to
// `places`: -1 for a number not in the set, and the first place where the
// set repeats a name. Returns how many places it appended, one past the
// set's highest number. `numbers` is scratch room for the numbers.
std::size_t appendPlacesOfSet(NameTable& table, const std::vector<std::string>& setNames,
    const std::vector<std::uint32_t>& hashes, std::vector<std::uint32_t>& numbers, std::vector<int>& places)
{
    numbers.clear();
    std::size_t count = 0;
    for (std::size_t place = 0; place < setNames.size(); ++place) {
        const std::uint32_t number = setNames[place].empty() ? kUnknownName : table.intern(setNames[place], hashes[place]);
        numbers.push_back(number);
        if (number != kUnknownName)
            count = std::max<std::size_t>(count, std::size_t{number} + 1);
    }
    const std::size_t first = places.size();
    places.resize(first + count, -1);
    for (std::size_t place = numbers.size(); place-- > 0;) {
        if (numbers[place] != kUnknownName)
            places[first + numbers[place]] = static_cast<int>(place);
    }
    return count;
}

// The names of every set of names the program has made, numbered once for
// the whole process. Every new document starts its own numbering with
// these, so a set made before the document finds its names' places already
// made, with no work per document. Sets are made on any thread, and
// function-local sets while documents are walked, hence the lock. The
// registry lives as long as the process: documents view its names.
class NameRegistry {
public:
    static NameRegistry& instance()
    {
        static NameRegistry* const registry = new NameRegistry;
        return *registry;
    }

    // The places of the set's names by their numbers here (-1 for a number
    // not in the set; the first place where the set repeats a name), or
    // none once the registry holds as many names as it takes: a program
    // that keeps making sets of new names must not make every document
    // copy them all.
    std::optional<std::vector<int>> placesOf(const std::vector<std::string>& setNames,
        const std::vector<std::uint32_t>& hashes)
    {
        const std::lock_guard lock(mutex_);
        if (names_.size() + setNames.size() > kMostNames)
            return std::nullopt;
        std::vector<std::uint32_t> numbers;
        std::vector<int> places;
        appendPlacesOfSet(names_, setNames, hashes, numbers, places);
        return places;
    }

    void seed(NameTable& table) const
    {
        const std::lock_guard lock(mutex_);
        table.seedFrom(names_);
    }

private:
    NameRegistry() = default;

    static constexpr std::size_t kMostNames = 4096;
    mutable std::mutex mutex_;
    NameTable names_;
};

// The text of a record with no children: an object of its own, so that its
// address tells it from every text of the tree.
inline constexpr char kNoChildren[1] = {'\0'};

// What the walking face reads of an element, or of the document (always
// the first record). Links are record numbers, 0 for none.
struct ElementRecord {
    pugi::xml_node_struct* node;
    // The element's one text or CDATA node, the library's own string;
    // kNoChildren when it has no children, null when it has others.
    const char* text;
    std::uint32_t parent;
    std::uint32_t firstChild; // the first child element
    std::uint32_t nextSibling; // the next sibling element
    std::uint32_t name; // the number of the element's name
};

// The records of the read index. Room for them is made without clearing
// it, as the walk that makes the index writes every record it counts.
class RecordStore {
public:
    std::size_t size() const { return size_; }
    void setSize(std::size_t size) { size_ = size; }
    std::size_t room() const { return room_; }
    ElementRecord* data() { return records_.get(); }
    const ElementRecord* data() const { return records_.get(); }
    ElementRecord& operator[](std::size_t record) { return records_[record]; }
    const ElementRecord& operator[](std::size_t record) const { return records_[record]; }

    // Room for `room` records, of which the first `kept` stay as they are.
    void makeRoom(std::size_t room, std::size_t kept)
    {
        auto larger = std::make_unique_for_overwrite<ElementRecord[]>(room);
        std::copy_n(records_.get(), std::min(kept, room_), larger.get());
        records_ = std::move(larger);
        room_ = room;
    }

private:
    std::unique_ptr<ElementRecord[]> records_;
    std::size_t size_ = 0;
    std::size_t room_ = 0;
};

// A name set as one document numbers it: the place in the set of each
// number the document had given by then (-1 for a name not in the set);
// numbers from `count` on are not in the set, among them every name the
// document meets later.
struct NumberedSet {
    const int* places = nullptr;
    std::size_t count = 0;

    int placeOf(std::uint32_t name) const { return name < count ? places[name] : -1; }
};

inline constexpr std::uint32_t kDocumentRecord = 1;

// The tree of the loaded document, and a second one that holds the detached
// nodes: the library has no nodes outside a document, and keeping them out of
// the tree keeps them out of every XPath selection. The index of the tree's
// elements serves the walking face.
struct DocumentData {
    // The file's bytes with a zero after them and kSpelledBytes zeros more,
    // which the library parses in place when their encoding is its own; the
    // names of `tree` then lie in here.
    std::unique_ptr<char[]> source;
    std::size_t sourceSize = 0;
    pugi::xml_document tree;
    pugi::xml_document detached;
    // Every expression compiled once per document: an import asks the same
    // few expressions of every measure.
    std::unordered_map<std::string, pugi::xpath_query, ExpressionHash, std::equal_to<>> queries;
    // Raised by every change of the tree; the index describes the tree of
    // `indexedGeneration`. Record 0 stands for no record.
    std::uint64_t generation = 1;
    std::uint64_t indexedGeneration = 0;
    RecordStore records;
    // Starts with the names of every set made so far.
    NameTable names;

    DocumentData() { NameRegistry::instance().seed(names); }

    void changed() { ++generation; }

    // The set of that serial number with those names, numbered on first use.
    NumberedSet numbered(std::uint64_t serial, const std::vector<std::string>& setNames,
        const std::vector<std::uint32_t>& hashes)
    {
        if (serial < setBySerial.size() && setBySerial[serial] != 0)
            return placesOf(setBySerial[serial] - 1);
        return numberAnew(serial, setNames, hashes);
    }

private:
    // Where a numbered set's places stand in `places`.
    struct SetPlaces {
        std::uint64_t serial = 0;
        std::size_t first = 0;
        std::size_t count = 0;
    };

    NumberedSet placesOf(std::size_t set) const
    {
        return {places.data() + sets[set].first, sets[set].count};
    }

    NumberedSet numberAnew(std::uint64_t serial, const std::vector<std::string>& setNames,
        const std::vector<std::uint32_t>& hashes);

    // Sets are made once, as a rule, so their serials stay small: each
    // numbered set by its serial (its place in `sets` plus one, 0 for none);
    // the few serials from kIndexedSerials on are looked for one by one.
    static constexpr std::uint64_t kIndexedSerials = 4096;
    static constexpr std::size_t kFirstSets = 64;
    std::vector<std::uint32_t> setBySerial;
    std::vector<SetPlaces> sets;
    // The places of every numbered set, one after the other in one block, so
    // that numbering a set seldom allocates.
    static constexpr std::size_t kFirstPlaces = 2048;
    std::vector<int> places;
    // The numbers of the names of the set being numbered, kept for the
    // next set.
    std::vector<std::uint32_t> setNumbers;
};

// A set the document has not numbered yet, or one of the few serials that
// are looked for one by one.
NumberedSet DocumentData::numberAnew(std::uint64_t serial, const std::vector<std::string>& setNames,
    const std::vector<std::uint32_t>& hashes)
{
    if (serial >= kIndexedSerials) {
        for (std::size_t set = 0; set < sets.size(); ++set) {
            if (sets[set].serial == serial)
                return placesOf(set);
        }
    }
    if (places.capacity() == 0)
        places.reserve(kFirstPlaces);
    const std::size_t first = places.size();
    const std::size_t count = appendPlacesOfSet(names, setNames, hashes, setNumbers, places);
    if (sets.capacity() == 0)
        sets.reserve(kFirstSets);
    sets.push_back({serial, first, count});
    if (serial < kIndexedSerials) {
        if (setBySerial.size() <= serial)
            setBySerial.resize(std::max<std::size_t>(serial + 1, 64), 0);
        setBySerial[serial] = static_cast<std::uint32_t>(sets.size());
    }
    return placesOf(sets.size() - 1);
}

// The library's node handle keeps its node's address in a protected member,
// which a class derived from the handle may name. Reading and setting it
// here tells an empty handle, and turns a handle into an address and back,
// without a call into the library.
struct NodeAddress : pugi::xml_node {
    static pugi::xml_node_struct* of(const pugi::xml_node& node) { return node.*(&NodeAddress::_root); }

    // A handle of `address`, made as a copy of `any` handle.
    static pugi::xml_node at(const pugi::xml_node& any, pugi::xml_node_struct* address)
    {
        pugi::xml_node node = any;
        node.*(&NodeAddress::_root) = address;
        return node;
    }
};

struct NodeAccess {
    static Node make(DocumentData* document, const pugi::xml_node& node)
    {
        Node handle;
        if (pugi::xml_node_struct* address = NodeAddress::of(node)) {
            handle.document_ = document;
            handle.node_ = address;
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

    // The library's handle of the node; only the null handle has no
    // document.
    static pugi::xml_node node(const Node& handle)
    {
        if (handle.document_ == nullptr)
            return {};
        return NodeAddress::at(handle.document_->tree, static_cast<pugi::xml_node_struct*>(handle.node_));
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

    // The handle of a record, with what make() would read of the document.
    static Node make(DocumentData* document, std::uint32_t record, pugi::xml_node_struct* node, std::uint64_t generation)
    {
        Node handle;
        handle.document_ = document;
        handle.node_ = node;
        handle.record_ = record;
        handle.generation_ = generation;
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

    // The set as the handle's document numbers it: by the registry's
    // numbers when the document started with every name of the set.
    static NumberedSet numbered(const Node& handle, const NameSet& set)
    {
        if (set.registeredPlaces_ <= handle.document_->names.seeded())
            return {set.places_.data(), set.registeredPlaces_};
        return numberedByDocument(handle, set);
    }

    // The set as the document numbers it itself: out of line, as few sets
    // need it.
    [[gnu::noinline]] static NumberedSet numberedByDocument(const Node& handle, const NameSet& set)
    {
        return handle.document_->numbered(set.serial_, set.names_, set.hashes_);
    }

    static const std::vector<std::string>& names(const NameSet& set) { return set.names_; }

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
using detail::kNoChildren;
using detail::kUnnamed;
using detail::NameTable;
using detail::kUnknownName;
using detail::kSpelledBytes;
using detail::NodeAccess;
using detail::NodeAddress;
using detail::RecordStore;
using detail::NumberedSet;

// Comments and processing instructions are kept so that children and siblings
// are those of the file; the DOCTYPE is skipped without being read.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_comments | pugi::parse_pi;

bool isWhiteSpace(char c)
{
    constexpr std::uint64_t kWhiteSpace = (std::uint64_t{1} << ' ') | (std::uint64_t{1} << '\t')
        | (std::uint64_t{1} << '\r') | (std::uint64_t{1} << '\n');
    const auto code = static_cast<unsigned char>(c);
    return code <= ' ' && ((kWhiteSpace >> code) & 1) != 0;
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

// trimmed() of a text of the tree (ended by a zero), in one pass that
// measures it too. Nearly every text of a score has nothing at or below the
// space in it, so the first such byte is tried as its end first.
std::string_view trimmed(const char* text)
{
    std::size_t plain = 0;
    while (static_cast<unsigned char>(text[plain]) > ' ')
        ++plain;
    if (text[plain] == '\0')
        return {text, plain};
    while (isWhiteSpace(*text))
        ++text;
    std::size_t end = 0;
    for (std::size_t i = 0; text[i] != '\0'; ++i) {
        if (!isWhiteSpace(text[i]))
            end = i + 1;
    }
    return {text, end};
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

// Guesses the number of an element's name from the names of its parent and
// of its previous sibling element (none for a first child): files repeat
// the same few shapes, so one of the last two names that followed the same
// two names is mostly the name again. Checking a guess reads the name once,
// where numbering it anew measures and hashes it. Two names that share a
// slot only make a guess miss.
class NameGuesses {
public:
    NameGuesses() { guesses_.fill({kUnknownName, kUnknownName}); }

    std::uint32_t numberOf(NameTable& names, const char* name, bool roomAfter, std::uint32_t parent,
        std::uint32_t before)
    {
        Slot& slot = guesses_[slotOf(parent, before)];
        if (slot.latest != kUnknownName && names.spells(slot.latest, name, roomAfter))
            return slot.latest;
        return numberAfterMiss(slot, names, name, roomAfter);
    }

private:
    static constexpr unsigned kSlotBits = 10;

    struct Slot {
        std::uint32_t latest;
        std::uint32_t earlier;
    };

    // The rest of numberOf() after its first guess missed: out of line, so
    // that the walk, which mostly guesses right, keeps its registers.
    [[gnu::noinline]] static std::uint32_t numberAfterMiss(Slot& slot, NameTable& names, const char* name,
        bool roomAfter)
    {
        if (slot.earlier != kUnknownName && names.spells(slot.earlier, name, roomAfter)) {
            std::swap(slot.latest, slot.earlier);
            return slot.latest;
        }
        slot.earlier = slot.latest;
        slot.latest = names.intern(name);
        return slot.latest;
    }

    static std::size_t slotOf(std::uint32_t parent, std::uint32_t before)
    {
        const std::uint32_t mixed = parent * 0x9E3779B1u + before * 0x85EBCA77u;
        return mixed >> (32 - kSlotBits);
    }

    std::array<Slot, std::size_t{1} << kSlotBits> guesses_;
};

// Makes the read index of the document's tree in one walk of its nodes,
// descending by first children and climbing back through the elements it
// holds open by depth, so the walk needs no stack of calls however deep the
// tree. Every question to a node is a call into the library, and each step
// waits for the one before, so a node is asked as little as can be: its
// type, then its name or value, and an element its first child; the end of
// a list of siblings is an empty handle, told without asking. Returns the
// first element nested more than `limit` levels deep (the document's
// children are level 0), where the walk stops with the index unfinished;
// null when there is none, and the index is then up to date.
pugi::xml_node buildIndex(DocumentData& document, std::size_t limit, std::size_t capacity)
{
    // An element whose children the walk is among: its record, the
    // numbers of its name and of its last child element linked so far, and
    // what its record gets when the walk climbs out of it.
    struct OpenElement {
        pugi::xml_node node;
        std::uint32_t record;
        std::uint32_t name;
        std::uint32_t lastChild;
        std::uint32_t lastChildName;
        std::uint32_t firstChild;
        const char* text;
    };
    RecordStore& records = document.records;
    if (records.room() < capacity + 2)
        records.makeRoom(capacity + 2, 0);
    // The walk keeps where it stands in plain locals, which a store into a
    // record cannot be taken to change: the records filled so far, and the
    // open elements by depth (the document at 0).
    ElementRecord* record = records.data();
    std::size_t count = 2;
    std::size_t room = records.room();
    record[0] = {};
    std::vector<OpenElement> openElements(std::min<std::size_t>(limit, 30) + 2);
    OpenElement* top = openElements.data();
    // Where the walk must either stop, at the limit, or make room for more
    // open elements.
    OpenElement* deepest = top + std::min(limit, openElements.size() - 1);
    record[kDocumentRecord] = {NodeAddress::of(document.tree), kNoChildren, 0, 0, 0, kUnnamed};
    *top = {document.tree, kDocumentRecord, kUnnamed, 0, kUnnamed, 0, kNoChildren};
    NameGuesses guesses;
    // A name may be read kSpelledBytes at a time where it starts in the
    // document's copy of the file, up to its last byte, the zero after it.
    const auto sourceStart = reinterpret_cast<std::uintptr_t>(document.source.get());
    const std::size_t sourceSize = document.source ? document.sourceSize : 0;
    pugi::xml_node node = document.tree.first_child();
    for (;;) {
        if (NodeAddress::of(node) == nullptr) {
            ElementRecord& closed = record[top->record];
            closed.text = top->text;
            closed.firstChild = top->firstChild;
            if (top->record == kDocumentRecord)
                break;
            node = top->node.next_sibling();
            --top;
            continue;
        }
        const pugi::xml_node_type type = node.type();
        if (type != pugi::node_element) {
            const bool isText = type == pugi::node_pcdata || type == pugi::node_cdata;
            top->text = isText && top->text == kNoChildren ? node.value() : nullptr;
            node = node.next_sibling();
            continue;
        }
        if (top == deepest) {
            const auto depth = static_cast<std::size_t>(top - openElements.data());
            if (depth >= limit)
                return node;
            openElements.resize(2 * openElements.size());
            top = openElements.data() + depth;
            deepest = openElements.data() + std::min(limit, openElements.size() - 1);
        }
        if (count == room) {
            records.makeRoom(2 * room, count);
            room = records.room();
            record = records.data();
        }
        const auto number = static_cast<std::uint32_t>(count++);
        const char* spelled = node.name();
        const auto at = reinterpret_cast<std::uintptr_t>(spelled);
        const bool roomAfter = at - sourceStart <= sourceSize;
        const std::uint32_t name = guesses.numberOf(document.names, spelled, roomAfter, top->name, top->lastChildName);
        top->text = nullptr;
        if (top->lastChild == 0)
            top->firstChild = number;
        else
            record[top->lastChild].nextSibling = number;
        top->lastChild = number;
        top->lastChildName = name;
        const std::uint32_t parent = top->record;
        // Its text and first child are written as the walk climbs out of it.
        ElementRecord& opened = record[number];
        opened.node = NodeAddress::of(node);
        opened.parent = parent;
        opened.nextSibling = 0;
        opened.name = name;
        // An element without children is climbed out of at once.
        *++top = {node, number, name, 0, kUnnamed, 0, kNoChildren};
        node = node.first_child();
    }
    records.setSize(count);
    document.indexedGeneration = document.generation;
    return {};
}

// Whether the library reads the bytes as UTF-16 or UTF-32, as it tells them
// by a byte-order mark or by the zero bytes of a first "<" in those
// encodings. Their names never lie in the document's copy of the file.
bool isWideText(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < 4)
        return true;
    const bool byteOrderMark = (bytes[0] == 0xFE && bytes[1] == 0xFF) || (bytes[0] == 0xFF && bytes[1] == 0xFE);
    return byteOrderMark || std::find(bytes.begin(), bytes.begin() + 4, 0) != bytes.begin() + 4;
}

// Parses the bytes as the library's own copying load does: into a copy with a
// zero after it, which for text in the library's encoding the library parses
// in place, so that the names of the tree lie in the copy, with room to be
// read kSpelledBytes at a time. The library converts wide text into a
// buffer of its own, so that is left to its copying load.
pugi::xml_parse_result parseIntoCopy(DocumentData& document, std::span<const std::uint8_t> bytes)
{
    if (isWideText(bytes))
        return document.tree.load_buffer(bytes.data(), bytes.size(), kParseOptions);
    const std::size_t size = bytes.size();
    document.source = std::make_unique_for_overwrite<char[]>(size + 1 + kSpelledBytes);
    document.sourceSize = size;
    std::memcpy(document.source.get(), bytes.data(), size);
    std::memset(document.source.get() + size, 0, 1 + kSpelledBytes);
    return document.tree.load_buffer_inplace(document.source.get(), size + 1, kParseOptions);
}

// What an element of MusicXML takes in its file at the least, with its end
// tag, text and indentation: the records are made room for once, mostly.
constexpr std::size_t kBytesPerElement = 16;

// Brings the read index up to date after changes of the tree.
void refreshIndex(DocumentData& document)
{
    if (document.indexedGeneration != document.generation)
        buildIndex(document, std::numeric_limits<std::size_t>::max(), document.records.size());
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

// The first element from `record` on among its siblings that passes `test`
// by its name's number; 0 when none.
template <typename Test>
std::uint32_t elementFrom(const DocumentData& document, std::uint32_t record, Test test)
{
    while (record != 0 && !test(document.records[record].name))
        record = document.records[record].nextSibling;
    return record;
}

// The first element from `record` on among its siblings named one of a
// set; 0 when none.
std::uint32_t elementFrom(const DocumentData& document, std::uint32_t record, const NumberedSet& set)
{
    return elementFrom(document, record, [&set](std::uint32_t name) { return set.placeOf(name) >= 0; });
}

// The first element from `record` on among its siblings that has that
// name (any name when empty); 0 when none.
std::uint32_t elementFrom(const DocumentData& document, std::uint32_t record, std::string_view name)
{
    if (name.empty())
        return record;
    const std::uint32_t wanted = document.names.findAsked(name);
    if (wanted == kUnknownName)
        return 0;
    return elementFrom(document, record, [wanted](std::uint32_t each) { return each == wanted; });
}

// Every element below `top` whose name's number passes `test`, in document
// order. The index is made in document order, so the elements below `top`
// are the records from `top` up to the next sibling of `top` or of its
// nearest ancestor that has one.
template <typename Test>
std::vector<Node> indexedDescendants(DocumentData* document, std::uint32_t top, Test test)
{
    const auto& records = document->records;
    std::uint32_t end = top;
    while (end != 0 && records[end].nextSibling == 0)
        end = records[end].parent;
    const std::size_t last = end == 0 ? records.size() : records[end].nextSibling;
    // Read into locals once: the stores of the found handles could otherwise
    // be taken to change the index, and a record's name is all the scan
    // reads of most records.
    const ElementRecord* const first = records.data() + top + 1;
    const ElementRecord* const stop = records.data() + last;
    const std::uint64_t generation = document->generation;
    std::vector<Node> found;
    for (const ElementRecord* record = first; record < stop; ++record) {
        if (test(record->name)) [[unlikely]]
            found.push_back(NodeAccess::make(document, static_cast<std::uint32_t>(record - records.data()),
                record->node, generation));
    }
    return found;
}

// The numbers of names, kUnknownName for those the document has not met.
std::vector<std::uint32_t> numbersOf(const DocumentData& document, std::span<const std::string_view> names)
{
    std::vector<std::uint32_t> numbers;
    numbers.reserve(names.size());
    for (const std::string_view name : names)
        numbers.push_back(name.empty() ? kUnknownName : document.names.findAsked(name));
    return numbers;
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
        return document_->names.name(record->name);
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

Node Node::nextOfSameName() const
{
    if (const detail::ElementRecord* record = NodeAccess::record(*this)) {
        const std::uint32_t name = record->name;
        if (NodeAccess::recordNumber(*this) == kDocumentRecord)
            return {};
        return NodeAccess::make(document_,
            elementFrom(*document_, record->nextSibling, [name](std::uint32_t each) { return each == name; }));
    }
    const std::string_view name = elementName();
    return name.empty() ? Node() : nextElement(name);
}

namespace {

// The place of the library's node's name among `names`, when it is an
// element; -1 otherwise.
int placeAmong(const pugi::xml_node& node, const std::vector<std::string>& names)
{
    const char* name = node.name();
    for (std::size_t place = 0; place < names.size(); ++place) {
        if (!names[place].empty() && sameName(name, names[place]))
            return node.type() == pugi::node_element ? static_cast<int>(place) : -1;
    }
    return -1;
}

// The first element from `node` on among its siblings named one of `names`.
pugi::xml_node elementAmongFrom(pugi::xml_node node, const std::vector<std::string>& names)
{
    while (node && placeAmong(node, names) < 0)
        node = node.next_sibling();
    return node;
}

// Fills `found` with the first child element of `node` for each place:
// `placeOfName` gives the place of an index record's name number,
// `placeOfChild` that of a child in the library's tree; -1 for none, and
// places from `found.size()` on are passed over.
template <typename PlaceOfName, typename PlaceOfChild>
void firstChildrenByPlace(const Node& node, std::span<Node> found, PlaceOfName placeOfName, PlaceOfChild placeOfChild)
{
    std::fill(found.begin(), found.end(), Node());
    if (node.isNull() || NodeAccess::isAttribute(node))
        return;
    DocumentData* document = NodeAccess::document(node);
    const auto take = [&found](int place, auto makeHandle) {
        if (place >= 0 && static_cast<std::size_t>(place) < found.size() && found[static_cast<std::size_t>(place)].isNull())
            found[static_cast<std::size_t>(place)] = makeHandle();
    };
    if (const detail::ElementRecord* record = NodeAccess::record(node)) {
        // Read into a local once: the stores into `found` could otherwise be
        // taken to change the index.
        const ElementRecord* records = document->records.data();
        for (std::uint32_t child = record->firstChild; child != 0; child = records[child].nextSibling)
            take(placeOfName(records[child].name), [&] { return NodeAccess::make(document, child); });
        return;
    }
    for (pugi::xml_node child = NodeAccess::node(node).first_child(); child; child = child.next_sibling())
        take(placeOfChild(child), [&] { return NodeAccess::make(document, child); });
}

} // namespace

void Node::firstElementsNamed(std::span<const std::string_view> names, std::span<Node> found) const
{
    const std::size_t count = std::min(names.size(), found.size());
    std::vector<std::uint32_t> numbers;
    if (NodeAccess::record(*this) != nullptr)
        numbers = numbersOf(*document_, names.first(count));
    firstChildrenByPlace(*this, found,
        [&numbers](std::uint32_t name) {
            const auto place = std::find(numbers.begin(), numbers.end(), name);
            return place != numbers.end() ? static_cast<int>(place - numbers.begin()) : -1;
        },
        [names, count](const pugi::xml_node& child) {
            const char* name = child.name();
            for (std::size_t i = 0; i < count; ++i) {
                if (sameName(name, names[i]))
                    return child.type() == pugi::node_element ? static_cast<int>(i) : -1;
            }
            return -1;
        });
}

namespace {

// The walks by a set for the handles the library serves. They are kept out
// of line, so that the walks over the index, which the import makes by the
// thousand, save and restore no more registers than they use.

[[gnu::noinline]] Node libraryFirstElement(const Node& handle, const NameSet& names)
{
    if (handle.isNull() || NodeAccess::isAttribute(handle))
        return {};
    return NodeAccess::make(NodeAccess::document(handle),
        elementAmongFrom(NodeAccess::node(handle).first_child(), NodeAccess::names(names)));
}

[[gnu::noinline]] Node libraryNextElement(const Node& handle, const NameSet& names)
{
    if (handle.isNull() || NodeAccess::isAttribute(handle) || isDetachedTop(handle))
        return {};
    return NodeAccess::make(NodeAccess::document(handle),
        elementAmongFrom(NodeAccess::node(handle).next_sibling(), NodeAccess::names(names)));
}

[[gnu::noinline]] void libraryFirstElementsNamed(const Node& handle, const NameSet& names, std::span<Node> found)
{
    firstChildrenByPlace(handle, found, [](std::uint32_t) { return -1; },
        [&names](const pugi::xml_node& child) { return placeAmong(child, NodeAccess::names(names)); });
}

[[gnu::noinline]] int libraryNameIndexIn(const Node& handle, const NameSet& names)
{
    if (handle.isNull() || NodeAccess::isAttribute(handle))
        return -1;
    return placeAmong(NodeAccess::node(handle), NodeAccess::names(names));
}

} // namespace

Node Node::firstElement(const NameSet& names) const
{
    const detail::ElementRecord* record = NodeAccess::record(*this);
    if (record == nullptr)
        return libraryFirstElement(*this, names);
    return NodeAccess::make(document_, elementFrom(*document_, record->firstChild, NodeAccess::numbered(*this, names)));
}

Node Node::nextElement(const NameSet& names) const
{
    const detail::ElementRecord* record = NodeAccess::record(*this);
    if (record == nullptr)
        return libraryNextElement(*this, names);
    return NodeAccess::make(document_, elementFrom(*document_, record->nextSibling, NodeAccess::numbered(*this, names)));
}

void Node::firstElementsNamed(const NameSet& names, std::span<Node> found) const
{
    const detail::ElementRecord* record = NodeAccess::record(*this);
    if (record == nullptr) {
        libraryFirstElementsNamed(*this, names, found);
        return;
    }
    const NumberedSet set = NodeAccess::numbered(*this, names);
    std::fill(found.begin(), found.end(), Node());
    // Read into locals once: the stores into `found` could otherwise be
    // taken to change the index.
    DocumentData* document = document_;
    const ElementRecord* records = document->records.data();
    const std::uint64_t generation = document->generation;
    for (std::uint32_t child = record->firstChild; child != 0; child = records[child].nextSibling) {
        const int place = set.placeOf(records[child].name);
        if (place >= 0 && static_cast<std::size_t>(place) < found.size() && found[static_cast<std::size_t>(place)].isNull())
            found[static_cast<std::size_t>(place)] = NodeAccess::make(document, child, records[child].node, generation);
    }
}

void FirstChildSlots::read(const Node& parent, const NameSet& names, std::span<std::uint32_t> records,
    std::span<void*> nodes)
{
    document_ = NodeAccess::document(parent);
    const detail::ElementRecord* record = NodeAccess::record(parent);
    if (record == nullptr) {
        readFromLibrary(parent, names, nodes);
        return;
    }
    indexed_ = true;
    generation_ = document_->generation;
    const NumberedSet set = NodeAccess::numbered(parent, names);
    const ElementRecord* index = document_->records.data();
    const std::size_t places = records.size();
    for (std::uint32_t child = record->firstChild; child != 0; child = index[child].nextSibling) {
        const auto place = static_cast<std::size_t>(set.placeOf(index[child].name));
        // A name not in the set has place -1, which is no place below `places` either.
        if (place < places && records[place] == 0) {
            records[place] = child;
            nodes[place] = index[child].node;
        }
    }
}

// Out of line, so that the walk over the index saves no registers for it.
[[gnu::noinline]] void FirstChildSlots::readFromLibrary(const Node& parent, const NameSet& names, std::span<void*> nodes)
{
    indexed_ = false;
    generation_ = 0;
    std::fill(nodes.begin(), nodes.end(), nullptr);
    if (parent.isNull() || NodeAccess::isAttribute(parent))
        return;
    for (pugi::xml_node child = NodeAccess::node(parent).first_child(); child; child = child.next_sibling()) {
        const auto place = static_cast<std::size_t>(placeAmong(child, NodeAccess::names(names)));
        if (place < nodes.size() && nodes[place] == nullptr)
            nodes[place] = NodeAddress::of(child);
    }
}

int Node::nameIndexIn(const NameSet& names) const
{
    const detail::ElementRecord* record = NodeAccess::record(*this);
    if (record == nullptr)
        return libraryNameIndexIn(*this, names);
    if (NodeAccess::recordNumber(*this) == kDocumentRecord)
        return -1;
    return NodeAccess::numbered(*this, names).placeOf(record->name);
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
    if (NodeAccess::record(*this) != nullptr) {
        const std::vector<std::uint32_t> numbers = numbersOf(*document_, names);
        return indexedDescendants(document_, NodeAccess::recordNumber(*this), [&numbers](std::uint32_t name) {
            return std::find(numbers.begin(), numbers.end(), name) != numbers.end();
        });
    }
    if (isNull() || NodeAccess::isAttribute(*this))
        return {};
    NamedElementCollector collector(document_, names);
    NodeAccess::node(*this).traverse(collector);
    return std::move(collector.found);
}

std::vector<Node> Node::descendantElements(const NameSet& names) const
{
    if (NodeAccess::record(*this) != nullptr) {
        const NumberedSet set = NodeAccess::numbered(*this, names);
        const int* places = set.places;
        const std::size_t numbered = set.count;
        return indexedDescendants(document_, NodeAccess::recordNumber(*this),
            [places, numbered](std::uint32_t name) { return name < numbered && places[name] >= 0; });
    }
    const std::vector<std::string>& setNames = NodeAccess::names(names);
    const std::vector<std::string_view> views(setNames.begin(), setNames.end());
    return descendantElements(std::span<const std::string_view>(views));
}

namespace {

// The library's element of a handle; null when the handle is no element. A
// handle the index serves is known to be one but for the document's.
pugi::xml_node elementOf(const Node& handle)
{
    if (NodeAccess::record(handle) != nullptr)
        return NodeAccess::recordNumber(handle) == kDocumentRecord ? pugi::xml_node() : NodeAccess::node(handle);
    return handle.type() == NodeType::Element ? NodeAccess::node(handle) : pugi::xml_node();
}

} // namespace

std::optional<std::string_view> Node::attributeView(std::string_view name) const
{
    for (pugi::xml_attribute each = elementOf(*this).first_attribute(); each; each = each.next_attribute()) {
        if (sameName(each.name(), name))
            return std::string_view(each.value());
    }
    return std::nullopt;
}

std::string_view Node::valueView(std::string& scratch) const
{
    if (const detail::ElementRecord* record = NodeAccess::record(*this)) {
        if (record->text != nullptr)
            return record->text;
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
    for (pugi::xml_attribute each = elementOf(*this).first_attribute(); each; each = each.next_attribute()) {
        if (sameName(each.name(), name) && test(each.value()))
            return true;
    }
    return false;
}

namespace {

// textView() of every node but an indexed element with one text, out of
// line so that the view of that one text saves no registers it does not use.
[[gnu::noinline]] std::string_view gatheredTextView(const Node& handle, std::string& scratch)
{
    if (NodeAccess::record(handle) != nullptr) {
        scratch = descendantText(NodeAccess::node(handle));
        return trimmed(scratch);
    }
    const pugi::xml_node node = NodeAccess::node(handle);
    const pugi::xml_node_type kind = handle.isNull() || NodeAccess::isAttribute(handle) ? pugi::node_null : node.type();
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
    scratch = handle.text();
    return scratch;
}

} // namespace

std::string_view Node::textView(std::string& scratch) const
{
    const detail::ElementRecord* record = NodeAccess::record(*this);
    if (record != nullptr && record->text != nullptr)
        return trimmed(record->text);
    return gatheredTextView(*this, scratch);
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

NameSet::NameSet(std::initializer_list<std::string_view> names) : names_(names.begin(), names.end())
{
    hashes_.reserve(names_.size());
    for (const std::string& name : names_)
        hashes_.push_back(detail::hashOf(name));
    static std::atomic<std::uint64_t> nextSerial{1};
    serial_ = nextSerial.fetch_add(1, std::memory_order_relaxed);
    if (auto places = detail::NameRegistry::instance().placesOf(names_, hashes_)) {
        places_ = std::move(*places);
        registeredPlaces_ = places_.size();
    }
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
    const pugi::xml_parse_result result = parseIntoCopy(*data, bytes);
    if (!result)
        return parseFailure(result);
    if (const pugi::xml_node deep = buildIndex(*data, kMaxNestingDepth, bytes.size() / kBytesPerElement)) {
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
