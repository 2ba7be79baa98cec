/*
 * Checks the per-battle state held by BattleContext: typed slots, the static names that read
 * whichever context is bound to the thread, seeded random sources and record pools. It also checks
 * the world state hash built over that state, and the session host that empties the scene's object
 * pool. Slot tests watch lifetimes through probes that log their own destruction. The rule running
 * through the file is isolation: what one battle or thread does must not show in another, while
 * equal seeds must give equal results.
 */
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

#include "core/pools/SceneWorld.h"
#include "core/util/GameObjectPool.h"

#include "battle/entity/Actor.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleDefine.h"
#include "battle/entity/BattleUtil.h"
#include "battle/entity/Entity.h"
#include "battle/entity/InstalledSlot.h"
#include "battle/world/BattleEngine.h"
#include "battle/world/PlayerStaticData.h"
#include "battle/world/WorldStateHash.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;
using GamePlay::BattleContext;
using GamePlay::BattleContextScope;
using GamePlay::BattleDefine;
using GamePlay::BattleUtil;

// Where the probes report their destruction. It is set only while a Slots test runs, and the
// probes write through it unchecked, so each one must be gone before TearDown clears it; contexts
// local to the test body meet this.
std::vector<std::string>* gDestroyed = nullptr;

// The letter makes each Probe a separate type, hence a separate slot, and is also the text it logs
// when destroyed.
template <char Name>
struct Probe
{
    ~Probe() { gDestroyed->push_back(std::string(1, Name)); }
    int value = 0;
};

// Asks for another slot while it is made, so that one must outlive it.
struct NeedsB
{
    // Makes slot B while its own slot is still being made, so Slot must cope with being entered
    // again. The reference kept here also requires that slots do not move when others are added.
    explicit NeedsB(BattleContext& context) : b(context.Slot<Probe<'B'>>()) {}
    ~NeedsB() { gDestroyed->push_back("NeedsB"); }
    Probe<'B'>& b;
};

class Slots : public ::testing::Test
{
protected:
    void SetUp() override { gDestroyed = &destroyed; }
    void TearDown() override { gDestroyed = nullptr; }
    std::vector<std::string> destroyed;
};

TEST_F(Slots, AreMadeOnceAndDestroyedLastMadeFirst)
{
    {
        BattleContext battle;
        battle.Slot<Probe<'A'>>().value = 7;
        EXPECT_EQ(battle.Slot<Probe<'A'>>().value, 7);
        // FindSlot only looks: had it made C here, C would have been complete before NeedsB and
        // the order checked at the end would differ.
        EXPECT_EQ(battle.FindSlot<Probe<'C'>>(), nullptr);
        NeedsB& needs = battle.Slot<NeedsB>();
        EXPECT_EQ(&needs.b, battle.FindSlot<Probe<'B'>>());
        battle.Slot<Probe<'C'>>();
        // Completion order is A, B, NeedsB, C. B counts although the test never asked for it
        // directly.
        EXPECT_EQ(battle.SlotCount(), 4u);
    }
    // B was made inside NeedsB's constructor, so it was complete first and goes after NeedsB.
    EXPECT_EQ(destroyed, (std::vector<std::string>{"C", "NeedsB", "B", "A"}));
}

TEST_F(Slots, DropAndClearDestroyNowAndMayBeMadeAgain)
{
    BattleContext battle;
    battle.Slot<Probe<'A'>>().value = 3;
    battle.Slot<Probe<'B'>>().value = 4;
    // Found once more each, so that a lookup after the drop cannot answer from what it found before.
    ASSERT_EQ(battle.FindSlot<Probe<'A'>>()->value, 3);
    ASSERT_EQ(battle.FindSlot<Probe<'B'>>()->value, 4);
    EXPECT_TRUE(battle.DropSlot<Probe<'A'>>());
    // The second drop finds nothing and returns false, and the list checked below shows that A was
    // destroyed just once.
    EXPECT_FALSE(battle.DropSlot<Probe<'A'>>());
    EXPECT_EQ(battle.FindSlot<Probe<'A'>>(), nullptr);
    EXPECT_EQ(battle.FindSlot<Probe<'B'>>()->value, 4);
    EXPECT_EQ(destroyed, (std::vector<std::string>{"A"}));
    battle.ClearSlots();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(battle.FindSlot<Probe<'B'>>(), nullptr);
    // 0 instead of the earlier 3 and 4 proves that these are new objects and not the old ones
    // found again.
    EXPECT_EQ(battle.Slot<Probe<'A'>>().value, 0);
    EXPECT_EQ(battle.Slot<Probe<'B'>>().value, 0);
}

