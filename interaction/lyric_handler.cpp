/*
 * Places a lyric text syllable by syllable, one at each press on an object. OnLButtonDown reads
 * the remaining text from the window, has TakeSyllable split it, writes the syllable into the
 * object's part and shows the rest. The handler stores no text of its own: the text before and
 * after goes into an InterfaceState atom of the same undo step, from which OnUndoApplied refills
 * the window. Services that are not set are skipped.
 */
#include "interaction/lyric_handler.h"

#include "document/doc_action.h"
#include "document/string_ids.h"
#include "document/tirvon_doc.h"
#include "interaction/selection.h"
#include "model/element_types.h"
#include "render/draw_object.h"

#include <memory>

namespace {
constexpr const char* kSeparators = " -\n\r";
} // namespace

SSyllable TakeSyllable(const std::string& text)
{
    if (text.empty())
        return {};
    const std::string::size_type at = text.find_first_of(kSeparators);
    if (at == std::string::npos)
        return {text + " ", {}};
    SSyllable taken {text.substr(0, at), {}};
    if (text[at] != '-')
        taken.syllable += ' ';
    // Skips a whole run of separators. "Glo-ria in" gives "Glo" and "ria in"; the next call gives
    // "ria " and "in". When only separators follow, rest stays empty.
    const std::string::size_type next = text.find_first_not_of(kSeparators, at);
    if (next != std::string::npos)
        taken.rest = text.substr(next);
    return taken;
}

CTirvonSelectLyric::CTirvonSelectLyric(SLyricServices services)
    : services_(std::move(services))
{
}

void CTirvonSelectLyric::Activate(bool active)
{
    if (services_.showWindow)
        services_.showWindow(active);
}

void CTirvonSelectLyric::OnLButtonDown(unsigned, SPagePoint)
{
    CTirvonSelection& selection = GetSelection();
    const CTirvonDrawObject* hot = selection.GetHotObject();
    if (hot == nullptr)
        return;
    const std::string text = services_.readText ? services_.readText() : std::string();
    const int part = hot->part;
    const int tick = hot->GetTick();
    // An unset readText counts as an empty text, so such a press ends here without opening a step.
    if (part < 0 || tick < 0 || text.empty())
        return;
    const SSyllable taken = TakeSyllable(text);
    auto lyric = std::make_unique<CMIDIevent>(tn_type::Lyric);
    lyric->time = tick;
    lyric->text = taken.syllable;
    lyric->profile = services_.selectedProfile ? services_.selectedProfile() : std::string();
    CTirvonDoc& doc = GetDocument();
    doc.BeginEventAction(str::InsertStep, *lyric);
    // A lyric of the same profile at the tick gives way; one of another
    // profile is another lyric line and stays.
    doc.ReplaceSingletonEvent(
        part, AddMode::ReplaceSameTime | ReplaceTest::Profile | ReplaceTest::Data, std::move(lyric));
    // The atom has to follow BeginEventAction to belong to this step. If none is returned, the
    // lyric is still placed.
    if (CDocAtomAction* atom = doc.AddAtom(tn_atom::InterfaceState, -1, -1)) {
        atom->text = text;
        atom->nextText = taken.rest;
    }
    if (services_.showText)
        services_.showText(taken.rest);
    selection.Refresh(part != 0);
}

void CTirvonSelectLyric::OnUndoApplied(CDocAtomAction& atom)
{
    if (atom.kind == tn_atom::InterfaceState && services_.showText)
        services_.showText(atom.text);
}
