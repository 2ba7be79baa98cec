// The whole road through a PvP match against the game peer: the real client as a process of its own.
#include "tests/peers/content/ContentPeer.h"
#include "tests/peers/game/GamePeer.h"
#include "tests/support/ProcessRun.h"
#include "tests/support/ResourceLog.h"
#include "tests/support/StoreQuery.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

using Outcome = dm::tests::ProcessOutcome;
using dm::tests::StoreNumber;

Outcome Drakmoor(const std::vector<std::string>& args, const std::filesystem::path& scratch)
{
    return dm::tests::RunProcess(DM_DRAKMOOR, args, scratch);
}

class BattleLoop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(folder.Root() / "content");
        std::filesystem::create_symlink(DM_BUILD_DIR "/content/Bundles", folder.Root() / "content" / "Linux");
        ASSERT_TRUE(content.Start());
    }
    Outcome Run(dm::tests::peers::game::GamePeer& peer, const std::filesystem::path& script,
                const std::vector<std::string>& more = {})
    {
        std::vector<std::string> args{"run",
                                      "--content",
                                      DM_BUILD_DIR "/content",
                                      "--data",
                                      Data(),
                                      "--update-url",
                                      content.Url("/"),
                                      "--gateway",
                                      "127.0.0.1:" + std::to_string(peer.RoutePort()),
                                      "--script",
                                      script.string()};
        args.insert(args.end(), more.begin(), more.end());
        Outcome run = Drakmoor(args, folder.Root());
        EXPECT_EQ(dm::tests::MissingResourceReport(script.filename().string(), Log()), "");
        return run;
    }
    std::filesystem::path Store() const { return folder.Root() / "players.db"; }
    std::string Data() const { return (folder.Root() / "data").string(); }
    std::string Log() const { return folder.Read("data/drakmoor-run.log"); }
    void Script(const std::string& name, std::string_view text) const
    {
        std::ofstream(folder.Root() / name, std::ios::binary) << text;
    }

    dm::tests::TempFolder folder{"dm_battle_loop"};
    dm::tests::ContentPeer content{(folder.Root() / "content").string()};
};

