// A league match and the lotto through the real client, as a process of its own, against the game peer.
#include "tests/peers/content/ContentPeer.h"
#include "tests/peers/game/GamePeer.h"
#include "tests/support/ProcessRun.h"
#include "tests/support/ResourceLog.h"
#include "tests/support/StoreQuery.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Outcome = dm::tests::ProcessOutcome;
using dm::tests::StoreNumber;

Outcome Drakmoor(const std::vector<std::string>& args, const std::filesystem::path& scratch)
{
    return dm::tests::RunProcess(DM_DRAKMOOR, args, scratch);
}

TEST(LeagueLoop, ALeagueWinCarriesTheTrophiesPastADanWhoseRewardsAreClaimedAndTheLottoDrawsTwice)
{
    dm::tests::TempFolder folder{"dm_league_loop"};
    std::filesystem::create_directories(folder.Root() / "content");
    std::filesystem::create_symlink(DM_BUILD_DIR "/content/Bundles", folder.Root() / "content" / "Linux");
    dm::tests::ContentPeer content{(folder.Root() / "content").string()};
    ASSERT_TRUE(content.Start());
    // A new role 90 trophies into the league, ten short of the second dan, with three lotto tickets. The
    // league match seats five bots: the match service's room (the role's hero and bots of its heroes) is
    // the same on every run, and so is the battle its number seeds, which Bram wins. A change of battle
    // behaviour may turn that result; then pick the role's hero in the seed again.
    const std::filesystem::path seed = DM_LEAGUE_SEED;
    const auto store = folder.Root() / "players.db";
    dm::tests::peers::game::GamePeer peer({.store = store, .seed = seed, .keyFile = DM_GATEWAY_KEY_FILE});
    const auto run = Drakmoor(
        {"run", "--content", DM_BUILD_DIR "/content", "--data", (folder.Root() / "data").string(),
         "--update-url", content.Url("/"), "--gateway", "127.0.0.1:" + std::to_string(peer.RoutePort()),
         "--skip-guide", "--server-matching", "--script", DM_LEAGUE_SCRIPT},
        folder.Root());
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(dm::tests::MissingResourceReport(DM_LEAGUE_SCRIPT, folder.Read("data/drakmoor-run.log")), "");
    for (const char* said : {"stage AppEnterBattle", "window BattleResult/ILBattleMultiResultUI",
                             "saw \"Silver\" at root/league_name", "window DrawLotto/ILDrawLottoRewardUI",
                             "the script ran to its end"})
    {
        EXPECT_NE(run.out.find(said), std::string::npos) << said << "\n" << run.out;
    }
    // The peer and the client agree: the win's 30 trophies, the two rewards reached claimed (2000 gold
    // and 30 diamonds on top of the seed), two common tickets spent on two draws.
    EXPECT_EQ(StoreNumber(store, "SELECT value FROM resources WHERE type = 17"), 120);
    EXPECT_EQ(StoreNumber(store, "SELECT COUNT(*) FROM trophy_rewards"), 2);
    EXPECT_EQ(StoreNumber(store, "SELECT draws FROM lottos WHERE lotto_id = 1"), 2);
    EXPECT_EQ(StoreNumber(store, "SELECT stage_times FROM lottos WHERE lotto_id = 2"), 0);
}

}  // namespace
