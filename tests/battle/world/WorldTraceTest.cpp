/*
 * Checks the order in which a battle world does its work and what is left when it ends: the stages
 * of a step, the stepping and registering of entities, projectile clean-up, pauses, quitting and
 * replaying. Tests drive a WorldHarness through Begin and a number of frames, then compare the
 * shared trace, mostly filtered by prefix, with the exact lines expected. Because the probes and
 * the host write into one list, a changed order between them shows as a failure. Entities a test
 * holds itself are known to the registry by plain pointer, so such a test disposes them before it
 * returns.
 */
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"

#include "battle/world/BattleHooks.h"
#include "battle/world/EntityControl.h"
#include "battle/world/FrameTickControl.h"
#include "battle/world/PlayerControl.h"

#include "tests/support/TempFolder.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <utility>

#include "WorldFixture.h"

namespace battle_world_test
{
namespace
{

// The harness is not a member: each test makes its own, and those that loop over cases get a fresh
// battle for each round.
class WorldTrace : public ::testing::Test
{
protected:
    void SetUp() override { WorldHarness::LoadCharacters(); }

    // The lines of `trace` from `first` on that begin with one of the prefixes.
    static std::vector<std::string> Only(const std::vector<std::string>& lines,
                                         std::vector<std::string> prefixes, std::size_t first = 0)
    {
        std::vector<std::string> out;
        for (std::size_t i = first; i < lines.size(); ++i)
        {
            for (const std::string& p : prefixes)
            {
                // With a start position of 0, rfind can match nowhere but at the beginning, which
                // makes this a prefix test that doesn't search the rest of the line.
                if (lines[i].rfind(p, 0) == 0)
                {
                    out.push_back(lines[i]);
                    // A line that fits two prefixes, such as "runner dispose" with both "runner"
                    // and "runner dispose", is kept once.
                    break;
                }
            }
        }
        return out;
    }
};

// The local player joins second on purpose, so its first place in the list can't come from the
// order of joining.
TEST_F(WorldTrace, NineStagesInOrderEntitiesLastToFirstFromReadyToStart)
{
    WorldHarness h;
    h.Join(21);
    h.Join(WorldHarness::kLocal);
    h.Begin();
    GameWorld& world = *h.world();

    // The local player was made first and sits first, each parked by its place in the list.
    ASSERT_EQ(world.playerControl->players.size(), 2u);
    EXPECT_EQ(world.playerControl->players[0]->guid, WorldHarness::kLocal);
    EXPECT_EQ(world.mPlayer(), world.playerControl->players[0]);
    ASSERT_EQ(h.parked.size(), 2u);
    // The parking spot is 1000 plus 10 for each place in the list: 1000 for the first hero, 1010
    // for the second.
    EXPECT_EQ(h.parked[0].x, 1000.0f);
    EXPECT_EQ(h.parked[1].y, 1010.0f);
    EXPECT_EQ(Only(h.trace.lines, {"runner ready", "runner start"}),
              (std::vector<std::string>{"runner ready", "runner start"}));
    EXPECT_EQ(h.manager().gameState(), BattleState::Playing);
    EXPECT_EQ(world.frame(), 0);

    ProbeEntity a, b, c;
    for (auto [e, name] : {std::pair{&a, "A"}, std::pair{&b, "B"}, std::pair{&c, "C"}})
    {
        e->trace = &h.trace;
        e->name = name;
        // Init registers the entity with the world, so A, B and C enter the list in this order,
        // behind the heroes.
        e->Init();
    }
    std::vector<std::string> stages;
    world.stageProbe = [&stages, &world](WorldStage s)
    {
        static constexpr const char* kNames[] = {"runner",  "entities", "grass",   "physics", "clock",
                                                 "hazards", "late",     "actions", "tick"};
        // The stage's numeric value picks the name, so this array must follow the order of
        // WorldStage. The frame number is added to show that the counter still holds the old value
        // during the tick stage.
        stages.push_back(std::string(kNames[static_cast<int>(s)]) + "@" + std::to_string(world.frame()));
    };
    world.RegisterFrame(1, [&h, &world] { h.trace.Add("action at " + std::to_string(world.frame())); });
    // Without this the "runner ready" and "runner start" lines would match the prefix "runner"
    // below. The heroes add no lines of their own, since heroTrace is off.
    h.trace.lines.clear();
    h.Frames(2);
    const std::vector<std::string> one = {"runner@0",  "entities@0", "grass@0",   "physics@0", "clock@0",
                                          "hazards@0", "late@0",     "actions@0", "tick@0"};
    // Two steps of nine stages each.
    ASSERT_EQ(stages.size(), 18u);
    EXPECT_EQ(std::vector<std::string>(stages.begin(), stages.begin() + 9), one);
    EXPECT_EQ(stages[9], "runner@1");
    EXPECT_EQ(world.frame(), 2);
    // Registered last, stepped first; the delay of one frame runs in the late part of step 1.
    EXPECT_EQ(Only(h.trace.lines, {"runner", "step", "late", "action"}),
              (std::vector<std::string>{"runner", "step C", "step B", "step A", "late C", "late B", "late A",
                                        "runner", "step C", "step B", "step A", "late C", "late B", "late A",
                                        "action at 1"}));
    // These entities live on the test's stack, so they leave the registry before the battle is
    // torn down.
    for (ProbeEntity* e : {&a, &b, &c})
    {
        e->Dispose();
    }
    h.manager().QuitMatch(false);
    // Gives the exit task, which runs over several frames, time to finish.
    h.Frames(40);
}

// Role IDs far larger than a list index must not influence the parking spot, and must not be
// shortened when they serve as row IDs.
TEST_F(WorldTrace, RealRoleIdsAreParkedByPlaceAndKeepRowsOfTheirOwn)
{
    WorldHarness h;
    const std::int64_t big = 9'000'000'000'005;               // beyond the fixed-point range as a position
    const std::int64_t twin = big + (std::int64_t{1} << 32);  // the same low 32 bits
    h.Join(WorldHarness::kLocal);
    h.Join(big);
    h.Join(twin);
    h.Begin();
    ASSERT_EQ(h.parked.size(), 3u);
    EXPECT_EQ(h.parked[1].x, 1010.0f);
    EXPECT_EQ(h.parked[2].y, 1020.0f);
    using GamePlay::World::PlayerControl;
    // The two IDs differ by exactly 2 to the power 32, so a row ID cut to 32 bits would be the
    // same for both heroes.
    EXPECT_NE(PlayerControl::GetRowID(h.Hero(big)), PlayerControl::GetRowID(h.Hero(twin)));
    EXPECT_EQ(PlayerControl::GetRowID(h.Hero(big)), big);
    BattleDefine::IsTeam(true);
    // In team mode the row is the team's number, and Join gave this hero team 0 by default.
    EXPECT_EQ(PlayerControl::GetRowID(h.Hero(big)), 0);  // team None
    BattleDefine::IsTeam(false);
    h.manager().QuitMatch(false);
}

TEST_F(WorldTrace, FocusLossAndReconnectionPauseOnlyAPvEBattleThatIsPlaying)
{
    struct Case
    {
        MatchDefinition match;
        BattleState state;
        bool paused;
    };
    const Case cases[] = {
        {MatchDefinition::Breakthrough, BattleState::Playing, true},
        {MatchDefinition::TreasureZone, BattleState::Playing, true},
        {MatchDefinition::BreakthroughTutorial, BattleState::Playing, false},  // focus only; see below
        {MatchDefinition::KingOfTheHill, BattleState::Playing, false},
        {MatchDefinition::Breakthrough, BattleState::Transition, false},
    };
    // Five cases, each by focus loss and by reconnection, make ten separate battles.
    for (const bool reconnect : {false, true})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::to_string(static_cast<int>(c.match)) + (reconnect ? " reconnect" : " focus"));
            WorldHarness h;
            h.Join(WorldHarness::kLocal);
            h.Begin();
            // Changed after Begin, so each battle starts under the harness's own match and the
            // case's match and state are in force when the event arrives.
            BattleDefine::SetMatch(c.match);
            h.manager().SetState(c.state);
            if (reconnect)
            {
                Quillmere::Core::EventData data;
                h.manager().HandlerReconnectEvent(data);
            }
            else
            {
                h.manager().OnApplicationFocus(false);
                h.manager().OnApplicationFocus(true);  // regaining focus does nothing
            }
            // The reconnection rule has no tutorial exception.
            const bool expected = c.paused || (reconnect && c.match == MatchDefinition::BreakthroughTutorial);
            // The tutorial row shows the difference: by focus loss it stays unpaused, by
            // reconnection it is paused.
            EXPECT_EQ(h.manager().IsState(BattleState::Paused), expected);
            // One dialog for a battle that was paused, also after focus has come back, and none
            // for the others.
            EXPECT_EQ(Only(h.trace.lines, {"host PauseUI"}).size(), expected ? 1u : 0u);
            h.manager().QuitMatch(false);
        }
    }
}

