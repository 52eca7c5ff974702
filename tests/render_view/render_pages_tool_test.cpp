// The page-rendering tool on fixture scores: a MusicXML file and a .mxl
// container of the shared suite and a score of our own saved by the
// document. Its pictures stay in the build's render-view/ folder.
#include "view_test_support.h"

#include "test_data.h"

#include "document/tirvon_doc.h"

#include <QImage>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>

#include <unistd.h>

namespace {

using view_test::InkShare;

// The exit code stays -1 unless the run ended in a normal exit; output holds what the tool wrote
// to both of its streams.
struct SToolRun {
    int exitCode = -1;
    std::string output;
};

// Arguments go to the shell as they stand, so the caller quotes each path that may hold a space.
SToolRun RunTool(const std::string& arguments)
{
    // ctest runs the tests of this file in parallel processes: each run gets
    // a log of its own.
    static int runs = 0;
    // The process id keeps parallel processes apart and the counter keeps apart the runs inside
    // one process, as in tool-output-4711-1.txt and tool-output-4711-2.txt.
    const std::filesystem::path log = view_test::OutputFolder()
        / ("tool-output-" + std::to_string(::getpid()) + "-" + std::to_string(++runs) + ".txt");
    // The log is redirected first and 2>&1 follows it, so error messages land in the same file as
    // the normal output. In the other order they would miss the log.
    const std::string command = std::string(TN_RENDER_PAGES_TOOL) + " " + arguments + " > '" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(log);
    // A status that is no normal exit becomes -1, a code that none of the tests expects.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::string(std::istreambuf_iterator<char>(in), {})};
}

int PdfPageCount(const std::filesystem::path& pdf)
{
    std::ifstream in(pdf, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    // The [^s] keeps the page tree's "/Type /Pages" out of the count. The search runs over the raw
    // bytes, so only page objects written uncompressed are found.
    const std::regex page(R"(/Type\s*/Page[^s])");
    return static_cast<int>(std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), page), {}));
}

std::string Quoted(const std::filesystem::path& path)
{
    // Inside single quotes the shell leaves spaces and special characters alone. The path itself
    // must hold no single quote.
    return "'" + path.string() + "'";
}

// The ink of a page lies inside it and away from its edges; an empty page or
// a score cut off at an edge fails. The sparsest fixture (two whole notes on
// a page) inks about two pixels in ten thousand.
void ExpectPagePaintedAndWhole(const std::filesystem::path& png)
{
    const QImage image(QString::fromStdString(png.string()));
    // A fatal failure leaves only this helper; the calling test goes on with its next statement.
    ASSERT_FALSE(image.isNull()) << png;
    EXPECT_GT(InkShare(image), 0.0001) << png;
    // The band is a fiftieth of the width and serves the top, right and bottom alike: 15 pixels
    // for a page 793 wide. Up to one percent of a band may be inked.
    const int edge = image.width() / 50;
    EXPECT_LT(InkShare(image, QRect(0, 0, image.width(), edge)), 0.01) << "top edge of " << png;
    EXPECT_LT(InkShare(image, QRect(image.width() - edge, 0, edge, image.height())), 0.01) << "right edge of " << png;
    EXPECT_LT(InkShare(image, QRect(0, image.height() - edge, image.width(), edge)), 0.01) << "bottom of " << png;
}

struct ToolCase {
    const char* name;
    const char* file;
};

class RenderPagesTool : public ::testing::TestWithParam<ToolCase> {};

TEST_P(RenderPagesTool, WritesEveryPageAndThePdf)
{
    const auto suite = testdata::musicXmlSuite();
    if (!suite)
        GTEST_SKIP() << "the shared MusicXML suite is not there";
    const std::filesystem::path file = *suite / GetParam().file;
    const std::filesystem::path out = view_test::OutputFolder() / "pages" / GetParam().name;
    // Pages left by an earlier run would be counted below as if this run had written them.
    std::filesystem::remove_all(out);
    const SToolRun run = RunTool(Quoted(file) + " " + Quoted(out));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    int pages = 0;
    // Counting stops at the first missing number. The fixed "page-00" gives three digits only for
    // pages 1 to 9, so a fixture has to stay below ten pages.
    while (std::filesystem::exists(out / ("page-00" + std::to_string(pages + 1) + ".png")))
        ++pages;
    ASSERT_GE(pages, 1);
    for (int page = 1; page <= pages; ++page)
        ExpectPagePaintedAndWhole(out / ("page-00" + std::to_string(page) + ".png"));
    EXPECT_EQ(PdfPageCount(out / "score.pdf"), pages);
    // 210 mm at 96 dpi are 793.7 pixels and 297 mm are 1122.5; both sizes expected here are cut
    // down, not rounded.
    const QImage first(QString::fromStdString((out / "page-001.png").string()));
    EXPECT_EQ(first.size(), QSize(793, 1122)); // A4 at zoom 100 and 96 dpi
}

// The name becomes part of the test's name and of its output folder, so it must be unique and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, RenderPagesTool,
    ::testing::Values(ToolCase{"pitches", "01a-Pitches-Pitches.xml"}, ToolCase{"piano", "43a-PianoStaff.xml"},
        ToolCase{"container", "90a-Compressed-MusicXML.mxl"}),
    [](const ::testing::TestParamInfo<ToolCase>& info) { return std::string(info.param.name); });

class RenderPagesOwnScore : public view_test::ScoreFixture {};

