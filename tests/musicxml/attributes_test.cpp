/*
 * Runs the attributes and barline converters on short MusicXML fragments and compares the elements
 * and context values they leave behind with literals. Most tests build a fresh ConverterFixture,
 * whose part 0 takes score-wide elements and whose part 1 belongs to the first staff, then let
 * Convert parse the text, set the tick and run the converter. Score and context persist between
 * calls on one fixture, so tests that convert several times check what a later fragment does to
 * the result of an earlier one. The transposition tests import a whole score instead, because
 * their results show in notes that follow the attributes.
 */
#include "converter_fixture.h"
#include "import_fixture.h"

#include "musicxml/converters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Gives GoogleTest the std::string it wants from a name generator. Names must be unique within a
// table and hold only letters, digits and underscores, so a new row needs such a name too.
std::string RowName(const char* name)
{
    return name;
}

// ---- divisions -----------------------------------------------------------

struct DivisionsCase {
    const char* name;
    const char* xml;
    int expected; // the staff's divisions afterwards; 3 before
};

class Divisions : public testing::TestWithParam<DivisionsCase> {};

TEST_P(Divisions, OnlyAPositiveCountChangesTheStaff)
{
    ConverterFixture f;
    // No row sets 3 itself, so an expected 3 can only mean that the converter left the value
    // alone.
    f.context.currentPartMap->m_Div = 3;
    f.Convert(ImportAttributes, GetParam().xml);
    EXPECT_EQ(f.context.currentPartMap->m_Div, GetParam().expected);
    // Divisions only change how later durations are counted; they must not leave an element in
    // part 0.
    EXPECT_EQ(DumpPart(f.GlobalPart()), "");
}

// Zero and negative counts are refused like an absent element, which keeps a later division by
// this number defined. The decimal row has a leading space and a fraction: " 12.5" is read as 12.
INSTANTIATE_TEST_SUITE_P(Attributes, Divisions,
    testing::Values(DivisionsCase{"Set", "<attributes><divisions>8</divisions></attributes>", 8},
        DivisionsCase{"Zero", "<attributes><divisions>0</divisions></attributes>", 3},
        DivisionsCase{"Absent", "<attributes><staves>2</staves></attributes>", 3},
        DivisionsCase{"Negative", "<attributes><divisions>-4</divisions></attributes>", 3},
        DivisionsCase{"Decimal", "<attributes><divisions> 12.5</divisions></attributes>", 12}),
    [](const auto& info) { return RowName(info.param.name); });

// ---- time signatures -----------------------------------------------------

struct TimeCase {
    const char* name;
    const char* time;
    int beats;
    int beatType;
    // In ticks, at the fixture's 480 per quarter: beats * 1920 / beatType, so 6/8 gives 6 * 1920 /
    // 8 = 1440.
    int measureLength; // 1920 before
    // The dump of part 0. The two data words are the beats and the power of two of the beat type,
    // so 6/8 is (6,3) because 8 is 2 to the 3rd. A TimeSig without parentheses has no data words.
    const char* global;
};

class TimeSignature : public testing::TestWithParam<TimeCase> {};

TEST_P(TimeSignature, SetsTheMeterAndATimeSigInPartZero)
{
    ConverterFixture f;
    // The row holds only the child element, so the root is added here. Tick 960 differs from the
    // default 0, which shows that the element is placed at the current tick.
    f.Convert(ImportAttributes, std::string("<attributes>") + GetParam().time + "</attributes>", 960);
    EXPECT_EQ(f.context.beats, GetParam().beats);
    EXPECT_EQ(f.context.beatType, GetParam().beatType);
    EXPECT_EQ(f.context.measureLength, GetParam().measureLength);
    EXPECT_EQ(DumpPart(f.GlobalPart()), GetParam().global);
}

