#include "platform/midi/stream.h"

#include "platform/midi/scheduler.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace platform::midi {

void StreamClient::streamOpened(Stream&) {}
void StreamClient::streamClosed(Stream&) {}

namespace detail {

// What the runner drives and the handle controls. The runner holds it by
// shared pointer, so a service call under way when the handle goes still
// finds it alive; once closed, every call does nothing.
class StreamState final : public Schedulable {
public:
    StreamState(std::unique_ptr<MidiOutput> output, StreamClient& client, DeviceLease lease)
        : output_(std::move(output))
        , scheduler_(*output_)
        , client_(client)
        , lease_(std::move(lease))
    {
    }

    void attach(Runner& runner, Stream& handle, const std::shared_ptr<StreamState>& self)
    {
        auto link = runner.add(self);
        std::unique_lock lock(mutex_);
        link_ = std::move(link); // written once, before any call that reads it
        handle_ = &handle;
        notify(lock, [&](Stream& s) { client_.streamOpened(s); });
    }

    std::optional<std::int64_t> service(std::int64_t now) override
    {
        std::unique_lock lock(mutex_);
        waitForOtherNotices(lock);
        while (open_) {
            auto done = scheduler_.play(now);
            if (!done)
                break;
            notify(lock, [&](Stream& s) { client_.bufferDone(s, std::move(*done)); });
        }
        return open_ ? scheduler_.nextDeadline() : std::nullopt;
    }

    bool isOpen() const
    {
        const std::lock_guard lock(mutex_);
        return open_;
    }

    MidiError setTicksPerQuarter(std::uint32_t ticksPerQuarter)
    {
        const std::lock_guard lock(mutex_);
        if (!open_)
            return MidiError::InvalidHandle;
        if (ticksPerQuarter == 0 || ticksPerQuarter > kMaxTicksPerQuarter)
            return MidiError::InvalidParam;
        if (scheduler_.state() != Scheduler::State::Stopped)
            return MidiError::StillPlaying;
        scheduler_.setTicksPerQuarter(ticksPerQuarter);
        return MidiError::None;
    }

    MidiError queue(StreamBuffer&& buffer)
    {
        {
            const std::lock_guard lock(mutex_);
            if (!open_)
                return MidiError::InvalidHandle;
            scheduler_.queue(std::move(buffer));
        }
        link_->wake();
        return MidiError::None;
    }

    MidiError restart()
    {
        {
            const std::lock_guard lock(mutex_);
            if (!open_)
                return MidiError::InvalidHandle;
            scheduler_.run(link_->nowMicroseconds());
        }
        link_->wake();
        return MidiError::None;
    }

    MidiError pause()
    {
        const std::lock_guard lock(mutex_);
        if (!open_)
            return MidiError::InvalidHandle;
        scheduler_.pause(link_->nowMicroseconds());
        return MidiError::None;
    }

    MidiError stop(bool resetOutput)
    {
        std::unique_lock lock(mutex_);
        // A buffer being refilled on the runner's thread is queued again
        // before this takes the queue, so it comes back with the others.
        // That notice may also close the stream, so look only after it.
        waitForOtherNotices(lock);
        if (!open_)
            return MidiError::InvalidHandle;
        std::vector<StreamBuffer> returned = scheduler_.stop();
        if (resetOutput)
            output_->reset();
        for (StreamBuffer& buffer : returned)
            notify(lock, [&](Stream& s) { client_.bufferDone(s, std::move(buffer)); });
        return MidiError::None;
    }

    MidiError position(std::uint64_t& ticks) const
    {
        const std::lock_guard lock(mutex_);
        if (!open_)
            return MidiError::InvalidHandle;
        ticks = scheduler_.positionTicks(link_->nowMicroseconds());
        return MidiError::None;
    }

    MidiError close()
    {
        std::unique_lock lock(mutex_);
        // A notice under way on the runner's thread may close the stream
        // itself; closing again would tell the client twice.
        waitForOtherNotices(lock);
        if (!open_)
            return MidiError::InvalidHandle;
        if (scheduler_.hasQueuedBuffers())
            return MidiError::StillPlaying;
        shutDown();
        notify(lock, [&](Stream& s) { client_.streamClosed(s); });
        return MidiError::None;
    }

    // The handle is going: no notice reaches the client after this returns.
    void detachHandle()
    {
        std::unique_lock lock(mutex_);
        waitForOtherNotices(lock);
        handle_ = nullptr;
        if (open_)
            shutDown();
    }

private:
    // Lock held. The output stays (the scheduler refers to it) until the
    // state goes, but nothing is sent to it any more.
    void shutDown()
    {
        scheduler_.stop();
        open_ = false;
        link_->remove(*this);
        lease_.release();
    }

    bool othersNotifying() const
    {
        return notifyDepth_ != 0 && notifier_ != std::this_thread::get_id();
    }

    void waitForOtherNotices(std::unique_lock<std::mutex>& lock)
    {
        noticesDone_.wait(lock, [&] { return !othersNotifying(); });
    }

    // Runs one notice with the lock released, after any notice of another
    // thread has returned. Notices nest on one thread (a handler that stops
    // the stream gets the returned buffers inside its own notice).
    template <typename Notice>
    void notify(std::unique_lock<std::mutex>& lock, Notice&& notice)
    {
        waitForOtherNotices(lock);
        Stream* const handle = handle_;
        if (handle == nullptr)
            return;
        ++notifyDepth_;
        notifier_ = std::this_thread::get_id();
        lock.unlock();
        struct Relock {
            StreamState& state;
            std::unique_lock<std::mutex>& lock;
            ~Relock()
            {
                lock.lock();
                if (--state.notifyDepth_ == 0) {
                    state.notifier_ = {};
                    state.noticesDone_.notify_all();
                }
            }
        } relock{*this, lock};
        notice(*handle);
    }

    mutable std::mutex mutex_;
    std::condition_variable noticesDone_;
    std::unique_ptr<MidiOutput> output_;
    Scheduler scheduler_;
    StreamClient& client_;
    DeviceLease lease_;
    std::shared_ptr<RunnerLink> link_;
    Stream* handle_ = nullptr; // the handle, while it lives
    bool open_ = true;
    int notifyDepth_ = 0;              // notices under way on notifier_
    std::thread::id notifier_;
};

} // namespace detail

std::unique_ptr<Stream> Stream::open(Runner& runner, std::unique_ptr<MidiOutput> output,
    StreamClient& client, DeviceLease lease)
{
    auto state = std::make_shared<detail::StreamState>(std::move(output), client, std::move(lease));
    std::unique_ptr<Stream> stream(new Stream(state));
    state->attach(runner, *stream, state);
    return stream;
}

Stream::Stream(std::shared_ptr<detail::StreamState> state)
    : state_(std::move(state))
{
}

Stream::~Stream()
{
    state_->detachHandle();
}

bool Stream::isOpen() const
{
    return state_->isOpen();
}

MidiError Stream::setTicksPerQuarter(std::uint32_t ticksPerQuarter)
{
    return state_->setTicksPerQuarter(ticksPerQuarter);
}

MidiError Stream::queue(StreamBuffer&& buffer)
{
    return state_->queue(std::move(buffer));
}

MidiError Stream::restart()
{
    return state_->restart();
}

MidiError Stream::pause()
{
    return state_->pause();
}

MidiError Stream::stop()
{
    return state_->stop(false);
}

MidiError Stream::reset()
{
    return state_->stop(true);
}

MidiError Stream::position(std::uint64_t& ticks) const
{
    return state_->position(ticks);
}

MidiError Stream::close()
{
    return state_->close();
}

} // namespace platform::midi
