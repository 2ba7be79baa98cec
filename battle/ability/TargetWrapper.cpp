/*
 * Makes, copies and recycles the wrappers that stand for action targets, and answers questions
 * about them. Wrappers and lists come from the pools of the current battle, so one must be set
 * when they are taken, returned or asked for their unit. A unit is remembered by pointer and guid,
 * and the guid decides whether the pointer may still be used.
 */
#include "battle/ability/TargetWrapper.h"

#include "battle/ability/AbilityAction.h"
#include "battle/ability/ActionWrapper.h"
#include "battle/ability/TargetSelector.h"
#include "battle/entity/BattleContext.h"

namespace AbilitySystem
{

namespace
{

GamePlay::BattlePool<TargetWrapper>& Pool()
{
    return GamePlay::BattleContext::Current().Pool<TargetWrapper>();
}

// Being a free function, it cannot set the private guid_; a caller that wraps a unit has to do so
// afterwards.
std::shared_ptr<TargetWrapper> Make(IUnit* unit, dm::engine::fixmath::FloatVector3 point)
{
    auto w = Pool().GetObj();
    w->target = unit;
    w->_point = point;
    return w;
}

}  // namespace

dm::engine::fixmath::FloatVector3 TargetWrapper::point() const
{
    if (const IUnit* unit = Unit())
    {
        return unit->position();
    }
    return _point;
}

IUnit* TargetWrapper::Unit() const
{
    // The pointer is checked together with its guid before it is handed out, so a unit that has
    // left the battle is not dereferenced.
    if (!AbilityBattle::Current().UnitExists(target, guid_))
    {
        return nullptr;
    }
    return target;
}

void TargetWrapper::Cleanup()
{
    target = nullptr;
    guid_ = 0;
    _point = {};
}

std::shared_ptr<TargetWrapper> TargetWrapper::Wrapper(IUnit& unit)
{
    // The position at wrapping time is kept as the fallback that point() returns once the unit has
    // gone.
    const auto p = unit.position();
    return Wrapper(&unit, p.x, p.y);
}

std::shared_ptr<TargetWrapper> TargetWrapper::Wrapper(IUnit* unit, float x, float y)
{
    auto w = Make(unit, {x, y, 0.0f});
    // A null unit gives a plain point target with guid 0.
    w->guid_ = unit ? unit->guid : 0;
    return w;
}

std::shared_ptr<TargetWrapper> TargetWrapper::Wrapper(float x, float y)
{
    return Make(nullptr, {x, y, 0.0f});
}

std::shared_ptr<TargetWrapper> TargetWrapper::Copy(const TargetWrapper* from)
{
    if (!from)
    {
        return Make(nullptr, {});
    }
    auto w = Make(from->target, from->_point);
    // Taken from the wrapper and not from the unit, which may be gone by now; the copy of a lost
    // target stays lost.
    w->guid_ = from->guid_;
    return w;
}

void TargetWrapper::Recycle(std::shared_ptr<TargetWrapper> wrapper)
{
    Pool().Recycle(std::move(wrapper));
}

std::shared_ptr<TargetWrapper::List> TargetWrapper::GetList()
{
    return AbilityBattle::Current().GetList();
}

void TargetWrapper::ReleaseList(std::shared_ptr<List> list)
{
    AbilityBattle::Current().ReleaseList(std::move(list));
}

bool TargetWrapper::IsTargetTeam(bool opponents, TargetTeamType type)
{
    if (HasFlag(type, TargetTeamType::FRIEND) && !opponents)
    {
        return true;
    }
    if (opponents && HasFlag(type, TargetTeamType::ENEMY))
    {
        return true;
    }
    return type == TargetTeamType::ALL;
}

// False for an action without a selector, which means the caster, and for custom points.
bool TargetWrapper::IsTargetPoint(const TargetWrapper* /*target*/, const ActionWrapper& action)
{
    const auto* selector = action.action ? action.action->targetSelector.get() : nullptr;
    if (const auto* single = dynamic_cast<const TargetSelectorSingle*>(selector))
    {
        return single->target == TargetType::POINT;
    }
    if (const auto* area = dynamic_cast<const TargetSelectorArea*>(selector))
    {
        return area->targetType == TargetType::POINT;
    }
    return false;
}

}  // namespace AbilitySystem
