#include "model/extension_records.h"

#include "model/attribute_keys.h"
#include "model/smf_event_kinds.h"
#include "model/word_values.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace smf {
namespace {

constexpr std::uint32_t kTimeFactor = 128;
constexpr int kMaxExtensionWords = 10;

// Keys of the file form only; the writer sets them, the reader consumes them.
constexpr std::string_view kKeySignatureNoteKey = "key.signature.note";
constexpr std::string_view kNoteFieldsKey = "note.fields";

constexpr std::string_view kAlteratedKey = "alterated";

// Accordion notes keep their row and column in data2..data5, from the
// first accordion row up to the held note, a pending chord placeholder.
constexpr int kAccordionDataWords = 6;

constexpr std::string_view kSharpSymbol = "key-sharp";
constexpr std::string_view kFlatSymbol = "key-flat";

bool isFileFormKey(std::string_view key)
{
    return key == kKeySignatureNoteKey || key == kNoteFieldsKey;
}

// Attributes that travel in an extension record: all but reserved keys (the
// record's own fields) and the file-form keys; an empty alteration or
// voice-connection mark means none.
bool isCarriedAttribute(const std::string& key, const std::string& value)
{
    if (key.empty() || IsReservedKey(key) || isFileFormKey(key))
        return false;
    return !value.empty() || (key != tn_attr::VoiceConnectionHidden.key && key != kAlteratedKey);
}

bool hasCarriedAttribute(const CMIDIevent& event)
{
    return std::any_of(event.attributes.begin(), event.attributes.end(),
        [](const auto& entry) { return isCarriedAttribute(entry.first, entry.second); });
}

// A position that a record would save without any key.
bool isDefaultPosition(const CObjPos& pos)
{
    return pos.ref == 0 && pos.x <= 0 && pos.y <= 0;
}

// Data words beyond those the event's own bytes carry.
int extensionWordCount(const CMIDIevent& event)
{
    const int carried = carriedDataWords(event.type);
    if (carried < 0 || event.ndata <= carried)
        return 0;
    return std::min(event.ndata - carried, kMaxExtensionWords);
}

bool hasTempoRange(const CMIDIevent& event)
{
    return event.type == tn_type::Text && event.GetAttrBool(std::string(tn_attr::TempoRange.key));
}

std::int32_t identifyingWord(const CMIDIevent& event, std::int32_t baseTime)
{
    const std::uint32_t relative = static_cast<std::uint32_t>(event.time) - static_cast<std::uint32_t>(baseTime);
    return static_cast<std::int32_t>(relative * kTimeFactor + event.type);
}

void mergeAttribute(CMIDIevent& element, std::string_view key, std::string_view value)
{
    if (isFileFormKey(key))
        return;
    // Only "*" hides the voice connection; merged in record order, a later
    // entry of another value takes an earlier "*" back.
    if (key == tn_attr::VoiceConnectionHidden.key) {
        if (value == "*")
            element.attributes.insert_or_assign(std::string(key), std::string(value));
        else
            element.attributes.erase(std::string(key));
        return;
    }
    // Older files name these keys with an empty value to mean none.
    if (value.empty() && (key == kAlteratedKey || key == "template.text.original" || key == "template.text.original.profile")) {
        element.attributes.erase(std::string(key));
        return;
    }
    element.attributes.insert_or_assign(std::string(key), std::string(value));
}

void mergeDataWords(CMIDIevent& element, const RecordReader& record)
{
    const RecordFields& fields = record.Fields();
    if (element.type == tn_type::Note && fields.ndata > 5 && record.GetBool(kNoteFieldsKey)) {
        std::copy(fields.data.begin() + 2, fields.data.begin() + kAccordionDataWords, element.data.begin() + 2);
        element.ndata = kAccordionDataWords;
        return;
    }
    // Only events whose own bytes carry a known number of data words write
    // further words into their extension record; words merged into any other
    // would be lost on saving.
    if (fields.ndata <= 1 || carriedDataWords(element.type) < 0)
        return;
    const int count = std::min(fields.ndata - 1, CMIDIevent::MaxData - element.ndata);
    if (count <= 0)
        return;
    std::copy_n(fields.data.begin() + 1, count, element.data.begin() + element.ndata);
    element.ndata = static_cast<std::int8_t>(element.ndata + count);
}

} // namespace

