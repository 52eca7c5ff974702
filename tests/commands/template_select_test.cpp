// The template chooser over a Templates folder of its own: the rows and the
// default's check, the info text, setting the default, copying to a new code
// and removing, the preview, a new document through the chooser, and its
// picture.
#include "commands/elem_edit.h"
#include "commands/property_pages_texts.h"
#include "commands/template_select.h"
#include "commands/template_string_ids.h"
#include "dialog_fixture.h"
#include "document/doc_templates.h"
#include "document/tirvon_doc.h"
#include "model/element_types.h"
#include "platform/byte_io.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/settings.h"
#include "platform/string_table.h"
#include "render/layout_fonts.h"
#include "render/score_layout.h"
#include "score_builders.h"
#include "temp_folder.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <span>

namespace {

using commands::CNewTemplateDialog;
using commands::CTemplateSelect;

// Gives each test a documents folder of its own with three small template files in it, then works
// the chooser against those files. Some tests show the dialog and press its buttons directly.
// Others queue an answer with the runner, which plays it when the modal dialog opens, so a script
// has to be queued before the call that opens its dialog. Results are read back from the table,
// the in-memory settings, the files on disk and the elements of a document. The folder override
// lives outside the fixture, so it is set before the first file is written and cleared after every
// test.
class TemplateSelect : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt needs its application object before the first widget is built, so this precedes any
        // dialog.
        commandstest::qtApp();
        // This has to come before the calls to GetTemplatesFolder, here and in writeTemplate, so
        // that the files land in the temporary folder.
        platform::overrideDocumentsFolder(folder.path());
        std::filesystem::create_directories(GetTemplatesFolder());
        // The three files cover different cases: ALT has a bilingual part name, DEF a bilingual
        // title and no base, and TRIO names its base in lower case, which the list is expected to
        // show as "ALT".
        writeTemplate("ALT", "Alternative", {"NL=Rechts;EN=Right"}, "DEF");
        writeTemplate("DEF", "NL=Piano;EN=Piano solo", {"Right hand", "Left hand"}, "");
        writeTemplate("TRIO", "Trio", {"One", "Two", "Three"}, "alt");
    }
    // TearDown runs before the members are destroyed, so the override is gone before the temporary
    // folder is.
    void TearDown() override { platform::overrideDocumentsFolder({}); }

    // Builds a real score and writes it as a document. Part 0 holds the title and the base, and
    // each name adds one more part, so three names give a file of four parts.
    static void writeTemplate(const std::string& code, const std::string& title,
        const std::vector<std::string>& partNames, const std::string& basedOn)
    {
        CMIDIfile score;
        score.division = 480;
        score.parts.push_back(std::make_unique<CMIDItrack>());
        score.parts[0]->Add(AddMode::Insert, testdata::element(tn_type::Title, 0, {}, title));
        // A template without a base gets no Template element at all, which is what leaves its
        // "Based on" cell empty.
        if (!basedOn.empty())
            score.parts[0]->Add(AddMode::Insert, testdata::element(tn_type::Template, 0, {}, basedOn));
        for (const std::string& name : partNames) {
            score.parts.push_back(std::make_unique<CMIDItrack>());
            score.parts.back()->Add(AddMode::Insert, testdata::element(tn_type::Name, 0, {}, name));
        }
        platform::FileSink sink(GetTemplatesFolder() / (code + ".tnt"));
        // A failed ASSERT leaves only this helper, before the commit; the test that called it goes
        // on. It also requires the helper to return void.
        ASSERT_TRUE(score.Write(sink, CMIDIfile::WriteDocument).ok());
        sink.commit();
    }

    static QTableWidget& list(CTemplateSelect& dialog)
    {
        return *dialog.controlAs<QTableWidget>(CTemplateSelect::kListId);
    }

    // The columns are title, number of staves, code and base, in that order. Every cell needs an
    // item, since the item is dereferenced without a check.
    static std::vector<std::string> row(CTemplateSelect& dialog, int index)
    {
        std::vector<std::string> cells;
        for (int column = 0; column < list(dialog).columnCount(); ++column)
            cells.push_back(list(dialog).item(index, column)->text().toStdString());
        return cells;
    }

    // The check mark of the default sits on the item in column 0; the other columns are not looked
    // at.
    static std::vector<int> checkedRows(CTemplateSelect& dialog)
    {
        std::vector<int> rows;
        for (int r = 0; r < list(dialog).rowCount(); ++r)
            if (list(dialog).item(r, 0)->checkState() == Qt::Checked)
                rows.push_back(r);
        return rows;
    }

    // Runs the chooser through the runner; `answer` works it and presses a button.
    std::optional<std::string> choose(std::function<void(CTemplateSelect&)> answer, std::string preselect = {})
    {
        // The answer is captured by value because it runs later, inside runModal. The cast to a
        // reference throws if a dialog other than the chooser opens first.
        runner.script([answer](platform::DialogBase& dialog) { answer(dynamic_cast<CTemplateSelect&>(dialog)); });
        CTemplateSelect chooser(services, runner, prompts);
        chooser.SetCode(std::move(preselect));
        // Leaving without OK gives nullopt, so a test can tell it from an OK with no row selected,
        // which gives an empty code.
        if (runner.runModal(chooser) != platform::kIdOk)
            return std::nullopt;
        return chooser.GetCode();
    }

    testdata::TempFolder folder;
    platform::MemorySettings settings;
    platform::ScriptedPrompts prompts;
    platform::ScriptedDialogRunner runner;
    CFixedLayoutFonts fonts;
    // Built from the settings, the prompts and the address of the fonts, so it must stay declared
    // after them: members are initialised in declaration order and destroyed in reverse.
    SDocServices services{settings, prompts, MakeScoreLayoutFactory(&fonts)};
};

