// Texts: placeholders, chord names, placement by reference kind, lyrics,
// markers, beat numbers of time signatures and code labels.
#include "view_fixture.h"

#include "platform/text_metrics.h"
#include "render/text_format.h"
#include "render/text_spacing.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using build_test::element;
using build_test::meter;
using build_test::note;
using build_test::ViewFixture;
using Strings = std::vector<std::string>;

class Texts : public ViewFixture {
protected:
    Strings Labels(std::int32_t kind) const
    {
        // A missing label becomes an empty string, because a std::string must not be built from a
        // null pointer.
        Strings labels;
        for (const CTirvonDrawObject* o : OfKind(kind))
            labels.push_back(o->label != nullptr ? o->label : "");
        return labels;
    }
    const CTirvonDrawObject* FirstOf(std::int32_t kind) const
    {
        // Null when there is no such object, so callers assert before they use the result.
        const auto all = OfKind(kind);
        return all.empty() ? nullptr : all.front();
    }
};

TEST_F(Texts, PlaceholdersExpandToPagesTitlesNamesAndComments)
{
    Add(0, element(tn_type::Title, 0, {}, "Sonata"));
    doc->SetPathName("/home/me/scores/Sonata in C.tnc");
    Build(200 * kBar);
    const int last = view->GetLastPage();
    // The cases ask for page index 2, so the score has to be long enough to have a third page.
    ASSERT_GE(last, 2);
    const CVisMeasure& m = Measures().GetMeasure(3);
    struct Case {
        const char* text;
        std::string expanded;
    };
    // Page and measure indices count from zero and are printed from one: page 2 gives "3" and
    // measure 3 gives "4". %P is the number of pages, while %Q is one less. An unclosed comment
    // swallows the rest of the text, a lone % at the end stays, and an unknown letter loses only
    // its %.
    for (const Case& c : {Case{"%p/%P", "3/" + std::to_string(last + 1)}, Case{"%Q", std::to_string(last)},
             Case{"%T: %F", "Sonata: Sonata in C"}, Case{"bar %m of %M", "bar 4 of 200"},
             Case{"100%% %{a comment}done", "100% done"}, Case{"open %{ comment", "open "}, Case{"end %", "end %"},
             Case{"%x", "x"}})
        EXPECT_EQ(view->ExpandTextPlaceholders(c.text, &m, 2), c.expanded) << c.text;
    EXPECT_EQ(view->ExpandTextPlaceholders("%p", nullptr), "%p") << "no measure: unchanged";
}

TEST(ChordText, SignsAndTheUnderlinedBassLetter)
{
    platform::FixedTextMetrics metrics;
    const platform::FontSpec font{"Any", 100};
    struct Case {
        const char* text;
        std::string formatted;
        int underline;
    };
    // A "b" turns into a flat only after a note letter, so "xb" stays. The closing "_" and "="
    // underline the bass letter once or twice and need the slash before it: "C_" is left alone.
    for (const Case& c : {Case{"F#m", "F\u266Fm", 0}, Case{"Bb7", "B\u266D7", 0}, Case{"eb", "e\u266D", 0},
             Case{"xb", "xb", 0}, Case{"/C_", "/C\u0332", 0}, Case{"/C=", "/C\u0333", 0}, Case{"C_", "C_", 0}}) {
        const SChordText t = FormatChordText(c.text, &metrics, &font);
        EXPECT_EQ(t.text, c.formatted) << c.text;
        EXPECT_EQ(t.underline, c.underline) << c.text;
    }
    // When the font lacks the combining underline, the text comes back without it and the caller
    // has to draw the line itself.
    metrics.SetMissingGlyph(U'\u0332');
    const SChordText handedOut = FormatChordText("/Cb_", &metrics, &font);
    EXPECT_EQ(handedOut.text, "/C\u266D");
    EXPECT_EQ(handedOut.underline, 1);
    // Position 1 is the C after the slash, so the flat that follows is not underlined.
    EXPECT_EQ(handedOut.underlineIndex, 1);
}

TEST_F(Texts, LyricIsMeasuredWithItsHyphenOrWithoutItsTrailingSpace)
{
    Add(1, element(tn_type::Lyric, 0, {}, "la"));
    Add(1, element(tn_type::Lyric, 480, {}, "la "));
    Build(kBar);
    const auto lyrics = OfKind(tn_type::Lyric);
    ASSERT_EQ(lyrics.size(), 2u);
    // The checks below count characters, which works because the test's text metrics give each of
    // them the same width.
    const std::int32_t one = view->MeasureTextExtent(*lyrics[0]->element, "x").width;
    // "la" is measured as three characters because of its hyphen, and "la " as two. The labels
    // themselves stay as entered.
    EXPECT_EQ(std::abs(lyrics[0]->rect.Width()), 3 * one);
    EXPECT_EQ(std::abs(lyrics[1]->rect.Width()), 2 * one);
    EXPECT_EQ(Labels(tn_type::Lyric), (Strings{"la", "la "}));
}

