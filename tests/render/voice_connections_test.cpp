// Voice connections: which successive notes of a voice are joined, how they
// are drawn, selected and hidden.
#include "view_fixture.h"

#include "render/element_words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

namespace {

using build_test::element;
using build_test::note;
using build_test::ViewFixture;

// Each note gets the same 480, which is also the step between the start times in most tests. The
// last two arguments change places on the way to note(), so a caller gives the voice first and may
// leave out the shape.
std::unique_ptr<CMIDIevent> voiced(int time, int key, int voice, int shape = 0)
{
    return note(time, key, 480, shape, voice);
}

class VoiceConnections : public ViewFixture {
protected:
    // The setting has to be on before a test calls Build, because the connections are made while
    // the draw objects are built.
    VoiceConnections() { settings.setInt("Settings", "VoiceConnections", 1); }

    // Reads the view's list afresh at each call, so a test can count again after an edit or a
    // rebuild.
    std::vector<const CTirvonDrawObject*> Links() const { return OfKind(tn_kind::VoiceLink); }
    // The band gives x from the measure's left edge, while a link's rect is in page coordinates,
    // so the left edge is added. It takes measure 0, so it fits only notes of the first bar.
    std::int32_t KeyX(int key) { return Bands().GetNotePoint(key, 0).x + Measures().GetMeasure(0).measureRect.left; }
};

TEST_F(VoiceConnections, VoiceMovingToTheOtherHandIsJoinedOnce)
{
    // Voice 1 goes from key 64 in part 1 to key 55 in the second part of the same band. The link
    // is filed under the part of its start note, hence part 1 below.
    const int left = AddPart(0, true);
    Add(1, voiced(0, 64, 1));
    Add(left, voiced(480, 55, 1));
    Add(1, voiced(0, 72, 2));
    Add(1, voiced(480, 74, 2)); // stays in its part without crossing: no connection
    Build(kBar);
    const auto links = Links();
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0]->part, 1);
    EXPECT_EQ(links[0]->element, nullptr);
    EXPECT_EQ(links[0]->layer, tn_layer::Background);
}

// Voice 1 starts below voice 2 (60 against 64) and ends above it (67 against 62). Neither voice
// leaves its part, so the crossing alone calls for the two lines.
TEST_F(VoiceConnections, CrossingVoicesOfOnePartAreBothJoined)
{
    Add(1, voiced(0, 60, 1));
    Add(1, voiced(480, 67, 1));
    Add(1, voiced(0, 64, 2));
    Add(1, voiced(480, 62, 2));
    Build(kBar);
    EXPECT_EQ(Links().size(), 2u);
}

TEST_F(VoiceConnections, UnisonIsDrawnBesideTheSharedKeyOnEachVoicesSide)
{
    // Each voice has four notes and so three successive pairs, which makes six links. The voices
    // meet on key 64 at 480 and 960 and part again at 1440.
    for (const auto& [time, low, high] :
        std::vector<std::tuple<int, int, int>>{{0, 60, 67}, {480, 64, 64}, {960, 64, 64}, {1440, 62, 67}}) {
        Add(1, voiced(time, low, 1));
        Add(1, voiced(time, high, 2));
    }
    Build(kBar);
    const auto links = Links();
    ASSERT_EQ(links.size(), 6u);
    int lowerSide = 0;
    int higherSide = 0;
    for (const CTirvonDrawObject* link : links) {
        const CMIDIevent* from = Part(1).GetAt(link->index);
        // Only the links that start at time 0 run into the first unison from different keys. The
        // link's index leads back to its start note, which tells the time and the voice.
        if (from->time != 0)
            continue;
        if (tn_words::NoteVoice(*from) == 1)
            lowerSide = link->rect.right - KeyX(64);
        else
            higherSide = link->rect.right - KeyX(64);
    }
    // One band size is 64 here, and 1.5 * 64 = 96. Voice 1 comes from the lower key 60 and ends
    // left of the shared key, voice 2 comes from 67 and ends right of it. Had no link started at
    // time 0, both values would still be 0 and fail.
    EXPECT_EQ(lowerSide, -96) << "one and a half band sizes to the left";
    EXPECT_EQ(higherSide, 96);
}

TEST_F(VoiceConnections, ChordsGraceNotesAndKeySignatureNotesTakeNoPart)
{
    // The chord, the grace note and the key signature note all stand in the other hand. If one of
    // them were taken as the voice's next note, the change of part would give a link and the list
    // would not be empty.
    const int left = AddPart(0, true);
    Add(1, voiced(0, 64, 1));
    Add(left, voiced(480, 50, 1));
    Add(left, voiced(480, 52, 1)); // the voice plays a chord: no representative
    Add(1, voiced(960, 64, 1));
    Add(left, voiced(1200, 40, 1, WordOf(NoteShape::Grace)));
    auto key = voiced(1440, 41, 1);
    key->attributes["alterated"] = "b";
    Add(left, std::move(key));
    Build(kBar);
    EXPECT_TRUE(Links().empty());
}

