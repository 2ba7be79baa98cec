#include "core/crypto/Base64.h"

#include "battle/level/BoundaryMgr.h"
#include "battle/level/CellManager.h"
#include "battle/level/DropCellMgr.h"
#include "battle/level/FoliagePatch.h"
#include "battle/level/LevelInstall.h"
#include "battle/level/LevelManager.h"
#include "battle/level/LevelReport.h"
#include "battle/world/BattleFactories.h"
#include "battle/world/BattleHooks.h"

#include "tests/battle/level/LevelFixture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>

using namespace GamePlay;

namespace battle_level_test
{
namespace
{

using dm::engine::fixmath::FixedVector3;
using dm::engine::nav::NodeRef;

class LevelLoad : public LevelFixture
{
protected:
    std::set<std::pair<float, float>> CornerSet() const
    {
        std::set<std::pair<float, float>> out;
        for (const FixedVector3& c : manager->currentLevel->allCorners)
        {
            out.insert({c.x.ToFloat(), c.y.ToFloat()});
        }
        return out;
    }
};

TEST_F(LevelLoad, CornersComeInOrderAndSkipDisabledOrInactiveObstacles)
{
    Load(LevelText(R"(, "colliders": [
        {"name": "crate", "layer": "Obstacle", "position": [3, 1], "size": [2, 1]},
        {"name": "off", "layer": "Obstacle", "position": [0, 0], "enabled": false},
        {"name": "gone", "layer": "Obstacle", "position": [0, 0], "active": false},
        {"name": "floor", "layer": "Floor", "size": [20, 10]}])"));
    const auto& corners = manager->currentLevel->allCorners;
    ASSERT_EQ(corners.size(), 4u);
    const float expected[4][2] = {{2.0f, 0.5f}, {2.0f, 1.5f}, {4.0f, 0.5f}, {4.0f, 1.5f}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(corners[static_cast<std::size_t>(i)].x.ToFloat(), expected[i][0], 1e-6) << i;
        EXPECT_NEAR(corners[static_cast<std::size_t>(i)].y.ToFloat(), expected[i][1], 1e-6) << i;
        EXPECT_EQ(corners[static_cast<std::size_t>(i)].z, Fixed::Zero());
    }
    // The disabled collider keeps its object but not its physics; the inactive one has neither.
    EXPECT_EQ(manager->currentLevel->allObstacle->size(), 2u);
    const auto colliders = physics.Colliders();
    EXPECT_EQ(
        std::count_if(colliders.begin(), colliders.end(), [this](auto c) { return !physics.IsEnabled(c); }),
        2);
}

TEST_F(LevelLoad, ASquareTurnedAQuarterGivesTheSameCornersInAnotherOrder)
{
    Load(LevelText(
        R"(, "colliders": [{"name": "a", "layer": "Obstacle", "position": [1, 1], "size": [2, 2]}])"));
    const auto straight = manager->currentLevel->allCorners;
    const auto straightSet = CornerSet();
    manager->UnloadCurrentLevel();
    Load(LevelText(
        R"(, "colliders": [{"name": "a", "layer": "Obstacle", "position": [1, 1], "size": [2, 2], "rotation": 90}])"));
    const auto turned = manager->currentLevel->allCorners;
    std::set<std::pair<float, float>> rounded;
    for (const auto& [x, y] : CornerSet())
    {
        rounded.insert({std::round(x * 1000.0f) / 1000.0f, std::round(y * 1000.0f) / 1000.0f});
    }
    EXPECT_EQ(rounded, straightSet);
    EXPECT_NE(
        std::abs((turned[0].x - straight[0].x).ToFloat()) + std::abs((turned[0].y - straight[0].y).ToFloat()),
        0.0f);
}

TEST_F(LevelLoad, TheOutOfBoundsStripsOfA20By10BoundaryReachTenUnitsOut)
{
    Load(LevelText(R"(, "colliders": [{"name": "floor", "layer": "Floor", "size": [40, 30]}],
                       "graph": {"main": {"origin": [-20, -15], "width": 80, "depth": 60, "nodeSize": 0.5,
                                          "floorLayers": ["Floor"]}})"));
    const auto strips = manager->OutOfBoundsStrips();
    // Left, top, right, bottom; the side strips run past the corners.
    EXPECT_EQ(strips[0][1].x, -20.0f);
    EXPECT_EQ(strips[0][0].x, -10.0f);
    EXPECT_EQ(strips[0][0].y, -15.0f);
    EXPECT_EQ(strips[0][2].y, 15.0f);
    EXPECT_EQ(strips[1][1].y, 15.0f);
    EXPECT_EQ(strips[1][0].y, 5.0f);
    EXPECT_EQ(strips[2][1].x, 20.0f);
    EXPECT_EQ(strips[3][1].y, -15.0f);
    struct Probe
    {
        FloatVector2 at;
        bool outOfBounds;
    };
    const Probe probes[] = {{{0.25f, 0.25f}, false}, {{-10.25f, 0.25f}, true}, {{-19.75f, 14.75f}, true},
                            {{9.75f, 4.75f}, false}, {{0.25f, 14.75f}, true},  {{0.25f, -5.25f}, true}};
    for (const Probe& p : probes)
    {
        const auto node = manager->pathfinder.GetNearest(p.at, {.walkableOnly = false});
        EXPECT_EQ(manager->pathfinder.Tag(node.node) == LevelManager::kOutOfBoundsTag, p.outOfBounds)
            << p.at.x << ", " << p.at.y;
    }
}

constexpr const char* kPortals = R"(, "colliders": [{"name": "floor", "layer": "Floor", "size": [20, 10]}],
    "teleportals": [{"name": "A", "position": [-8, 0], "exit": "B"}, {"name": "B", "position": [8, 0], "exit": "A"},
                    {"name": "Lone", "position": [0, 3]},
                    {"name": "Unsafe", "position": [0, -3], "exit": "A", "isSafeForAIs": false}])";

TEST_F(LevelLoad, OnlySafePortalsWithAnExitGetLinksAndARelinkClearsTheEarlierOnes)
{
    BattleDefine::numBots(1);
    Load(LevelText(kPortals));
    ASSERT_TRUE(manager->teleportalNodeLinks.has_value());
    ASSERT_EQ(manager->teleportalNodeLinks->size(), 2u);
    const std::size_t links = manager->pathfinder.LinkCount();
    EXPECT_EQ(links, 2u);  // A to B and B to A: both entrances stand on walkable floor
    for (const auto node : *manager->teleportalNodeLinks)
    {
        EXPECT_EQ(manager->pathfinder.Tag(node), LevelManager::kTeleporterTag);
        EXPECT_TRUE(manager->pathfinder.IsWalkable(node));
    }
    // A rescan links again: the old links go first, so nothing doubles.
    manager->RescanGraphArea({{-1.0f, -1.0f}, {1.0f, 1.0f}}, true);
    manager->pathfinder.FlushWork();
    EXPECT_EQ(manager->pathfinder.LinkCount(), links);
    EXPECT_EQ(manager->teleportalNodeLinks->size(), 2u);
    EXPECT_TRUE(manager->recreatePathsNextOpportunity);
    // The far side is reachable for free through the link.
    dm::engine::nav::Path path;
    manager->pathfinder.Search({.start = {-8.0f, 0.0f}, .end = {8.0f, 0.0f}}, path);
    ASSERT_FALSE(path.IsError());
    EXPECT_LT(path.cost, 2000u);
    BattleDefine::numBots(0);
}

// A relink is skipped only when it would change nothing: after each change it either runs (the graph's
// change serial moves) or leaves the graph as a relink run in full then leaves it.
TEST_F(LevelLoad, ARelinkIsSkippedOnlyWhenItWouldChangeNothing)
{
    BattleDefine::numBots(1);
    Load(LevelText(kPortals));
    dm::engine::nav::NavWorld& nav = manager->pathfinder;
    auto relink = [&](bool full)
    {
        manager->teleportalRelink.steady = manager->teleportalRelink.steady && !full;
        manager->ConnectTeleportalPaths();
        nav.FlushWork();
        return nav.StateHash();
    };
    relink(true);
    const NodeRef entry = manager->teleportalNodeLinks->front();
    const float cell = nav.Graph(0)->Def().nodeSize;
    auto blockAt = [&](float cells)
    {
        const FloatVector2 p = nav.Position(entry);
        const FloatVector2 at{p.x + cells * cell, p.y};
        nav.QueueGraphUpdate({.bounds = {at, at}, .updatePhysics = false, .setWalkable = false});
    };
    struct Step
    {
        const char* name;
        std::function<void()> change;
        bool skipped;
    };
    const Step steps[] = {
        {"nothing", [] {}, true},
        {"a rescan far from the portals",
         [&] {
             manager->RescanGraphArea({{-1.0f, -1.0f}, {1.0f, 1.0f}}, true);
         },
         true},
        {"a cell four off made unwalkable", [&] { blockAt(4.0f); }, true},
        // More changes since the last full relink than the graph keeps, but a skipped one between them.
        {"forty changes far off, a relink halfway",
         [&]
         {
             for (std::uint32_t i = 0; i < 40; ++i)
             {
                 nav.SetPenalty(nav.Node(0, 0, 0), i + 1);
                 if (i == 19)
                 {
                     relink(false);
                 }
             }
         },
         true},
        {"a cell two off made unwalkable", [&] { blockAt(2.0f); }, false},
        {"the entry made unwalkable", [&] { blockAt(0.0f); }, false},
        {"the entry's tag changed", [&] { nav.SetTag(entry, 0); }, false},
        {"a foreign link", [&] { nav.AddLink(nav.Node(0, 0, 0), nav.Node(0, 1, 1), 5); }, false},
        {"with the foreign link kept", [] {}, false},
        {"the foreign link gone", [&] { nav.RemoveLink(nav.Node(0, 0, 0), nav.Node(0, 1, 1)); }, false},
        // B stops being relinked itself: A's exit end is then read from B, not from B's own entry end.
        {"A the only relinked portal, settled",
         [&]
         {
             manager->currentLevel->allTeleportals[1]->isSafeForAIs = false;
             relink(true);
             relink(true);
         },
         true},
        {"the exit of the only relinked portal moved",
         [&] {
             manager->currentLevel->allTeleportals[1]->GetTransform().SetPosition({7.0f, 1.0f, 0.0f});
         },
         false},
        {"a portal moved",
         [&] {
             manager->currentLevel->allTeleportals.front()->GetTransform().SetPosition({-6.0f, 1.0f, 0.0f});
         },
         false},
    };
    for (const Step& step : steps)
    {
        // Settled first: a relink after one that found an unwalkable entry still changes the graph.
        relink(true);
        relink(true);
        step.change();
        nav.FlushWork();
        const std::uint64_t serial = nav.ChangeSerial();
        const std::uint64_t after = relink(false);
        EXPECT_EQ(nav.ChangeSerial() == serial, step.skipped) << step.name;
        if (step.skipped)
        {
            EXPECT_EQ(relink(true), after) << step.name;
        }
        EXPECT_TRUE(nav.IsWalkable(manager->teleportalNodeLinks->front())) << step.name;
        EXPECT_EQ(nav.Tag(manager->teleportalNodeLinks->front()), LevelManager::kTeleporterTag) << step.name;
    }
    EXPECT_NE(manager->teleportalNodeLinks->front(), entry);  // the moved portal's entry
    BattleDefine::numBots(0);
}

TEST_F(LevelLoad, RescansAreSkippedWithoutBotsOrEnemiesAndALevelWithoutPortalsLinksNothing)
{
    Load(LevelText(R"(, "colliders": [{"name": "floor", "layer": "Floor", "size": [20, 10]}])"));
    EXPECT_FALSE(manager->teleportalNodeLinks.has_value());
    manager->RescanGraphArea({{-1.0f, -1.0f}, {1.0f, 1.0f}}, true);
    EXPECT_FALSE(manager->pathfinder.IsAnyWorkQueued());
    EXPECT_FALSE(manager->recreatePathsNextOpportunity);
}

TEST_F(LevelLoad, UnloadingRemovesEverythingTheLevelMade)
{
    Load(LevelText(kPortals));
    ASSERT_FALSE(Colliders().empty());
    ASSERT_NE(world.FindScene("Fixture"), nullptr);
    manager->UnloadCurrentLevel();
    EXPECT_TRUE(Colliders().empty());
    EXPECT_FALSE(manager->currentScene.empty());  // cleared a frame after the unload
    NextFrame();
    EXPECT_EQ(world.FindScene("Fixture"), nullptr);
    EXPECT_EQ(manager->pathfinder.GraphCount(), 0);
    EXPECT_FALSE(manager->currentLevel);
    EXPECT_TRUE(manager->currentScene.empty());
}

TEST_F(LevelLoad, AnArenaWithoutItsLevelFailsThePreparationAndQuitsTheMatch)
{
    dm::tests::LogCapture log;
    log.Expect(dm::engine::platform::LogType::Error, "no Level component");
    runner.Start(manager->IE_InitCurrentLevel(), manager);
    ASSERT_TRUE(manager->lastError().has_value());
    EXPECT_NE(manager->lastError()->message.find("no Level component"), std::string::npos);
    EXPECT_EQ(quits, 1);
}

TEST_F(LevelLoad, ABakedGraphTakesThePlaceOfTheScan)
{
    const std::string colliders = R"(, "colliders": [{"name": "floor", "layer": "Floor", "size": [20, 10]},
                                                     {"name": "rock", "layer": "Obstacle", "position": [2, 2]}],
        "graph": {"main": {"origin": [-20, -15], "width": 80, "depth": 60, "nodeSize": 0.5,
                           "obstacleLayers": ["Obstacle"], "floorLayers": ["Floor"]})";
    Load(LevelText(colliders + "}"));
    const std::uint64_t scanned = manager->pathfinder.StateHash();
    const std::vector<std::uint8_t> baked = manager->pathfinder.SaveGraphs();
    manager->UnloadCurrentLevel();
    NextFrame();
    Load(LevelText(colliders + R"(, "baked": ")" + dm::core::Base64::Encode(baked) + "\"}"));
    EXPECT_FALSE(manager->currentLevel->pathfindingGraph.empty());
    EXPECT_EQ(manager->pathfinder.StateHash(), scanned);

