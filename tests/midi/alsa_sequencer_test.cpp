/*
 * Checks the sequencer output against a real ALSA sequencer by sending to a port that the test
 * itself opens. `Sink` creates a client with a writable port, the device list must show it as
 * "client:port", and messages sent through the opened device are read back as ALSA events. Without
 * a sequencer the sending test is skipped, while the missing port test runs anywhere.
 */
#include "platform/midi/alsa_sequencer.h"

#include <alsa/asoundlib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <poll.h>

namespace {

using namespace platform::midi;

bool haveSequencer()
{
    return std::filesystem::exists("/dev/snd/seq");
}

// Runs everywhere: on a machine without a sequencer this is the missing
// sequencer, elsewhere a missing port.
TEST(SequencerDevice, AMissingPortIsNoDevice)
{
    std::unique_ptr<MidiOutput> output;
    EXPECT_EQ(SequencerDevice("No Such Client:No Such Port").open(output), MidiError::NoDevice);
    EXPECT_EQ(output, nullptr);
    if (!haveSequencer()) {
        EXPECT_TRUE(sequencerOutputDevices().empty());
        EXPECT_TRUE(sequencerInputNames().empty());
    }
}

// A client of the test's own with a port that accepts MIDI.
class Sink {
public:
    Sink()
    {
        // Opened non-blocking so that `next` can give up after a while. On failure no port is
        // made, and `ok` lets the test stop before using the handle.
        if (snd_seq_open(&seq_, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK) < 0)
            return;
        snd_seq_set_client_name(seq_, "Tirvonote Test Sink");
        // The write capability lets others send to the port, and the subscription capability lets
        // them connect to it.
        snd_seq_create_simple_port(seq_, "In", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
            SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    }
    ~Sink()
    {
        if (seq_ != nullptr)
            snd_seq_close(seq_);
    }
    // A copy would close the same handle twice.
    Sink(const Sink&) = delete;
    Sink& operator=(const Sink&) = delete;

    bool ok() const { return seq_ != nullptr; }

    // The next event other than connection notices, waiting up to 5 s.
    snd_seq_event_t* next()
    {
        // 50 tries of at most 100 ms each make the 5 s. A skipped connection notice also uses up a
        // try. The event lies in the sequencer's own buffer, so read it before calling `next`
        // again.
        for (int tries = 0; tries < 50; ++tries) {
            snd_seq_event_t* event = nullptr;
            if (snd_seq_event_input(seq_, &event) >= 0 && event != nullptr) {
                if (event->type != SND_SEQ_EVENT_PORT_SUBSCRIBED)
                    return event;
                continue;
            }
            pollfd fd{};
            snd_seq_poll_descriptors(seq_, &fd, 1, POLLIN);
            poll(&fd, 1, 100);
        }
        return nullptr;
    }

private:
    snd_seq_t* seq_ = nullptr;
};

TEST(SequencerDevice, SendsToThePortOfThatName)
{
    if (!haveSequencer())
        GTEST_SKIP() << "no ALSA sequencer (/dev/snd/seq)";
    Sink sink;
    ASSERT_TRUE(sink.ok());
    const auto devices = sequencerOutputDevices();
    const auto found = std::find_if(devices.begin(), devices.end(),
        [](const auto& device) { return device->name() == "Tirvonote Test Sink:In"; });
    ASSERT_NE(found, devices.end());

    std::unique_ptr<MidiOutput> output;
    ASSERT_EQ((*found)->open(output), MidiError::None);
    ASSERT_EQ(output->send({0x93, 60, 100}), MidiError::None);
    // The bend's low byte comes first: 0 + 0x40 * 128 = 8192, the middle of the 14-bit range. ALSA
    // counts bends from the centre, hence the 0 expected below.
    ASSERT_EQ(output->send({0xE3, 0, 0x40}), MidiError::None);

    snd_seq_event_t* event = sink.next();
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->type, SND_SEQ_EVENT_NOTEON);
    EXPECT_EQ(event->data.note.channel, 3);
    EXPECT_EQ(event->data.note.note, 60);
    EXPECT_EQ(event->data.note.velocity, 100);
    event = sink.next();
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->type, SND_SEQ_EVENT_PITCHBEND);
    EXPECT_EQ(event->data.control.value, 0); // the centre
}

} // namespace
