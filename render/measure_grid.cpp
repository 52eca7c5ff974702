// The measure grid: one object per visible measure, the rhythm mark of each
// beat by the measure's beat pattern, kept clear of the stem lines at the
// beat, and the automatic marks of beats that a part's notes subdivide.
#include "render/core_view.h"

#include "document/tirvon_doc.h"
#include "render/element_words.h"
#include "render/score_layout.h"

#include <algorithm>
#include <bitset>
#include <cctype>
#include <numeric>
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

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
char Upper(char c) { return IsLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }

// The beat length of a measure: its full length over its full beats.
std::int32_t BeatLength(const CVisMeasure& m)
{
    const int beats = m.upbeat != 0 ? m.fullBeats : m.beats;
    return beats > 0 ? (m.length + m.upbeat) / beats : 0;
}

std::int32_t BeatUnit(const CTirvonDoc& doc, const CVisMeasure& m)
{
    return doc.GetScore().division * 4 / std::max<int>(1, m.denominator);
}

// The pattern character of beat i, as the grid reads it.
char PatternCharacter(const CVisMeasure& m, const std::string& pattern, int i, std::int32_t unit)
{
    const bool firstOfArea = m.HasFlag(tn_meas::FirstOfArea);
    const std::size_t at = static_cast<std::size_t>(i + (unit > 0 ? m.upbeat / unit : 0));
    char p = ' ';
    if (at < pattern.size()) {
        p = pattern[at];
        if (i == 0 && p == ' ')
            p = firstOfArea ? 'W' : 'H';
        else if (i == 0 && firstOfArea && (p == 'r' || p == 'l' || p == 'b'))
            p = 'W';
    } else if (i == m.beats && !pattern.empty()) {
        const char first = pattern[0];
        if (m.HasFlag(tn_meas::LastOfScore)) {
            p = first == 'N' || first == ' ' ? 'M' : first;
        } else if (m.HasFlag(tn_meas::LastOfArea)) {
            const bool plain = first == ' ' || first == 'r' || first == 'l' || first == 'b';
            p = plain || (m.HasFlag(tn_meas::Incomplete) && first == 'N') ? 'W' : first;
        }
    }
    if (i == 0 && unit > 0 && m.upbeat % unit != 0)
        p = 'W';
    return p;
}

} // namespace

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
    for (int mi = 0; mi < Measures().GetMeasureCount(); ++mi) {
        const CVisMeasure& m = Measures().GetMeasure(mi);
        CTirvonDrawObject& grid = drawObjects_.Acquire(-1, -1, nullptr, m.startTick, &m);
        grid.Init(static_cast<std::int16_t>(m.page), tn_kind::VisMeas, m.columnRect, m.startTick);
        grid.layer = tn_layer::Background;
        if (m.beats == 0)
            continue;
        const std::int32_t unit = BeatUnit(doc_, m);
        const std::int32_t beatLength = BeatLength(m);
        const std::string pattern = m.GetBeatPattern();
        for (int i = 0; i <= m.beats; ++i) {
            const char p = PatternCharacter(m, pattern, i, unit);
            const std::int32_t tick = m.startTick + i * beatLength - (i > 0 && beatLength > 0 ? m.upbeat % beatLength : 0);
            const bool measureWide = IsUpper(p) || (IsLower(p) && m.HasFlag(tn_meas::ShowsMeter));
            if (measureWide) {
                switch (Upper(p)) {
                case 'B':
                    AddBeatMark(m, tick, -1, m.barLeftX - 500, m.barLeftX, "S");
                    AddBeatMark(m, tick, -1, m.barRightX, m.barRightX + 500, "S");
                    break;
                case 'H': AddBeatMark(m, tick, -1, m.barLeftX, m.barRightX, "H"); break;
                case 'L':
                case 'R':
                case 'T':
                case 'W': AddBeatMark(m, tick, -1, m.barLeftX, m.barRightX, "W"); break;
                case 'M': AddBeatMark(m, tick, -1, m.barLeftX, m.barRightX, "M"); break;
                case 'N': AddBeatMark(m, tick, -1, m.barLeftX, m.barRightX, "N"); break;
                case 'S': AddBeatMark(m, tick, -1, m.barLeftX, m.barRightX, "S"); break;
                default: break;
                }
                continue;
            }
            for (int band = 0; band < Bands().GetBandCount(); ++band) {
                const SBarLayoutInfo& b = Bands().GetBand(band);
                const std::int32_t x = m.barLeftX;
                switch (p) {
                case 'h': AddBeatMark(m, tick, band, x + b.leftX, x + b.rightX, "H"); break;
                case 'm': AddBeatMark(m, tick, band, x + b.leftX, x + b.rightX, "M"); break;
                case 'n': AddBeatMark(m, tick, band, x + b.leftX, x + b.rightX, "N"); break;
                case 's': AddBeatMark(m, tick, band, x + b.inner[0], x + b.inner[1], "S"); break;
                case 'w':
                case 't': AddBeatMark(m, tick, band, x + b.inner[2], x + b.inner[3], "W"); break;
                case 'l': AddBeatMark(m, tick, -1, m.barLeftX - 500, m.barLeftX, "S"); break;
                case 'r': AddBeatMark(m, tick, -1, m.barRightX, m.barRightX + 500, "S"); break;
                default: break;
                }
            }
        }
    }
    BuildSubdivisionMarks();
}

