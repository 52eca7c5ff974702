#include "platform/midi/manual_runner.h"

#include <algorithm>

namespace platform::midi {

ManualRunner::~ManualRunner()
{
    unlink();
}

void ManualRunner::advanceTo(std::int64_t time)
{
    for (;;) {
        const auto deadline = serviceAll();
        if (deadline && *deadline <= now_)
            continue; // a callback queued work that is already due
        if (!deadline || *deadline > time)
            break;
        now_ = *deadline;
    }
    now_ = std::max(now_, time);
    serviceAll();
}

void ManualRunner::addTask(std::shared_ptr<Schedulable> task)
{
    tasks_.push_back(std::move(task));
}

void ManualRunner::removeTask(const Schedulable& task)
{
    std::erase_if(tasks_, [&](const auto& t) { return t.get() == &task; });
}

std::optional<std::int64_t> ManualRunner::serviceAll()
{
    // A task may remove itself (or add another) while it is serviced.
    const auto tasks = tasks_;
    std::optional<std::int64_t> earliest;
    for (const auto& task : tasks) {
        const auto deadline = task->service(now_);
        if (deadline && (!earliest || *deadline < *earliest))
            earliest = deadline;
    }
    return earliest;
}

} // namespace platform::midi
