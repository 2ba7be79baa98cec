/*
 * Plays short local matches of the PvP modes with real heroes and checks how deaths, scores and
 * time-outs turn into rankings, results, MVPs and events. The fixture builds a match, steps it to
 * the Playing state and collects alerts and events on the way. A test then kills heroes or edits
 * the rules directly, steps further frames where an outcome needs time, and reads the runner, the
 * records and what was collected. The rest calls the map, drop and set-up rules on their own,
 * plays matches from lobby participants and parses participants files. Heroes are addressed by
 * guid: the local player is 1 and the bots follow from 2.
 */
#include "battle/entity/BattleBus.h"
#include "battle/match/LocalMatch.h"
#include "battle/match/PvpModes.h"
#include "battle/player/HeroFactory.h"
#include "battle/player/Player.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "LocalPlay.h"
#include "MatchFixture.h"

namespace match_test
{
namespace
{

using GamePlay::Player;
using GamePlay::World::KingOfTheHillRunner;
using GamePlay::World::LocalMatch;
using GamePlay::World::LocalMatchDef;
using GamePlay::World::LocalMatchResult;
using GamePlay::World::LootExpRunner;
using GamePlay::World::PvpMatchRunner;

// The hero access of the match with the alerts it was asked to show, by hero.
class AlertHeroes : public GamePlay::World::FallbackMatchHeroes
{
public:
    using FallbackMatchHeroes::FallbackMatchHeroes;
    std::map<std::int64_t, std::vector<std::string>> alerts;
    void ShowAlert(Actor& hero, std::string_view key) override
    {
        // Records the key before passing it on, and as a string of its own, since a string_view
        // does not keep its text alive.
        alerts[hero.guid].emplace_back(key);
        FallbackMatchHeroes::ShowAlert(hero, key);
    }
};

// A whole local match of real heroes standing still, played up to its start; the test kills heroes as
// the dead state would.
class PvpFixture : public ::testing::Test
{
protected:
    // Takes the definition by value because it adds its own folder and installer and then moves
    // the whole into the match. It must return void, as ASSERT_TRUE leaves the function with a
    // plain return.
    void Play(LocalMatchDef def)
    {
        Quillmere::Core::LocalData::SetPersistentDataPath(storage.Root());
        LoadSampleTables();
        def.levelFolder = DM_CONTENT_LEVELS_DIR;
        // The heroes need the battle's context, which the installer is handed, so they are made
        // here and not in the fixture. The lambda captures the fixture itself, and the event
        // handlers below write to its list for as long as they are subscribed.
        def.installers.push_back(
            [this](BattleContext& context)
            {
                heroes = std::make_unique<AlertHeroes>(context);
                // The services get a plain pointer; the fixture keeps the ownership, so the heroes
                // must outlive the match.
                context.Slot<GamePlay::World::MatchServices>().heroes = heroes.get();
                auto& events = context.Slot<GamePlay::World::MatchEvents>();
                for (std::string_view t : {GamePlay::BattleConst::BATTLE_RESUTLE_PVP_END_EVENT,
                                           GamePlay::BattleConst::BATTLE_PVP_SINGLE_RESULT_EVENT,
                                           GamePlay::BattleConst::BATTLE_PVP_MULTI_RESULT_EVENT,
                                           GamePlay::World::LootExpTutorialRunner::kUpgradeTrigger})
                {
                    events.Subscribe(t,
                                     [this](Quillmere::Core::EventData& ev) {
                                         heard.push_back({ev.type, ev.intdata, ev.intdatas});
                                     });
                }
            });
        match = std::make_unique<LocalMatch>(std::move(def));
        std::string error;
        ASSERT_TRUE(match->Prepare(error)) << error;
        // A match that has not reached Playing within 600 frames fails here, so the tests can kill
        // heroes at once without waiting for the start themselves.
        ASSERT_TRUE(Until([] { return BattleManager::instance()->IsState(BattleState::Playing); }, 600));
    }
    void TearDown() override
    {
        // The match goes first, while the heroes its services point at still exist. The tables are
        // loaded again only after it is gone.
        match.reset();
        LoadSampleTables();
    }

