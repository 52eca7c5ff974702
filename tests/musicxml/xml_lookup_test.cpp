/*
 * Holds the direct walks over a MusicXML tree to the XPath queries that select the same nodes, and
 * checks the accidental that a key gives to a step. The XML tests parse a small note with Load,
 * walk from its root with the lookup functions, and compare the nodes found with those from Select
 * or SelectAll. Numbers and texts are compared with values written out by hand. The key tests need
 * no XML: they fill the keys of an import context and ask for the alteration at a tick.
 */
#include "musicxml/xml_lookup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::xml::Document;
using platform::xml::Node;

struct Loaded {
    SMusicXmlImport state;
    Node root;
};

// Gives its result through a reference because ASSERT_TRUE needs a function that returns void. A
// failed parse ends only Load; the calling test goes on with a default root.
void Load(Loaded& loaded, std::string_view xml)
{
    auto document = Document::loadBytes(xml);
    ASSERT_TRUE(document.ok()) << document.error().reason;
    loaded.state.document.emplace(std::move(document).value());
    // Taken after the move, from the document where it will stay, and not from the local one that
    // is about to go.
    loaded.root = loaded.state.document->documentElement();
}

// What a path selects, as the reference the walks are held to.
Node Select(Node node, const std::string& path)
{
    // A path that matches nothing is still ok and gives a null node. Only a path that cannot be
    // evaluated fails the test.
    auto found = node.selectSingleNode(path);
    EXPECT_TRUE(found.ok()) << path;
    return found.ok() ? found.value() : Node();
}

std::vector<Node> SelectAll(Node node, const std::string& path)
{
    auto found = node.selectNodes(path);
    EXPECT_TRUE(found.ok()) << path;
    return found.ok() ? std::move(found).value() : std::vector<Node>();
}

TEST(XmlLookup, TextsAndNumbersReadInPlace)
{
    Loaded x;
    Load(x, "<note><pitch><step>C</step><alter>-1.5</alter></pitch><voice> 2x</voice>"
            "<lyric><text>caf\xC3\xA9</text></lyric><staff/></note>");
    const SNoteChildren children = ReadNoteChildren(x.root);
    EXPECT_EQ(TextOf(children.pitch().firstElement("step")), "C");
    EXPECT_EQ(TextOf(children.lyric()), "caf\xE9"); // Windows-1252
    // The fraction is dropped toward zero: -1.5 gives -1, where rounding down would give -2. In
    // the same way " 2x" gives 2, as blanks in front are skipped and reading stops at the x, and
    // an empty element gives 0.
    EXPECT_EQ(NumberOf(children.pitch().firstElement("alter")), -1);
    EXPECT_EQ(NumberOf(children.voice()), 2);
    EXPECT_EQ(NumberOf(children.staff()), 0);
}

// The one-pass reads find what the paths find: the first child of each
// name, and the nodes under every child of a name in document order.
TEST(XmlLookup, OnePassReadsFindWhatThePathsFind)
{
    Loaded x;
    Load(x, "<note><?grace?><pitch><step>D</step></pitch><duration>2</duration><tie type=\"start\"/>"
            "<tie type=\"stop\"/><notations><slur number=\"1\"/></notations><!-- c --><notations><tuplet/>"
            "<technical><fingering>3</fingering></technical><slur number=\"2\"/></notations>"
            "<time-modification><normal-notes>2</normal-notes></time-modification>"
            "<time-modification><actual-notes>5</actual-notes></time-modification></note>");
    const SNoteChildren children = ReadNoteChildren(x.root);
    EXPECT_EQ(children.pitch(), Select(x.root, "pitch"));
    EXPECT_EQ(children.tie(), Select(x.root, "tie"));
    EXPECT_EQ(children.notations(), Select(x.root, "notations"));
    EXPECT_TRUE(children.grace().isNull()) << "a processing instruction is no element";
    EXPECT_TRUE(children.rest().isNull());
    EXPECT_EQ(NumberOf(children.duration()), 2);
    EXPECT_EQ(TextOf(children.pitch()), "D");
    EXPECT_EQ(NumberOf(Node()), 0);
    EXPECT_EQ(TextOf(Node()), "");

    // The four names cover different cases: tuplet and technical stand only in the second
    // notations, slur stands in both so the first must win, and arpeggiate stands in neither, so
    // both sides are null.
    for (const char* name : {"tuplet", "slur", "arpeggiate", "technical"}) {
        EXPECT_EQ(FirstNamedUnder(children.notations(), std::string_view(name)),
            Select(x.root, std::string("notations/") + name)) << name;
    }
    // The first time-modification has no actual-notes, so the search must go on into the second
    // one to reach the 5.
    EXPECT_EQ(TextOf(FirstNamedUnder(children.timeModification(), std::string_view("actual-notes"))), "5");
    std::vector<Node> slurs;
    ForEachUnder(children.notations(), "slur", [&](const Node& slur) { slurs.push_back(slur); });
    EXPECT_EQ(slurs, SelectAll(x.root, "notations/slur"));
    EXPECT_TRUE(FirstNamedUnder(Node(), std::string_view("slur")).isNull());
}

