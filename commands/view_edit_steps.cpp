/*
 * Reads and changes the document for the edit and layout commands, with the view's measure layout
 * as read-only input. Edits of the selection walk it with a part and index that carry the
 * position, open one step at the first element concerned, record each part before changing it, and
 * sort the touched parts after the walk. Page and measure settings are elements of part 0, which
 * are searched for and then replaced, inserted or deleted within one step. Selecting changes no
 * elements and opens no step.
 */
#include "commands/view_edit_steps.h"

#include "commands/chord_symbols.h"
#include "commands/string_ids.h"
#include "document/string_ids.h"
#include "model/element_types.h"
#include "model/element_views.h"
#include "platform/arithmetic.h"
#include "platform/numbers.h"
#include "render/vis_meas_creator.h"

#include <algorithm>
#include <set>
#include <utility>

namespace viewedit {
namespace {

constexpr int kMaxKey = 127;
constexpr std::int32_t kGotoMargin = 500; // 5 mm of room above and left of the measure
constexpr int kEmptyScoreQuarters = 8;
constexpr int kDefaultMeasurePercent = 50;

// Notes with a level above 0 are passed over when velocity is read or set, though
// TransposeSelection still moves them.
bool isOwnNote(const CMIDIevent& e)
{
    return e.type == tn_type::Note && e.level <= 0;
}

// Takes 64 bits so that a caller's sum cannot overflow before it is limited: 120 + 12 gives 127,
// and 5 - 12 gives 0.
std::int32_t limitedKey(std::int64_t key)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(key, 0, kMaxKey));
}

// The element's note-relative positions follow the notes: their reference
// key moves, the kind byte stays.
void moveNoteReferences(CMIDIevent& e, int semitones)
{
    for (std::size_t i = 0; i < e.pos.size(); ++i) {
        // Read first: asking for an end position to change makes its block.
        if (std::as_const(e.pos)[i].GetRefKind() != CObjPos::KindNote)
            continue;
        CObjPos& position = e.pos[i];
        const std::int32_t key = limitedKey(std::int64_t{position.GetRefOffset()} + semitones);
        // The top byte holds the kind and the low 24 bits the key. A limited key needs 7 bits, so
        // it cannot spill into the kind: 60 moved by 3 becomes 63 under the same top byte.
        position.ref = static_cast<std::int32_t>(static_cast<std::uint32_t>(position.ref) & 0xFF000000u)
            | (key & 0x00FFFFFF);
    }
}

// Changing data words, texts or positions in place can move an element in
// its part's order; the parts are sorted again once the walk is over.
void sortParts(CTirvonDoc& doc, const std::set<int>& parts)
{
    // The set names each part once, however many of its elements changed. The parts come from the
    // selection walk, so they exist and are not tested for null.
    for (int p : parts)
        doc.GetPart(p)->Sort();
}

std::unique_ptr<CMIDIevent> textElement(const std::string& text)
{
    auto e = std::make_unique<CMIDIevent>(tn_type::Text);
    e->text = text;
    return e;
}

// The page-number text of part 0 (the document's own, at tick 0): its
// index, -1 when there is none.
int findPageNumberText(const CTirvonDoc& doc)
{
    const CMIDItrack* global = doc.GetPart(0);
    if (global == nullptr)
        return -1;
    // A pattern for the search: the flags name the time, type and profile as what has to match.
    CMIDIevent probe(tn_type::Text);
    probe.profile = kPageNumberProfile;
    return global->Find(tn_match::SameTimeAndType | tn_match::Profile, probe);
}

} // namespace

// --- Select All ---------------------------------------------------------------

SelectAllOutcome SelectAllElements(CTirvonDoc& doc)
{
    // Part and index -1 select everything, whether nothing, a range or all was selected before.
    if (doc.GetSelection() != tn_select::Elements) {
        doc.Select(-1, -1, false, true);
        return SelectAllOutcome::Selected;
    }
    if (doc.CountSelectedNotes() > 0)
        return SelectAllOutcome::NotesToChoose;
    int part = 0;
    int index = 0;
    const CMIDIevent* first = doc.GetFirstSelected(part, index);
    if (first == nullptr)
        return SelectAllOutcome::Selected;
    // Copied before the selection is cleared, so that the loop does not depend on the element
    // found.
    const std::uint16_t type = first->type;
    const std::string profile = first->profile;
    doc.ClearSelection();
    for (int p = 0; p < doc.GetScore().GetPartCount(); ++p) {
        const CMIDItrack& track = *doc.GetPart(p);
        for (int i = 0; i < track.GetSize(); ++i) {
            const CMIDIevent& e = *track.GetAt(i);
            // The profile matters for texts only: starting from a "CHORD" text, a "PAGE" text
            // stays unselected, while other types match by type alone.
            if (e.type == type && (type != tn_type::Text || e.profile == profile))
                doc.Select(p, i, false, true);
        }
    }
    return SelectAllOutcome::Selected;
}

