/*
 * Drives the update lists and tickers frame by frame and compares the order and number of calls.
 * Each FrameDriver resets the clock, the timer service and AllUpdate, then lists ActionUpdate, so
 * a test begins with that one entry. Handlers append to a shared log, which makes order and missed
 * calls visible in one comparison.
 */
#include "engine/platform/LogEntry.h"

#include "core/time/ActionUpdate.h"
#include "core/time/AllUpdate.h"
#include "core/time/IUpdate.h"
#include "core/time/SecondTicker.h"
#include "core/time/TimerTicker.h"
#include "core/time/UtilTimer.h"

#include "tests/core/time/FrameDriver.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Quillmere::Core::Action;

// Appends its name on each tick; the log and the object are both borrowed by pointer and must
// outlive their time in the list.
struct Named : Quillmere::Core::IUpdate
{
    Named(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
    void Tick() override { log->push_back(name); }
    std::string name;
    std::vector<std::string>* log;
};

class TickListsTest : public ::testing::Test
{
protected:
    dm::tests::FrameDriver frames;
    std::vector<std::string> log;
};

TEST_F(TickListsTest, TicksFromTheLastRegisteredToTheFirstWithRemovalsAtTheNextTick)
{
    Named a("a", &log);
    Named b("b", &log);
    Named c("c", &log);
    AllUpdate::AddUpdate(&a);
    AllUpdate::AddUpdate(&b);
    frames.Frame(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));

    // Removed then added again in one frame: still listed. Removed while not listed, then added: the
    // pending removal drops it at the next tick.
    log.clear();
    AllUpdate::RemoveUpdate(&a);
    AllUpdate::AddUpdate(&a);
    AllUpdate::RemoveUpdate(&c);
    AllUpdate::AddUpdate(&c);
    EXPECT_TRUE(AllUpdate::IsListed(&c));
    // c was added last and would tick first, so its absence from the log shows that pending
    // removals are applied before the walk.
    frames.Frame(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
    EXPECT_FALSE(AllUpdate::IsListed(&c));
    AllUpdate::RemoveUpdate(&a);
    AllUpdate::RemoveUpdate(&b);
    // a and b are locals and a removal waits for the next tick, so this frame takes their pointers
    // out of the list before they are destroyed.
    frames.Frame(0.1);
}

TEST_F(TickListsTest, AddingNoUpdaterLogsAndChangesNothing)
{
    dm::tests::LogCapture capture;
    // The expected error is announced before the call that logs it.
    capture.Expect(dm::engine::platform::LogType::Error, "update is null");
    AllUpdate::AddUpdate(nullptr);
    EXPECT_TRUE(capture.Contains(dm::engine::platform::LogType::Error, "update is null"));
    frames.Frame(0.1);
}

TEST_F(TickListsTest, ASecondTickerHandlerThatRemovesItselfMakesTheNextOneMissThatSecond)
{
    SecondTicker::Init();
    Action self;
    // Captured by reference, so the handler can pass its own action to RemoveHandler once the
    // assignment is done.
    self = Action::From(&log,
                        [this, &self]
                        {
                            log.push_back("self");
                            SecondTicker::RemoveHandler(self);
                        });
    const Action next = Action::From(this, [this] { log.push_back("next"); });
    SecondTicker::AddHandler(self);
    SecondTicker::AddHandler(next);
    SecondTicker::AddHandler(next);  // duplicates are not listed
    frames.Frames(13, 0.25);         // ticks reading 1, 2 and 3 seconds
    // At second 1 self runs and takes itself out, and next is passed over; at seconds 2 and 3 next
    // runs once each.
    EXPECT_EQ(log, (std::vector<std::string>{"self", "next", "next"}));
    SecondTicker::RemoveHandler(next);
    SecondTicker::Destroy();
}

TEST_F(TickListsTest, ATimerTickerCallsOnceItsTimeHasGatheredAndDropsTheOvershoot)
{
    int calls = 0;
    std::vector<int> perFrame;
    {
        // At 0.2 s a frame, 0.6 s has gathered in the third frame and the ticker calls. The extra
        // 0.1 s is thrown away, so the next calls again take three frames each: 6 and 9.
        Quillmere::Tools::TimerTicker ticker(0.5f, Action::From(&calls, [&calls] { ++calls; }));
        for (int i = 0; i < 9; ++i)
        {
            frames.Frame(0.2);
            perFrame.push_back(calls);
        }
    }
    // Another second would be time enough for one more call if the ticker were still listed.
    frames.Frames(5, 0.2);
    EXPECT_EQ(perFrame, (std::vector<int>{0, 0, 1, 1, 1, 2, 2, 2, 3}));
    EXPECT_EQ(calls, 3) << "a destroyed ticker stops";
}

TEST_F(TickListsTest, ActionUpdateChangesMadeDuringItsWalkApplyNextFrame)
{
    const Action added = Action::From(&log, [this] { log.push_back("added"); });
    const Action adder = Action::From(this,
                                      [this, &added]
                                      {
                                          log.push_back("adder");
                                          ActionUpdate::AddAction(added);
                                      });
    ActionUpdate::AddAction(adder);
    frames.Frame(0.1);
    ActionUpdate::RemoveAction(adder);
    frames.Frame(0.1);
    ActionUpdate::RemoveAction(added);
    frames.Frame(0.1);
    // Had the addition joined the running walk, "added" would be here twice, from frames one and
    // two.
    EXPECT_EQ(log, (std::vector<std::string>{"adder", "added"}));
}

}  // namespace
