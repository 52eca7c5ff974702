// The import driver: loads the document, runs the pre-pass, makes part 0 with
// the titles and a part per score-part, walks every part's measures handing
// each element to its converter, renumbers the voices and names a template.
#include "musicxml/musicxml_import.h"

#include "model/element_views.h"
#include "musicxml/converters.h"
#include "musicxml/dom_prepass.h"
#include "musicxml/measure_timing.h"
#include "musicxml/mxl_container.h"
#include "musicxml/string_ids.h"
#include "musicxml/template_choice.h"
#include "musicxml/xml_lookup.h"
#include "platform/message_format.h"
#include "platform/numbers.h"
#include "platform/string_table.h"
#include "platform/text_case.h"
#include "platform/text_encoding.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <span>
#include <string_view>

namespace {

using platform::xml::Node;
using platform::xml::NameSet;
using names::kMeasure;
using names::kPart;

// The names the walks of this file look for.
const NameSet kStaff{"staff"};

// MIDI programs as MusicXML numbers them: 1 to 128.
constexpr std::int32_t kHighestMidiProgram = 128;

struct SMusicXmlPart {
    std::string id; // the document's own text, compared exactly
    std::int32_t partIndex = 0;
};

// A "part" element of the score with its id, read once for every lookup of
// a part by its id.
struct SPartElement {
    Node part;
    std::string_view id; // the document's own text
    // The number CPartElements orders the id by first; see KeyOf.
    std::uint64_t key = 0;
};

// The score's "part" elements that carry an id, found by their ids: those
// of one id stand together in document order.
class CPartElements {
public:
    explicit CPartElements(Node root)
    {
        for (Node part = root.firstElement(kPart); !part.isNull(); part = part.nextElement(kPart)) {
            if (const auto id = part.attributeView("id"))
                parts_.push_back({part, *id, KeyOf(*id)});
        }
        std::stable_sort(parts_.begin(), parts_.end(), &Before);
    }

    // How many part elements carry an id: as a rule the number of score-parts.
    std::size_t Count() const { return parts_.size(); }

    // The part elements of this id, in document order.
    std::span<const SPartElement> Of(std::string_view id) const
    {
        const auto [first, last]
            = std::equal_range(parts_.begin(), parts_.end(), SPartElement{Node(), id, KeyOf(id)}, &Before);
        return {first, last};
    }

private:
    // A number that tells most ids apart in one compare: the length (up to
    // 255) in the top byte and the last seven characters below it. Equal ids
    // have equal numbers, so that the order by the number, and by IdBefore
    // between equal numbers, keeps the elements of one id together.
    static constexpr std::size_t kKeyCharacters = 7;

    static std::uint64_t KeyOf(std::string_view id)
    {
        constexpr std::size_t kLengthLimit = 255;
        std::uint64_t key = std::uint64_t{std::min(id.size(), kLengthLimit)} << 56;
        const std::size_t count = std::min(id.size(), kKeyCharacters);
        for (std::size_t i = 0; i < count; ++i)
            key |= std::uint64_t{static_cast<unsigned char>(id[id.size() - 1 - i])} << (48 - 8 * i);
        return key;
    }

    // Equal numbers of ids up to seven characters long are equal ids.
    static bool Before(const SPartElement& a, const SPartElement& b)
    {
        if (a.key != b.key)
            return a.key < b.key;
        return a.id.size() > kKeyCharacters && IdBefore(a, b);
    }

    // An order of the ids, shorter ones first: ids are short, and most
    // differ in their length or their last characters.
    static bool IdBefore(const SPartElement& a, const SPartElement& b)
    {
        if (a.id.size() != b.id.size())
            return a.id.size() < b.id.size();
        for (std::size_t i = a.id.size(); i-- > 0;) {
            if (a.id[i] != b.id[i])
                return static_cast<unsigned char>(a.id[i]) < static_cast<unsigned char>(b.id[i]);
        }
        return false;
    }

