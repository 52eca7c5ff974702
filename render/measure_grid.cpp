// The measure grid: one object per visible measure, the rhythm mark of each
// beat by the measure's beat pattern, kept clear of the stem lines at the
// beat, and the automatic marks of beats that a part's notes subdivide.
#include "render/core_view.h"

#include "document/tirvon_doc.h"
#include "model/attribute_keys.h"
#include "render/element_words.h"
#include "render/score_layout.h"

#include <algorithm>
#include <bitset>
#include <cctype>
#include <numeric>
#include <optional>
#include <vector>

namespace {

bool IsPrime(int n)
{
    if (n < 2)
        return false;
    for (int d = 2; d * d <= n; ++d)
        if (n % d == 0)
            return false;
    return true;
}

bool IsUpper(char c)
{
    // Plain ASCII ranges, so a space or a digit is neither upper nor lower case and such a pattern
    // character draws no mark.
    return c >= 'A' && c <= 'Z';
}
bool IsLower(char c)
{
    return c >= 'a' && c <= 'z';
}
char Upper(char c)
{
    return IsLower(c) ? static_cast<char>(c - 'a' + 'A') : c;
}

// The beat length of a measure: its full length over its full beats.
std::int32_t BeatLength(const CVisMeasure& m)
{
    // With an upbeat, the ticks before the measure count too: length 120 plus upbeat 360 over 4
    // full beats gives 120. Without one, the beats actually present divide the length. The result
    // is 0 when there are no beats, so callers must test it before they take a remainder by it.
    const int beats = m.upbeat != 0 ? m.fullBeats : m.beats;
    return beats > 0 ? (m.length + m.upbeat) / beats : 0;
}

std::int32_t BeatUnit(const CTirvonDoc& doc, const CVisMeasure& m)
{
    // The maximum keeps a zero denominator from dividing by zero. Division 120 with denominator 8
    // gives 60; a very small division can still round down to 0, which the callers check for.
    return doc.GetScore().division * 4 / std::max<int>(1, m.denominator);
}

// The pattern character of beat i, as the grid reads it.
char PatternCharacter(const CVisMeasure& m, const std::string& pattern, int i, std::int32_t unit)
{
    const bool firstOfArea = m.HasFlag(tn_meas::FirstOfArea);
    // The pattern describes the full measure, so an upbeat skips the characters of the beats it
    // leaves out: with upbeat 360 and unit 120, beat 0 reads character 3.
    const std::size_t at = static_cast<std::size_t>(i + (unit > 0 ? m.upbeat / unit : 0));
    char p = ' ';
    if (at < pattern.size()) {
        // The first beat of a measure gets a line even where the pattern has a space, W at the
        // start of an area and H elsewhere. At the start of an area the side marks r, l and b also
        // give way to W.
        p = pattern[at];
        if (i == 0 && p == ' ')
            p = firstOfArea ? 'W' : 'H';
        else if (i == 0 && firstOfArea && (p == 'r' || p == 'l' || p == 'b'))
            p = 'W';
    } else if (i == m.beats && !pattern.empty()) {
        // Past the end of the pattern only the closing line (i equal to the beat count) can get a
        // mark, and it is derived from the first character. The score's last measure turns N or a
        // space into M. The last of an area turns a space or a side mark into W, and N too when
        // the measure is incomplete. Elsewhere the closing line stays blank.
        const char first = pattern[0];
        if (m.HasFlag(tn_meas::LastOfScore)) {
            p = first == 'N' || first == ' ' ? 'M' : first;
        } else if (m.HasFlag(tn_meas::LastOfArea)) {
            const bool plain = first == ' ' || first == 'r' || first == 'l' || first == 'b';
            p = plain || (m.HasFlag(tn_meas::Incomplete) && first == 'N') ? 'W' : first;
        }
    }
    // The upbeat is no whole number of beats, so the measure starts inside a beat and no pattern
    // character belongs to its start. Upbeat 420 with unit 120 leaves 60, and W replaces whatever
    // was chosen above.
    if (i == 0 && unit > 0 && m.upbeat % unit != 0)
        p = 'W';
    return p;
}

} // namespace

