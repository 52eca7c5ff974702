/*
 * Keeps a score element's fields, its text attributes and the data words that pack tempo, time
 * signature, stem bends and pitches. Typed extra data is an object that GetExtraData builds from
 * the element on demand and SaveExtraData writes back. Until that save the object may be ahead of
 * the fields, so code that must keep its edits saves before dropping it. The pitch functions at
 * the end share one scale, in which 60 is C3.
 */
#include "model/element.h"

#include "model/attribute_keys.h"
#include "model/element_arena.h"
#include "platform/numbers.h"
#include "platform/text_case.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace {

// Microseconds per quarter note in a tempo's three data bytes.
constexpr std::int64_t kMicrosecondsPerMinute = 60000000;
constexpr std::int64_t kMaxTempoWord = 0xFFFFFF;
constexpr int kDefaultBpm = 120;

constexpr int kNormalBendStrength = 1000;
// Data words of a stem in the newer layout; older stems kept their first bend
// in data8..data10.
constexpr std::int8_t kStemDataWords = 6;
// Eleven words in use means that data[8] to data[10] are all filled.
constexpr int kOldStemDataWords = 11;

constexpr const char* kPitchNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
constexpr const char* kNoPitch = "(none)";

// Points count from 0 but keys from 1: point 0 is "stem.bend1".
std::string stemBendKey(int point)
{
    return "stem.bend" + std::to_string(point + 1);
}

constexpr auto& equalsNoCase = platform::equalNoCase;

// "-1" or "-2" (the two negative octaves of the key range) not followed by
// another digit.
bool isNegativeOctave(std::string_view rest)
{
    return rest.size() >= 2 && rest[0] == '-' && (rest[1] == '1' || rest[1] == '2')
        && (rest.size() == 2 || std::isdigit(static_cast<unsigned char>(rest[2])) == 0);
}

// Finds the exponent for the powers of two from 1 to 64, so 8 gives 3; -1 marks any other
// denominator.
int log2OfDenominator(int denominator)
{
    for (int exponent = 0; exponent <= 6; ++exponent) {
        if (denominator == (1 << exponent))
            return exponent;
    }
    return -1;
}

} // namespace


CMIDIevent::CMIDIevent(std::uint16_t type, std::uint8_t data0)
    : type(type)
{
    data[0] = data0;
}

// ReleaseResources has to run while the extra-data object still exists; destroying the attribute
// map would delete the object without that call.
CMIDIevent::~CMIDIevent()
{
    ReleaseExtraDataObject();
}

void* CMIDIevent::operator new(std::size_t bytes)
{
    return ::operator new(bytes);
}

void CMIDIevent::operator delete(CMIDIevent* element, std::destroying_delete_t)
{
    // Read before the destructor runs, because the element's members may not be used afterwards. A
    // destroying delete must call the destructor itself. Storage 0 is memory of the global heap;
    // any other value goes back to the arena.
    const std::uint8_t storage = element->storage_;
    element->~CMIDIevent();
    if (storage == 0)
        ::operator delete(static_cast<void*>(element));
    else
        CElementArena::Release(element, storage);
}

// Leaves storage_ alone, since delete still needs it to know where the memory belongs.
void CMIDIevent::Reset()
{
    ReleaseExtraDataObject();
    type = tn_type::Note;
    time = 0;
    duration = 0;
    bot = 0;
    channel = -1;
    selected = 0;
    level = 0;
    ndata = 0;
    data.fill(0);
    text.clear();
    profile.clear();
    pos.Clear();
    attributes.clear();
}

// Copies the fields and entries but moves the extra-data object, so the source is changed: it has
// no object afterwards, and its next GetExtraData builds a new one.
void CMIDIevent::Assign(CMIDIevent& source)
{
    if (&source == this)
        return;
    type = source.type;
    time = source.time;
    bot = source.bot;
    ndata = source.ndata;
    text = source.text;
    channel = source.channel;
    duration = source.duration;
    selected = source.selected;
    profile = source.profile;
    level = source.level;
    data = source.data;
    pos = source.pos;
    source.SaveExtraData();
    attributes = source.attributes;
    // Assigning the attributes has kept this element's own object, which must be released before
    // the slot takes over the source's.
    ReleaseExtraDataObject();
    if (source.HasExtraData())
        attributes.ExtraDataSlot() = std::move(source.attributes.ExtraDataSlot());
}