// --- velocity -------------------------------------------------------------------

int FirstSelectedVelocity(CTirvonDoc& doc)
{
    int part = 0;
    int index = 0;
    // GetFirstSelected sets part and index, and GetNextSelected goes on from them, so the loop
    // must not change them.
    for (CMIDIevent* e = doc.GetFirstSelected(part, index); e != nullptr; e = doc.GetNextSelected(part, index)) {
        if (isOwnNote(*e))
            return AsNote(*e).Velocity();
    }
    return kDefaultVelocity;
}

void SetSelectedVelocity(CTirvonDoc& doc, int velocity)
{
    const int value = std::clamp(velocity, kMinVelocity, kMaxVelocity);
    bool opened = false;
    std::set<int> touched;
    int part = 0;
    int index = 0;
    for (CMIDIevent* e = doc.GetFirstSelected(part, index); e != nullptr; e = doc.GetNextSelected(part, index)) {
        if (!isOwnNote(*e))
            continue;
        // The step waits for the first note, which it also needs as an argument; a selection
        // without notes leaves no step behind.
        if (!opened) {
            doc.BeginEventAction(str::ChangeStep, *e);
            opened = true;
        }
        // Recording has to come before the change, or the step would hold the new velocity as the
        // old state.
        doc.RecordTrack(part);
        AsNote(*e).SetVelocity(value);
        // The count is the word's index plus one, so the velocity word itself is among the words
        // kept.
        AsNote(*e).KeepWords(NoteView::VelocityWord + 1);
        touched.insert(part);
    }
    // Sorting inside the loop could shift the indices by which the walk continues.
    sortParts(doc, touched);
}

// --- transposing ----------------------------------------------------------------

bool ChordSymbolsSelected(CTirvonDoc& doc)
{
    int part = 0;
    int index = 0;
    for (CMIDIevent* e = doc.GetFirstSelected(part, index); e != nullptr; e = doc.GetNextSelected(part, index)) {
        if (commands::IsChordSymbol(*e))
            return true;
    }
    return false;
}

void TransposeSelection(CTirvonDoc& doc, const std::string& semitoneText, bool chordsSelected, int accidentals)
{
    // Text that is no number reads as 0; with something selected, this still opens a step.
    const int semitones = platform::atoiCompat(semitoneText);
    // Any value other than kFlats means sharps.
    const bool flats = accidentals == kFlats;
    bool opened = false;
    std::set<int> touched;
    int part = 0;
    int index = 0;
    for (CMIDIevent* e = doc.GetFirstSelected(part, index); e != nullptr; e = doc.GetNextSelected(part, index)) {
        // Unlike the velocity step, this one opens for any selected element, even for a chord text
        // that is then left alone.
        if (!opened) {
            doc.BeginAction(str::TransposeStep, semitoneText);
            opened = true;
        }
        doc.RecordTrack(part);
        touched.insert(part);
        // Tested first so that a chord text never reaches the last branch: when chords are not to
        // move, its note-relative positions stay too.
        if (commands::IsChordSymbol(*e)) {
            if (chordsSelected)
                e->text = commands::TransposeChordSymbolBySemitones(e->text, semitones, flats);
        }
        else if (e->type == tn_type::Note)
            AsNote(*e).SetKey(limitedKey(std::int64_t{AsNote(*e).Key()} + semitones));
        else
            moveNoteReferences(*e, semitones);
    }
    sortParts(doc, touched);
}

// --- go to ------------------------------------------------------------------------

