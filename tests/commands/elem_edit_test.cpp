// The element property dialog: which kinds it lists and which it selects,
// the tick and profile fields, what OK writes back, multi-note mode, the
// attribute dump, the profile button, and its pictures.
#include "commands/elem_edit.h"
#include "commands/profile_combo.h"
#include "commands/property_pages_notes.h"
#include "commands/property_pages_texts.h"
#include "commands/property_pages_values.h"
#include "dialog_fixture.h"
#include "element_dump.h"
#include "numbered_score.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using commands::CElemEdit;
using commandstest::kBar;
using testdata::element;

// Drives the element property dialog through scripted answers and checks what it lists, shows and
// writes back. A test builds an element, passes it to Dialog, sets flags if it needs them, and
// then acts on the open dialog from the script that Run queues. Edit adds the press of OK and
// applies the result to a clone, so the shown element can still be compared afterwards. The global
// elements hold three profiles, one of them with a code ending in $, which the combo leaves out or
// puts in brackets depending on the shown element.
class ElemEdit : public commandstest::NumberedScore {
protected:
    void SetUp() override
    {
        // Qt needs the application object before the first widget is built, and each test builds
        // at least a dialog or a combo.
        commandstest::qtApp();
        AddGlobal(Profile("LYRIC", "Lyric"));
        // The description carries one name per language; the tests expect the combo and the titles
        // to show the English one, "Big".
        AddGlobal(Profile("BIG", "NL=Groot;EN=Big"));
        AddGlobal(Profile("SECRET$", "Secret"));
        LayOut(4);
    }

    static std::unique_ptr<CMIDIevent> Profile(const std::string& code, const std::string& description)
    {
        // A profile keeps its code in the element's text and its readable name in the "descr"
        // attribute.
        auto e = element(tn_type::Profile, 0, {}, code);
        e->attributes["descr"] = description;
        return e;
    }

    static std::unique_ptr<CMIDIevent> Note(int time, int key, int velocity)
    {
        // Data word 0 is the key and word 1 the velocity. The duration of 480 ticks is one beat
        // here, as a bar of 1920 ticks holds four.
        auto e = element(tn_type::Note, time, {key, velocity});
        e->duration = 480;
        e->channel = 0;
        return e;
    }

    std::unique_ptr<CElemEdit> Dialog(CMIDIevent& shown)
    {
        // The dialog is built but not run, which leaves the test room to set kindChoice,
        // tickEditable, partCaption or noteCount first. The naming function answers "GM " and the
        // program number, so that the text of an instrument entry tells which number the dialog
        // asked for.
        auto dialog = std::make_unique<CElemEdit>(&doc, &ScoreLayoutOf(doc).GetMeasures(),
            commands::SElemEditServices{prompts, runner, [](int program) { return "GM " + std::to_string(program); }});
        dialog->SetEvent(&shown);
        return dialog;
    }

    // Runs the dialog; `work` acts on it while it shows.
    int Run(CElemEdit& dialog, std::function<void(CElemEdit&)> work)
    {
        // The answer must be queued before DoModal, which plays it. The cast to a reference throws
        // if some other dialog turns up, so a wrong dialog cannot pass unnoticed.
        runner.script([work](platform::DialogBase& d) { work(dynamic_cast<CElemEdit&>(d)); });
        return dialog.DoModal(runner);
    }

    // Runs the dialog, lets `work` act, presses OK and applies the result to a clone of `shown`.
    std::unique_ptr<CMIDIevent> Edit(CElemEdit& dialog, CMIDIevent& shown, std::function<void(CElemEdit&)> work = {})
    {
        const int result = Run(dialog, [work](CElemEdit& d) {
            // The default `work` is an empty std::function, and calling one of those throws.
            if (work)
                work(d);
            d.pressButton(platform::kIdOk);
        });
        EXPECT_EQ(result, platform::kIdOk);
        // ApplyToEvent runs after the dialog has ended, in the same order as a caller would use
        // it. Writing to a clone keeps `shown` as the state before the edit.
        auto clone = CMIDIevent::Clone(shown);
        dialog.ApplyToEvent(*clone);
        return clone;
    }

