#include "model/program_records.h"

#include "model/byte_cursor.h"
#include "model/smf_event_kinds.h"
#include "platform/numbers.h"

#include <algorithm>
#include <charconv>

namespace smf {
namespace {

constexpr std::string_view kCurrentSignature = "TiNo20";
constexpr std::string_view kOlderSignatures[] = {"TiNo10", "TiNo11"};
constexpr std::size_t kSignatureSize = 6;
constexpr std::uint8_t kTextValue = 1;
constexpr int kNormalBendStrength = 1000;
constexpr int kOldStemDataWords = 11;

enum class Field : std::uint8_t { Type, NData, Data, Str, Chan, Dur, Bot, Prof, Pos, PosX, PosY, PosXG, PosYG };

struct ReservedKey {
    std::string_view name;
    Field field;
    std::uint8_t index;
};

constexpr std::string_view kDataKeys[11] = {
    "data0", "data1", "data2", "data3", "data4", "data5", "data6", "data7", "data8", "data9", "data10"};
constexpr std::string_view kPosKeys[3] = {"pos0", "pos1", "pos2"};
constexpr std::string_view kPosXKeys[3] = {"posX0", "posX1", "posX2"};
constexpr std::string_view kPosYKeys[3] = {"posY0", "posY1", "posY2"};
constexpr std::string_view kPosXGKeys[3] = {"posXG0", "posXG1", "posXG2"};
constexpr std::string_view kPosYGKeys[3] = {"posYG0", "posYG1", "posYG2"};

constexpr auto makeReservedKeys()
{
    std::array<ReservedKey, 33> keys{};
    std::size_t n = 0;
    keys[n++] = {"type", Field::Type, 0};
    keys[n++] = {"ndata", Field::NData, 0};
    keys[n++] = {"str", Field::Str, 0};
    keys[n++] = {"chan", Field::Chan, 0};
    keys[n++] = {"dur", Field::Dur, 0};
    keys[n++] = {"bot", Field::Bot, 0};
    keys[n++] = {"prof", Field::Prof, 0};
    for (std::uint8_t i = 0; i < 11; ++i)
        keys[n++] = {kDataKeys[i], Field::Data, i};
    for (std::uint8_t i = 0; i < 3; ++i) {
        keys[n++] = {kPosKeys[i], Field::Pos, i};
        keys[n++] = {kPosXKeys[i], Field::PosX, i};
        keys[n++] = {kPosYKeys[i], Field::PosY, i};
        keys[n++] = {kPosXGKeys[i], Field::PosXG, i};
        keys[n++] = {kPosYGKeys[i], Field::PosYG, i};
    }
    return keys;
}

constexpr auto kReservedKeys = makeReservedKeys();

// Reserved keys are 3 to 6 characters long, attribute keys mostly longer.
constexpr std::size_t kShortestReservedKey = 3;
constexpr std::size_t kLongestReservedKey = 6;

static_assert(std::all_of(kReservedKeys.begin(), kReservedKeys.end(), [](const ReservedKey& key) {
    return key.name.size() >= kShortestReservedKey && key.name.size() <= kLongestReservedKey;
}));

// Every entry of every record is looked up, so the lookup is a perfect hash
// of the last three characters (checked when the table is made) and one
// comparison.
constexpr std::size_t kHashSlots = 64;

constexpr std::size_t reservedKeyHash(std::string_view key)
{
    const std::size_t n = key.size();
    const auto at = [key](std::size_t i) { return static_cast<std::size_t>(static_cast<unsigned char>(key[i])); };
    return (at(n - 1) + 27 * at(n - 2) + 30 * at(n - 3)) % kHashSlots;
}

constexpr auto makeReservedKeyIndex()
{
    std::array<std::int8_t, kHashSlots> index{};
    index.fill(-1);
    for (std::size_t i = 0; i < kReservedKeys.size(); ++i) {
        std::int8_t& slot = index[reservedKeyHash(kReservedKeys[i].name)];
        if (slot != -1)
            throw "two reserved keys share a hash slot";
        slot = static_cast<std::int8_t>(i);
    }
    return index;
}

constexpr auto kReservedKeyIndex = makeReservedKeyIndex();

const ReservedKey* findReservedKey(std::string_view key)
{
    if (key.size() < kShortestReservedKey || key.size() > kLongestReservedKey)
        return nullptr;
    const std::int8_t slot = kReservedKeyIndex[reservedKeyHash(key)];
    if (slot < 0 || kReservedKeys[static_cast<std::size_t>(slot)].name != key)
        return nullptr;
    return &kReservedKeys[static_cast<std::size_t>(slot)];
}

// The offset and flag under which one axis of a position is saved: from the
// axis word, or from the reference word when the axis word is negative.
struct AxisValue {
    std::int32_t offset = 0;
    bool flagged = false; // the source word has a top byte: percent, or the reference kind
};

AxisValue axisValue(std::int32_t word, std::int32_t reference)
{
    const std::int32_t source = word < 0 ? reference : word;
    return {CObjPos::Offset24(source), (static_cast<std::uint32_t>(source) >> 24) != 0};
}

// The axis word read back from a saved offset and flag.
std::int32_t axisWord(std::int32_t offset, bool flagged)
{
    std::uint32_t word = static_cast<std::uint32_t>(offset) & 0x7FFFFFu;
    if (offset < 0)
        word |= 0x800000u;
    if (flagged)
        word |= 0x1000000u;
    return static_cast<std::int32_t>(word);
}

// The reserved entries of one record, with the digits of their values.
class FieldEntries {
public:
    explicit FieldEntries(const RecordFields& fields)
    {
        addNumber("type", fields.type);
        addNumber("ndata", fields.ndata);
        for (int i = 0; i < fields.ndata; ++i) {
            const bool always = fields.alwaysData4And5 && (i == 4 || i == 5);
            addNumber(kDataKeys[i], fields.data[static_cast<std::size_t>(i)], always);
        }
        addText("str", fields.text);
        addNumber("chan", static_cast<std::int64_t>(fields.channel) + 1);
        addNumber("dur", fields.duration);
        addNumber("bot", fields.bot ? 1 : 0);
        addText("prof", fields.profile);
        for (std::size_t i = 0; i < 3; ++i) {
            const CObjPos& pos = fields.pos[i];
            const AxisValue x = axisValue(pos.x, pos.ref);
            const AxisValue y = axisValue(pos.y, pos.ref);
            addNumber(kPosKeys[i], pos.ref);
            addNumber(kPosXKeys[i], x.offset);
            addNumber(kPosYKeys[i], y.offset);
            addNumber(kPosXGKeys[i], x.flagged ? 1 : 0);
            addNumber(kPosYGKeys[i], y.flagged ? 1 : 0);
        }
    }

