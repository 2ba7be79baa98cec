/*
 * Runs coroutine tasks through a fixture's frame loop and checks when they resume, what ends them
 * and where their frames' memory comes from. A started task runs at once up to its first wait, and
 * after that it goes on only as frames are stepped. The routines report back through references to
 * the tests' own variables, such as a log, a counter or a frame number. Because ending a task must
 * also destroy its locals, several tests watch a guard object held inside the routine.
 */
#include "engine/loop/CoroutineRunner.h"
#include "engine/loop/FrameLoop.h"
#include "engine/platform/LogConsole.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include "tests/support/CountingAllocator.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include "LoopFixture.h"

namespace dm::engine::loop
{
namespace
{

using Log = std::vector<std::string>;

// Sets a flag when the frame that holds it is destroyed, so a test sees a stopped task's locals go.
struct Alive
{
    bool* flag;
    explicit Alive(bool* f) : flag(f) { *flag = true; }
    ~Alive() { *flag = false; }
    // A copy would clear the flag on its own destruction while the first guard was still alive.
    Alive(const Alive&) = delete;
    Alive& operator=(const Alive&) = delete;
};

Routine WaitScaled(double seconds, std::int64_t& resumedOn, const scene::World& world)
{
    co_await WaitSeconds(seconds);
    // Notes the frame on which the wait ended, which the timing test compares with its table.
    resumedOn = world.Time().frameCount;
}

Routine WaitReal(double seconds, std::int64_t& resumedOn, const scene::World& world)
{
    co_await WaitRealSeconds(seconds);
    resumedOn = world.Time().frameCount;
}

TEST(CoroutineRunner, TimedWaitsResumeOnTheRightFrame)
{
    struct Case
    {
        double fps;
        float timeScale;
        bool real;
        double seconds;
        std::int64_t expectedFrame;  // 0: not within 200 frames
    };
    // Half a second at 30 fps is 15 frames, and at half time scale it takes 30. Real waits ignore
    // the scale, so one second at 60 fps takes 60 frames even when time is frozen, while a scaled
    // wait then never ends. A wait of zero seconds still resumes on frame 1, not at once.
    for (const Case& c :
         {Case{30, 1.0f, false, 0.5, 15}, Case{60, 1.0f, false, 0.5, 30}, Case{30, 0.5f, false, 0.5, 30},
          Case{60, 0.0f, true, 1.0, 60}, Case{60, 0.0f, false, 0.5, 0}, Case{30, 1.0f, false, 0.0, 1},
          Case{60, 2.0f, true, 1.0, 60}})
    {
        testing::LoopFixture f(c.fps);
        f.loop.SetTimeScale(c.timeScale);
        // Zero doubles as the mark for a task that has not resumed, which works because even the
        // shortest wait ends on frame 1.
        std::int64_t resumedOn = 0;
        f.loop.Coroutines().Start(c.real ? WaitReal(c.seconds, resumedOn, f.world)
                                         : WaitScaled(c.seconds, resumedOn, f.world));
        // The limit of 200 frames is what ends the frozen case, whose condition never becomes
        // true.
        f.RunUntil([&] { return resumedOn != 0; }, 200);
        EXPECT_EQ(resumedOn, c.expectedFrame) << c.fps << " fps, scale " << c.timeScale
                                              << (c.real ? " real " : " scaled ") << c.seconds << " s";
    }
}

Routine Child(Log& log, int depth)
{
    log.push_back("child" + std::to_string(depth) + " in");
    co_await WaitFrame();
    if (depth > 0)
    {
        // The child is started on the same frame on which this one resumed, so each level of
        // nesting costs one frame, for its own wait.
        co_await Child(log, depth - 1);
    }
    log.push_back("child" + std::to_string(depth) + " out");
}

Routine Parent(Log& log, const scene::World& world)
{
    log.push_back("parent in @" + std::to_string(world.Time().frameCount));
    co_await Child(log, 1);
    log.push_back("parent out @" + std::to_string(world.Time().frameCount));
}

TEST(CoroutineRunner, NestedRoutinesRunToTheirEndBeforeTheParentGoesOn)
{
    testing::LoopFixture f;
    Log log;
    CoroutineId id = f.loop.Coroutines().Start(Parent(log, f.world));
    EXPECT_EQ(log, (Log{"parent in @0", "child1 in"}));  // runs at once up to the first wait
    f.Frames(3);
    // On frame 1 child1 resumes and enters child0, which waits. On frame 2 child0 ends, and child1
    // and the parent finish in the same frame, because the end of a child resumes its parent
    // without a further wait.
    EXPECT_EQ(log,
              (Log{"parent in @0", "child1 in", "child0 in", "child0 out", "child1 out", "parent out @2"}));
    EXPECT_FALSE(f.loop.Coroutines().IsRunning(id));
    EXPECT_EQ(f.loop.Coroutines().Count(), 0u);
}

Routine UntilFlag(const bool& flag, int& after)
{
    // The flag is captured by reference, so the condition sees the test change it later.
    co_await WaitUntil([&flag] { return flag; });
    ++after;
}

TEST(CoroutineRunner, WaitUntilChecksOnceAFrameAndPassesAtOnceWhenTrue)
{
    testing::LoopFixture f;
    bool flag = false;
    int after = 0;
    f.loop.Coroutines().Start(UntilFlag(flag, after));
    f.Frames(3);
    EXPECT_EQ(after, 0);
    flag = true;
    f.Frames(1);
    EXPECT_EQ(after, 1);
    f.loop.Coroutines().Start(UntilFlag(flag, after));
    EXPECT_EQ(after, 2);  // no frame needed
}

// An empty component, there only to be the owner of a task.
struct Host : scene::Component
{
};

Routine Forever(bool& alive)
{
    // The loop never returns, so the guard can only be destroyed along with the coroutine frame.
    // The flag therefore turns true once the body has begun and false when the task's frame is
    // gone.
    Alive guard(&alive);
    for (;;)
    {
        co_await WaitFrame();
    }
}

TEST(CoroutineRunner, TaskEndsWithItsOwner)
{
    enum class End
    {
        Destroy,
        DestroyImmediate,
        Deactivate,
        DeactivateParent,
        StopAllOfOwner,
        StopAll,
        // The one case in which the task must live on: disabling the component leaves its game
        // object active.
        DisableComponentOnly,
    };
    for (End how : {End::Destroy, End::DestroyImmediate, End::Deactivate, End::DeactivateParent,
                    End::StopAllOfOwner, End::StopAll, End::DisableComponentOnly})
    {
        testing::LoopFixture f;
        scene::GameObject& parent = f.world.CreateGameObject({.name = "P"});
        scene::GameObject& go = f.world.CreateGameObject({.name = "G", .parent = &parent.GetTransform()});
        Host& host = go.AddComponent<Host>();
        bool alive = false;
        CoroutineId id = f.loop.Coroutines().Start(Forever(alive), &host);
        ASSERT_TRUE(f.loop.Coroutines().IsRunning(id));
        f.Frames(2);
        ASSERT_TRUE(alive);
        switch (how)
        {
            case End::Destroy:
                f.world.Destroy(go);
                break;
            case End::DestroyImmediate:
                f.world.DestroyImmediate(host);
                break;
            case End::Deactivate:
                go.SetActive(false);
                break;
            case End::DeactivateParent:
                parent.SetActive(false);
                break;
            case End::StopAllOfOwner:
                // Stops by owner, where the case below stops every task of the runner.
                f.loop.Coroutines().StopAll(host);
                break;
            case End::StopAll:
                f.loop.Coroutines().StopAll();
                break;
            case End::DisableComponentOnly:
                host.SetEnabled(false);
                break;
        }
        // The checks come after one more frame, so an ending may take effect at once or during
        // that frame.
        f.Frames(1);
        bool shouldRun = how == End::DisableComponentOnly;
        EXPECT_EQ(f.loop.Coroutines().IsRunning(id), shouldRun) << static_cast<int>(how);
        // The id alone could be invalid while the frame lingered, so the guard is checked
        // separately.
        EXPECT_EQ(alive, shouldRun) << "the frame's locals are destroyed, case " << static_cast<int>(how);
        if (how == End::Deactivate)
        {
            go.SetActive(true);  // reactivating does not bring it back
            f.Frames(1);
            EXPECT_FALSE(f.loop.Coroutines().IsRunning(id));
        }
    }
}

TEST(CoroutineRunner, RefusesAnInactiveOwnerAndIgnoresStaleIds)
{
    testing::LoopFixture f;
    scene::GameObject& go = f.world.CreateGameObject({.active = false});
    Host& host = go.AddComponent<Host>();
    bool alive = false;
    EXPECT_TRUE(f.loop.Coroutines().Start(Forever(alive), &host).IsNull());
    // Still false, so a refused task did not run even its first step.
    EXPECT_FALSE(alive);

    CoroutineId id = f.loop.Coroutines().Start(Forever(alive));
    f.loop.Coroutines().Stop(id);
    EXPECT_FALSE(alive);
    CoroutineId reused = f.loop.Coroutines().Start(Forever(alive));
    // The freed slot is used again, so an index by itself cannot tell two tasks apart. The old id
    // must be recognised as out of date, or Stop would end the wrong task.
    EXPECT_EQ(reused.index, id.index);
    f.loop.Coroutines().Stop(id);  // stale: the new task stays
    EXPECT_TRUE(f.loop.Coroutines().IsRunning(reused));
}

Routine StopsItself(CoroutineRunner& runner, int& steps)
{
    ++steps;
    co_await WaitFrame();
    ++steps;
    // The body is still running on its own frame here, so the frame cannot be destroyed until the
    // routine has suspended.
    runner.StopAll();  // itself included: it ends at its next wait
    co_await WaitFrame();
    ++steps;
}

TEST(CoroutineRunner, TaskMayStopEveryTaskItselfIncluded)
{
    testing::LoopFixture f;
    int steps = 0;
    bool alive = false;
    f.loop.Coroutines().Start(StopsItself(f.loop.Coroutines(), steps));
    f.loop.Coroutines().Start(Forever(alive));
    f.Frames(3);
    // The first step is counted during Start and the second on frame 1; the third lies beyond the
    // wait at which the task ends.
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(alive);
    EXPECT_EQ(f.loop.Coroutines().Count(), 0u);
}

Routine Throws()
{
    // The wait puts the throw into a later resume, so it does not come out of Start.
    co_await WaitFrame();
    throw std::runtime_error("boom");
}

Routine CatchesChild(bool& caught)
{
    try
    {
        // An exception that leaves the child is rethrown at this await, as though the child were a
        // plain function call.
        co_await Throws();
    }
    catch (const std::runtime_error&)
    {
        caught = true;
    }
}

TEST(CoroutineRunner, AnExceptionEndsTheTaskAndIsLogged)
{
    platform::LogConsole console;
    tests::LogCapture capture(console);
    capture.Expect(platform::LogType::Exception, "boom");
    testing::LoopFixture f;
    // This runner is made beside the fixture's own so that it reports to the captured console. The
    // test therefore resumes it by hand, after stepping the world by one frame.
    CoroutineRunner runner(f.world, &console);
    CoroutineId id = runner.Start(Throws());
    bool caught = false;
    runner.Start(CatchesChild(caught));
    f.Frames(1);
    runner.ResumeFrame();
    EXPECT_FALSE(runner.IsRunning(id));
    EXPECT_TRUE(capture.Contains(platform::LogType::Exception, "boom"));
    // Two routines threw, but only the uncaught exception is logged.
    EXPECT_EQ(capture.Count(platform::LogType::Exception), 1u);
    EXPECT_TRUE(caught);  // a parent may catch what its child throws
}

// Frames of a few sizes: locals held across a wait live in the frame.
template <std::size_t Bytes>
Routine Holding(int& sum)
{
    std::array<unsigned char, Bytes> held{};
    held[0] = 1;
    co_await WaitFrame();
    // Reading the array after the wait is what keeps it in the coroutine frame, so Bytes sets a
    // lower bound on the frame's size. One element is 1 and the rest are 0, so each finished
    // routine adds 1 to the sum.
    sum += std::accumulate(held.begin(), held.end(), 0);
}

TEST(CoroutineRunner, AnEndedFrameServesTheNextOfItsSizeWithoutAllocating)
{
    testing::LoopFixture f(30);
    int sum = 0;
    // Two frames are enough for both routines to pass their single wait and end, which gives their
    // memory back before the next round.
    const auto runBoth = [&]
    {
        f.loop.Coroutines().Start(Holding<100>(sum));
        f.loop.Coroutines().Start(Holding<600>(sum));
        f.Frames(2);
    };
    runBoth();  // the first frames of each size, and the runner's own records
    ASSERT_EQ(sum, 2);
    // Each round must run entirely on memory left by the one before. Three rounds of two routines
    // raise the sum from 2 to 8.
    for (int round = 0; round < 3; ++round)
    {
        const std::int64_t before = dm::tests::AllocationCount();
        runBoth();
        EXPECT_EQ(dm::tests::AllocationCount() - before, 0) << round;
    }
    EXPECT_EQ(sum, 8);
    // A frame too big to keep is made and freed as before, and runs the same.
    f.loop.Coroutines().Start(Holding<4096>(sum));
    f.Frames(2);
    EXPECT_EQ(sum, 9);
}

TEST(CoroutineRunner, TheFirstFramesOfASizeComeFromTheRunnersStock)
{
    testing::LoopFixture f(30);
    int sum = 0;
    f.loop.Coroutines().Start(Holding<8>(sum));  // the runner's own records
    f.Frames(2);
    // Two frames of a size never used on this thread are alive at once: both were made ahead.
    const std::int64_t before = dm::tests::AllocationCount();
    // The frames are all held at once until the count has been read; returning each one straight
    // away would let a single recycled frame serve every request.
    std::array<void*, CoroutineRunner::kStockedFrames> frames{};
    for (void*& frame : frames)
    {
        // Calls the frame allocator directly, so that starting a task adds no allocations of its
        // own to the count.
        frame = detail::AllocateFrame(900);
    }
    EXPECT_EQ(dm::tests::AllocationCount() - before, 0);
    for (void* frame : frames)
    {
        // Each frame goes back with the same size it was requested with.
        detail::FreeFrame(frame, 900);
    }
    EXPECT_EQ(sum, 1);
}

}  // namespace
}  // namespace dm::engine::loop
