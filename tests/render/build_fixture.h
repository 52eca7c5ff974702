// A document with the real score layout, in-memory settings and scripted
// prompts, for the tests of draw objects and their build; with builders of
// the elements those tests place.
#pragma once

#include "document/tirvon_doc.h"
#include "model/element_types.h"
#include "platform/prompts.h"
#include "platform/settings.h"
#include "platform/text_metrics.h"
#include "render/layout_fonts.h"
#include "render/score_layout.h"

#include "score_builders.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace build_test {

using testdata::element;

inline std::unique_ptr<CMIDIevent> note(int time, int key, int duration, int shape = 0, int voice = 0)
{
    auto e = element(tn_type::Note, time, {key, 80, 0, shape, voice});
    e->duration = duration;
    return e;
}

inline std::unique_ptr<CMIDIevent> meter(int time, int numerator, int exponent)
{
    return element(tn_type::TimeSig, time, {numerator, exponent, 24, 8});
}

class BuildFixture : public ::testing::Test {
protected:
    static constexpr int kBar = 1920; // a 4/4 measure at 480 ticks per quarter

    BuildFixture()
        : doc(std::make_unique<CTirvonDoc>(SDocServices{settings, prompts, MakeScoreLayoutFactory(&fonts)}))
    {
        doc->GetScore().division = 480;
        doc->GetScore().parts.push_back(std::make_unique<CMIDItrack>());
        AddPart(0);
    }

    CMIDItrack& Part(int i) { return *doc->GetScore().parts.at(static_cast<std::size_t>(i)); }
    // A music part on `band` (negative: none); returns its index.
    int AddPart(int band, bool leftHand = false)
    {
        auto part = std::make_unique<CMIDItrack>();
        part->band = band;
        part->leftHand = leftHand ? 1 : 0;
        doc->GetScore().parts.push_back(std::move(part));
        return doc->GetScore().GetPartCount() - 1;
    }
    void Add(int part, std::unique_ptr<CMIDIevent> e) { Part(part).Add(AddMode::Insert, std::move(e)); }

    // Brings the document's state in line with its parts and lays the
    // measures out for a score of at least `length` ticks.
    void LayOut(int length)
    {
        for (int i = 0; i < doc->GetScore().GetPartCount(); ++i)
            doc->NormalizeTrack(i);
        if (Part(1).end < length)
            Part(1).end = length;
        doc->LayOutMeasures();
    }

    // Every layout gives each part on a staff band its automatic beams by the
    // meter. The index an element of `part` has among the elements the test
    // added, those beams not counted; and the element at such an index.
    int OwnIndex(int part, int index)
    {
        int own = index;
        for (int i = 0; i < index; ++i)
            own -= IsAutomaticBeam(*Part(part).GetAt(i)) ? 1 : 0;
        return own;
    }
    CMIDIevent* Own(int part, int ownIndex)
    {
        for (int i = 0; i < Part(part).GetSize(); ++i) {
            CMIDIevent* e = Part(part).GetAt(i);
            if (!IsAutomaticBeam(*e) && ownIndex-- == 0)
                return e;
        }
        return nullptr;
    }
    static bool IsAutomaticBeam(const CMIDIevent& e)
    {
        return e.type == tn_type::Beam && e.GetAttrInt("beam.auto_meter") != 0;
    }

    const CVisMeasCreator& Measures() { return ScoreLayoutOf(*doc).GetMeasures(); }
    const CLayoutGenerator& Bands() { return ScoreLayoutOf(*doc).GetBands(); }

    platform::MemorySettings settings;
    platform::ScriptedPrompts prompts;
    CFixedLayoutFonts fonts;
    platform::FixedTextMetrics metrics;
    std::unique_ptr<CTirvonDoc> doc;
};

} // namespace build_test
