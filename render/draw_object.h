// Draw objects: every item that a score view paints, hit-tests or lets the
// user grab on a page is a rectangle on one page with a kind, a label and a
// reference back to the element it shows. Each view pools its objects in one
// CDrawObjectList that a build fills from the document.
//
// Coordinates are page units (0.01 mm), y growing down the page; pages are
// numbered from 0.
#pragma once

#include "model/element.h"
#include "render/page_geometry.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

class CTirvonDoc;
class CVisMeasure;

// The private kinds of objects that are not an element's own shape.
namespace tn_kind {
constexpr std::int32_t NoteHead = 0x90; // the resolved kind of a note-head object
constexpr std::int32_t Line = 0x8001; // a chord group's stem line
constexpr std::int32_t LineDot = 0x8002; // a stem line in its dotted form
constexpr std::int32_t LineStart = 0x8003;
constexpr std::int32_t LineStop = 0x8004;
constexpr std::int32_t BoxVLine = 0x8005; // a stem group's beam box, vertical connecting lines
constexpr std::int32_t Block = 0x8006; // a line-like element, or one segment of it
constexpr std::int32_t GenEvent = 0x8007; // an element-code label
constexpr std::int32_t VisMeas = 0x8008; // a visible measure of the grid
constexpr std::int32_t HBar = 0x8009; // a rhythm mark of a beat
constexpr std::int32_t TSig = 0x800A; // a beat-group number of a time signature
constexpr std::int32_t StemHandle = 0x800B; // a stem's grab handle, a bracket line's end handle
constexpr std::int32_t StemBend = 0x800C; // a stem bend point's handle
constexpr std::int32_t Subdivision = 0x800D; // an automatic beat-subdivision mark
constexpr std::int32_t StemHeight = 0x800E; // a stem bend's height handle
constexpr std::int32_t TempoRange = 0x800F; // one rectangle of a tempo range
constexpr std::int32_t VoiceLink = 0x8010; // a voice-connection segment
constexpr std::int32_t Backdrop = 0x8012; // a background frame made when the build finishes
constexpr std::int32_t MarkerText = 0x8013; // the name a marker gives its place, beside the bar line
} // namespace tn_kind

// Draw and hit layers; objects paint in ascending layer order within a page.
namespace tn_layer {
constexpr std::int16_t Background = 512; // never hit
constexpr std::int16_t Normal = 1024;
constexpr std::int16_t Front = 2048;
constexpr std::int16_t Top = 3072;
} // namespace tn_layer

class CTirvonDrawObject {
public:
    // The fields the build's passes over the list read come first, so that
    // they share a cache line.
    std::int16_t page = -1; // -1: not placed, or to be copied onto every page it repeats on
    std::int16_t layer = tn_layer::Normal;
    std::int32_t kind = -1; // a private kind, an element type, or -1 for the element's type
    SPageRect rect; // not normalised: a curve keeps its start in left/top
    SPagePoint anchor; // the head's centre, the text origin, a curve's control point
    std::int32_t tick = -1; // negative: the element's time
    std::int32_t part = -1;
    std::int32_t index = -1;
    std::uint8_t subIndex = 0; // which position the object shows; a voice link's selected mark
    bool selectOnly = false; // hit only while its element is selected
    CMIDIevent* element = nullptr; // not owned
    const CVisMeasure* measure = nullptr; // not owned
    const char* label = nullptr; // a literal, ownedLabel's text, or null
    std::string ownedLabel;

    CTirvonDrawObject() = default;
    virtual ~CTirvonDrawObject() = default;
    CTirvonDrawObject(const CTirvonDrawObject&) = delete;
    CTirvonDrawObject& operator=(const CTirvonDrawObject&) = delete;

    // Every field back to its constructor value.
    void Reset();
    // Page, rectangle and label; the anchor is the given point or the
    // rectangle's centre.
    void SetShape(std::int16_t page, const SPageRect& rect, const char* label);
    void SetShape(std::int16_t page, const SPageRect& rect, const char* label, SPagePoint anchor);
    // Keeps `text` as the object's own label.
    void SetOwnedLabel(std::string text);
    void Init(std::int16_t page, std::int32_t kind, const SPageRect& rect, std::int32_t tick);
    void SetEventRef(std::int32_t part, std::int32_t index, CMIDIevent* element, std::int32_t tick);
    // Copies every field of `other` (the owned label included; a label that
    // pointed at the other's owned label points at this one's).
    void CopyFrom(const CTirvonDrawObject& other);

    CMIDIevent* GetEvent(int* part = nullptr, int* index = nullptr, int* tick = nullptr) const;
    // The tick, or the element's time when the tick is negative.
    std::int32_t GetTick() const { return tick < 0 && element != nullptr ? element->time : tick; }
    // The kind, else the element's type, else the negative kind itself.
    std::int32_t ResolvedKind() const { return kind >= 0 || element == nullptr ? kind : element->type; }
    bool IsKind(std::int32_t code) const { return ResolvedKind() == code; }
    bool HasLabel(const char* text) const { return label != nullptr && std::strcmp(label, text) == 0; }
    // For status lines and diagnostics.
    std::string GetTypeName() const;

