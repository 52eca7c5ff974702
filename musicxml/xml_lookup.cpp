/*
 * Reads texts and child elements out of MusicXML nodes and works out what the key signature does
 * to a step. CKeySignatures holds one list of entries per staff, sorted by tick; Set keeps that
 * order and At searches by it. KeyAlterationOf asks At for staff 0 and for the current staff, then
 * counts the step in the order of sharps or flats. Texts leave the document as UTF-8 views or,
 * through TextOf and Cp1252Of, as Windows-1252 strings.
 */
#include "musicxml/xml_lookup.h"

#include "platform/numbers.h"
#include "platform/text_encoding.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <iterator>

namespace {

using platform::xml::Node;

// How often the step occurs among the first `count` accidentals of an order
// that repeats every seven: a key beyond seven accidentals alters steps twice.
std::int32_t OccurrencesInOrder(std::string_view order, char step, std::int32_t count)
{
    const auto position = order.find(step);
    if (position == std::string_view::npos)
        return 0;
    const auto p = static_cast<std::int32_t>(position);
    // With nine accidentals, 9 / 7 gives every step one and 9 % 7 = 2 gives the first two another:
    // in the sharp order F and C count twice, G once.
    return count / 7 + (p < count % 7 ? 1 : 0);
}

bool TickBefore(const CKeySignatures::SEntry& entry, std::int32_t tick)
{
    return entry.tick < tick;
}

} // namespace

std::span<const CKeySignatures::SEntry> CKeySignatures::Of(std::int32_t staff) const
{
    for (const SStaffKeys& keys : staffs_) {
        if (keys.staff == staff)
            return keys.entries;
    }
    return {};
}

// Keeps a staff's entries in rising ticks with one entry per tick; a second key at the same tick
// replaces the first. May move entries in memory, so pointers from At and spans from Of must not
// be held across a call.
void CKeySignatures::Set(std::int32_t staff, std::int32_t tick, std::int32_t fifths)
{
    auto keys
        = std::find_if(staffs_.begin(), staffs_.end(), [staff](const SStaffKeys& each) { return each.staff == staff; });
    if (keys == staffs_.end())
        keys = staffs_.insert(staffs_.end(), SStaffKeys{staff, {}});
    std::vector<SEntry>& entries = keys->entries;
    if (entries.empty() || entries.back().tick < tick) {
        entries.push_back({tick, fifths});
        return;
    }
    // The last entry is at or after the tick here, so the search finds an entry and `at` can be
    // dereferenced.
    const auto at = std::lower_bound(entries.begin(), entries.end(), tick, &TickBefore);
    if (at->tick == tick)
        at->fifths = fifths;
    else
        entries.insert(at, {tick, fifths});
}

const CKeySignatures::SEntry* CKeySignatures::At(std::int32_t staff, std::int32_t tick) const
{
    const std::span<const SEntry> entries = Of(staff);
    if (entries.empty())
        return nullptr;
    // Notes come after the keys they are read in, as a rule.
    if (entries.back().tick <= tick)
        return &entries.back();
    // The first entry after the tick is one too far, so its predecessor is in force: with keys at
    // 0, 960 and 1920, tick 1000 gives the one at 960. Before the first key there is none.
    const auto after = std::upper_bound(entries.begin(), entries.end(), tick,
        [](std::int32_t t, const SEntry& entry) { return t < entry.tick; });
    return after == entries.begin() ? nullptr : &*std::prev(after);
}

namespace names {
const platform::xml::NameSet kPart{"part"};
const platform::xml::NameSet kMeasure{"measure"};
const platform::xml::NameSet kDuration{"duration"};
const platform::xml::NameSet kBeats{"beats"};
const platform::xml::NameSet kBeatType{"beat-type"};
const platform::xml::NameSet kClef{"clef"};
const platform::xml::NameSet kSign{"sign"};
} // namespace names

void SMusicXmlImport::Fail(std::string reason)
{
    // The first reason stays; later calls change nothing.
    if (!failure)
        failure = std::move(reason);
}

std::string TextOf(Node node)
{
    // The view may point into scratch, so it is turned into a string before scratch goes out of
    // scope.
    std::string scratch;
    return node.isNull() ? std::string() : Cp1252Of(node.textView(scratch));
}

// Most texts of a score are ASCII, which the conversion keeps as it stands.
std::string Cp1252Of(std::string_view text)
{
    // Where char is signed, bytes above 127 are negative and would pass as ASCII without the cast.
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return ascii ? std::string(text) : platform::utf8ToCp1252(text);
}

std::string_view AttributeWord(Node node, std::string_view name)
{
    return node.attributeView(name).value_or(std::string_view());
}

bool IsXPathNumberOne(std::string_view text)
{
    if (text == "1")
        return true;
    constexpr std::string_view kBlanks = " \t\r\n";
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return false;
    // A non-blank character was found above, so the search from the end finds one too.
    text = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
    const std::string_view unsigned_ = text.starts_with('-') ? text.substr(1) : text;
    const auto point = unsigned_.find('.');
    const std::string_view whole = unsigned_.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : unsigned_.substr(point + 1);
    // Rejects what from_chars would accept but XPath does not, such as "1e0" or "inf". An empty
    // side passes, so "1." is still read, while a lone "." fails the test that both are empty.
    const auto digitsOnly = [](std::string_view part) { return part.find_first_not_of("0123456789") == std::string_view::npos; };
    if ((whole.empty() && fraction.empty()) || !digitsOnly(whole) || !digitsOnly(fraction))
        return false;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value == 1.0;
}

SNoteChildren ReadNoteChildren(Node note)
{
    SNoteChildren children;
    ReadNoteChildren(note, children);
    return children;
}

void ReadNoteChildren(Node note, SNoteChildren& children)
{
    // In the order of the places of SNoteChildren.
    static const platform::xml::NameSet kNames{"grace", "duration", "rest", "chord", "pitch", "unpitched", "voice",
        "type", "staff", "lyric", "time-modification", "tie", "beam", "notations", "tuplet"};
    children.found.readFrom(note, kNames);
}

std::int32_t KeyAlterationOf(const SXmlImportContext& context, std::string_view step, std::int32_t tick)
{
    const CKeySignatures::SEntry* key = context.keys.At(0, tick);
    if (context.currentPartMap != nullptr) {
        // staffIndex counts from 0, the key map's staffs from 1; its staff 0 is consulted for
        // whichever staff is current.
        const std::int32_t staffNumber = context.currentPartMap->staffIndex + 1;
        const CKeySignatures::SEntry* own = context.keys.At(staffNumber, tick);
        if (own != nullptr && (key == nullptr || own->tick >= key->tick))
            key = own;
    }
    // The length test also guards the step[0] below, which an empty step does not have.
    if (key == nullptr || key->fifths == 0 || step.size() != 1)
        return 0;
    const std::int32_t fifths = key->fifths;
    // The absolute value of INT_MIN does not exist; no key has that many flats.
    const std::int32_t count = fifths < -0x7FFFFFFF ? 0x7FFFFFFF : std::abs(fifths);
    // Three flats (-3) take B, E and A from the flat order: step E gives -1, step G gives 0.
    if (fifths > 0)
        return OccurrencesInOrder("FCGDAEB", step[0], count);
    return -OccurrencesInOrder("BEADGCF", step[0], count);
}
