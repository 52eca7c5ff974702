// The note entry handler's keys, context menu and commands: fingerings and
// chord symbols on the note under the pointer, note shapes, inserting,
// stopping, continuing and doubling notes, moving a note to the other hand,
// deleting heads, ends and the inside of notes, symbols at the cursor, the
// input part and the split point of a staff.
#include "interaction/note_handler.h"

#include "document/part_display_name.h"
#include "document/string_ids.h"
#include "document/tirvon_doc.h"
#include "interaction/note_keys_string_ids.h"
#include "interaction/popup_menu.h"
#include "interaction/selection.h"
#include "interaction/string_ids.h"
#include "model/bilingual.h"
#include "model/element_types.h"
#include "model/element_views.h"
#include "model/objpos.h"
#include "platform/app_commands.h"
#include "platform/input_keys.h"
#include "platform/message_format.h"
#include "platform/prompts.h"
#include "platform/string_table.h"
#include "platform/text_case.h"
#include "render/band_layout.h"
#include "render/draw_object.h"
#include "render/score_layout.h"

#include <algorithm>
#include <memory>

namespace {

namespace in = platform::input;

constexpr int kVelocity = 64;
// Part i has the command InputPartFirst + i, so a part index must stay below this count for its id
// not to pass InputPartLast.
constexpr int kInputPartLimit = cmd::InputPartLast - cmd::InputPartFirst + 1;

// A note's hot draw object: the element, its part and index; null without one.
CMIDIevent* HotNote(const CTirvonSelection& selection, int& part, int& index)
{
    const CTirvonDrawObject* hot = selection.GetHotObject();
    CMIDIevent* element = hot != nullptr ? hot->GetEvent(&part, &index) : nullptr;
    return element != nullptr && element->type == tn_type::Note ? element : nullptr;
}

CMIDIevent* HotElement(const CTirvonSelection& selection, int& part)
{
    const CTirvonDrawObject* hot = selection.GetHotObject();
    return hot != nullptr ? hot->GetEvent(&part) : nullptr;
}

// What DeleteEvent would refuse: template elements and template texts.
bool CanDelete(const CTirvonDoc& doc, int part, const CMIDIevent& element)
{
    // Callers that delete and insert in one edit ask this before they begin the undo step, so a
    // refusal cannot leave the note in two places or an edit half done.
    return element.level == 0 && !doc.IsTemplateText(part, &element);
}

std::int32_t StaffKind(CTirvonDoc& doc, int staff)
{
    std::int32_t kind = tn_band::Keyboard;
    if (!ScoreLayoutOf(doc).GetBands().GetBandInfo(staff, nullptr, nullptr, nullptr, nullptr, nullptr, &kind))
        return tn_band::Keyboard;
    return kind;
}

bool NoteStartsAt(const CMIDItrack& track, int tick)
{
    for (int i = track.LowerBound(tick); i < track.GetSize() && track.GetAt(i)->time == tick; ++i)
        if (track.GetAt(i)->type == tn_type::Note)
            return true;
    return false;
}

// Two durations that mean the same: equal, or both open.
bool SameLength(std::int32_t a, std::int32_t b)
{
    return a == b || (a <= 0 && b <= 0);
}

// The note's duration when it is to end at `end`, at least one tick.
std::int32_t LengthTo(const CMIDIevent& note, std::int64_t end)
{
    // The subtraction is done in 64 bits because an end made from a time plus a length may not fit
    // in 32. The minimum of 1 matters: 0 or less would make the note open. An end of 480 for a
    // note at 480 gives 1.
    return static_cast<std::int32_t>(std::max<std::int64_t>(1, end - note.time));
}

// A fingering: a text whose first position refers to the note's key.
std::unique_ptr<CMIDIevent> FingeringAt(const CMIDIevent& note, char digit)
{
    auto element = std::make_unique<CMIDIevent>(tn_type::Text);
    element->time = note.time;
    element->profile = "FINGER";
    element->text = std::string(1, digit);
    // The key in the position ties the fingering to one note of a chord: kFingeringMode compares
    // positions, so a new digit replaces the one on the same key and leaves those of other keys at
    // that tick.
    element->pos[0].Set(CObjPos::KindNote, AsNote(note).Key(), 0, 0, 0, false);
    return element;
}

std::unique_ptr<CMIDIevent> ChordSymbolAt(int tick, std::string text)
{
    auto element = std::make_unique<CMIDIevent>(tn_type::Text);
    element->time = tick;
    element->profile = "CHORD";
    element->text = std::move(text);
    return element;
}

// The fingering replaces an earlier one of the same note: same tick, type
// and first position.
constexpr AddMode kFingeringMode = AddMode::ReplaceSameTime | ReplaceTest::Position;

} // namespace

// --- keys --------------------------------------------------------------------------------