// Returns the largest prime divisor of the count, except that 4 stays 4: 6 gives 3, 8 gives 2, 7
// gives 7. Counts below 2 give 0.
int GetBeatGroupSize(int count)
{
    if (count == 4)
        return 4;
    for (int d = count; d >= 2; --d)
        if (count % d == 0 && (d < 4 || IsPrime(d)))
            return d;
    return 0;
}

void CTirvonCoreView::BuildMeasureGrid()
{
    // This must come before the loop, because AddBeatMark asks the stoppers about each beat.
    beatStoppers_.Collect(doc_.GetScore(), builds_.GetWindow());
    for (int mi = 0; mi < Measures().GetMeasureCount(); ++mi) {
        const CVisMeasure& m = Measures().GetMeasure(mi);
        if (!InBuildWindow(m))
            continue;
        // The measure object is made before the test for beats, so a measure without beats still
        // has its object and just gets no marks.
        CTirvonDrawObject& grid = drawObjects_.Acquire(-1, -1, nullptr, m.startTick, &m);
        grid.Init(static_cast<std::int16_t>(m.page), tn_kind::VisMeas, m.columnRect, m.startTick);
        grid.layer = tn_layer::Background;
        if (m.beats == 0)
            continue;
        const std::int32_t unit = BeatUnit(doc_, m);
        const std::int32_t beatLength = BeatLength(m);
        const std::string pattern = m.GetBeatPattern();
        // The upper bound is inclusive: the extra round is the closing line at the measure's end.
        for (int i = 0; i <= m.beats; ++i) {
            const char p = PatternCharacter(m, pattern, i, unit);
            // Beats after the first move back by the part of a beat the upbeat has already used
            // up. With beat length 120 and upbeat 420, beat 1 lies at 120 - 60 = 60 ticks after
            // the start, which is the end of a measure 60 long.
            const std::int32_t tick
                = m.startTick + i * beatLength - (i > 0 && beatLength > 0 ? m.upbeat % beatLength : 0);
            // An upper-case character gives a mark across the whole measure, with band -1; a
            // lower-case one is drawn band by band. In a measure that shows its meter, lower case
            // is treated as upper case, so h draws one H line there.
            const bool measureWide = IsUpper(p) || (IsLower(p) && m.HasFlag(tn_meas::ShowsMeter));
            if (measureWide) {
                switch (Upper(p)) {
                case 'B':
                    AddBeatMark(m, tick, -1, m.barLeftX - 500, m.barLeftX, "S");
                    AddBeatMark(m, tick, -1, m.barRightX, m.barRightX + 500, "S");
                    break;
                case 'H':
                    AddBeatMark(m, tick, -1, m.barLeftX, m.barRightX, "H");
                    break;
                case 'L':
                case 'R':
                case 'T':
                case 'W':
                    AddBeatMark(m, tick, -1, m.barLeftX, m.barRightX, "W");
                    break;
                case 'M':
                    AddBeatMark(m, tick, -1, m.barLeftX, m.barRightX, "M");
                    break;
                case 'N':
                    AddBeatMark(m, tick, -1, m.barLeftX, m.barRightX, "N");
                    break;
                case 'S':
                    AddBeatMark(m, tick, -1, m.barLeftX, m.barRightX, "S");
                    break;
                default:
                    break;
                }
                continue;
            }
            for (int band = 0; band < Bands().GetBandCount(); ++band) {
                const SBarLayoutInfo& b = Bands().GetBand(band);
                // The band's extents are offsets from the left edge of the bars, so this is added
                // to each of them.
                const std::int32_t x = m.barLeftX;
                switch (p) {
                case 'h':
                    AddBeatMark(m, tick, band, x + b.leftX, x + b.rightX, "H");
                    break;
                case 'm':
                    AddBeatMark(m, tick, band, x + b.leftX, x + b.rightX, "M");
                    break;
                case 'n':
                    AddBeatMark(m, tick, band, x + b.leftX, x + b.rightX, "N");
                    break;
                case 's':
                    AddBeatMark(m, tick, band, x + b.inner[0], x + b.inner[1], "S");
                    break;
                case 'w':
                case 't':
                    AddBeatMark(m, tick, band, x + b.inner[2], x + b.inner[3], "W");
                    break;
                case 'l':
                    AddBeatMark(m, tick, -1, m.barLeftX - 500, m.barLeftX, "S");
                    break;
                case 'r':
                    AddBeatMark(m, tick, -1, m.barRightX, m.barRightX + 500, "S");
                    break;
                default:
                    break;
                }
            }
        }
    }
    BuildSubdivisionMarks();
}

