/*
 * Checks the pass that repairs a parsed MusicXML tree in place: it copies a missing time signature
 * into a silent part, sets whole-measure rests to the measure's length and trims rests that
 * overrun it. String builders assemble the measures, Normalize parses them and runs the pass, and
 * XPath queries read the changed tree back, so they need Normalize first. Expected lengths are
 * beats * 4 / beat-type * divisions.
 */
#include "musicxml/dom_prepass.h"

#include "import_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using mxtest::Note;
using mxtest::Rest;
using platform::xml::Node;

// The extra attributes are pasted straight after the tag name, so they must bring their own
// leading space.
std::string Time(const std::string& beats, const std::string& beatType, const std::string& attributes = {})
{
    return "<time" + attributes + "><beats>" + beats + "</beats><beat-type>" + beatType + "</beat-type></time>";
}

std::string Attributes(const std::string& content)
{
    return "<attributes>" + content + "</attributes>";
}

std::string MeasureRest(int duration)
{
    return "<note><rest measure=\"yes\"/><duration>" + std::to_string(duration) + "</duration></note>";
}

std::string Measure(const std::string& number, const std::string& content, const std::string& attributes = {})
{
    return "<measure number=\"" + number + "\"" + attributes + ">" + content + "</measure>";
}

class PrePass : public testing::Test {
protected:
    void Normalize(const std::vector<std::string>& parts)
    {
        state_.document.emplace(platform::xml::Document::loadBytes(mxtest::Score(parts)).value());
        NormalizeMusicXmlDom(state_);
        EXPECT_FALSE(state_.HasFailed()) << state_.failure.value_or("");
    }

    // A path that matches nothing is no failure: it yields "(none)", by which Exists tells
    // absence. Only a query that errors fails here.
    std::string Text(const std::string& path)
    {
        const auto node = state_.document->root().selectSingleNode(path);
        EXPECT_TRUE(node.ok()) << path;
        return node.ok() && !node.value().isNull() ? node.value().text() : "(none)";
    }

    bool Exists(const std::string& path) { return Text(path) != "(none)"; }

    SMusicXmlImport state_;
};

const std::string kThreeFour = Attributes("<divisions>4</divisions>" + Time("3", "4"));

TEST_F(PrePass, ASilentMeasureGetsTheTimeTheOtherPartsAgreeOnAndItsRestTheFullLength)
{
    // Part 2 declares 4 divisions, so its rest of 4 must grow to 3 * 4 = 12 units.
    Normalize({Measure("1", kThreeFour + Note("C", 4, 12)),
        Measure("1", Attributes("<divisions>4</divisions><clef><sign>G</sign></clef>") + MeasureRest(4)),
        Measure("1", MeasureRest(4))});
    const std::string part2 = "/score-partwise/part[2]/measure[1]";
    EXPECT_EQ(Text(part2 + "/attributes/time/beats"), "3");
    // MusicXML fixes the order of the children of attributes, with time before clef, so the copy
    // cannot simply be appended.
    EXPECT_TRUE(Exists(part2 + "/attributes/clef/preceding-sibling::time"));
    EXPECT_FALSE(Exists(part2 + "/attributes/time/@number"));
    EXPECT_EQ(Text(part2 + "/note/duration"), "12");
    // A part without an attributes element gets one, first in the measure.
    const std::string part3 = "/score-partwise/part[3]/measure[1]";
    EXPECT_EQ(Text(part3 + "/*[1]/time/beat-type"), "4");
    EXPECT_EQ(Text(part3 + "/note/duration"), "3"); // 3/4 in one division per quarter
}

TEST_F(PrePass, TheCopyDropsTheStaffNumberOfTheOriginal)
{
    Normalize({Measure("1", Attributes(Time("3", "4", " number=\"1\"")) + Note("C", 4, 3)),
        Measure("1", MeasureRest(1))});
    EXPECT_TRUE(Exists("/score-partwise/part[1]/measure[1]/attributes/time/@number"));
    EXPECT_TRUE(Exists("/score-partwise/part[2]/measure[1]/attributes/time"));
    EXPECT_FALSE(Exists("/score-partwise/part[2]/measure[1]/attributes/time/@number"));
}

struct NoCopyCase {
    const char* name;
    std::vector<std::string> parts;
};

class PrePassNoCopy : public PrePass, public testing::WithParamInterface<NoCopyCase> {};

TEST_P(PrePassNoCopy, LeavesTheSilentMeasureWithoutTime)
{
    // The rest keeps its written 4 too: without a time there is no measure length to stretch it
    // to.
    Normalize(GetParam().parts);
    EXPECT_FALSE(Exists("/score-partwise/part[2]/measure[1]/attributes/time"));
    EXPECT_EQ(Text("/score-partwise/part[2]/measure[1]/note/duration"), "4");
}