TEST_F(VoiceConnections, NothingWithoutTheSettingAndNothingAcrossBands)
{
    Add(0, element(tn_type::StaffSetup, 0, {}, "Right,40,80,1000,64:Left,20,60,1000,64"));
    const int otherBand = AddPart(1, true);
    Add(1, voiced(0, 64, 1));
    Add(otherBand, voiced(480, 40, 1));
    Build(kBar);
    EXPECT_TRUE(Links().empty()) << "parts of different bands";
    settings.setInt("Settings", "VoiceConnections", 0);
    // With the part in band 0 the bands no longer keep the notes apart, so the second check rests
    // on the setting.
    Part(otherBand).band = 0;
    view->RebuildDrawObjects();
    EXPECT_TRUE(Links().empty()) << "switched off";
}

class HiddenConnections : public VoiceConnections {
protected:
    // The voice goes from part 1 to the other hand at 480 and back at 960, which gives two
    // connections. The base constructor has already switched the setting on.
    HiddenConnections()
    {
        const int left = AddPart(0, true);
        Add(1, voiced(0, 64, 1));
        Add(left, voiced(480, 55, 1));
        Add(1, voiced(960, 64, 1));
    }
};

TEST_F(HiddenConnections, HiddenStartNoteDrawsNoConnectionTheOthersRemain)
{
    // The mark sits on the note where a connection starts. The note at 480 ends the hidden
    // connection but starts the next one, so that one stays, under part 2.
    Part(1).GetAt(0)->attributes["voice.connection.hidden"] = "*";
    Build(kBar);
    const auto links = Links();
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0]->part, 2);
}

TEST_F(HiddenConnections, HidingIsOneUndoStepAndUndoBringsTheConnectionBack)
{
    Build(kBar);
    ASSERT_EQ(Links().size(), 2u);
    const CTirvonDrawObject* first = Links()[0];
    const int changes = doc->GetChangeCounter();
    ASSERT_TRUE(doc->HideVoiceConnection(first->part, first->index));
    EXPECT_EQ(doc->GetChangeCounter(), changes + 1);
    EXPECT_EQ(doc->GetUndoText(), "Delete selection");
    // No Build comes between, so the view has to follow the document's change by itself, and again
    // after Undo.
    EXPECT_EQ(Links().size(), 1u);
    doc->Undo();
    EXPECT_EQ(Links().size(), 2u);
    const int undone = doc->GetChangeCounter();
    const auto& elements = Part(first->part).GetElements();
    // The part also holds elements that the test did not add, so the beam's index is searched for.
    const auto beam = std::find_if(
        elements.begin(), elements.end(), [](const auto& e) { return e->type == tn_type::Beam; });
    ASSERT_NE(beam, elements.end()) << "the automatic beam of the measure";
    EXPECT_FALSE(doc->HideVoiceConnection(first->part, static_cast<int>(beam - elements.begin()))) << "only notes";
    // GetSize() is one past the last index. Both refused calls must leave the change counter as it
    // stood after the undo.
    EXPECT_FALSE(doc->HideVoiceConnection(first->part, Part(first->part).GetSize()));
    EXPECT_EQ(doc->GetChangeCounter(), undone);
}

TEST_F(HiddenConnections, PointWithinFourPixelsSelectsTheConnectionAndClearsTheSelection)
{
    Build(kBar);
    doc->Select(1, 0, false, true);
    ASSERT_FALSE(Links().empty());
    const CTirvonDrawObject* link = Links()[0];
    const SPagePoint on = CentreOf(link->rect);
    // Page units pass as pixels unchanged, so the limit of four pixels is four page units here.
    const auto identity = [](SPagePoint p) { return p; };
    const auto near = [&](int dx) {
        // The segment's direction is mostly downwards: an offset across it in x.
        const double length = std::hypot(link->rect.right - link->rect.left, link->rect.bottom - link->rect.top);
        const double nx = (link->rect.bottom - link->rect.top) / length;
        const double ny = -(link->rect.right - link->rect.left) / length;
        return SPagePoint{on.x + static_cast<std::int32_t>(std::lround(nx * dx)),
            on.y + static_cast<std::int32_t>(std::lround(ny * dx))};
    };
    EXPECT_FALSE(view->SelectVoiceConnectionAt(near(6), identity));
    ASSERT_TRUE(view->SelectVoiceConnectionAt(near(4), identity));
    EXPECT_EQ(view->GetSelectedVoiceConnection(), link);
    EXPECT_FALSE(doc->IsSelected(1, 0));
    // A miss also drops the connection selected before.
    EXPECT_FALSE(view->SelectVoiceConnectionAt({on.x + 5000, on.y}, identity));
    EXPECT_EQ(view->GetSelectedVoiceConnection(), nullptr);
}

} // namespace
