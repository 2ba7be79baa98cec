/*
 * Makes the arena's path graphs, tags the ground outside the boundary, links teleport portals and
 * keeps all this current as the arena changes. LoadPathfindingGraph takes the level's baked graphs
 * or scans new ones, then queues the tags and the portal links. The two rescans queue an area
 * update and then a relink, because the update can touch a portal's cells. Tags, updates and links
 * are queued on the pathfinder rather than applied by the caller, so their order in the queue
 * matters. Graph 0 is the main graph throughout, and the moving floors' graphs follow it.
 */
#include "engine/fixmath/FixedVector3.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include "core/log/BDebug.h"
#include "core/util/VectorExt.h"

#include "battle/entity/BattleDefine.h"
#include "battle/entity/BattleUtil.h"
#include "battle/level/LevelBuilder.h"
#include "battle/level/LevelManager.h"
#include "battle/level/LevelServices.h"

namespace GamePlay
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector3;
using dm::engine::fixmath::FloatVector2;
using dm::engine::nav::GraphMask;
using dm::engine::nav::GraphUpdate;
using dm::engine::nav::NavBounds;
using dm::engine::nav::NavWorld;
using dm::engine::nav::NodeRef;

namespace
{

// Rotates about the origin through the battle's fixed-point helper, so the corners come back with
// fixed-point rounding. The turn is about z alone.
FloatVector2 Turn(FloatVector2 p, float degrees)
{
    const FixedVector3 r = VectorExt::RotatePointAroundPivot(
        {Fixed::FromFloat(p.x), Fixed::FromFloat(p.y), Fixed::Zero()}, FixedVector3{},
        {Fixed::Zero(), Fixed::Zero(), Fixed::FromFloat(degrees)});
    return {r.x.ToFloat(), r.y.ToFloat()};
}

// With neither a bot nor an enemy, both rescans return before they queue anything: the graph, the
// path request and the portal links stay as they were.
bool UpkeepWanted(const LevelManager& manager)
{
    return BattleDefine::numBots() >= 1 || manager.numEnemies >= 1;
}

// The relink and LinksHold must filter with this same test, since kept ends are matched to portals
// by their count in level order.
bool IsRelinked(const Teleportal* portal)
{
    return portal != nullptr && portal->exit != nullptr && portal->isSafeForAIs;
}

bool OwnCell(const NavWorld& nav, const dm::engine::nav::NearestNode& entry)
{
    // The main graph's cell the entry's own position falls in: the only one its nearest walkable node
    // is then read from.
    const dm::engine::nav::GridGraph* main = nav.Graph(0);
    if (main == nullptr)
    {
        return false;
    }
    int x = 0;
    int z = 0;
    main->ClampedCellOf(dm::engine::nav::ToMm(entry.position), x, z);
    // An entry on a moving floor's graph never equals a node of graph 0. Such a portal keeps the
    // relink from being steady, so it is redone at each check.
    return nav.Node(0, x, z) == entry.node;
}

// Decides in three passes over the entry positions, the exit positions and the cells around the
// entries. A false answer merely costs a relink, while a wrong true would leave stale links in
// place, so each doubt returns false.
bool LinksHold(const LevelManager& manager, const NavWorld& nav, const Level& level)
{
    // A relink whose every entry was walkable, its own nearest walkable node and in its position's own
    // cell changed nothing the next time it ran, unless a portal moved, a link or the layout changed,
    // or a cell changed within two of an entry (its cell and its neighbours' connections read those).
    const LevelManager::TeleportalRelink& relink = manager.teleportalRelink;
    if (!manager.teleportalNodeLinks || !relink.steady)
    {
        return false;
    }
    std::size_t n = 0;
    for (const Teleportal* portal : level.allTeleportals)
    {
        if (!IsRelinked(portal))
        {
            continue;
        }
        // The count is tested before the index: a portal added since the relink would otherwise
        // read past the kept ends.
        if (n == relink.ends.size() || relink.ends[n].first != portal->TS_Position())
        {
            return false;
        }
        ++n;
    }
    // Fewer relinked portals than kept ends: one was removed, lost its exit or is no longer marked
    // for AIs.
    if (n != relink.ends.size())
    {
        return false;
    }
    // Every relinked portal now stands at its kept entry end, so an exit that is one of them is
    // compared through that end rather than asked for its position again (portals come in pairs).
    n = 0;
    for (const Teleportal* portal : level.allTeleportals)
    {
        if (!IsRelinked(portal))
        {
            continue;
        }
        const dm::engine::fixmath::FixedVector2* kept = nullptr;
        std::size_t m = 0;
        for (const Teleportal* other : level.allTeleportals)
        {
            if (!IsRelinked(other))
            {
                continue;
            }
            // m counts relinked portals only, so it indexes the kept ends just as n does. For a
            // pair A and B the ends are (A, B) and (B, A): A's exit B is found at m = 1, and
            // ends[1].first is B's position. An exit that is not relinked itself is asked for its
            // position.
            if (other == portal->exit)
            {
                kept = &relink.ends[m].first;
                break;
            }
            ++m;
        }
        if (relink.ends[n].second != (kept != nullptr ? *kept : portal->exit->TS_Position()))
        {
            return false;
        }
        ++n;
    }
    const dm::engine::nav::GridGraph* main = nav.Graph(0);
    for (const NodeRef entry : *manager.teleportalNodeLinks)
    {
        // The main graph's nodes come first, so its own are those below its count (the invalid ref
        // lies past them), each its own index there.
        if (main == nullptr || entry.value >= static_cast<std::uint32_t>(main->NodeCount()))
        {
            return false;
        }
        const int local = static_cast<int>(entry.value);
        const int x = main->XOf(local);
        const int z = main->ZOf(local);
        // A block of five by five cells around the entry: for x = 10 the columns 8 to 12 are
        // looked at.
        if (nav.ChangedSince(relink.serial, 0, x - 2, z - 2, x + 2, z + 2))
        {
            return false;
        }
    }
    return true;
}

}  // namespace

