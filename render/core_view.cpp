/*
 * Turns the document into a list of draw objects, for one page or for all, and remembers which
 * state of the document the list stands for. Requests for objects compare the held build with the
 * change counter and call BuildDrawObjects when it does not fit. That starts the walk, which calls
 * back into the view from EnsureLayout to EndBuild. The callbacks share the object list, the stem
 * layout and the options, so they depend on the walk's order. A page's build works within a tick
 * window and is repeated with a wider one when the stem layout had to leave it.
 */
#include "render/core_view.h"

#include "document/tirvon_doc.h"
#include "model/attribute_keys.h"
#include "platform/prompts.h"
#include "platform/text_encoding.h"
#include "platform/text_metrics.h"
#include "render/build_lookup.h"
#include "render/element_words.h"
#include "render/paint_resources.h"
#include "render/score_layout.h"
#include "render/text_placement.h"
#include "render/title_block.h"

#include <cstdlib>

namespace {
// The widest window, in pages to either side of the page, a build of one
// page tries before it builds every page.
constexpr int kWidestReach = 4;
} // namespace

// The stem layout is constructed from the draw object list and the stem options, so both members
// must stay declared before it in the class.
CTirvonCoreView::CTirvonCoreView(CTirvonDoc& doc, platform::Settings& settings, const platform::TextMetrics& metrics)
    : doc_(doc)
    , layout_(ScoreLayoutOf(doc))
    , metrics_(metrics)
    , ownSelection_(doc)
    , options_(settings)
    , stemLayout_(*this, drawObjects_, options_.GetStemOptions())
{
}

CTirvonCoreView::~CTirvonCoreView() = default;

void CTirvonCoreView::SetSelection(IViewSelection* selection)
{
    selection_ = selection != nullptr ? selection : &ownSelection_;
}

// --- refreshing --------------------------------------------------------------

int CTirvonCoreView::Rebuild()
{
    pages_.TakePrinterPageSize();
    if (doc_.GetScore().GetPartCount() == 0)
        return -1;
    doc_.SetPageSize(pages_.GetPageWidth(), pages_.GetPageHeight());
    pages_.SetLastPage(doc_.LayOutMeasures());
    // The walk started below asks EnsureLayout, which would call Rebuild again while the score
    // lengths differ. The raised depth stops that recursion, and it is lowered on an exception
    // too, or later builds could no longer lay out anew.
    ++relayoutDepth_;
    try {
        RebuildDrawObjects();
    } catch (...) {
        --relayoutDepth_;
        throw;
    }
    --relayoutDepth_;
    return 0;
}

void CTirvonCoreView::RebuildDrawObjects()
{
    builds_.Forget();
    BuildDrawObjects(pages_.GetCurrentPage());
}

void CTirvonCoreView::BuildDrawObjects(int page)
{
    // Builds can nest, as EnsureLayout may call Rebuild. A nested call must not narrow a running
    // build of every page to one page, so that aim wins, and the outer aim is put back on every
    // way out.
    const int outer = builds_.GetAim();
    builds_.SetAim(outer == CPageBuilds::AllPages ? outer : page);
    try {
        builds_.SetReach(1);
        WalkDocumentIntoTarget({doc_, metrics_, *this});
        // A lookup reached outside the window: wider windows, then every page.
        while (builds_.GetWindow() != nullptr) {
            // EndBuild leaves the window set only when the attempt failed. The reach goes 1, 2, 4;
            // the next value, 8, exceeds kWidestReach and switches to every page, for which
            // BeginBuild sets no window, so the loop ends.
            builds_.EndWindow();
            builds_.SetReach(2 * builds_.GetReach());
            if (builds_.GetReach() > kWidestReach)
                builds_.SetAim(CPageBuilds::AllPages);
            WalkDocumentIntoTarget({doc_, metrics_, *this});
        }
    } catch (...) {
        builds_.EndWindow();
        builds_.SetAim(outer);
        throw;
    }
    builds_.SetAim(outer);
}

