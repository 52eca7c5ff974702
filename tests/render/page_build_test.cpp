// A build of one page must draw that page exactly as the build of every
// page draws it. For a table of edits on long generated scores and on the
// fixture scores laid out on small pages, after each edit every page is
// built on its own by the view that made the edits, and its listing is
// compared byte for byte with that page of a fresh view's build of every
// page.
#include "view_fixture.h"

#include "document/string_ids.h"
#include "model/objpos.h"
#include "musicxml/musicxml_import.h"
#include "test_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using build_test::element;
using build_test::meter;
using build_test::note;

constexpr int kEighth = 240;

// A page of a third of A4's height: small scores fill several pages.
constexpr std::int32_t kSmallPageWidth = 21000;
constexpr std::int32_t kSmallPageHeight = 9900;

class PageBuild : public build_test::ViewFixture {
protected:
    // `measures` of 4/4 (a 3/4 in every eight) on four parts of eighth
    // notes on two bands, a lyric on every beat of the first part, a slur
    // every four measures, a note held across the bar line every five, a
    // text every eight and a text placed on every page.
    void Generate(int measures)
    {
        Part(0).Add(AddMode::Insert, element(tn_type::StaffSetup, 0, {}, "A,48,84,400,40:B,36,72,400,40"));
        Part(1).band = 0;
        for (int p = 0; p < 3; ++p)
            AddPart(p < 1 ? 0 : 1, p == 2);
        int tick = 0;
        for (int m = 0; m < measures; ++m) {
            const int beats = m % 8 == 7 ? 3 : 4;
            if (m % 8 == 7 || m % 8 == 0)
                Add(0, meter(tick, beats, 2));
            if (m % 8 == 3)
                Add(0, element(tn_type::Text, tick, {}, "dolce"));
            for (int p = 1; p <= 4; ++p) {
                for (int i = 0; i < 2 * beats; ++i)
                    Add(p, note(tick + i * kEighth, 40 + (p * 7 + i * 3 + m) % 30, kEighth));
                if (m % 4 == p - 1) {
                    auto slur = element(tn_type::Slur, tick, {1920, 0, 0, 0, 0, 0});
                    slur->duration = 1920;
                    Add(p, std::move(slur));
                }
                if (m % 5 == p)
                    Add(p, note(tick + (beats - 1) * 480, 75, 960));
            }
            for (int b = 0; b < beats; ++b)
                Add(1, element(tn_type::Lyric, tick + b * 480, {}, m % 2 == 0 ? "la" : "lu"));
            tick += beats * 480;
        }
        auto header = element(tn_type::Text, 0, {}, "Every page");
        header->pos[0].Set(CObjPos::KindPage, 0, 1, 1000, 500, false);
        Add(0, std::move(header));
        Part(1).end = tick;
    }

    // The view that edits; laid out on `pageHeight` pages.
    void Open(std::int32_t pageHeight = 0)
    {
        for (int i = 0; i < doc->GetScore().GetPartCount(); ++i)
            doc->NormalizeTrack(i);
        pageHeight_ = pageHeight;
        view = MakeView();
        view->Rebuild();
    }

    std::unique_ptr<CTirvonCoreView> MakeView()
    {
        auto made = std::make_unique<CTirvonCoreView>(*doc, settings, metrics);
        if (pageHeight_ > 0)
            made->SetPrinterPageSize(kSmallPageWidth, pageHeight_);
        return made;
    }

    // The first line where the listings differ, built alone and in full.
    static std::string FirstDifference(const std::string& alone, const std::string& full)
    {
        std::size_t at = 0;
        while (at < alone.size() && at < full.size() && alone[at] == full[at])
            ++at;
        const std::size_t line = alone.rfind('\n', at == 0 ? 0 : at - 1);
        const std::size_t from = line == std::string::npos ? 0 : line + 1;
        return "alone: '" + alone.substr(from, alone.find('\n', from) - from) + "', in full: '"
            + full.substr(from, full.find('\n', from) - from) + "'";
    }

    static std::string PageListing(const CDrawObjectList& list, int page)
    {
        std::string text;
        for (const CTirvonDrawObject* o : list)
            if (o->page == page)
                text += build_test::DumpObject(*o) + "\n";
        return text;
    }