// A projectile that unregisters itself when it is recycled, as every projectile does.
class SelfRemoving : public GamePlay::World::IBattleProjectile
{
public:
    // Decides which registry takes the projectile: activeDiscs when true, activeProjectiles when
    // false.
    bool disc = true;
    // A count rather than a flag, so an entry recycled twice is caught as well as one passed over.
    int recycled = 0;
    bool IsPlayerDisc() const override { return disc; }
    void GameObjectRecycle(bool vanish) override
    {
        EXPECT_TRUE(vanish);
        ++recycled;
        // Takes the entry out of the registry while CleanUpRound is still working through it,
        // which is the situation the test is about.
        BattleManager::instance()->RemoveProjectile(this);
    }
};

// A plain loop over a list that shrinks under it would pass over entries or use an invalid
// iterator; the clean-up has to reach each one exactly once.
TEST_F(WorldTrace, RoundCleanUpEmptiesTheRegistriesWhileTheirEntriesUnregister)
{
    WorldHarness h;
    h.Join(WorldHarness::kLocal);
    h.Begin();
    SelfRemoving discs[3];
    SelfRemoving others[2];
    for (SelfRemoving& d : discs)
    {
        h.manager().AddProjectile(&d);
    }
    for (SelfRemoving& o : others)
    {
        // Set before AddProjectile, since the kind is asked for when the projectile is registered.
        o.disc = false;
        h.manager().AddProjectile(&o);
    }
    EXPECT_EQ(h.manager().activeDiscs.size(), 3u);
    EXPECT_EQ(h.manager().activeProjectiles.size(), 2u);
    h.manager().CleanUpRound();
    EXPECT_TRUE(h.manager().activeDiscs.empty());
    EXPECT_TRUE(h.manager().activeProjectiles.empty());
    for (const SelfRemoving& d : discs)
    {
        EXPECT_EQ(d.recycled, 1);
    }
    for (const SelfRemoving& o : others)
    {
        EXPECT_EQ(o.recycled, 1);
    }
    h.manager().RemoveProjectile(&discs[0]);  // not registered any more: ignored
    h.manager().QuitMatch(false);
}

