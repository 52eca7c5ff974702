/*
 * Turns one score element into the single line of text that lists and undo names show. A table
 * sorted by type code maps each code to a member function of a small helper class; the public
 * entry point looks the code up by binary search, builds the helper around the element and calls
 * the function it found. The helper keeps only references to the element and the display
 * conventions and changes neither. Its functions read the same data words in different ways, so
 * the meaning of a word depends wholly on the type code that chose the function. A type without a
 * table row gives an empty string.
 */
#include "model/element.h"

#include "model/attribute_keys.h"
#include "model/bilingual.h"
#include "model/element_types.h"
#include "model/length_text.h"
#include "model/string_ids.h"
#include "platform/numbers.h"
#include "platform/string_table.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// Indexed by semitone above C. Only sharp names exist here, so a key with three flats reads "D#".
constexpr std::array<const char*, 12> kKeyNames = {
    "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

const std::string& Str(unsigned id)
{
    return platform::loadString(id);
}

// Numbers go through 64 bits: sums and products of data words (and the
// denominator 2^31 of a time signature) do not fit 32 bits.
std::string Num(std::int64_t value)
{
    // The cast makes the argument match %lld on platforms where std::int64_t is long rather than
    // long long.
    return platform::cformat("%lld", static_cast<long long>(value));
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// Describes one element.
class Describer {
public:
    // Both arguments are kept by reference, so a Describer must not outlive them; Describe uses it
    // only as a temporary within one expression.
    Describer(const CMIDIevent& element, const STextConventions& conventions)
        : e_(element), conventions_(conventions)
    {
    }

    // The index is not checked and must stay within 0..10, the size of the element's data array.
    std::int32_t Data(std::size_t index) const { return e_.data[index]; }
    std::string Length(std::int32_t value) const { return LengthText(value, conventions_.measurement); }
    std::string LengthOfData(std::size_t index) const { return Length(Data(index)); }
    std::string PositionText(std::size_t index) const
    {
        return e_.pos[index].GetDescription(conventions_.measurement, -1);
    }
    std::string LanguageText(const std::string& text) const { return PickLanguageText(text, conventions_.language); }

    // The low byte is in word 0 and the high byte in word 1: words 1 and 2 give 2 * 256 + 1 = 513.
    // Word 1 is widened first so that the product cannot overflow 32 bits.
    std::string SequenceNumber() const { return Num(std::int64_t{Data(1)} * 256 + Data(0)); }

    std::string TextWithPosition() const
    {
        // Shows the stored text whole, without picking a language as QuotedLanguageText does.
        return Quoted(e_.text) + " " + Str(str::DescribePosition) + ": " + PositionText(0);
    }

    std::string QuotedLanguageText() const { return Quoted(LanguageText(e_.text)); }

    std::string Data0() const { return Num(Data(0)); }

    std::string Tempo() const { return Num(e_.GetTempoBpm()) + " " + Str(str::DescribeBpm); }

    std::string Smpte() const
    {
        // Only the first and fourth fields go unpadded: words 1, 2, 3, 4, 5 read "1:02:03 4.005".
        return platform::cformat("%d:%02d:%02d %d.%03d", Data(0), Data(1), Data(2), Data(3),
            Data(4));
    }

    std::string TimeSignature() const
    {
        std::string result;
        // A nonzero word 5 goes in front as an extra count: 3 with a 6/8 signature reads "3+6/8".
        if (Data(5) != 0)
            result = Num(Data(5)) + "+";
        // Word 1 is the power of two of the denominator, so 3 gives 8. The mask keeps the shift
        // within 0..31 for whatever value was stored, since a negative or too large shift count is
        // undefined.
        result += Num(Data(0)) + "/" + Num(std::int64_t{1} << (Data(1) & 31));
        if (Data(4) != 0)
            result += " " + Str(str::DescribeInvisible);
        if (!e_.text.empty())
            result += ", " + e_.text;
        return result;
    }

    std::string KeySignature() const
    {
        // The low byte is a signed count, sharps positive and flats negative: 0xFD becomes -3.
        const int sharps = static_cast<std::int8_t>(Data(0) & 0xFF);
        // Each sharp moves the key up a fifth, 7 semitones. Adding 1200, a multiple of 12, leaves
        // the remainder unchanged but keeps the sum positive even for -128, so the index is valid:
        // -1 gives 1193 % 12 = 5, "F".
        return kKeyNames[static_cast<std::size_t>((7 * sharps + 1200) % 12)];
    }

    std::string Note() const
    {
        // A negative duration marks a note whose end was never read; a duration of exactly 0 adds
        // nothing to the line.
        std::string result = PitchToName(&e_, 0);
        if (e_.duration < 0)
            result += ", " + Str(str::DescribeUnfinished);
        else if (e_.duration > 0)
            result += ", " + Num(e_.duration) + " " + Str(str::DescribeTicks);
        // Exactly 1 means a small note; any other nonzero value, negative ones included, is shown
        // as a bass note.
        if (Data(2) == 1)
            result += ", " + Str(str::DescribeSmall);
        else if (Data(2) != 0)
            result += ", " + Str(str::DescribeBassNote);
        return result;
    }

    std::string Aftertouch() const { return PitchToName(&e_, 0) + ": " + Num(Data(1)); }

    std::string NumberedValue() const { return "#" + Num(Data(0)) + " = " + Num(Data(1)); }

    // Seven bits per word, low part first: words 0 and 64 give 8192. Types that leave word 1 at 0
    // simply show word 0.
    std::string FourteenBitValue() const { return Num(std::int64_t{Data(1)} * 128 + Data(0)); }

    std::string PartInfo() const
    {
        // The staff is stored from 0 and shown from 1. The offset gets an explicit plus sign when
        // it is 0 or more, as a negative number brings its own minus.
        return Str(Data(0) != 0 ? str::DescribeLeft : str::DescribeRight) + ", " + Str(str::DescribeStaff) + " "
            + Num(std::int64_t{Data(1)} + 1) + ", " + Str(str::DescribeOffset) + " "
            + (Data(2) >= 0 ? "+" : "") + Num(Data(2)) + ", " + Str(str::DescribeChannel) + " "
            + Num(Data(3));
    }

    std::string MeasureSetup() const
    {
        return Str(str::DescribeSize) + ": " + LengthOfData(0) + ", " + Num(Data(1)) + "%, " + Str(str::DescribeMode)
            + " " + Num(Data(2));
    }

    std::string MeasureFormat() const
    {
        return Str(str::DescribePosition) + " " + Num(Data(0))
            + (Data(1) != 0 ? " " + Str(str::DescribeTextElements) : std::string()) + ", "
            + MeasureNumberMode(Data(2));
    }

    static std::string MeasureNumberMode(std::int32_t mode)
    {
        // The values -2 to 1 are special modes; anything else is shown as an interval, so 5 reads
        // as "per" 5.
        switch (mode) {
        case -2: return Str(str::DescribeAtBottomOfEachStaff);
        case -1: return Str(str::DescribeAtTopOfEachStaff);
        case 0: return Str(str::DescribeInvisible);
        case 1: return Str(str::DescribeEachMeasure);
        default: return Str(str::DescribePer) + " " + Num(mode);
        }
    }

    std::string MeasureBreak() const
    {
        switch (Data(0)) {
        case 0: return Str(str::DescribeNoBreak);
        case 1: return Str(str::DescribeStaffBreak);
        case 2: return Str(str::DescribePageBreak);
        default: return "(newer version)";
        }
    }

    std::string RichText() const
    {
        return Str(str::DescribePosition) + ": " + PositionText(0) + ", " + e_.profile + ", " + Str(str::DescribeSize)
            + " " + LengthOfData(0) + " x " + LengthOfData(1);
    }

    std::string Symbol() const
    {
        return e_.text + " " + Str(str::DescribePosition) + ": " + PositionText(0);
    }

    std::string Slur() const
    {
        // The end comes from the duration field, not a data word. The positions are printed in the
        // order 0, 2, 1.
        return Str(str::DescribeType) + " " + Num(Data(5)) + " " + Str(str::DescribeVia) + " " + Num(Data(0)) + " "
            + Str(str::DescribeTill) + " " + Num(e_.duration) + " " + PositionText(0) + " "
            + PositionText(2) + " " + PositionText(1);
    }

    std::string Crescendo() const
    {
        return Str(str::DescribePosition) + ": " + PositionText(0) + " " + Num(Data(3));
    }

    std::string Margins() const
    {
        return Str(str::DescribeType) + " " + Num(Data(0)) + ": " + Str(str::DescribeLeftTop) + ": " + LengthOfData(1)
            + ", " + LengthOfData(2) + ", " + Str(str::DescribeRightBottom) + ": " + LengthOfData(3) + ", "
            + LengthOfData(4);
    }

    std::string Beam() const
    {
        return Num(e_.duration) + " " + Str(str::DescribeTicks) + " /" + Num(Data(0)) + ", " + Num(Data(1));
    }

    std::string Beatline() const { return LengthOfData(0); }

    std::string Profile() const
    {
        // A profile without the attribute still gets its parentheses, with nothing between them.
        const auto descr = e_.attributes.find("descr");
        const std::string description = descr == e_.attributes.end() ? "" : descr->second;
        return e_.text + " (" + LanguageText(description) + ")";
    }

    std::string Stem() const
    {
        int x = 0;
        int y = 0;
        int strength = 0;
        // A stem counts as the newer kind if it has the mode attribute or a first bend point. Only
        // when both are absent are the data words read as the old layout.
        const bool hasMode = e_.attributes.count(tn_attr::StemBendMode.key) != 0;
        if (!hasMode && !e_.GetStemBend(0, x, y, strength))
            return OldStem();
        const bool middle = e_.IsStemBendMiddle();
        std::string result = middle ? "Bended at middle" : "Bended at end";
        for (int point = 0; point < 2; ++point) {
            // A point that is not there is left out and the other keeps its own number, so a line
            // may show bend2 without bend1.
            if (!e_.GetStemBend(point, x, y, strength))
                continue;
            result += ", bend" + Num(point + 1) + ": x=" + Length(x) + ", y=" + Length(y);
            // The strength is shown only for a bend in the middle, labelled as a width.
            if (middle)
                result += ", width=" + Num(strength);
        }
        return result;
    }

    std::string OldStem() const
    {
        return "Old data system: P1=" + LengthOfData(0) + ", P2=" + LengthOfData(1)
            + ", P3=" + LengthOfData(2) + ", P4=" + LengthOfData(3) + ", " + Str(str::DescribeSize) + " "
            + LengthOfData(4);
    }

    std::string MusicArea() const
    {
        // The index is stored from 0 and shown from 1, widened before the addition so that the
        // largest 32-bit value does not overflow.
        return e_.text + ", " + Str(str::DescribePosition) + " " + Num(std::int64_t{Data(0)} + 1) + ", ("
            + LengthOfData(1) + ", " + LengthOfData(2) + ") - (" + LengthOfData(3) + ", "
            + LengthOfData(4) + ")";
    }

private:
    const CMIDIevent& e_;
    const STextConventions& conventions_;
};

using DescribeFn = std::string (Describer::*)() const;

struct DescriptionKind {
    std::uint16_t code;
    DescribeFn describe;
};

// The description of each type code, sorted by code.
constexpr auto kDescriptions = std::to_array<DescriptionKind>({
    {tn_type::SeqNo, &Describer::SequenceNumber},
    {tn_type::Text, &Describer::TextWithPosition},
    {tn_type::Copyright, &Describer::QuotedLanguageText},
    {tn_type::Name, &Describer::QuotedLanguageText},
    {tn_type::Instrument, &Describer::QuotedLanguageText},
    {tn_type::Lyric, &Describer::TextWithPosition},
    {tn_type::Marker, &Describer::QuotedLanguageText},
    {tn_type::CuePoint, &Describer::QuotedLanguageText},
    {tn_type::ProgramName, &Describer::QuotedLanguageText},
    {tn_type::DeviceName, &Describer::QuotedLanguageText},
    {tn_type::MidiChannel, &Describer::Data0},
    {tn_type::MidiPort, &Describer::Data0},
    {tn_type::Tempo, &Describer::Tempo},
    {tn_type::Smpte, &Describer::Smpte},
    {tn_type::TimeSig, &Describer::TimeSignature},
    {tn_type::KeySig, &Describer::KeySignature},
    {tn_type::Note, &Describer::Note},
    {tn_type::Aftertouch, &Describer::Aftertouch},
    {tn_type::Controller, &Describer::NumberedValue},
    {tn_type::Program, &Describer::FourteenBitValue},
    {tn_type::ChannelAT, &Describer::FourteenBitValue},
    {tn_type::PitchBend, &Describer::FourteenBitValue},
    {tn_type::Template, &Describer::QuotedLanguageText},
    {tn_type::PartInfo, &Describer::PartInfo},
    {tn_type::MeasureSetup, &Describer::MeasureSetup},
    {tn_type::MeasureFormat, &Describer::MeasureFormat},
    {tn_type::Title, &Describer::QuotedLanguageText},
    {tn_type::SubTitle, &Describer::QuotedLanguageText},
    {tn_type::Author, &Describer::QuotedLanguageText},
    {tn_type::MeasureBreak, &Describer::MeasureBreak},
    {tn_type::MeasureNumber, &Describer::Data0},
    {tn_type::Version, &Describer::QuotedLanguageText},
    {tn_type::RichText, &Describer::RichText},
    {tn_type::Symbol, &Describer::Symbol},
    {tn_type::Slur, &Describer::Slur},
    {tn_type::Crescendo, &Describer::Crescendo},
    {tn_type::Margins, &Describer::Margins},
    {tn_type::Beam, &Describer::Beam},
    {tn_type::Beatline, &Describer::Beatline},
    {tn_type::Profile, &Describer::Profile},
    {tn_type::BeatlineCfg, &Describer::QuotedLanguageText},
    {tn_type::Option, &Describer::NumberedValue},
    {tn_type::Pagenumber, &Describer::Data0},
    {tn_type::Stem, &Describer::Stem},
    {tn_type::MusicArea, &Describer::MusicArea},
});

// The binary search in FindDescription needs this order, so a row added in the wrong place stops
// the build. Equal codes would pass the check, but only the first of them would ever be found.
static_assert(std::is_sorted(kDescriptions.begin(), kDescriptions.end(),
    [](const DescriptionKind& a, const DescriptionKind& b) { return a.code < b.code; }));

DescribeFn FindDescription(std::uint16_t code)
{
    // lower_bound gives the first row whose code is not below the wanted one, which may be a
    // different code or the end; hence both tests before the row is used.
    const auto it = std::lower_bound(kDescriptions.begin(), kDescriptions.end(), code,
        [](const DescriptionKind& kind, std::uint16_t c) { return kind.code < c; });
    return it != kDescriptions.end() && it->code == code ? it->describe : nullptr;
}

} // namespace

std::string CMIDIevent::Describe(const STextConventions& conventions) const
{
    // The code is taken without the superseded bit; with it set, the raw type field would match no
    // row and the line would be empty.
    const DescribeFn describe = FindDescription(TypeCode());
    if (describe == nullptr)
        return {};
    return (Describer(*this, conventions).*describe)();
}
