/*
 * Builds stem and beam elements and edits a stem's length, hidden flag and bends directly in the
 * element it is given. Nothing here records undo: a caller either edits a clone and uses
 * SameContent to see whether a step is worth recording, or edits the live element and puts it back
 * with SaveWords and RestoreWords.
 */
#include "interaction/stem_elements.h"

#include "model/attribute_keys.h"
#include "model/element.h"
#include "model/element_types.h"
#include "model/element_views.h"

#include <algorithm>

namespace stem_edit {

namespace {

// Points count from 0 but keys from 1: point 0 gives "stem.bend1".
std::string BendKey(int point)
{
    return "stem.bend" + std::to_string(point + 1);
}
} // namespace

bool IsStem(const CMIDIevent* element)
{
    return element != nullptr && element->type == tn_type::Stem;
}

bool IsHidden(const CMIDIevent& stem)
{
    return tn_attr::StemHidden.Of(stem);
}

void SetStemLength(CMIDIevent& stem, int length)
{
    StemView view = AsStem(stem);
    view.SetExtension(std::max(0, length));
    view.KeepWords(kStemWords);
    // Length 0 always becomes a hidden stem here, so this setter cannot bring back the automatic
    // length; -5 is stored as 0 and hidden.
    tn_attr::StemHidden.Set(stem, length <= 0);
}

void SetStemBendMode(CMIDIevent& stem, bool middle)
{
    stem.attributes[tn_attr::StemBendMode.key] = middle ? "middle" : "end";
}

void ClearStemBends(CMIDIevent& stem)
{
    for (int point = 0; point < 2; ++point) {
        const std::string key = BendKey(point);
        for (const char* suffix : {"", ".x", ".y", ".strength"})
            stem.attributes.erase(key + suffix);
    }
}

std::unique_ptr<CMIDIevent> MakeStem(std::int32_t tick, std::int32_t length)
{
    auto stem = std::make_unique<CMIDIevent>(tn_type::Stem);
    stem->time = tick;
    // The length goes in unclamped and the hidden flag is not set, so a length of 0 makes an
    // automatic stem.
    SetDataWords(*stem, {0, 0, 0, 0, length, 0});
    return stem;
}

std::unique_ptr<CMIDIevent> MakeBeam(std::int32_t tick, std::int32_t duration, bool once)
{
    auto beam = std::make_unique<CMIDIevent>(tn_type::Beam);
    beam->time = tick;
    beam->duration = duration;
    SetDataWords(*beam, {0, once ? WordOf(BeamFlag::Once) : 0});
    static_assert(BeamView::FlagsWord == 1);
    return beam;
}

bool SameContent(const CMIDIevent& a, const CMIDIevent& b)
{
    if (a.type != b.type || a.time != b.time || a.duration != b.duration || a.ndata != b.ndata || a.text != b.text
        || a.profile != b.profile || a.pos != b.pos || a.attributes != b.attributes)
        return false;
    // Words beyond ndata are ignored, and the clamp keeps a bad count inside the array.
    const auto words = static_cast<std::size_t>(std::clamp<int>(a.ndata, 0, CMIDIevent::MaxData));
    return std::equal(a.data.begin(), a.data.begin() + static_cast<std::ptrdiff_t>(words), b.data.begin());
}

SStemWords SaveWords(const CMIDIevent& stem)
{
    return {stem.ndata, stem.data, stem.attributes};
}

void RestoreWords(CMIDIevent& stem, const SStemWords& words)
{
    stem.ndata = words.ndata;
    stem.data = words.data;
    stem.attributes = words.attributes;
}

} // namespace stem_edit
