#include "render/measure_builder.h"

#include "model/element_types.h"
#include "model/element_views.h"
#include "platform/arithmetic.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::int32_t kDefaultDivision = 120;
constexpr int kMaxNumerator = 16;
constexpr int kMaxDenominatorExponent = 7; // 1/128
constexpr int kMarginsWords = 5;
constexpr int kFirstOwnMarginsSelector = 2;
constexpr std::int32_t kShowBreakKind1 = 1;
constexpr std::int32_t kShowBreakKind2 = 2;
constexpr std::int64_t kMaxTick = std::numeric_limits<std::int32_t>::max();
// More measures than any score has: a damaged file whose last element lies
// millions of measures after the music would otherwise take gigabytes. The
// last of them runs to the end of the song, so nothing falls outside.
constexpr int kMaxMeasures = 20000;
// What one element's length can ask of the layout, in quarter notes (64
// measures of 4/4): a file of a few bytes holding one note millions of
// measures long would otherwise lay out hundreds of empty pages. Beyond the
// reach of the score's elements one last measure runs to the end of the song.
constexpr std::int64_t kMaxElementQuarters = 256;

constexpr auto& saturate = platform::saturateToInt32;

// The meter a time signature gives: numerator, denominator as a power of two.
struct SMeter {
    int numerator = 4;
    int denominator = 4;
};

// A time signature the layout can use: a numerator whose low 8 bits are not 0
// and a beat unit from 1 to 128. Others only set the beat pattern.
bool isUsable(const CMIDIevent& timeSignature)
{
    const ConstTimeSigView meter = AsTimeSig(timeSignature);
    return meter.Numerator() >= 1 && (meter.Numerator() & 0xFF) != 0 && meter.DenominatorPower() >= 0
        && meter.DenominatorPower() <= kMaxDenominatorExponent;
}

SMeter meterOf(const CMIDIevent& timeSignature)
{
    const ConstTimeSigView meter = AsTimeSig(timeSignature);
    int numerator = meter.Numerator() & 0xFF;
    while (numerator > kMaxNumerator)
        numerator >>= 1;
    return {numerator, 1 << meter.DenominatorPower()};
}

// The tick up to which the measures follow the meter: the latest end of an
// element, each length counting for at most kMaxElementQuarters, or a part's
// end where it lies beyond its elements' ends (measures added at the end, the
// end of a track read).
std::int64_t LayoutReach(const CMIDIfile& score, std::int32_t division)
{
    const std::int64_t longest = kMaxElementQuarters * division;
    std::int64_t reach = 0;
    for (const auto& part : score.parts) {
        std::int64_t elementsEnd = 0;
        std::int64_t boundedEnd = 0;
        for (const auto& element : part->GetElements()) {
            const std::int64_t length = std::max(element->duration, 0);
            elementsEnd = std::max(elementsEnd, element->time + length);
            boundedEnd = std::max(boundedEnd, element->time + std::min(length, longest));
        }
        const std::int64_t end = part->end;
        reach = std::max(reach, end > elementsEnd ? end : std::min(end, boundedEnd));
    }
    return reach;
}

// One walk over the global part.
class CMeasureWalk {
public:
    CMeasureWalk(CVisMeasCreator& measures, const SMeasureLayoutInput& input, std::int32_t length)
        : measures_(measures)
        , input_(input)
        , global_(*input.score.parts.front())
        , length_(length)
        , division_(input.score.division >= 1 ? input.score.division : kDefaultDivision)
        , reach_(LayoutReach(input.score, division_))
    {
    }

