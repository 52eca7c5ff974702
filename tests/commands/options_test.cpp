// The Options and Settings commands through their dialogs: what they show,
// what OK stores in the profile, the document and the view, which documents
// rebuild, the range checks, the two buttons that end the Settings dialog,
// and their pictures.
#include "commands/options_commands.h"
#include "commands/options_dialog.h"
#include "dialog_fixture.h"
#include "document/tirvon_doc.h"
#include "platform/prompts.h"
#include "platform/settings.h"
#include "render/layout_fonts.h"
#include "render/score_layout.h"

#include <QCheckBox>
#include <QComboBox>

#include <gtest/gtest.h>

#include <vector>

namespace {

using commands::COptions;

// Runs the two commands on a real document, with the settings kept in memory and the dialogs
// answered by a script. A test first queues what the user does, then builds a context and runs the
// command, which opens the dialog and plays the queued steps. The context's callbacks write into
// the fixture's fields, where the tests find the rebuilds, updates, hints and commands that came
// out. These fields and the settings last for the whole test, so a loop over cases has to clear
// its lists itself.
class OptionsCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        commandstest::qtApp();
        doc.GetScore().parts.push_back(std::make_unique<CMIDItrack>());
        doc.GetScore().parts.push_back(std::make_unique<CMIDItrack>());
    }

    commands::SOptionsContext context()
    {
        // The lambdas refer to the fixture, so a second context made in the same test sees the
        // same state. The last member is the language code behind the entry the Settings dialog
        // opens on.
        return {doc, settings, runner, prompts, [this] { return colouring; }, [this](int c) { colouring = c; },
            [this] { return persistent; }, [this](bool p) { persistent = p; },
            [this](ViewHint hint) { everyDocumentHints.push_back(hint); }, [this] { ++chordTextsWritten; },
            [this] { ++rebuilds; }, [this] { ++updates; }, [this](int command) { sent.push_back(command); }, "ENU"};
    }

    void answer(std::function<void(COptions&)> work)
    {
        // The steps are copied into the script, since they run after this helper has returned.
        runner.script([work](platform::DialogBase& dialog) { work(dynamic_cast<COptions&>(dialog)); });
    }

    static void toggle(COptions& dialog, int id) { dialog.controlAs<QCheckBox>(id)->toggle(); }

    platform::MemorySettings settings;
    platform::ScriptedPrompts prompts;
    platform::ScriptedDialogRunner runner;
    CFixedLayoutFonts fonts;
    // Members are initialised in the order they are declared, so settings, prompts and fonts have
    // to stand above the services, and the services above the document that is built from them.
    SDocServices services{settings, prompts, MakeScoreLayoutFactory(&fonts)};
    CTirvonDoc doc{services};
    // The colouring box stands for 1 when ticked and 2 when not, rather than for 1 and 0.
    int colouring = 2;
    bool persistent = false;
    std::vector<ViewHint> everyDocumentHints;
    std::vector<int> sent;
    int chordTextsWritten = 0;
    int rebuilds = 0;
    int updates = 0;
};

TEST_F(OptionsCommands, OptionsShowTheProfileAndTheViewAndStoreWhatChanged)
{
    settings.setInt("Settings", "MarkAlterations", 1);
    colouring = 1;
    answer([](COptions& d) {
        EXPECT_TRUE(d.controlAs<QCheckBox>(COptions::kMarkAlterationsId)->isChecked());
        EXPECT_TRUE(d.controlAs<QCheckBox>(COptions::kContinueVoicesId)->isChecked()) << "StemLRContinue is 1 unset";
        EXPECT_TRUE(d.controlAs<QCheckBox>(COptions::kColorizeVoicesId)->isChecked());
        EXPECT_EQ(d.controlAs<QComboBox>(COptions::kSustainDotsId)->currentIndex(), 2);
        EXPECT_GT(commandstest::distinctColours(commandstest::saveShot(d, "options_dialog")), 4);
        toggle(d, COptions::kColorizeVoicesId);
        toggle(d, COptions::kPersistentPaletteId);
        toggle(d, COptions::kAccordionChordTextId);
        d.controlAs<QComboBox>(COptions::kSustainDotsId)->setCurrentIndex(1);
        d.pressButton(platform::kIdOk);
    });
    auto ctx = context();
    commands::RunOptionsCommand(ctx);
    EXPECT_EQ(colouring, 2);
    EXPECT_TRUE(persistent);
    EXPECT_EQ(settings.getInt("Settings", "AccordionChordText", -1), 1);
    EXPECT_EQ(settings.getInt("Settings", "MarkAlterations", -1), 1);
    // The key was never set, yet OK stores the 1 that the dialog showed; the default of -1 in the
    // call would betray a key that was not written.
    EXPECT_EQ(settings.getInt("Settings", "StemLRContinue", -1), 1);
    EXPECT_EQ(doc.GetOptionValue(OptionKey::SustainDots, -1), 1);
    EXPECT_EQ(chordTextsWritten, 1);
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(updates, 1);
}

