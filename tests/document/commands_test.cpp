/*
 * Runs the document's editing commands on small scores built in memory and checks the elements
 * they leave, the number of undo steps they file and the bytes that Undo and Redo bring back. A
 * test fills the score, calls settle, runs a command and compares the parts as lines of text.
 * Where a command should file a single step, one Undo must leave the undo manager without a
 * current step. Commands that join a step already begun get a BeginAction first. The parameterised
 * suites keep scores, commands and expected lines in tables, so a new case is usually just a new
 * row.
 */
#include "doc_fixture.h"

#include "document/doc_properties.h"
#include "document/string_ids.h"
#include "platform/errors.h"

#include <functional>

namespace {

using namespace doc_test;

// The tests that begin this step look at its effect on the elements and the history, not at its
// text, so the choice of id does not affect their result.
constexpr int kPageSetupStep = str::InsertStep; // any step for the operations that join one

using Lines = std::vector<std::string>;
using Build = std::function<std::vector<std::unique_ptr<CMIDIevent>>()>;

// summary() without the selection, with the profile in brackets and the
// attributes.
std::string line(const CMIDIevent& e)
{
    std::string text = summary(e, false);
    // Profile and attributes are appended only when present, so a plain element reads the same as
    // its summary. With both, a line ends like "[TITLE] template.text=1".
    if (!e.profile.empty())
        text += " [" + e.profile + "]";
    for (const auto& [key, value] : e.attributes)
        text += " " + key + "=" + value;
    return text;
}

// Keeps the part's own element order, so a comparison of two results also checks sorting,
// including the order of elements that share a time.
Lines lines(const CMIDItrack& part)
{
    Lines found;
    for (const auto& e : part.GetElements())
        found.push_back(line(*e));
    return found;
}

// Takes the element by value and hands it back, so calls can be nested inside elements(...)
// without a named variable.
std::unique_ptr<CMIDIevent> withProfile(std::unique_ptr<CMIDIevent> e, std::string profile)
{
    e->profile = std::move(profile);
    return e;
}

class Commands : public DocFixture {
protected:
    // GoogleTest builds a new fixture for each test and each row, so no history, selection or
    // score carries over between them.
    std::unique_ptr<CTirvonDoc> doc = makeDocument();

    // Part 0: 4/4 and `global`; part 1 with `music` on band 0.
    void open(std::vector<std::unique_ptr<CMIDIevent>> global, std::vector<std::unique_ptr<CMIDIevent>> music = {})
    {
        doc->GetScore().division = 480;
        // The second data word is the denominator as a power of two, as in a MIDI time signature:
        // {4, 2} is 4/4. It is pushed after the caller's elements, which is why "0 58 4,2" closes
        // the expected lists of part 0.
        global.push_back(element(tn_type::TimeSig, 0, {4, 2}));
        addPart(doc->GetScore(), std::move(global));
        // The music must be added second, since the tests reach it as part 1. Band 0 puts it on a
        // staff; a part on band -1 gets no automatic beams.
        addPart(doc->GetScore(), std::move(music)).band = 0;
        // Must follow the direct writes to the score: the tests take the document from here on as
        // unmodified and with an empty history.
        settle(*doc);
    }

