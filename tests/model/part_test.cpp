/*
 * Pins down the behaviour of CMIDItrack, an ordered list of owned CMIDIevent elements, by building
 * small parts and checking positions, contents and returned indexes. The tests describe elements
 * as Fields, which make turns into heap objects that are then handed to the part. CompareEvents
 * and TypeRank define the order; Add, Find, Sort and InsertAllOrdered are checked against it, and
 * LowerBound and the note searches depend on the times ascending. The fixtures PartFind, PartAdd
 * and PartRange fill a part in SetUp, so the indexes expected by their tests follow from the order
 * of those elements.
 */
#include "model/part.h"

#include "model/element_views.h"
#include "platform/errors.h"
#include "platform/numbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

constexpr std::uint16_t kNote = 0x90;
constexpr std::uint16_t kNoteOff = 0x80;
constexpr std::uint16_t kController = 0xB0;
constexpr std::uint16_t kProgram = 0xC0;
constexpr std::uint16_t kText = 0x01;
constexpr std::uint16_t kEndOfPart = 0x2F;
constexpr std::uint16_t kTempo = 0x51;
constexpr std::uint16_t kTitle = 0x1007;
constexpr std::uint16_t kStaffSetup = 0x1090;
constexpr std::uint16_t kProfile = 0x109A;
constexpr std::uint16_t kStem = 0x10A0;
// Joined to a type with |, as in kProfile | kSuperseded, which layout prints as 909A. TypeRank
// ignores the bit, so such an element keeps the place of its plain type, while a type test in Find
// no longer matches it.
constexpr std::uint16_t kSuperseded = tn_type::SupersededBit;

// A few fields of an element, enough to place it in the order.
struct Fields {
    // The defaults give a note at time 0, so a case names only what it varies. Designated
    // initializers must follow the declaration order, so moving a member here breaks the braces in
    // the tables below.
    std::int32_t time = 0;
    std::uint16_t type = kNote;
    std::vector<std::int32_t> data{};
    const char* text = "";
    std::int8_t level = 0;
    std::int32_t posRef = 0;
    const char* profile = "";
    std::int32_t duration = 0;
    // -1 leaves the channel open: an element going into a part with channel 5 comes out with 5,
    // while one made with channel 2 keeps 2.
    std::int8_t channel = -1;
};

// Builds an element that the caller owns, ready to be moved into a part. The copy writes into
// storage the element already has and does not grow it, so data must not hold more words than
// e->data has room for.
std::unique_ptr<CMIDIevent> make(const Fields& s)
{
    auto e = std::make_unique<CMIDIevent>(s.type);
    e->time = s.time;
    e->duration = s.duration;
    e->channel = s.channel;
    e->level = s.level;
    e->text = s.text;
    e->profile = s.profile;
    e->pos[0].ref = s.posRef;
    // The count matters beyond bookkeeping: CompareEvents looks at as many data words as its
    // second argument declares here.
    e->ndata = static_cast<std::int8_t>(s.data.size());
    std::copy(s.data.begin(), s.data.end(), e->data.begin());
    return e;
}

// "time:type" of every element, e.g. "480:90".
std::vector<std::string> layout(const CMIDItrack& part)
{
    // Lists time and type only, so two notes of one time look the same ("480:90" twice). Tests
    // that care which is which also read the data, text or duration.
    std::vector<std::string> out;
    for (const auto& e : part.GetElements()) {
        out.push_back(platform::cformat("%d:%X", e->time, e->type));
    }
    return out;
}

// Reduces a comparison result to -1, 0 or 1, because only its sign is relied on: 7 gives 1 - 0 = 1
// and -4096 gives 0 - 1 = -1.
int signOf(int value)
{
    return (value > 0) - (value < 0);
}

// --- defaults --------------------------------------------------------------

TEST(PartDefaults, NewPartIsEmptyWithAutomaticBand)
{
    const CMIDItrack part;
    EXPECT_EQ(part.GetSize(), 0);
    EXPECT_EQ(part.name, "New Part");
    EXPECT_EQ(part.band, -2);
    EXPECT_EQ(part.pitchOffset, 0);
    EXPECT_EQ(part.channel, -1);
    EXPECT_EQ(part.program, -1);
    EXPECT_EQ(part.end, 0);
    EXPECT_EQ(part.selected, 0);
    EXPECT_EQ(part.active, 0);
    EXPECT_EQ(part.leftHand, 0);
    // An index outside the part yields a null pointer rather than an exception, unlike InsertAt
    // and RemoveAt, which throw.
    EXPECT_EQ(part.GetAt(0), nullptr);
    EXPECT_EQ(part.GetAt(-1), nullptr);
}

// --- the order -------------------------------------------------------------

struct OrderCase {
    const char* what;
    Fields a;
    Fields b;
    int expected; // sign of CompareEvents(a, b)
};

// The instantiated suite is registered as Cases/PartOrder, so the plain TESTs that also use the
// name PartOrder do not collide with this fixture.
class PartOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(PartOrder, ComparesPairs)
{
    const OrderCase& c = GetParam();
    const auto a = make(c.a);
    const auto b = make(c.b);
    EXPECT_EQ(signOf(CMIDItrack::CompareEvents(*a, *b)), c.expected) << c.what;
    // The comparison is only antisymmetric when both elements have the same number of data words,
    // since the second argument sets the count. {60, 100} against {60} compares one word and gives
    // 0; swapped, it compares two and would not.
    if (c.a.data.size() == c.b.data.size()) {
        EXPECT_EQ(signOf(CMIDItrack::CompareEvents(*b, *a)), -c.expected) << c.what << " (reversed)";
    }
}

