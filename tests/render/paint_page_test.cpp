/*
 * Checks how the page painter treats single draw objects: which colours, texts and shapes they
 * get, and which of them appear on screen but not in print. A test first adds its element, if it
 * has one, then calls Prepare, then Object, then Paint. Prepare has to precede Object because it
 * sets the measure that Object attaches, and the element's index is looked up only once the
 * element is in the part. Paint makes a new canvas on each call but reads the same object list, so
 * one setup can be painted for both targets.
 */
#include "paint_fixture.h"
#include "render_test_support.h"

#include "model/element_views.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using paint_test::PaintFixture;
using paint_test::SegmentsAt;
using paint_test::RecordedOp;
using paint_test::RecordingCanvas;
using render_test::CaseName;
using Segments = std::vector<std::pair<int, int>>;

std::unique_ptr<CMIDIevent> NoteOfVoice(int voice)
{
    return build_test::note(0, 60, 480, 0, voice);
}

// Finds Fill operations only, by the operation's own colour; ellipses and polygons carry their
// colour in the brush and are not seen here.
bool HasFillOf(const RecordingCanvas& canvas, platform::ColorRef color)
{
    const auto fills = canvas.OpsOf(RecordedOp::Fill);
    return std::any_of(fills.begin(), fills.end(), [&](const RecordedOp& op) { return op.color == color; });
}

class PagePainting : public PaintFixture {};

TEST_F(PagePainting, ASelectedNoteIsHighlightedOnScreenOnly)
{
    CMIDIevent& note = AddElement(NoteOfVoice(0));
    Prepare();
    doc->Select(1, IndexOf(note), false, true);
    Object(-1, {1000, 1000, 1128, 1128}, "t", &note, 1, IndexOf(note)).anchor = {1064, 1064};

    const RecordingCanvas screen = Paint();
    ASSERT_FALSE(screen.Ops().empty());
    // The highlight must be the first operation, since it fills the same rectangle as the head and
    // would cover it if painted later.
    EXPECT_EQ(screen.Ops()[0].kind, RecordedOp::Fill);
    EXPECT_EQ(screen.Ops()[0].color, 0xFF8080u);
    EXPECT_EQ(screen.Ops()[0].rect, (platform::CanvasRect{1000, 1000, 1128, 1128}));
    EXPECT_FALSE(HasFillOf(Paint(platform::CanvasTarget::Printer), 0xFF8080));
}

struct OctaveSignCase {
    const char* name;
    int key;
    const char* sign; // empty: none
};

class OctaveSigns : public PaintFixture, public ::testing::WithParamInterface<OctaveSignCase> {};

// A note whose key lies left of the column is drawn octaves higher, with the
// sign under its head; one at its key has none.
TEST_P(OctaveSigns, StandUnderTheHeadsOfNotesDrawnHigher)
{
    CMIDIevent& note = AddElement(build_test::note(0, GetParam().key, 480));
    Prepare();
    Object(-1, {1000, 1000, 1128, 1128}, "t", &note, 1, IndexOf(note)).anchor = {1064, 1064};
    std::vector<std::string> texts;
    const RecordingCanvas printed = Paint(platform::CanvasTarget::Printer);
    for (const RecordedOp& op : printed.Ops()) {
        if (op.kind != RecordedOp::Text)
            continue;
        texts.push_back(op.text);
        ASSERT_EQ(op.points.size(), 1u);
        // This is the lower left corner of the object's rectangle; with top alignment the text
        // hangs from the head's bottom edge.
        EXPECT_EQ(op.points[0].x, 1000);
        EXPECT_EQ(op.points[0].y, 1128);
        EXPECT_EQ(op.flags, platform::AlignLeft | platform::AlignTop);
    }
    // A row without a sign expects an empty list, so a stray text of any wording fails it too.
    EXPECT_EQ(texts, *GetParam().sign == '\0' ? std::vector<std::string>{}
                                               : std::vector<std::string>{GetParam().sign});
}