// The rows split into meters that can be stored and meters that only leave an empty TimeSig. For
// 4/3 the length is still worked out, 4 * 1920 / 3 = 2560, but 3 has no whole power of two. With
// no beat type there is nothing to divide by, so 1920 stays. The huge count times 1920 would not
// fit in 32 bits, and the length ends at kMaxImportTick. "3+2" is read as 3, giving 3 * 1920 / 8 =
// 720.
INSTANTIATE_TEST_SUITE_P(Attributes, TimeSignature,
    testing::Values(
        TimeCase{"SixEight", "<time><beats>6</beats><beat-type>8</beat-type></time>", 6, 8, 1440, "TimeSig@960(6,3)"},
        TimeCase{"ThreeFour", "<time><beats>3</beats><beat-type>4</beat-type></time>", 3, 4, 1440, "TimeSig@960(3,2)"},
        TimeCase{"CompositeBeatsReadAsTheFirstNumber", "<time><beats>3+2</beats><beat-type>8</beat-type></time>",
            3, 8, 720, "TimeSig@960(3,3)"},
        TimeCase{"DenominatorNoPowerOfTwoLeavesDataUnset", "<time><beats>4</beats><beat-type>3</beat-type></time>",
            4, 3, 2560, "TimeSig@960"},
        TimeCase{"ZeroBeats", "<time><beats>0</beats><beat-type>4</beat-type></time>", 0, 4, 0, "TimeSig@960"},
        TimeCase{"NoBeatTypeKeepsTheMeasureLength", "<time><beats>5</beats></time>", 5, 0, 1920, "TimeSig@960"},
        TimeCase{"HugeBeatsStayInRange", "<time><beats>2147483647</beats><beat-type>1</beat-type></time>",
            2147483647, 1, kMaxImportTick, "TimeSig@960"},
        TimeCase{"NoTime", "<key><fifths>0</fifths></key>", 4, 4, 1920, ""}),
    [](const auto& info) { return RowName(info.param.name); });

// A plain TEST may share its name with the parameterized suite, since GoogleTest registers that
// one with the prefix "Attributes/".
TEST(TimeSignature, TheLaterOfTwoAtOneTickStays)
{
    ConverterFixture f;
    f.Convert(ImportAttributes, "<attributes><time><beats>3</beats><beat-type>4</beat-type></time></attributes>", 1920);
    f.Convert(ImportAttributes, "<attributes><time><beats>6</beats><beat-type>8</beat-type></time></attributes>", 1920);
    // A different tick, so this one must be added beside the 6/8 and not replace it.
    f.Convert(ImportAttributes, "<attributes><time><beats>2</beats><beat-type>2</beat-type></time></attributes>", 3360);
    EXPECT_EQ(DumpPart(f.GlobalPart()), "TimeSig@1920(6,3); TimeSig@3360(2,1)");
}

// ---- key signatures and the key mode --------------------------------------

struct KeyCase {
    const char* name;
    const char* xml;
    const char* part; // the first staff's part afterwards
    // The tonic's note, kept in the context even when no symbol is drawn. The rows agree with 72 +
    // (fifths * 7) % 12, where the C++ remainder keeps its sign, less 3 for minor: 3 sharps give
    // 72 + 9 = 81, 2 flats give 72 - 2 = 70, and 1 flat in minor gives 72 - 7 - 3 = 62.
    int lastPitch;
};

class KeySignature : public testing::TestWithParam<KeyCase> {};

TEST_P(KeySignature, MakesKeySymbolsAndTheModeSymbol)
{
    ConverterFixture f;
    f.Convert(ImportAttributes, GetParam().xml, 480);
    EXPECT_EQ(DumpPart(f.FirstPart()), GetParam().part);
    EXPECT_EQ(f.context.lastKeySigPitch, GetParam().lastPitch);
    // Rows that expect an empty part must get there without the import being marked as failed.
    EXPECT_FALSE(f.state.HasFailed());
}

