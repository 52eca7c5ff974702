// The core view as the build target: refreshing and stale builds, layout
// options and settings, the dispatcher's small builders, the title block and
// the copying of page-positioned objects.
#include "view_fixture.h"

#include "document/doc_views.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using build_test::element;
using build_test::note;
using build_test::ViewFixture;

class CoreView : public ViewFixture {
protected:
    std::vector<std::string> LabelsOfType(std::uint16_t type) const
    {
        std::vector<std::string> labels;
        // An object without a label still counts, as "(none)", so that the lists compared below
        // also show an object too many.
        for (const CTirvonDrawObject* o : OfKind(type))
            labels.push_back(o->label != nullptr ? o->label : "(none)");
        return labels;
    }
};

// Stands in for the other views of the document and keeps the hints sent to them, in order.
class RecordingViews final : public CDocViews {
public:
    std::vector<ViewHint> hints;
    void UpdateAllViews(const void*, ViewHint hint) override { hints.push_back(hint); }
    void OnUndoApplied(CDocAtomAction&) override { }
};

TEST_F(CoreView, StaleViewRebuildsBeforeItIsHitTestedAfterAnotherViewsEdit)
{
    Add(1, note(0, 60, 480));
    Add(1, note(480, 64, 480));
    Build(kBar);
    // A second view on the same document. The edit below goes through the document and not through
    // this view, which has to notice it by itself.
    CTirvonCoreView other(*doc, settings, metrics);
    other.Rebuild();
    const CTirvonDrawObject* head = OfKind(tn_kind::NoteHead).front();
    const SPagePoint point{(head->rect.left + head->rect.right) / 2, (head->rect.top + head->rect.bottom) / 2};
    // Without this hit before the edit, the nullptr after it could just as well mean a badly
    // chosen point.
    ASSERT_NE(other.HitTest(0, point), nullptr);
    doc->BeginAction(42489);
    doc->DeleteEvent(1, head->index);
    EXPECT_TRUE(other.IsStale());
    // Taken after the staleness check, so that the one further build counted below is the one
    // HitTest made.
    const int builds = other.GetBuildCount();
    EXPECT_EQ(other.HitTest(0, point), nullptr) << "the removed note is no longer hit";
    EXPECT_EQ(other.GetBuildCount(), builds + 1);
    EXPECT_FALSE(other.IsStale());
}

TEST_F(CoreView, UpdateWithHintOneRebuildsAndRepaintsEveryView)
{
    RecordingViews views;
    doc->SetViews(&views);
    Build(kBar);
    const int builds = view->GetBuildCount();
    view->OnUpdate(ViewHint::Repaint);
    EXPECT_EQ(view->GetBuildCount(), builds);
    view->OnUpdate(ViewHint::Rebuild);
    EXPECT_EQ(view->GetBuildCount(), builds + 1);
    // A rebuilt view passes on Repaint and not Rebuild, so the views that receive it are not told
    // to rebuild in their turn. This is the only hint from the build and both updates together.
    EXPECT_EQ(views.hints, std::vector<ViewHint>{ViewHint::Repaint});
    // views is destroyed at the end of the test, before the document of the fixture, which must
    // not keep the pointer.
    doc->SetViews(nullptr);
}

TEST_F(CoreView, DocumentWithoutPartsIsNotLaidOut)
{
    LayOut(kBar);
    CTirvonCoreView empty(*doc, settings, metrics);
    // Emptied after the layout and the view were made, so that Rebuild itself meets a score
    // without parts. It answers -1 and counts no build.
    doc->GetScore().parts.clear();
    EXPECT_EQ(empty.Rebuild(), -1);
    EXPECT_EQ(empty.GetBuildCount(), 0);
}

TEST_F(CoreView, LayoutOptionsAndTheSettingsWrittenWhenTheViewGoes)
{
    Add(0, element(tn_type::Option, 0, {6, 9}));
    Add(0, element(tn_type::Option, 0, {1, 5}));
    Add(0, element(tn_type::Option, 0, {3, 0}));
    Build(kBar);
    EXPECT_TRUE(view->GetOptions().GetStemOptions().groupDot);
    EXPECT_EQ(view->GetOptions().GetStemOptions().measureDots, 0);
    EXPECT_FALSE(view->GetOptions().GetStemOptions().coverSounding);
    EXPECT_EQ(view->GetOptions().GetLineGapMode(), 1) << "reset at every build start";
    // Whole division: 128 / 5 gives 25.
    EXPECT_EQ(view->GetOptions().GetSpacingUnit(), 2 * 64 / 5);
    // Destroying the view writes the settings, so they are read only afterwards. The default of -1
    // tells a key that was not written from one written as 0.
    view.reset();
    EXPECT_EQ(settings.getInt("Settings", "GroupDot", -1), 1);
    EXPECT_EQ(settings.getInt("Settings", "ColorizeVoices", -1), 2);
}