// The type cases follow from TypeRank. Types above 0x1000 rank as their negated code, so 0x1090
// (-0x1090) precedes 0x1007 (-0x1007), and both precede MIDI types with their positive ranks. A
// program change ranks 128, the same as note-off 0x80 and below controller 0xB0. End of part ranks
// 255, after 0xE0 (224), and 0x1000 keeps 4096 and so comes after even that.
INSTANTIATE_TEST_SUITE_P(Cases, PartOrder,
    ::testing::Values(
        OrderCase{"time first", {.time = 0, .type = kEndOfPart}, {.time = 1, .type = kStaffSetup}, -1},
        OrderCase{"own types in descending code", {.type = kStaffSetup}, {.type = kTitle}, -1},
        OrderCase{"stem before text element", {.type = kStem}, {.type = 0x1091}, -1},
        OrderCase{"own types before MIDI types", {.type = kTitle}, {.type = kText}, -1},
        OrderCase{"MIDI types ascending", {.type = kTempo}, {.type = kNote}, -1},
        OrderCase{"program before controller", {.type = kProgram}, {.type = kController}, -1},
        OrderCase{"program level with note-off", {.type = kProgram}, {.type = kNoteOff}, 0},
        OrderCase{"end of part after other MIDI types", {.type = 0xE0}, {.type = kEndOfPart}, -1},
        OrderCase{"0x1000 keeps its rank and comes last", {.type = kEndOfPart}, {.type = 0x1000}, -1},
        OrderCase{"superseded ranks by its low bits", {.type = kProfile | kSuperseded}, {.type = kProfile}, 0},
        OrderCase{"deeper templates first", {.level = 2}, {.level = 1}, -1},
        OrderCase{"text without case", {.text = "abc"}, {.text = "ABD"}, -1},
        OrderCase{"text equal without case", {.text = "ABC"}, {.text = "abc"}, 0},
        OrderCase{"shorter text first", {.text = "ab"}, {.text = "abc"}, -1},
        OrderCase{"position reference word signed", {.posRef = -5}, {.posRef = 3}, -1},
        OrderCase{"data words", {.data = {60, 100}}, {.data = {60, 101}}, -1},
        OrderCase{"data words counted by b", {.data = {60, 100}}, {.data = {60}}, 0},
        OrderCase{"b's longer data", {.data = {60}}, {.data = {60, 5}}, -1},
        OrderCase{"equal", {.time = 5, .data = {1}}, {.time = 5, .data = {1}}, 0}));

TEST(PartOrder, InsertionKeepsTheOrderWhateverTheSequence)
{
    // Kept as plain values because the part takes ownership of what it is given: each permutation
    // needs newly made elements.
    const std::vector<Fields> fieldList = {
        {.type = kTitle}, {.type = kStaffSetup}, {.type = kNote, .data = {60}}, {.type = kEndOfPart},
        {.type = kNote, .data = {64}, .text = "b"}, {.time = 480, .type = kProgram},
    };
    const std::vector<std::string> expected = {"0:1090", "0:1007", "0:90", "0:90", "0:2F", "480:C0"};
    std::vector<std::size_t> sequence(fieldList.size());
    // next_permutation visits the full set only when it starts from the ascending sequence, which
    // iota provides: 6 indexes give 720 insertion orders.
    std::iota(sequence.begin(), sequence.end(), 0);
    do {
        CMIDItrack part;
        for (const std::size_t i : sequence)
            part.Add(AddMode::Insert, make(fieldList[i]));
        // Has to be an ASSERT, as the next check dereferences GetAt(2). That check is needed
        // because the two notes both read "0:90" in the layout, and only the data shows that 60
        // stands before 64.
        ASSERT_EQ(layout(part), expected);
        EXPECT_EQ(part.GetAt(2)->data[0], 60);
    } while (std::next_permutation(sequence.begin(), sequence.end()));
}

// InsertAt places elements at the given index without regard to the order, which is how the part
// gets out of order here. The program change and the note-off share rank 128 and their texts
// differ only in case, so they compare equal and the sort must be stable to keep C0 before 80.
TEST(PartOrder, SortOrdersAndKeepsEqualElementsInPlace)
{
    CMIDItrack part;
    part.InsertAt(0, make({.time = 480, .type = kNote}));
    part.InsertAt(1, make({.time = 0, .type = kEndOfPart}));
    part.InsertAt(2, make({.time = 0, .type = kProgram, .text = "first"}));
    part.InsertAt(3, make({.time = 0, .type = kNoteOff, .text = "FIRST"}));
    part.InsertAt(4, make({.time = 0, .type = kTitle}));
    part.Sort();
    EXPECT_EQ(layout(part), (std::vector<std::string>{"0:1007", "0:C0", "0:80", "0:2F", "480:90"}));
}

// A file's track comes in time order with its chords and same-time events
// in file order: each run of one time is sorted where it stands.
TEST(PartOrder, SortOfAPartInTimeOrderOrdersEachRunOfOneTime)
{
    CMIDItrack part;
    // Times never go down in this list, but within 0, 960 and 1440 the elements are out of order.
    // At 960 the pitches arrive as 67, 60, 64 and must leave as 60, 64, 67.
    const std::vector<Fields> inFileOrder = {
        {.time = 0, .type = kNote, .data = {64}}, {.time = 0, .type = kProgram, .text = "one"},
        {.time = 0, .type = kNoteOff, .text = "ONE"}, {.time = 0, .type = kTitle},
        {.time = 480, .type = kNote, .data = {60}}, {.time = 960, .type = kNote, .data = {67}},
        {.time = 960, .type = kNote, .data = {60}}, {.time = 960, .type = kNote, .data = {64}},
        {.time = 1440, .type = kEndOfPart}, {.time = 1440, .type = kNote, .data = {62}},
    };
    for (const Fields& fields : inFileOrder)
        part.InsertAt(part.GetSize(), make(fields));
    part.Sort();
    EXPECT_EQ(layout(part), (std::vector<std::string>{"0:1007", "0:C0", "0:80", "0:90", "480:90", "960:90",
                                "960:90", "960:90", "1440:90", "1440:2F"}));
    // The three notes at 960 are identical in the layout, so their pitches are read by index.
    // Index 3 is the note at time 0, which moved behind the title, the program change and the
    // note-off.
    const auto key = [&](int i) { return part.GetAt(i)->data[0]; };
    EXPECT_EQ(std::vector<int>({key(3), key(5), key(6), key(7)}), std::vector<int>({64, 60, 64, 67}));
    EXPECT_EQ(part.GetAt(1)->text, "one");
}