// Symbols at one tick are listed by text and then by note, not in the order of the fifths: "doric"
// stands before "key-sharp", and C sharp (61) before F sharp (66). Key symbols lie in the octave
// from 60 to 71, so 20 flats stop at twelve, one for each note of it. Without fifths, or with 0,
// the first key yields no mode symbol but still sets the pitch: 72 for major, 69 for minor. Dorian
// keeps the major tonic, so 2 sharps give 74.
INSTANTIATE_TEST_SUITE_P(Attributes, KeySignature,
    testing::Values(
        KeyCase{"ThreeSharps", "<attributes><key><fifths>3</fifths></key></attributes>",
            "Symbol@480 \"key-sharp\" ^note:61; Symbol@480 \"key-sharp\" ^note:66; "
            "Symbol@480 \"key-sharp\" ^note:68; Symbol@480 \"major\" ^note:81",
            81},
        KeyCase{"SevenSharps", "<attributes><key><fifths>7</fifths><mode>major</mode></key></attributes>",
            "Symbol@480 \"key-sharp\" ^note:60; Symbol@480 \"key-sharp\" ^note:61; Symbol@480 \"key-sharp\" ^note:63; "
            "Symbol@480 \"key-sharp\" ^note:65; Symbol@480 \"key-sharp\" ^note:66; Symbol@480 \"key-sharp\" ^note:68; "
            "Symbol@480 \"key-sharp\" ^note:70; Symbol@480 \"major\" ^note:73",
            73},
        KeyCase{"TwoFlatsMajor", "<attributes><key><fifths>-2</fifths></key></attributes>",
            "Symbol@480 \"key-flat\" ^note:63; Symbol@480 \"key-flat\" ^note:70; Symbol@480 \"major\" ^note:70", 70},
        KeyCase{"OneFlatMinor", "<attributes><key><fifths>-1</fifths><mode>minor</mode></key></attributes>",
            "Symbol@480 \"key-flat\" ^note:70; Symbol@480 \"minor\" ^note:62", 62},
        KeyCase{"GMajor", "<attributes><key><fifths>1</fifths><mode>major</mode></key></attributes>",
            "Symbol@480 \"key-sharp\" ^note:66; Symbol@480 \"major\" ^note:79", 79},
        KeyCase{"DorianAtTheMajorTonic", "<attributes><key><fifths>2</fifths><mode>dorian</mode></key></attributes>",
            "Symbol@480 \"doric\" ^note:74; Symbol@480 \"key-sharp\" ^note:61; Symbol@480 \"key-sharp\" ^note:66", 74},
        KeyCase{"OtherModeKeepsItsText", "<attributes><key><fifths>-3</fifths><mode>locrian</mode></key></attributes>",
            "Symbol@480 \"key-flat\" ^note:63; Symbol@480 \"key-flat\" ^note:68; Symbol@480 \"key-flat\" ^note:70; "
            "Symbol@480 \"locrian\" ^note:63",
            63},
        KeyCase{"AMinorMakesNoSymbolButSetsThePitch",
            "<attributes><key><fifths>0</fifths><mode>minor</mode></key></attributes>", "", 69},
        KeyCase{"AtMostTwelveKeySymbols", "<attributes><key><fifths>-20</fifths></key></attributes>",
            "Symbol@480 \"key-flat\" ^note:60; Symbol@480 \"key-flat\" ^note:61; Symbol@480 \"key-flat\" ^note:62; "
            "Symbol@480 \"key-flat\" ^note:63; Symbol@480 \"key-flat\" ^note:64; Symbol@480 \"key-flat\" ^note:65; "
            "Symbol@480 \"key-flat\" ^note:66; Symbol@480 \"key-flat\" ^note:67; Symbol@480 \"key-flat\" ^note:68; "
            "Symbol@480 \"key-flat\" ^note:69; Symbol@480 \"key-flat\" ^note:70; Symbol@480 \"key-flat\" ^note:71; "
            "Symbol@480 \"major\" ^note:64",
            64},
        KeyCase{"KeyWithoutFifthsOnlyGivesTheMode", "<attributes><key><cancel>1</cancel></key></attributes>", "", 72},
        // The mode is the first key's, even when a later key has fifths.
        KeyCase{"TheModeIsTheFirstKeysWithoutFifths",
            "<attributes><key><cancel>1</cancel></key><key number='1'><fifths>2</fifths></key></attributes>",
            "Symbol@480 \"key-sharp\" ^note:61; Symbol@480 \"key-sharp\" ^note:66", 72}),
    [](const auto& info) { return RowName(info.param.name); });

// The keys the context holds for one staff number, as "tick:fifths" by tick.
std::string KeysOf(const SXmlImportContext& context, std::int32_t staff)
{
    std::string text;
    // Only entries filed under this very number are listed. Keys for every staff are filed under 0
    // and do not show up under 1, and a repeated key keeps its own entry.
    for (const CKeySignatures::SEntry& key : context.keys.Of(staff))
        text += (text.empty() ? "" : " ") + std::to_string(key.tick) + ":" + std::to_string(key.fifths);
    return text;
}