// The rows show how strict the agreement is. Measure 1a does not take from measure 1. Beats are
// compared as written: 3 and 03 differ though equal in value, and the two eleven-digit beats
// differ though both exceed 32 bits and could be clamped to one number. Neither a sum such as 3+2
// nor a time that follows a note is copied.
INSTANTIATE_TEST_SUITE_P(NoCopy, PrePassNoCopy,
    testing::Values(
        NoCopyCase{"OtherMeasureNumber", {Measure("1", kThreeFour + Note("C", 4, 12)), Measure("1a", MeasureRest(4))}},
        NoCopyCase{"PartsDisagree",
            {Measure("1", kThreeFour + Note("C", 4, 12)), Measure("1", MeasureRest(4)),
                Measure("1", Attributes(Time("6", "8")) + Note("C", 4, 12))}},
        NoCopyCase{"PartsWriteTheMeterApart",
            {Measure("1", kThreeFour + Note("C", 4, 12)), Measure("1", MeasureRest(4)),
                Measure("1", Attributes("<divisions>4</divisions>" + Time("03", "4")) + Note("C", 4, 12))}},
        NoCopyCase{"LongBeatsOfOneReading",
            {Measure("1", Attributes(Time("99999999999", "4")) + Note("C", 4, 12)), Measure("1", MeasureRest(4)),
                Measure("1", Attributes(Time("99999999998", "4")) + Note("C", 4, 12))}},
        NoCopyCase{"CompositeBeats",
            {Measure("1", Attributes(Time("3+2", "8")) + Note("C", 4, 5)), Measure("1", MeasureRest(4))}},
        NoCopyCase{"TimeAfterANote",
            {Measure("1", Note("C", 4, 1) + kThreeFour + Note("C", 4, 12)), Measure("1", MeasureRest(4))}},
        NoCopyCase{"ASoundingNote",
            {Measure("1", kThreeFour + Note("C", 4, 12)), Measure("1", Note("C", 4, 4))}}),
    [](const testing::TestParamInfo<NoCopyCase>& info) { return std::string(info.param.name); });

TEST_F(PrePass, AChangeWithinAMeasureStopsFillingAndTrimmingUntilTheNextCleanTime)
{
    const std::string fourFour = Attributes("<divisions>1</divisions>" + Time("4", "4"));
    // Measure 1 is cut from 9 to 4. In measure 2 the time follows a note, so the rest stays 9, as
    // it does in measure 3, which has no time of its own. Measure 4 opens with 2/4, which gives 2
    // * 4 = 8.
    Normalize({Measure("1", fourFour + MeasureRest(9)) + Measure("2", Note("C", 4, 1) + kThreeFour + Rest(9))
        + Measure("3", MeasureRest(9)) + Measure("4", Attributes(Time("2", "4")) + MeasureRest(9))});
    const std::string part = "/score-partwise/part[1]";
    EXPECT_EQ(Text(part + "/measure[1]/note/duration"), "4");
    EXPECT_EQ(Text(part + "/measure[2]/note[2]/duration"), "9");
    EXPECT_EQ(Text(part + "/measure[3]/note/duration"), "9");
    EXPECT_EQ(Text(part + "/measure[4]/note/duration"), "8"); // divisions 4 since measure 2
}

TEST_F(PrePass, AnImplicitMeasureIsNeitherFilledNorTrimmed)
{
    // The time and divisions of the implicit measure still carry over: measure 1 has room for 12
    // units, its note uses them all, and the rest of 4 is removed, not left with length 0.
    Normalize({Measure("0", kThreeFour + MeasureRest(2) + Rest(40), " implicit=\"yes\"")
        + Measure("1", Note("C", 4, 12) + Rest(4))});
    EXPECT_EQ(Text("/score-partwise/part/measure[1]/note[1]/duration"), "2");
    EXPECT_EQ(Text("/score-partwise/part/measure[1]/note[2]/duration"), "40");
    EXPECT_FALSE(Exists("/score-partwise/part/measure[2]/note[2]")); // trimmed: no room left
}

TEST_F(PrePass, APartWithoutTimeIsLeftAlone)
{
    Normalize({Measure("1", MeasureRest(3)) + Measure("2", Note("C", 4, 4) + Rest(8))});
    EXPECT_EQ(Text("/score-partwise/part/measure[1]/note/duration"), "3");
    EXPECT_EQ(Text("/score-partwise/part/measure[2]/note[2]/duration"), "8");
}

TEST_F(PrePass, ADamagedDivisionsKeepsThePartsDivisions)
{
    // Zero and negative divisions are ignored, so the 2 of measure 1 stays in force and each rest
    // becomes 2 * 2 = 4.
    Normalize({Measure("1", Attributes("<divisions>2</divisions>" + Time("2", "4")) + MeasureRest(1))
        + Measure("2", Attributes("<divisions>0</divisions>") + MeasureRest(1))
        + Measure("3", Attributes("<divisions>-3</divisions>") + MeasureRest(1))});
    for (const char* measure : {"1", "2", "3"})
        EXPECT_EQ(Text(std::string("/score-partwise/part/measure[") + measure + "]/note/duration"), "4") << measure;
}

TEST_F(PrePass, HugeNumbersDoNotOverflow)
{
    // The exact length, 4 * 2147483647 * 2147483647, exceeds even a signed 64-bit integer; the
    // result must stop at the largest signed 32-bit value.
    Normalize({Measure("1", Attributes("<divisions>2147483647</divisions>" + Time("2147483647", "1"))
        + MeasureRest(1))});
    EXPECT_EQ(Text("/score-partwise/part/measure/note/duration"), "2147483647");
}

} // namespace
