// The markers of the lyric lines' style profiles, shown while the system
// handler is active on the page that holds the score's sixth beat, and the
// sideways drag of a marker that moves its whole lyric line.
#include "render/core_view.h"

#include "document/tirvon_doc.h"
#include "model/bilingual.h"
#include "model/profile.h"
#include "render/score_layout.h"

#include <cmath>
#include <map>
#include <optional>
#include <set>

namespace {

// The tick of the score's sixth beat and its measure.
std::optional<std::pair<int, const CVisMeasure*>> SixthBeat(const CVisMeasCreator& measures)
{
    // Counts beats across measures until the sixth; a score with fewer beats gives nothing, and
    // then no markers are shown.
    int counted = 0;
    std::int64_t previous = -1;
    for (int i = 0; i < measures.GetMeasureCount(); ++i) {
        const CVisMeasure& m = measures.GetMeasure(i);
        const int beats = m.upbeat != 0 ? m.fullBeats : m.beats;
        // A measure with an upbeat is shorter than its full beats, so the beat length comes from
        // both parts together: length 384 and upbeat 640 over 4 full beats give 256.
        const std::int32_t beatLength = beats > 0 ? (m.length + m.upbeat) / beats : 0;
        if (m.beats == 0 || m.length == 0 || beatLength < 1)
            continue;
        for (int k = 0; k < m.beats; ++k) {
            // Beats after the first move back by the part of a beat that the upbeat cuts off. In
            // that measure 640 % 256 is 128, so the second beat falls on 128 instead of 256.
            const std::int32_t tick = m.startTick + k * beatLength - (k > 0 ? m.upbeat % beatLength : 0);
            // Beats past the end of the measure do not count, nor does a tick that is not later
            // than the last one counted.
            if (tick >= m.EndTick() || tick <= previous)
                continue;
            previous = tick;
            if (++counted == 6)
                return std::pair{tick, &m};
        }
    }
    return std::nullopt;
}

std::string ProfileName(const CMIDIevent& profile)
{
    // One trailing '$' is dropped, so "LYRIC$" and "LYRIC" name the same style.
    std::string name = profile.text;
    if (!name.empty() && name.back() == '$')
        name.pop_back();
    return name;
}

// Whether a drag to the right lowers the x offset of this position.
bool RunsLeftwards(const CObjPos& pos, bool leftHand)
{
    const int sub = pos.GetSubOption();
    switch (pos.GetRefKind()) {
    case CObjPos::KindSystem:
    case CObjPos::KindStaff:
        return sub == 0 || (sub == 2 && leftHand);
    case CObjPos::KindStem:
        return sub == 0 || (sub == 2 && !leftHand) || (sub == 3 && leftHand);
    default:
        return false;
    }
}

} // namespace

// Works the markers out anew at each call, one per lyric style that can be placed on this page.
// They point at the profiles in the document, so they must not be kept across changes to it.
std::vector<SLyricProfileMarker> CTirvonCoreView::GetLyricProfileMarkers(int page)
{
    std::vector<SLyricProfileMarker> markers;
    const auto beat = SixthBeat(Measures());
    if (!beat || beat->second->page != page)
        return markers;
    EnsureCurrent();
    int defaultPart = -1;
    // Styles that no drawn lyric uses are placed as if they belonged to the first part with a
    // band; the search starts at 1 because part 0 holds the profiles.
    for (int i = 1; i < doc_.GetScore().GetPartCount() && defaultPart < 0; ++i)
        if (doc_.GetPart(i)->band >= 0)
            defaultPart = i;
    if (defaultPart < 0)
        return markers;
    std::map<std::string, const CTirvonDrawObject*> names;
    for (const CTirvonDrawObject* o : drawObjects_) {
        if (o->element == nullptr || o->element->type != tn_type::Lyric || o->element->text.empty())
            continue;
        const std::string name = o->element->profile.empty() ? "LYRIC" : o->element->profile.str();
        const auto [it, fresh] = names.try_emplace(name, o);
        // The earliest drawn lyric of a style decides which part its marker belongs to.
        if (!fresh && o->GetTick() < it->second->GetTick())
            it->second = o;
    }
    for (const auto& e : doc_.GetPart(0)->GetElements()) {
        const std::string name = ProfileName(*e);
        // Profiles with a dot in their name get no marker of their own. A style already found on a
        // drawn lyric keeps that object, since try_emplace does not overwrite.
        if (e->type == tn_type::Profile && name.starts_with("LYRIC") && name.find('.') == std::string::npos)
            names.try_emplace(name, nullptr);
    }
    const int tick = beat->first;
    const std::int32_t y = beat->second->TickToY(tick);
    for (const auto& [name, object] : names) {
        CMIDIevent lyric(tn_type::Lyric);
        lyric.profile = name;
        CED_Profile* data = nullptr;
        int index = -1;
        CMIDIevent& profile = doc_.ResolveProfile(&lyric, 0, CED_Profile::AspectPosition, &data, &index);
        // A move names its profile by its index in part 0, so a style that resolves to no element
        // there gets no marker.
        if (index < 0 || index >= doc_.GetPart(0)->GetSize())
            continue;
        const int part = object != nullptr ? object->part : defaultPart;
        SPagePoint size{0, 0};
        STextPlacement placed;
        if (PlaceTextObject(part, lyric, 0, 0, tick, false, size, placed) != 0 || placed.page != page)
            continue;
        const std::int32_t x = (placed.rect.left + placed.rect.right) / 2;
        const std::string description
            = data != nullptr ? PickLanguageText(data->description, doc_.GetServices().texts.language) : std::string();
        // The box is 180 units square and sits above the beat: with the beat at y 1000 it spans
        // 785 to 965.
        markers.push_back(
            {description.empty() ? name : description, {x - 90, y - 215, x + 90, y - 35}, &profile, index, part});
    }
    return markers;
}

