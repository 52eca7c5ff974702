/*
 * Tests the XML document and its node handles, from loading through XPath selection and text
 * reading to changes of the tree. Most tests parse a small literal with load and fetch nodes with
 * single or all, which report an XPath error as a test failure. The later tests take the lighter
 * reading calls, which work on an index of the document, and compare them with the same reads
 * through handles taken from the library's tree. Changes must keep the two in step, so handles
 * found before and after a change are both read again. Tests over the MusicXML sample files skip
 * themselves when that folder is absent.
 */
#include "platform/xml_document.h"

#include "test_data.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::string_literals;
using platform::xml::Document;
using platform::xml::Node;
using platform::xml::NodeType;
using testdata::TempFolder;
using testdata::writeFile;

// Many tests count on the exact content: two parts, three notes, a single time element in the
// first part, and a comment before the notes of the second. The literal starts right after the
// parenthesis because an XML declaration must stand at the very start of the document.
constexpr std::string_view kScore = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE score-partwise PUBLIC "-//Recordare//DTD MusicXML 3.1 Partwise//EN"
                                "http://www.musicxml.org/dtds/partwise.dtd">
<score-partwise version="3.1">
  <part-list>
    <score-part id="P1"><part-name>Flute</part-name></score-part>
    <score-part id="P2"><part-name>Piano</part-name></score-part>
  </part-list>
  <part id="P1">
    <measure number="1">
      <attributes>
        <divisions>4</divisions>
        <time number="1"><beats>3</beats><beat-type>4</beat-type></time>
        <clef><sign>G</sign></clef>
      </attributes>
      <note><rest measure="yes"/><duration>16</duration></note>
    </measure>
  </part>
  <part id="P2">
    <measure number="1">
      <!-- two notes -->
      <note><pitch><step>C</step><octave>4</octave></pitch><duration>4</duration></note>
      <note><chord/><pitch><step>E</step><octave>4</octave></pitch><duration>4</duration></note>
    </measure>
  </part>
</score-partwise>
)";

// ADD_FAILURE stands here because the fatal ASSERT macros can only be used in functions that
// return void.
Document load(std::string_view bytes)
{
    auto document = Document::loadBytes(bytes);
    if (!document)
        ADD_FAILURE() << document.error().reason;
    return std::move(document).value();
}

// An expression that matches nothing and one that fails both give the null node, but only the
// second records a failure. A test that expects a null node therefore still fails when its
// expression is wrong.
Node single(const Node& context, std::string_view xpath)
{
    auto found = context.selectSingleNode(xpath);
    if (!found)
        ADD_FAILURE() << xpath << ": " << found.error().reason;
    return found ? found.value() : Node();
}

// As with single, an error gives an empty result and a recorded failure, so an expected empty
// selection cannot hide a bad expression.
std::vector<Node> all(const Node& context, std::string_view xpath)
{
    auto found = context.selectNodes(xpath);
    if (!found)
        ADD_FAILURE() << xpath << ": " << found.error().reason;
    return found ? found.value() : std::vector<Node>();
}

// "name=text" of each node, to compare selections at a glance.
std::vector<std::string> describe(const std::vector<Node>& nodes)
{
    std::vector<std::string> described;
    for (const Node& node : nodes)
        described.push_back(node.name() + "=" + node.text());
    return described;
}

std::vector<std::string> names(const std::vector<Node>& nodes)
{
    std::vector<std::string> described;
    for (const Node& node : nodes)
        described.push_back(node.name());
    return described;
}

// When the context path matches several nodes the first one is used: "//step" stands for the C of
// the second part. The expected entries have the form that describe produces and must be listed in
// document order.
struct SelectionCase {
    const char* name;
    const char* context; // selected from the document node; "" for the document node itself
    const char* xpath;
    std::vector<std::string> expected;
};

void PrintTo(const SelectionCase& c, std::ostream* os)
{
    *os << c.name;
}

class XmlSelection : public ::testing::TestWithParam<SelectionCase> {
protected:
    // The fixture is built anew for each case, so each case parses its own document.
    Document document = load(kScore);
};

TEST_P(XmlSelection, SelectsInDocumentOrder)
{
    const SelectionCase& c = GetParam();
    const Node context = *c.context != '\0' ? single(document.root(), c.context) : document.root();
    ASSERT_FALSE(context.isNull());
    EXPECT_EQ(describe(all(context, c.xpath)), c.expected);
    // The single selection must agree with the front of the full one. Where nothing is expected,
    // both sides become the empty string, so a null node matches an empty list.
    const Node first = single(context, c.xpath);
    EXPECT_EQ(first.isNull() ? std::string() : first.name() + "=" + first.text(),
        c.expected.empty() ? std::string() : c.expected.front());
}

