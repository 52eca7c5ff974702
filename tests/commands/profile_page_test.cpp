// The profile page and the profile combo box: what the page shows of a
// profile and writes back, the font, border and position buttons (a
// button sets its aspect even when its dialog is cancelled), an element
// that is not yet a profile, and which profiles the combo lists and selects.
#include "commands/elem_edit.h"
#include "commands/objpos_dialog.h"
#include "commands/profile_combo.h"
#include "commands/profile_page.h"
#include "commands/value_dialogs.h"
#include "dialog_fixture.h"
#include "element_dump.h"
#include "numbered_score.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using commands::CElemEdit;
using commands::CPP_Profile;
using testdata::element;

// Puts four profiles into a numbered score and drives the element dialog, or the combo box alone,
// against it. A test hands Run an element and a function; Run scripts the dialog, lets the
// function act on the open page, and applies the result to a copy, so the element shown keeps its
// own values. The runner and the dialog are members because the function may queue further scripts
// for nested dialogs, and the runner's log is read after Run returns.
class ProfilePage : public commandstest::NumberedScore {
protected:
    void SetUp() override
    {
        // Comes first because Qt widgets cannot be built before the application object exists.
        commandstest::qtApp();
        // LYRIC goes in before BIG although the combo is expected to list Big first, so plain
        // insertion order would fail the list test.
        AddGlobal(Profile("LYRIC", "Lyric", 0));
        AddGlobal(Profile("BIG", "Big", 0));
        // The code ends in a dollar sign. The combo is expected to leave this profile out for a
        // text and to show it in brackets for a profile.
        AddGlobal(Profile("SECRET$", "Secret", 0));
        // Same code as the second profile but at level 1. The combo must show one entry for BIG
        // and pick the one at level 0.
        AddGlobal(Profile("BIG", "Big from the template", 1));
        LayOut(2);
    }

    static std::unique_ptr<CMIDIevent> Profile(const std::string& code, const std::string& description, int level)
    {
        // The code is the element's text; the description is an attribute. The flags attribute is
        // left unset, so a test that needs aspects adds it.
        auto e = element(tn_type::Profile, 0, {}, code);
        e->attributes["descr"] = description;
        e->level = static_cast<std::int8_t>(level);
        return e;
    }

    // Runs the dialog on `shown`; `work` acts on the dialog, then OK (or the
    // end `work` chose) ends it. The result applied to a copy, null for Cancel.
    std::unique_ptr<CMIDIevent> Run(CMIDIevent& shown, const std::function<void(CElemEdit&)>& work, bool kinds = false)
    {
        // Held in the member, so a nested script or a later check can still reach the dialog after
        // this function ends.
        dialog = std::make_unique<CElemEdit>(&doc, &ScoreLayoutOf(doc).GetMeasures(),
            commands::SElemEditServices{prompts, runner, {}});
        dialog->SetEvent(&shown);
        dialog->kindChoice = kinds;
        // Queued before DoModal, which plays it. The function is captured by copy, and scripts it
        // queues itself are there for the dialogs its clicks open.
        runner.script([work](platform::DialogBase& d) {
            auto& edit = dynamic_cast<CElemEdit&>(d);
            work(edit);
            // A result of 0 means the dialog is still open. If the function already pressed
            // Cancel, pressing OK here would overrule that choice.
            if (edit.resultId() == 0)
                edit.pressButton(platform::kIdOk);
        });
        if (dialog->DoModal(runner) != platform::kIdOk)
            return nullptr;
        // Changes go to a copy, so the caller can compare with an untouched original.
        auto copy = CMIDIevent::CopyKeepingExtraData(shown);
        dialog->ApplyToEvent(*copy);
        // Runs after ApplyToEvent and before the tests read the attributes, so they look at the
        // element as it stands once its extra data is saved.
        copy->SaveExtraData();
        return copy;
    }

    // A cast to a reference throws std::bad_cast when another page is current, so a test that
    // starts from another kind must select the profile kind first.
    static CPP_Profile& Page(CElemEdit& d) { return dynamic_cast<CPP_Profile&>(*d.CurrentPage()); }

    // Declared before the dialog, which receives it as a service. Members are destroyed in reverse
    // order, so the dialog goes first.
    platform::ScriptedDialogRunner runner;
    std::unique_ptr<CElemEdit> dialog;
};

