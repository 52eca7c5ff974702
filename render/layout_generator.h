// The staff-band layout of one document: the bands read from the staff setup
// text, their x extents across a column, where a key lies in a band and which
// key lies under a point, and the fonts of the symbol face the bands need.
//
// All x values are page units (0.01 mm) from the left edge of the column
// area; callers add the area's left x. Y values of note geometry are offsets
// from the y of the note's tick.
#pragma once

#include "model/profile.h"
#include "render/band_layout.h"
#include "render/page_geometry.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Prompts;
}
class CLayoutFonts;

// Where a note stands in its band: x of the key and the vertical offset of
// the note head's centre below the tick's y (above it when negative).
struct SNotePosition {
    std::int32_t x = 0;
    std::int32_t headOffset = 0;
    bool operator==(const SNotePosition&) const = default;
};

class CLayoutGenerator {
public:
    static constexpr const char* DefaultBands = "Manual,40,80,1000,64";
    // Fill of the time-range highlighting, 0x00BBGGRR.
    static constexpr std::uint32_t BandBrushColor = 0xE0E0C0;

    // `prompts` shows the layout's messages; `fonts` tells whether the symbol
    // font can be made (null: it always can). Both must outlive the layout.
    explicit CLayoutGenerator(platform::Prompts& prompts, const CLayoutFonts* fonts = nullptr);
    ~CLayoutGenerator();
    CLayoutGenerator(const CLayoutGenerator&) = delete;
    CLayoutGenerator& operator=(const CLayoutGenerator&) = delete;

    // Takes the staff setup text; `scale` (percent, 100 normal) sizes the band
    // fonts only. The same text again changes nothing, whatever the scale.
    // False when no band could be read: the default bands are then in force.
    bool SetStaffSetup(std::string_view text, double scale);
    const std::string& GetStaffSetup() const { return staffSetup_; }

    int GetBandCount() const { return static_cast<int>(bands_.size()); }
    // The band record; platform::InvalidArgumentError outside the bands.
    const SBarLayoutInfo& GetBand(int index) const;
    // Index -1 gives the name "(Unassigned)", -2 "(Automatic)", nothing else;
    // false for other negative indexes and at or past the band count. Any
    // output may be null.
    bool GetBandInfo(int index, std::string* name = nullptr, std::int32_t* low = nullptr,
        std::int32_t* high = nullptr, std::int32_t* gap = nullptr, std::int32_t* size = nullptr,
        std::int32_t* kind = nullptr) const;
    // Left and right x of a band; a negative index gives the default left or
    // right. InvalidArgumentError past the last band.
    std::int32_t GetBandLeft(int index) const;
    std::int32_t GetBandRight(int index) const;
    // The absolute slot width; a negative index counts as band 0.
    // InvalidArgumentError past the last band.
    std::int32_t GetBandSize(int index) const;
    // The band with the widest note range: the band of parts without one.
    int GetMainBand() const { return mainBand_; }

    // The total width of the bands with the gaps between them (the last gap
    // left out). The outputs, each optional: the default left (the x of the
    // first band's first staff line), the default right (the x of the last
    // band's last staff line) and the gap after the last band.
    std::int32_t ComputeLayout(std::int32_t* defaultLeft = nullptr, std::int32_t* defaultRight = nullptr,
        std::int32_t* gap = nullptr);
    std::int32_t GetTotalWidth() const { return totalWidth_; }
    std::int32_t GetDefaultLeft() const { return defaultLeft_; }
    std::int32_t GetDefaultRight() const { return defaultRight_; }
    std::int32_t GetLastGap() const { return lastGap_; }

    // Makes the symbol font anew at 13 times the largest keyboard slot width;
    // shows str::SymbolFontMissing when the device cannot make it.
    void CreateSymbolFont();
    const SLogFont& GetSymbolFont() const { return symbolFont_; }

    // Note geometry. `sideMode` may be null; otherwise it chooses the head's
    // side and modes 2 and 3 come back as 1 for a black key, 0 for a white
    // one. A negative band gives (0, 0); a band past the last one shows
    // "te groot" and gives (0, 0). `size` receives the band's signed size.
    //
    // A note of a keyboard band whose key lies beyond the column (left of
    // the first band, where the beat numbers stand, or right of the last,
    // towards the next column) is drawn whole octaves nearer, inside the
    // column, where its octave sign tells how far it was moved.
    SNotePosition CalcNotePosition(std::int32_t note, int band, std::int32_t* size = nullptr,
        int* sideMode = nullptr) const;
    // The octaves by which a note is drawn away from its key: above 0 when
    // it is drawn higher than it sounds, below 0 when lower, 0 for a note
    // drawn at its key (and on guitar and accordion bands).
    int GetOctavesMoved(std::int32_t note, int band) const;
    SNotePosition GetNotePoint(std::int32_t note, int band, int* sideMode = nullptr) const;
    // A square of half-width twice the slot width around the note head; a
    // negative band counts as band 0.
    SPageRect GetNoteRect(std::int32_t note, int band, int* sideMode = nullptr) const;

    // The first band with left x <= x < right x, or -1.
    int FindBandAtX(const SPagePoint& point) const;
    // The key under the point, or -1 (a negative band, an empty slot unless
    // gap slots are allowed). On keyboard bands the point is moved to the key
    // slot's reference point. InvalidArgumentError past the last band.
    std::int32_t NoteAtPoint(SPagePoint& point, int band, bool gapSlotsAllowed) const;

private:
    void ReadBands(std::string_view text, double scale);
    const SBarLayoutInfo& BandOrThrow(int index, const char* operation) const;

    platform::Prompts& prompts_;
    const CLayoutFonts* fonts_;
    std::vector<SBarLayoutInfo> bands_;
    std::string staffSetup_;
    std::int32_t totalWidth_ = -1;
    std::int32_t defaultRight_ = 0;
    std::int32_t defaultLeft_ = 0;
    std::int32_t lastGap_ = 0;
    int mainBand_ = 0;
    SLogFont symbolFont_;
};
