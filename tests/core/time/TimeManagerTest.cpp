/*
 * Checks when triggers fire, how repeats are counted and who owns a trigger after it stops. Timers
 * run on the virtual clock, and TimeManager::Tick comes before the frame's own sample is taken, so
 * a time step reaches the timers one frame late. Triggers come from a pool, while a TimerHandle
 * tells whether the trigger it was made for has since been recycled.
 */
#include "core/pools/ResourceObjectPool.h"
#include "core/time/TimeManager.h"
#include "core/time/TimeTrigger.h"
#include "core/time/UtilTimer.h"

#include "tests/core/time/FrameDriver.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using Quillmere::Core::Action;
using Quillmere::Core::TimeManager;
using Quillmere::Core::TimerHandle;
using Quillmere::Core::TimeTrigger;
using Pool = Quillmere::Resource::ObjectPool<TimeTrigger>;

class TimeManagerTest : public ::testing::Test
{
protected:
    Action Count(int& n)
    {
        // Holds a reference to the counter, so n must live until the timer has fired or been
        // stopped.
        return Action::From(&n, [&n] { ++n; });
    }
    dm::tests::FrameDriver frames;
};

TEST_F(TimeManagerTest, FiresOneFrameAfterTheTimeIsUpOnThePreviousFramesClock)
{
    frames.Frame(0.5);
    int fired = 0;
    const TimerHandle h = Util::SetTimeout(Count(fired), 2.0f);
    std::vector<int> firedAt;
    for (int frame = 2; frame <= 7; ++frame)
    {
        frames.Frame(0.5);
        firedAt.push_back(fired);
    }
    // The service charges from the reading of the tick before the start (0 s) and reads the previous
    // frame's sample, so it fires in frame 5, whose tick reads 2.0 s, not in frame 4 (reading 1.5 s).
    EXPECT_EQ(firedAt, (std::vector<int>{0, 0, 0, 1, 1, 1}));
    EXPECT_TRUE(h.Get()->isStop);
}

TEST_F(TimeManagerTest, ALongGapFiresAOneSecondRepeaterOnceAndRestartsItsInterval)
{
    frames.Frame(0.1);
    int fired = 0;
    const TimerHandle h = Util::SetInterval(Count(fired), 1);
    frames.Frame(0.1);
    frames.Frame(60.0);  // the application was in the background
    // The 60 s only reach the service here, where it reads 60.2 s. One firing results, not sixty.
    frames.Frame(0.1);
    EXPECT_EQ(fired, 1);
    // Eight frames bring the reading to 61.0 s, 0.8 s after the firing; the three after them take
    // it to 61.3 s, past the full second.
    frames.Frames(8, 0.1);
    EXPECT_EQ(fired, 1);
    frames.Frames(3, 0.1);
    EXPECT_EQ(fired, 2) << "next firing one full second after the first";
    Util::ClearInterval(h);
}

TEST_F(TimeManagerTest, ARepeatCountGivesThatManyFiringsThenTheTriggerLeavesTheList)
{
    struct Case
    {
        int counts;
        int expected;
    };
    // Counts of 0 and below act as 1.
    for (const Case c : {Case{3, 3}, Case{1, 1}, Case{0, 1}, Case{-2, 1}})
    {
        frames.Frame(0.25);
        int fired = 0;
        auto trigger = Pool::GetObj();
        trigger->Start(1, Count(fired), c.counts);
        // Five seconds leave room for more than three firings, so a count that is ignored would
        // show.
        frames.Frames(20, 0.25);
        EXPECT_EQ(fired, c.expected) << c.counts;
        EXPECT_TRUE(trigger->isStop);
        EXPECT_EQ(TimeManager::ListedCount(), 0u) << "stopped triggers do not pile up";
        // Still the owner's: it can be started again.
        trigger->Start(0.5, Count(fired));
        // Started without a count it fires once, although four frames of 0.25 s would hold two
        // intervals of 0.5 s.
        frames.Frames(4, 0.25);
        EXPECT_EQ(fired, c.expected + 1);
    }
}

TEST_F(TimeManagerTest, RestartingAListedTriggerAddsNoSecondEntry)
{
    frames.Frame(0.25);
    int first = 0;
    int second = 0;
    auto trigger = Pool::GetObj();
    trigger->Start(1, Count(first));
    // The second Start replaces both delay and function. The two seconds run below are long enough
    // for the first timer too, so first staying 0 proves it is gone.
    trigger->Start(0.5, Count(second));
    EXPECT_FALSE(TimeManager::AddTrigger(trigger));
    EXPECT_EQ(TimeManager::ListedCount(), 1u);
    frames.Frames(8, 0.25);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(TimeManagerTest, AStaleHandleCannotStopTheTimerOfTheTriggersNextOwner)
{
    frames.Frame(0.25);
    int mine = 0;
    int theirs = 0;
    auto trigger = Pool::GetObj();
    const TimerHandle old(trigger);
    trigger->Start(1, Count(mine));
    trigger->Stop();
    Pool::Recycle(trigger);
    // Recycling ends the handle's claim even though the object itself lives on.
    EXPECT_FALSE(old.Valid());

    auto again = Pool::GetObj();
    // Without this reuse the test would prove nothing, as the old handle would point at an
    // unrelated object.
    ASSERT_EQ(again, trigger) << "the pool hands the same object to the next owner";
    again->Start(0.5, Count(theirs));
    Util::ClearTimeout(old);
    frames.Frames(4, 0.25);
    EXPECT_EQ(theirs, 1);
    EXPECT_EQ(mine, 0);
}

TEST_F(TimeManagerTest, AManyTimerSessionKeepsTheListAndThePoolBounded)
{
    frames.Frame(0.1);
    int fired = 0;
    for (int round = 0; round < 200; ++round)
    {
        Util::SetTimeout(Count(fired), 0.05f);  // handle dropped at once: nobody owns the trigger
        // The 0.05 s delay is up within this frame's 0.1 s step, so each round's timer fires
        // before the next is set.
        frames.Frame(0.1);
    }
    frames.Frame(0.1);
    EXPECT_EQ(fired, 200);
    EXPECT_EQ(TimeManager::ListedCount(), 0u);
    EXPECT_LE(Pool::GetSize(), 50);
    EXPECT_GE(Pool::GetSize(), 1) << "unowned stopped triggers go back to the pool";
}

TEST_F(TimeManagerTest, EdgeInputsHaveDefinedResults)
{
    frames.Frame(0.1);
    int fired = 0;
    Util::ClearTimeout(TimerHandle{});  // no trigger: nothing
    const TimerHandle soon = Util::SetTimeout(Count(fired), -3.0f);
    frames.Frame(0.1);
    EXPECT_EQ(fired, 1) << "a negative delay fires at the next tick";

    // A one-shot without a function counts down, never fires and never stops.
    auto silent = Pool::GetObj();
    // Having no function to call, it stays unstopped after five frames, well past its 0.1 s; the
    // Stop at the end is what ends it.
    silent->Start(0.1, Action{});
    frames.Frames(5, 0.1);
    EXPECT_FALSE(silent->isStop);
    EXPECT_EQ(TimeManager::GetTriggerTimeByID(5), 2147483648.0f);
    EXPECT_LT(TimeManager::GetTriggerTimeByID(TimeManager::VALID_VALUE), 0.0f);
    silent->Stop();
}

}  // namespace