bool CTirvonSelectNote::OnKeyDown(int code)
{
    // Space is tested before accordion mode, so it toggles the part in both modes; every other key
    // goes to the chord entry while that mode is on.
    if (code == in::vk::Space) {
        TogglePart();
        return true;
    }
    if (accordionMode_)
        return EnterChord(code);
    CTirvonSelection& selection = GetSelection();
    CTirvonDoc& doc = GetDocument();
    int part = -1;
    if (code >= in::vk::Digit0 + 1 && code <= in::vk::Digit0 + 5) {
        if (CMIDIevent* hot = HotElement(selection, part)) {
            auto fingering = FingeringAt(*hot, static_cast<char>(code));
            doc.BeginEventAction(str::InsertStep, *fingering);
            doc.ReplaceSingletonEvent(part, kFingeringMode, std::move(fingering));
            selection.RefreshDrawing();
        }
        return true;
    }
    if (code >= in::vk::LetterA && code <= in::vk::LetterA + 6) {
        if (CMIDIevent* hot = HotElement(selection, part)) {
            std::string text(1, static_cast<char>(code));
            // The tick is taken before the dialog opens and `hot` is not read after it, since the
            // element need not outlive the dialog.
            const int tick = hot->time;
            if (keys_.askChordText && keys_.askChordText(text) && !text.empty()) {
                auto chord = ChordSymbolAt(tick, std::move(text));
                doc.BeginEventAction(str::InsertStep, *chord);
                doc.InsertEvent(part, std::move(chord));
                selection.RefreshDrawing();
            }
        }
        return true;
    }
    switch (code) {
    case 'L': ToggleShape(NoteShape::Large); return true;
    case 'M': ToggleShape(NoteShape::Ossia); return true;
    case 'S': ToggleShape(NoteShape::Grace); return true;
    case 'N': InsertNoteAtCursor(); return true;
    case 'O': AddOctave(true, false); return false;
    case 'O' | in::KeyShift: AddOctave(true, true); return false;
    case 'T': AddOctave(false, false); return false;
    case 'T' | in::KeyShift: AddOctave(false, true); return false;
    case 'V': InsertStop(); return true;
    case in::vk::Period: InsertContinuation(); return true;
    default: return false;
    }
}

void CTirvonSelectNote::ToggleShape(NoteShape shape)
{
    int part = -1;
    int index = -1;
    CMIDIevent* note = HotNote(GetSelection(), part, index);
    if (note == nullptr)
        return;
    auto copy = CMIDIevent::CopyKeepingExtraData(*note);
    const NoteView view = AsNote(*copy);
    // HasShape comes first because a note with only key and velocity has no shape word for ShapeIs
    // to read.
    const bool reset = view.HasShape() && view.ShapeIs(shape);
    view.SetShape(reset ? NoteShape::Normal : shape);
    // Pressing the same key twice goes back to a plain note: the first press keeps four words, up
    // to the shape, and the second cuts the note to key and velocity. What stood in word 2 goes
    // with it.
    view.KeepWords(reset ? 2 : NoteView::ShapeWord + 1);
    GetDocument().BeginEventAction(str::ChangeStep, *copy);
    GetDocument().ReplaceEvent(part, index, std::move(copy));
    GetSelection().RefreshDrawing();
}

void CTirvonSelectNote::InsertNoteAtCursor()
{
    CTirvonSelection& selection = GetSelection();
    CTirvonDoc& doc = GetDocument();
    const CMIDItrack* track = doc.GetPart(selection.cursorPart);
    if (track == nullptr || selection.cursorPart == 0 || selection.cursorKey < 0 || selection.cursorTick < 0)
        return;
    auto note = std::make_unique<CMIDIevent>(tn_type::Note);
    const int key = selection.cursorKey - track->pitchOffset;
    if (StaffKind(doc, selection.cursorStaff) == tn_band::Keyboard)
        SetDataWords(*note, {key, kVelocity});
    else
        SetDataWords(*note, {key, kVelocity, WordOf(NoteClass::Bass)});
    note->time = selection.cursorTick;
    doc.BeginEventAction(str::InsertStep, *note);
    // A note that already starts at this tick makes the new one part of a chord, so nothing is
    // cut. Otherwise the notes still sounding are ended here, after the step has begun, so that
    // the cut and the new note belong to one undo step.
    if (!NoteStartsAt(*track, selection.cursorTick))
        doc.CutNotesAt(selection.cursorPart, selection.cursorTick, true);
    doc.InsertNote(selection.cursorPart, std::move(note));
    selection.RefreshDrawing();
}

