// A document over in-memory settings and scripted prompts, with a stand-in
// for the layout and the views, and small builders of elements and scores.
#pragma once

#include "document/tirvon_doc.h"
#include "platform/errors.h"
#include "platform/prompts.h"
#include "platform/settings.h"

#include "element_dump.h"
#include "score_builders.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace doc_test {

// A staff-band layout of a fixed number of bands and a first measure of a
// fixed length; it accepts every staff setup but "bad". Its measures are the
// ones a test puts in.
class StubLayout final : public CDocLayout {
public:
    int bands = 3;
    int mainBand = 0;
    int firstMeasure = 1920;
    int measureNumberOffset = 0;
    std::string staffSetup = "default";
    int staffSetupChanges = 0;
    std::vector<SMeasureMeter> measures;

    int GetBandCount() const override { return bands; }
    int GetMainBand() const override { return mainBand; }
    std::string GetStaffSetup() const override { return staffSetup; }
    bool SetStaffSetup(std::string_view text, double) override
    {
        ++staffSetupChanges;
        staffSetup = text == "bad" ? "default" : std::string(text);
        return text != "bad";
    }
    int GetBandLowestKey(int band) const override { return band >= 0 && band < bands ? 36 : -1; }
    int GetFirstMeasureLength() const override { return firstMeasure; }
    void SetMeasureNumberOffset(int offset) override { measureNumberOffset = offset; }
    int BuildMeasureLayout() override { return -1; }
    int GetMeasureCount() const override { return static_cast<int>(measures.size()); }
    SMeasureMeter GetMeasureMeter(int index) const override { return measures.at(static_cast<std::size_t>(index)); }
};

// Records updates; takes user-interface atoms the way the lyric entry does,
// exchanging the atom's text with the text it holds.
class StubViews final : public CDocViews {
public:
    std::vector<ViewHint> hints;
    std::string entryText;
    int undoAtoms = 0;

    void UpdateAllViews(const void*, ViewHint hint) override { hints.push_back(hint); }
    void OnUndoApplied(CDocAtomAction& atom) override
    {
        ++undoAtoms;
        entryText = atom.text;
    }
};

class DocFixture : public ::testing::Test {
protected:
    platform::MemorySettings settings;
    platform::ScriptedPrompts prompts;
    StubLayout* layout = nullptr; // owned by the document
    // What the documents made next get in their services.
    CTemplateDialogs* templateDialogs = nullptr;
    STextConventions texts;

    std::unique_ptr<CTirvonDoc> makeDocument()
    {
        SDocServices services{settings, prompts, [this](CTirvonDoc&) {
                                  auto made = std::make_unique<StubLayout>();
                                  layout = made.get();
                                  return made;
                              }};
        services.templateDialogs = templateDialogs;
        services.texts = texts;
        return std::make_unique<CTirvonDoc>(services);
    }
};

using testdata::element;
using testdata::elements;

inline std::unique_ptr<CMIDIevent> note(int time, int key, int duration, int velocity = 80)
{
    auto e = element(tn_type::Note, time, {key, velocity});
    e->duration = duration;
    return e;
}

inline std::unique_ptr<CMIDIevent> atLevel(std::unique_ptr<CMIDIevent> e, int level)
{
    e->level = static_cast<std::int8_t>(level);
    return e;
}

// Appends a part holding `elements` in part order, as a reader leaves it.
inline CMIDItrack& addPart(CMIDIfile& score, std::vector<std::unique_ptr<CMIDIevent>> elements = {})
{
    return testdata::addPart(score, std::move(elements), AddMode::Insert);
}

// Brings the document's state in line with its parts, as opening does.
inline void settle(CTirvonDoc& doc)
{
    for (int i = 0; i < doc.GetScore().GetPartCount(); ++i)
        doc.NormalizeTrack(i);
    doc.ValidatePartStaffs();
}

// One line per element (testdata::summary) with "L1" for a template level
// and, unless left out, "*" for a selected element.
inline std::string summary(const CMIDIevent& e, bool withSelection = true)
{
    return testdata::summary(e, testdata::WithLevel | (withSelection ? testdata::WithSelection : 0u));
}

inline std::vector<std::string> summary(const CMIDItrack& part)
{
    return testdata::summary(part, testdata::WithLevel | testdata::WithSelection);
}

// Every part's elements, one line each, parts separated by "--"; the
// selection is not shown.
inline std::string scoreText(const CMIDIfile& score)
{
    std::string text;
    for (const auto& part : score.parts) {
        for (const auto& e : part->GetElements())
            text += summary(*e, false) + "\n";
        text += "--\n";
    }
    return text;
}

// The part fields that the file does not hold directly.
inline std::string headers(const CMIDIfile& score)
{
    std::string text;
    for (const auto& part : score.parts) {
        text += part->name + " band " + std::to_string(part->band) + " offset " + std::to_string(part->pitchOffset)
            + " channel " + std::to_string(part->channel) + " program " + std::to_string(part->program) + " active "
            + std::to_string(part->active) + " left " + std::to_string(part->leftHand) + " end "
            + std::to_string(part->end) + "\n";
    }
    return text;
}

} // namespace doc_test