TEST_F(BattleLoop, AMatchFromTheHallIsReportedItsChestOpenedAndAPlainBattleReplaysItsHash)
{
    dm::tests::peers::game::GamePeer peer({.store = Store(), .keyFile = DM_GATEWAY_KEY_FILE});
    const auto run = Run(peer, DM_SAMPLE_SCRIPT);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    for (const char* said :
         {"window Matching/ILMatchingUI", "stage AppLoadBattle", "stage AppEnterBattle",
          "window BattleResult/ILBattleMultiResultUI",
          "pressed root/btn_Contine on BattleResult/ILBattleMultiResultUI",
          "pressed root/chests/chestbg1 on BattleChest/ILBattleChestUI", "the script ran to its end"})
    {
        EXPECT_NE(run.out.find(said), std::string::npos) << said << "\n" << run.out;
    }
    // The ended battle stays under the result window: its exit routine takes the lobby to the hall only
    // after the window's continue, once.
    const std::string log = Log();
    const auto window = log.find("ILBattleSystem: the result window opens over the ended battle");
    const std::string exitLine = "ILBattleState: the battle's exit routine returns to the hall";
    const auto exit = log.find(exitLine);
    ASSERT_NE(window, std::string::npos) << log;
    ASSERT_NE(exit, std::string::npos) << log;
    EXPECT_LT(window, exit);
    EXPECT_EQ(log.find(exitLine, exit + 1), std::string::npos);
    // The battle ran beside its scene: loaded before the battle, unloaded by the battle's own exit.
    const auto loaded = log.find("ILBattleState: the battle scene \"GameScene\" is loaded");
    const auto unloaded = log.find("ILBattleState: the battle scene is unloaded");
    ASSERT_NE(loaded, std::string::npos) << log;
    ASSERT_NE(unloaded, std::string::npos) << log;
    EXPECT_LT(loaded, window);
    EXPECT_LT(exit, unloaded);
    EXPECT_EQ(log.find("the battle scene was still loaded"), std::string::npos) << log;
    const auto hallAgain = run.out.rfind("stage AppEnterHall");
    EXPECT_GT(hallAgain, run.out.find("window BattleResult/ILBattleMultiResultUI"));

    // The server's state moved: one battle reported with its chest point, the chest opened with it.
    EXPECT_EQ(StoreNumber(Store(), "SELECT COUNT(*) FROM battle_results"), 1);
    EXPECT_EQ(StoreNumber(Store(), "SELECT COUNT(*) FROM battle_starts WHERE reported = 1"), 1);
    EXPECT_EQ(StoreNumber(Store(), "SELECT opened FROM battle_chest_cycles"), 1);
    EXPECT_GT(StoreNumber(Store(), "SELECT COUNT(*) FROM items"), 0) << "the chest's loot";
    EXPECT_EQ(StoreNumber(Store(), "SELECT COUNT(*) FROM battle_chest_cumulative WHERE chest_index = 0"), 1)
        << "the cumulative chest that opening reached";

    // The battle the lobby played is the one a plain battle of the same heroes and seed plays.
    const std::string last = folder.Read("data/last-battle.txt");
    const auto seedAt = last.find("seed ");
    const auto hashAt = last.find("hash ");
    ASSERT_NE(seedAt, std::string::npos);
    ASSERT_NE(hashAt, std::string::npos);
    const std::string seed = last.substr(seedAt + 5, last.find('\n', seedAt) - seedAt - 5);
    const std::string hash = last.substr(hashAt + 5, last.find('\n', hashAt) - hashAt - 5);
    const auto plain = Drakmoor({"battle", "--match", "KingOfTheHill", "--participants",
                                 (folder.Root() / "data" / "last-battle-participants.json").string(),
                                 "--seed", seed, "--no-hud", "--data", (folder.Root() / "battle").string()},
                                folder.Root());
    ASSERT_EQ(plain.exitCode, 0) << plain.out << plain.err;
    std::string padded = hash;
    padded.insert(0, 16 - std::min<std::size_t>(16, padded.size()), '0');
    EXPECT_NE(plain.out.find("hash " + padded), std::string::npos) << hash << "\n" << plain.out;
}

// The hall's own BATTLE button, reached through the chest screen's way to earn points: the league match
// fills its room with bots, and its result and reward windows lead back to the hall.
TEST_F(BattleLoop, TheHallsBattleButtonPlaysTheLeagueMatchAgainstAFullRoom)
{
    dm::tests::peers::game::GamePeer peer({.store = Store(), .keyFile = DM_GATEWAY_KEY_FILE});
    const auto run = Run(peer, DM_HALL_SCRIPT, {"--skip-guide"});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    for (const char* said :
         {"pressed root/jumpPanel/jumpList/ILBattleChestJumpRow/goBtn on BattleChest/ILBattleChestUI",
          "pressed root/btn_match on Hall/ILHallUI", "window BattleResult/ILBattleMultiResultUI",
          "window BattleResult/ILBattleRewardUI", "the script ran to its end"})
    {
        EXPECT_NE(run.out.find(said), std::string::npos) << said << "\n" << run.out;
    }
    const std::string log = Log();
    EXPECT_NE(log.find("ILHallUI join match 7"), std::string::npos) << log;
    EXPECT_EQ(log.find("跳转类型1跳转参数错误"), std::string::npos) << "the earn row's Go has its target";
    EXPECT_EQ(log.find("未注册跳转"), std::string::npos);
    // The battle state's outline width and music, in order, and the hall's again after it.
    std::size_t at = 0;
    constexpr const char* kHallMusic = "AudioMgr: music Assets/HotfixRes/Audio/bgm/bgm_hall.ogg";
    constexpr const char* kBattleMusic = "AudioMgr: music Assets/HotfixRes/Audio/bgm/bgm_battle.ogg";
    for (const char* said : {"outline width scale: 1.0", kHallMusic, "outline width scale: 0.6", kBattleMusic,
                             "outline width scale: 1.0", kHallMusic})
    {
        at = log.find(said, at);
        ASSERT_NE(at, std::string::npos) << said << "\n" << log;
        at += 1;
    }
    const auto played = nlohmann::json::parse(folder.Read("data/last-battle-participants.json"));
    EXPECT_EQ(played.at("matchRow"), 7);
    EXPECT_EQ(played.at("players").size(), 6U) << "the player and five bots";
}

