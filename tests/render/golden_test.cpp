// The draw objects of small scores built in code, written as text and
// compared with reviewed listings in golden/: a change of the build shows as
// a readable difference. Set TN_UPDATE_GOLDEN=1 to write the listings anew
// (then review the difference before committing it).
#include "view_fixture.h"

#include "render/element_words.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

using build_test::element;
using build_test::meter;
using build_test::note;
using build_test::ViewFixture;

// The name serves three ends: the listing's file name, its header line and the test's own name. So
// it must be unique and keep to letters, digits and underscores. Naming the class inside the
// function type declares it ahead of its definition.
struct GoldenCase {
    std::string name;
    std::function<void(class Golden&)> fill;
    int length;
};

// The using declarations make the fixture's builders public, because the fill functions are free
// functions that get nothing but a reference to the fixture.
class Golden : public ViewFixture, public ::testing::WithParamInterface<GoldenCase> {
public:
    using ViewFixture::Add;
    using ViewFixture::AddPart;
    using ViewFixture::Part;
    platform::MemorySettings& Settings() { return settings; }
    void PrinterPage(std::int32_t width, std::int32_t height) { page_ = {width, height}; }

    // The order matters: the score is laid out over the case's length, a view is made on the
    // filled document, and the page size is set before the rebuild whose draw objects are dumped.
    std::string Listing()
    {
        LayOut(GetParam().length);
        view = std::make_unique<CTirvonCoreView>(*doc, settings, metrics);
        // A width of 0 means the case chose no page, and the view keeps the size it starts with.
        if (page_.x > 0)
            view->SetPrinterPageSize(page_.x, page_.y);
        view->Rebuild();
        // The header is part of the compared text, so rewording it makes the listing of every case
        // differ.
        return "# " + GetParam().name + ": page layer kind [left,top right,bottom] 'label' tick part index\n"
            + build_test::DumpObjects(view->GetDrawObjects());
    }

private:
    SPagePoint page_{0, 0};
};

// Binary mode leaves line ends untouched, since the comparison is byte for byte. A file that
// cannot be opened gives an empty string, which is why the test checks that it exists first.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_P(Golden, DrawObjectsMatchTheReviewedListing)
{
    GetParam().fill(*this);
    const std::string listing = Listing();
    EXPECT_TRUE(prompts.messages().empty());
    const std::filesystem::path file = std::filesystem::path(TN_RENDER_GOLDEN_DIR) / (GetParam().name + ".txt");
    const char* update = std::getenv("TN_UPDATE_GOLDEN");
    // Any value but exactly "1" leaves the comparison on.
    if (update != nullptr && std::string(update) == "1") {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the skip. The skip leaves the test, and the run reports a skipped case, not a passed
        // one.
        std::ofstream(file, std::ios::binary) << listing;
        GTEST_SKIP() << "written " << file;
    }
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    EXPECT_EQ(listing, ReadFile(file));
}

// A text aligned left (0), right (1) or centred (2) at its place.
std::unique_ptr<CMIDIevent> textWith(int time, const std::string& text, const std::string& profile, int alignment = 0)
{
    auto e = element(tn_type::Text, time, {alignment}, text);
    e->profile = profile;
    return e;
}

void TwoBands(Golden& g)
{
    g.Add(0, element(tn_type::StaffSetup, 0, {}, "Right,48,84,1000,64:Left,24,60,1000,64"));
    g.Part(1).band = 0;
    const int left = g.AddPart(1, true);
    for (int i = 0; i < 4; ++i) {
        g.Add(1, note(i * 480, 60 + 2 * i, 480));
        g.Add(left, note(i * 960, 36 + 5 * i, 960));
    }
    // This note is held to tick 1440 over the moving notes at 0, 480 and 960, so notes of
    // different lengths start together at tick 0.
    g.Add(1, note(0, 67, 1440));
}

void GuitarBand(Golden& g)
{
    g.Add(0, element(tn_type::StaffSetup, 0, {}, "Guitar,GTR,1000,64"));
    for (int i = 0; i < 4; ++i)
        g.Add(1, note(i * 480, 60 + i, 480));
}

void AccordionBand(Golden& g)
{
    g.Add(0, element(tn_type::StaffSetup, 0, {}, "Bass,ACC,1000,64"));
    for (int i = 0; i < 4; ++i) {
        // Built without the note helper because the shape word and the sixth value must be set.
        // The shape offsets run 4, 5, 6 and 4 again, so the fourth note repeats the first one's
        // shape on another key.
        auto root = element(
            tn_type::Note, i * 480, {60 + i, 80, 0, WordOf(NoteShape::AccordionRowFirst) + 4 + i % 3, 0, 62 + 2 * i});
        root->duration = 480;
        g.Add(1, std::move(root));
    }
}

void VoltasAndRepeats(Golden& g)
{
    g.Add(0, element(tn_type::Marker, 0, {}, "repeat-start"));
    g.Add(0, element(tn_type::Marker, 1920, {}, "repeat-1"));
    g.Add(0, element(tn_type::Marker, 3840, {}, "repeat"));
    // Two markers share tick 3840, where the first ending closes and the second begins.
    g.Add(0, element(tn_type::Marker, 3840, {}, "repeat-2"));
    g.Add(1, note(0, 60, 1920));
    g.Add(1, note(1920, 62, 1920));
    g.Add(1, note(3840, 64, 1920));
}