    // Steps the battle until the condition holds or the frames run out. The condition is tested
    // before each frame, so one that already holds costs none, and once more at the end, so one
    // met by the last frame still counts. It can therefore be asked twice in a row and should have
    // no side effects. A condition that stays false steps exactly the given number of frames.
    bool Until(const std::function<bool()>& done, int frames)
    {
        for (int i = 0; i < frames && !done(); ++i)
        {
            match->Context().Slot<GamePlay::World::BattleEngine>().loop->Frame();
        }
        return done();
    }
    Player& Hero(std::int64_t guid)
    {
        // Casting to a reference throws std::bad_cast if the actor is not a Player, so a wrong
        // type fails the test at this point.
        return dynamic_cast<Player&>(*BattleManager::world()->playerControl->GetPlayer(guid));
    }
    // Gives the match's runner as the type the test needs. A base type works too: a tutorial match
    // is read both as LootExpRunner and as LootExpTutorialRunner. A runner of another mode throws
    // std::bad_cast.
    template <typename T>
    T& Runner()
    {
        return dynamic_cast<T&>(*BattleManager::world()->matchRunner);
    }
    // Health is emptied before Die is called, so the hero is already at zero when the death is
    // handled. A killer equal to the dead hero is a suicide, and 0 means no killer. Scores,
    // results and the battle state change within this call: the tests read them with no frame in
    // between.
    void Kill(std::int64_t dead, std::int64_t killer)
    {
        Player& hero = Hero(dead);
        hero.HP(Fixed::Zero());
        hero.Die(GamePlay::DamegeSource::disc, killer);
    }
    bool Heard(std::string_view type) const
    {
        return std::any_of(heard.begin(), heard.end(),
                           [&](const MatchHarness::Heard& h) { return h.type == type; });
    }
    // Returns the first event of the type, or null if none was heard. The pointer leads into the
    // list, so a frame that adds another event can invalidate it; the tests take it once the
    // waiting is over.
    const MatchHarness::Heard* Find(std::string_view type) const
    {
        for (const auto& h : heard)
        {
            if (h.type == type)
            {
                return &h;
            }
        }
        return nullptr;
    }

    // Members are destroyed in reverse order, so the folder outlasts the match and the heroes that
    // were set up on it, and the heroes outlast the match.
    dm::tests::TempFolder storage{"pvp"};
    std::unique_ptr<AlertHeroes> heroes;
    std::unique_ptr<LocalMatch> match;
    std::vector<MatchHarness::Heard> heard;
};

// Six heroes play. The local player dies first, while all six still count as living, and so ranks
// 6th; bot 2 then kills the other four, which makes five kills and leaves one team.
TEST_F(PvpFixture, KingOfTheHillRanksTheLocalPlayerByTheLivingAtItsDeathAndEndsWithOneStanding)
{
    Play({.match = MatchDefinition::KingOfTheHill, .seed = 7, .bots = 5});
    auto& runner = Runner<KingOfTheHillRunner>();
    Kill(LocalMatch::kLocalGuid, 2);
    // The local player's result is already there at its own death, long before the match ends for
    // the others.
    ASSERT_TRUE(runner.mMatchResult);
    EXPECT_EQ(runner.mMatchResult->ranking, 6);
    EXPECT_EQ(runner.mMatchResult->resultType, MatchResultType::Defeated);
    for (std::int64_t dead : {3, 4, 5, 6})
    {
        Kill(dead, 2);
    }
    EXPECT_EQ(runner.leftTeamCount, 1);
    EXPECT_EQ(BattleManager::instance()->gameState(), BattleState::WaitEnd);
    // The last kill only moves the battle to WaitEnd; the result event follows some frames later,
    // so it has to be waited for.
    ASSERT_TRUE(Until([&] { return Heard(GamePlay::BattleConst::BATTLE_PVP_SINGLE_RESULT_EVENT); }, 300));
    const auto* end = Find(GamePlay::BattleConst::BATTLE_RESUTLE_PVP_END_EVENT);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->intdatas.size(), PvpMatchRunner::kResultLength);
    EXPECT_EQ(end->intdatas[0], 1);
    // Here the local player lost and the slot holds -1; in the LootExp match it wins, the same
    // slot holds 1.
    EXPECT_EQ(end->intdatas[1], -1);
    EXPECT_EQ(end->intdatas[4], 1);  // the local player's death
    // The same number as the ranking checked above.
    EXPECT_EQ(end->intdatas[6], 6);
    // The killer's alerts mark its 2nd, 3rd and 4th kill; the 5th shows none.
    EXPECT_EQ(heroes->alerts[2],
              (std::vector<std::string>{"DOUBLE_KILL_TXT", "TRIPLE_KILL_TEX", "QUADRA_KILL_TXT"}));
    const auto record = heroes->TotalRecord(Hero(2));
    EXPECT_EQ(record->killNumber(), 5);
    // A run of five kills passes through two and three once each, so it counts one double and one
    // triple kill, not one for each later kill.
    EXPECT_EQ(record->double_kills(), 1);
    EXPECT_EQ(record->triple_kills(), 1);
    EXPECT_EQ(runner.GetScore(Hero(2))->scoreNumber(), 5);
    EXPECT_FALSE(runner.isRunning());
}

// Four heroes start and one is killed, so three are alive when time runs out. The local player
// gets the number of the living as its rank, 3, and outliving a rival is not enough for a win.
TEST_F(PvpFixture, KingOfTheHillSurvivorAtTheTimeOutAmongOthersIsDefeated)
{
    Play({.match = MatchDefinition::KingOfTheHill, .seed = 2, .bots = 3});
    auto& runner = Runner<KingOfTheHillRunner>();
    // Moves the end of the round to just after the current time, so the time-out falls within the
    // frames waited for below, whatever the mode's normal length.
    runner.roundDuration = runner.roundTimer + 1.0f;
    Kill(4, 2);
    ASSERT_TRUE(Until([&] { return Heard(GamePlay::BattleConst::BATTLE_PVP_SINGLE_RESULT_EVENT); }, 300));
    ASSERT_TRUE(runner.mMatchResult);
    EXPECT_EQ(runner.mMatchResult->ranking, 3);
    EXPECT_EQ(runner.mMatchResult->resultType, MatchResultType::Defeated);
}

// Bot 2 kills itself and bot 3 dies with no killer. Neither death may give a kill or an alert to
// anyone, yet both lower the number of living heroes from 4 to 2.
TEST_F(PvpFixture, DeathsWithoutAnotherKillerCountNoKill)
{
    Play({.match = MatchDefinition::KingOfTheHill, .seed = 3, .bots = 3});
    auto& runner = Runner<KingOfTheHillRunner>();
    Kill(2, 2);  // by its own hand
    Kill(3, 0);  // no killer
    for (std::int64_t guid : {1, 2, 3, 4})
    {
        EXPECT_EQ(heroes->TotalRecord(Hero(guid))->killNumber(), 0);
        EXPECT_TRUE(heroes->alerts[guid].empty());
    }
    // The score keeps a suicide in its own count, while the death without a killer shows up in the
    // ordinary death count.
    EXPECT_EQ(runner.GetScore(Hero(2))->suicideNumber(), 1);
    EXPECT_EQ(runner.GetScore(Hero(3))->deathNumber(), 1);
    EXPECT_EQ(runner.alivePlayerNumber, 2);
}

// Every kill here gives the killer's team one point. Two kills by hero 3 bring Blue to 2, below
// the target of 3, so play goes on; the kill by hero 1 makes 3 and ends the match in the same
// call.
TEST_F(PvpFixture, LootExpEndsAtTheKillThatReachesTheTargetAndNamesTheWinnersMvp)
{
    Play({.match = MatchDefinition::LootExp, .team = true, .seed = 7, .bots = 5});
    auto& runner = Runner<LootExpRunner>();
    // Lowers the target so that three kills decide the match.
    runner.GetRule<GamePlay::World::LootExpOverRule>()->targetScore = 3;
    // Blue: 1, 3, 5; Red: 2, 4, 6.
    Kill(2, 3);
    Kill(4, 3);
    EXPECT_EQ(BattleManager::instance()->gameState(), BattleState::Playing);
    Kill(6, 1);
    EXPECT_EQ(BattleManager::instance()->gameState(), BattleState::WaitEnd);
    ASSERT_TRUE(Until([&] { return Heard(GamePlay::BattleConst::BATTLE_PVP_MULTI_RESULT_EVENT); }, 300));
    ASSERT_EQ(runner.matchResults.size(), 2u);
    EXPECT_EQ(runner.matchResults[0]->rowID, static_cast<std::int64_t>(GamePlay::TeamType::Blue));
    EXPECT_EQ(runner.matchResults[0]->resultType, MatchResultType::Victory);
    // Hero 3 has two kills and hero 1 has one, so 3 is the MVP. The losing team's entry names
    // nobody, which is written as 0.
    EXPECT_EQ(runner.matchResults[0]->mvpguid, 3);
    EXPECT_EQ(runner.matchResults[1]->resultType, MatchResultType::Defeated);
    EXPECT_EQ(runner.matchResults[1]->mvpguid, 0);
    // The local player's own result is the entry of its team, here the winner's, which stands
    // first.
    EXPECT_EQ(runner.mMatchResult, runner.matchResults[0]);
    const auto* end = Find(GamePlay::BattleConst::BATTLE_RESUTLE_PVP_END_EVENT);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->intdatas[1], 1);
    EXPECT_EQ(end->intdatas[2], 1);  // the local player is Blue
    EXPECT_EQ(end->intdatas[6], 1);
}