// Through Assign the extra-data object passes to the clone; use CopyKeepingExtraData where the
// source must keep it.
std::unique_ptr<CMIDIevent> CMIDIevent::Clone(CMIDIevent& source)
{
    auto copy = std::make_unique<CMIDIevent>(source.type);
    copy->Assign(source);
    return copy;
}

std::unique_ptr<CMIDIevent> CMIDIevent::CopyKeepingExtraData(CMIDIevent& source)
{
    // Saved before any field is read, so the copy includes the object's edits. The copy itself
    // starts without an object and builds one when asked.
    source.SaveExtraData();
    auto copy = std::make_unique<CMIDIevent>(source.type);
    copy->time = source.time;
    copy->duration = source.duration;
    copy->bot = source.bot;
    copy->channel = source.channel;
    copy->selected = source.selected;
    copy->level = source.level;
    copy->ndata = source.ndata;
    copy->data = source.data;
    copy->text = source.text;
    copy->profile = source.profile;
    copy->pos = source.pos;
    copy->attributes = source.attributes;
    return copy;
}

int CMIDIevent::GetAttrInt(const std::string& key, int defaultValue) const
{
    const auto it = attributes.find(key);
    return it == attributes.end() ? defaultValue : platform::atoiCompat(it->second);
}

// A key that is present decides by its number, so a stored "0" is false even when the default is
// true.
bool CMIDIevent::GetAttrBool(const std::string& key, bool defaultValue) const
{
    const auto it = attributes.find(key);
    return it == attributes.end() ? defaultValue : platform::atoiCompat(it->second) != 0;
}

// Since 0 is stored as an absent key, a reader with another default gets that default back;
// SetStemBend writes a strength of 0 itself for this reason.
void CMIDIevent::SetAttrInt(const std::string& key, int value)
{
    if (value == 0)
        attributes.erase(key);
    else
        attributes[key] = std::to_string(value);
}

void CMIDIevent::SetAttrBool(const std::string& key, bool value)
{
    if (value)
        attributes[key] = "1";
    else
        attributes.erase(key);
}

// The numeric forms count only on request, and any other value means no alteration.
int CMIDIevent::GetAlteration(bool acceptNumbers) const
{
    const auto it = attributes.find("alterated");
    if (it == attributes.end())
        return 0;
    const std::string& value = it->second;
    if (value == "#" || (acceptNumbers && value == "1"))
        return 1;
    if (value == "b" || (acceptNumbers && value == "-1"))
        return -1;
    return 0;
}

bool CMIDIevent::IsAltered() const
{
    return type == tn_type::Note && GetAlteration(false) != 0;
}

bool CMIDIevent::IsStemBendMiddle() const
{
    const auto it = attributes.find(tn_attr::StemBendMode.key);
    return it != attributes.end() && equalsNoCase(it->second, "middle");
}

// Returns null when the caller expects another type than the element has, or when the type has no
// extra data. The element owns the object, and later calls return the same one until it is
// released or moved away.
CExtraData* CMIDIevent::GetExtraData(std::uint16_t wantedType)
{
    if (wantedType != type)
        return nullptr;
    if (!HasExtraData()) {
        auto made = MakeExtraDataFor(type);
        if (!made)
            return nullptr;
        made->Create();
        made->LoadFromEvent(*this);
        // Stored only after loading, so an exception on the way leaves no half-filled object in
        // the element.
        attributes.ExtraDataSlot() = std::move(made);
    }
    return attributes.ExtraData();
}

void CMIDIevent::SaveExtraData()
{
    if (CExtraData* extraData = attributes.ExtraData())
        extraData->SaveToEvent(*this);
}

// Takes ownership; the previous object is dropped without being saved, and null merely drops it.
void CMIDIevent::AttachExtraData(std::unique_ptr<CExtraData> extraData)
{
    ReleaseExtraDataObject();
    if (extraData)
        attributes.ExtraDataSlot() = std::move(extraData);
}