    // Serialises the score in its document form, so that two states can be compared as a whole.
    // The tests add lines() or headers() where they also want the elements or part settings
    // compared in memory.
    std::vector<std::uint8_t> bytes() { return doc->GetScore().WriteToBytes(CMIDIfile::WriteDocument); }
};

// --- commands that write part 0 ----------------------------------------------

struct GlobalCase {
    // Shown by PrintTo when a row fails; it also states the rule that the row checks.
    const char* name;
    // A function rather than a finished list, because the elements are held by unique_ptr and
    // cannot be copied out of the stored parameter.
    Build global; // besides 4/4
    std::function<void(CTirvonDoc&)> command;
    Lines expected; // part 0 afterwards
};

// GoogleTest finds this overload by the type of the parameter. Without it a failing row would be
// printed as raw bytes instead of its name.
void PrintTo(const GlobalCase& c, std::ostream* os)
{
    *os << c.name;
}

// Runs the command on every row: the elements it leaves in part 0, as one
// step whose undo gives back the bytes and the elements from before.
class GlobalCommands : public Commands, public ::testing::WithParamInterface<GlobalCase> {};

// Rows whose command joins a step begin one themselves and the others let the command open its
// own, yet both kinds must end with exactly one step to undo.
TEST_P(GlobalCommands, WriteTheirElementsAsOneStep)
{
    open(GetParam().global(), elements(note(0, 60, 480)));
    const auto before = bytes();
    const Lines linesBefore = lines(*doc->GetPart(0));

    GetParam().command(*doc);
    EXPECT_EQ(lines(*doc->GetPart(0)), GetParam().expected);
    // Has to be taken before Undo, as it is the state that Redo must reproduce.
    const auto after = bytes();

    doc->Undo();
    // Undo steps back once. If the command had filed two steps, the first of them would still be
    // current here.
    EXPECT_EQ(doc->GetUndoManager().GetCurrent(), nullptr) << "more than one step";
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(lines(*doc->GetPart(0)), linesBefore);
    doc->Redo();
    EXPECT_EQ(bytes(), after);
}

STitleTexts allTitles()
{
    return {"Song", "Sub", "Me", "(c) Me", "Op. 1"};
}

// An expected line reads time, type in hex, data words, text in quotes, then L1 for a template
// element. A template element that the command overrides stays in the part with 8000 added to its
// type: Option 109E becomes 909E. One that is not overridden keeps its type, as the MeasureNumber
// "100D 2 L1" does when the document's own is removed.
INSTANTIATE_TEST_SUITE_P(Elements, GlobalCommands,
    ::testing::Values(
        GlobalCase{"OptionReplacesTheDocumentsOwnOfTheKeyOnly",
            [] {
                // Option data is key, then value. Key 1 is the one being set: its own value 3
                // becomes 4, the template's 5 is overridden but kept, and key 2 is not touched.
                return elements(atLevel(element(tn_type::Option, 0, {1, 5}), 1), element(tn_type::Option, 0, {1, 3}),
                    element(tn_type::Option, 0, {2, 7}));
            },
            [](CTirvonDoc& doc) { doc.SetOptionValue(OptionKey::GroupDot, 4); },
            {"0 909E 1,5 L1", "0 109E 1,4", "0 109E 2,7", "0 58 4,2"}},
        GlobalCase{"FirstPageMarginsInDataOrderSelectorLeftTopRightBottom",
            [] {
                return elements(atLevel(element(tn_type::Margins, 0, {0, 1, 2, 3, 4}), 1),
                    element(tn_type::Margins, 0, {0, 5, 6, 7, 8}), element(tn_type::Margins, 0, {1, 5, 6, 7, 8}));
            },
            [](CTirvonDoc& doc) {
                doc.BeginAction(kPageSetupStep);
                // The arguments run selector, left, right, top, bottom, while the stored words run
                // selector, left, top, right, bottom. So 1000, 1100, 2000, 2100 is stored as 1000,
                // 2000, 1100, 2100.
                doc.AddMarginsEvent(0, 1000, 1100, 2000, 2100);
            },
            {"0 9097 0,1,2,3,4 L1", "0 1097 0,1000,2000,1100,2100", "0 1097 1,5,6,7,8", "0 58 4,2"}},
        GlobalCase{"PageMarginsOfTheirOwnUnderSelectorPagePlusTwo",
            [] { return elements(element(tn_type::Margins, 0, {4, 1, 1, 1, 1})); },
            [](CTirvonDoc& doc) {
                doc.BeginAction(kPageSetupStep);
                // A page's own margins are stored under selector page + 2, because 0 and 1 are
                // taken by the first page and the other pages. Page 2 replaces the existing
                // selector 4, and page 3 adds selector 5.
                doc.SetPageRect(2, {900, 800, 700, 600});
                doc.SetPageRect(3, {900, 800, 700, 600});
                // A negative page writes nothing. Taken through page + 2 it would become selector
                // 1 and change the margins of the other pages.
                doc.SetPageRect(-1, {1, 2, 3, 4});
            },
            {"0 1097 4,900,800,700,600", "0 1097 5,900,800,700,600", "0 58 4,2"}},
        GlobalCase{"PageDraggedToTheFirstPagesMarginsLosesItsOwn",
            [] {
                return elements(element(tn_type::Margins, 0, {0, 1000, 1000, 1000, 1000}),
                    element(tn_type::Margins, 0, {3, 1, 1, 1, 1}), element(tn_type::Margins, 0, {4, 1, 1, 1, 1}));
            },
            [](CTirvonDoc& doc) {
                doc.BeginAction(kPageSetupStep);
                // The rectangle equals the margins under selector 0, so page 1 needs none of its
                // own and its element, selector 3, is deleted. Selector 4 belongs to page 2 and
                // stays.
                doc.SetPageRect(1, {1000, 1000, 1000, 1000});
            },
            {"0 1097 0,1000,1000,1000,1000", "0 1097 4,1,1,1,1", "0 58 4,2"}},
        GlobalCase{"MeasureNumbersFromFiveStoreFourAfterTheFormat",
            [] {
                return elements(atLevel(element(tn_type::MeasureFormat, 0, {9, 9, 9}), 1),
                    element(tn_type::MeasureFormat, 0, {0, 1, 4}));
            },
            [](CTirvonDoc& doc) { doc.SetMeasureNumberFormat(2, 1, -1, 5); },
            {"0 100D 4", "0 9006 9,9,9 L1", "0 1006 2,1,-1", "0 58 4,2"}},
        GlobalCase{"MeasureNumbersFromOneRemoveTheDocumentsFirstNumber",
            [] {
                return elements(atLevel(element(tn_type::MeasureNumber, 0, {2}), 1),
                    element(tn_type::MeasureNumber, 0, {4}));
            },
            [](CTirvonDoc& doc) { doc.SetMeasureNumberFormat(1, 1, 4, 1); },
            {"0 100D 2 L1", "0 1006 1,1,4", "0 58 4,2"}},
        GlobalCase{"PropertiesReplaceEachTitleElementInTheirOrder",
            [] {
                return elements(atLevel(element(tn_type::Title, 0, {}, "Template"), 1),
                    element(tn_type::Title, 0, {}, "Old"), element(tn_type::Copyright, 0, {}, "Old"));
            },
            [](CTirvonDoc& doc) {
                // The callback receives the current texts, may change them in place, and decides
                // by its return value what is written.
                doc.EditDocumentProperties([](STitleTexts& texts) {
                    texts = allTitles();
                    return CTirvonDoc::PropertiesOk;
                });
            },
            {"0 100C 'Op. 1'", "0 1009 'Me'", "0 1008 'Sub'", "0 9007 'Template' L1", "0 1007 'Song'",
                "0 02 '(c) Me'", "0 58 4,2"}},
        GlobalCase{"PropertiesWithEmptyTextsDeleteTheirElements",
            [] {
                return elements(element(tn_type::Title, 0, {}, "Song"), element(tn_type::Author, 0, {}, "Me"),
                    element(tn_type::Copyright, 0, {}, "(c) Me"));
            },
            [](CTirvonDoc& doc) {
                doc.EditDocumentProperties([](STitleTexts& texts) {
                    // An empty text deletes the element instead of storing an empty one. The title
                    // is left as it was passed in and so survives.
                    texts.copyright.clear();
                    texts.author.clear();
                    return CTirvonDoc::PropertiesOk;
                });
            },
            {"0 1007 'Song'", "0 58 4,2"}},
        GlobalCase{"InsertInDocumentAddsPlaceholdersInPlaceOfTheTemplatesAndTheFiller",
            [] {
                // Four starting cases: a template placeholder, the document's own text with the
                // same profile, a profile the dialog has no field for, and an old filler. The
                // template's is overridden by a copy that keeps its data word 2 and gets
                // template.text=1, the old title text goes, LYRICIST stays, and the filler is
                // replaced by a new one.
                return elements(withProfile(atLevel(element(tn_type::Text, 0, {2}, "%T"), 1), "TITLE"),
                    withProfile(element(tn_type::Text, 0, {2}, "Old title"), "TITLE"),
                    withProfile(element(tn_type::Text, 0, {}, "Other"), "LYRICIST"),
                    withProfile(element(tn_type::RichText, 0, {1, 2, 3}), "TITLEFILLER"));
            },
            [](CTirvonDoc& doc) {
                doc.EditDocumentProperties([](STitleTexts& texts) {
                    texts = allTitles();
                    // An empty text gets neither an element nor a placeholder, so the expected
                    // list has no line for the subtitle.
                    texts.subtitle.clear();
                    return CTirvonDoc::PropertiesInsert;
                });
            },
            {"0 1091 21000,5500,0 [TITLEFILLER]", "0 100C 'Op. 1'", "0 1009 'Me'", "0 1007 'Song'",
                "0 8001 2 '%T' L1 [TITLE]", "0 01 '%c' [COPYRIGHT]", "0 01 '%C' [COMPOSER]", "0 01 '%n' [CATALOGUE]",
                "0 01 2 '%T' [TITLE] template.text=1", "0 01 'Other' [LYRICIST]", "0 02 '(c) Me'", "0 58 4,2"}}));

// Reads the results back through the document's getters and the layout, where the rows above look
// at the stored elements.
TEST_F(Commands, GlobalCommandsCarryTheirEffectIntoTheDocument)
{
    open(elements(element(tn_type::Copyright, 0, {}, "(c) Me")));
    doc->EditDocumentProperties([](STitleTexts& texts) {
        texts.copyright.clear();
        texts.title = "Song";
        return CTirvonDoc::PropertiesOk;
    });
    EXPECT_EQ(doc->GetTitleTexts(), (STitleTexts{"Song", "", "", "", ""}));

    doc->SetMeasureNumberFormat(2, 1, -1, 5);
    EXPECT_EQ(layout->measureNumberOffset, 4);
    // The getter returns the three format words in the reverse order of the setter's arguments: 2,
    // 1, -1 comes back as -1, 1, 2.
    EXPECT_EQ(doc->GetMeasureNumberFormatWords(), (std::array<std::int32_t, 3>{-1, 1, 2}));
    doc->SetMeasureNumberFormat(2, 1, -1, 1);
    // Going back to a first number of 1 must also reset the layout's offset from 4 to 0, even
    // though this is done by removing an element.
    EXPECT_EQ(layout->measureNumberOffset, 0);

    doc->BeginAction(kPageSetupStep);
    doc->AddMarginsEvent(0, 1, 2, 3, 4);
    doc->AddMarginsEvent(1, 5, 6, 7, 8);
    // SPageMargins runs left, top, right, bottom, so the arguments 1, 2, 3, 4 come back as 1, 3,
    // 2, 4.
    EXPECT_EQ(doc->GetFirstPageMargins(), (SPageMargins{1, 3, 2, 4}));
    EXPECT_EQ(doc->GetOtherPageMargins(), (SPageMargins{5, 7, 6, 8}));
}

// --- options -----------------------------------------------------------------

struct UnchangedOptionCase {
    const char* name;
    Build global;
};

void PrintTo(const UnchangedOptionCase& c, std::ostream* os)
{
    *os << c.name;
}

class UnchangedOption : public Commands, public ::testing::WithParamInterface<UnchangedOptionCase> {};

// Setting an option to the value it already has must return before a step is opened. The change
// counter is compared too, since a change could show there without marking the document modified.
TEST_P(UnchangedOption, OpensNoStepAndLeavesTheDocumentUnmodified)
{
    open(GetParam().global());
    const auto before = bytes();
    const int counter = doc->GetChangeCounter();
    doc->SetOptionValue(OptionKey::GroupDot, 4);
    EXPECT_EQ(doc->GetUndoManager().GetCurrent(), nullptr);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetChangeCounter(), counter);
    EXPECT_EQ(bytes(), before);
}

