// Counts the heap allocations of steady-state recomputations: the sets keep their containers.
#include "core/events/EventsManager.h"
#include "core/time/TimeUtility.h"

#include "lobby/heroes/ILCharacterSystem.h"
#include "lobby/heroes/ILHeroEvents.h"
#include "tests/lobby/heroes/HeroFixture.h"
#include "tests/support/CountingAllocator.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using namespace dm::tests::heroes;
namespace Events = Quillmere::UI::HeroEvents;

using HeroRecomputation = HeroTest;

/// Allocations made by `work`.
template <class Work>
std::int64_t AllocationsOf(Work work)
{
    const std::int64_t before = dm::tests::AllocationCount();
    work();
    return dm::tests::AllocationCount() - before;
}

TEST_F(HeroRecomputation, AllocatesNothingOnceTheSetsHaveBeenComputed)
{
    neighbours.treasures = {{2, kInit, 1000}, {17, kAbs, 2}};
    neighbours.worn = {{36, kAbs, 20}, {5, kFinal, 300}};
    neighbours.treasuresPve = {{35, kFinal, 2000}};
    for (std::int32_t seat = 1; seat <= 6; ++seat)
    {
        neighbours.AddPart(seat, seat, {{36, kAbs, 10 * seat}, {2, kAbs, seat}});
        neighbours.AddPart(10 + seat, seat, {{35, kAbs, seat}});
    }
    Own({Info(11, 1, 1002)});
    ILCharacterData& ash = Current(1);
    const auto everything = [&]
    {
        Roster().CalculateCharacterPvpProperties(ash);
        Roster().CalculateCharacterUpLvPvpProperties(ash);
        Roster().CalculateCharacterPveProperties(ash);
        Roster().CalculateCharacterAllPartProperties(ash);
        Roster().CalculateCharacterSlotPartProperties(ash, 3);
    };
    ASSERT_GT(AllocationsOf([] { std::vector<int> counted(3); }), 0);  // the count sees allocations
    everything();  // warm: every container reaches its size
    EXPECT_EQ(AllocationsOf(everything), 0);

    // The deferred path too: the event and the tick that runs the recomputation (the timer service's own
    // bookkeeping is not the heroes').
    const auto seatEvent = [&]
    {
        Quillmere::Core::EventsManager::Publish(2, Events::SlotDataIntensify);
        realSeconds_ += 0.3;
        TimeUtility::setRealtimeSinceStartup(static_cast<float>(realSeconds_));
        Roster().SecondTick();
    };
    seatEvent();
    ASSERT_FALSE(Roster().IsDirty());
    EXPECT_EQ(AllocationsOf(seatEvent), 0);
}

}  // namespace
