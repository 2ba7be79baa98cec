/*
 * Drives FrameLoop one frame at a time and checks what ran, in which order and how often. Most
 * tests use LoopFixture, whose virtual clock gives every frame the same length, so step counts and
 * times can be worked out by hand. Components, hooks, a coroutine and a tween append to one shared
 * log, and the order of its entries is the order of the phases. The thread test builds its own
 * loop because the fixture passes no main-thread queue.
 */
#include "engine/loop/FrameLoop.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/VirtualClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "LoopFixture.h"

namespace dm::engine::loop
{
namespace
{

using Log = std::vector<std::string>;

// Writes its name and the phase to the log on each callback. The log pointer is not checked, so it
// must be set before the first frame runs Start.
struct Ticker : scene::Component
{
    Log* log = nullptr;
    std::string name;

protected:
    void Start() override { log->push_back(name + ".Start"); }
    void FixedUpdate() override { log->push_back(name + ".FixedUpdate"); }
    void Update() override { log->push_back(name + ".Update"); }
    void LateUpdate() override { log->push_back(name + ".LateUpdate"); }
};

// Crosses three kinds of wait, so each entry shows where in a frame that wait resumes. The log is
// held by reference across the suspensions and must outlive the routine.
Routine Note(Log& log)
{
    co_await WaitFrame();
    log.push_back("task.Frame");
    co_await WaitFixedStep();
    log.push_back("task.FixedStep");
    co_await WaitEndOfFrame();
    log.push_back("task.EndOfFrame");
}

TEST(FrameLoop, RunsTheFramePhasesInOrder)
{
    // 25 fps against a 0.02 s fixed step: two fixed steps in frame 1.
    testing::LoopFixture f(25.0);
    Log log;
    scene::GameObject& go = f.world.CreateGameObject();
    // The components are added as a, then b, and every phase is expected to call them in that
    // order.
    for (const char* name : {"a", "b"})
    {
        auto& t = go.AddComponent<Ticker>();
        t.log = &log;
        t.name = name;
    }
    f.loop.Coroutines().Start(Note(log));
    // A delay of zero still waits for the loop's tween phase, which comes after Update and the
    // frame coroutines but before LateUpdate.
    f.loop.Tweens().DelayedCall(0.0f, [&] { log.push_back("tween"); });
    f.loop.AddHook(FixedStepPhase::Input, [&] { log.push_back("input"); });
    f.loop.AddHook(FixedStepPhase::Physics, [&] { log.push_back("physics"); });
    f.loop.AddHook(FramePhase::UiRebuild, [&] { log.push_back("ui"); });
    f.loop.AddHook(FramePhase::Render, [&] { log.push_back("render"); });
    f.loop.AddHook(FramePhase::Destroy, [&] { log.push_back("destroy"); });
    f.loop.Frame();
    // Start comes before the first fixed step. Each fixed step then runs input, FixedUpdate and
    // physics as a whole before the next one begins.
    EXPECT_EQ(log, (Log{"a.Start", "b.Start",                                           //
                        "input", "a.FixedUpdate", "b.FixedUpdate", "physics",           //
                        "input", "a.FixedUpdate", "b.FixedUpdate", "physics",           //
                        "a.Update", "b.Update", "task.Frame", "tween", "a.LateUpdate",  //
                        "b.LateUpdate", "ui", "render", "destroy"}));
    log.clear();
    f.loop.Frame();
    // There is no Start this time. The routine began waiting for a fixed step after frame 1 had
    // run its own, so it resumes after the physics of the first step here. Its last wait ends
    // after render and before destroy.
    EXPECT_EQ(log, (Log{"input", "a.FixedUpdate", "b.FixedUpdate", "physics", "task.FixedStep",  //
                        "input", "a.FixedUpdate", "b.FixedUpdate", "physics",                    //
                        "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "ui", "render",  //
                        "task.EndOfFrame", "destroy"}));
}

TEST(FrameLoop, FixedStepsFollowScaledTimeUpToTheCap)
{
    struct Case
    {
        double fps;
        double step;
        float timeScale;
        int cap;
        int frames;
        int expectedSteps;
    };
    // Steps are scaled time divided by step length, rounded down: 60 frames at 60 fps are 1 s, and
    // 1 / 0.02 = 50. With 0.06666667 the fifteenth step falls just past 1 s, which leaves 14. At 1
    // fps a frame has time for 50 steps, but the cap of 4 gives 3 * 4 = 12.
    for (const Case& c :
         {Case{60, 0.02, 1.0f, 8, 60, 50}, Case{30, 1.0 / 15.0, 1.0f, 8, 30, 15},
          Case{60, 0.06666667, 1.0f, 8, 60, 14}, Case{60, 0.02, 0.5f, 8, 60, 25},
          Case{60, 0.02, 0.0f, 8, 60, 0}, Case{1, 0.02, 1.0f, 4, 3, 12}, Case{60, 0.05, 1.0f, 8, 3, 1}})
    {
        testing::LoopFixture f(c.fps, {.fixedStep = c.step, .maxFixedStepsPerFrame = c.cap});
        f.loop.SetTimeScale(c.timeScale);
        int steps = 0;
        f.loop.AddHook(FixedStepPhase::FixedUpdate, [&] { ++steps; });
        f.Frames(c.frames);
        EXPECT_EQ(steps, c.expectedSteps) << c.fps << " fps, step " << c.step << ", scale " << c.timeScale;
    }
}

TEST(FrameLoop, TimesReadTheClockAndTheScale)
{
    testing::LoopFixture f(50.0, {.fixedStep = 0.02});
    // Each frame lasts 0.02 s of real time and 0.04 s of scaled time, which is two fixed steps.
    // Ten frames therefore give 0.4 s scaled and 0.2 s unscaled.
    f.loop.SetTimeScale(2.0f);
    float fixedDelta = 0.0f;
    bool inFixed = false;
    // The values are copied inside the step because the world's time shows the fixed delta only
    // there. After the frame, deltaTime is back to 0.04 and inFixedStep is false.
    f.loop.AddHook(FixedStepPhase::FixedUpdate,
                   [&]
                   {
                       fixedDelta = f.world.Time().deltaTime;
                       inFixed = f.world.Time().inFixedStep;
                   });
    f.Frames(10);
    const scene::FrameTime& t = f.world.Time();
    EXPECT_EQ(t.frameCount, 10);
    EXPECT_FLOAT_EQ(t.unscaledDeltaTime, 0.02f);
    EXPECT_FLOAT_EQ(t.deltaTime, 0.04f);
    EXPECT_NEAR(t.time, 0.4, 1e-9);
    EXPECT_NEAR(t.unscaledTime, 0.2, 1e-9);
    EXPECT_NEAR(t.realtimeSinceStartup, 0.2, 1e-9);
    EXPECT_NEAR(t.fixedTime, 0.4, 1e-9);
    EXPECT_EQ(f.loop.FixedStepsLastFrame(), 2);
    EXPECT_FLOAT_EQ(fixedDelta, 0.02f);
    EXPECT_TRUE(inFixed);
    EXPECT_FALSE(t.inFixedStep);
    // A negative scale is held at zero, so time cannot run backwards.
    f.loop.SetTimeScale(-3.0f);
    EXPECT_EQ(f.loop.TimeScale(), 0.0f);
}

TEST(FrameLoop, WorkPostedFromAnotherThreadRunsOnTheMainThreadAtTheNextFrame)
{
    scene::World world;
    platform::VirtualClock clock;
    platform::MainThreadQueue queue;
    FrameLoop loop(world, clock, &queue);
    std::atomic<bool> posted{false};
    std::thread::id ranOn;
    int runs = 0;
    std::thread worker(
        [&]
        {
            queue.Post(
                [&]
                {
                    ranOn = std::this_thread::get_id();
                    ++runs;
                });
            posted = true;
        });
    // Joining first makes sure the job is queued before the frame starts, and that the plain int
    // and thread id are not touched by two threads at once.
    worker.join();
    ASSERT_TRUE(posted);
    EXPECT_EQ(runs, 0);  // nothing runs until the frame drains
    loop.Frame();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    // A second frame shows that a drained job is not run again.
    loop.Frame();
    EXPECT_EQ(runs, 1);
}

TEST(FrameLoop, EndOfFrameDestroysHappenAfterLateUpdate)
{
    testing::LoopFixture f;
    Log log;
    scene::GameObject& go = f.world.CreateGameObject();
    auto& t = go.AddComponent<Ticker>();
    t.log = &log;
    t.name = "t";
    // The Ref tests false once its object is destroyed, which lets the render hook and the last
    // check tell a pending destroy from a finished one.
    scene::Ref<scene::GameObject> ref = &go;
    f.loop.AddHook(FramePhase::Update,
                   [&]
                   {
                       if (ref)
                       {
                           f.world.Destroy(*ref);
                       }
                   });
    f.loop.AddHook(FramePhase::Render, [&] { log.push_back(ref ? "alive at render" : "gone at render"); });
    f.loop.Frame();
    // Ticker writes to the same log in earlier phases. Nothing logs after render, so the last
    // entry is the render hook's.
    EXPECT_EQ(log.back(), "alive at render");
    EXPECT_TRUE(ref.IsDestroyed());
}

}  // namespace
}  // namespace dm::engine::loop
