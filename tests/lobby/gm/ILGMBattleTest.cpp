// The console's battle cheats and switches against a running sample battle, as the lobby installs them.
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"
#include "battle/world/PlayerControl.h"

#include "app/config/Configuration.h"
#include "lobby/gm/GMCommand.h"
#include "lobby/gm/ILGMBattle.h"
#include "lobby/gm/ILGMUI.h"
#include "tests/battle/hud/support/HudMatch.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace dm::tests
{
namespace
{

using Quillmere::Tool::GMBattleCheats;
using Quillmere::Tool::ILGMBattle;

// Installs the cheats for each test and takes them out again. The cheat hooks and the local config
// are static, so a test that left them set would change the battles of later ones.
class ConsoleBattle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        logs.SilenceAll();
        ILGMBattle::InstallCheats();
    }
    void TearDown() override
    {
        // A fresh config puts back switches such as AiMovement, which the second test turns off.
        Configuration::localConfig() = LocalConfig{};
        GMBattleCheats::matchEnd = {};
        GMBattleCheats::killAllEnemy = {};
        GMBattleCheats::addSkill = {};
        GMBattleCheats::addExp = {};
        GMBattleCheats::aiCount = {};
    }
    static GamePlay::World::LocalMatchDef Def()
    {
        GamePlay::World::LocalMatchDef def{
            .match = MatchDefinition::KingOfTheHill, .seed = 7, .maxSteps = 900};
        // Hands the console's switches to the match as an installer, so that the config reaches
        // the battle when the match is set up.
        def.installers.push_back(&ILGMBattle::ApplySwitches);
        return def;
    }
    static bool Playing() { return BattleManager::instance()->IsState(GamePlay::BattleState::Playing); }

    LogCapture logs;
};

// A typed battleover ends the running match at once, whatever its result word.
TEST_F(ConsoleBattle, BattleoverEndsTheRunningMatch)
{
    // The words cover no result, 1, 0 and one that is no number, with the name in both cases. Each
    // line gets a match of its own, because the command ends it.
    for (const char* line : {"battleover", "BATTLEOVER_1", "battleover_0", "battleover_x"})
    {
        SCOPED_TRACE(line);
        hud_test::HudMatch match(Def());
        std::string error;
        ASSERT_TRUE(match.Prepare(error)) << error;
        std::int64_t typedAt = -1;
        const auto console = std::make_shared<Quillmere::UI::ILGMUI>();
        const auto result = match.Run(
            [&](std::int64_t frame)
            {
                // Typed once, on the first playing frame after frame 60, so the command meets a
                // battle that is under way. The negative start value marks that nothing has been
                // typed yet.
                if (typedAt < 0 && frame > 60 && Playing())
                {
                    EXPECT_TRUE(console->GMOperate(line));
                    typedAt = frame;
                }
                return true;
            });
        ASSERT_GE(typedAt, 0);
        EXPECT_TRUE(result.ended);
        // The KingOfTheHill match runs for minutes by its own rules.
        EXPECT_LT(result.steps, 300);
    }
}

// The console's kill-all leaves no opponent of the local hero alive; its movement switch, set before the
// battle, keeps the bots where the round put them.
TEST_F(ConsoleBattle, KillAllAndTheMovementSwitchReachTheBattle)
{
    // Has to be set before Prepare, since the installer applies the switches to the match.
    Configuration::localConfig().AiMovement = false;
    hud_test::HudMatch match(Def());
    std::string error;
    ASSERT_TRUE(match.Prepare(error)) << error;
    std::map<std::int64_t, dm::engine::fixmath::FixedVector2> start;
    int moved = 0;
    // Stays at -1 if the battle never reaches 150 playing frames. The last check then fails,
    // although moved would still be 0.
    int alive = -1;
    std::int64_t playing = 0;
    match.Run(
        [&](std::int64_t)
        {
            if (!Playing())
            {
                return true;
            }
            // Counts playing frames only, so the frames before the round starts do not shorten the
            // watch on the bots.
            ++playing;
            GamePlay::Actor* local = BattleManager::mPlayer();
            auto& players = BattleManager::world()->playerControl->players;
            for (GamePlay::Actor* p : players)
            {
                if (p == local)
                {
                    continue;
                }
                if (playing == 1)
                {
                    // Positions are kept by guid, so the comparison 149 frames later does not
                    // depend on the order of the player list.
                    start[p->guid] = p->TS_Position();
                }
                else if (playing == 150)
                {
                    moved += p->TS_Position() != start[p->guid] ? 1 : 0;
                }
            }
            if (playing < 150)
            {
                return true;
            }
            if (!GMBattleCheats::killAllEnemy)
            {
                // A fatal assert cannot be used in a lambda that returns a value, so the failure
                // is recorded and false ends the run.
                ADD_FAILURE() << "the kill-all cheat is not installed";
                return false;
            }
            GMBattleCheats::killAllEnemy();
            // Counted in the same callback right after the cheat, so the kills must take effect at
            // once and not on a later step.
            alive = 0;
            for (GamePlay::Actor* p : players)
            {
                alive += p != local && p->isAlive() ? 1 : 0;
            }
            return false;
        });
    EXPECT_EQ(moved, 0);
    EXPECT_EQ(alive, 0);
}

}  // namespace
}  // namespace dm::tests