// Blue is 1 and 3, Red is 2 and 4. Each side gets one kill, so the time-out finds 1 against 1:
// both entries are a draw, and neither names an MVP although both teams have a hero with a kill.
TEST_F(PvpFixture, LootExpEqualScoresAtTheTimeOutAreADrawWithoutMvp)
{
    Play({.match = MatchDefinition::LootExp, .team = true, .seed = 4, .bots = 3});
    auto& runner = Runner<LootExpRunner>();
    Kill(2, 1);
    Kill(3, 4);
    runner.roundDuration = runner.roundTimer + 0.5f;
    ASSERT_TRUE(Until([&] { return Heard(GamePlay::BattleConst::BATTLE_PVP_MULTI_RESULT_EVENT); }, 300));
    ASSERT_EQ(runner.matchResults.size(), 2u);
    for (const auto& r : runner.matchResults)
    {
        EXPECT_EQ(r->resultType, MatchResultType::Draw);
        EXPECT_EQ(r->mvpguid, 0);
    }
}

// Hero 5 leads with 4 kills despite its 9 deaths. The others have 3 kills each: hero 1 comes last
// for its one death, although its damage is the highest, and hero 2 falls behind 3 and 4 with 5
// damage against 9. Heroes 3 and 4 are equal in everything, so the lower guid goes first.
TEST_F(PvpFixture, TheMvpOrderIsKillsThenFewerDeathsThenDamageThenTheLowerGuid)
{
    Play({.match = MatchDefinition::LootExp, .seed = 5, .bots = 4});
    auto& runner = Runner<LootExpRunner>();
    const auto set = [&](std::int64_t guid, int kills, int deaths, float damage)
    {
        // The values go into the current record, not the total one, since that is what the sorting
        // compares.
        auto r = heroes->CurRecord(Hero(guid));
        r->killNumber(kills);
        r->deathNumber(deaths);
        r->damage(damage);
    };
    set(1, 3, 1, 10.0f);
    set(2, 3, 0, 5.0f);
    set(3, 3, 0, 9.0f);
    set(4, 3, 0, 9.0f);
    set(5, 4, 9, 0.0f);
    std::vector<Actor*> players;
    for (std::int64_t guid : {1, 2, 3, 4, 5})
    {
        players.push_back(&Hero(guid));
    }
    // Sorts the list in place, so the order is read back from the same vector.
    runner.ResultPlayersSort(players);
    std::vector<std::int64_t> order;
    for (Actor* p : players)
    {
        order.push_back(p->guid);
    }
    EXPECT_EQ(order, (std::vector<std::int64_t>{5, 3, 4, 2, 1}));
}

