// The note-reference handler's palette drops: texts, controllers, symbols,
// lines and keyboard brackets, ornaments and beat lines hung on the key
// under the pointer.
#include "interaction/objpos_handlers.h"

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
#include "render/vis_measure.h"

namespace {
constexpr int kBracketCode = 5;
constexpr int kGraceBelow = 3; // a note with a grace note a second below
constexpr int kGraceAbove = 4;
constexpr int kOrnamentList = 5; // an ornament chosen in the element dialog
constexpr int kGraceVelocity = 64;

int NumberOf(const char* code)
{
    return code != nullptr ? platform::atoiCompat(code) : 0;
}

std::size_t ShownPosition(const CTirvonDrawObject& object)
{
    return object.subIndex < 3 ? object.subIndex : 0;
}

void SetNotePosition(CMIDIevent& element, int key)
{
    element.pos[0].Set(CObjPos::KindNote, key, 0, 0, 0, false);
}
} // namespace

void CTirvonSelectObjPosNote::DropItem(unsigned, SPagePoint point, int elementType, const char* itemCode)
{
    CTirvonSelection& selection = GetSelection();
    if (selection.cursorTick < 0)
        return;
    CTirvonDoc& doc = GetDocument();
    const CTirvonDrawObject* hot = selection.GetHotObject();
    int part = hot != nullptr && hot->element != nullptr ? hot->part : selection.cursorPart;
    if (part < 0)
        part = selection.EnsurePartForBar(selection.cursorStaff);
    const CMIDItrack* track = doc.GetPart(part);
    if (track == nullptr || MeasureAtTick(selection.cursorTick) == nullptr)
        return;
    const int key = hot != nullptr && hot->element != nullptr
        ? hot->element->pos[ShownPosition(*hot)].GetRefOffset()
        : selection.cursorKey - track->pitchOffset;
    auto element = MakeDropElement(part, key, elementType, itemCode, point);
    if (element == nullptr)
        return;
    const int index = doc.InsertEvent(part, std::move(element));
    doc.ClearSelection();
    doc.Select(part, index, false, true);
    selection.RefreshDrawing();
}

// The element a drop adds, with its undo step opened; null for an item this
// handler does not place or a dialog that was not confirmed.
std::unique_ptr<CMIDIevent> CTirvonSelectObjPosNote::MakeDropElement(
    int part, int key, int elementType, const char* itemCode, SPagePoint point)
{
    const int tick = GetSelection().cursorTick;
    const std::string code = itemCode != nullptr ? itemCode : "";
    std::unique_ptr<CMIDIevent> element;
    switch (elementType) {
    case tn_type::Text:
        element = CreateElement(tn_type::Text, tick, code);
        SetNotePosition(*element, key);
        break;
    case tn_type::Controller: element = CreateControllerElement(tick, code); break;
    case tn_type::Symbol:
        element = CreateSymbolElement(tick, code);
        SetNotePosition(*element, key);
        break;
    case tn_type::Line:
        element = NumberOf(itemCode) == kBracketCode ? MakeBracket(part, point)
                                                     : CreateLineElement(tick, key, NumberOf(itemCode));
        break;
    case tn_type::Ornament: {
        bool stepOpen = false;
        element = MakeOrnament(part, key, NumberOf(itemCode), stepOpen);
        if (stepOpen || element == nullptr)
            return element;
        break;
    }
    case tn_type::Beatline: element = CreateBeatlineElement(tick, key, NumberOf(itemCode)); break;
    default: return nullptr;
    }
    if (element != nullptr)
        GetDocument().BeginEventAction(str::InsertStep, *element);
    return element;
}

// A keyboard bracket at the pointer: both ends relative to the system's right
// edge in percent of the grid, 13 grid units apart, with both tails shown.
std::unique_ptr<CMIDIevent> CTirvonSelectObjPosNote::MakeBracket(int part, SPagePoint point) const
{
    const CTirvonSelection& selection = GetSelection();
    const CVisMeasure* measure = MeasureAtTick(selection.cursorTick);
    if (measure == nullptr)
        return nullptr;
    const SPagePoint page = DeviceToLogical(point);
    const std::int64_t size = GridOf(selection.cursorPart >= 0 ? selection.cursorPart : part);
    const std::int64_t fromRight = std::int64_t {page.x} - measure->measureRect.right;
    const auto v = static_cast<std::int32_t>((fromRight * 100 - 10000) / size);
    auto line = std::make_unique<CMIDIevent>(tn_type::Line);
    line->time = selection.cursorTick;
    line->duration = 0;
    SetDataWords(*line, {WordOf(LineStyle::Bracket)});
    line->pos[0].Set(CObjPos::KindSystem, 0, 1, v, 0, true);
    line->pos[1].Set(CObjPos::KindSystem, 0, 1, v + 1300, 0, true);
    line->attributes[tn_attr::LeftTail.key] = "1";
    line->attributes[tn_attr::RightTail.key] = "1";
    return line;
}

// An ornament on the key. The grace-note items write a small-note symbol, the
// note and a slur between them; the list item asks the element dialog which
// ornament. `stepOpen` tells that the undo step is already open.
std::unique_ptr<CMIDIevent> CTirvonSelectObjPosNote::MakeOrnament(int part, int key, int code, bool& stepOpen)
{
    CTirvonSelection& selection = GetSelection();
    CTirvonDoc& doc = GetDocument();
    const int tick = selection.cursorTick;
    auto ornament = std::make_unique<CMIDIevent>(tn_type::Ornament);
    ornament->time = tick;
    SetNotePosition(*ornament, key);
    if (code == kGraceBelow || code == kGraceAbove) {
        stepOpen = true;
        doc.BeginEventAction(str::InsertStep, *ornament);
        ornament->ChangeType(tn_type::Symbol);
        ornament->text = "t-small";
        ornament->pos[0].Set(CObjPos::KindNote, code == kGraceBelow ? key - 2 : key + 2, 0, 0, -400, true);
        doc.InsertEvent(part, std::move(ornament));
        auto note = std::make_unique<CMIDIevent>(tn_type::Note);
        note->time = tick;
        note->duration = doc.GetScore().division;
        AsNote(*note).SetKey(key);
        AsNote(*note).SetVelocity(kGraceVelocity);
        note->ndata = 2;
        doc.InsertNote(part, std::move(note));
        auto slur = std::make_unique<CMIDIevent>(tn_type::Slur);
        slur->time = tick;
        slur->duration = 0;
        slur->pos[0].Set(CObjPos::KindStem, 0, 2, 0, -600, true);
        slur->pos[2].Set(CObjPos::KindStem, 0, 2, 0, -200, true);
        slur->pos[1].Set(CObjPos::KindStem, 0, 2, 0, 200, true);
        return slur;
    }
    if (code == kOrnamentList) {
        ornament->ChangeType(tn_type::Symbol);
        ornament->text = "mordent";
        auto edited = CMIDIevent::Clone(*ornament);
        int changed = 0;
        SElementEdit request;
        request.element = ornament.get();
        if (selection.GetHost().EditElement(request, *edited, changed) != EElementEditResult::Ok)
            return nullptr;
        stepOpen = true;
        doc.BeginEventAction(str::InsertStep, *edited);
        return edited;
    }
    SetDataWords(*ornament, {code - 1}); // the ornament's kind
    ornament->duration = doc.GetScore().division;
    return ornament;
}
