#include "battle/entity/BattleBus.h"
#include "battle/entity/BattleContext.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace
{

using GamePlay::BattleBus;
using GamePlay::BattleContext;
using GamePlay::BattleContextScope;
using GamePlay::BusSubscription;

TEST(BattleBus, KeysAndArgumentListsAreSeparateChannelsCalledInRegistrationOrder)
{
    BattleBus bus;
    std::vector<std::string> calls;
    bus.Register<int>("k", [&](int v) { calls.push_back("a" + std::to_string(v)); });
    bus.Register<>("k", [&] { calls.push_back("plain"); });
    bus.Register<int>("k", [&](int v) { calls.push_back("b" + std::to_string(v)); });
    bus.Register<int>("other", [&](int) { calls.push_back("other"); });

    bus.Send<int>("k", 7);
    bus.Send<>("k");
    bus.Send<long>("k", 1);  // no channel of that list
    EXPECT_EQ(calls, (std::vector<std::string>{"a7", "b7", "plain"}));
    EXPECT_TRUE(bus.HasRegister<int>("k"));
    EXPECT_FALSE(bus.HasRegister<long>("k"));
    EXPECT_EQ(bus.Register<int>("k", {}), 0u);
}

TEST(BattleBus, ASendKeepsItsListWhileHandlersLeaveOrJoin)
{
    BattleBus bus;
    std::vector<int> calls;
    BattleBus::Token second = 0;
    bus.Register<>("k",
                   [&]
                   {
                       calls.push_back(1);
                       bus.UnRegister(second);
                       bus.Register<>("k", [&] { calls.push_back(3); });
                   });
    second = bus.Register<>("k", [&] { calls.push_back(2); });

    bus.Send<>("k");
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    calls.clear();
    bus.Send<>("k");
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    bus.UnRegister(0);
    bus.UnRegister(9999);
}

TEST(BattleBus, ASubscriptionLeavesWithItsHolderAndEachBattleHasItsOwnBus)
{
    BattleContext a{1};
    BattleContext b{2};
    int heardA = 0;
    int heardB = 0;
    {
        BattleContextScope bound(a);
        BusSubscription held(a, BattleBus::Current().Register<>("k", [&] { ++heardA; }));
        std::thread other(
            [&]
            {
                BattleContextScope boundB(b);
                BattleBus::Current().Register<>("k", [&] { ++heardB; });
                BattleBus::Current().Send<>("k");
            });
        other.join();
        BattleBus::Current().Send<>("k");
        BusSubscription moved = std::move(held);
        EXPECT_FALSE(held.Active());
        EXPECT_TRUE(moved.Active());
    }
    BattleContextScope bound(a);
    BattleBus::Current().Send<>("k");
    EXPECT_EQ(heardA, 1);
    EXPECT_EQ(heardB, 1);
}

}  // namespace
