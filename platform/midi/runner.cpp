/*
 * Ties tasks to their runner through a shared link that may outlive it; once unlinked, calls
 * through the link do nothing and the time reads 0.
 */
#include "platform/midi/runner.h"

#include <utility>

namespace platform::midi {

std::int64_t RunnerLink::nowMicroseconds() const
{
    const std::lock_guard lock(mutex_);
    return runner_ != nullptr ? runner_->nowMicroseconds() : 0;
}

void RunnerLink::wake() const
{
    const std::lock_guard lock(mutex_);
    if (runner_ != nullptr)
        runner_->wake();
}

void RunnerLink::remove(const Schedulable& task) const
{
    const std::lock_guard lock(mutex_);
    if (runner_ != nullptr)
        runner_->removeTask(task);
}

Runner::Runner()
    : link_(std::make_shared<RunnerLink>())
{
    link_->runner_ = this;
}

Runner::~Runner()
{
    unlink();
}

std::shared_ptr<RunnerLink> Runner::add(std::shared_ptr<Schedulable> task)
{
    addTask(std::move(task));
    return link_;
}

void Runner::unlink()
{
    // Link calls hold this same mutex while they use the runner, so unlinking waits for a call in
    // progress.
    const std::lock_guard lock(link_->mutex_);
    link_->runner_ = nullptr;
}

} // namespace platform::midi
