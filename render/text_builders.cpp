// The second-pass builders of textual elements: texts and chord names,
// lyrics, markers with their repeat and volta marks, the beat numbers of time
// signatures and the code labels of otherwise invisible elements.
#include "render/core_view.h"

#include "document/tirvon_doc.h"
#include "model/attribute_keys.h"
#include "platform/numbers.h"
#include "platform/text_encoding.h"
#include "platform/text_metrics.h"
#include "render/element_words.h"
#include "render/score_layout.h"
#include "render/text_format.h"
#include "render/text_spacing.h"

#include <algorithm>
#include <limits>

using namespace tn_words;

namespace {

// A negative word is no offset itself but hands over to the position's `ref`, which is decoded in
// its place.
std::int32_t DecodedWord(const CObjPos& pos, std::int32_t word)
{
    return CObjPos::Offset24(word < 0 ? pos.ref : word);
}

bool EndsAtBarLine(const std::string& markerText)
{
    return markerText == "repeat" || markerText == "end" || markerText.empty();
}

bool IsLaterVolta(const std::string& markerText)
{
    return markerText.starts_with("repeat-") && markerText != "repeat-1" && markerText != "repeat-start";
}

} // namespace

void CTirvonCoreView::BuildText(int part, CMIDIevent& e, int index)
{
    // A tempo range shows as bars alone. The return stands outside the loop, so a range without
    // rectangles, such as one of zero duration, does not fall through and appear as text.
    if (tn_attr::TempoRange.Of(e)) {
        for (const STempoRangeRect& range : GetTempoRangeRects(e)) {
            CTirvonDrawObject& o = drawObjects_.Acquire(part, index, &e, -1, range.measure);
            o.Init(static_cast<std::int16_t>(range.measure->page), tn_kind::TempoRange, range.rect, -1);
            o.layer = tn_layer::Front;
        }
        return;
    }
    const CVisMeasure* m = MeasureAt(e.time, false);
    if (m == nullptr)
        return;
    std::string expanded = ExpandTextPlaceholders(e.text, m);
    if (expanded.empty())
        expanded = " ";
    platform::TextExtent extent;
    // Chord names are measured in the form FormatChordText gives them, as its signs and combining
    // underline need not be as wide as the typed characters.
    if (e.profile == "CHORD") {
        const platform::FontSpec font = FontOf(doc_.GetProfileFont(&e));
        const platform::TextMetrics& metrics = builds_.MeasuringOr(metrics_);
        extent = metrics.Measure(font, FormatChordText(expanded, &metrics, &font).text);
    } else {
        extent = MeasureTextExtent(e, expanded);
    }
    SPagePoint size{extent.width, extent.height};
    STextPlacement placed;
    if (PlaceTextObject(part, e, 0, 0, e.time, e.bot != 0, size, placed) != 0)
        return;
    // Taken from the rectangle because PlaceTextObject may hand back a negative `size.x` for a box
    // counted from the right page edge. With left 1000 and width 300, alignment 1 gives 700 to
    // 1000 and alignment 2 gives 850 to 1150.
    const std::int32_t width = placed.rect.Width();
    if (TextAlignment(e) == 1)
        placed.rect = placed.rect.Offset(-width, 0);
    else if (TextAlignment(e) == 2)
        placed.rect = placed.rect.Offset(-width / 2, 0);
    CTirvonDrawObject& o = drawObjects_.Acquire(part, index, &e, -1, placed.measure);
    o.SetShape(static_cast<std::int16_t>(placed.page), placed.rect, nullptr);
    o.SetOwnedLabel(e.text);
    o.layer = tn_layer::Front;
}

void CTirvonCoreView::BuildLyric(int part, CMIDIevent& e, int index)
{
    const std::string& text = e.text;
    // A trailing blank is left out of the width; otherwise a hyphen is measured along: "la "
    // counts as "la", "la" as "la-". The label below keeps the text as it is.
    const std::string measured = !text.empty() && text.back() == ' ' ? text.substr(0, text.size() - 1) : text + "-";
    const platform::TextExtent extent = MeasureTextExtent(e, measured);
    SPagePoint size{extent.width, extent.height};
    STextPlacement placed;
    if (PlaceTextObject(part, e, 0, 0, e.time, e.bot != 0, size, placed) != 0)
        return;
    CTirvonDrawObject& o = drawObjects_.Acquire(part, index, &e, -1, placed.measure);
    o.SetShape(static_cast<std::int16_t>(placed.page), placed.rect, nullptr);
    o.SetOwnedLabel(text);
}

