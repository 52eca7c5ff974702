// What drives the streams: a runner tells each of its tasks the time and
// sleeps until the earliest deadline they report. The real-time runner does
// this on one thread of its own over the steady clock; the manual runner does
// it on a virtual clock that a test moves.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

namespace platform::midi {

// A source of the current time in microseconds, counted from an origin of
// the clock's own (only differences matter).
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t nowMicroseconds() const = 0;
};

// Work that a runner drives.
class Schedulable {
public:
    virtual ~Schedulable() = default;
    // Does what is due at `now` (microseconds on the runner's clock) and
    // returns when it next has something due; nothing when it waits for a
    // call from outside (and then a wake-up).
    virtual std::optional<std::int64_t> service(std::int64_t now) = 0;
};

class Runner;

// A task's way back to its runner. It stays valid after the runner is gone:
// the calls then do nothing and the time reads 0. A task keeps it by shared
// pointer, so that no order of destruction leaves a dangling reference.
class RunnerLink {
public:
    std::int64_t nowMicroseconds() const;
    // Tells the runner that a task's deadline may have moved earlier.
    void wake() const;
    // The runner stops driving the task. A service call may still be under
    // way on the runner's thread, or about to start from a list taken just
    // before, so a removed task must answer such a call by doing nothing.
    void remove(const Schedulable& task) const;

private:
    friend class Runner;
    mutable std::mutex mutex_;
    Runner* runner_ = nullptr; // cleared by the runner before it goes
};

class Runner : public Clock {
public:
    Runner();
    ~Runner() override;
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // Adds a task; the runner keeps it alive while it drives it. Returns the
    // link by which the task reaches the runner.
    std::shared_ptr<RunnerLink> add(std::shared_ptr<Schedulable> task);

protected:
    friend class RunnerLink;
    virtual void addTask(std::shared_ptr<Schedulable> task) = 0;
    virtual void removeTask(const Schedulable& task) = 0;
    virtual void wake() = 0;

    // Cuts the links; every derived runner calls it first in its destructor,
    // before its own members go.
    void unlink();

private:
    std::shared_ptr<RunnerLink> link_;
};

} // namespace platform::midi
