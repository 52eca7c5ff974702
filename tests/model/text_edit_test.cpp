/*
 * Checks the rich text editor model without a window. An element keeps its RTF in the attribute
 * "rtf" in escaped form; loading unescapes and parses it into a document, commands and pastes
 * change that document at the selection, and saving escapes the result back. Text ranges are
 * half-open character offsets in which a paragraph break counts as one. The tests follow this path
 * from the escaping through ownership by the element, commands with undo, and the clipboard to
 * font conversion.
 */
#include "model/text_edit.h"

#include "model/element.h"
#include "platform/rtf_reader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

namespace rtf = platform::rtf;

constexpr std::uint16_t kRichText = 0x1091;

// The counter is an int because an 8-bit one could never reach 256 and the loop would not end.
std::string allBytes()
{
    std::string all;
    for (int byte = 0; byte < 256; ++byte)
        all += static_cast<char>(byte);
    return all;
}

// Takes the raw stream and escapes it, so tests can write plain RTF and still give the editor the
// form it expects in the attribute.
std::unique_ptr<CMIDIevent> richTextElement(const std::string& stream)
{
    auto element = std::make_unique<CMIDIevent>(kRichText);
    element->attributes["rtf"] = EscapeRtfAttribute(stream);
    return element;
}

// --- the escaping of "rtf" --------------------------------------------------

struct EscapeCase {
    const char* name;
    std::string stream;
    std::string stored;
};

// Reports a case by its name, as its strings can hold NUL and other unprintable bytes.
void PrintTo(const EscapeCase& c, std::ostream* os)
{
    *os << c.name;
}

class RtfAttributeEscaping : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(RtfAttributeEscaping, WritesAndReadsBack)
{
    EXPECT_EQ(EscapeRtfAttribute(GetParam().stream), GetParam().stored);
    EXPECT_EQ(UnescapeRtfAttribute(GetParam().stored), GetParam().stream);
}