TEST_F(CoreView, PedalMarksAndMeasureBreakKinds)
{
    // Controller 64 is the sustain pedal of the MIDI standard. Of these four events only two give
    // a mark: the pedal value 64 between full and none gives none, and neither does controller 7.
    Add(1, element(tn_type::Controller, 0, {64, 127}, {}, 0));
    Add(1, element(tn_type::Controller, 480, {64, 0}, {}, 0));
    Add(1, element(tn_type::Controller, 960, {64, 64}, {}, 0));
    Add(1, element(tn_type::Controller, 1440, {7, 127}, {}, 0));
    Add(0, element(tn_type::MeasureBreak, kBar, {1}));
    Add(0, element(tn_type::MeasureBreak, 2 * kBar, {2}));
    Add(0, element(tn_type::MeasureBreak, 3 * kBar, {3}));
    Build(4 * kBar);
    EXPECT_EQ(LabelsOfType(tn_type::Controller), (std::vector<std::string>{"P", "*"}));
    // A multiset leaves open the order in which the breaks become objects, but still shows a label
    // that comes twice. The "?" is drawn without a prompt.
    std::multiset<std::string> breaks;
    for (const std::string& l : LabelsOfType(tn_type::MeasureBreak))
        breaks.insert(l);
    EXPECT_EQ(breaks, (std::multiset<std::string>{"B", "C", "?"}));
    EXPECT_TRUE(prompts.messages().empty());
}

TEST_F(CoreView, PartWithoutBandMakesNoObjectsButTheGlobalPartIsWalked)
{
    const int loose = AddPart(-1);
    Add(loose, note(0, 60, 480));
    Add(loose, element(tn_type::Text, 0, {}, "loose"));
    Add(0, element(tn_type::Text, 0, {}, "global"));
    Build(kBar);
    for (const CTirvonDrawObject* o : view->GetDrawObjects())
        EXPECT_NE(o->part, loose);
    EXPECT_EQ(LabelsOfType(tn_type::Text), std::vector<std::string>{"global"});
}

TEST_F(CoreView, ScoreThatGrewIsLaidOutAgainBeforeItIsBuilt)
{
    Add(1, note(0, 60, 480));
    Build(kBar);
    const int measures = Measures().GetMeasureCount();
    // Tick 6 * 1920 = 11520 lies far beyond the single measure laid out so far. The rebuild has to
    // notice the greater length and add measures before it makes the note head.
    Add(1, note(6 * kBar, 62, 480)); // past the end, without a new layout
    view->RebuildDrawObjects();
    EXPECT_GT(Measures().GetMeasureCount(), measures);
    bool headAtNewNote = false;
    for (const CTirvonDrawObject* o : OfKind(tn_kind::NoteHead))
        headAtNewNote = headAtNewNote || o->tick == 6 * kBar;
    EXPECT_TRUE(headAtNewNote);
}

TEST_F(CoreView, LengthThatNeverMatchesIsLaidOutAgainOnlyOnce)
{
    Build(kBar);
    // -5 and the recorded 0 stay unequal after each new layout, so a build that waited for them to
    // agree would not end. Each rebuild below therefore still counts one finished build.
    for (const auto& part : doc->GetScore().parts)
        part->end = -5; // a damaged length the layout records as 0
    const int builds = view->GetBuildCount();
    view->RebuildDrawObjects();
    EXPECT_EQ(view->GetBuildCount(), builds + 1);
    EXPECT_EQ(view->Rebuild(), 0);
    EXPECT_EQ(view->GetBuildCount(), builds + 2);
}

TEST_F(CoreView, InternalErrorsOfABuildAreReportedOnceAfterIt)
{
    for (int i = 0; i < 2; ++i) {
        auto beam = element(tn_type::Beam, -10, {0, 2});
        // InsertAt puts the beam directly at index 0 instead of going through the fixture's Add.
        // Both beams have the same time, so they give the same text.
        Part(1).InsertAt(0, std::move(beam)); // a damaged time no layout holds
    }
    Build(kBar);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, "Internal Error: vm = NULL, timestamp = -10/1920 (2x)");
    // The diagnostics keep both entries; only the summary shown in the prompt joins them into one
    // text with a count.
    EXPECT_EQ(view->GetDiagnostics().GetTexts().size(), 2u);
}

