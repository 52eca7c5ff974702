/*
 * Reads the text of a staff setup into band records and does the arithmetic that turns notes into
 * key slots and octave signs. SplitBandText cuts the text, and ParseBand reads the fields by band
 * kind, clamps the numbers, folds a keyboard's range and sizes the font. The functions keep no
 * state, and the computed x positions of a band stay at their defaults here.
 */
#include "render/band_layout.h"

#include "model/element.h"
#include "platform/arithmetic.h"
#include "platform/numbers.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr std::int32_t kMinKeyboardSize = 2;
constexpr std::int32_t kDefaultKeyboardSize = 64;
constexpr std::int32_t kStringBandLow = 60;
constexpr std::int32_t kStringBandHigh = 69;
// Bounds that keep the band arithmetic far inside 32 bits whatever a damaged
// text holds: MIDI keys, a key slot of at most 10 cm, a gap of at most 10 m.
constexpr std::int32_t kMaxNote = 127;
constexpr std::int32_t kMaxSize = 10000;
constexpr std::int32_t kMaxGap = 1000000;
// Band fonts are this many times the slot width high.
constexpr double kBandFontFactor = 10.5;
constexpr std::uint8_t kDefaultCharSet = 1;
constexpr std::int32_t kNormalWeight = 400;

using platform::floorDiv;

std::int32_t readNote(std::string_view field)
{
    return std::clamp(ParsePitchName(field), 0, kMaxNote);
}

std::int32_t readNumber(std::string_view field, std::int32_t bound)
{
    return std::clamp(platform::atoiCompat(field), -bound, bound);
}

SLogFont bandFont(std::int32_t size, double scale)
{
    // The size of a guitar or accordion band is negative, hence the absolute value. A size of -64
    // at 100 percent gives a height of 672; fractions are cut off.
    return SymbolFont(static_cast<std::int32_t>(std::abs(size) * kBandFontFactor * scale / 100.0));
}

} // namespace

std::int64_t KeySlot(std::int64_t note)
{
    const std::int64_t octave = floorDiv(note, 12);
    const std::int64_t r = note - octave * 12;
    // Keys from F up move one slot on to leave the gap after E: note 64 gives 14 * 5 + 4 = 74,
    // note 65 gives 70 + 6 = 76. Note -1 lies in octave -1 with r = 11 and gives -14 + 12 = -2.
    return 14 * octave + (r <= 4 ? r : r + 1);
}

std::string OctaveSign(int octavesMoved)
{
    if (octavesMoved == 0)
        return {};
    // A musical interval counts both of its ends, so one octave gives 8, two give 15 and three
    // give 22.
    const int interval = 7 * std::abs(octavesMoved) + 1;
    const std::string sign = std::to_string(interval) + (interval == 8 ? "va" : "ma");
    return octavesMoved > 0 ? sign + " bassa" : sign;
}

std::int32_t FoldToHalfOctave(std::int32_t note)
{
    const std::int64_t c = floorDiv(note, 12) * 12;
    // Notes 60 to 64 give 60, and notes 65 to 71 give 65.
    return static_cast<std::int32_t>(note - c > 4 ? c + 5 : c);
}

std::vector<std::string_view> SplitBandText(std::string_view text, char separator)
{
    // The pieces are views into the caller's text, which must outlive them.
    std::vector<std::string_view> pieces;
    std::size_t at = text.find(separator);
    // Splitting stops at a leading separator: "a::b" split at ":" gives "a" and ":b".
    while (at != std::string_view::npos && at > 0) {
        pieces.push_back(text.substr(0, at));
        text.remove_prefix(at + 1);
        at = text.find(separator);
    }
    pieces.push_back(text);
    return pieces;
}

SLogFont SymbolFont(std::int32_t height)
{
    SLogFont font;
    font.height = height;
    font.weight = kNormalWeight;
    font.charSet = kDefaultCharSet;
    font.faceName = tn_band::SymbolFace;
    return font;
}

std::optional<SParsedBand> ParseBand(std::string_view bandText, double scale)
{
    // An empty field in the middle ends the splitting, so "Right,,72,500,64" yields two fields and
    // is turned down below for having too few.
    const std::vector<std::string_view> fields = SplitBandText(bandText, ',');
    if (fields.size() < 2)
        return std::nullopt;
    SParsedBand parsed;
    SBarLayoutInfo& band = parsed.band;
    band.name = std::string(fields[0]);
    if (fields[1] == "GTR" || fields[1] == "ACC") {
        if (fields.size() < 4)
            return std::nullopt;
        band.kind = fields[1] == "GTR" ? tn_band::Guitar : tn_band::Accordion;
        band.gap = readNumber(fields[2], kMaxGap);
        // Stored negated: the sign marks the string-band geometry.
        band.size = -readNumber(fields[3], kMaxSize);
        band.lowNote = kStringBandLow;
        band.highNote = kStringBandHigh;
    } else {
        if (fields.size() < 5)
            return std::nullopt;
        const std::int32_t low = readNote(fields[1]);
        const std::int32_t high = readNote(fields[2]);
        band.kind = tn_band::Keyboard;
        band.lowNote = FoldToHalfOctave(low);
        band.highNote = FoldToHalfOctave(high);
        band.gap = readNumber(fields[3], kMaxGap);
        band.size = readNumber(fields[4], kMaxSize);
        // Zero, negative and unreadable sizes all end up here. Keyboard sizes thus stay positive,
        // which keeps them apart from the negated sizes of the string bands.
        if (band.size < kMinKeyboardSize)
            band.size = kDefaultKeyboardSize;
        // The range uses the notes as written: 62 to 71 gives 9, although the folded notes are 60
        // and 65. It is negative when the high note lies below the low one.
        parsed.noteRange = high - low;
    }
    band.font = bandFont(band.size, scale);
    return parsed;
}
