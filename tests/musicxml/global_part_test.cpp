/*
 * Checks how a marker is put into the global part when others are already there. Each case fills
 * the part, makes one replacing call, then compares a text dump and whether the first element is
 * still the same object.
 */
#include "musicxml/import_context.h"

#include "converter_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A marker at `tick` with `text` and the template depth `level`.
struct SMarker {
    std::int32_t tick = 1920;
    std::string text = "end";
    std::int8_t level = 0;
};

struct ReplaceCase {
    const char* name;
    std::vector<SMarker> held;
    SMarker added;
    const char* global;
    // The first held marker is still the part's first element.
    bool keepsTheHeldOne;
};

class GlobalPartReplace : public testing::TestWithParam<ReplaceCase> {};

TEST_P(GlobalPartReplace, KeepsOnlyAnEqualLoneElementAndReplacesEveryOther)
{
    ConverterFixture f;
    const auto marker = [&f](const SMarker& each) {
        auto element = NewElement(f.context, tn_type::Marker);
        element->time = each.tick;
        element->level = each.level;
        return element;
    };
    for (const SMarker& each : GetParam().held) {
        auto element = marker(each);
        element->text = each.text;
        f.GlobalPart().Add(AddMode::Insert, std::move(element));
    }
    // The dump cannot tell a kept marker from an equal new one, so the address is remembered
    // before the call.
    const CMIDIevent* first = f.GlobalPart().GetAt(0);
    ReplaceInGlobalPart(f.context, marker(GetParam().added), GetParam().added.text);
    EXPECT_EQ(DumpPart(f.GlobalPart()), GetParam().global);
    EXPECT_EQ(f.GlobalPart().GetAt(0) == first, GetParam().keepsTheHeldOne);
}

// An empty brace pair is the default marker: tick 1920, "end", level 0. Two equal held markers
// collapse into one new element. A marker at another tick or level stays beside the added one; at
// tick 960 the new one sorts first, so the flag is false although the held marker survives.
INSTANTIATE_TEST_SUITE_P(Markers, GlobalPartReplace,
    testing::Values(ReplaceCase{"TheSameMarker", {{}}, {}, "Marker@1920 \"end\"", true},
        ReplaceCase{"AnotherText", {{}}, {1920, "repeat"}, "Marker@1920 \"repeat\"", false},
        ReplaceCase{"NoText", {{}}, {1920, ""}, "Marker@1920", false},
        ReplaceCase{"TwoHeld", {{}, {}}, {}, "Marker@1920 \"end\"", false},
        ReplaceCase{"AnotherTick", {{}}, {960, "end"}, "Marker@960 \"end\"; Marker@1920 \"end\"", false},
        // A merged template's marker is no marker of the score's own.
        ReplaceCase{"AnotherLevel", {{1920, "end", 1}}, {}, "Marker@1920 \"end\"; Marker@1920 \"end\"", true}),
    [](const testing::TestParamInfo<ReplaceCase>& info) { return std::string(info.param.name); });

} // namespace
