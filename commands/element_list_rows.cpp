/*
 * Supplies the element list's rows and carries out its edits on the document, without any window
 * code. A filter number decides which parts and elements are listed; BuildRows gathers them as
 * part and element indexes, and RowText and RowIcon resolve those again for each cell. The edit
 * functions find an element's current index from the element itself, open a named action on the
 * document before changing it, and return an index or a count by which the window decides what to
 * refresh.
 */
#include "commands/element_list_rows.h"

#include "commands/notation_pages_string_ids.h"
#include "commands/selection_string_ids.h"
#include "document/part_display_name.h"
#include "document/string_ids.h"
#include "document/tirvon_doc.h"
#include "model/attribute_keys.h"
#include "model/element_views.h"
#include "platform/message_format.h"
#include "platform/numbers.h"
#include "platform/string_table.h"
#include "render/vis_meas_creator.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace commands {
namespace {

constexpr int kRemovedBeamWords = 4;
// History snapshots are kept in the score but are no elements to edit.
constexpr std::uint16_t kHistorySnapshot = 0x10A2;
// The program's own kinds start above this code.
constexpr std::uint16_t kFirstOwnKind = 0x1000;

// Tested ahead of the filters, so these elements don't appear even when they are selected. The
// beams meant here are the marks that RemoveRows leaves behind.
bool IsHiddenEverywhere(const CMIDIevent& e)
{
    if (e.type == kHistorySnapshot)
        return true;
    return e.type == tn_type::Beam && AsBeam(e).HasFlag(BeamFlag::RemovedAutoBeam);
}

// Level 0 is the score's own element, a higher level one from the template. The two mixed filters
// take both levels but drop superseded elements; the default case takes level 0 alone, superseded
// or not.
bool PassesLevelTest(int filter, const CMIDIevent& e)
{
    switch (filter) {
    case tn_list_filter::AllWithTemplate:
    case tn_list_filter::GeneralWithTemplate:
        return !e.IsSuperseded();
    case tn_list_filter::Template:
        return e.level > 0;
    default:
        return e.level == 0;
    }
}

// The three general and template filters look at part 0 only. What falls through, such as the
// selection, covers every part.
bool ShowsPart(int filter, int part)
{
    if (IsPartFilter(filter))
        return part == PartOfFilter(filter);
    if (filter == tn_list_filter::General || filter == tn_list_filter::GeneralWithTemplate
        || filter == tn_list_filter::Template)
        return part == 0;
    return true;
}

std::string Text(int id)
{
    return platform::loadString(static_cast<unsigned>(id));
}

// A stored bend mode gives the name; without one, a bend at index 0 gives "end", and no bend gives
// the old-stem text. Only the result of GetStemBend counts here, not the values it fills in. A
// superseded stem is put in parentheses.
std::string StemTypeName(const CMIDIevent& e)
{
    std::string name;
    if (const auto mode = e.attributes.find(tn_attr::StemBendMode.key); mode != e.attributes.end()) {
        name = platform::formatMessage(Text(str::ElementListStem), {mode->second});
    } else {
        int x = 0;
        int y = 0;
        int strength = 0;
        name = e.GetStemBend(0, x, y, strength) ? platform::formatMessage(Text(str::ElementListStem), {"end"})
                                                : Text(str::ElementListOldStem);
    }
    return e.IsSuperseded() ? "(" + name + ")" : name;
}

std::string DescriptionOf(const CTirvonDoc& doc, const CMIDIevent& e, const SRowTextSources& sources)
{
    if (e.TypeCode() == tn_type::Program && sources.programName) {
        const ConstChannelMessageView program = AsChannelMessage(e);
        // The second byte counts in steps of 128: first byte 40 gives 40 with second byte 0, and
        // 168 with second byte 1.
        return sources.programName(program.SecondByte() * 128 + program.FirstByte());
    }
    std::string text = e.Describe(doc.GetServices().texts);
    if (e.TypeCode() == tn_type::Note) {
        const ConstNoteView note = AsNote(e);
        const int voice = note.HasVoice() ? note.Voice() : 0;
        text += platform::formatMessage(Text(str::ElementListVoice), {std::to_string(voice)});
    }
    return text;
}

// A row made for another document yields null, since its indexes mean nothing in this one.
CMIDIevent* ElementOf(const CTirvonDoc& doc, const SElemMerg& row)
{
    return row.doc == &doc ? doc.GetEvent(row.part, row.element) : nullptr;
}

} // namespace

bool IsPartFilter(int filter)
{
    return filter >= tn_list_filter::FirstPart;
}

// Part 0 has no filter of its own, so FirstPart stands for part 1 and FirstPart + 2 for part 3.
// FilterShowingPart does the reverse.
int PartOfFilter(int filter)
{
    return filter - tn_list_filter::FirstPart + 1;
}