namespace {

// The extent of one hand's stem lines at a beat.
struct SHandGroup {
    std::int32_t low = -1; // smallest left x
    std::int32_t high = -1; // largest right x
    bool free = true; // no note group stands exactly at the beat

    void Take(const SPageRect& r, bool interpolated)
    {
        // A negative value means that no stem has been taken yet, so the first stem sets both
        // bounds instead of being compared with -1.
        low = low < 0 ? r.left : std::min(low, r.left);
        high = high < 0 ? r.right : std::max(high, r.right);
        // One stem that was not interpolated is enough to clear this for good. A hand without any
        // stems stays free, so callers also look at low to tell the two cases apart.
        free = free && interpolated;
    }
};

} // namespace

// Draws one mark over x1 to x2, moved or split where stems of the band stand at the beat. Returns
// null when a stopper forbids the mark, and also when the mark was replaced by short ones beside
// the stems, so null does not mean that nothing was drawn.
CTirvonDrawObject* CTirvonCoreView::AddBeatMark(
    const CVisMeasure& m, int tick, int band, std::int32_t x1, std::int32_t x2, const char* label)
{
    SHandGroup left;
    SHandGroup right;
    const CMIDIfile& score = doc_.GetScore();
    if (beatStoppers_.KeepAway(tick, band, m))
        return nullptr;
    // With band -1 the loop does not run; both hands stay empty and free, and the given range is
    // used unchanged.
    for (int p = 0; p < score.GetPartCount() && band >= 0; ++p) {
        const CMIDItrack& part = *score.GetPart(p);
        if (part.band != band)
            continue;
        bool interpolated = false;
        const CTirvonDrawObject* stem = stemLayout_.FindStemAt(p, tick, nullptr, nullptr, &interpolated);
        if (stem != nullptr)
            (part.leftHand != 0 ? left : right).Take(stem->rect, interpolated);
    }
    const std::int32_t y = m.TickToY(tick);
    const auto mark = [&](std::int32_t a, std::int32_t b) -> CTirvonDrawObject& {
        CTirvonDrawObject& o = drawObjects_.Acquire(-1, -1, nullptr, tick, &m);
        o.Init(static_cast<std::int16_t>(m.page), tn_kind::HBar, {a, y - 100, b, y + 100}, tick);
        o.label = label;
        o.layer = tn_layer::Background;
        return o;
    };
    // `ranged` says that a single range is settled, `moved` that it differs from the one passed
    // in. With both hands free the caller's range stands.
    bool ranged = false;
    bool moved = false;
    if (!left.free) {
        if (right.free && right.low >= 0) {
            ranged = moved = true;
            // Only the left hand has notes exactly here, so the mark goes to the right hand's
            // interpolated stem, if there is one. With left.high 1000 and right.low 2000 it spans
            // 1750 to 2250; with right.low 1300 that is too close, and it spans 1250 to 1750,
            // measured from the left hand.
            std::tie(x1, x2) = left.high <= right.low - 500 ? std::pair{right.low - 250, right.low + 250}
                                                            : std::pair{left.high + 250, left.high + 750};
        }
    } else if (right.free) {
        ranged = true;
    } else if (left.low >= 0) {
        ranged = moved = true;
        // The mirror case: the mark is centred on the left hand's interpolated stem, or ends 250
        // before the right hand when the two are closer than 500.
        std::tie(x1, x2) = left.high <= right.low - 500 ? std::pair{left.high - 250, left.high + 250}
                                                        : std::pair{right.low - 750, right.low - 250};
    }
    if (band >= 0 && !ranged) {
        // Both hands have notes at the beat and leave a wide gap, so the mark goes between them,
        // one band size away from each.
        if (left.low > 0 && right.low > 0 && right.low - left.high > 10 * options_.GetSpacingUnit()) {
            const std::int32_t s = std::max(1, std::abs(Bands().GetBandSize(band)));
            x1 = left.high + s;
            x2 = right.low - s;
            moved = true;
        } else {
            // No room between the hands, or only one hand has stems: short marks 500 wide go
            // beside them. With two hands they go on the outer sides; a lone left hand gets its
            // mark on the right and a lone right hand on the left.
            if (left.low > 0)
                right.low >= 0 ? mark(left.low - 650, left.low - 150) : mark(left.high + 150, left.high + 650);
            if (right.low > 0)
                left.low < 0 ? mark(right.low - 650, right.low - 150) : mark(right.high + 150, right.high + 650);
            return nullptr;
        }
    }
    // Only the mark between two hands can be this wide, as the other moved ones are 500. It is cut
    // to 700 around its centre: 1000 to 3000 becomes 1650 to 2350.
    if (band >= 0 && moved && x2 - x1 > 700) {
        const std::int32_t centre = (x1 + x2) / 2;
        x1 = centre - 350;
        x2 = centre + 350;
    }
    return &mark(x1, x2);
}

