// The property pages of notation elements: what each shows of an element,
// what OK writes back after every field was changed, that Cancel leaves the
// element alone, the checks that keep the dialog open, the position copies
// of the slur, the two modes of the stem page, and a picture of each page.
#include "commands/elem_edit.h"
#include "commands/objpos_dialog.h"
#include "commands/property_pages_notation.h"
#include "dialog_fixture.h"
#include "element_dump.h"
#include "score_builders.h"

#include "model/element_views.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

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
// measure layout, so only the page writes; `work` acts on the page and may
// end the dialog itself.
class PageRun {
public:
    PageRun() { commandstest::qtApp(); }

    // Shows the dialog on the element and returns its result. The script calls work on the current
    // page, then presses the button given by end if the dialog is still open. The element is held
    // by pointer, so it must live as long as the dialog is used.
    int run(CMIDIevent& shown, const Change& work, int end = platform::kIdOk)
    {
        // The dialog is kept as a member after it closes, because applied() later takes the edited
        // values from it.
        dialog = std::make_unique<CElemEdit>(nullptr, nullptr, commands::SElemEditServices{prompts, runner, {}});
        dialog->SetEvent(&shown);
        dialog->kindChoice = false;
        // Both values are captured by copy, so the script doesn't depend on the arguments of this
        // call.
        runner.script([work, end](platform::DialogBase& d) {
            // The cast to a reference throws if the runner hands over another kind of dialog.
            auto& edit = dynamic_cast<CElemEdit&>(d);
            work(*edit.CurrentPage());
            // A result other than 0 means that work has ended the dialog itself, and a second
            // button press would be wrong.
            if (edit.resultId() == 0)
                edit.pressButton(end);
        });
        return dialog->DoModal(runner);
    }

    // Writes the dialog's values to a clone and leaves the shown element alone. run() must have
    // been called first, since it creates the dialog.
    std::unique_ptr<CMIDIevent> applied(CMIDIevent& shown)
    {
        auto clone = CMIDIevent::Clone(shown);
        dialog->ApplyToEvent(*clone);
        return clone;
    }

    platform::ScriptedPrompts prompts;
    // Also takes the scripts of dialogs that a page opens while the first one is running, as the
    // slur test does.
    platform::ScriptedDialogRunner runner;
    std::unique_ptr<CElemEdit> dialog;
};

// The edits are captured by copy, because the tables keep these functions long after the call that
// made them.
Change typing(std::vector<std::pair<int, std::string>> edits)
{
    return [edits](CPPDialog& page) {
        for (const auto& [id, text] : edits)
            commandstest::typeText(page, id, text);
    };
}

// The clicks come before the typing, since a click can enable the field to be typed in. The beam's
// subdivision, for example, is disabled until its flag is set.
Change clicking(std::vector<int> ids, std::vector<std::pair<int, std::string>> edits = {})
{
    return [ids, edits](CPPDialog& page) {
        for (const int id : ids)
            page.controlAs<QAbstractButton>(id)->click();
        typing(edits)(page);
    };
}

// Chooses the entry that reads `entry` in a combo box.
Change choosingEntry(int comboId, std::string entry, Change more = {})
{
    return [comboId, entry, more](CPPDialog& page) {
        auto* combo = page.controlAs<QComboBox>(comboId);
        const int index = combo->findText(QString::fromStdString(entry));
        // findText gives -1 for an unknown entry, and setting that index would clear the choice
        // without a word. The assertion leaves this function alone, so the script around it goes
        // on.
        ASSERT_GE(index, 0) << entry;
        combo->setCurrentIndex(index);
        // An empty function throws when called, so the optional step is tested first.
        if (more)
            more(page);
    };
}

// Gives a function that makes the element, not the element itself, so each test that uses a table
// row starts from a fresh one at tick 0.
Make of(std::uint16_t kind, std::vector<int> words, std::string text = {}, int duration = 0)
{
    return [kind, words, text, duration] {
        auto e = element(kind, 0, {}, text);
        SetDataWords(*e, words);
        e->duration = duration;
        return e;
    };
}

