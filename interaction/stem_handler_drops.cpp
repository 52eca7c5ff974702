// Palette items dropped on stems: texts, articulations, stem shapes and
// slurs, articulations on every selected note, and the slur from a selected
// grace note to its main note.
#include "interaction/stem_handler.h"

#include "document/string_ids.h"
#include "document/tirvon_doc.h"
#include "interaction/selection.h"
#include "model/attribute_keys.h"
#include "model/element_types.h"
#include "model/element_views.h"
#include "model/factories.h"
#include "model/objpos.h"
#include "platform/numbers.h"
#include "render/core_view.h"
#include "render/draw_object.h"
#include "render/score_layout.h"
#include "render/vis_meas_creator.h"
#include "render/vis_measure.h"

#include <algorithm>

using namespace stem_edit;

namespace {
// The same value stands in the commands file for the articulation keys and has to change with it.
constexpr const char* kArticulationProfile = "ARTIC";
constexpr int kLastBendPreset = 4; // stem presets 1..4 are bent
// Grace slur offsets in percent of the grid.
constexpr int kGraceSlurX = 200;
constexpr int kGraceSlurStartY = -100;
constexpr int kGraceSlurEndYBlack = 100;
constexpr int kGraceSlurEndYWhite = 300;

bool IsNote(const CMIDIevent& e)
{
    return e.type == tn_type::Note;
}

// Opening a file moves an older class word into the shape word, so both count.
bool IsMarkedGrace(const CMIDIevent& note)
{
    // The three marks are alternatives and one is enough. The shape is compared only after
    // HasShape has confirmed that the note has one.
    const ConstNoteView view = AsNote(note);
    return view.ClassIs(NoteClass::Small) || (view.HasShape() && view.ShapeIs(NoteShape::Grace))
        || tn_attr::GraceNote.Of(note);
}

// The "t-small" symbol of the part at the tick, or null.
const CMIDIevent* SmallNoteAt(const CMIDItrack& part, int tick)
{
    // Relies on the part being sorted by time: the search starts at the first element not before
    // the tick and stops at the first one of another time, without reading the rest of the part.
    for (int i = part.LowerBound(tick); i < part.GetSize(); ++i) {
        const CMIDIevent& e = *part.GetAt(i);
        if (e.time != tick)
            break;
        if (IsSmallNoteSymbol(e))
            return &e;
    }
    return nullptr;
}

// What DropGraceSlur keeps of the grace note, copied out because the walk that finds it moves on
// before it stops.
struct SGrace {
    int part = -1;
    // Null means none found yet, which also keeps the search going. It can be the small-note
    // symbol itself, so do not read it as a note.
    const CMIDIevent* element = nullptr;
    int tick = 0;
    // Taken from the note itself if it is marked as a grace note, otherwise from the first
    // position of the small-note symbol.
    int key = 0;
};
} // namespace

void CTirvonSelectObjPosStem::DropItem(unsigned, SPagePoint point, int elementType, const char* itemCode)
{
    // A missing code becomes an empty string, so the code below can compare and parse it without a
    // null test.
    const std::string code = itemCode != nullptr ? itemCode : "";
    const bool selection = GetDocument().GetSelection() != tn_select::None;
    // The drops on the selection come first. Each returns false when the selection has nothing it
    // can use, and the item then goes to the object under the mouse.
    if (elementType == tn_type::Slur && code == "grace" && selection && DropGraceSlur())
        return;
    if (elementType == tn_type::Symbol && selection && DropSymbolOnSelectedNotes(code.c_str()))
        return;
    const CTirvonDrawObject* hot = GetSelection().GetHotObject();
    // An articulation goes on the note it is dropped on as well as on its stem.
    if (hot == nullptr && elementType == tn_type::Symbol)
        hot = GetSelection().FindNoteAt(GetView().GetCurrentPage(), DeviceToLogical(point), false);
    if (hot != nullptr)
        DropOnObject(*hot, elementType, code);
}

bool CTirvonSelectObjPosStem::DropSymbolOnSelectedNotes(const char* code)
{
    CTirvonDoc& doc = GetDocument();
    const bool selectEach = doc.GetSelection() == tn_select::Elements;
    int lastPart = -1;
    int lastTime = -1;
    bool inserted = false;
    int part = -1;
    int index = -1;
    for (CMIDIevent* e = doc.GetFirstSelected(part, index); e != nullptr; e = doc.GetNextSelected(part, index)) {
        // A chord gets one symbol: three notes at tick 480 of one part give one, and a note at 480
        // in another part gets its own. Only the previous note is compared, so this relies on
        // notes of equal time following one another in the walk.
        if (!IsNote(*e) || (part == lastPart && e->time == lastTime))
            continue;
        lastPart = part;
        lastTime = e->time;
        auto symbol = CreateSymbolElement(e->time, ArticulationText(part, code), kArticulationProfile);
        symbol->ndata = 0;
        // Opened at the first symbol, so a selection without notes leaves no empty undo step and
        // all symbols of one drop are undone together.
        if (!inserted)
            doc.BeginEventAction(str::InsertStep, *symbol);
        inserted = true;
        const int at = doc.InsertEvent(part, std::move(symbol));
        // The new symbol joins the selection while the walk is still running. Should the walk
        // reach it, the note test above skips it.
        if (selectEach)
            doc.Select(part, at, false, true);
    }
    if (inserted)
        GetSelection().RefreshDrawing();
    return inserted;
}

