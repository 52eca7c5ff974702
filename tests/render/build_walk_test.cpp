// The build protocol's walk, against a target that records its calls.
#include "build_fixture.h"

#include "model/element_views.h"
#include "render/build_target.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using build_test::BuildFixture;
using build_test::element;
using build_test::note;

// Writes each call as one string into a single list, so that comparing the list checks order,
// repeats and omissions at once. Elements appear as part:index.
class RecordingTarget final : public IDrawObjectBuildTarget {
public:
    std::vector<std::string> calls;
    // The answer EnsureLayout gives; false makes the walk end there.
    bool layoutReady = true;

    bool EnsureLayout() override
    {
        calls.push_back("EnsureLayout");
        return layoutReady;
    }
    void BeginBuild(const platform::TextMetrics&) override { calls.push_back("BeginBuild"); }
    void EndBuild() override { calls.push_back("EndBuild"); }
    void BeginPart() override { calls.push_back("BeginPart"); }
    void EndPart(int part, int endTick) override
    {
        calls.push_back("EndPart " + std::to_string(part) + " " + std::to_string(endTick));
    }
    void ApplyLayoutOption(const CMIDIevent& option) override
    {
        calls.push_back("Option " + std::to_string(AsOption(option).Number()));
    }
    void AddNote(int part, CMIDIevent&, int index) override { calls.push_back(Ref("Note", part, index)); }
    void AddBeam(int part, CMIDIevent&, int index) override { calls.push_back(Ref("Beam", part, index)); }
    void AddStem(int part, int index) override { calls.push_back(Ref("Stem", part, index)); }
    void EndFirstPass() override { calls.push_back("EndFirstPass"); }
    void BuildMeasureGrid() override { calls.push_back("Grid"); }
    void BeginPartSecondPass() override { calls.push_back("SecondPass"); }
    void BuildEvent(CMIDIevent& e, int part, int index) override
    {
        // The type number is added because this one call serves elements of different types.
        calls.push_back(Ref("Event", part, index) + " " + std::to_string(e.type));
    }
    void FinishBuild() override { calls.push_back("FinishBuild"); }

private:
    static std::string Ref(const char* what, int part, int index)
    {
        return std::string(what) + " " + std::to_string(part) + ":" + std::to_string(index);
    }
};

class BuildWalk : public BuildFixture {
protected:
    RecordingTarget target;

    void Walk() { WalkDocumentIntoTarget({*doc, metrics, target}); }
};

TEST_F(BuildWalk, CallsTheTargetInProtocolOrderAndLeavesPartsWithoutBandOut)
{
    Add(0, element(tn_type::Option, 0, {1, 5}));
    Add(1, note(0, 60, 480));
    Add(1, element(tn_type::Beam, 0, {0, 1}));
    Add(1, element(tn_type::Stem, 0, {0, 0, 0, 0, 0}));
    const int unbanded = AddPart(-1);
    Add(unbanded, note(0, 62, 480));
    // Has to follow the adding: it normalizes the parts and makes the automatic beam, which
    // settles the indices expected below. At tick 0 the stem comes first, then the beams, then the
    // note, although the note was added first.
    LayOut(kBar);
    Walk();
    // The layout gave the banded part its automatic beam by the meter
    // (element 1, before the beam of the fixture); the unbanded part has none.
    const std::vector<std::string> expected{"EnsureLayout", "BeginBuild", "BeginPart", "Option 1", "EndPart 0 1920",
        "BeginPart", "Stem 1:0", "Beam 1:1", "Beam 1:2", "Note 1:3", "EndPart 1 1920", "EndFirstPass", "Grid",
        "SecondPass", "Event 0:0 4254", "SecondPass", "Event 1:0 4256", "Event 1:1 4248", "Event 1:2 4248",
        "Event 1:3 144", "SecondPass", "FinishBuild", "EndBuild"};
    // Part 2, without a band, has no BeginPart or EndPart, and its second pass opens without
    // events. The grid is built once, after the first pass over the other two parts and before the
    // first second pass.
    EXPECT_EQ(target.calls, expected);
}

TEST_F(BuildWalk, StopsWhenTheTargetHadToLayTheScoreOutAgain)
{
    LayOut(kBar);
    target.layoutReady = false;
    Walk();
    // EndBuild is absent too: the walk stopped before BeginBuild, so there is no build to close.
    EXPECT_EQ(target.calls, std::vector<std::string>{"EnsureLayout"});
}

TEST(BuildDiagnostics, SummaryGivesEachTextOnceWithItsCount)
{
    CBuildDiagnostics d;
    d.Add("Internal Error: TDO is null in ProcessStems");
    d.Add("te groot");
    d.Add("Internal Error: TDO is null in ProcessStems");
    // The texts stand in the order in which they first appeared, joined by line breaks, and a text
    // added only once gets no count.
    EXPECT_EQ(d.Summary(), "Internal Error: TDO is null in ProcessStems (2x)\nte groot");
}

} // namespace
