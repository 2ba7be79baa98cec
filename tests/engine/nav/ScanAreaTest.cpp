/*
 * Checks that overlap pieces gathered for an area answer as direct queries of the physics world
 * do, and that grid scans and rescans built on such queries match a scan made from nothing. A
 * scripted list of changes is applied in order to one scene, and after each change the tests
 * gather or scan again and compare with a reference computed at that moment. Counters of useful
 * hits keep a loop from passing without having tested anything. The last tests work at single
 * steps of a float, where reuse of earlier results could go wrong.
 */
#include "engine/nav/NavWorld.h"
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace dm::engine::nav
{
namespace
{

using physics::BodyHandle;
using physics::ColliderHandle;
using physics::LayerMask;
using physics::PhysicsWorld;
using physics::ShapeKind;

// Layers are bit numbers and masks are sets of bits, so masks join with |: layer 3 gives 8, layer
// 8 gives 256, and obstacles with crowd make 768.
constexpr int kFloorLayer = 3;
constexpr int kObstacleLayer = 8;
constexpr int kCrowdLayer = 9;
constexpr LayerMask kFloorMask = LayerMask{1} << kFloorLayer;
constexpr LayerMask kObstacleMask = LayerMask{1} << kObstacleLayer;
constexpr LayerMask kCrowdMask = LayerMask{1} << kCrowdLayer;

// Gives each collider a kinematic body of its own. A caller can therefore keep only the collider
// handle and reach the body through BodyOf, and moving that body moves nothing else.
ColliderHandle Add(PhysicsWorld& physics, FloatVector2 at, float angle, physics::ColliderDef def)
{
    const BodyHandle body =
        physics.CreateBody({.type = physics::BodyType::Kinematic, .position = at, .angleDegrees = angle});
    return physics.AddCollider(body, def);
}

// Floors, boxes, a circle, an edge chain and a crowd of small triggers (more than a layer scan takes,
// so that the queries walk the tree), for the scripted changes below.
struct Scene
{
    PhysicsWorld physics;
    ColliderHandle floorLeft;
    ColliderHandle floorRight;
    ColliderHandle box;
    ColliderHandle turned;
    ColliderHandle ball;
    ColliderHandle chain;
    std::vector<ColliderHandle> crowd;

    Scene()
    {
        // The left floor spans x 0 to 6 and y 0 to 8. The right one is turned by 10 degrees and
        // overlaps it near x 6, so floor queries meet both a straight and a tilted box.
        floorLeft = Add(physics, {3.0f, 4.0f}, 0.0f,
                        {.shape = ShapeKind::Box, .size = {6.0f, 8.0f}, .layer = kFloorLayer});
        floorRight = Add(physics, {8.0f, 3.0f}, 10.0f,
                         {.shape = ShapeKind::Box, .size = {4.0f, 5.0f}, .layer = kFloorLayer});
        // Spans x 1.4 to 2.6 and y 1.65 to 2.35, on the left floor. The last test relies on this
        // lying well inside its gathered box.
        box = Add(physics, {2.0f, 2.0f}, 0.0f,
                  {.shape = ShapeKind::Box, .size = {1.2f, 0.7f}, .layer = kObstacleLayer});
        turned = Add(physics, {6.0f, 5.0f}, 30.0f,
                     {.shape = ShapeKind::Box, .size = {1.5f, 1.0f}, .layer = kObstacleLayer});
        ball = Add(physics, {4.0f, 6.0f}, 0.0f,
                   {.shape = ShapeKind::Circle, .radius = 0.6f, .layer = kObstacleLayer});
        // The body sits at the origin unturned, so the chain's points are world coordinates until
        // the chain is moved.
        chain = Add(physics, {0.0f, 0.0f}, 0.0f,
                    {.shape = ShapeKind::EdgeChain,
                     .points = {{1.0f, 7.5f}, {4.0f, 7.0f}, {7.0f, 7.6f}},
                     .layer = kObstacleLayer});
        // The crowd runs from x 0.4 to 10.43 in steps of 0.17, while i % 7 cycles y through seven
        // heights from 0.3 to 0.9.
        for (int i = 0; i < 60; ++i)
        {
            crowd.push_back(
                Add(physics, {0.4f + 0.17f * static_cast<float>(i), 0.3f + 0.1f * static_cast<float>(i % 7)},
                    0.0f,
                    {.shape = ShapeKind::Circle, .radius = 0.08f, .layer = kCrowdLayer, .isTrigger = true}));
        }
    }

    // Sets an absolute pose, not an offset, and syncs at once, so that queries made after a change
    // read the new pose.
    void Move(ColliderHandle c, FloatVector2 at, float angle)
    {
        physics.SetTransform(physics.BodyOf(c), at, angle);
        physics.SyncTransforms();
    }
};

// A named step of the script; the name is printed when a comparison fails, to tell which state of
// the scene broke it.
struct Change
{
    const char* what;
    std::function<void(Scene&)> apply;
};

// Each change leaves the scene for the next, so that every kind of collider is met moved and changed.
std::vector<Change> ScriptedChanges()
{
    // The order matters: steps build on earlier ones, and the handles of the right floor and the
    // ball must not be used after the steps that remove them. The lambdas capture nothing, so a
    // test that wants to begin again at "as built" needs a new Scene as well as a new list.
    return {
        {"as built", [](Scene&) {}},
        {"box moved",
         [](Scene& s) {
             s.Move(s.box, {2.6f, 2.3f}, 0.0f);
         }},
        {"box turned",
         [](Scene& s) {
             // The position is that of the step before, so only the angle changes here.
             s.Move(s.box, {2.6f, 2.3f}, 45.0f);
         }},
        {"ball grown", [](Scene& s) { s.physics.SetRadius(s.ball, 1.1f); }},
        {"turned box to the floor layer", [](Scene& s) { s.physics.SetLayer(s.turned, kFloorLayer); }},
        {"left floor disabled", [](Scene& s) { s.physics.SetEnabled(s.floorLeft, false); }},
        {"left floor enabled", [](Scene& s) { s.physics.SetEnabled(s.floorLeft, true); }},
        {"right floor removed", [](Scene& s) { s.physics.RemoveCollider(s.floorRight); }},
        {"box added",
         [](Scene& s)
         {
             // The handle is dropped, so this box stays where it is for the rest of the script.
             Add(s.physics, {5.0f, 2.5f}, 15.0f,
                 {.shape = ShapeKind::Box, .size = {0.9f, 0.9f}, .layer = kObstacleLayer});
         }},
        {"crowd moved into the obstacles' way",
         [](Scene& s)
         {
             // Takes every third member, 20 of the 60, and lines them up at y 2.2 from x 2.0 to
             // 4.85, across the box that now stands at (2.6, 2.3).
             for (std::size_t i = 0; i < s.crowd.size(); i += 3)
             {
                 s.Move(s.crowd[i], {2.0f + 0.05f * static_cast<float>(i), 2.2f}, 0.0f);
             }
         }},
        {"chain moved",
         [](Scene& s) {
             s.Move(s.chain, {0.3f, -2.0f}, 5.0f);
         }},
        {"ball removed", [](Scene& s) { s.physics.RemoveCollider(s.ball); }},
    };
}

TEST(ScanArea, GatheredOverlapsAnswerAsTheWorldsQueriesThroughChanges)
{
    Scene scene;
    // One object serves all the gathers below, so a piece left over from an earlier box or mask
    // would show up as a wrong answer.
    PhysicsWorld::AreaOverlaps area;
    // A box to gather and the layers to gather in it. The last entry is a box of no size at (2,
    // 2), which only a probe of no size at that very point can lie within.
    struct Gathered
    {
        physics::Bounds box;
        LayerMask mask;
    };
    // Probes run over a wider square than each box, so some reach out of it (answered by the world).
    const std::array<Gathered, 5> gathers{{
        {{{1.0f, 1.0f}, {3.5f, 3.0f}}, kObstacleMask},
        {{{4.0f, 4.0f}, {7.0f, 7.5f}}, kObstacleMask | kFloorMask},
        {{{0.0f, 0.0f}, {10.0f, 8.0f}}, kObstacleMask | kCrowdMask},
        {{{5.0f, 1.0f}, {9.0f, 6.0f}}, kFloorMask},
        {{{2.0f, 2.0f}, {2.0f, 2.0f}}, kObstacleMask | kFloorMask | kCrowdMask},
    }};
    // Counts hits by probes lying wholly in the gathered box. Without it the test could pass on
    // probes that merely forward to the world.
    int hitsInside = 0;
    for (const Change& change : ScriptedChanges())
    {
        change.apply(scene);
        for (const Gathered& g : gathers)
        {
            area.Gather(scene.physics, g.box, g.mask);
            // Room for one hit is enough, as the comparisons only ask whether the count is above
            // zero.
            std::array<ColliderHandle, 1> hit{};
            // The boxes' corners and the step of 0.25 are exact in binary, so the sums do not
            // drift and the last value is reached. For the first box x runs from 0.0 to 4.5, 19
            // values.
            for (float x = g.box.min.x - 1.0f; x <= g.box.max.x + 1.0f; x += 0.25f)
            {
                for (float y = g.box.min.y - 1.0f; y <= g.box.max.y + 1.0f; y += 0.25f)
                {
                    for (const float radius : {0.0f, 0.1f, 0.25f, 0.7f})
                    {
                        const bool world = scene.physics.OverlapCircle({x, y}, radius, g.mask, hit) > 0;
                        ASSERT_EQ(area.AnyCircle({x, y}, radius), world)
                            << change.what << ": circle " << radius << " at " << x << ", " << y;
                        // Touching the border counts as inside: in the first box a circle of
                        // radius 0.25 at (1.25, 1.25) reaches exactly 1.0 and is inside, while one
                        // of radius 0.7 reaches 0.55 and is not.
                        const bool inside = x - radius >= g.box.min.x && x + radius <= g.box.max.x &&
                                            y - radius >= g.box.min.y && y + radius <= g.box.max.y;
                        hitsInside += inside && world ? 1 : 0;
                    }
                    ASSERT_EQ(area.AnyPoint({x, y}), scene.physics.OverlapPoint({x, y}, g.mask, hit) > 0)
                        << change.what << ": point at " << x << ", " << y;
                    // The sizes differ in how they fit: 3 x 3 is larger than the first gathered
                    // box (2.5 x 2) and so reaches out of it everywhere, while 1.4 x 0.3 fits and
                    // is not square.
                    for (const FloatVector2 size :
                         {FloatVector2{0.5f, 0.5f}, FloatVector2{3.0f, 3.0f}, FloatVector2{1.4f, 0.3f}})
                    {
                        // The angle is 0 because AnyBox takes none; its boxes are aligned to the
                        // axes.
                        const bool world = scene.physics.OverlapBox({x, y}, size, 0.0f, g.mask, hit) > 0;
                        ASSERT_EQ(area.AnyBox({x, y}, size), world)
                            << change.what << ": box " << size.x << " x " << size.y << " at " << x << ", "
                            << y;
                        const bool inside =
                            x - size.x * 0.5f >= g.box.min.x && x + size.x * 0.5f <= g.box.max.x &&
                            y - size.y * 0.5f >= g.box.min.y && y + size.y * 0.5f <= g.box.max.y;
                        hitsInside += inside && world ? 1 : 0;
                    }
                }
            }
        }
    }
    EXPECT_GT(hitsInside, 1000) << "the gathered pieces answered many probes";
}

// Rescans of a few cells, and of the whole graph, read what a scan of a graph made afresh reads.
TEST(ScanArea, RescansReadTheWorldAsAFreshScanThroughChanges)
{
    // No width, one node's width and three nodes' width. Each diameter needs a new scene, since
    // the script leaves the old one changed.
    for (const float diameter : {0.0f, 0.5f, 1.5f})
    {
        Scene scene;
        // 22 by 18 nodes of 0.5 cover 11 by 9 units from the origin, which the third bounds below
        // contain whole.
        const GridGraphDef def{.origin = {-0.5f, -0.5f},
                               .width = 22,
                               .depth = 18,
                               .nodeSize = 0.5f,
                               .scan = {.obstacleMask = kObstacleMask | kCrowdMask,
                                        .collisionDiameter = diameter,
                                        .floorMask = kFloorMask}};
        NavWorld world;
        // FlushWork is given no physics world, so the rescans need this one set beforehand. The
        // scene is declared before the NavWorld and so outlives the pointer.
        world.SetPhysics(&scene.physics);
        world.AddGridGraph(def);
        world.Scan(scene.physics);
        const GridGraph& g = *world.Graph(0);
        for (const Change& change : ScriptedChanges())
        {
            change.apply(scene);
            // The order counts: the first two bounds rescan a part and may leave other cells
            // behind the change, and the last covers the whole graph. Only after it can the state
            // hash be compared.
            for (const NavBounds bounds :
                 {NavBounds{{1.5f, 1.5f}, {3.0f, 3.0f}}, NavBounds{{5.0f, 4.0f}, {7.2f, 6.1f}},
                  NavBounds{{-1.0f, -1.0f}, {11.0f, 9.0f}}})
            {
                // Each update is flushed by itself, so its cells are checked before a wider rescan
                // could put them right.
                world.QueueGraphUpdate({.bounds = bounds});
                world.FlushWork();
                for (int i = 0; i < g.NodeCount(); ++i)
                {
                    const FloatVector2 p = g.Position(i);
                    // Only cells whose position lies in the bounds are checked, since others need
                    // not have been read again yet.
                    if (p.x >= bounds.min.x && p.x <= bounds.max.x && p.y >= bounds.min.y &&
                        p.y <= bounds.max.y)
                    {
                        // Walkable is what the rescan stored; ScanWalkable works the same cell out
                        // from the physics world now.
                        ASSERT_EQ(g.Walkable(i), g.ScanWalkable(i, scene.physics))
                            << change.what << ", diameter " << diameter << ", cell " << g.XOf(i) << ", "
                            << g.ZOf(i);
                    }
                }
            }
            // Needs no SetPhysics, because Scan is handed the world and no update is queued.
            NavWorld fresh;
            fresh.AddGridGraph(def);
            fresh.Scan(scene.physics);
            ASSERT_EQ(world.StateHash(), fresh.StateHash()) << change.what << ", diameter " << diameter;
        }
    }
}

// A whole scan gathers tile by tile (the last tiles cut by the grid's edges); each cell reads what its
// own queries of the world read.
TEST(ScanArea, AWholeScanReadsEveryCellAsItsOwnQueriesThroughChanges)
{
    for (const float diameter : {0.0f, 0.5f, 1.5f})
    {
        Scene scene;
        // The odd counts and the origin set the cells differently against the colliders than in
        // the test above: they cover x -0.7 to 10.8 and y -0.3 to 9.2.
        const GridGraphDef def{.origin = {-0.7f, -0.3f},
                               .width = 23,
                               .depth = 19,
                               .nodeSize = 0.5f,
                               .scan = {.obstacleMask = kObstacleMask | kCrowdMask,
                                        .collisionDiameter = diameter,
                                        .floorMask = kFloorMask}};
        // Summed over the whole script; if each cell were blocked, the equalities could hold
        // without showing much.
        int walkable = 0;
        for (const Change& change : ScriptedChanges())
        {
            change.apply(scene);
            // A new graph for each change, so no cell can be carried over from the scan before.
            NavWorld world;
            world.AddGridGraph(def);
            world.Scan(scene.physics);
            const GridGraph& g = *world.Graph(0);
            for (int i = 0; i < g.NodeCount(); ++i)
            {
                ASSERT_EQ(g.Walkable(i), g.ScanWalkable(i, scene.physics))
                    << change.what << ", diameter " << diameter << ", cell " << g.XOf(i) << ", " << g.ZOf(i);
                walkable += g.Walkable(i) ? 1 : 0;
            }
        }
        EXPECT_GT(walkable, 0) << "diameter " << diameter;
    }
}

// A rescan of a rectangle that meets the pieces of an earlier one again may take its cells, but a
// piece one bit away is tested anew: an obstacle whose edge touches a cell's circle, then lies one step
// of the float beyond it, comes and goes among poses a rotating one repeats.
TEST(ScanArea, RescansOfPiecesSeenBeforeAnswerAsFreshOnesToTheBit)
{
    PhysicsWorld physics;
    // The floor lies under the whole grid, so the obstacle alone decides whether a cell is
    // walkable.
    Add(physics, {5.0f, 3.0f}, 0.0f, {.shape = ShapeKind::Box, .size = {10.0f, 6.0f}, .layer = kFloorLayer});
    // Its left edge at x 3, where the circle of cell (2, 2) (centre 2.5, radius 0.5) ends.
    const ColliderHandle box = Add(physics, {3.5f, 2.5f}, 0.0f,
                                   {.shape = ShapeKind::Box, .size = {1.0f, 1.0f}, .layer = kObstacleLayer});
    const BodyHandle body = physics.BodyOf(box);
    const GridGraphDef def{
        .width = 10,
        .depth = 6,
        .scan = {.obstacleMask = kObstacleMask, .collisionDiameter = 1.0f, .floorMask = kFloorMask}};
    NavWorld world;
    world.SetPhysics(&physics);
    world.AddGridGraph(def);
    world.Scan(physics);
    struct Pose
    {
        FloatVector2 at;
        float angle;
        bool touchesCell;  // cell (2, 2)
    };
    // Pose 1 moves the left edge to the float after 3.0, just clear of the circle. Pose 2 turns
    // the box, whose nearest corner is then about 0.37 from the centre, less than 0.5. Pose 3
    // shifts it one step upward, so the answer is that of pose 0 although the pieces differ.
    const std::array<Pose, 4> poses{{
        {{3.5f, 2.5f}, 0.0f, true},
        {{std::nextafter(3.5f, 4.0f), 2.5f}, 0.0f, false},
        {{3.5f, 2.5f}, 30.0f, true},
        {{3.5f, std::nextafter(2.5f, 3.0f)}, 0.0f, true},
    }};
    const int cell = world.Graph(0)->IndexOf(2, 2);
    // The order returns to poses after others have come between, goes both ways between poses one
    // bit apart (0 and 1, 0 and 3), and once repeats a pose straight away (1, 1).
    for (const int p : {0, 1, 0, 1, 2, 1, 3, 0, 3, 1, 2, 0, 1, 1, 0})
    {
        physics.SetTransform(body, poses[p].at, poses[p].angle);
        physics.SyncTransforms();
        // The same rectangle each time, so that only the obstacle's pose tells one rescan from
        // another.
        world.QueueGraphUpdate({.bounds = {{1.0f, 1.0f}, {6.0f, 4.0f}}});
        world.FlushWork();
        ASSERT_EQ(world.Graph(0)->Walkable(cell), !poses[p].touchesCell) << "pose " << p;
        NavWorld fresh;
        fresh.AddGridGraph(def);
        fresh.Scan(physics);
        ASSERT_EQ(world.StateHash(), fresh.StateHash()) << "pose " << p;
    }
}

// A block's answer told at once is each of its centres' own, circles' and squares' alike, through every
// change: none near (no), a polygon holding the block deep inside (yes), or else nothing told. Blocks of a
// scan's sizes sweep the scene, their probes' reach gathered as a scan gathers it.
TEST(ScanArea, ABlocksAnswerToldAtOnceIsEachCentresOwn)
{
    Scene scene;
    // Counts the blocks told no (index 0) and yes (index 1). Both must occur, or an AnswerFor that
    // told nothing would pass.
    int told[2] = {0, 0};
    for (const Change& change : ScriptedChanges())
    {
        change.apply(scene);
        for (const LayerMask mask : {kFloorMask, kObstacleMask | kCrowdMask})
        {
            for (const float radius : {0.0f, 0.25f, 0.6f})
            {
                for (const float side : {0.5f, 2.0f, 3.5f})
                {
                    for (float y = -1.0f; y < 9.0f; y += 0.75f)
                    {
                        for (float x = -1.0f; x < 11.0f; x += 0.75f)
                        {
                            // The block bounds the probes' centres, not their reach, so the gather
                            // is wider by the radius on each side: centres from 0.5 to 2.5 with
                            // radius 0.25 need pieces from 0.25 to 2.75.
                            const physics::Bounds centres{{x, y}, {x + side, y + side}};
                            PhysicsWorld::AreaOverlaps area;
                            area.Gather(scene.physics,
                                        {{x - radius, y - radius}, {x + side + radius, y + side + radius}},
                                        mask);
                            const auto answer = area.AnswerFor(centres, radius);
                            // Mixed promises nothing about the single centres, so there is nothing
                            // to compare.
                            if (answer == PhysicsWorld::AreaOverlaps::Answer::Mixed)
                            {
                                continue;
                            }
                            const bool yes = answer == PhysicsWorld::AreaOverlaps::Answer::Yes;
                            ++told[yes ? 1 : 0];
                            // Tries 25 centres, five each way with the block's corners and edges
                            // among them; for side 2 they lie 0.5 apart.
                            for (int k = 0; k <= 4; ++k)
                            {
                                for (int j = 0; j <= 4; ++j)
                                {
                                    const FloatVector2 p{x + side * static_cast<float>(j) / 4.0f,
                                                         y + side * static_cast<float>(k) / 4.0f};
                                    ASSERT_EQ(area.AnyCircle(p, radius), yes)
                                        << change.what << ", block at " << x << ", " << y << " side " << side
                                        << ", radius " << radius << ", centre " << p.x << ", " << p.y;
                                    // A square of side 2 x radius has the circle's bounds.
                                    if (radius > 0.0f)
                                    {
                                        ASSERT_EQ(area.AnyBox(p, {2.0f * radius, 2.0f * radius}), yes)
                                            << change.what << ", block at " << x << ", " << y << " side "
                                            << side << ", square " << 2.0f * radius << ", centre " << p.x
                                            << ", " << p.y;
                                    }
                                }
                            }
                            // No probe reached out of the gathered box, so the answers compared
                            // came from the pieces alone.
                            ASSERT_FALSE(area.AskedWorld()) << change.what;
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(told[0], 0);
    EXPECT_GT(told[1], 0);
}

// A gather is the same as a kept one only for the very same pieces; a test whose probe reaches out of
// the box asks the world, so what it answered is not the gather's alone.
TEST(ScanArea, AGatherIsTheSameAsAKeptOneOnlyToTheBit)
{
    Scene scene;
    const physics::Bounds box{{1.0f, 1.0f}, {3.5f, 3.0f}};
    PhysicsWorld::AreaOverlaps area;
    PhysicsWorld::AreaOverlaps::Kept kept;
    area.Gather(scene.physics, box, kObstacleMask);
    // Saved before the area is gathered again, as the later comparisons need this first gather.
    area.KeepInto(kept);
    // Reaches from 1.8 to 2.2, inside the gathered box, so the world is not asked.
    EXPECT_TRUE(area.AnyCircle({2.0f, 2.0f}, 0.2f));
    EXPECT_FALSE(area.AskedWorld());
    // Reaches down to 0.6, below the box's 1.0. The answer is of no interest here, only that the
    // world was asked.
    area.AnyCircle({1.1f, 1.1f}, 0.5f);
    EXPECT_TRUE(area.AskedWorld());

    // Taken after the probes, so the equality below also shows that asking the world leaves the
    // digest alone.
    const std::uint64_t digest = area.Digest();
    area.Gather(scene.physics, box, kObstacleMask);
    // Gathering clears the mark that the earlier probe left.
    EXPECT_FALSE(area.AskedWorld());
    EXPECT_EQ(area.Digest(), digest);
    EXPECT_TRUE(area.Same(kept));
    area.Gather(scene.physics, box, kObstacleMask | kFloorMask);
    EXPECT_FALSE(area.Same(kept));
    // Only the top of the gathered box moves, by one float; the obstacle lies well inside either
    // way, so the bounds themselves must count in the comparison.
    area.Gather(scene.physics, {box.min, {3.5f, std::nextafter(3.0f, 4.0f)}}, kObstacleMask);
    EXPECT_FALSE(area.Same(kept));

    const BodyHandle body = scene.physics.BodyOf(scene.box);
    // Read back rather than written out again, so that the pose can be restored to the bit below.
    const FloatVector2 at = scene.physics.Position(body);
    // One float down from y 2.0, about 0.0000001.
    scene.physics.SetTransform(body, {at.x, std::nextafter(at.y, 0.0f)}, 0.0f);
    scene.physics.SyncTransforms();
    area.Gather(scene.physics, box, kObstacleMask);
    EXPECT_FALSE(area.Same(kept));
    scene.physics.SetTransform(body, at, 0.0f);
    scene.physics.SyncTransforms();
    area.Gather(scene.physics, box, kObstacleMask);
    // With the pose restored the gather matches again: sameness goes by content, not by whether
    // the body has been moved in between.
    EXPECT_TRUE(area.Same(kept));
}

}  // namespace
}  // namespace dm::engine::nav
