#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FixedVector2.h"

#include "core/pools/IPoolObject.h"

#include <cstdint>
#include <vector>

namespace GamePlay
{

class Entity;

/// The pooled payload of one entity event. Arrays are copied into the pooled object's own storage,
/// so a send allocates nothing once the pool has warmed up.
class EEventData : public Quillmere::Resource::IPoolObject
{
public:
    /// Room for a hit's source and damage type, so a record's first send allocates nothing either.
    EEventData() { intdatas.reserve(2); }

    dm::engine::fixmath::Fixed fpdata;
    std::vector<dm::engine::fixmath::Fixed> fpdatas;
    std::int32_t intdata = 0;
    std::vector<std::int32_t> intdatas;
    std::int64_t longdata = 0;
    bool booldata = false;
    dm::engine::fixmath::FixedVector2 vectordata;
    Entity* edata = nullptr;

    void Cleanup() override;
};

}  // namespace GamePlay
