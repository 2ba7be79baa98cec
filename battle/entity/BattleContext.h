#pragma once

#include "engine/fixmath/EngineRandom.h"
#include "engine/fixmath/Mt19937.h"

#include "battle/entity/ActorContext.h"
#include "battle/entity/BattleDefine.h"
#include "battle/entity/BattlePool.h"
#include "battle/entity/BattleUtil.h"
#include "battle/entity/IEntityWorld.h"
#include "battle/entity/StateHasher.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace GamePlay
{

/// Everything one battle holds: the values behind the static names of the battle classes
/// (BattleDefine, BattleUtil, Actor::Context, Entity::BattleWorld and those of the higher targets), its
/// random sources, its record pools and the typed slots in which higher targets keep their own
/// per-battle state. Those static names are thin facades over Current(), the context bound to the
/// calling thread, so battles on different threads never share a field. A context is used by one
/// thread at a time; it outlives the worlds of its session (Replay makes a new world over it).
class BattleContext
{
public:
    static constexpr std::uint32_t kDefaultSeed = dm::engine::fixmath::Mt19937::kDefaultSeed;

    explicit BattleContext(std::uint32_t seed = kDefaultSeed);
    /// Destroys the slots from the last made to the first (with this context bound), then everything
    /// else. What the slots point at (the engine loop of BattleEngine) must still be alive.
    ~BattleContext();
    BattleContext(const BattleContext&) = delete;
    BattleContext& operator=(const BattleContext&) = delete;

    /// The context bound to the calling thread (BattleContextScope). A thread without one gets its own
    /// idle context, made on first use, so the facades never fail; battle hosts bind a real one.
    static BattleContext& Current()
    {
        // Inline: the battle's static facades ask for it hundreds of thousands of times a match.
        BattleContext* const bound = t_bound_;
        return bound != nullptr ? *bound : Idle();
    }
    /// The bound context, or null.
    static BattleContext* Bound() { return t_bound_; }

    // The values behind the static names of the entity layer.
    BattleDefineData define;
    BattleUtilData util;
    /// Owned by the battle that sets it (the world, or a test arena).
    ActorContext* actorContext = nullptr;
    IEntityWorld* entityWorld = nullptr;

    // Random sources. Every outcome-affecting draw takes one of them; none reads a clock.
    std::uint32_t Seed() const { return seed_; }
    /// Restarts every source from `seed`: the battle generator seeded with it, the engine source and
    /// each named stream with a seed derived from it and the stream's name.
    void Reseed(std::uint32_t seed);
    /// Only the battle generator starts again from `seed` (the battle server's ready message).
    void ReseedRandom(std::uint32_t seed) { random_.Seed(seed); }
    /// The battle's fixed-point generator (MT19937): draws inside the fixed step.
    dm::engine::fixmath::Mt19937& Random() { return random_; }
    /// The engine random source of the battle: the choices made outside the fixed step that still
    /// decide outcomes when no named stream is given to them.
    dm::engine::fixmath::EngineRandom& EngineRandom() { return engineRandom_; }
    /// A stream of its own for one kind of draw ("offers", "spawnOrder", ...), made on first use with
    /// StreamSeed(Seed(), name): its draws do not move the other sources, so adding draws of one kind
    /// leaves the others' sequences alone.
    dm::engine::fixmath::EngineRandom& Stream(std::string_view name);
    /// splitmix64 of the battle seed xor the FNV-1a digest of the name, low 32 bits.
    static std::uint32_t StreamSeed(std::uint32_t battleSeed, std::string_view name);

    // Typed slots: one T per context, made on first use (with a BattleContext& when T takes one,
    // default-constructed otherwise), destroyed with the context or ClearSlots, last made first.
    template <typename T>
    T& Slot();
    /// The slot of T, or null when none was made.
    template <typename T>
    T* FindSlot();
    /// Destroys the slot of T now; false when there was none.
    template <typename T>
    bool DropSlot();
    /// Destroys every slot, last made first (slots made meanwhile go too), with this context bound.
    void ClearSlots();
    std::size_t SlotCount() const { return slots_.size(); }

    /// The battle's pool of T records.
    template <Quillmere::Resource::PoolObject T>
    BattlePool<T>& Pool()
    {
        return Slot<BattlePool<T>>();
    }

    // What the world state hash folds beyond the entities.
    using HashFolder = std::function<void(StateHasher&)>;
    /// Adds or replaces the folder of that name; folders run in name order.
    void SetHashFolder(std::string name, HashFolder folder);
    void RemoveHashFolder(std::string_view name);
    /// The battle generator, the engine source, the named streams by name, then the folders by name.
    void FoldState(StateHasher& hasher) const;

private:
    friend class BattleContextScope;

    static inline thread_local BattleContext* t_bound_ = nullptr;
    static BattleContext& Idle();

    struct SlotBase
    {
        virtual ~SlotBase() = default;
    };
    template <typename T>
    struct SlotOf final : SlotBase
    {
        template <typename... A>
        explicit SlotOf(A&&... args) : value(std::forward<A>(args)...)
        {
        }
        T value;
    };

    std::uint32_t seed_;
    dm::engine::fixmath::Mt19937 random_;
    dm::engine::fixmath::EngineRandom engineRandom_;
    std::map<std::string, dm::engine::fixmath::EngineRandom, std::less<>> streams_;
    std::map<std::string, HashFolder, std::less<>> hashFolders_;
    // A slot's key is a small number of its own per type, handed out when a slot of the type is first
    // made in the process: a lookup is one index into slotIndex_ (the hot battle paths look slots up a
    // hundred thousand times a match; a map of type keys cost a tree walk each time). The number sits
    // in a constant-initialized variable, so a lookup reads it without a guard; until it is handed out
    // it is kNoKey, which no index reaches, so a lookup finds nothing, as it must with no slot made.
    using SlotKey = std::size_t;
    static constexpr SlotKey kNoKey = static_cast<SlotKey>(-1);
    static SlotKey NextSlotKey();
    template <typename T>
    static inline std::atomic<SlotKey> slotKey_{kNoKey};
    template <typename T>
    static SlotKey KeyOf()
    {
        return slotKey_<T>.load(std::memory_order_relaxed);
    }
    // The key of T, handed out now if no battle made a slot of T before (threads racing to it agree).
    template <typename T>
    static SlotKey MadeKeyOf();
    SlotBase* Indexed(SlotKey key) const { return key < slotIndex_.size() ? slotIndex_[key] : nullptr; }
    // Out of line, so that Slot's look-up stays a few instructions wherever it is inlined.
    template <typename T>
    [[gnu::noinline]] T& MakeSlot();

    std::vector<SlotBase*> slotIndex_;                                  // by key; null where none
    std::vector<std::pair<SlotKey, std::unique_ptr<SlotBase>>> slots_;  // in the order made
};

/// Binds a context to the calling thread for the scope's life; the binding before it comes back at the
/// end, so scopes nest.
class BattleContextScope
{
public:
    explicit BattleContextScope(BattleContext& context);
    ~BattleContextScope();
    BattleContextScope(const BattleContextScope&) = delete;
    BattleContextScope& operator=(const BattleContextScope&) = delete;

private:
    BattleContext* previous_;
};

template <typename T>
T* BattleContext::FindSlot()
{
    SlotBase* const slot = Indexed(KeyOf<T>());
    return slot == nullptr ? nullptr : &static_cast<SlotOf<T>*>(slot)->value;
}

template <typename T>
T& BattleContext::Slot()
{
    if (T* present = FindSlot<T>())
    {
        return *present;
    }
    return MakeSlot<T>();
}

template <typename T>
T& BattleContext::MakeSlot()
{
    std::unique_ptr<SlotOf<T>> made;
    if constexpr (std::is_constructible_v<T, BattleContext&>)
    {
        made = std::make_unique<SlotOf<T>>(*this);
    }
    else
    {
        made = std::make_unique<SlotOf<T>>();
    }
    // A constructor that asked for other slots made them first, so they outlive this one.
    T& value = made->value;
    const SlotKey key = MadeKeyOf<T>();
    if (key >= slotIndex_.size())
    {
        slotIndex_.resize(key + 1, nullptr);
    }
    slotIndex_[key] = made.get();
    slots_.emplace_back(key, std::move(made));
    return value;
}

template <typename T>
BattleContext::SlotKey BattleContext::MadeKeyOf()
{
    SlotKey key = KeyOf<T>();
    if (key == kNoKey)
    {
        const SlotKey next = NextSlotKey();
        // On a lost race `key` receives the winner's number; the one drawn here is left unused.
        if (slotKey_<T>.compare_exchange_strong(key, next, std::memory_order_relaxed))
        {
            key = next;
        }
    }
    return key;
}

template <typename T>
bool BattleContext::DropSlot()
{
    const SlotKey key = KeyOf<T>();
    if (Indexed(key) == nullptr)
    {
        return false;
    }
    slotIndex_[key] = nullptr;
    for (auto s = slots_.begin(); s != slots_.end(); ++s)
    {
        if (s->first == key)
        {
            std::unique_ptr<SlotBase> dying = std::move(s->second);
            slots_.erase(s);
            dying.reset();
            break;
        }
    }
    return true;
}

}  // namespace GamePlay