bool PassesFilter(const CTirvonDoc& doc, int filter, int part, int element)
{
    const CMIDIevent* e = doc.GetEvent(part, element);
    if (e == nullptr || !ShowsPart(filter, part) || IsHiddenEverywhere(*e))
        return false;
    // Returns before the level test, so a selected template element is listed too.
    if (filter == tn_list_filter::Selection)
        return doc.IsSelected(part, element);
    return PassesLevelTest(filter, *e);
}

// Walks the parts in order and keeps what passes. A part filter leaves the part's own order; the
// others merge the parts by time, so elements at ticks 0 and 480 of part 0 have one at tick 0 of
// part 1 between them.
std::vector<SElemMerg> BuildRows(const CTirvonDoc& doc, int filter)
{
    std::vector<SElemMerg> rows;
    const int parts = doc.GetScore().GetPartCount();
    for (int part = 0; part < parts; ++part) {
        if (!ShowsPart(filter, part))
            continue;
        const int size = doc.GetPart(part)->GetSize();
        for (int element = 0; element < size; ++element) {
            if (PassesFilter(doc, filter, part, element))
                rows.push_back({&doc, part, element});
        }
    }
    if (!IsPartFilter(filter)) {
        // Order is time, then part, then CompareEvents; stability keeps remaining ties in track
        // order. The lookups can be dereferenced because PassesFilter has turned away missing
        // elements.
        std::stable_sort(rows.begin(), rows.end(), [&doc](const SElemMerg& a, const SElemMerg& b) {
            const CMIDIevent& ea = *doc.GetEvent(a.part, a.element);
            const CMIDIevent& eb = *doc.GetEvent(b.part, b.element);
            if (ea.time != eb.time)
                return ea.time < eb.time;
            if (a.part != b.part)
                return a.part < b.part;
            return CMIDItrack::CompareEvents(ea, eb) < 0;
        });
    }
    return rows;
}

int FindRow(const std::vector<SElemMerg>& rows, int part, int element)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].part == part && rows[i].element == element)
            return static_cast<int>(i);
    }
    return -1;
}

// An entry's position is used as the filter number, so the six fixed entries and the parts after
// them must keep the order of tn_list_filter. The part entries start at 1.
std::vector<std::string> FilterEntries(const CTirvonDoc& doc)
{
    std::vector<std::string> entries;
    for (const int id : {str::SelectAllItem, str::ElementListAllTemplate, str::ElementListGeneral,
             str::ElementListGeneralTemplate, str::ElementListTemplate, str::ElementListSelection})
        entries.push_back(Text(id));
    for (int part = 1; part < doc.GetScore().GetPartCount(); ++part)
        entries.push_back(platform::cformat("%d: %s", part, GetPartDisplayName(doc, part).c_str()));
    return entries;
}

int FilterShowingPart(int current, int part)
{
    // Depends on the numeric order of the filters: those up to AllWithTemplate already span all
    // parts and stay, as does the selection.
    const bool followsPart = current > tn_list_filter::AllWithTemplate && current != tn_list_filter::Selection;
    if (!followsPart)
        return current;
    return part == 0 ? tn_list_filter::General : part + tn_list_filter::FirstPart - 1;
}

std::string RowText(const SElemMerg& row, int column, int filter, const SRowTextSources& sources)
{
    if (row.doc == nullptr)
        return {};
    const CTirvonDoc& doc = *row.doc;
    const CMIDIevent* e = doc.GetEvent(row.part, row.element);
    if (e == nullptr)
        return {};
    switch (column) {
    case tn_list_column::Position:
        // The position is left blank for part 0's elements at tick 0, and for all elements while
        // there is no measure layout.
        if ((row.part == 0 && e->time == 0) || sources.measures == nullptr || sources.measures->IsEmpty())
            return {};
        return sources.measures->FormatPosition(e->time);
    case tn_list_column::Type:
        return e->TypeCode() == tn_type::Stem ? StemTypeName(*e) : e->GetTypeName();
    case tn_list_column::Part:
        return IsPartFilter(filter) ? std::string() : GetPartDisplayName(doc, row.part);
    case tn_list_column::Channel:
        // Channels are stored from 0 and shown from 1; a negative one means none and stays blank.
        return e->channel < 0 ? std::string() : std::to_string(e->channel + 1);
    case tn_list_column::Description:
        return DescriptionOf(doc, *e, sources);
    default:
        return {};
    }
}

