#include "battle/ability/AbilityBattle.h"

#include "engine/fixmath/FixedQuaternion.h"
#include "engine/fixmath/FixedVector3.h"

#include "core/log/BDebug.h"

#include "battle/entity/BattleContext.h"
#include "battle/world/EntityControl.h"

#include <algorithm>

namespace AbilitySystem
{

namespace
{

dm::engine::fixmath::FloatVector3 Turned(const IUnit& unit, dm::engine::fixmath::FixedVector3 axis)
{
    const auto v = unit.TS_Rotation() * axis;
    return {v.x.ToFloat(), v.y.ToFloat(), v.z.ToFloat()};
}

}  // namespace

dm::engine::fixmath::FloatVector3 UnitUp(const IUnit& unit)
{
    return Turned(unit, dm::engine::fixmath::FixedVector3::Up());
}

dm::engine::fixmath::FloatVector3 UnitRight(const IUnit& unit)
{
    return Turned(unit, dm::engine::fixmath::FixedVector3::Right());
}

AbilityBattle::AbilityBattle(GamePlay::BattleContext& context) : context_(context)
{
    scratch.resize(128);
}

AbilityBattle& AbilityBattle::Current()
{
    return GamePlay::BattleContext::Current().Slot<AbilityBattle>();
}

void AbilityBattle::LogOnce(const std::string& fault, const std::string& message)
{
    if (logged_.insert(fault).second)
    {
        BDebug::LogError(message);
    }
}

bool AbilityBattle::UnitExists(const IUnit* unit) const
{
    if (!unit)
    {
        return false;
    }
    const auto* control = dynamic_cast<const GamePlay::World::EntityControl*>(context_.entityWorld);
    if (!control)
    {
        return true;  // no world registry to ask (a bare test arena)
    }
    const auto& all = control->entitys;
    return std::find(all.begin(), all.end(), unit) != all.end();
}

bool AbilityBattle::UnitExists(const IUnit* unit, std::int64_t guid) const
{
    // The guid is read only once the address is known to be a registered unit.
    return UnitExists(unit) && unit->guid == guid;
}

dm::engine::fixmath::EngineRandom& AbilityBattle::PointRandom()
{
    return context_.Stream(kTargetPointStream);
}

std::shared_ptr<AbilityBattle::TargetList> AbilityBattle::GetList()
{
    if (lists_.empty())
    {
        return std::make_shared<TargetList>();
    }
    auto list = std::move(lists_.back());
    lists_.pop_back();
    return list;
}

void AbilityBattle::ReleaseList(std::shared_ptr<TargetList> list)
{
    if (!list)
    {
        return;
    }
    list->clear();
    if (std::none_of(lists_.begin(), lists_.end(), [&](const auto& held) { return held == list; }))
    {
        lists_.push_back(std::move(list));
    }
}

}  // namespace AbilitySystem