TEST(KeySignature, AKeyForEveryStaffGoesIntoTheKeyMapUnderZeroAndToTheFirstStaffOnly)
{
    ConverterFixture f;
    FindOrCreatePartMap(f.state, f.score, 0, 1); // a second staff seen before
    f.Convert(ImportAttributes, "<attributes><key><fifths>3</fifths></key></attributes>", 960);
    EXPECT_EQ(KeysOf(f.context, 0), "960:3");
    EXPECT_EQ(KeysOf(f.context, 1), "");
    // The staff remembers its key, which is what a later key is compared with to decide whether
    // symbols are due.
    EXPECT_EQ(f.state.partMaps[0]->currentKey, 3);
    // Part 0, the first staff and the second staff. The assertion must come before parts[2] is
    // used, or a missing part would be read out of bounds.
    ASSERT_EQ(f.score.GetPartCount(), 3);
    EXPECT_EQ(DumpPart(*f.score.parts[2]), "");
}

TEST(KeySignature, NumberedKeysGoToTheirStaffsCreatingTheirParts)
{
    // No second staff exists yet, so the key numbered 2 has to create its part map and part.
    // Numbers count from 1 and staffIndex from 0, hence index 1 below.
    ConverterFixture f;
    f.Convert(ImportAttributes,
        "<attributes><key number='2'><fifths>1</fifths></key><key number='-3'><fifths>-1</fifths></key></attributes>",
        0);
    EXPECT_EQ(KeysOf(f.context, 0), "0:-1");
    EXPECT_EQ(KeysOf(f.context, 2), "0:1");
    // The sign of -3 is not simply dropped: nothing is filed under staff 3.
    EXPECT_EQ(KeysOf(f.context, 3), "");
    ASSERT_EQ(f.score.GetPartCount(), 3);
    EXPECT_EQ(f.state.partMaps[1]->staffIndex, 1);
    EXPECT_EQ(DumpPart(*f.state.partMaps[1]->part), "Symbol@0 \"key-sharp\" ^note:66");
    // The number below 0 counts as a key for every staff; the mode symbol,
    // from the first key, goes to the current staff.
    EXPECT_EQ(DumpPart(f.FirstPart()), "Symbol@0 \"key-flat\" ^note:70; Symbol@0 \"major\" ^note:79");
}

TEST(KeySignature, OnlyAChangeOfTheStaffsKeyAddsSymbols)
{
    ConverterFixture f;
    f.Convert(ImportAttributes, "<attributes><key><fifths>2</fifths></key></attributes>", 0);
    f.Convert(ImportAttributes, "<attributes><key><fifths>2</fifths></key></attributes>", 1920);
    // Two sharps and the mode symbol from tick 0. The equal key at 1920 adds nothing to them,
    // although the key map records it.
    EXPECT_EQ(f.FirstPart().GetSize(), 3);
    // A changed key is drawn in full: all three sharps appear again at 3840, not just the one that
    // is new.
    f.Convert(ImportAttributes, "<attributes><key><fifths>3</fifths></key></attributes>", 3840);
    // Going to no accidentals draws nothing, so this change shows only in the key map and in the
    // pitch, which becomes 72.
    f.Convert(ImportAttributes, "<attributes><key><fifths>0</fifths></key></attributes>", 5760);
    EXPECT_EQ(DumpPart(f.FirstPart()),
        "Symbol@0 \"key-sharp\" ^note:61; Symbol@0 \"key-sharp\" ^note:66; Symbol@0 \"major\" ^note:74; "
        "Symbol@3840 \"key-sharp\" ^note:61; Symbol@3840 \"key-sharp\" ^note:66; Symbol@3840 \"key-sharp\" ^note:68; "
        "Symbol@3840 \"major\" ^note:81");
    EXPECT_EQ(KeysOf(f.context, 0), "0:2 1920:2 3840:3 5760:0");
    EXPECT_EQ(f.context.lastKeySigPitch, 72);
}

