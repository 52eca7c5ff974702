// The property pages of notes, MIDI events, values and texts: what each
// shows of an element and what OK writes back, the checks that keep the
// dialog open, the position button of the text page, and a picture of each
// page.
#include "commands/elem_edit.h"
#include "commands/objpos_dialog.h"
#include "commands/property_pages_notes.h"
#include "commands/property_pages_texts.h"
#include "commands/property_pages_values.h"
#include "dialog_fixture.h"
#include "element_dump.h"
#include "score_builders.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using commands::CElemEdit;
using commands::CPPDialog;
using testdata::element;

using Make = std::function<std::unique_ptr<CMIDIevent>()>;
using Change = std::function<void(CPPDialog&)>;

// Runs the dialog on the element's own page alone, without document and
// measure layout, so only the page writes; `work` acts on the page.
class PageRun {
public:
    // Runs before any member function can build a dialog, since widgets need the application
    // object.
    PageRun() { commandstest::qtApp(); }

    // Returns the dialog's result and leaves the dialog in the member, so that applied can read
    // the page afterwards. The element shown is not changed by a call here.
    int run(CMIDIevent& shown, const Change& work)
    {
        // The third service turns a program number into a name, so number 10 becomes "GM 10" and
        // the instrument list needs no real name table.
        dialog = std::make_unique<CElemEdit>(nullptr, nullptr,
            commands::SElemEditServices{prompts, runner, [](int program) { return "GM " + std::to_string(program); }});
        dialog->SetEvent(&shown);
        dialog->kindChoice = false;
        // The change is copied into the script, which plays inside DoModal further down.
        runner.script([work](platform::DialogBase& d) {
            auto& edit = dynamic_cast<CElemEdit&>(d);
            work(*edit.CurrentPage());
            // The function may have ended the dialog itself, as the tests for refused input do
            // with Cancel; OK is pressed just when the result is still 0.
            if (edit.resultId() == 0)
                edit.pressButton(platform::kIdOk);
        });
        return dialog->DoModal(runner);
    }

    // Needs a run first, because the dialog pointer is null until then. Writing to a clone keeps
    // the loaded element as it was.
    std::unique_ptr<CMIDIevent> applied(CMIDIevent& shown)
    {
        auto clone = CMIDIevent::Clone(shown);
        dialog->ApplyToEvent(*clone);
        return clone;
    }

    // The dialog takes the prompts and the runner as services, so both stand before it and are
    // destroyed after it.
    platform::ScriptedPrompts prompts;
    platform::ScriptedDialogRunner runner;
    std::unique_ptr<CElemEdit> dialog;
};

void type(CPPDialog& page, int id, const std::string& text)
{
    commandstest::typeText(page, id, text);
}

// Returns a function that makes the edits later, in the order given. The list is captured by copy
// because the braces in a table row are gone by the time the test runs.
Change typing(std::vector<std::pair<int, std::string>> edits)
{
    return [edits](CPPDialog& page) {
        for (const auto& [id, text] : edits)
            type(page, id, text);
    };
}

// The index is the row in the combo box, not a stored value: row 2 of the alteration list, for
// example, is saved as -1.
Change choosing(int comboId, int index)
{
    return [comboId, index](CPPDialog& page) { page.controlAs<QComboBox>(comboId)->setCurrentIndex(index); };
}

// Clicks come before the typing, so a click that changes a field cannot overwrite what was typed.
// The subdivided case, for instance, ticks its box and then types the count 2.
Change clicking(std::vector<int> ids, std::vector<std::pair<int, std::string>> edits = {})
{
    return [ids, edits](CPPDialog& page) {
        for (const int id : ids)
            page.controlAs<QAbstractButton>(id)->click();
        // Builds the typing function and calls it at once on the same page.
        typing(edits)(page);
    };
}

// The makers keep the words in a vector: an initializer list would not outlive the table.
Make of(std::uint16_t kind, std::vector<int> words, std::string text = {}, int channel = -1)
{
    // Each call builds a fresh element, so no case sees what another one changed. A channel of -1
    // stands for no channel.
    return [kind, words, text, channel] {
        auto e = element(kind, 0, {}, text, channel);
        SetDataWords(*e, words);
        return e;
    };
}