// A service read before any installer registered it is a fault of the set-up, in the client as in a
// test: it fails at once naming the slot's type, never hands out an empty service whose fallbacks
// would hide it.
TEST_F(Slots, AnInstalledSlotNoInstallerRegisteredFailsLoudlyNamingItsType)
{
    BattleContext battle;
    try
    {
        // Throws before returning a reference; reaching the line below is itself the failure.
        GamePlay::InstalledSlot<Probe<'A'>>(battle);
        ADD_FAILURE() << "a slot no installer registered was handed out";
    }
    catch (const std::logic_error& e)
    {
        // The probe lives in an unnamed namespace, whose printed name ends in "namespace)". The
        // search stops at the angle bracket, so it does not depend on how the template argument is
        // spelled.
        EXPECT_NE(std::string(e.what()).find("namespace)::Probe<"), std::string::npos) << e.what();
    }
    // The failed read must not leave a slot behind, or a second read would find it and succeed.
    EXPECT_EQ(battle.FindSlot<Probe<'A'>>(), nullptr);
    battle.Slot<Probe<'A'>>().value = 5;
    EXPECT_EQ(GamePlay::InstalledSlot<Probe<'A'>>(battle).value, 5);
    EXPECT_EQ(battle.SlotCount(), 1u);
}

// Types no other test makes, so that the first slot of each is made here.
template <int N>
struct Unmade
{
    int value = -1;
};

// Each thread works on a battle of its own, so the only thing they contend for is the key given to
// the type on first use. If two threads settled on different keys, the lookup from this thread
// would miss a slot.
TEST(BattleContextSlotKeys, ATypeFirstMadeOnManyThreadsAtOnceIsFoundUnderOneKeyEverywhere)
{
    constexpr int kThreads = 8;
    std::vector<std::unique_ptr<BattleContext>> battles;
    for (int i = 0; i < kThreads; ++i)
    {
        battles.push_back(std::make_unique<BattleContext>());
        battles.back()->Slot<Unmade<0>>();
    }
    // A type never made anywhere is in no battle, whatever the battle holds.
    EXPECT_EQ(battles[0]->FindSlot<Unmade<2>>(), nullptr);
    EXPECT_FALSE(battles[0]->DropSlot<Unmade<2>>());
    // Starting threads takes time, so they spin on this flag and are let go together; otherwise
    // the first could finish making its slot before the last had begun.
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
    {
        // The index is captured by value because the loop goes on changing it while the threads
        // run.
        threads.emplace_back(
            [&go, &battles, i]
            {
                while (!go.load())
                {
                }
                battles[static_cast<std::size_t>(i)]->Slot<Unmade<1>>().value = i;
            });
    }
    go = true;
    for (std::thread& t : threads)
    {
        // Joining makes each thread's writes visible here, so the slots can be read below without
        // a lock.
        t.join();
    }
    for (int i = 0; i < kThreads; ++i)
    {
        const Unmade<1>* found = battles[static_cast<std::size_t>(i)]->FindSlot<Unmade<1>>();
        ASSERT_NE(found, nullptr) << "battle " << i;
        EXPECT_EQ(found->value, i);
    }
    // The type has a key by now, but a key is not a slot: a new battle still finds nothing and
    // makes its own with the default -1.
    BattleContext later;
    EXPECT_EQ(later.FindSlot<Unmade<1>>(), nullptr);
    EXPECT_EQ(later.Slot<Unmade<1>>().value, -1);
    EXPECT_EQ(later.SlotCount(), 1u);
}

TEST(BattleContextBinding, StaticNamesFollowTheBoundContextAndScopesNest)
{
    BattleContext first;
    BattleContext second;
    GamePlay::ActorContext actors;
    {
        // From here the static calls act on first. The inner scope switches them to second, and
        // its end must bring first back, not leave the thread unbound.
        BattleContextScope a(first);
        BattleDefine::SetMatch(MatchDefinition::Breakthrough);
        BattleUtil::levelBox().size = {12.0f, 8.0f};
        GamePlay::Actor::SetContext(&actors);
        {
            BattleContextScope b(second);
            EXPECT_EQ(&BattleContext::Current(), &second);
            // second still has its defaults: nothing set through the static names while first was
            // bound has leaked into it.
            EXPECT_EQ(BattleDefine::match(), MatchDefinition::DeathMatch);
            EXPECT_EQ(BattleUtil::levelBox().size.x, 0.0f);
            EXPECT_EQ(GamePlay::Actor::Context(), nullptr);
            BattleDefine::SetMatch(MatchDefinition::KingOfTheHill);
        }
        EXPECT_EQ(BattleDefine::match(), MatchDefinition::Breakthrough);
        EXPECT_TRUE(BattleDefine::IsPVE());
        EXPECT_EQ(GamePlay::Actor::Context(), &actors);
    }
    EXPECT_EQ(BattleContext::Bound(), nullptr);
    // With nothing bound, the members are read directly. Each context has kept what was set while
    // it was bound, so a scope changes the binding and not the data.
    EXPECT_EQ(second.define.match, MatchDefinition::KingOfTheHill);
    EXPECT_EQ(first.util.levelBox.size.y, 8.0f);
}