// The value in force is the last Option of the key, whatever its level.
INSTANTIATE_TEST_SUITE_P(Values, UnchangedOption,
    ::testing::Values(UnchangedOptionCase{"TheDocumentsOwn",
                          [] { return elements(element(tn_type::Option, 0, {1, 4})); }},
        UnchangedOptionCase{"TheTemplates",
            [] { return elements(atLevel(element(tn_type::Option, 0, {1, 4}), 1),
                element(tn_type::Option, 0, {2, 5})); }},
        UnchangedOptionCase{"TheLaterOfTwo",
            [] { return elements(element(tn_type::Option, 0, {1, 3}), element(tn_type::Option, 480, {1, 4})); }}));

// The element holds the key but no value. Setting 0 must still write "1,0": if the absent word
// were read as 0, the command would see no change and leave the element incomplete.
TEST_F(Commands, OptionWithoutADataWordForItsValueIsNoValue)
{
    open(elements(element(tn_type::Option, 0, {1})));
    doc->SetOptionValue(OptionKey::GroupDot, 0);
    EXPECT_EQ(lines(*doc->GetPart(0)), (Lines{"0 109E 1,0", "0 58 4,2"}));
}

// --- the properties dialog ---------------------------------------------------

TEST(DocProps, InsertTakesTheEditedTextsAndCancelLeavesTheMembers)
{
    CDocProps props;
    props.SetTexts({"Song", "Sub", "Me", "(c) Me", "Op. 1"});
    props.InitDialog();
    EXPECT_EQ(props.GetControlText(CDocProps::IdComposer), "Me");
    EXPECT_EQ(props.GetControlText(CDocProps::IdCatalogueNumber), "Op. 1");
    EXPECT_TRUE(props.SetControlText(CDocProps::IdTitle, "Lied"));
    EXPECT_TRUE(props.SetControlText(CDocProps::IdCopyright, ""));
    // The id belongs to a button, not a text field, so the call is refused and reports it.
    EXPECT_FALSE(props.SetControlText(CDocProps::IdOk, "x"));

    CDocProps cancelled;
    cancelled.title = "Song";
    cancelled.InitDialog();
    cancelled.SetControlText(CDocProps::IdTitle, "Lied");
    EXPECT_EQ(cancelled.PressButton(CDocProps::IdCancel), 2);
    EXPECT_EQ(cancelled.title, "Song");

    // An unknown button gives -1 and copies nothing: the title control already holds "Lied" while
    // the member still says "Song".
    EXPECT_EQ(props.PressButton(999), -1);
    EXPECT_EQ(props.title, "Song");
    EXPECT_EQ(props.PressButton(CDocProps::IdInsert), 1508);
    EXPECT_EQ(props.GetTexts(), (STitleTexts{"Lied", "Sub", "Me", "", "Op. 1"}));
}

