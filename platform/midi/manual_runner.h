// A runner on a virtual clock, for tests: nothing happens until the test
// moves the clock, and then every task is serviced at each of its deadlines
// in turn, on the test's own thread. Runs are exact and repeatable.
#pragma once

#include "platform/midi/runner.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::midi {

class ManualRunner final : public Runner {
public:
    ManualRunner() = default;
    ~ManualRunner() override;

    std::int64_t nowMicroseconds() const override { return now_; }

    // Moves the clock to `time` (microseconds; never backwards), servicing the
    // tasks at every deadline on the way and at `time` itself.
    void advanceTo(std::int64_t time);
    void advanceBy(std::int64_t microseconds) { advanceTo(now_ + microseconds); }

private:
    void addTask(std::shared_ptr<Schedulable> task) override;
    void removeTask(const Schedulable& task) override;
    void wake() override {}

    // Services every task at the current time; returns the earliest deadline.
    std::optional<std::int64_t> serviceAll();

    std::int64_t now_ = 0;
    std::vector<std::shared_ptr<Schedulable>> tasks_;
};

} // namespace platform::midi