void CTirvonCoreView::OnInitialUpdate()
{
    selection_->SetActiveHandler(tn_handler::Area);
    Rebuild();
}

void CTirvonCoreView::OnUpdate(ViewHint hint)
{
    // A repaint hint builds nothing here; a stale list is noticed when the objects are next asked
    // for.
    if (hint == ViewHint::Rebuild) {
        RebuildDrawObjects();
        selection_->UpdateAllViews();
    }
    Invalidate();
}

bool CTirvonCoreView::IsStale() const
{
    // Looks only at the change counter, not at which pages the build covered; EnsureCurrent makes
    // the stricter test.
    return builds_.GetBuiltAt() != doc_.GetChangeCounter();
}

void CTirvonCoreView::EnsureCurrent()
{
    if (!builds_.HoldsAll(doc_.GetChangeCounter()))
        BuildDrawObjects(CPageBuilds::AllPages);
}

const CDrawObjectList& CTirvonCoreView::GetDrawObjects()
{
    EnsureCurrent();
    return drawObjects_;
}

const CDrawObjectList& CTirvonCoreView::GetPageObjects(int page)
{
    const int change = doc_.GetChangeCounter();
    // Each build empties the list, so going back and forth between two pages would rebuild every
    // time. With page 2 held and page 3 asked for at the same change count, all pages are built
    // once instead.
    if (!builds_.HoldsPage(page, change))
        BuildDrawObjects(builds_.HoldsOtherPage(page, change) ? CPageBuilds::AllPages : page);
    return drawObjects_;
}

CTirvonDrawObject* CTirvonCoreView::HitTest(int page, SPagePoint point, int kindFilter)
{
    return GetPageObjects(page).HitTest(doc_, page, point, kindFilter);
}

// --- the build target ----------------------------------------------------------

bool CTirvonCoreView::EnsureLayout()
{
    const CVisMeasCreator& measures = Measures();
    if (doc_.GetScore().GetLength() == measures.GetScoreLength() && !measures.IsEmpty())
        return true;
    // One nested re-layout at most: a length that still differs after it
    // is built as it stands.
    if (relayoutDepth_ > 0)
        return !measures.IsEmpty();
    // Rebuild runs a complete walk of its own, EndBuild included; going on with the outer walk
    // would only repeat it.
    Rebuild();
    return false;
}

void CTirvonCoreView::BeginBuild(const platform::TextMetrics& metrics)
{
    builds_.BeginMeasuring(metrics);
    diagnostics_.Clear();
    drawObjects_.Reset();
    stemLayout_.Reset();
    selection_->ResetTracker(IViewSelection::TrackerErase, nullptr);
    // The options must start their build before PairsVoiceConnections is asked below, as that
    // answer decides whether a window is possible.
    options_.BeginBuild(layout_.GetFirstBandSize());
    PlaceTitleBlock();
    // Voice connections pair notes however far apart they stand.
    const bool pageAlone = builds_.GetAim() != CPageBuilds::AllPages && !options_.PairsVoiceConnections();
    // The profiles' answers, by profile name, for this build.
    std::map<std::string, bool, std::less<>> profilesPlacing;
    if (pageAlone)
        builds_.PrepareWindow(doc_, Measures(), stemLayout_.GetScoreEnds(), builds_.GetAim(), builds_.GetReach(),
            [&](const CMIDIevent& e) { return IsPlacedByPage(e, profilesPlacing); });
    else
        builds_.EndWindow();
    // For a build of every page this passes null, which lifts the limit of an earlier window.
    stemLayout_.Confine(builds_.GetWindow());
}

