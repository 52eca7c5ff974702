// Timers by id for one owner on the user-interface thread: setting an id that
// runs restarts it with the new period and callback; the owner's destruction
// stops them all. A callback may set or kill timers, its own included.
//
// TimerService is what a window's code sees; TimerSet runs its timers on the
// event loop, ManualTimers (the test double) on a clock that only the test
// moves.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace platform {

class TimerService {
public:
    virtual ~TimerService() = default;

    // Calls `callback` every `milliseconds` (0: whenever the event loop is idle).
    virtual void setTimer(int id, int milliseconds, std::function<void()> callback) = 0;
    // Stops the timer; false when it did not run.
    virtual bool killTimer(int id) = 0;
    virtual bool isRunning(int id) const = 0;
    // Milliseconds on the service's clock (wraps round after 49 days).
    virtual std::uint32_t tickCount() const = 0;
};

class TimerSet final : public TimerService {
public:
    TimerSet();
    ~TimerSet() override;
    TimerSet(const TimerSet&) = delete;
    TimerSet& operator=(const TimerSet&) = delete;

    void setTimer(int id, int milliseconds, std::function<void()> callback) override;
    bool killTimer(int id) override;
    bool isRunning(int id) const override;
    // The system's steady clock.
    std::uint32_t tickCount() const override;

private:
    struct Timers;
    std::unique_ptr<Timers> timers_;
};

// Timers on a virtual clock: nothing fires until advance() moves the clock,
// and then every timer fires at each of its due times in time order (timers
// due at the same time in id order).
class ManualTimers final : public TimerService {
public:
    void setTimer(int id, int milliseconds, std::function<void()> callback) override;
    bool killTimer(int id) override;
    bool isRunning(int id) const override;
    std::uint32_t tickCount() const override { return static_cast<std::uint32_t>(now_); }

    // Moves the clock on by `milliseconds`, firing what falls due on the way.
    void advance(std::int64_t milliseconds);
    // The period of a running timer; 0 when it does not run.
    int periodOf(int id) const;

private:
    struct Entry {
        int period = 0;
        std::int64_t due = 0;
        std::shared_ptr<std::function<void()>> callback;
    };
    std::map<int, Entry> entries_;
    std::int64_t now_ = 0;
};

} // namespace platform