TEST_F(TemplateSelect, ListsTheTemplatesByCodeWithTheDefaultCheckedAndChosen)
{
    CTemplateSelect dialog(services, runner, prompts);
    dialog.show();
    ASSERT_EQ(list(dialog).rowCount(), 3);
    EXPECT_EQ(list(dialog).horizontalHeaderItem(3)->text().toStdString(), "Based on");
    // Title, code and base of each row. The staff count is left out here and only checked to be
    // above zero, because it comes from laying out the template.
    const std::vector<std::vector<std::string>> expected{
        {"Alternative", "ALT", "DEF"}, {"Piano solo", "DEF", ""}, {"Trio", "TRIO", "ALT"}};
    for (int r = 0; r < 3; ++r) {
        const std::vector<std::string> cells = row(dialog, r);
        EXPECT_EQ((std::vector<std::string>{cells[0], cells[2], cells[3]}), expected[static_cast<std::size_t>(r)]);
        EXPECT_GT(std::stoi(cells[1]), 0) << "the staff bands of its layout";
    }
    // The settings start empty, so nothing names a default and the check falls on DEF, which is
    // row 1.
    EXPECT_EQ(checkedRows(dialog), std::vector<int>{1}) << "DefaultTemplate unset: DEF";
    EXPECT_EQ(list(dialog).currentRow(), 1);

    const std::string info = dialog.controlAs<QPlainTextEdit>(CTemplateSelect::kInfoId)->toPlainText().toStdString();
    // Searching backwards from position 0 and getting 0 means the text starts with this. The text
    // box hands back plain "\n" line ends, while DescribeTemplate below uses "\r\n".
    EXPECT_EQ(info.rfind("Tracks:\n  Right hand, Left hand\nBars:\n  - ", 0), 0u) << info;
    // Asking for more than four colours makes a blank picture fail.
    EXPECT_GT(commandstest::distinctColours(commandstest::saveShot(dialog, "template_select")), 4);

    // Row 0 is ALT, whose part is named "NL=Rechts;EN=Right"; only the English half may show.
    EXPECT_EQ(dialog.DescribeTemplate(0).rfind("Tracks:\r\n  Right\r\nBars:\r\n", 0), 0u) << "bilingual part names";
}