// In document order an attribute comes after its own element and before that element's children,
// which is why the union lists id=P1 ahead of the part name Flute. An absolute path starts at the
// document even when it is asked of a node deep inside, as the case with the pitch context shows.
INSTANTIATE_TEST_SUITE_P(Cases, XmlSelection,
    ::testing::Values(
        SelectionCase{"AbsoluteFromTheDocument", "", "/score-partwise/part-list/score-part/part-name",
            {"part-name=Flute", "part-name=Piano"}},
        SelectionCase{"RelativeToANode", "/score-partwise/part[@id='P2']", "measure/note/pitch/step",
            {"step=C", "step=E"}},
        SelectionCase{"AbsoluteFromANode", "//note/pitch", "/score-partwise/part-list/score-part[2]/part-name",
            {"part-name=Piano"}},
        SelectionCase{"AncestorAxis", "//step", "ancestor::part/@id", {"id=P2"}},
        SelectionCase{"Attributes", "", "//score-part/@id", {"id=P1", "id=P2"}},
        SelectionCase{"PredicateOnAnAttributeOfAChild", "", "//note[rest/@measure='yes']/duration",
            {"duration=16"}},
        SelectionCase{"UnionComesInDocumentOrder", "", "//part-name | //score-part/@id",
            {"id=P1", "part-name=Flute", "id=P2", "part-name=Piano"}},
        SelectionCase{"PrecedingSiblingOfTheFirstChild", "//attributes",
            "preceding-sibling::note | preceding-sibling::forward", {}},
        SelectionCase{"NothingMatches", "", "//work/work-title", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Paths of child steps alone are walked without the XPath engine; they must
// select exactly what the engine selects for the same steps spelled out.
TEST(XmlDocument, ChildPathsSelectWhatTheirSpelledOutFormSelects)
{
    const Document document = load(kScore);
    const auto spelledOut = [](std::string_view path) {
        std::string spelled;
        if (path.front() == '/') {
            spelled = "/";
            path.remove_prefix(1);
        }
        // The find gives npos at the last step, which min cuts back to the length of the path. The
        // next start is then one past that length, and this ends the loop.
        for (std::size_t start = 0; start <= path.size();) {
            const std::size_t end = std::min(path.find('/', start), path.size());
            spelled += (start == 0 ? "" : "/") + std::string("child::") + std::string(path.substr(start, end - start));
            start = end + 1;
        }
        return spelled;
    };
    // The contexts include nodes below which no path can match: a step holds only text and a
    // comment holds nothing. They show that the direct walk returns an empty result there, as the
    // engine does.
    const std::vector<std::string> contexts = {"", "/score-partwise", "/score-partwise/part[2]",
        "//measure[1]", "//step", "//comment()"};
    const std::vector<std::string> paths = {"score-partwise", "part/measure/note", "*", "*/*", "part/*/note/pitch",
        "measure/note", "note/chord", "/score-partwise/part-list/score-part", "missing/step", "duration"};
    for (const std::string& contextPath : contexts) {
        const Node context = contextPath.empty() ? document.root() : single(document.root(), contextPath);
        ASSERT_FALSE(context.isNull()) << contextPath;
        for (const std::string& path : paths) {
            SCOPED_TRACE(contextPath + " : " + path);
            const std::vector<Node> expected = all(context, spelledOut(path));
            // The vectors compare node handles, not names, so picking another note of the same
            // name would fail.
            EXPECT_EQ(all(context, path), expected);
            EXPECT_EQ(single(context, path), expected.empty() ? Node() : expected.front());
        }
    }
}

TEST(XmlDocument, WalksChildrenSiblingsAndParents)
{
    const Document document = load(kScore);
    const Node measure = single(document.root(), "//part[@id='P2']/measure");

    // White space between elements is dropped; the comment stays.
    const std::vector<Node> children = measure.children();
    EXPECT_EQ(names(children), (std::vector<std::string>{"#comment", "note", "note"}));
    EXPECT_EQ(children[0].type(), NodeType::Comment);
    EXPECT_EQ(children[0].text(), " two notes ");
    EXPECT_EQ(measure.firstChild(), children[0]);
    EXPECT_EQ(children[0].nextSibling(), children[1]);
    EXPECT_EQ(children[1].nextSibling(), children[2]);
    EXPECT_TRUE(children[2].nextSibling().isNull());
    EXPECT_EQ(children[1].parent(), measure);

    const Node step = single(measure, "note/pitch/step");
    EXPECT_EQ(step.type(), NodeType::Element);
    // The characters of an element are a child node of their own, so even a leaf such as step has
    // a first child.
    EXPECT_EQ(step.firstChild().type(), NodeType::Text);
    EXPECT_EQ(step.firstChild().name(), "#text");

    const Node root = document.documentElement();
    EXPECT_EQ(root.name(), "score-partwise");
    EXPECT_EQ(root.parent(), document.root());
    EXPECT_EQ(document.root().type(), NodeType::Document);
    EXPECT_TRUE(document.root().parent().isNull());

    const Node id = single(root, "part/@id");
    EXPECT_EQ(id.type(), NodeType::Attribute);
    // The attribute was reached through its part, yet its handle does not lead back there. Code
    // that needs the owning element has to keep that element itself.
    EXPECT_TRUE(id.parent().isNull());
    EXPECT_TRUE(id.firstChild().isNull());
}

TEST(XmlDocument, TheNullNodeIsEmptyAndRefusesChanges)
{
    Node none;
    EXPECT_EQ(none.type(), NodeType::None);
    EXPECT_EQ(none.text(), "");
    EXPECT_FALSE(none.attribute("id").has_value());
    EXPECT_TRUE(none.children().empty());
    EXPECT_TRUE(none.firstChild().isNull());
    EXPECT_FALSE(none.setText("x"));
    EXPECT_FALSE(none.setAttribute("id", "x"));
    EXPECT_TRUE(none.clone().isNull());
    // A selection from the null node is an error and not an empty result, unlike the plain reads
    // above, which give empty values.
    EXPECT_FALSE(none.selectNodes("*").ok());
}

// The text is compared exactly, with its white space, after the path has picked one node of the
// document.
struct TextCase {
    const char* name;
    const char* xml;
    const char* xpath;
    std::string text;
};

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.name;
}

class XmlText : public ::testing::TestWithParam<TextCase> {};

TEST_P(XmlText, ReadsTheTextOfANode)
{
    const Document document = load(GetParam().xml);
    EXPECT_EQ(single(document.root(), GetParam().xpath).text(), GetParam().text);
}

// Only an element's text is trimmed, and only at the ends of the joined whole: "Hello " and
// "world" keep the space between them. An attribute value or a CDATA node selected directly keeps
// its outer spaces. Comments and processing instructions add nothing, so 1 and 2 on either side of
// a comment read as 12.
INSTANTIATE_TEST_SUITE_P(Cases, XmlText,
    ::testing::Values(TextCase{"OfAllDescendants", "<n><p><s>C</s><o>4</o></p><d>8</d></n>", "/n", "C48"},
        TextCase{"SurroundingWhiteSpaceRemoved", "<w>\n  Allegro  con  brio \t</w>", "/w", "Allegro  con  brio"},
        TextCase{"InnerWhiteSpaceKept", "<a>Hello <b>world</b></a>", "/a", "Hello world"},
        TextCase{"CommentsLeftOut", "<a>1<!-- x -->2<?pi data?></a>", "/a", "12"},
        TextCase{"CDataIncluded", "<a>x <![CDATA[<y>]]></a>", "/a", "x <y>"},
        TextCase{"CDataSectionAsItStands", "<a><![CDATA[ <y> ]]></a>", "/a/node()", " <y> "},
        TextCase{"EscapesAndCharacterReferences", "<a>&amp;&lt;&gt;&quot;&apos;&#233;&#x20AC;</a>", "/a",
            "&<>\"'\u00E9\u20AC"},
        TextCase{"AttributeValue", "<a b=\" 1 &amp; 2 \"/>", "/a/@b", " 1 & 2 "},
        TextCase{"EmptyElement", "<a><b/></a>", "/a/b", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(XmlDocument, WritesText)
{
    Document document = load(kScore);
    // The path climbs from the rest back to its note, which picks the duration of the first part,
    // the only note with a rest.
    Node duration = single(document.root(), "//rest/../duration");
    ASSERT_TRUE(duration.setText("12"));
    // The value is selected again from the root, which shows that the change reached the tree and
    // not just the handle.
    EXPECT_EQ(single(document.root(), "//note[rest/@measure='yes']/duration").text(), "12");

    // Text replaces every child of an element; an empty text leaves none.
    Node note = single(document.root(), "//part[@id='P2']/measure/note");
    ASSERT_TRUE(note.setText("gone"));
    EXPECT_EQ(names(note.children()), (std::vector<std::string>{"#text"}));
    // The sample has two steps. Setting the text of the first note of the second part dropped its
    // pitch, and the step within went with it.
    EXPECT_EQ(all(document.root(), "//step").size(), 1u);
    ASSERT_TRUE(note.setText(""));
    EXPECT_TRUE(note.children().empty());

    Node id = single(document.root(), "//part[@id='P1']/@id");
    ASSERT_TRUE(id.setText("Q1"));
    EXPECT_EQ(single(document.root(), "//part[1]").attribute("id"), "Q1");

    // The document node refuses text, which may stand only inside an element.
    EXPECT_FALSE(document.root().setText("x"));
}

TEST(XmlDocument, GetsSetsAndRemovesAttributes)
{
    Document document = load(kScore);
    Node time = single(document.root(), "//time");
    EXPECT_EQ(time.attribute("number"), "1");
    // Attribute names are compared with their case, so "Number" does not find "number".
    EXPECT_FALSE(time.attribute("Number").has_value());
    EXPECT_FALSE(time.attribute("symbol").has_value());

    ASSERT_TRUE(time.setAttribute("symbol", "common"));
    ASSERT_TRUE(time.setAttribute("number", "2"));
    // One call added an attribute and the other overwrote one. The predicate depends on the added
    // symbol and the result on the new number, so a single selection checks both.
    EXPECT_EQ(single(document.root(), "//time[@symbol='common']/@number").text(), "2");

    ASSERT_TRUE(time.removeAttribute("number"));
    EXPECT_FALSE(time.attribute("number").has_value());
    EXPECT_TRUE(time.removeAttribute("number")) << "an absent attribute is no failure";

    Node text = single(document.root(), "//beats").firstChild();
    // A text node cannot carry attributes, so setting or removing one fails. This differs from an
    // element that merely lacks the attribute, where removal succeeds.
    EXPECT_FALSE(text.attribute("number").has_value());
    EXPECT_FALSE(text.setAttribute("number", "1"));
    EXPECT_FALSE(text.removeAttribute("number"));
}

// The moves of a time signature into a measure that lacks one: copy it,
// strip its staff number, and place it in a new or an existing attributes
// element before the clef.
TEST(XmlDocument, ClonesCreatesAndInserts)
{
    Document document = load(kScore);
    const Node time = single(document.root(), "//part[@id='P1']//time");
    Node measure = single(document.root(), "//part[@id='P2']/measure");

    // The clone belongs to the document but hangs nowhere in its tree: it has no parent and no
    // sibling until it is inserted.
    Node copy = time.clone();
    ASSERT_FALSE(copy.isNull());
    EXPECT_TRUE(copy.parent().isNull());
    EXPECT_TRUE(copy.nextSibling().isNull());
    ASSERT_TRUE(copy.removeAttribute("number"));
    EXPECT_EQ(time.attribute("number"), "1") << "the copy is deep and separate";
    EXPECT_EQ(all(document.root(), "//time").size(), 1u) << "a detached node is not selected";

    // A created element is detached as well, and insertBefore both places it and returns the
    // handle of the placed node, or a null node on failure. The reference here is the measure's
    // first child, the comment, so the new element comes to stand ahead of it.
    Node attributes = measure.insertBefore(document.createElement("attributes"), measure.firstChild());
    ASSERT_FALSE(attributes.isNull());
    Node clef = attributes.appendChild(document.createElement("clef"));
    ASSERT_FALSE(clef.isNull());
    Node placed = attributes.insertBefore(copy, clef);
    ASSERT_FALSE(placed.isNull());

    // The notes and the comment must keep their order, and time must precede clef although clef
    // was added first.
    EXPECT_EQ(names(measure.children()), (std::vector<std::string>{"attributes", "#comment", "note", "note"}));
    EXPECT_EQ(names(attributes.children()), (std::vector<std::string>{"time", "clef"}));
    EXPECT_EQ(placed.parent(), attributes);
    EXPECT_EQ(describe(all(measure, "attributes/time/*")),
        (std::vector<std::string>{"beats=3", "beat-type=4"}));
    EXPECT_FALSE(placed.attribute("number").has_value());
    // One time element is the original in the first part and the other is the placed copy.
    EXPECT_EQ(all(document.root(), "//time").size(), 2u);
}

TEST(XmlDocument, MovesAndRemovesNodesOfTheTree)
{
    Document document = load(kScore);
    Node measure = single(document.root(), "//part[@id='P2']/measure");
    // These handles are taken once and used through all the changes below, so they must stay valid
    // while their nodes move.
    const std::vector<Node> notes = all(measure, "note");
    ASSERT_EQ(notes.size(), 2u);

    // A node of the same tree moves; its handle stays the placed node.
    EXPECT_EQ(measure.insertBefore(notes[1], notes[0]), notes[1]);
    EXPECT_EQ(describe(all(measure, "note/pitch/step")), (std::vector<std::string>{"step=E", "step=C"}));

    // After the move the first match is the pitch of the E note, that is of notes[1].
    Node pitch = single(measure, "note/pitch");
    EXPECT_TRUE(pitch.appendChild(measure).isNull()) << "an ancestor cannot move below itself";
    // notes[0] is a child of the measure and not of this pitch, so it cannot mark a place among
    // the pitch's children.
    EXPECT_TRUE(pitch.insertBefore(document.createElement("alter"), notes[0]).isNull())
        << "the reference node must be a child";
    // An attribute cannot become a child of an element, even though it is a node with a handle.
    EXPECT_TRUE(pitch.appendChild(single(measure, "@number")).isNull());

    ASSERT_TRUE(measure.removeChild(notes[1]));
    EXPECT_EQ(describe(all(measure, "note/pitch/step")), (std::vector<std::string>{"step=C"}));
    // The pitch is a child of the removed note and was never a direct child of the measure, so
    // there is nothing to take out.
    EXPECT_FALSE(measure.removeChild(pitch)) << "only a child is removed";
}

// The offset counts bytes from the start of the input. Inputs are std::string values, so the empty
// document is a case like the others.
struct MalformedCase {
    const char* name;
    std::string bytes;
    std::uint64_t offset;
};

void PrintTo(const MalformedCase& c, std::ostream* os)
{
    *os << c.name;
}

class XmlMalformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(XmlMalformed, FailsWithAReasonAndWhere)
{
    const auto document = Document::loadBytes(GetParam().bytes);
    ASSERT_FALSE(document.ok());
    EXPECT_FALSE(document.error().reason.empty());
    EXPECT_EQ(document.error().offset, GetParam().offset);
}

// In the first case "<a>" fills bytes 0 to 2, "<b>" bytes 3 to 5, and "</a>" starts at 6, so
// offset 8 is the name in the wrong end tag. The unquoted attribute is reported at its value, byte
// 5. The last two inputs hold no element and are reported at their end, which is 22 bytes for the
// declaration with its line feed and 9 for the plain text.
INSTANTIATE_TEST_SUITE_P(Cases, XmlMalformed,
    ::testing::Values(MalformedCase{"MismatchedEndTag", "<a><b></a>", 8},
        MalformedCase{"UnclosedElement", "<a><b></b>", 9},
        MalformedCase{"UnquotedAttribute", "<a b=1/>", 5},
        MalformedCase{"Empty", "", 0},
        MalformedCase{"NoElement", "<?xml version=\"1.0\"?>\n", 22},
        MalformedCase{"TextOnly", "just text", 9}),
    [](const auto& info) { return std::string(info.param.name); });

// Gives "<a><a>x</a></a>" for a depth of 2. The start tags are three bytes each and come first,
// which the offset check of the next test relies on.
std::string nested(std::size_t depth)
{
    std::string xml;
    for (std::size_t i = 0; i < depth; ++i)
        xml += "<a>";
    xml += "x";
    for (std::size_t i = 0; i < depth; ++i)
        xml += "</a>";
    return xml;
}

// Walks of the tree must not run out of stack, so a document may nest only
// so deep; up to that depth it loads and its text is read.
TEST(XmlDocument, RefusesNestingDeeperThanTheBound)
{
    // Exactly the bound must still load; one level more is refused below. Together the two hold
    // the limit from both sides.
    const auto deepest = Document::loadBytes(nested(platform::xml::kMaxNestingDepth));
    ASSERT_TRUE(deepest.ok());
    EXPECT_EQ(deepest->documentElement().text(), "x");

    const std::string tooDeep = nested(platform::xml::kMaxNestingDepth + 1);
    const auto refused = Document::loadBytes(tooDeep);
    ASSERT_FALSE(refused.ok());
    // The message spells the bound out as 1000, so a change of the constant needs a change here
    // too.
    EXPECT_EQ(refused.error().reason, "The document nests elements deeper than 1000 levels");
    // With the bound at 1000, the start tags of the allowed levels fill bytes 0 to 2999. The tag
    // that goes too deep opens at 3000, and its name stands at 3001.
    EXPECT_EQ(refused.error().offset, 3 * platform::xml::kMaxNestingDepth + 1) << "the name of the deepest element";
    // Nesting far beyond the bound must also end in an ordinary error and not exhaust the stack
    // while it is parsed.
    EXPECT_FALSE(Document::loadBytes(nested(52000)).ok());
}

TEST(XmlDocument, FileFailuresGiveAReason)
{
    TempFolder folder;
    const auto missing = Document::loadFile(folder / "absent.xml");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().reason.find("absent.xml"), std::string::npos);
    // No offset is given, because the failure lies in opening the file and not at a place in its
    // content.
    EXPECT_FALSE(missing.error().offset.has_value());

    EXPECT_FALSE(Document::loadFile(folder.path()).ok()) << "a folder is not a document";

    writeFile(folder / "score.xml", kScore);
    EXPECT_TRUE(Document::loadFile(folder / "score.xml").ok());
    // The second argument is the largest size accepted. It is set one byte below the length of the
    // score, so a document that loaded a line earlier is now refused.
    EXPECT_FALSE(Document::loadFile(folder / "score.xml", kScore.size() - 1).ok()) << "beyond the size cap";
}

struct BadXPathCase {
    const char* name;
    const char* xpath;
};

void PrintTo(const BadXPathCase& c, std::ostream* os)
{
    *os << c.name;
}

class XmlBadXPath : public ::testing::TestWithParam<BadXPathCase> {};

// Both ways of selecting must report the error. An empty result would look the same to a caller as
// an expression that matched nothing.
TEST_P(XmlBadXPath, FailsWithoutSelecting)
{
    const Document document = load(kScore);
    const auto nodes = document.root().selectNodes(GetParam().xpath);
    ASSERT_FALSE(nodes.ok());
    EXPECT_FALSE(nodes.error().reason.empty());
    EXPECT_TRUE(nodes.error().offset.has_value());
    EXPECT_FALSE(document.documentElement().selectSingleNode(GetParam().xpath).ok());
}

// The last two expressions are valid XPath but yield a number and a string, which cannot be
// returned as nodes. "part/" consists of child steps apart from its missing last one, so the
// direct walk of such paths must refuse it as the engine would.
INSTANTIATE_TEST_SUITE_P(Cases, XmlBadXPath,
    ::testing::Values(BadXPathCase{"UnclosedPredicate", "//part[@id='P1'"},
        BadXPathCase{"EmptyPredicate", "//part["},
        BadXPathCase{"Empty", ""},
        BadXPathCase{"TrailingSlash", "part/"},
        BadXPathCase{"UnknownFunction", "unknown-function()"},
        BadXPathCase{"NumberResult", "count(//part)"},
        BadXPathCase{"StringResult", "string(//part)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Nothing outside the document is read: neither an external DTD that the
// DOCTYPE names nor an external entity; entities declared in the document are
// not expanded either, so nested ones cannot multiply the text.
TEST(XmlDocument, NeverLoadsOrExpandsDeclaredEntities)
{
    TempFolder folder;
    // Both files really exist and hold text that would show up in the result. Without them the
    // checks would also pass for a parser that tried to read them and found nothing.
    writeFile(folder / "score.dtd", "<!ENTITY composer \"FROM THE DTD\">");
    writeFile(folder / "secret.txt", "SECRET");
    const std::string dtd = "file://" + (folder / "score.dtd").string();
    const std::string secret = "file://" + (folder / "secret.txt").string();

    const Document external = load("<!DOCTYPE a SYSTEM \"" + dtd + "\"><a>&composer;</a>");
    EXPECT_EQ(external.documentElement().text(), "&composer;");

    const Document entity = load("<!DOCTYPE a [<!ENTITY s SYSTEM \"" + secret + "\">]><a>&s;</a>");
    EXPECT_EQ(entity.documentElement().text(), "&s;");

    // Builds nested entities in which each level refers ten times to the one below. Expanded in
    // full, lol9 would stand for 10 to the power of 9 copies of "lol", about three billion bytes.
    // The text read must instead be the six characters of the reference itself.
    std::string laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n<!ENTITY lol0 \"lol\">\n";
    for (int level = 1; level <= 9; ++level) {
        laughs += "<!ENTITY lol" + std::to_string(level) + " \"";
        for (int i = 0; i < 10; ++i)
            laughs += "&lol" + std::to_string(level - 1) + ";";
        laughs += "\">\n";
    }
    laughs += "]>\n<lolz>&lol9;</lolz>";
    const Document bomb = load(laughs);
    EXPECT_EQ(bomb.documentElement().text(), "&lol9;");
    EXPECT_EQ(bomb.root().children().size(), 1u) << "the DOCTYPE leaves no node";
}

// The bytes are the raw input in whatever encoding it has; the other two are the text expected
// from text() and from textCp1252(). The unnamed namespace keeps this struct apart from the one of
// the same name in the code page tests.
struct EncodingCase {
    const char* name;
    std::string bytes;
    std::string utf8;
    std::string cp1252;
};

void PrintTo(const EncodingCase& c, std::ostream* os)
{
    *os << c.name;
}

class XmlEncoding : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(XmlEncoding, DecodesTheDocumentAndConvertsToTheCodePage)
{
    const Document document = load(GetParam().bytes);
    EXPECT_EQ(document.documentElement().text(), GetParam().utf8);
    EXPECT_EQ(document.documentElement().textCp1252(), GetParam().cp1252);
}

INSTANTIATE_TEST_SUITE_P(Cases, XmlEncoding,
    ::testing::Values(EncodingCase{"Latin1Letters", "<a>Fr\u00E8re Jacques \u00DF</a>", "Fr\u00E8re Jacques \u00DF",
                          "Fr\xE8re Jacques \xDF"},
        EncodingCase{"CodePageExtras", "<a>\u20AC \u201Cx\u201D \u2013</a>", "\u20AC \u201Cx\u201D \u2013",
            "\x80 \x93x\x94 \x96"},
        EncodingCase{"OutsideTheCodePage", "<a>\u0416\u4E2D\U0001F3B5!</a>", "\u0416\u4E2D\U0001F3B5!", "???" "!"},
        EncodingCase{"Utf8ByteOrderMark", "\xEF\xBB\xBF<a>\u00E9</a>", "\u00E9", "\xE9"},
        EncodingCase{"Utf16LittleEndian", "\xFF\xFE<\0a\0>\0\xE9\0<\0/\0a\0>\0"s, "\u00E9", "\xE9"},
        EncodingCase{"Latin1Declared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE9</a>", "\u00E9",
            "\xE9"}),
    [](const auto& info) { return std::string(info.param.name); });

// The counts are those of the named sample file, so they change only if that file does. The same
// number of parts is expected in the list at the head of the score and in its body.
struct SuiteCase {
    const char* name;
    const char* file;
    std::size_t parts;
    std::size_t notes;
};

void PrintTo(const SuiteCase& c, std::ostream* os)
{
    *os << c.name;
}

// A measure of this sample is never closed.
constexpr const char* kBrokenSample = "32ad-Notations5.musicxml";

class XmlSuite : public ::testing::TestWithParam<SuiteCase> {};

TEST_P(XmlSuite, LoadsAPublicSample)
{
    // The samples lie outside the project, so their absence skips the test and does not fail it.
    const auto suite = testdata::musicXmlSuite();
    if (!suite)
        GTEST_SKIP() << "the MusicXML suite is not beside the project";
    const auto document = Document::loadFile(*suite / GetParam().file);
    ASSERT_TRUE(document.ok()) << document.error().reason;
    const Node root = document->root();
    EXPECT_EQ(all(root, "//part").size(), GetParam().parts);
    EXPECT_EQ(all(root, "//note").size(), GetParam().notes);
    EXPECT_EQ(all(root, "/score-partwise/part-list/score-part").size(), GetParam().parts);
}

INSTANTIATE_TEST_SUITE_P(Files, XmlSuite,
    ::testing::Values(SuiteCase{"Pitches", "01a-Pitches-Pitches.xml", 1, 110},
        SuiteCase{"MultiParts", "41a-MultiParts-Partorder.xml", 4, 12},
        SuiteCase{"Barlines", "46a-Barlines.xml", 1, 13}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(XmlDocument, LoadsEverySampleOfTheSuite)
{
    const auto suite = testdata::musicXmlSuite();
    if (!suite)
        GTEST_SKIP() << "the MusicXML suite is not beside the project";
    int loaded = 0;
    for (const auto& file : std::filesystem::directory_iterator(*suite)) {
        const auto extension = file.path().extension();
        // Other files in the folder are passed over by their extension. The broken sample is left
        // out by name, as it has a test of its own that expects it to fail.
        if ((extension != ".xml" && extension != ".musicxml") || file.path().filename() == kBrokenSample)
            continue;
        const auto document = Document::loadFile(file.path());
        ASSERT_TRUE(document.ok()) << file.path() << ": " << document.error().reason;
        EXPECT_EQ(document->documentElement().name(), "score-partwise") << file.path();
        EXPECT_FALSE(all(document->root(), "/score-partwise/part/measure").empty()) << file.path();
        ++loaded;
    }
    // The loop checks nothing in an empty folder and would pass. The count makes sure that a good
    // number of samples was really read.
    EXPECT_GT(loaded, 100);
}

TEST(XmlDocument, ReportsWhereASampleIsBroken)
{
    const auto suite = testdata::musicXmlSuite();
    if (!suite)
        GTEST_SKIP() << "the MusicXML suite is not beside the project";
    const auto document = Document::loadFile(*suite / kBrokenSample);
    ASSERT_FALSE(document.ok());
    EXPECT_TRUE(document.error().offset.has_value());
}

} // namespace

// The cheap face gives what the selections give: elements by name in
// document order (a processing instruction of the same name, a comment and
// text are no elements), names and attributes viewing the document, and the
// text of an element however its text nodes are split.
constexpr std::string_view kMixedNote = R"(<note a="1" a="2" b=" x ">
  <?pitch not an element?>
  <pitch><step> C </step></pitch>
  <!-- a comment -->
  <beam number="2">begin</beam><beam number="1">end</beam>
  <voice>1<!-- split -->2</voice>
  <type><![CDATA[ eighth ]]></type>
  <lyric><text>la</text></lyric>
  <notations><slur/></notations>
  <notations><tuplet/><slur/></notations>
</note>)";

// The walk passes the same name to both calls, since nextElement looks for the name it is given
// and not for the one the walk began with. An empty name accepts any element. The names are copied
// out of their views, so the result does not depend on the document.
std::vector<std::string> elementNames(const Node& parent, std::string_view name)
{
    std::vector<std::string> names;
    for (Node child = parent.firstElement(name); !child.isNull(); child = child.nextElement(name))
        names.emplace_back(child.elementName());
    return names;
}

TEST(XmlDocumentFace, WalksElementsAsTheSelectionsDo)
{
    const Document document = load(kMixedNote);
    const Node note = document.documentElement();
    // The selection writes "any element" as a star while the direct walk writes it as an empty
    // name, hence the exchange. The name grace occurs nowhere in the note, so both sides must be
    // empty for it.
    for (const std::string_view name : {"*", "pitch", "beam", "notations", "grace"})
        EXPECT_EQ(elementNames(note, name == "*" ? std::string_view() : name), names(all(note, name))) << name;
    EXPECT_EQ(note.elementName(), "note");
    EXPECT_EQ(note.firstChild().elementName(), "") << "a processing instruction is no element";
    EXPECT_TRUE(Node().firstElement().isNull());
    EXPECT_TRUE(Node().nextElement("note").isNull());

    std::array<std::string_view, 4> wanted{"beam", "pitch", "grace", "notations"};
    std::array<Node, 4> found;
    // Each place of found answers the name at the same place of wanted, whatever the order in the
    // document: beam is asked first although pitch comes before it. A name without an element
    // leaves its place null.
    note.firstElementsNamed(wanted, found);
    EXPECT_EQ(found[0], single(note, "beam"));
    EXPECT_EQ(found[1], single(note, "pitch"));
    EXPECT_TRUE(found[2].isNull());
    EXPECT_EQ(found[3], single(note, "notations"));
}

TEST(XmlDocumentFace, TextsAndAttributesWithoutCopies)
{
    const Document document = load(kMixedNote);
    const Node note = document.documentElement();
    for (const char* path : {"pitch/step", "pitch", "voice", "type", "lyric", "notations", "beam"}) {
        // The caller supplies scratch for text that cannot be viewed in one piece. A returned view
        // may rest on it, so each view is compared before the string is used again.
        std::string scratch;
        const Node element = single(note, path);
        EXPECT_EQ(element.textView(scratch), element.text()) << path;
    }
    std::string scratch;
    EXPECT_EQ(Node().textView(scratch), "");
    EXPECT_EQ(single(note, "pitch/step").valueView(scratch), " C ") << "the value is not trimmed";
    // A comment splits the text into the nodes "1" and "2", so no single stretch of the document
    // holds the joined "12".
    EXPECT_EQ(single(note, "voice").valueView(scratch), "12");
    EXPECT_EQ(single(note, "type").valueView(scratch), " eighth ");
    EXPECT_EQ(Node().valueView(scratch), "");
    // The root of this sample repeats the attribute a, with the values 1 and 2. A read by name
    // stops at the first, while anyAttribute goes on to the second.
    EXPECT_EQ(note.attributeView("a"), note.attribute("a")) << "the first of a repeated attribute";
    EXPECT_EQ(note.attributeView("b"), " x ");
    EXPECT_FALSE(note.attributeView("c").has_value());
    const auto isTwo = [](std::string_view value) { return value == "2"; };
    EXPECT_TRUE(note.anyAttribute("a", isTwo)) << "a later repeat of the attribute counts";
    EXPECT_FALSE(note.anyAttribute("b", isTwo));
    EXPECT_FALSE(single(note, "pitch/step").firstChild().anyAttribute("a", isTwo)) << "a text node has none";
}

// A single text is measured up to its first byte at or below the space
// before it is trimmed: every kind of byte there must give the text the
// whole tree gives.
TEST(XmlDocumentFace, SingleTextsReadAsTheTreeReadsThem)
{
    // The literal is broken after \x01 because a hexadecimal escape takes in as many digits as
    // follow: joined to the "b" it would be the one byte 1B.
    const Document document = load("<r><t>7</t><t>quarter</t><t> C</t><t>C </t><t>Piano left</t>"
                                   "<t>a\x01"
                                   "b</t><t>a\tb\n</t><t>\xC3\xA9t\xC3\xA9</t><t>&#x20;x&#x20;</t>"
                                   "<t>&amp;</t><t>a<!--c-->b</t><t><![CDATA[ y ]]></t><t/><t>eightcharsandmore</t></r>");
    for (Node t = document.documentElement().firstElement(); !t.isNull(); t = t.nextElement()) {
        std::string scratch;
        EXPECT_EQ(t.textView(scratch), t.text()) << t.text();
    }
}

TEST(XmlDocumentFace, FindsDescendantsOfSeveralNamesInDocumentOrder)
{
    const Document document = load(kMixedNote);
    std::array<std::string_view, 3> wanted{"slur", "step", "tuplet"};
    std::vector<std::string> found;
    // The result follows the document and not the order of the names asked for: slur is the first
    // name wanted, but step is found before it.
    for (const Node& each : document.root().descendantElements(wanted))
        found.push_back(each.name());
    EXPECT_EQ(found, (std::vector<std::string>{"step", "slur", "tuplet", "slur"}));
    EXPECT_EQ(single(document.root(), "//notations[2]").descendantElements(wanted).size(), 2u);
    EXPECT_TRUE(Node().descendantElements(wanted).empty());
}

// Every element in document order, walked by the cheap face.
std::vector<Node> walkedElements(const Node& top)
{
    std::vector<Node> found;
    for (Node child = top.firstElement(); !child.isNull(); child = child.nextElement()) {
        // The element goes in ahead of everything below it, which gives document order and lets
        // the list be compared with a selection place by place.
        found.push_back(child);
        const std::vector<Node> below = walkedElements(child);
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

// What the cheap face reads of an element, in one line.
std::string faceOf(const Node& element)
{
    std::string text;
    std::string scratch;
    text += std::string(element.elementName()) + "|" + std::string(element.textView(scratch)) + "|";
    // The text has already been copied out of its view on the line above, so scratch may be used
    // again for the value.
    text += std::string(element.valueView(scratch)) + "|" + std::string(element.attributeView("number").value_or("-"));
    text += "|" + std::string(element.firstElement().elementName()) + "|" + std::string(element.nextElement().elementName());
    text += "|" + std::string(element.parent().elementName());
    const auto isOne = [](std::string_view value) { return value == "1"; };
    text += element.anyAttribute("number", isOne) ? "|one" : "|";
    std::array<std::string_view, 2> wanted{"step", "slur"};
    std::array<Node, 2> first;
    element.firstElementsNamed(wanted, first);
    text += "|" + std::string(first[0].elementName()) + std::string(first[1].elementName());
    text += "|" + std::to_string(element.descendantElements(wanted).size());
    return text;
}

// Empty elements packed closer than a score's, nested deeper than a
// score's, with texts and numbers between them: the index must grow as it
// is made and still read as the tree does.
std::string packedAndDeep()
{
    std::string xml = "<r>";
    // Opens 70 nested elements, which are closed again only at the end. Their numbers run 0, 1, 2
    // and repeat, so a test for the number 1 is met at some levels and missed at others.
    for (int level = 0; level < 70; ++level)
        xml += "<d number=\"" + std::to_string(level % 3) + "\">t<e/>";
    // Every seventh element is a slur followed by a text, which makes 58 slurs among 400 elements.
    // The others are empty and leave nothing between one tag and the next.
    for (int i = 0; i < 400; ++i)
        xml += i % 7 == 0 ? "<slur/>x" : "<b/>";
    for (int level = 0; level < 70; ++level)
        xml += "<step>s</step></d>";
    return xml + "</r>";
}

// Names that agree up to their last byte or differ only in their length,
// around the sixteen bytes a name is checked by at once, each after the same
// sibling, so that each is tried as the guess of the others and missed; the
// last name stands at the end of the file.
std::string nearNames()
{
    const std::string stem = "abcdefghijklmnopqrs";
    std::string xml = "<r>";
    // Size 8, for example, gives "abcdefgh", "abcdefghi" and "abcdefgz". The longest name takes 18
    // of the stem's 19 letters, so substr is never cut short.
    for (const std::size_t size : {1, 2, 7, 8, 9, 14, 15, 16, 17}) {
        for (const std::string& name : {stem.substr(0, size), stem.substr(0, size + 1), stem.substr(0, size - 1) + "z"})
            xml += "<p/><" + name + "/>";
    }
    return xml + "</r><!--a--><z/>";
}

// The ASCII text as UTF-16 with its byte-order mark, which the library
// converts into a buffer of its own.
std::string utf16(std::string_view ascii)
{
    std::string bytes = "\xFF\xFE";
    // Each byte is widened by a zero byte after it, the low half first, so "a" becomes 61 00. This
    // holds for ASCII only, since a character of several UTF-8 bytes would come apart into several
    // units.
    for (const char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// The handles found from the root read the document's index, those of a
// general XPath the library's tree: both must read the same.
TEST(XmlDocumentFace, ReadsTheIndexAsTheTreeReads)
{
    for (const std::string& bytes : {std::string(kMixedNote), std::string(kScore), packedAndDeep(), nearNames(),
             utf16(nearNames()), std::string("<a/>")}) {
        const Document document = load(bytes);
        const std::vector<Node> walked = walkedElements(document.root());
        // The predicate drops no element; it keeps the path a general XPath, so that the handles
        // come from the tree and not from the index.
        const std::vector<Node> selected = all(document.root(), "//*[true()]");
        // The loop below reads both lists by one index, so a difference in length has to end the
        // test here.
        ASSERT_EQ(walked.size(), selected.size());
        for (std::size_t i = 0; i < walked.size(); ++i) {
            EXPECT_EQ(walked[i], selected[i]) << "handles of one node are equal";
            EXPECT_EQ(faceOf(walked[i]), faceOf(selected[i]));
        }
    }
}

// After a change of the tree, the handles found before it and those found
// from the root again read the tree as it now stands.
struct ChangeCase {
    std::string name;
    // A plain function pointer is enough, as the cases below use lambdas that capture nothing.
    // They return void, which lets them use the ASSERT macros, though a failure there leaves only
    // the lambda and not the test.
    void (*change)(Document& document);
    std::string expected; // faceOf the first note's first beam
};

std::ostream& operator<<(std::ostream& out, const ChangeCase& row)
{
    return out << row.name;
}

class XmlChange : public testing::TestWithParam<ChangeCase> {};

TEST_P(XmlChange, HandlesReadTheChangedTree)
{
    Document document = load(kMixedNote);
    // This handle is taken before the change and read after it, so it must not go on showing what
    // the index held at the time.
    const Node before = document.documentElement();
    GetParam().change(document);
    EXPECT_EQ(faceOf(before.firstElement("beam")), GetParam().expected) << "a handle from before";
    EXPECT_EQ(faceOf(document.documentElement().firstElement("beam")), GetParam().expected) << "from the root";
}

// The expected lines differ only where the change touches what is read. Setting " x " gives the
// trimmed text "x" beside the raw value " x ", and setting the old text again leaves the line as
// it was.
INSTANTIATE_TEST_SUITE_P(Cases, XmlChange,
    testing::Values(ChangeCase{"Nothing", [](Document&) {}, "beam|begin|begin|2||beam|note|||0"},
        ChangeCase{"TextSet",
            [](Document& d) { ASSERT_TRUE(d.documentElement().firstElement("beam").setText(" x ")); },
            "beam|x| x |2||beam|note|||0"},
        ChangeCase{"SameTextSetAgain",
            [](Document& d) { ASSERT_TRUE(d.documentElement().firstElement("beam").setText("begin")); },
            "beam|begin|begin|2||beam|note|||0"},
        ChangeCase{"AttributeSet",
            [](Document& d) { ASSERT_TRUE(d.documentElement().firstElement("beam").setAttribute("number", "1")); },
            "beam|begin|begin|1||beam|note|one||0"},
        ChangeCase{"AttributeRemoved",
            [](Document& d) { ASSERT_TRUE(d.documentElement().firstElement("beam").removeAttribute("number")); },
            "beam|begin|begin|-||beam|note|||0"},
        ChangeCase{"FirstRemoved",
            [](Document& d) {
                // With the first beam gone the second takes its place, so the text is now "end",
                // the number 1 and the next element voice.
                Node note = d.documentElement();
                ASSERT_TRUE(note.removeChild(note.firstElement("beam")));
            },
            "beam|end|end|1||voice|note|one||0"},
        ChangeCase{"ChildInserted",
            [](Document& d) {
                // The new slur shows in three fields: as first child element, as first slur and in
                // the count of descendants, which becomes 1. The text stays "begin", as the slur
                // is empty.
                Node beam = d.documentElement().firstElement("beam");
                ASSERT_FALSE(beam.insertBefore(d.createElement("slur"), beam.firstChild()).isNull());
            },
            "beam|begin|begin|2|slur|beam|note||slur|1"},
        ChangeCase{"MovedBeforeIt",
            [](Document& d) {
                // The voice comes to stand just ahead of the beam. No field names the previous
                // sibling, so the line must equal that of the unchanged note.
                Node note = d.documentElement();
                ASSERT_FALSE(note.insertBefore(note.firstElement("voice"), note.firstElement("beam")).isNull());
            },
            "beam|begin|begin|2||beam|note|||0"}),
    [](const testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

// What the walks by a set of names read of an element, in one line, each
// beside the walk by the names one by one that it must equal.
std::string setFaceOf(const Node& element)
{
    // The set and the array below hold the same names in the same order, because places found
    // through one are compared with places in the other. "missing" occurs in none of the samples
    // and keeps one place empty.
    static const platform::xml::NameSet kWanted{"step", "slur", "missing", "beam"};
    const std::array<std::string_view, 4> wanted{"step", "slur", "missing", "beam"};
    std::string text;
    // Stays -1 when no child has a wanted name, which is also what nameIndexIn gives for the null
    // node returned in that case.
    int firstPlace = -1;
    Node first;
    // Finds the expected answer by comparing each child's name with the list. For the mixed note
    // it passes over pitch and stops at the first beam, which is place 3.
    for (Node child = element.firstElement(); !child.isNull() && first.isNull(); child = child.nextElement()) {
        const auto place = std::find(wanted.begin(), wanted.end(), child.elementName());
        if (place != wanted.end()) {
            first = child;
            firstPlace = static_cast<int>(place - wanted.begin());
        }
    }
    EXPECT_EQ(element.firstElement(kWanted), first);
    EXPECT_EQ(element.firstElement(kWanted).nameIndexIn(kWanted), firstPlace);
    Node next = element.nextElement();
    while (!next.isNull() && std::find(wanted.begin(), wanted.end(), next.elementName()) == wanted.end())
        next = next.nextElement();
    EXPECT_EQ(element.nextElement(kWanted), next);
    // The document node and the null node have an empty name. Passed on to nextElement it would
    // mean any element, so the expected answer for them is written out as the null node.
    EXPECT_EQ(element.nextOfSameName(), element.elementName().empty() ? Node() : element.nextElement(element.elementName()));

    std::array<Node, 4> bySet;
    std::array<Node, 4> byNames;
    element.firstElementsNamed(kWanted, bySet);
    element.firstElementsNamed(wanted, byNames);
    EXPECT_EQ(bySet, byNames);
    // The compact form reads the same handles, kept in one object that is
    // read into again and again, from the index and from the tree by turns,
    // as a walk over many notes does; one with fewer places looks only for
    // the names before them.
    static platform::xml::FirstChildren<4> compact;
    platform::xml::FirstChildren<2> fewer;
    compact.readFrom(element, kWanted);
    // The set has four names but this form only two places, so it covers step and slur and leaves
    // the other names out.
    fewer.readFrom(element, kWanted);
    for (std::size_t place = 0; place < bySet.size(); ++place) {
        EXPECT_EQ(compact[place], bySet[place]) << place;
        EXPECT_EQ(compact.has(place), !bySet[place].isNull()) << place;
        EXPECT_EQ(faceOf(compact[place]), faceOf(bySet[place])) << place;
        if (place < 2) {
            EXPECT_EQ(fewer[place], bySet[place]) << place;
        }
    }
    EXPECT_EQ(element.descendantElements(kWanted), element.descendantElements(wanted));
    // For the mixed note the line is "-1|beam||5": its own name is not in the set, its first
    // wanted child is a beam, nothing follows it, and below it are one step, two beams and two
    // slurs.
    text += std::to_string(element.nameIndexIn(kWanted)) + "|" + std::string(first.elementName()) + "|"
        + std::string(next.elementName()) + "|" + std::to_string(element.descendantElements(kWanted).size());
    return text;
}

// A set asks for names as the names one by one do, from the index and from
// the tree, before and after a change that brings a name the document had
// not met.
TEST(XmlDocumentFace, SetsOfNamesFindWhatTheirNamesFind)
{
    static const platform::xml::NameSet kFresh{"fresh"};
    for (const std::string_view bytes : {kMixedNote, kScore}) {
        Document document = load(bytes);
        const std::vector<Node> walked = walkedElements(document.root());
        const std::vector<Node> selected = all(document.root(), "//*[true()]");
        ASSERT_EQ(walked.size(), selected.size());
        for (std::size_t i = 0; i < walked.size(); ++i)
            EXPECT_EQ(setFaceOf(walked[i]), setFaceOf(selected[i])) << walked[i].elementName();
        EXPECT_EQ(setFaceOf(document.root()).substr(0, 3), "-1|") << "the document has no name";

        Node top = document.documentElement();
        // Asking now matters: the document must not keep this miss as its answer once the element
        // has been appended.
        EXPECT_TRUE(top.firstElement(kFresh).isNull()) << "the set's name is numbered before the document has it";
        ASSERT_FALSE(top.appendChild(document.createElement("fresh")).isNull());
        ASSERT_FALSE(top.appendChild(document.createElement("newer")).isNull());
        // The handle top was taken before the elements were appended, while again is fetched
        // afterwards. Both have to find the new element, each by its own way of reading.
        EXPECT_EQ(top.firstElement(kFresh).elementName(), "fresh") << "from the tree";
        const Node again = document.documentElement();
        EXPECT_EQ(again.firstElement(kFresh).elementName(), "fresh") << "from the index made anew";
        EXPECT_EQ(again.firstElement(kFresh).nameIndexIn(kFresh), 0);
        EXPECT_EQ(again.firstElement("newer").nameIndexIn(kFresh), -1) << "a name met after the set";
        // Newer is the last child of its parent, and the null node compares equal to a default
        // one.
        EXPECT_EQ(again.firstElement("newer").nextOfSameName(), Node());
    }
    EXPECT_EQ(setFaceOf(Node()), "-1|||0");
}

// A set made after a document was loaded finds its names in that document,
// whose own numbers for names it met first must not be mistaken for the
// set's, and in a document loaded after it.
TEST(XmlDocumentFace, SetsFindTheirNamesInDocumentsLoadedBeforeAndAfterThem)
{
    constexpr std::string_view kBytes = "<own-top><own-decoy/><later-a/><later-b/><own-decoy/><later-a/></own-top>";
    // The order of the three declarations is the point of the test: one document is loaded before
    // the set exists and one after. No other test in this file uses these names, so none of them
    // has brought the names up earlier.
    const Document before = load(kBytes);
    // "later-b" stands at places 0 and 3 and "later-absent" has no element, which tries a repeated
    // and an unmatched name in one set.
    const platform::xml::NameSet set{"later-b", "later-a", "later-absent", "later-b"};
    const Document after = load(kBytes);
    for (const Document* document : {&before, &after}) {
        const Node top = document->documentElement();
        EXPECT_EQ(top.nameIndexIn(set), -1);
        const Node first = top.firstElement(set);
        EXPECT_EQ(first.elementName(), "later-a");
        EXPECT_EQ(first.nameIndexIn(set), 1);
        // The element after the first later-a is later-b, which must report place 0 and never 3.
        // For the same reason found[3] stays null below.
        EXPECT_EQ(first.nextElement(set).nameIndexIn(set), 0) << "the first place of a repeated name";
        std::array<Node, 4> found;
        top.firstElementsNamed(set, found);
        EXPECT_EQ(found[0], first.nextElement());
        EXPECT_EQ(found[1], first);
        EXPECT_TRUE(found[2].isNull());
        EXPECT_TRUE(found[3].isNull());
        // Counts two elements named later-a and one later-b; the repeated name in the set does not
        // count its element twice.
        EXPECT_EQ(top.descendantElements(set).size(), 3u);
    }
}

// Sets made and documents loaded on several threads at once find what they
// look for.
TEST(XmlDocumentFace, SetsAndDocumentsMadeOnSeveralThreadsAgree)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 40;
    // Each thread adds only to its own place, so no lock is needed, and the places are read only
    // after every thread has been joined.
    std::array<int, kThreads> misses{};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread's number is captured by value, since the loop variable changes while the
        // threads are running.
        threads.emplace_back([t, &misses] {
            for (int round = 0; round < kRounds; ++round) {
                // The name differs for each thread and round, such as "threaded-2-17", so every
                // round brings in one that was not seen before while other threads do the same.
                const std::string name = "threaded-" + std::to_string(t) + "-" + std::to_string(round);
                const auto loaded = Document::loadBytes("<top><other/><" + name + "/></top>");
                const platform::xml::NameSet set{name, "other"};
                const auto later = Document::loadBytes("<top><" + name + "/><other/></top>");
                // In the set the new name has place 0 and "other" place 1. The first document
                // begins with other and must give 1; the second begins with the new name and must
                // give 0.
                if (!loaded || !later || loaded->documentElement().firstElement(set).nameIndexIn(set) != 1
                    || later->documentElement().firstElement(set).nameIndexIn(set) != 0)
                    ++misses[static_cast<std::size_t>(t)];
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(misses, (std::array<int, kThreads>{}));
}

// A walk may ask for names held in the same buffer one after another, and
// for a name before and after the document meets it: each ask reads the
// text as it stands then.
TEST(XmlDocumentFace, NamesAskedByTextAreReadAsTheyStandThen)
{
    Document document = load(kMixedNote);
    Node note = document.documentElement();
    std::string asked = "beam";
    EXPECT_EQ(note.firstElement(asked).attribute("number"), "2");
    // "beam" and "type" are both four bytes long, so the string can keep its address and its
    // length while the text changes. An answer remembered by those two alone would be wrong here.
    asked = "type";
    EXPECT_EQ(note.firstElement(asked).elementName(), "type") << "the same buffer with another name";
    asked = "tie";
    EXPECT_TRUE(note.firstElement(asked).isNull());
    ASSERT_FALSE(note.appendChild(document.createElement("tie")).isNull());
    // The same text was asked for just above and not found. The element has been appended since,
    // so the earlier miss must not be repeated.
    EXPECT_EQ(document.documentElement().firstElement(asked).elementName(), "tie") << "met since";
    // The pair views the buffer of asked, which must therefore stay unchanged until the search is
    // done.
    const std::array<std::string_view, 2> pair{asked, "voice"};
    std::array<Node, 2> found;
    document.documentElement().firstElementsNamed(pair, found);
    EXPECT_EQ(found[0].elementName(), "tie");
    // Here asked serves as the scratch string, which may overwrite the name that the pair still
    // views, so this read comes last. The voice is split by a comment and has to be joined into
    // "12".
    EXPECT_EQ(found[1].textView(asked), "12");
}