TEST_F(WorldTrace, EntitiesMadeByTheWorldAreFoundByGuidAndTypeAndLetGoOnceDisposed)
{
    WorldHarness h;
    h.Join(WorldHarness::kLocal);
    h.Begin();
    GamePlay::World::EntityControl& control = *h.world()->entityControl;
    // The control owns this entity, unlike the stack entities of the other tests, so the test
    // holds a plain pointer and must not use it after the entity has been let go.
    ProbeEntity* made = control.CreatEntity<ProbeEntity>("Probe", {1.0f, 2.0f, 0.0f}, {}, true);
    ASSERT_NE(made, nullptr);
    // Set before the first frame, because the probe's step writes to the trace without checking
    // it.
    made->trace = &h.trace;
    made->name = "made";
    made->guid = 77;
    EXPECT_EQ(control.FindEntity<ProbeEntity>(77), made);
    // The guid exists but belongs to another type, so the typed lookup gives null instead of a
    // wrongly cast pointer.
    EXPECT_EQ(control.FindEntity<ProbeHero>(77), nullptr);
    EXPECT_EQ(control.FindEntity(78), nullptr);
    // Heroes are found through the same registry as entities made by CreatEntity.
    EXPECT_EQ(control.FindEntity<ProbeHero>(WorldHarness::kLocal), &h.Hero(WorldHarness::kLocal));
    EXPECT_EQ(made->appearPath, "Probe");
    EXPECT_EQ(made->position().y, 2.0f);
    h.Frame();
    EXPECT_EQ(Only(h.trace.lines, {"step made"}).size(), 1u);
    EXPECT_EQ(control.OwnedCount(), 1u);
    made->Dispose();
    // The owned count is read after one more frame, not directly after Dispose.
    h.Frame();
    EXPECT_EQ(control.OwnedCount(), 0u);
    EXPECT_EQ(control.FindEntity(77), nullptr);
    h.manager().QuitMatch(false);
}