dm::engine::nav::GridGraphDef LevelManager::MainGraphDef() const
{
    // Dereferenced without a check, so a physics world must exist; LoadPathfindingGraph makes sure
    // of it before the call.
    const dm::engine::physics::PhysicsWorld& physics = *Physics();
    const LevelFile* file = currentFile();
    if (file != nullptr && file->graph.main)
    {
        return ToGridGraphDef(*file->graph.main, "main", physics);
    }
    // Without a layout the graph covers the arena and its out-of-bounds ring at half-unit nodes.
    LevelGraphDef g;
    const FloatVector2 size = levelBoundary != nullptr ? levelBoundary->size : FloatVector2{20.0f, 10.0f};
    const float reachX = size.x;
    // The reach matches the outer edge of the out-of-bounds strips at a level scale of 1. A
    // boundary of 20 by 10 gives reaches of 20 and 15, so for a level at the origin the graph
    // starts at (-20, -15) with 80 by 60 nodes.
    const float reachY = size.x * 0.5f + size.y * 0.5f;
    const Level* level = currentLevel.Get();
    const dm::engine::scene::Vector3 o =
        level != nullptr ? level->GetTransform().Position() : dm::engine::scene::Vector3{};
    g.nodeSize = 0.5f;
    g.origin = {o.x - reachX, o.y - reachY};
    // Rounded up, so a size that is no multiple of the node size is still covered to its far edge.
    g.width = static_cast<int>(std::ceil(2.0f * reachX / g.nodeSize));
    g.depth = static_cast<int>(std::ceil(2.0f * reachY / g.nodeSize));
    g.obstacleLayers = {"Obstacle", "Wall", "Water"};
    if (file != nullptr)
    {
        g.floorLayers = file->manager.floorLayers;
    }
    return ToGridGraphDef(g, "main", physics);
}

