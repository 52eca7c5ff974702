// Elements and lists of elements for test scores, built field by field.
#pragma once

#include "model/element.h"
#include "model/element_views.h"
#include "model/midi_file.h"
#include "model/part.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testdata {

// An element of `type` at `time` with the data words given (ndata is their
// count), a text and a channel (-1 none).
inline std::unique_ptr<CMIDIevent> element(std::uint16_t type, int time, std::initializer_list<int> data = {},
    std::string text = {}, int channel = -1)
{
    auto e = std::make_unique<CMIDIevent>(type);
    e->time = time;
    e->channel = static_cast<std::int8_t>(channel);
    e->text = std::move(text);
    SetDataWords(*e, data);
    return e;
}

template <typename... Elements>
std::vector<std::unique_ptr<CMIDIevent>> elements(Elements&&... items)
{
    std::vector<std::unique_ptr<CMIDIevent>> list;
    (list.push_back(std::forward<Elements>(items)), ...);
    return list;
}

// Appends a part holding `elements`, each added in `addMode` (CMIDItrack::Add).
inline CMIDItrack& addPart(CMIDIfile& score, std::vector<std::unique_ptr<CMIDIevent>> elements, AddMode addMode)
{
    auto part = std::make_unique<CMIDItrack>();
    for (auto& e : elements)
        part->Add(addMode, std::move(e));
    score.parts.push_back(std::move(part));
    return *score.parts.back();
}

} // namespace testdata