    void Run()
    {
        while (tick_ < length_) {
            last_ = measures_.GetMeasureCount() + 1 >= kMaxMeasures || tick_ >= reach_;
            std::int64_t full = FullLength();
            while (next_ < global_.GetSize()) {
                const CMIDIevent& element = *global_.GetAt(next_);
                if (element.time >= length_ || element.time >= tick_ + full)
                    break;
                ++next_;
                if (Consume(element))
                    full = FullLength();
            }
            std::uint16_t flags = pending_;
            if (tick_ == 0 && !tick0Hidden_)
                flags |= tn_meas::ShowsMeter;
            if (EndsShort(full))
                AddShortLast(full, flags);
            else
                measures_.AddMeasure(meter_.numerator, meter_.denominator, key_, saturate(full), flags, -1, 0);
            tick_ += full;
            pending_ = 0;
        }
    }

private:
    std::int64_t BeatTicks(int denominator) const
    {
        return std::max<std::int64_t>(1, std::int64_t{division_} * 4 / denominator);
    }

    // The length of a full measure of the meter in force, kept inside the
    // tick range and at least 1 so that the walk always moves on.
    std::int64_t FullLength() const
    {
        if (last_)
            return length_ - tick_;
        const std::int64_t full = std::int64_t{meter_.numerator} * division_ * 4 / meter_.denominator;
        return std::clamp<std::int64_t>(full, 1, kMaxTick - tick_);
    }

    // The song ends inside the measure: it is the score's last, and it ends
    // with the beat that holds the song's end. The first measure stays whole,
    // so that a new score keeps its first measure while notes are written
    // into it; a measure that runs to the end of the song ends there anyway.
    bool EndsShort(std::int64_t full) const
    {
        return !last_ && measures_.GetMeasureCount() > 0 && tick_ + full > length_;
    }

    // Cuts `full` to the beats that reach the song's end.
    void AddShortLast(std::int64_t& full, std::uint16_t flags)
    {
        const std::int64_t numerator = meter_.numerator;
        const std::int64_t beats = ((length_ - tick_) * numerator + full - 1) / full;
        full = std::max(full * beats / numerator, length_ - tick_);
        measures_.AddShortLastMeasure(static_cast<int>(beats), meter_.numerator, meter_.denominator, key_,
            saturate(full), flags);
    }

    // Returns true when the element changed the meter.
    bool Consume(const CMIDIevent& element)
    {
        switch (element.type) {
        case tn_type::MeasureSetup: {
            const ConstMeasureSetupView setup = AsMeasureSetup(element);
            measures_.SetUnits(setup.Size(), setup.Percent(), setup.Mode());
            return false;
        }
        case tn_type::Marker:
            pending_ |= tn_meas::HasMarker;
            return false;
        case tn_type::KeySig:
            key_ = static_cast<std::int8_t>(AsKeySig(element).Sharps());
            pending_ |= tn_meas::KeySignature;
            return false;
        case tn_type::MeasureBreak:
            if (AsMeasureBreak(element).Kind() == kShowBreakKind1)
                pending_ |= tn_meas::ColumnBreak;
            else if (AsMeasureBreak(element).Kind() == kShowBreakKind2)
                pending_ |= tn_meas::BreakKind2;
            return false;
        case tn_type::BeatlineCfg:
            measures_.SetBeatPattern(element.text, AsBeatlineCfg(element).NextOnly() != 0);
            return false;
        case tn_type::RichText:
            ReserveTextBlock(element);
            return false;
        case tn_type::TimeSig:
            return TimeSignature(element);
        default:
            return false;
        }
    }

    bool TimeSignature(const CMIDIevent& element)
    {
        const ConstTimeSigView signature = AsTimeSig(element);
        measures_.SetBeatPattern(element.text, false);
        if (element.time == 0 && signature.Holds(signature.InvisibleWord) && signature.Invisible() != 0)
            tick0Hidden_ = true;
        if (!isUsable(element))
            return false;
        const SMeter meter = meterOf(element);
        const std::int64_t shortBy = std::int64_t{element.time} - tick_;
        if (shortBy > 0)
            AddIncomplete(shortBy, meter, element.time);
        meter_ = meter;
        if (signature.Invisible() == 0)
            pending_ |= tn_meas::ShowsMeter;
        return true;
    }

