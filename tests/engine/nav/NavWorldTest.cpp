/*
 * Drives NavWorld through its public calls and compares the outcome with expected values worked
 * out by hand or by slower loops in the tests themselves. Graphs enter through AddGridGraph or the
 * drawn grids, changes come from setters, scans, links and the work queue, and results are read
 * back as walkability, tags, connections, regions, nearest nodes and hashes. Setters act at once
 * but leave connections stale until a recalculation, while queued updates wait for FlushWork.
 * Regions are brought up to date when they are read. The random tests use fixed seeds, and their
 * failure messages carry the grid size, round or seed that broke.
 */
#include "engine/nav/NavWorld.h"
#include "engine/physics/PhysicsWorld.h"

#include "tests/engine/nav/NavTestGrids.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <vector>

namespace dm::engine::nav
{
namespace
{

using testing::AddDrawnGraph;
using testing::CellCentre;

// Layers are plain indices on a collider, but the scan settings take bit masks, so these are
// shifted (1u << kFloorLayer is 8) wherever a floorMask or obstacleMask is filled in.
constexpr int kFloorLayer = 3;
constexpr int kObstacleLayer = 8;

// Gives back the collider handle so that a test can take the box away again. The body handle is
// dropped, so a test that needs to move its boxes has to create the bodies itself and keep their
// handles.
physics::ColliderHandle AddBox(physics::PhysicsWorld& physics, FloatVector2 centre, FloatVector2 size,
                               int layer)
{
    const physics::BodyHandle body = physics.CreateBody({.position = centre});
    return physics.AddCollider(body, {.shape = physics::ShapeKind::Box, .size = size, .layer = layer});
}

// ToMm has to agree with widening the float to double, multiplying by 1000 and calling llround.
// The widening matters: the product is then rounded from the float's exact value, so 1.2345f,
// which is stored slightly above 1.2345, gives 1235 and its negative gives -1235.
TEST(NavWorld, MillimetresRoundHalfAwayFromZeroLikeLlround)
{
    // The list pairs values with their negatives, because rounding half away from zero must be
    // symmetric, and ends with the floats just nearer zero than half a millimetre, which a
    // rounding that adds 0.5 carelessly could push up.
    const float cases[] = {0.0f,
                           -0.0f,
                           0.0005f,
                           -0.0005f,
                           0.0015f,
                           -0.0025f,
                           1.2345f,
                           -1.2345f,
                           999999.9f,
                           -999999.9f,
                           1.0e6f,
                           -1.0e6f,
                           3.0e12f,
                           -3.0e12f,
                           1.0e20f,
                           -1.0e20f,
                           std::nextafter(0.0005f, 0.0f),
                           std::nextafter(-0.0005f, 0.0f)};
    for (const float v : cases)
    {
        EXPECT_EQ(ToMm(v), std::llround(static_cast<double>(v) * 1000.0)) << v;
    }
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> any(-1.0e6f, 1.0e6f);
    // Whole numbers of half millimetres: an odd draw such as 3 becomes about 0.0015, or 1.5 mm,
    // which lies at the rounding boundary, while an even draw lies on a whole millimetre. The
    // range of two million halves keeps these values within 1000 units of zero, where floats are
    // still fine enough to tell neighbouring halves apart.
    std::uniform_int_distribution<int> halves(-2000000, 2000000);
    for (int i = 0; i < 20000; ++i)
    {
        // Uniform values, and values on (or a float beside) a half millimetre.
        const float half = static_cast<float>(halves(rng)) * 0.0005f;
        for (const float v : {any(rng), half, std::nextafter(half, 0.0f), std::nextafter(half, 2.0e6f)})
        {
            ASSERT_EQ(ToMm(v), std::llround(static_cast<double>(v) * 1000.0)) << v;
        }
    }
}

// A refused definition must return -1, explain itself in the error string and leave the world
// without a graph. A fresh world for each case keeps one wrongly accepted graph from disturbing
// the count checked in the next.
TEST(NavWorld, RefusesBadGraphDefinitions)
{
    struct Case
    {
        const char* name;
        GridGraphDef def;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each definition has one reason to be refused and is otherwise ordinary. The origin case
    // depends on the far side and not on the start: 999990 is below a million, but 100 cells of
    // the default size 1 reach 1000090.
    const Case cases[] = {
        {"zero width", {.width = 0, .depth = 4}},
        {"negative depth", {.width = 4, .depth = -1}},
        {"side too long", {.width = 4096, .depth = 1}},
        {"too many nodes", {.width = 2048, .depth = 2048}},
        {"zero node size", {.width = 4, .depth = 4, .nodeSize = 0.0f}},
        {"node size not a number", {.width = 4, .depth = 4, .nodeSize = nan}},
        {"origin not a number", {.origin = {nan, 0.0f}, .width = 4, .depth = 4}},
        {"reaching past the limit", {.origin = {999990.0f, 0.0f}, .width = 100, .depth = 4}},
        {"name too long", {.name = std::string(65, 'x'), .width = 4, .depth = 4}},
        {"negative collision diameter", {.width = 4, .depth = 4, .scan = {.collisionDiameter = -1.0f}}},
    };
    for (const Case& c : cases)
    {
        NavWorld world;
        std::string error;
        EXPECT_EQ(world.AddGridGraph(c.def, &error), -1) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_EQ(world.GraphCount(), 0) << c.name;
    }
    // Graph indices are handed out from 0 in the order of adding, which the loop checks on its way
    // to the limit. The error pointer may be left out, as it is here. The message checked below
    // also ties kMaxGraphs to 32, so raising the constant means changing that text.
    NavWorld full;
    for (int i = 0; i < kMaxGraphs; ++i)
    {
        ASSERT_EQ(full.AddGridGraph({.width = 2, .depth = 2}), i);
    }
    std::string error;
    EXPECT_EQ(full.AddGridGraph({.width = 2, .depth = 2}, &error), -1);
    EXPECT_EQ(error, "already 32 graphs");
}

// The drawings list rows from z = 0 upwards with x running to the right; '#' is a blocked cell and
// '1' an open cell with tag 1. With cells of size 1, cell (x, z) has its centre at (x + 0.5, z +
// 0.5), and the distances behind the expected nodes are measured to those centres.
TEST(NavWorld, NearestNodeFollowsTheConstraint)
{
    NavWorld world;
    const int main = AddDrawnGraph(world, {
                                              "...#",
                                              "..##",
                                              "#..1",
                                          });
    const int other = AddDrawnGraph(world, {"..", ".."}, {20.0f, 0.0f}, 1.0f, "other");
    struct Case
    {
        const char* name;
        FloatVector2 point;
        NearestConstraint constraint;
        NodeRef expected;
    };
    // Two cases worth tracing: from (-50, 2.5) the cell in the same row is blocked, and (0, 1) at
    // a squared distance of 50.5² + 1 = 2551.25 beats (1, 2) at 51.5² = 2652.25. With the mask set
    // to the main graph, (19, 0.5) goes to (3, 2) at 244.25 and not to (2, 0) at 272.25. The tag
    // filter clears bit 1, which is tag 1, so the point on the '1' cell moves one cell left.
    const Case cases[] = {
        {"inside a walkable cell", {1.2f, 1.7f}, {}, world.Node(main, 1, 1)},
        {"on a blocked cell", {3.4f, 0.5f}, {}, world.Node(main, 2, 0)},
        {"blocked allowed", {3.4f, 0.5f}, {.walkableOnly = false}, world.Node(main, 3, 0)},
        {"tag filter", {3.5f, 2.5f}, {.tags = kAllTags & ~TagMask{2}}, world.Node(main, 2, 2)},
        {"far left of the grid", {-50.0f, 2.5f}, {}, world.Node(main, 0, 1)},
        {"closer graph wins", {19.0f, 0.5f}, {}, world.Node(other, 0, 0)},
        {"graph mask", {19.0f, 0.5f}, {.graphMask = NavWorld::MaskOf(main)}, world.Node(main, 3, 2)},
        {"beyond the distance limit", {-50.0f, 2.5f}, {.maxDistance = 10.0f}, NodeRef{}},
        {"within the distance limit", {3.4f, 0.5f}, {.maxDistance = 1.0f}, world.Node(main, 2, 0)},
        {"negative limit", {1.2f, 1.7f}, {.maxDistance = -1.0f}, NodeRef{}},
        {"not a number", {std::numeric_limits<float>::quiet_NaN(), 0.0f}, {}, NodeRef{}},
    };
    for (const Case& c : cases)
    {
        const NearestNode found = world.GetNearest(c.point, c.constraint);
        EXPECT_EQ(found.node, c.expected) << c.name;
        // An empty result carries no node whose position could be looked up, so the position is
        // compared just for the cases that found one.
        if (found)
        {
            EXPECT_EQ(found.position, world.Position(found.node)) << c.name;
        }
    }
}

// The one blocked cell is (1, 1), which makes it a diagonal neighbour of (2, 2) and a side cell of
// the steps (0, 1) to (1, 0) and (2, 1) to (1, 2). The cell (3, 3) is far enough from it and from
// the border to keep its eight connections.
TEST(NavWorld, ConnectionsSkipBlockedCornersAndTheBorder)
{
    NavWorld world;
    const int g = AddDrawnGraph(world, {
                                           ".....",
                                           ".#...",
                                           ".....",
                                           ".....",
                                           ".....",
                                       });
    auto node = [&](int x, int z) { return world.Node(g, x, z); };
    EXPECT_TRUE(world.HasAllEightConnections(node(3, 3)));
    EXPECT_FALSE(world.HasAllEightConnections(node(0, 2)));  // on the border
    EXPECT_FALSE(world.HasAllEightConnections(node(2, 2)));  // a blocked diagonal neighbour
    // A diagonal step needs both side cells: these two would cut the blocked cell's corner.
    EXPECT_FALSE(world.HasConnection(node(0, 1), node(1, 0)));
    EXPECT_FALSE(world.HasConnection(node(2, 1), node(1, 2)));
    EXPECT_TRUE(world.HasConnection(node(2, 1), node(3, 2)));

    // Walkability alone leaves the connections until the cell is recalculated.
    world.SetWalkable(node(1, 1), true);
    EXPECT_FALSE(world.HasConnection(node(0, 1), node(1, 0)));
    // Recalculating (1, 1) also has to rewrite the connections of the cells around it: the two
    // checks that follow read connections held by (0, 1) and (2, 2), not by the cell that was
    // passed in.
    world.RecalculateCell(node(1, 1));
    EXPECT_TRUE(world.HasConnection(node(0, 1), node(1, 0)));
    EXPECT_TRUE(world.HasAllEightConnections(node(2, 2)));
}

// Random grids against the rules written out cell by cell: the connections (both corner rules, the
// border, partial recalculation) and the nearest node (its distance is the least over every node the
// constraint allows, a point on a cell border goes to the cell it lies in).
TEST(NavWorld, ConnectionsAndNearestNodesMatchTheirRulesOnRandomGrids)
{
    std::mt19937 rng(11);
    for (const bool cutCorners : {false, true})
    {
        for (int round = 0; round < 20; ++round)
        {
            // Sides run from 1 to 9, so grids one cell wide or deep come up too, where the border
            // is on both sides of a cell at once and no diagonal exists.
            const int w = 1 + static_cast<int>(rng() % 9);
            const int d = 1 + static_cast<int>(rng() % 9);
            NavWorld world;
            const int g = world.AddGridGraph({.origin = {-1.5f, 2.0f},
                                              .width = w,
                                              .depth = d,
                                              .nodeSize = 0.5f,
                                              .cutCorners = cutCorners});
            ASSERT_EQ(g, 0);
            // Setting cells straight on the graph leaves the connections as they were when it was
            // added. That gives the partial recalculation below something stale to correct inside
            // its rectangle and to leave alone outside it.
            GridGraph& graph = *world.MutableGraph(g);
            for (int i = 0; i < graph.NodeCount(); ++i)
            {
                graph.SetWalkable(i, rng() % 3 != 0);
                graph.SetTag(i, static_cast<std::uint8_t>(rng() % 2));
            }
            // The range test comes first because IndexOf is meaningful just for cells of the grid.
            // A cell beyond the border therefore counts as blocked, which is how the border rule
            // enters the expected connections.
            auto open = [&](int x, int z)
            { return graph.InRange(x, z) && graph.Walkable(graph.IndexOf(x, z)); };
            // The cells of the rectangle (clamped to the grid) against the rules; the rest left as they
            // were.
            auto check = [&](int xMin, int zMin, int xMax, int zMax, const std::vector<std::uint8_t>& before)
            {
                for (int z = 0; z < d; ++z)
                {
                    for (int x = 0; x < w; ++x)
                    {
                        const int i = graph.IndexOf(x, z);
                        // A partial recalculation must not touch cells outside its rectangle, so
                        // those are held against the bytes copied beforehand, whether or not these
                        // fit the current walkability.
                        if (x < xMin || x > xMax || z < zMin || z > zMax)
                        {
                            EXPECT_EQ(graph.Connections(i), before[static_cast<std::size_t>(i)])
                                << w << " x " << d << " outside at " << x << ", " << z;
                            continue;
                        }
                        unsigned expected = 0;
                        // The cell's own state is part of the loop condition, so a blocked cell
                        // expects no connections at all, even towards open neighbours.
                        for (int k = 0; open(x, z) && k < 8; ++k)
                        {
                            const bool there = open(x + kNeighbourDx[k], z + kNeighbourDz[k]);
                            // Directions 0 to 3 are the straight steps and 4 to 7 the diagonals.
                            // Diagonal k lies between the straight steps k - 4 and (k - 3) % 4:
                            // for k = 4 these are 0 and 1, and for k = 7 they are 3 and, wrapping
                            // round, 0. The order of kNeighbourDx and kNeighbourDz has to keep to
                            // this.
                            const bool sideA =
                                k >= 4 && open(x + kNeighbourDx[k - 4], z + kNeighbourDz[k - 4]);
                            const bool sideB =
                                k >= 4 && open(x + kNeighbourDx[(k - 3) % 4], z + kNeighbourDz[(k - 3) % 4]);
                            // With corner cutting, one open side cell is enough for a diagonal
                            // step; without it both must be open. Even when cutting corners, a
                            // diagonal between two blocked side cells stays closed.
                            const bool corner = k < 4 || (cutCorners ? (sideA || sideB) : (sideA && sideB));
                            expected |= there && corner ? 1u << k : 0u;
                        }
                        EXPECT_EQ(graph.Connections(i), expected)
                            << w << " x " << d << " at " << x << ", " << z
                            << (cutCorners ? " cutting corners" : "");
                    }
                }
            };
            auto connections = [&]
            {
                const auto bytes = graph.ConnectionBytes();
                return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
            };
            // Part of the grid first (reaching past its border or not), then all of it, as updates and
            // relinks do.
            const int xMin = static_cast<int>(rng() % static_cast<unsigned>(w + 2)) - 1;
            // Starts lie between -1 and the side length, and the ends 0 to 3 cells further on. A
            // rectangle can thus hang over either border or lie wholly past the far one, in which
            // case no cell may change.
            const int zMin = static_cast<int>(rng() % static_cast<unsigned>(d + 2)) - 1;
            const int xMax = xMin + static_cast<int>(rng() % 4);
            const int zMax = zMin + static_cast<int>(rng() % 4);
            std::vector<std::uint8_t> before = connections();
            graph.CalculateConnections(xMin, zMin, xMax, zMax);
            check(xMin, zMin, xMax, zMax, before);
            before = connections();
            graph.CalculateAllConnections();
            check(0, 0, w - 1, d - 1, before);
            for (int q = 0; q < 30; ++q)
            {
                // Points fall on a raster of 0.005 around and over the grid, whose cells are 0.5
                // wide, so some of them land exactly on cell borders and at equal distances from
                // several centres.
                const FloatVector2 p{-3.0f + static_cast<float>(rng() % 1200) * 0.005f,
                                     0.5f + static_cast<float>(rng() % 1000) * 0.005f};
                const NearestConstraint constraint{.walkableOnly = rng() % 2 == 0,
                                                   .tags = rng() % 3 == 0 ? TagMask{1} : kAllTags};
                // The largest value stands for no node found yet, and still holding it after the
                // loop means that the constraint allows none. Distances are squared whole
                // millimetres, so the comparison with the search result can be exact.
                std::int64_t least = std::numeric_limits<std::int64_t>::max();
                for (int i = 0; i < graph.NodeCount(); ++i)
                {
                    if ((!constraint.walkableOnly || graph.Walkable(i)) &&
                        (constraint.tags & (TagMask{1} << graph.Tag(i))) != 0)
                    {
                        least = std::min(least, DistanceSquared(ToMm(p), graph.PositionMm(i)));
                    }
                }
                const NearestNode found = world.GetNearest(p, constraint);
                if (least == std::numeric_limits<std::int64_t>::max())
                {
                    EXPECT_FALSE(found);
                    continue;
                }
                ASSERT_TRUE(found);
                // The distance is compared and not the node, since several nodes can be equally
                // near. The second check measures from the returned node again, so a right
                // distance paired with a wrong node is caught as well.
                EXPECT_EQ(found.distanceSquaredMm, least);
                EXPECT_EQ(DistanceSquared(ToMm(p), world.PositionMm(found.node)), least);
                EXPECT_EQ(found.position, world.Position(found.node));
            }
        }
    }
    NavWorld world;
    // The point (1, 1) is equally far from the four centres, and (1, 0.5) from two. The tie goes
    // to the cell that starts at the border, the one with the higher index, because that is the
    // cell the point counts as lying in.
    const int g = AddDrawnGraph(world, {"..", ".."});
    EXPECT_EQ(world.GetNearest({1.0f, 1.0f}).node, world.Node(g, 1, 1));
    EXPECT_EQ(world.GetNearest({1.0f, 0.5f}).node, world.Node(g, 1, 0));
}

// The pattern throughout is to remember the serial, make a change and ask whether a rectangle of
// cells, given as xMin, zMin, xMax, zMax with both ends included, may have been touched since. An
// answer of true may be too cautious, but false has to be reliable for a caller that keeps results
// based on those cells.
TEST(NavWorld, ChangesSinceASerialAreToldByTheCellsTheyMayHaveTouched)
{
    NavWorld world;
    const int g = AddDrawnGraph(world, std::vector<std::string>(10, ".........."));
    const int other = AddDrawnGraph(world, {"..", ".."}, {20.0f, 0.0f}, 1.0f, "other");
    std::uint64_t mark = world.ChangeSerial();
    EXPECT_FALSE(world.ChangedSince(mark, g, 0, 0, 9, 9));
    world.SetTag(world.Node(g, 5, 5), 3);
    EXPECT_TRUE(world.ChangedSince(mark, g, 5, 5, 5, 5));
    EXPECT_TRUE(world.ChangedSince(mark, g, 3, 3, 5, 5));  // ends included
    EXPECT_FALSE(world.ChangedSince(mark, g, 6, 0, 9, 9));
    EXPECT_FALSE(world.ChangedSince(mark, other, 0, 0, 9, 9));

    // An update touches its cells and the ring whose connections it recalculates; a cell its
    // neighbours' connections.
    mark = world.ChangeSerial();
    // The bounds are the single point at the centre of (2, 2), so one cell is blocked and the ring
    // makes the touched cells 1 to 3 on both axes. That is why a rectangle starting at 3 sees the
    // change and one starting at x = 4 does not.
    world.QueueGraphUpdate(
        {.bounds = {CellCentre(2, 2), CellCentre(2, 2)}, .updatePhysics = false, .setWalkable = false});
    world.FlushWork();
    EXPECT_TRUE(world.ChangedSince(mark, g, 3, 3, 9, 9));
    EXPECT_FALSE(world.ChangedSince(mark, g, 4, 0, 9, 9));
    mark = world.ChangeSerial();
    // Here the touched cells are 6 to 8 on both axes: the rectangle from 8 shares a corner with
    // them, and the one ending at x = 5 stops one column short.
    world.RecalculateCell(world.Node(g, 7, 7));
    EXPECT_TRUE(world.ChangedSince(mark, g, 8, 8, 9, 9));
    EXPECT_FALSE(world.ChangedSince(mark, g, 0, 0, 5, 9));

    // Links, the layout and a graph handed out count as touching everything.
    const std::function<void()> everything[] = {
        [&] { world.AddLink(world.Node(other, 0, 0), world.Node(other, 1, 1), 1); },
        [&] { world.RemoveAllLinks(world.Node(other, 1, 1)); },
        [&] { world.MutableGraph(other); },
        [&] { world.AddGridGraph({.width = 2, .depth = 2}); },
    };
    // None of these changes is made to a cell of the first graph, yet its corner must be told as
    // touched. Handing out a mutable graph counts even when nothing is written, because writes
    // made through it afterwards cannot be seen by the world.
    for (const auto& change : everything)
    {
        mark = world.ChangeSerial();
        change();
        EXPECT_TRUE(world.ChangedSince(mark, g, 0, 0, 0, 0));
    }
    // A link call that changes nothing touches nothing.
    mark = world.ChangeSerial();
    EXPECT_FALSE(world.RemoveLink(world.Node(g, 0, 0), world.Node(g, 1, 1)));
    EXPECT_FALSE(world.ChangedSince(mark, g, 0, 0, 9, 9));
    // Too many changes since to tell: told as touched.
    mark = world.ChangeSerial();
    // The record of changes is finite. Asked about the mark before these 40 calls, the world can
    // no longer list what happened and answers true even for the far corner, while the last 20
    // serials are still known cell by cell and leave that corner untouched.
    for (int i = 0; i < 40; ++i)
    {
        world.SetPenalty(world.Node(g, 9, 9), static_cast<std::uint32_t>(i));
    }
    EXPECT_TRUE(world.ChangedSince(mark, g, 0, 0, 0, 0));
    EXPECT_FALSE(world.ChangedSince(world.ChangeSerial() - 20, g, 0, 0, 0, 0));
}

TEST(NavWorld, ScanReadsFloorsAndObstaclesFromThePhysicsWorld)
{
    physics::PhysicsWorld physics;
    AddBox(physics, {5.0f, 2.0f}, {10.0f, 4.0f}, kFloorLayer);  // floor over x 0..10, y 0..4
    AddBox(physics, {5.0f, 2.0f}, {0.8f, 0.8f}, kObstacleLayer);
    NavWorld world;
    const int g = world.AddGridGraph({.width = 12,
                                      .depth = 4,
                                      .scan = {.obstacleMask = 1u << kObstacleLayer,
                                               .collisionDiameter = 0.5f,
                                               .floorMask = 1u << kFloorLayer}});
    // The graph has to exist before the scan, which sets the walkability of the graphs present.
    // The physics world is passed in directly here; queued updates instead use the one given to
    // SetPhysics.
    world.Scan(physics);
    EXPECT_TRUE(world.IsWalkable(world.Node(g, 0, 0)));
    EXPECT_TRUE(world.IsWalkable(world.Node(g, 9, 3)));
    EXPECT_FALSE(world.IsWalkable(world.Node(g, 10, 0)));  // no floor under it
    EXPECT_FALSE(world.IsWalkable(world.Node(g, 4, 1)));   // its circle of 0.25 touches the box
    EXPECT_FALSE(world.IsWalkable(world.Node(g, 5, 2)));
    EXPECT_TRUE(world.IsWalkable(world.Node(g, 3, 1)));
    EXPECT_TRUE(world.HasConnection(world.Node(g, 3, 1), world.Node(g, 3, 2)));
    EXPECT_EQ(world.Region(world.Node(g, 0, 0)), world.Region(world.Node(g, 9, 3)));
    // Region 0 is kept for blocked cells, so two blocked cells compare equal without being
    // connected. A test of reachability has to look at walkability too.
    EXPECT_EQ(world.Region(world.Node(g, 11, 0)), 0u);
}

TEST(NavWorld, GraphUpdatesWaitInTheQueueAndRunInOrderWithWorkItems)
{
    physics::PhysicsWorld physics;
    NavWorld world;
    // The world is given a pointer, so the physics world is declared first and therefore outlives
    // it.
    world.SetPhysics(&physics);
    const int g =
        world.AddGridGraph({.width = 10, .depth = 10, .scan = {.obstacleMask = 1u << kObstacleLayer}});
    const int floor = world.AddGridGraph({.origin = {50.0f, 0.0f}, .width = 4, .depth = 4});
    world.Scan(physics);

    // A box appears after the scan: only a physics re-check over its bounds sees it.
    AddBox(physics, {5.0f, 5.0f}, {2.0f, 2.0f}, kObstacleLayer);
    world.QueueGraphUpdate({.bounds = {{3.0f, 3.0f}, {7.0f, 7.0f}}});
    // A tag over a rotated square (a diamond around (2, 2)) touches only the nodes inside it.
    world.QueueGraphUpdate({.shape = {{2.0f, 0.0f}, {4.0f, 2.0f}, {2.0f, 4.0f}, {0.0f, 2.0f}},
                            .updatePhysics = false,
                            .setTag = 1,
                            .graphMask = NavWorld::MaskOf(g)});
    // Made walkable by force, restricted to the floor's graph.
    world.QueueGraphUpdate({.bounds = {{0.0f, 0.0f}, {100.0f, 100.0f}},
                            .updatePhysics = false,
                            .setWalkable = false,
                            .graphMask = NavWorld::MaskOf(floor)});
    bool sawUpdates = false;
    // Work items share one queue with the graph updates and run in the order of queueing. Queued
    // last, this one must already find the cell under the box blocked; had it run before the first
    // update, the flag would stay false.
    world.QueueWorkItem([&](NavWorld& w) { sawUpdates = !w.IsWalkable(w.Node(g, 5, 5)); });

    EXPECT_TRUE(world.IsAnyGraphUpdateQueued());
    // Queueing alone changes nothing that can be read: the cell under the new box stays open until
    // the flush.
    EXPECT_TRUE(world.IsWalkable(world.Node(g, 5, 5)));
    world.FlushWork();
    EXPECT_FALSE(world.IsAnyGraphUpdateQueued());
    EXPECT_TRUE(sawUpdates);

    EXPECT_FALSE(world.IsWalkable(world.Node(g, 5, 5)));
    EXPECT_FALSE(world.IsWalkable(world.Node(g, 4, 4)));
    EXPECT_TRUE(world.IsWalkable(world.Node(g, 6, 7)));
    EXPECT_FALSE(world.HasConnection(world.Node(g, 3, 4), world.Node(g, 4, 4)));
    // The diamond holds the points where |x - 2| + |z - 2| is at most 2. The centres of (2, 2) and
    // (1, 2) give 1 and are tagged; those of (0, 0) and (3, 3) give 3 and are not, although both
    // lie in the box around the shape.
    EXPECT_EQ(world.Tag(world.Node(g, 2, 2)), 1);
    EXPECT_EQ(world.Tag(world.Node(g, 1, 2)), 1);
    EXPECT_EQ(world.Tag(world.Node(g, 0, 0)), 0);  // inside the bounds, outside the diamond
    EXPECT_EQ(world.Tag(world.Node(g, 3, 3)), 0);
    // The last update blocks cells over an area that takes in both graphs. The mask limits it to
    // the second one, so its cell is blocked while (0, 0) of the first graph, also within the
    // bounds, stays open.
    EXPECT_FALSE(world.IsWalkable(world.Node(floor, 1, 1)));
    EXPECT_TRUE(world.IsWalkable(world.Node(g, 0, 0)));

    // A later physics re-check keeps the tags.
    world.QueueGraphUpdate({.bounds = {{0.0f, 0.0f}, {10.0f, 10.0f}}, .graphMask = NavWorld::MaskOf(g)});
    world.FlushWork();
    EXPECT_EQ(world.Tag(world.Node(g, 2, 2)), 1);
}

// A physics re-check that finds a cell as it was leaves its connections alone: that must give the graph a
// re-check recalculating its whole ring gives, whatever setters left stale before it.
TEST(NavWorld, ARecheckLeavesTheGraphAsOneRecalculatingItsWholeRing)
{
    std::mt19937 rng(5);
    for (int round = 0; round < 12; ++round)
    {
        physics::PhysicsWorld physics;
        std::vector<physics::BodyHandle> boxes;
        for (int b = 0; b < 3; ++b)
        {
            boxes.push_back(physics.CreateBody({.position = {3.0f + 3.0f * static_cast<float>(b), 6.0f}}));
            physics.AddCollider(
                boxes.back(),
                {.shape = physics::ShapeKind::Box, .size = {1.5f, 2.5f}, .layer = kObstacleLayer});
        }
        // The second re-checks as well as setting every cell's tag to the one it has: a change of its own,
        // so its whole ring is recalculated.
        NavWorld quick;
        NavWorld full;
        // Both worlds share one physics world and receive the same operations, so a difference
        // between them can come just from how much a re-check recalculates.
        for (NavWorld* world : {&quick, &full})
        {
            world->SetPhysics(&physics);
            world->AddGridGraph({.width = 14,
                                 .depth = 14,
                                 .cutCorners = round % 2 == 0,
                                 .scan = {.obstacleMask = 1u << kObstacleLayer, .collisionDiameter = 1.0f}});
            world->Scan(physics);
        }
        auto cell = [&] { return static_cast<int>(rng() % 14); };
        for (int op = 0; op < 150; ++op)
        {
            // Kinds 0 to 2 move a box and re-check, 6 to 8 re-check without a move, 3 and 4 set
            // walkability without recalculating, 5 recalculates one cell, and 9 does nothing until
            // it hands out the graph late in the round. A re-check therefore often meets
            // connections left stale by earlier steps.
            const int kind = static_cast<int>(rng() % 10);
            // Random values are drawn before the loop over the two worlds. A draw inside that loop
            // would give them different operations and make the hashes differ for no reason of
            // interest.
            const int x = cell();
            const int z = cell();
            const bool walkable = rng() % 2 == 0;
            if (kind <= 2)
            {
                const float angle = static_cast<float>(rng() % 90);
                physics.SetTransform(boxes[rng() % boxes.size()],
                                     {static_cast<float>(x) + 0.3f, static_cast<float>(z) + 0.6f}, angle);
                physics.SyncTransforms();
            }
            const int x2 = std::min(13, x + static_cast<int>(rng() % 4));
            const int z2 = std::min(13, z + static_cast<int>(rng() % 4));
            // More cells left stale at once than are kept track of, now and then.
            std::vector<std::pair<int, int>> stale{{x, z}};
            // Kind 4 fills the list to 20 cells, repeats allowed, while the other kinds keep the
            // single cell it starts with.
            while (kind == 4 && stale.size() < 20)
            {
                stale.emplace_back(cell(), cell());
            }
            // Graph handed out late in a round: every re-check then recalculates.
            const bool handOut = kind == 9 && op > 120;
            for (NavWorld* world : {&quick, &full})
            {
                const NodeRef node = world->Node(0, x, z);
                if (kind == 3 || kind == 4)
                {
                    for (const auto& [sx, sz] : stale)
                    {
                        world->SetWalkable(world->Node(0, sx, sz), walkable);  // its cell left stale
                    }
                }
                else if (kind == 5)
                {
                    world->RecalculateCell(node);
                }
                else if (handOut)
                {
                    world->MutableGraph(0)->SetWalkable(world->Graph(0)->IndexOf(x, z), walkable);
                }
                else if (kind != 9)
                {
                    GraphUpdate update{.bounds = {CellCentre(x, z), CellCentre(x2, z2)}};
                    if (world == &full)
                    {
                        // No step of this test gives a cell a tag other than 0, so writing 0
                        // leaves the tags as they are. The hashes stay comparable, and the write
                        // serves just to force the full recalculation.
                        update.setTag = 0;
                    }
                    world->QueueGraphUpdate(std::move(update));
                    world->FlushWork();
                }
            }
            // Comparing after each operation stops the test at the step that first made the worlds
            // differ; later steps could recalculate the same cells and hide it.
            ASSERT_EQ(quick.StateHash(), full.StateHash()) << "round " << round << ", op " << op;
        }
        for (int i = 0; i < quick.TotalNodeCount(); ++i)
        {
            ASSERT_EQ(quick.Region(NodeRef{static_cast<std::uint32_t>(i)}),
                      full.Region(NodeRef{static_cast<std::uint32_t>(i)}))
                << "round " << round << ", node " << i;
        }
    }

    // A re-check that finds every cell as it was changes nothing; one that finds a cell changed tells its
    // neighbours.
    physics::PhysicsWorld physics;
    const physics::ColliderHandle box = AddBox(physics, {5.0f, 5.0f}, {1.0f, 1.0f}, kObstacleLayer);
    NavWorld world;
    world.SetPhysics(&physics);
    world.AddGridGraph({.width = 10, .depth = 10, .scan = {.obstacleMask = 1u << kObstacleLayer}});
    world.Scan(physics);
    std::uint64_t mark = world.ChangeSerial();
    // The box has not moved since the scan, so this re-check finds the same walkability and even
    // the serial must stay put. Callers that compare serials then have no cause to drop what they
    // worked out.
    world.QueueGraphUpdate({.bounds = {{3.0f, 3.0f}, {7.0f, 7.0f}}});
    world.FlushWork();
    EXPECT_EQ(world.ChangeSerial(), mark);
    physics.RemoveCollider(box);
    // The update covers the grid, but the cells that change are the ones under the removed box, up
    // to (5, 5). With the ring of neighbours the touched area ends at 6, so (6, 6) is told as
    // touched and the columns from 7 are not.
    world.QueueGraphUpdate({.bounds = {{0.0f, 0.0f}, {10.0f, 10.0f}}});
    world.FlushWork();
    EXPECT_TRUE(world.IsWalkable(world.Node(0, 5, 5)));
    EXPECT_TRUE(world.ChangedSince(mark, 0, 6, 6, 6, 6));
    EXPECT_FALSE(world.ChangedSince(mark, 0, 7, 0, 9, 9));
}

TEST(NavWorld, WorkQueuedWhileTheQueueRunsRunsInTheSameFlushInOrder)
{
    NavWorld world;
    std::vector<int> ran;
    // The first item queues enough more to move the queue's storage while it runs.
    world.QueueWorkItem(
        [&](NavWorld& w)
        {
            ran.push_back(0);
            for (int i = 1; i <= 40; ++i)
            {
                // The counter is captured by value because these items run after the loop has
                // ended, when a reference to it would be dangling. They go to the back of the
                // queue, behind the item that records -1, which gives the order 0, -1, 1 to 40 and
                // 42 entries in total.
                w.QueueWorkItem([&ran, i](NavWorld&) { ran.push_back(i); });
            }
        });
    world.QueueWorkItem([&](NavWorld&) { ran.push_back(-1); });
    world.FlushWork();
    EXPECT_FALSE(world.IsAnyWorkQueued());
    ASSERT_EQ(ran.size(), 42u);
    EXPECT_EQ(ran[0], 0);
    EXPECT_EQ(ran[1], -1);
    for (int i = 1; i <= 40; ++i)
    {
        EXPECT_EQ(ran[static_cast<std::size_t>(i) + 1], i);
    }
    // Emptied, the queue takes new work and runs only that.
    world.QueueWorkItem([&](NavWorld&) { ran.push_back(99); });
    // A count of 43 shows that the earlier items were dropped after running: had the queue kept
    // them, they would have been recorded a second time.
    world.FlushWork();
    EXPECT_EQ(ran.back(), 99);
    EXPECT_EQ(ran.size(), 43u);
}

TEST(NavWorld, CustomLinksJoinRegionsAndAreRemovedBothWays)
{
    NavWorld world;
    const int g = AddDrawnGraph(world, {
                                           "..#..",
                                           "..#..",
                                       });
    const NodeRef left = world.Node(g, 0, 0);
    const NodeRef right = world.Node(g, 4, 1);
    EXPECT_NE(world.Region(left), world.Region(right));

    // A link goes one way and has its own cost, so joining two cells for travel in both directions
    // takes two calls and counts as two links. A link from a cell to itself, or to a node that
    // does not exist, is refused and leaves the count alone.
    ASSERT_TRUE(world.AddLink(left, right, 0));
    ASSERT_TRUE(world.AddLink(right, left, 5));
    EXPECT_FALSE(world.AddLink(left, left, 1));
    EXPECT_FALSE(world.AddLink(left, NodeRef{999}, 1));
    world.FloodFill();
    EXPECT_EQ(world.Region(left), world.Region(right));
    EXPECT_TRUE(world.HasConnection(left, right));
    EXPECT_EQ(world.LinkCount(), 2u);

    ASSERT_TRUE(world.AddLink(left, right, 7));  // a second add re-costs
    ASSERT_EQ(world.LinksOf(left).size(), 1u);
    EXPECT_EQ(world.LinksOf(left)[0].cost, 7u);

    // The call names just the right cell but must also remove the link that starts at the left one
    // and ends there. A link left behind would keep a way into a cell that its caller considers
    // unlinked.
    world.RemoveAllLinks(right);
    EXPECT_EQ(world.LinkCount(), 0u);
    EXPECT_FALSE(world.HasConnection(left, right));
    EXPECT_FALSE(world.HasConnection(right, left));
    world.FloodFill();
    EXPECT_NE(world.Region(left), world.Region(right));
}

// A flood fill whose graphs and links are as at the last one keeps its regions; every change that
// matters, by whatever road it came, still renumbers them.
TEST(NavWorld, RegionsFollowEveryChangeThoughRepeatedFillsAreSkipped)
{
    NavWorld world;
    const int g = AddDrawnGraph(world, {"..#..", "..#.."});
    const NodeRef left = world.Node(g, 0, 0);
    const NodeRef right = world.Node(g, 4, 1);
    const NodeRef wall = world.Node(g, 2, 0);
    const auto joined = [&] { return world.Region(left) == world.Region(right); };
    ASSERT_FALSE(joined());

    // A portal relinked every step, as the arena does.
    for (int step = 0; step < 3; ++step)
    {
        // Removing and adding the same link changes the links twice and ends where it began, so
        // the fill may be skipped, but the regions must still read as joined after each step.
        world.RemoveAllLinks(left);
        ASSERT_TRUE(world.AddLink(left, right, 0));
        world.FloodFill();
        EXPECT_TRUE(joined()) << step;
    }
    world.RemoveAllLinks(left);
    world.FloodFill();
    EXPECT_FALSE(joined());

    // The same link count, another end.
    ASSERT_TRUE(world.AddLink(left, world.Node(g, 1, 1), 0));
    world.FloodFill();
    EXPECT_FALSE(joined());
    world.RemoveAllLinks(left);

    // Opening (2, 0) makes a passage along the first row while (2, 1) stays blocked. The
    // recalculation has to come between the setter and the fill, because regions follow the
    // connections and these are still closed after the setter alone.
    world.SetWalkable(wall, true);
    world.RecalculateCell(wall);
    world.FloodFill();
    EXPECT_TRUE(joined());
    world.SetWalkable(wall, false);
    world.RecalculateCell(wall);
    world.FloodFill();
    EXPECT_FALSE(joined());
    EXPECT_EQ(world.Region(wall), 0u);

    // Regions changed by hand come back, and a graph added later gets its own.
    const std::uint32_t leftRegion = world.Region(left);
    // Node 0 is the left cell, so its region now holds a value that no fill gave it. Having handed
    // out the graph, the world cannot rely on its earlier fill, and the next one must put the old
    // number back.
    world.MutableGraph(g)->SetRegion(0, 77);
    world.FloodFill();
    EXPECT_EQ(world.Region(left), leftRegion);
    const int second = AddDrawnGraph(world, {"..", ".."}, {20.0f, 0.0f}, 1.0f, "floor");
    EXPECT_NE(world.Region(world.Node(second, 1, 1)), 0u);
    EXPECT_NE(world.Region(world.Node(second, 1, 1)), world.Region(left));

    // A scan clears the regions and fills them again even where nothing else changed.
    physics::PhysicsWorld physics;
    world.Scan(physics);
    EXPECT_NE(world.Region(left), 0u);
    EXPECT_NE(world.Region(world.Node(second, 0, 0)), 0u);
}

// Regions are filled when read: whatever ran since the last read (queued updates, work items that
// relink, plain setters) is seen by the next region read and by the next search.
TEST(NavWorld, RegionsReadAfterQueuedChangesSeeThemWithoutAnExplicitFill)
{
    physics::PhysicsWorld physics;
    NavWorld world;
    world.SetPhysics(&physics);
    const int g = AddDrawnGraph(world, {".....", "....."});
    const NodeRef left = world.Node(g, 0, 0);
    const NodeRef right = world.Node(g, 4, 1);
    // With no wall yet, the two corners share a region. This read also leaves filled regions
    // behind, so the checks after the queued wall would fail if the world went on using them.
    ASSERT_EQ(world.Region(left), world.Region(right));

    // A wall queued across the middle column cuts the graph in two.
    world.QueueGraphUpdate(
        {.bounds = {{2.0f, 0.0f}, {3.0f, 2.0f}}, .updatePhysics = false, .setWalkable = false});
    world.FlushWork();
    EXPECT_NE(world.Region(left), world.Region(right));
    Path path;
    // The search comes after a region read that has already filled the regions. The one after the
    // link is added runs before any such read, and so has to bring them up to date itself.
    world.Search({.start = CellCentre(0, 0), .end = CellCentre(4, 1)}, path);
    EXPECT_EQ(path.error, PathError::Unreachable);

    // A work item links the halves; several flushes pass before anything reads.
    world.QueueWorkItem([&](NavWorld& w) { w.AddLink(left, right, 0); });
    world.FlushWork();
    world.FlushWork();
    world.Search({.start = CellCentre(0, 0), .end = CellCentre(4, 1)}, path);
    EXPECT_EQ(path.error, PathError::None);
    EXPECT_EQ(world.Region(left), world.Region(right));

    // A plain setter without any flush: the wall opens again, the link goes.
    world.RemoveAllLinks(left);
    // No flush or fill stands between the removal and this read, so the read itself must notice
    // that the links have changed.
    EXPECT_NE(world.Region(left), world.Region(right));
    world.SetWalkable(world.Node(g, 2, 0), true);
    world.RecalculateCell(world.Node(g, 2, 0));
    EXPECT_EQ(world.Region(left), world.Region(right));
}

TEST(NavWorld, RegionsAreTheConnectedAreasNumberedInNodeOrder)
{
    // Against a plain walk: two random graphs, cells changed without recalculating (one-way
    // connections), links within and between them, each area numbered from 1 in the order of its first node.
    for (std::uint32_t seed = 1; seed <= 100; ++seed)
    {
        std::mt19937 rng(seed);
        auto roll = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        NavWorld world;
        for (int gi = 0; gi < 2; ++gi)
        {
            // The second graph starts 40 units further along, beyond the greatest depth of 16, so
            // the two do not overlap and just links can join them.
            const int g = world.AddGridGraph({.name = "g",
                                              .origin = {0.0f, 40.0f * static_cast<float>(gi)},
                                              .width = roll(1, 16),
                                              .depth = roll(1, 16),
                                              .cutCorners = roll(0, 1) == 1});
            ASSERT_EQ(g, gi);
        }
        const int total = world.TotalNodeCount();
        const int wallPercent = roll(10, 55);
        for (int i = 0; i < total; ++i)
        {
            // Node refs number the nodes of both graphs in one run from 0 to the total less one,
            // so a single loop reaches the cells of each graph.
            world.SetWalkable(NodeRef{static_cast<std::uint32_t>(i)}, roll(0, 99) >= wallPercent);
        }
        for (int gi = 0; gi < 2; ++gi)
        {
            world.MutableGraph(gi)->CalculateAllConnections();
        }
        // Flips between partial recalculations leave connections from several states of the cells.
        for (int k = roll(0, 40); k > 0; --k)
        {
            const NodeRef node{static_cast<std::uint32_t>(roll(0, total - 1))};
            if (roll(0, 2) == 0)
            {
                world.RecalculateCell(node);
            }
            else
            {
                world.SetWalkable(node, roll(0, 1) == 1);
            }
        }
        for (int k = roll(0, 4); k > 0; --k)
        {
            // Ends are drawn freely, so a link may stay within a graph, cross to the other, touch
            // a blocked cell or be refused for having equal ends. The result is ignored, as the
            // expected areas are built from the links the world reports.
            world.AddLink(NodeRef{static_cast<std::uint32_t>(roll(0, total - 1))},
                          NodeRef{static_cast<std::uint32_t>(roll(0, total - 1))}, 100);
        }
        // Neighbour lists for the plain walk. Each connection is entered at both ends, so a
        // one-way connection or link joins two cells as well as a mutual one, and a pair with a
        // blocked end is left out even if a stale connection still names it.
        std::vector<std::vector<int>> joined(static_cast<std::size_t>(total));
        auto join = [&](int a, int b)
        {
            if (world.IsWalkable(NodeRef{static_cast<std::uint32_t>(a)}) &&
                world.IsWalkable(NodeRef{static_cast<std::uint32_t>(b)}))
            {
                joined[static_cast<std::size_t>(a)].push_back(b);
                joined[static_cast<std::size_t>(b)].push_back(a);
            }
        };
        for (int a = 0; a < total; ++a)
        {
            const NodeRef from{static_cast<std::uint32_t>(a)};
            int local = 0;
            // GraphOf returns the graph and writes the node's index within it to the second
            // argument. The neighbour offsets apply to cell coordinates, so the step goes from ref
            // to local index to cell and back to a ref.
            const int gi = world.GraphOf(from, &local);
            const GridGraph& g = *world.Graph(gi);
            for (int d = 0; d < 8; ++d)
            {
                if ((world.Connections(from) & (1u << d)) != 0)
                {
                    join(a, world
                                .Node(gi, g.XOf(local) + kNeighbourDx[static_cast<std::size_t>(d)],
                                      g.ZOf(local) + kNeighbourDz[static_cast<std::size_t>(d)])
                                .value);
                }
            }
            for (const NodeLink& link : world.LinksOf(from))
            {
                join(a, static_cast<int>(link.to.value));
            }
        }
        std::vector<std::uint32_t> expected(static_cast<std::size_t>(total), 0);
        std::uint32_t next = 1;
        // Starting from the lowest cell without a number gives the areas their order: with 0 and 3
        // joined and 1 alone, cells 0 and 3 get 1 and cell 1 gets 2. The order within an area does
        // not matter, as its cells share one number. Blocked cells keep 0.
        for (int a = 0; a < total; ++a)
        {
            if (expected[static_cast<std::size_t>(a)] != 0 ||
                !world.IsWalkable(NodeRef{static_cast<std::uint32_t>(a)}))
            {
                continue;
            }
            std::vector<int> open{a};
            expected[static_cast<std::size_t>(a)] = next;
            while (!open.empty())
            {
                const int v = open.back();
                open.pop_back();
                for (const int n : joined[static_cast<std::size_t>(v)])
                {
                    if (expected[static_cast<std::size_t>(n)] == 0)
                    {
                        expected[static_cast<std::size_t>(n)] = next;
                        open.push_back(n);
                    }
                }
            }
            ++next;
        }
        for (int a = 0; a < total; ++a)
        {
            // No fill is called for in this test, so the first read here sets it off.
            ASSERT_EQ(world.Region(NodeRef{static_cast<std::uint32_t>(a)}),
                      expected[static_cast<std::size_t>(a)])
                << "seed " << seed << ", node " << a;
        }
    }
}

TEST(NavWorld, AllWalkableChecksEveryNodeAcrossGraphs)
{
    NavWorld world;
    const int a = AddDrawnGraph(world, {"..#", "..."});
    const int b = AddDrawnGraph(world, {"#.", ".."}, {0.0f, 10.0f}, 1.0f, "second");
    const NodeRef wall = world.Node(a, 2, 0);
    const NodeRef otherWall = world.Node(b, 0, 0);
    // The graphs have 6 and 4 nodes, so this ref is 10, the first number that belongs to no graph.
    // It tests the edge of the valid range more closely than a large number would.
    const NodeRef past{static_cast<std::uint32_t>(world.TotalNodeCount())};
    // Open cells of each graph, for the lists read four at a time.
    const NodeRef a0 = world.Node(a, 0, 0);
    const NodeRef a1 = world.Node(a, 1, 0);
    const NodeRef a2 = world.Node(a, 0, 1);
    const NodeRef a3 = world.Node(a, 2, 1);
    const NodeRef b1 = world.Node(b, 1, 0);
    const NodeRef b2 = world.Node(b, 0, 1);
    const NodeRef b3 = world.Node(b, 1, 1);
    struct Case
    {
        const char* name;
        std::vector<NodeRef> nodes;
        bool all;
    };
    // An empty list counts as walkable. The longer lists put the refused entry inside a group of
    // four, at its first, second or third place, and the lists of nine and five leave one entry
    // over, so both the grouped reading and the remainder are covered.
    const Case cases[] = {
        {"none", {}, true},
        {"one graph", {world.Node(a, 0, 0), world.Node(a, 1, 0), world.Node(a, 2, 1)}, true},
        {"a wall last", {world.Node(a, 0, 0), wall}, false},
        {"to and fro between graphs",
         {world.Node(a, 0, 1), world.Node(b, 1, 0), world.Node(a, 1, 1), world.Node(b, 1, 1)},
         true},
        {"the other graph's wall", {world.Node(a, 0, 1), world.Node(b, 1, 0), otherWall}, false},
        {"an invalid ref", {world.Node(a, 0, 0), NodeRef{}}, false},
        {"a ref past every graph", {world.Node(b, 1, 1), past}, false},
        {"fours of one graph", {a0, a1, a2, a3, a1, a0, a3, a2, a1}, true},
        {"a wall inside the second four", {a0, a1, a2, a3, a1, wall, a3, a2}, false},
        {"fours across graphs", {a0, b1, a2, b2, b3, a3, a1, b1, a0}, true},
        {"the other graph's wall inside a four", {a0, a1, a2, a3, b1, b2, otherWall, a0}, false},
        {"an invalid ref inside a four", {a0, a1, NodeRef{}, a3, a0}, false},
        {"a ref past every graph inside a four", {a0, a1, a2, a3, a0, past, a1, a2}, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(world.AllWalkable(c.nodes), c.all) << c.name;
    }
}

TEST(NavWorld, AShapedUpdateTagsTheCellsInsideItsPolygonOfAnyCornersAndWinding)
{
    // Regular polygons of radius 3.5 around (5, 5): cells well inside the inner circle are tagged,
    // those beyond the corners are not.
    for (const int corners : {4, 8, 12})
    {
        for (const bool clockwise : {false, true})
        {
            NavWorld world;
            const int g = world.AddGridGraph({.width = 10, .depth = 10});
            std::vector<FloatVector2> shape;
            for (int k = 0; k < corners; ++k)
            {
                // Negating k walks the same corners the other way round, so both windings describe
                // one polygon and must tag the same cells.
                const double angle = 2.0 * 3.14159265358979 * (clockwise ? -k : k) / corners;
                shape.push_back({static_cast<float>(5.0 + 3.5 * std::cos(angle)),
                                 static_cast<float>(5.0 + 3.5 * std::sin(angle))});
            }
            world.QueueGraphUpdate({.shape = shape, .updatePhysics = false, .setTag = 1});
            world.FlushWork();
            // The radius of the largest circle inside the polygon: about 2.47 for four corners and
            // 3.38 for twelve. Between it and the corner radius of 3.5 the answer depends on the
            // direction, so a centre such as (7.5, 5.5), 2.55 from the middle, is not judged for
            // the square. The margins of 0.01 keep rounding out of the result.
            const double inner = 3.5 * std::cos(3.14159265358979 / corners);
            for (int z = 0; z < 10; ++z)
            {
                for (int x = 0; x < 10; ++x)
                {
                    const double d = std::hypot(x + 0.5 - 5.0, z + 0.5 - 5.0);
                    const std::uint8_t tag = world.Tag(world.Node(g, x, z));
                    if (d < inner - 0.01)
                    {
                        EXPECT_EQ(tag, 1) << corners << " corners, cell " << x << "," << z;
                    }
                    else if (d > 3.51)
                    {
                        EXPECT_EQ(tag, 0) << corners << " corners, cell " << x << "," << z;
                    }
                }
            }
        }
    }
}

// A shaped update tags exactly the cells whose centres are not on both sides of some of its edges (so
// on an edge counts as inside), whatever the shape: edges through rows of centres, a concave and a
// crossed shape, a sliver, and more corners than are kept at once.
TEST(NavWorld, AShapedUpdateTagsEachCellByItsCentresSidesOfTheEdges)
{
    struct Case
    {
        const char* what;
        std::vector<FloatVector2> shape;
        // A crossed shape has every centre on both sides of some edges.
        bool tagsAny = true;
    };
    // Under this rule a concave shape does not fill its outline. For the L, the arms lie on both
    // sides of some edges and stay untagged: the centre (3.25, 0.75) is left of the bottom edge
    // but right of the edge going up at x = 2.25. What remains is the square from 0.5 to 2.25 on
    // both axes, 16 cells.
    const Case cases[] = {
        {"corners on centres", {{0.25f, 0.25f}, {4.75f, 0.25f}, {4.75f, 3.75f}, {0.25f, 3.75f}}},
        {"a turned square", {{4.0f, 0.2f}, {7.3f, 4.0f}, {4.0f, 7.8f}, {0.7f, 4.0f}}},
        {"a concave L",
         {{0.5f, 0.5f}, {6.0f, 0.5f}, {6.0f, 2.25f}, {2.25f, 2.25f}, {2.25f, 7.0f}, {0.5f, 7.0f}}},
        {"a crossed bow tie", {{0.5f, 0.5f}, {7.0f, 7.0f}, {7.0f, 0.5f}, {0.5f, 7.0f}}, false},
        {"a sliver", {{0.1f, 3.75f}, {7.9f, 3.74f}, {7.9f, 3.76f}}},
        {"twelve corners",
         {{4.0f, 0.5f},
          {5.5f, 0.9f},
          {6.6f, 2.0f},
          {7.0f, 3.5f},
          {6.6f, 5.0f},
          {5.5f, 6.1f},
          {4.0f, 6.5f},
          {2.5f, 6.1f},
          {1.4f, 5.0f},
          {1.0f, 3.5f},
          {1.4f, 2.0f},
          {2.5f, 0.9f}}},
    };
    for (const Case& c : cases)
    {
        NavWorld world;
        const int g = world.AddGridGraph({.width = 16, .depth = 16, .nodeSize = 0.5f});
        world.QueueGraphUpdate({.shape = c.shape, .updatePhysics = false, .setTag = 3});
        world.FlushWork();
        int tagged = 0;
        for (int z = 0; z < 16; ++z)
        {
            for (int x = 0; x < 16; ++x)
            {
                // Centres of cells 0.5 wide, starting at 0.25. These values are exact in floating
                // point, so a centre on an edge that runs along a row gives a cross product of
                // exactly zero.
                const double px = 0.25 + 0.5 * x;
                const double pz = 0.25 + 0.5 * z;
                bool left = false;
                bool right = false;
                for (std::size_t i = 0; i < c.shape.size(); ++i)
                {
                    const FloatVector2 a = c.shape[i];
                    // The index wraps round, so the last corner is joined to the first and the
                    // shape needs no repeated closing corner.
                    const FloatVector2 b = c.shape[(i + 1) % c.shape.size()];
                    const double ax = static_cast<double>(a.x);
                    const double ay = static_cast<double>(a.y);
                    const double cross = (static_cast<double>(b.x) - ax) * (pz - ay) -
                                         (static_cast<double>(b.y) - ay) * (px - ax);
                    // The sign tells the side of the edge on which the centre lies. Zero sets
                    // neither flag, so a centre on an edge's line is not excluded by that edge,
                    // and a shape of either winding passes with one flag unset.
                    left |= cross > 0.0;
                    right |= cross < 0.0;
                }
                const bool inside = !(left && right);
                tagged += inside ? 1 : 0;
                EXPECT_EQ(world.Tag(world.Node(g, x, z)), inside ? 3 : 0)
                    << c.what << ", cell " << x << ", " << z;
            }
        }
        // Guards the comparison itself: if a shape missed the centres altogether, the loop would
        // agree on nothing but zeros. The sliver does catch some, as the row z = 7 has its centres
        // at 3.75, within its narrow height.
        EXPECT_EQ(tagged > 0, c.tagsAny) << c.what;
    }
}

TEST(NavWorld, BadRefsAndUpdatesAreIgnored)
{
    NavWorld world;
    const int g = AddDrawnGraph(world, {"...", "..."});
    // Taken once the graph is complete, so an equal hash at the end shows that none of the calls
    // in between left a trace in the state.
    const std::uint64_t before = world.StateHash();
    const NodeRef stale{1000};
    world.SetWalkable(stale, false);
    world.SetTag(stale, 3);
    world.RecalculateCell(stale);
    world.SetTag(world.Node(g, 0, 0), 40);  // no such tag
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Three areas that cannot be used: a bound that is not a number, a minimum beyond the maximum,
    // and a shape of two corners that encloses nothing. They ask for cells to be blocked, so
    // applying one to part of the grid would change the hash.
    world.QueueGraphUpdate({.bounds = {{nan, 0.0f}, {1.0f, 1.0f}}, .setWalkable = false});
    world.QueueGraphUpdate({.bounds = {{2.0f, 2.0f}, {1.0f, 1.0f}}, .setWalkable = false});
    world.QueueGraphUpdate({.shape = {{0.0f, 0.0f}, {3.0f, 3.0f}}, .setWalkable = false});
    world.FlushWork();
    EXPECT_EQ(world.StateHash(), before);
    EXPECT_EQ(world.GraphOf(stale), -1);
    // The grid is three cells wide, so x = 3 is just past the end. The lookup must give an empty
    // ref and not run on into the next row, whose first cell would follow in node order.
    EXPECT_FALSE(world.Node(g, 3, 0));
    EXPECT_FALSE(world.IsWalkable(stale));
}

}  // namespace
}  // namespace dm::engine::nav
