// Automatic beams: each part on a staff band gets, at every measure that
// starts a meter, a Beam element whose length is the beam group of that
// meter. The measure layout runs this after laying the measures out. The
// beams are saved with the score and found again on the next layout, so a
// reopened score gets no second set.
#include "document/tirvon_doc.h"
#include "model/attribute_keys.h"
#include "model/element_views.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

namespace {



struct SMeter {
    int numerator = 0;
    int denominator = 0;
};

// The length of one beat, as the position texts count it; 0 when the
// measure has no beats.
std::int64_t beatLength(const SMeasureMeter& m)
{
    const int beats = m.upbeat != 0 ? m.fullBeats : m.beats;
    if (beats <= 0)
        return 0;
    return (static_cast<std::int64_t>(m.length) + m.upbeat) / beats;
}

// The length of a beam group in a meter with beats of `beat` ticks.
std::int64_t groupLength(const SMeter& meter, std::int64_t beat)
{
    switch (meter.denominator) {
    case 4:
        if (meter.numerator == 2)
            return std::max<std::int64_t>(beat / 2, 1);
        return meter.numerator == 1 ? 2 * beat : beat;
    case 8:
        return meter.numerator % 3 == 0 ? 3 * beat : 2 * beat;
    default:
        return 2 * beat;
    }
}

enum class EBeamState { None, Done, Manual, Automatic };

struct SBeamScan {
    EBeamState state = EBeamState::None;
    int automaticIndex = -1;
};

// What the part holds at `tick`: a marker of a removed automatic beam for
// this meter or a beam of the user's (leave it alone), an automatic beam, or
// nothing.
SBeamScan scanBeams(const CMIDItrack& part, std::int32_t tick, const SMeter& meter)
{
    SBeamScan scan;
    bool manual = false;
    for (int i = part.LowerBound(tick); i < part.GetSize() && part.GetAt(i)->time == tick; ++i) {
        const CMIDIevent& e = *part.GetAt(i);
        if (e.type != tn_type::Beam)
            continue;
        const ConstBeamView beam = AsBeam(e);
        if (beam.HasFlag(BeamFlag::RemovedAutoBeam)) {
            if (e.ndata >= 4 && beam.MeterNumerator() == meter.numerator
                && beam.MeterDenominator() == meter.denominator)
                return {EBeamState::Done, -1};
            continue;
        }
        // The part order puts template levels first, so the last one found
        // is the document's own when there is one.
        if (tn_attr::BeamAutoMeter.Of(e))
            scan.automaticIndex = i;
        else if (!beam.HasFlag(BeamFlag::Once))
            manual = true;
    }
    if (manual)
        scan.state = EBeamState::Manual;
    else if (scan.automaticIndex >= 0)
        scan.state = EBeamState::Automatic;
    return scan;
}

void setMeter(CMIDIevent& beam, std::int32_t group, const SMeter& meter)
{
    beam.duration = group;
    tn_attr::BeamAutoMeter.Set(beam, true);
    tn_attr::BeamMeterNumerator.Set(beam, meter.numerator);
    tn_attr::BeamMeterDenominator.Set(beam, meter.denominator);
}

bool hasMeter(const CMIDIevent& beam, std::int32_t group, const SMeter& meter)
{
    return beam.duration == group && tn_attr::BeamMeterNumerator.Of(beam) == meter.numerator
        && tn_attr::BeamMeterDenominator.Of(beam) == meter.denominator;
}

// New beams of one part outside an undo step, gathered in a part of the same
// channel and merged into it in one pass: a long score with a meter in every
// measure would otherwise move the part's elements once for every beam.
class StagedBeams {
public:
    void Add(CMIDItrack& part, std::unique_ptr<CMIDIevent> beam)
    {
        if (!staged_) {
            staged_ = std::make_unique<CMIDItrack>();
            staged_->channel = part.channel;
        }
        staged_->Add(AddMode::Insert, std::move(beam));
    }

    // Elements equal in the part order stay before the beams, as inserting
    // them one by one would leave them.
    void MergeInto(CMIDItrack& part)
    {
        if (!staged_)
            return;
        CMIDItrack::Elements existing;
        CMIDItrack::Elements beams;
        part.SwapEvents(existing);
        staged_->SwapEvents(beams);
        CMIDItrack::Elements merged;
        merged.reserve(existing.size() + beams.size());
        std::merge(std::make_move_iterator(existing.begin()), std::make_move_iterator(existing.end()),
            std::make_move_iterator(beams.begin()), std::make_move_iterator(beams.end()), std::back_inserter(merged),
            [](const auto& a, const auto& b) { return CMIDItrack::CompareEvents(*a, *b) < 0; });
        part.SwapEvents(merged);
        part.end = std::max(part.end, staged_->end);
        staged_.reset();
    }

private:
    std::unique_ptr<CMIDItrack> staged_;
};

} // namespace

int CTirvonDoc::LayOutMeasures()
{
    const int lastPage = layout_->BuildMeasureLayout();
    if (lastPage >= 0)
        AutoBeamByMeter();
    return lastPage;
}

void CTirvonDoc::AutoBeamByMeter()
{
    const CDocLayout& layout = GetLayout();
    if (score_.GetPartCount() < 2 || layout.GetMeasureCount() == 0)
        return;
    const bool recording = GetUndoManager().GetCurrent() != nullptr;
    bool changed = false;
    std::vector<StagedBeams> staged(static_cast<std::size_t>(score_.GetPartCount()));
    for (int m = 0; m < layout.GetMeasureCount(); ++m) {
        const SMeasureMeter measure = layout.GetMeasureMeter(m);
        if (m != 0 && !measure.showsMeter)
            continue;
        // The meter is that of a full measure, also where the first measure
        // is a shorter lead-in.
        const SMeter meter{measure.fullBeats, measure.denominator};
        if (meter.numerator == 0 || meter.denominator == 0)
            continue;
        const std::int64_t group = groupLength(meter, beatLength(measure));
        if (group < 1 || group > std::numeric_limits<std::int32_t>::max())
            continue;
        const auto g = static_cast<std::int32_t>(group);
        for (int p = 1; p < score_.GetPartCount(); ++p) {
            CMIDItrack& part = *GetPart(p);
            if (part.band < 0)
                continue;
            const SBeamScan scan = scanBeams(part, measure.startTick, meter);
            if (scan.state == EBeamState::Done || scan.state == EBeamState::Manual)
                continue;
            if (scan.state == EBeamState::Automatic) {
                CMIDIevent& beam = *part.GetAt(scan.automaticIndex);
                if (hasMeter(beam, g, meter))
                    continue;
                if (recording) {
                    auto updated = CMIDIevent::Clone(beam);
                    setMeter(*updated, g, meter);
                    ReplaceEvent(p, scan.automaticIndex, std::move(updated));
                } else {
                    setMeter(beam, g, meter);
                }
                changed = true;
                continue;
            }
            auto beam = std::make_unique<CMIDIevent>(tn_type::Beam);
            beam->time = measure.startTick;
            beam->ndata = 2;
            setMeter(*beam, g, meter);
            // Outside an undo step the beams are layout, not an edit of the
            // user's: a score just opened and laid out is not modified.
            if (recording)
                InsertEvent(p, std::move(beam));
            else
                staged[static_cast<std::size_t>(p)].Add(part, std::move(beam));
            changed = true;
        }
    }
    for (int p = 1; p < score_.GetPartCount(); ++p)
        staged[static_cast<std::size_t>(p)].MergeInto(*GetPart(p));
    // Element indexes moved: every view builds its draw objects again.
    if (changed)
        NoteStructureChange();
}
