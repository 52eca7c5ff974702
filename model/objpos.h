// Where an element is drawn: relative to a note, the system, the staff, the
// stem or the page (or automatically / from its style profile), with an x and
// a y offset. Packed into three 32-bit words so that a position copies,
// compares, sorts and saves as plain integers.
#pragma once

#include "model/length_text.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// Word layout:
//   ref: bits 31-24 reference kind code (kind base + sub-option; 0 automatic,
//        0xFF from profile), bits 23-0 the reference offset, signed 24-bit
//        (the key number for the note kind, page number - 1 for the page kind).
//   x, y: bits 31-24 flag (0 length in page units of 0.01 mm, 1 percent of the
//        layout's grid), bits 23-0 the offset, signed 24-bit. A negative word
//        (bit 31 set) means: take the reference word instead.
class CObjPos {
public:
    // Reference kind indexes.
    static constexpr int KindAuto = -1; // automatic or from profile
    static constexpr int KindNote = 0;
    static constexpr int KindSystem = 1;
    static constexpr int KindStaff = 2;
    static constexpr int KindStem = 3;
    static constexpr int KindPage = 4;

    std::int32_t ref = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;

    bool operator==(const CObjPos&) const = default;

    // Top byte for a kind index (-1..4) and sub-option: 4, 8, 16, 24 or 32
    // plus the sub-option; kind -1 gives the sub-option itself; any other kind
    // gives -1 (packed as 0xFF, "from profile").
    static int KindBase(int kind, int subOption);

    // Signed value of the low 24 bits of a word.
    static std::int32_t Offset24(std::int32_t word);

    // Packs all three words. Offsets beyond the signed 24-bit range keep their
    // low 23 bits and their sign. percent: x and y are percent of the grid.
    void Set(int kind, std::int32_t refOffset, int subOption, std::int32_t xOffset,
        std::int32_t yOffset, bool percent);

    // Kind index (-1..4) of `word`, or of the reference word when word < 0.
    int GetRefKind(std::int32_t word = -1) const;

    // Sub-option of the reference word: its top byte minus the kind's base
    // (the top byte itself for automatic and from-profile).
    int GetSubOption() const;

    // Signed 24-bit reference offset.
    std::int32_t GetRefOffset() const { return Offset24(ref); }

    struct Offsets {
        std::int32_t x = 0; // page units (0.01 mm)
        std::int32_t y = 0;
        bool operator==(const Offsets&) const = default;
    };

    // The x and y offsets in page units; percentages are taken of `grid`
    // (page units), rounding toward zero.
    Offsets GetOffsets(std::int32_t grid) const;

    // The position as shown in element descriptions and property pages, e.g.
    // "Right of Stem, x +2 mm". `word` as for GetRefKind. Lengths are shown
    // in `system`.
    std::string GetDescription(MeasurementSystem system, std::int32_t word = -1) const;

    // The position handed to the position dialog: negative x and y words
    // resolved to the reference word's offset, both words carrying the same
    // percent flag (that of the x side).
    CObjPos GetEditCopy() const;

    // Takes over what the position dialog returned, resolved the same way.
    void SetFromEdit(const CObjPos& edited);
};

// The three positions of an element: pos[0] its own placement, kept in the
// element; lines and slurs also place their ends with pos[1] and pos[2],
// which live in a side block made when either is first asked for to change
// (reading them through a const element makes nothing). Indexes are 0..2, as
// in the std::array it reads like; references stay valid as long as the
// element, and copies and comparisons take all three positions.
class CObjPositions {
public:
    static constexpr std::size_t Count = 3;

    CObjPositions() = default;
    CObjPositions(const CObjPositions& other) : first_(other.first_) { CopyTail(other); }
    CObjPositions(CObjPositions&& other) noexcept = default;
    CObjPositions& operator=(const CObjPositions& other)
    {
        first_ = other.first_;
        CopyTail(other);
        return *this;
    }
    CObjPositions& operator=(CObjPositions&& other)
    {
        return *this = static_cast<const CObjPositions&>(other);
    }
    ~CObjPositions() = default;

    using Array = std::array<CObjPos, 3>;
    CObjPositions& operator=(const Array& positions);
    operator Array() const { return {(*this)[0], (*this)[1], (*this)[2]}; }

    CObjPos& operator[](std::size_t index) { return index == 0 ? first_ : EditTail()[index - 1]; }
    const CObjPos& operator[](std::size_t index) const
    {
        return index == 0 ? first_ : tail_ ? (*tail_)[index - 1] : Default();
    }
    static constexpr std::size_t size() { return Count; }

    // Every position back to the default.
    void Clear();
    // pos[1] and pos[2] are both the default.
    bool TailIsDefault() const;

    bool operator==(const CObjPositions& other) const;

    template <typename Positions, typename Value>
    class Iterator {
    public:
        using value_type = CObjPos;
        using difference_type = std::ptrdiff_t;
        using reference = Value&;
        Iterator() = default;
        Iterator(Positions* positions, std::size_t index) : positions_(positions), index_(index) {}
        reference operator*() const { return (*positions_)[index_]; }
        Value* operator->() const { return &(*positions_)[index_]; }
        Iterator& operator++()
        {
            ++index_;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++index_;
            return before;
        }
        bool operator==(const Iterator& other) const { return index_ == other.index_; }

    private:
        Positions* positions_ = nullptr;
        std::size_t index_ = 0;
    };
    using iterator = Iterator<CObjPositions, CObjPos>;
    using const_iterator = Iterator<const CObjPositions, const CObjPos>;

    iterator begin() { return {this, 0}; }
    iterator end() { return {this, Count}; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, Count}; }

private:
    using Tail = std::array<CObjPos, Count - 1>;

    static const CObjPos& Default();
    Tail& EditTail();
    void CopyTail(const CObjPositions& other);

    // The pointer first: the words of pos[0] end the object, so that an
    // element can place four-byte fields in the padding after them.
    std::unique_ptr<Tail> tail_;
    CObjPos first_;
};