// The shift goes in whole octaves of 12 keys, as many as it takes to reach the column. Key 30
// needs one and lands on 42. Key 20 needs two and lands on 44, because one would leave it at 32,
// still left of the column. Key 36 is already inside and stays.
INSTANTIATE_TEST_SUITE_P(Keys, OctaveSigns,
    ::testing::Values(OctaveSignCase{"AtItsKey", 36, ""}, OctaveSignCase{"AnOctaveBelowTheColumn", 30, "8va bassa"},
        OctaveSignCase{"TwoOctavesBelow", 20, "15ma bassa"}),
    CaseName{});

struct VoiceColourCase {
    const char* name;
    int voice;
    int colorize;
    int handler;
    platform::ColorRef colour;
};

class VoiceColours : public PaintFixture, public ::testing::WithParamInterface<VoiceColourCase> {};

TEST_P(VoiceColours, ComeFromTheVoiceProfiles)
{
    const VoiceColourCase& c = GetParam();
    // The attribute holds the colour as a decimal number: 255 is 0x0000FF and 65280 is 0x00FF00,
    // the values the table expects.
    Part(0).Add(AddMode::Insert, paint_test::profile("VOICE6", CED_Profile::AspectFont, {{"fcolor", "255"}}));
    Part(0).Add(AddMode::Insert, paint_test::profile("VOICE9", CED_Profile::AspectFont, {{"fcolor", "65280"}}));
    CMIDIevent& note = AddElement(NoteOfVoice(c.voice));
    Prepare();
    paint.colorizeVoices = c.colorize;
    paint.activeHandler = c.handler;
    Object(-1, {1000, 1000, 1128, 1128}, "u", &note, 1, IndexOf(note)).anchor = {1064, 1064};

    const auto heads = Paint().OpsOf(RecordedOp::Ellipse);
    ASSERT_FALSE(heads.empty());
    EXPECT_EQ(heads[0].brush.color, c.colour);
}

// The profile number is not simply the voice number: voice 2 takes its colour from VOICE6, while
// voice 9 takes VOICE9. A voice without a profile falls back to black. The value 2 for colorize
// leaves colouring off, so the setting is not a plain zero or non-zero switch. Under the note
// handler the grey of an inactive part wins over the voice colour.
INSTANTIATE_TEST_SUITE_P(Voices, VoiceColours,
    ::testing::Values(VoiceColourCase{"voice2TakesVOICE6", 2, 1, tn_handler::Idle, 0x0000FF},
        VoiceColourCase{"voice9TakesVOICE9", 9, 1, tn_handler::Idle, 0x00FF00},
        VoiceColourCase{"voice0StaysBlack", 0, 1, tn_handler::Idle, 0},
        VoiceColourCase{"voice3WithoutProfileIsBlack", 3, 1, tn_handler::Idle, 0},
        VoiceColourCase{"notColouredWhenOff", 2, 2, tn_handler::Idle, 0},
        VoiceColourCase{"inactivePartGreyUnderNoteHandler", 2, 1, tn_handler::Note, 0x969696}),
    CaseName());

struct ScreenOnlyCase {
    const char* name;
    std::int32_t kind;
    const char* label;
    std::function<std::unique_ptr<CMIDIevent>()> element;
};

class ScreenOnlyKinds : public PaintFixture, public ::testing::WithParamInterface<ScreenOnlyCase> {};

TEST_P(ScreenOnlyKinds, ShowOnScreenAndAreAbsentInPrint)
{
    const ScreenOnlyCase& c = GetParam();
    // A row whose factory is nullptr converts to an empty function; its object then stands without
    // an element and takes index -1.
    CMIDIevent* e = c.element ? &AddElement(c.element()) : nullptr;
    Prepare();
    Object(c.kind, {1000, 1000, 3000, 1200}, c.label, e, 1, e ? IndexOf(*e) : -1);
    // The screen check comes with the print check because an object that is never drawn at all
    // would pass the second one alone.
    EXPECT_FALSE(Paint().Ops().empty());
    EXPECT_TRUE(Paint(platform::CanvasTarget::Printer).Ops().empty());
}