namespace {

// The extent of one hand's stem lines at a beat.
struct SHandGroup {
    std::int32_t low = -1;  // smallest left x
    std::int32_t high = -1; // largest right x
    bool free = true;       // no note group stands exactly at the beat

    void Take(const SPageRect& r, bool interpolated)
    {
        low = low < 0 ? r.left : std::min(low, r.left);
        high = high < 0 ? r.right : std::max(high, r.right);
        free = free && interpolated;
    }
};

// A beat-line element, or a marker standing for the bar line, at the tick.
bool SuppressesBeatMark(const CMIDItrack& part, int tick, const CVisMeasure& m)
{
    for (int i = part.LowerBound(tick); i < part.GetSize(); ++i) {
        const CMIDIevent& e = *part.GetAt(i);
        if (e.time != tick)
            break;
        if (e.type == tn_type::Beatline)
            return true;
        if (e.type == tn_type::Marker) {
            const bool barLine = e.text == "repeat" || e.text == "end" || e.text.empty();
            if (barLine ? tick != m.startTick : tick != m.EndTick())
                return true;
        }
    }
    return false;
}

} // namespace

CTirvonDrawObject* CTirvonCoreView::AddBeatMark(const CVisMeasure& m, int tick, int band, std::int32_t x1,
    std::int32_t x2, const char* label)
{
    SHandGroup left;
    SHandGroup right;
    const CMIDIfile& score = doc_.GetScore();
    for (int p = 0; p < score.GetPartCount(); ++p) {
        const CMIDItrack& part = *score.GetPart(p);
        if (band >= 0 && part.band != band)
            continue;
        if (SuppressesBeatMark(part, tick, m))
            return nullptr;
        if (band < 0)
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
    bool ranged = false;
    bool moved = false;
    if (!left.free) {
        if (right.free && right.low >= 0) {
            ranged = moved = true;
            std::tie(x1, x2) = left.high <= right.low - 500 ? std::pair{right.low - 250, right.low + 250}
                                                            : std::pair{left.high + 250, left.high + 750};
        }
    } else if (right.free) {
        ranged = true;
    } else if (left.low >= 0) {
        ranged = moved = true;
        std::tie(x1, x2) = left.high <= right.low - 500 ? std::pair{left.high - 250, left.high + 250}
                                                        : std::pair{right.low - 750, right.low - 250};
    }
    if (band >= 0 && !ranged) {
        if (left.low > 0 && right.low > 0 && right.low - left.high > 10 * spacingUnit_) {
            const std::int32_t s = std::max(1, std::abs(Bands().GetBandSize(band)));
            x1 = left.high + s;
            x2 = right.low - s;
            moved = true;
        } else {
            if (left.low > 0)
                right.low >= 0 ? mark(left.low - 650, left.low - 150) : mark(left.high + 150, left.high + 650);
            if (right.low > 0)
                left.low < 0 ? mark(right.low - 650, right.low - 150) : mark(right.high + 150, right.high + 650);
            return nullptr;
        }
    }
    if (band >= 0 && moved && x2 - x1 > 700) {
        const std::int32_t centre = (x1 + x2) / 2;
        x1 = centre - 350;
        x2 = centre + 350;
    }
    return &mark(x1, x2);
}

namespace {

std::int32_t Gcd(std::int32_t a, std::int32_t b)
{
    return std::gcd(a, b);
}

// The subdivision a beam element of the part gives the beat, or 0.
int BeamDivision(const CMIDItrack& part, std::int32_t beat, std::int32_t unit)
{
    for (const auto& e : part.GetElements()) {
        if (e->time > beat)
            break;
        if (e->type != tn_type::Beam || e->ndata < 1 || tn_words::BeamSubdivision(*e) <= 1 || e->duration <= 0)
            continue;
        if (e->time + e->duration < beat + unit || e->duration % tn_words::BeamSubdivision(*e) != 0)
            continue;
        const std::int32_t step = e->duration / tn_words::BeamSubdivision(*e);
        if (step > 0 && unit % step == 0 && unit / step >= 2)
            return unit / step;
    }
    return 0;
}

bool HasBeatLineAt(const CMIDItrack& part, std::int32_t tick)
{
    for (int i = part.LowerBound(tick); i < part.GetSize() && part.GetAt(i)->time == tick; ++i)
        if (part.GetAt(i)->type == tn_type::Beatline)
            return true;
    return false;
}

} // namespace

void CTirvonCoreView::BuildSubdivisionMarks()
{
    const CMIDIfile& score = doc_.GetScore();
    if (score.GetPartCount() < 2)
        return;
    std::vector<std::int32_t> offsets;
    for (int mi = 0; mi < Measures().GetMeasureCount(); ++mi) {
        const CVisMeasure& m = Measures().GetMeasure(mi);
        const std::int32_t unit = BeatUnit(doc_, m);
        if (m.beats == 0 || unit <= 0)
            continue;
        const std::int32_t beatLength = BeatLength(m);
        std::int32_t firstBeat = m.startTick;
        if (m.upbeat % unit != 0)
            firstBeat = m.startTick + beatLength - (beatLength > 0 ? m.upbeat % beatLength : 0);
        for (int p = 1; p < score.GetPartCount(); ++p) {
            const CMIDItrack& part = *score.GetPart(p);
            if (part.band < 0 || part.band >= Bands().GetBandCount())
                continue;
            const std::int32_t size = std::abs(Bands().GetBandSize(part.band));
            for (std::int32_t beat = firstBeat; beat + unit <= m.EndTick(); beat += unit) {
                offsets.clear();
                for (int i = part.LowerBound(beat); i < part.GetSize(); ++i) {
                    const CMIDIevent& e = *part.GetAt(i);
                    if (e.time >= beat + unit)
                        break;
                    if (e.type != tn_type::Note || e.GetAttrInt("grace.note") != 0 || tn_words::NoteIsSmall(e))
                        continue;
                    const std::int32_t offset = e.time - beat;
                    if (std::find(offsets.begin(), offsets.end(), offset) == offsets.end())
                        offsets.push_back(offset);
                }
                if (offsets.size() < 2)
                    continue;
                int h = BeamDivision(part, beat, unit);
                if (h == 0) {
                    std::int32_t g = unit;
                    for (const std::int32_t o : offsets)
                        g = Gcd(g, o);
                    h = g > 0 ? unit / g : 0;
                }
                if (h < 2 || !(h == 4 || (GetBeatGroupSize(h) > 0 && h <= 5 && h <= unit)))
                    continue;
                std::bitset<5> filled;
                bool onGrid = true;
                for (const std::int32_t o : offsets) {
                    const std::int64_t scaled = std::int64_t{o} * h;
                    if (scaled % unit != 0) {
                        onGrid = false;
                        break;
                    }
                    filled.set(static_cast<std::size_t>(scaled / unit));
                }
                if (!onGrid)
                    continue;
                for (int k = 1; k < h; ++k) {
                    if (h == 4 ? (k != 2 || filled.count() == 4) : filled.test(static_cast<std::size_t>(k)))
                        continue;
                    const std::int32_t t = beat + unit * k / h;
                    if (HasBeatLineAt(part, t))
                        continue;
                    const bool half = h == 4;
                    const std::int32_t halfWidth = half ? 3 * size : 2 * size;
                    const auto meanAt = [&](int position, std::int32_t& x) {
                        return drawObjects_.GetNoteX(p, beat + unit * position / h, x, 0);
                    };
                    std::int32_t x = 0;
                    bool found = false;
                    if (half && filled.test(2)) {
                        found = drawObjects_.GetNoteX(p, t, x, part.leftHand != 0 ? 1 : -1);
                        x = part.leftHand != 0 ? x + 2 * size + halfWidth : x - 2 * size - halfWidth;
                    } else if (half) {
                        std::int32_t a = 0;
                        std::int32_t b = 0;
                        found = meanAt(0, a) && meanAt(1, b);
                        x = (a + b) / 2;
                    } else {
                        int below = -1;
                        int above = -1;
                        for (int j = k - 1; j >= 0 && below < 0; --j)
                            if (filled.test(static_cast<std::size_t>(j)))
                                below = j;
                        for (int j = k + 1; j < h && above < 0; ++j)
                            if (filled.test(static_cast<std::size_t>(j)))
                                above = j;
                        std::int32_t xb = 0;
                        std::int32_t xa = 0;
                        if (below >= 0 && above >= 0 && meanAt(below, xb) && meanAt(above, xa)) {
                            x = (xb * (above - k) + xa * (k - below)) / (above - below);
                            found = true;
                        } else {
                            std::int64_t sum = 0;
                            int n = 0;
                            for (int j = 0; j < h; ++j) {
                                std::int32_t xj = 0;
                                if (filled.test(static_cast<std::size_t>(j)) && meanAt(j, xj)) {
                                    sum += xj;
                                    ++n;
                                }
                            }
                            found = n > 0;
                            x = n > 0 ? static_cast<std::int32_t>(sum / n) : 0;
                        }
                    }
                    if (!found)
                        continue;
                    const std::int32_t y = m.TickToY(t);
                    CTirvonDrawObject& o = drawObjects_.Acquire(-1, -1, nullptr, t, &m);
                    o.Init(static_cast<std::int16_t>(m.page), tn_kind::Subdivision,
                        {x - halfWidth, y - 100, x + halfWidth, y + 100}, t);
                    o.label = "Q";
                    o.layer = tn_layer::Background;
                }
            }
        }
    }
}
