/*
 * Fills, copies and moves attribute entries without making a side block for an empty map.
 * Assignments write through EditEntries and EditSide, which make the block on first use, while a
 * map without one reads from the shared EmptyMap. An assignment reuses the block already there, so
 * the extra-data object in it survives.
 */
#include "model/attribute_map.h"

#include "model/extra_data.h"

CAttributeMap::CAttributeMap(std::initializer_list<value_type> entries)
{
    if (entries.size() != 0)
        EditEntries() = entries;
}

CAttributeMap::CAttributeMap(const Map& entries)
{
    if (!entries.empty())
        EditEntries() = entries;
}

CAttributeMap::CAttributeMap(const CAttributeMap& other)
    : CAttributeMap(other.Entries())
{
}

CAttributeMap::CAttributeMap(CAttributeMap&& other)
{
    // The swap empties the source's map but leaves its block, and with it the extra-data object.
    if (!other.empty()) {
        side_ = std::make_unique<Side>();
        side_->map.swap(other.side_->map);
    }
}

CAttributeMap& CAttributeMap::operator=(const CAttributeMap& other)
{
    if (&other != this)
        *this = other.Entries();
    return *this;
}

CAttributeMap& CAttributeMap::operator=(CAttributeMap&& other)
{
    if (&other == this)
        return *this;
    clear();
    if (!other.empty())
        EditEntries().swap(other.side_->map);
    return *this;
}

CAttributeMap& CAttributeMap::operator=(const Map& entries)
{
    // An existing block is written even when the new entries are empty, or the old entries would
    // remain.
    if (side_ || !entries.empty())
        EditEntries() = entries;
    return *this;
}

CAttributeMap& CAttributeMap::operator=(Map&& entries)
{
    if (side_ || !entries.empty())
        EditEntries() = std::move(entries);
    return *this;
}

CAttributeMap& CAttributeMap::operator=(std::initializer_list<value_type> entries)
{
    if (side_ || entries.size() != 0)
        EditEntries() = entries;
    return *this;
}

CAttributeMap::~CAttributeMap() = default;

CAttributeMap::Map& CAttributeMap::EmptyMap()
{
    // Never filled: only its begin and end are ever handed out.
    static Map empty;
    return empty;
}

CAttributeMap::Map& CAttributeMap::EditEntries()
{
    return EditSide().map;
}

CAttributeMap::Side& CAttributeMap::EditSide()
{
    if (!side_)
        side_ = std::make_unique<Side>();
    return *side_;
}
