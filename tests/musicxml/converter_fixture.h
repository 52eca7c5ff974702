// A score, an import state and a converter context as the import driver sets
// them up for the first staff of the first part, for running one converter on
// a few lines of MusicXML; and a one-line dump of a part's elements that the
// tests compare.
#pragma once

#include "musicxml/import_context.h"

#include "element_dump.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ConverterFixture {
public:
    SMusicXmlImport state;
    CMIDIfile score;
    SXmlImportContext context;

    ConverterFixture()
    {
        score.division = 480;
        score.parts.push_back(std::make_unique<CMIDItrack>());
        score.parts.push_back(std::make_unique<CMIDItrack>());
        auto map = std::make_unique<SPartMap>();
        map->part = score.parts[1].get();
        state.partMaps.push_back(std::move(map));
        context.score = &score;
        context.globalPart = score.parts[0].get();
        context.currentPartMap = state.partMaps[0].get();
        context.measureLength = score.division * 4;
    }

    CMIDItrack& GlobalPart() { return *score.parts[0]; }
    CMIDItrack& FirstPart() { return *state.partMaps[0]->part; }

    // Parses `xml` and makes its root element the current node; the
    // document lives as long as the fixture.
    void Load(std::string_view xml)
    {
        auto document = platform::xml::Document::loadBytes(xml);
        ASSERT_TRUE(document.ok()) << document.error().reason;
        documents_.push_back(std::move(document).value());
        context.currentNode = documents_.back().documentElement();
    }

    // Loads `xml` and runs `converter` on it at `tick`.
    template <typename Converter>
    void Convert(Converter converter, std::string_view xml, std::int32_t tick = 0)
    {
        Load(xml);
        context.currentTick = tick;
        converter(state, context);
    }

private:
    std::vector<platform::xml::Document> documents_;
};

// One element as "Type@tick", then "+duration", "(data words)", the text in
// quotes, "/profile", "^note:key" for a position on a note, "{key=value}" for
// each attribute, when present.
inline std::string DumpElement(const CMIDIevent& element)
{
    static const std::map<std::uint16_t, std::string> kNames{
        {tn_type::Text, "Text"}, {tn_type::Lyric, "Lyric"}, {tn_type::Marker, "Marker"},
        {tn_type::Tempo, "Tempo"}, {tn_type::TimeSig, "TimeSig"}, {tn_type::Note, "Note"},
        {tn_type::Controller, "Controller"}, {tn_type::RichText, "TN:Text"}, {tn_type::Symbol, "Symbol"},
        {tn_type::Slur, "Slur"}, {tn_type::Crescendo, "Crescendo"}, {tn_type::Beam, "Beam"},
        {tn_type::Stem, "Stem"}};
    const auto name = kNames.find(element.TypeCode());
    std::string dump = (name != kNames.end() ? name->second : std::to_string(element.type)) + "@"
        + std::to_string(element.time);
    if (element.duration != 0)
        dump += "+" + std::to_string(element.duration);
    if (element.ndata > 0)
        dump += "(" + testdata::dataWords(element) + ")";
    if (!element.text.empty())
        dump += " \"" + element.text + "\"";
    if (!element.profile.empty())
        dump += " /" + element.profile;
    if (element.pos[0].GetRefKind() == CObjPos::KindNote)
        dump += " ^note:" + std::to_string(element.pos[0].GetRefOffset());
    for (const auto& [key, value] : element.attributes)
        dump += " {" + key + "=" + value + "}";
    return dump;
}

// Every element of the part in order, "; " between them.
inline std::string DumpPart(const CMIDItrack& part)
{
    std::string dump;
    for (const auto& element : part.GetElements())
        dump += (dump.empty() ? "" : "; ") + DumpElement(*element);
    return dump;
}