TEST(KeySignature, TheModeSymbolIsPlacedAgainstThePartsPitchOffset)
{
    ConverterFixture f;
    // One sharp puts the mode symbol on 79. With an offset of -12 it has to be attached to 79 + 12
    // = 91, so that the offset brings it back to 79. Index 1 is the mode symbol, since the single
    // sharp comes first.
    f.FirstPart().pitchOffset = -12;
    f.Convert(ImportAttributes, "<attributes><key><fifths>1</fifths></key></attributes>", 0);
    EXPECT_EQ(DumpElement(*f.FirstPart().GetAt(1)), "Symbol@0 \"major\" ^note:91");
}

TEST(KeySignature, AModeSymbolWithoutAPartFailsTheConversionBeforeTheClefs)
{
    ConverterFixture f;
    // The second staff's part is made beforehand, so parts[2] can be inspected even though the
    // failing call never gets to the clef.
    FindOrCreatePartMap(f.state, f.score, 0, 1);
    f.context.currentPartMap = nullptr;
    f.Load("<attributes><key><fifths>1</fifths></key><clef number='2'><sign>F</sign></clef></attributes>");
    // Called directly and not through Convert, which discards the result.
    EXPECT_FALSE(ImportAttributes(f.state, f.context));
    // G major would have set 79. The value is still -1, so a failed call does not record the pitch
    // as done.
    EXPECT_EQ(f.context.lastKeySigPitch, -1);
    EXPECT_EQ(f.score.parts[2]->leftHand, 0);
    // The same pitch again is no longer due: nothing fails.
    f.context.lastKeySigPitch = 79;
    // The same node is read again. With the pitch already at 79 no mode symbol is needed, so the
    // null part map does no harm and the clef of staff 2 is reached.
    EXPECT_TRUE(ImportAttributes(f.state, f.context));
    EXPECT_EQ(f.score.parts[2]->leftHand, 1);
}

// ---- clefs ----------------------------------------------------------------

// ---- transposing instruments -----------------------------------------------

struct TransposeCase {
    const char* name;
    // Each string is the content of one measure.
    std::vector<std::string> measures; // of a part with two staffs
    // Notes as "start+length:pitch" in ticks and MIDI numbers, separated by spaces; empty when the
    // staff has no notes. A C5 of one division that is not transposed reads "0+480:72".
    const char* staff1;
    const char* staff2;
};

class TransposingPart : public testing::TestWithParam<TransposeCase> {};

// The score holds what sounds: a written C5 of a B-flat trumpet is a B-flat 4.
TEST_P(TransposingPart, SoundsAtConcertPitch)
{
    const auto imported = mxtest::ImportText(mxtest::Score({mxtest::Measures(GetParam().measures)}));
    // Must stop the test on failure, as the note checks below need a completely imported score.
    ASSERT_EQ(imported->result, 0);
    // Index 1 is the first staff, because part 0 holds the score-wide elements.
    EXPECT_EQ(mxtest::Describe(mxtest::NotesOf(imported->score, 1)), GetParam().staff1);
    EXPECT_EQ(mxtest::Describe(mxtest::NotesOf(imported->score, 2)), GetParam().staff2);
}

// Builds an attributes element with one transposition. Without a number it applies to every staff,
// and an octave change of 0 is left out altogether. The diatonic value is 0 throughout, so the
// expected pitches follow from the chromatic steps plus 12 for each octave: -2 and -1 octave make
// -14, and C5 goes from 72 to 58.
std::string Transpose(int chromatic, int octaveChange = 0, const std::string& number = {})
{
    return "<attributes><transpose" + (number.empty() ? std::string() : " number=\"" + number + "\"")
        + "><diatonic>0</diatonic><chromatic>" + std::to_string(chromatic) + "</chromatic>"
        + (octaveChange != 0 ? "<octave-change>" + std::to_string(octaveChange) + "</octave-change>" : "")
        + "</transpose></attributes>";
}

const std::string kOnStaff2 = "<staff>2</staff>";
// Goes back over the one-division note just written, so that the note for staff 2 starts at the
// same tick.
const std::string kBackOne = "<backup><duration>1</duration></backup>";

