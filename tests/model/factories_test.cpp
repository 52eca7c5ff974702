/*
 * Runs the element factories from tables and compares the fields of each result with literal
 * values. One table pairs a deferred factory call with the full set of expected fields, so a
 * factory that touches a field outside its preset fails too. A second table covers the numbered
 * stem presets, and a last test covers numbers outside their range, which give a null pointer.
 * Position references are compared as packed words, built here by NoteRef.
 */
#include "model/factories.h"

#include "model/element_types.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>
#include <ostream>
#include <string>

namespace {

// The fields a preset sets; everything else must keep its default.
struct Expected {
    std::uint16_t type;
    std::int32_t time;
    std::int32_t duration;
    int ndata;
    // Words past these six are expected to be 0, so a row lists no more than its factory sets. A
    // shorter list is filled up with zeros by the language.
    std::array<std::int32_t, 6> data;
    std::string text;
    std::string profile;
    // Positions after the second are expected to have a reference of 0, and x and y are expected
    // to be 0 for each position.
    std::array<std::uint32_t, 2> refWords;  // pos0 and pos1 reference words
};

struct FactoryCase {
    const char* name;
    // Holding the call in a function lets factories with different parameters share one table, and
    // the element is made when the test runs, not when the table is built.
    std::function<std::unique_ptr<CMIDIevent>()> make;
    Expected expected;
};

std::ostream& operator<<(std::ostream& out, const FactoryCase& c)
{
    return out << c.name;
}

// Packs a reference as the file's words hold it: 4 plus sub in the top byte and the key in the low
// 24 bits. NoteRef(3, 60) is 0x0700003C. The mask keeps the sign bits of a negative key out of the
// top byte, so NoteRef(0, -2) is 0x04FFFFFE.
constexpr std::uint32_t NoteRef(std::uint32_t sub, std::int32_t key)
{
    return ((4u + sub) << 24) | (static_cast<std::uint32_t>(key) & 0xFFFFFFu);
}

class Factories : public ::testing::TestWithParam<FactoryCase> {};

TEST_P(Factories, SetThePresetFieldsAndLeaveTheRest)
{
    const auto element = GetParam().make();
    // Fatal on purpose, as the checks below dereference the pointer.
    ASSERT_NE(element, nullptr);
    const Expected& want = GetParam().expected;
    EXPECT_EQ(element->type, want.type);
    EXPECT_EQ(element->time, want.time);
    EXPECT_EQ(element->duration, want.duration);
    EXPECT_EQ(element->ndata, want.ndata);
    for (std::size_t i = 0; i < element->data.size(); ++i)
        EXPECT_EQ(element->data[i], i < want.data.size() ? want.data[i] : 0) << "data" << i;
    EXPECT_EQ(element->text, want.text);
    EXPECT_EQ(element->profile, want.profile);
    EXPECT_EQ(element->channel, -1);
    EXPECT_EQ(element->level, 0);
    EXPECT_TRUE(element->attributes.empty());
    for (std::size_t i = 0; i < element->pos.size(); ++i) {
        const std::uint32_t ref = i < want.refWords.size() ? want.refWords[i] : 0;
        EXPECT_EQ(static_cast<std::uint32_t>(element->pos[i].ref), ref) << "pos" << i;
        EXPECT_EQ(element->pos[i].x, 0) << "pos" << i;
        EXPECT_EQ(element->pos[i].y, 0) << "pos" << i;
    }
}

// Several rows pin down an edge. A controller code starting with "!" gives the value 0, and
// otherwise 127, even for an empty code. A line is tied to the keys 3 below and 3 above its own,
// so key 62 gives 59 and 65. At the largest key the upper end stays at that maximum instead of
// overflowing. A slur stores half its duration rounded towards zero: 241 gives 120 and -3 gives
// -1. CreateElement splits at the first dot into profile and text, unless the dot comes first.
INSTANTIATE_TEST_SUITE_P(Presets, Factories,
    ::testing::Values(
        FactoryCase{"BeatlineMedium", [] { return CreateBeatlineElement(960, 60, 1000); },
            {tn_type::Beatline, 960, 0, 1, {1000}, "", "", {NoteRef(3, 60), 0}}},
        FactoryCase{"BeatlineRemove", [] { return CreateBeatlineElement(0, 48, 0); },
            {tn_type::Beatline, 0, 0, 1, {0}, "", "", {NoteRef(3, 48), 0}}},
        FactoryCase{"PedalDown", [] { return CreateControllerElement(480, "*64"); },
            {tn_type::Controller, 480, 0, 2, {64, 127}, "", "", {0, 0}}},
        FactoryCase{"PedalUp", [] { return CreateControllerElement(480, "!64"); },
            {tn_type::Controller, 480, 0, 2, {64, 0}, "", "", {0, 0}}},
        FactoryCase{"ControllerEmptyCode", [] { return CreateControllerElement(0, ""); },
            {tn_type::Controller, 0, 0, 2, {0, 127}, "", "", {0, 0}}},
        FactoryCase{"ControllerOneCharacter", [] { return CreateControllerElement(0, "!"); },
            {tn_type::Controller, 0, 0, 2, {0, 0}, "", "", {0, 0}}},
        FactoryCase{"Diminuendo", [] { return CreateCrescendoElement(240, 960, 1); },
            {tn_type::Crescendo, 240, 960, 1, {1}, "", "", {0, 0}}},
        FactoryCase{"DashedLine", [] { return CreateLineElement(120, 62, 2); },
            {tn_type::Line, 120, 0, 1, {2}, "", "", {NoteRef(0, 59), NoteRef(0, 65)}}},
        FactoryCase{"LineBelowKeyThree", [] { return CreateLineElement(0, 1, 1); },
            {tn_type::Line, 0, 0, 1, {1}, "", "", {NoteRef(0, -2), NoteRef(0, 4)}}},
        // Set keeps the low 23 bits and the sign of an offset beyond 24 bits.
        FactoryCase{"LineAtTheEndOfTheKeyRange",
            [] { return CreateLineElement(0, std::numeric_limits<std::int32_t>::max(), 1); },
            {tn_type::Line, 0, 0, 1, {1}, "", "", {NoteRef(0, 0x7FFFFC), NoteRef(0, 0x7FFFFF)}}},
        FactoryCase{"SlurOddDuration", [] { return CreateSlurElement(0, 241); },
            {tn_type::Slur, 0, 241, 1, {120}, "", "", {0, 0}}},
        FactoryCase{"SlurNegativeDuration", [] { return CreateSlurElement(0, -3); },
            {tn_type::Slur, 0, -3, 1, {-1}, "", "", {0, 0}}},
        FactoryCase{"Symbol", [] { return CreateSymbolElement(10, "fermata", "SYM"); },
            {tn_type::Symbol, 10, 0, 0, {}, "fermata", "SYM", {0, 0}}},
        FactoryCase{"SymbolWithoutProfile", [] { return CreateSymbolElement(10, "trill"); },
            {tn_type::Symbol, 10, 0, 0, {}, "trill", "", {0, 0}}},
        FactoryCase{"ElementWithProfile",
            [] { return CreateElement(tn_type::Text, 5, "FINGER.1"); },
            {tn_type::Text, 5, 0, 0, {}, "1", "FINGER", {0, 0}}},
        FactoryCase{"ElementSplitsAtFirstDot",
            [] { return CreateElement(tn_type::Text, 5, "A.b.c"); },
            {tn_type::Text, 5, 0, 0, {}, "b.c", "A", {0, 0}}},
        FactoryCase{"ElementLeadingDotStaysText",
            [] { return CreateElement(tn_type::Lyric, 5, ".x"); },
            {tn_type::Lyric, 5, 0, 0, {}, ".x", "", {0, 0}}},
        FactoryCase{"ElementTrailingDot", [] { return CreateElement(tn_type::Lyric, 5, "P."); },
            {tn_type::Lyric, 5, 0, 0, {}, "", "P", {0, 0}}},
        FactoryCase{"ElementPlainText", [] { return CreateElement(tn_type::Title, 0, "Sonata"); },
            {tn_type::Title, 0, 0, 0, {}, "Sonata", "", {0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct StemCase {
    int preset;
    std::array<std::int32_t, 6> data;
};

class StemPresets : public ::testing::TestWithParam<StemCase> {};

// Besides the six shape words this checks that ndata is 6 even when trailing words are 0, as in
// preset 5, so zeros at the end still count as data.
TEST_P(StemPresets, GiveTheShapeOfThePaletteItem)
{
    const auto stem = CreateStemElement(720, GetParam().preset);
    ASSERT_NE(stem, nullptr);
    EXPECT_EQ(stem->type, tn_type::Stem);
    EXPECT_EQ(stem->time, 720);
    EXPECT_EQ(stem->ndata, 6);
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(stem->data[i], GetParam().data[i]) << "data" << i;
    for (std::size_t i = 6; i < stem->data.size(); ++i)
        EXPECT_EQ(stem->data[i], 0) << "data" << i;
}

// Related presets differ in one word, so a mix-up shows as a single mismatch. Presets 1 and 3
// differ in the sign of word 3, presets 2 and 4 in the sign of word 2, and presets 6 and 8 share
// -200 in word 3 but have 2 and 3 in word 5.
INSTANTIATE_TEST_SUITE_P(Table, StemPresets,
    ::testing::Values(
        StemCase{1, {150, 200, 0, -100, 0, 0}},  // bended up at end
        StemCase{2, {100, 400, -100, 0, 0, 0}},  // bended up at middle
        StemCase{3, {150, 200, 0, 100, 0, 0}},   // bended down at end
        StemCase{4, {100, 400, 100, 0, 0, 0}},   // bended down at middle
        StemCase{5, {0, 0, 0, 0, 300, 0}},       // short stem
        StemCase{6, {0, 0, 0, -200, 0, 2}},      // arpeggio up/before
        StemCase{7, {0, 0, 0, 200, 0, 2}},       // arpeggio down/from
        StemCase{8, {0, 0, 0, -200, 0, 3}},      // arpeggio down/before
        StemCase{9, {0, 0, 0, 200, 0, 3}}),      // arpeggio up/from
    [](const auto& info) { return "Preset" + std::to_string(info.param.preset); });

// Callers have to test the result for null before use. 0 and 10 are the numbers just outside the
// range, while -1 and 1000 lie further off.
TEST(StemPresets, OutsideOneToNineGiveNoElement)
{
    for (const int preset : {0, 10, -1, 1000})
        EXPECT_EQ(CreateStemElement(0, preset), nullptr) << preset;
}

} // namespace