// Wraps another maker and sets the attributes on what it returns, so the two can be combined in a
// table row.
Make withAttributes(Make make, std::vector<std::pair<std::string, std::string>> attributes)
{
    return [make, attributes] {
        auto e = make();
        for (const auto& [key, value] : attributes)
            e->attributes[key] = value;
        return e;
    };
}

// The text follows the order in which the container gives its keys. The expected strings in the
// table are sorted by key to match.
std::string attributesOf(const CMIDIevent& e)
{
    std::string text;
    for (const auto& [key, value] : e.attributes)
        text += key + "=" + value + ";";
    return text;
}

using commands::CPP_Beam;
using commands::CPP_BeatLine;
using commands::CPP_CrDecr;
using commands::CPP_Line;
using commands::CPP_Slur;
using commands::CPP_Stem;
using commands::CPP_Symbol;
using commands::CPP_Text;
using commands::CPP_Thrill;

struct PageCase {
    const char* name;
    Make make;
    std::vector<std::pair<int, std::string>> shown;  // edit id and the text it shows after loading
    // When empty, the page is left as it opened, which shows that OK alone keeps or completes the
    // element.
    Change change;
    // Reads as tick, type in hexadecimal, data words, duration after a "d" and text in quotes. "0
    // 1093 50,0,0,0,0,2 d240" is a slur at tick 0 with six words and a duration of 240.
    std::string saved;       // the applied element's summary
    // A bent stem keeps its values here and leaves its data words alone. The strength of the
    // second point has no field, so 800 stays as it was. Where a point has no strength, none is
    // written, and the second point is not added when it isn't shown.
    std::string attributes;  // its attributes, "key=value;" each
};

// The names follow the plain stem. With a bend mode the same five boxes hold the values of the
// bend points: in the middle mode these are x, y and strength of the first, then x and y of the
// second.
constexpr int kStemInner = CPP_Stem::kEditIds[0];
constexpr int kStemOuter = CPP_Stem::kEditIds[1];
constexpr int kStemMiddle = CPP_Stem::kEditIds[2];
constexpr int kStemEnd = CPP_Stem::kEditIds[3];
constexpr int kStemLength = CPP_Stem::kEditIds[4];