TEST_F(ProfilePage, ShowsTheProfileAndOkWritesCodeDescriptionAndAspects)
{
    auto profile = Profile("HEAD", "Heading", 0);
    // The aspects are bits: 1 is the font, 2 the border and 4 the position. The value 5 is 1 + 4,
    // so font and position start checked and the border does not.
    profile->attributes["flags"] = "5";
    profile->attributes["fname"] = "Serif";
    // Heights are in tenths of a point, so 140 is shown as 14.
    profile->attributes["fheight"] = "140";
    auto saved = Run(*profile, [](CElemEdit& d) {
        CPP_Profile& page = Page(d);
        EXPECT_EQ(commandstest::shownText(page, CPP_Profile::kCodeId), "HEAD");
        EXPECT_EQ(commandstest::shownText(page, CPP_Profile::kDescriptionId), "Heading");
        EXPECT_TRUE(page.controlAs<QCheckBox>(CPP_Profile::kFontSetId)->isChecked());
        EXPECT_FALSE(page.controlAs<QCheckBox>(CPP_Profile::kBorderSetId)->isChecked());
        EXPECT_TRUE(page.controlAs<QCheckBox>(CPP_Profile::kPositionSetId)->isChecked());
        // The description of an aspect is disabled as long as its box is unchecked; the clicks
        // below swap this for border and position.
        EXPECT_FALSE(page.control(CPP_Profile::kBorderTextId)->isEnabled());
        EXPECT_EQ(page.controlAs<QLabel>(CPP_Profile::kFontTextId)->text().toStdString(), "Serif 14");
        commandstest::typeText(page, CPP_Profile::kCodeId, "TITLE");
        commandstest::typeText(page, CPP_Profile::kDescriptionId, "EN=Title;NL=Titel");
        page.controlAs<QAbstractButton>(CPP_Profile::kBorderSetId)->click();
        page.controlAs<QAbstractButton>(CPP_Profile::kPositionSetId)->click();
        EXPECT_TRUE(page.control(CPP_Profile::kBorderTextId)->isEnabled());
        EXPECT_FALSE(page.control(CPP_Profile::kPositionTextId)->isEnabled());
    });
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->text, "TITLE");
    // Border on adds 2 and position off takes away 4: 5 + 2 - 4 = 3.
    EXPECT_EQ(saved->attributes["flags"], "3");
    EXPECT_EQ(saved->attributes["descr"], "EN=Title;NL=Titel");
    EXPECT_EQ(saved->attributes["fname"], "Serif");
    EXPECT_EQ(saved->time, 0) << "a profile keeps its tick";
}

TEST_F(ProfilePage, CancelledButtonsStillSetTheirAspects)
{
    auto profile = Profile("PLAIN", "Plain", 0);
    auto saved = Run(*profile, [this](CElemEdit& d) {
        CPP_Profile& page = Page(d);
        for (const int button : {CPP_Profile::kFontId, CPP_Profile::kBorderId, CPP_Profile::kPositionId}) {
            // Must be queued before the click, because the click runs the nested dialog at once
            // and takes this script.
            runner.script([](platform::DialogBase& nested) { nested.pressButton(platform::kIdCancel); });
            page.controlAs<QAbstractButton>(button)->click();
        }
        EXPECT_TRUE(page.control(CPP_Profile::kFontTextId)->isEnabled());
    });
    ASSERT_NE(saved, nullptr);
    // No box was clicked directly, so 1 + 2 + 4 = 7 comes from the three buttons alone.
    EXPECT_EQ(saved->attributes["flags"], "7");
    // The log starts with the outer dialog and then follows the clicks. It proves that each button
    // opened its own dialog, which the flags alone would not show.
    EXPECT_EQ(runner.dialogsRun(), (std::vector<int>{CElemEdit::kDialogId, commands::CFontChoiceDialog::kDialogId,
                                       commands::CBorderFillDialog::kDialogId, commands::CObjPosDialog::kDialogId}));
}

TEST_F(ProfilePage, FontBorderAndPositionDialogsChangeTheStyle)
{
    auto profile = Profile("PLAIN", "Plain", 0);
    auto saved = Run(*profile, [this](CElemEdit& d) {
        CPP_Profile& page = Page(d);
        runner.script([](platform::DialogBase& font) {
            EXPECT_EQ(commandstest::shownText(font, commands::CFontChoiceDialog::kSizeId), "10")
                << "a profile without a font offers 10 points";
            font.controlAs<QFontComboBox>(commands::CFontChoiceDialog::kFaceId)->setCurrentText("Sans");
            commandstest::typeText(font, commands::CFontChoiceDialog::kSizeId, "12.5");
            font.controlAs<QAbstractButton>(commands::CFontChoiceDialog::kBoldId)->click();
            font.pressButton(platform::kIdOk);
        });
        page.controlAs<QAbstractButton>(CPP_Profile::kFontId)->click();
        EXPECT_EQ(page.controlAs<QLabel>(CPP_Profile::kFontTextId)->text().toStdString(), "Sans 12.5");
        runner.script([](platform::DialogBase& border) {
            // Typed in millimetres and kept in hundredths of one, so 0.5 mm becomes the 50 checked
            // below.
            commandstest::typeText(border, commands::CBorderFillDialog::kPenSizeId, "0.5 mm");
            border.controlAs<QComboBox>(commands::CBorderFillDialog::kFillStyleId)->setCurrentIndex(1);
            border.pressButton(platform::kIdOk);
        });
        page.controlAs<QAbstractButton>(CPP_Profile::kBorderId)->click();
        runner.script([](platform::DialogBase& objpos) {
            // The tab index is the reference kind itself, so the tabs must stay in the order of
            // those values. OK on this tab then gives the saved position that kind.
            objpos.controlAs<QTabWidget>(commands::CObjPosDialog::kTabsId)->setCurrentIndex(CObjPos::KindPage);
            objpos.pressButton(platform::kIdOk);
        });
        page.controlAs<QAbstractButton>(CPP_Profile::kPositionId)->click();
        // Read while the dialog is open: the nested OK has already changed the page's style,
        // before anything is applied to an element.
        EXPECT_EQ(page.Style().borderSize, 50);
        EXPECT_EQ(page.Style().interiorStyle, 1);
    });
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->attributes["flags"], "7");
    // 12.5 points in tenths.
    EXPECT_EQ(saved->attributes["fheight"], "125");
    EXPECT_EQ(saved->attributes["fweight"], "300");
    EXPECT_EQ(saved->attributes["fname"], "Sans");
    EXPECT_EQ(saved->pos[0].GetRefKind(), CObjPos::KindPage);
}

