// The one text form of elements for test expectations: a line per element
// that a failing comparison prints readably, and an element's data words.
#pragma once

#include "model/element.h"
#include "model/part.h"

#include <cstdio>
#include <string>
#include <vector>

namespace testdata {

// The words in use, "a,b,c"; empty without any.
inline std::string dataWords(const CMIDIevent& e)
{
    std::string words;
    for (int i = 0; i < e.ndata; ++i)
        words += (i == 0 ? "" : ",") + std::to_string(e.data[static_cast<std::size_t>(i)]);
    return words;
}

// Fields a summary line shows besides time, type, data, duration and text.
enum SummaryField : unsigned {
    WithChannel = 0x01,   // " c<channel>" after the type, for a channel of 0 or more
    WithLevel = 0x02,     // " L<level>" for a template level
    WithSelection = 0x04, // " *" for a selected element
};

// "time type [cC] [data,...] [dDuration] ['text'] [Ln] [*]", the type in hex:
// "96 90 c1 62,80 d96".
inline std::string summary(const CMIDIevent& e, unsigned fields)
{
    char type[8];
    std::snprintf(type, sizeof type, "%02X", e.type);
    std::string line = std::to_string(e.time) + " " + type;
    if ((fields & WithChannel) != 0 && e.channel >= 0)
        line += " c" + std::to_string(e.channel);
    if (e.ndata > 0)
        line += " " + dataWords(e);
    if (e.duration != 0)
        line += " d" + std::to_string(e.duration);
    if (!e.text.empty())
        line += " '" + e.text + "'";
    if ((fields & WithLevel) != 0 && e.level != 0)
        line += " L" + std::to_string(e.level);
    if ((fields & WithSelection) != 0 && e.selected != 0)
        line += " *";
    return line;
}

inline std::vector<std::string> summary(const CMIDItrack& part, unsigned fields)
{
    std::vector<std::string> lines;
    for (const auto& e : part.GetElements())
        lines.push_back(summary(*e, fields));
    return lines;
}

} // namespace testdata