// Checks the height of the list by geometry: the last row must lie wholly inside the visible area
// up to sixteen templates, and twenty must bring a scroll range.
TEST_F(TemplateSelect, EveryTemplateShowsWithoutScrollingUpToSixteen)
{
    struct Row {
        int templates;
        bool scrolls;
    };
    // The files pile up from round to round, so the counts must ascend. Numbering starts at 3
    // because the fixture already wrote three: the round of 16 writes EXTRA3 to EXTRA15, the round
    // of 20 goes on to EXTRA19.
    for (const Row row : {Row{7, false}, Row{16, false}, Row{20, true}}) {
        for (int i = 3; i < row.templates; ++i)
            writeTemplate("EXTRA" + std::to_string(i), "Extra " + std::to_string(i), {"One"}, "");
        CTemplateSelect dialog(services, runner, prompts);
        dialog.show();
        // Lets pending layout and resize events run, so that the rectangles measured below are the
        // final ones.
        QApplication::processEvents();
        QTableWidget& shown = list(dialog);
        ASSERT_EQ(shown.rowCount(), row.templates);
        // The rectangle is in viewport coordinates, so it can be compared with the viewport's own
        // rectangle directly.
        const QRect last = shown.visualItemRect(shown.item(row.templates - 1, 0));
        EXPECT_EQ(shown.viewport()->rect().contains(last), !row.scrolls) << row.templates << " templates";
        EXPECT_EQ(shown.verticalScrollBar()->maximum() > 0, row.scrolls) << row.templates << " templates";
        if (row.templates == 7)
            commandstest::saveShot(dialog, "template_select_seven");
    }
}

TEST_F(TemplateSelect, OkGivesTheSelectedCodeAndNothingForACodeNoTemplateHas)
{
    EXPECT_EQ(choose([](CTemplateSelect& d) {
        list(d).selectRow(2);
        d.pressButton(platform::kIdOk);
    }),
        "TRIO");
    // "GONE" is preselected but no file has that code. No row is selected then, and OK returns an
    // empty code instead of falling back to the default.
    EXPECT_EQ(choose([](CTemplateSelect& d) {
        EXPECT_EQ(list(d).selectionModel()->selectedRows().size(), 0);
        d.pressButton(platform::kIdOk);
    },
                  "GONE"),
        "");
    EXPECT_EQ(choose([](CTemplateSelect& d) { d.pressButton(platform::kIdCancel); }), std::nullopt);
}

// The default is stored by the button itself, so cancelling the chooser afterwards does not take
// it back.
TEST_F(TemplateSelect, SetAsDefaultChecksOnlyThatRowAndKeepsIt)
{
    choose([](CTemplateSelect& d) {
        list(d).selectRow(2);
        d.pressButton(CTemplateSelect::kSetDefaultId);
        EXPECT_EQ(checkedRows(d), std::vector<int>{2});
        d.pressButton(platform::kIdCancel);
    });
    EXPECT_EQ(settings.getString("Settings", "DefaultTemplate", ""), "TRIO");
    // A second dialog on the same settings object has to find the stored code by itself.
    CTemplateSelect again(services, runner, prompts);
    again.show();
    EXPECT_EQ(checkedRows(again), std::vector<int>{2}) << "the default survives the dialog";
}

