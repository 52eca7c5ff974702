#include "musicxml/measure_timing.h"

#include "model/element_views.h"
#include "musicxml/xml_lookup.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

namespace {

using platform::xml::Node;
using platform::xml::NameSet;
using names::kDuration;

std::int32_t Clamp(std::int64_t value, std::int64_t low, std::int64_t high)
{
    return static_cast<std::int32_t>(std::clamp(value, low, high));
}

// A child of a measure that the trimming will change.
struct SPlannedChange {
    Node child;
    std::int64_t duration = 0;
    bool remove = false;
};

// Walks a measure's notes, rests, backups and forwards in divisions and
// plans the changes that cut it back to its length; see CheckMeasureTiming.
// A trim that does not keep its changes only tells whether there are any.
class CMeasureTrim {
public:
    CMeasureTrim(std::int64_t length, bool keepChanges) : length_(length), keepChanges_(keepChanges) {}

    // The children that move through the measure, in the order of the kinds.
    static const platform::xml::NameSet& Moves()
    {
        static const platform::xml::NameSet kMoves{"note", "backup", "forward"};
        return kMoves;
    }

    // One of the measure's notes, backups and forwards; false when the
    // measure must stay as it is whatever follows.
    bool Step(Node child)
    {
        const int kind = child.nameIndexIn(Moves());
        static const platform::xml::NameSet kNames{"duration", "grace", "chord", "rest"};
        platform::xml::FirstChildren<4> found;
        found.readFrom(child, kNames);
        const Node duration = found[0];
        const bool grace = found.has(1);
        const bool chord = found.has(2);
        const bool rest = found.has(3);
        const std::int64_t d = NumberOf(duration);
        if (duration.isNull() || d <= 0 || grace)
            return true;

        if (kind == kBackup)
            return Backup(child, d);
        const bool chordMember = kind == kNote && chord;
        if (kind == kForward || rest)
            Fill(child, d, chordMember);
        else if (!Sound(d, chordMember))
            return false;
        furthest_ = std::max(furthest_, position_);
        return true;
    }

    bool RunsPast() const { return furthest_ > length_; }
    const std::vector<SPlannedChange>& Changes() const { return changes_; }

private:
    enum Kind { kNote, kBackup, kForward };

    bool Backup(Node child, std::int64_t d)
    {
        position_ -= d;
        if (position_ < 0 || position_ > length_ || position_ > filled_)
            return false;
        Plan({child, filled_ - position_, filled_ == position_});
        filled_ = position_;
        return true;
    }

    // A rest or forward: only what fits into the measure is kept.
    void Fill(Node child, std::int64_t d, bool chordMember)
    {
        const std::int64_t room = length_ - position_;
        const std::int64_t kept = room > 0 ? std::min(d, room) : 0;
        Plan({child, kept, kept == 0});
        if (chordMember)
            return;
        chordStart_ = position_;
        filled_ += kept;
        position_ += d;
    }

    // A sounding note: one that crosses the measure's end leaves it unchanged.
    bool Sound(std::int64_t d, bool chordMember)
    {
        const std::int64_t start = chordMember ? chordStart_ : position_;
        chordStart_ = start;
        if (start + d > length_)
            return false;
        if (!chordMember) {
            filled_ += d;
            position_ += d;
        }
        return true;
    }

    void Plan(const SPlannedChange& change)
    {
        if (keepChanges_)
            changes_.push_back(change);
    }

    const std::int64_t length_;
    const bool keepChanges_;
    std::int64_t position_ = 0;
    std::int64_t filled_ = 0;
    std::int64_t chordStart_ = 0;
    std::int64_t furthest_ = 0;
    std::vector<SPlannedChange> changes_;
};

void ApplyChange(SMusicXmlImport& state, Node measure, const SPlannedChange& change)
{
    if (change.remove) {
        if (!measure.removeChild(change.child))
            state.Fail("A measure's over-long rest could not be removed");
        return;
    }
    Node duration = change.child.firstElement(kDuration);
    if (!duration.setText(std::to_string(change.duration)))
        state.Fail("A measure's over-long rest could not be shortened");
}

} // namespace