// A hero that dies at level 3 with 7 experience must come back with both, at the place where it
// stood.
TEST_F(PvpFixture, TheDeadRespawnWithTheirLevelAndExperienceAfterTheDelay)
{
    Play({.match = MatchDefinition::LootExp, .seed = 6, .bots = 1});
    auto& runner = Runner<LootExpRunner>();
    Player& bot = Hero(2);
    bot.Level(3);
    bot.FinalExp(Fixed::FromInt(7));
    const auto start = bot.position();
    Kill(2, 1);
    // Level and experience are overwritten while the bot is dead. If the respawn merely left them
    // alone, the bot would return at level 1 with nothing; the checks below pass only if the
    // values from the moment of death are put back.
    bot.Level(1);
    bot.FinalExp(Fixed::Zero());
    // Turns the delay into steps at 15 to the second, rounded up: a delay of 3 would make 45
    // steps.
    const int delaySteps = static_cast<int>(std::ceil(runner.respawnRule->delay * 15.0f));
    // The condition is never met, so this simply steps to two frames before the delay is over. The
    // bot must still be dead there and alive within the next ten, which leaves a little room for
    // where in a step the respawn falls.
    Until([] { return false; }, delaySteps - 2);
    EXPECT_FALSE(bot.isAlive());
    ASSERT_TRUE(Until([&] { return bot.isAlive(); }, 10));
    EXPECT_EQ(bot.Level(), 3);
    EXPECT_EQ(bot.FinalExp(), Fixed::FromInt(7));
    EXPECT_EQ(bot.position().x, start.x);
    EXPECT_EQ(bot.position().y, start.y);
}

TEST_F(PvpFixture, BuildsAlternateTeamsFromTheLocalPlayersOpponent)
{
    Play({.match = MatchDefinition::LootExp, .team = true, .seed = 8, .bots = 5, .buildBots = 2});
    // The cast gives null if the match uses another rule for the bots' powerups, and the assertion
    // below catches that before the rule is read.
    auto* rule =
        dynamic_cast<GamePlay::World::PvpBotGainAbilityRule*>(Runner<LootExpRunner>().botGainPowerupRule);
    ASSERT_NE(rule, nullptr);
    // The local player is Blue: the first build goes to the first Red bot (2), the next to the first
    // Blue bot (3).
    std::vector<std::int64_t> built;
    for (const auto& [bot, build] : rule->skillBuilds)
    {
        built.push_back(bot->guid);
    }
    // The builds are kept by bot, so their order says nothing about guids; sorting makes the
    // comparison independent of it.
    std::sort(built.begin(), built.end());
    EXPECT_EQ(built, (std::vector<std::int64_t>{2, 3}));
}

// With two bots the local player's death leaves two heroes standing, so the match is not over: it
// is the death itself that closes the choice, not the end of the match.
TEST_F(PvpFixture, TheLocalPlayersDeathInKingOfTheHillClosesThePowerupChoice)
{
    Play({.match = MatchDefinition::KingOfTheHill, .seed = 9, .bots = 2});
    auto& policy = match->Policy();
    EXPECT_TRUE(policy.IsPowerupChoiceOpen());  // the round-start choice is waiting
    Kill(LocalMatch::kLocalGuid, 2);
    EXPECT_FALSE(policy.IsPowerupChoiceOpen());
}