TEST_F(ProfilePage, AnElementThatIsNoProfileBecomesOneWithTheDefaultStyle)
{
    auto text = element(tn_type::Text, 0, {}, "CODE");
    auto saved = Run(*text, [](CElemEdit& d) {
        // The row is looked up in the listed kinds, so the test does not depend on where the
        // profile kind stands in the list.
        const auto kinds = d.ListedKinds();
        const auto at = std::find(kinds.begin(), kinds.end(), tn_type::Profile);
        // Leaves the function when the kind is missing; the row computed below would otherwise lie
        // past the end of the list.
        ASSERT_NE(at, kinds.end());
        d.controlAs<QListWidget>(CElemEdit::kTypeListId)->setCurrentRow(static_cast<int>(at - kinds.begin()));
        // Fetched after the row change, since the page before it belongs to the text kind and the
        // cast would throw.
        CPP_Profile& page = Page(d);
        EXPECT_EQ(commandstest::shownText(page, CPP_Profile::kCodeId), "CODE");
        EXPECT_FALSE(page.controlAs<QCheckBox>(CPP_Profile::kFontSetId)->isChecked());
        EXPECT_EQ(page.Style().interiorColor, 0xFFFFFFu);
        page.controlAs<QAbstractButton>(CPP_Profile::kBorderSetId)->click();
    }, true);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->type, tn_type::Profile);
    EXPECT_EQ(saved->text, "CODE");
    // The new profile starts with no aspect set, so the one click on the border box gives 2.
    EXPECT_EQ(saved->attributes["flags"], "2");
    EXPECT_EQ(saved->profile, "") << "a profile names no profile of its own";
}

struct ComboCase {
    const char* name;
    std::uint16_t shownKind;
    std::vector<std::string> entries;
};

// The fixture already derives from the test base class, so the parameter comes in through
// WithParamInterface and not through a second test base.
class ProfileComboList : public ProfilePage, public ::testing::WithParamInterface<ComboCase> {};

TEST_P(ProfileComboList, HiddenProfilesOnlyForAProfile)
{
    const ComboCase& c = GetParam();
    auto shown = element(c.shownKind, 0, {}, "X");
    // The script ends with Cancel, so the null result is ignored. Capturing the case by reference
    // is fine because the script runs before Run returns.
    Run(*shown, [&c](CElemEdit& d) {
        std::vector<std::string> entries;
        for (int i = 0; i < d.ProfileCombo().count(); ++i)
            entries.push_back(d.ProfileCombo().itemText(i).toStdString());
        EXPECT_EQ(entries, c.entries);
        d.pressButton(platform::kIdCancel);
    });
}

INSTANTIATE_TEST_SUITE_P(Combo, ProfileComboList,
    ::testing::Values(ComboCase{"Text", tn_type::Text, {"Big", "Lyric"}},
        ComboCase{"Profile", tn_type::Profile, {"Big", "Lyric", "(Secret)"}}),
    [](const ::testing::TestParamInfo<ComboCase>& info) { return std::string(info.param.name); });

TEST_F(ProfilePage, TheComboSelectsTheSmallerLevelAndNothingForAnUnknownCode)
{
    commands::CProfileComboBox combo;
    combo.FillProfiles(doc, true);
    combo.SelectProfile("BIG");
    ASSERT_NE(combo.SelectedProfile(), nullptr);
    // Both BIG profiles match the code; level 0 wins over level 1.
    EXPECT_EQ(combo.SelectedProfile()->level, 0);
    EXPECT_EQ(combo.GetSelectedProfileName(), "BIG");
    combo.SelectProfile("NONE");
    // An unknown code leads to row 0, not to Qt's -1 for no selection. The row alone therefore
    // does not tell that nothing was found; the empty name does.
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(combo.GetSelectedProfileName(), "");
}

TEST_F(ProfilePage, Picture)
{
    auto profile = Profile("HEAD", "Heading", 0);
    profile->attributes["flags"] = "3";
    profile->attributes["bstyle"] = "30";
    Run(*profile, [](CElemEdit& d) {
        // A blank picture has very few colours, so more than four shows that the page was really
        // drawn.
        EXPECT_GT(commandstest::distinctColours(commandstest::saveShot(d, "elem_page_profile")), 4);
        d.pressButton(platform::kIdCancel);
    });
}

} // namespace