// Two dialogs are scripted for one press of Copy: the first is closed with OK but no code, which
// makes the chooser ask again instead of giving up or showing a message.
TEST_F(TemplateSelect, CopyAsksForACodeUntilOneIsTypedAndWritesTheCopy)
{
    int asked = 0;
    // The copy's dialog: first OK without a code, then a code and a new description.
    runner.script([&](platform::DialogBase& names) {
        ++asked;
        // The description starts as the title of the template being copied, here row 2.
        EXPECT_EQ(commandstest::shownText(names, CNewTemplateDialog::kDescriptionId), "Trio");
        names.pressButton(platform::kIdOk);
    });
    runner.script([&](platform::DialogBase& names) {
        ++asked;
        commandstest::typeText(names, CNewTemplateDialog::kCodeId, "quartet");
        commandstest::typeText(names, CNewTemplateDialog::kDescriptionId, "Quartet");
        commandstest::saveShot(names, "new_template_dialog");
        names.pressButton(platform::kIdOk);
    });
    CTemplateSelect chooser(services, runner, prompts);
    // The chooser is only shown, not run through the runner, so both scripts are left for the
    // dialogs that Copy opens.
    chooser.show();
    list(chooser).selectRow(2);
    // The press returns only after both nested dialogs are answered, so the file and the list can
    // be checked right after it.
    chooser.pressButton(CTemplateSelect::kCopyId);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(prompts.messages().empty());
    ASSERT_TRUE(std::filesystem::exists(GetTemplatesFolder() / "quartet.tnt"));
    // The list is filled again after the copy: "Quartet" takes row 2 and pushes "Trio" to row 3.
    ASSERT_EQ(list(chooser).rowCount(), 4);
    EXPECT_EQ(row(chooser, 2)[0], "Quartet");
    EXPECT_EQ(list(chooser).currentRow(), 2) << "the copy is chosen";
    EXPECT_EQ(row(chooser, 3)[0], "Trio") << "the loaded original is read again from its own file";
}

TEST_F(TemplateSelect, CopyOntoAnExistingOrUnusableCodeOverwritesNothing)
{
    // "ALT" is taken and "alt" differs from it only in case. "../OUT" would lead out of the
    // templates folder, and the others hold a space, a dot or a tab, which a code may not contain.
    for (const std::string code : {"ALT", "alt", "../OUT", "MY CODE", "A.B", "Tab\tX"}) {
        SCOPED_TRACE(code);
        // The size of the existing file is noted before the attempt and compared after it, to show
        // that it was not written over.
        const auto before = std::filesystem::file_size(GetTemplatesFolder() / "ALT.tnt");
        runner.script([&](platform::DialogBase& names) {
            commandstest::typeText(names, CNewTemplateDialog::kCodeId, code);
            names.pressButton(platform::kIdOk);
        });
        CTemplateSelect chooser(services, runner, prompts);
        chooser.show();
        list(chooser).selectRow(2);
        chooser.pressButton(CTemplateSelect::kCopyId);
        ASSERT_FALSE(prompts.messages().empty());
        EXPECT_EQ(prompts.messages().back().text, platform::loadString(str::TemplateCopyFailed));
        EXPECT_EQ(std::filesystem::file_size(GetTemplatesFolder() / "ALT.tnt"), before);
        // This is where "../OUT" would end up if the code were joined to the templates folder as
        // it stands.
        EXPECT_FALSE(std::filesystem::exists(folder.path() / "OUT.tnt"));
        EXPECT_EQ(list(chooser).rowCount(), 3);
    }
    // Letters, digits, "_" and "-" make a code.
    runner.script([&](platform::DialogBase& names) {
        commandstest::typeText(names, CNewTemplateDialog::kCodeId, "MY_NEW-2");
        names.pressButton(platform::kIdOk);
    });
    CTemplateSelect chooser(services, runner, prompts);
    chooser.show();
    list(chooser).selectRow(2);
    chooser.pressButton(CTemplateSelect::kCopyId);
    EXPECT_TRUE(std::filesystem::exists(GetTemplatesFolder() / "MY_NEW-2.tnt"));
}