    // The measure that a time signature cuts short. The first such measure
    // of the score (as a rule the upbeat) already counts in the new meter.
    void AddIncomplete(std::int64_t length, const SMeter& next, std::int32_t nextTick)
    {
        SMeter meter = meter_;
        if (noIncompleteYet_) {
            meter = next;
            noIncompleteYet_ = false;
        }
        const std::int64_t beat = BeatTicks(meter.denominator);
        const std::int64_t beats = std::max<std::int64_t>(1, (length + beat - 1) / beat);
        const std::int64_t upbeat = std::max<std::int64_t>(0, beat * meter.numerator - length);
        measures_.AddMeasure(static_cast<int>(std::min<std::int64_t>(beats, 255)), meter.denominator, key_,
            saturate(length), static_cast<std::uint16_t>(pending_ | tn_meas::Incomplete), meter.numerator,
            saturate(upbeat));
        tick_ = nextTick;
        pending_ = 0;
    }

    // A text block that music wraps around, placed on the page, keeps its
    // rectangle free.
    void ReserveTextBlock(const CMIDIevent& element)
    {
        const ConstRichTextView text = AsRichText(element);
        if (text.Shape() != 0)
            return;
        CObjPos pos = element.pos[0];
        if (pos.GetRefKind() == CObjPos::KindAuto && input_.profilePosition)
            pos = input_.profilePosition(element);
        if (pos.GetRefKind() != CObjPos::KindPage)
            return;
        const std::int32_t x = CObjPos::Offset24(pos.x < 0 ? pos.ref : pos.x);
        const std::int32_t y = CObjPos::Offset24(pos.y < 0 ? pos.ref : pos.y);
        measures_.AddPageRect(CObjPos::Offset24(pos.ref),
            {x, y, saturate(std::int64_t{x} + text.Width()), saturate(std::int64_t{y} + text.Height())});
    }

    CVisMeasCreator& measures_;
    const SMeasureLayoutInput& input_;
    const CMIDItrack& global_;
    const std::int32_t length_;
    const std::int32_t division_;
    const std::int64_t reach_;
    int next_ = 0;
    std::int64_t tick_ = 0;
    SMeter meter_;
    std::int8_t key_ = 0;
    std::uint16_t pending_ = 0;
    bool tick0Hidden_ = false;
    bool noIncompleteYet_ = true;
    bool last_ = false; // the measure being made is the last the layout allows
};

} // namespace

CVisMeasCreator::PageMarginMap PageMarginsOf(const CMIDItrack& global)
{
    CVisMeasCreator::PageMarginMap map;
    for (const auto& element : global.GetElements()) {
        if (element->type != tn_type::Margins || element->ndata != kMarginsWords
            || AsMargins(*element).Selector() < kFirstOwnMarginsSelector)
            continue;
        const ConstMarginsView margins = AsMargins(*element);
        map[margins.Selector() - kFirstOwnMarginsSelector]
            = {margins.Left(), margins.Top(), margins.Right(), margins.Bottom()};
    }
    return map;
}

int BuildMeasures(CVisMeasCreator& measures, const CLayoutGenerator& bands, const SMeasureLayoutInput& input)
{
    const CMIDIfile& score = input.score;
    if (score.parts.empty())
        return -1;
    measures.ClearMeasures();
    measures.SetPageSize(input.pageWidth, input.pageHeight);
    measures.SetBandLayout(&bands);
    measures.Reset(input.margins, input.pageMargins);
    if (score.parts.front() == nullptr)
        return 0;
    const std::int32_t length = std::max(0, score.GetLength());
    measures.SetScoreLength(length);
    if (length == 0) {
        const std::int32_t division = score.division >= 1 ? score.division : kDefaultDivision;
        measures.AddMeasure(4, 4, 0, saturate(std::int64_t{4} * division), 0, -1, 0);
    } else {
        CMeasureWalk(measures, input, length).Run();
    }
    return measures.Finish();
}