// Entities are stepped from last to first, so removing some in the middle of the walk must not
// make it skip B or step one twice.
TEST_F(WorldTrace, AStepThatRemovesLaterEntitiesStepsEveryOtherOneOnce)
{
    WorldHarness h;
    h.Join(WorldHarness::kLocal);
    h.Begin();
    ProbeEntity a, b, c, d;
    for (auto [e, name] : {std::pair{&a, "A"}, std::pair{&b, "B"}, std::pair{&c, "C"}, std::pair{&d, "D"}})
    {
        e->trace = &h.trace;
        e->name = name;
        e->Init();
    }
    // C (stepped second) removes D (already stepped), itself and A (still to come), and registers a new E.
    ProbeEntity e;
    e.trace = &h.trace;
    e.name = "E";
    c.onStep = [&]
    {
        d.Dispose();
        // C removes itself while its own hook is running. The object and its hook stay alive
        // because they belong to the test, not to the registry.
        c.Dispose();
        a.Dispose();
        // E joins behind the place the walk has reached, so it gets no step in this frame and is
        // the first one stepped in the next.
        e.Init();
    };
    h.trace.lines.clear();
    h.Frame();
    // D had its step before C removed it, A was removed before its turn came, and B is still
    // reached.
    EXPECT_EQ(Only(h.trace.lines, {"step"}), (std::vector<std::string>{"step D", "step C", "step B"}));
    h.trace.lines.clear();
    h.Frame();
    EXPECT_EQ(Only(h.trace.lines, {"step"}), (std::vector<std::string>{"step E", "step B"}));
    EXPECT_EQ(h.world()->entityControl->entitys.size(), 3u);  // the hero, B and E
    b.Dispose();
    e.Dispose();
}

// Whether an entity is registered is answered as its list would answer it: through growth well past the
// first table, removals in a scrambled order, adding again, and a removal during a step that leaves a
// hole in the list (and adding again in that same step).
TEST_F(WorldTrace, TheRegistryKnowsExactlyTheEntitiesItsListHolds)
{
    {
        // A control of its own, with no world around it, so the list holds nothing but the pool's
        // entities.
        GamePlay::World::EntityControl control;
        std::vector<std::unique_ptr<GamePlay::Entity>> pool;
        for (int i = 0; i < 400; ++i)
        {
            pool.push_back(std::make_unique<GamePlay::Entity>());
        }
        // Compares Contains with a linear search of the list for each entity in the pool, listed
        // or not, and also requires that null is never contained.
        const auto agrees = [&]
        {
            const auto& list = control.entitys;
            return std::all_of(pool.begin(), pool.end(),
                               [&](const auto& e)
                               {
                                   const bool listed =
                                       std::find(list.begin(), list.end(), e.get()) != list.end();
                                   return control.Contains(e.get()) == listed;
                               }) &&
                   !control.Contains(nullptr);
        };
        for (const auto& e : pool)
        {
            control.AddEntity(e.get());
        }
        // A second registration is ignored: the size stays at 400.
        control.AddEntity(pool[5].get());
        EXPECT_EQ(control.entitys.size(), 400u);
        EXPECT_TRUE(agrees());
        for (std::size_t i = 0; i < 300; ++i)
        {
            // 7 and 400 share no factor, so the 300 indices are all different: 0, 7, 14 and so on,
            // wrapping at i = 58, where 406 becomes 6.
            control.RemoveEntity(pool[i * 7 % pool.size()].get());
        }
        control.RemoveEntity(pool[0].get());  // gone already: ignored
        EXPECT_EQ(control.entitys.size(), 100u);
        EXPECT_TRUE(agrees());
        // Of these 200 even entries, 150 had been removed and come back, while 50 are still listed
        // and are added a second time.
        for (std::size_t i = 0; i < 400; i += 2)
        {
            control.AddEntity(pool[i].get());
        }
        EXPECT_TRUE(agrees());
    }

    WorldHarness h;
    h.Join(WorldHarness::kLocal);
    h.Begin();
    GamePlay::World::EntityControl& control = *h.world()->entityControl;
    ProbeEntity a, b;
    for (auto [e, name] : {std::pair{&a, "A"}, std::pair{&b, "B"}})
    {
        e->trace = &h.trace;
        e->name = name;
        e->Init();
    }
    // Both flags start at the opposite of what is expected, so the test fails if the hook never
    // runs.
    bool goneInStep = true;
    bool backInStep = false;
    bool once = true;
    b.onStep = [&]
    {
        // exchange returns the old value, so the first call goes on and any later one returns
        // here.
        if (!std::exchange(once, false))
        {
            return;
        }
        // B was registered after A and is stepped first, so A is taken out and put back while its
        // own turn is still to come.
        a.Dispose();
        goneInStep = control.Contains(&a);
        a.Init();
        backInStep = control.Contains(&a);
    };
    h.Frame();
    EXPECT_FALSE(goneInStep);
    EXPECT_TRUE(backInStep);
    EXPECT_TRUE(control.Contains(&a));
    EXPECT_TRUE(control.Contains(&b));
    a.Dispose();
    EXPECT_FALSE(control.Contains(&a));
    b.Dispose();
}