void CTirvonSelectNote::AddOctave(bool keep, bool down)
{
    CTirvonDoc& doc = GetDocument();
    int part = -1;
    int index = -1;
    CMIDIevent* note = HotNote(GetSelection(), part, index);
    if (note == nullptr)
        return;
    auto copy = CMIDIevent::CopyKeepingExtraData(*note);
    const NoteView view = AsNote(*copy);
    view.SetKey(view.Key() + (down ? -12 : 12));
    // The refusals here and below come before BeginEventAction, so none leaves an empty undo step.
    // A key of 120 cannot go up, as 132 is above 127, and a key of 11 cannot go down.
    if (view.Key() < 0 || view.Key() > 127)
        return;
    if (doc.GetPart(part)->Find(tn_match::Time | tn_match::Type | tn_match::Data0, *copy) >= 0)
        return;
    if (!keep && !CanDelete(doc, part, *note))
        return;
    doc.BeginEventAction(str::InsertStep, *copy);
    if (!keep)
        doc.DeleteEvent(part, index);
    doc.InsertNote(part, std::move(copy));
    GetSelection().RefreshDrawing();
}

void CTirvonSelectNote::InsertStop()
{
    CTirvonSelection& selection = GetSelection();
    if (selection.cursorPart < 0 || selection.cursorTick < 0)
        return;
    int part = -1;
    int index = -1;
    CMIDIevent* note = FindNoteAtCursor(part, index, true);
    if (note == nullptr)
        return;
    // A note at 0 with length 960 and the cursor at 480 gets length 480. An open note gets a fixed
    // length the same way.
    const std::int32_t length = LengthTo(*note, selection.cursorTick);
    if (length == note->duration)
        return;
    CTirvonDoc& doc = GetDocument();
    doc.BeginEventAction(str::ChangeStep, *note);
    auto stopped = CMIDIevent::CopyKeepingExtraData(*note);
    stopped->duration = length;
    doc.ReplaceEvent(part, index, std::move(stopped));
    selection.RefreshDrawing();
}

void CTirvonSelectNote::InsertContinuation()
{
    CTirvonSelection& selection = GetSelection();
    CTirvonDoc& doc = GetDocument();
    if (selection.cursorPart < 0 || selection.cursorTick < 0)
        return;
    int part = -1;
    int index = -1;
    CMIDIevent* note = FindNoteAtCursor(part, index, false);
    if (note == nullptr)
        return;
    const int tick = selection.cursorTick;
    int hotPart = -1;
    int hotIndex = -1;
    CMIDIevent* hot = HotNote(selection, hotPart, hotIndex);
    // The note under the pointer counts as the second half only when it starts at the cursor tick
    // in the same part and is not the found note itself; otherwise the cursor position alone
    // decides.
    if (hot != nullptr && (hotPart != part || hot->time != tick || hot == note))
        hot = nullptr;
    const CMIDIfile& score = doc.GetScore();
    const std::int32_t end = score.GetElementEnd(note);
    auto continued = CMIDIevent::CopyKeepingExtraData(*note);
    if (hot != nullptr) {
        // The two notes become one, ending where the second ended.
        if (!CanDelete(doc, part, *hot))
            return;
        // With the first note at 0 and the second at 480 lasting 480, the joined note lasts 960.
        // An open second note makes the joined note open.
        continued->duration = hot->duration > 0 ? LengthTo(*note, std::int64_t{hot->time} + hot->duration) : -1;
        doc.BeginEventAction(str::ChangeStep, *note);
        // The first note lies before the cursor tick and the second at it, so the second has the
        // higher index, and deleting it first leaves `index` right for the replacement.
        doc.DeleteEvent(part, hotIndex);
        doc.ReplaceEvent(part, index, std::move(continued));
    } else if (tick > note->time && tick < end) {
        // The note goes on as a second note from the cursor.
        auto second = CMIDIevent::CopyKeepingExtraData(*note);
        second->time = tick;
        // A note of 960 at 0, split at 240, becomes 240 and 720. When the note was open, the first
        // half gets a fixed length and the second stays open.
        second->duration = note->duration > 0 ? LengthTo(*second, end) : note->duration;
        continued->duration = LengthTo(*note, tick);
        doc.BeginEventAction(str::ChangeStep, *note);
        doc.ReplaceEvent(part, index, std::move(continued));
        doc.InsertEvent(part, std::move(second));
    } else {
        int nextIndex = -1;
        // Here the note had ended at or before the cursor. It is lengthened to the next note of
        // the part, whatever its key, or opened with -1 when none follows.
        const CMIDIevent* next = doc.GetPart(part)->FindNextNote(tick, -1, nextIndex);
        continued->duration = next != nullptr ? LengthTo(*note, next->time) : -1;
        if (SameLength(continued->duration, note->duration))
            return;
        doc.BeginEventAction(str::ChangeStep, *note);
        doc.ReplaceEvent(part, index, std::move(continued));
    }
    selection.RefreshDrawing();
}

