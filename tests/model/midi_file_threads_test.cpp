// A file's tracks read on several threads give the score, the report and
// the released byte ranges that reading them one after another gives: the
// running status passed from track to track, the first problem in file
// order, every track's bytes let go once.
#include "model/midi_file.h"
#include "model/smf_reader.h"

#include "midi_file_generated_score.h"
#include "midi_file_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace {

using namespace smf_test;
using ::testing::ElementsAre;

constexpr unsigned kThreads = 4;

struct Read {
    std::unique_ptr<CMIDIfile> score = std::make_unique<CMIDIfile>();
    SReadReport report;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> released;
};

Read readWith(const Bytes& bytes, unsigned threads)
{
    Read read;
    const auto collect = [&read](std::uint64_t from, std::uint64_t to) { read.released.emplace_back(from, to); };
    EXPECT_EQ(smf::ReadScore(bytes, *read.score, read.report, collect, threads), CMIDIfile::ReadOk);
    std::sort(read.released.begin(), read.released.end());
    return read;
}

void expectSameReads(const Bytes& bytes)
{
    const Read inOrder = readWith(bytes, 1);
    const Read atOnce = readWith(bytes, kThreads);
    EXPECT_EQ(describeFully(*atOnce.score), describeFully(*inOrder.score));
    EXPECT_EQ(atOnce.report.endedEarly, inOrder.report.endedEarly);
    EXPECT_EQ(atOnce.report.damaged, inOrder.report.damaged);
    EXPECT_EQ(atOnce.report.offset, inOrder.report.offset);
    EXPECT_EQ(atOnce.released, inOrder.released);
}

std::string file(const std::vector<std::string>& tracks)
{
    std::string text = header(1, static_cast<int>(tracks.size()), 96);
    for (const std::string& events : tracks)
        text += " " + track(events);
    return text;
}

TEST(MidiFileThreads, AGeneratedDocumentReadsAsItDoesInOrder)
{
    auto original = ScoreGenerator(11).make(9, 400);
    expectSameReads(write(*original));
}

TEST(MidiFileThreads, TheRunningStatusPassesFromTrackToTrack)
{
    // The second and third tracks run on the first one's status, the fifth
    // on the fourth's.
    const Bytes bytes = hexBytes(file({"00 91 3C 64  60 3C 00  00 FF 2F 00", "00 3E 50  60 3E 00  00 FF 2F 00",
        "00 40 50  60 40 00  00 FF 2F 00", "00 FF 01 01 'x'  00 92 30 40  60 30 00  00 FF 2F 00",
        "00 41 50  10 41 00  00 FF 2F 00"}));
    expectSameReads(bytes);
    const Read read = readWith(bytes, kThreads);
    ASSERT_EQ(read.score->GetPartCount(), 5);
    EXPECT_THAT(summary(*read.score->parts[1]), ElementsAre("0 90 c1 62,80 d96"));
    EXPECT_THAT(summary(*read.score->parts[2]), ElementsAre("0 90 c1 64,80 d96"));
    EXPECT_THAT(summary(*read.score->parts[4]), ElementsAre("0 90 c2 65,80 d16"));
    EXPECT_TRUE(read.report.ok());
}

TEST(MidiFileThreads, TheFirstProblemInFileOrderIsReported)
{
    // The second track has a data byte without any status before it; the
    // third, larger and so read first, a status byte where a velocity
    // belongs; the last is cut by the end of the file.
    std::string bytes = file({"00 FF 01 01 'x'  00 FF 2F 00", "00 3C  00 FF 2F 00",
        "00 93 3C 64  10 3C 00  10 3E 64  10 3E 00  10 40 64  10 40 00  10 41 90  00 FF 2F 00",
        "00 94 3C 64  10 3C 00  00 FF 2F 00"});
    const Bytes whole = hexBytes(bytes);
    expectSameReads(whole);
    const Bytes cut(whole.begin(), whole.end() - 5);
    expectSameReads(cut);

    const Read read = readWith(cut, kThreads);
    EXPECT_TRUE(read.report.damaged);
    EXPECT_TRUE(read.report.endedEarly);
    // The header, the first track and the second one's chunk header and
    // delta come before that data byte.
    EXPECT_EQ(read.report.offset, 14u + 17u + 8u + 1u);
    EXPECT_THAT(summary(*read.score->parts[1]), ElementsAre("0 00 c0"));
}

TEST(MidiFileThreads, EveryTrackIsLetGoOnceAsAWhole)
{
    // The second track, waiting for the first one's status, is let go once
    // it is read again.
    const Bytes bytes = hexBytes(file({"00 FF 2F 00", "00 3C  00 FF 2F 00", "00 92 30 40  60 30 00  00 FF 2F 00"}));
    const Read read = readWith(bytes, kThreads);
    using Range = std::pair<std::uint64_t, std::uint64_t>;
    EXPECT_THAT(read.released, ElementsAre(Range{22, 26}, Range{34, 40}, Range{48, 59}));
}

} // namespace
