// The tower and the adventure against the game peer: the real client as a process of its own.
#include "tests/peers/content/ContentPeer.h"
#include "tests/peers/game/GamePeer.h"
#include "tests/support/ProcessRun.h"
#include "tests/support/ResourceLog.h"
#include "tests/support/StoreQuery.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace dm::tests
{
namespace
{

TEST(TowerAdventureRun, TheFirstStageIsClimbedInAChallengeBattleAndOneHeroIsSentOnAnAdventure)
{
    TempFolder folder("dm_tower_run");
    std::filesystem::create_directories(folder.Root() / "content");
    std::filesystem::create_symlink(DM_BUILD_DIR "/content/Bundles", folder.Root() / "content" / "Linux");
    ContentPeer content((folder.Root() / "content").string());
    ASSERT_TRUE(content.Start());
    const auto store = folder.Root() / "players.db";
    peers::game::GamePeer peer(peers::game::GamePeerOptions{.store = store, .keyFile = DM_GATEWAY_KEY_FILE});
    const auto pictures = folder.Root() / "pictures";
    const ProcessOutcome run =
        RunProcess(DM_DRAKMOOR,
                   {"run", "--content", DM_BUILD_DIR "/content", "--data", (folder.Root() / "data").string(),
                    "--update-url", content.Url("/"), "--gateway",
                    "127.0.0.1:" + std::to_string(peer.RoutePort()), "--skip-guide", "--script",
                    DM_SOURCE_DIR "/tests/lobby/challenge/tower-adventure.run", "--png", pictures.string()},
                   folder.Root());
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(MissingResourceReport("tower-adventure.run", folder.Read("data/drakmoor-run.log")), "");
    // The battle waits for the skill dialog's choice and plays on with it.
    for (const char* said : {"window Challenge/ILChallengeBattleUI", "stage AppEnterBattle",
                             "window Challenge/ILChallengeSkillUI", "window BattleResult/ILChallengeResultUI",
                             "the script ran to its end"})
    {
        EXPECT_NE(run.out.find(said), std::string::npos) << said << "\n" << run.out;
    }
    // Peer and client agree: the star the window showed is the server's, and so is the dispatch.
    EXPECT_EQ(StoreNumber(store, "SELECT stars FROM challenge_chapters WHERE chapter_id = 1"), 1);
    EXPECT_EQ(StoreNumber(store, "SELECT COUNT(*) FROM adventure_maps WHERE finish_ms > 0 AND heroes <> ''"),
              1);
    EXPECT_EQ(StoreNumber(store, "SELECT used_free FROM adventure_days"), 1);
}

}  // namespace
}  // namespace dm::tests