TEST_F(CoreView, BeamWithoutCodeGetsNoLabelWhileCodesAreShown)
{
    // Set before the build, so that the labels are made with codes shown.
    settings.setInt("Settings", "ViewCodes", 1);
    auto shown = element(tn_type::Beam, 0, {0, 1});
    shown->duration = 480;
    // The same duration as the first beam; it differs in its time and in its second value, 3
    // instead of 1.
    auto hidden = element(tn_type::Beam, 960, {0, 3});
    hidden->duration = 480;
    Add(1, std::move(shown));
    Add(1, std::move(hidden));
    Build(kBar);
    // The automatic beam that the layout added at the measure's start shows
    // its code too; of the two beams above only the first does.
    std::vector<const CTirvonDrawObject*> labels;
    for (const CTirvonDrawObject* label : OfKind(tn_kind::GenEvent)) {
        if (!IsAutomaticBeam(*label->element))
            labels.push_back(label);
    }
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->GetTick(), 0);
}

TEST_F(CoreView, CatalogueNumberIsPlacedWithoutChangingTheDocument)
{
    Add(0, element(tn_type::CatalogueNumber, 0, {}, "Op. 7"));
    auto text = element(tn_type::Text, 0, {0}, "%n");
    text->profile = "CATALOGUE";
    Add(0, std::move(text));
    LayOut(kBar);
    // Read after the layout, so that changes from adding and laying out are not blamed on the
    // build.
    const int changes = doc->GetChangeCounter();
    const CObjPos stored = Part(0).GetAt(Part(0).GetSize() - 1)->pos[0];
    Build(kBar);
    const auto texts = OfKind(tn_type::Text);
    ASSERT_EQ(texts.size(), 1u);
    // The extent is that of "Op. 7", which replaces "%n", since the object is centred by the text
    // that is drawn.
    const platform::TextExtent extent = view->MeasureTextExtent(*texts[0]->element, "Op. 7");
    EXPECT_EQ(texts[0]->rect.left, (doc->GetPageWidth() - extent.width) / 2);
    EXPECT_EQ(texts[0]->rect.top, doc->GetPageHeight() - extent.height - 1200);
    EXPECT_EQ(texts[0]->page, 0);
    const std::string first = build_test::DumpObjects(view->GetDrawObjects());
    // A position that built upon the result of the build before would move here; the second build
    // has to give the same objects.
    view->RebuildDrawObjects();
    EXPECT_EQ(build_test::DumpObjects(view->GetDrawObjects()), first);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetChangeCounter(), changes);
    EXPECT_EQ(texts[0]->element->pos[0], stored);
}

TEST_F(CoreView, PageObjectsAreCopiedOntoThePagesTheirPositionNames)
{
    struct Case {
        const char* name;
        int firstPage;
        int subOption;
        int step;
        int from;
        bool mirrored;
    };
    for (const Case c : {Case{"every other page from 1", 1, 2, 2, 1, false}, Case{"mirrored from 0", 0, 3, 1, 0, true},
             Case{"a negative first page counts as 0", -3, 1, 1, 0, false}}) {
        SCOPED_TRACE(c.name);
        // Each case starts with a new document on the services of the old one; the lines below
        // repeat the setup of the fixture, a global part and a part on band 0.
        doc = std::make_unique<CTirvonDoc>(doc->GetServices());
        doc->GetScore().division = 480;
        doc->GetScore().parts.push_back(std::make_unique<CMIDItrack>());
        AddPart(0);
        auto text = element(tn_type::Text, 0, {}, "x");
        text->pos[0].Set(CObjPos::KindPage, c.firstPage, c.subOption, 1000, 500, false);
        Add(0, std::move(text));
        // Long enough for several pages; the check on last below makes sure that the first case
        // has at least pages 1 and 3 to show its step.
        Build(200 * kBar);
        const int last = view->GetLastPage();
        ASSERT_GE(last, 3);
        std::vector<int> pages;
        for (const CTirvonDrawObject* o : OfKind(tn_type::Text)) {
            pages.push_back(o->page);
            // Mirrored pages are those an odd number of pages after the first: counted from 0,
            // page 1 keeps 1000 free at its right edge and page 2 again at its left.
            const bool mirror = c.mirrored && (o->page - c.from) % 2 == 1;
            if (mirror)
                EXPECT_EQ(o->rect.right, doc->GetPageWidth() - 1000) << "page " << o->page;
            else
                EXPECT_EQ(o->rect.left, 1000) << "page " << o->page;
        }
        // With first page 1 and step 2 this gives 1, 3, 5 and so on up to the last page, which is
        // included.
        std::vector<int> expected;
        for (int p = c.from; p <= last; p += c.step)
            expected.push_back(p);
        EXPECT_EQ(pages, expected);
    }
}

} // namespace
