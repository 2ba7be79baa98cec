/*
 * Drives timers and cooldowns through an entity's own simulation and checks in which step they
 * fire or end. The fixture adds both managers to one entity; Step counts a step and simulates it,
 * and callbacks made by Mark write the current count into a list. The expected numbers are
 * therefore step numbers, counted from 1 in each test. Timers are removed through the handles they
 * return, while cooldowns are addressed by their type.
 */
#include "battle/entity/CooldownMgr.h"
#include "battle/entity/Entity.h"
#include "battle/entity/IGameobjectHelper.h"
#include "battle/entity/TimerMgr.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using dm::engine::fixmath::Fixed;
using GamePlay::CooldownType;
using Quillmere::Core::Action;

// Slightly more than a fifteenth: 15 steps sum to raw 4294967520, just above the 4294967296 of
// 1.0, so a length of 1.0 is reached in step 15, not 16.
const Fixed kStep = Fixed::FromFloat(0.06666667f);

struct Plain : GamePlay::Entity
{
};

class Clocks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        entity.Init();
        timers = GamePlay::IGameobjectHelper::AddBComp<GamePlay::TimerMgr>(entity);
        cds = GamePlay::IGameobjectHelper::AddBComp<GamePlay::CooldownMgr>(entity);
    }
    void TearDown() override { entity.Dispose(); }
    void Step(int n = 1)
    {
        for (int i = 0; i < n; ++i)
        {
            // Counted before the simulation, so a callback in the first step records 1.
            ++step;
            entity.Simulate(kStep);
        }
    }
    // The list is held by reference and must outlive every step in which the callback can run.
    Action Mark(std::vector<int>& into)
    {
        return Action::From(&into, [this, &into] { into.push_back(step); });
    }

    Plain entity;
    std::shared_ptr<GamePlay::TimerMgr> timers;
    std::shared_ptr<GamePlay::CooldownMgr> cds;
    int step = 0;
};

TEST_F(Clocks, TimersFireAtTheirWorkedSteps)
{
    EXPECT_EQ(kStep.Raw(), 286331168);  // 0.06666667f times 2^32 in single precision
    std::vector<int> oneShot, loop, both, both_end;
    timers->AddTimer(Fixed::FromFloat(0.2f), Mark(oneShot));
    // Eight steps give 0.533, the first sum past 0.5. The excess is dropped after each round: if
    // it were carried over, the second call would come in step 15, where the total reaches 1.0,
    // instead of 16.
    auto loopHandle = timers->AddLoopTimer(Fixed::FromFloat(0.5f), Mark(loop));
    timers->AddTimer(Fixed::FromFloat(0.1f), Fixed::FromFloat(0.1f), Mark(both), Mark(both_end));
    Step(24);
    timers->RemoveTimer(loopHandle, true);
    Step(8);
    EXPECT_EQ(oneShot, (std::vector<int>{3}));
    EXPECT_EQ(loop, (std::vector<int>{8, 16, 24}));
    EXPECT_EQ(both, (std::vector<int>{2}));
    EXPECT_EQ(both_end, (std::vector<int>{2}));
    EXPECT_EQ(timers->Count(), 0u);
}

TEST_F(Clocks, RemoveWithEndCallRunsItOnlyForUnfinishedOneShots)
{
    std::vector<int> ends, loopEnds;
    auto one = timers->AddTimer(Fixed::One(), Mark(ends));
    auto loop = timers->AddTimer(Fixed::One(), Fixed::Zero(), {}, Mark(loopEnds));
    Step();
    // After one step of 0.067 the timer of 1.0 is unfinished, so its end callback runs now. The
    // second removal through the same handle finds nothing to end and adds no entry.
    timers->RemoveTimer(one, true);
    timers->RemoveTimer(loop, true);
    timers->RemoveTimer(one, true);
    EXPECT_EQ(ends, (std::vector<int>{1}));
    EXPECT_TRUE(loopEnds.empty());
}

TEST_F(Clocks, StaleHandleNeverRemovesTheTimerThatReusedItsObject)
{
    std::vector<int> fired;
    auto stale = timers->AddTimer(kStep, {});
    Step();  // ends, the object goes back to the pool
    auto fresh = timers->AddLoopTimer(Fixed::Zero(), Mark(fired));
    EXPECT_EQ(stale.timer, fresh.timer);  // same pooled object
    // Both handles hold the same pointer, so the pointer alone can't tell the timers apart. The
    // call in step 2 shows that the new timer survived; with length zero a loop runs in every
    // step.
    timers->RemoveTimer(stale, false);
    Step();
    EXPECT_EQ(fired, (std::vector<int>{2}));
}