// Each transposition holds until the next one: C5 sounds as 70, then 63, then 72 again once the
// value is 0. One numbered 2 leaves staff 1 at 72 and lowers staff 2 to 65. The last row covers a
// staff that first appears in the second measure, after the transposition was read; it must still
// get 70.
INSTANTIATE_TEST_SUITE_P(Attributes, TransposingPart,
    testing::Values(
        TransposeCase{"BFlatForEveryStaff", {Transpose(-2) + mxtest::Note("C", 5, 1) + kBackOne
                                                 + mxtest::Note("C", 4, 1, kOnStaff2)},
            "0+480:70", "0+480:58"},
        TransposeCase{"OctavesDown", {Transpose(-2, -1) + mxtest::Note("C", 5, 1)}, "0+480:58", ""},
        TransposeCase{"ChangesWithinThePart",
            {Transpose(-2) + mxtest::Note("C", 5, 1), Transpose(-9) + mxtest::Note("C", 5, 1),
                Transpose(0) + mxtest::Note("C", 5, 1)},
            "0+480:70 480+480:63 960+480:72", ""},
        TransposeCase{"NumberedForOneStaff",
            {Transpose(-7, 0, "2") + mxtest::Note("C", 5, 1) + kBackOne + mxtest::Note("C", 5, 1, kOnStaff2)},
            "0+480:72", "0+480:65"},
        TransposeCase{"AStaffMetLaterTakesThePartsTransposition",
            {Transpose(-2) + mxtest::Note("C", 5, 1), mxtest::Note("C", 5, 1, kOnStaff2)}, "0+480:70",
            "480+480:70"}),
    [](const testing::TestParamInfo<TransposeCase>& info) { return std::string(info.param.name); });

// Its key signature is drawn as it sounds too: D major written for a B-flat
// instrument is C major, and F major written is E-flat major.
TEST(TransposingPart, KeySignaturesAreDrawnAtConcertPitch)
{
    // In the first measure the transposition follows the key, yet must already apply to it. Two
    // semitones down are two fifths down, so 2 becomes 0 and draws nothing. The second measure has
    // no transposition of its own; the earlier one still holds and -1 becomes -3, giving three
    // flats at tick 480.
    const auto imported = mxtest::ImportText(mxtest::Score({mxtest::Measures(
        {"<attributes><key><fifths>2</fifths></key><transpose><chromatic>-2</chromatic></transpose></attributes>"
            + mxtest::Note("C", 5, 1),
            "<attributes><key><fifths>-1</fifths></key></attributes>" + mxtest::Note("C", 5, 1)})}));
    ASSERT_EQ(imported->result, 0);
    std::vector<std::string> symbols;
    for (const CMIDIevent* symbol : mxtest::ElementsOfType(*imported->score.parts[1], tn_type::Symbol))
        symbols.push_back(std::to_string(symbol->time) + " " + symbol->text);
    EXPECT_EQ(symbols, (std::vector<std::string>{"480 key-flat", "480 key-flat", "480 key-flat", "480 major"}));
}

TEST(Clef, FMakesALeftHandPartGClearsItOthersLeaveIt)
{
    ConverterFixture f;
    // A clef without a number belongs to the first staff here, while number 2 creates the second
    // staff's part.
    f.Convert(ImportAttributes,
        "<attributes><clef><sign>G</sign></clef><clef number='2'><sign>F</sign></clef></attributes>");
    ASSERT_EQ(f.score.GetPartCount(), 3);
    EXPECT_EQ(f.FirstPart().leftHand, 0);
    EXPECT_EQ(f.state.partMaps[1]->part->leftHand, 1);
    EXPECT_EQ(f.state.partMaps[1]->staffIndex, 1);

    // A C clef says nothing about the hand, so the 1 set by the F clef has to survive.
    f.Convert(ImportAttributes, "<attributes><clef number='2'><sign>C</sign></clef></attributes>");
    EXPECT_EQ(f.state.partMaps[1]->part->leftHand, 1);
    // Both staffs change in one element and in opposite directions, which shows that each clef
    // reaches only its own staff.
    f.Convert(ImportAttributes,
        "<attributes><clef number='2'><sign>G</sign></clef><clef><sign>F</sign></clef></attributes>");
    EXPECT_EQ(f.state.partMaps[1]->part->leftHand, 0);
    EXPECT_EQ(f.FirstPart().leftHand, 1);
}