// A duration of -1 makes an open note, which the page shows as 0; typing 0 leads back to -1.
Make note(std::vector<int> words, int duration = 480, int channel = -1)
{
    return [words, duration, channel] {
        auto e = element(tn_type::Note, 0, {}, {}, channel);
        SetDataWords(*e, words);
        e->duration = duration;
        return e;
    };
}

// Wraps another maker and adds one attribute to what it builds, so it can be put around any of the
// makers and even around itself.
Make withAttribute(Make make, std::string key, std::string value)
{
    return [make, key, value] {
        auto e = make();
        e->attributes[key] = value;
        return e;
    };
}

// Joins the attributes in the order of their container, each closed by a semicolon: one alteration
// gives "alterated=#;". No attributes give an empty string, which the table uses to state that
// none were written or that one was removed.
std::string attributesOf(const CMIDIevent& e)
{
    std::string text;
    for (const auto& [key, value] : e.attributes)
        text += key + "=" + value + ";";
    return text;
}

// One row of the page table: make an element, check what the page shows, change something, press
// OK, and compare the outcome with the last two fields. An empty list checks nothing, and an empty
// change tests that plain loading and saving keeps or tidies the element.
struct PageCase {
    const char* name;
    Make make;
    std::vector<std::pair<int, std::string>> shown;  // edit id and the text it shows after loading
    Change change;
    // Reads as tick, kind in hexadecimal, channel if there is one, data words, then text or
    // duration. "0 90 c3 60,80 d-1" is an open note at tick 0 on stored channel 3, which the page
    // shows as 4.
    std::string saved;       // the applied element (summary with channel)
    std::string attributes;  // its attributes, "key=value;" each
};

using commands::CPP_Aftertouch;
using commands::CPP_GenString;
using commands::CPP_GenValue1;
using commands::CPP_GenValue2;
using commands::CPP_Meas;
using commands::CPP_Note;
using commands::CPP_Prog;
using commands::CPP_SText;
using commands::CPP_Tempo;
using commands::CPP_TSig;
using commands::CPP_TSigcfg;

