#include "battle/entity/BattleContext.h"

#include <atomic>

namespace GamePlay
{

namespace
{

std::uint64_t Fnv1a(std::string_view text)
{
    std::uint64_t h = StateHasher::kOffset;
    for (const char c : text)
    {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

std::uint64_t SplitMix64(std::uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

constexpr std::string_view kEngineStream = "engine";

}  // namespace

BattleContext::BattleContext(std::uint32_t seed)
    : seed_(seed), random_(seed), engineRandom_(StreamSeed(seed, kEngineStream))
{
}

BattleContext::~BattleContext()
{
    ClearSlots();
}

// A thread that never bound a battle still reads and writes the static names somewhere of its own.
BattleContext& BattleContext::Idle()
{
    thread_local BattleContext idle;
    return idle;
}

void BattleContext::Reseed(std::uint32_t seed)
{
    seed_ = seed;
    random_.Seed(seed);
    engineRandom_.Seed(StreamSeed(seed, kEngineStream));
    for (auto& [name, stream] : streams_)
    {
        stream.Seed(StreamSeed(seed, name));
    }
}

dm::engine::fixmath::EngineRandom& BattleContext::Stream(std::string_view name)
{
    auto it = streams_.find(name);
    if (it == streams_.end())
    {
        it = streams_.emplace(std::string(name), dm::engine::fixmath::EngineRandom(StreamSeed(seed_, name)))
                 .first;
    }
    return it->second;
}

std::uint32_t BattleContext::StreamSeed(std::uint32_t battleSeed, std::string_view name)
{
    return static_cast<std::uint32_t>(SplitMix64(static_cast<std::uint64_t>(battleSeed) ^ Fnv1a(name)));
}

BattleContext::SlotKey BattleContext::NextSlotKey()
{
    // Numbers types, not battles: every context on every thread reads a type's slot under the same
    // number, and nothing a battle does depends on which number a type got.
    static std::atomic<SlotKey> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void BattleContext::ClearSlots()
{
    // Destructors that reach the static names reach this battle, whichever thread binding is current.
    BattleContextScope self(*this);
    while (!slots_.empty())
    {
        auto last = std::move(slots_.back());
        slots_.pop_back();
        slotIndex_[last.first] = nullptr;
        last.second.reset();
    }
}

void BattleContext::SetHashFolder(std::string name, HashFolder folder)
{
    hashFolders_[std::move(name)] = std::move(folder);
}

void BattleContext::RemoveHashFolder(std::string_view name)
{
    if (const auto it = hashFolders_.find(name); it != hashFolders_.end())
    {
        hashFolders_.erase(it);
    }
}

void BattleContext::FoldState(StateHasher& hasher) const
{
    hasher.Fold(random_.StateHash());
    hasher.Fold(engineRandom_.StateHash());
    for (const auto& [name, stream] : streams_)
    {
        hasher.Fold(std::string_view(name));
        hasher.Fold(stream.StateHash());
    }
    for (const auto& [name, folder] : hashFolders_)
    {
        if (folder)
        {
            hasher.Fold(std::string_view(name));
            folder(hasher);
        }
    }
}

BattleContextScope::BattleContextScope(BattleContext& context) : previous_(BattleContext::t_bound_)
{
    BattleContext::t_bound_ = &context;
}

BattleContextScope::~BattleContextScope()
{
    BattleContext::t_bound_ = previous_;
}

}  // namespace GamePlay
