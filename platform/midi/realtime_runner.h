// The runner of the running program: one thread that services its tasks at
// their deadlines on the steady clock. Deadlines are absolute, so a late
// wake-up delays one event without moving the ones after it.
#pragma once

#include "platform/midi/runner.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::midi {

class RealTimeRunner final : public Runner {
public:
    RealTimeRunner();
    // Stops and joins the thread. Must not run on the runner's own thread.
    ~RealTimeRunner() override;

    // Microseconds on the steady clock since the runner was made.
    std::int64_t nowMicroseconds() const override;

private:
    void addTask(std::shared_ptr<Schedulable> task) override;
    void removeTask(const Schedulable& task) override;
    void wake() override;

    void loop();
    std::optional<std::int64_t> serviceAll();

    const std::chrono::steady_clock::time_point epoch_;
    std::mutex mutex_;
    std::condition_variable wakeUp_;
    std::vector<std::shared_ptr<Schedulable>> tasks_;    // guarded by mutex_
    std::vector<std::shared_ptr<Schedulable>> serviced_; // the runner thread's copy of tasks_
    bool woken_ = false;                                 // guarded by mutex_
    bool quit_ = false;                                  // guarded by mutex_
    std::thread thread_;                                 // last: starts once the rest exists
};

} // namespace platform::midi