TEST_F(PvpFixture, LevelUpsWhileTheMatchWaitsToEndQueueNoChoice)
{
    Play({.match = MatchDefinition::KingOfTheHill, .seed = 10, .bots = 1});
    auto& runner = Runner<KingOfTheHillRunner>();
    auto& me = Hero(LocalMatch::kLocalGuid);
    // A reference to the hero's counter, so each later check reads its current value.
    std::int32_t& waiting = heroes->WaitUpgradePowerupCount(me);
    // The choice from the round start has to be used up first, or the counts below would not start
    // from zero.
    Until([&] { return waiting == 0; }, 200);
    ASSERT_EQ(waiting, 0);
    runner.upgradeRule->UpgradePowerup(1);
    EXPECT_EQ(waiting, 1);
    // Only two heroes play, so this kill leaves one and puts the battle into WaitEnd. The level-up
    // after it must leave the counter at 1, where the one before it raised it from 0 to 1.
    Kill(2, 1);
    ASSERT_EQ(BattleManager::instance()->gameState(), BattleState::WaitEnd);
    runner.upgradeRule->UpgradePowerup(2);
    EXPECT_EQ(waiting, 1);
}

TEST_F(PvpFixture, TheTutorialWaitsForTheGuideAndTriggersOnTheLocalLevelUpOnly)
{
    Quillmere::Core::LocalData::SetPersistentDataPath(storage.Root());
    Play({.match = MatchDefinition::Tutorial, .team = true, .seed = 11, .bots = 3});
    auto& runner = Runner<LootExpRunner>();
    ASSERT_TRUE(runner.upgradeRule != nullptr);
    const auto triggers = [&]
    {
        return std::count_if(heard.begin(), heard.end(),
                             [](const MatchHarness::Heard& h)
                             { return h.type == GamePlay::World::LootExpTutorialRunner::kUpgradeTrigger; });
    };
    // Level-ups are reported to the rule directly, so no experience has to be gathered. The bot's
    // must not trigger the guide; the local player's must, exactly once.
    runner.upgradeRule->OnUpgraded(Hero(2), 1, 2);
    EXPECT_EQ(triggers(), 0);
    runner.upgradeRule->OnUpgraded(Hero(LocalMatch::kLocalGuid), 2, 3);
    EXPECT_EQ(triggers(), 1);
    // The policy answered the guide's trigger: the world started and steps.
    EXPECT_TRUE(Until([] { return BattleManager::world()->frame() > 0; }, 5));
}

// The camera the guide's focus requests move.
struct CameraLog : GamePlay::World::IMatchPresentation
{
    // One entry for each camera call, in order, with the guid of an added target; the float
    // arguments are left out.
    std::vector<std::string> calls;
    void AddCameraTarget(GamePlay::Entity& target, float, float) override
    {
        calls.push_back("add " + std::to_string(target.guid));
    }
    void RemoveAllCameraTargets(float) override { calls.push_back("clear"); }
};

// Without bots the local hero is alone. The request for a teammate then falls back to it, and the
// request for an enemy does nothing at all, not even clearing the targets already set.
TEST_F(PvpFixture, TheGuidesFocusFindsTheTeammateOrTheLocalHeroAndIgnoresMissingEnemies)
{
    CameraLog camera;
    LocalMatchDef def{.match = MatchDefinition::Tutorial, .team = true, .seed = 12, .bots = 0};
    def.installers.push_back([&camera](BattleContext& context)
                             { context.Slot<GamePlay::World::MatchServices>().view = &camera; });
    Play(def);
    auto& runner = Runner<GamePlay::World::LootExpTutorialRunner>();
    // Drops whatever the match's start asked of the camera, so only the calls made by the handler
    // below are compared.
    camera.calls.clear();
    runner.HandlerFocusTeammateEvent();
    EXPECT_EQ(camera.calls, (std::vector<std::string>{"clear", "add 1"}));
    camera.calls.clear();
    runner.HandlerFocusEnemyEvent();
    EXPECT_TRUE(camera.calls.empty());
    runner.HandlerFocusLocalEvent();
    EXPECT_EQ(camera.calls, (std::vector<std::string>{"clear", "add 1"}));
    // The camera is local to this test and is gone before TearDown destroys the match, so the
    // match must not keep pointing at it.
    match->Context().Slot<GamePlay::World::MatchServices>().view = nullptr;
}

// The playlist's forced-first and solo maps, and where the players spawn.
TEST(PvpMapRule, ForcedAndSoloMapsShapeThePlaylist)
{
    MapCfg a, b, c, forced, solo;
    a.ID = 1;
    b.ID = 2;
    c.ID = 3;
    forced.ID = 4;
    forced.forceFirstInPlaylist = true;
    solo.ID = 5;
    solo.soloInPlaylist = true;
    // Each case gives the list going in and the map IDs expected out. A forced map moves to the
    // front and the others keep their order, so 1, 2, 4 becomes 4, 1, 2. A solo map leaves only
    // itself, wherever it stands and even beside a forced one, and an empty list stays empty.
    const struct
    {
        std::vector<const MapCfg*> in;
        std::vector<std::int32_t> out;
    } cases[] = {
        {{&a, &b, &c}, {1, 2, 3}},       {{&a, &b, &forced}, {4, 1, 2}},
        {{&a, &forced, &b, &solo}, {5}},  // a solo last map ends alone, a forced one before it or not
        {{&solo, &a, &forced}, {5}},     {{}, {}},
    };
    for (const auto& cs : cases)
    {
        // Works on a copy, because the rule reorders and shortens the list it is given.
        auto list = cs.in;
        GamePlay::World::PvpSimulationMapRule::MoveForcedAndSoloMaps(list);
        std::vector<std::int32_t> ids;
        for (const MapCfg* m : list)
        {
            ids.push_back(m->ID);
        }
        EXPECT_EQ(ids, cs.out);
    }
}

