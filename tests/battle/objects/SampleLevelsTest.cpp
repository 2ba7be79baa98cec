/*
 * Loads the level files that ship with the game and checks that their objects are built, that
 * battles repeat exactly from a seed, and that path graphs and drop cells agree with direct
 * physics queries. Sample supplies a level's text, and Hashes turns a run of it into one state
 * hash per step. The last two tests recompute results the loader obtained by quicker means, cell
 * by cell, and compare them.
 */
#include "engine/nav/NavWorld.h"
#include "engine/physics/PhysicsWorld.h"

#include "battle/entity/BattleUtil.h"
#include "battle/level/DropCellMgr.h"
#include "battle/level/LevelLayers.h"
#include "battle/level/LevelManager.h"
#include "battle/objects/InteractiveObstacles.h"
#include "battle/objects/MapObjectLevel.h"
#include "battle/objects/MovingFloorLogic.h"
#include "battle/objects/TeleportalLogic.h"
#include "battle/world/GameWorld.h"

#include "tests/battle/objects/support/ObjectsArena.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <ios>
#include <sstream>

namespace objects_test
{
namespace
{

// The whole file is returned unparsed. If it cannot be opened, nothing is inserted into the stream
// and the result is an empty string.
std::string Sample(const std::string& name)
{
    std::ifstream in(ObjectsArena::SourcePath("content/levels/" + name + ".json"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs a battle of 150 steps, or 10 s, with one bot. The hash of each step is kept, not just the
// last one, so a mismatch also shows the step at which two runs parted.
std::vector<std::uint64_t> Hashes(const std::string& level, std::vector<FixedVector2> spawns,
                                  std::uint32_t seed)
{
    ObjectsArena arena(
        {.seed = seed, .heroes = 2, .level = Sample(level), .spawns = std::move(spawns), .bots = 1});
    std::vector<std::uint64_t> out;
    for (int i = 0; i < 150; ++i)
    {
        arena.Step();
        out.push_back(arena.World().StateHash());
    }
    return out;
}

TEST(SampleLevels, TheCourtyardsObjectsGetTheirBehaviour)
{
    ObjectsArena arena(
        {.heroes = 2, .level = Sample("Courtyard"), .spawns = {V(-8, -1), V(8, -3)}, .bots = 1});
    GamePlay::MapObjectLevel& map = arena.Map();
    EXPECT_EQ(map.floors.size(), 1u);
    EXPECT_EQ(map.portals.size(), 2u);
    EXPECT_EQ(map.furnaces.size(), 1u);
    EXPECT_EQ(map.obstacles.size(), 2u);
    ASSERT_EQ(map.allInteractiveObstacles.size(), 2u);
    // The props appear in the map in the order the level lists them, so the index tells which kind
    // to expect.
    EXPECT_NE(dynamic_cast<GamePlay::DestructableObstacleLogic*>(map.allInteractiveObstacles[0]), nullptr);
    EXPECT_NE(dynamic_cast<GamePlay::ExpressiveObstacleLogic*>(map.allInteractiveObstacles[1]), nullptr);
    const float start = map.floors[0]->GetTransform().Position().x;
    // Twenty steps are 1.33 s, enough for the ferry to be away from the place noted above.
    arena.Step(20);
    EXPECT_NE(map.floors[0]->GetTransform().Position().x, start) << "the ferry travels";
    EXPECT_TRUE(arena.Level().AreAnyObstaclesMoving()) << "the blade turns";
}

TEST(SampleLevels, EveryArenaReplaysFromItsSeed)
{
    struct Case
    {
        const char* level;
        std::vector<FixedVector2> spawns;
    };
    const Case cases[] = {{"Courtyard", {V(-8, -1), V(8, -3)}},
                          {"Quarry", {V(-10, 4), V(10, -4)}},
                          {"Cave1", {V(-12, -7), V(8, 0)}}};
    for (const Case& c : cases)
    {
        // Hashes takes the spawns by value, so one case can be used for both runs. The runs share
        // no arena, and anything that depends on addresses, uninitialised data or the clock would
        // make them differ.
        EXPECT_EQ(Hashes(c.level, c.spawns, 9), Hashes(c.level, c.spawns, 9)) << c.level;
    }
    // cases[0] must stay the Courtyard, since its spawns are reused here. Comparing the final
    // hashes is enough to show that the seed matters.
    EXPECT_NE(Hashes("Courtyard", cases[0].spawns, 9).back(), Hashes("Courtyard", cases[0].spawns, 10).back())
        << "the ferry's legs come from the seed";
}

// Each arena's path graphs as loaded: every node's walkability is its own query of the world, and the
// whole state (walkability, tags, penalties, connections) is the one kept here, which the scan's
// shortcuts must leave as it was.
TEST(SampleLevels, EveryArenasPathGraphsAreTheirNodesOwnQueries)
{
    // `state` is the expected hash of all graph data after loading. A deliberate change to a level
    // or to the scan changes it, and the failure message prints the new value in the same
    // hexadecimal form.
    struct Case
    {
        const char* level;
        std::uint64_t state;
    };
    const Case cases[] = {
        {"Cave1", 0x21324facd41421e8},     {"Cave2", 0x1f90f47595f21920},
        {"Cave3", 0x51de46fa4b2ed589},     {"Courtyard", 0xdb6cd4460abd5267},
        {"HeroTrial", 0x8f47986a3743e5c8}, {"Quarry", 0xc7bba0bd23da09e8},
        {"Tower1", 0x207419704ce09b60},    {"TreasureRaid", 0xbfcd3f708affefb8},
    };
    for (const Case& c : cases)
    {
        ObjectsArena arena({.heroes = 2, .level = Sample(c.level), .bots = 1});
        const dm::engine::nav::NavWorld& nav = arena.Level().pathfinder;
        const dm::engine::physics::PhysicsWorld& physics = arena.World().Physics();
        // Without a graph the loops below would run zero times and prove nothing, so the level is
        // required to have one.
        ASSERT_GT(nav.GraphCount(), 0) << c.level;
        int walkable = 0;
        for (int gi = 0; gi < nav.GraphCount(); ++gi)
        {
            const dm::engine::nav::GridGraph& g = *nav.Graph(gi);
            for (int i = 0; i < g.NodeCount(); ++i)
            {
                // ScanWalkable asks the physics world about this one node, while Walkable returns
                // what the load stored. The test stops at the first mismatch and names the cell.
                ASSERT_EQ(g.Walkable(i), g.ScanWalkable(i, physics))
                    << c.level << " graph " << gi << " cell " << g.XOf(i) << ", " << g.ZOf(i);
                walkable += g.Walkable(i) ? 1 : 0;
            }
        }
        // A graph blocked everywhere could still agree with its queries, so some walkable ground
        // is demanded as well.
        EXPECT_GT(walkable, 0) << c.level;
        EXPECT_EQ(nav.StateHash(), c.state) << c.level << " 0x" << std::hex << nav.StateHash();
    }
}

// The drop cells, set up tile by tile from gathered pieces, are each cell's own queries of the world: a
// floor under its point (where the level names floor layers) and nothing blocking in its square.
TEST(SampleLevels, EveryArenasDropCellsAreTheirCellsOwnQueries)
{
    for (const char* level :
         {"Cave1", "Cave2", "Cave3", "Courtyard", "HeroTrial", "Quarry", "Tower1", "TreasureRaid"})
    {
        ObjectsArena arena({.heroes = 2, .level = Sample(level), .bots = 1});
        const dm::engine::physics::PhysicsWorld& physics = arena.World().Physics();
        const dm::engine::physics::LayerMask blocking =
            GamePlay::LayerMaskOf(physics, {"Obstacle", "Plant", "Wall", "Water"});
        // The mask depends on the level just loaded, so it is read after the arena is built. It is
        // 0 when the level names no floor layers, and the floor test is then skipped.
        const dm::engine::physics::LayerMask floor = GamePlay::BattleUtil::levelLayers().floorLayers;
        GamePlay::DropCellMgr& drops = GamePlay::DropCellMgr::Instance();
        // The queries only have to tell none from some, so room for a single hit is enough.
        std::array<dm::engine::physics::ColliderHandle, 1> hit{};
        std::size_t usable = 0;
        for (int x = 0; x < GamePlay::DropCellMgr::cellcount; ++x)
        {
            for (int y = 0; y < GamePlay::DropCellMgr::cellcount; ++y)
            {
                const dm::engine::fixmath::FloatVector2 p = GamePlay::DropCellMgr::PointOf(x, y);
                const float side = GamePlay::DropCellMgr::cellSize * GamePlay::DropCellMgr::distance;
                // A cell is usable if its centre point lies on a floor and its square overlaps
                // nothing that blocks. The floor is tested at a point and the blockers over an
                // area, so a cell may hang over a floor's edge but may not touch a wall.
                const bool own = (floor == 0 || physics.OverlapPoint(p, floor, hit) > 0) &&
                                 physics.OverlapBox(p, {side, side}, 0.0f, blocking, hit) == 0;
                // GetCell returns null for an unusable cell, so its result can be compared with
                // the query directly.
                ASSERT_EQ(drops.GetCell(x, y) != nullptr, own) << level << " cell " << x << ", " << y;
                usable += own ? 1 : 0;
            }
        }
        EXPECT_GT(usable, 0u) << level;
        // The manager keeps its own count, which must match the number of cells found here one by
        // one.
        EXPECT_EQ(drops.UsableCount(), usable) << level;
    }
}

}  // namespace
}  // namespace objects_test