void LevelManager::LoadPathfindingGraph()
{
    // The old graphs go even when the next check returns early, so without physics or a level no
    // stale graph is left to answer queries.
    pathfinder.ClearGraphs();
    teleportalNodeLinks.reset();
    teleportalRelink.steady = false;
    dm::engine::physics::PhysicsWorld* physics = Physics();
    Level* level = currentLevel.Get();
    if (physics == nullptr || level == nullptr)
    {
        return;
    }
    pathfinder.SetPhysics(physics);
    // A level without baked data is scanned; baked data that is refused ends up on the same path.
    bool scan = level->pathfindingGraph.empty();
    if (!scan)
    {
        if (const auto error = pathfinder.LoadGraphs(level->pathfindingGraph))
        {
            BDebug::LogError("baked path graph refused, scanning instead: " + error->ToString());
            scan = true;
        }
        else
        {
            // The baked file holds the main graph first, then the floors' graphs in level order.
            int next = 1;
            for (MovingFloor* floor : level->allMovingFloors)
            {
                // A floor without a graph takes no index: if the first and third of three floors
                // have one, they get 1 and 2. The count check stops when the baked file holds
                // fewer graphs than the floors ask for.
                if (floor->settings.graph && next < pathfinder.GraphCount())
                {
                    floor->graphIndex = next;
                    floor->graphMask = NavWorld::MaskOf(next++);
                }
            }
            SetOutOfBoundsTags();
        }
    }
    if (scan)
    {
        std::string why;
        // The main graph is added first so that it becomes graph 0, which the tags, the portal
        // links and GetBestGraphForTarget rely on. If it fails, the floors get no graph either.
        if (pathfinder.AddGridGraph(MainGraphDef(), &why) < 0)
        {
            BDebug::LogError("the arena's path graph cannot be made: " + why);
            return;
        }
        for (MovingFloor* floor : level->allMovingFloors)
        {
            if (!floor->settings.graph)
            {
                continue;
            }
            const int index = pathfinder.AddGridGraph(
                ToGridGraphDef(*floor->settings.graph, floor->GetGameObject().Name(), *physics), &why);
            // One floor's failure does not stop the rest; that floor just receives no new index or
            // mask.
            if (index < 0)
            {
                BDebug::LogError("a moving floor's path graph cannot be made: " + why);
                continue;
            }
            floor->graphIndex = index;
            floor->graphMask = NavWorld::MaskOf(index);
        }
        SetOutOfBoundsTags();
        pathfinder.Scan(*physics);
    }
    // Done last on both paths, because the link work looks up nodes and so needs the graphs in
    // place.
    if (!level->allTeleportals.empty())
    {
        ConnectTeleportalPaths();
    }
}

std::array<std::array<FloatVector2, 4>, 4> LevelManager::OutOfBoundsStrips() const
{
    const Level* level = currentLevel.Get();
    const dm::engine::scene::Vector3 scale =
        level != nullptr ? level->GetTransform().LossyScale() : dm::engine::scene::Vector3{1.0f, 1.0f, 1.0f};
    // Without a boundary the size is zero and the strips shrink to single points.
    const FloatVector2 size = levelBoundary != nullptr ? levelBoundary->size : FloatVector2{};
    const float w = size.x * scale.x;
    const float h = size.y * scale.y;
    const float a = w * 0.5f;
    const float b = h * 0.5f;
    // For a scaled size of 20 by 10, a is 10 and b is 5. The left strip covers x from -20 to -10
    // and y from -15 to 15; the top one covers x from -10 to 10 and y from 5 to 15. Right and
    // bottom mirror them, so the strips meet at their edges and leave the playable box free.
    std::array<std::array<FloatVector2, 4>, 4> strips{{
        {{{-a, -(a + b)}, {-w, -(a + b)}, {-w, a + b}, {-a, a + b}}},
        {{{-a, b}, {-a, a + b}, {a, a + b}, {a, b}}},
        {{{a, a + b}, {w, a + b}, {w, -(a + b)}, {a, -(a + b)}}},
        {{{a, -b}, {a, -(a + b)}, {-a, -(a + b)}, {-a, -b}}},
    }};
    const dm::engine::scene::Vector3 o =
        level != nullptr ? level->GetTransform().Position() : dm::engine::scene::Vector3{};
    const float r = level != nullptr ? level->GetTransform().EulerAngles().z : 0.0f;
    for (auto& strip : strips)
    {
        for (FloatVector2& p : strip)
        {
            // The corner is turned before the level's position is added; the other way round it
            // would swing about the world's origin instead of the level's.
            const FloatVector2 turned = Turn(p, r);
            // Placed with the manager's own transform, as the level's graph updates are.
            const dm::engine::scene::Vector3 placed =
                GetTransform().TransformPoint({turned.x + o.x, turned.y + o.y, 0.0f});
            p = {placed.x, placed.y};
        }
    }
    return strips;
}

