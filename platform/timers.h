// Timers by id for one owner on the user-interface thread: setting an id that
// runs restarts it with the new period and callback; the owner's destruction
// stops them all. A callback may set or kill timers, its own included.
#pragma once

#include <functional>
#include <memory>

namespace platform {

class TimerSet {
public:
    TimerSet();
    ~TimerSet();
    TimerSet(const TimerSet&) = delete;
    TimerSet& operator=(const TimerSet&) = delete;

    // Calls `callback` every `milliseconds` (0: whenever the event loop is idle).
    void setTimer(int id, int milliseconds, std::function<void()> callback);
    // Stops the timer; false when it did not run.
    bool killTimer(int id);
    bool isRunning(int id) const;

private:
    struct Timers;
    std::unique_ptr<Timers> timers_;
};

} // namespace platform