// Puts the field's own label into its control, so the five texts differ. A field bound to the
// wrong member would then show another field's label there.
TEST(DocProps, EveryFieldIsBoundToItsMemberByItsControlId)
{
    CDocProps props;
    for (const CDocProps::SField& field : CDocProps::Fields())
        props.SetControlText(field.controlId, field.label);
    EXPECT_EQ(props.PressButton(CDocProps::IdOk), 1);
    EXPECT_EQ(props.title, "&Title:");
    EXPECT_EQ(props.subtitle, "&Subtitle:");
    EXPECT_EQ(props.composer, "&Composer:");
    EXPECT_EQ(props.copyright, "Cop&yright:");
    EXPECT_EQ(props.catalogueNumber, "C&atalogue nr:");
}

TEST_F(Commands, PropertiesDialogShowsTheDocumentsTextsAndOkWritesOneStep)
{
    open(elements(element(tn_type::Title, 0, {}, "Song"), element(tn_type::Author, 0, {}, "Me"),
        element(tn_type::Copyright, 0, {}, "(c) Me")));
    // Filled inside the callback and checked after it. EditDocumentProperties runs the callback
    // before it returns, so capturing by reference works.
    std::string shownComposer;
    const int result = doc->EditDocumentProperties(DocPropertiesDialog([&](CDocProps& props) {
        props.InitDialog();
        shownComposer = props.GetControlText(CDocProps::IdComposer);
        props.SetControlText(CDocProps::IdCopyright, "");
        props.SetControlText(CDocProps::IdSubtitle, "Sub");
        return props.PressButton(CDocProps::IdOk);
    }));
    // The command's result is not the button's: OK gives 1 from PressButton but 0 here, and Cancel
    // gives 2 there but -1 here.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(shownComposer, "Me");
    EXPECT_EQ(doc->GetTitleTexts(), (STitleTexts{"Song", "Sub", "Me", "", ""}));
    EXPECT_EQ(doc->GetUndoText(), "Modify document properties");
    doc->Undo();
    EXPECT_EQ(doc->GetTitleTexts(), (STitleTexts{"Song", "", "Me", "(c) Me", ""}));
    EXPECT_EQ(doc->GetUndoManager().GetCurrent(), nullptr);
}