TEST(PvpMapRule, PlayersTakeSpawnPointsByTeamOrInOrderAndTheRestStandAtZero)
{
    using Spot = GamePlay::World::PvpSimulationMapRule::SpawnSpot;
    // Each spot is a team and a position: Blue's are at x 1 and 3, Red's at 2 and 4.
    const std::vector<Spot> spots = {{1, {1, 0, 0}}, {2, {2, 0, 0}}, {1, {3, 0, 0}}, {2, {4, 0, 0}}};
    Actor blue1, red1, blue2, blue3;
    blue1.Team = blue2.Team = blue3.Team = GamePlay::TeamType::Blue;
    red1.Team = GamePlay::TeamType::Red;
    const std::vector<Actor*> players = {&blue1, &red1, &blue2, &blue3};
    // With teams, each player takes the next free spot of its own side. The third Blue player gets
    // the zero position even though Red's spot at 4 is still free.
    const auto team = GamePlay::World::PvpSimulationMapRule::AssignSpawns(spots, players, true);
    EXPECT_EQ(team[0].x, 1.0f);
    EXPECT_EQ(team[1].x, 2.0f);
    EXPECT_EQ(team[2].x, 3.0f);
    EXPECT_EQ(team[3].x, 0.0f);  // no third Blue point
    // Without teams the spots go out in list order, whatever the player's side: two spots serve
    // the first two players and the other two stand at zero.
    const auto solo =
        GamePlay::World::PvpSimulationMapRule::AssignSpawns({spots[0], spots[1]}, players, false);
    EXPECT_EQ(solo[0].x, 1.0f);
    EXPECT_EQ(solo[1].x, 2.0f);
    EXPECT_EQ(solo[2].x, 0.0f);
    EXPECT_EQ(solo[3].x, 0.0f);
}

// The amount is paid out in the largest rows first, and what is smaller than the smallest row is
// lost. Every row comes back, also with a count of 0.
TEST(PvpDropRule, AKilledPlayersExperienceSplitsOverTheKillDropRows)
{
    DropCfg ten;
    ten.ID = 1;
    ten.param = 10;
    DropCfg three;
    three.ID = 2;
    three.param = 3;
    using Rule = GamePlay::World::PvpDropRule;
    // Factor 0.5 and constant 10 with 40 gathered: 30, three of 10.
    auto drops = Rule::SplitDeathDrops(10.0f + 40.0f * 0.5f, {&three, &ten});
    ASSERT_EQ(drops.size(), 2u);
    // The rows went in with the smaller one first, so the rule itself puts the larger in front.
    EXPECT_EQ(drops[0].first, &ten);
    EXPECT_EQ(drops[0].second, 3);
    EXPECT_EQ(drops[1].second, 0);
    drops = Rule::SplitDeathDrops(2.0f, {&ten, &three});
    EXPECT_EQ(drops[0].second + drops[1].second, 0);
    // 29 gives two of 10, and the 9 left over give three of 3.
    drops = Rule::SplitDeathDrops(29.0f, {&ten, &three});
    EXPECT_EQ(drops[0].second, 2);
    EXPECT_EQ(drops[1].second, 3);
}

TEST(PvpStaticInfo, TheLobbysEntryIsCheckedBeforeTheMatchIsMade)
{
    BattleContext battle{1};
    // Makes this context the current battle, which is where the static info is stored and read.
    BattleContextScope bound(battle);
    using GamePlay::BattleUtil;
    const int koth = static_cast<int>(MatchDefinition::KingOfTheHill);
    // Nothing has been set yet, so the read is refused. The next two entries are refused as well:
    // one has a single item, the other a string where the battle number belongs.
    EXPECT_THROW(GamePlay::World::PvpStaticInfo::Read(koth), GamePlay::World::MatchSetupError);
    BattleUtil::SetWorldStaticInfo(koth, "", std::nullopt, std::vector<BattleUtil::StaticInfoItem>{1});
    EXPECT_THROW(GamePlay::World::PvpStaticInfo::Read(koth), GamePlay::World::MatchSetupError);
    BattleUtil::SetWorldStaticInfo(koth, "", std::nullopt,
                                   std::vector<BattleUtil::StaticInfoItem>{1, std::string("room-7")});
    EXPECT_THROW(GamePlay::World::PvpStaticInfo::Read(koth), GamePlay::World::MatchSetupError);
    // Setting the info again replaces the refused entry, and the two whole numbers are read as
    // match and battle number.
    BattleUtil::SetWorldStaticInfo(koth, "", std::nullopt, std::vector<BattleUtil::StaticInfoItem>{4, 9});
    const auto info = GamePlay::World::PvpStaticInfo::Read(koth);
    EXPECT_EQ(info.matchId, 4);
    EXPECT_EQ(info.battleNum, 9);
}