TEST_F(WorldTrace, PausesCountAndOnlyTheOpenPauseIsTimed)
{
    WorldHarness h;
    h.Join(WorldHarness::kLocal);
    h.Begin();
    GameWorld& world = *h.world();
    h.Frames(3);
    EXPECT_EQ(world.frame(), 3);

    // Passing false pauses without the dialog: of the three pauses in this test, the one with true
    // accounts for the single "host PauseUI" line.
    h.manager().Pause(false);
    // This time is lost from the total, because the next Pause starts the timer again at
    // 1'004'000.
    h.serverMs += 4'000;
    h.manager().Pause(false);  // a second pause counts and restarts the timer
    EXPECT_EQ(world.pauseCount, 2);
    h.Frames(5);
    EXPECT_EQ(world.frame(), 3);  // time scale 0 and the world inactive: no step
    h.serverMs += 2'700;
    // One call ends the pause although two were counted. It comes at 1'006'700, which is 2'700 ms
    // after the restart, so 2 seconds are added.
    h.manager().Unpause();
    EXPECT_EQ(world.pauseDuration, 2);  // only the time since the second pause, whole seconds
    EXPECT_EQ(world.pauseTimer, 0);
    h.manager().Unpause();  // not Paused: nothing, nothing published
    h.Frames(2);
    EXPECT_EQ(world.frame(), 5);
    // Three lines for four calls: each Pause publishes, even when already paused, but the second
    // Unpause doesn't.
    EXPECT_EQ(Only(h.trace.lines, {"publish"}),
              (std::vector<std::string>{"publish Battle.World.Pause", "publish Battle.World.Pause",
                                        "publish Battle.World.UnPause"}));
    // A pause under a second adds nothing.
    h.manager().Pause(true);
    // 999 ms come to 0 whole seconds, so the duration stays at 2.
    h.serverMs += 999;
    h.manager().Unpause();
    EXPECT_EQ(world.pauseDuration, 2);
    EXPECT_EQ(Only(h.trace.lines, {"host PauseUI"}).size(), 1u);
    h.manager().QuitMatch(false);
    h.Frames(40);
}

// Quits from a paused battle, so the quit also has to end the pause, which is the first line
// expected.
TEST_F(WorldTrace, QuitMatchRunsTheExitTaskToNoneWithAndWithoutTheLobby)
{
    for (const bool disconnected : {false, true})
    {
        SCOPED_TRACE(disconnected);
        WorldHarness h;
        h.Join(WorldHarness::kLocal);
        h.Join(30);
        // Has to be on before Begin, since the heroes receive their trace when they are made.
        h.heroTrace = true;
        h.Begin();
        h.Frames(2);
        h.manager().Pause(false);
        // Remembers the length of the trace, so the comparison leaves out what starting, stepping
        // and pausing wrote.
        const std::size_t from = h.trace.lines.size();
        h.manager().QuitMatch(disconnected);
        // The world and the participants are gone as soon as QuitMatch returns, while the state
        // stays at Transition until the exit task has run in the frames below.
        EXPECT_EQ(BattleManager::world(), nullptr);
        EXPECT_TRUE(BattleManager::memberBattleInfos().empty());
        EXPECT_EQ(h.manager().gameState(), BattleState::Transition);
        h.Frames(30);
        EXPECT_EQ(h.manager().gameState(), BattleState::None);
        // Heroes are disabled from first to last, then disposed from last to first after the
        // runner.
        std::vector<std::string> expected = {"publish Battle.World.UnPause",
                                             "disable 7",
                                             "disable 30",
                                             "runner dispose",
                                             "dispose hero 30",
                                             "dispose hero 7"};
        // After a disconnect the lobby isn't involved: the loading, exit and window lines are
        // missing, but the camera and the pooled objects are still dealt with.
        if (!disconnected)
        {
            expected.push_back("host StartLoading");
        }
        expected.push_back("host camera 0");
        expected.push_back("host DestroyPooledObjects");
        if (!disconnected)
        {
            expected.push_back("host EndLoading");
            expected.push_back("host OnExitBattleState");
            expected.push_back("host WindowBack");
        }
        EXPECT_EQ(Only(h.trace.lines, {"publish", "disable", "runner dispose", "dispose", "host"}, from),
                  expected);
    }
}