namespace {

// The beams of a part that divide their length into steps, in part order,
// from the list position `from` up to the tick `end`.
std::vector<const CMIDIevent*> DividingBeams(const CMIDItrack& part, int from, std::int64_t end)
{
    std::vector<const CMIDIevent*> beams;
    // Stopping at `end` relies on the part being ordered by time.
    for (int i = from; i < part.GetSize() && part.GetAt(i)->time < end; ++i) {
        const CMIDIevent* e = part.GetAt(i);
        // The word count is tested before the subdivision is read, so a beam without data words is
        // passed over.
        if (e->type == tn_type::Beam && e->ndata >= 1 && AsBeam(*e).Subdivision() > 1 && e->duration > 0)
            beams.push_back(e);
    }
    return beams;
}

// The subdivision the first beam covering the whole beat gives it, or 0.
int BeamDivision(const std::vector<const CMIDIevent*>& beams, std::int32_t beat, std::int32_t unit)
{
    for (const CMIDIevent* e : beams) {
        // The beams are in time order, so once one starts after the beat no later one can cover
        // it.
        if (e->time > beat)
            break;
        if (e->time + e->duration < beat + unit || e->duration % AsBeam(*e).Subdivision() != 0)
            continue;
        // A beam of 480 ticks with subdivision 8 has steps of 60, which divides a beat of 120 in
        // 2. Subdivision 4 gives steps of 120, a division of 1, and the search goes on to the next
        // beam.
        const std::int32_t step = e->duration / AsBeam(*e).Subdivision();
        if (step > 0 && unit % step == 0 && unit / step >= 2)
            return unit / step;
    }
    return 0;
}

bool HasBeatLineAt(const CMIDItrack& part, std::int32_t tick)
{
    // Several elements can share the tick, so all of them are looked at, not just the first.
    for (int i = part.LowerBound(tick); i < part.GetSize() && part.GetAt(i)->time == tick; ++i)
        if (part.GetAt(i)->type == tn_type::Beatline)
            return true;
    return false;
}

} // namespace

// One beat of one part that the subdivision marks look at.
struct SBeatOfPart {
    const CMIDItrack& part;
    int partIndex = 0;
    std::int32_t beat = 0;
    std::int32_t unit = 0; // the beat's length in ticks
    // Passed as an absolute value, so the widths derived from it are not negative.
    std::int32_t size = 0; // the band size of the part
};

