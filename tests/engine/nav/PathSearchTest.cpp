/*
 * Checks the path search of NavWorld on small drawn grids and on seeded random ones. Expected
 * errors, costs and node lists come from hand-worked values, from a separate Dijkstra in
 * Reference, or from a second search that must agree with the first. Costs are whole numbers in
 * which a side step is 1000, so they are compared exactly. A test builds its own worlds, and
 * within one the order matters: walkability is set, connections are calculated, links are added,
 * and the regions are then filled or deliberately left stale before the search runs.
 */
#include "engine/nav/NavWorld.h"

#include "tests/engine/nav/NavTestGrids.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <queue>
#include <random>
#include <string>

namespace dm::engine::nav
{
namespace
{

using testing::AddDrawnGraph;
using testing::CellCentre;

constexpr std::uint64_t kSide = 1000;
constexpr std::uint64_t kDiagonal = 1415;  // 1000 * sqrt(2), rounded up

// The query is taken by value, so a caller can reuse its own copy. Its start and end are
// overwritten here, while mask, tags and penalties pass through as given. The world is not const
// because a search works in buffers and regions the world keeps.
Path Find(NavWorld& world, FloatVector2 from, FloatVector2 to, PathQuery query = {})
{
    query.start = from;
    query.end = to;
    Path path;
    world.Search(query, path);
    return path;
}

// Looks the cell up as a NodeRef of the given graph, so a node at the same spot in another graph
// does not count.
bool Contains(const NavWorld& world, const Path& path, int graph, int x, int z)
{
    const NodeRef wanted = world.Node(graph, x, z);
    return std::find(path.nodes.begin(), path.nodes.end(), wanted) != path.nodes.end();
}

TEST(PathSearch, ShortestPathGoesRoundTheEndOfAWallWithoutCuttingCorners)
{
    NavWorld world;
    const int g = AddDrawnGraph(world, {
                                           ".....#....",
                                           ".....#....",
                                           ".....#....",
                                           ".....#....",
                                           ".....#....",
                                           ".....#....",
                                           ".....#....",
                                           ".....#....",
                                           "..........",
                                           "..........",
                                       });
    const Path path = Find(world, CellCentre(1, 1), CellCentre(8, 1));
    ASSERT_FALSE(path.IsError()) << ToString(path.error);
    // (1,1) to (4,8): 3 diagonals + 4 sides; (4,8)-(5,8)-(6,8); (6,8) to (8,1): 2 diagonals + 5 sides.
    // A diagonal past the wall's end would cut its corner, so both turns take a side step.
    EXPECT_EQ(path.cost, 5 * kDiagonal + 11 * kSide);
    // The wall fills (5,0) to (5,7). A diagonal from (4,7) to (5,8) would pass the blocked (5,7),
    // so it is refused and the path has to stand on (4,8) first; the same holds on the far side
    // for (6,8). Any shortest path therefore contains these three cells, whichever way ties are
    // broken elsewhere.
    EXPECT_TRUE(Contains(world, path, g, 4, 8));
    EXPECT_TRUE(Contains(world, path, g, 5, 8));
    EXPECT_TRUE(Contains(world, path, g, 6, 8));
    EXPECT_EQ(path.nodes.front(), world.Node(g, 1, 1));
    EXPECT_EQ(path.nodes.back(), world.Node(g, 8, 1));
    // The start and end points themselves are the first and last waypoints.
    EXPECT_EQ(path.waypoints.front().x, 1.5f);
    EXPECT_EQ(path.waypoints.back().x, 8.5f);
    // One waypoint per node: the end points replace the first and last node positions and are not
    // added beside them.
    EXPECT_EQ(path.waypoints.size(), path.nodes.size());
}

TEST(PathSearch, TagPenaltiesAndTraversableTagsChooseBetweenCrossingAndDetour)
{
    // The detour takes three diagonals down, two sides and three diagonals up: 6 * 1415 + 2 * 1000
    // = 10490. A penalty of 400 makes the straight way 8400, still cheaper, while 4000 makes it
    // 12000 and the detour wins. The mask holds one bit per tag, so clearing TagMask{2}, which is
    // bit 1, forbids tag 1 whatever its penalty.
    struct Case
    {
        const char* name;
        std::uint32_t penalty;
        TagMask traversable;
        std::uint64_t cost;
        bool crossesTag;
    };
    // Straight along row 0 costs 8000 plus one tag-1 node; the detour over row 3 costs 8490.
    const Case cases[] = {
        {"free tag", 0, kAllTags, 8 * kSide, true},
        {"cheap tag", 400, kAllTags, 8 * kSide + 400, true},
        {"out-of-bounds reluctance", 4000, kAllTags, 6 * kDiagonal + 2 * kSide, false},
        {"tag not traversable", 0, kAllTags & ~TagMask{2}, 6 * kDiagonal + 2 * kSide, false},
    };
    NavWorld world;
    const int g = AddDrawnGraph(world, {
                                           "....1....",
                                           "....1....",
                                           "....1....",
                                           ".........",
                                           ".........",
                                       });
    for (const Case& c : cases)
    {
        PathQuery query;
        query.tagPenalties[1] = c.penalty;
        query.traversableTags = c.traversable;
        const Path path = Find(world, CellCentre(0, 0), CellCentre(8, 0), query);
        ASSERT_FALSE(path.IsError()) << c.name;
        EXPECT_EQ(path.cost, c.cost) << c.name;
        // The cost alone would not show which way was taken, so the tagged cell of row 0 is looked
        // for in the node list as well.
        EXPECT_EQ(Contains(world, path, g, 4, 0), c.crossesTag) << c.name;
    }
}

TEST(PathSearch, FailuresGiveTheErrorResultWithNoNodes)
{
    NavWorld world;
    AddDrawnGraph(world, {
                             "..........",
                             "..#####...",
                             "..#...#...",
                             "..#...#...",
                             "..#####...",
                         });
    // Bounds how far a point may lie from the node it is moved to. The cases at x = -40 and z = 60
    // are tens of units off a grid of 10 by 6, so they fail here instead of being moved to the
    // border.
    world.SetMaxNearestNodeDistance(5.0f);
    struct Case
    {
        const char* name;
        FloatVector2 from;
        FloatVector2 to;
        GraphMask mask;
        PathError error;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The world holds one graph, number 0, so mask 0b10 selects none. The last point is also much
    // farther than 5 from every node, yet BadPoint is expected and not NoEndNode: the coordinates
    // have to be judged before a nearest node is looked for.
    const Case cases[] = {
        {"enclosed target", CellCentre(0, 0), CellCentre(4, 2), kAllGraphs, PathError::Unreachable},
        {"enclosed start", CellCentre(4, 3), CellCentre(9, 0), kAllGraphs, PathError::Unreachable},
        {"no graph in the mask", CellCentre(0, 0), CellCentre(9, 0), 0b10, PathError::EmptyGraphMask},
        {"start far outside", {-40.0f, 0.0f}, CellCentre(9, 0), kAllGraphs, PathError::NoStartNode},
        {"end far outside", CellCentre(0, 0), {0.0f, 60.0f}, kAllGraphs, PathError::NoEndNode},
        {"not a number", {nan, 0.0f}, CellCentre(9, 0), kAllGraphs, PathError::BadPoint},
        {"beyond the coordinate limit", CellCentre(0, 0), {2.0e6f, 0.0f}, kAllGraphs, PathError::BadPoint},
    };
    for (const Case& c : cases)
    {
        PathQuery query;
        query.graphMask = c.mask;
        const Path path = Find(world, c.from, c.to, query);
        EXPECT_EQ(path.error, c.error) << c.name;
        EXPECT_TRUE(path.nodes.empty()) << c.name;
        EXPECT_TRUE(path.waypoints.empty()) << c.name;
    }
}

TEST(PathSearch, AMovingFloorsOwnGraphServesATargetOnTheFloor)
{
    // The main graph has a hole where the floor stood at the start; the floor's graph covers it in
    // the same plane. A search limited to one graph never steps into the other.
    NavWorld world;
    const int main = AddDrawnGraph(world, {
                                              "..........",
                                              "..........",
                                              "...####...",
                                              "...####...",
                                              "...####...",
                                              "...####...",
                                              "..........",
                                          });
    // With its origin at (3, 2) and cells of size 1, floor cell (x, z) lies over main cell (x + 3,
    // z + 2). The 4 by 4 floor fills the hole exactly, so main cell (4,3) is floor cell (1,1).
    const int floor = AddDrawnGraph(world, {"....", "....", "....", "...."}, {3.0f, 2.0f}, 1.0f, "floor");
    const FloatVector2 onFloor = CellCentre(4, 3);

    PathQuery query;
    query.graphMask = NavWorld::MaskOf(floor);
    const Path riding = Find(world, CellCentre(3, 2), onFloor, query);
    ASSERT_FALSE(riding.IsError());
    for (const NodeRef n : riding.nodes)
    {
        EXPECT_EQ(world.GraphOf(n), floor);
    }
    EXPECT_EQ(riding.nodes.back(), world.Node(floor, 1, 1));

    // The end point now lies over blocked main cells. The search must move it to a walkable main
    // node and succeed, not borrow the floor's node that is nearer to the point.
    query.graphMask = NavWorld::MaskOf(main);
    const Path walking = Find(world, CellCentre(0, 0), onFloor, query);
    ASSERT_FALSE(walking.IsError());
    for (const NodeRef n : walking.nodes)
    {
        EXPECT_EQ(world.GraphOf(n), main);
    }
    // The nearest main node to a point over the hole is at the hole's rim.
    EXPECT_FALSE(world.IsWalkable(world.Node(main, 4, 3)));
}

TEST(PathSearch, ACheapCustomConnectionIsTakenAndTheResultStaysOptimal)
{
    NavWorld world;
    const int g = AddDrawnGraph(world, {
                                           "....#.....",
                                           "....#.....",
                                           "....#.....",
                                           "....#.....",
                                           "....#.....",
                                       });
    const NodeRef entry = world.Node(g, 1, 0);
    const NodeRef exit = world.Node(g, 8, 4);
    // The wall fills column 4 from top to bottom, so this link is the sole way across; without it
    // the query would be Unreachable. A link runs one way, from its first node to its second.
    ASSERT_TRUE(world.AddLink(entry, exit, 0));
    world.FloodFill();
    const Path path = Find(world, CellCentre(0, 0), CellCentre(9, 4));
    ASSERT_FALSE(path.IsError());
    // A heuristic that counts only grid distance would put the cells towards the link at too high
    // an estimate, as (1,0) to (9,4) looks far although it costs 1000. The exact cost shows that
    // free links are allowed for.
    EXPECT_EQ(path.cost, 2 * kSide);  // one step to the entry, the link for free, one step on
    ASSERT_EQ(path.nodes.size(), 4u);
    EXPECT_EQ(path.nodes[1], entry);
    EXPECT_EQ(path.nodes[2], exit);
}

TEST(PathSearch, ACustomConnectionMadeOrDroppedBetweenSearchesCountsInTheNextOne)
{
    // Walking from (3,2) to (9,2) costs six steps; a free connection from (0,2) to the end saves three.
    NavWorld world;
    const int g = AddDrawnGraph(world, {
                                           "..........",
                                           "..........",
                                           "..........",
                                           "..........",
                                           "..........",
                                       });
    const int other = AddDrawnGraph(world, {"...."}, {0.0f, 20.0f}, 1.0f, "floor");
    const NodeRef entry = world.Node(g, 0, 2);
    const NodeRef end = world.Node(g, 9, 2);
    struct Step
    {
        // Plain function pointers suffice because the lambdas capture nothing; the two nodes are
        // handed in when the step runs. All steps work on the same world, so each one starts from
        // the links its predecessors left and the order of the table matters.
        const char* name;
        void (*change)(NavWorld&, NodeRef, NodeRef);
        // A search over the other graph alone, none of the connections in its mask, comes between.
        bool elsewhereFirst;
        GraphMask mask;
        std::uint64_t cost;
    };
    auto none = [](NavWorld&, NodeRef, NodeRef) {};
    auto free = [](NavWorld& w, NodeRef a, NodeRef b) { w.AddLink(a, b, 0); };
    // At 9000 the way over the link costs 3 * 1000 + 9000 = 12000, so walking for 6000 wins again.
    // That step also shows that adding a link between the same two nodes replaces the cost: had
    // the free one stayed, the answer would still be 3000. The last step changes nothing and
    // relies on the link made in the step before it.
    const Step steps[] = {
        {"no connection", none, false, kAllGraphs, 6 * kSide},
        {"a free connection made", free, false, kAllGraphs, 3 * kSide},
        {"the connection made dear", [](NavWorld& w, NodeRef a, NodeRef b) { w.AddLink(a, b, 9000); }, false,
         kAllGraphs, 6 * kSide},
        {"dropped", [](NavWorld& w, NodeRef a, NodeRef b) { w.RemoveLink(a, b); }, false, kAllGraphs,
         6 * kSide},
        {"made again, another graph searched first", free, true, kAllGraphs, 3 * kSide},
        {"only the main graph", none, true, NavWorld::MaskOf(g), 3 * kSide},
    };
    for (const Step& step : steps)
    {
        step.change(world, entry, end);
        // This search sees a graph without links. Anything the world worked out from links for
        // that mask must not be reused for the next query, or the free link would be missed or
        // misjudged.
        if (step.elsewhereFirst)
        {
            PathQuery elsewhere;
            elsewhere.graphMask = NavWorld::MaskOf(other);
            const FloatVector2 floor{0.0f, 20.0f};
            ASSERT_FALSE(Find(world, CellCentre(0, 0, floor), CellCentre(3, 0, floor), elsewhere).IsError());
        }
        PathQuery query;
        query.graphMask = step.mask;
        const Path path = Find(world, CellCentre(3, 2), CellCentre(9, 2), query);
        ASSERT_FALSE(path.IsError()) << step.name;
        EXPECT_EQ(path.cost, step.cost) << step.name;
    }
}

// An independent reference: Dijkstra over the drawn walkability with the same cost rules.
struct Reference
{
    // All the vectors are indexed by x + z * width, the same numbering the random test uses for
    // the nodes of its single graph.
    int width;
    int depth;
    bool cutCorners;
    std::vector<bool> walkable;
    std::vector<std::uint32_t> entryCost;  // node penalty plus tag penalty
    // Outgoing links by source cell, as pairs of target cell and cost.
    std::vector<std::vector<std::pair<int, std::uint32_t>>> links;

    // Cells outside the grid count as blocked. The bounds are tested before the index is formed,
    // so callers may pass neighbours of border cells unchecked.
    bool Walk(int x, int z) const
    {
        return x >= 0 && z >= 0 && x < width && z < depth &&
               walkable[static_cast<std::size_t>(x + z * width)];
    }

    // Plain Dijkstra without a heuristic. The maximum of the type means that the target was not
    // reached. The start cell's own entry cost is not charged, so a query from a cell to itself
    // costs 0.
    std::uint64_t Cost(int from, int to) const
    {
        std::vector<std::uint64_t> best(walkable.size(), std::numeric_limits<std::uint64_t>::max());
        using Item = std::pair<std::uint64_t, int>;
        std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
        best[static_cast<std::size_t>(from)] = 0;
        open.push({0, from});
        while (!open.empty())
        {
            // Copied, not bound by reference, because the pop on the next line destroys the top
            // item.
            const auto [d, n] = open.top();
            open.pop();
            // The queue cannot lower an entry in place, so a cheaper way to a cell pushes a second
            // one. An entry whose distance no longer equals the best is such a leftover and is
            // skipped.
            if (d != best[static_cast<std::size_t>(n)])
            {
                continue;
            }
            const int x = n % width;
            const int z = n / width;
            auto relax = [&, dist = d](int m, std::uint64_t step)
            {
                // The entry cost belongs to the cell stepped into. A diagonal into a cell with
                // penalty 200 and tag 1 at 4000 adds 1415 + 4200 = 5615.
                const std::uint64_t nd = dist + step + entryCost[static_cast<std::size_t>(m)];
                if (nd < best[static_cast<std::size_t>(m)])
                {
                    best[static_cast<std::size_t>(m)] = nd;
                    open.push({nd, m});
                }
            };
            for (int dz = -1; dz <= 1; ++dz)
            {
                for (int dx = -1; dx <= 1; ++dx)
                {
                    if ((dx == 0 && dz == 0) || !Walk(x + dx, z + dz))
                    {
                        continue;
                    }
                    if (dx != 0 && dz != 0)
                    {
                        // The two cells a diagonal passes between: from (1,1) to (2,2) they are
                        // (2,1) and (1,2). With corner cutting one of them open is enough; without
                        // it both must be.
                        const bool a = Walk(x + dx, z);
                        const bool b = Walk(x, z + dz);
                        if (cutCorners ? !(a || b) : !(a && b))
                        {
                            continue;
                        }
                    }
                    relax(x + dx + (z + dz) * width, dx != 0 && dz != 0 ? kDiagonal : kSide);
                }
            }
            for (const auto& [m, cost] : links[static_cast<std::size_t>(n)])
            {
                // A link may have been made to a blocked cell. It exists in the list but leads
                // nowhere, so the target is tested here as it is for grid steps.
                if (walkable[static_cast<std::size_t>(m)])
                {
                    relax(m, cost);
                }
            }
        }
        return best[static_cast<std::size_t>(to)];
    }
};

// The cheapest connection from a to b in one graph: a grid step or a custom link; none is the maximum.
std::uint64_t CheapestStep(const NavWorld& world, NodeRef a, NodeRef b)
{
    // The maximum stands for no step at all, so a caller must test for it before adding it to a
    // sum, which would wrap round.
    std::uint64_t best = std::numeric_limits<std::uint64_t>::max();
    int ai = 0;
    int bi = 0;
    // GraphOf returns the graph's number and writes the node's index within that graph. Nodes of
    // different graphs skip the grid part and can be joined by links only.
    const int graph = world.GraphOf(a, &ai);
    if (graph == world.GraphOf(b, &bi))
    {
        const GridGraph& g = *world.Graph(graph);
        for (int d = 0; d < 8; ++d)
        {
            // The connection bit is tested first, so the neighbour's index is formed only for a
            // direction that really leads to a cell. Directions 0 to 3 are sides and 4 to 7
            // diagonals.
            if ((world.Connections(a) & (1u << d)) != 0 &&
                g.IndexOf(g.XOf(ai) + kNeighbourDx[d], g.ZOf(ai) + kNeighbourDz[d]) == bi)
            {
                best = d < 4 ? kSide : kDiagonal;
            }
        }
    }
    for (const NodeLink& link : world.LinksOf(a))
    {
        if (link.to == b)
        {
            // A link can lie beside a grid step between the same cells. A free one next to a side
            // step brings the result from 1000 down to 0, which is also what a shortest path pays.
            best = std::min<std::uint64_t>(best, link.cost);
        }
    }
    return best;
}

TEST(PathSearch, CostsAgreeWithAPlainDijkstraOnRandomGrids)
{
    int reachable = 0;
    for (std::uint32_t seed = 1; seed <= 200; ++seed)
    {
        // The seed alone decides the whole grid, so a failure can be repeated from the seed in its
        // message. The order of the rolls is part of that: adding or moving one changes every
        // later value. The distribution's results may differ between standard libraries.
        std::mt19937 rng(seed);
        auto roll = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        // Rolls in a braced list are evaluated from left to right, so width comes before depth.
        // About a quarter of the grids allow corner cutting.
        Reference ref{roll(2, 30), roll(2, 30), roll(0, 3) == 0, {}, {}, {}};
        const int count = ref.width * ref.depth;
        std::array<std::uint32_t, kTagCount> tagPenalties{};
        tagPenalties[1] = 4000;
        tagPenalties[2] = static_cast<std::uint32_t>(roll(0, 3000));

        NavWorld world;
        GridGraphDef def{
            .name = "random", .width = ref.width, .depth = ref.depth, .cutCorners = ref.cutCorners};
        const int g = world.AddGridGraph(def);
        ASSERT_GE(g, 0);
        const int wallPercent = roll(0, 45);
        ref.walkable.resize(static_cast<std::size_t>(count));
        ref.entryCost.resize(static_cast<std::size_t>(count));
        ref.links.resize(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
        {
            // The world is new and holds one graph, so a NodeRef's value is the cell's index, and
            // the same i serves the reference.
            const NodeRef node{static_cast<std::uint32_t>(i)};
            const bool walk = roll(0, 99) >= wallPercent;
            const auto tag = static_cast<std::uint8_t>(roll(0, 5) < 2 ? roll(1, 2) : 0);
            const auto penalty = static_cast<std::uint32_t>(roll(0, 9) == 0 ? roll(0, 5000) : 0);
            world.SetWalkable(node, walk);
            world.SetTag(node, tag);
            world.SetPenalty(node, penalty);
            ref.walkable[static_cast<std::size_t>(i)] = walk;
            ref.entryCost[static_cast<std::size_t>(i)] = penalty + tagPenalties[tag];
        }
        // Changing cells one by one does not update the connections between them, so they are
        // worked out once after the last cell is set. Skipping this would leave the search walking
        // a different grid from the reference.
        world.MutableGraph(g)->CalculateAllConnections();
        // A few custom connections, some of them free shortcuts across the grid.
        for (int k = roll(0, 4); k > 0; --k)
        {
            const int a = roll(0, count - 1);
            const int b = roll(0, count - 1);
            const auto cost = static_cast<std::uint32_t>(roll(0, 1) == 0 ? 0 : roll(0, 20000));
            // The link goes into the reference only if the world accepted it, which keeps the two
            // in step. Either end may be a blocked cell.
            if (a != b && world.AddLink(NodeRef{static_cast<std::uint32_t>(a)},
                                        NodeRef{static_cast<std::uint32_t>(b)}, cost))
            {
                ref.links[static_cast<std::size_t>(a)].push_back({b, cost});
            }
        }
        world.FloodFill();

        std::vector<int> open;
        for (int i = 0; i < count; ++i)
        {
            if (ref.walkable[static_cast<std::size_t>(i)])
            {
                open.push_back(i);
            }
        }
        if (open.size() < 2)
        {
            continue;
        }
        for (int trial = 0; trial < 3; ++trial)
        {
            // Start and end are drawn from open cells only, because the reference does not move a
            // blocked point to a nearby node as the search does. Both may be the same cell; the
            // expected cost is then 0.
            const int from = open[static_cast<std::size_t>(roll(0, static_cast<int>(open.size()) - 1))];
            const int to = open[static_cast<std::size_t>(roll(0, static_cast<int>(open.size()) - 1))];
            PathQuery query;
            query.start = world.Position(NodeRef{static_cast<std::uint32_t>(from)});
            query.end = world.Position(NodeRef{static_cast<std::uint32_t>(to)});
            query.tagPenalties = tagPenalties;
            Path path;
            world.Search(query, path);
            const std::uint64_t expected = ref.Cost(from, to);
            // The reference found no way, so the search must report Unreachable too. Such trials
            // are not counted as reachable.
            if (expected == std::numeric_limits<std::uint64_t>::max())
            {
                EXPECT_EQ(path.error, PathError::Unreachable) << "seed " << seed;
                continue;
            }
            ++reachable;
            ASSERT_FALSE(path.IsError()) << "seed " << seed << ": " << ToString(path.error);
            EXPECT_EQ(path.cost, expected) << "seed " << seed;
            // The node list itself is a connected chain worth the reported cost.
            std::uint64_t sum = 0;
            for (std::size_t i = 1; i < path.nodes.size(); ++i)
            {
                // A right total with a wrong node list would pass the check above, so the list is
                // priced again step by step. The first node's entry cost is left out, as in the
                // reference.
                const std::uint64_t step = CheapestStep(world, path.nodes[i - 1], path.nodes[i]);
                ASSERT_NE(step, std::numeric_limits<std::uint64_t>::max()) << "seed " << seed;
                sum += step + ref.entryCost[path.nodes[i].value];
            }
            EXPECT_EQ(sum, path.cost) << "seed " << seed;
        }
    }
    // There are at most 200 * 3 = 600 trials, so more than half of them must really have compared
    // a cost.
    EXPECT_GT(reachable, 300);  // the sample is not mostly failures
}

// The search once with the regions just filled and once with them stale (a node set to what it was
// marks them so), which must give the same answer.
void ExpectStaleRegionsAgree(NavWorld& world, const PathQuery& query, const std::string& what)
{
    // The regions are filled first so that the first search has current ones; the change to node 0
    // then marks them stale for the second. Swapping the two would compare like with like.
    world.FloodFill();
    Path current;
    world.Search(query, current);
    const NodeRef any{0};
    world.SetWalkable(any, world.IsWalkable(any));
    Path stale;
    world.Search(query, stale);
    EXPECT_EQ(stale.error, current.error) << what;
    // The node lists must be identical, not just equally cheap, so stale regions may not alter how
    // ties are broken either.
    EXPECT_EQ(stale.nodes, current.nodes) << what;
    EXPECT_EQ(stale.cost, current.cost) << what;
}

TEST(PathSearch, StaleRegionsGiveTheAnswersOfCurrentOnes)
{
    // From (0,0) the walkable area is only 11 cells, closed off by the walls of columns 1 to 3,
    // column 5 and row 4, so there both ends lie in small areas and a search from either side soon
    // runs out.
    struct Case
    {
        const char* name;
        FloatVector2 from;
        FloatVector2 to;
        bool linkIntoPocket;
        PathError error;
    };
    // Pockets of one cell at (2,1), of four at (6..7, 1..2), and of twenty at (1..5, 5..8); the open
    // right side is large enough for a search to go on long before it gives up.
    const Case cases[] = {
        {"end in a one-cell pocket", CellCentre(12, 5), CellCentre(2, 1), false, PathError::Unreachable},
        {"end in a small pocket", CellCentre(12, 5), CellCentre(7, 2), false, PathError::Unreachable},
        {"start and end in one pocket", CellCentre(6, 1), CellCentre(7, 2), false, PathError::None},
        {"start in the pocket", CellCentre(7, 2), CellCentre(12, 5), false, PathError::Unreachable},
        {"a link leads into the pocket", CellCentre(12, 5), CellCentre(6, 1), true, PathError::None},
        {"end in a large pocket", CellCentre(12, 5), CellCentre(3, 6), false, PathError::Unreachable},
        {"end in a pocket, start in a small area", CellCentre(0, 0), CellCentre(7, 2), false,
         PathError::Unreachable},
    };
    for (const Case& c : cases)
    {
        NavWorld world;
        const int g = AddDrawnGraph(world, {
                                               ".###.####.......",
                                               ".#.#.#..#.......",
                                               ".###.#..#.......",
                                               ".....####.......",
                                               "#######.........",
                                               "#.....#.........",
                                               "#.....#.........",
                                               "#.....#.........",
                                               "#.....#.........",
                                               "#######.........",
                                           });
        if (c.linkIntoPocket)
        {
            // The link starts in the far corner of the open side and is the only way into the
            // pocket. It lands on (7,2), one diagonal from the target (6,1), so a check that looks
            // only at the pocket's grid connections would wrongly give up.
            ASSERT_TRUE(world.AddLink(world.Node(g, 15, 9), world.Node(g, 7, 2), 40000));
        }
        PathQuery query;
        query.start = c.from;
        query.end = c.to;
        ExpectStaleRegionsAgree(world, query, c.name);
        // The second search above may have filled the regions, so they are marked stale again to
        // check the expected error from that state. The agreement check alone would pass if both
        // searches were wrong alike.
        world.SetWalkable(NodeRef{0}, world.IsWalkable(NodeRef{0}));
        Path path;
        world.Search(query, path);
        EXPECT_EQ(path.error, c.error) << c.name;
    }
    // Random walls make many small pockets; links and cells changed without recalculating their
    // neighbours' connections lead into some of them.
    for (std::uint32_t seed = 1; seed <= 60; ++seed)
    {
        std::mt19937 rng(seed);
        auto roll = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        NavWorld world;
        GridGraphDef def{
            .name = "random", .width = roll(3, 20), .depth = roll(3, 20), .cutCorners = roll(0, 1) == 1};
        const int g = world.AddGridGraph(def);
        ASSERT_GE(g, 0);
        const int count = def.width * def.depth;
        const int wallPercent = roll(20, 50);
        for (int i = 0; i < count; ++i)
        {
            world.SetWalkable(NodeRef{static_cast<std::uint32_t>(i)}, roll(0, 99) >= wallPercent);
        }
        world.MutableGraph(g)->CalculateAllConnections();
        for (int k = roll(0, 3); k > 0; --k)
        {
            // No recalculation follows, on purpose, so stored connections and walkability can
            // disagree around these cells, and the regions must cope with that.
            world.SetWalkable(NodeRef{static_cast<std::uint32_t>(roll(0, count - 1))}, roll(0, 1) == 1);
        }
        for (int k = roll(0, 3); k > 0; --k)
        {
            // The result is ignored: the same world answers both searches, so a refused link
            // changes nothing in the comparison.
            world.AddLink(NodeRef{static_cast<std::uint32_t>(roll(0, count - 1))},
                          NodeRef{static_cast<std::uint32_t>(roll(0, count - 1))},
                          static_cast<std::uint32_t>(roll(0, 5000)));
        }
        for (int trial = 0; trial < 8; ++trial)
        {
            PathQuery query;
            // Any cell may be picked, blocked ones included. The search then works from a nearby
            // node or fails, and either outcome has to be the same in both runs.
            query.start = world.Position(NodeRef{static_cast<std::uint32_t>(roll(0, count - 1))});
            query.end = world.Position(NodeRef{static_cast<std::uint32_t>(roll(0, count - 1))});
            ExpectStaleRegionsAgree(world, query, "seed " + std::to_string(seed));
        }
    }
}

// Failures told soon leave the regions stale (only a second one with nothing changed between fills
// them): through a script of changes and searches, some with no change between them, each answer is
// the one a search with the regions just filled gives, and so are the regions read at the end.
TEST(PathSearch, SearchesThatFailSoonAnswerAsOnesWithFilledRegions)
{
    const std::vector<std::string> rows{
        "..............", ".###......###.", ".#.#......#.#.", ".###......###.", "..............",
    };
    // Both worlds go through the same changes. One is filled after each change, the other is left
    // to fill its regions when its own searches need them.
    NavWorld quick;
    NavWorld filled;
    for (NavWorld* world : {&quick, &filled})
    {
        AddDrawnGraph(*world, rows);
    }
    const FloatVector2 open = CellCentre(6, 0);
    const FloatVector2 left = CellCentre(2, 2);
    const FloatVector2 right = CellCentre(11, 2);
    const auto setCell = [](int x, int z, bool walkable)
    {
        // The inner lambda outlives this call inside a step, so it copies x, z and walkable;
        // references would dangle.
        return [=](NavWorld& w)
        {
            // The cell's walkability comes first and the recalculation after it, since the
            // connections around the cell are derived from the new value.
            w.SetWalkable(w.Node(0, x, z), walkable);
            w.RecalculateCell(w.Node(0, x, z));
        };
    };
    // A cell set to what it was: the regions are stale, though nothing changed.
    const auto stale = [](NavWorld& w) { w.SetWalkable(NodeRef{0}, w.IsWalkable(NodeRef{0})); };
    const auto none = [](NavWorld&) {};
    struct Step
    {
        const char* what;
        std::function<void(NavWorld&)> change;
        FloatVector2 from;
        FloatVector2 to;
        PathError error;
    };
    // Opening (2,3) joins the left pocket at (2,2) to the open bottom row, and (11,1) does the
    // same for the right one through the top row. Steps that change one pocket and ask about the
    // other catch a failure remembered too broadly: the next, unchanged query must still notice
    // the opening. Removing the links at (11,2) must also drop the one that ends there, or the
    // following step would get in.
    const std::vector<Step> steps{
        {"into the left pocket", stale, open, left, PathError::Unreachable},
        {"again, unchanged", none, open, left, PathError::Unreachable},
        {"into the right one", none, open, right, PathError::Unreachable},
        {"the left opened, the right asked", setCell(2, 3, true), open, right, PathError::Unreachable},
        {"then into the left, unchanged", none, open, left, PathError::None},
        {"the left closed, the right asked", setCell(2, 3, false), open, right, PathError::Unreachable},
        {"then into the left, unchanged", none, open, left, PathError::Unreachable},
        {"a link into the right", [](NavWorld& w) { w.AddLink(w.Node(0, 9, 2), w.Node(0, 11, 2), 0); }, open,
         right, PathError::None},
        {"the link gone, out of the right", [](NavWorld& w) { w.RemoveAllLinks(w.Node(0, 11, 2)); }, right,
         open, PathError::Unreachable},
        {"then into the right, unchanged", none, open, right, PathError::Unreachable},
        {"the right opened", setCell(11, 1, true), left, open, PathError::Unreachable},
        {"then into the right, unchanged", none, open, right, PathError::None},
    };
    for (const Step& step : steps)
    {
        step.change(quick);
        step.change(filled);
        // Only this world is filled here. Filling the other as well would hide the very path
        // through the code that the test is about.
        filled.FloodFill();
        const Path a = Find(quick, step.from, step.to);
        const Path b = Find(filled, step.from, step.to);
        EXPECT_EQ(a.error, step.error) << step.what;
        EXPECT_EQ(b.error, step.error) << step.what;
        EXPECT_EQ(a.nodes, b.nodes) << step.what;
        EXPECT_EQ(a.cost, b.cost) << step.what;
    }
    for (int i = 0; i < quick.TotalNodeCount(); ++i)
    {
        const NodeRef node{static_cast<std::uint32_t>(i)};
        // The region numbers themselves must match, not just the grouping of cells, although the
        // two worlds filled them at different times.
        EXPECT_EQ(quick.Region(node), filled.Region(node)) << "node " << i;
    }
}

TEST(PathSearch, TheSameQueryGivesTheSameNodesEveryTime)
{
    NavWorld world;
    AddDrawnGraph(world, {
                             "..........",
                             "..........",
                             "..........",
                             "..........",
                         });
    // On this open grid three diagonals and six side steps can come in any order, which gives 84
    // routes of equal cost 10245. Getting the same one each time means that ties are broken by a
    // fixed rule and not by what an earlier search left in the world's buffers.
    Path first = Find(world, CellCentre(0, 0), CellCentre(9, 3));
    for (int i = 0; i < 5; ++i)
    {
        const Path again = Find(world, CellCentre(0, 0), CellCentre(9, 3));
        EXPECT_EQ(again.nodes, first.nodes);
    }
}

}  // namespace
}  // namespace dm::engine::nav