void LevelManager::SetOutOfBoundsTags()
{
    for (const auto& strip : OutOfBoundsStrips())
    {
        // Only the tag is set, with no new look at the colliders. The mask keeps the strips off
        // the floors' graphs, whose nodes lie in frames of their own.
        pathfinder.QueueGraphUpdate({.shape = {strip.begin(), strip.end()},
                                     .updatePhysics = false,
                                     .setTag = kOutOfBoundsTag,
                                     .graphMask = NavWorld::MaskOf(0)});
    }
}

void LevelManager::TagAreaAsOutOfBounds(dm::engine::fixmath::FixedVector2 worldPosition,
                                        dm::engine::fixmath::FixedVector2 extents, Fixed rotation)
{
    // The extents are half sizes: (2, 1) tags an area of 4 by 2 around worldPosition, turned about
    // its centre.
    const float ex = extents.x.ToFloat();
    const float ey = extents.y.ToFloat();
    const FloatVector2 at = worldPosition.ToFloat();
    std::vector<FloatVector2> shape;
    for (const FloatVector2 c :
         {FloatVector2{-ex, -ey}, FloatVector2{-ex, ey}, FloatVector2{ex, ey}, FloatVector2{ex, -ey}})
    {
        const FloatVector2 turned = Turn(c, rotation.ToFloat());
        shape.push_back({turned.x + at.x, turned.y + at.y});
    }
    pathfinder.QueueGraphUpdate(
        {.shape = std::move(shape), .updatePhysics = false, .setTag = kOutOfBoundsTag});
}

void LevelManager::ConnectTeleportalPaths()
{
    const Level* level = currentLevel.Get();
    if (level == nullptr || level->allTeleportals.empty())
    {
        return;
    }
    // Runs later, when the pathfinder works off its queue. Capturing `this` holds because the
    // pathfinder is a member of the manager.
    pathfinder.QueueWorkItem(
        [this](NavWorld& nav)
        {
            // Looked up again because the arena may have been dropped between the queuing and this
            // run.
            Level* current = currentLevel.Get();
            if (current == nullptr)
            {
                return;
            }
            if (LinksHold(*this, nav, *current))
            {
                // Nothing the relink reads changed up to now: the next check need only look at the
                // changes after this one (the kept changes then seldom run out, which forced a relink).
                teleportalRelink.serial = nav.ChangeSerial();
                return;
            }
            TeleportalRelink& relink = teleportalRelink;
            // Assumed steady until a portal below disproves it.
            relink.steady = true;
            relink.ends.clear();
            if (!teleportalNodeLinks)
            {
                teleportalNodeLinks.emplace();
                teleportalNodeLinks->reserve(current->allTeleportals.size());
            }
            else
            {
                // Links of the previous relink come off first, or each run would add another set
                // beside them.
                for (const NodeRef n : *teleportalNodeLinks)
                {
                    nav.RemoveAllLinks(n);
                }
                teleportalNodeLinks->clear();
            }
            for (const Teleportal* portal : current->allTeleportals)
            {
                if (!IsRelinked(portal))
                {
                    continue;
                }
                const auto& placed =
                    relink.ends.emplace_back(portal->TS_Position(), portal->exit->TS_Position());
                // The portal's own node is wanted even if it is blocked at the moment; it is made
                // walkable further down.
                const dm::engine::nav::NearestConstraint any{.walkableOnly = false};
                const FloatVector2 from = placed.first.ToFloat();
                const FloatVector2 to = placed.second.ToFloat();
                const auto entry = nav.GetNearest(from, any);
                const auto exit = nav.GetNearest(to, any);
                if (!entry || !exit)
                {
                    // The ends stay recorded although no link was made, and the cleared flag makes
                    // the next run try this portal again.
                    relink.steady = false;
                    continue;
                }
                // One way, at no cost. The way back exists only if the exit is itself a relinked
                // portal whose exit is this one.
                nav.AddLink(entry.node, exit.node, 0);
                // Has to be read before the entry is made walkable. Afterwards the nearest
                // walkable node could be the entry itself, and a blocked entry would get no link
                // to the ground around it.
                const auto near = nav.GetNearest(entry.position, {.graphMask = NavWorld::MaskOf(0)});
                if (near && !nav.HasConnection(entry.node, near.node))
                {
                    // Both directions are needed: walkers reach the entry from the ground beside
                    // it, and those who arrive there can step off.
                    nav.AddLink(entry.node, near.node, 0);
                    nav.AddLink(near.node, entry.node, 0);
                }
                nav.SetWalkable(entry.node, true);
                nav.SetTag(entry.node, kTeleporterTag);
                nav.RecalculateCell(entry.node);
                // Once the entry is walkable (every relink after the first) it is its own nearest walkable
                // node, whose cell was just recalculated.
                if (near && near.node != entry.node)
                {
                    nav.RecalculateCell(near.node);
                }
                teleportalNodeLinks->push_back(entry.node);
                // A first relink of a blocked entry finds another node as the nearest, so it is
                // not steady; a later run, with the entry now walkable, can be.
                relink.steady = relink.steady && near && near.node == entry.node && OwnCell(nav, entry);
            }
            // A relink leaves exactly the links it made: one a portal when nothing else links.
            relink.steady = relink.steady && nav.LinkCount() == relink.ends.size();
            // Read after the relink's own changes. An earlier serial would make LinksHold see them
            // as news and relink again.
            relink.serial = nav.ChangeSerial();
        });
}