namespace {

// The distinct offsets from the beat's start of the part's notes that start
// in the beat, grace and small notes left out.
void CollectOffsets(const SBeatOfPart& b, std::vector<std::int32_t>& offsets)
{
    // The caller hands in the same vector for beat after beat, so the previous beat's offsets must
    // go first.
    offsets.clear();
    for (int i = b.part.LowerBound(b.beat); i < b.part.GetSize(); ++i) {
        const CMIDIevent& e = *b.part.GetAt(i);
        if (e.time >= b.beat + b.unit)
            break;
        if (e.type != tn_type::Note || tn_attr::GraceNote.Of(e) || AsNote(e).ClassIs(NoteClass::Small))
            continue;
        // The notes of a chord share one offset and count once, so the caller's test for two
        // offsets counts separate starts, not notes.
        const std::int32_t offset = e.time - b.beat;
        if (std::find(offsets.begin(), offsets.end(), offset) == offsets.end())
            offsets.push_back(offset);
    }
}

// Into how many equal parts the beat is divided (a beam's subdivision, else
// the finest grid the offsets lie on); 0 when no mark is wanted.
int DivisionOf(
    const SBeatOfPart& b, const std::vector<const CMIDIevent*>& beams, const std::vector<std::int32_t>& offsets)
{
    int h = BeamDivision(beams, b.beat, b.unit);
    if (h == 0) {
        // Starting from the beat length makes the result a divisor of the beat. With unit 120,
        // offsets 0 and 90 give 30 and so 4 parts; offsets 0 and 40 give 40 and so 3 parts.
        std::int32_t g = b.unit;
        for (const std::int32_t o : offsets)
            g = std::gcd(g, o);
        h = g > 0 ? b.unit / g : 0;
    }
    // This lets through 2 to 5 parts. The limit also keeps every position inside the five bits of
    // FilledPositions, so the two must change together.
    if (h < 2 || !(h == 4 || (GetBeatGroupSize(h) > 0 && h <= 5 && h <= b.unit)))
        return 0;
    return h;
}

// The grid positions holding notes; none when an offset lies off the grid.
std::optional<std::bitset<5>> FilledPositions(const std::vector<std::int32_t>& offsets, int h, std::int32_t unit)
{
    std::bitset<5> filled;
    for (const std::int32_t o : offsets) {
        const std::int64_t scaled = std::int64_t{o} * h;
        // This can happen only with a division taken from a beam, since the grid found from the
        // offsets holds them all. With unit 120 and 3 parts, offset 40 is position 1, while offset
        // 60 scales to 180 and fits nowhere.
        if (scaled % unit != 0)
            return std::nullopt;
        filled.set(static_cast<std::size_t>(scaled / unit));
    }
    return filled;
}

// Where the mark of position k stands across the page; none without notes
// to take it from.
std::optional<std::int32_t> MarkX(const CDrawObjectList& list, const SBeatOfPart& b, int h, int k,
    const std::bitset<5>& filled, std::int32_t halfWidth)
{
    const auto meanAt = [&](int position) -> std::optional<std::int32_t> {
        std::int32_t x = 0;
        if (!list.GetNoteX(b.partIndex, b.beat + b.unit * position / h, x, 0))
            return std::nullopt;
        return x;
    };
    const bool leftHand = b.part.leftHand != 0;
    // A note stands in the middle of the beat, so the mark goes beside it, to the right for a
    // left-hand part and to the left otherwise. Adding the half width leaves 2 band sizes between
    // the note's x and the near edge: x 2000, size 100 and half width 300 give centre 1500 and an
    // edge at 1800.
    if (h == 4 && filled.test(2)) {
        std::int32_t x = 0;
        if (!list.GetNoteX(b.partIndex, b.beat + b.unit / 2, x, leftHand ? 1 : -1))
            return std::nullopt;
        return leftHand ? x + 2 * b.size + halfWidth : x - 2 * b.size - halfWidth;
    }
    // Without a note in the middle, the mark goes halfway between the first two quarters of the
    // beat, and there is none unless both have notes.
    if (h == 4) {
        const auto start = meanAt(0);
        const auto quarter = meanAt(1);
        if (!start || !quarter)
            return std::nullopt;
        return (*start + *quarter) / 2;
    }
    // For the other divisions, look for the nearest positions with notes on either side of k.
    int below = k - 1;
    while (below >= 0 && !filled.test(static_cast<std::size_t>(below)))
        --below;
    int above = k + 1;
    while (above < h && !filled.test(static_cast<std::size_t>(above)))
        ++above;
    if (below >= 0 && above < h) {
        const auto xb = meanAt(below);
        const auto xa = meanAt(above);
        // Linear interpolation by position: for k = 1 between position 0 at 1000 and position 3 at
        // 1600, (1000 * 2 + 1600 * 1) / 3 gives 1200.
        if (xb && xa)
            return (*xb * (above - k) + *xa * (k - below)) / (above - below);
    }
    // With notes on one side only, or a neighbour without an x, the mark takes the average x of
    // the positions that have one.
    std::int64_t sum = 0;
    int n = 0;
    for (int j = 0; j < h; ++j) {
        if (!filled.test(static_cast<std::size_t>(j)))
            continue;
        if (const auto x = meanAt(j)) {
            sum += *x;
            ++n;
        }
    }
    if (n == 0)
        return std::nullopt;
    return static_cast<std::int32_t>(sum / n);
}

} // namespace