// The room the server named and the hero's property log reach the battle (its analytics rows carry them)
// on each road the lobby's battles take: a sample PvP match, one of the lobby's participants, a PvE mode.
TEST(PvpStaticInfo, TheServersRoomAndTheHerosPropertyLogReachTheBattle)
{
    dm::tests::TempFolder storage{"pvp-room"};
    Quillmere::Core::LocalData::SetPersistentDataPath(storage.Root());
    PlayerStaticData hero;
    hero.PlayerID = 100001;
    hero.PlayerName = "Player";
    hero.CharacterModeID = 1;
    hero.CharacterLevelID = 1;
    PlayerStaticData bot = hero;
    bot.PlayerID = -1;
    bot.PlayerType = 1;
    bot.AiDifficuId = 2;
    const struct
    {
        const char* name;
        MatchDefinition match;
        std::vector<PlayerStaticData> participants;
    } cases[] = {
        {"sample", MatchDefinition::KingOfTheHill, {}},
        {"participants", MatchDefinition::KingOfTheHill, {hero, bot}},
        {"PvE", MatchDefinition::Challenge, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // This text remains if the hold callback never runs, and the callback writes another if no
        // room was set, so a failure shows which of the two happened.
        std::string room = "(none)";
        std::map<std::string, float> log;
        // One step is enough, since the values are read while the match runs and not from its
        // outcome.
        LocalMatchDef def{.match = c.match, .maxSteps = 1, .participants = c.participants};
        def.roomId = "pve-100001-1";
        def.propertyLog = std::map<std::string, float>{{"hp", 1000.0f}, {"attack", 37.5f}};
        // Read as the match runs, after its set-up.
        def.hold = [&room, &log]
        {
            const auto& named = GamePlay::BattleDefine::roomID();
            room = named ? *named : std::string("(unset)");
            log = GamePlay::BattleDefine::propertylog().value_or(std::map<std::string, float>{});
            return false;
        };
        const LocalMatchResult r = PlayLocal(std::move(def));
        EXPECT_TRUE(r.error.empty()) << r.error;
        EXPECT_EQ(room, "pve-100001-1");
        EXPECT_EQ(log, (std::map<std::string, float>{{"attack", 37.5f}, {"hp", 1000.0f}}));
    }
}

TEST(PvpParticipants, HeroesCarryingOnlyTheirLevelRowsStatisticsPlayAsWithTheStandardOnes)
{
    // The lobby's entry holds only what its level rows hold (health, walk speed, melee damage); a hero
    // without the rest had a speed limit of 0 and never walked.
    dm::tests::TempFolder storage{"pvp-participants"};
    Quillmere::Core::LocalData::SetPersistentDataPath(storage.Root());
    // Builds a lobby entry with three statistics. Type 0 is the human player; the other type gets
    // a hero name and an AI difficulty.
    const auto entry = [](std::int64_t id, std::int32_t type, std::int32_t model, float hp, float walk)
    {
        PlayerStaticData p;
        p.PlayerID = id;
        p.PlayerType = type;
        p.PlayerName = type == 0 ? "Player" : "HERO_BRAM";
        p.AiDifficuId = type == 0 ? 0 : 2;
        p.CharacterModeID = model;
        p.CharacterLevelID = 1;
        p.propertys = {{2, hp}, {17, walk}, {36, 100.0f}};
        return p;
    };
    std::vector<PlayerStaticData> lobby = {entry(100001, 0, 1, 1000, 90), entry(-1, 1, 3, 1200, 80),
                                           entry(-2, 1, 1, 1000, 90)};
    std::vector<PlayerStaticData> whole = lobby;
    for (PlayerStaticData& p : whole)
    {
        auto standard = GamePlay::StandardHeroPropertys();
        for (const auto& [type, value] : p.propertys)
        {
            // The standard statistics come first and the entry's own are written over them, so the
            // lobby's values win where both have one.
            standard[type] = value;
        }
        p.propertys = standard;
    }
    // Both matches use the same seed and number of steps, so the participants' statistics are the
    // one thing that can make their hashes differ.
    const auto play = [](std::vector<PlayerStaticData> participants)
    {
        return PlayLocal({.match = MatchDefinition::KingOfTheHill,
                          .seed = 3,
                          .maxSteps = 400,
                          .participants = std::move(participants)});
    };
    const LocalMatchResult fromLobby = play(lobby);
    const LocalMatchResult standard = play(whole);
    ASSERT_TRUE(fromLobby.error.empty()) << fromLobby.error;
    EXPECT_EQ(fromLobby.steps, 400);
    // Equal hashes mean the match filled in the missing statistics just as the loop above did by
    // hand.
    EXPECT_EQ(fromLobby.hash, standard.hash);
}

}  // namespace
}  // namespace match_test

