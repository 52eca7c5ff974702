// The no-template dialog over a Templates folder of its own: the suggestions
// for the document's number of parts, the three choices and the one kept in
// the settings, and its picture.
#include "commands/no_template_dialog.h"
#include "commands/string_ids.h"
#include "dialog_fixture.h"
#include "document/doc_templates.h"
#include "document/template_dialogs.h"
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

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <optional>

namespace {

using commands::CNoTemplateDialog;

// The full list answers with a code of its own, and says on which document
// it showed the templates; the plain chooser is not the full list.
class ListChooser final : public CTemplateDialogs {
public:
    // Without a value this plays a user who cancels the full list.
    std::optional<std::string> answer;
    // Stays null until the full list is asked for, so a test can tell both whether it was opened
    // and for which document.
    const CTirvonDoc* askedFor = nullptr;
    std::optional<std::string> ChooseTemplate(CTirvonDoc&, std::string_view) override
    {
        // The failure is recorded without ending the call, so a value must still be returned.
        ADD_FAILURE() << "the full list shows the templates on the document";
        return std::nullopt;
    }
    std::optional<std::string> ChooseTemplateShownOn(CTirvonDoc& document) override
    {
        askedFor = &document;
        return answer;
    }
    std::optional<std::string> ChooseTemplateForUntemplated(CTirvonDoc&) override { return std::nullopt; }
};

class NoTemplateDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        commandstest::qtApp();
        // This must come before GetTemplatesFolder is used below, or the templates would be
        // written outside the temporary folder.
        platform::overrideDocumentsFolder(folder.path());
        std::filesystem::create_directories(GetTemplatesFolder());
        // The part counts decide what is suggested. The document gets three parts, so DUO and ALT
        // match it, while DEF with two and TRIO with four don't.
        writeTemplate("DEF", "Default piano", 2);
        writeTemplate("DUO", "NL=Tweehandig;EN=Two hands", 3);
        writeTemplate("ALT", "Alternative", 3);
        writeTemplate("TRIO", "Trio", 4);
        // The chooser is put into the services before the document is built from them.
        services.templateDialogs = &chooser;
        doc = std::make_unique<CTirvonDoc>(services);
        for (int i = 0; i < 3; ++i)
            doc->GetScore().parts.push_back(std::make_unique<CMIDItrack>());
    }
    // TearDown runs before the members are destroyed, so the override is dropped while the
    // temporary folder still exists and later tests don't inherit its path.
    void TearDown() override { platform::overrideDocumentsFolder({}); }

    // Writes a template with the given number of parts, empty but for the title in the first. At
    // least one part is needed, because the title goes into parts[0].
    static void writeTemplate(const std::string& code, const std::string& title, int parts)
    {
        CMIDIfile score;
        score.division = 480;
        for (int i = 0; i < parts; ++i)
            score.parts.push_back(std::make_unique<CMIDItrack>());
        score.parts[0]->Add(AddMode::Insert, testdata::element(tn_type::Title, 0, {}, title));
        platform::FileSink sink(GetTemplatesFolder() / (code + ".tnt"));
        // A failed assertion leaves this helper alone and not SetUp, and the file is then not
        // committed.
        ASSERT_TRUE(score.Write(sink, CMIDIfile::WriteDocument).ok());
        sink.commit();
    }

    // The order of these members matters. The services refer to the settings, the prompts, the
    // fonts and the chooser, and the document is built from the services. Members are destroyed in
    // reverse order, so the document goes first.
    testdata::TempFolder folder;
    platform::MemorySettings settings;
    platform::ScriptedPrompts prompts;
    platform::ScriptedDialogRunner runner;
    CFixedLayoutFonts fonts;
    ListChooser chooser;
    SDocServices services{settings, prompts, MakeScoreLayoutFactory(&fonts)};
    std::unique_ptr<CTirvonDoc> doc;
};