std::int32_t ComputeImportDivision(SMusicXmlImport&, Node node, std::int32_t base)
{
    std::int64_t common = 1;
    const auto widen = [&](const Node& count) {
        // An empty text reads as 0.
        const std::int64_t n = NumberOf(count);
        if (n <= 1)
            return;
        const std::int64_t widened = std::lcm(common, n);
        if (std::lcm(std::int64_t{base}, widened) <= kMaxImportDivision)
            common = widened;
    };
    // The file's own divisions first, so that its durations convert without
    // a remainder and onsets never drift; then the tuplets. Both kinds are
    // gathered in one walk over the whole document, as "//attributes/divisions"
    // and "//note/time-modification/actual-notes" would find them.
    static const platform::xml::NameSet kCounts{"divisions", "actual-notes"};
    Node document = node;
    while (!document.parent().isNull())
        document = document.parent();
    const std::vector<Node> counts = document.descendantElements(kCounts);
    for (const Node& count : counts) {
        if (count.elementName() == "divisions" && count.parent().elementName() == "attributes")
            widen(count);
    }
    for (const Node& count : counts) {
        const Node modification = count.parent();
        if (count.elementName() == "actual-notes" && modification.elementName() == "time-modification"
            && modification.parent().elementName() == "note")
            widen(count);
    }
    return static_cast<std::int32_t>(base % common == 0 ? base : std::lcm(std::int64_t{base}, common));
}

std::int32_t DivisionsToTicks(const SXmlImportContext& context, std::int64_t divisions)
{
    const std::int64_t division = context.score != nullptr ? context.score->division : kBaseImportDivision;
    const std::int64_t perQuarter = context.currentPartMap != nullptr && context.currentPartMap->m_Div > 0
        ? context.currentPartMap->m_Div
        : 1;
    // 32-bit divisions times a 32-bit division stays inside 64 bits.
    const std::int64_t clamped = std::clamp<std::int64_t>(divisions, INT32_MIN, INT32_MAX);
    return Clamp(clamped * division / perQuarter, -kMaxImportTick, kMaxImportTick);
}

std::int32_t AddTicks(std::int32_t tick, std::int64_t ticks)
{
    const std::int64_t step = std::clamp<std::int64_t>(ticks, -4LL * kMaxImportTick, 4LL * kMaxImportTick);
    return Clamp(std::int64_t{tick} + step, 0, kMaxImportTick);
}

void MoveByDuration(SMusicXmlImport&, SXmlImportContext& context, int direction)
{
    const std::int32_t d = NumberOf(context.currentNode.firstElement(kDuration));
    if (d > 0)
        context.currentTick = AddTicks(context.currentTick, std::int64_t{direction} * DivisionsToTicks(context, d));
}

namespace {

// The meter restated where an irregular measure ends, so that the bar lines
// after it go on from its real end: shown after a pick-up, which also numbers
// the measures from 0, hidden otherwise.
void RestateMeterAfterIrregularMeasure(SXmlImportContext& context, bool pickUp)
{
    auto timeSignature = NewElement(context, tn_type::TimeSig);
    timeSignature->time = context.currentTick;
    if (timeSignature->SetTimeSignature(context.beats, context.beatType) == 0) {
        if (!pickUp) {
            AsTimeSig(*timeSignature).SetInvisible(1);
            timeSignature->ndata = 5;
        }
        ReplaceInGlobalPart(context, std::move(timeSignature));
    }
    if (pickUp) {
        auto number = std::make_unique<CMIDIevent>(tn_type::MeasureNumber, 0);
        number->ndata = 1;
        ReplaceInGlobalPart(context, std::move(number));
    }
}

bool EndsIrregularly(const SXmlImportContext& context)
{
    return std::int64_t{context.currentTick} != std::int64_t{context.measureStartTick} + context.measureLength;
}

} // namespace

void ApplyMeasureBoundary(SXmlImportContext& context, std::size_t measureIndex)
{
    if (measureIndex > 0 && EndsIrregularly(context) && context.globalPart != nullptr)
        RestateMeterAfterIrregularMeasure(context, measureIndex == 1);
    context.measureStartTick = context.currentTick;
    context.highestTick = context.currentTick;
}

namespace {

// The trim of the whole measure; false when the measure must stay as it is.
// Only the notes, backups and forwards move through it.
bool PlanTrim(Node measure, CMeasureTrim& trim)
{
    const platform::xml::NameSet& moves = CMeasureTrim::Moves();
    for (Node child = measure.firstElement(moves); !child.isNull(); child = child.nextElement(moves)) {
        if (!trim.Step(child))
            return false;
    }
    return trim.RunsPast();
}

} // namespace

bool CheckMeasureTiming(SMusicXmlImport& state, Node measure, std::int64_t measureLength)
{
    // Most measures fit: they are walked once without keeping anything. The
    // changes of one that runs past wait until the whole measure is planned.
    CMeasureTrim probe(measureLength, false);
    if (!PlanTrim(measure, probe))
        return false;
    CMeasureTrim trim(measureLength, true);
    PlanTrim(measure, trim);
    for (const SPlannedChange& change : trim.Changes())
        ApplyChange(state, measure, change);
    return true;
}