    // The first element of the part at or after the tick of the given type.
    int IndexAt(int part, int tick, std::uint16_t type)
    {
        for (int i = Part(part).LowerBound(tick); i < Part(part).GetSize(); ++i)
            if (Part(part).GetAt(i)->type == type)
                return i;
        return -1;
    }

    // The start tick of the first measure of the page, and of its last.
    int PageStart(int page)
    {
        const int first = Measures().FirstMeasureOnPage(page);
        return first < 0 ? 0 : Measures().GetMeasure(first).startTick;
    }

    // Every page of the editing view built on its own equals that page of
    // a fresh build of every page; returns how many pages stood alone.
    int ExpectEveryPageAsTheFullBuild(const std::string& what)
    {
        auto full = MakeView();
        full->Rebuild();
        const CDrawObjectList& all = full->GetDrawObjects();
        int alone = 0;
        for (int page = 0; page <= full->GetLastPage(); ++page) {
            view->SetCurrentPage(page);
            view->RebuildDrawObjects();
            const CDrawObjectList& built = view->GetPageObjects(page);
            const std::string listing = PageListing(built, page);
            if (built.GetCount() > 0
                && static_cast<std::size_t>(std::count(listing.begin(), listing.end(), '\n')) == built.GetCount())
                ++alone;
            const std::string expected = PageListing(all, page);
            if (listing != expected) {
                ADD_FAILURE() << what << ", page " << page << ": " << FirstDifference(listing, expected);
                break;
            }
        }
        EXPECT_EQ(view->GetLastPage(), full->GetLastPage()) << what;
        return alone;
    }

    std::int32_t pageHeight_ = 0;
};

struct SEdit {
    const char* name;
    // Makes the edit; true when it changes the layout.
    std::function<bool(PageBuild&, int page)> apply;
};

class PageBuildEdits : public PageBuild {
public:
    using PageBuild::Add;
    using PageBuild::AddPart;
    using PageBuild::IndexAt;
    using PageBuild::PageStart;
    using PageBuild::Part;
    CTirvonDoc& Doc() { return *doc; }

    // The edits of the table, each at the start of `page` of the score.
    static std::vector<SEdit> Edits()
    {
        return {
            {"note insert",
                [](PageBuild& t, int page) {
                    auto& f = static_cast<PageBuildEdits&>(t);
                    f.Doc().BeginAction(str::ChangeStep, "note", "");
                    f.Doc().InsertNote(2, note(f.PageStart(page) + 480, 70, 480));
                    return false;
                }},
            {"note delete",
                [](PageBuild& t, int page) {
                    auto& f = static_cast<PageBuildEdits&>(t);
                    f.Doc().BeginAction(str::ChangeStep, "note", "");
                    f.Doc().DeleteEvent(3, f.IndexAt(3, f.PageStart(page) + 240, tn_type::Note));
                    return false;
                }},
            {"note moved across a measure and the page",
                [](PageBuild& t, int page) {
                    auto& f = static_cast<PageBuildEdits&>(t);
                    const int from = f.IndexAt(1, f.PageStart(page) - 480, tn_type::Note);
                    auto moved = CMIDIevent::Clone(*f.Part(1).GetAt(from));
                    moved->time = f.PageStart(page) + 1920 + 240;
                    f.Doc().BeginAction(str::ChangeStep, "note", "");
                    f.Doc().ReplaceEvent(1, from, std::move(moved));
                    return false;
                }},
            {"beam",
                [](PageBuild& t, int page) {
                    auto& f = static_cast<PageBuildEdits&>(t);
                    auto beam = element(tn_type::Beam, f.PageStart(page) + 960, {0, 2});
                    beam->duration = 960;
                    f.Doc().BeginAction(str::ChangeStep, "beam", "");
                    f.Doc().InsertEvent(2, std::move(beam));
                    return false;
                }},
            {"slur across the page",
                [](PageBuild& t, int page) {
                    auto& f = static_cast<PageBuildEdits&>(t);
                    auto slur = element(tn_type::Slur, f.PageStart(page) - 1920, {1920, 0, 0, 0, 0, 0});
                    slur->duration = 3 * 1920;
                    f.Doc().BeginAction(str::ChangeStep, "slur", "");
                    f.Doc().InsertEvent(4, std::move(slur));
                    return false;
                }},
            {"tie across the page",
                [](PageBuild& t, int page) {
                    auto& f = static_cast<PageBuildEdits&>(t);
                    f.Doc().BeginAction(str::ChangeStep, "note", "");
                    f.Doc().InsertNote(3, note(f.PageStart(page) - 960, 78, 2 * 1920));
                    return false;
                }},
            {"text block",
                [](PageBuild& t, int page) {
                    auto& f = static_cast<PageBuildEdits&>(t);
                    f.Doc().BeginAction(str::ChangeStep, "text", "");
                    f.Doc().InsertEvent(0, element(tn_type::RichText, f.PageStart(page) + 480, {3000, 1200, 0}, "block"));
                    // A block may take room from the music.
                    return true;
                }},
            {"meter change",
                [](PageBuild& t, int page) {
                    auto& f = static_cast<PageBuildEdits&>(t);
                    f.Doc().BeginAction(str::ChangeStep, "meter", "");
                    f.Doc().InsertEvent(0, meter(f.PageStart(page), 2, 2));
                    return true;
                }},
            {"part added",
                [](PageBuild& t, int page) {
                    auto& f = static_cast<PageBuildEdits&>(t);
                    const int part = f.AddPart(1);
                    for (int i = 0; i < 16; ++i)
                        f.Add(part, note(f.PageStart(page) + i * 480, 50 + i % 7, 480));
                    f.Doc().NormalizeTrack(part);
                    f.Doc().NoteStructureChange();
                    return true;
                }},
        };
    }

