/*
 * Tests how template files are merged into a document, from the plain merge of global elements to
 * choosing a template in a dialog, listing the folder and installing shipped files. writeTemplate
 * stores a small score as code plus .tnt in a temporary folder, openDocument fills a document that
 * names a code, and ApplyTemplate does the merge. Results are mostly read back as lines of text
 * for part 0, where L1 marks an element of the template itself and L2 one of the template's own
 * base. The documents folder has to be overridden before the Templates folder is asked for, which
 * SetUp takes care of.
 */
#include "doc_fixture.h"

#include "document/doc_templates.h"
#include "document/template_dialogs.h"
#include "model/profile.h"
#include "platform/byte_io.h"
#include "platform/paths.h"
#include "test_data.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using namespace doc_test;
namespace fs = std::filesystem;

using Parts = std::vector<std::vector<std::unique_ptr<CMIDIevent>>>;

// The parts hold unique_ptr and cannot be copied, which rules out a braced initializer list, so
// they are moved in one by one. The comma fold runs left to right, which makes the first argument
// part 0.
template <typename... Items>
Parts parts(Items&&... items)
{
    Parts list;
    (list.push_back(std::forward<Items>(items)), ...);
    return list;
}

// A text made without a position of its own, the default here, can take one from the profile it
// names, as %T does in the placeholder test.
std::unique_ptr<CMIDIevent> textAt(std::string text, std::string profile = {}, CObjPos pos = {})
{
    auto e = element(tn_type::Text, 0, {}, std::move(text));
    e->profile = std::move(profile);
    e->pos[0] = pos;
    return e;
}

// The reference offset, the second value of Set, stays 0. The lyric profile test needs an offset
// of 100 and calls Set itself.
CObjPos placed(int kind, int subOption, int x, int y)
{
    CObjPos pos;
    pos.Set(kind, 0, subOption, x, y, false);
    return pos;
}

// A user data folder of its own, with a Templates folder, for each test.
class Templates : public DocFixture {
protected:
    fs::path root;
    fs::path folder;
    std::unique_ptr<CTirvonDoc> doc;
    // Not owned here: SetUp copies the fixture's pointer right after makeDocument, and tests use
    // it to see which staff setup reached the layout.
    StubLayout* docLayout = nullptr;

