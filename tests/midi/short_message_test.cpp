/*
 * Pins down two small rule sets of the MIDI layer: how a short message is made fit to send, and
 * which text an error code gets. Both run from tables, so a new case is a new row. The error texts
 * go through the string table, which the last test changes for a moment to show that a translation
 * is followed.
 */
#include "platform/midi/midi_error.h"
#include "platform/midi/short_message.h"

#include "platform/string_ids.h"
#include "platform/string_table.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using platform::midi::ShortMessage;

// An empty `sent` means that the message is dropped altogether.
struct SafeCase {
    const char* name;
    ShortMessage given;
    std::optional<ShortMessage> sent;
};

class SafeMessage : public ::testing::TestWithParam<SafeCase> {};

TEST_P(SafeMessage, NeverSendsADataByteOf0x80OrMore)
{
    EXPECT_EQ(platform::midi::safeMessage(GetParam().given), GetParam().sent);
}

// A data byte that picks a key, controller or program drops the message when out of range, since a
// clamped one would hit something else. Amounts are clamped to 0 to 127 instead: velocity 200
// becomes 127 and -5 becomes 0. The check uses the full number, so key 300 is dropped although its
// low byte is 44. Messages with one data byte get 0 as their second.
INSTANTIATE_TEST_SUITE_P(Cases, SafeMessage,
    ::testing::Values(SafeCase{"NoteOnInRange", {0x93, 60, 100}, ShortMessage{0x93, 60, 100}},
        SafeCase{"KeyAbove127", {0x90, 128, 100}, std::nullopt},
        SafeCase{"KeyOfMinus1", {0x80, -1, 0}, std::nullopt},
        SafeCase{"KeyWhoseLowByteLooksValid", {0x90, 300, 64}, std::nullopt},
        SafeCase{"VelocityFromAFile", {0x90, 60, 200}, ShortMessage{0x90, 60, 127}},
        SafeCase{"NegativeVelocity", {0x90, 60, -5}, ShortMessage{0x90, 60, 0}},
        SafeCase{"ControllerAbove127", {0xB0, 130, 1}, std::nullopt},
        SafeCase{"ControllerValue", {0xB2, 7, 255}, ShortMessage{0xB2, 7, 127}},
        SafeCase{"ProgramAbove127", {0xC0, 200, 0}, std::nullopt},
        SafeCase{"ProgramSecondByteUnused", {0xC1, 5, 99}, ShortMessage{0xC1, 5, 0}},
        SafeCase{"ChannelPressure", {0xD0, 300, 7}, ShortMessage{0xD0, 127, 0}},
        SafeCase{"PitchBendHalves", {0xE0, 0xFF, 0x80}, ShortMessage{0xE0, 127, 127}},
        SafeCase{"NotAStatus", {0x40, 60, 100}, std::nullopt},
        SafeCase{"SystemMessage", {0xF8, 0, 0}, std::nullopt},
        SafeCase{"StatusWiderThanAByte", {0x190, 60, 100}, std::nullopt}),
    [](const auto& info) { return info.param.name; });

struct ErrorCase {
    int code;
    unsigned stringId;
    const char* text;
};

class ErrorText : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorText, MapsTheCodeToItsText)
{
    EXPECT_EQ(platform::midi::errorStringId(GetParam().code), GetParam().stringId);
    EXPECT_EQ(platform::midi::errorText(GetParam().code), GetParam().text);
}

// Codes without a text of their own, here 1, 3 and -1, fall back to the general one.
INSTANTIATE_TEST_SUITE_P(Cases, ErrorText,
    ::testing::Values(ErrorCase{2, str::MidiBadDeviceId, "Device ID is out of range"},
        ErrorCase{4, str::MidiAllocated, "MIDI is already in use"},
        ErrorCase{5, str::MidiInvalidHandle, "Invalid Handle"},
        ErrorCase{7, str::MidiNoMemory, "No memory available"},
        ErrorCase{8, str::MidiNotSupported, "Not supported"},
        ErrorCase{11, str::MidiInvalidParam, "Invalid parameter"},
        ErrorCase{65, str::MidiStillPlaying, "Still playing"},
        ErrorCase{68, str::MidiNoDevice, "Device does not exists"},
        ErrorCase{1, str::MidiError, "MIDI error"}, ErrorCase{3, str::MidiError, "MIDI error"},
        ErrorCase{-1, str::MidiError, "MIDI error"}));

TEST(ErrorText, FollowsTheInterfaceLanguage)
{
    platform::strings().set(str::MidiNoDevice, "Apparaat bestaat niet");
    EXPECT_EQ(platform::midi::errorText(platform::midi::MidiError::NoDevice), "Apparaat bestaat niet");
    // The string table is shared by the whole process, so a translation left in it would reach
    // tests that run later.
    platform::strings().reset();
}

} // namespace
