/*
 * Runs timers by id in two ways: TimerSet with a QTimer for each id, ManualTimers with due times
 * on a counter that advance moves. In both, a timer runs as long as its map entry exists, and
 * callbacks are called through a copy because they may change the map. TimerSet must also keep a
 * QTimer alive while its signal is being delivered, so killTimer parks it in stopped until
 * runningCallbacks is zero.
 */
#include "platform/timers.h"

#include <QTimer>

#include <chrono>
#include <limits>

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
    // A count and not a flag, since a callback that runs an event loop can let another timer fire
    // inside it.
    int runningCallbacks = 0;

    void freeStopped()
    {
        if (runningCallbacks == 0)
            stopped.clear();
    }
};

TimerSet::TimerSet() : timers_(std::make_unique<Timers>()) {}

// Defined here, where Timers is complete. Destroying the QTimers ends their connections, and with
// them the use of the captured this.
TimerSet::~TimerSet() = default;

void TimerSet::setTimer(int id, int milliseconds, std::function<void()> callback)
{
    if (milliseconds < 0)
        throw std::invalid_argument("a timer period cannot be negative");
    // A timer killed in its own callback is still parked when that callback returns; this call or
    // a later killTimer frees it.
    timers_->freeStopped();
    auto& entry = timers_->entries[id];
    // A known id keeps its QTimer and connection; connecting again would call the callback twice
    // per timeout.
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

std::uint32_t TimerSet::tickCount() const
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // The cast keeps the low 32 bits. Unsigned subtraction stays right across the wrap: 5 -
    // 0xFFFFFFFB gives 10.
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void ManualTimers::setTimer(int id, int milliseconds, std::function<void()> callback)
{
    if (milliseconds < 0)
        throw std::invalid_argument("a timer period cannot be negative");
    auto shared = std::make_shared<std::function<void()>>(std::move(callback));
    // With period 0 the timer is due at the current time, so even advance(0) fires it once.
    entries_[id] = Entry{milliseconds, now_ + milliseconds, std::move(shared)};
}

bool ManualTimers::killTimer(int id)
{
    return entries_.erase(id) != 0;
}

bool ManualTimers::isRunning(int id) const
{
    return entries_.count(id) != 0;
}

// A timer running with period 0 also gives 0; isRunning tells the cases apart.
int ManualTimers::periodOf(int id) const
{
    auto it = entries_.find(id);
    return it == entries_.end() ? 0 : it->second.period;
}

void ManualTimers::advance(std::int64_t milliseconds)
{
    // With periods 20 (id 1) and 30 (id 2) set at time 0, advance(60) fires 1 at 20, 2 at 30, 1 at
    // 40, then 1 and 2 at 60.
    const std::int64_t end = now_ + milliseconds;
    for (;;) {
        // The timer due first (the lowest id among equals); a period of 0 counts as 1 ms.
        int next = 0;
        std::int64_t due = std::numeric_limits<std::int64_t>::max();
        for (const auto& [id, entry] : entries_)
            if (entry.due < due) {
                due = entry.due;
                next = id;
            }
        if (due > end)
            break;
        now_ = due;
        Entry& entry = entries_[next];
        // Set before the call, so that a callback which restarts its timer has the last word;
        // entry may be gone afterwards.
        entry.due = now_ + (entry.period > 0 ? entry.period : 1);
        // A copy: the callback may kill or replace its own timer.
        const auto callback = entry.callback;
        (*callback)();
    }
    now_ = end;
}

} // namespace platform