    std::vector<SPartElement> parts_;
};

int ShowFailure(platform::Prompts& prompts, std::string_view reason)
{
    const std::string text =
        platform::formatMessage(platform::loadString(str::FailedReading), {platform::utf8ToCp1252(reason)});
    prompts.show(text, platform::PromptIcon::Error);
    return -1;
}

std::string ParseFailure(const platform::xml::Error& error)
{
    if (!error.offset)
        return error.reason;
    return error.reason + " (at byte " + std::to_string(*error.offset) + ")";
}

bool HasMxlExtension(const std::filesystem::path& path)
{
    return platform::endsWithNoCase(path.string(), ".mxl");
}

platform::Expected<platform::xml::Document, std::string> LoadDocument(const std::filesystem::path& path)
{
    if (HasMxlExtension(path)) {
        const auto bytes = ReadMxlContainer(path);
        if (!bytes)
            return platform::Unexpected(bytes.error());
        auto document = platform::xml::Document::loadBytes(std::span<const std::uint8_t>(bytes.value()));
        if (!document)
            return platform::Unexpected(ParseFailure(document.error()));
        return std::move(document).value();
    }
    auto document = platform::xml::Document::loadFile(path);
    if (!document)
        return platform::Unexpected(ParseFailure(document.error()));
    return std::move(document).value();
}

// An element of `type` at tick 0 in `part` with the text of `node`; nothing
// when that text is empty.
CMIDIevent* AddTextEvent(SXmlImportContext& context, CMIDItrack& part, std::uint16_t type, Node node)
{
    std::string text = TextOf(node);
    if (text.empty())
        return nullptr;
    auto element = NewElement(context, type);
    element->text = std::move(text);
    return part.GetAt(part.Add(AddMode::Insert, std::move(element)));
}

// The first "creator" of the identifications whose type is "composer", as
// "identification/creator[@type = 'composer']" selects it.
Node ComposerOf(Node identification)
{
    // Looked for once: a name set would cost more than it saves.
    constexpr std::string_view kCreator = "creator";
    Node composer;
    ForEachUnder(identification, kCreator, [&composer](const Node& creator) {
        if (composer.isNull() && creator.anyAttribute("type", [](std::string_view type) { return type == "composer"; }))
            composer = creator;
    });
    return composer;
}

// The titles under the root: "work/work-title" (else "movement-title"),
// "work/work-number", "identification/rights" and the composer.
void AddTitles(SMusicXmlImport& state, SXmlImportContext& context, CMIDItrack& globalPart)
{
    // Looked for once each: name sets would cost more than they save. In the
    // order of the places.
    constexpr std::array<std::string_view, 3> kHeader{"work", "movement-title", "identification"};
    constexpr std::string_view kWorkTitle = "work-title";
    constexpr std::string_view kWorkNumber = "work-number";
    constexpr std::string_view kRights = "rights";
    std::array<Node, 3> header;
    state.documentElement.firstElementsNamed(kHeader, header);
    const auto& [work, movementTitle, identification] = header;
    // Many files name their piece only as the movement's title.
    if (AddTextEvent(context, globalPart, tn_type::Title, FirstNamedUnder(work, kWorkTitle)) == nullptr)
        AddTextEvent(context, globalPart, tn_type::Title, movementTitle);
    AddTextEvent(context, globalPart, tn_type::SubTitle, FirstNamedUnder(work, kWorkNumber));
    AddTextEvent(context, globalPart, tn_type::Copyright, FirstNamedUnder(identification, kRights));
    AddTextEvent(context, globalPart, tn_type::Author, ComposerOf(identification));
}

// Whether the score-part plays unpitched sounds: its instrument names a
// drum sound, or its staff carries the percussion clef.
bool IsPercussionPart(const SMusicXmlImport& state, Node midiInstrument, std::span<const SPartElement> parts)
{
    static const NameSet kMidiUnpitched{"midi-unpitched"};
    if (!FirstNamedUnder(midiInstrument, kMidiUnpitched).isNull())
        return true;
    const std::vector<Node>& percussion = state.percussionParts;
    return std::any_of(parts.begin(), parts.end(), [&percussion](const SPartElement& part) {
        return std::find(percussion.begin(), percussion.end(), part.part) != percussion.end();
    });
}

// Each MusicXML part sounds on a MIDI channel of its own, so that its
// program is not taken over by another part's: the file's "midi-channel"
// while no earlier part has it, else the lowest free one. The drum channel
// is left to percussion, which takes it when it is free.
class CChannelChooser {
public:
    std::int32_t Choose(std::int32_t fileChannel, bool percussion)
    {
        std::int32_t channel = -1;
        if (fileChannel >= 1 && fileChannel <= kChannels && !used_[static_cast<std::size_t>(fileChannel - 1)])
            channel = fileChannel - 1;
        else if (percussion && !used_[kDrumChannel])
            channel = kDrumChannel;
        else
            channel = LowestFree();
        used_[static_cast<std::size_t>(channel)] = true;
        return channel;
    }

private:
    static constexpr std::int32_t kChannels = 16;
    static constexpr std::size_t kDrumChannel = 9;