    // Makes every edit of the table at the start of `page`, one after the
    // other, and after each compares every page built alone with the build
    // of every page.
    void ExpectEachEditAsTheFullBuild(int page)
    {
        for (const SEdit& edit : Edits()) {
            view->SetCurrentPage(page);
            if (edit.apply(*this, page))
                view->Rebuild();
            else
                view->RebuildDrawObjects();
            EXPECT_GT(ExpectEveryPageAsTheFullBuild(edit.name), 0) << edit.name << ": no page stood alone";
            if (HasFailure())
                return;
        }
    }
};

TEST_F(PageBuildEdits, EveryPageBuiltAloneDrawsAsTheBuildOfEveryPage)
{
    Generate(150);
    Open();
    ASSERT_GE(view->GetLastPage(), 5);
    EXPECT_GT(ExpectEveryPageAsTheFullBuild("opened"), 0) << "no page stood alone";
    ExpectEachEditAsTheFullBuild(3);
}

TEST_F(PageBuildEdits, EditsOnSmallPagesDrawAsTheBuildOfEveryPage)
{
    Generate(24);
    Open(kSmallPageHeight);
    ASSERT_GE(view->GetLastPage(), 5);
    ExpectEachEditAsTheFullBuild(2);
}

// The project's fixture scores and the public MusicXML suite, on small
// pages so that they have pages to build alone.
TEST_F(PageBuild, FixtureScoresBuiltPageByPageDrawAsTheBuildOfEveryPage)
{
    std::vector<std::filesystem::path> files{testdata::projectTestData() / "two_hands.tnc"};
    if (const auto suite = testdata::musicXmlSuite())
        for (const auto& entry : std::filesystem::directory_iterator(*suite))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    int multiPage = 0;
    for (const std::filesystem::path& file : files) {
        doc = std::make_unique<CTirvonDoc>(SDocServices{settings, prompts, MakeScoreLayoutFactory(&fonts)});
        if (file.extension() == ".tnc") {
            ASSERT_TRUE(doc->OnOpenDocument(file)) << file;
        } else if (ImportMusicXml(doc->GetScore(), file, prompts) != 0 || doc->GetScore().GetPartCount() == 0) {
            continue;
        }
        Open(kSmallPageHeight);
        if (view->GetLastPage() < 3)
            continue;
        ++multiPage;
        ExpectEveryPageAsTheFullBuild(file.filename().string());
        if (HasFailure())
            return;
    }
    EXPECT_GT(multiPage, 0);
}

} // namespace