    void SetUp() override
    {
        // mkdtemp writes the chosen name over the six X's in place, so it needs a writable buffer,
        // and root can be taken from it only afterwards.
        std::string pattern = (fs::temp_directory_path() / "tn-templates-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        // The Templates folder lies below the overridden folder, so the override comes first. In
        // the other order the tests would write outside their own root.
        platform::overrideDocumentsFolder(root);
        folder = GetTemplatesFolder();
        fs::create_directories(folder);
        doc = makeDocument();
        docLayout = layout;
    }

    // Both overrides get an empty path before the tree is deleted, so the next test does not start
    // with a path into a deleted folder. A single test sets the program folder, but resetting it
    // here also covers an early exit from that test.
    void TearDown() override
    {
        platform::overrideDocumentsFolder({});
        platform::overrideProgramFolder({});
        fs::remove_all(root);
    }

    // The first vector becomes part 0, the global part. If the write fails, ASSERT_TRUE leaves
    // only this helper, before the commit, and the calling test runs on with the failure noted.
    void writeTemplate(const std::string& code, Parts parts)
    {
        CMIDIfile score;
        score.division = 480;
        for (auto& part : parts)
            addPart(score, std::move(part));
        platform::FileSink sink(folder / (code + ".tnt"));
        ASSERT_TRUE(score.Write(sink, CMIDIfile::WriteDocument).ok());
        sink.commit();
    }

    // Part 0 naming `code`, holding `own` besides, and `parts` further parts.
    void openDocument(const std::string& code, std::vector<std::unique_ptr<CMIDIevent>> own = {}, int parts = 1)
    {
        // The document only names its template here; the merge waits for the test's own
        // ApplyTemplate call. With the default of one further part the document has two parts.
        own.push_back(element(tn_type::Template, 0, {}, code));
        addPart(doc->GetScore(), std::move(own));
        for (int i = 0; i < parts; ++i)
            addPart(doc->GetScore());
        settle(*doc);
    }

    // A line gives the time, the type code in hexadecimal, the data or text, and the level unless
    // it is 0. So "0 109F 5 L2" is page number 5 at time 0, merged from the base of the document's
    // template.
    std::vector<std::string> global() const { return summary(*doc->GetPart(0)); }
};

// The document (level 0) names CHOIR (level 1), which names BASE (level 2). Margins occur at all
// three levels, so two of the three are superseded, while the page number occurs in BASE alone and
// stays in force although it comes from furthest away.
TEST_F(Templates, ChainMergesOneLevelPerTemplateAndTheDocumentSupersedesBoth)
{
    writeTemplate("BASE", parts(elements(element(tn_type::Margins, 0, {0, 1, 2, 3, 4}),
        element(tn_type::Pagenumber, 0, {5}))));
    writeTemplate("CHOIR", parts(elements(element(tn_type::Template, 0, {}, "BASE"),
        element(tn_type::Margins, 0, {0, 10, 20, 30, 40}))));
    openDocument("CHOIR", elements(element(tn_type::Margins, 0, {0, 7, 7, 7, 7})));
    const std::vector<std::uint8_t> before = doc->GetScore().WriteToBytes(CMIDIfile::WriteDocument);

    ASSERT_EQ(doc->ApplyTemplate("CHOIR", 0), 0);
    // Each later element of a kind supersedes (9xxx) the template's before it.
    EXPECT_EQ(global(), (std::vector<std::string>{
        "0 109F 5 L2",
        "0 9097 0,1,2,3,4 L2",
        "0 9097 0,10,20,30,40 L1",
        "0 1097 0,7,7,7,7",
        "0 9001 'BASE' L1",
        "0 1001 'CHOIR'",
    }));
    // The four values after the leading 0 of the document's own margins win over 10 to 40 and 1 to
    // 4.
    EXPECT_EQ(doc->GetFirstPageMargins(), (SPageMargins{7, 7, 7, 7}));
    EXPECT_EQ(doc->GetFirstPageNumber(), 5);
    EXPECT_EQ(doc->GetTemplateCode(), "CHOIR");
    // Template elements are never written.
    EXPECT_EQ(doc->GetScore().WriteToBytes(CMIDIfile::WriteDocument), before);
}

// The second call has to take out what the first one merged. A copy left behind would show as one
// more page number line, even if it were superseded.
TEST_F(Templates, ApplyingAgainLeavesOneCopy)
{
    writeTemplate("A", parts(elements(element(tn_type::Pagenumber, 0, {3}))));
    openDocument("A");
    ASSERT_EQ(doc->ApplyTemplate("A", 0), 0);
    ASSERT_EQ(doc->ApplyTemplate("A", 0), 0);
    EXPECT_EQ(global(), (std::vector<std::string>{"0 109F 3 L1", "0 1001 'A'"}));
}

// ApplyTemplate merges the code it is given and leaves the document's Template element alone:
// after B is applied the element still reads 'A'. Rewriting that element belongs to
// SelectTemplate, tested further down.
TEST_F(Templates, ChangingTheTemplateReplacesTheMergedElements)
{
    writeTemplate("A", parts(elements(element(tn_type::Pagenumber, 0, {3}))));
    writeTemplate("B", parts(elements(element(tn_type::Pagenumber, 0, {9}))));
    openDocument("A");
    ASSERT_EQ(doc->ApplyTemplate("A", 0), 0);
    ASSERT_EQ(doc->ApplyTemplate("B", 0), 0);
    EXPECT_EQ(global(), (std::vector<std::string>{"0 109F 9 L1", "0 1001 'A'"}));
    EXPECT_EQ(doc->GetFirstPageNumber(), 9);
}

// The file is DEF.tnt and the code is def, so on a file system that tells case apart the lookup
// cannot simply open code plus extension.
TEST_F(Templates, CodeIsFoundWithoutRegardToCase)
{
    writeTemplate("DEF", parts(elements(element(tn_type::Pagenumber, 0, {4}))));
    openDocument("def");
    ASSERT_EQ(doc->ApplyTemplate("def", 0), 0);
    EXPECT_EQ(doc->GetFirstPageNumber(), 4);
}

// A template that cannot be merged leaves the document exactly as it was.
struct BrokenCase {
    const char* name;
    // Handed to ApplyTemplate as it stands, so it may also be empty or hold a path.
    const char* code;
    // True when exactly one error prompt is expected. A code, or the base it names, for which no
    // file is found fails silently; a file that is there but cannot be used is reported.
    bool reported;
};

class BrokenTemplate : public Templates, public ::testing::WithParamInterface<BrokenCase> {};

// GOOD is merged first so that there is something to lose: a failing call must not have removed
// the earlier merge by the time it gives up. Page number 3 from GOOD is still in force at the end.
TEST_P(BrokenTemplate, FailsAndLeavesTheDocumentWhole)
{
    writeTemplate("GOOD", parts(elements(element(tn_type::Pagenumber, 0, {3}))));
    writeTemplate("NOBASE", parts(elements(element(tn_type::Template, 0, {}, "MISSING"))));
    // The base is written in lower case while the file is SELF.tnt, so the template is recognised
    // as its own base only when case is ignored.
    writeTemplate("SELF", parts(elements(element(tn_type::Template, 0, {}, "self"))));
    std::ofstream(folder / "JUNK.tnt") << "this is no score";
    {
        CMIDIfile score;
        addPart(score, elements(element(tn_type::Pagenumber, 0, {8})));
        std::vector<std::uint8_t> bytes = score.WriteToBytes(CMIDIfile::WriteDocument);
        // Three bytes short, the file begins like a proper score and fails only near its end. Page
        // number 8 would show up in the document if elements read before the failure were merged.
        bytes.resize(bytes.size() - 3);
        std::ofstream(folder / "CUT.tnt", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
    }
    // This is the folder above Templates, so the code ../OUTSIDE would lead to an existing file.
    // Its content is no score, and reading it would raise a prompt as JUNK does; the row expects
    // none.
    std::ofstream(root / "Tirvonote" / "OUTSIDE.tnt") << "x";
    openDocument("GOOD");
    ASSERT_EQ(doc->ApplyTemplate("GOOD", 0), 0);
    const std::string before = scoreText(doc->GetScore());

    EXPECT_EQ(doc->ApplyTemplate(GetParam().code, 0), -1);
    EXPECT_EQ(scoreText(doc->GetScore()), before);
    EXPECT_EQ(doc->GetFirstPageNumber(), 3);
    // The count is asserted, not merely expected, because the first message is read by index
    // below.
    ASSERT_EQ(prompts.messages().size(), GetParam().reported ? 1u : 0u);
    if (GetParam().reported) {
        EXPECT_EQ(prompts.messages()[0].icon, platform::PromptIcon::Error);
        // A result of 0 means that the message begins with the file's path. The path is built
        // without the extension and so matches as a prefix.
        EXPECT_EQ(prompts.messages()[0].text.find((folder / GetParam().code).string()), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenTemplate,
    ::testing::Values(BrokenCase{"Missing", "NONE", false}, BrokenCase{"MissingBase", "NOBASE", false},
        BrokenCase{"NotAScore", "JUNK", true}, BrokenCase{"CutShort", "CUT", true},
        BrokenCase{"OwnBase", "SELF", true}, BrokenCase{"OutsideTheFolder", "../OUTSIDE", false},
        BrokenCase{"Empty", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// openDocument is not called, so there is no part 0 to merge into. The call fails and does not
// create the part either.
TEST_F(Templates, DocumentWithoutPartsMergesNothing)
{
    writeTemplate("A", parts(elements(element(tn_type::Pagenumber, 0, {3}))));
    EXPECT_EQ(doc->ApplyTemplate("A", 0), -1);
    EXPECT_EQ(doc->GetScore().GetPartCount(), 0);
}

// The template has LYRICRIGHT at offset 100 and a LYRICRIGHT3 of its own. The absent ones of 2 to
// 5 are placed 200 further for each number: 100 + 200 gives 300 for the second and 100 + 600 gives
// 700 for the fourth. The third keeps offset 0 and its empty description.
TEST_F(Templates, LyricProfilesAreAddedBelowTheRightLyricsUnlessPresent)
{
    auto lyric = element(tn_type::Profile, 0, {}, "LYRICRIGHT");
    lyric->pos[0].Set(CObjPos::KindSystem, 100, 1, 0, 0, false);
    writeTemplate("A", parts(elements(std::move(lyric), element(tn_type::Profile, 0, {}, "LYRICRIGHT3"))));
    openDocument("A");
    ASSERT_EQ(doc->ApplyTemplate("A", 0), 0);
    std::vector<std::string> found;
    for (const auto& e : doc->GetPart(0)->GetElements()) {
        if (e->TypeCode() == tn_type::Profile) {
            found.push_back(e->text + " " + std::to_string(e->pos[0].GetRefOffset()) + " "
                + std::to_string(e->pos[0].GetRefKind()) + " " + GetProfileData(*e)->description);
        }
    }
    // Sorting makes the comparison independent of where in part 0 the added profiles were put.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{
        "LYRICRIGHT 100 1 ",
        "LYRICRIGHT2 300 1 NL=Zangtekst (rechts 2);EN=Lyrics (right 2)",
        "LYRICRIGHT3 0 -1 ",
        "LYRICRIGHT4 700 1 NL=Zangtekst (rechts 4);EN=Lyrics (right 4)",
        "LYRICRIGHT5 900 1 NL=Zangtekst (rechts 5);EN=Lyrics (right 5)",
    }));
}

// The text %T has no position and takes 300, 200 from the TITLE profile, with x turned to -300
// because its part is a left-hand one. The text %p has a page position and keeps 10, 20
// unmirrored. Standing on the page is not enough by itself: "plain" does so and is not taken over.
TEST_F(Templates, PlaceholderTextsOfThePartsComeIntoPartZero)
{
    auto leftHand = element(tn_type::PartInfo, 0, {1, 0, 0, 1, 1});
    auto profile = element(tn_type::Profile, 0, {}, "TITLE");
    profile->pos[0] = placed(CObjPos::KindSystem, 1, 300, 200);
    // The flag marks the position as something this profile supplies to the texts that name it.
    GetProfileData(*profile)->flags = CED_Profile::AspectPosition;
    writeTemplate("A", parts(elements(std::move(profile)),
        elements(std::move(leftHand), textAt("%T", "TITLE"), textAt("%p", "", placed(CObjPos::KindPage, 0, 10, 20)),
            textAt("%q", "TITLE"), textAt("plain", "", placed(CObjPos::KindPage, 0, 0, 0)))));
    openDocument("A");
    ASSERT_EQ(doc->ApplyTemplate("A", 0), 0);
    std::vector<std::string> texts;
    for (const auto& e : doc->GetPart(0)->GetElements()) {
        if (e->type == tn_type::Text) {
            const CObjPos::Offsets offsets = e->pos[0].GetOffsets(0);
            texts.push_back(e->text + " L" + std::to_string(e->level) + " kind "
                + std::to_string(e->pos[0].GetRefKind())
                + " x " + std::to_string(offsets.x) + " y " + std::to_string(offsets.y));
        }
    }
    // The title in a left-hand part is mirrored; a text that is neither on
    // the page nor a title placeholder stays behind.
    EXPECT_EQ(texts, (std::vector<std::string>{"%p L1 kind 4 x 10 y 20", "%T L1 kind 1 x -300 y 200"}));
}

// The document's text reads "My title", so it cannot be matched by its wording. The attributes
// hold the original text and profile, %t and HEAD, and these tie it to the template's text.
TEST_F(Templates, DocumentsOwnVersionOfATemplateTextSupersedesIt)
{
    writeTemplate("A", parts(elements(textAt("%t", "HEAD"))));
    auto own = textAt("My title", "HEAD");
    own->attributes["template.text"] = "1";
    own->attributes["template.text.original"] = "%t";
    own->attributes["template.text.original.profile"] = "HEAD";
    openDocument("A", elements(std::move(own)));
    ASSERT_EQ(doc->ApplyTemplate("A", 0), 0);
    int superseded = 0;
    for (const auto& e : doc->GetPart(0)->GetElements()) {
        if (e->TypeCode() == tn_type::Text && e->level == 1) {
            EXPECT_TRUE(e->IsSuperseded());
            ++superseded;
        }
    }
    // Counting guards against a loop that finds no merged text at all and so checks nothing.
    EXPECT_EQ(superseded, 1);
    EXPECT_TRUE(doc->IsTemplateText(0, doc->GetPart(0)->GetAt(doc->GetPart(0)->GetSize() - 1)));
}

// Part settings of template parts 1 to 3 ("T1" to "T3", programs 5 to 7)
// against document part 1 with settings of its own, part 2 with a name but
// no settings and part 3 with a note and nothing else (as an import makes
// them) and a blank part 4.
struct ModeCase {
    const char* name;
    // Passed on to ApplyTemplate as its second argument.
    int mode;
    std::string expected; // part headers after normalising
};

class PartSettings : public Templates, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(PartSettings, FollowTheMode)
{
    auto templatePart = [](const char* name, int program) {
        // PartInfo counts channel and program from one, the part's fields from zero. For T1 with
        // program 5 the values 4 and 6 come out as ch3 and pr5.
        auto program0 = element(tn_type::Program, 0, {program});
        return elements(element(tn_type::Name, 0, {}, name), std::move(program0),
            element(tn_type::PartInfo, 0, {0, 0, 0, 4, program + 1}));
    };
    writeTemplate("A", parts(elements(), templatePart("T1", 5), templatePart("T2", 6), templatePart("T3", 7),
                           templatePart("T4", 8)));
    addPart(doc->GetScore(), elements(element(tn_type::Template, 0, {}, "A")));
    addPart(doc->GetScore(), elements(element(tn_type::Name, 0, {}, "Own"), element(tn_type::Program, 0, {1}),
        element(tn_type::PartInfo, 0, {0, 0, 0, 2, 2})));
    addPart(doc->GetScore(), elements(element(tn_type::Name, 0, {}, "Bare")));
    addPart(doc->GetScore(), elements(element(tn_type::Note, 0, {60, 80})));
    addPart(doc->GetScore(), elements());
    settle(*doc);
    ASSERT_EQ(doc->ApplyTemplate("A", GetParam().mode), 0);
    settle(*doc);
    std::string text;
    for (int i = 1; i <= 4; ++i) {
        const CMIDItrack& part = *doc->GetPart(i);
        text += part.name + " ch" + std::to_string(part.channel) + " pr" + std::to_string(part.program) + "; ";
    }
    EXPECT_EQ(text, GetParam().expected);
}

// Mode 0 leaves the part with PartInfo alone, gives the others the settings they lack and names
// only the blank part. Mode 1 hands out the channel throughout but no names, and the first part
// keeps its own program 1. Mode 2 replaces name, channel and program in all four parts.
INSTANTIATE_TEST_SUITE_P(Modes, PartSettings,
    ::testing::Values(ModeCase{"KeepOwnSettings", 0, "Own ch1 pr1; Bare ch3 pr6; New Part ch3 pr7; T4 ch3 pr8; "},
        ModeCase{"PartInfoOnly", 1, "Own ch3 pr1; Bare ch3 pr6; New Part ch3 pr7; New Part ch3 pr8; "},
        ModeCase{"Everything", 2, "T1 ch3 pr5; T2 ch3 pr6; T3 ch3 pr7; T4 ch3 pr8; "}),
    [](const auto& info) { return std::string(info.param.name); });

class ScriptedDialogs final : public CTemplateDialogs {
public:
    // Left empty, it plays a dialog that the user cancelled.
    std::optional<std::string> choice;
    std::string preselected;
    std::optional<std::string> ChooseTemplate(CTirvonDoc&, std::string_view preselect) override
    {
        // Copied into a string, since the view may not outlive the call.
        preselected = std::string(preselect);
        return choice;
    }
    std::optional<std::string> ChooseTemplateForUntemplated(CTirvonDoc&) override { return choice; }
};

// Starts from a document with template A merged. Its part 0 also has a staff setup of its own and
// a text marked as a template's, and part 1 has a name but no PartInfo. Template B differs from A
// in each value the tests look at.
class SelectTemplate : public Templates {
protected:
    ScriptedDialogs dialogs;

    void SetUp() override
    {
        templateDialogs = &dialogs;
        Templates::SetUp();
        writeTemplate("A",
            parts(elements(element(tn_type::Pagenumber, 0, {3}), element(tn_type::StaffSetup, 0, {}, "a")),
            elements(element(tn_type::Name, 0, {}, "From A"))));
        writeTemplate("B", parts(elements(element(tn_type::Title, 0, {}, "NL=Koor;EN=Choir"),
                                     element(tn_type::Pagenumber, 0, {9}), element(tn_type::StaffSetup, 0, {}, "b")),
            elements(element(tn_type::Name, 0, {}, "From B"), element(tn_type::PartInfo, 0, {0, 0, 0, 1, 1}))));
        addPart(doc->GetScore(), elements(element(tn_type::Template, 0, {}, "A"),
                                     element(tn_type::StaffSetup, 0, {}, "own"), textAt("%T", "TITLE")));
        addPart(doc->GetScore(), elements(element(tn_type::Name, 0, {}, "Mine")));
        // The text is the last element of part 0; the attribute marks it as coming from a
        // template, so a change of template may take it away.
        doc->GetPart(0)->GetAt(doc->GetPart(0)->GetSize() - 1)->attributes["template.text"] = "1";
        settle(*doc);
        doc->ApplyTemplate("A", 0);
        settle(*doc);
    }

};

// Answering yes drops the document's own staff setup and the marked text along with A's elements,
// and the Template element now reads B. One Undo has to bring it all back, the layout's staff
// setup included.
TEST_F(SelectTemplate, AnsweredYesTakesTheTemplatesPartsAndUndoesAsOneStep)
{
    const std::string before = scoreText(doc->GetScore());
    dialogs.choice = "B";
    prompts.script({platform::PromptAnswer::Yes});
    ASSERT_EQ(doc->SelectTemplate(), 0);
    EXPECT_EQ(dialogs.preselected, "A");
    ASSERT_EQ(prompts.messages().size(), 1u);
    // Of the title "NL=Koor;EN=Choir" the prompt shows the English text only.
    EXPECT_NE(prompts.messages()[0].text.find("\"Choir\""), std::string::npos);
    EXPECT_EQ(global(), (std::vector<std::string>{"0 109F 9 L1", "0 1090 'b' L1", "0 1007 'NL=Koor;EN=Choir' L1",
        "0 1001 'B'"}));
    EXPECT_EQ(docLayout->staffSetup, "b");
    EXPECT_EQ(doc->GetPart(1)->name, "From B");
    EXPECT_EQ(doc->GetUndoText(), "Change Template \"B\"");

    doc->Undo();
    EXPECT_EQ(scoreText(doc->GetScore()), before);
    EXPECT_EQ(docLayout->staffSetup, "own");
}

TEST_F(SelectTemplate, AnsweredNoKeepsTheSettingsOfPartsThatHaveThem)
{
    // Added straight to the part and not through the document, so no undo step arises. Its channel
    // value 2 reads back as channel 1, where B's would give 0.
    doc->GetPart(1)->Add(AddMode::Insert, element(tn_type::PartInfo, 0, {0, 0, 0, 2, 2}));
    dialogs.choice = "B";
    prompts.script({platform::PromptAnswer::No});
    ASSERT_EQ(doc->SelectTemplate(), 0);
    // The part's own name stays; neither template's is taken.
    EXPECT_EQ(doc->GetPart(1)->name, "Mine");
    EXPECT_EQ(doc->GetPart(1)->channel, 1);
    // Page number 9 shows that B was merged all the same; the answer concerns the parts' settings.
    EXPECT_EQ(doc->GetFirstPageNumber(), 9);
}

// Covers both ways out: first a template is chosen and the question about the parts is cancelled,
// then the dialog itself returns no choice. The unmodified flag also shows that the merge in SetUp
// does not count as an edit.
TEST_F(SelectTemplate, CancelChangesNothing)
{
    const std::string before = scoreText(doc->GetScore());
    dialogs.choice = "B";
    prompts.script({platform::PromptAnswer::Cancel});
    EXPECT_EQ(doc->SelectTemplate(), -1);
    dialogs.choice.reset();
    EXPECT_EQ(doc->SelectTemplate(), -1);
    EXPECT_EQ(scoreText(doc->GetScore()), before);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(Templates, DefaultCodeComesFromTheSettings)
{
    EXPECT_EQ(GetDefaultTemplateCode(settings), "DEF");
    settings.setString("Settings", "DefaultTemplate", "CHOIR");
    EXPECT_EQ(GetDefaultTemplateCode(settings), "CHOIR");
}

// The files are written as b, then A, and come back ordered by code. notes.txt does not count as a
// template because of its extension.
TEST_F(Templates, ListAndDescriptionsByCode)
{
    writeTemplate("b", parts(elements(element(tn_type::Title, 0, {}, "NL=Koor;EN=Choir"))));
    writeTemplate("A", parts(elements(element(tn_type::Title, 0, {}, "Piano"))));
    std::ofstream(folder / "notes.txt") << "x";
    const auto documents = LoadTemplateDocuments({settings, prompts, [](CTirvonDoc&) {
                                                      return std::make_unique<StubLayout>();
                                                  }});
    ASSERT_EQ(documents.size(), 2u);
    EXPECT_EQ(TemplateCodeFromPath(documents[0]->GetPathName()), "A");
    EXPECT_EQ(documents[1]->GetTitleTexts().title, "NL=Koor;EN=Choir");
    const SDocServices services{settings, prompts, [](CTirvonDoc&) { return std::make_unique<StubLayout>(); }};
    // Here the code has to be given in capitals: "B" finds b.tnt, while "b" yields an empty
    // description.
    EXPECT_EQ(FindTemplateDescription(services, "B"), "Choir");
    EXPECT_EQ(FindTemplateDescription(services, "b"), "");
}

TEST_F(Templates, ShippedDefaultTemplateStandsOnTheBasicOne)
{
    const fs::path shipped = testdata::projectTestData().parent_path().parent_path() / "templates";
    // Both files are needed: a template whose base is not in the folder fails to merge, as NOBASE
    // does above.
    for (const char* name : {"DEF.tnt", "default.tnt"})
        fs::copy_file(shipped / name, folder / name);
    openDocument(GetDefaultTemplateCode(settings));
    ASSERT_EQ(doc->ApplyTemplate("DEF", 0), 0);
    settle(*doc);
    EXPECT_TRUE(prompts.messages().empty());
    EXPECT_EQ(docLayout->staffSetup, "Manual,21,108,1000,56");
    EXPECT_EQ(doc->GetTemplateCode(), "DEF");
    EXPECT_EQ(doc->GetPart(1)->name, "NL=Piano;EN=Piano");
    EXPECT_EQ(doc->GetPart(1)->channel, 0);
    EXPECT_EQ(doc->GetPart(1)->leftHand, 0);
}

// DEF.tnt is already in the user's folder and must keep its content, so only default.tnt is copied
// and the count is 1.
TEST_F(Templates, ShippedTemplatesAreCopiedWhenMissing)
{
    const fs::path program = root / "program";
    fs::create_directories(program / "Templates");
    // The temporary stream is closed at the end of the statement, so the file is complete on disk
    // before the copy starts.
    std::ofstream(program / "Templates" / "DEF.tnt") << "shipped";
    std::ofstream(program / "Templates" / "default.tnt") << "shipped";
    std::ofstream(folder / "DEF.tnt") << "mine";
    platform::overrideProgramFolder(program);
    EXPECT_EQ(InstallShippedTemplates(), 1);
    std::string text;
    std::ifstream(folder / "DEF.tnt") >> text;
    EXPECT_EQ(text, "mine");
    EXPECT_TRUE(fs::exists(folder / "default.tnt"));
}

} // namespace
