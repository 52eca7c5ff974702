#include "model/factories.h"

#include "model/element_types.h"
#include "platform/numbers.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

// Reference kind "note" of a position, and the sub-option beat lines use.
constexpr int NoteKind = 0;
constexpr int BeatlineSide = 3;

constexpr std::int32_t PedalValueDown = 127;

// A line spans from three keys below to three keys above the target key.
constexpr std::int32_t LineHalfSpan = 3;

// key + delta without overflow: a far-off key stays at the end of the range.
std::int32_t ShiftedKey(std::int32_t key, std::int32_t delta)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{key} + delta,
        std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// data0 to data5 of the stem shape presets 1 to 9, in palette order.
using StemShape = std::array<std::int32_t, 6>;
constexpr std::array<StemShape, 9> StemPresets = {{
    {150, 200, 0, -100, 0, 0},  // bended up at end
    {100, 400, -100, 0, 0, 0},  // bended up at middle
    {150, 200, 0, 100, 0, 0},   // bended down at end
    {100, 400, 100, 0, 0, 0},   // bended down at middle
    {0, 0, 0, 0, 300, 0},       // short stem
    {0, 0, 0, -200, 0, 2},      // arpeggio up, before
    {0, 0, 0, 200, 0, 2},       // arpeggio down, from
    {0, 0, 0, -200, 0, 3},      // arpeggio down, before
    {0, 0, 0, 200, 0, 3},       // arpeggio up, from
}};

std::unique_ptr<CMIDIevent> NewElement(std::uint16_t type, std::int32_t tick)
{
    auto element = std::make_unique<CMIDIevent>(type, 0);
    element->time = tick;
    return element;
}

std::unique_ptr<CMIDIevent> NewOneValueElement(std::uint16_t type, std::int32_t tick,
    std::int32_t value)
{
    auto element = NewElement(type, tick);
    element->data[0] = value;
    element->ndata = 1;
    return element;
}

} // namespace

std::unique_ptr<CMIDIevent> CreateBeatlineElement(std::int32_t tick, std::int32_t keyOffset,
    std::int32_t length)
{
    auto element = NewOneValueElement(tn_type::Beatline, tick, length);
    element->pos[0].Set(NoteKind, keyOffset, BeatlineSide, 0, 0, false);
    return element;
}

std::unique_ptr<CMIDIevent> CreateControllerElement(std::int32_t tick, std::string_view code)
{
    auto element = NewElement(tn_type::Controller, tick);
    element->data[0] = platform::atoiCompat(code.empty() ? code : code.substr(1));
    element->data[1] = !code.empty() && code.front() == '!' ? 0 : PedalValueDown;
    element->ndata = 2;
    return element;
}

std::unique_ptr<CMIDIevent> CreateCrescendoElement(std::int32_t tick, std::int32_t duration,
    std::int32_t kind)
{
    auto element = NewOneValueElement(tn_type::Crescendo, tick, kind);
    element->duration = duration;
    return element;
}

std::unique_ptr<CMIDIevent> CreateLineElement(std::int32_t tick, std::int32_t keyOffset,
    std::int32_t style)
{
    auto element = NewOneValueElement(tn_type::Line, tick, style);
    element->pos[0].Set(NoteKind, ShiftedKey(keyOffset, -LineHalfSpan), 0, 0, 0, false);
    element->pos[1].Set(NoteKind, ShiftedKey(keyOffset, LineHalfSpan), 0, 0, 0, false);
    return element;
}

std::unique_ptr<CMIDIevent> CreateSlurElement(std::int32_t tick, std::int32_t duration)
{
    auto element = NewOneValueElement(tn_type::Slur, tick, duration / 2);
    element->duration = duration;
    return element;
}

std::unique_ptr<CMIDIevent> CreateStemElement(std::int32_t tick, int preset)
{
    if (preset < 1 || preset > static_cast<int>(StemPresets.size()))
        return nullptr;
    auto element = NewElement(tn_type::Stem, tick);
    const StemShape& shape = StemPresets[static_cast<std::size_t>(preset - 1)];
    for (std::size_t i = 0; i < shape.size(); ++i)
        element->data[i] = shape[i];
    element->ndata = static_cast<std::int8_t>(shape.size());
    return element;
}

std::unique_ptr<CMIDIevent> CreateSymbolElement(std::int32_t tick, std::string_view symbol,
    std::string_view profile)
{
    auto element = NewElement(tn_type::Symbol, tick);
    element->text = symbol;
    element->profile = profile;
    return element;
}

std::unique_ptr<CMIDIevent> CreateElement(std::uint16_t type, std::int32_t tick,
    std::string_view text)
{
    auto element = NewElement(type, tick);
    const std::size_t dot = text.find('.', 1);
    if (dot == std::string_view::npos) {
        element->text = text;
    } else {
        element->profile = text.substr(0, dot);
        element->text = text.substr(dot + 1);
    }
    return element;
}