TEST_F(NoTemplateDialog, EachChoiceGivesItsCodeAndIsKeptForNextTime)
{
    struct Row {
        const char* name;
        int radio;
        int suggestion;
        std::optional<std::string> fromList;
        std::string code;
        // The number stored for the choice: 0 for a suggestion, 1 for the full list and 2 for the
        // default.
        int keptChoice;
    };
    // The suggestions are listed as ALT, then DUO, although DUO was written first. Cancelling the
    // full list falls back to DEF, but the kept choice is still 1, the button that was chosen, and
    // not 2.
    const Row rows[] = {
        {"first suggestion", CNoTemplateDialog::kSuggestedId, 0, {}, "ALT", 0},
        {"second suggestion", CNoTemplateDialog::kSuggestedId, 1, {}, "DUO", 0},
        {"from the full list", CNoTemplateDialog::kFullListId, 0, "TRIO", "TRIO", 1},
        {"full list cancelled", CNoTemplateDialog::kFullListId, 0, std::nullopt, "DEF", 1},
        {"the default", CNoTemplateDialog::kDefaultId, 0, {}, "DEF", 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        chooser.answer = row.fromList;
        // Cleared for each row, or the document noted by an earlier row would pass for a request
        // in this one.
        chooser.askedFor = nullptr;
        runner.script([&](platform::DialogBase& dialog) {
            // The settings carry over between rows, so a dialog may open on the choice of the row
            // before. Clicking the button makes each row independent of that.
            dialog.controlAs<QRadioButton>(row.radio)->click();
            dialog.controlAs<QComboBox>(CNoTemplateDialog::kSuggestionsId)->setCurrentIndex(row.suggestion);
            dialog.pressButton(platform::kIdOk);
        });
        EXPECT_EQ(commands::AskTemplateForUntemplated(*doc, runner, prompts), row.code);
        // The fallback of -1 is none of the three choices, so a setting that was not written can't
        // pass for one.
        EXPECT_EQ(settings.getInt("Settings", "DefaultNoTName", -1), row.keptChoice);
        EXPECT_EQ(chooser.askedFor, row.radio == CNoTemplateDialog::kFullListId ? doc.get() : nullptr);
    }
}

TEST_F(NoTemplateDialog, OpensWithTheKeptChoiceTheSuggestionsAndTheDefaultsDescription)
{
    // 2 is the stored number of the default choice, so its button has to be the one that opens
    // checked.
    settings.setInt("Settings", "DefaultNoTName", 2);
    CNoTemplateDialog dialog(doc.get(), settings, prompts);
    dialog.show();
    EXPECT_TRUE(dialog.controlAs<QRadioButton>(CNoTemplateDialog::kDefaultId)->isChecked());
    auto* suggestions = dialog.controlAs<QComboBox>(CNoTemplateDialog::kSuggestionsId);
    // Two of the four templates have the document's three parts.
    ASSERT_EQ(suggestions->count(), 2);
    EXPECT_EQ(suggestions->itemText(0), QStringLiteral("Alternative"));
    // The title of DUO holds a Dutch and an English text, and the English one is shown.
    EXPECT_EQ(suggestions->itemText(1), QStringLiteral("Two hands"));
    EXPECT_EQ(suggestions->currentIndex(), 0);
    // The default is described by its title even though its two parts don't match the document's
    // three.
    EXPECT_EQ(dialog.controlAs<QLabel>(CNoTemplateDialog::kDefaultTextId)->text(), QStringLiteral("Default piano"));
    const QImage shot = commandstest::saveShot(dialog, "no_template_dialog");
    EXPECT_GT(commandstest::distinctColours(shot), 8);
    dialog.pressButton(platform::kIdCancel);
}

TEST_F(NoTemplateDialog, UnsetItSuggestsTheFirstMatchingTemplateAndSaysItFoundOne)
{
    // The settings are still empty here, so the dialog falls back on its own first choice.
    CNoTemplateDialog dialog(doc.get(), settings, prompts);
    dialog.show();
    EXPECT_TRUE(dialog.controlAs<QRadioButton>(CNoTemplateDialog::kSuggestedId)->isChecked());
    EXPECT_EQ(dialog.controlAs<QLabel>(CNoTemplateDialog::kIntroId)->text().toStdString(),
        platform::loadString(str::NoTemplateIntro));
    dialog.pressButton(platform::kIdOk);
    // OK without touching a control takes the suggestion at index 0.
    EXPECT_EQ(dialog.GetResultCode(), "ALT");
}

TEST_F(NoTemplateDialog, WithoutAMatchingTemplateNoneIsSpokenOfOrOfferedAndCancelGivesNothing)
{
    // Two more parts make five, a number that none of the four templates has.
    doc->GetScore().parts.push_back(std::make_unique<CMIDItrack>());
    doc->GetScore().parts.push_back(std::make_unique<CMIDItrack>());
    // -1 stands for a setting that was not written and has to come first, while the settings are
    // still empty. With 0 the kept choice is a suggestion, which can't be honoured here, so the
    // full list is checked instead.
    for (const int kept : {-1, 0}) {
        if (kept >= 0)
            settings.setInt("Settings", "DefaultNoTName", kept);
        chooser.answer = "TRIO";
        runner.script([&](platform::DialogBase& dialog) {
            EXPECT_EQ(dialog.controlAs<QComboBox>(CNoTemplateDialog::kSuggestionsId)->count(), 0);
            EXPECT_FALSE(dialog.control(CNoTemplateDialog::kSuggestedId)->isEnabled());
            EXPECT_FALSE(dialog.control(CNoTemplateDialog::kSuggestionsId)->isEnabled());
            EXPECT_TRUE(dialog.controlAs<QRadioButton>(CNoTemplateDialog::kFullListId)->isChecked()) << kept;
            EXPECT_EQ(dialog.controlAs<QLabel>(CNoTemplateDialog::kIntroId)->text().toStdString(),
                platform::loadString(str::NoTemplateIntroNoSuggestion));
            if (kept < 0)
                commandstest::saveShot(dialog, "no_template_dialog_no_suggestion");
            dialog.pressButton(platform::kIdOk);
        });
        // The answer of the full list is passed on as it is, although TRIO has four parts and the
        // document five.
        EXPECT_EQ(commands::AskTemplateForUntemplated(*doc, runner, prompts), "TRIO") << "from the full list";
    }
    // The kept choice is now the default, so the next lines show that Cancel neither falls back to
    // DEF nor changes the setting.
    settings.setInt("Settings", "DefaultNoTName", 2);
    EXPECT_EQ(commands::AskTemplateForUntemplated(*doc, runner, prompts), std::nullopt) << "no answer: Cancel";
    EXPECT_EQ(settings.getInt("Settings", "DefaultNoTName", -1), 2);
}

TEST_F(NoTemplateDialog, WithoutADocumentOnlyTheListAndTheDefaultAreOffered)
{
    // A null document has no number of parts to match templates against, so the suggestions are
    // disabled, and OK still gives a usable code.
    CNoTemplateDialog dialog(nullptr, settings, prompts);
    dialog.show();
    EXPECT_FALSE(dialog.control(CNoTemplateDialog::kSuggestedId)->isEnabled());
    EXPECT_FALSE(dialog.control(CNoTemplateDialog::kSuggestionsId)->isEnabled());
    dialog.pressButton(platform::kIdOk);
    EXPECT_EQ(dialog.GetResultCode(), "DEF");
}

} // namespace
