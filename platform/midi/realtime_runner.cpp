#include "platform/midi/realtime_runner.h"

#include <algorithm>

#include <sys/prctl.h>

namespace platform::midi {

RealTimeRunner::RealTimeRunner()
    : epoch_(std::chrono::steady_clock::now())
    , thread_([this] { loop(); })
{
}

RealTimeRunner::~RealTimeRunner()
{
    unlink();
    {
        const std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wakeUp_.notify_one();
    thread_.join();
}

std::int64_t RealTimeRunner::nowMicroseconds() const
{
    const auto elapsed = std::chrono::steady_clock::now() - epoch_;
    return std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
}

void RealTimeRunner::addTask(std::shared_ptr<Schedulable> task)
{
    {
        const std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
        woken_ = true;
    }
    wakeUp_.notify_one();
}

void RealTimeRunner::removeTask(const Schedulable& task)
{
    const std::lock_guard lock(mutex_);
    std::erase_if(tasks_, [&](const auto& t) { return t.get() == &task; });
}

void RealTimeRunner::wake()
{
    {
        const std::lock_guard lock(mutex_);
        woken_ = true;
    }
    wakeUp_.notify_one();
}

void RealTimeRunner::loop()
{
    // The kernel may defer a timed wake-up by the thread's timer slack (50 µs
    // by default) to batch it with others; events want the smallest.
    prctl(PR_SET_TIMERSLACK, 1UL);
    for (;;) {
        const auto deadline = serviceAll();
        std::unique_lock lock(mutex_);
        if (quit_)
            return;
        const auto due = [&] { return woken_ || quit_; };
        if (deadline)
            wakeUp_.wait_until(lock, epoch_ + std::chrono::microseconds(*deadline), due);
        else
            wakeUp_.wait(lock, due);
    }
}

// The tasks are serviced with no lock of the runner held, so that they may
// wake, add or remove tasks from inside their callbacks.
std::optional<std::int64_t> RealTimeRunner::serviceAll()
{
    {
        const std::lock_guard lock(mutex_);
        serviced_ = tasks_; // reuses the storage: no allocation per wake-up
        woken_ = false;
    }
    std::optional<std::int64_t> earliest;
    for (const auto& task : serviced_) {
        const auto deadline = task->service(nowMicroseconds());
        if (deadline && (!earliest || *deadline < *earliest))
            earliest = deadline;
    }
    serviced_.clear();
    return earliest;
}

} // namespace platform::midi
