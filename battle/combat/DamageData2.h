#pragma once

#include "core/pools/IPoolObject.h"

#include "battle/entity/Actor.h"

#include <memory>
#include <vector>

namespace GamePlay
{

/// The damage entries of one hit, in the order added. Pooled per battle: whoever takes a list hands it
/// to DamageExt::TakeDamage, which always recycles it.
class DamageData2 : public Quillmere::Resource::IPoolObject
{
public:
    DamageData2() { damages.reserve(4); }

    std::vector<DamageData> damages;

    /// An empty list from the battle's pool.
    static std::shared_ptr<DamageData2> GetObj();
    static void Recycle(std::shared_ptr<DamageData2> obj);

    void AddDamage(dm::engine::fixmath::Fixed value, DamageType type, bool isFreez)
    {
        damages.push_back({type, value, isFreez});
    }
    /// Keeps the storage, so a warmed-up pool allocates nothing.
    void Cleanup() override
    {
        damages.clear();
        IPoolObject::Cleanup();
    }
};

}  // namespace GamePlay