// Runs both answers on one open chooser: No must leave the file in place, Yes must delete it and
// drop the row.
TEST_F(TemplateSelect, RemoveDeletesTheFileOnlyAfterYes)
{
    CTemplateSelect chooser(services, runner, prompts);
    chooser.show();
    list(chooser).selectRow(1);
    // The question is asked during the button press, so its answer has to be queued first.
    prompts.script({platform::PromptAnswer::No});
    chooser.pressButton(CTemplateSelect::kRemoveId);
    EXPECT_TRUE(std::filesystem::exists(GetTemplatesFolder() / "DEF.tnt"));
    list(chooser).selectRow(1);
    prompts.script({platform::PromptAnswer::Yes});
    chooser.pressButton(CTemplateSelect::kRemoveId);
    EXPECT_NE(prompts.messages().back().text.find("template DEF."), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(GetTemplatesFolder() / "DEF.tnt"));
    EXPECT_EQ(list(chooser).rowCount(), 2);
    // DEF was the default only because none was set. With its file gone no row matches, and no
    // other template is promoted.
    EXPECT_TRUE(checkedRows(chooser).empty()) << "the removed default leaves no row checked";
    // The fallback "unset" comes back, which shows that removing the default writes no new one to
    // the settings.
    EXPECT_EQ(settings.getString("Settings", "DefaultTemplate", "unset"), "unset");
}

TEST_F(TemplateSelect, ChoosingARowAppliesItToThePreviewDocument)
{
    // The chooser works on this document directly, and part 0 is read at the end, so the parts are
    // put in before it opens.
    CTirvonDoc preview(services);
    preview.GetScore().parts.push_back(std::make_unique<CMIDItrack>());
    preview.GetScore().parts.push_back(std::make_unique<CMIDItrack>());
    int refreshed = 0;
    CTemplateSelect chooser(services, runner, prompts);
    // The callback has to receive the very document that was handed over, not a copy, and is
    // counted to show that the view is told about the change.
    chooser.SetPreviewDocument(&preview, [&](CTirvonDoc& doc) {
        EXPECT_EQ(&doc, &preview);
        ++refreshed;
    });
    chooser.show();
    list(chooser).selectRow(2);
    EXPECT_GE(refreshed, 1);
    // The template's elements come into part 0 one level deeper.
    const auto& global = preview.GetPart(0)->GetElements();
    EXPECT_TRUE(std::any_of(global.begin(), global.end(),
        [](const auto& e) { return e->TypeCode() == tn_type::Title && e->text == "Trio" && e->level == 1; }));
}

TEST_F(TemplateSelect, ANewDocumentIsMadeFromTheChosenTemplate)
{
    commands::CAppTemplateDialogs dialogs(runner, prompts, {});
    // The documents below are built from these services and find the chooser through this pointer,
    // so it is set before them.
    services.templateDialogs = &dialogs;
    runner.script([](platform::DialogBase& d) {
        list(dynamic_cast<CTemplateSelect&>(d)).selectRow(2);
        d.pressButton(platform::kIdOk);
    });
    CTirvonDoc doc(services);
    ASSERT_TRUE(doc.OnNewDocument());
    // The global part plus "One", "Two" and "Three".
    EXPECT_EQ(doc.GetScore().GetPartCount(), 4);
    const auto& global = doc.GetPart(0)->GetElements();
    EXPECT_TRUE(std::any_of(global.begin(), global.end(),
        [](const auto& e) { return e->TypeCode() == tn_type::Title && e->text == "Trio"; }));

    // No script is queued any more, so the runner ends this chooser as cancelled.
    CTirvonDoc cancelled(services);
    EXPECT_FALSE(cancelled.OnNewDocument()) << "Cancel makes no document";
}