// The control is edited before Cancel is pressed, so the test shows that the edit is discarded and
// not just that there was nothing to write.
TEST_F(Commands, CancellingThePropertiesDialogWritesNothing)
{
    open(elements(element(tn_type::Title, 0, {}, "Song")));
    const auto before = bytes();
    const int result = doc->EditDocumentProperties(DocPropertiesDialog([](CDocProps& props) {
        props.InitDialog();
        props.SetControlText(CDocProps::IdTitle, "Lied");
        return props.PressButton(CDocProps::IdCancel);
    }));
    EXPECT_EQ(result, -1);
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(doc->GetUndoManager().GetCurrent(), nullptr);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetTitleTexts().title, "Song");
}

// --- merging the selection into a new part ----------------------------------

class Merge : public Commands {
protected:
    // Part 0 with 4/4 and parts "One" to "Four"; "Two" has settings of its own.
    void SetUp() override
    {
        // Direct writes to the score, outside any step, so that settle at the end leaves the merge
        // as the first thing in the history.
        CMIDIfile& score = doc->GetScore();
        score.division = 480;
        addPart(score, elements(element(tn_type::TimeSig, 0, {4, 2})));
        addPart(score, elements(element(tn_type::Name, 0, {}, "One"), note(0, 60, 480)));
        CMIDItrack& two = addPart(score, elements(element(tn_type::Name, 0, {}, "Two"), note(480, 62, 960)));
        // Values that differ from those of the other parts, so the merged part can be seen to take
        // its settings from "Two".
        two.band = 1;
        two.pitchOffset = -12;
        two.channel = 2;
        two.program = 33;
        two.leftHand = 1;
        addPart(score, elements(element(tn_type::Name, 0, {}, "Three"), note(0, 64, 240), note(1920, 65, 480)));
        addPart(score, elements(element(tn_type::Name, 0, {}, "Four"), note(0, 67, 480)));
        settle(*doc);
    }

    std::vector<std::string> names()
    {
        std::vector<std::string> found;
        for (const auto& part : doc->GetScore().parts)
            found.push_back(part->name);
        return found;
    }
};

TEST_F(Merge, WholePartsBecomeOneNewLastPartWithTheFirstOnesSettings)
{
    const auto before = bytes();
    // Compared besides the bytes, because the merge removes whole parts and Undo has to bring
    // their settings back as well.
    const std::string headersBefore = headers(doc->GetScore());
    // An index of -1 selects the part as a whole, including its Name element.
    doc->Select(2, -1, false, true);
    doc->Select(3, -1, false, true);

    doc->MergeSelection();
    // Parts 2 and 3 are emptied by the merge and removed, so "Four" moves from index 4 to 2 and
    // the new part ends up at 3. It carries the name of the first selected part, "Two".
    EXPECT_EQ(names(), (std::vector<std::string>{"New Part", "One", "Four", "Two"}));
    const CMIDItrack& merged = *doc->GetPart(3);
    EXPECT_EQ(lines(merged), (Lines{"0 03 'Three'", "0 03 'Two'", "0 90 64,80 d240", "480 90 62,80 d960",
                                    "1920 90 65,80 d480"}));
    EXPECT_EQ(merged.band, 1);
    EXPECT_EQ(merged.pitchOffset, -12);
    EXPECT_EQ(merged.channel, 2);
    EXPECT_EQ(merged.program, 33);
    EXPECT_EQ(merged.leftHand, 1);
    // The end is the latest end of any note and not that of a single source part: 1920 + 480 =
    // 2400, against 480 + 960 = 1440 for the note from "Two".
    EXPECT_EQ(merged.end, 2400);
    EXPECT_TRUE(doc->IsSelected(3, -1));

    EXPECT_EQ(doc->GetUndoText(), "Merge selection");
    doc->Undo();
    EXPECT_EQ(doc->GetUndoManager().GetCurrent(), nullptr);
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(headers(doc->GetScore()), headersBefore);
}