void CTirvonSelectNote::OnDelete()
{
    CTirvonSelection& selection = GetSelection();
    CTirvonDoc& doc = GetDocument();
    const CTirvonDrawObject* object = selection.GetHotObject();
    int part = -1;
    int index = -1;
    CMIDIevent* note = HotNote(selection, part, index);
    if (note == nullptr)
        return;
    // The tick of the object under the pointer tells which place on the note was hit. For a note
    // from 480 to 960, 480 deletes it, 960 lets it run on, and 720 cuts it to a length of 240.
    const int pressed = object->tick;
    const std::int32_t end = doc.GetScore().GetElementEnd(note);
    if (pressed == note->time) {
        DeleteHead(part, index);
    } else if (pressed == end) {
        // The note runs on to the next note of its part, or to the end.
        int nextIndex = -1;
        const CMIDIevent* next = doc.GetPart(part)->FindNextNote(pressed, -1, nextIndex);
        auto longer = CMIDIevent::CopyKeepingExtraData(*note);
        longer->duration = next != nullptr ? LengthTo(*note, next->time) : -1;
        if (SameLength(longer->duration, note->duration))
            return;
        doc.BeginEventAction(str::ChangeStep, *note);
        doc.ReplaceEvent(part, index, std::move(longer));
    } else if (pressed > note->time && pressed < end) {
        auto cut = CMIDIevent::CopyKeepingExtraData(*note);
        cut->duration = LengthTo(*note, pressed);
        doc.BeginEventAction(str::ChangeStep, *note);
        doc.ReplaceEvent(part, index, std::move(cut));
    } else {
        return;
    }
    selection.RefreshDrawing();
}

// Deletes the note; when no note of its part starts where it started, the
// notes that ended there run on to where it ended.
void CTirvonSelectNote::DeleteHead(int part, int index)
{
    CTirvonDoc& doc = GetDocument();
    CMIDItrack& track = *doc.GetPart(part);
    const CMIDIevent& note = *track.GetAt(index);
    // These values are copied because `note` refers to the element that DeleteEvent takes out of
    // the part.
    const std::int32_t start = note.time;
    const std::int32_t duration = note.duration;
    const std::int32_t end = doc.GetScore().GetElementEnd(&note);
    doc.BeginEventAction(str::DeleteStep, note);
    if (!doc.DeleteEvent(part, index))
        return;
    // Another note at the same start, as in a chord, still follows the earlier notes, so they keep
    // their length.
    if (NoteStartsAt(track, start))
        return;
    std::vector<CMIDIevent*> ending;
    for (int i = 0; i < track.LowerBound(start); ++i) {
        CMIDIevent* e = track.GetAt(i);
        // Only notes ending exactly at the deleted start qualify; open notes and notes followed by
        // a rest are left as they are. The sum is made in 64 bits so that a long note cannot
        // overflow it.
        if (e->type == tn_type::Note && e->duration > 0 && std::int64_t{e->time} + e->duration == start)
            ending.push_back(e);
    }
    for (CMIDIevent* e : ending) {
        auto longer = CMIDIevent::CopyKeepingExtraData(*e);
        // An open note's end is the song's end: the note before it becomes open too.
        longer->duration = duration > 0 ? LengthTo(*e, end) : -1;
        // With a note from 0 to 480 and a deleted one from 480 to 960, the first now lasts 960.
        // The index is asked anew for each note, as the replacements before it may have shifted
        // it.
        doc.ReplaceEvent(part, track.IndexOf(*e), std::move(longer));
    }
}

// --- parts of a staff ------------------------------------------------------------------

int CTirvonSelectNote::CreateSiblingPart(int part)
{
    CTirvonDoc& doc = GetDocument();
    const CMIDItrack* source = doc.GetPart(part);
    if (source == nullptr || part == 0)
        return -1;
    auto sibling = std::make_unique<CMIDItrack>();
    sibling->band = source->band;
    sibling->channel = source->channel;
    sibling->program = source->program;
    sibling->pitchOffset = source->pitchOffset;
    // The sibling shares staff, sound and pitch offset, so a stored key means the same in both;
    // the hand and the name differ. It is not made active here: the callers do that with
    // MoveActiveFlag.
    sibling->leftHand = source->leftHand != 0 ? 0 : 1;
    const int name = source->leftHand != 0 ? str::RightPartName : str::LeftPartName;
    sibling->name = platform::formatMessage(platform::loadString(name), {GetPartDisplayName(doc, part)});
    // Both callers go on using the index of the source part afterwards, so the new part must not
    // be put in front of it.
    return doc.InsertTrack(-1, std::move(sibling));
}

bool CTirvonSelectNote::AskForTogglePart() const
{
    const platform::PromptAnswer answer = GetDocument().GetServices().prompts.showString(
        str::AskCreateTogglePart, platform::PromptIcon::Warning, platform::PromptButtons::YesNo);
    return answer == platform::PromptAnswer::Yes;
}