std::unique_ptr<CMIDIevent> HiddenMeter()
{
    auto e = build_test::meter(0, 3, 2);
    AsTimeSig(*e).SetInvisible(1);
    // Assigned last, so the element ends with a word count of 5 whatever the calls before it left
    // there.
    e->ndata = 5;
    return e;
}

INSTANTIATE_TEST_SUITE_P(Kinds, ScreenOnlyKinds,
    ::testing::Values(ScreenOnlyCase{"hiddenBeatNumber", tn_type::TimeSig, "3", HiddenMeter},
        ScreenOnlyCase{"silverRhythmMark", tn_kind::HBar, "H", nullptr},
        ScreenOnlyCase{"measureBreak", tn_type::MeasureBreak, "x", nullptr},
        ScreenOnlyCase{"elementCode", tn_kind::GenEvent, nullptr,
            [] { return build_test::element(tn_type::Template, 0, {}, "DEF"); }},
        ScreenOnlyCase{"slurHandle", tn_type::Slur, nullptr,
            [] { return build_test::element(tn_type::Slur, 0, {0, 0, 0, 0, 0, 0}); }}),
    CaseName());

TEST_F(PagePainting, AHiddenBeatNumberIsSilverWithoutALine)
{
    CMIDIevent& meter = AddElement(HiddenMeter());
    Prepare();
    Object(tn_type::TimeSig, {1000, 1000, 3000, 1200}, "3", &meter, 1, IndexOf(meter));
    const RecordingCanvas screen = Paint();
    ASSERT_EQ(screen.OpsOf(RecordedOp::Text).size(), 1u);
    EXPECT_EQ(screen.OpsOf(RecordedOp::Text)[0].color, 0xC0C0C0u);
    EXPECT_TRUE(screen.OpsOf(RecordedOp::Line).empty());
}

TEST_F(PagePainting, ElementCodesShowTheirFirstTwoLettersAfterTheColon)
{
    CMIDIevent& e = AddElement(build_test::element(tn_type::Template, 0, {}, "DEF"));
    Prepare();
    Object(tn_kind::GenEvent, {1000, 1000, 1400, 1200}, nullptr, &e, 1, IndexOf(e));
    const auto texts = Paint().OpsOf(RecordedOp::Text);
    ASSERT_EQ(texts.size(), 1u);
    // The letters come from the element's type, Template, and not from its name, which would give
    // "DE".
    EXPECT_EQ(texts[0].text, "Te");
    EXPECT_TRUE(texts[0].opaqueBackground);
    EXPECT_EQ(texts[0].color, 0xFFFFFFu);
}

TEST_F(PagePainting, EveryObjectStartsFromTheSameFontAndPen)
{
    Prepare();
    // A label kind without a rule of its own, after an object that changes
    // the font, the colour and the alignment.
    Object(tn_type::MeasureBreak, {1000, 1000, 1400, 1200}, "x");
    // The break leaves no Text operation, so the only label recorded belongs to this object. Paint
    // sorts the list first, and the break has to come out ahead of this object for its font,
    // colour and alignment to be able to leak into the label. The expected values are the starting
    // state: black, centred on the baseline, in the default face.
    Object(tn_type::Margins, {1000, 2000, 1400, 2200}, "m").anchor = {1200, 2100};
    const RecordingCanvas screen = Paint();
    const auto labels = screen.OpsOf(RecordedOp::Text);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, "m");
    EXPECT_EQ(labels[0].color, 0u);
    EXPECT_EQ(labels[0].flags, platform::AlignBaseline | platform::AlignCenter);
    EXPECT_EQ(labels[0].font.face, "Times New Roman");
}

} // namespace