    // A damaged baked graph is refused with the file's error before anything is built.
    std::vector<std::uint8_t> damaged = baked;
    damaged[20] ^= 1;
    LevelError error;
    const auto file =
        ReadLevelFile(LevelText(colliders + R"(, "baked": ")" + dm::core::Base64::Encode(damaged) + "\"}"),
                      "damaged.json", error);
    ASSERT_TRUE(file);
    manager->UnloadCurrentLevel();
    dm::tests::LogCapture log;
    log.SilenceAll();
    EXPECT_FALSE(manager->LoadLevelFile(*file, "Damaged", "damaged.json"));
    EXPECT_EQ(manager->lastError()->field, "/graph/baked");
    EXPECT_NE(manager->lastError()->message.find("checksum"), std::string::npos);
    EXPECT_TRUE(Colliders().empty());
}

TEST(FoliagePatch, TheDefaultPatchStaggersOddRowsInOneClusterAndSkipsInactiveTiles)
{
    BattleContext context;
    BattleContextScope scope(context);
    dm::tests::LogCapture log;
    log.SilenceAll();
    dm::engine::scene::World world;
    auto patch = std::make_unique<GamePlay::FoliagePatch>();
    std::vector<bool> points(25, true);
    points[7] = false;  // x 1, y 2
    patch->SetActivePoints(points);
    auto& p = static_cast<GamePlay::FoliagePatch&>(world.CreateGameObject().Attach(std::move(patch)));
    EXPECT_EQ(p.clusterTotalX, 1);
    EXPECT_EQ(p.clusterTotalY, 1);
    EXPECT_EQ(p.numActiveCells, 24);
    EXPECT_EQ(p.activePointCount(), 24);
    EXPECT_EQ(p.vertices.size(), 24u * 4u);
    EXPECT_EQ(p.triangles.size(), 24u * 6u);
    EXPECT_EQ(p.cells[1].center.x, 0.5f);  // x 0, y 1: an odd row sits half a tile over
    EXPECT_EQ(p.cells[2].center.x, 0.0f);
    EXPECT_TRUE(p.cells[7].vertIndices.empty());
    EXPECT_EQ(p.colors32.front().a, 0.0f);
    p.ToggleActivePoint(7);
    EXPECT_EQ(p.activePointCount(), 25);
    EXPECT_TRUE(log.Contains(dm::engine::platform::LogType::Log, "Finalcellpos"));
}