void SlursAcrossColumns(Golden& g)
{
    g.PrinterPage(21000, 9000);
    for (int i = 0; i < 8; ++i)
        g.Add(1, note(i * 960, 60 + i, 960));
    // The slur runs from tick 480 to 480 + 6240 = 6720, the start of the eighth note, and so spans
    // most of the 7680 ticks laid out.
    auto slur = element(tn_type::Slur, 480, {2400, 0, 0, 0, 0, 0});
    slur->duration = 6240;
    g.Add(1, std::move(slur));
}

void VoiceConnections(Golden& g)
{
    g.Settings().setInt("Settings", "VoiceConnections", 1);
    const int left = g.AddPart(0, true);
    g.Add(1, note(0, 64, 480, 0, 1));
    // The notes ending in 1 go from part 1 to the left part and back, while those ending in 2 stay
    // in part 1.
    g.Add(left, note(480, 55, 480, 0, 1));
    g.Add(1, note(960, 66, 480, 0, 1));
    g.Add(1, note(0, 60, 480, 0, 2));
    g.Add(1, note(480, 67, 480, 0, 2));
    g.Add(1, note(960, 62, 480, 0, 2));
}

void SixEightWithBeams(Golden& g)
{
    g.Add(0, meter(0, 6, 3));
    // An eighth is 240 ticks and a 6/8 measure 1440, so twelve notes fill the two measures of the
    // case. The beam's 720 ticks cover the first three.
    for (int i = 0; i < 12; ++i)
        g.Add(1, note(i * 240, 60 + i % 5, 240));
    auto beam = element(tn_type::Beam, 0, {3, 1});
    beam->duration = 720;
    g.Add(1, std::move(beam));
}

void LyricsAndChords(Golden& g)
{
    const char* syllables[] = {"Twin", "kle ", "lit", "tle ", "star"};
    for (int i = 0; i < 5; ++i) {
        g.Add(1, note(i * 480, 60 + i, 480));
        g.Add(1, element(tn_type::Lyric, i * 480, {}, syllables[i]));
    }
    g.Add(1, textWith(0, "C", "CHORD"));
    g.Add(1, textWith(960, "F#m", "CHORD"));
    g.Add(1, textWith(1920, "/Bb_", "CHORD"));
}

void TextBlocks(Golden& g)
{
    auto block = element(tn_type::RichText, 0, {6000, 3000, 0});
    block->pos[0].Set(CObjPos::KindPage, 0, 0, 2000, 3000, false);
    g.Add(0, std::move(block));
    auto repeated = textWith(0, "page %p of %P", "");
    repeated->pos[0].Set(CObjPos::KindPage, 0, 1, 1500, -800, false);
    g.Add(0, std::move(repeated));
    for (int i = 0; i < 8; ++i)
        g.Add(1, note(i * 1920, 60, 1920));
}

void TitlePage(Golden& g)
{
    g.Add(0, element(tn_type::Title, 0, {}, "Sonatina"));
    g.Add(0, element(tn_type::SubTitle, 0, {}, "for piano"));
    g.Add(0, element(tn_type::Author, 0, {}, "A. Composer"));
    g.Add(0, element(tn_type::CatalogueNumber, 0, {}, "Op. 36"));
    // The text holds a code instead of words, so the listing shows what the view puts in its place
    // from the elements above.
    auto title = textWith(0, "%T", "TITLE", 2);
    title->pos[0].Set(CObjPos::KindPage, 0, 0, 10500, 600, false);
    g.Add(0, std::move(title));
    auto subtitle = textWith(0, "%s", "SUBTITLE", 2);
    subtitle->pos[0].Set(CObjPos::KindPage, 0, 0, 10500, 1300, false);
    g.Add(0, std::move(subtitle));
    auto composer = textWith(0, "%C", "COMPOSER", 2);
    composer->pos[0].Set(CObjPos::KindPage, 0, 0, 15000, 1600, false);
    g.Add(0, std::move(composer));
    // This text sets no position of its own, unlike the three before it.
    g.Add(0, textWith(0, "%n", "CATALOGUE"));
    g.Add(1, note(0, 60, 1920));
}

INSTANTIATE_TEST_SUITE_P(Scores, Golden,
    ::testing::Values(GoldenCase{"two_bands", TwoBands, 1920}, GoldenCase{"guitar_band", GuitarBand, 1920},
        GoldenCase{"accordion_band", AccordionBand, 1920}, GoldenCase{"voltas_and_repeats", VoltasAndRepeats, 5760},
        GoldenCase{"slurs_across_columns", SlursAcrossColumns, 7680},
        GoldenCase{"voice_connections", VoiceConnections, 1920},
        GoldenCase{"six_eight_with_beams", SixEightWithBeams, 2880},
        GoldenCase{"lyrics_and_chords", LyricsAndChords, 3840}, GoldenCase{"text_blocks", TextBlocks, 15360},
        GoldenCase{"title_page", TitlePage, 1920}),
    [](const ::testing::TestParamInfo<GoldenCase>& info) { return info.param.name; });

} // namespace
