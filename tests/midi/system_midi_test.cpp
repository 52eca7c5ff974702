#include "platform/midi/synthesizer.h"
#include "platform/midi/system_midi.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::midi;

// The synthesizer is listed first whatever the machine has; opening it is
// not tried here, since that starts sound on an audio device.
TEST(SystemMidi, ListsTheBuiltInSynthesizerFirst)
{
    const auto service = makeSystemMidiService(SynthConfig{});
    const auto names = service->outputDeviceNames();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), kSynthesizerName);
}

} // namespace