// Moves the active flag of a staff from one part to another, for undo.
void CTirvonSelectNote::MoveActiveFlag(int from, int to)
{
    CTirvonDoc& doc = GetDocument();
    // Both headers are recorded before the flags change, so that undo has the old values. Both
    // parts must exist.
    doc.RecordTrackHeader(from);
    doc.RecordTrackHeader(to);
    doc.GetPart(from)->active = 0;
    doc.GetPart(to)->active = 1;
}

void CTirvonSelectNote::TogglePart()
{
    CTirvonSelection& selection = GetSelection();
    CTirvonDoc& doc = GetDocument();
    int part = -1;
    int index = -1;
    if (CMIDIevent* note = HotNote(selection, part, index); note != nullptr && part > 0) {
        // A note that cannot leave its part would end up in both.
        if (!CanDelete(doc, part, *note))
            return;
        int other = -1;
        // FindNextPartOfStaff goes round the parts of the staff, so getting the same part back
        // means that it is the only one.
        const bool single = doc.FindNextPartOfStaff(part, &other) == nullptr || other == part;
        if (single && !AskForTogglePart())
            return;
        auto moved = CMIDIevent::CopyKeepingExtraData(*note);
        // The question comes before the step and the new part after it, so answering No changes
        // nothing, and the new part and the moved note share one undo step.
        doc.BeginEventAction(str::ChangeStep, *note);
        if (single)
            other = CreateSiblingPart(part);
        if (other < 0 || !doc.DeleteEvent(part, index))
            return;
        // The active flag follows the note, so the part it was moved to becomes the active one.
        MoveActiveFlag(part, other);
        doc.InsertNote(other, std::move(moved));
        selection.RefreshDrawing();
        return;
    }
    int previous = -1;
    const int active = doc.ActivateNextPartOfStaff(selection.cursorStaff, &previous);
    if (active < 0)
        return;
    // Choosing a part ends the split, as in SetInputPart.
    splitKey_ = -1;
    // A staff without an active part before counts as single by its parts.
    int next = -1;
    const bool single = active == previous || (doc.FindNextPartOfStaff(active, &next) != nullptr && next == active);
    if (single && AskForTogglePart()) {
        doc.BeginAction(str::CycleActivePartStep);
        if (const int sibling = CreateSiblingPart(active); sibling >= 0)
            MoveActiveFlag(active, sibling);
    }
    // The last mouse position is run through again so that the cursor is worked out with the part
    // that is now active.
    selection.OnMouseMove(selection.keyFlags, selection.lastPoint);
    selection.RefreshDrawing();
}

void CTirvonSelectNote::SetInputPart(int part)
{
    CTirvonDoc& doc = GetDocument();
    const int staff = GetSelection().cursorStaff;
    if (staff < 0)
        return;
    // The loop starts at 1, so part 0 is passed over. The other parts of the staff lose the flag,
    // which leaves the chosen one as its only active part.
    for (int i = 1; i < doc.GetScore().GetPartCount(); ++i)
        if (CMIDItrack& track = *doc.GetPart(i); track.band == staff)
            track.active = i == part ? 1 : 0;
    splitKey_ = -1;
    GetSelection().RefreshDrawing();
}

// --- the note menu -----------------------------------------------------------------------

void CTirvonSelectNote::OnContextMenu()
{
    CTirvonSelection& selection = GetSelection();
    CTirvonDoc& doc = GetDocument();
    // Under another tool the hover left the cursor where it was: the menu's
    // commands (Insert symbol, Insert stop) act on the note clicked.
    if (const CTirvonDrawObject* hot = selection.GetHotObject();
        hot != nullptr && hot->element != nullptr && hot->element->type == tn_type::Note)
        CursorFromNote(*hot);
    SPopupMenu menu = ObjectMenu();
    const std::string& language = doc.GetServices().texts.language;
    // ObjectMenu must give at least three entries, as the input parts go in after the third. An
    // insert can make older iterators invalid, so `at` is taken anew from each result.
    auto at = menu.entries.begin() + 3;
    int inserted = 0;
    for (int i = 1; selection.cursorStaff >= 0 && i < doc.GetScore().GetPartCount() && i < kInputPartLimit; ++i) {
        const CMIDItrack& track = *doc.GetPart(i);
        // Without a split the active part is left out, since it is the input part already. With a
        // split set it is listed too, because choosing a part also ends the split.
        if (track.band != selection.cursorStaff || (splitKey_ < 0 && track.active != 0))
            continue;
        const std::string name = PickLanguageText(track.name, language);
        const std::string text = platform::formatMessage(platform::loadString(str::MenuInputPart), {name});
        at = menu.entries.insert(at, {SPopupMenu::Kind::Item, cmd::InputPartFirst + i, text, {}}) + 1;
        ++inserted;
    }
    if (inserted > 0) {
        menu.entries.insert(at, {SPopupMenu::Kind::Separator, 0, {}, {}});
        // Inserted last but in front of the parts, which gives the order split point, input parts,
        // separator. begin() is asked again because the inserts before may have made older
        // iterators invalid.
        menu.entries.insert(menu.entries.begin() + 3,
            {SPopupMenu::Kind::Item, cmd::AutoSplit, platform::loadString(str::MenuAutoSplit), {}});
    }
    FillMoveToPartMenu(menu, selection.GetHotObject());
    LabelEditProfileItem(menu, selection.GetHotObject());
    selection.GetHost().ShowPopupMenu(menu);
}