// Inserting many elements in one pass puts each where InsertAt at its ordered
// index would, one after the other: before the equal elements already in the
// part, so that equal incoming ones end up in reverse. The lengths tell the
// elements apart (the order does not look at them).
struct InsertAllCase {
    // Becomes the suffix of the test's name, so it must be unique within the table and made of
    // characters GoogleTest accepts in a name, without spaces.
    const char* name;
    std::vector<Fields> present;
    std::vector<Fields> incoming;
    // The durations of the whole part after the insertion, in part order.
    std::vector<std::int32_t> lengthsAfter;
    std::vector<int> indexes; // of the incoming ones, in the order given
};

class PartInsertAll : public ::testing::TestWithParam<InsertAllCase> {};

TEST_P(PartInsertAll, PutsEachWhereOrderedInsertionWould)
{
    // The present elements are appended as listed, with no sorting, so a case must list them in
    // the part's order already.
    CMIDItrack part;
    for (const Fields& fields : GetParam().present)
        part.InsertAt(part.GetSize(), make(fields));
    CMIDItrack::Elements incoming;
    for (const Fields& fields : GetParam().incoming)
        incoming.push_back(make(fields));
    // The indexes are positions in the finished part, not those at the moment of each insertion.
    // In InOrder, element 1 goes in before 100 at index 0, then element 2 goes in before it, so 1
    // is reported at index 1 and 2 at index 0.
    EXPECT_EQ(part.InsertAllOrdered(std::move(incoming)), GetParam().indexes);
    std::vector<std::int32_t> lengths;
    for (const auto& e : part.GetElements())
        lengths.push_back(e->duration);
    EXPECT_EQ(lengths, GetParam().lengthsAfter);
}

// Durations 100 and 200 mark the elements already in the part and single digits the incoming ones,
// so lengthsAfter shows directly who ended up where.
const std::vector<Fields> kPresent = {
    {.time = 0, .data = {60}, .duration = 100}, {.time = 480, .data = {62}, .text = "A", .duration = 200}};