    // Past sixteen parts the channels are handed out once more from the first.
    std::int32_t LowestFree()
    {
        for (std::size_t channel = 0; channel < used_.size(); ++channel) {
            if (!used_[channel] && channel != kDrumChannel)
                return static_cast<std::int32_t>(channel);
        }
        used_.fill(false);
        return 0;
    }

    std::array<bool, kChannels> used_{};
};

// A part with its name, channel and program for every score-part of
// "part-list/score-part" that has an id.
std::vector<SMusicXmlPart> AddParts(SMusicXmlImport& state, SXmlImportContext& context, CMIDIfile& score,
    const CPartElements& partElements)
{
    constexpr std::string_view kPartList = "part-list";
    static const NameSet kScorePart{"score-part"};
    // In the order of the places.
    static const NameSet kScorePartChildren{"part-name", "midi-instrument"};
    static const NameSet kMidiChannel{"midi-channel"};
    static const NameSet kMidiProgram{"midi-program"};
    std::vector<SMusicXmlPart> parts;
    parts.reserve(partElements.Count());
    state.partMaps.reserve(state.partMaps.size() + partElements.Count());
    score.parts.reserve(score.parts.size() + partElements.Count());
    CChannelChooser channels;
    ForEachUnder(state.documentElement.firstElement(kPartList), kScorePart, [&](const Node& scorePart) {
        const std::string_view id = scorePart.attributeView("id").value_or(std::string_view());
        if (id.empty())
            return;
        const auto partIndex = static_cast<std::int32_t>(parts.size());
        parts.push_back({std::string(id), partIndex});
        platform::xml::FirstChildren<2> found;
        found.readFrom(scorePart, kScorePartChildren);
        const Node partName = found[0];
        const Node midiInstrument = found[1];

        auto part = NewImportPart();
        part->channel = channels.Choose(NumberOf(FirstNamedUnder(midiInstrument, kMidiChannel)),
            IsPercussionPart(state, midiInstrument, partElements.Of(id)));
        AddTextEvent(context, *part, tn_type::Name, partName);
        const std::int32_t program = NumberOf(FirstNamedUnder(midiInstrument, kMidiProgram));
        // A program beyond MIDI's would be saved as another instrument.
        if (program >= 1 && program <= kHighestMidiProgram) {
            auto change = NewElement(context, tn_type::Program);
            AsProgram(*change).SetProgram(program - 1);
            change->ndata = 1;
            part->Add(AddMode::Insert, std::move(change));
        }

        auto map = std::make_unique<SPartMap>();
        map->partIndex = partIndex;
        map->part = part.get();
        state.partMaps.push_back(std::move(map));
        score.parts.push_back(std::move(part));
    });
    return parts;
}

void ResetForPart(SXmlImportContext& context, std::int32_t partIndex)
{
    context.currentTick = 0;
    context.highestTick = 0;
    context.measureStartTick = 0;
    context.chordStartTick = 0;
    context.slurStartTicks.fill(0);
    context.lastKeySigPitch = -1;
    context.keys.Clear();
    context.beats = 4;
    context.beatType = 4;
    context.measureLength = context.score->division * 4;
    context.partIndex = partIndex;
    context.openWedge = nullptr;
    context.pendingGraces.clear();
}

// AddParts made the map of each part's first staff in the order of the
// parts: the part's first element, on that staff as a rule, finds it
// current instead of looking through every part's maps.
void StartAtFirstStaff(const SMusicXmlImport& state, SXmlImportContext& context)
{
    const auto index = static_cast<std::size_t>(context.partIndex);
    if (index >= state.partMaps.size())
        return;
    SPartMap* map = state.partMaps[index].get();
    if (map->partIndex == context.partIndex && map->staffIndex == 0)
        context.currentPartMap = map;
}

// A "directive" names the tempo in words; it stands at the start of the score.
void ImportDirective(SMusicXmlImport&, SXmlImportContext& context)
{
    auto text = NewElement(context, tn_type::Text);
    text->text = context.currentNode.textCp1252();
    text->profile = "TEMPO";
    context.currentPartMap->part->Add(AddMode::Insert, std::move(text));
}

using Converter = void (*)(SMusicXmlImport&, SXmlImportContext&);

// The measure children that have a converter, the notes first: they are
// read apart.
const platform::xml::NameSet kMeasureChildren{"note", "attributes", "barline", "backup", "forward", "direction",
    "directive", "harmony"};

// The converters of every measure child but the notes, in the order of
// kMeasureChildren after "note".
constexpr std::array<Converter, 7> kConverters{
    [](SMusicXmlImport& s, SXmlImportContext& c) { ImportAttributes(s, c); },
    [](SMusicXmlImport& s, SXmlImportContext& c) { ImportBarline(s, c); },
    // Grace notes before a backup close the voice that it leaves.
    [](SMusicXmlImport& s, SXmlImportContext& c) {
        PlacePendingGraceNotes(c, c.currentTick);
        MoveByDuration(s, c, -1);
    },
    [](SMusicXmlImport& s, SXmlImportContext& c) { MoveByDuration(s, c, +1); },
    &ImportDirection,
    &ImportDirective,
    [](SMusicXmlImport& s, SXmlImportContext& c) { ImportHarmony(s, c); },
};

// Makes the map of the child's "staff" (the first staff without one) the
// current one; false when the part has no map.
bool EnterStaffOf(SMusicXmlImport& state, SXmlImportContext& context, Node child, Node staffNode)
{
    const std::int32_t staff = staffNode.isNull() ? 1 : NumberOf(staffNode);
    SPartMap* map = PartMapOf(state, context, std::max(staff, 1) - 1);
    if (map == nullptr)
        return false;
    context.currentPartMap = map;
    context.currentNode = child;
    return true;
}

// `noteChildren` receives the children of a note.
void ImportMeasureChild(SMusicXmlImport& state, SXmlImportContext& context, Node child, SNoteChildren& noteChildren)
{
    const int kind = child.nameIndexIn(kMeasureChildren);
    if (kind == 0) {
        ReadNoteChildren(child, noteChildren);
        if (EnterStaffOf(state, context, child, noteChildren.staff()))
            ImportNoteFrom(state, context, noteChildren);
    } else if (EnterStaffOf(state, context, child, child.firstElement(kStaff))) {
        if (kind > 0)
            kConverters[static_cast<std::size_t>(kind - 1)](state, context);
    } else {
        return;
    }
    context.highestTick = std::max(context.highestTick, context.currentTick);
}

// Every "measure" of every "part" element of the part's id, in document order.
void ImportPart(SMusicXmlImport& state, SXmlImportContext& context, const SMusicXmlPart& part,
    const CPartElements& partElements)
{
    ResetForPart(context, part.partIndex);
    StartAtFirstStaff(state, context);
    // One place for the children of every note, which each note sets anew.
    SNoteChildren noteChildren;
    std::size_t index = 0;
    for (const SPartElement& element : partElements.Of(part.id)) {
        for (Node measure = element.part.firstElement(kMeasure); !measure.isNull();
            measure = measure.nextElement(kMeasure), ++index) {
            if (state.HasFailed())
                return;
            ApplyMeasureBoundary(context, index);
            for (Node child = measure.firstElement(); !child.isNull(); child = child.nextElement()) {
                ImportMeasureChild(state, context, child, noteChildren);
                if (state.HasFailed())
                    return;
            }
            // The next measure starts where the longest voice of this one ended.
            context.currentTick = context.highestTick;
            CloseMeasureGraceNotes(context);
        }
    }
    PlacePendingGraceNotes(context, context.currentTick);
}

// Nothing may sound beyond the latest tick a score file holds, nor a part
// end there, or the score would be saved with events that no reader takes
// back.
void CapElementEnds(const CMIDIfile& score)
{
    for (const auto& part : score.parts) {
        part->end = std::min(part->end, kMaxImportTick);
        for (const auto& element : part->GetElements()) {
            if (element->duration > 0)
                element->duration = std::min(element->duration, kMaxImportTick - element->time);
        }
    }
}

// Each staff's voices are numbered from 1. A staff whose lowest voice is 1
// already, as on most, keeps its numbers and is not walked.
void RenumberVoices(const SMusicXmlImport& state)
{
    for (const auto& map : state.partMaps) {
        if (map->lowestVoice == 1)
            continue;
        for (const auto& element : map->part->GetElements()) {
            const NoteView note = AsNote(*element);
            if (element->TypeCode() == tn_type::Note && note.HasVoice() && note.Voice() != 0)
                note.SetVoice(note.Voice() - map->lowestVoice + 1);
        }
    }
}

int ImportLoaded(SMusicXmlImport& state, CMIDIfile& score, platform::Prompts& prompts,
    const SMusicXmlOptions& options)
{
    state.documentElement = state.document->documentElement();
    score.parts.push_back(std::make_unique<CMIDItrack>());
    CMIDItrack& globalPart = *score.parts.front();

    if (state.documentElement.elementName() != "score-partwise") {
        prompts.showString(str::NotMusicXml, platform::PromptIcon::Error);
        return -1;
    }
    NormalizeMusicXmlDom(state);
    // The pre-pass may have changed the tree: the root taken again reads the
    // tree as it stands now through the document's index.
    state.documentElement = state.document->documentElement();
    SXmlImportContext context;
    AddTitles(state, context, globalPart);
    score.division = ComputeImportDivision(state, state.documentElement, kBaseImportDivision);
    const CPartElements partElements(state.documentElement);
    const std::vector<SMusicXmlPart> parts = AddParts(state, context, score, partElements);

    context.score = &score;
    context.globalPart = &globalPart;
    context.suppressXmlNoteBeams = options.suppressXmlNoteBeams;
    for (const SMusicXmlPart& part : parts) {
        if (state.HasFailed())
            break;
        ImportPart(state, context, part, partElements);
    }
    if (state.HasFailed())
        return ShowFailure(prompts, *state.failure);

    CapElementEnds(score);
    RenumberVoices(state);
    auto templateElement = NewElement(context, tn_type::Template);
    templateElement->text = ChooseTemplate(StaffLayoutText(state, static_cast<int>(parts.size())), score);
    globalPart.Add(AddMode::Insert, std::move(templateElement));
    return 0;
}

} // namespace

int ImportMusicXmlDocument(SMusicXmlImport& state, CMIDIfile& score, platform::Prompts& prompts,
    const SMusicXmlOptions& options)
{
    if (!state.document)
        return ShowFailure(prompts, "No document was loaded");
    const std::int32_t division = score.division;
    const int result = ImportLoaded(state, score, prompts, options);
    if (result != 0) {
        // A failed import leaves no half-built score behind.
        state.partMaps.clear();
        score.parts.clear();
        score.division = division;
    }
    return result;
}

int ImportMusicXml(CMIDIfile& score, const std::filesystem::path& path, platform::Prompts& prompts,
    const SMusicXmlOptions& options)
{
    SMusicXmlImport state;
    auto document = LoadDocument(path);
    if (!document)
        return ShowFailure(prompts, document.error());
    state.document.emplace(std::move(document).value());
    return ImportMusicXmlDocument(state, score, prompts, options);
}