void CTirvonCoreView::EndBuild()
{
    builds_.EndMeasuring();
    const SBuildWindow* window = builds_.GetWindow();
    const bool left = stemLayout_.HasLeftWindow();
    stemLayout_.Confine(nullptr);
    // Built again with every page (see BuildDrawObjects).
    if (window != nullptr && left)
        return;
    if (window != nullptr) {
        // The window also takes in ticks around the page, needed as context; objects of other
        // pages may be incomplete and are dropped.
        drawObjects_.KeepPage(builds_.GetAim());
        builds_.EndWindow();
    }
    // After EndWindow the pointer only tells that a window was used; it is compared with null and
    // not read.
    builds_.Hold(window != nullptr ? builds_.GetAim() : CPageBuilds::AllPages, doc_.GetChangeCounter());
    ReportDiagnostics(window != nullptr);
    OnBuildEnded();
}

void CTirvonCoreView::ReportDiagnostics(bool onePage)
{
    const std::string problems = builds_.ProblemsToReport(diagnostics_, doc_.GetChangeCounter(), onePage);
    if (!problems.empty())
        doc_.GetServices().prompts.show(problems, platform::PromptIcon::Warning);
}

void CTirvonCoreView::BeginPart()
{
    partStart_ = drawObjects_.GetCount();
    stemLayout_.BeginPart();
}

void CTirvonCoreView::EndPart(int part, int endTick)
{
    // This note at the end tick, with -1 for no list position, makes the stem layout finish the
    // part's last group, as no further note follows to do so. The index is then rebuilt to cover
    // the new lines and dots before ProcessStems runs.
    CMIDIevent end(tn_type::Note);
    end.time = endTick;
    stemLayout_.AddNote(part, end, -1);
    stemLayout_.EmitGroupLine(part);
    AddSustainDots(part);
    drawObjects_.RebuildIndex();
    ProcessStems(part);
}

void CTirvonCoreView::ApplyLayoutOption(const CMIDIevent& option)
{
    options_.Apply(option);
}

void CTirvonCoreView::AddNote(int part, CMIDIevent& note, int index)
{
    // Only the exact value "0" keeps a note out of the stem grouping; without the attribute it
    // takes part. The second pass still gets the note either way.
    const auto root = note.attributes.find(tn_attr::StradRoot.key);
    if (root != note.attributes.end() && root->second == "0")
        return;
    stemLayout_.AddNote(part, note, index);
}

void CTirvonCoreView::AddBeam(int part, CMIDIevent& beam, int index)
{
    // The open group is emitted first, so that its line comes before the beam's marker in the
    // list.
    stemLayout_.EmitGroupLine(part);
    // The marker only holds the beam's place in the list for the stem
    // grouping; behind everything, it is never hit.
    CTirvonDrawObject& marker = drawObjects_.Acquire(part, index, &beam, beam.time, MeasureAt(beam.time, false));
    marker.layer = tn_layer::Background;
}

void CTirvonCoreView::AddStem(int part, int index)
{
    const CMIDItrack* track = doc_.GetPart(part);
    const CMIDIevent* stem = track != nullptr ? track->GetAt(index) : nullptr;
    // A stem at the tick of the gathered notes belongs to them, so its index is set before their
    // line is emitted. Otherwise the old group closes first and the index waits for the next one:
    // with notes gathered at tick 480, a stem at 960 emits the line of 480 and is then kept.
    if (stem != nullptr && stem->time == stemLayout_.GetGroupTick() && stemLayout_.HasGroupKeys()) {
        stemLayout_.SetStemIndex(index);
        stemLayout_.EmitGroupLine(part);
        return;
    }
    stemLayout_.EmitGroupLine(part);
    stemLayout_.SetStemIndex(index);
}

void CTirvonCoreView::EndFirstPass()
{
    drawObjects_.RebuildIndex();
    SeparateContinuationDots();
}

void CTirvonCoreView::BeginPartSecondPass()
{
    // No measure holds a negative tick, so -1 cannot match a label of the new part.
    codeLabelTick_ = -1;
    codeLabelOffset_ = 0;
}

