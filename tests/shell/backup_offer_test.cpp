// A backup that a run which ended without saving left behind is offered: the
// "~" backup beside a file when it is newer than the file, and at a start
// without a file the backup of an untitled score. Yes opens it, No leaves
// the file alone.
#include "score_view_fixture.h"

#include "platform/paths.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

struct BackupOffer : viewtest::ViewFixture {
    std::filesystem::path score = folder.path() / "song.tnc";
    std::filesystem::path backup = folder.path() / "~song.tnc";

    void SetUp() override
    {
        ViewFixture::SetUp();
        std::filesystem::copy_file(testdata::projectTestData() / "two_hands.tnc", score);
        std::filesystem::copy_file(score, backup);
    }

    std::vector<std::string> titles()
    {
        std::vector<std::string> found;
        for (CTirvonDoc* doc : app->Documents().Documents())
            found.push_back(doc->GetTitle());
        return found;
    }
};

struct OfferRow {
    const char* name;
    std::filesystem::file_time_type::duration backupAge; // negative: newer than the file
    platform::PromptAnswer answer;
    std::vector<std::string> opened;
    bool asked;
};

class BackupOfferRows : public BackupOffer, public ::testing::WithParamInterface<OfferRow> {};

TEST_P(BackupOfferRows, OpeningTheFileOffersANewerBackup)
{
    const auto written = std::filesystem::last_write_time(score);
    std::filesystem::last_write_time(backup, written - GetParam().backupAge);
    prompts.script({GetParam().answer});
    start({score});
    EXPECT_EQ(titles(), GetParam().opened);
    EXPECT_EQ(prompts.pendingAnswers(), GetParam().asked ? 0u : 1u);
    if (GetParam().asked) {
        ASSERT_EQ(prompts.messages().size(), 1u);
        EXPECT_NE(prompts.messages()[0].text.find("~song.tnc"), std::string::npos) << prompts.messages()[0].text;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, BackupOfferRows,
    ::testing::Values(OfferRow{"newerOpened", -10s, platform::PromptAnswer::Yes, {"song.tnc", "~song.tnc"}, true},
        OfferRow{"newerDeclined", -10s, platform::PromptAnswer::No, {"song.tnc"}, true},
        OfferRow{"olderNotOffered", 10s, platform::PromptAnswer::Yes, {"song.tnc"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BackupOffer, AStartWithoutAFileOffersTheUntitledBackup)
{
    const std::filesystem::path untitled = CDocHistory::UntitledBackupPath();
    std::filesystem::create_directories(untitled.parent_path());
    std::filesystem::copy_file(score, untitled);
    prompts.script({platform::PromptAnswer::Yes});
    start({});
    EXPECT_EQ(titles(), (std::vector<std::string>{"auto_save.mid"}));
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_NE(prompts.messages()[0].text.find("auto_save.mid"), std::string::npos);
}

} // namespace
