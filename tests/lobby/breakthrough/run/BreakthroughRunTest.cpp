// The chapter campaign against the game peer: the real client as a process of its own.
#include "tests/peers/content/ContentPeer.h"
#include "tests/peers/game/GamePeer.h"
#include "tests/support/ProcessRun.h"
#include "tests/support/ResourceLog.h"
#include "tests/support/StoreQuery.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace
{

using dm::tests::StoreNumber;

class BreakthroughRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(folder.Root() / "content");
        std::filesystem::create_symlink(DM_BUILD_DIR "/content/Bundles", folder.Root() / "content" / "Linux");
        ASSERT_TRUE(content.Start());
    }
    std::filesystem::path Store() const { return folder.Root() / "players.db"; }

    dm::tests::TempFolder folder{"dm_breakthrough_run"};
    dm::tests::ContentPeer content{(folder.Root() / "content").string()};
};

TEST_F(BreakthroughRun, AChapterIsPlayedFromTheHallItsLevelRewardCollectedAndItIsSwept)
{
    dm::tests::peers::game::GamePeer peer(
        {.store = Store(), .seed = DM_RUN_SEED, .keyFile = DM_GATEWAY_KEY_FILE});
    const auto run = dm::tests::RunProcess(
        DM_DRAKMOOR,
        {"run", "--content", DM_BUILD_DIR "/content", "--data", (folder.Root() / "data").string(),
         "--update-url", content.Url("/"), "--gateway", "127.0.0.1:" + std::to_string(peer.RoutePort()),
         "--skip-guide", "--script", DM_RUN_SCRIPT},
        folder.Root());
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err << folder.Read("data/drakmoor-run.log");
    EXPECT_EQ(dm::tests::MissingResourceReport(DM_RUN_SCRIPT, folder.Read("data/drakmoor-run.log")), "");
    for (const char* said : {"stage AppLoadBattle", "stage AppEnterBattle", "window Common/ILRewardUI",
                             "window BattleResult/ILBreakthroughResultUI", "the script ran to its end"})
    {
        EXPECT_NE(run.out.find(said), std::string::npos) << said << "\n" << run.out;
    }
    // The peer started chapter 1 once, granted level 1's reward once and the sweep's gold: 20000 of the
    // seed, 200 of the level, 50 for each of the chapter's three levels.
    EXPECT_EQ(
        StoreNumber(Store(), "SELECT COUNT(*) FROM level_rewards WHERE chapter_type = 1 AND level_id = 1"),
        1);
    EXPECT_EQ(StoreNumber(Store(), "SELECT COUNT(*) FROM level_rewards"), 1);
    EXPECT_EQ(StoreNumber(Store(), "SELECT value FROM resources WHERE type = 18"), 20350);
    EXPECT_EQ(StoreNumber(Store(), "SELECT COUNT(*) FROM battle_rewards"), 1)
        << "the sweep's reward, not doubled";
    // The start and the sweep each took a battle's stamina from the seed's 300.
    const std::int64_t cost = peer.Data().Stamina().chapterCost;
    EXPECT_EQ(StoreNumber(Store(), "SELECT value FROM resources WHERE type = " +
                                       std::to_string(peer.Data().Stamina().type)),
              300 - 2 * cost);
}

}  // namespace
