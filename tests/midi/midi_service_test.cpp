#include "stream_fixture.h"

#include "platform/midi/midi_service.h"

#include <gtest/gtest.h>

namespace midi_test {
namespace {

// A device that is listed but cannot be opened (a port that went away).
class GoneDevice final : public MidiDevice {
public:
    std::string name() const override { return "Gone"; }
    MidiError open(std::unique_ptr<MidiOutput>&) override { return MidiError::NoDevice; }
};

class MidiServiceTest : public ::testing::Test {
protected:
    // The function reads `recording` when it is called, not when it is made, and captures the
    // fixture, so it must not outlive it.
    MidiService::Enumerator devices()
    {
        return [this] {
            DeviceList list;
            list.outputs.push_back(std::make_shared<RecordingDevice>("Synth", recording));
            list.outputs.push_back(std::make_shared<GoneDevice>());
            list.outputs.push_back(std::make_shared<RecordingDevice>("Port", recording));
            list.inputNames.push_back("Keyboard");
            return list;
        };
    }

    // The order matters: members are built from top to bottom, `recording` and `client` need the
    // runner, and the service comes last because its enumerator uses `recording`.
    std::shared_ptr<ManualRunner> runner = std::make_shared<ManualRunner>();
    std::shared_ptr<Recording> recording = std::make_shared<Recording>(*runner);
    RecordingClient client{*runner};
    MidiService service{runner, devices()};
};

TEST_F(MidiServiceTest, ListsTheDevicesByIndex)
{
    EXPECT_EQ(service.outputDeviceNames(), (std::vector<std::string>{"Synth", "Gone", "Port"}));
    EXPECT_EQ(service.inputDeviceNames(), (std::vector<std::string>{"Keyboard"}));
}

struct OpenCase {
    int device;
    MidiError error;
};

class OpeningADevice : public MidiServiceTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpeningADevice, GivesTheDevicesError)
{
    std::unique_ptr<Stream> stream;
    EXPECT_EQ(service.openStream(GetParam().device, client, stream), GetParam().error);
    EXPECT_EQ(stream != nullptr, GetParam().error == MidiError::None);
    std::unique_ptr<PlainOutput> output;
    stream.reset();
    EXPECT_EQ(service.openOutput(GetParam().device, output), GetParam().error);
    // A failed open keeps no claim on the device.
    EXPECT_EQ(service.openOutput(GetParam().device, output), GetParam().error);
}

// Three devices are listed, so valid indexes run from 0 to 2; -1 and 3 lie just outside. Index 1
// is valid but its device refuses to open.
INSTANTIATE_TEST_SUITE_P(Cases, OpeningADevice,
    ::testing::Values(OpenCase{-1, MidiError::BadDeviceId}, OpenCase{3, MidiError::BadDeviceId},
        OpenCase{1, MidiError::NoDevice}));

TEST_F(MidiServiceTest, ADeviceIsOpenAsAStreamOrAPlainOutputNeverBoth)
{
    std::unique_ptr<Stream> stream;
    ASSERT_EQ(service.openStream(0, client, stream), MidiError::None);
    EXPECT_EQ(client.count(RecordingClient::Notice::Opened), 1u);
    std::unique_ptr<PlainOutput> output;
    EXPECT_EQ(service.openOutput(0, output), MidiError::Allocated);
    EXPECT_EQ(service.openOutput(2, output), MidiError::None); // another device
    output.reset();

    // The stream closes itself inside its last notice; the device is free at once.
    client.onDone = [](Stream& s, StreamBuffer&&) { EXPECT_EQ(s.close(), MidiError::None); };
    ASSERT_EQ(stream->queue(bufferOf({noteOn(0, 60)})), MidiError::None);
    ASSERT_EQ(stream->restart(), MidiError::None);
    // No time needs to pass: the note is due at once, so this plays it, gives the buffer back and
    // runs the close inside that notice.
    runner->advanceBy(0);
    ASSERT_FALSE(stream->isOpen());
    ASSERT_EQ(service.openOutput(0, output), MidiError::None);
    EXPECT_EQ(output->send({0x90, 61, 90}), MidiError::None);
    // Key 128 is above the highest data byte, 127. It is refused before it reaches the device and
    // is missing from the count at the end.
    EXPECT_EQ(output->send({0x90, 128, 90}), MidiError::InvalidParam);

    std::unique_ptr<Stream> second;
    EXPECT_EQ(service.openStream(0, client, second), MidiError::Allocated);
    // The claim lasts as long as the plain output object does, so destroying it is what makes the
    // next open succeed.
    output.reset();
    EXPECT_EQ(service.openStream(0, client, second), MidiError::None);
    EXPECT_EQ(recording->messages().size(), 3u); // note-on 60, its note-off at close, note-on 61
}

} // namespace
} // namespace midi_test