TEST_F(Clocks, CallbacksThatRemoveOrAddTimersKeepTheWalkSound)
{
    std::vector<int> low, high, added;
    GamePlay::TimerHandle lowHandle = timers->AddLoopTimer(Fixed::Zero(), Mark(low));
    // Declared ahead of the callback, which captures it by reference and reads it only when it
    // runs, after the assignment.
    GamePlay::TimerHandle self;
    // The top timer removes itself and the one below it, and adds one that first runs next step.
    self =
        timers->AddLoopTimer(Fixed::Zero(), Action::From(this,
                                                         [&]
                                                         {
                                                             high.push_back(step);
                                                             timers->RemoveTimer(lowHandle, false);
                                                             timers->RemoveTimer(self, false);
                                                             timers->AddLoopTimer(Fixed::Zero(), Mark(added));
                                                         }));
    // The low timer was added first but never runs, so the walk goes from the newest timer to the
    // oldest.
    Step(2);
    EXPECT_EQ(high, (std::vector<int>{1}));
    EXPECT_TRUE(low.empty());
    EXPECT_EQ(added, (std::vector<int>{2}));
}

TEST_F(Clocks, PausedEntityClocksStandStill)
{
    std::vector<int> ends;
    timers->AddTimer(Fixed::FromFloat(0.2f), Mark(ends));
    cds->AddCooldown(CooldownType::DASH, Fixed::One(), 1.0f, true, {});
    entity.Pause(true);
    // The fixture's count goes on while the entity is paused, so the 0.2 timer, three steps long,
    // ends in step 13.
    Step(10);
    EXPECT_TRUE(ends.empty());
    EXPECT_EQ(cds->GetCooldown(CooldownType::DASH), Fixed::Zero());
    entity.Pause(false);
    Step(3);
    EXPECT_EQ(ends, (std::vector<int>{13}));
}

TEST_F(Clocks, CooldownsEndTheStepAfterTheyReachTheirLength)
{
    cds->AddCooldown(CooldownType::THROW, Fixed::FromFloat(0.5f), 1.0f, true, {});
    cds->AddCooldown(CooldownType::ATTACK, Fixed::Zero(), 1.0f, true, {});
    EXPECT_TRUE(cds->InCooling(CooldownType::ATTACK));
    Step();
    EXPECT_FALSE(cds->InCooling(CooldownType::ATTACK));
    // Eight steps in all: 0.533 has passed 0.5, but the cooldown is cleared only in the following
    // step.
    Step(7);
    EXPECT_TRUE(cds->InCooling(CooldownType::THROW));
    Step();
    EXPECT_FALSE(cds->InCooling(CooldownType::THROW));
    EXPECT_EQ(cds->GetCooldown(CooldownType::THROW), Fixed::Zero());
}

TEST_F(Clocks, AddingARunningCooldownReplacesOrExtendsItsLength)
{
    struct Case
    {
        bool replace;
        int stepsStillRunning;
    };
    // After 6 steps (0.4 s) a new 1.0 s: replace ends when the timer reaches 1.0 (step 15, over in 16);
    // extend makes 1.5 s (reached at step 23, over in 24).
    for (const Case tc : {Case{true, 9}, Case{false, 17}})
    {
        SCOPED_TRACE(tc.replace);
        cds->AddCooldown(CooldownType::DASH, Fixed::Half(), 1.0f, true, {});
        Step(6);
        cds->AddCooldown(CooldownType::DASH, Fixed::One(), 1.0f, tc.replace, {});
        // The cooldown counts up, and adding to a running one changes its length but keeps the
        // elapsed time.
        EXPECT_EQ(cds->GetCooldown(CooldownType::DASH), kStep * Fixed::FromInt(6));
        Step(tc.stepsStillRunning);
        EXPECT_TRUE(cds->InCooling(CooldownType::DASH));
        Step();
        EXPECT_FALSE(cds->InCooling(CooldownType::DASH));
    }
}

}  // namespace