void CTirvonCoreView::FinishBuild()
{
    ReplicateAllPageObjects();
    SetTextsApart();
    if (options_.PairsVoiceConnections())
        PairVoiceConnections();
    AddStemHandles();
    SplitVerticalLines();
    AddKeySignatureFrames();
    // Sorting comes last because the steps above still add and change objects.
    drawObjects_.Sort();
}

// --- the stem layout's context -------------------------------------------------

CTirvonDrawObject& CTirvonCoreView::CreateDrawObject(
    int part, int index, CMIDIevent* element, int tick, const CVisMeasure* measure)
{
    return drawObjects_.Acquire(part, index, element, tick, measure);
}

void CTirvonCoreView::ReportInternalError(std::string text)
{
    diagnostics_.Add(std::move(text));
}

void CTirvonCoreView::ExtendLine(CTirvonDrawObject* line, int amount)
{
    if (line == nullptr) {
        ReportInternalError("Internal Error: TDO is null in ExtendLine");
        return;
    }
    const CMIDItrack* track = doc_.GetPart(line->part);
    if (track == nullptr)
        return;
    // With an amount of 10, a line from x 100 to 140 becomes 90 to 140 for a left-hand part and
    // 100 to 150 for others.
    if (track->leftHand != 0)
        line->rect.left -= amount;
    else
        line->rect.right += amount;
}

// --- shared lookups ---------------------------------------------------------------

bool CTirvonCoreView::IsPlacedByPage(
    const CMIDIevent& element, std::map<std::string, bool, std::less<>>& profilesPlacing) const
{
    for (int k = 0; k < 3; ++k)
        if (PositionOf(element, k).GetRefKind() == CObjPos::KindPage)
            return true;
    const std::string profile
        = element.profile.empty() ? CTirvonDoc::GetDefaultProfileName(&element) : element.profile;
    // The first element with a profile name answers for all later ones in this build, so the
    // result must depend on the profile alone. The inserted false is replaced only for a fresh
    // entry.
    const auto [known, fresh] = profilesPlacing.try_emplace(profile, false);
    if (fresh)
        for (int k = 0; k < 3; ++k)
            known->second = known->second || doc_.GetProfileObjPos(&element, k).GetRefKind() == CObjPos::KindPage;
    return known->second;
}

bool CTirvonCoreView::InBuildWindow(const CVisMeasure& measure) const
{
    const SBuildWindow* window = builds_.GetWindow();
    // Only the start tick counts: for a window of 960 to 1920, a measure starting at 480 is
    // outside even if it reaches in, one at 960 is inside and one at 1920 is not.
    return window == nullptr || window->Holds(measure.startTick);
}

const CVisMeasCreator& CTirvonCoreView::Measures() const
{
    return layout_.GetMeasures();
}

const CLayoutGenerator& CTirvonCoreView::Bands() const
{
    return layout_.GetBands();
}

const CVisMeasure* CTirvonCoreView::MeasureAt(int tick, bool preferPrevious, bool forcedBreak)
{
    return LookUpMeasure(Measures(), *this, tick, preferPrevious, forcedBreak);
}

std::int32_t CTirvonCoreView::PartBandSize(int part) const
{
    return layout_.GetPartBandSize(part);
}

platform::FontSpec CTirvonCoreView::FontOf(const SLogFont& font) const
{
    return FontSpecOf(font);
}

platform::TextExtent CTirvonCoreView::MeasureTextExtent(const CMIDIevent& element, std::string_view text, int variant)
{
    return MeasureProfileText(doc_, builds_.MeasuringOr(metrics_), element, text, variant);
}

const CObjPos& CTirvonCoreView::PositionOf(const CMIDIevent& element, int posIndex) const
{
    if (posIndex == 0)
        return TitleBlockPosition(titlePositions_, element);
    // An index outside 0 to 2 falls back to the element's own first position, without the
    // title-block moves that index 0 gets above.
    return element.pos[static_cast<std::size_t>(posIndex < 0 || posIndex > 2 ? 0 : posIndex)];
}