// The shipped templates in the chooser: every template's preview names each
// of its parts, in the language of the interface.
TEST(ShippedTemplateChooser, NamesEveryPartOfEveryTemplate)
{
    commandstest::qtApp();
    testdata::TempFolder folder;
    platform::overrideDocumentsFolder(folder.path());
    // The install goes to the templates folder, so it has to follow the override; otherwise it
    // would write outside the temporary folder.
    ASSERT_GT(InstallShippedTemplates(), 0);
    platform::MemorySettings settings;
    platform::ScriptedPrompts prompts;
    platform::ScriptedDialogRunner runner;
    CFixedLayoutFonts fonts;
    const SDocServices services{settings, prompts, MakeScoreLayoutFactory(&fonts)};
    CTemplateSelect dialog(services, runner, prompts);
    dialog.show();
    QTableWidget& rows = *dialog.controlAs<QTableWidget>(CTemplateSelect::kListId);
    ASSERT_GE(rows.rowCount(), 7);
    for (int r = 0; r < rows.rowCount(); ++r) {
        const std::string info = dialog.DescribeTemplate(r);
        // Keeps what stands before the bars, so the checks below see the part names only.
        const std::string tracks = info.substr(0, info.find("\r\nBars:"));
        SCOPED_TRACE(tracks);
        // Two commas with only a space between them would mean a part without a name; a space at
        // the very end would mean the same for the last part.
        EXPECT_EQ(tracks.find(", ,"), std::string::npos);
        EXPECT_NE(tracks.back(), ' ');
        EXPECT_EQ(tracks.find("NL="), std::string::npos) << "one language shown";
        // Column 2 holds the code. This row is checked word for word and then selected, so that
        // the picture shows its preview.
        if (rows.item(r, 2)->text() == "OR4BAR") {
            EXPECT_EQ(tracks, "Tracks:\r\n  Right hand, Left hand, Pedal");
            rows.selectRow(r);
        }
    }
    commandstest::saveShot(dialog, "template_select_shipped");
    // There is no fixture here to clear the override, so the test does it itself.
    platform::overrideDocumentsFolder({});
}

// The application's template dialogs: the chooser as a document opens it.
struct AppTemplateDialogs : TemplateSelect {
    // The fixture's runner and prompts belong to the base, which is built first, so they exist
    // when this member is made from them.
    commands::CAppTemplateDialogs dialogs{runner, prompts, {}};
};

// Three dialogs nest here: the chooser opens the copy's dialog, and its Modify button opens the
// element dialog. Scripts are taken in order of opening, so they are queued from the outermost to
// the innermost.
TEST_F(AppTemplateDialogs, ModifyOfACopyEditsItsStaffSetupInTheElementDialog)
{
    const std::string setup = "RH=4C-6C\nLH=2C-4C";
    std::vector<std::uint16_t> kindsOffered;
    bool tickEnabled = true;
    runner.script([](platform::DialogBase& dialog) {
        auto& chooser = dynamic_cast<CTemplateSelect&>(dialog);
        list(chooser).selectRow(2);
        chooser.pressButton(CTemplateSelect::kCopyId);
        // The chooser is cancelled after the copy is made. ChooseTemplate then returns nothing,
        // but the new file stays.
        chooser.pressButton(platform::kIdCancel);
    });
    runner.script([&](platform::DialogBase& names) {
        EXPECT_TRUE(names.controlAs<QPushButton>(CNewTemplateDialog::kModifyId)->isEnabled());
        commandstest::typeText(names, CNewTemplateDialog::kCodeId, "quartet");
        // Returns once the element dialog has closed, so the label can be read for the new text
        // straight away.
        names.pressButton(CNewTemplateDialog::kModifyId);
        EXPECT_EQ(names.controlAs<QLabel>(CNewTemplateDialog::kStaffSetupTextId)->text().toStdString(), setup);
        commandstest::saveShot(names, "new_template_dialog_modified");
        names.pressButton(platform::kIdOk);
    });
    runner.script([&](platform::DialogBase& dialog) {
        auto& edit = dynamic_cast<commands::CElemEdit&>(dialog);
        // What the dialog offers is copied out here, because the dialog no longer exists when the
        // test checks it.
        kindsOffered = edit.ListedKinds();
        tickEnabled = edit.controlAs<QLineEdit>(commands::CElemEdit::kTickId)->isEnabled();
        commandstest::typeText(*edit.CurrentPage(), commands::CPP_GenString::kTextId, setup);
        commandstest::saveShot(edit, "new_template_staff_setup_editor");
        edit.pressButton(platform::kIdOk);
    });
    CTirvonDoc document(services);
    EXPECT_EQ(dialogs.ChooseTemplate(document, {}), std::nullopt);
    EXPECT_EQ(runner.dialogsRun(), (std::vector<int>{CTemplateSelect::kDialogId, CNewTemplateDialog::kDialogId,
                                       commands::CElemEdit::kDialogId}));
    EXPECT_EQ(kindsOffered, (std::vector<std::uint16_t>{tn_type::StaffSetup})) << "its own page alone";
    EXPECT_FALSE(tickEnabled);
    CMIDIfile copy;
    const std::string bytes = testdata::readFile(GetTemplatesFolder() / "quartet.tnt");
    ASSERT_EQ(copy.Read(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())),
        CMIDIfile::ReadOk);
    const auto& global = copy.parts.front()->GetElements();
    const auto written = std::find_if(global.begin(), global.end(),
        [](const auto& e) { return e->TypeCode() == tn_type::StaffSetup; });
    // Fatal, because the iterator is dereferenced on the next line.
    ASSERT_NE(written, global.end());
    EXPECT_EQ((*written)->text, setup) << "the copy carries the edited staff setup";
}

