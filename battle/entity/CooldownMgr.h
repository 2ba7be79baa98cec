#pragma once

#include "engine/fixmath/Fixed.h"

#include "core/events/Delegate.h"

#include "battle/entity/EComponent.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace GamePlay
{

enum class CooldownType : std::int32_t
{
    ATTACK = 0,
    DASH = 1,
    FREEZE_BEFOR = 2,
    ability_poll = 3,
    THROW = 4,
};

class CooldownData
{
public:
    CooldownType cooldownType = CooldownType::ATTACK;
    dm::engine::fixmath::Fixed timer;
    dm::engine::fixmath::Fixed duration;
    dm::engine::fixmath::Fixed factor;
    Quillmere::Core::Action callBack;
};

/// Named cooldowns, one per type. A cooldown is removed in the step after its timer reached its length.
class CooldownMgr : public EComponent
{
public:
    using Fixed = dm::engine::fixmath::Fixed;

    CooldownMgr();

    /// A running cooldown of the type gets the new length (replace) or the sum; its elapsed time stays.
    void AddCooldown(CooldownType type, Fixed duration, float factor, bool replace,
                     Quillmere::Core::Action callBack);
    bool InCooling(CooldownType type) const { return datas.contains(type); }
    /// Elapsed time, 0 when none runs.
    Fixed GetCooldown(CooldownType type) const;

    void Dispose() override;

protected:
    void OnSimulate(Fixed dt) override;

private:
    std::map<CooldownType, std::shared_ptr<CooldownData>> datas;
    std::vector<std::shared_ptr<CooldownData>> cdlist;
    std::vector<std::shared_ptr<CooldownData>> relist;
};

}  // namespace GamePlay
