// What the player needs of the windows around it: the measure layout's
// position texts, and the recorder bar, the main window and the position
// timer of the user-interface thread. The windows implement these; tests
// record the calls.
#pragma once

#include <string>

namespace playback {

// Command ids the player sends to the main window (the active view handles
// them and calls the player back with its own commands).
constexpr int kPlayCommandId = 32811;
constexpr int kPauseCommandId = 32812;

// The position timer: one timer of the user-interface thread that calls
// CMidiRecorder::PositionTimerProc every 200 ms.
constexpr int kPositionTimerId = 33018;
constexpr int kPositionTimerMilliseconds = 200;

// Bar-and-beat texts of a document's measure layout.
class PositionText {
public:
    virtual ~PositionText() = default;
    // The tick that a position text names (what the user typed in the
    // recorder bar's position box).
    virtual int ParsePosition(const std::string& text) const = 0;
    // The bar-and-beat text of a tick.
    virtual std::string FormatPosition(int tick) const = 0;
};

class PlayerHost {
public:
    virtual ~PlayerHost() = default;

    // The recorder bar's position box.
    virtual bool PositionBoxHasFocus() const = 0;
    virtual void SetPositionText(const std::string& text) = 0;

    // Sends a command to the main window; it is handled before this returns.
    virtual void SendCommand(int commandId) = 0;

    // Starts the position timer, or restarts it when it runs; stops it.
    virtual void StartPositionTimer() = 0;
    virtual void StopPositionTimer() = 0;

    // The wait cursor, shown while the all-notes-off command works.
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
};

} // namespace playback