    static void chooseKind(CElemEdit& d, std::uint16_t kind)
    {
        // The row is looked up because the position of a kind depends on what the list holds. A
        // failed ASSERT leaves only this helper, so the script goes on to press its button and the
        // dialog still ends.
        const auto kinds = d.ListedKinds();
        const auto at = std::find(kinds.begin(), kinds.end(), kind);
        ASSERT_NE(at, kinds.end()) << kind;
        d.controlAs<QListWidget>(CElemEdit::kTypeListId)->setCurrentRow(static_cast<int>(at - kinds.begin()));
    }

    static void choose(QComboBox& combo, const char* entry)
    {
        // findText gives -1 for an unknown entry, and setCurrentIndex(-1) would quietly clear the
        // choice; the check turns that into a failure with the entry's name.
        const int index = combo.findText(QString::fromUtf8(entry));
        ASSERT_GE(index, 0) << entry;
        combo.setCurrentIndex(index);
    }

    CMIDIevent& GlobalProfile(const std::string& code)
    {
        // The first element with this text wins whatever its type, so a caller that cares about
        // the type has to check it, as the profile button test does after its undo.
        for (int i = 0; i < Global().GetSize(); ++i) {
            if (Global().GetAt(i)->text == code)
                return *Global().GetAt(i);
        }
        // A reference cannot say "not found", so a missing code ends the test with an exception.
        throw std::logic_error("no profile " + code);
    }

    static void type(CElemEdit& d, int id, const std::string& text)
    {
        // The fields of a kind are looked up by id on the current page. The tick field belongs to
        // the dialog itself and is therefore typed through commandstest::typeText directly.
        commandstest::typeText(*d.CurrentPage(), id, text);
    }

    // Plays the queued answers in the order they were given, one for each dialog run. Nested
    // dialogs draw from the same queue.
    platform::ScriptedDialogRunner runner;
};