// A beam numbered 1 is found as "beam[@number = 1]" finds it: XPath reads
// the attribute as a number, with blanks around it, leading zeros and a
// fraction, but no plus sign and no exponent.
TEST(XmlLookup, NumberOneAsXPathReadsIt)
{
    // The expected answer comes from the XPath engine, so the list needs no verdicts. The last two
    // values differ from 1 by less than a double can show and so read as exactly 1.
    for (const char* value : {"1", " 1 ", "01", "1.0", "1.", "-1", "+1", "1e0", "", " ", ".", "-", "2", "0.5", "1x",
             "\t1\n", "0.99999999999999999999", "1.00000000000000001"}) {
        Loaded x;
        Load(x, std::string("<note><beam number=\"") + value + "\"/></note>");
        // The function gets the raw value, while the parser has already turned the tab and newline
        // inside the attribute into blanks; both must still agree.
        EXPECT_EQ(IsXPathNumberOne(value), !Select(x.root, "beam[@number = 1]").isNull()) << '"' << value << '"';
    }
}

// Positive fifths count sharps and negative ones flats; expected is the alteration in semitones.
struct KeyCase {
    const char* name;
    int fifths;
    const char* step;
    int expected;
};

class KeyAlteration : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyAlteration, CountsTheStepInTheOrderOfAccidentals)
{
    SXmlImportContext context;
    // The arguments are staff, tick and fifths; staff 0 holds the keys that apply to all staffs.
    context.keys.Set(0, 0, GetParam().fifths);
    EXPECT_EQ(KeyAlterationOf(context, GetParam().step, 0), GetParam().expected);
}

// Sharps come in the order F C G D A E B and flats in the reverse. Two sharps reach F and C but
// not G; three flats reach B, E and A but not D. Nine sharps go round once and start again, so F
// has 2 and G still 1. A step that is not one capital letter from A to G gives 0.
INSTANTIATE_TEST_SUITE_P(Keys, KeyAlteration,
    testing::Values(KeyCase{"TwoSharpsF", 2, "F", 1}, KeyCase{"TwoSharpsC", 2, "C", 1},
        KeyCase{"TwoSharpsG", 2, "G", 0}, KeyCase{"ThreeFlatsA", -3, "A", -1},
        KeyCase{"ThreeFlatsD", -3, "D", 0}, KeyCase{"SevenSharpsB", 7, "B", 1},
        KeyCase{"NineSharpsF", 9, "F", 2}, KeyCase{"NineSharpsG", 9, "G", 1},
        KeyCase{"NoKey", 0, "F", 0}, KeyCase{"LowerCaseStep", 2, "f", 0},
        KeyCase{"LongStep", 2, "FF", 0}, KeyCase{"UnknownStep", 2, "H", 0}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(KeyAlteration, LatestKeyAtTheTickAndTheStaffsOwnKeyWinsOnEqualTicks)
{
    SPartMap staff2;
    // The index counts from 0, so this is the staff whose own keys are set under number 2.
    staff2.staffIndex = 1;
    SXmlImportContext context;
    context.currentPartMap = &staff2;
    context.keys.Set(0, 960, -1);
    context.keys.Set(0, 0, 2);
    context.keys.Set(2, 960, 1);
    // A key of another staff, which must not be picked: with seven flats, the C at tick 959 would
    // give -1 and not 1.
    context.keys.Set(3, 0, -7);
    EXPECT_EQ(KeyAlterationOf(context, "C", 959), 1);  // D major for all staffs
    EXPECT_EQ(KeyAlterationOf(context, "F", 960), 1);  // staff 2's own G major
    // The key for all staffs at this same tick has one flat, B, so a 0 here shows that the staff's
    // own key won.
    EXPECT_EQ(KeyAlterationOf(context, "B", 960), 0);
    context.keys.Set(0, 1920, 3);
    context.keys.Set(0, 1920, -1); // replaces the key set at that tick
    EXPECT_EQ(KeyAlterationOf(context, "B", 1920), -1); // later key for all staffs
    // The key from tick 0 would sharpen the C; G major from 960 has only F sharp, so the result is
    // 0.
    EXPECT_EQ(KeyAlterationOf(context, "C", 1919), 0);  // the key from 960 on
    EXPECT_EQ(KeyAlterationOf(context, "C", -1), 0);   // before any key
}

} // namespace