// --- commands ------------------------------------------------------------------------------

bool CTirvonSelectNote::CursorNoteSounds() const
{
    const CTirvonSelection& selection = GetSelection();
    const CMIDItrack* track = GetDocument().GetPart(selection.cursorPart);
    if (track == nullptr || selection.cursorKey < 0)
        return false;
    int index = -1;
    return track->FindPrevNote(selection.cursorTick, selection.cursorKey - track->pitchOffset, index, true)
        != nullptr;
}

void CTirvonSelectNote::InsertSymbolAtCursor()
{
    CTirvonSelection& selection = GetSelection();
    CTirvonDoc& doc = GetDocument();
    const CMIDItrack* track = doc.GetPart(selection.cursorPart);
    if (track == nullptr || selection.cursorKey < 0)
        return;
    CMIDIevent symbol(tn_type::Symbol);
    SetDataWords(symbol, {0, 0});
    symbol.time = std::max(0, selection.cursorTick);
    symbol.pos[0].Set(CObjPos::KindNote, selection.cursorKey - track->pitchOffset, 0, 0, 0, false);
    auto result = CMIDIevent::Clone(symbol);
    int changed = 0;
    SElementEdit request;
    request.element = &symbol;
    if (selection.GetHost().EditElement(request, *result, changed) != EElementEditResult::Ok)
        return;
    // Other things may have happened while the dialog was open, so the cursor part is read and
    // tested again before anything is written. Until here nothing in the score has been changed by
    // this method.
    const int part = selection.cursorPart;
    if (doc.GetPart(part) == nullptr)
        return;
    doc.BeginEventAction(str::InsertStep, *result);
    doc.InsertEvent(part, std::move(result));
    selection.RefreshDrawing();
}

void CTirvonSelectNote::UpdateSplitPoint(platform::CommandUpdate& update) const
{
    const CTirvonSelection& selection = GetSelection();
    update.setText(platform::loadString(str::MenuAutoSplit));
    if (selection.cursorKey < 0) {
        update.enable(false);
        return;
    }
    if (splitKey_ < 0)
        return;
    // This note is made only so that Describe can name the key. The text shows the key under the
    // cursor, not splitKey_, because choosing the command sets the split to the cursor.
    CMIDIevent key(tn_type::Note);
    SetDataWords(key, {selection.cursorKey, kVelocity});
    const std::string description = key.Describe(GetDocument().GetServices().texts);
    update.setText(platform::formatMessage(platform::loadString(str::MenuSetSplitPoint), {description}));
    update.setCheck(true);
}

void CTirvonSelectNote::RegisterCommands()
{
    onCommand(cmd::EditDelete, [this] { OnDelete(); });
    onUpdate(cmd::EditDelete,
        [this](platform::CommandUpdate& update) { update.enable(GetSelection().GetHotObject() != nullptr); });
    onCommand(cmd::InsertStop, [this] { InsertStop(); });
    onUpdate(cmd::InsertStop, [this](platform::CommandUpdate& update) { update.enable(CursorNoteSounds()); });
    onCommand(cmd::InsertContinuation, [this] { InsertContinuation(); });
    onUpdate(cmd::InsertContinuation, [this](platform::CommandUpdate& update) { update.enable(CursorNoteSounds()); });
    onCommand(cmd::AntiMetric, [this] { SetAntiMetricMode(!antiMetricMode_); });
    onUpdate(cmd::AntiMetric, [this](platform::CommandUpdate& update) { update.setCheck(antiMetricMode_); });
    onCommand(cmd::AutoSplit, [this] { splitKey_ = GetSelection().cursorKey; });
    onUpdate(cmd::AutoSplit, [this](platform::CommandUpdate& update) { UpdateSplitPoint(update); });
    onCommandRange(cmd::InputPartFirst, cmd::InputPartLast, [this](int id) { SetInputPart(id - cmd::InputPartFirst); });
    onCommand(cmd::InsertSymbol, [this] { InsertSymbolAtCursor(); });
    onUpdate(cmd::InsertSymbol, [this](platform::CommandUpdate& update) {
        update.enable(GetSelection().cursorKey >= 0 && GetSelection().cursorPart >= 0);
    });
}

