#pragma once

#include "engine/fixmath/FloatVector3.h"

#include "core/pools/IPoolObject.h"

#include "battle/ability/AbilityBattle.h"
#include "battle/ability/AbilityEnums.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace AbilitySystem
{

class ActionWrapper;

/// The target of an action: a unit, or a bare point. Pooled per battle.
class TargetWrapper : public Quillmere::Resource::IPoolObject
{
public:
    using List = AbilityBattle::TargetList;

    /// The stored point; a unit target's point is read live from the unit.
    dm::engine::fixmath::FloatVector3 _point;
    /// The unit, or none for a point target. Read it through Unit() in work that waits.
    IUnit* target = nullptr;

    bool isUnit() const { return target != nullptr; }
    bool isPoint() const { return target == nullptr; }
    /// The unit's current position for a unit that is still in the battle, else the stored point.
    dm::engine::fixmath::FloatVector3 point() const;
    /// The unit while it is still the one wrapped and in the battle; none otherwise, so work that waits
    /// never reaches a unit that has gone.
    IUnit* Unit() const;

    void Cleanup() override;

    /// A unit target at the unit's position (z 0).
    static std::shared_ptr<TargetWrapper> Wrapper(IUnit& unit);
    static std::shared_ptr<TargetWrapper> Wrapper(IUnit* unit, float x, float y);
    /// A point target (x, y, 0).
    static std::shared_ptr<TargetWrapper> Wrapper(float x, float y);
    /// The same unit and point; from none, a point target at the origin.
    static std::shared_ptr<TargetWrapper> Copy(const TargetWrapper* from);
    /// Back to the battle's pool (a wrapper the pool already holds is not stored twice).
    static void Recycle(std::shared_ptr<TargetWrapper> wrapper);

    /// An empty list from the battle's list pool, and back.
    static std::shared_ptr<List> GetList();
    static void ReleaseList(std::shared_ptr<List> list);

    /// FRIEND takes non-opponents, ENEMY opponents, ALL everybody; NEUTRAL alone and NONE nobody.
    static bool IsTargetTeam(bool opponents, TargetTeamType type);
    /// Whether the action's selector picks points.
    static bool IsTargetPoint(const TargetWrapper* target, const ActionWrapper& action);

private:
    std::int64_t guid_ = 0;
};

}  // namespace AbilitySystem