TEST_F(Merge, LeavesPartZeroTemplateElementsAndPartsItDidNotEmpty)
{
    // Inserted at index 0, it moves the name to 1 and the note to 2, which the selection of part 4
    // below relies on.
    doc->GetPart(4)->InsertAt(0, atLevel(element(tn_type::Text, 0, {}, "From the template"), 1));
    doc->GetScore().parts.push_back(std::make_unique<CMIDItrack>()); // an empty part 5
    settle(*doc);
    doc->Select(0, 0, false, true);
    // Index 1 is the note; the Name element at 0 is not selected and keeps part 1 from becoming
    // empty, so that part is not removed.
    doc->Select(1, 1, false, true);
    doc->Select(4, 0, false, true);
    doc->Select(4, 1, false, true);
    doc->Select(4, 2, false, true);

    doc->MergeSelection();
    // Six parts before the merge and one new one. Nothing is removed: parts 1 and 4 still hold an
    // element, and part 5 was empty before the merge.
    EXPECT_EQ(doc->GetScore().GetPartCount(), 7);
    EXPECT_EQ(lines(*doc->GetPart(0)), (Lines{"0 58 4,2"}));
    EXPECT_EQ(lines(*doc->GetPart(1)), (Lines{"0 03 'One'"}));
    // A template element cannot leave its part: it is merged as a copy.
    EXPECT_EQ(lines(*doc->GetPart(4)), (Lines{"0 01 'From the template' L1"}));
    EXPECT_EQ(doc->GetPart(5)->GetSize(), 0);
    // The name comes from the first part that gave an element, even though its Name element stayed
    // behind and the one that moved says 'Four'.
    EXPECT_EQ(doc->GetPart(6)->name, "One");
    EXPECT_EQ(lines(*doc->GetPart(6)),
        (Lines{"0 01 'From the template' L1", "0 03 'Four'", "0 90 60,80 d480", "0 90 67,80 d480"}));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(doc->IsSelected(6, i)) << i;
}

TEST_F(Merge, NothingSelectedMakesNoPartAndKeepsNoStep)
{
    const auto before = bytes();
    doc->MergeSelection();
    EXPECT_EQ(doc->GetScore().GetPartCount(), 5);
    EXPECT_EQ(bytes(), before);
    doc->BeginAction(kPageSetupStep); // files the merge's step, which holds nothing
    // One Undo must reach the start of the history, which shows that the empty merge left no entry
    // behind.
    doc->Undo();
    EXPECT_EQ(doc->GetUndoManager().GetCurrent(), nullptr);
}

// --- quantising the selection ------------------------------------------------

struct QuantizeCase {
    const char* name;
    Build part;
    std::function<void(CTirvonDoc&)> select;
    int grid;
    // Bits: 1 rounds the times, 2 rounds the durations, and 3 does both.
    int flags;
    Lines expected;
};

void PrintTo(const QuantizeCase& c, std::ostream* os)
{
    *os << c.name;
}

class Quantize : public Commands, public ::testing::WithParamInterface<QuantizeCase> {};

// The step's text is expected for every row, so a call that moves nothing, such as grid 1, also
// has to show as "Quantize selection" before Undo.
TEST_P(Quantize, RoundsTheSelectionToTheGridAsOneStep)
{
    const QuantizeCase& c = GetParam();
    open({}, c.part());
    c.select(*doc);
    const auto before = bytes();
    doc->QuantizeSelection(c.grid, c.flags);
    EXPECT_EQ(lines(*doc->GetPart(1)), c.expected);
    EXPECT_EQ(doc->GetUndoText(), "Quantize selection");
    doc->Undo();
    EXPECT_EQ(doc->GetUndoManager().GetCurrent(), nullptr);
    EXPECT_EQ(bytes(), before);
}

// Part and index of -1 select all elements of all parts. Part 1 is the one whose lines are
// compared.
void selectAll(CTirvonDoc& doc)
{
    doc.Select(-1, -1, false, true);
}

// A value goes to (value + grid / 2) / grid * grid in integer arithmetic. With grid 120, 59 gives
// 119 / 120 = 0, 60 gives 120, and 179 gives 239 / 120 = 1, so 120. A positive duration is at
// least one grid unit, so 10 becomes 120 and not 0, while durations of 0 and -1 are left alone.
INSTANTIATE_TEST_SUITE_P(Grids, Quantize,
    ::testing::Values(
        QuantizeCase{"TimesRoundHalfUp",
            [] { return elements(note(59, 60, 10), note(60, 62, 10), element(tn_type::Lyric, 179, {}, "la")); },
            selectAll, 120, 1, {"0 90 60,80 d10", "120 05 'la'", "120 90 62,80 d10"}},
        QuantizeCase{"DurationsRoundAndNeverVanish",
            [] { return elements(note(0, 60, 10), note(0, 62, 0), note(0, 64, -1), note(0, 65, 170),
                note(0, 67, 180)); },
            selectAll, 120, 2,
            {"0 90 60,80 d120", "0 90 62,80", "0 90 64,80 d-1", "0 90 65,80 d120", "0 90 67,80 d240"}},
        QuantizeCase{"OnlyNotesAndLyricsLeaveASlur",
            [] { return elements(note(59, 60, 70), element(tn_type::Slur, 59, {}), element(tn_type::Lyric, 59, {})); },
            selectAll, 120, 7, {"0 05", "0 90 60,80 d120", "59 1093"}},
        QuantizeCase{"GridOfOneChangesNothing", [] { return elements(note(59, 60, 7)); }, selectAll, 1, 3,
            {"59 90 60,80 d7"}},
        // With an odd grid the half is grid / 2 rounded down: 2 of 5 goes
        // down, 3 of 5 up.
        QuantizeCase{"OddGridRoundsAtItsIntegerHalf",
            [] { return elements(note(2, 60, 10), note(5 + 3, 62, 10)); }, selectAll, 5, 1,
            {"0 90 60,80 d10", "10 90 62,80 d10"}},
        QuantizeCase{"MovedElementsAreSortedAmongTheOthers",
            [] { return elements(note(130, 60, 100), note(170, 62, 100)); },
            [](CTirvonDoc& doc) { doc.Select(1, 1, false, true); }, 120, 1,
            {"120 90 62,80 d100", "130 90 60,80 d100"}},
        QuantizeCase{"TemplateElementsStay",
            [] { return elements(atLevel(note(59, 60, 10), 1), note(59, 62, 10)); }, selectAll, 120, 3,
            {"0 90 62,80 d120", "59 90 60,80 d10 L1"}}));