// An escaped byte becomes a percent sign followed by the byte plus 32: NUL gives "% ", and the
// percent sign itself, 0x25, gives "%E", as 0x45 is 'E'. Other bytes pass unchanged. The explicit
// length of 12 is needed because a string made from the bare literal would end at its NUL.
INSTANTIATE_TEST_SUITE_P(Bytes, RtfAttributeEscaping,
    ::testing::Values(EscapeCase{"Nul", std::string(1, '\0'), "% "},
        EscapeCase{"Percent", "%", "%E"},
        EscapeCase{"Mixed", std::string("{\\rtf1 50%\0}", 12), "{\\rtf1 50%E% }"},
        EscapeCase{"OtherBytesUnchanged", "{\\rtf1 caf\xE9 \x01\x1F\x7F\xFF}", "{\\rtf1 caf\xE9 \x01\x1F\x7F\xFF}"},
        EscapeCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Tested in one direction only, because escaping would not produce these stored forms again.
class RtfAttributeUnescaping : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(RtfAttributeUnescaping, ReadsWhatNoEscapingWrote)
{
    EXPECT_EQ(UnescapeRtfAttribute(GetParam().stored), GetParam().stream);
}

// After a percent sign, 32 is subtracted when the byte allows it: 0xFF gives 0xDF and 'a' gives
// 'A'. A byte below 32 is kept as it is, and a percent sign with nothing after it is dropped.
// "\xDF" "A" is split because the compiler would otherwise read the A as part of the hex escape.
INSTANTIATE_TEST_SUITE_P(Stored, RtfAttributeUnescaping,
    ::testing::Values(EscapeCase{"LonePercentAtTheEndIsDropped", "ab", "ab%"},
        EscapeCase{"OnlyAPercent", "", "%"},
        EscapeCase{"ControlByteAfterPercentKept", "a\x05z", "a%\x05z"},
        EscapeCase{"NulAfterPercentKept", std::string(1, '\0'), std::string("%\0", 2)},
        EscapeCase{"OtherBytesLessThirtyTwo", "\xDF" "A", "%\xFF%a"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextEditStream, EveryByteSurvivesSavingAndLoading)
{
    // The bytes include braces, a backslash and NUL, so this is not well-formed RTF. It can only
    // come back identical if an unedited editor saves the bytes it loaded and does not generate
    // new RTF.
    const std::string stream = "{\\rtf1 " + allBytes() + "}";
    const auto source = richTextElement(stream);
    CED_TextEdit edit;
    EXPECT_EQ(edit.LoadRtf(*source), stream.size());

    CMIDIevent target(kRichText);
    // The two counts measure different things: loading returns the raw size, 264 bytes here, and
    // saving returns the escaped size, 266, as NUL and the percent sign take two characters each.
    EXPECT_EQ(edit.SaveRtf(target), source->attributes.at("rtf").size());
    EXPECT_EQ(target.attributes.at("rtf"), source->attributes.at("rtf"));
    EXPECT_EQ(UnescapeRtfAttribute(target.attributes.at("rtf")), stream);
}

TEST(TextEditStream, EditedTextIsStoredEscaped)
{
    CED_TextEdit edit;
    // The length of 10 keeps the text after the embedded NUL.
    edit.SetPlainText(std::string("100%\0 sure", 10));
    CMIDIevent element(kRichText);
    edit.SaveToEvent(element);
    EXPECT_NE(element.attributes.at("rtf").find("100%E"), std::string::npos);
    EXPECT_EQ(element.attributes.at("rtf").find('\0'), std::string::npos);

    CED_TextEdit loaded;
    loaded.LoadFromEvent(element);
    // The NUL and the percent sign must survive both the RTF writer and the escaping, and a
    // freshly loaded editor must not count as modified.
    EXPECT_EQ(loaded.GetPlainText(), std::string("100%\0 sure", 10));
    EXPECT_FALSE(loaded.IsModified());
}

TEST(TextEditStream, EmptyStreamRemovesTheKey)
{
    const auto element = richTextElement("stale");
    // An editor without content has to remove an existing key; leaving it would bring the stale
    // text back at the next load.
    CED_TextEdit fresh;
    EXPECT_EQ(fresh.SaveRtf(*element), 0u);
    EXPECT_EQ(element->attributes.count("rtf"), 0u);

    CED_TextEdit emptied;
    emptied.LoadRtf(*richTextElement("{\\rtf1 text}"));
    emptied.SetPlainText("");
    // The first save removed the key, so it is put back to show that a document emptied by editing
    // removes it too.
    element->attributes["rtf"] = "stale";
    EXPECT_EQ(emptied.SaveRtf(*element), 0u);
    EXPECT_EQ(element->attributes.count("rtf"), 0u);
}

TEST(TextEditStream, ElementWithoutRtfLeavesTheContent)
{
    CED_TextEdit edit;
    edit.SetPlainText("kept");
    // A missing key is not the same as an empty text: nothing is loaded, and both the content and
    // the modified state stay as they were.
    EXPECT_EQ(edit.LoadRtf(CMIDIevent(kRichText)), 0u);
    EXPECT_EQ(edit.GetPlainText(), "kept");
    EXPECT_TRUE(edit.IsModified());
}

TEST(TextEditStream, DamagedStreamLoadsWhatCouldBeRead)
{
    CED_TextEdit edit;
    const std::string stream = "{\\rtf1 Hello{{{";
    // The result counts the bytes of the stream, not how far the parser got, so it is no sign that
    // the RTF was well formed.
    EXPECT_EQ(edit.LoadRtf(*richTextElement(stream)), stream.size());
    EXPECT_EQ(edit.GetPlainText(), "Hello");
}

// --- the element's extra data ---------------------------------------------

TEST(TextEditElement, IsMadeForRichTextFromItsRtf)
{
    const auto element = richTextElement("{\\rtf1 Hello}");
    // The editor is made on this first request and belongs to the element; the returned pointer
    // only borrows it.
    auto* edit = dynamic_cast<CED_TextEdit*>(element->GetExtraData(kRichText));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetPlainText(), "Hello");
    EXPECT_EQ(MakeExtraDataFor(0x90), nullptr);
}

TEST(TextEditElement, CloneMovesTheEditorAndTheSourceRebuildsFromRtf)
{
    const auto source = richTextElement("{\\rtf1 Hello}");
    auto* edit = dynamic_cast<CED_TextEdit*>(source->GetExtraData(kRichText));
    ASSERT_NE(edit, nullptr);
    // This edit exists only in the editor so far; the attribute still holds "Hello".
    edit->SetPlainText("Edited 50%");

    // Cloning hands the editor itself to the clone, so the pointer stays usable but now belongs to
    // the clone. The edit must be written to "rtf" before that, or the source would later rebuild
    // itself with the old text.
    const std::unique_ptr<CMIDIevent> clone = CMIDIevent::Clone(*source);

    EXPECT_FALSE(source->HasExtraData());
    ASSERT_TRUE(clone->HasExtraData());
    EXPECT_EQ(clone->GetExtraData(kRichText), edit);
    EXPECT_EQ(clone->attributes.at("rtf"), source->attributes.at("rtf"));
    auto* rebuilt = dynamic_cast<CED_TextEdit*>(source->GetExtraData(kRichText));
    ASSERT_NE(rebuilt, nullptr);
    // The source must get an editor of its own; a shared one would let changes in one element show
    // up in the other.
    EXPECT_NE(rebuilt, edit);
    EXPECT_EQ(rebuilt->GetPlainText(), "Edited 50%");
}

// --- commands ---------------------------------------------------------------

struct EffectCase {
    const char* name;
    int command;
    rtf::Effect effect;
};

void PrintTo(const EffectCase& c, std::ostream* os)
{
    *os << c.name;
}

class TextEditEffects : public ::testing::TestWithParam<EffectCase> {};

TEST_P(TextEditEffects, ToggleOnlyTheirBitAndCheckIt)
{
    const auto [name, command, effect] = GetParam();
    CED_TextEdit edit;
    edit.SetPlainText("abcdef");
    // Every other effect already on "bc", so that a stray change shows.
    const std::uint8_t others = static_cast<std::uint8_t>((rtf::Bold | rtf::Italic | rtf::Underline) & ~effect);
    // For Bold, for example, "bc" starts with italic and underline, while "a" and "def" stay
    // plain.
    rtf::Document content = edit.GetContent();
    for (const rtf::Effect bit : {rtf::Bold, rtf::Italic, rtf::Underline}) {
        if ((others & bit) != 0)
            rtf::setEffect(content, {1, 3}, bit, true);
    }
    edit.SetContent(content);

    edit.SetSelection(1, 3);
    EXPECT_FALSE(edit.GetCommandState(command)->checked);
    EXPECT_TRUE(edit.OnCommand(command));
    EXPECT_TRUE(edit.GetCommandState(command)->checked);
    // commonEffects gives the effects shared by the whole range, so this shows the new bit added
    // and the others kept.
    EXPECT_EQ(rtf::commonEffects(edit.GetContent(), {1, 3}), others | effect);
    EXPECT_EQ(rtf::commonEffects(edit.GetContent(), {0, 1}), 0) << "outside the selection";

    // A partly set selection becomes set throughout, then the next toggle clears it.
    edit.SetSelection(0, 3);
    // "a" still lacks the effect while "bc" has it, and a mixed selection counts as unchecked. The
    // next toggle therefore sets the effect instead of clearing it.
    EXPECT_FALSE(edit.GetCommandState(command)->checked);
    edit.OnCommand(command);
    // Masked to the tested effect, since "a" never had the other two.
    EXPECT_EQ(rtf::commonEffects(edit.GetContent(), {0, 3}) & effect, effect);
    edit.OnCommand(command);
    EXPECT_EQ(rtf::commonEffects(edit.GetContent(), {1, 3}), others);
}

INSTANTIATE_TEST_SUITE_P(Commands, TextEditEffects,
    ::testing::Values(EffectCase{"Bold", CED_TextEdit::CmdBold, rtf::Bold},
        EffectCase{"Italic", CED_TextEdit::CmdItalic, rtf::Italic},
        EffectCase{"Underscore", CED_TextEdit::CmdUnderscore, rtf::Underline}),
    [](const auto& info) { return std::string(info.param.name); });

struct AlignCase {
    const char* name;
    int command;
    rtf::Alignment alignment;
};

void PrintTo(const AlignCase& c, std::ostream* os)
{
    *os << c.name;
}

class TextEditAlignment : public ::testing::TestWithParam<AlignCase> {};

TEST_P(TextEditAlignment, SetsTheSelectedParagraphsAndChecksOnlyItself)
{
    CED_TextEdit edit;
    edit.SetPlainText("one\ntwo\nthree");
    // Offset 1 lies in "one" and offset 5 in "two", as the break takes offset 3. Touching part of
    // a paragraph is enough to align the whole of it, and "three" stays as it was.
    edit.SetSelection(1, 5);
    EXPECT_TRUE(edit.OnCommand(GetParam().command));
    const auto& paragraphs = edit.GetContent().paragraphs;
    EXPECT_EQ(paragraphs[0].alignment, GetParam().alignment);
    EXPECT_EQ(paragraphs[1].alignment, GetParam().alignment);
    EXPECT_EQ(paragraphs[2].alignment, rtf::Alignment::Left);
    // The three commands act as a group: exactly the one just applied may show as checked.
    for (const int command : {CED_TextEdit::CmdAlignLeft, CED_TextEdit::CmdAlignCenter, CED_TextEdit::CmdAlignRight})
        EXPECT_EQ(edit.GetCommandState(command)->checked, command == GetParam().command) << command;
}

INSTANTIATE_TEST_SUITE_P(Commands, TextEditAlignment,
    ::testing::Values(AlignCase{"Left", CED_TextEdit::CmdAlignLeft, rtf::Alignment::Left},
        AlignCase{"Center", CED_TextEdit::CmdAlignCenter, rtf::Alignment::Centre},
        AlignCase{"Right", CED_TextEdit::CmdAlignRight, rtf::Alignment::Right}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextEditCommands, EffectOnTheCaretSetsTheFormatOfNewText)
{
    CED_TextEdit edit;
    edit.SetPlainText("ab");
    // An empty selection has no text to format, so the command changes the format kept for the
    // next insertion. The existing "ab" must stay plain, and the pasted "X" turns bold.
    edit.SetSelection(1, 1);
    edit.OnCommand(CED_TextEdit::CmdBold);
    EXPECT_TRUE(edit.GetCommandState(CED_TextEdit::CmdBold)->checked);
    EXPECT_EQ(rtf::commonEffects(edit.GetContent(), {0, 2}), 0);
    edit.PastePlainText("X");
    EXPECT_EQ(edit.GetPlainText(), "aXb");
    EXPECT_EQ(rtf::commonEffects(edit.GetContent(), {1, 2}), rtf::Bold);
}

TEST(TextEditCommands, UndoTakesBackEditsUpToTheStoredBytes)
{
    const std::string stream = "{\\rtf1 Hello}";
    CED_TextEdit edit;
    edit.LoadRtf(*richTextElement(stream));
    edit.SetSelection(0, 5);
    edit.OnCommand(CED_TextEdit::CmdBold);
    edit.OnCommand(CED_TextEdit::CmdAlignRight);
    EXPECT_TRUE(edit.IsModified());

    // One undo takes back one command: the alignment returns to left while the bold set before it
    // stays.
    EXPECT_TRUE(edit.OnCommand(CED_TextEdit::CmdUndo));
    EXPECT_EQ(edit.GetContent().paragraphs[0].alignment, rtf::Alignment::Left);
    EXPECT_EQ(rtf::commonEffects(edit.GetContent(), {0, 5}), rtf::Bold);
    edit.Undo();
    EXPECT_FALSE(edit.IsModified());
    // Loading is not an undo step of its own, so two undos for two commands use up the history.
    EXPECT_FALSE(edit.CanUndo());
    CMIDIevent element(kRichText);
    edit.SaveRtf(element);
    // Back at the loaded state, saving must give the original bytes and not RTF generated from the
    // document.
    EXPECT_EQ(element.attributes.at("rtf"), stream);
}

TEST(TextEditCommands, UndoKeepsABoundedHistory)
{
    CED_TextEdit edit;
    // This makes five edits more than the history holds, so the oldest steps are dropped. The last
    // text is kMaxUndoSteps + 4, and going back kMaxUndoSteps times ends at "4".
    for (std::size_t i = 0; i < CED_TextEdit::kMaxUndoSteps + 5; ++i)
        edit.SetPlainText(std::to_string(i));
    std::size_t steps = 0;
    for (; edit.CanUndo(); ++steps)
        edit.Undo();
    EXPECT_EQ(steps, CED_TextEdit::kMaxUndoSteps);
    EXPECT_EQ(edit.GetPlainText(), "4");
}

TEST(TextEditCommands, CommandsThatNeedTheClipboardOrADialogAreLeftToTheEditor)
{
    CED_TextEdit edit;
    // False means that the command was not handled here, so the caller has to carry it out.
    for (const int command : {CED_TextEdit::CmdFont, CED_TextEdit::CmdCopy, CED_TextEdit::CmdCut,
        CED_TextEdit::CmdPaste})
        EXPECT_FALSE(edit.OnCommand(command)) << command;
    // These commands report enabled even on a new editor with no text, no selection and no edits.
    for (const int command : {CED_TextEdit::CmdFont, CED_TextEdit::CmdCopy, CED_TextEdit::CmdCut,
        CED_TextEdit::CmdUndo}) {
        ASSERT_TRUE(edit.GetCommandState(command).has_value()) << command;
        EXPECT_TRUE(edit.GetCommandState(command)->enabled) << command;
    }
    // No state at all, as opposed to a disabled one, leaves the answer for Paste to the caller. An
    // unknown command number is treated the same way.
    EXPECT_FALSE(edit.GetCommandState(CED_TextEdit::CmdPaste).has_value());
    EXPECT_FALSE(edit.OnCommand(32911));
    EXPECT_FALSE(edit.GetCommandState(32911).has_value());
}

// --- clipboard --------------------------------------------------------------

TEST(TextEditClipboard, CopyCutAndPasteKeepTheFormat)
{
    CED_TextEdit edit;
    edit.SetPlainText("Hello\nWorld");
    edit.SetSelection(1, 4);
    edit.OnCommand(CED_TextEdit::CmdItalic);

    // Seven characters, because the break between the paragraphs counts as one: "Hello", the break
    // and "W".
    edit.SetSelection(0, 7);
    const CED_TextEdit::ClipboardData copied = edit.CopySelection();
    EXPECT_EQ(copied.text, "Hello\nW");
    EXPECT_EQ(rtf::plainText(rtf::readRtf(copied.rtf).document), "Hello\nW");

    edit.SetSelection(1, 4);
    const CED_TextEdit::ClipboardData cut = edit.CutSelection();
    EXPECT_EQ(cut.text, "ell");
    EXPECT_EQ(edit.GetPlainText(), "Ho\nWorld");
    // Cutting leaves the caret where the removed text began.
    EXPECT_EQ(edit.GetSelection(), (rtf::TextRange{1, 1}));

    // After the cut, 3 to 8 covers "World", so the paste has to replace a selection and not merely
    // insert. The caret ends behind the three pasted characters, which keep their italic.
    edit.SetSelection(3, 8);
    edit.PasteRichText(cut.rtf);
    EXPECT_EQ(edit.GetPlainText(), "Ho\nell");
    EXPECT_EQ(rtf::commonEffects(edit.GetContent(), {3, 6}), rtf::Italic);
    EXPECT_EQ(edit.GetSelection(), (rtf::TextRange{6, 6}));

    // A Windows line end becomes a single paragraph break, not two.
    edit.PastePlainText("1\r\n2");
    EXPECT_EQ(edit.GetPlainText(), "Ho\nell1\n2");
    EXPECT_TRUE(edit.CopySelection().rtf.empty()) << "nothing selected";
}

// --- fonts ------------------------------------------------------------------

TEST(TextEditFont, DialogSeesTheSelectionAsAScreenFont)
{
    CED_TextEdit edit;
    edit.SetPlainText("ab");
    rtf::Document content = edit.GetContent();
    // The formatting goes on "a" alone while the selection also covers "b", so the result shows
    // that a mixed selection is described by its first character.
    rtf::setFace(content, {0, 1}, "Arial", 0, 0x22);
    rtf::setSizeTwips(content, {0, 1}, 240);
    rtf::setColour(content, {0, 1}, 0x0000FF);
    rtf::setEffect(content, {0, 1}, rtf::Bold, true);
    edit.SetContent(content);
    edit.SetSelection(0, 2);

    const CED_TextEdit::FontChoice choice = edit.GetSelectionFont(96);
    EXPECT_EQ(choice.font.face, "Arial");
    EXPECT_EQ(choice.font.pitchAndFamily, 0x22);
    // The argument is the screen resolution in dots per inch: 240 twips * 96 / 1440 = 16 pixels,
    // negative for character height.
    EXPECT_EQ(choice.font.height, -16);
    EXPECT_EQ(choice.font.weight, 700);
    EXPECT_FALSE(choice.font.italic);
    EXPECT_EQ(choice.colour, 0x0000FFu);
}

struct FontCase {
    const char* name;
    bool italic;
    bool underline;
    int weight;
    std::uint8_t effects;
};

void PrintTo(const FontCase& c, std::ostream* os)
{
    *os << c.name;
}

class TextEditFontChoice : public ::testing::TestWithParam<FontCase> {};

TEST_P(TextEditFontChoice, SetsExactlyTheChosenEffects)
{
    CED_TextEdit edit;
    edit.SetPlainText("abc");
    edit.SetSelection(0, 3);
    // Italic is switched on first, so that a choice without italic has to clear it and not just
    // leave it alone.
    edit.OnCommand(CED_TextEdit::CmdItalic);
    CED_TextEdit::FontChoice choice;
    choice.font.face = "Times New Roman";
    choice.font.charset = 0;
    // At 120 dots per inch, 20 pixels * 1440 / 120 = 240 twips, the size expected below.
    choice.font.height = -20;
    choice.font.weight = GetParam().weight;
    choice.font.italic = GetParam().italic;
    choice.font.underline = GetParam().underline;
    choice.colour = 0x00FF00;
    edit.SetSelectionFont(choice, 120);

    // The choice covers the whole text, so it must end up in one run.
    const rtf::Run& run = edit.GetContent().paragraphs[0].runs.at(0);
    EXPECT_EQ(run.text, "abc");
    EXPECT_EQ(run.format.effects, GetParam().effects);
    EXPECT_EQ(run.format.face, "Times New Roman");
    EXPECT_EQ(run.format.sizeTwips, 240);
    EXPECT_EQ(run.format.colour, 0x00FF00u);
}

// The document stores bold as a bit, not as a weight, so a weight has to be mapped: 600 counts as
// bold and 400 does not.
INSTANTIATE_TEST_SUITE_P(Choices, TextEditFontChoice,
    ::testing::Values(FontCase{"UnderlineAlone", false, true, 400, rtf::Underline},
        FontCase{"ItalicAndUnderline", true, true, 400, rtf::Italic | rtf::Underline},
        FontCase{"SemiBoldIsBold", false, false, 600, rtf::Bold},
        FontCase{"NormalWeightIsNotBold", false, false, 400, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextEditFont, DefaultFontSetsTheFormatOfNewTextButNotItsColour)
{
    CED_TextEdit edit;
    rtf::CharFormat coloured;
    coloured.colour = 0x123456;
    // A colour is set beforehand because TextFont is applied without one; the default font must
    // replace face, size and effects but leave this colour in place.
    edit.SetInsertionFormat(coloured);

    TextFont font;
    font.face = "Arial";
    font.charset = 2;
    font.pitchAndFamily = 0x22;
    font.height = -423; // 0.01 mm: 239.8 twips, truncated
    // One above the normal weight of 400 is already enough for bold here.
    font.weight = 401;
    font.underline = true;
    SetRichEditDefaultFont(edit, font);
    // The text is set after the font, since the default font acts on text inserted from then on.
    edit.SetPlainText("new");

    const rtf::CharFormat& format = edit.GetContent().paragraphs[0].runs.at(0).format;
    EXPECT_EQ(format.face, "Arial");
    EXPECT_EQ(format.charset, 2);
    EXPECT_EQ(format.pitchAndFamily, 0x22);
    EXPECT_EQ(format.sizeTwips, 239);
    EXPECT_EQ(format.effects, rtf::Bold | rtf::Underline);
    EXPECT_EQ(format.colour, 0x123456u);
}

} // namespace