// --- the accordion chord entry ---------------------------------------------------------

namespace {

// The help shown for a chord text that is neither a bass nor a chord.
constexpr const char* kChordTextHelp
    = "NL=Noteer x of /X voor bassen, ##, #, b of bb voor verhoging of verlaging, _ voor terstbas, = voor kleine "
      "tertsbas. X voor majeur akkoorden, Xm voor minuer akkoorden, X7 voor dom sept akkoorden, Xdim voor "
      "gedimenueerde akkoorden.;EN=Write x or /X for basses, ##, #. b or bb for accidentals, _ for third basses, = "
      "for minor third basses, X for major chords, Xm for minor chords, X7 for dom seventh chords and Xdim for "
      "diminished chords.";

// The Stradella letters, searched in this order: letter, accidental (-1
// flat, 1 sharp), place on the circle of fifths and root pitch.
struct SStradellaLetter {
    char letter;
    int accidental;
    int fifths;
    int pitch;
};
// The numbers agree with StradellaRootPitch: the pitch is 48 plus 7 times the fifths, modulo 12.
// For A that is 21 % 12 = 9, so 57. Names that sound alike share both numbers, such as G sharp and
// A flat with -4 and 56. Change the table and that formula together.
constexpr SStradellaLetter kStradellaLetters[] = {
    {'C', 0, 0, 48}, {'G', 0, 1, 55}, {'D', 0, 2, 50}, {'A', 0, 3, 57}, {'E', 0, 4, 52}, {'B', 0, 5, 59},
    {'G', 1, -4, 56}, {'F', 1, 6, 54}, {'C', 1, -5, 49}, {'D', 1, -3, 51}, {'A', 1, -2, 58}, {'E', 1, -1, 53},
    {'B', 1, 0, 48}, {'F', 0, -1, 53}, {'F', -1, 4, 52}, {'B', -1, -2, 58}, {'E', -1, -3, 51}, {'A', -1, -4, 56},
    {'D', -1, -5, 49}, {'G', -1, 6, 54}, {'C', -1, 5, 59},
};

// The exact accidental is tried first, then the natural letter, and a letter outside A to G gives
// C. The result refers to the constant table, so it stays valid.
const SStradellaLetter& FindStradellaLetter(char letter, int accidental)
{
    for (const int wanted : {accidental, 0})
        for (const SStradellaLetter& row : kStradellaLetters)
            if (row.letter == letter && row.accidental == wanted)
                return row;
    return kStradellaLetters[0];
}

std::string_view Trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsUpperLetter(char c) { return c >= 'A' && c <= 'G'; }
bool IsLowerLetter(char c) { return c >= 'a' && c <= 'g'; }

// A chord text read: bass or chord, its letter, accidental and Stradella row.
struct SChordText {
    std::string text; // normalised: "/G=", "Eb7"
    char letter = 'C';
    int accidental = 0;
    int row = 3;
};

SChordText NormalizeChordText(std::string_view typed)
{
    SChordText chord;
    std::string text(typed);
    // A lower-case letter at the front means a bass, so the slash is added and the letter is then
    // raised: "g=" becomes "/g=" and then "/G=". In the same way "bb" becomes "/Bb", B flat.
    if (!text.empty() && IsLowerLetter(text[0]))
        text.insert(0, "/");
    if (text.size() > 1 && text[0] == '/' && IsLowerLetter(text[1]))
        text[1] = platform::upperByte(text[1]);
    const bool bass = !text.empty() && text[0] == '/';
    std::size_t at = bass ? 1 : 0;
    chord.letter = at < text.size() ? text[at++] : 'C';
    if (at < text.size() && (text[at] == 'b' || text[at] == '#'))
        chord.accidental = text[at++] == 'b' ? -1 : 1;
    // What is left after letter and accidental selects the row. "F#m" leaves "m" and gets row 4,
    // "/Eb_" leaves "_" and gets row 1. Any other rest falls back to row 2 or 3; EnterChord lets
    // such texts through only when the rest is empty.
    const std::string rest = platform::lowerCase(std::string(Trimmed(std::string_view(text).substr(at))));
    if (bass)
        chord.row = rest == "=" ? 0 : rest == "_" ? 1 : 2;
    else
        chord.row = rest == "m" ? 4 : rest == "7" ? 5 : rest == "dim" ? 6 : 3;
    chord.text = std::move(text);
    return chord;
}

bool IsSlashKey(int c)
{
    return c == '/' || c == in::vk::Divide || c == in::vk::Slash;
}

// The text the dialog starts with for a key: "/" and the letter for a bass,
// the letter alone with Shift for a chord.
std::string ChordStartText(int code)
{
    const int c = code & 0xFF;
    if (code == 0)
        return {};
    if (IsSlashKey(c))
        return "/";
    const std::string letter(1, static_cast<char>(c));
    return (code & in::KeyShift) != 0 ? letter : "/" + letter;
}

} // namespace