// In OutOfOrder the elements at 480 arrive as 4, 6, 5. Sorting keeps them so, and placing each
// before its equals reverses them to 5, 6, 4 ahead of the present 200. Their reported indexes are
// 6, 5 and 4, given at the positions where they came in.
INSTANTIATE_TEST_SUITE_P(Cases, PartInsertAll,
    ::testing::Values(
        // Runs of two and of three equal ones (texts equal but for their case).
        InsertAllCase{"InOrder", kPresent,
            {{.time = 0, .data = {60}, .duration = 1}, {.time = 0, .data = {60}, .duration = 2},
                {.time = 0, .data = {60}, .text = "x", .duration = 3},
                {.time = 480, .data = {62}, .text = "a", .duration = 4},
                {.time = 480, .data = {62}, .text = "A", .duration = 5},
                {.time = 480, .data = {62}, .text = "a", .duration = 6}, {.time = 960, .data = {64}, .duration = 7}},
            {2, 1, 100, 3, 6, 5, 4, 200, 7}, {1, 0, 3, 6, 5, 4, 8}},
        // Sorted first, equal ones keeping the order they came in.
        InsertAllCase{"OutOfOrder", kPresent,
            {{.time = 960, .data = {64}, .duration = 7}, {.time = 480, .data = {62}, .text = "a", .duration = 4},
                {.time = 0, .data = {60}, .duration = 1}, {.time = 480, .data = {62}, .text = "a", .duration = 6},
                {.time = 0, .data = {60}, .text = "x", .duration = 3},
                {.time = 480, .data = {62}, .text = "A", .duration = 5}, {.time = 0, .data = {60}, .duration = 2}},
            {2, 1, 100, 3, 5, 6, 4, 200, 7}, {8, 6, 1, 5, 3, 4, 0}},
        // The second is equal to the first, the third to the second but not
        // to the first (the data words compared are the second element's):
        // a run ends where an element differs from the run's first.
        InsertAllCase{"RunEndsByItsFirst", {},
            {{.data = {60, 0}, .duration = 1}, {.data = {60}, .duration = 2}, {.data = {60, 7}, .duration = 3}},
            {2, 1, 3}, {1, 0, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Find ------------------------------------------------------------------

// The fixture part, in its order:
//  0  0:1090            5  480:B0 64,127
//  1  0:90 60           6  960:909A "A" (superseded)
//  2  480:90 "a" 62,90  7  960:80 60
//  3  480:90 "b" 64,90  8  1440:109A "A"
//  4  480:90 "c" 60,100 profile "Soft"   9  1440:51
class PartFind : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Listed out of order; Add puts each at its ordered index. Text is compared before data,
        // so the notes at 480 stand as a, b, c although their pitches are 62, 64, 60. Searches by
        // data within one time therefore cannot rely on ascending values.
        const std::vector<Fields> fieldList = {
            {.time = 1440, .type = kTempo, .data = {7, 161, 32}},
            {.time = 480, .type = kNote, .data = {64, 90}, .text = "b"},
            {.time = 0, .type = kNote, .data = {60}},
            {.time = 960, .type = kNoteOff, .data = {60}},
            {.time = 480, .type = kController, .data = {64, 127}},
            {.time = 480, .type = kNote, .data = {60, 100}, .text = "c", .profile = "Soft"},
            {.time = 1440, .type = kProfile, .text = "A"},
            {.time = 0, .type = kStaffSetup},
            {.time = 960, .type = kProfile | kSuperseded, .text = "A"},
            {.time = 480, .type = kNote, .data = {62, 90}, .text = "a"},
        };
        for (const Fields& s : fieldList)
            part.Add(AddMode::Insert, make(s));
    }

    // GoogleTest constructs a new fixture for each test, so a test may change or empty this part
    // without affecting another.
    CMIDItrack part;
};

// The indexes in the Find table depend on this layout. If this test fails, look here first, since
// the others will fail along with it.
TEST_F(PartFind, FixtureStandsInOrder)
{
    EXPECT_EQ(layout(part), (std::vector<std::string>{"0:1090", "0:90", "480:90", "480:90", "480:90", "480:B0",
                                "960:909A", "960:80", "1440:109A", "1440:51"}));
    EXPECT_EQ(part.GetAt(2)->text, "a");
    EXPECT_EQ(part.GetAt(4)->text, "c");
}

struct FindCase {
    const char* what;
    int flags;
    Fields probe;
    // The search starts behind this index: -1 covers the whole part, and 2 begins at index 3.
    int after;
    int expected;
};

// PartFind supplies the filled part and WithParamInterface the GetParam call. Deriving from
// TestWithParam as well would bring in a second ::testing::Test base.
class PartFindCases : public PartFind, public ::testing::WithParamInterface<FindCase> {};

TEST_P(PartFindCases, FindsTheFirstMatch)
{
    const FindCase& c = GetParam();
    // The probe made here is a temporary that lives until the end of the full expression, long
    // enough for Find to read it.
    EXPECT_EQ(part.Find(c.flags, *make(c.probe), c.after), c.expected) << c.what;
}

// Reading the flags from the cases: 0x100 tests the time, 0x200 the type, 0x800 the first data
// word, 0x8000 the profile. 0x10000 and 0x20000 look after or before the probe's time, and 0x40000
// lets that time itself count. Fields without a flag are ignored, so in the 0x60200 case the text
// "x" does not prevent the match at 2. With 0x10 a search that has a test returns the place to
// insert: time 500 gives 6, between the last element at 480 and the first at 960.
INSTANTIATE_TEST_SUITE_P(Cases, PartFindCases,
    ::testing::Values(
        FindCase{"no test", 0, {.time = 480}, -1, -1},
        FindCase{"insertion flag alone is no test", 0x10, {.time = 480}, -1, -1},
        // flag sets that do not follow the order within one time
        FindCase{"time, type, data0, data1", 0x1300, {.time = 480, .data = {62, 90}}, -1, 2},
        FindCase{"time, type, data0", 0xB00, {.time = 480, .data = {60}}, -1, 4},
        FindCase{"time, type, profile without case", 0x8300, {.time = 480, .profile = "SOFT"}, -1, 4},
        FindCase{"time and data0, any type", 0x900, {.time = 480, .data = {64}}, -1, 3},
        FindCase{"equal element, text without case", 0x6700, {.time = 480, .data = {64, 90}, .text = "B"}, -1, 3},
        FindCase{"next of the same time and type", 0x300, {.time = 480}, 2, 3},
        FindCase{"nothing left after the last", 0x300, {.time = 480}, 4, -1},
        FindCase{"type and data0 at any time", 0xA00, {.time = 960, .data = {60}}, -1, 1},
        FindCase{"type and data0 after an index", 0xA00, {.data = {60}}, 1, 4},
        FindCase{"program change shares only its rank with a note-off", 0x300, {.time = 960, .type = kProgram}, -1, -1},
        FindCase{"a superseded element matches no type", 0x200, {.type = kProfile}, -1, 8},
        FindCase{"nor a time and type", 0x300, {.time = 960, .type = kProfile}, -1, -1},
        FindCase{"level is compared", 0x200, {.type = kTempo, .level = 1}, -1, -1},
        FindCase{"unless any level", 0x80200, {.type = kTempo, .level = 1}, -1, 9},
        FindCase{"after the probe's time", 0x10200, {.time = 480, .type = kNoteOff}, -1, 7},
        FindCase{"not at the probe's time", 0x10200, {.time = 960, .type = kNoteOff}, -1, -1},
        FindCase{"at the probe's time too", 0x50200, {.time = 960, .type = kNoteOff}, -1, 7},
        FindCase{"before the probe's time", 0x20200, {.time = 480}, -1, 1},
        FindCase{"before, at the time too", 0x60200, {.time = 480, .text = "x"}, 1, 2},
        FindCase{"time alone, no match", 0x100, {.time = 500}, -1, -1},
        // insertion indexes
        FindCase{"by time: first at the time", 0x110, {.time = 480, .type = kEndOfPart}, -1, 2},
        FindCase{"by time: between times", 0x110, {.time = 500}, -1, 6},
        FindCase{"ordered: between equal-rank texts", 0x6710, {.time = 480, .text = "bb"}, -1, 4},
        FindCase{"ordered: before an equal element", 0x6710, {.time = 480, .data = {64, 90}, .text = "b"}, -1, 3},
        FindCase{"ordered: own type first at its time", 0x6710, {.time = 960, .type = kStem}, -1, 6},
        FindCase{"ordered: program change level with note-off, by data", 0x6710,
            {.time = 960, .type = kProgram, .data = {61}}, -1, 8},
        FindCase{"ordered: past the end", 0x6710, {.time = 2000}, -1, 10},
        FindCase{"ordered: start beyond the count", 0x6710, {.time = 0}, 9, 10},
        FindCase{"start beyond the count", 0x300, {.time = 0}, 9, -1}));

TEST(PartFindEmpty, OrderedIndexInAnEmptyPartIsZero)
{
    const CMIDItrack part;
    // An ordered insertion index exists even in an empty part, so 0 is a usable position for
    // InsertAt, whereas the plain equality search reports a miss with -1.
    EXPECT_EQ(part.Find(tn_match::OrderedIndex, CMIDIevent{}), 0);
    EXPECT_EQ(part.Find(tn_match::Equal, CMIDIevent{}), -1);
}

// An extra-data object that keeps nothing; enough to see it move.
class InertExtra : public CExtraData {
public:
    void SaveToEvent(CMIDIevent&) override {}
    void LoadFromEvent(const CMIDIevent&) override {}
};

TEST_F(PartFind, FindCopyHandsTheElementAndItsExtraDataToTheProbe)
{
    part.GetAt(8)->AttachExtraData(std::make_unique<InertExtra>());
    CMIDIevent probe(kProfile);
    // Only index 8 has the plain type; the superseded element at 6 is passed over. The checks
    // below read what was copied into the probe, so a miss has to stop the test here.
    ASSERT_EQ(part.FindCopy(0x200 | tn_match::InsertIndex, probe), 8);
    EXPECT_EQ(probe.time, 1440);
    EXPECT_EQ(probe.text, "A");
    EXPECT_TRUE(probe.HasExtraData());
    // The extra data is moved rather than copied: once the probe has it, the element in the part
    // has none.
    EXPECT_FALSE(part.GetAt(8)->HasExtraData());

    CMIDIevent missing(kStem);
    // Although the insertion flag is set, a miss comes back negative instead of as an insertion
    // index, so a caller can tell a match by the sign. The probe is left as it was, with time 0.
    EXPECT_LT(part.FindCopy(0x200 | tn_match::InsertIndex, missing), 0);
    EXPECT_EQ(missing.time, 0);
}

TEST(PartFindLast, GivesTheLastOfTheTypeAtOrBeforeTheTime)
{
    CMIDItrack part;
    for (const int t : {0, 480, 960})
        part.Add(AddMode::Insert, make({.time = t, .type = kTempo, .data = {t / 480}}));
    // Lands at index 2, between the tempos at 480 and 960. Its level differs from the probe's 0,
    // so the search from 700 must step over it and give index 1, although 600 is the nearer time.
    part.Add(AddMode::Insert, make({.time = 600, .type = kTempo, .level = 1}));

    CMIDIevent probe(kTempo);
    probe.time = 700;
    EXPECT_EQ(part.FindLastOfTypeAt(probe), 1);
    EXPECT_EQ(probe.time, 480);
    EXPECT_EQ(probe.data[0], 1);

    // The successful search above overwrote the probe with the found element, including its time
    // of 480, so the time must be set again before the next search.
    probe.time = 960;
    EXPECT_EQ(part.FindLastOfTypeAt(probe), 3);

    CMIDIevent early(kTempo);
    early.time = -1;
    EXPECT_EQ(part.FindLastOfTypeAt(early), -1);
    CMIDIevent other(kController);
    other.time = 2000;
    EXPECT_EQ(part.FindLastOfTypeAt(other), -1);
}

// --- Add, ReplaceOrInsert, InsertAt, RemoveAt ------------------------------

class PartAdd : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The controllers are ordered by their data, so the part reads tempo 1, tempo 2,
        // controller 7, controller 64 at indexes 0 to 3, whatever the sequence of these calls.
        part.Add(AddMode::Insert, make({.time = 0, .type = kTempo, .data = {1}}));
        part.Add(AddMode::Insert, make({.time = 480, .type = kTempo, .data = {2}}));
        part.Add(AddMode::Insert, make({.time = 480, .type = kController, .data = {64, 127}}));
        part.Add(AddMode::Insert, make({.time = 480, .type = kController, .data = {7, 100}}));
    }

    std::vector<std::int32_t> tempoData() const
    {
        std::vector<std::int32_t> out;
        for (const auto& e : part.GetElements()) {
            if (e->type == kTempo)
                out.push_back(e->data[0]);
        }
        return out;
    }

    CMIDItrack part;
};