class SceneLoad : public LevelFixture
{
protected:
    SceneLoad()
    {
        manager->levelFolder = folder.Root();
        Write("First",
              LevelText(R"(, "colliders": [{"name": "floor", "layer": "Floor", "size": [20, 10]}])"));
        Write(
            "Second",
            LevelText(R"(, "colliders": [{"name": "a", "layer": "Floor"}, {"name": "b", "layer": "Wall"}])"));
    }
    void Write(const std::string& name, std::string text)
    {
        // The name inside the file is the file's.
        const std::string key = "\"name\": \"Fixture\"";
        text.replace(text.find(key), key.size(), "\"name\": \"" + name + "\"");
        std::ofstream(folder.Root() / (name + ".json")) << text;
    }
    dm::tests::TempFolder folder{"level"};
};

TEST_F(SceneLoad, LoadingOverALoadedArenaUnloadsItFirstAndWaitsAFrame)
{
    const auto first = runner.Start(manager->IE_LoadLevel("Scenes/First"), manager);
    EXPECT_FALSE(runner.IsRunning(first));  // loaded at once: no frame waited
    EXPECT_EQ(manager->currentScene, "Scenes/First");
    ASSERT_TRUE(manager->currentLevel);
    EXPECT_EQ(Colliders().size(), 1u);

    const auto second = runner.Start(manager->IE_LoadLevel("Second"), manager);
    EXPECT_TRUE(runner.IsRunning(second));
    EXPECT_FALSE(manager->nextLevelLoaded);
    EXPECT_TRUE(Colliders().empty());  // the first arena went at once
    NextFrame();
    EXPECT_FALSE(runner.IsRunning(second));
    EXPECT_EQ(manager->currentScene, "Second");
    EXPECT_TRUE(manager->nextLevelLoaded);
    EXPECT_EQ(Colliders().size(), 2u);
}