bool CTirvonSelectNote::IsValidChordText(std::string_view text)
{
    if (text.empty())
        return false;
    bool bass = false;
    if (text.front() == '/') {
        bass = true;
        // Only the slash is removed here; a lower-case first letter is itself the letter of the
        // bass and is read below. A slash alone fails the next test.
        text.remove_prefix(1);
    } else if (IsLowerLetter(text.front())) {
        bass = true;
    }
    if (text.empty() || !(IsUpperLetter(text.front()) || (bass && IsLowerLetter(text.front()))))
        return false;
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '#' || text.front() == 'b'))
        text.remove_prefix(1);
    // So "/G=" and "bb" are accepted and "g7" is not, because a chord ending needs an upper-case
    // letter without a slash.
    if (bass)
        return text.empty() || text == "_" || text == "=";
    return text.empty() || text == "m" || text == "7" || text == "dim";
}

bool CTirvonSelectNote::EnterChord(int code)
{
    const int c = code & 0xFF;
    if (code != 0 && !(c >= in::vk::LetterA && c <= in::vk::LetterA + 6) && !IsSlashKey(c))
        return false;
    // The placeholder is checked before the dialog opens: a text that could
    // go nowhere is never asked for.
    const SPlaceholder target = ChordEntryTarget();
    // The member is given up here and `target` is used from now on, so a later key cannot pick up
    // an address left over from this entry.
    placeholder_ = {};
    if (target.element == nullptr)
        return false;
    CTirvonDoc& doc = GetDocument();
    std::string text = ChordStartText(code);
    for (;;) {
        // `text` keeps what was typed, so after a refused text the dialog opens with it again.
        // Cancel and a handler without a dialog are treated alike: the placeholder goes.
        if (!keys_.askChordText || !keys_.askChordText(text)) {
            DeletePlaceholder(target);
            return true;
        }
        text = std::string(Trimmed(text));
        if (IsValidChordText(text))
            break;
        doc.GetServices().prompts.show(
            PickLanguageText(kChordTextHelp, doc.GetServices().texts.language), platform::PromptIcon::Warning);
    }
    // The index is looked up after the dialog, since the part may have changed while it was open.
    const int index = FindPlaceholder(target);
    if (index < 0)
        return false;
    WriteStradellaChord(target.part, index, text);
    return true;
}

void CTirvonSelectNote::WriteStradellaChord(int part, int index, const std::string& text)
{
    CTirvonDoc& doc = GetDocument();
    CMIDItrack& track = *doc.GetPart(part);
    const SChordText chord = NormalizeChordText(text);
    const SStradellaLetter& letter = FindStradellaLetter(chord.letter, chord.accidental);
    std::int32_t low = 0;
    if (!ScoreLayoutOf(doc).GetBands().GetBandInfo(track.band, nullptr, &low) || low <= 0)
        low = 60;
    // The offsets 3 and -4 are the shifts 7 and 0 of StradellaRootPitch less the 4 of the other
    // rows. For "/G=" with low 60, 1 + 3 = 4 gives column 68, and for column 68 in row 0
    // StradellaRootPitch finds 55, the G again.
    const int fifths = chord.row == 0 ? letter.fifths + 3 : chord.row == 1 ? letter.fifths - 4 : letter.fifths;
    const int folded = FoldIntoOctave(fifths);
    CMIDIevent& placeholder = *track.GetAt(index);
    doc.BeginEventAction(str::ChangeStep, placeholder);
    auto root = CMIDIevent::CopyKeepingExtraData(placeholder);
    const int key = chord.row == 0 ? letter.pitch - 4 : chord.row == 1 ? letter.pitch + 4 : letter.pitch;
    SetStradellaNote(*root, chord.row, true, key);
    const NoteView view = AsNote(*root);
    view.SetVelocity(kVelocity);
    view.SetClass(0);
    view.SetAccordionKey(folded + low + 4 - track.pitchOffset);
    // The tick is read now because `root` is empty once it has been moved, and `placeholder` must
    // not be used after ReplaceEvent.
    const int tick = root->time;
    const int at = doc.ReplaceEvent(part, index, std::move(root));
    // The companions are counted from the letter's own pitch: "G7" on 55 gets 59, 62 and 65, and a
    // bass gets none.
    AddStradellaCompanions(part, *track.GetAt(at), letter.pitch, chord.row);
    // The chord symbol belongs to the same undo step and takes the normalised text, "/G=" for a
    // typed "g=".
    if (keys_.writeAccordionChordText && keys_.writeAccordionChordText())
        doc.InsertEvent(part, ChordSymbolAt(tick, chord.text));
    GetSelection().RefreshDrawing();
}