// Built before the tests start, so the rows hold makers instead of elements. Words at the end are
// saved as far as they are needed: a plain note keeps two, a shape four, a voice five and
// accordion row 8 six. Tempo words are microseconds per beat in three bytes: 7,161,32 is 500000,
// or 120 beats a minute, and 60 gives 1000000, or 15,66,64. Pitch bend has its low seven bits
// first: 127,64 is 64 * 128 + 127 = 8319. A denominator is stored as a power of two, so 3 means 8.
const PageCase kPageCases[] = {
    {"OpenNoteShowsNoDurationAndStaysOpen", note({60, 80}, -1),
        {{CPP_Note::kNoteId, "C3"}, {CPP_Note::kChannelId, "0"}, {CPP_Note::kDurationId, "0"},
            {CPP_Note::kVelocityId, "80"}, {CPP_Note::kVoiceId, ""}},
        {}, "0 90 60,80 d-1", ""},
    {"TypedZeroDurationMakesAnOpenNote", note({60, 80}, 480, 3), {{CPP_Note::kChannelId, "4"}},
        typing({{CPP_Note::kDurationId, "0"}}), "0 90 c3 60,80 d-1", ""},
    {"ChannelOneIsTheFirstChannel", note({60, 80}), {}, typing({{CPP_Note::kChannelId, "1"}}), "0 90 c0 60,80 d480",
        ""},
    {"KeyTypedAsANumber", note({61, 80}), {{CPP_Note::kNoteId, "C#3"}}, typing({{CPP_Note::kNoteId, "62"}}),
        "0 90 62,80 d480", ""},
    {"AccordionRowKeepsSixWords", note({60, 80}), {}, choosing(CPP_Note::kShapeId, 8), "0 90 60,80,0,8,0,0 d480", ""},
    {"VoiceKeepsFiveWords", note({60, 80}), {}, typing({{CPP_Note::kVoiceId, "2"}}), "0 90 60,80,0,0,2 d480", ""},
    {"ShapeWithoutVoiceKeepsFourWords", note({60, 80}), {}, choosing(CPP_Note::kShapeId, 3), "0 90 60,80,0,3 d480",
        ""},
    {"NoVoiceKeepsTwoWords", note({60, 80, 0, 0, 0}), {{CPP_Note::kVoiceId, "0"}}, {}, "0 90 60,80 d480", ""},
    {"SmallNoteKeepsItsClassWord", note({60, 80, 1}), {}, {}, "0 90 60,80,1 d480", ""},
    {"KeySignatureMarkSurvives", withAttribute(note({60, 80}), "alterated", "#"), {}, {}, "0 90 60,80 d480",
        "alterated=#;"},
    {"AlterationChosenAway", withAttribute(note({60, 80}), "alterated", "1"), {}, choosing(CPP_Note::kAlterationId, 0),
        "0 90 60,80 d480", ""},
    {"AlterationChosen", note({60, 80}), {}, choosing(CPP_Note::kAlterationId, 2), "0 90 60,80 d480", "alterated=-1;"},
    {"HiddenVoiceConnectionsShown", withAttribute(note({60, 80}), "voice.connection.hidden", "*"), {}, {},
        "0 90 60,80 d480", "voice.connection.hidden=*;"},
    {"HiddenVoiceConnectionsCleared", withAttribute(note({60, 80}), "voice.connection.hidden", "*"), {},
        clicking({CPP_Note::kHideVoiceId}), "0 90 60,80 d480", ""},
    {"ProgramChosenFromTheList", of(tn_type::Program, {5}, {}, 1), {{CPP_Prog::kChannelId, "2"}},
        choosing(CPP_Prog::kInstrumentId, 10), "0 C0 c1 10", ""},
    {"AftertouchNoteAndValue", of(tn_type::Aftertouch, {61, 50}),
        {{CPP_Aftertouch::kNoteId, "C#3"}, {CPP_Aftertouch::kValueId, "50"}},
        typing({{CPP_Aftertouch::kNoteId, "D3"}, {CPP_Aftertouch::kValueId, "127"}}), "0 A0 62,127", ""},
    {"OneValueTakesAnyWholeNumber", of(tn_type::ChannelAT, {33}), {{CPP_GenValue1::kValueId, "33"}},
        typing({{CPP_GenValue1::kValueId, "-5"}}), "0 D0 -5", ""},
    {"PitchBendEditsAllFourteenBits", of(tn_type::PitchBend, {0x7F, 0x40}),
        {{CPP_GenValue1::kValueId, std::to_string(0x40 * 128 + 0x7F)}}, typing({{CPP_GenValue1::kValueId, "16383"}}),
        "0 E0 127,127", ""},
    {"KeySignatureKeepsItsMode", of(tn_type::KeySig, {254, 1}), {{CPP_GenValue1::kValueId, "254"}},
        typing({{CPP_GenValue1::kValueId, "3"}}), "0 59 3,1", ""},
    {"SequenceNumberKeepsTwoBytes", of(tn_type::SeqNo, {0, 7}), {}, typing({{CPP_GenValue1::kValueId, "1"}}),
        "0 00 1,7", ""},
    {"ChannelMetaOneByte", of(tn_type::MidiChannel, {4}), {}, typing({{CPP_GenValue1::kValueId, "9"}}), "0 20 9", ""},
    {"ControllerNumberAndValue", of(tn_type::Controller, {7, 100}),
        {{CPP_GenValue2::kFirstId, "7"}, {CPP_GenValue2::kSecondId, "100"}},
        typing({{CPP_GenValue2::kFirstId, "10"}, {CPP_GenValue2::kSecondId, "64"}}), "0 B0 10,64", ""},
    {"TempoInBeatsPerMinute", of(tn_type::Tempo, {7, 161, 32}), {{CPP_Tempo::kTempoId, "120"}},
        typing({{CPP_Tempo::kTempoId, "60"}}), "0 51 15,66,64", ""},
    {"DenominatorThatIsNoPowerKeepsTheStoredOne", of(tn_type::TimeSig, {3, 3, 24, 8}),
        {{CPP_TSig::kNumeratorId, "3"}, {CPP_TSig::kDenominatorId, "8"}}, typing({{CPP_TSig::kDenominatorId, "3"}}),
        "0 58 3,3", ""},
    {"NumeratorZeroShowsAsOne", of(tn_type::TimeSig, {0, 2}), {{CPP_TSig::kNumeratorId, "1"}}, {}, "0 58 1,2", ""},
    {"InvisibleSignatureKeepsFiveWords", of(tn_type::TimeSig, {4, 2}), {}, clicking({CPP_TSig::kVisibleId}),
        "0 58 4,2,0,0,1", ""},
    {"SubdividedSignatureKeepsSixWords", of(tn_type::TimeSig, {4, 2}), {{CPP_TSig::kCountId, "3"}},
        clicking({CPP_TSig::kSubdividedId}, {{CPP_TSig::kCountId, "2"}}), "0 58 4,2,0,0,0,2", ""},
    {"AdaptedTextWritten", of(tn_type::TimeSig, {4, 2}), {},
        clicking({CPP_TSig::kAdaptedId}, {{CPP_TSig::kAdaptedTextId, "C"}}), "0 58 4,2 'C'", ""},
    {"AdaptedTextCleared", of(tn_type::TimeSig, {4, 2}, "C"), {{CPP_TSig::kAdaptedTextId, "C"}},
        clicking({CPP_TSig::kAdaptedId}), "0 58 4,2", ""},
    {"BeatPatternAndOnce", of(tn_type::BeatlineCfg, {1}, "1,2"), {{CPP_TSigcfg::kTextId, "1,2"}},
        clicking({CPP_TSigcfg::kOnceId}, {{CPP_TSigcfg::kTextId, "3"}}), "0 109D 0 '3'", ""},
    {"MeasureSetupOutOfRangeGetsItsDefaults", of(tn_type::MeasureSetup, {0, -1, 7}), {{CPP_Meas::kSizeId, "7.5 mm"}},
        {}, "0 1004 750,50,1", ""},
    {"MeasureSetupFullPage", of(tn_type::MeasureSetup, {900, 30, 0}), {{CPP_Meas::kSizeId, "9 mm"}},
        clicking({CPP_Meas::kNoStretchId + 2}, {{CPP_Meas::kSizeId, "1 cm"}}), "0 1004 1000,30,2", ""},
    {"PlainTextHasNoWords", of(tn_type::Marker, {5}, "Intro"), {{CPP_GenString::kTextId, "Intro"}},
        typing({{CPP_GenString::kTextId, "Coda"}}), "0 06 'Coda'", ""},
    {"LeftAlignedLyricHasNoWords", of(tn_type::Lyric, {2}, "la"), {}, clicking({CPP_SText::kLeftId}), "0 05 'la'", ""},
    {"UnchangedTextKeepsItsLineEnds", of(tn_type::Text, {1}, "a\r\nb"), {}, {}, "0 01 1 'a\r\nb'", ""},
};

