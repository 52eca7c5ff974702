// An element's attribute map (lower-case keys, text values) as a std::map
// of strings that costs one pointer while it is empty, which most elements
// are: the map, and the element's extra-data object beside it, live in a
// side block made on the first insertion. It offers the std::map operations
// the program uses, with their meaning; iterators, references and pointers
// into it stay valid as those of a std::map do, with one difference: an
// iterator taken while the map was never filled (end() of an empty map)
// does not compare with the iterators after the first insertion, so there
// are no insertions with a hint here; EditEntries gives the map for them.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>

class CExtraData;
class CMIDIevent;

class CAttributeMap {
public:
    using Map = std::map<std::string, std::string>;
    using key_type = Map::key_type;
    using mapped_type = Map::mapped_type;
    using value_type = Map::value_type;
    using size_type = Map::size_type;
    using iterator = Map::iterator;
    using const_iterator = Map::const_iterator;

    CAttributeMap() = default;
    CAttributeMap(std::initializer_list<value_type> entries);
    CAttributeMap(const Map& entries);
    // Copies and moves take the entries only; the extra-data object stays
    // with its element.
    CAttributeMap(const CAttributeMap& other);
    CAttributeMap(CAttributeMap&& other);
    CAttributeMap& operator=(const CAttributeMap& other);
    CAttributeMap& operator=(CAttributeMap&& other);
    CAttributeMap& operator=(const Map& entries);
    CAttributeMap& operator=(Map&& entries);
    CAttributeMap& operator=(std::initializer_list<value_type> entries);
    ~CAttributeMap();

    // The entries as a std::map (an empty one while there are none).
    const Map& Entries() const { return side_ ? side_->map : EmptyMap(); }
    operator const Map&() const { return Entries(); }

    bool empty() const { return !side_ || side_->map.empty(); }
    size_type size() const { return side_ ? side_->map.size() : 0; }
    iterator begin() { return side_ ? side_->map.begin() : EmptyMap().begin(); }
    iterator end() { return side_ ? side_->map.end() : EmptyMap().end(); }
    const_iterator begin() const { return Entries().begin(); }
    const_iterator end() const { return Entries().end(); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    iterator find(const key_type& key) { return side_ ? side_->map.find(key) : end(); }
    const_iterator find(const key_type& key) const { return Entries().find(key); }
    size_type count(const key_type& key) const { return Entries().count(key); }
    bool contains(const key_type& key) const { return Entries().contains(key); }
    const mapped_type& at(const key_type& key) const { return Entries().at(key); }
    mapped_type& at(const key_type& key) { return EditEntries().at(key); }

    mapped_type& operator[](const key_type& key) { return EditEntries()[key]; }
    mapped_type& operator[](key_type&& key) { return EditEntries()[std::move(key)]; }
    template <typename... Args>
    std::pair<iterator, bool> emplace(Args&&... args)
    {
        return EditEntries().emplace(std::forward<Args>(args)...);
    }
    template <typename... Args>
    std::pair<iterator, bool> try_emplace(const key_type& key, Args&&... args)
    {
        return EditEntries().try_emplace(key, std::forward<Args>(args)...);
    }
    std::pair<iterator, bool> insert(const value_type& entry) { return EditEntries().insert(entry); }
    template <typename Value>
    std::pair<iterator, bool> insert_or_assign(const key_type& key, Value&& value)
    {
        return EditEntries().insert_or_assign(key, std::forward<Value>(value));
    }
    size_type erase(const key_type& key) { return side_ ? side_->map.erase(key) : 0; }
    iterator erase(const_iterator at) { return side_->map.erase(at); }
    iterator erase(iterator at) { return side_->map.erase(at); }
    void clear()
    {
        if (side_)
            side_->map.clear();
    }
    void swap(Map& entries) { EditEntries().swap(entries); }

    // The entries to change in place: the map, made when there is none.
    Map& EditEntries();

    friend bool operator==(const CAttributeMap& a, const CAttributeMap& b) { return a.Entries() == b.Entries(); }
    friend bool operator==(const CAttributeMap& a, const Map& b) { return a.Entries() == b; }

private:
    friend class CMIDIevent;

    struct Side {
        Map map;
        std::unique_ptr<CExtraData> extraData;
    };

    static Map& EmptyMap();
    Side& EditSide();
    CExtraData* ExtraData() const { return side_ ? side_->extraData.get() : nullptr; }
    // The element's extra-data slot, made when there is none.
    std::unique_ptr<CExtraData>& ExtraDataSlot() { return EditSide().extraData; }

    std::unique_ptr<Side> side_;
};
