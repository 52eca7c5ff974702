/*
 * Drives a build in two passes over the score's parts, calling the target in a fixed order, and
 * condenses the collected inconsistencies into one text. The first pass hands over notes, beams,
 * options and stems by type; the second, run after the measure grid, hands over each walked
 * element whatever its type. Both passes ask the target for its window anew, so the window must be
 * settled in BeginBuild and stay put until EndBuild.
 */
#include "render/build_target.h"

#include "document/tirvon_doc.h"
#include "render/score_layout.h"

#include <map>

namespace {

// Part 0 is always walked; the other parts only when they have a band.
bool IsWalked(const CMIDItrack& part, int index)
{
    return index == 0 || part.band >= 0;
}

// Calls `step` with each list position of the part the pass walks: all of
// them, or those of the window.
template <typename Step>
void ForEachWalked(const CMIDItrack& part, int index, const std::vector<std::vector<int>>* window, Step step)
{
    if (window == nullptr) {
        for (int j = 0; j < part.GetSize(); ++j)
            step(j);
        return;
    }
    // A part for which the window has no list is passed over instead of indexing past the end.
    if (static_cast<std::size_t>(index) < window->size())
        for (const int j : (*window)[static_cast<std::size_t>(index)])
            step(j);
}

void WalkFirstPass(CTirvonDoc& doc, IDrawObjectBuildTarget& target)
{
    const CMIDIfile& score = doc.GetScore();
    const SBuildWindow* window = target.GetBuildWindow();
    for (int i = 0; i < score.GetPartCount(); ++i) {
        CMIDItrack* part = score.GetPart(i);
        // A null part ends the whole pass, so parts behind it are not walked either.
        if (part == nullptr)
            break;
        if (!IsWalked(*part, i))
            continue;
        target.BeginPart();
        ForEachWalked(*part, i, window != nullptr ? &window->firstPass : nullptr, [&](int j) {
            CMIDIevent& e = *part->GetAt(j);
            switch (e.type) {
            case tn_type::Note:
                target.AddNote(i, e, j);
                break;
            case tn_type::Beam:
                target.AddBeam(i, e, j);
                break;
            case tn_type::Option:
                target.ApplyLayoutOption(e);
                break;
            case tn_type::Stem:
                target.AddStem(i, j);
                break;
            default:
                break;
            }
        });
        // The end tick is that of the whole layout even when a window limits the walk, so it lies
        // at or behind the ticks of the last group.
        target.EndPart(i, ScoreLayoutOf(doc).GetMeasures().GetTotalTicks());
    }
}

void WalkSecondPass(CTirvonDoc& doc, IDrawObjectBuildTarget& target)
{
    const CMIDIfile& score = doc.GetScore();
    const SBuildWindow* window = target.GetBuildWindow();
    for (int i = 0; i < score.GetPartCount(); ++i) {
        CMIDItrack* part = score.GetPart(i);
        if (part == nullptr)
            break;
        // Called before the band test, so the target's per-part state is reset for skipped parts
        // too.
        target.BeginPartSecondPass();
        if (!IsWalked(*part, i))
            continue;
        ForEachWalked(*part, i, window != nullptr ? &window->secondPass : nullptr,
            [&](int j) { target.BuildEvent(*part->GetAt(j), i, j); });
    }
}

} // namespace

void WalkDocumentIntoTarget(const SWalkContext& context)
{
    if (!context.target.EnsureLayout())
        return;
    context.target.BeginBuild(context.metrics);
    WalkFirstPass(context.doc, context.target);
    context.target.EndFirstPass();
    context.target.BuildMeasureGrid();
    WalkSecondPass(context.doc, context.target);
    context.target.FinishBuild();
    context.target.EndBuild();
}

void CBuildDiagnostics::Add(std::string text)
{
    texts_.push_back(std::move(text));
}

std::string CBuildDiagnostics::Summary() const
{
    std::map<std::string, int> counts;
    std::vector<const std::string*> order;
    // The map sorts by text, so `order` keeps the sequence of first appearance. Its pointers into
    // texts_ hold because nothing is added here. The texts a, b, a give "a (2x)" and then "b".
    for (const std::string& t : texts_)
        if (counts[t]++ == 0)
            order.push_back(&t);
    std::string summary;
    for (const std::string* t : order) {
        if (!summary.empty())
            summary += '\n';
        summary += *t;
        if (counts[*t] > 1)
            summary += " (" + std::to_string(counts[*t]) + "x)";
    }
    return summary;
}
