/*
 * Lays staff bands side by side across a column and converts between a key and its place in a
 * band. SetStaffSetup drives the rebuild: ReadBands refills bands_ and marks the width stale, then
 * ComputeLayout gives the bands their extents and makes the symbol font. The geometry queries read
 * those stored extents, and the constructor already runs this pass with the default bands. The
 * sign of a band's size picks the geometry: above zero a keyboard of 14 slots per octave, below
 * zero an even spacing of twice the size per semitone.
 */
#include "render/layout_generator.h"

#include "platform/arithmetic.h"
#include "platform/errors.h"
#include "platform/prompts.h"
#include "platform/string_table.h"
#include "render/layout_fonts.h"
#include "render/string_ids.h"

#include <algorithm>
#include <limits>

namespace {

// The symbol font is this many times the largest slot width high, from a
// slot width of at least 10 (50 when there is none).
constexpr std::int32_t kSymbolFontFactor = 13;
constexpr std::int32_t kMinSymbolSlot = 10;
constexpr std::int32_t kFallbackSymbolSlot = 50;

constexpr auto& saturate = platform::saturateToInt32;

constexpr std::int64_t kSlotsPerOctave = 14;

// x at a/8 of the way from left to right (with b = 8 - a), toward zero.
std::int32_t eighth(std::int64_t a, std::int64_t right, std::int64_t b, std::int64_t left)
{
    return saturate((a * right + b * left) / 8);
}

using platform::floorDiv;

bool isC(std::int32_t note)
{
    // The floored division keeps the test right for notes below 0, such as -12.
    return note - floorDiv(note, 12) * 12 == 0;
}

// The width a band takes across the column.
std::int64_t bandWidth(const SBarLayoutInfo& band)
{
    const std::int64_t s = band.size;
    // Both factors are negative or zero in a normal band, so the width comes out positive: size
    // -50 with notes 40 to 45 gives 500.
    if (s < 0)
        return 2 * s * (std::int64_t{band.lowNote} - band.highNote);
    return (KeySlot(std::int64_t{band.highNote} + 6) - KeySlot(band.lowNote)) * s;
}

// From the band's left edge to its last staff line: on a keyboard the slot
// of its last black key (D# above a C, A# above an F).
std::int64_t lastLineOffset(const SBarLayoutInfo& band)
{
    const std::int64_t s = band.size;
    if (s < 0)
        return 2 * -s * (std::int64_t{band.highNote} - band.lowNote);
    const std::int64_t last = std::int64_t{band.highNote} + (isC(band.highNote) ? 3 : 5);
    return (KeySlot(last) - KeySlot(band.lowNote)) * s;
}

} // namespace

CLayoutGenerator::CLayoutGenerator(platform::Prompts& prompts, const CLayoutFonts* fonts)
    : prompts_(prompts)
    , fonts_(fonts)
{
    SetStaffSetup(DefaultBands, 100.0);
}

CLayoutGenerator::~CLayoutGenerator() = default;

bool CLayoutGenerator::SetStaffSetup(std::string_view text, double scale)
{
    // After a failed read staffSetup_ holds the default text, so passing the same bad text again
    // is read again and returns false again.
    if (text == staffSetup_)
        return true;
    ReadBands(text, scale);
    if (!bands_.empty()) {
        ComputeLayout();
        return true;
    }
    // ReadBands has stored the rejected text by now, so the nested call sees a different text and
    // really loads the defaults.
    SetStaffSetup(DefaultBands, scale);
    return false;
}

void CLayoutGenerator::ReadBands(std::string_view text, double scale)
{
    staffSetup_ = std::string(text);
    bands_.clear();
    // Marks the layout stale; without it ComputeLayout would return the old width and leave the
    // new bands without extents.
    totalWidth_ = -1;
    mainBand_ = 0;
    std::int32_t widestRange = 0;
    for (const std::string_view bandText : SplitBandText(text, ':')) {
        // A band that cannot be parsed is dropped and takes no index, so later bands move down by
        // one.
        std::optional<SParsedBand> parsed = ParseBand(bandText, scale);
        if (!parsed)
            continue;
        // Ties keep the earlier band.
        if (parsed->noteRange > widestRange) {
            widestRange = parsed->noteRange;
            // The band is not yet appended, so the current count is the index it is about to get.
            mainBand_ = static_cast<int>(bands_.size());
        }
        bands_.push_back(std::move(parsed->band));
    }
}