// The numbers index the picture table in commands/element_list.cpp, so 1 is the tile with N and 4
// the one with an asterisk. Results must stay within 0 to 10 because the model uses them
// unchecked.
int RowIcon(const CMIDIevent& e)
{
    switch (e.TypeCode()) {
    case tn_type::Note:
    case tn_type::Beam:
        return 1;
    case tn_type::Instrument:
    case tn_type::Program:
        return 2;
    case tn_type::Tempo:
        return 3;
    case tn_type::TimeSig:
    case tn_type::BeatlineCfg:
        return 5;
    case tn_type::Text:
    case tn_type::Lyric:
    case tn_type::RichText:
        return 6;
    case tn_type::Symbol:
        return 7;
    case tn_type::Controller:
        return 8;
    case tn_type::CuePoint:
    case tn_type::MidiChannel:
    case tn_type::MidiPort:
    case tn_type::Smpte:
        return 9;
    case tn_type::Profile:
        return 10;
    default:
        return e.TypeCode() > kFirstOwnKind ? 4 : 0;
    }
}

// Works in two passes: rows are first turned into element pointers, then deleted. Indexes alone
// wouldn't do, since every deletion or inserted mark can shift those that follow. Returns how many
// elements were deleted.
int RemoveRows(CTirvonDoc& doc, std::vector<SElemMerg> rows)
{
    std::erase_if(rows, [&doc](const SElemMerg& row) { return row.doc != &doc; });
    std::sort(rows.begin(), rows.end(), [](const SElemMerg& a, const SElemMerg& b) {
        return a.part != b.part ? a.part > b.part : a.element > b.element;
    });
    // Needs the sort above, which puts equal rows side by side; a row given twice must not be
    // deleted twice.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    struct STarget {
        int part;
        CMIDIevent* element;
    };
    std::vector<STarget> targets;
    for (const SElemMerg& row : rows) {
        CMIDIevent* e = ElementOf(doc, row);
        // Template elements are never removed from the list.
        if (e != nullptr && e->level == 0)
            targets.push_back({row.part, e});
    }
    int removed = 0;
    for (const STarget& target : targets) {
        const int index = doc.IndexOfEvent(target.part, *target.element);
        if (index < 0)
            continue;
        const CMIDIevent& e = *target.element;
        // Opened only until the first deletion succeeds, so that removing several rows counts as
        // one action.
        if (removed == 0)
            doc.BeginEventAction(str::DeleteStep, e);
        const bool automaticBeam = e.type == tn_type::Beam && tn_attr::BeamAutoMeter.Of(e);
        // Tick and meter are copied now because the element may be gone after DeleteEvent, while
        // the mark below still needs them.
        const std::int32_t tick = e.time;
        const int numerator = tn_attr::BeamMeterNumerator.Of(e);
        const int denominator = tn_attr::BeamMeterDenominator.Of(e);
        if (!doc.DeleteEvent(target.part, index))
            continue;
        ++removed;
        if (automaticBeam) {
            // The mark keeps the automatic beam from coming back at this tick.
            auto mark = std::make_unique<CMIDIevent>(tn_type::Beam);
            mark->time = tick;
            const BeamView beam = AsBeam(*mark);
            beam.SetSubdivision(0);
            beam.SetFlags(WordOf(BeamFlag::RemovedAutoBeam));
            beam.SetMeterNumerator(numerator);
            beam.SetMeterDenominator(denominator);
            mark->ndata = kRemovedBeamWords;
            doc.InsertEvent(target.part, std::move(mark));
        }
    }
    return removed;
}

// Makes an unattached element, a lyric unless a selected row supplies the type. Only type, time
// and part are taken from that row, not its contents. part is set on both paths.
std::unique_ptr<CMIDIevent> NewListElement(const CTirvonDoc& doc, int filter, const SElemMerg* selected, int& part)
{
    auto e = std::make_unique<CMIDIevent>(tn_type::Lyric);
    const CMIDIevent* model = selected != nullptr ? ElementOf(doc, *selected) : nullptr;
    if (model != nullptr) {
        e->type = model->TypeCode();
        e->time = model->time;
        part = selected->part;
    } else {
        part = IsPartFilter(filter) ? PartOfFilter(filter) : 0;
    }
    return e;
}

int ApplyModifiedElement(CTirvonDoc& doc, int part, const CMIDIevent& original, std::unique_ptr<CMIDIevent> edited)
{
    const int index = doc.IndexOfEvent(part, original);
    if (index < 0)
        return -1;
    // An edited beam is no longer automatic. Removing it later therefore leaves no mark behind.
    if (edited->type == tn_type::Beam)
        edited->attributes.erase(tn_attr::BeamAutoMeter.key);
    // The action reads the edited element, so it must come before the move. The index returned is
    // the one the window selects.
    doc.BeginEventAction(str::ChangeStep, *edited);
    return doc.ReplaceEvent(part, index, std::move(edited));
}

// Notes take their own insertion call. The type is whatever the dialog left in the element, which
// need not be the one NewListElement chose.
int ApplyInsertedElement(CTirvonDoc& doc, int part, std::unique_ptr<CMIDIevent> element)
{
    doc.BeginEventAction(str::InsertStep, *element);
    if (element->type == tn_type::Note)
        return doc.InsertNote(part, std::move(element));
    return doc.InsertEvent(part, std::move(element));
}

} // namespace commands