TEST_F(PartAdd, ModeOneReplacesTheElementOfTheSameTimeAndType)
{
    // The return value is the index of the new element. It takes the place of the tempo with data
    // 2, so the count stays at 4.
    EXPECT_EQ(part.Add(AddMode::ReplaceSameTime, make({.time = 480, .type = kTempo, .data = {9}})), 1);
    EXPECT_EQ(tempoData(), (std::vector<std::int32_t>{1, 9}));
    EXPECT_EQ(part.GetSize(), 4);
}

TEST_F(PartAdd, ModeOneRemovesEveryMatchAtThatTime)
{
    // Several elements of one time and type in an order the search flags do
    // not follow: every one of them must go.
    for (const int d : {5, 3, 8})
        part.Add(AddMode::Insert, make({.time = 480, .type = kTempo, .data = {d}, .text = d == 3 ? "z" : ""}));
    // The tempos at 480 now stand as 2, 5, 8, 3, the text "z" putting 3 last. Removing only the
    // first match, or stopping at a gap in the data order, would leave some of them behind.
    part.Add(AddMode::ReplaceSameTime, make({.time = 480, .type = kTempo, .data = {9}}));
    EXPECT_EQ(tempoData(), (std::vector<std::int32_t>{1, 9}));
}

TEST_F(PartAdd, ModeTwoRemovesTheTypeAtEveryTime)
{
    // The time of a match is not looked at: the tempos at 0 and 480 both go, though the new one
    // stands at 960. The controllers are of another type and stay.
    part.Add(AddMode::ReplaceSameType, make({.time = 960, .type = kTempo, .data = {9}}));
    EXPECT_EQ(tempoData(), (std::vector<std::int32_t>{9}));
    EXPECT_EQ(layout(part), (std::vector<std::string>{"480:B0", "480:B0", "960:51"}));
}

// Only the named match tests join a mode; a plain number does not compile.
template <typename Test>
concept JoinsAnAddMode = requires(AddMode mode, Test test) { mode | test; };
static_assert(JoinsAnAddMode<ReplaceTest>);
static_assert(!JoinsAnAddMode<int>);

TEST_F(PartAdd, ExtraTestsNarrowTheRemoval)
{
    // Data0 limits the removal to the controller whose first word is also 64. Without it
    // controller 7 would match by time and type as well, and the part would shrink to 3.
    part.Add(AddMode::ReplaceSameTime | ReplaceTest::Data0, make({.time = 480, .type = kController, .data = {64, 0}}));
    ASSERT_EQ(part.GetSize(), 4);
    EXPECT_EQ(part.GetAt(2)->data[0], 7);
    EXPECT_EQ(part.GetAt(3)->data[0], 64);
    EXPECT_EQ(part.GetAt(3)->data[1], 0);
}