// The grid is a divisor, so zero and negative values must be rejected before a step is opened or
// an element touched. Both calls have to leave bytes, history and the modified flag as they were.
TEST_F(Commands, QuantizingToAGridBelowOneTickIsRefused)
{
    open({}, elements(note(59, 60, 10)));
    selectAll(*doc);
    const auto before = bytes();
    for (const int grid : {0, -120})
        EXPECT_THROW(doc->QuantizeSelection(grid, 3), platform::InvalidArgumentError);
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(doc->GetUndoManager().GetCurrent(), nullptr);
    EXPECT_FALSE(doc->IsModified());
}

// --- automatic beams by the meter --------------------------------------------

std::unique_ptr<CMIDIevent> beam(int time, int duration, std::initializer_list<int> data = {0, 0})
{
    auto e = element(tn_type::Beam, time, data);
    e->duration = duration;
    return e;
}

// Has the same data words as a beam set by hand, so the beam.auto_meter attribute is what marks it
// as automatic. The stored meter lets a later run see whether the beam still fits.
std::unique_ptr<CMIDIevent> autoBeam(int time, int duration, int numerator, int denominator)
{
    auto e = beam(time, duration);
    e->SetAttrBool("beam.auto_meter", true);
    e->SetAttrInt("beam.meter.numerator", numerator);
    e->SetAttrInt("beam.meter.denominator", denominator);
    return e;
}

// The line of an automatic beam.
std::string beamLine(int time, int duration, int numerator, int denominator)
{
    return line(*autoBeam(time, duration, numerator, denominator));
}

// 480 is the division that open sets, in ticks per quarter note. A 6/8 measure is 6 * 480 * 4 / 8
// = 1440 ticks long. The denominator is the plain number here, not a power of two, and the final
// true marks a measure that starts a meter.
SMeasureMeter fullMeasure(int start, int beats, int denominator)
{
    const int length = beats * 480 * 4 / denominator;
    return {start, length, 0, beats, beats, denominator, true};
}

struct BeamCase {
    const char* name;
    std::vector<SMeasureMeter> measures;
    Build part;
    Lines expected; // part 1 afterwards
};

void PrintTo(const BeamCase& c, std::ostream* os)
{
    *os << c.name;
}

class AutoBeams : public Commands, public ::testing::WithParamInterface<BeamCase> {};

TEST_P(AutoBeams, FollowTheMeterWhereAMeterStarts)
{
    open({}, GetParam().part());
    // Measures are put straight into the layout, so a row can describe lead-ins and very short
    // measures without notes that would produce them.
    layout->measures = GetParam().measures;
    doc->BeginAction(kPageSetupStep);
    doc->AutoBeamByMeter();
    EXPECT_EQ(lines(*doc->GetPart(1)), GetParam().expected);
}

// A beam's duration is the beat length times the group size. The beat is the full measure divided
// by its beats: 6/8 gives 1440 / 6 = 240, and three beats make 720. The lead-in covers 960 ticks
// and lacks 960, so its beat is 1920 / 4 = 480; its own length alone would give 240. Two ticks
// shared by three beats leave less than one tick each, so no beam is made.
INSTANTIATE_TEST_SUITE_P(Meters, AutoBeams,
    ::testing::Values(
        BeamCase{"SixEightInThreeBeats", {fullMeasure(0, 6, 8)}, [] { return elements(); }, {beamLine(0, 720, 6, 8)}},
        BeamCase{"FiveEightInTwoBeats", {fullMeasure(0, 5, 8)}, [] { return elements(); }, {beamLine(0, 480, 5, 8)}},
        BeamCase{"TwoFourInHalfBeats", {fullMeasure(0, 2, 4)}, [] { return elements(); }, {beamLine(0, 240, 2, 4)}},
        BeamCase{"ThreeFourInBeats", {fullMeasure(0, 3, 4)}, [] { return elements(); }, {beamLine(0, 480, 3, 4)}},
        BeamCase{"OneFourInTwoBeats", {fullMeasure(0, 1, 4)}, [] { return elements(); }, {beamLine(0, 960, 1, 4)}},
        BeamCase{"TwoTwoInTwoBeats", {fullMeasure(0, 2, 2)}, [] { return elements(); }, {beamLine(0, 1920, 2, 2)}},
        BeamCase{"OnlyMeasuresThatStartAMeter",
            {fullMeasure(0, 3, 4), {1440, 1440, 0, 3, 3, 4, false}, fullMeasure(2880, 6, 8)}, [] { return elements(); },
            {beamLine(0, 480, 3, 4), beamLine(2880, 720, 6, 8)}},
        // A half-measure lead-in of 4/4: the beat counts the full measure,
        // and the beams follow 4/4, not a meter of the beats it covers.
        BeamCase{"LeadInBeamsByItsMeter", {{0, 960, 960, 2, 4, 4, false}, fullMeasure(960, 4, 4)},
            [] { return elements(); }, {beamLine(0, 480, 4, 4), beamLine(960, 480, 4, 4)}},
        BeamCase{"BeatsTooShortForAGroupGetNone", {{0, 2, 0, 3, 3, 4, true}}, [] { return elements(); }, {}},
        BeamCase{"NoMeasuresNoBeams", {}, [] { return elements(); }, {}},
        BeamCase{"ManualBeamLeavesThePartAlone", {fullMeasure(0, 6, 8)}, [] { return elements(beam(0, 300)); },
            {"0 1098 0,0 d300"}},
        BeamCase{"BeamMarkedOneIsNoManualBeam", {fullMeasure(0, 6, 8)},
            [] { return elements(beam(0, 300, {0, 1})); }, {beamLine(0, 720, 6, 8), "0 1098 0,1 d300"}},
        BeamCase{"AutomaticBeamOfAnotherMeterFollowsTheNewOne", {fullMeasure(0, 6, 8)},
            [] { return elements(autoBeam(0, 480, 4, 4)); }, {beamLine(0, 720, 6, 8)}},
        BeamCase{"UserRemovedTheBeamOfThisMeter", {fullMeasure(0, 6, 8)},
            [] { return elements(beam(0, 0, {0, 2, 6, 8})); }, {"0 1098 0,2,6,8"}},
        BeamCase{"RemovalForAnotherMeterCountsForNothing", {fullMeasure(0, 6, 8)},
            [] { return elements(beam(0, 0, {0, 2, 3, 4})); }, {beamLine(0, 720, 6, 8), "0 1098 0,2,3,4"}}));