TEST_F(ElemEdit, TheFlagsDecideTheListTheDeleteButtonAndTheTick)
{
    struct Case {
        bool kindChoice;
        bool tickEditable;
        bool oneEntry;
    };
    // kindChoice alone decides between the full list and the single entry; the second row, with an
    // editable tick but no kind choice, shows that the tick flag has no say in it.
    for (const Case c : {Case{true, true, false}, Case{false, true, true}, Case{false, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.kindChoice << c.tickEditable);
        auto note = Note(kBar, 60, 80);
        auto dialog = Dialog(*note);
        dialog->kindChoice = c.kindChoice;
        dialog->tickEditable = c.tickEditable;
        const int result = Run(*dialog, [&](CElemEdit& d) {
            const auto kinds = d.ListedKinds();
            if (c.oneEntry)
                EXPECT_EQ(kinds, std::vector<std::uint16_t>{tn_type::Note});
            else
                EXPECT_EQ(kinds.front(), tn_type::Note) << "the list keeps its fixed order";
            // The right side is 20 for the full list and 0 for the single entry, so with one entry
            // the check only asks for a list that is not empty.
            EXPECT_GT(kinds.size(), 20u * !c.oneEntry);
            EXPECT_EQ(d.control(CElemEdit::kIdDelete)->isVisible(), !c.kindChoice);
            EXPECT_EQ(d.control(CElemEdit::kTickId)->isEnabled(), c.tickEditable);
            EXPECT_FALSE(d.control(CElemEdit::kIdPrevious)->isVisible());
            EXPECT_FALSE(d.control(CElemEdit::kIdNext)->isVisible());
            if (!c.kindChoice)
                d.pressButton(CElemEdit::kIdDelete);
        });
        // With kindChoice set, the script presses no button at all, and a run that ends without
        // one counts as cancelled.
        EXPECT_EQ(result, c.kindChoice ? platform::kIdCancel : CElemEdit::kIdDelete);
    }
}

TEST_F(ElemEdit, TheTickShowsAsAPositionAndATypedPositionMovesTheElement)
{
    // The tick is 1920 + 480 + 5 = 2405: one whole bar gives measure 2, one beat gives beat 2, and
    // 5 ticks remain, so the field reads "2:2.5". The typed "3:4" stands for two whole bars and
    // three beats, 3840 + 1440 = 5280.
    auto note = Note(kBar + 480 + 5, 60, 80);
    auto dialog = Dialog(*note);
    auto edited = Edit(*dialog, *note, [](CElemEdit& d) {
        EXPECT_EQ(commandstest::shownText(d, CElemEdit::kTickId), "2:2.5");
        commandstest::typeText(d, CElemEdit::kTickId, "3:4");
    });
    EXPECT_EQ(edited->time, 2 * kBar + 3 * 480);

    auto unmoved = Note(kBar + 7, 60, 80);
    // A null layout leaves no measures to convert with in either direction: the field starts
    // empty, and a typed position has no tick to become. The element must then keep its time and
    // not fall back to 0.
    CElemEdit withoutLayout(&doc, nullptr, {prompts, runner, {}});
    withoutLayout.SetEvent(unmoved.get());
    auto kept = Edit(withoutLayout, *unmoved, [](CElemEdit& d) {
        EXPECT_EQ(commandstest::shownText(d, CElemEdit::kTickId), "");
        commandstest::typeText(d, CElemEdit::kTickId, "3:4");
    });
    EXPECT_EQ(kept->time, kBar + 7) << "without a measure layout the tick is never written";
}

TEST_F(ElemEdit, AnElementWithoutAProfileSelectsTheLyricProfileOnlyForLyrics)
{
    struct Case {
        std::uint16_t type;
        std::string profile;  // written back by OK
    };
    // Neither element has a profile. Only the lyric has a default to fall back on; the text must
    // come back with an empty one.
    for (const Case& c : {Case{tn_type::Lyric, "LYRIC"}, Case{tn_type::Text, ""}}) {
        SCOPED_TRACE(c.type);
        auto text = element(c.type, kBar, {}, "la");
        auto dialog = Dialog(*text);
        auto edited = Edit(*dialog, *text, [&c](CElemEdit& d) {
            EXPECT_EQ(d.ProfileCombo().currentText().toStdString(), c.type == tn_type::Lyric ? "Lyric" : "Big")
                << "without a match the first entry shows";
            EXPECT_EQ(d.ProfileCombo().count(), 2) << "the hidden profile is not offered";
        });
        // For the text the combo displays Big while nothing is selected. OK has to write the
        // selection and not the displayed entry, or each edit of a text without a profile would
        // give it one that nobody chose.
        EXPECT_EQ(edited->profile, c.profile);
    }
}

TEST_F(ElemEdit, TheProfileComboPrefersTheDocumentsOwnProfileOverTheTemplatesOfTheSameCode)
{
    auto fromTemplate = Profile("BIG", "Template big");
    // Level 1 marks an element that came from the template, level 0 one of the document's own.
    fromTemplate->level = 1;
    // Placed in front of the document's own BIG, so that a search which simply took the first
    // match would return the template's profile and fail below.
    Global().InsertAt(0, std::move(fromTemplate));
    commands::CProfileComboBox combo;
    combo.FillProfiles(doc, true);
    ASSERT_EQ(combo.itemText(0).toStdString(), "Template big");
    EXPECT_EQ(combo.SelectedProfile(), nullptr) << "filling shows the first entry and selects none";
    combo.SelectProfile("BIG");
    ASSERT_NE(combo.SelectedProfile(), nullptr);
    EXPECT_EQ(combo.SelectedProfile()->level, 0);
    EXPECT_EQ(combo.currentText().toStdString(), "Big");
    // A miss also drops the earlier selection: the combo goes back to displaying entry 0, but the
    // selected name is empty.
    combo.SelectProfile("big");
    EXPECT_EQ(combo.GetSelectedProfileName(), "") << "codes are matched exactly";
    EXPECT_EQ(combo.currentIndex(), 0);
}

TEST_F(ElemEdit, AnotherKindChosenWritesOnlyThatPagesFieldsAndKeepsTheRest)
{
    // Words 7 and 100, text "kept" and channel 2. Choosing another kind must carry all of this
    // over, since the new page fills in only the fields it shows.
    auto controller = element(tn_type::Controller, kBar, {7, 100}, "kept", 2);
    controller->profile = "BIG";
    controller->duration = 33;
    auto dialog = Dialog(*controller);
    auto edited = Edit(*dialog, *controller, [](CElemEdit& d) {
        EXPECT_EQ(d.ListedKinds()[static_cast<std::size_t>(d.CurrentRow())], tn_type::Controller);
        chooseKind(d, tn_type::Program);
        // The title ends in a space because no part caption is set; with one, "in part" and its
        // name would follow.
        EXPECT_EQ(d.windowTitle().toStdString(), "Change Program ");
        auto* programs = d.CurrentPage()->controlAs<QComboBox>(commands::CPP_Prog::kInstrumentId);
        EXPECT_EQ(programs->currentIndex(), 7) << "the page shows data0 read as a program";
        EXPECT_EQ(programs->currentText().toStdString(), "GM 7");
        programs->setCurrentIndex(10);
    });
    // Word 0 went from 7 to 10 through the instrument combo. The summary prints just that one word
    // for a program, so word 1 needs the separate check below.
    EXPECT_EQ(testdata::summary(*edited, testdata::WithChannel), std::to_string(kBar) + " C0 c2 10 d33 'kept'");
    EXPECT_EQ(edited->data[1], 100) << "the word the page does not name keeps its value";
    EXPECT_EQ(edited->profile, "BIG");
}

TEST_F(ElemEdit, AKindWithoutAPageShowsTheFallbackPageLastAndSelected)
{
    struct Case {
        const char* name;
        std::uint16_t type;
        const char* message;
    };
    // The second kind is a note type with the superseded bit set. The bit makes it a different
    // type code from a plain note, so it gets the fallback page and not the note page.
    const Case cases[] = {
        {"part info", tn_type::PartInfo, "You cannot edit elements of type TN:PartInfo directly"},
        {"superseded note", static_cast<std::uint16_t>(tn_type::Note | tn_type::SupersededBit),
            "You cannot edit elements of type (Note.0) directly"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto odd = element(c.type, kBar, {3, 4, 5}, "sym");
        auto dialog = Dialog(*odd);
        auto edited = Edit(*dialog, *odd, [&](CElemEdit& d) {
            const auto kinds = d.ListedKinds();
            EXPECT_EQ(kinds.back(), c.type);
            EXPECT_EQ(d.CurrentRow(), static_cast<int>(kinds.size()) - 1);
            ASSERT_NE(dynamic_cast<commands::CPP_None*>(d.CurrentPage()), nullptr);
            const auto* message = d.CurrentPage()->controlAs<QLabel>(commands::CPP_None::kMessageId);
            EXPECT_EQ(message->text().toStdString(), c.message);
            if (c.type == tn_type::PartInfo) {
                EXPECT_GT(commandstest::distinctColours(commandstest::saveShot(d, "elem_edit_fallback")), 4);
            }
            // "2:1" is the first beat of measure 2, tick 1920, which is where the element already
            // stands. The expected time below is therefore still kBar.
            commandstest::typeText(d, CElemEdit::kTickId, "2:1");
            choose(d.ProfileCombo(), "Lyric");
        });
        EXPECT_EQ(edited->type, c.type);
        EXPECT_EQ(testdata::dataWords(*edited), "3,4,5") << "the fallback page writes nothing";
        EXPECT_EQ(edited->time, kBar);
        EXPECT_EQ(edited->profile, "LYRIC") << "OK still applies the tick and the profile";
    }
}

TEST_F(ElemEdit, AProfileElementShowsItsDescriptionAndCodeAndKeepsItsTickAndProfile)
{
    CMIDIevent& big = GlobalProfile("BIG");
    auto dialog = Dialog(big);
    // Uses Run and not Edit, because the clone needs a profile of its own before ApplyToEvent sees
    // it.
    const int result = Run(*dialog, [](CElemEdit& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Big [BIG]");
        EXPECT_FALSE(d.ProfileCombo().isEnabled());
        EXPECT_FALSE(d.control(CElemEdit::kProfileButtonId)->isEnabled());
        EXPECT_EQ(d.ProfileCombo().count(), 3);
        EXPECT_EQ(d.ProfileCombo().itemText(2).toStdString(), "(Secret)") << "a profile's list shows the hidden ones";
        commandstest::typeText(d, CElemEdit::kTickId, "3:1");
        d.pressButton(platform::kIdOk);
    });
    ASSERT_EQ(result, platform::kIdOk);
    auto clone = CMIDIevent::CopyKeepingExtraData(big);
    // No listed profile has this code, so if ApplyToEvent wrote the combo's choice or an empty
    // name, the check at the end would show it.
    clone->profile = "OWN";
    dialog->ApplyToEvent(*clone);
    EXPECT_EQ(clone->time, 0);
    EXPECT_EQ(clone->profile, "OWN");
}

TEST_F(ElemEdit, APartCaptionNamesThePartInTheTitle)
{
    auto note = Note(0, 60, 80);
    auto dialog = Dialog(*note);
    dialog->partCaption = "Piano";
    Run(*dialog, [](CElemEdit& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Change Note in part Piano");
        // A change of kind builds the title anew, and the part name has to survive that.
        chooseKind(d, tn_type::Tempo);
        EXPECT_EQ(d.windowTitle().toStdString(), "Change Tempo in part Piano");
    });
}

TEST_F(ElemEdit, MultiNoteModeReportsOnlyTheFieldsTheUserChanged)
{
    struct Case {
        const char* name;
        std::function<void(CElemEdit&)> change;
        int mask;
    };
    using commands::CPP_Note;
    // The masks of the rows are 0x82, 0x3D and 0x40. Together they make 0xFF with no bit used
    // twice, so the eight fields changed here each have a bit of their own.
    const Case cases[] = {
        {"nothing", [](CElemEdit&) {}, 0},
        {"velocity and alteration",
            [](CElemEdit& d) {
                type(d, CPP_Note::kVelocityId, "99");
                d.CurrentPage()->controlAs<QComboBox>(CPP_Note::kAlterationId)->setCurrentIndex(2);
            },
            0x82},
        {"key, channel, duration, shape, voice",
            [](CElemEdit& d) {
                type(d, CPP_Note::kNoteId, "D3");
                type(d, CPP_Note::kChannelId, "3");
                type(d, CPP_Note::kDurationId, "960");
                d.CurrentPage()->controlAs<QComboBox>(CPP_Note::kShapeId)->setCurrentIndex(3);
                type(d, CPP_Note::kVoiceId, "2");
            },
            0x01 | 0x04 | 0x08 | 0x10 | 0x20},
        {"profile", [](CElemEdit& d) { choose(d.ProfileCombo(), "Lyric"); }, 0x40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto first = Note(kBar, 60, 80);
        auto dialog = Dialog(*first);
        // A count above one puts the dialog into multi-note mode, so it has to be set before the
        // run. It also gives the number in the title.
        dialog->noteCount = 3;
        auto model = Edit(*dialog, *first, [&](CElemEdit& d) {
            EXPECT_EQ(d.windowTitle().toStdString(), "3 notes - Properties");
            EXPECT_FALSE(d.control(CElemEdit::kIdDelete)->isVisible());
            EXPECT_FALSE(d.control(CElemEdit::kProfileButtonId)->isEnabled());
            EXPECT_FALSE(d.CurrentPage()->control(CPP_Note::kHideVoiceId)->isVisible());
            c.change(d);
            // One picture is enough. It is taken after the change, so it shows the page with
            // edited fields.
            if (c.mask == 0x82) {
                EXPECT_GT(commandstest::distinctColours(commandstest::saveShot(d, "elem_edit_multi_note")), 4);
            }
        });
        EXPECT_EQ(dialog->GetChangedFieldMask(), c.mask);
    }
    // The same edit of the velocity, but with noteCount left at its default: the mask belongs to
    // multi-note mode only and stays 0.
    auto single = Note(kBar, 60, 80);
    auto dialog = Dialog(*single);
    Edit(*dialog, *single, [](CElemEdit& d) { type(d, CPP_Note::kVelocityId, "99"); });
    EXPECT_EQ(dialog->GetChangedFieldMask(), 0) << "a single note reports no mask";
}

TEST_F(ElemEdit, ShiftOkShowsTheAttributeDumpWithLongValuesCutAndStaysOpen)
{
    auto note = Note(kBar, 60, 80);
    // 450 characters, 50 more than the dump shows of a single value.
    note->attributes["long"] = std::string(450, 'x');
    auto dialog = Dialog(*note);
    const int result = Run(*dialog, [&](CElemEdit& d) {
        // A simulated mouse click carries the Shift modifier with it, which pressButton has no
        // parameter for.
        QTest::mouseClick(d.controlAs<QPushButton>(platform::kIdOk), Qt::LeftButton, Qt::ShiftModifier);
        EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
        EXPECT_EQ(d.resultId(), 0);
        // The release clears the application-wide modifier state that the Shift click left behind,
        // and the ASSERT confirms it. The OK at the end must arrive without Shift, or it would ask
        // for the dump again and not end the dialog.
        QTest::keyRelease(&d, Qt::Key_Shift, Qt::NoModifier);
        ASSERT_FALSE(QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier));
        QTest::mouseDClick(d.control(CElemEdit::kFrameId), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        d.pressButton(platform::kIdOk);
    });
    EXPECT_EQ(result, platform::kIdOk);
    ASSERT_EQ(prompts.messages().size(), 2u) << "Shift+OK, then the double click on the page frame";
    const std::string& dump = prompts.messages()[0].text;
    // rfind with position 0 looks for a match at the very start only, so this tests how the dump
    // begins.
    EXPECT_EQ(dump.rfind("<tnElement>\n", 0), 0u) << dump;
    EXPECT_NE(dump.find("\t<attr type=\"long\">" + std::string(400, 'x') + "</attr>\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\t<attr type=\"data0\">60</attr>\n"), std::string::npos) << "the fields are mirrored";
    // 12 is the length of the closing tag, so nothing, not even a line break, may follow it.
    EXPECT_EQ(dump.substr(dump.size() - 12), "</tnElement>");
    EXPECT_EQ(prompts.messages()[1].text, dump);
    // The dump lists the data words as attributes. They must not end up in the element itself,
    // where they would stay as extra attributes after a mere look at the dump.
    EXPECT_EQ(note->attributes.count("data0"), 0u) << "the shown element keeps its attributes as they were";
}

TEST_F(ElemEdit, EnterInsideAPageEndsTheDialogWithItsFieldsAndEscapeCancels)
{
    using commands::CPP_Note;
    auto note = Note(kBar, 60, 80);
    auto dialog = Dialog(*note);
    // Enter goes to the edit inside the page and not to the dialog, so the test covers the way
    // from a page's field to the dialog's OK. Edit presses OK once more after this script, when
    // the result is already set.
    auto edited = Edit(*dialog, *note, [](CElemEdit& d) {
        auto* velocity = d.CurrentPage()->controlAs<QLineEdit>(CPP_Note::kVelocityId);
        // 0 lies just below the allowed range of 1 to 127. The failed check costs one message and
        // leaves the result at 0, so the same field can be corrected to 101 and confirmed.
        velocity->setText("0");
        QTest::keyClick(velocity, Qt::Key_Return);
        ASSERT_EQ(d.resultId(), 0) << "a failed check keeps the dialog open";
        velocity->setText("101");
        QTest::keyClick(velocity, Qt::Key_Return);
        EXPECT_EQ(d.resultId(), platform::kIdOk);
    });
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, "Please enter an integer between 1 and 127.");
    EXPECT_EQ(AsNote(*edited).Velocity(), 101);

    auto other = Note(kBar, 62, 80);
    auto cancelled = Dialog(*other);
    EXPECT_EQ(Run(*cancelled, [](CElemEdit& d) {
        QTest::keyClick(d.CurrentPage()->control(CPP_Note::kNoteId), Qt::Key_Escape);
    }), platform::kIdCancel);
}

TEST_F(ElemEdit, TheProfileButtonEditsTheChosenProfileAsOneStep)
{
    auto text = element(tn_type::Text, kBar, {}, "t");
    // The combo starts on this profile, which makes BIG the one that the profile button edits.
    text->profile = "BIG";
    auto dialog = Dialog(*text);
    // The answer of the outer dialog is queued first because it runs first. Each press of the
    // profile button inside it runs a nested dialog to its end, using up the next answer, before
    // the script goes on.
    runner.script([](platform::DialogBase& d) {
        auto& e = dynamic_cast<CElemEdit&>(d);
        e.pressButton(CElemEdit::kProfileButtonId);
        EXPECT_EQ(e.ProfileCombo().GetSelectedProfileName(), "BIG") << "the same code is chosen again";
        e.pressButton(CElemEdit::kProfileButtonId);
        // Only Lyric is left: BIG is no longer a profile, and the hidden one was never offered. As
        // no entry has the old code, nothing is selected.
        EXPECT_EQ(e.ProfileCombo().count(), 1) << "the renamed profile is not left behind";
        EXPECT_EQ(e.ProfileCombo().GetSelectedProfileName(), "");
        // Cancelling the outer dialog does not take back what the nested ones did; those changes
        // are already steps of the document.
        e.pressButton(platform::kIdCancel);
    });
    // The first nested dialog keeps the profile as it is, the second turns
    // it into another kind of element with another code.
    runner.script([](platform::DialogBase& d) {
        auto& e = dynamic_cast<CElemEdit&>(d);
        ASSERT_EQ(e.ListedKinds().back(), tn_type::Profile);
        e.pressButton(platform::kIdOk);
    });
    runner.script([](platform::DialogBase& d) {
        auto& e = dynamic_cast<CElemEdit&>(d);
        EXPECT_EQ(e.windowTitle().toStdString(), "Big [BIG]");
        // Both the kind and the code change, so the result is no longer a profile and has to leave
        // the combo.
        chooseKind(e, tn_type::Template);
        commandstest::typeText(*e.CurrentPage(), commands::CPP_GenString::kTextId, "NEW");
        e.pressButton(platform::kIdOk);
    });
    EXPECT_EQ(dialog->DoModal(runner), platform::kIdCancel);
    // The same dialog id three times: the outer dialog and the two nested ones.
    EXPECT_EQ(runner.dialogsRun(), (std::vector<int>{221, 221, 221}));
    // Only profiles and templates are collected, so that other global elements cannot disturb the
    // comparison.
    std::vector<std::string> global;
    for (int i = 0; i < Global().GetSize(); ++i) {
        const CMIDIevent& e = *Global().GetAt(i);
        if (e.TypeCode() == tn_type::Profile || e.TypeCode() == tn_type::Template)
            global.push_back(testdata::summary(e, 0));
    }
    EXPECT_EQ(global, (std::vector<std::string>{"0 109A 'LYRIC'", "0 109A 'SECRET$'", "0 1001 'NEW'"}));
    EXPECT_EQ(doc.GetUndoText(), "Change Profile BIG (Big)");
    // One undo for each nested OK, the first of which confirmed the profile as it was. After both,
    // BIG is a profile again.
    ASSERT_TRUE(doc.Undo());
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(GlobalProfile("BIG").type, tn_type::Profile);
}

TEST_F(ElemEdit, PicturesOfANoteAndATempo)
{
    struct Case {
        const char* shot;
        std::unique_ptr<CMIDIevent> shown;
    };
    Case cases[] = {
        {"elem_edit_note", Note(kBar, 64, 90)}, {"elem_edit_tempo", element(tn_type::Tempo, 0, {7, 161, 32})}};
    for (Case& c : cases) {
        auto dialog = Dialog(*c.shown);
        Run(*dialog, [&](CElemEdit& d) {
            const QImage shot = commandstest::saveShot(d, c.shot);
            EXPECT_GT(commandstest::distinctColours(shot), 4);
            const QWidget* frame = d.control(CElemEdit::kFrameId);
            const QWidget* page = d.CurrentPage();
            // The page's own geometry is relative to its parent, so its corner is mapped into the
            // frame's coordinates first. mapTo requires the frame to be an ancestor of the page.
            EXPECT_TRUE(frame->rect().contains(QRect(page->mapTo(frame, QPoint(0, 0)), page->size())))
                << "the page fits its frame";
        });
    }
}

} // namespace