void CTirvonCoreView::BuildMarker(int part, CMIDIevent& e, int index)
{
    const auto mark = [&](const CVisMeasure* m, const std::string& label) {
        if (m == nullptr)
            return;
        const CObjPos& pos = PositionOf(e, 0);
        const std::int32_t y = m->TickToY(e.time);
        const SPageRect r = SPageRect{m->barLeftX, y - 100, m->barRightX, y + 100}.Offset(
            DecodedWord(pos, pos.x), DecodedWord(pos, pos.y));
        CTirvonDrawObject& o = drawObjects_.Acquire(part, index, &e, -1, m);
        o.SetShape(static_cast<std::int16_t>(m->page), r, nullptr);
        o.SetOwnedLabel(label);
    };
    // "repeat-2" gets two marks: its own text in the measure found with measure-end false, and a
    // "repeat" in the one found with true.
    const CVisMeasure* m = MeasureAt(e.time, EndsAtBarLine(e.text));
    mark(m, e.text);
    if (IsLaterVolta(e.text))
        mark(MeasureAt(e.time, true), "repeat");
    if (m != nullptr && !IsBarLineMarkerText(e.text))
        BuildMarkerText(part, e, index, *m);
}

// The name a marker gives its place stands right of the bar line, as texts
// placed by the system do, centred on the marker's tick.
void CTirvonCoreView::BuildMarkerText(int part, CMIDIevent& e, int index, const CVisMeasure& m)
{
    // This temporary event lends the measuring its MEAS profile, so the font does not depend on
    // the marker's own; the object is still tied to `e`.
    CMIDIevent meas(tn_type::Note);
    meas.profile = "MEAS";
    const platform::TextExtent extent = MeasureTextExtent(meas, e.text);
    const std::int32_t left = m.barRightX + kTextGap;
    const std::int32_t top = m.TickToY(e.time) - extent.height / 2;
    CTirvonDrawObject& o = drawObjects_.Acquire(part, index, &e, -1, &m);
    o.Init(static_cast<std::int16_t>(m.page), tn_kind::MarkerText, {left, top, left + extent.width, top + extent.height},
        -1);
    o.SetOwnedLabel(e.text);
    o.layer = tn_layer::Front;
}