TEST_F(Texts, LaterVoltaAlsoMarksTheRepeatOfTheMeasureBefore)
{
    // The view is created by hand afterwards, since Build would run the normalisation again on the
    // markers added here.
    LayOut(4 * kBar);
    // Added after the normalisation, which turns such markers into marker lines.
    Add(1, element(tn_type::Marker, kBar, {}, "repeat-2"));
    Add(1, element(tn_type::Marker, 2 * kBar, {}, "repeat-1"));
    Add(1, element(tn_type::Marker, 3 * kBar, {}, "repeat-start"));
    view = std::make_unique<CTirvonCoreView>(*doc, settings, metrics);
    view->Rebuild();
    Strings labels;
    for (const CTirvonDrawObject* o : OfKind(tn_type::Marker))
        labels.push_back(std::string(o->label) + "@" + std::to_string(o->measure->index));
    // Sorting makes the check independent of drawing order. "-" sorts before "@", which puts the
    // plain "repeat" last.
    std::sort(labels.begin(), labels.end());
    // Only "repeat-2" gives a second marker, the "repeat" in measure 0. The first volta and the
    // repeat start leave the measure before them as it is.
    EXPECT_EQ(labels, (Strings{"repeat-1@2", "repeat-2@1", "repeat-start@3", "repeat@0"}));
}

TEST_F(Texts, MarkerNamingItsPlaceGetsATextRightOfTheBarLine)
{
    LayOut(2 * kBar);
    Add(1, element(tn_type::Marker, kBar, {}, "Chorus"));
    Add(1, element(tn_type::Marker, kBar, {}, "repeat"));
    view = std::make_unique<CTirvonCoreView>(*doc, settings, metrics);
    view->Rebuild();
    const auto names = OfKind(tn_kind::MarkerText);
    // "repeat" stands at the same tick but is a sign and not a name, so it gets no text.
    ASSERT_EQ(names.size(), 1u);
    EXPECT_STREQ(names[0]->label, "Chorus");
    const CVisMeasure& m = *names[0]->measure;
    EXPECT_EQ(m.index, 1);
    EXPECT_EQ(names[0]->rect.left, m.barRightX + kTextGap);
    // Halving whole numbers can be off by one, hence the tolerance.
    EXPECT_NEAR((names[0]->rect.top + names[0]->rect.bottom) / 2, m.TickToY(kBar), 1);
}

TEST_F(Texts, SixEightNumbersItsBeatsInGroupsOfThree)
{
    // The last number is a power of two: 3 means eighths, so a beat is 240 ticks and a measure
    // 1440.
    Add(0, meter(0, 6, 3));
    Build(2 * 1440);
    Strings beats;
    for (const CTirvonDrawObject* o : OfKind(tn_type::TimeSig))
        if (o->measure->index == 0)
            beats.push_back(std::string(o->label) + "@" + std::to_string(o->tick));
    // The closing "1@1440" is the first beat of the next measure, yet it belongs to measure 0.
    EXPECT_EQ(beats, (Strings{"1@0", "2@240", "3@480", "1@720", "2@960", "3@1200", "1@1440"}));
    Strings groups;
    for (const CTirvonDrawObject* o : OfKind(tn_kind::TSig))
        if (o->tick < 1440)
            groups.push_back(std::string(o->label) + "@" + std::to_string(o->tick));
    // The groups are counted separately: three eighths last 720 ticks, so the second group starts
    // there.
    EXPECT_EQ(groups, (Strings{"1@0", "2@720"}));
}

TEST_F(Texts, ThreeFourNumbersTheNextMeasuresFirstBeatUnlessItIsTheLast)
{
    Add(0, meter(0, 3, 2));
    Build(2 * 1440);
    Strings beats;
    for (const CTirvonDrawObject* o : OfKind(tn_type::TimeSig))
        beats.push_back(std::string(o->label) + "@" + std::to_string(o->tick));
    // Measures are not filtered here, so the list also shows that nothing is numbered after tick
    // 1440.
    EXPECT_EQ(beats, (Strings{"1@0", "2@480", "3@960", "1@1440"}));
}

