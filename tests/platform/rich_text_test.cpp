/*
 * Checks rich text from stored RTF bytes to an editable document and back. readRtf turns a stream
 * into paragraphs of runs and says whether it was complete, writeRtf does the reverse, and the
 * editing functions change a document by character ranges. RichText joins these: it keeps the
 * loaded bytes and writes a fresh stream only after an edit. Most checks compare documents through
 * a short text form made by the helpers at the top, so a failure shows what differs.
 */
#include "platform/rich_text.h"
#include "platform/rtf_reader.h"
#include "platform/rtf_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>

namespace {

using namespace platform::rtf;

// A readable form of a document: paragraphs separated by " / ", each its
// alignment (L, C, R) and ":", then its runs, each "[format]text" with only
// what differs from the default format: b i u for the effects, @face with
// ",cs<charset>" and ",pf<pitch and family>", #<twips>, ~<colour>; an
// object is "<obj>".
std::string formatText(const CharFormat& format)
{
    // The parts come in a fixed order, since the expected strings are compared literally: bold
    // italic text of 200 twips gives "bi#200", and the default format gives an empty string.
    std::string out;
    if ((format.effects & Bold) != 0)
        out += 'b';
    if ((format.effects & Italic) != 0)
        out += 'i';
    if ((format.effects & Underline) != 0)
        out += 'u';
    if (!format.face.empty())
        out += '@' + format.face;
    if (format.charset != 0)
        out += ",cs" + std::to_string(format.charset);
    if (format.pitchAndFamily != 0)
        out += ",pf" + std::to_string(format.pitchAndFamily);
    if (format.sizeTwips != kDefaultSizeTwips)
        out += '#' + std::to_string(format.sizeTwips);
    if (format.colour != 0) {
        char colour[16];
        // Red is the low byte of the colour, so \red255\green0\blue0 is shown as ~0000FF.
        std::snprintf(colour, sizeof colour, "~%06X", format.colour);
        out += colour;
    }
    return out;
}

std::string dump(const Document& document)
{
    std::string out;
    for (const Paragraph& paragraph : document.paragraphs) {
        // Works as a separator test because each paragraph writes at least its alignment letter
        // and colon, even when it has no runs.
        if (!out.empty())
            out += " / ";
        out += paragraph.alignment == Alignment::Centre ? "C:" : paragraph.alignment == Alignment::Right ? "R:" : "L:";
        // An object shows neither its format nor its bytes here; tests that care about those look
        // at the run itself.
        for (const Run& run : paragraph.runs)
            out += run.isObject() ? std::string("<obj>") : '[' + formatText(run.format) + ']' + run.text;
    }
    return out;
}

// Text in the default format, with one paragraph for each line; the starting point of most editing
// tests.
Document plain(std::string_view text)
{
    Document document;
    setPlainText(document, text, CharFormat{});
    return document;
}

// --- reading ---------------------------------------------------------------

struct ReadCase {
    const char* name;
    // A std::string and not a C string, because some rows are put together from repeated
    // characters.
    std::string rtf;
    std::string expected; // dump of the document
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class RtfReading : public ::testing::TestWithParam<ReadCase> {};

// The pf number in a dump is the font family times 16 plus the pitch: \froman is 1 and \fprq2 is
// 2, so Symbol shows pf18, while \fswiss without a pitch gives 2 * 16 = 32.
TEST_P(RtfReading, GivesTheParagraphsAndRuns)
{
    const ReadResult result = readRtf(GetParam().rtf);
    EXPECT_TRUE(result.complete);
    EXPECT_EQ(dump(result.document), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Snippets, RtfReading,
    ::testing::Values(ReadCase{"OneRun", R"({\rtf1 Hello})", "L:[]Hello"},
        ReadCase{"Paragraphs", R"({\rtf1 One\par Two})", "L:[]One / L:[]Two"},
        ReadCase{"ParagraphMarkAtTheEnd", R"({\rtf1 One\par})", "L:[]One / L:"},
        ReadCase{"LineEndsInTheStreamAreNotText", "{\\rtf1 a\r\nb\n}", "L:[]ab"},
        ReadCase{"EscapedLineEndIsAParagraph", "{\\rtf1 a\\\nb}", "L:[]a / L:[]b"},
        ReadCase{"Effects", R"({\rtf1 a\b b\i c\b0 d\ul e\i0\ulnone f})", "L:[]a[b]b[bi]c[i]d[iu]e[]f"},
        ReadCase{"UnderlineStyles", R"({\rtf1\uldb a\ul0 b\ulwave c})", "L:[u]a[]b[u]c"},
        ReadCase{"EffectsEndWithTheirGroup", R"({\rtf1 {\b bold} plain})", "L:[b]bold[] plain"},
        ReadCase{"PlainResetsTheCharacterFormat", R"({\rtf1\b\i\fs20 x\plain y})", "L:[bi#200]x[]y"},
        ReadCase{"Alignments", R"({\rtf1\qc Centre\par\qr Right\par\pard Left\par\qj Justified})",
            "C:[]Centre / R:[]Right / L:[]Left / L:[]Justified"},
        ReadCase{"AlignmentWithoutText", R"({\rtf1\qc\par})", "C: / C:"},
        ReadCase{"FontTable",
            R"({\rtf1\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;}{\f1\froman\fprq2\fcharset2 Symbol;}}\f1 s\f0 a})",
            "L:[@Symbol,cs2,pf18]s[@Arial,pf32]a"},
        ReadCase{"FontTableWithoutGroups", R"({\rtf1{\fonttbl\f0\fnil Courier New;\f1\fnil Times;}\f1 t})",
            "L:[@Times]t"},
        ReadCase{"DefaultFontForTextWithoutOne", R"({\rtf1\deff1{\fonttbl{\f0 A;}{\f1 B;}}x\f0 y\plain z})",
            "L:[@B]x[@A]y[@B]z"},
        ReadCase{"FontNameWithEscapes", R"({\rtf1{\fonttbl{\f0{\*\panose 020b}Caf\'e9\'3bNoir;}}\f0 x})",
            "L:[@Caf\xE9;Noir]x"},
        ReadCase{"UnknownFontIndex", R"({\rtf1{\fonttbl{\f0 A;}}\f7 x})", "L:[]x"},
        ReadCase{"SizeInHalfPoints", R"({\rtf1\fs20 a\fs0 b})", "L:[#200]a[]b"},
        ReadCase{"ColourTable", R"({\rtf1{\colortbl ;\red255\green0\blue0;\red0\green0\blue255;})"
            R"(\cf1 r\cf2 b\cf0 a\cf9 x})",
            "L:[~0000FF]r[~FF0000]b[]ax"},
        ReadCase{"HexEscapesAreWindows1252", R"({\rtf1 caf\'e9 \'80\'41})", "L:[]caf\xE9 \x80" "A"},
        ReadCase{"UnicodeWithFallback", R"({\rtf1 \u8364?x})", "L:[]\x80x"},
        ReadCase{"UnicodeNegativeAboveHalfTheRange", R"({\rtf1 \u-3913?})", "L:[]\xB7"},
        ReadCase{"UnicodeOutsideTheCodePage", R"({\rtf1 \u1488?a\u256?})", "L:[]?a?"},
        ReadCase{"UnicodeSurrogatePair", R"({\rtf1 \u-10179?\u-8704?z})", "L:[]?z"},
        ReadCase{"LongerFallback", R"({\rtf1\uc2 \u233xyz})", "L:[]\xE9z"},
        ReadCase{"FallbackOfEscapesAndWords", R"({\rtf1\uc2 \u233\'e9\lquote z})", "L:[]\xE9z"},
        ReadCase{"NoFallback", R"({\rtf1\uc0 \u233 z})", "L:[]\xE9z"},
        ReadCase{"FallbackEndsAtAGroup", R"({\rtf1\uc3 \u233{x}y})", "L:[]\xE9xy"},
        ReadCase{"TypographicSymbols", R"({\rtf1 \lquote\rquote\ldblquote\rdblquote\bullet\endash\emdash\~})",
            "L:[]\x91\x92\x93\x94\x95\x96\x97\xA0"},
        ReadCase{"EscapedSpecials", R"({\rtf1 \{\}\\\_\-})", "L:[]{}\\-"},
        ReadCase{"TabAndLineBreak", R"({\rtf1 a\tab b\line c})", "L:[]a\tb\vc"},
        ReadCase{"UnknownWordsIgnored", R"({\rtf1 x\foo12 y\bar z\sa-120 w})", "L:[]xyzw"},
        ReadCase{"StarredDestinationSkipped", R"({\rtf1{\*\generator Foo 1.0;}{\*\unknown {nested} text}body})",
            "L:[]body"},
        ReadCase{"DestinationsWithoutBodyTextSkipped",
            R"({\rtf1{\stylesheet{\s0 Normal;}}{\info{\title T}}{\header H}{\pntext\f1\'b7\tab}body})", "L:[]body"},
        ReadCase{"FieldShowsItsResult", R"({\rtf1{\field{\*\fldinst HYPERLINK "x"}{\fldrslt shown}}})", "L:[]shown"},
        ReadCase{"BinaryDataInTextSkipped", "{\\rtf1 a\\bin3 {}\\b}", "L:[]ab"},
        ReadCase{"OverlongControlWord",
            "{\\rtf1 \\" + std::string(100, 'q') + "123456789012345 x}", "L:[]12345 x"},
        ReadCase{"NotRtfIsPlainText", "Line 1\r\nLine 2\rLine 3", "L:[]Line 1 / L:[]Line 2 / L:[]Line 3"},
        ReadCase{"TextAfterTheDocumentIgnored", R"({\rtf1 a}b})", "L:[]a"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- damaged streams ------------------------------------------------------

class RtfDamaged : public ::testing::TestWithParam<ReadCase> {};

// A damaged stream still yields the text read so far; callers learn of the damage from complete.
// consumed must never point past the end of the input.
TEST_P(RtfDamaged, YieldsWhatCameBeforeAndAFailure)
{
    const ReadResult result = readRtf(GetParam().rtf);
    EXPECT_FALSE(result.complete);
    EXPECT_LE(result.consumed, GetParam().rtf.size());
    EXPECT_EQ(dump(result.document), GetParam().expected);
}

// An object cut off in the middle is dropped and not kept as half its bytes. In the last row the
// opening brace of the document adds one level to kMaxGroupDepth, which puts the x one level too
// deep.
INSTANTIATE_TEST_SUITE_P(Streams, RtfDamaged,
    ::testing::Values(ReadCase{"CutInText", R"({\rtf1 Hello \b wor)", "L:[]Hello [b]wor"},
        ReadCase{"CutAfterABackslash", "{\\rtf1 a\\", "L:[]a"},
        ReadCase{"CutInAHexEscape", R"({\rtf1 a\'e)", "L:[]a"},
        ReadCase{"CutInAnObject", R"({\rtf1 a{\pict 0102)", "L:[]a"},
        ReadCase{"BinaryLongerThanTheStream", R"({\rtf1 a\bin999 xy})", "L:[]a"},
        ReadCase{"NestingBomb", "{\\rtf1 ok" + std::string(100000, '{') + "x" + std::string(100000, '}'), "L:[]ok"},
        ReadCase{"NestingJustTooDeep", "{\\rtf1 ok" + std::string(kMaxGroupDepth, '{') + "x}", "L:[]ok"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RtfDamaged, NestingUpToTheLimitIsRead)
{
    // The document's own brace and kMaxGroupDepth - 1 more make exactly the allowed depth, so as
    // many closing braces are needed. With the row above this fixes the limit from both sides.
    const std::string rtf = "{\\rtf1 ok" + std::string(kMaxGroupDepth - 1, '{') + "x"
        + std::string(kMaxGroupDepth, '}');
    const ReadResult result = readRtf(rtf);
    EXPECT_TRUE(result.complete);
    EXPECT_EQ(plainText(result.document), "okx");
}

TEST(RtfDamaged, StreamBeyondTheSizeLimitIsCut)
{
    const std::string rtf = "{\\rtf1 " + std::string(kMaxRtfBytes, 'a') + "}";
    const ReadResult result = readRtf(rtf);
    EXPECT_FALSE(result.complete);
    EXPECT_EQ(result.consumed, kMaxRtfBytes);
    // The opening "{\rtf1 " takes 7 of the allowed bytes, so that many fewer letters are read.
    EXPECT_EQ(textLength(result.document), kMaxRtfBytes - 7);
}

// --- embedded objects -----------------------------------------------------

TEST(RtfObjects, AreKeptAsTheirBytesAndWrittenBack)
{
    // The object holds \par, loose text and a nested picture. None of it may turn up in the
    // document as paragraphs, text or a second object.
    const std::string object = R"({\object\objemb{\*\objclass Paint})"
        R"({\*\objdata 0102\par text}{\result{\pict\wmetafile8 ff}}})";
    // Binary data may hold braces; they must not end the group.
    const std::string picture = "{\\pict\\pngblip\\bin4 }}{\\ 89}";
    const std::string shape = R"({\*\shppict{\pict\emfblip 01}})";
    // The \nonshppict group repeats a picture for older readers, so it must leave no object; the
    // dump below has just two after the b.
    const std::string rtf = "{\\rtf1 a" + object + "b" + picture + R"({\nonshppict{\pict 02}})" + shape + "c}";

    const ReadResult result = readRtf(rtf);
    ASSERT_TRUE(result.complete);
    EXPECT_EQ(dump(result.document), "L:[]a<obj>[]b<obj><obj>[]c");
    const auto& runs = result.document.paragraphs[0].runs;
    // The bytes are compared exactly, from the opening brace of the group to its closing one.
    EXPECT_EQ(runs[1].object, object);
    EXPECT_EQ(runs[3].object, picture);
    EXPECT_EQ(runs[4].object, shape);
    EXPECT_EQ(plainText(result.document), "abc");

    const std::string written = writeRtf(result.document);
    EXPECT_NE(written.find(object), std::string::npos);
    EXPECT_NE(written.find(picture), std::string::npos);
    // Comparing whole documents also covers the third object, which was not searched for in the
    // written text.
    EXPECT_EQ(readRtf(written).document, result.document);
}

// --- writing --------------------------------------------------------------

Document richDocument()
{
    // Builds a document out of what is hard to write: special characters in text and in a font
    // name, bytes above 127, a paragraph without runs, and an object between two formats.
    CharFormat arial;
    arial.face = "Arial";
    arial.pitchAndFamily = 0x22;
    CharFormat boldRed = arial;
    boldRed.effects = Bold | Underline;
    boldRed.colour = 0x0000FF;
    CharFormat symbol;
    // The semicolon ends a name in an RTF font table and the braces end groups, so the writer has
    // to escape them for the name to come back whole.
    symbol.face = "Sym;bol {x}";
    symbol.charset = 2;
    symbol.sizeTwips = 360;
    symbol.effects = Italic;
    symbol.colour = 0x102030;

    Document document;
    document.paragraphs.assign(3, Paragraph{});
    document.paragraphs[0] = {Alignment::Centre,
        {{arial, "Title: 100% {sure}\\", {}}, {boldRed, "caf\xE9\t\x80\v", {}}}};
    // The alignment of an empty paragraph has no text to hang on to and must still survive writing
    // and reading.
    document.paragraphs[1] = {Alignment::Right, {}};
    document.paragraphs[2] = {Alignment::Left,
        {{symbol, "\xB7 a", {}}, {CharFormat{}, {}, R"({\pict\wmetafile8 0a0b})"}, {arial, " 1", {}}}};
    return document;
}

TEST(RtfWriting, WhatIsWrittenReadsBackTheSame)
{
    const Document document = richDocument();
    const std::string written = writeRtf(document);
    // Raw high bytes must have become escapes, and the tab its control word. The length is given
    // so that exactly these three bytes are searched for.
    EXPECT_EQ(written.find_first_of(std::string("\x80\xE9\t", 3)), std::string::npos) << "7-bit output";
    const ReadResult result = readRtf(written);
    EXPECT_TRUE(result.complete);
    EXPECT_EQ(result.consumed, written.size());
    // Compared before the full equality because a difference between two dumps can be read in the
    // failure message.
    EXPECT_EQ(dump(result.document), dump(document));
    EXPECT_EQ(result.document, document);
}

TEST(RtfWriting, EveryByteOfTextSurvives)
{
    std::string all;
    for (int byte = 0; byte < 256; ++byte)
        all += static_cast<char>(byte);
    Document document;
    // A new Document already has one paragraph, so index 0 is valid. The run includes NUL, CR and
    // LF, which must come back as bytes of the same run and not as paragraph breaks.
    document.paragraphs[0].runs.push_back({CharFormat{}, all, {}});
    EXPECT_EQ(readRtf(writeRtf(document)).document, document);
}

// The size is limited on the way through the stream, so a value near the end of int must neither
// overflow nor come back above kMaxSizeTwips.
TEST(RtfWriting, OversizedTextIsWrittenAtTheLargestSize)
{
    Document document = plain("big");
    setSizeTwips(document, {0, 3}, std::numeric_limits<int>::max());
    EXPECT_EQ(readRtf(writeRtf(document)).document.paragraphs[0].runs[0].format.sizeTwips, kMaxSizeTwips);
}

// --- stored bytes ----------------------------------------------------------

TEST(RichTextStream, UneditedBytesAreWrittenBackUnchanged)
{
    // The streams include one with a NUL byte, one that ends inside its group and one that is not
    // RTF. The second gives its length of 11, since a plain C string would end at the NUL.
    for (const std::string& stream : {std::string("{\\rtf1\\ansi {\\fonttbl{\\f0 Arial;}}\r\n\\f0\\fs20 Hi\\par\r\n}"),
             std::string("{\\rtf1 a\0b}", 11), std::string("{\\rtf1 damaged \\b"), std::string("not rtf at all")}) {
        RichText text;
        text.load(stream);
        EXPECT_FALSE(text.edited());
        EXPECT_EQ(text.save(), stream);
    }
}

TEST(RichTextStream, EditedTextIsWrittenAfresh)
{
    RichText text;
    const std::string stream = R"({\rtf1{\fonttbl{\f0 Arial;}}\f0 Hello})";
    text.load(stream);
    // A copy, because edit below changes the document that text holds.
    const Document before = text.document();

    // Asking for edit is what marks the text as changed; from then on save writes the document
    // instead of the loaded bytes.
    setEffect(text.edit(), {0, 5}, Bold, true);
    EXPECT_TRUE(text.edited());
    const std::string saved = text.save();
    EXPECT_NE(saved, stream);
    EXPECT_EQ(dump(readRtf(saved).document), "L:[b@Arial]Hello");

    // Restoring with false also takes back the edited mark. save then gives the loaded stream
    // again, so the original bytes must be kept through an edit.
    text.restore(before, false);
    EXPECT_EQ(text.save(), stream);

    setPlainText(text.edit(), "", CharFormat{});
    EXPECT_EQ(text.save(), "") << "an emptied text stores nothing";
}

// --- editing ----------------------------------------------------------------

TEST(RichTextPlain, LinesBecomeParagraphsAndBack)
{
    Document document;
    document.paragraphs[0].alignment = Alignment::Centre;
    // CR LF is one break, and a lone CR or LF is one too. A \v stays inside its paragraph as a
    // line break and becomes \n in the plain text. The new paragraphs take over the alignment of
    // the first.
    setPlainText(document, "a\r\nb\rc\nd\ve\n", CharFormat{});
    EXPECT_EQ(dump(document), "C:[]a / C:[]b / C:[]c / C:[]d\ve / C:");
    EXPECT_EQ(plainText(document), "a\nb\nc\nd\ne\n");
    // Positions count one for each paragraph break, ten in all here, so a range can be laid over
    // the plain text directly.
    EXPECT_EQ(textLength(document), plainText(document).size());
    EXPECT_FALSE(isEmpty(document));
    setPlainText(document, "", CharFormat{});
    EXPECT_TRUE(isEmpty(document));
}

TEST(RichTextFormat, ChangesSplitRunsAtTheRangeEnds)
{
    Document document = plain("Hello\nWorld");
    // The end of a range is not included. "Hello" is 0 to 4, the break 5 and "World" 6 to 10, so 3
    // to 8 covers "lo", the break and "Wo".
    setEffect(document, {3, 8}, Bold, true);
    EXPECT_EQ(dump(document), "L:[]Hel[b]lo / L:[b]Wo[]rld");
    setEffect(document, {0, 11}, Italic, true);
    EXPECT_EQ(dump(document), "L:[i]Hel[bi]lo / L:[bi]Wo[i]rld");
    // Clearing bold leaves neighbouring runs with equal formats. They must be merged, or each edit
    // would split the text further.
    setEffect(document, {0, 11}, Bold, false);
    EXPECT_EQ(dump(document), "L:[i]Hello / L:[i]World") << "runs of one format join again";

    // Only the 'e' is covered, so the run is split in three. 0x22 appears in the dump as decimal
    // 34.
    setFace(document, {1, 2}, "Arial", 0, 0x22);
    setSizeTwips(document, {1, 2}, 200);
    setColour(document, {1, 2}, 0x00FF00);
    EXPECT_EQ(dump(document), "L:[i]H[i@Arial,pf34#200~00FF00]e[i]llo / L:[i]World");
}

TEST(RichTextFormat, QueriesForTheCommandStates)
{
    Document document = plain("Hello\nWorld");
    setEffect(document, {3, 8}, Bold, true);
    EXPECT_EQ(commonEffects(document, {3, 8}), Bold);
    // The 'l' at position 2 is not bold, and an effect counts as common only when the whole range
    // has it.
    EXPECT_EQ(commonEffects(document, {2, 8}), 0);
    EXPECT_EQ(commonEffects(document, {5, 6}), Bold) << "only a break: the format before it";
    EXPECT_EQ(formatAt(document, 4)->effects, Bold);
    EXPECT_EQ(formatAt(document, 3)->effects, 0) << "the character before the caret";
    EXPECT_EQ(formatAt(document, 6)->effects, Bold) << "at a paragraph's start, its first character";
    // An empty document has no character to take a format from, so the caller must handle the
    // nullopt.
    EXPECT_FALSE(formatAt(Document{}, 0).has_value());
}

struct AlignCase {
    const char* name;
    TextRange range;
    std::string expected;
};

void PrintTo(const AlignCase& c, std::ostream* os)
{
    *os << c.name;
}

class RichTextAlignment : public ::testing::TestWithParam<AlignCase> {};

// Asks for the common alignment with the same range, so that setting and querying must agree on
// which paragraphs a range touches.
TEST_P(RichTextAlignment, SetsTheParagraphsTheRangeTouches)
{
    Document document = plain("ab\ncd\nef");
    setAlignment(document, GetParam().range, Alignment::Centre);
    EXPECT_EQ(dump(document), GetParam().expected);
    EXPECT_EQ(commonAlignment(document, GetParam().range), Alignment::Centre);
}

// In "ab\ncd\nef" the breaks are at 2 and 5, and each belongs to the paragraph it ends. So 2 to 3
// touches only "ab", and 3 to 6 stops before "ef". An empty range touches the paragraph the caret
// is in, and an end beyond the text, such as 99, is cut to its length.
INSTANTIATE_TEST_SUITE_P(Ranges, RichTextAlignment,
    ::testing::Values(AlignCase{"CaretAtAParagraphsEnd", {5, 5}, "L:[]ab / C:[]cd / L:[]ef"},
        AlignCase{"CaretAtAParagraphsStart", {3, 3}, "L:[]ab / C:[]cd / L:[]ef"},
        AlignCase{"OnlyTheBreak", {2, 3}, "C:[]ab / L:[]cd / L:[]ef"},
        AlignCase{"AcrossTwo", {1, 4}, "C:[]ab / C:[]cd / L:[]ef"},
        AlignCase{"UpToTheNextStart", {3, 6}, "L:[]ab / C:[]cd / L:[]ef"},
        AlignCase{"Everything", {0, 99}, "C:[]ab / C:[]cd / C:[]ef"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RichTextAlignment, MixedParagraphsHaveNoCommonAlignment)
{
    Document document = plain("ab\ncd");
    // An empty range at 0 aligns only the first paragraph, which leaves the two different.
    setAlignment(document, {0, 0}, Alignment::Right);
    EXPECT_FALSE(commonAlignment(document, {0, 4}).has_value());
    EXPECT_EQ(commonAlignment(document, {4, 4}), Alignment::Left);
}

TEST(RichTextRanges, ExtractAndReplace)
{
    Document document = plain("Hello\nWorld");
    setAlignment(document, {0, 0}, Alignment::Centre);
    // The extracted part takes the alignment of the paragraphs it came from, although both are
    // cut.
    const Document part = extract(document, {3, 8});
    EXPECT_EQ(dump(part), "C:[]lo / L:[]Wo");

    const TextRange placed = replace(document, {3, 8}, plain("X\nY"));
    // The result is where the new text now lies: three characters from position 3, break included.
    // A caller can use it to select what was inserted.
    EXPECT_EQ(placed, (TextRange{3, 6}));
    // The first inserted line joins what is left before the range and the last one what is left
    // after it, and the alignments of the two old paragraphs stay.
    EXPECT_EQ(dump(document), "C:[]HelX / L:[]Yrld");

    replace(document, {0, 99}, plain(""));
    EXPECT_TRUE(isEmpty(document));
}

TEST(RichTextRanges, ObjectsGoWithTheRangeThatStartsAtThem)
{
    // An object takes up no position in the text. This one sits at 2, the same place as the 'c'
    // after it, so a range ending at 2 leaves it out and one starting at 2 takes it.
    Document document = plain("abcd");
    document.paragraphs[0].runs = {{CharFormat{}, "ab", {}}, {CharFormat{}, {}, "{\\pict 01}"},
        {CharFormat{}, "cd", {}}};
    EXPECT_EQ(dump(extract(document, {0, 2})), "L:[]ab");
    EXPECT_EQ(dump(extract(document, {2, 3})), "L:<obj>[]c");
    EXPECT_EQ(dump(extract(document, {0, 4})), "L:[]ab<obj>[]cd");

    Document end = plain("ab");
    end.paragraphs[0].runs.push_back({CharFormat{}, {}, "{\\pict 01}"});
    EXPECT_EQ(dump(extract(end, {1, 2})), "L:[]b<obj>") << "the very end belongs to a range reaching it";
    // An empty range takes no object, even at the very end, so the 'c' goes in before the picture
    // and nothing is lost.
    replace(end, {2, 2}, plain("c"));
    EXPECT_EQ(dump(end), "L:[]abc<obj>");
    // This range reaches the end of the text, so the object there is removed with it; otherwise
    // the document would not count as empty.
    replace(end, {0, 3}, plain(""));
    EXPECT_TRUE(isEmpty(end));
}

} // namespace