    std::span<const RecordWriter::Entry> entries() const { return {entries_.data(), count_}; }

private:
    void addNumber(std::string_view key, std::int64_t value, bool evenZero = false)
    {
        if (value == 0 && !evenZero)
            return;
        auto& digits = digits_[count_];
        const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
        entries_[count_++] = {key, std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data()))};
    }

    void addText(std::string_view key, std::string_view text)
    {
        if (!text.empty())
            entries_[count_++] = {key, text};
    }

    // Only the first count_ entries are ever read, so the arrays are left
    // uninitialised: a record is built for many elements.
    std::array<RecordWriter::Entry, kReservedKeys.size()> entries_;
    std::array<std::array<char, 24>, kReservedKeys.size()> digits_;
    std::size_t count_ = 0;
};

bool everyAttribute(const std::string&, const std::string&)
{
    return true;
}

bool isExtraKey(std::span<const RecordWriter::Entry> extras, std::string_view key)
{
    return std::any_of(extras.begin(), extras.end(), [key](const auto& entry) { return entry.first == key; });
}

std::uint64_t entrySize(const RecordWriter::Entry& entry)
{
    return ByteWriter::varLenSize(entry.first.size()) + entry.first.size() + 1
        + ByteWriter::varLenSize(entry.second.size()) + entry.second.size();
}

// The fields of a current record, gathered from its entries before they are
// applied (a data word counts only below "ndata", whichever came first).
struct DecodedFields {
    int ndata = 0;
    std::array<std::int32_t, 11> data{};
    std::int64_t channel = 0; // "chan", the channel + 1
    std::array<std::int32_t, 3> ref{}, x{}, y{};
    std::array<bool, 3> xFlag{}, yFlag{};
};

void decodeField(const ReservedKey& key, std::string_view value, RecordFields& fields, DecodedFields& decoded)
{
    const int number = platform::atoiCompat(value);
    switch (key.field) {
    case Field::Type: fields.type = static_cast<std::uint16_t>(number); break;
    case Field::NData: decoded.ndata = std::clamp(number, 0, CMIDIevent::MaxData); break;
    case Field::Data: decoded.data[key.index] = number; break;
    case Field::Str: fields.text = value; break;
    case Field::Chan: decoded.channel = number; break;
    case Field::Dur: fields.duration = number; break;
    case Field::Bot: fields.bot = number != 0; break;
    case Field::Prof: fields.profile = value; break;
    case Field::Pos: decoded.ref[key.index] = number; break;
    case Field::PosX: decoded.x[key.index] = number; break;
    case Field::PosY: decoded.y[key.index] = number; break;
    case Field::PosXG: decoded.xFlag[key.index] = number != 0; break;
    case Field::PosYG: decoded.yFlag[key.index] = number != 0; break;
    }
}