void CTirvonCoreView::BuildSubdivisionMarks()
{
    const CMIDIfile& score = doc_.GetScore();
    // Part 0 is the global part, so at least one more is needed for there to be notes to mark.
    if (score.GetPartCount() < 2)
        return;
    // Indexed by part number, with slot 0 left empty. The lists are gathered once here so that the
    // beats below need not scan the parts for beams again.
    std::vector<std::vector<const CMIDIevent*>> beams(static_cast<std::size_t>(score.GetPartCount()));
    // A build of one page looks at the beams of each part's window only.
    const SBuildWindow* window = builds_.GetWindow();
    for (int p = 1; p < score.GetPartCount(); ++p) {
        const CMIDItrack& part = *score.GetPart(p);
        const std::size_t at = static_cast<std::size_t>(p);
        beams[at] = window != nullptr && at < window->partFirst.size()
            ? DividingBeams(part, part.LowerBound(window->partFirst[at]), window->partEnd[at])
            : DividingBeams(part, 0, INT64_MAX);
    }
    for (int mi = 0; mi < Measures().GetMeasureCount(); ++mi) {
        const CVisMeasure& m = Measures().GetMeasure(mi);
        if (!InBuildWindow(m))
            continue;
        const std::int32_t unit = BeatUnit(doc_, m);
        // A unit of 0 would divide by zero below and keep the beat loop from moving on.
        if (m.beats == 0 || unit <= 0)
            continue;
        const std::int32_t beatLength = BeatLength(m);
        std::int32_t firstBeat = m.startTick;
        // When the measure starts inside a beat, begin with the first whole one: beat length 120
        // and upbeat 300 put it 60 ticks after the start.
        if (m.upbeat % unit != 0)
            firstBeat = m.startTick + beatLength - (beatLength > 0 ? m.upbeat % beatLength : 0);
        for (int p = 1; p < score.GetPartCount(); ++p) {
            const CMIDItrack& part = *score.GetPart(p);
            if (part.band < 0 || part.band >= Bands().GetBandCount())
                continue;
            const std::int32_t size = std::abs(Bands().GetBandSize(part.band));
            // Only beats that lie wholly inside the measure are looked at; a remainder at its end
            // gets no marks.
            for (std::int32_t beat = firstBeat; beat + unit <= m.EndTick(); beat += unit)
                AddSubdivisionMarks(m, {part, p, beat, unit, size}, beams[static_cast<std::size_t>(p)]);
        }
    }
}

void CTirvonCoreView::AddSubdivisionMarks(
    const CVisMeasure& m, const SBeatOfPart& b, const std::vector<const CMIDIevent*>& beams)
{
    CollectOffsets(b, offsets_);
    // A single start in the beat does not subdivide it.
    if (offsets_.size() < 2)
        return;
    const int h = DivisionOf(b, beams, offsets_);
    const auto filled = h > 0 ? FilledPositions(offsets_, h, b.unit) : std::nullopt;
    if (!filled)
        return;
    for (int k = 1; k < h; ++k) {
        // In four parts only the middle can get a mark, and not when all four positions have
        // notes; a note in the middle alone does not prevent it. In other divisions the marks go
        // to the empty positions: offsets 0 and 40 of 120 leave position 2, at tick 80.
        if (h == 4 ? (k != 2 || filled->count() == 4) : filled->test(static_cast<std::size_t>(k)))
            continue;
        const std::int32_t t = b.beat + b.unit * k / h;
        // A beat line the part itself has at this tick takes the place of the automatic mark.
        if (HasBeatLineAt(b.part, t))
            continue;
        const std::int32_t halfWidth = h == 4 ? 3 * b.size : 2 * b.size;
        const auto x = MarkX(drawObjects_, b, h, k, *filled, halfWidth);
        if (!x)
            continue;
        const std::int32_t y = m.TickToY(t);
        CTirvonDrawObject& o = drawObjects_.Acquire(-1, -1, nullptr, t, &m);
        o.Init(static_cast<std::int16_t>(m.page), tn_kind::Subdivision,
            {*x - halfWidth, y - 100, *x + halfWidth, y + 100}, t);
        o.label = "Q";
        o.layer = tn_layer::Background;
    }
}