// A level file is read and parsed once a battle: a chapter's check and the level's own load share it,
// so a file changed on disk in between does not change the arena. One that cannot be read is tried
// again, with its error each time.
TEST_F(SceneLoad, ALevelFileIsReadOnceABattle)
{
    LevelError error;
    const auto checked = manager->ReadLevel("Second.json", error);
    ASSERT_TRUE(checked) << error.ToString();
    Write("Second", LevelText(R"(, "colliders": [{"name": "a", "layer": "Floor"}])"));
    EXPECT_EQ(manager->ReadLevel("Second.json", error), checked);
    runner.Start(manager->IE_LoadLevel("Second"), manager);
    EXPECT_EQ(Colliders().size(), 2u) << "the arena is the one checked";

    EXPECT_FALSE(manager->ReadLevel("Later.json", error));
    EXPECT_NE(error.ToString().find("no such file"), std::string::npos) << error.ToString();
    Write("Later", LevelText());
    LevelError none;
    EXPECT_TRUE(manager->ReadLevel("Later.json", none)) << none.ToString();
}

TEST_F(SceneLoad, BadNamesAndMissingFilesEndTheMatchWithAClearError)
{
    dm::tests::LogCapture log;
    log.SilenceAll();
    struct Case
    {
        const char* name;
        const char* fragment;
        int quits;
    };
    const Case cases[] = {
        {"", nullptr, 1},
        {"../../etc/passwd", "not a level name", 2},
        {"Missing", "no such file", 3},
    };
    for (const Case& c : cases)
    {
        runner.Start(manager->IE_LoadLevel(c.name), manager);
        EXPECT_EQ(quits, c.quits) << c.name;
        EXPECT_FALSE(manager->currentLevel) << c.name;
        if (c.fragment != nullptr)
        {
            EXPECT_NE(manager->lastError()->ToString().find(c.fragment), std::string::npos) << c.name;
        }
    }
    EXPECT_TRUE(log.Contains(dm::engine::platform::LogType::Warning, "matchPlaylist has nothing in it!"));
}