void applyFields(const DecodedFields& decoded, RecordFields& fields)
{
    fields.ndata = decoded.ndata;
    for (int i = 0; i < decoded.ndata; ++i)
        fields.data[static_cast<std::size_t>(i)] = decoded.data[static_cast<std::size_t>(i)];
    fields.channel = static_cast<std::int8_t>(decoded.channel - 1);
    for (std::size_t i = 0; i < 3; ++i) {
        fields.pos[i].ref = decoded.ref[i];
        fields.pos[i].x = axisWord(decoded.x[i], decoded.xFlag[i]);
        fields.pos[i].y = axisWord(decoded.y[i], decoded.yFlag[i]);
    }
}

std::string_view textOf(std::span<const std::uint8_t> bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Rich text of the older records: a byte 0 or '%' becomes '%' and the byte
// value + 32, so the text holds no 0 byte.
std::string escapeRichText(std::span<const std::uint8_t> bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (const std::uint8_t byte : bytes) {
        if (byte == 0 || byte == '%') {
            text += '%';
            text += static_cast<char>(byte + 32);
        } else {
            text += static_cast<char>(byte);
        }
    }
    return text;
}

constexpr std::uint32_t kWordSize = 4;
constexpr std::string_view kRichTextKey = "rtf";

// The types a record may give its element: the program's own, which the
// writer puts back into a record (0x1000 goes out as a sequence number, a
// standard type as its MIDI event, and 0x10FF as bare foreign bytes, so
// none of them would come back as they were read).
bool IsRecordType(std::uint16_t type)
{
    return type > tn_type::SequencerSpecial && type != tn_type::NotSupported;
}

} // namespace

bool IsReservedKey(std::string_view key)
{
    return findReservedKey(key) != nullptr;
}

RecordFields RecordFields::Of(const CMIDIevent& element)
{
    RecordFields fields;
    fields.type = element.type;
    fields.ndata = std::clamp<int>(element.ndata, 0, CMIDIevent::MaxData);
    fields.data = element.data;
    fields.text = element.text;
    fields.profile = element.profile;
    fields.channel = element.channel;
    fields.duration = element.duration;
    fields.bot = element.bot != 0;
    fields.pos = element.pos;
    return fields;
}

void FieldsToAttributes(CMIDIevent& element)
{
    std::erase_if(element.attributes.EditEntries(), [](const auto& entry) { return IsReservedKey(entry.first); });
    const FieldEntries fields(RecordFields::Of(element));
    for (const auto& [key, value] : fields.entries())
        element.attributes.emplace(key, value);
}

void RecordWriter::Write(ByteWriter& out, const RecordFields& fields, const Attributes& attributes,
    AttributeFilter filter, std::span<const Entry> extras)
{
    const FieldEntries fieldEntries(fields);
    entries_.assign(fieldEntries.entries().begin(), fieldEntries.entries().end());
    for (const auto& [key, value] : attributes) {
        if (!key.empty() && !IsReservedKey(key) && !isExtraKey(extras, key) && filter(key, value))
            entries_.emplace_back(key, value);
    }
    entries_.insert(entries_.end(), extras.begin(), extras.end());
    // The order of an ordered attribute map, so equal elements give equal bytes.
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.first < b.first; });

    std::uint64_t size = kCurrentSignature.size() + 1;
    for (const Entry& entry : entries_)
        size += entrySize(entry);
    out.u8(kSequencerMetaType);
    out.varLen(size);
    out.append(kCurrentSignature);
    for (const auto& [key, value] : entries_) {
        out.varLen(key.size());
        out.append(key);
        out.u8(kTextValue);
        out.varLen(value.size());
        out.append(value);
    }
    out.u8(0);
}

void RecordWriter::WriteElement(ByteWriter& out, const CMIDIevent& element)
{
    if (element.type == tn_type::NotSupported) {
        out.u8(kSequencerMetaType);
        out.varLen(element.text.size());
        out.append(element.text);
        return;
    }
    Write(out, RecordFields::Of(element), element.attributes, everyAttribute);
}