// The binding is per thread: the 5 set here must not be seen by the other thread, and its 9 must
// not come back here.
TEST(BattleContextBinding, ThreadsNeverShareStaticNames)
{
    BattleContext mine;
    BattleContextScope bound(mine);
    BattleDefine::numBots(5);
    // -1 is a value numBots is not expected to give, so a result the thread did not write would
    // fail the check for 0.
    int seenUnbound = -1;
    int seenBound = -1;
    std::thread other(
        [&]
        {
            // An unbound thread has an idle context of its own, not this thread's.
            seenUnbound = BattleDefine::numBots();
            // Goes to the thread's idle context. The battle bound next must still read 0, and this
            // thread's battle must keep its 5.
            BattleDefine::numBots(9);
            BattleContext theirs;
            BattleContextScope scope(theirs);
            seenBound = BattleDefine::numBots();
        });
    other.join();
    EXPECT_EQ(seenUnbound, 0);
    EXPECT_EQ(seenBound, 0);
    EXPECT_EQ(BattleDefine::numBots(), 5);
}

TEST(BattleContextRandom, SourcesFollowTheSeedAndStreamsAreIndependent)
{
    BattleContext a(77);
    BattleContext b(77);
    EXPECT_EQ(a.Random().NextUInt32(), b.Random().NextUInt32());
    EXPECT_EQ(a.EngineRandom().NextUInt32(), b.EngineRandom().NextUInt32());
    // A stream's sequence depends on the seed and its name only: draws elsewhere and the order in
    // which streams are first used do not move it.
    a.Random().Discard(50);
    a.EngineRandom().Value();
    const std::uint32_t offersA = a.Stream("offers").NextUInt32();
    const std::uint32_t spawnB = b.Stream("spawnOrder").NextUInt32();
    EXPECT_EQ(b.Stream("offers").NextUInt32(), offersA);
    EXPECT_EQ(a.Stream("spawnOrder").NextUInt32(), spawnB);
    EXPECT_NE(offersA, spawnB);
    EXPECT_EQ(BattleContext::StreamSeed(77, "offers"), BattleContext::StreamSeed(77, "offers"));
    EXPECT_NE(BattleContext::StreamSeed(77, "offers"), BattleContext::StreamSeed(78, "offers"));

    // Reseeding restarts every source; reseeding the generator alone leaves the others.
    const std::uint32_t engineNext = BattleContext(5).EngineRandom().NextUInt32();
    a.Reseed(5);
    EXPECT_EQ(a.Seed(), 5u);
    // The generator is seeded with the battle's seed as it is, so it matches a bare Mt19937 of the
    // same seed.
    EXPECT_EQ(a.Random().NextUInt32(), dm::engine::fixmath::Mt19937(5).NextUInt32());
    EXPECT_EQ(a.EngineRandom().NextUInt32(), engineNext);
    EXPECT_EQ(a.Stream("offers").NextUInt32(), BattleContext(5).Stream("offers").NextUInt32());
    // Comparing the state hash shows that the engine source is untouched without drawing from it,
    // which would move it.
    const std::uint64_t engineState = a.EngineRandom().StateHash();
    a.ReseedRandom(9);
    EXPECT_EQ(a.Random().NextUInt32(), dm::engine::fixmath::Mt19937(9).NextUInt32());
    EXPECT_EQ(a.EngineRandom().StateHash(), engineState);
}

TEST(BattleContextPools, EachBattleKeepsItsOwnRecords)
{
    BattleContext a;
    BattleContext b;
    auto record = a.Pool<PlayerStaticData>().GetObj();
    record->PlayerID = 12;
    record->skills = {1, 2};
    PlayerStaticData* raw = record.get();
    a.Pool<PlayerStaticData>().Recycle(record);
    // If the record were stored twice, two later GetObj calls could hand the same object to two
    // owners.
    a.Pool<PlayerStaticData>().Recycle(record);  // the same record is kept once
    EXPECT_EQ(a.Pool<PlayerStaticData>().GetSize(), 1);
    EXPECT_EQ(b.Pool<PlayerStaticData>().GetSize(), 0);
    auto again = a.Pool<PlayerStaticData>().GetObj();
    // The same object comes back with its fields cleared, so data of an earlier use cannot reach
    // the next one. The raw pointer is kept to prove the reuse.
    EXPECT_EQ(again.get(), raw);
    EXPECT_EQ(again->PlayerID, 0);
    EXPECT_TRUE(again->skills.empty());
}