// Lengths are stored in hundredths of a millimetre: 750 shows as "7.5 mm" and "1 cm" is written as
// 1000. Some words hold more than the page shows, and those bits must survive. Toggling dashed on
// a slur changes bit 2 of the sixth word, so 7 becomes 5. The text block's 0x12 keeps its upper
// 0x10 while the shape goes from 2 to 3, which gives 19. Short word lists are filled up, as with
// the slur of three words, which is saved with six.
const PageCase kPageCases[] = {
    {"EmptySymbolBecomesTheMajorSymbol", of(tn_type::Symbol, {}), {}, {}, "0 1092 'major'", ""},
    {"TenutoWritesTenuto", of(tn_type::Symbol, {}, "staccato"), {}, choosingEntry(CPP_Symbol::kSymbolId, "Tenuto"),
        "0 1092 'tenuto'", ""},
    {"LightAccentWritesItsIdentifier", of(tn_type::Symbol, {}, "major"), {},
        choosingEntry(CPP_Symbol::kSymbolId, "Light accent"), "0 1092 'l-accent'", ""},
    {"FixedFlatIsTheLastEntry", of(tn_type::Symbol, {}, "major"), {},
        choosingEntry(CPP_Symbol::kSymbolId, "Fixed flat"),
        "0 1092 'key-flat'", ""},
    {"OctaveMarkKeepsItsIdentifier", of(tn_type::Symbol, {3}, "8va bassa"), {}, {}, "0 1092 '8va bassa'", ""},
    {"UnknownSymbolKeepsItsIdentifier", of(tn_type::Symbol, {}, "no-such-sign"), {}, {}, "0 1092 'no-such-sign'", ""},
    {"SlurRaisedToSixWords", of(tn_type::Slur, {100, 0, 0}, {}, 480),
        {{CPP_Slur::kViaId, "100"}, {CPP_Slur::kDurationId, "480"}},
        clicking({CPP_Slur::kDashedId}, {{CPP_Slur::kViaId, "50"}, {CPP_Slur::kDurationId, "240"}}),
        "0 1093 50,0,0,0,0,2 d240", ""},
    {"DashedTogglesOnlyItsBitAndEightWordsStay", of(tn_type::Slur, {1, 0, 0, 0, 0, 7, 0, 9}, {}, 96), {},
        clicking({CPP_Slur::kDashedId}), "0 1093 1,0,0,0,0,5,0,9 d96", ""},
    {"CrescendoBecomesDiminuendo", of(tn_type::Crescendo, {0, 4}, {}, 480), {{CPP_CrDecr::kDurationId, "480"}},
        clicking({CPP_CrDecr::kDiminuendoId}, {{CPP_CrDecr::kDurationId, "960"}}), "0 1094 1 d960", ""},
    {"DiminuendoBecomesCrescendo", of(tn_type::Crescendo, {3}, {}, 10), {}, clicking({CPP_CrDecr::kCrescendoId}),
        "0 1094 0 d10", ""},
    {"LineWithoutShapeStaysWithout", of(tn_type::Line, {0}, {}, 480), {}, typing({{CPP_Line::kDurationId, "20"}}),
        "0 1095 0 d20", ""},
    {"LineShapeChosen", of(tn_type::Line, {1}, {}, 480), {}, choosingEntry(CPP_Line::kShapeId, "Double above"),
        "0 1095 4 d480", ""},
    {"BracketLineKeepsItsStyle", of(tn_type::Line, {5}, {}, 480), {}, {}, "0 1095 5 d480", ""},
    {"OrnamentShapeChosen", of(tn_type::Ornament, {0}, {}, 240), {{CPP_Thrill::kDurationId, "240"}},
        choosingEntry(CPP_Thrill::kShapeId, "Mordent", typing({{CPP_Thrill::kDurationId, "120"}})), "0 1096 3 d120",
        ""},
    {"OrnamentShapeOutsideTheListKept", of(tn_type::Ornament, {9}, {}, 240), {}, {}, "0 1096 9 d240", ""},
    {"BeamSubdividedOnce", of(tn_type::Beam, {0, 0}, {}, 480), {{CPP_Beam::kDurationId, "480"}},
        clicking({CPP_Beam::kSubdivisionFlagId, CPP_Beam::kOnceId},
            {{CPP_Beam::kSubdivisionId, "3"}, {CPP_Beam::kDurationId, "240"}}),
        "0 1098 3,1 d240", ""},
    {"BeamSubdivisionTurnedOff", of(tn_type::Beam, {4, 1}, {}, 480), {{CPP_Beam::kSubdivisionId, "4"}},
        clicking({CPP_Beam::kSubdivisionFlagId}), "0 1098 0,1 d480", ""},
    {"BeatLineLength", of(tn_type::Beatline, {750}), {{CPP_BeatLine::kLengthId, "7.5 mm"}},
        typing({{CPP_BeatLine::kLengthId, "1 cm"}}), "0 1099 1000", ""},
    {"PlainStemBendedIsWrittenAsZero", of(tn_type::Stem, {100, 200, 300, 400, 500, 1}),
        {{kStemInner, "1 mm"}, {kStemOuter, "2 mm"}, {kStemMiddle, "3 mm"}, {kStemEnd, "4 mm"}, {kStemLength, "5 mm"}},
        typing({{kStemInner, "6 mm"}, {kStemOuter, "7 mm"}, {kStemMiddle, "8 mm"}, {kStemEnd, "9 mm"},
            {kStemLength, "1 cm"}}),
        "0 10A0 600,700,800,900,1000,0", ""},
    {"PlainStemArpeggioLowest", of(tn_type::Stem, {0, 0, 0, 0, 0}), {}, clicking({CPP_Stem::kLowestId}),
        "0 10A0 0,0,0,0,0,3", ""},
    {"BentStemKeepsItsWordsAndWritesItsPoints",
        withAttributes(of(tn_type::Stem, {1, 2}),
            {{"stem.bend.mode", "middle"}, {"stem.bend1.x", "10"}, {"stem.bend1.y", "20"},
                {"stem.bend1.strength", "900"}, {"stem.bend2.x", "30"}, {"stem.bend2.y", "40"},
                {"stem.bend2.strength", "800"}}),
        {{kStemInner, "10"}, {kStemOuter, "20"}, {kStemMiddle, "900"}, {kStemEnd, "30"}, {kStemLength, "40"}},
        typing({{kStemInner, "11"}, {kStemOuter, "21"}, {kStemMiddle, "901"}, {kStemEnd, "31"}, {kStemLength, "41"}}),
        "0 10A0 1,2",
        "stem.bend.mode=middle;stem.bend1=1;stem.bend1.strength=901;stem.bend1.x=11;stem.bend1.y=21;stem.bend2=1;"
        "stem.bend2.strength=800;stem.bend2.x=31;stem.bend2.y=41;"},
    {"BentStemWithoutAPointGetsOneAtTheNormalStrength",
        withAttributes(of(tn_type::Stem, {}), {{"stem.bend.mode", "end"}}), {{kStemInner, "0"}},
        typing({{kStemInner, "5"}, {kStemOuter, "6"}}), "0 10A0",
        "stem.bend.mode=end;stem.bend1=1;stem.bend1.x=5;stem.bend1.y=6;"},
    {"TextBlockKeepsTheBitsAboveItsShape", of(tn_type::RichText, {2000, 1000, 0x12}),
        {{CPP_Text::kWidthId, "2 cm"}, {CPP_Text::kHeightId, "1 cm"}},
        choosingEntry(CPP_Text::kShapeId, "Grouping line",
            typing({{CPP_Text::kWidthId, "30 mm"}, {CPP_Text::kHeightId, "5 mm"}})),
        "0 1091 3000,500,19", ""},
};

