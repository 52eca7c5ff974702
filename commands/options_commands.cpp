/*
 * Runs the Options and Settings dialogs modally and carries their values between the profile, the
 * document and the view's callbacks in the context. Both commands take the same path: fill the
 * dialog's fields, run it, leave with nothing stored unless it ended with OK, store, then refresh.
 * The refresh comes last so that the new values are in place when drawing is rebuilt, and the draw
 * objects are rebuilt before the views update. The document's spacing unit is shown in staff
 * lines, converted through the size of the first band.
 */
#include "commands/options_commands.h"

#include "commands/options_dialog.h"
#include "document/tirvon_doc.h"
#include "model/element_types.h"
#include "platform/settings.h"

#include <cmath>

namespace commands {
namespace {

constexpr const char* kSection = "Settings";

// The member pointer lets one loop fill the dialog from the profile and a second write it back
// from the same table, so reading and writing cannot drift apart.
struct SProfileFlag {
    const char* key;
    bool COptions::*field;
    int fallback;
};

// The Options dialog's boxes kept in the profile, each 0 or 1.
constexpr SProfileFlag kProfileFlags[] = {
    {"AccordionChordText", &COptions::accordionChordText, 0},
    {"SuppressXmlNoteBeams", &COptions::suppressXmlBeams, 0},
    {"DistinguishableVoices", &COptions::voicesInHeads, 0},
    {"VoiceConnections", &COptions::voiceConnections, 0},
    {"MarkAlterations", &COptions::markAlterations, 0},
    {"StemLRContinue", &COptions::continueVoices, 1},
};

// The result is a divisor in BeatLineLengthShown, so a size of zero or below is replaced by 64.
int firstBandSize(CTirvonDoc& doc)
{
    const int size = doc.GetLayout().GetFirstBandSize();
    return size > 0 ? size : 64;
}

// Profiles draw with the line percentage in force: each is normalised again
// after it changed.
void renormaliseProfiles(CTirvonDoc& doc)
{
    // Profile elements are looked for in part 0 alone; without that part there is nothing to do.
    CMIDItrack* global = doc.GetPart(0);
    if (global == nullptr)
        return;
    for (int i = 0; i < global->GetSize(); ++i) {
        if (global->GetAt(i)->TypeCode() == tn_type::Profile)
            doc.NormalizeEvent(*global->GetAt(i), 0, i);
    }
}

} // namespace

int BeatLineLengthShown(int option, int bandSize)
{
    // A staff line counts as a fifth of a band, and adding half a band rounds to the nearest line:
    // for a band of 64, option 25 gives (125 + 32) / 64 = 2. The band size must not be zero.
    return (option * 5 + bandSize / 2) / bandSize;
}

int BeatLineOptionStored(int length, int bandSize)
{
    // Rounds down: 2 lines in a band of 64 give 128 / 5 = 25, which BeatLineLengthShown turns back
    // into 2.
    return length * bandSize / 5;
}

void RunOptionsCommand(SOptionsContext& context)
{
    COptions dialog(COptions::kOptionsId, context.prompts);
    for (const SProfileFlag& flag : kProfileFlags)
        dialog.*flag.field = context.settings.getInt(kSection, flag.key, flag.fallback) != 0;
    dialog.persistentPalette = context.persistentPalette && context.persistentPalette();
    dialog.colorizeVoices = context.voiceColouring && context.voiceColouring() == 1;
    dialog.sustainDots = context.doc.GetOptionValue(OptionKey::SustainDots, 2);
    // Copies from before the run, compared after OK to choose between a rebuild and a repaint.
    const bool voiceConnections = dialog.voiceConnections;
    const bool markAlterations = dialog.markAlterations;
    if (context.runner.runModal(dialog) != platform::kIdOk)
        return;

    if (context.setVoiceColouring)
        context.setVoiceColouring(dialog.colorizeVoices ? 1 : 2);
    context.doc.SetOptionValue(OptionKey::SustainDots, dialog.sustainDots);
    for (const SProfileFlag& flag : kProfileFlags)
        context.settings.setInt(kSection, flag.key, dialog.*flag.field ? 1 : 0);
    if (context.setPersistentPalette)
        context.setPersistentPalette(dialog.persistentPalette);
    // These two change what every score builds; the others only repaint.
    const bool rebuildEverywhere
        = dialog.voiceConnections != voiceConnections || dialog.markAlterations != markAlterations;
    if (context.updateEveryDocument)
        context.updateEveryDocument(rebuildEverywhere ? ViewHint::Rebuild : ViewHint::Repaint);
    if (dialog.accordionChordText && context.writeAccordionChordTexts)
        context.writeAccordionChordTexts();
    if (context.rebuildDrawObjects)
        context.rebuildDrawObjects();
    if (context.updateAllViews)
        context.updateAllViews();
}

void RunSettingsCommand(SOptionsContext& context)
{
    CTirvonDoc& doc = context.doc;
    const int bandSize = firstBandSize(doc);
    // The default of two fifths of a band is 25 for a band of 64 and shows as 2 lines.
    const int beatLineOption = doc.GetOptionValue(OptionKey::SpacingUnit, 2 * bandSize / 5);
    COptions dialog(COptions::kSettingsId, context.prompts);
    dialog.undoLevels = doc.GetUndoLevels();
    dialog.linePercent = doc.GetLinePercent();
    dialog.symbolPercent = doc.GetSymbolPercent();
    dialog.language = context.interfaceLanguage;
    dialog.beatLineLength = BeatLineLengthShown(beatLineOption, bandSize);
    // Changes are judged by the shown length, since several options share one: in a band of 64,
    // option 30 also shows as 2, and storing an untouched field would turn it into 25.
    const int beatLineShown = dialog.beatLineLength;

    const int result = context.runner.runModal(dialog);
    if (result == COptions::kSetupMidiId || result == COptions::kCheckVersionId) {
        if (context.sendToMainWindow)
            context.sendToMainWindow(result);
        return;
    }
    if (result != platform::kIdOk)
        return;

    // The language takes effect at the next start.
    context.settings.setString(kSection, "Language", dialog.language == "NLD" ? "1043" : "1033");
    if (dialog.undoLevels != doc.GetUndoLevels()) {
        context.settings.setInt(kSection, "UndoLevels", dialog.undoLevels);
        doc.SetUndoLevels(dialog.undoLevels);
    }
    bool redraw = false;
    if (dialog.linePercent != doc.GetLinePercent()) {
        doc.SetLinePercent(dialog.linePercent);
        renormaliseProfiles(doc);
        // The profile holds tenths of a percent as a whole number: 87.5 is stored as 875.
        context.settings.setInt(kSection, "LinePercent", static_cast<int>(dialog.linePercent * 10));
        redraw = true;
    }
    if (dialog.symbolPercent != doc.GetSymbolPercent()) {
        doc.SetSymbolPercent(dialog.symbolPercent);
        context.settings.setInt(kSection, "SymPercent", static_cast<int>(dialog.symbolPercent * 10));
        redraw = true;
    }
    if (dialog.beatLineLength != beatLineShown) {
        doc.SetOptionValue(OptionKey::SpacingUnit, BeatLineOptionStored(dialog.beatLineLength, bandSize));
        redraw = true;
    }
    // New undo levels or another language alone leave the drawing as it is.
    if (!redraw)
        return;
    if (context.rebuildDrawObjects)
        context.rebuildDrawObjects();
    if (context.updateAllViews)
        context.updateAllViews();
}

} // namespace commands
