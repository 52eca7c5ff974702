// The note-head and chord-group layout of a build's first pass: each note
// becomes a head object at its key and time, notes still sounding when later
// notes start get continuation dots there and an end mark where they stop,
// and the notes that start together form a chord group hung on one stem
// line. It also finds a part's stem line at a tick for the other builders.
#pragma once

#include "render/draw_object.h"
#include "render/score_ends.h"

#include <cstdint>
#include <vector>

class CMIDIevent;
class CScoreLayout;
class CTirvonDoc;
class CVisMeasure;
class INoteStemLayoutContext;
struct SBuildWindow;

// The view's layout options the stem layout reads at use time.
struct SStemLayoutOptions {
    bool coverSounding = false; // option 0: stem lines cover the notes still sounding
    bool groupDot = false; // option 1: an extended stem line stays solid
    int measureDots = 2; // option 3: continuation dots at measure starts (1 area starts, 2 every)
};

class CStemLayout {
public:
    // Head characters.
    static constexpr char HeadOwn = 'o';
    static constexpr char HeadDot = '.';
    static constexpr char HeadEnd = 'v';

    CStemLayout(INoteStemLayoutContext& context, CDrawObjectList& list, const SStemLayoutOptions& options);

    // Build start: every field back, both arrays emptied.
    void Reset();
    // Start of a part's first pass: as Reset, the stem lines kept.
    void BeginPart();
    // One note of the part's first pass, in part order. Index -1 with a
    // note whose time is the layout's end carries the sounding notes there.
    void AddNote(int part, CMIDIevent& note, int index);
    // One head object; -1 (nothing made) when the part has no band.
    int PlaceNoteHead(int part, CMIDIevent& note, int index, int tick, char head);
    // Makes the stem line of a chord group and appends it to the stem lines.
    void AddStemLine(int part, int tick, int keyLow, int keyHigh, int soundingLow, int soundingHigh, bool ownLine,
        CMIDIevent* note, int index);
    // Emits the stem line of the group in hand and clears its key bounds.
    void EmitGroupLine(int part);

    // The stem line of the part at the tick, or one interpolated between its
    // neighbours (a spare object valid until the next call); null when none.
    CTirvonDrawObject* FindStemAt(
        int part, int tick, int* previous = nullptr, int* next = nullptr, bool* interpolated = nullptr);

    int GetGroupTick() const { return groupTick_; }
    bool HasGroupKeys() const { return keyLow_ >= 0 || keyHigh_ >= 0 || soundingLow_ >= 0 || soundingHigh_ >= 0; }
    int GetStemIndex() const { return stemIndex_; }
    void SetStemIndex(int index) { stemIndex_ = index; }
    const std::vector<CTirvonDrawObject*>& GetStemLines() const { return stemLines_; }
    // A build of one page walks only the window; a lookup that finds no
    // line of the part on a side where the window cuts the score, or looks
    // outside it, would answer otherwise than the build of every page:
    // HasLeftWindow tells. Null for a build of every page.
    void Confine(const SBuildWindow* window);
    bool HasLeftWindow() const { return leftWindow_; }
    // Where the score's elements end, collected when the build started.
    const CScoreEnds& GetScoreEnds() const { return ends_; }

private:
    // The state of the carry loop of AddNote.
    enum class Carry { Open, Ending, MeasureStart, MeasureDots };

    void ClearGroupKeys();
    void CarrySoundingNotes(int part, const CMIDIevent& note, bool endOfPart);
    bool CarryStep(int part, const CMIDIevent& note, bool endOfPart, std::int32_t d, Carry state);
    Carry CrossMeasure(std::int32_t& d, Carry state);
    int StemKey(int part, const CMIDIevent& note) const;
    void WidenSounding(int key);
    void WidenGroup(int key);
    int AccordionShift(int part, const CMIDIevent& note, int row) const;
    void BendHeads(const CMIDIevent& stem, int tick, std::int32_t x1, std::int32_t x2, std::int32_t stemReach);
    CTirvonDrawObject* InterpolatedLine(int part, int tick, std::size_t before, std::size_t after);
    CTirvonDrawObject* SpareLine(
        int which, const CVisMeasure& measure, std::int32_t left, std::int32_t right, int tick);
    CTirvonDoc& Doc() const;
    CScoreLayout& Layout() const;

    INoteStemLayoutContext& context_;
    mutable CScoreLayout* layout_ = nullptr; // the document's, found on first use
    CDrawObjectList& list_;
    const SStemLayoutOptions& options_;
    int groupTick_ = -1;
    int measureIndex_ = 0;
    int keyLow_ = -1;
    int keyHigh_ = -1;
    int soundingLow_ = -1;
    int soundingHigh_ = -1;
    int stemIndex_ = -1;
    std::vector<int> sounding_; // element indexes of the part's sounding notes; -1 a free slot
    static std::uint64_t StemKey(int part, int tick);
    std::vector<CTirvonDrawObject*> stemLines_;
    // The (part, tick) of each stem line as one ordered word, beside the
    // lines, so that a lookup searches packed keys.
    std::vector<std::uint64_t> stemKeys_;
    CScoreEnds ends_;
    CTirvonDrawObject spares_[2];
    const SBuildWindow* window_ = nullptr;
    bool leftWindow_ = false;
    // Notes the lookup of the part's line at the tick: whether it had a
    // line of the part before and after it.
    void NoteLookup(int part, int tick, bool before, bool after);
};