TEST_F(RenderPagesOwnScore, RendersASavedScoreAtTheZoomAsked)
{
    FillScore();
    const std::filesystem::path file = view_test::OutputFolder() / "own-score.mid";
    ASSERT_TRUE(doc->OnSaveDocument(file));
    const std::filesystem::path out = view_test::OutputFolder() / "pages" / "own-zoom200";
    std::filesystem::remove_all(out);
    const SToolRun run = RunTool(Quoted(file) + " " + Quoted(out) + " --zoom 200");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const QImage page(QString::fromStdString((out / "page-001.png").string()));
    // The zoom is applied before the fraction is cut: 210 mm give 1587.4 pixels at zoom 200, hence
    // 1587 and not twice 793.
    EXPECT_EQ(page.size(), QSize(1587, 2245));
    ExpectPagePaintedAndWhole(out / "page-001.png");
}

// A Standard MIDI File of one track chunk holding `events`.
std::string OneTrackFile(int format, const std::string& events)
{
    // Chunk lengths are big-endian. The 20 bytes of tempo, note and end of track become 00 00 00
    // 14.
    const auto u32 = [](std::size_t n) {
        return std::string{static_cast<char>(n >> 24 & 0xFF), static_cast<char>(n >> 16 & 0xFF),
            static_cast<char>(n >> 8 & 0xFF), static_cast<char>(n & 0xFF)};
    };
    // The lengths 9 and 4 are given because the literals hold zero bytes, at which a plain C
    // string would end. The header says one track and 01 E0, 480 ticks a quarter, the same length
    // that 83 60 spells in kNote (3 * 128 + 96).
    return std::string("MThd\0\0\0\6\0", 9) + static_cast<char>(format) + std::string("\0\1\1\xE0", 4) + "MTrk"
        + u32(events.size()) + events;
}

const std::string kEndOfTrack("\0\xFF\x2F\0", 4);
// The three data bytes 07 A1 20 are 500000 microseconds a quarter note, or 120 quarters a minute.
const std::string kTempo("\0\xFF\x51\3\7\xA1\x20", 7);
// A quarter note on middle C, of channel 1.
const std::string kNote("\0\x90\x3C\x50\x83\x60\x80\x3C\0", 9);

struct MidiCase {
    const char* name;
    // Makes the file to open from the bytes of a saved score; cases that build a file of their own
    // ignore them. As a plain function pointer it takes only lambdas without captures.
    std::string (*bytes)(const std::string& ownScore);
    int exitCode;
    const char* said; // a part of what the tool writes
};

class RenderPagesMidi : public view_test::ScoreFixture, public ::testing::WithParamInterface<MidiCase> {};

// Saves a score, lets the case turn its bytes into a .mid file and runs the tool on that. The
// case's name is in each file and folder name, so cases running in parallel do not overwrite each
// other.
TEST_P(RenderPagesMidi, SaysWhatOpeningFound)
{
    FillScore();
    const std::filesystem::path own = view_test::OutputFolder() / (std::string("midi-") + GetParam().name + ".tnc");
    ASSERT_TRUE(doc->OnSaveDocument(own));
    std::ifstream in(own, std::ios::binary);
    const std::string ownScore(std::istreambuf_iterator<char>(in), {});
    const std::filesystem::path file = view_test::OutputFolder() / (std::string("midi-") + GetParam().name + ".mid");
    // The stream is a temporary and closes at the end of the statement, so the whole file is on
    // disk before the tool starts.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << GetParam().bytes(ownScore);
    const std::filesystem::path out = view_test::OutputFolder() / "pages" / (std::string("midi-") + GetParam().name);
    std::filesystem::remove_all(out);
    const SToolRun run = RunTool(Quoted(file) + " " + Quoted(out));
    EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.output;
    EXPECT_NE(run.output.find(GetParam().said), std::string::npos) << run.output;
    // Code 3 reports damage but still comes with a painted first page; only code 1 leaves nothing
    // to look at.
    if (GetParam().exitCode != 1)
        ExpectPagePaintedAndWhole(out / "page-001.png");
}

// CutShort keeps the first three quarters of the bytes, 750 of 1000. The last two cases differ
// only in the note, which decides whether the single track counts as a part.
INSTANTIATE_TEST_SUITE_P(Files, RenderPagesMidi,
    ::testing::Values(MidiCase{"Whole", [](const std::string& own) { return own; }, 0, " page"},
        MidiCase{"CutShort", [](const std::string& own) { return own.substr(0, own.size() * 3 / 4); }, 3,
            "ends early or is damaged"},
        MidiCase{"OneTrackOfNotes", [](const std::string&) { return OneTrackFile(1, kTempo + kNote + kEndOfTrack); },
            0, " page"},
        MidiCase{"OneTrackWithoutNotes", [](const std::string&) { return OneTrackFile(1, kTempo + kEndOfTrack); }, 1,
            "holds no part besides the global part"}),
    [](const ::testing::TestParamInfo<MidiCase>& info) { return std::string(info.param.name); });

TEST(RenderPagesErrors, FailWithAClearMessage)
{
    const std::filesystem::path out = view_test::OutputFolder() / "pages" / "missing";
    const SToolRun missing = RunTool("/nonexistent/score.mid " + Quoted(out));
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.output.find("cannot open /nonexistent/score.mid"), std::string::npos) << missing.output;

    const std::filesystem::path damaged = view_test::OutputFolder() / "damaged.xml";
    std::ofstream(damaged) << "<score-partwise><part";
    const SToolRun bad = RunTool(Quoted(damaged) + " " + Quoted(out));
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.output.find("cannot open"), std::string::npos) << bad.output;

    // Code 2 marks a wrong command line, apart from the 1 of a score that cannot be opened: here a
    // missing second argument and a zoom of 5.
    EXPECT_EQ(RunTool("only-one-argument").exitCode, 2);
    EXPECT_EQ(RunTool("a b --zoom 5").exitCode, 2);
}

} // namespace
