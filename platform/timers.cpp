#include "platform/timers.h"

#include <QTimer>

#include <map>
#include <stdexcept>
#include <vector>

namespace platform {

struct TimerSet::Timers {
    struct Entry {
        std::unique_ptr<QTimer> timer;
        std::function<void()> callback;
    };
    std::map<int, Entry> entries;
    // Timers killed while a callback may still be running on them; freed
    // once no callback runs.
    std::vector<std::unique_ptr<QTimer>> stopped;
    int runningCallbacks = 0;

    void freeStopped()
    {
        if (runningCallbacks == 0)
            stopped.clear();
    }
};

TimerSet::TimerSet() : timers_(std::make_unique<Timers>()) {}

TimerSet::~TimerSet() = default;

void TimerSet::setTimer(int id, int milliseconds, std::function<void()> callback)
{
    if (milliseconds < 0)
        throw std::invalid_argument("a timer period cannot be negative");
    timers_->freeStopped();
    auto& entry = timers_->entries[id];
    if (!entry.timer) {
        entry.timer = std::make_unique<QTimer>();
        QObject::connect(entry.timer.get(), &QTimer::timeout, [this, id] {
            auto it = timers_->entries.find(id);
            if (it == timers_->entries.end())
                return;
            // A copy: the callback may kill or replace its own timer.
            auto callback = it->second.callback;
            ++timers_->runningCallbacks;
            callback();
            --timers_->runningCallbacks;
        });
    }
    entry.callback = std::move(callback);
    entry.timer->start(milliseconds);
}

bool TimerSet::killTimer(int id)
{
    auto it = timers_->entries.find(id);
    if (it == timers_->entries.end())
        return false;
    it->second.timer->stop();
    timers_->stopped.push_back(std::move(it->second.timer));
    timers_->entries.erase(it);
    timers_->freeStopped();
    return true;
}

bool TimerSet::isRunning(int id) const
{
    return timers_->entries.count(id) != 0;
}

} // namespace platform