TEST_F(AppTemplateDialogs, CancellingTheStaffSetupEditorKeepsTheText)
{
    // Without a script the dialog is cancelled, and nullopt tells the caller to keep its text.
    EXPECT_EQ(commands::EditStaffSetupText("RH=4C-6C", runner, prompts), std::nullopt);
    runner.script([](platform::DialogBase& dialog) { dialog.pressButton(platform::kIdOk); });
    EXPECT_EQ(commands::EditStaffSetupText("RH=4C-6C", runner, prompts), "RH=4C-6C") << "OK alone changes nothing";
}

TEST_F(AppTemplateDialogs, TheListShownOnADocumentAppliesEachChosenTemplateToIt)
{
    CTirvonDoc document(services);
    document.GetScore().parts.push_back(std::make_unique<CMIDItrack>());
    document.GetScore().parts.push_back(std::make_unique<CMIDItrack>());
    bool shownWhileChoosing = false;
    runner.script([&](platform::DialogBase& dialog) {
        auto& chooser = dynamic_cast<CTemplateSelect&>(dialog);
        list(chooser).selectRow(2);
        // Read inside the script, while the chooser is still open: looking only after OK could not
        // tell a live preview from a change made on closing.
        const auto& global = document.GetPart(0)->GetElements();
        shownWhileChoosing = std::any_of(global.begin(), global.end(),
            [](const auto& e) { return e->TypeCode() == tn_type::Title && e->text == "Trio"; });
        chooser.pressButton(platform::kIdOk);
    });
    EXPECT_EQ(dialogs.ChooseTemplateShownOn(document), "TRIO");
    EXPECT_TRUE(shownWhileChoosing) << "the chosen template is on the document while the list is open";
    // The counterpart: ChooseTemplate returns the same code but leaves part 0 of its document
    // empty.
    CTirvonDoc plain(services);
    plain.GetScore().parts.push_back(std::make_unique<CMIDItrack>());
    runner.script([&](platform::DialogBase& dialog) {
        list(dynamic_cast<CTemplateSelect&>(dialog)).selectRow(2);
        dialog.pressButton(platform::kIdOk);
    });
    EXPECT_EQ(dialogs.ChooseTemplate(plain, {}), "TRIO");
    EXPECT_TRUE(plain.GetPart(0)->GetElements().empty()) << "the plain chooser shows nothing on the document";
}

} // namespace