// The old 4/4 beam at 1440 is replaced and a new one added at 0. Both belong to the step begun
// here, so one Undo takes back the pair.
TEST_F(Commands, AutoBeamsJoinTheOpenStep)
{
    open({}, elements(note(0, 60, 240), autoBeam(1440, 480, 4, 4)));
    layout->measures = {fullMeasure(0, 6, 8), fullMeasure(1440, 6, 8)};
    const auto before = bytes();
    doc->BeginAction(kPageSetupStep);
    doc->AutoBeamByMeter();
    EXPECT_EQ(lines(*doc->GetPart(1)), (Lines{beamLine(0, 720, 6, 8), "0 90 60,80 d240", beamLine(1440, 720, 6, 8)}));
    doc->Undo();
    EXPECT_EQ(bytes(), before);
}

// Outside a step the beams are layout: a score just opened stays unmodified
// and has nothing to undo, and the views see that the elements moved.
TEST_F(Commands, AutoBeamsWithoutAStepAreWrittenDirectlyAsLayout)
{
    open({}, elements(note(0, 60, 240), autoBeam(1440, 480, 4, 4)));
    layout->measures = {fullMeasure(0, 6, 8), fullMeasure(1440, 6, 8)};
    ASSERT_FALSE(doc->IsModified());
    const int changes = doc->GetChangeCounter();
    doc->AutoBeamByMeter();
    EXPECT_EQ(lines(*doc->GetPart(1)), (Lines{beamLine(0, 720, 6, 8), "0 90 60,80 d240", beamLine(1440, 720, 6, 8)}));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetUndoManager().GetCurrent(), nullptr);
    // The counter has to move although the document stays unmodified, because the new beam at 0
    // shifts the indexes of the elements after it.
    EXPECT_NE(doc->GetChangeCounter(), changes);

    // A second layout finds its beams and changes nothing.
    const auto laidOut = bytes();
    // Running again must be stable: the beams found already carry the 6/8 meter, so neither the
    // bytes nor the counter may change.
    const int settled = doc->GetChangeCounter();
    doc->AutoBeamByMeter();
    EXPECT_EQ(bytes(), laidOut);
    EXPECT_EQ(doc->GetChangeCounter(), settled);
}

// Part 1 on band 0 serves as the control: it gets its beam from the same measures that leave part
// 2 empty.
TEST_F(Commands, AutoBeamsOnlyForPartsOnAStaffBand)
{
    open({});
    addPart(doc->GetScore()).band = -1;
    settle(*doc);
    layout->measures = {fullMeasure(0, 3, 4)};
    doc->BeginAction(kPageSetupStep);
    doc->AutoBeamByMeter();
    EXPECT_EQ(lines(*doc->GetPart(1)), (Lines{beamLine(0, 480, 3, 4)}));
    EXPECT_EQ(doc->GetPart(2)->GetSize(), 0);
}

// Part 0 is never given beams, so with no other part the call must return without writing, even
// though the layout has a measure that starts a meter.
TEST_F(Commands, AutoBeamsNeedAPartBesidesTheGlobalOne)
{
    addPart(doc->GetScore(), elements(element(tn_type::TimeSig, 0, {3, 2})));
    settle(*doc);
    layout->measures = {fullMeasure(0, 3, 4)};
    doc->AutoBeamByMeter();
    EXPECT_EQ(doc->GetPart(0)->GetSize(), 1);
    EXPECT_FALSE(doc->IsModified());
}

} // namespace
