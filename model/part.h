// One part (track) of the score: its elements, owned and kept in one fixed
// order (CompareEvents), and the part's settings. Part 0 of a score is the
// global part; parts 1..n carry the music.
#pragma once

#include "model/element.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Match flags of MatchEvent and Find. Each adds a test; the first non-zero
// difference is the result (negative: the candidate sorts before the probe).
namespace tn_match {
constexpr int InsertIndex = 0x10;    // Find: the insertion index instead of -1
constexpr int Time = 0x100;          // same time
constexpr int Type = 0x200;          // same full type and level
constexpr int Data = 0x400;          // data words, as many as the probe's ndata
constexpr int Data0 = 0x800;
constexpr int Data01 = 0x1000;       // data0, then data1
constexpr int Text = 0x2000;         // text without regard to case
constexpr int Position = 0x4000;     // pos[0]'s reference word
constexpr int Profile = 0x8000;      // profile name without regard to case
constexpr int After = 0x10000;       // candidates after the probe's time only
constexpr int Before = 0x20000;      // candidates before the probe's time only
constexpr int AtTimeToo = 0x40000;   // After/Before: the probe's time passes too
constexpr int AnyLevel = 0x80000;    // Type: level is not compared
constexpr int TestMask = 0xFF00;     // the tests Find needs at least one of

constexpr int SameTimeAndType = Time | Type;                                // 0x300
constexpr int Equal = Time | Type | Data | Text | Position;                 // 0x6700
constexpr int OrderedIndex = Equal | InsertIndex;                           // 0x6710
} // namespace tn_match

// How CMIDItrack::Add (and the document's replacing insertions) treat the
// elements already in the part. Further match tests may be joined with |:
// an element is then removed only when it passes them too
// (AddMode::ReplaceSameTime | ReplaceTest::Data0 replaces the controller of
// the same number only).
enum class AddMode : int {
    Insert = 0,           // removes nothing
    ReplaceSameTime = 1,  // first removes the elements of the same time, type and level
    ReplaceSameType = 2,  // first removes the elements of the same type and level at any time
};

// The match tests of tn_match a replacing mode may add.
enum class ReplaceTest : int {
    Data = tn_match::Data,
    Data0 = tn_match::Data0,
    Data01 = tn_match::Data01,
    Text = tn_match::Text,
    Position = tn_match::Position,
    Profile = tn_match::Profile,
    After = tn_match::After,
    Before = tn_match::Before,
    AtTimeToo = tn_match::AtTimeToo,
};

constexpr AddMode operator|(AddMode mode, ReplaceTest test)
{
    return static_cast<AddMode>(static_cast<int>(mode) | static_cast<int>(test));
}

// The mode without its extra tests.
constexpr AddMode AddModeBase(AddMode mode)
{
    return static_cast<AddMode>(static_cast<int>(mode) & 0x3F);
}

// The extra match tests joined to the mode.
constexpr int AddModeTests(AddMode mode)
{
    return static_cast<int>(mode) & 0x7FC00;
}

class CMIDItrack {
public:
    using Elements = std::vector<std::unique_ptr<CMIDIevent>>;

    std::string name;          // Windows-1252; "New Part" by default
    std::int32_t band = -2;    // staff band index; -2 automatic, -1 unassigned
    std::int32_t pitchOffset = 0; // transposition in semitones
    std::int32_t channel = -1; // MIDI channel 0..15, -1 none
    std::int32_t program = -1; // MIDI program 0..127, -1 none
    std::int32_t end = 0;      // end tick; raised by insertions, never lowered
    std::uint8_t selected = 0; // 0/1: selected as a whole part
    std::uint8_t active = 0;   // 0/1: the active part of its staff band
    std::uint8_t leftHand = 0; // 0/1: a left-hand part

    CMIDItrack();
    virtual ~CMIDItrack();
    CMIDItrack(const CMIDItrack&) = delete;
    CMIDItrack& operator=(const CMIDItrack&) = delete;

    int GetSize() const { return static_cast<int>(elements_.size()); }
    // Room for `count` elements, so that a part built element by element
    // moves its list fewer times.
    void Reserve(std::size_t count) { elements_.reserve(count); }
    // The element at `index`, null outside 0..GetSize()-1.
    CMIDIevent* GetAt(int index) const;
    const Elements& GetElements() const { return elements_; }