namespace match_test
{
namespace
{

// A participants file is the lobby's or a user's: every number is a whole number in its field's range
// (or a float in a float's), and a refusal names the player and the field; what is taken writes back
// and reads again as the same.
TEST(PvpParticipants, TheFileTakesOnlyNumbersItsFieldsCanHoldAndNamesTheOneThatIsNot)
{
    // The PlayerID is 2^53 + 1, which a double cannot hold and would turn into ...992, so it
    // survives only if read as an integer. Trophy is the largest 32-bit value.
    const std::string good =
        R"({"matchRow": 1, "players": [{"PlayerID": 9007199254740993, "Team": 2, "PlayerType": 1,
            "Trophy": 2147483647, "CharacterModeID": 1001, "CharacterLevelID": 3, "skills": [1, -2],
            "propertys": {"7": 2.5, "-1": 0}, "equipTreasure": [[1, 2, 0]]}]})";
    std::string error;
    const auto read = GamePlay::World::ParseParticipants(good, error);
    ASSERT_TRUE(read) << error;
    ASSERT_EQ(read->players.size(), 1u);
    const auto& p = read->players[0];
    EXPECT_EQ(p.PlayerID, 9007199254740993);
    EXPECT_EQ(p.Trophy, 2147483647);
    EXPECT_EQ(p.CharacterLevelID, 3);
    EXPECT_EQ(p.propertys.at(7), 2.5f);
    // The file names no battle number, and 1 is taken for it.
    EXPECT_EQ(read->battleNum, 1);
    const auto again = GamePlay::World::ParseParticipants(GamePlay::World::WriteParticipants(*read), error);
    ASSERT_TRUE(again) << error;
    // Compares the written texts, so every field the writer puts out is covered without listing
    // them here.
    EXPECT_EQ(GamePlay::World::WriteParticipants(*again), GamePlay::World::WriteParticipants(*read));

    // Each row is a field as it stands in the file and a part of the refusal it must cause.
    // Several values lie just past a limit: 2147483648 is one over the 32-bit maximum, and
    // 18446744073709551616 is 2^64, too large for any 64-bit integer.
    const std::pair<std::string, std::string> refused[] = {
        {R"("Team": -1e308)", "player 0: \"Team\" must be a whole number from -2147483648 to 2147483647"},
        {R"("Team": 0.5)", "\"Team\" must be a whole number"},
        {R"("Trophy": 2147483648)", "\"Trophy\" must be a whole number"},
        {R"("CharacterID": 18446744073709551616)",
         "\"CharacterID\" must be a whole number from -9223372036854775808"},
        {R"("CharacterLevelID": true)", "\"CharacterLevelID\" must be a whole number"},
        {R"("PlayerType": "0")", "\"PlayerType\" must be a whole number"},
        {R"("skills": [1, 1e10])", "\"skills\"[1] must be a whole number"},
        // A skill is owned once: copies of one were taken one by one, each making the hero's next slower.
        {R"("skills": [502, 7, 502])", "\"skills\" names 502 twice"},
        {R"("skillSeries": [3, 3])", "\"skillSeries\" names 3 twice"},
        {"\"skills\": [" +
             []
             {
                 // Counts from 1 to 257, one more than allowed. The numbers all differ, so the
                 // refusal is for their count and not for a number named twice.
                 std::string many = "1";
                 for (int i = 2; i <= 257; ++i)
                 {
                     many += "," + std::to_string(i);
                 }
                 return many;
             }() +
             "]",
         "\"skills\" holds 257 numbers; a player has at most 256"},
        {R"("propertys": {"1": 1e308})",
         "\"propertys\": the property 1 must be a number within a float's range"},
        {R"("propertys": {"x": 1})", "\"propertys\": the property \"x\" is not a whole number"},
        {R"("propertys": {"99999999999": 1})", "the property \"99999999999\" is not a whole number"},
        {R"("equipTreasure": [[1, 2]])", "\"equipTreasure\"[0] must be [treasure, star, skill]"},
        {R"("PlayerName": 5)", "\"PlayerName\" must be a string"},
    };
    for (const auto& [field, says] : refused)
    {
        SCOPED_TRACE(field);
        // The field is put into a player that is otherwise complete, so it alone can be the reason
        // for the refusal.
        const std::string text = R"({"players": [{"PlayerID": 1, "CharacterModeID": 1001, )" + field + "}]}";
        EXPECT_FALSE(GamePlay::World::ParseParticipants(text, error));
        // Looks for the text anywhere in the message, so a row need not repeat the part that names
        // the player.
        EXPECT_NE(error.find(says), std::string::npos) << error;
    }
    // A field of the file itself is held to the same rule as a player's, and a player without its
    // PlayerID is refused rather than given a default.
    EXPECT_FALSE(GamePlay::World::ParseParticipants(
        R"({"battleNum": 1e30, "players": [{"PlayerID": 1, "CharacterModeID": 1}]})", error));
    EXPECT_NE(error.find("\"battleNum\" must be a whole number"), std::string::npos) << error;
    EXPECT_FALSE(GamePlay::World::ParseParticipants(R"({"players": [{"CharacterModeID": 1}]})", error));
    EXPECT_NE(error.find("\"PlayerID\" is missing"), std::string::npos) << error;
}

}  // namespace
}  // namespace match_test