// Numbers the beats of the measure at the signature's tick, left of the bar. Without groups there
// is one row of numbers; with groups a second one further left counts the groups.
void CTirvonCoreView::BuildTimeSignature(int part, CMIDIevent& e, int index)
{
    const CVisMeasure* m = MeasureAt(e.time, false);
    if (m == nullptr)
        return;
    if (m->beats < 2 && m->upbeat == 0) {
        BuildCodeLabel(part, e, index);
        return;
    }
    // A cycle above 12 is halved: 16 beats count 1 to 8 twice. The lower bound of 1 keeps the
    // modulo below from dividing by zero.
    int cycle = m->fullBeats;
    while (cycle > 12)
        cycle /= 2;
    cycle = std::max(cycle, 1);
    const std::int32_t unit = doc_.GetScore().division * 4 / std::max<int>(1, m->denominator);
    // `upbeat` holds the ticks lacking at the measure's front, so they are added back before
    // dividing: length 480 and upbeat 1440 over 4 full beats give 480.
    const int beatCount = m->upbeat != 0 ? m->fullBeats : m->beats;
    const std::int32_t beatLength = beatCount > 0 ? (m->length + m->upbeat) / beatCount : 0;
    if (unit <= 0 || beatLength <= 0)
        return;
    // The number at the end tick is left out if the next measure shows its own meter or there is
    // no next measure.
    const bool lastShown = m->index + 1 >= Measures().GetMeasureCount()
        || Measures().GetMeasure(m->index + 1).HasFlag(tn_meas::ShowsMeter);
    const int lastBeat = lastShown ? m->beats - 1 : m->beats;
    int groupSize = MeterGroupSize(e);
    // 6 or 12 beats fall into threes, 8 into fours, 10 into twos; 7 yields -1, which the tests
    // below treat as ungrouped.
    if (groupSize == 0 && m->denominator >= 8 && m->fullBeats > 4)
        groupSize = m->fullBeats % 3 == 0 ? 3 : (m->fullBeats % 4 == 0 ? 4 : (m->fullBeats % 2 == 0 ? 2 : -1));
    const bool wholeUpbeat = m->upbeat % unit == 0;
    // The count starts where the lacking beats would have left it: four eighths lacking from 6/8
    // give count 1 in group 1, so the first number is 2.
    int count = groupSize > 0 ? (m->upbeat / unit) % groupSize : 0;
    int group = groupSize > 0 ? (m->upbeat / unit) / groupSize : 0;
    const auto beatObject = [&](std::int32_t left, std::int32_t right, std::int32_t y, std::int32_t tick,
                                const std::string& label, int variant, std::int32_t kind) {
        const std::int32_t h = MeasureTextExtent(e, label, variant).height;
        CTirvonDrawObject& o = drawObjects_.Acquire(part, index, &e, tick, m);
        o.SetShape(static_cast<std::int16_t>(m->page), {left, y - h / 2, right, y - h / 2 + h}, nullptr);
        o.SetOwnedLabel(label);
        o.kind = kind;
    };
    // Where beats stand closer than a number is high, an inner beat whose
    // number would touch the one above it or the closing one goes without.
    const std::int32_t labelHeight = MeasureTextExtent(e, "1", groupSize > 0 ? 1 : 0).height;
    const std::int32_t closingTop
        = lastBeat == m->beats ? m->TickToY(m->EndTick()) - labelHeight / 2 : std::numeric_limits<std::int32_t>::max();
    std::int32_t lastBottom = std::numeric_limits<std::int32_t>::min();
    // Records the bottom of a number it admits, so it has to be asked once per beat in rising
    // order. With height 200 and beats 150 apart, the second top at 50 lies above the first bottom
    // at 100 and is refused; the third at 200 passes.
    const auto roomFor = [&](int j, std::int32_t y) {
        const std::int32_t top = y - labelHeight / 2;
        if (j != 0 && j != m->beats && (top < lastBottom || top + labelHeight > closingTop))
            return false;
        lastBottom = top + labelHeight;
        return true;
    };
    for (int j = 0; j <= lastBeat; ++j) {
        // A broken beat at the front is shortened: with beat length 480 and upbeat 1680 the
        // remainder is 240, so beat 1 falls 240 ticks after the start.
        const std::int32_t tick = m->startTick + j * beatLength - (j > 0 ? m->upbeat % beatLength : 0);
        const std::int32_t y = m->TickToY(tick);
        const bool made = (j > 0 || wholeUpbeat) && roomFor(j, y);
        if (groupSize <= 0) {
            std::string label = j == m->beats ? "1" : std::to_string(j % cycle + 1);
            // After an upbeat the number follows from the tick's place in the full measure: upbeat
            // 1440 and unit 480 make the first beat 4.
            if (m->upbeat != 0)
                label = platform::cformat(
                    "%.6g", j == m->beats ? 1.0 : static_cast<double>(m->upbeat - m->startTick + tick) / unit + 1);
            if (made)
                beatObject(m->barLeftX - 800, m->barLeftX, y, tick, label, 0, -1);
            continue;
        }
        std::string label = tick == m->EndTick() ? "1" : std::to_string(count % 12 + 1);
        if (j == 0 && !wholeUpbeat)
            label = platform::cformat("%.6g", count + 1 + static_cast<double>(m->upbeat % unit) / unit);
        if (made) {
            beatObject(m->barLeftX - 800, m->barLeftX, y, tick, label, 1, -1);
            if (count == 0) {
                const std::string number = j == m->fullBeats ? "1" : std::to_string(group % 12 + 1);
                const std::int32_t w = MeasureTextExtent(e, number, 2).width;
                beatObject(m->barLeftX - 1100, m->barLeftX - 1100 + w, y, tick, number, 2, tn_kind::TSig);
            }
        }
        // A group does not close one beat before the last full beat, which would leave that beat
        // alone: groups of 4 in 5 beats count 1 to 5.
        if (++count == groupSize && j + 2 != m->fullBeats) {
            ++group;
            count = 0;
        }
    }
}

void CTirvonCoreView::BuildCodeLabel(int part, CMIDIevent& e, int index)
{
    if (!options_.GetViewCodes())
        return;
    const CVisMeasure* m = MeasureAt(e.time, e.bot != 0);
    if (m == nullptr)
        return;
    // Labels at one tick queue to the right. The offset lives in the view between calls, so
    // elements of equal tick have to arrive one after another to share it.
    if (e.time != codeLabelTick_) {
        codeLabelOffset_ = 0;
        codeLabelTick_ = e.time;
    }
    std::string code = "B";
    if (e.type != tn_type::Beam) {
        code = e.GetTypeName();
        const std::size_t colon = code.find(':');
        if (colon != std::string::npos)
            code.erase(0, colon + 1);
    }
    const platform::TextExtent extent = MeasureTextExtent(e, code.substr(0, 2));
    const std::int32_t left = m->barRightX + codeLabelOffset_ + 100;
    const std::int32_t top = m->TickToY(e.time);
    codeLabelOffset_ += extent.width + 60;
    CTirvonDrawObject& o = drawObjects_.Acquire(part, index, &e, -1, m);
    o.Init(static_cast<std::int16_t>(m->page), tn_kind::GenEvent, {left, top, left + extent.width, top + extent.height},
        -1);
}
