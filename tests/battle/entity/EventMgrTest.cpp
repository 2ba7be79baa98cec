#include "battle/entity/Entity.h"

#include "tests/support/CountingAllocator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using dm::engine::fixmath::Fixed;
using GamePlay::EEventData;
using GamePlay::EventMgr;

class Hub : public ::testing::Test
{
protected:
    void SetUp() override { entity.Init(); }
    void TearDown() override { entity.Dispose(); }

    EventMgr& hub() { return *entity.eventComp(); }
    EventMgr::Handler Recorder(int id)
    {
        return EventMgr::Handler::From(this + id, [this, id](EEventData*) { calls.push_back(id); });
    }

    struct Plain : GamePlay::Entity
    {
    } entity;
    std::vector<int> calls;
};

TEST_F(Hub, SendFormsFillOnlyTheirFieldsEvenAfterAFullerSend)
{
    std::vector<EEventData> seen;
    bool gotNone = false;
    hub().Register("k", EventMgr::Handler::From(&seen,
                                                [&](EEventData* d)
                                                {
                                                    if (d == nullptr)
                                                    {
                                                        gotNone = true;
                                                        return;
                                                    }
                                                    seen.push_back(*d);
                                                }));
    hub().Send("k", 7, GamePlay::DamegeSource::melee, GamePlay::DamageType::CritDamage, Fixed::FromInt(12));
    hub().Send("k", dm::engine::fixmath::FixedVector2{Fixed::One(), Fixed::One()});
    hub().Send("k", true);
    hub().Send("k");
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].longdata, 7);
    EXPECT_EQ(seen[0].intdatas, (std::vector<std::int32_t>{2, 3}));
    EXPECT_EQ(seen[0].fpdata, Fixed::FromInt(12));
    EXPECT_EQ(seen[1].longdata, 0);
    EXPECT_TRUE(seen[1].intdatas.empty());
    EXPECT_TRUE(seen[2].booldata);
    EXPECT_EQ(seen[2].vectordata, dm::engine::fixmath::FixedVector2{});
    EXPECT_EQ(seen[2].fpdata, Fixed::Zero());
    EXPECT_TRUE(gotNone);
}

TEST_F(Hub, HandlerListIsFixedWhenASendBegins)
{
    auto first = Recorder(1);
    auto second = Recorder(2);
    auto third = Recorder(3);
    // The middle handler removes 1 and 2 and adds 3: this send still calls 2, the next calls only 3.
    hub().Register("k", first);
    hub().Register("k", EventMgr::Handler::From(this + 9,
                                                [&](EEventData*)
                                                {
                                                    calls.push_back(9);
                                                    hub().UnRegister("k", first);
                                                    hub().UnRegister("k", second);
                                                    hub().Register("k", third);
                                                }));
    hub().Register("k", second);
    hub().Send("k", 1);
    hub().Send("k", 1);
    EXPECT_EQ(calls, (std::vector<int>{1, 9, 2, 9, 3}));
}

// The list changes in place when no send holds it; a send in progress keeps its own, whoever changes
// the list under it: the handler running (it leaves), a nested send of the same key, or a handler
// added in the nested one.
TEST_F(Hub, ASendKeepsItsListWhileHandlersLeaveAndNestedSendsChangeIt)
{
    auto fourth = Recorder(4);
    EventMgr::Handler leaver;
    int depth = 0;
    leaver = EventMgr::Handler::From(this + 8,
                                     [&](EEventData*)
                                     {
                                         calls.push_back(8);
                                         hub().UnRegister("k", leaver);  // its own entry goes
                                         if (depth++ == 0)
                                         {
                                             hub().Register("k", fourth);
                                             hub().Send("k", 2);  // sees 1, 2 and 4: not itself
                                         }
                                     });
    hub().Register("k", Recorder(1));
    hub().Register("k", leaver);
    hub().Register("k", Recorder(2));
    hub().Send("k", 1);
    EXPECT_EQ(calls, (std::vector<int>{1, 8, 1, 2, 4, 2}));
    calls.clear();
    hub().Send("k", 1);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 4}));
}

// Outside a send a change allocates nothing once the list has room, and a key first registered
// after it was reserved takes an entry made ahead.
TEST_F(Hub, ChangesOutsideASendAndReservedNewKeysAllocateNothing)
{
    auto one = Recorder(1);
    auto two = Recorder(2);
    hub().Register("k", one);
    hub().Register("k", two);
    hub().UnRegister("k", two);
    hub().ReserveKeys(2, 40);
    hub().Send("k", 1);  // the event records' pool
    calls.clear();
    calls.reserve(16);
    const std::int64_t before = dm::tests::AllocationCount();
    for (int round = 0; round < 3; ++round)
    {
        hub().Register("k", two);
        hub().Send("k", 1);
        hub().UnRegister("k", two);
    }
    hub().Register("AbilityTriggerType.OnCastUltimate", one);
    hub().Register("AbilityTriggerType.OnHit", two);
    hub().Register("AbilityTriggerType.OnHit", one);
    hub().Send("AbilityTriggerType.OnHit", 1);
    EXPECT_EQ(dm::tests::AllocationCount() - before, 0);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 1, 2, 1, 2, 2, 1}));
    // Past the reserve a new key is made as before.
    const std::int64_t past = dm::tests::AllocationCount();
    hub().Register("AbilityTriggerType.OnDashEnd", one);
    EXPECT_GT(dm::tests::AllocationCount() - past, 0);
    EXPECT_TRUE(hub().HasRegister("AbilityTriggerType.OnCastUltimate"));
}

TEST_F(Hub, HasRegisterFollowsTheListAndDuplicatesRunTwice)
{
    auto h = Recorder(1);
    EXPECT_FALSE(hub().HasRegister("k"));
    hub().Register("k", h);
    hub().Register("k", h);
    hub().Send("k", 1);
    EXPECT_EQ(calls.size(), 2u);
    hub().UnRegister("k", h);
    EXPECT_TRUE(hub().HasRegister("k"));
    hub().UnRegister("k", h);
    EXPECT_FALSE(hub().HasRegister("k"));
    hub().UnRegister("missing", h);
    hub().Register("k", h);
    EXPECT_TRUE(hub().HasRegister("k"));
}

TEST_F(Hub, NestedSendsTakeTheirOwnData)
{
    std::vector<std::int32_t> outer;
    hub().Register("inner", EventMgr::Handler::From(this, [](EEventData*) {}));
    hub().Register("outer", EventMgr::Handler::From(&outer,
                                                    [&](EEventData* d)
                                                    {
                                                        hub().Send("inner", 99);
                                                        outer.push_back(d->intdata);
                                                    }));
    hub().Send("outer", 5);
    EXPECT_EQ(outer, (std::vector<std::int32_t>{5}));
}

}  // namespace
