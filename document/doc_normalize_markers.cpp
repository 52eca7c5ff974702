// Repeat markers: earlier versions marked repeats and sections with marker
// meta events; they become the marker line with its repeat signs and volta
// texts. Unlike the other conversions this one adds elements to part 0 through
// the edit operations. Within an edit (a paste, say) they join its undo step;
// while a file opens no step is open and nothing is recorded, so a freshly
// opened document has nothing to undo and is not modified.
#include "document/doc_layout.h"
#include "document/doc_normalize_rules.h"
#include "model/element_views.h"

#include <cstdint>
#include <string_view>

namespace {

constexpr std::string_view kRepeatPrefix = "repeat-";
// data word 0 of the marker line: 3 the bar line mark, 1 the volta bracket.
constexpr std::int32_t kBarLineMark = 3;
constexpr std::int32_t kVoltaBracket = 1;
constexpr std::int32_t kVoltaTextY = 400;
constexpr std::int32_t kRepeatStartY = 100;

enum class MarkerKind { None, Repeat, RepeatStart, FirstEnding, OtherEnding, Section };

MarkerKind kindOf(const std::string& text)
{
    if (text == "repeat")
        return MarkerKind::Repeat;
    if (text == "repeat-start")
        return MarkerKind::RepeatStart;
    if (text == "repeat-1")
        return MarkerKind::FirstEnding;
    if (text.starts_with(kRepeatPrefix))
        return MarkerKind::OtherEnding;
    if (text == "section")
        return MarkerKind::Section;
    return MarkerKind::None;
}

void setSystemReference(CObjPos& pos, int subOption, std::int32_t y = 0)
{
    pos.Set(CObjPos::KindSystem, 0, subOption, 0, y, false);
}

// Two copies of `model` as the repeat sign left and right of the bar line.
void insertRepeatSigns(CTirvonDoc& doc, CMIDIevent& model, const char* sign, const CObjPos& position)
{
    std::unique_ptr<CMIDIevent> left = CMIDIevent::Clone(model);
    left->ChangeType(tn_type::Symbol);
    left->pos[0] = position;
    left->pos[1] = CObjPos{};
    left->text = sign;
    left->profile = "MEASLEFT";
    std::unique_ptr<CMIDIevent> right = CMIDIevent::Clone(*left);
    right->profile = "MEASRIGHT";
    doc.InsertEvent(0, std::move(left));
    doc.InsertEvent(0, std::move(right));
}

// The length in ticks of the measure that holds `tick`, or `fallback` when
// no measure of the layout does.
int measureLengthAt(const CDocLayout& layout, int tick, int fallback)
{
    for (int i = 0; i < layout.GetMeasureCount(); ++i) {
        const SMeasureMeter meter = layout.GetMeasureMeter(i);
        if (tick >= meter.startTick && std::int64_t{tick} < std::int64_t{meter.startTick} + meter.length)
            return meter.length > 0 ? meter.length : fallback;
    }
    return fallback;
}

} // namespace

void CTirvonDoc::NormalizeRules::Marker(CTirvonDoc& doc, CMIDIevent& e, int, CMIDItrack&)
{
    const MarkerKind kind = kindOf(e.text);
    // Only markers that are converted change the document; a template's
    // markers would otherwise be added to the document at every merge.
    if (kind == MarkerKind::None || e.level != 0)
        return;
    doc.LayOutMeasures();

    const std::string text = e.text;
    e.ChangeType(tn_type::Line);
    e.profile = "MARKER";
    e.ndata = 1;
    AsLine(e).SetStyle(kBarLineMark);
    setSystemReference(e.pos[0], 0);
    setSystemReference(e.pos[1], 1);

    if (kind == MarkerKind::Repeat) {
        e.bot = 1;
        insertRepeatSigns(doc, e, "repeat-end", CObjPos{});
        return;
    }
    if (kind == MarkerKind::RepeatStart) {
        CObjPos above;
        above.Set(CObjPos::KindAuto, 0, 0, 0, kRepeatStartY, false);
        insertRepeatSigns(doc, e, "repeat-start", above);
        return;
    }

    // Endings and sections: the bracket over the measure, and the volta number.
    e.duration = 0;
    const int division = doc.score_.division;
    const bool wholeMeasure = kind == MarkerKind::FirstEnding;
    std::unique_ptr<CMIDIevent> bracket = CMIDIevent::Clone(e);
    AsLine(*bracket).SetStyle(kVoltaBracket);
    setSystemReference(bracket->pos[0], 1);
    setSystemReference(bracket->pos[1], 1);
    const int measure = measureLengthAt(*doc.layout_, e.time, 4 * division);
    bracket->duration = wholeMeasure ? measure : measure / 2;
    std::unique_ptr<CMIDIevent> last = CMIDIevent::Clone(*bracket);
    doc.InsertEvent(0, std::move(bracket));
    if (kind != MarkerKind::Section) {
        std::unique_ptr<CMIDIevent> number = CMIDIevent::Clone(*last);
        number->ChangeType(tn_type::Text);
        number->profile = "MEASRIGHT";
        number->ndata = 0;
        number->duration = 0;
        setSystemReference(number->pos[0], 1, kVoltaTextY);
        number->text = text.substr(kRepeatPrefix.size());
        last = CMIDIevent::Clone(*number);
        doc.InsertEvent(0, std::move(number));
    }
    if (!wholeMeasure)
        insertRepeatSigns(doc, *last, "repeat-end", CObjPos{});
}
