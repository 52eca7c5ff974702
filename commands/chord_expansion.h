// "Write out chord symbols to part...": every chord symbol of the score
// becomes a bass note and chord notes in two generated parts ("basses" and
// "chords"), replacing what an earlier run generated there, as one undo
// step. The dialog asks the octaves of both parts.
#pragma once

#include "platform/qt_dialog_base.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class CMIDIevent;
class CMIDItrack;
class CTirvonDoc;
class CVisMeasCreator;

namespace commands {

// The dialog "Write out chords" (340): the octaves of the bass and the chord
// part as octave texts.
class CExpandChordsDialog final : public platform::DialogBase {
public:
    static constexpr int kDialogId = 340;
    static constexpr int kBassOctaveId = 1244;
    static constexpr int kChordOctaveId = 1245;

    explicit CExpandChordsDialog(platform::Prompts& prompts, QWidget* parent = nullptr);

    int bassBase = 36;  // note numbers
    int chordBase = 48;

protected:
    void doDataExchange(platform::DataExchange& exchange) override;
};

struct SExpandChordsContext {
    CTirvonDoc& doc;
    const CVisMeasCreator& measures; // the view's measure layout
    platform::DialogRunner& runner;
    platform::Prompts& prompts;
    std::function<void()> layOutAgain;
    std::function<void()> updateAllViews;
};

// The command; false when it wrote nothing.
bool ExpandChordSymbols(SExpandChordsContext& context);

// The generated note: key, velocity 64, marked as generated.
std::unique_ptr<CMIDIevent> MakeGeneratedNote(int key, std::int32_t tick, std::int32_t duration);

// An existing generated part takes the notes of a new run (`fresh`): the
// earlier generated notes go (or, without any, the notes starting where new
// ones start), notes still sounding where a new chord starts end there, and
// the new notes come in once per tick and key.
void RemoveGeneratedChordNotes(CMIDItrack& existing, const CMIDItrack& fresh);

// The first part whose name, in the interface language, is `name1` or
// `name2`; -1 when none.
int FindPartByName(const CTirvonDoc& doc, std::string_view name1, std::string_view name2);

} // namespace commands