bool SavesAccordionForm(const CMIDIevent& event)
{
    return event.type == tn_type::Note && event.ndata > 5 && event.data[3] >= WordOf(NoteShape::AccordionRowFirst)
        && event.data[3] <= WordOf(NoteShape::Held)
        && !event.GetAttrBool(std::string(tn_attr::AccordionSingle.key));
}

bool NeedsExtensionRecord(const CMIDIevent& event)
{
    if (extensionWordCount(event) > 0 || !event.profile.empty() || event.bot != 0)
        return true;
    if (!event.text.empty() && !holdsRawPayload(event))
        return true;
    if (!std::all_of(event.pos.begin(), event.pos.end(), isDefaultPosition))
        return true;
    return hasCarriedAttribute(event);
}

void WriteExtensionRecord(RecordWriter& records, ByteWriter& out, const CMIDIevent& event, std::int32_t baseTime)
{
    RecordFields fields;
    fields.type = tn_type::ExtensionRecord;
    fields.data[0] = identifyingWord(event, baseTime);
    fields.text = holdsRawPayload(event) ? std::string_view() : std::string_view(event.text);
    fields.profile = event.profile;
    fields.pos = event.pos;
    fields.bot = event.bot != 0;
    if (hasTempoRange(event))
        fields.duration = event.duration;

    static constexpr RecordWriter::Entry kNoteFields[] = {{kNoteFieldsKey, "1"}};
    std::span<const RecordWriter::Entry> extras;
    if (SavesAccordionForm(event)) {
        std::copy(event.data.begin() + 2, event.data.begin() + kAccordionDataWords, fields.data.begin() + 2);
        fields.ndata = kAccordionDataWords;
        fields.alwaysData4And5 = true;
        extras = kNoteFields;
    } else {
        const int count = extensionWordCount(event);
        const int carried = carriedDataWords(event.type);
        std::copy_n(event.data.begin() + std::max(carried, 0), count, fields.data.begin() + 1);
        fields.ndata = 1 + count;
    }
    records.Write(out, fields, event.attributes, isCarriedAttribute, extras);
}

void WriteKeySignatureNote(RecordWriter& records, ByteWriter& out, const CMIDIevent& note)
{
    RecordFields fields = RecordFields::Of(note);
    fields.type = tn_type::ExtensionRecord;
    // data0 keeps the pitch, which becomes the symbol's position.
    fields.ndata = std::max(fields.ndata, 2);
    static constexpr RecordWriter::Entry kMark[] = {{kKeySignatureNoteKey, "1"}};
    records.Write(out, fields, note.attributes, [](const std::string&, const std::string&) { return true; }, kMark);
}

bool IsKeySignatureRecord(const RecordReader& record)
{
    if (record.Type() != tn_type::ExtensionRecord || !record.GetBool(kKeySignatureNoteKey))
        return false;
    const std::string_view* alteration = record.Find(kAlteratedKey);
    return alteration != nullptr && (*alteration == "#" || *alteration == "b");
}

void MakeKeySignatureSymbol(CMIDIevent& element)
{
    const bool sharp = element.GetAlteration(false) > 0;
    const std::int32_t pitch = element.data[0];
    element.type = tn_type::Symbol;
    element.text = sharp ? kSharpSymbol : kFlatSymbol;
    element.pos[0].Set(CObjPos::KindNote, pitch, 0, 0, 0, false);
    element.ndata = 0;
    element.data.fill(0);
    element.channel = -1;
    element.duration = 0;
    element.attributes.erase(std::string(kKeySignatureNoteKey));
    element.attributes.erase(std::string(kAlteratedKey));
    element.ReleaseExtraData();
}

bool ExtensionMatches(const CMIDIevent& element, const RecordReader& record)
{
    return identifyingWord(element, 0) == record.Fields().data[0];
}

void MergeExtensionRecord(CMIDIevent& element, const RecordReader& record)
{
    const RecordFields& fields = record.Fields();
    element.pos = fields.pos;
    element.profile = fields.profile;
    if (fields.bot)
        element.bot = 1;
    for (const RecordReader::Entry& entry : record.Entries()) {
        if (!entry.reserved)
            mergeAttribute(element, entry.key, entry.value);
    }
    if (hasTempoRange(element))
        element.duration = fields.duration;
    if (!fields.text.empty() && !holdsRawPayload(element))
        element.text = fields.text;
    mergeDataWords(element, record);
}

} // namespace smf
