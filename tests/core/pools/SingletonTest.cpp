/*
 * Checks three kinds of global lifetime: lazily made singletons, modules registered by name for a
 * common clean-up, and singletons released together in reverse order of creation. Instances and
 * registries last for the whole process, so tests either clear them first or compare with an
 * earlier count. Release hooks write to counters or shared vectors, which show how often and in
 * what order they ran.
 */
#include "core/pools/ILModuleSystem.h"
#include "core/pools/ILSingleton.h"
#include "core/pools/ResourceGCManager.h"
#include "core/pools/ShortTypeName.h"
#include "core/pools/Singleton.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace
{

struct Counted : Singleton<Counted>
{
    // Atomic because the constructor may run on any of the reading threads; destroyed is changed
    // only from the test's own thread.
    static inline std::atomic<int> made{0};
    static inline int destroyed = 0;
    Counted() { ++made; }
    void OnDestroy() override { ++destroyed; }
};

TEST(Singleton, MakesOneInstanceForConcurrentFirstReads)
{
    std::vector<std::thread> threads;
    // Sized before the threads start, so each thread writes its own slot without a lock and the
    // vector never moves.
    std::vector<Counted*> seen(4);
    for (int i = 0; i < 4; ++i)
    {
        threads.emplace_back([&seen, i] { seen[i] = Counted::instance().get(); });
    }
    for (auto& t : threads)
    {
        t.join();
    }
    // made counts from the start of the process, so this test has to be the first to read Counted.
    EXPECT_EQ(Counted::made, 1);
    for (Counted* p : seen)
    {
        EXPECT_EQ(p, seen[0]);
    }
}

TEST(Singleton, DestroyInstanceRunsTheHookOnceAndTheNextReadMakesANewOne)
{
    auto first = Counted::instance();
    // Static and never reset, so only the change is compared.
    const int destroyedBefore = Counted::destroyed;
    Counted::DestroyInstance();
    Counted::DestroyInstance();  // without an instance: nothing
    EXPECT_EQ(Counted::destroyed, destroyedBefore + 1);
    // first still holds the old object, so the new one cannot be given the same address and the
    // comparison is reliable.
    EXPECT_NE(Counted::instance(), first);
}

}  // namespace

namespace Quillmere::UI
{
struct ShopSystem : Quillmere::Core::ILModuleSystem<ShopSystem>
{
    int destroyed = 0;
    void Destroy() override { ++destroyed; }
};
struct LoginSystem : Quillmere::Core::ILModuleSystem<LoginSystem>
{
    std::vector<std::string>* order = nullptr;
    void Destroy() override { order->push_back("LoginSystem"); }
};
}  // namespace Quillmere::UI