TEST_F(BattleLoop, ARefusedReportAndAMatchingThatIsNeverAnsweredLandInTheHallWithAMessage)
{
    dm::tests::peers::game::GamePeer peer({.store = Store(), .keyFile = DM_GATEWAY_KEY_FILE});
    // The server refuses the result: the box tells the player, its button leads back to the hall.
    peer.Faults().Add(dm::tests::peers::game::FaultRule{
        .request = 392, .action = dm::tests::peers::game::FaultAction::Error, .code = 4});
    Script("refused.run",
           "publish MATCHING.JOIN_PVP_BATTLE 1\n"
           "wait-window Common/MessageBoxUI 60\n"
           "press Common/MessageBoxUI btng/okbtn\n"
           "wait 1\n");
    const auto refused = Run(peer, folder.Root() / "refused.run");
    EXPECT_EQ(refused.exitCode, 0) << refused.out << refused.err;
    EXPECT_EQ(refused.out.find("window BattleResult/ILBattleMultiResultUI"), std::string::npos)
        << refused.out;
    EXPECT_NE(Log().find("the server refused the battle result (code 4)"), std::string::npos);
    EXPECT_EQ(StoreNumber(Store(), "SELECT COUNT(*) FROM battle_results"), 0);

    // The game-start request is never answered: the matching gives up and the player stays in the hall.
    peer.Faults().Clear();
    peer.Faults().Add(dm::tests::peers::game::FaultRule{
        .request = 612, .times = -1, .action = dm::tests::peers::game::FaultAction::Drop});
    Script("silent.run", "publish MATCHING.JOIN_PVP_BATTLE 1\nwait-window Matching/ILMatchingUI\nwait 20\n");
    const auto silent = Run(peer, folder.Root() / "silent.run");
    EXPECT_EQ(silent.exitCode, 0) << silent.out << silent.err;
    EXPECT_EQ(silent.out.find("stage AppLoadBattle"), std::string::npos) << silent.out;
    EXPECT_NE(Log().find("No match could be started"), std::string::npos);
}

TEST_F(BattleLoop, TheMatchServiceFormsTheRoomAndItsBattleIsReportedUnderTheNumberItsTokenCarries)
{
    dm::tests::peers::game::GamePeer peer({.store = Store(), .keyFile = DM_GATEWAY_KEY_FILE});
    Script("service.run",
           "publish MATCHING.JOIN_PVP_BATTLE 1\n"
           "wait-window Matching/ILMatchingUI\n"
           "wait-window BattleResult/ILBattleMultiResultUI 60\n"
           "press BattleResult/ILBattleMultiResultUI root/btn_Contine\n"
           "wait 1\n");
    const auto run = Run(peer, folder.Root() / "service.run", {"--server-matching"});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("the script ran to its end"), std::string::npos) << run.out;
    // The room came from the join (161), not from a game start (612): the report names its battle.
    EXPECT_EQ(StoreNumber(Store(), "SELECT COUNT(*) FROM battle_starts"), 1);
    EXPECT_EQ(StoreNumber(Store(), "SELECT COUNT(*) FROM battle_starts WHERE reported = 1"), 1);
    EXPECT_EQ(StoreNumber(Store(), "SELECT COUNT(*) FROM battle_results"), 1);
    const std::string participants = folder.Read("data/last-battle-participants.json");
    EXPECT_NE(participants.find("\"PlayerName\": \"Bot1\""), std::string::npos) << participants;

    // The hand-over's battle server made the match over KCP, ended it on the report and heard the
    // client close its connection.
    const auto battle = peer.Battle().Counts();
    EXPECT_EQ(battle.logins, 1);
    EXPECT_EQ(battle.matchOvers, 1);
    EXPECT_TRUE(peer.Battle().WaitFor([](const auto& c) { return c.disconnects == 1 && c.open == 0; }, 5000));
    const std::string log = Log();
    EXPECT_NE(log.find("GamePlayNetManager, Connection Verify Success"), std::string::npos) << log;
}

