// The score view's Options (33016) and Settings (33203) commands: they fill
// the dialogs from the profile, the document and the view, and store what
// the user changed. What belongs to the view and the windows comes in
// through the context.
#pragma once

#include "document/doc_views.h"

#include <functional>
#include <string>

class CTirvonDoc;

namespace platform {
class DialogRunner;
class Prompts;
class Settings;
} // namespace platform

namespace commands {

struct SOptionsContext {
    CTirvonDoc& doc;
    platform::Settings& settings;
    platform::DialogRunner& runner;
    platform::Prompts& prompts;
    // The view's voice colouring: 1 on, 2 off.
    std::function<int()> voiceColouring;
    std::function<void(int)> setVoiceColouring;
    // The symbol palette's mode that places a chosen object by clicking.
    std::function<bool()> persistentPalette;
    std::function<void(bool)> setPersistentPalette;
    // Every open document updates its views with `hint` (this view excepted).
    std::function<void(ViewHint hint)> updateEveryDocument;
    // Writes chord texts for the accordion bass notes of the document; may be empty.
    std::function<void()> writeAccordionChordTexts;
    // This view rebuilds its draw objects; then the selection updates every view.
    std::function<void()> rebuildDrawObjects;
    std::function<void()> updateAllViews;
    // Sends a command to the main window.
    std::function<void(int command)> sendToMainWindow;
    // The interface language's three-letter abbreviation.
    std::string interfaceLanguage;
};

void RunOptionsCommand(SOptionsContext& context);
void RunSettingsCommand(SOptionsContext& context);

// The beat-line length in staff lines that the spacing unit option (band
// units) shows for a first band of `bandSize`, and the option value a
// length stores.
int BeatLineLengthShown(int option, int bandSize);
int BeatLineOptionStored(int length, int bandSize);

} // namespace commands