class HashEntity : public GamePlay::Entity
{
};

class StateHashes : public ::testing::Test
{
protected:
    std::uint64_t Hash(std::int32_t frame = 3)
    {
        // The entities are passed in a fixed order, since the order is part of the hash.
        return GamePlay::World::WorldStateHash(frame, {&first, &second}, battle);
    }
    BattleContext battle{21};
    HashEntity first;
    HashEntity second;
};

TEST_F(StateHashes, FoldFrameEntitiesInOrderRandomStateAndFolders)
{
    first.guid = 1;
    second.guid = 2;
    second.TS_Position({Fixed::FromInt(3), Fixed::Half()});
    const std::uint64_t base = Hash();
    // Hashing must only read: if it advanced a random source, the second result would differ from
    // the first.
    EXPECT_EQ(Hash(), base);
    EXPECT_NE(Hash(4), base);
    EXPECT_NE(GamePlay::World::WorldStateHash(3, {&second, &first}, battle), base);

    // The smallest position change there is counts.
    second.TS_Position({Fixed::FromInt(3), Fixed::Half() + Fixed::FromRaw(1 << 10)});
    EXPECT_NE(Hash(), base);
    second.TS_Position({Fixed::FromInt(3), Fixed::Half()});
    // Moving back restores the hash, so it depends on the present values and not on the path taken
    // to them.
    EXPECT_EQ(Hash(), base);

    // The unary plus turns each lambda into a plain function pointer. Lambdas have distinct types,
    // and a braced list needs a single one.
    for (auto draw : {+[](BattleContext& c) { c.Random().NextUInt32(); },
                      +[](BattleContext& c) { c.EngineRandom().NextUInt32(); },
                      +[](BattleContext& c) { c.Stream("loot").NextUInt32(); }})
    {
        const std::uint64_t before = Hash();
        draw(battle);
        EXPECT_NE(Hash(), before);
    }

    // Folders run by name, whatever order they were added in.
    BattleContext other{21};
    std::uint64_t counter = 0;
    for (BattleContext* c : {&battle, &other})
    {
        // The draws above moved battle's sources while other is new. Reseeding both and touching
        // the same stream brings them level, so the folders are the only possible difference left.
        c->Reseed(21);
        c->Stream("loot");
    }
    battle.SetHashFolder("b.level", [](GamePlay::StateHasher& h) { h.Fold(std::uint64_t{2}); });
    // The counter is captured by reference and read at each hash, so a later change shows without
    // registering again. No hash may run this folder once the counter is out of scope.
    battle.SetHashFolder("a.match", [&counter](GamePlay::StateHasher& h) { h.Fold(counter); });
    other.SetHashFolder("a.match", [&counter](GamePlay::StateHasher& h) { h.Fold(counter); });
    other.SetHashFolder("b.level", [](GamePlay::StateHasher& h) { h.Fold(std::uint64_t{2}); });
    EXPECT_EQ(Hash(), GamePlay::World::WorldStateHash(3, {&first, &second}, other));
    const std::uint64_t withFolders = Hash();
    counter = 1;
    EXPECT_NE(Hash(), withFolders);
    battle.RemoveHashFolder("a.match");
    // Only battle lost the folder; other still folds the counter, so the two must part.
    EXPECT_NE(Hash(), GamePlay::World::WorldStateHash(3, {&first, &second}, other));
}

}  // namespace

namespace
{

TEST(BattleSessionHost, LeavingABattleEmptiesTheScenePoolAndNeedsNoBoundWorld)
{
    GamePlay::World::IBattleSessionHost host;
    host.DestroyPooledObjects();  // headless: no world, nothing to tear down

    dm::engine::scene::World world;
    dm::engine::scene::ComponentRegistry registry;
    // The pool works on the bound world, so the binding has to come before the pool is created.
    Quillmere::Core::SceneWorld::Bind(&world, &registry);
    dm::engine::scene::GameObject& prefab = world.CreateGameObject({.name = "fx"});
    GameObjectPool::CreatePool(&prefab, 2);
    dm::engine::scene::GameObject* out = GameObjectPool::Spawn(&prefab);
    // Two were made and one is out, so one is left. Emptying must deal with both kinds, the
    // waiting and the spawned.
    ASSERT_EQ(GameObjectPool::CountPooled(&prefab), 1);
    host.DestroyPooledObjects();
    EXPECT_FALSE(GameObjectPool::HasPooled(&prefab));
    EXPECT_FALSE(GameObjectPool::IsSpawned(out));
    EXPECT_EQ(GameObjectPool::CountAllPooled(), 0);
    // The binding is static and would outlive the local world, leaving later tests with a dangling
    // pointer.
    Quillmere::Core::SceneWorld::Bind(nullptr);
}

}  // namespace