    // The point lies in the normalised rectangle, widened to at least 100
    // units each way; left and top edges count, right and bottom do not.
    bool HitTest(int page, SPagePoint point) const;
    // A slur block's curve passes within its pen's tolerance of the point.
    bool HitTestCurve(CTirvonDoc& doc, int page, SPagePoint point) const;
    // For the splitting of vertical group lines: whether this stem line
    // reaches the segment (see the stem finishing step).
    bool IsOnStemSegment(bool useLeftEdge, const SLineSegment& segment) const;
    // Without an element, or the document's selection holds the element; a
    // stem handle of a hidden stem also while a note of its part at the
    // stem's time is selected.
    bool IsEventSelected(const CTirvonDoc& doc) const;
};

// x of the segment at height y; the start x for a horizontal segment.
double InterpolateX(const SLineSegment& segment, std::int32_t y);

// Whether a note or symbol element is drawn small (grace or small note),
// which the hit test prefers.
bool IsSmallNoteObject(const CTirvonDrawObject& object);

class CDrawObjectList {
public:
    // The pool grows by this many objects at a time.
    static constexpr std::size_t GrowthStep = 1024;

    // The note heads filed under one key, in list order.
    using ObjectArray = std::span<CTirvonDrawObject* const>;

    CDrawObjectList() = default;
    ~CDrawObjectList() = default;
    CDrawObjectList(const CDrawObjectList&) = delete;
    CDrawObjectList& operator=(const CDrawObjectList&) = delete;

    // The next pool object, reset, with its element reference and measure
    // (whose page it takes). The list keeps it.
    CTirvonDrawObject& Acquire(int part, int index, CMIDIevent* element, int tick, const CVisMeasure* measure);
    // Starts a build: no object in use, both note indexes empty.
    void Reset();
    // Stable sort of the objects in use by page, layer, top, left and kind.
    void Sort();
    // After Sort: only the objects of the page stay in use, in their order;
    // the note indexes are filed anew.
    void KeepPage(int page);
    // Files every note-head object in use under (part, tick) and tick. The
    // objects filed by an earlier call since the last Reset keep their
    // place (their part, tick and kind do not change during a build); only
    // the objects made since are added.
    void RebuildIndex();
    // Empty when no note head has the key.
    ObjectArray Find(int part, int tick) const;
    ObjectArray Find(int tick) const;
    // The first object in use that the point hits on the page, preferring
    // small notes and then narrower objects; `kindFilter` negative for any.
    CTirvonDrawObject* HitTest(CTirvonDoc& doc, int page, SPagePoint point, int kindFilter) const;
    // The centre x of the heads at (part, tick) that are neither dots nor end
    // marks: mode 0 their mean, positive the largest, negative the smallest.
    bool GetNoteX(int part, int tick, std::int32_t& x, int mode) const;

    std::size_t GetCount() const { return inUse_; }
    std::size_t GetPoolSize() const { return pointers_.size(); }
    // Object `i` of the objects in use; InvalidArgumentError outside them.
    CTirvonDrawObject& At(std::size_t i) const;
    CTirvonDrawObject* const* begin() const { return pointers_.data(); }
    CTirvonDrawObject* const* end() const { return pointers_.data() + inUse_; }

private:
    // Objects sorted by a key, equal keys in list order.
    class CNoteIndex {
    public:
        void Clear();
        // Adds entries that come later in the list than every entry held.
        void Merge(std::vector<std::pair<std::uint64_t, CTirvonDrawObject*>>& added);
        ObjectArray Find(std::uint64_t key) const;

    private:
        std::vector<std::uint64_t> keys_;
        std::vector<CTirvonDrawObject*> objects_;
        // The merge writes into these and swaps them in; kept for the next.
        std::vector<std::uint64_t> mergedKeys_;
        std::vector<CTirvonDrawObject*> mergedObjects_;
    };
    // An object's place in the sort: page, layer and top in one word, left
    // and kind in another, then its list position.
    struct SSortKey {
        std::uint64_t high;
        std::uint64_t low;
        std::uint32_t position;
        std::uint32_t group; // the page and layer group the sort deals it to
        CTirvonDrawObject* object;
        bool operator<(const SSortKey& o) const;
    };
    static void SortKeys(std::vector<SSortKey>& keys, std::vector<SSortKey>& scratch);

    static std::uint64_t PartTickKey(int part, int tick);

    // Every object ever made, in blocks of GrowthStep that keep their
    // addresses.
    std::vector<std::unique_ptr<CTirvonDrawObject[]>> pool_;
    // The pool in list order; the sort reorders these, never the pool.
    std::vector<CTirvonDrawObject*> pointers_;
    std::size_t inUse_ = 0;
    // The pointers handed out since the last reset: only those the sort
    // and KeepPage can have moved; past them the pointers stand in pool
    // order.
    std::size_t touched_ = 0;
    std::size_t indexed_ = 0; // the objects in use the note indexes have seen
    bool sortedSinceIndex_ = false;
    CNoteIndex byPartTick_;
    CNoteIndex byTick_;
    // Kept from build to build, so a build allocates nothing for its sort
    // and its index once the list has its size.
    std::vector<SSortKey> sortKeys_;
    std::vector<SSortKey> sortScratch_;
    std::vector<std::pair<std::uint64_t, CTirvonDrawObject*>> addedByPartTick_;
    std::vector<std::pair<std::uint64_t, CTirvonDrawObject*>> addedByTick_;
};
