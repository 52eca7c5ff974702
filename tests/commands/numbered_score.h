// A document with the real measure layout, for the measure-number tests:
// 4/4 measures at 480 ticks per quarter, and the texts of its part 0.
#pragma once

#include "commands/measure_numbers.h"
#include "document/tirvon_doc.h"
#include "model/element_types.h"
#include "platform/prompts.h"
#include "platform/settings.h"
#include "render/layout_fonts.h"
#include "render/score_layout.h"
#include "score_builders.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace commandstest {

constexpr int kBar = 1920; // a 4/4 measure at 480 ticks per quarter

class NumberedScore : public ::testing::Test {
protected:
    NumberedScore() : doc(SDocServices{settings, prompts, MakeScoreLayoutFactory(&fonts)})
    {
        doc.GetScore().division = 480;
        doc.GetScore().parts.push_back(std::make_unique<CMIDItrack>());
        doc.GetScore().parts.push_back(std::make_unique<CMIDItrack>());
    }

    // Lays out a score of `bars` 4/4 measures.
    void LayOut(int bars)
    {
        for (int i = 0; i < doc.GetScore().GetPartCount(); ++i)
            doc.NormalizeTrack(i);
        doc.GetScore().parts[1]->end = bars * kBar;
        doc.LayOutMeasures();
    }

    CMIDItrack& Global() { return *doc.GetScore().parts[0]; }
    void AddGlobal(std::unique_ptr<CMIDIevent> e) { Global().Add(AddMode::Insert, std::move(e)); }

    static std::unique_ptr<CMIDIevent> Text(int time, std::string profile, std::string text, int level = 0)
    {
        auto e = testdata::element(tn_type::Text, time, {}, std::move(text));
        e->profile = std::move(profile);
        e->level = static_cast<std::int8_t>(level);
        return e;
    }

    // The text elements of part 0 as "tick profile 'text' level", suppressed
    // ones marked.
    std::vector<std::string> Texts()
    {
        std::vector<std::string> texts;
        for (int i = 0; i < Global().GetSize(); ++i) {
            const CMIDIevent& e = *Global().GetAt(i);
            if (e.TypeCode() != tn_type::Text)
                continue;
            std::string line = std::to_string(e.time) + " " + e.profile + " '" + e.text + "' ";
            line += std::to_string(e.level);
            if (e.GetAttrInt(measnum::SuppressedKey) != 0)
                line += " off";
            texts.push_back(line);
        }
        return texts;
    }

    // The measure indexes that carry a number.
    std::vector<int> NumberedMeasures()
    {
        std::vector<int> indexes;
        for (const std::string& line : Texts())
            indexes.push_back(std::stoi(line) / kBar);
        return indexes;
    }

    platform::MemorySettings settings;
    platform::ScriptedPrompts prompts;
    CFixedLayoutFonts fonts;
    CTirvonDoc doc;
};

} // namespace commandstest