TEST_F(BattleLoop, ABattleServerThatRefusesOrSaysNothingEndsTheMatchingInTheHallWithAMessage)
{
    struct Case
    {
        const char* name;
        dm::tests::peers::game::FaultRule fault;
        const char* script;
        const char* said;
    };
    using dm::tests::peers::game::FaultAction;
    const std::vector<Case> cases = {
        {"refused",
         {.request = 116, .action = FaultAction::Error, .code = 4},
         "publish MATCHING.JOIN_PVP_BATTLE 1\n"
         "wait-window Matching/ILMatchingUI\n"
         "wait-window Common/MessageBoxUI 20\n"
         "press Common/MessageBoxUI btng/okbtn\n"
         "wait 1\n",
         "No match could be started"},
        {"silent",
         {.request = 116, .action = FaultAction::Drop},
         "publish MATCHING.JOIN_PVP_BATTLE 1\n"
         "wait-window Matching/ILMatchingUI\n"
         "wait-event MATCHING.MATCHING_FAILED 40\n"
         "wait 1\n",
         "The battle server did not answer"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(Data());
        dm::tests::peers::game::GamePeer peer(
            {.store = Store(), .fresh = true, .keyFile = DM_GATEWAY_KEY_FILE});
        peer.Faults().Add(c.fault);
        Script("lost.run", c.script);
        const auto run = Run(peer, folder.Root() / "lost.run", {"--server-matching"});
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("the script ran to its end"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("stage AppLoadBattle"), std::string::npos) << "no battle: " << run.out;
        EXPECT_NE(Log().find(c.said), std::string::npos) << Log();
        EXPECT_EQ(peer.Battle().Counts().logins, 0);
        EXPECT_TRUE(peer.Battle().WaitFor([](const auto& counts) { return counts.open == 0; }, 25000))
            << "the client closed its connection";
    }
}

// The battle's pools once its scene is loaded: the six of every mode, the experience pickups only where
// they drop.
constexpr std::string_view kEveryModePools =
    "the battle's pools: VFXRico 36, ImpactLine 12, ImpactLineMini 12, Explosion 6, Disc 6, PlayerDiscAppear "
    "6";
constexpr std::string_view kPickupPools =
    ", CollectableColorExpModel 36, CollectabledMoreSweetExpModel 12, CollectabledBigSweetExpModel 6";

// A battle state torn down over its result window: the client quit the moment a match's result window
// opened (or a fifth of a second later); a lost match's was where it crashed. The ended battle is let go of
// while its scene and the scene's manager are still there; the run ends cleanly with the result reported.
TEST_F(BattleLoop, TheClientQuitOverAMatchsResultWindowLetsTheBattleGoAndEndsCleanly)
{
    for (const char* script : {DM_QUIT_ON_RESULT_SCRIPT, DM_QUIT_ON_RESULT_LATE_SCRIPT})
    {
        SCOPED_TRACE(script);
        std::filesystem::remove_all(Data());
        // A role without powerups: its hero loses the league match.
        dm::tests::peers::game::GamePeer peer(
            {.store = Store(), .fresh = true, .seed = DM_LOST_MATCH_SEED, .keyFile = DM_GATEWAY_KEY_FILE});
        const auto run = Run(peer, script, {"--skip-guide"});
        ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("window BattleResult/ILBattleMultiResultUI"), std::string::npos) << run.out;
        // The peer may store the report a moment after the client has gone. The room the peer makes
        // differs from run to run, and with it whether the match is won or lost: either is reported once.
        const auto reported = [this] { return StoreNumber(Store(), "SELECT COUNT(*) FROM battle_results"); };
        for (int i = 0; i < 50 && reported() == 0; ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        EXPECT_EQ(reported(), 1) << "the match, reported once";
        const std::string log = Log();
        EXPECT_NE(log.find(std::string(kEveryModePools) + std::string(kPickupPools)), std::string::npos)
            << "the league match is one of king of the hill\n"
            << log;
        const auto letGo =
            log.find("ILBattleState: the client shuts down over the ended battle; it is let go of");
        ASSERT_NE(letGo, std::string::npos) << log;
        EXPECT_NE(log.find("BattleManager: the battle scene's managers go: AIModifierMgr", letGo),
                  std::string::npos)
            << log;
        EXPECT_EQ(log.find("unloading \"GameScene\" failed"), std::string::npos) << log;
    }
}

// The pools of a king-of-the-hill and a loot race match: both get the experience pickups.
TEST_F(BattleLoop, APvpBattlesPoolsHoldTheExperiencePickups)
{
    for (const int row : {1, 3})
    {
        SCOPED_TRACE(row);
        std::filesystem::remove_all(Data());
        dm::tests::peers::game::GamePeer peer(
            {.store = Store(), .fresh = true, .keyFile = DM_GATEWAY_KEY_FILE});
        Script("pools.run", "publish MATCHING.JOIN_PVP_BATTLE " + std::to_string(row) +
                                "\nwait-window Matching/ILMatchingUI\n"
                                "wait-window BattleResult/ILBattleMultiResultUI 300\n");
        const auto run = Run(peer, folder.Root() / "pools.run", {"--skip-guide"});
        ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
        EXPECT_NE(Log().find(std::string(kEveryModePools) + std::string(kPickupPools) + " \n"),
                  std::string::npos)
            << Log();
    }
}

// A battle its runner ends and leaves itself (a hero trial) reaches the hall once, the loading window
// gone, with the pools of every mode only; back in the hero window the trial's reward is collected.
TEST_F(BattleLoop, AHeroTrialItsRunnerLeavesReachesTheHallOnce)
{
    dm::tests::peers::game::GamePeer peer({.store = Store(), .keyFile = DM_GATEWAY_KEY_FILE});
    const auto run = Run(peer, DM_TRIAL_SCRIPT, {"--skip-guide"});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const auto battle = run.out.find("stage AppEnterBattle");
    ASSERT_NE(battle, std::string::npos) << run.out;
    EXPECT_NE(run.out.find("stage AppEnterHall", battle), std::string::npos) << run.out;
    EXPECT_EQ(StoreNumber(Store(), "SELECT status FROM hero_trials"), 2) << "the trial's reward, collected";
    const std::string log = Log();
    const std::string exitLine = "ILBattleState: the battle's exit routine returns to the hall";
    const auto exit = log.find(exitLine);
    ASSERT_NE(exit, std::string::npos) << log;
    EXPECT_EQ(log.find(exitLine, exit + 1), std::string::npos) << "once";
    EXPECT_NE(log.find(std::string(kEveryModePools) + " \n"), std::string::npos) << log;
    EXPECT_NE(log.find("BattleManager: the battle scene's managers go: "), std::string::npos) << log;
    EXPECT_EQ(log.find("without a controller"), std::string::npos) << log;
}

}  // namespace
