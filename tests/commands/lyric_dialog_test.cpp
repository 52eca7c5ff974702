// The lyric window by control id through the real data exchange: its text
// box, its profile box with the lyrics' default first, Escape that never
// closes it, OK that closes it as Cancel does, and its pictures in English
// and in Dutch.
#include "commands/lyric_dialog.h"
#include "commands/lyric_string_ids.h"
#include "dialog_fixture.h"
#include "numbered_score.h"
#include "platform/string_table.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace {

using commands::CLyricDialog;

// The score carries one extra profile, VERSE2, so the profile box has an entry besides the
// default. Its code and its description differ on purpose: a test can tell the text shown to the
// user from the name the dialog returns.
class LyricDialog : public commandstest::NumberedScore {
protected:
    void SetUp() override
    {
        // The application object has to exist before a test builds its first widget, because Qt
        // cannot construct a QWidget without one.
        commandstest::qtApp();
        auto profile = testdata::element(tn_type::Profile, 0, {}, "VERSE2");
        profile->attributes["descr"] = "NL=Tweede couplet;EN=Second verse";
        AddGlobal(std::move(profile));
        LayOut(2);
    }

    // The event goes straight to the given widget, so no window needs the focus. sendEvent returns
    // after the key is handled; processEvents then runs whatever that handling queued, so a
    // visibility check afterwards also sees a deferred close.
    static void pressEscape(QWidget& widget)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&widget, &press);
        QApplication::processEvents();
    }

    // Counts calls of the callback handed to the dialog. GoogleTest builds a new fixture for each
    // test, so it starts at 0 every time.
    int escapes = 0;
};

TEST_F(LyricDialog, TheTextBoxAndTheProfileBoxExchangeTheirValues)
{
    CLyricDialog dialog(prompts, [this] { ++escapes; });
    dialog.text = "Twin-kle\ntwin-kle";
    // With false the exchange goes from the member to the control, with true back again. The
    // member must therefore be set before this call.
    dialog.updateData(false);
    dialog.FillProfiles(doc);
    dialog.show();
    auto* box = dialog.controlAs<QPlainTextEdit>(CLyricDialog::kTextId);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->toPlainText().toStdString(), "Twin-kle\ntwin-kle");
    // The accented letter goes in as two UTF-8 bytes, C3 A9, and has to come back as the single
    // byte E9, so reading the box converts the text and does not merely copy it.
    box->setPlainText(QString::fromUtf8("li\xc3\xa9-der"));
    ASSERT_TRUE(dialog.updateData(true));
    EXPECT_EQ(dialog.text, "li\xe9-der") << "the score's own code page";

    auto* profiles = dialog.controlAs<QComboBox>(CLyricDialog::kProfileId);
    ASSERT_NE(profiles, nullptr);
    ASSERT_EQ(profiles->count(), 2);
    EXPECT_EQ(profiles->currentIndex(), 0);
    EXPECT_EQ(profiles->itemText(0).toStdString(), platform::loadString(str::LyricDefaultProfile));
    EXPECT_EQ(profiles->itemText(1).toStdString(), "Second verse");
    EXPECT_EQ(dialog.Profiles().GetSelectedProfileName(), "") << "the entry shown is the one in force";
    // No updateData call follows, so the selected name has to follow the box as its index changes:
    // 0 gives the empty name, 1 gives VERSE2.
    profiles->setCurrentIndex(1);
    EXPECT_EQ(dialog.Profiles().GetSelectedProfileName(), "VERSE2");
    profiles->setCurrentIndex(0);
    EXPECT_EQ(dialog.Profiles().GetSelectedProfileName(), "");
}

TEST_F(LyricDialog, EscapeNeverClosesItAndAsksForTheAreaToolOnlyWhenTheTextIsEmpty)
{
    CLyricDialog dialog(prompts, [this] { ++escapes; });
    dialog.text = "left";
    dialog.updateData(false);
    dialog.show();
    pressEscape(*dialog.control(CLyricDialog::kTextId));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(escapes, 0);
    // The same key on the same control now reaches the callback, taking the count from 0 to 1,
    // while the window still stays open.
    dialog.controlAs<QPlainTextEdit>(CLyricDialog::kTextId)->clear();
    pressEscape(*dialog.control(CLyricDialog::kTextId));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(escapes, 1);

    dialog.accept();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.resultId(), platform::kIdCancel) << "OK closes it as Cancel does";
}

TEST_F(LyricDialog, ItsPicturesInEnglishAndInDutch)
{
    // An empty list leaves the built-in strings in place; the Dutch entry replaces four of them by
    // id.
    const std::pair<const char*, std::vector<std::pair<int, const char*>>> languages[] = {
        {"lyric_dialog", {}},
        {"lyric_dialog_nld",
            {{str::LyricTitle, "Liedtekst invoegen"}, {str::LyricUseProfile, "Profiel gebruiken:"},
                {str::LyricDefaultProfile, "(Standaard voor liedtekst)"},
                {str::LyricHint, "Voer de liedtekst in met streepjes tussen de lettergrepen. Klik daarna in de "
                                 "muziek om de liedtekst te plaatsen."}}},
    };
    for (const auto& [name, texts] : languages) {
        // The texts are replaced before the dialog is built, since its title and default profile
        // entry come from the string table.
        for (const auto& [id, text] : texts)
            platform::strings().set(static_cast<unsigned>(id), text);
        {
            // The inner scope destroys the dialog before the table is reset, so no window outlives
            // the texts it was made with.
            CLyricDialog dialog(prompts, {});
            dialog.text = "Twin-kle twin-kle lit-tle star,\nhow I won-der what you are";
            dialog.updateData(false);
            dialog.FillProfiles(doc);
            dialog.show();
            // A picture of four or fewer colours fails, which catches a window that came out
            // blank.
            EXPECT_GT(commandstest::distinctColours(commandstest::saveShot(dialog, name)), 4) << name;
            if (!texts.empty()) {
                EXPECT_EQ(dialog.windowTitle().toStdString(), "Liedtekst invoegen");
            }
        }
        // The table is shared, so replaced texts would leak into later tests. The checks above are
        // EXPECTs, which do not leave the function, so a failed one still gets here.
        platform::strings().reset();
    }
}

} // namespace
