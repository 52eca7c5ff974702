// Speed of the MIDI scheduler: events scheduled per second by the core alone
// and by a whole stream on the virtual clock (lock, notices and refills
// included), and the lateness of the real-time runner over a ten-second run of
// dense events.
#include "platform/midi/manual_runner.h"
#include "platform/midi/realtime_runner.h"
#include "platform/midi/scheduler.h"
#include "platform/midi/stream.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <future>
#include <vector>

namespace {

using namespace platform::midi;

constexpr std::size_t kBufferEvents = 10; // the player's buffer size

class CountingOutput final : public MidiOutput {
public:
    MidiError reset() override { return MidiError::None; }
    std::int64_t count = 0;

private:
    MidiError deliver(const ShortMessage&) override
    {
        ++count;
        return MidiError::None;
    }
};

void fill(StreamBuffer& buffer, std::uint32_t delta, int& next)
{
    buffer.clear();
    while (!buffer.full()) {
        const int type = next % 2 == 0 ? kNoteOn : kNoteOff;
        buffer.push(StreamEvent::shortMessage(delta, {type, 60 + next / 2 % 12, 100}));
        ++next;
    }
}

void schedulerCore(benchmark::State& state)
{
    CountingOutput output;
    Scheduler scheduler(output);
    scheduler.setTicksPerQuarter(480);
    scheduler.run(0);
    StreamBuffer buffer(kBufferEvents);
    int next = 0;
    std::int64_t now = 0;
    for (auto _ : state) {
        fill(buffer, 1, next);
        scheduler.queue(std::move(buffer));
        now += 11000; // 10 ticks at 480 per quarter and 120 bpm: 10.4 ms
        buffer = std::move(*scheduler.play(now));
    }
    benchmark::DoNotOptimize(output.count);
    state.SetItemsProcessed(output.count);
}
BENCHMARK(schedulerCore);

// Refills its one buffer inside every notice, as the player does.
class RefillingClient final : public StreamClient {
public:
    RefillingClient(std::uint32_t delta, int events) : delta_(delta), left_(events) {}

    void bufferDone(Stream& stream, StreamBuffer&& buffer) override
    {
        if (left_ <= 0) {
            stream.close();
            return;
        }
        fill(buffer, delta_, written_);
        left_ -= static_cast<int>(buffer.size());
        stream.queue(std::move(buffer));
    }
    void streamClosed(Stream&) override { closed.set_value(); }

    void queueFirst(Stream& stream) { bufferDone(stream, StreamBuffer(kBufferEvents)); }

    std::promise<void> closed;

private:
    std::uint32_t delta_;
    int left_;
    int written_ = 0;
};

void streamOnVirtualClock(benchmark::State& state)
{
    ManualRunner runner;
    auto output = std::make_unique<CountingOutput>();
    const CountingOutput* counter = output.get();
    RefillingClient client(1, 1 << 30);
    auto stream = Stream::open(runner, std::move(output), client);
    stream->setTicksPerQuarter(480);
    client.queueFirst(*stream);
    stream->restart();
    for (auto _ : state)
        runner.advanceBy(10417); // ten events
    state.SetItemsProcessed(counter->count);
}
BENCHMARK(streamOnVirtualClock);

// Notes when each message went out on the runner's clock.
class TimingOutput final : public MidiOutput {
public:
    TimingOutput(const Clock& clock, std::size_t capacity) : clock_(clock) { sentAt.reserve(capacity); }
    MidiError reset() override { return MidiError::None; }
    std::vector<std::int64_t> sentAt;

private:
    MidiError deliver(const ShortMessage&) override
    {
        sentAt.push_back(clock_.nowMicroseconds());
        return MidiError::None;
    }
    const Clock& clock_;
};

// Ten seconds of an event every 500 µs (1000 ticks per quarter at 120 bpm, a
// delta of 1 tick), refilled ten events at a time inside the notices.
// Lateness is measured from just before the start, so it errs on the high side.
void realTimeLateness(benchmark::State& state)
{
    constexpr int kEvents = 20000;
    constexpr std::int64_t kSpacing = 500;
    for (auto _ : state) {
        RealTimeRunner runner;
        auto output = std::make_unique<TimingOutput>(runner, kEvents);
        TimingOutput* timing = output.get();
        RefillingClient client(1, kEvents);
        auto stream = Stream::open(runner, std::move(output), client);
        stream->setTicksPerQuarter(1000);
        client.queueFirst(*stream);
        const std::int64_t start = runner.nowMicroseconds();
        stream->restart();
        client.closed.get_future().wait();

        std::vector<std::int64_t> lateness;
        lateness.reserve(timing->sentAt.size());
        for (std::size_t i = 0; i < timing->sentAt.size(); ++i)
            lateness.push_back(timing->sentAt[i] - (start + static_cast<std::int64_t>(i + 1) * kSpacing));
        std::sort(lateness.begin(), lateness.end());
        double sum = 0;
        for (const std::int64_t l : lateness)
            sum += static_cast<double>(l);
        state.counters["events"] = static_cast<double>(lateness.size());
        state.counters["mean_late_us"] = sum / static_cast<double>(lateness.size());
        state.counters["p99_late_us"] = static_cast<double>(lateness[lateness.size() * 99 / 100]);
        state.counters["max_late_us"] = static_cast<double>(lateness.back());
    }
}
BENCHMARK(realTimeLateness)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