std::optional<int> GotoTarget(const CVisMeasCreator& measures, const std::string& measureText,
    const std::string& pageText)
{
    std::optional<int> target;
    if (!measureText.empty()) {
        // Widened before subtracting, as the lowest int minus 1 would overflow. A typed 1 becomes
        // index 0; a typed 0 becomes -1 and is refused.
        const std::int64_t measure = std::int64_t{platform::atoiCompat(measureText)} - 1;
        if (measure >= 0 && measure < measures.GetMeasureCount())
            target = static_cast<int>(measure);
    }
    // Checked second so that a usable page overrides the measure. With measure 12 and page 99 of a
    // 5-page score, the page is refused and index 11 stays if it exists.
    if (!pageText.empty() && !measures.IsEmpty()) {
        const std::int64_t page = std::int64_t{platform::atoiCompat(pageText)} - 1;
        if (page >= 0 && page <= measures.GetLastPage()) {
            const int first = measures.FirstMeasureOnPage(static_cast<int>(page));
            // A negative index means no measure was found for the page, and a target from the
            // measure text is kept.
            if (first >= 0)
                target = first;
        }
    }
    return target;
}

SPagePoint GotoScrollPoint(const CVisMeasCreator& measures, int measureIndex)
{
    const SPageRect& rect = measures.GetMeasure(measureIndex).measureRect;
    // A corner at left 2000 and top 300 gives 1500 and 0.
    return {std::max(0, rect.left - kGotoMargin), std::max(0, rect.top - kGotoMargin)};
}

// --- page numbers and margins ------------------------------------------------------

SPageSetup ReadPageSetup(CTirvonDoc& doc, int page)
{
    SPageSetup setup;
    setup.staffMargins = doc.GetPageRect(page);
    setup.textMargins = doc.GetPageMargins(true);
    const int found = findPageNumberText(doc);
    // Without the text, the defaults of SPageSetup remain: no page number and the format "%p".
    if (found >= 0) {
        const CMIDIevent& text = *doc.GetEvent(0, found);
        setup.pageNumberPosition = text.pos[0];
        setup.format = text.text;
        setup.noPageNumber = false;
    }
    setup.startNumber = doc.GetFirstPageNumber();
    return setup;
}

bool PagesWithOtherMargins(const CTirvonDoc& doc, const SPageMargins& staffMargins)
{
    // The map lists only pages with margins of their own, so a score without such pages gives
    // false.
    const CTirvonDoc::PageRectMap pages = doc.BuildPageRectMap();
    return std::any_of(pages.begin(), pages.end(), [&](const auto& page) { return page.second != staffMargins; });
}

void ApplyPageSetup(CTirvonDoc& doc, const SPageSetup& setup, bool overwritePageMargins)
{
    // Taken before the first write, so the loop below runs over the pages as they were and not
    // over a map that SetPageRect changes.
    const CTirvonDoc::PageRectMap ownMargins = doc.BuildPageRectMap();
    doc.BeginAction(str::PageSetupStep);
    const SPageMargins& staff = setup.staffMargins;
    const SPageMargins& text = setup.textMargins;
    // The first argument picks the margins: 0 for staff, 1 for text.
    doc.AddMarginsEvent(0, staff.left, staff.right, staff.top, staff.bottom);
    if (overwritePageMargins) {
        for (const auto& [page, margins] : ownMargins)
            doc.SetPageRect(page, staff);
    }
    doc.AddMarginsEvent(1, text.left, text.right, text.top, text.bottom);

    // Found again now: the margins moved the elements of part 0.
    const int found = findPageNumberText(doc);
    // The text and the start number are written together; with noPageNumber the chosen start
    // number is not stored.
    if (!setup.noPageNumber) {
        // An existing text is copied so that what the dialog does not show is kept; only its first
        // position, text and profile are set anew.
        std::unique_ptr<CMIDIevent> pageText
            = found >= 0 ? CMIDIevent::CopyKeepingExtraData(*doc.GetEvent(0, found)) : textElement(setup.format);
        pageText->pos[0] = setup.pageNumberPosition;
        pageText->text = setup.format;
        pageText->profile = kPageNumberProfile;
        // For a new text found is -1, so this one call serves both adding and replacing.
        doc.ReplaceEvent(0, found, std::move(pageText));
        auto number = std::make_unique<CMIDIevent>(tn_type::Pagenumber);
        AsNumber(*number).SetNumber(setup.startNumber);
        number->ndata = 1;
        doc.ReplaceSingletonEvent(0, AddMode::ReplaceSameType, std::move(number));
    } else if (found >= 0) {
        doc.DeleteEvent(0, found);
    }
}

// --- measure distribution ------------------------------------------------------------