TEST_F(PartAdd, OtherModesRemoveNothing)
{
    // A tempo already stands at 480, yet plain Insert keeps it: the new one goes behind it, as
    // data 9 ranks after 2.
    part.Add(AddMode::Insert, make({.time = 480, .type = kTempo, .data = {9}}));
    EXPECT_EQ(tempoData(), (std::vector<std::int32_t>{1, 2, 9}));
}

TEST_F(PartAdd, NegativeTimeIsRefusedAndStaysWithTheCaller)
{
    auto element = make({.time = -1, .type = kTempo});
    // std::move only casts, and Add takes the pointer over only if it accepts the element. On
    // refusal the caller's pointer is still set, which the next lines depend on; a parameter taken
    // by value would have emptied it.
    EXPECT_EQ(part.Add(AddMode::ReplaceSameTime, std::move(element)), -1);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->time, -1);
    EXPECT_EQ(part.GetSize(), 4);
}

TEST(PartInsert, ElementsTakeThePartsChannelAndRaiseItsEnd)
{
    CMIDItrack part;
    part.channel = 5;
    // The end is time plus duration, 100 + 380 = 480. The next element, added at time 0, raises
    // nothing and leaves the end there.
    part.Add(AddMode::Insert, make({.time = 100, .duration = 380}));
    part.Add(AddMode::Insert, make({.time = 0, .channel = 2}));
    EXPECT_EQ(part.GetAt(0)->channel, 2);
    EXPECT_EQ(part.GetAt(1)->channel, 5);
    EXPECT_EQ(part.end, 480);

    // A negative duration does not raise the end. Index 2 is the current size, so this inserts at
    // the back.
    part.InsertAt(2, make({.time = 200, .duration = -1}));
    EXPECT_EQ(part.end, 480);
    part.Append(make({.time = 500, .duration = 100}));
    EXPECT_EQ(part.GetAt(3)->channel, 5);
    EXPECT_EQ(part.end, 600);
    // Each removal shifts the rest down, so calling it twice with 0 takes out the elements at 0
    // and 100. The one that set the end, 500 + 100 = 600, is still in the part.
    part.RemoveAt(0);
    part.RemoveAt(0);
    EXPECT_EQ(part.end, 600);
}

TEST(PartInsert, BadIndexesRaiseInvalidArgument)
{
    CMIDItrack part;
    // With one element, InsertAt accepts 0 and 1, the latter meaning the back, while RemoveAt
    // accepts only 0. That is why 2 is the first bad index for one and 1 for the other.
    part.InsertAt(0, make({}));
    EXPECT_THROW(part.InsertAt(2, make({})), platform::InvalidArgumentError);
    EXPECT_THROW(part.InsertAt(-1, make({})), platform::InvalidArgumentError);
    EXPECT_THROW(part.InsertAt(0, nullptr), platform::InvalidArgumentError);
    EXPECT_THROW(part.Append(nullptr), platform::InvalidArgumentError);
    EXPECT_THROW(part.RemoveAt(1), platform::InvalidArgumentError);
    EXPECT_THROW(part.RemoveAt(-1), platform::InvalidArgumentError);
    // The rejected calls must leave the part untouched, so the count is still the one from before
    // them.
    EXPECT_EQ(part.GetSize(), 1);
}

TEST(PartInsert, DetachHandsTheElementOver)
{
    CMIDItrack part;
    part.Add(AddMode::Insert, make({.time = 10}));
    part.Add(AddMode::Insert, make({.time = 20}));
    // The part gives up ownership, so the element outlives its place there and is freed by this
    // pointer; the element at 20 moves down to index 0.
    const std::unique_ptr<CMIDIevent> taken = part.DetachAt(0);
    EXPECT_EQ(taken->time, 10);
    EXPECT_EQ(layout(part), (std::vector<std::string>{"20:90"}));
}

TEST_F(PartAdd, ReplaceOrInsertModeOneReplacesTheLastAtOrBeforeInPlace)
{
    // The last tempo at or before 700 is the one at 480. The new element takes over its place and
    // also its time, so it ends up at 480 instead of 700.
    part.ReplaceOrInsert(AddMode::ReplaceSameTime, make({.time = 700, .type = kTempo, .data = {9}}));
    EXPECT_EQ(tempoData(), (std::vector<std::int32_t>{1, 9}));
    EXPECT_EQ(part.GetAt(1)->time, 480);

    // searching after index 0 still reaches the tempo at 480
    part.ReplaceOrInsert(AddMode::ReplaceSameTime, make({.time = 480, .type = kTempo, .data = {8}}), 0);
    EXPECT_EQ(tempoData(), (std::vector<std::int32_t>{1, 8}));
}

TEST_F(PartAdd, ReplaceOrInsertWithoutAnEarlierOneInserts)
{
    // The last argument excludes index 0, the only tempo at or before 300. With nothing left to
    // replace, the element is inserted at its own time, between 1 and 2.
    part.ReplaceOrInsert(AddMode::ReplaceSameTime, make({.time = 300, .type = kTempo, .data = {9}}), 0);
    EXPECT_EQ(tempoData(), (std::vector<std::int32_t>{1, 9, 2}));
    // Even with AddMode::Insert the tempo standing at exactly 480 is replaced, 2 becoming 7. The
    // count of 5 is the four from SetUp plus the tempo inserted at 300.
    part.ReplaceOrInsert(AddMode::Insert, make({.time = 480, .type = kTempo, .data = {7}}));
    EXPECT_EQ(tempoData(), (std::vector<std::int32_t>{1, 9, 7}));
    EXPECT_EQ(part.GetSize(), 5);
}

// --- LowerBound and the note searches --------------------------------------