TEST(LevelDump, PrintsWhatTheSampleArenaLoaded)
{
    dm::tests::LogCapture log;
    log.SilenceAll();
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(DumpLevel(SourceDir() + "/content/levels/Courtyard.json", out, err), 0) << err.str();
    const std::string text = out.str();
    for (const char* line : {"level \"Courtyard\"", "Water 1", "WetFloor 1", "MovingFloor 1", "(1 disabled)",
                             "teleporters 2", "SpawnPlayerPoint 6", "\"Ferry\" mask 0x2",
                             "left (-20, -15) to (-10, 15)", "teleporter links:\n  node"})
    {
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    }
    std::ostringstream bad;
    EXPECT_EQ(DumpLevel(SourceDir() + "/content/levels/None.json", out, bad), 2);
    EXPECT_NE(bad.str().find("None.json: no such file"), std::string::npos) << bad.str();
}

}  // namespace
}  // namespace battle_level_test

namespace battle_level_test
{
namespace
{

TEST(InstallLevel, HooksTheCellsAndTheManagersIntoTheBattlesFixedPoints)
{
    BattleContext context;
    BattleContextScope scope(context);
    dm::engine::scene::World world;
    LevelManager* manager = InstallLevel(context, &world);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(LevelManager::Instance(), manager);
    EXPECT_EQ(InstallLevel(context, &world), manager);  // once is enough: the same manager
    auto& hooks = context.Slot<GamePlay::World::BattleHooks>();
    CellManager& cells = CellManager::Instance();
    cells.cellGridStatic[1][1] = {CellManager::CellType::Fire, 0.0f, -5.0f, nullptr};
    cells.numFireCells = 1;
    context.Slot<LevelServices>().battleTime = [] { return 10.0f; };
    hooks.Run(GamePlay::World::BattleHook::StepHazards);
    EXPECT_EQ(cells.numFireCells, 1);  // laid behind the list's back: still counted, never visited
    cells.RegisterCell(CellManager::CellType::Fire, {0.0f, 0.0f}, 1.0f, nullptr, false);
    hooks.Run(GamePlay::World::BattleHook::CleanUpRound);
    EXPECT_EQ(cells.numFireCells, 0);
    context.Slot<DropCellMgr>();
    hooks.Run(GamePlay::World::BattleHook::DestroyManager);
    EXPECT_EQ(context.FindSlot<DropCellMgr>(), nullptr);
    EXPECT_EQ(context.FindSlot<BoundaryMgr>(), nullptr);
    EXPECT_TRUE(static_cast<bool>(context.Slot<GamePlay::World::BattleFactories>().plantOf));
}

}  // namespace
}  // namespace battle_level_test