bool CTirvonSelectObjPosStem::DropGraceSlur()
{
    CTirvonDoc& doc = GetDocument();
    SGrace grace;
    int part = -1;
    int index = -1;
    // The walk takes one more step after a grace note is found, before the condition ends it. From
    // here on use grace.part, not part.
    for (CMIDIevent* e = doc.GetFirstSelected(part, index); e != nullptr && grace.element == nullptr;
         e = doc.GetNextSelected(part, index)) {
        if (IsNote(*e) && IsMarkedGrace(*e)) {
            grace = {part, e, e->time, AsNote(*e).Key()};
        } else if (IsSmallNoteSymbol(*e)) {
            grace = {part, e, e->time, e->pos[0].GetRefOffset()};
        } else if (IsNote(*e)) {
            // The small-note symbol need not be selected itself: being at the note's tick in the
            // same part is enough.
            if (const CMIDIevent* symbol = SmallNoteAt(*doc.GetPart(part), e->time))
                grace = {part, e, e->time, symbol->pos[0].GetRefOffset()};
        }
    }
    if (grace.element == nullptr)
        return false;
    const CMIDIevent* main = nullptr;
    // Finds the nearest later plain note of the same part: with the grace note at 480 and selected
    // notes at 600 and 960, the one at 600. The strict comparison keeps the first note met when
    // several share that time.
    for (CMIDIevent* e = doc.GetFirstSelected(part, index); e != nullptr; e = doc.GetNextSelected(part, index))
        if (part == grace.part && e != grace.element && IsNote(*e) && !IsMarkedGrace(*e) && e->time > grace.tick
            && (main == nullptr || e->time < main->time))
            main = e;
    // True although nothing was made: the drop was meant for the grace note, and false would let
    // DropItem put the slur on the object under the mouse.
    if (main == nullptr)
        return true;
    const CMIDItrack& track = *doc.GetPart(grace.part);
    auto slur = CreateSlurElement(grace.tick, main->time - grace.tick);
    tn_attr::NextBar.Set(*slur, tn_attr::NextBar.Of(*grace.element));
    // Both ends are shifted to the same side, which is mirrored for a left-hand part.
    const int x = track.leftHand != 0 ? -kGraceSlurX : kGraceSlurX;
    const int mainKey = AsNote(*main).Key();
    // The pitch offset counts just for telling black keys from white ones. The slur's ends below
    // keep the key without it.
    const int endY = IsBlackKey(mainKey + track.pitchOffset) ? kGraceSlurEndYBlack : kGraceSlurEndYWhite;
    slur->pos[0].Set(CObjPos::KindNote, grace.key, 0, x, kGraceSlurStartY, true);
    slur->pos[1].Set(CObjPos::KindNote, mainKey, 0, x, endY, true);
    InsertAndSelect(grace.part, std::move(slur));
    return true;
}

void CTirvonSelectObjPosStem::DropOnObject(const CTirvonDrawObject& hot, int elementType, const std::string& code)
{
    const int part = hot.part;
    if (GetDocument().GetPart(part) == nullptr)
        return;
    const int tick = hot.GetTick();
    std::unique_ptr<CMIDIevent> element;
    switch (elementType) {
    case tn_type::Text: element = CreateElement(tn_type::Text, tick, code); break;
    case tn_type::Symbol:
        element = CreateSymbolElement(tick, ArticulationText(part, code), kArticulationProfile);
        element->ndata = 0;
        break;
    case tn_type::Stem: element = MakeDroppedStem(part, tick, code); break;
    case tn_type::Slur: element = MakeDroppedSlur(tick, code); break;
    // Other element types leave the pointer null and nothing is inserted. The same test below
    // covers a stem or slur that could not be made.
    default: break;
    }
    if (element != nullptr)
        InsertAndSelect(part, std::move(element));
}

std::unique_ptr<CMIDIevent> CTirvonSelectObjPosStem::MakeDroppedStem(int part, int tick, const std::string& code) const
{
    const int preset = platform::atoiCompat(code);
    auto stem = CreateStemElement(tick, preset);
    // Presets above 4 are finished as CreateStemElement returns them. The bend below is added just
    // to the lower ones.
    if (stem == nullptr || preset > kLastBendPreset)
        return stem;
    const int grid = GridOf(part);
    // Presets 1 and 2 bend up, 3 and 4 down; 2 and 4 bend at the middle. With a grid of 10, preset
    // 1 in a right-hand part puts the point at (40, -20) and preset 4 in a left-hand part at (-40,
    // 20).
    const bool up = preset <= 2;
    const bool middle = preset == 2 || preset == 4;
    stem->SetStemBend(0, IsLeftHand(part) ? -4 * grid : 4 * grid, up ? -2 * grid : 2 * grid, kNormalStrength);
    SetStemBendMode(*stem, middle);
    return stem;
}

std::unique_ptr<CMIDIevent> CTirvonSelectObjPosStem::MakeDroppedSlur(int tick, const std::string& code)
{
    const CVisMeasCreator& measures = ScoreLayoutOf(GetDocument()).GetMeasures();
    const int index = measures.TickToMeasureIndex(tick, false);
    // A tick outside the measures has no length to work with. The null result makes DropOnObject
    // insert nothing.
    if (index < 0) {
        GetSelection().ReportInternalError("slur measure", measures.NoMeasureText(tick));
        return nullptr;
    }
    const CVisMeasure& measure = measures.GetMeasure(index);
    const double beats = platform::atofCompat(code);
    // The code is a number of beats: "1.5" in a measure of 1920 ticks with 4 beats gives 720.
    // Zero, a negative number or text without a number gives the whole measure, and fractions of a
    // tick are cut off.
    const int duration = beats > 0
        ? static_cast<int>(beats * measure.length / std::max<int>(measure.beats, 1))
        : measure.length;
    return CreateSlurElement(tick, duration);
}