void RecordReader::Read(std::span<const std::uint8_t> payload)
{
    fields_ = RecordFields();
    fields_.type = tn_type::NotSupported;
    entries_.clear();
    richText_.clear();
    if (payload.size() >= kSignatureSize) {
        const std::string_view signature = textOf(payload.first(kSignatureSize));
        if (signature == kCurrentSignature)
            readCurrent(payload.subspan(kSignatureSize));
        else if (std::find(std::begin(kOlderSignatures), std::end(kOlderSignatures), signature)
            != std::end(kOlderSignatures))
            readOlder(payload.subspan(kSignatureSize));
        if (IsRecordType(fields_.type))
            return;
    }
    // Another program's bytes, or a record whose type is none of the
    // program's: kept as foreign bytes and written back as they came.
    fields_ = RecordFields();
    fields_.type = tn_type::NotSupported;
    entries_.clear();
    richText_.clear();
    fields_.text = textOf(payload);
}

// Entries while bytes remain, up to a key length of 0; then the fields from
// the reserved keys ("type" 0 when absent), a later entry of a key replacing
// an earlier one.
void RecordReader::readCurrent(std::span<const std::uint8_t> body)
{
    ByteCursor cursor(body);
    while (!cursor.empty()) {
        const std::uint32_t keyLength = cursor.varLen();
        if (keyLength == 0)
            break;
        const std::string_view key = textOf(cursor.take(keyLength));
        if (cursor.empty())
            break;
        const std::uint8_t valueType = cursor.u8();
        const std::uint32_t valueLength = cursor.varLen();
        const std::string_view value = textOf(cursor.take(valueLength));
        if (valueType == kTextValue)
            entries_.push_back({key, value});
    }
    fields_.type = 0;
    DecodedFields decoded;
    for (Entry& entry : entries_) {
        if (const ReservedKey* reserved = findReservedKey(entry.key)) {
            entry.reserved = true;
            decodeField(*reserved, entry.value, fields_, decoded);
        }
    }
    applyFields(decoded, fields_);
}

void RecordReader::readOlder(std::span<const std::uint8_t> body)
{
    ByteCursor cursor(body);
    fields_.type = static_cast<std::uint16_t>(tn_type::SequencerSpecial + cursor.u8());
    const std::uint32_t textLength = cursor.u32();
    fields_.text = textOf(cursor.take(std::min<std::size_t>(textLength, cursor.remaining())));
    const std::uint32_t declaredCount = cursor.u32();
    const std::size_t count = std::min<std::size_t>(declaredCount, cursor.remaining() / kWordSize);
    const std::size_t kept = std::min<std::size_t>(count, CMIDIevent::MaxData);
    fields_.ndata = static_cast<int>(kept);
    for (std::size_t i = 0; i < kept; ++i)
        fields_.data[i] = static_cast<std::int32_t>(cursor.u32());
    cursor.skip((count - kept) * kWordSize);
    if (cursor.remaining() > kWordSize) {
        const std::uint32_t richTextLength = cursor.u32();
        if (richTextLength != 0) {
            richText_ = escapeRichText(cursor.take(std::min<std::size_t>(richTextLength, cursor.remaining())));
            entries_.push_back({kRichTextKey, richText_});
        }
    }
}

const std::string_view* RecordReader::Find(std::string_view key) const
{
    const auto it = std::find_if(entries_.rbegin(), entries_.rend(), [key](const Entry& entry) { return entry.key == key; });
    return it != entries_.rend() ? &it->value : nullptr;
}

bool RecordReader::GetBool(std::string_view key) const
{
    const std::string_view* value = Find(key);
    return value != nullptr && platform::atoiCompat(*value) != 0;
}

void RecordReader::MakeElement(CMIDIevent& element) const
{
    element.type = fields_.type;
    element.ndata = static_cast<std::int8_t>(fields_.ndata);
    element.data = fields_.data;
    element.text = fields_.text;
    element.profile = fields_.profile;
    element.channel = static_cast<std::int8_t>(fields_.channel);
    element.duration = fields_.duration;
    element.bot = fields_.bot ? 1 : 0;
    element.pos = fields_.pos;
    if (!entries_.empty()) {
        CAttributeMap::Map& attributes = element.attributes.EditEntries();
        for (const Entry& entry : entries_)
            attributes.insert_or_assign(attributes.end(), std::string(entry.key), std::string(entry.value));
    }
    // Stems of older documents kept their first bend in data8..data10; the
    // older record layouts are older documents too, and a stem of theirs is
    // saved in the current one, which would move the bend on reopening.
    if (element.type == tn_type::Stem && element.ndata == kOldStemDataWords) {
        const std::int32_t strength = element.data[10] == 0 ? kNormalBendStrength : element.data[10];
        element.SetStemBend(0, element.data[8], element.data[9], strength);
    }
}

void ReadSequencerRecord(std::span<const std::uint8_t> payload, CMIDIevent& element)
{
    RecordReader reader;
    reader.Read(payload);
    reader.MakeElement(element);
}

} // namespace smf
