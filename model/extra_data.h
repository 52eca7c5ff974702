// The live object that some element kinds carry beside their fields (a style
// profile's drawing objects, a rich-text element's editor). Its persistent
// form is always the element's attribute map: it writes itself there before
// the element is saved or copied and reads itself back when it is made.
#pragma once

#include <cstdint>
#include <memory>

class CMIDIevent;

class CExtraData {
public:
    virtual ~CExtraData() = default;

    // Writes the object's state into the element's attributes.
    virtual void SaveToEvent(CMIDIevent& element) = 0;
    // Reads the object's state from the element's attributes.
    virtual void LoadFromEvent(const CMIDIevent& element) = 0;
    // Makes the live resources the object needs; none by default.
    virtual void Create() {}
    // Releases the live resources; called before the object is deleted.
    virtual void ReleaseResources() {}
};

// A new, not yet created object for an element of `type` (the full 16-bit
// type), or null for types that carry no extra data.
std::unique_ptr<CExtraData> MakeExtraDataFor(std::uint16_t type);