TEST(Clef, ANumberBelowOneNamesNoStaff)
{
    ConverterFixture f;
    // Unlike a key, where a number below 0 counts for every staff, such a clef is ignored: it
    // creates no part and does not fall back to the first staff.
    f.Convert(ImportAttributes,
        "<attributes><clef number='0'><sign>F</sign></clef><clef number='-1'><sign>F</sign></clef></attributes>");
    EXPECT_EQ(f.score.GetPartCount(), 2);
    EXPECT_EQ(f.state.partMaps.size(), 1u);
    EXPECT_EQ(f.FirstPart().leftHand, 0);
}

// ---- barlines -------------------------------------------------------------

struct BarlineCase {
    const char* name;
    const char* xml;
    const char* global;
};

class Barline : public testing::TestWithParam<BarlineCase> {};

TEST_P(Barline, MarksRepeatsEndingsAndTheFinalBar)
{
    ConverterFixture f;
    f.Load(GetParam().xml);
    f.context.currentTick = 1920;
    // The converter is called directly so that its result can be checked; rows that make no marker
    // have to succeed too.
    EXPECT_TRUE(ImportBarline(f.state, f.context));
    EXPECT_EQ(DumpPart(f.GlobalPart()), GetParam().global);
    // Barlines concern the whole score, so the marker belongs in part 0 and the staff's own part
    // stays empty.
    EXPECT_EQ(DumpPart(f.FirstPart()), "");
}

// One barline gives at most one marker, so the rows fix which source wins. A repeat beats the
// final bar, and the start of an ending beats the repeat, with its number copied as written: "1,
// 2" becomes "repeat-1, 2". A marker with empty text is dumped without quotes, which is not the
// same as no marker at all. The style "heavy" suppresses the marker even when a repeat is present.
INSTANTIATE_TEST_SUITE_P(Barlines, Barline,
    testing::Values(
        BarlineCase{"RepeatBackwardWinsOverTheFinalBar",
            "<barline location='right'><bar-style>light-heavy</bar-style><repeat direction='backward'/></barline>",
            "Marker@1920 \"repeat\""},
        BarlineCase{"RepeatForward",
            "<barline location='left'><bar-style>heavy-light</bar-style><repeat direction='forward'/></barline>",
            "Marker@1920 \"repeat-start\""},
        BarlineCase{"OtherRepeatDirectionIsTheText", "<barline><repeat direction='sideways'/></barline>",
            "Marker@1920 \"sideways\""},
        BarlineCase{"RepeatWithoutDirectionIsEmpty", "<barline><repeat/></barline>", "Marker@1920"},
        BarlineCase{"EndingStartReplacesTheRepeat",
            "<barline><ending type='start' number='1, 2'/><repeat direction='forward'/></barline>",
            "Marker@1920 \"repeat-1, 2\""},
        BarlineCase{"EndingStop",
            "<barline><bar-style>light-heavy</bar-style><ending type='stop' number='1'/></barline>",
            "Marker@1920 \"end\""},
        BarlineCase{"EndingStartWithoutNumber", "<barline><ending type='start'/></barline>", "Marker@1920"},
        BarlineCase{"FinalBar", "<barline location='right'><bar-style>light-heavy</bar-style></barline>",
            "Marker@1920 \"end\""},
        BarlineCase{"DoubleBarGivesAnEmptyMarker", "<barline><bar-style>light-light</bar-style></barline>",
            "Marker@1920"},
        BarlineCase{"HeavyGivesNothing",
            "<barline><bar-style>heavy</bar-style><repeat direction='backward'/></barline>", ""}),
    [](const auto& info) { return RowName(info.param.name); });

TEST(Barline, ASecondMarkerAtTheTickReplacesTheFirst)
{
    ConverterFixture f;
    // Leaves a marker with empty text at 1920. The repeat at the same tick must take its place,
    // not stand beside it.
    f.Convert(ImportBarline, "<barline><bar-style>light-light</bar-style></barline>", 1920);
    f.Convert(ImportBarline, "<barline><repeat direction='forward'/></barline>", 1920);
    EXPECT_EQ(DumpPart(f.GlobalPart()), "Marker@1920 \"repeat-start\"");
}

} // namespace
