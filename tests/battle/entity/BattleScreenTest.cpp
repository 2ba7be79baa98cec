#include "battle/entity/BattleDefine.h"
#include "battle/entity/BattleUtil.h"

#include <gtest/gtest.h>

#include "BattleFakes.h"

using namespace dm::engine::physics;

namespace
{

using namespace battle_entity_test;
using GamePlay::BattleDefine;
using GamePlay::BattleUtil;
using Steps = std::vector<std::string>;

class BattleScreen : public HelperState
{
protected:
    void SetUp() override
    {
        HelperState::SetUp();
        arena.context.services = &world;
    }

    Arena arena;
    FakeWorld world;
};

TEST_F(BattleScreen, QuitBoxShowsTitleAsTitleAndEndsTheBattleOnConfirm)
{
    screen.terms["MAP_EVENT_18"] = "Leave the battle?";
    struct Case
    {
        const char* what;
        std::string roomToken;
        MatchDefinition match;
        bool withCallback;
        bool confirm;
        Steps ends;
        int callbacks;
    };
    const std::vector<Case> cases = {
        {"server battle", "token", MatchDefinition::KingOfTheHill, true, true, {"leave 1"}, 1},
        {"local battle", "", MatchDefinition::KingOfTheHill, true, true, {"quit 1"}, 1},
        {"local without callback", "", MatchDefinition::Breakthrough, false, true, {"quit 1"}, 0},
        {"hero trial", "", MatchDefinition::HeroTrial, true, true, {"end"}, 1},
        {"hero trial with a room", "token", MatchDefinition::HeroTrial, true, true, {"end"}, 1},
        {"cancel", "token", MatchDefinition::KingOfTheHill, true, false, {}, 0},
    };
    for (const Case& c : cases)
    {
        screen.log.clear();
        world.ends.clear();
        BattleDefine::roomToken(c.roomToken);
        BattleDefine::SetMatch(c.match);
        int callbacks = 0;
        std::function<void(bool)> callback;
        if (c.withCallback)
        {
            callback = [&callbacks](bool confirmed) { callbacks += confirmed ? 1 : 100; };
        }
        BattleUtil::QuitBattleBox("MAP_EVENT_18", "EXIT_GAME_TXT", callback);
        EXPECT_EQ(screen.log, (Steps{"box title=Leave the battle? text=EXIT_GAME_TXT"})) << c.what;
        ASSERT_TRUE(screen.pressed) << c.what;
        screen.pressed(c.confirm);
        EXPECT_EQ(world.ends, c.ends) << c.what;
        EXPECT_EQ(callbacks, c.callbacks) << c.what;
    }
}

TEST_F(BattleScreen, HudWindowIsOpenedOnceFrozenAndClosedWithItsDialogsInOrder)
{
    BattleUtil::FreezeBattleUI();  // no window yet: nothing
    BattleUtil::SetGuideFocusPoint(1, 2, 3, 4);
    BattleUtil::OpenBattleUI();
    BattleUtil::OpenBattleUI();
    BattleUtil::FreezeBattleUIIgnoreTop();
    EXPECT_EQ(screen.log, (Steps{"open BattleBaseUI 40", "UnFreeze", "FreezeIgnoreTop"}));

    screen.log.clear();
    BattleUtil::CloseBattleUI(false);
    BattleUtil::Dispose();
    const Steps dialogs = {"close DeathUI",       "close CountDownUI",      "close AnswerUI",
                           "close PauseUI",       "close EncounterUI",      "close GainPowerupSmallUI",
                           "close GainPowerupUI", "close PowerupUpgradeUI", "close RoundTitlesUI"};
    Steps expected = {"FreezeIgnoreTop"};
    expected.insert(expected.end(), dialogs.begin(), dialogs.end());
    expected.push_back("Freeze");
    expected.insert(expected.end(), dialogs.begin(), dialogs.end());
    expected.push_back("destroy BattleBaseUI");
    EXPECT_EQ(screen.log, expected);
    EXPECT_EQ(BattleUtil::battleUI(), nullptr);

    // A window that is not a battle HUD leaves none behind.
    screen.log.clear();
    screen.createsHud = false;
    BattleUtil::OpenBattleUI();
    BattleUtil::UnFreezeBattleUI();
    EXPECT_EQ(screen.log, (Steps{"open BattleBaseUI 40"}));
}

TEST_F(BattleScreen, RookieTipShowsOnlyInTheRookiePeriodWithoutTheDepth)
{
    TestActor& hero = arena.AddActor({});
    hero.guid = 4;
    BattleUtil::ShowRookieReriod(false, hero, {1.0f, 2.0f, 3.0f});
    BattleUtil::ShowRookieReriod(true, hero, {1.0f, 2.0f, 3.0f});
    BattleDefine::rookiePeriod(false);
    BattleUtil::ShowRookieReriod(hero, {5.0f, 6.0f, 7.0f});
    BattleDefine::rookiePeriod(true);
    BattleUtil::ShowRookieReriod(hero, {5.0f, 6.0f, 7.0f});
    BattleDefine::rookiePeriod(false);
    BattleUtil::CloseRookieReriod();
    EXPECT_EQ(screen.log,
              (Steps{"rookie 4 1.000000 2.000000", "rookie 4 5.000000 6.000000", "close RookiePeriodTipUI"}));
}

TEST_F(BattleScreen, PlayerLookupPrefersTheLocalHero)
{
    FakeHero& me = arena.AddActor<FakeHero>({});
    FakeHero& other = arena.AddActor<FakeHero>({Fixed::FromInt(3), Fixed::Zero()});
    FakeHero& twin = arena.AddActor<FakeHero>({Fixed::FromInt(6), Fixed::Zero()});
    me.guid = 1;
    other.guid = 2;
    twin.guid = 2;
    world.playerList = {&other, &twin};  // the local hero is not even listed
    world.local = &me;
    EXPECT_EQ(BattleUtil::GetPlayer(1), &me);
    EXPECT_EQ(BattleUtil::GetPlayer(2), &other);
    EXPECT_EQ(BattleUtil::GetPlayer(3), nullptr);
    world.hasPlayers = false;
    EXPECT_EQ(BattleUtil::GetPlayers(), nullptr);
    EXPECT_EQ(BattleUtil::GetPlayer(2), nullptr);
    EXPECT_EQ(BattleUtil::GetPlayer(1), &me);
    arena.context.services = nullptr;
    EXPECT_EQ(BattleUtil::GetPlayer(1), nullptr);
    EXPECT_EQ(BattleUtil::GetMonsters(), nullptr);
}

TEST_F(BattleScreen, ResetPlayerStopsBotsOnlyWhenTheyMayNotMove)
{
    struct Case
    {
        bool brain;
        bool botsMove;
        Steps steps;
    };
    const std::vector<Case> cases = {
        {false, false, {"Reset", "ResetThrownDiscs"}},
        {true, true, {"Reset", "ResetThrownDiscs", "ResetBotBrain"}},
        {true, false, {"Reset", "ResetThrownDiscs", "ResetBotBrain", "DisableBotBrain"}},
    };
    for (const Case& c : cases)
    {
        FakeHero& hero = arena.AddActor<FakeHero>({});
        Steps steps;
        hero.steps = &steps;
        hero.brain = c.brain;
        world.botsMove = c.botsMove;
        BattleUtil::ResetPlayer(hero);
        EXPECT_EQ(steps, c.steps) << c.brain << c.botsMove;
    }
}

TEST_F(BattleScreen, RespawnBringsTheHeroBackFacingDownAndShowsItOnlyToItsOwnPlayer)
{
    ConstCfgTestPeer::Values().SpawnInInvulnerabilityTime = 2.0f;
    BattleUtil::OpenBattleUI();
    const std::string go = "Go " + std::to_string(std::int64_t{2} << 32) + " 1288490240";  // 2 s and 0.3 s
    struct Case
    {
        const char* what;
        bool local;
        bool playing;
        bool brain;
        bool resetPowerups;
        bool resetDisc;
        Steps steps;
        int powerupResets;
    };
    const std::vector<Case> cases = {
        {"local hero",
         true,
         true,
         false,
         true,
         true,
         {"Evaporate", "ForceTransform", "HudForceTransform", "close DeathUI", "UnFreeze", "camera 5",
          "Reset", "StartAppear", go, "ResetThrownDiscs", "ShowHeadBar 1", "ShowReviveBar 0"},
         1},
        {"local hero while the battle is paused",
         true,
         false,
         false,
         false,
         false,
         {"Evaporate", "ForceTransform", "HudForceTransform", "close DeathUI", "camera 5", "Reset",
          "StartAppear", go, "ShowHeadBar 1", "ShowReviveBar 0"},
         0},
        {"bot",
         false,
         true,
         true,
         false,
         true,
         {"Evaporate", "ForceTransform", "HudForceTransform", "Reset", "StartAppear", go, "ResetThrownDiscs",
          "ShowHeadBar 1", "ShowReviveBar 0", "ResetBotBrain"},
         0},
    };
    for (const Case& c : cases)
    {
        FakeHero& hero = arena.AddActor<FakeHero>({});
        hero.guid = 5;
        world.role = c.local ? std::optional<std::int64_t>(5) : std::optional<std::int64_t>(9);
        world.playing = c.playing;
        hero.brain = c.brain;
        FakeSkills powerups;
        hero.skillMrg = &powerups;
        hero.RotateSnapTo({Fixed::One(), Fixed::Zero()});
        screen.log.clear();
        hero.steps = &screen.log;

        BattleUtil::RespawnPlayer(hero, c.resetPowerups, c.resetDisc, {3.0f, -4.0f, 0.0f});
        hero.steps = nullptr;
        EXPECT_EQ(screen.log, c.steps) << c.what;
        EXPECT_EQ(powerups.resets, c.powerupResets) << c.what;
        EXPECT_EQ(hero.TS_Position(), (FixedVector2{Fixed::FromInt(3), Fixed::FromInt(-4)})) << c.what;
        EXPECT_EQ(hero.last_rotation, (FixedVector2{Fixed::Zero(), -Fixed::One()})) << c.what;
        EXPECT_EQ(hero.actorState, GamePlay::StateType::Spawn) << c.what;
        hero.skillMrg = nullptr;
    }
}

}  // namespace