namespace
{

using Quillmere::Core::ResourceGCManager;

TEST(ShortTypeName, DropsNamespacesButKeepsTemplateArguments)
{
    EXPECT_EQ(Quillmere::Core::ShortTypeName<Quillmere::UI::ShopSystem>(), "ShopSystem");
    EXPECT_EQ(Quillmere::Core::ShortTypeName<Counted>(), "Counted");
    // Only the qualifiers before the outer name are dropped. Cutting at the last "::" of the whole
    // text would leave "ShopSystem>".
    EXPECT_EQ(Quillmere::Core::ShortTypeName<Singleton<Quillmere::UI::ShopSystem>>(),
              "Singleton<Quillmere::UI::ShopSystem>");
}

TEST(ILModuleSystem, InitTwiceRegistersOnceAndClearAllModulesCallsDestroyOnce)
{
    // Other tests may have left modules in the shared registry, and the exact counts below need it
    // empty.
    ResourceGCManager::ClearAllModules();
    auto shop = Quillmere::UI::ShopSystem::Instance();
    shop->Init();
    shop->Init();
    EXPECT_TRUE(ResourceGCManager::IsRegistered("ShopSystem"));
    EXPECT_EQ(ResourceGCManager::Count(), 1u);

    ResourceGCManager::ClearAllModules();
    EXPECT_EQ(shop->destroyed, 1);
    EXPECT_EQ(ResourceGCManager::Count(), 0u);
    EXPECT_EQ(Quillmere::UI::ShopSystem::Instance(), shop) << "the instance outlives the clean-up";

    // Clearing forgets the registration but not the instance, so the same object can register
    // again under its name.
    shop->Init();
    EXPECT_TRUE(ResourceGCManager::IsRegistered("ShopSystem"));
    ResourceGCManager::ClearAllModules();
}

TEST(ResourceGCManager, AThrowingCallbackIsLoggedAndTheOthersStillRunAndAreForgotten)
{
    ResourceGCManager::ClearAllModules();
    dm::tests::LogCapture log;
    log.Expect(dm::engine::platform::LogType::Error, "ClearAllModules");
    std::vector<std::string> order;
    ResourceGCManager::RegisterModule("A", [&] { order.push_back("A"); });
    // The name is taken, so this callback is dropped and "second A" never shows up in the order.
    ResourceGCManager::RegisterModule("A", [&] { order.push_back("second A"); });
    // The exception must be caught for each callback separately; one catch around the whole loop
    // would skip C.
    ResourceGCManager::RegisterModule("B", [&] { throw std::runtime_error("B failed"); });
    ResourceGCManager::RegisterModule("C", [&] { order.push_back("C"); });
    EXPECT_NO_THROW(ResourceGCManager::ClearAllModules());
    EXPECT_EQ(order, (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(ResourceGCManager::Count(), 0u);
    EXPECT_TRUE(log.Contains(dm::engine::platform::LogType::Error, "B failed"));

    ResourceGCManager::RegisterModule("B", [&] { order.push_back("new B"); });
    ResourceGCManager::ClearAllModules();
    EXPECT_EQ(order.back(), "new B") << "a fresh registration after the failure is kept, not the stale one";
    ResourceGCManager::ClearAllModules();
    // The three entries are A, C and "new B".
    EXPECT_EQ(order.size(), 3u) << "an emptied registry calls nothing";
}

// Lobby singletons that write down when they are released; Echo reads the released Lamp again, and
// Phoenix makes itself again each time it goes.
std::vector<std::string> released;
struct Lamp : ILSingleton<Lamp>
{
    void InternalRelease() override { released.emplace_back("Lamp"); }
};
struct Bell : ILSingleton<Bell>
{
    void InternalRelease() override { released.emplace_back("Bell"); }
};
struct Echo : ILSingleton<Echo>
{
    void InternalRelease() override
    {
        released.emplace_back("Echo");
        // Runs in the middle of ReleaseAll, after Lamp has gone, and so adds a new instance to the
        // set being emptied.
        Lamp::Instance();
    }
};
struct Phoenix : ILSingleton<Phoenix>
{
    void InternalRelease() override
    {
        released.emplace_back("Phoenix");
        // Each release leaves a fresh instance behind, so the set never becomes empty by itself.
        Phoenix::Instance();
    }
};

TEST(ILSingletons, ReleaseAllDropsEveryInstanceMadeTheLastMadeFirstAndOnlyOnce)
{
    using Quillmere::Core::ILSingletons;
    // Releases what other tests left; the log is cleared afterwards because those releases may
    // have written to it.
    ILSingletons::ReleaseAll();
    released.clear();

    Echo::Instance();
    const auto firstLamp = Lamp::Instance();
    Bell::Instance();
    Lamp::Instance();  // read again: still one instance, released once
    EXPECT_EQ(ILSingletons::Count(), 3u);
    Bell::Release();  // released by hand: not released again
    ILSingletons::ReleaseAll();
    // The order of creation is Echo, Lamp, Bell. Bell goes by hand, ReleaseAll then takes Lamp and
    // Echo from the newest back, and Echo's hook makes a second Lamp, which a further pass
    // releases.
    EXPECT_EQ(released, (std::vector<std::string>{"Bell", "Lamp", "Echo", "Lamp"}))
        << "the Lamp that Echo made again on its way out goes too";
    EXPECT_EQ(ILSingletons::Count(), 0u);
    // firstLamp keeps the old object alive, so a new instance cannot share its address.
    EXPECT_NE(Lamp::Instance(), firstLamp) << "the next read makes a new one";
    // Removes the Lamp made by the line above, so that the log below holds Phoenix entries only.
    ILSingletons::ReleaseAll();

    released.clear();
    Phoenix::Instance();
    ILSingletons::ReleaseAll();  // bounded: a release that always makes itself again cannot hang it
    // At least two releases show that the remade instance is picked up as well; the upper limit of
    // four shows that the repetition stops.
    EXPECT_GE(released.size(), 2u);
    EXPECT_LE(released.size(), 4u);
}

}  // namespace