// Edits in the object that were not saved are lost.
void CMIDIevent::ReleaseExtraData()
{
    ReleaseExtraDataObject();
}

// The object fits the old type only, so it is saved and dropped before the type changes; the next
// GetExtraData builds one for the new type.
void CMIDIevent::ChangeType(std::uint16_t newType)
{
    SaveExtraData();
    ReleaseExtraDataObject();
    type = newType;
}

void CMIDIevent::ReleaseExtraDataObject()
{
    // Asks for the object before touching the slot, because ExtraDataSlot would allocate a side
    // block for an element without one.
    if (CExtraData* extraData = attributes.ExtraData()) {
        extraData->ReleaseResources();
        attributes.ExtraDataSlot().reset();
    }
}

// The words 7, 161, 32 make 500000 microseconds, which is 120 bpm. Fractions are cut off, and 0
// reads as the default instead of dividing by it.
int CMIDIevent::GetTempoBpm() const
{
    const std::int64_t microseconds = static_cast<std::int64_t>(data[0]) * 65536
        + static_cast<std::int64_t>(data[1]) * 256 + data[2];
    if (microseconds <= 0)
        return kDefaultBpm;
    return static_cast<int>(kMicrosecondsPerMinute / microseconds);
}

void CMIDIevent::SetTempoBpm(int bpm)
{
    const std::int64_t beats = bpm == 0 ? kDefaultBpm : bpm;
    // The clamp keeps the value within three bytes and above 0: 3 bpm would need 20000000, is
    // stored as 16777215 and still reads back as 3. A negative bpm ends at 1 microsecond.
    const std::int64_t microseconds = std::clamp<std::int64_t>(kMicrosecondsPerMinute / beats, 1, kMaxTempoWord);
    data[0] = static_cast<std::int32_t>((microseconds >> 16) & 0xFF);
    data[1] = static_cast<std::int32_t>((microseconds >> 8) & 0xFF);
    data[2] = static_cast<std::int32_t>(microseconds & 0xFF);
    ndata = 3;
}

// A text without a slash is refused with -1, while one that begins with a slash sets 4/4 whatever
// follows.
int CMIDIevent::SetTimeSignature(std::string_view signature)
{
    const std::size_t slash = signature.find('/');
    if (slash == std::string_view::npos)
        return -1;
    if (slash == 0)
        return SetTimeSignature(4, 4);
    return SetTimeSignature(
        platform::atoiCompat(signature.substr(0, slash)), platform::atoiCompat(signature.substr(slash + 1)));
}

// The denominator is stored as its power of two, so 6/8 becomes 6 and 3. A refused signature
// leaves the data untouched.
int CMIDIevent::SetTimeSignature(int numerator, int denominator)
{
    const int exponent = log2OfDenominator(denominator);
    // The numerator is a MIDI data byte.
    if (numerator < 1 || numerator > 255 || exponent < 0)
        return -1;
    data[0] = numerator;
    data[1] = exponent;
    ndata = 2;
    return 0;
}

// Any one of the point's keys makes the bend present, with 0 or the normal strength for those
// missing. On false the output arguments keep their values.
bool CMIDIevent::GetStemBend(int point, int& x, int& y, int& strength) const
{
    if (TypeCode() != tn_type::Stem || (point != 0 && point != 1))
        return false;
    const std::string key = stemBendKey(point);
    const bool present = attributes.count(key) != 0 || attributes.count(key + ".x") != 0
        || attributes.count(key + ".y") != 0 || attributes.count(key + ".strength") != 0;
    if (present) {
        x = GetAttrInt(key + ".x", 0);
        y = GetAttrInt(key + ".y", 0);
        strength = GetAttrInt(key + ".strength", kNormalBendStrength);
        return true;
    }
    // The older layout has only the first point, and there a strength of 0 means the normal one.
    if (point == 0 && ndata >= kOldStemDataWords) {
        x = data[8];
        y = data[9];
        strength = data[10] == 0 ? kNormalBendStrength : data[10];
        return true;
    }
    return false;
}