std::int32_t CLayoutGenerator::ComputeLayout(std::int32_t* defaultLeft, std::int32_t* defaultRight, std::int32_t* gap)
{
    // A width below 1 means stale or empty and is worked out again, symbol font included. Two
    // bands of size -50, notes 40 to 45, gap 200: the first spans 0 to 500, the second 700 to
    // 1200, the total is 1200 and the default left 50.
    if (totalWidth_ < 1) {
        std::int64_t x = 0;
        std::int64_t lastGap = 0;
        defaultLeft_ = 0;
        defaultRight_ = 0;
        bool leftSet = false;
        for (SBarLayoutInfo& band : bands_) {
            band.leftX = saturate(x);
            // No left x has to be added: any bands before this one have size 0, hence no width,
            // and leave x at 0.
            if (!leftSet && band.size != 0) {
                defaultLeft_ = band.AbsSize();
                leftSet = true;
            }
            lastGap = band.gap;
            const std::int64_t width = bandWidth(band);
            // A band without width does not advance x, so the next one starts at the same place.
            if (width == 0)
                continue;
            band.lastLineOffset = saturate(lastLineOffset(band));
            band.rightX = saturate(x + width);
            band.inner = {eighth(3, band.rightX, 5, band.leftX), eighth(5, band.rightX, 3, band.leftX),
                eighth(1, band.rightX, 7, band.leftX), eighth(7, band.rightX, 1, band.leftX)};
            defaultRight_ = saturate(std::int64_t{band.leftX} + band.lastLineOffset);
            x = std::int64_t{band.rightX} + band.gap;
        }
        totalWidth_ = saturate(x - lastGap);
        lastGap_ = saturate(lastGap);
        CreateSymbolFont();
    }
    if (defaultLeft != nullptr)
        *defaultLeft = defaultLeft_;
    if (defaultRight != nullptr)
        *defaultRight = defaultRight_;
    if (gap != nullptr)
        *gap = lastGap_;
    return totalWidth_;
}

void CLayoutGenerator::CreateSymbolFont()
{
    std::int32_t largest = 0;
    for (const SBarLayoutInfo& band : bands_)
        largest = std::max(largest, band.size);
    // Negative sizes never raise the maximum, so a layout without keyboard bands also gets the
    // fallback: 50 * 13 = 650.
    if (bands_.empty() || largest < kMinSymbolSlot)
        largest = kFallbackSymbolSlot;
    symbolFont_ = SymbolFont(largest * kSymbolFontFactor);
    if (fonts_ != nullptr && !fonts_->CanMakeFont(symbolFont_))
        prompts_.showString(str::SymbolFontMissing, platform::PromptIcon::Warning);
}

const SBarLayoutInfo& CLayoutGenerator::BandOrThrow(int index, const char* operation) const
{
    if (index < 0 || index >= GetBandCount())
        platform::throwInvalidArgument(std::string("CLayoutGenerator::") + operation + ": band "
            + std::to_string(index) + " out of range");
    return bands_[static_cast<std::size_t>(index)];
}

const SBarLayoutInfo& CLayoutGenerator::GetBand(int index) const
{
    return BandOrThrow(index, "GetBand");
}

bool CLayoutGenerator::GetBandInfo(int index, std::string* name, std::int32_t* low, std::int32_t* high,
    std::int32_t* gap, std::int32_t* size, std::int32_t* kind) const
{
    // These two pseudo-bands have no record, so the numeric outputs keep whatever the caller had
    // in them.
    if (index == -1 || index == -2) {
        if (name != nullptr)
            *name = platform::loadString(index == -1 ? str::UnassignedName : str::AutomaticName);
        return true;
    }
    if (index < 0 || index >= GetBandCount())
        return false;
    const SBarLayoutInfo& band = bands_[static_cast<std::size_t>(index)];
    if (name != nullptr)
        *name = band.name;
    if (low != nullptr)
        *low = band.lowNote;
    if (high != nullptr)
        *high = band.highNote;
    if (gap != nullptr)
        *gap = band.gap;
    if (size != nullptr)
        *size = band.size;
    if (kind != nullptr)
        *kind = band.kind;
    return true;
}

std::int32_t CLayoutGenerator::GetBandLeft(int index) const
{
    return index < 0 ? defaultLeft_ : BandOrThrow(index, "GetBandLeft").leftX;
}

std::int32_t CLayoutGenerator::GetBandRight(int index) const
{
    // The default is the last staff line; on a keyboard band that differs from the right edge,
    // which includes the room after the line.
    return index < 0 ? defaultRight_ : BandOrThrow(index, "GetBandRight").rightX;
}

std::int32_t CLayoutGenerator::GetBandSize(int index) const
{
    return BandOrThrow(index < 0 ? 0 : index, "GetBandSize").AbsSize();
}

SNotePosition CLayoutGenerator::CalcNotePosition(std::int32_t note, int band, std::int32_t* size, int* sideMode) const
{
    if (band < 0)
        return {};
    if (band >= GetBandCount()) {
        prompts_.show("te groot", platform::PromptIcon::Warning);
        return {};
    }
    const SBarLayoutInfo& info = bands_[static_cast<std::size_t>(band)];
    const std::int64_t s = info.size;
    SNotePosition position;
    bool black = false;
    if (s < 0) {
        position.x = saturate(info.leftX + 2 * -s * (std::int64_t{note} - info.lowNote));
    } else {
        // Moving by octaves adds a multiple of 14, an even number, so the odd-slot test for black
        // keys below still holds.
        const std::int64_t slot = KeySlot(note) + kSlotsPerOctave * std::int64_t{GetOctavesMoved(note, band)};
        position.x = saturate(info.leftX + (slot - KeySlot(info.lowNote)) * s);
        black = (slot & 1) != 0;
    }
    const std::int32_t h = info.AbsSize();
    // Without a mode, black keys get their head above the tick and the others below. Modes 2 and 3
    // overwrite the caller's variable, so reusing it for another note forces this note's side.
    if (sideMode == nullptr) {
        position.headOffset = black ? -h : h;
    } else {
        switch (*sideMode) {
        case 0:
            position.headOffset = h;
            break;
        case 1:
            position.headOffset = -h;
            break;
        case 2:
            position.headOffset = black ? -h : h;
            *sideMode = black ? 1 : 0;
            break;
        case 3:
            position.headOffset = 0;
            *sideMode = black ? 1 : 0;
            break;
        default:
            break;
        }
    }
    if (size != nullptr)
        *size = info.size;
    return position;
}

