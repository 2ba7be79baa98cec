/*
 * Builds a throwaway battle around one level file, prepares the level and prints what came of it.
 * DumpLevel reads the file first, then sets up the battle context, physics, actor context and
 * scene world, in that order, because the level's objects use the earlier ones until they are
 * destroyed. The level manager loads the file and its initialising coroutine is started, and only
 * then does PrintReport read the results. A refused file gives a message on the error stream and
 * 2, whether reading or loading refused it.
 */
#include "battle/level/LevelReport.h"

#include "engine/loop/CoroutineRunner.h"
#include "engine/physics/FixedPhysics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/text/Printable.h"

#include "battle/entity/ActorContext.h"
#include "battle/entity/BattleContext.h"
#include "battle/level/DropCellMgr.h"
#include "battle/level/LevelLayers.h"
#include "battle/level/LevelManager.h"
#include "battle/level/LevelServices.h"

#include <cstdio>
#include <map>
#include <ostream>

namespace GamePlay
{

namespace
{

using dm::engine::text::Printable;

// Six significant digits without trailing zeros: 2.50 prints as 2.5 and 1234567 as 1.23457e+06.
std::string Num(float v)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
    return buffer;
}

std::string Point(FloatVector2 p)
{
    return "(" + Num(p.x) + ", " + Num(p.y) + ")";
}

// Call this only after a successful load, since the current level and file are dereferenced
// unchecked.
void PrintReport(const LevelManager& manager, const dm::engine::physics::PhysicsWorld& physics,
                 std::ostream& out)
{
    const Level& level = *manager.currentLevel;
    const LevelFile& file = *manager.currentFile();
    out << "level \"" << Printable(file.name) << "\"\n";
    out << "box: " << Num(file.level.box.size.x) << " x " << Num(file.level.box.size.y) << " at "
        << Point(file.level.position) << ", scale " << Point(file.level.scale) << '\n';

    // The ordered map prints layers sorted by name, whatever order the colliders come in.
    std::map<std::string, int> byLayer;
    int disabled = 0;
    for (const auto c : physics.Colliders())
    {
        const std::string_view name = physics.Layers().NameOf(physics.LayerOf(c));
        // A layer without a name is counted under its number, so its colliders still show in the
        // list.
        ++byLayer[name.empty() ? std::to_string(physics.LayerOf(c)) : std::string(name)];
        disabled += physics.IsEnabled(c) ? 0 : 1;
    }
    out << "colliders: " << physics.Colliders().size() << " (" << disabled << " disabled)";
    for (const auto& [name, count] : byLayer)
    {
        out << ", " << name << ' ' << count;
    }
    out << '\n';
    out << "meshes " << level.allMeshes.size() << ", obstacles "
        << (level.allObstacle ? level.allObstacle->size() : 0) << ", corners " << level.allCorners.size()
        << '\n';
    out << "moving obstacles " << level.allMovingObstacles.size() << ", moving floors "
        << level.allMovingFloors.size() << ", teleporters " << level.allTeleportals.size() << ", furnaces "
        << level.allEnergyFurnace.size() << ", interactive obstacles " << level.allInteractiveObstacles.size()
        << ", plants " << file.plants.size() << ", grass patches " << file.grassPatches.size()
        << ", trigger zones " << file.triggerZones.size() << ", environment "
        << (level.environmentConfig != nullptr ? "yes" : "no") << '\n';
    out << "map elements:";
    for (const auto& [type, elements] : level.mapElements())
    {
        out << ' ' << MapElementKey(type) << ' ' << elements.size();
    }
    out << '\n';

    const dm::engine::nav::NavWorld& nav = manager.pathfinder;
    out << "graphs: " << nav.GraphCount() << (level.pathfindingGraph.empty() ? " (scanned)" : " (baked)")
        << '\n';
    for (int gi = 0; gi < nav.GraphCount(); ++gi)
    {
        const dm::engine::nav::GridGraph& g = *nav.Graph(gi);
        // Walkability and tags are counted apart, so one node can add to both the walkable count
        // and a tag's count.
        int walkable = 0;
        int outOfBounds = 0;
        int teleporter = 0;
        for (int i = 0; i < g.NodeCount(); ++i)
        {
            walkable += g.Walkable(i) ? 1 : 0;
            outOfBounds += g.Tag(i) == LevelManager::kOutOfBoundsTag ? 1 : 0;
            teleporter += g.Tag(i) == LevelManager::kTeleporterTag ? 1 : 0;
        }
        // The hex setting stays on the stream until std::dec, without which a width of 16 would
        // print as 10.
        out << "  " << gi << " \"" << Printable(g.Name()) << "\" mask 0x" << std::hex
            << dm::engine::nav::NavWorld::MaskOf(gi) << std::dec << ": " << g.Width() << " x " << g.Depth()
            << " nodes of " << Num(g.Def().nodeSize) << " from " << Point(g.Def().origin) << ", " << walkable
            << " walkable, " << outOfBounds << " out of bounds, " << teleporter << " teleporter entrances\n";
    }
    // Names go by index, so they must keep the order in which OutOfBoundsStrips returns its
    // strips, with one name for each strip.
    static constexpr const char* kStrips[] = {"left", "top", "right", "bottom"};
    out << "out-of-bounds ring (tag 1):\n";
    const auto strips = manager.OutOfBoundsStrips();
    for (std::size_t s = 0; s < strips.size(); ++s)
    {
        // Both corners start at the strip's first point and widen to its bounding box: points (1,
        // 4) and (3, 2) give (1, 2) to (3, 4).
        FloatVector2 lo = strips[s][0];
        FloatVector2 hi = strips[s][0];
        for (const FloatVector2 p : strips[s])
        {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        out << "  " << kStrips[s] << ' ' << Point(lo) << " to " << Point(hi) << '\n';
    }
    out << "teleporter links:";
    const auto links = manager.teleportalNodeLinks;
    if (!links || links->empty())
    {
        out << " none\n";
    }
    else
    {
        out << '\n';
        for (const dm::engine::nav::NodeRef entry : *links)
        {
            out << "  node " << entry.value << " at " << Point(nav.Position(entry)) << " ->";
            for (const auto& link : nav.LinksOf(entry))
            {
                out << " node " << link.to.value << " at " << Point(nav.Position(link.to)) << " (cost "
                    << link.cost << ")";
            }
            out << '\n';
        }
    }
    out << "drop cells: " << DropCellMgr::Instance().UsableCount() << " usable of "
        << DropCellMgr::cellcount * DropCellMgr::cellcount << '\n';
}

}  // namespace

int DumpLevel(const std::string& path, std::ostream& out, std::ostream& err)
{
    LevelError error;
    // A file that can't be read ends the call here, before there is any battle state to undo.
    const std::optional<LevelFile> file = ReadLevelFileFromDisk(path, error);
    if (!file)
    {
        err << "drakmoor level-dump: " << Printable(error.ToString()) << '\n';
        return 2;
    }
    BattleContext context;
    // Declared ahead of the physics and the scene world, so it is destroyed after both of them.
    BattleContextScope scope(context);
    dm::engine::physics::PhysicsWorld physics;
    NameStandardLayers(physics);
    dm::engine::physics::FixedPhysics fixed(physics);
    ActorContext actors;
    actors.physics = &fixed;
    // The actors are given a pointer to a local, which is why it is taken back before the function
    // returns.
    Actor::SetContext(&actors);
    int result = 0;
    {
        // This block ends the scene world before the physics goes: a level collider still holding
        // a body destroys it through its physics pointer.
        dm::engine::scene::World world;
        dm::engine::loop::CoroutineRunner runner(world);
        dm::engine::scene::GameObject& go = world.CreateGameObject({.name = "[LevelManager]"});
        LevelManager& manager = go.AddComponent<LevelManager>();
        manager.SetPhysics(&physics);
        manager.SetRunner(&runner);
        // A dump is no battle: nothing to quit when the file is refused.
        context.Slot<LevelServices>().quitMatch = [](bool) {};
        // Loading can still refuse a file that was read without error. That path sets the result
        // and carries on, so the unloading below is shared.
        if (!manager.LoadLevelFile(*file, file->name, path))
        {
            err << "drakmoor level-dump: " << Printable(manager.lastError()->ToString()) << '\n';
            result = 2;
        }
        else
        {
            runner.Start(manager.IE_InitCurrentLevel(), &manager);
            // Pending path-finding work is flushed first, because the report reads the graphs'
            // nodes, tags and links.
            manager.pathfinder.FlushWork();
            PrintReport(manager, physics, out);
        }
        // Unloading comes while the runner, the physics and the actor context are all still alive.
        manager.UnloadCurrentLevel();
        runner.StopAll();
    }
    Actor::SetContext(nullptr);
    return result;
}

}  // namespace GamePlay