void LevelManager::RescanGraphArea(NavBounds bounds, bool forceAIsToRecreatePaths)
{
    if (!UpkeepWanted(*this))
    {
        return;
    }
    // Queued ahead of the relink below, so that the relink can restore the walkable state and tag
    // of a portal entry in this area.
    pathfinder.QueueGraphUpdate({.bounds = bounds, .updatePhysics = true});
    if (forceAIsToRecreatePaths)
    {
        // Only a request: Update rebuilds the paths once the match is playing and no graph update
        // is queued.
        recreatePathsNextOpportunity = true;
    }
    if (currentLevel && !currentLevel->allTeleportals.empty())
    {
        ConnectTeleportalPaths();
    }
}

void LevelManager::RescanLocalGraphArea(NavBounds bounds, GraphMask graphMask)
{
    if (!UpkeepWanted(*this))
    {
        return;
    }
    // Declares the area walkable on the given graphs without asking the physics, unlike
    // RescanGraphArea.
    pathfinder.QueueGraphUpdate(
        {.bounds = bounds, .updatePhysics = false, .setWalkable = true, .graphMask = graphMask});
    // Set without a choice here, whereas RescanGraphArea leaves it to the caller.
    recreatePathsNextOpportunity = true;
    if (currentLevel && !currentLevel->allTeleportals.empty())
    {
        ConnectTeleportalPaths();
    }
}

void LevelManager::RecreatePaths()
{
    const std::vector<Actor*>* players = BattleUtil::GetPlayers();
    const LevelServices& services = LevelServices::Current();
    // Without a player list or a pathing lookup there is nothing to rebuild. The caller clears its
    // request all the same.
    if (players == nullptr || !services.botPathing)
    {
        return;
    }
    for (Actor* player : *players)
    {
        IBotPathing* bot = player != nullptr ? services.botPathing(*player) : nullptr;
        // A bot that is already working out a path is left alone, and so is one whose path still
        // runs over walkable nodes. Only a path that the graph's changes have cut is made again.
        if (bot != nullptr && !bot->recalculatingPath() && !bot->IsPathOnWalkableNodes())
        {
            bot->CreatePath();
        }
    }
}

}  // namespace GamePlay