TEST_F(OptionsCommands, OnlyVoiceConnectionsAndAlterationsRebuildEveryDocument)
{
    struct Case {
        int box;
        ViewHint hint;
    };
    for (const Case c : {Case{COptions::kMarkAlterationsId, ViewHint::Rebuild},
             Case{COptions::kVoiceConnectionsId, ViewHint::Rebuild},
             Case{COptions::kVoicesInHeadsId, ViewHint::Repaint}}) {
        SCOPED_TRACE(c.box);
        everyDocumentHints.clear();
        answer([&](COptions& d) {
            toggle(d, c.box);
            d.pressButton(platform::kIdOk);
        });
        auto ctx = context();
        commands::RunOptionsCommand(ctx);
        // Boxes changed by earlier cases stay stored, so a single hint shows that the dialog is
        // compared with what was stored before it and not with the defaults.
        EXPECT_EQ(everyDocumentHints, std::vector<ViewHint>{c.hint});
    }
    answer([](COptions& d) { d.pressButton(platform::kIdCancel); });
    everyDocumentHints.clear();
    auto ctx = context();
    commands::RunOptionsCommand(ctx);
    EXPECT_TRUE(everyDocumentHints.empty()) << "Cancel changes nothing";
}

TEST_F(OptionsCommands, BeatLineLengthIsShownInStaffLinesAndStoredInBandUnits)
{
    // The field shows fifths of a band: 25 * 5 / 64 = 1.95, rounded to 2, and back 3 * 64 / 5 =
    // 38.4, stored as 38.
    EXPECT_EQ(commands::BeatLineLengthShown(25, 64), 2);
    EXPECT_EQ(commands::BeatLineOptionStored(3, 64), 38);
    const int band = doc.GetLayout().GetFirstBandSize();
    // Two bands make 2 * 5 = 10 in the field.
    doc.SetOptionValue(OptionKey::SpacingUnit, 2 * band);
    answer([](COptions& d) {
        EXPECT_EQ(commandstest::shownText(d, COptions::kBeatLineId), "10");
        commandstest::typeText(d, COptions::kBeatLineId, "3");
        d.pressButton(platform::kIdOk);
    });
    auto ctx = context();
    commands::RunSettingsCommand(ctx);
    EXPECT_EQ(doc.GetOptionValue(OptionKey::SpacingUnit, -1), 3 * band / 5);
    EXPECT_EQ(rebuilds, 1);
}

TEST_F(OptionsCommands, SettingsStoreTheLanguageTheUndoLimitAndThePercentages)
{
    answer([](COptions& d) {
        EXPECT_EQ(d.controlAs<QComboBox>(COptions::kLanguageId)->currentIndex(), 1) << "engels for ENU";
        EXPECT_EQ(commandstest::shownText(d, COptions::kUndoLevelsId), "25");
        EXPECT_GT(commandstest::distinctColours(commandstest::saveShot(d, "settings_dialog")), 4);
        d.controlAs<QComboBox>(COptions::kLanguageId)->setCurrentIndex(0);
        commandstest::typeText(d, COptions::kUndoLevelsId, "150");
        commandstest::typeText(d, COptions::kLinePercentId, "600");
        d.pressButton(platform::kIdOk); // refused: the dialog stays open
        EXPECT_EQ(d.resultId(), 0);
        // After the refusal of 600 the same dialog goes on, and 125.5 passes. The document keeps
        // the fraction, while the settings hold tenths in an integer, 1255.
        commandstest::typeText(d, COptions::kLinePercentId, "125.5");
        d.pressButton(platform::kIdOk);
    });
    auto ctx = context();
    commands::RunSettingsCommand(ctx);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, "Please enter a number between 1 and 500.");
    EXPECT_EQ(settings.getString("Settings", "Language", ""), "1043");
    EXPECT_EQ(settings.getInt("Settings", "UndoLevels", -1), 150) << "the spin range does not limit what is typed";
    EXPECT_EQ(doc.GetUndoLevels(), 150);
    EXPECT_EQ(doc.GetLinePercent(), 125.5);
    EXPECT_EQ(settings.getInt("Settings", "LinePercent", -1), 1255);
    EXPECT_EQ(settings.getInt("Settings", "SymPercent", -1), -1) << "unchanged, not written";
    EXPECT_EQ(rebuilds, 1);
}

TEST_F(OptionsCommands, TheTwoCommandButtonsEndTheSettingsWithoutStoring)
{
    for (const int button : {COptions::kSetupMidiId, COptions::kCheckVersionId}) {
        SCOPED_TRACE(button);
        answer([button](COptions& d) {
            // Text that is no percentage shows that these buttons skip the range check: no message
            // may appear.
            commandstest::typeText(d, COptions::kLinePercentId, "not a number");
            d.pressButton(button);
        });
        sent.clear();
        auto ctx = context();
        commands::RunSettingsCommand(ctx);
        // The button's own id is passed on as the command, once.
        EXPECT_EQ(sent, std::vector<int>{button});
        EXPECT_TRUE(prompts.messages().empty());
        EXPECT_EQ(settings.getString("Settings", "Language", "unset"), "unset");
    }
}

} // namespace
