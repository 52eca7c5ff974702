// The markers of the lyric profiles and their sideways drag.
#include "view_fixture.h"

#include "model/profile.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using build_test::element;
using build_test::note;
using build_test::ViewFixture;

// Profiles go into the global part 0 and lyrics into part 1. The lyrics name no profile
// themselves, so moving a profile is what shifts them.
class LyricMarkers : public ViewFixture {
protected:
    // A profile of part 0 that places lyrics `x` right of the bar line
    // (percent of the grid when asked).
    CMIDIevent& Profile(const std::string& name, std::int32_t x = 300, bool percent = false)
    {
        auto profile = element(tn_type::Profile, 0, {}, name);
        profile->pos[0].Set(CObjPos::KindSystem, 0, 1, x, 0, percent);
        CED_Profile* data = GetProfileData(*profile);
        // The position is the one aspect the profile is flagged to supply.
        data->flags = CED_Profile::AspectPosition;
        // The "EN=" prefix does not show in the marker, whose text is expected to be just the name
        // and "line".
        data->description = "EN=" + name + " line";
        // The reference is taken before the pointer is moved away. It refers to the element
        // itself, which stays at its address while the score owns it.
        CMIDIevent& kept = *profile;
        Add(0, std::move(profile));
        return kept;
    }
    void Lyrics()
    {
        // Eight syllables a quarter apart reach tick 3360, past the six beats below which no
        // markers appear.
        for (int i = 0; i < 8; ++i)
            Add(1, element(tn_type::Lyric, i * 480, {}, "la"));
    }
    std::vector<std::int32_t> LyricLefts() const
    {
        std::vector<std::int32_t> lefts;
        for (const CTirvonDrawObject* o : OfKind(tn_type::Lyric))
            lefts.push_back(o->rect.left);
        return lefts;
    }
};

TEST_F(LyricMarkers, FewerThanSixBeatsShowNoMarkers)
{
    Profile("LYRIC");
    Add(1, element(tn_type::Lyric, 0, {}, "la"));
    Build(kBar);
    EXPECT_TRUE(view->GetLyricProfileMarkers(0).empty());
}

TEST_F(LyricMarkers, OneMarkerPerLyricProfileInNameOrderAndNoneForVariants)
{
    Profile("LYRIC");
    for (int k = 2; k <= 5; ++k)
        Profile("LYRICRIGHT" + std::to_string(k));
    // The name with a dot and number is a variant, and the expected list below leaves it out.
    Profile("LYRIC.1");
    Lyrics();
    Build(2 * kBar);
    const std::vector<SLyricProfileMarker> markers = view->GetLyricProfileMarkers(0);
    std::vector<std::string> names;
    for (const SLyricProfileMarker& m : markers)
        names.push_back(m.text);
    EXPECT_EQ(names,
        (std::vector<std::string>{
            "LYRIC line", "LYRICRIGHT2 line", "LYRICRIGHT3 line", "LYRICRIGHT4 line", "LYRICRIGHT5 line"}));
    // Four beats lie in the first measure and the fifth is at kBar, so the sixth is one quarter
    // later, in measure 1.
    const std::int32_t sixthBeatY = Measures().GetMeasure(1).TickToY(kBar + 480);
    ASSERT_FALSE(markers.empty());
    EXPECT_EQ(markers[0].rect.bottom, sixthBeatY - 35);
    EXPECT_EQ(markers[0].rect.Width(), 180);
    EXPECT_TRUE(view->GetLyricProfileMarkers(1).empty());
}

TEST_F(LyricMarkers, DraggingAMarkerMovesItsWholeLineInOneUndoStep)
{
    struct Case {
        const char* name;
        bool percent;
        std::int32_t x;
    };
    for (const Case c : {Case{"absolute", false, 300}, Case{"percent of the grid", true, 400}}) {
        SCOPED_TRACE(c.name);
        // A fresh document keeps the profile of the previous case out. The lines below restore
        // what the helpers rely on: the division, the global part at index 0 and a music part at
        // index 1.
        doc = std::make_unique<CTirvonDoc>(doc->GetServices());
        doc->GetScore().division = 480;
        doc->GetScore().parts.push_back(std::make_unique<CMIDItrack>());
        AddPart(0);
        CMIDIevent& profile = Profile("LYRIC", c.x, c.percent);
        Lyrics();
        Build(2 * kBar);
        CED_Profile* live = GetProfileData(profile);
        const std::vector<std::int32_t> before = LyricLefts();
        const auto markers = view->GetLyricProfileMarkers(0);
        ASSERT_EQ(markers.size(), 1u);
        // Ten units inside the marker's top left corner, clear of its edges.
        const SPagePoint onMarker{markers[0].rect.left + 10, markers[0].rect.top + 10};
        EXPECT_FALSE(view->FindLyricProfileMove(onMarker, 500)) << "only while the system handler is active";
        view->GetSelection().SetActiveHandler(tn_handler::System);
        EXPECT_TRUE(view->HitLyricProfileMarker(onMarker));
        EXPECT_FALSE(view->FindLyricProfileMove(onMarker, 0)) << "no move";
        const int changes = doc->GetChangeCounter();
        // The search returns the move as a value and leaves the document alone; the change is made
        // by ChangeProfile, which counts as one step.
        std::optional<SLyricProfileMove> move = view->FindLyricProfileMove(onMarker, 500);
        ASSERT_TRUE(move);
        EXPECT_EQ(doc->GetChangeCounter(), changes) << "finding the move changes nothing";
        doc->ChangeProfile(move->profileIndex, std::move(move->moved));
        EXPECT_EQ(doc->GetChangeCounter(), changes + 1);
        EXPECT_EQ(doc->GetUndoText().rfind("Change ", 0), 0u) << doc->GetUndoText();
        // No rebuild is asked for here, so the change itself must have refreshed the view's draw
        // objects. The same holds after the undo.
        const std::vector<std::int32_t> after = LyricLefts();
        ASSERT_EQ(after.size(), before.size());
        // One unit of tolerance leaves room for rounding, as when a distance is turned into a
        // percentage of the grid.
        for (std::size_t i = 0; i < after.size(); ++i)
            EXPECT_NEAR(after[i] - before[i], 500, 1);
        EXPECT_EQ(GetProfileData(profile), live) << "the replaced profile keeps its live object";
        doc->Undo();
        // The undo is compared without tolerance: it must bring back the old places exactly.
        EXPECT_EQ(LyricLefts(), before);
    }
}

} // namespace