// A pedal (controller 64) pressed just before a bar and released just before
// the next: 0:90, 479:90, 479:B0, 480:90, 480:B0, 481:90, 959:B0, 960:2F.
class PartRange : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Sounds from 0 up to 480, which the searches for a sounding note depend on. Elsewhere in
        // this part the notes have no length.
        part.Add(AddMode::Insert, make({.time = 0, .data = {60}, .duration = 480}));
        part.Add(AddMode::Insert, make({.time = 479, .data = {64}}));
        part.Add(AddMode::Insert, make({.time = 479, .type = kController, .data = {64, 127}}));
        part.Add(AddMode::Insert, make({.time = 480, .data = {62}}));
        part.Add(AddMode::Insert, make({.time = 480, .type = kController, .data = {7, 100}}));
        part.Add(AddMode::Insert, make({.time = 481, .data = {60}}));
        part.Add(AddMode::Insert, make({.time = 959, .type = kController, .data = {64, 0}}));
        part.Add(AddMode::Insert, make({.time = 960, .type = kEndOfPart}));
    }

    CMIDItrack part;
};

struct BoundCase {
    int tick;
    int index;
};

class PartLowerBound : public PartRange, public ::testing::WithParamInterface<BoundCase> {};

TEST_P(PartLowerBound, IsTheFirstElementAtOrAfterTheTick)
{
    EXPECT_EQ(part.LowerBound(GetParam().tick), GetParam().index);
}

// Where several elements share a tick the first counts: 479 gives 1, the note before the
// controller. A tick past the last element gives the size, 8, so the result may be used as an end
// but must be checked before it is used to access an element.
INSTANTIATE_TEST_SUITE_P(Cases, PartLowerBound,
    ::testing::Values(BoundCase{-5, 0}, BoundCase{0, 0}, BoundCase{1, 1}, BoundCase{479, 1},
        BoundCase{480, 3}, BoundCase{481, 5}, BoundCase{482, 6}, BoundCase{959, 6}, BoundCase{960, 7},
        BoundCase{961, 8}));

TEST_F(PartRange, IndexOfFindsTheElementItselfNotAnEqualOne)
{
    for (int i = 0; i < part.GetSize(); ++i)
        EXPECT_EQ(part.IndexOf(*part.GetAt(i)), i);
    // Has the same time, type and data as the element at index 3 but is another object, so a
    // search by value would wrongly give 3.
    const auto equal = make({.time = 480, .data = {62}});
    EXPECT_EQ(part.IndexOf(*equal), -1);
    // An element whose time changed after it went in is still found.
    part.GetAt(1)->time = 900;
    EXPECT_EQ(part.IndexOf(*part.GetAt(1)), 1);
}

TEST_F(PartRange, RangeCopyKeepsTheTickBeforeOutAndTheLastTickIn)
{
    std::vector<std::string> copied;
    // The two bounds form a half-open range, here indexes 3 to 6: LowerBound(480) skips both
    // elements at 479, and LowerBound(960) is 7, the end of part, which stays out.
    for (int i = part.LowerBound(480); i < part.LowerBound(960); ++i)
        copied.push_back(std::to_string(part.GetAt(i)->time) + ":" + std::to_string(part.GetAt(i)->data[0]));
    // Nothing of 479; the pedal release at 959 is kept.
    EXPECT_EQ(copied, (std::vector<std::string>{"480:62", "480:7", "481:60", "959:64"}));
}

struct NoteSearchCase {
    const char* what;
    bool previous;
    int tick;
    // -1 accepts any pitch; otherwise the note's first data word must equal it.
    int pitch;
    // Passed to FindPrevNote only; in the cases for the next note it has no effect.
    bool sounding;
    int index;    // expected out index
    bool found;   // a note is returned
};

class PartNoteSearch : public PartRange, public ::testing::WithParamInterface<NoteSearchCase> {};

TEST_P(PartNoteSearch, FindsNotesAroundATick)
{
    const NoteSearchCase& c = GetParam();
    // A value that no case expects, so the test also notices a search that leaves the index
    // unwritten, for instance when nothing is found and -1 is due.
    int index = -99;
    const CMIDIevent* note = c.previous ? part.FindPrevNote(c.tick, c.pitch, index, c.sounding)
                                        : part.FindNextNote(c.tick, c.pitch, index);
    EXPECT_EQ(index, c.index) << c.what;
    EXPECT_EQ(note != nullptr, c.found) << c.what;
    if (note != nullptr) {
        EXPECT_EQ(note, part.GetAt(index)) << c.what;
    }
}

// Controllers are passed over: the note before 481 is index 3, not the controller at 4. In the
// sounding cases the note from 0 ends at 480, so it still counts at tick 480 but not at 481. There
// the index is 0 although no note is returned, so callers must test the pointer rather than the
// index.
INSTANTIATE_TEST_SUITE_P(Cases, PartNoteSearch,
    ::testing::Values(
        NoteSearchCase{"previous of any pitch", true, 481, -1, false, 3, true},
        NoteSearchCase{"previous excludes the tick itself", true, 480, -1, false, 1, true},
        NoteSearchCase{"previous of a pitch", true, 960, 60, false, 5, true},
        NoteSearchCase{"previous C3 that ended before", true, 481, 60, true, 0, false},
        NoteSearchCase{"previous C3 still sounding at its end", true, 480, 60, true, 0, true},
        NoteSearchCase{"previous when none", true, 0, -1, false, -1, false},
        NoteSearchCase{"next of any pitch", false, 479, -1, false, 3, true},
        NoteSearchCase{"next excludes the tick itself", false, 480, -1, false, 5, true},
        NoteSearchCase{"next of a pitch", false, 0, 60, false, 5, true},
        NoteSearchCase{"next when none", false, 481, -1, false, -1, false}));

TEST(PartNoteSearch, NoteWithoutLengthCountsAsSounding)
{
    CMIDItrack part;
    // By its length alone this note would have ended at 0, long before 960. A duration of 0 is
    // treated as not yet ended.
    part.Add(AddMode::Insert, make({.time = 0, .data = {60}, .duration = 0}));
    int index = -1;
    EXPECT_NE(part.FindPrevNote(960, 60, index, true), nullptr);
    EXPECT_EQ(index, 0);
}

