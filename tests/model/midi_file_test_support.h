// Helpers of the MIDI file tests: bytes written as hex with quoted ASCII
// runs, hex dumps that diff line by line, and small score builders.
#pragma once

#include "model/midi_file.h"
#include "model/program_records.h"

#include "element_dump.h"
#include "score_builders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace smf_test {

using Bytes = std::vector<std::uint8_t>;

// "4D 54 'MTrk' 00": hex bytes and quoted ASCII tokens (without spaces),
// separated by white space.
inline Bytes hexBytes(std::string_view text)
{
    Bytes bytes;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c)) != 0) {
            ++i;
        } else if (c == '\'') {
            const std::size_t end = text.find('\'', i + 1);
            for (std::size_t j = i + 1; j < end; ++j)
                bytes.push_back(static_cast<std::uint8_t>(text[j]));
            i = end + 1;
        } else {
            bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16)));
            i += 2;
        }
    }
    return bytes;
}

// Sixteen bytes a line, so a mismatch shows as a line diff.
inline std::string hexDump(const Bytes& bytes)
{
    static const char* digits = "0123456789ABCDEF";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0xF];
        text += (i % 16 == 15 || i + 1 == bytes.size()) ? '\n' : ' ';
    }
    return text;
}

#define EXPECT_BYTES(actual, expectedHex) \
    EXPECT_EQ(::smf_test::hexDump(actual), ::smf_test::hexDump(::smf_test::hexBytes(expectedHex)))

// "MThd" of length 6 with format, tracks and division.
inline std::string header(int format, int tracks, int division)
{
    char text[64];
    std::snprintf(text, sizeof text, "'MThd' 00 00 00 06 %02X %02X %02X %02X %02X %02X", format >> 8, format & 0xFF,
        tracks >> 8, tracks & 0xFF, division >> 8, division & 0xFF);
    return text;
}

// "MTrk", the length of `events` and the events.
inline std::string track(std::string_view events)
{
    const std::size_t length = hexBytes(events).size();
    char text[32];
    std::snprintf(text, sizeof text, "'MTrk' %02zX %02zX %02zX %02zX ", length >> 24, (length >> 16) & 0xFF,
        (length >> 8) & 0xFF, length & 0xFF);
    return text + std::string(events);
}

using testdata::element;
using testdata::elements;

inline std::unique_ptr<CMIDIevent> note(int time, int key, int velocity, int duration, int channel = 0)
{
    auto e = element(0x90, time, {key, velocity}, {}, channel);
    e->duration = duration;
    return e;
}

// Adds a part holding `elements`, in their order.
inline CMIDItrack& addPart(CMIDIfile& score, std::vector<std::unique_ptr<CMIDIevent>> elements = {})
{
    return testdata::addPart(score, std::move(elements), AddMode::Insert);
}

inline Bytes write(CMIDIfile& score, int mode = CMIDIfile::WriteDocument)
{
    return score.WriteToBytes(mode);
}

// What a save makes of the notes whose end is not set yet: each is saved
// ending where it ends in the song, and reads back with that length, its
// part lasting at least as long.
inline void endOpenNotes(CMIDIfile& score)
{
    for (const auto& part : score.parts) {
        for (const auto& e : part->GetElements()) {
            if (e->type == 0x90 && e->duration < 0) {
                e->duration = std::max(score.GetElementEnd(e.get()) - e->time, 0);
                part->end = std::max(part->end, e->time + e->duration);
            }
        }
    }
}

// A score read from bytes that must be a Standard MIDI File.
inline std::unique_ptr<CMIDIfile> read(const Bytes& bytes)
{
    auto score = std::make_unique<CMIDIfile>();
    EXPECT_EQ(score->Read(bytes), CMIDIfile::ReadOk);
    return score;
}

inline std::unique_ptr<CMIDIfile> read(std::string_view hex)
{
    return read(hexBytes(hex));
}

// Hex of a byte run.
inline std::string hexOf(std::string_view bytes)
{
    std::string text;
    char byte[4];
    for (const char c : bytes) {
        std::snprintf(byte, sizeof byte, "%02X ", static_cast<unsigned char>(c));
        text += byte;
    }
    return text;
}

// A variable-length quantity as hex.
inline std::string varLenHex(std::size_t value)
{
    std::string groups;
    groups += static_cast<char>(value & 0x7F);
    while ((value >>= 7) != 0)
        groups.insert(groups.begin(), static_cast<char>(0x80 | (value & 0x7F)));
    return hexOf(groups);
}

// An FF 7F meta holding a "TiNo20" record of these entries, in this order,
// made by hand as older versions or other writers would.
inline std::string recordMeta(std::initializer_list<std::pair<std::string_view, std::string_view>> entries)
{
    std::string record = "TiNo20";
    for (const auto& [key, value] : entries) {
        const Bytes keyLength = hexBytes(varLenHex(key.size()));
        const Bytes valueLength = hexBytes(varLenHex(value.size()));
        record.append(keyLength.begin(), keyLength.end());
        record += key;
        record += '\x01';
        record.append(valueLength.begin(), valueLength.end());
        record += value;
    }
    record += '\0';
    return "FF 7F " + varLenHex(record.size()) + hexOf(record);
}

// One line per element with its channel (testdata::summary): "96 90 c1 62,80 d96".
inline std::string summary(const CMIDIevent& e)
{
    return testdata::summary(e, testdata::WithChannel);
}

inline std::vector<std::string> summary(const CMIDItrack& part)
{
    return testdata::summary(part, testdata::WithChannel);
}

// The attributes without the reserved keys that records leave in the map.
inline std::map<std::string, std::string> plainAttributes(const CMIDIevent& e)
{
    std::map<std::string, std::string> plain;
    for (const auto& [key, value] : e.attributes) {
        if (!smf::IsReservedKey(key))
            plain.emplace(key, value);
    }
    return plain;
}

} // namespace smf_test