    // Takes `element` and inserts it at `index` (0..GetSize()); an element
    // without a channel gets the part's; the end tick covers the element.
    // Throws platform::InvalidArgumentError for a bad index or a null element.
    void InsertAt(int index, std::unique_ptr<CMIDIevent> element);
    // InsertAt(GetSize(), element): puts `element` last, as a part read or
    // built in time order takes most of its elements.
    void Append(std::unique_ptr<CMIDIevent>&& element);
    // Deletes the element at `index` (0..GetSize()-1), else throws.
    void RemoveAt(int index);
    // Takes the element at `index` out of the part and hands it over.
    std::unique_ptr<CMIDIevent> DetachAt(int index);
    // Takes the elements at `indexes` (ascending, each within the part) out
    // in one pass and hands them over in that order.
    Elements DetachAll(const std::vector<int>& indexes);
    // Inserts `elements` in one pass where InsertAt at each one's ordered
    // index (before the first equal element) would put them one after the
    // other, so equal ones end up in reverse. Each takes the
    // part's channel when it has none and the end covers it. Their indexes,
    // in the order given.
    std::vector<int> InsertAllOrdered(Elements elements);

    // The order: time, type rank, level (deeper templates first), text
    // without case, pos[0]'s reference word, data words. <0, 0, >0.
    static int CompareEvents(const CMIDIevent& a, const CMIDIevent& b);
    // `a` stands before `b` in that order; the times decide first, as they
    // do between most neighbours, without the full comparison.
    static bool SortsBefore(const CMIDIevent& a, const CMIDIevent& b)
    {
        return a.time != b.time ? a.time < b.time : CompareEvents(a, b) < 0;
    }
    // Rank of a type's low 15 bits in the order: the program's own types
    // (4097 and up) first in descending code, then the MIDI types ascending,
    // program change (0xC0) level with note-off, end of part (0x2F) last.
    static int TypeRank(std::uint16_t type);
    // Compares candidate `c` with probe `p` under tn_match flags; 0 = match.
    // A type test compares the full 16-bit type, so a superseded element
    // matches no type.
    static int MatchEvent(int flags, const CMIDIevent& c, const CMIDIevent& p);

    // The first element after index `after` (-1: from the start) matching
    // `probe` under `flags`, or -1; with tn_match::InsertIndex the index at
    // which the probe would stand instead. -1 when flags hold no test.
    int Find(int flags, const CMIDIevent& probe, int after = -1) const;
    // Find without InsertIndex; the found element is copied into the probe
    // (Assign: the probe takes over its extra-data object).
    int FindCopy(int flags, CMIDIevent& probe, int after = -1);
    // The last element of the probe's type and level at or before its time,
    // copied into the probe; -1 when there is none.
    int FindLastOfTypeAt(CMIDIevent& probe);

    // Inserts at the ordered index and returns it, first removing what
    // `mode` replaces. An element with a negative time is refused (-1) and
    // left in `element`.
    int Add(AddMode mode, std::unique_ptr<CMIDIevent>&& element);
    // AddMode::ReplaceSameTime: replaces the last element of the same type
    // and level after index `after` at or before the element's time, the
    // element taking over its time. Otherwise, and when there is none,
    // deletes the elements of the same time and type and inserts at the
    // ordered index.
    void ReplaceOrInsert(AddMode mode, std::unique_ptr<CMIDIevent> element, int after = -1);

    // The index of the first element whose time is at or after `tick`.
    int LowerBound(int tick) const;
    // The index of `element` itself (not an equal one) in the part; -1 when
    // the part does not hold it.
    int IndexOf(const CMIDIevent& element) const;
    // The last note (type 0x90) before `tick`, of `pitch` unless it is -1;
    // `index` receives its index (-1 when none). With `sounding`, null when
    // that note has a length and ends before `tick`.
    CMIDIevent* FindPrevNote(int tick, int pitch, int& index, bool sounding) const;
    // The first note after `tick`, of `pitch` unless it is -1.
    CMIDIevent* FindNextNote(int tick, int pitch, int& index) const;

    // Channel messages get `channel`, every other element none.
    void AssignChannel(int channel);
    // The part's selected flag and that of every element.
    void SetSelected(bool flag);
    // Exchanges the elements with those of `other`; ownership moves along.
    void SwapEvents(Elements& other);
    // Sorts by CompareEvents, keeping equal elements in their order.
    void Sort();

private:
    // What an element taken into the part gets: the part's channel when it
    // has none, and an end tick that covers it.
    void Adopt(CMIDIevent& element);
    // Append() of an element known not to be null.
    void PushLast(std::unique_ptr<CMIDIevent>&& element);
    void RemoveMatches(int flags, const CMIDIevent& probe);
    // Whether the ordered index of `element` is the end: no element of its
    // time equals it or sorts after it, and none is later.
    bool GoesLast(const CMIDIevent& element) const;
    // Add for a mode whose tests include the time: removes the matches and
    // inserts at the ordered index within the one run of the element's time.
    int AddReplacingAtTime(int flags, std::unique_ptr<CMIDIevent>&& element);

    Elements elements_;
};

// A TN:PartInfo element with the part's hand, pitch offset, channel and
// program and the staff band `band`.
std::unique_ptr<CMIDIevent> MakePartInfo(const CMIDItrack& part, int band);