namespace battle_level_test
{
namespace
{

// The battle's manager is a plain pointer in its context: whichever of the two goes first, the other
// must never be left naming it.
TEST(LevelManagerInstance, NamesTheLiveManagerOfTheBoundContextWhicheverGoesFirst)
{
    enum class End
    {
        DestroyedInItsContext,
        DestroyedUnderAnotherContext,
        SlotsClearedFirst,
        ReplacedByASecondManager,
    };
    for (const End end : {End::DestroyedInItsContext, End::DestroyedUnderAnotherContext,
                          End::SlotsClearedFirst, End::ReplacedByASecondManager})
    {
        SCOPED_TRACE(static_cast<int>(end));
        BattleContext context;
        dm::engine::scene::World world;
        std::optional<BattleContextScope> scope(std::in_place, context);
        dm::engine::scene::GameObject& go = world.CreateGameObject({.name = "Level"});
        LevelManager* first = &go.AddComponent<LevelManager>();
        ASSERT_EQ(LevelManager::Instance(), first);
        LevelManager* expected = nullptr;
        switch (end)
        {
            case End::DestroyedInItsContext:
                world.DestroyImmediate(go);
                break;
            case End::DestroyedUnderAnotherContext:
            {
                scope.reset();
                BattleContext other;
                BattleContextScope otherScope(other);
                world.DestroyImmediate(go);
                EXPECT_EQ(LevelManager::Instance(), nullptr);
                break;
            }
            case End::SlotsClearedFirst:
                context.ClearSlots();
                EXPECT_EQ(LevelManager::Instance(), nullptr);
                world.DestroyImmediate(go);
                break;
            case End::ReplacedByASecondManager:
            {
                dm::engine::scene::GameObject& again = world.CreateGameObject({.name = "Level2"});
                expected = &again.AddComponent<LevelManager>();
                EXPECT_EQ(LevelManager::Instance(), expected);
                world.DestroyImmediate(go);
                break;
            }
        }
        if (!scope)
        {
            scope.emplace(context);
        }
        EXPECT_EQ(LevelManager::Instance(), expected);
    }
}

}  // namespace
}  // namespace battle_level_test