std::int32_t MeasureDistributionTick(std::int32_t hotObjectTick, std::int32_t cursorTick)
{
    // A hot object at tick 0 counts as present. For example, -1 and 960 give 960, and a negative
    // cursor tick gives 0.
    return std::max(0, hotObjectTick >= 0 ? hotObjectTick : cursorTick);
}

SMeasureSetupProbe MakeMeasureSetupProbe(CTirvonDoc& doc, std::int32_t tick)
{
    SMeasureSetupProbe probe;
    probe.element = std::make_unique<CMIDIevent>(tn_type::MeasureSetup);
    CMIDIevent& e = *probe.element;
    // The defaults go in first and stay if the search finds nothing.
    SetDataWords(
        e, {CVisMeasCreator::DefaultSizePerQuarter, kDefaultMeasurePercent, CVisMeasCreator::StretchLastColumn});
    e.time = tick;
    if (CMIDItrack* global = doc.GetPart(0)) {
        // The search uses e both ways: it looks from e.time and, when it finds a setting, leaves
        // that setting's contents and tick in e.
        probe.foundIndex = global->FindLastOfTypeAt(e);
        if (probe.foundIndex >= 0)
            probe.foundTick = e.time;
    }
    // The element goes back to the requested tick. With a setting found at 960 and a request for
    // 1920, foundTick is 960 and e.time 1920, so an unmoved edit is inserted and the old setting
    // stays.
    e.time = tick;
    return probe;
}

void ApplyMeasureSetup(CTirvonDoc& doc, const SMeasureSetupProbe& probe, std::unique_ptr<CMIDIevent> setting)
{
    doc.BeginAction(str::MeasureSizeStep);
    std::int32_t from = 0;
    std::int32_t to = 0;
    setting->level = 0;
    // For a range from 960 to 3840, the old setting goes to 3840 and the edited one to 960, which
    // confines the change to the range. A tick set by the user is overwritten here.
    if (doc.GetSelection(&from, &to) == tn_select::Range) {
        auto earlier = CMIDIevent::CopyKeepingExtraData(*probe.element);
        earlier->time = to;
        doc.InsertEvent(0, std::move(earlier));
        setting->time = from;
        doc.InsertEvent(0, std::move(setting));
        return;
    }
    // Compared with the edited tick, which the dialog may have moved. Replacing a setting found at
    // an earlier tick would change the measures before this one.
    if (probe.foundIndex >= 0 && probe.foundTick == setting->time)
        doc.ReplaceEvent(0, probe.foundIndex, std::move(setting));
    else
        doc.InsertEvent(0, std::move(setting));
}

// --- add a measure -------------------------------------------------------------------

namespace {

// A score that ends inside a measure ends with a short measure of fewer
// beats than its meter: a measure added after it makes it whole.
std::int64_t FullLengthOf(const CVisMeasure& measure)
{
    // An upbeat is meant to be short, zero beats would divide by zero, and a full measure needs no
    // scaling.
    if (measure.upbeat != 0 || measure.beats == 0 || measure.beats >= measure.fullBeats)
        return measure.length;
    // Multiplied in 64 bits before dividing: a length of 960 with 2 of 4 beats gives 1920.
    return std::int64_t{measure.length} * measure.fullBeats / measure.beats;
}

} // namespace

void AddMeasureAtEnd(CTirvonDoc& doc, const CVisMeasCreator* measures)
{
    CMIDItrack* global = doc.GetPart(0);
    if (global == nullptr)
        return;
    std::int64_t end = std::int64_t{kEmptyScoreQuarters} * doc.GetScore().division;
    if (measures != nullptr && !measures->IsEmpty()) {
        const CVisMeasure& last = measures->GetMeasure(measures->GetMeasureCount() - 1);
        // Twice the full length covers the last measure made whole and the new one. A last measure
        // of 2 of 4 beats, starting at 7680 with length 960, gives 7680 + 2 * 1920 = 11520.
        end = std::int64_t{last.startTick} + 2 * FullLengthOf(last);
    }
    doc.BeginAction(str::AddMeasureStep);
    // The part's end is about to change and no element does, so the header is recorded, before the
    // assignment.
    doc.RecordTrackHeader(0);
    // An end beyond 32 bits is held at the limit and does not wrap to a negative tick.
    global->end = platform::saturateToInt32(end);
}

} // namespace viewedit