// The test framework builds a new fixture for each row, so messages and scripts do not carry over
// from one row to the next.
class PropertyPage : public ::testing::TestWithParam<PageCase>, protected PageRun {};

TEST_P(PropertyPage, ShowsTheElementAndOkWritesItBack)
{
    const PageCase& c = GetParam();
    auto shown = c.make();
    const int result = run(*shown, [&c](CPPDialog& page) {
        // Compared before the change is made, so this tests loading alone. The id is printed
        // because several fields of one row can fail.
        for (const auto& [id, text] : c.shown)
            EXPECT_EQ(commandstest::shownText(page, id), text) << id;
        // Calling an empty std::function throws, and rows without a change leave it empty.
        if (c.change)
            c.change(page);
    });
    // Stops here if OK was not accepted, since applying a page that did not pass its checks would
    // prove nothing.
    ASSERT_EQ(result, platform::kIdOk);
    // A row in this table must pass the field checks in silence; refused input has its own table
    // below.
    EXPECT_TRUE(prompts.messages().empty());
    auto saved = applied(*shown);
    EXPECT_EQ(testdata::summary(*saved, testdata::WithChannel), c.saved);
    EXPECT_EQ(attributesOf(*saved), c.attributes);
}

// The row names become test names, so they must be unique and may hold letters, digits and
// underscores but no spaces.
INSTANTIATE_TEST_SUITE_P(Pages, PropertyPage, ::testing::ValuesIn(kPageCases),
    [](const ::testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

// One field, the text typed into it and the message expected. The other fields keep valid values,
// so the message can come from this field alone.
struct RefusedCase {
    const char* name;
    Make make;
    int id;
    const char* typed;
    const char* message;
};

// Most numbers lie one step outside the range, which pins the limits: channel 17 against 16, tempo
// 501 against 500, pitch bend 16384 against 2 to the power 14 minus 1. Velocity starts at 1, so 0
// is refused although a data byte could hold it.
const RefusedCase kRefusedCases[] = {
    {"VelocityZero", note({60, 80}), CPP_Note::kVelocityId, "0", "Please enter an integer between 1 and 127."},
    {"ChannelSeventeen", note({60, 80}), CPP_Note::kChannelId, "17", "Please enter an integer between 0 and 16."},
    {"DurationNotANumber", note({60, 80}), CPP_Note::kDurationId, "abc", "Please enter an integer."},
    {"ControllerValue128", of(tn_type::Controller, {7, 100}), CPP_GenValue2::kSecondId, "128",
        "Please enter an integer between 0 and 127."},
    {"TempoAbove500", of(tn_type::Tempo, {7, 161, 32}), CPP_Tempo::kTempoId, "501",
        "Please enter an integer between 1 and 500."},
    {"PitchBendAboveFourteenBits", of(tn_type::PitchBend, {0, 64}), CPP_GenValue1::kValueId, "16384",
        "Please enter an integer between 0 and 16383."},
    {"AftertouchNegative", of(tn_type::Aftertouch, {60, 1}), CPP_Aftertouch::kValueId, "-1",
        "Please enter an integer between 0 and 127."},
};

class RefusedField : public ::testing::TestWithParam<RefusedCase>, protected PageRun {};

TEST_P(RefusedField, KeepsTheDialogOpenWithTheStandardMessage)
{
    const RefusedCase& c = GetParam();
    auto shown = c.make();
    const int result = run(*shown, [&c](CPPDialog& page) {
        type(page, c.id, c.typed);
        // OK is pressed inside the script because the result has to be looked at while the dialog
        // is still open.
        page.Owner()->pressButton(platform::kIdOk);
        EXPECT_EQ(page.Owner()->resultId(), 0) << "still open";
        // Ends the dialog and makes the result nonzero, so run does not press OK a second time and
        // add another message.
        page.Owner()->pressButton(platform::kIdCancel);
    });
    EXPECT_EQ(result, platform::kIdCancel);
    // Exactly one message: the refused OK gives it and Cancel adds none. The assertion also guards
    // the index below.
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, c.message);
}

INSTANTIATE_TEST_SUITE_P(Pages, RefusedField, ::testing::ValuesIn(kRefusedCases),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

class TextPage : public ::testing::Test, protected PageRun {};

TEST_F(TextPage, ACentredLyricShowsCentredAndThePositionButtonKeepsTheTypedText)
{
    // The data word 2 is the centred alignment, so the page must open with the centred button
    // checked.
    auto lyric = element(tn_type::Lyric, 0, {2}, "la");
    const int result = run(*lyric, [this](CPPDialog& page) {
        EXPECT_TRUE(page.controlAs<QAbstractButton>(CPP_SText::kCenteredId)->isChecked());
        auto* text = page.controlAs<QTextEdit>(CPP_SText::kTextId);
        // The alignment is read from the document's default text option, which governs all its
        // paragraphs, not from the one at the cursor.
        EXPECT_EQ(text->document()->defaultTextOption().alignment(), Qt::AlignHCenter);
        // Kept as a copy, because the label gets a new text once the position dialog is accepted.
        const QString before = page.controlAs<QLabel>(CPP_SText::kPositionTextId)->text();
        // Typed before the position button is used. If the page reloaded the element after that
        // dialog, the text would fall back to "la" and the check below would fail.
        text->setPlainText(QStringLiteral("lo"));
        // In the object position dialog the user takes the note tab as it stands.
        runner.script([](platform::DialogBase& objpos) {
            // The tab index equals the reference kind, so choosing the tab chooses what the
            // position is measured from.
            objpos.controlAs<QTabWidget>(commands::CObjPosDialog::kTabsId)->setCurrentIndex(CObjPos::KindNote);
            objpos.pressButton(platform::kIdOk);
        });
        page.controlAs<QAbstractButton>(CPP_SText::kPositionId)->click();
        EXPECT_NE(page.controlAs<QLabel>(CPP_SText::kPositionTextId)->text(), before);
        EXPECT_EQ(text->toPlainText().toStdString(), "lo") << "the typed text stays";
    });
    ASSERT_EQ(result, platform::kIdOk);
    auto saved = applied(*lyric);
    // The word 2 is still there: changing text and position leaves the alignment alone.
    EXPECT_EQ(testdata::summary(*saved, 0), "0 05 2 'lo'");
    EXPECT_EQ(saved->pos[0].GetRefKind(), CObjPos::KindNote);
    // Two dialogs, the outer one first, so the position button opened its dialog once.
    EXPECT_EQ(runner.dialogsRun(), (std::vector<int>{CElemEdit::kDialogId, commands::CObjPosDialog::kDialogId}));
}

// The shot name serves twice, as the name of the saved picture and as the name of the test.
struct PictureCase {
    const char* shot;
    Make make;
};

class PagePicture : public ::testing::TestWithParam<PictureCase>, protected PageRun {};

TEST_P(PagePicture, ShowsEveryFieldInsideTheFrame)
{
    auto shown = GetParam().make();
    // The result is ignored, since the checks run while the dialog is on screen; run then closes
    // it with OK.
    run(*shown, [this](CPPDialog& page) {
        CElemEdit& dialog = *page.Owner();
        EXPECT_GT(commandstest::distinctColours(commandstest::saveShot(dialog, GetParam().shot)), 4);
        const QWidget* frame = dialog.control(CElemEdit::kFrameId);
        // findChildren goes down through all levels, so the parts inside a combo box or an editor
        // turn up too. The test on the parent keeps the page's own fields, and hidden ones are
        // passed over because they take no visible room.
        for (const QWidget* field : page.findChildren<QWidget*>()) {
            if (field->isVisible() && field->parentWidget() == &page) {
                // mapTo moves the field's corner into the frame's coordinates, which Qt allows
                // just when the frame is an ancestor of the field. A field that sticks out by one
                // pixel on any side fails.
                EXPECT_TRUE(frame->rect().contains(QRect(field->mapTo(frame, QPoint(0, 0)), field->size())))
                    << field->metaObject()->className();
            }
        }
    });
}

// The elements carry enough data to fill their fields: the time signature, for example, has a text
// as well as its numbers 6 and 3, which stand for 6/8.
const PictureCase kPictureCases[] = {
    {"elem_page_program", of(tn_type::Program, {40}, {}, 0)},
    {"elem_page_aftertouch", of(tn_type::Aftertouch, {60, 10})},
    {"elem_page_pitch_bend", of(tn_type::PitchBend, {0, 64})},
    {"elem_page_controller", of(tn_type::Controller, {7, 100})},
    {"elem_page_time_signature", of(tn_type::TimeSig, {6, 3}, "C")},
    {"elem_page_beat_pattern", of(tn_type::BeatlineCfg, {1}, "1,2,2")},
    {"elem_page_marker", of(tn_type::Marker, {}, "Coda")},
    {"elem_page_lyric", of(tn_type::Lyric, {2}, "la-")},
    {"elem_page_measure_setup", of(tn_type::MeasureSetup, {750, 50, 1})},
};

INSTANTIATE_TEST_SUITE_P(Pages, PagePicture, ::testing::ValuesIn(kPictureCases),
    [](const ::testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.shot); });

} // namespace
