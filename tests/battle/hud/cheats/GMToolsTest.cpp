#include "core/util/AppConfig.h"

#include "battle/entity/AiSwitches.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/PlayerProperty.h"
#include "battle/frames/MatchSnapshot.h"
#include "battle/hud/cheats/GMTools.h"
#include "battle/hud/cheats/UIBattleTestBar.h"
#include "battle/player/Player.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"
#include "battle/world/PlayerControl.h"

#include "tests/battle/hud/support/HudMatch.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace hud_test
{
namespace
{

using Quillmere::Tool::GMTools;

struct Census
{
    int opponentsAlive = 0;
    int matesAlive = 0;
};

Census Count()
{
    Census c;
    GamePlay::Actor* local = BattleManager::mPlayer();
    for (GamePlay::Actor* p : BattleManager::world()->playerControl->players)
    {
        if (p == local || !p->isAlive())
        {
            continue;
        }
        (GamePlay::BattleExtension::AreOpponents(local, p) ? c.opponentsAlive : c.matesAlive) += 1;
    }
    return c;
}

// In a team match the cheat kills every opponent of the local hero and spares its team-mates; outside a
// development-testing channel it does nothing at all.
TEST(GMTools, KillAllEnemySparesTeamMatesAndNeedsATestingChannel)
{
    for (const bool testing : {false, true})
    {
        SCOPED_TRACE(testing ? "testing channel" : "release channel");
        Quillmere::Config::AppConfig::isDevelopTesting = testing;
        GamePlay::World::LocalMatchDef def{
            .match = MatchDefinition::LootExp, .team = true, .seed = 3, .maxSteps = 240};
        HudMatch match(std::move(def));
        std::string error;
        ASSERT_TRUE(match.Prepare(error)) << error;
        Census before;
        Census after;
        match.Run(
            [&](std::int64_t frame)
            {
                if (frame < 60 || !BattleManager::instance()->IsState(GamePlay::BattleState::Playing))
                {
                    return true;
                }
                before = Count();
                GMTools::KillAllEnemy();
                after = Count();
                return false;
            });
        ASSERT_GT(before.opponentsAlive, 0);
        ASSERT_GT(before.matesAlive, 0);
        EXPECT_EQ(after.matesAlive, before.matesAlive);
        EXPECT_EQ(after.opponentsAlive, testing ? 0 : before.opponentsAlive);
    }
    Quillmere::Config::AppConfig::isDevelopTesting = true;
}

// Experience goes to the local hero for id 0, to the player of a role id otherwise, and to nobody for an
// id no player has.
TEST(GMTools, AddExpFindsTheLocalHeroOrThePlayerOfTheId)
{
    GamePlay::World::LocalMatchDef def{.match = MatchDefinition::LootExp, .seed = 5, .maxSteps = 240};
    HudMatch match(std::move(def));
    std::string error;
    ASSERT_TRUE(match.Prepare(error)) << error;
    bool checked = false;
    match.Run(
        [&](std::int64_t frame)
        {
            if (frame < 30 || !BattleManager::instance()->IsState(GamePlay::BattleState::Playing))
            {
                return true;
            }
            GamePlay::Actor* local = BattleManager::mPlayer();
            EXPECT_EQ(GMTools::FindPlayer(0), local);
            GamePlay::Actor* other = nullptr;
            for (GamePlay::Actor* p : BattleManager::world()->playerControl->players)
            {
                other = p != local ? p : other;
            }
            EXPECT_EQ(GMTools::FindPlayer(other->guid), other);
            EXPECT_EQ(GMTools::FindPlayer(987654321), nullptr);
            GMTools::AddSkill(0, 0);  // below 1: nothing, and no crash
            GMTools::AddExp(100, 987654321);
            checked = true;
            return false;
        });
    EXPECT_TRUE(checked);
}

// The debug bar shows a hero's position; for a bot also what its brain is after and its state, for the
// local hero (no brain) nothing more. Hidden, it writes nothing.
TEST(UIBattleTestBar, ShowsThePositionAndABotsBrain)
{
    GamePlay::World::LocalMatchDef def{.match = MatchDefinition::LootExp, .seed = 5, .maxSteps = 240};
    HudMatch match(std::move(def));
    std::string error;
    ASSERT_TRUE(match.Prepare(error)) << error;
    bool checked = false;
    match.Run(
        [&](std::int64_t frame)
        {
            if (frame < 60 || !BattleManager::instance()->IsState(GamePlay::BattleState::Playing))
            {
                return true;
            }
            GamePlay::Actor* local = BattleManager::mPlayer();
            GamePlay::Actor* bot = nullptr;
            for (GamePlay::Actor* p : BattleManager::world()->playerControl->players)
            {
                bot = p != local && BattleManager::world()->playerControl->IsBot(*p) ? p : bot;
            }
            EXPECT_NE(bot, nullptr);
            if (bot == nullptr)
            {
                return false;
            }
            Quillmere::Tool::UIBattleTestBar bar;
            bar.Init(*bot);
            bar.Refresh();
            EXPECT_TRUE(bar.txt_position.empty()) << "a hidden bar writes nothing";
            bar.Toggle();
            bar.Refresh();
            EXPECT_EQ(bar.txt_position.rfind("[x:", 0), 0u) << bar.txt_position;
            EXPECT_NE(bar.txt_position.find(",y:"), std::string::npos);
            EXPECT_NE(bar.playerAI, nullptr);
            EXPECT_EQ(bar.txt_ai_state.rfind("State: Ai", 0), 0u) << bar.txt_ai_state;
            EXPECT_EQ(bar.txt_ai_target.rfind("targetObject: ", 0), 0u);
            EXPECT_EQ(bar.txt_ai_threat.rfind("threatTarget: ", 0), 0u);
            EXPECT_EQ(bar.txt_ai_vuctim.rfind("victimTarget: ", 0), 0u);
            EXPECT_EQ(bar.txt_ai_desire.rfind("desireTarget: ", 0), 0u);
            Quillmere::Tool::UIBattleTestBar own;
            own.Init(*local);
            own.ShowBar();
            own.Refresh();
            EXPECT_EQ(own.playerAI, nullptr);
            EXPECT_FALSE(own.txt_position.empty());
            EXPECT_TRUE(own.txt_ai_state.empty());
            bar.Clearup();
            checked = true;
            return false;
        });
    EXPECT_TRUE(checked);
}

// Once installed, every hero's HUD carries the debug bar, hidden until the hero's debug switch shows it;
// shown, it gives the lines the battle view draws under the head bar.
TEST(UIBattleTestBar, RidesOnEveryHerosHudAndShowsOnItsSwitch)
{
    Quillmere::Tool::UIBattleTestBar::Install();
    GamePlay::World::LocalMatchDef def{.match = MatchDefinition::KingOfTheHill, .seed = 7, .maxSteps = 240};
    // The heroes' HUDs are the battle view's: the views first, as `drakmoor play` installs them (the
    // bars need no art).
    def.installers.push_back(GamePlay::World::MatchSnapshot().Installer(nullptr));
    HudMatch match(std::move(def));
    std::string error;
    ASSERT_TRUE(match.Prepare(error)) << error;
    bool checked = false;
    match.Run(
        [&](std::int64_t frame)
        {
            if (frame < 40 || !BattleManager::instance()->IsState(GamePlay::BattleState::Playing))
            {
                return true;
            }
            GamePlay::Actor* local = BattleManager::mPlayer();
            for (GamePlay::Actor* p : BattleManager::world()->playerControl->players)
            {
                auto* hero = dynamic_cast<GamePlay::Player*>(p);
                auto* hud = hero != nullptr ? dynamic_cast<GamePlay::UIPlayerHUD*>(hero->hud()) : nullptr;
                EXPECT_NE(hud, nullptr);
                if (hud == nullptr || !hud->battleTestBar)
                {
                    ADD_FAILURE() << "a hero's HUD without its debug bar";
                    return false;
                }
                EXPECT_FALSE(hud->battleTestBar->isShow());
                hero->SetBattleHudActive();
                EXPECT_TRUE(hud->battleTestBar->isShow());
                const auto& lines = hud->battleTestBar->Lines();
                EXPECT_FALSE(lines.empty());
                EXPECT_EQ(lines.front().rfind("[x:", 0), 0u);
                // A bot's brain is shown as well; the local hero has none.
                EXPECT_EQ(lines.size() > 1, p != local) << lines.size();
                hero->SetBattleHudActive();
                EXPECT_FALSE(hud->battleTestBar->isShow());
            }
            checked = true;
            return false;
        });
    GamePlay::UIPlayerHUD::makeBattleTestBar = {};
    EXPECT_TRUE(checked);
}

// With the movement switch off every bot stands where the round put it: the reset before the round
// disables its brain, so it throws nothing either. With the attack switch off the bots walk, but no
// bot's button reaches its hero: no disc leaves a bot's hand.
TEST(AiSwitches, BotsStandStillWithoutMovementAndThrowNothingWithoutAttack)
{
    struct Case
    {
        const char* name;
        bool movement;
        bool attack;
        bool walks;
        bool throws;
    };
    for (const Case c :
         {Case{"both on", true, true, true, true}, Case{"movement off", false, true, false, false},
          Case{"attack off", true, false, true, false}})
    {
        SCOPED_TRACE(c.name);
        GamePlay::World::LocalMatchDef def{
            .match = MatchDefinition::KingOfTheHill, .seed = 7, .maxSteps = 400};
        def.installers.push_back(
            [c](GamePlay::BattleContext& context)
            { context.Slot<GamePlay::AiSwitches>() = {.aiMovement = c.movement, .aiAttack = c.attack}; });
        HudMatch match(std::move(def));
        std::string error;
        ASSERT_TRUE(match.Prepare(error)) << error;
        std::map<std::int64_t, dm::engine::fixmath::FixedVector2> start;
        int moved = 0;
        int threw = 0;
        std::int64_t playing = 0;
        match.Run(
            [&](std::int64_t)
            {
                if (!BattleManager::instance()->IsState(GamePlay::BattleState::Playing))
                {
                    return true;
                }
                ++playing;
                GamePlay::Actor* local = BattleManager::mPlayer();
                for (GamePlay::Actor* p : BattleManager::world()->playerControl->players)
                {
                    if (p == local || !BattleManager::world()->playerControl->IsBot(*p))
                    {
                        continue;
                    }
                    const auto at = p->TS_Position();
                    if (playing == 1)
                    {
                        start[p->guid] = at;
                    }
                    else if (playing == 200)
                    {
                        moved += at != start[p->guid] ? 1 : 0;
                    }
                    auto* hero = dynamic_cast<GamePlay::Player*>(p);
                    threw += hero != nullptr && hero->lastDisc() != nullptr ? 1 : 0;
                }
                return playing < 200;
            });
        ASSERT_EQ(playing, 200);
        EXPECT_EQ(moved > 0, c.walks) << moved;
        EXPECT_EQ(threw > 0, c.throws) << threw;
    }
}

}  // namespace
}  // namespace hud_test