TEST_F(WorldTrace, TheExitTaskUnloadsGameSceneThroughTheSceneManager)
{
    dm::tests::TempFolder dir("gamescene");
    {
        std::ofstream file(dir.Root() / "GameScene.json");
        // The smallest scene the test needs: one named object and nothing else.
        file << R"({"objects": [{"name": "EntityPhysics"}]})";
    }
    WorldHarness h;
    dm::engine::scene::ComponentRegistry registry;
    dm::engine::scene::SceneManager scenes(h.scene, registry);
    scenes.AddScene("GameScene", dir.Root() / "GameScene.json");
    dm::engine::scene::LoadError error;
    ASSERT_TRUE(scenes.LoadScene("GameScene", dm::engine::scene::LoadSceneMode::Additive, error))
        << error.message;
    // The battle finds the scene manager through this slot, so it is set before the battle begins.
    h.context.Slot<GamePlay::World::BattleEngine>().scenes = &scenes;
    int destroyed = 0;
    // Counts the calls to the hook that stands for the scene's managers; it stays registered for
    // the second battle too.
    h.context.Slot<GamePlay::World::BattleHooks>().Add(GamePlay::World::BattleHook::DestroyManager, 40,
                                                       "level", [&destroyed] { ++destroyed; });
    h.Join(WorldHarness::kLocal);
    h.Begin();
    EXPECT_TRUE(h.manager().HasGameScene());
    h.manager().QuitMatch(false);
    EXPECT_EQ(destroyed, 1);  // the scene's managers, while it was loaded
    h.Frames(30);
    EXPECT_FALSE(h.manager().HasGameScene());
    EXPECT_EQ(h.manager().gameState(), BattleState::None);
    // Without the scene the replay and the quit skip its managers.
    h.Join(WorldHarness::kLocal);
    // The second battle runs on the same harness after the exit task has unloaded the scene.
    h.Begin();
    h.manager().QuitMatch(true);
    // Still 1: with no scene loaded the hook isn't called a second time.
    EXPECT_EQ(destroyed, 1);
    h.Frames(30);
}

TEST_F(WorldTrace, ReplayKeepsTheParticipantsAndMakesANewWorld)
{
    WorldHarness h;
    h.Join(WorldHarness::kLocal);
    // The third argument is the participant's type; with type 1 this hero is counted as a bot.
    h.Join(44, 0, 1);
    h.Begin();
    GameWorld* first = h.world();
    EXPECT_EQ(first->playerControl->botCount, 1);
    h.Frames(4);
    int lateCalls = 0;
    // Both calls are still waiting when Replay comes: one belongs to the world's frames, the other
    // to the battle's scheduler, so two separate places have to be emptied.
    first->RegisterFrame(3, [&lateCalls] { ++lateCalls; });
    h.context.Slot<GamePlay::World::BattleScheduler>().DelayedCall(0.1f, [&lateCalls] { ++lateCalls; });
    h.manager().Replay();
    h.Frames(3);
    ASSERT_NE(h.world(), nullptr);
    // Replay makes the new world but doesn't start it; Ready and Start are left to the caller, as
    // below.
    EXPECT_EQ(h.manager().gameState(), BattleState::Transition);
    std::vector<std::int64_t> ids;
    for (Actor* p : h.world()->playerControl->players)
    {
        ids.push_back(p->guid);
    }
    // The same guids in the same order, and the next check shows that the participants weren't
    // added twice.
    EXPECT_EQ(ids, (std::vector<std::int64_t>{WorldHarness::kLocal, 44}));
    EXPECT_EQ(BattleManager::memberBattleInfos().size(), 2u);
    EXPECT_EQ(lateCalls, 0);  // neither the old world's frame action nor the battle's delayed call ran
    h.world()->Ready(0, 15);
    h.world()->Start(0);
    h.Frames(5);
    // The new world counts its frames from 0; the four steps of the old one aren't carried over.
    EXPECT_EQ(h.world()->frame(), 5);
    // Checked again now that the new world has stepped, in case a waiting call was merely put off
    // until the battle ran.
    EXPECT_EQ(lateCalls, 0);
    h.manager().QuitMatch(false);
    h.Frames(40);
}

}  // namespace
}  // namespace battle_world_test