// Beats closer than a number is high: the inner numbers that would touch
// the one above or the closing one are left out, the first and the closing
// one stay.
TEST_F(Texts, CrowdedBeatNumbersNeverTouch)
{
    Add(0, meter(0, 9, 6)); // nine sixty-fourths: beats of 30 ticks
    Build(100 * 270);        // many measures: each gets little room
    std::vector<const CTirvonDrawObject*> beats;
    for (const CTirvonDrawObject* o : OfKind(tn_type::TimeSig))
        if (o->measure->index == 0)
            beats.push_back(o);
    ASSERT_GE(beats.size(), 2u);
    // Nine beats and the closing one would make ten.
    EXPECT_LT(beats.size(), 10u) << "some numbers give way";
    EXPECT_EQ(std::string(beats.front()->label) + "@" + std::to_string(beats.front()->tick), "1@0");
    EXPECT_EQ(std::string(beats.back()->label) + "@" + std::to_string(beats.back()->tick), "1@270");
    // Relies on the objects coming in tick order, from top to bottom. Edges may meet but not
    // overlap.
    for (std::size_t i = 1; i < beats.size(); ++i)
        EXPECT_LE(beats[i - 1]->rect.bottom, beats[i]->rect.top) << beats[i]->label << "@" << beats[i]->tick;
}

TEST_F(Texts, CodeLabelsOfOneTickStandSideBySideAndStartAgainInEachPart)
{
    // Code labels are off unless this is set, and the view reads it when it is built.
    settings.setInt("Settings", "ViewCodes", 1);
    Add(0, element(tn_type::Tempo, kBar, {7, 161, 32}));
    Add(0, element(tn_type::BeatlineCfg, kBar, {1}));
    Add(1, element(tn_type::Tempo, kBar, {7, 161, 32}));
    Build(3 * kBar);
    // The automatic beam of the first measure has its label at tick 0.
    std::vector<const CTirvonDrawObject*> labels;
    for (const CTirvonDrawObject* o : OfKind(tn_kind::GenEvent)) {
        if (!IsAutomaticBeam(*o->element))
            labels.push_back(o);
    }
    ASSERT_EQ(labels.size(), 3u);
    std::vector<const CTirvonDrawObject*> global;
    const CTirvonDrawObject* own = nullptr;
    // Both arms have to be void, as push_back is, hence the cast around the assignment.
    for (const CTirvonDrawObject* o : labels)
        (o->part == 0 ? global.push_back(o) : void(own = o));
    ASSERT_EQ(global.size(), 2u);
    const std::int32_t edge = global[0]->measure->barRightX + 100;
    // Which of the two labels comes first is left open: one starts 100 right of the bar line and
    // the other 60 after the first one's end.
    EXPECT_EQ(std::min(global[0]->rect.left, global[1]->rect.left), edge);
    EXPECT_EQ(std::max(global[0]->rect.left, global[1]->rect.left),
        std::min(global[0]->rect.right, global[1]->rect.right) + 60);
    ASSERT_NE(own, nullptr);
    // The label of part 1 is back at the same edge, although the global labels at this tick
    // already stand there.
    EXPECT_EQ(own->rect.left, edge);
}

TEST_F(Texts, FingeringAtABlackKeyMovesOneGridAwayFromThePreviousNote)
{
    Add(1, note(0, 60, 480));
    auto finger = element(tn_type::Text, 480, {}, "2");
    finger->profile = "FINGER";
    finger->pos[0].Set(CObjPos::KindNote, 61, 0, 0, 0, false);
    Add(1, std::move(finger));
    Build(kBar);
    const CTirvonDrawObject* text = FirstOf(tn_type::Text);
    ASSERT_NE(text, nullptr);
    int side = 2;
    const SPageRect key = view->GetNoteRectAt(1, 61, false, 480, side);
    // The previous note, 60, lies left of key 61, so the fingering moves right by one grid of 64.
    EXPECT_EQ((text->rect.left + text->rect.right) / 2 - (key.left + key.right) / 2, 64);
}

TEST_F(Texts, PageTextWithNegativeOffsetsStandsFromTheRightAndBottomEdges)
{
    auto text = element(tn_type::Text, 0, {}, "corner");
    text->pos[0].Set(CObjPos::KindPage, 0, 0, -1000, -800, false);
    Add(0, std::move(text));
    Build(kBar);
    const CTirvonDrawObject* placed = FirstOf(tn_type::Text);
    ASSERT_NE(placed, nullptr);
    // The negative x offset places the text's right edge, but the negative y offset places its
    // top.
    EXPECT_EQ(placed->rect.right, doc->GetPageWidth() - 1000);
    // Rules out a rectangle whose left and right are swapped.
    EXPECT_GT(placed->rect.Width(), 0);
    EXPECT_EQ(placed->rect.top, doc->GetPageHeight() - 800);
}