void CMIDIevent::SetStemBend(int point, int x, int y, int strength)
{
    if (TypeCode() != tn_type::Stem || (point != 0 && point != 1))
        return;
    const std::string key = stemBendKey(point);
    // Keeps the bend present when x and y are 0 and the strength is normal, as the other three
    // keys are then absent.
    attributes[key] = "1";
    SetAttrInt(key + ".x", x);
    SetAttrInt(key + ".y", y);
    // The normal strength is stored as an absent key; a strength of 0 must
    // then be written out, or it would read back as the normal one.
    if (strength == 0)
        attributes[key + ".strength"] = "0";
    else
        SetAttrInt(key + ".strength", strength == kNormalBendStrength ? 0 : strength);
    // With at most six words in use, GetStemBend no longer falls back to data[8] to data[10].
    ndata = std::min(ndata, kStemDataWords);
}

// Returns the parsed pitch even when the index is out of range and nothing is stored.
int CMIDIevent::SetPitchData(std::string_view name, int index)
{
    const int pitch = ParsePitchName(name);
    if (index >= 0 && index < MaxData)
        data[static_cast<std::size_t>(index)] = pitch;
    return pitch;
}

// A data index of 0 or more replaces the pitch argument; a negative one means that the argument is
// used.
std::string PitchToName(const CMIDIevent* element, int dataIndex, int pitch)
{
    if (dataIndex >= 0) {
        if (element == nullptr || dataIndex >= CMIDIevent::MaxData)
            return kNoPitch;
        pitch = element->data[static_cast<std::size_t>(dataIndex)];
    }
    return PitchToName(pitch);
}

std::string PitchToName(int pitch)
{
    if (pitch < 0)
        return kNoPitch;
    // Pitch 0 gives an empty text, which ParsePitchName turns back into 0.
    if (pitch == 0)
        return {};
    // Only the low byte names the key: 61 gives remainder 1 and octave 5 - 2, so "C#3".
    const int key = pitch & 0xFF;
    return kPitchNames[key % 12] + std::to_string(key / 12 - 2);
}

int NoteLetterIndex(char letter)
{
    switch (std::toupper(static_cast<unsigned char>(letter))) {
    case 'C': return 0;
    case 'D': return 2;
    case 'E': return 4;
    case 'F': return 5;
    case 'G': return 7;
    case 'A': return 9;
    case 'B': return 11;
    default: return -1;
    }
}

int ParsePitchName(std::string_view name)
{
    if (name.empty())
        return 0;
    // The first character is always tried as a note letter, so "bb3" is B flat: 11 - 1 + 36 + 24 =
    // 70. A text without a letter is read as a plain number.
    const int semitone = NoteLetterIndex(name[0]);
    if (semitone < 0)
        return platform::atoiCompat(name);
    std::int64_t pitch = semitone;
    std::string_view rest = name.substr(1);
    if (!rest.empty()) {
        const char accidental = rest[0];
        if (accidental == '#' || accidental == '+') {
            ++pitch;
            rest.remove_prefix(1);
        } else if (accidental == 'b' || (accidental == '-' && !isNegativeOctave(rest))) {
            // In "C-3" the minus is a flat, giving 59; in "C-1" it belongs to the octave, giving
            // 12.
            --pitch;
            rest.remove_prefix(1);
        }
    }
    // The 24 offsets the two negative octaves. The sum is 64-bit, so a huge octave number is
    // clamped below instead of overflowing.
    pitch += static_cast<std::int64_t>(platform::atoiCompat(rest)) * 12 + 24;
    return static_cast<int>(std::clamp<std::int64_t>(pitch, std::numeric_limits<int>::min(),
        std::numeric_limits<int>::max()));
}

bool IsBlackKey(int key)
{
    // The second remainder brings negative keys into 0 to 11: -2 becomes 10, a black key.
    const int pitchClass = ((key % 12) + 12) % 12;
    return pitchClass == 1 || pitchClass == 3 || pitchClass == 6 || pitchClass == 8 || pitchClass == 10;
}

// A large score holds millions of elements: their size is most of its memory.
static_assert(sizeof(CMIDIevent) <= 104);