bool CTirvonCoreView::HitLyricProfileMarker(SPagePoint point)
{
    if (selection_->GetActiveSlot() != tn_handler::System)
        return false;
    // The right and bottom edges are outside the box, as in FindLyricProfileMove, so both agree on
    // what was hit.
    for (const SLyricProfileMarker& m : GetLyricProfileMarkers(pages_.GetCurrentPage()))
        if (point.x >= m.rect.left && point.x < m.rect.right && point.y >= m.rect.top && point.y < m.rect.bottom)
            return true;
    return false;
}

// Works out the result of a drag without touching the document: it returns a changed copy of the
// profile and the index it belongs to, or nothing if the drag misses the markers or has no
// sideways part.
std::optional<SLyricProfileMove> CTirvonCoreView::FindLyricProfileMove(SPagePoint from, std::int32_t dx)
{
    if (selection_->GetActiveSlot() != tn_handler::System || dx == 0)
        return std::nullopt;
    const std::vector<SLyricProfileMarker> markers = GetLyricProfileMarkers(pages_.GetCurrentPage());
    const SLyricProfileMarker* marker = nullptr;
    for (const SLyricProfileMarker& m : markers)
        if (from.x >= m.rect.left && from.x < m.rect.right && from.y >= m.rect.top && from.y < m.rect.bottom) {
            marker = &m;
            break;
        }
    if (marker == nullptr)
        return std::nullopt;
    std::unique_ptr<CMIDIevent> clone = CMIDIevent::CopyKeepingExtraData(*marker->profile);
    // Taken from the copy, so the position flag set at the end lands there and not on the profile
    // in the document.
    CED_Profile* data = GetProfileData(*clone);
    CMIDIevent lyric(tn_type::Lyric);
    lyric.profile = ProfileName(*marker->profile);
    CObjPos pos = doc_.GetProfileObjPos(&lyric);
    const CMIDItrack* track = doc_.GetPart(marker->part);
    if (RunsLeftwards(pos, track != nullptr && track->leftHand != 0))
        dx = -dx;
    // A negative x means that the value stands in `ref`. The top byte of the word tells whether
    // the offset is a percentage of the band size, and the low 24 bits hold the offset.
    const std::int32_t xWord = pos.x < 0 ? pos.ref : pos.x;
    const bool percent = (static_cast<std::uint32_t>(xWord) >> 24) != 0;
    if (percent) {
        const std::int32_t band = std::max(1, layout_.GetPartBandSize(marker->part));
        // A drag of 45 units at a band size of 300 becomes 15 percent. The lower bound of 1 avoids
        // dividing by zero.
        dx = static_cast<std::int32_t>(std::lround(static_cast<double>(dx) * 100 / band));
    }
    const std::uint32_t flag = percent ? 0x01000000u : 0;
    const std::int32_t yOffset = CObjPos::Offset24(pos.y < 0 ? pos.ref : pos.y);
    // The mask packs a negative offset into 24 bits without spilling into the flag byte: -5
    // becomes 0xFFFFFB, or 0x01FFFFFB as a percentage.
    pos.x = static_cast<std::int32_t>(((static_cast<std::uint32_t>(CObjPos::Offset24(xWord) + dx)) & 0xFFFFFF) | flag);
    pos.y = static_cast<std::int32_t>((static_cast<std::uint32_t>(yOffset) & 0xFFFFFF) | flag);
    clone->pos[0] = pos;
    if (data != nullptr)
        data->flags |= CED_Profile::AspectPosition;
    return SLyricProfileMove{marker->profileIndex, std::move(clone)};
}