class NotationPage : public ::testing::TestWithParam<PageCase>, protected PageRun {};

TEST_P(NotationPage, ShowsTheElementAndOkWritesItBack)
{
    const PageCase& c = GetParam();
    auto shown = c.make();
    const int result = run(*shown, [&c](CPPDialog& page) {
        // The fields are compared before the change is made, so this covers loading and the
        // summary below covers writing.
        for (const auto& [id, text] : c.shown)
            EXPECT_EQ(commandstest::shownText(page, id), text) << id;
        if (c.change)
            c.change(page);
    });
    ASSERT_EQ(result, platform::kIdOk);
    // Accepted values must not raise a message on the way.
    EXPECT_TRUE(prompts.messages().empty());
    auto saved = applied(*shown);
    EXPECT_EQ(testdata::summary(*saved, 0), c.saved);
    EXPECT_EQ(attributesOf(*saved), c.attributes);
}

TEST_P(NotationPage, CancelLeavesTheElementAsItWas)
{
    const PageCase& c = GetParam();
    auto shown = c.make();
    // Taken before the dialog opens and made of words, text, duration and attributes, so a change
    // to either kind of data shows up.
    const std::string before = testdata::summary(*shown, 0) + attributesOf(*shown);
    const int result = run(*shown, [&c](CPPDialog& page) {
        // The same changes are made as for OK, so Cancel has something to throw away.
        if (c.change)
            c.change(page);
    }, platform::kIdCancel);
    EXPECT_EQ(result, platform::kIdCancel);
    EXPECT_EQ(testdata::summary(*shown, 0) + attributesOf(*shown), before);
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Pages, NotationPage, ::testing::ValuesIn(kPageCases),
    [](const ::testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

struct RefusedCase {
    const char* name;
    Make make;
    int id;
    const char* typed;
    const char* message;
};

// -1 is a readable number outside the range, so its message names the limits, up to the largest
// 32-bit integer. The other two are not numbers at all. The beam starts with a subdivision of 2,
// because with 0 its field would be disabled.
const RefusedCase kRefusedCases[] = {
    {"NegativeVia", of(tn_type::Slur, {0}), CPP_Slur::kViaId, "-1",
        "Please enter an integer between 0 and 2147483647."},
    {"DurationNotANumber", of(tn_type::Crescendo, {0}), CPP_CrDecr::kDurationId, "abc", "Please enter an integer."},
    {"SubdivisionNotANumber", of(tn_type::Beam, {2, 0}), CPP_Beam::kSubdivisionId, "x", "Please enter an integer."},
};

class RefusedNotationField : public ::testing::TestWithParam<RefusedCase>, protected PageRun {};

TEST_P(RefusedNotationField, KeepsTheDialogOpenWithTheStandardMessage)
{
    const RefusedCase& c = GetParam();
    auto shown = c.make();
    const int result = run(*shown, [&c](CPPDialog& page) {
        commandstest::typeText(page, c.id, c.typed);
        // The page's own script presses OK and then Cancel. The dialog has ended by the time run()
        // looks at the result, so it presses nothing more.
        page.Owner()->pressButton(platform::kIdOk);
        EXPECT_EQ(page.Owner()->resultId(), 0) << "still open";
        page.Owner()->pressButton(platform::kIdCancel);
    });
    EXPECT_EQ(result, platform::kIdCancel);
    // One refused OK gives one message, and Cancel adds none for the bad text still in the field.
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, c.message);
}

INSTANTIATE_TEST_SUITE_P(Pages, RefusedNotationField, ::testing::ValuesIn(kRefusedCases),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

class NotationPageDetail : public ::testing::Test, protected PageRun {};

TEST_F(NotationPageDetail, SymbolsOutsideTheListShowNoEntryAndAChosenOneItsGlyph)
{
    // The trailing call runs the maker at once and gives the element itself.
    auto octave = of(tn_type::Symbol, {}, "8va")();
    run(*octave, [](CPPDialog& page) {
        // An index of -1 means no entry is selected. The octave mark is a valid symbol, but the
        // list doesn't offer it, so the preview stays empty too.
        EXPECT_EQ(page.controlAs<QComboBox>(CPP_Symbol::kSymbolId)->currentIndex(), -1);
        EXPECT_EQ(page.controlAs<QComboBox>(CPP_Symbol::kSymbolId)->count(), 76);
        EXPECT_TRUE(page.controlAs<QLabel>(CPP_Symbol::kPreviewId)->text().isEmpty());
        page.controlAs<QComboBox>(CPP_Symbol::kSymbolId)->setCurrentIndex(19);
        // The preview shows the glyph as a character of its font, here a single backslash.
        EXPECT_EQ(page.controlAs<QLabel>(CPP_Symbol::kPreviewId)->text(), QStringLiteral("\\"));
        EXPECT_EQ(page.controlAs<QLabel>(CPP_Symbol::kPreviewId)->font().pointSize(), 18);
    });
    // The entry at index 19 is written as its identifier, replacing "8va".
    EXPECT_EQ(applied(*octave)->text, "staccato");
}

TEST_F(NotationPageDetail, SlurPositionsGoBackToTheirOwnWordsAndKeepTheTypedDuration)
{
    auto slur = of(tn_type::Slur, {0}, {}, 480)();
    run(*slur, [this](CPPDialog& page) {
        // Typed before the position dialog opens, to show that coming back from it doesn't reload
        // the old 480.
        commandstest::typeText(page, CPP_Slur::kDurationId, "123");
        // The second button edits the end, which the element keeps in its third position.
        runner.script([](platform::DialogBase& objpos) {
            // The reference kind doubles as the index of its tab, so choosing the tab chooses the
            // kind.
            objpos.controlAs<QTabWidget>(commands::CObjPosDialog::kTabsId)->setCurrentIndex(CObjPos::KindStaff);
            objpos.pressButton(platform::kIdOk);
        });
        // The click returns after the position dialog has closed, so the lines below see its
        // result.
        page.controlAs<QAbstractButton>(CPP_Slur::kEndId)->click();
        EXPECT_EQ(commandstest::shownText(page, CPP_Slur::kDurationId), "123");
        EXPECT_NE(page.controlAs<QLabel>(CPP_Slur::kEndTextId)->text(),
            page.controlAs<QLabel>(CPP_Slur::kStartTextId)->text());
    });
    auto saved = applied(*slur);
    EXPECT_EQ(saved->duration, 123);
    EXPECT_EQ(saved->pos[2].GetRefKind(), CObjPos::KindStaff);
    // The first two positions must not pick up the kind that was chosen for the end.
    EXPECT_NE(saved->pos[0].GetRefKind(), CObjPos::KindStaff);
    EXPECT_NE(saved->pos[1].GetRefKind(), CObjPos::KindStaff);
}

TEST_F(NotationPageDetail, BeamSubdivisionIsEnabledByItsFlag)
{
    // A first word of 0 means no subdivision, so the flag starts out cleared.
    auto beam = of(tn_type::Beam, {0, 0}, {}, 480)();
    run(*beam, [](CPPDialog& page) {
        EXPECT_FALSE(page.control(CPP_Beam::kSubdivisionId)->isEnabled());
        page.controlAs<QAbstractButton>(CPP_Beam::kSubdivisionFlagId)->click();
        EXPECT_TRUE(page.control(CPP_Beam::kSubdivisionId)->isEnabled());
    });
}

struct StemModeCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> attributes;
    const char* shape;                       // the first shape button's text
    // They stand in the order of kLabelIds, which the loop in the test goes through by index.
    std::vector<std::string> labels;         // the five labels, "-" for a hidden one
};

// The mode is matched whatever its case, as "END" and "Middle" show. One attribute of the second
// point is enough to bring up its two labels. The end mode needs two fields, and the plain stem
// uses all five.
const StemModeCase kStemModes[] = {
    {"EndInAnyCase", {{"stem.bend.mode", "END"}, {"stem.bend1.x", "5"}}, "Attributes: bended at end",
        {"Transition X:", "End height:", "-", "-", "-"}},
    {"MiddleWithOnePoint", {{"stem.bend.mode", "Middle"}}, "Attributes: bended at middle",
        {"Bend 1 X:", "Bend 1 Y:", "Bend 1 width:", "-", "-"}},
    {"MiddleWithTwoPoints", {{"stem.bend.mode", "middle"}, {"stem.bend2.x", "1"}}, "Attributes: bended at middle",
        {"Bend 1 X:", "Bend 1 Y:", "Bend 1 width:", "Bend 2 X:", "Bend 2 Y:"}},
    {"Plain", {}, "Bended stem", {"Distance inner:", "Distance outer:", "Height middle:", "Height end:", "Length:"}},
};

class StemMode : public ::testing::TestWithParam<StemModeCase>, protected PageRun {};

TEST_P(StemMode, LabelsFollowTheMode)
{
    const StemModeCase& c = GetParam();
    // The sixth word is 1, a bended stem, in each case, so the differences come from the
    // attributes alone.
    auto stem = withAttributes(of(tn_type::Stem, {0, 0, 0, 0, 0, 1}), c.attributes)();
    run(*stem, [&c](CPPDialog& page) {
        auto* shape = page.controlAs<QAbstractButton>(CPP_Stem::kBendedId);
        EXPECT_EQ(shape->text().toStdString(), c.shape);
        // This holds because each row that has attributes also sets a bend mode.
        const bool bendMode = !c.attributes.empty();
        EXPECT_EQ(shape->isEnabled(), !bendMode);
        EXPECT_EQ(page.control(CPP_Stem::kHighestId)->isVisible(), !bendMode);
        for (std::size_t i = 0; i < 5; ++i) {
            auto* label = page.controlAs<QLabel>(CPP_Stem::kLabelIds[i]);
            // isVisible() is true just while the dialog itself is on screen, so the labels have to
            // be read inside the script.
            EXPECT_EQ(label->isVisible() ? label->text().toStdString() : "-", c.labels[i]) << i;
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Pages, StemMode, ::testing::ValuesIn(kStemModes),
    [](const ::testing::TestParamInfo<StemModeCase>& info) { return std::string(info.param.name); });

TEST_F(NotationPageDetail, PlainStemArpeggioDisablesTheBendLengthsOnly)
{
    // The sixth word of 1 makes this a bended stem, for which the bend lengths are enabled.
    auto stem = of(tn_type::Stem, {0, 0, 0, 0, 0, 1})();
    run(*stem, [](CPPDialog& page) {
        EXPECT_TRUE(page.control(CPP_Stem::kEditIds[0])->isEnabled());
        page.controlAs<QAbstractButton>(CPP_Stem::kHighestId)->click();
        // The first three boxes are the inner and outer distance and the middle height, which
        // describe the bend. The end height and the length apply to an arpeggio too and stay
        // enabled.
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_FALSE(page.control(CPP_Stem::kEditIds[i])->isEnabled()) << i;
        EXPECT_TRUE(page.control(CPP_Stem::kEditIds[3])->isEnabled());
        EXPECT_TRUE(page.control(CPP_Stem::kEditIds[4])->isEnabled());
    });
    // The highest form is written as 2 in the sixth word; the lowest, in the table above, is 3.
    EXPECT_EQ(testdata::summary(*applied(*stem), 0), "0 10A0 0,0,0,0,0,2");
}

struct PictureCase {
    const char* shot;
    Make make;
};

class NotationPagePicture : public ::testing::TestWithParam<PictureCase>, protected PageRun {};

TEST_P(NotationPagePicture, ShowsEveryFieldInsideTheFrame)
{
    auto shown = GetParam().make();
    run(*shown, [this](CPPDialog& page) {
        CElemEdit& dialog = *page.Owner();
        EXPECT_GT(commandstest::distinctColours(commandstest::saveShot(dialog, GetParam().shot)), 4);
        const QWidget* frame = dialog.control(CElemEdit::kFrameId);
        for (const QWidget* field : page.findChildren<QWidget*>()) {
            // findChildren also goes into nested widgets, such as the parts inside a combo box.
            // Just the page's own visible children are measured, as hidden ones take no space in
            // the picture.
            if (field->isVisible() && field->parentWidget() == &page) {
                // The field's corner is converted to the frame's coordinates, and its whole
                // rectangle has to fit, so a field cut off at an edge fails too. The class name
                // tells which one it was.
                EXPECT_TRUE(frame->rect().contains(QRect(field->mapTo(frame, QPoint(0, 0)), field->size())))
                    << field->metaObject()->className();
            }
        }
    });
}

// The values are picked to fill the pages: the bent stem has an attribute of its second point, so
// its fourth and fifth fields are shown and measured as well.
const PictureCase kPictureCases[] = {
    {"elem_page_symbol", of(tn_type::Symbol, {}, "fermato-l")},
    {"elem_page_slur", of(tn_type::Slur, {100, 0, 0, 0, 0, 2}, {}, 480)},
    {"elem_page_crescendo", of(tn_type::Crescendo, {1}, {}, 480)},
    {"elem_page_line", of(tn_type::Line, {2}, {}, 480)},
    {"elem_page_ornament", of(tn_type::Ornament, {2}, {}, 240)},
    {"elem_page_beam", of(tn_type::Beam, {3, 1}, {}, 480)},
    {"elem_page_beat_line", of(tn_type::Beatline, {1200})},
    {"elem_page_stem", of(tn_type::Stem, {100, 200, 300, 400, 500, 1})},
    {"elem_page_bent_stem",
        withAttributes(of(tn_type::Stem, {}), {{"stem.bend.mode", "middle"}, {"stem.bend2.x", "3"}})},
    {"elem_page_text_block", of(tn_type::RichText, {3000, 1500, 4})},
};

// The picture's name is also the test's name, so it is limited to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Pages, NotationPagePicture, ::testing::ValuesIn(kPictureCases),
    [](const ::testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.shot); });

} // namespace