// --- whole-part operations -------------------------------------------------

TEST(PartOperations, AssignChannelGivesChannelMessagesTheChannel)
{
    CMIDItrack part;
    // The literals are given the type explicitly because the loop's braced list must have a single
    // element type. All elements start on channel 9, so a -1 afterwards was written by
    // AssignChannel and is not a leftover.
    for (const std::uint16_t type : {kNote, kNoteOff, std::uint16_t{0xA0}, kController, kProgram,
             std::uint16_t{0xD0}, std::uint16_t{0xE0}, kText, kTitle})
        part.InsertAt(part.GetSize(), make({.type = type, .channel = 9}));
    part.AssignChannel(3);
    std::vector<int> channels;
    for (const auto& e : part.GetElements())
        channels.push_back(e->channel);
    // Note-off, text and title get -1; the other types here, from note to 0xE0, get channel 3.
    EXPECT_EQ(channels, (std::vector<int>{3, -1, 3, 3, 3, 3, 3, -1, -1}));
}

TEST(PartOperations, SetSelectedMarksThePartAndEveryElement)
{
    CMIDItrack part;
    part.Add(AddMode::Insert, make({.time = 0}));
    part.Add(AddMode::Insert, make({.time = 10}));
    part.SetSelected(true);
    EXPECT_EQ(part.selected, 1);
    EXPECT_EQ(part.GetAt(0)->selected, 1);
    EXPECT_EQ(part.GetAt(1)->selected, 1);
    part.SetSelected(false);
    EXPECT_EQ(part.selected, 0);
    EXPECT_EQ(part.GetAt(1)->selected, 0);
}

TEST(PartOperations, SwapEventsExchangesOwnership)
{
    CMIDItrack part;
    part.Add(AddMode::Insert, make({.time = 5}));
    CMIDItrack::Elements other;
    other.push_back(make({.time = 7}));
    other.push_back(make({.time = 8}));
    // The two lists trade places without copying an element. The part's former contents now belong
    // to other, which had two elements and is left with one.
    part.SwapEvents(other);
    EXPECT_EQ(layout(part), (std::vector<std::string>{"7:90", "8:90"}));
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(other[0]->time, 5);
}

TEST(PartOperations, TypeRankFollowsTheRule)
{
    EXPECT_EQ(CMIDItrack::TypeRank(kEndOfPart), 255);
    EXPECT_EQ(CMIDItrack::TypeRank(kProgram), 128);
    EXPECT_EQ(CMIDItrack::TypeRank(kNote), 0x90);
    EXPECT_EQ(CMIDItrack::TypeRank(0x1000), 4096);
    // The negation starts just above 0x1000: 0x1000 itself still ranks as 4096, at the far end of
    // the order, while 0x1001 ranks among the first.
    EXPECT_EQ(CMIDItrack::TypeRank(0x1001), -0x1001);
    EXPECT_EQ(CMIDItrack::TypeRank(kStem | kSuperseded), -kStem);
}

// Elements at or after the time of a part's last one are appended without a
// search only where the search puts them: after the chord notes and texts of
// that time, before an equal element and before one later in the part's order.
TEST(AddInTimeOrder, PutsEveryElementWhereTheOrderedSearchPutsIt)
{
    // SetKey stores the pitch through the note view. The count is set to 2 by hand so that a
    // comparison takes in both data words.
    const auto note = [](std::int32_t tick, std::int32_t key) {
        auto element = std::make_unique<CMIDIevent>(tn_type::Note);
        element->time = tick;
        AsNote(*element).SetKey(key);
        element->ndata = 2;
        return element;
    };
    const auto text = [](std::uint16_t type, std::int32_t tick, const char* words) {
        auto element = std::make_unique<CMIDIevent>(type);
        element->time = tick;
        element->text = words;
        return element;
    };
    std::vector<std::unique_ptr<CMIDIevent>> sequence;
    sequence.push_back(text(tn_type::Lyric, 0, "la "));
    sequence.push_back(note(0, 60));
    sequence.push_back(note(0, 64));
    sequence.push_back(note(0, 60)); // equal to the first note
    sequence.push_back(note(0, 55));
    sequence.push_back(text(tn_type::Lyric, 0, "da "));
    sequence.push_back(text(tn_type::Text, 0, "mf"));
    sequence.push_back(note(480, 62));
    sequence.push_back(text(tn_type::Lyric, 480, "lo "));
    // The last element stands at 480, so this one cannot simply be appended and has to be searched
    // into place between 0 and 480.
    sequence.push_back(note(240, 67)); // earlier than the last
    sequence.push_back(text(tn_type::Lyric, 480, "lo "));
    // Each part owns its elements, so the two cannot share one; every step gives both a copy of
    // their own.
    const auto copy = [](CMIDIevent& element) {
        auto made = std::make_unique<CMIDIevent>();
        made->Assign(element);
        return made;
    };
    // The reference part: each element goes in at the index Find gives. The other receives the
    // same elements through Add, which may skip the search.
    CMIDItrack searched;
    CMIDItrack added;
    for (const auto& element : sequence) {
        searched.InsertAt(searched.Find(tn_match::OrderedIndex, *element), copy(*element));
        added.Add(AddMode::Insert, copy(*element));
        // Stops before the loop below could index past the shorter part. Comparing after each of
        // the 11 steps shows which insertion went wrong.
        ASSERT_EQ(added.GetSize(), searched.GetSize());
        for (int i = 0; i < searched.GetSize(); ++i) {
            EXPECT_EQ(CMIDItrack::CompareEvents(*added.GetAt(i), *searched.GetAt(i)), 0)
                << "after " << searched.GetSize();
            // CompareEvents ignores the case of texts, so the exact strings are compared as well.
            EXPECT_EQ(added.GetAt(i)->text.str(), searched.GetAt(i)->text.str());
        }
    }
}

} // namespace