int CLayoutGenerator::GetOctavesMoved(std::int32_t note, int band) const
{
    if (band < 0 || band >= GetBandCount() || totalWidth_ <= 0)
        return 0;
    const SBarLayoutInfo& info = bands_[static_cast<std::size_t>(band)];
    if (info.size <= 0)
        return 0;
    const std::int64_t octave = kSlotsPerOctave * std::int64_t{info.size};
    const std::int64_t x = info.leftX + (KeySlot(note) - KeySlot(info.lowNote)) * info.size;
    std::int64_t moved = 0;
    // Both divisions round up, so the note moves just far enough. With size 10 an octave is 140: x
    // -150 gives (150 + 139) / 140 = 2 octaves, landing at 130.
    if (x < 0)
        moved = (-x + octave - 1) / octave;
    else if (x > totalWidth_)
        moved = -((x - totalWidth_ + octave - 1) / octave);
    return static_cast<int>(moved);
}

SNotePosition CLayoutGenerator::GetNotePoint(std::int32_t note, int band, int* sideMode) const
{
    return CalcNotePosition(note, band, nullptr, sideMode);
}

SPageRect CLayoutGenerator::GetNoteRect(std::int32_t note, int band, int* sideMode) const
{
    std::int32_t size = 0;
    const SNotePosition p = CalcNotePosition(note, band < 0 ? 0 : band, &size, sideMode);
    // The size comes back signed, and stays 0 for a band past the last one, which makes the square
    // empty.
    const std::int32_t a = 2 * (size < 0 ? -size : size);
    return {p.x - a, p.headOffset - a, p.x + a, p.headOffset + a};
}

int CLayoutGenerator::FindBandAtX(const SPagePoint& point) const
{
    for (int i = 0; i < GetBandCount(); ++i) {
        const SBarLayoutInfo& band = bands_[static_cast<std::size_t>(i)];
        // The right edge is excluded, and a point in the gap between bands belongs to none.
        if (band.leftX <= point.x && point.x < band.rightX)
            return i;
    }
    return -1;
}

std::int32_t CLayoutGenerator::NoteAtPoint(SPagePoint& point, int band, bool gapSlotsAllowed) const
{
    if (band < 0)
        return -1;
    const SBarLayoutInfo& info = BandOrThrow(band, "NoteAtPoint");
    const std::int64_t s = info.size;
    if (s == 0)
        return -1;
    // Dividing by the negative size turns the subtraction into an addition: low note 40, left 0,
    // size -50 and x 330 give 40 + 3 = 43. The point stays unchanged.
    if (s < 0)
        return saturate(info.lowNote - (std::int64_t{point.x} - info.leftX) / (2 * s));
    // Half a slot is added so that the floored division finds the nearest slot: with size 10, x 14
    // falls in slot 1 and x 15 in slot 2.
    point.x = saturate(point.x + s / 2);
    const std::int64_t q = floorDiv(std::int64_t{point.x} - info.leftX, s);
    // Flooring keeps the remainder within 0 to 13 even left of the band, where slot -2 becomes
    // octave -1, slot 12.
    const std::int64_t octave = floorDiv(q, 14);
    const std::int64_t r = q - octave * 14;
    // Black heads stand one size above the tick and white ones one below; the 2 * s evens this
    // out, so either head centre ends at the same y.
    if ((r & 1) != 0)
        point.y = saturate(point.y + 2 * s);
    point.y = saturate(point.y - s / 2);
    const std::int64_t base = std::int64_t{info.lowNote} + 12 * octave;
    const std::int64_t extra = gapSlotsAllowed ? 1 : 0;
    // The empty slot lies after the fifth slot of a C-based band (E-F) and
    // after the seventh of an F-based one (B-C).
    const std::int64_t lastOfFirstRun = isC(info.lowNote) ? 4 : 6;
    // An allowed gap slot counts as the key after it: from low note 60, slot 5 gives 65.
    if (r <= lastOfFirstRun + extra)
        return saturate(base + r);
    // One is taken off for the empty slot already passed, so slot 6 also gives 65. Slot 13 is the
    // octave's second empty slot and, when allowed, gives the next octave's first key, 72.
    if (r >= lastOfFirstRun + 2 && r <= 12 + extra)
        return saturate(base + r - 1);
    return -1;
}