TEST_F(Texts, TempoRangeGetsOneBandPerColumnRun)
{
    auto range = element(tn_type::Text, 0, {}, "rit.");
    range->SetAttrInt("tempo.range", 1);
    range->duration = 3 * kBar;
    Add(0, std::move(range));
    Build(4 * kBar);
    const auto bands = OfKind(tn_kind::TempoRange);
    // The three measures stand in one column, so a single band covers them all.
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_EQ(bands[0]->rect.top, Measures().GetMeasure(0).TickToY(0));
    // Tick 3 * kBar is asked of measure 2, where it is the lower edge. Measure 3 would give its
    // own upper edge.
    EXPECT_EQ(bands[0]->rect.bottom, Measures().GetMeasure(2).TickToY(3 * kBar));
    EXPECT_EQ(bands[0]->rect.Width(), 500);
}

} // namespace

namespace {

TEST_F(Texts, PlacementByReferenceKind)
{
    struct Case {
        const char* name;
        int kind;
        int sub;
        int refOffset;
        // The expected left and right edges from the measure, the band and
        // the stem line at the tick.
        std::function<std::pair<std::int32_t, std::int32_t>(const CVisMeasure&, const SBarLayoutInfo&,
            const SPageRect&, std::int32_t)>
            edges;
    };
    // The system's edges are the bar line's ends, while the staff's left is relative to barLeftX.
    // A text at the stem is centred on its reference point and does not stand beside it. Its right
    // edge is computed as left plus width, so an odd width loses nothing: 7 gives 3 to the left
    // and 4 to the right.
    const std::vector<Case> cases{
        {"left of the system", CObjPos::KindSystem, 0, 100,
            [](const CVisMeasure& m, const SBarLayoutInfo&, const SPageRect&, std::int32_t w) {
                return std::pair{m.barLeftX - 100 - w, m.barLeftX - 100};
            }},
        {"right of the system", CObjPos::KindSystem, 1, 100,
            [](const CVisMeasure& m, const SBarLayoutInfo&, const SPageRect&, std::int32_t w) {
                return std::pair{m.barRightX + 100, m.barRightX + 100 + w};
            }},
        {"left of the staff", CObjPos::KindStaff, 0, 50,
            [](const CVisMeasure& m, const SBarLayoutInfo& b, const SPageRect&, std::int32_t w) {
                return std::pair{m.barLeftX + b.leftX - 50 - w, m.barLeftX + b.leftX - 50};
            }},
        {"right of the stem", CObjPos::KindStem, 1, 40,
            [](const CVisMeasure&, const SBarLayoutInfo&, const SPageRect& stem, std::int32_t w) {
                return std::pair{stem.right + 40 - w / 2, stem.right + 40 - w / 2 + w};
            }},
    };
    // Each case in a measure of its own, so that no two texts share a spot.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::int32_t tick = static_cast<std::int32_t>(i) * kBar;
        // The note supplies the stem that the lookup below has to find at this tick.
        Add(1, note(tick, 60, 480));
        auto text = element(tn_type::Text, tick, {}, "abc");
        text->pos[0].Set(cases[i].kind, cases[i].refOffset, cases[i].sub, 0, 0, false);
        // The index travels with the element, so each drawn text finds its case whatever the
        // drawing order.
        text->attributes["case"] = std::to_string(i);
        Add(1, std::move(text));
    }
    Build(static_cast<std::int32_t>(cases.size()) * kBar);
    for (const CTirvonDrawObject* o : OfKind(tn_type::Text)) {
        const Case& c = cases[static_cast<std::size_t>(o->element->GetAttrInt("case"))];
        const CTirvonDrawObject* stem = view->GetStemLayout().FindStemAt(1, o->element->time);
        ASSERT_NE(stem, nullptr);
        const SPageRect stemRect = stem->rect;
        const auto [left, right] = c.edges(*o->measure, Bands().GetBand(0), stemRect, o->rect.Width());
        EXPECT_EQ(o->rect.left, left) << c.name;
        EXPECT_EQ(o->rect.right, right) << c.name;
        // Only a text at the stem is centred on the stem's rectangle; the others are centred on
        // the tick.
        const std::int32_t centre
            = c.kind == CObjPos::KindStem ? (stemRect.top + stemRect.bottom) / 2 : o->measure->TickToY(o->element->time);
        EXPECT_NEAR((o->rect.top + o->rect.bottom) / 2, centre, 1) << c.name << ": centred on the tick";
    }
}

} // namespace
